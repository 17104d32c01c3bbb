#pragma once
// The engine's systems object: the services its parts reach one another by.
// Created on the host's main thread with the graphics engine.

#include <cstdint>
#include <functional>
#include <thread>
#include <utility>

namespace Quorv {

class ClientServices;
class DebugEngine;
class GeometryEngine;
class GraphicsEngine;
class IRemoteEngine;
class IRenderEngine;
class IResourceMgr;
class InstanceMetaData;
class Material;
class Mesh;
struct OctNodeCulling;

// The render engine's choice of the texture resolution a mesh visit needs
// (mesh, instance, transform, key, material, camera record).
using TextureLevelChooser = std::function<void(Mesh&, const InstanceMetaData*, const double*, uint64_t,
                                               const Material*, const OctNodeCulling*)>;

// The registry as the engine's parts see it. The getters report an empty
// entry ("<entry> not available") and answer null; they never throw.
class ISystems {
public:
    virtual GeometryEngine* GetGeometryEngine() const = 0;
    virtual IRenderEngine* GetRenderEngine() const = 0;
    virtual DebugEngine* GetDebugEngine() const = 0;
    virtual ClientServices* GetClientServices() const = 0;
    virtual GraphicsEngine* GetGraphicsEngine() const = 0;
    virtual IRemoteEngine* GetRemoteEngine() const = 0;
    virtual IResourceMgr* GetResourceMgr() const = 0;
    virtual void SetGeometryEngine(GeometryEngine* engine) = 0;
    virtual void SetRenderEngine(IRenderEngine* engine) = 0;
    virtual void SetDebugEngine(DebugEngine* engine) = 0;
    virtual void SetClientServices(ClientServices* services) = 0;
    virtual void SetGraphicsEngine(GraphicsEngine* engine) = 0;
    virtual void SetRemoteEngine(IRemoteEngine* engine) = 0;
    virtual void SetResourceMgr(IResourceMgr* resources) = 0;
    virtual std::thread::id GetOwnerThread() const = 0;
    virtual ~ISystems() = default;
    virtual bool IsDeinitializing() const = 0;
    virtual bool HasBackgroundContext() const = 0;
};

class Systems : public ISystems {
public:
    Systems();
    // Client services still registered when the registry goes are
    // destroyed with it; Deinitialize empties the entry first, so a
    // client that keeps its own services clears the entry itself.
    ~Systems() override;

    IRenderEngine* GetRenderEngine() const override;      // reports when unset
    void SetRenderEngine(IRenderEngine* engine) override { fRenderEngine = engine; }
    ClientServices* GetClientServices() const override;   // reports when unset
    void SetClientServices(ClientServices* services) override { fClientServices = services; }
    IResourceMgr* GetResourceMgr() const override;        // reports when unset
    DebugEngine* GetDebugEngine() const override;         // reports when unset
    void SetDebugEngine(DebugEngine* engine) override { fDebugEngine = engine; }
    void SetResourceMgr(IResourceMgr* resources) override { fResourceMgr = resources; }

    // The thread that created the object: the host's main thread, owner of the main GL context.
    std::thread::id GetOwnerThread() const override { return fMainThread; }
    // True once initialisation found the advanced GL path and a host that offers
    // a background context; false until then.
    bool HasBackgroundContext() const override { return fBackgroundContextAvailable; }
    void SetBackgroundContextAvailable(bool available) { fBackgroundContextAvailable = available; }
    // Batch backings publish in two phases (flush on any thread, swap on the
    // GL thread) while this is set, otherwise step by step on the GL thread.
    bool UsesTwoPhaseBackingChanges() const { return fTwoPhaseBackingChanges; }
    void SetTwoPhaseBackingChanges(bool twoPhase) { fTwoPhaseBackingChanges = twoPhase; }
    // Levels are streamed to video memory as they are published, so change
    // handling runs one immediate pass at a time.
    bool UsesStreaming() const { return fStreaming; }
    void SetStreaming(bool streaming) { fStreaming = streaming; }
    // The thread that owns the main GL context; the creating thread until set.
    void SetMainThreadID(std::thread::id id) { fMainThread = id; }

    IRenderEngine* RenderEngineIfAny() const { return fRenderEngine; }
    ClientServices* ClientServicesIfAny() const { return fClientServices; }
    GeometryEngine* GetGeometryEngine() const override;   // reports when unset
    // The entry without the report, for callers to which it is optional.
    GeometryEngine* GeometryEngineIfAny() const { return fGeometryEngine; }
    void SetGeometryEngine(GeometryEngine* engine) override { fGeometryEngine = engine; }
    GraphicsEngine* GetGraphicsEngine() const override;   // reports when unset
    GraphicsEngine* GraphicsEngineIfAny() const { return fGraphicsEngine; }
    void SetGraphicsEngine(GraphicsEngine* engine) override { fGraphicsEngine = engine; }
    // The engine-session participant, registered by a remote engine made
    // over these systems and cleared when it goes; null without one.
    IRemoteEngine* RemoteEngineIfAny() const { return fRemoteEngine; }
    IResourceMgr* ResourceMgrIfAny() const { return fResourceMgr; }
    IRemoteEngine* GetRemoteEngine() const override;   // reports when unset
    void SetRemoteEngine(IRemoteEngine* engine) override { fRemoteEngine = engine; }
    // Installed by a render engine that streams textures, taken off when it
    // goes; empty without one.
    void SetTextureLevelChooser(TextureLevelChooser chooser) { fTextureLevelChooser = std::move(chooser); }
    const TextureLevelChooser& GetTextureLevelChooser() const { return fTextureLevelChooser; }
    // True while the graphics engine tears its parts down.
    bool IsDeinitializing() const override { return fDeinitializing; }
    void SetDeinitializing(bool deinitializing) { fDeinitializing = deinitializing; }

private:
    GeometryEngine* fGeometryEngine = nullptr;
    IRenderEngine* fRenderEngine = nullptr;
    DebugEngine* fDebugEngine = nullptr;
    ClientServices* fClientServices = nullptr;
    GraphicsEngine* fGraphicsEngine = nullptr;
    IRemoteEngine* fRemoteEngine = nullptr;
    IResourceMgr* fResourceMgr = nullptr;
    bool fDeinitializing = false;
    std::thread::id fMainThread;
    bool fBackgroundContextAvailable = false;
    // Two settings the registry's own field list does not carry, while the
    // batch backing's change handling takes its mode from the registry and
    // the render engine's backing pass asks it for the streaming setting: the
    // readers fix that the registry answers them, so they live here (both
    // off unless a caller sets them).
    bool fTwoPhaseBackingChanges = false;
    bool fStreaming = false;
    TextureLevelChooser fTextureLevelChooser;
};

}  // namespace Quorv
