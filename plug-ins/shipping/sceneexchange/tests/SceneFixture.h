// A small scene as a host would hand it to the exchange (objects with
// meshes, materials, lights and instances; cameras; custom streams; a
// background; custom files) and a receiver that copies what an import hands
// over, so tests compare the two.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/IMeshAccess.h"
#include "common/SceneExchange.h"

namespace fixture {

using namespace Quorv;

// A mesh held as plain lists that a test fills directly. The counts come from list sizes, so
// nothing checks that normals, uvs and indices agree with the vertices. The getters write into the
// caller's buffer and return that same pointer, so no result points into the lists.
struct Mesh : IMeshData {
  int32_t GetMeshType() override { return type; }
  void* GetHostData() override { return nullptr; }
  uint32_t GetVertexCount() override { return uint32_t(vertices.size()); }
  // Indices are a flat list, and the type decides how many make one primitive: three for a solid
  // or a filled planar mesh, two for wires and unfilled outlines. Six indices give 2 triangles or
  // 3 segments. Division drops an incomplete tail, so 7 indices of a solid still count as 2.
  uint32_t GetPrimitiveCount() override {
    if (type == kMeshSolid || (type == kMeshPlanar && filled)) return uint32_t(indices.size() / 3);
    if (type == kMeshPoint) return 0;
    return uint32_t(indices.size() / 2);
  }
  uint32_t GetNormalCount() override { return uint32_t(normals.size()); }
  uint32_t GetUVCount() override { return uint32_t(uvs.size()); }
  const double* GetVertex(uint32_t i, double out[3]) override { return Copy(vertices, i, out); }
  // An index past the end reads as 0, which is also a valid vertex number, so callers must bound
  // their loop by the primitive count.
  uint32_t GetIndex(uint32_t i) override { return i < indices.size() ? indices[i] : 0; }
  const double* GetNormal(uint32_t i, double out[3]) override { return Copy(normals, i, out); }
  const double* GetUV(uint32_t i, double out[2]) override {
    out[0] = i < uvs.size() ? uvs[i][0] : 0;
    out[1] = i < uvs.size() ? uvs[i][1] : 0;
    return out;
  }
  // The outputs are filled even when hasFill is false; only the return value tells the caller that
  // there is no fill.
  bool GetSolidAttributes(float rgba[4], uint64_t& id, bool& h, bool& v) override {
    std::memcpy(rgba, fill.data(), 16);
    id = material;
    h = repeatH;
    v = repeatV;
    return hasFill;
  }
  // Colour and weight are written for each mesh type, but the answer is true only for a wire, so a
  // caller that ignores the answer still gets the frame colour.
  bool GetLineAttributes(float rgba[4], float& weight) override {
    std::memcpy(rgba, frame.data(), 16);
    weight = lineWeight;
    return type == kMeshWire;
  }
  // Frame, weight, material and axes come from the fields below and the rest are constants. The
  // unnamed bool is ignored, and as with the other attribute getters the outputs are written even
  // when the answer is false.
  bool GetPlanarAttributes(float frameColor[4], float& weight, uint64_t& id, int32_t& mt, double o[2], double i[2],
                           double j[2], bool& r, bool& m, bool& f, bool flow[2], int32_t p[4], float bg[4],
                           double& th, bool, bool& use) override {
    std::memcpy(frameColor, frame.data(), 16);
    weight = lineWeight;
    id = material;
    mt = materialType;
    for (int k = 0; k < 2; ++k) o[k] = origin[k], i[k] = iAxis[k], j[k] = jAxis[k];
    r = true, m = false, f = true;
    flow[0] = true, flow[1] = false;
    // Gives p = {1, 2, 3, 4} and 0.5 in each of the four bg channels.
    for (int k = 0; k < 4; ++k) p[k] = k + 1, bg[k] = 0.5f;
    th = 2.5;
    use = true;
    return type == kMeshPlanar;
  }
  bool IsFilled() override { return filled; }
  bool IsClosed() override { return closed; }
  int32_t GetFlags() override { return flags; }
  int32_t GetNormalValue() override { return 1; }

  // Reads one triple, or zeros when i is past the end, so a mesh without normals can still be
  // asked for one.
  static const double* Copy(const std::vector<std::array<double, 3>>& list, uint32_t i, double out[3]) {
    for (int k = 0; k < 3; ++k) out[k] = i < list.size() ? list[i][k] : 0;
    return out;
  }

  int32_t type = kMeshSolid;
  std::vector<std::array<double, 3>> vertices, normals;
  std::vector<std::array<double, 2>> uvs;
  std::vector<uint32_t> indices;
  std::array<float, 4> fill{1, 0, 0, 1}, frame{0, 0, 1, 1};
  float lineWeight = 0;
  uint64_t material = 0;
  int32_t materialType = 0;
  double origin[2] = {0, 0}, iAxis[2] = {1, 0}, jAxis[2] = {0, 1};
  int32_t flags = 128;
  bool filled = true, closed = true, hasFill = true, repeatH = false, repeatV = true;
};

// Delivers its meshes by pointer into the vector, so the vector must not grow or shrink while a
// receiver still uses them. What the access answers for a mesh is ignored, and the result is 0
// even for an empty list.
struct MeshList : IMeshDataProvider {
  int32_t ProvideMeshes(IMeshAccess* access) override {
    for (size_t i = 0; i < meshes.size(); ++i) {
      // A planar mesh goes out as a single level of detail whose threshold carries its number:
      // with indexBase 5, two meshes arrive with 5 and 6. Receiver::AddMeshWithLOD stores that
      // number as the copy's index.
      if (planar)
        access->AddMeshWithLOD({&meshes[i]}, {uint32_t(indexBase + i)});
      else
        access->AddMesh(&meshes[i]);
    }
    return 0;
  }
  std::vector<Mesh> meshes;
  bool planar = false;
  uint32_t indexBase = 0;
};

struct Material {
  std::array<float, 3> rgb{0.25f, 0.5f, 0.75f};
  float opacity = 0.5f;
  std::vector<uint8_t> texture;
  // Bytes per pixel, also handed out as the channel count. Rows are reported without padding, so a
  // texture 8 wide at 4 bytes has 32 bytes per row, and the vector has to hold height times that.
  int32_t width = 0, height = 0, bpp = 4;
  std::vector<uint8_t> mask;
  int32_t maskWidth = 0, maskHeight = 0;
  // Independent flags: filling texture or mask does not set hasTextures, so a test that needs both
  // sets both.
  bool usesColor = false, hasTextures = false;
};

// Materials by identifier, with one current selection. The getters take no identifier, so
// SetMaterial has to come before them, and a later selection changes what they all answer.
struct Materials : IMaterialProvider {
  // Accepts an identifier that is not in the list. The miss shows later, when Sel finds nothing
  // and the getters fall back to false, or to 1.0 for opacity.
  bool SetMaterial(uint64_t id) override {
    selected = id;
    return true;
  }
  const Material* Sel() const {
    auto it = list.find(selected);
    return it == list.end() ? nullptr : &it->second;
  }
  // On false the image is left untouched. On true its pixels point into the material's own vector,
  // valid until that vector changes.
  bool GetColorTexture(TextureImage& image) override {
    const Material* m = Sel();
    if (!m || m->texture.empty()) return false;
    image.pixels = m->texture.data();
    image.width = m->width;
    image.height = m->height;
    image.channels = m->bpp;
    image.bytesPerRow = m->width * m->bpp;
    return true;
  }
  // The mask has one byte per pixel, so a row is as many bytes as the mask is wide. The two
  // unnamed flags are not written; they keep what the caller put in them.
  bool GetMaskTexture(const void*& pixels, int32_t& w, int32_t& h, int32_t& bpp, int32_t& row, bool&,
                      bool&) override {
    const Material* m = Sel();
    if (!m || m->mask.empty()) return false;
    pixels = m->mask.data();
    w = m->maskWidth;
    h = m->maskHeight;
    bpp = 1;
    row = m->maskWidth;
    return true;
  }
  bool GetTextureColor(int32_t&, float[3]) override { return false; }
  bool GetColor(float rgb[3]) override {
    const Material* m = Sel();
    if (!m) return false;
    std::memcpy(rgb, m->rgb.data(), 12);
    return true;
  }
  float GetOpacity() override { return Sel() ? Sel()->opacity : 1.0f; }
  bool UsesColor() override { return Sel() && Sel()->usesColor; }
  bool HasTextures() override { return Sel() && Sel()->hasTextures; }
  std::map<uint64_t, Material> list;
  uint64_t selected = 0;
};

struct Light : ILightProvider {
  int32_t GetLightType() override { return 2; }
  bool IsActive() override { return true; }
  bool CastsShadows() override { return true; }
  const float* GetLightColor(float c[4]) override { return Set(c, {0.9f, 0.8f, 0.7f, 1.0f}); }
  const float* GetSpotCutoffs(float c[2]) override { return Set(c, {30.0f, 45.0f}); }
  const float* GetSpotDirection(float c[3]) override { return Set(c, {0.0f, 0.0f, -1.0f}); }
  // These coordinates are exact binary fractions, so they survive a pass through float unchanged
  // and can be compared for equality.
  const double* GetLightPosition(double p[4]) override {
    p[0] = 1.5, p[1] = -2.25, p[2] = 300.125, p[3] = 1;
    return p;
  }
  int32_t GetAttenuation() override { return 3; }
  // Every fifth element is the diagonal (0, 5, 10, 15) and becomes 2, the others 0; then element
  // 12 is set to 7.
  const double* GetLightTransform(double m[16]) override {
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 2.0 : 0.0;
    m[12] = 7;
    return m;
  }
  // Copies as many values as the list holds, so the buffer must have at least that much room.
  static const float* Set(float* out, std::initializer_list<float> v) {
    std::copy(v.begin(), v.end(), out);
    return out;
  }
};

struct Object : IObjectProvider {
  // The number travels as a pointer value and is not an address to follow; Receiver::AddObject
  // turns it back into an integer.
  void* GetObjectId() override { return reinterpret_cast<void*>(uintptr_t(id)); }
  bool IsOccluder() override { return occluder; }
  double GetAutoScaleSize() override { return autoScale; }
  bool IsDirty() override { return dirty; }
  // Not null even without instances, which Receiver::AddObject relies on when it dereferences the
  // result.
  const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
  // Null for a kind with no entry, so callers have to test the result before asking for meshes.
  IMeshDataProvider* GetMeshDataProvider(int32_t kind) override {
    auto it = providers.find(kind);
    return it == providers.end() ? nullptr : it->second.get();
  }
  IMaterialProvider* GetMaterialProvider() override { return materials; }
  ILightProvider* GetLightProvider() override { return light.get(); }

  uint64_t id = 0x1234ABCD;
  bool occluder = true, dirty = false;
  double autoScale = 0;
  std::vector<ObjectInstance> instances;
  std::map<int32_t, std::unique_ptr<MeshList>> providers;
  // Borrowed, unlike the providers and the light, which the object owns. Source::Add points it at
  // the source's shared materials; an object built by hand has none.
  Materials* materials = nullptr;
  std::unique_ptr<Light> light;
};

struct Camera : ICameraProvider {
  // The three matrix getters return the caller's buffer without writing to it, so its contents
  // stay as the caller left them.
  const double* GetViewMatrix(double m[16]) override { return m; }
  const double* GetProjectionMatrix(double m[16]) override { return m; }
  const double* GetCameraMatrix(double m[16]) override { return m; }
  const double* GetEyeLocation(double p[3]) override { return Set(p, {1, 2, 3}); }
  const double* GetControlLocation(double p[3]) override { return Set(p, {4, 5, 6}); }
  const double* GetUpVector(double p[3]) override { return Set(p, {0, 0, 1}); }
  const double* GetFrustumBounds(double b[4]) override { return Set(b, {-0.5, 0.5, -0.25, 0.25}); }
  const double* GetNearFar(double p[2]) override { return Set(p, {0.1, 1000}); }
  bool IsLeftHanded() override { return true; }
  const int32_t* GetViewportSize(int32_t s[4]) override {
    s[0] = 0, s[1] = 0, s[2] = 640, s[3] = 480;
    return s;
  }
  void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
  void* GetCameraHostData() override { return nullptr; }
  int32_t GetProjectionKind() override { return perspective; }
  double GetPlanRotation() override { return 12.5; }
  bool IsGetHorizon() override { return true; }
  bool GetCameraFlag() override { return false; }
  static const double* Set(double* out, std::initializer_list<double> v) {
    std::copy(v.begin(), v.end(), out);
    return out;
  }
  int32_t perspective = 1;
};

struct Custom : ICustomStream {
  Custom(std::string n, std::string d) : name(std::move(n)), data(std::move(d)) {}
  std::string GetName() override { return name; }
  // The size is the string's length, so data may contain zero bytes and must not be read as a
  // terminated string.
  uint64_t GetSize() override { return data.size(); }
  const void* GetData() override { return data.data(); }
  std::string name, data;
};

struct Background : IBackgroundSource {
  int16_t GetBackgroundKind() override { return kind; }
  // colors says how many exist: with 2, which 0 gives first and 1 gives second; with 1, asking for
  // 1 answers false and leaves rgb alone.
  bool GetBackgroundColor(int32_t which, float rgb[3]) override {
    if (which >= colors) return false;
    for (int k = 0; k < 3; ++k) rgb[k] = which == 0 ? first[k] : second[k];
    return true;
  }
  // Keeps only whether the latest image came without pixels; the image itself is not stored.
  void SetBackgroundImage(const BackgroundImage& image) override { emptied = image.pixels == nullptr; }
  bool GetBackgroundPicture(BackgroundImage& image) override {
    if (picture.empty()) return false;
    // Any value from 0 up replaces the computed row size, letting a test describe padded or
    // inconsistent rows. At -1, a picture 10 wide gets 40.
    const int32_t rowBytes = pictureRowBytes >= 0 ? pictureRowBytes : pictureWidth * 4;
    image = BackgroundImage{picture.data(), pictureWidth, pictureHeight, 4, rowBytes, picture.size()};
    return true;
  }
  // All six faces share one 8 by 8 buffer of 256 bytes, 32 to a row. Face 3 declares a size of
  // only 16 bytes, half a row, so a reader meets one face shorter than its dimensions need. The
  // second array is not filled.
  bool GetSkybox(BackgroundImage faces[6], BackgroundImage[3]) override {
    for (int i = 0; i < 6; ++i)
      faces[i] = BackgroundImage{face.data(), 8, 8, 4, 32, i == 3 ? uint64_t(16) : uint64_t(face.size())};
    return true;
  }
  int16_t kind = 0;
  int colors = 2;
  float first[3] = {1, 0, 0}, second[3] = {0, 0, 1};
  std::vector<uint8_t> picture, face = std::vector<uint8_t>(8 * 8 * 4, 200);
  int32_t pictureWidth = 0, pictureHeight = 0;
  int32_t pictureRowBytes = -1;  // -1: four bytes a pixel
  bool emptied = false;
};

// Pushes its contents into whichever writer it is given and appends one letter to order per call,
// even when the list is empty. Called as objects, cameras, streams, background, files, it reads
// "OCSBF".
struct Source : ISceneSource {
  uint64_t GetObjectCount() override { return objects.size(); }
  void WriteObjects(IObjectWriter* w) override {
    order += "O";
    for (auto& o : objects) w->WriteObject(o.get());
  }
  void WriteCameras(ICameraWriter* w) override {
    order += "C";
    for (auto& c : cameras) w->WriteCamera(&c);
  }
  void WriteCustomStreams(ICustomStreamWriter* w) override {
    order += "S";
    for (auto& c : custom) w->WriteCustomStream(&c);
  }
  void WriteBackground(IBackgroundWriter* w) override {
    order += "B";
    w->WriteBackground(&background);
  }
  void WriteCustomFiles(ICustomFileWriter* w) override {
    order += "F";
    for (auto& f : files) w->RegisterCustomFile(f);
  }
  // Objects are held by pointer, so the returned reference stays valid as more are added. Each one
  // points at this source's materials, so the source must stay in place while its objects are in
  // use.
  Object& Add() {
    objects.push_back(std::make_unique<Object>());
    objects.back()->materials = &materials;
    return *objects.back();
  }
  Materials materials;
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Camera> cameras;
  std::vector<Custom> custom;
  Background background;
  std::vector<std::string> files;
  // Not cleared between exports; a source used twice holds the letters of both.
  std::string order;
};

// Copies of what an import handed over.
struct MeshCopy {
  int32_t type = 0, flags = 0;
  // Wider than the 32-bit threshold it is filled from, so -1 cannot collide with a real one.
  int64_t index = -1;  // -1 for AddMesh
  std::vector<std::array<double, 3>> vertices;
  std::vector<uint32_t> indices;
  uint32_t uvCount = 0;
  std::array<float, 4> color{};
  uint64_t material = 0;
  float lineWeight = 0;
  bool hasTexture = false;
  int32_t textureWidth = 0;
};

struct ObjectCopy {
  uint64_t id = 0;
  bool occluder = false, dirty = false, light = false;
  double lightPosition[4] = {0, 0, 0, 0};
  float lightColor[4] = {0, 0, 0, 0};
  int32_t lightType = 0, attenuation = 0;
  std::vector<MeshCopy> meshes;  // kinds 0 and 2
  std::vector<ObjectInstance> instances;
  // Runs parallel to instances. A copied instance keeps only the provider's transform pointer,
  // which may not outlive the import, so the values are kept here; all zeros stands for a null
  // transform.
  std::vector<std::array<double, 16>> transforms;
};

// Plays both import roles: AddObject passes the receiver itself to the object's mesh providers,
// which call back into AddMesh or AddMeshWithLOD, and Copy appends to the object under
// construction.
struct Receiver : ISceneImportHandler, IMeshAccess {
  void AddObject(IObjectProvider* o) override {
    ObjectCopy c;
    c.id = uint64_t(reinterpret_cast<uintptr_t>(o->GetObjectId()));
    c.occluder = o->IsOccluder();
    c.dirty = o->IsDirty();
    if (ILightProvider* l = o->GetLightProvider()) {
      c.light = true;
      l->GetLightPosition(c.lightPosition);
      l->GetLightColor(c.lightColor);
      c.lightType = l->GetLightType();
      c.attenuation = l->GetAttenuation();
    }
    // Set before the providers run, because Copy writes through it. It points at a local, so
    // meshes may only be delivered while this call is in progress.
    current = &c;
    materials = o->GetMaterialProvider();
    // Meshes of kind 0 come before those of kind 2 in the copy, and other kinds are not requested.
    for (int32_t kind : {0, 2})
      if (IMeshDataProvider* p = o->GetMeshDataProvider(kind)) p->ProvideMeshes(this);
    for (const ObjectInstance& in : *o->GetInstances()) {
      c.instances.push_back(in);
      std::array<double, 16> t{};
      if (in.transform) std::memcpy(t.data(), in.transform, sizeof t);
      c.transforms.push_back(t);
    }
    objects.push_back(std::move(c));
  }
  void AddCamera(ICameraProvider* camera) override {
    double eye[3];
    camera->GetEyeLocation(eye);
    // Eye x, y, z, then projection kind and plan rotation: the fixture's camera gives {1, 2, 3, 1,
    // 12.5}.
    cameras.push_back({eye[0], eye[1], eye[2], double(camera->GetProjectionKind()), camera->GetPlanRotation()});
  }
  void AddCustomStream(ICustomStream* s) override {
    custom.emplace_back(s->GetName(), std::string(static_cast<const char*>(s->GetData()), s->GetSize()));
  }
  int32_t AddMesh(IMeshData* m) override {
    Copy(m, -1);
    return 0;
  }
  // Keeps the first level only, so both lists need at least one element.
  int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& t) override {
    Copy(lods[0], t[0]);
    return 0;
  }
  void Copy(IMeshData* m, int64_t index) {
    MeshCopy c;
    c.type = m->GetMeshType();
    c.flags = m->GetFlags();
    c.index = index;
    double v[3];
    for (uint32_t i = 0; i < m->GetVertexCount(); ++i) {
      m->GetVertex(i, v);
      c.vertices.push_back({v[0], v[1], v[2]});
    }
    // Turns primitives back into indices, the reverse of Mesh::GetPrimitiveCount: 2 triangles give
    // 6, 3 segments also 6. The two rules must change together or the copy loses or invents
    // indices.
    uint32_t count = c.type == kMeshSolid || (c.type == kMeshPlanar && m->IsFilled()) ? m->GetPrimitiveCount() * 3
                                                                                      : m->GetPrimitiveCount() * 2;
    for (uint32_t i = 0; i < count; ++i) c.indices.push_back(m->GetIndex(i));
    c.uvCount = m->GetUVCount();
    bool h, vv;
    if (c.type == kMeshPlanar) {
      int32_t mt, p[4];
      double o[2], ia[2], ja[2], th;
      bool r, mi, f, flow[2], use;
      float bg[4];
      m->GetPlanarAttributes(c.color.data(), c.lineWeight, c.material, mt, o, ia, ja, r, mi, f, flow, p, bg, th, true,
                             use);
    } else {
      // Solid attributes come first, for the material; a wire then overwrites the fill colour with
      // its line colour. In the other order a wire would end up with the fill colour.
      m->GetSolidAttributes(c.color.data(), c.material, h, vv);
      if (c.type == kMeshWire) m->GetLineAttributes(c.color.data(), c.lineWeight);
    }
    // Material 0 counts as none here. The selection has to precede the texture query, which
    // answers for the current material.
    if (materials && c.material) {
      materials->SetMaterial(c.material);
      TextureImage t;
      c.hasTexture = materials->GetColorTexture(t);
      c.textureWidth = t.width;
    }
    current->meshes.push_back(c);
  }
  ObjectCopy* current = nullptr;
  IMaterialProvider* materials = nullptr;
  std::vector<ObjectCopy> objects;
  std::vector<std::array<double, 5>> cameras;
  std::vector<std::pair<std::string, std::string>> custom;
};

}  // namespace fixture
