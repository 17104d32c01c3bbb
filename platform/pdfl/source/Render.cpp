// Page drawing over MuPDF: one base context with locks, a clone of it per
// thread; every MuPDF call sits in a small function whose fz_try frame has
// nothing to unwind (MuPDF errors are longjmps).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <mutex>
#include <thread>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "Impl.h"
#include "Win32Bitmaps.h"

namespace pdfl {
namespace {

std::mutex gLocks[FZ_LOCK_MAX];
void LockFn(void*, int lock) { gLocks[lock].lock(); }
void UnlockFn(void*, int lock) { gLocks[lock].unlock(); }

fz_context* NewBase() {
  static fz_locks_context locks{nullptr, &LockFn, &UnlockFn};
  fz_context* ctx = fz_new_context(nullptr, &locks, FZ_STORE_DEFAULT);
  if (!ctx) return nullptr;
  int failed = 0;
  fz_try(ctx) { fz_register_document_handlers(ctx); }
  fz_catch(ctx) { failed = 1; }
  if (failed) {
    fz_drop_context(ctx);
    return nullptr;
  }
  fz_set_warning_callback(ctx, nullptr, nullptr);
  fz_set_error_callback(ctx, nullptr, nullptr);
  return ctx;
}

fz_context* Base() {
  static fz_context* base = NewBase();
  return base;
}

struct ThreadContext {
  fz_context* ctx = nullptr;
  ~ThreadContext() {
    if (ctx) fz_drop_context(ctx);
  }
};
thread_local ThreadContext tContext;

fz_context* Ctx() {
  if (!tContext.ctx && Base()) {
    tContext.ctx = fz_clone_context(Base());
    if (tContext.ctx) {
      fz_set_warning_callback(tContext.ctx, nullptr, nullptr);
      fz_set_error_callback(tContext.ctx, nullptr, nullptr);
    }
  }
  return tContext.ctx;
}

fz_document* OpenDoc(fz_context* ctx, const unsigned char* data, size_t size) {
  fz_document* doc = nullptr;
  fz_stream* stm = nullptr;
  fz_var(doc);
  fz_var(stm);
  fz_try(ctx) {
    stm = fz_open_memory(ctx, data, size);
    doc = fz_open_document_with_stream(ctx, "application/pdf", stm);
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) { doc = nullptr; }
  return doc;
}

// 0 drawn, 1 failed, 2 stopped. bgr: the pixels' bytes blue first; clip:
// only these pixels change (or all).
int DrawPage(fz_context* ctx, fz_document* doc, int index, const Matrix* toDevice, int width, int height, int alpha,
             int annots, int bgr, unsigned char* buffer, int stride, const fz_irect* clip, fz_cookie* cookie,
             int32_t smoothing = kSmoothAll) {
  fz_page* page = nullptr;
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  int result = 0;
  fz_var(page);
  fz_var(pix);
  fz_var(dev);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, index);
    fz_matrix pageCtm = fz_identity;
    pdf_page* pp = pdf_page_from_fz_page(ctx, page);
    if (pp) pdf_page_transform(ctx, pp, nullptr, &pageCtm);
    // MuPDF runs the page through its own matrix (user space to its page
    // space) first: undo it, then apply ours.
    const fz_matrix ours = fz_make_matrix(float(toDevice->a), float(toDevice->b), float(toDevice->c),
                                          float(toDevice->d), float(toDevice->h), float(toDevice->v));
    const fz_matrix transform = fz_concat(fz_invert_matrix(pageCtm), ours);
    pix = fz_new_pixmap_with_data(ctx, bgr ? fz_device_bgr(ctx) : fz_device_rgb(ctx), width, height, nullptr, alpha,
                                  stride, buffer);
    dev = clip ? fz_new_draw_device_with_bbox(ctx, fz_identity, pix, clip) : fz_new_draw_device(ctx, fz_identity, pix);
    if (!(smoothing & kSmoothImages)) fz_enable_device_hints(ctx, dev, FZ_DONT_INTERPOLATE_IMAGES);
    fz_run_page_contents(ctx, page, dev, transform, cookie);
    if (annots && !cookie->abort) fz_run_page_annots(ctx, page, dev, transform, cookie);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) { result = 1; }
  if (result == 0 && cookie->abort) result = 2;
  return result;
}

// The page's content recorded once, for drawing in bands; null on an error.
fz_display_list* RecordPage(fz_context* ctx, fz_document* doc, int index, fz_matrix* pageCtm) {
  fz_page* page = nullptr;
  fz_display_list* list = nullptr;
  fz_var(page);
  fz_var(list);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, index);
    *pageCtm = fz_identity;
    if (pdf_page* pp = pdf_page_from_fz_page(ctx, page)) pdf_page_transform(ctx, pp, nullptr, pageCtm);
    list = fz_new_display_list_from_page_contents(ctx, page);
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { list = nullptr; }
  return list;
}

// One band of a recorded page into pixels of the given layout: 0 drawn, 1 failed.
int DrawBand(fz_context* ctx, fz_display_list* list, fz_matrix transform, int width, int height, int alpha,
             unsigned char* buffer, int stride, fz_irect band) {
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  int result = 0;
  fz_var(pix);
  fz_var(dev);
  fz_try(ctx) {
    pix = fz_new_pixmap_with_data(ctx, fz_device_bgr(ctx), width, height, nullptr, alpha, stride, buffer);
    dev = fz_new_draw_device_with_bbox(ctx, fz_identity, pix, &band);
    fz_run_display_list(ctx, list, dev, transform, fz_rect_from_irect(band), nullptr);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
  }
  fz_catch(ctx) { result = 1; }
  return result;
}

// Runs a draw with the cancel call-back polled beside it (MuPDF reads the
// cookie while it draws); answers the draw's 0, 1 or 2.
template <class Draw>
int DrawPolled(const std::function<bool()>& cancel, fz_cookie& cookie, Draw draw) {
  if (!cancel) return draw();
  if (cancel()) return 2;
  std::atomic<bool> finished{false};
  std::thread watcher([&] {
    while (!finished.load()) {
      if (cancel()) {
        cookie.abort = 1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const int result = draw();
  finished = true;
  watcher.join();
  return result;
}

std::atomic<int32_t> gDrawOption{0};

bool EnsureRenderDocument(Document::Impl& impl) {
  fz_context* ctx = Ctx();
  if (!ctx) return false;
  if (!impl.render)
    impl.render = OpenDoc(ctx, reinterpret_cast<const unsigned char*>(impl.bytes.data()), impl.bytes.size());
  return impl.render != nullptr;
}

}  // namespace

void DropRenderDocument(Document::Impl& impl) {
  if (!impl.render) return;
  if (fz_context* ctx = Ctx()) fz_drop_document(ctx, impl.render);
  impl.render = nullptr;
}

void ReleaseThreadContext() {
  if (tContext.ctx) fz_drop_context(tContext.ctx);
  tContext.ctx = nullptr;
}

namespace {
thread_local int tTerminations = 0;
}  // namespace

int Terminate() {
  ReleaseThreadContext();
  return ++tTerminations;
}

int Terminations() { return tTerminations; }

bool Document::Render(int page, const Matrix& toDevice, int width, int height, bool alpha, bool annotations,
                      uint8_t* buffer, size_t stride, const std::function<bool()>& cancel) const {
  ProgressPoll poll;
  if (cancel) poll = [&cancel](int32_t, int32_t, int32_t) { return cancel(); };
  return Render(page, toDevice, width, height, alpha, annotations, kSmoothAll, buffer, stride, poll);
}

bool Document::Render(int page, const Matrix& toDevice, int width, int height, bool alpha, bool annotations,
                      int32_t smoothing, uint8_t* buffer, size_t stride, const ProgressPoll& cancel) const {
  if (page < 1 || page > PageCount() || width <= 0 || height <= 0 || !buffer) return false;
  const size_t bpp = alpha ? 4 : 3;
  if (stride < size_t(width) * bpp || stride > size_t(INT32_MAX)) return false;
  if (!EnsureRenderDocument(*fImpl)) return false;
  fz_cookie cookie{};
  std::function<bool()> poll;
  if (cancel)
    poll = [&] {
      // The drawing thread moves these on while the poll reads them.
      const size_t total = __atomic_load_n(&cookie.progress_max, __ATOMIC_RELAXED);
      return cancel(__atomic_load_n(&cookie.progress, __ATOMIC_RELAXED),
                    total == size_t(-1) ? 0 : int32_t(std::min<size_t>(total, INT32_MAX)),
                    __atomic_load_n(&cookie.errors, __ATOMIC_RELAXED));
    };
  // Edges are smoothed by the context's anti-aliasing, set for this draw
  // and put back after it.
  fz_context* ctx = Ctx();
  const int textBits = fz_text_aa_level(ctx), graphicsBits = fz_graphics_aa_level(ctx);
  fz_set_text_aa_level(ctx, (smoothing & kSmoothText) ? 8 : 0);
  fz_set_graphics_aa_level(ctx, (smoothing & kSmoothLineArt) ? 8 : 0);
  const int result = DrawPolled(poll, cookie, [&] {
    return DrawPage(ctx, fImpl->render, page - 1, &toDevice, width, height, alpha ? 1 : 0, annotations ? 1 : 0, 0,
                    buffer, int(stride), nullptr, &cookie, smoothing);
  });
  fz_set_text_aa_level(ctx, textBits);
  fz_set_graphics_aa_level(ctx, graphicsBits);
  return result == 0;
}

void SetDrawOption(int32_t option) { gDrawOption = option; }
int32_t DrawOption() { return gDrawOption.load(); }

DrawResult Document::DrawToDC(int page, const Matrix& toDevice, const DeviceRect* update, void* dc,
                              const std::function<bool()>& cancel) const {
  ydwin32::DCPixels pixels;
  if (page < 1 || page > PageCount() || !ydwin32::SelectedBitmapPixels(static_cast<HDC>(dc), pixels))
    return DrawResult::kFailed;
  if (!EnsureRenderDocument(*fImpl)) return DrawResult::kFailed;
  // The pixels the draw may touch: the update rectangle within the bitmap,
  // in the bitmap's memory rows.
  fz_irect clip{0, 0, pixels.width, pixels.height};
  if (update) {
    clip.x0 = std::max(clip.x0, update->left);
    clip.x1 = std::min(clip.x1, update->right);
    clip.y0 = std::max(clip.y0, update->top);
    clip.y1 = std::min(clip.y1, update->bottom);
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return DrawResult::kDrawn;  // nothing to change
  }
  Matrix onMemory = toDevice;
  if (pixels.bottomUp) {
    // Memory holds the bottom row first: device row r is memory row h - 1 - r.
    onMemory = Concat(toDevice, Matrix{1, 0, 0, -1, 0, double(pixels.height)});
    const int top = clip.y0;
    clip.y0 = pixels.height - clip.y1;
    clip.y1 = pixels.height - top;
  }
  // 32-bit pixels are blue, green, red and a fourth byte MuPDF keeps as the
  // alpha of what it paints; 24-bit ones have none.
  const int alpha = pixels.bitCount == 32 ? 1 : 0;
  if (cancel && cancel()) return DrawResult::kStopped;
  fz_context* ctx = Ctx();
  fz_matrix pageCtm;
  fz_display_list* list = RecordPage(ctx, fImpl->render, page - 1, &pageCtm);
  if (!list) return DrawResult::kFailed;
  // MuPDF's page space is undone, then ours applied. The page is drawn in
  // bands of rows on the calling thread, the cancel call-back asked between
  // them, so that it is never called from another thread.
  const fz_matrix transform =
      fz_concat(fz_invert_matrix(pageCtm), fz_make_matrix(float(onMemory.a), float(onMemory.b), float(onMemory.c),
                                                          float(onMemory.d), float(onMemory.h), float(onMemory.v)));
  constexpr int kBandRows = 256;
  DrawResult result = DrawResult::kDrawn;
  for (int y = clip.y0; y < clip.y1; y += kBandRows) {
    if (y > clip.y0 && cancel && cancel()) {
      result = DrawResult::kStopped;
      break;
    }
    const fz_irect band{clip.x0, y, clip.x1, std::min(clip.y1, y + kBandRows)};
    if (DrawBand(ctx, list, transform, pixels.width, pixels.height, alpha, pixels.bits, int(pixels.stride), band) != 0) {
      result = DrawResult::kFailed;
      break;
    }
  }
  fz_drop_display_list(ctx, list);
  return result;
}

// MuPDF's own PostScript writer repeats the compressed image data after the
// image's end, which a PostScript interpreter then reads as program text and
// fails on: the raster is written here, uncompressed in hexadecimal.
bool PageRasterPostScript(const Document& doc, int page, int dpi, int ordinal, std::vector<uint8_t>& out,
                          int& widthPt, int& heightPt) {
  Rect crop;
  Matrix flipped;
  if (page < 1 || page > doc.PageCount() || dpi <= 0 || dpi > 2400 || !doc.PageBox(page, kCropBox, crop) ||
      !doc.FlippedMatrix(page, flipped))
    return false;
  const bool turned = doc.Rotation(page) % 180 != 0;
  const double pagePtW = turned ? crop.top - crop.bottom : crop.right - crop.left;
  const double pagePtH = turned ? crop.right - crop.left : crop.top - crop.bottom;
  const double s = dpi / 72.0;
  const double w64 = std::ceil(pagePtW * s - 1e-9), h64 = std::ceil(pagePtH * s - 1e-9);
  if (!(w64 >= 1 && h64 >= 1) || w64 * h64 * 3 > double(INT32_MAX)) return false;
  const int w = int(w64), h = int(h64);
  std::vector<uint8_t> rgb;
  try {
    rgb.assign(size_t(w) * size_t(h) * 3, 255);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!doc.Render(page, Concat(flipped, Matrix{s, 0, 0, s, 0, 0}), w, h, false, true, rgb.data(), size_t(w) * 3))
    return false;
  char head[512];
  const double pw = w * 72.0 / dpi, ph = h * 72.0 / dpi;
  widthPt = int(std::ceil(pw - 1e-9));
  heightPt = int(std::ceil(ph - 1e-9));
  std::snprintf(head, sizeof head,
                "%%%%Page: %d %d\n"
                "gsave\n%.4f %.4f scale\n/DeviceRGB setcolorspace\n"
                "<< /ImageType 1 /Width %d /Height %d /ImageMatrix [%d 0 0 -%d 0 %d] /BitsPerComponent 8\n"
                "/Decode [0 1 0 1 0 1] /DataSource currentfile /ASCIIHexDecode filter >>\nimage\n",
                ordinal, ordinal, pw, ph, w, h, w, h, h);
  static const char kHex[] = "0123456789abcdef";
  try {
    out.assign(head, head + std::strlen(head));
    out.reserve(out.size() + rgb.size() * 2 + rgb.size() / 32 + 64);
    for (size_t i = 0; i < rgb.size(); ++i) {
      out.push_back(uint8_t(kHex[rgb[i] >> 4]));
      out.push_back(uint8_t(kHex[rgb[i] & 15]));
      if (i % 36 == 35) out.push_back('\n');
    }
    const char tail[] = ">\ngrestore\nshowpage\n";
    out.insert(out.end(), tail, tail + std::strlen(tail));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Document::Render(int page, const Matrix& toDevice, int width, int height, Atom colourSpace, bool alpha,
                      bool annotations, int32_t smoothing, uint8_t* buffer, size_t stride,
                      const ProgressPoll& cancel) const {
  try {
    if (colourSpace == kNullAtom || AtomToString(colourSpace) != "DeviceRGB") return false;
  } catch (const std::exception&) {
    return false;
  }
  return Render(page, toDevice, width, height, alpha, annotations, smoothing, buffer, stride, cancel);
}
bool Document::RenderPostScript(int page, int dpi, std::vector<uint8_t>& out) const {
  std::vector<uint8_t> body;
  int w = 0, h = 0;
  if (!PageRasterPostScript(*this, page, dpi, 1, body, w, h)) return false;
  char head[128];
  std::snprintf(head, sizeof head, "%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 %d %d\n%%%%Pages: 1\n%%%%EndComments\n", w,
                h);
  out.assign(head, head + std::strlen(head));
  out.insert(out.end(), body.begin(), body.end());
  const char tail[] = "%%Trailer\n%%EOF\n";
  out.insert(out.end(), tail, tail + std::strlen(tail));
  return true;
}

}  // namespace pdfl
