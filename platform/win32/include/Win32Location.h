// The device's position as the Windows Location API gives it, our own
// stand-in: the location object (CoCreateInstance of CLSID_Location), its
// latitude/longitude report and report events, the events a waiting thread
// sleeps on and CoWaitForMultipleHandles over a condition variable. What
// the "device" answers is set by the host (SetDeviceLocationAnswer): a
// position at once, a refusal of the permission, a position that arrives
// later through the report events, or nothing at all.
#pragma once

#include <cstdint>

#include "Win32Com.h"

using HANDLE = void*;

using LOCATION_REPORT_STATUS = int32_t;
inline constexpr LOCATION_REPORT_STATUS REPORT_NOT_SUPPORTED = 0;
inline constexpr LOCATION_REPORT_STATUS REPORT_ERROR = 1;
inline constexpr LOCATION_REPORT_STATUS REPORT_ACCESS_DENIED = 2;
inline constexpr LOCATION_REPORT_STATUS REPORT_INITIALIZING = 3;
inline constexpr LOCATION_REPORT_STATUS REPORT_RUNNING = 4;

inline constexpr HRESULT RPC_S_CALLPENDING = HRESULT(0x80010115u);
inline constexpr HRESULT ERROR_NO_DATA_HR = HRESULT(0x800700E8u);
inline constexpr uint32_t CLSCTX_ALL = 0x17;

inline constexpr CLSID CLSID_Location = GUID::FromString("{E5B8E079-EE6D-4E33-A438-C87F2E959254}");
inline constexpr IID IID_ILocation = GUID::FromString("{AB2ECE69-56D9-4F28-B525-DE1B0EE44237}");
inline constexpr IID IID_ILocationReport = GUID::FromString("{C8B7F7EE-75D0-4DB9-B62D-7A0F369CA456}");
inline constexpr IID IID_ILatLongReport = GUID::FromString("{7FED806D-0EF8-4F07-80AC-36A0BEAE3134}");
inline constexpr IID IID_ILocationEvents = GUID::FromString("{CAE02BBF-798B-4508-A207-35A7906DC73D}");

class ILocationReport : public IUnknown {
 public:
  virtual HRESULT GetSensorID(GUID* id) = 0;
  virtual HRESULT GetTimestamp(void* time) = 0;
  virtual HRESULT GetValue(const void* key, void* value) = 0;
};

class ILatLongReport : public ILocationReport {
 public:
  virtual HRESULT GetLatitude(double* out) = 0;
  virtual HRESULT GetLongitude(double* out) = 0;
  virtual HRESULT GetErrorRadius(double* out) = 0;
  virtual HRESULT GetAltitude(double* out) = 0;
  virtual HRESULT GetAltitudeError(double* out) = 0;
};

class ILocationEvents : public IUnknown {
 public:
  virtual HRESULT OnLocationChanged(REFIID reportType, ILocationReport* report) = 0;
  virtual HRESULT OnStatusChanged(REFIID reportType, LOCATION_REPORT_STATUS status) = 0;
};

class ILocation : public IUnknown {
 public:
  virtual HRESULT RegisterForReport(ILocationEvents* events, REFIID reportType, uint32_t interval) = 0;
  virtual HRESULT UnregisterForReport(REFIID reportType) = 0;
  virtual HRESULT GetReport(REFIID reportType, ILocationReport** out) = 0;
  virtual HRESULT GetReportStatus(REFIID reportType, LOCATION_REPORT_STATUS* out) = 0;
  virtual HRESULT GetReportInterval(REFIID reportType, uint32_t* out) = 0;
  virtual HRESULT SetReportInterval(REFIID reportType, uint32_t interval) = 0;
  virtual HRESULT GetDesiredAccuracy(REFIID reportType, int32_t* out) = 0;
  virtual HRESULT SetDesiredAccuracy(REFIID reportType, int32_t accuracy) = 0;
  virtual HRESULT RequestPermissions(HWND parent, const IID* reportTypes, ULONG count, BOOL modal) = 0;
};

namespace YDWin32 {

enum class DeviceLocationAnswer : int32_t {
  kPosition = 0,  // a report at once
  kRefused = 1,   // the permission request fails
  kLater = 2,     // no report at first; one after the delay, through the events
  kSilent = 3,    // never a report
};
// What the location object of the next lookups answers.
YDWIN32COM_API void SetDeviceLocationAnswer(DeviceLocationAnswer answer, double latitude, double longitude,
                                            uint32_t delayMs);
// The number of report waits begun and of live location objects (tests).
YDWIN32COM_API int32_t DeviceLocationWaits();
YDWIN32COM_API int32_t LiveLocationObjects();
// The parent window the last permission request was made for (tests).
YDWIN32COM_API HWND LastPermissionParent();

}  // namespace YDWin32

YDWIN32COM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** out);
// Events of the waits (auto-reset or manual), set from any thread.
YDWIN32COM_API HANDLE CreateComEvent(BOOL manualReset, BOOL initialState);
YDWIN32COM_API BOOL SetComEvent(HANDLE event);
YDWIN32COM_API BOOL CloseComEvent(HANDLE event);
// Waits for one of the events: S_OK with its index, RPC_S_CALLPENDING at the
// time-out, E_INVALIDARG for a handle that is none of them.
YDWIN32COM_API HRESULT CoWaitForMultipleHandles(uint32_t flags, uint32_t timeoutMs, ULONG count, HANDLE* handles,
                                                uint32_t* index);
