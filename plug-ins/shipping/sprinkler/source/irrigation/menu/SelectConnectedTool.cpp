/*
 * Lets the user point at a network object and select what lies downstream of it. OnEvent101 keeps
 * hoveredObject and the highlight in step with the cursor, and OnComplete starts from that stored
 * handle instead of looking under the cursor again. The selection change is one undo event.
 */
#include "menu/SelectConnectedTool.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/IrrigationCalc.h"
#include "data/ObjConnected.h"
#include "network/ConnectedNetwork.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;

namespace {

// The tool has no texts of its own: its message is set up when it starts.
const ToolDefinitionByName kDefinition{
    0, "", {1, 0, 0, 0, 0, 0, 0, 0}, "", "", 0, 0, 1, 900, "", "", "", "", "", "", 22, 0, 0, " ", "",
    "Yardlow/Images/Cursors/BullsEye.png",
};
// The same path stands in kDefinition above; change both together.
constexpr const char* kCursor = "Yardlow/Images/Cursors/BullsEye.png";
constexpr int16_t kUndoMode = 21;
constexpr int16_t kParametricType = 86;

// The network objects the user may point at: controllers are not offered.
bool Offered(KDObjectHandle h) {
  switch (Data::GetIrrigationKind(h)) {
    case Data::kKindPOC:
    case Data::kKindOutlet:
    case Data::kKindPipe:
    case Data::kKindSysComp:
    case Data::kKindDrip:
    case Data::kKindValve: return true;
    // A kind not listed above cannot be highlighted or picked, so a new kind has to be added here.
    default: return false;
  }
}

}  // namespace

CExtSelectConnectedTool::CExtSelectConnectedTool(CallBackBlock* block)
    : YDExtensionTool(block, kDefinition), fName("IrrigationSelectConnectedTool") {}

Yardlow::Extension::IToolEventSink* CExtSelectConnectedTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtSelectConnectedTool_EventSink(owner);
}

bool CExtSelectConnectedTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetup(restore, provider);
  // Set after the base class's setup, so that its handling cannot replace the message. Without a
  // provider the message is skipped and setup still succeeds.
  if (provider) provider->SetToolMessage(TXString(TXModuleStringResource("MenuIrrigation", "tool_selectDownstream", 1)));
  return true;
}

void CExtSelectConnectedTool_EventSink::OnGetCursor(TXString& cursorSpec) { cursorSpec = TXString(kCursor); }

void CExtSelectConnectedTool_EventSink::OnEvent101() {
  KDObjectHandle under = gSDK->GetObjectUnderCursor();
  // Hover and highlight are dropped before the tests below, so moving onto empty space or an
  // object that is not offered leaves no earlier target for OnComplete.
  hoveredObject = nullptr;
  gSDK->ClearHighlights();
  if (!under || gSDK->GetObjectType(under) != kParametricType || !Offered(under)) return;
  hoveredObject = under;
  gSDK->HighlightObject(under);
}

int32_t CExtSelectConnectedTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  return provider->GetStatus();
}

void CExtSelectConnectedTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  gSDK->BeginUndoEvent(kUndoMode);
  // Runs even with nothing hovered, so completing over empty space clears the selection.
  gSDK->DeselectAllObjects();
  if (hoveredObject) {
    bool selected = false;
    Tools::CIrrigationCalc calc;
    // The flag is captured by reference because it is read after the walk: it stays false when the
    // walk yields no object, and the alert then tells the user.
    calc.ForEachDownstream(hoveredObject, [&selected](KDObjectHandle h) {
      gSDK->BeforeSelectObject(h);
      gSDK->SetObjectSelected(h, true);
      selected = true;
    });
    if (!selected)
      gSDK->ShowAlert(TXString(TXModuleStringResource("MenuIrrigation", "alrtDlg_selectDownstream_NoObjSelected", 1)),
                      TXString(TXModuleStringResource("MenuIrrigation", "alrtDlg_selectDownstream_NoObjSelected_Adv", 1)),
                      false, TXString(), TXString(), TXString());
  }
  gSDK->EndUndoEvent();
}

}  // namespace Irrigation::Extensions
