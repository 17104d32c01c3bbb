// Engine sessions on loopback: a hosting and joining remote engine in one
// process, each over a recording engine, and raw peers that send what a
// faulty or hostile participant would.
#include "RemoteFakes.h"
#include "SessionFixture.h"
#include "SupplierFakes.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "geometryengine/RenderData.h"
#include "session/Avatars.h"
#include "session/RemoteEngine.h"
#include "session/SessionReceivers.h"
#include "session/WireBlocks.h"
#include "syncengine/MeshAccessSupplier.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <future>
#include <thread>

using namespace Quorv;
using namespace RemoteFakes;
using namespace SessionFixture;
using namespace SupplierFakes;

namespace {

// Two-second limits let an exchange that goes unanswered end within a test's time, yet leave
// loopback traffic ample room.
NetworkSettings Quick()
{
    NetworkSettings settings;
    settings.receiveTimeoutMs = 2000;
    settings.connectTimeoutMs = 2000;
    return settings;
}

// One engine of a session: its systems, its recording engine and its remote engine.
struct Participant {
    // The order of the members matters: the remote engine is built with the two before it and,
    // being last, is destroyed first.
    Systems systems;
    RecordingEngine recorded;
    RemoteEngine remote{&systems, recorded.Sync(), Quick(), recorded.Delete()};
};

// Hosts on a port whose next ten are free too; the port.
int32_t Host(RemoteEngine& engine)
{
    // A port can be taken between being found free and being listened on, so hosting is tried up
    // to twenty times. The callers check for the 0 that stands for no port.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int32_t port = FreePort();
        // The limit leaves room above the port: a joiner on this machine looks for its own
        // listening port among the ten that follow, for 50000 those from 50001 to 50010.
        if (port < 65000 && engine.HostSession(port) == 0)
            return port;
    }
    return 0;
}

// A raw socket bound to `from` and connected to 127.0.0.1:port.
int RawConnectFrom(const char* from, int32_t port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Gives a listening socket that the caller closes, or -1 with nothing left open when the address
// or port cannot be had.
int RawListen(const char* address, int32_t port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    // Lets the bind succeed while closed connections of an earlier test still linger on the port.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// Whether a connection arrives on the listening socket within the time.
int AcceptWithin(int listener, int ms)
{
    // Polling first means accept is called only when a connection is waiting, so a test for no
    // connection ends after the given time.
    pollfd entry{listener, POLLIN, 0};
    return poll(&entry, 1, ms) > 0 ? accept(listener, nullptr, nullptr) : -1;
}

// Sends the value's bytes as they lie in memory, so the argument's type decides the length:
// int32_t(5) is four bytes, int64_t(7) eight and an array of nine doubles 72. A plain literal of
// the wrong width would put the stream out of step.
template <typename T>
bool Send(int s, const T& value)
{
    // MSG_NOSIGNAL turns a send to a closed peer into a false result; without it SIGPIPE would end
    // the test process.
    return send(s, &value, sizeof value, MSG_NOSIGNAL) == ssize_t(sizeof value);
}

// Reads exactly `size` bytes, or false when the peer closed or nothing came in time.
bool Take(int s, void* buffer, size_t size, int ms = 5000)
{
    char* at = static_cast<char*>(buffer);
    // One recv may bring only part of what was asked, so the loop goes on from where it stopped.
    // The time limit holds for each wait, not for the whole read.
    while (size > 0) {
        pollfd entry{s, POLLIN, 0};
        if (poll(&entry, 1, ms) <= 0)
            return false;
        const ssize_t got = recv(s, at, size, 0);
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

// A participant without an engine: joins from `from`, listening on
// `from`:backPort, and holds both connections.
struct RawParticipant {
    // -1 marks a connection that was not made or is not held, and the destructor closes only the
    // others. Closing them is also how this participant leaves.
    int session = -1;
    int back = -1;
    int64_t id = -1;
    // Ids of those already in the session, in the order the host sent them, without the own id.
    std::vector<int64_t> others;
    ~RawParticipant()
    {
        if (session >= 0)
            close(session);
        if (back >= 0)
            close(back);
    }
    // Goes through the join by hand: listen, connect, send code 1 and the port, take the back
    // connection, then read the own id and the list of the others. The listener has to be open
    // before the message goes out, because the host connects to the port it names.
    bool Join(const char* from, int32_t hostPort)
    {
        const int32_t backPort = FreePort();
        const int listener = RawListen(from, backPort);
        session = RawConnectFrom(from, hostPort);
        if (listener < 0 || session < 0)
            return false;
        // If either send fails the host never calls back, and the join ends at the accept below.
        Send(session, int32_t(1)) && Send(session, backPort);
        back = AcceptWithin(listener, 5000);
        // One back connection is all that is expected; the accepted socket lives on without its
        // listener.
        close(listener);
        if (back < 0 || !Take(session, &id, 8))
            return false;
        // Each entry is an eight-byte id followed by nine doubles, and an id of -1 without a
        // camera ends the list. With only the host present the stream is 0, 72 bytes, -1, which
        // leaves others as {0}.
        for (;;) {
            int64_t other = 0;
            double camera[9];
            if (!Take(session, &other, 8))
                return false;
            if (other == -1)
                return true;
            // The camera is read only to get past it to the next id.
            if (!Take(session, camera, sizeof camera))
                return false;
            others.push_back(other);
        }
    }
};

// Reads and drops whatever arrives until the connection ends or fails. It gives false after the
// given time without a byte, and the wait starts anew with each one. Data still pending is lost,
// so use it only on a stream that is not read afterwards.
bool ClosedWithin(int s, int ms)
{
    char byte;
    for (;;) {
        pollfd entry{s, POLLIN, 0};
        if (poll(&entry, 1, ms) <= 0)
            return false;
        if (recv(s, &byte, 1, 0) <= 0)
            return true;
    }
}

}  // namespace

TEST(RemoteEngineTest, TheSessionOperationsAreLiveOnlyWithARemoteEngineRegistered)
{
    Systems systems;
    EXPECT_EQ(systems.RemoteEngineIfAny(), nullptr);
    {
        // The inner block ends the remote engine's life before the systems', so the last check can
        // see that its registration has gone.
        RemoteEngine remote(&systems, [](IObjectProvider*) { return 0; }, Quick());
        EXPECT_EQ(systems.RemoteEngineIfAny(), &remote);
        EXPECT_FALSE(remote.IsConnected());
        EXPECT_EQ(remote.OwnId(), -1);
        QuadObject object;
        // The 1 tells the caller that the object did not go to a session; a joined engine answers
        // 0 in the next test.
        EXPECT_EQ(remote.GetRemoteGraphicsEngine()->SyncObject(&object), 1) << "not joined: synchronised locally";
        EXPECT_EQ(remote.DisconnectSession(), 0) << "leaving without a session does nothing";
        // The constant answers of the engine-table face.
        RemoteGraphicsEngine& face = *remote.GetRemoteGraphicsEngine();
        EXPECT_FALSE(face.NewScene(1));
        EXPECT_EQ(face.HostSession(5), 0);
        EXPECT_EQ(face.Debug("help", nullptr), "");
    }
    EXPECT_EQ(systems.RemoteEngineIfAny(), nullptr) << "a remote engine that goes takes itself off";
}

TEST(RemoteEngineTest, JoinCameraObjectLeaveAndIdReuse)
{
    Participant host, joiner;
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    EXPECT_EQ(host.remote.OwnId(), 0) << "the host is the first participant of its own session";
    ASSERT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 0);
    EXPECT_EQ(joiner.remote.OwnId(), 1);
    EXPECT_TRUE(joiner.remote.IsConnected());
    Viewer seen;
    EXPECT_TRUE(joiner.remote.FindViewer(0, seen)) << "the join answer names the host's participant";
    // The host has not sent a camera yet, so this is the value its participant starts with.
    EXPECT_EQ(seen.eye[0], 50) << "with its camera";

    // Message 5: the joiner's camera reaches the host's participant.
    const double eye[3] = {1, 2, 3}, target[3] = {4, 5, 6}, up[3] = {0, 1, 0};
    joiner.remote.SendCamera(eye, target, up);
    // The camera travels over a socket and is stored by another thread, so the test polls for it.
    // Fields from the first and the last vector are compared, which shows that the whole message
    // was taken.
    EXPECT_TRUE(Eventually([&] { return host.remote.FindViewer(1, seen) && seen.eye[2] == 3 && seen.up[1] == 1; }));
    EXPECT_EQ(seen.target[0], 4);
    const double hostEye[3] = {-7, 0, 0};
    host.remote.SendCamera(hostEye, target, up);
    EXPECT_TRUE(Eventually([&] { return joiner.remote.FindViewer(0, seen) && seen.eye[0] == -7; }));

    // An object synchronised on the joiner goes to the session and reaches
    // each participant once, the sender through the host's forwarding.
    QuadObject object;
    EXPECT_EQ(joiner.remote.GetRemoteGraphicsEngine()->SyncObject(&object), 0) << "went to the session";
    const std::vector<ReceivedObject> atHost = host.recorded.WaitFor(1);
    const std::vector<ReceivedObject> atJoiner = joiner.recorded.WaitFor(1);
    // WaitFor returns at the first object. The pause gives a second, wrong delivery time to show
    // up before the counts are compared with 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(host.recorded.Objects().size(), 1u);
    EXPECT_EQ(joiner.recorded.Objects().size(), 1u);
    EXPECT_TRUE(host.recorded.Deleted().empty() && joiner.recorded.Deleted().empty()) << "whole exchanges stay";
    // Both sides must hold the same content, the joiner's own copy included, since that one also
    // came over the wire.
    for (const std::vector<ReceivedObject>& got : {atHost, atJoiner}) {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].id, 501u);
        EXPECT_TRUE(got[0].occluder);
        EXPECT_EQ(got[0].instances, 2u);
        EXPECT_TRUE(got[0].transformsNull) << "placements arrive as the identity";
        EXPECT_EQ(got[0].sceneGroup, 12u);
        ASSERT_EQ(got[0].meshes.size(), 2u);
        // Vertex k is (k, 2k, 3k), so a swapped or shifted coordinate shows: vertex 3 has to be 3,
        // 6, 9. The second mesh is only counted here.
        EXPECT_EQ(got[0].meshes[0], (std::vector<double>{0, 0, 0, 1, 2, 3, 2, 4, 6, 3, 6, 9}));
        EXPECT_EQ(got[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    }

    // A shared map reaches every participant.
    EXPECT_TRUE(joiner.remote.SendSharedMap({{3, 30}, {9, -1}}));
    // Both sides are polled, the sender's too.
    EXPECT_TRUE(Eventually([&] { return host.remote.SharedMap().size() == 2 && joiner.remote.SharedMap().size() == 2; }));
    EXPECT_EQ(host.remote.SharedMap()[9], -1);

    // Leaving frees the id; the next joiner gets it, and the others learn of it.
    EXPECT_EQ(joiner.remote.DisconnectSession(), 0);
    EXPECT_FALSE(joiner.remote.IsConnected());
    EXPECT_EQ(joiner.remote.OwnId(), -1);
    // This wait has to come before the next join, which expects to find id 1 free.
    EXPECT_TRUE(Eventually([&] { return !host.remote.FindViewer(1, seen); })) << "the host's participant drops it";
    Participant next;
    ASSERT_EQ(next.remote.JoinSession("127.0.0.1", port), 0);
    EXPECT_EQ(next.remote.OwnId(), 1) << "the freed id is reused";
    // The one who left can join again and is numbered after.
    ASSERT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 0);
    // The host holds 0 and the newcomer took 1, so the lowest free id is 2; having had 1 before
    // gives no claim to it.
    EXPECT_EQ(joiner.remote.OwnId(), 2);
    EXPECT_EQ(host.remote.DisconnectSession(), 0);
}

// What the avatars hand the render engine: parts added, removed and queued.
class AvatarRecorder : public IRenderEngine {
public:
    GLStateMgr* GetGLStateMgr() override { return nullptr; }
    uint64_t* GetVramBytesCounter() override { return &vram; }
    bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool, std::list<Batch*>&,
                    std::vector<BatchBacking*>*, std::function<void()>) override
    {
        // Addresses are kept, not copies, so a test can tell whether the very same mesh came back.
        // They are good only as long as the avatar that owns the parts.
        added.push_back({&mesh, &instance, level});
        instance.RenderData(mesh);  // as batching gives the pair its record
        return true;
    }
    bool RemoveMeshFromAllBatches(Mesh& mesh, InstanceMetaData& instance, bool final) override
    {
        // The flag for a final removal is stored as 1 or 0, to fit the record shared by the three
        // lists.
        removed.push_back({&mesh, &instance, final ? 1u : 0u});
        return true;
    }
    bool QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t passFlags, Camera*) override
    {
        queued.push_back({&mesh, &instance, passFlags});
        return true;
    }
    struct Call {
        Mesh* mesh;
        InstanceMetaData* instance;
        // Means something different in each list: the detail level for added, the final flag for
        // removed and the pass flags for queued.
        uint64_t value;
    };
    std::vector<Call> added, removed, queued;
    uint64_t vram = 0;
};

// A point of the part through the avatar's placement.
std::array<double, 3> Placed(const Avatar& avatar, const double p[3])
{
    // The matrix is stored by columns: elements 0, 4 and 8 start the three axes and 12 the
    // translation. The point (0, 0, 0) therefore lands on elements 12 to 14, the eye.
    const std::array<double, 16>& m = avatar.Matrix();
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    return out;
}

TEST(RemoteEngineTest, TheOtherParticipantsAreDrawnAsGreyBoxesAtTheirEyesTurnedWithTheirCameras)
{
    AvatarRecorder render;  // outlives the engines drawing with it
    Participant host, joiner;
    // Only the host gets a render engine; the joiner is there to be drawn.
    host.systems.SetRenderEngine(&render);
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    ASSERT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 0);
    const double eye[3] = {10, 20, 30}, target[3] = {10, 25, 30}, up[3] = {0, 0, 1};  // looking along +y
    joiner.remote.SendCamera(eye, target, up);
    ASSERT_TRUE(joiner.remote.SendAvatarSize(2.0));
    Viewer seen;
    // Camera and size are separate messages, so both are awaited before drawing. Otherwise the
    // frame could use the new eye with the old size.
    ASSERT_TRUE(Eventually([&] { return host.remote.FindViewer(1, seen) && seen.avatarSize == 2.0 && seen.eye[1] == 20; }));

    host.remote.RenderViewers(nullptr);
    EXPECT_EQ(host.remote.AvatarOf(0), nullptr) << "the own participant is not drawn";
    const Avatar* avatar = host.remote.AvatarOf(1);
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(render.added.size(), 2u) << "the two tones, level 0 each";
    ASSERT_EQ(render.queued.size(), 2u);
    EXPECT_TRUE(render.removed.empty()) << "nothing drawn before";
    const std::vector<Mesh>& parts = avatar->Geometry().fSolid;
    ASSERT_EQ(parts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(render.added[i].mesh, &parts[i]);
        EXPECT_EQ(render.added[i].value, 0u);
        EXPECT_EQ(render.queued[i].mesh, &parts[i]);
        EXPECT_EQ(render.queued[i].value, 1u) << "the opaque pass";
        // The instance points at the avatar's own matrix, not at a copy, so the addresses are
        // compared.
        EXPECT_EQ(render.queued[i].instance->Transform(), avatar->Matrix().data());
    }
    EXPECT_EQ(parts[0].fColor[0], Avatar::kLightGrey);
    EXPECT_EQ(parts[1].fColor[0], Avatar::kDarkGrey);
    EXPECT_EQ(parts[1].fColor[1], parts[1].fColor[2]);

    // Six faces of four corners; every corner at +-2 on each axis, placed
    // around the eye with the box's front facing along the view (+y).
    const DetailLevel& front = parts[0].fDetailLevels[0];
    const DetailLevel& sides = parts[1].fDetailLevels[0];
    // The light part is two faces: 2 x 4 corners give 8 vertices and 2 x 2 triangles 12 indices.
    // The dark part is the other four, with 16 and 24. Corners are not shared between faces, as
    // each face has its own normal.
    EXPECT_EQ(front.VertexCount(), 8u);
    EXPECT_EQ(front.fIndices.size(), 12u);
    EXPECT_EQ(sides.VertexCount(), 16u);
    EXPECT_EQ(sides.fIndices.size(), 24u);
    // The 24 face corners must fall together into the eight corners of one box. With the eye at
    // (10, 20, 30) and half size 2 these have x of 8 or 12, y of 18 or 22 and z of 28 or 32;
    // rounding makes corners that differ only in the last bits compare equal.
    std::set<std::array<double, 3>> corners;
    for (const DetailLevel* level : {&front, &sides})
        for (size_t v = 0; v < level->VertexCount(); ++v) {
            const std::array<double, 3> p = Placed(*avatar, &level->fPositions[3 * v]);
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(std::abs(p[a] - eye[a]), 2.0, 1e-9) << "corner " << v << " axis " << a;
            corners.insert({std::round(p[0]), std::round(p[1]), std::round(p[2])});
        }
    EXPECT_EQ(corners.size(), 8u) << "the eight corners of one box";
    for (size_t v = 0; v < front.VertexCount(); ++v) {
        const std::array<double, 3> n = {front.fNormals[3 * v], front.fNormals[3 * v + 1], front.fNormals[3 * v + 2]};
        const double origin[3] = {0, 0, 0};
        // A normal is a direction, but Placed also adds the eye's position. Taking the placed
        // origin away again leaves only the turn. The absolute value admits both light faces, the
        // front and the back.
        const std::array<double, 3> tip = Placed(*avatar, n.data()), base = Placed(*avatar, origin);
        EXPECT_NEAR(std::abs(tip[1] - base[1]), 1.0, 1e-9) << "the light faces look along the view";
    }
    const std::array<double, 16>& m = avatar->Matrix();
    // The backward column is elements 8 to 10. From the target to the eye is (0, -5, 0), of length
    // one (0, -1, 0), so element 9 is -1. Element 6 is the z of the up column.
    EXPECT_NEAR(m[9], -1.0, 1e-12) << "the backward column points against +y";
    EXPECT_NEAR(m[6], 1.0, 1e-12) << "the up column is +z";

    // The next frame hands the previous parts back for good before it adds.
    render.added.clear();
    render.queued.clear();
    host.remote.RenderViewers(nullptr);
    ASSERT_EQ(render.removed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The parts still lie at the same addresses as in the first frame, so the engine gets back
        // exactly what it was given.
        EXPECT_EQ(render.removed[i].mesh, &parts[i]);
        EXPECT_EQ(render.removed[i].value, 1u) << "for good";
    }
    EXPECT_EQ(render.added.size(), 2u);
    EXPECT_EQ(render.queued.size(), 2u);

    // Once the participant has left, nothing is drawn for it.
    EXPECT_EQ(joiner.remote.DisconnectSession(), 0);
    ASSERT_TRUE(Eventually([&] { return !host.remote.FindViewer(1, seen); }));
    render.added.clear();
    render.queued.clear();
    render.removed.clear();
    host.remote.RenderViewers(nullptr);
    // A participant that has gone still needs one more frame: only then are its parts taken out of
    // the engine and its avatar dropped.
    EXPECT_EQ(render.removed.size(), 2u) << "its parts leave the engine";
    EXPECT_EQ(host.remote.AvatarOf(1), nullptr);
    EXPECT_TRUE(render.added.empty() && render.queued.empty());
    EXPECT_TRUE(host.remote.Avatars().empty());
    EXPECT_EQ(host.remote.DisconnectSession(), 0);
}

TEST(AvatarTest, PartsInTheEngineAreHandedBackBeforeTheBoxIsRebuiltAndWhenReleased)
{
    AvatarRecorder render;
    Avatar avatar;
    const double eye[3] = {0, 0, 0}, target[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    // The first build has nothing to hand back, so no removal may be recorded; the second one must
    // give up both parts before their geometry changes.
    EXPECT_TRUE(avatar.Rebuild(render, eye, target, up, 1.0));
    EXPECT_TRUE(render.removed.empty());
    EXPECT_TRUE(avatar.Rebuild(render, eye, target, up, 3.0));
    ASSERT_EQ(render.removed.size(), 2u);
    EXPECT_EQ(render.removed[0].mesh, &avatar.Geometry().fSolid[0]);
    EXPECT_EQ(render.removed[1].mesh, &avatar.Geometry().fSolid[1]);
    EXPECT_EQ(render.removed[0].value, 1u) << "final";
    EXPECT_EQ(avatar.Geometry().fSolid[1].fHalfSize[2], 3.0);
    // The largest coordinate shows that the vertices were rebuilt as well, and not just the
    // recorded half size.
    EXPECT_EQ(*std::max_element(avatar.Geometry().fSolid[1].fDetailLevels[0].fPositions.begin(),
                                avatar.Geometry().fSolid[1].fDetailLevels[0].fPositions.end()),
              3.0);
    // Every triangle is wound outwards: its turn points along its face's normal.
    for (const Mesh& part : avatar.Geometry().fSolid) {
        const DetailLevel& level = part.fDetailLevels[0];
        ASSERT_EQ(level.fIndices.size() % 3, 0u);
        for (size_t t = 0; t < level.fIndices.size(); t += 3) {
            const double* a = &level.fPositions[3 * level.fIndices[t]];
            const double* b = &level.fPositions[3 * level.fIndices[t + 1]];
            const double* c = &level.fPositions[3 * level.fIndices[t + 2]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. For (-3,-3,3), (3,-3,3), (3,3,3) the edges are (6,0,0) and
            // (6,6,0) and the product is (0,0,36), along the normal (0,0,1). With two corners
            // swapped it would be -36 and the face would be turned inwards.
            const double turn[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double* n = &level.fNormals[3 * level.fIndices[t]];
            EXPECT_GT(turn[0] * n[0] + turn[1] * n[1] + turn[2] * n[2], 0.0) << "triangle " << t / 3;
            // For a unit normal this product is the distance of the face's plane from the centre,
            // which has to be the half size.
            EXPECT_NEAR(a[0] * n[0] + a[1] * n[1] + a[2] * n[2], 3.0, 1e-12) << "on its face, 3 out";
        }
    }
    render.removed.clear();
    // The engine knows the parts by address, so both have to be taken out before the avatar goes.
    avatar.Release(&render);
    EXPECT_EQ(render.removed.size(), 2u);

    // A size from the wire that is no size draws nothing.
    render.added.clear();
    // Zero, negative, not a number and infinite. NaN is the one a plain test for size <= 0 lets
    // through, as every such comparison with it is false.
    for (double bad : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(avatar.Rebuild(render, eye, target, up, bad)) << bad;
        EXPECT_TRUE(render.added.empty()) << bad;
    }
}

TEST(AvatarTest, ViewerMatrixIsTheCameraFrameAtTheEyeWithFallbacks)
{
    // Back runs from the target to the eye and right is up x back. In the second case back is (-1,
    // 0, 0) and up (0, 0, 1), which gives a right of (0, -1, 0). The last two cases have no
    // direction of view or no usable up: the first falls back to a view down -z, the second to the
    // y axis as up.
    struct Case {
        double eye[3], target[3], up[3];
        double right[3], upward[3], back[3];
    } cases[] = {
        {{1, 2, 3}, {1, 2, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // looking down -z
        {{0, 0, 0}, {5, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},   // along +x, z up
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},     // eye on its target
        {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},    // up along the view
    };
    for (const Case& c : cases) {
        const std::array<double, 16> m = ViewerMatrix(c.eye, c.target, c.up);
        for (int a = 0; a < 3; ++a) {
            // The axes are the columns, so the right vector lies in elements 0 to 2, up in 4 to 6,
            // back in 8 to 10 and the eye in 12 to 14.
            EXPECT_NEAR(m[a], c.right[a], 1e-12) << a;
            EXPECT_NEAR(m[4 + a], c.upward[a], 1e-12) << a;
            EXPECT_NEAR(m[8 + a], c.back[a], 1e-12) << a;
            EXPECT_EQ(m[12 + a], c.eye[a]);
        }
        EXPECT_EQ(m[3], 0);
        EXPECT_EQ(m[15], 1);
    }
}

TEST(RemoteEngineTest, JoinFailsAndSendsNothingWhenTheTenListeningPortsAreTaken)
{
    const int32_t port = FreePort();
    ASSERT_LT(port, 65000);
    const int host = RawListen("127.0.0.1", port);
    ASSERT_GE(host, 0);
    // Holds the ten ports for as long as it lives, so it has to outlast the join.
    Network blocker;
    int taken = 0;
    for (int32_t p = port + 1; p <= port + 10; ++p)
        taken += blocker.Listen(p, [](std::shared_ptr<IConnection>) {}) ? 1 : 0;
    // A port held by some other process could come free at the wrong moment and let the join
    // succeed, so the test runs only when it holds all ten itself.
    if (taken < 10)
        GTEST_SKIP() << "a port of the range was busy elsewhere";
    Participant joiner;
    EXPECT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 1);
    EXPECT_FALSE(joiner.remote.IsConnected());
    // A connection made by the joiner would wait in this listener's queue even though nobody has
    // accepted it yet. Finding none shows that the joiner secures its own listening port before it
    // contacts the host.
    const int accepted = AcceptWithin(host, 300);
    EXPECT_LT(accepted, 0) << "nothing reached the host";
    if (accepted >= 0)
        close(accepted);
    close(host);
}

TEST(RemoteEngineTest, AParticipantSpeaksOnlyForItselfAndIsCalledBackWhereItCameFrom)
{
    Participant host;
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    // Joins from 127.0.0.2: the host's back connection goes there, to the
    // port it names, not to wherever the join claims.
    RawParticipant raw;
    ASSERT_TRUE(raw.Join("127.0.0.2", port)) << "the back connection came to the address joined from";
    EXPECT_EQ(raw.id, 1);
    EXPECT_EQ(raw.others, (std::vector<int64_t>{0}));
    // A camera claiming id 7 is the sender's camera all the same.
    const double camera[9] = {11, 12, 13, 0, 0, 0, 0, 0, 1};
    // Code, id and the nine doubles for eye, target and up: 4 + 8 + 72 bytes. The host goes by the
    // connection the message came on, not by the id in it.
    ASSERT_TRUE(Send(raw.session, int32_t(5)) && Send(raw.session, int64_t(7)) && Send(raw.session, camera));
    Viewer seen;
    EXPECT_TRUE(Eventually([&] { return host.remote.FindViewer(1, seen) && seen.eye[0] == 11; }));
    EXPECT_FALSE(host.remote.FindViewer(7, seen)) << "no participant 7 was made";
    // An unknown message code is reported and the handler reads on.
    ASSERT_TRUE(Send(raw.session, int32_t(77)));
    const double size = 5.5;
    ASSERT_TRUE(Send(raw.session, int32_t(2)) && Send(raw.session, int64_t(1)) && Send(raw.session, size));
    EXPECT_TRUE(Eventually([&] { return host.remote.FindViewer(1, seen) && seen.avatarSize == 5.5; }));
    // A shared map of 2^40 pairs is refused before anything is allocated:
    // the participant is dropped and told so on its back connection.
    ASSERT_TRUE(Send(raw.session, int32_t(3)) && Send(raw.session, uint64_t(1) << 40));
    // Forwarded cameras and avatar sizes of the host's participant may come first.
    int32_t code = -1;
    int64_t leaver = -1;
    // The skipped messages have to be read at their exact length to stay in step: after code 5
    // come 8 + 72 bytes, after code 2 come 8 + 8. The loop ends at code 0, whose single field is
    // the id of the one who left.
    for (;;) {
        ASSERT_TRUE(Take(raw.back, &code, 4));
        if (code == 0)
            break;
        ASSERT_TRUE(code == 5 || code == 2) << code;
        char fields[80];
        ASSERT_TRUE(Take(raw.back, fields, code == 5 ? 80 : 16));
    }
    ASSERT_TRUE(Take(raw.back, &leaver, 8));
    EXPECT_EQ(leaver, 1);
    EXPECT_TRUE(ClosedWithin(raw.session, 5000)) << "the host ended the participant's connection";
    // The viewer has to be gone before the next join, which expects id 1 to be free again.
    EXPECT_TRUE(Eventually([&] { return !host.remote.FindViewer(1, seen); }));
    // The host still serves: the freed id goes to the next joiner.
    Participant next;
    ASSERT_EQ(next.remote.JoinSession("127.0.0.1", port), 0);
    EXPECT_EQ(next.remote.OwnId(), 1);
}

TEST(RemoteEngineTest, AJoinThatIsNotAnsweredInTimeKeepsNothing)
{
    const int32_t port = FreePort();
    ASSERT_LT(port, 65000);
    const int host = RawListen("127.0.0.1", port);
    ASSERT_GE(host, 0);
    // Plays a host that takes the join and then stalls in the middle of its answer.
    std::thread mute([&] {
        const int s = AcceptWithin(host, 5000);
        // Room for the code and the port, the eight bytes a join consists of.
        int32_t join[2];
        Take(s, join, sizeof join);
        const int32_t half = 1;
        send(s, &half, 4, MSG_NOSIGNAL);  // half an id, then nothing
        // The socket stays open longer than the joiner's two-second limit. Closing it sooner would
        // end the read by the close, and the time-out would not be tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        close(s);
    });
    Participant joiner;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 1) << "the read of the id timed out";
    // A generous upper limit: it catches a join that goes on waiting, not one that is merely slow.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(joiner.remote.IsConnected());
    // The listening port taken for the back connection has to be given up again with the failed
    // join.
    EXPECT_EQ(joiner.remote.ListeningPort(), 0);
    // The thread uses the listener, so it has to end before the listener is closed.
    mute.join();
    close(host);
}

TEST(RemoteEngineTest, ABackConnectionFromAnotherAddressIsRefused)
{
    Participant host, joiner;
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    ASSERT_EQ(joiner.remote.JoinSession("127.0.0.1", port), 0);
    const int32_t listening = joiner.remote.ListeningPort();
    ASSERT_GT(listening, 0);
    // Someone at 127.0.0.2 poses as the host and pushes an object.
    const int impostor = RawConnectFrom("127.0.0.2", listening);
    ASSERT_GE(impostor, 0);
    // Code 4 opens an object exchange. The result is ignored because the participant may already
    // have closed the connection, and the check below covers both cases.
    Send(impostor, int32_t(4));
    EXPECT_TRUE(ClosedWithin(impostor, 5000)) << "the participant dropped it";
    close(impostor);
    // Gives an object that was wrongly accepted time to reach the recording engine before the list
    // is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(joiner.recorded.Objects().empty());
    EXPECT_EQ(joiner.remote.OwnId(), 1) << "the session goes on";
}

TEST(RemoteEngineTest, PeersThatNeverJoinDoNotKeepOneThatDoesOut)
{
    Participant host;
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    // The descriptors of a desktop session; the silent peers are another
    // process, so only the host's own count here.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // With at most 1024 descriptors the host cannot hold all 1100 silent peers at once; it has to
    // let some go to have one left for the real participant. The limit holds for the whole process
    // and is put back at the end.
    low.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    constexpr int kSilent = 1100;
    // One pipe tells the parent that all the peers are connected, the other tells the child that
    // it may let them go.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the parent has other threads.
        rlimit mine{rlim_t(kSilent + 64), rlim_t(kSilent + 64)};
        // The child inherits the lowered limit and needs 1100 sockets plus some spare, 1164 in
        // all. Only the soft limit was lowered, so it can be raised again as far as the hard one.
        if (saved.rlim_max < mine.rlim_max)
            mine.rlim_cur = mine.rlim_max = saved.rlim_max;
        setrlimit(RLIMIT_NOFILE, &mine);
        // Paced, so the listener's short backlog does not drop connections
        // (each would wait a second for its retry).
        for (int i = 0; i < kSilent; ++i) {
            // The descriptor is not kept: the sockets stay open until the child exits, and that is
            // what makes these peers wait.
            if (RawConnect("127.0.0.1", port) < 0)
                _exit(2);
            usleep(1000);
        }
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(3);
        (void)!read(done[0], &byte, 1);
        // _exit leaves without running the destructors and exit handlers copied from the parent,
        // which belong to the parent's sessions and threads.
        _exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the silent peers connected";
    {
        // Joins while the child still holds its connections, and leaves at the end of the block,
        // before the child is let go.
        RawParticipant real;
        EXPECT_TRUE(real.Join("127.0.0.1", port));
        EXPECT_EQ(real.id, 1);
        EXPECT_EQ(real.others, std::vector<int64_t>{0});
    }
    EXPECT_EQ(write(done[1], &byte, 1), 1);
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // Exit code 2 means that a connection failed and 3 that the pipe did, so the printed status
    // tells which.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
}

TEST(RemoteEngineTest, OnePeerPastTheWaitingCapClosesTheOldestWaitingOnly)
{
    Participant host;  // the time to join (10 s) is far beyond this test
    const int32_t port = Host(host.remote);
    ASSERT_NE(port, 0);
    RawParticipant joined;  // has joined: never counted, never closed
    ASSERT_TRUE(joined.Join("127.0.0.1", port));
    std::vector<int> waiting;
    // Fills the waiting places exactly, which makes the next connection the first one too many.
    for (size_t i = 0; i < SessionLimits::kMaxWaitingPeers; ++i) {
        waiting.push_back(RawConnect("127.0.0.1", port));
        ASSERT_GE(waiting.back(), 0);
        // Each is listed by its own handler before the next comes, so the
        // first made is the oldest waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Up to the cap every one is held.
    EXPECT_FALSE(ClosedWithin(waiting.front(), 300));
    // Taking this one in costs the oldest its place, so the number waiting is at the cap again
    // afterwards.
    const int extra = RawConnect("127.0.0.1", port);
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(ClosedWithin(waiting.front(), 2000)) << "the oldest waiting one gives way";
    EXPECT_FALSE(ClosedWithin(waiting[1], 200)) << "and only that one";
    EXPECT_FALSE(ClosedWithin(extra, 200));
    // One more that joins (closing the next oldest) finds the host and the
    // one that joined before.
    RawParticipant late;
    ASSERT_TRUE(late.Join("127.0.0.1", port));
    // The host comes first and then the earlier participant, which shows that making room did not
    // touch a connection that has joined.
    EXPECT_EQ(late.others, (std::vector<int64_t>{0, joined.id}));
    EXPECT_TRUE(ClosedWithin(waiting[1], 2000));
    for (int s : waiting)
        close(s);
    close(extra);
}

TEST(RemoteEngineTest, AConnectionThatHasNotJoinedInTimeIsClosedAndAJoinedOneStays)
{
    Systems systems;
    RecordingEngine recorded;
    NetworkSettings settings = Quick();
    // Short enough to pass within the test, while the raw participant below, which sends its join
    // at once, still gets in.
    settings.joinTimeoutMs = 300;
    RemoteEngine host{&systems, recorded.Sync(), settings, recorded.Delete()};
    const int32_t port = Host(host);
    ASSERT_NE(port, 0);
    RawParticipant joined;
    ASSERT_TRUE(joined.Join("127.0.0.1", port));
    // One says nothing, one half a message code: both are closed once the
    // time to join has passed.
    const int silent = RawConnect("127.0.0.1", port);
    const int partial = RawConnect("127.0.0.1", port);
    ASSERT_GE(silent, 0);
    ASSERT_GE(partial, 0);
    // Two of the four bytes of code 1. A peer that has begun a message must get no more time than
    // one that says nothing.
    ASSERT_EQ(send(partial, "\x01\x00", 2, MSG_NOSIGNAL), 2);
    // Taken after the connections were made, when their time was already running. The lower limit
    // below is therefore 250 ms and not the full 300.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ClosedWithin(silent, 5000));
    EXPECT_TRUE(ClosedWithin(partial, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    close(silent);
    close(partial);
    // The participant that joined before has waited longer than that and is
    // still in the session: its camera reaches the host.
    const double camera[9] = {21, 22, 23, 0, 0, 0, 0, 0, 1};
    ASSERT_TRUE(Send(joined.session, int32_t(5)) && Send(joined.session, joined.id) && Send(joined.session, camera));
    Viewer seen;
    EXPECT_TRUE(Eventually([&] { return host.FindViewer(joined.id, seen) && seen.eye[0] == 21; }));
}

// ---- the receivers over a socket pair ----

TEST(SessionReceiversTest, EachAnswerIsAskedOnceAndIndicesPastTheCountsAreNotAsked)
{
    auto [serving, pulling] = Pair();
    QuadObject object;
    // The service blocks on the puller's questions and the puller on its answers, so each end
    // needs its own thread. The connection is captured under a new name because a structured
    // binding cannot be captured directly in C++17.
    std::future<int32_t> served =
        std::async(std::launch::async, [&, s = serving] { return ServeObjectProvider(s, object); });
    int32_t code = 0;
    // The service opens with code 4. It has to be read off before the receiver is made, which
    // would otherwise take it for the answer to its first question.
    ASSERT_TRUE(pulling->Read(4, &code));
    ASSERT_EQ(code, 4);
    ObjectProviderReceiver receiver(pulling);
    // The id is a number carried in a pointer, so it is compared as an integer and not followed.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(receiver.GetObjectId()), 501u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(receiver.GetObjectId()), 501u);
    EXPECT_EQ(receiver.GetMeshDataProvider(kMeshWire), nullptr);
    EXPECT_EQ(receiver.GetMeshDataProvider(99), nullptr) << "a kind beyond the bound is not asked";
    IMeshDataProvider* provider = receiver.GetMeshDataProvider(kMeshSolid);
    ASSERT_NE(provider, nullptr);

    struct Counting : IMeshAccess {
        std::vector<MeshDataReceiver*> meshes;
        int32_t AddMesh(IMeshData* mesh) override
        {
            // The cast holds because the provider hands out its own receiver type, whose request
            // counter the test needs.
            auto* r = static_cast<MeshDataReceiver*>(mesh);
            meshes.push_back(r);
            double v[3];
            r->GetVertex(3, v);
            const uint64_t before = r->RequestsSent();
            r->GetVertex(3, v);
            EXPECT_EQ(r->RequestsSent(), before) << "vertex 3 asked twice goes out once";
            EXPECT_EQ(v[1], 6);
            // The mesh has four vertices, so 3 is the last index. The vertex count is known by now
            // and index 4 needs no question; the normal count is not, and asking for it is the one
            // request allowed here.
            r->GetVertex(4, v);
            r->GetNormal(4, v);
            EXPECT_EQ(r->RequestsSent(), before + 1) << "only the normal count was asked; nothing past the ends";
            EXPECT_EQ(v[2], 0);
            // There are six indices, so 6 is one past the end and gives 0, while 5 is the last and
            // gives the real value 3.
            EXPECT_EQ(r->GetIndex(6), 0u);
            EXPECT_EQ(r->GetIndex(5), 3u);
            EXPECT_EQ(r->GetHostData(), nullptr);
            return kMeshAccessOK;
        }
        int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
    } first, second;
    EXPECT_EQ(provider->ProvideMeshes(&first), 0);
    ASSERT_EQ(first.meshes.size(), 2u);
    EXPECT_EQ(object.provider.answers, (std::vector<int32_t>{0, 0}));
    // A second delivery asks nothing and hands the same receivers again.
    struct Again : IMeshAccess {
        std::vector<IMeshData*> meshes;
        int32_t AddMesh(IMeshData* mesh) override { return meshes.push_back(mesh), 0; }
        int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
    } again;
    const uint64_t asked = first.meshes[0]->RequestsSent();
    EXPECT_EQ(provider->ProvideMeshes(&again), 0);
    // The same addresses in the same order: the receivers belong to the object receiver and are
    // kept between deliveries, together with what they have already fetched.
    EXPECT_EQ(again.meshes, (std::vector<IMeshData*>{first.meshes[0], first.meshes[1]}));
    double v[3];
    first.meshes[0]->GetVertex(3, v);
    EXPECT_EQ(first.meshes[0]->RequestsSent(), asked);
    // Code 0 ends the exchange properly and the service returns 0. In the Python peer's test,
    // where the connection breaks off instead, it returns 1.
    int32_t end = 0;
    ASSERT_TRUE(pulling->Write(4, &end));
    EXPECT_EQ(served.get(), 0);
    EXPECT_FALSE(receiver.Failed());
}

TEST(SessionReceiversTest, CountsAndKeysBeyondTheBoundsFailTheExchange)
{
    // Each case pairs a serving side that follows the exchange up to one bad answer with the
    // questions that lead there. The serving side must read exactly what the receiver sends, or
    // the two fall out of step before the value under test.
    struct Case {
        const char* what;
        std::function<void(IConnection&)> serve;  // answers the receiver's first question badly
        std::function<void(ObjectProviderReceiver&)> ask;
    };
    const std::vector<Case> cases = {
        {"instance count", [](IConnection& c) { int32_t r; c.Read(4, &r); uint64_t n = uint64_t(1) << 40; c.Write(8, &n); },
         [](ObjectProviderReceiver& r) { EXPECT_TRUE(r.GetInstances()->empty()); }},
        {"mesh key", [](IConnection& c) {
             int32_t r[2]; c.Read(8, r); uint8_t yes = 1; c.Write(1, &yes);  // has a provider
             // Message 25 announces a mesh and is followed by its eight-byte key. 2^50 is past the
             // bound, so no receiver may be made for it.
             c.Read(8, r); int32_t message = 25; int64_t key = int64_t(1) << 50; c.Write(4, &message); c.Write(8, &key); },
         [](ObjectProviderReceiver& r) {
             struct None : IMeshAccess {
                 int32_t AddMesh(IMeshData*) override { ADD_FAILURE() << "no mesh under a key out of bounds"; return 0; }
                 int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
             } none;
             EXPECT_EQ(r.GetMeshDataProvider(0)->ProvideMeshes(&none), 1);
         }},
        {"vertex count", [](IConnection& c) {
             int32_t r[2]; c.Read(8, r); uint8_t yes = 1; c.Write(1, &yes);
             c.Read(8, r); int32_t message = 25; int64_t key = 0; c.Write(4, &message); c.Write(8, &key);
             // The key 0 is accepted here, so the exchange gets as far as the mesh's own
             // questions. The answer 4294967295 is the largest 32-bit count.
             c.Read(4, r); uint32_t n = 0xFFFFFFFF; c.Write(4, &n); },
         [](ObjectProviderReceiver& r) {
             struct Reads : IMeshAccess {
                 // The refused count reads as 0 and vertex 7 lies past it. The callback itself
                 // returns 0, so the 1 from ProvideMeshes below comes from the failed exchange.
                 int32_t AddMesh(IMeshData* m) override { EXPECT_EQ(m->GetVertexCount(), 0u); double v[3]; m->GetVertex(7, v); return 0; }
                 int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
             } reads;
             EXPECT_EQ(r.GetMeshDataProvider(0)->ProvideMeshes(&reads), 1);
         }},
        {"unknown mesh message", [](IConnection& c) {
             int32_t r[2]; c.Read(8, r); uint8_t yes = 1; c.Write(1, &yes);
             // 31 stands where 25 is expected, and no key follows it.
             c.Read(8, r); int32_t message = 31; c.Write(4, &message); },
         [](ObjectProviderReceiver& r) {
             struct None : IMeshAccess {
                 int32_t AddMesh(IMeshData*) override { return 0; }
                 int32_t AddMeshWithLOD(const std::vector<IMeshData*>&, const std::vector<uint32_t>&) override { return 0; }
             } none;
             EXPECT_EQ(r.GetMeshDataProvider(0)->ProvideMeshes(&none), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [serving, pulling] = Pair(1000);
        // Answers from its own thread, since the receiver blocks until each answer is there.
        std::thread server([&, s = serving] { c.serve(*s); });
        ObjectProviderReceiver receiver(pulling);
        c.ask(receiver);
        // The failure stays set on the receiver whatever the single calls returned, so this is the
        // one check that all the cases share.
        EXPECT_TRUE(receiver.Failed());
        // Once failed, nothing more goes out and defaults answer.
        EXPECT_EQ(receiver.GetAutoScaleSize(), 0.0);
        // The thread uses the case by reference, so it has to end before the loop moves on.
        server.join();
    }
}
