// The rendering module loaded by the host: its entry, the render device
// against the stand-in engine (start, answer, render jobs with their runs,
// states and progress, images, cancel, free, export, shutdown), cameras
// read back from a saved ZMD file, and the host's render command end to end.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ConnectRetryHook.h"

// Asking where no engine listens yet makes the library's refused attempts;
// a tenth of a second apart they take moments, not a minute each.
extern "C" __attribute__((visibility("default"))) int32_t TesseraTestConnectRetryPauseMs() { return 100; }

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include <stb/stb_image.h>

#include "HostFiling.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "IChoicePopupService.h"
#include "IZentrikRender.h"
#include "ModuleLink.h"
#include "ToolSessionFixture.h"
#include "ydhost/UI.h"
#include "ydhost/Choosers.h"
#include "ydhost/Extensions.h"
#include "ydhost/ZMDTextures.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"
#include "device/RenderDevice.h"
#include "materials/Materials.h"
#include "materials/TextureImport.h"
#include "DebugStopCount.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/Material.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/BaseList2D.h"
#include "tessera/Material.h"
#include "tessera/Camera.h"
#include "tessera/RenderData.h"
#include "tessera/Gradient.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "tessera/FilePath.h"
#include "tessera/IpConnection.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "ydhost/Files.h"

// The sanitizers bring every allocation function of their own; replacing
// only some of them there would free one allocator's blocks with the other.
// Their builds leave the failing allocations out.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define LUMATRACE_TEST_FAILING_ALLOCATIONS 1
namespace {

// While a thread holds this armed, every allocation it makes fails (the
// other threads allocate as usual): an operation's answer when memory runs
// out at any step.
thread_local bool tFailAllocations = false;
struct FailingAllocations {
  FailingAllocations() { tFailAllocations = true; }
  ~FailingAllocations() { tFailAllocations = false; }
};

}  // namespace

void* operator new(std::size_t n) {
  if (tFailAllocations) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using namespace Zentrik;
namespace fs = std::filesystem;

class LumatraceHostTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    // What the sessions render and export goes into a folder of the test's
    // own, not the folder the tests were started from.
    outFolder = fs::temp_directory_path() /
                ("lumatrace_out_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(outFolder);
    fs::create_directories(outFolder);
    outDir = outFolder.string();
    module = LoadPlugin("lumatrace");
    ASSERT_NE(module, nullptr);
    // The engine where the device looks for it.
    const fs::path folder = ydhost::Roots(host).application / "Zenrender";
    fs::create_directories(folder);
    std::error_code ec;
    fs::remove(folder / "zenrender", ec);
    fs::create_symlink(fs::path(YD_BINARY_DIR) / "bin" / "zenrender", folder / "zenrender");
    device = Query<IZentrikRenderDevice>(kRenderDeviceClassID);
    builder = Query<IZentrikSceneBuilder>(kSceneBuilderClassID);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(builder, nullptr);
  }
  void TearDown() override {
    {
      ydhost::ModuleScope scope(host, module);
      if (device) {
        // A device that never found a port has no engine to end, and asking
        // the library takes its minute of retries.
        if (!device->GetEngineAddress().IsEmpty() && !engineEnded) device->ShutdownEngine();
        device->Release();
      }
      if (builder) builder->Release();
    }
    ToolSessionTest::TearDown();
    std::error_code ec;
    fs::remove_all(outFolder, ec);
  }
  // Set by a test that ended its engine itself: a shutdown after that still
  // tries its connection for the library's minute.
  bool engineEnded = false;
  // A file the session wrote.
  std::string Out(const std::string& name) const { return (outFolder / name).string(); }
  fs::path outFolder;
  template <class T>
  T* Query(const YDIID& id) {
    void* out = nullptr;
    ydhost::ModuleScope scope(host, nullptr);
    return host.Query(id, &out) == 0 ? static_cast<T*>(static_cast<IYDUnknown*>(out)) : nullptr;
  }
  // The engine started and answering.
  void Start() {
    ydhost::ModuleScope scope(host, module);
    ASSERT_TRUE(device->IsEngineInstalled());
    ASSERT_EQ(device->StartEngine(), 0);
    // Up to a minute: a loaded machine or a sanitizer build starts the
    // engine's process slowly; a healthy start answers within a moment.
    bool up = false;
    for (int i = 0; i < 1200 && !(up = device->IsEngineRunning()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(up);
  }
  // A document with one box of the given size at the origin seen from -y.
  Tessera::BaseDocument* BoxScene() {
    ydhost::ModuleScope scope(host, module);
    Tessera::BaseDocument* doc = builder->CreateDocument();
    struct Quad : IZentrikMeshProvider {
      int32_t GetPointCount() override { return 4; }
      int32_t GetPolygonCount() override { return 1; }
      int32_t GetNormalCount() override { return 0; }
      int32_t GetPartCount() override { return 0; }
      int32_t GetUVCount() override { return 0; }
      void GetPoint(double out[3], int32_t i) override {
        // a square in the host's x-z plane facing -y, 100 wide
        static const double p[4][3] = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
        for (int c = 0; c < 3; ++c) out[c] = p[i][c];
      }
      int32_t GetCornerIndex(int32_t corner) override { return corner; }
      void GetNormal(double out[3], int32_t) override { out[0] = out[1] = out[2] = 0; }
      bool GetSmooth() override { return false; }
    } quad;
    builder->InsertObject(doc, builder->CreatePolygonObject(&quad));
    // Camera at host (0, -300, 0) looking along +y: library eye (0, 0, -300), Z (0, 0, 1).
    const double off[3] = {0, 0, -300}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    Tessera::BaseObject* camera = nullptr;
    EXPECT_EQ(builder->CreateCamera(0, doc, nullptr, true, off, x, y, z, 60.f, 300, true, 7, TXString("View"), false,
                                    &camera),
              0);
    EXPECT_NE(camera, nullptr);
    return doc;
  }
  ydhost::Module* module = nullptr;
  IZentrikRenderDevice* device = nullptr;
  IZentrikSceneBuilder* builder = nullptr;
};

struct Collected {
  int32_t width, height;
  std::vector<float> rgba;
  std::atomic<int> runs{0};
  std::atomic<int> outside{0};
};

// The context: the final-image flag, then the collection.
struct Context {
  uint8_t flag[8] = {};
  Collected c;
};

void Collect(uint8_t* context, uint32_t x, uint32_t y, uint32_t count, int32_t channelSize, const uint8_t* pixels) {
  auto* c = &reinterpret_cast<Context*>(context)->c;
  ++c->runs;
  if (channelSize != 4 || y >= uint32_t(c->height) || x + count > uint32_t(c->width)) {
    ++c->outside;
    return;
  }
  const auto* f = reinterpret_cast<const float*>(pixels);
  for (uint32_t i = 0; i < count * 4; ++i) c->rgba[(size_t(y) * c->width + x) * 4 + i] = f[i];
}

// A render ends complete or failed (7 and above); a load-only job ends
// loaded (3), which a render only passes through.
int32_t WaitForEnd(IZentrikRenderDevice* device, int32_t scene, int32_t& state, int32_t& progress,
                   bool loadOnly = false) {
  int32_t code = 0, reserved = -1;
  // Up to a minute: under the thread checker a render takes many times
  // longer, and the pixels are read only once the job has ended.
  for (int i = 0; i < 3000; ++i) {
    code = device->GetRenderStatus(scene, state, reserved, progress);
    if ((loadOnly && state == 3) || state >= 7) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(reserved, 0);
  return code;
}

// The job publishes its last state a moment before its thread has
// disconnected and ended, and a scene counts as loaded only once its job is
// idle: up to five seconds for that.
bool LoadedOnceIdle(IZentrikRenderDevice* device, int32_t scene) {
  for (int i = 0; i < 3000; ++i) {
    if (device->IsSceneLoaded(scene)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST_F(LumatraceHostTest, EntryCreatesAndDeletesByClass) {
  // A copy of its own, so that its module globals are not the loaded module's.
  const fs::path copy = fs::temp_directory_path() / ("lumatrace_entry_" + std::to_string(::getpid()) + ".so");
  fs::copy_file(fs::path(YD_PLUGIN_DIR) / "lumatrace.so", copy, fs::copy_options::overwrite_existing);
  void* lib = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  using Main = int (*)(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock*);
  using Ver = int32_t (*)();
  auto ver = reinterpret_cast<Ver>(::dlsym(lib, "plugin_module_ver"));
  auto main = reinterpret_cast<Main>(::dlsym(lib, "plugin_module_main"));
  ASSERT_NE(ver, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ver(), 2500);
  IYDUnknown* object = nullptr;
  // Registration without a host's operations table still answers 0.
  EXPECT_EQ(main(-3, nullptr, kRenderDeviceClassID, object, nullptr), 0);
  EXPECT_EQ(main(-4, nullptr, kSceneBuilderClassID, object, nullptr), 0);
  IYDUnknown* builderObject = object;
  ASSERT_NE(builderObject, nullptr);
  EXPECT_NE(dynamic_cast<IZentrikSceneBuilder*>(builderObject), nullptr);
  // A builder handed in as a device is not deleted.
  EXPECT_EQ(main(-5, nullptr, kRenderDeviceClassID, object, nullptr), 12);
  EXPECT_EQ(object, builderObject);
  EXPECT_EQ(main(-5, nullptr, kSceneBuilderClassID, object, nullptr), 0);
  // A device handed in as the materials object is not deleted either.
  IYDUnknown* deviceObject = nullptr;
  ASSERT_EQ(main(-4, nullptr, kRenderDeviceClassID, deviceObject, nullptr), 0);
  ASSERT_NE(deviceObject, nullptr);
  IYDUnknown* handed = deviceObject;
  EXPECT_EQ(main(-5, nullptr, kMaterialsClassID, handed, nullptr), 12);
  EXPECT_EQ(main(-5, nullptr, kRenderDeviceClassID, deviceObject, nullptr), 0);
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  object = nullptr;
  EXPECT_EQ(main(-4, nullptr, unknown, object, nullptr), 12);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(main(-5, nullptr, unknown, object, nullptr), 0);
  ::dlclose(lib);
  fs::remove(copy);
}

TEST_F(LumatraceHostTest, TheEngineIsFoundInTheApplicationFolderAndFilesOutsideAreRefused) {
  {
    ydhost::ModuleScope scope(host, module);
    EXPECT_TRUE(device->IsEngineInstalled());
  }
  auto* access = Query<Yardlow::Scripting::IPathResolver>(IID_IPathResolver);
  auto* file = Query<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_NE(access, nullptr);
  ASSERT_NE(file, nullptr);
  ydhost::ModuleScope scope(host, nullptr);
  ASSERT_EQ(file->Set(TXString((ydhost::Roots(host).application / "Zenrender" / "zenrender").c_str())), 0);
  EXPECT_EQ(access->CheckFile(file), 0);
  ASSERT_EQ(file->Set(TXString("/etc/hostname")), 0);
  EXPECT_NE(access->CheckFile(file), 0);
  EXPECT_NE(access->CheckFile(nullptr), 0);
  file->Release();
  access->Release();
  // Without the engine in the application folder the device does not find it.
  fs::remove(ydhost::Roots(host).application / "Zenrender" / "zenrender");
  ydhost::ModuleScope asModule(host, module);
  EXPECT_FALSE(device->IsEngineInstalled());
}

TEST_F(LumatraceHostTest, DeviceRendersAJobWithRunsStatesAndProgress) {
  ydhost::ModuleScope scope(host, module);
  EXPECT_TRUE(device->GetEngineAddress().IsEmpty());
  // Not running yet: the request answers its code and makes no scene (each
  // check before an engine answered costs the library's minute of retries).
  int32_t state = -1, reserved = 0, progress = 0;
  EXPECT_EQ(device->LoadAndRender(1, nullptr, 0, true, 8, 8, nullptr, nullptr, nullptr), 107);
  Start();
  const std::string address = device->GetEngineAddress().GetStdString();
  EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;

  Tessera::BaseDocument* doc = BoxScene();
  auto ctx = std::make_unique<Context>();
  ctx->c.width = 64, ctx->c.height = 48;
  ctx->c.rgba.assign(64 * 48 * 4, -1.0f);
  ASSERT_EQ(device->LoadAndRender(1, doc, 1, true, 64, 48, &Collect, ctx->flag, nullptr), 0);
  EXPECT_EQ(WaitForEnd(device, 1, state, progress), 0);
  EXPECT_EQ(state, 7);
  EXPECT_TRUE(LoadedOnceIdle(device, 1));
  EXPECT_TRUE(device->IsRenderComplete(1));
  EXPECT_GT(ctx->c.runs.load(), 0);
  EXPECT_EQ(ctx->c.outside.load(), 0);
  // The square (100 wide at distance 300, 60-degree view) covers the middle
  // and leaves the corners empty: half-width 50 / (300 tan 30) of the half
  // picture, about 0.29 of 32 = 9 pixels either side of the centre.
  auto at = [&](int x, int y) { return ctx->c.rgba[(size_t(y) * 64 + x) * 4 + 3]; };
  EXPECT_EQ(at(32, 24), 1.0f);
  EXPECT_EQ(at(32 + 6, 24), 1.0f);
  EXPECT_EQ(at(32 + 12, 24), 0.0f);
  EXPECT_EQ(at(32 - 12, 24), 0.0f);
  EXPECT_EQ(at(0, 0), 0.0f);
  EXPECT_GT(device->GetRenderTime(1), 0);
  // Clearing the complete flag after the end turns the state to stopped.
  device->SetRenderComplete(1, false);
  device->GetRenderStatus(1, state, reserved, progress);
  EXPECT_EQ(state, 8);

  // Load only: the job ends loaded, without rendering.
  ASSERT_EQ(device->LoadAndRender(2, nullptr, 0, false, 8, 8, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(WaitForEnd(device, 2, state, progress, true), 0);
  EXPECT_EQ(state, 3);
  EXPECT_TRUE(LoadedOnceIdle(device, 2));
  EXPECT_FALSE(device->IsRenderComplete(2));
  // Clearing a complete flag that was never set changes nothing.
  device->SetRenderComplete(2, false);
  device->GetRenderStatus(2, state, reserved, progress);
  EXPECT_EQ(state, 3);
  // A load mode without a document sends nothing.
  EXPECT_EQ(device->LoadAndRender(2, nullptr, 1, true, 8, 8, nullptr, nullptr, nullptr), 106);

  // The whole image again on request, line by line; a null context fetches nothing.
  ctx->c.runs = 0;
  ctx->flag[0] = 9;
  EXPECT_EQ(device->GetImage(1, &Collect, ctx->flag), 0);
  EXPECT_EQ(ctx->flag[0], 0);
  EXPECT_EQ(ctx->c.runs.load(), 48);
  ctx->c.runs = 0;
  EXPECT_EQ(device->GetImage(1, &Collect, nullptr), 0);
  EXPECT_EQ(ctx->c.runs.load(), 0);

#if defined(LUMATRACE_TEST_FAILING_ALLOCATIONS)
  // Memory running out inside an operation answers its failure value.
  {
    int32_t document = 0, image = 0;
    bool loaded = true, complete = true;
    {
      FailingAllocations failing;
      document = device->SetSceneDocument(77, doc);
      image = device->GetImage(1, &Collect, ctx->flag);
      loaded = device->IsSceneLoaded(78);
      complete = device->IsRenderComplete(79);
      device->SetRenderComplete(80, true);
    }
    EXPECT_EQ(document, 113);
    EXPECT_EQ(image, 113);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(complete);
  }
#endif

  EXPECT_EQ(device->UpdateCamera(1, nullptr), 100);
  EXPECT_EQ(device->CancelRender(99, false), 1);
  EXPECT_EQ(device->FreeScene(1), 0);
  EXPECT_EQ(device->GetRenderStatus(1, state, reserved, progress), 1);  // freed: no job
  EXPECT_EQ(state, 0);
  EXPECT_EQ(device->FreeScene(98), 1);
  builder->FreeDocument(doc);

  EXPECT_EQ(device->ShutdownEngine(), 0);
  engineEnded = true;
  // Seen once, the engine counts as running for good, without a connection.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(device->IsEngineRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

// A client of our own that asks the engine at the address to end.
class EndEngine : public Tessera::IpCommunicationThread {
 public:
  explicit EndEngine(std::string address, int32_t retries = 5) : address_(std::move(address)), retries_(retries) {}
  ~EndEngine() override { End(true); }
  void Main() override {
    if (ConnectAndHandshake(address_.c_str(), 310003999, 10, 60, retries_)) ok = Disconnect(true);
  }
  bool ok = false;

 private:
  std::string address_;
  int32_t retries_;
};

TEST_F(LumatraceHostTest, AnEngineThatEndedStillCountsAsRunningAndANewStartMovesTheAddressToItsEngine) {
  ydhost::ModuleScope scope(host, module);
  Start();
  const std::string first = device->GetEngineAddress().GetStdString();
  EndEngine end(first);
  end.Start(false, 0);
  ASSERT_TRUE(end.ok);
  // Nothing contacts the engine: the answer comes at once and stays true.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(device->IsEngineRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  // A start with the first engine's port taken runs the engine on the first
  // free port from 1234, and the address follows it there.
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(std::stoi(first.substr(first.rfind(':') + 1))));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int reuse = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  bool held = false;
  for (int i = 0; i < 200 && !held; ++i) {
    held = ::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(holder, 1) == 0;
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(held);
  int32_t port = 0;
  ASSERT_TRUE(Lumatrace::FindFreePort(1234, 20, port));
  EXPECT_EQ(device->StartEngine(), 0);
  EXPECT_EQ(device->GetEngineAddress().GetStdString(), "127.0.0.1:" + std::to_string(port));
  EXPECT_NE(device->GetEngineAddress().GetStdString(), first);
  ::close(holder);
  // The new engine listens there.
  EndEngine second("127.0.0.1:" + std::to_string(port), 60);
  second.Start(false, 0);
  EXPECT_TRUE(second.ok);
  engineEnded = true;
}

// A client of our own that lists the images the engine holds.
class ListUploads : public Tessera::IpCommunicationThread {
 public:
  explicit ListUploads(std::string address) : address_(std::move(address)) {}
  ~ListUploads() override { End(true); }
  void Main() override {
    if (!ConnectAndHandshake(address_.c_str(), 310003998, 10, 60, 5)) return;
    ok = GetStringList(&names);
    Disconnect(false);
  }
  bool ok = false;
  Tessera::BaseContainer names;

 private:
  std::string address_;
};

TEST_F(LumatraceHostTest, ImagesUploadToTheEngineByName) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  Start();
  const uint8_t bytes[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4};
  EXPECT_EQ(materials->LoadImageIntoEngine(3, TXString("brick.png"), bytes, int32_t(sizeof bytes)), 0);
  // Nothing to send: still 0, and nothing arrives.
  EXPECT_EQ(materials->LoadImageIntoEngine(3, TXString("empty.png"), bytes, 0), 0);
  ListUploads list(device->GetEngineAddress().GetStdString());
  list.Start(false, 0);
  ASSERT_TRUE(list.ok);
  EXPECT_TRUE(list.names.GetString(0) == Tessera::String("brick.png"));
  EXPECT_TRUE(list.names.GetString(1) == Tessera::String());
  materials->Release();
}

TEST_F(LumatraceHostTest, PhotometricFilesComeBackInHostMemory) {
  ydhost::ModuleScope scope(host, module);
  const std::string ies =
      (fs::path(YD_TEST_DATA_DIR).parent_path().parent_path() / "zmd/tests/data/fuzz-ies/simple.ies").string();
  float size[3] = {-1, -1, -1};
  int32_t nv = 0, nh = 0;
  float *v = nullptr, *h = nullptr, *c = nullptr;
  ASSERT_EQ(builder->ReadIESFile(TXString(ies.c_str()), size, nv, v, nh, h, c), 0);
  ASSERT_EQ(nv, 3);
  ASSERT_EQ(nh, 2);
  EXPECT_EQ(v[1], 45);
  EXPECT_EQ(h[1], 180);
  EXPECT_EQ(c[0], 200);  // plane 0: 100 50 10, plane 180: 90 40 5, times the multiplier 2
  EXPECT_EQ(c[5], 10);
  // Freed through the host as the caller would, by the module's ISDK.
  void* sdk = nullptr;
  ASSERT_EQ(host.Query(IID_ISDK, &sdk), 0);
  for (float* block : {v, h, c}) static_cast<ISDK*>(static_cast<IYDUnknown*>(sdk))->FreeMemory(block);
  static_cast<IYDUnknown*>(sdk)->Release();
  EXPECT_EQ(builder->ReadIESFile(TXString("/nonexistent.ies"), size, nv, v, nh, h, c), 1);
}

struct Settings : IZentrikRenderSettings {
  bool GetSlot1() override { return true; }
  int32_t GetSlot2() override { return 7; }
  int32_t GetSlot5() override { return 9; }
  bool GetSlot6() override { return true; }
  bool GetRecord(ZentrikRenderSettingsRecord& r) override {
    r.flag = true;
    r.percent = 40;
    return true;
  }
  bool IsStandardMode() override { return standard; }
  bool GetSlot9() override { return true; }
  bool GetSlot10() override { return false; }
  bool GetSlot11() override { return false; }
  void GetCache(bool& flag, int16_t& number) override { flag = true, number = 12; }
  int16_t GetSamplingLevel() override { return 2; }
  int16_t GetGILevel() override { return 2; }
  int32_t GetSlot17() override { return 2; }
  int32_t GetSlot18() override { return 3; }
  int32_t GetSlot19() override { return 5; }
  int32_t GetGIMode() override { return 3; }
  void GetEffect(bool& flag, double& percent, double& value) override {
    flag = effect, percent = effectPercent, value = effectValue;
  }
  bool standard = false;
  bool effect = false;
  double effectPercent = 0, effectValue = 0;
};

// The gradient effect post comes only with its flag, a percentage and a
// value, outside standard mode; its gradient runs from a grey that the
// percentage darkens to white.
TEST_F(LumatraceHostTest, TheGradientEffectPostFollowsItsPercentage) {
  ydhost::ModuleScope scope(host, module);
  const struct {
    bool flag;
    double percent, value;
    bool standard;
    int32_t grey;  // -1: no post
  } cases[] = {{true, 150, 2.5, false, 0},  {true, 25, 2.5, false, 191}, {true, -10, 2.5, false, 255},
               {true, 0, 2.5, false, -1},   {true, 25, 0, false, -1},    {false, 25, 2.5, false, -1},
               {true, 25, 2.5, true, -1}};
  for (const auto& k : cases) {
    Tessera::BaseDocument* doc = builder->CreateDocument();
    Settings settings;
    settings.effect = k.flag, settings.effectPercent = k.percent, settings.effectValue = k.value;
    settings.standard = k.standard;
    ASSERT_EQ(builder->ApplyRenderSettings(0, doc, 0, 0, 0, 0, &settings), 0);
    const Tessera::BaseContainer* e = nullptr;
    int32_t count = 0;
    for (Tessera::BaseVideoPost* vp = doc->GetActiveRenderData()->GetFirstVideoPost(); vp; vp = vp->GetNext())
      if (vp->GetType() == 300001045) e = vp->GetDataContainer(), ++count;
    EXPECT_EQ(count, k.grey < 0 ? 0 : 1) << k.percent;
    if (e) {
      EXPECT_EQ(e->GetInt32(1013, 0), 1);
      EXPECT_EQ(e->GetFloat(1003, 0), 2.5);
      EXPECT_EQ(e->GetInt32(1006, 0), 64);
      EXPECT_EQ(e->GetInt32(1011, 0), 1);
      auto* g = static_cast<Tessera::GradientData*>(e->GetCustomData(1010, Tessera::GradientData::kTypeId));
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(g->GetKnotCount(), 2);
      const Tessera::GradientKnot first = g->GetKnot(0), last = g->GetKnot(1);
      EXPECT_NEAR(first.colour.x, k.grey / 255.0, 1e-6) << k.percent;
      EXPECT_NEAR(first.colour.z, k.grey / 255.0, 1e-6) << k.percent;
      EXPECT_EQ(first.position, 0.0);
      EXPECT_EQ(first.interpolation, 7);
      EXPECT_NEAR(last.colour.y, 1.0, 1e-6);
      EXPECT_EQ(last.position, 1.0);
    }
    builder->FreeDocument(doc);
  }
}

TEST_F(LumatraceHostTest, RenderSettingsBecomeVideoPosts) {
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = builder->CreateDocument();
  Settings settings;
  ASSERT_EQ(builder->ApplyRenderSettings(0, doc, 0, 0, 0, 5, &settings), 0);
  const std::string path = (fs::temp_directory_path() / ("lumatrace_rs_" + std::to_string(::getpid()) + ".zmd"));
  ASSERT_EQ(builder->SaveDocument(doc, TXString(path.c_str()), 1), 0);
  auto posts = [](Tessera::BaseDocument* d) {
    std::map<int32_t, const Tessera::BaseContainer*> out;
    for (Tessera::BaseVideoPost* vp = d->GetActiveRenderData()->GetFirstVideoPost(); vp; vp = vp->GetNext())
      out[vp->GetType()] = vp->GetDataContainer();
    return out;
  };
  Tessera::BaseDocument* back = Tessera::LoadDocument(Tessera::FilePath(path.c_str()), 3);
  ASSERT_NE(back, nullptr);
  const Tessera::BaseContainer* rd = back->GetActiveRenderData()->GetDataContainer();
  EXPECT_EQ(rd->GetInt32(5300, 0), 1023342);
  EXPECT_EQ(rd->GetInt32(7004, 0), 1);  // (0, 0, 0, 5): region on
  EXPECT_EQ(rd->GetInt32(7008, 0), 5);
  EXPECT_EQ(rd->GetInt32(6019, 0), 7);
  auto p = posts(back);
  ASSERT_TRUE(p.count(1023342) && p.count(1021096) && p.count(1001401) && p.count(1000970));
  EXPECT_EQ(p.count(1017325), 0u);
  EXPECT_EQ(p[1023342]->GetInt32(1430, 0), 1);
  EXPECT_EQ(p[1023342]->GetInt32(3126, -1), 2);  // sampling level 2
  EXPECT_EQ(p[1023342]->GetInt32(3172, 0), 4);
  EXPECT_EQ(p[1023342]->GetInt32(3171, 0), 4);
  EXPECT_EQ(p[1001401]->GetFloat(1502, 0), 0.4);
  EXPECT_EQ(p[1021096]->GetInt32(2000, 0), 192);  // GI mode 3, level 2
  EXPECT_EQ(p[1021096]->GetInt32(2720, 0), 10000);
  EXPECT_EQ(p[1021096]->GetInt32(1200, 0), 16);
  EXPECT_TRUE(p[1021096]->GetFilePath(3810).GetText() == Tessera::String("/GI/12.gi"));
  Tessera::BaseDocument::Free(back);
  // Standard mode: the effect posts go, the renderer's post comes back alone.
  settings.standard = true;
  ASSERT_EQ(builder->ApplyRenderSettings(0, doc, 0, 0, 0, 0, &settings), 0);
  ASSERT_EQ(builder->SaveDocument(doc, TXString(path.c_str()), 1), 0);
  back = Tessera::LoadDocument(Tessera::FilePath(path.c_str()), 3);
  ASSERT_NE(back, nullptr);
  p = posts(back);
  EXPECT_EQ(p.size(), 1u);
  EXPECT_EQ(p.count(1023342), 1u);
  EXPECT_EQ(back->GetActiveRenderData()->GetDataContainer()->GetInt32(5300, -1), 0);
  EXPECT_EQ(back->GetActiveRenderData()->GetDataContainer()->GetInt32(7004, -1), 0);
  Tessera::BaseDocument::Free(back);
  builder->FreeDocument(doc);
  fs::remove(path);
}

TEST_F(LumatraceHostTest, AnExportTheEngineRefusesOrCannotWriteIsAFailureAndNoLinkIsWrittenThrough) {
  Start();
  Tessera::BaseDocument* doc = BoxScene();
  ydhost::ModuleScope scope(host, module);
  // Written: the engine confirms.
  ASSERT_EQ(builder->SaveDocument(doc, TXString(Out("scene.dae").c_str()), 3), 0);
  EXPECT_TRUE(fs::is_regular_file(Out("scene.dae")));
  // Refused (not a COLLADA file's name) or not written (no such folder):
  // the engine's export failed.
  EXPECT_EQ(builder->SaveDocument(doc, TXString(Out("scene.txt").c_str()), 3), 116);
  EXPECT_FALSE(fs::exists(Out("scene.txt")));
  EXPECT_EQ(builder->SaveDocument(doc, TXString(Out("missing/scene.dae").c_str()), 3), 116);
  // A second name of the user's file: the export takes the name, the file
  // keeps its bytes.
  {
    std::ofstream own(Out("own.txt"));
    own << "the user's own file\n";
  }
  fs::create_hard_link(Out("own.txt"), Out("shared.dae"));
  ASSERT_EQ(builder->SaveDocument(doc, TXString(Out("shared.dae").c_str()), 3), 0);
  std::ifstream own(Out("own.txt"));
  std::string kept((std::istreambuf_iterator<char>(own)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the user's own file\n");
  EXPECT_EQ(fs::hard_link_count(Out("shared.dae")), 1u);
  builder->FreeDocument(doc);
}

TEST_F(LumatraceHostTest, AJobCancelledWhileRenderingStops) {
  ydhost::ModuleScope scope(host, module);
  Start();
  Tessera::BaseDocument* doc = BoxScene();
  auto ctx = std::make_unique<Context>();
  ctx->c.width = 32, ctx->c.height = 32;
  ctx->c.rgba.assign(32 * 32 * 4, 0.0f);
  ASSERT_EQ(device->LoadAndRender(4, doc, 1, true, 32, 32, &Collect, ctx->flag, nullptr), 0);
  int32_t state = 0, reserved = 0, progress = 0;
  // Wait until it renders, then cancel and wait.
  for (int i = 0; i < 200; ++i) {
    device->GetRenderStatus(4, state, reserved, progress);
    if (state >= 4) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(device->CancelRender(4, true), 0);
  const int32_t code = device->GetRenderStatus(4, state, reserved, progress);
  // Cancelled while rendering: 0 and stopped; when the engine had already
  // finished, the job had finished too.
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(state == 8 || state == 7) << state;
  builder->FreeDocument(doc);
}

TEST_F(LumatraceHostTest, PresetImagesComeFromTheHostsResourcesOnce) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(1);
  int64_t count = -1;
  for (int16_t outside : {int16_t(17999), int16_t(18008)}) {
    EXPECT_EQ(materials->GetPresetImage(outside, bytes, count), 1);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(count, 0);
  }
  const fs::path resources = fs::path(YD_PLUGIN_DIR) / "Resources" / "YDLumatrace";
  struct Preset {
    int16_t id;
    const char* file;
  };
  for (Preset p : {Preset{18000, "Birch.png"}, Preset{18003, "Oak.png"}, Preset{18007, "Art.png"}}) {
    ASSERT_EQ(materials->GetPresetImage(p.id, bytes, count), 0) << p.id;
    ASSERT_NE(bytes, nullptr) << p.id;
    EXPECT_EQ(count, int64_t(fs::file_size(resources / p.file))) << p.id;
    EXPECT_EQ(std::memcmp(bytes, "\x89PNG", 4), 0);
    int w = 0, h = 0, channels = 0;
    EXPECT_TRUE(stbi_info_from_memory(bytes, int(count), &w, &h, &channels));
    EXPECT_EQ(w, 64);
    // Asked again: the same buffer, not read again.
    const uint8_t* again = nullptr;
    int64_t againCount = 0;
    ASSERT_EQ(materials->GetPresetImage(p.id, again, againCount), 0);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(againCount, count);
  }
  // With its file gone, a loaded preset still answers from its slot; one
  // never loaded answers 0 with null outputs and is read once it is back.
  struct Away {
    fs::path file;
    explicit Away(fs::path f) : file(std::move(f)) { fs::rename(file, fs::path(file.string() + ".away")); }
    ~Away() { fs::rename(fs::path(file.string() + ".away"), file); }
  };
  {
    Away art(resources / "Art.png"), hatch(resources / "Hatch.png");
    ASSERT_EQ(materials->GetPresetImage(18007, bytes, count), 0);
    EXPECT_NE(bytes, nullptr);
    ASSERT_EQ(materials->GetPresetImage(18006, bytes, count), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(count, 0);
  }
  ASSERT_EQ(materials->GetPresetImage(18006, bytes, count), 0);
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(count, int64_t(fs::file_size(resources / "Hatch.png")));
  // A file one byte larger than the slot is not copied: the host refuses it,
  // the request answers null outputs, and the real file loads later.
  {
    Away pine(resources / "Pine.png");
    std::ofstream(resources / "Pine.png", std::ios::binary)
        << std::string(size_t(Lumatrace::CZentrikMaterials::kPresetImageCapacity) + 1, 'x');
    ASSERT_EQ(materials->GetPresetImage(18004, bytes, count), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(count, 0);
    fs::remove(resources / "Pine.png");
  }
  ASSERT_EQ(materials->GetPresetImage(18004, bytes, count), 0);
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(count, int64_t(fs::file_size(resources / "Pine.png")));
  materials->Release();
}

// One quad in two parts with UVs; part 1 goes through the materials
// object, part 0 asks for a plain tag, and the object has a material of its own.
struct PartedQuad : IZentrikMeshProvider {
  int32_t GetPointCount() override { return 4; }
  int32_t GetPolygonCount() override { return 1; }
  int32_t GetNormalCount() override { return 0; }
  int32_t GetPartCount() override { return 2; }
  int32_t GetUVCount() override { return 4; }
  void GetPoint(double out[3], int32_t i) override {
    out[0] = i == 1 || i == 2 ? 100 : 0, out[1] = i >= 2 ? 100 : 0, out[2] = 0;
  }
  int32_t GetCornerIndex(int32_t corner) override { return corner; }
  void GetNormal(double out[3], int32_t) override { out[0] = out[1] = out[2] = 0; }
  bool GetPartMaterial(int32_t part, Tessera::BaseMaterial*& material, Tessera::BaseList2D*& link, double& size,
                       ZentrikHostMatrix&, int32_t& a, int32_t&, bool& plain) override {
    asked.push_back(part);
    material = part == 0 ? first : second;
    link = nullptr;
    size = part == 0 ? 4.0 : 2.0;
    a = 7;
    plain = part == 0;
    return true;
  }
  bool GetDefaultMaterial(Tessera::BaseMaterial*& material) override {
    material = own;
    return own != nullptr;
  }
  void GetUV(float out[3], int32_t part, int32_t corner) override {
    out[0] = float(part), out[1] = float(corner) / 4, out[2] = 0;
  }
  bool GetSmooth() override { return false; }
  Tessera::BaseMaterial *first = nullptr, *second = nullptr, *own = nullptr;
  std::vector<int32_t> asked;
};

TEST_F(LumatraceHostTest, PolygonPartsGetTheirUVsAndMaterials) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  PartedQuad quad;
  quad.first = materials->CreateColorMaterial({255, 0, 0});
  quad.second = materials->CreateColorMaterial({0, 255, 0});
  quad.own = materials->CreateColorMaterial({0, 0, 255});
  Tessera::BaseObject* object = builder->CreatePolygonObject(&quad);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(quad.asked, (std::vector<int32_t>{1, 0}));  // the last part first
  std::vector<Tessera::BaseTag*> uvw, textures;
  for (Tessera::BaseTag* t = object->GetFirstTag(); t; t = static_cast<Tessera::BaseTag*>(t->GetNext())) {
    if (t->GetType() == 5671) uvw.push_back(t);
    if (t->GetType() == 5616) textures.push_back(t);
  }
  EXPECT_EQ(uvw.size(), 2u);
  ASSERT_EQ(textures.size(), 3u);
  int plainTags = 0, placed = 0;
  for (Tessera::BaseTag* t : textures) {
    Tessera::BaseContainer* c = t->GetDataContainer();
    const Tessera::GeListNode* m = c->GetLinkTarget(1010);
    if (m == quad.first) {
      ++plainTags;
      EXPECT_EQ(c->GetInt32(1004, 0), 3);
      EXPECT_EQ(c->GetVector(1012).y, 4.0);
    } else {
      ++placed;
      // Through the materials object, with UVW tags made: projection 6.
      EXPECT_EQ(c->GetInt32(1004, 0), 6);
      EXPECT_TRUE(m == quad.second || m == quad.own);
      EXPECT_EQ(c->GetInt32(1201, -1), m == quad.second ? 7 : 0);
    }
  }
  EXPECT_EQ(plainTags, 1);
  EXPECT_EQ(placed, 2);
  builder->FreeObject(object);
  for (Tessera::BaseMaterial* m : {quad.first, quad.second, quad.own}) materials->FreeElement(m);
  materials->Release();
}

TEST_F(LumatraceHostTest, AllEnginePortsTakenAnswers114) {
  std::vector<int> sockets;
  for (int p = 1234; p < 1254; ++p) {
    // Listening holders, which even a port's closing connections do not
    // keep from binding.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(p));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 1) != 0) {
      ::close(s);
      continue;  // taken already by someone else: still not free
    }
    sockets.push_back(s);
  }
  {
    ydhost::ModuleScope scope(host, module);
    EXPECT_EQ(device->StartEngine(), 114);
    EXPECT_TRUE(device->GetEngineAddress().IsEmpty());
  }
  for (int s : sockets) ::close(s);
}

TEST_F(LumatraceHostTest, CamerasAndMeshesReadBackFromTheSavedFile) {
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = BoxScene();
  const double off[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  Tessera::BaseObject* second = nullptr;
  ASSERT_EQ(builder->CreateCamera(0, doc, nullptr, true, off, x, y, z, 90.f, 10, false, 8, TXString("Wide"), true,
                                  &second),
            0);
  Tessera::BaseObject* parallel = nullptr;
  ASSERT_EQ(builder->CreateCamera(0, doc, nullptr, false, off, x, y, z, 2.5f, 10, false, 9, TXString("Plan"), false,
                                  &parallel),
            0);
  struct Panorama : IZentrikRenderOutput {
    int32_t GetOutputKind() override { return kind; }
    TXString GetOutputPath() override { return TXString("/tmp/pano.jpg"); }
    int32_t GetWidth() override { return 320; }
    int32_t GetHeight() override { return 200; }
    double GetAngle(int32_t n) override { return 10.0 * (n + 1); }
    int32_t GetValue(int32_t n) override { return 7 + n; }
    int32_t kind = 3;
  } panorama;
  ASSERT_EQ(builder->ApplyRenderOutput(doc, &panorama), 0);
  const std::string path = (fs::temp_directory_path() / ("lumatrace_cams_" + std::to_string(::getpid()) + ".zmd"));
  ASSERT_EQ(builder->SaveDocument(doc, TXString(path.c_str()), 1), 0);
  EXPECT_EQ(builder->SaveDocument(doc, TXString("/nonexistent-folder/x.zmd"), 1), 201);
  builder->FreeDocument(doc);

  Tessera::BaseDocument* back = Tessera::LoadDocument(Tessera::FilePath(path.c_str()), 3);
  ASSERT_NE(back, nullptr);
  std::vector<Tessera::BaseObject*> cameras, polys;
  for (Tessera::BaseObject* o = back->GetFirstObject(); o; o = o->GetNext()) {
    if (o->GetType() == Tessera::CameraIds::kType) cameras.push_back(o);
    if (Tessera::PolygonObject::ToPolygonObject(o)) polys.push_back(o);
  }
  ASSERT_EQ(cameras.size(), 3u);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(back->GetSceneCamera() != nullptr, true);
  // Output kind 3: 270 to 630 degrees in radians, JPEG in the save options.
  const Tessera::BaseContainer* rd = back->GetActiveRenderData()->GetDataContainer();
  EXPECT_EQ(rd->GetInt32(5033, 0), 1150);
  EXPECT_NEAR(rd->GetFloat(5044, 0), 270 * M_PI / 180, 1e-12);
  EXPECT_NEAR(rd->GetFloat(5045, 0), 630 * M_PI / 180, 1e-12);
  EXPECT_EQ(rd->GetContainerCopy(5702).GetInt32(10010, 0), 1785750887);
  EXPECT_EQ(rd->GetFloat(5008, 0), 320);
  // The output path as the file name the render settings keep there.
  ASSERT_EQ(rd->GetData(5041).GetType(), Tessera::kDataFilePath);
  std::string output;
  const Tessera::String& outputText = rd->GetData(5041).GetFilePath().GetText();
  for (int32_t i = 0; i < outputText.GetLength(); ++i) output.push_back(char(outputText.GetAt(i)));
  EXPECT_NE(output.find("pano.jpg"), std::string::npos) << output;
  const Tessera::BaseContainer* c60 = cameras[0]->GetDataContainer();
  EXPECT_EQ(c60->GetFloat(500, 0), 50);
  EXPECT_NEAR(c60->GetFloat(1006, 0), 100 * std::tan(30 * M_PI / 180), 1e-5);
  EXPECT_NEAR(cameras[0]->GetLocalMatrix().off.z, -300, 1e-4);
  const Tessera::BaseContainer* c90 = cameras[1]->GetDataContainer();
  EXPECT_NEAR(c90->GetFloat(1006, 0), 100, 1e-5);
  EXPECT_EQ(c90->GetInt32(1160, 0), 1);
  EXPECT_EQ(c90->GetFloat(1311, 0), 10);
  const Tessera::BaseContainer* cp = cameras[2]->GetDataContainer();
  EXPECT_EQ(cp->GetInt32(1001, -1), 1);
  EXPECT_EQ(cp->GetFloat(500, 0), 36);
  EXPECT_EQ(cp->GetFloat(1006, 0), 36);
  EXPECT_EQ(cp->GetFloat(1000, 0), 2.5);
  EXPECT_TRUE(cameras[2]->GetName() == Tessera::String("Plan"));
  // The unique id under the application id plus the kind.
  const uint8_t* id = nullptr;
  int64_t length = 0;
  ASSERT_TRUE(cameras[2]->FindUniqueID(kApplicationID, &id, &length));
  ASSERT_EQ(length, 4);
  EXPECT_EQ(id[0], 9);
  // Host (50, 0, 50) is library (50, 50, 0).
  auto* poly = Tessera::PolygonObject::ToPolygonObject(polys[0]);
  EXPECT_EQ(poly->GetPoints()[2].x, 50);
  EXPECT_EQ(poly->GetPoints()[2].y, 50);
  EXPECT_EQ(poly->GetPoints()[2].z, 0);
  Tessera::BaseDocument::Free(back);
  fs::remove(path);
}

// A camera made with the host's lens record carries the lens values; the
// second focus values only when the record's byte c is set, and a parallel
// camera reads no lens.
TEST_F(LumatraceHostTest, CamerasWithALensTakeTheHostsLensValues) {
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = builder->CreateDocument();
  ASSERT_NE(doc, nullptr);
  const double off[3] = {5, -2, 40}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ZentrikCameraLens lens;
  lens.a = 35, lens.b = 2.8, lens.c = 0, lens.d = 7, lens.e = 1, lens.f = 1.5, lens.g = 0.25, lens.notRead = 99;
  lens.h = 40, lens.i = 60, lens.j = 80;
  const struct {
    uint8_t c;
    bool perspective;
  } cases[] = {{0, true}, {3, true}, {3, false}};
  for (const auto& k : cases) {
    lens.c = k.c;
    Tessera::BaseObject* camera = nullptr;
    ASSERT_EQ(builder->CreateCameraWithLens(lens, 0, doc, nullptr, k.perspective, off, x, y, z, 45.f, 12, false, 4,
                                            TXString("Lens"), false, &camera),
              0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetDocument(), doc);
    EXPECT_NEAR(camera->GetLocalMatrix().off.z, 40, 1e-6);
    EXPECT_NEAR(camera->GetLocalMatrix().off.x, 5, 1e-6);
    // The same camera without a lens shows what the lens leaves alone.
    Tessera::BaseObject* plain = nullptr;
    ASSERT_EQ(builder->CreateCamera(0, doc, nullptr, k.perspective, off, x, y, z, 45.f, 12, false, 5,
                                    TXString("Plain"), false, &plain),
              0);
    const Tessera::BaseContainer* c = camera->GetDataContainer();
    const Tessera::BaseContainer* p = plain->GetDataContainer();
    EXPECT_EQ(c->GetFloat(1311, 0), 12);
    if (!k.perspective) {
      EXPECT_EQ(c->GetFloat(1000, 0), 45);
      for (int32_t idOf : {1010, 1201, 1231, 1211, 1321, 1322, 1341, 1303})
        EXPECT_EQ(c->GetFloat(idOf, -1), p->GetFloat(idOf, -1)) << idOf;
      for (int32_t idOf : {1220, 1300, 1301}) EXPECT_EQ(c->GetInt32(idOf, -1), p->GetInt32(idOf, -1)) << idOf;
      continue;
    }
    EXPECT_EQ(c->GetFloat(1010, 0), 35);
    EXPECT_EQ(c->GetFloat(1201, 0), 2.8);
    EXPECT_EQ(c->GetInt32(1220, -1), 1);
    EXPECT_EQ(c->GetFloat(1231, 0), 1.5);
    EXPECT_EQ(c->GetFloat(1211, 0), 0.25);
    EXPECT_DOUBLE_EQ(c->GetFloat(1321, 0), 0.6);
    EXPECT_DOUBLE_EQ(c->GetFloat(1322, 0), 0.8);
    EXPECT_DOUBLE_EQ(c->GetFloat(1341, 0), 0.4);
    EXPECT_EQ(c->GetInt32(1300, -1), k.c ? 1 : p->GetInt32(1300, -1)) << int(k.c);
    EXPECT_EQ(c->GetInt32(1301, -1), k.c ? 3 : p->GetInt32(1301, -1)) << int(k.c);
    EXPECT_EQ(c->GetFloat(1303, -1), k.c ? 7 : p->GetFloat(1303, -1)) << int(k.c);
  }
  builder->FreeDocument(doc);
}

TEST_F(LumatraceHostTest, RenderCommandWritesHdrPngAndZmdAndTheEngineExportsCollada) {
  const std::string out = Run(
      "scene-extrude block -50 50 -50 -50 50 -50 50 50 -50 50\n"
      "scene-camera 0 -400 0 0 0 0 perspective\n"
      "render lt_render.hdr lt_render.png 80 60 zmd lt_render.zmd\n"
      "zmd-export lt_render.dae dae\n");
  EXPECT_NE(out.find("rendered 1 objects at 80 x 60"), std::string::npos) << out;
  int w = 0, h = 0, n = 0;
  float* hdr = stbi_loadf(Out("lt_render.hdr").c_str(), &w, &h, &n, 3);
  ASSERT_NE(hdr, nullptr);
  ASSERT_EQ(w, 80);
  ASSERT_EQ(h, 60);
  // The block's front face fills the middle; the corners stay black.
  EXPECT_GT(hdr[(30 * 80 + 40) * 3], 0.1f);
  EXPECT_EQ(hdr[0], 0.0f);
  EXPECT_EQ(hdr[(59 * 80 + 79) * 3], 0.0f);
  stbi_image_free(hdr);
  // OpenImageIO reads the same file: its size, three float channels, and
  // the same largest value stb_image read within RGBE precision.
  {
    FILE* p = ::popen(("oiiotool --stats " + Out("lt_render.hdr") + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string stats;
    char line[512];
    while (std::fgets(line, sizeof line, p)) stats += line;
    ::pclose(p);
    EXPECT_NE(stats.find("80 x   60, 3 channel, float hdr"), std::string::npos) << stats;
    double maxR = 0;
    const size_t at = stats.find("Stats Max: ");
    ASSERT_NE(at, std::string::npos) << stats;
    std::sscanf(stats.c_str() + at, "Stats Max: %lf", &maxR);
    EXPECT_GT(maxR, 0.1);
    EXPECT_LE(maxR, 1.0);
  }
  int pw = 0, ph = 0;
  unsigned char* png = stbi_load(Out("lt_render.png").c_str(), &pw, &ph, &n, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(pw, 80);
  EXPECT_GT(png[(30 * 80 + 40) * 3], 100);
  stbi_image_free(png);
  // The ZMD file: the block's corners in library axes, the camera at (0, 0, -400).
  Tessera::BaseDocument* doc = Tessera::LoadDocument(Tessera::FilePath(Out("lt_render.zmd").c_str()), 3);
  ASSERT_NE(doc, nullptr);
  Tessera::BaseObject* camera = doc->GetSceneCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->GetLocalMatrix().off.z, -400, 1e-6);
  // The picture's size and file are the document's render output.
  double w0 = 0, h0 = 0;
  ASSERT_NE(doc->GetActiveRenderData(), nullptr);
  doc->GetActiveRenderData()->GetOutputSize(&w0, &h0, nullptr, nullptr);
  EXPECT_EQ(w0, 80);
  EXPECT_EQ(h0, 60);
  EXPECT_EQ(doc->GetActiveRenderData()->GetDataContainer()->GetInt32(1452452531, 0), 60);
  EXPECT_NEAR(camera->GetLocalMatrix().v3.z, 1, 1e-6);
  auto* poly = Tessera::PolygonObject::ToPolygonObject(doc->GetFirstObject());
  ASSERT_NE(poly, nullptr);
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  for (int i = 0; i < poly->GetPointCount(); ++i) {
    const Tessera::Vector& p = poly->GetPoints()[i];
    const double v[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
  }
  EXPECT_EQ(lo[0], -50);
  EXPECT_EQ(hi[1], 50);   // host height is library y
  EXPECT_EQ(lo[2], -50);  // host y is library z
  // The block's fill colour as a material of the document, put on it by a
  // texture tag.
  Tessera::BaseMaterial* material = doc->GetFirstMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetNext(), nullptr);
  Tessera::BaseTag* texture = poly->FindTag(5616);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetDataContainer()->GetLinkTarget(1010), material);
  Tessera::BaseDocument::Free(doc);
  // assimp reads the engine's COLLADA export: one mesh of the block's 8 corners.
  FILE* p = ::popen(("assimp info " + Out("lt_render.dae") + " 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string info;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) info += buf;
  ::pclose(p);
  EXPECT_NE(info.find("Meshes:             1"), std::string::npos) << info;
  EXPECT_NE(info.find("Vertices:           8"), std::string::npos) << info;
}

// Renders one after another in one process, each starting and ending its
// engine: with the first free port held while the first render starts, the
// next render's engine takes that port once it is free, and every render
// reaches its own engine.
TEST_F(LumatraceHostTest, RendersOneAfterAnotherEachReachTheirEngine) {
  int32_t free = 0;
  ASSERT_TRUE(Lumatrace::FindFreePort(1234, 20, free));
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(free));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port may still carry the last test's closing connections.
  const int reuse = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(holder, 8), 0);
  // The holder ends every connection at once, so that a question asked there
  // before the first start is answered "no engine" rather than left waiting.
  std::atomic<bool> stop{false};
  std::thread refuser([&] {
    while (!stop) {
      pollfd p{holder, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        const int c = ::accept(holder, nullptr, nullptr);
        if (c >= 0) ::close(c);
      }
    }
  });
  const std::string scene =
      "scene-extrude block -50 50 -50 -50 50 -50 50 50 -50 50\n"
      "scene-camera 0 -400 0 0 0 0 perspective\n";
  std::string out = Run(scene + "render lt_first.hdr lt_first.png 40 30\n");
  EXPECT_NE(out.find("rendered 1 objects at 40 x 30"), std::string::npos) << out;
  stop = true;
  refuser.join();
  ::close(holder);
  out = Run(scene + "render lt_second.hdr lt_second.png 40 30\nrender lt_third.hdr lt_third.png 40 30\n");
  EXPECT_NE(out.find("wrote " + Out("lt_second.hdr")), std::string::npos) << out;
  EXPECT_NE(out.find("wrote " + Out("lt_third.hdr")), std::string::npos) << out;
  for (const char* name : {"lt_first.hdr", "lt_second.hdr", "lt_third.hdr"}) {
    int w = 0, h = 0, n = 0;
    float* hdr = stbi_loadf(Out(name).c_str(), &w, &h, &n, 3);
    ASSERT_NE(hdr, nullptr) << name;
    EXPECT_GT(hdr[(15 * 40 + 20) * 3], 0.1f) << name;
    stbi_image_free(hdr);
  }
  // Each render ended its engine.
  engineEnded = true;
}

// The session's background as the scene's environment, read back from the
// saved file: a picture as an image sky with its seam behind the camera, a
// gradient as a cloud sky turned towards the first light with the sun on.
TEST_F(LumatraceHostTest, TheBackgroundBecomesTheScenesSkyAndTheSunFollowsTheLight) {
  auto findType = [](Tessera::BaseDocument* doc, int32_t type) -> Tessera::BaseObject* {
    for (Tessera::BaseObject* o = doc->GetFirstObject(); o; o = static_cast<Tessera::BaseObject*>(o->GetNext()))
      if (o->GetType() == type) return o;
    return nullptr;
  };
  std::string out = Run(
      "scene-extrude block -50 50 -50 -50 50 -50 50 50 -50 50\n"
      "scene-camera 0 -400 0 0 0 0 perspective\n"
      "scene-background picture lt_env.png\n"
      "render lt_env.hdr lt_env_r.png 40 30 zmd lt_env.zmd\n");
  EXPECT_NE(out.find("rendered 1 objects"), std::string::npos) << out;
  Tessera::BaseDocument* doc = Tessera::LoadDocument(Tessera::FilePath(Out("lt_env.zmd").c_str()), 3);
  ASSERT_NE(doc, nullptr);
  Tessera::BaseObject* sky = findType(doc, 5105);
  ASSERT_NE(sky, nullptr);
  Tessera::BaseTag* texture = sky->FindTag(5616);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetDataContainer()->GetFloat(1000, 9), 0.5);
  auto* material = dynamic_cast<Tessera::BaseList2D*>(texture->GetDataContainer()->GetLinkTarget(1010));
  ASSERT_NE(material, nullptr);
  auto* bitmap = dynamic_cast<Tessera::BaseShader*>(material->GetDataContainer()->GetLinkTarget(8000));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetType(), 5833);
  EXPECT_EQ(findType(doc, 1011146), nullptr);
  Tessera::BaseDocument::Free(doc);

  out = Run(
      "scene-extrude block -50 50 -50 -50 50 -50 50 50 -50 50\n"
      "scene-camera 0 -400 0 0 0 0 perspective\n"
      "scene-light 1 0 300 500\n"
      "scene-background gradient 0.2 0.3 0.8 1 1 1\n"
      "render lt_sky.hdr lt_sky.png 40 30 zmd lt_sky.zmd\n");
  EXPECT_NE(out.find("wrote " + Out("lt_sky.hdr")), std::string::npos) << out;
  doc = Tessera::LoadDocument(Tessera::FilePath(Out("lt_sky.zmd").c_str()), 3);
  ASSERT_NE(doc, nullptr);
  sky = findType(doc, 1011146);
  ASSERT_NE(sky, nullptr);
  Tessera::BaseContainer* c = sky->GetDataContainer();
  EXPECT_EQ(c->GetInt32(25000, 9), 1);  // the sun is on
  EXPECT_EQ(c->GetInt32(25013, 9), 1);
  EXPECT_EQ(c->GetInt32(11005, 9), 1);  // cloud preset 1
  EXPECT_EQ(c->GetInt32(15005, 9), 0);
  EXPECT_EQ(c->GetFloat(24005, 9), 1.5);  // haze 7.5: the top of the range
  // The light at (0, 300) in plan: a quarter turn from +x.
  EXPECT_NEAR(sky->GetRelativeRotation().x, M_PI / 2, 1e-6);
  Tessera::BaseDocument::Free(doc);
}

// The host's background kinds as sky and background objects under the
// parent with their materials in the document.
TEST_F(LumatraceHostTest, BackgroundKindsMakeTheirSkyAndBackgroundObjects) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  const ZentrikHostColor a{255, 0, 0}, b{0, 255, 0}, c{0, 0, 255}, d{255, 255, 255};
  auto children = [](Tessera::BaseObject* parent) {
    std::vector<int32_t> types;
    for (auto* o = static_cast<Tessera::BaseObject*>(parent->GetDown()); o;
         o = static_cast<Tessera::BaseObject*>(o->GetNext()))
      types.push_back(o->GetType());
    return types;
  };
  auto materialCount = [](Tessera::BaseDocument* doc) {
    int n = 0;
    for (Tessera::BaseMaterial* m = doc->GetFirstMaterial(); m; m = static_cast<Tessera::BaseMaterial*>(m->GetNext()))
      ++n;
    return n;
  };
  const struct {
    int16_t kind;
    int32_t result;
    std::vector<int32_t> made;
  } cases[] = {{6, 0, {5122}}, {15, 1, {5105}}, {4, 0, {5105, 5122}}, {1, 0, {5105, 5122}}, {2, 0, {5105}}};
  for (const auto& k : cases) {
    Tessera::BaseDocument* doc = builder->CreateDocument();
    ASSERT_NE(doc, nullptr);
    Tessera::BaseObject* parent = Tessera::AllocListElementByType(5140);
    ASSERT_EQ(builder->InsertObject(doc, parent), 0);
    EXPECT_EQ(materials->CreateBackground(doc, parent, nullptr, k.kind, true, true, true, false, false, a, b, c, d),
              k.result)
        << k.kind;
    EXPECT_EQ(children(parent), k.made) << k.kind;
    EXPECT_EQ(materialCount(doc), int(k.made.size())) << k.kind;
    auto* first = static_cast<Tessera::BaseObject*>(parent->GetDown());
    ASSERT_NE(first, nullptr);
    Tessera::BaseTag* texture = first->FindTag(5616);
    ASSERT_NE(texture, nullptr) << k.kind;
    auto* m = dynamic_cast<Tessera::Material*>(texture->GetDataContainer()->GetLinkTarget(1010));
    ASSERT_NE(m, nullptr);
    if (k.kind == 6) {
      EXPECT_EQ(m->GetDataContainer()->GetVector(2100), Tessera::Vector(1, 1, 1));  // white
      EXPECT_TRUE(m->GetChannelState(0));
    }
    if (k.kind == 15 || k.kind == 4) {
      Tessera::BaseTag* comp = first->FindTag(5637);
      ASSERT_NE(comp, nullptr);
      EXPECT_EQ(comp->GetDataContainer()->GetInt32(1017, 9), 0);
      EXPECT_EQ(comp->GetDataContainer()->GetInt32(1002, 9), 0);
    }
    if (k.kind == 4) {
      auto* back = static_cast<Tessera::BaseObject*>(first->GetNext());
      auto* bm = dynamic_cast<Tessera::Material*>(back->FindTag(5616)->GetDataContainer()->GetLinkTarget(1010));
      ASSERT_NE(bm, nullptr);
      auto* gradient = dynamic_cast<Tessera::BaseList2D*>(bm->GetDataContainer()->GetLinkTarget(8000));
      ASSERT_NE(gradient, nullptr);
      EXPECT_EQ(gradient->GetType(), 1011100);
      EXPECT_EQ(gradient->GetDataContainer()->GetInt32(1001, 0), 2001);
    }
    // Only the background material of the marked kinds takes the module's
    // name for it (string list 13000).
    EXPECT_EQ(m->GetName() == Tessera::String("Background"), k.kind == 2) << k.kind;
    if (k.kind == 2) {  // no record: a plain sky, marked, seen by the camera with e
      Tessera::BaseTag* comp = first->FindTag(5637);
      ASSERT_NE(comp, nullptr);
      EXPECT_EQ(comp->GetDataContainer()->GetInt32(1002, 9), 1);
      EXPECT_EQ(comp->GetDataContainer()->GetInt32(1128, 9), 0);
    }
    builder->FreeDocument(doc);
  }
  EXPECT_EQ(materials->CreateBackground(nullptr, nullptr, nullptr, 6, false, false, false, false, false, a, b, c, d), 1);
}

TEST_F(LumatraceHostTest, SyncServiceDeliversTheDocumentToTheStoredScene) {
  fs::remove_all(Out("lt_sketa"));
  const std::string out = Run(
      "scene-extrude block 0 30 10 20 50 20 50 60 10 60\n"
      "sketa-start 3 2\n"
      "sketa-play 3\n"
      "sketa-dump 3 lt_sketa\n"
      "sketa-stop 3\n");
  EXPECT_NE(out.find("to 1 subscribers; render mode 2"), std::string::npos) << out;
  EXPECT_NE(out.find("1 objects, 1 parts, 1 materials"), std::string::npos) << out;
  std::ifstream obj(Out("lt_sketa/zr_sketa_scene_tess000.obj"));
  ASSERT_TRUE(obj.good());
  // The module writes its summary into the current directory, which the
  // session makes the dump's folder for the call.
  EXPECT_TRUE(fs::exists(Out("lt_sketa/zr_sketa_scene_data.txt")));
  EXPECT_FALSE(fs::exists("zr_sketa_scene_data.txt"));
  std::string line;
  double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
  int vertices = 0;
  while (std::getline(obj, line)) {
    double v[3];
    if (std::sscanf(line.c_str(), "v %lf %lf %lf", &v[0], &v[1], &v[2]) != 3) continue;
    ++vertices;
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
  }
  EXPECT_EQ(vertices, 8);
  // The block in host coordinates: x 10 to 50, y 20 to 60, z 0 to 30.
  EXPECT_EQ(lo[0], 10);
  EXPECT_EQ(hi[0], 50);
  EXPECT_EQ(lo[1], 20);
  EXPECT_EQ(hi[1], 60);
  EXPECT_EQ(lo[2], 0);
  EXPECT_EQ(hi[2], 30);
  // Stopped: a new play reaches no one.
  const std::string again = Run("sketa-play 3\n");
  EXPECT_NE(again.find("to 0 subscribers"), std::string::npos) << again;
}


// Export options as the host keeps them, every flag starting at `start`.
struct HostExportOptions : IZMDExportOptions {
  explicit HostExportOptions(bool start) {
#define START(name) name = start;
    ZENTRIK_EXPORT_FLAGS(START)
#undef START
  }
  void GetFormatChoice(int32_t& c, int32_t& s) override { c = choice, s = setting; }
#define FLAG(name)                             \
  bool name = false;                           \
  bool Get##name() override { return name; }   \
  void Set##name(bool v) override { name = v; }
  ZENTRIK_EXPORT_FLAGS(FLAG)
#undef FLAG
  void GetDialogTitle(TXString& t) override { t = title; }
  void SetFormatChoice(int32_t c, int32_t s) override { choice = c, setting = s; }
  std::vector<bool> Flags() const {
    std::vector<bool> out;
#define LIST(name) out.push_back(name);
    ZENTRIK_EXPORT_FLAGS(LIST)
#undef LIST
    return out;
  }
  int32_t choice = 13, setting = 4;
  TXString title{"Export Scene"};
};

// The host's format pop-up: answers the choice a test sets, logs the calls.
struct FakeChoicePopup : IChoicePopupService {
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return count ? --count : 0; }
  void Attach(int32_t, int32_t control, int32_t, bool) override { log.push_back("attach " + std::to_string(control)); }
  void Detach() override { log.push_back("detach"); }
  void GetChoice(int32_t* c, int32_t* s) override { *c = choice, *s = setting; }
  void SetChoice(int32_t c, int32_t s) override { log.push_back("set " + std::to_string(c) + " " + std::to_string(s)); }
  void EditSetting(int32_t c, int32_t) override { log.push_back("edit " + std::to_string(c)); }
  uint32_t count = 0;
  int32_t choice = 13, setting = 4;
  std::vector<std::string> log;
};

class ExportDialogTest : public LumatraceHostTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // The user's steps, with a look at the dialog before the last one.
  void Script(const std::string& steps, std::function<void(ydhost::UIDialog&)> look) {
    ydhost::UIDialogScript script;
    std::vector<ydhost::UIStep> parsed;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, parsed, &error)) << error;
    ydhost::UIStep call;
    call.verb = "call";
    call.call = std::move(look);
    parsed.insert(parsed.end() - 1, call);
    script.steps = std::move(parsed);
    UI().QueueScript(std::move(script));
  }
  int32_t Show(HostExportOptions& options, int32_t mode) {
    ydhost::ModuleScope scope(host, module);
    return builder->ShowExportDialog(nullptr, &options, mode);
  }
  static bool Enabled(ydhost::UIDialog& d, int32_t control) {
    ydhost::UIControl* c = d.Find(control);
    return c && c->enabled;
  }
};

TEST_F(ExportDialogTest, EngineFormatsSetThreeOptionsOffEvenWhenCancelled) {
  for (int32_t mode : {2, 3}) {
    HostExportOptions options(true);
    std::vector<bool> disabled;
    std::string help;
    Script("cancel", [&](ydhost::UIDialog& d) {
      for (int32_t c : {23, 22, 17, 24}) disabled.push_back(!Enabled(d, c));
      help = ydhost::ToUtf8(d.context);
    });
    EXPECT_EQ(Show(options, mode), 0);
    EXPECT_EQ(disabled, (std::vector<bool>{true, true, true, false})) << mode;
    EXPECT_EQ(help, mode == 2 ? "ExportFBXOptions" : "ExportCOLLADAOptions");
    EXPECT_FALSE(options.CheckOption23);
    EXPECT_FALSE(options.KeepNodeB);
    EXPECT_FALSE(options.CheckOption17);
    // Nothing else changed.
    HostExportOptions expected(true);
    expected.CheckOption23 = expected.KeepNodeB = expected.CheckOption17 = false;
    EXPECT_EQ(options.Flags(), expected.Flags());
  }
}

// Without an options object there is nothing to show or to write back: no
// dialog runs and the answer is "cancelled", for every mode.
TEST_F(ExportDialogTest, NoOptionsObjectRunsNoDialog) {
  bool shown = false;
  Script("ok", [&](ydhost::UIDialog&) { shown = true; });
  for (int32_t mode : {1, 2, 3}) {
    ydhost::ModuleScope scope(host, module);
    EXPECT_EQ(builder->ShowExportDialog(nullptr, nullptr, mode), 0) << mode;
  }
  EXPECT_FALSE(shown);
  EXPECT_EQ(UI().PendingScripts(), 1u);
  HostExportOptions options(false);
  EXPECT_EQ(Show(options, 1), 1);  // the queued user meets the next dialog
  EXPECT_TRUE(shown);
}

TEST_F(ExportDialogTest, OkWritesEveryValueBackAndTheFileModeTraces) {
  for (int32_t mode : {1, 0, 4}) {
    HostExportOptions options(false);
    options.KeepNodeA = true;
    std::string title, help;
    std::vector<bool> enabled;
    Script("set 24 1; set 22 1; ok", [&](ydhost::UIDialog& d) {
      title = ydhost::ToUtf8(d.title);
      help = ydhost::ToUtf8(d.context);
      for (int32_t c : {23, 22, 17}) enabled.push_back(Enabled(d, c));
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(Show(options, mode), 1) << mode;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ZMD Dialog is working\n"), std::string::npos) << mode;
    EXPECT_EQ(title, "Export Scene");
    EXPECT_EQ(help, "ExportZMDOptions");
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(options.ExportMaterials);
    EXPECT_TRUE(options.KeepNodeB);
    EXPECT_TRUE(options.KeepNodeA);
    EXPECT_FALSE(options.GroupByMaterial);
    EXPECT_EQ(options.choice, 13);  // no pop-up service: written back unchanged
    EXPECT_EQ(options.setting, 4);
  }
}

TEST_F(ExportDialogTest, TheFormatPopUpDecidesWhetherItsSettingsCanBeEdited) {
  FakeChoicePopup popup;
  host.AddService(IID_IChoicePopupService, &popup);
  HostExportOptions options(false);
  options.choice = 12, options.setting = 1;
  bool settingsOnFixed = true, settingsOnFree = false;
  popup.choice = 12;
  Script("click 19; ok", [&](ydhost::UIDialog& d) {
    settingsOnFixed = Enabled(d, 6);
    popup.choice = 13, popup.setting = 7;
  });
  EXPECT_EQ(Show(options, 1), 1);
  // The choice the pop-up had when the dialog closed is written back.
  EXPECT_EQ(options.choice, 13);
  EXPECT_EQ(options.setting, 7);
  EXPECT_FALSE(settingsOnFixed);
  ASSERT_GE(popup.log.size(), 2u);
  EXPECT_EQ(popup.log[0], "attach 5");
  EXPECT_EQ(popup.log[1], "set 12 1");
  EXPECT_EQ(popup.log.back(), "detach");  // the dialog let go of it
  EXPECT_EQ(popup.count, 0u);
  popup.log.clear();
  popup.choice = 14;
  Script("click 19; click 6; ok", [&](ydhost::UIDialog& d) { settingsOnFree = Enabled(d, 6); });
  popup.choice = 13;
  EXPECT_EQ(Show(options, 1), 1);
  EXPECT_TRUE(settingsOnFree);
  EXPECT_NE(std::find(popup.log.begin(), popup.log.end(), "edit 13"), popup.log.end());
  host.RemoveService(IID_IChoicePopupService);
}

TEST_F(ExportDialogTest, MaterialsReachExportedMeshesOnlyWhenTheOptionsAskForThem) {
  struct Part : IZentrikMeshProvider {
    int32_t GetPointCount() override { return 4; }
    int32_t GetPolygonCount() override { return 1; }
    int32_t GetNormalCount() override { return 0; }
    int32_t GetPartCount() override { return 1; }
    int32_t GetUVCount() override { return 0; }
    void GetPoint(double out[3], int32_t i) override {
      static const double p[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
      for (int c = 0; c < 3; ++c) out[c] = p[i][c];
    }
    int32_t GetCornerIndex(int32_t corner) override { return corner; }
    void GetNormal(double out[3], int32_t) override { out[0] = out[1] = out[2] = 0; }
    bool GetSmooth() override { return false; }
    bool GetPartMaterial(int32_t, Tessera::BaseMaterial*& m, Tessera::BaseList2D*& link, double& size,
                         ZentrikHostMatrix&, int32_t&, int32_t&, bool& plain) override {
      m = material, link = nullptr, size = 1, plain = false;
      return true;
    }
    Tessera::BaseMaterial* material = nullptr;
  } part;
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  part.material = materials->CreateMaterial();
  auto tagged = [&](int32_t flag, HostExportOptions* options) {
    if (options) {
      Script("ok", [](ydhost::UIDialog&) {});
      builder->ShowExportDialog(nullptr, options, 1);
    }
    builder->SetTextureExportFlag(flag);
    Tessera::BaseObject* o = builder->CreatePolygonObject(&part);
    const bool has = o && o->FindTag(5616);
    builder->FreeObject(o);
    return has;
  };
  EXPECT_TRUE(tagged(0, nullptr));   // not exporting
  EXPECT_FALSE(tagged(1, nullptr));  // exporting without options
  HostExportOptions off(false);
  EXPECT_FALSE(tagged(1, &off));
  HostExportOptions on(false);
  on.ExportMaterials = true;
  EXPECT_TRUE(tagged(1, &on));
  builder->SetTextureExportFlag(0);
  materials->FreeElement(part.material);
  materials->Release();
}


// A ZMD scene beside its pictures, built and saved by this program's copy of
// the scene-file library, then imported by the module.
// The export command with options: the builder's dialog edits the
// document's options (the scripted user picks grouping by material), and the
// saved file holds the objects under one null per material.
TEST_F(ExportDialogTest, TheExportCommandGroupsBySavedOptions) {
  const std::string out = Run(
      "scene-extrude a 0 100 0 0 100 0 100 100 0 100\n"
      "scene-extrude b 0 50 200 0 300 0 300 100 200 100\n"
      "dialog-script set 13 1; ok\n"
      "zmd-export lt_grouped.zmd zmd options\n");
  EXPECT_NE(out.find("export options accepted"), std::string::npos) << out;
  EXPECT_NE(out.find("exported 2 objects as ZMD"), std::string::npos) << out;
  Tessera::BaseDocument* doc = Tessera::LoadDocument(Tessera::FilePath(Out("lt_grouped.zmd").c_str()), 3);
  ASSERT_NE(doc, nullptr);
  Tessera::BaseObject* model = doc->GetFirstObject();
  while (model && !(model->GetName() == Tessera::String("Model"))) model = model->GetNext();
  ASSERT_NE(model, nullptr);
  Tessera::BaseObject* group = model->GetDown();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetType(), 5140);
  EXPECT_EQ(group->GetNext(), nullptr);  // one material, one group
  EXPECT_NE(group->FindTag(5616), nullptr);
  int grouped = 0;
  for (Tessera::BaseObject* o = group->GetDown(); o; o = o->GetNext()) {
    EXPECT_EQ(o->FindTag(5616), nullptr);  // the material comes from the group
    ++grouped;
  }
  EXPECT_EQ(grouped, 2);
  Tessera::BaseDocument::Free(doc);
  fs::remove(Out("lt_grouped.zmd"));
}

// A legacy wood kind becomes an image record showing the materials
// object's preset picture, which the host holds as an image of the document.
TEST_F(LumatraceHostTest, LegacyWoodKindsTakeThePresetPicture) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  auto& sdk = host.SDK();
  KDObjectHandle texture = sdk.Get<YDFC::SDKOps::CreateTexture>()->operator()();
  KDObjectHandle wood = sdk.Get<YDFC::SDKOps::CreateShaderRecord>()->operator()(texture, 1, 27);
  ASSERT_NE(wood, nullptr);
  {
    ydhost::ModuleScope scope(host, module);
    EXPECT_EQ(materials->UpgradeTextureShaders(texture), 0);
  }
  KDObjectHandle image = sdk.Get<YDFC::SDKOps::GetShaderRecord>()->operator()(texture, 1);
  ASSERT_NE(image, nullptr);
  const auto& v = host.Doc().Get(image)->record->values;
  EXPECT_EQ(v[1].integer, 41);
  EXPECT_EQ(v[4].integer, 3);  // tinted by the record's colour
  EXPECT_EQ(v[5].integer, 209);
  EXPECT_EQ(v[6].integer, 160);
  EXPECT_EQ(v[7].integer, 115);
  EXPECT_FALSE(host.Doc().IsValid(wood));
  // Its picture (551) is the preset, an image of the document's resources.
  TaggedValueRecord picture;
  ASSERT_TRUE(sdk.Get<YDFC::SDKOps::GetObjectProperty>()->operator()(image, 551, &picture));
  KDObjectHandle preset = nullptr;
  std::memcpy(&preset, picture.value, sizeof preset);
  ydhost::Object* o = host.Doc().Get(preset);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->type, 14);
  ydhost::ImageInfo info;
  ASSERT_TRUE(ydhost::ImageOf(*o, info));
  EXPECT_EQ(info.width, 64u);
  materials->Release();
}

class TextureImportTest : public LumatraceHostTest {
 protected:
  void SetUp() override {
    LumatraceHostTest::SetUp();
    scene = fs::temp_directory_path() / ("lt_import_" + std::to_string(::getpid())) / "Scene";
    fs::remove_all(scene.parent_path());
    fs::create_directories(scene / "tex");
    fs::create_directories(scene / "a");
    fs::create_directories(scene / "b");
    const fs::path presets = fs::path(YD_PLUGIN_DIR) / "Resources" / "YDLumatrace";
    fs::copy_file(presets / "Oak.png", scene / "tex" / "brick.png");
    std::ofstream(scene / "brick.png") << "not a picture";  // the one in tex/ comes first
    fs::copy_file(presets / "Birch.png", scene / "a" / "wood.png");
    fs::copy_file(presets / "Pine.png", scene / "b" / "wood.png");
    file = scene / "Scene.zmd";
  }
  void TearDown() override {
    fs::remove_all(scene.parent_path());
    LumatraceHostTest::TearDown();
  }
  static void Bitmap(Tessera::Material* m, const std::string& path) {
    Tessera::BaseShader* shader = Tessera::AllocShaderByType(5833);
    shader->SetFileName(Tessera::String(path.c_str(), Tessera::Utf8));
    m->InsertShader(shader, nullptr);
  }
  void WriteScene() {
    Lumatrace::CZentrikSceneBuilder b(nullptr);
    const auto held = std::make_unique<Lumatrace::CZentrikMaterials>(nullptr);  // 11 MB of preset slots
    Lumatrace::CZentrikMaterials& m = *held;
    Tessera::BaseDocument* doc = b.CreateDocument();
    auto add = [&](const char* name) {
      auto* material = dynamic_cast<Tessera::Material*>(m.CreateMaterial());
      material->SetName(Tessera::String(name));
      b.InsertMaterial(doc, material);
      return material;
    };
    Bitmap(add("Brick"), "brick.png");
    add("a/b:c");
    Tessera::Material* oak = add("Oak");
    Bitmap(oak, (scene / "a" / "wood.png").string());
    Bitmap(oak, (scene / "b" / "wood.png").string());
    Bitmap(oak, (scene / "a" / "wood.png").string());
    Bitmap(oak, (scene / "missing.png").string());
    Tessera::Material* lower = add("brick");
    Bitmap(lower, (scene / "a" / "wood.png").string());
    Tessera::BaseMaterial* sketch = m.CreateColoredSketchMaterial({255, 0, 0});
    sketch->SetName(Tessera::String("Sketch"));
    b.InsertMaterial(doc, sketch);
    ASSERT_EQ(b.SaveDocument(doc, TXString(file.string().c_str()), 1), 0);
    b.FreeDocument(doc);
  }
  void Choose(const fs::path& chosen) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen = {chosen};
    ydhost::QueueChooserAnswer(host, answer);
  }
  ydhost::Object* Named(const std::u16string& name) { return host.Doc().Find(host.Doc().FindNamed(name)); }
  std::vector<std::string> ImageNames(ydhost::ObjectId texture) {
    std::vector<std::string> out;
    for (const auto& fill : ydhost::ZMDTextures(host).fills)
      if (fill.texture == texture)
        for (ydhost::ObjectId image : fill.images) out.push_back(ydhost::ToUtf8(host.Doc().Find(image)->name));
    return out;
  }
  fs::path scene, file;
};

TEST_F(TextureImportTest, EveryStandardMaterialBecomesATextureWithItsBitmapsRenamed) {
  WriteScene();
  // The folder name and one texture name are taken already.
  host.Doc().NewResource(ydhost::kFolderNode, u"Scene");
  host.Doc().NewResource(ydhost::kFolderNode, u"Oak");
  Choose(file);
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  {
    ydhost::ModuleScope scope(host, module);
    EXPECT_EQ(materials->ImportZMDTextures(), 0);
  }
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().kind, "open");
  ASSERT_EQ(runs.back().filters.size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(runs.back().filters[0].first), "zmd");
  ydhost::Object* folder = Named(u"Scene-1");
  ASSERT_NE(folder, nullptr);
  // Brick and brick share one texture; a/b:c is cleaned; the sketch
  // material is not imported; Oak was taken.
  ydhost::Object* brick = Named(u"Brick");
  ydhost::Object* cleaned = Named(u"a_b_c");
  ydhost::Object* oak = Named(u"Oak-1");
  ASSERT_NE(brick, nullptr);
  ASSERT_NE(cleaned, nullptr);
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(Named(u"brick"), brick);  // names are found ignoring case
  EXPECT_EQ(ydhost::ToUtf8(brick->name), "brick");  // the later material's name
  EXPECT_EQ(Named(u"Sketch"), nullptr);
  for (ydhost::Object* t : {brick, cleaned, oak}) {
    EXPECT_EQ(t->type, ydhost::kTextureNode);
    EXPECT_EQ(t->links.owner, folder->id) << ydhost::ToUtf8(t->name);
  }
  EXPECT_EQ(ydhost::ZMDTextures(host).fills.size(), 3u);
  EXPECT_EQ(ydhost::ZMDTextures(host).completed.size(), 3u);
  // Two shaders of one file give one bitmap; two files of one name two.
  EXPECT_EQ(ImageNames(oak->id), (std::vector<std::string>{"Oak_wood.png", "Oak_2_wood.png"}));
  // The brick found in the scene's tex folder (the one beside the scene is
  // no picture), then the lower-case material's bitmap in the same entry.
  EXPECT_EQ(ImageNames(brick->id), (std::vector<std::string>{"Brick_brick.png", "brick_wood.png"}));
  EXPECT_TRUE(ImageNames(cleaned->id).empty());
  // The stream the host keeps names the new bitmaps.
  auto stream = oak->tagged.find(ydhost::kZMDMaterialTag);
  ASSERT_NE(stream, oak->tagged.end());
  const std::vector<uint8_t>& bytes = stream->second.items.at(1).bytes;
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseMaterial* read = materials->ReadMaterialFromMemory(bytes.data(), bytes.size(), true, true, true, true);
  ASSERT_NE(read, nullptr);
  std::vector<std::string> files;
  for (auto* s = read->GetFirstShader(); s; s = static_cast<Tessera::BaseList2D*>(s->GetNext()))
    if (auto* shader = dynamic_cast<Tessera::BaseShader*>(s)) {
      const Tessera::String f = shader->GetFileName();
      std::string text;
      for (int32_t i = 0; i < f.GetLength(); ++i) text.push_back(char(f.GetAt(i)));
      files.push_back(text);
    }
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], (scene / "missing.png").string());  // left as it was
  EXPECT_EQ(files[1], "Oak_2_wood.png");
  EXPECT_EQ(files[2], "Oak_wood.png");
  EXPECT_EQ(files[3], "Oak_wood.png");
  materials->FreeElement(read);
  // A texture with a picture shows it in its colour record.
  EXPECT_NE(host.SDK().Get<YDFC::SDKOps::GetShaderRecord>()->operator()(ydhost::Document::HandleOf(brick->id), 1),
            nullptr);
  materials->Release();
}

TEST_F(TextureImportTest, ABitmapFoundNowhereStaysAsItWasAndIsAFailedCheck) {
  const auto held = std::make_unique<Lumatrace::CZentrikMaterials>(nullptr);  // 11 MB of preset slots
  Lumatrace::CZentrikMaterials& m = *held;
  auto* material = dynamic_cast<Tessera::Material*>(m.CreateMaterial());
  ASSERT_NE(material, nullptr);
  const std::string missing = (scene / "missing.png").string();
  Bitmap(material, missing);
  Bitmap(material, "brick.png");
  std::vector<Lumatrace::BitmapRecord> records;
  const int64_t stops = tessera_test::DebugStopCount();
  ASSERT_TRUE(Lumatrace::CollectMaterialBitmaps(scene.string(), "Wall", records, material->GetFirstShader()));
  EXPECT_EQ(tessera_test::DebugStopCount(), stops + 1);  // the missing file only
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].target, "Wall_brick.png");
  std::vector<Tessera::String> names;
  for (auto* s = material->GetFirstShader(); s; s = static_cast<Tessera::BaseList2D*>(s->GetNext()))
    if (auto* shader = dynamic_cast<Tessera::BaseShader*>(s)) names.push_back(shader->GetFileName());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(std::count(names.begin(), names.end(), Tessera::String(missing.c_str(), Tessera::Utf8)), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), Tessera::String("Wall_brick.png")), 1);
  m.FreeElement(material);
}

TEST_F(TextureImportTest, TheMenuCommandWrapsTheImportInAnUndoEventAndTellsOfNewResources) {
  WriteScene();
  ydhost::Extensions::Entry* menu =
      ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"ImportZMDTextures");
  ASSERT_NE(menu, nullptr);
  // Cancelled: nothing imported, still one undo event and the notice.
  ydhost::ChooserAnswer no;
  ydhost::QueueChooserAnswer(host, no);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  EXPECT_EQ(Named(u"Scene"), nullptr);
  EXPECT_EQ(ydhost::ZMDTextures(host).resourcesChanged, 1);
  Choose(file);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  EXPECT_NE(Named(u"Scene"), nullptr);
  EXPECT_NE(Named(u"Oak"), nullptr);
  EXPECT_EQ(ydhost::ZMDTextures(host).resourcesChanged, 2);
  // Each entry's name is the dialog's status line, its third.
  ASSERT_FALSE(ydhost::Progress(host).dialogs.empty());
  const std::vector<std::u16string>& shown = ydhost::Progress(host).dialogs.back()->shownLines;
  EXPECT_NE(std::find(shown.begin(), shown.end(), u"3:Oak"), shown.end());
  for (const std::u16string& line : shown) EXPECT_EQ(line.substr(0, 2), u"3:");
  // A file that is no scene: an empty folder, and nothing said by the
  // module; the host says the chosen file is no scene file.
  const fs::path junk = scene / "Junk.zmd";
  std::ofstream(junk) << "junk";
  Choose(junk);
  ydhost::Extensions::Of(host).RunMenu(*menu);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("Junk.zmd, which is no ZMD scene file"), std::string::npos) << violations[0];
  violations.clear();
  ydhost::Object* folder = Named(u"Junk");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(ydhost::ZMDTextures(host).fills.size(), 3u);
}


// The sketch styles against the module's own preset library, installed
// beside the engine as the host does.
class SketchPresetTest : public LumatraceHostTest {
 protected:
  void SetUp() override {
    LumatraceHostTest::SetUp();
    const fs::path library = fs::path(YD_PLUGIN_DIR) / "Resources" / "YDLumatrace" / "SketchPresets.zmd";
    ASSERT_TRUE(fs::is_regular_file(library));
    const fs::path target = ydhost::Roots(host).application / "Zenrender" / "SketchPresets.zmd";
    std::error_code ec;
    fs::remove(target, ec);
    fs::create_symlink(library, target);
    texture = host.SDK().Get<YDFC::SDKOps::CreateTexture>()->operator()();
  }
  // A host style record of kind k with the real x and a colour (a record
  // whose fields 4 to 7 are a real and integers, its kind set to k).
  KDObjectHandle Style(int32_t k, double x, int red, int green, int blue) {
    KDObjectHandle r = host.SDK().Get<YDFC::SDKOps::CreateShaderRecord>()->operator()(texture, 1, 5);
    auto& v = host.Doc().Get(r)->record->values;
    v[1].integer = k;
    v[3].real = x;
    v[4].integer = red, v[5].integer = green, v[6].integer = blue;
    return r;
  }
  KDObjectHandle Record(int32_t family, int32_t kind) {
    return host.SDK().Get<YDFC::SDKOps::CreateShaderRecord>()->operator()(texture, family, kind);
  }
  std::pair<int32_t, int32_t> KindOf(KDObjectHandle r) {
    auto& v = host.Doc().Get(r)->record->values;
    return {v[0].integer, v[1].integer};
  }
  static int SketchPosts(Tessera::BaseDocument* doc) {
    int n = 0;
    for (auto* vp = doc->GetActiveRenderData()->GetFirstVideoPost(); vp; vp = vp->GetNext())
      n += vp->GetType() == 1011015;
    return n;
  }
  static std::string Name(Tessera::BaseList2D* e) {
    std::string out;
    const Tessera::String& n = e->GetName();
    for (int32_t i = 0; i < n.GetLength(); ++i) out.push_back(char(n.GetAt(i)));
    return out;
  }
  KDObjectHandle texture = nullptr;
};

TEST_F(SketchPresetTest, TheLibraryIsReadOnceAndListsItsPresets) {
  ydhost::ModuleScope scope(host, module);
  EXPECT_EQ(builder->GetPresetCount(), 0);  // not loaded yet, though the file is there
  TXString name;
  builder->GetPresetName(name, 0);
  EXPECT_TRUE(name.IsEmpty());
  ASSERT_TRUE(builder->LoadPresetLibrary());
  EXPECT_TRUE(builder->LoadPresetLibrary());
  EXPECT_EQ(builder->GetPresetCount(), 31);
  builder->GetPresetName(name, 0);
  EXPECT_EQ(name.GetStdString(), "Pencil");
  builder->GetPresetName(name, 13);
  EXPECT_EQ(name.GetStdString(), "Rough Sketch");
  builder->GetPresetName(name, 31);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(SketchPresetTest, StyleKindsPickTheirPresetAndColourIt) {
  ydhost::ModuleScope scope(host, module);
  ASSERT_TRUE(builder->LoadPresetLibrary());
  Tessera::BaseDocument* doc = builder->CreateDocument();
  struct Case {
    int32_t kind;
    const char* preset;
    bool coloured;
    Tessera::Vector colour;
  };
  for (const Case& c : {Case{12, "Pencil", false, {}}, Case{26, "Rough Sketch", false, {}},
                        Case{14, "Soft Pencil", true, {1, 0, 0}}, Case{35, "Bold Outline", true, {1, 1, 1}}}) {
    Tessera::BaseObject* object = builder->CreateNullObject();
    builder->InsertObject(doc, object);
    Tessera::BaseMaterial* m = builder->ApplySketchStyle(doc, object, Style(c.kind, 2.0, 255, 0, 0), 0.5, 0, true, 0);
    ASSERT_NE(m, nullptr) << c.kind;
    EXPECT_EQ(Name(m), c.preset);
    Tessera::BaseTag* tag = object->FindTag(1011012);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetDataContainer()->GetLinkTarget(10071), m);  // the copy, not the library's
    EXPECT_EQ(tag->GetDataContainer()->GetInt32(120021, 0), 1);
    EXPECT_EQ(tag->GetDataContainer()->GetInt32(120004, 0), 2);
    if (c.coloured) {
      EXPECT_DOUBLE_EQ(m->GetDataContainer()->GetFloat(60001, 0), 1.0) << c.kind;
      EXPECT_EQ(m->GetDataContainer()->GetVector(50001), c.colour) << c.kind;
    } else {
      // The library's own width stays.
      EXPECT_NE(m->GetDataContainer()->GetFloat(60001, 0), 1.0) << c.kind;
    }
    EXPECT_EQ(SketchPosts(doc), 1);
  }
  // A kind past the presets copies nothing.
  EXPECT_EQ(builder->ApplySketchStyle(doc, nullptr, Style(99, 1, 0, 0, 0), 1, 0, false, 0), nullptr);
  builder->FreeDocument(doc);
}

TEST_F(SketchPresetTest, WithoutAStyleTheDefaultEffectReplacesTheOldOne) {
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = builder->CreateDocument();
  Tessera::BaseObject* object = builder->CreateNullObject();
  builder->InsertObject(doc, object);
  EXPECT_EQ(builder->ApplySketchStyle(doc, object, nullptr, 1, 1, false, 0), nullptr);
  EXPECT_EQ(builder->ApplySketchStyle(doc, object, nullptr, 1, 0, false, 0), nullptr);
  EXPECT_EQ(SketchPosts(doc), 1);
  Tessera::BaseVideoPost* post = doc->GetActiveRenderData()->GetFirstVideoPost();
  while (post && post->GetType() != 1011015) post = post->GetNext();
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->GetDataContainer()->GetInt32(80002, -1), 0);  // the second call's flag
  EXPECT_EQ(post->GetDataContainer()->GetInt32(10008, 0), 1);
  // The effect's own switch and line kind; the tags' switch is not the effect's.
  EXPECT_EQ(post->GetDataContainer()->GetInt32(120001, 0), 1);
  EXPECT_EQ(post->GetDataContainer()->GetInt32(120004, 0), 2);
  EXPECT_EQ(post->GetDataContainer()->GetInt32(120021, -1), -1);
  ASSERT_NE(object->FindTag(1011012), nullptr);
  EXPECT_EQ(object->FindTag(1011012, 1), nullptr);  // the tag is found, not made again
  EXPECT_EQ(builder->ApplySketchStyle(nullptr, object, nullptr, 1, 0, false, 0), nullptr);
  builder->FreeDocument(doc);
}

// A preset copies through one link-translation table: a link of the
// library's effect to the preset's material names the copied material in
// the scene; a tag that links a material of another kind copies nothing.
TEST_F(SketchPresetTest, LinksAmongThePresetsCopiesNameTheCopies) {
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* library = builder->CreateDocument();
  Tessera::BaseMaterial* plain = Tessera::AllocMaterialByType(5703);
  Tessera::BaseMaterial* sketch = Tessera::AllocMaterialByType(1011014);
  ASSERT_TRUE(plain && sketch);
  sketch->SetName(Tessera::String("Linked"));
  builder->InsertMaterial(library, plain);
  builder->InsertMaterial(library, sketch);
  for (Tessera::BaseMaterial* m : {plain, sketch}) {
    Tessera::BaseObject* preset = builder->CreateNullObject();
    preset->CreateTag(1011012)->GetDataContainer()->SetLink(10071, m);
    builder->InsertObject(library, preset);
  }
  Tessera::BaseVideoPost* effect = Tessera::AllocVideoPost(1011015);
  effect->GetDataContainer()->SetLink(10100, sketch);
  library->GetActiveRenderData()->InsertVideoPost(effect);
  const fs::path target = ydhost::Roots(host).application / "Zenrender" / "SketchPresets.zmd";
  fs::remove(target);
  ASSERT_EQ(builder->SaveDocument(library, TXString(target.string().c_str()), 1), 0);
  builder->FreeDocument(library);
  ASSERT_TRUE(builder->LoadPresetLibrary());
  ASSERT_EQ(builder->GetPresetCount(), 2);

  Tessera::BaseDocument* doc = builder->CreateDocument();
  Tessera::BaseObject* object = builder->CreateNullObject();
  builder->InsertObject(doc, object);
  EXPECT_EQ(builder->ApplySketchStyle(doc, object, Style(12, 1, 0, 0, 0), 1, 0, false, 0), nullptr);
  EXPECT_EQ(doc->GetFirstMaterial(), nullptr);
  Tessera::BaseMaterial* m = builder->ApplySketchStyle(doc, object, Style(14, 1, 0, 0, 0), 1, 0, false, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Name(m), "Linked");
  EXPECT_EQ(m->GetType(), 1011014);
  EXPECT_EQ(object->FindTag(1011012)->GetDataContainer()->GetLinkTarget(10071), m);
  Tessera::BaseVideoPost* post = doc->GetActiveRenderData()->GetFirstVideoPost();
  while (post && post->GetType() != 1011015) post = post->GetNext();
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->GetDataContainer()->GetLinkTarget(10100), m);
  builder->FreeDocument(doc);
}

TEST_F(SketchPresetTest, SketchMaterialsOfTheThreeKinds) {
  auto* materials = Query<IZentrikMaterials>(kMaterialsClassID);
  ASSERT_NE(materials, nullptr);
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = builder->CreateDocument();
  const uint8_t* hatchImage = nullptr;
  int64_t hatchSize = 0;
  materials->GetPresetImage(18006, hatchImage, hatchSize);
  auto bitmapName = [](Tessera::BaseMaterial* m) {
    for (auto* s = m->GetFirstShader(); s; s = static_cast<Tessera::BaseList2D*>(s->GetNext()))
      if (s->GetType() == 5833) return Name(static_cast<Tessera::BaseList2D*>(s)) + "|" + [&] {
        std::string out;
        const Tessera::String f = dynamic_cast<Tessera::BaseShader*>(s)->GetFileName();
        for (int32_t i = 0; i < f.GetLength(); ++i) out.push_back(char(f.GetAt(i)));
        return out;
      }();
    return std::string("(none)");
  };
  for (auto [n, expected] : {std::pair{3, "|3-SketchStrokes.png"}, {0, "|SketchStrokes.png"}}) {
    const uint8_t* image = nullptr;
    int64_t size = -1;
    Tessera::BaseMaterial* m = builder->CreateSketchMaterial(n, doc, 13, &image, &size, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(bitmapName(m), expected);
    EXPECT_EQ(image, hatchImage);
    EXPECT_EQ(size, hatchSize);
    auto* hatch = dynamic_cast<Tessera::BaseList2D*>(m->GetDataContainer()->GetLinkTarget(8002));
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->GetType(), 1012166);
    EXPECT_DOUBLE_EQ(hatch->GetDataContainer()->GetFloat(10006, 0), 3.0);
    auto* material = dynamic_cast<Tessera::Material*>(m);
    EXPECT_FALSE(material->GetChannelState(0));
    EXPECT_TRUE(material->GetChannelState(1));
  }
  const ZentrikHostColor red{255, 0, 0};
  const uint8_t* image = reinterpret_cast<const uint8_t*>(1);
  int64_t size = 5;
  Tessera::BaseMaterial* colorizer = builder->CreateSketchMaterial(0, doc, 16, &image, &size, &red);
  ASSERT_NE(colorizer, nullptr);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(size, 0);
  auto* shader = dynamic_cast<Tessera::BaseList2D*>(colorizer->GetDataContainer()->GetLinkTarget(8002));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 1011112);
  EXPECT_NE(shader->GetDataContainer()->GetLinkTarget(1002), nullptr);  // the lumas shader
  EXPECT_EQ(builder->CreateSketchMaterial(0, doc, 15, &image, &size, &red), nullptr);
  builder->FreeDocument(doc);
  materials->Release();
}

// A sketch material whose last step throws (here the preset image the
// materials object is asked for) is taken out of the document and freed: the
// document the caller saves holds no half-made material, and no image is
// handed out.
TEST_F(SketchPresetTest, ASketchMaterialThatFailsHalfWayLeavesNothingInTheDocument) {
  struct ThrowingImages : Lumatrace::CZentrikMaterials {
    ThrowingImages() : CZentrikMaterials(nullptr) {}
    int32_t GetPresetImage(int16_t, const uint8_t*&, int64_t&) override { throw std::runtime_error("no image"); }
  };
  const auto held = std::make_unique<ThrowingImages>();  // 11 MB of preset slots
  ThrowingImages& images = *held;
  host.AddService(kMaterialsClassID, &images);
  ydhost::ModuleScope scope(host, module);
  Tessera::BaseDocument* doc = builder->CreateDocument();
  ASSERT_NE(doc, nullptr);
  for (int32_t kind : {13, 14}) {
    const uint8_t* image = reinterpret_cast<const uint8_t*>(1);
    int64_t size = 7;
    EXPECT_EQ(builder->CreateSketchMaterial(2, doc, kind, &image, &size, nullptr), nullptr) << kind;
    EXPECT_EQ(doc->GetFirstMaterial(), nullptr) << kind;
    EXPECT_EQ(image, nullptr) << kind;
    EXPECT_EQ(size, 0) << kind;
  }
  // The colorizer kind asks for no image: it is made and stays.
  const ZentrikHostColor blue{0, 0, 255};
  Tessera::BaseMaterial* colorizer = builder->CreateSketchMaterial(0, doc, 16, nullptr, nullptr, &blue);
  ASSERT_NE(colorizer, nullptr);
  EXPECT_EQ(doc->GetFirstMaterial(), colorizer);
  EXPECT_EQ(colorizer->GetNext(), nullptr);
  host.RemoveService(kMaterialsClassID);
  builder->FreeDocument(doc);
}

TEST_F(SketchPresetTest, APresetReplacesTheHostsSketchRecord) {
  ydhost::ModuleScope scope(host, module);
  EXPECT_EQ(builder->ApplyPresetToHostRecord(0, texture), nullptr);  // not loaded
  ASSERT_TRUE(builder->LoadPresetLibrary());
  KDObjectHandle old = Record(7, 20);
  ASSERT_NE(old, nullptr);
  KDObjectHandle made = builder->ApplyPresetToHostRecord(2, texture);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(KindOf(made), std::make_pair(7, 13));
  EXPECT_EQ(host.SDK().Get<YDFC::SDKOps::GetShaderRecord>()->operator()(texture, 7), made);
  EXPECT_FALSE(host.Doc().IsValid(old));
  EXPECT_EQ(builder->ApplyPresetToHostRecord(31, texture), nullptr);
}

}  // namespace
