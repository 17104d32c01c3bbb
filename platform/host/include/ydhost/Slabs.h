// Slabs as the host keeps them: type-71 objects of kind 1 outside any roof,
// with their outline, holes, thickness and style.
#pragma once

#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// A slab: a type-71 object outside any roof, of kind 1. Its top is its
// outline on its plane, its bottom the same outline its thickness lower
// (measured across the plane); false for other objects or no thickness.
YDHOST_API bool IsSlab(const Document& doc, const Object& o);
YDHOST_API bool SlabOutlines3D(const Document& doc, const Object& slab, std::vector<WorldPt3>& top,
                    std::vector<WorldPt3>& bottom);
// A slab's thickness: its components' widths together, else what it was
// made with.
YDHOST_API double SlabThickness(const Object& slab);
// The holes of a slab's outline (closed polygons among the outline's
// auxiliary objects), in plan.
YDHOST_API std::vector<std::vector<WorldPt>> SlabHoles(const Document& doc, const Object& slab);
// The slab style a slab keeps (a resource id), 0 for none.
YDHOST_API int32_t SlabStyle(const Document& doc, const Object& slab);

}  // namespace ydhost
