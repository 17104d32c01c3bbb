// The host's graphics part: the graphics module's engine object driven as
// the host's view drives it. The engine renders on a headless GL context of
// the host (with a shared background context for its workers) into a client
// framebuffer of the view's size, which `gfx-render` reads back as a PNG.
// The document reaches the engine through the scene providers of the
// exchange part; host variable 6800 answers the active engine, and the
// console dialog's wide-interface rows build the dialog in the headless UI.
// Session commands: gfx-create, gfx-init, gfx-sync, gfx-camera, gfx-clear, gfx-render,
// gfx-journal, gfx-export, gfx-import, gfx-save-scene, gfx-load-scene, gfx-debug, gfx-bounds, gfx-active, gfx-reports, gfx-release.
#include "ydgldriver/DriverStrings.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "ISDK.h"
#include "common/ClientServices.h"
#include "common/ISceneExportSink.h"
#include "common/ISceneexchange.h"
#include "common/IYDGraphicsEngine.h"
#include "common/SceneExchange.h"
#include "common/SceneProviders.h"
#include "common/ViewRecords.h"
#include "document/SceneDocument.h"
#include "gl/GLLoader.h"
#include "gl/GLWrappers.h"
#include "platform/GLContext.h"
#include "text/HostText.h"
#include "services/SceneReading.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/ModelView.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIOps.h"

namespace ydhost {
namespace {

using namespace Quorv;

// What the engine asked of the host, kept for the session to print.
struct Reports {
  int redraws = 0;
  int finalRedraws = 0;
  int newWorkers = 0;
  int backgroundActivations = 0;
  int failedInstances = 0;
  // The progress indicator: times opened, steps announced and reported.
  int progressOpened = 0, progressSteps = 0, progressDone = 0;
};

class HostClientServices final : public ClientServices {
 public:
  HostClientServices(Reports& reports, const Platform::HeadlessGLContext* background,
                     std::map<uint64_t, IObjectProvider*>& objects)
      : fReports(reports), fBackground(background), fObjects(objects) {}
  bool OffersBackgroundContext() override { return fBackground != nullptr; }
  bool ActivateBackgroundContext(bool release) override {
    if (!fBackground) return false;
    if (release) return Platform::HeadlessGLContext::ReleaseCurrent();
    ++fReports.backgroundActivations;
    return fBackground->MakeCurrent();
  }
  void RequestRedraw() override { ++fReports.redraws; }
  void RequestRedraw(const RedrawRequest& request) override {
    ++fReports.redraws;
    if (request.fFinal[0] && request.fFinal[1]) ++fReports.finalRedraws;
  }
  void NotifyNewWorker() override { ++fReports.newWorkers; }
  IObjectProvider* AcquireMeshData(uint64_t hostID) override {
    auto found = fObjects.find(hostID);
    return found != fObjects.end() ? found->second : nullptr;
  }
  void ReportFailedInstance(uint64_t, const void*) override { ++fReports.failedInstances; }
  void OpenProgress(const char*, int32_t steps) override {
    ++fReports.progressOpened;
    fReports.progressSteps += steps;
  }
  void StepProgress(int32_t steps) override { fReports.progressDone += steps; }

 private:
  Reports& fReports;
  const Platform::HeadlessGLContext* fBackground;
  std::map<uint64_t, IObjectProvider*>& fObjects;
};

// The client framebuffer: colour and depth textures of the view's size.
struct ClientTarget {
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  void Make(int w, int h) {
    Free();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void Free() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    framebuffer = color = depth = 0;
  }
  // Rows from the top, as a PNG stores them.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4), out(rows.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
      std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride, out.data() + size_t(y) * stride);
    return out;
  }
};

// The host's view of one document object for the graphics engine: the scene
// provider's answers, with the instance records as the view hands them to
// its engine: drawn normally, in the view's scene, and marked new (changed
// and moved) on their first synchronisation.
class EngineObjectView final : public IObjectProvider {
 public:
  EngineObjectView(IObjectProvider& object, uint64_t scene) : fObject(object) {
    if (const std::vector<ObjectInstance>* list = object.GetInstances()) fInstances = *list;
    for (ObjectInstance& in : fInstances) {
      in.vis = 0;
      in.flags = 0x01 | 0x02;
      // The scene words: the in-process engine reads the first, the sync
      // engine the second.
      in.reserved[0] = scene;
      in.reserved[1] = scene;
    }
  }
  void* GetObjectId() override { return fObject.GetObjectId(); }
  bool IsOccluder() override { return fObject.IsOccluder(); }
  bool IsInteractive() override { return fObject.IsInteractive(); }
  double GetAutoScaleSize() override { return fObject.GetAutoScaleSize(); }
  bool IsDirty() override { return fObject.IsDirty(); }
  const std::vector<ObjectInstance>* GetInstances() override { return &fInstances; }
  bool GetBoundingBox(double box[6]) override { return fObject.GetBoundingBox(box); }
  int32_t GetDirtyValue() override { return fObject.GetDirtyValue(); }
  IMeshDataProvider* GetMeshDataProvider(int32_t kind) override { return fObject.GetMeshDataProvider(kind); }
  IMaterialProvider* GetMaterialProvider() override { return fObject.GetMaterialProvider(); }
  ILightProvider* GetLightProvider() override { return fObject.GetLightProvider(); }
  const std::vector<std::map<std::string, std::string>>* GetInstanceHostData() override {
    return fObject.GetInstanceHostData();
  }

 private:
  IObjectProvider& fObject;
  std::vector<ObjectInstance> fInstances;
};

// The view's camera as the host hands it to its engine: the scene camera's
// eye, target, up and projection kind, with the view's own matrices: a
// look-at view, and a frustum (perspective: a 40 degree vertical field of
// view) whose near and far planes hold the model's box and whose sides keep
// the viewport's aspect.
class EngineCameraView final : public ICameraProvider {
 public:
  EngineCameraView(ICameraProvider& camera, const int32_t viewport[4], const double lo[3], const double hi[3]) {
    camera.GetEyeLocation(fEye);
    camera.GetControlLocation(fTarget);
    camera.GetUpVector(fUp);
    fPerspective = camera.GetProjectionKind() != 0;
    std::copy(viewport, viewport + 4, fViewport);
    double f[3] = {fTarget[0] - fEye[0], fTarget[1] - fEye[1], fTarget[2] - fEye[2]};
    const double distance = Normalise(f);
    double side[3] = {f[1] * fUp[2] - f[2] * fUp[1], f[2] * fUp[0] - f[0] * fUp[2], f[0] * fUp[1] - f[1] * fUp[0]};
    if (Normalise(side) < 1e-9) side[0] = 1, side[1] = side[2] = 0;
    const double up[3] = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2],
                          side[0] * f[1] - side[1] * f[0]};
    const double* axes[3] = {side, up, f};
    std::fill(fView, fView + 16, 0.0);
    for (int row = 0; row < 3; ++row) {
      const double sign = row == 2 ? -1 : 1;
      for (int c = 0; c < 3; ++c) fView[c * 4 + row] = sign * axes[row][c];
      fView[12 + row] = -sign * (axes[row][0] * fEye[0] + axes[row][1] * fEye[1] + axes[row][2] * fEye[2]);
    }
    fView[15] = 1;
    // Depth range of the box's corners along the view direction.
    double nearest = 1e300, farthest = -1e300, across = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const double p[3] = {corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]};
      const double d[3] = {p[0] - fEye[0], p[1] - fEye[1], p[2] - fEye[2]};
      const double depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
      nearest = std::min(nearest, depth);
      farthest = std::max(farthest, depth);
      across = std::max(across, std::abs(d[0] * side[0] + d[1] * side[1] + d[2] * side[2]));
      across = std::max(across, std::abs(d[0] * up[0] + d[1] * up[1] + d[2] * up[2]));
    }
    if (farthest <= 0) farthest = std::max(distance, 1.0) * 2;
    fNearFar[1] = farthest * 1.05 + 1;
    fNearFar[0] = std::max(nearest * 0.95, fNearFar[1] * 1e-4);
    const double aspect = viewport[3] > 0 ? double(viewport[2]) / viewport[3] : 1;
    const double halfHeight = fPerspective ? fNearFar[0] * std::tan(20.0 * 3.14159265358979 / 180) : across * 1.1;
    fBounds[0] = -halfHeight * aspect, fBounds[1] = halfHeight * aspect;
    fBounds[2] = -halfHeight, fBounds[3] = halfHeight;
    const double l = fBounds[0], r = fBounds[1], b = fBounds[2], t = fBounds[3], n = fNearFar[0], fa = fNearFar[1];
    std::fill(fProjection, fProjection + 16, 0.0);
    if (fPerspective) {
      fProjection[0] = 2 * n / (r - l), fProjection[5] = 2 * n / (t - b);
      fProjection[8] = (r + l) / (r - l), fProjection[9] = (t + b) / (t - b);
      fProjection[10] = -(fa + n) / (fa - n), fProjection[11] = -1, fProjection[14] = -2 * fa * n / (fa - n);
    } else {
      fProjection[0] = 2 / (r - l), fProjection[5] = 2 / (t - b), fProjection[10] = -2 / (fa - n);
      fProjection[12] = -(r + l) / (r - l), fProjection[13] = -(t + b) / (t - b);
      fProjection[14] = -(fa + n) / (fa - n), fProjection[15] = 1;
    }
  }
  const double* GetViewMatrix(double m[16]) override { return Copy(fView, m, 16); }
  const double* GetProjectionMatrix(double m[16]) override { return Copy(fProjection, m, 16); }
  // An ordinary camera: nothing applies after the projection.
  const double* GetCameraMatrix(double m[16]) override {
    static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return Copy(kIdentity, m, 16);
  }
  const double* GetEyeLocation(double p[3]) override { return Copy(fEye, p, 3); }
  const double* GetControlLocation(double p[3]) override { return Copy(fTarget, p, 3); }
  const double* GetUpVector(double v[3]) override { return Copy(fUp, v, 3); }
  const double* GetFrustumBounds(double b[4]) override { return Copy(fBounds, b, 4); }
  const double* GetNearFar(double p[2]) override { return Copy(fNearFar, p, 2); }
  bool IsLeftHanded() override { return false; }
  const int32_t* GetViewportSize(int32_t size[4]) override {
    std::copy(fViewport, fViewport + 4, size);
    return size;
  }
  void GetCameraLists(std::vector<std::array<double, 4>>& a, std::vector<std::array<float, 4>>& b) override {
    a.clear(), b.clear();
  }
  void* GetCameraHostData() override { return nullptr; }
  int32_t GetProjectionKind() override { return fPerspective ? 1 : 0; }
  double GetPlanRotation() override { return 0; }
  bool IsGetHorizon() override { return false; }
  // The view's clip planes also cut the shadow pass.
  bool GetCameraFlag() override { return true; }

 private:
  static const double* Copy(const double* from, double* to, int n) {
    std::copy(from, from + n, to);
    return to;
  }
  static double Normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
      for (int i = 0; i < 3; ++i) v[i] /= length;
    return length;
  }
  double fEye[3], fTarget[3], fUp[3], fView[16], fProjection[16], fBounds[4], fNearFar[2];
  int32_t fViewport[4];
  bool fPerspective = true;
};

struct GraphicsState {
  IYDGraphicsEngine* engine = nullptr;
  const Registration* reg = nullptr;
  bool active = true;
  // The sync engine (mode 1) takes the client services over and deletes them.
  int32_t mode = 0;
  std::unique_ptr<Platform::HeadlessGLContext> context, background;
  std::unique_ptr<HostClientServices> services;
  std::unique_ptr<ISceneSource> source;
  std::vector<std::unique_ptr<EngineObjectView>> views;
  std::map<uint64_t, IObjectProvider*> objects;
  Reports reports;
  ClientTarget target;
  std::array<float, 4> clear{1, 1, 1, 1};
  // Mode 1: the listener journaled and the folder its journal goes to.
  std::string journalListener;
  std::filesystem::path journalFolder;
  std::shared_ptr<int> listenerEvents = std::make_shared<int>(0);
};

// The sync engine journals into the current folder: the host moves into the
// journal's folder while the engine may write it.
class InJournalFolder {
 public:
  explicit InJournalFolder(const GraphicsState& g) {
    if (g.journalFolder.empty()) return;
    fBack = std::filesystem::current_path();
    std::filesystem::current_path(g.journalFolder);
  }
  ~InJournalFolder() {
    if (!fBack.empty()) std::filesystem::current_path(fBack);
  }

 private:
  std::filesystem::path fBack;
};
GraphicsState& State(Host& host) { return PartStateOf<GraphicsState>(host, "services.graphics"); }

IGraphicsEngine* ActiveEngine(Host& host) {
  GraphicsState& g = State(host);
  return g.active && g.engine ? static_cast<IGraphicsEngine*>(g.engine) : nullptr;
}

void InstallGraphicsSession(Host& host) {
  host.AddFreshProvider(kGraphicsEngineClassID);
  // The host's view renders on Mesa's software renderer, which the GL
  // driver stand-in reports as a hardware driver, so the engine takes its
  // shader path there.
  YDGLDriver::ReportAsHardware() = true;
  namespace Op = YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  SDKHandlers::Handler<Op::GetHostVariable> before;
  if (const auto* previous = sdk.Get<Op::GetHostVariable>()) before = *previous;
  sdk.On<Op::GetHostVariable>([before, &host](int16_t number, void* value) {
    if (number == kActiveGraphicsEngineVariable) {
      if (!value) return false;
      *static_cast<IGraphicsEngine**>(value) = ActiveEngine(host);
      return true;
    }
    return before ? before(number, value) : false;
  });
  sdk.On<Op::CreateLayoutDialog>([&host](const TXString& title, bool flag, const TXString& ok,
                                         const TXString& cancel, bool w, bool h) -> int32_t {
    return uiops::CreateLayout(UIModel::Of(host), Text(title), flag, Text(ok), Text(cancel), w, h);
  });
  sdk.On<Op::CreateEditTextBox>([&host](int32_t d, int32_t c, const TXString& text, int16_t w, int16_t h) {
    uiops::Create(UIModel::Of(host), d, c, UIControlKind::EditText, Text(text), w, h);
  });
  sdk.On<Op::SetFirstLayoutItem>(
      [&host](int32_t d, int32_t c) { return uiops::SetFirstLayoutItem(UIModel::Of(host), d, c); });
  sdk.On<Op::SetControlEdgeBinding>([&host](int32_t d, int32_t c, bool l, bool r, bool t, bool b) {
    uiops::SetEdgeBinding(UIModel::Of(host), d, c, l, r, t, b);
  });
  // The box keeps its text and the focus; nothing moves in a headless view.
  sdk.On<Op::AdjustEditText>([](int32_t, int32_t) {});
}
// After the wrapper services, whose variable handler answers alone.
HostPart partGraphicsSession("graphics engine", &InstallGraphicsSession, 3);

bool NeedEngine(Session& s) {
  if (State(s.host).engine) return true;
  s.Fail("no graphics engine: gfx-create first");
  return false;
}

// gfx-create [<mode>]: a new engine object of the graphics module.
int CmdCreate(Session& s, const std::vector<std::string>& args) {
  int32_t mode = 0;
  if (args.size() > 1 || (args.size() == 1 && !ParseInteger(args[0], mode))) {
    s.Fail("usage: gfx-create [<mode>]");
    return 1;
  }
  GraphicsState& g = State(s.host);
  if (g.engine) {
    s.Fail("a graphics engine exists: gfx-release first");
    return 1;
  }
  g.reg = s.host.FindRegistration(kGraphicsEngineClassID);
  void* out = nullptr;
  {
    ModuleScope scope(s.host, nullptr);
    if (!g.reg || s.host.Query(kGraphicsEngineClassID, &out) != 0 || !out) {
      s.Fail("no module offers the graphics engine");
      return 1;
    }
  }
  g.engine = static_cast<IYDGraphicsEngine*>(static_cast<IYDUnknown*>(out));
  {
    ModuleScope scope(s.host, g.reg->module);
    g.engine->SetEngineMode(mode);
  }
  g.mode = mode;
  g.active = true;
  s.out << "graphics engine created, mode " << mode << "\n";
  return 0;
}

// gfx-init [<width> <height>]: the host's GL context and the engine's Initialize.
int CmdInit(Session& s, const std::vector<std::string>& args) {
  int32_t w = 800, h = 600;
  if ((args.size() != 0 && args.size() != 2) ||
      (args.size() == 2 && (!ParseInteger(args[0], w) || !ParseInteger(args[1], h) || w < 1 || h < 1 ||
                            w > 8192 || h > 8192))) {
    s.Fail("usage: gfx-init [<width> <height>]");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  std::string error;
  if (!g.context) {
    g.context = Platform::HeadlessGLContext::Create(&error, nullptr, 64, 64);
    if (g.context) g.background = Platform::HeadlessGLContext::Create(&error, g.context.get(), 16, 16);
  }
  if (!g.context || !g.context->MakeCurrent() || !GL::LoadEntryPoints().loaded) {
    s.Fail("no GL context: " + error);
    return 1;
  }
  g.target.Make(w, h);
  g.services = std::make_unique<HostClientServices>(g.reports, g.background.get(), g.objects);
  int32_t result;
  {
    ModuleScope scope(s.host, g.reg->module);
    result = g.engine->Initialize(g.services.get());
  }
  s.out << "gfx-init " << w << " x " << h << ": " << result << "\n";
  return 0;
}

class SyncWriter final : public IObjectWriter, public ICameraWriter {
 public:
  SyncWriter(IGraphicsEngine& engine, std::map<uint64_t, IObjectProvider*>& objects,
             std::vector<std::unique_ptr<EngineObjectView>>& views)
      : fEngine(engine), fObjects(objects), fViews(views) {}
  void WriteObject(IObjectProvider* object) override {
    fViews.push_back(std::make_unique<EngineObjectView>(*object, 1));
    IObjectProvider* view = fViews.back().get();
    fObjects[uint64_t(reinterpret_cast<uintptr_t>(object->GetObjectId()))] = view;
    results.push_back(fEngine.SyncObject(view));
  }
  void WriteCamera(ICameraProvider* camera) override {
    // The first camera is the view's main camera, fitted to the model.
    if (cameras++ != 0) return;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    fEngine.GetModelBoundingCube(lo, hi, 1);
    EngineCameraView view(*camera, viewport, lo, hi);
    cameraResult = fEngine.SyncCamera(&view, 0, 1, false);
  }
  int32_t viewport[4] = {0, 0, 800, 600};
  std::vector<int32_t> results;
  int cameras = 0;
  int32_t cameraResult = -1;

 private:
  IGraphicsEngine& fEngine;
  std::map<uint64_t, IObjectProvider*>& fObjects;
  std::vector<std::unique_ptr<EngineObjectView>>& fViews;
};

// gfx-sync: the document's objects and camera into scene 1, then ProcessChanges.
int CmdSync(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: gfx-sync");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  if (g.context) g.context->MakeCurrent();
  g.objects.clear();
  g.source = scene::MakeSceneSource(s.host);
  g.views.clear();
  SyncWriter writer(*g.engine, g.objects, g.views);
  writer.viewport[2] = g.target.width > 0 ? g.target.width : 800;
  writer.viewport[3] = g.target.height > 0 ? g.target.height : 600;
  bool created;
  {
    ModuleScope scope(s.host, g.reg->module);
    InJournalFolder in(g);
    created = g.engine->NewScene(1);
    g.source->WriteObjects(&writer);
    // The objects reach the engine's scene before the main camera is
    // fitted to the model's cube.
    g.engine->ProcessChanges();
    g.source->WriteCameras(&writer);
    g.engine->SyncClearColor(g.clear);
    g.engine->ProcessChanges();
    // The journal command waits for the worker to deliver the block.
    if (!g.journalListener.empty()) g.engine->Debug("sketaLog " + g.journalListener, nullptr);
  }
  int refused = 0;
  for (int32_t r : writer.results) refused += r != 0;
  s.out << "gfx-sync: scene 1 " << (created ? "created" : "kept") << ", " << writer.results.size() << " objects ("
        << refused << " refused), " << writer.cameras << " cameras (main camera " << writer.cameraResult << ")\n";
  if (!g.journalListener.empty())
    s.out << "listener " << g.journalListener << ": " << *g.listenerEvents << " events\n";
  return 0;
}

// gfx-camera [<n>]: the document's camera n (1 is the first; the last one
// by default) as the engine's main camera of scene 1, fitted to the model;
// the objects stay as they were synchronised.
int CmdCamera(Session& s, const std::vector<std::string>& args) {
  int32_t chosen = 0;
  if (args.size() > 1 || (args.size() == 1 && (!ParseInteger(args[0], chosen) || chosen < 1))) {
    s.Fail("usage: gfx-camera [<n>]");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  std::unique_ptr<ISceneSource> source = scene::MakeSceneSource(s.host);
  const uint64_t count = source->GetCameraCount();
  if (count == 0 || uint64_t(chosen) > count) {
    s.Fail("gfx-camera: the document has " + std::to_string(count) + " cameras");
    return 1;
  }
  struct Chooser final : ICameraWriter {
    void WriteCamera(ICameraProvider* camera) override {
      if (++seen != wanted) return;
      double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
      engine->GetModelBoundingCube(lo, hi, 1);
      EngineCameraView view(*camera, viewport, lo, hi);
      result = engine->SyncCamera(&view, 0, 1, false);
    }
    IGraphicsEngine* engine = nullptr;
    uint64_t wanted = 0, seen = 0;
    int32_t viewport[4] = {0, 0, 800, 600};
    int32_t result = -1;
  } chooser;
  chooser.engine = g.engine;
  chooser.wanted = chosen > 0 ? uint64_t(chosen) : count;
  chooser.viewport[2] = g.target.width > 0 ? g.target.width : 800;
  chooser.viewport[3] = g.target.height > 0 ? g.target.height : 600;
  if (g.context) g.context->MakeCurrent();
  {
    ModuleScope scope(s.host, g.reg->module);
    source->WriteCameras(&chooser);
  }
  s.out << "gfx-camera " << chooser.wanted << ": " << chooser.result << "\n";
  return 0;
}

// gfx-journal <listener> <folder>: a listener of the engine whose events the
// sync engine journals into the folder (below the output folder).
int CmdJournal(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty()) {
    s.Fail("usage: gfx-journal <listener> <folder>");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  std::filesystem::path folder(args[1]);
  if (folder.is_relative()) folder = std::filesystem::path(s.outDir) / folder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  g.journalFolder = std::filesystem::absolute(folder);
  g.journalListener = args[0];
  std::string answer;
  {
    ModuleScope scope(s.host, g.reg->module);
    InJournalFolder in(g);
    answer = g.engine->Debug("sketaLog " + args[0], nullptr);
    std::shared_ptr<int> events = g.listenerEvents;
    g.engine->AddEventListener(args[0], [events](const void*) { ++*events; }, 1);
  }
  s.out << "gfx-journal " << args[0] << " into " << g.journalFolder.string() << ": " << answer << "\n";
  return 0;
}

// gfx-clear <r> <g> <b> [<a>]: the clear colour of the next frames.
int CmdClear(Session& s, const std::vector<std::string>& args) {
  double v[4] = {0, 0, 0, 1};
  bool ok = args.size() == 3 || args.size() == 4;
  for (size_t i = 0; ok && i < args.size(); ++i) ok = ParseNumber(args[i], v[i]);
  if (!ok) {
    s.Fail("usage: gfx-clear <r> <g> <b> [<a>]");
    return 1;
  }
  GraphicsState& g = State(s.host);
  g.clear = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
  if (g.engine) {
    ModuleScope scope(s.host, g.reg->module);
    g.engine->SyncClearColor(g.clear);
  }
  s.out << "gfx-clear " << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << "\n";
  return 0;
}

// gfx-render <file.png> [<flags> [<scene> [complete]]]: one frame into the
// client framebuffer, read back; scene 1 unless named (scene files load into
// 0); "complete" asks the engine to finish all streaming and tessellation
// before it draws.
int CmdRender(Session& s, const std::vector<std::string>& args) {
  int32_t flags = 0x0001 | 0x0004;
  int32_t scene = 1;
  // The session draws moving frames: the detail the streams have reached.
  ShadingOptions options;
  options.staticFrame = 1;
  if (args.empty() || args.size() > 4 || (args.size() >= 2 && !ParseInteger(args[1], flags)) ||
      (args.size() >= 3 && !ParseInteger(args[2], scene)) || (args.size() == 4 && args[3] != "complete")) {
    s.Fail("usage: gfx-render <file.png> [<flags> [<scene> [complete]]]");
    return 1;
  }
  options.completeData = args.size() == 4 ? 1 : 0;
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  if (!g.context || !g.target.framebuffer) {
    s.Fail("gfx-init first");
    return 1;
  }
  g.context->MakeCurrent();
  const int32_t viewport[4] = {0, 0, g.target.width, g.target.height};
  int32_t result;
  {
    ModuleScope scope(s.host, g.reg->module);
    result = g.engine->RenderScene(viewport, int32_t(g.target.framebuffer), int32_t(g.target.color),
                                   int32_t(g.target.depth), &options, uint16_t(flags), uint64_t(scene));
  }
  g.context->MakeCurrent();
  std::filesystem::path path(args[0]);
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  const std::vector<uint8_t> rgba = g.target.Read();
  size_t drawn = 0;
  // The clear colour within a step of GL's rounding.
  auto off = [](uint8_t got, float want) { return std::abs(int(got) - int(want * 255.0f + 0.5f)) > 1; };
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    drawn += off(rgba[i], g.clear[0]) || off(rgba[i + 1], g.clear[1]) || off(rgba[i + 2], g.clear[2]);
  if (!WritePng(path.string(), g.target.width, g.target.height, rgba)) {
    s.Fail("cannot write " + path.string());
    return 1;
  }
  s.out << "gfx-render: " << result << ", " << drawn << " pixels not of the clear colour; wrote " << path.string()
        << "\n";
  return 0;
}

// gfx-debug <line...>: a console line to the engine, its answer printed.
int CmdDebug(Session& s, const std::vector<std::string>& args) {
  if (!NeedEngine(s)) return 1;
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  GraphicsState& g = State(s.host);
  std::string answer;
  {
    ModuleScope scope(s.host, g.reg->module);
    answer = g.engine->Debug(line, nullptr);
  }
  s.out << "gfx-debug " << line << "\n" << answer << (answer.empty() || answer.back() != '\n' ? "\n" : "");
  return 0;
}

// The engine's own scene as the exchange module's scene source: each pass of
// the writers asks the engine to export again, and the sink hands what
// arrives straight on (its providers live for the call only).
class EngineSceneSource final : public ISceneSource {
 public:
  explicit EngineSceneSource(IGraphicsEngine& engine) : fEngine(engine) {
    Counter counter;
    fEngine.ExportScene(&counter);
    fObjects = counter.objects;
    fCameras = counter.cameras;
  }
  uint64_t GetObjectCount() override { return fObjects; }
  uint64_t GetCameraCount() override { return fCameras; }
  void WriteObjects(IObjectWriter* writer) override {
    Forward sink;
    sink.objects = writer;
    fEngine.ExportScene(&sink);
  }
  void WriteCameras(ICameraWriter* writer) override {
    Forward sink;
    sink.cameras = writer;
    fEngine.ExportScene(&sink);
  }
  void WriteCustomStreams(ICustomStreamWriter*) override {}
  void WriteBackground(IBackgroundWriter*) override {}
  void WriteCustomFiles(ICustomFileWriter*) override {}

 private:
  struct Counter final : ISceneExportSink {
    void BeginObjects(uint64_t count, bool&) override { objects = count; }
    void ExportObject(IObjectProvider*) override {}
    void BeginCameras(uint64_t count, bool& proceed) override {
      cameras = count;
      proceed = false;
    }
    void ExportCamera(ICameraProvider*) override {}
    uint64_t objects = 0, cameras = 0;
  };
  struct Forward final : ISceneExportSink {
    void BeginObjects(uint64_t, bool& proceed) override { proceed = objects != nullptr; }
    void ExportObject(IObjectProvider* object) override { objects->WriteObject(object); }
    void BeginCameras(uint64_t, bool& proceed) override { proceed = cameras != nullptr; }
    void ExportCamera(ICameraProvider* camera) override { cameras->WriteCamera(camera); }
    IObjectWriter* objects = nullptr;
    ICameraWriter* cameras = nullptr;
  };
  IGraphicsEngine& fEngine;
  uint64_t fObjects = 0, fCameras = 0;
};

// gfx-export <target>: the engine's scene through the exchange module's
// archive export.
int CmdExport(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: gfx-export <target>");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  const Registration* reg = s.host.FindRegistration(kSceneexchangeClassID);
  void* out = nullptr;
  {
    ModuleScope scope(s.host, nullptr);
    if (!reg || s.host.Query(kSceneexchangeClassID, &out) != 0 || !out) {
      s.Fail("no module offers the scene exchange");
      return 1;
    }
  }
  auto* exchange = static_cast<ISceneexchange*>(static_cast<IYDUnknown*>(out));
  std::filesystem::path target(args[0]);
  if (target.is_relative()) target = std::filesystem::path(s.outDir) / target;
  bool done;
  uint64_t objects, cameras;
  {
    ModuleScope engineScope(s.host, g.reg->module);
    EngineSceneSource source(*g.engine);
    objects = source.GetObjectCount();
    cameras = source.GetCameraCount();
    ModuleScope scope(s.host, reg->module);
    done = exchange->Initialize(2) && exchange->ExportScene(target.string().c_str(), &source);
    exchange->Deinitialize();
    exchange->Release();
  }
  s.host.CollectReleased();
  s.out << "gfx-export " << args[0] << ": " << (done ? "done" : "failed") << " (" << objects << " objects, "
        << cameras << " cameras)\n";
  return 0;
}

// What an archive brings, synchronised into the engine's scene 1 as the
// view hands objects over; the providers live for one call only, so the
// engine takes each in while it lasts.
class EngineImport final : public ISceneImportHandler {
 public:
  EngineImport(IGraphicsEngine& engine, const int32_t viewport[4]) : fEngine(engine) {
    std::copy(viewport, viewport + 4, fViewport);
  }
  void AddObject(IObjectProvider* object) override {
    EngineObjectView view(*object, 1);
    results.push_back(fEngine.SyncObject(&view));
  }
  void AddCamera(ICameraProvider* camera) override {
    if (cameras++ != 0) return;
    // The objects handed over so far reach the scene before the fit.
    fEngine.ProcessChanges();
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    fEngine.GetModelBoundingCube(lo, hi, 1);
    EngineCameraView view(*camera, fViewport, lo, hi);
    fEngine.SyncCamera(&view, 0, 1, false);
  }
  void AddCustomStream(ICustomStream*) override {}
  std::vector<int32_t> results;
  int cameras = 0;

 private:
  IGraphicsEngine& fEngine;
  int32_t fViewport[4];
};

// gfx-import <archive>: an archive read by the host's scene import (with
// the exchange module's archive code) straight into the engine.
int CmdImport(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: gfx-import <archive>");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  SceneReading import(s);
  if (!import.object) {
    s.Fail(import.error);
    return 1;
  }
  std::filesystem::path source(args[0]);
  if (source.is_relative()) source = std::filesystem::path(s.outDir) / source;
  if (g.context) g.context->MakeCurrent();
  const int32_t viewport[4] = {0, 0, g.target.width > 0 ? g.target.width : 800,
                               g.target.height > 0 ? g.target.height : 600};
  EngineImport handler(*g.engine, viewport);
  int32_t code;
  {
    ModuleScope engineScope(s.host, g.reg->module);
    g.engine->NewScene(1);
    {
      ModuleScope scope(s.host, import.module);
      code = import.object->Import(source.string().c_str(), &handler);
    }
    g.engine->ProcessChanges();
  }
  s.out << "gfx-import " << args[0] << ": code " << code << ", " << handler.results.size() << " objects, "
        << handler.cameras << " cameras\n";
  return 0;
}

// gfx-save-scene <base> / gfx-load-scene <base>: the engine's own scene
// files (<base>.ydscene and <base>.ydmaterials) in the output folder.
int CmdSceneFile(Session& s, const std::vector<std::string>& args, bool save) {
  if (args.size() != 1) {
    s.Fail(save ? "usage: gfx-save-scene <base>" : "usage: gfx-load-scene <base>");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  std::filesystem::path base(args[0]);
  if (base.is_relative()) base = std::filesystem::path(s.outDir) / base;
  if (g.context) g.context->MakeCurrent();
  int32_t result;
  {
    ModuleScope scope(s.host, g.reg->module);
    result = save ? g.engine->SerializeScene(base.string())
                  : int32_t(g.engine->DeSerializeScene(base.string(), nullptr, nullptr));
  }
  s.out << (save ? "gfx-save-scene " : "gfx-load-scene ") << args[0] << ": " << result << "\n";
  return 0;
}

int CmdSaveScene(Session& s, const std::vector<std::string>& args) { return CmdSceneFile(s, args, true); }
int CmdLoadScene(Session& s, const std::vector<std::string>& args) { return CmdSceneFile(s, args, false); }

// gfx-bounds [<scene>]: the model's bounding box of scene 1 or the one named.
int CmdBounds(Session& s, const std::vector<std::string>& args) {
  int32_t scene = 1;
  if (args.size() > 1 || (args.size() == 1 && !ParseInteger(args[0], scene))) {
    s.Fail("usage: gfx-bounds [<scene>]");
    return 1;
  }
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  int32_t result;
  {
    ModuleScope scope(s.host, g.reg->module);
    result = g.engine->GetModelBoundingCube(lo, hi, uint64_t(scene));
  }
  s.out << "gfx-bounds: " << result << ", (" << lo[0] << ", " << lo[1] << ", " << lo[2] << ") to (" << hi[0] << ", "
        << hi[1] << ", " << hi[2] << ")\n";
  return 0;
}

// gfx-active on|off: whether host variable 6800 answers the engine.
int CmdActive(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
    s.Fail("usage: gfx-active on|off");
    return 1;
  }
  State(s.host).active = args[0] == "on";
  s.out << "active graphics engine " << args[0] << "\n";
  return 0;
}

int CmdReports(Session& s, const std::vector<std::string>&) {
  const Reports& r = State(s.host).reports;
  s.out << "graphics reports: " << r.redraws << " redraws (" << r.finalRedraws << " final), " << r.newWorkers
        << " new workers, " << r.backgroundActivations << " background activations, " << r.failedInstances
        << " failed instances, " << r.progressOpened << " progress indicators (" << r.progressDone << " of "
        << r.progressSteps << " steps)\n";
  return 0;
}

// gfx-release: Deinitialize, the last reference and the module's delete.
int CmdRelease(Session& s, const std::vector<std::string>&) {
  if (!NeedEngine(s)) return 1;
  GraphicsState& g = State(s.host);
  if (g.context) g.context->MakeCurrent();
  int32_t result;
  {
    ModuleScope scope(s.host, g.reg->module);
    InJournalFolder in(g);
    result = g.engine->Deinitialize();
    g.engine->Release();
  }
  g.journalListener.clear();
  g.journalFolder.clear();
  *g.listenerEvents = 0;
  g.engine = nullptr;
  s.host.CollectReleased();
  g.target.Free();
  g.objects.clear();
  g.views.clear();
  g.source.reset();
  if (g.mode == 1)
    (void)g.services.release();
  else
    g.services.reset();
  Platform::HeadlessGLContext::ReleaseCurrent();
  g.background.reset();
  g.context.reset();
  s.out << "gfx-release: " << result << "\n";
  return 0;
}

SessionCommand createCmd("gfx-create", "gfx-create [<mode>]  a graphics engine object (0 in-process, 1 sync)",
                         &CmdCreate);
SessionCommand initCmd("gfx-init", "gfx-init [<width> <height>]  the GL context, the view's framebuffer, Initialize",
                       &CmdInit);
SessionCommand syncCmd("gfx-sync", "gfx-sync  the document's objects and camera into the engine's scene 1", &CmdSync);
SessionCommand cameraCmd("gfx-camera", "gfx-camera [<n>]  the document's camera n (the last) as the main camera",
                         &CmdCamera);
SessionCommand journalCmd("gfx-journal", "gfx-journal <listener> <folder>  mode 1: a listener and its journal",
                          &CmdJournal);
SessionCommand clearCmd("gfx-clear", "gfx-clear <r> <g> <b> [<a>]  the engine's clear colour", &CmdClear);
SessionCommand renderCmd("gfx-render", "gfx-render <file.png> [<flags>]  one frame of scene 1 as a PNG", &CmdRender);
SessionCommand debugCmd("gfx-debug", "gfx-debug <line...>  a console line to the engine", &CmdDebug);
SessionCommand exportCmd("gfx-export", "gfx-export <target>  the engine's scene through the exchange module",
                         &CmdExport);
SessionCommand importCmd("gfx-import", "gfx-import <archive>  an archive through the exchange module into the engine",
                         &CmdImport);
SessionCommand saveSceneCmd("gfx-save-scene", "gfx-save-scene <base>  the engine's scene files written",
                            &CmdSaveScene);
SessionCommand loadSceneCmd("gfx-load-scene", "gfx-load-scene <base>  the engine's scene files read back (0 read)",
                            &CmdLoadScene);
SessionCommand boundsCmd("gfx-bounds", "gfx-bounds  the engine's bounding box of scene 1", &CmdBounds);
SessionCommand activeCmd("gfx-active", "gfx-active on|off  whether host variable 6800 answers the engine",
                         &CmdActive);
SessionCommand reportsCmd("gfx-reports", "gfx-reports  what the engine asked of the host", &CmdReports);
SessionCommand releaseCmd("gfx-release", "gfx-release  Deinitialize and delete the engine object", &CmdRelease);

}  // namespace
}  // namespace ydhost
