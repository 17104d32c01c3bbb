// Mesh objects: ISDK::CreateMesh, GetMeshData and AddMeshFace, and the data
// interface of a mesh. A mesh's data interfaces share one working copy per
// mesh; Commit checks it and makes it the object's content (undoable like any
// change), and the Clear operations empty the working copy only. The handle
// AddMeshFace answers stands for the face just added, so that its colours can
// be set through SetObjectColors.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include "ISDK.h"
#include "TXGenericArray.h"
#include "document/Routines.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"

namespace ydhost {

const MeshData* MeshOf(const Object& mesh) { return mesh.type == kMeshNode ? mesh.mesh.get() : nullptr; }

namespace {
using namespace routines;

struct WorkingMesh {
  MeshData data;
  std::vector<bool> vertexSet;
  bool hasUV = false, hasNormals = false;
  ObjectId faceHandle = 0;  // the kMeshFaceNode object of this mesh
};

struct MeshState {
  std::map<ObjectId, std::shared_ptr<WorkingMesh>> working;  // by mesh
  std::map<ObjectId, ObjectId> meshOfFace;                     // face object -> mesh
};
MeshState& State() { return PartStateOf<MeshState>(*Host::Current(), "document.meshes"); }

// The working copy of a mesh object: empty for a new mesh, else made from
// the mesh's content when none exists or when reload asks for it and no data
// interface holds the copy (a new interface starts from what the mesh holds,
// whatever undo did since).
std::shared_ptr<WorkingMesh> Working(ObjectId mesh, bool fresh, bool reload = false) {
  auto& slot = State().working[mesh];
  if (!slot || fresh || (reload && slot.use_count() == 1)) {
    slot = std::make_shared<WorkingMesh>();
    const Object* o = Doc().Find(mesh);
    if (!fresh && o && o->mesh) {
      slot->data = *o->mesh;
      slot->vertexSet.assign(slot->data.vertices.size(), true);
      slot->hasUV = !slot->data.uvs.empty();
      slot->hasNormals = !slot->data.normals.empty();
    }
  }
  return slot;
}

std::atomic<int64_t>& LiveMeshData() {
  static std::atomic<int64_t> live{0};
  return live;
}

class MeshObjectData final : public HostFresh<IMeshObjectData, LiveMeshData> {
 public:
  MeshObjectData(ObjectId mesh, std::shared_ptr<WorkingMesh> working) : fMesh(mesh), fWork(std::move(working)) {}

  bool Commit(bool) override {
    MeshData& d = fWork->data;
    Object* o = Doc().Find(fMesh);
    if (!o || o->type != kMeshNode || d.vertices.empty()) return false;
    for (uint64_t v : d.indices)
      if (v >= d.vertices.size() || !fWork->vertexSet[v]) return false;
    MeshData content = d;
    if (!fWork->hasUV) content.uvs.clear();
    if (!fWork->hasNormals) content.normals.clear();
    Doc().Change(fMesh).mesh = std::make_shared<MeshData>(std::move(content));
    return true;
  }
  void ClearVertices() override {
    fWork->data.vertices.clear();
    fWork->vertexSet.clear();
    ClearVertexAttributes();
  }
  void SetVertex(uint64_t index, const WorldPt3& position) override {
    Grow(index);
    fWork->data.vertices[index] = position;
    fWork->vertexSet[index] = true;
  }
  void SetUVCoord(uint64_t index, const WorldPt& uv) override {
    Grow(index);
    fWork->data.uvs[index] = uv;
    fWork->hasUV = true;
  }
  void SetNormal(uint64_t index, const WorldPt3& normal) override {
    Grow(index);
    fWork->data.normals[index] = normal;
    fWork->hasNormals = true;
  }
  void ClearVertexAttributes() override {
    MeshData& d = fWork->data;
    d.uvs.assign(d.vertices.size(), WorldPt{});
    d.normals.assign(d.vertices.size(), WorldPt3{});
    fWork->hasUV = fWork->hasNormals = false;
  }
  void SetMeshSmoothing(int16_t code) override { fWork->data.smoothing = code; }
  void SetCreaseAngle(double degrees) override { fWork->data.creaseAngle = degrees; }
  void ClearFaces() override {
    fWork->data.faces.clear();
    fWork->data.indices.clear();
  }
  void SetFacePart(uint64_t face, uint64_t part) override {
    if (face < fWork->data.faces.size()) fWork->data.faces[face].part = part;
  }
  void ClearParts() override { fWork->data.parts.clear(); }
  uint64_t AddPart(const int32_t& textureIndex) override {
    fWork->data.parts.push_back(textureIndex);
    return fWork->data.parts.size() - 1;
  }

  bool HasVertexUVCoords() override { return fWork->hasUV; }
  bool HasVertexNormals() override { return fWork->hasNormals; }
  uint64_t GetVertexCount() override { return fWork->data.vertices.size(); }
  WorldPt3 GetVertex(uint64_t index) override { return At(fWork->data.vertices, index); }
  WorldPt GetUVCoord(uint64_t index) override { return fWork->hasUV ? At(fWork->data.uvs, index) : WorldPt{}; }
  WorldPt3 GetNormal(uint64_t index) override {
    return fWork->hasNormals ? At(fWork->data.normals, index) : WorldPt3{};
  }
  int16_t GetMeshSmoothing() override { return fWork->data.smoothing; }
  double GetCreaseAngle() override { return fWork->data.creaseAngle; }
  bool HasFaceTextures() override { return !fWork->data.parts.empty(); }
  uint64_t GetFaceCount() override { return fWork->data.faces.size(); }
  uint64_t GetFaceVertexCount(uint64_t face) override { return At(fWork->data.faces, face).count; }
  uint64_t GetFaceVertexIndex(uint64_t face, uint64_t corner) override {
    const MeshFace f = At(fWork->data.faces, face);
    return corner < f.count ? At(fWork->data.indices, f.first + corner) : 0;
  }
  uint64_t GetFacePart(uint64_t face) override {
    return face < fWork->data.faces.size() ? fWork->data.faces[face].part : 0;
  }
  uint64_t GetPartCount() override { return fWork->data.parts.size(); }
  int32_t GetPartTexture(uint64_t part) override { return At(fWork->data.parts, part); }

 private:
  // Indices far beyond the vertices set so far are a caller's fault; the
  // working copy grows only to what a real mesh can hold.
  void Grow(uint64_t index) {
    MeshData& d = fWork->data;
    if (index >= (uint64_t(1) << 32)) return;
    if (index < d.vertices.size()) return;
    size_t n = size_t(index) + 1;
    d.vertices.resize(n);
    d.uvs.resize(n);
    d.normals.resize(n);
    fWork->vertexSet.resize(n, false);
  }
  template <class T>
  static T At(const std::vector<T>& items, uint64_t index) {
    return index < items.size() ? items[size_t(index)] : T{};
  }
  ObjectId fMesh;
  std::shared_ptr<WorkingMesh> fWork;
};

bool ValidIndex(uint64_t index) { return index < (uint64_t(1) << 32); }

KDObjectHandle HostCreateMesh(IMeshObjectData** out) {
  if (out) *out = nullptr;
  Document& doc = Doc();
  Object& mesh = doc.NewObject(kMeshNode);
  Own(mesh.mesh);
  ObjectId id = mesh.id;
  auto work = Working(id, true);
  if (out) *out = new MeshObjectData(id, work);
  return H(id);
}

bool HostGetMeshData(KDObjectHandle h, IMeshObjectData** out) {
  if (!out) return false;
  *out = nullptr;
  Object* o = ObjOf(h, {kMeshNode});
  if (!o) return false;
  *out = new MeshObjectData(o->id, Working(o->id, false, true));
  return true;
}

KDObjectHandle HostAddMeshFace(KDObjectHandle h, const TXGenericArray<uint64_t>& indices) {
  Object* o = ObjOf(h, {kMeshNode});
  if (!o) return nullptr;
  ObjectId meshId = o->id;
  auto work = Working(meshId, false);
  MeshData& d = work->data;
  MeshFace face;
  face.first = d.indices.size();
  for (size_t i = 0; i < indices.GetSize(); ++i)
    if (ValidIndex(indices[i])) d.indices.push_back(indices[i]);
  face.count = uint32_t(d.indices.size() - face.first);
  d.faces.push_back(face);
  Document& doc = Doc();
  const Object* current = work->faceHandle ? doc.Find(work->faceHandle) : nullptr;
  if (!current || current->type != kMeshFaceNode || current->definition != meshId) {
    Object& f = doc.NewObject(kMeshFaceNode);
    doc.Unlink(f.id);
    f.definition = meshId;
    work->faceHandle = f.id;
    State().meshOfFace[f.id] = meshId;
  }
  return H(work->faceHandle);
}

void InstallMeshes(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::CreateMesh>(&HostCreateMesh);
  sdk.On<YDFC::SDKOps::GetMeshData>(&HostGetMeshData);
  sdk.On<YDFC::SDKOps::AddMeshFace>(&HostAddMeshFace);
  // Colours given to a face handle go to that mesh's latest face.
  using Colors = YDFC::SDKOps::SetObjectColors;
  const SDKHandlers::Handler<Colors>* before = sdk.Get<Colors>();
  SDKHandlers::Handler<Colors> previous = before ? *before : SDKHandlers::Handler<Colors>{};
  sdk.On<Colors>([previous](KDObjectHandle h, const ColorRecord& colors) {
    Object* o = Obj(h);
    if (o && o->type == kMeshFaceNode) {
      auto& faces = State().meshOfFace;
      auto mesh = faces.find(o->id);
      if (mesh == faces.end()) return;
      auto work = Working(mesh->second, false);
      if (work->data.faces.empty()) return;
      work->data.faces.back().hasColors = true;
      work->data.faces.back().colors = colors;
      return;
    }
    if (previous) previous(h, colors);
  });
}
HostPart partMeshes("document meshes", &InstallMeshes, 2);

}  // namespace
}  // namespace ydhost
