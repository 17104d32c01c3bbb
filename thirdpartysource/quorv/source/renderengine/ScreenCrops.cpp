// Screen crops: while a crop is in force every pass draws only inside the
// screen region of the crop's fill, marked with stencil bit 4. The crop's
// meshes (kind 0 the fill, kind 1 its border) live in batches of their own,
// made once and remade only when the crop's emphasis changes.
#include "renderengine/RenderEngine.h"

#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "gl/GLStateMgr.h"
#include "renderengine/RenderBackings.h"

namespace Quorv {

namespace {

constexpr uint16_t kCropPass = 0x2008;
constexpr uint8_t kCropFlags[3] = {0x00, 0x24, 0x00};
constexpr int32_t kCropBit = 4;
// The de-emphasized screen batch queue.
constexpr int32_t kDeEmphasizedScreenSelector = 5;

}  // namespace

// Run at the end of each DrawCropMeshes, so the queued fill is gone before the border is queued.
void RenderEngine::ClearCropDrawLists()
{
    fCropDrawList.clear();
    fDeEmphasizedCropDrawList.clear();
}

// Moves the crop's meshes into batches listed in fScreenCrops. PushScreenCrop calls it when the
// fill has no batch yet or one of the wrong emphasis.
void RenderEngine::PrepareCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)
{
    // Routed to the screen queues from now on, for the camera's section view.
    instance.fSectionHandle = camera.fSectionHandle;
    instance.fOctreeSelector = 1;
    // Removal comes before adding, otherwise a crop whose emphasis changed would stand in its old
    // batch as well as the new one.
    if (GraphicObject::MeshList* meshes = crop.GetMeshes(kCropPass))
        for (Mesh& mesh : *meshes)
            RemoveMeshFromAllBatches(mesh, instance, true);
    crop.ForEachMesh([&](Mesh* mesh) {
        // Both limits hold: with LastLevel() 2 but two stored levels, only 0 and 1 are added.
        for (uint64_t level = 0; level <= mesh->LastLevel() && level < mesh->fDetailLevels.size(); ++level)
            AddMesh(*mesh, instance, level, false, fScreenCrops, &fScreenCropBackings);
        // The test for an empty level list keeps size() - 1 from wrapping round to a huge index.
        if (instance.HasRenderData(*mesh) && instance.RenderData(*mesh)->fBatch != nullptr &&
            !mesh->fDetailLevels.empty())
            instance.SetDetailLevel(*mesh, camera.fCameraID, mesh->fDetailLevels.size() - 1);
        return true;
    });
    for (BatchBacking* backing : fScreenCropBackings)
        FlushBacking(backing);
}

// Renders the meshes of one kind at once, under whatever state the caller has pushed; that state
// alone decides whether the same fill sets the crop's bit or clears it.
void RenderEngine::DrawCropMeshes(GraphicObject& crop, InstanceMetaData& instance, Camera& camera, int32_t kind)
{
    if (GraphicObject::MeshList* meshes = crop.GetMeshes(kCropPass))
        for (Mesh& mesh : *meshes)
            if (mesh.fKind == kind)
                QueueGeometry(mesh, instance, kCropPass, &camera);
    if (!AreQueuesEmpty(kCropFlags))
        Render(kCropFlags);
    ClearCropDrawLists();
}

// True leaves the stencil test, function and operation pushed for PopScreenCrop to take off. False
// leaves nothing pushed, so a pop belongs only after a true.
bool RenderEngine::PushScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)
{
    const int32_t visibility = instance.fKind;
    bool anyMesh = false;
    Mesh* fill = nullptr;
    crop.ForEachMesh([&](Mesh* mesh) {
        anyMesh = true;
        if (fill == nullptr && mesh->fKind == 0)
            fill = mesh;
        return true;
    });
    // No meshes, or kind 3, quietly means no crop; meshes without a fill are reported below.
    if (!anyMesh || visibility == 3)
        return false;
    if (!VERIFYMSG("Quorv::RenderEngine::PushScreenCrop", __LINE__, fill != nullptr,
                   "There is no solid fill provided for this crop."))
        return false;
    if (visibility != 1) {
        const Batch* batch = instance.HasRenderData(*fill) ? instance.RenderData(*fill)->fBatch : nullptr;
        // The fill's batch answers for the whole crop. Kind 2 with a batch outside category 5 is
        // rebuilt, and so is kind 0 with a batch inside it; kind 1 never gets here and keeps the
        // batches it has.
        const bool rebuild = batch == nullptr ||
                             (visibility == 0 && batch->fCategory == kDeEmphasizedScreenSelector) ||
                             (visibility == 2 && batch->fCategory != kDeEmphasizedScreenSelector);
        if (rebuild)
            PrepareCrop(crop, instance, camera);
    }

    GLStateMgr& states = *fGLStateMgr;
    using GL::StencilAction;
    PushState(states, states.fStencilTest, true, &GLStateMgr::SetStencilTest);
    // Each pixel the fill covers gets the reference 4, whatever the stencil held. With the depth
    // test off below, parts of the fill behind scene geometry are marked too.
    states.PushStencilFunc(StencilFuncState{GL::CompareFunc::ALWAYS, kCropBit, kCropBit});
    states.PushStencilOp(StencilOpState{StencilAction::REPLACE, StencilAction::REPLACE, StencilAction::REPLACE});
    PushState(states, states.fColorMask, ColorMaskState{false, false, false, false}, &GLStateMgr::SetColorMask);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    PushCamera(&camera);
    DrawCropMeshes(crop, instance, camera, 0);
    PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    states.PopStencilFunc();
    states.PopStencilOp();
    // From here a pixel passes only if its stencil value has bit 4: 5 passes, 3 does not. KEEP
    // stops the cropped drawing from wearing the mark away.
    states.PushStencilFunc(StencilFuncState{GL::CompareFunc::EQUAL, kCropBit, kCropBit});
    states.PushStencilOp(StencilOpState{StencilAction::KEEP, StencilAction::KEEP, StencilAction::KEEP});
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopCamera();
    return true;
}

// Needs the crop, instance and camera of the matching push, with fKind not turned to 3 in between,
// as the early return pops nothing.
void RenderEngine::PopScreenCrop(GraphicObject& crop, InstanceMetaData& instance, Camera& camera)
{
    if (instance.fKind == 3)
        return;
    GLStateMgr& states = *fGLStateMgr;
    using GL::StencilAction;
    // These two take off the EQUAL test and KEEP operations that PushScreenCrop left in force.
    states.PopStencilFunc();
    states.PopStencilOp();
    // Clear the crop's bit where the fill lies.
    states.PushStencilFunc(StencilFuncState{GL::CompareFunc::ALWAYS, 0, kCropBit});
    states.PushStencilOp(StencilOpState{StencilAction::REPLACE, StencilAction::REPLACE, StencilAction::REPLACE});
    PushState(states, states.fColorMask, ColorMaskState{false, false, false, false}, &GLStateMgr::SetColorMask);
    PushState(states, states.fDepthTest, false, &GLStateMgr::SetDepthTestEnabled);
    PushCamera(&camera);
    DrawCropMeshes(crop, instance, camera, 0);
    PopState(states, states.fColorMask, &GLStateMgr::SetColorMask);
    states.PopStencilFunc();
    states.PopStencilOp();
    PopState(states, states.fStencilTest, &GLStateMgr::SetStencilTest);
    // The border over everything, with the colour writes and stencil test
    // of before the crop and the depth test still off.
    DrawCropMeshes(crop, instance, camera, 1);
    PopState(states, states.fDepthTest, &GLStateMgr::SetDepthTestEnabled);
    PopCamera();
}

}  // namespace Quorv
