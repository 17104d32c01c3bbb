#pragma once
// Fixed-size little-endian blocks of the engine-session messages, and the
// bounds every count and key read off the wire is held to before anything is
// grown or allocated for it. A peer is outside input.

#include "session/Network.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Quorv {

static_assert(std::endian::native == std::endian::little, "session blocks are little-endian memory images");

namespace SessionLimits {
// Participants of one session; ids from the wire at or above this are refused.
inline constexpr uint64_t kMaxParticipants = 1024;
// Connections to a session host that have not joined yet; one more closes
// the oldest of them, so peers that never join cannot keep a real one out.
inline constexpr size_t kMaxWaitingPeers = 64;
// Pairs of one shared-map message.
inline constexpr uint64_t kMaxSharedMapPairs = 1 << 16;
// Instance records of one object.
inline constexpr uint64_t kMaxInstances = 1 << 16;
// Vertices, indices, normals or texture coordinates of one mesh.
inline constexpr uint32_t kMaxMeshElements = 1u << 20;
// Mesh keys of one mesh provider, and levels of one level-of-detail mesh.
inline constexpr uint64_t kMaxMeshKey = 1 << 14;
inline constexpr uint64_t kMaxLevels = 16;
// Mesh-provider kinds an object is asked about.
inline constexpr int32_t kMaxMeshKind = 15;
}  // namespace SessionLimits

template <typename T>
bool PutBlock(IConnection& connection, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return connection.Write(static_cast<int32_t>(sizeof(T)), &value);
}

template <typename T>
bool GetBlock(IConnection& connection, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return connection.Read(static_cast<int32_t>(sizeof(T)), &value);
}

inline bool PutFlag(IConnection& connection, bool value)
{
    return PutBlock(connection, static_cast<uint8_t>(value ? 1 : 0));
}

inline bool GetFlag(IConnection& connection, bool& value)
{
    uint8_t byte = 0;
    if (!GetBlock(connection, byte))
        return false;
    value = byte != 0;
    return true;
}

}  // namespace Quorv
