// Self-drawn controls on the host side: the native windows of dialogs and
// their custom controls, the drawing interface that records what a control
// draws as a display list, the cursor interface and host images.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "HostDrawing.h"
#include "text/HostText.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/UIExtra.h"
#include "ydhost/Session.h"
#include "ydhost/UIOps.h"

namespace ydhost {

// ---- display lists ----

std::string UIDrawCommand::Line() const {
  std::ostringstream out;
  out << op;
  for (double r : reals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %g", r);
    out << buffer;
  }
  for (int32_t v : values) out << ' ' << v;
  if (!text.empty() || op == "text" || op == "text2" || op == "font") out << " \"" << ToUtf8(text) << '"';
  return out.str();
}

std::string UIDisplayList::Text() const {
  std::string all;
  for (const auto& c : commands) all += c.Line() + "\n";
  return all;
}

int32_t MeasureDrawnText(const UIText& text, int32_t pixelSize) {
  return int32_t(text.size()) * std::max(1, pixelSize * 6 / 10);
}

UIDisplayList& UIExtra::DrawingFor(HWND window) { return fDrawings[window]; }

const UIDisplayList* UIExtra::Drawing(HWND window) const {
  auto it = fDrawings.find(window);
  return it == fDrawings.end() ? nullptr : &it->second;
}

// ---- windows ----

HWND UIExtra::DialogWindow(int32_t dialog) {
  UIDialog* d = UIModel::Of(fHost).Find(dialog);
  if (!d) return nullptr;
  HWND& window = fDialogWindows[dialog];
  if (!window) {
    d->Layout();
    window = CreateWindowExW(0, u"#32770", d->title.c_str(), WS_POPUP | WS_VISIBLE, d->left, d->top, d->Width(),
                             d->Height(), nullptr, nullptr, nullptr, nullptr);
  }
  if (!window) return nullptr;
  // One child window per self-drawn control, placed where the layout put it.
  for (const auto& c : d->controls) {
    if (c->kind != UIControlKind::Custom || GetDlgItem(window, c->id)) continue;
    const UIRect& r = c->rect;
    CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(), window,
                    reinterpret_cast<HMENU>(intptr_t(c->id)), nullptr, nullptr);
  }
  return window;
}

HWND UIExtra::ControlWindow(int32_t dialog, int32_t control) { return GetDlgItem(DialogWindow(dialog), control); }

namespace {

UIExtra& Extra() { return UIExtra::Of(*Host::Current()); }

// A counted object handed out by a query: the caller owns its one reference.
template <class Interface>
class Owned : public Interface {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    int32_t now = --fCount;
    if (now == 0) delete this;
    return uint32_t(now < 0 ? 0 : now);
  }

 private:
  std::atomic<int32_t> fCount{1};
};

class HostImage : public Owned<IHostImageFiles> {
 public:
  bool IsValid() override { return fValid || fPixels != nullptr; }
  // Image objects (document/ImageObjects.cpp); format 2 takes what the image
  // processor (the same object as the bitmap image) made.
  int32_t SetImage(IBitmapImage* image, int32_t format) override {
    fPixels = format == 1 || format == 2 ? PixelsOfBitmapImage(image) : nullptr;
    return fPixels ? 0 : 1;
  }
  int32_t CreateObject(KDObjectHandle& out, int32_t, int32_t) override {
    out = fPixels ? CreateImageObject(*Host::Current(), fPixels) : nullptr;
    return out ? 0 : 1;
  }
  // The list of image file formats (files/ImageImport.cpp).
  int32_t GetFormatCount(bool forImport, int32_t& count) override { return ImageFormatCount(forImport, count); }
  int32_t GetFormat(bool forImport, int32_t index, int32_t& format) override {
    return ImageFormatAt(forImport, index, format);
  }
  int32_t GetFormatExtensions(int32_t format, TXString& extensions) override {
    return ImageFormatExtensions(format, extensions);
  }
  // Pixels handed over as an image file's GetPixels gives them: the rows are
  // copied; a record whose sizes do not match its width and height, or an
  // image larger than the cap, is refused.
  int32_t SetPixels(const SHostPixelBuffer& record) override {
    const int64_t w = record.width, h = record.height;
    if (!record.block1 || w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) > kMaxImagePixels ||
        record.size1 != size_t(w) * size_t(h) * 3)
      return 1;
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = int32_t(w);
    pixels->height = int32_t(h);
    const auto* first = static_cast<const uint8_t*>(record.block1);
    pixels->rgb.assign(first, first + record.size1);
    fPixels = std::move(pixels);
    fData.clear();
    fBytes = record.size1 + record.size2;
    fValid = true;
    return 0;
  }
  int32_t Load(const SHostImageData& data) override {
    fValid = data.buffer1 && data.size1 > 0;
    fBytes = data.size1 + data.size2;
    const auto* first = static_cast<const uint8_t*>(data.buffer1);
    fData.assign(first, fValid ? first + data.size1 : first);
    return fValid ? 0 : 1;
  }
  // A PNG or JPEG file decoded into RGB pixels; a file too large, damaged or
  // of another kind loads nothing.
  int32_t LoadFromFile(Yardlow::Filing::IFileIdentifier* file) override {
    // The image is now the file's: bytes loaded before no longer stand for it.
    fPixels = nullptr;
    fData.clear();
    fBytes = 0;
    fValid = false;
    const std::string path = PathOf(file).string();
    int width = 0, height = 0, channels = 0;
    if (path.empty() || !stbi_info(path.c_str(), &width, &height, &channels)) return 1;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxImagePixels) return 1;
    // A partly transparent pixel is laid on white, as pictures made from
    // loaded bytes are.
    unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!rgba) return 1;
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->rgb.resize(size_t(width) * size_t(height) * 3);
    for (size_t i = 0, j = 0; j < pixels->rgb.size(); i += 4, j += 3)
      for (int c = 0; c < 3; ++c)
        pixels->rgb[j + c] = uint8_t((rgba[i + c] * rgba[i + 3] + 255 * (255 - rgba[i + 3])) / 255);
    stbi_image_free(rgba);
    fPixels = std::move(pixels);
    return 0;
  }
  // JPEG for a file named .jpg or .jpeg, PNG otherwise; written beside the
  // file first and renamed over it.
  int32_t SaveToFile(Yardlow::Filing::IFileIdentifier* file) override {
    const std::filesystem::path path = PathOf(file);
    if (!fPixels || path.empty()) return 1;
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::filesystem::path temp = path;
    temp += ".part";
    const int w = fPixels->width, h = fPixels->height;
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    const int written = jpeg ? stbi_write_jpg(temp.c_str(), w, h, 3, fPixels->rgb.data(), 90)
                             : stbi_write_png(temp.c_str(), w, h, 3, fPixels->rgb.data(), w * 3);
    std::error_code ec;
    if (written) std::filesystem::rename(temp, path, ec);
    if (!written || ec) {
      std::filesystem::remove(temp, ec);
      return 2;
    }
    NoteFolderChange();
    return 0;
  }
  size_t Bytes() const { return fBytes; }
  const std::vector<uint8_t>& Data() const { return fData; }
  const std::shared_ptr<const BitmapPixels>& Pixels() const { return fPixels; }
  // The pixels set, or those of the PNG or JPEG bytes loaded (decoded once);
  // null when neither gives an image.
  std::shared_ptr<const BitmapPixels> Decoded() {
    if (fPixels || fData.empty() || fData.size() > size_t(INT32_MAX)) return fPixels;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(fData.data(), int(fData.size()), &width, &height, &channels)) return nullptr;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxImagePixels) return nullptr;
    unsigned char* rgb = stbi_load_from_memory(fData.data(), int(fData.size()), &width, &height, &channels, 3);
    if (!rgb) return nullptr;
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->rgb.assign(rgb, rgb + size_t(width) * size_t(height) * 3);
    stbi_image_free(rgb);
    fPixels = std::move(pixels);
    return fPixels;
  }
  int32_t PutIntoObject(KDObjectHandle object, int32_t) override {
    Host* host = Host::Current();
    std::shared_ptr<const BitmapPixels> pixels = Decoded();
    if (!host || !pixels || !object) return 1;
    return SetImagePixels(*host, Document::IdOf(object), *pixels) ? 0 : 1;
  }

 private:
  // Images larger than this are refused rather than decoded.
  static constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26;
  bool fValid = false;
  size_t fBytes = 0;
  std::shared_ptr<const BitmapPixels> fPixels;
  std::vector<uint8_t> fData;
};

// An image file: loading reads its pixel size (any format stb_image knows);
// drawing records the file.
class HostFileImage : public Owned<IImageData> {
 public:
  int32_t LoadFromFile(const TXString& path) override {
    fPath.clear();
    fDisk[0].clear();
    fDisk[1].clear();
    fMemory.clear();
    fWidth = fHeight = 0;
    int width = 0, height = 0, channels = 0;
    const std::string disk = DiskPath(Text(path)).string();
    if (!stbi_info(disk.c_str(), &width, &height, &channels)) return 1;
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return 1;
    fPath = Text(path);
    fWidth = int16_t(width);
    fHeight = int16_t(height);
    return 0;
  }
  int32_t GetImageSize(int16_t& width, int16_t& height) override {
    if (fPath.empty()) return 1;
    width = fWidth;
    height = fHeight;
    return 0;
  }
  // A resource name is relative to the resource root and may not climb out
  // of it; its high-resolution form is "<name>@2x.<ext>" beside it when
  // that exists, else the same file.
  int32_t LoadFromResource(const TXString& name) override {
    fPath.clear();
    fDisk[0].clear();
    fDisk[1].clear();
    fMemory.clear();
    Host* host = Host::Current();
    const std::string relative = ToUtf8(Text(name));
    if (!host || host->ResourceRoot().empty() || relative.empty()) return 1;
    std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return 1;
    for (const auto& part : rel)
      if (part == "..") return 1;
    const std::filesystem::path disk = std::filesystem::path(host->ResourceRoot()) / rel;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(disk.string().c_str(), &width, &height, &channels)) return 1;
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return 1;
    std::filesystem::path retina = disk;
    retina.replace_filename(disk.stem().string() + "@2x" + disk.extension().string());
    std::error_code ec;
    fDisk[0] = disk.string();
    fDisk[1] = std::filesystem::is_regular_file(retina, ec) ? retina.string() : fDisk[0];
    fPath = Text(name);
    fWidth = int16_t(width);
    fHeight = int16_t(height);
    return 0;
  }
  // The two further numbers are the host's own; the call log shows them.
  int32_t Load(const TXString& name, int32_t first, int32_t second) override {
    if (Host* host = Host::Current())
      host->Record("images", "image load " + ToUtf8(Text(name)) + " " + std::to_string(first) + " " +
                                 std::to_string(second));
    return LoadFromResource(name);
  }
  int32_t HasImage(bool& out) override {
    out = !fPath.empty();
    return 0;
  }
  // The stand-in has no native icons: the handle is the image object itself,
  // which its drawing takes.
  int32_t GetIconHandle(void*& icon) override {
    icon = fPath.empty() ? nullptr : static_cast<IImageData*>(this);
    return icon ? 0 : 1;
  }
  int32_t GetImageData(int32_t form, void* buffer, size_t& size) override {
    if (fPath.empty() || form < 0 || form > 1) return 1;
    if (!fMemory.empty()) {
      if (!buffer) {
        size = fMemory.size();
        return 0;
      }
      size = std::min(size, fMemory.size());
      std::memcpy(buffer, fMemory.data(), size);
      return 0;
    }
    const std::string disk = fDisk[form].empty() ? DiskPath(fPath).string() : fDisk[form];
    std::FILE* f = std::fopen(disk.c_str(), "rb");
    if (!f) return 1;
    std::vector<char> bytes;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (!buffer) {
      size = bytes.size();
      return 0;
    }
    size = std::min(size, bytes.size());
    std::memcpy(buffer, bytes.data(), size);
    return 0;
  }
  // The file's bytes into the caller's buffer, only when they all fit.
  int32_t CopyImageBytes(void* buffer, int64_t* count, int32_t, void*) override {
    if (!buffer || !count || *count < 0) return 1;
    size_t size = 0;
    if (GetImageData(0, nullptr, size) != 0 || size > uint64_t(*count)) return 1;
    if (GetImageData(0, buffer, size) != 0) return 1;
    *count = int64_t(size);
    return 0;
  }
  // The loaded image's pixels in two blocks of the host's memory manager:
  // the colours and the alpha. Nothing is handed out when the image cannot
  // be read or is larger than the cap.
  int32_t GetPixels(SHostPixelBuffer& record) override {
    if (fPath.empty()) return 1;
    std::vector<char> bytes;
    if (!fMemory.empty()) {
      bytes = fMemory;
    } else {
      size_t size = 0;
      if (GetImageData(0, nullptr, size) != 0 || size == 0 || size > size_t(INT32_MAX)) return 1;
      bytes.resize(size);
      if (GetImageData(0, bytes.data(), size) != 0) return 1;
      bytes.resize(size);
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, int(bytes.size()), &width, &height, &channels)) return 1;
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kMaxPixels) return 1;
    unsigned char* rgba = stbi_load_from_memory(data, int(bytes.size()), &width, &height, &channels, 4);
    if (!rgba) return 1;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> rgb(count * 3), alpha(count);
    for (size_t i = 0; i < count; ++i) {
      for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
      alpha[i] = rgba[i * 4 + 3];
    }
    stbi_image_free(rgba);
    void* block1 = NewMemoryBlock(rgb.data(), rgb.size());
    void* block2 = NewMemoryBlock(alpha.data(), alpha.size());
    if (!block1 || !block2) {
      FreeMemoryBlock(block1);
      FreeMemoryBlock(block2);
      return 1;
    }
    record.width = width;
    record.height = height;
    record.block1 = block1;
    record.size1 = rgb.size();
    record.block2 = block2;
    record.size2 = alpha.size();
    return 0;
  }
  // An image downloaded into memory: its size is read from the bytes, which
  // are kept as the image's data; it draws under the name "memory:<count>".
  int32_t LoadFromMemory(const void* bytes, size_t count, int32_t, int32_t) override {
    fPath.clear();
    fDisk[0].clear();
    fDisk[1].clear();
    fMemory.clear();
    fWidth = fHeight = 0;
    int width = 0, height = 0, channels = 0;
    if (!bytes || count == 0 || count > size_t(INT32_MAX)) return 1;
    if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), int(count), &width, &height, &channels)) return 1;
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return 1;
    const auto* first = static_cast<const char*>(bytes);
    fMemory.assign(first, first + count);
    fPath = Text(TXString(("memory:" + std::to_string(count)).c_str()));
    fWidth = int16_t(width);
    fHeight = int16_t(height);
    return 0;
  }
  const UIText& Path() const { return fPath; }

 private:
  // Images larger than this are not decoded.
  static constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
  UIText fPath;
  std::vector<char> fMemory;
  std::string fDisk[2];
  int16_t fWidth = 0, fHeight = 0;
};

class HostDrawing : public Owned<IDrawCanvas> {
 public:
  int32_t BindToWindow(void* window, void* dc) override {
    auto w = static_cast<HWND>(window);
    if (!IsWindow(w) || !dc) return 1;
    fDC = dc;
    fList = &Extra().DrawingFor(w);
    fList->commands.clear();
    RECT r;
    GetClientRect(w, &r);
    fList->width = r.right - r.left;
    fList->height = r.bottom - r.top;
    return 0;
  }
  int32_t CreateOffscreen(const ShortRect& bounds, int32_t) override {
    if (bounds.IsEmpty()) return 1;
    auto list = std::make_shared<UIDisplayList>();
    list->width = bounds.right - bounds.left;
    list->height = bounds.bottom - bounds.top;
    Extra().Offscreen().push_back(list);
    fOffscreen = list;
    fList = list.get();
    return 0;
  }
  int32_t Clear() override {
    if (!fOffscreen) return 1;
    fOffscreen->commands.clear();
    fDrawn = nullptr;
    return 0;
  }
  int32_t Reserved6() override { return 0; }
  int32_t Reserved7() override { return 0; }
  int32_t Reserved8() override { return 0; }
  int32_t FillRect(const ShortRect& r) override { return Rect("fill", r); }
  int32_t FrameRect(const ShortRect& r) override { return Rect("frame", r); }
  int32_t SetClipRect(const ShortRect& r) override { return Rect("clip", r); }
  int32_t Reserved12() override { return 0; }
  int32_t MeasureText(const TXString& text, int32_t& width) override {
    width = MeasureDrawnText(Text(text), fFontSize);
    return 0;
  }
  int32_t Reserved14() override { return 0; }
  int32_t DrawText(const TXString& text) override { return Record("text", {}, {}, Text(text)); }
  int32_t MoveTo(int32_t x, int32_t y) override { return Record("move", {x, y}); }
  int32_t LineTo(int32_t x, int32_t y) override { return Record("line", {x, y}); }
  int32_t Reserved18() override { return 0; }
  int32_t CopyImage(const SImageCopyRect& s, IDrawCanvas* destination, const SImageCopyRect& d,
                    int32_t mode) override {
    auto* target = dynamic_cast<HostDrawing*>(destination);
    if (!target) return 1;
    return target->Record("copy", {s.top, s.left, s.bottom, s.right, d.top, d.left, d.bottom, d.right, mode});
  }
  int32_t Reserved20() override { return 0; }
  int32_t DrawImageObject(const ShortRect& r, IYDUnknown* image) override {
    if (auto* file = dynamic_cast<HostFileImage*>(image)) return Record("image", {r.top, r.left, r.bottom, r.right}, {}, file->Path());
    auto* host = dynamic_cast<HostImage*>(image);
    // An offscreen keeps the picture drawn into it for the bitmap builder:
    // drawn pixel for pixel from the rectangle's top left corner, as much of
    // it as the rectangle holds.
    if (host && fOffscreen) fDrawn = Within(host->Decoded(), r);
    return Record("image", {r.top, r.left, r.bottom, r.right, int32_t(host ? host->Bytes() : 0)});
  }
  int32_t Reserved22() override { return 0; }
  int32_t Reserved23() override { return 0; }
  int32_t BeginPolygon(void*& polygon) override {
    if (!fList) return 1;
    fPolygons.emplace_back();
    polygon = reinterpret_cast<void*>(fPolygons.size());
    return 0;
  }
  int32_t AddPolygonVertex(void* polygon, const ShortPoint& v) override {
    std::vector<int32_t>* p = Polygon(polygon);
    if (!p) return 1;
    p->push_back(v.h);
    p->push_back(v.v);
    return 0;
  }
  int32_t EndPolygon(void* polygon) override {
    std::vector<int32_t>* p = Polygon(polygon);
    if (!p) return 1;
    p->clear();
    return 0;
  }
  int32_t PaintPolygon(void* polygon) override {
    std::vector<int32_t>* p = Polygon(polygon);
    if (!p) return 1;
    return Record("polygon", *p);
  }
  int32_t Reserved28() override { return 0; }
  int32_t Reserved29() override { return 0; }
  int32_t SetFont(const SHostFontRecord& font) override {
    fFontFace = Text(font.faceName);
    fFontSize = font.pixelSize;
    fFontBits = font.styleBits;
    return Record("font", {font.value, font.pixelSize, int32_t(font.styleBits)}, {}, fFontFace);
  }
  int32_t SetTextValues(double real, uint8_t mode) override {
    fTextReal = real;
    fTextMode = mode;
    return Record("textvalues", {mode}, {real});
  }
  int32_t GetFont(SHostFontRecord& font) override {
    if (!fFontFace.empty()) {
      SetText(font.faceName, fFontFace);
      font.pixelSize = fFontSize;
      font.styleBits = fFontBits;
    }
    return 0;
  }
  int32_t GetTextValues(double& real, int32_t& mode) override {
    real = fTextReal;
    mode = fTextMode;
    return 0;
  }
  int32_t Reserved34() override { return 0; }
  int32_t Reserved35() override { return 0; }
  void* GetNativeDC() override { return fDC; }
  int32_t MeasureText2(const TXString& text, int32_t& width) override { return MeasureText(text, width); }
  int32_t DrawText2(const TXString& text) override { return Record("text2", {}, {}, Text(text)); }
  int32_t Reserved39() override { return 0; }
  int32_t SetState(double width, const RGB& fore, const RGB& back, int16_t pattern, int16_t extra) override {
    return Record("state", {fore.red, fore.green, fore.blue, back.red, back.green, back.blue, pattern, extra},
                  {width});
  }

  // The list a drawing object records into (also of objects drawn into it).
  const UIDisplayList* List() const { return fList; }
  // What an offscreen shows: the picture drawn into it, else its blank
  // (white) surface; nothing for a drawing bound to a window.
  std::shared_ptr<const BitmapPixels> Drawn() const {
    if (fDrawn || !fOffscreen) return fDrawn;
    const int32_t w = fOffscreen->width, h = fOffscreen->height;
    if (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) > (uint64_t(1) << 26)) return nullptr;
    auto blank = std::make_shared<BitmapPixels>();
    blank->width = w;
    blank->height = h;
    blank->rgb.assign(size_t(w) * size_t(h) * 3, 255);
    return blank;
  }

  // The part of a picture that a rectangle holds, from its top left corner.
  static std::shared_ptr<const BitmapPixels> Within(std::shared_ptr<const BitmapPixels> pixels, const ShortRect& r) {
    if (!pixels) return nullptr;
    const int32_t w = std::min<int32_t>(pixels->width, std::max(0, r.right - r.left));
    const int32_t h = std::min<int32_t>(pixels->height, std::max(0, r.bottom - r.top));
    if (w == pixels->width && h == pixels->height) return pixels;
    if (w <= 0 || h <= 0) return nullptr;
    auto part = std::make_shared<BitmapPixels>();
    part->width = w;
    part->height = h;
    part->rgb.resize(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(&part->rgb[size_t(y) * size_t(w) * 3], &pixels->rgb[size_t(y) * size_t(pixels->width) * 3],
                  size_t(w) * 3);
    return part;
  }

  int32_t Record(const std::string& op, std::vector<int32_t> values, std::vector<double> reals = {},
                 const UIText& text = {}) {
    if (!fList) return 1;
    fList->commands.push_back(UIDrawCommand{op, std::move(values), std::move(reals), text});
    return 0;
  }

 private:
  int32_t Rect(const char* op, const ShortRect& r) { return Record(op, {r.top, r.left, r.bottom, r.right}); }
  std::vector<int32_t>* Polygon(void* handle) {
    size_t n = reinterpret_cast<size_t>(handle);
    return n >= 1 && n <= fPolygons.size() ? &fPolygons[n - 1] : nullptr;
  }

  UIDisplayList* fList = nullptr;
  std::shared_ptr<UIDisplayList> fOffscreen;
  std::shared_ptr<const BitmapPixels> fDrawn;
  void* fDC = nullptr;
  std::vector<std::vector<int32_t>> fPolygons;
  UIText fFontFace;
  int32_t fFontSize = 12;
  uint32_t fFontBits = 0;
  double fTextReal = 0;
  int32_t fTextMode = 0;
};

class HostCursor : public HostCounted<IHostCursor> {
 public:
  int32_t SetCursorFromImage(const TXString& path) override {
    Extra().Cursors().push_back(Text(path));
    return 0;
  }
  int32_t SetCursorImage(const TXString& spec) override {
    Extra().Cursors().push_back(Text(spec));
    return 0;
  }
};

// The routines that a self-drawn control's window depends on, wrapping what
// the dialog routines do: creation keeps the pixel size, the window query
// makes the windows, a refresh repaints at once.
YDFC::Routines::Info::CreateCustomControl::Fn gCreateCustom = nullptr;
YDFC::Routines::Info::RefreshItem::Fn gRefresh = nullptr;

void CreateCustomControlR(int32_t d, int32_t c, int16_t width, int16_t height) {
  if (gCreateCustom) gCreateCustom(d, c, width, height);
  if (UIDialog* dialog = UIModel::Of(*Host::Current()).Live(d))
    if (UIControl* x = dialog->Find(c)) {
      x->explicitWidth = width;
      x->explicitHeight = height;
    }
}

void* GetControlWindowR(int32_t d, int32_t c, void*) {
  if (!UIModel::Of(*Host::Current()).Live(d)) return nullptr;
  return Extra().DialogWindow(d);
}

bool RefreshItemR(int32_t d, int32_t c) {
  bool known = gRefresh ? gRefresh(d, c) : false;
  UIDialog* dialog = UIModel::Of(*Host::Current()).Find(d);
  UIControl* x = dialog ? dialog->Find(c) : nullptr;
  if (known && x && x->kind == UIControlKind::Custom)
    if (HWND w = Extra().ControlWindow(d, c)) SendMessageW(w, WM_PAINT, 0, 0);
  return known;
}

}  // namespace

const UIDisplayList* DrawnListOf(IYDUnknown* drawing) {
  auto* d = dynamic_cast<HostDrawing*>(drawing);
  return d ? d->List() : nullptr;
}

std::shared_ptr<const BitmapPixels> PixelsOfHostImage(IYDUnknown* image) {
  auto* i = dynamic_cast<HostImage*>(image);
  return i ? i->Pixels() : nullptr;
}

std::shared_ptr<const BitmapPixels> DrawnPixelsOf(IYDUnknown* canvas) {
  auto* d = dynamic_cast<HostDrawing*>(canvas);
  return d ? d->Drawn() : nullptr;
}

const std::vector<uint8_t>* LoadedImageBytesOf(IYDUnknown* image) {
  auto* i = dynamic_cast<HostImage*>(image);
  return i && !i->Data().empty() ? &i->Data() : nullptr;
}

namespace {

void InstallDrawing(Host& host) {
  namespace Info = YDFC::Routines::Info;
  RoutineTable& r = host.Routines();
  gCreateCustom = reinterpret_cast<Info::CreateCustomControl::Fn>(r.Find(Info::CreateCustomControl::selector));
  gRefresh = reinterpret_cast<Info::RefreshItem::Fn>(r.Find(Info::RefreshItem::selector));
  r.Set<Info::CreateCustomControl>(&CreateCustomControlR);
  r.Set<Info::RefreshItem>(&RefreshItemR);
  r.Set<Info::GetControlWindow>(&GetControlWindowR);
  host.AddFactory(IID_IDrawCanvas, [] { return static_cast<IYDUnknown*>(new HostDrawing); });
  host.AddFactory(IID_IHostImage, [] { return static_cast<IYDUnknown*>(new HostImage); });
  host.AddFactory(IID_IImageData, [] { return static_cast<IYDUnknown*>(new HostFileImage); });
  auto cursor = std::make_shared<HostCursor>();
  host.PartState("ui cursor") = cursor;
  host.AddService(IID_IHostCursor, cursor.get());
  host.SDK().On<YDFC::SDKOps::DrawObjectIntoContext>(
      [](IYDUnknown* drawing, int32_t index, const ShortRect* rect, int16_t a, int16_t b, void*) {
        auto* target = dynamic_cast<HostDrawing*>(drawing);
        if (!target || !rect) return;
        target->Record("object", {index, rect->top, rect->left, rect->bottom, rect->right, a, b});
      });
  host.SDK().On<YDFC::SDKOps::DrawSymbolInRect>(
      [](IYDUnknown* drawing, int32_t index, const ShortRect& rect, int16_t option, int16_t reserved) {
        auto* target = dynamic_cast<HostDrawing*>(drawing);
        if (!target || index <= 0) return false;
        target->Record("symbol", {index, rect.top, rect.left, rect.bottom, rect.right, option, reserved});
        return true;
      });
}

HostPart partExtraDrawing("ui extra drawing", &InstallDrawing, 1);

// A recorded picture as an SVG page of its pixel size, for a person to look
// at: fills and frames in the colour of the state before them, texts at
// their points as wide as the host measures them, resource images pixel by
// pixel (runs of one colour), lines from the last point moved to.
std::string PictureSvg(const UIDisplayList& list, const std::string& resourceRoot) {
  auto escape = [](const std::string& t) {
    std::string r;
    for (char c : t) r += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return r;
  };
  auto rgb = [](int32_t r, int32_t g, int32_t b) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", r & 0xFF, g & 0xFF, b & 0xFF);
    return std::string(buffer);
  };
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << list.width << "\" height=\"" << list.height
      << "\" viewBox=\"0 0 " << list.width << ' ' << list.height << "\">\n";
  out << "<rect x=\"0\" y=\"0\" width=\"" << list.width << "\" height=\"" << list.height
      << "\" fill=\"#ffffff\" stroke=\"#808080\"/>\n";
  std::string colour = "#000000";
  double width = 1;
  int32_t px = 12, x = 0, y = 0;
  for (const UIDrawCommand& c : list.commands) {
    const auto& v = c.values;
    if (c.op == "state" && v.size() >= 3) {
      colour = rgb(v[0], v[1], v[2]);
      width = c.reals.empty() ? 1 : c.reals[0];
    } else if (c.op == "font" && v.size() >= 2) {
      px = v[1];
    } else if (c.op == "move" && v.size() >= 2) {
      x = v[0];
      y = v[1];
    } else if (c.op == "line" && v.size() >= 2) {
      out << "<line x1=\"" << x << "\" y1=\"" << y << "\" x2=\"" << v[0] << "\" y2=\"" << v[1] << "\" stroke=\""
          << colour << "\" stroke-width=\"" << width << "\"/>\n";
      x = v[0];
      y = v[1];
    } else if ((c.op == "fill" || c.op == "frame") && v.size() >= 4 && v[3] != v[1] && v[2] != v[0]) {
      // A rectangle covers the area between its two edges of each pair,
      // whichever of them comes first.
      const int32_t top = std::min(v[0], v[2]), left = std::min(v[1], v[3]);
      out << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << std::max(v[1], v[3]) - left
          << "\" height=\"" << std::max(v[0], v[2]) - top << "\" "
          << (c.op == "fill" ? "fill=\"" + colour + "\"" : "fill=\"none\" stroke=\"" + colour + "\"") << "/>\n";
    } else if ((c.op == "text" || c.op == "text2") && !c.text.empty()) {
      // As wide as the host measured it, where the control placed what
      // follows it: a fixed-pitch face (advance 0.6 of its size) sized to
      // the measured advance, and the measured length for viewers that
      // stretch to it.
      const int32_t advance = MeasureDrawnText(UIText(1, u'W'), px);
      char size[16];
      std::snprintf(size, sizeof size, "%.2f", advance / 0.6);
      out << "<text x=\"" << x << "\" y=\"" << y << "\" font-family=\"monospace\" font-size=\"" << size
          << "\" textLength=\"" << MeasureDrawnText(c.text, px) << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\""
          << colour << "\">" << escape(ToUtf8(c.text)) << "</text>\n";
    } else if (c.op == "image" && v.size() >= 4 && !c.text.empty() && !resourceRoot.empty()) {
      const std::string file = (std::filesystem::path(resourceRoot) / ToUtf8(c.text)).string();
      int w = 0, h = 0, n = 0;
      unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
      if (!pixels) continue;
      for (int row = 0; row < h && row < v[2] - v[0]; ++row)
        for (int col = 0; col < w && col < v[3] - v[1];) {
          const unsigned char* p = pixels + (size_t(row) * size_t(w) + size_t(col)) * 3;
          int run = 1;
          while (col + run < w && col + run < v[3] - v[1] && std::memcmp(p, p + size_t(run) * 3, 3) == 0) ++run;
          if (!(p[0] == 255 && p[1] == 255 && p[2] == 255))
            out << "<rect x=\"" << v[1] + col << "\" y=\"" << v[0] + row << "\" width=\"" << run
                << "\" height=\"1\" fill=\"" << rgb(p[0], p[1], p[2]) << "\"/>\n";
          col += run;
        }
      stbi_image_free(pixels);
    }
  }
  out << "</svg>\n";
  return out.str();
}

// paint-control <control> [<file.svg>]: a paint of a self-drawn control of
// the running dialog; prints what it drew, after the off-screen pictures
// made on the way, and with a file writes the first of those (what the
// control drew off screen) as an SVG picture into the output folder.
int CmdPaintControl(Session& s, const std::vector<std::string>& args) {
  int32_t control = 0;
  if (args.empty() || args.size() > 2 || !ParseInteger(args[0], control)) {
    s.Fail("usage: paint-control <control> [<file.svg>]");
    return 1;
  }
  UIModel& ui = UIModel::Of(s.host);
  UIDialog* running = nullptr;
  for (const auto& d : ui.Dialogs())
    if (d->state == UIDialogState::Running) running = d.get();
  HWND window = running ? Extra().ControlWindow(running->id, control) : nullptr;
  if (!window) {
    s.Fail("paint-control: no self-drawn control " + args[0] + " in a running dialog");
    return 1;
  }
  const size_t before = Extra().Offscreen().size();
  SendMessageW(window, WM_PAINT, 0, 0);
  for (size_t i = before; i < Extra().Offscreen().size(); ++i)
    s.out << "off-screen " << i - before << "\n" << Extra().Offscreen()[i]->Text();
  const UIDisplayList* list = Extra().Drawing(window);
  s.out << "control " << control << "\n" << (list ? list->Text() : std::string());
  if (args.size() == 2) {
    const UIDisplayList* picture = Extra().Offscreen().size() > before ? Extra().Offscreen()[before].get() : list;
    std::filesystem::path path(args[1]);
    if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
    std::ofstream file(path);
    if (!picture || !file) {
      s.Fail("paint-control: cannot write " + path.string());
      return 1;
    }
    file << PictureSvg(*picture, s.host.ResourceRoot());
    s.out << "wrote " << path.string() << "\n";
  }
  return 0;
}
SessionCommand paintControlCmd("paint-control",
                               "paint-control <control> [<file.svg>]  paints a self-drawn control of the running "
                               "dialog (and writes its picture)",
                               &CmdPaintControl);

// control-click <control> <x> <y> [double] [shift] [ctrl] [alt]: the user
// clicks (or double-clicks) into a self-drawn control of the running dialog
// at a point of the control, with those keys held.
int CmdControlClick(Session& s, const std::vector<std::string>& args) {
  int32_t control = 0, x = 0, y = 0;
  bool twice = false, alt = false;
  WPARAM keys = 0;
  bool good = args.size() >= 3 && ParseInteger(args[0], control) && ParseInteger(args[1], x) &&
              ParseInteger(args[2], y) && x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX;
  for (size_t i = 3; good && i < args.size(); ++i) {
    if (args[i] == "double")
      twice = true;
    else if (args[i] == "shift")
      keys |= MK_SHIFT;
    else if (args[i] == "ctrl")
      keys |= MK_CONTROL;
    else if (args[i] == "alt")
      alt = true;  // no mouse-message flag: the control asks the key state
    else
      good = false;
  }
  if (!good) {
    s.Fail("usage: control-click <control> <x> <y> [double] [shift] [ctrl] [alt]");
    return 1;
  }
  UIDialog* running = nullptr;
  for (const auto& d : UIModel::Of(s.host).Dialogs())
    if (d->state == UIDialogState::Running) running = d.get();
  HWND window = running ? Extra().ControlWindow(running->id, control) : nullptr;
  if (!window) {
    s.Fail("control-click: no self-drawn control " + args[0] + " in a running dialog");
    return 1;
  }
  const LPARAM at = LPARAM(uint32_t(uint16_t(int16_t(x))) | uint32_t(uint16_t(int16_t(y))) << 16);
  const bool altWasDown = GetKeyState(VK_MENU) < 0;
  if (alt) ydwin32::SetKeyDown(VK_MENU, true);
  if (twice) {
    SendMessageW(window, WM_LBUTTONDBLCLK, keys, at);
  } else {
    SendMessageW(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, keys, at);
  }
  if (alt) ydwin32::SetKeyDown(VK_MENU, altWasDown);
  return 0;
}
SessionCommand controlClickCmd("control-click",
                               "control-click <control> <x> <y> [double] [shift] [ctrl] [alt]  clicks into a "
                               "self-drawn control of the running dialog",
                               &CmdControlClick);

}  // namespace

}  // namespace ydhost
