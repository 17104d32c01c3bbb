// The fonttopoly plug-in: one menu command that replaces each text the
// command visits by a group of closed polylines in the shapes of its
// characters. The conversion is fontoutline's routine "FontoutlineToPoly",
// reached by name through the host; all replacements of a run are one undo
// step.
#include <cfloat>
#include <cmath>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Glyphs.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace {

using namespace YDFC::ExtensionSupport;

// Adds one menu command that puts groups of polylines in the place of text objects. The module
// entry point serves the menu class from a table, the menu creates an event sink, and the sink's
// DoInterface passes ConvertOneObject to the host's object walk. Each call converts one object
// through the library routine and notes its outcome in a FontToPolyRunState that the sink owns and
// hands over as the untyped env pointer. DoInterface opens the undo event before the walk, picks
// at most one message from that state afterwards, and then closes the event.
inline constexpr YDIID kFontToPolyClass = YDIID::FromString("{963F90FC-2ED2-4DE0-9A54-2559ED621FC2}");

const MenuDefinitionByIndex kMenu{1, 0, 12900, 1, 12900, 2, 128, 0, 0, 0, " "};

constexpr int16_t kTextType = 10;
constexpr int16_t kMessages = 11000;
constexpr int16_t kUndoNames = 11115;
constexpr int16_t kUndoMode = 21;
const char* const kRoutine = "FontoutlineToPoly";

// Outcome flags gathered over the whole walk; they are only ever set, never cleared. handled means
// that at least one text was converted, was locked, or ended with a status other than 2.
struct FontToPolyRunState {
  bool handled = false;
  bool failed = false;
  bool lockedSeen = false;
};

void Show(int16_t item) { gSDK->ShowMessage(TXIndexedResourceString(kMessages, item, 1)); }

void ConvertOneObject(KDObjectHandle object, CallBackBlock*, void* env) {
  auto* state = static_cast<FontToPolyRunState*>(env);
  if (!state || gSDK->GetObjectType(object) != kTextType) return;
  if (JD_IsObjectLocked(gHostCallBack, object)) {
    state->lockedSeen = state->handled = true;
    return;
  }
  // Starting at 3 makes a routine that isn't found, or a call that fails, count the same as a
  // routine that itself reports 3.
  int32_t status = 3;
  KDObjectHandle group = nullptr;
  if (JD_FindPluginLibraryRoutine(gHostCallBack, TXString(kRoutine))) {
    YDPluginLibraryArgTable block;
    auto* text = block.GetArgument(0).GetRecord();
    text->type = kArgHandle;
    text->value.handle = object;
    auto* out = block.GetArgument(1).GetRecord();
    out->type = kArgHandleOut;
    out->value.handle = nullptr;
    if (JD_CallPluginLibrary(gHostCallBack, TXString(kRoutine), block.GetData(), 0)) {
      group = out->value.handle;
      status = block.GetResult().GetRecord()->value.longValue;
    }
  }
  // Without a group the text stays as it is. Status 3 sets both flags, status 2 sets neither, so a
  // run that meets nothing else ends with message 1; other values set handled alone and show no
  // message.
  if (!group) {
    state->failed = state->failed || status == 3;
    state->handled = state->handled || status != 2;
    return;
  }
  state->handled = true;
  double angle = 0;
  int16_t flip = 0;
  JD_GetTextOrientation(gHostCallBack, object, &angle, &flip);
  // The box starts inside out, so bounds left unfilled fail the test below and the centre stays at
  // the origin.
  WorldRect box{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  WorldPt centre;
  centre.x = centre.y = 0;
  if (JD_GetObjectBounds(gHostCallBack, object, &box) && !(box.left > box.right || box.bottom > box.top)) {
    centre.x = (box.left + box.right) / 2;
    centre.y = (box.top + box.bottom) / 2;
  }
  const int32_t ref = gSDK->GetPlanarRef(object);
  gSDK->MapPointThroughPlane(ref, centre);
  gSDK->SetPlanarRef(group, ref);
  if (std::fabs(angle) > 1e-13) {
    gSDK->RotateObject(group, centre, angle);
    if (ref != 0) {
      // Off planar reference 0 each member of the rotated group also takes the text's own matrix.
      // The loop stops at a null handle or at an object of type 0.
      TransformMatrix m;
      YDFC::Math::HostMatrixSetIdentityAll(m);
      gSDK->GetObjectMatrix(object, m);
      for (KDObjectHandle member = gSDK->GetFirstMemberObject(group); member && gSDK->GetObjectType(member) != 0;
           member = JD_NextObject(gHostCallBack, member))
        gSDK->SetObjectMatrix(member, m);
    }
  }
  JD_RecordNewObjectForUndo(gHostCallBack, group);
  gSDK->ResetObject(group);
  // The text must be recorded while it still exists, so this comes before the deletion.
  JD_RecordObjectBeforeDelete(gHostCallBack, object);
  JD_DeleteObject(gHostCallBack, object, true);
}

class CFontoutlineToPoly_EventSink : public YDMenu_EventSink {
 public:
  explicit CFontoutlineToPoly_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override {
    RASTERIZER_STATUS caps{};
    GetRasterizerCaps(&caps, 6);
    // A wFlags of 3, with both the available and the enabled bit set, passes; 1 or 2 alone does
    // not. Returning here, before the undo event opens, leaves no event to close.
    if (caps.wFlags <= 2) {
      Show(2);
      return;
    }
    gSDK->BeginUndoEvent(kUndoMode);
    gSDK->NameUndoEvent(TXIndexedResourceString(kUndoNames, 1, 1));
    FontToPolyRunState state;
    gSDK->ForEachObject(0, &ConvertOneObject, &state);
    // A locked text outranks the other outcomes: a run with one locked and one failed text shows
    // message 4 only.
    if (state.lockedSeen)
      Show(4);
    else if (!state.handled)
      Show(1);
    else if (state.failed)
      Show(2);
    gSDK->EndUndoEvent();
  }
};

class CFontoutlineToPolyMenu : public YDExtensionMenu {
 public:
  explicit CFontoutlineToPolyMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu), fName("fonttopoly") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CFontoutlineToPoly_EventSink(owner);
  }

 private:
  TXString fName;
};

// The factory and the destroy function of a row must name the same class.
const ModuleClassRow kRows[] = {
    {&kFontToPolyClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CFontoutlineToPolyMenu(block); },
     &DestroyModuleObjectAs<CFontoutlineToPolyMenu>},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "fonttopoly"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
