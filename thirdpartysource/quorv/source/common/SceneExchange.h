#pragma once
// The interfaces between the host and the scene exchange module: the host's
// scene source pushes its content into the exchange module's writers, and an
// imported scene reaches the host's import handler as providers. Like the
// provider interfaces, nothing here counts references: whoever makes an
// object destroys it, and an object lent during a call is not kept.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/SceneProviders.h"

namespace Quorv {

// One named block of data the host stores beside a scene.
class ICustomStream {
public:
    virtual ~ICustomStream() = default;
    virtual std::string GetName() = 0;
    virtual uint64_t GetSize() = 0;
    virtual const void* GetData() = 0;
};

// A picture of the host's background: rows top to bottom.
struct BackgroundImage {
    const uint8_t* pixels = nullptr;  // owned by the source
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    int32_t bytesPerRow = 0;
    uint64_t byteSize = 0;  // bytes the pixel buffer holds
};

// The host's background as the exchange module asks for it.
class IBackgroundSource {
public:
    virtual ~IBackgroundSource() = default;
    // 2 one colour, 3 two colours, 4 a picture, 5 and 6 a skybox; others none.
    virtual int16_t GetBackgroundKind() = 0;
    // Colour 0 or 1 (r, g, b from 0 to 1); false when the source has none.
    virtual bool GetBackgroundColor(int32_t which, float rgb[3]) = 0;
    // Told the image that replaces the background's (an empty one when the
    // picture could not be delivered).
    virtual void SetBackgroundImage(const BackgroundImage& image) { (void)image; }
    virtual bool GetBackgroundPicture(BackgroundImage& image) = 0;
    // The six faces in the order ny, py, px, nx, nz, pz; the three records
    // after them belong to the host and are not used by the exchange.
    virtual bool GetSkybox(BackgroundImage faces[6], BackgroundImage extra[3]) = 0;
};

class IObjectWriter {
public:
    virtual ~IObjectWriter() = default;
    virtual void WriteObject(IObjectProvider* object) = 0;
};

class ICameraWriter {
public:
    virtual ~ICameraWriter() = default;
    virtual void WriteCamera(ICameraProvider* camera) = 0;
};

class ICustomStreamWriter {
public:
    virtual ~ICustomStreamWriter() = default;
    virtual void WriteCustomStream(ICustomStream* stream) = 0;
};

class IBackgroundWriter {
public:
    virtual ~IBackgroundWriter() = default;
    virtual void WriteBackground(IBackgroundSource* background) = 0;
};

class ICustomFileWriter {
public:
    virtual ~ICustomFileWriter() = default;
    // A file the host placed in the archive folder under this name.
    virtual void RegisterCustomFile(const std::string& name) = 0;
};

// The host's scene as an export drives it: each Write operation is called
// once, in slot order, and pushes its content into the writer it is given.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual uint64_t GetObjectCount() { return 0; }
    virtual void WriteObjects(IObjectWriter* writer) = 0;
    virtual uint64_t GetCameraCount() { return 0; }
    virtual void WriteCameras(ICameraWriter* writer) = 0;
    virtual uint64_t GetCustomStreamCount() { return 0; }
    virtual void WriteCustomStreams(ICustomStreamWriter* writer) = 0;
    virtual void WriteBackground(IBackgroundWriter* writer) = 0;
    virtual void WriteCustomFiles(ICustomFileWriter* writer) = 0;
};

// The host's receiver of an imported scene. Every provider is lent for the
// duration of the call and destroyed by the import afterwards.
class ISceneImportHandler {
public:
    virtual ~ISceneImportHandler() = default;
    virtual void AddObject(IObjectProvider* object) = 0;
    virtual void EndObjects() {}
    virtual void AddCamera(ICameraProvider* camera) = 0;
    virtual void EndCameras() {}
    virtual void BeginCustomStreams() {}
    virtual void EndCustomStreams() {}
    virtual void AddCustomStream(ICustomStream* stream) = 0;
};

}  // namespace Quorv
