/*
 * Holds one scene in memory as plain data behind host interfaces. The record readers turn each
 * JSON element, text record or binary record into an object provider, a camera provider or an
 * entry of the material map, filling public fields that the getters later answer from. An object
 * provider owns its instances, light and mesh maps, and hands meshes out through separate mesh
 * providers that take their maps by value. Materials live in one SerializedMaterialProvider that
 * objects refer to by raw pointer, so it has to outlive them. Its getters depend on the material
 * selected last.
 */
#pragma once
// The readers of an imported archive's streams and the providers they make:
// the same provider interfaces the host hands scenes through, answered from
// what the streams hold.

#include <json/json.h>

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/IMeshAccess.h"
#include "common/SceneProviders.h"

namespace Quorv {

// An image has no row length of its own. CompactRows is what brings a 1-byte image with longer
// rows down to width bytes a row.
struct MaterialImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    int32_t byteSize = 0;
    int32_t bytesPerPixel = 0;
};

// The has flags, not the image sizes, record whether an image was read. A record that is never
// filled stands for opacity 1, black and no images.
struct BrolMaterialRecord {
    MaterialImage colorTexture;
    bool hasColorTexture = false;
    MaterialImage mask;
    bool hasMask = false;
    float opacity = 1.0f;
    float r = 0, g = 0, b = 0;
};

using MaterialMap = std::map<int64_t, std::unique_ptr<BrolMaterialRecord>>;

// Moves the rows of a 1-byte image together when they are longer than its width.
void CompactRows(MaterialImage& image);

// The getters take no material ID, so they answer for the current selection. SetMaterial has to
// come first, and again whenever another material is wanted. Because objects share one provider, a
// selection made for one object is still in force when the next one asks.
class SerializedMaterialProvider : public IMaterialProvider {
public:
    // The map holds unique_ptr records and cannot be copied, so a caller has to move its map in
    // and is left without the records.
    explicit SerializedMaterialProvider(MaterialMap materials) : fMaterials(std::move(materials)) {}
    bool SetMaterial(uint64_t materialID) override;
    bool GetColorTexture(TextureImage& image) override;
    bool GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                        int32_t& bytesPerRow, bool& hasTransparency, bool& opaque) override;
    bool GetTextureColor(int32_t& mode, float rgb[3]) override;
    bool GetColor(float rgb[3]) override;
    float GetOpacity() override;
    bool UsesColor() override { return true; }
    bool HasTextures() override;
    // The reference stays good only as long as the provider, which keeps ownership of the records.
    const MaterialMap& Materials() const { return fMaterials; }

private:
    const BrolMaterialRecord* Selected() const;
    MaterialMap fMaterials;
    // Signed like the map's key, although SetMaterial receives an unsigned ID. It starts at 0, so
    // key 0 counts as selected until a material is set.
    int64_t fSelected = 0;
};

// A mesh is a bag of public fields with getters over them. Vertices and normals are kept as double
// and texture coordinates as float, though GetUV hands out double. Nothing here checks that the
// arrays agree with each other, so whoever fills them has to keep the indices within the vertices.
class SerializedMeshDataBrol : public IMeshData {
public:
    int32_t GetMeshType() override { return meshType; }
    // A mesh read from a stream has no host object behind it.
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return uint32_t(vertices.size()); }
    uint32_t GetPrimitiveCount() override;
    uint32_t GetNormalCount() override;
    uint32_t GetUVCount() override;
    const double* GetVertex(uint32_t i, double out[3]) override;
    // A position past the end gives 0 instead of reading beyond the vector. Since 0 is also a real
    // vertex index, the result alone does not tell the two cases apart.
    uint32_t GetIndex(uint32_t i) override { return i < indices.size() ? indices[i] : 0; }
    const double* GetNormal(uint32_t i, double out[3]) override;
    const double* GetUV(uint32_t i, double out[2]) override;
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) override;
    bool GetLineAttributes(float rgba[4], float& lineWeight) override;
    bool GetPlanarAttributes(float objFrameColor[4], float& lineWeight, uint64_t& materialIDPlanar,
                             int32_t& materialType, double origin[2], double iAxisPt[2], double jAxisPt[2],
                             bool& isRepeated, bool& isMirrored, bool& isFlipped, bool consistentUVFlow[2],
                             int32_t pattern[4], float backgroundColor[4], double& textWorldHeight,
                             bool useMaterialColor, bool& bUseColors) override;
    bool IsFilled() override { return isFilled; }
    bool IsClosed() override { return isClosed; }
    int32_t GetFlags() override { return flags; }
    int32_t GetNormalValue() override { return 1; }

    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<double, 3>> normals;
    // With 16 bits an index reaches 65535 at most, so a mesh can address no more than 65536
    // vertices.
    std::vector<uint16_t> indices;
    std::vector<std::array<float, 2>> uvs;
    std::array<float, 4> fillColor{1, 1, 1, 1};
    int32_t materialID = 0;
    bool repeatH = false, repeatV = false;
    std::array<float, 4> frameColor{1, 1, 1, 1};
    std::array<float, 4> backgroundColor{1, 1, 1, 1};
    int32_t materialType = 0;
    double origin[2] = {0, 0}, iAxisPt[2] = {0, 0}, jAxisPt[2] = {0, 0};
    bool isRepeated = false, isMirrored = false, isFlipped = false;
    int32_t pattern[4] = {0, 0, 0, 0};
    float lineWeight = 0;
    double textWorldHeight = 0;
    int32_t flags = 128;
    int32_t meshType = 0;
    bool isClosed = false, isFilled = false;
};

// Texture coordinates of a planar mesh from its vertices, appended.
void ComputePlanarUVs(SerializedMeshDataBrol& mesh);

using OrdinaryMeshes = std::map<int32_t, std::vector<SerializedMeshDataBrol>>;
using IndexedMeshes = std::map<int32_t, std::vector<std::pair<int32_t, SerializedMeshDataBrol*>>>;

// The meshes are held by value, so this provider has its own map and does not follow later changes
// to the map it was made from.
class BrolMeshProvider : public IMeshDataProvider {
public:
    explicit BrolMeshProvider(OrdinaryMeshes meshes) : fMeshes(std::move(meshes)) {}
    int32_t ProvideMeshes(IMeshAccess* access) override;

protected:
    // Protected because the wireframe provider walks the same kind of map in its own
    // ProvideMeshes.
    OrdinaryMeshes fMeshes;
};

// Differs from its base only in how ProvideMeshes passes the meshes on. It is a separate object
// with its own map, not a second view of the base provider's meshes.
class BrolWireframeMeshProvider : public BrolMeshProvider {
public:
    using BrolMeshProvider::BrolMeshProvider;
    int32_t ProvideMeshes(IMeshAccess* access) override;
};

// Copying the map copies raw pointers, not meshes, and destroying this provider frees none of
// them. The meshes therefore have to stay alive and at the same address while it is in use.
class BrolPlanarMeshProvider : public IMeshDataProvider {
public:
    explicit BrolPlanarMeshProvider(IndexedMeshes meshes) : fMeshes(std::move(meshes)) {}
    int32_t ProvideMeshes(IMeshAccess* access) override;

private:
    IndexedMeshes fMeshes;  // shares the mesh pointers with its object
};

// The defaults are a white light with an identity transform. It starts inactive and without
// shadows, so a light stays off until its record turns it on.
class BrolLightProvider : public ILightProvider {
public:
    int32_t GetLightType() override { return type; }
    bool IsActive() override { return isActive; }
    bool CastsShadows() override { return castShadows; }
    const float* GetLightColor(float out[4]) override;
    const float* GetSpotCutoffs(float out[2]) override;
    const float* GetSpotDirection(float out[3]) override;
    const double* GetLightPosition(double out[4]) override;
    int32_t GetAttenuation() override { return attenuation; }
    const double* GetLightTransform(double out[16]) override;

    bool isActive = false;
    int32_t type = 0;
    bool castShadows = false;
    float color[4] = {1, 1, 1, 1};
    float cutoffs[2] = {1, 1};
    float direction[3] = {1, 1, 1};
    double position[4] = {1, 1, 1, 1};
    int32_t attenuation = 0;
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Add all meshes before using a mesh provider: one that is already built holds its own copy of the
// map and does not see a mesh filed afterwards.
class BrolObjectProvider : public IObjectProvider {
public:
    BrolObjectProvider(SerializedMaterialProvider* materials, std::istream* stream);
    ~BrolObjectProvider() override;
    // This is only the identity number in pointer type. It serves for comparing objects and must
    // not be dereferenced.
    void* GetObjectId() override { return reinterpret_cast<void*>(uintptr_t(identity)); }
    bool IsOccluder() override { return isOccluder; }
    double GetAutoScaleSize() override { return autoScaleSize; }
    bool IsDirty() override { return isDirty; }
    const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
    IMeshDataProvider* GetMeshDataProvider(int32_t kind) override;
    IMaterialProvider* GetMaterialProvider() override { return fMaterials; }
    // Null when the object has no light, since the light member starts empty.
    ILightProvider* GetLightProvider() override { return light.get(); }

    // Files a mesh read from a record under its mesh index.
    void AddMesh(uint32_t meshIndex, SerializedMeshDataBrol mesh);
    // A new instance with a matrix of its own (the identity until filled).
    ObjectInstance& AddInstance(double*& matrix);
    // The scene stream the record came from.
    std::istream* Stream() const { return fStream; }

    // Growing this vector can move its elements, so a reference or pointer to an instance must not
    // be kept across the next insertion.
    std::vector<ObjectInstance> instances;
    std::unique_ptr<BrolLightProvider> light;
    bool isOccluder = false, isDirty = false;
    double autoScaleSize = 0;
    uint64_t identity = 0;
    OrdinaryMeshes ordinary;
    IndexedMeshes indexed;

private:
    // Neither this provider nor the stream is owned. Both have to live at least as long as the
    // object.
    SerializedMaterialProvider* fMaterials;
    std::istream* fStream;
    // Each matrix has a heap block of its own, so its address stays the same while this vector
    // grows, and instances can go on pointing at it until the object is destroyed.
    std::vector<std::unique_ptr<double[]>> fMatrices;
    std::unique_ptr<BrolMeshProvider> fMeshProvider;
    std::unique_ptr<BrolWireframeMeshProvider> fWireProvider;
    std::unique_ptr<BrolPlanarMeshProvider> fPlanarProvider;
};

// No matrix is stored: the matrix getters have only the eye, control, up and frustum values to
// work from. These all start at 0, which gives neither a view direction nor a depth range, so a
// record has to fill them before a matrix is asked for.
class BrolCameraProvider : public ICameraProvider {
public:
    const double* GetViewMatrix(double m[16]) override;
    const double* GetProjectionMatrix(double m[16]) override;
    const double* GetCameraMatrix(double m[16]) override;
    const double* GetEyeLocation(double p[3]) override;
    const double* GetControlLocation(double p[3]) override;
    const double* GetUpVector(double v[3]) override;
    const double* GetFrustumBounds(double b[4]) override;
    const double* GetNearFar(double p[2]) override;
    bool IsLeftHanded() override { return isLeftHanded; }
    const int32_t* GetViewportSize(int32_t s[4]) override;
    // The caller's lists are left as they were passed, because the camera keeps no such lists.
    void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
    void* GetCameraHostData() override { return nullptr; }
    int32_t GetProjectionKind() override { return perspective; }
    double GetPlanRotation() override { return planRotation; }
    bool IsGetHorizon() override { return isGetHorizon; }
    bool GetCameraFlag() override { return false; }

    double eye[3] = {0, 0, 0}, control[3] = {0, 0, 0}, up[3] = {0, 0, 0};
    double nearDistance = 0, farDistance = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
    int32_t viewport[4] = {0, 0, 0, 0};
    int32_t perspective = 0;
    bool isGetHorizon = false, isLeftHanded = false;
    double planRotation = 0;
};

// One element of the scene stream's JSON array. Throws Json::Exception for a
// member of a type that does not convert.
std::unique_ptr<BrolObjectProvider> ReadObjectRecordJson(const Json::Value& record,
                                                         SerializedMaterialProvider* materials,
                                                         std::istream* stream);
// One text record; the stream's fail state tells whether it was complete.
std::unique_ptr<BrolObjectProvider> ReadObjectRecordText(std::istream& stream, SerializedMaterialProvider* materials);
// One JSON material value into the map (folder: where its PNG lies).
void ReadMaterialJson(const Json::Value& record, const std::string& folder, MaterialMap& map);
// One binary record from the stream; false at the first short read.
bool ReadMaterialBinary(std::istream& stream, MaterialMap& map);
std::unique_ptr<BrolCameraProvider> ReadCameraJson(const Json::Value& record);

// Parses a JSON stream's text with the import's limits; false when it does
// not parse.
bool ParseJson(const std::string& text, Json::Value& out);

}  // namespace Quorv
