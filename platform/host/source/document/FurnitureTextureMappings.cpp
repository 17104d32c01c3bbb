// Reading back a part's texture mapping record: the record last applied to
// that part, or the host's default record (identity placement, scale 1, the
// first flag set) for a part that never got one.
#include <cstring>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/TextureMappings.h"

namespace ydhost {
namespace {

constexpr size_t kMappingSize = 152;

void DefaultRecord(uint8_t* out) {
  std::memset(out, 0, kMappingSize);
  double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(out, matrix, sizeof matrix);
  out[96] = 1;
  const double scale = 1.0;
  std::memcpy(out + 120, &scale, sizeof scale);
  out[145] = 1, out[146] = 1;
}

void InstallFurnitureTextureMappings(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetTextureMapping>([&host](KDObjectHandle object, int16_t part, void* mapping) {
    Object* o = routines::Obj(object);
    if (!o || !mapping) return false;
    auto* out = static_cast<uint8_t*>(mapping);
    if (const auto* kept = TextureMappingOf(host, o->id, part))
      std::memcpy(out, kept->data(), kMappingSize);
    else
      DefaultRecord(out);
    return true;
  });
}

HostPart partFurnitureTextureMappings("furniture texture mappings", &InstallFurnitureTextureMappings, 2);

}  // namespace
}  // namespace ydhost
