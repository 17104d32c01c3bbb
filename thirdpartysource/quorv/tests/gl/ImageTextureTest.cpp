// Image texture upload on the software renderer: pixels read back exactly,
// the unpack layout from the row size, video-memory accounting, the BGR and
// BGRA formats this driver refuses as internal formats.
#include "GLTestContext.h"

#include "TestRenderEngine.h"
#include "gl/ImageTexture.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace Quorv;
using namespace Quorv::GL;
using QuorvTest::AdvancedPath;
using QuorvTest::GLTest;

// Textures made here borrow their pixels from fPixels, so a test can change the bytes in place and
// the texture sees them. A second Make refills that vector, so earlier textures of the test must
// not be read from again.
class ImageTextureTest : public GLTest {
protected:
    // A texture over a pixel copy of `rowBytes` per row, filled with a pattern.
    std::unique_ptr<ImageTexture> Make(int format, PixelFormat pf, int width, int height, uint64_t rowBytes)
    {
        auto t = std::make_unique<ImageTexture>(&fEngine.systems);
        t->fInternalFormat = format;
        t->fFormat = pf;
        t->fPixelType = PixelType::UNSIGNED_BYTE;
        t->fWidth = width;
        t->fHeight = height;
        t->fRowBytes = rowBytes;
        // The bytes belong to the fixture's vector, so the texture must not count them as its own.
        t->fOwnsPixels = false;
        // The buffer holds whole rows, padding included: 3 RGB rows of 21 bytes make 63.
        fPixels.assign(static_cast<size_t>(rowBytes * height), 0);
        // The pattern starts 3, 10, 17 and repeats only after 256 bytes, so a swapped channel or a
        // wrong row step shows up as a wrong value.
        for (size_t i = 0; i < fPixels.size(); ++i)
            fPixels[i] = static_cast<uint8_t>(i * 7 + 3);
        t->fPixels = fPixels.data();
        // The analysis sees the pattern as it is now; a test that edits fPixels later has to run
        // it again.
        t->AnalyseAlpha();
        return t;
    }
    std::vector<uint8_t> ReadBack(const ImageTexture& t, GLenum format, int bytes)
    {
        glBindTexture(GL_TEXTURE_2D, t.fGLName);
        // Rows are packed tightly to fit the vector. With an alignment of 4, GL would step 16
        // bytes for a 15-byte RGB row and write past the 45 bytes of a 5 x 3 image.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> out(static_cast<size_t>(t.fWidth * t.fHeight * bytes));
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
    QuorvTest::TestRenderEngine fEngine;
    std::vector<uint8_t> fPixels;
};

// The texture formats with their GL read-back format and bytes per pixel.
struct FormatCase {
    int format;
    PixelFormat pixelFormat;
    GLenum readFormat;
    int bytes;
};
// Each entry reads back in the channel order of its source, so the tests can compare bytes without
// swapping any.
const FormatCase kFormats[] = {{2, PixelFormat::RGBA, GL_RGBA, 4}, {1, PixelFormat::RGB, GL_RGB, 3},
                               {4, PixelFormat::BGRA, GL_BGRA, 4}, {3, PixelFormat::BGR, GL_BGR, 3},
                               {0, PixelFormat::RED, GL_RED, 1}};

TEST_F(ImageTextureTest, PaddedRowsUploadAndReadBackPixelForPixel)
{
    for (const FormatCase& c : kFormats) {
        const int width = 5, height = 3;
        // The padding is a whole number of pixels because GL counts the unpack row length in
        // pixels: 21 bytes of RGB are 7.
        const uint64_t rowBytes = static_cast<uint64_t>(width * c.bytes + 2 * c.bytes);  // two pixels of padding
        auto t = Make(c.format, c.pixelFormat, width, height, rowBytes);
        EXPECT_TRUE(t->BindAndUpload(false));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "format " << c.format;
        EXPECT_TRUE(t->HasGLTexture());
        std::vector<uint8_t> back = ReadBack(*t, c.readFormat, c.bytes);
        // The read-back is tight while the source steps by rowBytes, so for RGB the second row
        // compares byte 15 with byte 21. Padding bytes are not compared.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * c.bytes; ++x)
                ASSERT_EQ(back[static_cast<size_t>(y * width * c.bytes + x)],
                          fPixels[static_cast<size_t>(y * rowBytes + x)])
                    << "format " << c.format << " row " << y << " byte " << x;
        // The upload leaves its unpack settings in place, which is why they can be queried
        // afterwards.
        GLint rowLength = 0, alignment = 0;
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(rowLength, width + 2);
        // Rows of 21 bytes (3-byte pixels) are not 4-aligned: GL must not step 24.
        EXPECT_EQ(alignment, c.bytes == 3 ? 1 : c.bytes);
        GLuint name = t->fGLName;
        glDeleteTextures(1, &name);
    }
}

// A new upload lays its rows out as the texture's own, whatever unpack state
// the GL was left in.
TEST_F(ImageTextureTest, UploadPixelsSetsItsOwnUnpackLayout)
{
    for (const FormatCase& c : kFormats) {
        const int width = 5, height = 3;
        const uint64_t rowBytes = static_cast<uint64_t>(width * c.bytes + 3 * c.bytes);  // three pixels of padding
        auto t = Make(c.format, c.pixelFormat, width, height, rowBytes);
        ASSERT_TRUE(t->BindAndUpload(false));
        std::vector<uint8_t> other(fPixels.size());
        // This pattern starts 1, 14, 27 where the first upload had 3, 10, 17, so an image that was
        // not replaced fails at its first byte.
        for (size_t i = 0; i < other.size(); ++i)
            other[i] = static_cast<uint8_t>(i * 13 + 1);
        // This state would misread the rows: with length 0 and alignment 8, GL steps 16 bytes for
        // a 5-pixel RGB row, while the source rows are 24 bytes apart.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        ASSERT_TRUE(t->UploadPixels(other.data()));
        std::vector<uint8_t> back = ReadBack(*t, c.readFormat, c.bytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * c.bytes; ++x)
                ASSERT_EQ(back[static_cast<size_t>(y * width * c.bytes + x)],
                          other[static_cast<size_t>(y * rowBytes + x)])
                    << "format " << c.format << " row " << y << " byte " << x;
        GLuint name = t->fGLName;
        glDeleteTextures(1, &name);
    }
}

TEST_F(ImageTextureTest, UnpackLayoutOfAlignedRows)
{
    struct Case {
        int format;
        PixelFormat pixelFormat;
        uint64_t rowBytes;
        GLint rowLength;
        GLint alignment;
    };
    // The row length is the row size over the pixel size, as in 4096 / 4 = 1024. RGB takes
    // alignment 4 when its row size divides by 4, as 3000 does; RED stays at 1 even though 1000
    // would divide.
    const Case cases[] = {{2, PixelFormat::RGBA, 4096, 1024, 4},
                          {1, PixelFormat::RGB, 3000, 1000, 4},
                          // A row of 3003 bytes: an alignment of 4 would have
                          // GL read past the copy's end, so 1 is taken.
                          {1, PixelFormat::RGB, 3003, 1001, 1},
                          {0, PixelFormat::RED, 1000, 1000, 1}};
    for (const Case& c : cases) {
        // The image is only 8 pixels wide, so the expected row lengths can come only from
        // rowBytes, not from the width.
        auto t = Make(c.format, c.pixelFormat, 8, 2, c.rowBytes);
        t->BindAndUpload(false);
        GLint rowLength = 0, alignment = 0;
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(rowLength, c.rowLength) << c.format;
        EXPECT_EQ(alignment, c.alignment) << c.format;
        GLuint name = t->fGLName;
        glDeleteTextures(1, &name);
    }
}

TEST_F(ImageTextureTest, BgraIsStoredInAnInternalFormatTheDriverAccepts)
{
    auto t = Make(4, PixelFormat::BGRA, 2, 2, 8);
    // Passing true leaves the texture bound, which the level query below relies on.
    t->BindAndUpload(true);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_RGBA8);
    // Reading as RGBA puts red first. In the BGRA source red is byte 2 (value 17) and blue is byte
    // 0 (value 3), so the two trade places.
    std::vector<uint8_t> rgba = ReadBack(*t, GL_RGBA, 4);
    EXPECT_EQ(rgba[0], fPixels[2]) << "blue and red swapped back through the pixel format";
    EXPECT_EQ(rgba[2], fPixels[0]);
    GLuint name = t->fGLName;
    glDeleteTextures(1, &name);

    // GL_BGRA itself as the internal format is refused and leaves no image.
    while (glGetError() != GL_NO_ERROR) {
    }
    // GL holds an error until it is read, so the loop above empties the flags first; otherwise an
    // older error could pass for the refusal expected here.
    GLuint raw = 0;
    glGenTextures(1, &raw);
    glBindTexture(GL_TEXTURE_2D, raw);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, fPixels.data());
    EXPECT_NE(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Starting at -1 tells a width of 0 written by the query from a query that wrote nothing.
    GLint width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &raw);
}

TEST_F(ImageTextureTest, VideoMemoryCountsEachTextureOnceWithItsLatestSize)
{
    auto t = Make(2, PixelFormat::RGBA, 512, 256, 2048);
    t->BindAndUpload(false);
    // Uploading again at the same size must not add to the total: it stays 512 x 256 x 4 = 524288.
    t->BindAndUpload(false);
    EXPECT_EQ(fEngine.videoMemory, 524288);
    // Half the width replaces the old figure instead of adding to it: 256 x 256 x 4 = 262144. The
    // smaller rows still lie within the buffer that Make filled.
    t->fWidth = 256;
    t->fRowBytes = 1024;
    t->BindAndUpload(false);
    EXPECT_EQ(fEngine.videoMemory, 262144);
    t->fOwnsPixels = false;
    // Ownership passes out of the unique_ptr here, so the test must not touch the texture
    // afterwards; its bytes leave the total.
    ReleaseImageTexture(t.release());
    EXPECT_EQ(fEngine.videoMemory, 0);
}

TEST_F(ImageTextureTest, ExternalTextureIsTakenOverWithoutAnyGLCall)
{
    auto t = Make(2, PixelFormat::RGBA, 2, 2, 8);
    // No texture was generated under this name; the upload should simply adopt it as fGLName.
    t->fExternalName = 7;
    // Logging is switched on around this one call only, so an empty call count means the call
    // itself logged nothing.
    GL::logGLCalls = true;
    EXPECT_TRUE(t->BindAndUpload(false));
    GL::logGLCalls = false;
    EXPECT_EQ(t->fGLName, 7u);
    EXPECT_TRUE(frameStats.callCounts.empty());
}

TEST_F(ImageTextureTest, ImmediateUploadLeavesUnitZeroBoundOtherwiseRestored)
{
    // Declared before the engine so that the flag is set when the engine is built and is restored
    // only after the engine is gone.
    AdvancedPath advanced(true);
    QuorvTest::TestRenderEngine engine;  // its state manager reads the advanced path
    // Make would tie the texture to the fixture's engine, so this one is filled in by hand. It
    // gets no pixels, since only the bindings are examined.
    auto t = std::make_unique<ImageTexture>(&engine.systems);
    t->fInternalFormat = 2;
    t->fFormat = PixelFormat::RGBA;
    t->fPixelType = PixelType::UNSIGNED_BYTE;
    t->fWidth = t->fHeight = 2;
    t->fRowBytes = 8;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The state is loaded after the raw GL calls above, with unit 0 active and nothing bound
    // there.
    engine.states->LoadState(SnapshotKey(0));
    t->BindAndUpload(false);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0) << "restored through the state manager";
    // Another unit is made active first, so finding unit 0 active afterwards shows that the upload
    // switched to it.
    glActiveTexture(GL_TEXTURE3);
    t->BindAndUpload(true);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // This query answers for the active unit, so the check that unit 0 is active also settles
    // whose binding is read.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), t->fGLName);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint name = t->fGLName;
    glDeleteTextures(1, &name);
}

TEST_F(ImageTextureTest, UploadPixelsNeedsATextureAndPixels)
{
    ImageTexture empty(&fEngine.systems);
    EXPECT_EQ(empty.fInternalFormat, 15);
    EXPECT_EQ(empty.fMagFilter, TextureEnumValue::LINEAR);
    EXPECT_FALSE(empty.HasTransparentPixels());
    EXPECT_TRUE(empty.MostlyOpaque());
    EXPECT_FALSE(empty.HasGLTexture());
    // Without a GL name there is nothing to upload into, and the call reports that by returning
    // false.
    EXPECT_FALSE(empty.UploadPixels(nullptr));

    auto t = Make(2, PixelFormat::RGBA, 4, 2, 16);
    t->BindAndUpload(false);
    void* own = t->fPixels;
    // With the texture's own pixels gone too, a null argument leaves no source, so the upload is
    // refused although the GL texture exists.
    t->fPixels = nullptr;
    EXPECT_FALSE(t->UploadPixels(nullptr));
    // 4 x 2 pixels of 4 bytes fill exactly 32 bytes without padding, so the whole read-back can be
    // compared at once.
    std::vector<uint8_t> other(32, 0x5A);
    EXPECT_TRUE(t->UploadPixels(other.data()));
    EXPECT_EQ(ReadBack(*t, GL_RGBA, 4), other);
    t->fPixels = own;
    GLuint name = t->fGLName;
    glDeleteTextures(1, &name);
}

TEST_F(ImageTextureTest, TransparencyAnalysis)
{
    auto t = Make(2, PixelFormat::RGBA, 4, 1, 16);
    // Byte 3 of each RGBA pixel is its alpha. The pattern left other values there (24 in the first
    // pixel), so all four are made opaque.
    for (int i = 0; i < 4; ++i)
        fPixels[static_cast<size_t>(i * 4 + 3)] = 255;
    t->AnalyseAlpha();
    EXPECT_FALSE(t->HasTransparentPixels());
    EXPECT_TRUE(t->MostlyOpaque());
    fPixels[3] = 10;
    fPixels[7] = 10;
    fPixels[11] = 10;
    t->AnalyseAlpha();
    EXPECT_TRUE(t->HasTransparentPixels());
    EXPECT_FALSE(t->MostlyOpaque()) << "3 translucent to 1 opaque";
    // With no opaque pixel left MostlyOpaque turns true again, so it cannot stand in for
    // HasTransparentPixels.
    fPixels[15] = 10;
    t->AnalyseAlpha();
    EXPECT_TRUE(t->HasTransparentPixels());
    EXPECT_TRUE(t->MostlyOpaque()) << "no pixel of alpha 255: no ratio to exceed";
}

TEST_F(ImageTextureTest, AttachmentReadIntoAPixelPackBuffer)
{
    // A pixel buffer name of 0 is answered with 1; the successful read below returns 0.
    EXPECT_EQ(ReadAttachmentToPixelBuffer(0, 0, 0, 0, 1, 1, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE), 1);
    GLuint fbo = 0, texture = 0, buffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t source[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Row length 0 means rows as wide as the image. A length left by an earlier upload would make
    // GL step past the 8 bytes of each source row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, source);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, 16, nullptr, GL_STREAM_READ);
    // The buffer is unbound again, so the read has to bind it by itself.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    EXPECT_EQ(ReadAttachmentToPixelBuffer(0, buffer, 0, 0, 2, 2, PixelFormat::RGBA, PixelType::UNSIGNED_BYTE), 0);
    GLint readBuffer = -1;
    // The read buffer is state of the bound framebuffer, so it is queried while fbo is still
    // bound.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    EXPECT_EQ(readBuffer, GL_NONE);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    const uint8_t* mapped = static_cast<const uint8_t*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(std::memcmp(mapped, source, 16), 0);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
