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
  // The dialogs speak of Threadle::Data::GetNodeDefinition (node handle); the
  // accessor that defines the look-up makes it this static with a fallback, and
  // that form holds.
  static CNodeDefinition& GetNodeDefinition(SNodeData& fallback, KDObjectHandle node);
  static KDObjectHandle GetNodeHandle(int32_t id);
  static int32_t GetNodeID(KDObjectHandle node);
  static void HandOverGroup(KDObjectHandle group);
  // The service's other hand-over, three values passed on as they come.
  static void HandOver(intptr_t first, intptr_t second, intptr_t third);
  static bool IsOpen();
};

// While it lives, no context is open: what opens contexts meanwhile builds
// a cache of its own, and the suspended one comes back afterwards. For work
// on another document inside a run, whose node handles may equal handles
// of the running document's nodes.
class CNodeDataAccessorSuspension {
 public:
  CNodeDataAccessorSuspension();
  ~CNodeDataAccessorSuspension();
  CNodeDataAccessorSuspension(const CNodeDataAccessorSuspension&) = delete;
  CNodeDataAccessorSuspension& operator=(const CNodeDataAccessorSuspension&) = delete;

 private:
  void* fCache;
  int fContexts;
};

}  // namespace Threadle::Data
