// The camera record's derived data checked against plain formulas: frustum
// planes against clip-space containment, the look-at against the inputs, the
// eye and direction read back from the view matrix, the depth range.
#include "geometryengine/Camera.h"
#include "common/SceneProviders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Quorv;

namespace {

// Used in the degenerate-input table, where one NaN component stands for a broken eye, target or
// up vector.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds an off-axis perspective matrix in column-major order, so row r of column c is m[4 * c +
// r]. The distances n and f are positive while the eye looks down -z. With n = 1 and f = 40, a
// point at z = -1 gets clip z 41/39 - 80/39 = -1 and w = 1, so the near plane lands on -1 and the
// far plane on +1.
void Frustum(double l, double r, double b, double t, double n, double f, double m[16])
{
    std::fill(m, m + 16, 0.0);
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    m[10] = -(f + n) / (f - n);
    // This entry makes clip w equal to -z in eye space, so points behind the eye get a negative w.
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
}

// Builds the parallel counterpart with the same layout; w stays 1, so clip space is the box scaled
// to -1..1. For the box -2..2, -1..1, 1..11 used below, m[10] = -0.2 and m[14] = -1.2: z = -1
// gives -1 and z = -11 gives 1.
void Ortho(double l, double r, double b, double t, double n, double f, double m[16])
{
    std::fill(m, m + 16, 0.0);
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
}

// Multiplies a column-major matrix by a column vector. The arrays p and out must be different,
// because all of p is read again for each component written.
void Transform(const double m[16], const double p[4], double out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i] * p[3];
}

// Builds a camera through the look-at constructor with fixed values for the rest. The 7 and 9 come
// back as fCameraID and fSceneKey, and the bounds give a view rectangle of -1..1 on both axes.
// Projection 1 is the perspective kind; the depth range test passes 0 for an orthographic one.
Camera LookAt(double ex, double ey, double ez, double tx, double ty, double tz, double ux, double uy, double uz,
              int32_t projection = 1)
{
    const double eye[3] = {ex, ey, ez}, target[3] = {tx, ty, tz}, up[3] = {ux, uy, uz};
    const double bounds[4] = {-1, 1, -1, 1};
    return Camera(eye, target, up, projection, 7, 9, bounds, 1, 100, false);
}

TEST(Camera, OrthographicFrustumPlanesAreTheBoxFaces)
{
    Camera camera;
    Ortho(-2, 2, -1, 1, 1, 11, camera.fProjectionMatrix);
    // The planes are derived from the combined matrix, so it has to be rebuilt after the
    // projection changes and before the planes are updated.
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);
    // Each row is a plane a, b, c, d whose inside is a*x + b*y + c*z + d >= 0, in the order left,
    // right, top, bottom, near, far. The first says x + 2 >= 0, so x >= -2; the near plane says -z
    // - 1 >= 0, so z <= -1. The view matrix keeps its default, so world and view space coincide.
    const double expected[6][4] = {{1, 0, 0, 2}, {-1, 0, 0, 2}, {0, -1, 0, 1},
                                   {0, 1, 0, 1}, {0, 0, -1, -1}, {0, 0, 1, 11}};
    for (int p = 0; p < 6; ++p)
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(camera.fFrustumPlanes[p][j], expected[p][j], 1e-12) << "plane " << p << " term " << j;
            // The second table holds the magnitude of every term, the distance included: the near
            // plane 0, 0, -1, -1 becomes 0, 0, 1, 1.
            EXPECT_NEAR(camera.fFrustumPlanesAbs[p][j], std::fabs(expected[p][j]), 1e-12);
        }
}

// A camera read back from a stored scene keeps the combined matrix it was
// saved with, whatever its three matrices say: the planes follow that one.
TEST(Camera, FrustumPlanesComeFromTheCombinedMatrixTheCameraCarries)
{
    Camera camera;
    Ortho(-2, 2, -1, 1, 1, 11, camera.fCombinedMatrix);
    // The projection describes a different, larger box on purpose. Planes taken from it would have
    // a left distance of 8 where the test expects 2. UpdateCombinedMatrix is not called, since it
    // would overwrite the carried matrix.
    Ortho(-8, 8, -4, 4, 1, 90, camera.fProjectionMatrix);
    UpdateFrustumPlanes(camera);
    const double expected[6][4] = {{1, 0, 0, 2}, {-1, 0, 0, 2}, {0, -1, 0, 1},
                                   {0, 1, 0, 1}, {0, 0, -1, -1}, {0, 0, 1, 11}};
    for (int p = 0; p < 6; ++p)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(camera.fFrustumPlanes[p][j], expected[p][j], 1e-12) << "plane " << p << " term " << j;
    // The carried entry is 2 / (2 - -2) = 0.5; a matrix recombined from the projection would hold
    // 2 / 16 = 0.125.
    EXPECT_EQ(camera.fCombinedMatrix[0], 0.5) << "the carried matrix is left as it was";
}

// A projection that collapses both screen axes leaves the side planes
// without a normal: they stay finite, as the near and far planes do.
TEST(Camera, FrustumPlanesOfACollapsedProjectionStayFinite)
{
    Camera camera;
    Ortho(-2, 2, -1, 1, 1, 11, camera.fProjectionMatrix);
    // With both scales gone, clip x and y are 0 for every point and a side plane reduces to 0, 0,
    // 0, 1. Dividing that by its normal's length of zero would produce NaN and infinity.
    camera.fProjectionMatrix[0] = 0;
    camera.fProjectionMatrix[5] = 0;
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);
    for (int p = 0; p < 6; ++p)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(camera.fFrustumPlanes[p][j])) << "plane " << p << " term " << j;
}

TEST(Camera, FrustumPlanesAgreeWithClipSpaceContainment)
{
    // The eye is off every axis and the frustum below is lopsided, so swapped sides or a
    // transposed matrix cannot cancel out.
    Camera camera = LookAt(3, -4, 5, 0.5, 1, -2, 0, 0, 1);
    Frustum(-0.7, 0.9, -0.5, 0.6, 1, 40, camera.fProjectionMatrix);
    // A post-projection step takes part in the combined matrix.
    camera.fPostProjectionMatrix[0] = 0.5;
    // The translation is multiplied by clip w, so after the divide x becomes 0.5 * x + 0.25. The
    // side planes therefore accept projected x from -2.5 to 1.5 instead of -1 to 1.
    camera.fPostProjectionMatrix[12] = 0.25;
    camera.UpdateCombinedMatrix();
    UpdateFrustumPlanes(camera);
    // A fixed seed gives the same points on every run, so a reported failure can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-40, 40);
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
        const double p[4] = {coordinate(random), coordinate(random), coordinate(random), 1};
        double eye[4], clip[4], post[4];
        // Applying the three matrices one by one, view first and post-projection last, also checks
        // the order in which UpdateCombinedMatrix multiplies them.
        Transform(camera.fViewMatrix, p, eye);
        Transform(camera.fProjectionMatrix, eye, clip);
        Transform(camera.fPostProjectionMatrix, clip, post);
        const double w = post[3];
        // Comparing against w without dividing keeps points behind the eye outside: their w is
        // negative and no absolute value can be below it.
        const bool clipInside = std::fabs(post[0]) <= w && std::fabs(post[1]) <= w && std::fabs(post[2]) <= w;
        bool planesInside = true;
        for (const auto& plane : camera.fFrustumPlanes)
            planesInside = planesInside && plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] >= 0;
        // The assertion ends the test at the first disagreement, so a wrong plane does not print
        // thousands of failures.
        ASSERT_EQ(planesInside, clipInside) << p[0] << " " << p[1] << " " << p[2];
        inside += clipInside;
    }
    // If every sample fell outside, both answers would be false throughout and the comparison
    // above would prove nothing.
    EXPECT_GT(inside, 50) << "the sample reaches into the frustum";
    // Unit normals make the plane expression a true distance, not just a sign.
    for (const auto& plane : camera.fFrustumPlanes)
        EXPECT_NEAR(std::hypot(plane[0], plane[1], plane[2]), 1.0, 1e-12);
}

TEST(Camera, TheLookAtMapsEyeAndTargetOntoTheViewAxis)
{
    Camera camera = LookAt(3, 4, 5, 1, 0, -1, 0, 0, 1);
    const double eye[4] = {3, 4, 5, 1}, target[4] = {1, 0, -1, 1};
    double e[4], t[4];
    Transform(camera.fViewMatrix, eye, e);
    Transform(camera.fViewMatrix, target, t);
    // The target lies at (-2, -4, -6) from the eye, so the distance is the square root of 56,
    // about 7.48.
    const double distance = std::sqrt(4 + 16 + 36);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(e[i], 0, 1e-12);
    EXPECT_NEAR(t[0], 0, 1e-12);
    EXPECT_NEAR(t[1], 0, 1e-12);
    // View space looks down -z, so the target sits at minus its distance.
    EXPECT_NEAR(t[2], -distance, 1e-12);
    EXPECT_NEAR(camera.fViewDirection[0], -2 / distance, 1e-12);
    EXPECT_NEAR(camera.fViewDirection[2], -6 / distance, 1e-12);
    // +z up stays up in view space.
    const double above[4] = {3, 4, 6, 1};
    double a[4];
    Transform(camera.fViewMatrix, above, a);
    EXPECT_GT(a[1], 0);
    EXPECT_EQ(camera.fCameraID, 7u);
    EXPECT_EQ(camera.fSceneKey, 9u);

    // The eye and direction read back from the matrix alone.
    Camera copy = camera;
    // Both fields are cleared first, so the values checked below can only have been recovered from
    // the view matrix.
    std::fill(copy.fEye, copy.fEye + 3, 0.0);
    std::fill(copy.fViewDirection, copy.fViewDirection + 3, 0.0);
    copy.UpdateEyeAndDirection();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(copy.fEye[i], eye[i], 1e-12);
        EXPECT_NEAR(copy.fViewDirection[i], camera.fViewDirection[i], 1e-12);
    }
}

// Takes the dot product of each pair of rows of the upper 3x3 part and compares it with the
// identity: 1 for a row with itself, 0 otherwise. The translation in m[12] to m[14] plays no part.
bool Orthonormal(const Camera& camera)
{
    const double* m = camera.fViewMatrix;
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) {
            const double dot = m[r] * m[s] + m[4 + r] * m[4 + s] + m[8 + r] * m[8 + s];
            // The comparison is negated rather than turned into >= so that a NaN, which compares
            // false with everything, is reported as not orthonormal.
            if (!(std::fabs(dot - (r == s ? 1.0 : 0.0)) < 1e-9))
                return false;
        }
    return true;
}

TEST(Camera, DegenerateInputsStillGiveAValidView)
{
    struct Case {
        const char* what;
        double eye[3], target[3], up[3];
        double expectedEye[3], expectedTarget[3];
    };
    // One NaN component replaces the whole point: the eye becomes the origin, the target the fixed
    // point (0, 0, -1) whatever the eye. A target on the eye (1, 2, 3) moves to (-2, 1, 3), that
    // is (-y, x, z). On the z axis that formula would return the eye itself, so that row expects
    // one unit down z instead. The last two rows make the up vector parallel to the view, along y
    // and along z, where their cross product is zero.
    const Case cases[] = {
        {"NaN eye", {kNaN, 0, 0}, {0, 0, -5}, {0, 1, 0}, {0, 0, 0}, {0, 0, -5}},
        {"NaN target", {0, 0, 3}, {0, kNaN, 0}, {0, 1, 0}, {0, 0, 3}, {0, 0, -1}},
        {"NaN up", {1, 1, 1}, {0, 0, 0}, {kNaN, 1, 0}, {1, 1, 1}, {0, 0, 0}},
        {"target on the eye", {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, {1, 2, 3}, {-2, 1, 3}},
        {"target on an eye on the z axis", {0, 0, 4}, {0, 0, 4}, {0, 1, 0}, {0, 0, 4}, {0, 0, 3}},
        {"up along the view", {0, 0, 0}, {0, 5, 0}, {0, 2, 0}, {0, 0, 0}, {0, 5, 0}},
        {"up along a view down z", {0, 0, 0}, {0, 0, -5}, {0, 0, 1}, {0, 0, 0}, {0, 0, -5}},
    };
    for (const Case& c : cases) {
        Camera camera = LookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0],
                               c.up[1], c.up[2]);
        for (int i = 0; i < 3; ++i) {
            // A NaN left in the record fails here too, since it is not near any number.
            EXPECT_NEAR(camera.fEye[i], c.expectedEye[i], 1e-12) << c.what;
            EXPECT_NEAR(camera.fTarget[i], c.expectedTarget[i], 1e-12) << c.what;
        }
        EXPECT_TRUE(Orthonormal(camera)) << c.what;
        EXPECT_NEAR(std::hypot(camera.fViewDirection[0], camera.fViewDirection[1], camera.fViewDirection[2]), 1.0,
                    1e-12)
            << c.what;
    }
}

TEST(Camera, OrthographicDepthRangeGrowsByBoxesInTheViewRectangle)
{
    // Looking down -z from the origin with +y up makes view space equal to world space, so a box's
    // depth is simply its negated z.
    Camera camera = LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0, 0);
    // The reset leaves an empty range, its minimum above its maximum, so the first accepted box
    // sets both ends.
    camera.ResetDepthRange();
    const double half[3] = {1, 1, 1};
    // These are box centers with a half size of 1. The first spans z -4 to -6 and gives the range
    // 4 to 6; the last spans x 0.9 to 2.9 and y -2.9 to -0.9, so it overlaps the -1..1 rectangle
    // only at a corner.
    const double ahead[3] = {0.5, 0, -5}, beside[3] = {3.5, 0, -20}, edge[3] = {1.9, -1.9, -30};
    camera.ExpandDepthRange(ahead, half);
    EXPECT_DOUBLE_EQ(camera.fDepthRange[0], 4);
    EXPECT_DOUBLE_EQ(camera.fDepthRange[1], 6);
    camera.ExpandDepthRange(beside, half);  // x from 2.5: outside the rectangle
    EXPECT_DOUBLE_EQ(camera.fDepthRange[1], 6);
    camera.ExpandDepthRange(edge, half);  // touches the corner of the rectangle
    EXPECT_DOUBLE_EQ(camera.fDepthRange[0], 4);
    // The far end grows to 30 + 1, while the near end stays at 4 because this box starts at 29.
    EXPECT_DOUBLE_EQ(camera.fDepthRange[1], 31);

    Camera perspective = LookAt(0, 0, 0, 0, 0, -1, 0, 1, 0, 1);
    perspective.ResetDepthRange();
    perspective.ExpandDepthRange(ahead, half);
    // The same box gave 4 to 6 above, so a range that is still inverted shows it was ignored.
    EXPECT_GT(perspective.fDepthRange[0], perspective.fDepthRange[1]) << "perspective cameras keep no range";
}

TEST(Camera, DefaultsAndEquality)
{
    Camera camera;
    EXPECT_EQ(camera.fCullingID, ~uint64_t(0));
    EXPECT_TRUE(camera.fClipPlanesInShadows);
    EXPECT_EQ(camera.fProjectionType, 0);
    EXPECT_EQ(camera.fViewDirection[2], 0.0);
    Camera other = camera;
    other.fViewport[2] = 640;
    other.fNear = 3;
    EXPECT_EQ(camera, other) << "viewport and distances are not compared";
    Camera scene = camera;
    scene.fSceneKey = 2;
    Camera shadows = camera;
    shadows.fClipPlanesInShadows = false;
    Camera post = camera;
    post.fPostProjectionMatrix[5] = 2;
    Camera key = camera;
    key.fCameraID = 1;
    // Each copy differs from the original in a single field, so leaving any of these four out of
    // the comparison fails here. The combined matrix of post is not rebuilt, so the difference
    // lies in the post-projection matrix itself.
    for (const Camera* c : {&scene, &shadows, &post, &key})
        EXPECT_NE(camera, *c);
}

// A host camera with every value distinct, so that a value read from the
// wrong place shows.
struct DistinctCamera : ICameraProvider {
    double eye[3] = {1, 2, 30}, target[3] = {1, 2, 3}, up[3] = {0, 1, 0};
    double bounds[4] = {-0.4, 0.6, -0.3, 0.5}, nearFar[2] = {0.25, 75};
    // A pure translation by the negated eye, which agrees with the eye and target above: the
    // camera looks straight down -z.
    double view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -30, 1};
    double projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, -1, 0, 0, -0.5, 0};
    // Fills the caller's buffer and returns that same pointer, so the getters below hand out a
    // copy and not the host's own array.
    static const double* Copy(const double* from, double* to, int n)
    {
        std::copy(from, from + n, to);
        return to;
    }
    const double* GetViewMatrix(double m[16]) override { return Copy(view, m, 16); }
    const double* GetProjectionMatrix(double m[16]) override { return Copy(projection, m, 16); }
    double post[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, -0.25, 0, 1};
    const double* GetCameraMatrix(double m[16]) override { return Copy(post, m, 16); }
    const double* GetEyeLocation(double p[3]) override { return Copy(eye, p, 3); }
    const double* GetControlLocation(double p[3]) override { return Copy(target, p, 3); }
    const double* GetUpVector(double v[3]) override { return Copy(up, v, 3); }
    const double* GetFrustumBounds(double b[4]) override { return Copy(bounds, b, 4); }
    const double* GetNearFar(double p[2]) override { return Copy(nearFar, p, 2); }
    bool IsLeftHanded() override { return false; }
    const int32_t* GetViewportSize(int32_t size[4]) override
    {
        size[0] = 4, size[1] = 6, size[2] = 320, size[3] = 200;
        return size;
    }
    // Two clip planes and one view-space plane.
    void GetCameraLists(std::vector<std::array<double, 4>>& planes,
                        std::vector<std::array<float, 4>>& viewPlanes) override
    {
        planes = {{1, 0, 0, -2}, {0, 1, 0, 3}};
        viewPlanes = {{0.25f, 0.5f, -1, 4}};
    }
    // The number is only dressed as a pointer and refers to no object; the record is expected to
    // carry its numeric value as the camera key.
    void* GetCameraHostData() override { return reinterpret_cast<void*>(uintptr_t(0x5A5A)); }
    int32_t GetProjectionKind() override { return 1; }
    double GetPlanRotation() override { return 15; }
    bool IsGetHorizon() override { return true; }
    // This is the opposite of the record's default of true, so an ignored host flag cannot pass
    // unnoticed.
    bool GetCameraFlag() override { return false; }
};

TEST(Camera, TheMatrixAfterTheProjectionAndTheFlagComeFromTheHost)
{
    DistinctCamera host;
    const Camera camera = CameraFromProvider(host, 7);
    EXPECT_EQ(camera.fPostProjectionMatrix[12], 0.5);
    EXPECT_EQ(camera.fPostProjectionMatrix[13], -0.25);
    EXPECT_FALSE(camera.fClipPlanesInShadows) << "the host's flag";
    // The combined matrix applies the shift last: a point straight ahead of
    // the eye lands at the shift.
    const double* m = camera.fCombinedMatrix;
    // The point lies one unit in front of the eye at (1, 2, 30). The view takes it to (0, 0, -1),
    // the projection to x = 0, y = 0, w = 1, and the shift then adds 0.5 and -0.25.
    const double eye[4] = {1, 2, 29, 1};
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2] + m[12 + r] * eye[3];
    // The divisions below need a nonzero w, so the test stops here otherwise.
    ASSERT_NE(clip[3], 0.0);
    EXPECT_NEAR(clip[0] / clip[3], 0.5, 1e-12);
    EXPECT_NEAR(clip[1] / clip[3], -0.25, 1e-12);
}

TEST(Camera, TheRecordFromAHostCameraTakesEachOfItsValues)
{
    DistinctCamera host;
    const Camera camera = CameraFromProvider(host, 7);
    EXPECT_EQ(camera.fNear, 0.25);
    EXPECT_EQ(camera.fFar, 75.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(camera.fLateralBounds[i], host.bounds[i]) << i;
    }
    EXPECT_EQ(std::vector<int32_t>(camera.fViewport, camera.fViewport + 4), (std::vector<int32_t>{4, 6, 320, 200}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(camera.fEye[i], host.eye[i]) << i;
        EXPECT_EQ(camera.fTarget[i], host.target[i]) << i;
    }
    // The host has no getter for the direction; the record must derive it, and from z = 30 to z =
    // 3 it points down -z.
    EXPECT_NEAR(camera.fViewDirection[2], -1.0, 1e-12);
    EXPECT_EQ(camera.fProjectionType, 1);
    EXPECT_EQ(camera.fSceneKey, 7u);
    EXPECT_EQ(camera.fPlanRotation, 15.0);
    EXPECT_TRUE(camera.fHorizon);
    EXPECT_EQ(camera.fProjectionMatrix[5], 3.0);
    EXPECT_EQ(camera.fViewMatrix[14], -30.0);
    EXPECT_EQ(camera.fCameraID, 0x5A5Au) << "the host's value kept with the camera is its key";
    // The sizes are asserted before indexing, since reading past a shorter list would be
    // undefined.
    ASSERT_EQ(camera.fClipPlanes.size(), 2u);
    EXPECT_EQ(camera.fClipPlanes[0][3], -2.0);
    EXPECT_EQ(camera.fClipPlanes[1][1], 1.0);
    EXPECT_EQ(camera.fClipPlanes[1][3], 3.0);
    ASSERT_EQ(camera.fViewClipPlanes.size(), 1u);
    EXPECT_EQ(camera.fViewClipPlanes[0][1], 0.5f);
    EXPECT_EQ(camera.fViewClipPlanes[0][3], 4.0f);
}

}  // namespace
