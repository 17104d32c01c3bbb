#pragma once
// The box another participant of a session is drawn as: centred on the
// participant's eye, turned with its camera, half as wide each way as its
// avatar size, its front and back faces in a light grey and its four sides
// in a dark one. Its parts live in the render engine's batches between one
// rebuild and the next.

#include "geometryengine/GraphicObject.h"

#include <array>
#include <list>

namespace Quorv {

class Batch;
class IRenderEngine;

// The placement of a camera (column-major): its right, up and backward
// directions, then the eye. An eye on its target looks down -z; an up along
// the view direction is replaced by one square to it.
std::array<double, 16> ViewerMatrix(const double eye[3], const double target[3], const double up[3]);

class Avatar {
public:
    Avatar();
    ~Avatar();
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;

    // Hands the previous parts to the engine for removal, builds the box
    // anew for the camera and size, adds it to the engine's batches and
    // queues it for the next frame. Answers whether both parts were queued.
    bool Rebuild(IRenderEngine& engine, const double eye[3], const double target[3], const double up[3],
                 double halfSize);
    // Takes the parts out of the engine (none: only the batches go).
    void Release(IRenderEngine* engine);

    const GraphicObject& Geometry() const { return fGeometry; }
    const InstanceMetaData& Instance() const { return fInstance; }
    const std::array<double, 16>& Matrix() const { return fMatrix; }

    // The two tones: front and back, then the sides.
    static constexpr float kLightGrey = 0.75f;
    static constexpr float kDarkGrey = 0.45f;

private:
    GraphicObject fGeometry;
    InstanceMetaData fInstance;
    std::array<double, 16> fMatrix{};
    std::list<Batch*> fBatches;  // owned
};

}  // namespace Quorv
