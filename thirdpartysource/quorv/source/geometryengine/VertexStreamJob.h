#pragma once
// The vertex-stream pool's job: positions and normals of a vertex range of
// one detail level written into a mapped vertex buffer, in one vertex layout.

#include "common/ThreadGroup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorv {

struct DetailLevel;

struct UpdateVertexAttributeStreamJob {
    uint64_t fBegin = 0;
    uint64_t fEnd = 0;
    const DetailLevel* fSourceLevel = nullptr;
    int32_t fLayout = 0;
    uint64_t fStride = 0;
    bool fWritePositions = false;
    bool fWriteNormals = false;
    uint8_t* fDestination = nullptr;  // vertex fBegin in the mapped buffer
    float fPositionW = 0;
};
using VertexStreamJob = std::shared_ptr<UpdateVertexAttributeStreamJob>;
using VertexStreamGroup = ThreadGroup<VertexStreamJob>;

// Byte offsets of the five slots per layout (-1 = none); positions go to
// slot 0, normals to slot 2.
inline constexpr int32_t kLayoutSlots[4][5] = {
    {0, 16, 32, 48, 64}, {0, 16, 32, 48, -1}, {0, 16, -1, -1, -1}, {0, -1, -1, -1, -1}};
inline constexpr uint64_t kLayoutStrides[4] = {80, 64, 32, 16};

// The job function of the vertex-stream pool.
void ProcessVertexStreamJob(VertexStreamJob& job);

// Splits the vertex range [first, end) of a level into jobs of at least 10000
// vertices (one per worker otherwise) and appends them to `jobs`.
void MakeVertexStreamJobs(const VertexStreamGroup& group, const DetailLevel& level, uint64_t first, uint64_t end,
                          int32_t layout, uint8_t* destination, bool positions, bool normals, float positionW,
                          std::vector<VertexStreamJob>& jobs);

// Hands every job to the pool at once and waits for all of them.
void RunVertexStreamJobs(VertexStreamGroup& group, std::vector<VertexStreamJob>& jobs);

// Makes the jobs of one range and runs them.
void WriteVertexStreams(VertexStreamGroup& group, const DetailLevel& level, uint64_t first, uint64_t end,
                        int32_t layout, uint8_t* destination, bool positions, bool normals, float positionW);

class Mesh;
class InstanceMetaData;

// Rewrites the instance's buffer blocks of the mesh in place from detail level
// `level`: positions and normals (flags 0x01, 0x02) on the engine's pool,
// created in `pool` on first use, and the indices (flag 0x08) rebased onto the
// level's vertex block. The written ranges are recorded with the backing so
// only they are copied to the drawn buffer. False when the mesh's object is
// not direct-build or the pair has no blocks for the level.
bool UpdateVertexAttributeStream(Mesh& mesh, InstanceMetaData& instance, uint64_t level,
                                 std::shared_ptr<VertexStreamGroup>& pool);

}  // namespace Quorv
