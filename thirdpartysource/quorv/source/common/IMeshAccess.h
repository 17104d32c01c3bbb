#pragma once
// The push interface for meshes: a mesh-data provider hands its meshes to an
// access, one call per mesh part with its levels of detail. The access reads
// the IMeshData objects during the call only and keeps no pointer to them.

#include <cstdint>
#include <vector>

namespace Quorv {

class IMeshData;
struct TessellationSettings;

// Mesh identifier: mesh class in the top 8 bits (0 solid, 1 wire, 2 planar,
// 3 point), index of the part in its class list in the low 56 bits.
inline constexpr uint64_t MakeMeshID(uint64_t meshClass, uint64_t index)
{
    return (meshClass << 56) | (index & ((uint64_t(1) << 56) - 1));
}
inline constexpr uint64_t MeshClassOf(uint64_t meshID) { return meshID >> 56; }
inline constexpr uint64_t MeshIndexOf(uint64_t meshID) { return meshID & ((uint64_t(1) << 56) - 1); }

// Result codes of the two add operations.
enum MeshAccessResult : int32_t { kMeshAccessOK = 0, kMeshAccessBadInput = 1, kMeshAccessNoMemory = 2 };

class IMeshAccess {
public:
    virtual ~IMeshAccess() = default;
    virtual int32_t AddMesh(IMeshData* mesh) = 0;
    // Levels of detail and their strictly decreasing thresholds (one fewer).
    virtual int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) = 0;
    // Which single part is wanted (-1: all); leaves both outputs unchanged by default.
    virtual void GetTargetMesh(uint64_t& meshID, int32_t& displayMode) { (void)meshID; (void)displayMode; }
    virtual bool GetTessellationSettings(TessellationSettings& settings) { (void)settings; return false; }
};

}  // namespace Quorv
