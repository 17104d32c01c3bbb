#pragma once
// The host's call-back object, handed to the graphics engine at
// initialisation. The GL layer uses its background-context pair; the engine's
// synchronisation adds what it asks of the host.

#include <cstdint>

namespace Quorv {

class IObjectProvider;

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
    // A new provider for the host object with this handle, or null when the
    // host has none; the caller destroys it.
    virtual IObjectProvider* CreateObjectProvider(uint64_t handle) { (void)handle; return nullptr; }
};

}  // namespace Quorv
