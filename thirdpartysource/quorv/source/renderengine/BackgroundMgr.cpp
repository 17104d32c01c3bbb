/*
 * Draws what lies behind the model: a coloured or image-filled quad, a horizon dome or a textured
 * sky cube, chosen by the type of fBackground. The three draw methods answer false before touching
 * any GL state when the background is not of their kind. Otherwise they push their state with
 * depth test and depth writes off, draw into the frame's colour alone and pop the state again.
 * Quad and cube buffers are shared by all backgrounds, while horizon buffers are kept per
 * background under its fRenderDataIndex. GL objects are made on first use, so drawing, removal and
 * destruction need the GL context current.
 */
#include "renderengine/BackgroundMgr.h"

#include "common/Identifiers.h"

#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "gl/FrameBuffer.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"
#include "gl/ShaderProgram.h"
#include "graphicsengine/MaterialMgr.h"
#include "renderengine/RenderEngine.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace Quorv {

namespace {

// 36 vertices of (x, y, z, u, v), two triangles per face: z = -1, z = +1,
// x = -1, x = +1, y = +1, y = -1.
constexpr float kSkyCube[180] = {
    -1, 1,  -1, 0, 1, -1, -1, -1, 0, 0, 1,  -1, -1, 1, 0, 1,  -1, -1, 1, 0, 1,  1,  -1, 1, 1, -1, 1,  -1, 0, 1,
    -1, -1, 1,  1, 0, -1, 1,  1,  1, 1, 1,  1,  1,  0, 1, 1,  1,  1,  0, 1, 1,  -1, 1,  0, 0, -1, -1, 1,  1, 0,
    -1, -1, 1,  0, 1, -1, -1, -1, 0, 0, -1, 1,  -1, 1, 0, -1, 1,  -1, 1, 0, -1, 1,  1,  1, 1, -1, -1, 1,  0, 1,
    1,  -1, -1, 1, 0, 1,  -1, 1,  1, 1, 1,  1,  1,  0, 1, 1,  1,  1,  0, 1, 1,  1,  -1, 0, 0, 1,  -1, -1, 1, 0,
    -1, 1,  -1, 0, 0, 1,  1,  -1, 1, 0, 1,  1,  1,  1, 1, 1,  1,  1,  1, 1, -1, 1,  1,  0, 1, -1, 1,  -1, 0, 0,
    -1, -1, -1, 1, 0, -1, -1, 1,  1, 1, 1,  -1, -1, 0, 0, 1,  -1, -1, 0, 0, -1, -1, 1,  1, 1, 1,  -1, 1,  0, 1,
};

constexpr const char* kRender = "Quorv::BackgroundMgr::RenderBackground";

void ToFloats(const double in[16], float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(in[i]);
}

// What lies behind the model goes into the frame's colour alone: on a
// framebuffer with further colour targets (normals, autotune) those are kept
// out of the pass and attached again when it ends.
class FrameColourOnly {
public:
    // A null fTarget tells the destructor that nothing was changed: there is no current
    // framebuffer, or it has at most one colour attachment and needs no narrowing.
    explicit FrameColourOnly(RenderEngine& engine) : fTarget(engine.CurrentFrameBuffer())
    {
        if (fTarget == nullptr || fTarget->AttachedColorCount() <= 1) {
            fTarget = nullptr;
            return;
        }
        ImageTexture* colour = engine.CurrentColorTexture();
        // The full set is saved before it is detached, because the destructor restores from what
        // is pushed here.
        fTarget->PushAllAttachments();
        fTarget->DetachAll();
        fTarget->AttachColor(colour, 0);
        fTarget->ApplyDrawBuffers();
    }
    ~FrameColourOnly()
    {
        if (fTarget == nullptr)
            return;
        fTarget->DropAllAttachments();
        fTarget->ApplyAttachments();
    }
    FrameColourOnly(const FrameColourOnly&) = delete;
    FrameColourOnly& operator=(const FrameColourOnly&) = delete;

private:
    FrameBuffer* fTarget;
};

// The rotation of a look-at from the origin along `forward` with `up`
// (column-major, no translation); false when the two are parallel or null.
bool LookAlong(const double forward[3], const double up[3], double view[16])
{
    auto normalize = [](double v[3]) {
        // The test below is written as a negation so that a NaN length is refused along with a
        // zero one.
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (!(length > 0.0))
            return false;
        for (int c = 0; c < 3; ++c)
            v[c] /= length;
        return true;
    };
    double f[3] = {forward[0], forward[1], forward[2]};
    if (!normalize(f))
        return false;
    // The side axis is forward x up. It is null when the two are parallel, which the next check
    // catches, and it is normalised because up may have any length and need not be perpendicular
    // to forward.
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    if (!normalize(s))
        return false;
    // The true up is rebuilt from two perpendicular unit vectors, so it is of unit length too.
    // Forward (0, 1, 0) with up (0, 0, 1) gives side (1, 0, 0) and up (0, 0, 1).
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    // The rows of the rotation are side, up and minus forward, stored column by column, so looking
    // ahead is -z in view space. The output is written only here, so a failed call leaves it
    // untouched and the caller can try another direction.
    const double m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    std::copy(m, m + 16, view);
    return true;
}


// The camera's up: the one it was given, else the view matrix's y axis.
void CameraUp(const Camera& camera, double up[3])
{
    const double* v = camera.fViewMatrix;
    std::copy(camera.fUp, camera.fUp + 3, up);
    // The matrix is column-major, so its second row, the view's y axis in world space, sits at
    // elements 1, 5 and 9.
    if (up[0] == 0 && up[1] == 0 && up[2] == 0)
        up[0] = v[1], up[1] = v[5], up[2] = v[9];
}

// The camera's orientation about the origin: a look-at along (target - eye)
// with its up, else along the view matrix's axis; the identity when both are
// degenerate.
void LookFromOrigin(const Camera& camera, double view[16])
{
    const double* v = camera.fViewMatrix;
    double up[3];
    CameraUp(camera, up);
    const double forward[3] = {camera.fTarget[0] - camera.fEye[0], camera.fTarget[1] - camera.fEye[1],
                               camera.fTarget[2] - camera.fEye[2]};
    const double viewAxis[3] = {-v[2], -v[6], -v[10]};
    // Eye and target at the same point make forward null, and then the view matrix's own axis is
    // tried. The identity is the last resort, so the caller gets a usable rotation in every case.
    if (!LookAlong(forward, up, view) && !LookAlong(viewAxis, up, view))
        std::fill(view, view + 16, 0.0), view[0] = view[5] = view[10] = view[15] = 1.0;
}

}  // namespace

BackgroundMgr::BackgroundMgr(Systems* systems) : fSkyCube(kSkyCube, kSkyCube + 180), fSystems(systems) {}

BackgroundMgr::~BackgroundMgr()
{
    // The keys are gathered first because FreeRenderData erases entries from the table, which must
    // not happen while it is being walked.
    std::vector<uint64_t> keys;
    for (auto it = fRenderData.begin(); it != fRenderData.end(); ++it)
        keys.push_back(it->key);
    for (uint64_t key : keys)
        FreeRenderData(key);
    fRenderDataKeys.clear();
    if (fQuadVAO != 0)
        GL::DeleteVertexArrays(1, &fQuadVAO);
    if (fQuadVBO != 0)
        GL::DeleteBuffers(1, &fQuadVBO);
    if (fSkyboxVAO != 0)
        GL::DeleteVertexArrays(1, &fSkyboxVAO);
    if (fSkyboxVBO != 0)
        GL::DeleteBuffers(1, &fSkyboxVBO);
}

// Expects a key that is in the table. The buffers are deleted through the reference before the
// entry is erased, as the GL names would be lost with it.
void BackgroundMgr::FreeRenderData(uint64_t key)
{
    BackgroundRenderData& data = fRenderData[key];
    if (data.fVBO != 0)
        GL::DeleteBuffers(1, &data.fVBO);
    if (data.fIBO != 0)
        GL::DeleteBuffers(1, &data.fIBO);
    if (data.fVAO != 0)
        GL::DeleteVertexArrays(1, &data.fVAO);
    fRenderData.Erase(key);
    ReleaseIdentifier(fNextRenderDataKey, fRenderDataKeys, key);
}

bool BackgroundMgr::RemoveBackground(BackgroundData* background)
{
    // The current pointer must not outlive the record, which its owner destroys after this call.
    if (fBackground == background)
        fBackground = nullptr;
    // Only horizons have buffers of their own. The index goes back to the all-ones value that
    // marks no render data, so a later draw would take a new key and build afresh.
    if (background != nullptr && background->fType == kHorizon && fRenderData.Contains(background->fRenderDataIndex)) {
        FreeRenderData(background->fRenderDataIndex);
        background->fRenderDataIndex = ~uint64_t(0);
    }
    return false;
}

// Lays out 2n + 3 vertices of eight floats, position then colour: the top centre, two centres at
// the same lowest point in different colours, the upper circle from index 3 and the lower circle
// from n + 3. Both circles lie at z = 0 and are separate only because their colours differ. With n
// = 4 there are 11 vertices, the circles being 3 to 6 and 7 to 10.
std::vector<float> BackgroundMgr::HorizonVertices(const BackgroundData& b, uint32_t n)
{
    std::vector<float> v;
    v.reserve((2 * n + 3) * 8);
    auto add = [&](float x, float y, float z, const float colour[3]) {
        v.insert(v.end(), {x, y, z, 1.0f, colour[0], colour[1], colour[2], 1.0f});
    };
    add(0, 0, 1, b.fHorizonColorTop2);
    add(0, 0, -1, b.fHorizonColorBottom2);
    add(0, 0, -1, b.fHorizonColorBottom1);
    for (int circle = 0; circle < 2; ++circle)
        for (uint32_t i = 0; i < n; ++i) {
            // 6.28, not two pi: the closing segment spans a little more.
            const double angle = static_cast<double>(i) / n * 6.28;
            add(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0,
                circle == 0 ? b.fHorizonColorTop1 : b.fHorizonColorBottom1);
        }
    return v;
}

// Builds three fans of n triangles each: the upper one around vertex 0, then the lower circle
// around vertex 1 and again around vertex 2. With n = 4 they start at indices 0, 12 and 24.
// DrawHorizon picks one of the lower fans by these offsets, so the order here and the vertex
// layout in HorizonVertices must change together.
std::vector<uint32_t> BackgroundMgr::HorizonIndices(uint32_t n)
{
    std::vector<uint32_t> i;
    i.reserve(9 * n);
    for (uint32_t v = 3; v <= n + 1; ++v)
        i.insert(i.end(), {0, v + 1, v});
    // The last triangle of a fan joins the circle's last vertex to its first, as the loop stops
    // one segment short.
    i.insert(i.end(), {0, n + 2, 3});
    for (uint32_t below : {1u, 2u}) {
        for (uint32_t v = n + 3; v <= 2 * n + 1; ++v)
            i.insert(i.end(), {v, v + 1, below});
        i.insert(i.end(), {2 * n + 2, n + 3, below});
    }
    return i;
}

bool BackgroundMgr::DrawHorizon(RenderEngine& engine, const Camera& camera)
{
    if (!ShaderPathInUse() || fBackground == nullptr || fBackground->fType != kHorizon || camera.fProjectionType != 1)
        return false;
    std::shared_ptr<ShaderProgram> program;
    if (ShaderMgr* shaders = engine.GetShaderMgr())
        program = shaders->GetProgram(1);
    if (!VERIFYMSG("Quorv::BackgroundMgr::DrawHorizon", __LINE__, program != nullptr && program->Bind(),
                   "Shader failed to load, part of rendering will fail"))
        return false;
    BackgroundData& b = *fBackground;
    // A background starts with an index that is not in the table, so its first draw takes a key
    // and enters an empty record, whose zero VAO then triggers the build below.
    if (!fRenderData.Contains(b.fRenderDataIndex)) {
        b.fRenderDataIndex = TakeIdentifier(fNextRenderDataKey, fRenderDataKeys);
        fRenderData[b.fRenderDataIndex] = BackgroundRenderData{};
    }
    BackgroundRenderData& data = fRenderData[b.fRenderDataIndex];
    const uint32_t n = fHorizonSegments;
    // The buffers are built once, and later only a colour change (bit 0) rewrites them. The
    // rewrite keeps the old positions and indices, so it relies on fHorizonSegments still having
    // the value the buffers were built with.
    if (data.fVAO == 0 || (b.fDirty & 1) != 0) {
        const std::vector<float> vertices = HorizonVertices(b, n);
        if (data.fVAO == 0) {
            const std::vector<uint32_t> indices = HorizonIndices(n);
            GL::GenVertexArrays(1, &data.fVAO);
            GL::GenBuffers(1, &data.fVBO);
            GL::GenBuffers(1, &data.fIBO);
            GL::BindVertexArray(data.fVAO);
            GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, data.fVBO);
            GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                           vertices.data(), GL::BufferUsage::STATIC_DRAW);
            // The VAO records the index buffer bound while it is current, so this binding is left
            // in place until the VAO is unbound.
            GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, data.fIBO);
            GL::BufferData(GL::BufferTarget::ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                           GL::BufferUsage::STATIC_DRAW);
            GL::EnableVertexAttribArray(kAttribVertex);
            // A vertex takes 32 bytes: four position floats at byte 0 and four colour floats at
            // byte 16.
            GL::VertexAttribPointer(kAttribVertex, 4, GL::VertexAttribType::FLOAT, false, 32, nullptr);
            GL::EnableVertexAttribArray(kAttribColor);
            GL::VertexAttribPointer(kAttribColor, 4, GL::VertexAttribType::FLOAT, false, 32,
                                    reinterpret_cast<const void*>(16));
            GL::BindVertexArray(0);
        } else {
            // Only the colours change: rewrite the four colour floats of every
            // vertex (the three centres and both circles) in place.
            GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, data.fVBO);
            if (auto* mapped = static_cast<float*>(
                    GL::MapBuffer(GL::BufferTarget::ARRAY_BUFFER, GL::BufferAccess::WRITE_ONLY))) {
                for (size_t v = 0; v + 8 <= vertices.size(); v += 8)
                    std::copy(vertices.begin() + static_cast<std::ptrdiff_t>(v + 4),
                              vertices.begin() + static_cast<std::ptrdiff_t>(v + 8), mapped + v + 4);
                GL::UnmapBuffer(GL::BufferTarget::ARRAY_BUFFER);
            }
        }
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
        b.fDirty &= static_cast<uint8_t>(~1u);
    }

    const FrameColourOnly frameColour(engine);
    GLStateMgr& states = *engine.GetGLStateMgr();
    const ViewportState viewport{camera.fViewport[0], camera.fViewport[1], camera.fViewport[2], camera.fViewport[3]};
    PushState(states, states.fViewport, viewport, &GLStateMgr::SetViewport);
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    // Alpha is masked out, so the frame's alpha stays as it was behind the horizon.
    PushState(states, states.fColorMask, ColorMaskState{true, true, true, false}, &GLStateMgr::SetColorMask);
    // Pushed disabled, so the equation is not used; never read from a stack
    // that may be empty.
    const double noPlane[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i)
        states.PushClipping(i, false, noPlane);

    // The camera's orientation about the origin, and its field of view on a
    // frustum from 0.01 to 10.
    double rotation[16];
    LookFromOrigin(camera, rotation);
    float view[16];
    ToFloats(rotation, view);
    const double* p = camera.fProjectionMatrix;
    float proj[16] = {};
    // Only the scale and off-centre terms come from the camera. Its own near and far planes are
    // left out so that they cannot clip the dome, whose points lie at most 1 from the eye.
    proj[0] = static_cast<float>(p[0]);
    proj[5] = static_cast<float>(p[5]);
    proj[8] = static_cast<float>(p[8]);
    proj[9] = static_cast<float>(p[9]);
    // These follow from near 0.01 and far 10: -(10 + 0.01) / (10 - 0.01) is -1.002002, and -2 * 10
    // * 0.01 / 9.99 is -0.02002002.
    proj[10] = -1.002002f;
    proj[11] = -1.0f;
    proj[14] = -0.02002002f;
    program->UniformMatrix4fv(u_Proj, 1, false, proj);
    program->UniformMatrix4fv(u_View, 1, false, view);
    // Pushes the current VAO once more, or 0 on an empty stack, so that the pop after the draws
    // has an entry of its own to remove.
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    states.SetVertexArray(data.fVAO);
    GL::DrawElements(GL::PrimitiveMode::TRIANGLES, static_cast<GLsizei>(3 * n), GL::IndexType::UNSIGNED_INT, nullptr);
    // From below z = 0 the fan around vertex 2 is used, whose centre and rim share one colour, so
    // the ground looks uniform; otherwise the fan around vertex 1 blends two colours. With n = 4
    // the start is index 24 or 12, which is byte 96 or 48.
    const size_t ground = camera.fEye[2] < 0.0 ? 6u * n : 3u * n;
    GL::DrawElements(GL::PrimitiveMode::TRIANGLES, static_cast<GLsizei>(3 * n), GL::IndexType::UNSIGNED_INT,
                     reinterpret_cast<const void*>(ground * sizeof(uint32_t)));
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    engine.SetActiveProgram(std::move(program));

    for (uint32_t i = 0; i < states.fClipPlaneCount && i < states.fClipPlanes.size(); ++i)
        states.PopClipping(i);
    PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    return true;
}

// Finds the cube face hit by the segment from the origin to the point and answers that face's
// average colour, or black when none is hit. The test is the Moller-Trumbore one on triangles of
// 15 floats. The face number is half the triangle number, so the cube may hold at most 12
// triangles, in the order of fSkyImages.
std::array<int32_t, 3> BackgroundMgr::SkyFaceColor(const double point[3], const std::vector<float>& cube) const
{
    auto sub = [](const double a[3], const double b[3], double out[3]) {
        for (int i = 0; i < 3; ++i)
            out[i] = a[i] - b[i];
    };
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto dot = [](const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52
    for (size_t triangle = 0; triangle * 15 + 15 <= cube.size(); ++triangle) {
        double corner[3][3];
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                corner[v][c] = cube[triangle * 15 + v * 5 + c];
        double e[3], f[3], p[3], t[3], q[3];
        sub(corner[1], corner[0], e);
        sub(corner[2], corner[0], f);
        // The point itself serves as the direction, not normalised, so that the distance found
        // below is a fraction of the segment. For (0, 0, -2) and the first triangle of kSkyCube,
        // det is 8, u is 0, w is 0.5 and along is 0.5: the hit is halfway, at (0, 0, -1).
        cross(point, f, p);
        const double det = dot(e, p);
        if (det < kEpsilon)
            continue;  // only triangles facing the segment
        // The vector from the first corner to the segment's start, which is the origin.
        for (int c = 0; c < 3; ++c)
            t[c] = -corner[0][c];
        const double u = dot(t, p) / det;
        if (u < 0.0 || u > 1.0)
            continue;
        cross(t, e, q);
        const double w = dot(point, q) / det;
        // u and w are barycentric weights, so their sum above 1 means the hit lies past the edge
        // opposite the first corner.
        if (w < 0.0 || u + w > 1.0)
            continue;
        const double along = dot(f, q) / det;
        // Below 0 the triangle is behind the origin, and above 1 it lies beyond the point, so the
        // segment does not reach it.
        if (along < 0.0 || along > 1.0)
            continue;
        // Without a current description there are no face colours to read:
        // the face is found, but it has no colour but black.
        if (fBackground == nullptr)
            return {0, 0, 0};
        const int32_t* colour = fBackground->fSkyAvgColors[triangle / 2];
        return {colour[0], colour[1], colour[2]};
    }
    return {0, 0, 0};
}

// Gives four vertices of eight floats: x, y, u, v and an RGBA colour. The corner order is that of
// a triangle strip, which RenderBackground draws, so swapping corners would fold the quad.
std::vector<float> BackgroundMgr::QuadVertices(const BackgroundData& background)
{
    // Corners top-left, top-right, bottom-left, bottom-right: the top pair
    // takes the first colour, the bottom pair the second (a solid background
    // the first everywhere).
    static constexpr float kUV[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    std::vector<float> vertices;
    vertices.reserve(32);
    for (int corner = 0; corner < 4; ++corner) {
        const float* color = (corner < 2 || background.fType == kSolid) ? background.fColor1 : background.fColor2;
        vertices.insert(vertices.end(), {static_cast<float>(background.fQuadVars[corner][0]),
                                         static_cast<float>(background.fQuadVars[corner][1]), kUV[corner][0],
                                         kUV[corner][1], color[0], color[1], color[2], 1.0f});
    }
    return vertices;
}

// Expects fBackground to be set, as RenderBackground has checked. The vertices are uploaded again
// on every draw, so changes to colours or corners show without a dirty flag.
void BackgroundMgr::UpdateQuad()
{
    if (fQuadVAO == 0)
        GL::GenVertexArrays(1, &fQuadVAO);
    if (fQuadVBO == 0)
        GL::GenBuffers(1, &fQuadVBO);
    const std::vector<float> vertices = QuadVertices(*fBackground);
    GL::BindVertexArray(fQuadVAO);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, fQuadVBO);
    GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL::BufferUsage::DYNAMIC_DRAW);
    constexpr GLsizei kStride = 8 * sizeof(float);
    GL::EnableVertexAttribArray(kAttribVertex);
    // The pointer calls record the buffer bound at that moment, so fQuadVBO has to be bound before
    // them. Offsets are 0 for position, 8 for texture coordinates and 16 for colour, whose alpha
    // is stored but not read.
    GL::VertexAttribPointer(kAttribVertex, 2, GL::VertexAttribType::FLOAT, false, kStride, nullptr);
    GL::EnableVertexAttribArray(kAttribUV);
    GL::VertexAttribPointer(kAttribUV, 2, GL::VertexAttribType::FLOAT, false, kStride,
                            reinterpret_cast<const void*>(8));
    GL::EnableVertexAttribArray(kAttribColor);
    GL::VertexAttribPointer(kAttribColor, 3, GL::VertexAttribType::FLOAT, false, kStride,
                            reinterpret_cast<const void*>(16));
    GL::BindVertexArray(0);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
}

bool BackgroundMgr::RenderBackground(RenderEngine& engine, const Camera& camera)
{
    if (!ShaderPathInUse() || fBackground == nullptr ||
        (fBackground->fType != kSolid && fBackground->fType != kGradient && fBackground->fType != kImage))
        return false;
    const FrameColourOnly frameColour(engine);
    GLStateMgr& states = *engine.GetGLStateMgr();
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    const ViewportState viewport{camera.fViewport[0], camera.fViewport[1], camera.fViewport[2], camera.fViewport[3]};
    PushState(states, states.fViewport, viewport, &GLStateMgr::SetViewport);
    UpdateQuad();
    // An image background that has no texture is still drawn, with unit 0 empty and the shader's
    // image switch off.
    const bool image = fBackground->fType == kImage && fBackground->fImage != nullptr;
    if (image)
        states.PushTextureUnit(0, fBackground->fImage);
    else
        states.PushTextureUnit(0, 0u);

    std::shared_ptr<ShaderProgram> program;
    if (ShaderMgr* shaders = engine.GetShaderMgr())
        program = shaders->GetProgram(0);
    // A program that fails skips only the draw; the pops below still run, so the state stacks stay
    // balanced.
    if (VERIFYMSG(kRender, __LINE__, program != nullptr && program->Bind(), "failed to activate background program")) {
        float proj[16], view[16];
        ToFloats(camera.fProjectionMatrix, proj);
        ToFloats(camera.fViewMatrix, view);
        program->UniformMatrix4fv(u_Proj, 1, false, proj);
        program->UniformMatrix4fv(u_View, 1, false, view);
        program->Uniform1i(u_UseBackgroundImage, image ? 1 : 0);
        program->Uniform1i(u_Tex, 0);
        GL::BindVertexArray(fQuadVAO);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLE_STRIP, 0, 4);
        GL::BindVertexArray(0);
        engine.SetActiveProgram(std::move(program));
    }
    states.PopTextureUnit(0);
    PopState(states, states.fViewport, &GLStateMgr::SetViewport);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    return true;
}

void BackgroundMgr::CreateSkyboxGeometry()
{
    // The cube never changes, so one upload serves every later skybox.
    if (fSkyboxVAO != 0 || !ShaderPathInUse())
        return;
    GL::GenBuffers(1, &fSkyboxVBO);
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, fSkyboxVBO);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>((fSkyCube.size() * sizeof(float)) & ~size_t(3));
    GL::BufferData(GL::BufferTarget::ARRAY_BUFFER, bytes, fSkyCube.data(), GL::BufferUsage::STREAM_DRAW);
    GL::GenVertexArrays(1, &fSkyboxVAO);
    GL::BindVertexArray(fSkyboxVAO);
    GL::EnableVertexAttribArray(kAttribVertex);
    // A vertex takes 20 bytes: three position floats, then two texture coordinates at byte 12.
    GL::VertexAttribPointer(kAttribVertex, 3, GL::VertexAttribType::FLOAT, false, 20, nullptr);
    GL::EnableVertexAttribArray(kAttribUV);
    GL::VertexAttribPointer(kAttribUV, 2, GL::VertexAttribType::FLOAT, false, 20, reinterpret_cast<const void*>(12));
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    GL::BindVertexArray(0);
}


// Fills both matrices column by column. The view is a pure rotation, so the sky stays centred on
// the eye however far the camera moves.
void BackgroundMgr::SkyboxMatrices(const Camera& camera, double projection[16], double view[16])
{
    std::fill(projection, projection + 16, 0.0);
    if (camera.fProjectionType == 1) {
        // The frustum's extents where it meets the plane 0.01 in front of the
        // eye, found by unprojecting two corners of the near plane: the
        // skybox keeps the camera's field of view and centre.
        double inverse[16];
        // These defaults give a 90 degree view both ways, and stay in use if the projection has no
        // inverse or yields empty extents, which would divide by zero below.
        double l = -0.01, r = 0.01, b = -0.01, t = 0.01;
        if (InvertMatrix(camera.fProjectionMatrix, inverse)) {
            auto corner = [&](double x, double y, double out[2]) {
                double p[4];
                // Multiplies the column-major inverse by (x, y, -1, 1), a corner of the near plane
                // in clip space; dividing by p[3] then gives view space.
                for (int row = 0; row < 4; ++row)
                    p[row] = inverse[row] * x + inverse[4 + row] * y + inverse[8 + row] * -1.0 + inverse[12 + row];
                // The eye looks along -z, so this is positive in front of it. Dividing by it and
                // multiplying by 0.01 slides the corner along its ray: a corner at x = -1 and
                // depth 0.5 lands at -0.02, and with the mirrored corner projection[0] is 0.02 /
                // 0.04 = 0.5.
                const double depth = -p[2] / p[3];
                out[0] = depth != 0.0 ? p[0] / p[3] / depth * 0.01 : 0.0;
                out[1] = depth != 0.0 ? p[1] / p[3] / depth * 0.01 : 0.0;
            };
            double lo[2], hi[2];
            corner(-1, -1, lo);
            corner(1, 1, hi);
            if (hi[0] != lo[0] && hi[1] != lo[1])
                l = lo[0], r = hi[0], b = lo[1], t = hi[1];
        }
        projection[0] = 0.02 / (r - l);
        projection[5] = 0.02 / (t - b);
        projection[8] = (r + l) / (r - l);
        projection[9] = (t + b) / (t - b);
        projection[10] = -1.0000000004;
        projection[11] = -1.0;
        projection[14] = -0.020000000004;
        LookFromOrigin(camera, view);
    } else {
        // 90 degrees vertically, 16:9, near 0.1, far 10000.
        projection[0] = 1.0 / (1.0 * 0.5625);
        projection[5] = 1.0;
        projection[10] = -1.0000200002;
        projection[11] = -1.0;
        projection[14] = -0.2000020000;
        const double* v = camera.fViewMatrix;
        // Here the matrix's axis alone decides the direction; eye and target are not consulted as
        // they are in LookFromOrigin.
        const double viewAxis[3] = {-v[2], -v[6], -v[10]};
        double up[3];
        CameraUp(camera, up);
        if (!LookAlong(viewAxis, up, view))
            std::fill(view, view + 16, 0.0), view[0] = view[5] = view[10] = view[15] = 1.0;
    }
}

bool BackgroundMgr::DrawSkybox(RenderEngine& engine, Camera& camera, int32_t linkValue1, int32_t linkValue2)
{
    (void)linkValue1, (void)linkValue2;
    if (!ShaderPathInUse() || fBackground == nullptr ||
        (fBackground->fType != kSkybox && fBackground->fType != kSkyboxToo))
        return false;
    // Every camera sees the textured cube; a parallel one through a fixed
    // perspective of its own (see SkyboxMatrices).
    constexpr int32_t kTexturedSky = 480;
    std::shared_ptr<ShaderProgram> program;
    if (ShaderMgr* shaders = engine.GetShaderMgr())
        program = shaders->ProgramAt(kTexturedSky);
    engine.SetActiveProgram(program);
    // Answers true although nothing is drawn, since the background is a skybox all the same.
    // Returning before the first push means there is nothing to undo.
    if (program == nullptr || !program->Bind())
        return true;
    engine.PushCamera(&camera);
    // The frame's attachments come back before the camera does.
    std::optional<FrameColourOnly> frameColour(std::in_place, engine);
    GLStateMgr& states = *engine.GetGLStateMgr();
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    CreateSkyboxGeometry();
    PushState(states, states.fVAO, fSkyboxVAO, &GLStateMgr::SetVertexArray);
    double projection[16], view[16];
    SkyboxMatrices(camera, projection, view);
    float p[16], v[16];
    ToFloats(projection, p);
    ToFloats(view, v);
    program->UniformMatrix4fv(u_Proj, 1, false, p);
    program->UniformMatrix4fv(u_View, 1, false, v);
    // The sampler must name the same unit as kUnit, to which the face textures are bound.
    program->Uniform1i(u_CubeTex, 4);
    constexpr uint32_t kUnit = 4;
    states.PushTextureUnit(kUnit, 0u);
    // Faces take six vertices each in the order of kSkyCube, so image 2 covers vertices 12 to 17,
    // the x = -1 side. A missing image binds 0, and the face is still drawn.
    for (int face = 0; face < 6; ++face) {
        states.BindTextureUnit(kUnit, fBackground->fSkyImages[face] != nullptr ? fBackground->fSkyImages[face]->fGLName
                                                                                : 0u);
        GL::DrawArrays(GL::PrimitiveMode::TRIANGLES, 6 * face, 6);
    }
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    states.PopTextureUnit(kUnit);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    frameColour.reset();
    engine.PopCamera();
    return true;
}

}  // namespace Quorv
