#pragma once
// The shadow manager as the render engine creates it: the shadow framebuffer,
// the three shadow-data textures, the ground-plane object and instance, and
// the regeneration timing and split settings the shadow passes start from.
// Each regeneration splits the view camera's frustum, fits one light frustum
// per sub-view frustum and directional light (six per point light, one per
// spot light), packs a depth tile per light frustum into as few atlases as
// GL allows and draws the scene's depth into each through the geometry
// engine's culled drawing.

#include "common/ViewRecords.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "renderengine/LightSet.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Quorv {

class Batch;
class FrameBuffer;
class ImageTexture;
class RenderEngine;
class ShaderProgram;
class Systems;
struct TextureUnitCompletion;

// Where one light frustum's tile lies: atlas, origin in pixels and as a
// fraction of the atlas, side.
struct AtlasSlot {
    int32_t fAtlas = 0;
    int32_t fX = 0;
    int32_t fY = 0;
    float fU = 0;
    float fV = 0;
    int32_t fSize = 0;
};

using Matrix4 = std::array<double, 16>;

// One light's frusta in one sub-view frustum.
struct LightShadowFrusta {
    size_t fFrustumCount = 0;
    std::vector<Matrix4> fViewProj;
    std::vector<Matrix4> fView;
    std::vector<Matrix4> fProj;
    std::vector<AtlasSlot> fSlots;
    std::vector<bool> fRenderMask;  // the frustum can show something: its tile is drawn
    int32_t fKind = 0;              // 0 directional, 1 point, 2 spot
};

struct SubViewFrustum {
    double fNear = 0;  // eye-space distances of its near and far planes
    double fFar = 0;
    std::vector<LightShadowFrusta> fLights;  // directional, then spot, then point lights
};

struct ShadowOptions {
    bool fDelayedRegeneration = false;
    double fFrameTime = 0;  // seconds the last frame took
    // 0 autotuned splits blended with the last; 1 autotuned alone; 2 fixed
    // splits, the stored extreme points reset each frame; 3 fixed, no read-back.
    int32_t fAutotuneMode = 0;
};

// The light frusta of a view (view and projection of the camera) split at
// `splits` (fractions of its near-to-far depth), for a scene in the box of
// the eight `sceneCorners`. Lights come directional, spot, point.
void ComputeShadowFrusta(const double view[16], const double projection[16], const std::vector<double>& splits,
                         const std::array<std::array<double, 4>, 8>& sceneCorners, const LightList* dirLights,
                         const LightList* spotLights, const LightList* pointLights,
                         std::vector<SubViewFrustum>& frusta);
// Fits a perspective light frustum looking down -z of `lightView` around the
// view-frustum corners, within the scene box and the light's cone; false
// (identity projection, viewProj = lightView) when the light cannot see them.
bool FitPerspectiveShadowFrustum(const std::array<std::array<double, 4>, 8>& sceneCorners,
                                 const std::array<std::array<double, 3>, 8>& frustumCorners, const double lightView[16],
                                 double minNear, double halfAngle, double viewProj[16], double proj[16]);
// The standard orthographic and perspective projections, column-major.
void OrthographicMatrix(double l, double r, double b, double t, double n, double f, double out[16]);
void FrustumMatrix(double l, double r, double b, double t, double n, double f, double out[16]);

class ShadowMgr {
public:
    // Needs the GL context current: it names the shadow framebuffer (shader
    // path only) and asks GL for the largest depth texture.
    explicit ShadowMgr(Systems* systems);
    ~ShadowMgr();
    ShadowMgr(const ShadowMgr&) = delete;
    ShadowMgr& operator=(const ShadowMgr&) = delete;

    // The frame's shadow step: regenerates when due, publishes for the lit
    // passes. True when the regeneration failed (no atlas could be made).
    bool BeginShadows();
    void EndShadows();
    void ReleaseShadowMaps();
    // The split positions, autotuned from the last read-back where it allows.
    void ComputeSplits(double& time);
    // The nearest and farthest shadowed points of the read-back autotune
    // texture, in the eye space of `inverseProjection`'s camera.
    bool GetAutotuneShadowData(const double inverseProjection[16], double& time, double nearest[3],
                               double farthest[3]);
    // The splits from two eye-space extreme points (the autotune step).
    void AutotuneSplits(const double nearest[3], const double farthest[3]);
    // Frusta, atlases and the depth pass; 0 on success.
    int32_t GenerateShadowMaps(const std::array<std::array<double, 4>, 8>& corners);
    // The skyline packer: 0 success, 1 more atlases than texture units, 2 an
    // atlas could not be allocated.
    int32_t AllocateShadowAtlases(std::vector<SubViewFrustum>& frusta, int32_t tileSize);

    // What a lit pass does when it makes a program current while shadows
    // are on (renderengine/ShadowBinding.cpp): the units of the atlases and,
    // when the shadow records live in textures, of the three data textures
    // come after the units the pass reserved already.
    void ReserveShadowUnits(RenderEngine& engine);
    // Uploads the shadow uniforms of the current program and binds the
    // atlases (and data textures); the answer restores the units it changed.
    TextureUnitCompletion BindShadowUniforms(RenderEngine& engine);
    // Eye space of `camera` to the eye space the shadow records were made
    // in (the view at the last regeneration); the identity without shadows.
    void SetEyeToShadowReference(const double eyeOffset[3], const double viewRotation[9]) const;
    void EyeToShadowReference(const Camera* camera, double out[16]) const;
    // Starts the read of the autotune target into its pixel buffer without
    // waiting for GL; a later frame's split computation maps the buffer.
    // False when there is no target or buffer yet.
    bool ReadAutotuneAsync();
    // Gives the lit passes of a colour frame (bit 0x0001 of `passFlags`,
    // not a depth-only frame) the autotune target as colour attachment 1 of
    // the engine's current framebuffer, cleared to zero, while they write it
    // (`fAutotuneState`) or the ground plane is drawn; answers whether it
    // attached. The lighting engine's BeginShadows sets those states, so the
    // frame's targets call this after it.
    bool ClearAutotuneAttachment(RenderEngine& engine, uint16_t passFlags);
    // The ground plane under the scene box, a square reaching far beyond it,
    // placed into batches of its own; nothing when its centre is unchanged.
    void UpdateGroundPlane();
    // Takes the ground plane out of its batches (before the backings go).
    void ReleaseGroundPlane();
    // Draws the shadowed parts of the ground plane with the ground-shadow
    // program, as the call-stream group "Ground Shadows"; answers whether
    // the call-stream groups still match afterwards.
    // The engine is the one the manager's systems link names.
    bool RenderGroundShadows();
    // Debug view: shows the depth of one shadow map (atlas `atlas`, drawn
    // with `projection`) with the near and far depths that projection maps
    // to; perspective for point and spot lights. False when there is no such
    // map or the projection cannot be inverted.
    bool ShowMapDepth(size_t atlas, const double projection[16], bool perspective) const;
    // A light's id is its place in the manager's lights (directional, then
    // spot, then point lights, as each sub-view frustum keeps them, from 0).
    // Its map: the atlas and projection of its first light frustum that got
    // a tile; false for -1, an id past the last light or a light without one.
    struct LightShadowMap {
        size_t fAtlas = 0;
        const double* fProjection = nullptr;
        bool fPerspective = false;
    };
    bool FindLightShadowMap(int64_t lightID, LightShadowMap& found) const;
    // The shadow-casting lights of the lists the lighting engine handed over.
    uint64_t CasterCount() const
    {
        uint64_t casters = 0;
        for (const LightList* list : {fSpotList, fDirList, fPointList})
            casters += list != nullptr && list->fNumShadowCasters > 0 ? static_cast<uint64_t>(list->fNumShadowCasters) : 0;
        return casters;
    }

    // The members in the order of the construction record; those the shadow
    // passes added for their own work follow after it.
    Systems* fSystems;
    // The view cameras, asked of the geometry engine at construction when
    // there is one, and refreshed by every BeginShadows.
    std::vector<Camera>* fCameras = nullptr;
    bool fAutotuneRefresh = false;
    std::array<float, 4> fNearPoint{0, 0, 0, 1};
    std::array<float, 4> fFarPoint{0, 0, 0, 1};
    float fSplitNear = 0;
    float fSplitFar = 0;
    double fInvProj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t fNumSubViewFrustums = 2;
    int32_t fShadowMapSize = 1024;
    // Two further counts of the record, kept at their construction values;
    // no pass reads them.
    int32_t fThirdCount = 1;
    int32_t fFourthCount = 3;
    std::vector<double> fSplits;
    std::vector<std::shared_ptr<ImageTexture>> fAtlases;
    std::vector<std::pair<int32_t, int32_t>> fAtlasSizes;
    std::vector<float> fDirShadowData, fSpotShadowData, fPointShadowData;
    std::unique_ptr<FrameBuffer> fShadowFBO;
    int32_t fMaxTextureSize = 0;
    std::vector<SubViewFrustum> fSubViewFrustums;
    double fShadowMapRegenDelay = 0.3;
    double fNextRegenTime = 0;
    bool fForceRegen = false;
    GraphicObject fGroundPlane;
    InstanceMetaData fGroundPlaneInstance;
    // An ordered map of the record that starts and stays empty.
    std::map<uint64_t, uint64_t> fGroundPlaneKeys;
    double fGroundPlaneCenter[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    bool fShadowDataChanged = false;
    bool fShadowsEnabled = false;
    bool fUseGroundPlane = false;
    std::array<ImageTexture*, 3> fDataTextures{};  // directional, spot, point
    // 0 off, 1 shadow-mapped lighting, 2 ground shadows.
    int32_t fShadowMode = 0;
    bool fGeneratingShadowMaps = false;
    uint64_t fCameraID = ~uint64_t(0);   // none yet: taken from the geometry engine's pool
    uint64_t fCullingID = ~uint64_t(0);  // the light cameras' culling records, apart from every view's
    // Set once a lit pass (not a shadow-map pass) has written the autotune
    // target; a new target or buffer starts without it.
    bool fAutotunePBOFilled = false;
    uint32_t fAutotunePBO = 0;
    ImageTexture* fAutotuneTexture = nullptr;
    const LightList* fSpotList = nullptr;
    const LightList* fDirList = nullptr;
    const LightList* fPointList = nullptr;
    GraphicObject* fGroundPlaneRef = nullptr;
    InstanceMetaData* fGroundPlaneInstanceRef = nullptr;
    // The material the ground plane is queued with (none: its mesh colour).
    Material* fGroundPlaneMaterial = nullptr;
    double fRegenView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t fFirstAtlasUnit = -1;
    int32_t fAutotuneState = 0;
    int32_t fPublishedSubViewFrustums = 0;
    bool fGroundPlaneActive = false;

    // Reserved per frame while shadows draw, -1 when a frame reserved none.
    std::array<int32_t, 3> fDataTextureUnits{0, 0, 0};
    ShadowOptions fShadowOptions;
    std::array<const std::vector<float>*, 3> fPublishedData{};
    std::vector<std::pair<float, float>> fAtlasResolutions;
    std::vector<ImageTexture*> fAtlasTextures;
    // The clock of the regeneration delay, seconds; replaceable for tests.
    double (*fClock)() = nullptr;
    // The frame's shading options, copied by the lighting engine.
    ShadingOptions fShadingOptions;
    std::list<Batch*> fGroundBatches;  // owned
};

}  // namespace Quorv
