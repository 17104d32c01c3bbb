#pragma once
// The bytes of one buffer of a block manager: a RAM copy that is the master
// data and two GL buffer objects. The renderer draws from the front buffer;
// the back buffer is orphaned, filled from the RAM copy and exchanged with the
// front one, and shrinks to 1 byte between exchanges, so at rest only one full
// copy of the data occupies GL memory. Every GL call needs a current context.

#include "gl/GLWrappers.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorv {

class ISystems;

// All bits set: the size of the RAM copy.
inline constexpr uint64_t kWholeStore = ~uint64_t(0);

class VBODataStore {
public:
    explicit VBODataStore(ISystems* systems);
    ~VBODataStore();
    VBODataStore(const VBODataStore&) = delete;
    VBODataStore& operator=(const VBODataStore&) = delete;

    // Creates the two GL buffers once, 1 byte each.
    void CreateBuffers();
    // Orphans the back buffer to `length` bytes and maps it for writing;
    // answers the mapping (the existing one when already mapped).
    void* MapVBO(uint64_t length);
    // Copies the RAM copy into the mapped back buffer.
    void FlushChanges();
    void Unmap();
    // Exchanges front and back buffer and shrinks the new back buffer to 1 byte.
    void Swap();
    // Copies bytes into the RAM copy; a range past its end is refused.
    void Copy(uint64_t offset, uint64_t count, const void* source);
    // The RAM copy while `holder` lives (null when empty).
    uint8_t* LockedData(std::shared_ptr<void>& holder);
    void Resize(uint64_t count);
    uint64_t DataSize();
    // Frees the RAM copy and deletes both GL buffers.
    void Release();

    uint64_t FrontSize() const { return fFrontSize; }
    uint64_t BackSize() const { return fBackSize; }
    GLuint FrontBuffer() const { return fFrontBuffer; }
    GLuint BackBuffer() const { return fBackBuffer; }
    void* Mapped() const { return fMapped; }
    bool IsMapped();
    std::mutex& MappedLock() { return fMappedLock; }
    uint8_t* MappedFlag() { return &fIsMapped; }
    std::recursive_mutex& Lock() { return fLock; }

private:
    void AddVRAM(int64_t bytes);

    ISystems* fSystems;
    std::vector<uint8_t> fData;
    uint64_t fFrontSize = 0;
    uint64_t fBackSize = 0;
    void* fMapped = nullptr;
    uint8_t fIsMapped = 0;  // guarded by fMappedLock
    std::mutex fMappedLock;
    GLuint fFrontBuffer = 0;
    GLuint fBackBuffer = 0;
    std::recursive_mutex fLock;
};

// Guarded-value helpers: each locks `mutex` for the duration of one read,
// exchange or comparison of `*value`. Comparison codes: 0 ==, 1 !=, 2 <,
// 3 <=, 4 >, 5 >=, 6 value | operand non-zero, 7 value & operand non-zero;
// any other code answers false.
struct Guarded16 {
    uint8_t bytes[16];
};
Guarded16 GuardedLoad(const Guarded16* value, std::mutex& mutex);
uint32_t GuardedLoad(const uint32_t* value, std::mutex& mutex);
uint32_t GuardedExchange(uint32_t* value, uint32_t newValue, std::mutex& mutex);
uint8_t GuardedExchange(uint8_t* value, uint8_t newValue, std::mutex& mutex);
bool GuardedCompare(const int32_t* value, int code, int32_t operand, std::mutex& mutex);
bool GuardedCompare(const uint8_t* value, int code, uint8_t operand, std::mutex& mutex);
bool GuardedCompareAndSet(int32_t* value, int code, int32_t operand, int32_t newValue, std::mutex& mutex);
bool GuardedCompareAndSet(uint8_t* value, int code, uint8_t operand, uint8_t newValue, std::mutex& mutex);

}  // namespace Quorv
