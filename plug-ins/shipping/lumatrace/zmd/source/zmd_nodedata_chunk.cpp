// Plug-in chunk bodies shared by objects and tags, and the CRC-32 of
// geometry checksums.
#include "zmd_nodedata_chunk.h"

#include "tessera/BaseList2D.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"
#include "tessera/Tools.h"

namespace Tessera {

bool ReadNodeDataChunkBody(HyperFile* hf, BaseList2D* element, NodeData* data, bool known, int32_t level,
                           int32_t passLevel) {
  element->SetNodeData(data);
  if (!data) {
    if (known) return false;
    if (hf->IsVersionBefore11600()) {
      hf->SkipChunk();
      return true;
    }
    void* bytes = nullptr;
    int64_t n = 0;
    if (!hf->ReadRestOfChunk(&bytes, &n, true)) return false;
    element->SetRawBlock(static_cast<uint8_t*>(bytes), n, level);
    return true;
  }
  // Parameters read earlier in the file win over the defaults of Init. They
  // are moved aside and back, not copied: a copy would give the elements a
  // value holds (field layers) new identities on every load.
  BaseContainer saved;
  saved.TakeEntries(*element->GetDataContainer());
  data->SetNode(element);
  if (!data->Init(element)) {
    element->GetDataContainer()->FlushAll();
    element->GetDataContainer()->TakeEntries(saved);
    return false;
  }
  element->GetDataContainer()->FlushAll();
  element->GetDataContainer()->TakeEntries(saved);
  data->SetNode(element);
  if (known && !data->ReadData(hf, kChunkNodeData, passLevel)) return false;
  hf->SkipChunk();
  return true;
}

namespace {

struct Crc32Table {
  uint32_t entries[256];
  Crc32Table() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[i] = c;
    }
  }
};

}  // namespace

uint32_t CrcUpdate(uint32_t crc, const void* bytes, int64_t count) {
  static const Crc32Table table;
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (int64_t i = 0; i < count; ++i) crc = table.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace Tessera
