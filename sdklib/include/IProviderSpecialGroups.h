// The provider {83A43848-2DB6-491A-8FA8-B640D294F73F} of a plug-in object
// whose special groups (its path group, its profile group) the user works
// on: the texts the host shows for them and the questions it asks before it
// lets the user edit or leave a group.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderSpecialGroups = YDIID::FromString("{83A43848-2DB6-491A-8FA8-B640D294F73F}");

enum class SpecialGroupKind : int32_t { Path = 0, Profile = 1, Other = 2 };

// The grouped hooks of a special-groups provider (GetGroupText and its
// kin): where most texts' default answers come from, so a provider may
// answer a whole family of texts in one place, and where it hears of the
// host's leaving of a group it edits in place. They are no operations of
// the interface (its release hook follows its last operation): a provider
// that has hooks derives from this class beside the interface.
class YD_EXPORT_TYPE ISpecialGroupsHooks {
 public:
  virtual ~ISpecialGroupsHooks() = default;
  // The text of the choice that leaves the group (index from 0 to 2): the
  // profile group's command texts unless GetGroupText says otherwise.
  virtual void GetExitText(int32_t index, TXString& out) {}
  // The command texts of a group (index from 0); empty: the host's own.
  virtual void GetGroupText(SpecialGroupKind group, int32_t index, TXString& out) {
    if (group == SpecialGroupKind::Profile && index >= 0 && index < 3) GetExitText(index, out);
  }
  // The texts of choosing a component to edit (with help false), its help
  // text (with help true), and those of the plan-drawing choice.
  virtual void GetChooseComponentText(SpecialGroupKind group, bool help, TXString& out) {}
  virtual void GetPlanDrawingText(bool chooseComponent, TXString& out) {}
  // The host's in-place editing of a group: left.
  virtual void OnExitGroup(KDObjectHandle object, KDObjectHandle group) {}
};

// The operations follow the three of IYDUnknown in this order: thirty
// texts, eight yes/no queries, then the step the host runs before it enters
// an object's group. The railing's and the network node's accounts of this
// interface end with the eight queries, the data tag's names the on-enter
// step as an operation too: the interface carries the union, the on-enter
// step last, so the others' slots stay where they are. Every one has a
// body, so a provider overrides only what it answers; the texts ask the
// provider's hooks first when it has them.
class YD_EXPORT_TYPE IProviderSpecialGroups : public IEventSink {
 public:
  using GroupKind = SpecialGroupKind;

  // ---- texts (each fills the text it is given and returns it) ----
  // The command texts of a group: rows 0 to 3, one text per group kind.
  virtual TXString& GetPathCommandText0(TXString& out) { return GroupText(GroupKind::Path, 0, out); }
  virtual TXString& GetProfileCommandText0(TXString& out) { return GroupText(GroupKind::Profile, 0, out); }
  virtual TXString& GetOtherCommandText0(TXString& out) { return GroupText(GroupKind::Other, 0, out); }
  virtual TXString& GetPathCommandText1(TXString& out) { return GroupText(GroupKind::Path, 1, out); }
  virtual TXString& GetProfileCommandText1(TXString& out) { return GroupText(GroupKind::Profile, 1, out); }
  virtual TXString& GetOtherCommandText1(TXString& out) { return GroupText(GroupKind::Other, 1, out); }
  virtual TXString& GetPathCommandText2(TXString& out) { return GroupText(GroupKind::Path, 2, out); }
  virtual TXString& GetProfileCommandText2(TXString& out) { return GroupText(GroupKind::Profile, 2, out); }
  virtual TXString& GetOtherCommandText2(TXString& out) { return GroupText(GroupKind::Other, 2, out); }
  virtual TXString& GetPathCommandText3(TXString& out) { return GroupText(GroupKind::Path, 3, out); }
  virtual TXString& GetProfileCommandText3(TXString& out) { return GroupText(GroupKind::Profile, 3, out); }
  virtual TXString& GetOtherCommandText3(TXString& out) { return GroupText(GroupKind::Other, 3, out); }
  virtual TXString& GetGroupTitleText(TXString& out) { return Empty(out); }
  virtual TXString& GetGroupHelpText(TXString& out) { return Empty(out); }
  // Choosing the component to edit: its texts and help texts.
  virtual TXString& GetChoosePathText(TXString& out) { return ChooseText(GroupKind::Path, false, out); }
  virtual TXString& GetChooseProfileText(TXString& out) { return ChooseText(GroupKind::Profile, false, out); }
  virtual TXString& GetChoosePathHelpText(TXString& out) { return ChooseText(GroupKind::Path, true, out); }
  virtual TXString& GetChooseProfileHelpText(TXString& out) { return ChooseText(GroupKind::Profile, true, out); }
  virtual TXString& GetChooseOtherText(TXString& out) { return Empty(out); }
  virtual TXString& GetChooseOtherHelpText(TXString& out) { return Empty(out); }
  virtual TXString& GetEditPathMenuText(TXString& out) { return Empty(out); }
  virtual TXString& GetEditProfileMenuText(TXString& out) { return Empty(out); }
  virtual TXString& GetEditOtherMenuText(TXString& out) { return Empty(out); }
  virtual TXString& GetExitPathMenuText(TXString& out) { return Empty(out); }
  virtual TXString& GetExitProfileMenuText(TXString& out) { return Empty(out); }
  // The plan drawing as a component: its context-menu text and its text
  // where the component is chosen.
  virtual TXString& GetPlanDrawingMenuText(TXString& out) { return PlanDrawingText(false, out); }
  virtual TXString& GetPlanDrawingChooseText(TXString& out) { return PlanDrawingText(true, out); }
  virtual TXString& GetPlanDrawingHelpText(TXString& out) { return Empty(out); }
  virtual TXString& GetExitPlanDrawingText(TXString& out) { return Empty(out); }
  virtual TXString& GetExitOtherMenuText(TXString& out) { return Empty(out); }

  // ---- yes/no queries ----
  // Whether the host asks the user before it leaves the edited group.
  virtual bool AsksBeforeExit() { return false; }
  // Whether the object changed while its group was edited (asked after an
  // edit request that went through: whether the host enters the group).
  virtual bool HasGroupChanged() { return false; }
  // The user asked to edit the object's special group while working in
  // the context container (the active layer, or the group edited in
  // place). False tells the host the provider has done (or refused) what
  // was to be done; true that the request went through: unless the
  // provider set the out flag (it has finished; the host clears the flag
  // before it asks), the host then asks HasGroupChanged once and enters
  // the object's profile group itself when it answers true. A provider
  // that does not answer refuses.
  virtual bool OnEditGroup(KDObjectHandle object, KDObjectHandle context, bool& finished) { return false; }
  // Whether the host may let the user edit the object's path in place.
  virtual bool CanEditPath() { return false; }
  // Whether the host may leave the edited group without asking.
  virtual bool CanExitGroup() { return false; }
  virtual bool KeepsGroupSelection() { return false; }
  virtual bool ShowsOtherObjects() { return false; }
  // Whether the host redraws the object when its group is left.
  virtual bool ResetsOnExit() { return true; }

  // ---- the on-enter step ----
  // The host is about to enter a group of the object for in-place editing
  // (its own request or the provider's): the provider prepares it; false
  // keeps the host out of it.
  virtual bool OnEnterGroup(KDObjectHandle object) { return true; }

  // The provider's hooks, null when it has none.
  ISpecialGroupsHooks* Hooks() { return dynamic_cast<ISpecialGroupsHooks*>(this); }

 private:
  static TXString& Empty(TXString& out) {
    out.Clear();
    return out;
  }
  TXString& GroupText(GroupKind group, int32_t index, TXString& out) {
    Empty(out);
    if (ISpecialGroupsHooks* hooks = Hooks()) hooks->GetGroupText(group, index, out);
    return out;
  }
  TXString& ChooseText(GroupKind group, bool help, TXString& out) {
    Empty(out);
    if (ISpecialGroupsHooks* hooks = Hooks()) hooks->GetChooseComponentText(group, help, out);
    return out;
  }
  TXString& PlanDrawingText(bool chooseComponent, TXString& out) {
    Empty(out);
    if (ISpecialGroupsHooks* hooks = Hooks()) hooks->GetPlanDrawingText(chooseComponent, out);
    return out;
  }
};

}  // namespace Yardlow::Extension
