#include "graphicsengine/MaterialMgr.h"

#include "geometryengine/GraphicObject.h"

#include "common/EngineExceptions.h"
#include "common/IBackgroundProvider.h"
#include "common/IRenderEngine.h"
#include "common/SceneProviders.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "gl/ImageTexture.h"
#include "gl/RenderingCapabilities.h"

#include <chrono>
#include <set>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace Quorv {

namespace {

const char* const kCreate = "Quorv::MaterialMgr::CreateMaterial";

bool ShaderPath()
{
    return RenderingCapabilities::Instance().advancedRendering != 0;
}

// A malloc'd copy the texture owns. A material provider keeps its images:
// the texture record it hands over names its pixels as the provider's own,
// which settles the material manager's "owns pixels" for the colour image;
// and the same provider answers the mask to the scene writers and the mesh
// access after the material is made, so a mask buffer taken over (and freed
// with its texture) would be read after it was gone.
void* CopyPixels(const void* pixels, uint64_t bytes)
{
    if (!pixels || bytes == 0)
        return nullptr;
    void* copy = std::malloc(bytes);
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, pixels, bytes);
    return copy;
}

int32_t FormatCode(int32_t bytesPerPixel, bool rgbOrder)
{
    switch (bytesPerPixel) {
    case 1: return 0;
    case 3: return rgbOrder ? 1 : 3;
    case 4: return rgbOrder ? 2 : 4;
    default: return 2;
    }
}

// Textures leave through ReleaseImageTexture: GL name, VRAM count and pixels.
std::shared_ptr<ImageTexture> MakeTexture(ImageTexture* texture)
{
    return std::shared_ptr<ImageTexture>(texture, [](ImageTexture* t) { ReleaseImageTexture(t); });
}

void SetMipmaps(ImageTexture& texture, GL::TextureEnumValue minFilter)
{
    texture.fMipmaps = true;
    texture.fBaseLevel = 0;
    texture.fMaxLevel = MaxMipLevel(texture.fWidth, texture.fHeight);
    texture.fMaxLOD = 1000;
    texture.fMinLOD = -1000;
    texture.fMagFilter = GL::TextureEnumValue::LINEAR;
    texture.fMinFilter = minFilter;
}

}  // namespace

std::vector<float> BuildHatchTexels(const HatchDefinition& hatch)
{
    const size_t n = hatch.layers.size();
    const size_t width = 3 * n + 2;
    std::vector<float> texels;
    texels.reserve(width * 4);
    texels.insert(texels.end(), {static_cast<float>(n), 1.0f / static_cast<float>(width),
                                 hatch.transparentBackground ? 1.0f : 0.0f, 0.0f});
    texels.insert(texels.end(), hatch.background, hatch.background + 4);
    for (const HatchLayer& layer : hatch.layers) {
        texels.insert(texels.end(), {layer.p0[0], layer.p0[1], layer.dashLength,
                                     layer.pixelWidth ? -layer.thickness : layer.thickness});
        texels.insert(texels.end(), layer.p2p3, layer.p2p3 + 4);
        texels.insert(texels.end(), layer.dashColor, layer.dashColor + 4);
    }
    return texels;
}

std::vector<uint8_t> BuildGradientRamp(const std::vector<GradientKey>& keys)
{
    std::vector<uint8_t> ramp(128 * 4, 0);
    if (keys.empty())
        return ramp;  // no keys: a transparent black ramp
    struct Stop {
        float position;
        float color[4];
    };
    std::vector<Stop> stops;
    auto add = [&](float position, const float* color) {
        Stop stop{position, {color[0], color[1], color[2], color[3]}};
        stops.push_back(stop);
    };
    if (keys.front().position > 0)
        add(0.0f, keys.front().color);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        add(keys[i].position, keys[i].color);
        float average[4];
        for (int c = 0; c < 4; ++c)
            average[c] = (keys[i].color[c] + keys[i + 1].color[c]) / 2;
        add(keys[i].position + (keys[i + 1].position - keys[i].position) * keys[i].midpoint, average);
    }
    add(keys.back().position, keys.back().color);
    if (keys.back().position < 1)
        add(1.0f, keys.back().color);
    for (int t = 0; t < 128; ++t) {
        const float x = static_cast<float>(t) / 127.0f;
        size_t pair = 0;
        while (pair + 2 < stops.size() && stops[pair + 1].position < x)
            ++pair;
        const Stop& a = stops[pair];
        const Stop& b = stops[std::min(pair + 1, stops.size() - 1)];
        const float span = b.position - a.position;
        const float f = span > 0 ? std::clamp((x - a.position) / span, 0.0f, 1.0f) : 1.0f;
        for (int c = 0; c < 4; ++c) {
            const float value = a.color[c] + (b.color[c] - a.color[c]) * f;
            // A key may carry a channel below 0, and a negative value has no
            // byte (its conversion is undefined): it is raised to 0 first.
            ramp[static_cast<size_t>(t) * 4 + c] = static_cast<uint8_t>(std::min(std::max(value, 0.0f), 1.0f) * 255);
        }
    }
    return ramp;
}

int32_t MaxMipLevel(int32_t width, int32_t height)
{
    const int32_t largest = std::max(width, height);
    return largest > 0 ? static_cast<int32_t>(std::floor(std::log2(static_cast<double>(largest)))) : 0;
}

BackgroundData::~BackgroundData()
{
    ReleaseImageTexture(fImage);
    for (ImageTexture*& face : fSkyImages)
        ReleaseImageTexture(face);
}

MaterialMgr::MaterialMgr(Systems* owner) : fOwner(owner) {}

bool MaterialMgr::AdoptPendingTexture(ImageHolder& holder, uint64_t textureID)
{
    ImageTexture* adopted = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        if (!OnGLThread())
            return false;
        auto drop = std::find(fTexturesToDrop.begin(), fTexturesToDrop.end(), textureID);
        if (drop != fTexturesToDrop.end()) {
            fTexturesToDrop.erase(drop);
            ReleaseImageTexture(holder.fTexture);
            holder.fTexture = nullptr;
            return true;
        }
        auto found = fPendingTextures.find(textureID);
        if (found == fPendingTextures.end())
            return false;
        adopted = found->second;
        fPendingTextures.erase(found);
    }
    ReleaseImageTexture(holder.fTexture);
    holder.fTexture = adopted;
    adopted->BindAndUpload(false);
    return true;
}

bool MaterialMgr::HasPendingImageTextures()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return !fPendingTextures.empty() || !fTexturesToDrop.empty();
}

MaterialMgr::~MaterialMgr()
{
    for (auto& [id, texture] : fPendingTextures)
        ReleaseImageTexture(texture);
}

bool MaterialMgr::OnGLThread() const
{
    return fOwner && fOwner->GetOwnerThread() == std::this_thread::get_id();
}

std::shared_ptr<Material> MaterialMgr::Find(uint64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    auto found = fMaterials.find(id);
    return found == fMaterials.end() ? nullptr : found->second;
}

std::shared_ptr<Material> MaterialMgr::GetOrCreateMaterial(uint64_t id, const float color[4],
                                                           IMaterialProvider* provider)
{
    // One hold across the look-up, the creation and the second look-up: a
    // release on the GL thread in between would leave the part without the
    // material it just made (the lock is recursive, so the inner holds stay).
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (std::shared_ptr<Material> found = Find(id))
        return found;
    CreateMaterial(id, color, provider);
    return Find(id);
}

size_t MaterialMgr::PendingUploadCount()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fPendingUploads.size();
}

void MaterialMgr::CreateMaterial(uint64_t id, const float defaultColor[4], IMaterialProvider* provider)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!provider || fMaterials.count(id))
        return;
    try {
        provider->SetMaterial(id);

        // The colour texture: a hatch definition, a gradient, or an image.
        std::vector<float> hatchTexels;
        std::vector<uint8_t> ramp;
        const void* sourcePixels = nullptr;
        void* ownedPixels = nullptr;
        int32_t width = 0, height = 0, bytesPerPixel = 0;
        uint64_t rowBytes = 0;
        bool rgbOrder = true;
        uint32_t externalName = 0;
        bool haveColor = false;
        HatchDefinition hatch;
        std::vector<GradientKey> keys;
        TextureImage image;
        if (provider->GetGradient(hatch)) {
            hatchTexels = BuildHatchTexels(hatch);
            width = static_cast<int32_t>(hatchTexels.size() / 4);
            height = 1;
            bytesPerPixel = 16;
            rowBytes = 16 * static_cast<uint64_t>(width);
            ownedPixels = CopyPixels(hatchTexels.data(), hatchTexels.size() * sizeof(float));
            haveColor = true;
        } else if (provider->GetImageList(keys) && !keys.empty()) {
            ramp = BuildGradientRamp(keys);
            width = 128;
            height = 1;
            bytesPerPixel = 4;
            rowBytes = 512;
            ownedPixels = CopyPixels(ramp.data(), ramp.size());
            haveColor = true;
        } else if (provider->GetColorTexture(image)) {
            sourcePixels = image.pixels;
            width = image.width;
            height = image.height;
            bytesPerPixel = image.channels;
            rowBytes = static_cast<uint64_t>(image.bytesPerRow > 0 ? image.bytesPerRow : image.width * image.channels);
            rgbOrder = image.trailing != 0;
            externalName = image.externalTexture;
            haveColor = true;
            // Pixels or a texture made elsewhere: exactly one of the two.
            VERIFYMSG(kCreate, __LINE__, (sourcePixels != nullptr) != (externalName != 0),
                      "one or the other, not both");
            if (sourcePixels && width > 0 && height > 0)
                ownedPixels = CopyPixels(sourcePixels, rowBytes * static_cast<uint64_t>(height));
        }

        // The second image (the mask).
        const void* maskPixels = nullptr;
        int32_t maskWidth = 0, maskHeight = 0, maskBytes = 0, maskRow = 0;
        bool maskTransparent = true, maskOpaque = false;
        const bool haveMask = provider->GetMaskTexture(maskPixels, maskWidth, maskHeight, maskBytes, maskRow,
                                                       maskTransparent, maskOpaque);

        // Colour: mode 2 takes the caller's default, others the provider's rgb.
        int32_t mode = 1;
        float rgb[3] = {-1, -1, -1};
        provider->GetTextureColor(mode, rgb);
        float color[4];
        if (mode == 2)
            std::copy(defaultColor, defaultColor + 4, color);
        else
            color[0] = rgb[0], color[1] = rgb[1], color[2] = rgb[2], color[3] = -1.0f;
        const bool onGL = OnGLThread();

        std::shared_ptr<ImageTexture> colorTexture;
        if (haveColor && (ownedPixels || externalName != 0)) {
            const bool floats = bytesPerPixel == 16;
            colorTexture = MakeTexture(new ImageTexture(fOwner, id, ownedPixels, width, height, bytesPerPixel,
                                                        rowBytes, floats ? 0 : 2,
                                                        floats ? 2 : FormatCode(bytesPerPixel, rgbOrder), true,
                                                        !floats));
            if (floats)
                colorTexture->fInternalFormat = 12;
            colorTexture->fExternalName = externalName;
            if (ShaderPath()) {
                if (floats) {
                    colorTexture->fMipmaps = false;
                    colorTexture->fMagFilter = GL::TextureEnumValue::NEAREST;
                    colorTexture->fMinFilter = GL::TextureEnumValue::NEAREST;
                } else {
                    SetMipmaps(*colorTexture, GL::TextureEnumValue::LINEAR_MIPMAP_LINEAR);
                }
            }
            if (onGL)
                colorTexture->BindAndUpload(false);
        }

        std::shared_ptr<ImageTexture> secondTexture;
        if (haveMask && maskPixels && maskWidth > 0 && maskHeight > 0) {
            const uint64_t maskRowBytes =
                static_cast<uint64_t>(maskRow > 0 ? maskRow : maskWidth * std::max(maskBytes, 1));
            void* copy = CopyPixels(maskPixels, maskRowBytes * static_cast<uint64_t>(maskHeight));
            const bool floats = maskBytes == 16;
            const int32_t format = maskBytes == 1 ? 0 : maskBytes == 3 ? 1 : 2;
            secondTexture = MakeTexture(new ImageTexture(fOwner, id, copy, maskWidth, maskHeight, maskBytes,
                                                         maskRowBytes, floats ? 0 : 2, format, true, !floats));
            if (floats)
                secondTexture->fInternalFormat = 12;
            // The provider's word on the mask holds over what its pixels show.
            secondTexture->fHasTransparency = maskTransparent;
            secondTexture->fMostlyOpaque = !maskOpaque;
            if (ShaderPath()) {
                if (floats) {
                    secondTexture->fMipmaps = false;
                    secondTexture->fMagFilter = GL::TextureEnumValue::NEAREST;
                    secondTexture->fMinFilter = GL::TextureEnumValue::NEAREST;
                } else {
                    SetMipmaps(*secondTexture, GL::TextureEnumValue::NEAREST_MIPMAP_NEAREST);
                }
            }
            if (onGL)
                secondTexture->BindAndUpload(false);
        }

        VERIFYMSG(kCreate, __LINE__, fMaterials.count(id) == 0,
                  "This code should only create materials. It should be assumed that this code is going to "
                  "create a material without one already being there.");
        auto material = std::make_shared<Material>(color, id, colorTexture, secondTexture, mode != 1);
        fMaterials[id] = material;
        if (!onGL)
            fPendingUploads[id] = material;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(274, __FILE__);
    }
}

bool MaterialMgr::ReleaseOrDefer(int64_t id)
{
    auto it = fMaterials.find(id);
    if (it == fMaterials.end())
        return false;
    auto held = heldMaterials.find(id);
    if (held == heldMaterials.end() && OnGLThread()) {
        // The GPU storage goes now, on the thread that holds the context,
        // even while a reference to the material lives elsewhere (an export
        // provider); an upload still waiting for this thread is moot now.
        if (Material* material = it->second.get()) {
            ReleaseTexture(material->fColorTexture.get());
            ReleaseTexture(material->fSecondTexture.get());
            ReleaseTexture(material->fThirdTexture.get());
        }
        fPendingUploads.erase(id);
        fPendingDeletes.erase(id);
        fMaterials.erase(it);
        return true;
    }
    // A held material keeps the reference it is held by; one released from
    // another thread keeps its own until the owner thread lets it go.
    fPendingDeletes[id] = held != heldMaterials.end() ? held->second : it->second;
    return false;
}

size_t MaterialMgr::DeleteUnusedMaterials(std::map<uint64_t, GraphicObject>& objects)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    std::set<uint64_t> used;
    for (auto& entry : objects)
        entry.second.ForEachMesh(CollectMaterialsVisitor(used));
    std::vector<uint64_t> unused;
    for (const auto& [id, material] : fMaterials)
        if (used.count(id) == 0 && material)
            unused.push_back(id);
    size_t released = 0;
    for (uint64_t id : unused)
        released += ReleaseOrDefer(id) ? 1 : 0;
    return released;
}

bool MaterialMgr::DeleteMaterialNoChecks(int64_t id)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return ReleaseOrDefer(id);
}

size_t MaterialMgr::UploadPendingTextures()
{
    if (!OnGLThread())
        return 0;
    std::map<int64_t, std::shared_ptr<Material>> pending;
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        pending.swap(fPendingUploads);
    }
    for (auto& [id, material] : pending) {
        for (ImageTexture* texture : {material->fColorTexture.get(), material->fSecondTexture.get()})
            if (texture && !texture->fUploaded)
                texture->BindAndUpload(false);
    }
    return pending.size();
}

namespace {

// The frame's texture work stops once the budget is spent (tested before each
// step); the final pass of a frame that asks for complete data has none.
class TextureBudget {
public:
    TextureBudget(int64_t budgetMs, int32_t pass) : fBudgetMs(pass == 1 ? -1 : budgetMs) {}
    bool Spent() const
    {
        return fBudgetMs >= 0 && std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - fStart)
                                         .count() >= fBudgetMs;
    }

private:
    int64_t fBudgetMs;
    std::chrono::steady_clock::time_point fStart = std::chrono::steady_clock::now();
};

ImageHolder* HolderOf(const std::vector<std::pair<ImageHolder*, uint64_t>>& holders, uint64_t textureID)
{
    for (const auto& [holder, id] : holders)
        if (holder != nullptr && id == textureID)
            return holder;
    return nullptr;
}

}  // namespace

bool MaterialMgr::ApplyPendingTextures(const std::vector<std::pair<ImageHolder*, uint64_t>>& holders, int32_t pass)
{
    std::unique_lock<std::recursive_mutex> lock(fLock, std::try_to_lock);
    // A busy manager is left for the next frame. So is a call from a thread
    // other than the GL thread: a frame may be prepared from any thread, and
    // there the uploads and deletions would go to no context (a crash, or
    // textures deleted in a context that does not hold them).
    if (!lock.owns_lock() || !OnGLThread())
        return false;
    const TextureBudget budget(fTextureBudgetMs, pass);
    // The texture updates in key order: each goes into the holder of its
    // texture ID (the old texture released); one whose mesh is gone is
    // released.
    for (auto it = fPendingTextures.begin(); it != fPendingTextures.end();) {
        if (budget.Spent())
            break;
        ImageTexture* texture = it->second;
        ImageHolder* holder = HolderOf(holders, it->first);
        it = fPendingTextures.erase(it);
        if (holder == nullptr) {
            ReleaseImageTexture(texture);
            continue;
        }
        ReleaseImageTexture(holder->fTexture);
        holder->fTexture = texture;
        texture->BindAndUpload(false);
    }
    // The materials made off this thread, every one.
    for (auto& [id, material] : fPendingUploads) {
        (void)id;
        for (ImageTexture* texture : {material->fColorTexture.get(), material->fSecondTexture.get()})
            if (texture && !texture->fUploaded)
                texture->BindAndUpload(false);
    }
    fPendingUploads.clear();
    return !fPendingTextures.empty();
}

bool MaterialMgr::ReleasePendingTextures(const std::vector<std::pair<ImageHolder*, uint64_t>>& holders, int32_t pass)
{
    std::unique_lock<std::recursive_mutex> lock(fLock, std::try_to_lock);
    // Off the GL thread as in ApplyPendingTextures: nothing is released there.
    if (!lock.owns_lock() || !OnGLThread())
        return false;
    const TextureBudget budget(fTextureBudgetMs, pass);
    // The texture releases from the oldest on: the holder of the ID lets go.
    while (!fTexturesToDrop.empty() && !budget.Spent()) {
        if (ImageHolder* holder = HolderOf(holders, fTexturesToDrop.front())) {
            ReleaseImageTexture(holder->fTexture);
            holder->fTexture = nullptr;
        }
        fTexturesToDrop.erase(fTexturesToDrop.begin());
    }
    // Every release that waited for this thread, held or not: its textures
    // go, and it leaves the table unless a new material took its ID
    // meanwhile (that one is not the one released).
    for (auto& [id, material] : fPendingDeletes) {
        if (material) {
            ReleaseTexture(material->fColorTexture.get());
            ReleaseTexture(material->fSecondTexture.get());
            ReleaseTexture(material->fThirdTexture.get());
        }
        auto live = fMaterials.find(id);
        if (live != fMaterials.end() && live->second == material)
            fMaterials.erase(live);
    }
    fPendingDeletes.clear();
    return !fPendingTextures.empty();
}

namespace {

// A texture over a background image. With `adopt` the texture takes the
// provider's buffer over (malloc'd; freed with the texture, or at once when
// no texture is made of it); otherwise it gets a copy.
ImageTexture* BackgroundTexture(Systems* owner, uint64_t id, const BackgroundImage& image, int32_t formatCode,
                                bool adopt)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0) {
        if (adopt)
            std::free(const_cast<void*>(image.pixels));
        return nullptr;
    }
    const uint64_t rowBytes = static_cast<uint64_t>(
        image.rowBytes > 0 ? image.rowBytes : image.width * std::max(image.bytesPerPixel, 1));
    void* copy = adopt ? const_cast<void*>(image.pixels)
                       : CopyPixels(image.pixels, rowBytes * static_cast<uint64_t>(image.height));
    const bool floats = image.bytesPerPixel == 16;
    // Float channels are not bytes: the alpha analysis reads no such image.
    auto* texture = new ImageTexture(owner, id, copy, image.width, image.height, image.bytesPerPixel, rowBytes,
                                     floats ? 0 : 2, floats ? 2 : formatCode, true, !floats);
    if (floats)
        texture->fInternalFormat = 12;
    return texture;
}

void SkyFace(ImageTexture* texture)
{
    SetMipmaps(*texture, GL::TextureEnumValue::LINEAR_MIPMAP_LINEAR);
    texture->BindAndUpload(false);
    texture->SetWrap(2, 2);
}

}  // namespace

BackgroundData* MaterialMgr::CreateBackground(IBackgroundProvider* provider)
{
    if (!provider)
        return nullptr;
    auto record = std::make_unique<BackgroundData>();
    provider->GetColor1(record->fColor1);
    provider->GetColor2(record->fColor2);
    provider->GetBackgroundID(record->fID);
    if (!provider->GetBackgroundType(record->fType)) {
        LegacyBackgroundParameters legacy;
        legacy.fType = 2;
        legacy.fSecond = 0;
        if (provider->GetLegacyParameters(legacy))
            record->fType = legacy.fType;
    }
    provider->GetQuadVars(record->fQuadVars);
    switch (record->fType) {
    case 4: {
        BackgroundImage image;
        bool found = provider->GetRawImage(image);
        if (found)
            image.rgbOrder = false;
        else
            found = provider->GetImage(image);
        if (found) {
            record->fImage =
                BackgroundTexture(fOwner, record->fID, image, FormatCode(image.bytesPerPixel, image.rgbOrder), true);
            if (record->fImage)
                record->fImage->BindAndUpload(false);
        }
        break;
    }
    case 5:
    case 6: GenerateSkyboxTextures(provider, *record); break;
    case 7:
        record->fDirty |= 1;
        VERIFYMSG("Quorv::MaterialMgr::CreateBackground", __LINE__,
                  provider->GetHorizonColors(record->fHorizonColorTop1, record->fHorizonColorTop2,
                                             record->fHorizonColorBottom1, record->fHorizonColorBottom2),
                  "HorizonParameters required");
        break;
    default: break;
    }
    BackgroundData* result = record.get();
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fBackgrounds[result->fID] = std::move(record);
    return result;
}

void MaterialMgr::RemoveBackground(uint64_t key)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    auto found = fBackgrounds.find(key);
    if (found == fBackgrounds.end())
        return;
    // The main texture's GL name goes before the render engine lets go of
    // the background, the record (faces, main texture, pixels) after it, and
    // the entry last.
    BackgroundData* record = found->second.get();
    if (record != nullptr) {
        ReleaseTexture(record->fImage);
        if (fOwner != nullptr)
            if (IRenderEngine* engine = fOwner->RenderEngineIfAny())
                engine->RemoveBackground(record);
    }
    found->second.reset();
    fBackgrounds.erase(found);
}

void MaterialMgr::GenerateSkyboxTextures(IBackgroundProvider* provider, BackgroundData& record)
{
    std::vector<uint8_t> faces[6];
    int32_t averages[18] = {};
    int32_t width = 0, height = 0, bytesPerPixel = 0, rowBytes = 0;
    if (provider->GetSkyBoxParameters(faces, averages, width, height, bytesPerPixel, rowBytes)) {
        std::memcpy(record.fSkyAvgColors, averages, sizeof averages);
        const int32_t format = bytesPerPixel == 1 ? 0 : bytesPerPixel == 3 ? 3 : bytesPerPixel == 4 ? 4 : 2;
        for (int i = 0; i < 6; ++i) {
            if (faces[i].empty())
                continue;
            BackgroundImage image{faces[i].data(), width, height, bytesPerPixel, rowBytes, false};
            // A face list shorter than its size says is not read past its end.
            const uint64_t needed = static_cast<uint64_t>(rowBytes > 0 ? rowBytes : width * bytesPerPixel) *
                                    static_cast<uint64_t>(std::max(height, 0));
            if (!VERIFYMSG("Quorv::MaterialMgr::GenerateSkyboxTextures", __LINE__, faces[i].size() >= needed,
                           "sky face too small"))
                continue;
            if ((record.fSkyImages[i] = BackgroundTexture(fOwner, record.fID, image, format, false)))
                SkyFace(record.fSkyImages[i]);
        }
        return;
    }
    BackgroundImage images[6];
    if (!VERIFYMSG("Quorv::MaterialMgr::GenerateSkyboxTextures", __LINE__, provider->GetSkyImages(images),
                   "GetSkyImages or SkyBoxParameters required"))
        return;
    for (int i = 0; i < 6; ++i) {
        if (!VERIFYMSG("Quorv::MaterialMgr::GenerateSkyboxTextures", __LINE__, images[i].pixels != nullptr,
                       "pixels must be allcoated"))
            continue;
        if ((record.fSkyImages[i] = BackgroundTexture(fOwner, record.fID, images[i],
                                                      FormatCode(images[i].bytesPerPixel, images[i].rgbOrder), true)))
            SkyFace(record.fSkyImages[i]);
    }
}

}  // namespace Quorv
