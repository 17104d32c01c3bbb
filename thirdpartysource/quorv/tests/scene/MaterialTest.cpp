/*
 * Checks how MaterialMgr turns a provider's answers into materials, textures and background
 * records. The fake providers below supply images, colours and flags, and the tests read the
 * results back through Find or the returned record. Textures made on the thread the fixture
 * registers as the main one are uploaded at once, and those made elsewhere wait until
 * UploadPendingTextures runs on it. Ownership differs by kind: the material textures tested here
 * hold their own copy of the pixels, while a background texture takes over the buffer it is
 * handed.
 */
#include "graphicsengine/MaterialMgr.h"

#include "common/IBackgroundProvider.h"
#include "common/SceneProviders.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"

#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// A provider with a 4 x 2 RGBA colour image and a 4 x 2 one-byte mask.
class FakeMaterialProvider : public IMaterialProvider {
public:
    FakeMaterialProvider() : pixels(4 * 2 * 4, 255), mask(4 * 2, 128)
    {
        // Byte 3 is the alpha of the first pixel. The other seven stay at 255, so the image has
        // transparency and is still mostly opaque.
        pixels[3] = 0;  // one transparent pixel of eight
    }
    // Keeps the identifier and counts the calls, so a test can tell whether the manager consulted
    // the provider at all.
    bool SetMaterial(uint64_t id) override
    {
        selected = id;
        ++calls;
        return true;
    }
    bool GetColorTexture(TextureImage& image) override
    {
        if (!withImage)
            return false;
        // The image points into this object's vector, so the pointer is good only while the
        // provider lives. Rows are packed: 4 pixels of 4 bytes make 16.
        image.pixels = pixels.data();
        image.width = 4;
        image.height = 2;
        image.channels = 4;
        image.bytesPerRow = 16;
        return true;
    }
    // The two flags stay unnamed and untouched, so whatever the caller preset in them stands as
    // the answer.
    bool GetMaskTexture(const void*& p, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                        int32_t& bytesPerRow, bool&, bool&) override
    {
        p = mask.data();
        width = 4;
        height = 2;
        bytesPerPixel = 1;
        bytesPerRow = 4;
        return true;
    }
    bool GetTextureColor(int32_t& mode, float rgb[3]) override
    {
        // The colour is filled in whatever the mode is. Choosing between it and the caller's
        // fallback is left to the manager, which is how the tests observe the mode.
        mode = colorMode;
        rgb[0] = 0.1f, rgb[1] = 0.2f, rgb[2] = 0.3f;
        return true;
    }
    bool GetColor(float rgb[3]) override
    {
        // Black differs from the 0.1, 0.2, 0.3 of GetTextureColor, so the finished material shows
        // which of the two answers was used.
        rgb[0] = rgb[1] = rgb[2] = 0;
        return true;
    }
    float GetOpacity() override { return 1.0f; }
    bool UsesColor() override { return true; }
    // Follows the colour image alone: with withImage off this answers false, although
    // GetMaskTexture still supplies a mask.
    bool HasTextures() override { return withImage; }

    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;
    uint64_t selected = 0;
    int calls = 0;
    int32_t colorMode = 0;
    bool withImage = true;
};

// The hatch and the gradient come through the provider's own operations.
class PatternProvider : public FakeMaterialProvider {
public:
    // Answers a hatch, and GetImageList below answers gradient keys. Both return false until a
    // test fills in the data, so an untouched provider behaves like one without patterns.
    bool GetGradient(HatchDefinition& definition) override
    {
        if (!withHatch)
            return false;
        definition = hatch;
        return true;
    }
    bool GetImageList(std::vector<GradientKey>& k) override
    {
        k = keys;
        return !keys.empty();
    }
    HatchDefinition hatch;
    bool withHatch = false;
    std::vector<GradientKey> keys;
};

class MaterialTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Makes the test's own thread count as the GL thread. Without it the textures created in
        // the tests would wait as pending instead of being uploaded at once.
        engine.systems.SetMainThreadID(std::this_thread::get_id());
    }
    // A member, so it outlives the managers that the tests make on the stack with a pointer to its
    // systems.
    TestRenderEngine engine;
};

}  // namespace

// A provider that answers the mask's flags: they become the mask texture's.
TEST_F(MaterialTest, TheMaskTakesTheProvidersTransparencyAndOpacityFlags)
{
    struct Flagged : FakeMaterialProvider {
        bool GetMaskTexture(const void*& p, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                            int32_t& bytesPerRow, bool& hasTransparency, bool& opaque) override
        {
            // Records the flags as they arrive, before they are overwritten below, so the test can
            // check the caller's presets.
            presets = {hasTransparency, opaque};
            bool unused[2];
            // The base class gets stand-by flags and the real ones are set afterwards, so the
            // answer for transparency and opacity comes from this class alone.
            const bool answer =
                FakeMaterialProvider::GetMaskTexture(p, width, height, bytesPerPixel, bytesPerRow, unused[0], unused[1]);
            hasTransparency = false;
            opaque = true;
            return answer;
        }
        // Starts as the opposite of the expected pair, so the check also fails if the mask was
        // never asked for.
        std::pair<bool, bool> presets{false, true};
    } provider;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    manager.CreateMaterial(44, fallback, &provider);
    EXPECT_EQ(provider.presets, std::make_pair(true, false)) << "preset: transparent, not opaque";
    std::shared_ptr<Material> material = manager.Find(44);
    ASSERT_TRUE(material && material->fSecondTexture);
    EXPECT_FALSE(material->fSecondTexture->HasTransparentPixels());
    EXPECT_FALSE(material->fSecondTexture->MostlyOpaque()) << "an opaque mask is not 'mostly opaque'";
    // The provider still answers its mask to others (the scene writers, the
    // mesh access): the texture holds a copy of its own.
    const void* again = nullptr;
    int32_t w = 0, h = 0, bytes = 0, row = 0;
    bool transparent = false, opaque = false;
    ASSERT_TRUE(provider.GetMaskTexture(again, w, h, bytes, row, transparent, opaque));
    EXPECT_NE(material->fSecondTexture->fPixels, again);
    ASSERT_NE(material->fSecondTexture->fPixels, nullptr);
    // Different addresses but equal bytes, which together mean a true copy. The length is row
    // bytes times height, 4 * 2 = 8.
    EXPECT_EQ(std::memcmp(material->fSecondTexture->fPixels, again, size_t(row) * size_t(h)), 0);
}

// A mask of four float channels is sampled as it is: no mipmaps, nearest
// filtering both ways (on the shader path).
TEST_F(MaterialTest, AFloatMaskIsNotMipmappedAndFilteredNearest)
{
    // One pixel of 16 bytes, that is four 32-bit floats, pointing at the member below.
    struct FloatMask : FakeMaterialProvider {
        bool GetMaskTexture(const void*& p, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                            int32_t& bytesPerRow, bool&, bool&) override
        {
            p = texel, width = 1, height = 1, bytesPerPixel = 16, bytesPerRow = 16;
            return true;
        }
        float texel[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    } provider;
    // Without a colour image the mask is the one texture left to look at.
    provider.withImage = false;
    // Switches the setting on for this scope and puts it back in the destructor, so it is restored
    // even when an ASSERT returns early. The old value is stored first, because member
    // initialisers run before the constructor body.
    struct ShaderPathOn {
        int32_t saved = RenderingCapabilities::Instance().advancedRendering;
        ShaderPathOn() { RenderingCapabilities::Instance().advancedRendering = 1; }
        ~ShaderPathOn() { RenderingCapabilities::Instance().advancedRendering = saved; }
    } shaderPath;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    manager.CreateMaterial(45, fallback, &provider);
    std::shared_ptr<Material> material = manager.Find(45);
    ASSERT_TRUE(material && material->fSecondTexture);
    const ImageTexture& mask = *material->fSecondTexture;
    // The same format number that the hatch test expects for its texture of four float channels.
    EXPECT_EQ(mask.fInternalFormat, 12);
    EXPECT_FALSE(mask.fMipmaps);
    EXPECT_EQ(mask.fMagFilter, GL::TextureEnumValue::NEAREST);
    EXPECT_EQ(mask.fMinFilter, GL::TextureEnumValue::NEAREST);
}

// The colour image's RGB-order byte picks the pixel format; a texture made
// elsewhere stands in for pixels, and exactly one of the two is expected.
TEST_F(MaterialTest, TheColourImageKeepsItsChannelOrderOrAnExternalTexture)
{
    // Passes on whatever the test put into given, so one class serves all the cases below.
    struct ColourImage : FakeMaterialProvider {
        bool GetColorTexture(TextureImage& image) override
        {
            image = given;
            return true;
        }
        TextureImage given;
    };
    // 16 bytes cover 2 x 2 pixels of four channels. The three-channel cases read the first 12 of
    // them, with 6 bytes to a row.
    std::vector<uint8_t> pixels(2 * 2 * 4, 200);
    struct Case {
        const char* what;
        int32_t channels;
        int32_t rgbOrder;
        bool withPixels;
        uint32_t external;
        bool reported;
        bool texture;
        int32_t pixelFormat;  // for a texture over pixels
    };
    const Case cases[] = {
        {"RGB", 3, 1, true, 0, false, true, 1},
        {"BGR", 3, 0, true, 0, false, true, 3},
        {"RGBA", 4, 1, true, 0, false, true, 2},
        {"BGRA", 4, 0, true, 0, false, true, 4},
        {"external texture alone", 4, 1, false, 77, false, true, -1},
        {"pixels and an external texture", 4, 1, true, 77, true, true, -1},
        {"neither", 4, 1, false, 0, true, false, -1},
    };
    uint64_t id = 60;
    // Provider, log and manager are made anew for each case, so neither a message nor a texture of
    // one case can reach the next.
    for (const Case& c : cases) {
        ColourImage provider;
        provider.given.pixels = c.withPixels ? pixels.data() : nullptr;
        provider.given.width = 2;
        provider.given.height = 2;
        provider.given.channels = c.channels;
        provider.given.bytesPerRow = 2 * c.channels;
        // This field carries the channel order: with 1 the image is read as RGB or RGBA, with 0 as
        // BGR or BGRA.
        provider.given.trailing = c.rgbOrder;
        provider.given.externalTexture = c.external;
        LogCapture log;
        MaterialMgr manager(&engine.systems);
        const float fallback[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        manager.CreateMaterial(++id, fallback, &provider);
        // Both sides are truth values, so a missing message fails as well as an unexpected one.
        EXPECT_EQ(log.Text().find("one or the other, not both") != std::string::npos, c.reported) << c.what;
        std::shared_ptr<Material> material = manager.Find(id);
        ASSERT_TRUE(material) << c.what;
        ASSERT_EQ(material->fColorTexture != nullptr, c.texture) << c.what;
        // Without pixels or an external name the material still exists but has no colour texture,
        // so there is nothing more to check.
        if (!c.texture)
            continue;
        const ImageTexture& texture = *material->fColorTexture;
        // Shows which source won: when both are given, the texture carries the external name 77.
        // For textures made from pixels this is 0.
        EXPECT_EQ(texture.fExternalName, c.external) << c.what;
        if (c.external != 0)
            EXPECT_EQ(texture.fGLName, c.external) << c.what << ": used as it is";
        // The value -1 marks the cases where no pixel format is expected.
        if (c.pixelFormat >= 0)
            EXPECT_EQ(static_cast<int32_t>(texture.fFormat), c.pixelFormat) << c.what;
    }
}

TEST_F(MaterialTest, AMaterialWithATextureAndAMask)
{
    FakeMaterialProvider provider;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    manager.CreateMaterial(42, fallback, &provider);
    EXPECT_EQ(provider.selected, 42u);
    std::shared_ptr<Material> material = manager.Find(42);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->fID, 42u);
    // The 0.2 is the green that GetTextureColor gave, neither the caller's 0.5 nor the black of
    // GetColor.
    EXPECT_EQ(material->fColor[1], 0.2f);
    // With the provider's colour the fourth component is -1, while mode 2 further down keeps the
    // caller's alpha of 1.
    EXPECT_EQ(material->fColor[3], -1.0f);
    EXPECT_EQ(material->fProviderColor, 1) << "mode 0 is not mode 1";
    ASSERT_TRUE(material->fColorTexture);
    ImageTexture& color = *material->fColorTexture;
    EXPECT_EQ(color.fWidth, 4);
    EXPECT_EQ(color.fInternalFormat, 2);
    EXPECT_TRUE(color.HasTransparentPixels());
    EXPECT_TRUE(color.MostlyOpaque()) << "1 of 8 translucent";
    EXPECT_TRUE(color.fUploaded) << "made on the GL thread: uploaded at once";
    EXPECT_NE(color.fPixels, provider.pixels.data()) << "the texture owns its own copy";
    ASSERT_TRUE(material->fSecondTexture);
    EXPECT_EQ(material->fSecondTexture->fInternalFormat, 0);
    EXPECT_TRUE(material->fSecondTexture->fUploaded);
    // A grey mask's pixels show no alpha; the provider's flags, left as
    // preset, say it has transparency and is not opaque.
    EXPECT_TRUE(material->fSecondTexture->HasTransparentPixels());
    EXPECT_TRUE(material->fSecondTexture->MostlyOpaque());
    EXPECT_GT(engine.videoMemory, 0);
    EXPECT_EQ(manager.PendingUploadCount(), 0u);

    // A second creation for the id does nothing.
    manager.CreateMaterial(42, fallback, &provider);
    // The count of SetMaterial calls stays at 1, so the second request ended before the provider
    // was asked.
    EXPECT_EQ(provider.calls, 1);
    // Without a provider no material is made, not even one with the fallback colour.
    manager.CreateMaterial(43, fallback, nullptr);
    EXPECT_FALSE(manager.Find(43));

    // Mode 2 takes the caller's colour.
    provider.colorMode = 2;
    // A new identifier is needed, since a repeated 42 would return the first material with its old
    // colour.
    manager.CreateMaterial(44, fallback, &provider);
    EXPECT_EQ(manager.Find(44)->fColor[0], 0.5f);
    EXPECT_EQ(manager.Find(44)->fColor[3], 1.0f);
    // This shared pointer would keep the material and its textures alive after the manager's map
    // is emptied, so it has to go before the memory count is checked.
    material.reset();
    manager.fMaterials.clear();
    EXPECT_EQ(engine.videoMemory, 0) << "released textures leave the VRAM count";
}

TEST_F(MaterialTest, TexturesMadeOffTheGLThreadWaitForIt)
{
    FakeMaterialProvider provider;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0, 0, 0, 1};
    // The worker's thread identifier is not the registered one, so the material is complete but
    // its textures are left waiting.
    std::thread worker([&] { manager.CreateMaterial(7, fallback, &provider); });
    worker.join();
    ASSERT_TRUE(manager.Find(7));
    EXPECT_FALSE(manager.Find(7)->fColorTexture->fUploaded);
    // Counts one entry although the material has two textures: the single upload below finishes
    // both the colour texture and the mask.
    EXPECT_EQ(manager.PendingUploadCount(), 1u);
    EXPECT_EQ(engine.videoMemory, 0);
    size_t uploaded = 0;
    // A call from any other thread uploads nothing and leaves the entry waiting, so the GL thread
    // can still take it afterwards.
    std::thread other([&] { uploaded = manager.UploadPendingTextures(); });
    other.join();
    EXPECT_EQ(uploaded, 0u) << "only the GL thread uploads";
    EXPECT_EQ(manager.UploadPendingTextures(), 1u);
    EXPECT_TRUE(manager.Find(7)->fColorTexture->fUploaded);
    EXPECT_TRUE(manager.Find(7)->fSecondTexture->fUploaded);
    EXPECT_EQ(manager.PendingUploadCount(), 0u);
}

// A part's material is made and looked up again under one hold of the
// manager's lock: the GL thread releasing unused materials all the while
// never leaves the part without the material it asked for.
TEST_F(MaterialTest, GetOrCreateAnswersTheMaterialItMadeWhileTheGLThreadReleases)
{
    FakeMaterialProvider provider;
    provider.withImage = false;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0, 0, 0, 1};
    // The identifier the worker is busy with. The other thread releases exactly this one, which
    // aims the release at the moment between making and looking up.
    std::atomic<uint64_t> current{0};
    std::atomic<bool> done{false};
    // A plain int is enough: the worker alone changes it, and it is read after the join.
    int missing = 0;
    std::thread part([&] {
        // Identifiers start at 1, so the initial 0 in current names no material that the worker
        // asks for.
        for (uint64_t id = 1; id <= 20000; ++id) {
            current = id;
            if (!manager.GetOrCreateMaterial(id, fallback, &provider))
                ++missing;
        }
        done = true;
    });
    // Runs until the worker has gone through its identifiers, so releases keep happening during
    // the whole sequence.
    while (!done)
        manager.DeleteMaterialNoChecks(current);
    part.join();
    EXPECT_EQ(missing, 0);
}

TEST_F(MaterialTest, HatchDefinitionsAndGradientsBecomeTheColourTexture)
{
    HatchDefinition hatch;
    hatch.transparentBackground = 1;
    hatch.layers.resize(2);
    hatch.layers[1].pixelWidth = 1;
    hatch.layers[1].thickness = 2;
    const std::vector<float> texels = BuildHatchTexels(hatch);
    // Two layers give 8 texels of 4 floats, 32 values in all.
    ASSERT_EQ(texels.size(), 8u * 4);
    // The 2 equals the number of layers and 0.125 is 1 / 8, one texel's share of the width.
    EXPECT_EQ(std::vector<float>(texels.begin(), texels.begin() + 4), (std::vector<float>{2, 0.125f, 1, 0}));
    // The fourth float of texel 5 holds the second layer's thickness of 2, negated because
    // pixelWidth is set.
    EXPECT_EQ(texels[5 * 4 + 3], -2.0f) << "pixel widths are negative thicknesses";

    PatternProvider provider;
    provider.hatch = hatch;
    provider.withHatch = true;
    MaterialMgr manager(&engine.systems);
    const float fallback[4] = {0, 0, 0, 1};
    manager.CreateMaterial(9, fallback, &provider);
    ImageTexture& texture = *manager.Find(9)->fColorTexture;
    // One texel column for each of the 8 texels counted above.
    EXPECT_EQ(texture.fWidth, 8);
    EXPECT_EQ(texture.fInternalFormat, 12) << "four float channels";
    EXPECT_EQ(static_cast<const float*>(texture.fPixels)[0], 2.0f);

    std::vector<GradientKey> keys(2);
    keys[0].position = 0.2f;
    keys[0].color[0] = 1, keys[0].color[1] = 0, keys[0].color[2] = 0, keys[0].color[3] = 1;
    keys[1].position = 0.8f;
    // A channel below 0 gives the byte 0.
    keys[1].color[0] = 0, keys[1].color[1] = -0.5f, keys[1].color[2] = 1, keys[1].color[3] = 1;
    const std::vector<uint8_t> ramp = BuildGradientRamp(keys);
    // The keys sit at 0.2 and 0.8, yet the ramp starts and ends in their full colours: outside the
    // keys the nearest one's colour goes on.
    EXPECT_EQ(std::vector<uint8_t>(ramp.begin(), ramp.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(ramp.end() - 4, ramp.end()), (std::vector<uint8_t>{0, 0, 255, 255}));
    const size_t middle = 64 * 4;  // position 0.504: just past the average stop at 0.5
    // Halfway between the keys red has fallen from 255 and blue has risen from 0 to about 127.5
    // each. The tolerance of 3 takes in rounding and the small step past 0.5.
    EXPECT_NEAR(ramp[middle], 127, 3);
    EXPECT_NEAR(ramp[middle + 2], 128, 3);
    // The larger side decides: 1000 can be halved nine times before it reaches 1 (500, 250, 125,
    // 62, 31, 15, 7, 3, 1), while 500 would give 8.
    EXPECT_EQ(MaxMipLevel(1000, 500), 9);
}

namespace {

// The type chooses what is offered: a raw image for type 4 alone, the sky faces whenever they are
// asked for. No horizon parameters are supplied.
class FakeBackground : public IBackgroundProvider {
public:
    bool GetBackgroundID(uint64_t& id) override
    {
        // The identifier is the same for every object of this class, so a second background made
        // by the same manager meets the first one's record.
        id = 31;
        return true;
    }
    bool GetLegacyParameters(LegacyBackgroundParameters& parameters) override
    {
        parameters.fType = type;
        return true;
    }
    bool GetColor1(float rgb[3]) override
    {
        rgb[0] = 0.5f, rgb[1] = 0.25f, rgb[2] = 0;
        return true;
    }
    // Images are handed over: each answer is a fresh malloc'd buffer.
    static void* Pixels()
    {
        // 2 x 2 pixels of 3 bytes. The buffer is not freed here, because it passes to whoever
        // takes the image.
        void* pixels = std::malloc(12);
        std::memset(pixels, 200, 12);
        return pixels;
    }
    bool GetRawImage(BackgroundImage& image) override
    {
        if (type != 4)
            return false;
        // The address is kept for comparison only, so a test can tell a buffer taken over from one
        // copied.
        image = BackgroundImage{handed = Pixels(), 2, 2, 3, 6, true};
        return true;
    }
    bool GetSkyImages(BackgroundImage faces[6]) override
    {
        // Face 2 has a size but no pixels, while the other five get a buffer each, so one missing
        // face can be told from a missing sky.
        for (int i = 0; i < 6; ++i)
            faces[i] = BackgroundImage{i == 2 ? nullptr : Pixels(), 2, 2, 3, 6, true};
        return true;
    }
    uint16_t type = 4;
    const void* handed = nullptr;
};

// Sky faces as byte lists of 2 x 2 RGB pixels; face 1 is cut short.
class FakeSkyBoxLists : public FakeBackground {
public:
    bool GetSkyBoxParameters(std::vector<uint8_t> faces[6], int32_t averages[18], int32_t& width, int32_t& height,
                             int32_t& bytesPerPixel, int32_t& rowBytes) override
    {
        // Two rows of 6 bytes need 12. Face 1 gets 5, less than a single row, while the sizes
        // given below claim the same for all six.
        for (int i = 0; i < 6; ++i)
            faces[i].assign(i == 1 ? 5 : 12, 90);
        // Sets one of the 18 averages, the first component of the first face, and leaves the
        // others as the caller passed them.
        averages[0] = 90;
        width = height = 2;
        bytesPerPixel = 3;
        rowBytes = 6;
        return true;
    }
};

}  // namespace

// A face list shorter than the size it claims would be read past its end: it
// is reported and that face stays empty, the others are made.
TEST_F(MaterialTest, ASkyFaceListShorterThanItsSizeIsReportedAndSkipped)
{
    LogCapture log;
    MaterialMgr manager(&engine.systems);
    FakeSkyBoxLists sky;
    sky.type = 6;
    BackgroundData* record = manager.CreateBackground(&sky);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(log.Text().find("sky face too small"), std::string::npos) << log.Text();
    // The face's place stays null instead of the later faces moving up, so a face keeps its index.
    EXPECT_EQ(record->fSkyImages[1], nullptr);
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_NE(record->fSkyImages[i], nullptr) << i;
    EXPECT_EQ(record->fSkyAvgColors[0][0], 90);
}

TEST_F(MaterialTest, BackgroundsKeepTheirImageOrSkyFacesAndDefaultHorizon)
{
    LogCapture log;
    MaterialMgr manager(&engine.systems);
    FakeBackground image;
    BackgroundData* record = manager.CreateBackground(&image);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->fID, 31u);
    EXPECT_EQ(record->fColor1[1], 0.25f);
    ASSERT_NE(record->fImage, nullptr);
    EXPECT_EQ(static_cast<int>(record->fImage->fFormat), 3) << "raw images are BGR";
    // Equal addresses mean that no copy was made, unlike the material textures above. The texture
    // must then own the buffer, which the next check confirms.
    EXPECT_EQ(record->fImage->fPixels, image.handed) << "the texture takes the provider's pixels over";
    EXPECT_TRUE(record->fImage->fOwnsPixels);
    EXPECT_TRUE(record->fImage->fUploaded);
    // The provider gives no horizon colours, so this value is the record's default.
    EXPECT_EQ(record->fHorizonColorBottom2[1], 0.6f);
    EXPECT_EQ(record->fRenderDataIndex, ~uint64_t(0));

    FakeBackground sky;
    sky.type = 6;
    // The first record is replaced here, so the pointer to it is not read again after this line.
    BackgroundData* skyRecord = manager.CreateBackground(&sky);
    EXPECT_EQ(manager.fBackgrounds.size(), 1u) << "the same identifier replaces the record";
    int faces = 0;
    // Counts the faces that have a texture: six less the one without pixels.
    for (ImageTexture* face : skyRecord->fSkyImages)
        faces += face != nullptr;
    EXPECT_EQ(faces, 5);
    EXPECT_EQ(skyRecord->fSkyImages[2], nullptr);
    // The text is matched letter for letter, so its spelling has to stay the same as in the logged
    // message.
    EXPECT_NE(log.Text().find("pixels must be allcoated"), std::string::npos);

    FakeBackground horizon;
    horizon.type = 7;
    manager.CreateBackground(&horizon);
    EXPECT_NE(log.Text().find("HorizonParameters required"), std::string::npos);
    // Emptying the map releases the remaining records with their textures, which must bring the
    // memory count back to 0.
    manager.fBackgrounds.clear();
    EXPECT_EQ(engine.videoMemory, 0);
}

// A background image of four float channels is taken as it is: its bytes
// are not read as 8-bit alpha values.
TEST_F(MaterialTest, AFloatBackgroundImageIsNotAnalysedForAlpha)
{
    struct FloatBackground : FakeBackground {
        bool GetRawImage(BackgroundImage& image) override
        {
            // Two pixels of four floats, both with alpha 1. In little-endian memory 1.0f ends in
            // the byte 0x3F, so reading every fourth byte as 8-bit alpha would give 63 and make an
            // opaque image look translucent.
            static const float kTexels[8] = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1};
            // The texels are copied to the heap because the image is handed over with its buffer,
            // and a static array could not be given away like that.
            void* texels = std::malloc(sizeof kTexels);
            std::memcpy(texels, kTexels, sizeof kTexels);
            // 2 pixels wide and 1 high, with 16 bytes to a pixel and 32 to a row.
            image = BackgroundImage{texels, 2, 1, 16, 32, true};
            return true;
        }
    } floats;
    MaterialMgr manager(&engine.systems);
    BackgroundData* record = manager.CreateBackground(&floats);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->fImage, nullptr);
    EXPECT_EQ(record->fImage->fInternalFormat, 12);
    EXPECT_FALSE(record->fImage->HasTransparentPixels());
    EXPECT_TRUE(record->fImage->MostlyOpaque());
    manager.fBackgrounds.clear();
}
