// Images read from files (ISDK::ImportImageFile): PNG through libpng and
// JPEG through libjpeg, each decoded whole so that a damaged file gives no
// image. The image is an unnamed resource of type 14 (names are the
// textures'); it keeps its size, format and file name (shown in the dump),
// not its pixels.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <stb/stb_image.h>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Files.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {
using namespace routines;

// Images larger than this are refused rather than decoded.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Uses libpng's simplified API: the begin call yields the size from the header, so an oversized
// image is refused before its pixel buffer is allocated. The out argument is written only once the
// whole image has decoded.
bool ReadPng(const std::string& path, ImageInfo& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be set before PNG_IMAGE_SIZE, which computes from it: four bytes a pixel, so 100 x 50
  // needs 20000 bytes.
  image.format = PNG_FORMAT_RGBA;
  // Widened before multiplying, since 65536 x 65536 would wrap to 0 in 32 bits. Exactly 16384 x
  // 16384 still passes.
  if (uint64_t(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  if (ok) {
    out.width = image.width;
    out.height = image.height;
    out.format = "png";
  }
  png_image_free(&image);
  return ok;
}

// The manager must stay the first member: OnJpegError casts the library's pointer to it back to
// the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
// libjpeg requires that error_exit never returns; its default handler would end the process.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Kept free of objects with destructors: the error path jumps over this frame.
bool DecodeJpeg(std::FILE* file, ImageInfo& out) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = &OnJpegError;
  error.manager.output_message = [](j_common_ptr) {};
  // The pointer itself is volatile because a plain local changed after setjmp has an indeterminate
  // value once longjmp returns here.
  JSAMPLE* volatile row = nullptr;  // read again after a jump
  if (setjmp(error.jump)) {
    std::free(row);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      uint64_t(info.image_width) * info.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  // One row, reused for every scanline; 640 pixels of 3 components take 1920 bytes. The output
  // sizes are valid only after jpeg_start_decompress.
  row = static_cast<JSAMPLE*>(std::malloc(size_t(info.output_width) * size_t(info.output_components)));
  JSAMPLE* line = row;
  while (line && info.output_scanline < info.output_height) jpeg_read_scanlines(&info, &line, 1);
  bool ok = row != nullptr;
  // Reached only with all scanlines read; finishing earlier is itself a libjpeg error.
  if (ok) jpeg_finish_decompress(&info);
  std::free(row);
  // Cleared so that an error raised after this point cannot free the row a second time.
  row = nullptr;
  if (ok) {
    out.width = info.image_width;
    out.height = info.image_height;
    out.format = "jpeg";
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

// The jump lands inside DecodeJpeg, which then returns normally, so the file is closed on the
// error path too.
bool ReadJpeg(const std::string& path, ImageInfo& out) {
  File file(std::fopen(path.c_str(), "rb"));
  return file && DecodeJpeg(file.get(), out);
}

struct Format {
  const char* name;
  const char* extensions;
};
// Order matters: a format's number is its index here plus one, so png is 1 and jpeg is 2.
constexpr Format kFormats[] = {{"png", "png"}, {"jpeg", "jpg;jpeg;jpe"}};

constexpr OSType kImageTag = MakeOSType("ydIM");

// The pixels of small imported images, kept by the host beside the
// document (not in it) for the session's pictures of them.
struct ImportedPixels {
  std::map<ObjectId, std::shared_ptr<const BitmapPixels>> byImage;
};
// 4194304 pixels, for example 2048 x 2048, which is 12 MiB at three bytes each.
constexpr uint64_t kMaxKeptPixels = uint64_t(1) << 22;

// The resource is made only after a full decode, so a rejected file adds nothing to the document.
// The second decode, for the kept pixels, is optional: if it fails, the image is still returned.
KDObjectHandle HostImportImageFile(Yardlow::Filing::IFileIdentifier* file) {
  std::filesystem::path path = PathOf(file);
  ImageInfo info;
  if (path.empty() || !ReadImageFile(path.string(), info)) return nullptr;
  info.file = path.filename().string();
  KDObjectHandle image = NewImageResource(Doc(), info);
  if (uint64_t(info.width) * info.height <= kMaxKeptPixels) {
    int w = 0, h = 0, channels = 0;
    // The final 3 forces RGB output whatever the file holds; channels receives the file's own
    // count and is not used.
    if (unsigned char* rgb = stbi_load(path.c_str(), &w, &h, &channels, 3)) {
      auto pixels = std::make_shared<BitmapPixels>();
      pixels->width = w;
      pixels->height = h;
      pixels->rgb.assign(rgb, rgb + size_t(w) * size_t(h) * 3);
      stbi_image_free(rgb);
      PartStateOf<ImportedPixels>(*Host::Current(), "image import pixels").byImage[Document::IdOf(image)] =
          std::move(pixels);
    }
  }
  return image;
}

void InstallImageImport(Host& host) { host.SDK().On<YDFC::SDKOps::ImportImageFile>(&HostImportImageFile); }
HostPart partImageImport("image import", &InstallImageImport, 1);

}  // namespace

// Null when no pixels were kept for the image, as for one above kMaxKeptPixels.
std::shared_ptr<const BitmapPixels> ImportedImagePixels(Host& host, ObjectId image) {
  const auto& kept = PartStateOf<ImportedPixels>(host, "image import pixels").byImage;
  auto it = kept.find(image);
  return it == kept.end() ? nullptr : it->second;
}

// The decoder is chosen by the leading bytes, not the extension. The inner block closes the file
// before a reader opens it again.
bool ReadImageFile(const std::string& path, ImageInfo& out) {
  unsigned char magic[8] = {};
  {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fread(magic, 1, sizeof magic, file.get()) < 3) return false;
  }
  if (png_sig_cmp(magic, 0, 8) == 0) return ReadPng(path, out);
  if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return ReadJpeg(path, out);
  return false;
}

// ImageOf reads this layout back, so change both together: item 1 holds width then height as two
// 32-bit values in memory order, and the data holds format, newline, file name, as in
// "png\nlogo.png".
KDObjectHandle NewImageResource(Document& doc, const ImageInfo& info) {
  Object& image = doc.NewResource(kImageNode, u"");
  TaggedItem& item = image.tagged[kImageTag].items[1];
  item.dataType = 1;
  uint32_t size[2] = {info.width, info.height};
  item.bytes.assign(reinterpret_cast<uint8_t*>(size), reinterpret_cast<uint8_t*>(size) + sizeof size);
  std::string described = info.format + "\n" + info.file;
  image.data.assign(described.begin(), described.end());
  return Document::HandleOf(image.id);
}

// All checks come before the first write, so a false result leaves out unchanged.
bool ImageOf(const Object& image, ImageInfo& out) {
  if (image.type != kImageNode) return false;
  auto tagged = image.tagged.find(kImageTag);
  if (tagged == image.tagged.end()) return false;
  auto item = tagged->second.items.find(1);
  if (item == tagged->second.items.end() || item->second.bytes.size() != 2 * sizeof(uint32_t)) return false;
  uint32_t size[2];
  std::memcpy(size, item->second.bytes.data(), sizeof size);
  out.width = size[0];
  out.height = size[1];
  std::string described(image.data.begin(), image.data.end());
  size_t line = described.find('\n');
  // Without a newline the whole text becomes the format and the file name is empty.
  out.format = described.substr(0, line);
  out.file = line == std::string::npos ? std::string() : described.substr(line + 1);
  return true;
}

int32_t ImageFormatCount(bool, int32_t& count) {
  count = int32_t(std::size(kFormats));
  return 0;
}
// Turns a zero-based index into the one-based number ImageFormatExtensions takes; out of range
// gives 1 and leaves format untouched.
int32_t ImageFormatAt(bool, int32_t index, int32_t& format) {
  if (index < 0 || size_t(index) >= std::size(kFormats)) return 1;
  format = index + 1;
  return 0;
}
int32_t ImageFormatExtensions(int32_t format, TXString& extensions) {
  if (format < 1 || size_t(format) > std::size(kFormats)) return 1;
  SetText(extensions, FromUtf8(kFormats[format - 1].extensions));
  return 0;
}

}  // namespace ydhost
