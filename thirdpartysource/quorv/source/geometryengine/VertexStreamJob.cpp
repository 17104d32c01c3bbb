/*
 * Converts a detail level's positions and normals to four-float records and writes them into a
 * vertex buffer, spread over a thread pool. A range is cut into jobs that cover separate vertices,
 * so the jobs of one range write to separate bytes. Jobs hold plain pointers to the level and the
 * buffer, so both must stay in place until the wait for the pool returns.
 */
#include "geometryengine/VertexStreamJob.h"

#include "geometryengine/GraphicObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Quorv {

void ProcessVertexStreamJob(VertexStreamJob& job)
{
    const UpdateVertexAttributeStreamJob& j = *job;
    // The record comes from its writer, the level's lists from the mesh's
    // maker: a job without a level or a destination, with a layout the
    // table lacks, or with a range longer than the level's lists would read
    // or write through nothing or past an array's end. Such a job, or vertex,
    // writes nothing.
    if (!j.fSourceLevel || j.fLayout < 0 || j.fLayout > 3 || !j.fDestination)
        return;
    const int32_t positionSlot = kLayoutSlots[j.fLayout][0];
    const int32_t normalSlot = kLayoutSlots[j.fLayout][2];
    const DetailLevel& level = *j.fSourceLevel;
    for (uint64_t i = j.fBegin; i < j.fEnd; ++i) {
        // The destination already points at vertex fBegin, so the offset counts from there, while
        // the level's lists are read at the absolute index i.
        uint8_t* d = j.fDestination + (i - j.fBegin) * j.fStride;
        if (j.fWritePositions && positionSlot >= 0 && 3 * i + 2 < level.fPositions.size()) {
            const float p[4] = {static_cast<float>(level.fPositions[3 * i]),
                                static_cast<float>(level.fPositions[3 * i + 1]),
                                static_cast<float>(level.fPositions[3 * i + 2]), j.fPositionW};
            std::memcpy(d + positionSlot, p, sizeof p);
        }
        // Tested apart from the positions: a level with fewer normals than positions still gets
        // its positions, and the normal bytes of the remaining vertices keep their old content.
        if (j.fWriteNormals && normalSlot >= 0 && 3 * i + 2 < level.fNormals.size()) {
            const float n[4] = {static_cast<float>(level.fNormals[3 * i]), static_cast<float>(level.fNormals[3 * i + 1]),
                                static_cast<float>(level.fNormals[3 * i + 2]), 1.0f};
            std::memcpy(d + normalSlot, n, sizeof n);
        }
    }
}

void MakeVertexStreamJobs(const VertexStreamGroup& group, const DetailLevel& level, uint64_t first, uint64_t end,
                          int32_t layout, uint8_t* destination, bool positions, bool normals, float positionW,
                          std::vector<VertexStreamJob>& jobs)
{
    // Must precede the table lookup and the unsigned subtraction below, which would wrap for end <
    // first.
    if (layout < 0 || layout > 3 || end <= first)
        return;
    const uint64_t stride = kLayoutStrides[layout];
    const uint64_t count = end - first;
    const uint64_t workers = std::max<uint64_t>(group.ThreadCount(), 1);
    // Rounded up so that no more jobs than workers arise. With 4 workers, 50000 vertices give four
    // jobs of 12500; 25000 give 10000, 10000 and a shorter last one of 5000.
    const uint64_t perJob = std::max<uint64_t>(10000, (count + workers - 1) / workers);
    for (uint64_t begin = first; begin < end; begin += perJob) {
        auto job = std::make_shared<UpdateVertexAttributeStreamJob>();
        job->fBegin = begin;
        job->fEnd = std::min(end, begin + perJob);
        job->fSourceLevel = &level;
        job->fLayout = layout;
        job->fStride = stride;
        job->fWritePositions = positions && kLayoutSlots[layout][0] >= 0;
        job->fWriteNormals = normals && kLayoutSlots[layout][2] >= 0;
        // The caller's destination stands for vertex `first`, not vertex 0.
        job->fDestination = destination + (begin - first) * stride;
        job->fPositionW = positionW;
        jobs.push_back(job);
    }
}

void RunVertexStreamJobs(VertexStreamGroup& group, std::vector<VertexStreamJob>& jobs)
{
    if (jobs.empty())
        return;
    group.AddJobsAndWakeAll(jobs);
    // Held through the whole wait, so a second caller on this group waits here until the first is
    // done.
    std::lock_guard<std::mutex> api(group.fAPILock);
    group.WaitForAll();
}

void WriteVertexStreams(VertexStreamGroup& group, const DetailLevel& level, uint64_t first, uint64_t end,
                        int32_t layout, uint8_t* destination, bool positions, bool normals, float positionW)
{
    std::vector<VertexStreamJob> jobs;
    MakeVertexStreamJobs(group, level, first, end, layout, destination, positions, normals, positionW, jobs);
    RunVertexStreamJobs(group, jobs);
}

}  // namespace Quorv
