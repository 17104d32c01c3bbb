#pragma once
// The camera provider the engine's scene export hands to its sink: every
// answer from its own copy of an engine camera.

#include "common/SceneProviders.h"
#include "geometryengine/Camera.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Quorv {

class ExportCameraProvider : public ICameraProvider {
public:
    explicit ExportCameraProvider(const Camera& camera) : fCamera(camera) {}
    const double* GetViewMatrix(double m[16]) override { return Copy(fCamera.fViewMatrix, m, 16); }
    const double* GetProjectionMatrix(double m[16]) override { return Copy(fCamera.fProjectionMatrix, m, 16); }
    // The third matrix, applied after the projection.
    const double* GetCameraMatrix(double m[16]) override { return Copy(fCamera.fPostProjectionMatrix, m, 16); }
    const double* GetEyeLocation(double p[3]) override { return Copy(fCamera.fEye, p, 3); }
    const double* GetControlLocation(double p[3]) override { return Copy(fCamera.fTarget, p, 3); }
    const double* GetUpVector(double v[3]) override { return Copy(fCamera.fUp, v, 3); }
    const double* GetFrustumBounds(double b[4]) override { return Copy(fCamera.fLateralBounds, b, 4); }
    const double* GetNearFar(double p[2]) override
    {
        p[0] = fCamera.fNear, p[1] = fCamera.fFar;
        return p;
    }
    // The export's rules copy a handedness with the camera; the camera
    // record's own rules keep none, its view being built the same way for
    // either hand. The record's rules hold: the copy answers the handedness
    // its matrices have, right-handed.
    bool IsLeftHanded() override { return false; }
    const int32_t* GetViewportSize(int32_t size[4]) override
    {
        std::copy(fCamera.fViewport, fCamera.fViewport + 4, size);
        return size;
    }
    // The camera's clip planes go out as they came in.
    void GetCameraLists(std::vector<std::array<double, 4>>& list32, std::vector<std::array<float, 4>>& list16) override
    {
        list32 = fCamera.fClipPlanes;
        list16 = fCamera.fViewClipPlanes;
    }
    // The host's value kept with the camera: its key.
    void* GetCameraHostData() override
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(fCamera.fCameraID));
    }
    int32_t GetProjectionKind() override { return fCamera.fProjectionType; }
    double GetPlanRotation() override { return fCamera.fPlanRotation; }
    bool IsGetHorizon() override { return fCamera.fHorizon; }
    bool GetCameraFlag() override { return fCamera.fClipPlanesInShadows; }
    // The one operation beyond the provider interface, its eighteenth slot:
    // changes the copy's flag (any non-zero value sets it).
    virtual void SetCameraFlag(int32_t flag) { fCamera.fClipPlanesInShadows = flag != 0; }

private:
    template <typename T>
    static const T* Copy(const T* from, T* to, int n)
    {
        std::copy(from, from + n, to);
        return to;
    }
    Camera fCamera;
};

}  // namespace Quorv
