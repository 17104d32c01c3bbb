/*
 * Holds one buffer's bytes in RAM and carries them to GL through a pair of buffer objects. Copy
 * and Resize change the RAM bytes only; an upload is MapVBO, FlushChanges, Unmap and Swap in that
 * order, after which the front buffer has the new data. fLock covers the whole object and is
 * recursive because methods call each other while holding it, whereas fMappedLock covers just the
 * mapped flag. Changes in GL buffer size are also booked into the render engine's VRAM counter
 * when there is one.
 */
#include "geometryengine/VBODataStore.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"

#include <algorithm>
#include <cstring>

namespace Quorv {

namespace {

template <typename T>
bool Compare(T value, int code, T operand)
{
    switch (code) {
    case 0: return value == operand;
    case 1: return value != operand;
    case 2: return value < operand;
    case 3: return value <= operand;
    case 4: return value > operand;
    case 5: return value >= operand;
    case 6: return (value | operand) != 0;
    case 7: return (value & operand) != 0;
    default: return false;
    }
}

constexpr uint64_t kHugeSize = 1000000000;

}  // namespace

Guarded16 GuardedLoad(const Guarded16* value, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    return *value;
}
uint32_t GuardedLoad(const uint32_t* value, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    return *value;
}
uint32_t GuardedExchange(uint32_t* value, uint32_t newValue, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    uint32_t old = *value;
    *value = newValue;
    return old;
}
uint8_t GuardedExchange(uint8_t* value, uint8_t newValue, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    uint8_t old = *value;
    *value = newValue;
    return old;
}
bool GuardedCompare(const int32_t* value, int code, int32_t operand, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    return Compare(*value, code, operand);
}
bool GuardedCompare(const uint8_t* value, int code, uint8_t operand, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    return Compare<unsigned>(*value, code, operand);
}
// Test and store happen under one lock, so of several threads trying the same step from 0 to 1
// only one gets true.
bool GuardedCompareAndSet(int32_t* value, int code, int32_t operand, int32_t newValue, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    const bool result = Compare(*value, code, operand);
    if (result)
        *value = newValue;
    return result;
}
bool GuardedCompareAndSet(uint8_t* value, int code, uint8_t operand, uint8_t newValue, std::mutex& mutex)
{
    std::lock_guard<std::mutex> lock(mutex);
    const bool result = Compare<unsigned>(*value, code, operand);
    if (result)
        *value = newValue;
    return result;
}

VBODataStore::VBODataStore(ISystems* systems) : fSystems(systems) {}

VBODataStore::~VBODataStore()
{
    Release();
}

void VBODataStore::AddVRAM(int64_t bytes)
{
    if (!fSystems)
        return;
    IRenderEngine* engine = fSystems->GetRenderEngine();
    // A negative count frees: the unsigned total wraps back by as much.
    if (uint64_t* total = engine ? engine->GetVramBytesCounter() : nullptr)
        *total += static_cast<uint64_t>(bytes);
}

bool VBODataStore::IsMapped()
{
    return GuardedCompare(&fIsMapped, 0, uint8_t(1), fMappedLock);
}

// A name of 0 marks a buffer not made yet, so a repeated call creates nothing. The single byte is
// booked here so that later differences add up: growing from 1 to 1000 bytes books 999.
void VBODataStore::CreateBuffers()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    auto create = [this](GLuint& name, uint64_t& size) {
        if (name != 0)
            return;
        GL::GenBuffers(1, &name);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, name);
        GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, 1, nullptr, GL::BufferUsage::STATIC_DRAW);
        AddVRAM(1);
        size = 1;
    };
    create(fFrontBuffer, fFrontSize);
    create(fBackBuffer, fBackSize);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
}

void* VBODataStore::MapVBO(uint64_t length)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    CreateBuffers();
    if (length == kWholeStore)
        length = fData.size();
    // While a mapping stands, or with length 0, nothing is resized and the current pointer is
    // returned, null if there is none. A second call with another length therefore does not change
    // the mapped size.
    if (!IsMapped() && length != 0) {
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, fBackBuffer);
        GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, static_cast<GLsizeiptr>(length), nullptr,
                       GL::BufferUsage::STATIC_DRAW);
        AddVRAM(static_cast<int64_t>(length) - static_cast<int64_t>(fBackSize));
        fBackSize = length;
        // The reports carry the store's historical line numbers: logs are matched by them.
        VERIFYMSG("Quorv::VBODataStore::MapVBO", 198, length > 1, "unexpected");
        VERIFYMSG("Quorv::VBODataStore::MapVBO", 199, fBackSize < kHugeSize, "unexpected");
        fMapped = GL::MapBuffer(GL::BufferTarget::ARRAY_BUFFER, GL::BufferAccess::WRITE_ONLY);
        if (!VERIFYMSG("Quorv::VBODataStore::MapVBO", 203, fMapped != nullptr, "bad"))
            fMapped = nullptr;
        else
            GuardedExchange(&fIsMapped, uint8_t(1), fMappedLock);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    }
    return fMapped;
}

void VBODataStore::FlushChanges()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (fData.empty() || fBackSize == 0)
        return;
    const char* name = "Quorv::VBODataStore::FlushChanges";
    if (!VERIFYMSG(name, __LINE__, IsMapped(), "fail!") || !VERIFYMSG(name, __LINE__, fFrontBuffer != 0, "fail") ||
        !VERIFYMSG(name, __LINE__, fMapped != nullptr, "fail"))
        return;
    // The buffer is mapped already, so this only fetches the existing pointer.
    void* mapped = MapVBO(kWholeStore);
    if (!VERIFYMSG(name, __LINE__, mapped != nullptr, "fail"))
        return;
    // The back buffer may be smaller than the RAM copy, when only the used part was mapped, or
    // larger, when the copy has shrunk since: 1000 bytes in RAM and 800 mapped copies 800.
    std::memcpy(mapped, fData.data(), std::min<uint64_t>(fData.size(), fBackSize));
}

void VBODataStore::Unmap()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!IsMapped())
        return;
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, fBackBuffer);
    GL::UnmapBuffer(GL::BufferTarget::ARRAY_BUFFER);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    GuardedExchange(&fIsMapped, uint8_t(0), fMappedLock);
    fMapped = nullptr;
}

// With front 1000 and back 1200 bytes, front becomes 1200 and the old front is cut to 1 byte,
// booking 1 - 1000 = -999. The mapped flag and pointer are not touched here, so Unmap has to come
// first.
void VBODataStore::Swap()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const char* name = "Quorv::VBODataStore::Swap";
    VERIFYMSG(name, __LINE__, fFrontSize < kHugeSize && fBackSize < kHugeSize, "unexpected");
    std::swap(fFrontSize, fBackSize);
    std::swap(fFrontBuffer, fBackBuffer);
    VERIFYMSG(name, __LINE__, fFrontSize > 1, "unexpected");
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, fBackBuffer);
    GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, 1, nullptr, GL::BufferUsage::STATIC_DRAW);
    AddVRAM(1 - static_cast<int64_t>(fBackSize));
    fBackSize = 1;
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
}

// Takes the lock by hand and leaves the unlock to the holder's deleter, so other threads are kept
// out as long as the holder lives. A Resize from the same thread passes the recursive lock and may
// still move the bytes.
uint8_t* VBODataStore::LockedData(std::shared_ptr<void>& holder)
{
    fLock.lock();
    holder = std::shared_ptr<void>(&fLock, [](void* mutex) { static_cast<std::recursive_mutex*>(mutex)->unlock(); });
    return fData.empty() ? nullptr : fData.data();
}

// The range test subtracts instead of adding, so that a huge count cannot wrap round into range;
// offset 90 in 100 bytes leaves room for 10. A null source with a valid range copies nothing.
void VBODataStore::Copy(uint64_t offset, uint64_t count, const void* source)
{
    std::shared_ptr<void> holder;
    uint8_t* data = LockedData(holder);
    if (!VERIFYMSG("Quorv::VBODataStore::Copy", __LINE__, data != nullptr, "Invalid VBO Pointer!"))
        return;
    // A copy past the end of the RAM copy would write over the heap.
    if (!VERIFYMSG("Quorv::VBODataStore::Copy", __LINE__,
                   offset <= fData.size() && count <= fData.size() - offset, "copy out of range"))
        return;
    if (count > 0 && source)
        std::memcpy(data + offset, source, count);
}

// New bytes are zero. Shrinking also asks the vector to give its spare memory back. Either may
// move the bytes, so pointers from LockedData end here.
void VBODataStore::Resize(uint64_t count)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    const bool shrinks = count < fData.size();
    fData.resize(count, 0);
    if (shrinks)
        fData.shrink_to_fit();
}

uint64_t VBODataStore::DataSize()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fData.size();
}

// Can run more than once, and the destructor calls it too: names of 0 are skipped, so nothing is
// deleted or booked again.
void VBODataStore::Release()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<uint8_t>().swap(fData);
    // Deleting the back buffer ends its mapping: no stale address survives.
    GuardedExchange(&fIsMapped, uint8_t(0), fMappedLock);
    fMapped = nullptr;
    auto release = [this](GLuint& name, uint64_t& size) {
        if (name == 0)
            return;
        GL::DeleteBuffers(1, &name);
        AddVRAM(-static_cast<int64_t>(size));
        name = 0;
        size = 0;
    };
    release(fFrontBuffer, fFrontSize);
    release(fBackBuffer, fBackSize);
}

}  // namespace Quorv
