#pragma once
// The graphics module's one process-wide record of run-time switches. The
// debug console sets most fields; checks, traces, the GL layer and the engine
// read them. Fields are read without a lock: a reader on a worker thread may
// see a change one read late.

#include <cstdint>
#include <fstream>
#include <string>

namespace Quorv {

class EngineSettings {
public:
    // The one record, built on first use (safe under concurrent first use).
    static EngineSettings& Get();

    // Failed checks are reported only while this is on.
    bool enableVerboseVerify = false;
    // A reported failure breaks into an attached debugger.
    bool stopVerboseVerify = false;
    // Reports reach the log file while this is 1 or more.
    int32_t logVerboseVerify = 0;
    // Stored levels of the beginLogging options.
    int32_t logGLErrors = 0;
    int32_t logGLCalls = 0;
    int32_t logInterfaceCalls = 0;
    int32_t logIndicesRendered = 0;
    std::string diskPath;
    std::ofstream logFile;
    // Seconds the failure indicator stays on after a failed check; 0 = off.
    double quorvAssert = 0.0;
    // Steady-clock nanoseconds of the last failed check.
    int64_t lastAssertTime = 0;
    bool showDepthBuffer = false;
    // Running number of the shadow map to show; -1 for none.
    int64_t shadowMapToShow = -1;
    // Keeps the module on the basic GL path whatever the driver offers.
    bool forceBasicGL = false;
    // Keeps the advanced GL path on a software renderer that identifies as
    // Mesa (the detection turns it off for Mesa by default). Set from the
    // environment variable QUORV_ADVANCED_ON_MESA=1 when the record is built,
    // so a headless machine on llvmpipe exercises the framebuffer path.
    bool advancedOnMesa = false;
    // When set, the engine's interface operations do nothing.
    bool quorvNoOp = false;

    // Stop logging: the five stored levels become 0, the log file is closed,
    // the path emptied and both GL logging switches turned off.
    void StopLogging();

    // Start logging to `path`: stop first, then store the path and the levels,
    // switch GL error checking on exactly when logGLErrors is 1 and call
    // logging exactly when logGLCalls is 1, and open the log file for
    // appending. An empty path changes nothing and answers false.
    bool BeginLogging(const std::string& path, int32_t logGLErrors, int32_t logGLCalls,
                      int32_t logInterfaceCalls, int32_t logIndicesRendered,
                      int32_t logVerboseVerify);

    // Writes text to the log file and flushes when the file is open.
    void WriteLog(const char* text);

private:
    EngineSettings();
    EngineSettings(const EngineSettings&) = delete;
    EngineSettings& operator=(const EngineSettings&) = delete;
};

// The name under which the GL layer's checks know the settings record.
using DebugOptions = EngineSettings;

}  // namespace Quorv
