/*
 * Keeps the process-wide settings record, its registry of self-tests and its log file.
 * BeginLogging and StopLogging set the logging levels together with the two GL flags, and the file
 * is opened, written and closed under one mutex.
 */
#include "common/EngineSettings.h"

#include "common/GLSwitches.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace Quorv {

namespace GL {
bool logGLErrors = false;
bool logGLCalls = false;
}  // namespace GL

EngineSettings& EngineSettings::Get()
{
    static EngineSettings settings;
    return settings;
}

EngineSettings::EngineSettings() = default;

void EngineSettings::RegisterTest(const std::string& name, TestFunction test)
{
    testRegistry[name] = std::move(test);
}

int EngineSettings::RunTests(const std::set<std::string>& names)
{
    if (names.empty()) {
        // An entry without a function is passed over here, whereas asking for it by name below
        // counts it as missing.
        for (auto& [name, test] : testRegistry)
            if (test)
                test();
        return 0;
    }
    int missing = 0;
    for (const std::string& name : names) {
        auto found = testRegistry.find(name);
        if (found == testRegistry.end() || !found->second)
            ++missing;
        else
            found->second();
    }
    return missing;
}

void EngineSettings::StopLogging()
{
    logGLErrors = 0;
    logGLCalls = 0;
    logInterfaceCalls = 0;
    logIndicesRendered = 0;
    logVerboseVerify = 0;
    {
        std::lock_guard<std::mutex> lock(fLogMutex);
        if (logFile.is_open())
            logFile.close();
        // Clears error bits left by an earlier write or close, so they do not carry over to the
        // next log.
        logFile.clear();
    }
    diskPath.clear();
    GL::logGLErrors = false;
    GL::logGLCalls = false;
}

bool EngineSettings::BeginLogging(const std::string& path, int32_t glErrors, int32_t glCalls,
                                  int32_t interfaceCalls, int32_t indicesRendered,
                                  int32_t verboseVerify)
{
    // An open log stays open: a second call changes the switches, not the file.
    diskPath = path;
    logGLErrors = glErrors;
    logGLCalls = glCalls;
    logInterfaceCalls = interfaceCalls;
    logIndicesRendered = indicesRendered;
    logVerboseVerify = verboseVerify;
    // Only the value 1 turns a GL flag on: a level of 2 is stored above but leaves its flag off.
    GL::logGLCalls = glCalls == 1;
    GL::logGLErrors = glErrors == 1;
    std::lock_guard<std::mutex> lock(fLogMutex);
    // When the file cannot be opened the answer is still true; WriteLog then drops its text, and
    // the next call here tries to open again.
    if (!logFile.is_open())
        logFile.open(path, std::ios::out | std::ios::app | std::ios::binary);
    return true;
}

void EngineSettings::WriteLog(const char* text)
{
    std::lock_guard<std::mutex> lock(fLogMutex);
    if (!logFile.is_open())
        return;
    logFile << text;
    // Flushing after each text hands it to the system at once, so earlier entries survive if the
    // process dies.
    logFile.flush();
    if (!logFile)
        logFile.clear();  // a failed write is ignored, the file stays usable
}

}  // namespace Quorv
