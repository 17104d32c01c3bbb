#include "showmodules/ExtensionPropertiesDlg.h"

#include <string>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "showmodules/ModuleLists.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ShowModules {

namespace Ext = Yardlow::Extension;

namespace {

TXString Formatted(const char* format, int64_t value) {
  CFormatString text{TXString(format)};
  text << value;
  return text.Format();
}

// The name of a code from a table of names indexed by code, or the
// fallback text with the code.
template <size_t N>
TXString Named(const char* const (&names)[N], int64_t code, const char* fallback) {
  if (code >= 0 && size_t(code) < N && names[code]) return TXString(names[code]);
  return Formatted(fallback, code);
}

const char* const kChunkTypes[] = {"eMenuChunkType_Regular", "eMenuChunkType_Dynamic",
                                   "eMenuChunkType_DynamicVariable"};

const char* const kToolTypes[] = {"eExtensionToolType_Normal",       "eExtensionToolType_DefaultPoint",
                                  "eExtensionToolType_DefaultLine",  "eExtensionToolType_DefaultBox",
                                  "eExtensionToolType_Default2DPath", "eExtensionToolType_Default3DPath"};

const char* const kFieldTypes[] = {nullptr,
                                   "kFieldLongInt",
                                   "kFieldBoolean",
                                   "kFieldReal",
                                   "kFieldText",
                                   "kFieldCalculation",
                                   "kFieldHandle",
                                   "kFieldCoordDisp",
                                   "kFieldPopUp",
                                   "kFieldRadio",
                                   "kFieldCoordLocX",
                                   "kFieldCoordLocY",
                                   nullptr,
                                   nullptr,
                                   "kFieldStaticText",
                                   "kFieldControlPoint",
                                   "kFieldDimStdPopUp",
                                   "kFieldPrecisionPopUp",
                                   "kFieldClassesPopup",
                                   "kFieldLayersPopup",
                                   "kFieldAngle",
                                   "kFieldArea",
                                   "kFieldVolume"};

const char* const kArgTypes[] = {nullptr,
                                 "kIntegerArgType",
                                 "kIntegerVarArgType",
                                 "kLongArgType",
                                 "kLongVarArgType",
                                 "kRealArgType",
                                 "kRealVarArgType",
                                 "kAngleArgType",
                                 "kDistanceArgType",
                                 "kPointArgType",
                                 "kGlobalPointArgType",
                                 "kGlobalPointVarArgType",
                                 "k3DPointArgType",
                                 "k3DPointVarArgType",
                                 "kVectorArgType",
                                 "kVectorVarArgType",
                                 "kBooleanArgType",
                                 "kBooleanVarArgType",
                                 "kStringArgType",
                                 "kStringVarArgType",
                                 "kCharArgType",
                                 "kCharVarArgType",
                                 "kCharDynarrayArgType",
                                 "kCharDynarrayVarArgType",
                                 "kCharArrayVarArgType",
                                 "kHandleArgType",
                                 "kHandleVarArgType",
                                 "kColorArgType",
                                 "kColorVarArgType",
                                 "kStyleArgType",
                                 "kPointRecArgType",
                                 "kPointRecVarArgType",
                                 "kPoint3DRecArgType",
                                 "kPoint3DRecVarArgType",
                                 "kRGBColorRecArgType",
                                 "kRGBColorRecVarArgType",
                                 "kProcedureArgType",
                                 "kFunctionkArgType",
                                 nullptr,
                                 nullptr,
                                 "kIntegerInOutArgType",
                                 "kLongInOutArgType",
                                 "kBooleanInOutArgType",
                                 "kRealInOutArgType",
                                 "kHandleInOutArgType",
                                 "kStringInOutArgType",
                                 "kCharDynarrayInOutArgType",
                                 "kGlobalPointInOutArgType",
                                 "kVectorInOutArgType"};

// A known code's name after its prefix, or "Unknown (code)".
TXString Prefixed(const char* prefix, const char* name, int64_t code) {
  return name ? TXString(prefix) + TXString(name) : Formatted("Unknown (%d)", code);
}

TXString Flag(bool on) { return TXString(on ? "TRUE" : "FALSE"); }

// The object of a class as one extension kind, or null. The query answers
// the class's object whatever its kind; kept in a field of another kind it
// would be called through operations it does not have (a crash at the first
// row), so a class of another kind leaves the field null and gives its
// reference back.
template <class Kind>
Kind* QueryExtension(const YDIID& classID) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(classID, &raw) != 0 || !raw) return nullptr;
  auto* object = static_cast<IYDUnknown*>(raw);
  if (auto* kind = dynamic_cast<Kind*>(object)) return kind;
  object->Release();
  return nullptr;
}

template <class Kind>
void Replace(Kind*& field, const YDIID& classID) {
  if (field) field->Release();
  field = nullptr;
  field = QueryExtension<Kind>(classID);
}

template <class Kind>
void Drop(Kind*& field) {
  if (field) field->Release();
  field = nullptr;
}

}  // namespace

CExtensionPropertiesDlg::~CExtensionPropertiesDlg() {
  Drop(fFunctions);
  Drop(fTool);
  Drop(fParametric);
  Drop(fMenu);
}

void CExtensionPropertiesDlg::SetMenuExtension(const YDIID& classID) { Replace(fMenu, classID); }
void CExtensionPropertiesDlg::SetParametricExtension(const YDIID& classID) { Replace(fParametric, classID); }
void CExtensionPropertiesDlg::SetToolExtension(const YDIID& classID) { Replace(fTool, classID); }
void CExtensionPropertiesDlg::SetYSFunctionsExtension(const YDIID& classID) { Replace(fFunctions, classID); }

bool CExtensionPropertiesDlg::CreateDialogLayout() {
  // The module's dialog resource 14003.
  return CreateDialogLayoutFromRsrc(14003);
}

void CExtensionPropertiesDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList)) {
    list->AddColumn(TXString("Name"), 200);
    list->AddColumn(TXString("Value"), 500);
  }
  if (fMenu) AddMenuRows();
  if (fParametric) AddParametricRows();
  if (fTool) AddToolRows();
  if (fFunctions) AddYSFunctionsRows();
}

void CExtensionPropertiesDlg::AddTextRow(const char* name, const TXString& value) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  int16_t row = list->AddRow(TXString(name), 0);
  list->EnsureRow(row, 1).SetItemText(value);
}

void CExtensionPropertiesDlg::AddNumberRow(const char* name, int64_t value) { AddTextRow(name, Formatted("%d", value)); }

void CExtensionPropertiesDlg::AddMenuRows() {
  AddTextRow("Title", fMenu->GetTitle());
  AddTextRow("Category", fMenu->GetCategory());
  AddTextRow("HelpText", fMenu->GetHelpText());
  AddTextRow("OverrideHelpID", fMenu->GetContextualHelp(-1));
  int16_t needs = 0, needsNot = 0;
  fMenu->GetNeedsFlags(&needs, &needsNot);
  AddNumberRow("Flags: Needs", uint16_t(needs));
  AddNumberRow("Flags: Needs Not", uint16_t(needsNot));
  int16_t created = 0, modified = 0, retired = 0;
  fMenu->GetVersionInfo(&created, &modified, &retired);
  AddNumberRow("Version: Created", created);
  AddNumberRow("Version: Modified", modified);
  AddNumberRow("Version: Retired", retired);

  // The chunk providers are read under the names of the menu-command kind
  // that defines them (GetChunkValue, GetItemName, GetItemContextualHelp,
  // GetItemHelpText); the properties list calls them GetChunkType,
  // GetItemTitle, GetItemHelpID and GetItemHelp.
  if (Ext::IEventSink* sink = fMenu->GetEventSink(IID_IMenuChunkProvider)) {
    if (auto* chunk = dynamic_cast<Ext::IMenuChunk2Provider*>(sink)) {
      AddTextRow("--- IMenuChunk2Provider --------------------", TXString());
      AddTextRow("Type", Named(kChunkTypes, chunk->GetChunkValue(), "Unknown (%d)"));
      for (size_t i = 0; i < chunk->GetItemCount(); ++i) {
        std::string prefix = Formatted("Item[%d].", int64_t(i)).GetStdString();
        AddTextRow((prefix + "title").c_str(), chunk->GetItemName(i));
        AddTextRow((prefix + "helpID").c_str(), chunk->GetItemContextualHelp(i));
        AddTextRow((prefix + "help").c_str(), chunk->GetItemHelpText(i));
      }
    }
    sink->Release();
  }
  if (Ext::IEventSink* sink = fMenu->GetEventSink(kFirstMenuChunkProvider)) {
    if (auto* chunk = dynamic_cast<Ext::IMenuChunkProvider*>(sink)) {
      AddTextRow("--- IMenuChunkProvider --------------------", TXString());
      for (size_t i = 0; i < chunk->GetItemCount(); ++i) {
        std::string prefix = Formatted("    Item[%d].", int64_t(i)).GetStdString();
        AddTextRow((prefix + "title").c_str(), chunk->GetItemName(i));
        AddTextRow((prefix + "helpID").c_str(), chunk->GetItemContextualHelp(i));
      }
    }
    sink->Release();
  }
}

void CExtensionPropertiesDlg::AddParametricRows() {
  AddTextRow("LocalizedName", fParametric->GetLocalizedName());
  const int32_t kind = fParametric->GetObjectKind();
  AddTextRow("ObjectType", Prefixed("kParametricSubType_", FindObjectSubTypeName(kind), kind));
  bool onMove = false, onRotate = false;
  fParametric->GetResetFlags(onMove, onRotate);
  AddTextRow("OnMove", Flag(onMove));
  AddTextRow("OnRotate", Flag(onRotate));
  bool edge = false, noBreak = false, halfBreak = false, hideCaps = false;
  fParametric->GetWallInsertFlags(edge, noBreak, halfBreak, hideCaps);
  AddTextRow("No Break;", Flag(noBreak));
  AddTextRow("Half Break", Flag(halfBreak));
  AddTextRow("Hide Caps", Flag(hideCaps));

  Ext::IEventSink* sink = fParametric->GetEventSink(IID_IParametricParamsProvider);
  if (!sink) return;
  if (auto* params = dynamic_cast<Ext::IParametricParamsProvider*>(sink)) {
    AddTextRow("--- IParametricParamsProvider --------------------", TXString());
    for (size_t i = 0; i < params->GetParameterCount(); ++i) {
      AddTextRow(Formatted("Param[%d] -----", int64_t(i)).GetStdString().c_str(), TXString());
      TXString universal;
      int32_t type = 0;
      params->GetParameterInfo(i, universal, type);
      AddTextRow("  UniversalName", universal);
      AddTextRow("  Type", Named(kFieldTypes, type, "Unkonwn (%d)"));
      AddTextRow("  Name", params->GetParameterLocalizedName(i));
      TXString imperial, metric;
      // The parameters provider's name for the first default (the SDK's
      // parametric kind defines it; the properties list says
      // GetParameterDefault).
      params->GetParameterDefaultImperial(i, imperial);
      params->GetParameterDefaultMetric(i, metric);
      AddTextRow("  Def value (Imperial)", imperial);
      AddTextRow("  Def value (Metric)", metric);
      TXStringArray universals, displays;
      params->GetParameterChoices(i, universals, displays);
      for (size_t j = 0; j < displays.GetSize(); ++j) {
        std::string prefix = Formatted("      choice[%d].", int64_t(j)).GetStdString();
        AddTextRow((prefix + "universal_name").c_str(), j < universals.GetSize() ? universals[j] : TXString());
        AddTextRow((prefix + "display_name").c_str(), displays[j]);
      }
    }
  }
  sink->Release();
}

void CExtensionPropertiesDlg::AddToolRows() {
  AddTextRow("Type", Named(kToolTypes, fTool->GetToolType(), "Unknown (%d)"));
  AddTextRow("Title", fTool->GetTitle());
  AddTextRow("Category", fTool->GetCategory());
  AddTextRow("HelpText", fTool->GetHelpText());
  AddTextRow("Message", fTool->GetMessage());
  // The tool's help id and image under the SDK tool kind's names, which
  // define them (GetOverrideHelpID, GetDefaultCursorImageSpec); the
  // properties list calls them GetContextualHelpID and GetImageSpec.
  AddTextRow("OverrideHelpID", fTool->GetOverrideHelpID());
  AddTextRow("ParametricName", fTool->GetParametricName());
  AddNumberRow("PickAndUpdate", uint8_t(fTool->GetPickAndUpdate()));
  AddNumberRow("NeedScreenPlane", uint8_t(fTool->GetNeedsScreenPlane()));
  AddNumberRow("Need3DProjection", uint8_t(fTool->GetNeeds3DProjection()));
  AddNumberRow("Use2DCursor", uint8_t(fTool->GetUse2DCursor()));
  AddNumberRow("ConstrainCursor", uint8_t(fTool->GetConstrainCursor()));
  AddNumberRow("NeedPerspective", uint8_t(fTool->GetNeedsPerspective()));
  AddNumberRow("ShowScreenHints", uint8_t(fTool->GetShowScreenHints()));
  AddNumberRow("NeedsPlanarContext", uint8_t(fTool->GetNeedsPlanarContext()));
  AddNumberRow("WaitMoveDistance", fTool->GetWaitMoveDistance());
  AddNumberRow("ConstraintFlags", fTool->GetConstraintFlags());
  const int32_t bar = fTool->GetBarDisplay();
  AddTextRow("BarDisplay", Prefixed("kToolBarDisplay_", FindDataBarName(bar), bar));
  AddNumberRow("MinimumCompatibleVersion", fTool->GetMinCompatibleVersion());
  int16_t created = 0, modified = 0, retired = 0;
  fTool->GetVersionInfo(created, modified, retired);
  AddNumberRow("Version: Created", uint16_t(created));
  AddNumberRow("Version: Modified", uint16_t(modified));
  AddNumberRow("Version: Retired", uint16_t(retired));
  TXString icon, cursor;
  fTool->GetIconSpec(icon);
  fTool->GetDefaultCursorImageSpec(cursor);
  AddTextRow("IconSpec", icon);
  AddTextRow("DefaultCursorImageSpec", cursor);
}

void CExtensionPropertiesDlg::AddYSFunctionsRows() {
  const size_t count = fFunctions->GetFunctionCount();
  AddNumberRow("FunctionsCount", int64_t(count));
  for (size_t j = 0; j < count; ++j) {
    AddTextRow(Formatted("funcIndex=%d -------------------------------------------", int64_t(j)).GetStdString().c_str(),
               TXString());
    AddTextRow("  FunctionName", fFunctions->GetFunctionName(j));
    AddTextRow("  FunctionCategory", fFunctions->GetFunctionCategory(j));
    AddTextRow("  FunctionDescription", fFunctions->GetFunctionDescription(j));
    AddNumberRow("  FunctionVersion", fFunctions->GetFunctionVersion(j));
    // The library's names for the scope and the result flag (its script
    // function kind defines them; the properties list says
    // GetFunctionScope and GetFunctionHasReturnValue).
    AddNumberRow("  FunctionScope", int8_t(fFunctions->GetFunctionOption(j)));
    AddTextRow("  FunctionHasReturnValue", TXString(fFunctions->GetFunctionHasResult(j) ? "true" : "false"));
    for (size_t i = 0; i < fFunctions->GetParameterCount(j); ++i) {
      const int16_t type = fFunctions->GetParameterType(j, i);
      if (type == 0) continue;
      std::string prefix = Formatted("      Param[%d].", int64_t(i)).GetStdString();
      AddTextRow((prefix + "name").c_str(), fFunctions->GetParameterName(j, i));
      TXString value = Formatted("(%d) ", type);
      if (type > 0 && size_t(type) < std::size(kArgTypes) && kArgTypes[type]) value += TXString(kArgTypes[type]);
      AddTextRow((prefix + "type").c_str(), value);
    }
  }
}

EVENT_DISPATCH_MAP_BEGIN(CExtensionPropertiesDlg)
EVENT_DISPATCH_MAP_END

}  // namespace ShowModules
