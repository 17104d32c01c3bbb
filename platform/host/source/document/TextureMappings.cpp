// Texture mapping records of object parts, kept as the plug-in handed them.
#include <cstring>
#include <map>

#include "document/Routines.h"
#include "ISDK.h"
#include "ydhost/Resources.h"
#include "ydhost/TextureMappings.h"

namespace ydhost {
namespace {

// The handler gets a bare pointer with no length, so callers must supply at least this many
// readable bytes.
constexpr size_t kMappingSize = 152;
using Mappings = std::map<std::pair<ObjectId, int16_t>, std::vector<uint8_t>>;

void InstallTextureMappings(Host& host) {
  host.SDK().On<YDFC::SDKOps::ApplyTextureMapping>([](KDObjectHandle object, int16_t part, const void* mapping) {
    Object* o = routines::Obj(object);
    if (!o || !mapping) return;
    std::vector<uint8_t> bytes(kMappingSize);
    std::memcpy(bytes.data(), mapping, kMappingSize);
    // Reapplying to the same object and part overwrites the earlier bytes. The state name must
    // match the one in TextureMappingOf, or lookups miss.
    DocumentStateOf<Mappings>(*Host::Current(), "document.texture-mappings")[{o->id, part}] = bytes;
  });
}

HostPart partTextureMappings("texture mappings", &InstallTextureMappings);

}  // namespace

// Null when nothing was stored for that part. The pointer refers into the map, so a later apply to
// the same part changes what it shows.
const std::vector<uint8_t>* TextureMappingOf(Host& host, ObjectId object, int16_t part) {
  auto& all = DocumentStateOf<Mappings>(host, "document.texture-mappings");
  auto it = all.find({object, part});
  return it == all.end() ? nullptr : &it->second;
}

}  // namespace ydhost
