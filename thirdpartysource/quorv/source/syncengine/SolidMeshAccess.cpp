/*
 * Turns the meshes pushed into it into subparts of one tessellation and, on the way, announces
 * their materials to one listener. AddMeshWithLOD drives it: MaterialStep finds or creates a
 * material key per layer, GetOrCreateTessSubpart picks the subpart for that list of keys, and
 * AddToSubpart appends geometry and UVs. The material tables come from the caller, so a material
 * already known there is not sent again unless it is marked as changed. All keys must be gathered
 * before a subpart is chosen, since the whole list identifies it.
 */
#include "syncengine/SolidMeshAccess.h"

#include "common/SceneProviders.h"
#include "common/Verify.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Quorv {

namespace {

constexpr const char* kSolidAddWithLOD = "Quorv::SolidMeshAccess::AddMeshWithLOD";
constexpr const char* kCreate = "Quorv::SolidMeshAccess::CreateMaterial";
constexpr const char* kSubpart = "Quorv::SolidMeshAccess::GetOrCreateTessSubpart";

using HostData = std::map<std::string, std::string>;

// The "UUID" entry of a host data map; `found` tells whether it was there and readable.
IdPair UUIDValue(const HostData& data, bool& found)
{
    IdPair id;
    auto entry = data.find("UUID");
    // The end check comes first, so a missing entry is never dereferenced.
    found = entry != data.end() && ParseUUID(entry->second, id);
    return id;
}

// Copies a provider image into `image`: rows back to back, red first.
void TakeImage(Sketa::Image& image, const void* pixels, int32_t width, int32_t height, int32_t channels,
               int32_t bytesPerRow, bool alreadyRGB)
{
    // An unusable source leaves the target untouched, so a fresh image still answers Present()
    // with false.
    if (!pixels || width <= 0 || height <= 0 || channels <= 0)
        return;
    const size_t row = size_t(width) * size_t(channels);
    // The source step is used only when it exceeds the packed row; zero or a smaller value means
    // packed rows. With width 3, 3 channels and 12 bytes per row, 9 bytes are copied and 3 bytes
    // of padding skipped.
    const size_t stride = bytesPerRow > 0 && size_t(bytesPerRow) > row ? size_t(bytesPerRow) : row;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.resize(row * size_t(height));
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + row * size_t(y), source + stride * size_t(y), row);
    // Swaps the first and third byte of each pixel. One- and two-channel images have no such pair
    // and stay as they are.
    if (!alreadyRGB && channels >= 3) {
        for (size_t p = 0; p + 2 < image.pixels.size(); p += size_t(channels))
            std::swap(image.pixels[p], image.pixels[p + 2]);
    }
}

// A four-channel image whose alpha is 255 everywhere loses its alpha.
void DropOpaqueAlpha(Sketa::Image& image)
{
    if (image.channels != 4 || image.pixels.empty())
        return;
    // Alpha is every fourth byte, starting at 3. The first value other than 255 keeps the image
    // whole.
    for (size_t p = 3; p < image.pixels.size(); p += 4) {
        if (image.pixels[p] != 255)
            return;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(image.pixels.size() / 4 * 3);
    for (size_t p = 0; p < image.pixels.size(); p += 4)
        rgb.insert(rgb.end(), image.pixels.begin() + ptrdiff_t(p), image.pixels.begin() + ptrdiff_t(p + 3));
    image.pixels.swap(rgb);
    image.channels = 3;
}

}  // namespace

// Packs the channels, scaled by 255 and truncated, eight bits apart and inverts the result. Opaque
// red (1, 0, 0, 1) packs to 0xFF0000FF and gives 0xFFFFFFFF00FFFF00. An alpha of -1 becomes -255,
// whose sign bits flip the upper half: white with alpha -1 gives 0x00000000FFFFFFFE, while opaque
// white gives 0xFFFFFFFF00000000.
uint64_t ColourKey(const float rgba[4])
{
    uint64_t channel[4];
    for (int i = 0; i < 4; ++i)
        channel[i] = static_cast<uint64_t>(static_cast<int64_t>(rgba[i] * 255.0f));
    return ~((((((channel[0] << 8) ^ channel[1]) << 8) ^ channel[2]) << 8) ^ channel[3]);
}

// Scales like ColourKey but does not truncate, so a channel may show decimals. Opaque white reads
// RGBA_255_255_255_255, and an alpha of -1 ends the name in _-255.
std::string ColourMaterialName(const float rgba[4])
{
    std::ostringstream name;
    name << "RGBA_";
    for (int i = 0; i < 4; ++i)
        name << (i ? "_" : "") << static_cast<double>(rgba[i] * 255.0f);
    return name.str();
}

SolidMeshAccess::SolidMeshAccess(SyncEngine* engine, TessellationPayload& tessellation, IMaterialProvider* materials,
                                 SyncMaterialTables& tables, MaterialLists& materialLists,
                                 const ListenerEntry& listener)
    : fEngine(engine), fTessellation(tessellation), fMaterials(materials), fTables(tables),
      fMaterialLists(materialLists), fListener(listener)
{
    // These settings are only handed on through GetTessellationSettings; the mesh steps below do
    // not apply the flips themselves.
    fSettings.tessellationQuality = listener.settings.tessellationQuality;
    fSettings.flipNormals = listener.settings.flipNormals;
    fSettings.flipTriangleWinding = listener.settings.flipTriangleWinding;
    fSettings.hostDataSize = listener.settings.hostDataSize;
    fSettings.hostDataIdentifier = listener.settings.hostDataIdentifier;
}

int32_t SolidMeshAccess::AddMesh(IMeshData* mesh)
{
    // A null mesh becomes a list holding one null, which AddMeshWithLOD answers with 5.
    return AddMeshWithLOD(std::vector<IMeshData*>{mesh}, std::vector<uint32_t>{});
}

void SolidMeshAccess::GetTargetMesh(uint64_t& meshID, int32_t& displayMode)
{
    meshID = fTargetMeshID;
    displayMode = fTargetDisplayMode;
}

bool SolidMeshAccess::GetTessellationSettings(TessellationSettings& settings)
{
    settings = fSettings;
    return true;
}

void SolidMeshAccess::Reset()
{
    fTargetMeshID = ~uint64_t(0);
    fTargetDisplayMode = -1;
    fTessellation.subparts.clear();
    // Must start as true, because MaterialStep only ever ANDs each mesh's closedness into it.
    fTessellation.isVolumetric = true;
    fOk = true;
}

void SolidMeshAccess::Deliver(int32_t kind, const void* payload)
{
    // The event sits on the stack and merely points at the payload, so both are good for this call
    // only.
    SceneEvent event{kind, fListener.sceneId, 0, payload};
    fEngine->DeliverToListener(fListener, event);
}

int32_t SolidMeshAccess::AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds)
{
    (void)thresholds;
    // Only the first level is used; further levels and the thresholds are ignored. Without a first
    // level the access is marked as failed until Reset.
    if (lods.empty() || !lods[0]) {
        fOk = false;
        return 5;
    }
    IMeshData& mesh = *lods[0];
    // Keeps the first non-zero flags seen; later meshes do not overwrite them.
    if (fMeshFlags == 0)
        fMeshFlags = mesh.GetFlags();
    if (!VERIFYMSG(kSolidAddWithLOD, __LINE__, mesh.GetMeshType() != kMeshPoint,
                   "Pointmeshes are not supported by Sketa at the moment. TODO: Support PointMeshes in Sketa."))
        return 1;
    const uint32_t layers = mesh.GetLayerCount();
    std::vector<IdPair> keys;
    // A mesh without layers still gets one pass, with no layer selected, so it ends up with one
    // material key and one UV set.
    for (uint32_t k = 0; k < std::max(layers, 1u); ++k) {
        if (layers != 0)
            mesh.SelectLayer(k);
        keys.push_back(MaterialStep(mesh));
    }
    // This reference points into the subparts vector and would dangle if another subpart were
    // added, so no subpart may be created until the loop below is done.
    TessSubpart& subpart = GetOrCreateTessSubpart(keys);
    for (uint32_t k = 0; k < std::max(layers, 1u); ++k) {
        if (layers != 0)
            mesh.SelectLayer(k);
        AddToSubpart(k, mesh, subpart);
    }
    return 0;
}

IdPair SolidMeshAccess::MaterialStep(IMeshData& mesh)
{
    // One open mesh makes the whole tessellation non-volumetric.
    fTessellation.isVolumetric = fTessellation.isVolumetric && mesh.IsClosed();
    // The starting colour is white with alpha -1, which stands if the mesh leaves the values
    // alone.
    float color[4] = {1, 1, 1, -1};
    uint64_t hostID = 0;
    bool repeatH = true, repeatV = true;
    const bool attributes = mesh.GetSolidAttributes(color, hostID, repeatH, repeatV);
    // Taken from the mesh's own colour, before the material provider can replace it below; the
    // colour table is searched and filled under this key.
    const uint64_t colourKey = ColourKey(color);
    bool changed = fTables.changedMaterials.erase(IdPair{0, hostID}) != 0;
    // The erase stands before the || so that it runs even when the first one succeeded. Both marks
    // are used up here, so the next mesh with this material finds it unchanged.
    changed = fTables.changedMaterials.erase(IdPair{0, colourKey}) != 0 || changed;

    if (fMaterials) {
        // Selects the material that the provider calls after it refer to.
        fMaterials->SetMaterial(hostID);
        float rgb[3];
        if (fMaterials->UsesColor()) {
            if (fMaterials->GetColor(rgb))
                std::copy(rgb, rgb + 3, color);
        } else {
            color[0] = color[1] = color[2] = color[3] = 1.0f;
        }
        // Host materials take their alpha from the provider. If they are textured and repeat both
        // ways, an available texture colour replaces the RGB and alpha becomes -1, which also
        // makes them a different variant in the lookup below.
        if (hostID != 0) {
            color[3] = fMaterials->GetOpacity();
            if (fMaterials->HasTextures() && repeatH && repeatV) {
                int32_t mode = 0;
                float texture[3] = {-1, -1, -1};
                if (fMaterials->GetTextureColor(mode, texture)) {
                    std::copy(texture, texture + 3, color);
                    color[3] = -1.0f;
                }
            }
        }
    }

    const double wide[4] = {color[0], color[1], color[2], color[3]};
    Known state = Known::None;
    bool found = false;
    IdPair key;
    if (hostID != 0) {
        // One host id can hold several records, told apart by exact colour. With only a red record
        // stored, a blue mesh leaves the state at Variant; a red one reaches Found and takes its
        // key.
        auto [first, last] = fTables.hostMaterials.equal_range(IdPair{0, hostID});
        for (auto known = first; known != last; ++known) {
            state = Known::Variant;
            if (std::equal(wide, wide + 4, known->second.color)) {
                state = Known::Found;
                found = true;
                key = known->second.key;
                break;
            }
        }
    } else if (auto known = fTables.colourMaterials.find(IdPair{0, colourKey});
               known != fTables.colourMaterials.end()) {
        found = true;
        key = known->second.key;
    }
    // Nothing is sent for a mesh without attributes or for a known, unchanged material. A mesh
    // without attributes whose material is unknown gets the zero key.
    if (!attributes || (found && !changed))
        return found ? key : IdPair{};

    KnownMaterial material;
    // A key found above goes in non-zero and is kept, so a refreshed material does not change its
    // id.
    CreateMaterial(hostID, color, repeatH, repeatV, state, key, material, mesh);
    if (hostID != 0) {
        auto [first, last] = fTables.hostMaterials.equal_range(IdPair{0, hostID});
        // Replaces the record of the same colour instead of adding a second one, so each host id
        // and colour pair stays unique.
        auto same = std::find_if(first, last, [&](const auto& entry) {
            return std::equal(wide, wide + 4, entry.second.color);
        });
        if (same != last)
            same->second = material;
        else
            fTables.hostMaterials.emplace(IdPair{0, hostID}, material);
        fTables.materialHosts[key] = IdPair{0, hostID};
    } else {
        fTables.colourMaterials[IdPair{0, colourKey}] = material;
    }
    MaterialAddPayload add{key, material.name, {}};
    // The add goes out first, so the listener has heard of the id before its values arrive.
    Deliver(Event_MaterialAdd, &add);
    Deliver(Event_MaterialModify, material.arguments.get());
    return key;
}

void SolidMeshAccess::CreateMaterial(uint64_t hostID, const float color[4], bool repeatH, bool repeatV, Known state,
                                     IdPair& key, KnownMaterial& named, IMeshData& mesh)
{
    VERIFYMSG(kCreate, __LINE__, state != Known::Found, "There should be no material present at this point.");
    bool textures = false;
    if (fMaterials) {
        fMaterials->SetMaterial(hostID);
        textures = fMaterials->HasTextures();
    }
    // Shared, because the record kept in the tables holds on to the same arguments after the
    // modify event is delivered.
    auto args = std::make_shared<Sketa::MaterialModifyArgs>();
    args->repeatHorizontal = repeatH;
    args->repeatVertical = repeatV;
    for (int i = 0; i < 4; ++i)
        args->color[i] = color[i];

    if (hostID != 0 && textures) {
        TextureImage image;
        if (fMaterials->GetColorTexture(image)) {
            // A trailing value of 1 means the pixels are already red first; with any other value
            // TakeImage swaps them.
            TakeImage(args->diffuseImage, image.pixels, image.width, image.height, image.channels, image.bytesPerRow,
                      image.trailing == 1);
            DropOpaqueAlpha(args->diffuseImage);
        }
        const void* pixels = nullptr;
        int32_t width = 0, height = 0, bytesPerPixel = 0, bytesPerRow = 0;
        // The mask is asked for with its flags preset (transparent, not
        // opaque); a listener gets the pixels only, so the flags are not used.
        bool hasTransparency = true, opaque = false;
        if (fMaterials->GetMaskTexture(pixels, width, height, bytesPerPixel, bytesPerRow, hasTransparency, opaque))
            TakeImage(args->maskImage, pixels, width, height, bytesPerPixel, bytesPerRow, false);
        TextureImage bump;
        float amplitude = 0;
        if (fMaterials->GetBumpTexture(bump, amplitude)) {
            TakeImage(args->bumpImage, bump.pixels, bump.width, bump.height, bump.channels, bump.bytesPerRow,
                      bump.trailing == 1);
            args->bumpAmplitude = amplitude;
        }
        TextureImage reflection;
        float reflectionAmplitude = 0, roughness = 0;
        if (fMaterials->GetReflectionTexture(reflection, reflectionAmplitude, roughness)) {
            TakeImage(args->reflectionImage, reflection.pixels, reflection.width, reflection.height,
                      reflection.channels, reflection.bytesPerRow, reflection.trailing == 1);
            args->reflectionAmplitude = reflectionAmplitude;
            args->reflectionRoughness = roughness;
        }
    }

    if (hostID != 0) {
        const auto* data = fMaterials ? static_cast<const HostData*>(fMaterials->GetMaterialHostData()) : nullptr;
        if (VERIFYMSG(kCreate, __LINE__, data != nullptr, "host data should not be null")) {
            // A first record takes the host's UUID. A further colour variant gets a new id, since
            // the UUID went to the first one, and so does a material whose UUID is missing or
            // unreadable.
            if (key == IdPair{}) {
                bool haveUUID = false;
                if (state == Known::None) {
                    key = UUIDValue(*data, haveUUID);
                    VERIFYMSG(kCreate, __LINE__, haveUUID, "UUID should not be null here");
                }
                if (!haveUUID)
                    key = IdPair{0, fEngine->AllocateId()};
            }
            auto name = data->find("MaterialName");
            if (VERIFYMSG(kCreate, __LINE__, name != data->end(), "material name cannot be found")) {
                named.name = name->second;
                // Keeps variant names apart: a variant of "Oak" with id 57 is named "Oak57".
                if (state == Known::Variant)
                    named.name += std::to_string(key.second);
            } else {
                named.name = std::to_string(key.second);
            }
            auto handle = data->find("MaterialHandle");
            named.materialHandle = handle != data->end() ? handle->second : std::string();
        } else {
            if (key == IdPair{})
                key = IdPair{0, fEngine->AllocateId()};
            named.name = std::to_string(key.second);
        }
    } else {
        // Without a host id the final colour, after any change by the provider, supplies both the
        // id and the name.
        if (key == IdPair{})
            key = IdPair{0, ColourKey(color)};
        named.name = ColourMaterialName(color);
    }
    if (const auto* info = static_cast<const HostData*>(mesh.GetHostInfo())) {
        auto entry = info->find("MeshDataInfo");
        if (VERIFYMSG(kCreate, __LINE__, entry != info->end(), "Couldn't find custom mesh info here."))
            named.meshDataInfo = entry->second;
    }
    // Set only now, because the branches above may still have assigned the key.
    args->materialId = key;
    named.key = key;
    for (int i = 0; i < 4; ++i)
        named.color[i] = color[i];
    named.arguments = args;
}

TessSubpart& SolidMeshAccess::GetOrCreateTessSubpart(const std::vector<IdPair>& keys)
{
    // Subpart s belongs to material list s. The keys must match in order as well, since the
    // position of a key is its layer: {A, B} and {B, A} are separate subparts.
    for (size_t s = 0; s < fMaterialLists.size() && s < fTessellation.subparts.size(); ++s) {
        if (fMaterialLists[s] == keys)
            return fTessellation.subparts[s];
    }
    TessSubpart& subpart = fTessellation.subparts.emplace_back();
    subpart.uvSets.resize(keys.size());
    // Reset clears the subparts but not the lists, so a list may already stand at this index. It
    // is then kept, and its materials are not counted a second time.
    if (fMaterialLists.size() >= fTessellation.subparts.size())
        return subpart;
    fMaterialLists.push_back(keys);
    VERIFYMSG(kSubpart, __LINE__, fMaterialLists.size() <= fTessellation.subparts.size(),
              "The size of these two vectors should be identical or the materialIDs vector should have fewer "
              "elements");
    std::map<IdPair, int32_t>& uses = fTables.sceneMaterialUse[fListener.sceneId];
    // Counts uses per list entry, so a key used by two layers of one subpart counts twice.
    for (const IdPair& key : keys)
        ++uses[key];
    return subpart;
}

void SolidMeshAccess::AddToSubpart(uint32_t layer, IMeshData& mesh, TessSubpart& subpart)
{
    double value[3];
    // Layers share vertices, normals and triangles, so these are appended once; later layers add
    // only their UVs.
    if (layer == 0) {
        // Taken before the vertices are appended, because the mesh's indices start at 0. If the
        // subpart already holds 8 vertices, index 2 is stored as 10.
        const uint32_t base = static_cast<uint32_t>(subpart.positions.size());
        const uint32_t vertices = mesh.GetVertexCount();
        subpart.positions.reserve(subpart.positions.size() + vertices);
        for (uint32_t i = 0; i < vertices; ++i) {
            const double* v = mesh.GetVertex(i, value);
            subpart.positions.push_back({v[0], v[1], v[2]});
        }
        const uint32_t normals = mesh.GetNormalCount();
        for (uint32_t i = 0; i < normals; ++i) {
            const double* n = mesh.GetNormal(i, value);
            subpart.normals.push_back({n[0], n[1], n[2]});
        }
        const uint32_t triangles = mesh.GetPrimitiveCount();
        subpart.triangles.reserve(subpart.triangles.size() + triangles);
        for (uint32_t t = 0; t < triangles; ++t)
            subpart.triangles.push_back(
                {base + mesh.GetIndex(3 * t), base + mesh.GetIndex(3 * t + 1), base + mesh.GetIndex(3 * t + 2)});
    }
    // The UV sets were sized by the number of keys, so a layer beyond that has nowhere to go.
    if (layer >= subpart.uvSets.size())
        return;
    std::vector<std::array<double, 2>>& uvs = subpart.uvSets[layer];
    const uint32_t count = mesh.GetUVCount();
    for (uint32_t i = 0; i < count; ++i) {
        const double* uv = mesh.GetUV(i, value);
        uvs.push_back({uv[0], uv[1]});
    }
}


}  // namespace Quorv
