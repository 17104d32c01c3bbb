// The shared cache of node ports and definitions: while at least one context
// lives, each node's ports and definition are built once, on first request,
// and every operation of the run sees the same objects. Contexts nest.
#pragma once

#include <cstdint>

#include "YDTypes.h"
#include "threadle/data/DataPorts.h"
#include "threadle/data/NodeDefinition.h"

namespace Threadle::Data {

struct SNodeData {
  explicit SNodeData(KDObjectHandle node) : ports(node), definition(node) {}
  CDataPorts ports;
  CNodeDefinition definition;
};

class CNodeDataAccessorContext {
 public:
  CNodeDataAccessorContext();
  virtual ~CNodeDataAccessorContext();
  CNodeDataAccessorContext(const CNodeDataAccessorContext&) = delete;
  CNodeDataAccessorContext& operator=(const CNodeDataAccessorContext&) = delete;

  static SNodeData& GetNodePorts(SNodeData& fallback, KDObjectHandle node);
  static CNodeDefinition& GetNodeDefinition(SNodeData& fallback, KDObjectHandle node);
  static KDObjectHandle GetNodeHandle(int32_t id);
  static int32_t GetNodeID(KDObjectHandle node);
  static void HandOverGroup(KDObjectHandle group);
  static bool IsOpen();
};

}  // namespace Threadle::Data
