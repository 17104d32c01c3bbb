#include "renderengine/ShadowMgr.h"

#include "common/Systems.h"
#include "geometryengine/GeometryEngine.h"
#include "gl/FrameBuffer.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"

namespace Quorv {

ShadowMgr::ShadowMgr(Systems* systems) : fSystems(systems)
{
    if (RenderingCapabilities::Instance().advancedRendering != 0) {
        fShadowFBO = std::make_unique<FrameBuffer>();
        fShadowFBO->GenerateFBOID();
    }
    fShadowMapSize = 1024;
    fNumSubViewFrustums = 2;
    // Image format 5 is the depth format of the shadow maps.
    fMaxTextureSize = LargestTextureSize(5, GL::PixelFormat::DEPTH_COMPONENT);
    // The cameras come from the owner's geometry engine, and with it the
    // identifier under which the light cameras' culling records are kept
    // (taken at the first regeneration when no geometry engine is there yet).
    // Two rules meet here: the shadow manager's construction layout starts
    // these identifiers at 0, while the shadow passes' own description gives
    // the shadow cameras a new identifier from the geometry engine's pool at
    // construction. The shadow passes, which own the identifier and hand it
    // to the culling, settle it.
    if (GeometryEngine* geometry = systems != nullptr ? systems->GeometryEngineIfAny() : nullptr) {
        fCameras = &geometry->GetCameras();
        fCameraID = geometry->NewID();
        fCullingID = geometry->NewCullingID();
    }
    for (ImageTexture*& texture : fDataTextures)
        texture = new ImageTexture(systems);
}

ShadowMgr::~ShadowMgr()
{
    ReleaseGroundPlane();
    fAtlases.clear();
    fAtlasSizes.clear();
    fShadowFBO.reset();
    for (ImageTexture*& texture : fDataTextures) {
        ReleaseImageTexture(texture);
        texture = nullptr;
    }
}

}  // namespace Quorv
