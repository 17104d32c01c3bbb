#pragma once
// Small scenes for the scene data tests: graphic objects with meshes of given
// levels, instances with transforms, and a render engine double that owns a
// GL state manager and the VRAM counter.

#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"

#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace QuorvTest {

// The bytes of a GL buffer, read back from the context.
inline std::vector<uint8_t> ReadBack(GLuint buffer, uint64_t size)
{
    std::vector<uint8_t> bytes(size);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), bytes.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return bytes;
}

// A level of `vertices` vertices along x (spacing 1) and `triangles` triangles.
inline Quorv::DetailLevel MakeLevel(uint32_t vertices, uint32_t triangles, double x0 = 0.0)
{
    Quorv::DetailLevel level;
    for (uint32_t v = 0; v < vertices; ++v) {
        level.fPositions.insert(level.fPositions.end(), {x0 + v, static_cast<double>(v % 2), 0.0});
        level.fNormals.insert(level.fNormals.end(), {0.0, 0.0, 1.0});
    }
    for (uint32_t t = 0; t < triangles; ++t)
        level.fIndices.insert(level.fIndices.end(), {t % vertices, (t + 1) % vertices, (t + 2) % vertices});
    return level;
}

inline Quorv::Mesh MakeMesh(std::vector<Quorv::DetailLevel> levels)
{
    Quorv::Mesh mesh;
    mesh.fDetailLevels = std::move(levels);
    mesh.fLODThresholds.assign(mesh.fDetailLevels.empty() ? 0 : mesh.fDetailLevels.size() - 1, 100);
    return mesh;
}

// One graphic object with instances keyed 1, 2, ... and their transforms.
struct SceneObject {
    Quorv::GraphicObject object;
    std::vector<std::array<double, 16>> transforms;
    std::vector<Quorv::InstanceMetaData*> instances;

    SceneObject() { transforms.reserve(16); }

    Quorv::InstanceMetaData& AddInstance(std::array<double, 16> transform, uint64_t groupKey = 0,
                                         const void* source = nullptr)
    {
        transforms.push_back(transform);
        Quorv::InstanceMetaData instance;
        instance.fTransformPtr = transforms.back().data();
        instance.fGroupKey = groupKey;
        instance.fSourcePtr = source ? source : reinterpret_cast<const void*>(instances.size() + 1);
        Quorv::InstanceKey key;
        key.words[0] = instances.size() + 1;
        instances.push_back(&object.AddInstance(key, instance));
        return *instances.back();
    }
};

inline std::array<double, 16> Translation(double x, double y, double z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// Takes every (instance, mesh) pair of the objects out of its batches and
// backings, so that the objects can go before the octrees and the engine.
// `owner` is whatever holds the backings (a render engine or the backings
// themselves): the engine's RemoveMeshFromAllBatches or the backings'
// RemoveLODMeshes, with (mesh, instance, true).
template <typename BackingsOwner>
void RemoveAllPairs(std::map<uint64_t, Quorv::GraphicObject>& objects, BackingsOwner& owner)
{
    for (auto& [id, object] : objects)
        for (auto& entry : object.fInstances)
            object.ForEachMesh([&, &instance = entry.second](Quorv::Mesh* mesh) {
                if (instance.HasRenderData(*mesh)) {
                    if constexpr (requires { owner.RemoveMeshFromAllBatches(*mesh, instance, true); })
                        owner.RemoveMeshFromAllBatches(*mesh, instance, true);
                    else
                        owner.RemoveLODMeshes(*mesh, instance, true);
                    instance.RenderData(*mesh)->fOctNode = nullptr;
                }
                return true;
            });
}

}  // namespace QuorvTest
