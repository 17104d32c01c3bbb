/*
 * Turns the host's document into a scene that a writer can pull out piece by piece through
 * provider interfaces. The whole object list is built when the source is constructed: layers are
 * walked, shapes become solid, wire or planar meshes, and symbols are gathered so that one
 * definition is meshed once and placed many times. Lights join the same list, while cameras,
 * background and custom streams are read from the host's scene settings at the moment they are
 * written. All objects share one material table, where an id has to be selected before its colour
 * or texture is asked for. Many getters hand out pointers into storage owned here, so the source
 * must outlive their use.
 */
#include "document/SceneDocument.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "common/IMeshAccess.h"
#include "document/Geometry.h"
#include "document/SolidMeshes.h"
#include "ydhost/Document.h"

namespace ydhost::scene {

// The settings live in the host under a fixed key and are made on first use, so later calls with
// the same host reach the same instance. The slot is untyped: the cast holds only while nothing
// but a SceneSettings is stored under that key.
SceneSettings& Settings(Host& host) {
  std::shared_ptr<void>& state = host.PartState("scene exchange");
  if (!state) state = std::make_shared<SceneSettings>();
  return *std::static_pointer_cast<SceneSettings>(state);
}

namespace {

using namespace Quorv;

// Palette components are 16 bit, so dividing by 65535 maps 0 to 0.0 and 65535 to 1.0. Alpha is
// fixed at 1.
std::array<float, 4> Rgba(int index) {
  RGBColor c = PaletteColor(index);
  return {float(c.red) / 65535.0f, float(c.green) / 65535.0f, float(c.blue) / 65535.0f, 1.0f};
}

// One mesh that serves as solid, wire or planar shape. `type` and `filled` decide how the flat
// index list is cut up, and the attribute getters return true only for the kind they belong to,
// though they fill their outputs either way.
class HostMesh : public IMeshData {
 public:
  int32_t GetMeshType() override { return type; }
  void* GetHostData() override { return nullptr; }
  uint32_t GetVertexCount() override { return uint32_t(vertices.size()); }
  // Solids and filled planar meshes hold three indices per triangle, the others two per line
  // segment. Twelve indices are thus 4 triangles in a solid but 6 segments in a wire.
  uint32_t GetPrimitiveCount() override {
    if (type == kMeshSolid || (type == kMeshPlanar && filled)) return uint32_t(indices.size() / 3);
    return uint32_t(indices.size() / 2);
  }
  uint32_t GetNormalCount() override { return uint32_t(normals.size()); }
  uint32_t GetUVCount() override { return uint32_t(uvs.size()); }
  // An index past the end yields zeros instead of reading outside the vector; the index, normal
  // and UV getters do the same.
  const double* GetVertex(uint32_t i, double out[3]) override {
    out[0] = i < vertices.size() ? vertices[i].x : 0;
    out[1] = i < vertices.size() ? vertices[i].y : 0;
    out[2] = i < vertices.size() ? vertices[i].z : 0;
    return out;
  }
  uint32_t GetIndex(uint32_t i) override { return i < indices.size() ? indices[i] : 0; }
  const double* GetNormal(uint32_t i, double out[3]) override {
    out[0] = i < normals.size() ? normals[i].x : 0;
    out[1] = i < normals.size() ? normals[i].y : 0;
    out[2] = i < normals.size() ? normals[i].z : 0;
    return out;
  }
  const double* GetUV(uint32_t i, double out[2]) override {
    out[0] = i < uvs.size() ? uvs[i].x : 0;
    out[1] = i < uvs.size() ? uvs[i].y : 0;
    return out;
  }
  bool GetSolidAttributes(float rgba[4], uint64_t& id, bool& h, bool& v) override {
    std::memcpy(rgba, fill.data(), sizeof(float) * 4);
    id = material;
    h = v = false;
    return hasFill;
  }
  bool GetLineAttributes(float rgba[4], float& weight) override {
    std::memcpy(rgba, frame.data(), sizeof(float) * 4);
    weight = lineWeight;
    return type == kMeshWire;
  }
  bool GetPlanarAttributes(float frameColor[4], float& weight, uint64_t& id, int32_t& materialType, double origin[2],
                           double iAxis[2], double jAxis[2], bool& repeated, bool& mirrored, bool& flipped,
                           bool uvFlow[2], int32_t pattern[4], float background[4], double& textHeight, bool,
                           bool& useColors) override {
    std::memcpy(frameColor, fill.data(), sizeof(float) * 4);
    weight = lineWeight;
    id = material;
    materialType = 0;
    // The mapping is the identity, origin 0,0 with unit axes, because the UVs that MeshesOf stores
    // are the plan points themselves.
    origin[0] = origin[1] = 0;
    iAxis[0] = 1, iAxis[1] = 0;
    jAxis[0] = 0, jAxis[1] = 1;
    repeated = true;
    mirrored = flipped = false;
    uvFlow[0] = uvFlow[1] = false;
    // Only the first of the four slots carries the fill pattern; the rest are 0.
    for (int k = 0; k < 4; ++k) pattern[k] = k == 0 ? fillPattern : 0;
    for (int k = 0; k < 4; ++k) background[k] = 1;
    textHeight = 0;
    useColors = true;
    return type == kMeshPlanar;
  }
  bool IsFilled() override { return filled; }
  bool IsClosed() override { return closed; }
  int32_t GetFlags() override { return 128; }
  int32_t GetNormalValue() override { return 1; }

  int32_t type = kMeshSolid;
  // Normals and UVs, where present, run parallel to the vertices: FlatShaded appends a normal with
  // each vertex, and the planar branch of MeshesOf a UV with each.
  std::vector<WorldPt3> vertices, normals;
  std::vector<WorldPt> uvs;
  std::vector<uint32_t> indices;
  std::array<float, 4> fill{1, 1, 1, 1}, frame{0, 0, 0, 1};
  float lineWeight = 0;
  // Wires keep this 0; MaterialOf numbers palette colours from 1, so index 0 does not collide with
  // it.
  uint64_t material = 0;
  int32_t fillPattern = 1;
  bool filled = false, closed = false, hasFill = false;
};

// Hands its meshes over by address, so `meshes` must not grow or be replaced while the access
// object still uses them. `planar` applies to the whole set, which is why solid and planar meshes
// are never mixed in one provider.
class HostMeshProvider : public IMeshDataProvider {
 public:
  int32_t ProvideMeshes(IMeshAccess* access) override {
    for (size_t i = 0; i < meshes.size(); ++i) {
      if (planar)
        access->AddMeshWithLOD({&meshes[i]}, {uint32_t(i)});
      else
        access->AddMesh(&meshes[i]);
    }
    return 0;
  }
  std::vector<HostMesh> meshes;
  bool planar = false;
};

// Holds its own copy of the light, so later changes to the settings do not reach it. The byte
// counts in the copies follow the output arrays: 16 is four floats, 8 two, 12 three, and 32 four
// doubles.
class HostLight : public ILightProvider {
 public:
  explicit HostLight(const SceneLight& l) : fLight(l) {}
  int32_t GetLightType() override { return fLight.type; }
  bool IsActive() override { return fLight.active; }
  bool CastsShadows() override { return fLight.shadows; }
  const float* GetLightColor(float out[4]) override { return static_cast<float*>(std::memcpy(out, fLight.color, 16)); }
  const float* GetSpotCutoffs(float out[2]) override { return static_cast<float*>(std::memcpy(out, fLight.cutoffs, 8)); }
  const float* GetSpotDirection(float out[3]) override {
    return static_cast<float*>(std::memcpy(out, fLight.direction, 12));
  }
  const double* GetLightPosition(double out[4]) override {
    return static_cast<double*>(std::memcpy(out, fLight.position, 32));
  }
  int32_t GetAttenuation() override { return fLight.attenuation; }

 private:
  SceneLight fLight;
};

struct HostMaterial {
  std::array<float, 3> rgb{1, 1, 1};
  std::vector<uint8_t> pixels;  // RGBA
  int32_t width = 0, height = 0;
};

// A table with a cursor: SetMaterial chooses the entry and the other getters answer for it. One
// instance serves all objects of a source, so a reader must select again whenever it moves to
// another material.
class HostMaterials : public IMaterialProvider {
 public:
  // The id is remembered even when it is unknown. GetColor then gives white and false, and the
  // texture getters report nothing, rather than answering for the material selected before.
  bool SetMaterial(uint64_t id) override {
    fSelected = id;
    return materials.count(id) != 0;
  }
  bool GetColorTexture(TextureImage& image) override {
    const HostMaterial* m = Selected();
    if (!m || m->pixels.empty()) return false;
    // The pixels are lent, not copied: the pointer holds until the entry's pixel vector is
    // assigned again or the table is destroyed.
    image.pixels = m->pixels.data();
    image.width = m->width;
    image.height = m->height;
    image.channels = 4;
    image.bytesPerRow = m->width * 4;
    image.trailing = 1;
    return true;
  }
  bool GetMaskTexture(const void*&, int32_t&, int32_t&, int32_t&, int32_t&, bool&, bool&) override {
    return false;
  }
  bool GetTextureColor(int32_t&, float[3]) override { return false; }
  bool GetColor(float rgb[3]) override {
    const HostMaterial* m = Selected();
    if (!m) {
      rgb[0] = rgb[1] = rgb[2] = 1.0f;
      return false;
    }
    std::memcpy(rgb, m->rgb.data(), 12);
    return true;
  }
  float GetOpacity() override { return 1.0f; }
  bool UsesColor() override { return false; }
  bool HasTextures() override {
    const HostMaterial* m = Selected();
    return m && !m->pixels.empty();
  }
  std::map<uint64_t, HostMaterial> materials;

 private:
  const HostMaterial* Selected() const {
    auto it = materials.find(fSelected);
    return it == materials.end() ? nullptr : &it->second;
  }
  uint64_t fSelected = 0;
};

class HostObject : public IObjectProvider {
 public:
  // The id travels in the form of a pointer value; it is a number and must not be dereferenced.
  void* GetObjectId() override { return reinterpret_cast<void*>(uintptr_t(id)); }
  // Judged by the first mesh alone: an object whose list starts with a wire does not count as an
  // occluder, even if solids follow. Lights have no mesh and give false.
  bool IsOccluder() override { return mesh && !mesh->planar && !mesh->meshes.empty() &&
                                      mesh->meshes.front().type == kMeshSolid; }
  double GetAutoScaleSize() override { return 0; }
  bool IsDirty() override { return true; }
  const std::vector<ObjectInstance>* GetInstances() override { return &instances; }
  IMeshDataProvider* GetMeshDataProvider(int32_t kind) override {
    if (!mesh) return nullptr;
    // Kind 2 gets the provider only if it is planar and kind 0 only if it is not; any other kind
    // gets null. A reader can therefore ask for both kinds and receive each object's meshes once.
    return (kind == 2) == mesh->planar && (kind == 0 || kind == 2) ? mesh.get() : nullptr;
  }
  IMaterialProvider* GetMaterialProvider() override { return materials; }
  ILightProvider* GetLightProvider() override { return light.get(); }

  uint64_t id = 0;
  std::unique_ptr<HostMeshProvider> mesh;
  std::unique_ptr<HostLight> light;
  std::vector<ObjectInstance> instances;
  std::vector<std::array<double, 16>> transforms;  // reserved before the instances point into it
  HostMaterials* materials = nullptr;
};

// Ear clipping of a simple polygon (counter-clockwise afterwards).
std::vector<uint32_t> Triangulate(std::vector<WorldPt>& ring) {
  // Twice the signed area; a negative sum means the ring runs clockwise. It is then reversed in
  // the caller's vector, so the returned indices fit the ring as it stands after the call, and
  // vertices must be copied from it afterwards.
  double area = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i)
    area += ring[i].x * ring[(i + 1) % n].y - ring[(i + 1) % n].x * ring[i].y;
  if (area < 0) std::reverse(ring.begin(), ring.end());
  // `left` holds the indices of the corners not yet clipped. For the square (0,0), (1,0), (1,1),
  // (0,1), the first ear is 3,0,1 at corner 0, which leaves 1,2,3 as the closing triangle.
  std::vector<uint32_t> left(ring.size()), triangles;
  for (size_t i = 0; i < ring.size(); ++i) left[i] = uint32_t(i);
  auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
    return (ring[b].x - ring[a].x) * (ring[c].y - ring[a].y) - (ring[b].y - ring[a].y) * (ring[c].x - ring[a].x);
  };
  // Each pass removes one corner or stops, and the guard caps the number of passes for very large
  // rings.
  size_t guard = 0;
  while (left.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // Only a corner that turns left can be an ear. A reflex corner, or one on a straight line,
      // gives 0 or less and is passed over.
      if (cross(a, b, c) <= 0) continue;
      bool inside = false;
      for (uint32_t p : left) {
        if (p == a || p == b || p == c) continue;
        // A remaining point on the border of the candidate triangle counts as inside too, so such
        // an ear is not cut.
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) inside = true;
      }
      if (inside) continue;
      triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + long(i));
      clipped = true;
      break;
    }
    // No ear was found, as can happen with a ring that crosses itself. The triangles cut so far
    // are still returned, without the rest of the area.
    if (!clipped) break;
  }
  if (left.size() == 3) triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  return triangles;
}

// Enters the object's material in the table and returns its id. An object with a texture gets an
// entry of its own, derived from its object id; the others share one entry per palette colour, so
// two red boxes use the same one.
uint64_t MaterialOf(Host& host, const Object& o, int colorIndex, HostMaterials& materials) {
  SceneSettings& s = Settings(host);
  auto texture = s.textures.find(o.id);
  if (texture != s.textures.end()) {
    const uint64_t id = 100000 + o.id;
    HostMaterial& m = materials.materials[id];
    int w = 0, h = 0, n = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which matches the
    // fixed 4 in GetColorTexture. If loading fails, the pixels stay as they were, empty for a new
    // entry, and the colour set below still applies.
    if (unsigned char* data = stbi_load(texture->second.c_str(), &w, &h, &n, 4)) {
      m.pixels.assign(data, data + size_t(w) * h * 4);
      m.width = w;
      m.height = h;
      stbi_image_free(data);
    }
    std::array<float, 4> c = Rgba(colorIndex);
    m.rgb = {c[0], c[1], c[2]};
    return id;
  }
  const uint64_t id = uint64_t(colorIndex) + 1;
  std::array<float, 4> c = Rgba(colorIndex);
  materials.materials[id].rgb = {c[0], c[1], c[2]};
  return id;
}

// A solid's triangles shaded flat: every corner carries the normal of its
// triangle, so corners where faces of different planes meet are separate
// vertices (a box gives 24), while triangles of one plane share theirs.
// Without normals a renderer has nothing to light the faces by.
void FlatShaded(const std::vector<WorldPt3>& points, const std::vector<uint32_t>& triangles, HostMesh& m) {
  // Maps a source point and its rounded normal to the vertex already made for them. Rounding to
  // six decimals, 0.70710678 becoming 707107, lets triangles of one plane share corners despite
  // small floating-point differences.
  std::map<std::tuple<uint32_t, long long, long long, long long>, uint32_t> corners;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const uint32_t v[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
    // Indices outside the point list drop their triangle; the loop condition likewise leaves out
    // an incomplete triple at the end.
    if (v[0] >= points.size() || v[1] >= points.size() || v[2] >= points.size()) continue;
    const WorldPt3 &a = points[v[0]], &b = points[v[1]], &c = points[v[2]];
    const WorldPt3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    WorldPt3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Written as a negation so that a length that is not a number is skipped too, since it fails
    // every comparison.
    if (!(length > 0)) continue;  // a degenerate triangle covers nothing
    n = WorldPt3{n.x / length, n.y / length, n.z / length};
    for (uint32_t corner : v) {
      const auto key = std::make_tuple(corner, std::llround(n.x * 1e6), std::llround(n.y * 1e6), std::llround(n.z * 1e6));
      // The next free vertex index is offered. If the key is already known, emplace keeps the old
      // entry and `slot` gives the vertex to reuse.
      auto [slot, isNew] = corners.emplace(key, uint32_t(m.vertices.size()));
      if (isNew) {
        m.vertices.push_back(points[corner]);
        m.normals.push_back(n);
      }
      m.indices.push_back(slot->second);
    }
  }
}

// The meshes of one object (members of groups too), in document coordinates.
void MeshesOf(Host& host, const Object& o, HostMaterials& materials, std::vector<HostMesh>& solid,
              std::vector<HostMesh>& planar) {
  Document& doc = host.Doc();
  const Attributes a = doc.EffectiveAttributes(o);
  if (o.type == kGroupNode) {
    for (ObjectId m : doc.ListOf(o.id, ListKind::Members))
      if (const Object* member = doc.Find(m)) MeshesOf(host, *member, materials, solid, planar);
    return;
  }
  std::vector<WorldPt3> vertices;
  std::vector<uint32_t> triangles;
  // Solids are tried first; only an object without solid triangles falls through to its plan
  // outline, which is drawn flat at height 0.
  if (SolidTriangles(doc, o.id, vertices, triangles)) {
    HostMesh m;
    m.type = kMeshSolid;
    FlatShaded(vertices, triangles, m);
    m.fill = Rgba(FillPaintColor(a));
    m.hasFill = m.filled = m.closed = true;
    m.material = MaterialOf(host, o, FillPaintColor(a), materials);
    solid.push_back(std::move(m));
    return;
  }
  geom::Path path = geom::Outline(doc, o);
  if (path.points.size() < 2) return;
  if (path.closed && a.fillPattern != 0 && path.points.size() >= 3) {
    HostMesh m;
    m.type = kMeshPlanar;
    // Has to run before the vertices are copied below, as it may reverse the points; copying first
    // would leave the indices pointing at the wrong corners.
    m.indices = Triangulate(path.points);
    for (const WorldPt& p : path.points) {
      m.vertices.push_back(WorldPt3{p.x, p.y, 0});
      m.uvs.push_back(p);
    }
    m.fill = Rgba(FillPaintColor(a));
    m.fillPattern = a.fillPattern;
    m.filled = m.closed = m.hasFill = true;
    m.lineWeight = float(a.lineWeight) / 1000.0f;
    m.material = MaterialOf(host, o, FillPaintColor(a), materials);
    planar.push_back(std::move(m));
    return;
  }
  HostMesh m;
  m.type = kMeshWire;
  for (const WorldPt& p : path.points) m.vertices.push_back(WorldPt3{p.x, p.y, 0});
  const uint32_t n = uint32_t(m.vertices.size());
  // A closed path gets one more segment, back to its start: with four points the pairs are 0-1,
  // 1-2, 2-3 and 3-0, while an open path stops at 2-3.
  for (uint32_t i = 0; i + 1 < n || (path.closed && i < n); ++i) m.indices.insert(m.indices.end(), {i, (i + 1) % n});
  m.frame = Rgba(a.colors.penFore);
  m.lineWeight = float(a.lineWeight) / 1000.0f;
  m.closed = path.closed;
  // Wires go into the solid list, since the two share the non-planar provider.
  solid.push_back(std::move(m));
}

// Rotation about the z axis followed by a move, with the translation in elements 12 to 14. At 90
// degrees and location (10, 5), the definition's point (1, 0) turns to (0, 1) and lands on (10,
// 6).
std::array<double, 16> Placement(const Object& symbol) {
  const double r = symbol.rotation * geom::kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, symbol.location.x, symbol.location.y, symbol.location.z, 1};
}

// Describes the view by eye, target, up vector, frustum bounds and near and far distances; the
// three matrices are all identity and carry no view information.
class HostCamera : public ICameraProvider {
 public:
  explicit HostCamera(const SceneCamera& c) : fC(c) {}
  const double* GetViewMatrix(double m[16]) override { return Identity(m); }
  const double* GetProjectionMatrix(double m[16]) override { return Identity(m); }
  const double* GetCameraMatrix(double m[16]) override { return Identity(m); }
  const double* GetEyeLocation(double p[3]) override { return Copy(p, fC.eye, 3); }
  const double* GetControlLocation(double p[3]) override { return Copy(p, fC.target, 3); }
  const double* GetUpVector(double v[3]) override { return Copy(v, fC.up, 3); }
  const double* GetFrustumBounds(double b[4]) override { return Copy(b, fC.bounds, 4); }
  const double* GetNearFar(double p[2]) override { return Copy(p, fC.nearFar, 2); }
  bool IsLeftHanded() override { return false; }
  const int32_t* GetViewportSize(int32_t s[4]) override {
    std::memcpy(s, fC.viewport, sizeof fC.viewport);
    return s;
  }
  void GetCameraLists(std::vector<std::array<double, 4>>&, std::vector<std::array<float, 4>>&) override {}
  void* GetCameraHostData() override { return nullptr; }
  int32_t GetProjectionKind() override { return fC.perspective ? 1 : 0; }
  double GetPlanRotation() override { return 0; }
  bool IsGetHorizon() override { return false; }
  // The view's clip planes also cut the shadow pass.
  bool GetCameraFlag() override { return true; }

 private:
  static const double* Identity(double m[16]) {
    // Every fifth element, 0, 5, 10 and 15, lies on the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1 : 0;
    return m;
  }
  static const double* Copy(double* out, const double* in, int n) {
    std::memcpy(out, in, sizeof(double) * size_t(n));
    return out;
  }
  SceneCamera fC;
};

// Owns the decoded picture and frees it on destruction, so a picture pointer it gave out is valid
// only while this object lives.
class HostBackground : public IBackgroundSource {
 public:
  explicit HostBackground(const SceneBackground& b) : fB(b) {}
  ~HostBackground() override {
    if (fPixels) stbi_image_free(fPixels);
  }
  int16_t GetBackgroundKind() override { return fB.kind; }
  bool GetBackgroundColor(int32_t which, float rgb[3]) override {
    // Index 0 is the first colour, whatever the kind; index 1 exists only for kind 3.
    if (which < 0 || which > 1 || (which == 1 && fB.kind != 3)) return false;
    std::memcpy(rgb, which == 0 ? fB.first : fB.second, 12);
    return true;
  }
  bool GetBackgroundPicture(BackgroundImage& image) override {
    int w = 0, h = 0, n = 0;
    if (!fPixels) fPixels = stbi_load(fB.picture.c_str(), &w, &h, &n, 4);
    if (!fPixels) return false;
    image.pixels = fPixels;
    image.width = w;
    image.height = h;
    image.bytesPerPixel = 4;
    image.bytesPerRow = w * 4;
    image.byteSize = uint64_t(w) * h * 4;
    return true;
  }
  bool GetSkybox(BackgroundImage[6], BackgroundImage[3]) override { return false; }

 private:
  SceneBackground fB;
  unsigned char* fPixels = nullptr;
};

class CustomBlock : public ICustomStream {
 public:
  CustomBlock(const std::string& name, const std::string& data) : fName(name), fData(data) {}
  std::string GetName() override { return fName; }
  uint64_t GetSize() override { return fData.size(); }
  const void* GetData() override { return fData.data(); }

 private:
  std::string fName, fData;
};

// Objects, materials and lights are fixed at construction, so later edits to the document do not
// show in them. The settings-based parts are looked up on each call, so a count and the write that
// follows agree only if the settings stay unchanged in between.
class DocumentSource : public ISceneSource {
 public:
  explicit DocumentSource(Host& host) : fHost(host) { Build(); }
  uint64_t GetObjectCount() override { return fObjects.size(); }
  void WriteObjects(IObjectWriter* writer) override {
    for (auto& o : fObjects) writer->WriteObject(o.get());
  }
  uint64_t GetCameraCount() override { return Settings(fHost).cameras.size(); }
  void WriteCameras(ICameraWriter* writer) override {
    for (const SceneCamera& c : Settings(fHost).cameras) {
      // Lives for one pass of the loop, so the writer must finish with it before WriteCamera
      // returns. The custom block and the background below are temporary in the same way.
      HostCamera camera(c);
      writer->WriteCamera(&camera);
    }
  }
  uint64_t GetCustomStreamCount() override { return Settings(fHost).customStreams.size(); }
  void WriteCustomStreams(ICustomStreamWriter* writer) override {
    for (const auto& [name, data] : Settings(fHost).customStreams) {
      CustomBlock block(name, data);
      writer->WriteCustomStream(&block);
    }
  }
  void WriteBackground(IBackgroundWriter* writer) override {
    HostBackground background(Settings(fHost).background);
    writer->WriteBackground(&background);
  }
  void WriteCustomFiles(ICustomFileWriter*) override {}

 private:
  // Each object is allocated on its own, so the returned reference stays valid when the list
  // grows.
  HostObject& NewObject(uint64_t id) {
    fObjects.push_back(std::make_unique<HostObject>());
    fObjects.back()->id = id;
    fObjects.back()->materials = &fMaterials;
    return *fObjects.back();
  }

  // Moves the chosen list out of the caller's vectors. For a group with a box and a filled
  // rectangle, the box fills the solid list and the provider is non-planar.
  void AddMeshes(HostObject& object, std::vector<HostMesh>& solid, std::vector<HostMesh>& planar) {
    object.mesh = std::make_unique<HostMeshProvider>();
    // An object's meshes come from one provider: solids and outlines, or
    // the planar shapes when it has nothing else.
    if (!solid.empty()) {
      object.mesh->meshes = std::move(solid);
    } else {
      object.mesh->meshes = std::move(planar);
      object.mesh->planar = true;
    }
  }

  // Plain objects are emitted while the layers are walked; symbols are only collected, because
  // those of one definition may lie on different layers. Three symbols of one definition end as a
  // single object with three instances.
  void Build() {
    Document& doc = fHost.Doc();
    std::map<ObjectId, std::vector<const Object*>> placements;
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers)) {
      for (ObjectId id : doc.ListOf(layer, ListKind::Members)) {
        const Object* o = doc.Find(id);
        if (!o || !o->visible) continue;
        if (o->type == kSymbolNode) {
          placements[o->definition].push_back(o);
          continue;
        }
        std::vector<HostMesh> solid, planar;
        MeshesOf(fHost, *o, fMaterials, solid, planar);
        // An object that yields no mesh gets no entry, so the object count covers only what can be
        // written.
        if (solid.empty() && planar.empty()) continue;
        HostObject& object = NewObject(o->id);
        AddMeshes(object, solid, planar);
        // The meshes are already in document coordinates, so this single instance is given no
        // transform.
        ObjectInstance in;
        in.visID = o->id;
        in.layerID = layer;
        in.vis = 1;
        object.instances.push_back(in);
      }
    }
    for (auto& [definition, symbols] : placements) {
      std::vector<HostMesh> solid, planar;
      for (ObjectId m : doc.ListOf(definition, ListKind::Members))
        if (const Object* member = doc.Find(m); member && member->type != kSymbolNode)
          MeshesOf(fHost, *member, fMaterials, solid, planar);
      if (solid.empty() && planar.empty()) continue;
      HostObject& object = NewObject(definition);
      AddMeshes(object, solid, planar);
      // Room for all symbols at once keeps push_back from moving the matrices; otherwise the
      // pointers stored in earlier instances would dangle.
      object.transforms.reserve(symbols.size());
      for (const Object* s : symbols) {
        object.transforms.push_back(Placement(*s));
        ObjectInstance in;
        in.visID = s->id;
        in.refID = definition;
        in.vis = 1;
        in.transform = object.transforms.back().data();
        object.instances.push_back(in);
      }
    }
    uint64_t lightID = 1;
    for (const SceneLight& l : Settings(fHost).lights) {
      // Lights have no document id, so they are numbered from 4294967297 upwards, beyond any id
      // that fits in 32 bits.
      HostObject& object = NewObject((uint64_t(1) << 32) + lightID++);
      object.light = std::make_unique<HostLight>(l);
    }
  }

  Host& fHost;
  // Declared before the objects that point to it, and so destroyed after them.
  HostMaterials fMaterials;
  std::vector<std::unique_ptr<HostObject>> fObjects;
};

}  // namespace

// The caller owns the source, but it keeps a reference to the host, which must outlive it.
std::unique_ptr<Quorv::ISceneSource> MakeSceneSource(Host& host) { return std::make_unique<DocumentSource>(host); }

}  // namespace ydhost::scene
