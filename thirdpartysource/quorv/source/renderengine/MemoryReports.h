#pragma once
// The render engine's memory texts for the console: byte counts in binary
// units, the free space at the end of every backing's buffers, and the main
// memory the objects' detail levels hold.

#include <cstdint>
#include <map>
#include <string>

namespace Quorv {

class GraphicObject;
class RenderBackings;

// "%.1f" and B, kB, MB or GB; only the remainder of the last division counts
// (1536 gives "1.5kB"); 1024 GB and more stay in GB.
std::string FormatBytes(uint64_t bytes);
// The vertex and index buffers of every backing: the backing count, the GL
// bytes allocated with the share of them not in use, the RAM copy's bytes
// with the share not in use ("100" when nothing is allocated).
std::string BufferMemoryReport(RenderBackings& backings);
// The trailing free block of each backing's vertex and index buffers, summed.
std::string GetLastMemBlockReport(RenderBackings& backings);
// Bytes of every detail level and texture-coordinate set, per mesh class.
std::string LODRamReport(const std::map<uint64_t, GraphicObject>& objects);
// The heading of the render engine's statistics block.
std::string GetStatsTitle();
// The object count and the instances counted by kind.
std::string InstanceStatistics(const std::map<uint64_t, GraphicObject>& objects);

}  // namespace Quorv
