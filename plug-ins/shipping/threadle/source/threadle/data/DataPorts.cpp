/*
 * Reads a node's ports and wires from two tagged containers on the node into vectors on
 * construction, and writes them back when Save is called. In between, callers edit the vectors
 * through the accessors, and an edit that is not saved stays in memory. Load and Save share one
 * tag layout: five tag numbers are set aside for an input port, six for an output port, with the
 * port counts kept apart as node parameters. A changed stride or offset therefore has to change in
 * both methods.
 */
#include "threadle/data/DataPorts.h"

#include <algorithm>

#include "ydfc/tools/TaggedData.h"

namespace Threadle::Data {

namespace {

using namespace YDFC::Tools;
constexpr OSType kInputTag = 'TPIN';
constexpr OSType kOutputTag = 'TPOT';

int32_t StoredCount(YDFC::YDObjects::YDParametricObj& node, const char* name) {
  return std::clamp(node.GetParamLong(TXString(name)), 0, kMaxStoredPorts);
}

// Elements of an item, never more than the item holds.
int64_t Count(const CTaggedDatamark& mark) { return std::max<int64_t>(mark.GetSize(), 0); }

}  // namespace

CDataPorts::CDataPorts(KDObjectHandle node) : fNode(node) { Load(); }

void CDataPorts::Load() {
  // Without a node the ports stay empty, and Save then writes nothing.
  if (!fNode.GetHandle()) return;
  CTaggedDataContainer in(fNode.GetHandle(), kInputTag);
  fInputs.clear();
  const int32_t nIn = StoredCount(fNode, "NumPortsIn");
  for (int32_t i = 0; i < nIn; ++i) {
    SInputPort port;
    // Input port i starts at tag 5i: port 2 has its source nodes in tag 11, their outputs in tag
    // 12 and its name in tag 15.
    port.name = in.GetTag(kTaggedDataByte, 5 * i + 5).GetText();
    const CTaggedDatamark ids = in.GetTag(kTaggedDataIntArray, 5 * i + 1);
    const CTaggedDatamark outs = in.GetTag(kTaggedDataByte, 5 * i + 2);
    const int64_t count = Count(ids);
    for (int64_t j = 0; j < count; ++j) {
      const int32_t id = ids.GetArrayInt(int32_t(j));
      // Identifiers of 0 or below name no node and are dropped; j still advances, so the other
      // arrays stay matched to the wire they describe.
      if (id <= 0) continue;
      // The arrays are stored separately and can differ in length: an entry missing from the
      // shorter one reads as 0 while the wire is kept.
      port.links.push_back({id, j < Count(outs) ? outs.GetUInt8At(int32_t(j)) : uint8_t(0)});
    }
    fInputs.push_back(std::move(port));
  }
  CTaggedDataContainer out(fNode.GetHandle(), kOutputTag);
  fOutputs.clear();
  const int32_t nOut = StoredCount(fNode, "NumPortsOut");
  for (int32_t i = 0; i < nOut; ++i) {
    SOutputPort port;
    port.name = out.GetTag(kTaggedDataByte, 6 * i + 6).GetText();
    const CTaggedDatamark ids = out.GetTag(kTaggedDataIntArray, 6 * i + 1);
    const CTaggedDatamark inputs = out.GetTag(kTaggedDataByte, 6 * i + 2);
    const CTaggedDatamark xs = out.GetTag(kTaggedDataReal, 6 * i + 3);
    const CTaggedDatamark ys = out.GetTag(kTaggedDataReal, 6 * i + 4);
    const int64_t count = Count(ids);
    for (int64_t j = 0; j < count; ++j) {
      const int32_t id = ids.GetArrayInt(int32_t(j));
      if (id <= 0) continue;
      SOutputLink link;
      link.targetNodeID = id;
      link.targetInput = j < Count(inputs) ? inputs.GetUInt8At(int32_t(j)) : 0;
      link.endX = j < Count(xs) ? xs.GetDoubleAt(int32_t(j)) : 0;
      link.endY = j < Count(ys) ? ys.GetDoubleAt(int32_t(j)) : 0;
      port.links.push_back(link);
    }
    fOutputs.push_back(std::move(port));
  }
}

void CDataPorts::Save() {
  if (!fNode.GetHandle()) return;
  fNode.SetParamLong(TXString("NumPortsIn"), int32_t(fInputs.size()));
  CTaggedDataContainer in(fNode.GetHandle(), kInputTag);
  // The old tags go before the first new one is created, so nothing remains of ports or wires that
  // have since been deleted.
  in.RemoveTag();
  for (size_t i = 0; i < fInputs.size(); ++i) {
    const int32_t base = int32_t(5 * i);
    const SInputPort& port = fInputs[i];
    const int32_t n = int32_t(port.links.size());
    in.CreateTextTag(base + 5, port.name);
    CTaggedDatamark ids = in.CreateArrayTag(base + 1, n);
    CTaggedDatamark outs = in.CreateTag(kTaggedDataByte, base + 2, n);
    for (int32_t j = 0; j < n; ++j) {
      ids.SetArrayInt(j, port.links[size_t(j)].sourceNodeID);
      outs.SetUInt8At(j, port.links[size_t(j)].sourceOutput);
    }
  }
  fNode.SetParamLong(TXString("NumPortsOut"), int32_t(fOutputs.size()));
  CTaggedDataContainer out(fNode.GetHandle(), kOutputTag);
  out.RemoveTag();
  for (size_t i = 0; i < fOutputs.size(); ++i) {
    // Output port 1 has base 6: target nodes in tag 7, target inputs in 8, end points in 9 and 10,
    // the name in 12.
    const int32_t base = int32_t(6 * i);
    const SOutputPort& port = fOutputs[i];
    const int32_t n = int32_t(port.links.size());
    out.CreateTextTag(base + 6, port.name);
    CTaggedDatamark ids = out.CreateArrayTag(base + 1, n);
    CTaggedDatamark inputs = out.CreateTag(kTaggedDataByte, base + 2, n);
    CTaggedDatamark xs = out.CreateTag(kTaggedDataReal, base + 3, n);
    CTaggedDatamark ys = out.CreateTag(kTaggedDataReal, base + 4, n);
    for (int32_t j = 0; j < n; ++j) {
      const SOutputLink& link = port.links[size_t(j)];
      ids.SetArrayInt(j, link.targetNodeID);
      // The low 8 bits are stored: input 255 reads back as 255, input 256 as 0.
      inputs.SetUInt8At(j, uint8_t(link.targetInput & 0xFF));
      xs.SetDoubleAt(j, link.endX);
      ys.SetDoubleAt(j, link.endY);
    }
  }
}

}  // namespace Threadle::Data
