// The location stand-in: see Win32Location.h.
#include "Win32Location.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// gLock guards the event table and gAnswer, and gSignal is waited on with it. A Location's
// readiness has its own lock, fReportLock; no code here holds both at once.
std::mutex gLock;
std::condition_variable gSignal;

struct Event {
  bool manual = false;
  bool set = false;
};
// The map owns each event and a handle is just the event's address, so a handle is checked by
// lookup and not dereferenced directly.
std::map<HANDLE, std::unique_ptr<Event>>& Events() {
  static std::map<HANDLE, std::unique_ptr<Event>> events;
  return events;
}

struct Answer {
  YDWin32::DeviceLocationAnswer kind = YDWin32::DeviceLocationAnswer::kSilent;
  double latitude = 0, longitude = 0;
  uint32_t delayMs = 0;
};
Answer gAnswer;
std::atomic<int32_t> gWaits{0};
std::atomic<int32_t> gLive{0};
std::atomic<HWND> gPermissionParent{nullptr};

bool SameIID(REFIID a, REFIID b) { return a == b; }

class LatLongReport final : public ILatLongReport {
 public:
  LatLongReport(double lat, double lon) : fLat(lat), fLon(lon) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (SameIID(iid, IID_IUnknown) || SameIID(iid, IID_ILocationReport) || SameIID(iid, IID_ILatLongReport)) {
      *out = static_cast<ILatLongReport*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++fCount; }
  ULONG Release() override {
    const ULONG n = --fCount;
    if (n == 0) delete this;
    return n;
  }
  HRESULT GetSensorID(GUID* id) override { return id ? (*id = GUID(), S_OK) : E_POINTER; }
  HRESULT GetTimestamp(void*) override { return E_NOTIMPL; }
  HRESULT GetValue(const void*, void*) override { return E_NOTIMPL; }
  HRESULT GetLatitude(double* out) override { return out ? (*out = fLat, S_OK) : E_POINTER; }
  HRESULT GetLongitude(double* out) override { return out ? (*out = fLon, S_OK) : E_POINTER; }
  HRESULT GetErrorRadius(double* out) override { return out ? (*out = 10, S_OK) : E_POINTER; }
  HRESULT GetAltitude(double*) override { return ERROR_NO_DATA_HR; }
  HRESULT GetAltitudeError(double*) override { return ERROR_NO_DATA_HR; }

 private:
  std::atomic<ULONG> fCount{1};
  double fLat, fLon;
};

class Location final : public ILocation {
 public:
  explicit Location(const Answer& answer) : fAnswer(answer) { ++gLive; }
  ~Location() {
    // The delivery thread reaches this object through a plain pointer, so the destructor waits for
    // it to end before the members go. Destroying a std::thread that is still joinable would also
    // end the process.
    if (fDelivery.joinable()) fDelivery.join();
    --gLive;
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (SameIID(iid, IID_IUnknown) || SameIID(iid, IID_ILocation)) {
      *out = static_cast<ILocation*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++fCount; }
  ULONG Release() override {
    const ULONG n = --fCount;
    if (n == 0) delete this;
    return n;
  }
  // Each accepted registration counts as a wait, but only kLater starts a thread and calls the
  // handler. With kPosition the caller can read the position through GetReport at once; with the
  // other kinds registration succeeds and no callback follows.
  HRESULT RegisterForReport(ILocationEvents* events, REFIID type, uint32_t) override {
    if (!events || !SameIID(type, IID_ILatLongReport)) return E_INVALIDARG;
    ++gWaits;
    if (fAnswer.kind != YDWin32::DeviceLocationAnswer::kLater) return S_OK;
    // The report arrives on the service's own thread after the delay: a
    // status change first (not running), then the running state and the
    // report.
    events->AddRef();
    // Assigning over a joinable std::thread terminates the process, so a second registration first
    // waits out the earlier delivery, its delay included.
    if (fDelivery.joinable()) fDelivery.join();
    fDelivery = std::thread([this, events] {
      events->OnStatusChanged(IID_ILatLongReport, REPORT_INITIALIZING);
      std::this_thread::sleep_for(std::chrono::milliseconds(fAnswer.delayMs));
      {
        // fReady is set before the running status goes out, so a handler that calls GetReport from
        // that callback already gets the position. The lock is released first because GetReport
        // takes it too.
        std::lock_guard<std::mutex> lock(fReportLock);
        fReady = true;
      }
      events->OnStatusChanged(IID_ILatLongReport, REPORT_RUNNING);
      LatLongReport* report = new LatLongReport(fAnswer.latitude, fAnswer.longitude);
      events->OnLocationChanged(IID_ILatLongReport, report);
      // Drops the reference the report was created with; a handler that keeps the report needs its
      // own AddRef.
      report->Release();
      events->Release();
    });
    return S_OK;
  }
  HRESULT UnregisterForReport(REFIID) override { return S_OK; }
  // Each success makes a new report whose single reference belongs to the caller.
  HRESULT GetReport(REFIID type, ILocationReport** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!SameIID(type, IID_ILatLongReport)) return E_INVALIDARG;
    bool ready = fAnswer.kind == YDWin32::DeviceLocationAnswer::kPosition;
    {
      std::lock_guard<std::mutex> lock(fReportLock);
      ready = ready || fReady;
    }
    if (!ready) return ERROR_NO_DATA_HR;
    *out = new LatLongReport(fAnswer.latitude, fAnswer.longitude);
    return S_OK;
  }
  HRESULT GetReportStatus(REFIID, LOCATION_REPORT_STATUS* out) override {
    if (!out) return E_POINTER;
    *out = fAnswer.kind == YDWin32::DeviceLocationAnswer::kPosition ? REPORT_RUNNING : REPORT_INITIALIZING;
    return S_OK;
  }
  HRESULT GetReportInterval(REFIID, uint32_t* out) override { return out ? (*out = 0, S_OK) : E_POINTER; }
  HRESULT SetReportInterval(REFIID, uint32_t) override { return S_OK; }
  HRESULT GetDesiredAccuracy(REFIID, int32_t* out) override { return out ? (*out = 0, S_OK) : E_POINTER; }
  HRESULT SetDesiredAccuracy(REFIID, int32_t) override { return S_OK; }
  // The parent window is recorded even when the answer is a refusal, and the result comes back at
  // once.
  HRESULT RequestPermissions(HWND parent, const IID*, ULONG, BOOL) override {
    gPermissionParent = parent;
    return fAnswer.kind == YDWin32::DeviceLocationAnswer::kRefused ? E_ACCESSDENIED : S_OK;
  }

 private:
  std::atomic<ULONG> fCount{1};
  Answer fAnswer;
  std::mutex fReportLock;
  bool fReady = false;
  std::thread fDelivery;
};

}  // namespace

namespace YDWin32 {

// Objects copy the answer when they are created, so a change here reaches only those made
// afterwards.
void SetDeviceLocationAnswer(DeviceLocationAnswer answer, double latitude, double longitude, uint32_t delayMs) {
  std::lock_guard<std::mutex> lock(gLock);
  gAnswer = Answer{answer, latitude, longitude, delayMs};
}
int32_t DeviceLocationWaits() { return gWaits; }
int32_t LiveLocationObjects() { return gLive; }
HWND LastPermissionParent() { return gPermissionParent; }

}  // namespace YDWin32

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(clsid == CLSID_Location)) return CLASS_E_CLASSNOTAVAILABLE;
  Answer answer;
  {
    std::lock_guard<std::mutex> lock(gLock);
    answer = gAnswer;
  }
  // The new object starts with one reference. A successful QueryInterface raises it to two and the
  // Release leaves the caller's one; for an unsupported interface the Release takes it to zero and
  // deletes the object, with *out left null.
  Location* made = new Location(answer);
  const HRESULT hr = made->QueryInterface(iid, out);
  made->Release();
  return hr;
}

HANDLE CreateComEvent(BOOL manualReset, BOOL initialState) {
  auto e = std::make_unique<Event>();
  e->manual = manualReset != 0;
  e->set = initialState != 0;
  // The address is taken before the move empties e. Moving a unique_ptr leaves the event itself in
  // place, so the handle stays good.
  HANDLE h = e.get();
  std::lock_guard<std::mutex> lock(gLock);
  Events()[h] = std::move(e);
  return h;
}

BOOL SetComEvent(HANDLE event) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto it = Events().find(event);
    if (it == Events().end()) return 0;
    it->second->set = true;
  }
  // Waiters may be waiting for different handles, so all are woken and each checks its own.
  gSignal.notify_all();
  return 1;
}

BOOL CloseComEvent(HANDLE event) {
  std::lock_guard<std::mutex> lock(gLock);
  return Events().erase(event) ? 1 : 0;
}

HRESULT CoWaitForMultipleHandles(uint32_t, uint32_t timeoutMs, ULONG count, HANDLE* handles, uint32_t* index) {
  if (!handles || count == 0) return E_INVALIDARG;
  std::unique_lock<std::mutex> lock(gLock);
  for (ULONG i = 0; i < count; ++i)
    if (!Events().count(handles[i])) return E_INVALIDARG;
  // The deadline is fixed once, so wake-ups for other events do not lengthen the wait: with a
  // timeout of 500 and an unrelated signal after 200, about 300 remain.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (ULONG i = 0; i < count; ++i) {
      // Waiting releases gLock, so a handle that was valid at the start can have been closed
      // since. That is why it is looked up again in each round.
      auto it = Events().find(handles[i]);
      if (it == Events().end()) return E_INVALIDARG;
      if (it->second->set) {
        // An event that is not manual is consumed by the wait that sees it, still under the lock,
        // so two waiters cannot both take one signal. When several handles are set, the lowest
        // index wins and the others stay set.
        if (!it->second->manual) it->second->set = false;
        if (index) *index = i;
        return S_OK;
      }
    }
    if (gSignal.wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last look: a signal at the deadline still counts.
      for (ULONG i = 0; i < count; ++i) {
        auto it = Events().find(handles[i]);
        if (it != Events().end() && it->second->set) {
          if (!it->second->manual) it->second->set = false;
          if (index) *index = i;
          return S_OK;
        }
      }
      return RPC_S_CALLPENDING;
    }
  }
}
