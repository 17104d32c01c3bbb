// Two small services of the host session: the data cache (blocks of bytes
// by numeric id, kept for the session, each a copy of what was set) and the
// list of open documents (the documents the resource pop-ups know: the
// active one alone until a test sets others).
#include <map>
#include <vector>

#include "IHostDocumentList.h"
#include "IKXDataCache.h"
#include "ydhost/Host.h"
#include "ydhost/ResourcePopups.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

struct CacheBlocks {
  std::map<int32_t, std::vector<uint8_t>> blocks;
};

class DataCache final : public HostCounted<IKXDataCache> {
 public:
  bool GetData(int32_t id, const void** block, int32_t* size) override {
    Host* host = Host::Current();
    host->Record("service", "IKXDataCache::GetData", id);
    auto& blocks = PartStateOf<CacheBlocks>(*host, "kx.datacache").blocks;
    auto it = blocks.find(id);
    if (it == blocks.end()) return false;
    if (block) *block = it->second.data();
    if (size) *size = int32_t(it->second.size());
    return true;
  }
  void SetData(int32_t id, const void* block, int32_t size) override {
    Host* host = Host::Current();
    host->Record("service", "IKXDataCache::SetData", id);
    auto& blocks = PartStateOf<CacheBlocks>(*host, "kx.datacache").blocks;
    if (!block || size <= 0) {
      blocks.erase(id);
      return;
    }
    const auto* bytes = static_cast<const uint8_t*>(block);
    blocks[id].assign(bytes, bytes + size);
  }
};

class DocumentList final : public HostCounted<IHostDocumentList> {
 public:
  int32_t GetDocumentCount() override {
    Host* host = Host::Current();
    return int32_t(ResourcePopups::Of(*host).OpenDocuments().size());
  }
};

void InstallKXSessionServices(Host& host) {
  static DataCache cache;
  static DocumentList documents;
  host.AddService(IID_IKXDataCache, &cache);
  host.AddService(IID_IHostDocumentList, &documents);
}

HostPart partKXSessionServices("KX session services", &InstallKXSessionServices);

}  // namespace
}  // namespace ydhost
