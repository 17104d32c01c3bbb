// Both ends of every wire are recorded, on the upstream node's output port
// and on the downstream node's input port. When one end changes on its own
// (a node's ports are rebuilt from a new definition, or a node goes away),
// the partners are brought in line: a wire survives a rebuild only while its
// partner still confirms it, and a node that leaves takes its wires off its
// neighbours. Every partner is recorded for undo before it changes.
#include <set>
#include <map>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"

namespace Threadle::Controller {

namespace {

// Port names are matched without regard to case; the first of two equal
// names keeps its index.
struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using PortIndexByName = std::map<TXString, size_t, NoCaseLess>;

template <class Ports>
PortIndexByName IndexByName(const Ports& ports) {
  PortIndexByName out;
  for (size_t i = 0; i < ports.size(); ++i) out.emplace(ports[i].name, i);
  return out;
}

// The node an id names, when it is a node object.
KDObjectHandle NodeOfID(int32_t id) {
  KDObjectHandle h = Data::CNodeDataAccessorContext::GetNodeHandle(id);
  return h && IsNodeObject(h) ? h : nullptr;
}

// A partner that is selected goes away together with this node: it is left
// as it is.
KDObjectHandle PartnerToDetach(int32_t id) {
  KDObjectHandle h = NodeOfID(id);
  return h && !gSDK->IsObjectSelected(h) ? h : nullptr;
}

void SaveTouched(const CNodeParamExecution::TouchedNodes& touched) {
  for (const auto& [node, upstream] : touched) {
    CNodeParam partner(node);
    partner.SaveDataPorts();
    if (upstream) partner.ResetObject();
  }
}

}  // namespace

void CNodeParamExecution::DetachInputPort(TouchedNodes& touched, const Data::SInputPort& port) {
  Data::CNodeDataAccessorContext scope;
  for (const Data::SInputLink& link : port.links) {
    KDObjectHandle upstream = PartnerToDetach(link.sourceNodeID);
    if (!upstream) continue;
    gSDK->RecordObjectBeforeChange(upstream);
    CNodeParam partner(upstream);
    auto& outputs = partner.GetOutputPorts();
    if (link.sourceOutput >= outputs.size()) continue;
    auto& records = outputs[link.sourceOutput].links;
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->targetNodeID == GetNodeID()) {
        records.erase(it);
        touched.emplace(upstream, true);
        break;
      }
  }
}

void CNodeParamExecution::DetachOutputPort(TouchedNodes& touched, const Data::SOutputPort& port) {
  Data::CNodeDataAccessorContext scope;
  for (const Data::SOutputLink& link : port.links) {
    KDObjectHandle downstream = PartnerToDetach(link.targetNodeID);
    if (!downstream) continue;
    gSDK->RecordObjectBeforeChange(downstream);
    CNodeParam partner(downstream);
    auto& inputs = partner.GetInputPorts();
    if (link.targetInput < 0 || size_t(link.targetInput) >= inputs.size()) continue;
    auto& records = inputs[size_t(link.targetInput)].links;
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->sourceNodeID == GetNodeID()) {
        records.erase(it);
        touched.emplace(downstream, false);
        break;
      }
  }
}

void CNodeParamExecution::DetachFromNetwork() {
  // One cache for the whole step, so that every partner's ports are the
  // same object from its change to its save.
  Data::CNodeDataAccessorContext scope;
  TouchedNodes touched;
  for (const Data::SInputPort& port : GetInputPorts()) DetachInputPort(touched, port);
  for (const Data::SOutputPort& port : GetOutputPorts()) DetachOutputPort(touched, port);
  SaveTouched(touched);
  SaveDataPorts();
}

namespace {
std::set<KDObjectHandle>& UpdatingNodes() {
  static std::set<KDObjectHandle> nodes;
  return nodes;
}
}  // namespace

void CNodeParamExecution::SetUpdating(bool updating) {
  if (updating)
    UpdatingNodes().insert(GetHandle());
  else
    UpdatingNodes().erase(GetHandle());
}
bool CNodeParamExecution::IsUpdating(KDObjectHandle node) { return UpdatingNodes().count(node) != 0; }

void CNodeParamExecution::WriteBackConnectedNodes() {
  Data::CNodeDataAccessorContext scope;
  std::set<KDObjectHandle> partners;
  for (const Data::SInputPort& port : GetInputPorts())
    for (const Data::SInputLink& link : port.links)
      if (KDObjectHandle h = NodeOfID(link.sourceNodeID)) partners.insert(h);
  for (const Data::SOutputPort& port : GetOutputPorts())
    for (const Data::SOutputLink& link : port.links)
      if (KDObjectHandle h = NodeOfID(link.targetNodeID)) partners.insert(h);
  for (KDObjectHandle h : partners)
    if (h != GetHandle()) CNodeParam(h).SaveDataPorts();
}

void CNodeParamExecution::ReconcilePorts() {
  Data::CNodeDataAccessorContext scope;
  const std::vector<Data::SInputPort> oldInputs = GetInputPorts();
  const std::vector<Data::SOutputPort> oldOutputs = GetOutputPorts();
  PortIndexByName leftInputs = IndexByName(oldInputs), leftOutputs = IndexByName(oldOutputs);
  auto& inputs = GetInputPorts();
  auto& outputs = GetOutputPorts();
  inputs.clear();
  outputs.clear();
  const int32_t self = GetNodeID();

  for (const Data::SPortDefinition& d : GetDefinition().GetInputPorts()) {
    Data::SInputPort port;
    port.name = d.name;
    if (auto old = leftInputs.find(d.name); old != leftInputs.end()) {
      for (const Data::SInputLink& link : oldInputs[old->second].links) {
        KDObjectHandle upstream = NodeOfID(link.sourceNodeID);
        if (!upstream) continue;
        CNodeParam partner(upstream);
        const auto& theirs = partner.GetOutputPorts();
        if (link.sourceOutput >= theirs.size()) continue;
        bool confirmed = false;
        for (const Data::SOutputLink& back : theirs[link.sourceOutput].links) confirmed |= back.targetNodeID == self;
        if (confirmed) port.links.push_back(link);
      }
      leftInputs.erase(old);
    }
    inputs.push_back(std::move(port));
  }
  for (const Data::SPortDefinition& d : GetDefinition().GetOutputPorts()) {
    Data::SOutputPort port;
    port.name = d.name;
    if (auto old = leftOutputs.find(d.name); old != leftOutputs.end()) {
      for (const Data::SOutputLink& link : oldOutputs[old->second].links) {
        KDObjectHandle downstream = NodeOfID(link.targetNodeID);
        if (!downstream) continue;
        CNodeParam partner(downstream);
        const auto& theirs = partner.GetInputPorts();
        if (link.targetInput < 0 || size_t(link.targetInput) >= theirs.size()) continue;
        bool confirmed = false;
        for (const Data::SInputLink& back : theirs[size_t(link.targetInput)].links) confirmed |= back.sourceNodeID == self;
        if (confirmed) port.links.push_back(link);
      }
      leftOutputs.erase(old);
    }
    outputs.push_back(std::move(port));
  }

  // The ports that are gone take their wires off the partners.
  TouchedNodes touched;
  for (const auto& [name, index] : leftInputs) DetachInputPort(touched, oldInputs[index]);
  for (const auto& [name, index] : leftOutputs) DetachOutputPort(touched, oldOutputs[index]);
  SaveTouched(touched);
}

}  // namespace Threadle::Controller
