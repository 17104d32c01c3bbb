// The provider {83A43848-2DB6-491A-8FA8-B640D294F73F} of a plug-in object
// whose profile group the user edits as a special group: the texts of the
// exit choices and the hooks run when the group is entered and left.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderSpecialGroups = YDIID::FromString("{83A43848-2DB6-491A-8FA8-B640D294F73F}");

class YD_EXPORT_TYPE IProviderSpecialGroups : public IEventSink {
 public:
  // The text of the choice that leaves the group (index from 0).
  virtual void GetExitText(int32_t index, TXString& out) {}
  virtual void OnEnterGroup(KDObjectHandle object, KDObjectHandle group) {}
  virtual void OnExitGroup(KDObjectHandle object, KDObjectHandle group) {}

  // The texts the host shows for the object's special groups: the command
  // texts of a group (index from 0), the texts of choosing a component to
  // edit (with help false, its help text with help true) and those of the
  // plan-drawing choice. Empty: the host's own.
  enum class GroupKind : int32_t { Path = 0, Profile = 1, Other = 2 };
  virtual void GetGroupText(GroupKind group, int32_t index, TXString& out) {}
  virtual void GetChooseComponentText(GroupKind group, bool help, TXString& out) {}
  virtual void GetPlanDrawingText(bool chooseComponent, TXString& out) {}
  // The user asked to edit the object's special group: true leaves the
  // editing to the host, false tells it the provider has done what was to
  // be done.
  virtual bool OnEditGroup(KDObjectHandle object) { return true; }
};

}  // namespace Yardlow::Extension
