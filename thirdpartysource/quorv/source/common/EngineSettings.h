#pragma once
// The graphics module's one process-wide record of run-time switches and
// limits. The debug console sets most fields; checks, traces, the GL layer,
// the octrees, the buffer managers, the worker pools and the engine read them.
// Scalars are relaxed atomics: a reader on a worker thread may see a change
// one read late, but never a torn value. The sets, lists and maps are written
// only from the engine's thread while no worker reads them.

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Quorv {

// A scalar setting: reads and writes are single relaxed atomic operations,
// spelled like plain field accesses.
template <typename T>
class Relaxed {
public:
    Relaxed() = default;
    constexpr Relaxed(T value) : fValue(value) {}
    Relaxed(const Relaxed& other) : fValue(other.load()) {}
    Relaxed& operator=(const Relaxed& other)
    {
        store(other.load());
        return *this;
    }
    Relaxed& operator=(T value)
    {
        store(value);
        return *this;
    }
    operator T() const { return load(); }
    T load() const { return fValue.load(std::memory_order_relaxed); }
    void store(T value) { fValue.store(value, std::memory_order_relaxed); }
    // Counters (a failing self-test check, the GL self-test runs).
    T operator++() { return fValue.fetch_add(1, std::memory_order_relaxed) + 1; }

private:
    std::atomic<T> fValue{};
};

// One of the console's named in-memory logs.
struct NamedLog {
    std::string text;
    bool writeEnable = true;
};

class EngineSettings {
public:
    // The one record, built on first use (safe under concurrent first use).
    static EngineSettings& Get();

    using OctNodeSet = std::set<uint64_t>;  // octnode identities
    using TestFunction = std::function<void()>;

    // Culling and drawing switches, in record order.
    Relaxed<bool> occlusionCullingEnabled = true;
    Relaxed<bool> viewFrustumCullingEnabled = true;
    Relaxed<bool> clipPlaneCullingEnabled = true;
    Relaxed<bool> batchedPlanarRenderEnabled = true;
    Relaxed<bool> nonBatchDrawnPlanarObjectQueueEnabled = true;
    Relaxed<bool> nonBatchDrawnPlanarObjectRenderEnabled = true;
    Relaxed<bool> textRenderEnabled = true;
    // The render engine's pass switches and the frame-rate manager's:
    // plan text turned so that it never reads upside down or mirrored; the
    // frame's transparent pass runs (off: nothing transparent is drawn);
    // frame-rate jobs are accepted at all.
    Relaxed<bool> textOrientation = true;
    Relaxed<bool> transparentRenderEnabled = true;
    Relaxed<bool> framerateMgrEnabled = true;
    Relaxed<bool> clientDrawEnabled = true;
    // A backing takes more meshes while it has reserved at most this many vertices.
    Relaxed<int64_t> maxVerticesPerVBO = 100000;
    Relaxed<int64_t> reservedValue1 = 0;
    // Base of the backing's swap delay, milliseconds.
    Relaxed<int64_t> backingSwapDelayMs = 100;
    // Time budget of the high-priority stream, milliseconds; 0 = none.
    Relaxed<int64_t> streamTimeBudgetMs = 0;
    Relaxed<bool> showDepthBuffer = false;
    // Running number of the shadow map to show; -1 for none.
    Relaxed<int64_t> shadowMapToShow = -1;
    // Unsigned 64-bit: the record's own field list and the console's
    // eviction commands (which widen a negative 32-bit entry into a very
    // large count and print it back unsigned) both fix this width, where the
    // debug-settings table of the engine core gives 32 bits.
    Relaxed<uint64_t> evictHigh = 30000;
    Relaxed<uint64_t> evictLow = 180000;
    // Keeps the module on the basic GL path whatever the driver offers.
    Relaxed<bool> forceBasicGL = false;
    // The log file's path; empty while not logging.
    std::string diskPath;
    Relaxed<int32_t> defragEnabled = 0;
    // The five logging switches of beginLogging.
    Relaxed<int32_t> logGLErrors = 0;
    Relaxed<int32_t> logGLCalls = 0;
    Relaxed<int32_t> logInterfaceCalls = 0;
    Relaxed<int32_t> logIndicesRendered = 0;
    // Reports reach the log file while this is 1 or more.
    Relaxed<int32_t> logVerboseVerify = 0;
    // Failed checks are reported only while this is on.
    Relaxed<bool> enableVerboseVerify = false;
    // A reported failure breaks into an attached debugger.
    Relaxed<bool> stopVerboseVerify = false;
    Relaxed<int32_t> hiddenLinePostProcessEnabled = 0;
    Relaxed<bool> octnodeSplitEnabled = true;
    Relaxed<bool> octnodeMergeEnabled = true;
    Relaxed<bool> reservedSwitch1 = true;
    Relaxed<bool> sectionCapsEnabled = true;
    Relaxed<bool> newStackingOrder = false;
    Relaxed<bool> cropEnabled = true;
    // A capture of the queued octnodes is asked for (octnode queueing).
    Relaxed<bool> captureRequested = false;
    // The capture set that the next capture fills (0 or 1).
    Relaxed<int64_t> captureIndex = 0;
    OctNodeSet octnodeCaptures[2];
    Relaxed<bool> forceUpdateBounds = true;
    Relaxed<bool> staticFrameRenderEnabled = true;
    Relaxed<bool> octnodeExclusionFilterEnabled = false;
    OctNodeSet octnodeExclusionFilter;
    Relaxed<bool> octnodeInclusionFilterEnabled = false;
    OctNodeSet octnodeInclusionFilter;
    Relaxed<bool> lineSmoothingEnabled = true;
    // Text greeking thresholds in pixels, used as a stack (the last is current).
    std::list<int32_t> textGreekThresholds = {5};
    Relaxed<bool> newGreeking = false;
    // Indices drawn in the four most recent frames and the ring's write position.
    Relaxed<uint64_t> indicesRenderedHistory[4] = {0, 0, 0, 0};
    Relaxed<int64_t> indicesRenderedPosition = 0;
    Relaxed<bool> fixSolidTessellation = true;
    Relaxed<bool> doSSR = false;
    // Milliseconds the failure indicator stays on after a failed check (the
    // console's unit); 0 = off.
    Relaxed<double> quorvAssert = 0.0;
    // Steady-clock nanoseconds of the last failed check.
    Relaxed<int64_t> lastAssertTime = 0;
    Relaxed<bool> reservedSwitch2 = false;
    // Each tessellation job sleeps this long first, milliseconds; 0 = not.
    Relaxed<int32_t> tessSleepMS = 0;
    // The tessellation queue is ordered by camera priority.
    Relaxed<bool> prioritizetess = true;
    // Self-tests by name, registered at module load.
    std::map<std::string, TestFunction> testRegistry;
    // Failed checks of the self-tests, the GL ones among them.
    Relaxed<int32_t> testFailureCount = 0;
    // When set, the engine's interface operations do nothing.
    Relaxed<bool> quorvNoOp = false;
    Relaxed<bool> quorvEviction = false;
    // Growth factor of the vertex and index buffer managers.
    Relaxed<double> entityBufferMultiplier = 2.0;
    Relaxed<bool> reservedSwitch3 = true;
    Relaxed<int32_t> numTessellationThreads = 3;
    // Mesh boxes grow by this fraction of their half size.
    Relaxed<double> meshBoundsExpandPercent = 0.3;
    // The engine's worker activity is paused (engine Pause/Resume).
    Relaxed<bool> paused = false;
    // Levels of detail switch dynamically.
    Relaxed<bool> dynamicSwitching = true;
    // The mesh visit also chooses the resolution a mesh's texture needs.
    Relaxed<bool> textureLevelEnabled = true;
    // Frame-rate jobs are queued on the managers' worker groups (off: run on
    // the submitting thread).
    Relaxed<bool> framerateThreaded = true;
    // How long a superseded frame-rate job may go on, milliseconds.
    Relaxed<int64_t> supersededJobGraceMs = 0;
    std::map<std::string, NamedLog> namedLogs;
    std::ofstream logFile;

    // Stores `test` under `name`, replacing an earlier one of that name.
    void RegisterTest(const std::string& name, TestFunction test);
    // Runs the named tests, or every registered one when `names` is empty;
    // answers the number of names that were not registered.
    int RunTests(const std::set<std::string>& names = {});

    // Stop logging: the five stored levels become 0, the log file is closed,
    // the path emptied and both GL logging switches turned off.
    void StopLogging();

    // Start logging to `path`: store the path and the levels, switch GL
    // error checking on exactly when logGLErrors is 1 and call logging
    // exactly when logGLCalls is 1, and open the log file for appending when
    // it is not open yet (an open one stays, so a second call changes the
    // switches and not the file). Answers true; an empty path stores the
    // switches and opens no file.
    bool BeginLogging(const std::string& path, int32_t logGLErrors, int32_t logGLCalls,
                      int32_t logInterfaceCalls, int32_t logIndicesRendered,
                      int32_t logVerboseVerify);

    // Writes text to the log file and flushes when the file is open. Worker
    // threads report too, so writes are serialised.
    void WriteLog(const char* text);

private:
    EngineSettings();
    EngineSettings(const EngineSettings&) = delete;
    EngineSettings& operator=(const EngineSettings&) = delete;

    std::mutex fLogMutex;
};

// Two accounts name this record: the account of its fields and defaults
// calls the class EngineSettings, and the engine core's account of how it is
// reached calls it DebugSettings, with GetDebugSettings as its accessor. The
// record's own account settles the class name; the engine core's name stays
// as an alias, beside its accessor.
using DebugSettings = EngineSettings;
// The name under which the GL layer knows the record.
using DebugOptions = EngineSettings;
inline EngineSettings& GetDebugSettings() { return EngineSettings::Get(); }

}  // namespace Quorv
