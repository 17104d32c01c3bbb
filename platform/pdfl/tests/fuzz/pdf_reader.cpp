// Fuzz target of the PDF reader path: a blob opened, its pages' boxes,
// matrices and annotations read, the content walked and small renders made
// (into memory and into a device context).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Win32Bitmaps.h"
#include "pdfl/Pdfl.h"

namespace {
// A 32 x 32 bottom-up 32-bit DIB section in a memory context, made once.
HDC Context() {
  static HDC dc = [] {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = 32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC made = CreateCompatibleDC(nullptr);
    SelectObject(made, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0));
    return made;
  }();
  return dc;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = pdfl::Document::Open(data, size);
  if (!doc) return 0;
  const int pages = doc->PageCount();
  for (int page = 1; page <= pages && page <= 4; ++page) {
    pdfl::Rect box;
    for (int kind = 0; kind <= 5; ++kind) doc->PageBox(page, kind, box);
    pdfl::Matrix m;
    doc->FlippedMatrix(page, m);
    std::vector<pdfl::Rect> annots;
    doc->Annotations(page, annots);
    std::vector<pdfl::Element> elements;
    doc->Walk(page, elements);
    // A thumbnail: the page scaled into 32 x 32 pixels.
    pdfl::Rect crop;
    if (doc->PageBox(page, pdfl::kCropBox, crop) && crop.right > crop.left && crop.top > crop.bottom) {
      const double s = 32.0 / std::max(crop.right - crop.left, crop.top - crop.bottom);
      std::vector<uint8_t> pixels(32 * 32 * 3, 255);
      doc->Render(page, pdfl::Concat(m, pdfl::Matrix{s, 0, 0, s, 0, 0}), 32, 32, false, true, pixels.data(), 32 * 3);
      // And into a device context, half of it updated.
      const pdfl::DeviceRect update{0, 8, 32, 24};
      doc->DrawToDC(page, pdfl::Concat(m, pdfl::Matrix{s, 0, 0, s, 0, 0}), &update, Context());
    }
  }
  std::vector<uint8_t> one;
  if (pages > 0) doc->ExtractPage(1, one);
  return 0;
}
