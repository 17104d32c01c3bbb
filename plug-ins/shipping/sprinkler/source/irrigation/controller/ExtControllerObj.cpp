/*
 * Places a point object in the document and keeps it current: each recalculation assigns its class
 * and rebuilds its symbol geometry. The tool's pop-up feeds two paths. At set-up or on a new
 * choice, the chosen resource's catalogue values go into the type's defaults, and on placement
 * they go, or failing a choice the defaults go, into the new object. Both paths also update the
 * preview radius, which the cursor feedback reads to draw its circle. The pop-up content has to be
 * initialised before the first refresh, since the refresh takes its selection from there.
 */
#include "controller/ExtControllerObj.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "data/AutoClass.h"
#include "data/DataController.h"
#include "data/ObjConnected.h"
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

const ParametricDefinitionByName kDefinition{"ExtController", "LocalizedName", 0,     false, true,
                                             false,           false,           false, false};

const ToolDefinitionByName kToolDefinition{
    0,
    kControllerName,
    {1, 0, 0, 0, 0, 0, 0, 0},
    "ExtController",
    "Tool_message",
    0,
    0,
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

// The saved controllers the pop-up offers, and the variable raised while the
// default record is first made.
constexpr int32_t kControllerResourceList = 278;

// Passes 0 as the last argument, where the preferences button in OnModeChanged passes 1.
KDObjectHandle DefaultRecord() { return JD_DefineCustomObject(gHostCallBack, TXString(kControllerName), 0); }

}  // namespace

CExtControllerObj::CExtControllerObj(CallBackBlock* block)
    : CExtConnectedObj(block, kDefinition, Data::gControllerParamDefs, nullptr, kControllerName, kNoKinds,
                       kNoKinds) {}

void CExtControllerObj::CreateProvider() {
  // For a requested ID other than the shape pane's, no provider is set here.
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(CreateControllerShapePane(this));
}

CExtControllerObj_EventSink::CExtControllerObj_EventSink(IYDUnknown* owner)
    : CConnectedObjectParametric_EventSink(owner, kNoKinds, kNoKinds) {}

int32_t CExtControllerObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedObjectParametric_EventSink::OnInitProperties(codeRef);
  // A code reference of 0 means that none was given, so the current one is looked up; the base
  // call above still gets the raw value.
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  SetSymbolPointTypeProperties(type);
  return 0;
}

int32_t CExtControllerObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtControllerObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  // Applied on each recalculation, so a changed class setting reaches the object the next time it
  // recalculates. Where the kind's class setting is switched off, the object stays in the class it
  // has.
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassController);
  UpdateSymbol(h);
  return 0;
}

void CExtControllerObj_EventSink::UpdateSymbol(KDObjectHandle object) {
  // No circle where there is no symbol: the locus alone marks the point.
  const TXString name = RebuildSymbolGeometry(object);
  // The parameter takes whatever name the rebuild returned, so it follows the geometry and not the
  // other way round.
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
    // The order of these two calls fixes the group numbers that OnModeChanged tests: the pop-up is
    // group 0, the button group 1.
    provider->AddResourcePopup(Text("ToolMode_Content"), nullptr, 0);
    provider->AddButton(TXString("Yardlow/ModeViewBar/Options.png"), Text("ToolMode_Preferences_Help"), 0);
  }
  Yardlow::SModeBarButtonHelp help[2];
  help[0].name = Text("ToolMode_Controller_Name");
  help[0].help = Text("ToolMode_Controller_Help");
  help[0].kind = 5;
  help[1].name = Text("ToolMode_Preferences_Name");
  help[1].help = Text("ToolMode_Preferences_Help");
  help[1].kind = 2;
  gSDK->SetModeBarHelpTexts(help, 2);
  TXString defaultChoice;
  Tools::GetConfigurationContentPath().GetValue(defaultChoice, "ResourcePopop Def Choice:Controller");
  fContent.Init(0, kControllerResourceList, Text("ToolSelectResource"), defaultChoice, Data::kKindController, false);
  // False marks this as the set-up call, so defaults already in the document are kept.
  RefreshFromResource(false);
  return true;
}

void CExtControllerTool_EventSink::RefreshFromResource(bool fromPopup) {
  const TXString name(kControllerName);
  // A document that holds the type keeps its defaults unless the pop-up
  // chose anew.
  if (!fromPopup && JD_GetNamedObject(gHostCallBack, name)) return;
  // Fetched before the undo event opens, so that a definition made here is not rolled back by the
  // discard below.
  KDObjectHandle defaults = GetOrDefineDefaults(name);
  if (!defaults) return;
  CatalogRow row;
  bool collected = false;
  // Closes an event that may still be open, so the discard reaches back no further than the one
  // begun on the next line.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  KDObjectHandle chosen = nullptr;
  if (fContent.IsValid()) fContent.GetSelectedResource(&chosen, nullptr);
  if (chosen) {
    // The row carries the values across the discard. The chosen controller may have been imported
    // just for this, so everything needed from it, the radius included, is taken while the event
    // is open.
    Data::CDataController(chosen).ReadCatalogValues(row);
    collected = true;
    fPreviewRadius = GetHalfMinSize(chosen, fPreviewRadius);
  }
  // Reading the chosen controller leaves nothing behind.
  gSDK->UndoAndDiscardEvent();
  // Has to follow the discard, or the new defaults would be undone with the import. With no
  // selection nothing was collected and the defaults stay as they were.
  if (collected) Data::CDataController(defaults).WriteCatalogValues(row);
}

void CExtControllerTool_EventSink::OnModeChanged(size_t group, size_t, size_t) {
  // True lets the new choice overwrite defaults that the document already holds.
  if (group == 0) RefreshFromResource(true);
  if (group == 1) {
    gSDK->BeginUndoEvent(21);
    // The undo event around this call gathers what the preferences change into one step.
    JD_DefineCustomObject(gHostCallBack, TXString(kControllerName), 1);
    gSDK->EndUndoEvent();
  }
  DoDefault();
}

// No highlight: a controller joins nothing; the circle of its size follows
// the cursor.
void CExtControllerTool_EventSink::OnEvent101() {
  // Cleared before the point is asked for, so circles from earlier cursor positions do not pile up
  // and none remains when the host gives no point.
  Tools::ClearToolFeedback();
  YDPoint2D at;
  if (GetCurrentToolPoint2D(at)) Tools::AddFeedbackArc(YDFC::Math::YDArc2D(at, fPreviewRadius, 0, 360));
}

void CExtControllerTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  CConnectedPointTool_EventSink::OnComplete();
}

// The symbol name falls through three sources: the chosen controller's own, then that of the
// defaults, then the configured default. A chosen controller that names no symbol therefore still
// brings its catalogue values but is drawn with the symbol of the defaults.
void CExtControllerTool_EventSink::OnObjectCreated(KDObjectHandle object) {
  Data::CDataController record(object);
  KDObjectHandle defaults = DefaultRecord();
  TXString symbol;
  if (defaults) symbol = Data::CDataController(defaults).GetText("Symbol Name");
  bool wasInDocument = false;
  KDObjectHandle chosen = nullptr;
  KDObjectHandle resource = fContent.IsValid() ? fContent.GetSelectedResource(&chosen, &wasInDocument) : nullptr;
  if (chosen) {
    record.CopyCatalogValuesFrom(chosen);
    // Read back from the new object once the copy is done; an empty name leaves the one taken from
    // the defaults in place.
    const TXString own = record.GetText("Symbol Name");
    if (!own.IsEmpty()) symbol = own;
    gSDK->SetCustomObjectProfileGroup(object, JD_GetCustomObjectProfileGroup(gHostCallBack, chosen));
  } else if (defaults) {
    record.CopyCatalogValuesFrom(defaults);
  }
  // A controller brought in only to be read goes again.
  struct SDropImport {
    KDObjectHandle resource;
    bool keep;
    ~SDropImport() {
      // Runs at whichever return ends the function, so the early exits below drop the import too,
      // and the chosen controller stays readable until then. A controller that was in the document
      // beforehand is kept.
      if (!resource || keep) return;
      gSDK->RecordObjectBeforeDelete(resource);
      gSDK->DeleteObject(resource, true);
    }
  } drop{resource, wasInDocument};
  if (symbol.IsEmpty()) Tools::GetConfigurationContentPath().GetValue(symbol, "Controller Symbol Default Name");
  if (symbol.IsEmpty()) return;
  const TXString folder(TXModuleStringResource("ContentInfo", "Controller Symbols Resource Folder Name", 1));
  KDObjectHandle definition = record.ImportSymbol(symbol, folder);
  // Where the import yields nothing, a definition the document already holds under that name will
  // serve.
  if (!definition) definition = gSDK->GetNamedObject(symbol);
  if (!definition) definition = record.ImportSymbol(symbol, folder);
  // Without a definition the object keeps the catalogue values copied above, and no symbol is set
  // here.
  if (!definition) return;
  // The instance is regenerated before it becomes the profile group.
  if (KDObjectHandle instance = SetProfileSymbol(object, symbol, true))
    fPreviewRadius = GetHalfMinSize(instance, fPreviewRadius);
}

}  // namespace Irrigation::Extensions
