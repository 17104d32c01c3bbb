/*
 * Sorts a box into a class by comparing its centre, and its reach along each plane's normal, with
 * the plane's distance. A given matrix is applied first, then the frustum planes supply a class,
 * and the user clip planes can replace it. The frustum planes and their absolute values are read
 * as the camera holds them, so they must be up to date before the call.
 */
#include "geometryengine/BoxClassification.h"

#include "geometryengine/Camera.h"

#include <cmath>

namespace Quorv {

namespace {

double Dot(const double* n, const double* v)
{
    return n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
}

double Sign(double value)
{
    return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
}

// m x (v, w) of a column-major 4 x 4 matrix, first three components.
void Transform(const double* m, const double v[3], double w, double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * w;
}

int32_t FrustumClass(const Camera& camera, const double* c, const double* h)
{
    bool insideAll = true;
    bool insideAny = false;
    bool insideNear = true;
    for (int p = 0; p < 6; ++p) {
        // Without a perspective the near and far planes pass both ways.
        if (p >= 4 && camera.fProjectionType == 0) {
            // Counts as a pass, so a box straddling all four side planes is still partly inside,
            // not reaching the camera.
            insideAny = true;
            continue;
        }
        const double* n = camera.fFrustumPlanes[p];
        const double* a = camera.fFrustumPlanesAbs[p];
        const double d = n[3];
        const double centre = Dot(n, c);
        // With n = (1, 0, 0), d = 5, centre x = -4 and half size 2, the reach is 2: -2 lies beyond
        // -5 but -6 does not, so the box straddles this plane.
        const double reach = Dot(a, h);
        // The negated comparison also sends a NaN distance to outside, like a box that merely
        // touches the plane from behind.
        if (!(centre + reach > -d))
            return kBoxOutside;
        const bool inside = centre - reach >= -d;
        insideAll = insideAll && inside;
        insideAny = insideAny || inside;
        if (p == 4)
            insideNear = inside;
    }
    int32_t result = insideAll ? kBoxInside : kBoxPartly;
    if (!insideAny || !insideNear)
        result = kBoxReachesCamera;
    return result;
}

}  // namespace

int32_t ClassifyBox(const Camera& camera, const double* matrix, double center[3], double halfSize[3],
                    bool testClipPlanes)
{
    double c[3] = {center[0], center[1], center[2]};
    double* h = halfSize;
    if (matrix != nullptr) {
        Transform(matrix, center, 1.0, c);
        double moved[3];
        Transform(matrix, halfSize, 0.0, moved);
        for (int i = 0; i < 3; ++i)
            h[i] = std::fabs(moved[i]);
    }
    const bool suspended = camera.fFrustumSuspended;
    int32_t result = kBoxOutside;
    if (!suspended || testClipPlanes)
        result = FrustumClass(camera, c, h);
    if (testClipPlanes || suspended) {
        if (suspended && !testClipPlanes)
            result = kBoxInside;
        for (const auto& plane : camera.fClipPlanes) {
            const double n[3] = {plane[0], plane[1], plane[2]};
            // A zero component leaves the corner at the centre on that axis, where the normal adds
            // nothing to the dot product.
            const double s[3] = {Sign(n[0]), Sign(n[1]), Sign(n[2])};
            const double front[3] = {c[0] + s[0] * h[0], c[1] + s[1] * h[1], c[2] + s[2] * h[2]};
            const double back[3] = {c[0] - s[0] * h[0], c[1] - s[1] * h[1], c[2] - s[2] * h[2]};
            if (Dot(n, front) < -plane[3]) {
                result = kBoxOutside;
                break;
            }
            if (Dot(n, back) < -plane[3])
                result = kBoxPartly;
        }
    }
    return result;
}

}  // namespace Quorv
