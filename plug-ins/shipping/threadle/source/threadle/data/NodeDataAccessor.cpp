#include "threadle/data/NodeDataAccessor.h"

#include <map>
#include <memory>

#include "HostServices.h"
#include "IPythonEngine.h"
#include "ModuleLink.h"

namespace Threadle::Data {

namespace {

struct Cache {
  std::map<KDObjectHandle, std::unique_ptr<SNodeData>> entries;
  Yardlow::Scripting::IPickService* service = nullptr;
};

Cache* gCache = nullptr;
int gContexts = 0;

}  // namespace

CNodeDataAccessorContext::CNodeDataAccessorContext() {
  if (gCache) {
    ++gContexts;
    return;
  }
  gCache = new Cache;
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IScriptNodeService, &out) == 0)
    gCache->service = static_cast<Yardlow::Scripting::IPickService*>(out);
  gContexts = 1;
}

CNodeDataAccessorContext::~CNodeDataAccessorContext() {
  if (gContexts > 1) {
    --gContexts;
    return;
  }
  Cache* cache = gCache;
  gCache = nullptr;
  gContexts = 0;
  if (!cache) return;
  cache->entries.clear();
  if (cache->service) cache->service->Release();
  delete cache;
}

bool CNodeDataAccessorContext::IsOpen() { return gCache != nullptr; }

CNodeDataAccessorSuspension::CNodeDataAccessorSuspension() : fCache(gCache), fContexts(gContexts) {
  gCache = nullptr;
  gContexts = 0;
}

CNodeDataAccessorSuspension::~CNodeDataAccessorSuspension() {
  gCache = static_cast<Cache*>(fCache);
  gContexts = fContexts;
}

SNodeData& CNodeDataAccessorContext::GetNodePorts(SNodeData& fallback, KDObjectHandle node) {
  if (!gCache) return fallback;
  auto it = gCache->entries.find(node);
  if (it != gCache->entries.end()) return *it->second;
  // Building the entry may run the node's definition, which may look up
  // further nodes: insert only once it is built.
  auto entry = std::make_unique<SNodeData>(node);
  if (!gCache) return fallback;
  auto [slot, inserted] = gCache->entries.emplace(node, std::move(entry));
  return *slot->second;
}

CNodeDefinition& CNodeDataAccessorContext::GetNodeDefinition(SNodeData& fallback, KDObjectHandle node) {
  return GetNodePorts(fallback, node).definition;
}

KDObjectHandle CNodeDataAccessorContext::GetNodeHandle(int32_t id) {
  if (!gCache || id == -1 || !gCache->service) return nullptr;
  return gCache->service->GetNodeHandle(id);
}

int32_t CNodeDataAccessorContext::GetNodeID(KDObjectHandle node) {
  if (!gCache || !gCache->service) return 0;
  return gCache->service->GetNodeID(node);
}

void CNodeDataAccessorContext::HandOverGroup(KDObjectHandle group) {
  if (gCache && gCache->service) gCache->service->HandOverGroup(group);
}

void CNodeDataAccessorContext::HandOver(intptr_t first, intptr_t second, intptr_t third) {
  if (gCache && gCache->service) gCache->service->HandOver(first, second, third);
}

}  // namespace Threadle::Data
