/*
 * Runs one render job on its own thread, from connecting to the engine to the last pixels. Body
 * connects, sends or updates the document, starts the render and polls until the engine is no
 * longer busy, a call fails or the job is cancelled. Main wraps Body and turns exceptions, cancels
 * and result codes into the final result and state. The host thread follows the job through
 * atomics and asks it to stop with Cancel.
 */
#include "device/RenderJob.h"

#include <chrono>
#include <exception>
#include <string>

#include "ModuleLink.h"
#include "tessera/Threads.h"

namespace Lumatrace {

namespace {

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Engine statuses to job states while rendering.
int32_t StateOfStatus(int32_t status) {
  // Body fetches pixels differently for 4 and 10 than for 5 and 6, and Main takes all four as a
  // render under way when a cancel arrives.
  switch (status) {
    case 3: return 4;
    case 0: return 5;
    case 4: return 10;
    default: return 6;
  }
}

// The library's pixel runs handed on in the host's form: the library counts
// channels as floats, the host bytes per channel.
// Runs outside the requested image are dropped, so the host may write each
// run straight into a buffer of that size.
struct Delivery {
  Zentrik::ImageCallback callback;
  uint8_t* context;
  int32_t width, height;
};

void Deliver(void* user, int32_t x, int32_t y, int32_t count, int32_t channels, const float* pixels) {
  auto* d = static_cast<Delivery*>(user);
  if (!d->callback || !pixels || channels != 4 || !RunInsideImage(x, y, count, d->width, d->height)) return;
  // The count stays in pixels: 10 pixels of four float channels span 160 bytes.
  d->callback(d->context, uint32_t(x), uint32_t(y), uint32_t(count), 4, reinterpret_cast<const uint8_t*>(pixels));
}

}  // namespace

bool RunInsideImage(int32_t x, int32_t y, int32_t count, int32_t width, int32_t height) {
  // Comparing with width - x avoids the overflow that x + count could have. At width 100 and x 90,
  // a count of 10 passes and 11 fails.
  return x >= 0 && y >= 0 && count > 0 && y < height && x < width && count <= width - x;
}

TXString DeviceEngineAddress() {
  Zentrik::IZentrikRenderDevice* device = nullptr;
  if (JD_YDQueryInterface(Zentrik::kRenderDeviceClassID, reinterpret_cast<void**>(&device)) != 0 || !device)
    return TXString();
  TXString address = device->GetEngineAddress();
  device->Release();
  return address;
}

LoadAndRenderThread::LoadAndRenderThread(const RenderRequest& request) : address_(DeviceEngineAddress()) {
  Setup(request, true);
}

// End is called here because the atomics and the request are already destroyed when the base
// destructor runs.
LoadAndRenderThread::~LoadAndRenderThread() { End(true); }

// Body reads the request without a lock, so this must not run while Body does.
void LoadAndRenderThread::Setup(const RenderRequest& request, bool restartTimer) {
  request_ = request;
  result_.store(0);
  cancel_.store(false);
  state_.store(1);
  reserved_.store(0);
  progress_.store(0);
  if (request.loadMode == 0 || request.loadMode == 1) loaded_.store(false);
  complete_.store(false);
  if (restartTimer) start_ = Now();
}

void LoadAndRenderThread::SetComplete(bool complete) {
  // Only a change from true to false moves the state to 8; clearing an already clear flag leaves
  // the state alone.
  const bool was = complete_.exchange(complete);
  if (was && !complete) state_.store(8);
}

int64_t LoadAndRenderThread::GetElapsedTime() const { return Now() - start_; }

void LoadAndRenderThread::StopAndFail(int32_t code) {
  result_.store(code);
  StopRender();
}

void LoadAndRenderThread::Body() {
  const std::string address = address_.GetStdString();
  const bool connected = ConnectAndHandshake(address.c_str(), Zentrik::kApplicationID + request_.scene, 10, 60, 50);
  if (!connected || cancel_.load()) {
    result_.store(103);
    if (connected) Disconnect(false);
    return;
  }
  // Mode 0 counts as loaded with nothing sent. Modes 1 and 2 without a document fall through to
  // result 108.
  bool loadedNow = request_.loadMode == 0;
  if (!loadedNow) {
    state_.store(2);
    if (request_.loadMode == 1 && request_.document)
      loadedNow = SendDocument(Tessera::FilePath(), request_.document);
    else if (request_.loadMode == 2 && request_.document)
      loadedNow = UpdateScene(Zentrik::kApplicationID + request_.scene, request_.document);
  }
  if (!loadedNow) {
    result_.store(108);
    Disconnect(false);
    return;
  }
  loaded_.store(true);
  state_.store(3);
  result_.store(0);
  if (cancel_.load()) {
    if (request_.render) result_.store(107);
    Disconnect(false);
    return;
  }
  if (!request_.render) {
    Disconnect(false);
    return;
  }
  if (!StartRender(request_.width, request_.height, 1, true, true)) {
    result_.store(107);
    Disconnect(false);
    return;
  }
  Delivery delivery{request_.callback, request_.context, request_.width, request_.height};
  bool busy = true;
  for (;;) {
    if (cancel_.load()) {
      StopRender();
      break;
    }
    // The end is noticed one pass late, so the last status is stored before the loop ends.
    if (!busy) break;
    int32_t error = 0, status = 0;
    double fraction = 0;
    if (!GetRenderStatus(&busy, &error, &fraction, &status)) {
      StopAndFail(112);
      break;
    }
    const int32_t state = StateOfStatus(status);
    state_.store(state);
    // The fraction is cut, not rounded: 0.756 gives 75.
    progress_.store(int32_t(fraction * 100.0));
    if (error != 0) {
      StopAndFail(1);
      break;
    }
    if (busy && !cancel_.load() && request_.callback) {
      if (request_.context) request_.context[0] = (status == 0 || status == 3) ? 1 : 0;
      const bool ok = (state == 4 || state == 10) ? GetImage(&Deliver, &delivery, &busy)
                                                   : GetImageRuns(&Deliver, &delivery, &busy);
      if (!ok) {
        StopAndFail(112);
        break;
      }
    }
    if (busy && !cancel_.load()) Tessera::SleepMs(100);
  }
  if (!busy && !cancel_.load() && result_.load() == 0 && request_.callback) {
    bool ignored = false;
    GetImageRuns(&Deliver, &delivery, &ignored);
    // Set before state 7, so a host that sees 7 also finds the job complete.
    complete_.store(true);
    state_.store(7);
  }
  Disconnect(false);
}

void LoadAndRenderThread::Main() {
  try {
    if (!cancel_.load()) Body();
  } catch (...) {
    result_.store(113);
    state_.store(9);
    return;
  }
  if (cancel_.load()) result_.store(109);
  const int32_t result = result_.load(), state = state_.load();
  // A cancel during rendering is no failure: in state 5 it ends as result 0, state 8. In state 2,
  // while loading, it ends as result 109, state 9.
  if (result == 109 && (state == 4 || state == 5 || state == 6 || state == 10)) {
    result_.store(0);
    state_.store(8);
  } else if (result != 0) {
    state_.store(9);
  }
}

}  // namespace Lumatrace
