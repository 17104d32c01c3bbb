// Links and images made by the host: web addresses and files handed to the
// operating system (recorded, never executed: `launches` prints them), the
// QR code service over libqrencode, image objects (type 14) made from a
// drawing surface or from image bytes, their size and position properties,
// image resources made from them, and the document's own path for a session.
#include <qrencode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <lodepng.h>
#include <stb/stb_image.h>

#include "HostServices.h"
#include "IHyperlinkObjectSupport.h"
#include "IQRCodeService.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Extensions.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

namespace ydhost {

using namespace routines;

namespace {

// A function-local static is built on its first call, so the counter is ready even when another
// static object's initialisation reaches it first.
std::atomic<int64_t>& LiveQRCodes() {
  static std::atomic<int64_t> live{0};
  return live;
}

// Kept per host, not per process, so two hosts do not see each other's launches.
struct LaunchState {
  std::vector<std::string> launches;
  int failures = 0;  // SignalFailure calls
};
// Both users of the state go through this function, which keeps the key and the type paired in one
// place.
LaunchState& Launches(Host& host) { return PartStateOf<LaunchState>(host, "hyperlinks.launches"); }

// 72 pixels per inch.
constexpr double kMmPerPixel = 25.4 / 72.0;

}  // namespace

// Writes the entry twice: to the list that the session command prints, and to the host's own
// record under "launch".
void RecordLaunch(Host& host, const std::string& what) {
  Launches(host).launches.push_back(what);
  host.Record("launch", what);
}

// The reference points into the host's live state. A later RecordLaunch can reallocate the vector,
// so take no element reference or iterator across one.
const std::vector<std::string>& RecordedLaunches(Host& host) { return Launches(host).launches; }

// Image objects keep their pixels where the image-object builder keeps them
// (document/ImageObjects.cpp): RGB rows, read here with an opaque alpha.
bool ImagePixels(const Object& image, ImagePixelData& out) {
  // Pixels are looked up by object id in the current host, not in the Object itself, so without a
  // current host there is nothing to read. On each false return, out is left as the caller passed
  // it.
  if (image.type != kImageNode || !Host::Current()) return false;
  std::shared_ptr<const BitmapPixels> pixels = ImagePixelsOf(*Host::Current(), image.id);
  if (!pixels) return false;
  out.width = uint32_t(pixels->width);
  out.height = uint32_t(pixels->height);
  // Filling with 255 sets every alpha byte in advance, so the loop below copies just the three
  // colour bytes per pixel.
  out.rgba.assign(size_t(out.width) * out.height * 4, 255);
  // The two indexes walk in step: pixel 2 is read at byte 6 and written at byte 8. The bound comes
  // from rgb, so this relies on rgb holding exactly width * height * 3 bytes.
  for (size_t i = 0, j = 0; i < pixels->rgb.size(); i += 3, j += 4) std::memcpy(&out.rgba[j], &pixels->rgb[i], 3);
  return true;
}

// An empty vector is the sole sign of failure: not an image, no stored pixels, a zero side, or an
// encoder error. Callers test empty() and get no reason.
std::vector<uint8_t> ImagePng(const Object& image) {
  ImagePixelData p;
  std::vector<uint8_t> png;
  if (!ImagePixels(image, p) || p.width == 0 || p.height == 0) return png;
  if (lodepng::encode(png, p.rgba, p.width, p.height) != 0) png.clear();
  return png;
}

// Base64 encodes the PNG by hand, three bytes to four digits. Without a PNG the result is an empty
// string, not a URI with an empty body.
std::string ImageDataUri(const Object& image) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::vector<uint8_t> png = ImagePng(image);
  if (png.empty()) return {};
  std::string out = "data:image/png;base64,";
  for (size_t i = 0; i < png.size(); i += 3) {
    // Packs three bytes into 24 bits, with zeros for bytes past the end. The PNG signature's first
    // bytes 89 50 4E give the 6-bit values 34, 21, 1 and 14, which become "iVBO".
    const uint32_t n = uint32_t(png[i]) << 16 | (i + 1 < png.size() ? uint32_t(png[i + 1]) << 8 : 0) |
                       (i + 2 < png.size() ? png[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    // Padding marks the bytes that were not there: one byte left over ends in "==", two end in
    // "=", and a full group has none.
    out += i + 1 < png.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < png.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

namespace {

// A new image object of RGBA pixels (a partly transparent pixel laid on
// white), placed with its top left corner at the origin at 72 pixels an inch.
KDObjectHandle NewImageObject(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
  // The buffer must hold exactly four bytes per pixel, because the loop below indexes pixels->rgb
  // from the length of rgba.
  if (width == 0 || height == 0 || rgba.size() != size_t(width) * height * 4) return nullptr;
  auto pixels = std::make_shared<BitmapPixels>();
  pixels->width = int32_t(width);
  pixels->height = int32_t(height);
  pixels->rgb.resize(size_t(width) * height * 3);
  // Blends each channel with white by its alpha. A black channel at alpha 128 gives (0 * 128 + 255
  // * 127) / 255 = 127; alpha 255 leaves the colour unchanged and alpha 0 gives 255. The sum is at
  // most 255 * 255, so the result fits a byte.
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
    for (int c = 0; c < 3; ++c) pixels->rgb[j + c] = uint8_t((rgba[i + c] * rgba[i + 3] + 255 * (255 - rgba[i + 3])) / 255);
  KDObjectHandle made = CreateImageObject(*Host::Current(), pixels);
  // The box is set only when the object was made and can be found; a null handle passes straight
  // through to the caller.
  if (Object* o = made ? Doc().Find(Document::IdOf(made)) : nullptr) {
    o->box = WorldRect{};
    o->box.left = 0;
    o->box.top = 0;
    o->box.right = width * kMmPerPixel;
    // Y grows upwards, so a box whose top is 0 has a negative bottom: 144 pixels high gives -50.8
    // mm.
    o->box.bottom = -(height * kMmPerPixel);
  }
  return made;
}

// What a drawing surface recorded, painted: a light square, then every
// filled rectangle in the colour last set.
bool Rasterise(const UIDisplayList& list, std::vector<uint8_t>& rgba) {
  // The limit on each side also bounds the buffer: 8192 * 8192 * 4 bytes is 256 MiB.
  if (list.width <= 0 || list.height <= 0 || list.width > 8192 || list.height > 8192) return false;
  const int w = list.width, h = list.height;
  rgba.assign(size_t(w) * h * 4, 255);
  // Fills that come before the first "state" command are painted black.
  uint8_t fore[3] = {0, 0, 0};
  for (const UIDrawCommand& c : list.commands) {
    // Just the first three values are read, as red, green and blue; a command with fewer is
    // skipped and leaves the colour as it was.
    if (c.op == "state" && c.values.size() >= 3) {
      for (int i = 0; i < 3; ++i) fore[i] = uint8_t(std::clamp(c.values[i], 0, 255));
    } else if (c.op == "fill" && c.values.size() == 4) {
      // Values come in the order top, left, bottom, right and are clipped to the surface. A
      // rectangle that is inverted or wholly outside leaves the loops with nothing to do.
      const int top = std::max(0, c.values[0]), left = std::max(0, c.values[1]);
      const int bottom = std::min(h, c.values[2]), right = std::min(w, c.values[3]);
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
          // Commands run in list order and overwrite, so a later fill covers an earlier one.
          uint8_t* px = &rgba[(size_t(y) * w + x) * 4];
          px[0] = fore[0], px[1] = fore[1], px[2] = fore[2], px[3] = 255;
        }
    }
  }
  return true;
}

// Tries three kinds of source in turn: a drawing surface, loaded image bytes, then a host image.
// The first kind that matches decides the answer, so a surface that fails to rasterise gives
// nullptr without trying the others.
KDObjectHandle CreateImageObjectOp(IYDUnknown* source) {
  if (!source) return nullptr;
  if (const UIDisplayList* list = DrawnListOf(source)) {
    std::vector<uint8_t> rgba;
    if (!Rasterise(*list, rgba)) return nullptr;
    return NewImageObject(uint32_t(list->width), uint32_t(list->height), rgba);
  }
  if (const std::vector<uint8_t>* bytes = LoadedImageBytesOf(source)) {
    // The decoder takes its length as an int, so a larger buffer must be refused before the cast.
    if (bytes->empty() || bytes->size() > size_t(INT32_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below uses 4 and not channels. The deleter frees the decoder's buffer on each way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes->data(), int(bytes->size()), &w, &h, &channels, 4), &stbi_image_free);
    if (!pixels || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    std::vector<uint8_t> rgba(pixels.get(), pixels.get() + size_t(w) * h * 4);
    return NewImageObject(uint32_t(w), uint32_t(h), rgba);
  }
  // A host image read from a file holds its pixels already.
  if (const std::shared_ptr<const BitmapPixels> read = PixelsOfHostImage(source)) {
    // The loop below takes three bytes at a time, so the length must match the stated size
    // exactly.
    if (read->width <= 0 || read->height <= 0 || read->rgb.size() != size_t(read->width) * read->height * 3)
      return nullptr;
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(read->width) * read->height * 4);
    // An alpha of 255 makes the blend in NewImageObject return these colours unchanged.
    for (size_t i = 0; i < read->rgb.size(); i += 3)
      rgba.insert(rgba.end(), {read->rgb[i], read->rgb[i + 1], read->rgb[i + 2], 255});
    return NewImageObject(uint32_t(read->width), uint32_t(read->height), rgba);
  }
  return nullptr;
}

// The QR code of one text: the symbol's modules with a quiet zone of four
// modules round them.
class QRCodeService final : public HostFresh<IQRCodeService, LiveQRCodes> {
 public:
  ~QRCodeService() override { Free(); }
  // The old code is dropped first, so a failed call leaves no code at all: GetMinimumSize then
  // answers 0 and Paint fails. Returns 0 on success and 1 on failure.
  int32_t SetText(const TXString& text) override {
    Free();
    const std::string utf8 = ToUtf8(Text(text));
    // The encoder reads a C string and would stop at an embedded zero, silently encoding a shorter
    // text.
    if (utf8.empty() || utf8.find('\0') != std::string::npos) return 1;
    // Version 0 lets the library choose the smallest symbol that fits the text.
    fCode = QRcode_encodeString8bit(utf8.c_str(), 0, QR_ECLEVEL_M);
    return fCode ? 0 : 1;
  }
  // One unit per module, quiet zone included: a symbol 21 modules wide needs an edge of 29.
  int32_t GetMinimumSize() override { return fCode ? fCode->width + 2 * kQuiet : 0; }
  int32_t Paint(IDrawCanvas* surface, int32_t edge) override {
    // The upper limit is there because the rectangles hold 16-bit coordinates; the lower one keeps
    // unit at 1 or more.
    if (!fCode || !surface || edge < GetMinimumSize() || edge > INT16_MAX) return 1;
    const int modules = fCode->width + 2 * kQuiet;
    const int unit = edge / modules;
    // Modules get whole units, and the remainder is split between the two sides. With an edge of
    // 100 and 21 modules, the total is 29, unit is 3 and 13 are left over, so offset is 6 + 12 =
    // 18 and the code ends at 81.
    const int offset = (edge - unit * modules) / 2 + kQuiet * unit;
    const YDFC::YDUI::YDCustomCtrlRGB white{255, 255, 255}, black{0, 0, 0};
    // The whole square is painted white before any dark module, since later fills cover earlier
    // ones. This also draws the quiet zone.
    surface->SetState(1, white, white, 1, 0);
    surface->FillRect(ShortRect{0, 0, int16_t(edge), int16_t(edge)});
    surface->SetState(1, black, black, 1, 0);
    for (int y = 0; y < fCode->width; ++y) {
      // Runs of dark modules in a row, one rectangle each.
      int x = 0;
      while (x < fCode->width) {
        // In libqrencode the lowest bit of each byte tells dark from light; the other bits
        // describe the module's role and must be masked off.
        if (!(fCode->data[y * fCode->width + x] & 1)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < fCode->width && (fCode->data[y * fCode->width + end] & 1)) ++end;
        // With unit 3 and offset 18, a run of modules 0 to 6 in row 0 becomes top 18, left 18,
        // bottom 21, right 39. Adjoining runs share edges, so no gaps show.
        surface->FillRect(ShortRect{int16_t(offset + y * unit), int16_t(offset + x * unit),
                                    int16_t(offset + (y + 1) * unit), int16_t(offset + end * unit)});
        x = end;
      }
    }
    return 0;
  }

 private:
  static constexpr int kQuiet = 4;
  // Clearing the pointer makes a repeated call harmless, which SetText followed by the destructor
  // relies on.
  void Free() {
    if (fCode) QRcode_free(fCode);
    fCode = nullptr;
  }
  QRcode* fCode = nullptr;
};

// Checks the record's type before reading its bytes, and copies them with memcpy because they are
// raw storage, not a double. On a null or differently typed record, out is left alone.
bool ReadReal(const void* value, double& out) {
  const auto* r = static_cast<const TaggedValueRecord*>(value);
  if (!r || r->type != kTaggedReal) return false;
  std::memcpy(&out, r->value, sizeof out);
  return true;
}

void InstallHyperlinks(Host& host) {
  using namespace YDFC::SDKOps;
  auto& sdk = host.SDK();
  // Only web addresses go to the browser: a file or script scheme handed
  // over here would run whatever it names.
  sdk.On<OpenURL>([&host](const TXString& url) {
    const std::string text = ToUtf8(Text(url));
    std::string scheme = text.substr(0, 8);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme.rfind("https://", 0) != 0 && scheme.rfind("http://", 0) != 0) return false;
    RecordLaunch(host, "url " + text);
    return true;
  });
  sdk.On<YDFC::SDKOps::CreateImageObject>(&CreateImageObjectOp);
  sdk.On<CreateImageResource>([](KDObjectHandle image, const TXString& name) -> KDObjectHandle {
    const Object* o = ObjOf(image, {kImageNode});
    if (!o || Text(name).empty()) return nullptr;
    std::shared_ptr<const BitmapPixels> pixels = ImagePixelsOf(*Host::Current(), o->id);
    if (!pixels) {
      // An image imported from a file keeps its file's description: the
      // resource is a named copy of it.
      if (o->tagged.empty() || Doc().FindNamed(Text(name))) return nullptr;
      const auto tagged = o->tagged;
      const auto data = o->data;
      const auto box = o->box;
      Object& resource = Doc().NewResource(kImageNode, Text(name));
      resource.tagged = tagged;
      resource.data = data;
      resource.box = box;
      return H(&resource);
    }
    Object& resource = Doc().NewResource(kImageNode, Text(name));
    resource.box = o->box;
    // Pixels are kept by object id, so the resource needs an entry under its own id; the box alone
    // would leave it without a picture.
    SetImagePixels(*Host::Current(), resource.id, *pixels);
    return H(&resource);
  });
  sdk.On<SetImageFromObject>([](KDObjectHandle image, KDObjectHandle source) {
    const Object* o = ObjOf(image, {kImageNode});
    const Object* s = ObjOf(source, {kImageNode});
    // Tests both objects before s->id is read; a null result then makes the handler answer false.
    std::shared_ptr<const BitmapPixels> pixels = o && s ? ImagePixelsOf(*Host::Current(), s->id) : nullptr;
    return pixels && SetImagePixels(*Host::Current(), o->id, *pixels);
  });
  // A control's plain value, by its kind.
  sdk.On<SetControlValue>([](int32_t dialog, int32_t control, int32_t value) {
    UIControl* c = UIModel::Of(*Host::Current()).Control(dialog, control);
    if (!c) return false;
    if (c->IsBoolean()) {
      c->state = value != 0;
    } else if (c->IsChoiceControl()) {
      // The value replaces the whole selection, so one item at most stays chosen. A negative value
      // clears it.
      c->selection.clear();
      if (value >= 0) c->selection.insert(int16_t(value));
    } else if (c->kind == UIControlKind::EditInteger || c->kind == UIControlKind::EditText ||
               c->kind == UIControlKind::EditReal) {
      // Edit fields hold their content as text, so 12 is stored as "12", in a real-number field
      // too.
      c->text = FromUtf8(std::to_string(value));
    } else {
      c->value = value;
    }
    return true;
  });
  sdk.On<GetTargetContainer>([&host]() -> KDObjectHandle { return H(host.Doc().State().activeLayer); });
  sdk.On<RefreshAfterUpgrade>([&host](int32_t kind) { host.Record("refresh", "after upgrade " + std::to_string(kind)); });
  sdk.On<SignalFailure>([&host](int32_t code) {
    ++Launches(host).failures;
    host.Record("failure", "signalled " + std::to_string(code));
  });

  // Properties 536 to 539 of an image: width, height, left and top.
  using GetFn = SDKHandlers::Handler<GetObjectProperty>;
  using SetFn = SDKHandlers::Handler<SetObjectProperty>;
  // The handlers already registered must be fetched and copied before the On calls below replace
  // them. The new ones answer for images and these four properties, and hand the rest to the
  // copies.
  const GetFn* get = sdk.Get<GetObjectProperty>();
  const SetFn* set = sdk.Get<SetObjectProperty>();
  // With no earlier handler this is an empty function, which the new handler tests before calling,
  // so such requests answer false.
  GetFn previousGet = get ? *get : GetFn();
  SetFn previousSet = set ? *set : SetFn();
  sdk.On<GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    const Object* o = ObjOf(h, {kImageNode});
    if (!o || n < 536 || n > 539 || !value) return previousGet && previousGet(h, n, value);
    const double v = ImagePlacement(*o, n);
    TaggedValueRecord r;
    r.type = kTaggedReal;
    std::memcpy(r.value, &v, sizeof v);
    // Writes a whole record, so the caller's buffer must have room for a TaggedValueRecord and not
    // just a double.
    std::memcpy(value, &r, sizeof r);
    return true;
  });
  sdk.On<SetObjectProperty>([previousSet](KDObjectHandle h, int16_t n, const void* value) {
    const Object* o = ObjOf(h, {kImageNode});
    if (!o || n < 536 || n > 539) return previousSet && previousSet(h, n, value);
    // The size test is written as !(v >= 0) so that NaN is refused along with negative numbers.
    // Left and top, 538 and 539, have no range test here.
    double v = 0;
    // A size of 0 collapses the picture (a base map that shows nothing).
    if (!ReadReal(value, v) || ((n == 536 || n == 537) && !(v >= 0))) return false;
    return SetImagePlacement(Change(o), n, v);
  });
  host.AddFactory(IID_IQRCodeService, [] { return static_cast<IYDUnknown*>(new QRCodeService); });
}

HostPart partHyperlinks("hyperlinks", &InstallHyperlinks, 3);

// ---------------------------------------------------------------------------
// Session commands.

int CmdLaunches(Session& s, const std::vector<std::string>&) {
  const auto& all = RecordedLaunches(s.host);
  s.out << "launches " << all.size() << "\n";
  for (const std::string& l : all) s.out << "  " << l << "\n";
  return 0;
}
SessionCommand launchesCmd("launches", "launches  prints the links handed to the operating system", &CmdLaunches);

int CmdDocumentPath(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: document-path <path> | none");
    return 1;
  }
  DocumentFileState& state = DocumentFile(s.host);
  state.path = args[0] == "none" ? std::u16string() : FromUtf8(args[0]);
  // Derived from path so that the two agree: both "none" and an empty argument make the document
  // untitled.
  state.untitled = state.path.empty();
  s.out << "document path " << (state.path.empty() ? "none" : args[0]) << "\n";
  return 0;
}
SessionCommand documentPathCmd("document-path", "document-path <path> | none  the active document's own file",
                               &CmdDocumentPath);

// dump-image <object> <file.png>: the pixels of an image object, or of the
// first image among its members.
const Object* FirstImage(const Document& doc, ObjectId id, int depth = 0) {
  // Searches depth first, in member order. The depth limit ends the recursion if groups contain
  // each other.
  const Object* o = doc.Find(id);
  if (!o || depth > 32) return nullptr;
  if (o->type == kImageNode) return o;
  for (ObjectId m : doc.ListOf(id, ListKind::Members))
    if (const Object* found = FirstImage(doc, m, depth + 1)) return found;
  return nullptr;
}

int CmdDumpImage(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: dump-image <object> <file.png>");
    return 1;
  }
  const ObjectId id = SessionObject(s, args[0]);
  const Object* image = id ? FirstImage(s.host.Doc(), id) : nullptr;
  const std::vector<uint8_t> png = image ? ImagePng(*image) : std::vector<uint8_t>();
  // A missing object, one without an image and an image that cannot be encoded all end here with
  // the same message.
  if (png.empty()) {
    s.Fail("no image in " + args[0]);
    return 1;
  }
  const std::string path = s.outDir.empty() ? args[1] : s.outDir + "/" + args[1];
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // One test covers both failures: writing to a stream that did not open leaves it failed, just as
  // a broken write does.
  if (!out) {
    s.Fail("cannot write " + path);
    return 1;
  }
  // The PNG bytes do not carry the size in a handy form, so the pixels are fetched again for the
  // message.
  ImagePixelData p;
  ImagePixels(*image, p);
  s.out << "image " << p.width << " x " << p.height << " -> " << args[1] << "\n";
  return 0;
}
SessionCommand dumpImageCmd("dump-image", "dump-image <object> <file.png>  writes an image object as PNG",
                            &CmdDumpImage);

// special-edit <object> <kind>: the object's special edit as a double-click
// (kind 0) or the host's other edit requests send it.
int CmdSpecialEdit(Session& s, const std::vector<std::string>& args) {
  // The object is looked up only when there are two arguments; otherwise it is null, and the test
  // below stops before it reads args[1].
  KDObjectHandle object = args.size() == 2 ? LabelledObject(s, args[0]) : nullptr;
  int32_t kind = 0;
  if (!object || !ParseInteger(args[1], kind)) {
    s.Fail("usage: special-edit <object> <kind>");
    return 1;
  }
  Yardlow::Extension::ParametricSpecialEditMessage m(7, object);
  m.fEditID = kind;
  const int32_t answer = Extensions::Of(s.host).SendParametric(object, m);
  s.out << "special edit " << args[0] << " " << kind << " answered " << answer << "\n";
  return 0;
}
SessionCommand specialEditCmd("special-edit", "special-edit <object> <kind>  sends an object its special edit",
                              &CmdSpecialEdit);

// hyperlink-service <label> <text> <url> <symbol> <x> <y>: another module
// asking the hyperlink service for a web-link button.
int CmdHyperlinkService(Session& s, const std::vector<std::string>& args) {
  double x = 0, y = 0;
  // The count is tested first, so the numbers are not parsed from arguments that are absent.
  if (args.size() != 6 || !ParseNumber(args[4], x) || !ParseNumber(args[5], y)) {
    s.Fail("usage: hyperlink-service <label> <text> <url> <symbol> <x> <y>");
    return 1;
  }
  void* out = nullptr;
  s.host.Query(Yardlow::Extension::IID_IHyperlinkObjectSupport, &out);
  auto* found = static_cast<IYDUnknown*>(out);
  if (!found) {
    s.Fail("no hyperlink service");
    return 1;
  }
  // The query hands back an untyped pointer, so the cast checks that the object really has this
  // interface. If not, service is null and nothing is made.
  auto* service = dynamic_cast<Yardlow::Extension::IHyperlinkObjectSupport*>(found);
  KDObjectHandle made = nullptr;
  if (service) {
    TXString label, url, symbol;
    SetText(label, FromUtf8(args[1]));
    SetText(url, FromUtf8(args[2]));
    SetText(symbol, FromUtf8(args[3]));
    WorldPt at{};
    at.x = x, at.y = y;
    made = service->CreateHyperlinkObject(label, url, symbol, &at);
  }
  // Gives back the reference from the query after the last use of service, which points to the
  // same object. It runs whether or not the cast succeeded.
  found->Release();
  // Registers the new object under its label so that later commands can refer to it; a label
  // already in use now means this object.
  if (made) Extensions::Of(s.host).named[args[0]] = made;
  s.out << "hyperlink service " << (made ? "made " + args[0] : std::string("made nothing")) << "\n";
  return 0;
}
SessionCommand hyperlinkServiceCmd("hyperlink-service", "hyperlink-service <label> <text> <url> <symbol> <x> <y>",
                                   &CmdHyperlinkService);

}  // namespace
}  // namespace ydhost
