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

}  // namespace Quorv
