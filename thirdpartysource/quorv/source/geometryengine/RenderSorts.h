#pragma once
// The order of queued opaque draw items: meshes without flag bits 0x200 and
// 0x400 first, then 0x200, then 0x400, then both; within each run grouped by
// batch backing in ascending address order.

#include <cstdint>

namespace Quorv {

class BatchBacking;
class InstanceMetaData;
class Mesh;

// Whether item a (mesh flags, backing) goes before item b.
bool OpaqueRenderOrder(const Mesh* meshA, const BatchBacking* backingA, const Mesh* meshB,
                       const BatchBacking* backingB, const char* comparator);

// The item of the 3D forward passes; the queueing code fills the middle.
struct RenderableObject {
    const Mesh* fMesh = nullptr;
    const InstanceMetaData* fInstance = nullptr;
    const double* fTransform = nullptr;
    int32_t fMaterialSlot = 0;
    float fDepth = 0;
    float fColor[4] = {0, 0, 0, 0};
    uint32_t fFlags = 0;
    // Where the object's indices lie in its batch's buffers, and how it is
    // placed: the vertex array, the style mesh (the mesh itself, or null for
    // a de-emphasized entry), the origin the vertices are relative to, the
    // byte offset of the first index, the detail level and the stacking value.
    uint32_t fVertexArray = 0;
    const Mesh* fStyleMesh = nullptr;
    double fOrigin[3] = {0, 0, 0};
    uint32_t fIndexOffset = 0;
    uint64_t fRenderKey = 0;
    uint64_t fDetailLevel = 0;
    int32_t fStackingValue = 0;
    // The record ends with the storage holding the mesh (the sort's last key).
    const BatchBacking* fBacking = nullptr;

    struct OpaqueRenderSort {
        bool operator()(const RenderableObject& a, const RenderableObject& b) const
        {
            return OpaqueRenderOrder(a.fMesh, a.fBacking, b.fMesh, b.fBacking,
                                     "Quorv::RenderableObject::OpaqueRenderSort::operator ()");
        }
    };
};

// The item of the 2D (screen, planar and crop) draw lists.
struct DrawList2DData {
    const Mesh* fMesh = nullptr;
    const InstanceMetaData* fInstance = nullptr;
    const double* fTransform = nullptr;
    double fBounds[4] = {0, 0, 0, 0};
    int32_t fStackingOrder = 0;
    int32_t fCategory = 0;
    float fColor[4] = {0, 0, 0, 0};
    uint32_t fFlags = 0;
    // As for the 3D items, plus the view depth the transparent passes sort by,
    // the black-and-white and de-emphasized switches and the stacking value
    // as a float (negative: a stacked item).
    uint32_t fVertexArray = 0;
    const Mesh* fStyleMesh = nullptr;
    double fOrigin[3] = {0, 0, 0};
    bool fBlackAndWhite = false;
    double fDepth = 0;
    uint32_t fIndexOffset = 0;
    float fStackingValue = 0;
    uint64_t fRenderKey = 0;
    uint64_t fDetailLevel = 0;
    bool fDeEmphasized = false;
    const BatchBacking* fBacking = nullptr;

    struct OpaqueRenderSort {
        bool operator()(const DrawList2DData& a, const DrawList2DData& b) const
        {
            return OpaqueRenderOrder(a.fMesh, a.fBacking, b.fMesh, b.fBacking,
                                     "Quorv::DrawList2DData::OpaqueRenderSort::operator ()");
        }
    };
};

}  // namespace Quorv
