/*
 * Moves images between memory and GL: it creates, uploads, binds and releases 2D textures and
 * copies a framebuffer rectangle into a pixel buffer. BindAndUpload comes first, because it
 * generates the GL name or adopts a borrowed one; UploadPixels and Bind then work on that name.
 * The byte count stored on each texture mirrors its share of the render engine's video-memory
 * total, so upload and release change both together. ReleaseImageTexture ends the life of the
 * object, while ReleaseTexture gives up only the GL storage. The calls need a current GL context.
 */
#include "gl/ImageTexture.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/RenderingCapabilities.h"

#include <algorithm>
#include <cstdlib>

namespace Quorv {

using namespace GL;

namespace {
// 4 for 3-byte pixels, else the pixel size up to 8 - the rows of the host's
// images are laid out that way. A pixel copy whose row size that alignment
// does not divide would make GL step past each row and read beyond the end of
// the copy, so such rows take the largest alignment that divides them.
int UnpackAlignment(int bytesPerPixel, uint64_t rowBytes)
{
    // For example, a 3-byte image 5 pixels wide with 15-byte rows starts at 4, fails at 4 and 2
    // and ends at 1. At 4, GL would step 16 bytes per row.
    int alignment = bytesPerPixel == 3 ? 4 : std::min(bytesPerPixel, 8);
    while (alignment > 1 && rowBytes % static_cast<uint64_t>(alignment) != 0)
        alignment /= 2;
    return alignment;
}
}  // namespace

ImageTexture::ImageTexture(Systems* owner_) : fOwner(owner_)
{
    AnalyseAlpha();
}

void ImageTexture::AnalyseAlpha()
{
    // Only formats 2 and 4 are scanned, as four-byte pixels with alpha in the last byte. Anything
    // else, or a texture without pixels, counts as fully opaque.
    if (fPixels == nullptr || (fInternalFormat != 2 && fInternalFormat != 4)) {
        fHasTransparency = false;
        fMostlyOpaque = true;
        return;
    }
    uint64_t translucent = 0;
    uint64_t opaque = 0;
    const uint8_t* base = static_cast<const uint8_t*>(fPixels);
    for (int32_t row = 0; row < fHeight; ++row) {
        // Rows are found through fRowBytes rather than the width, so padding at the end of a row
        // is never counted as pixels.
        const uint8_t* pixel = base + static_cast<uint64_t>(row) * fRowBytes;
        for (int32_t column = 0; column < fWidth; ++column, pixel += 4) {
            if (pixel[3] != 255)
                ++translucent;
            else
                ++opaque;
        }
    }
    fHasTransparency = translucent > 0;
    // Without a pixel of alpha 255 the ratio has no divisor: the image counts
    // as mostly opaque.
    const float ratio = opaque > 0 ? static_cast<float>(translucent) / static_cast<float>(opaque) : 0.0f;
    // The ratio compares translucent with opaque pixels, not with the total. 30 translucent
    // against 70 opaque gives about 0.43 and passes; 40 against 60 gives about 0.67 and does not.
    fMostlyOpaque = 0.5f >= ratio;
}

GLStateMgr* ImageTexture::StateMgr() const
{
    IRenderEngine* engine = fOwner ? fOwner->GetRenderEngine() : nullptr;
    return engine ? engine->GetGLStateMgr() : nullptr;
}

uint64_t* ImageTexture::VideoMemoryTotal() const
{
    IRenderEngine* engine = fOwner ? fOwner->GetRenderEngine() : nullptr;
    return engine ? engine->GetVramBytesCounter() : nullptr;
}

bool ImageTexture::BindAndUpload(bool immediate)
{
    // A borrowed texture only has its name adopted: nothing is bound or uploaded, and no bytes are
    // booked for it.
    if (fExternalName != 0) {
        fGLName = fExternalName;
        return true;
    }
    const RenderingCapabilities& caps = RenderingCapabilities::Instance();
    const int b = BytesPerPixel(fInternalFormat);
    GLStateMgr* states = StateMgr();
    if (fGLName == 0)
        GenTextures(1, &fGLName);

    bool pushed = false;
    if (!immediate) {
        if (states)
            pushed = states->PushTextureUnit(0u, this);
    } else {
        if (caps.advancedRendering)
            ActiveTexture(0);
        BindTexture(TextureTarget::TEXTURE_2D, fGLName);
    }

    // GL counts the row length in pixels, so the byte stride is divided by the pixel size: 1032
    // bytes at 4 bytes per pixel gives 258, even if the image is 256 wide.
    PixelStorei(PixelStoreParameter::UNPACK_ROW_LENGTH, static_cast<GLint>(fRowBytes / static_cast<uint64_t>(b)));
    PixelStorei(PixelStoreParameter::UNPACK_ALIGNMENT, UnpackAlignment(b, fRowBytes));
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MIN_FILTER, fMinFilter);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureEnumParameter::TEXTURE_MAG_FILTER, fMagFilter);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_S, TextureWrapMode::REPEAT);
    TexParameteri(TextureTarget::TEXTURE_2D, TextureWrapParameter::TEXTURE_WRAP_T, TextureWrapMode::REPEAT);

    if (fMipmaps && caps.advancedRendering) {
        TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::TEXTURE_MAX_LOD, fMaxLOD);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::TEXTURE_MIN_LOD, fMinLOD);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::TEXTURE_MAX_LEVEL, fMaxLevel);
        TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::TEXTURE_BASE_LEVEL, fBaseLevel);
        // This has to be set before TexImage2D, since GL builds the smaller levels at the moment
        // the base level is specified.
        TexParameteri(TextureTarget::TEXTURE_2D, TextureIntParameter::GENERATE_MIPMAP, 1);
        Hint(HintTarget::GENERATE_MIPMAP_HINT, HintMode::NICEST);
        if (caps.hasAnisotropicFiltering) {
            GLfloat anisotropy = 1.0f;
            GetFloatv(GetParameter::MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            TexParameterf(TextureTarget::TEXTURE_2D, TextureFloatParameter::TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        }
    }

    fUploaded = false;
    TexImage2D(TextureTarget::TEXTURE_2D, 0, TranslateIntFormat(fInternalFormat), fWidth, fHeight, fFormat, fPixelType, fPixels);
    // Finish blocks until GL has completed the upload.
    if (immediate)
        Finish();
    fUploaded = true;

    const uint64_t bytes = static_cast<uint64_t>(fWidth) * static_cast<uint64_t>(fHeight) * static_cast<uint64_t>(b);
    // The old size is taken off before the new one is added, so a repeated upload is not counted
    // twice. Going from 512 x 512 to 256 x 256 at 4 bytes lowers the total by 786432. Only the
    // base level is booked, not the mipmaps.
    if (uint64_t* total = VideoMemoryTotal())
        *total = *total - fVRAMBytes + bytes;
    fVRAMBytes = bytes;

    if (!immediate && states && pushed)
        states->PopTextureUnit(0);
    return true;
}

bool ImageTexture::UploadPixels(const void* source, int64_t, int64_t)
{
    // Unlike BindAndUpload, this never generates a name, so it fails until a GL texture has been
    // made or adopted.
    if (fGLName == 0)
        return false;
    if (source == nullptr)
        source = fPixels;
    if (source == nullptr)
        return false;
    GLStateMgr* states = StateMgr();
    bool pushed = states && states->PushTextureUnit(0u, this);
    const int b = BytesPerPixel(fInternalFormat);
    PixelStorei(PixelStoreParameter::UNPACK_ROW_LENGTH, static_cast<GLint>(fRowBytes / static_cast<uint64_t>(b)));
    PixelStorei(PixelStoreParameter::UNPACK_ALIGNMENT, UnpackAlignment(b, fRowBytes));
    // The source must have the texture's own width, height, row stride and format, because all of
    // these are taken from the fields. The booked byte count stays as it was.
    TexImage2D(TextureTarget::TEXTURE_2D, 0, TranslateIntFormat(fInternalFormat), fWidth, fHeight, fFormat, fPixelType, source);
    if (pushed)
        states->PopTextureUnit(0);
    return true;
}

bool ImageTexture::HasGLTexture() const
{
    // GL confirms a name only once it has been bound; one that was merely generated still answers
    // false.
    return fGLName != 0 && IsTexture(fGLName);
}

void ImageTexture::Bind() const
{
    if (RenderingCapabilities::Instance().advancedRendering)
        ActiveTexture(0);
    BindTexture(TextureTarget::TEXTURE_2D, fGLName);
}

void ReleaseTexture(ImageTexture* texture)
{
    // A borrowed texture keeps its fGLName as well, so it stays usable after this call.
    if (texture == nullptr || texture->fExternalName != 0)
        return;
    DeleteTextures(1, &texture->fGLName);
    texture->fGLName = 0;
    IRenderEngine* engine = texture->fOwner ? texture->fOwner->GetRenderEngine() : nullptr;
    if (uint64_t* total = engine ? engine->GetVramBytesCounter() : nullptr)
        *total -= texture->fVRAMBytes;
    // With the name and the count both zero, a second release deletes nothing and subtracts
    // nothing.
    texture->fVRAMBytes = 0;
}

void ReleaseImageTexture(ImageTexture* texture)
{
    if (texture == nullptr)
        return;
    // This must run before the delete, as it reads the owner, the GL name and the byte count from
    // the object.
    ReleaseTexture(texture);
    if (texture->fOwnsPixels && texture->fPixels != nullptr)
        std::free(texture->fPixels);
    // The destructor also frees owned pixels; clearing the pointer keeps it from freeing the same
    // buffer again.
    texture->fPixels = nullptr;
    delete texture;
}

int ReadAttachmentToPixelBuffer(int attachment, GLuint pixelBuffer, int x, int y, int width, int height,
                                PixelFormat format, PixelType type)
{
    if (pixelBuffer == 0)
        return 1;
    ReadBuffer(attachment);
    BindBuffer(BufferTarget::PIXEL_PACK_BUFFER, pixelBuffer);
    // While a pack buffer is bound, the last argument is an offset into it, so null means its
    // start and not a missing destination.
    ReadPixels(x, y, width, height, format, type, nullptr);
    // Left bound, the buffer would make later ReadPixels calls treat their memory pointers as
    // offsets.
    BindBuffer(BufferTarget::PIXEL_PACK_BUFFER, 0);
    ReadBuffer(-1);
    return 0;
}

}  // namespace Quorv
