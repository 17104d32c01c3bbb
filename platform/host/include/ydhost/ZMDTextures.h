// What the host noted of texture imports from ZMD files: the textures it
// filled from a material stream (with the image resources made of their
// bitmaps), the textures completed by internal index, and how often it was
// told that resources changed.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// Where a texture keeps the ZMD material stream it was filled from (item 1).
inline constexpr OSType kZMDMaterialTag = MakeOSType("ydZM");

struct ZMDTextureState {
  struct Fill {
    ObjectId texture = 0;
    std::vector<ObjectId> images;
  };
  std::vector<Fill> fills;
  std::vector<int32_t> completed;
  int resourcesChanged = 0;
};
YDHOST_API const ZMDTextureState& ZMDTextures(Host& host);

}  // namespace ydhost
