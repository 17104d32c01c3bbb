// A session between two processes on 127.0.0.1: this one hosts over a
// recording engine, tests/session/SessionProcess.cpp joins.
#include "RemoteFakes.h"
#include "SessionFixture.h"

#include "common/Systems.h"
#include "session/RemoteEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace Quorv;
using namespace RemoteFakes;

namespace {

// Runs the other process; calls `onLine` with each line it prints; its exit status.
int RunOther(const std::string& mode, int32_t port, const std::function<void(const std::string&)>& onLine)
{
    const std::string command = std::string(SESSION_PROCESS) + " " + mode + " " + std::to_string(port);
    // The pipe carries the other process's standard output. fgets waits for each line, so `onLine`
    // runs on this thread while that process is still alive, provided it flushes.
    FILE* other = popen(command.c_str(), "r");
    if (!other)
        return -1;
    // Lines keep their newline, which the comparisons below count on.
    char line[256];
    while (std::fgets(line, sizeof line, other))
        onLine(line);
    const int status = pclose(other);
    // Death by a signal gives -1, as does a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(TwoProcessTest, TheJoinerGetsAnIdItsCameraAndObjectReachTheHostAndItsIdIsReused)
{
    Systems systems;
    RecordingEngine recorded;
    RemoteEngine host(&systems, recorded.Sync());
    int32_t port = 0;
    // FreePort closes its socket before it returns, so another program may take the port first;
    // hence the retries.
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
        const int32_t candidate = SessionFixture::FreePort();
        if (candidate < 65000 && host.HostSession(candidate) == 0)
            port = candidate;
    }
    ASSERT_NE(port, 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::string lines;
        Viewer seen;
        bool cameraSeen = false;
        const int status = RunOther("join", port, [&](const std::string& line) {
            lines += line;
            // Checked here because the joiner stays half a second after printing this line; once
            // RunOther returns, it has left.
            if (line.rfind("received", 0) == 0)
                cameraSeen = host.FindViewer(1, seen) && seen.eye[0] == 100 && seen.eye[2] == 300;
        });
        EXPECT_EQ(status, 0) << lines;
        EXPECT_NE(lines.find("joined 1\n"), std::string::npos) << lines << "(the freed id again in round 2)";
        // The fields are SyncObject's result 0, one object, id 501 and two meshes.
        EXPECT_NE(lines.find("received 0 1 501 2\n"), std::string::npos)
            << lines << "(sent to the session, its own copy back once, with both meshes)";
        EXPECT_TRUE(cameraSeen) << "message 5 reached the host's participant";
        // The recording runs on across rounds: one object after the first, two after the second.
        const std::vector<ReceivedObject> objects = recorded.WaitFor(size_t(round + 1));
        ASSERT_EQ(objects.size(), size_t(round + 1)) << "once at the host each round";
        EXPECT_EQ(objects.back().id, 501u);
        // Round 2 expects id 1 again, so the first viewer must be gone before the loop goes on.
        EXPECT_TRUE(Eventually([&] { return !host.FindViewer(1, seen); })) << "gone after it left";
    }
    EXPECT_EQ(host.DisconnectSession(), 0);

    // With the ports after the host's taken by the other process, joining fails.
    const int32_t blockedPort = SessionFixture::FreePort();
    Systems otherSystems;
    RemoteEngine joiner(&otherSystems, recorded.Sync());
    // Differs from the expected 1, so a join that was never tried can't pass.
    int32_t joined = -1;
    std::string lines;
    RunOther("block", blockedPort, [&](const std::string& line) {
        lines += line;
        // The join has to happen inside the callback, within the three seconds the ports are held.
        if (line == "blocked 10\n")
            joined = joiner.JoinSession("127.0.0.1", blockedPort);
    });
    // With fewer than ten ports held no join was tried, so there is nothing to judge.
    if (lines.find("blocked 10") == std::string::npos)
        GTEST_SKIP() << "a port of the range was busy elsewhere: " << lines;
    EXPECT_EQ(joined, 1);
    EXPECT_FALSE(joiner.IsConnected());
}
