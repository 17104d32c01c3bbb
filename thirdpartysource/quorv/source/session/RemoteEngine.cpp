/*
 * Runs both sides of a session in which participants share cameras, avatar sizes, a map and
 * objects. A participant speaks to the host on the connection it opened, and hears the others on a
 * second one that the host opens back to its listener. ClientConnected serves the first kind and
 * keeps fHosted; HostConnected serves the second and keeps fViewers. A hosting engine joins its
 * own session, so its changes take the same path as everybody's. fMessageLock guards the tables,
 * fHostLock the connection to the host, and a write lock per participant its back connection.
 */
#include "session/RemoteEngine.h"

#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "enginecore/GraphicsEngine.h"
#include "session/Avatars.h"
#include "session/SessionReceivers.h"
#include "session/WireBlocks.h"
#include "syncengine/MeshAccessSupplier.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Quorv {

namespace {

constexpr const char* kHostConnected = "Quorv::RemoteEngine::HostConnected";
constexpr const char* kClientConnected = "Quorv::RemoteEngine::ClientConnected";

// The engine whose received object this thread is synchronising: such an
// object is never sent to the session again. Kept per thread, so the host
// application's own objects synchronised meanwhile still go out.
thread_local const RemoteEngine* tReceivingEngine = nullptr;

// Marks the thread for the length of one local sync. The earlier value is put back on every way
// out, so scopes can nest.
class ReceivingScope {
public:
    explicit ReceivingScope(const RemoteEngine* engine) : fPrevious(tReceivingEngine) { tReceivingEngine = engine; }
    ~ReceivingScope() { tReceivingEngine = fPrevious; }

private:
    const RemoteEngine* fPrevious;
};

// Ids run from 0 to kMaxParticipants - 1, so the -1 that ends the list in a join answer can never
// be taken for one.
bool ValidId(int64_t id) { return id >= 0 && uint64_t(id) < SessionLimits::kMaxParticipants; }

// Eye, target and up: nine doubles in that order.
struct CameraBlock {
    double values[9] = {};
};

// Writes only the camera fields; the id, avatar size and connections of an entry already in a
// table stay as they are.
void CopyCamera(const CameraBlock& camera, Viewer& viewer)
{
    std::memcpy(viewer.eye, camera.values, sizeof viewer.eye);
    std::memcpy(viewer.target, camera.values + 3, sizeof viewer.target);
    std::memcpy(viewer.up, camera.values + 6, sizeof viewer.up);
}

CameraBlock CameraOf(const Viewer& viewer)
{
    CameraBlock camera;
    std::memcpy(camera.values, viewer.eye, sizeof viewer.eye);
    std::memcpy(camera.values + 3, viewer.target, sizeof viewer.target);
    std::memcpy(camera.values + 6, viewer.up, sizeof viewer.up);
    return camera;
}

// A shared map of at most the bounded number of pairs.
bool ReadSharedMap(IConnection& c, std::map<uint64_t, int32_t>& map)
{
    uint64_t count = 0;
    // The count is checked before the loop, so a peer cannot make it run past the bound. On false
    // the map may hold some of the pairs, and the callers drop it.
    if (!GetBlock(c, count) || count > SessionLimits::kMaxSharedMapPairs)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        int32_t value = 0;
        if (!GetBlock(c, key) || !GetBlock(c, value))
            return false;
        map[key] = value;
    }
    return true;
}

// Sends the message code as well, whereas ReadSharedMap starts at the count because its callers
// have already read the code to choose the case. Two pairs make six blocks: code, count and twice
// a key and a value.
bool WriteSharedMap(IConnection& c, const std::map<uint64_t, int32_t>& map)
{
    if (!PutBlock(c, int32_t(kMessageSharedMap)) || !PutBlock(c, uint64_t(map.size())))
        return false;
    for (const auto& [key, value] : map)
        if (!PutBlock(c, key) || !PutBlock(c, value))
            return false;
    return true;
}

}  // namespace

// The network is built from fSettings, so that member has to be declared before fNetwork.
RemoteEngine::RemoteEngine(Systems* systems, LocalSync localSync, NetworkSettings settings, LocalDelete localDelete)
    : fSystems(systems), fLocalSync(std::move(localSync)), fLocalDelete(std::move(localDelete)),
      fSettings(std::move(settings)),
      fNetwork(std::make_unique<Network>(fSettings)),
      fRemoteGraphicsEngine(std::make_unique<RemoteGraphicsEngine>(systems))
{
    // The default looks the graphics engine up at each call, so one made later is still found.
    // Without one it answers 1, the failure value used throughout.
    if (!fLocalSync)
        fLocalSync = [systems](IObjectProvider* object) {
            GraphicsEngine* engine = systems ? systems->GraphicsEngineIfAny() : nullptr;
            return engine ? engine->SyncObject(object) : 1;
        };
    if (!fLocalDelete)
        fLocalDelete = [systems](uint64_t objectId) {
            if (GraphicsEngine* engine = systems ? systems->GraphicsEngineIfAny() : nullptr)
                engine->DeleteObject(objectId);
        };
    if (fSystems)
        fSystems->SetRemoteEngine(this);
}

RemoteEngine::~RemoteEngine()
{
    DisconnectSession();
    // This joins the threads whose callbacks hold this engine, so none of them can touch the
    // members that go next.
    fNetwork.reset();
    // The avatars' parts leave the render engine's batches before they go.
    IRenderEngine* render = fSystems ? fSystems->RenderEngineIfAny() : nullptr;
    for (auto& [id, avatar] : fAvatarParts) {
        (void)id;
        avatar->Release(render);
    }
    fAvatarParts.clear();
    // Another engine may have been registered since; it is left in place.
    if (fSystems && fSystems->RemoteEngineIfAny() == this)
        fSystems->SetRemoteEngine(nullptr);
}

// Ends every listener and serving thread and forgets the host's and the participant's tables. It
// joins those threads, so it must not be called from one of them.
void RemoteEngine::ResetNetwork()
{
    // The old network ends its listeners and the connections they accepted
    // and joins every thread serving them before it goes.
    std::unique_ptr<Network> old = std::move(fNetwork);
    fNetwork = std::make_unique<Network>(fSettings);
    // The old network goes before fMessageLock is taken: the threads it joins take that lock
    // themselves on their way out, and holding it here would block both. Clearing afterwards also
    // removes what they wrote last.
    old.reset();
    std::lock_guard<std::mutex> guard(fMessageLock);
    fHosted = KeyTable<Viewer>();
    fViewers = KeyTable<Viewer>();
    fNextId = 0;
    fFreedIds.clear();
}

// Answers 0 when the session is up and this engine has joined it, 1 otherwise.
int32_t RemoteEngine::HostSession(int32_t port)
{
    if (fHosting || fOwnId.load() >= 0)
        return 1;
    // The handler gets the network that started it and not fNetwork, which ResetNetwork replaces
    // while handlers may still run. The old network stays alive until they are joined.
    Network* network = fNetwork.get();
    if (!network->Listen(port, [this, network](std::shared_ptr<IConnection> c) { ClientConnected(network, std::move(c)); }))
        return 1;
    // Set before the join, since a failing JoinSession looks at it to decide who resets the
    // network.
    fHosting = true;
    const std::string own = fSettings.listenAddress == "0.0.0.0" ? "127.0.0.1" : fSettings.listenAddress;
    if (JoinSession(own.c_str(), port) != 0) {
        fHosting = false;
        ResetNetwork();
        return 1;
    }
    return 0;
}

int32_t RemoteEngine::JoinSession(const char* address, int32_t port)
{
    // The ten ports after the session's must exist too, so 65525 is the highest port accepted. The
    // exchange stands last: a call refused for another reason must not leave fJoining set.
    if (!address || port < 0 || port > 65535 - 10 || fOwnId.load() >= 0 || fJoining.exchange(true))
        return 1;
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        // Stored before the listener opens, because HostConnected compares the caller's address
        // with it on another thread.
        fHostAddress = address;
    }
    Network* network = fNetwork.get();
    int32_t listening = 0;
    // Takes the first port that can be bound: for a session on 5000 these are 5001 to 5010. The
    // host is told which one, so several participants can run on one machine.
    for (int32_t candidate = port + 1; candidate <= port + 10 && listening == 0; ++candidate)
        if (network->Listen(candidate, [this](std::shared_ptr<IConnection> c) { HostConnected(std::move(c)); }))
            listening = candidate;
    if (listening == 0) {
        fJoining = false;
        return 1;
    }
    std::shared_ptr<IConnection> host = network->Connect(address, port);
    int64_t id = -1;
    bool ok = host && PutBlock(*host, int32_t(kMessageJoin)) && PutBlock(*host, listening) &&
              GetBlock(*host, id) && ValidId(id);
    std::vector<Viewer> others;
    // The others follow as pairs of id and camera until an id of -1. The list is bounded, so a
    // host that never sends the -1 cannot fill the memory.
    while (ok) {
        int64_t other = -1;
        ok = GetBlock(*host, other);
        if (!ok || other == -1)
            break;
        CameraBlock camera;
        ok = ValidId(other) && others.size() < SessionLimits::kMaxParticipants && GetBlock(*host, camera);
        if (ok) {
            Viewer viewer;
            viewer.id = other;
            CopyCamera(camera, viewer);
            others.push_back(viewer);
        }
    }
    if (!ok) {
        // Nothing of the session is kept: the listener goes too.
        host.reset();
        // While hosting, HostSession does the reset itself once it has cleared fHosting.
        const bool hosting = fHosting;
        fJoining = false;
        if (!hosting)
            ResetNetwork();
        return 1;
    }
    Viewer own;
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        for (const Viewer& other : others) {
            // The back connection may already be served, and an avatar size may have come in for
            // this viewer. Copying field by field keeps it, where assigning the whole viewer would
            // put the default back.
            Viewer& viewer = fViewers[uint64_t(other.id)];
            viewer.id = other.id;
            std::memcpy(viewer.eye, other.eye, sizeof viewer.eye);
            std::memcpy(viewer.target, other.target, sizeof viewer.target);
            std::memcpy(viewer.up, other.up, sizeof viewer.up);
        }
        Viewer& mine = fViewers[uint64_t(id)];
        mine.id = id;
        // A size set before the join was only remembered by SendAvatarSize; it enters the session
        // here.
        mine.avatarSize = fAvatarSize;
        own = mine;
    }
    {
        std::lock_guard<std::mutex> guard(fHostLock);
        fHostConnection = host;
        fOwnId = id;
        fListeningPort = listening;
        // Cleared only after fOwnId is set. HostConnected reads the two in the opposite order, so
        // it finds at least one of them showing a session.
        fJoining = false;
        // The host knows only a default camera and size for this participant until these two
        // messages arrive, and the others first hear of it through them.
        const CameraBlock camera = CameraOf(own);
        PutBlock(*host, int32_t(kMessageCamera)) && PutBlock(*host, id) && PutBlock(*host, camera);
        PutBlock(*host, int32_t(kMessageAvatarSize)) && PutBlock(*host, id) && PutBlock(*host, own.avatarSize);
    }
    return 0;
}

// Can be called at any time, also outside a session, and answers 0 in every case.
int32_t RemoteEngine::DisconnectSession()
{
    bool wasInSession = fHosting;
    {
        std::lock_guard<std::mutex> guard(fHostLock);
        const int64_t id = fOwnId.load();
        if (fHostConnection && id >= 0)
            PutBlock(*fHostConnection, int32_t(kMessageLeave)) && PutBlock(*fHostConnection, id);
        // Also after the host ended the session: the listener goes.
        wasInSession = wasInSession || fHostConnection != nullptr;
        fHostConnection.reset();
        fOwnId = -1;
        fListeningPort = 0;
    }
    // fHostLock is released by now, since the reset waits for serving threads to end.
    if (wasInSession)
        ResetNetwork();
    fHosting = false;
    return 0;
}

// Answers from the pointer alone, which JoinSession sets and DisconnectSession clears; nothing is
// sent to ask the host.
bool RemoteEngine::IsConnected()
{
    std::lock_guard<std::mutex> guard(fHostLock);
    return fHostConnection != nullptr;
}

// Rebuilds the avatar of every other participant for this frame, from a copy of the viewer table.
// fAvatars and fAvatarParts are used without a lock, so AvatarOf belongs on the same thread.
void RemoteEngine::RenderViewers(ICameraProvider* camera)
{
    (void)camera;
    struct Seen {
        AvatarBox box;
        double target[3];
        double up[3];
    };
    std::vector<Seen> others;
    {
        // Only the tables are read under the lock; drawing waits for nobody.
        std::lock_guard<std::mutex> guard(fMessageLock);
        const int64_t own = fOwnId.load();
        for (const auto& entry : fViewers) {
            if (int64_t(entry.key) == own)
                continue;
            Seen seen;
            seen.box.id = int64_t(entry.key);
            std::memcpy(seen.box.centre, entry.value.eye, sizeof seen.box.centre);
            seen.box.halfSize = entry.value.avatarSize;
            std::memcpy(seen.target, entry.value.target, sizeof seen.target);
            std::memcpy(seen.up, entry.value.up, sizeof seen.up);
            others.push_back(seen);
        }
    }
    fAvatars.clear();
    for (const Seen& seen : others)
        fAvatars.push_back(seen.box);

    IRenderEngine* render = fSystems ? fSystems->RenderEngineIfAny() : nullptr;
    // The parts of participants no longer in the session leave the engine.
    for (auto it = fAvatarParts.begin(); it != fAvatarParts.end();) {
        const bool present = std::any_of(others.begin(), others.end(),
                                         [&](const Seen& seen) { return seen.box.id == it->first; });
        // Without a render engine no avatar is kept, present or not. With avatars for 1, 2 and 3
        // and viewers 1 and 3, only 2 is released and erased.
        if (present && render != nullptr) {
            ++it;
            continue;
        }
        it->second->Release(render);
        it = fAvatarParts.erase(it);
    }
    if (render == nullptr)
        return;
    for (const Seen& seen : others) {
        // A participant seen for the first time gets an empty pointer here, which is filled just
        // below.
        std::unique_ptr<Avatar>& avatar = fAvatarParts[seen.box.id];
        if (!avatar)
            avatar = std::make_unique<Avatar>();
        avatar->Rebuild(*render, seen.box.centre, seen.target, seen.up, seen.box.halfSize);
    }
}

const Avatar* RemoteEngine::AvatarOf(int64_t id) const
{
    auto found = fAvatarParts.find(id);
    return found != fAvatarParts.end() ? found->second.get() : nullptr;
}

void RemoteEngine::SendCamera(ICameraProvider* camera)
{
    if (!camera)
        return;
    double eye[3] = {0, 0, 0}, target[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    // A getter may fill the array it is given or return a pointer to storage of its own. Only the
    // second case needs a copy, and null leaves the array as it is.
    const double* e = camera->GetEyeLocation(eye);
    const double* t = camera->GetControlLocation(target);
    const double* u = camera->GetUpVector(up);
    if (e && e != eye)
        std::memcpy(eye, e, sizeof eye);
    if (t && t != target)
        std::memcpy(target, t, sizeof target);
    if (u && u != up)
        std::memcpy(up, u, sizeof up);
    SendCamera(eye, target, up);
}

// Stores the camera in the engine's own viewer entry, then sends it. The two locks are taken one
// after the other and never nested, so a slow host does not keep other threads from the tables.
void RemoteEngine::SendCamera(const double eye[3], const double target[3], const double up[3])
{
    const int64_t id = fOwnId.load();
    if (id < 0)
        return;
    Viewer own;
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        Viewer& viewer = fViewers[uint64_t(id)];
        std::memcpy(viewer.eye, eye, sizeof viewer.eye);
        std::memcpy(viewer.target, target, sizeof viewer.target);
        std::memcpy(viewer.up, up, sizeof viewer.up);
        own = viewer;
    }
    std::lock_guard<std::mutex> guard(fHostLock);
    if (fHostConnection)
        PutBlock(*fHostConnection, int32_t(kMessageCamera)) && PutBlock(*fHostConnection, id) &&
            PutBlock(*fHostConnection, CameraOf(own));
}

bool RemoteEngine::SendAvatarSize(double size)
{
    // Kept even when there is no session and the answer is false; the next join sends it.
    fAvatarSize = size;
    std::lock_guard<std::mutex> guard(fHostLock);
    const int64_t id = fOwnId.load();
    return fHostConnection && id >= 0 && PutBlock(*fHostConnection, int32_t(kMessageAvatarSize)) &&
           PutBlock(*fHostConnection, id) && PutBlock(*fHostConnection, size);
}

// Does not touch fSharedMap: the host sends the map to all participants, this one included, and
// HostConnected merges it when it comes back.
bool RemoteEngine::SendSharedMap(const std::map<uint64_t, int32_t>& map)
{
    // The reader has the same bound, and the host ends the participation of a sender whose map it
    // cannot read.
    if (map.size() > SessionLimits::kMaxSharedMapPairs)
        return false;
    std::lock_guard<std::mutex> guard(fHostLock);
    return fHostConnection && fOwnId.load() >= 0 && WriteSharedMap(*fHostConnection, map);
}

int32_t RemoteEngine::ServeLocalObject(IObjectProvider* object)
{
    // An object that is being received would otherwise go back to the host, which would send it
    // round again. The test comes before the lock, so a receiving thread does not wait for it.
    if (!object || tReceivingEngine == this)
        return 1;
    // Held until the whole object is served, so no camera or size message can get in between its
    // blocks.
    std::lock_guard<std::mutex> guard(fHostLock);
    if (!fHostConnection || fOwnId.load() < 0)
        return 1;
    return ServeObjectProvider(fHostConnection, *object) == 0 ? 0 : 1;
}

bool RemoteEngine::FindViewer(int64_t id, Viewer& viewer)
{
    std::lock_guard<std::mutex> guard(fMessageLock);
    // Contains is asked first, because the index operator is also how entries are added.
    if (id < 0 || !fViewers.Contains(uint64_t(id)))
        return false;
    viewer = fViewers[uint64_t(id)];
    return true;
}

std::vector<int64_t> RemoteEngine::ViewerIds()
{
    std::lock_guard<std::mutex> guard(fMessageLock);
    std::vector<int64_t> ids;
    for (const auto& entry : fViewers)
        ids.push_back(int64_t(entry.key));
    return ids;
}

// Answers a copy, since HostConnected may merge new pairs on its own thread at any moment.
std::map<uint64_t, int32_t> RemoteEngine::SharedMap()
{
    std::lock_guard<std::mutex> guard(fMessageLock);
    return fSharedMap;
}

// ---- host side ----

std::vector<RemoteEngine::Target> RemoteEngine::TargetsLocked(int64_t except)
{
    // The caller holds fMessageLock. Each target has its own copies of the connection and lock
    // pointers, so it can be written to after the lock is released and the entry erased. Ids start
    // at 0, so an exception of -1 leaves nobody out.
    std::vector<Target> targets;
    for (const auto& entry : fHosted)
        if (int64_t(entry.key) != except && entry.value.backConnection)
            targets.push_back(Target{entry.value.backConnection, entry.value.writeLock});
    return targets;
}

// Call this without fMessageLock, since a write can block for as long as the send time-out. The
// write's answer is not used: one participant's failure does not stop the others from being
// served.
void RemoteEngine::Forward(const std::vector<Target>& targets, const std::function<bool(IConnection&)>& write)
{
    // Each participant's writes in one piece; a participant that does not
    // take them fails on its own after the send time-out.
    for (const Target& target : targets) {
        std::lock_guard<std::mutex> guard(*target.writeLock);
        write(*target.connection);
    }
}

// Takes a participant out of the host's table and tells the others and the participant itself.
void RemoteEngine::Leave(int64_t id)
{
    Target leaver;
    std::vector<Target> others;
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        // An id that is no longer hosted is ignored, so its number is not given back twice.
        if (!fHosted.Contains(uint64_t(id)))
            return;
        // Copied before the entry is erased; the connection is still needed for the last message.
        leaver = Target{fHosted[uint64_t(id)].backConnection, fHosted[uint64_t(id)].writeLock};
        fHosted.Erase(uint64_t(id));
        // The id is given back: the next joiner takes the most recently
        // freed one; once every handed-out id is back, numbering starts over.
        if (uint64_t(id) < fNextId) {
            // With 0, 1 and 2 handed out, fNextId is 3. When 1 leaves it goes on the freed list;
            // when 2 leaves fNextId drops to 2; when 0 leaves both remaining ids are freed, so the
            // list is cleared and fNextId is 0 again.
            if (uint64_t(id) + 1 == fNextId)
                --fNextId;
            else
                fFreedIds.push_back(uint64_t(id));
            std::erase_if(fFreedIds, [&](uint64_t freed) { return freed >= fNextId; });
            if (fFreedIds.size() == fNextId) {
                fFreedIds.clear();
                fNextId = 0;
            }
        }
        others = TargetsLocked(id);
    }
    const auto leave = [id](IConnection& c) { return PutBlock(c, int32_t(kMessageLeave)) && PutBlock(c, id); };
    Forward(others, leave);
    // The participant's own id ends its handler of the back connection.
    if (leaver.connection) {
        Forward({leaver}, leave);
        // The shutdown has to follow the leave message, which could not be sent after it.
        leaver.connection->Shutdown();
    }
}

// Adds a connection that has not joined yet. When the list is full, the one waiting longest is
// shut down to make room, so new peers are not turned away. The list holds weak pointers and keeps
// no connection open by itself.
void RemoteEngine::ListWaiting(const std::shared_ptr<IConnection>& connection)
{
    std::shared_ptr<IConnection> oldest;
    {
        std::lock_guard<std::mutex> guard(fWaitingLock);
        std::erase_if(fWaiting, [](const std::weak_ptr<IConnection>& w) { return w.expired(); });
        if (fWaiting.size() >= SessionLimits::kMaxWaitingPeers) {
            oldest = fWaiting.front().lock();
            fWaiting.pop_front();
        }
        fWaiting.push_back(connection);
    }
    if (oldest)
        oldest->Shutdown();  // its handler ends as its wait fails
}

// Called when a join succeeds and again when the handler ends; the second call finds nothing to
// remove, and expired entries are dropped on the way.
void RemoteEngine::UnlistWaiting(const IConnection* connection)
{
    std::lock_guard<std::mutex> guard(fWaitingLock);
    std::erase_if(fWaiting, [&](const std::weak_ptr<IConnection>& w) {
        const std::shared_ptr<IConnection> listed = w.lock();
        return !listed || listed.get() == connection;
    });
}

// Serves one participant's connection on its own thread, from join to leave. The first message
// must be a join. A message that breaks off ends the participation, because the start of the next
// one could no longer be found in the stream.
void RemoteEngine::ClientConnected(Network* network, std::shared_ptr<IConnection> c)
{
    int64_t id = -1;  // the participant's id once it has joined
    bool left = false;
    // Until it has joined, a connection is one of a bounded number waiting,
    // and has the settings' time to join.
    ListWaiting(c);
    // Takes the connection off the waiting list on every way out. The raw pointer stays valid, as
    // the parameter c outlives this local.
    struct Unlist {
        RemoteEngine* engine;
        const IConnection* connection;
        ~Unlist() { engine->UnlistWaiting(connection); }
    } unlist{this, c.get()};
    const bool joinDeadline = fSettings.joinTimeoutMs > 0;
    const auto joinBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(fSettings.joinTimeoutMs);
    const auto nextMessage = [&] {
        // Once joined, a participant may stay silent for as long as it likes.
        if (id != -1 || !joinDeadline)
            return c->WaitForData();
        // The deadline is fixed, so the wait is only what is left of it: of 10000 ms with 4000
        // gone, 6000 remain. At zero the loop ends.
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(joinBy - std::chrono::steady_clock::now());
        return remaining.count() > 0 && c->WaitForDataWithin(int32_t(remaining.count()));
    };
    // Every message is read whole before the tables are touched, and the
    // message lock is never held while this or another peer is waited for.
    while (!left && nextMessage()) {
        int32_t code = -1;
        if (!GetBlock(*c, code))
            break;
        if (code == kMessageJoin) {
            int32_t port = 0;
            // One join per connection, to a port that can exist.
            if (!GetBlock(*c, port) || id != -1 || port < 1 || port > 65535)
                break;
            // The back connection goes only to the address the participant
            // connected from, whatever it says.
            const std::string address = c->GetPeerAddress();
            // Made before the lock is taken, as a connect can last until its time-out. Null means
            // that no socket could be made; an unreachable port gives a connection whose transfers
            // fail.
            std::shared_ptr<IConnection> back = address.empty() ? nullptr : network->Connect(address.c_str(), port);
            if (!back)
                break;
            std::vector<std::pair<int64_t, CameraBlock>> answer;
            {
                // Choosing the id, entering the viewer and listing the others happen under one
                // lock, so two peers joining together get different ids and the later one finds
                // the earlier in its list.
                std::lock_guard<std::mutex> guard(fMessageLock);
                if (!fFreedIds.empty()) {
                    id = int64_t(fFreedIds.back());
                    fFreedIds.pop_back();
                } else if (fNextId < SessionLimits::kMaxParticipants) {
                    id = int64_t(fNextId++);
                } else {
                    break;  // the session is full
                }
                Viewer& viewer = fHosted[uint64_t(id)];
                viewer = Viewer{};
                viewer.id = id;
                viewer.participantConnection = c;
                viewer.backConnection = back;
                for (const auto& entry : fHosted)
                    if (int64_t(entry.key) != id)
                        answer.emplace_back(int64_t(entry.key), CameraOf(entry.value));
            }
            // The same order that JoinSession reads: a third participant gets 2, then id and
            // camera for each of 0 and 1, then -1. If a write fails, the loop ends and the id is
            // given back below.
            bool ok = PutBlock(*c, id);
            for (const auto& [other, camera] : answer)
                ok = ok && PutBlock(*c, other) && PutBlock(*c, camera);
            if (!(ok && PutBlock(*c, int64_t(-1))))
                break;
            UnlistWaiting(c.get());
            continue;
        }
        // Everything else needs a join first, and a participant speaks only
        // for itself: the id it sends is read and the id it joined with used.
        if (id == -1)
            break;
        int64_t claimed = -1;
        switch (code) {
        case kMessageCamera: {
            CameraBlock camera;
            if (!GetBlock(*c, claimed) || !GetBlock(*c, camera))
                return Leave(id);
            std::vector<Target> targets;
            {
                // Storing the camera and choosing the targets under one lock leaves no gap for a
                // joiner: it either finds the new camera in its answer or is among the targets.
                std::lock_guard<std::mutex> guard(fMessageLock);
                if (fHosted.Contains(uint64_t(id)))
                    CopyCamera(camera, fHosted[uint64_t(id)]);
                targets = TargetsLocked(id);
            }
            Forward(targets, [&](IConnection& to) {
                return PutBlock(to, int32_t(kMessageCamera)) && PutBlock(to, id) && PutBlock(to, camera);
            });
            break;
        }
        case kMessageAvatarSize: {
            double size = 0;
            if (!GetBlock(*c, claimed) || !GetBlock(*c, size))
                return Leave(id);
            std::vector<Target> targets;
            {
                std::lock_guard<std::mutex> guard(fMessageLock);
                // The entry may be gone by now, and the index operator would bring it back without
                // a connection.
                if (fHosted.Contains(uint64_t(id)))
                    fHosted[uint64_t(id)].avatarSize = size;
                targets = TargetsLocked(id);
            }
            Forward(targets, [&](IConnection& to) {
                return PutBlock(to, int32_t(kMessageAvatarSize)) && PutBlock(to, id) && PutBlock(to, size);
            });
            break;
        }
        case kMessageSharedMap: {
            std::map<uint64_t, int32_t> map;
            if (!ReadSharedMap(*c, map))
                return Leave(id);
            std::vector<Target> targets;
            {
                std::lock_guard<std::mutex> guard(fMessageLock);
                // Nobody is left out, as the sender too takes the map from its back connection.
                // The hosting engine fills its own fSharedMap in this way.
                targets = TargetsLocked(-1);
            }
            Forward(targets, [&](IConnection& to) { return WriteSharedMap(to, map); });
            break;
        }
        case kMessageObject:
            if (ReceiveObject(c, true) != 0)
                return Leave(id);
            break;
        case kMessageLeave:
            if (!GetBlock(*c, claimed))
                return Leave(id);
            left = true;
            break;
        default: VERIFYMSG(kClientConnected, __LINE__, false, "unhandled case"); break;
        }
    }
    // Reached after a leave, a lost connection or a failed join answer. A connection that never
    // got an id has nothing to undo.
    if (id != -1)
        Leave(id);
}

// Takes one object from a connection, gives it to the local engine and, on the host, serves it on
// to participants. Answers 0 on success; on 1 both callers stop serving the connection.
int32_t RemoteEngine::ReceiveObject(const std::shared_ptr<IConnection>& connection, bool forward)
{
    ObjectProviderReceiver receiver(connection);
    // The host serves the object on from what it received, so it asks the
    // sender for all of it while the sender still answers.
    receiver.SetFetchMeshesInFull(forward);
    {
        ReceivingScope receiving(this);
        // The answer is not used: a host whose local engine does not take the object still passes
        // it on.
        fLocalSync(&receiver);
    }
    if (forward)
        receiver.FetchAll();
    if (receiver.Failed()) {
        // What the local engine took of it is only part of the object.
        if (receiver.IdKnown())
            fLocalDelete(reinterpret_cast<uintptr_t>(receiver.GetObjectId()));
        return 1;
    }
    if (!PutBlock(*connection, int32_t(kSessionEnd)))
        return 1;
    if (!forward)
        return 0;
    // Nothing more is asked of anybody: what the sender was not asked is
    // answered with defaults (another participant knows nothing of it).
    receiver.Detach();
    std::vector<Target> targets;
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        targets = TargetsLocked(fOwnId.load());
    }
    for (const Target& target : targets) {
        // Held for the whole object, so messages forwarded by other threads wait until this
        // participant has all of it.
        std::lock_guard<std::mutex> guard(*target.writeLock);
        ServeObjectProvider(target.connection, receiver);
    }
    return 0;
}

// ---- participant side ----

void RemoteEngine::HostConnected(std::shared_ptr<IConnection> c)
{
    {
        std::lock_guard<std::mutex> guard(fMessageLock);
        // Only the host this engine joined may connect back, and only once.
        const bool inSession = fJoining.load() || fOwnId.load() >= 0;
        if (!VERIFYMSG(kHostConnected, __LINE__, inSession && c->GetPeerAddress() == fHostAddress,
                       "back connection refused"))
            return;
    }
    // A second connection is dropped here without touching fOwnId, so it cannot end the session
    // that the first one serves.
    if (fBackConnected.exchange(true))
        return;
    for (;;) {
        int32_t code = -1;
        if (!c->WaitForData() || !GetBlock(*c, code))
            break;
        int64_t id = -1;
        // A break inside the switch leaves only the switch; this flag carries the wish to end the
        // loop past it.
        bool stop = false;
        switch (code) {
        case kMessageLeave:
            if (!GetBlock(*c, id)) {
                stop = true;
                break;
            }
            // The host sends a participant its own id to end its session. Any other valid id only
            // loses its viewer entry, and the next RenderViewers drops its avatar.
            if (id == fOwnId.load()) {
                stop = true;
            } else if (ValidId(id)) {
                std::lock_guard<std::mutex> guard(fMessageLock);
                fViewers.Erase(uint64_t(id));
            }
            break;
        case kMessageAvatarSize: {
            double size = 0;
            // The id is checked before the table is indexed, so a bad one ends the session and
            // adds no entry.
            stop = !GetBlock(*c, id) || !GetBlock(*c, size) || !ValidId(id);
            if (!stop) {
                std::lock_guard<std::mutex> guard(fMessageLock);
                Viewer& viewer = fViewers[uint64_t(id)];
                viewer.id = id;
                viewer.avatarSize = size;
            }
            break;
        }
        case kMessageSharedMap: {
            std::map<uint64_t, int32_t> map;
            stop = !ReadSharedMap(*c, map);
            if (!stop) {
                std::lock_guard<std::mutex> guard(fMessageLock);
                // Merges and does not replace: {1: 5, 2: 6} followed by {2: 9} leaves {1: 5, 2:
                // 9}.
                for (const auto& [key, value] : map)
                    fSharedMap[key] = value;
            }
            break;
        }
        // Not forwarded, since passing objects on is the host's task.
        case kMessageObject: stop = ReceiveObject(c, false) != 0; break;
        case kMessageCamera: {
            CameraBlock camera;
            stop = !GetBlock(*c, id) || !GetBlock(*c, camera) || !ValidId(id);
            if (!stop) {
                std::lock_guard<std::mutex> guard(fMessageLock);
                // This may add the entry: a participant that joined later than this one becomes
                // known through its first camera or size message.
                Viewer& viewer = fViewers[uint64_t(id)];
                viewer.id = id;
                CopyCamera(camera, viewer);
            }
            break;
        }
        default: VERIFYMSG(kHostConnected, __LINE__, false, "unhandled case"); break;
        }
        if (stop)
            break;
    }
    fBackConnected = false;
    // From here the send methods find no id and send nothing. The connection to the host is left
    // for DisconnectSession, which sees by it that the network still has to be reset.
    fOwnId = -1;
}

// ---- engine-table face ----

int32_t RemoteGraphicsEngine::SyncObject(IObjectProvider* object)
{
    // Without a registered RemoteEngine the object goes nowhere and the answer is 1, the same as
    // outside a session.
    auto* remote = fSystems ? dynamic_cast<RemoteEngine*>(fSystems->RemoteEngineIfAny()) : nullptr;
    return remote ? remote->ServeLocalObject(object) : 1;
}

}  // namespace Quorv
