// Page rendering at 72, 150 and 300 dpi through pdfl against MuPDF's own
// fz_new_pixmap_from_page, and the content walk against a MuPDF trace device
// writing into a buffer, on a generated page of many paths.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "PdfFixture.h"
#include "Win32Bitmaps.h"
#include "pdfl/Pdfl.h"

namespace {

// The static is built on the first call. Every benchmark calls this before its timing loop, so
// generating the PDF is never part of a measurement.
const std::vector<uint8_t>& Blob() {
  static const std::vector<uint8_t> blob = [] {
    pdfl::testing::PageSpec p;
    std::string c;
    for (int i = 0; i < 400; ++i) {
      // The modulus keeps the shapes on a 612 by 792 page: x is at most 559 and y at most 739, and
      // the curve adds up to 40 and 30, reaching 599 and 769. For i = 20, x is 740 % 560 = 180 and
      // y is 1060 % 740 = 320.
      const int x = (i * 37) % 560, y = (i * 53) % 740;
      c += std::to_string(x) + " " + std::to_string(y) + " 30 20 re S ";
      c += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 10) + " " +
           std::to_string(y + 30) + " " + std::to_string(x + 30) + " " + std::to_string(y + 30) + " " +
           std::to_string(x + 40) + " " + std::to_string(y) + " c S ";
    }
    p.content = c;
    return pdfl::testing::MakePdf({p});
  }();
  return blob;
}

void BM_Render_Pdfl(benchmark::State& state) {
  const double dpi = double(state.range(0));
  auto doc = pdfl::Document::Open(Blob().data(), Blob().size());
  pdfl::Matrix flipped;
  doc->FlippedMatrix(1, flipped);
  // PDF units are 1/72 inch, so s is pixels per unit. At 72 dpi s is 1 and the buffer is 612 * 792
  // * 3 = 1,454,112 bytes. Its rows carry no padding, which is why Render gets a stride of w * 3.
  const double s = dpi / 72;
  const int w = int(612 * s), h = int(792 * s);
  std::vector<uint8_t> pixels(size_t(w) * h * 3);
  const pdfl::Matrix m = pdfl::Concat(flipped, pdfl::Matrix{s, 0, 0, s, 0, 0});
  for (auto _ : state) {
    // Clearing is deliberately inside the timed loop, because fz_new_pixmap_from_page also clears
    // its pixmap on each call.
    std::fill(pixels.begin(), pixels.end(), 255);
    benchmark::DoNotOptimize(doc->Render(1, m, w, h, false, true, pixels.data(), size_t(w) * 3));
  }
}

// The same page drawn into a 24-bit bottom-up DIB section selected into a
// memory device context, cleared to white each time as MuPDF's pixmap is.
void BM_DrawDC_Pdfl(benchmark::State& state) {
  const double s = double(state.range(0)) / 72;
  auto doc = pdfl::Document::Open(Blob().data(), Blob().size());
  const int w = int(612 * s), h = int(792 * s);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  // The bitmap owns the memory that bits points to, so the pointer is good only until
  // DeleteObject.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(dc, bitmap);
  // DIB rows are padded to four bytes. At 150 dpi w is 1275: 3825 bytes of pixels become a
  // 3828-byte row.
  const size_t bytes = size_t((w * 24 + 31) / 32 * 4) * size_t(h);
  pdfl::Matrix flipped;
  doc->FlippedMatrix(1, flipped);
  const pdfl::Matrix m = pdfl::Concat(flipped, pdfl::Matrix{s, 0, 0, s, 0, 0});
  for (auto _ : state) {
    std::memset(bits, 255, bytes);
    benchmark::DoNotOptimize(doc->DrawToDC(1, m, nullptr, dc));
  }
  // The stock bitmap goes back first, since GDI does not delete a bitmap that is still selected
  // into a device context.
  SelectObject(dc, stock);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void BM_Render_MuPDF(benchmark::State& state) {
  const float s = float(state.range(0)) / 72.0f;
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  fz_register_document_handlers(ctx);
  fz_stream* stm = fz_open_memory(ctx, Blob().data(), Blob().size());
  fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stm);
  // MuPDF counts pages from 0, so this is the page that pdfl calls 1.
  fz_page* page = fz_load_page(ctx, doc, 0);
  for (auto _ : state) {
    // Alpha 0 gives three bytes per pixel on white. The pixmap's allocation and release are timed
    // too, whereas BM_Render_Pdfl reuses one buffer.
    fz_pixmap* pix = fz_new_pixmap_from_page(ctx, page, fz_scale(s, s), fz_device_rgb(ctx), 0);
    benchmark::DoNotOptimize(pix);
    fz_drop_pixmap(ctx, pix);
  }
  fz_drop_page(ctx, page);
  fz_drop_document(ctx, doc);
  fz_drop_stream(ctx, stm);
  fz_drop_context(ctx);
}

void BM_Walk_Pdfl(benchmark::State& state) {
  auto doc = pdfl::Document::Open(Blob().data(), Blob().size());
  for (auto _ : state) {
    // A fresh vector per iteration keeps its growth in the measurement, as the new buffer does in
    // the trace benchmark.
    std::vector<pdfl::Element> elements;
    doc->Walk(1, elements);
    benchmark::DoNotOptimize(elements.size());
  }
}

void BM_Walk_MuPDFTrace(benchmark::State& state) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  fz_register_document_handlers(ctx);
  fz_stream* stm = fz_open_memory(ctx, Blob().data(), Blob().size());
  fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stm);
  fz_page* page = fz_load_page(ctx, doc, 0);
  for (auto _ : state) {
    fz_buffer* buf = fz_new_buffer(ctx, 1 << 16);
    fz_output* out = fz_new_output_with_buffer(ctx, buf);
    fz_device* dev = fz_new_trace_device(ctx, out);
    fz_run_page(ctx, page, dev, fz_identity, nullptr);
    // Closing comes before dropping, from the device to the output, so that pending text reaches
    // the buffer while it still exists.
    fz_close_device(ctx, dev);
    fz_drop_device(ctx, dev);
    fz_close_output(ctx, out);
    fz_drop_output(ctx, out);
    fz_drop_buffer(ctx, buf);
  }
  fz_drop_page(ctx, page);
  fz_drop_document(ctx, doc);
  fz_drop_stream(ctx, stm);
  // The context goes last because every other drop call needs it.
  fz_drop_context(ctx);
}

}  // namespace

BENCHMARK(BM_Render_Pdfl)->Arg(72)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_MuPDF)->Arg(72)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDC_Pdfl)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Pdfl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_MuPDFTrace)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
