#include "geometryengine/Camera.h"

#include "common/SceneProviders.h"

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
constexpr double kDegrees = 57.29577951308232;

// Inverse of a 4 x 4 matrix by cofactors: the adjugate over the determinant,
// from the 2 x 2 minors of the upper and the lower two rows. The same
// formula serves either storage order (the inverse of the transpose is the
// transpose of the inverse). False when the determinant is 0.
bool Invert(const double m[16], double out[16])
{
    auto a = [m](int r, int c) { return m[r * 4 + c]; };
    const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const double determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant == 0)
        return false;
    const double adjugate[16] = {
        a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3,  -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
        a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3,  -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3,
        -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
        -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1,
        a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0,  -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
        a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0,  -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0,
        -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
        -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0};
    for (int i = 0; i < 16; ++i)
        out[i] = adjugate[i] / determinant;
    return true;
}

// m x (p, 1), divided by w when w is not 0.
void TransformPoint(const double m[16], const double p[3], double out[3])
{
    double v[4];
    for (int r = 0; r < 4; ++r)
        v[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    for (int r = 0; r < 3; ++r)
        out[r] = v[3] != 0 ? v[r] / v[3] : v[r];
}

}  // namespace

bool InvertMatrix(const double m[16], double out[16])
{
    return Invert(m, out);
}

namespace {

// Column-major 4 x 4 product in the precision of T (out may be a or b).
template <typename T>
void MultiplyColumnMajor(const T a[16], const T b[16], T out[16])
{
    T result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            T sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            result[column * 4 + row] = sum;
        }
    std::memcpy(out, result, sizeof result);
}

}  // namespace

void MultiplyMatrices(const double a[16], const double b[16], double out[16])
{
    MultiplyColumnMajor(a, b, out);
}

Camera::Camera(const double eye[3], const double target[3], const double up[3], int32_t projectionType,
               uint64_t cameraKey, uint64_t sceneKey, const double lateralBounds[4], double nearPlane,
               double farPlane, bool leftHanded)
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
    (void)leftHanded;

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
    UpdateAlternativeProjection();
}

void Camera::UpdateAlternativeProjection()
{
    fAlternativeProjection = fProjectionType == 1 ? AlternativeProjection{} : MakeAlternativeProjection();
}

Camera::AlternativeProjection Camera::MakeAlternativeProjection() const
{
    AlternativeProjection alternative;
    // About the view's origin in world space (minus the view translation
    // turned back), in units of the projection's horizontal scale, so that
    // what the view shows lies near the origin at a size near one.
    const double* v = fViewMatrix;
    for (int axis = 0; axis < 3; ++axis)
        alternative.fOffset[axis] = -(v[axis * 4] * v[12] + v[axis * 4 + 1] * v[13] + v[axis * 4 + 2] * v[14]);
    const double scale = std::fabs(fProjectionMatrix[0]);
    alternative.fScale = scale > 0 && std::isfinite(scale) ? scale : 1;
    // rows = projection x view x translate(offset) x scale(1 / scale).
    double viewProjection[16], shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, m[16];
    for (int axis = 0; axis < 3; ++axis) {
        shift[axis * 5] = 1 / alternative.fScale;
        shift[12 + axis] = alternative.fOffset[axis];
    }
    MultiplyMatrices(fProjectionMatrix, fViewMatrix, viewProjection);
    MultiplyMatrices(viewProjection, shift, m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            alternative.fRows[r][c] = static_cast<float>(m[c * 4 + r]);
    for (int axis = 0; axis < 3; ++axis)
        alternative.fRows[4][axis] = static_cast<float>(alternative.fOffset[axis]);
    alternative.fRows[4][3] = static_cast<float>(alternative.fScale);
    return alternative;
}

void Camera::UpdateEyeAndDirection()
{
    const double* m = fViewMatrix;
    // The view matrix's third row (elements 2, 6, 10) is minus the view
    // direction in world space and its translation is minus the eye turned
    // into view space. Its third column (elements 8, 9, 10) is the world's z
    // axis seen from the camera, which is the view direction only for a view
    // straight down: taken as the direction it would point tessellation
    // priorities the wrong way for every turned view (the camera test's
    // look-at view shows it).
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
    // The planes follow the combined matrix the camera carries: a camera
    // read back from a stored scene keeps its saved combined matrix.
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
        // A side plane can have no normal too (a camera whose projection
        // collapses an axis); dividing it by zero would put NaN into every
        // culling test of the frame, so every plane is divided only when it
        // has a length.
        if (length > 0)
            for (int j = 0; j < 4; ++j)
                plane[j] /= length;
        for (int j = 0; j < 4; ++j)
            camera.fFrustumPlanesAbs[p][j] = std::fabs(plane[j]);
    }
}

double Camera::PixelSizeAt(const double point[3]) const
{
    double projection[16];
    std::copy(fProjectionMatrix, fProjectionMatrix + 16, projection);
    // The row that z multiplies: a projection that drops z cannot be inverted.
    if (projection[8] == 0 && projection[9] == 0 && projection[10] == 0 && projection[11] == 0)
        projection[10] = -1;
    // Normalised device coordinates to window pixels. The camera record keeps
    // its viewport as a window rectangle, as the shared camera type defines
    // it, where the pixel-size rule speaks of a viewport matrix: the matrix
    // is built here from the rectangle.
    const double w = fViewport[2], h = fViewport[3];
    const double viewport[16] = {w / 2, 0, 0, 0, 0, h / 2, 0, 0, 0, 0, 0.5, 0,
                                 fViewport[0] + w / 2, fViewport[1] + h / 2, 0.5, 1};
    double toWindow[16], fromWindow[16];
    MultiplyMatrices(projection, fViewMatrix, toWindow);
    MultiplyMatrices(viewport, toWindow, toWindow);
    // A camera without a viewport size yet gives a window matrix whose
    // determinant is 0: its inverse would be all infinities and the distance
    // NaN, which callers would carry into sizes and tolerances. It answers 0.
    if (!Invert(toWindow, fromWindow))
        return 0;
    double window[3], back[3];
    TransformPoint(toWindow, point, window);
    window[0] += 1;
    TransformPoint(fromWindow, window, back);
    const double d[3] = {back[0] - point[0], back[1] - point[1], back[2] - point[2]};
    return Length(d);
}

bool Camera::NeedsDoublePrecision(const double point[3], const double* model) const
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double* m = model != nullptr ? model : kIdentity;
    double viewProjection[16], full[16];
    MultiplyMatrices(fProjectionMatrix, fViewMatrix, viewProjection);
    MultiplyMatrices(viewProjection, m, full);
    const bool perspective = fProjectionType == 1;
    const double w = fViewport[2], h = fViewport[3];
    auto toScreen = [&](auto zero, auto* matrix, auto* p, auto& x, auto& y) {
        using T = decltype(zero);
        T clip[4];
        for (int r = 0; r < 4; ++r)
            clip[r] = matrix[r] * p[0] + matrix[4 + r] * p[1] + matrix[8 + r] * p[2] + matrix[12 + r];
        if (perspective && clip[3] != T(0)) {
            clip[0] /= clip[3];
            clip[1] /= clip[3];
        }
        x = (clip[0] * T(0.5) + T(0.5)) * static_cast<T>(w) + static_cast<T>(fViewport[0]);
        y = (clip[1] * T(0.5) + T(0.5)) * static_cast<T>(h) + static_cast<T>(fViewport[1]);
    };
    float mf[16], fullf[16], pf[3];
    double pointd[3] = {point[0], point[1], point[2]};
    for (int i = 0; i < 16; ++i)
        mf[i] = static_cast<float>(m[i]);
    for (int a = 0; a < 3; ++a)
        pf[a] = static_cast<float>(point[a]);
    if (perspective) {
        // Single precision the way GL sees it: the model matrix, the point
        // and each camera matrix as floats, multiplied in floats.
        float projectionf[16], vf[16], vpf[16];
        for (int i = 0; i < 16; ++i) {
            projectionf[i] = static_cast<float>(fProjectionMatrix[i]);
            vf[i] = static_cast<float>(fViewMatrix[i]);
        }
        MultiplyColumnMajor(projectionf, vf, vpf);
        MultiplyColumnMajor(vpf, mf, fullf);
    } else {
        // Any other camera draws through its alternative projection: the
        // point placed by the model in floats, taken about the offset and
        // scaled in floats, then through the float rows.
        AlternativeProjection made;
        const AlternativeProjection* alternative = &fAlternativeProjection;
        if (alternative->fScale == 0) {
            made = MakeAlternativeProjection();
            alternative = &made;
        }
        float placed[3];
        for (int r = 0; r < 3; ++r)
            placed[r] = mf[r] * pf[0] + mf[4 + r] * pf[1] + mf[8 + r] * pf[2] + mf[12 + r];
        const float* shift = alternative->fRows[4];
        for (int a = 0; a < 3; ++a)
            pf[a] = (placed[a] - shift[a]) * shift[3];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                fullf[c * 4 + r] = alternative->fRows[r][c];
        // The same projection in doubles, so that only the precision differs.
        double placedd[3];
        for (int r = 0; r < 3; ++r)
            placedd[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r];
        for (int a = 0; a < 3; ++a)
            pointd[a] = (placedd[a] - static_cast<double>(shift[a])) * static_cast<double>(shift[3]);
        for (int i = 0; i < 16; ++i)
            full[i] = static_cast<double>(fullf[i]);
    }
    double xd = 0, yd = 0;
    float xf = 0, yf = 0;
    toScreen(0.0, full, pointd, xd, yd);
    toScreen(0.0f, fullf, pf, xf, yf);
    return std::fabs(xf - xd) > 0.1 || std::fabs(yf - yd) > 0.1;
}

const std::vector<std::array<double, 3>>& Camera::TransformPoints(const std::vector<std::array<double, 3>>& points,
                                                                  const double* model) const
{
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // One list per thread: two threads never share it.
    thread_local std::vector<std::array<double, 3>> scratch;
    scratch.clear();
    scratch.reserve(points.size());
    double viewProjection[16], m[16];
    MultiplyMatrices(fProjectionMatrix, fViewMatrix, viewProjection);
    MultiplyMatrices(viewProjection, model != nullptr ? model : kIdentity, m);
    for (const auto& p : points) {
        std::array<double, 3> out;
        for (int r = 0; r < 3; ++r)
            out[static_cast<size_t>(r)] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        scratch.push_back(out);
    }
    return scratch;
}

Matrix3 Camera::BillboardTransform(const double point[3], bool screenAligned, bool cameraFacing,
                                   double autoScaleSize) const
{
    Matrix3 turn{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const bool perspective = fProjectionType == 1;
    if (screenAligned) {
        // About the vertical: the object's front (-y) turns against the
        // camera's view direction in plan, for either projection. The view
        // matrix's translation is not used for this: it is the world origin
        // in eye coordinates, so its x and y are 0 for every camera that
        // looks at the origin from any side, and taking the object's world
        // x and y off it mixes two spaces. The turn would then stay at a
        // quarter turn however the camera goes round the object.
        const double dx = -fViewDirection[0];
        const double dy = -fViewDirection[1];
        const double length = std::sqrt(dx * dx + dy * dy);
        double angle = std::acos(std::clamp(length > 0 ? -dy / length : -dy, -1.0, 1.0)) * kDegrees;
        if (dx < 0)
            angle = -angle;
        const double c = std::cos(angle / kDegrees), s = std::sin(angle / kDegrees);
        turn = {c, s, 0, -s, c, 0, 0, 0, 1};
    } else if (cameraFacing) {
        double z[3];
        if (perspective)
            Set(z, fEye[0] - point[0], fEye[1] - point[1], fEye[2] - point[2]);
        else
            Set(z, -fViewDirection[0], -fViewDirection[1], -fViewDirection[2]);
        Normalise(z);
        double side[3], y[3], x[3];
        Cross(fUp, fViewDirection, side);
        Cross(side, z, y);
        Normalise(y);
        Cross(y, z, x);
        turn = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    }
    if (autoScaleSize > 0) {
        const double scale = std::hypot(fEye[0] - point[0], fEye[1] - point[1], fEye[2] - point[2]) * autoScaleSize;
        for (double& v : turn)
            v *= scale;
    }
    return turn;
}

Camera CameraFromProvider(ICameraProvider& provider, uint64_t sceneKey)
{
    double nearFar[2], bounds[4], up[3], target[3], eye[3];
    const bool leftHanded = provider.IsLeftHanded();
    const double* nf = provider.GetNearFar(nearFar);
    const double* lateral = provider.GetFrustumBounds(bounds);
    // The host's value kept with the camera is its key.
    const uint64_t cameraKey = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(provider.GetCameraHostData()));
    const int32_t projection = provider.GetProjectionKind();
    const double* u = provider.GetUpVector(up);
    const double* t = provider.GetControlLocation(target);
    const double* e = provider.GetEyeLocation(eye);
    Camera camera(e, t, u, projection, cameraKey, sceneKey, lateral, nf[0], nf[1], leftHanded);
    // The clip planes, four doubles each, and beside them their view-space
    // form, four floats each.
    provider.GetCameraLists(camera.fClipPlanes, camera.fViewClipPlanes);
    int32_t viewport[4] = {0, 0, 0, 0};
    const int32_t* v = provider.GetViewportSize(viewport);
    std::copy(v, v + 4, camera.fViewport);
    double matrix[16];
    const double* view = provider.GetViewMatrix(matrix);
    std::copy(view, view + 16, camera.fViewMatrix);
    const double* projectionMatrix = provider.GetProjectionMatrix(matrix);
    std::copy(projectionMatrix, projectionMatrix + 16, camera.fProjectionMatrix);
    // The third matrix applies after the projection (the identity for an
    // ordinary camera).
    const double* postProjection = provider.GetCameraMatrix(matrix);
    std::copy(postProjection, postProjection + 16, camera.fPostProjectionMatrix);
    camera.UpdateCombinedMatrix();
    camera.fPlanRotation = provider.GetPlanRotation();
    camera.fHorizon = provider.IsGetHorizon();
    // The host's camera flag: whether the camera's clip planes also cut the
    // shadow pass.
    camera.fClipPlanesInShadows = provider.GetCameraFlag();
    return camera;
}

}  // namespace Quorv
