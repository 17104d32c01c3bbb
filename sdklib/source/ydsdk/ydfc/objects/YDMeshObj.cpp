// Mesh objects and the mesh creator.
#include "ydfc/objects/YDMeshObj.h"

#include <cmath>

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;

// ---- YDMeshObj ----

YDMeshObj::YDMeshObj() { fHandle = YD_SDK(KDObjectHandle(nullptr), CreateMesh(&fData)); }
YDMeshObj::YDMeshObj(KDObjectHandle mesh) : YDObject(mesh) { YD_SDK_DO(GetMeshData(mesh, &fData)); }
YDMeshObj::~YDMeshObj() {
  fHandle = nullptr;
  if (fData) fData->Release();
  fData = nullptr;
}
void YDMeshObj::GetMeshData(IMeshObjectData*& out) const {
  out = fData;
  if (out) out->AddRef();
}
bool YDMeshObj::IsMeshObject(KDObjectHandle h) { return h && TypeOf(h) == kTypeMesh; }

// ---- YDMeshCreator ----

namespace {
constexpr double kAttributeTolerance = 0.000001;

bool IsUnitNormal(const WorldPt3& n) {
  double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > kAttributeTolerance)) return false;
  return std::fabs(length - 1.0) <= kAttributeTolerance * std::max(length, 1.0);
}
}  // namespace

YDMeshCreator::YDMeshCreator() = default;

void YDMeshCreator::SetSmoothing(int16_t mode, double creaseAngle) {
  if (mode == 0 || mode == 3) {
    fSmoothing = mode;
  } else if (mode == 2) {
    fSmoothing = 2;
    fCreaseAngle = creaseAngle;
  } else {
    fSmoothing = 1;
  }
}

uint64_t YDMeshCreator::AddVertex(const WorldPt3& position, const WorldPt& uv, const WorldPt3& normal) {
  fVertices.push_back(Vertex{position, uv, normal});
  return fVertices.size() - 1;
}

uint64_t YDMeshCreator::GetMaterialIndex(int32_t textureIndex) {
  if (textureIndex <= 0) return kNoMaterial;
  auto known = fMaterialOf.find(textureIndex);
  if (known != fMaterialOf.end()) return known->second;
  fMaterials.push_back(textureIndex);
  uint64_t material = fMaterials.size() - 1;
  fMaterialOf[textureIndex] = material;
  return material;
}
uint64_t YDMeshCreator::AddMaterial(int32_t textureIndex) {
  fMaterials.push_back(textureIndex);
  uint64_t material = fMaterials.size() - 1;
  fMaterialOf.emplace(textureIndex, material);  // a known texture keeps its first material
  return material;
}

void YDMeshCreator::BeginFace() {
  fFace.indices.SetSize(0);
  fFace.hasColors = false;
  fFace.colors = ObjectColor{};
  fFace.material = kNoMaterial;
}
void YDMeshCreator::SetFaceColors(const ObjectColor& colors) {
  fFace.colors = colors;
  fFace.hasColors = true;
}
void YDMeshCreator::EndFace() {
  fFaces.push_back(fFace);
  BeginFace();
}
void YDMeshCreator::EndFace(uint64_t material) {
  fFace.material = material;
  EndFace();
}
void YDMeshCreator::AddTriangle(uint64_t a, uint64_t b, uint64_t c, uint64_t material) {
  Face& f = fFaces.emplace_back();
  f.indices.Append(a);
  f.indices.Append(b);
  f.indices.Append(c);
  f.material = material;
}
void YDMeshCreator::AddTriangle(uint64_t a, uint64_t b, uint64_t c, uint64_t material, const ObjectColor& colors) {
  AddTriangle(a, b, c, material);
  fFaces.back().hasColors = true;
  fFaces.back().colors = colors;
}

YDMeshCreator::Scan YDMeshCreator::ScanAttributes() const {
  Scan scan;
  scan.normals = true;
  for (const Vertex& v : fVertices) {
    if (std::fabs(v.uv.x) > kAttributeTolerance || std::fabs(v.uv.y) > kAttributeTolerance) scan.uv = true;
    if (scan.normals && !IsUnitNormal(v.normal)) scan.normals = false;
  }
  return scan;
}

void YDMeshCreator::SetMeshSmoothing(IMeshObjectData* data, const Scan& scan) const {
  if (scan.normals && fUseNormals) data->SetMeshSmoothing(3);
  switch (fSmoothing) {
    case 2:
      data->SetMeshSmoothing(2);
      data->SetCreaseAngle(fCreaseAngle);
      break;
    case 1:
      data->SetMeshSmoothing(1);
      break;
    case 0:
      data->SetMeshSmoothing(0);
      break;
    default:  // 3: the normals decide, as set above
      break;
  }
}

bool YDMeshCreator::OpenMesh(bool recordForUndo, const Scan& scan, bool first, KDObjectHandle& mesh,
                             IMeshObjectData*& data, std::vector<uint64_t>& parts) {
  data = nullptr;
  mesh = YD_SDK(KDObjectHandle(nullptr), CreateMesh(&data));
  if (recordForUndo && mesh) YD_SDK_DO(RecordNewObjectForUndo(mesh));
  if (!mesh || !data) {
    // Nothing to build on: the interface is never called without both.
    if (data) data->Release();
    data = nullptr;
    if (mesh) {
      if (recordForUndo) YD_SDK_DO(RecordObjectBeforeDelete(mesh));
      YD_SDK_DO(DeleteObject(mesh, recordForUndo));
    }
    return false;
  }
  SetMeshSmoothing(data, scan);
  if (first) {
    data->ClearVertices();
    data->ClearVertexAttributes();
  }
  parts.assign(fMaterials.size(), 0);
  for (size_t i = 0; i < fMaterials.size(); ++i) parts[i] = data->AddPart(fMaterials[i]);
  return true;
}

bool YDMeshCreator::CloseMesh(bool recordForUndo, KDObjectHandle mesh, IMeshObjectData* data) {
  bool committed = data->Commit(true);
  if (committed) {
    fCreated.push_back(mesh);
    data->ClearFaces();
    data->ClearVertices();
    data->ClearVertexAttributes();
    data->ClearParts();
  } else {
    if (recordForUndo) YD_SDK_DO(RecordObjectBeforeDelete(mesh));
    YD_SDK_DO(DeleteObject(mesh, recordForUndo));
  }
  data->Release();
  return committed;
}

void YDMeshCreator::Create(bool recordForUndo) {
  if (fFaces.empty() || !gSDK) return;
  Scan scan = ScanAttributes();
  KDObjectHandle mesh = nullptr;
  IMeshObjectData* data = nullptr;
  std::vector<uint64_t> parts;
  if (!OpenMesh(recordForUndo, scan, true, mesh, data, parts)) return;
  std::map<uint64_t, uint64_t> local;  // creator vertex -> mesh vertex
  size_t firstFace = 0;
  for (size_t m = 1; m <= fFaces.size(); ++m) {
    Face& face = fFaces[m - 1];
    for (size_t k = 0; k < face.indices.GetSize(); ++k) {
      uint64_t v = face.indices[k];
      uint64_t meshVertex = local.emplace(v, uint64_t(local.size())).first->second;
      face.indices[k] = meshVertex;
      const Vertex& vertex = fVertices[v];
      data->SetVertex(meshVertex, vertex.position);
      if (scan.uv) data->SetUVCoord(meshVertex, vertex.uv);
      if (scan.normals) data->SetNormal(meshVertex, vertex.normal);
    }
    KDObjectHandle faceHandle = gSDK->AddMeshFace(mesh, face.indices);
    if (faceHandle && face.hasColors) gSDK->SetObjectColors(faceHandle, face.colors);
    data->SetFacePart(m - firstFace - 1, face.material < parts.size() ? parts[face.material] : kNoMaterial);
    if (fVertices.size() >= kSplitTotal && local.size() > kSplitLocal && m != fFaces.size()) {
      // The following faces go into a new mesh object, whether or not this
      // one could be finished.
      CloseMesh(recordForUndo, mesh, data);
      local.clear();
      if (!OpenMesh(recordForUndo, scan, false, mesh, data, parts)) return;
      firstFace = m;
    }
  }
  CloseMesh(recordForUndo, mesh, data);
}

}  // namespace YDFC::YDObjects
