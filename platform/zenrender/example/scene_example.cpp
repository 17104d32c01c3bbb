// The engine example: writes a small scene file (a floor, a box, a camera
// and a light) and renders it through the render-engine client on a running
// engine into a PNG.
//
//   zenrender_example write <scene.zmd>
//   zenrender_example render <127.0.0.1:port> <scene.zmd> <out.png>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/FilePath.h"
#include "tessera/IpConnection.h"
#include "tessera/Light.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "tessera/String.h"

using namespace Tessera;

namespace {

// One command builds a document in memory and saves it; the other runs a job that sends a scene
// file to an engine, starts a rendering, polls until it ends and then pulls the pixels into a
// buffer for the PNG writer. The job's work happens in its thread method, and the caller sees only
// the success flag and the buffer it leaves behind. The size here goes into the saved render
// settings and also sizes the receive buffer.
constexpr int kWidth = 320, kHeight = 240;

// A box of the given half sizes: eight points, six quadrangles.
PolygonObject* Box(const Vector& half, const char* name) {
  PolygonObject* box = AllocPolygonObject(8, 6);
  if (!box) return nullptr;
  Vector* p = box->GetPointsWritable();
  // Bits 0, 1 and 2 of the index pick the sign of x, y and z: point 5 (binary 101) is (+x, -y,
  // +z).
  for (int i = 0; i < 8; ++i)
    p[i] = Vector((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
  // Corners run around each face, so neighbours differ in one bit: 0, 1, 3, 2 is the side at -z.
  static const int32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  CPolygon* q = box->GetPolygonsWritable();
  for (int f = 0; f < 6; ++f) q[f] = {kFaces[f][0], kFaces[f][1], kFaces[f][2], kFaces[f][3]};
  box->SetName(String(name));
  return box;
}

int Write(const char* path) {
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return 1;
  PolygonObject* floor = Box(Vector(400, 5, 400), "Floor");
  // Lowered by its half height, the floor has its top at y = 0, where the box, raised by its own
  // 80, stands.
  floor->SetRelativePosition(Vector(0, -5, 0));
  doc->InsertObject(floor, nullptr, nullptr);
  PolygonObject* box = Box(Vector(80, 80, 80), "Box");
  box->SetRelativePosition(Vector(0, 80, 0));
  box->SetRelativeRotation(Vector(0.6, 0, 0));
  doc->InsertObject(box, nullptr, floor);
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  camera->SetName(String("Camera"));
  camera->SetRelativePosition(Vector(0, 300, -700));
  camera->SetRelativeRotation(Vector(0, -0.4, 0));
  doc->InsertObject(camera, nullptr, box);
  BaseObject* light = AllocListElementByType(LightIds::kType);
  light->SetName(String("Light"));
  light->SetRelativePosition(Vector(-400, 600, -300));
  doc->InsertObject(light, nullptr, camera);
  doc->SetSceneCamera(camera);
  // The cast keeps the division out of integers: 320 / 240 would give 1 instead of 1.333.
  doc->GetActiveRenderData()->SetOutputSize(kWidth, kHeight, 1, double(kWidth) / kHeight);
  const bool ok = SaveDocument(doc, FilePath(path));
  BaseDocument::Free(doc);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path);
  return ok ? 0 : 1;
}

struct Target {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Pixels past the right edge are cut off: a run of 64 at x = 300 in a 320 wide image stores 20.
// Channels after the fourth are skipped by the stride.
void TakeLine(void* user, int32_t x, int32_t y, int32_t n, int32_t channels, const float* pixels) {
  auto* t = static_cast<Target*>(user);
  if (channels < 4 || y < 0 || y >= t->height) return;
  for (int32_t i = 0; i < n && x + i < t->width; ++i)
    for (int c = 0; c < 4; ++c) {
      const float v = pixels[i * channels + c];
      // Adding one half rounds to nearest, so 0.5 becomes 128.
      t->rgba[(size_t(y) * t->width + x + i) * 4 + c] = uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f);
    }
}

class RenderJob : public IpCommunicationThread {
 public:
  // Only the pointers are kept, so both strings must outlive the job.
  RenderJob(const char* address, const char* scene) : address_(address), scene_(scene) {}
  // Ended here, while the members that Main uses still exist; the base destructor runs after they
  // are gone.
  ~RenderJob() override { End(true); }
  void Main() override {
    if (!ConnectAndHandshake(address_, 310003000, 10, 60, 50)) return;
    target.width = kWidth;
    target.height = kHeight;
    // Must precede GetImage, since TakeLine writes by index and never grows the buffer.
    target.rgba.assign(size_t(kWidth) * kHeight * 4, 0);
    ok = SendFile(FilePath(scene_)) && StartRender(0, 0, 0, false, false);
    bool running = ok;
    while (ok && running) {
      int32_t code = 0, state = 0;
      double progress = 0;
      // A nonzero code counts as failure even when the call itself succeeds.
      ok = GetRenderStatus(&running, &code, &progress, &state) && code == 0;
      if (running) SleepMs(100);
    }
    ok = ok && GetImage(&TakeLine, &target, nullptr);
    Disconnect(false);
  }
  bool ok = false;
  Target target;

 private:
  const char* address_;
  const char* scene_;
};

int Render(const char* address, const char* scene, const char* png) {
  InitThreading();
  if (!InitNetwork()) return 1;
  RenderJob job(address, scene);
  job.Start(false, 0);
  // A failed job short-circuits, so no PNG is written.
  const bool ok = job.ok && stbi_write_png(png, kWidth, kHeight, 4, job.target.rgba.data(), kWidth * 4) != 0;
  FreeNetwork();
  std::printf("%s %s\n", ok ? "rendered" : "could not render", png);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  InitCodePageTables();
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return Write(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "render") == 0) return Render(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: zenrender_example write <scene.zmd> | render <address> <scene.zmd> <out.png>\n");
  return 2;
}
