#include "controller/ExtControllerObj.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/AutoClass.h"
#include "data/DataController.h"
#include "data/ParamDefs.h"
#include "network/ObjectKinds.h"
#include "poc/PointObjects.h"
#include "tools/ConfigValues.h"
#include "tools/ToolFeedback.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

const ParametricDefinitionByName kDefinition{"ExtController", "LocalizedName", 0,     true, false,
                                             false,           false,           false, false};

const ToolDefinitionByName kToolDefinition{
    0,
    kControllerName,
    {1, 0, 0, 0, 0, 0, 0, 0},
    "ExtController",
    "Tool_message",
    0,
    1,
    1,
    900,
    "ExtController",
    "Tool_title",
    "ExtController",
    "Tool_category",
    "ExtController",
    "Tool_helptext",
    22,
    0,
    0,
    " ",
    "sprinkler/Images/ExtControllerTool.png",
    "",
};

TXString Text(const char* key) { return TXString(TXModuleStringResource("ExtController", key, 1)); }

KDObjectHandle DefaultRecord() { return JD_DefineCustomObject(gHostCallBack, TXString(kControllerName), 0); }

}  // namespace

CExtControllerObj::CExtControllerObj(CallBackBlock* block)
    : CExtConnectedObj(block, kDefinition, Data::gControllerParamDefs, nullptr, kControllerName, kNoKinds,
                       kNoKinds) {}

void CExtControllerObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(CreateControllerShapePane(this));
}

CExtControllerObj_EventSink::CExtControllerObj_EventSink(IYDUnknown* owner)
    : CConnectedObjectParametric_EventSink(owner, kNoKinds, kNoKinds) {}

int32_t CExtControllerObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedObjectParametric_EventSink::OnInitProperties(codeRef);
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  JD_SetObjectTypePropertyChar(gHostCallBack, type, 1, 1);
  JD_SetObjectTypePropertyChar(gHostCallBack, type, 24, 3);
  JD_SetObjectTypeProperty(gHostCallBack, type, 18, true);
  int16_t on = 1;
  gSDK->SetHostVariable(590, &on);
  return 0;
}

int32_t CExtControllerObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtControllerObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassController);
  UpdateSymbol(h);
  return 0;
}

void CExtControllerObj_EventSink::UpdateSymbol(KDObjectHandle object) {
  // No circle where there is no symbol: the locus alone marks the point.
  const TXString name = RebuildSymbolGeometry(object, 0);
  YDParametricObj(object).SetParamString("Symbol Name", name);
}

CExtControllerTool::CExtControllerTool(CallBackBlock* block)
    : YDExtensionTool(block, kToolDefinition), fName("IrrigationControllerTool") {}

Yardlow::Extension::IToolEventSink* CExtControllerTool::CreateEventSink(IYDUnknown* owner) {
  return new CExtControllerTool_EventSink(owner);
}

CExtControllerTool_EventSink::CExtControllerTool_EventSink(IYDUnknown* owner)
    : CConnectedPointTool_EventSink(owner, kControllerName, kNoKinds, kNoKinds) {}

bool CExtControllerTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  if (provider) {
    provider->AddResourcePopup(Text("ToolMode_Content"), nullptr, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  return true;
}

void CExtControllerTool_EventSink::OnModeChanged(size_t group, size_t, size_t) {
  if (group == 1) {
    JD_BeginUndoEvent(gHostCallBack, 21);
    JD_DefineCustomObject(gHostCallBack, TXString(kControllerName), 1);
    JD_EndUndoEvent(gHostCallBack);
  }
  DoDefault();
}

// No highlight: a controller joins nothing; the circle of its size follows
// the cursor.
void CExtControllerTool_EventSink::OnEvent101() {
  Tools::ClearToolFeedback();
  YDPoint2D at;
  if (GetCurrentToolPoint2D(at)) Tools::AddFeedbackArc(YDFC::Math::YDArc2D(at, fPreviewRadius, 0, 360));
}

void CExtControllerTool_EventSink::OnComplete() {
  gSDK->ClearHighlight();
  CConnectedPointTool_EventSink::OnComplete();
}

void CExtControllerTool_EventSink::OnObjectCreated(KDObjectHandle object) {
  Data::CDataController record(object);
  KDObjectHandle defaults = DefaultRecord();
  TXString symbol;
  if (defaults) {
    record.CopyCatalogValuesFrom(defaults);
    symbol = Data::CDataController(defaults).GetText("Symbol Name");
  }
  if (symbol.IsEmpty()) Tools::GetConfigurationContentPath().GetValue(symbol, "Controller Symbol Default Name");
  if (symbol.IsEmpty()) return;
  const TXString folder(TXModuleStringResource("ContentInfo", "Controller Symbols Resource Folder Name", 1));
  KDObjectHandle definition = record.ImportSymbol(symbol, folder);
  if (!definition) definition = gSDK->GetNamedObject(symbol);
  if (!definition) definition = record.ImportSymbol(symbol, folder);
  if (!definition) return;
  if (KDObjectHandle instance = SetProfileSymbol(object, symbol))
    fPreviewRadius = GetHalfMinSize(instance, fPreviewRadius);
}

}  // namespace Irrigation::Extensions
