#pragma once
// The engine's systems object: the services its parts reach one another by.
// Created on the host's main thread with the graphics engine.

#include <thread>

namespace Quorv {

class ClientServices;
class DebugEngine;
class GeometryEngine;
class GraphicsEngine;
class IRemoteEngine;
class IRenderEngine;
class IResourceMgr;

class Systems {
public:
    Systems();

    IRenderEngine* GetRenderEngine() const;      // reports when unset
    void SetRenderEngine(IRenderEngine* engine) { fRenderEngine = engine; }
    ClientServices* GetClientServices() const;   // reports when unset
    void SetClientServices(ClientServices* services) { fClientServices = services; }
    IResourceMgr* GetResourceMgr() const;        // reports when unset
    DebugEngine* GetDebugEngine() const;         // reports when unset
    void SetDebugEngine(DebugEngine* engine) { fDebugEngine = engine; }
    void SetResourceMgr(IResourceMgr* resources) { fResourceMgr = resources; }

    // The thread that created the object: the host's main thread, owner of the main GL context.
    std::thread::id MainThreadID() const { return fMainThread; }
    // True once initialisation found the advanced GL path and a host that offers
    // a background context; false until then.
    bool IsBackgroundContextAvailable() const { return fBackgroundContextAvailable; }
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
    GeometryEngine* GetGeometryEngine() const;   // reports when unset
    // The entry without the report, for callers to which it is optional.
    GeometryEngine* GeometryEngineIfAny() const { return fGeometryEngine; }
    void SetGeometryEngine(GeometryEngine* engine) { fGeometryEngine = engine; }
    GraphicsEngine* GetGraphicsEngine() const;   // reports when unset
    GraphicsEngine* GraphicsEngineIfAny() const { return fGraphicsEngine; }
    void SetGraphicsEngine(GraphicsEngine* engine) { fGraphicsEngine = engine; }
    // The engine-session participant, registered by a remote engine made
    // over these systems and cleared when it goes; null without one.
    IRemoteEngine* RemoteEngineIfAny() const { return fRemoteEngine; }
    void SetRemoteEngine(IRemoteEngine* engine) { fRemoteEngine = engine; }
    // True while the graphics engine tears its parts down.
    bool IsDeinitializing() const { return fDeinitializing; }
    void SetDeinitializing(bool deinitializing) { fDeinitializing = deinitializing; }

private:
    IRenderEngine* fRenderEngine = nullptr;
    ClientServices* fClientServices = nullptr;
    IResourceMgr* fResourceMgr = nullptr;
    DebugEngine* fDebugEngine = nullptr;
    std::thread::id fMainThread;
    bool fBackgroundContextAvailable = false;
    bool fTwoPhaseBackingChanges = false;
    bool fStreaming = false;
    GeometryEngine* fGeometryEngine = nullptr;
    GraphicsEngine* fGraphicsEngine = nullptr;
    IRemoteEngine* fRemoteEngine = nullptr;
    bool fDeinitializing = false;
};

}  // namespace Quorv
