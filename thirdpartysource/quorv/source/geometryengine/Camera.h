#pragma once
// The engine's camera record, a plain value copied wherever it is stored:
// matrices (column-major 4 x 4 doubles), the clip planes, the viewport, the
// view parameters the host gave, the keys that tie it to a scene and to its
// culling records, and the working fields of a frame (frustum planes, depth
// range, the culled and suspended flags).

#include "common/IRenderEngine.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorv {

class ICameraProvider;

// A 3 x 3 matrix, column-major.
using Matrix3 = std::array<double, 9>;

// out = a x b of two column-major 4 x 4 matrices (out may be a or b).
void MultiplyMatrices(const double a[16], const double b[16], double out[16]);
// The inverse of a column-major 4 x 4 matrix; false (out untouched or
// partly written) when it is singular.
bool InvertMatrix(const double m[16], double out[16]);

struct Camera {
    double fViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};        // world to eye
    double fProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // eye to clip space
    std::vector<std::array<double, 4>> fClipPlanes;     // a, b, c, d
    std::vector<std::array<float, 4>> fViewClipPlanes;  // as handed to GL
    bool fPrimary = false;                              // element 0 of the main camera list
    int32_t fViewport[4] = {0, 0, 0, 0};                // x, y, width, height
    double fPostProjectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double fCombinedMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // post x projection x view
    int32_t fProjectionType = 0;                        // 1: perspective
    // For every projection but perspective, the camera's view and projection
    // restated about a point near the view so that single precision keeps
    // what it can: clip = rows[0..3] x ((p - offset) x scale), and row 4 the
    // offset and the scale as floats, the form the single-precision path
    // uses. A scale of 0 means not yet made; UpdateCombinedMatrix makes it.
    struct AlternativeProjection {
        double fScale = 0;
        double fOffset[3] = {0, 0, 0};
        float fRows[5][4] = {};
    } fAlternativeProjection;
    double fPlanRotation = 0;
    double fEye[3] = {0, 0, 0};
    double fViewDirection[3] = {0, 0, 0};  // unit vector from the eye to the target
    double fUp[3] = {0, 0, 0};
    double fTarget[3] = {0, 0, 0};
    double fLateralBounds[4] = {0, 0, 0, 0};  // left, right, bottom, top at the near plane
    double fNear = 0;
    double fFar = 0;
    uint64_t fCameraID = 0;
    uint64_t fSceneKey = 0;              // 0: every scene
    bool fClipPlanesInShadows = true;    // the clip planes also apply in the shadow pass
    uint64_t fCullingID = ~uint64_t(0);  // key of the camera's culling records
    bool fHorizon = false;
    bool fBackgroundOn = false;
    bool fBackgroundMode2 = false;

    // Working fields of the frame.
    double fFrustumPlanes[6][4] = {};     // left, right, top, bottom, near, far: a, b, c, d
    double fFrustumPlanesAbs[6][4] = {};  // the same numbers' absolute values, for box tests
    double fDepthRange[2] = {0, 0};       // nearest and farthest view depth of what was seen
    uint64_t fViewKey = 0;
    // The key of the section view the camera draws; objects queued for it
    // carry it as their render key.
    uint64_t fSectionHandle = 0;
    bool fFrustumSuspended = false;
    bool fCulled = false;

    Camera() = default;
    // A camera looking from `eye` at `target`. NaN inputs fall back to the
    // origin looking down -z with +y up; a target on the eye and an up along
    // the view are replaced by a perpendicular so the view matrix stays valid.
    // The host's handedness is taken and not kept: the view is built the
    // same way whichever the host uses.
    Camera(const double eye[3], const double target[3], const double up[3], int32_t projectionType,
           uint64_t cameraKey, uint64_t sceneKey, const double lateralBounds[4], double nearPlane,
           double farPlane, bool leftHanded);

    // Equal view, projection and post-projection, key, scene and shadow-pass flag.
    bool operator==(const Camera& other) const;
    bool operator!=(const Camera& other) const { return !(*this == other); }
    bool SameView(const Camera& other) const;

    // Also remakes the alternative projection of a non-perspective camera.
    void UpdateCombinedMatrix();
    void UpdateAlternativeProjection();
    AlternativeProjection MakeAlternativeProjection() const;
    // The eye and the view direction as the view matrix gives them.
    void UpdateEyeAndDirection();
    // For an orthographic camera: widens the depth range by a box (centre and
    // half size in world space) whose view-space rectangle meets the camera's.
    void ExpandDepthRange(const double center[3], const double halfSize[3]);
    // Empties the depth range before a frame widens it again.
    void ResetDepthRange();
    void SetFrustumSuspended(bool suspended) { fFrustumSuspended = suspended; }

    // The world distance one pixel in x covers at `point`; 0 when the
    // camera's matrices cannot be inverted (no viewport yet), where the
    // inverse would make the distance NaN.
    double PixelSizeAt(const double point[3]) const;
    // Whether drawing `point` (through `model`, null: identity) in single
    // precision would move it by more than a tenth of a pixel on screen.
    bool NeedsDoublePrecision(const double point[3], const double* model) const;
    // The points through (projection x view) x model, affine part only, into
    // this thread's scratch list (valid until the thread's next call).
    const std::vector<std::array<double, 3>>& TransformPoints(const std::vector<std::array<double, 3>>& points,
                                                              const double* model) const;
    // The turn (and size) of an object at `point` that keeps facing this
    // camera: about the z axis only when `screenAligned`, else fully when
    // `cameraFacing`; with `autoScaleSize` above 0, scaled uniformly by the
    // distance from the eye to the point times that size.
    Matrix3 BillboardTransform(const double point[3], bool screenAligned, bool cameraFacing,
                               double autoScaleSize) const;
};

// The engine's camera for a host camera of the scene `sceneKey`.
Camera CameraFromProvider(ICameraProvider& provider, uint64_t sceneKey);

// The six frustum planes of the camera's combined matrix, each normalised by
// its normal's length (near and far only when that length is not 0), and
// their absolute values.
void UpdateFrustumPlanes(Camera& camera);

}  // namespace Quorv
