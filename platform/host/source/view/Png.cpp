// PNG files of RGBA pictures, through libpng's simplified interface.
#include <png.h>

#include <cstdio>

#include "ydhost/ModelView.h"

namespace ydhost {

// The size test comes first because libpng takes only a pointer and would read width * height * 4
// bytes from it. The stride of 0 below means rows packed without gaps.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Beginning the read fills in the file's own format, so RGBA is asked for afterwards;
  // PNG_IMAGE_SIZE then counts four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  // The size is checked before any pixel memory is taken. Leaving here skips the finishing call,
  // which would have released the image, so it is freed by hand.
  if (image.width > png_uint_32(kMaxViewSize) * 2 || image.height > png_uint_32(kMaxViewSize)) {
    png_image_free(&image);
    return false;
  }
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    rgba.clear();
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  return true;
}

}  // namespace ydhost
