// Fuzz target of the PDF reader path: a blob opened, its pages' boxes,
// matrices and annotations read, the content walked and a small render made.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "pdfl/Pdfl.h"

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
    }
  }
  std::vector<uint8_t> one;
  if (pages > 0) doc->ExtractPage(1, one);
  return 0;
}
