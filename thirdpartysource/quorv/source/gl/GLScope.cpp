/*
 * Checks GL state around wrapped calls and keeps the per-frame record of calls, groups and
 * multi-draws. RecordCall and RecordMultiDraw feed the record, FrameStats::BeginFrame empties it,
 * and EndFrame turns it into text and writes it to the trace. They all work on the one global
 * frameStats, and the logged paths share a single lock. That lock is not recursive, so code
 * holding it must not call another function here that takes it.
 */
#include "gl/GLScope.h"

#include "gl/GLHeaders.h"
#include "platform/GLContext.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Quorv::GL {

FrameStats frameStats;

namespace {
// Wrappers run on the render thread and on the background-context workers
// at once: unguarded, their additions to the one record race and corrupt the
// call counts and the stream (a crash in the map or the vector). Taken only
// while logging.
std::mutex& StatsLock()
{
    static std::mutex lock;
    return lock;
}
}  // namespace

void RecordCall(const char* name)
{
    std::lock_guard<std::mutex> guard(StatsLock());
    ++frameStats.callCounts[name];
    frameStats.callStream.push_back(CallStreamEntry{name, frameStats.groupDepth});
}

// Counted whether the call log is on or off; the lock is taken only while
// the log is on, as only then do other threads write the statistics.
void RecordMultiDraw(const int32_t* counts, int32_t drawCount)
{
    std::unique_lock<std::mutex> guard(StatsLock(), std::defer_lock);
    if (logGLCalls)
        guard.lock();
    frameStats.multiDrawElementsRanges += drawCount;
    for (int32_t i = 0; i < drawCount; ++i)
        frameStats.multiDrawElementsIndices += counts[i];
}

bool GLScope::is_error()
{
    if (!VERIFYMSG("Quorv::GL::GLScope::is_error", 631, Platform::GetCurrentContext() != nullptr,
                   "gl context not set"))
        return true;
    bool pending = false;
    bool first = true;
    for (;;) {
        // GL can hold several error flags at once, so reading one may not clear them all; a flag
        // left behind would be blamed on the next wrapper.
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first)
            pending = true;
        first = false;
    }
    return pending;
}

bool GLScope::VerifyState(const char* message)
{
    return VERIFYMSG("Quorv::GL::GLScope::VerifyState", 611, !is_error(), "%s %s\n", message, fName);
}

void FrameStats::BeginFrame()
{
    if (!logGLCalls)
        return;
    std::lock_guard<std::mutex> guard(StatsLock());
    VERIFYMSG("Quorv::GL::FrameStats::BeginFrame", 673, frameStats.groupDepth >= 1,
              "mismnatch Quorv::GL::Push/PopGroup");
    // The fresh record starts at groupDepth 1, so a group left open in the last frame does not
    // indent this one.
    frameStats = FrameStats{};
}

void FrameStats::EndFrame()
{
    if (!logGLCalls)
        return;
    std::string text;
    {
        // The text is built under the lock but traced after its release, so other threads do not
        // wait for the output.
        std::lock_guard<std::mutex> guard(StatsLock());
        text = BuildCallStreamReport(frameStats);
    }
    constexpr size_t kPiece = 1023;
    // A text of 2500 characters goes out in pieces of 1023, 1023 and 454.
    for (size_t at = 0; at < text.size(); at += kPiece)
        TraceText("Quorv::GL::FrameStats::EndFrame", 691, text.substr(at, kPiece).c_str());
}

void FrameStats::PushGroup(const char* groupName)
{
    if (!logGLCalls)
        return;
    std::lock_guard<std::mutex> guard(StatsLock());
    frameStats.callStream.push_back(
        CallStreamEntry{std::string("Group ") + groupName, frameStats.groupDepth});
    // Raised after the entry is added: a group opened at depth 1 is listed at 1 and the calls
    // inside it at 2.
    ++frameStats.groupDepth;
}

void FrameStats::PopGroup()
{
    if (!logGLCalls)
        return;
    std::lock_guard<std::mutex> guard(StatsLock());
    --frameStats.groupDepth;
    VERIFYMSG("Quorv::GL::FrameStats::PopGroup", 710, frameStats.groupDepth >= 1,
              "mismnatch Quorv::GL::Push/PopGroup");
}

// Takes no lock itself, because EndFrame calls it with the lock held.
std::string FrameStats::BuildCallStreamReport(const FrameStats& stats)
{
    std::string text = "Quorv::GL FUNCTION CALL STREAM:\n";
    for (const CallStreamEntry& entry : stats.callStream) {
        text.append(static_cast<size_t>(std::max(entry.depth, 0)), '\t');
        text += entry.name;
        text += '\n';
    }
    text += "\n\n";
    char line[512];
    std::snprintf(line, sizeof line, "%-30s %5s\n", "FUNCTION", "COUNT");
    text += line;
    text.append(36, '-');
    text += '\n';
    std::vector<std::pair<const char*, uint64_t>> rows(stats.callCounts.begin(), stats.callCounts.end());
    // The rarest calls come first; equal counts keep the map's order, which follows the addresses
    // of the names and not the alphabet.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [name, count] : rows) {
        std::string row = name;
        // A name of 30 characters or more is left whole and only pushes its count to the right.
        if (row.size() < 30)
            row.append(30 - row.size(), ' ');
        std::snprintf(line, sizeof line, " %5llu\n", static_cast<unsigned long long>(count));
        text += row;
        text += line;
    }
    text += "\n\n";
    text += "Number of MultiDrawElements Ranges: " + std::to_string(stats.multiDrawElementsRanges) + "\n";
    text += "Number of MultiDrawElements Indices: " + std::to_string(stats.multiDrawElementsIndices) + "\n";
    text += "\n\n";
    return text;
}

}  // namespace Quorv::GL
