#pragma once
// The scene provider interfaces through which a scene travels between the
// host, the graphics engine and the exchange module. Pull interfaces are
// implemented by producers, push interfaces by consumers. No reference counts:
// whoever makes a provider destroys it; a provider answered by another stays
// owned by the one that answered it. The slot order of the virtual operations
// binds every implementation; operations with a body are defaults.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quorv {

class IMeshAccess;
class ICageAttributes;

// Mesh types as providers answer them.
enum MeshType : int32_t { kMeshSolid = 0, kMeshWire = 1, kMeshPlanar = 2, kMeshPoint = 5 };
// Light types of ILightProvider::GetLightType.
enum LightType : int32_t { kLightDirectional = 0, kLightPoint = 1, kLightSpot = 2 };

// One placement of an object: twelve 64-bit words.
struct ObjectInstance {
    uint64_t visID = 0;
    uint64_t sceneGroupID = 0;
    uint64_t layerID = 0;
    uint64_t refID = 0;
    uint64_t scenePathID = 0;
    const double* transform = nullptr;  // 16 doubles, null for identity; owned by the provider
    int32_t vis = 0;
    uint8_t visOverride = 0;
    int32_t instanceWords[2] = {0, 0};  // bit 0x4 of the second skips the instance
    int32_t flags = 0;
    int32_t flags2 = 0;
    uint64_t reserved[2] = {0, 0};
    double scale = 1.0;
};
static_assert(sizeof(ObjectInstance) == 12 * 8);

// The first five words of an ObjectInstance.
struct InstanceKey {
    uint64_t words[5] = {0, 0, 0, 0, 0};
};

struct IndexRange {
    uint32_t first = 0;
    uint32_t end = 0;  // half-open
};

// What changed in a mesh since it was last built.
struct MeshChanges {
    uint64_t meshID = UINT64_MAX;  // all ones: not given
    std::vector<IndexRange> vertexRanges;
    std::vector<IndexRange> indexRanges;
    // bit 0 positions, 1 normals, 2 UVs, 3 indices, 4 and 5 the cage attribute
    // arrays, 6 the cage parameters; bit 7 belongs to the caller.
    uint8_t flags = 0;
};

struct TextureImage {
    const void* pixels = nullptr;  // owned by the provider
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;  // 1, 3 or 4
    int32_t bytesPerRow = 0;
    int32_t trailing = 0;  // the RGB-order byte: non-zero RGB or RGBA, 0 BGR or BGRA
    // A GL texture made elsewhere, used as it is in place of pixels; 0 none.
    uint32_t externalTexture = 0;
};

class IMeshData {
public:
    virtual ~IMeshData() = default;
    virtual void GetChanges(MeshChanges& changes) { (void)changes; }
    virtual void SetMeshID(uint64_t id) { (void)id; }
    virtual uint64_t GetMeshID() { return UINT64_MAX; }
    virtual int32_t GetMeshType() = 0;
    virtual void* GetHostData() = 0;
    virtual uint32_t GetVertexCount() = 0;
    virtual uint32_t GetPrimitiveCount() = 0;
    virtual uint32_t GetNormalCount() = 0;
    virtual uint32_t GetUVCount() = 0;
    virtual const double* GetVertex(uint32_t i, double out[3]) = 0;
    virtual uint32_t GetIndex(uint32_t i) = 0;
    virtual const double* GetNormal(uint32_t i, double out[3]) = 0;
    virtual const double* GetUV(uint32_t i, double out[2]) = 0;
    virtual bool SelectLayer(uint32_t i) { (void)i; return false; }
    virtual uint32_t GetLayerCount() { return 0; }
    virtual bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) = 0;
    virtual bool GetLineAttributes(float rgba[4], float& lineWeight) = 0;
    virtual bool GetPlanarAttributes(float objFrameColor[4], float& lineWeight, uint64_t& materialIDPlanar,
                                     int32_t& materialType, double origin[2], double iAxisPt[2], double jAxisPt[2],
                                     bool& isRepeated, bool& isMirrored, bool& isFlipped, bool consistentUVFlow[2],
                                     int32_t pattern[4], float backgroundColor[4], double& textWorldHeight,
                                     bool useMaterialColor, bool& bUseColors) = 0;
    virtual ICageAttributes* GetCageAttributes() { return nullptr; }
    virtual bool IsFilled() = 0;
    virtual bool IsClosed() = 0;
    virtual int32_t GetFlags() = 0;
    virtual int32_t GetNormalValue() = 0;
    virtual void* GetHostInfo() { return nullptr; }
};

class IMeshDataProvider {
public:
    virtual ~IMeshDataProvider() = default;
    // Hands every mesh to the access, in the provider's order; 0 on success.
    virtual int32_t ProvideMeshes(IMeshAccess* access) = 0;
};

class IMaterialProvider;
class ILightProvider;

// One scene object. The destructor is its last slot.
class IObjectProvider {
public:
    virtual void* GetObjectId() = 0;
    virtual bool IsOccluder() = 0;
    virtual bool IsInteractive() { return false; }
    virtual double GetAutoScaleSize() = 0;
    virtual bool IsDirty() = 0;
    virtual const std::vector<ObjectInstance>* GetInstances() = 0;
    virtual bool GetBoundingBox(double box[6]) { (void)box; return false; }
    virtual int32_t GetDirtyValue() { return 1; }
    virtual IMeshDataProvider* GetMeshDataProvider(int32_t kind) = 0;
    virtual IMaterialProvider* GetMaterialProvider() = 0;
    virtual ILightProvider* GetLightProvider() = 0;
    virtual uint64_t ReservedObjectValue() { return 0; }
    // One item per instance the synchronisation creates, each a map holding "UUID".
    virtual const std::vector<std::map<std::string, std::string>>* GetInstanceHostData() { return nullptr; }
    virtual ~IObjectProvider() = default;
};

// An object with one instance and a transform of its own, drawn above the
// scene; each call carries one operation.
class IDynamicObjectProvider {
public:
    virtual ~IDynamicObjectProvider() = default;
    virtual int32_t GetOperation() = 0;  // 0 create, 1 move, 2 set visibility, 3 delete
    virtual uint64_t GetObjectID() = 0;
    virtual const double* GetTransform() = 0;  // 16 doubles, null for identity
    virtual int32_t GetVisibility() = 0;
    virtual double GetAutoScaleSize() = 0;
    virtual bool IsOccluder() = 0;
    virtual IMeshDataProvider* GetMeshDataProvider(int32_t kind) = 0;  // kinds 0, 1, 2 and 4
    virtual IMaterialProvider* GetMaterialProvider() = 0;
};

// One layer of a hatch definition as the provider gives it.
struct HatchLayer {
    float dashColor[4] = {0, 0, 0, 1};
    float p0[2] = {0, 0};
    float p2p3[4] = {0, 0, 0, 0};  // p2.x, p2.y, p3.x, p3.y
    float dashLength = 1;
    uint8_t pixelWidth = 0;
    float thickness = 1;
};
struct HatchDefinition {
    uint8_t transparentBackground = 0;
    float background[4] = {0, 0, 0, 0};
    std::vector<HatchLayer> layers;
};
struct GradientKey {
    float color[4] = {0, 0, 0, 1};
    float position = 0;
    float midpoint = 0.5f;
};

class IMaterialProvider {
public:
    virtual ~IMaterialProvider() = default;
    virtual bool SetMaterial(uint64_t materialID) = 0;
    virtual bool GetColorTexture(TextureImage& image) = 0;
    // The mask image, then its two flags, whether it has transparency and
    // whether it is opaque: the caller presets them and a provider that knows
    // better overwrites them.
    virtual bool GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                                int32_t& bytesPerRow, bool& hasTransparency, bool& opaque) = 0;
    virtual bool GetBumpTexture(TextureImage& image, float& amplitude) { (void)image; (void)amplitude; return false; }
    virtual bool GetReflectionTexture(TextureImage& image, float& amplitude, float& roughness)
    {
        (void)image; (void)amplitude; (void)roughness;
        return false;
    }
    virtual bool GetTextureColor(int32_t& mode, float rgb[3]) = 0;
    virtual bool GetColor(float rgb[3]) = 0;
    virtual float GetOpacity() = 0;
    // The hatch definition a material is drawn with (its header and layers).
    virtual bool GetGradient(HatchDefinition& hatch) { (void)hatch; return false; }
    // The gradient a material is filled with, as its keys.
    virtual bool GetImageList(std::vector<GradientKey>& keys) { (void)keys; return false; }
    virtual bool UsesColor() = 0;
    virtual bool HasTextures() = 0;
    virtual void* GetMaterialHostData() { return nullptr; }
};

class ICameraProvider {
public:
    virtual ~ICameraProvider() = default;
    virtual const double* GetViewMatrix(double matrix[16]) = 0;
    virtual const double* GetProjectionMatrix(double matrix[16]) = 0;
    virtual const double* GetCameraMatrix(double matrix[16]) = 0;
    virtual const double* GetEyeLocation(double point[3]) = 0;
    virtual const double* GetControlLocation(double point[3]) = 0;
    virtual const double* GetUpVector(double vector[3]) = 0;
    virtual const double* GetFrustumBounds(double bounds[4]) = 0;
    virtual const double* GetNearFar(double pair[2]) = 0;
    virtual bool IsLeftHanded() = 0;
    virtual const int32_t* GetViewportSize(int32_t size[4]) = 0;
    // Two lists the engine keeps with its camera and gives back on export:
    // 32-byte elements (four doubles) and 16-byte elements (four floats).
    virtual void GetCameraLists(std::vector<std::array<double, 4>>& list32,
                                std::vector<std::array<float, 4>>& list16) = 0;
    virtual void* GetCameraHostData() = 0;
    virtual int32_t GetProjectionKind() = 0;
    virtual double GetPlanRotation() = 0;
    virtual bool IsGetHorizon() = 0;
    virtual bool GetCameraFlag() = 0;
};

// Every operation has a default, so a provider implements only what it knows.
class ILightProvider {
public:
    virtual ~ILightProvider() = default;
    virtual bool GetDirectionalLight(double direction[3], double color[4], bool& active, bool& castShadows)
    {
        (void)direction; (void)color; (void)active; (void)castShadows;
        return false;
    }
    virtual bool GetConeLight(double position[3], double direction[3], double cutoffs[2], int32_t& attenuation,
                              double color[4], bool& active, bool& castShadows)
    {
        (void)position; (void)direction; (void)cutoffs; (void)attenuation; (void)color; (void)active;
        (void)castShadows;
        return false;
    }
    virtual bool GetPointLight(double position[3], int32_t& attenuation, double color[4], bool& active,
                               bool& castShadows)
    {
        (void)position; (void)attenuation; (void)color; (void)active; (void)castShadows;
        return false;
    }
    virtual bool GetIESLight(double position[3], double direction[3], double& angle, int32_t& attenuation,
                             double color[4], bool& active, bool& castShadows, std::string& iesData)
    {
        (void)position; (void)direction; (void)angle; (void)attenuation; (void)color; (void)active;
        (void)castShadows; (void)iesData;
        return false;
    }
    virtual bool GetMeshLightAt(double position[3], int32_t& attenuation, double color[4], bool& active,
                                bool& castShadows, bool& hasGeometry)
    {
        (void)position; (void)attenuation; (void)color; (void)active; (void)castShadows; (void)hasGeometry;
        return false;
    }
    virtual bool GetMeshLight(double direction[3], int32_t& attenuation, double color[4], bool& active,
                              bool& castShadows, bool& hasGeometry)
    {
        (void)direction; (void)attenuation; (void)color; (void)active; (void)castShadows; (void)hasGeometry;
        return false;
    }
    virtual int32_t GetLightType() { return 0; }
    virtual bool IsActive() { return false; }
    virtual bool CastsShadows() { return false; }
    virtual const float* GetLightColor(float color[4]) { color[0] = color[1] = color[2] = color[3] = 0; return color; }
    virtual const float* GetSpotCutoffs(float pair[2]) { pair[0] = pair[1] = 0; return pair; }
    virtual const float* GetSpotDirection(float vector[3]) { vector[0] = vector[1] = vector[2] = 0; return vector; }
    virtual const double* GetLightPosition(double point[4])
    {
        point[0] = point[1] = point[2] = point[3] = 0;
        return point;
    }
    virtual int32_t GetAttenuation() { return 0; }
    virtual const double* GetLightTransform(double matrix[16])
    {
        for (int i = 0; i < 16; ++i)
            matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
        return matrix;
    }
    virtual uint64_t ReservedLightValue() { return 0; }
};

class ISceneHandler {
public:
    virtual ~ISceneHandler() = default;
    // The answered access stays owned by the handler until the next BeginObject.
    virtual IMeshAccess* BeginObject(uint64_t objectId, uint64_t meshCount, uint32_t flags) = 0;
    virtual int32_t AddMesh(IMeshData* mesh) = 0;
    virtual void AddInstance(const InstanceKey& key, int32_t vis, const double* transform) = 0;
    virtual void BeginScene(uint64_t objectCount) { (void)objectCount; }
};

class IMaterialsHandler {
public:
    virtual ~IMaterialsHandler() = default;
    // IDs -100000 to -100005 are the six faces of a cube-map background.
    virtual int32_t AddMaterial(int64_t materialID, const float rgba[4], IMaterialProvider* material) = 0;
    virtual void BeginMaterials(uint64_t count) { (void)count; }
};

}  // namespace Quorv
