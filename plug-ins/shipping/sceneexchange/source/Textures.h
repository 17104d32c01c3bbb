#pragma once
// Images of an export: texture preparation (channel order, opaque fix, mask
// merged into alpha, power-of-two sides, size limit), PNG encoding and the
// background gradient.

#include <cstdint>
#include <string>
#include <vector>

namespace Quorv {

struct RawImage {
    std::vector<uint8_t> pixels;  // rows of width * bytesPerPixel, top to bottom
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
};

// A source picture as the host delivers it (rows with their own stride).
struct PixelView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t bytesPerRow = 0;
};

// Rounds a side to the power of two the preparation uses.
int32_t RoundedSide(int32_t side);
// The final size of a prepared image: rounded sides, and at most 256 per side
// (keeping the rounded ratio) when limited.
void PreparedSize(int32_t width, int32_t height, bool limited, int32_t& outWidth, int32_t& outHeight);

// Prepares a 3- or 4-byte picture; mask may be null (bytesPerPixel 0). False
// when the picture cannot be read as given.
bool PrepareTexture(const PixelView& image, const PixelView* mask, bool limited, RawImage& out);
// The picture's rows without their padding, as delivered.
bool CopyImage(const PixelView& image, RawImage& out);
// A colour picture as delivered, stored RGBA when it has 4 bytes per pixel
// and RGB otherwise: a picture of 1 or 2 bytes per pixel gives its first
// byte to all three channels.
bool CopyColourImage(const PixelView& image, RawImage& out);

// Writes the image as an 8-bit PNG (grey, RGB or RGBA by bytes per pixel);
// false when it cannot be encoded or written.
bool WritePng(const RawImage& image, const std::string& path);

// The 512 by 512 RGBA gradient from the first colour (bottom row) to the second.
RawImage Gradient(const float first[3], const float second[3]);

// The PNG decoder's size limit: images with more pixels are refused before
// they are decoded.
inline constexpr uint64_t kMaxDecodedPixels = 16u * 1024u * 1024u;
// Decodes a PNG file as 8-bit RGBA (channels 4) or RGB (channels 3); false
// for a file that is not a PNG, is too large or does not decode.
bool ReadPng(const std::string& path, int32_t channels, std::vector<uint8_t>& pixels, int32_t& width,
             int32_t& height);
bool DecodePng(const uint8_t* data, size_t size, int32_t channels, std::vector<uint8_t>& pixels, int32_t& width,
               int32_t& height);

}  // namespace Quorv
