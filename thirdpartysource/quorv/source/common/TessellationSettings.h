#pragma once
// What an access tells a mesh provider about the tessellation its client wants.

#include <cstdint>

namespace Quorv {

struct TessellationSettings {
    int32_t tessellationQuality = 4;
    bool flipNormals = false;
    bool flipTriangleWinding = false;
    uint64_t hostDataSize = 0;
    int64_t hostDataIdentifier = -1;
};

}  // namespace Quorv
