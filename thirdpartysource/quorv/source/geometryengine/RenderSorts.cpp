/*
 * Compares two draw items by flag bits, then by backing address when both bits agree.
 */
#include "geometryengine/RenderSorts.h"

#include "common/Verify.h"
#include "geometryengine/GraphicObject.h"

#include <functional>

namespace Quorv {

bool OpaqueRenderOrder(const Mesh* meshA, const BatchBacking* backingA, const Mesh* meshB,
                       const BatchBacking* backingB, const char* comparator)
{
    for (int32_t bit : {0x400, 0x200}) {
        const bool a = (meshA->fFlags & bit) != 0;
        const bool b = (meshB->fFlags & bit) != 0;
        if (a != b)
            return b;
    }
    VERIFYMSG(comparator, __LINE__, backingA != nullptr && backingB != nullptr,
              "missing batch backing!  sort will fail.");
    // Unlike a plain <, std::less orders unrelated pointers consistently; equal backings answer
    // false both ways, as a sort requires.
    return std::less<const BatchBacking*>()(backingA, backingB);
}

}  // namespace Quorv
