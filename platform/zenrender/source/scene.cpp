// Rendering and export of the stand-in engine's scenes.
#include "scene.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Light.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "tessera/Sky.h"
#include "tessera/TextureTag.h"
#include "tessera/View.h"

using namespace Tessera;

namespace zenrender {
namespace {

// Depth-first walk over the object tree.
template <typename F>
void ForEachObject(BaseObject* o, F&& f) {
  // Siblings are walked by the loop and children by recursion, so the stack grows with nesting
  // depth, not with the number of objects. A parent is handed to f before its children. The
  // callback has no way to end the walk early.
  for (; o; o = o->GetNext()) {
    f(o);
    ForEachObject(o->GetDown(), f);
  }
}

BaseObject* FindFirst(BaseDocument* doc, int32_t type) {
  BaseObject* found = nullptr;
  // The walk can't be stopped, so the check on found is what keeps the first match in depth-first
  // order; without it the last one would win.
  ForEachObject(doc->GetFirstObject(), [&](BaseObject* o) {
    if (!found && o->GetType() == type) found = o;
  });
  return found;
}

// Tries the document's own scene camera, then the first camera object in the tree, then the
// default camera of the first panel's view. The result can be null, and Render then stops after
// the background.
BaseObject* SceneCamera(BaseDocument* doc) {
  if (BaseObject* c = doc->GetSceneCamera()) return c;
  if (BaseObject* c = FindFirst(doc, CameraIds::kType)) return c;
  ViewPanel* panel = doc->GetFirstViewPanel();
  BaseDraw* view = panel ? panel->GetView(0) : nullptr;
  return view ? view->GetDefaultCamera() : nullptr;
}

// A point in picture space: x and y are in pixels with y growing downwards, z is the depth along
// the camera's axis. When ok is false the other three mean nothing.
struct Projected {
  double x, y, z;
  bool ok;
};

constexpr int32_t kSkyType = 5105;  // a sky; the sky shader object is the physical one
constexpr int32_t kColourId = 2100;            // a material's colour
constexpr int32_t kColourShaderLink = 8000;    // the shader of its colour channel
constexpr int32_t kGradientId = 1007;          // a gradient shader's gradient

// The material an object's first texture tag binds to it, or null.
Material* MaterialOf(BaseObject* o) {
  auto* tag = dynamic_cast<TextureTag*>(o->FindTag(TextureTagIds::kType));
  return tag ? dynamic_cast<Material*>(tag->GetMaterial()) : nullptr;
}

// The colour a material shows: its colour channel's colour; white when the
// channel is off or there is no material.
Vector Colour(Material* m) {
  if (!m || !m->GetChannelState(0)) return Vector(1, 1, 1);
  const Vector c = m->GetDataContainer()->GetVector(kColourId, Vector(1, 1, 1));
  return Vector(std::clamp(c.x, 0.0, 1.0), std::clamp(c.y, 0.0, 1.0), std::clamp(c.z, 0.0, 1.0));
}

// The colour of a gradient at a position from 0 to 1, its knots joined
// straight; empty gradients give nothing.
bool GradientAt(const GradientData& g, double at, Vector& out) {
  const int32_t n = g.GetKnotCount();
  // Leaves out untouched here, which Sky::At relies on: its plain colour then stays in place.
  if (n <= 0) return false;
  std::vector<GradientKnot> knots;
  for (int32_t i = 0; i < n; ++i) knots.push_back(g.GetKnot(i));
  // The sort must be stable so that knots sharing a position keep their stored order. With red and
  // then blue at 0.5, position 0.5 gives red and anything just above it starts from blue, a hard
  // step.
  std::stable_sort(knots.begin(), knots.end(),
                   [](const GradientKnot& a, const GradientKnot& b) { return a.position < b.position; });
  // This is the answer for positions beyond the last knot, where the loop below finds no segment
  // and leaves out alone.
  out = knots.back().colour * knots.back().brightness;
  if (at <= knots.front().position) {
    out = knots.front().colour * knots.front().brightness;
    return true;
  }
  for (size_t i = 1; i < knots.size(); ++i) {
    const GradientKnot &a = knots[i - 1], &b = knots[i];
    // Skips segments that end before the position. With knots at 0, 0.5 and 1 and a position of
    // 0.75, the first segment is passed over and the second gives t = 0.25 / 0.5 = 0.5, an even
    // mix.
    if (at > b.position) continue;
    const double span = b.position - a.position, t = span > 0 ? (at - a.position) / span : 1;
    out = a.colour * (a.brightness * (1 - t)) + b.colour * (b.brightness * t);
    break;
  }
  return true;
}

// The background behind every polygon, from the first sky object of the
// scene: with a material, its colour channel's gradient from the picture's
// bottom (0) to its top (1), else its plain colour; without one, the
// physical sky the engine computes, here a daylight blue that pales towards
// the horizon. False when the scene has no sky.
struct Sky {
  Vector plain{1, 1, 1};
  // Borrowed from the shader's data and not freed here, so a Sky is only usable while the document
  // keeps that shader.
  const GradientData* gradient = nullptr;
  bool physical = false;
  // Height runs from 0 at the bottom row to 1 at the top. Halfway up, the physical sky gives
  // (0.61, 0.735, 0.93). The final clamp is needed because a knot's brightness can push a gradient
  // colour above 1.
  Vector At(double height) const {
    Vector c = plain;
    if (physical) c = Vector(0.86, 0.91, 0.98) * (1 - height) + Vector(0.36, 0.56, 0.88) * height;
    if (gradient) GradientAt(*gradient, height, c);
    return Vector(std::clamp(c.x, 0.0, 1.0), std::clamp(c.y, 0.0, 1.0), std::clamp(c.z, 0.0, 1.0));
  }
};
bool SkyOf(BaseDocument* doc, Sky& sky) {
  BaseObject* found = nullptr;
  ForEachObject(doc->GetFirstObject(), [&](BaseObject* o) {
    if (!found && (o->GetType() == kSkyType || o->GetType() == SkyIds::kObjectType)) found = o;
  });
  if (!found) return false;
  // Only the plain sky type is asked for a material. The other sky type gets null here and so
  // takes the physical branch, as does a plain sky with no material.
  Material* material = found->GetType() == kSkyType ? MaterialOf(found) : nullptr;
  sky.physical = !material;
  if (!material) return true;
  sky.plain = Colour(material);
  if (BaseList2D* shader = GetLinkedShader(material, kColourShaderLink))
    sky.gradient = static_cast<const GradientData*>(
        shader->GetDataContainer()->GetCustomData(kGradientId, GradientData::kTypeId));
  return true;
}

// A light as the engine shades with it: where it is, its colour and its
// brightness.
struct SceneLight {
  Vector position;
  Vector colour{1, 1, 1};
  double brightness = 1;
};

// The returned list is never empty: a null document, a scene without lights and one whose lights
// are all switched off each get the white light at cameraPosition.
std::vector<SceneLight> LightsOf(BaseDocument* doc, const Vector& cameraPosition) {
  std::vector<SceneLight> lights;
  if (doc)
    ForEachObject(doc->GetFirstObject(), [&](BaseObject* o) {
      if (o->GetType() != LightIds::kType) return;
      // Read through the light's own parameters: its node data keep them.
      GeData enabled, colour, brightness;
      // A light is left out only when the parameter can be read and is zero; if the read fails,
      // the light counts as on. The reads below work the same way and keep the defaults of
      // SceneLight on failure.
      if (o->GetParameter(ParamPath(906), &enabled) && enabled.GetIntValue() == 0) return;
      SceneLight l;
      l.position = o->GetGlobalMatrix().off;
      if (o->GetParameter(ParamPath(LightIds::kColor), &colour)) l.colour = colour.GetVector();
      if (o->GetParameter(ParamPath(LightIds::kBrightness), &brightness)) l.brightness = brightness.GetFloat();
      lights.push_back(l);
    });
  // Without a light object the light falls from the camera.
  if (lights.empty()) lights.push_back(SceneLight{cameraPosition, Vector(1, 1, 1), 1});
  return lights;
}

// Adds up the lights with no shadowing and no falloff over distance. The sum isn't capped, so
// several lights, or one with brightness above 1, can take it past 1.
Vector Lit(const std::vector<SceneLight>& lights, const Vector& normal, const Vector& at) {
  Vector sum(0, 0, 0);
  for (const SceneLight& l : lights) {
    // The absolute value lights both sides of a polygon alike, so its winding doesn't matter. A
    // light 60 degrees off the normal with brightness 1 adds 0.5. Negative brightness counts as
    // zero, so a light can't darken.
    const double k = std::fabs(Dot(normal, Normalize(l.position - at))) * std::max(l.brightness, 0.0);
    sum = sum + Vector(std::max(l.colour.x, 0.0), std::max(l.colour.y, 0.0), std::max(l.colour.z, 0.0)) * k;
  }
  return sum;
}

}  // namespace

BaseDocument* LoadScene(const uint8_t* bytes, int64_t size) {
  FilePath path;
  path.AttachReadMemory(bytes, size);
  return LoadDocument(path, 3);
}

std::vector<uint8_t> SaveScene(BaseDocument* doc) {
  // Declared before path, which is given a pointer to it, so that it is destroyed after path.
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  std::vector<uint8_t> out;
  // A null document and a failed save both come back as an empty vector, the only sign of failure
  // the caller gets.
  if (!doc || !SaveDocument(doc, path)) return out;
  // The written data lies in separate blocks, which have to be joined in index order to give the
  // file's bytes.
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    out.insert(out.end(), d, d + n);
  }
  return out;
}

void OutputSize(BaseDocument* doc, int32_t* width, int32_t* height) {
  // These values stand when there is no document or no active render data, giving 320 x 240.
  // Fractions are cut off after clamping, so 99.9 becomes 99.
  double w = 320, h = 240, extra = 1, aspect = 1;
  if (RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr) rd->GetOutputSize(&w, &h, &extra, &aspect);
  *width = static_cast<int32_t>(std::clamp(w, 1.0, 4096.0));
  *height = static_cast<int32_t>(std::clamp(h, 1.0, 4096.0));
}

Image Render(BaseDocument* doc, int32_t width, int32_t height) {
  Image image;
  OutputSize(doc, &image.width, &image.height);
  // Both values must be in range or neither is used: 800 x 0 keeps the scene's own size.
  if (width >= 1 && width <= 4096 && height >= 1 && height <= 4096) image.width = width, image.height = height;
  const int32_t W = image.width, H = image.height;
  image.rgba.assign(size_t(W) * size_t(H) * 4, 0.0f);
  Sky sky;
  if (doc && SkyOf(doc, sky))
    for (int32_t y = 0; y < H; ++y) {
      // The top row gets height 1 and the bottom row 0; with five rows, row 1 gets 0.75. A picture
      // of a single row takes 1, since H - 1 would be a division by zero.
      const Vector c = sky.At(H > 1 ? 1.0 - double(y) / (H - 1) : 1.0);
      for (int32_t x = 0; x < W; ++x) {
        float* px = &image.rgba[(size_t(y) * W + x) * 4];
        px[0] = float(c.x), px[1] = float(c.y), px[2] = float(c.z), px[3] = 1;
      }
    }
  BaseObject* camera = doc ? SceneCamera(doc) : nullptr;
  // Also covers a null document, so everything below may use doc without checking it.
  if (!camera) return image;
  const Matrix cm = camera->GetGlobalMatrix();
  const Matrix toCamera = MatrixInverse(cm);
  const BaseContainer* cc = camera->GetDataContainer();
  const double focal = cc->GetFloat(CameraIds::kFocalLength, 36), aperture = cc->GetFloat(CameraIds::kApertureWidth, 36);
  // Half the aperture seen at the focal length reaches the picture's edge. With 36 and 36 the
  // scale is 2, so a point with x / z = 0.5 lands on the right edge.
  const double scale = (aperture > 0 && focal > 0) ? focal / (aperture / 2) : 2;
  const std::vector<SceneLight> lights = LightsOf(doc, cm.off);
  std::vector<double> depth(size_t(W) * size_t(H), std::numeric_limits<double>::infinity());
  auto project = [&](const Vector& world) -> Projected {
    const Vector p = toCamera * world;
    // Points at or behind the camera plane have no usable projection, and dividing by their z
    // would mirror them or blow up.
    if (p.z <= 1e-6) return {0, 0, 0, false};
    // The factor W / H keeps pixels square. At 320 x 240 and scale 2, the camera-space point (1,
    // 1, 10) gives nx = 0.2 and ny = 0.267, hence pixel (192, 88): 32 to the right of the centre
    // and 32 above it.
    const double nx = p.x / p.z * scale, ny = p.y / p.z * scale * W / H;
    return {(nx + 1) * 0.5 * W, (1 - ny) * 0.5 * H, p.z, true};
  };
  ForEachObject(doc->GetFirstObject(), [&](BaseObject* o) {
    auto* poly = PolygonObject::ToPolygonObject(o);
    if (!poly || !poly->GetPoints()) return;
    const Matrix m = o->GetGlobalMatrix();
    const Vector colour = Colour(MaterialOf(o));
    const int32_t pointCount = poly->GetPointCount();
    const CPolygon* polys = poly->GetPolygons();
    for (int32_t k = 0; polys && k < poly->GetPolygonCount(); ++k) {
      const int32_t idx[4] = {polys[k].a, polys[k].b, polys[k].c, polys[k].d};
      bool valid = true;
      // All four indices are checked before any is used to read a point; one bad index drops the
      // whole polygon.
      for (int32_t i : idx) valid = valid && i >= 0 && i < pointCount;
      if (!valid) continue;
      Vector w[4];
      for (int i = 0; i < 4; ++i) w[i] = m * poly->GetPoints()[idx[i]];
      // Normal and centre come from the first three corners, so both halves of a quad share one
      // shade even if the quad isn't flat.
      const Vector n = Normalize(Cross(w[1] - w[0], w[2] - w[0]));
      const Vector centre = (w[0] + w[1] + w[2]) * (1.0 / 3);
      const Vector lit = Lit(lights, n, centre);
      // A fifth of the colour is there without any light. Under one white light of brightness 1, a
      // polygon facing it gets 1.0 and one edge-on gets 0.2. Values above 1 are kept in the float
      // picture.
      const float shade[3] = {float(0.2 + 0.8 * lit.x), float(0.2 + 0.8 * lit.y), float(0.2 + 0.8 * lit.z)};
      // A triangle is stored as a polygon whose last two indices are equal. A quad is split into
      // corners 0, 1, 2 and 0, 2, 3.
      const int tris = idx[2] == idx[3] ? 1 : 2;
      for (int t = 0; t < tris; ++t) {
        const Vector* a = &w[0];
        const Vector* b = &w[t + 1];
        const Vector* c = &w[t + 2];
        Projected pa = project(*a), pb = project(*b), pc = project(*c);
        // One corner without a projection drops the whole triangle; nothing is cut at the camera
        // plane.
        if (!pa.ok || !pb.ok || !pc.ok) continue;
        // Twice the signed area in pixels. Its sign depends on the winding, and a triangle seen
        // edge-on gives about zero, which the weights below couldn't be divided by.
        const double area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
        if (std::fabs(area) < 1e-12) continue;
        const int x0 = std::max(0, int(std::floor(std::min({pa.x, pb.x, pc.x}))));
        const int x1 = std::min(W - 1, int(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({pa.y, pb.y, pc.y}))));
        const int y1 = std::min(H - 1, int(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        for (int y = y0; y <= y1; ++y) {
          for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The weights of corners a and b at the pixel's centre; the third follows because they
            // add up to 1. Dividing by the signed area makes all three positive inside the
            // triangle for either winding.
            const double w0 = ((pb.x - px) * (pc.y - py) - (pc.x - px) * (pb.y - py)) / area;
            const double w1 = ((pc.x - px) * (pa.y - py) - (pa.x - px) * (pc.y - py)) / area;
            const double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const double z = w0 * pa.z + w1 * pb.z + w2 * pc.z;
            double& d = depth[size_t(y) * W + x];
            // On equal depth the polygon drawn first stays, so the order of the object walk
            // decides ties, including pixels on an edge shared by two triangles.
            if (z >= d) continue;
            d = z;
            float* px4 = &image.rgba[(size_t(y) * W + x) * 4];
            px4[0] = float(colour.x) * shade[0], px4[1] = float(colour.y) * shade[1], px4[2] = float(colour.z) * shade[2];
            px4[3] = 1;
          }
        }
      }
    }
  });
  return image;
}

namespace {

// Writes the file beside its target under a new name and renames it into
// place: whatever the target was (a link of either kind, a file another name
// shares), only the directory entry changes, never the file behind it.
class FileBeside {
 public:
  explicit FileBeside(const std::string& target) : target_(target) {
    // The temporary name is in the target's own directory because rename can't move a file across
    // file systems. mkstemp needs the six trailing X characters and overwrites them with the name
    // it chose.
    std::string pattern = target + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return;
    // Set only once the file exists, so the destructor never unlinks a name this object didn't
    // create. If fdopen fails below, it stays set and the destructor still removes the file.
    temp_ = pattern;
    ::fchmod(fd, 0644);
    file_ = ::fdopen(fd, "w");
    if (!file_) ::close(fd);
  }
  // Without a successful Commit the temporary file is removed and the target stays as it was.
  ~FileBeside() {
    if (file_) std::fclose(file_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  FILE* get() const { return file_; }
  // Call it at most once, and only when get() gave a file. The handle is taken out of file_ first
  // so that the destructor can't close it a second time.
  bool Commit() {
    FILE* f = file_;
    file_ = nullptr;
    if (std::ferror(f) != 0) {
      std::fclose(f);
      return false;
    }
    // Closing flushes what is still buffered, so a full disk may only show up here; the rename
    // must wait for that result.
    if (std::fclose(f) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    // The temporary name is gone after the rename, and clearing it keeps the destructor from
    // unlinking that path.
    temp_.clear();
    return true;
  }

 private:
  std::string target_, temp_;
  FILE* file_ = nullptr;
};

}  // namespace

// Streams the geometries as the walk meets them. A null document still produces a complete file,
// with no geometries and an empty scene.
bool ExportCollada(BaseDocument* doc, const std::string& path) {
  FileBeside out(path);
  FILE* f = out.get();
  if (!f) return false;
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
               "  <asset><up_axis>Y_UP</up_axis></asset>\n  <library_geometries>\n");
  // Counts the exported objects only, and ties the ids together: node n0 refers to geometry g0.
  int n = 0;
  // Collected during the walk and written at the end, because the scene nodes belong after the
  // closed geometry library.
  std::string nodes;
  if (doc) {
    ForEachObject(doc->GetFirstObject(), [&](BaseObject* o) {
      auto* poly = PolygonObject::ToPolygonObject(o);
      if (!poly || !poly->GetPoints()) return;
      // Points are written in world space, which is why the nodes carry no transform of their own.
      const Matrix m = o->GetGlobalMatrix();
      const int32_t pc = poly->GetPointCount(), qc = poly->GetPolygonCount();
      std::fprintf(f, "    <geometry id=\"g%d\"><mesh>\n      <source id=\"g%d-p\"><float_array id=\"g%d-a\" count=\"%d\">",
                   n, n, n, pc * 3);
      for (int32_t i = 0; i < pc; ++i) {
        const Vector p = m * poly->GetPoints()[i];
        std::fprintf(f, "%s%g %g %g", i ? " " : "", p.x, p.y, p.z);
      }
      std::fprintf(f,
                   "</float_array><technique_common><accessor source=\"#g%d-a\" count=\"%d\" stride=\"3\">"
                   "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
                   "</accessor></technique_common></source>\n"
                   "      <vertices id=\"g%d-v\"><input semantic=\"POSITION\" source=\"#g%d-p\"/></vertices>\n"
                   "      <polylist count=\"%d\"><input semantic=\"VERTEX\" source=\"#g%d-v\" offset=\"0\"/><vcount>",
                   n, pc, n, n, qc, n);
      const CPolygon* q = poly->GetPolygons();
      // The corner counts must agree with the index list below. Polygons (0, 1, 2, 2) and (0, 2,
      // 3, 4) give the counts "3 4" and the indices "0 1 2 0 2 3 4"; a reader splits the list by
      // those counts.
      for (int32_t k = 0; k < qc; ++k) std::fprintf(f, "%s%d", k ? " " : "", q[k].c == q[k].d ? 3 : 4);
      std::fprintf(f, "</vcount><p>");
      for (int32_t k = 0; k < qc; ++k) {
        if (q[k].c == q[k].d)
          std::fprintf(f, "%s%d %d %d", k ? " " : "", q[k].a, q[k].b, q[k].c);
        else
          std::fprintf(f, "%s%d %d %d %d", k ? " " : "", q[k].a, q[k].b, q[k].c, q[k].d);
      }
      std::fprintf(f, "</p></polylist>\n    </mesh></geometry>\n");
      char node[160];
      std::snprintf(node, sizeof node, "      <node id=\"n%d\"><instance_geometry url=\"#g%d\"/></node>\n", n, n);
      nodes += node;
      ++n;
    });
  }
  std::fprintf(f,
               "  </library_geometries>\n  <library_visual_scenes><visual_scene id=\"scene\">\n%s"
               "  </visual_scene></library_visual_scenes>\n"
               "  <scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n",
               nodes.c_str());
  // Results of the single writes aren't looked at above; the stream remembers an error, and Commit
  // turns it into false.
  return out.Commit();
}

}  // namespace zenrender
