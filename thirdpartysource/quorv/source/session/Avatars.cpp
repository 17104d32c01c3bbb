/*
 * Builds and places the box that stands for one session participant, as two meshes of a single
 * GraphicObject: one for the front and back faces, one for the four sides. The box is modelled
 * around the origin, and one matrix moves it to the eye and turns it with the camera. Rebuild
 * releases the earlier parts, fills both meshes again, then adds and queues them. Release needs
 * the engine while parts are still in its batches, because the destructor passes none.
 */
#include "session/Avatars.h"

#include "renderengine/RenderEngine.h"

#include "common/IRenderEngine.h"
#include "geometryengine/Batch.h"
#include "geometryengine/RenderData.h"
#include "renderengine/RenderBackings.h"

#include <cmath>

namespace Quorv {

namespace {

using Vec = std::array<double, 3>;

Vec Sub(const double a[3], const double b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec Scaled(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// The faces of the unit box as (normal axis, sign); the first two face the
// viewer's view direction and its back.
constexpr int kFaces[6][2] = {{2, 1}, {2, -1}, {0, 1}, {0, -1}, {1, 1}, {1, -1}};

// Appends one face of the box of half-size h: four corners, two triangles
// wound outwards.
void AddFace(DetailLevel& level, int axis, int sign, double h)
{
    // Multiplying u by the sign mirrors the corners of a negative face and so reverses their
    // winding; the one index pattern 0 1 2, 0 2 3 then faces outwards on both sides.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const uint32_t first = static_cast<uint32_t>(level.VertexCount());
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        double p[3];
        p[axis] = sign * h;
        p[u] = c[0] * h * sign;
        p[v] = c[1] * h;
        level.fPositions.insert(level.fPositions.end(), {p[0], p[1], p[2]});
        double n[3] = {0, 0, 0};
        n[axis] = sign;
        level.fNormals.insert(level.fNormals.end(), {n[0], n[1], n[2]});
    }
    level.fIndices.insert(level.fIndices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

std::array<double, 16> ViewerMatrix(const double eye[3], const double target[3], const double up[3])
{
    Vec forward = Sub(target, eye);
    double length = Length(forward);
    forward = length < 1e-12 ? Vec{0, 0, -1} : Scaled(forward, 1.0 / length);
    Vec upward{up[0], up[1], up[2]};
    Vec right = Cross(forward, upward);
    if (Length(right) < 1e-4) {
        // This vector is square to forward only when forward has no z part: (0, 1, 0) gives (-1,
        // 0, 0). A zero up also ends here.
        upward = {-forward[1], forward[0], forward[2]};
        right = Cross(forward, upward);
        if (Length(right) < 1e-4) {  // forward along z
            // With the eye on its target and up along z, forward is (0, 0, -1) and both earlier
            // tries are parallel to it; this one gives right (1, 0, 0) and up (0, 1, 0).
            upward = {0, 1, 0};
            right = Cross(forward, upward);
        }
    }
    right = Scaled(right, 1.0 / Length(right));
    upward = Cross(right, forward);
    return {right[0],    right[1],    right[2],    0, upward[0], upward[1], upward[2], 0,
            -forward[0], -forward[1], -forward[2], 0, eye[0],    eye[1],    eye[2],    1};
}

Avatar::Avatar()
{
    for (const float grey : {kLightGrey, kDarkGrey}) {
        Mesh mesh;
        mesh.fColor[0] = mesh.fColor[1] = mesh.fColor[2] = grey;
        mesh.fColor[3] = 1.0f;
        mesh.fDetailLevels.emplace_back();
        mesh.fDetailLevels.back().fState = 8;
        fGeometry.AddMesh(kSolidClass, std::move(mesh));
    }
    fGeometry.SetClassState(kSolidClass, 8);
    // The instance points into fMatrix, so Rebuild overwrites the matrix in place and the avatar
    // must not be copied.
    fInstance.fTransformPtr = fMatrix.data();
}

Avatar::~Avatar() { Release(nullptr); }

void Avatar::Release(IRenderEngine* engine)
{
    for (Mesh& mesh : fGeometry.fSolid)
        if (fInstance.HasRenderData(mesh)) {
            if (engine != nullptr)
                engine->RemoveMeshFromAllBatches(mesh, fInstance, true);
            fInstance.RenderData(mesh)->fOctNode = nullptr;
        }
    // The batches go last, after the meshes have been taken out of them.
    for (Batch* batch : fBatches)
        delete batch;
    fBatches.clear();
}

bool Avatar::Rebuild(IRenderEngine& engine, const double eye[3], const double target[3], const double up[3],
                     double halfSize)
{
    Release(&engine);
    // NaN, infinite, zero and negative sizes all become 0, which returns false below before
    // anything reaches the engine.
    const double h = std::isfinite(halfSize) && halfSize > 0 ? halfSize : 0.0;
    fMatrix = ViewerMatrix(eye, target, up);
    for (size_t part = 0; part < 2; ++part) {
        Mesh& mesh = fGeometry.fSolid[part];
        DetailLevel& level = mesh.fDetailLevels.front();
        level.fPositions.clear();
        level.fNormals.clear();
        level.fIndices.clear();
        for (size_t f = part == 0 ? 0 : 2; f < (part == 0 ? 2u : 6u); ++f)
            AddFace(level, kFaces[f][0], kFaces[f][1], h);
        std::fill(mesh.fCenter, mesh.fCenter + 3, 0.0);
        std::fill(mesh.fHalfSize, mesh.fHalfSize + 3, h);
    }
    if (h == 0.0)
        return false;  // nothing to draw
    bool queued = true;
    for (Mesh& mesh : fGeometry.fSolid) {
        engine.AddMesh(mesh, fInstance, 0, true, fBatches);
        if (RenderBackings* backings = BackingsOf(&engine))
            if (fInstance.HasRenderData(mesh))
                if (BatchBacking* backing = fInstance.RenderData(mesh)->fBacking)
                    backings->FlushBacking(*backing);
        // The call stands left of && so that the second mesh is queued even when the first was
        // refused.
        queued = engine.QueueGeometry(mesh, fInstance, 0x0001, nullptr) && queued;
    }
    return queued;
}

}  // namespace Quorv
