// Capability detection: the decision rules on faked driver strings, and the
// record this machine's software renderer yields.
#include "ydgldriver/DriverStrings.h"
#include "GLTestContext.h"

#include "gl/RenderingCapabilities.h"

namespace {

using namespace Quorv;
using QuorvTest::GLTest;

class CapabilitiesTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        fSaved = RenderingCapabilities::Instance();
        fSavedReport = YDGLDriver::ReportAsHardware();
        RenderingCapabilities::Instance() = RenderingCapabilities{};
    }
    void TearDown() override
    {
        RenderingCapabilities::Instance() = fSaved;
        YDGLDriver::ReportAsHardware() = fSavedReport;
        GLTest::TearDown();
    }
    RenderingCapabilities fSaved;
    bool fSavedReport = false;
};


const char* kFBO = "GL_ARB_multitexture GL_ARB_framebuffer_object GL_EXT_texture_filter_anisotropic";

TEST_F(CapabilitiesTest, DriverStringRules)
{
    struct Case {
        const char* vendor;
        const char* version;
        const char* extensions;
        bool forceBasic;
        int32_t advanced;
        int32_t vendorCode;
    };
    const Case cases[] = {
        {"NVIDIA Corporation", "4.6.0 NVIDIA 535", kFBO, false, 1, kGPUVendorNVIDIA},
        {"ATI Technologies NVIDIA", "4.5", kFBO, false, 1, kGPUVendorATI},
        {"Intel", "4.6 Build 31", kFBO, false, 1, kGPUVendorIntel},
        {"Someone", "4.5", kFBO, false, 1, -7},
        {"Mesa/X.org", "4.5 (Compatibility Profile) Mesa 22.3.6", kFBO, false, 0, -7},
        {"Parallels and Intel", "2.1", kFBO, false, 0, kGPUVendorIntel},
        {"Someone", "2.1 build 1.1.0", kFBO, false, 0, -7},
        {"Someone", "", kFBO, false, 1, -7},
        {"Someone", "4.5", kFBO, true, 0, -7},
    };
    for (const Case& c : cases) {
        RenderingCapabilities::Instance() = RenderingCapabilities{};
        // Left over from an earlier detection: every target allowed.
        for (bool& target : RenderingCapabilities::Instance().offscreenTargets)
            target = true;
        DebugSettings::Get().forceBasicGL = c.forceBasic;
        int32_t vendor = -7;
        int32_t answer = DetectRenderingCapabilities(DriverStrings{c.vendor, c.version, c.extensions}, &vendor);
        const RenderingCapabilities& caps = RenderingCapabilities::Instance();
        EXPECT_EQ(answer, c.advanced) << c.vendor << " / " << c.version;
        EXPECT_EQ(caps.advancedRendering, c.advanced) << c.version;
        EXPECT_EQ(vendor, c.vendorCode) << c.vendor;
        EXPECT_EQ(caps.hasFramebufferObjects, !c.forceBasic) << c.version;
        // On the advanced path the framebuffer test (on this machine's context,
        // where it passes) sets the four targets; otherwise they are cleared.
        EXPECT_EQ(caps.offscreenTargets[kAllowEffectTwo], c.advanced == 1) << c.version;
        EXPECT_EQ(caps.offscreenTargets[kAllowEffectThree], c.advanced == 1) << c.version;
        EXPECT_EQ(caps.offscreenTargets[kAllowEffectOne], c.advanced == 1) << c.version;
        EXPECT_EQ(caps.offscreenTargets[kAllowShadows], c.advanced == 1) << c.version;
    }
}

TEST_F(CapabilitiesTest, MissingExtensionsSkipTheFramebufferTestAndFlagsOnlyGrow)
{
    DetectRenderingCapabilities(DriverStrings{"Someone", "4.5", ""}, nullptr);
    const RenderingCapabilities& caps = RenderingCapabilities::Instance();
    EXPECT_EQ(caps.advancedRendering, 1);
    EXPECT_FALSE(caps.hasFramebufferObjects);
    EXPECT_FALSE(caps.offscreenTargets[kAllowEffectTwo]);

    DetectRenderingCapabilities(DriverStrings{"Someone", "4.5", kFBO}, nullptr);
    DetectRenderingCapabilities(DriverStrings{"Someone", "4.5", "GL_ARB_multitexture"}, nullptr);
    EXPECT_TRUE(caps.hasFramebufferObjects) << "set once, never cleared";
    EXPECT_TRUE(caps.hasAnisotropicFiltering);
}

// The driver here is Mesa's software renderer: as it reports itself, the
// basic path; reported as a hardware driver (the stand-in's switch), the
// advanced path with the framebuffer test.
TEST_F(CapabilitiesTest, ThisMachineIsMesaAndKeepsTheBasicPathUnlessReportedAsHardware)
{
    int32_t vendor = 0;
    YDGLDriver::ReportAsHardware() = false;
    EXPECT_EQ(DetectRenderingCapabilities(&vendor), 0);
    const RenderingCapabilities& caps = RenderingCapabilities::Instance();
    EXPECT_NE(GL::GetString(GL::StringName::VERSION).find("Mesa"), std::string::npos);
    EXPECT_TRUE(caps.hasFramebufferObjects);
    EXPECT_FALSE(caps.offscreenTargets[kAllowEffectTwo]);
    EXPECT_EQ(caps.countLimit, 8);
    EXPECT_EQ(vendor, 0) << "Mesa is none of the three vendors";

    YDGLDriver::ReportAsHardware() = true;
    EXPECT_EQ(GL::GetString(GL::StringName::VERSION).find("Mesa"), std::string::npos);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GL::frameStats = GL::FrameStats{};
    GL::logGLCalls = true;
    EXPECT_EQ(DetectRenderingCapabilities(&vendor), 1);
    GL::logGLCalls = false;
    for (bool target : caps.offscreenTargets)
        EXPECT_TRUE(target) << "the framebuffer test passed";
    EXPECT_TRUE(caps.hasAnisotropicFiltering);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The test goes through the wrappers: three textures, one framebuffer
    // with four attachments, one status check.
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::GenTextures"), 3u);
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::TexImage2D"), 3u);
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::FramebufferTexture2D"), 4u);
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::CheckFramebufferStatus"), 1u);
    EXPECT_EQ(QuorvTest::WrapperCalls("Quorv::GL::DeleteTextures"), 3u);

    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the test restores the framebuffer binding";
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(texture)) << "and the texture binding";
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(CapabilitiesTest, AccessorAnswersOneRecordWithItsInitialValues)
{
    RenderingCapabilities* first = &RenderingCapabilities::Instance();
    EXPECT_EQ(first, &RenderingCapabilities::Instance());
    EXPECT_EQ(first->countLimit, 8);
    EXPECT_EQ(first->advancedRendering, 0);
    EXPECT_FALSE(first->hasFramebufferObjects);
}

TEST_F(CapabilitiesTest, LargestTextureSizeOfTheShadowMapFormat)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    int32_t size = LargestTextureSize(5, GL::PixelFormat::DEPTH_COMPONENT);
    // The software renderer the tests run on takes a depth texture of its
    // largest size, so that size is the answer (half of it only on refusal).
    EXPECT_EQ(size, maxSize);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
