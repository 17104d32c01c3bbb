// Host mesh objects (type 40) with their data interface, and the creator
// that collects vertices, faces and materials in memory and builds one or
// more mesh objects from them: it chooses which vertex attributes to hand
// over, sets the smoothing, gives every face its part (texture) and splits a
// mesh that grows past about a million vertices.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "IMeshObjectData.h"
#include "TXGenericArray.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDTextureObj.h"

namespace YDFC::YDObjects {

using ObjectColor = ColorRecord;  // fill fore, fill back, pen fore, pen back

class YDMeshObj : public YDObject {
 public:
  // A new mesh object with its data interface.
  YDMeshObj();
  // An existing mesh; the data interface is asked of the host.
  explicit YDMeshObj(KDObjectHandle mesh);
  // A copy shares the handle but has no data interface of its own.
  YDMeshObj(const YDMeshObj& other) : YDObject(other.GetHandle()) {}
  YDMeshObj& operator=(const YDMeshObj& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  ~YDMeshObj() override;

  // The data interface with a reference for the caller; null when none.
  void GetMeshData(IMeshObjectData*& out) const;
  static bool IsMeshObject(KDObjectHandle h);

 private:
  IMeshObjectData* fData = nullptr;
};

class YDMeshCreator {
 public:
  struct Vertex {
    WorldPt3 position{};
    WorldPt uv{};
    WorldPt3 normal{};
  };
  struct Face {
    Face() : indices(10) {}
    TXGenericArray<uint64_t> indices;
    bool hasColors = false;
    ObjectColor colors{};
    uint64_t material = kNoMaterial;
  };
  // The material of faces without texture.
  static constexpr uint64_t kNoMaterial = 3;
  // A mesh object is closed once the creator holds at least kSplitTotal
  // vertices and the object more than kSplitLocal.
  static constexpr size_t kSplitTotal = 0xFFFFF;
  static constexpr size_t kSplitLocal = 0xFFC17;

  YDMeshCreator();
  virtual ~YDMeshCreator() = default;
  YDMeshCreator(const YDMeshCreator&) = delete;
  YDMeshCreator& operator=(const YDMeshCreator&) = delete;

  void SetUseVertexNormals(bool use) { fUseNormals = use; }
  // 0 none, 2 by crease angle (the angle is kept), 3 vertex normals; every
  // other mode is 1, the document's setting.
  void SetSmoothing(int16_t mode, double creaseAngle);
  uint64_t AddVertex(const WorldPt3& position, const WorldPt& uv, const WorldPt3& normal);
  void SetVertexUV(uint64_t vertex, const WorldPt& uv) { fVertices[vertex].uv = uv; }
  void SetVertexNormal(uint64_t vertex, const WorldPt3& normal) { fVertices[vertex].normal = normal; }
  void SetVertexZ(uint64_t vertex, double z) { fVertices[vertex].position.z = z; }
  // 3 for no texture (0 or below); a new material for an unknown texture.
  uint64_t GetMaterialIndex(int32_t textureIndex);
  uint64_t AddMaterial(int32_t textureIndex);

  void BeginFace();
  void AddFaceVertex(uint64_t vertex) { fFace.indices.Append(vertex); }
  void SetFaceColors(const ObjectColor& colors);
  void EndFace();
  void EndFace(uint64_t material);
  void AddTriangle(uint64_t a, uint64_t b, uint64_t c, uint64_t material);
  void AddTriangle(uint64_t a, uint64_t b, uint64_t c, uint64_t material, const ObjectColor& colors);

  // Builds the host mesh objects; every face's vertex indices must be below
  // the vertex count.
  void Create(bool recordForUndo);
  const std::vector<KDObjectHandle>& GetCreatedMeshes() const { return fCreated; }

  size_t GetVertexCount() const { return fVertices.size(); }
  const WorldPt3& GetVertexPosition(size_t i) const { return fVertices[i].position; }
  const WorldPt& GetVertexUV(size_t i) const { return fVertices[i].uv; }
  const WorldPt3& GetVertexNormal(size_t i) const { return fVertices[i].normal; }
  size_t GetMaterialCount() const { return fMaterials.size(); }
  int32_t GetMaterial(size_t i) const { return fMaterials[i]; }
  size_t GetFaceCount() const { return fFaces.size(); }
  bool GetFaceHasColors(size_t i) const { return fFaces[i].hasColors; }
  const ObjectColor& GetFaceColors(size_t i) const { return fFaces[i].colors; }
  uint64_t GetFaceMaterial(size_t i) const { return fFaces[i].material; }
  size_t GetFaceVertexCount(size_t i) const { return fFaces[i].indices.GetSize(); }
  uint64_t GetFaceVertex(size_t i, size_t k) const { return fFaces[i].indices.GetAt(k); }
  int32_t GetSmoothingMode() const { return fSmoothing; }
  double GetCreaseAngle() const { return fCreaseAngle; }

 private:
  struct Scan {
    bool uv = false, normals = false;
  };
  Scan ScanAttributes() const;
  // A new mesh object and data interface, with smoothing and parts set.
  bool OpenMesh(bool recordForUndo, const Scan& scan, bool first, KDObjectHandle& mesh, IMeshObjectData*& data,
                std::vector<uint64_t>& parts);
  void SetMeshSmoothing(IMeshObjectData* data, const Scan& scan) const;
  // Commits; on success the mesh is listed and the working copy cleared,
  // otherwise the mesh is deleted.
  bool CloseMesh(bool recordForUndo, KDObjectHandle mesh, IMeshObjectData* data);

  std::vector<Vertex> fVertices;
  std::deque<Face> fFaces;  // faces never move once added
  std::vector<int32_t> fMaterials{0, 0, 0, 0};
  bool fUseNormals = false;
  int32_t fSmoothing = 1;
  double fCreaseAngle = 50.0;
  std::map<int32_t, uint64_t> fMaterialOf{{0, kNoMaterial}};
  Face fFace;
  std::vector<KDObjectHandle> fCreated;
};

}  // namespace YDFC::YDObjects
