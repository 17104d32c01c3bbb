// The sorted transparent pass: the top level of the transparent draw list,
// ordered by view depth (far first), drawn with blending and without depth
// writes. Items of negative order value are stacked items, drawn as lit
// meshes; the others are 2D items handed to the 2D pass in runs.
#include "renderengine/RenderEngine.h"

#include "geometryengine/CageAdornments.h"

#include "common/EngineExceptions.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/VBOManager.h"
#include "gl/GLStateMgr.h"
#include "gl/ImageTexture.h"
#include "gl/ShaderProgram.h"
#include "graphicsengine/Material.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <algorithm>
#include <new>
#include <cmath>

namespace Quorv {

namespace {

constexpr const char* kTransparentName = "Quorv::RenderEngine::RenderTransparentObjects";
// The stacked items' program choice reports as the forward step it belongs to.
constexpr const char* kTransparentForwardName = "Quorv::RenderEngine::RenderTransparentObjects_Forward";
constexpr int kTransparentProgramLine = 1702;
constexpr int32_t kNoShadows = 0x400;
// Stacked items drawn into shadow maps need this much opacity.
constexpr float kMinShadowOpacity = 0.3f;
constexpr int32_t kShadowMapProgram = 487;

}  // namespace

bool TransparentOrder(const DrawList2DData& a, const DrawList2DData& b, bool byOrderValue)
{
    if (byOrderValue)
        return a.fStackingValue < b.fStackingValue;
    if (std::abs(a.fDepth - b.fDepth) < 1e-6)
        return a.fStackingValue < b.fStackingValue;
    return a.fDepth < b.fDepth;
}

TextureUnitCompletion RenderEngine::BindTexturesForItem(const Material* holder, uint8_t modulate, uint8_t repeatU,
                                                        uint8_t repeatV, bool translucent)
{
    TextureUnitCompletion done = BindGroupTexture(holder, modulate, repeatU, repeatV);
    ShaderProgram* program = fActiveProgram.get();
    const ImageTexture* alpha = holder != nullptr ? holder->fSecondTexture.get() : nullptr;
    const int32_t unit = fAlphaTextureUnit;
    if (alpha != nullptr) {
        if (unit >= 0 && fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), alpha->fGLName))
            done.Add(static_cast<uint32_t>(unit));
        if (program != nullptr) {
            program->Uniform1i(u_AlphaTexture, unit);
            program->Uniform1f(u_AlphaTextureActive, 1.0f);
        }
    } else {
        if (holder == nullptr && unit >= 0 && fGLStateMgr->PushTextureUnit(static_cast<uint32_t>(unit), 0u))
            done.Add(static_cast<uint32_t>(unit));
        if (program != nullptr)
            program->Uniform1f(u_AlphaTextureActive, 0.0f);
    }
    if (program != nullptr)
        program->Uniform1f(u_Translucent, translucent ? 1.0f : 0.0f);
    return done;
}

void RenderEngine::RenderStackedItems(std::vector<DrawList2DData>& items)
{
    if (items.empty())
        return;
    double eye[3] = {0, 0, 0};
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fVAO, states.fVAO.empty() ? 0u : states.fVAO.back(), &GLStateMgr::SetVertexArray);
    bool first = true;
    int32_t lastMode = 0;
    bool lastOverlay = false;
    TextureUnitCompletion shadowUnits;
    for (const DrawList2DData& item : items) {
        const Mesh* mesh = item.fMesh;
        if (mesh == nullptr || !GeometryAccepted(mesh))
            continue;
        const Material* material = mesh->fMaterialRecord;
        if (fShadowMgr->fGeneratingShadowMaps && mesh->fColor[3] < kMinShadowOpacity)
            continue;
        const bool takesNoShadows = (mesh->fFlags & kNoShadows) != 0;
        const int32_t mode = takesNoShadows ? 0 : fShadowMgr->fShadowMode;
        const bool overlay = mesh->fCageAttributes != nullptr;
        if (first || mode != lastMode || overlay != lastOverlay) {
            first = false;
            lastMode = mode;
            lastOverlay = overlay;
            shadowUnits();
            SelectTransparentProgram(mode, overlay ? 1 : 0, shadowUnits, eye, rotation);
        }
        // Translucent unless it takes shadows and its opacity is full.
        const bool translucent = takesNoShadows || mesh->fHasAlpha != 0;
        const ImageTexture* texture = material != nullptr ? material->fColorTexture.get() : nullptr;
        TextureUnitCompletion textures = BindTexturesForItem(material, texture != nullptr ? texture->modulate : 0,
                                                             mesh->fRepeatU, mesh->fRepeatV, translucent);
        if (mesh->fCageAttributes != nullptr)
            SetMeshEditOverlay(mesh->fCageAttributes);
        RenderMesh(*mesh, item.fTransform, eye, rotation, item.fOrigin, item.fIndexOffset, item.fVertexArray,
                   item.fDetailLevel, false, static_cast<int32_t>(item.fStackingValue));
        textures();
    }
    shadowUnits();
    ResetUploadCaches();
    PopState(states, states.fVAO, &GLStateMgr::SetVertexArray);
    if (QueuesClear())
        items.clear();
}

bool RenderEngine::SelectTransparentProgram(int32_t mode, int32_t overlay, TextureUnitCompletion& shadowUnits,
                                            double eye[3], double rotation[9])
{
    std::shared_ptr<ShaderProgram> program;
    if (ShaderMgr* shaders = GetShaderMgr())
        program = mode == 2                         ? shaders->ProgramAt(ShaderMgr::kGroundShadowEntry)
                  : fShadowMgr->fGeneratingShadowMaps ? shaders->ProgramAt(kShadowMapProgram)
                                                    : SelectForwardProgram(mode, overlay != 0, 18);
    // A missing program is checked even when none is current either, so
    // the set-up never uploads through a null program.
    if (program != fActiveProgram || program == nullptr) {
        if (!VERIFYMSG(kTransparentForwardName, kTransparentProgramLine, MakeCurrent(program),
                       "Shader failed to load, part of rendering will fail"))
            return false;
        fTextureUnitsInUse = 0;
    }
    ResetUploadCaches();
    fObjectTextureUnit = ReserveTextureUnits(1);
    fAlphaTextureUnit = ReserveTextureUnits(1);
    fShadowMgr->ReserveShadowUnits(*this);
    // The shared pass steps' description hands the light step this pass's
    // eye and rotation; the forward object pass's description, which
    // defines that step, has it take no arguments and place the lights by
    // the top camera's view alone. The owner's form holds: the eye and
    // rotation go to the draw state below, where the meshes are placed.
    SetLightUniforms();
    if (mode != 0)
        shadowUnits = fShadowMgr->BindShadowUniforms(*this);
    SetCameraUniforms(eye, rotation);
    return true;
}

void RenderEngine::FlushTransparent2DRun(std::vector<DrawList2DData>& run, bool& prepared, bool hiddenLine)
{
    if (run.empty())
        return;
    if (!prepared && !hiddenLine) {
        prepared = true;
        PushDepthStencilTexture();
    }
    std::vector<std::vector<Batch*>*> scratch;
    Render2DObjects(run, scratch, true, false, false, hiddenLine);
    run.clear();
}

void RenderEngine::RenderTransparentObjects(bool hiddenLine, bool unsorted)
{
    try {
        DrawTransparentObjects(hiddenLine, unsorted);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(1681, kRenderEngineSource);
    }
}

void RenderEngine::DrawTransparentObjects(bool hiddenLine, bool unsorted)
{
    if (!VERIFYMSG(kTransparentName, __LINE__, !fTransparentDrawList.empty(),
                   "fTransparentDrawList should always have 1 entry.  Probably an unmatched push/pops were called."))
        return;
    std::vector<DrawList2DData>& top = fTransparentDrawList.back();
    if (top.empty())
        return;
    std::sort(top.begin(), top.end(), [hiddenLine](const DrawList2DData& a, const DrawList2DData& b) {
        return TransparentOrder(a, b, hiddenLine);
    });
    GLStateMgr& states = *fGLStateMgr;
    PushState(states, states.fDepthMask, IsDepthRender() || fShadowMgr->fGeneratingShadowMaps, &GLStateMgr::SetDepthMask);
    // 2D items, stacked items and the items of another render key; the
    // lists are kept from frame to frame.
    std::vector<DrawList2DData>& flat = fTransparentFlat;
    std::vector<DrawList2DData>& stacked = fTransparentStacked;
    std::vector<DrawList2DData>& kept = fTransparentKept;
    flat.clear(), stacked.clear(), kept.clear();
    // A run of 2D items stacks by its order values against the other runs
    // of the frame, on the depth-stencil texture,
    // not against the scene's depth; the 3D items between runs go back to
    // the scene's depth.
    bool targetPrepared = false;
    auto flush = [&]() { FlushTransparent2DRun(flat, targetPrepared, hiddenLine); };
    auto drawStacked = [&]() {
        if (!unsorted || stacked.empty())
            return;
        if (targetPrepared && !hiddenLine) {
            targetPrepared = false;
            PopDepthStencilTexture();
        }
        fTextureUnitsInUse = 0;
        RenderStackedItems(stacked);
        // Emptied whatever the queue-clearing switch says: kept, the items
        // would be blended again over themselves at every later 2D item and
        // at the end of the pass while a render keeps its queues.
        stacked.clear();
    };
    for (const DrawList2DData& item : top) {
        if (item.fMesh != nullptr && !GeometryAccepted(item.fMesh))
            continue;
        if (item.fRenderKey != fTargetOverride) {
            kept.push_back(item);
        } else if (item.fStackingValue < 0) {
            flush();
            stacked.push_back(item);
        } else {
            drawStacked();
            flat.push_back(item);
        }
    }
    flush();
    drawStacked();
    if (targetPrepared)
        PopDepthStencilTexture();
    ResetUploadCaches();
    top.swap(kept);
    PopState(states, states.fDepthMask, &GLStateMgr::SetDepthMask);
}

bool RenderEngine::UpdateStackingOrder(GraphicObject& object, uint16_t displayMode, uint64_t meshIndex)
{
    // Kept for callers that change a stacking order without rebuilding the
    // mesh; every call is reported so that such callers are found.
    VERIFYMSG("Quorv::RenderEngine::UpdateStackingOrder", __LINE__, false, "do not call");
    GraphicObject::MeshList* meshes = object.GetMeshes(displayMode);
    if (meshes == nullptr || meshIndex >= meshes->size())
        return false;
    Mesh& mesh = (*meshes)[meshIndex];
    for (auto& entry : object.fInstances) {
        InstanceMetaData& instance = entry.second;
        if (!instance.HasRenderData(mesh))
            continue;
        RenderData* rd = instance.RenderData(mesh);
        BatchBacking* backing = rd->fBacking;
        if (backing == nullptr)
            continue;
        // The blocks are read under the record's lock, written after it:
        // the backing's locks come before a record's.
        std::vector<std::pair<uint64_t, const MemBlock*>> blocks;
        {
            std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
            for (uint64_t level = 0; level < mesh.fDetailLevels.size(); ++level)
                if (LODIndexedData* lod = LevelOf(*rd, level); lod != nullptr && lod->fVertexBlock != nullptr)
                    blocks.emplace_back(level, lod->fVertexBlock);
        }
        const uint64_t stride = backing->Format().bytesPerVertex;
        const float value = StackingValue(mesh, instance);
        VBODataStore& store = backing->Vertices().DataStore();
        for (const auto& [level, block] : blocks) {
            const uint64_t vertices = std::min<uint64_t>(mesh.fDetailLevels[level].VertexCount(), block->fEntityCount);
            if (stride * vertices == 0)
                continue;
            // The stacking value is the w of every position.
            for (uint64_t v = 0; v < vertices; ++v)
                store.Copy((block->fBlockOffset + v) * stride + 3 * sizeof(float), sizeof value, &value);
        }
        for (const auto& block : blocks)
            backing->Modified(&mesh, &instance, block.first);
    }
    return true;
}

}  // namespace Quorv
