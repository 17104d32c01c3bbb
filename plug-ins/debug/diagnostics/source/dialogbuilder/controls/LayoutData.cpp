#include "dialogbuilder/controls/LayoutData.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDLayerObj.h"

namespace DialogBuilder::Controls {

using YDFC::Tools::YDDataSerializer;
using CGroup = YDDataSerializer::CGroup;
using CValue = YDDataSerializer::CValue;

namespace {

constexpr uint16_t kGroupLayout = 0x1100, kGroupVisual = 0x1101, kGroupTables = 0x1102, kGroupTable = 0x1103,
                   kGroupString = 0x1104, kGroupVariables = 0x1105, kGroupVariable = 0x1106,
                   kGroupCode = 0x1107, kGroupResource = 0x1108;

void Text(CGroup* g, size_t i, const char* n, const TXString& v) { g->AddValue(CValue(g->GetContext(), v), i, n); }
void Flag(CGroup* g, size_t i, const char* n, bool v) { g->AddValue(CValue(g->GetContext(), v), i, n); }
void Int(CGroup* g, size_t i, const char* n, int32_t v) { g->AddValue(CValue(g->GetContext(), v), i, n); }

TXString ReadText(const CGroup& g, size_t i, const char* n) {
  CValue* v = g.FindValue(i, n);
  return v ? v->GetText() : TXString();
}
bool ReadFlag(const CGroup& g, size_t i, const char* n) {
  CValue* v = g.FindValue(i, n);
  return v && v->GetInt() != 0;
}
int32_t ReadInt(const CGroup& g, size_t i, const char* n) {
  CValue* v = g.FindValue(i, n);
  return v ? v->GetInt32() : 0;
}

}  // namespace

CLayoutData::CLayoutData()
    : okText("OK"),
      okHelp("Accepts the dialog data."),
      cancelText("Cancel"),
      cancelHelp("Cancels the dialog data."),
      controlsPrefix("k"),
      resourceConstantPrefix("kStr_"),
      resourceRoot("PluginModule_resource_file_ydr") {}

void CLayoutData::WriteTo(YDDataSerializer& s) const {
  CGroup* g = s.AddGroup(kGroupLayout, "CLayoutData");
  Text(g, 0, "kNameID", name);
  Text(g, 1, "kTitleID", title);
  Text(g, 2, "kOKTextID", okText);
  Text(g, 3, "kOKHelpID", okHelp);
  Text(g, 4, "kCancelTextID", cancelText);
  Text(g, 5, "kCancelHelpID", cancelHelp);
  Flag(g, 6, "kHasHelpBoxID", hasHelpBox);
  Int(g, 7, "kStrStartID", stringStartID);
  Flag(g, 8, "kHelpStrInTableID", helpStringsInTable);
  Int(g, 9, "kHelpStrStartID", helpStringStartID);
  Flag(g, 10, "kResizableWidthID", resizableWidth);
  Flag(g, 11, "kResizableHeightID", resizableHeight);
  Text(g, 12, "kNamespaceID", nameSpace);
  Int(g, 13, "kLeftControlID", 0);
  Flag(g, 14, "kInsertResIncludesInR", insertResIncludes);
  Flag(g, 15, "kAltStringSupport", altStringSupport);
  Int(g, 16, "kAltStringStartID", altStringStartID);
  g = s.AddGroup(kGroupResource, "ResourceExport");
  Flag(g, 0, "kExportIndexedResource", exportIndexedResource);
  Text(g, 1, "kResourceRoot", resourceRoot);
  g = s.AddGroup(kGroupVisual, "VisualProprs");
  Flag(g, 0, "kShowControlIDs", showControlIDs);
  Text(g, 1, "kControlsPrefix", controlsPrefix);
  Text(g, 2, "kResConstPrefix", resourceConstantPrefix);
  g = s.AddGroup(kGroupCode, "CLayoutData1");
  Text(g, 0, "fPrecodeEdit", precode);
  Text(g, 1, "fFunctionsEdit", functions);
  g = s.AddGroup(kGroupTables, "Tables");
  Flag(g, 0, "AddToDlgRes", addTablesToDialogResource);
  for (const SStringTable& t : tables) {
    CGroup* tg = g->AddGroup(kGroupTable, "Table");
    Int(tg, 0, "TableID", t.id);
    Text(tg, 1, "TableName", t.name);
    for (const SStringEntry& e : t.strings) {
      CGroup* sg = tg->AddGroup(kGroupString, "String");
      Text(sg, 0, "Name", e.name);
      Text(sg, 1, "Constant", e.constant);
    }
  }
  g = s.AddGroup(kGroupVariables, "Variables");
  for (const SVariable& v : variables) {
    CGroup* vg = g->AddGroup(kGroupVariable, "Variable");
    Text(vg, 0, "Name", v.name);
    Text(vg, 1, "Type", v.type);
    Text(vg, 2, "WinValue", v.winValue);
    Text(vg, 3, "MacValue", v.macValue);
  }
}

bool CLayoutData::ReadFrom(YDDataSerializer& s) {
  tables.clear();
  CGroup* g = s.FindGroup(kGroupLayout, "CLayoutData");
  if (g) {
    name = ReadText(*g, 0, "kNameID");
    title = ReadText(*g, 1, "kTitleID");
    okText = ReadText(*g, 2, "kOKTextID");
    okHelp = ReadText(*g, 3, "kOKHelpID");
    cancelText = ReadText(*g, 4, "kCancelTextID");
    cancelHelp = ReadText(*g, 5, "kCancelHelpID");
    hasHelpBox = ReadFlag(*g, 6, "kHasHelpBoxID");
    stringStartID = ReadInt(*g, 7, "kStrStartID");
    helpStringsInTable = ReadFlag(*g, 8, "kHelpStrInTableID");
    helpStringStartID = ReadInt(*g, 9, "kHelpStrStartID");
    resizableWidth = ReadFlag(*g, 10, "kResizableWidthID");
    resizableHeight = ReadFlag(*g, 11, "kResizableHeightID");
    nameSpace = ReadText(*g, 12, "kNamespaceID");
    (void)ReadInt(*g, 13, "kLeftControlID");
    insertResIncludes = ReadFlag(*g, 14, "kInsertResIncludesInR");
    altStringSupport = ReadFlag(*g, 15, "kAltStringSupport");
    altStringStartID = ReadInt(*g, 16, "kAltStringStartID");
  }
  if (CGroup* r = s.FindGroup(kGroupResource, "ResourceExport")) {
    exportIndexedResource = ReadFlag(*r, 0, "kExportIndexedResource");
    resourceRoot = ReadText(*r, 1, "kResourceRoot");
  }
  if (CGroup* v = s.FindGroup(kGroupVisual, "VisualProprs")) {
    showControlIDs = ReadFlag(*v, 0, "kShowControlIDs");
    controlsPrefix = ReadText(*v, 1, "kControlsPrefix");
    resourceConstantPrefix = ReadText(*v, 2, "kResConstPrefix");
  }
  if (CGroup* c = s.FindGroup(kGroupCode, "CLayoutData1")) {
    precode = ReadText(*c, 0, "fPrecodeEdit");
    functions = ReadText(*c, 1, "fFunctionsEdit");
  }
  if (CGroup* t = s.FindGroup(kGroupTables, "Tables")) {
    addTablesToDialogResource = ReadFlag(*t, 0, "AddToDlgRes");
    std::vector<CGroup*> found;
    t->FindGroups(found, kGroupTable, "Table");
    for (CGroup* tg : found) {
      SStringTable table;
      table.id = ReadInt(*tg, 0, "TableID");
      table.name = ReadText(*tg, 1, "TableName");
      std::vector<CGroup*> strings;
      tg->FindGroups(strings, kGroupString, "String");
      for (CGroup* sg : strings) table.strings.push_back({ReadText(*sg, 0, "Name"), ReadText(*sg, 1, "Constant")});
      tables.push_back(table);
    }
  }
  if (CGroup* vs = s.FindGroup(kGroupVariables, "Variables")) {
    std::vector<CGroup*> found;
    vs->FindGroups(found, kGroupVariable, "Variable");
    variables.clear();
    for (CGroup* vg : found)
      variables.push_back({ReadText(*vg, 0, "Name"), ReadText(*vg, 1, "Type"), ReadText(*vg, 2, "WinValue"),
                           ReadText(*vg, 3, "MacValue")});
  }
  return g != nullptr;
}

void CLayoutData::Normalize() {
  for (const char* blank : {" ", "\t", "\n", "\r"}) name.Replace(TXString(blank), TXString("_"));
  if (name.IsEmpty()) name = TXString("dlg");
  if (title.IsEmpty()) title = TXIndexedResourceString(13100, 38, 0).GetText();
}

bool CLayoutData::LoadFromLayer(KDObjectHandle layer) {
  // Layout drawing works at scale 1 in plain units.
  int16_t pref170 = 7;
  int32_t units = 0;
  bool pref163 = true;
  JD_SetPreference(gHostCallBack, 170, &pref170);
  JD_SetPreference(gHostCallBack, 169, &units);
  JD_SetPreference(gHostCallBack, 163, &pref163);
  if (gSDK && layer) {
    YDFC::YDObjects::YDLayerObj(layer).SetScale(1.0);
    double v57 = 4.233;
    gSDK->SetHostVariable(57, &v57);
  }
  return LoadFromAuxData(layer, kLayoutDataTag);
}

bool CLayoutData::HasLayoutData(KDObjectHandle layer) {
  return layer && gSDK && gSDK->FindAttachedData(layer, int32_t(kLayoutDataTag)) != nullptr;
}

void CLayoutData::SetTables(const std::vector<SStringTable>& in) {
  tables = in;
  for (size_t i = 0; i < tables.size(); ++i)
    for (size_t j = i + 1; j < tables.size(); ++j)
      if (uint32_t(tables[j].id) < uint32_t(tables[i].id)) std::swap(tables[i], tables[j]);
}

void TranslateLayoutTree(YDDataSerializer& tree) {
  auto convert = [](CGroup* g, std::initializer_list<size_t> indexes) {
    if (!g) return;
    for (size_t i : indexes) g->ConvertValueToText(i);
  };
  convert(tree.FindGroup(kGroupLayout, "CLayoutData"), {0, 1, 2, 3, 4, 5, 12});
  convert(tree.FindGroup(kGroupResource, "ResourceExport"), {1});
  convert(tree.FindGroup(kGroupVisual, "VisualProprs"), {1, 2});
  convert(tree.FindGroup(kGroupCode, "CLayoutData1"), {0, 1});
  if (CGroup* t = tree.FindGroup(kGroupTables, "Tables")) {
    std::vector<CGroup*> found;
    t->FindGroups(found, kGroupTable, "Table");
    for (CGroup* tg : found) {
      convert(tg, {1});
      std::vector<CGroup*> strings;
      tg->FindGroups(strings, kGroupString, "String");
      for (CGroup* sg : strings) convert(sg, {0, 1});
    }
  }
  if (CGroup* vs = tree.FindGroup(kGroupVariables, "Variables")) {
    std::vector<CGroup*> found;
    vs->FindGroups(found, kGroupVariable, "Variable");
    for (CGroup* vg : found) convert(vg, {0, 1, 2, 3});
  }
}

}  // namespace DialogBuilder::Controls
