// The shell's thumbnail and preview-handler interfaces, on the COM-shaped
// layer of Win32Com.h.
#pragma once

#include "Win32Com.h"

// Declares abstract interfaces only: a handler implements them and a host reaches each one through
// QueryInterface with its IID. The stream passed to Initialize is the input of both GetThumbnail
// and DoPreview, so it comes first; a preview also needs SetWindow before DoPreview.
enum WTS_ALPHATYPE { WTSAT_UNKNOWN = 0, WTSAT_RGB = 1, WTSAT_ARGB = 2 };
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

inline constexpr IID IID_IThumbnailProvider = GUID::FromString("{E357FCCD-A995-4576-B01F-234630154E96}");
inline constexpr IID IID_IPreviewHandler = GUID::FromString("{8895B1C6-B41F-4C1C-A562-0D564250836F}");
inline constexpr IID IID_IObjectWithSite = GUID::FromString("{FC4801A3-2BA9-11CF-A229-00AA003D7352}");
inline constexpr IID IID_IOleWindow = GUID::FromString("{00000114-0000-0000-C000-000000000046}");
inline constexpr IID IID_IInitializeWithStream = GUID::FromString("{B824B49D-22AC-4161-AC8A-9916E8FA3F7F}");
inline constexpr IID IID_IPreviewHandlerFrame = GUID::FromString("{FEC87AAF-35F9-447A-ADB7-20234491401A}");

class IThumbnailProvider : public IUnknown {
 public:
  // cx bounds the longer side in pixels; on success the caller owns the bitmap and must delete it.
  virtual HRESULT GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) = 0;
};
class IInitializeWithStream : public IUnknown {
 public:
  virtual HRESULT Initialize(IStream* stream, DWORD mode) = 0;
};
class IObjectWithSite : public IUnknown {
 public:
  virtual HRESULT SetSite(IUnknown* site) = 0;
  // A site handed out carries its own reference, which the caller releases.
  virtual HRESULT GetSite(REFIID iid, void** out) = 0;
};
class IOleWindow : public IUnknown {
 public:
  virtual HRESULT GetWindow(HWND* out) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL enter) = 0;
};
// Virtual slots follow declaration order, so reordering methods breaks modules already built
// against this interface.
class IPreviewHandler : public IUnknown {
 public:
  virtual HRESULT SetWindow(HWND parent, const RECT* rect) = 0;
  virtual HRESULT SetRect(const RECT* rect) = 0;
  virtual HRESULT DoPreview() = 0;
  virtual HRESULT Unload() = 0;
  virtual HRESULT SetFocus() = 0;
  virtual HRESULT QueryFocus(HWND* out) = 0;
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;
};
// The host's side: a handler queries its site for this and forwards keystrokes it does not handle
// itself.
class IPreviewHandlerFrame : public IUnknown {
 public:
  virtual HRESULT GetWindowContext(void* info) = 0;
  virtual HRESULT TranslateAccelerator(MSG* message) = 0;
};
