/*
 * Sorts the faces of a section box into those that face the camera and the rest, builds one mesh
 * from each group, and counts transparent fragments per pixel so that the cap program can tell
 * where a cap lies inside a solid. UpdateClipPlanes must run first: it sets the sorted planes, the
 * number of front faces and the two batch lists, which CountCapFragments and DrawCaps then read.
 * Counting writes fCountTexture and DrawCaps reads it, so a count has to precede the caps that
 * depend on it. Without a count texture, neither counting nor drawing does anything.
 */
#include "renderengine/SectionCapMgr.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/Camera.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/ShaderProgram.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"
#include "renderengine/RenderBackings.h"
#include "renderengine/RenderEngine.h"
#include "renderengine/Uniform.h"
#include "renderengine/ShaderMgr.h"

#include <algorithm>
#include <utility>

namespace Quorv {

namespace {

// Adds one in red or green per fragment, clipped by the user clip planes.
constexpr int32_t kCapCountProgram = 486;

}  // namespace

// The two instances are added once and used again after every ClearMeshes, so the pointers must
// stay valid as long as the manager lives. Both may have the same key because they belong to
// different objects.
SectionCapMgr::SectionCapMgr(Systems* systems) : fSystems(systems)
{
    InstanceKey key;
    key.words[1] = 1;
    fFrontInstance = &fClipCubeFrontFaces.AddInstance(key, InstanceMetaData());
    fBackInstance = &fClipCubeBackFaces.AddInstance(key, InstanceMetaData());
}

SectionCapMgr::~SectionCapMgr()
{
    // Harmless if the engine's teardown has already done it: there are then no solid meshes left
    // to take out of batches.
    ReleaseCapMeshes();
    // The count texture is the manager's: its GL storage and the record go
    // with it.
    ReleaseImageTexture(fCountTexture);
    fCountTexture = nullptr;
}

// Does nothing without an engine or its backings, so the meshes can still be cleared when the
// engine has gone first. It walks the object's solid meshes and must therefore run before
// ClearMeshes, which would leave it nothing to find.
void SectionCapMgr::RemoveQueued(GraphicObject& object, InstanceMetaData& instance)
{
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (BackingsOf(engine) == nullptr)
        return;
    for (Mesh& mesh : object.fSolid)
        if (instance.HasRenderData(mesh))
            engine->RemoveMeshFromAllBatches(mesh, instance, true);
}

void SectionCapMgr::ReleaseCapMeshes()
{
    RemoveQueued(fClipCubeFrontFaces, *fFrontInstance);
    RemoveQueued(fClipCubeBackFaces, *fBackInstance);
    fClipCubeFrontFaces.ClearMeshes();
    fClipCubeBackFaces.ClearMeshes();
}

bool SectionCapMgr::SetSectionCapData(const ClipPolyhedron& box, const std::array<float, 4>& first,
                                      const std::array<float, 4>& second)
{
    if (fCountTexture == nullptr)
        return false;
    // A caller may pass the manager's own box to change just the colours; the copy is then
    // skipped.
    if (&box != &fClipCube)
        fClipCube = box;
    fCapColor = first;
    fSecondCapColor = second;
    return true;
}

// Stage 1 draws the back faces and any other stage the front faces. Leaves the clip and texture
// stacks as it found them.
void SectionCapMgr::DrawCaps(int32_t stage)
{
    if (fCountTexture == nullptr || fSystems == nullptr)
        return;
    auto* engine = dynamic_cast<RenderEngine*>(fSystems->RenderEngineIfAny());
    if (engine == nullptr)
        return;
    GLStateMgr& states = *engine->GetGLStateMgr();
    // The caps lie on the clip planes: none of them may cut the caps away.
    const uint32_t slots = std::min<uint32_t>(states.fClipPlaneCount, static_cast<uint32_t>(states.fClipPlanes.size()));
    for (uint32_t i = 0; i < slots; ++i) {
        // The plane on top of the stack is pushed again with its own equation, so only its enabled
        // flag changes; a slot with an empty stack gets zeros.
        const double* top = states.fClipPlanes[i].empty() ? nullptr : states.fClipPlanes[i].back().equation;
        const double none[4] = {0, 0, 0, 0};
        states.PushClipping(i, false, top != nullptr ? top : none);
    }
    const std::list<Batch*>& source = stage == 1 ? fBackBatches : fFrontBatches;
    // A copy is handed over because RenderCapBatches may clear the list it is given, while the
    // front batches are needed for both stage 0 and stage 2.
    fCapList.assign(source.begin(), source.end());
    // Unit 0 has to match the sampler value that SetSectionCapUniforms sets for the count texture.
    states.PushTextureUnit(0, fCountTexture->fGLName);
    engine->RenderCapBatches(fCapList, stage);
    states.PopTextureUnit(0);
    for (uint32_t i = 0; i < slots; ++i)
        states.PopClipping(i);
    fCapList.clear();
}

// Has to run again after a change of box or camera, since the face order, the planes and both
// meshes depend on the two together.
void SectionCapMgr::UpdateClipPlanes(const Camera& camera)
{
    if (!VERIFYMSG("Quorv::SectionCapMgr::UpdateClipPlanes", __LINE__,
                   fClipCube.fCorners.size() == 8 && fClipCube.fPlanes.size() == 6 &&
                       camera.fViewClipPlanes.size() == 6,
                   "Bad clip planes"))
        return;
    // Negative: the camera lies on the outer side of the face, which faces it.
    // An orthographic camera looks from infinitely far against its view
    // direction: the key is the face normal along the camera's z axis.
    const double* v = camera.fViewMatrix;
    // The third row of the column-major view matrix, which is the camera's z axis in world space.
    const double axis[3] = {v[2], v[6], v[10]};
    std::array<std::pair<double, int32_t>, 6> keys;
    for (int32_t c = 0; c < 6; ++c) {
        const ClipPlane& p = fClipCube.fPlanes[static_cast<size_t>(c)];
        // For a perspective camera this is the eye's signed distance from the plane. Plane {1, 0,
        // 0, 5} and an eye at x = -8 give -8 + 5 = -3, a front face; an eye at x = 0 gives 5, a
        // back face.
        const double d = camera.fProjectionType == 1
                             ? p[0] * camera.fEye[0] + p[1] * camera.fEye[1] + p[2] * camera.fEye[2] + p[3]
                             : p[0] * axis[0] + p[1] * axis[1] + p[2] * axis[2];
        keys[static_cast<size_t>(c)] = {d, c};
    }
    // Negative keys come first, and equal keys fall back to the lower face index, which keeps the
    // order stable from frame to frame.
    std::sort(keys.begin(), keys.end());
    size_t front = 0;
    for (size_t i = 0; i < 6; ++i) {
        fSortedFaces[i] = keys[i].second;
        fSortedPlanes[i] = camera.fViewClipPlanes[static_cast<size_t>(keys[i].second)];
        // As the keys ascend, this ends as the number of negative ones: -3, -1, 0, 2, 4, 6 give 2.
        // A key of exactly 0, a face seen edge-on, counts as a back face.
        if (keys[i].first < 0)
            front = i + 1;
    }
    // The two ranges meet at front, so each face lands in exactly one mesh. The count kept here
    // also tells CountCapFragments how many of the sorted planes to clip by.
    fNumFrontFaces = RebuildFaces(fClipCubeFrontFaces, *fFrontInstance, fFrontBatches, 0, front);
    RebuildFaces(fClipCubeBackFaces, *fBackInstance, fBackBatches, front, 6);
    fClipCubeBackings.assign(fFrontBatches.begin(), fFrontBatches.end());
    fClipCubeBackings.insert(fClipCubeBackings.end(), fBackBatches.begin(), fBackBatches.end());
    // Into the caps' share of the queue only: the cap faces are no geometry
    // of the scene's passes.
    if (IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr)
        for (Batch* batch : fClipCubeBackings)
            engine->QueueBatch(batch, 0, true);
}

// The old mesh leaves its batches before it is destroyed, and the new one is queued only once the
// object owns it. An empty range still makes a mesh, with one level and no vertices.
int32_t SectionCapMgr::RebuildFaces(GraphicObject& object, InstanceMetaData& instance, std::list<Batch*>& batches,
                                    size_t from, size_t to)
{
    RemoveQueued(object, instance);
    object.ClearMeshes();
    DetailLevel level;
    // Room for three faces of six vertices, the usual split seen from outside. From inside the box
    // all six faces are back faces, and the vectors grow to 36 vertices.
    level.fPositions.reserve(18 * 3);
    level.fIndices.reserve(18);
    int32_t faces = 0;
    for (size_t i = from; i < to; ++i) {
        const int32_t face = fSortedFaces[i];
        const ClipPlane& plane = fClipCube.fPlanes[static_cast<size_t>(face)];
        const auto& q = kFaceCorners[face];
        // Splits the quad into two triangles along the diagonal from its first to its third
        // corner: face 0, with corners 0, 1, 5, 4, becomes 0, 1, 5 and 0, 5, 4. No vertices are
        // shared, so each face keeps its own flat normal.
        for (int32_t corner : {q[0], q[1], q[2], q[0], q[2], q[3]}) {
            const ClipPoint& p = fClipCube.fCorners[static_cast<size_t>(corner)];
            // Taken before the position is appended: with nine floats stored, the next vertex gets
            // index 3.
            level.fIndices.push_back(static_cast<uint32_t>(level.fPositions.size() / 3));
            level.fPositions.insert(level.fPositions.end(), p.begin(), p.end());
            level.fNormals.insert(level.fNormals.end(), {plane[0], plane[1], plane[2]});
            level.fVertexIDs.insert(level.fVertexIDs.end(), {0.0f, 0.0f, 0.0f});
        }
        ++faces;
    }
    Mesh mesh;
    mesh.fDetailLevels.push_back(std::move(level));
    mesh.fColor[0] = 1.0f;
    mesh.fColor[3] = 1.0f;
    mesh.fFlags |= 0x80;
    object.AddMesh(kSolidClass, std::move(mesh));
    // Every level of the object's solid meshes, under the instance.
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (engine != nullptr) {
        for (Mesh& solid : object.fSolid)
            for (uint64_t level = 0; level < solid.fDetailLevels.size(); ++level)
                engine->AddMesh(solid, instance, level, false, batches);
        if (RenderBackings* backings = BackingsOf(engine))
            for (Batch* batch : batches)
                if (batch->fBacking != nullptr)
                    backings->FlushBacking(*batch->fBacking);
    }
    return faces;
}

bool SectionCapMgr::CountTransparentFragments()
{
    if (!fEnabled)
        return false;
    // The stack must keep its bottom entry, or back() below would have nothing to refer to.
    if (!VERIFYMSG("Quorv::SectionCapMgr::CountTransparentFragments", __LINE__, !fTransparentBatchesClosed.empty(),
                   "fTransparentBatchesClosed should always have 1 entry.   Probably an unmatched push/pops were called."))
        return false;
    if (fCountTexture == nullptr || fTransparentBatchesClosed.back().empty())
        return false;
    return CountCapFragments(fTransparentBatchesClosed.back(), true);
}

bool SectionCapMgr::CountCollectedTransparentFragments()
{
    if (!fEnabled || fCountTexture == nullptr || fTransparentBatches.empty())
        return false;
    return CountCapFragments(fTransparentBatches, true);
}

// Draws the same batches up to twice with additive blending, so each fragment adds one to a
// channel of its pixel. Three fragments left by the front-face planes and four by the ordinary
// clip state end as red 3, green 4.
bool SectionCapMgr::CountCapFragments(std::vector<Batch*>& batches, bool secondPass)
{
    if (fCountTexture == nullptr || fSystems == nullptr)
        return false;
    auto* engine = dynamic_cast<RenderEngine*>(fSystems->RenderEngineIfAny());
    ShaderMgr* shaders = engine != nullptr ? engine->GetShaderMgr() : nullptr;
    if (shaders == nullptr || engine->fOffscreenFrameBuffer == nullptr)
        return false;
    std::shared_ptr<ShaderProgram> program = shaders->ProgramAt(kCapCountProgram);
    GLStateMgr& states = *engine->fGLStateMgr;
    const BlendFuncState adding{GL::BlendFactor::ONE, GL::BlendFactor::ONE, GL::BlendFactor::ONE, GL::BlendFactor::ONE};
    PushState(states, states.fBlend, true, &GLStateMgr::SetBlendEnabled);
    PushState(states, states.fBlendFunc, adding, &GLStateMgr::SetBlendFunc);
    // No depth or stencil test may drop a fragment, since a hidden surface counts as much as a
    // visible one and a single miss would turn an odd count even.
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    PushState(states, states.fStencilTest, false, &GLStateMgr::SetStencilTest);
    PushState(states, states.fDepthMask, false, &GLStateMgr::SetDepthMask);
    PushState(states, states.fColorMask, ColorMaskState{true, true, true, true}, &GLStateMgr::SetColorMask);
    // The first pass keeps what lies behind the faces that face the camera.
    const uint32_t slots = std::min<uint32_t>(states.fClipPlaneCount, static_cast<uint32_t>(states.fClipPlanes.size()));
    for (uint32_t i = 0; i < slots; ++i) {
        // Slot i takes sorted plane i, which works because UpdateClipPlanes puts the front faces
        // first. With two front faces and six slots, slots 0 and 1 clip and slots 2 to 5 are
        // switched off.
        const bool front = static_cast<int32_t>(i) < fNumFrontFaces && i < fSortedPlanes.size();
        double equation[4] = {0, 0, 0, 0};
        if (front)
            for (int c = 0; c < 4; ++c)
                equation[c] = fSortedPlanes[i][c];
        states.PushClipping(i, front, equation);
    }
    FrameBuffer& counts = *engine->fOffscreenFrameBuffer;
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER, counts.fFBOID);
    // The framebuffer's own attachments are set aside while the count texture is its sole colour
    // target, and put back once the counting is done.
    counts.PushAllAttachments();
    counts.DetachAll();
    counts.AttachColor(fCountTexture, 0);
    counts.PushAttachments({0});
    GL::ClearColor(counts, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    // Both passes draw the same list, so clearing is held off until the second is over and the
    // list is emptied here afterwards.
    engine->PushQueueClearing(false);
    if (engine->MakeCurrent(program)) {
        // The sorted planes go along for a program that clips by them itself.
        program->Uniform4fv(u_SolidCapPlanes, 6, fSortedPlanes[0].data());
        program->Uniform2f(u_SolidCapCount, 1.0f, 0.0f);
        engine->RenderBatches_Forward(batches, [program] { return program; }, [] {});
    }
    // Taken off between the passes, so the green count sees the clip planes that were in force
    // before the call.
    for (uint32_t i = 0; i < slots; ++i)
        states.PopClipping(i);
    if (secondPass && engine->MakeCurrent(program)) {
        program->Uniform2f(u_SolidCapCount, 0.0f, 1.0f);
        engine->RenderBatches_Forward(batches, [program] { return program; }, [] {});
    }
    engine->PopQueueClearing();
    batches.clear();
    counts.PopAttachments();
    counts.DetachAll();
    counts.DropAllAttachments();
    // The frame may draw through this framebuffer too: its attachments return.
    counts.ApplyAttachments();
    // Back to the framebuffer the engine was drawing into, or to the default one, name 0, when it
    // has none.
    GL::BindFramebuffer(GL::FramebufferTarget::FRAMEBUFFER,
                        engine->fCurrentFrameBuffer != nullptr ? engine->fCurrentFrameBuffer->fFBOID : 0u);
    PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
    PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopState(states, states.fBlendFunc, &GLStateMgr::SetBlendFunc);
    PopState(states, states.fBlend, &GLStateMgr::SetBlendEnabled);
    return true;
}

}  // namespace Quorv
