// The 3D view: the document's surfaces (document/ViewGeometry.h) rendered
// headless on a software GL context of the graphics module's context layer,
// drawn through its GL wrappers. Faces are flat-shaded on the CPU (their
// fill colour times the light they face), edges drawn over them in their pen
// colour; the camera is orthographic and fitted to the geometry.
#include "ydhost/ModelView.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "document/ViewGeometry.h"
#include "gl/GLLoader.h"
#include "gl/GLWrappers.h"
#include "platform/GLContext.h"
#include "ydhost/Session.h"

namespace ydhost {

namespace {

// With a unit axis this is the point's coordinate along that axis, which is how Fit and PixelOf
// use it.
double Dot(const double a[3], const WorldPt3& p) { return a[0] * p.x + a[1] * p.y + a[2] * p.z; }
// Stores the direction scaled to length 1. It divides by the length, so x, y and z must not all be
// zero.
void Set(double out[3], double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  out[0] = x / l, out[1] = y / l, out[2] = z / l;
}
// The result is a unit vector at right angles to both inputs, which therefore must not be
// parallel. Swapping the inputs flips its sign.
void Cross(const double a[3], const double b[3], double out[3]) {
  Set(out, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

// The camera of a side, fitted to the points with a margin of a twentieth
// of the picture on every side.
ViewCamera Fit(ViewSide side, const std::vector<view::Surface>& surfaces, int width, int height, double depth[2]) {
  ViewCamera c;
  c.width = width, c.height = height;
  double worldUp[3] = {0, 0, 1};
  switch (side) {
    case ViewSide::Iso:
      Set(c.eye, 1, -1, 1);  // from the front right, above
      break;
    case ViewSide::Front:
      Set(c.eye, 0, -1, 0);
      break;
    case ViewSide::Side:
      Set(c.eye, 1, 0, 0);
      break;
    case ViewSide::Top:
      Set(c.eye, 0, 0, 1);
      // Seen from above, the z axis is parallel to the eye direction and the cross product below
      // would be zero, so the plan's y axis serves as up.
      worldUp[0] = 0, worldUp[1] = 1, worldUp[2] = 0;
      break;
  }
  // Right must be known before up. For the front view, up (0,0,1) and eye (0,-1,0) give right
  // (1,0,0), and then up (0,0,1) again.
  Cross(worldUp, c.eye, c.right);
  Cross(c.eye, c.right, c.up);
  // The bounds start inside out, so the first point sets both ends. If they are still inside out
  // after the loop, there was no point at all.
  double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  auto include = [&](const WorldPt3& p) {
    const double d[3] = {Dot(c.right, p), Dot(c.up, p), Dot(c.eye, p)};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], d[k]), hi[k] = std::max(hi[k], d[k]);
  };
  for (const view::Surface& s : surfaces) {
    for (const WorldPt3& p : s.vertices) include(p);
    for (const auto& line : s.lines)
      for (const WorldPt3& p : line) include(p);
  }
  if (lo[0] > hi[0]) {
    // With nothing to show, a box of one unit around the origin keeps the camera usable.
    for (int k = 0; k < 3; ++k) lo[k] = -0.5, hi[k] = 0.5;
  }
  // The floor keeps the scale above zero for a single point or a line seen end on.
  const double spanX = std::max(hi[0] - lo[0], 1e-9), spanY = std::max(hi[1] - lo[1], 1e-9);
  // The larger scale wins so that both directions fit. In an 800 x 600 picture a span of 14.4 by
  // 5.4 gives 0.02 and 0.01; at 0.02 the width takes 720 pixels and leaves 40 on each side.
  c.unitsPerPixel = std::max(spanX / (width * 0.9), spanY / (height * 0.9));
  const double mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  // The middle was found in camera coordinates; summing it along the three unit axes turns it back
  // into a world point.
  for (int k = 0; k < 3; ++k) c.center[k] = mid[0] * c.right[k] + mid[1] * c.up[k] + mid[2] * c.eye[k];
  // Depths are kept relative to the centre, so the two values are equal and opposite.
  depth[0] = lo[2] - mid[2], depth[1] = hi[2] - mid[2];
  return c;
}

struct Colour {
  float r = 1, g = 1, b = 1;
};
Colour Palette(int16_t index, float scale = 1) {
  // Palette channels run from 0 to 65535 and are brought to the 0 to 1 that GL takes; a scale
  // below 1 darkens them.
  const RGBColor c = PaletteColor(index);
  return Colour{float(c.red) / 65535.0f * scale, float(c.green) / 65535.0f * scale, float(c.blue) / 65535.0f * scale};
}

// The GL context is made for each picture and gone afterwards, so nothing
// of it outlives the command.
bool Draw(const ViewCamera& c, const double depth[2], const std::vector<view::Surface>& surfaces,
          std::vector<uint8_t>& rgba, std::string& error) {
  using namespace Quorv;
  std::unique_ptr<Platform::HeadlessGLContext> context =
      Platform::HeadlessGLContext::Create(&error, nullptr, c.width, c.height);
  if (!context || !context->MakeCurrent()) {
    if (error.empty()) error = "no GL context";
    return false;
  }
  // Entry points are loaded only once the context is current. From here on, every way out releases
  // the context before it is destroyed.
  if (!GL::LoadEntryPoints().loaded) {
    error = "the GL entry points could not be loaded";
    Platform::HeadlessGLContext::ReleaseCurrent();
    return false;
  }
  // Faces, shaded by how much they face a light from the viewer's upper
  // left; a face without fill is drawn in a light grey.
  double light[3];
  // The light is built from the camera's own axes, so it turns with the view and each side is lit
  // alike.
  Set(light, c.eye[0] * 0.7 + c.up[0] * 0.5 - c.right[0] * 0.3, c.eye[1] * 0.7 + c.up[1] * 0.5 - c.right[1] * 0.3,
      c.eye[2] * 0.7 + c.up[2] * 0.5 - c.right[2] * 0.3);
  // Three floats a vertex, with the colour arrays running in step with the position arrays; both
  // must grow together.
  std::vector<float> faces, faceColours, edges, edgeColours;
  // A mesh whose faces carry colours of their own shows them.
  std::vector<view::Surface> parts;
  for (const view::Surface& s : surfaces)
    for (view::Surface& part : view::ByFaceColours(s)) parts.push_back(std::move(part));
  for (const view::Surface& s : parts) {
    const Colour fill = s.filled ? Palette(s.fillColor) : Colour{0.85f, 0.85f, 0.85f};
    // Three indices make a triangle; an incomplete group at the end is ignored.
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
      const WorldPt3 &a = s.vertices[s.triangles[t]], &b = s.vertices[s.triangles[t + 1]],
                     &d = s.vertices[s.triangles[t + 2]];
      const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, w[3] = {d.x - a.x, d.y - a.y, d.z - a.z};
      // The cross product of two sides is the face normal, not yet of unit length.
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // A triangle without area has no normal, and the division below would be by zero.
      if (len <= 0) continue;
      // The absolute value lights both sides of a face the same, so the winding order of its
      // vertices doesn't matter.
      const float lit = float(std::fabs((n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / len));
      // Shade runs from 0.35 edge on to 1 facing the light. With the lift below, a white channel
      // goes from 0.35 to 1 and a black one from 0 to 0.3.
      const float shade = 0.35f + 0.65f * lit;
      // Dark colours are lifted by the light a little, so that the faces of
      // a black object still tell apart.
      auto channel = [&](float c) { return c * shade + (1 - c) * 0.3f * lit; };
      // Vertices are repeated for each triangle instead of shared, since neighbouring faces need
      // different colours at the same point.
      for (const WorldPt3* p : {&a, &b, &d}) {
        faces.insert(faces.end(), {float(p->x), float(p->y), float(p->z)});
        faceColours.insert(faceColours.end(), {channel(fill.r), channel(fill.g), channel(fill.b)});
      }
    }
    // Pens are darkened to 0.6 so that edges stand out from a fill of the same colour.
    const Colour pen = Palette(s.penColor, 0.6f);
    auto segment = [&](const WorldPt3& p, const WorldPt3& q) {
      edges.insert(edges.end(), {float(p.x), float(p.y), float(p.z), float(q.x), float(q.y), float(q.z)});
      edgeColours.insert(edgeColours.end(), {pen.r, pen.g, pen.b, pen.r, pen.g, pen.b});
    };
    // Meshes give only their feature edges, not every triangle side; the lines below are drawn
    // whole, n points making n - 1 segments.
    for (const auto& [p, q] : view::FeatureEdges(s)) segment(s.vertices[p], s.vertices[q]);
    for (const auto& line : s.lines)
      for (size_t i = 0; i + 1 < line.size(); ++i) segment(line[i], line[i + 1]);
  }
  // Orthographic: picture x and y from the camera's axes, depth along its
  // eye direction (nearer the viewer is smaller depth).
  const double sx = c.unitsPerPixel * c.width / 2, sy = c.unitsPerPixel * c.height / 2;
  // Half the depth would be 0.5 of the span; 0.55 keeps the nearest and farthest points off the
  // clipping planes. The floor serves flat geometry seen face on.
  const double sz = std::max((depth[1] - depth[0]) * 0.55, 1e-6);
  const WorldPt3 mid{c.center[0], c.center[1], c.center[2]};
  const double cu = Dot(c.right, mid), cv = Dot(c.up, mid), cd = Dot(c.eye, mid);
  // GL reads matrices column by column, so each line here is a column and the last one is the
  // shift that brings the camera's centre to the origin.
  double projection[16] = {c.right[0] / sx, c.up[0] / sy, -c.eye[0] / sz, 0,
                           c.right[1] / sx, c.up[1] / sy, -c.eye[1] / sz, 0,
                           c.right[2] / sx, c.up[2] / sy, -c.eye[2] / sz, 0,
                           -cu / sx,        -cv / sy,     cd / sz,        1};
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GL::Viewport(0, 0, c.width, c.height);
  GL::ClearColor(1, 1, 1, 1);
  GL::Clear();
  GL::Enable(GL::Capability::DEPTH_TEST);
  // Edges are drawn after the faces, and this comparison lets them pass where the depths are
  // equal.
  GL::DepthFunc(GL::CompareFunc::LEQUAL);
  GL::MatrixMode(GL::MatrixMode::PROJECTION);
  GL::LoadMatrixd(projection);
  GL::MatrixMode(GL::MatrixMode::MODELVIEW);
  // The projection already holds the whole camera, so vertices go in as plain world coordinates.
  GL::LoadMatrixd(identity);
  GL::EnableClientState(GL::ClientArray::VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);  // the layer wraps no colour array
  if (!faces.empty()) {
    // Faces a little behind their edges, so that the edges show whole.
    GL::Enable(GL::Capability::POLYGON_OFFSET_FILL);
    GL::PolygonOffset(1, 1);
    // GL reads these arrays from our memory at the draw call, so the vectors must not change or go
    // away before it.
    GL::VertexPointer(3, GL::VertexType::FLOAT, 0, faces.data());
    glColorPointer(3, GL_FLOAT, 0, faceColours.data());
    GL::DrawArrays(GL::PrimitiveMode::TRIANGLES, 0, GLsizei(faces.size() / 3));
    GL::Disable(GL::Capability::POLYGON_OFFSET_FILL);
  }
  if (!edges.empty()) {
    GL::LineWidth(1);
    GL::VertexPointer(3, GL::VertexType::FLOAT, 0, edges.data());
    glColorPointer(3, GL_FLOAT, 0, edgeColours.data());
    GL::DrawArrays(GL::PrimitiveMode::LINES, 0, GLsizei(edges.size() / 3));
  }
  glDisableClientState(GL_COLOR_ARRAY);
  GL::Finish();
  std::vector<uint8_t> rows(size_t(c.width) * size_t(c.height) * 4);
  // Rows are read without padding, matching the size of the buffer above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GL::ReadPixels(0, 0, c.width, c.height, GL::PixelFormat::RGBA, GL::PixelType::UNSIGNED_BYTE, rows.data());
  // GL keeps an error until it is asked for, so this one test covers the calls above. It has to
  // come before the context is released.
  const GLenum failed = glGetError();
  Platform::HeadlessGLContext::ReleaseCurrent();
  if (failed != GL_NO_ERROR) {
    error = "GL error " + std::to_string(failed);
    return false;
  }
  // GL's rows run from the bottom.
  rgba.resize(rows.size());
  // In a picture 600 high, output row 0 is copied from GL row 599.
  const size_t stride = size_t(c.width) * 4;
  for (int y = 0; y < c.height; ++y)
    std::copy_n(rows.begin() + long(size_t(c.height - 1 - y) * stride), stride, rgba.begin() + long(size_t(y) * stride));
  return true;
}

}  // namespace

void ViewCamera::PixelOf(const WorldPt3& p, double& x, double& y) const {
  // This must stay in step with the projection in Draw, so that a world point lands on the pixel
  // it was drawn at.
  const WorldPt3 d{p.x - center[0], p.y - center[1], p.z - center[2]};
  x = width / 2.0 + Dot(right, d) / unitsPerPixel;
  // Pixel rows count downwards, hence the minus. At 0.01 units per pixel in an 800 x 600 picture,
  // a point one unit above the centre falls on row 200. Depth plays no part.
  y = height / 2.0 - Dot(up, d) / unitsPerPixel;
}

bool ParseViewSide(const std::string& name, ViewSide& side) {
  static const std::pair<const char*, ViewSide> kSides[] = {
      {"iso", ViewSide::Iso}, {"front", ViewSide::Front}, {"side", ViewSide::Side}, {"top", ViewSide::Top}};
  for (const auto& [n, s] : kSides)
    if (name == n) {
      side = s;
      return true;
    }
  // For an unknown name the side is left as it was; the dump-view command relies on this to keep
  // its default.
  return false;
}

bool RenderView(const Document& doc, ViewSide side, int width, int height, ViewPicture& out, std::string& error,
                const WorldRect& window) {
  // Clearing the result first means a failed call leaves no pixels of an earlier picture.
  out = ViewPicture{};
  if (width < 1 || height < 1 || width > kMaxViewSize || height > kMaxViewSize) {
    error = "the picture's size must be 1 to " + std::to_string(kMaxViewSize) + " pixels either way";
    return false;
  }
  std::vector<view::Surface> surfaces = view::Surfaces(doc);
  // A window without area, such as all zeros, means no window, and every surface stays.
  if (window.right > window.left && window.top > window.bottom) {
    auto outside = [&](const view::Surface& s) {
      double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
      auto include = [&](const WorldPt3& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      };
      for (const WorldPt3& p : s.vertices) include(p);
      for (const auto& line : s.lines)
        for (const WorldPt3& p : line) include(p);
      // The test uses the surface's bounding box in the plan, whatever its height. Touching the
      // window's edge counts as inside, and a surface without points is dropped.
      return x0 > x1 || x1 < window.left || x0 > window.right || y1 < window.bottom || y0 > window.top;
    };
    // This comes before the camera is fitted, so the picture closes in on what remains. Objects
    // are kept or dropped whole, never cut at the window.
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(), outside), surfaces.end());
  }
  // Filled by Fit and needed by Draw for the depth range.
  double depth[2];
  out.camera = Fit(side, surfaces, width, height, depth);
  out.width = width, out.height = height;
  // Counted before Draw splits surfaces by face colour, so an object of several colours counts
  // once.
  out.objects = surfaces.size();
  if (surfaces.empty()) {
    // With nothing to draw, the picture is opaque white and no GL context is needed.
    out.rgba.assign(size_t(width) * size_t(height) * 4, 255);
    return true;
  }
  return Draw(out.camera, depth, surfaces, out.rgba, error);
}

namespace {

// The picture's file: a plain file (new or existing) in an existing folder;
// links are not followed, so the command writes nothing but that file.
bool OpenPictureFile(const std::filesystem::path& path, FILE*& file, std::string& error) {
  namespace fs = std::filesystem;
  // With an error code the file system calls report failure through their results instead of
  // throwing.
  std::error_code ec;
  // A bare file name has no parent path, and the current folder stands in for it.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (path.filename().empty() || path.filename() == "." || path.filename() == "..") {
    error = "not a file name: " + path.string();
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    error = "no such folder: " + folder.string();
    return false;
  }
  // This looks at the link itself rather than its target, so a link to a plain file is refused
  // too. A path that doesn't exist yet passes.
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = "not a plain file: " + path.string();
    return false;
  }
  // An existing file is emptied here. The checks above looked at the path; fstat looks at what was
  // actually opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    error = "cannot write " + path.string();
    return false;
  }
  // On success the FILE owns the descriptor and the caller owns the FILE. On failure the
  // descriptor is still ours to close.
  file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool WritePngFile(FILE* file, const ViewPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width);
  image.height = png_uint_32(picture.height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 lets libpng work it out from the width and format, which fits the unpadded
  // rows, top row first.
  const bool ok = png_image_write_to_stdio(&image, file, 0, picture.rgba.data(), 0, nullptr) != 0;
  // The file is closed here whether or not the write succeeded, so callers must not close it
  // again. Closing comes first in the test because buffered data may only fail to reach the disk
  // then.
  return std::fclose(file) == 0 && ok;
}

int CmdDumpView(Session& s, const std::vector<std::string>& args) {
  static const char* const usage =
      "usage: dump-view <file.png> [iso|front|side|top] [--window <left> <bottom> <right> <top>] [<width> <height>]";
  ViewSide side = ViewSide::Iso;
  std::string sideName = "iso";
  int32_t width = 800, height = 600;
  WorldRect window{0, 0, 0, 0};
  // Index of the next unread argument; the first is the file. Each optional part moves it on only
  // when present, so their order is fixed.
  size_t next = 1;
  if (args.empty()) {
    s.Fail(usage);
    return 1;
  }
  // A word that names no side isn't an error yet: it is left for the tests below, which take it as
  // the window option or a size, or fail with the usage.
  if (next < args.size() && ParseViewSide(args[next], side)) sideName = args[next++];
  if (next < args.size() && args[next] == "--window") {
    // Four values must follow the option. The comparisons are written negated, so that a window
    // without area is refused rather than taken as no window.
    if (next + 4 >= args.size() || !ParseNumber(args[next + 1], window.left) ||
        !ParseNumber(args[next + 2], window.bottom) || !ParseNumber(args[next + 3], window.right) ||
        !ParseNumber(args[next + 4], window.top) || !std::isfinite(window.left) || !std::isfinite(window.right) ||
        !std::isfinite(window.bottom) || !std::isfinite(window.top) || !(window.right > window.left) ||
        !(window.top > window.bottom)) {
      s.Fail(usage);
      return 1;
    }
    next += 5;
  }
  if (next < args.size()) {
    // What is left must be exactly a width and a height; one value alone or anything after them is
    // a usage error.
    if (next + 2 != args.size() || !ParseInteger(args[next], width) || !ParseInteger(args[next + 1], height)) {
      s.Fail(usage);
      return 1;
    }
    next += 2;
  }
  if (width < 1 || height < 1 || width > kMaxViewSize || height > kMaxViewSize) {
    s.Fail("dump-view: the picture's size must be 1 to " + std::to_string(kMaxViewSize) + " pixels either way");
    return 1;
  }
  std::filesystem::path path(args[0]);
  // A relative path goes under the session's output folder; an absolute one is used as given.
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  ViewPicture picture;
  std::string error;
  // Rendering comes before the file is opened, because opening empties it: a failed render leaves
  // an existing picture as it was.
  if (!RenderView(s.host.Doc(), side, width, height, picture, error, window)) {
    s.Fail("dump-view: " + error);
    return 1;
  }
  FILE* file = nullptr;
  if (!OpenPictureFile(path, file, error)) {
    s.Fail("dump-view: " + error);
    return 1;
  }
  if (!WritePngFile(file, picture)) {
    s.Fail("cannot write " + path.string());
    return 1;
  }
  // A document without 3D geometry is no failure: the white picture is written and the command
  // still returns 0.
  if (picture.objects == 0)
    s.out << "no 3D geometry: wrote an empty picture " << path.string() << "\n";
  else
    s.out << "wrote " << path.string() << " (" << picture.objects << " 3D objects, " << sideName << ", " << width << " x "
          << height << ")\n";
  return 0;
}

SessionCommand dumpViewCmd("dump-view",
                           "dump-view <file.png> [iso|front|side|top] [--window <l> <b> <r> <t>] [<width> <height>]  the "
                           "document's 3D geometry rendered (800 x 600 iso when not given; with a window, the objects "
                           "over that part of the plan)",
                           &CmdDumpView);

}  // namespace

}  // namespace ydhost
