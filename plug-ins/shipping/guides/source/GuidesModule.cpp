// The guides plug-in: one menu command with five items. A guide is an
// object in the document's guides class, following that class's attributes
// and locked. Every run is one named undo step.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Guides {
namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kGuidesClass = YDIID::FromString("{EBFE86D2-42AA-4564-A22D-D537B9F2EE4A}");
const MenuDefinitionByIndex kMenu{1, 0, 12000, 1, 12000, 2, 128, 0, 0, 0, " "};
// The second number of each row runs from 1 to 5 in the order of EItem, so a new or moved item has
// to change in both places. The row with the null name closes the table.
const MenuChunkItemByIndex kItems[] = {
    {11001, 1, 10000, "GuidesMakeGuide"},       {11001, 2, 10001, "GuidesSelectGuides"},
    {11001, 3, 10002, "GuidesShowGuides"},      {11001, 4, 10003, "GuidesHideGuides"},
    {11001, 5, 10004, "GuidesDeleteAllGuides"}, {0, 0, 0, nullptr},
};
constexpr int16_t kUndoMode = 21;
// Traversals: 37 the selected objects, 2 every object, 6 every object
// hidden ones too, 35 every object of a kind (every guide, locked as every
// guide is, hidden or in a group).
constexpr int16_t kSelectedObjects = 37, kEveryObject = 2, kEveryObjectHiddenToo = 6, kEveryGuide = 35;

enum EItem : int32_t { kMakeGuide = 1, kSelectGuides, kShowGuides, kHideGuides, kDeleteAllGuides };

// The guides state: taken from the host allocator with the sink.
struct GuidesState {
  // Looked up again at the start of every run; -1 until the first one.
  int32_t guidesClass;
  // Read only by the select item, which clears it first, so a value left by an earlier run doesn't
  // matter.
  bool found;
};
static_assert(sizeof(GuidesState) == 8);

// Traversal callback for one selected object. The object is recorded before anything changes, so
// that undo can restore its old class, attributes and unlocked state. The reset comes last, when
// class, attributes and lock are all set.
void MakeGuide(KDObjectHandle h, CallBackBlock*, void* env) {
  const auto& state = *static_cast<GuidesState*>(env);
  JD_RecordObjectBeforeChange(gHostCallBack, h);
  JD_SetObjectClass(gHostCallBack, h, state.guidesClass);
  JD_SetFillColorByClass(gHostCallBack, h);
  JD_SetFillPatternByClass(gHostCallBack, h);
  JD_SetLineWeightByClass(gHostCallBack, h);
  JD_SetPenColorByClass(gHostCallBack, h);
  JD_SetLineTypeByClass(gHostCallBack, h);
  // Host routine 1398: the last attribute group follows the class as well.
  JD_SetMoreAttributesByClass(gHostCallBack, h);
  JD_SetObjectLocked(gHostCallBack, h, true);
  JD_ResetObject(gHostCallBack, h);
}
// Expects the caller to have cleared both the selection and found, since it only ever adds to
// them.
void SelectGuide(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& state = *static_cast<GuidesState*>(env);
  if (JD_GetObjectClass(gHostCallBack, h) != state.guidesClass) return;
  JD_SetObjectSelected(gHostCallBack, h, true);
  state.found = true;
}
// Copies the class's current visibility instead of taking a show or hide flag, so one callback
// serves both directions. The class itself must therefore be switched before the traversal starts.
void FollowClassVisibility(KDObjectHandle h, CallBackBlock*, void* env) {
  const auto& state = *static_cast<GuidesState*>(env);
  if (JD_GetObjectClass(gHostCallBack, h) == state.guidesClass)
    gSDK->SetObjectVisibility(h, gSDK->GetClassVisibility(state.guidesClass));
}
// Objects of other classes are left alone, even inside a group that also holds a guide. Recording
// has to precede the deletion for undo to bring the guide back.
void DeleteGuide(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& state = *static_cast<GuidesState*>(env);
  if (JD_GetObjectClass(gHostCallBack, h) != state.guidesClass) return;
  state.found = true;
  JD_RecordObjectBeforeDelete(gHostCallBack, h);
  JD_DeleteObject(gHostCallBack, h, true);
}

void ShowGuides(GuidesState& state) {
  // When the class is already visible, no object is visited and the display isn't refreshed.
  if (JD_IsClassVisible(gHostCallBack, state.guidesClass)) return;
  JD_SetClassVisible(gHostCallBack, state.guidesClass, true);
  // The guides to be shown are still hidden at this point, so the traversal has to include hidden
  // objects.
  gSDK->ForEachObject(kEveryObjectHiddenToo, &FollowClassVisibility, &state);
  gSDK->RefreshDisplay();
}

// Returns 0 when the item ran, 1 when the document has no guides class and 5 for an unknown item.
// An empty selection or a document without guides shows a message but still returns 0. Each return
// path must close the undo event opened here.
int32_t RunGuidesItem(GuidesState& state, int32_t item) {
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(TXIndexedResourceString(11115, 1, 1));
  state.guidesClass = JD_GetGuidesClass(gHostCallBack);
  if (!JD_IsValidClassIndex(gHostCallBack, state.guidesClass)) {
    gSDK->EndUndoEvent();
    gSDK->ShowMessage(TXIndexedResourceString(11000, 3, 1));
    return 1;
  }
  switch (item) {
    case kMakeGuide:
      if (JD_GetSelectionCount(gHostCallBack) != 0)
        JD_ForEachObject(gHostCallBack, kSelectedObjects, &MakeGuide, &state);
      else
        gSDK->ShowMessage(TXIndexedResourceString(11000, 1, 1));
      break;
    case kSelectGuides:
      // The order matters: the old selection goes first so that only guides end up selected, and
      // the guides are shown before the traversal because kEveryObject doesn't take in hidden
      // objects.
      JD_DeselectAll(gHostCallBack);
      state.found = false;
      ShowGuides(state);
      JD_ForEachObject(gHostCallBack, kEveryObject, &SelectGuide, &state);
      if (!state.found) gSDK->ShowMessage(TXIndexedResourceString(11000, 2, 1));
      break;
    case kShowGuides: ShowGuides(state); break;
    case kHideGuides:
      // The class is switched first because FollowClassVisibility reads its new state.
      JD_SetClassVisible(gHostCallBack, state.guidesClass, false);
      gSDK->ForEachObject(kEveryObjectHiddenToo, &FollowClassVisibility, &state);
      gSDK->RefreshDisplay();
      break;
    case kDeleteAllGuides:
      // Hidden guides are reached as well, so they needn't be shown first. The refresh follows
      // even when nothing was deleted.
      JD_ForEachObject(gHostCallBack, kEveryGuide, &DeleteGuide, &state);
      gSDK->RefreshDisplay();
      break;
    default: gSDK->EndUndoEvent(); return 5;
  }
  gSDK->EndUndoEvent();
  return 0;
}

class CGuides_EventSink : public YDMenu_EventSink {
 public:
  // The state lives as long as the sink and is shared by all its runs. The allocation can give
  // null, which the destructor and DoInterface both check for.
  explicit CGuides_EventSink(IYDUnknown* owner)
      : YDMenu_EventSink(owner), fState(static_cast<GuidesState*>(JD_AllocateMemory(gHostCallBack, sizeof(GuidesState)))) {
    if (fState) *fState = GuidesState{-1, false};
  }
  ~CGuides_EventSink() override {
    if (fState) JD_FreeMemory(gHostCallBack, fState);
  }
  void DoInterface() override {
    if (!fState) return;
    const Yardlow::Extension::MenuChunkInfo* info = GetChunkInfo();
    // Without chunk info the item is -1, which matches no case: the result is 5, or 1 if the
    // guides class is missing too.
    SetResult(RunGuidesItem(*fState, info ? info->fItemIndex : -1));
  }

 private:
  GuidesState* fState;
};

class CGuides_Ext : public YDExtensionMenu {
 public:
  explicit CGuides_Ext(CallBackBlock* block) : YDExtensionMenu(block, kMenu, kItems), fName("Guides") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    // A failed allocation gives a null sink instead of an exception.
    return new (std::nothrow) CGuides_EventSink(owner);
  }

 private:
  TXString fName;
};

// Ties the class id to the functions that create and destroy its object. Both must name the same
// type, CGuides_Ext.
const ModuleClassRow kRows[] = {
    {&kGuidesClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CGuides_Ext(block); },
     &DestroyModuleObjectAs<CGuides_Ext>},
};

}  // namespace
}  // namespace Guides

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Guides"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, Guides::kRows, ModuleTableRules::kFrameRules);
}
