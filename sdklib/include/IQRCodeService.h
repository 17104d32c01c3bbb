// The host's QR code service: it is given a text, answers the smallest edge
// length in pixels at which the code of that text can be painted (one pixel
// per module, the quiet zone included), and paints the code, dark modules on
// a light square, onto a drawing surface at a given edge length.
#pragma once

#include <cstdint>

#include "HostDrawing.h"
#include "IYDUnknown.h"
#include "TXString.h"

class YD_EXPORT_TYPE IQRCodeService : public IYDUnknown {
 public:
  // 0 when the text can be encoded.
  virtual int32_t SetText(const TXString& text) = 0;  // 3
  // 0 for a text that cannot be encoded.
  virtual int32_t GetMinimumSize() = 0;  // 4
  // 0 when the code was painted over the square 0, 0 to edge, edge.
  virtual int32_t Paint(IDrawCanvas* surface, int32_t edge) = 0;  // 5
};
