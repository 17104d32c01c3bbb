// The engine's scene offered to a host export sink: one object provider per
// engine object and one camera provider per view camera, each a view of
// copies taken when it is made and living for one sink call.
#include "enginecore/GraphicsEngine.h"

#include "common/EngineSettings.h"
#include "common/IMeshAccess.h"
#include "common/ISceneExportSink.h"
#include "common/SceneProviders.h"
#include "enginecore/ExportProviders.h"
#include "enginecore/SceneFiles.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"

#include <algorithm>
#include <memory>

namespace Quorv {

namespace {

using MaterialTable = std::map<int64_t, std::shared_ptr<Material>>;

int64_t MaterialOf(const Mesh& mesh)
{
    return mesh.fMaterialRecord != nullptr ? static_cast<int64_t>(mesh.fMaterialRecord->fID) : 0;
}

// One mesh part and the level the host handed in first (stored last).
class ExportMeshData : public IMeshData {
public:
    explicit ExportMeshData(const Mesh& part)
        : fPart(part), fLevel(part.fDetailLevels.empty() ? nullptr : &part.fDetailLevels.back())
    {
    }
    int32_t GetMeshType() override { return Type(); }
    void* GetHostData() override { return fPart.fAccessPointer; }
    int32_t GetFlags() override { return fPart.fFlags; }
    uint32_t GetVertexCount() override { return fLevel ? static_cast<uint32_t>(fLevel->fPositions.size() / 3) : 0; }
    const double* GetVertex(uint32_t i, double out[3]) override { return Triple(fLevel ? &fLevel->fPositions : nullptr, i, out); }
    const double* GetNormal(uint32_t i, double out[3]) override { return Triple(fLevel ? &fLevel->fNormals : nullptr, i, out); }
    uint32_t GetIndex(uint32_t i) override
    {
        return fLevel && i < fLevel->fIndices.size() ? fLevel->fIndices[i] : 0;
    }
    uint32_t GetPrimitiveCount() override
    {
        if (!fLevel)
            return 0;
        const auto indices = static_cast<uint32_t>(fLevel->fIndices.size());
        // A planar part's faces are triangles as a solid's are; without
        // them the written record would keep its outline's vertices only.
        if (Type() == kMeshSolid || Type() == kMeshPlanar)
            return indices / 3;
        if (Type() == kMeshWire)
            return indices != 0 ? indices / 2 : GetVertexCount() / 2;
        return 0;
    }
    uint32_t GetNormalCount() override
    {
        return Type() == kMeshSolid && fLevel ? static_cast<uint32_t>(fLevel->fNormals.size() / 3) : 0;
    }
    uint32_t GetUVCount() override { return Type() == kMeshSolid ? static_cast<uint32_t>(fUVs.size() / 2) : 0; }
    const double* GetUV(uint32_t i, double out[2]) override
    {
        const bool inside = Type() == kMeshSolid && 2 * size_t(i) + 1 < fUVs.size();
        out[0] = inside ? fUVs[2 * size_t(i)] : 0;
        out[1] = inside ? fUVs[2 * size_t(i) + 1] : 0;
        return out;
    }
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) override
    {
        std::copy(fPart.fColor, fPart.fColor + 4, rgba);
        materialID = static_cast<uint64_t>(MaterialOf(fPart));
        repeatH = fPart.fRepeatU != 0;
        repeatV = fPart.fRepeatV != 0;
        // Each call appends the last UV set once more, expanded by index.
        if (!fPart.fTexCoords.empty() && fLevel) {
            const std::vector<float>& set = fPart.fTexCoords.back();
            for (uint32_t index : fLevel->fIndices) {
                const size_t at = 2 * size_t(index);
                fUVs.push_back(at + 1 < set.size() ? set[at] : 0.0f);
                fUVs.push_back(at + 1 < set.size() ? set[at + 1] : 0.0f);
            }
        }
        return true;
    }
    bool GetLineAttributes(float rgba[4], float& lineWeight) override
    {
        if (Type() != kMeshWire)
            return false;
        std::copy(fPart.fColor, fPart.fColor + 4, rgba);
        lineWeight = fPart.fLineWeight;
        return true;
    }
    // The fill mapping and pattern as the mesh access stored them; what the
    // part does not keep (the coordinate flow, the text height, the colour
    // switch) is left as the caller preset it.
    bool GetPlanarAttributes(float frame[4], float& lineWeight, uint64_t& materialID, int32_t& materialType,
                             double origin[2], double iAxis[2], double jAxis[2], bool& repeated, bool& mirrored,
                             bool& flipped, bool*, int32_t pattern[4], float background[4], double&, bool,
                             bool&) override
    {
        if (Type() != kMeshPlanar)
            return false;
        std::copy(fPart.fColor, fPart.fColor + 4, frame);
        lineWeight = fPart.fLineWeight;
        const PlanarAttributes* attributes = fPart.fPlanarAttributes.get();
        // A planar part reaches its material through its fill mapping.
        const ShaderFill* mapped = attributes != nullptr ? attributes->fFill.get() : nullptr;
        materialID = mapped != nullptr && mapped->fMaterial != nullptr
                         ? mapped->fMaterial->fID
                         : static_cast<uint64_t>(std::max<int64_t>(MaterialOf(fPart), 0));
        if (const ShaderFill* fill = attributes != nullptr ? attributes->fFill.get() : nullptr) {
            materialType = fill->fKind;
            std::copy(fill->fOrigin, fill->fOrigin + 2, origin);
            std::copy(fill->fA, fill->fA + 2, iAxis);
            std::copy(fill->fB, fill->fB + 2, jAxis);
            repeated = fill->fRepeat != 0;
            mirrored = fill->fReverse != 0;
            flipped = fill->fFlip != 0;
        }
        if (const FillPattern* fillPattern = attributes != nullptr ? attributes->fPattern.get() : nullptr) {
            std::copy(fillPattern->fBits, fillPattern->fBits + 4, pattern);
            std::copy(fillPattern->fBackground, fillPattern->fBackground + 4, background);
        }
        return true;
    }
    bool IsFilled() override { return true; }
    bool IsClosed() override { return false; }
    int32_t GetNormalValue() override { return 1; }

private:
    // The part's type as providers answer it, from its class in the handle.
    int32_t Type() const
    {
        switch (fPart.fHandle >> 56) {
        case 1: return kMeshWire;
        case 2: return kMeshPlanar;
        case 3: return kMeshPoint;
        default: return kMeshSolid;
        }
    }
    static const double* Triple(const std::vector<double>* list, uint32_t i, double out[3])
    {
        const bool inside = list != nullptr && 3 * size_t(i) + 2 < list->size();
        for (int k = 0; k < 3; ++k)
            out[k] = inside ? (*list)[3 * size_t(i) + size_t(k)] : 0.0;
        return out;
    }
    const Mesh& fPart;
    const DetailLevel* fLevel;
    std::vector<float> fUVs;
};

class ExportMeshProvider : public IMeshDataProvider {
public:
    explicit ExportMeshProvider(const GraphicObject& object)
    {
        for (const GraphicObject::MeshList* list : {&object.fSolid, &object.fWire, &object.fPlanar, &object.fPoint})
            for (const Mesh& mesh : *list)
                fParts.push_back(&mesh);
    }
    // A planar part goes with its place in the object's planar list, which
    // is how a consumer tells the planar record from a regular one; every
    // other part goes alone.
    int32_t ProvideMeshes(IMeshAccess* access) override
    {
        for (const Mesh* part : fParts) {
            ExportMeshData data(*part);
            if (access == nullptr)
                continue;
            if (data.GetMeshType() == kMeshPlanar)
                access->AddMeshWithLOD({&data}, {static_cast<uint32_t>(part->fIndexInClass)});
            else
                access->AddMesh(&data);
        }
        return 0;
    }
    std::vector<const Mesh*> fParts;
};

class ExportMaterialProvider : public IMaterialProvider {
public:
    explicit ExportMaterialProvider(std::shared_ptr<Material> material) : fMaterial(std::move(material)) {}
    bool SetMaterial(uint64_t) override { return true; }
    // The images stay the material's: the provider's reference keeps them
    // alive while the caller reads them.
    bool GetColorTexture(TextureImage& image) override
    {
        return ImageOf(fMaterial ? fMaterial->fColorTexture.get() : nullptr, image);
    }
    bool GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height, int32_t& channels,
                        int32_t& bytesPerRow, bool&, bool&) override
    {
        return ImageOf(fMaterial ? fMaterial->fSecondTexture.get() : nullptr, pixels, width, height, channels,
                       bytesPerRow);
    }
    bool GetTextureColor(int32_t& mode, float rgb[3]) override
    {
        mode = 1;
        rgb[0] = rgb[1] = rgb[2] = 1;
        return true;
    }
    bool GetColor(float rgb[3]) override
    {
        if (!fMaterial) {
            rgb[0] = rgb[1] = rgb[2] = 1;
            return false;
        }
        std::copy(fMaterial->fColor, fMaterial->fColor + 3, rgb);
        return true;
    }
    float GetOpacity() override { return fMaterial ? fMaterial->fColor[3] : 0.0f; }
    bool UsesColor() override { return true; }
    bool HasTextures() override { return true; }

private:
    std::shared_ptr<Material> fMaterial;
};

class ExportObjectProvider : public IObjectProvider {
public:
    ExportObjectProvider(const GraphicObject& object, MaterialTable materials)
        : fObject(object), fMaterials(std::move(materials))
    {
        for (const auto& [key, instance] : object.fInstances) {
            ObjectInstance record;
            record.visID = key.words[0];
            record.sceneGroupID = key.words[1];
            record.layerID = key.words[2];
            record.refID = key.words[3];
            record.scenePathID = key.words[4];
            record.transform = instance.Transform();
            record.vis = instance.fKind;
            record.instanceWords[0] = instance.fDisplayFlags;
            record.instanceWords[1] = static_cast<int32_t>(instance.fPresence);
            record.flags = instance.fFlags;
            record.scale = 1.0;
            fInstances.push_back(record);
        }
    }
    void* GetObjectId() override { return reinterpret_cast<void*>(fObject.fHostID); }
    bool IsOccluder() override { return fObject.fIsOccluder != 0; }
    double GetAutoScaleSize() override { return fObject.fAutoScaleSize; }
    // Always dirty, though a ready engine object's dirty byte is clear: a
    // reader builds only the dirty objects of a stream, so an exported scene
    // read back with the byte as kept would come back with nothing built.
    bool IsDirty() override { return true; }
    const std::vector<ObjectInstance>* GetInstances() override { return &fInstances; }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override
    {
        if (kind != 0)
            return nullptr;
        if (!fMeshes) {
            fMeshes = std::make_unique<ExportMeshProvider>(fObject);
            if (!fMeshes->fParts.empty())
                fMaterialID = static_cast<uint64_t>(std::max<int64_t>(MaterialOf(*fMeshes->fParts.front()), 0));
        }
        return fMeshes.get();
    }
    IMaterialProvider* GetMaterialProvider() override
    {
        fMaterial.reset();
        if (fMaterials.empty())
            return nullptr;
        auto found = fMaterials.find(fMaterialID);
        if (found == fMaterials.end())
            return nullptr;
        fMaterial = std::make_unique<ExportMaterialProvider>(found->second);
        return fMaterial.get();
    }
    ILightProvider* GetLightProvider() override { return nullptr; }

private:
    const GraphicObject& fObject;
    MaterialTable fMaterials;
    std::vector<ObjectInstance> fInstances;
    uint64_t fMaterialID = 0;
    std::unique_ptr<ExportMeshProvider> fMeshes;
    std::unique_ptr<ExportMaterialProvider> fMaterial;
};


}  // namespace

int32_t GraphicsEngine::ExportScene(ISceneExportSink* sink)
{
    // No engine lock: the host leaves the scene alone while it exports.
    Entry entry(*this, "Quorv::GraphicsEngine::ExportScene", __LINE__, false);
    if (!entry.Proceed() || sink == nullptr)
        return 0;
    bool proceed = true;
    sink->BeginObjects(fObjects.size(), proceed);
    if (proceed) {
        MaterialTable materials;
        if (fMaterialMgr) {
            std::lock_guard<std::recursive_mutex> lock(fMaterialMgr->fLock);
            materials = fMaterialMgr->fMaterials;
        }
        for (const auto& [id, object] : fObjects) {
            (void)id;
            ExportObjectProvider provider(object, materials);
            sink->ExportObject(&provider);
        }
    }
    const std::vector<Camera> cameras = fGeometryEngine ? fGeometryEngine->fCameras : std::vector<Camera>{};
    sink->BeginCameras(cameras.size(), proceed);
    if (proceed)
        for (const Camera& camera : cameras) {
            ExportCameraProvider provider(camera);
            sink->ExportCamera(&provider);
        }
    return 0;
}

}  // namespace Quorv
