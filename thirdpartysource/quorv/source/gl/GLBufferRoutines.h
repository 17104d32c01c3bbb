#pragma once
// Small routines of the module that only combine the buffer, vertex-array and
// texture wrappers: releasing what an object owns, copying changed ranges of
// a vertex data store into its buffer object, ending a store's mapping.

#include "gl/GLWrappers.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Quorv {

class ImageTexture;

// Two vertex-array and buffer pairs of the post-processing passes.
struct GeometryBuffers {
    GLuint vertexArray0 = 0;
    GLuint buffer0 = 0;
    GLuint vertexArray1 = 0;
    GLuint buffer1 = 0;
    uint64_t count = 0;
    // Deletes each name that is not 0 (buffer before its vertex array) and clears it.
    void Release();
};

// Destructor body of the post-processing manager: its geometry (only on the
// advanced path, where it was made) and its eight textures.
void ReleaseGLResources(GeometryBuffers& geometry, ImageTexture* const (&textures)[8]);
// Destructor of a set of seven image textures: the six of the array, then the single one.
void ReleaseTextureSet(ImageTexture* single, ImageTexture* const (&six)[6]);
// Deletes the buffer then the vertex array, without testing either name.
void ReleaseVertexArrayUnchecked(GLuint& vertexArray, GLuint& buffer);
// Deletes the vertex array then the buffer, each only when not 0, and clears them.
void ReleaseVertexArray(GLuint& vertexArray, GLuint& buffer);
// Deletes the buffer and clears its name; always true.
bool DeleteBufferObject(GLuint* name);
void UnmapArrayBuffer(GLuint buffer);
void UnmapPixelPackBuffer();

// Takes the pixels of a finished pixel-pack read while the buffer is still
// mapped; its operation after the destructor receives the read's three values.
class PixelPackReader {
public:
    virtual ~PixelPackReader() = default;
    virtual void TakePixels(int64_t first, int64_t second, int64_t third) = 0;
};
// Hands the three values to the reader `*holder` points to, then unmaps and
// unbinds the pixel-pack buffer.
void FinishPixelPackRead(PixelPackReader* const* holder, int64_t first, int64_t second, int64_t third);

// Element ranges changed in a vertex data store, `last` exclusive.
struct ElementRange {
    uint64_t first = 0;
    uint64_t last = 0;
};
struct ChangeSet {
    std::vector<ElementRange> ranges;
    uint64_t elementSize = 0;
};

// The "nothing changed" bounds of a store.
inline constexpr int64_t kNoChangeFirst = 2147483647;

// Copies the changed ranges of the store's CPU copy into its buffer object
// through one mapping, under the store's lock. Store: a vertex data store with
// `data`, `buffer` and `storeLock`. Makes no GL call for an empty change set.
template <typename Store>
void FlushChangedRanges(Store& store, const ChangeSet& changes)
{
    std::lock_guard<std::mutex> guard(store.storeLock);
    if (changes.ranges.empty())
        return;
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, store.buffer);
    auto* mapped = static_cast<uint8_t*>(GL::MapBuffer(GL::BufferTarget::ARRAY_BUFFER, GL::BufferAccess::WRITE_ONLY));
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    if (mapped != nullptr) {
        const uint8_t* source = reinterpret_cast<const uint8_t*>(store.data.data());
        for (const ElementRange& r : changes.ranges) {
            const uint64_t offset = r.first * changes.elementSize;
            std::memcpy(mapped + offset, source + offset, (r.last - r.first) * changes.elementSize);
        }
    }
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, store.buffer);
    GL::UnmapBuffer(GL::BufferTarget::ARRAY_BUFFER);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
}

// Ends the mapping that the store's map routine began: unmaps its mapped
// buffer, marks the store ready and resets the changed bounds. Nothing for a
// store that is not mapped.
template <typename Store>
void UnmapStore(Store& store)
{
    bool mapped;
    {
        std::lock_guard<std::mutex> guard(store.mapLock);
        mapped = store.mapped;
    }
    if (!mapped)
        return;
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, store.mappedBuffer);
    GL::UnmapBuffer(GL::BufferTarget::ARRAY_BUFFER);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    store.ready = true;
    {
        std::lock_guard<std::mutex> guard(store.mapLock);
        store.mapped = false;
    }
    store.mappedPointer = nullptr;
    store.changedFirst = kNoChangeFirst;
    store.changedLast = 0;
}

// Display-mode bits of a mesh class (0 to 3): 0x0001, 0x0004, 0x0008, 0x0010.
// Reports and answers false for any other class, leaving the bits 0.
bool MeshClassToDisplayMode(int meshClass, uint16_t* mode);

}  // namespace Quorv
