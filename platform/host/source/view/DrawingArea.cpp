// The drawing area of the document window in screen pixels. The stand-in
// has no window: its drawing area is a 1280 by 800 pixel rectangle at the
// screen's origin unless the session sets another one (`drawing-area`).
#include <cstdlib>

#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct DrawingArea {
  int16_t top = 0, left = 0, bottom = 800, right = 1280;
};
DrawingArea& StateOf(Host& host) { return PartStateOf<DrawingArea>(host, "view.drawing-area"); }

// drawing-area [left top right bottom]: prints the rectangle, after setting
// it when four pixel values are given (each 0 to 32767, right past left and
// bottom past top).
int CmdDrawingArea(Session& s, const std::vector<std::string>& args) {
  DrawingArea& area = StateOf(s.host);
  if (args.size() == 4) {
    long v[4];
    for (size_t i = 0; i < 4; ++i) {
      char* end = nullptr;
      v[i] = std::strtol(args[i].c_str(), &end, 10);
      if (args[i].empty() || *end || v[i] < 0 || v[i] > 32767) {
        s.out << "drawing-area: " << args[i] << " is no pixel value\n";
        return 1;
      }
    }
    if (v[2] <= v[0] || v[3] <= v[1]) {
      s.out << "drawing-area: the right and bottom lie past the left and top\n";
      return 1;
    }
    area = DrawingArea{int16_t(v[1]), int16_t(v[0]), int16_t(v[3]), int16_t(v[2])};
  } else if (!args.empty()) {
    s.out << "drawing-area: give the left, top, right and bottom, or nothing\n";
    return 1;
  }
  s.out << "drawing area left " << area.left << " top " << area.top << " right " << area.right << " bottom "
        << area.bottom << "\n";
  return 0;
}

void InstallDrawingArea(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetDrawingAreaRect>(
      [&host](int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) {
        const DrawingArea& area = StateOf(host);
        top = area.top, left = area.left, bottom = area.bottom, right = area.right;
      });
}

HostPart partDrawingArea("view drawing area", &InstallDrawingArea);
SessionCommand drawingAreaCmd("drawing-area", "drawing-area [left top right bottom]  the document window's drawing area in pixels",
                              &CmdDrawingArea);

}  // namespace
}  // namespace ydhost
