#pragma once
// Engine sessions: several graphics engines share one scene. One engine
// hosts (listens and keeps the participants); every engine, the host's own
// included, joins as a participant and sends its camera, its avatar size and
// the objects its host application synchronises, and receives the same from
// the others. Nothing in the module makes a remote engine; one made over an
// engine's systems registers itself there and makes the session operations
// live.
//
// A peer is outside input. Every count and key read off the wire is bounded
// before anything grows, a participant speaks only for its own id, every read
// inside a message has a time-out, no lock is held while one peer is waited
// for (the message lock guards only the tables), the host connects back only
// to the address a participant connected from, a participant takes its back
// connection only from the host's address, and the handler threads are ended
// and joined when the session is left.

#include "common/IGraphicsEngine.h"
#include "common/KeyTable.h"
#include "session/Network.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quorv {

class Avatar;
class ICameraProvider;
class IObjectProvider;
class RemoteGraphicsEngine;
class Systems;

// Session message codes.
enum SessionMessage : int32_t {
    kMessageLeave = 0,
    kMessageJoin = 1,
    kMessageAvatarSize = 2,
    kMessageSharedMap = 3,
    kMessageObject = 4,
    kMessageCamera = 5,
};

class IRemoteEngine {
public:
    virtual ~IRemoteEngine() = default;
    virtual int32_t HostSession(int32_t port) = 0;
    virtual int32_t JoinSession(const char* address, int32_t port) = 0;
    virtual int32_t DisconnectSession() = 0;
    virtual bool IsConnected() = 0;
    virtual void RenderViewers(ICameraProvider* camera) = 0;
    virtual void SendCamera(ICameraProvider* camera) = 0;
    virtual RemoteGraphicsEngine* GetRemoteGraphicsEngine() = 0;
};

// One participant as this engine knows it.
struct Viewer {
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int64_t id = -1;
    std::shared_ptr<IConnection> participantConnection;  // host side: the connection it joined on
    std::shared_ptr<IConnection> backConnection;         // host side: to the participant's listener
    std::shared_ptr<std::mutex> writeLock = std::make_shared<std::mutex>();
    double eye[3] = {50, 30, 20};
    double target[3] = {0, 0, 0};
    double up[3] = {0, 0, 1};
    double avatarSize = 10000;
};

// The avatar box of another participant, as `RenderViewers` builds it.
struct AvatarBox {
    int64_t id = -1;
    double centre[3] = {0, 0, 0};
    double halfSize = 0;
};

class RemoteEngine : public IRemoteEngine {
public:
    // Hands an object received from the session to the local engine.
    using LocalSync = std::function<int32_t(IObjectProvider*)>;
    // Takes an object out of the local engine again (one whose exchange
    // failed half-way, so that no half-read object stays drawn).
    using LocalDelete = std::function<void(uint64_t objectId)>;

    // Registers with the systems; `localSync` and `localDelete` default to
    // the systems' graphics engine.
    explicit RemoteEngine(Systems* systems, LocalSync localSync = {}, NetworkSettings settings = {},
                          LocalDelete localDelete = {});
    ~RemoteEngine() override;
    RemoteEngine(const RemoteEngine&) = delete;
    RemoteEngine& operator=(const RemoteEngine&) = delete;

    int32_t HostSession(int32_t port) override;
    int32_t JoinSession(const char* address, int32_t port) override;
    int32_t DisconnectSession() override;
    bool IsConnected() override;
    void RenderViewers(ICameraProvider* camera) override;
    void SendCamera(ICameraProvider* camera) override;
    void SendCamera(const double eye[3], const double target[3], const double up[3]);
    RemoteGraphicsEngine* GetRemoteGraphicsEngine() override { return fRemoteGraphicsEngine.get(); }

    // Serves an object of the local host application to the session: 0 when
    // it went there, 1 when not joined, while receiving on this thread, or
    // when the host could not be reached.
    int32_t ServeLocalObject(IObjectProvider* object);

    int64_t OwnId() const { return fOwnId.load(); }
    // A copy of the viewer with the id; false when there is none.
    bool FindViewer(int64_t id, Viewer& viewer);
    std::vector<int64_t> ViewerIds();
    std::map<uint64_t, int32_t> SharedMap();
    // Sends a shared map to the host, which forwards it to every participant.
    bool SendSharedMap(const std::map<uint64_t, int32_t>& map);
    bool SendAvatarSize(double size);
    // The boxes of the last RenderViewers, and the parts it drew them with
    // (null for an id it drew nothing for). Both belong to the thread that
    // renders.
    const std::vector<AvatarBox>& Avatars() const { return fAvatars; }
    const Avatar* AvatarOf(int64_t id) const;
    // The port of the participant's own listener while joined, else 0.
    int32_t ListeningPort() const { return fListeningPort; }

private:
    struct Target {
        std::shared_ptr<IConnection> connection;
        std::shared_ptr<std::mutex> writeLock;
    };

    void ClientConnected(Network* network, std::shared_ptr<IConnection> connection);
    // Host side: a connection that has not joined yet is listed (closing the
    // oldest listed one when the list is full) until it joins or ends.
    void ListWaiting(const std::shared_ptr<IConnection>& connection);
    void UnlistWaiting(const IConnection* connection);
    void HostConnected(std::shared_ptr<IConnection> connection);
    // Host side, under the message lock: the back connections of every viewer
    // but `except`.
    std::vector<Target> TargetsLocked(int64_t except);
    void Forward(const std::vector<Target>& targets, const std::function<bool(IConnection&)>& write);
    void Leave(int64_t id);
    int32_t ReceiveObject(const std::shared_ptr<IConnection>& connection, bool forward);
    void ResetNetwork();

    Systems* fSystems;
    LocalSync fLocalSync;
    LocalDelete fLocalDelete;
    NetworkSettings fSettings;
    std::unique_ptr<Network> fNetwork;
    std::unique_ptr<RemoteGraphicsEngine> fRemoteGraphicsEngine;

    std::mutex fWaitingLock;
    std::deque<std::weak_ptr<IConnection>> fWaiting;  // host side: not joined yet, oldest first
    std::mutex fMessageLock;  // the tables below; never held while a peer is waited for
    uint64_t fNextId = 0;
    std::vector<uint64_t> fFreedIds;
    KeyTable<Viewer> fViewers;  // what this participant knows of everybody, itself included
    KeyTable<Viewer> fHosted;   // host side: the joined participants with their connections
    bool fHosting = false;
    std::map<uint64_t, int32_t> fSharedMap;

    // Participant side: the host connection and the lock of every exchange on it.
    std::mutex fHostLock;
    std::shared_ptr<IConnection> fHostConnection;
    std::string fHostAddress;
    std::atomic<int64_t> fOwnId{-1};
    std::atomic<bool> fJoining{false};
    std::atomic<bool> fBackConnected{false};
    int32_t fListeningPort = 0;
    double fAvatarSize = 10000;
    std::vector<AvatarBox> fAvatars;
    std::map<int64_t, std::unique_ptr<Avatar>> fAvatarParts;  // by participant id
};

// The engine-table face of a session: apart from SyncObject, every
// operation answers its constant.
class RemoteGraphicsEngine : public IGraphicsEngine {
public:
    explicit RemoteGraphicsEngine(Systems* systems) : fSystems(systems) {}

    int32_t SyncObject(IObjectProvider* object) override;

    int32_t Initialize(ClientServices*) override { return 0; }
    int32_t Deinitialize() override { return 0; }
    bool NewScene(SceneKey) override { return false; }
    bool DeleteScene(SceneKey) override { return false; }
    int32_t RenderScene(const int32_t[4], int32_t, int32_t, int32_t, const ShadingOptions*, uint16_t, SceneKey) override
    {
        return 0;
    }
    bool PreemptiveRenderScene(uint16_t, SceneKey) override { return false; }
    bool TestSceneRay(const double[3], const double[3], double*) override { return false; }
    int32_t SerializeScene(const std::string&) override { return 0; }
    bool DeSerializeScene(const std::string&, IMaterialsHandler*, ISceneHandler*) override { return false; }
    int32_t ExportScene(ISceneExportSink*) override { return 0; }
    int32_t ExportScene(IMaterialsHandler*, ISceneHandler*) override { return 0; }
    int32_t SetEdgeOverride(int32_t, const float*, const float*, int32_t) override { return 0; }
    int32_t RenderDynamicObjects(uint16_t, int32_t, int32_t, SceneKey) override { return 0; }
    int32_t DeleteUnusedMaterials() override { return 0; }
    int32_t DeleteMaterial(int64_t) override { return 0; }
    int32_t DeleteMaterialNoChecks(int64_t) override { return 0; }
    int32_t SyncDynamicObject(IObjectProvider*) override { return 0; }
    void DeleteObject(uint64_t) override {}
    void SyncCrop(IMeshDataProvider*, uint64_t, uint64_t) override {}
    void ProcessChanges() override {}
    int32_t SyncClipPlanes(const ClipPlaneSet*) override { return 0; }
    int32_t SyncCamera(ICameraProvider*, ViewKey, uint64_t, bool) override { return 0; }
    int32_t SyncScreenCamera(ICameraProvider*, ViewKey, uint64_t, bool) override { return 0; }
    int32_t SyncBackgroundCamera(double, double, double, double, double, double, uint64_t, uint64_t, void*,
                                 int32_t) override
    {
        return 0;
    }
    int32_t SyncBackgroundCamera(ICameraProvider*, void*, int32_t) override { return 0; }
    int32_t SyncBackground(IBackgroundProvider*, int32_t) override { return 0; }
    int32_t DeleteBackground(void*) override { return 0; }
    int32_t SyncOptions(IOptionsProvider*) override { return 0; }
    int32_t InitTileRender(const double[4], int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override
    {
        return 0;
    }
    int32_t GetTileRenderData(double[4], int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                              bool*) override
    {
        return 0;
    }
    int32_t SyncDepthOffset(double, double) override { return 0; }
    int32_t SyncClearColor(std::array<float, 4>) override { return 0; }
    int32_t SyncClearDepth(double) override { return 0; }
    int32_t SyncHorizonColors() override { return 0; }
    int32_t SyncClipVolume(const ClipVolume*, const float[4], const float[4]) override { return 0; }
    int32_t GetRenderingCapabilities(RenderingCapabilities**) override { return 0; }
    int32_t GetModelBoundingCube(double[3], double[3], SceneKey) override { return 0; }
    int32_t HostSession(int32_t) override { return 0; }
    int32_t JoinSession(const char*, int32_t) override { return 0; }
    int32_t DisconnectSession() override { return 0; }
    int32_t RunDiagnosticsDialog() override { return 0; }
    int32_t ReloadShaders() override { return 0; }
    int32_t NewResource(const std::string&, const std::vector<char>&) override { return 0; }
    int32_t LoadResourcesFromDisk() override { return 0; }
    std::string Debug(const std::string&, const std::map<std::string, std::string>*) override { return {}; }
    int32_t Idle(bool*) override { return 0; }
    void ChangeLayerVisibility(int32_t, int32_t) override {}
    void ChangeLayerVisibilities(std::map<int32_t, int32_t>) override {}
    void LoadSceneWithDeSerializedCamera(const char*, double*, double*, double*, int32_t*) override {}
    void LoadMaterialsFile(const char*) override {}

private:
    Systems* fSystems;
};

}  // namespace Quorv
