// The library's image and its JPEG coder (libjpeg, on memory).
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/Memory.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basebitmap";
constexpr int32_t kMaxSide = 128000;

int32_t ColorModeFor(int32_t mode, int32_t depth) {
  if (mode == 1) return depth == 16 ? 18 : depth == 32 ? 34 : 2;
  if (depth == 48) return 20;
  if (depth == 96) return 36;
  return 4;
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr) {}
// A warning (level -1) is damaged data, such as an image cut short: the
// decoder would invent the missing rows, so it counts as an error here.
void OnJpegWarning(j_common_ptr info, int level) {
  if (level < 0) OnJpegError(info);
}

// Pixels a stored image of `size` bytes may claim: JPEG spends some bits on
// every block even of a flat picture, so a header that promises far more
// pixels than its data can carry is not decoded into a huge allocation.
int64_t MaxPixelsFor(int64_t size) {
  const int64_t byData = size * 512;
  return byData > (int64_t(1) << 22) ? byData : (int64_t(1) << 22);
}

}  // namespace

BaseBitmap* BaseBitmap::Alloc() {
  void* p = AllocMemClear(sizeof(BaseBitmap));
  return p ? new (p) BaseBitmap() : nullptr;
}

void BaseBitmap::Free(BaseBitmap*& bitmap) {
  if (!bitmap) return;
  bitmap->~BaseBitmap();
  FreeMem(bitmap);
}

void BaseBitmap::FreeContents() {
  if (pixels_) FreeMem(pixels_);
  if (raw_) FreeMem(raw_);
  rawSize_ = 0;
  width_ = height_ = depth_ = storeMode_ = colorMode_ = 0;
}

int32_t BaseBitmap::InitWithFlags(int32_t width, int32_t height, int32_t depth, int32_t flags) {
  const int32_t mode = (flags & 2) ? 3 : (flags & 1) ? 1 : 2;
  return Init(width, height, depth, mode, 0);
}

int32_t BaseBitmap::Init(int32_t width, int32_t height, int32_t depth, int32_t mode, int32_t) {
  FreeContents();
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width > kMaxSide || height > kMaxSide) return BitmapResult::kSizeOrContent;
  if (!((depth >= 1 && depth <= 32) || depth == 48 || depth == 96)) {
    DebugStop(__LINE__, kSource);
    depth = 16;
  }
  // Grey stores hold 8, 16 or 32 bits; colour stores 24, 32, 48 or 96.
  if (mode == 1) {
    if (depth != 8 && depth != 16 && depth != 32) return BitmapResult::kMemoryOrFormat;
  } else if (mode == 2) {
    if (depth != 24 && depth != 32 && depth != 48 && depth != 96) {
      DebugStop(__LINE__, kSource);
      depth = 24;
    }
  } else {
    return BitmapResult::kMemoryOrFormat;
  }
  const int64_t count = int64_t(width) * height * (mode == 1 ? 1 : 3);
  pixels_ = static_cast<uint16_t*>(AllocMemClear(count * int64_t(sizeof(uint16_t))));
  if (!pixels_) return BitmapResult::kMemoryOrFormat;
  width_ = width;
  height_ = height;
  depth_ = depth;
  storeMode_ = mode;
  colorMode_ = ColorModeFor(mode, depth);
  return BitmapResult::kOk;
}

int32_t BaseBitmap::SetRawData(const void* bytes, int64_t size) {
  FreeContents();
  if (!bytes) return BitmapResult::kNoSource;
  if (size <= 0) return BitmapResult::kOk;
  raw_ = static_cast<uint8_t*>(AllocMem(size));
  if (!raw_) return BitmapResult::kMemoryOrFormat;
  std::memcpy(raw_, bytes, static_cast<size_t>(size));
  rawSize_ = size;
  return BitmapResult::kOk;
}

bool BaseBitmap::SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  if (!InRange(x, y)) return false;
  uint16_t* p = pixels_ + Index(x, y);
  if (storeMode_ == 1) {
    p[0] = static_cast<uint16_t>(r);
  } else {
    p[0] = static_cast<uint16_t>(r);
    p[1] = static_cast<uint16_t>(g);
    p[2] = static_cast<uint16_t>(b);
  }
  return true;
}

void BaseBitmap::GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const {
  if (!InRange(x, y)) return;
  const uint16_t* p = pixels_ + Index(x, y);
  *r = p[0];
  *g = storeMode_ == 1 ? p[0] : p[1];
  *b = storeMode_ == 1 ? p[0] : p[2];
}

Vector BaseBitmap::GetPixelVector(int32_t x, int32_t y) const {
  if (!pixels_) return Vector(0, 0, 0);
  uint16_t r = 0, g = 0, b = 0;
  GetPixel(x, y, &r, &g, &b);
  return Vector(r / 255.0, g / 255.0, b / 255.0);
}

bool BaseBitmap::CopyTo(BaseBitmap* dest) const {
  if (!dest) return false;
  if (dest == this) return true;
  if (raw_ && rawSize_ > 0) return dest->SetRawData(raw_, rawSize_) == BitmapResult::kOk;
  if (!pixels_) {
    dest->FreeContents();
    return true;
  }
  if (dest->Init(width_, height_, depth_, storeMode_, 0) != BitmapResult::kOk) return false;
  std::memcpy(dest->pixels_, pixels_, static_cast<size_t>(int64_t(width_) * height_ * Components() * 2));
  return true;
}

BaseBitmap* BaseBitmap::GetClone() const {
  BaseBitmap* b = Alloc();
  if (!b) return nullptr;
  if (!CopyTo(b)) Free(b);
  return b;
}

int32_t BaseBitmap::DecodeJpeg(const void* bytes, int64_t size) {
  if (!bytes) return BitmapResult::kNoSource;
  if (size <= 0 || size > 0x7fffffff) return BitmapResult::kSizeOrContent;
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  // Changed after setjmp, so kept in memory for the error path.
  uint8_t* volatile row = nullptr;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (uint8_t* r = row) FreeMem(r);
    FreeContents();
    return BitmapResult::kSizeOrContent;
  }
  err.mgr.emit_message = OnJpegWarning;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int32_t w = static_cast<int32_t>(info.output_width), h = static_cast<int32_t>(info.output_height);
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || info.output_components != 3 ||
      int64_t(w) * h > MaxPixelsFor(size) ||
      Init(w, h, 24, 2, 0) != BitmapResult::kOk) {
    jpeg_destroy_decompress(&info);
    FreeContents();
    return BitmapResult::kSizeOrContent;
  }
  row = static_cast<uint8_t*>(AllocMem(int64_t(w) * 3));
  uint8_t* line = row;
  if (!line) {
    jpeg_destroy_decompress(&info);
    FreeContents();
    return BitmapResult::kMemoryOrFormat;
  }
  while (info.output_scanline < info.output_height) {
    const int32_t y = static_cast<int32_t>(info.output_scanline);
    JSAMPROW rows[1] = {line};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint16_t* dst = pixels_ + Index(0, y);
    for (int64_t i = 0; i < int64_t(w) * 3; ++i) dst[i] = line[i];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  row = nullptr;
  FreeMem(line);
  return BitmapResult::kOk;
}

int32_t BaseBitmap::EncodeJpeg(int32_t quality, uint8_t** bytes, int64_t* size) const {
  *bytes = nullptr;
  *size = 0;
  if (!pixels_ || width_ < 1 || height_ < 1) return BitmapResult::kNoSource;
  if (quality < 0) quality = 0;
  if (quality > 100) quality = 100;
  // 16-bit components are written with their high byte.
  const int32_t shift = (colorMode_ & 16) ? 8 : 0;
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  uint8_t* row = static_cast<uint8_t*>(AllocMem(int64_t(width_) * 3));
  if (!row) return BitmapResult::kMemoryOrFormat;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    FreeMem(row);
    return BitmapResult::kMemoryOrFormat;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width_);
  info.image_height = static_cast<JDIMENSION>(height_);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Previews are small: full colour resolution costs little and keeps edges.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      uint16_t r = 0, g = 0, b = 0;
      GetPixel(x, y, &r, &g, &b);
      auto clamp = [shift](uint16_t v) { return static_cast<uint8_t>((v >> shift) > 255 ? 255 : (v >> shift)); };
      row[x * 3] = clamp(r);
      row[x * 3 + 1] = clamp(g);
      row[x * 3 + 2] = clamp(b);
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  FreeMem(row);
  // The coder's buffer comes from the C heap; hand out one of ours.
  uint8_t* block = static_cast<uint8_t*>(AllocMem(static_cast<int64_t>(outSize)));
  if (!block) {
    std::free(out);
    return BitmapResult::kMemoryOrFormat;
  }
  std::memcpy(block, out, outSize);
  std::free(out);
  *bytes = block;
  *size = static_cast<int64_t>(outSize);
  return BitmapResult::kOk;
}

int32_t BaseBitmap::Load(const FilePath& path, int32_t format, int32_t) {
  if (format != BitmapFormat::kJpeg) return BitmapResult::kMemoryOrFormat;
  BaseFile file;
  if (!file.Open(path, kFileRead, kBigEndian)) return BitmapResult::kNoSource;
  const int64_t n = file.GetLength();
  if (n <= 0) return BitmapResult::kSizeOrContent;
  uint8_t* bytes = static_cast<uint8_t*>(AllocMem(n));
  if (!bytes) return BitmapResult::kMemoryOrFormat;
  const bool ok = file.ReadBytes(bytes, n, false) == n;
  file.Close();
  const int32_t result = ok ? DecodeJpeg(bytes, n) : BitmapResult::kSizeOrContent;
  FreeMem(bytes);
  return result;
}

int32_t BaseBitmap::Save(const FilePath& path, int32_t format, const BaseContainer* settings, int32_t) const {
  if (format != BitmapFormat::kJpeg) return BitmapResult::kMemoryOrFormat;
  const int32_t quality = settings ? settings->GetInt32(BitmapFormat::kJpegQuality, 100) : 100;
  uint8_t* bytes = nullptr;
  int64_t n = 0;
  const int32_t r = EncodeJpeg(quality, &bytes, &n);
  if (r != BitmapResult::kOk) return r;
  BaseFile file;
  bool ok = file.Open(path, kFileWrite, kBigEndian) && file.WriteBytes(bytes, n);
  ok = file.Close() && ok;
  FreeMem(bytes);
  return ok ? BitmapResult::kOk : BitmapResult::kNoSource;
}

}  // namespace Tessera
