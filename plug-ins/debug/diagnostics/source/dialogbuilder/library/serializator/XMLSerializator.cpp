/*
 * Moves a dialog layout between the active layer and XML, either as a plain XML file or as XML
 * kept in the comments of a Yardscript or Python script. On the way out, WriteDocument builds the
 * document from the layer, and it then goes to a file or through a CStringXMLData buffer to a
 * string. On the way in, ImportFile gets the XML from the file or cuts it out of the script, and
 * ReadDocument rebuilds layout data and controls. Values equal to their default are left out on
 * writing and filled in on reading, so both directions must agree on the defaults.
 */
#include "dialogbuilder/library/serializator/XMLSerializator.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Library::Serializator {

using Controls::CLayoutData;
using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IRawOSFile;
using Yardlow::Filing::IXMLFile;
using Yardlow::Filing::IXMLFileNode;
using YDFC::YDObjects::YDParametricObj;

namespace {

TXString T(const char* s) { return TXString(s); }
TXString Str(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 0).GetText(); }
TXString Decimal(int32_t v) {
  TXString t;
  t << int(v);
  return t;
}
// A script is outside input, and it is read into memory whole: without a
// bound, a crafted or damaged file of any size would be allocated and read,
// exhausting the host's memory. One larger than this is refused unread (no
// layout script comes near it).
constexpr uint64_t kMaxScriptBytes = uint64_t(64) << 20;

// Accepts a null node and returns a null pointer for it, as do Create and Next, so callers can
// chain these calls and test just the last result. Attach hands the reference received through out
// to the smart pointer and is reached only when the call succeeded.
YCOMPtr<IXMLFileNode> Child(IXMLFileNode* node, const char* name) {
  YCOMPtr<IXMLFileNode> child;
  IXMLFileNode* out = nullptr;
  if (node && node->GetChildNode(T(name), &out) == 0 && out) child.Attach(out);
  return child;
}
YCOMPtr<IXMLFileNode> Create(IXMLFileNode* node, const char* name) {
  YCOMPtr<IXMLFileNode> child;
  IXMLFileNode* out = nullptr;
  if (node && node->CreateChildNode(T(name), &out) == 0 && out) child.Attach(out);
  return child;
}
YCOMPtr<IXMLFileNode> Next(IXMLFileNode* node) {
  YCOMPtr<IXMLFileNode> next;
  IXMLFileNode* out = nullptr;
  if (node && node->GetNextSiblingNode(&out) == 0 && out) next.Attach(out);
  return next;
}
// Empty for a null node, like Attribute below; callers that must tell a missing element from an
// empty one test the pointer first.
TXString Value(IXMLFileNode* node) {
  TXString v;
  if (node) node->GetNodeValue(v);
  return v;
}
TXString Attribute(IXMLFileNode* node, const char* name) {
  TXString v;
  if (node) node->GetNodeAttributeValue(T(name), v);
  return v;
}
bool IsNamed(IXMLFileNode* node, const char* name) {
  TXString n;
  return node && node->GetNodeName(n) == 0 && n == name;
}
// The children of a node with that element name, in document order.
std::vector<YCOMPtr<IXMLFileNode>> Children(IXMLFileNode* node, const char* name) {
  std::vector<YCOMPtr<IXMLFileNode>> out;
  // Child finds the first match, but the siblings after it can have other names, so each one is
  // tested again.
  for (YCOMPtr<IXMLFileNode> c = Child(node, name); c; c = Next(c.Get()))
    if (IsNamed(c.Get(), name)) out.push_back(c);
  return out;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match at every position without end and is turned
// away first.
void ReplaceAll(std::string& text, const std::string& find, const std::string& with) {
  if (find.empty()) return;
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with.size()))
    text.replace(at, find.size(), with);
}

}  // namespace

// ---------------------------------------------------------------- buffer

Yardlow::Filing::YDError CStringXMLData::GetDataSize(size_t& size) {
  size = fText.size();
  return 0;
}
// Copies no more than the text holds: with 10 bytes of text and a count of 64, 10 bytes are
// written. The call reports success all the same, so a caller learns the real length from
// GetDataSize.
Yardlow::Filing::YDError CStringXMLData::GetData(void* target, size_t count) {
  if (target) std::memcpy(target, fText.data(), std::min(count, fText.size()));
  return 0;
}
// Appends, so a writer may deliver the document in several pieces; text already in the buffer
// stays in front.
Yardlow::Filing::YDError CStringXMLData::SetData(const void* source, size_t count) {
  if (source) fText.append(static_cast<const char*>(source), count);
  return 0;
}

// ---------------------------------------------------------------- scripts

TXString ExtractScriptXML(const std::string& script, ScriptKind kind) {
  const size_t begin = script.find("<BEGIN_XML>");
  const size_t end = script.find("<END_XML>");
  if (begin == std::string::npos || end == std::string::npos || end == 0 || end <= begin) return TXString();
  // Starting one character later drops the "<" of the begin marker, so the next "<" found is the
  // first of the XML itself. For "<BEGIN_XML><a/><END_XML>" begin is 0 and end is 15; the cut
  // gives "BEGIN_XML><a/>", and from its first "<" on "<a/>" remains.
  std::string xml = script.substr(begin + 1, end - begin - 1);
  const size_t first = xml.find('<');
  xml = first == std::string::npos ? std::string() : xml.substr(first);
  // In a Python script the lines of the XML begin with "#". All of these are dropped first and
  // "%NUM" is turned back afterwards; in the other order the restored characters of the layout
  // would be lost as well.
  if (kind == ScriptKind::kPython) {
    std::string plain;
    for (char c : xml)
      if (c != '#') plain += c;
    xml = plain;
    ReplaceAll(xml, "%NUM", "#");
  }
  ReplaceAll(xml, "%LB", "{");
  ReplaceAll(xml, "%RB", "}");
  return TXString(xml);
}

// Without XML text, only the heading lines are returned. Each entry is meant as one piece of the
// script, although the XML entry can itself span many lines.
std::vector<TXString> ScriptXMLEntries(const TXString* xmlText, ScriptKind kind) {
  const bool yardscript = kind == ScriptKind::kYardscript;
  std::vector<TXString> out = yardscript ? std::vector<TXString>{TXString(), TXString("{XML defintion of the layout}")}
                                         : std::vector<TXString>{TXString(), TXString("# XML defintion of the layout"),
                                                                 TXString("#")};
  if (!xmlText) return out;
  std::string xml = xmlText->GetStdString();
  // The XML sits inside one brace comment, so its own braces are escaped: a "}" in a label would
  // otherwise end the comment early.
  if (yardscript) {
    ReplaceAll(xml, "{", "%LB");
    ReplaceAll(xml, "}", "%RB");
    out.insert(out.end(), {TXString("{<BEGIN_XML>"), TXString(xml), TXString("<END_XML>}"), TXString()});
  } else {
    // The layout's own "#" must be escaped before the comment signs are added, or the reader could
    // not tell the two apart.
    ReplaceAll(xml, "#", "%NUM");
    // The pair goes first; if "\r" and "\n" were replaced singly, a Windows line end would count
    // as two breaks. After this, "a\nb" becomes "a%BRb" and then "a\r\n# b", and the line below
    // gives the first line its own "#".
    ReplaceAll(xml, "\r\n", "%BR");
    ReplaceAll(xml, "\r", "%BR");
    ReplaceAll(xml, "\n", "%BR");
    ReplaceAll(xml, "%BR", "\r\n# ");
    xml = "#" + xml;
    out.insert(out.end(), {TXString("# <BEGIN_XML>"), TXString(xml), TXString("# <END_XML>"), TXString()});
  }
  return out;
}

namespace {
// Puts a line feed behind each entry, the last included, so the empty entries come out as blank
// lines.
TXString Joined(const std::vector<TXString>& entries) {
  std::string out;
  for (const TXString& e : entries) out += e.GetStdString() + "\n";
  return TXString(out);
}
}  // namespace

TXString ScriptXMLHeading(ScriptKind kind) { return Joined(ScriptXMLEntries(nullptr, kind)); }

TXString EmbedInScript(const TXString& xmlText, ScriptKind kind) { return Joined(ScriptXMLEntries(&xmlText, kind)); }

// ---------------------------------------------------------------- serializer

CXMLSerializator::CXMLSerializator() {
  const char* table[][2] = {
      {"__locked", "false"},   {"type", "kStaticText"},  {"label", ""},          {"value", ""},
      {"bValue", "false"},     {"helpText", ""},         {"horzOffset", "0"},    {"vertOffset", "0"},
      {"alignGroup", "0"},     {"alignEdge", "kRight"},  {"alignMode", "kResize"}, {"visible", "true"},
      {"enabled", "true"},     {"bindLeft", "kFixed"},   {"bindRight", "kFixed"}, {"bindTop", "kFixed"},
      {"bindBottom", "kFixed"}, {"sizeToText", "true"},  {"ctrlWidth", "16"},    {"ctrlHeight", "16"},
      {"ctrlLinesCnt", "1"},   {"realEditType", "kEditRealType_RealNumber"},     {"multiSelect", "false"},
      {"margin", "1"},         {"renderMode", "kWireframe"}, {"viewMode", "kTopPlan"}, {"hasFrame", "false"},
      {"isLeftCtrl", "false"}, {"__RightUUID", ""},      {"__BottomUUID", ""},   {"__arrAlignments", ""},
      {"imagePICT", "false"},  {"createCondition", ""},  {"staticStyleType", "0"}, {"staticTextStyle", "kRegStyle"},
      {"staticTextColor", "0:0:0"}, {"popupResourceType", "Generic"}, {"altLabel", ""}, {"altHelpText", ""},
  };
  for (const auto& row : table) fDefaults.emplace(T(row[0]), T(row[1]));
  bool on = true;
  JD_SetPreference(gHostCallBack, 163, &on);
}

// A value equal to its default leaves no element behind. The matching read call therefore has to
// pass the same default: a string start ID of 11000 is not written, and ReadLayoutData gets it
// back from its own 11000.
void CXMLSerializator::WriteTextElement(IXMLFileNode* node, const char* name, const TXString& value,
                                        const TXString& dflt) {
  if (value == dflt) return;
  if (YCOMPtr<IXMLFileNode> c = Create(node, name)) c->SetNodeValue(value);
}
void CXMLSerializator::WriteBoolElement(IXMLFileNode* node, const char* name, bool value, bool dflt) {
  WriteTextElement(node, name, T(value ? "TRUE" : "FALSE"), T(dflt ? "TRUE" : "FALSE"));
}
void CXMLSerializator::WriteIntElement(IXMLFileNode* node, const char* name, int32_t value, int32_t dflt) {
  WriteTextElement(node, name, Decimal(value), Decimal(dflt));
}
TXString CXMLSerializator::ReadTextElement(IXMLFileNode* node, const char* name, const TXString& dflt) {
  YCOMPtr<IXMLFileNode> c = Child(node, name);
  return c ? Value(c.Get()) : dflt;
}
// The default applies only when the element is missing. One that is present with any text other
// than "TRUE" reads as false.
bool CXMLSerializator::ReadBoolElement(IXMLFileNode* node, const char* name, bool dflt) {
  YCOMPtr<IXMLFileNode> c = Child(node, name);
  return c ? Value(c.Get()) == "TRUE" : dflt;
}
// A missing element gives the default, but one whose text does not begin with a number gives 0, as
// atoi does.
int32_t CXMLSerializator::ReadIntElement(IXMLFileNode* node, const char* name, int32_t dflt) {
  YCOMPtr<IXMLFileNode> c = Child(node, name);
  return c ? int32_t(std::atoi(Value(c.Get()).GetStdString().c_str())) : dflt;
}

// Counterpart of ReadLayoutData: element names and defaults have to match there line by line. This
// includes the spelling "ResurseConstantPrefix", which is part of the file format; correcting it
// on one side would lose the value.
void CXMLSerializator::WriteLayoutData(const CLayoutData& d, IXMLFileNode* node) {
  const TXString none;
  WriteTextElement(node, "Name", d.name, none);
  WriteTextElement(node, "Namespace", d.nameSpace, none);
  WriteTextElement(node, "Title", d.title, none);
  WriteTextElement(node, "OKText", d.okText, none);
  WriteTextElement(node, "OKHelpText", d.okHelp, none);
  WriteTextElement(node, "CancelText", d.cancelText, none);
  WriteTextElement(node, "CancelHelpText", d.cancelHelp, none);
  WriteBoolElement(node, "HasHelp", d.hasHelpBox, true);
  WriteBoolElement(node, "ResizableWidth", d.resizableWidth, true);
  WriteBoolElement(node, "ResizableHeight", d.resizableHeight, true);
  WriteIntElement(node, "StringsStartID", d.stringStartID, 11000);
  WriteBoolElement(node, "HelpStrsInTable", d.helpStringsInTable, false);
  WriteIntElement(node, "HelpStrStartID", d.helpStringStartID, 11001);
  WriteTextElement(node, "ControlPrefix", d.controlsPrefix, T("k"));
  WriteBoolElement(node, "ShowControlIDs", d.GetShowControlIDs(), true);
  WriteBoolElement(node, "TablesAddToDlgRes", d.addTablesToDialogResource, false);
  WriteBoolElement(node, "ExportXMLinYS", d.GetExportXmlInScript(), true);
  WriteBoolElement(node, "ExportResourcesInR", d.GetInsertResIncludes(), true);
  WriteTextElement(node, "ResurseConstantPrefix", d.resourceConstantPrefix, T("kStr_"));
  WriteTextElement(node, "Precode", d.precode, none);
  WriteTextElement(node, "Functions", d.functions, none);
  WriteBoolElement(node, "AltStringSupport", d.altStringSupport, false);
  WriteIntElement(node, "AltStringStartID", d.altStringStartID, 11002);
  WriteTextElement(node, "ResourceRoot", d.resourceRoot, none);
  std::vector<Controls::SStringTable> tables;
  d.GetTables(tables);
  if (!tables.empty()) {
    // If this element cannot be created, res is null, the Create calls under it return null too,
    // and the tables are skipped without harm to the rest.
    YCOMPtr<IXMLFileNode> res = Create(node, "ResTables");
    for (const auto& t : tables) {
      YCOMPtr<IXMLFileNode> table = Create(res.Get(), "Table");
      if (!table) continue;
      table->SetNodeAttributeValue(T("ID"), Decimal(t.id));
      table->SetNodeAttributeValue(T("Name"), t.name);
      YCOMPtr<IXMLFileNode> values = Create(table.Get(), "Values");
      for (const auto& s : t.strings) {
        YCOMPtr<IXMLFileNode> v = Create(values.Get(), "Value");
        if (!v) continue;
        v->SetNodeValue(s.name);
        if (!s.constant.IsEmpty()) v->SetNodeAttributeValue(T("Constant"), s.constant);
      }
    }
  }
  std::vector<Controls::SVariable> variables;
  d.GetVariables(variables);
  if (!variables.empty()) {
    YCOMPtr<IXMLFileNode> vars = Create(node, "Vars");
    for (const auto& v : variables) {
      // A variable is identified by its name, so one without a name is left out; the reader drops
      // such entries as well.
      if (v.name.IsEmpty()) continue;
      YCOMPtr<IXMLFileNode> var = Create(vars.Get(), "Var");
      if (!var) continue;
      if (auto c = Create(var.Get(), "Name")) c->SetNodeValue(v.name);
      if (auto c = Create(var.Get(), "Type")) c->SetNodeValue(v.type);
      if (!v.winValue.IsEmpty())
        if (auto c = Create(var.Get(), "WinValue")) c->SetNodeValue(v.winValue);
      if (!v.macValue.IsEmpty())
        if (auto c = Create(var.Get(), "MacValue")) c->SetNodeValue(v.macValue);
    }
  }
}

// Scalar fields are all assigned, from the file or from the default. Tables and variables are
// replaced only if their element is present, and otherwise keep what the caller's object held.
void CXMLSerializator::ReadLayoutData(CLayoutData& d, IXMLFileNode* node) {
  const TXString none;
  d.name = ReadTextElement(node, "Name", none);
  d.nameSpace = ReadTextElement(node, "Namespace", none);
  d.title = ReadTextElement(node, "Title", none);
  d.okText = ReadTextElement(node, "OKText", none);
  d.okHelp = ReadTextElement(node, "OKHelpText", none);
  d.cancelText = ReadTextElement(node, "CancelText", none);
  d.cancelHelp = ReadTextElement(node, "CancelHelpText", none);
  d.hasHelpBox = ReadBoolElement(node, "HasHelp", true);
  d.resizableWidth = ReadBoolElement(node, "ResizableWidth", true);
  d.resizableHeight = ReadBoolElement(node, "ResizableHeight", true);
  d.stringStartID = ReadIntElement(node, "StringsStartID", 11000);
  d.helpStringsInTable = ReadBoolElement(node, "HelpStrsInTable", false);
  d.helpStringStartID = ReadIntElement(node, "HelpStrStartID", 11001);
  d.controlsPrefix = ReadTextElement(node, "ControlPrefix", T("k"));
  d.SetShowControlIDs(ReadBoolElement(node, "ShowControlIDs", true));
  d.addTablesToDialogResource = ReadBoolElement(node, "TablesAddToDlgRes", false);
  d.SetExportXmlInScript(ReadBoolElement(node, "ExportXMLinYS", true));
  d.SetInsertResIncludes(ReadBoolElement(node, "ExportResourcesInR", true));
  d.resourceConstantPrefix = ReadTextElement(node, "ResurseConstantPrefix", T("kStr_"));
  d.precode = ReadTextElement(node, "Precode", none);
  d.functions = ReadTextElement(node, "Functions", none);
  d.altStringSupport = ReadBoolElement(node, "AltStringSupport", false);
  d.altStringStartID = ReadIntElement(node, "AltStringStartID", 11002);
  d.resourceRoot = ReadTextElement(node, "ResourceRoot", none);
  if (YCOMPtr<IXMLFileNode> res = Child(node, "ResTables")) {
    std::vector<Controls::SStringTable> tables;
    for (auto& t : Children(res.Get(), "Table")) {
      Controls::SStringTable table;
      table.id = int32_t(std::atoi(Attribute(t.Get(), "ID").GetStdString().c_str()));
      table.name = Attribute(t.Get(), "Name");
      if (YCOMPtr<IXMLFileNode> values = Child(t.Get(), "Values"))
        for (auto& v : Children(values.Get(), "Value")) table.strings.push_back({Value(v.Get()), Attribute(v.Get(), "Constant")});
      tables.push_back(table);
    }
    d.SetTables(tables);
  }
  if (YCOMPtr<IXMLFileNode> vars = Child(node, "Vars")) {
    std::vector<Controls::SVariable> variables;
    for (auto& v : Children(vars.Get(), "Var")) {
      Controls::SVariable var{ReadTextElement(v.Get(), "Name", none), ReadTextElement(v.Get(), "Type", none),
                              ReadTextElement(v.Get(), "WinValue", none), ReadTextElement(v.Get(), "MacValue", none)};
      // Both name and type are needed for a variable; the two platform values may be empty.
      if (var.name.IsEmpty() || var.type.IsEmpty()) continue;
      variables.push_back(var);
    }
    d.SetVariables(variables);
  }
}

// Builds the document in memory from the active layer; writing it to a file or a buffer is left to
// the caller. The layout data comes first, then one "Control" element for each parametric object
// on the layer.
bool CXMLSerializator::WriteDocument(IXMLFile* xml) {
  if (!xml) return false;
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  CLayoutData data;
  data.LoadFromLayer(layer);
  data.Normalize();
  if (xml->CreateNew(T("DialogBuilder")) != 0) return false;
  YCOMPtr<IXMLFileNode> root;
  {
    IXMLFileNode* out = nullptr;
    if (xml->GetRootNode(&out) != 0 || !out) return true;
    root.Attach(out);
  }
  YCOMPtr<IXMLFileNode> layout = Create(root.Get(), "LayoutData");
  if (!layout) return true;
  WriteLayoutData(data, layout.Get());
  YCOMPtr<IXMLFileNode> controls = Create(root.Get(), "Controls");
  if (!controls || !layer) return true;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDLayerObj(layer).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); ++it) {
    // The test is for parametric objects in general and not for dialog controls, which is why the
    // record name is stored with each one: the reader creates the object from it.
    if (!YDParametricObj::IsParametricObject(h)) continue;
    YDParametricObj p(h);
    YCOMPtr<IXMLFileNode> control = Create(controls.Get(), "Control");
    if (!control) continue;
    YDFC::Math::YDTransformMatrix m;
    p.GetEntityMatrix(m);
    control->SetNodeAttributeValue(T("name"), p.GetParametricName());
    // The cast cuts the fraction toward zero, so an offset of 12.7 is written as 12.
    control->SetNodeAttributeValue(T("x"), Decimal(int32_t(m.GetOffset().x)));
    control->SetNodeAttributeValue(T("y"), Decimal(int32_t(m.GetOffset().y)));
    const size_t count = p.GetParamCount();
    for (size_t i = 0; i < count; ++i) {
      TXString name = p.GetParamName(int64_t(i));
      TXString value = p.GetParamStringByIndex(int64_t(i));
      auto d = fDefaults.find(name);
      // A visible parameter of "true" is omitted, for example, while "false" is written.
      if (d != fDefaults.end() && d->second == value) continue;
      YCOMPtr<IXMLFileNode> param = Create(control.Get(), "Parameter");
      if (!param) continue;
      param->SetNodeAttributeValue(T("Name"), name);
      param->SetNodeValue(value);
    }
  }
  return true;
}

// Rebuilds the layout on the active layer. The root name and the LayoutData element are checked
// before anything on the layer is touched; a document without Controls is accepted and sets just
// the layout data. The controls then take three passes: create and place them all, set their
// parameters, reset them.
bool CXMLSerializator::ReadDocument(IXMLFile* xml, const TXString& fileName) {
  if (!xml) return false;
  YCOMPtr<IXMLFileNode> root;
  {
    IXMLFileNode* out = nullptr;
    if (xml->GetRootNode(&out) != 0 || !out) return false;
    root.Attach(out);
  }
  if (!IsNamed(root.Get(), "DialogBuilder")) return false;
  YCOMPtr<IXMLFileNode> layout = Child(root.Get(), "LayoutData");
  if (!layout) return false;
  CLayoutData data;
  ReadLayoutData(data, layout.Get());
  // Indexed resources are switched on when the script is named after the string start ID: "11000"
  // matches a start ID of 11000. The test for a positive number keeps a name without leading
  // digits, which atoi reads as 0, from matching a start ID of 0. Plain XML imports pass no name
  // and so switch it off.
  const int number = std::atoi(fileName.GetStdString().c_str());
  data.exportIndexedResource = number > 0 && number == data.stringStartID;
  data.Normalize();
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  data.SaveToLayer(layer);
  YCOMPtr<IXMLFileNode> controls = Child(root.Get(), "Controls");
  if (!controls) return true;
  YDFC::Tools::CProgressDlg progress;
  progress.Open(T("Importing Layout"), false);
  progress.SetMessage(T("Importing the Controls..."));
  progress.Advance(10, 2);
  std::vector<YCOMPtr<IXMLFileNode>> elements = Children(controls.Get(), "Control");
  // Holds the first object created for each record name; later elements with the same name are
  // made as duplicates of it.
  std::map<TXString, KDObjectHandle> firstOfName;
  std::vector<KDObjectHandle> created;
  for (auto& e : elements) {
    TXString name = Attribute(e.Get(), "name");
    if (name.IsEmpty()) name = T(Controls::kControlObjectName);
    const double x = std::atof(Attribute(e.Get(), "x").GetStdString().c_str());
    const double y = std::atof(Attribute(e.Get(), "y").GetStdString().c_str());
    KDObjectHandle h = nullptr;
    auto first = firstOfName.find(name);
    if (first == firstOfName.end()) {
      YDParametricObj fresh(name, YDFC::Math::YDPoint2D(0, 0), 0);
      h = fresh.GetHandle();
      if (h) firstOfName.emplace(name, h);
    } else if (gSDK && first->second) {
      // Copying happens in this pass, before any parameter from the file is set, so a duplicate
      // does not carry over values belonging to the first element. Unlike a newly constructed
      // object, it is placed in the layer and recorded for undo explicitly.
      h = gSDK->DuplicateObject(first->second);
      if (h) {
        gSDK->AddObjectToContainer(h, layer);
        gSDK->RecordNewObjectForUndo(h);
      }
    }
    // New objects are created at the origin and duplicates take the place of their source, so both
    // kinds get their position here.
    if (h && gSDK) {
      YDFC::Math::YDTransformMatrix m;
      m.SetOffset(x, y, 0);
      gSDK->SetObjectMatrix(h, *m.GetHostMatrix());
    }
    // A failed creation is stored as null too, because the next pass pairs created[i] with
    // elements[i] by index.
    created.push_back(h);
  }
  progress.AddCount(1);
  for (size_t i = 0; i < elements.size() && i < created.size(); ++i) {
    if (!created[i]) continue;
    Controls::CDBControlObj object(created[i]);
    std::map<TXString, TXString> given;
    for (auto& param : Children(elements[i].Get(), "Parameter")) {
      TXString name, text;
      if (param->GetNodeAttributeValue(T("Name"), name) != 0 || param->GetNodeValue(text) != 0) continue;
      // If an element names the same parameter twice, the first value counts.
      given.emplace(name, text);
    }
    const size_t count = object.GetParamCount();
    for (size_t k = 0; k < count; ++k) {
      const TXString name = object.GetParamName(int64_t(k));
      const TXString current = object.GetParamStringByIndex(int64_t(k));
      TXString text;
      // The file's value wins, then the table's default. A parameter found in neither keeps what
      // the object already has.
      if (auto g = given.find(name); g != given.end())
        text = g->second;
      else if (auto d = fDefaults.find(name); d != fDefaults.end())
        text = d->second;
      else
        continue;
      const int32_t type = object.GetParamTypeByIndex(int64_t(k));
      // For these parameter types a text with no sign of a unit is taken as millimetres: "25"
      // becomes "25mm", while 2" and "25cm" stay as they are because of the quote mark and the
      // "m".
      if ((type == 7 || type == 10 || type == 11) && text.Find(u'"') < 0 && text.Find(u'\'') < 0 &&
          text.Find(u'm') < 0)
        text += T("mm");
      // Compared after the unit has been added, so a parameter that already holds the final text
      // is not set again.
      if (text != current) object.SetParamStringByIndex(int64_t(k), text);
    }
  }
  progress.AddCount(1);
  progress.UpdateBar();
  progress.SetMessage(T("Resetting the Imported Controls..."));
  progress.Advance(90, int32_t(created.size()));
  // Resetting comes after all parameters are in place, so each object is rebuilt from its complete
  // data. Null entries are counted as well, to match the total given to Advance.
  for (KDObjectHandle h : created) {
    if (h) YDFC::YDObjects::YDObject::ResetObject(h);
    progress.AddCount(1);
  }
  progress.UpdateBar();
  progress.Close();
  return true;
}

// Clears out first, so a failure before the buffer is written leaves it empty. If WriteBuffer
// itself fails, out holds whatever had arrived, and callers should go by the result.
bool CXMLSerializator::LayoutToString(TXString& out) {
  out = TXString();
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || !WriteDocument(xml.Get())) return false;
  CStringXMLData buffer;
  const bool written = xml->WriteBuffer(&buffer, 0) == 0;
  out = buffer.GetText();
  return written;
}

// Plain XML is parsed straight from the file. Scripts are read as raw bytes, since their XML has
// to be cut out of the comments before it can be parsed. Other extensions, an oversized script and
// one without embedded XML all return false before the layer is changed.
bool CXMLSerializator::ImportFile(IFileIdentifier* file) {
  if (!file) return false;
  TXString extension;
  file->GetFileExtension(extension);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) return false;
  if (extension == "xml") return xml->ReadFile(file) == 0 && ReadDocument(xml.Get(), TXString());
  if (extension != "ys" && extension != "py") return false;
  // The script's own name, without its extension, decides the indexed
  // resources below. The layout editor's list of file services calls that
  // the file identifier's file name; the host's file name, which the SDK's
  // file lists, the cloud client and the image tests read, keeps the
  // extension, and the identifier gives the bare name by its own operation.
  TXString name;
  file->GetFileNameWithoutExtension(name);
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file, true, false, false, false) != 0) return false;
  uint64_t size = 0;
  std::string bytes;
  // The size is checked before the resize below, so the limit holds before any memory is taken.
  bool read = raw->GetFileSize(size) == 0 && size <= kMaxScriptBytes;
  if (read) {
    bytes.resize(size_t(size));
    uint64_t count = size;
    read = raw->Read(0, count, bytes.data()) == 0;
    // Trims the text to the count left after the read, so a shorter read leaves no zero bytes at
    // the end; min keeps it from growing past the requested size.
    bytes.resize(size_t(std::min(count, size)));
  }
  // Closed on both outcomes, which is why a failed read is remembered in read and returned only
  // afterwards.
  raw->Close();
  if (!read) return false;
  TXString extract = ExtractScriptXML(bytes, extension == "py" ? ScriptKind::kPython : ScriptKind::kYardscript);
  if (extract.IsEmpty()) return false;
  CStringXMLData buffer(extract);
  return xml->ReadBuffer(&buffer, 0) == 0 && ReadDocument(xml.Get(), name);
}

// Screen updates are off during the import and must come on again, so the function has no early
// return: a missing chooser, a cancelled dialog and a failed import all run on to the end. Only
// the failed import shows a message.
void CXMLSerializator::ImportLayout() {
  Controls::SetScreenUpdates(false);
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (chooser) {
    chooser->SetTitle(Str(13101, 11));
    chooser->AddFilter(T("xml;ys;py"), Str(13101, 12));
    chooser->FinishFilters();
    chooser->SelectFilter(0);
    IFileIdentifier* picked = nullptr;
    if (chooser->RunOpenDialog() == 0 && chooser->GetSelectedFileName(0, &picked) == 0 && picked) {
      YCOMPtr<IFileIdentifier> file;
      file.Attach(picked);
      if (!ImportFile(file.Get())) {
        TXString path;
        file->GetFileFullPath(path);
        YDFC::YDUI::YDDialog::AlertMessage(Str(13101, 13) + path, Str(13101, 14));
      }
    }
  }
  JD_DeselectAll(gHostCallBack);
  Controls::SetScreenUpdates(true);
}

// Ends silently if the dialog is cancelled. The layout data loaded here serves just to suggest a
// file name; WriteDocument loads its own copy for the content.
void CXMLSerializator::ExportLayout() {
  CLayoutData data;
  data.LoadFromLayer(JD_GetActiveLayer(gHostCallBack));
  data.Normalize();
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetDefaultFileName(data.name);
  chooser->SetDefaultExtension(T("xml"));
  chooser->SetTitle(Str(13101, 1));
  chooser->AddFilter(T("xml"), Str(13101, 2));
  chooser->FinishFilters();
  chooser->SelectFilter(0);
  if (chooser->RunSaveDialog() != 0) return;
  IFileIdentifier* picked = nullptr;
  if (chooser->GetSelectedFileName(0, &picked) != 0 || !picked) return;
  YCOMPtr<IFileIdentifier> file;
  file.Attach(picked);
  TXString path;
  file->GetFileFullPath(path);
  bool exists = false, locked = false;
  // The lock matters only for a file that already exists. A locked target is reported before the
  // document is built.
  if (file->ExistsOnDisk(exists) == 0 && exists && file->IsLocked(locked) == 0 && locked) {
    YDFC::YDUI::YDDialog::AlertMessage(Str(13100, 4) + path, TXString());
    return;
  }
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  // The steps run in order and stop at the first failure, so the chosen file is not written to
  // unless the document was created. A failure at any of them shows the same message with the
  // path.
  if (xml && WriteDocument(xml.Get()) && xml->WriteFile(file.Get(), 0) == 0)
    YDFC::YDUI::YDDialog::AlertInform(Str(13101, 4), TXString(), false);
  else
    YDFC::YDUI::YDDialog::AlertMessage(Str(13101, 3) + path, TXString());
}

}  // namespace DialogBuilder::Library::Serializator
