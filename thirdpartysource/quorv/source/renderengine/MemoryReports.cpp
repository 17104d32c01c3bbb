/*
 * Turns buffer and mesh sizes into console text. The buffer reports walk the backings through
 * ForEachBatchBacking and gather bytes from each one's vertex and index manager, while the other
 * two reports walk the object map passed in. Byte totals end in FormatBytes, so a figure reads the
 * same way in each report. The code keeps no state between calls, and each report is summed afresh
 * from what its argument holds at that moment.
 */
#include "renderengine/MemoryReports.h"

#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "renderengine/RenderBackings.h"

#include <cstdio>

namespace Quorv {

std::string GetStatsTitle() { return "RenderEngine stats\n"; }

std::string FormatBytes(uint64_t bytes)
{
    static const char* const kUnits[4] = {"B", "kB", "MB", "GB"};
    uint64_t remainder = 0;
    int unit = 0;
    // Each step overwrites the remainder, so what an earlier division left over is lost: 1572864
    // becomes 1536 with 0 over, then 1 with 512 over, and prints "1.5MB". The unit limit of 3
    // keeps the index inside kUnits.
    while (bytes >= 1024 && unit < 3) {
        remainder = bytes % 1024;
        bytes /= 1024;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(bytes + static_cast<float>(remainder) / 1024.0f),
                  kUnits[unit]);
    return text;
}

namespace {

uint64_t TrailingFreeBytes(const VBOManager& manager)
{
    const MemBlockSet& blocks = manager.MemBlocks();
    // An empty set, or a last block that is in use, counts as nothing free at the end; free blocks
    // further forward are not looked at.
    if (blocks.empty() || !blocks.rbegin()->fFree)
        return 0;
    return blocks.rbegin()->fEntityCount * manager.BytesPerEntity();
}

}  // namespace

namespace {

// One kind of store summed over the backings.
struct StoreBytes {
    uint64_t gpu = 0, gpuInUse = 0, ram = 0, ramInUse = 0;

    void Add(VBOManager& manager)
    {
        const uint64_t entity = manager.BytesPerEntity();
        VBODataStore& store = manager.DataStore();
        gpu += store.FrontSize() + store.BackSize();
        // The allocated entities but the free block at the end.
        const uint64_t allocated = manager.EntitiesAllocated() * entity;
        const uint64_t trailing = TrailingFreeBytes(manager);
        // The sizes are unsigned, so the comparison keeps a trailing block larger than the
        // allocation from wrapping round to a huge figure.
        gpuInUse += allocated > trailing ? allocated - trailing : 0;
        const uint64_t copy = store.DataSize();
        // The RAM figure takes off the free entities wherever they lie, while the GPU figure above
        // takes off just the block at the end, so the two shares can differ for one buffer.
        const uint64_t unused = manager.EntitiesFree() * entity;
        ram += copy;
        ramInUse += copy > unused ? copy - unused : 0;
    }
};

std::string UnusedShare(uint64_t inUse, uint64_t allocated)
{
    // Avoids a division by zero. Otherwise the share is cut to a whole number: 250 of 1000 bytes
    // in use gives "75", and 1 of 3 gives "66".
    if (allocated == 0)
        return "100";
    return std::to_string(static_cast<int64_t>(100.0 * (1.0 - double(inUse) / double(allocated))));
}

}  // namespace

std::string BufferMemoryReport(RenderBackings& backings)
{
    uint64_t count = 0;
    StoreBytes vertices, indices;
    backings.ForEachBatchBacking([&](BatchBacking* backing) {
        ++count;
        vertices.Add(backing->Vertices());
        indices.Add(backing->Indices());
        return true;
    });
    const auto line = [&](const char* kind, const StoreBytes& b) {
        return std::to_string(count) + kind + FormatBytes(b.gpu) + " " + UnusedShare(b.gpuInUse, b.gpu) + "%  RAM " +
               FormatBytes(b.ram) + " " + UnusedShare(b.ramInUse, b.ram) + "%\r\n";
    };
    return line(" vbo(s):  VRAM ", vertices) + line(" ibo(s):  VRAM ", indices);
}

std::string GetLastMemBlockReport(RenderBackings& backings)
{
    uint64_t vertices = 0, indices = 0;
    backings.ForEachBatchBacking([&](BatchBacking* backing) {
        vertices += TrailingFreeBytes(backing->Vertices());
        indices += TrailingFreeBytes(backing->Indices());
        return true;
    });
    return "last block vbo(s): RAM " + FormatBytes(vertices) + "\r\n" + "last block ibo(s): RAM " +
           FormatBytes(indices) + "\r\n";
}

std::string LODRamReport(const std::map<uint64_t, GraphicObject>& objects)
{
    static const char* const kLabels[4] = {"solid:  ", "wire:  ", "point:  ", "planar:  "};
    uint64_t totals[4] = {0, 0, 0, 0};
    for (const auto& [id, object] : objects) {
        (void)id;
        const GraphicObject::MeshList* lists[4] = {&object.fSolid, &object.fWire, &object.fPoint, &object.fPlanar};
        for (int c = 0; c < 4; ++c)
            for (const Mesh& mesh : *lists[c]) {
                for (const DetailLevel& level : mesh.fDetailLevels)
                    totals[c] += level.fNormals.size() * sizeof(double) + level.fPositions.size() * sizeof(double) +
                                 level.fVertexIDs.size() * sizeof(float) + level.fIndices.size() * sizeof(uint32_t);
                // Each texture-coordinate set is rounded down to a multiple of eight bytes before
                // it is added: three floats are 12 bytes and count as 8.
                for (const std::vector<float>& uvs : mesh.fTexCoords)
                    totals[c] += (uvs.size() * sizeof(float)) & ~uint64_t(7);
            }
    }
    std::string text;
    uint64_t sum = 0;
    for (int c = 0; c < 4; ++c) {
        sum += totals[c];
        // A class without bytes gets no line, but the total line is written even when it is zero.
        if (totals[c] != 0)
            text += kLabels[c] + FormatBytes(totals[c]) + "\n";
    }
    return text + "total:  " + FormatBytes(sum) + "\n";
}

std::string InstanceStatistics(const std::map<uint64_t, GraphicObject>& objects)
{
    uint64_t kinds[4] = {0, 0, 0, 0};
    for (const auto& [id, object] : objects) {
        (void)id;
        for (const auto& [key, instance] : object.fInstances) {
            (void)key;
            // An instance of a kind outside 0 to 3 is left out of the counts; the check also keeps
            // the index inside the array. The text below prints the kinds in the order 0, 3, 2, 1.
            if (instance.fKind >= 0 && instance.fKind < 4)
                ++kinds[instance.fKind];
        }
    }
    return "#graphicObjects = " + std::to_string(objects.size()) + "\n" + "#visibleInstances=" +
           std::to_string(kinds[0]) + "   #invisibleInstances=" + std::to_string(kinds[3]) +
           "   #grayInstances=" + std::to_string(kinds[2]) + "   #blackAndWhiteInstances=" +
           std::to_string(kinds[1]) + "\n";
}

}  // namespace Quorv
