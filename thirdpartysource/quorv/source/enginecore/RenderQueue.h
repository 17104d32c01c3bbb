#pragma once
// The engine core's mark on a queued (mesh, instance, detail level) of the
// current frame.

#include <cstdint>

namespace Quorv {

class InstanceMetaData;
class Mesh;
class Systems;

// Under the mesh's lock: stores `value` in the render engine's queue entry of
// (mesh, instance, detail index). Answers whether such an entry was found
// (false too when there is no render engine).
bool SetRenderQueueEntryValue(Systems& systems, Mesh& mesh, InstanceMetaData& instance, uint64_t detailIndex,
                              uint64_t value);

}  // namespace Quorv
