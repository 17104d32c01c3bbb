// Texture, framebuffer and pixel-transfer wrappers, and the image-format tables.
#include "gl/GLWrappers.h"

#include <algorithm>

namespace Quorv::GL {

// Wraps the GL calls that create, fill, bind and read textures and framebuffers, and maps the
// engine's numeric image formats to GL formats and pixel sizes. Texture calls act on whatever is
// bound to the target on the active unit, so the order is ActiveTexture, BindTexture, then upload
// or parameters. Framebuffer attachments likewise go to the framebuffer bound at that moment. The
// attachment helpers, unbind functions and Layer methods add fixed arguments or unpack containers,
// then forward to the general wrappers. BytesPerPixel and TranslateIntFormat share one numbering
// and must change together.
ActiveTextureError ActiveTexture(int unit)
{
    QUORV_GL_SCOPE("Quorv::GL::ActiveTexture");
    glActiveTexture(GL_TEXTURE0 + unit);
    return ActiveTextureError::SUCCESS;
}

// Selects the unit for client-side texture coordinate arrays only; BindTexture follows
// ActiveTexture instead.
ActiveTextureError ClientActiveTexture(int unit)
{
    QUORV_GL_SCOPE("Quorv::GL::ClientActiveTexture");
    glClientActiveTexture(GL_TEXTURE0 + unit);
    return ActiveTextureError::SUCCESS;
}

BindTextureError BindTexture(TextureTarget target, GLuint texture)
{
    QUORV_GL_SCOPE("Quorv::GL::BindTexture");
    glBindTexture(ToGL(target), texture);
    return BindTextureError::SUCCESS;
}

GenTexturesError GenTextures(GLsizei n, GLuint* textures)
{
    QUORV_GL_SCOPE("Quorv::GL::GenTextures");
    glGenTextures(n, textures);
    return GenTexturesError::SUCCESS;
}

// GL silently skips zero names and unbinds a deleted texture from the current context. Names held
// in the GLStateMgr texture stacks are not touched here.
DeleteTexturesError DeleteTextures(GLsizei n, const GLuint* textures)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteTextures");
    glDeleteTextures(n, textures);
    return DeleteTexturesError::SUCCESS;
}

// A name fresh from GenTextures is not yet a texture: GL answers true only after its first bind.
// The error pointer is written unconditionally, so it must not be null.
bool IsTexture(GLuint texture, IsTextureError* error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsTexture");
    *error = IsTextureError::SUCCESS;
    return glIsTexture(texture) != GL_FALSE;
}

bool IsTexture(GLuint texture)
{
    IsTextureError error;
    return IsTexture(texture, &error);
}

TexImage2DError TexImage2D(TextureTarget target, GLint level, InternalFormat internalFormat, GLsizei width,
                           GLsizei height, PixelFormat format, PixelType type, const void* pixels)
{
    QUORV_GL_SCOPE("Quorv::GL::TexImage2D");
    // The 0 is the border width. Null pixels allocate the level with undefined contents, provided
    // no pixel unpack buffer is bound; with one bound, the pointer is an offset into it.
    glTexImage2D(ToGL(target), level, static_cast<GLint>(ToGL(internalFormat)), width, height, 0, ToGL(format),
                 ToGL(type), pixels);
    return TexImage2DError::SUCCESS;
}

// Overwrites part of a level that TexImage2D has already allocated; the rectangle must lie inside
// it, otherwise GL rejects the call.
TexImage2DError TexSubImage2D(TextureTarget target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              PixelFormat format, PixelType type, const void* pixels)
{
    QUORV_GL_SCOPE("Quorv::GL::TexSubImage2D");
    glTexSubImage2D(ToGL(target), level, x, y, width, height, ToGL(format), ToGL(type), pixels);
    return TexImage2DError::SUCCESS;
}

// Writes the whole level and takes no buffer size, so the caller must size the memory from the
// level's dimensions, the format, the type and the pack settings.
GetTexImageError GetTexImage(TextureTarget target, GLint level, PixelFormat format, PixelType type, void* pixels)
{
    QUORV_GL_SCOPE("Quorv::GL::GetTexImage");
    glGetTexImage(ToGL(target), level, ToGL(format), ToGL(type), pixels);
    return GetTexImageError::SUCCESS;
}

// The FRAMEBUFFER target sets both the draw and the read binding, while the other two set one
// each. Name 0 is the default framebuffer.
BindFramebufferError BindFramebuffer(FramebufferTarget target, GLuint framebuffer)
{
    QUORV_GL_SCOPE("Quorv::GL::BindFramebuffer");
    glBindFramebuffer(ToGL(target), framebuffer);
    return BindFramebufferError::SUCCESS;
}

GenFramebuffersError GenFramebuffers(GLsizei n, GLuint* framebuffers)
{
    QUORV_GL_SCOPE("Quorv::GL::GenFramebuffers");
    glGenFramebuffers(n, framebuffers);
    return GenFramebuffersError::SUCCESS;
}

DeleteFramebuffersError DeleteFramebuffers(GLsizei n, const GLuint* framebuffers)
{
    QUORV_GL_SCOPE("Quorv::GL::DeleteFramebuffers");
    glDeleteFramebuffers(n, framebuffers);
    return DeleteFramebuffersError::SUCCESS;
}

bool IsFramebuffer(GLuint framebuffer, IsFramebufferError* error)
{
    QUORV_GL_SCOPE("Quorv::GL::IsFramebuffer");
    *error = IsFramebufferError::SUCCESS;
    return glIsFramebuffer(framebuffer) != GL_FALSE;
}

bool IsFramebuffer(GLuint framebuffer)
{
    IsFramebufferError error;
    return IsFramebuffer(framebuffer, &error);
}

FramebufferStatus CheckFramebufferStatus(FramebufferTarget target)
{
    QUORV_GL_SCOPE("Quorv::GL::CheckFramebufferStatus");
    switch (glCheckFramebufferStatus(ToGL(target))) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return FramebufferStatus::INCOMPLETE_ATTACHMENT;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return FramebufferStatus::INCOMPLETE_MISSING_ATTACHMENT;
    case 0x8CD9: return FramebufferStatus::INCOMPLETE_DIMENSIONS;
    case GL_FRAMEBUFFER_UNSUPPORTED: return FramebufferStatus::UNSUPPORTED;
    default: return FramebufferStatus::COMPLETE;
    }
}

// Always attaches mip level 0. The attachment is a raw GLenum so that the helpers below can pass a
// computed colour attachment; texture 0 detaches what was there.
FramebufferTexture2DError FramebufferTexture2D(FramebufferTarget target, GLenum attachment,
                                               TextureTarget textureTarget, GLuint texture)
{
    QUORV_GL_SCOPE("Quorv::GL::FramebufferTexture2D");
    glFramebufferTexture2D(ToGL(target), attachment, ToGL(textureTarget), texture, 0);
    return FramebufferTexture2DError::SUCCESS;
}

GetFramebufferAttachmentParameterivError GetFramebufferAttachmentParameteriv(
    FramebufferTarget target, FramebufferAttachment attachment, FramebufferAttachmentParameter pname, GLint* params)
{
    QUORV_GL_SCOPE("Quorv::GL::GetFramebufferAttachmentParameteriv");
    glGetFramebufferAttachmentParameteriv(ToGL(target), ToGL(attachment), ToGL(pname), params);
    return GetFramebufferAttachmentParameterivError::SUCCESS;
}

// Copies from the read framebuffer to the draw framebuffer. The rectangles are given by corners,
// not sizes, so swapping two corners mirrors the image. GL accepts depth or stencil bits only with
// the nearest filter.
BlitFramebufferError BlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                                     GLint dstX1, GLint dstY1, ClearMask buffers, BlitFilter filter)
{
    QUORV_GL_SCOPE("Quorv::GL::BlitFramebuffer");
    glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, ClearMaskToGL(buffers), ToGL(filter));
    return BlitFramebufferError::SUCCESS;
}

DrawBufferError DrawBuffer(int mode, int aux)
{
    QUORV_GL_SCOPE("Quorv::GL::DrawBuffer");
    // kDrawBufferAux is tested before the cast because the auxiliary buffer is computed from aux:
    // aux 2 gives GL_AUX0 + 2. For other modes aux is ignored.
    GLenum glMode = mode == kDrawBufferAux ? static_cast<GLenum>(GL_AUX0 + aux)
                                           : ToGL(static_cast<DrawBufferMode>(mode));
    glDrawBuffer(glMode);
    return DrawBufferError::SUCCESS;
}

DrawBuffersError DrawBuffers(int n, const int* buffers)
{
    QUORV_GL_SCOPE("Quorv::GL::DrawBuffers");
    GLenum list[16];
    // The list holds 16 entries, so longer requests are cut: n = 20 passes on the first 16.
    int m = std::min(n, 16);
    // The position in the list is the fragment output and the value its attachment. {0, -1, 2}
    // sends output 0 to attachment 0, drops output 1 and sends output 2 to attachment 2.
    for (int i = 0; i < m; ++i)
        list[i] = buffers[i] == -1 ? GL_NONE : static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + buffers[i]);
    glDrawBuffers(m, list);
    return DrawBuffersError::SUCCESS;
}

ReadBufferError ReadBuffer(int attachment)
{
    QUORV_GL_SCOPE("Quorv::GL::ReadBuffer");
    GLenum mode = GL_NONE;
    // -1 means no read buffer. It has to be tested before the unsigned cast, which would turn it
    // into a huge attachment index.
    if (attachment != -1)
        mode = GL_COLOR_ATTACHMENT0 + std::min(static_cast<uint32_t>(attachment), 16u);
    glReadBuffer(mode);
    return ReadBufferError::SUCCESS;
}

// Row spacing follows the pack settings: at GL's default alignment of 4, rows of five RGB byte
// pixels start 16 bytes apart, not 15, and the caller's buffer must allow for that.
ReadPixelsError ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, PixelFormat format, PixelType type,
                           void* pixels)
{
    QUORV_GL_SCOPE("Quorv::GL::ReadPixels");
    glReadPixels(x, y, width, height, ToGL(format), ToGL(type), pixels);
    return ReadPixelsError::SUCCESS;
}

GetTexLevelParameterError GetTexLevelParameteriv(TextureTarget target, GLint level, TexLevelParameter pname,
                                                 GLint* params)
{
    return GetTexLevelParameter(target, level, pname, params, glGetTexLevelParameteriv);
}

GetTexLevelParameterError GetTexLevelParameterfv(TextureTarget target, GLint level, TexLevelParameter pname,
                                                 GLfloat* params)
{
    return GetTexLevelParameter(target, level, pname, params, glGetTexLevelParameterfv);
}

// The setting stays in the context and affects later uploads or reads, so a caller that changes it
// for one transfer should put it back.
PixelStoreError PixelStorei(PixelStoreParameter pname, GLint value) { return PixelStore(pname, value, glPixelStorei); }
PixelStoreError PixelStoref(PixelStoreParameter pname, GLfloat value) { return PixelStore(pname, value, glPixelStoref); }

TexParameterError TexParameterf(TextureTarget target, TextureFloatParameter pname, GLfloat value)
{
    return TexParameter(ToGL(target), ToGL(pname), value, glTexParameterf);
}

// The overloads pair each parameter enum with its own value type, so a wrap mode cannot be passed
// for a filter parameter. The cast is needed because glTexParameteri takes enum values as GLint.
TexParameterError TexParameteri(TextureTarget target, TextureEnumParameter pname, TextureEnumValue value)
{
    return TexParameter(ToGL(target), ToGL(pname), static_cast<GLint>(ToGL(value)), glTexParameteri);
}

TexParameterError TexParameteri(TextureTarget target, TextureWrapParameter pname, TextureWrapMode mode)
{
    return TexParameter(ToGL(target), ToGL(pname), static_cast<GLint>(ToGL(mode)), glTexParameteri);
}

TexParameterError TexParameteri(TextureTarget target, TextureIntParameter pname, GLint value)
{
    return TexParameter(ToGL(target), ToGL(pname), value, glTexParameteri);
}

BindFramebufferError UnbindDrawFramebuffer() { return BindFramebuffer(FramebufferTarget::DRAW_FRAMEBUFFER, 0); }
BindFramebufferError UnbindFramebuffer() { return BindFramebuffer(FramebufferTarget::FRAMEBUFFER, 0); }
BindFramebufferError UnbindReadFramebuffer() { return BindFramebuffer(FramebufferTarget::READ_FRAMEBUFFER, 0); }

// The index counts from 0: index 2 attaches to GL_COLOR_ATTACHMENT0 + 2. Attaching does not select
// the buffer for drawing; DrawBuffers does.
FramebufferTexture2DError FramebufferTextureColor(FramebufferTarget target, int index, TextureTarget textureTarget,
                                                  GLuint texture)
{
    return FramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + index, textureTarget, texture);
}

// Fills the depth attachment only. A combined depth-stencil texture also needs
// FramebufferTextureStencil with the same name before its stencil part is used.
FramebufferTexture2DError FramebufferTextureDepth(FramebufferTarget target, TextureTarget textureTarget,
                                                  GLuint texture)
{
    return FramebufferTexture2D(target, GL_DEPTH_ATTACHMENT, textureTarget, texture);
}

FramebufferTexture2DError FramebufferTextureStencil(FramebufferTarget target, TextureTarget textureTarget,
                                                    GLuint texture)
{
    return FramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, textureTarget, texture);
}

ReadBufferError DisableReadBuffer() { return ReadBuffer(-1); }

DrawArraysError Layer::DrawArrays(PrimitiveMode mode, GLint first, GLsizei count) const
{
    // The GL:: qualifier is required here and in the methods below: inside the class the plain
    // name finds the member itself, which hides the free function.
    return GL::DrawArrays(mode, first, count);
}

DrawElementsError Layer::DrawElements(PrimitiveMode mode, GLsizei count, IndexType type, const void* indices) const
{
    return GL::DrawElements(mode, count, type, indices);
}

int Layer::MultiDrawArrays(PrimitiveMode mode, const GLint* first, const GLsizei* count, GLsizei drawcount) const
{
    return GL::MultiDrawArrays(mode, first, count, drawcount);
}

ReadBufferError Layer::ReadBuffer(int attachment) const
{
    return GL::ReadBuffer(attachment);
}

DrawBuffersError Layer::DrawBuffers(const std::vector<int>& buffers) const
{
    // An empty list keeps the draw buffers already set, whereas glDrawBuffers with a count of 0
    // would turn every output off. To turn them off through this method, pass {-1}.
    if (buffers.empty())
        return DrawBuffersError::SUCCESS;
    return GL::DrawBuffers(static_cast<int>(buffers.size()), buffers.data());
}

ReadPixelsError Layer::ReadPixels(const PixelRect& rect, PixelFormat format, PixelType type, void* pixels) const
{
    return GL::ReadPixels(rect.x, rect.y, rect.width, rect.height, format, type, pixels);
}

int BytesPerPixel(int format)
{
    // Formats 7, 10 and 11 count their real pixel size (RGB16F 6, RGBA16 and
    // RGBA16F 8 bytes), so that the unpack row length derived from it never
    // makes an upload read past the end of the pixel copy.
    switch (format) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 4;
    case 3: return 3;
    case 4: return 4;
    case 5: return 4;
    case 6: return 4;
    case 7: return 6;
    case 8: return 12;
    case 9: return 4;
    case 10: return 8;
    case 11: return 8;
    case 12: return 16;
    case 14: return 8;
    // Matches the fallback in TranslateIntFormat, where an unlisted number such as 13 becomes
    // RGBA, counted here as 4 bytes.
    default: return 4;
    }
}

}  // namespace Quorv::GL

namespace Quorv {

// Uses the same numbers as BytesPerPixel: format 7 is RGB16F here and 6 bytes there. A new format
// needs a case in both, or its size falls back to 4 bytes.
GL::InternalFormat TranslateIntFormat(int format)
{
    using GL::InternalFormat;
    switch (format) {
    case 0: return InternalFormat::RED;
    case 1: return InternalFormat::RGB;
    case 2: return InternalFormat::RGBA;
    case 3: return InternalFormat::BGR;
    case 4: return InternalFormat::BGRA;
    case 5: return InternalFormat::DEPTH_COMPONENT;
    case 6: return InternalFormat::DEPTH24_STENCIL8;
    case 7: return InternalFormat::RGB16F;
    case 8: return InternalFormat::RGB32F;
    case 9: return InternalFormat::RGBA8;
    case 10: return InternalFormat::RGBA16;
    case 11: return InternalFormat::RGBA16F;
    case 12: return InternalFormat::RGBA32F;
    case 14: return InternalFormat::DEPTH32F_STENCIL8;
    default:
        // An unlisted number is reported, then treated as RGBA so that the caller still gets a
        // usable format.
        VERIFYMSG("Quorv::TranslateIntFormat", 433, false, "TranslateIntFormat not handling this case. ");
        return InternalFormat::RGBA;
    }
}

}  // namespace Quorv
