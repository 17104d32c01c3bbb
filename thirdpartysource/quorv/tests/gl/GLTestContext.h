#pragma once
// A real headless GL context for the GL layer's tests, and a log capture that
// reads back what the checks and traces wrote.

#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "gl/GLScope.h"
#include "gl/GLWrappers.h"
#include "platform/GLContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuorvTest {

// One context for the whole test program, made current on the main thread.
Quorv::Platform::HeadlessGLContext& SharedContext();

// Fixture: context current, entry points loaded, settings and statistics back
// at their load-time state, GL errors drained, before and after each test.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Starts logging to a fresh file with reports enabled; Text() reads it back.
class LogCapture {
public:
    explicit LogCapture(int32_t logGLErrors = 0, int32_t logGLCalls = 0, int32_t logVerboseVerify = 1);
    ~LogCapture();
    std::string Text() const;
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

// Registers a test's own client services for one scope and takes them off
// again before the registry goes: a registry destroys what is still
// registered, and these objects belong to the test.
class ClientEntry {
public:
    ClientEntry(Quorv::ISystems& systems, Quorv::ClientServices* services) : fSystems(systems)
    {
        systems.SetClientServices(services);
    }
    ~ClientEntry() { fSystems.SetClientServices(nullptr); }
    ClientEntry(const ClientEntry&) = delete;
    ClientEntry& operator=(const ClientEntry&) = delete;

private:
    Quorv::ISystems& fSystems;
};

// Sets every pixel-store parameter back to GL's initial value.
void ResetPixelStore();

// Restores the settings, switches and frame statistics of a freshly loaded module.
void ResetModuleState();

// Calls counted under a wrapper's scope name in this frame's statistics.
inline uint64_t WrapperCalls(const char* name)
{
    uint64_t n = 0;
    for (const auto& [key, count] : Quorv::GL::frameStats.callCounts)
        if (std::string(key) == name)
            n += count;
    return n;
}

}  // namespace QuorvTest
