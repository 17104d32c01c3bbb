#include "geometryengine/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Quorv {

namespace {

void Set(double out[3], double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

bool HasNaN(const double v[3])
{
    return std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]);
}

double Length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    Set(out, x, y, z);
}

void Normalise(double v[3])
{
    const double length = Length(v);
    if (length > 0)
        Set(v, v[0] / length, v[1] / length, v[2] / length);
}

// The unit axis least aligned with `d`: never parallel to it.
void LeastAlignedAxis(const double d[3], double out[3])
{
    const double ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
    if (ax <= ay && ax <= az)
        Set(out, 1, 0, 0);
    else if (ay <= az)
        Set(out, 0, 1, 0);
    else
        Set(out, 0, 0, 1);
}

constexpr double kDegenerate = 1e-4;

}  // namespace

void MultiplyMatrices(const double a[16], const double b[16], double out[16])
{
    double result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            result[column * 4 + row] = sum;
        }
    std::memcpy(out, result, sizeof result);
}

Camera::Camera(const double eye[3], const double target[3], const double up[3], int32_t projectionType,
               uint64_t cameraKey, uint64_t sceneKey, const double lateralBounds[4], double nearPlane,
               double farPlane, bool /*leftHanded: the view matrix carries the handedness*/)
{
    std::copy(eye, eye + 3, fEye);
    std::copy(target, target + 3, fTarget);
    std::copy(up, up + 3, fUp);
    if (HasNaN(fEye))
        Set(fEye, 0, 0, 0);
    if (HasNaN(fTarget))
        Set(fTarget, 0, 0, -1);
    if (HasNaN(fUp))
        Set(fUp, 0, 1, 0);
    fProjectionType = projectionType;
    fCameraID = cameraKey;
    fSceneKey = sceneKey;
    std::copy(lateralBounds, lateralBounds + 4, fLateralBounds);
    fNear = nearPlane;
    fFar = farPlane;

    double d[3] = {fTarget[0] - fEye[0], fTarget[1] - fEye[1], fTarget[2] - fEye[2]};
    if (Length(d) < kDegenerate) {
        Set(fTarget, -fEye[1], fEye[0], fEye[2]);
        Set(d, fTarget[0] - fEye[0], fTarget[1] - fEye[1], fTarget[2] - fEye[2]);
        // An eye on the z axis maps onto itself: look down -z instead of
        // dividing by a zero length.
        if (Length(d) < kDegenerate) {
            Set(fTarget, fEye[0], fEye[1], fEye[2] - 1);
            Set(d, 0, 0, -1);
        }
    }
    Normalise(d);
    std::copy(d, d + 3, fViewDirection);

    double side[3];
    Cross(d, fUp, side);
    if (Length(side) < kDegenerate) {
        Set(fUp, -d[1], d[0], d[2]);
        Cross(d, fUp, side);
        // A direction along z is left unchanged by that turn.
        if (Length(side) < kDegenerate) {
            LeastAlignedAxis(d, fUp);
            Cross(d, fUp, side);
        }
    }
    Normalise(side);
    double u[3];
    Cross(side, d, u);

    double* m = fViewMatrix;
    m[0] = side[0], m[4] = side[1], m[8] = side[2], m[12] = -Dot(side, fEye);
    m[1] = u[0], m[5] = u[1], m[9] = u[2], m[13] = -Dot(u, fEye);
    m[2] = -d[0], m[6] = -d[1], m[10] = -d[2], m[14] = Dot(d, fEye);
    m[3] = 0, m[7] = 0, m[11] = 0, m[15] = 1;
    UpdateCombinedMatrix();
}

bool Camera::operator==(const Camera& other) const
{
    return std::equal(fViewMatrix, fViewMatrix + 16, other.fViewMatrix) &&
           std::equal(fProjectionMatrix, fProjectionMatrix + 16, other.fProjectionMatrix) &&
           std::equal(fPostProjectionMatrix, fPostProjectionMatrix + 16, other.fPostProjectionMatrix) &&
           fCameraID == other.fCameraID && fSceneKey == other.fSceneKey &&
           fClipPlanesInShadows == other.fClipPlanesInShadows;
}

bool Camera::SameView(const Camera& other) const
{
    return std::equal(fViewMatrix, fViewMatrix + 16, other.fViewMatrix);
}

void Camera::UpdateCombinedMatrix()
{
    MultiplyMatrices(fProjectionMatrix, fViewMatrix, fCombinedMatrix);
    MultiplyMatrices(fPostProjectionMatrix, fCombinedMatrix, fCombinedMatrix);
}

void Camera::UpdateEyeAndDirection()
{
    const double* m = fViewMatrix;
    // The view matrix's third row is minus the view direction in world space
    // and its translation is minus the eye turned into view space.
    Set(fViewDirection, -m[2], -m[6], -m[10]);
    Normalise(fViewDirection);
    const double t[3] = {m[12], m[13], m[14]};
    Set(fEye, -(m[0] * t[0] + m[1] * t[1] + m[2] * t[2]), -(m[4] * t[0] + m[5] * t[1] + m[6] * t[2]),
        -(m[8] * t[0] + m[9] * t[1] + m[10] * t[2]));
}

void Camera::ResetDepthRange()
{
    fDepthRange[0] = std::numeric_limits<double>::max();
    fDepthRange[1] = std::numeric_limits<double>::lowest();
}

void Camera::ExpandDepthRange(const double center[3], const double halfSize[3])
{
    if (fProjectionType != 0)
        return;
    const double* m = fViewMatrix;
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                    std::numeric_limits<double>::lowest()};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {center[0] + ((corner & 1) ? halfSize[0] : -halfSize[0]),
                             center[1] + ((corner & 2) ? halfSize[1] : -halfSize[1]),
                             center[2] + ((corner & 4) ? halfSize[2] : -halfSize[2])};
        for (int axis = 0; axis < 3; ++axis) {
            const double v = m[axis] * p[0] + m[4 + axis] * p[1] + m[8 + axis] * p[2] + m[12 + axis];
            lo[axis] = std::min(lo[axis], v);
            hi[axis] = std::max(hi[axis], v);
        }
    }
    const bool overlaps = lo[0] <= fLateralBounds[1] && hi[0] >= fLateralBounds[0] && lo[1] <= fLateralBounds[3] &&
                          hi[1] >= fLateralBounds[2];
    if (!overlaps)
        return;
    // View depth grows away from the eye, which looks down -z.
    fDepthRange[0] = std::min(fDepthRange[0], -hi[2]);
    fDepthRange[1] = std::max(fDepthRange[1], -lo[2]);
}

void UpdateFrustumPlanes(Camera& camera)
{
    camera.UpdateCombinedMatrix();
    const double* m = camera.fCombinedMatrix;
    auto row = [m](int i, int j) { return m[j * 4 + i]; };
    // left, right, top, bottom, near, far: row 3 plus or minus rows 0, 1, 2.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    const double signs[6] = {1, -1, -1, 1, 1, -1};
    for (int p = 0; p < 6; ++p) {
        double* plane = camera.fFrustumPlanes[p];
        for (int j = 0; j < 4; ++j)
            plane[j] = row(3, j) + signs[p] * row(rows[p], j);
        const double length = Length(plane);
        if (length > 0)
            for (int j = 0; j < 4; ++j)
                plane[j] /= length;
        for (int j = 0; j < 4; ++j)
            camera.fFrustumPlanesAbs[p][j] = std::fabs(plane[j]);
    }
}

}  // namespace Quorv
