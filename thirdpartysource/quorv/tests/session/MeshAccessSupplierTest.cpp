// The serving side of the object and mesh exchanges: the object is served on
// its own thread over a socket pair, the test pulls it as a peer would.
#include "SupplierFakes.h"

#include "syncengine/MeshAccessSupplier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <future>
#include <thread>

using namespace Quorv;
using namespace SupplierFakes;

namespace {

// The object or the mesh supplier runs on a second thread at one end of a socket pair; the test
// thread at the other end sends a four-byte command, with an index where one belongs, and takes
// the answer. Answers are read in the order and sizes in which they are sent, so a missed or extra
// Take shifts those that follow. Command 0 ends an exchange, and for a mesh the peer's result
// comes after it. The future is collected only after that or after the peer has failed, since the
// server waits for commands until then.
struct Vec3 {
    double v[3];
};
struct Vec2 {
    double v[2];
};
using Floats4 = std::array<float, 4>;
using Ints4 = std::array<int32_t, 4>;

}  // namespace

TEST(MeshAccessSupplierTest, TheObjectsAnswersComeInTheirBlocksAndPlacementsWithoutPointers)
{
    auto [serving, pulling] = Pair();
    QuadObject object;
    // The init-capture is there because a C++17 lambda cannot capture a structured binding through
    // [&]. The object is captured by reference and declared before the future, whose destructor
    // waits for the thread, so it outlives its use there.
    std::future<int32_t> served = std::async(std::launch::async, [&, s = serving] { return ServeObjectProvider(s, object); });
    Puller peer(pulling);
    EXPECT_EQ(peer.Take<int32_t>(), 4) << "the object message";
    EXPECT_EQ(peer.Ask<uint64_t>(1), 501u);
    EXPECT_EQ(peer.Ask<uint8_t>(2), 1);
    EXPECT_EQ(peer.Ask<double>(3), 2.25);
    EXPECT_EQ(peer.Ask<uint8_t>(4), 0);
    ASSERT_TRUE(peer.Send(int32_t(99))) << "an unknown command is skipped without an answer";
    // Command 5 answers with the count, 2, and then sends that many images without being asked
    // again.
    EXPECT_EQ(peer.Ask<uint64_t>(5), 2u);
    for (int i = 0; i < 2; ++i) {
        // The raw bytes are kept beside the copied struct because the padding is checked in them.
        std::array<unsigned char, 96> image = peer.Take<std::array<unsigned char, 96>>();
        ObjectInstance got;
        std::memcpy(&got, image.data(), sizeof got);
        EXPECT_EQ(got.visID, 11u);
        EXPECT_EQ(got.sceneGroupID, i == 0 ? 12u : 112u);
        EXPECT_EQ(got.scenePathID, 15u);
        EXPECT_EQ(got.transform, nullptr) << "the serving side's address stays home";
        EXPECT_EQ(got.vis, 2);
        EXPECT_EQ(got.visOverride, 1);
        EXPECT_EQ(got.instanceWords[1], 4);
        EXPECT_EQ(got.flags2, 6);
        EXPECT_EQ(got.reserved[1], 21u);
        EXPECT_EQ(got.scale, 1.5);
        // Padding goes out as zeros.
        EXPECT_EQ(image[offsetof(ObjectInstance, visOverride) + 1], 0);
    }
    EXPECT_EQ(peer.AskAt<uint8_t>(6, 0), 1);
    EXPECT_EQ(peer.AskAt<uint8_t>(6, 1), 0);
    // An index below zero is answered with 0 and does not end the exchange.
    EXPECT_EQ(peer.AskAt<uint8_t>(6, -7), 0);
    peer.Send(int32_t(0));
    EXPECT_EQ(served.get(), 0);
    EXPECT_TRUE(peer.Ok());
}

TEST(MeshAccessSupplierTest, EachMeshIsAMessageWhoseValuesThePeerAsksForAndWhoseResultItSends)
{
    auto [serving, pulling] = Pair();
    QuadObject object;
    object.provider.result = 6;
    std::future<int32_t> served = std::async(std::launch::async, [&, s = serving] { return ServeObjectProvider(s, object); });
    Puller peer(pulling);
    ASSERT_EQ(peer.Take<int32_t>(), 4);
    peer.Send(int32_t(7));
    peer.Send(int32_t(kMeshSolid));
    for (int64_t key = 0; key < 2; ++key) {
        EXPECT_EQ(peer.Take<int32_t>(), 25);
        EXPECT_EQ(peer.Take<int64_t>(), key) << "meshes are counted from 0";
        // The peer need not ask for anything: 0 ends the questions at once, and the 2 after it is
        // what AddMesh returns to the provider.
        if (key == 1) {
            peer.Send(int32_t(0));
            peer.Send(int32_t(2));  // the peer's result for the second mesh
            continue;
        }
        EXPECT_EQ(peer.Ask<int32_t>(8), kMeshSolid);
        EXPECT_EQ(peer.Ask<uint64_t>(9), 0u) << "host data is an address of the serving process and stays home";
        EXPECT_EQ(peer.Ask<uint32_t>(10), 4u);
        EXPECT_EQ(peer.Ask<uint32_t>(11), 2u);
        EXPECT_EQ(peer.Ask<uint32_t>(12), 4u);
        EXPECT_EQ(peer.Ask<uint32_t>(13), 4u);
        const Vec3 v = peer.AskAt<Vec3>(14, 3);
        EXPECT_EQ(v.v[0], 3.0);
        EXPECT_EQ(v.v[1], 6.0);
        EXPECT_EQ(v.v[2], 9.0);
        // Position 5 is the last one in the index list; position 6, asked for further down, is
        // answered with zero.
        EXPECT_EQ(peer.AskAt<uint32_t>(15, 5), 3u);
        EXPECT_EQ(peer.AskAt<Vec3>(16, 0).v[2], 1.0);
        EXPECT_EQ(peer.AskAt<Vec2>(17, 2).v[0], 2.0);
        EXPECT_EQ(peer.AskAt<Vec2>(17, 2).v[1], 0.5);
        // Indices the mesh does not have are answered with zeros, the mesh
        // never asked (its index list would throw).
        for (int32_t outside : {4, -1, 1 << 30}) {
            // Vertex 3 was answered above, so 4 is the first index past the end; -1 tests the
            // lower side and 1 << 30 a value far beyond.
            const Vec3 none = peer.AskAt<Vec3>(14, outside);
            EXPECT_EQ(none.v[0], 0.0);
            EXPECT_EQ(none.v[1], 0.0);
            EXPECT_EQ(peer.AskAt<Vec3>(16, outside).v[2], 0.0);
            EXPECT_EQ(peer.AskAt<Vec2>(17, outside).v[1], 0.0);
        }
        EXPECT_EQ(peer.AskAt<uint32_t>(15, 6), 0u);
        EXPECT_EQ(peer.AskAt<uint32_t>(15, -1), 0u);

        // One command brings several values, each taken as a block of its own: 1 + 16 + 8 + 1 + 1
        // = 27 bytes, without the padding a struct of these members would have.
        peer.Send(int32_t(18));
        EXPECT_EQ(peer.Take<uint8_t>(), 1);
        std::array<float, 4> colour = peer.Take<Floats4>();
        EXPECT_EQ(colour[1], 0.5f);
        EXPECT_EQ(peer.Take<uint64_t>(), 77u);
        EXPECT_EQ(peer.Take<uint8_t>(), 1);
        EXPECT_EQ(peer.Take<uint8_t>(), 0);

        peer.Send(int32_t(19));
        EXPECT_EQ(peer.Take<uint8_t>(), 0);
        EXPECT_EQ(peer.Take<Floats4>()[3], 0.125f);
        EXPECT_EQ(peer.Take<float>(), 2.5f);

        peer.Send(int32_t(20));
        EXPECT_EQ(peer.Take<uint8_t>(), 1);
        EXPECT_EQ(peer.Take<Floats4>()[3], 0.4f);
        EXPECT_EQ(peer.Take<float>(), 0.35f);
        EXPECT_EQ(peer.Take<uint64_t>(), 99u);
        EXPECT_EQ(peer.Take<int32_t>(), 3);
        // Each Take consumes a whole pair although one component is checked, so three pairs are
        // read here before the flags.
        EXPECT_EQ(peer.Take<Vec2>().v[1], 2.0);
        EXPECT_EQ(peer.Take<Vec2>().v[0], 3.0);
        EXPECT_EQ(peer.Take<Vec2>().v[1], 6.0);
        EXPECT_EQ(peer.Take<uint8_t>(), 1);  // repeated
        EXPECT_EQ(peer.Take<uint8_t>(), 0);  // mirrored
        EXPECT_EQ(peer.Take<uint8_t>(), 1);  // flipped
        EXPECT_EQ(peer.Take<uint8_t>(), 0);  // consistent UV flow, u
        EXPECT_EQ(peer.Take<uint8_t>(), 1);  // and v
        EXPECT_EQ(peer.Take<Ints4>()[3], 13);
        EXPECT_EQ(peer.Take<Floats4>()[0], 0.5f);
        EXPECT_EQ(peer.Take<double>(), 12.5);
        EXPECT_EQ(peer.Take<uint8_t>(), 1) << "the input flag, always 1";
        EXPECT_EQ(peer.Take<uint8_t>(), 1) << "use colours, as the mesh answered for that flag";

        EXPECT_EQ(peer.Ask<uint8_t>(21), 0);
        EXPECT_EQ(peer.Ask<uint8_t>(22), 1);
        EXPECT_EQ(peer.Ask<int32_t>(23), 0x400);
        ASSERT_TRUE(peer.Send(int32_t(1234))) << "unknown: skipped, so the next answer is the next request's";
        EXPECT_EQ(peer.Ask<int32_t>(24), -3);
        // Two zeros with two meanings: the first ends the questions about this mesh, the second is
        // the result. With one of them left out the server would go on waiting.
        peer.Send(int32_t(0));
        peer.Send(int32_t(0));  // the peer's result
    }
    // This 0 stands where the 25 of a further mesh would be, which is how the peer learns that
    // none follows.
    EXPECT_EQ(peer.Take<int32_t>(), 0) << "the mesh exchange ends";
    EXPECT_EQ(peer.Take<int32_t>(), 6) << "with the provider's result";
    // Kind 1 has no provider: the exchange ends at once with a failure.
    peer.Send(int32_t(7));
    peer.Send(int32_t(kMeshWire));
    EXPECT_EQ(peer.Take<int32_t>(), 0);
    EXPECT_EQ(peer.Take<int32_t>(), 1);
    // The failed mesh exchange did not end the object's own loop: it still takes this command and
    // returns 0.
    peer.Send(int32_t(0));
    EXPECT_EQ(served.get(), 0);
    EXPECT_TRUE(peer.Ok());
    EXPECT_EQ(object.provider.answers, (std::vector<int32_t>{0, 2})) << "AddMesh answers the peer's results";
    EXPECT_EQ(object.solid.askedVertices, (std::vector<uint32_t>{3})) << "only the index in range reached the mesh";
}

TEST(MeshAccessSupplierTest, LevelListsAreCountedNotSentAndAGonePeerEndsEveryExchange)
{
    {
        auto [serving, pulling] = Pair();
        MeshAccessSupplier supplier(serving);
        Quad mesh;
        const std::vector<IMeshData*> levels{&mesh, &mesh};
        EXPECT_EQ(supplier.AddMeshWithLOD(levels, {10}), 0);
        EXPECT_EQ(supplier.LevelLists(), 1u);
        // The presets 5 and 2 are there to show that GetTargetMesh leaves both arguments as they
        // were.
        uint64_t meshID = 5;
        int32_t mode = 2;
        supplier.GetTargetMesh(meshID, mode);
        EXPECT_EQ(meshID, 5u);
        EXPECT_EQ(mode, 2);
        // A null mesh is refused before anything is sent or counted, so the next mesh still gets
        // key 0.
        EXPECT_EQ(supplier.AddMesh(nullptr), kMeshAccessBadInput);
        EXPECT_EQ(supplier.MeshesSent(), 0u);
        // Nothing of the above reached the peer: the first block it sees is
        // the next mesh's message.
        std::future<int32_t> added = std::async(std::launch::async, [&] { return supplier.AddMesh(&mesh); });
        Puller peer(pulling);
        EXPECT_EQ(peer.Take<int32_t>(), 25);
        EXPECT_EQ(peer.Take<int64_t>(), 0);
        // AddMesh returns only once it has the peer's result, so it needs its own thread; the
        // calls above return with nobody reading and can run on this one.
        peer.Send(int32_t(0));
        peer.Send(int32_t(0));
        EXPECT_EQ(added.get(), 0);
        EXPECT_EQ(supplier.MeshesSent(), 1u);
    }
    {
        // The peer leaves in the middle of a mesh.
        auto [serving, pulling] = Pair();
        QuadObject object;
        std::future<int32_t> served =
            std::async(std::launch::async, [&, s = serving] { return ServeObjectProvider(s, object); });
        {
            // The socket is moved into the peer so that the outer scope keeps no hold on it, and
            // the inner brace is where the peer leaves.
            Puller peer(std::move(pulling));
            ASSERT_EQ(peer.Take<int32_t>(), 4);
            peer.Send(int32_t(7));
            peer.Send(int32_t(kMeshSolid));
            ASSERT_EQ(peer.Take<int32_t>(), 25);
            peer.Take<int64_t>();
            peer.Send(int32_t(14));  // and not the index that belongs to it
        }
        EXPECT_EQ(served.get(), 1);
        // This has to be an ASSERT: front() of an empty vector is undefined, so the test must stop
        // here if no mesh was answered.
        ASSERT_FALSE(object.provider.answers.empty());
        EXPECT_EQ(object.provider.answers.front(), kMeshAccessBadInput);
    }
    {
        // A short request (two of its four bytes) and then nothing: the
        // receive time-out ends the exchange.
        auto [serving, pulling] = Pair(200);
        QuadObject object;
        std::future<int32_t> served =
            std::async(std::launch::async, [&, s = serving] { return ServeObjectProvider(s, object); });
        Puller peer(pulling);
        ASSERT_EQ(peer.Take<int32_t>(), 4);
        peer.Send(uint16_t(1));
        // The peer is still open at this point, so here it is the time-out and not a close that
        // makes the server return 1.
        EXPECT_EQ(served.get(), 1);
    }
}
