// Batch::WriteVertexAttributeStream: one detail level of a pair, in the
// vertex format of its backing, written into the RAM copies at the level's
// blocks. Positions are stored in floats relative to the batch origin.

#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/CageAdornments.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

namespace Quorv {

namespace {

const char* const kWrite = "Quorv::Batch::WriteVertexAttributeStream";

// Each call writes sixteen bytes, so a slot in the format must have room for four floats even
// where the caller has fewer values and pads them.
void Put(uint8_t* vertex, int32_t offset, float x, float y, float z, float w)
{
    // A negative offset marks an attribute that the vertex format does not have, so callers can
    // put every attribute without asking the format first.
    if (offset < 0)
        return;
    const float values[4] = {x, y, z, w};
    std::memcpy(vertex + offset, values, sizeof values);
}

// The result fits 20 bits, which a float holds exactly, since it is exact for whole numbers up to
// 2^24. The higher bits are mixed in instead of cut off: 0x300001 gives 1 ^ 3 = 2.
uint64_t Fold(uint64_t v)
{
    return (v ^ (v >> 20) ^ (v >> 40) ^ (v >> 60)) & 0xFFFFF;
}

// Halves move away from zero on both sides: 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) =
// -3.
double RoundHalfAway(double value)
{
    return value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
}

bool IsIdentity(const glm::dmat4& m)
{
    return m == glm::dmat4(1.0);
}

// Rotation quaternion (x, y, z, w) of an orthonormal basis given as columns.
glm::dvec4 QuaternionOf(const glm::dmat3& r)
{
    // The trace of a rotation is 4w² - 1, so s below equals 4w. For the identity the trace is 3, s
    // is 4, w is 1 and the other parts are 0. Indexing is column first, so r[1][2] is row 2 of
    // column 1.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    double x, y, z, w;
    // Near a half turn w goes to zero and dividing by s would blow up, so the other branches start
    // from the largest diagonal element. The half turn diag(1, -1, -1) has trace -1, takes the
    // next branch with s = 4 and gives x = 1, w = 0.
    if (1.0 + trace > 1e-8) {
        const double s = std::sqrt(1.0 + trace) * 2.0;
        w = 0.25 * s;
        x = (r[1][2] - r[2][1]) / s;
        y = (r[2][0] - r[0][2]) / s;
        z = (r[0][1] - r[1][0]) / s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2.0;
        w = (r[1][2] - r[2][1]) / s;
        x = 0.25 * s;
        y = (r[1][0] + r[0][1]) / s;
        z = (r[2][0] + r[0][2]) / s;
    } else if (r[1][1] > r[2][2]) {
        const double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2.0;
        w = (r[2][0] - r[0][2]) / s;
        x = (r[1][0] + r[0][1]) / s;
        y = 0.25 * s;
        z = (r[2][1] + r[1][2]) / s;
    } else {
        const double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2.0;
        w = (r[0][1] - r[1][0]) / s;
        x = (r[2][0] + r[0][2]) / s;
        y = (r[2][1] + r[1][2]) / s;
        z = 0.25 * s;
    }
    return {x, y, z, w};
}

}  // namespace

// Splits the mapping from hatch space to batch space into scale, rotation and translation, which
// fit into vertex attributes, and also gives toHatch, which takes a mesh position straight to
// hatch coordinates. The work stays in doubles until the parts are narrowed at the end.
HatchDecomposition DecomposeHatchMapping(const ShaderFill& fill, const double transform[16], const double origin[3],
                                         const double meshCenter[3])
{
    HatchDecomposition result;
    const glm::dmat4 t = glm::make_mat4(transform);
    double o[2] = {fill.fOrigin[0], fill.fOrigin[1]};

    // Far from the origin the fill origin moves to the hatch lattice point
    // nearest the mesh centre, so that float precision holds.
    const glm::dmat3 rotation(t);
    // Brings the mesh centre back into the space before the transform, where the fill origin is
    // given. The transpose stands in for the inverse, which holds for a transform without scale or
    // shear.
    const glm::dvec3 c = glm::transpose(rotation) * (glm::make_vec3(meshCenter) - glm::dvec3(t[3]));
    if (std::hypot(c.x - o[0], c.y - o[1]) > 1000000.0) {
        const Material* material = fill.fMaterial;
        const ImageTexture* texture = material ? material->fColorTexture.get() : nullptr;
        if (VERIFYMSG(kWrite, 764, texture != nullptr, "color texture not set -- invalid state") &&
            VERIFYMSG(kWrite, 767, texture->fPixels != nullptr, "far from origin hatch will have errors")) {
            // Texel 2 of the definition holds p0 of the first layer, texel 3 p2 and p3.
            const float* texels = static_cast<const float*>(texture->fPixels);
            // With four floats to a texel, texel 2 starts at element 8 and texel 3 at element 12.
            const glm::dvec2 p0(texels[8], texels[9]);
            const glm::dvec2 e1 = glm::dvec2(texels[12], texels[13]) - p0;
            const glm::dvec2 e2 = glm::dvec2(texels[14], texels[15]) - p0;
            const glm::dmat2 basis(e1, e2);
            // Parallel repeat and line offsets (a degenerate layer) span no
            // lattice: mapping c into it would divide by a zero determinant
            // and give the mesh a non-finite origin, so the origin stays.
            if (std::abs(glm::determinant(basis)) > 0) {
                // Whole lattice steps leave the pattern where it was. With steps (10, 0) and (0,
                // 10), origin (0, 0) and c = (2000004, 7), the lattice coordinates (200000.4, 0.7)
                // round to (200000, 1) and the origin moves to (2000000, 10).
                glm::dvec2 lattice = glm::inverse(basis) * (glm::dvec2(c.x, c.y) - glm::dvec2(o[0], o[1]));
                lattice = glm::dvec2(RoundHalfAway(lattice.x), RoundHalfAway(lattice.y));
                const glm::dvec2 moved = glm::dvec2(o[0], o[1]) + basis * lattice;
                o[0] = moved.x;
                o[1] = moved.y;
            }
        }
    }
    result.origin[0] = o[0];
    result.origin[1] = o[1];

    // The fill's A and B are used here as the direction columns of the matrix, not as points
    // measured from the fill origin as in the non-hatch path of the writer.
    glm::dmat4 fillMatrix(1.0);
    fillMatrix[0] = glm::dvec4(fill.fA[0], fill.fA[1], 0, 0);
    fillMatrix[1] = glm::dvec4(fill.fB[0], fill.fB[1], 0, 0);
    fillMatrix[2] = glm::dvec4(0, 0, 1, 0);
    fillMatrix[3] = glm::dvec4(o[0], o[1], 0, 1);
    const bool keepUntransformed = IsIdentity(t) ? fill.fMapIdentity != 0 : fill.fMapTransformed != 0;
    // Decides whether the pattern follows the mesh. With t included it cancels in toHatch, as
    // inverse(t * F) * t is inverse(F), and the hatch moves with the mesh; without it the pattern
    // stays fixed while the mesh moves through it.
    const glm::dmat4 m0 = keepUntransformed ? fillMatrix : t * fillMatrix;
    // Only m is made relative to the batch origin, to match the stored positions. toHatch is built
    // from m0, so the hatch coordinates do not depend on the batch.
    const glm::dmat4 m = glm::translate(glm::dmat4(1.0), -glm::make_vec3(origin)) * m0;
    result.toHatch = glm::inverse(m0) * t;

    glm::dvec3 axes[3] = {glm::dvec3(m[0]), glm::dvec3(m[1]), glm::dvec3(m[2])};
    float scales[3];
    for (int i = 0; i < 3; ++i) {
        scales[i] = static_cast<float>(glm::length(axes[i]));
        // A zero-length axis stays zero, since dividing by its length would give NaN.
        axes[i] = scales[i] != 0 ? axes[i] / static_cast<double>(scales[i]) : axes[i];
    }
    glm::dmat3 basis(axes[0], axes[1], axes[2]);
    // A quaternion cannot express a mirror, so the flip goes into the sign of the z scale. A = (1,
    // 0) and B = (0, -1) give determinant -1; z becomes (0, 0, -1) with scale -1, and their
    // product is still (0, 0, 1).
    if (glm::determinant(basis) < 0) {
        basis[2] = -basis[2];
        scales[2] = -scales[2];
    }
    result.scale = glm::vec3(scales[0], scales[1], scales[2]);
    result.rotation = glm::vec4(QuaternionOf(basis));
    result.translation = glm::vec3(glm::dvec3(m[3]));
    return result;
}

// Works in three stages: find the level's blocks and check them, compute what is constant for the
// mesh, then write vertices and indices. The early returns leave the level's pending update in
// place, because it is reset only on the last line.
void Batch::WriteVertexAttributeStream(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    // A level the mesh does not have would be read past the end of its level
    // list.
    if (!VERIFYMSG(kWrite, __LINE__, level < mesh.fDetailLevels.size(), "detail level out of range"))
        return;
    DetailLevel& detail = mesh.fDetailLevels[level];
    RenderData* rd = instance.RenderData(mesh);

    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GraphicObject* object = mesh.fGraphicObject;
    // When this is false, t is just the shift by the batch origin, which the vertex loop subtracts
    // again, so the mesh's own coordinates are stored. With origin (100, 0, 0), p = (1, 2, 3)
    // becomes (101, 2, 3) and then (1, 2, 3) once more.
    const bool instanceTransform = (mesh.fFlags & 0x600) == 0 && (!object || (object->fAutoScaleSize == 0 &&
                                                                              !object->fInteractive));
    glm::dmat4 t(1.0);
    if (instanceTransform)
        t = glm::make_mat4(instance.fTransformPtr ? instance.fTransformPtr : kIdentity);
    else
        t = glm::translate(glm::dmat4(1.0), glm::make_vec3(fOrigin));

    const uint64_t vertexCount = detail.VertexCount();
    if (vertexCount == 0)
        return;

    float color[4];
    // A negative component means not set and counts as 1. Opacity is applied after this, so an
    // unset alpha at opacity 0.5 ends as 0.5.
    for (int i = 0; i < 4; ++i)
        color[i] = mesh.fColor[i] < 0 ? 1.0f : mesh.fColor[i];
    color[3] = static_cast<float>(color[3] * instance.fOpacity);
    const int64_t materialID = mesh.MaterialID();
    const bool hasUVs = materialID != -1 && level < mesh.fTexCoords.size() && !mesh.fTexCoords[level].empty();

    if (!VERIFYMSG(kWrite, 684, rd->fBacking != nullptr, "no VRAM destination"))
        return;
    BatchBacking& backing = *rd->fBacking;
    std::shared_ptr<LODIndexedData> record;
    {
        // The lock covers only the lookup. The copied shared pointer keeps the record alive after
        // it is released.
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        if (std::shared_ptr<LODIndexedData>* slot = rd->fLevels.Find(level))
            record = *slot;
    }
    // A level that was never given blocks has nowhere to be written: the write
    // would go through missing blocks.
    if (!VERIFYMSG(kWrite, __LINE__, record && record->fVertexBlock && record->fIndexBlock, "level has no blocks"))
        return;

    const VertexFormat& format = backing.Format();
    const MemBlock* vertexBlock = record->fVertexBlock;
    const MemBlock* indexBlock = record->fIndexBlock;
    // Writing more than the blocks hold would corrupt the neighbours.
    if (!VERIFYMSG(kWrite, __LINE__, vertexBlock->fEntityCount >= vertexCount, "vertex block too small"))
        return;

    // The holder is declared at method scope so that it lasts beyond the final write through
    // vertexData.
    std::shared_ptr<void> vertexHolder;
    uint8_t* vertexData = backing.Vertices().DataStore().LockedData(vertexHolder);
    // An empty RAM copy has no bytes at the block's offset to write to.
    if (!VERIFYMSG(kWrite, __LINE__, vertexData != nullptr, "no VRAM destination"))
        return;
    // Block offsets count vertices, not bytes: offset 100 with 32 bytes per vertex starts at byte
    // 3200.
    uint8_t* destination = vertexData + vertexBlock->fBlockOffset * format.bytesPerVertex;

    float textureSlot = 0;
    float textureUnit = 0;
    if (hasUVs && !fNoTextures) {
        auto found = fMaterialIDs.find(static_cast<uint64_t>(materialID));
        if (VERIFYMSG(kWrite, 728, found != fMaterialIDs.end(), "fMaterialIDs should always have the ID to look up."))
            textureSlot = static_cast<float>(found->second.second);
        if (mesh.fRenderType == 2) {
            auto unit = fMaterialToTexUnit.find(static_cast<uint64_t>(materialID));
            if (VERIFYMSG(kWrite, 732, unit != fMaterialToTexUnit.end(),
                          "fMaterialToTexUnit should always have the ID to look up."))
                textureUnit = static_cast<float>(unit->second);
        }
    }

    // The inverse transpose keeps normals perpendicular when the transform scales unevenly. A
    // scale of (2, 1, 1) turns the normal (1, 1, 0) into (0.5, 1, 0).
    const glm::dmat3 normalMatrix = glm::transpose(glm::inverse(glm::dmat3(t)));
    const float stacking = StackingValue(mesh, instance);
    const glm::dvec3 origin = glm::make_vec3(fOrigin);
    // A list that does not cover all the vertices is ignored as a whole and zeros are written
    // instead, so the loop needs no bounds test per vertex. The same goes for the vertex IDs.
    const bool fullNormals = detail.fNormals.size() >= vertexCount * 3;
    const bool fullIDs = detail.fVertexIDs.size() >= vertexCount * 3;
    const bool cage = mesh.fCageAttributes && !detail.fCageCorners.empty();
    const bool groupInID = instance.fGroupInVertexID && object && object->fInstances.size() >= 2;
    // The sums 0, 3, 4 and 7 are all different, so one float tells both repeat flags.
    const float repeatCode = (mesh.fRepeatU ? 3.0f : 0.0f) + (mesh.fRepeatV ? 4.0f : 0.0f);

    const bool planar = mesh.fRenderType == 2;
    const ShaderFill* fill = planar && mesh.fPlanarAttributes ? mesh.fPlanarAttributes->fFill.get() : nullptr;
    float fillCode = 0;
    glm::dvec2 axis(1, 0);
    float lengthA = 0, lengthB = 0;
    const bool hatch = fill && fill->fKind == 7;
    HatchDecomposition hatchMap;
    if (fill) {
        // Packs the fill into one float: the kind, clamped to 0..15, in the low four bits and one
        // flag for each bit above. Kind 7 with repeat and flip gives 7 + 16 + 64 = 87. The largest
        // sum is 1023, which a float holds exactly.
        fillCode = static_cast<float>(std::min(std::max(fill->fKind, 0), 15) + 16 * (fill->fRepeat != 0) +
                                      32 * (fill->fReverse != 0) + 64 * (fill->fFlip != 0) + 128 * (mesh.fFlags & 1) +
                                      512 * (fill->fAutoCoordinates != 0) +
                                      ((instance.fOctreeSelector || (mesh.fFlags & 0x40)) ? 256 : 0));
        const glm::dvec2 a = glm::dvec2(fill->fA[0], fill->fA[1]) - glm::dvec2(fill->fOrigin[0], fill->fOrigin[1]);
        const glm::dvec2 b = glm::dvec2(fill->fB[0], fill->fB[1]) - glm::dvec2(fill->fOrigin[0], fill->fOrigin[1]);
        // A vector shorter than about 0.001 has no usable direction, and normalizing a zero one
        // would give NaN, so the axis stays (1, 0).
        if (glm::dot(a, a) > 1e-6)
            axis = glm::normalize(a);
        lengthA = static_cast<float>(glm::length(a));
        lengthB = static_cast<float>(glm::length(b));
        if (hatch)
            hatchMap = DecomposeHatchMapping(*fill, glm::value_ptr(t), fOrigin, mesh.fCenter);
    }
    if (!hasUVs)
        textureUnit = 0;

    const int32_t* slots = format.offsets;
    for (uint64_t i = 0; i < vertexCount; ++i, destination += format.bytesPerVertex) {
        const glm::dvec3 p(detail.fPositions[3 * i], detail.fPositions[3 * i + 1], detail.fPositions[3 * i + 2]);
        const glm::dvec3 world = glm::dvec3(t * glm::dvec4(p, 1.0));
        // The subtraction comes before the narrowing to float. At 5000000.25 floats are 0.5 apart
        // and the quarter would be lost, while the difference to an origin of 5000000 is 0.25 and
        // exact.
        const glm::vec3 local = glm::vec3(world - origin);
        Put(destination, slots[kPositionAttr], local.x, local.y, local.z, stacking);

        const glm::dvec3 n = fullNormals ? glm::dvec3(detail.fNormals[3 * i], detail.fNormals[3 * i + 1],
                                                      detail.fNormals[3 * i + 2])
                                         : glm::dvec3(0.0);
        float c[4];
        if (fMeshKind == 3) {
            c[0] = static_cast<float>(n.x);
            c[1] = static_cast<float>(n.y);
            c[2] = static_cast<float>(n.z);
            c[3] = 1.0f;
        } else {
            // The first two floats already carry all four colour components in packed form. That
            // frees the last two for the cage and hatch overrides below.
            c[0] = PackNormalizedFloats(color[0], color[1]);
            c[1] = PackNormalizedFloats(color[2], color[3]);
            c[2] = color[2];
            c[3] = color[3];
        }
        if (cage && i < detail.fCageCorners.size()) {
            const int32_t code = detail.fCageCorners[i].fCode;
            const float cv[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
            // The codes 0, 1 and 2 choose one of three unit corner values; for another code the
            // colour stays as it is.
            if (code >= 0 && code <= 2) {
                c[2] = PackNormalizedFloats(cv[code][0], cv[code][1]);
                c[3] = PackNormalizedFloats(cv[code][2], cv[code][3]);
            }
        }
        // This runs after the cage step, so on a hatch the scale replaces the cage corner.
        if (hatch) {
            c[2] = hatchMap.scale.x;
            c[3] = hatchMap.scale.y;
        }
        Put(destination, slots[kColorAttr], c[0], c[1], c[2], c[3]);

        if (!planar) {
            const glm::vec3 normal = glm::vec3(normalMatrix * n);
            Put(destination, slots[kNormalAttr], normal.x, normal.y, normal.z, 1.0f);
            uint64_t id = fullIDs ? static_cast<uint64_t>(detail.fVertexIDs[3 * i]) : 0;
            if (groupInID)
                id ^= instance.fGroupKey;
            Put(destination, slots[kVertexIDAttr], static_cast<float>(Fold(id)),
                fullIDs ? detail.fVertexIDs[3 * i + 1] : 0.0f, fullIDs ? detail.fVertexIDs[3 * i + 2] : 0.0f, 1.0f);
            // A coordinate list shorter than the vertices has no pair for the
            // vertices past its end: reading one would go past the list.
            if (hasUVs && 2 * i + 1 < mesh.fTexCoords[level].size())
                Put(destination, slots[kUVAttr], mesh.fTexCoords[level][2 * i], mesh.fTexCoords[level][2 * i + 1],
                    textureSlot, repeatCode);
        } else if (hatch) {
            // The hatch mapping is the same for each vertex and is spread over the free attribute
            // places: scale x and y in the colour, rotation in the normal, scale z and translation
            // x in the ID, and translation y and z beside the coordinates.
            Put(destination, slots[kNormalAttr], hatchMap.rotation.x, hatchMap.rotation.y, hatchMap.rotation.z,
                hatchMap.rotation.w);
            Put(destination, slots[kVertexIDAttr], hatchMap.scale.z, fillCode, textureUnit, hatchMap.translation.x);
            if (hasUVs) {
                // The coordinates come from the untransformed position, as toHatch already
                // includes t. The mesh's own coordinate list only decides, through hasUVs, whether
                // they are written.
                const glm::dvec4 h = hatchMap.toHatch * glm::dvec4(p, 1.0);
                Put(destination, slots[kUVAttr], static_cast<float>(h.x), static_cast<float>(h.y),
                    hatchMap.translation.y, hatchMap.translation.z);
            }
        } else {
            Put(destination, slots[kNormalAttr], static_cast<float>(axis.x), static_cast<float>(axis.y), lengthA,
                lengthB);
            Put(destination, slots[kVertexIDAttr], 0.0f, fillCode, textureUnit, 0.0f);
            // As above: no pair past the end of a short coordinate list.
            if (hasUVs && 2 * i + 1 < mesh.fTexCoords[level].size())
                Put(destination, slots[kUVAttr], mesh.fTexCoords[level][2 * i], mesh.fTexCoords[level][2 * i + 1],
                    textureSlot, repeatCode);
        }
    }

    std::shared_ptr<void> indexHolder;
    uint8_t* indexData = backing.Indices().DataStore().LockedData(indexHolder);
    // An empty RAM copy has no bytes at the block's offset to write to; the
    // level stays pending, as for the vertices.
    if (!VERIFYMSG(kWrite, __LINE__, indexData != nullptr, "no VRAM destination"))
        return;
    auto* indices = reinterpret_cast<uint32_t*>(indexData + indexBlock->fBlockOffset * 4);
    uint64_t written = 0;
    for (size_t j = 0; j < detail.fIndices.size(); ++j) {
        // For this kind two of every three indices are kept: from six, those at places 0, 1, 3 and
        // 4. That is why the output has its own counter.
        if (mesh.fKind == 2 && j % 3 == 2)
            continue;
        // An index past the level's vertices would draw another object's
        // vertices, and a write past the block another object's indices.
        if (!VERIFYMSG(kWrite, __LINE__, detail.fIndices[j] < vertexCount && written < indexBlock->fEntityCount,
                       "index out of range"))
            break;
        // Indices count from the start of the shared vertex buffer, so the block offset is added:
        // index 5 in a block at offset 100 becomes 105.
        const uint32_t value = static_cast<uint32_t>(detail.fIndices[j] + vertexBlock->fBlockOffset);
        std::memcpy(indices + written, &value, 4);
        ++written;
    }
    detail.ResetPendingUpdate();
}

}  // namespace Quorv
