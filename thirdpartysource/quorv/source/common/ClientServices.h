#pragma once
// The host's call-back object, handed to the graphics engine at
// initialisation. The GL layer uses its background-context pair; the engine's
// synchronisation adds what it asks of the host.

#include <cstddef>
#include <cstdint>
#include <thread>

namespace Quorv {

class IObjectProvider;

// What a frame-rate job's redraw request tells the client.
struct RedrawRequest {
    uint8_t fStaticFrame = 0;
    uint64_t fTarget = 0;        // the scene key, or the graphic object loaded
    uint8_t fMoreWork = 0;
    uint8_t fFinal[2] = {0, 0};  // both 1 in a job's final request
};

class ClientServices {
public:
    virtual ~ClientServices() = default;
    // Whether the host offers a second GL context sharing the main one's objects.
    virtual bool OffersBackgroundContext() = 0;
    // false: make the background context current on the calling thread, answering
    // whether it now is; true: the caller is done, release it from this thread.
    virtual bool ActivateBackgroundContext(bool release) = 0;
    // Asks the host to draw a new frame (new data was published).
    virtual void RequestRedraw() {}
    // A redraw asked for by a frame-rate job: which scene or object got new
    // data, whether more is coming, and whether this is the job's last word.
    virtual void RequestRedraw(const RedrawRequest& request)
    {
        (void)request;
        RequestRedraw();
    }
    // The host draws its own content into the frame being rendered, on the
    // engine's GL thread, after the background and before the scene's
    // passes; no program is bound. A host with nothing of its own draws nothing.
    virtual void ClientDraw() {}
    // A frame-rate worker thread is about to be started for a new scene.
    virtual void NotifyNewWorker() {}
    // A frame-rate job left work that needs another frame (GL work waiting
    // for the GL thread).
    virtual void NotifyMoreWork() {}
    // The host's description of an object, by its identifier; null when the
    // host no longer has it. The caller hands it back with ReleaseMeshData.
    virtual IObjectProvider* AcquireMeshData(uint64_t hostID)
    {
        (void)hostID;
        return nullptr;
    }
    virtual void ReleaseMeshData(IObjectProvider* meshData) { (void)meshData; }
    // An instance of the object could not be tessellated.
    virtual void ReportFailedInstance(uint64_t hostID, const void* sourcePtr) { (void)hostID, (void)sourcePtr; }
    // A tessellation worker thread starts (false) on the calling thread.
    virtual void SetupTessellationThread(bool release) { (void)release; }
    // The host's progress indicator while the engine builds many objects:
    // opened with a title and the number of steps, stepped as builds finish,
    // closed when none is left.
    virtual void OpenProgress(const char* title, int32_t steps) { (void)title, (void)steps; }
    virtual void StepProgress(int32_t steps) { (void)steps; }
    virtual void CloseProgress() {}
    // The render thread: the one that owns the GL context the engine draws
    // with. Unless the host says otherwise, the thread that made the services.
    virtual std::thread::id RenderThreadID() const { return fMadeOn; }

private:
    std::thread::id fMadeOn = std::this_thread::get_id();
};

// A host description held from AcquireMeshData for one scope and handed back
// when the scope ends (none when the services are missing).
class HeldObjectProvider {
public:
    HeldObjectProvider(ClientServices* services, uint64_t hostID)
        : fServices(services), fProvider(services ? services->AcquireMeshData(hostID) : nullptr)
    {
    }
    ~HeldObjectProvider()
    {
        if (fProvider)
            fServices->ReleaseMeshData(fProvider);
    }
    HeldObjectProvider(const HeldObjectProvider&) = delete;
    HeldObjectProvider& operator=(const HeldObjectProvider&) = delete;
    IObjectProvider* get() const { return fProvider; }
    IObjectProvider* operator->() const { return fProvider; }
    explicit operator bool() const { return fProvider != nullptr; }
    bool operator!=(std::nullptr_t) const { return fProvider != nullptr; }

private:
    ClientServices* fServices;
    IObjectProvider* fProvider;
};

}  // namespace Quorv
