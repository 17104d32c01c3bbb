#pragma once
// An image in memory and, once uploaded, the GL texture made from it. The
// material code creates and fills image textures; the GL routines here bind,
// upload and release them. The owner is the engine's Systems object, through
// which the texture reaches the render engine's GL state manager and its
// video-memory total.

#include "gl/GLEnums.h"
#include "gl/GLHeaders.h"
#include "gl/ImageHolder.h"

#include <cstdint>

namespace Quorv {

class GLStateMgr;
class Systems;

class ImageTexture {
public:
    // An empty texture: no pixels, no GL texture, formats not yet chosen.
    explicit ImageTexture(Systems* owner);
    // A texture over a pixel buffer: the internal format follows the bytes per
    // pixel (1 -> 0, 3 -> 1, 4 or 16 -> 2, any other -> 1 with the pixel format
    // forced to 3); typeCode and formatCode are the pixel type and pixel format
    // codes. With analyseAlpha the transparency analysis runs at once.
    ImageTexture(Systems* owner, uint64_t id, void* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                 uint64_t rowBytes, int32_t typeCode, int32_t formatCode, bool ownsPixels, bool analyseAlpha);
    // Frees the pixels it owns (std::free); the GL texture is released by
    // ReleaseImageTexture or the owner.
    ~ImageTexture();
    ImageTexture(const ImageTexture&) = delete;
    ImageTexture& operator=(const ImageTexture&) = delete;

    // Creates the GL texture on first use, binds it on texture unit 0, sets
    // unpack layout, filters, wrapping and (mipmapped, advanced path) the
    // level-of-detail parameters, uploads the pixels and books the size in the
    // owner's video-memory total. With `immediate` false the binding goes
    // through the state manager and unit 0 is restored afterwards; with it
    // true the texture stays bound and GL finishes the upload. Always true.
    bool BindAndUpload(bool immediate);
    // Uploads pixels (null: the texture's own) into the existing GL texture
    // without touching its parameters; false without a texture or pixels.
    bool UploadPixels(const void* pixels, int64_t unusedA = 0, int64_t unusedB = 0);
    // The GL texture exists and GL confirms the name.
    bool HasGLTexture() const;
    // Binds the texture on unit 0 directly, past the state manager's stacks.
    void Bind() const;
    // Sets both wrap modes (codes 0 repeat, 1 clamp to edge, 2 clamp to border,
    // 3 mirrored repeat) on the live GL texture; false without one.
    bool SetWrap(int32_t wrapS, int32_t wrapT);
    // Reruns the transparency analysis (after the pixels changed).
    void AnalyseAlpha();

    bool HasTransparentPixels() const { return fHasTransparency; }
    bool MostlyOpaque() const { return fMostlyOpaque; }

    Systems* fOwner = nullptr;
    uint64_t fRowBytes = 0;
    int64_t fID = -1;
    GLuint fGLName = 0;
    GLuint fExternalName = 0;  // a texture made elsewhere: never deleted here
    bool fOwnsPixels = true;
    int32_t fHeight = 0;
    int32_t fWidth = 0;
    int32_t reserved1 = 0;
    GL::PixelFormat fFormat = static_cast<GL::PixelFormat>(15);  // not yet chosen
    GL::PixelType fPixelType = static_cast<GL::PixelType>(9);    // not yet chosen
    int32_t fInternalFormat = 15;  // image format 0 to 14; 15 not yet chosen
    void* fPixels = nullptr;       // freed with std::free when fOwnsPixels is set
    GL::TextureEnumValue fMagFilter = GL::TextureEnumValue::LINEAR;
    GL::TextureEnumValue fMinFilter = GL::TextureEnumValue::LINEAR;
    int32_t fMaxLOD = 0;
    int32_t fMinLOD = 0;
    int32_t fBaseLevel = 0;
    int32_t fMaxLevel = 0;
    bool fMipmaps = false;
    bool fHasTransparency = false;
    bool fMostlyOpaque = true;
    bool fUploaded = false;
    uint64_t fVRAMBytes = 0;
    int64_t reserved3 = 0;
    // Members the texture's own field list does not name but the render
    // passes read, after that list so that its order stays as it is: the
    // forward object pass and its texture units take the texture's modulate
    // byte, the fixed-function texture coordinates take its u/v extent, and
    // the engine core's texture streaming takes the requested size.
    // Non-zero: the texture's colour is multiplied by the object's colour.
    uint8_t modulate = 0;
    // The part of texture space the image spans; coordinates handed to the
    // fixed-function pipeline are divided by its width and height.
    float uMin = 0;
    float uMax = 1;
    float vMin = 0;
    float vMax = 1;
    // The size the host asked for when the texture was made for a mesh.
    uint16_t requestedSize = 0;

private:
    GLStateMgr* StateMgr() const;
    uint64_t* VideoMemoryTotal() const;
};

// Gives a texture's GPU storage back: deletes its GL texture, takes its
// bytes off the owner's video-memory total and zeroes both; a borrowed
// texture (someone else's GL name) or null is left alone.
void ReleaseTexture(ImageTexture* texture);

// Releases one image texture: deletes its GL texture (unless it is someone
// else's) and takes its bytes off the owner's total, frees owned pixels and
// deletes the object. Null is skipped.
void ReleaseImageTexture(ImageTexture* texture);

// Copies a rectangle of a colour attachment of the bound read framebuffer
// into a pixel-pack buffer without waiting (the caller maps it later). Leaves
// the read buffer at none. 1 when pixelBuffer is 0 (nothing done), else 0.
int ReadAttachmentToPixelBuffer(int attachment, GLuint pixelBuffer, int x, int y, int width, int height,
                                GL::PixelFormat format, GL::PixelType type);

}  // namespace Quorv
