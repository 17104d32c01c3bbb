// `ydhost run` commands of the rendering integration: the document's 3D
// objects go through the rendering module's scene builder into a ZMD
// document (meshes, the session's camera or one fitted to the geometry, its
// lights or one beside the camera), the module's render device renders it on
// the render engine, and the pixels come back as an HDR and a PNG picture;
// or the document is saved as a ZMD file or exported by the engine.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "IZentrikRender.h"
#include "document/SceneDocument.h"
#include "document/ViewGeometry.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace Zentrik;

template <class Interface>
struct ModuleProvider {
  ModuleProvider(Host& host, const YDIID& id) : host(host) {
    reg = host.FindRegistration(id);
    void* out = nullptr;
    ModuleScope scope(host, nullptr);
    if (reg && host.Query(id, &out) == 0) object = static_cast<Interface*>(static_cast<IYDUnknown*>(out));
  }
  ~ModuleProvider() {
    if (!object) return;
    ModuleScope scope(host, reg->module);
    object->Release();
  }
  Host& host;
  const Registration* reg = nullptr;
  Interface* object = nullptr;
};

// One drawn surface as the builder's mesh: every triangle a polygon whose
// last corner repeats.
class SurfaceMesh : public IZentrikMeshProvider {
 public:
  SurfaceMesh(const view::Surface& s, Tessera::BaseMaterial* material) : s_(s), material_(material) {}
  int32_t GetPointCount() override { return int32_t(s_.vertices.size()); }
  int32_t GetPolygonCount() override { return int32_t(s_.triangles.size() / 3); }
  int32_t GetNormalCount() override { return 0; }
  int32_t GetPartCount() override { return 0; }
  int32_t GetUVCount() override { return 0; }
  void GetPoint(double out[3], int32_t i) override {
    const WorldPt3& p = s_.vertices[size_t(i)];
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
  }
  int32_t GetCornerIndex(int32_t corner) override {
    const int32_t k = corner % 4;
    return int32_t(s_.triangles[size_t(corner / 4) * 3 + size_t(k == 3 ? 2 : k)]);
  }
  void GetNormal(double out[3], int32_t) override { out[0] = out[1] = 0, out[2] = 1; }
  // The surface's own material: its fill colour.
  bool GetDefaultMaterial(Tessera::BaseMaterial*& material) override {
    material = material_;
    return material_ != nullptr;
  }
  bool GetSmooth() override { return false; }

 private:
  const view::Surface& s_;
  Tessera::BaseMaterial* material_;
};

void Sub(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
bool Normalize(double v[3]) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l < 1e-12) return false;
  for (int i = 0; i < 3; ++i) v[i] /= l;
  return true;
}
// Host (x, y, z) in the library's axes (x, z, y).
void ToLibrary(const double v[3], double out[3]) { out[0] = v[0], out[1] = v[2], out[2] = v[1]; }

// The picture's file and size as the render output of the scene.
class PictureOutput : public IZentrikRenderOutput {
 public:
  PictureOutput(std::string path, int32_t width, int32_t height) : path_(std::move(path)), w_(width), h_(height) {}
  int32_t GetOutputKind() override { return 0; }
  TXString GetOutputPath() override { return TXString(path_.c_str()); }
  int32_t GetWidth() override { return w_; }
  int32_t GetHeight() override { return h_; }
  double GetAngle(int32_t) override { return 0; }
  int32_t GetValue(int32_t) override { return 0; }

 private:
  std::string path_;
  int32_t w_, h_;
};

struct BuiltScene {
  Tessera::BaseDocument* doc = nullptr;
  size_t objects = 0;
  double eye[3] = {0, 0, 0};
  // For an export with options: the surfaces go under one null, the
  // builder's export node A, and each is named in name map A after its
  // class.
  bool exportTree = false;
  Tessera::BaseObject* model = nullptr;
};

// The export options the host keeps for the document between exports; the
// builder's export dialog edits them. Everything is kept and exported
// until the user says otherwise.
struct SessionExportOptions final : IZMDExportOptions {
  SessionExportOptions() { KeepNodeA = KeepNodeB = KeepNodeC = KeepNodeD = ExportMaterials = RadioOption12 = true; }
  void GetFormatChoice(int32_t& c, int32_t& s) override { c = choice, s = setting; }
#define YD_EXPORT_FLAG(name)                   \
  bool name = false;                           \
  bool Get##name() override { return name; }   \
  void Set##name(bool v) override { name = v; }
  ZENTRIK_EXPORT_FLAGS(YD_EXPORT_FLAG)
#undef YD_EXPORT_FLAG
  void GetDialogTitle(TXString& t) override { t = TXString("Export Options"); }
  void SetFormatChoice(int32_t c, int32_t s) override { choice = c, setting = s; }
  int32_t choice = 0, setting = 0;
};

// The session's first camera, or one looking at the geometry from the
// front right, above, far enough to see all of it with a 50-degree view.
scene::SceneCamera CameraFor(Host& host, const std::vector<view::Surface>& surfaces) {
  const auto& cameras = scene::Settings(host).cameras;
  if (!cameras.empty()) return cameras.front();
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const view::Surface& s : surfaces)
    for (const WorldPt3& p : s.vertices) {
      const double v[3] = {p.x, p.y, p.z};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], v[i]), hi[i] = std::max(hi[i], v[i]);
    }
  scene::SceneCamera c;
  if (surfaces.empty()) return c;
  double radius = 0;
  for (int i = 0; i < 3; ++i) {
    c.target[i] = (lo[i] + hi[i]) / 2;
    radius = std::max(radius, (hi[i] - lo[i]) / 2);
  }
  radius = std::max(radius * std::sqrt(3.0), 1.0);
  double dir[3] = {1, -1.6, 1.1};
  Normalize(dir);
  const double distance = radius / std::sin(25 * 3.14159265358979 / 180);
  for (int i = 0; i < 3; ++i) c.eye[i] = c.target[i] + dir[i] * distance;
  c.up[0] = 0, c.up[1] = 0, c.up[2] = 1;
  return c;
}

// The sun as the sky update reads it: turned towards the session's first
// light (its bearing about the vertical, from +x counter-clockwise), at
// noon on the spring equinox, no haze.
class SessionSun : public IHostSunInfo {
 public:
  explicit SessionSun(double rotation) : rotation_(rotation) {}
  double GetValue1() override { return 0; }
  double GetValue2() override { return 0; }
  int32_t GetHour() override { return 12; }
  int32_t GetMinute() override { return 0; }
  double GetValue6() override { return 0; }
  int32_t GetMonth() override { return 3; }
  int32_t GetDay() override { return 20; }
  bool GetHazeSwitch() override { return false; }
  int32_t GetSkyModel() override { return 1; }
  bool GetSunSwitch() override { return true; }
  bool GetSkySwitch() override { return true; }
  double GetSunValue() override { return 0; }
  double GetHaze() override { return 7.5; }
  double GetRotation() override { return rotation_; }
  bool HasOrientation() override { return false; }
  void GetOrientation(ZentrikHostMatrix& out) override { out = ZentrikHostMatrix{}; }

 private:
  double rotation_;
};

// The session's background as the scene's environment: a picture wraps the
// scene as an image sky; a gradient becomes a sky with clouds and the sun.
void AddEnvironment(Session& s, IZentrikSceneBuilder* builder, IZentrikMaterials* materials,
                    Tessera::BaseDocument* doc) {
  const scene::SceneBackground& background = scene::Settings(s.host).background;
  if (background.kind == 4 && !background.picture.empty()) {
    Tessera::BaseObject* sky = nullptr;
    Tessera::BaseMaterial* material = nullptr;
    if (materials->CreateImageEnvironment(false, sky, material, TXString(background.picture.c_str()), 1, 1, 0, true,
                                          false) == 0) {
      builder->InsertMaterial(doc, material);
      builder->InsertObject(doc, sky);
    }
  } else if (background.kind == 3) {
    Tessera::BaseObject* sky = nullptr;
    if (materials->CreateSky(sky, &doc, 0.0, 0.0, 1, false, false, true, false) != 0) return;
    const auto& lights = scene::Settings(s.host).lights;
    const double rotation = lights.empty() ? 0.0 : std::atan2(lights.front().position[1], lights.front().position[0]);
    SessionSun sun(rotation);
    materials->UpdateSky(sky, nullptr, nullptr, nullptr, &sun);
    builder->InsertObject(doc, sky);
  }
}

bool BuildScene(Session& s, IZentrikSceneBuilder* builder, Module* module, const std::string& picture, int32_t width,
                int32_t height, BuiltScene& out, std::string& error) {
  const std::vector<view::Surface> surfaces = view::Surfaces(s.host.Doc());
  const scene::SceneCamera camera = CameraFor(s.host, surfaces);
  ModuleScope scope(s.host, module);
  out.doc = builder->CreateDocument();
  if (!out.doc) {
    error = "the scene builder made no document";
    return false;
  }
  PictureOutput output(picture, width, height);
  if (builder->ApplyRenderOutput(out.doc, &output) != 0) {
    error = "the scene builder took no render output";
    return false;
  }
  // Each surface shows its fill colour: a colour material of the document,
  // put on the object by the materials object.
  ModuleProvider<IZentrikMaterials> materials(s.host, kMaterialsClassID);
  std::map<int16_t, Tessera::BaseMaterial*> byColour;
  for (const view::Surface& surface : surfaces) {
    if (surface.triangles.empty()) continue;
    Tessera::BaseMaterial*& material = byColour[surface.fillColor];
    if (!material && materials.object) {
      const RGBColor c = PaletteColor(surface.fillColor);
      material = materials.object->CreateColorMaterial(ZentrikHostColor{c.red, c.green, c.blue});
      if (material && builder->InsertMaterial(out.doc, material) != 0) {
        materials.object->FreeElement(reinterpret_cast<Tessera::BaseList2D*>(material));
        material = nullptr;
      }
    }
    SurfaceMesh mesh(surface, material);
    Tessera::BaseObject* object = builder->CreatePolygonObject(&mesh);
    if (!object) continue;
    builder->SetObjectName(reinterpret_cast<Tessera::BaseList2D*>(object),
                           TXString(("Object " + std::to_string(surface.id)).c_str()));
    if (out.exportTree && !out.model) {
      out.model = builder->CreateNullObject();
      builder->SetObjectName(reinterpret_cast<Tessera::BaseList2D*>(out.model), TXString("Model"));
      builder->InsertObject(out.doc, out.model);
      builder->SetExportNodeA(out.model);
      builder->ClearNameMapA();
    }
    if (out.model) {
      const Object* source = s.host.Doc().Find(surface.id);
      const Object* cls = source ? s.host.Doc().ClassAt(source->classIndex) : nullptr;
      builder->SetNameA(reinterpret_cast<Tessera::BaseList2D*>(object),
                       TXString(ToUtf8(cls ? cls->name : u"None").c_str()));
      if (builder->InsertObjectUnder(out.model, object) == 0) ++out.objects;
    } else if (builder->InsertObject(out.doc, object) == 0) {
      ++out.objects;
    }
  }
  // The camera's axes: X to the right of the picture, Y up, Z forward.
  double forward[3], right[3], up[3];
  Sub(camera.target, camera.eye, forward);
  if (!Normalize(forward)) forward[0] = 0, forward[1] = 1, forward[2] = 0;
  Cross(forward, camera.up, right);
  if (!Normalize(right)) right[0] = 1, right[1] = 0, right[2] = 0;
  Cross(right, forward, up);
  double off[3], x[3], y[3], z[3];
  ToLibrary(camera.eye, off);
  ToLibrary(right, x);
  ToLibrary(up, y);
  ToLibrary(forward, z);
  double toTarget[3];
  Sub(camera.target, camera.eye, toTarget);
  const double distance = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
  Tessera::BaseObject* cameraNode = nullptr;
  const int32_t code = builder->CreateCamera(0, out.doc, nullptr, camera.perspective, off, x, y, z, 50.0f, distance,
                                             true, 1, TXString("Camera"), false, &cameraNode);
  if (code != 0) {
    error = "the scene builder made no camera (code " + std::to_string(code) + ")";
    return false;
  }
  // Each light of the session with its colour and brightness; without
  // any, a white one above the camera's left shoulder.
  struct Light {
    double position[3], colour[3], brightness;
  };
  std::vector<Light> made;
  for (const scene::SceneLight& l : scene::Settings(s.host).lights)
    made.push_back({{l.position[0], l.position[1], l.position[2]}, {l.color[0], l.color[1], l.color[2]}, l.brightness});
  if (made.empty())
    made.push_back({{camera.eye[0] - right[0] * distance * 0.5 + up[0] * distance * 0.5,
                     camera.eye[1] - right[1] * distance * 0.5 + up[1] * distance * 0.5,
                     camera.eye[2] - right[2] * distance * 0.5 + up[2] * distance * 0.5},
                    {1, 1, 1},
                    1.0});
  for (const Light& l : made) {
    Tessera::BaseObject* light = builder->CreatePointLight(true, l.brightness, false, 0, 0, l.colour, false, 0, 0, 0,
                                                           l.position, 0, false, false, 0, false, false, 0, false);
    if (light) builder->InsertObject(out.doc, light);
  }
  if (materials.object) AddEnvironment(s, builder, materials.object, out.doc);
  for (int i = 0; i < 3; ++i) out.eye[i] = camera.eye[i];
  return true;
}

// The engine executable beside the running program, installed where the
// render device looks for it: Zenrender/zenrender in the application folder
// (with the sketch preset library the rendering module ships).
bool InstallEngine(Session& s, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates = {self.parent_path() / "zenrender",
                                      fs::path(s.pluginDir).parent_path() / "bin" / "zenrender"};
  fs::path engine;
  for (const fs::path& c : candidates)
    if (fs::is_regular_file(c, ec)) {
      engine = c;
      break;
    }
  if (engine.empty()) {
    error = "no render engine (zenrender) beside ydhost";
    return false;
  }
  const fs::path folder = Roots(s.host).application / "Zenrender";
  fs::create_directories(folder, ec);
  const fs::path target = folder / "zenrender";
  if (fs::exists(fs::symlink_status(target, ec))) fs::remove(target, ec);
  fs::create_symlink(fs::absolute(engine), target, ec);
  if (ec) {
    error = "cannot install the render engine: " + ec.message();
    return false;
  }
  // The rendering module's sketch preset library is installed with it.
  const fs::path library = fs::path(s.pluginDir) / "Resources" / "YDLumatrace" / "SketchPresets.zmd";
  const fs::path libraryTarget = folder / "SketchPresets.zmd";
  if (fs::is_regular_file(library, ec)) {
    if (fs::exists(fs::symlink_status(libraryTarget, ec))) fs::remove(libraryTarget, ec);
    fs::create_symlink(fs::absolute(library), libraryTarget, ec);
  }
  return true;
}

// The engine up and answering, or the reason it is not.
bool StartEngine(Session& s, IZentrikRenderDevice* device, Module* module, std::string& error) {
  if (!InstallEngine(s, error)) return false;
  ModuleScope scope(s.host, module);
  if (!device->IsEngineInstalled()) {
    error = "the render device does not find the engine";
    return false;
  }
  const int32_t code = device->StartEngine();
  if (code != 0) {
    error = "the render engine did not start (code " + std::to_string(code) + ")";
    return false;
  }
  // Up to a minute: on a loaded machine the engine's process starts slowly.
  for (int i = 0; i < 600; ++i) {
    if (device->IsEngineRunning()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  error = "the render engine does not answer";
  return false;
}

struct Picture {
  int32_t width = 0, height = 0;
  std::vector<float> rgb;
  std::mutex mutex;
  size_t runs = 0;
};

// The runs arrive on the render job's thread, checked against the size.
void TakeRun(uint8_t* context, uint32_t x, uint32_t y, uint32_t count, int32_t channelSize, const uint8_t* pixels) {
  auto* picture = reinterpret_cast<Picture*>(context + 8);
  if (channelSize != 4 || !pixels) return;
  std::lock_guard<std::mutex> lock(picture->mutex);
  if (y >= uint32_t(picture->height) || x >= uint32_t(picture->width) || count > uint32_t(picture->width) - x) return;
  const auto* f = reinterpret_cast<const float*>(pixels);
  for (uint32_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) picture->rgb[(size_t(y) * picture->width + x + i) * 3 + c] = f[i * 4 + c];
  ++picture->runs;
}

// The context handed to the device: the final-image flag, then the picture.
struct RenderContext {
  uint8_t flag[8] = {};
  Picture picture;
};

bool WritePng(const std::filesystem::path& path, const Picture& p) {
  std::vector<uint8_t> rgb(p.rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    // The engine's linear values shown with the display's gamma.
    const float v = std::clamp(p.rgb[i], 0.0f, 1.0f);
    rgb[i] = uint8_t(std::lround(std::pow(v, 1 / 2.2) * 255));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(p.width);
  image.height = png_uint_32(p.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::string OutPath(Session& s, const std::string& name) {
  std::filesystem::path path(name);
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  return path.string();
}

// render <file.hdr> <file.png> [<width> <height>] [zmd <file.zmd>]
int CmdRender(Session& s, const std::vector<std::string>& args) {
  static const char* const usage = "usage: render <file.hdr> <file.png> [<width> <height>] [zmd <file.zmd>]";
  int32_t width = 640, height = 480;
  std::string zmd;
  size_t next = 2;
  bool ok = args.size() >= 2;
  if (ok && next + 1 < args.size() && args[next] != "zmd") {
    ok = ParseInteger(args[next], width) && ParseInteger(args[next + 1], height);
    next += 2;
  }
  if (ok && next < args.size()) {
    ok = args[next] == "zmd" && next + 2 == args.size();
    if (ok) zmd = args[next + 1];
  }
  if (!ok) {
    s.Fail(usage);
    return 1;
  }
  if (width < 1 || height < 1 || width > 4096 || height > 4096) {
    s.Fail("render: the picture's size must be 1 to 4096 pixels either way");
    return 1;
  }
  ModuleProvider<IZentrikSceneBuilder> builder(s.host, kSceneBuilderClassID);
  ModuleProvider<IZentrikRenderDevice> device(s.host, kRenderDeviceClassID);
  if (!builder.object || !device.object) {
    s.Fail("render: no module offers the scene builder and the render device");
    return 1;
  }
  Module* module = builder.reg->module;
  BuiltScene built;
  std::string error;
  if (!BuildScene(s, builder.object, module, OutPath(s, args[0]), width, height, built, error)) {
    s.Fail("render: " + error);
    return 1;
  }
  auto context = std::make_unique<RenderContext>();
  context->picture.width = width, context->picture.height = height;
  context->picture.rgb.assign(size_t(width) * height * 3, 0.0f);
  int32_t code = 0, state = 0, reserved = 0, progress = 0;
  ok = StartEngine(s, device.object, device.reg->module, error);
  if (ok) {
    ModuleScope scope(s.host, module);
    if (!zmd.empty()) code = builder.object->SaveDocument(built.doc, TXString(OutPath(s, zmd).c_str()), 1);
    if (code != 0) error = "the ZMD file was not written (code " + std::to_string(code) + ")";
    ok = code == 0;
    if (ok) code = device.object->LoadAndRender(1, built.doc, 1, true, width, height, &TakeRun, context->flag, nullptr);
    ok = ok && code == 0;
    if (!ok && error.empty()) error = "the render did not start (code " + std::to_string(code) + ")";
    // States 7 finished, 8 stopped, 9 failed; a minute at most.
    for (int i = 0; ok && i < 600; ++i) {
      code = device.object->GetRenderStatus(1, state, reserved, progress);
      if (state == 7 || state == 8 || state == 9) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ok && state != 7) {
      device.object->CancelRender(1, true);
      error = "the render ended in state " + std::to_string(state) + " (code " + std::to_string(code) + ")";
      ok = false;
    }
    device.object->FreeScene(1);
    device.object->ShutdownEngine();
  }
  {
    ModuleScope scope(s.host, module);
    if (ok) builder.object->WriteHDRImage(TXString(OutPath(s, args[0]).c_str()), context->picture.rgb.data(), width,
                                          height);
    builder.object->FreeDocument(built.doc);
  }
  if (!ok) {
    s.Fail("render: " + error);
    return 1;
  }
  if (!std::filesystem::exists(OutPath(s, args[0]))) {
    s.Fail("render: the HDR picture was not written");
    return 1;
  }
  if (!WritePng(OutPath(s, args[1]), context->picture)) {
    s.Fail("cannot write " + OutPath(s, args[1]));
    return 1;
  }
  s.out << "rendered " << built.objects << " objects at " << width << " x " << height << " (progress " << progress
        << ", " << context->picture.runs << " runs); wrote " << OutPath(s, args[0]) << " and " << OutPath(s, args[1])
        << (zmd.empty() ? "" : " and " + OutPath(s, zmd)) << "\n";
  return 0;
}

// zmd-export <file> [zmd|fbx|dae]
int CmdZmdExport(Session& s, const std::vector<std::string>& args) {
  int32_t mode = 1;
  bool ok = args.size() >= 1 && args.size() <= 3;
  if (ok && args.size() >= 2) {
    if (args[1] == "zmd") mode = 1;
    else if (args[1] == "fbx") mode = 2;
    else if (args[1] == "dae") mode = 3;
    else ok = false;
  }
  const bool withOptions = ok && args.size() == 3 && args[2] == "options";
  if (args.size() == 3 && !withOptions) ok = false;
  if (!ok) {
    s.Fail("usage: zmd-export <file> [zmd|fbx|dae] [options]");
    return 1;
  }
  ModuleProvider<IZentrikSceneBuilder> builder(s.host, kSceneBuilderClassID);
  ModuleProvider<IZentrikRenderDevice> device(s.host, kRenderDeviceClassID);
  if (!builder.object || !device.object) {
    s.Fail("zmd-export: no module offers the scene builder and the render device");
    return 1;
  }
  Module* module = builder.reg->module;
  BuiltScene built;
  std::string error;
  if (withOptions) {
    // The builder's export dialog on the document's options (the scripted
    // user answers it); the scene is then built for export.
    SessionExportOptions& options = PartStateOf<SessionExportOptions>(s.host, "render.exportOptions");
    ModuleScope scope(s.host, module);
    const int32_t accepted = builder.object->ShowExportDialog(nullptr, &options, mode);
    s.out << "export options " << (accepted ? "accepted" : "cancelled") << "\n";
    builder.object->SetTextureExportFlag(1);
    built.exportTree = true;
  }
  const bool builtOk = BuildScene(s, builder.object, module, OutPath(s, args[0]), 640, 480, built, error);
  if (withOptions) {
    ModuleScope scope(s.host, module);
    builder.object->SetTextureExportFlag(0);
  }
  if (!builtOk) {
    s.Fail("zmd-export: " + error);
    return 1;
  }
  const std::string target = OutPath(s, args[0]);
  if (mode != 1 && !StartEngine(s, device.object, device.reg->module, error)) {
    ModuleScope scope(s.host, module);
    builder.object->FreeDocument(built.doc);
    s.Fail("zmd-export: " + error);
    return 1;
  }
  int32_t code;
  {
    ModuleScope scope(s.host, module);
    code = builder.object->SaveDocument(built.doc, TXString(target.c_str()), mode);
    if (mode != 1) device.object->ShutdownEngine();
    if (built.model) {
      builder.object->SetExportNodeA(nullptr);
      builder.object->ClearNameMapA();
    }
    builder.object->FreeDocument(built.doc);
  }
  if (code != 0) {
    s.Fail("zmd-export: code " + std::to_string(code));
    return 1;
  }
  s.out << "exported " << built.objects << " objects as " << (mode == 1 ? "ZMD" : mode == 2 ? "FBX" : "COLLADA")
        << "; wrote " << target << "\n";
  return 0;
}

SessionCommand renderCmd("render",
                         "render <file.hdr> <file.png> [<width> <height>] [zmd <file.zmd>]  the document rendered "
                         "through the rendering module on the render engine (640 x 480 when not given)",
                         &CmdRender);
SessionCommand zmdExportCmd("zmd-export",
                            "zmd-export <file> [zmd|fbx|dae] [options]  the document as a ZMD scene, or exported by the "
                            "render engine; with options after the export dialog on the document's options, the "
                            "objects grouped by them",
                            &CmdZmdExport);

}  // namespace
}  // namespace ydhost
