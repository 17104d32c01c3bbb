/*
 * Converts images between the host's pixel views, tightly packed RawImages and PNG data. Copying a
 * view drops its row padding, and the later steps rely on that by indexing pixels without a row
 * length. PrepareTexture builds on this: it reorders channels, settles alpha, merges a mask and
 * scales the result. Failures are reported as false, without an error text.
 */
#include "Textures.h"

#include <lodepng.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Quorv {

// The limits lie midway between neighbouring powers of two, so a side goes to the nearer one and a
// tie goes down: 48 gives 32 and 49 gives 64. Results stay between 32 and 2048, whatever the
// input.
int32_t RoundedSide(int32_t side)
{
    if (side <= 48) return 32;
    if (side <= 96) return 64;
    if (side <= 192) return 128;
    if (side <= 384) return 256;
    if (side <= 768) return 512;
    if (side <= 1536) return 1024;
    return 2048;
}

// When limited, the longer rounded side becomes 256 and the other follows the ratio of the rounded
// sides, not of the original ones. For example, 500 x 100 rounds to 512 x 128, a ratio of 4, and
// ends as 256 x 64.
void PreparedSize(int32_t width, int32_t height, bool limited, int32_t& outWidth, int32_t& outHeight)
{
    outWidth = RoundedSide(width);
    outHeight = RoundedSide(height);
    if (limited && (outWidth > 256 || outHeight > 256)) {
        double ratio = double(outWidth) / double(outHeight);
        if (ratio > 1) {
            outWidth = 256;
            outHeight = int32_t(256 / ratio);
        } else {
            outHeight = 256;
            outWidth = int32_t(256 * ratio);
        }
    }
}

namespace {

// The copying code relies on these checks: a non-null buffer, positive sides and rows at least as
// long as their pixels. The row product is taken in 64 bits so that a large width cannot overflow
// it.
bool Readable(const PixelView& image, int32_t minBytesPerPixel, int32_t maxBytesPerPixel)
{
    return image.pixels && image.width > 0 && image.height > 0 && image.bytesPerPixel >= minBytesPerPixel &&
           image.bytesPerPixel <= maxBytesPerPixel &&
           int64_t(image.bytesPerRow) >= int64_t(image.width) * image.bytesPerPixel;
}

RawImage ScaleNearest(const RawImage& source, int32_t width, int32_t height)
{
    RawImage out;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = source.bytesPerPixel;
    out.pixels.resize(size_t(width) * height * source.bytesPerPixel);
    const size_t bpp = size_t(source.bytesPerPixel);
    for (int32_t i = 0; i < height; ++i) {
        // Rounding down keeps the source row below source.height. Going from 2 rows to 4 reads
        // rows 0, 0, 1, 1. The 64-bit product avoids overflow on large images.
        int32_t sy = int32_t(int64_t(i) * source.height / height);
        for (int32_t j = 0; j < width; ++j) {
            int32_t sx = int32_t(int64_t(j) * source.width / width);
            const uint8_t* from = &source.pixels[(size_t(sy) * source.width + sx) * bpp];
            uint8_t* to = &out.pixels[(size_t(i) * width + j) * bpp];
            for (size_t k = 0; k < bpp; ++k) to[k] = from[k];
        }
    }
    return out;
}

}  // namespace

// On failure out is left untouched. On success its rows are exactly width * bytesPerPixel long,
// whatever the row length of the view.
bool CopyImage(const PixelView& image, RawImage& out)
{
    if (!Readable(image, 1, 4)) return false;
    out.width = image.width;
    out.height = image.height;
    out.bytesPerPixel = image.bytesPerPixel;
    const size_t row = size_t(image.width) * image.bytesPerPixel;
    out.pixels.resize(row * image.height);
    for (int32_t y = 0; y < image.height; ++y)
        std::copy_n(image.pixels + size_t(y) * image.bytesPerRow, row, &out.pixels[row * y]);
    return true;
}

bool CopyColourImage(const PixelView& image, RawImage& out)
{
    if (!CopyImage(image, out)) return false;
    const size_t bpp = size_t(out.bytesPerPixel);
    if (bpp >= 3) return true;
    const size_t count = size_t(out.width) * out.height;
    std::vector<uint8_t> rgb(count * 3);
    // Images of 1 or 2 bytes per pixel become grey RGB from the first byte of each pixel. A second
    // byte is dropped.
    for (size_t p = 0; p < count; ++p) rgb[p * 3] = rgb[p * 3 + 1] = rgb[p * 3 + 2] = out.pixels[p * bpp];
    out.pixels = std::move(rgb);
    out.bytesPerPixel = 3;
    return true;
}

bool PrepareTexture(const PixelView& image, const PixelView* mask, bool limited, RawImage& out)
{
    if (!Readable(image, 3, 4)) return false;
    RawImage work;
    CopyImage(image, work);
    const size_t bpp = size_t(work.bytesPerPixel);
    const size_t count = size_t(work.width) * work.height;
    bool alphaAllZero = bpp == 4;
    for (size_t p = 0; p < count; ++p) {
        uint8_t* px = &work.pixels[p * bpp];
        // Swaps the first and third channel, turning BGR order into RGB or the reverse. The fourth
        // byte stays in place.
        std::swap(px[0], px[2]);
        if (bpp == 4 && px[3] != 0) alphaAllZero = false;
    }
    // An alpha channel that is 0 in every pixel is taken as unused and made opaque, as the image
    // would otherwise be wholly invisible. A single nonzero alpha keeps the channel as it is.
    if (alphaAllZero)
        for (size_t p = 0; p < count; ++p) work.pixels[p * 4 + 3] = 255;

    // The mask replaces whatever alpha the image had, including the 255 filled in above. A mask
    // that is not readable is ignored and the texture is still prepared.
    if (mask && mask->bytesPerPixel > 0 && Readable(*mask, 1, 16)) {
        // The mask's values, one per pixel of the image.
        std::vector<uint8_t> alpha(count);
        // A 1-byte mask is stretched to the image's size. A wider one is not scaled but repeated
        // like a tile, using the first byte of each pixel: with a mask 64 wide, column 70 reads
        // column 6.
        if (mask->bytesPerPixel == 1) {
            RawImage m;
            CopyImage(*mask, m);
            RawImage scaled = ScaleNearest(m, work.width, work.height);
            alpha = scaled.pixels;
        } else {
            for (int32_t y = 0; y < work.height; ++y)
                for (int32_t x = 0; x < work.width; ++x)
                    alpha[size_t(y) * work.width + x] =
                        mask->pixels[size_t(y % mask->height) * mask->bytesPerRow +
                                     size_t(x % mask->width) * mask->bytesPerPixel];
        }
        // A 3-byte image has no room for alpha, so it is widened first. The loop below writes at p
        // * 4 + 3 and would run past a 3-byte buffer.
        if (bpp == 3) {
            RawImage rgba;
            rgba.width = work.width;
            rgba.height = work.height;
            rgba.bytesPerPixel = 4;
            rgba.pixels.resize(count * 4);
            for (size_t p = 0; p < count; ++p) {
                for (size_t k = 0; k < 3; ++k) rgba.pixels[p * 4 + k] = work.pixels[p * 3 + k];
            }
            work = std::move(rgba);
        }
        for (size_t p = 0; p < count; ++p) work.pixels[p * 4 + 3] = alpha[p];
    }

    int32_t width = 0, height = 0;
    PreparedSize(work.width, work.height, limited, width, height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Scaling comes last so that colour and mask alpha are sampled at the same positions.
    out = ScaleNearest(work, width, height);
    return true;
}

bool WritePng(const RawImage& image, const std::string& path)
{
    LodePNGColorType type = image.bytesPerPixel == 4 ? LCT_RGBA : image.bytesPerPixel == 1 ? LCT_GREY : LCT_RGB;
    int32_t channels = image.bytesPerPixel == 4 ? 4 : image.bytesPerPixel == 1 ? 1 : 3;
    // A 2-byte image is treated as RGB here, so a tightly packed one fails this size check instead
    // of being read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * image.height * size_t(channels))
        return false;
    // Stored as the colour type asked for, never converted to a smaller one
    // (palette, grey) that a reader expecting RGB or RGBA would not take.
    lodepng::State state;
    state.encoder.auto_convert = 0;
    state.info_raw.colortype = type;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = type;
    state.info_png.color.bitdepth = 8;
    std::vector<unsigned char> png;
    // Encoding finishes in memory before the file is opened, so an encoding failure does not
    // truncate an existing file.
    if (lodepng::encode(png, image.pixels.data(), unsigned(image.width), unsigned(image.height), state) != 0)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

RawImage Gradient(const float first[3], const float second[3])
{
    RawImage out;
    out.width = out.height = 512;
    out.bytesPerPixel = 4;
    out.pixels.resize(512 * 512 * 4);
    for (int n = 0; n < 512; ++n) {
        // The top row has t = 511/512 and is almost the second colour, while the bottom row has t
        // = 0 and is exactly the first. Components are expected within 0 to 1, since a product
        // above 255 does not fit the byte.
        double t = double(511 - n) / 512.0;
        uint8_t rgb[3];
        for (int k = 0; k < 3; ++k) rgb[k] = uint8_t(int(((1 - t) * first[k] + t * second[k]) * 255));
        for (int x = 0; x < 512; ++x) {
            uint8_t* px = &out.pixels[(size_t(n) * 512 + x) * 4];
            px[0] = rgb[0];
            px[1] = rgb[1];
            px[2] = rgb[2];
            px[3] = 255;
        }
    }
    return out;
}

// The outputs are assigned only after a full decode, so on failure they keep their values. A
// channels value of 4 gives RGBA and any other value gives RGB, both with 8 bits per channel.
bool DecodePng(const uint8_t* data, size_t size, int32_t channels, std::vector<uint8_t>& pixels, int32_t& width,
               int32_t& height)
{
    unsigned w = 0, h = 0;
    LodePNGState state;
    lodepng_state_init(&state);
    // Reads only the header, so an oversized image is turned down before memory for its pixels is
    // allocated. The product is taken in 64 bits because two 32-bit sides could overflow.
    unsigned error = lodepng_inspect(&w, &h, &state, data, size);
    lodepng_state_cleanup(&state);
    if (error != 0 || w == 0 || h == 0 || uint64_t(w) * h > kMaxDecodedPixels) return false;
    std::vector<unsigned char> decoded;
    if (lodepng::decode(decoded, w, h, data, size, channels == 4 ? LCT_RGBA : LCT_RGB, 8) != 0) return false;
    pixels = std::move(decoded);
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

bool ReadPng(const std::string& path, int32_t channels, std::vector<uint8_t>& pixels, int32_t& width,
             int32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodePng(data.data(), data.size(), channels, pixels, width, height);
}

}  // namespace Quorv
