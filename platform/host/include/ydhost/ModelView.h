// The document's 3D geometry rendered as a picture (`ydhost run` command
// dump-view): flat-shaded faces in the objects' fill colours with their
// edges, seen along one of four directions by an orthographic camera fitted
// to the geometry, drawn headless through the graphics module's GL layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost {

enum class ViewSide { Iso, Front, Side, Top };
// "iso", "front", "side", "top"; false for any other name.
YDHOST_API bool ParseViewSide(const std::string& name, ViewSide& side);

// The largest picture rendered, either way.
constexpr int kMaxViewSize = 8192;

// Where the camera looks from and what it sees: an orthographic projection
// of the geometry's bounds into the picture, with a margin.
struct ViewCamera {
  double eye[3] = {0, 0, 1};     // unit direction from the geometry towards the viewer
  double right[3] = {1, 0, 0};   // picture x
  double up[3] = {0, 1, 0};      // picture y
  double center[3] = {0, 0, 0};  // shown at the picture's middle
  double unitsPerPixel = 1;
  int width = 0, height = 0;
  // The pixel (x to the right, y down from the top-left corner) a document
  // point is drawn at.
  YDHOST_API void PixelOf(const WorldPt3& p, double& x, double& y) const;
};

struct ViewPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  ViewCamera camera;
  size_t objects = 0;  // 3D objects drawn; 0 leaves the picture empty (white)
};

// Renders the document; false with the reason in `error` when no picture
// can be made (a size outside 1 to kMaxViewSize, no GL context). With a
// plan window (right beyond left, top above bottom) only the 3D objects
// whose plan extent meets it are drawn, the camera fitted to them.
YDHOST_API bool RenderView(const Document& doc, ViewSide side, int width, int height, ViewPicture& out,
                           std::string& error, const WorldRect& window = WorldRect{0, 0, 0, 0});

// PNG files of RGBA rows from the top.
YDHOST_API bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
YDHOST_API bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace ydhost
