// Wrapper nodes: a node made the wrapper of the network in its profile
// group (its script written by the wrapper builder), nested wrappers rebuilt
// from the inside out, the wrapper's values pushed down into the nodes they
// were lifted from, and the Wrap and Unwrap commands that move a network
// into a new wrapper and back out.
#include <cmath>
#include "threadle/data/ModuleStrings.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/controller/WrapperBuilder.h"
#include "threadle/data/ScriptText.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/ui/DlgWrapperNodeDescription.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"

namespace Threadle::Controller {

namespace {

constexpr int16_t kGroupType = 11;
constexpr int16_t kSymbolType = 15;

constexpr int16_t kSymbolDefinitionType = 16;
// The host variable of the plan view's rotation angle, in degrees.
constexpr int16_t kPlanRotationVariable = 93;

KDObjectHandle FirstNodeMember(KDObjectHandle container) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 0) break;
    if (IsNodeObject(m)) return m;
  }
  return nullptr;
}

// The symbol definition of a symbol, null for anything else.
KDObjectHandle DefinitionOfSymbol(KDObjectHandle symbol) {
  if (!symbol || gSDK->GetObjectType(symbol) != kSymbolType) return nullptr;
  KDObjectHandle definition = gSDK->GetObjectDefinition(symbol);
  return definition && gSDK->GetObjectType(definition) == kSymbolDefinitionType ? definition : nullptr;
}

// The first node of the wrapper's contents, in member order; without one,
// the first node inside the definition of the contents' first symbol, whose
// definition is then handed out.
KDObjectHandle FirstInnerNode(KDObjectHandle wrapper, KDObjectHandle* symbolDefinition) {
  if (!HasWrappedNetwork(wrapper) || !gSDK) return nullptr;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(wrapper);
  if (KDObjectHandle node = FirstNodeMember(group)) return node;
  KDObjectHandle symbol = YDFC::YDObjects::YDGroupObj(group).FindMemberOfType(kSymbolType);
  KDObjectHandle definition = DefinitionOfSymbol(symbol);
  KDObjectHandle node = definition ? FirstNodeMember(definition) : nullptr;
  if (node && symbolDefinition) *symbolDefinition = definition;
  return node;
}

bool ValuesDifferByType(const YDVariant& mine, const YDVariant& theirs, int32_t type) {
  switch (type) {
    case 1:
    case 2: return mine.GetAsInteger() != theirs.GetAsInteger();
    case 5: return mine.GetAsBool() != theirs.GetAsBool();
    case 6: return !mine.GetAsString().EqualNoCase(theirs.GetAsString());
    case 3:
    case 4: {
      const double a = mine.GetAsReal(), b = theirs.GetAsReal();
      return std::isnan(a) || std::isnan(b) || !RealsEqual(a, b);
    }
    default: return false;
  }
}

}  // namespace

bool CNodeParamExecution::BuildWrapperFromContents(KDObjectHandle* symbolDefinition, bool keepQuiet) {
  if (symbolDefinition) *symbolDefinition = nullptr;
  KDObjectHandle start = FirstInnerNode(GetHandle(), symbolDefinition);
  if (!start) return false;
  if (GetParamString(TXString("NodeName")).IsEmpty())
    SetParamTextValue(TXString("NodeName"), ThreadleString("WrapperDefaultNodeName"));
  SetParamTextValue(TXString("NodeType"), ThreadleString("WrapperDefaultNodeType"));
  SetParamBool(TXString("ListAbsorb"), false);

  CGraphWrapperBuilder builder(this);
  CNodeParamExecution first(start);
  first.ResetTraversal();
  first.Traverse(builder);
  builder.FinishScript();

  SetNodeScript(builder.GetScript());
  SetParamBool(TXString("NeedSelection"), builder.NeedsSelection());
  GetDefinition().Rebuild();
  ReconcilePorts();
  SaveDataPorts();
  if (!keepQuiet) {
    ResetObject();
    ResetInputNodes();
  }
  return true;
}

void CNodeParamExecution::RebuildNestedWrappers() {
  if (!HasWrappedNetwork(GetHandle()) || !gSDK) return;
  KDObjectHandle group = GetProfileGroup();
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 0) break;
    if (IsNodeObject(m) && HasWrappedNetwork(m)) CNodeParamExecution(m).RebuildNestedWrappers();
  }
  BuildWrapperFromContents(nullptr, true);
}

void CNodeParamExecution::PushParamsIntoContents(KDObjectHandle group) {
  if (!group || !gSDK) return;
  auto push = [this](KDObjectHandle m) {
    CopyWrapperParamValues(*this, m, GetHandle());
    gSDK->ResetObject(m);
  };
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectTypeCode(m);
    if (type == 0) break;
    if (type != kSymbolType) {
      push(m);
      continue;
    }
    // A symbol's nodes live in its definition: they take the values there.
    if (KDObjectHandle definition = DefinitionOfSymbol(m))
      for (KDObjectHandle d = gSDK->GetFirstMemberObject(definition); d; d = gSDK->GetNextObject(d)) {
        if (gSDK->GetObjectTypeCode(d) == 0) break;
        push(d);
      }
  }
}

void CopyWrapperParamValues(CNodeParam& wrapper, KDObjectHandle member, KDObjectHandle) {
  if (!IsNodeObject(member)) return;
  CNodeParamExecution inner(member);
  Data::CNodeDefinition& definition = inner.GetDefinition();
  if (inner.GetParamString(TXString("NodeName")).IsEmpty() || definition.GetControls().empty() ||
      !definition.GetInputPorts().empty() || HasWrappedNetwork(member))
    return;
  bool changed = false;
  auto& controls = inner.GetControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    const TXString mine = NormalizeName(inner.GetLiftedParamDisplayName(controls[i]));
    for (const Data::SOIPControl& w : wrapper.GetControls()) {
      if (!NormalizeName(w.text).EqualNoCase(mine)) continue;
      if (ValuesDifferByType(controls[i].value, w.value, controls[i].value.GetType())) {
        inner.SetControlValue(i, w.value);
        changed = true;
      }
      break;
    }
  }
  if (changed) definition.SaveControls();
}

void CNodeParamExecution::SetWrapperDescription(const TXString& name, const TXString& help) {
  SetParamTextValue(TXString("NodeHelp"), help.IsEmpty() ? ThreadleString("WrapperDefaultNodeType") : help);
  SetParamTextValue(TXString("NodeName"), name.IsEmpty() ? ThreadleString("WrapperDefaultNodeName") : name);
}

void CNodeParamExecution::EditWrapperDescription() {
  Data::CNodeDataAccessorContext scope;
  UI::CDlgWrapperNodeDescription dialog;
  dialog.SetName(GetParamString(TXString("NodeName")));
  dialog.SetDescription(GetParamString(TXString("NodeHelp")));
  if (dialog.Run(TXString("EditWrapperDescription")) != 1) return;
  gSDK->BeginUndoEvent(21);
  gSDK->RecordObjectBeforeChange(GetHandle());
  SetWrapperDescription(dialog.GetName(), dialog.GetDescription());
  ResetObject();
  gSDK->EndUndoEvent();
}

void CNodeParamExecution::UpgradeLegacyScript() {
  TXString script;
  GetNodeScript(script);
  const int64_t a = script.Find(TXString("#COMMAND;"));
  const int64_t d = script.Find(TXString("@Threadle.NodeDefinition"));
  // The records open the script behind its leading tab: everything from the
  // first record up to the decorator goes, the line break and tab before the
  // decorator included, so that the decorator keeps the script's one tab.
  // A decorator before the first record would make the span one after the
  // records, taking the node's own code: such a script is left as it is.
  if (a >= 0 && d > a) {
    script.Delete(size_t(a), size_t(d - 1));
    SetNodeScript(script);
  }
  if (GetParamString(TXString("NodeType")) == TXString("Contents")) {
    const int64_t check = script.Find(TXString("if self.Params.obj.value != ys.Handle(0):"));
    if (check >= 0) script.Delete(size_t(check), script.GetLength() - size_t(check));
    SetNodeScript(script);
  }
}

KDObjectHandle WrapNetwork(KDObjectHandle node, const TXString& name, const TXString& help) {
  if (!gSDK || !IsNodeObject(node)) return nullptr;
  CNodeParamExecution start(node);
  start.RegenerateContentNodes();
  start.ResetTraversal();
  CGraphCollector collector;
  start.Traverse(collector);
  if (collector.m_nodes.empty()) return nullptr;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("WrapThreadleNetworkUndoEvent"));
  const YDFC::Math::YDPoint2D centre = collector.m_bounds.GetCenter();
  WorldPt at;
  at.x = centre.x;
  at.y = centre.y;
  KDObjectHandle wrapper = gSDK->CreateSymbolInstance(TXString("ThreadleNode"), at, 0, false);
  // A rotated plan view: the new node is turned back by the view's angle
  // (its regeneration then keeps it along the plan's axes).
  double angle = 0;
  if (!gSDK->GetHostVariable(kPlanRotationVariable, &angle)) angle = 0;
  if (wrapper && angle != 0) {
    gSDK->RecordObjectBeforeChange(wrapper);
    gSDK->RotateObject(wrapper, at, -angle);
  }
  if (wrapper) {
    KDObjectHandle group = gSDK->CreateGroup();
    gSDK->RecordNewObjectForUndo(group);
    // Chart nodes are counted and the first one's configuration text goes
    // with the wrapper; a chart without one is given its default
    // configuration first, so that the wrapper carries a whole record.
    int32_t charts = 0;
    TXString firstChart;
    for (KDObjectHandle h : collector.m_nodes) {
      gSDK->RecordObjectBeforeMove(h);
      JD_AddObjectToContainer(gHostCallBack, h, group);
      gSDK->RecordObjectAfterMove(h);
      gSDK->MarkObjectChanged(h);
      CNodeParam member(h);
      if (member.IsChartNode()) {
        TXString text = member.GetParamString(TXString("NodeChartData"));
        if (text.IsEmpty()) {
          NodeChartData defaults;
          member.ReadChartData(defaults, false);
          text = member.WriteChartData(defaults, true);
          member.SetParamFormattedValue(TXString("NodeChartData"), text);
        }
        if (charts++ == 0) firstChart = text;
      }
    }
    JD_SetCustomObjectProfileGroup(gHostCallBack, wrapper, group);
    CNodeParamExecution made(wrapper);
    made.SetWrapperDescription(name, help);
    made.SetParamLong(TXString("NumCharts"), charts);
    made.SetParamTextValue(TXString("NodeChartData"), firstChart);
    made.BuildWrapperFromContents(nullptr, false);
  }
  gSDK->EndUndoEvent();
  return wrapper;
}

bool UnwrapNetwork(KDObjectHandle wrapper) {
  if (!gSDK || !IsNodeObject(wrapper)) return false;
  KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(wrapper);
  if (!group || gSDK->GetObjectType(group) != kGroupType) return false;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ThreadleString("WrapThreadleNetworkUndoEvent"));
  std::vector<KDObjectHandle> members;
  bool moving = true;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    // Every member is reset; the move below stops at the first of type 0.
    if (gSDK->GetObjectType(m) == 0) moving = false;
    if (moving) members.push_back(m);
    gSDK->ResetObject(m);
  }
  gSDK->ResetObject(group);
  YDFC::Math::YDTransformMatrix own;
  YDFC::YDObjects::YDObject(wrapper).GetEntityMatrix(own);
  const YDFC::Math::YDPoint3D location = own.GetOffset();
  WorldRect bounds{};
  gSDK->GetObjectBounds(group, bounds);
  const double cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
  // The network goes where new objects go.
  KDObjectHandle container = gSDK->GetCurrentContainer();
  for (KDObjectHandle m : members) {
    if (gSDK->GetObjectType(m) == 90) continue;
    gSDK->RecordObjectBeforeMove(m);
    JD_AddObjectToContainer(gHostCallBack, m, container);
    gSDK->RecordObjectAfterMove(m);
    YDFC::YDObjects::YDObject member(m);
    YDFC::Math::YDTransformMatrix matrix;
    member.GetEntityMatrix(matrix);
    const YDFC::Math::YDPoint3D offset = matrix.GetOffset();
    matrix.SetOffset(offset.x - cx + location.x, offset.y - cy + location.y, 0);
    gSDK->RecordObjectBeforeChange(m);
    member.SetEntityMatrix(matrix);
    JD_ResetObject(gHostCallBack, m);
    if (IsNodeObject(m)) CNodeParam(m).ResetInputNodes();
  }
  gSDK->DeleteObject(wrapper, gSDK->RecordObjectBeforeDelete(wrapper));
  gSDK->EndUndoEvent();
  return true;
}

}  // namespace Threadle::Controller
