#pragma once
// The part of a box that lies inside a clip volume, as convex cells of at
// most six planes each (what every consumer of a cell can handle). Planes
// that slice the box parallel to a pair of its faces shrink it in place; any
// other plane sends it through a tetrahedral decomposition in which each
// tetrahedron keeps at most two cutting planes and is split when a third one
// crosses it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Quorv {

// a, b, c, d: the signed distance of p is a p.x + b p.y + c p.z + d; the
// kept side is the non-negative one.
using ClipPlane = std::array<double, 4>;
using ClipPoint = std::array<double, 3>;

// A hexahedron (8 corners, 6 planes) or a tetrahedron (4 and 4). Hexahedron
// corners 0-3 go around one face, 4-7 around the opposite one, i + 4 joined
// to i; its planes are the faces {0,1,4,5}, {2,3,6,7}, {0,3,4,7}, {1,2,5,6},
// {0,1,2,3}, {4,5,6,7}, facing inwards.
struct ClipPolyhedron {
    double fCenter[3] = {0, 0, 0};
    double fHalfSize[3] = {0, 0, 0};
    std::vector<ClipPoint> fCorners;
    std::vector<ClipPlane> fPlanes;
};

// The corners of a polyhedron on either side of one cutting plane.
struct PlaneSides {
    size_t fPlane = 0;
    std::set<int32_t> fInner;
    std::set<int32_t> fOuter;
};

class ClipGenerator {
public:
    ClipGenerator(const ClipPolyhedron* hexahedron, const std::vector<ClipPlane>* planes)
        : fHexahedron(hexahedron), fPlanes(planes)
    {
    }

    // Fills the output with cells whose union is the part of the hexahedron
    // on the inner side of every cutting plane (empty: nothing inside).
    void IntersectPlanesWithHexahedron();
    const std::vector<std::vector<ClipPlane>>& Cells() const { return fCells; }

    // How the plane cuts the hexahedron: 8 every corner inner, 7 every corner
    // outer, 0 to 5 parallel to a pair of faces with the four inner corners
    // {0,1,4,5}, {2,3,6,7}, {4,5,6,7}, {0,1,2,3}, {0,3,4,7}, {1,2,5,6}, 6 any
    // other cut, 9 not a hexahedron.
    static int32_t CheckPlaneHalvesHex(const ClipPolyhedron& hexahedron, const ClipPlane& plane);
    static void HalveHexahedron(ClipPolyhedron& hexahedron, const ClipPlane& plane, int32_t code);
    // Appends the pieces a tetrahedron crossed by three planes is split into
    // (each crossed by fewer), or the piece one plane leaves inside; false
    // when no split applies.
    static bool DivideTetrahedron(const ClipPolyhedron& tetrahedron, std::vector<ClipPolyhedron>& list,
                                  const std::vector<PlaneSides>& records, const std::vector<ClipPlane>& planes);
    static void SplitTetrahedron2(const ClipPolyhedron& tetrahedron, std::vector<ClipPolyhedron>& list, int32_t i,
                                  int32_t j, const ClipPoint& point);
    static void GenerateTetrahedralFaces(ClipPolyhedron& tetrahedron);
    // Where the plane meets the segment a-b; false when it does not (or the
    // segment runs parallel to it).
    static bool IntersectEdge(const ClipPlane& plane, const ClipPoint& a, const ClipPoint& b, ClipPoint& point);
    static PlaneSides Classify(const ClipPolyhedron& polyhedron, const ClipPlane& plane, size_t index);

private:
    const ClipPolyhedron* fHexahedron;
    const std::vector<ClipPlane>* fPlanes;
    std::vector<std::vector<ClipPlane>> fCells;
};

}  // namespace Quorv
