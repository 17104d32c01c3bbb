/*
 * Asks the Windows location service for one latitude/longitude report, taking a ready one or
 * waiting briefly for the first. The service object is created anew for each lookup and stays in a
 * file-wide slot after the lookup returns, whether it succeeded or failed. The next lookup, an
 * explicit release or the unloading of the module lets it go. A small COM callback object turns
 * the service's notifications into an event that the waiting thread can watch.
 */
#include "ESRI/DeviceLocation.h"

#include <atomic>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "Win32Location.h"

namespace ESRI::Data {

namespace {

// Made when the module loads; an interface still held when it is unloaded
// is released then.
struct SKeptLocation {
  ILocation* location = nullptr;
  ~SKeptLocation() {
    if (location) location->Release();
  }
} gKeptLocation;

ILocation*& KeptLocation() { return gKeptLocation.location; }

// Sets its event on a report, or when the report state becomes running.
class CLocationCallback final : public ILocationEvents {
 public:
  CLocationCallback() : fEvent(CreateComEvent(0, 0)) {}
  HANDLE Event() const { return fEvent; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ILocationEvents) {
      *out = static_cast<ILocationEvents*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++fCount; }
  ULONG Release() override {
    // The count is copied first because fCount no longer exists after the delete.
    const ULONG n = --fCount;
    if (n == 0) delete this;
    return n;
  }
  HRESULT OnLocationChanged(REFIID, ILocationReport*) override {
    SetComEvent(fEvent);
    return S_OK;
  }
  HRESULT OnStatusChanged(REFIID, LOCATION_REPORT_STATUS status) override {
    if (status == REPORT_RUNNING) SetComEvent(fEvent);
    return S_OK;
  }

 private:
  // Private, so the object can only live on the heap and end through Release.
  ~CLocationCallback() {
    if (fEvent) CloseComEvent(fEvent);
  }
  // Starts at 1 for the creator, who must give up that reference with Release.
  std::atomic<ULONG> fCount{1};
  HANDLE fEvent;
};

}  // namespace

void ReleaseDeviceLocation() {
  // Bound by reference, so nulling it empties the slot itself and neither a second call nor the
  // unload releases the object twice.
  if (ILocation*& kept = KeptLocation()) {
    kept->Release();
    kept = nullptr;
  }
}

bool GetDeviceLocation(double latLon[2]) {
  ReleaseDeviceLocation();
  void* made = nullptr;
  if (FAILED(CoCreateInstance(CLSID_Location, nullptr, CLSCTX_ALL, IID_ILocation, &made)) || !made) return false;
  ILocation* location = static_cast<ILocation*>(made);
  // The slot now owns the reference, so the early returns below need no release of their own.
  KeptLocation() = location;
  const IID types[] = {IID_ILatLongReport};
  // The permission question stands over the host's front window.
  HWND parent = static_cast<HWND>(JD_GetFrontWindow(gHostCallBack));
  if (FAILED(location->RequestPermissions(parent, types, 1, 1))) return false;
  LOCATION_REPORT_STATUS status = 0;
  if (FAILED(location->GetReportStatus(IID_ILatLongReport, &status))) return false;
  ILocationReport* report = nullptr;
  HRESULT outcome = location->GetReport(IID_ILatLongReport, &report);
  if (FAILED(outcome)) {
    // Wait up to 2 seconds for a first report.
    CLocationCallback* callback = new CLocationCallback;
    // Stands as the result if the event or the registration fails.
    outcome = E_FAIL;
    if (callback->Event() && SUCCEEDED(location->RegisterForReport(callback, IID_ILatLongReport, 0))) {
      HANDLE event = callback->Event();
      uint32_t index = 0;
      const HRESULT waited = CoWaitForMultipleHandles(0, 2000, 1, &event, &index);
      // A timeout still gets one last GetReport; if that fails too, the timeout becomes the
      // outcome.
      if (waited == S_OK || waited == RPC_S_CALLPENDING) {
        outcome = location->GetReport(IID_ILatLongReport, &report);
        if (waited == RPC_S_CALLPENDING && FAILED(outcome)) outcome = RPC_S_CALLPENDING;
      } else {
        outcome = waited;
      }
      location->UnregisterForReport(IID_ILatLongReport);
    }
    callback->Release();
    if (FAILED(outcome) || !report) {
      if (report) report->Release();
      return false;
    }
  }
  bool answered = false;
  void* asked = nullptr;
  if (report && SUCCEEDED(report->QueryInterface(IID_ILatLongReport, &asked)) && asked) {
    ILatLongReport* latLong = static_cast<ILatLongReport*>(asked);
    double lat = 0, lon = 0;
    // Both values go into locals first, so latLon stays untouched if either read fails.
    if (SUCCEEDED(latLong->GetLatitude(&lat)) && SUCCEEDED(latLong->GetLongitude(&lon))) {
      latLon[0] = lat;
      latLon[1] = lon;
      answered = true;
    }
    latLong->Release();
  }
  if (report) report->Release();
  return answered;
}

}  // namespace ESRI::Data
