// The handler object: stream in, JPEG out as a bitmap or painted into the
// preview window.
#include "Handler.h"

#include <cstring>
#include <vector>

namespace thumbpreview {

namespace {
std::atomic<long> gLocks{0};
}

void LockModule() { ++gLocks; }
void UnlockModule() { --gLocks; }
long ModuleLocks() { return gLocks.load(); }

CYDPreviewHandler::CYDPreviewHandler() { LockModule(); }

CYDPreviewHandler::~CYDPreviewHandler() {
  if (previewWindow_) DestroyWindow(previewWindow_);
  if (imageStream_) imageStream_->Release();
  if (inputStream_) inputStream_->Release();
  if (frame_) frame_->Release();
  if (site_) site_->Release();
  UnregisterClassW(kPreviewWindowClass, nullptr);
  UnlockModule();
}

ULONG CYDPreviewHandler::Release() {
  ULONG now = --count_;
  if (now == 0) delete this;
  return now;
}

HRESULT CYDPreviewHandler::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IThumbnailProvider || iid == IID_IUnknown) *out = static_cast<IThumbnailProvider*>(this);
  else if (iid == IID_IPreviewHandler) *out = static_cast<IPreviewHandler*>(this);
  else if (iid == IID_IObjectWithSite) *out = static_cast<IObjectWithSite*>(this);
  else if (iid == IID_IOleWindow) *out = static_cast<IOleWindow*>(this);
  else if (iid == IID_IInitializeWithStream) *out = static_cast<IInitializeWithStream*>(this);
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT CYDPreviewHandler::Initialize(IStream* stream, DWORD) {
  if (!stream) return E_INVALIDARG;
  if (inputStream_) inputStream_->Release();
  inputStream_ = stream;
  inputStream_->AddRef();
  return S_OK;
}

HRESULT CYDPreviewHandler::LoadPreviewImage() {
  if (imageStream_) {
    imageStream_->Release();
    imageStream_ = nullptr;
  }
  if (!inputStream_) return E_FAIL;
  int32_t length = 0;
  uint8_t* jpeg = ExtractJpegPreview(inputStream_, &length);
  HRESULT hr = E_FAIL;
  if (jpeg && length > 0) {
    HGLOBAL block = GlobalAlloc(0x0002, size_t(length) + 4);
    if (void* p = block ? GlobalLock(block) : nullptr) {
      std::memcpy(p, jpeg, size_t(length));
      std::memset(static_cast<uint8_t*>(p) + length, 0, 4);
      GlobalUnlock(block);
      IStream* stream = nullptr;
      if (SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &stream)) && stream) {
        imageStream_ = stream;
        hr = S_OK;
      } else {
        GlobalFree(block);
      }
    } else if (block) {
      GlobalFree(block);
    }
  }
  std::free(jpeg);
  return hr;
}

namespace {

// The JPEG bytes of an image stream (its trailing four zero bytes dropped).
std::vector<uint8_t> StreamBytes(IStream* stream) {
  std::vector<uint8_t> bytes;
  if (!stream || FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr))) return bytes;
  uint8_t buffer[65536];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  if (bytes.size() >= 4) bytes.resize(bytes.size() - 4);
  return bytes;
}

}  // namespace

HRESULT CYDPreviewHandler::GetThumbnail(UINT, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) {
  HRESULT hr = E_FAIL;
  if (SUCCEEDED(LoadPreviewImage())) {
    std::vector<uint8_t> jpeg = StreamBytes(imageStream_);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (DecodeJpeg(jpeg.data(), jpeg.size(), kThumbnailBackground, &w, &h, &pixels) && bitmap && alpha) {
      if (HBITMAP made = CreateBitmapFromPixels(w, h, pixels)) {
        *bitmap = made;
        *alpha = WTSAT_RGB;
        hr = S_OK;
      }
    }
    imageStream_->Release();
    imageStream_ = nullptr;
  }
  if (inputStream_) {
    inputStream_->Release();
    inputStream_ = nullptr;
  }
  return hr;
}

HRESULT CYDPreviewHandler::SetSite(IUnknown* site) {
  if (site) site->AddRef();
  if (site_) site_->Release();
  site_ = site;
  if (frame_) {
    frame_->Release();
    frame_ = nullptr;
  }
  if (site_) site_->QueryInterface(IID_IPreviewHandlerFrame, reinterpret_cast<void**>(&frame_));
  return S_OK;
}

HRESULT CYDPreviewHandler::GetSite(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!site_) return E_FAIL;
  return site_->QueryInterface(iid, out);
}

void CYDPreviewHandler::Resize() {
  if (previewWindow_)
    SetWindowPos(previewWindow_, nullptr, 0, 0, rect_.right - rect_.left, rect_.bottom - rect_.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

HRESULT CYDPreviewHandler::SetWindow(HWND parent, const RECT* rect) {
  if (!parent || !rect) return S_OK;
  parentWindow_ = parent;
  rect_ = *rect;
  if (previewWindow_) {
    ::SetParent(previewWindow_, parentWindow_);
    Resize();
  }
  return S_OK;
}

HRESULT CYDPreviewHandler::SetRect(const RECT* rect) {
  if (!rect) return E_INVALIDARG;
  rect_ = *rect;
  Resize();
  return S_OK;
}

HRESULT CYDPreviewHandler::DoPreview() {
  if (!previewWindow_ && inputStream_ && parentWindow_) {
    previewWindow_ = CreateWindowExW(WS_EX_COMPOSITED, kPreviewWindowClass, nullptr, 0x50000800, rect_.left, rect_.top,
                                     rect_.right - rect_.left, rect_.bottom - rect_.top, parentWindow_, nullptr,
                                     nullptr, this);
    if (previewWindow_) {
      ShowWindow(previewWindow_, SW_SHOW);
      LoadPreviewImage();
    }
  }
  if (inputStream_) {
    inputStream_->Release();
    inputStream_ = nullptr;
  }
  return S_OK;
}

HRESULT CYDPreviewHandler::Unload() {
  if (imageStream_) imageStream_->Release();
  if (inputStream_) inputStream_->Release();
  imageStream_ = inputStream_ = nullptr;
  if (previewWindow_) DestroyWindow(previewWindow_);
  previewWindow_ = nullptr;
  return S_OK;
}

HRESULT CYDPreviewHandler::SetFocus() {
  if (!previewWindow_) return S_FALSE;
  ::SetFocus(previewWindow_);
  return S_OK;
}

HRESULT CYDPreviewHandler::QueryFocus(HWND* out) {
  if (!out) return E_INVALIDARG;
  *out = GetFocus();
  if (*out) return S_OK;
  return HRESULT_FROM_WIN32(GetLastError());
}

HRESULT CYDPreviewHandler::TranslateAccelerator(MSG* message) {
  return frame_ ? frame_->TranslateAccelerator(message) : S_FALSE;
}

HRESULT CYDPreviewHandler::GetWindow(HWND* out) {
  if (!out) return E_INVALIDARG;
  *out = parentWindow_;
  return parentWindow_ ? S_OK : E_FAIL;
}

HRESULT CYDPreviewHandler::PaintPreview(HWND window, HDC) {
  RECT client;
  GetClientRect(window, &client);
  ydwin32::PaintOp fill;
  fill.kind = ydwin32::PaintOp::Fill;
  fill.rect = client;
  fill.color = 0xFFFFFFFF;  // the device context's background colour
  ydwin32::RecordPaint(window, fill);
  if (imageStream_) {
    std::vector<uint8_t> jpeg = StreamBytes(imageStream_);
    int w = 0, h = 0;
    if (JpegSize(jpeg.data(), jpeg.size(), &w, &h) && w > 0 && h > 0) {
      double W = client.right - client.left, H = client.bottom - client.top;
      double s = std::min(H / h, W / w);
      double x = (W - w * s) / 2, y = (H - h * s) / 2;
      ydwin32::PaintOp image;
      image.kind = ydwin32::PaintOp::Image;
      image.rect = RECT{LONG(x + 0.5), LONG(y + 0.5), LONG(x + w * s + 0.5), LONG(y + h * s + 0.5)};
      image.imageWidth = w;
      image.imageHeight = h;
      ydwin32::RecordPaint(window, image);
      return S_OK;
    }
  }
  // The shell's own message text is not available here: the fallback.
  ydwin32::PaintOp text;
  text.kind = ydwin32::PaintOp::Text;
  text.rect = client;
  text.color = 0xFF000000;
  text.text = "Preview failed.";
  text.font = "Arial";
  text.points = 10.0;
  ydwin32::RecordPaint(window, text);
  return E_FAIL;
}

LRESULT PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create ? create->lpCreateParams : nullptr));
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_SIZING:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      if (auto* self = reinterpret_cast<CYDPreviewHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        self->PaintPreview(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace thumbpreview
