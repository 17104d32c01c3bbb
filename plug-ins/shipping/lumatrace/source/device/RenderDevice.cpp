#include "device/RenderDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "ModuleLink.h"
#include "Paths.h"
#include "device/NodeWalker.h"
#include "TXResourceString.h"
#include "tessera/BaseList2D.h"
#include "tessera/BaseObject.h"
#include "tessera/HyperFile.h"
#include "tessera/Threads.h"

namespace Lumatrace {

namespace {

inline constexpr int16_t kEngineStrings = 11000;

sockaddr_in Loopback(int32_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// The worker pattern: the device's address taken on the host thread, the
// request set by the worker's Init, the body on the worker's own thread,
// every exception caught.
class Worker : public Tessera::IpCommunicationThread {
 public:
  Worker() : address_(DeviceEngineAddress().GetStdString()) {}
  ~Worker() override { End(true); }
  void Main() override {
    try {
      if (!ConnectAndHandshake(address_.c_str(), Zentrik::kApplicationID + scene_, 10, 60, 50)) {
        result = 103;
        return;
      }
      result = Work();
      Disconnect(shutdown_);
    } catch (...) {
      result = 113;
    }
  }
  // Runs the worker to its end on its own thread; false when it did not start.
  bool Run() {
    if (!Start(true, 0)) return false;
    if (IsRunning()) Wait();
    return true;
  }
  int32_t result = 1;

 protected:
  virtual int32_t Work() = 0;
  int32_t scene_ = 0;
  bool shutdown_ = false;

 private:
  std::string address_;
};

class ShutdownThread : public Worker {
 public:
  ShutdownThread() { shutdown_ = true; }
  ~ShutdownThread() override { End(true); }
  int32_t Work() override { return 0; }
};

class UpdateObjectThread : public Worker {
 public:
  ~UpdateObjectThread() override { End(true); }
  void Init(int32_t scene, Tessera::BaseObject* camera, Tessera::RenderData* settings) {
    scene_ = scene, camera_ = camera, settings_ = settings;
  }
  int32_t Work() override {
    bool ok = true;
    if (camera_) ok = UpdateCamera(camera_, false);
    if (ok && settings_) ok = UpdateRenderData(settings_, false);
    return ok ? 0 : 103;
  }

 private:
  Tessera::BaseObject* camera_ = nullptr;
  Tessera::RenderData* settings_ = nullptr;
};

class FreeSceneThread : public Worker {
 public:
  ~FreeSceneThread() override { End(true); }
  void Init(int32_t scene) { scene_ = scene; }
  int32_t Work() override { return IpCommunicationThread::FreeScene() ? 0 : 103; }
};

class GetImageThread : public Worker {
 public:
  ~GetImageThread() override { End(true); }
  void Init(int32_t scene, Zentrik::ImageCallback callback, uint8_t* context) {
    scene_ = scene, callback_ = callback, context_ = context;
  }
  int32_t Work() override {
    if (!callback_ || !context_) return 0;
    bool busy = false;
    return IpCommunicationThread::GetImage(&Take, this, &busy) ? 0 : 112;
  }

 private:
  // Whole lines; the image's size comes with them, so nothing is checked
  // beyond what the library read.
  static void Take(void* user, int32_t x, int32_t y, int32_t count, int32_t channels, const float* pixels) {
    auto* self = static_cast<GetImageThread*>(user);
    if (x < 0 || y < 0 || count <= 0 || channels != 4 || !pixels) return;
    self->callback_(self->context_, uint32_t(x), uint32_t(y), uint32_t(count), 4,
                    reinterpret_cast<const uint8_t*>(pixels));
  }
  Zentrik::ImageCallback callback_ = nullptr;
  uint8_t* context_ = nullptr;
};

// Runs an operation's body; an exception from it (a failed allocation
// while a worker or a scene's entry is made) answers the failure value
// instead of leaving the call.
template <class T, class Body>
T Guarded(T failure, Body&& body) {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// Runs a worker and answers the request's code (0 once it ended).
int32_t RunWorker(Worker& worker) {
  try {
    return worker.Run() ? 0 : 110;
  } catch (...) {
    return 113;
  }
}

}  // namespace

bool FindFreePort(int32_t start, int32_t count, int32_t& port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  // A port held only by connections that are closing is free for the
  // engine, which listens with the same option; a port another socket is
  // bound to or listens on still refuses the bind.
  const int reuse = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  for (int32_t p = start; p < start + count; ++p) {
    sockaddr_in a = Loopback(p);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      ::close(s);
      port = p;
      return true;
    }
  }
  ::close(s);
  return false;
}

// ---- scenes ----

SceneMapElt::~SceneMapElt() {
  Cancel(true);
  job_.reset();
}

int32_t SceneMapElt::LoadAndRender(const RenderRequest& request) {
  try {
    if (job_ && job_->IsRunning()) job_->Wait();
    if (!request.document && request.loadMode != 0) return 106;
    if (job_)
      job_->Setup(request, false);
    else
      job_ = std::make_unique<LoadAndRenderThread>(request);
    return job_->Start(true, 0) ? 0 : 110;
  } catch (...) {
    return 113;
  }
}

int32_t SceneMapElt::Cancel(bool wait) {
  if (!job_) return 0;
  try {
    job_->Cancel();
    if (wait && job_->IsRunning()) job_->Wait();
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t SceneMapElt::GetStatus(int32_t& state, int32_t& reserved, int32_t& progress) {
  if (!job_) {
    state = 0;
    return 1;
  }
  state = job_->GetState();
  reserved = job_->GetReserved();
  progress = job_->GetProgress();
  return job_->GetResult();
}

bool SceneMapElt::IsLoadedAndIdle() const { return job_ && job_->IsLoaded() && !job_->IsRunning(); }
bool SceneMapElt::IsCompleteAndIdle() const { return job_ && job_->IsLoadedAndComplete() && !job_->IsRunning(); }
void SceneMapElt::SetComplete(bool complete) {
  if (job_) job_->SetComplete(complete);
}

int32_t SceneMapElt::UpdateObjects(int32_t scene, Tessera::BaseObject* camera, Tessera::RenderData* settings) {
  if (!camera && !settings) return 100;
  return Guarded(113, [&] {
    UpdateObjectThread worker;
    worker.Init(scene, camera, settings);
    return RunWorker(worker);
  });
}

int32_t SceneMapElt::FreeScene(int32_t scene) {
  return Guarded(113, [&] {
    if (job_) {
      job_->Cancel();
      if (job_->IsRunning()) job_->Wait();
      job_.reset();
    }
    FreeSceneThread worker;
    worker.Init(scene);
    return RunWorker(worker);
  });
}

int32_t SceneMapElt::GetImage(int32_t scene, Zentrik::ImageCallback callback, uint8_t* context) {
  if (context) context[0] = 0;
  return Guarded(113, [&] {
    GetImageThread worker;
    worker.Init(scene, callback, context);
    return RunWorker(worker);
  });
}

int64_t SceneMapElt::GetElapsedTime() const { return job_ ? job_->GetElapsedTime() : 0; }

// ---- export ----

LoadAndExportThread::LoadAndExportThread() : address_(DeviceEngineAddress()) {}

void LoadAndExportThread::Init(int32_t scene, Tessera::BaseDocument* doc, int32_t format,
                               const Tessera::FilePath& target) {
  scene_ = scene;
  doc_ = doc;
  format_ = format;
  target_ = target;
}

void LoadAndExportThread::Main() {
  try {
    if (!doc_) {
      result = 106;
      return;
    }
    const std::string address = address_.GetStdString();
    if (!ConnectAndHandshake(address.c_str(), Zentrik::kApplicationID + scene_, 10, 60, 50)) {
      result = 103;
      return;
    }
    if (!SendDocument(Tessera::FilePath(), doc_)) {
      result = 106;
    } else if (format_ != 1 && format_ != 2) {
      result = 100;
    } else {
      result = ExportScene(target_, format_ == 1 ? 1026370 : 1022316) ? 0 : 116;
    }
    Disconnect(false);
  } catch (...) {
    result = 113;
  }
}

// ---- the device ----

CZentrikRenderDevice::CZentrikRenderDevice(CallBackBlock* block) {
  if (block) ModuleInit(block);
  GetIndexedResourceString(block, kEngineStrings, 1, fEngineFolder, 0, 2);
  GetIndexedResourceString(block, kEngineStrings, 2, fEngineFile, 0, 2);
}

CZentrikRenderDevice::~CZentrikRenderDevice() {
  fScenes.clear();
  // A start that was never shut down leaves the network's watchdog thread
  // running: it must not outlive the module's code.
  ReleaseNetwork();
}

void CZentrikRenderDevice::ReleaseNetwork() {
  if (!fSetUp) return;
  Tessera::FreeNetwork();
  Tessera::FreeThreading();
  fSetUp = false;
}

Tessera::FilePath CZentrikRenderDevice::EnginePath() {
  Tessera::FilePath path;
  ResolveApplicationFilePath(fEngineFolder, fEngineFile, path);
  return path;
}

bool CZentrikRenderDevice::IsEngineInstalled() {
  try {
    const Tessera::FilePath path = EnginePath();
    return path.IsSet() && Tessera::HyperFile::PathExists(path, false);
  } catch (...) {
    return false;
  }
}

int32_t CZentrikRenderDevice::StartEngine() {
  try {
    // A second set-up before a shutdown released the first would leave one
    // of them never released.
    if (!fConnected && !fSetUp) {
      Tessera::InitThreading();
      if (!Tessera::InitNetwork()) {
        Tessera::FreeThreading();
        return 102;
      }
      fSetUp = true;
    }
    int32_t port = 0;
    if (!FindFreePort(kFirstEnginePort, kEnginePortCount, port)) return 114;
    TXString address(("127.0.0.1:" + std::to_string(port)).c_str());
    // The address is the port of the engine this start finds or starts.
    // Kept at an earlier start's port, it would send every later request
    // to a port where no engine listens whenever that port was still held
    // (by a leaving engine or another program) when this start chose the
    // next one, or was held at the first start and is free now: each
    // request would then fail after its connection attempts.
    fAddress = address;
    if (Tessera::CheckServerStarted(address.GetStdString().c_str(), 0)) return 0;
    const Tessera::FilePath engine = EnginePath();
    if (!engine.FilePartText().IsPopulated()) return 1;
    return Tessera::StartServer(engine, port, true, -1, Tessera::String()) ? 0 : 101;
  } catch (...) {
    return 113;
  }
}

bool CZentrikRenderDevice::IsEngineRunning() {
  try {
    // Once an engine has answered, the process takes it as running for good:
    // no request contacts the engine only to learn that.
    static bool seen = false;
    if (!seen) seen = Tessera::CheckServerStarted(fAddress.GetStdString().c_str(), 0);
    fConnected = seen;
    return seen;
  } catch (...) {
    fConnected = false;
    return false;
  }
}

int32_t CZentrikRenderDevice::ShutdownEngine() {
  try {
    if (!IsEngineRunning()) {
      fConnected = false;
      return 0;
    }
    int32_t code = 0;
    for (auto& entry : fScenes)
      if ((code = entry.second.Cancel(false)) != 0) break;
    for (auto& entry : fScenes) {
      if (code != 0) break;
      code = entry.second.Cancel(true);
    }
    {
      ShutdownThread worker;
      if (worker.Run()) code = worker.result;
    }
    ReleaseNetwork();
    fConnected = false;
    return code;
  } catch (...) {
    fConnected = false;
    return 113;
  }
}

int32_t CZentrikRenderDevice::LoadAndRender(int32_t scene, Tessera::BaseDocument* doc, int32_t loadMode, bool render,
                                            int32_t width, int32_t height, Zentrik::ImageCallback callback,
                                            uint8_t* context, void* reserved) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 107;
    RenderRequest request{scene, doc, loadMode, render, width, height, callback, context, reserved};
    return fScenes[scene].LoadAndRender(request);
  });
}

int32_t CZentrikRenderDevice::SetSceneDocument(int32_t scene, Tessera::BaseDocument* doc) {
  return Guarded(113, [&] { return fScenes[scene].SetDocument(doc); });
}

int32_t CZentrikRenderDevice::GetImage(int32_t scene, Zentrik::ImageCallback callback, uint8_t* context) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 101;
    return fScenes[scene].GetImage(scene, callback, context);
  });
}

bool CZentrikRenderDevice::IsSceneLoaded(int32_t scene) {
  return Guarded(false, [&] { return IsEngineRunning() && fScenes[scene].IsLoadedAndIdle(); });
}

bool CZentrikRenderDevice::IsRenderComplete(int32_t scene) {
  return Guarded(false, [&] { return IsEngineRunning() && fScenes[scene].IsCompleteAndIdle(); });
}

void CZentrikRenderDevice::SetRenderComplete(int32_t scene, bool complete) {
  Guarded(false, [&] {
    if (IsEngineRunning()) fScenes[scene].SetComplete(complete);
    return true;
  });
}

int32_t CZentrikRenderDevice::CancelRender(int32_t scene, bool wait) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 1;
    auto it = fScenes.find(scene);
    return it == fScenes.end() ? 1 : it->second.Cancel(wait);
  });
}

int32_t CZentrikRenderDevice::GetRenderStatus(int32_t scene, int32_t& state, int32_t& reserved, int32_t& progress) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 1;
    auto it = fScenes.find(scene);
    return it == fScenes.end() ? 1 : it->second.GetStatus(state, reserved, progress);
  });
}

int32_t CZentrikRenderDevice::UpdateCamera(int32_t scene, Tessera::BaseObject* camera) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 1;
    return fScenes[scene].UpdateObjects(scene, camera, nullptr);
  });
}

int32_t CZentrikRenderDevice::UpdateRenderSettings(int32_t scene, Tessera::RenderData* settings) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 1;
    return fScenes[scene].UpdateObjects(scene, nullptr, settings);
  });
}

int32_t CZentrikRenderDevice::FreeScene(int32_t scene) {
  return Guarded(113, [&] {
    if (!IsEngineRunning()) return 1;
    auto it = fScenes.find(scene);
    return it == fScenes.end() ? 1 : it->second.FreeScene(scene);
  });
}

TXString CZentrikRenderDevice::GetEngineAddress() {
  return Guarded(TXString(), [&] { return fAddress; });
}

int32_t CZentrikRenderDevice::SetUniqueID(int32_t kind, Tessera::BaseList2D* element, const int32_t* words,
                                          uint32_t count) {
  if (!element) return 100;
  try {
    element->AddUniqueID(Zentrik::kApplicationID + kind, words, int64_t(count) * 4);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikRenderDevice::SetUniqueID64(Tessera::BaseList2D* element, int32_t kind, int64_t value) {
  if (!element) return 100;
  try {
    element->AddUniqueID(Zentrik::kApplicationID + kind, &value, 8);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikRenderDevice::OpenInApplication(const TXString& application, const TXString& file, bool merge) {
  try {
    return Tessera::LaunchWithFile(ToTesseraPath(application), ToTesseraPath(file), merge) ? 0 : 100;
  } catch (...) {
    return 113;
  }
}

int64_t CZentrikRenderDevice::GetRenderTime(int32_t scene) {
  return Guarded(int64_t(0), [&] {
    if (!IsEngineRunning()) return int64_t(0);
    auto it = fScenes.find(scene);
    return it == fScenes.end() ? int64_t(0) : it->second.GetElapsedTime();
  });
}

void CZentrikRenderDevice::DescribeObject(Tessera::BaseList2D* element) {
  try {
    DescribeObjectForDebugger(element);
  } catch (...) {
  }
}

}  // namespace Lumatrace
