// The render job of one scene: loads the scene's document into the engine,
// renders it at a size, polls the engine's progress and hands the pixels to
// the host's callback, on its own thread while the host polls it.
#pragma once

#include <atomic>
#include <cstdint>

#include "IZentrikRender.h"
#include "TXString.h"
#include "tessera/IpConnection.h"

namespace Lumatrace {

// The request parameters of a render job.
struct RenderRequest {
  int32_t scene = 0;
  Tessera::BaseDocument* document = nullptr;
  int32_t loadMode = 0;  // 0 nothing, 1 the whole document, 2 an update of the scene
  bool render = true;
  int32_t width = 0, height = 0;
  Zentrik::ImageCallback callback = nullptr;
  uint8_t* context = nullptr;
  void* reserved = nullptr;
};

// Whether a run of count pixels from (x, y) lies inside a width x height
// image: only such runs reach the host's callback.
bool RunInsideImage(int32_t x, int32_t y, int32_t count, int32_t width, int32_t height);

// The engine address of the host's render device (empty without one).
TXString DeviceEngineAddress();

class LoadAndRenderThread : public Tessera::IpCommunicationThread {
 public:
  explicit LoadAndRenderThread(const RenderRequest& request);
  ~LoadAndRenderThread() override;
  const char* GetThreadName() const override { return "LoadAndRenderThread"; }

  void Main() override;
  void Setup(const RenderRequest& request, bool restartTimer);
  bool IsLoaded() const { return loaded_.load(); }
  bool IsLoadedAndComplete() const { return loaded_.load() && complete_.load(); }
  void SetComplete(bool complete);
  int64_t GetElapsedTime() const;

  void Cancel() { cancel_.store(true); }
  int32_t GetResult() const { return result_.load(); }
  int32_t GetState() const { return state_.load(); }
  int32_t GetReserved() const { return reserved_.load(); }
  int32_t GetProgress() const { return progress_.load(); }
  // Where the job connects; the device's address unless a test says else.
  void SetAddress(const TXString& address) { address_ = address; }

 private:
  void Body();
  void StopAndFail(int32_t code);

  // Shared with the host thread, each written by one side.
  std::atomic<int32_t> result_{0};
  std::atomic<bool> cancel_{false};
  std::atomic<int32_t> state_{1};
  std::atomic<int32_t> reserved_{0};
  std::atomic<int32_t> progress_{0};
  std::atomic<bool> loaded_{false};
  std::atomic<bool> complete_{false};
  RenderRequest request_;
  TXString address_;
  int64_t start_ = 0;
};

}  // namespace Lumatrace
