/*
 * Releases GL objects for their owners, ends buffer mappings and turns a mesh class into
 * display-mode bits. Where a routine here tests a name against 0 it also clears it, so a second
 * release finds nothing to delete. The GL calls go through the wrappers and need a current context
 * that knows the names.
 */
#include "gl/GLBufferRoutines.h"

#include "common/Verify.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"

namespace Quorv {

using namespace GL;

void GeometryBuffers::Release()
{
    if (buffer0 != 0) {
        DeleteBuffers(1, &buffer0);
        buffer0 = 0;
    }
    // The buffer goes first; GL keeps a deleted buffer's storage while a vertex array that is not
    // bound still refers to it, so the order is harmless.
    if (vertexArray0 != 0) {
        DeleteVertexArrays(1, &vertexArray0);
        vertexArray0 = 0;
    }
    if (buffer1 != 0) {
        DeleteBuffers(1, &buffer1);
        buffer1 = 0;
    }
    if (vertexArray1 != 0) {
        DeleteVertexArrays(1, &vertexArray1);
        vertexArray1 = 0;
    }
    count = 0;
}

void ReleaseGLResources(GeometryBuffers& geometry, ImageTexture* const (&textures)[8])
{
    if (RenderingCapabilities::Instance().advancedRendering != 0)
        geometry.Release();
    for (ImageTexture* texture : textures)
        ReleaseImageTexture(texture);
}

void ReleaseTextureSet(ImageTexture* single, ImageTexture* const (&six)[6])
{
    for (ImageTexture* texture : six)
        ReleaseImageTexture(texture);
    ReleaseImageTexture(single);
}

void ReleaseVertexArrayUnchecked(GLuint& vertexArray, GLuint& buffer)
{
    // GL ignores the name 0. Both variables keep their values, so the caller must not use them
    // afterwards.
    DeleteBuffers(1, &buffer);
    DeleteVertexArrays(1, &vertexArray);
}

void ReleaseVertexArray(GLuint& vertexArray, GLuint& buffer)
{
    if (vertexArray != 0) {
        DeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
    if (buffer != 0) {
        DeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

bool DeleteBufferObject(GLuint* name)
{
    DeleteBuffers(1, name);
    *name = 0;
    return true;
}

void UnmapArrayBuffer(GLuint buffer)
{
    // Unmapping acts on whatever the target has bound, so the buffer must be bound first.
    BindBuffer(BufferTarget::ARRAY_BUFFER, buffer);
    UnmapBuffer(BufferTarget::ARRAY_BUFFER);
    BindBuffer(BufferTarget::ARRAY_BUFFER, 0);
}

void UnmapPixelPackBuffer()
{
    // Binds nothing itself: the mapped buffer must still be bound to the pixel-pack target.
    UnmapBuffer(BufferTarget::PIXEL_PACK_BUFFER);
    BindBuffer(BufferTarget::PIXEL_PACK_BUFFER, 0);
}

void FinishPixelPackRead(PixelPackReader* const* holder, int64_t first, int64_t second, int64_t third)
{
    (*holder)->TakePixels(first, second, third);
    UnmapPixelPackBuffer();
}

bool MeshClassToDisplayMode(int meshClass, uint16_t* mode)
{
    *mode = 0;
    switch (meshClass) {
    case 0: *mode = 0x0001; break;
    case 1: *mode = 0x0004; break;
    case 2: *mode = 0x0008; break;
    case 3: *mode = 0x0010; break;
    default: break;
    }
    return VERIFYMSG("Quorv::MeshClassToDisplayMode", 524, meshClass >= 0 && meshClass <= 3, "invalid mesh class");
}

}  // namespace Quorv
