#pragma once
// The host's receiver of the engine's scene export: the engine announces its
// objects and cameras and hands each over as a provider valid for one call.

#include <cstdint>

namespace Quorv {

class ICameraProvider;
class IObjectProvider;

class ISceneExportSink {
public:
    virtual ~ISceneExportSink() = default;
    // The first operation of the sink; the engine never calls it.
    virtual void Reserved() {}
    // `proceed` comes preset to true; false receives none.
    virtual void BeginObjects(uint64_t count, bool& proceed) = 0;
    virtual void ExportObject(IObjectProvider* object) = 0;
    // `proceed` holds what the sink left in it after BeginObjects.
    virtual void BeginCameras(uint64_t count, bool& proceed) = 0;
    virtual void ExportCamera(ICameraProvider* camera) = 0;
};

}  // namespace Quorv
