// The wrapper script. Every text that comes from the document (types,
// help, labels, descriptions, values, choices) goes into it as a Python
// literal, and every name it declares as an identifier, so that what the
// inner nodes hold stays data.
#include "threadle/controller/WrapperBuilder.h"
#include "threadle/data/ModuleStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/data/ScriptText.h"

namespace Threadle {

// The kind number of the value alone decides the form: 3 as an integer gives "3", 1.5 as a real
// gives "1.500000". An unknown kind gives an empty text, unlike the kinds that give "0".
TXString FormatPythonLiteral(const YDVariant& value) {
  switch (value.GetType()) {
    case 1:
    case 2: {
      TXString t;
      t << int64_t(value.GetAsInteger());
      return t;
    }
    case 3:
    case 4: {
      const double v = value.GetAsReal();
      // A value Python cannot write as a number literal stays a number.
      if (std::isnan(v)) return TXString("float('nan')");
      if (std::isinf(v)) return TXString(v > 0 ? "float('inf')" : "-float('inf')");
      // "%f" writes large values without an exponent: the largest double needs 309 digits, and
      // with sign, point and six decimals that is 317 characters, which fits.
      char buffer[512];
      std::snprintf(buffer, sizeof buffer, "%f", v);
      return TXString(buffer);
    }
    case 5: return TXString(value.GetAsBool() ? "True" : "False");
    case 6: return PythonStringLiteral(value.GetAsString());
    case 0:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: return TXString("0");
    default: return TXString();
  }
}

}  // namespace Threadle

namespace Threadle::Controller {

namespace {

constexpr int16_t kLocusType = 17;

TXString Ident(const TXString& name) { return MakeValidIdentifier(name); }


// The codes count from 1, so code 16 is entry 15, the button. The order of the table is therefore
// fixed; LiftControls tests the same codes 11, 16, 17 and 18. A code outside 1 to 19 gives an
// empty text.
const char* WidgetType(int32_t code) {
  static const char* const kTypes[] = {
      "Threadle.WidgetType.Int",          "Threadle.WidgetType.Bool",
      "Threadle.WidgetType.Real",         "Threadle.WidgetType.RealCoord",
      "Threadle.WidgetType.RealAngle",    "Threadle.WidgetType.RealArea",
      "Threadle.WidgetType.RealVolume",   "Threadle.WidgetType.Text",
      "Threadle.WidgetType.TextStatic",   "Threadle.WidgetType.TextStaticParam",
      "Threadle.WidgetType.Popup",        "Threadle.WidgetType.PopupClasses",
      "Threadle.WidgetType.PopupLayers",  "Threadle.WidgetType.Separator",
      "Threadle.WidgetType.PopupTextures", "Threadle.WidgetType.Button",
      "Threadle.WidgetType.Slider",       "Threadle.WidgetType.RadioButton",
      "Threadle.WidgetType.PopupTextStyleRefs"};
  return code >= 1 && code <= 19 ? kTypes[code - 1] : "";
}

TXString NodeClassHead(const TXString& indent, const TXString& N) {
  return indent + TXString("###################### ") + N + TXString(" ######################### \n") + indent +
         TXString("class ") + N + TXString(": \n");
}

TXString RemoveSpaces(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] != u' ') out << text[i];
  return out;
}

bool ContainsNoCase(const TXString& text, const char* what) {
  const TXString needle(what);
  if (needle.GetLength() > text.GetLength()) return false;
  for (size_t i = 0; i + needle.GetLength() <= text.GetLength(); ++i)
    if (text.Mid(i, needle.GetLength()).EqualNoCase(needle)) return true;
  return false;
}

// The search goes on behind each match in the original text, so a replacement that contains the
// searched text, such as "Go2" for "Go", is not replaced again.
TXString ReplaceAllExact(const TXString& text, const TXString& find, const TXString& replacement) {
  // An empty search text would match without moving i forward, and the loop would not end.
  if (find.IsEmpty()) return text;
  TXString out;
  size_t i = 0;
  while (i < text.GetLength()) {
    const int64_t at = text.Find(find, i);
    if (at < 0) break;
    out += text.Mid(i, size_t(at) - i);
    out += replacement;
    i = size_t(at) + find.GetLength();
  }
  out += text.Mid(i);
  return out;
}

// Values of one kind compared as the lifted control's kind says; kinds
// without a comparison never count as different.
bool ValuesDiffer(const YDVariant& v, const YDVariant& u, bool& comparable) {
  // The caller must look at this flag as well: false is returned both for equal values and for
  // kinds that have no comparison.
  comparable = true;
  switch (v.GetType()) {
    case 1:
    case 2: return v.GetAsInteger() != u.GetAsInteger();
    case 5: return v.GetAsBool() != u.GetAsBool();
    case 6: return !v.GetAsString().EqualNoCase(u.GetAsString());
    case 3:
    case 4: {
      const double a = u.GetAsReal(), b = v.GetAsReal();
      // NaN counts as different even from another NaN, so it does not reach the comparison of
      // reals.
      if (std::isnan(a) || std::isnan(b)) return true;
      return !RealsEqual(a, b);
    }
    default: comparable = false; return false;
  }
}

}  // namespace

// Names that differ only in case are one key. The declarations and the wrapper's inputs are both
// sorted by this rule, which keeps them in the same order.
bool SNoCaseLess::operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }

// The two indexes belong to different lists: i to the wrapper's controls, j to the inner node's.
// An index past its list changes nothing and gives false. Only the side that takes a value is
// saved.
bool SynchronizeLiftedValue(CNodeParam& wrapper, size_t i, CNodeParam& inner, size_t j) {
  auto& wrapperControls = wrapper.GetControls();
  auto& innerControls = inner.GetControls();
  if (i >= wrapperControls.size() || j >= innerControls.size()) return false;
  // Both values are copied before either side is written.
  const YDVariant v = innerControls[j].value, u = wrapperControls[i].value;
  bool comparable = false;
  if (!ValuesDiffer(v, u, comparable) || !comparable) return false;
  if (wrapper.IsPullingInnerValues()) {
    wrapper.SetControlValue(i, v);
    wrapper.GetDefinition().SaveControls();
  } else {
    // The inner node's value takes the wrapper's, written in the inner kind.
    YDVariant value = v;
    switch (v.GetType()) {
      case 1:
      case 2: value = YDVariant(u.GetAsInteger()); break;
      case 5: value = YDVariant(u.GetAsBool()); break;
      case 3:
      case 4: value = YDVariant(u.GetAsReal()); break;
      // Only texts get here, because kinds without a comparison have already returned.
      default: value.SetFromString(u.GetAsString()); break;
    }
    inner.SetControlValue(j, value);
    inner.GetDefinition().SaveControls();
  }
  return true;
}

// The constructor opens texts that FinishScript closes: the head of the parameter class, to which
// the declarations are added, and the run body with its BeginGroup. Visit fills them in between,
// once for each node of the walk.
CGraphWrapperBuilder::CGraphWrapperBuilder(CNodeParamExecution* wrapper) : fWrapper(wrapper), fMethods(8) {
  fMethods.max_load_factor(1.0f);
  const TXString T = wrapper->GetParamString(TXString("NodeType"));
  const TXString H = wrapper->GetParamString(TXString("NodeHelp"));
  fScript = "@Threadle.NodeDefinition \n";
  fScript += "class Params(metaclass = Threadle.OrderedClass): \n";
  fScript += TXString("\t") + TXString("this = Threadle.Node(") + PythonStringLiteral(T) + TXString(") \n");
  fScript += TXString("\t") + TXString("this.SetDescription(") + PythonStringLiteral(H) + TXString(") \n");
  fScript += TXString("\t") + TXString("this.SetLinksObjects()\n");
  // FinishScript writes EndGroup under the same condition, so that each group begun in the script
  // is also ended. The two conditions must stay alike.
  fRunBody = "\tif Threadle.execution_mode != Threadle.ExecutionType.PIOExecute: \n";
  fRunBody += "\t\tys.BeginGroup()\n";
}

// A locus in the wrapper's profile group that lies on the port's point keeps the port from
// becoming a port of the wrapper. Without a host or a group there can be no such mark, and the
// port counts as free.
bool CGraphWrapperBuilder::IsPortFree(const YDFC::Math::YDPoint2D& point) const {
  if (!gSDK) return true;
  KDObjectHandle group = fWrapper->GetProfileGroup();
  if (!group) return true;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == 0) break;
    if (type != kLocusType) continue;
    WorldPt at{};
    JD_GetLocusPosition(gHostCallBack, m, &at);
    if (YDFC::Math::YDPoint2D(at.x, at.y) == point) return false;
  }
  return true;
}

// The order of the steps is the order of the generated run body: input values are handed in,
// controls are set, the node is run, and only then are its outputs read. The node's class goes
// into a separate text that ends up in front of the run body.
void CGraphWrapperBuilder::Visit(CNodeParam* visited) {
  // Only an execution view adds its share; any other view of a node adds nothing.
  auto* execution = dynamic_cast<CNodeParamExecution*>(visited);
  if (!execution) return;
  CNodeParamExecution& node = *execution;
  const TXString N = node.GetUniqueName();
  const bool named = !node.GetParamString(TXString("NodeName")).IsEmpty();
  const Data::CNodeDefinition& definition = node.GetDefinition();
  auto& inputs = node.GetInputPorts();
  auto& outputs = node.GetOutputPorts();
  // Unlinked inputs and outputs are counted together. With fewer than two, the wrapper port's name
  // is asked for with an empty port name; with two or more, the port's own name is passed along to
  // tell them apart.
  size_t open = 0;
  for (const auto& p : inputs) open += p.links.empty() ? 1 : 0;
  for (const auto& p : outputs) open += p.links.empty() ? 1 : 0;
  auto wrapperPort = [&](const TXString& p) { return Ident(node.GetWrapperPortName(open < 2 ? TXString() : p)); };
  auto description = [](const std::vector<Data::SPortDefinition>& ports, size_t i) {
    return i < ports.size() ? ports[i].description : TXString();
  };

  // Free inputs become the wrapper's inputs, each passed on to its port.
  if (named) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      // A linked port gets its value inside the network, so it stays hidden from the wrapper.
      if (!inputs[i].links.empty() || !IsPortFree(node.GetInputPortPoint(i))) continue;
      const TXString W = wrapperPort(inputs[i].name), p = Ident(inputs[i].name);
      TXString D;
      D += TXString("\t") + W + TXString(" = Threadle.PortIn( None )\n");
      D += TXString("\t") + W + TXString(".SetDescription(") +
           PythonStringLiteral(description(definition.GetInputPorts(), i)) + TXString(")\n");
      // The inner port's own value is merged with the wrapper's input rather than overwritten by
      // it.
      fRunBody += TXString("\t") + N + TXString(".Params.") + p + TXString(".SetValue( Threadle.OutputMerge( ") + N +
                  TXString(".Params.") + p + TXString(".value, ") + TXString("self.Params.") + W + TXString(" ))\n");
      fRunBody += TXString("\t") + N + TXString(".Params.") + p + TXString(".blocked = ") + TXString("self.Params.") +
                  W + TXString(".blocked\n");
      // The wrapper's flag is set together with the declaration line, so later inputs find it set
      // and do not write the line again. BuildWrapperFromContents clears the flag before the walk.
      if (node.GetParamBool(TXString("ListAbsorb")) && !fWrapper->GetParamBool(TXString("ListAbsorb"))) {
        fWrapper->SetParamBool(TXString("ListAbsorb"), true);
        D += TXString("\t") + TXString("this.SetListAbsorb()\n");
      }
      // An existing entry is kept, so inner inputs with the same wrapper name share the first
      // declaration, while the run body still feeds each of them.
      fDeclarations.emplace(W, D);
    }
  }

  bool lifted = false;
  if (!definition.GetControls().empty()) {
    // Controls are lifted only from a named node that has no inputs and is not itself a wrapper.
    // Any other node gets its present values written into the script as fixed assignments.
    if (!inputs.empty() || HasWrappedNetwork(node.GetHandle()) || !named) {
      FreezeControls(node, N);
    } else {
      LiftControls(node, N);
      lifted = true;
    }
  }

  // The run call is told whether the controls were lifted, since a lifted node has no value
  // assignments in the run body before it.
  fRunBody += node.EmitRunCall(1, lifted, true);

  if (named) {
    for (size_t i = 0; i < outputs.size(); ++i) {
      if (!outputs[i].links.empty() || !IsPortFree(node.GetOutputPortPoint(i))) continue;
      const TXString W = wrapperPort(outputs[i].name), p = Ident(outputs[i].name);
      // Outputs are gathered apart from the sorted declarations, so they follow all inputs and
      // controls and keep the order of the walk.
      fOutputDeclarations += TXString("\t") + W + TXString(" = Threadle.PortOut()\n");
      fOutputDeclarations += TXString("\t") + W + TXString(".SetDescription(") +
                             PythonStringLiteral(description(definition.GetOutputPorts(), i)) + TXString(")\n");
      fRunBody += TXString("\t") + TXString("self.Params.") + W + TXString(".SetValue( ") + N + TXString(".Params.") +
                  p + TXString(".value )\n");
      fRunBody += TXString("\t") + TXString("self.Params.") + W + TXString(".blocked = ") + N + TXString(".Params.") +
                  p + TXString(".blocked\n");
    }
  }
  AppendNodeClass(node, N);
}

// Each assignment must come before the node's run call, which Visit adds next. A change made later
// to an inner control reaches the wrapper's script only when it is built again.
void CGraphWrapperBuilder::FreezeControls(CNodeParamExecution& node, const TXString& N) {
  const bool byCriteria = node.GetParamString(TXString("NodeType")).EqualNoCase(ThreadleString("ObjsByCrit"));
  for (const Data::SOIPControl& c : node.GetControls()) {
    fRunBody += TXString("\t") + N + TXString(".Params.") + Ident(c.varName) + TXString(".value = ") +
                ParameterValueText(c.value) + TXString(" \n");
    if (byCriteria && c.value.GetType() == 6)
      fNeedSelection = ContainsNoCase(RemoveSpaces(c.value.GetAsString()), "SEL=TRUE");
  }
}

void CGraphWrapperBuilder::LiftControls(CNodeParamExecution& node, const TXString& N) {
  // This is a copy, because SynchronizeLiftedValue may write to the wrapper's controls during the
  // loop.
  const std::vector<Data::SOIPControl> wrapperControls = fWrapper->GetControls();
  auto& controls = node.GetControls();
  for (size_t j = 0; j < controls.size(); ++j) {
    const TXString L = node.GetLiftedParamName(controls[j]);
    const TXString S = node.GetLiftedParamDisplayName(controls[j]);
    TXString K = TXString("\t") + L + TXString(" = Threadle.OIPControl( ") + PythonStringLiteral(S) +
                 TXString(", ") + TXString(WidgetType(controls[j].type)) + TXString(", ");
    // Wrapper and inner controls are paired by the normalized display name, not by position, so a
    // value set on the wrapper survives a rebuild that adds or moves controls.
    const TXString wanted = NormalizeName(S);
    YDVariant value = controls[j].value;
    for (size_t i = 0; i < wrapperControls.size(); ++i) {
      if (!NormalizeName(wrapperControls[i].text).EqualNoCase(wanted)) continue;
      SynchronizeLiftedValue(*fWrapper, i, node, j);
      // The value is read again after the two sides were made equal, and it becomes the default in
      // the declaration. A control that the wrapper does not have yet starts with the inner node's
      // value.
      value = fWrapper->GetControls()[i].value;
      break;
    }
    K += FormatPythonLiteral(value);
    const Data::SOIPControl& c = controls[j];
    // A button's value is the name of the method it calls, so the wrapper needs a method for it as
    // well as the declaration.
    if (c.type == 16) {
      ++fButtonCounter;
      // The inner node's own method, and the wrapper's method that calls it.
      const TXString M = Ident(c.value.GetAsString());
      TXString name = M;
      if (fMethods.count(M.GetStdString())) {
        // The counter runs over the lifted buttons of all nodes. If the second button is named
        // "Go" like the first, its method becomes "Go2", and the declaration is changed to match.
        name << int64_t(fButtonCounter);
        K = ReplaceAllExact(K, M, name);
      }
      TXString script;
      node.RefreshCommandRecord(true);
      node.GetNodeScript(script);
      IndentScript(script);
      TXString method = TXString("def ") + name + TXString("(self): \n");
      // This line has no tab although it stands inside the method; Python ignores the indentation
      // of comment lines.
      method += TXString("###################### ") + N + TXString(" ######################### \n");
      method += TXString("\t") + TXString("class ") + N + TXString(": \n");
      // The call gets M and not the possibly numbered name, because the class inside the method
      // still declares the node's own method name.
      method += TXString("\n") + script + TXString("\n") + node.EmitLiftedMethodCall(1, true, M) + TXString("\n");
      fMethods[name.GetStdString()] = method;
    }
    // Popups and radio buttons carry their choices as a list behind the default value. Without
    // choices the argument is left out.
    if ((c.type == 11 || c.type == 18) && !c.popupChoices.empty()) {
      K += ", [ ";
      for (size_t k = 0; k < c.popupChoices.size(); ++k) {
        if (k) K += ", ";
        K += PythonStringLiteral(c.popupChoices[k]);
      }
      K += " ] ";
    }
    // A slider takes three more arguments, in this order: description, minimum and maximum.
    if (c.type == 17)
      K += TXString(", ") + PythonStringLiteral(c.description) + TXString(", ") + FormatPythonLiteral(c.minValue) +
           TXString(", ") + FormatPythonLiteral(c.maxValue);
    K += ")\n";
    K += TXString("\t") + L + TXString(".SetDescription(") + PythonStringLiteral(c.description) + TXString(")\n");
    // As with inputs, the first declaration of a name stays. Controls of several inner nodes with
    // the same lifted name thus become one control of the wrapper.
    fDeclarations.emplace(L, K);
  }
}

// The class is indented by one tab because it stands inside RunNode, and its members by two.
void CGraphWrapperBuilder::AppendNodeClass(CNodeParamExecution& node, const TXString& N) {
  TXString script;
  node.RefreshCommandRecord(true);
  node.GetNodeScript(script);
  IndentScript(script);
  fClasses += NodeClassHead(TXString("\t"), N);
  // The handle is looked up by node ID when the script runs. This line also gives the class a body
  // when the node's script is empty, which Python requires.
  fClasses += TXString("\t\tHandle = ys.Thrdl_GetNodeHandle(");
  fClasses << int64_t(node.GetNodeID());
  fClasses += ")\n";
  fClasses += script;
  fClasses += "\n\n";
}

// The script declares the inputs sorted by name, so the stored inputs are brought into the same
// order, and the links of the upstream nodes, which hold the input's index, are renumbered. With
// "b" at 0 and "A" at 1, "A" gets the new index 0, and an upstream link to input 1 is set to 0.
void CGraphWrapperBuilder::ReorderWrapperInputs() {
  std::vector<Data::SInputPort> inputs = fWrapper->GetInputPorts();
  std::map<TXString, size_t, SNoCaseLess> order;
  for (size_t i = 0; i < inputs.size(); ++i) order.emplace(inputs[i].name, i);
  size_t n = 0;
  for (const auto& [name, old] : order) {
    for (const Data::SInputLink& link : inputs[old].links) {
      KDObjectHandle up = Data::CNodeDataAccessorContext::GetNodeHandle(link.sourceNodeID);
      // A link whose source node is gone or is no longer a node has nothing to renumber.
      if (!up || !IsNodeObject(up)) continue;
      CNodeParam upstream(up);
      auto& outputs = upstream.GetOutputPorts();
      if (size_t(link.sourceOutput) >= outputs.size()) continue;
      for (Data::SOutputLink& out : outputs[link.sourceOutput].links)
        if (out.targetNodeID == fWrapper->GetNodeID() && out.targetInput == int32_t(old)) {
          out.targetInput = int32_t(n);
          upstream.SaveDataPorts();
          break;
        }
    }
    ++n;
  }
  auto& stored = fWrapper->GetInputPorts();
  // Inputs with equal names keep their order, as the sort is stable.
  std::stable_sort(stored.begin(), stored.end(), [](const Data::SInputPort& a, const Data::SInputPort& b) {
    return a.name.CompareNoCase(b.name) < 0;
  });
  fWrapper->SaveDataPorts();
  fWrapper->ResetInputNodes();
}

// This is called once, after the walk. The classes and the run body are not cleared, so a second
// call would write RunNode again.
void CGraphWrapperBuilder::FinishScript() {
  // The map gives inputs and controls mixed and sorted by name, so their order does not depend on
  // the order of the walk.
  for (const auto& [name, text] : fDeclarations) fScript += text;
  ReorderWrapperInputs();
  fDeclarations.clear();
  fScript += fOutputDeclarations;
  fScript += "\n";
  for (const auto& [name, text] : fMethods) fScript += text + TXString("\n");
  fMethods = std::unordered_map<std::string, TXString>(8);
  fMethods.max_load_factor(1.0f);
  fScript += "\n";
  fScript += "def RunNode(self): \n";
  fRunBody += "\tif Threadle.execution_mode != Threadle.ExecutionType.PIOExecute: \n";
  fRunBody += "\t\tys.EndGroup() \n";
  // The classes go in front of the run body because Python runs a function from top to bottom:
  // each inner class must exist before the lines that set its parameters and run it.
  fClasses += fRunBody;
  fScript += fClasses;
  IndentScript(fScript);
}

}  // namespace Threadle::Controller
