// A mesh served to a peer vertex by vertex over a socket pair: the object
// service and its mesh-access supplier against the same request and answer
// blocks exchanged with plain send and recv.
#include "../RemoteFakes.h"
#include "../SupplierFakes.h"

#include "session/SessionReceivers.h"
#include "syncengine/MeshAccessSupplier.h"

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace Quorv;
using namespace SupplierFakes;

namespace {

// The provider's mesh list holds a pointer to this object's own solid member, so a copied BigQuad
// would still refer to the mesh of the first one. The benchmarks build one object, hand it over by
// reference and join the serving thread before it goes out of scope.
struct BigQuad : QuadObject {
    explicit BigQuad(uint32_t vertices)
    {
        solid.vertices = vertices;
        provider.meshes = {&solid};
    }
};

// The pulling side: every vertex of the one mesh, then the ends.
void Pull(Puller& peer, uint32_t vertices)
{
    // The serving side speaks first, so this int32 is read before anything is sent. From here on
    // sends and takes must match the service's order and sizes exactly, or both ends could wait in
    // a read.
    peer.Take<int32_t>();
    peer.Send(int32_t(kObjectProvideMeshes));
    peer.Send(int32_t(kMeshSolid));
    // The two answers, 4 and 8 bytes, are not used but must be drained, otherwise they would be
    // taken for the start of the first vertex.
    peer.Take<int32_t>();
    peer.Take<int64_t>();
    double sum = 0;
    for (uint32_t i = 0; i < vertices; ++i) {
        // Each vertex costs two 4-byte sends and one 24-byte answer, and the next request waits
        // for that answer, so latency dominates over bandwidth.
        peer.Send(int32_t(kMeshVertex));
        peer.Send(int32_t(i));
        const auto v = peer.Take<std::array<double, 3>>();
        sum += v[0];
    }
    benchmark::DoNotOptimize(sum);
    peer.Send(int32_t(kSessionEnd));
    peer.Send(int32_t(0));
    peer.Take<int32_t>();
    peer.Take<int32_t>();
    peer.Send(int32_t(kSessionEnd));
}

void BM_ServeVertices(benchmark::State& state)
{
    const auto vertices = static_cast<uint32_t>(state.range(0));
    BigQuad object(vertices);
    for (auto _ : state) {
        auto [serving, pulling] = Pair();
        // The socket end is copied through an init-capture because a C++17 lambda cannot capture a
        // structured binding by name.
        std::thread server([&, s = serving] { ServeObjectProvider(s, object); });
        Puller peer(pulling);
        Pull(peer, vertices);
        server.join();
    }
    state.SetItemsProcessed(state.iterations() * vertices);
}
// Half of the work runs on the server thread, so wall time is measured instead of the main
// thread's CPU time.
BENCHMARK(BM_ServeVertices)->Arg(10000)->UseRealTime();

// The engine's pulling side: the receivers ask every vertex once and cache it.
void BM_ReceiveVertices(benchmark::State& state)
{
    const auto vertices = static_cast<uint32_t>(state.range(0));
    BigQuad object(vertices);
    for (auto _ : state) {
        auto [serving, pulling] = Pair();
        std::thread server([&, s = serving] { ServeObjectProvider(s, object); });
        int32_t code = 0;
        pulling->Read(4, &code);
        RemoteFakes::ReceivedObject got;
        {
            ObjectProviderReceiver receiver(pulling);
            RemoteFakes::ReadingAccess access(got);
            receiver.GetMeshDataProvider(kMeshSolid)->ProvideMeshes(&access);
            const int32_t end = kSessionEnd;
            // The service thread may still be waiting for a request, so the end code goes out
            // before the join.
            pulling->Write(4, &end);
        }
        server.join();
        benchmark::DoNotOptimize(got.meshes.size());
    }
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_ReceiveVertices)->Arg(10000)->UseRealTime();

// The same blocks with nothing but send and recv on either side.
bool SendAll(int s, const void* data, size_t size) { return send(s, data, size, MSG_NOSIGNAL) == ssize_t(size); }
// A stream socket may deliver a block in pieces, so this loops until size bytes have arrived; a
// closed peer or an error gives false.
bool RecvAll(int s, void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(s, at, size, 0);
        if (got <= 0)
            return false;
        at += got, size -= size_t(got);
    }
    return true;
}

void BM_RawExchange(benchmark::State& state)
{
    const auto vertices = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        int ends[2];
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        std::thread server([&, s = ends[0]] {
            for (uint32_t n = 0; n < vertices; ++n) {
                int32_t request[2];
                if (!RecvAll(s, &request[0], 4) || !RecvAll(s, &request[1], 4))
                    return;
                // The reply is computed from the index and has the same 24 bytes as a served
                // vertex.
                const double v[3] = {double(request[1]), 2.0 * request[1], 3.0 * request[1]};
                SendAll(s, v, sizeof v);
            }
        });
        double sum = 0;
        for (uint32_t i = 0; i < vertices; ++i) {
            const int32_t code = kMeshVertex, index = int32_t(i);
            SendAll(ends[1], &code, 4);
            SendAll(ends[1], &index, 4);
            double v[3];
            RecvAll(ends[1], v, sizeof v);
            sum += v[0];
        }
        benchmark::DoNotOptimize(sum);
        server.join();
        close(ends[0]);
        close(ends[1]);
    }
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_RawExchange)->Arg(10000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
