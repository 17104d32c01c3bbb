// The layeralign plug-in: one menu command that gives every layer but the
// sheet layers (kind 2) the active layer's view (matrix, view settings and
// projection) in one named undo step, the active layer unchanged. It
// answers 1 to the host when no layer was changed.
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "LayerViewRecord.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Layeralign {
namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kLayeralignClass = YDIID::FromString("{3D661A60-4509-11E2-BCFD-0800200C9A66}");
const MenuDefinitionByIndex kMenu{1, 0, 11000, 1, 11000, 2, 128, 16, 0, 0, " "};
constexpr int16_t kUndoMode = 30;
constexpr int16_t kLayerKindVariable = 154;
constexpr int16_t kSheetLayerKind = 2;

class CLayeralign_EventSink : public YDMenu_EventSink {
 public:
  explicit CLayeralign_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner), fView(new (std::nothrow) LayerViewRecord) {
    // The record starts all zero, its matrix too (a matrix's own start is
    // the identity).
    if (fView)
      for (auto& row : fView->matrix.mat)
        for (double& v : row) v = 0;
  }
  ~CLayeralign_EventSink() override { delete fView; }
  void DoInterface() override { MatchLayerViews(); }

 private:
  struct Run {
    LayerViewRecord* view;
    bool changed = false;
  };
  static bool IsSheetLayer(KDObjectHandle layer) {
    TaggedValueRecord v;
    v.type = kTaggedLong;
    // What the record holds after the call decides, whatever the call answers.
    JD_GetObjectVariable(gHostCallBack, layer, kLayerKindVariable, &v);
    if (v.type != kTaggedShort) return false;
    int16_t kind = 0;
    std::memcpy(&kind, v.value, sizeof kind);
    return kind == kSheetLayerKind;
  }
  static void MatchLayer(KDObjectHandle layer, CallBackBlock*, void* env) {
    auto& run = *static_cast<Run*>(env);
    if (IsSheetLayer(layer)) return;
    JD_RecordObjectBeforeChange(gHostCallBack, layer);
    JD_SetActiveLayer(gHostCallBack, layer);
    JD_SetLayerView(gHostCallBack, layer, run.view->projection, false, true);
    // Host routine 54 applies the kept view record to the active layer.
    JD_SetActiveLayerView(gHostCallBack, run.view, false);
    run.changed = true;
  }
  void MatchLayerViews() {
    gSDK->BeginUndoEvent(kUndoMode);
    gSDK->NameUndoEvent(TXIndexedResourceString(11115, 1, 1));
    Run run{fView};
    const KDObjectHandle active = gSDK->GetActiveLayer();
    if (active && fView) {
      JD_GetObjectMatrix(gHostCallBack, active, &fView->matrix);
      // Host routine 172: the 16 bytes of view settings after the matrix.
      JD_GetViewSettings(gHostCallBack, fView->viewSettings);
      fView->projection = JD_GetLayerView(gHostCallBack, active);
      JD_ForEachLayer(gHostCallBack, &MatchLayer, &run);
      JD_SetActiveLayer(gHostCallBack, active);
    }
    // The sink keeps its result for the life of the extension, so a run that
    // changed layers sets 0 itself: an earlier run's 1 left standing would
    // tell the host that nothing changed after layers were changed (a plainly
    // wrong answer).
    SetResult(run.changed ? 0 : 1);
    gSDK->EndUndoEvent();
  }

  LayerViewRecord* fView;
};

class CLayeralign : public YDExtensionMenu {
 public:
  explicit CLayeralign(CallBackBlock* block) : YDExtensionMenu(block, kMenu), fName("layeralign") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CLayeralign_EventSink(owner);
  }

 private:
  TXString fName;
};

const ModuleClassRow kRows[] = {
    {&kLayeralignClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CLayeralign(block); },
     &DestroyModuleObjectAs<CLayeralign>},
};

}  // namespace
}  // namespace Layeralign

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "layeralign"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, Layeralign::kRows,
                             ModuleTableRules::kFrameRules);
}
