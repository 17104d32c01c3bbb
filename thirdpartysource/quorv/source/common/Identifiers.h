#pragma once
// The engine's identifier allocators hand out the most recently released
// identifier first, else the next unused number.

#include <cstdint>
#include <vector>

namespace Quorv {

// The caller holds the allocator's lock.
inline uint64_t TakeIdentifier(uint64_t& next, std::vector<uint64_t>& released)
{
    if (released.empty())
        return next++;
    const uint64_t id = released.back();
    released.pop_back();
    return id;
}

// Gives an identifier back: false, and `id` unchanged, when it was never
// handed out (at or above the high-water count); the highest one lowers
// the count, any other joins the released ones, and when every identifier
// below the count is released the allocator starts from nothing again.
// `id` becomes all bits set. The caller holds the allocator's lock.
inline bool ReleaseIdentifier(uint64_t& next, std::vector<uint64_t>& released, uint64_t& id)
{
    if (id >= next)
        return false;
    if (id == next - 1)
        next = id;
    else
        released.push_back(id);
    if (released.size() == next) {
        released.clear();
        next = 0;
    }
    id = ~uint64_t(0);
    return true;
}

}  // namespace Quorv
