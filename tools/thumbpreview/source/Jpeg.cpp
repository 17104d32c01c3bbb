// JPEG decoding with libjpeg; a damaged picture answers false, never exits.
#include "PreviewReader.h"

// After the window layer's headers: libjpeg defines TRUE and FALSE as macros.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace thumbpreview {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

// Reads the header, and the pixels when argb is given.
bool Decode(const uint8_t* data, size_t size, uint32_t background, int* width, int* height,
            std::vector<uint32_t>* argb) {
  if (!data || size == 0) return false;
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &OnError;
  errors.base.output_message = &OnMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  *width = int(info.image_width);
  *height = int(info.image_height);
  if (argb) {
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    argb->assign(size_t(info.output_width) * info.output_height, background);
    std::vector<uint8_t> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[1] = {row.data()};
      size_t y = info.output_scanline;
      jpeg_read_scanlines(&info, rows, 1);
      for (size_t x = 0; x < info.output_width; ++x)
        (*argb)[y * info.output_width + x] =
            0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool JpegSize(const uint8_t* data, size_t size, int* width, int* height) {
  return Decode(data, size, 0, width, height, nullptr);
}

bool DecodeJpeg(const uint8_t* data, size_t size, uint32_t background, int* width, int* height,
                std::vector<uint32_t>* argb) {
  return Decode(data, size, background, width, height, argb);
}

}  // namespace thumbpreview
