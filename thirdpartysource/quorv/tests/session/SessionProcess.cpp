// The other process of the two-process session check: `join PORT` joins the
// session on 127.0.0.1 over a recording engine, sends its camera and one
// object, waits for its own copy back and leaves; `block PORT` holds the
// ports PORT + 1 to PORT + 10 for three seconds. Prints what happened.
#include "RemoteFakes.h"
#include "SupplierFakes.h"

#include "common/Systems.h"
#include "session/RemoteEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace Quorv;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int32_t port = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "block") == 0) {
        Network network;
        int held = 0;
        for (int32_t p = port + 1; p <= port + 10; ++p)
            held += network.Listen(p, [](std::shared_ptr<IConnection>) {}) ? 1 : 0;
        std::printf("blocked %d\n", held);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return 0;
    }
    Systems systems;
    RemoteFakes::RecordingEngine recorded;
    RemoteEngine remote(&systems, recorded.Sync());
    if (remote.JoinSession("127.0.0.1", port) != 0) {
        std::printf("join failed\n");
        return 1;
    }
    std::printf("joined %lld\n", static_cast<long long>(remote.OwnId()));
    std::fflush(stdout);
    const double eye[3] = {100, 200, 300}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    remote.SendCamera(eye, target, up);
    SupplierFakes::QuadObject object;
    const int32_t sent = remote.GetRemoteGraphicsEngine()->SyncObject(&object);
    const std::vector<RemoteFakes::ReceivedObject> got = recorded.WaitFor(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("received %d %zu %llu %zu\n", sent, recorded.Objects().size(),
                got.empty() ? 0ull : static_cast<unsigned long long>(got[0].id),
                got.empty() ? size_t(0) : got[0].meshes.size());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    remote.DisconnectSession();
    std::printf("left\n");
    return 0;
}
