// Clip volumes cut into convex cells: the cells' union checked point by point
// against the cutting planes themselves (a separate test of the same region),
// and the cut cases of the box one by one.
#include "renderengine/ClipGenerator.h"
#include "renderengine/SectionCapMgr.h"
#include "geometryengine/Camera.h"

#include "../gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Quorv;
using QuorvTest::LogCapture;

namespace {

// Corners 0 to 3 run round the bottom face and 4 to 7 lie above them in the same order, so corner
// 0 is the minimum and corner 6 the maximum. Planes 0 to 5 bound y from below and above, then x,
// then z, with normals pointing inwards. The tests rely on both orders through plain indices.
ClipPolyhedron Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    ClipPolyhedron box;
    box.fCorners = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                    {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    box.fPlanes = {{0, 1, 0, -y0}, {0, -1, 0, y1}, {1, 0, 0, -x0}, {-1, 0, 0, x1}, {0, 0, 1, -z0}, {0, 0, -1, z1}};
    return box;
}

// Signed: positive on the side a plane keeps, zero on it. It is a length only for a unit normal.
// With the face x <= 4 stored as (-1, 0, 0, 4), a point at x = 3 gives 1 and one at x = 5 gives
// -1.
double Distance(const ClipPlane& p, const ClipPoint& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3]; }

ClipPlane Plane(double a, double b, double c, double d)
{
    // The offset is divided along with the normal, so the plane stays where it was and the fixed
    // tolerances below act as real distances. The normal must not be zero.
    const double n = std::sqrt(a * a + b * b + c * c);
    return {a / n, b / n, c / n, d / n};
}

bool InCell(const std::vector<ClipPlane>& cell, const ClipPoint& p)
{
    // A cell is the common inner side of its planes. The small tolerance lets a point on a face
    // shared by two cells count for both, so rounding cannot drop it between them.
    for (const ClipPlane& plane : cell)
        if (Distance(plane, p) < -1e-9)
            return false;
    return true;
}

// Samples the box and compares "inside every cutting plane" with "inside
// some cell"; samples within `margin` of a cutting plane are left out.
void ExpectCellsCoverExactly(const ClipPolyhedron& box, const std::vector<ClipPlane>& planes,
                             const std::vector<std::vector<ClipPlane>>& cells, int samples = 4000)
{
    // The fixed seed repeats the same samples on each run, so a failing point can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const ClipPoint& lo = box.fCorners[0];
    const ClipPoint& hi = box.fCorners[6];
    int inside = 0, compared = 0;
    for (int s = 0; s < samples; ++s) {
        const ClipPoint p = {lo[0] + (hi[0] - lo[0]) * unit(random), lo[1] + (hi[1] - lo[1]) * unit(random),
                             lo[2] + (hi[2] - lo[2]) * unit(random)};
        bool expected = true, nearPlane = false;
        for (const ClipPlane& plane : planes) {
            const double d = Distance(plane, p);
            // The reference answer uses the cutting planes alone, never the cells. With no planes
            // it stays true, so the cells then have to fill the whole box.
            expected = expected && d >= 0;
            nearPlane = nearPlane || std::abs(d) < 1e-6;
        }
        // This close to a cut, rounding and the tolerance in InCell could make the two answers
        // differ without a wrong cell.
        if (nearPlane)
            continue;
        bool found = false;
        for (const auto& cell : cells)
            found = found || InCell(cell, p);
        ++compared;
        inside += expected ? 1 : 0;
        EXPECT_EQ(found, expected) << p[0] << ", " << p[1] << ", " << p[2];
        // One wrong cell would fail at many samples, so the first mismatch ends the check.
        if (found != expected)
            return;
    }
    // Keeps the comparison from passing because nearly everything was skipped: of 4000 samples,
    // more than 3600 must have been compared.
    EXPECT_GT(compared, samples * 9 / 10);
    (void)inside;
    // Six is the number of planes of the box itself; a tetrahedron's four faces leave room for two
    // cutting planes.
    for (const auto& cell : cells)
        EXPECT_LE(cell.size(), 6u);
}

}  // namespace

TEST(ClipGeneratorTest, CellsCoverExactlyThePartOfTheBoxInsideEveryPlane)
{
    const ClipPolyhedron box = Box(-1, -2, 0, 3, 1, 2);
    struct Case {
        const char* what;
        std::vector<ClipPlane> planes;
        size_t cells;  // 0: any number
    };
    // The box spans x from -1 to 3, y from -2 to 1 and z from 0 to 2. So x >= -5 cuts nothing, z
    // >= 3 leaves nothing, and x <= 1 goes through the middle.
    const Case cases[] = {
        {"no planes: the box", {}, 1},
        {"a plane with the whole box inside is ignored", {Plane(1, 0, 0, 5)}, 1},
        {"a plane with the whole box outside empties it", {Plane(0, 0, 1, -3)}, 0},
        {"one plane parallel to a pair of faces halves it in place", {Plane(-1, 0, 0, 1)}, 1},
        {"two parallel cuts on two axes", {Plane(-1, 0, 0, 1), Plane(0, 1, 0, 0.5)}, 1},
        {"a diagonal plane: tetrahedra with one cutting plane each", {Plane(1, 1, 0, 0)}, 0},
        {"two oblique planes", {Plane(1, 1, 0.3, 0), Plane(-1, 0.2, 1, 0.5)}, 0},
        {"three oblique planes: tetrahedra crossed by all three are split", {Plane(1, 1, 0.3, 0), Plane(-1, 0.2, 1, 0.5), Plane(0.3, -1, 0.6, 0.2)}, 0},
        {"a section box turned about z", {Plane(1, 1, 0, 1), Plane(-1, -1, 0, 1.5), Plane(1, -1, 0, 1.2), Plane(-1, 1, 0, 2)}, 0},
        {"parallel and oblique mixed", {Plane(0, 0, -1, 1.5), Plane(1, 0.5, 0.5, -0.2)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to exist before the generator runs, because its text is searched afterwards for
        // messages that must not appear.
        LogCapture log;
        ClipGenerator generator(&box, &c.planes);
        generator.IntersectPlanesWithHexahedron();
        const auto& cells = generator.Cells();
        // The word "outside" in the case's name selects this branch, since a count of 0 already
        // stands for a decomposed box. Renaming a case can therefore change what is checked.
        if (std::string(c.what).find("outside") != std::string::npos)
            EXPECT_TRUE(cells.empty());
        else if (c.cells != 0)
            EXPECT_EQ(cells.size(), c.cells);
        else
            EXPECT_GE(cells.size(), 2u) << "decomposed";
        ExpectCellsCoverExactly(box, c.planes, cells);
        EXPECT_EQ(log.Text().find("Unused Tetrahedrons"), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find("horribly wrong"), std::string::npos);
    }

    // Without planes the one cell is the box's own six planes.
    const std::vector<ClipPlane> none;
    ClipGenerator plain(&box, &none);
    plain.IntersectPlanesWithHexahedron();
    ASSERT_EQ(plain.Cells().size(), 1u);
    // Compared exactly, so the planes must come through unrounded and in their original order.
    EXPECT_EQ(plain.Cells()[0], box.fPlanes);
    // A diagonal plane through the box leaves at most six tetrahedra, each
    // with its four faces and that plane.
    const std::vector<ClipPlane> diagonal = {Plane(1, 1, 0, 0)};
    ClipGenerator cut(&box, &diagonal);
    cut.IntersectPlanesWithHexahedron();
    EXPECT_LE(cut.Cells().size(), 6u);
    for (const auto& cell : cut.Cells()) {
        // Asserted rather than expected because the next line reads element 4. The cutting plane
        // has to follow the four faces, unchanged.
        ASSERT_EQ(cell.size(), 5u);
        EXPECT_EQ(cell[4], diagonal[0]);
    }
}

TEST(ClipGeneratorTest, APlaneParallelToTwoFacesMovesTheOuterCornersOntoIt)
{
    struct Case {
        ClipPlane plane;
        // The code names the axis and the side kept, and is passed on to HalveHexahedron. It is
        // not the index of a face: keeping x <= 3 gives code 4 but replaces face 3, the old bound
        // x <= 4.
        int32_t code;
        int32_t replaced;  // the face plane the cut takes
    };
    // Box [0, 4] x [0, 2] x [0, 1].
    const Case cases[] = {
        {{0, -1, 0, 1}, 0, 1},   // keeps y <= 1: corners 0, 1, 4, 5
        {{0, 1, 0, -1}, 1, 0},   // keeps y >= 1
        {{0, 0, 1, -0.5}, 2, 4}, // keeps z >= 0.5: corners 4 to 7
        {{0, 0, -1, 0.5}, 3, 5}, // keeps z <= 0.5
        {{-1, 0, 0, 3}, 4, 3},   // keeps x <= 3: corners 0, 3, 4, 7
        {{1, 0, 0, -3}, 5, 2},   // keeps x >= 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Built anew for each case because halving changes the box in place.
        ClipPolyhedron box = Box(0, 0, 0, 4, 2, 1);
        EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(box, c.plane), c.code);
        ClipGenerator::HalveHexahedron(box, c.plane, c.code);
        for (const ClipPoint& corner : box.fCorners)
            EXPECT_GE(Distance(c.plane, corner), -1e-12) << "every corner on the kept side";
        // The check above would also accept corners moved too far inwards. Exactly four must lie
        // on the cut: for x <= 3, corners 1, 2, 5 and 6 move from x = 4 to 3, while the others
        // stay at distance 3.
        int onPlane = 0;
        for (const ClipPoint& corner : box.fCorners)
            onPlane += std::abs(Distance(c.plane, corner)) < 1e-12 ? 1 : 0;
        EXPECT_EQ(onPlane, 4) << "the four moved corners lie on the cut";
        EXPECT_EQ(box.fPlanes[c.replaced], c.plane);
    }
    const ClipPolyhedron box = Box(0, 0, 0, 4, 2, 1);
    EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(box, {1, 0, 0, 1}), 8) << "all inner";
    EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(box, {1, 0, 0, -5}), 7) << "all outer";
    // Corner 0 lies outside x + y >= 2 and corner 2 inside, but no face is parallel to the plane,
    // so moving corners along one axis cannot make the cut.
    EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(box, Plane(1, 1, 0, -2)), 6) << "oblique";
    // Keeps x <= 0: corners 0, 3, 4 and 7 have distance 0 and the rest -4. Were zero counted as
    // outer, the result would be 7 instead of 4.
    EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(box, {-1, 0, 0, 0}), 2 + 2) << "corners on the plane count as inner";
    ClipPolyhedron tetra;
    tetra.fCorners.resize(4);
    LogCapture log;
    EXPECT_EQ(ClipGenerator::CheckPlaneHalvesHex(tetra, {1, 0, 0, 0}), 9);
    EXPECT_NE(log.Text().find("Not a hexahedron"), std::string::npos);
}

TEST(ClipGeneratorTest, EdgesAndTetrahedronFaces)
{
    ClipPoint hit;
    // The ends lie at distances -1 and 3, so the crossing is a quarter of the way along, at x = 1.
    EXPECT_TRUE(ClipGenerator::IntersectEdge({1, 0, 0, -1}, {0, 0, 0}, {4, 0, 0}, hit));
    EXPECT_EQ(hit, (ClipPoint{1, 0, 0}));
    EXPECT_FALSE(ClipGenerator::IntersectEdge({1, 0, 0, -5}, {0, 0, 0}, {4, 0, 0}, hit)) << "beyond the end";
    // The edge gains only 0.000001 in x, so its line would meet x = 1 a million edge lengths away.
    EXPECT_FALSE(ClipGenerator::IntersectEdge({1, 0, 0, -1}, {0, 0, 0}, {0.000001, 4, 0}, hit)) << "parallel";

    ClipPolyhedron t;
    t.fCorners = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    ClipGenerator::GenerateTetrahedralFaces(t);
    ASSERT_EQ(t.fPlanes.size(), 4u);
    // The mean of the four corners, which is strictly inside, so a face whose normal is turned the
    // wrong way gives a negative distance.
    const ClipPoint centre = {0.5, 0.75, 0.25};
    for (const ClipPlane& plane : t.fPlanes) {
        EXPECT_GT(Distance(plane, centre), 0) << "faces point inwards";
        EXPECT_NEAR(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2], 1.0, 1e-12);
    }
    // Face 3 (corners 1, 2, 3) is the slanted one: x/2 + y/3 + z = 1.
    for (int c = 1; c < 4; ++c)
        EXPECT_NEAR(Distance(t.fPlanes[3], t.fCorners[c]), 0, 1e-12);

    // A tetrahedron split at a point of edge 0-1 gives two halves that share
    // the face through the point and the two other corners.
    std::vector<ClipPolyhedron> list;
    // Each half keeps one end of the edge and both other corners, with the new point appended
    // last. The comparisons below fix this order as well as the points.
    ClipGenerator::SplitTetrahedron2(t, list, 0, 1, {1, 0, 0});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fCorners, (std::vector<ClipPoint>{{0, 0, 0}, {0, 3, 0}, {0, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(list[1].fCorners, (std::vector<ClipPoint>{{2, 0, 0}, {0, 3, 0}, {0, 0, 1}, {1, 0, 0}}));
}

TEST(SectionCapTest, TheSectionBoxFacesAreSortedByHowTheyFaceTheCameraIntoTwoCapMeshes)
{
    SectionCapMgr caps(nullptr);
    caps.fClipCube = Box(-1, -1, -1, 1, 1, 1);
    Camera camera;
    for (int i = 0; i < 6; ++i)
        camera.fViewClipPlanes.push_back({static_cast<float>(i), 0, 0, 0});  // plane i names face i
    // A mesh that received no faces may have no solid at all, which counts as zero vertices.
    // Positions are flat x, y, z triples.
    auto vertices = [](GraphicObject& object) {
        return object.fSolid.empty() ? size_t(0) : object.fSolid[0].fDetailLevels[0].fPositions.size() / 3;
    };
    struct Case {
        const char* what;
        int32_t projection;
        std::array<double, 3> eye;
        std::array<double, 16> view;
        int32_t front;
        // Face indices, front faces first. From the eye (5, 3, 2) the signed distances rise from
        // -4 for face 3 to 6 for face 2, and the three negative ones are the front faces. From the
        // centre all distances are 1, and the faces keep their index order.
        std::array<int32_t, 6> order;
    };
    const std::array<double, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Case cases[] = {
        // Distances to the faces x = 1, y = 1, z = 1 are -4, -2, -1; the others 3, 4, 6.
        {"perspective outside a corner", 1, {5, 3, 2}, identity, 3, {3, 1, 5, 4, 0, 2}},
        {"perspective inside: no front face", 1, {0, 0, 0}, identity, 0, {0, 1, 2, 3, 4, 5}},
        // Looking down -z: only the face z = 1 faces the camera, the four side faces are edge-on.
        {"orthographic along an axis", 0, {0, 0, 0}, identity, 1, {5, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.fProjectionType = c.projection;
        std::copy(c.eye.begin(), c.eye.end(), camera.fEye);
        std::copy(c.view.begin(), c.view.end(), camera.fViewMatrix);
        caps.UpdateClipPlanes(camera);
        EXPECT_EQ(caps.fNumFrontFaces, c.front);
        EXPECT_EQ(caps.fSortedFaces, c.order);
        // The camera's planes must be reordered together with the faces; the first component of
        // each tells which face it came from.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(caps.fSortedPlanes[i][0], static_cast<float>(c.order[i]));
        // Each face is two triangles with corners of their own, six vertices, and every face
        // belongs to exactly one of the two meshes: 18 and 18 for the corner view, 0 and 36 from
        // inside.
        EXPECT_EQ(vertices(caps.fClipCubeFrontFaces), static_cast<size_t>(6 * c.front));
        EXPECT_EQ(vertices(caps.fClipCubeBackFaces), static_cast<size_t>(6 * (6 - c.front)));
    }

    // The front mesh of the corner view starts with face x = 1 (corners 1, 2,
    // 6, 5) as triangles (1, 2, 6) and (1, 6, 5), with the face's normal.
    camera.fProjectionType = 1;
    // The loop ended with the orthographic case, so the corner view is set again. The view matrix
    // is still the identity.
    camera.fEye[0] = 5, camera.fEye[1] = 3, camera.fEye[2] = 2;
    caps.UpdateClipPlanes(camera);
    const DetailLevel& level = caps.fClipCubeFrontFaces.fSolid[0].fDetailLevels[0];
    const int corners[6] = {1, 2, 6, 1, 6, 5};
    for (int v = 0; v < 6; ++v) {
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(level.fPositions[v * 3 + a], caps.fClipCube.fCorners[corners[v]][a]) << v;
        // The normal is that of the stored plane, which points into the box, hence -1 for the face
        // x = 1.
        EXPECT_EQ(level.fNormals[v * 3], -1.0);
        // Vertices are not shared between triangles, so the indices simply count up.
        EXPECT_EQ(level.fIndices[v], static_cast<uint32_t>(v));
    }
    EXPECT_NE(caps.fClipCubeFrontFaces.fSolid[0].fFlags & 0x80, 0) << "two-sided";

    // Five planes are no section box: reported, the meshes stay.
    camera.fViewClipPlanes.pop_back();
    LogCapture log;
    caps.UpdateClipPlanes(camera);
    EXPECT_NE(log.Text().find("Bad clip planes"), std::string::npos);
    // Still the result of the corner view above: three front faces of six vertices each.
    EXPECT_EQ(caps.fNumFrontFaces, 3);
    EXPECT_EQ(vertices(caps.fClipCubeFrontFaces), 18u);
}
