// The walk over a node's network (upstream first, each node once, bounded in
// cycles), the run of the whole network as one program under one undo event,
// and the clean-up after it: disposed objects, linked results, control points.
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ModuleStrings.h"

#include <algorithm>

#include "HandleCheck.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::Controller {

namespace {

constexpr int16_t kGroupType = 11;

KDObjectHandle Resolve(int32_t id) {
  KDObjectHandle h = Data::CNodeDataAccessorContext::GetNodeHandle(id);
  return h && IsNodeObject(h) ? h : nullptr;
}


// The handle-check kind of any document object.
constexpr int64_t kAnyObjectKind = 80;

void AddOnce(std::vector<KDObjectHandle>& list, KDObjectHandle h) {
  if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

int32_t ExecutionModeOf(KDObjectHandle node) {
  return HasWrappedNetwork(node) && YDFC::YDObjects::YDParametricObj(node).GetParamBool(TXString("ParametricWrapper"))
             ? kPIOExecute
             : kExecute;
}

// The debug level of a run from the node: the program goes to the script
// editor above 1, and the run is a debug run from 1 on unless the node runs
// as a parametric object.
bool IsDebugRun(KDObjectHandle node, CGraphExecutor& executor) {
  const int32_t level = GetDebugLevel();
  if (level > 1) executor.ShowInScriptEditor();
  return level >= 1 && !YDFC::YDObjects::YDParametricObj(node).GetParamBool(TXString("ParametricWrapper"));
}

}  // namespace

// Two accounts of this delete differ: the SDK's description of the record
// call passes its answer as the undo flag of the delete that follows; the
// network run and the dispose script function, which own this delete, record
// the object and then delete it with undo (true), the flag the host's delete
// routine takes as "recorded just before". The owners' form holds.
void DeleteWithUndo(KDObjectHandle h) {
  if (!h || !gSDK) return;
  gSDK->RecordObjectBeforeDelete(h);
  gSDK->DeleteObject(h, true);
}

void CGraphCollector::Visit(CNodeParam* node) {
  if (!node) return;
  m_nodes.push_back(node->GetHandle());
  m_bounds.Unite(node->GetObjectBounds());
}

void GraphConditionalCollector::Visit(CNodeParam* node) {
  if (node && fPredicate && fPredicate(node->GetHandle())) m_nodes.push_back(node->GetHandle());
}

void CNodeParamExecution::Traverse(INodeVisitor& visitor) {
  const int32_t loops = GetParamLong(TXString("TraversalLoops"));
  if (loops > GetDefaultTraversalLoops()) return;
  SetParamLong(TXString("TraversalLoops"), loops + 1);
  if (!GetParamBool(TXString("TraversalDone"))) {
    for (const auto& port : std::vector<Data::SInputPort>(GetInputPorts()))
      for (const auto& link : port.links)
        if (KDObjectHandle up = Resolve(link.sourceNodeID))
          if (!YDParametricObj(up).GetParamBool(TXString("TraversalDone"))) CNodeParamExecution(up).Traverse(visitor);
    if (!GetParamBool(TXString("TraversalDone"))) {
      SetParamBool(TXString("TraversalDone"), true);
      visitor.Visit(this);
    }
  }
  for (const auto& port : std::vector<Data::SOutputPort>(GetOutputPorts()))
    for (const auto& link : port.links)
      if (KDObjectHandle down = Resolve(link.targetNodeID))
        if (!YDParametricObj(down).GetParamBool(TXString("TraversalDone"))) CNodeParamExecution(down).Traverse(visitor);
}

void CNodeParamExecution::ResetTraversal() {
  SetParamBool(TXString("TraversalDone"), false);
  SetParamLong(TXString("TraversalLoops"), 0);
  std::vector<int32_t> neighbours;
  for (const auto& port : GetInputPorts())
    for (const auto& link : port.links) neighbours.push_back(link.sourceNodeID);
  for (const auto& port : GetOutputPorts())
    for (const auto& link : port.links) neighbours.push_back(link.targetNodeID);
  for (int32_t id : neighbours)
    if (KDObjectHandle h = Resolve(id))
      if (YDParametricObj(h).GetParamBool(TXString("TraversalDone"))) CNodeParamExecution(h).ResetTraversal();
}

void CNodeParamExecution::RegenerateContentNodes() {
  GraphConditionalCollector collector(
      [](KDObjectHandle h) { return HasWrappedNetwork(h) && !HasScriptRecord(h); });
  ResetTraversal();
  Traverse(collector);
  for (KDObjectHandle h : collector.m_nodes) YDFC::YDObjects::YDObject::ResetObject(h);
}

bool CNodeParamExecution::RunNetwork(KDObjectHandle node, bool withUndo, bool silent) {
  if (!gSDK || !IsNodeObject(node)) return false;
  Data::CNodeDataAccessorContext scope;
  CNodeParamExecution start(node);
  start.RegenerateContentNodes();
  start.ResetTraversal();
  CGraphExecutor executor(ExecutionModeOf(node), node);
  if (withUndo) {
    gSDK->BeginUndoEvent(21);
    gSDK->NameUndoEvent(ThreadleString("RunThreadleScriptUndoEvent"));
  }
  std::vector<KDObjectHandle> objects, groups;
  bool result = false;
  {
    Data::CLazyDisposeObjectRegisterContext dispose([&objects, &groups](KDObjectHandle h) {
      if (h && gSDK->GetObjectType(h) == kGroupType)
        AddOnce(groups, h);
      else
        AddOnce(objects, h);
    });
    // Each inner node of a wrapper run as an object gives at most its first
    // reported point; a run from any other node reports none.
    const bool wrapper = IsWrapperNode(node);
    start.GetCollectedControlPoints().clear();
    Data::CControlPointsContext points([wrapper, &start](const Data::SControlPoint& point) {
      if (!wrapper) return;
      Data::SControlPoint copy = point;
      copy.nodeID = Data::CNodeDataAccessorContext::GetNodeID(point.hObj);
      for (const Data::SControlPoint& kept : start.GetCollectedControlPoints())
        if (kept.nodeID == copy.nodeID) return;
      start.GetCollectedControlPoints().push_back(copy);
    });
    start.Traverse(executor);
    executor.FinishProgram();
    gSDK->DeselectAllObjects();
    const bool debugRun = IsDebugRun(node, executor);
    result = executor.Run(silent || debugRun, silent);
    // A wrapper takes the points its inner nodes reported before the run's
    // clean-up touches the drawing.
    start.ApplyControlPoints();
    for (const std::vector<KDObjectHandle>* list : {&objects, &groups})
      for (KDObjectHandle h : *list)
        // A handle the script handed over may name an object the run
        // already removed: the host confirms it before it is deleted.
        if (h && JD_CheckObjectHandle(h, kAnyObjectKind)) DeleteWithUndo(h);
    objects.clear();
    groups.clear();
    start.RefreshLinkedResults();
  }
  if (withUndo) gSDK->EndUndoEvent();
  return result;
}

void CNodeParamExecution::RefreshLinkedResults() {
  CGraphCollector collector;
  ResetTraversal();
  Traverse(collector);
  for (KDObjectHandle h : collector.m_nodes) {
    const TXString linked = YDParametricObj(h).GetParamString(TXString("LinkedObj"));
    KDObjectHandle object = linked.IsEmpty() ? nullptr : gSDK->GetNamedObject(linked);
    if (!object) continue;
    if (IsDisposableLinkedObject(object))
      DeleteWithUndo(object);
    else
      gSDK->ResetObject(object);
  }
}

bool IsDisposableLinkedObject(KDObjectHandle h) {
  if (!gSDK) return false;
  KDObjectHandle member = gSDK->GetFirstMemberObject(h);
  if (!member) return true;
  for (int guard = 0; member && guard < 1000000; ++guard, member = gSDK->GetNextObject(member)) {
    const int16_t type = gSDK->GetObjectType(member);
    if (type == 0) break;
    if (type == kGroupType) {
      if (!IsDisposableLinkedObject(member)) return false;
    } else if (type != 90) {
      return false;
    }
  }
  return true;
}

bool CNodeParamExecution::RunNodeMethod(const Data::SOIPControl& button, bool withUndo) {
  if (!gSDK) return true;
  Data::CNodeDataAccessorContext scope;
  ResetTraversal();
  CGraphExecutor executor(ExecutionModeOf(GetHandle()), GetHandle());
  if (withUndo) {
    gSDK->BeginUndoEvent(21);
    gSDK->NameUndoEvent(ThreadleString("RunThreadleScriptUndoEvent"));
  }
  std::vector<KDObjectHandle> objects;
  {
    Data::CLazyDisposeObjectRegisterContext dispose([&objects](KDObjectHandle h) { AddOnce(objects, h); });
    MethodName = button.value.GetAsString();
    const int32_t loops = GetParamLong(TXString("TraversalLoops"));
    if (loops <= GetDefaultTraversalLoops()) {
      SetParamLong(TXString("TraversalLoops"), loops + 1);
      if (!GetParamBool(TXString("TraversalDone"))) {
        SetParamBool(TXString("TraversalDone"), true);
        executor.Visit(this);
      }
    }
    executor.FinishProgram();
    gSDK->DeselectAllObjects();
    executor.Run(IsDebugRun(GetHandle(), executor), false);
    for (KDObjectHandle h : objects)
      if (h) DeleteWithUndo(h);
  }
  RefreshLinkedResults();
  gSDK->SetObjectSelected(GetHandle(), true);
  if (withUndo) gSDK->EndUndoEvent();
  return true;
}

TXString CNodeParamExecution::ExportProgramText() {
  Data::CNodeDataAccessorContext scope;
  ResetTraversal();
  CGraphExecutor executor(kExport, nullptr);
  Traverse(executor);
  executor.FinishProgram();
  return executor.GetProgramText();
}

bool CNodeParamExecution::LinkObject(KDObjectHandle object) {
  if (!gSDK || !object) return false;
  TXString name = ThreadleString("ResultLinkedObjGroupName");
  if (name.IsEmpty()) name = "%1";
  name.Replace(TXString("%1"), GetUniqueName());
  // The object that holds the name already is the one being linked again
  // (a run that answers its earlier result): deleting it would lose the
  // result and leave a deleted object to be named.
  if (KDObjectHandle old = gSDK->GetNamedObject(name))
    if (old != object) DeleteWithUndo(old);
  // One account of the host has the renaming answer 0 when the object took
  // the name; the host's own account of the operation answers true then, and
  // that one defines it.
  const bool accepted = gSDK->SetObjectName(object, name);
  TXString stored;
  if (accepted) gSDK->GetObjectName(object, stored);
  SetParamTextValue(TXString("LinkedObj"), stored);
  return accepted;
}

}  // namespace Threadle::Controller
