// The shadow maps of a frame: when to regenerate them, where the view
// frustum splits, the light frusta fitted to each split, the skyline packing
// of their tiles into depth atlases, and the depth pass that draws the scene
// into each tile through the geometry engine's culled drawing.

#include "renderengine/ShadowMgr.h"

#include "common/EngineExceptions.h"
#include "common/IRenderEngine.h"
#include "common/Identifiers.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/GeometryEngine.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace Quorv {

namespace {

using Vec3 = std::array<double, 3>;

// The callers rely on the order of the arguments: swapping a and b flips the sign of the result
// and with it the handedness of a light's view.
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A vector of length zero comes back unchanged instead of being divided by zero, so callers may
// get a result that is not of unit length.
Vec3 Normalize(const Vec3& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return length > 0 ? Vec3{v[0] / length, v[1] / length, v[2] / length} : v;
}

// m x (p, w): the first three components, and w' for a projection.
void Apply(const double m[16], const double p[3], double w, double out[4])
{
    // Nothing is divided by w' here. Callers that pass a projection or its inverse must divide by
    // out[3] themselves; for a rigid view out[3] is just w.
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * w;
}

// The view whose rows are the three axes (no translation).
void RowsView(const Vec3& x, const Vec3& y, const Vec3& z, double out[16])
{
    // The axes are rows, but storage is by column, so the first components of all three come
    // first.
    const double m[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, 0, 0, 0, 1};
    std::copy(m, m + 16, out);
}

// The rigid inverse of a camera-to-world basis (columns x, y, z, origin t).
void RigidViewOf(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& t, double out[16])
{
    // The translation is built from the rotation in out, so the rotation goes first. The result
    // takes t to the origin: for a light's view that puts the light at zero, looking down its own
    // negative z.
    RowsView(x, y, z, out);
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * t[0] + out[4 + r] * t[1] + out[8 + r] * t[2]);
}

// The rigid inverse of a view matrix (transposed rotation, negated rotated
// translation).
void RigidInverse(const double v[16], double out[16])
{
    // The transposed rotation is the inverse only for a view without scale. GenerateShadowMaps
    // uses this to get from eye to world space without a general matrix inversion.
    const double m[16] = {v[0], v[4], v[8], 0, v[1], v[5], v[9], 0, v[2], v[6], v[10], 0, 0, 0, 0, 1};
    std::copy(m, m + 16, out);
    for (int r = 0; r < 3; ++r)
        out[12 + r] = -(out[r] * v[12] + out[4 + r] * v[13] + out[8 + r] * v[14]);
}

// Crossing a direction with a parallel axis gives zero and no usable side vector. For (1, 0, 0) or
// (-1, 0, 0) the y axis is therefore taken, and for other directions the x axis.
Vec3 AuxiliaryAxis(const Vec3& d)
{
    return std::fabs(d[0]) == 1.0 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
}

// A power of two stays as it is and zero becomes one: 1024 gives 1024, 1500 gives 2048.
uint32_t NextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

double DefaultClock()
{
    using namespace std::chrono;
    // Time counts from the first call, in seconds with steps of a millisecond. The steady clock
    // never runs backwards, so setting the system time can't stall or hurry the regeneration.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<double>(duration_cast<milliseconds>(steady_clock::now() - start).count()) / 1000.0;
}

Matrix4 ToMatrix(const double m[16])
{
    Matrix4 out;
    std::copy(m, m + 16, out.begin());
    return out;
}

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Maps the box to -1..1 on every axis, where n and f are distances along negative z and may be
// negative themselves. For l = -10 and r = 30 the x scale is 0.05 and the offset -0.5, so x = 30
// lands on 1. Each pair of bounds must differ, since their differences are divisors.
void OrthographicMatrix(double l, double r, double b, double t, double n, double f, double out[16])
{
    const double m[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                          -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
    std::copy(m, m + 16, out);
}

// An off-centre perspective whose side bounds are measured on the near plane. With n = 1 and f = 3
// the z terms are -2 and -3, and w' is -z: a point at z = -1 gives -1 / 1 = -1, one at z = -3
// gives 3 / 3 = 1.
void FrustumMatrix(double l, double r, double b, double t, double n, double f, double out[16])
{
    const double m[16] = {2 * n / (r - l),   0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l),
                          (t + b) / (t - b), -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    std::copy(m, m + 16, out);
}

// Fits the tightest perspective around what the view frustum and the scene box have in common as
// the light sees them, no wider than the light's cone. The bounds come from the view frustum's
// corners projected on the near plane, the depth range from both. False means there is nothing to
// draw, yet both output matrices are still filled.
bool FitPerspectiveShadowFrustum(const std::array<std::array<double, 4>, 8>& sceneCorners,
                                 const std::array<std::array<double, 3>, 8>& frustumCorners, const double lightView[16],
                                 double minNear, double halfAngle, double viewProj[16], double proj[16])
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double zBoxMax = -kInf, farthestBox = -kInf;
    for (const auto& corner : sceneCorners) {
        double v[4];
        Apply(lightView, corner.data(), 1.0, v);
        zBoxMax = std::max(zBoxMax, v[2]);
        farthestBox = std::max(farthestBox, -v[2]);
    }
    // The view looks down negative z, so -zBoxMax is the distance of the nearest scene corner. A
    // nearest corner at z = -200 moves the near plane out to 198, which saves depth precision.
    // With the light inside the scene's depth range the term is negative and minNear is used.
    const double nearPlane = std::max(minNear, -0.99 * zBoxMax);
    std::array<std::array<double, 3>, 8> view;
    uint32_t behind = 0;
    double xMin = kInf, xMax = -kInf, yMin = kInf, yMax = -kInf, zMin = kInf;
    for (int i = 0; i < 8; ++i) {
        double v[4];
        Apply(lightView, frustumCorners[i].data(), 1.0, v);
        view[i] = {v[0], v[1], v[2]};
        // Corners in front of the near plane or behind the light can't be projected on that plane,
        // as the result would be mirrored or too large. They are marked in a bit mask, and the
        // edges that lead to them are clipped further down.
        if (v[2] > -nearPlane) {
            behind |= 1u << i;
            continue;
        }
        const Vec3 ray = Normalize({v[0], v[1], v[2]});
        if (std::fabs(ray[2]) < 0.001)
            continue;
        // Slides the corner along its ray to the near plane, where FrustumMatrix expects its side
        // bounds. With the near plane at 100, a corner at x = 30, z = -300 counts as x = 10.
        const double scale = -nearPlane / v[2];
        xMin = std::min(xMin, v[0] * scale);
        xMax = std::max(xMax, v[0] * scale);
        yMin = std::min(yMin, v[1] * scale);
        yMax = std::max(yMax, v[1] * scale);
        zMin = std::min(zMin, v[2]);
    }
    // Depth ends where either the view frustum or the scene box does, whichever comes first, so no
    // precision goes to empty space.
    const double farPlane = std::min(-zMin, farthestBox);
    bool fitted = behind != 0xFF;
    // Some corners were dropped, so the remaining ones no longer bound the visible part. The
    // points where frustum edges cross the near plane supply the missing extent.
    if (fitted && behind != 0) {
        static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& edge : kEdges) {
            const bool a = (behind >> edge[0]) & 1u, b = (behind >> edge[1]) & 1u;
            // Both ends on the same side means the edge doesn't cross the plane.
            if (a == b)
                continue;
            const auto& p = view[edge[0]];
            const auto& q = view[edge[1]];
            const Vec3 direction = Normalize({q[0] - p[0], q[1] - p[1], q[2] - p[2]});
            if (std::fabs(direction[2]) < 0.001)
                continue;
            // The share of the edge up to the near plane. With the plane at 100 and ends at z =
            // -50 and z = -150, t is (-100 + 50) / (-100) = 0.5. The crossing lies on the plane
            // already, so x and y need no scaling.
            const double t = (-nearPlane - p[2]) / (q[2] - p[2]);
            const double x = p[0] + t * (q[0] - p[0]), y = p[1] + t * (q[1] - p[1]);
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    }
    // An empty depth range or bounds wholly beside the window of -nearPlane to nearPlane, the one
    // a half angle of 45 degrees opens, mean that the light's map would show nothing of the view.
    fitted = fitted && nearPlane < farPlane && xMin < nearPlane && xMax > -nearPlane && yMin < nearPlane &&
             yMax > -nearPlane;
    if (!fitted) {
        std::copy(kIdentity, kIdentity + 16, proj);
        std::copy(lightView, lightView + 16, viewProj);
        return false;
    }
    // Half the width of the light's cone on the near plane. It caps the fitted bounds, so that a
    // wide view frustum doesn't thin out the tile's resolution outside the cone.
    const double k = std::tan(halfAngle) * nearPlane;
    // One percent more depth keeps the farthest surfaces from being cut off right at the far
    // plane.
    const double farScaled = farPlane * static_cast<double>(1.01f);
    FrustumMatrix(std::max(-k, xMin), std::min(k, xMax), std::max(-k, yMin), std::min(k, yMax), nearPlane, farScaled,
                  proj);
    MultiplyMatrices(proj, lightView, viewProj);
    return true;
}

void ComputeShadowFrusta(const double view[16], const double projection[16], const std::vector<double>& splits,
                         const std::array<std::array<double, 4>, 8>& sceneCorners, const LightList* dirLights,
                         const LightList* spotLights, const LightList* pointLights,
                         std::vector<SubViewFrustum>& frusta)
{
    frusta.clear();
    // A slice needs two limits. With fewer the list stays empty and no light gets a map.
    if (splits.size() < 2)
        return;
    frusta.resize(splits.size() - 1);
    double m[16], inverse[16];
    MultiplyMatrices(projection, view, m);
    if (!InvertMatrix(m, inverse))
        std::copy(kIdentity, kIdentity + 16, inverse);
    // The corners of the view frustum in world space: 0 to 3 on the near plane, 4 to 7 behind them
    // on the far plane in the same order. The edge table of FitPerspectiveShadowFrustum depends on
    // this numbering.
    std::array<Vec3, 8> corners;
    static const double kNdc[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 8; ++i) {
        const double p[3] = {kNdc[i % 4][0], kNdc[i % 4][1], i < 4 ? -1.0 : 1.0};
        double h[4];
        Apply(inverse, p, 1.0, h);
        corners[i] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
    // Walks along the edge from near corner i to its far corner. Near and far planes are parallel,
    // so t is a share of eye depth as well: between 1 and 101, t = 0.26 lies at depth 27.
    auto cornerAt = [&](int i, double t) {
        return std::array<double, 3>{corners[i][0] + t * (corners[i + 4][0] - corners[i][0]),
                                     corners[i][1] + t * (corners[i + 4][1] - corners[i][1]),
                                     corners[i][2] + t * (corners[i + 4][2] - corners[i][2])};
    };
    struct Light {
        const LightList* list;
        int32_t index;
        int32_t kind;
    };
    // The order is directional, spot, point, and each sub-view's light array follows it.
    // FindLightShadowMap indexes by this position, and GenerateShadowMaps recovers the index
    // within a list by counting per kind.
    std::vector<Light> lights;
    for (const auto& [list, kind] : {std::pair{dirLights, 0}, std::pair{spotLights, 2}, std::pair{pointLights, 1}})
        if (list != nullptr)
            for (int32_t i = 0; i < static_cast<int32_t>(list->fCount); ++i)
                lights.push_back({list, i, kind});

    // Point and spot lights are fitted to the span from the first split to the last, not to a
    // single slice.
    std::array<std::array<double, 3>, 8> full;
    for (int i = 0; i < 4; ++i) {
        full[i] = cornerAt(i, splits.front());
        full[i + 4] = cornerAt(i, splits.back());
    }
    for (size_t s = 1; s < splits.size(); ++s) {
        SubViewFrustum& sub = frusta[s - 1];
        std::array<std::array<double, 3>, 8> box;
        for (int i = 0; i < 4; ++i) {
            box[i] = cornerAt(i, splits[s - 1]);
            box[i + 4] = cornerAt(i, splits[s]);
        }
        double eye[4];
        Apply(view, box[0].data(), 1.0, eye);
        sub.fNear = -eye[2];
        Apply(view, box[4].data(), 1.0, eye);
        sub.fFar = -eye[2];
        // Lights that cast nothing keep their entry too, so positions in the array stay equal in
        // every sub-view.
        sub.fLights.assign(lights.size(), LightShadowFrusta{});
        for (size_t l = 0; l < lights.size(); ++l) {
            LightShadowFrusta& out = sub.fLights[l];
            const Light& light = lights[l];
            out.fKind = light.kind;
            const LightList& list = *light.list;
            const size_t i = static_cast<size_t>(light.index);
            const bool casts = i < list.fCastsShadows.size() && list.fCastsShadows[i] != 0;
            if (!casts || i >= list.fPositions.size())
                continue;
            const Vec3 position{list.fPositions[i][0], list.fPositions[i][1], list.fPositions[i][2]};
            const double halfAngle = i < list.fCutoffs.size() ? list.fCutoffs[i] : M_PI / 4;
            if (light.kind == 0) {
                // For a directional light the position is used as the direction towards the light.
                // It becomes the z axis of the light's view, so a larger z is nearer to the light.
                const Vec3 d = Normalize(position);
                const Vec3 side = Normalize(Cross(d, AuxiliaryAxis(d)));
                const Vec3 up = Normalize(Cross(side, d));
                double v[16];
                RowsView(up, side, d, v);
                constexpr double kInf = std::numeric_limits<double>::infinity();
                double xMin = kInf, xMax = -kInf, yMin = kInf, yMax = -kInf, zMin = kInf, zMax = -kInf;
                for (const auto& corner : box) {
                    double p[4];
                    Apply(v, corner.data(), 1.0, p);
                    xMin = std::min(xMin, p[0]);
                    xMax = std::max(xMax, p[0]);
                    yMin = std::min(yMin, p[1]);
                    yMax = std::max(yMax, p[1]);
                    zMin = std::min(zMin, p[2]);
                    zMax = std::max(zMax, p[2]);
                }
                // Only the side facing the light is stretched to the scene box: an object outside
                // the slice but between it and the light still throws a shadow into it. What lies
                // beyond the slice can't, so zMin stays.
                for (const auto& corner : sceneCorners) {
                    double p[4];
                    Apply(v, corner.data(), 1.0, p);
                    zMax = std::max(zMax, p[2]);
                }
                double p[16], vp[16];
                // Distances are negated z values. A slice from z = -20 to 5 in a scene reaching up
                // to 30 gets near -30 and far 20; a negative near distance is allowed as the
                // projection is parallel.
                OrthographicMatrix(xMin, xMax, yMin, yMax, -zMax, -zMin, p);
                MultiplyMatrices(p, v, vp);
                out.fFrustumCount = 1;
                out.fView = {ToMatrix(v)};
                out.fProj = {ToMatrix(p)};
                out.fViewProj = {ToMatrix(vp)};
                out.fRenderMask = {true};
                continue;
            }
            if (s != 1)
                continue;  // point and spot lights see the whole view frustum once
            std::vector<std::array<double, 16>> views;
            if (light.kind == 1) {
                // Six axis views: the forward axis and an up that is not along it.
                static const double kFaces[6][6] = {{1, 0, 0, 0, 0, 1},  {-1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1},
                                                    {0, -1, 0, 0, 0, 1}, {0, 0, 1, 0, 1, 0},  {0, 0, -1, 0, 1, 0}};
                // The third axis points against the viewing direction, since views look down
                // negative z. For the face towards +x, back is (-1, 0, 0), right comes out as (0,
                // -1, 0) and up as (0, 0, 1). The order of the faces is also the order of the
                // light's six records.
                for (const auto& face : kFaces) {
                    const Vec3 back{-face[0], -face[1], -face[2]};
                    const Vec3 right = Normalize(Cross({face[3], face[4], face[5]}, back));
                    const Vec3 up = Cross(back, right);
                    std::array<double, 16> v;
                    RigidViewOf(right, up, back, position, v.data());
                    views.push_back(v);
                }
            } else {
                const Vec3 direction = i < list.fDirections.size()
                                           ? Vec3{list.fDirections[i][0], list.fDirections[i][1], list.fDirections[i][2]}
                                           : Vec3{0, 0, -1};
                // The view's z axis runs against the beam, so that the beam itself goes down
                // negative z. A spot light without a stored direction shines along negative z of
                // the world.
                const Vec3 f = Normalize({-direction[0], -direction[1], -direction[2]});
                const Vec3 side = Normalize(Cross(f, AuxiliaryAxis(f)));
                const Vec3 up = Normalize(Cross(side, f));
                std::array<double, 16> v;
                RigidViewOf(up, side, f, position, v.data());
                views.push_back(v);
            }
            out.fFrustumCount = views.size();
            for (const auto& v : views) {
                double vp[16], p[16];
                const bool seen = FitPerspectiveShadowFrustum(sceneCorners, full, v.data(), 40.0, halfAngle, vp, p);
                out.fView.push_back(v);
                out.fProj.push_back(ToMatrix(p));
                out.fViewProj.push_back(ToMatrix(vp));
                // A view that saw nothing is kept with its mask off. It still counts for slots and
                // records, so that the faces of a point light stay at their places.
                out.fRenderMask.push_back(seen);
            }
        }
    }
}

// ------------------------------------------------------------ ShadowMgr

int32_t ShadowMgr::AllocateShadowAtlases(std::vector<SubViewFrustum>& frusta, int32_t tileSize)
{
    // Tiles are sorted by size and then laid in rows from left to right. When a row reaches the
    // right edge, filling goes on above its lowest step; when the top is reached too, the atlas is
    // closed and the next begins. The answer is 0 on success, 1 when the texture units don't
    // suffice and 2 when an atlas has no GL texture.
    struct Request {
        int32_t size;
        LightShadowFrusta* owner;
    };
    std::vector<Request> requests;
    for (size_t s = 0; s < frusta.size(); ++s)
        for (LightShadowFrusta& light : frusta[s].fLights) {
            if (light.fFrustumCount == 0)
                continue;
            light.fSlots.clear();
            // Must match ComputeShadowFrusta, which fits point and spot lights in the first
            // sub-view only.
            if (light.fKind != 0 && s != 0)
                continue;
            for (size_t k = 0; k < light.fFrustumCount; ++k)
                requests.push_back({light.fKind == 1 ? 1024 : tileSize, &light});
        }
    // Large tiles go first, so that smaller ones fill the steps they leave. The sort has to be
    // stable: tiles of one light are of equal size and stay in order, which makes slot k belong to
    // view k.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.size > b.size; });

    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    GLStateMgr* states = engine != nullptr ? engine->GetGLStateMgr() : nullptr;
    // Without a state manager the count is 1, and the check at the closing of an atlas then
    // refuses even the first one.
    const int32_t units = states != nullptr ? static_cast<int32_t>(states->fTextureUnitCount) : 1;
    const int32_t e = fMaxTextureSize;
    struct Step {
        int32_t x, top;
    };
    // Each entry marks where a run of tiles with the same top edge begins. Tops fall from left to
    // right, so the last entry is the lowest step and the next place to fill.
    std::vector<Step> stack;
    // The next tile goes to (x, y). Here h is the right edge reached in the row, o the top of the
    // current tile, w and height the extent used so far, and a the index of the open atlas.
    int32_t x = 0, y = 0, h = 0, o = 0, w = 0, height = 0, a = 0;
    int32_t answer = 0;
    for (size_t r = 0; r < requests.size() && answer == 0; ++r) {
        const int32_t size = requests[r].size;
        const bool last = r + 1 == requests.size();
        h += size;
        w = std::min(e, std::max(w, h));
        o = y + size;
        height = std::min(e, std::max(height, o));
        // A tile whose top is level with the last step extends it. With a limit of 4096 and sizes
        // 2048, 1024, 1024, 1024, the small ones go to (2048, 0), (3072, 0) and (2048, 1024). The
        // last of them reaches 2048, the top of the large tile, and adds no step.
        if (stack.empty() || stack.back().top != o)
            stack.push_back({x, o});
        AtlasSlot slot;
        slot.fAtlas = a;
        slot.fX = x;
        slot.fY = y;
        slot.fSize = size;
        requests[r].owner->fSlots.push_back(slot);
        x = h;
        if (h < e && !last)
            continue;
        // The row is full or the requests are used up. Filling goes on at the left end of the
        // lowest step, on top of it.
        const Step step = stack.back();
        stack.pop_back();
        x = step.x;
        y = step.top;
        if (step.top < e && !last) {
            h = step.x;
            continue;
        }
        // Close atlas a.
        const int32_t atlasWidth = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(w)));
        const int32_t atlasHeight = static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(height)));
        // One unit must stay free for other textures: with 16 units at most 15 atlases are made.
        if (a + 1 > units - 1) {
            answer = 1;
            break;
        }
        if (static_cast<size_t>(a) >= fAtlases.size()) {
            fAtlases.resize(static_cast<size_t>(a) + 1);
            fAtlasSizes.resize(static_cast<size_t>(a) + 1);
        }
        std::shared_ptr<ImageTexture>& atlas = fAtlases[static_cast<size_t>(a)];
        // An atlas of the same size is kept with its GL storage. GenerateShadowMaps clears it
        // before drawing, so the old depths don't matter.
        if (!atlas || fAtlasSizes[static_cast<size_t>(a)] != std::pair{atlasWidth, atlasHeight}) {
            atlas.reset();
            auto* texture = new ImageTexture(fSystems);
            texture->fInternalFormat = 5;
            texture->fFormat = GL::PixelFormat::DEPTH_COMPONENT;
            texture->fPixelType = static_cast<GL::PixelType>(2);
            texture->fWidth = atlasWidth;
            texture->fHeight = atlasHeight;
            texture->fRowBytes = static_cast<uint64_t>(atlasWidth);
            texture->fMinFilter = GL::TextureEnumValue::NEAREST;
            texture->fMagFilter = GL::TextureEnumValue::NEAREST;
            texture->BindAndUpload(true);
            // The texture goes back through ReleaseImageTexture rather than a plain delete when
            // the last owner lets go.
            atlas = std::shared_ptr<ImageTexture>(texture, [](ImageTexture* t) { ReleaseImageTexture(t); });
            fAtlasSizes[static_cast<size_t>(a)] = {atlasWidth, atlasHeight};
            if (!texture->HasGLTexture())
                answer = 2;
        }
        ++a;
        y = 0;
        h = step.x;
        w = 0;
        height = 0;
    }
    if (answer != 0)
        return answer;
    // Texture coordinates need the final atlas size, which is known only after closing, so they
    // are filled in last. A tile at x = 2048 in an atlas 4096 wide gets 0.5.
    for (SubViewFrustum& sub : frusta)
        for (LightShadowFrusta& light : sub.fLights)
            for (AtlasSlot& slot : light.fSlots) {
                const auto& size = fAtlasSizes[static_cast<size_t>(slot.fAtlas)];
                slot.fU = static_cast<float>(slot.fX) / static_cast<float>(size.first);
                slot.fV = static_cast<float>(slot.fY) / static_cast<float>(size.second);
            }
    // Atlases left from a frame that needed more are dropped here.
    fAtlases.resize(static_cast<size_t>(a));
    fAtlasSizes.resize(static_cast<size_t>(a));
    return 0;
}

int32_t ShadowMgr::GenerateShadowMaps(const std::array<std::array<double, 4>, 8>& corners)
{
    // Order matters throughout: splits, then frusta, then tiles, then records and depth, each
    // built on the one before. Any answer but zero makes BeginShadows treat the frame as one
    // without shadows.
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (geometry == nullptr || engine == nullptr || geometry->fCameras.empty())
        return 1;
    // The ids are taken once and kept, so later regenerations draw with the same camera and
    // culling identity.
    if (fCameraID == kNullKey)
        fCameraID = geometry->NewID();
    if (fCullingID == kNullKey)
        fCullingID = geometry->NewCullingID();
    Camera& viewCamera = geometry->fCameras[0];
    double toWorld[16];
    RigidInverse(viewCamera.fViewMatrix, toWorld);
    fDirShadowData.clear();
    fSpotShadowData.clear();
    fPointShadowData.clear();
    fSubViewFrustums.clear();
    // The number of sub-views may have changed, or nothing has computed splits yet. Each sub-view
    // needs a lower and an upper limit, hence the one extra.
    if (fSplits.size() != static_cast<size_t>(fNumSubViewFrustums) + 1) {
        double unused = 0;
        ComputeSplits(unused);
    }
    ComputeShadowFrusta(viewCamera.fViewMatrix, viewCamera.fProjectionMatrix, fSplits, corners, fDirList, fSpotList,
                        fPointList, fSubViewFrustums);
    if (AllocateShadowAtlases(fSubViewFrustums, fShadowMapSize) != 0)
        return 1;
    const size_t subs = static_cast<size_t>(fNumSubViewFrustums);
    const int64_t dirCount = fDirList ? fDirList->fCount : 0, spotCount = fSpotList ? fSpotList->fCount : 0,
                  pointCount = fPointList ? fPointList->fCount : 0;
    // A record has 20 floats. Directional lights have one per sub-view, spot lights one and point
    // lights six. Zeros stay in the records of lights that cast nothing, so that a light's index
    // still finds its own record.
    fDirShadowData.assign(subs * static_cast<size_t>(dirCount) * 20, 0.0f);
    fSpotShadowData.assign(static_cast<size_t>(spotCount) * 20, 0.0f);
    fPointShadowData.assign(static_cast<size_t>(pointCount) * 6 * 20, 0.0f);
    if (!fShadowFBO)
        return 1;

    // The viewport and the depth mask change through the state manager's
    // stacks, which hold what GL has; both are popped when the tiles are done.
    GLStateMgr& states = *engine->GetGLStateMgr();
    // The value pushed is the viewport already in force, so the push alone changes nothing and the
    // later pop restores it.
    const ViewportState viewportInForce = states.fViewport.empty() ? ViewportState{} : states.fViewport.back();
    PushState(states, states.fViewport, viewportInForce, &GLStateMgr::SetViewport);
    // GL ignores a depth clear while depth writes are off, so the mask must be on before the
    // atlases are cleared.
    PushState(states, states.fDepthMask, true, &GLStateMgr::SetDepthMask);
    fShadowFBO->Bind();
    fShadowFBO->DetachAll();
    // The framebuffer has no colour attachment, so drawing and reading colour are switched off.
    GL::DrawBuffer(GL::DrawBufferMode::NONE);
    GL::DisableReadBuffer();
    // Whole atlases are cleared before the first tile is drawn, since a clear covers all the tiles
    // that share one. The depth of 1 is the farthest value and throws no shadow.
    for (const auto& atlas : fAtlases) {
        fShadowFBO->AttachDepth(atlas.get());
        states.SetViewport(ViewportState{0, 0, atlas->fWidth, atlas->fHeight});
        GL::ClearDepth(1.0);
        GL::Clear(GL::kClearColor | GL::kClearDepth);
    }
    // The passes the culled drawing runs attach and push on the engine's
    // current target: that is the shadow framebuffer while the tiles draw.
    engine->SetRenderTarget(fShadowFBO.get());
    // The passes draw for the shadow maps while this is set: transparent
    // objects cast with the shadow-map program, nearly clear ones not at all.
    fGeneratingShadowMaps = true;
    // Without an offset the depth a tile holds equals the depth of the very
    // surface the lit pass compares against, and a surface facing the light
    // comes out shadowed by itself over nearly all its pixels (a plainly
    // wrong picture, which the lit-box test shows): the tiles' depth is drawn
    // a little behind the surfaces.
    engine->SetPolygonOffset(5.0f, 14.0f);
    // The clearing loop left the last atlas attached; starting from its index saves attaching it a
    // second time.
    int32_t attached = static_cast<int32_t>(fAtlases.size()) - 1;
    for (size_t s = 0; s < fSubViewFrustums.size(); ++s) {
        const SubViewFrustum& sub = fSubViewFrustums[s];
        int32_t kindIndex[3] = {0, 0, 0};  // directional, point, spot counted within their lists
        for (const LightShadowFrusta& light : sub.fLights) {
            // Counts on for lights without a map as well, so the index stays the light's position
            // in its own list.
            const int32_t index = kindIndex[light.fKind]++;
            for (size_t k = 0; k < light.fFrustumCount && k < light.fSlots.size(); ++k) {
                const AtlasSlot& slot = light.fSlots[k];
                std::vector<float>* data = nullptr;
                size_t record = 0;
                if (light.fKind == 0) {
                    data = &fDirShadowData;
                    // Grouped by light, then by sub-view: with three sub-views, light 1 in
                    // sub-view 2 has record 5, which is floats 100 to 119. Point lights do the
                    // same with six faces, so face 4 of light 1 has record 10.
                    record = static_cast<size_t>(index) * subs + s;
                } else if (light.fKind == 2) {
                    data = &fSpotShadowData;
                    record = static_cast<size_t>(index);
                } else {
                    data = &fPointShadowData;
                    record = static_cast<size_t>(index) * 6 + k;
                }
                if ((record + 1) * 20 <= data->size()) {
                    double eyeToLight[16];
                    // The record leads from the eye space of this regeneration to the light's clip
                    // space. BeginShadows saves the same view in fRegenView, through which later
                    // cameras reach these records.
                    MultiplyMatrices(light.fViewProj[k].data(), toWorld, eyeToLight);
                    float* out = data->data() + record * 20;
                    for (int j = 0; j < 16; ++j)
                        out[j] = static_cast<float>(eyeToLight[j]);
                    out[16] = static_cast<float>(slot.fAtlas);
                    out[17] = slot.fU;
                    out[18] = slot.fV;
                    out[19] = static_cast<float>(slot.fSize);
                }
                // The record is written even for a view that saw nothing; only the drawing is
                // spared, and the tile keeps its cleared depth.
                if (!light.fRenderMask[k])
                    continue;
                if (slot.fAtlas != attached) {
                    fShadowFBO->AttachDepth(fAtlases[static_cast<size_t>(slot.fAtlas)].get());
                    attached = slot.fAtlas;
                }
                std::vector<Camera> cameras;
                // One shadow camera per scene camera: matrices and tile come from the light, while
                // view key, scene key and clip planes come from the scene camera.
                for (const Camera& scene : geometry->fCameras) {
                    Camera shadow;
                    std::copy(light.fView[k].begin(), light.fView[k].end(), shadow.fViewMatrix);
                    std::copy(light.fProj[k].begin(), light.fProj[k].end(), shadow.fProjectionMatrix);
                    const double* v = shadow.fViewMatrix;
                    // The third row of the view is the axis pointing backwards, so its negative is
                    // the viewing direction. The second row is up. With column storage a row is
                    // found at every fourth index.
                    shadow.fViewDirection[0] = -v[2];
                    shadow.fViewDirection[1] = -v[6];
                    shadow.fViewDirection[2] = -v[10];
                    shadow.fUp[0] = v[1];
                    shadow.fUp[1] = v[5];
                    shadow.fUp[2] = v[9];
                    shadow.fViewport[0] = slot.fX;
                    shadow.fViewport[1] = slot.fY;
                    shadow.fViewport[2] = slot.fSize;
                    shadow.fViewport[3] = slot.fSize;
                    shadow.fViewKey = scene.fViewKey;
                    shadow.fSceneKey = scene.fSceneKey;
                    shadow.fClipPlanesInShadows = scene.fClipPlanesInShadows;
                    if (scene.fClipPlanesInShadows) {
                        shadow.fClipPlanes = scene.fClipPlanes;
                        shadow.fViewClipPlanes = scene.fViewClipPlanes;
                    }
                    shadow.fProjectionType = light.fKind == 0 ? 0 : 1;
                    shadow.fCameraID = fCameraID;
                    shadow.fCullingID = fCullingID;
                    // The planes follow from the camera's matrices, so this comes after those are
                    // set.
                    shadow.UpdateCombinedMatrix();
                    UpdateFrustumPlanes(shadow);
                    cameras.push_back(shadow);
                }
                states.SetViewport(ViewportState{slot.fX, slot.fY, slot.fSize, slot.fSize});
                // Every draw kind; the light views keep no occlusion state.
                geometry->CullAndDraw(cameras, false, 0xFF);
            }
        }
    }
    engine->SetPolygonOffset(0.0f, 0.0f);
    // Cleared before the lit passes, which would otherwise draw as if for the shadow maps. The
    // polygon offset above is taken back for the same reason.
    fGeneratingShadowMaps = false;
    // The shadow step comes before the frame picks its targets: none is
    // current afterwards (the main framebuffer is bound).
    engine->SetRenderTarget(nullptr);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    return 0;
}

// Narrows the splits to the depths the camera really saw in the frame read back. The two points
// are in eye space, and the splits are shares of the camera's near to far range.
void ShadowMgr::AutotuneSplits(const double nearest[3], const double farthest[3])
{
    const size_t n = static_cast<size_t>(fNumSubViewFrustums) + 1;
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    if (n < 2 || geometry == nullptr || geometry->fCameras.empty())
        return;
    const Camera& camera = geometry->fCameras[0];
    // The points were seen with the planes kept from the earlier call, so these are used for the
    // shares. They and the two stored points are replaced only further down, after their last use.
    const double range = static_cast<double>(fSplitFar) - static_cast<double>(fSplitNear);
    double tMin = (-nearest[2] - fSplitNear) / range;
    double tMax = (-farthest[2] - fSplitNear) / range;
    // Even the nearest point lies at or beyond the far plane, so the reading says nothing useful
    // and the whole range is taken.
    if (tMin >= 1) {
        tMin = 0;
        tMax = 1;
    } else if (fShadowOptions.fAutotuneMode != 1) {
        auto depthOf = [&](const std::array<float, 4>& point) {
            const double p[3] = {point[0], point[1], point[2]};
            double eye[4];
            Apply(camera.fViewMatrix, p, 1.0, eye);
            return (-eye[2] - camera.fNear) / (camera.fFar - camera.fNear);
        };
        // The previous extreme points, seen from the present camera, widen the range, which
        // softens jumps from one reading to the next. A range of 0.3 to 0.5 with old points at 0.2
        // and 0.6 becomes 0.2 to 0.6, and the ends are held within 0 to 1.
        const double d1 = depthOf(fNearPoint), d2 = depthOf(fFarPoint);
        tMin = std::min(tMin, d1);
        tMax = std::max(tMax, d1);
        tMin = std::max(0.0, std::min(std::max(tMin, 0.0), d2));
        tMax = std::min(1.0, std::max(std::min(tMax, 1.0), d2));
    }
    // The extreme points in world space, for blending with later frames.
    float toWorld[16];
    double inverse[16];
    RigidInverse(camera.fViewMatrix, inverse);
    for (int j = 0; j < 16; ++j)
        toWorld[j] = static_cast<float>(inverse[j]);
    auto world = [&](const double p[3]) {
        std::array<float, 4> out{0, 0, 0, 1};
        for (int r = 0; r < 3; ++r)
            out[static_cast<size_t>(r)] = toWorld[r] * static_cast<float>(p[0]) + toWorld[4 + r] * static_cast<float>(p[1]) +
                                          toWorld[8 + r] * static_cast<float>(p[2]) + toWorld[12 + r];
        return out;
    };
    fNearPoint = world(nearest);
    fFarPoint = world(farthest);
    fSplitNear = static_cast<float>(camera.fNear);
    fSplitFar = static_cast<float>(camera.fFar);
    // A tenth of the width is added at both ends along with 1/255: 0.2 to 0.6 becomes about 0.156
    // to 0.644.
    const double pad = 0.1 * (tMax - tMin);
    const double lo = std::max(0.0, tMin - 1.0 / 255 - pad);
    const double hi = std::min(1.0, tMax + 1.0 / 255 + pad);
    fSplits.resize(n);
    // Slices grow with distance, so near ones get more shadow resolution. Three sub-views over 0.2
    // to 0.7 are split at 0.2, 0.33, 0.494 and 0.7.
    for (size_t i = 0; i < n; ++i)
        fSplits[i] = (std::pow(2.0, static_cast<double>(i) / static_cast<double>(n - 1)) - 1) * (hi - lo) + lo;
}

void ShadowMgr::ComputeSplits(double& time)
{
    time = fClock ? fClock() : DefaultClock();
    double nearest[3], farthest[3];
    // With no reading to go by, or a mode above 1, the splits fall through to the fixed ones
    // below. GetAutotuneShadowData also replaces time by its own duration once it succeeds.
    if (fShadowOptions.fAutotuneMode <= 1 && GetAutotuneShadowData(fInvProj, time, nearest, farthest)) {
        AutotuneSplits(nearest, farthest);
        return;
    }
    const size_t n = static_cast<size_t>(std::max(fNumSubViewFrustums, 1)) + 1;
    fSplits.resize(n);
    // The same growing slices over the whole range: three sub-views are split at 0, 0.26, 0.587
    // and 1.
    for (size_t i = 0; i < n; ++i)
        fSplits[i] = std::pow(2.0, static_cast<double>(i) / static_cast<double>(n - 1)) - 1;
}

bool ShadowMgr::GetAutotuneShadowData(const double inverseProjection[16], double& time, double nearest[3],
                                      double farthest[3])
{
    static const char* const kName = "Quorv::ShadowMgr::GetAutotuneShadowData";
    // The clock on entry; the read-back's duration once it succeeded.
    const double start = fClock ? fClock() : DefaultClock();
    time = start;
    if (fAutotuneTexture == nullptr || !fAutotuneTexture->HasGLTexture())
        return false;
    // ReadAutotuneAsync starts the copy in an earlier frame; until a buffer is filled there is
    // nothing to map.
    if (fAutotunePBO == 0 || !fAutotunePBOFilled)
        return false;
    const int32_t width = fAutotuneTexture->fWidth, height = fAutotuneTexture->fHeight;
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, fAutotunePBO);
    GLint size = 0;
    GL::GetBufferParameteriv(GL::BufferTarget::PIXEL_PACK_BUFFER, GL::BufferParameter::BUFFER_SIZE, &size);
    // Four floats of four bytes each make 16 bytes a texel.
    const int64_t expected = static_cast<int64_t>(width) * height * 16;
    VERIFYMSG(kName, __LINE__, size == expected, "Incorrect autotune pbo size - ComputeSplits should crash");
    const auto* texels =
        static_cast<const float*>(GL::MapBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, GL::BufferAccess::READ_ONLY));
    if (!VERIFYMSG(kName, __LINE__, texels != nullptr, "failed to read autotune pbo; OpenGl shadows won't look right")) {
        GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, 0);
        return false;
    }
    // Never past the buffer GL holds, whatever size the texture claims.
    const int64_t count = std::min<int64_t>(expected, size) / 16;
    float nearDepth = std::numeric_limits<float>::max(), nearIndex = 0, farDepth = 0, farIndex = 0;
    bool anyNear = false;
    for (int64_t t = 0; t < count; ++t) {
        const float* texel = texels + t * 4;
        // A texel holds the pixel index and depth of its nearest point, then those of its
        // farthest. Zero is the cleared value and means nothing was drawn, so it must not win as
        // the nearest depth.
        if (texel[1] > 0 && (!anyNear || texel[1] < nearDepth)) {
            nearDepth = texel[1];
            nearIndex = texel[0];
            anyNear = true;
        }
        if (texel[3] > farDepth) {
            farDepth = texel[3];
            farIndex = texel[2];
        }
    }
    // The buffer is unmapped and unbound before the result is judged, so the early return below
    // leaves neither behind.
    GL::UnmapBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER);
    GL::BindBuffer(GL::BufferTarget::PIXEL_PACK_BUFFER, 0);
    if (!(farDepth > 0) || width <= 0 || height <= 0)
        return false;
    auto point = [&](float index, float depth, double out[3]) {
        const int64_t i = static_cast<int64_t>(index);
        const double column = static_cast<double>(i % width), row = static_cast<double>(i / width);
        // From the centre of the pixel to normalised coordinates. In a 4 by 2 texture, index 6 is
        // column 2, row 1, which gives x = 0.25 and y = 0.5; a depth of 0.75 gives z = 0.5.
        const double ndc[3] = {(column + 0.5) / width * 2 - 1, (row + 0.5) / height * 2 - 1, depth * 2.0 - 1};
        double h[4];
        Apply(inverseProjection, ndc, 1.0, h);
        for (int a = 0; a < 3; ++a)
            out[a] = h[a] / h[3];
    };
    // If only far depths were found, the far depth stands in for the near one.
    point(nearIndex, anyNear ? nearDepth : farDepth, nearest);
    point(farIndex, farDepth, farthest);
    time = (fClock ? fClock() : DefaultClock()) - start;
    return true;
}

// An allocation that fails inside the shadow steps leaves as the engine's
// memory exception, which the frame entry answers as out of memory.
bool ShadowMgr::BeginShadows()
try {
    // True tells the caller that no maps are published for this frame, false that the lit passes
    // may use them. When the regeneration is put off, the method still publishes, with the maps
    // and the saved view of an earlier frame.
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    if (geometry == nullptr || geometry->fCameras.empty())
        return true;
    fCameras = &geometry->fCameras;
    const Camera& camera = geometry->fCameras[0];
    const double now = fClock ? fClock() : DefaultClock();
    const bool delayed = fShadowOptions.fDelayedRegeneration;
    const bool regen = now >= fNextRegenTime || !delayed || fForceRegen;
    if (regen)
        fForceRegen = false;
    if (!delayed && fShadowOptions.fAutotuneMode == 2) {
        fNearPoint = fFarPoint = {0, 0, 0, 1};
        fSplitNear = static_cast<float>(camera.fNear);
        fSplitFar = static_cast<float>(camera.fFar);
    }
    // A forced regeneration doesn't ask for new splits by itself. The flag stays up until
    // EndShadows, which then starts the read-back for a later frame.
    if (fShadowOptions.fAutotuneMode != 3 && (now >= fNextRegenTime || !delayed))
        fAutotuneRefresh = true;
    std::array<std::array<double, 4>, 8> corners{};
    if (regen || fAutotuneRefresh) {
        const double* lo = geometry->fSceneMin;
        const double* hi = geometry->fSceneMax;
        const double xy[4][2] = {{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}};
        // Four corners at the lowest z, then the same four at the highest, with w = 1 so that they
        // transform as points.
        for (int i = 0; i < 8; ++i)
            corners[static_cast<size_t>(i)] = {xy[i % 4][0], xy[i % 4][1], i < 4 ? lo[2] : hi[2], 1};
    }
    double time = 0;
    if (fAutotuneRefresh)
        ComputeSplits(time);
    bool failed = false;
    if (regen) {
        // The view is saved together with the maps made from it. While the maps are reused, the
        // eye-to-shadow matrix is built from this copy.
        std::copy(camera.fViewMatrix, camera.fViewMatrix + 16, fRegenView);
        if (fUseGroundPlane) {
            // Shadows fall on the ground beyond the scene itself, so the box grows on each side by
            // half its longer edge: 10 by 4 becomes 20 by 14. Height stays as it was.
            const double grow = 0.5 * std::max(corners[2][0] - corners[0][0], corners[2][1] - corners[0][1]);
            const double x0 = geometry->fSceneMin[0] - grow, x1 = geometry->fSceneMax[0] + grow;
            const double y0 = geometry->fSceneMin[1] - grow, y1 = geometry->fSceneMax[1] + grow;
            const double xy[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            for (int i = 0; i < 8; ++i) {
                corners[static_cast<size_t>(i)][0] = xy[i % 4][0];
                corners[static_cast<size_t>(i)][1] = xy[i % 4][1];
            }
        }
        if (GenerateShadowMaps(corners) != 0)
            failed = true;
        else
            fShadowDataChanged = true;
    }
    if (delayed && (regen || fAutotuneRefresh)) {
        // Frames longer than a sixtieth of a second double the delay and others halve it. From 0.5
        // s, slow frames lead to 1, 2 and then 3 s, the upper limit. The lower limit keeps the
        // delay above zero, from where doubling could never raise it.
        const double factor = fShadowOptions.fFrameTime > 1.0 / 60.0 ? 2.0 : 0.5;
        fShadowMapRegenDelay = std::clamp(factor * fShadowMapRegenDelay, 1e-5, 3.0);
        // The clock is read again, so the delay runs from the end of the regeneration and not from
        // its start.
        fNextRegenTime = (fClock ? fClock() : DefaultClock()) + fShadowMapRegenDelay;
        char line[kVerifyTextSize];
        LogMessage(line, "Quorv::ShadowMgr::BeginShadows", __LINE__, "fShadowMapRegenDelay = %f\n", fShadowMapRegenDelay);
    }
    if (failed) {
        // Nothing of this frame is published and last frame's maps are gone:
        // the lit passes take their plain programs.
        fShadowMode = 0;
        return true;
    }
    fGroundPlaneActive = fUseGroundPlane;
    // From now on the lit passes take the shadow-receiving programs (and the
    // frame's targets the autotune target); with the ground plane on only
    // the ground-shadow pass samples the maps.
    fShadowMode = fUseGroundPlane ? 0 : 1;
    if (!fUseGroundPlane)
        fAutotuneState = 1;
    // These are plain pointers into fAtlases. A regeneration may have replaced the textures, so
    // the list is made new every time.
    fAtlasTextures.clear();
    fAtlasResolutions.clear();
    for (size_t a = 0; a < fAtlases.size(); ++a) {
        fAtlasTextures.push_back(fAtlases[a].get());
        fAtlasResolutions.emplace_back(static_cast<float>(fAtlasSizes[a].first),
                                       static_cast<float>(fAtlasSizes[a].second));
    }
    fPublishedSubViewFrustums = fNumSubViewFrustums;
    // Directional, spot, point: the units and data textures in BindShadowUniforms use the same
    // order.
    fPublishedData = {&fDirShadowData, &fSpotShadowData, &fPointShadowData};
    if (IRenderEngine* engine = fSystems->RenderEngineIfAny())
        engine->ClearRenderQueues();
    if (fUseGroundPlane)
        UpdateGroundPlane();
    return false;
} catch (const std::bad_alloc&) {
    RaiseMemoryException(__LINE__, __FILE__);
}

void ShadowMgr::EndShadows()
try {
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    if (fAutotuneRefresh) {
        fAutotuneRefresh = false;
        // The inverse belongs to the frame whose texture is read now. GetAutotuneShadowData needs
        // this one later, when the camera may have another projection.
        if (geometry != nullptr && !geometry->fCameras.empty() &&
            !InvertMatrix(geometry->fCameras[0].fProjectionMatrix, fInvProj))
            std::copy(kIdentity, kIdentity + 16, fInvProj);
        ReadAutotuneAsync();
    }
    // What was published holds for one frame only. The atlases themselves stay, so that a delayed
    // regeneration can publish them again.
    if (fShadowsEnabled) {
        fAutotuneState = 0;
        fGroundPlaneActive = false;
        fAtlasTextures.clear();
        fAtlasResolutions.clear();
        fPublishedSubViewFrustums = 1;
    }
} catch (const std::bad_alloc&) {
    RaiseMemoryException(__LINE__, __FILE__);
}

void ShadowMgr::ReleaseShadowMaps()
try {
    // The maps are given back only once shadows are switched off.
    if (fShadowsEnabled)
        return;
    fShadowMode = 0;
    // Only textures that hold GL storage are renewed: a frame without shadows
    // costs nothing once they are released.
    for (ImageTexture*& texture : fDataTextures)
        if (texture != nullptr && texture->fGLName != 0) {
            ReleaseImageTexture(texture);
            texture = new ImageTexture(fSystems);
        }
    // Dropping the shared pointers releases the textures; the sizes go with them, as both arrays
    // share their index.
    fAtlases.clear();
    fAtlasSizes.clear();
    ReleaseGroundPlane();
} catch (const std::bad_alloc&) {
    RaiseMemoryException(__LINE__, __FILE__);
}

}  // namespace Quorv
