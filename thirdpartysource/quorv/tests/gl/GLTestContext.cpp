/*
 * Gives the GL tests one process-wide headless context, a known state to start from, and a way to
 * read the log back. The fixture makes the context current, resets settings, frame statistics and
 * pixel storage, and drains GL errors before a test; afterwards it resets the module state and
 * drains errors again. The scope objects sit on top of that: one sends the log to its own
 * temporary file, the other forces the advanced or the basic path. Both change process-wide
 * settings, so they belong in the test body, after the fixture's reset.
 */
#include "ydgldriver/DriverStrings.h"
#include "GLTestContext.h"

#include "gl/GLLoader.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QuorvTest {

Quorv::Platform::HeadlessGLContext& SharedContext()
{
    static std::unique_ptr<Quorv::Platform::HeadlessGLContext> context = [] {
        std::string error;
        auto made = Quorv::Platform::HeadlessGLContext::Create(&error);
        if (!made) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::abort();
        }
        // Entry points are loaded against the current context, so this comes before
        // LoadEntryPoints. Either failure aborts the whole program, as the tests that share this
        // context could not run.
        made->MakeCurrent();
        if (!Quorv::GL::LoadEntryPoints().loaded) {
            std::fprintf(stderr, "GL entry points could not be loaded\n");
            std::abort();
        }
        return made;
    }();
    return *context;
}

void ResetModuleState()
{
    Quorv::DebugSettings& settings = Quorv::DebugSettings::Get();
    settings.StopLogging();
    settings.enableVerboseVerify = false;
    settings.stopVerboseVerify = false;
    settings.quorvAssert = 0.0;
    settings.lastAssertTime = 0;
    settings.forceBasicGL = false;
    settings.quorvNoOp = false;
    settings.framerateMgrEnabled = true;
    settings.framerateThreaded = true;
    Quorv::GL::frameStats = Quorv::GL::FrameStats{};
}

void GLTest::SetUp()
{
    SharedContext().MakeCurrent();
    ResetModuleState();
    glViewport(0, 0, SharedContext().Width(), SharedContext().Height());
    ResetPixelStore();
    // glGetError returns and clears one flag per call and GL may hold several, so one call might
    // leave an old error for the test to trip over.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void ResetPixelStore()
{
    // GL's initial pixel-store state, so that no test sees another's layout.
    for (GLenum rows : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_IMAGE_HEIGHT,
                        GL_UNPACK_SKIP_IMAGES, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS,
                        GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_IMAGES})
        glPixelStorei(rows, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
}

void GLTest::TearDown()
{
    ResetModuleState();
    SharedContext().MakeCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
}

LogCapture::LogCapture(int32_t logGLErrors, int32_t logGLCalls, int32_t logVerboseVerify)
{
    // mkstemp writes the unique suffix over the six X characters, so this has to be a writable
    // array. It also creates the file; the descriptor is closed at once because the path is what
    // gets used.
    char name[] = "/tmp/quorv-log-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    fPath = name;
    // Each capture has its own file: an open log would otherwise stay in use.
    Quorv::DebugSettings::Get().StopLogging();
    Quorv::DebugSettings::Get().BeginLogging(fPath, logGLErrors, logGLCalls, 0, 0, logVerboseVerify);
    Quorv::DebugSettings::Get().enableVerboseVerify = true;
}

LogCapture::~LogCapture()
{
    Quorv::DebugSettings::Get().StopLogging();
    std::remove(fPath.c_str());
}

std::string LogCapture::Text() const
{
    std::ifstream in(fPath, std::ios::binary);
    std::stringstream text;
    // With an empty log this inserts nothing and sets the stream's fail bit, but str() still
    // returns an empty string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace QuorvTest

#include "TestRenderEngine.h"
#include "gl/RenderingCapabilities.h"

namespace QuorvTest {

// The initializers read the three old values before the body overwrites them, so nested objects
// unwind correctly in reverse order.
AdvancedPath::AdvancedPath(bool on)
    : fSaved(Quorv::RenderingCapabilities::Instance().advancedRendering),
      fSavedMesa(YDGLDriver::ReportAsHardware()),
      fSavedBasic(Quorv::DebugSettings::Get().forceBasicGL)
{
    Quorv::RenderingCapabilities::Instance().advancedRendering = on ? 1 : 0;
    // A render engine made meanwhile detects the same path on Mesa.
    YDGLDriver::ReportAsHardware() = on;
    Quorv::DebugSettings::Get().forceBasicGL = !on;
}

AdvancedPath::~AdvancedPath()
{
    Quorv::RenderingCapabilities::Instance().advancedRendering = fSaved;
    YDGLDriver::ReportAsHardware() = fSavedMesa;
    Quorv::DebugSettings::Get().forceBasicGL = fSavedBasic;
}

}  // namespace QuorvTest
