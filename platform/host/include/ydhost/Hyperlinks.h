// What the host hands the operating system (web addresses, files and folders
// opened in their programs): recorded in order, never executed. And the
// pixels of image objects (type 14) that the host made from a drawing
// surface or from image bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void RecordLaunch(Host& host, const std::string& what);
YDHOST_API const std::vector<std::string>& RecordedLaunches(Host& host);

struct ImagePixelData {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
};
YDHOST_API bool ImagePixels(const Object& image, ImagePixelData& out);
// The image encoded as PNG; empty when it holds no pixels.
YDHOST_API std::vector<uint8_t> ImagePng(const Object& image);
// The PNG as a data address for a picture ("data:image/png;base64,...").
YDHOST_API std::string ImageDataUri(const Object& image);

}  // namespace ydhost
