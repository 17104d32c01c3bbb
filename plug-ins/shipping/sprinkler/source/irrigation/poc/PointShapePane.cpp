#include "poc/PointShapePane.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "data/ObjConnected.h"
#include "poc/PointObjects.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"

#include <utility>
#include <vector>

namespace Irrigation::Extensions {

using namespace Irrigation::Data;
using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kSymbolDefinitionType = 16;
constexpr int16_t kDefaultsType = 47;
constexpr int16_t kEditedRequest = 5573;
constexpr int32_t kSavedConfiguration = 0x52634368;
constexpr int32_t kButtonRow = 12, kDividerRow = 100, kDisplayPopupRow = 9;

KDObjectHandle SymbolDefinition(KDObjectHandle h) {
  return h && gSDK->GetObjectType(h) == kSymbolDefinitionType ? h : nullptr;
}

}  // namespace

CPointObjShapePane::CPointObjShapePane(IYDUnknown* extension, const SPointPaneKind& kind)
    : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension),
      fKind(kind),
      fContent(std::make_shared<Tools::CResourceContent>()),
      fUnits(kind.holdsUnits) {
  // CResourceContent::Setup (group -1, the list, empty title and default
  // choice, filter 0, flag false) is what the module's account of its
  // services calls this; the resource content's own account names the same
  // set-up InitForType, and that name holds.
  fContent->InitForType(kind.resourceList);
}

TXString CPointObjShapePane::Label(const char* key) const { return TXModuleStringResource(fKind.strings, key, 2); }
TXString CPointObjShapePane::IrrigationLabel(const char* key) { return TXModuleStringResource("Irrigation", key, 2); }

CShapePaneRows::CShapePaneRows(CPointObjShapePane& pane, int32_t codeRef, IExtendedProps* props)
    : CShapePaneRows(pane.fWidgets, pane.fKind.strings, pane.fContent.get(), codeRef, props) {}

CShapePaneRows::CShapePaneRows(CShapePaneWidgetContainer& widgets, const char* strings,
                               Tools::CResourceContent* content, int32_t codeRef, IExtendedProps* props)
    : fWidgets(widgets), fStrings(strings), fContent(content), fProvider(props, codeRef, -1) {
  if (props) props->SetObjectPropertyChar(codeRef, 81, 2);
}

TXString CShapePaneRows::Label(const char* key) const { return TXModuleStringResource(fStrings, key, 2); }

void CShapePaneRows::Add(const char* name, CAbstractShapePaneWidgetBase* widget, int32_t level,
                                    uint64_t group) {
  fWidgets.AddWidget(fRow, fProvider, level, TXString(name), widget, group);
}

void CShapePaneRows::Param(const char* name, int32_t level) {
  Add(name, new CShapePaneWidgetParam(TXString(name)), level);
}

void CShapePaneRows::Data(const char* name, const char* param, const char* label) {
  Add(name, new CShapePaneWidgetParam(TXString(param), Label(label)), 1, kCatalogueGroup);
}

void CShapePaneRows::Value(const char* name, const char* param, const char* label, int32_t unitKind,
                                      int32_t type, uint64_t group) {
  Add(name, new CShapePaneWidgetUnit(unitKind, param, Label(label), type), 1, group);
}

void CShapePaneRows::Result(const char* name, const char* param, const char* label, int32_t unitKind) {
  Add(name, new CShapePaneWidgetUnit(unitKind, param, Label(label), true, kWidgetStatic), 1);
}

void CShapePaneRows::Button(const char* name, const char* label, int32_t level) {
  Add(name, new CShapePaneWidgetRaw(kButtonRow, Label(label)), level);
}

void CShapePaneRows::Divider(const char* name, const TXString& label) {
  Add(name, new CShapePaneWidgetRaw(kDividerRow, label), 0);
}

void CShapePaneRows::Divider(const char* name) { Divider(name, Label(name)); }

void CShapePaneRows::Warning(const char* name, int32_t first, int32_t second) {
  Add(name, new CShapePaneWidgetWarning(first, second), 1);
}

void CShapePaneRows::DisplayAndWarning() {
  DisplayInDrawing(0);
  Add("Generic Error", new CShapePaneWidgetWarning(), 0);
}

void CShapePaneRows::DisplayInDrawing(int32_t level) {
  const TXString label = CPointObjShapePane::IrrigationLabel("OIP_DisplayInDrawing");
  Add("Info Display", new CShapePaneWidgetDisplayInDrawing(kDisplayPopupRow, label), level);
  fRow.AddPopupChoice(TXString("Design"), CPointObjShapePane::IrrigationLabel("OIP_DisplayInDrawing_Design"));
  fRow.AddPopupChoice(TXString("Calc"), CPointObjShapePane::IrrigationLabel("OIP_DisplayInDrawing_Calc"));
}

void CShapePaneRows::Choice(const char* key, const TXString& text) {
  fRow.AddPopupChoice(TXString(key), text);
}

void CShapePaneRows::AttachTag(int32_t level) {
  Add("Attach Tag", new Data::CShapePaneWidgetAttachTag(CPointObjShapePane::IrrigationLabel("OIP_AttachTag")), level);
}

void CShapePaneRows::SymbolPopup(int32_t level) {
  if (!fContent) return;
  fWidgets.AddResourcePopupWidget(fRow, fProvider, level, TXString("PopupReplaceSymbol"),
                                  new CShapePaneWidgetRaw(kWidgetResourcePopup, Label("PopupReplaceSymbol")),
                                  fContent->GetContent()->Get());
}

void CPointObjShapePane::AddCommentRows(CRows& rows) {
  rows.Data("Comment 0", "Comment 1", "param_Comment");
  for (const auto& [name, label] : {std::pair{"Comment 1", "param_Comment1"}, {"Comment 2", "param_Comment2"},
                                    {"Comment 3", "param_Comment3"}, {"Comment 4", "param_Comment4"}})
    rows.Data(name, name, label);
}

bool CPointObjShapePane::OnWidgetChange(const ShapePaneWidgetChange& change, bool&, bool&) {
  if (!OnSymbolOrSave(change) && fObject) OnCatalogButton(change, KindCatalog());
  bool flag = true;
  // CShapePaneWidgetContainer::OnWidgetChange is what the module's account of its panes calls this; the widget
  // container's own account names it DispatchWidgetChange, and that name holds.
  fWidgets.DispatchWidgetChange(fObject, change, flag);
  return true;
}

bool CPointObjShapePane::Is(const ShapePaneWidgetChange& change, const char* name) const {
  return fWidgets.IsWidget(int32_t(change.widgetID), TXString(name));
}

void ShowPaneRow(const CShapePaneWidgetContainer& container, IWidgetProvider* widgets, const char* name,
                 bool visible) {
  if (auto* row = container.GetWidgetRow(widgets, TXString(name))) row->flag1 = visible;
}

bool ShowsTypeDefaults(KDObjectHandle object) {
  return YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(object);
}

void CPointObjShapePane::Show(IWidgetProvider* widgets, const char* name, bool visible) const {
  ShowPaneRow(fWidgets, widgets, name, visible);
}

bool CPointObjShapePane::ShowsDefaults() const { return ShowsTypeDefaults(fObject); }

bool CPointObjShapePane::IsConnected() const {
  if (!fObject || ShowsDefaults() || !YDParametricObj::IsParametricObject(fObject)) return false;
  // Read as the valve's rows are described, only a neighbour in the end
  // list would make the object connected. That is a plain fault: a point
  // object keeps its neighbours in its start list (only a drip outlet at a
  // valve's end goes into the end list), so no valve fed by a pipe would
  // ever show its results. A neighbour in either list makes the object
  // connected (PointPanesTest.ValveResultsFollowItsConnections).
  const CObjConnected object(fObject);
  return !object.GetConnections(true).empty() || !object.GetConnections(false).empty();
}

void CPointObjShapePane::UpdateRows(IWidgetProvider* widgets) {
  // CShapePaneWidgetContainer::Update is what the module's account of its panes calls this; the widget container's
  // own account names it UpdateWidgets, and that name holds.
  fWidgets.UpdateWidgets(fObject, widgets);
}

void CPointObjShapePane::FinishRows(IWidgetProvider* widgets, bool table) {
  // ShowStaticTwins is what the module's account of its services calls this; the widget container's own account
  // names it SetGroupStatic, and that name holds.
  fWidgets.SetGroupStatic(widgets, kCatalogueGroup, table);
  Show(widgets, "SaveButton", gSDK->GetObjectType(fObject) != kDefaultsType);
  FillUnitChoices(widgets);
}

void CPointObjShapePane::FillUnitChoices(IWidgetProvider* widgets) {
  fWidgets.ForEachWidget([&](CAbstractShapePaneWidgetBase* w) {
    if (auto* unit = dynamic_cast<CShapePaneWidgetUnit*>(w)) unit->FillChoices(widgets);
  });
}

bool CPointObjShapePane::OnWidgetEvent(const ShapePaneWidgetEvent& event) {
  ShapePaneWidgetEvent copy = event;
  if (!copy.object) copy.object = fObject;
  if (copy.query && fWidgets.IsWidget(int32_t(copy.widgetID), TXString("PopupReplaceSymbol"))) {
    // The pop-up shows the symbol of the object the pane shows.
    TXString name;
    if (fObject) name = Tools::CStoredParamProvider(fObject, TXString(fKind.objectName)).GetText("Symbol Name");
    if (!name.IsEmpty() && SymbolItemOption()) fContent->SetItemOption(name, SymbolItemOption());
    if (name.IsEmpty()) name = TXModuleStringResource("ExtOutlet", "param_SymbolName_None", 2);
    bool found = false;
    fContent->SelectByName(name, found);
    return true;
  }
  // CShapePaneWidgetContainer::OnWidgetEvent is what the module's account of its panes calls this; the widget
  // container's own account names it DispatchWidgetEvent, and that name holds.
  return fWidgets.DispatchWidgetEvent(PairMode(copy.object), copy);
}

bool CPointObjShapePane::OnSymbolOrSave(const ShapePaneWidgetChange& change) {
  if (Is(change, "SaveButton")) {
    // A drip outlet's copy keeps its place: its path is drawn in its frame.
    if (fKind.save)
      fKind.save(fObject);
    else
      SavePointConfiguration(fObject, fKind.strings, fKind.kind, fKind.kind != kKindDrip);
    return true;
  }
  if (!Is(change, "PopupReplaceSymbol")) return false;
  TXString name;
  fContent->GetSelectedName(name);
  if (!fObject) return true;
  if (!YDParametricObj::IsParametricObject(fObject)) {
    Tools::CStoredParamProvider(fObject, TXString(fKind.objectName)).SetText("Symbol Name", name);
    return true;
  }
  for (KDObjectHandle h = gSDK->GetFirstSelectedObject(); h;
       h = YDFC::YDObjects::YDObjectIterator::GetNextSelected(h)) {
    if (YDParametricObj::IsParametricObject(h)) ReplaceSymbolOf(h, name);
  }
  return true;
}

void CPointObjShapePane::ReplaceSymbolOf(KDObjectHandle h, const TXString& name) {
  KDObjectHandle definition = SymbolDefinition(FindKindSymbol(h, name));
  if (!definition) definition = SymbolDefinition(gSDK->GetNamedObject(name));
  if (!definition) return;
  TXString symbolName;
  gSDK->GetObjectName(definition, symbolName);
  if (SetProfileSymbol(h, symbolName, true)) gSDK->ResetObject(h);
}

bool CPointObjShapePane::OnCatalogButton(const ShapePaneWidgetChange& change, ICatalog* catalog) {
  const bool choose = Is(change, "ButtonGetFromCatalog"), save = Is(change, "ButtonSaveInCatalog"),
             unlock = Is(change, "ButtonEnableEditData");
  if (!choose && !save && !unlock) return false;
  if (!catalog || !fObject) return true;
  const bool defaults = gSDK->GetObjectType(fObject) == kDefaultsType;
  Tools::CStoredParamProvider record(fObject);
  // ChooseFromCatalog and ApplyCatalogData are what the module's account of
  // its services calls the choice and the refresh; the catalogue's own
  // account names them PickIntoRecord and SyncRecord, and those names hold.
  if (choose) {
    if (catalog->PickIntoRecord(record)) {
      OnCatalogEntryChosen(record);
      if (!defaults) {
        gSDK->ResetObject(fObject);
        catalog->SyncRecord(record);
      }
    }
  } else if (save) {
    TXString key;
    // Unlike the other two buttons, a save regenerates the shown object
    // even when it is the kind's defaults.
    if (catalog->SaveToCatalog(record, key)) gSDK->ResetObject(fObject);
  } else {
    // The data become the object's own, and a model name that no longer
    // claims to be the catalogue's.
    catalog->UnlockCatalogData(record);
    const TXString suffix = IrrigationLabel("OIP_Model_Modified_Suffix");
    for (const char* name : ModifiedNameFields()) {
      TXString value = record.GetText(name);
      if (!value.IsEmpty() || MarksEmptyNames()) record.SetText(name, value + suffix);
    }
    if (!defaults) {
      gSDK->ResetObject(fObject);
      catalog->SyncRecord(record);
    }
  }
  return true;
}

void SavePointConfiguration(KDObjectHandle object, const char* strings, int16_t kind, bool atOrigin) {
  if (!object || !YDParametricObj::HasObjectProperty1165(object, kind)) return;
  auto text = [&](const char* key) { return TXString(TXModuleStringResource(strings, key, 2)); };
  YDFC::YDUI::CStandardEditTextBoxDlg dialog(text("SaveDlg_Title"), text("SaveDlg_Label"), text("SaveDlg_DefaultName"),
                                             text("SaveDlg_OkButton"), text("SaveDlg_CancelButton"));
  if (dialog.RunDialogLayout(TXString("IrrigationSave")) != 1) return;
  TXString name = dialog.GetText();
  YDObject::MakeUniqueObjectName(name);
  KDObjectHandle copy = gSDK->DuplicateObject(object);
  if (!copy) return;
  if (atOrigin) gSDK->SetObjectMatrix(copy, TransformMatrix{});
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(name);
  if (!definition) {
    // No definition for the copy: it must not stay in the drawing.
    gSDK->DeleteObject(copy, false);
    return;
  }
  gSDK->AddObjectToContainer(copy, definition);
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  gSDK->SetObjectProperty(definition, 127, &on);
  gSDK->ResetObject(definition);
  int32_t block[2] = {kSavedConfiguration, 0};
  gSDK->HostRequest(kEditedRequest, block, nullptr);
}

void SavePOCConfiguration(KDObjectHandle object) { SavePointConfiguration(object, "ExtPOC", kKindPOC); }
void SaveOutletAsSymbol(KDObjectHandle outlet) { SavePointConfiguration(outlet, "ExtOutlet", kKindOutlet); }

void SaveSysCompConfiguration(KDObjectHandle object) { SavePointConfiguration(object, "ExtSysComps", kKindSysComp); }

void SaveValveConfiguration(KDObjectHandle object) { SavePointConfiguration(object, "ExtValve", kKindValve); }

}  // namespace Irrigation::Extensions
