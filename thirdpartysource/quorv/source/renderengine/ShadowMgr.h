#pragma once
// The shadow manager as the render engine creates it: the shadow framebuffer,
// the three shadow-data textures, the ground-plane object and instance, and
// the regeneration timing and split settings the shadow passes start from.
// The shadow passes themselves come with the lighting engine.

#include "geometryengine/GraphicObject.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorv {

class FrameBuffer;
class ImageTexture;
class Systems;

class ShadowMgr {
public:
    // Needs the GL context current: it names the shadow framebuffer (shader
    // path only) and asks GL for the largest depth texture.
    explicit ShadowMgr(Systems* systems);
    ~ShadowMgr();
    ShadowMgr(const ShadowMgr&) = delete;
    ShadowMgr& operator=(const ShadowMgr&) = delete;

    Systems* fSystems;
    void* fCameras = nullptr;
    void* fSpotList = nullptr;
    void* fDirList = nullptr;
    void* fPointList = nullptr;
    bool fAutotuneRefresh = false;
    std::array<float, 4> fNearPoint{0, 0, 0, 1};
    std::array<float, 4> fFarPoint{0, 0, 0, 1};
    float fSplitNear = 0;
    float fSplitFar = 0;
    double fInvProj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t fNumSubViewFrustums = 2;
    int32_t fShadowMapSize = 1024;
    std::vector<double> fSplits;
    std::vector<std::shared_ptr<ImageTexture>> fAtlases;
    std::vector<std::pair<int32_t, int32_t>> fAtlasSizes;
    std::vector<float> fDirShadowData, fSpotShadowData, fPointShadowData;
    std::unique_ptr<FrameBuffer> fShadowFBO;
    int32_t fMaxTextureSize = 0;
    double fShadowMapRegenDelay = 0.3;
    double fNextRegenTime = 0;
    bool fForceRegen = false;
    bool fShadowsEnabled = false;
    bool fUseGroundPlane = false;
    GraphicObject fGroundPlane;
    InstanceMetaData fGroundPlaneInstance;
    double fGroundPlaneCenter[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    bool fShadowDataChanged = false;
    std::array<ImageTexture*, 3> fDataTextures{};  // directional, spot, point
    std::array<int32_t, 3> fDataTextureUnits{0, 0, 0};
    int32_t fAutotuneState = 0;
    // 0 off, 1 shadow-mapped lighting, 2 ground shadows.
    int32_t fShadowMode = 0;
    bool fShadowPass = false;
    bool fGroundPlaneActive = false;
};

}  // namespace Quorv
