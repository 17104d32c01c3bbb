// The shell's thumbnail provider and preview handler, its class factory and
// the module's housekeeping.
#pragma once

#include <atomic>

#include "PreviewReader.h"
#include "Win32Shell.h"

namespace thumbpreview {

inline constexpr CLSID CLSID_YDPreviewHandler = GUID::FromString("{DE669240-65DB-43A4-971B-2594780FC774}");
inline constexpr GUID kAppId = GUID::FromString("{41ED36B2-CF19-43F2-B268-9703B02CE02C}");
inline constexpr GUID kTypeLibId = GUID::FromString("{34B80947-E7E5-4EBB-9C61-4D4642DD122C}");
inline constexpr const char16_t* kPreviewWindowClass = u"YDPreviewWindow";
inline constexpr uint32_t kThumbnailBackground = 0xFF202020;

// The module's lock count: live objects and class-factory references.
void LockModule();
void UnlockModule();
long ModuleLocks();

class CYDPreviewHandler : public IThumbnailProvider,
                          public IPreviewHandler,
                          public IObjectWithSite,
                          public IOleWindow,
                          public IInitializeWithStream {
 public:
  CYDPreviewHandler();
  virtual ~CYDPreviewHandler();

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++count_; }
  ULONG Release() override;

  HRESULT Initialize(IStream* stream, DWORD mode) override;
  HRESULT GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) override;
  HRESULT SetSite(IUnknown* site) override;
  HRESULT GetSite(REFIID iid, void** out) override;
  HRESULT SetWindow(HWND parent, const RECT* rect) override;
  HRESULT SetRect(const RECT* rect) override;
  HRESULT DoPreview() override;
  HRESULT Unload() override;
  HRESULT SetFocus() override;
  HRESULT QueryFocus(HWND* out) override;
  HRESULT TranslateAccelerator(MSG* message) override;
  HRESULT GetWindow(HWND* out) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  HRESULT LoadPreviewImage();
  HRESULT PaintPreview(HWND window, HDC dc);
  HWND previewWindow() const { return previewWindow_; }

 private:
  void Resize();

  ULONG count_ = 0;  // apartment objects: one thread each
  IUnknown* site_ = nullptr;
  HWND parentWindow_ = nullptr;
  RECT rect_{};
  HWND previewWindow_ = nullptr;
  IPreviewHandlerFrame* frame_ = nullptr;
  IStream* inputStream_ = nullptr;
  IStream* imageStream_ = nullptr;
};

LRESULT PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace thumbpreview

extern "C" {
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
