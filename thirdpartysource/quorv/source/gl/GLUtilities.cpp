/*
 * Turns GL state into the plain numbers and flags the engine's module works with, and estimates
 * video memory by probing object names. The estimate walks a fixed range of names twice, first
 * textures and then buffers, binding each live object to query its size and restoring the earlier
 * binding after each walk. It needs a current context with its entry points loaded, since it calls
 * GL directly.
 */
#include "gl/GLUtilities.h"

#include "gl/GLErrorCodes.h"
#include "gl/GLHeaders.h"
#include "gl/GLLoader.h"
#include "gl/GLWrappers.h"

namespace Quorv::GL {

namespace {

// Bytes per texel are components times 4 or 1, so packed formats are expressed as a count of
// single bytes.
struct TexelSize {
    uint32_t components;
    bool fourBytes;  // per component
};

TexelSize TexelSizeOf(GLint format)
{
    switch (format) {
    case 1: return {1, false};
    case 2: return {2, false};
    case 3:
    case GL_RGB:
    case GL_RGB8:
    case GL_BGR: return {3, false};
    case 4:
    case GL_RGBA:
    case GL_RGBA8:
    case GL_BGRA: return {4, false};
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
    case GL_RED:
    case GL_R32F: return {1, true};
    case GL_RG:
    case GL_RG16F:
    case GL_RG32F: return {2, true};
    case GL_RGBA32F:
    case GL_RGBA16F: return {4, true};
    case GL_DEPTH24_STENCIL8: return {4, false};
    // Eight single bytes: a 32-bit depth, 8 stencil bits and padding.
    case GL_DEPTH32F_STENCIL8: return {8, false};
    // Unlisted formats count as 12 bytes per texel.
    default: return {3, true};
    }
}

constexpr GLuint kLastName = 9999;

}  // namespace

int32_t GetGLErrorCode()
{
    const GLError error = GetError();
    // The module's codes have no entry of their own for it.
    if (error == GLError::INVALID_FRAMEBUFFER_OPERATION)
        return static_cast<int32_t>(GLError::UNKNOWN);
    return static_cast<int32_t>(error);
}

// Flags 0x9 give colour and stencil; 0x4 alone gives 0.
uint32_t ClearFlagsToGL(int32_t flags)
{
    uint32_t bits = 0;
    if (flags & 0x1)
        bits |= GL_COLOR_BUFFER_BIT;
    if (flags & 0x2)
        bits |= GL_DEPTH_BUFFER_BIT;
    if (flags & 0x8)
        bits |= GL_STENCIL_BUFFER_BIT;
    return bits;
}

bool InitGLEW() { return LoadEntryPoints().loaded; }

int32_t TextureBarrier()
{
    if (glTextureBarrierNV != nullptr)
        glTextureBarrierNV();
    return 0;
}

void EstimateVideoMemory(uint64_t& textureBytes, uint64_t& bufferBytes)
{
    textureBytes = 0;
    bufferBytes = 0;
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    for (GLuint name = 1; name <= kLastName; ++name) {
        // False for names generated but never bound, so the bind below cannot create a texture.
        if (!glIsTexture(name))
            continue;
        glBindTexture(GL_TEXTURE_2D, name);
        // A cube map or 3D texture will not bind here; reading level 0 then
        // would count the previous texture a second time. The failed bind's
        // error is taken, so that no later call is blamed for it.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (static_cast<GLuint>(bound) != name) {
            glGetError();
            continue;
        }
        GLint width = 0, height = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        // A texture without a level 0 image reports zero size and adds nothing.
        if (width <= 0 || height <= 0)
            continue;
        const TexelSize size = TexelSizeOf(format);
        // Widened to 64 bits before multiplying, so large textures do not overflow. A 256 by 256
        // GL_RGBA8 texture adds 4 * 1 * 65536 = 262144 bytes.
        textureBytes += uint64_t(size.components) * (size.fourBytes ? 4u : 1u) * uint64_t(width) * uint64_t(height);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));

    GLint buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    for (GLuint name = 0; name <= kLastName; ++name) {
        // Name 0 is never a buffer object, so it is skipped here.
        if (!glIsBuffer(name))
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        if (size > 0)
            bufferBytes += uint64_t(size);
    }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
}

}  // namespace Quorv::GL
