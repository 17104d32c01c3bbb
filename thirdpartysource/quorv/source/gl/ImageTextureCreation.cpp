// The material code's construction of image textures over pixel buffers,
// their wrap modes and the release of owned pixels.

#include "gl/ImageTexture.h"

#include "common/Verify.h"
#include "gl/GLWrappers.h"

#include <cstdlib>

namespace Quorv {

// Only fields are filled here; no GL call is made, and fGLName stays 0 until BindAndUpload. When
// ownsPixels is false, the caller's buffer has to stay valid for as long as uploads or the alpha
// analysis may read it.
ImageTexture::ImageTexture(Systems* owner_, uint64_t id, void* pixels_, int32_t width_, int32_t height_,
                           int32_t bytesPerPixel, uint64_t rowBytes_, int32_t typeCode, int32_t formatCode,
                           bool ownsPixels_, bool analyseAlpha)
    : fOwner(owner_),
      fRowBytes(rowBytes_),
      fID(static_cast<int64_t>(id)),
      fOwnsPixels(ownsPixels_),
      fHeight(height_),
      fWidth(width_),
      fPixels(pixels_)
{
    switch (bytesPerPixel) {
    case 1:
        fInternalFormat = 0;
        VERIFYMSG("Quorv::ImageTexture::ImageTexture", __LINE__, formatCode == 0, "unexpected");
        break;
    case 3: fInternalFormat = 1; break;
    case 4:
    case 16: fInternalFormat = 2; break;
    default:
        fInternalFormat = 1;
        formatCode = 3;
        break;
    }
    // Converted after the switch because the default case replaces formatCode.
    fFormat = static_cast<GL::PixelFormat>(formatCode);
    fPixelType = static_cast<GL::PixelType>(typeCode);
    if (analyseAlpha) {
        // Has to follow the choice of fInternalFormat, which decides whether the pixels are
        // scanned at all.
        AnalyseAlpha();
    } else {
        fHasTransparency = false;
        fMostlyOpaque = true;
    }
}

ImageTexture::~ImageTexture()
{
    // After ReleaseImageTexture the pointer is already null, so this frees only when the object is
    // destroyed some other way.
    if (fOwnsPixels && fPixels != nullptr)
        std::free(fPixels);
}

bool ImageTexture::SetWrap(int32_t wrapS, int32_t wrapT)
{
    if (!HasGLTexture())
        return false;
    auto mode = [](int32_t code) {
        switch (code) {
        case 1: return GL::TextureWrapMode::CLAMP_TO_EDGE;
        case 2: return GL::TextureWrapMode::CLAMP_TO_BORDER;
        case 3: return GL::TextureWrapMode::MIRRORED_REPEAT;
        // Code 0 and any unknown code fall back to repeat.
        default: return GL::TextureWrapMode::REPEAT;
        }
    };
    GL::ActiveTexture(0);
    GL::BindTexture(GL::TextureTarget::TEXTURE_2D, fGLName);
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_S, mode(wrapS));
    GL::TexParameteri(GL::TextureTarget::TEXTURE_2D, GL::TextureWrapParameter::TEXTURE_WRAP_T, mode(wrapT));
    // Unit 0 ends up active with no 2D texture bound, whatever was bound there before, so a caller
    // about to draw must bind again.
    GL::BindTexture(GL::TextureTarget::TEXTURE_2D, 0);
    return true;
}

}  // namespace Quorv
