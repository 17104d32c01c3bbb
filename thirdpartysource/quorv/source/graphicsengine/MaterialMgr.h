#pragma once
// Turns what the host's material provider describes into Material records
// with GPU textures. Materials are made on any thread; GL work happens only on
// the engine's GL thread, so textures made elsewhere wait in fPendingUploads
// until the GL thread uploads them.

#include "common/SceneProviders.h"
#include "graphicsengine/Material.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorv {

class GraphicObject;

class IBackgroundProvider;
class IMaterialProvider;
class ImageTexture;
struct ImageHolder;
class Systems;


// The hatch definition texture the planar shaders read: 3n + 2 texels of four floats.
std::vector<float> BuildHatchTexels(const HatchDefinition& hatch);
// The 128 x 1 RGBA gradient ramp.
std::vector<uint8_t> BuildGradientRamp(const std::vector<GradientKey>& keys);
// floor(log2(max(width, height))).
int32_t MaxMipLevel(int32_t width, int32_t height);

// A background as the background renderer reads it.
struct BackgroundData {
    ImageTexture* fImage = nullptr;
    ImageTexture* fSkyImages[6] = {};
    int32_t fSkyAvgColors[6][3] = {};
    float fColor1[3] = {0, 0, 0};
    float fColor2[3] = {0, 0, 0};
    double fQuadVars[4][3] = {};
    float fHorizonColorBottom1[3] = {0.9f, 0.95f, 0.85f};
    float fHorizonColorBottom2[3] = {0.4f, 0.6f, 0.3f};
    float fHorizonColorTop1[3] = {0.9f, 0.9f, 1.0f};
    float fHorizonColorTop2[3] = {0.2f, 0.4f, 0.9f};
    uint64_t fID = 0;
    uint16_t fType = 0;
    uint64_t fRenderDataIndex = ~uint64_t(0);
    uint8_t fDirty = 1;  // bit 0: horizon colour

    BackgroundData() = default;
    ~BackgroundData();
    BackgroundData(const BackgroundData&) = delete;
    BackgroundData& operator=(const BackgroundData&) = delete;
};

// The host's images of textured planar meshes.
class IImageProvider {
public:
    virtual ~IImageProvider() = default;
    // The image of the texture ID at the requested size for the owner
    // object; false when there is none. The pixels stay the provider's.
    virtual bool GetImage(uint64_t textureID, float size, uint64_t ownerObjectID, const void*& pixels,
                          int32_t& width, int32_t& height, int32_t& bytesPerPixel, int32_t& rowBytes) = 0;
};

class MaterialMgr {
public:
    explicit MaterialMgr(Systems* owner);
    ~MaterialMgr();

    // Creates and registers the material once; nothing for a known id or no provider.
    void CreateMaterial(uint64_t id, const float defaultColor[4], IMaterialProvider* provider);
    // The material of the host's id, created from the provider when missing;
    // empty when the provider cannot make one.
    std::shared_ptr<Material> GetOrCreateMaterial(uint64_t id, const float color[4], IMaterialProvider* provider);
    // Creates a background record and registers it under its identifier,
    // replacing an earlier one (on the GL thread: images are uploaded at once).
    BackgroundData* CreateBackground(IBackgroundProvider* provider);
    // Destroys the background under the key (its textures' GL storage goes
    // with it) after the render engine let go of it; nothing for an unknown key.
    void RemoveBackground(uint64_t key);
    void GenerateSkyboxTextures(IBackgroundProvider* provider, BackgroundData& record);
    // On the GL thread: uploads the textures of materials made elsewhere.
    size_t UploadPendingTextures();
    // The frame's texture work, on the GL thread, given the holders of the
    // scene's text meshes with their texture IDs. Neither waits for the
    // lock: a busy manager is left for the next frame. Pass 1 (the last
    // pass of a frame that asks for complete data) has no time budget.
    // Apply: the filed textures go into their holders in key order within
    // the budget (one without a holder is released), then every material
    // made elsewhere is uploaded. Release: the drops empty their holders
    // from the oldest on within the budget, then every deferred release
    // of a material that is no longer held is finished. Both answer
    // whether filed textures are left.
    bool ApplyPendingTextures(const std::vector<std::pair<ImageHolder*, uint64_t>>& holders, int32_t pass);
    bool ReleasePendingTextures(const std::vector<std::pair<ImageHolder*, uint64_t>>& holders, int32_t pass);
    // Milliseconds of texture work per frame.
    int64_t fTextureBudgetMs = 100;
    std::shared_ptr<Material> Find(uint64_t id);
    size_t PendingUploadCount();
    // Lets go of the materials no mesh of the objects uses, each as
    // ReleaseOrDefer does. Answers how many were let go at once.
    size_t DeleteUnusedMaterials(std::map<uint64_t, GraphicObject>& objects);
    // Lets go of one material whoever uses it, as ReleaseOrDefer does.
    // Answers whether it went at once.
    bool DeleteMaterialNoChecks(int64_t id);
    // With fLock held: on the owner thread a material that is not held
    // leaves the table at once (its textures' GL storage goes with the last
    // reference, and a pending upload of it is dropped). A held material, or
    // any material released from another thread, stays in the table and is
    // recorded in fPendingDeletes (with the reference it is held by), which
    // ReleasePendingTextures finishes on the owner thread. Unknown IDs are
    // ignored. Answers whether it went at once.
    bool ReleaseOrDefer(int64_t id);

    // On the render pass (the GL thread): a texture filed for the ID goes
    // into the holder (uploaded, the old one released); an ID to drop
    // empties the holder. Answers whether the holder changed.
    bool AdoptPendingTexture(ImageHolder& holder, uint64_t textureID);
    bool HasPendingImageTextures();

    // The members keep the manager's own names; the engine's material
    // operations know fOwner as its systems, fPendingDeletes as its deferred
    // releases and fLock as its materials lock.
    Systems* fOwner;
    std::map<int64_t, std::shared_ptr<Material>> fPendingUploads;
    // The releases that were not done at once.
    std::map<int64_t, std::shared_ptr<Material>> fPendingDeletes;
    std::recursive_mutex fLock;
    std::map<int64_t, std::shared_ptr<Material>> fMaterials;
    std::map<uint64_t, std::unique_ptr<BackgroundData>> fBackgrounds;
    // Image textures of textured planar meshes made while no background
    // context could upload them, by texture ID, for the render pass to
    // adopt; and the IDs whose texture is to be dropped, oldest first.
    std::map<uint64_t, ImageTexture*> fPendingTextures;  // owned
    std::vector<uint64_t> fTexturesToDrop;
    // Materials listed here are never released at once.
    std::map<int64_t, std::shared_ptr<Material>> heldMaterials;

private:
    bool OnGLThread() const;
};

}  // namespace Quorv
