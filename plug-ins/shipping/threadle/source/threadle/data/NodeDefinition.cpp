#include "threadle/data/NodeDefinition.h"

#include <cmath>
#include <map>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/JsonText.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::Data {

namespace {

TXString Localized(const TXString& key) {
  return TXString(TXModuleStringResource("LocalizedNodeStrings", key.GetStdString().c_str(), 1));
}

// JSON number of a value by its type code; false when the code writes none.
bool ValueJson(const YDVariant& v, Json& out) {
  switch (v.GetType()) {
    case 1:
    case 2: out = v.GetAsInteger(); return true;
    case 3:
    case 4: out = v.GetAsReal(); return true;
    case 5: out = v.GetAsBool() ? 1 : 0; return true;
    case 6: out = JsonOf(v.GetAsString()); return true;
    default: return false;
  }
}

void WriteValue(Json& object, const char* typeKey, const char* valueKey, const YDVariant& v) {
  object[typeKey] = v.GetType();
  Json value;
  if (ValueJson(v, value)) object[valueKey] = value;
}

double NumberOf(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  const double d = it->get<double>();
  return std::isfinite(d) ? d : 0;
}

int32_t IntegerOf(const Json& object, const char* key) {
  const double d = std::trunc(NumberOf(object, key));
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return int32_t(-2147483647 - 1);
  return int32_t(d);
}

TXString StringOf(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? TXString() : JsonString(*it);
}

YDVariant ReadValue(const Json& object, const char* typeKey, const char* valueKey) {
  switch (IntegerOf(object, typeKey)) {
    case 1:
    case 2: return YDVariant(IntegerOf(object, valueKey));
    case 3:
    case 4: return YDVariant(NumberOf(object, valueKey));
    case 5: return YDVariant(NumberOf(object, valueKey) != 0);
    case 6: return YDVariant(StringOf(object, valueKey));
    default: return YDVariant();
  }
}

const Json* DataArray(const Json& root) {
  if (!root.is_object()) return nullptr;
  auto it = root.find("data");
  return it != root.end() && it->is_array() ? &*it : nullptr;
}

struct KeptKey {
  TXString name;
  int32_t type;
  bool operator<(const KeptKey& o) const {
    const int c = name.CompareNoCase(o.name);
    return c != 0 ? c < 0 : type < o.type;
  }
};

}  // namespace

CNodeDefinition::CNodeDefinition(KDObjectHandle node) : fNode(node) {
  if (!node) return;
  const TXString controls = fNode.GetParamString(TXString("NodeDef_OIPControls"));
  const TXString ports = fNode.GetParamString(TXString("NodeDef_DataPorts"));
  fNodeType = fNode.GetParamString(TXString("NodeType"));
  fNodeLocalizedType = fNode.GetParamString(TXString("NodeLocalizedType"));
  fNodeHelp = fNode.GetParamString(TXString("NodeHelp"));
  const bool controlsMissing = controls.IsEmpty() || !ReadControls(controls);
  const bool portsMissing = ports.IsEmpty() || !ReadPorts(ports);
  if (!controlsMissing && !portsMissing) return;
  RunDefinition(controlsMissing, portsMissing);
  if (controlsMissing) fNode.SetParamTextValue(TXString("NodeDef_OIPControls"), WriteControls());
  if (portsMissing) fNode.SetParamTextValue(TXString("NodeDef_DataPorts"), WritePorts());
}

void CNodeDefinition::WriteAll() {
  if (!fNode.GetHandle()) return;
  fNode.SetParamTextValue(TXString("NodeType"), fNodeType);
  fNode.SetParamTextValue(TXString("NodeLocalizedType"), fNodeLocalizedType);
  fNode.SetParamTextValue(TXString("NodeHelp"), fNodeHelp);
  fNode.SetParamTextValue(TXString("NodeDef_OIPControls"), WriteControls());
  fNode.SetParamTextValue(TXString("NodeDef_DataPorts"), WritePorts());
}

void CNodeDefinition::Rebuild() {
  if (!fNode.GetHandle()) return;
  RunDefinition(true, true);
  WriteAll();
}

void CNodeDefinition::RefreshKeepingValues() {
  if (!fNode.GetHandle()) return;
  Run(true, true, true);
  WriteAll();
}

void CNodeDefinition::SaveControls() {
  if (fNode.GetHandle()) fNode.SetParamTextValue(TXString("NodeDef_OIPControls"), WriteControls());
}

void CNodeDefinition::RunDefinition(bool controls, bool ports) { Run(controls, ports, false); }

void CNodeDefinition::Run(bool controls, bool ports, bool refresh) {
  std::map<KeptKey, YDVariant> kept;
  std::vector<SOIPControl> savedControls;
  std::vector<SPortDefinition> savedInputs, savedOutputs;
  if (controls || refresh) {
    for (const SOIPControl& c : fControls) kept.emplace(KeptKey{c.varName, c.type}, c.value);
  }
  if (controls) {
    savedControls = std::move(fControls);
    fControls.clear();
  }
  if (ports) {
    savedInputs = std::move(fInputs);
    savedOutputs = std::move(fOutputs);
    fInputs.clear();
    fOutputs.clear();
  }
  const bool wrapped = HasWrappedNetwork(fNode.GetHandle());
  KDObjectHandle node = fNode.GetHandle();

  CNodeDefinitionRegisterContext definitionContext(
      [this, wrapped, node](const TXString& name, const TXString& localizedName, const TXString& help, bool listAbsorb) {
        fNodeType = name;
        fNodeHelp = help;
        fNodeLocalizedType = Localized(fNodeType + TXString(".Name"));
        fNodeHelp = Localized(fNodeType + TXString(".Description"));
        if (fNodeLocalizedType.IsEmpty()) fNodeLocalizedType = localizedName;
        if (fNodeHelp.IsEmpty()) fNodeHelp = help;
        if (fNodeLocalizedType.IsEmpty()) fNodeLocalizedType = name;
        if (!wrapped) YDFC::YDObjects::YDParametricObj(node).SetParamBool(TXString("ListAbsorb"), listAbsorb);
      });
  CDataPortRegisterContext portContext(
      [this, ports](bool input, const TXString& name, const TXString& localizedName, const TXString& description) {
        if (!ports) return;
        const TXString key = fNodeType + TXString(input ? ".PortIn." : ".PortOut.") + name;
        SPortDefinition port;
        port.name = name;
        port.locName = Localized(key + TXString(".Name"));
        port.description = Localized(key + TXString(".Description"));
        if (port.locName.IsEmpty()) port.locName = localizedName;
        if (port.description.IsEmpty()) port.description = description;
        if (port.locName.IsEmpty()) port.locName = name;
        port.valSize = -1;
        (input ? fInputs : fOutputs).push_back(port);
      });
  COIPControlRegisterContext controlContext([this, controls, refresh, &kept](const SOIPControlCallbackData& data) {
    if (!controls) return;
    SOIPControl c;
    c.varName = data.varName;
    c.type = data.type;
    const TXString key = fNodeType + TXString(".OIP.") + data.varName;
    c.text = Localized(key + TXString(".Name"));
    c.description = Localized(key + TXString(".Description"));
    if (c.text.IsEmpty()) c.text = data.text;
    if (c.description.IsEmpty()) c.description = data.description;
    if (c.text.IsEmpty()) c.text = data.varName;
    auto found = kept.find(KeptKey{data.varName, data.type});
    if (data.type == 17) {
      c.value = YDVariant(data.value.GetAsReal());
      c.minValue = YDVariant(data.minValue.GetAsReal());
      c.maxValue = YDVariant(data.maxValue.GetAsReal());
    } else if (found != kept.end()) {
      c.value = (data.type == 16 && !refresh) ? YDVariant(data.value.GetAsString()) : found->second;
    } else {
      switch (data.type) {
        case 1: case 11: case 15: case 18: case 19: c.value = YDVariant(data.value.GetAsInteger()); break;
        case 2: c.value = YDVariant(data.value.GetAsBool()); break;
        case 3: case 4: case 5: case 6: case 7:
          c.value = YDVariant(data.value.GetAsReal());
          c.minValue = YDVariant(data.minValue.GetAsReal());
          c.maxValue = YDVariant(data.maxValue.GetAsReal());
          break;
        case 8: case 9: case 10: case 12: case 13: case 14: case 16: c.value = YDVariant(data.value.GetAsString()); break;
        default: break;
      }
    }
    const TXString& choices = data.choices;
    size_t start = 0;
    for (size_t i = 0; i <= choices.GetLength(); ++i) {
      if (i < choices.GetLength() && choices[i] != u',') continue;
      if (i == choices.GetLength() && start == i) break;  // an empty last piece
      c.popupChoices.push_back(choices.Mid(start, i - start));
      start = i + 1;
    }
    for (size_t i = 0; i < c.popupChoices.size(); ++i) {
      TXString choiceKey = fNodeType + TXString(".OIPChoice.") + data.varName + TXString("[");
      choiceKey << int64_t(i);
      choiceKey += "]";
      const TXString localized = Localized(choiceKey);
      if (!localized.IsEmpty()) c.popupChoices[i] = localized;
    }
    fControls.push_back(std::move(c));
  });

  TXString script;
  GetNodeScript(fNode.GetHandle(), script);
  UnindentScript(script);
  TXString program("import Threadle \n");
  program += "Threadle.execution_mode = Threadle.ExecutionType.NodeDef \n";
  const int64_t start = int64_t(program.GetLength());
  program += script;
  const int64_t end = int64_t(program.GetLength());
  program += "\n";
  fCodeMap.Clear();
  fCodeMap.AddNodeCodeRange(start, end, 0, fNode.GetHandle());
  fCodeMap.programText = program;
  // At debug level 2 the user sees the definition run first and may change
  // what runs; a refresh after the content files changed runs unseen.
  if (!refresh && GetDebugLevel() >= 2)
    EditInScriptEditor(program, TXString(TXModuleStringResource("LocalizedNodeStrings", "ScriptEditorSourceName", 2)));

  CPyExecuteScript run;
  run.Execute(program);
  if (!run.GetErrorText().IsEmpty()) {
    ParseScriptError(fCodeMap, run.GetErrorText());
    fCodeMap.Clear();
    if (controls) fControls = std::move(savedControls);
    if (ports) {
      fInputs = std::move(savedInputs);
      fOutputs = std::move(savedOutputs);
    }
  }
}

bool CNodeDefinition::ReadControls(const TXString& text) {
  Json root;
  if (!ReadJsonText(text, root)) return false;
  const Json* data = DataArray(root);
  if (!data) return true;
  for (const Json& e : *data) {
    if (!e.is_object()) continue;
    SOIPControl c;
    c.varName = StringOf(e, "varName");
    c.text = StringOf(e, "text");
    c.description = StringOf(e, "description");
    c.type = IntegerOf(e, "type");
    c.value = ReadValue(e, "valueType", "value");
    c.minValue = ReadValue(e, "minvalueType", "minvalue");
    c.maxValue = ReadValue(e, "maxvalueType", "maxvalue");
    auto choices = e.find("popupChoices");
    if (choices != e.end() && choices->is_array())
      for (const Json& choice : *choices) c.popupChoices.push_back(choice.is_object() ? StringOf(choice, "text") : TXString());
    if (!c.varName.IsEmpty() && !c.text.IsEmpty()) fControls.push_back(std::move(c));
  }
  return true;
}

bool CNodeDefinition::ReadPorts(const TXString& text) {
  Json root;
  if (!ReadJsonText(text, root)) return false;
  const Json* data = DataArray(root);
  if (!data) return true;
  for (const Json& e : *data) {
    if (!e.is_object()) continue;
    SPortDefinition p;
    p.name = StringOf(e, "name");
    p.locName = StringOf(e, "locName");
    p.description = StringOf(e, "description");
    p.valSize = IntegerOf(e, "valSize");
    if (p.name.IsEmpty()) continue;
    (NumberOf(e, "input") > 0 ? fInputs : fOutputs).push_back(std::move(p));
  }
  return true;
}

TXString CNodeDefinition::WriteControls() const {
  Json data = Json::array();
  for (const SOIPControl& c : fControls) {
    Json o = Json::object();
    o["varName"] = JsonOf(c.varName);
    o["text"] = JsonOf(c.text);
    o["type"] = c.type;
    o["description"] = JsonOf(c.description);
    WriteValue(o, "valueType", "value", c.value);
    WriteValue(o, "minvalueType", "minvalue", c.minValue);
    WriteValue(o, "maxvalueType", "maxvalue", c.maxValue);
    if (!c.popupChoices.empty()) {
      Json choices = Json::array();
      for (const TXString& choice : c.popupChoices) choices.push_back(Json{{"text", JsonOf(choice)}});
      o["popupChoices"] = std::move(choices);
    }
    data.push_back(std::move(o));
  }
  Json root = Json::object();
  root["data"] = std::move(data);
  TXString text;
  WriteJsonText(root, text);
  return text;
}

TXString CNodeDefinition::WritePorts() const {
  Json data = Json::array();
  auto add = [&data](const SPortDefinition& p, int input) {
    Json o = Json::object();
    o["name"] = JsonOf(p.name);
    o["locName"] = JsonOf(p.locName);
    o["valSize"] = p.valSize;
    o["description"] = JsonOf(p.description);
    o["input"] = input;
    data.push_back(std::move(o));
  };
  for (const SPortDefinition& p : fInputs) add(p, 1);
  for (const SPortDefinition& p : fOutputs) add(p, 0);
  Json root = Json::object();
  root["data"] = std::move(data);
  TXString text;
  WriteJsonText(root, text);
  return text;
}

bool CNodeDefinition::IsListAbsorb() { return fNode.GetParamBool(TXString("ListAbsorb")); }

bool CNodeDefinition::SetPortValueSize(bool input, size_t index, int32_t size) {
  std::vector<SPortDefinition>& list = input ? fInputs : fOutputs;
  if (index >= list.size()) return false;
  list[index].valSize = size;
  if (fNode.GetHandle()) fNode.SetParamTextValue(TXString("NodeDef_DataPorts"), WritePorts());
  return true;
}

int32_t CNodeDefinition::GetPortValueSize(bool input, size_t index) {
  CNodeDefinition stored(nullptr);
  if (!stored.ReadPorts(fNode.GetParamString(TXString("NodeDef_DataPorts")))) return 0;
  const std::vector<SPortDefinition>& list = input ? stored.fInputs : stored.fOutputs;
  return index < list.size() ? list[index].valSize : 0;
}

void CNodeDefinition::SetStoredControlValue(size_t index, uint32_t value) {
  Json root;
  if (!ReadJsonText(fNode.GetParamString(TXString("NodeDef_OIPControls")), root)) return;
  if (!root.is_object()) return;
  auto data = root.find("data");
  if (data == root.end() || !data->is_array() || index >= data->size() || !(*data)[index].is_object()) return;
  (*data)[index]["value"] = value;
  TXString text;
  if (WriteJsonText(root, text)) fNode.SetParamTextValue(TXString("NodeDef_OIPControls"), text);
}

}  // namespace Threadle::Data
