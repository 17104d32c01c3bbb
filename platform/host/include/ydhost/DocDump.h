// The document as JSON and as an SVG plan view, for people to see what the
// plug-ins did (`ydhost run` commands dump-json and dump-svg).
#pragma once

#include <string>

#include "ydhost/Document.h"

namespace ydhost {

YDHOST_API std::string DumpJson(const Document& doc);
YDHOST_API std::string DumpSvg(const Document& doc);

}  // namespace ydhost
