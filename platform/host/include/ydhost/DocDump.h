// The document as JSON and as an SVG plan view, for people to see what the
// plug-ins did (`ydhost run` commands dump-json and dump-svg).
#pragma once

#include <string>

#include "ydhost/Document.h"

namespace ydhost {

YDHOST_API std::string DumpJson(const Document& doc);
// With the content of every data block (as hex), as library files hold it.
YDHOST_API std::string DumpJson(const Document& doc, bool withDataContent);
YDHOST_API std::string DumpSvg(const Document& doc);
struct SvgOptions {
  // Texts smaller than this many pixels on the page are drawn this high,
  // and marks half as large; 0 draws every text at its real size.
  double minTextPx = 0;
  // A part of the drawing shown alone (left, bottom, right, top, world):
  // the page covers it, objects beyond it are cut off at its edge. Empty
  // (right not beyond left) shows the whole drawing.
  WorldRect window{0, 0, 0, 0};
};
YDHOST_API std::string DumpSvg(const Document& doc, const SvgOptions& options);

}  // namespace ydhost
