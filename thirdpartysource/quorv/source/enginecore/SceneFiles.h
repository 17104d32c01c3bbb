#pragma once
// The engine's own scene files: a positional text scene stream (".ydscene")
// and a binary materials stream (".ydmaterials"). The readers take outside
// files: they allocate only as values arrive, never from a stored count.
#include "common/SceneProviders.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

namespace Quorv {

struct Camera;
class GraphicObject;
class Mesh;
class MaterialMgr;
class Systems;
class ImageTexture;
class CMeshAccess;

// One mesh as the scene stream holds it.
struct SceneFileMesh {
    bool setFlag400 = false;
    std::vector<double> points;   // three per vertex
    std::vector<double> normals;  // the second point list
    std::vector<uint32_t> indices;
    std::vector<float> triples;
    uint64_t elementCount = 0;
    float values[4] = {0, 0, 0, 0};
    // The key of the mesh's material in the materials stream; 0 for none.
    uint64_t materialID = 0;
    uint32_t textureCount = 0;
    bool flags[2] = {false, false};  // repeatH, repeatV
    // The mesh flags answered (with 0x400 added by setFlag400): a read mesh
    // starts as 0x80, an exported one carries its part's flags.
    int32_t meshFlags = 0x80;
    std::vector<float> uvs;  // two per coordinate
};

// The read mesh offered to a scene handler; flags start as 0x80.
class SerializedMeshData : public IMeshData {
public:
    explicit SerializedMeshData(const SceneFileMesh& mesh) : fMesh(mesh) {}
    const SceneFileMesh& Mesh() const { return fMesh; }
    int32_t GetMeshType() override { return kMeshSolid; }
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return static_cast<uint32_t>(fMesh.points.size() / 3); }
    uint32_t GetPrimitiveCount() override { return static_cast<uint32_t>(fMesh.indices.size() / 3); }
    uint32_t GetNormalCount() override { return static_cast<uint32_t>(fMesh.normals.size() / 3); }
    uint32_t GetUVCount() override { return static_cast<uint32_t>(fMesh.uvs.size() / 2); }
    const double* GetVertex(uint32_t i, double out[3]) override { return Triple(fMesh.points, i, out); }
    uint32_t GetIndex(uint32_t i) override { return i < fMesh.indices.size() ? fMesh.indices[i] : 0; }
    const double* GetNormal(uint32_t i, double out[3]) override { return Triple(fMesh.normals, i, out); }
    const double* GetUV(uint32_t i, double out[2]) override;
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV) override;
    bool GetLineAttributes(float rgba[4], float& lineWeight) override;
    bool GetPlanarAttributes(float frame[4], float& lineWeight, uint64_t& materialID, int32_t& materialType,
                             double origin[2], double iAxis[2], double jAxis[2], bool& repeated, bool& mirrored,
                             bool& flipped, bool flow[2], int32_t pattern[4], float background[4],
                             double& textHeight, bool useMaterialColor, bool& useColors) override;
    bool IsFilled() override { return true; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return fMesh.meshFlags | (fMesh.setFlag400 ? 0x400 : 0); }
    int32_t GetNormalValue() override { return 0; }

private:
    static const double* Triple(const std::vector<double>& list, uint32_t i, double out[3]);
    const SceneFileMesh& fMesh;
};

using SceneTransformStore = std::deque<std::array<double, 16>>;

// Writes the objects in key order, then the camera block.
void WriteSceneStream(std::ostream& out, std::map<uint64_t, GraphicObject>& objects, const Camera& camera);
// The process-wide list of every transform a scene stream gave, held while
// `lock` is; it is never emptied and lives until the process ends.
SceneTransformStore& SceneFileTransforms(std::unique_lock<std::mutex>& lock);
// Reads a scene stream into the handler and the camera; every transform read
// is appended to the process-wide list, which the handler's instances point
// into.
void ReadSceneStream(std::istream& in, ISceneHandler& handler, Camera& camera);
// The same into a list of the caller's (a reader run many times over, as a
// fuzzer does, keeps its own).
void ReadSceneStream(std::istream& in, ISceneHandler& handler, Camera& camera, SceneTransformStore& transforms);

// Header, one record per material in key order, texture blocks.
void WriteMaterialsStream(std::ostream& out, MaterialMgr& materials);
// The scene as one mesh part of the solid display mode (any other part goes
// as an empty mesh, all of a part's lists left out) at the level the host
// handed in first; indices go as their low 16 bits.
SceneFileMesh ExportedMesh(const Mesh& part);

// Reads a materials stream into the handler; a stream whose header is not
// the bytes "AMDY" and version 1, or whose records do not fit the stream, adds nothing.
// A stream longer than the cap is read no further and gives no materials
// (the format's offsets are 32-bit; a real stream is far smaller).
constexpr uint64_t kMaxMaterialsStream = uint64_t(1) << 30;
void ReadMaterialsStream(std::istream& in, IMaterialsHandler& handler, uint64_t maxBytes = kMaxMaterialsStream);

// A material image record as a provider answers it: its pixels, size, row
// length and the channels its pixel format holds (0 one, the four-byte
// formats 2 and 4 four, the others three). Without pixels nothing is written;
// the answer is whether the caller's pixel pointer is set. The second form
// also gives the channel order (BGR for the formats 3 and 4).
bool ImageOf(const ImageTexture* image, const void*& pixels, int32_t& width, int32_t& height, int32_t& channels,
             int32_t& bytesPerRow);
bool ImageOf(const ImageTexture* image, TextureImage& out);

// Rebuilds read objects, meshes and instances in an engine's object table.
class QuorvScenePopulator : public ISceneHandler {
public:
    QuorvScenePopulator(std::map<uint64_t, GraphicObject>& objects, void* engine, Systems* systems);
    ~QuorvScenePopulator() override;
    // Opens the object (a known key is reopened) and answers the mesh access
    // its meshes go through until the next object.
    IMeshAccess* BeginObject(uint64_t objectId, uint64_t meshCount, uint32_t flags) override;
    int32_t AddMesh(IMeshData* mesh) override;
    void AddInstance(const InstanceKey& key, int32_t vis, const double* transform) override;

private:
    std::map<uint64_t, GraphicObject>& fObjects;
    void* fEngine;
    Systems* fSystems;
    GraphicObject* fCurrent = nullptr;
    std::unique_ptr<CMeshAccess> fAccess;
};

// Creates the read materials in the material manager.
class QuorvMaterialPopulator : public IMaterialsHandler {
public:
    explicit QuorvMaterialPopulator(MaterialMgr& materials) : fMaterials(materials) {}
    int32_t AddMaterial(int64_t materialID, const float rgba[4], IMaterialProvider* material) override;

private:
    MaterialMgr& fMaterials;
};

}  // namespace Quorv
