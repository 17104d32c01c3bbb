// The render device: the module's one contact with the render engine. It
// finds and starts the engine on the first free local port from 1234, keeps
// one render job per scene, and runs every other exchange with the engine on
// a short-lived worker thread with its own connection.
#pragma once

#include <map>
#include <memory>

#include "IZentrikRender.h"
#include "device/RenderJob.h"
#include "tessera/FilePath.h"

struct CallBackBlock;

namespace Lumatrace {

inline constexpr int32_t kFirstEnginePort = 1234;
inline constexpr int32_t kEnginePortCount = 20;

// The first port from start (count candidates) that binds on 127.0.0.1.
bool FindFreePort(int32_t start, int32_t count, int32_t& port);

// One scene of the device and its render job; its operations in the
// order of their slots after the destructor.
class SceneMapElt {
 public:
  SceneMapElt() = default;
  SceneMapElt(SceneMapElt&&) = default;
  virtual ~SceneMapElt();

  virtual int32_t LoadAndRender(const RenderRequest& request);
  virtual int32_t SetDocument(Tessera::BaseDocument* doc) { return doc ? 0 : 1; }
  virtual int32_t Cancel(bool wait);
  virtual int32_t GetStatus(int32_t& state, int32_t& reserved, int32_t& progress);
  virtual bool IsLoadedAndIdle() const;
  virtual bool IsCompleteAndIdle() const;
  virtual void SetComplete(bool complete);
  virtual int32_t UpdateObjects(int32_t scene, Tessera::BaseObject* camera, Tessera::RenderData* settings);
  virtual int32_t FreeScene(int32_t scene);
  virtual int32_t GetImage(int32_t scene, Zentrik::ImageCallback callback, uint8_t* context);
  virtual int64_t GetElapsedTime() const;

 private:
  std::unique_ptr<LoadAndRenderThread> job_;
};

// Exports a document through the engine: format 1 FBX, 2 COLLADA.
class LoadAndExportThread : public Tessera::IpCommunicationThread {
 public:
  LoadAndExportThread();
  ~LoadAndExportThread() override { End(true); }
  void Init(int32_t scene, Tessera::BaseDocument* doc, int32_t format, const Tessera::FilePath& target);
  void Main() override;
  int32_t result = 1;

 private:
  int32_t scene_ = 0;
  Tessera::BaseDocument* doc_ = nullptr;
  int32_t format_ = 0;
  TXString address_;
  Tessera::FilePath target_;
};

class CZentrikRenderDevice : public YCOMImpl<Zentrik::IZentrikRenderDevice> {
 public:
  explicit CZentrikRenderDevice(CallBackBlock* block);
  ~CZentrikRenderDevice() override;

  bool IsEngineInstalled() override;
  int32_t StartEngine() override;
  bool IsEngineRunning() override;
  int32_t ShutdownEngine() override;
  int32_t LoadAndRender(int32_t scene, Tessera::BaseDocument* doc, int32_t loadMode, bool render, int32_t width,
                        int32_t height, Zentrik::ImageCallback callback, uint8_t* context, void* reserved) override;
  int32_t SetSceneDocument(int32_t scene, Tessera::BaseDocument* doc) override;
  int32_t GetImage(int32_t scene, Zentrik::ImageCallback callback, uint8_t* context) override;
  bool IsSceneLoaded(int32_t scene) override;
  bool IsRenderComplete(int32_t scene) override;
  void SetRenderComplete(int32_t scene, bool complete) override;
  int32_t CancelRender(int32_t scene, bool wait) override;
  int32_t GetRenderStatus(int32_t scene, int32_t& state, int32_t& reserved, int32_t& progress) override;
  int32_t UpdateCamera(int32_t scene, Tessera::BaseObject* camera) override;
  int32_t UpdateRenderSettings(int32_t scene, Tessera::RenderData* settings) override;
  int32_t FreeScene(int32_t scene) override;
  int32_t SetUniqueID(int32_t kind, Tessera::BaseList2D* element, const int32_t* words, uint32_t count) override;
  int32_t SetUniqueID64(Tessera::BaseList2D* element, int32_t kind, int64_t value) override;
  int32_t OpenInApplication(const TXString& application, const TXString& file, bool merge) override;
  TXString GetEngineAddress() override;
  int64_t GetRenderTime(int32_t scene) override;
  void DescribeObject(Tessera::BaseList2D* element) override;

  const std::map<int32_t, SceneMapElt>& Scenes() const { return fScenes; }

 private:
  Tessera::FilePath EnginePath();
  // Network and thread system, once per set-up.
  void ReleaseNetwork();

  bool fConnected = false;
  bool fSetUp = false;
  std::map<int32_t, SceneMapElt> fScenes;
  TXString fAddress;
  TXString fEngineFolder;
  TXString fEngineFile;
};

}  // namespace Lumatrace
