/*
 * Cuts a box by a list of planes and keeps the part inside as convex cells, each stored as a list
 * of planes. IntersectPlanesWithHexahedron drives the work: it classifies each plane against a
 * private copy of the box, lets HalveHexahedron shrink that copy where the result is still a
 * hexahedron, and defers the other planes. If planes were deferred, the box becomes six tetrahedra
 * in a work list. DivideTetrahedron appends smaller pieces to that same list, and they are
 * classified afresh when the walk reaches them. The helpers are static and share no state; only
 * the driver writes fCells.
 */
#include "renderengine/ClipGenerator.h"

#include "common/Verify.h"

#include <algorithm>
#include <cmath>

namespace Quorv {

namespace {

// A corner this little behind a plane still counts as inner in Classify: -5e-7 is inner, -2e-6 is
// outer. Points computed to lie on a plane thus stay inner despite rounding.
constexpr double kOnPlane = 1e-6;
// Compared with the change in plane distance along an edge, not with an angle, so a very short
// edge can be rejected as well as a parallel one.
constexpr double kParallel = 1e-5;
constexpr const char* kNotHexahedron = "Not a hexahedron";
constexpr const char* kNotTetrahedron = "Not a tetrahedron";

// Corners of tetrahedron face f, then the corner opposite it.
constexpr int32_t kTetraFaces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};

// The six tetrahedra around the hexahedron's diagonal 0-6.
constexpr int32_t kHexTetrahedra[6][4] = {{1, 0, 2, 6}, {1, 0, 5, 6}, {0, 3, 7, 6},
                                          {0, 3, 2, 6}, {0, 5, 4, 6}, {0, 4, 7, 6}};

// Per halving code: the four edges from the kept face to the other one
// (corner a, corner b, the corner moved onto the cut) and the face plane the
// cutting plane replaces.
struct Halving {
    int32_t edges[4][3];
    int32_t plane;
};
constexpr Halving kHalvings[6] = {
    {{{0, 3, 3}, {1, 2, 2}, {4, 7, 7}, {5, 6, 6}}, 1},
    {{{0, 3, 0}, {1, 2, 1}, {4, 7, 4}, {5, 6, 5}}, 0},
    {{{0, 4, 0}, {1, 5, 1}, {2, 6, 2}, {3, 7, 3}}, 4},
    {{{0, 4, 4}, {1, 5, 5}, {2, 6, 6}, {3, 7, 7}}, 5},
    {{{0, 1, 1}, {3, 2, 2}, {4, 5, 5}, {7, 6, 6}}, 3},
    {{{0, 1, 0}, {3, 2, 3}, {4, 5, 4}, {7, 6, 7}}, 2},
};

double Distance(const ClipPlane& plane, const ClipPoint& p)
{
    // This is a length only for a unit normal; otherwise the result, and with it the kOnPlane
    // test, scales with the normal.
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

ClipPoint Sub(const ClipPoint& a, const ClipPoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

ClipPoint Normalized(const ClipPoint& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The negated test also catches a length that is not a number, so the division below never
    // sees zero or NaN.
    if (!(length > 0.0))
        return {0, 0, 0};
    return {v[0] / length, v[1] / length, v[2] / length};
}

ClipPoint Cross(const ClipPoint& a, const ClipPoint& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

bool IsHexahedron(const ClipPolyhedron& p, const char* function)
{
    // Only the counts are tested. The tables above also rely on the numbering of corners and
    // planes, which the caller must get right.
    return VERIFYMSG(function, __LINE__, p.fCorners.size() == 8 && p.fPlanes.size() == 6, kNotHexahedron);
}

bool IsTetrahedron(const ClipPolyhedron& p, const char* function)
{
    return VERIFYMSG(function, __LINE__, p.fCorners.size() == 4, kNotTetrahedron);
}

ClipPolyhedron Tetrahedron(const ClipPoint& a, const ClipPoint& b, const ClipPoint& c, const ClipPoint& d)
{
    ClipPolyhedron t;
    t.fCorners = {a, b, c, d};
    ClipGenerator::GenerateTetrahedralFaces(t);
    return t;
}

}  // namespace

bool ClipGenerator::IntersectEdge(const ClipPlane& plane, const ClipPoint& a, const ClipPoint& b, ClipPoint& point)
{
    const ClipPoint ab = Sub(b, a);
    // The denominator is b's distance minus a's, so t is the fraction of the way from a to b:
    // distances 1 and -3 give t = -1 / -4 = 0.25.
    const double denominator = plane[0] * ab[0] + plane[1] * ab[1] + plane[2] * ab[2];
    if (std::abs(denominator) < kParallel)
        return false;
    const double t = -(plane[0] * a[0] + plane[1] * a[1] + plane[2] * a[2] + plane[3]) / denominator;
    // A hit exactly on either end counts. The output point is written only on success.
    if (t < 0.0 || t > 1.0)
        return false;
    point = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
    return true;
}

PlaneSides ClipGenerator::Classify(const ClipPolyhedron& polyhedron, const ClipPlane& plane, size_t index)
{
    PlaneSides sides;
    sides.fPlane = index;
    for (size_t i = 0; i < polyhedron.fCorners.size(); ++i) {
        // Each corner goes into exactly one of the two sets, so callers can judge the cut from the
        // size of fInner alone. A distance that is not a number ends up in fOuter.
        const double d = Distance(plane, polyhedron.fCorners[i]);
        (std::abs(d) < kOnPlane || d >= 0.0 ? sides.fInner : sides.fOuter).insert(static_cast<int32_t>(i));
    }
    return sides;
}

void ClipGenerator::GenerateTetrahedralFaces(ClipPolyhedron& tetrahedron)
{
    if (!IsTetrahedron(tetrahedron, "Quorv::ClipGenerator::GenerateTetrahedralFaces"))
        return;
    tetrahedron.fPlanes.clear();
    const auto& c = tetrahedron.fCorners;
    for (const auto& face : kTetraFaces) {
        const ClipPoint& ci = c[face[0]];
        // Both edges are normalized first so that the size of the face does not enter the cross
        // product.
        const ClipPoint n = Normalized(Cross(Normalized(Sub(c[face[1]], ci)), Normalized(Sub(c[face[2]], ci))));
        const double d = -(n[0] * ci[0] + n[1] * ci[1] + n[2] * ci[2]);
        const double toOpposite = n[0] * c[face[3]][0] + n[1] * c[face[3]][1] + n[2] * c[face[3]][2] + d;
        // Turns the plane so that the opposite corner is on its non-negative side, whatever the
        // winding. For corners (0,0,0), (1,0,0), (0,1,0), (0,0,1) the second face gives normal
        // (0,-1,0) and corner 2 at -1, so s = -1 makes it (0,1,0). A distance of exactly 0, as in
        // a flat tetrahedron, yields an all-zero plane.
        const double s = toOpposite > 0 ? 1.0 : toOpposite < 0 ? -1.0 : 0.0;
        tetrahedron.fPlanes.push_back({s * n[0], s * n[1], s * n[2], s * d});
    }
}

int32_t ClipGenerator::CheckPlaneHalvesHex(const ClipPolyhedron& hexahedron, const ClipPlane& plane)
{
    if (!IsHexahedron(hexahedron, "Quorv::ClipGenerator::CheckPlaneHalvesHex"))
        return 9;
    // The plane index is not read here, so 0 merely fills the argument.
    const PlaneSides sides = Classify(hexahedron, plane, 0);
    if (sides.fInner.size() == 8)
        return 8;
    if (sides.fInner.empty())
        return 7;
    if (sides.fInner.size() != 4)
        return 6;
    // Only the set of inner corners decides, not the angle: a tilted plane that still separates
    // two opposite faces gets a code from 0 to 5. Four inner corners that form no face, such as 0
    // with its neighbours 1, 3 and 4, end as 6.
    static const std::pair<std::set<int32_t>, int32_t> kFaces[6] = {
        {{4, 5, 6, 7}, 2}, {{0, 1, 2, 3}, 3}, {{0, 1, 4, 5}, 0}, {{2, 3, 6, 7}, 1}, {{0, 3, 4, 7}, 4}, {{1, 2, 5, 6}, 5},
    };
    for (const auto& [face, code] : kFaces)
        if (sides.fInner == face)
            return code;
    return 6;
}

void ClipGenerator::HalveHexahedron(ClipPolyhedron& hexahedron, const ClipPlane& plane, int32_t code)
{
    if (!IsHexahedron(hexahedron, "Quorv::ClipGenerator::HalveHexahedron") || code < 0 || code > 5)
        return;
    const Halving& halving = kHalvings[code];
    ClipPoint cut[4];
    // All four cuts are found before a corner moves, so a missed edge leaves the hexahedron
    // unchanged. For code 3 on a box from z = 0 to 2 with plane (0,0,-1,1.5), edge 0-4 gives t =
    // -1.5 / -2 = 0.75, and corner 4 moves to z = 1.5.
    for (int e = 0; e < 4; ++e) {
        const auto& edge = halving.edges[e];
        if (!IntersectEdge(plane, hexahedron.fCorners[edge[0]], hexahedron.fCorners[edge[1]], cut[e])) {
            VERIFYMSG("Quorv::ClipGenerator::HalveHexahedron", __LINE__, false,
                      "Something has gone horribly wrong intersecting clipping volumes and cutting planes");
            return;
        }
    }
    for (int e = 0; e < 4; ++e)
        hexahedron.fCorners[halving.edges[e][2]] = cut[e];
    // The corners slid along edges that lie in the four side faces, so those planes still hold;
    // only the face that was cut away needs a new one.
    hexahedron.fPlanes[halving.plane] = plane;
}

void ClipGenerator::SplitTetrahedron2(const ClipPolyhedron& tetrahedron, std::vector<ClipPolyhedron>& list, int32_t i,
                                      int32_t j, const ClipPoint& point)
{
    if (!IsTetrahedron(tetrahedron, "Quorv::ClipGenerator::SplitTetrahedron2"))
        return;
    // Exactly two corners remain as long as i and j differ and are both 0 to 3; half() reads both.
    std::vector<int32_t> others;
    for (int32_t c = 0; c < 4; ++c)
        if (c != i && c != j)
            others.push_back(c);
    // The face of the tetrahedron holding `corner` and the two other corners,
    // in face-table order, closed by the point on the split edge.
    auto half = [&](int32_t corner) {
        // For i = 0 and j = 2 the others are 1 and 3: half(0) wants {0,1,3}, the second face row,
        // and half(2) wants {1,2,3}, the last row.
        const std::set<int32_t> wanted = {corner, others[0], others[1]};
        for (const auto& face : kTetraFaces)
            if (std::set<int32_t>{face[0], face[1], face[2]} == wanted) {
                const auto& c = tetrahedron.fCorners;
                list.push_back(Tetrahedron(c[face[0]], c[face[1]], c[face[2]], point));
                return;
            }
    };
    half(i);
    half(j);
}

bool ClipGenerator::DivideTetrahedron(const ClipPolyhedron& tetrahedron, std::vector<ClipPolyhedron>& list,
                                      const std::vector<PlaneSides>& records, const std::vector<ClipPlane>& planes)
{
    static const char* const kName = "Quorv::ClipGenerator::DivideTetrahedron";
    if (!IsTetrahedron(tetrahedron, kName))
        return false;
    // Grouped by how many corners each plane keeps. The pointers refer into records, which stays
    // unchanged during the call.
    std::vector<const PlaneSides*> g3, g2, g1;
    for (const PlaneSides& r : records) {
        if (r.fInner.size() == 3)
            g3.push_back(&r);
        else if (r.fInner.size() == 2)
            g2.push_back(&r);
        else if (r.fInner.size() == 1)
            g1.push_back(&r);
    }
    const auto& corners = tetrahedron.fCorners;
    auto outerOf = [](const PlaneSides* r) { return *r->fOuter.begin(); };
    // Splits the edge p-q halfway between its two plane hits, so that each plane can end up in one
    // half only. If the first cuts off p at 0.2 and the second cuts off q at 0.6, the split at 0.4
    // leaves the first plane out of q's half and the second out of p's.
    auto split = [&](int32_t p, int32_t q, const PlaneSides* first, const PlaneSides* second, const char* message) {
        ClipPoint a, b;
        const bool hitA = IntersectEdge(planes[first->fPlane], corners[p], corners[q], a);
        const bool hitB = IntersectEdge(planes[second->fPlane], corners[p], corners[q], b);
        if (!hitA || !hitB)
            return VERIFYMSG(kName, __LINE__, false, message);
        const ClipPoint middle = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
        SplitTetrahedron2(tetrahedron, list, p, q, middle);
        return true;
    };

    if (g3.size() == 3) {
        // Each plane cuts off a single corner. Two different ones give an edge to split; if all
        // three cut off the same corner there is none, and the result is false.
        const int32_t p = outerOf(g3[0]);
        if (outerOf(g3[1]) != p)
            return split(p, outerOf(g3[1]), g3[0], g3[1], "Error Splitting tetrahedron");
        if (outerOf(g3[2]) != p)
            return split(p, outerOf(g3[2]), g3[0], g3[2], "Error Splitting tetrahedron");
        return false;
    }
    if (g3.size() == 2 && g2.size() == 1) {
        const int32_t p = outerOf(g3[0]);
        int32_t q = outerOf(g3[1]);
        const PlaneSides* other = g3[1];
        // When both planes cut off the same corner, the edge runs from it to the lowest other
        // corner that the two-and-two plane cuts off, and that plane supplies the second hit.
        if (q == p) {
            other = g2[0];
            q = -1;
            for (int32_t c : g2[0]->fOuter)
                if (c != p) {
                    q = c;
                    break;
                }
            if (q < 0)
                return VERIFYMSG(kName, __LINE__, false, "Error dividing tetrahedron");
        }
        return split(p, q, g3[0], other, "Error dividing tetrahedron");
    }
    if (g1.empty() && g2.size() == 3) {
        // Counts for how many planes each corner is inner. With inner sets {0,1}, {0,2}, {0,3} the
        // counts are 3, 1, 1, 1, so the edge is 1-2, and the first two planes cross it.
        int32_t count[4] = {0, 0, 0, 0};
        for (const PlaneSides& r : records)
            for (int32_t c : r.fInner)
                ++count[c];
        std::vector<int32_t> low;
        for (int32_t c = 0; c < 4; ++c)
            if (count[c] < 2)
                low.push_back(c);
        // The three planes share their outer corner when fewer than two
        // corners qualify: no edge to split along.
        if (low.size() < 2)
            return VERIFYMSG(kName, __LINE__, false, "Error Splitting tetrahedron");
        const int32_t a = low[0], b = low[1];
        ClipPoint hit;
        const PlaneSides* first = nullptr;
        const PlaneSides* second = nullptr;
        // Only whether the plane hits matters here; split() computes the two points again.
        for (const PlaneSides& r : records)
            if (first == nullptr && IntersectEdge(planes[r.fPlane], corners[a], corners[b], hit))
                first = &r;
        for (const PlaneSides& r : records)
            if (second == nullptr && first != nullptr && r.fPlane != first->fPlane &&
                IntersectEdge(planes[r.fPlane], corners[a], corners[b], hit))
                second = &r;
        if (first == nullptr || second == nullptr)
            return VERIFYMSG(kName, __LINE__, false, "Error Splitting tetrahedron");
        return split(a, b, first, second, "Error Splitting tetrahedron");
    }
    if (g1.empty() && g2.size() == 2 && g3.size() == 1) {
        const int32_t p = outerOf(g3[0]);
        const PlaneSides* r = g2[0];
        // The second plane must keep p, so that its lowest outer corner differs from p and the
        // edge between them crosses both planes.
        if (g2[0]->fOuter.count(p) != 0) {
            if (g2[1]->fOuter.count(p) != 0)
                return false;
            r = g2[1];
        }
        return split(p, *r->fOuter.begin(), g3[0], r, "Error Dividing Tetrahedron!");
    }
    if (!g1.empty()) {
        // The plane keeps one corner f, so the part inside is the small tetrahedron of f and the
        // cuts on its three edges; the rest is outside and may be dropped. The cuts lie on this
        // plane, so within the tolerance it no longer crosses the new piece.
        const PlaneSides* r = g1[0];
        const int32_t f = *r->fInner.begin();
        ClipPoint cut[3];
        int e = 0;
        for (int32_t b : r->fOuter)
            if (e < 3 && !IntersectEdge(planes[r->fPlane], corners[f], corners[b], cut[e++]))
                return false;
        if (e != 3)
            return false;
        list.push_back(Tetrahedron(corners[f], cut[0], cut[1], cut[2]));
        return true;
    }
    return false;
}

void ClipGenerator::IntersectPlanesWithHexahedron()
{
    static const char* const kName = "Quorv::ClipGenerator::IntersectPlanesWithHexahedron";
    if (fHexahedron == nullptr || !IsHexahedron(*fHexahedron, kName))
        return;
    fCells.clear();
    ClipPolyhedron hexahedron = *fHexahedron;
    const std::vector<ClipPlane> none;
    // Without a plane list nothing cuts the box, and the whole of it becomes the single cell.
    const std::vector<ClipPlane>& planes = fPlanes != nullptr ? *fPlanes : none;
    std::vector<size_t> deferred;
    for (size_t i = 0; i < planes.size(); ++i) {
        const int32_t code = CheckPlaneHalvesHex(hexahedron, planes[i]);
        // One plane with the whole box behind it makes the intersection empty, whatever the other
        // planes do.
        if (code == 9 || code == 7) {
            fCells.clear();
            return;
        }
        if (code == 8)
            continue;
        // Deferred by index into planes. Later halvings may shrink the box so far that such a
        // plane misses it; the tetrahedra are tested anew, so that does no harm.
        if (code == 6)
            deferred.push_back(i);
        else
            HalveHexahedron(hexahedron, planes[i], code);
    }
    if (deferred.empty()) {
        fCells.push_back(hexahedron.fPlanes);
        return;
    }

    std::vector<ClipPolyhedron> list;
    for (const auto& t : kHexTetrahedra)
        list.push_back(Tetrahedron(hexahedron.fCorners[t[0]], hexahedron.fCorners[t[1]], hexahedron.fCorners[t[2]],
                                   hexahedron.fCorners[t[3]]));
    size_t unused = 0;
    // The list grows at its back while it is walked: indices, not iterators.
    for (size_t index = 0; index < list.size(); ++index) {
        // A copy, because DivideTetrahedron appends to the list while reading this tetrahedron,
        // and growth may move the elements.
        const ClipPolyhedron tetrahedron = list[index];
        std::vector<PlaneSides> records;
        bool done = false;
        for (size_t plane : deferred) {
            PlaneSides sides = Classify(tetrahedron, planes[plane], plane);
            if (sides.fInner.empty()) {
                done = true;  // outside: dropped
                break;
            }
            // A plane that keeps all four corners adds nothing to the cell and must not use up one
            // of its two places.
            if (sides.fInner.size() == 4)
                continue;
            records.push_back(std::move(sides));
            // Four faces plus two cutting planes make the limit of six, so a third plane forces a
            // split. The remaining deferred planes are not lost: each appended piece goes through
            // the full list again.
            if (records.size() == 3) {
                if (!DivideTetrahedron(tetrahedron, list, records, planes))
                    ++unused;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        // At most two records are left here, so the cell has four to six planes.
        std::vector<ClipPlane> cell = tetrahedron.fPlanes;
        for (const PlaneSides& r : records)
            cell.push_back(planes[r.fPlane]);
        fCells.push_back(std::move(cell));
    }
    VERIFYMSG(kName, __LINE__, unused == 0, "Unused Tetrahedrons for clipping!");
}

}  // namespace Quorv
