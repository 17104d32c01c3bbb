// The transport and the object service against a peer written apart from the
// engine (tests/session/session_peer.py, run by Debian's Python), which also
// sends short and oversized input.
#include "RemoteFakes.h"
#include "SessionFixture.h"
#include "SupplierFakes.h"

#include "common/Systems.h"
#include "session/RemoteEngine.h"
#include "syncengine/MeshAccessSupplier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <sys/wait.h>
#include <thread>

using namespace Quorv;
using namespace SessionFixture;
using namespace SupplierFakes;

namespace {

// Runs the peer; its output and exit status.
struct PeerRun {
    // Standard output and standard error interleaved in the order they came, since the command
    // joins the two. The tests print it when the status is wrong.
    std::string output;
    // Stays -1 when the peer could not be started or was ended by a signal, so a comparison with 0
    // fails in both cases.
    int status = -1;
};
// Blocks until the peer closes its output and exits. The callback runs on the calling thread as
// the output comes in, so it can react while the peer is still running. A line of more than 511
// characters reaches it in pieces.
PeerRun RunPeer(const std::string& mode, int32_t port, const std::function<void(const std::string&)>& onLine = {})
{
    const std::string command =
        std::string("/usr/bin/python3 ") + SESSION_PEER_SCRIPT + " " + mode + " " + std::to_string(port) + " 2>&1";
    PeerRun run;
    FILE* peer = popen(command.c_str(), "r");
    if (!peer)
        return run;
    char line[512];
    while (std::fgets(line, sizeof line, peer)) {
        run.output += line;
        if (onLine)
            onLine(line);
    }
    // pclose waits for the process and gives a wait status, not an exit code. An exit code of 3 is
    // taken out of it by WEXITSTATUS, which means something only when WIFEXITED holds.
    const int status = pclose(peer);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(PythonPeerTest, ThePeerPullsTheObjectAndItsMeshesAndItsBadInputEndsTheService)
{
    // Declared before the network, so it is destroyed after it: the handler below holds only a
    // reference to it.
    QuadObject object;
    // The connection's thread may still be leaving set_value when the test
    // has its answer: it keeps the promise alive itself.
    auto served = std::make_shared<std::promise<int32_t>>();
    std::future<int32_t> result = served->get_future();
    Network network;
    const int32_t port = FreePort();
    // A promise can be set once only, so this handler is good for a single connection; a second
    // one would make set_value throw.
    ASSERT_TRUE(network.Listen(port, [&object, served](std::shared_ptr<IConnection> connection) {
        served->set_value(ServeObjectProvider(connection, object));
    }));
    const PeerRun run = RunPeer("pull", port);
    EXPECT_EQ(run.status, 0) << run.output;
    // The wait has a limit, so a service that never ends fails here instead of hanging in get().
    ASSERT_EQ(result.wait_for(std::chrono::seconds(40)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1) << "the half request and the close end the service with a failure";
    EXPECT_EQ(object.provider.answers, (std::vector<int32_t>{0, 5})) << "the peer's results of both meshes";
}

TEST(PythonPeerTest, BlocksFromThePeerArriveWholeOneAtATime)
{
    const int32_t port = FreePort();
    std::promise<void> listening;
    // RunPeer returns only when the peer has exited, so it needs its own thread while the test
    // talks to the peer.
    std::future<PeerRun> peer = std::async(std::launch::async, [&] {
        bool told = false;
        PeerRun run = RunPeer("serve", port, [&](const std::string& line) {
            // The flag keeps a second matching line from setting the promise again, which would
            // throw.
            if (!told && line.rfind("listening", 0) == 0) {
                told = true;
                listening.set_value();
            }
        });
        // A peer that ends without its line must still release the wait below. The test then fails
        // at the connection instead of hanging.
        if (!told)
            listening.set_value();
        return run;
    });
    listening.get_future().wait();
    NetworkSettings settings;
    settings.receiveTimeoutMs = 500;
    Network network(settings);
    std::shared_ptr<IConnection> connection = network.Connect("127.0.0.1", port);
    ASSERT_NE(connection, nullptr);
    int64_t three[3] = {0, 0, 0};
    ASSERT_TRUE(connection->Read(24, three));
    EXPECT_EQ(three[0], 1);
    EXPECT_EQ(three[1], -2);
    // 2^40 does not fit in 32 bits, so this value shows that all eight bytes of the word arrived.
    EXPECT_EQ(three[2], int64_t(1) << 40);
    int32_t two[2] = {0, 0};
    ASSERT_TRUE(connection->Read(8, two));
    EXPECT_EQ(two[0], 7);
    EXPECT_EQ(two[1], 8);
    const double block[2] = {0.5, -4.0};
    ASSERT_TRUE(connection->Write(16, block));
    int32_t rest = 0;
    ASSERT_TRUE(connection->Read(4, &rest)) << "the oversized send's last word";
    EXPECT_EQ(rest, 9);
    int32_t half = 0;
    EXPECT_FALSE(connection->Read(4, &half)) << "two bytes of four, then the time-out";
    const int32_t goodbye = 99;
    // The timed-out read has not closed the connection: a write still goes through, and the peer's
    // exit status is checked after it.
    EXPECT_TRUE(connection->Write(4, &goodbye));
    const PeerRun run = peer.get();
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PythonPeerTest, AHostedSessionDropsAPeerThatSendsBadMessagesAndServesOn)
{
    Systems systems;
    RemoteFakes::RecordingEngine recorded;
    NetworkSettings settings;
    settings.receiveTimeoutMs = 2000;
    RemoteEngine host(&systems, recorded.Sync(), settings, recorded.Delete());
    int32_t port = 0;
    // A port found free can be taken before the host listens on it, so several are tried. The loop
    // ends with the first port that HostSession accepts, and port stays 0 if none is.
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
        const int32_t candidate = FreePort();
        if (candidate < 65000 && host.HostSession(candidate) == 0)
            port = candidate;
    }
    ASSERT_NE(port, 0);
    const PeerRun run = RunPeer("remote", port);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "ok\n");
    EXPECT_TRUE(recorded.Objects().size() <= 1u) << "the refused object was at most read, never kept whole";
    for (const RemoteFakes::ReceivedObject& object : recorded.Objects())
        EXPECT_EQ(object.instances, 0u);
    EXPECT_EQ(recorded.Deleted(), (std::vector<uint64_t>{601})) << "the half-read object is taken out again";
    // Still hosting: the next participant gets the freed id.
    Systems otherSystems;
    RemoteEngine next(&otherSystems, recorded.Sync(), settings);
    ASSERT_EQ(next.JoinSession("127.0.0.1", port), 0);
    EXPECT_EQ(next.OwnId(), 1);
}
