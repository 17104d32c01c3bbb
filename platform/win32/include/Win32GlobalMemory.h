// Movable global memory blocks: a handle names a block, locking it gives its
// address and counts the locks, unlocking counts them down. Handles are
// checked against one table shared by every module of the process (the caller
// of a converter hands blocks in and takes blocks out), so a stale or foreign
// handle is refused rather than followed.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define YD_GMEM_API __attribute__((visibility("default")))
#else
#define YD_GMEM_API
#endif

using HGLOBAL = void*;

inline constexpr uint32_t GMEM_FIXED = 0x0000;
inline constexpr uint32_t GMEM_MOVEABLE = 0x0002;
inline constexpr uint32_t GMEM_ZEROINIT = 0x0040;
inline constexpr uint32_t GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

extern "C" {
// A new block of size bytes (zero-filled with GMEM_ZEROINIT); null when the
// memory cannot be had. A block of 0 bytes is allowed and has size 0.
YD_GMEM_API HGLOBAL GlobalAlloc(uint32_t flags, size_t size);
// Resizes an unlocked block (contents kept, new bytes zeroed with
// GMEM_ZEROINIT); null when the handle is not live, the block is locked or the
// memory cannot be had. The handle stays the same.
YD_GMEM_API HGLOBAL GlobalReAlloc(HGLOBAL block, size_t size, uint32_t flags);
// The block's address, lock count raised; null for a handle that is not live.
YD_GMEM_API void* GlobalLock(HGLOBAL block);
// Lowers the lock count; answers non-zero while the block stays locked.
YD_GMEM_API int GlobalUnlock(HGLOBAL block);
// Frees the block (locked or not); null on success, the handle when it was not live.
YD_GMEM_API HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes; 0 for a handle that is not live.
YD_GMEM_API size_t GlobalSize(HGLOBAL block);
// The handle of a block from an address GlobalLock gave; null when none.
YD_GMEM_API HGLOBAL GlobalHandle(const void* address);
}

namespace YDWin32 {
// Test knob: allocations (and growth) above this many bytes fail, as when
// memory is short; 0 lifts the limit.
YD_GMEM_API void SetGlobalAllocLimit(size_t bytes);
// Number of live blocks (tests check that nothing leaks).
YD_GMEM_API size_t LiveGlobalBlocks();
// The lock count of a live block, -1 for a handle that is not live.
YD_GMEM_API int GlobalLockCount(HGLOBAL block);
}  // namespace YDWin32
