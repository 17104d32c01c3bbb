// Image objects and what objects showing a placed document's page need of
// the host: the bitmap image service, image objects (written as PNG by
// `dump-images`), the page rectangle and the geometry a module attaches to
// its object, crops, annotation counts, ellipses, the host's resource
// folders, and `pdf-place`, which puts a page of a PDF file in the drawing.
#include "ydhost/ImageObjects.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <ostream>

#include "HostDrawing.h"
#include "IBitmapImage.h"
#include "IPDFServices.h"
#include "Win32GlobalMemory.h"
#include "Win32Print.h"
#include "ISDK.h"
#include "Win32Bitmaps.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Extensions.h"
#include "ydhost/ModelView.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;

constexpr OSType kPdfTag = ('p' << 24) | ('d' << 16) | ('f' << 8) | '_';

// Image objects keep their size where imported images keep theirs (item 1
// of 'ydIM') and their RGB rows in item 2.
constexpr OSType kImageTag = ('y' << 24) | ('d' << 16) | ('I' << 8) | 'M';
constexpr int32_t kPixelsItem = 2;

struct ProcessorState {
  std::vector<std::string> steps;
};
ProcessorState& Processors(Host& host) { return PartStateOf<ProcessorState>(host, "image processors"); }

// A fresh image for each query: the caller owns its one reference. It is
// also the image processor: a host image's pixels taken in go through the
// host's conversion steps, which here keep the pixels as they are and only
// record that they ran; a host image then takes the result.
class HostBitmapImage final : public IImageProcessor {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    const int32_t now = --fCount;
    if (now == 0) delete this;
    return uint32_t(now < 0 ? 0 : now);
  }
  bool GetSize(int32_t& width, int32_t& height) override {
    width = fPixels ? fPixels->width : 0;
    height = fPixels ? fPixels->height : 0;
    return fPixels != nullptr;
  }
  // 24-bit rows of rowBytes each (at least 3 x width); the pixels are copied.
  // The size handed over is noted; an image without pixels is refused.
  int32_t SetPixels(const BitmapImageDescriptor& d) override {
    Host::Current()->Record("service", "IBitmapImage::SetPixels " + std::to_string(d.width) + "x" +
                                           std::to_string(d.height));
    if (!d.pixels || d.width <= 0 || d.height <= 0 || d.bitsPerPixel != 24) return 1;
    const uint64_t rowBytes = uint64_t(d.rowBytes);
    if (rowBytes < uint64_t(d.width) * 3 || rowBytes * uint64_t(d.height) > d.byteCount) return 1;
    auto pixels = std::make_shared<BitmapPixels>();
    pixels->width = d.width;
    pixels->height = d.height;
    pixels->rgb.resize(size_t(d.width) * 3 * size_t(d.height));
    const auto* from = static_cast<const uint8_t*>(d.pixels);
    for (int32_t y = 0; y < d.height; ++y)
      std::memcpy(pixels->rgb.data() + size_t(y) * d.width * 3, from + size_t(y) * rowBytes, size_t(d.width) * 3);
    fPixels = std::move(pixels);
    return 0;
  }
  int32_t TakeImage(IHostImage* image) override {
    auto pixels = PixelsOfHostImage(image);
    if (!pixels) return 1;
    fPixels = std::move(pixels);
    return 0;
  }
  // As the bitmap builder: the picture drawn into a drawing surface.
  int32_t SetSource(IYDUnknown* canvas) override {
    auto pixels = DrawnPixelsOf(canvas);
    if (!pixels) return 1;
    fPixels = std::move(pixels);
    return 0;
  }
  int32_t CreateObject(KDObjectHandle& out, int32_t) override {
    out = fPixels ? ydhost::CreateImageObject(*Host::Current(), fPixels) : nullptr;
    return out ? 0 : 1;
  }
  int32_t UpdateObject(KDObjectHandle object, int32_t) override {
    if (!fPixels || !object) return 1;
    return SetImagePixels(*Host::Current(), Document::IdOf(object), *fPixels) ? 0 : 1;
  }
  int32_t RunStep33() override { return Step(33); }
  int32_t RunStep34() override { return Step(34); }
  int32_t RunStep35() override { return Step(35); }
  std::shared_ptr<const BitmapPixels> fPixels;

 private:
  int32_t Step(int number) {
    if (!fPixels) return 1;
    Host& host = *Host::Current();
    const std::string step =
        std::to_string(number) + " " + std::to_string(fPixels->width) + "x" + std::to_string(fPixels->height);
    Processors(host).steps.push_back(step);
    host.Record("service", "IImageProcessor step " + step);
    return 0;
  }
  std::atomic<int32_t> fCount{1};
};

template <class I>
typename I::Fn R() {
  return Host::Current()->Routines().Get<I>();
}

// Crops: a crop is a rectangle in the object's auxiliary list, named so.
const std::u16string kCropName = u"crop";
Object* CropOf(const Object* o) {
  if (!o) return nullptr;
  for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
    Object* a = Doc().Find(id);
    if (a && a->type == kBoxNode && a->variables.count(-1)) return a;
  }
  return nullptr;
}

void Corners(const WorldRect& b, WorldPt out[4]) {
  // WorldPt keeps y first.
  out[0] = WorldPt{.y = b.top, .x = b.left};
  out[1] = WorldPt{.y = b.top, .x = b.right};
  out[2] = WorldPt{.y = b.bottom, .x = b.right};
  out[3] = WorldPt{.y = b.bottom, .x = b.left};
}

// Calls a named routine of a plug-in library the way a module does.
bool CallNamed(const char* name, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) {
  TXString routine(name);
  auto find = R<Info::FindPluginLibraryRoutine>();
  auto call = R<Info::CallPluginLibrary>();
  return find && call && find(routine) && call(routine, table.GetData(), 0);
}

// The centre and the major axis's direction (WorldPt), the major and the
// minor diameter (double), each by address; the new ellipse's handle.
void* CreateEllipse(void* centerAt, void* axisAt, void* majorAt, void* minorAt) {
  if (!centerAt || !axisAt || !majorAt || !minorAt) return nullptr;
  const WorldPt& center = *static_cast<const WorldPt*>(centerAt);
  const WorldPt& axis = *static_cast<const WorldPt*>(axisAt);
  const double major = *static_cast<const double*>(majorAt), minor = *static_cast<const double*>(minorAt);
  // The host keeps an ellipse as its outline: 72 corners.
  const double len = std::hypot(axis.x, axis.y);
  const double ux = len > 0 ? axis.x / len : 1, uy = len > 0 ? axis.y / len : 0;
  Object& o = Doc().NewObject(kPolygonNode);
  for (int i = 0; i < 72; ++i) {
    const double t = i * M_PI / 36;
    const double a = std::cos(t) * major / 2, b = std::sin(t) * minor / 2;
    o.verts.push_back(Vertex{WorldPt{.y = center.y + a * uy + b * ux, .x = center.x + a * ux - b * uy}});
  }
  o.closed = true;
  return H(&o);
}

void InstallImageObjects(Host& host) {
  host.AddFactory(IID_IBitmapImage, [] { return static_cast<IYDUnknown*>(new HostBitmapImage); });
  YD_ROUTINE_SET(host, Routine1382, CreateEllipse);
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::CreateRectangleFromBox>(
      [](const WorldRect& box) { return R<Info::CreateRectangle>()(box); });
  // The geometry becomes the last member of the object.
  sdk.On<YDFC::SDKOps::AttachObjectGeometry>([](KDObjectHandle object, KDObjectHandle geometry) {
    Object* o = Obj(object);
    Object* g = Obj(geometry);
    if (!o || !g || o == g) return false;
    Doc().Unlink(g->id);
    Doc().LinkAtEnd(g->id, o->id, ListKind::Members);
    return true;
  });
  sdk.On<YDFC::SDKOps::IsObjectCropped>([](KDObjectHandle object) { return CropOf(Obj(object)) != nullptr; });
  sdk.On<YDFC::SDKOps::GetObjectCrop>([](KDObjectHandle object) { return H(CropOf(Obj(object))); });
  sdk.On<YDFC::SDKOps::GetObjectBoxCorners>([](KDObjectHandle object, WorldPt* corners) {
    Object* o = Obj(object);
    WorldRect box{};
    if (!o || !corners) return false;
    if (o->type == kBoxNode) {
      box = o->box;
    } else {
      auto bounds = R<Info::GetObjectBounds>();
      if (!bounds || !bounds(object, &box)) return false;
    }
    Corners(box, corners);
    return true;
  });
  // The crop keeps its top left corner.
  sdk.On<YDFC::SDKOps::SetObjectCropSize>([](KDObjectHandle object, double width, double height) {
    Object* crop = CropOf(Obj(object));
    if (!crop || !(width >= 0) || !(height >= 0)) return false;
    Object& c = Change(crop);
    c.box.right = c.box.left + width;
    c.box.bottom = c.box.top - height;
    return true;
  });
  // The annotation count of a page object, from the PDF library's routine.
  sdk.On<YDFC::SDKOps::GetObjectAnnotationData>([](KDObjectHandle object) -> int32_t {
    if (!Obj(object)) return 0;
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    table.GetArgument(0).SetHandle(object);
    if (!CallNamed("PDF_GetNumOfAnnotations", table)) return 0;
    return table.GetResult().GetLong();
  });
  sdk.On<YDFC::SDKOps::GetSelectionCount>([]() { return R<Info::GetSelectionCount>()(); });
}

HostPart partImageObjects("image objects and placed pages", &InstallImageObjects, 2);

// --- session commands --------------------------------------------------------

// The parameter record's field of a name, or null.
FieldValue* ParamField(KDObjectHandle object, const std::u16string& name) {
  Object* o = Obj(object);
  if (!o) return nullptr;
  for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
    Object* r = Doc().Find(id);
    Object* f = r && r->type == kRecordNode ? Doc().Find(r->definition) : nullptr;
    if (!f || !f->format || !f->format->parametric || !r->record) continue;
    for (size_t i = 0; i < f->format->fields.size() && i < r->record->values.size(); ++i)
      if (f->format->fields[i].name == name) return &Own(Change(r).record).values[i];
  }
  return nullptr;
}

void SetParamText(KDObjectHandle object, const std::u16string& name, const std::u16string& text) {
  if (FieldValue* v = ParamField(object, name)) v->text = text;
}

void SetParamReal(KDObjectHandle object, const std::u16string& name, double value) {
  if (FieldValue* v = ParamField(object, name)) {
    v->real = value;
    v->integer = int32_t(value);
    v->text = FromUtf8(std::to_string(value));
  }
}

// The page's own size, as the host's import gives a new page object: the
// page's crop box as it is shown (in points, through the page's default
// matrix) in millimetres. The object turns its size with the page's turn
// when it fits itself, so a turned page is handed its size unturned.
// Without the PDF library there is no size to give (the object keeps its
// own); with it, bytes that hold no such page are no page at all.
enum class PageSize { kNoLibrary, kNoPage, kSet };
PageSize SetPageSize(KDObjectHandle object, const std::vector<uint8_t>& bytes, int32_t page) {
  auto find = R<Info::FindPluginLibraryRoutine>();
  TXString routine("PDF_GetPageSizeFromBlob");
  if (!find || !find(routine)) return PageSize::kNoLibrary;
  double box[4] = {0, 0, 0, 0}, m[6] = {1, 0, 0, 1, 0, 0};
  YDFC::ExtensionSupport::YDPluginLibraryArgTable size;
  size.GetArgument(0).SetPointer(const_cast<uint8_t*>(bytes.data()));
  size.GetArgument(1).SetLong(int32_t(bytes.size()));
  size.GetArgument(2).SetLong(1);
  size.GetArgument(3).SetLong(page);
  for (int i = 0; i < 4; ++i) size.GetArgument(4 + i).SetPointer(&box[i]);
  if (!CallNamed("PDF_GetPageSizeFromBlob", size) || !size.GetResult().GetBool()) return PageSize::kNoPage;
  YDFC::ExtensionSupport::YDPluginLibraryArgTable matrix;
  matrix.GetArgument(0).SetPointer(const_cast<uint8_t*>(bytes.data()));
  matrix.GetArgument(1).SetLong(int32_t(bytes.size()));
  matrix.GetArgument(2).SetLong(page);
  matrix.GetArgument(3).SetPointer(m);
  CallNamed("PDF_GetPageMatrixFromBlob", matrix);
  constexpr double kMillimetresPerPoint = 25.4 / 72;
  const double width = std::fabs(box[2] - box[0]) * kMillimetresPerPoint;
  const double height = std::fabs(box[1] - box[3]) * kMillimetresPerPoint;
  if (!(width > 0) || !(height > 0)) return PageSize::kNoPage;
  const bool turned = std::fabs(m[0]) < std::fabs(m[1]);
  SetParamReal(object, u"LineLength", turned ? height : width);
  SetParamReal(object, u"BoxWidth", turned ? width : height);
  return PageSize::kSet;
}

// A real parameter of a parametric object, read from its parameter record.
double ParamReal(KDObjectHandle object, const std::u16string& name) {
  Object* o = Obj(object);
  if (!o) return 0;
  for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
    Object* r = Doc().Find(id);
    Object* f = r && r->type == kRecordNode ? Doc().Find(r->definition) : nullptr;
    if (!f || !f->format || !f->format->parametric || !r->record) continue;
    for (size_t i = 0; i < f->format->fields.size() && i < r->record->values.size(); ++i)
      if (f->format->fields[i].name == name) return r->record->values[i].real;
  }
  return 0;
}


// pdf-place <file> <page> [<x> <y>] [as <label>]: a "__PDF" object with the
// file's bytes and the page number in its 'pdf_' items, recalculated (the
// page object fits itself), then its page image and snapping geometry made
// by the PDF library's routines.
int CmdPdfPlace(Session& s, const std::vector<std::string>& args) {
  std::vector<std::string> a = args;
  std::string label = "pdf";
  if (a.size() >= 2 && a[a.size() - 2] == "as") {
    label = a.back();
    a.resize(a.size() - 2);
  }
  int32_t page = 0;
  double x = 0, y = 0;
  if ((a.size() != 2 && a.size() != 4) || !ParseInteger(a[1], page) ||
      (a.size() == 4 && (!ParseNumber(a[2], x) || !ParseNumber(a[3], y)))) {
    s.Fail("usage: pdf-place <file> <page> [<x> <y>] [as <label>]");
    return 1;
  }
  std::ifstream in(a[0], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  if (bytes.empty()) {
    s.Fail("cannot read " + a[0]);
    return 1;
  }
  // Without the PDF library nothing reads the page, but a PDF document is
  // known by its header (within its first 1,024 bytes): bytes without one
  // are no PDF, whichever modules are loaded.
  {
    const size_t looked = std::min<size_t>(bytes.size(), 1024);
    static const char kHeader[] = "%PDF-";
    if (std::search(bytes.begin(), bytes.begin() + std::ptrdiff_t(looked), kHeader, kHeader + 5) ==
        bytes.begin() + std::ptrdiff_t(looked)) {
      s.Fail("pdf-place: " + a[0] + " is no PDF document (no \"%PDF-\" header in its first 1,024 bytes); nothing placed");
      return 1;
    }
  }
  Extensions& ext = Extensions::Of(s.host);
  KDObjectHandle object = ext.PlaceParametric(u"__PDF", WorldPt3{x, y, 0}, 0);
  if (!object) {
    s.Fail("could not place \"__PDF\" (is pdfsheet loaded?)");
    return 1;
  }
  ext.named[label] = object;
  {
    Object& o = Change(Doc().Get(object));
    o.tagged[kPdfTag].items[1] = TaggedItem{1, bytes};
    TaggedItem number{8, std::vector<uint8_t>(4)};
    std::memcpy(number.bytes.data(), &page, 4);
    o.tagged[kPdfTag].items[4] = number;
  }
  // The document's source: the file's name.
  SetParamText(object, u"Source", FromUtf8(std::filesystem::path(a[0]).filename().string()));
  // Bytes that are no PDF (an empty or a random file), or a page the file
  // does not have: nothing is placed.
  if (SetPageSize(object, bytes, page) == PageSize::kNoPage) {
    Doc().Delete(Document::IdOf(object));
    ext.named.erase(label);
    s.Fail("pdf-place: " + a[0] + " has no page " + std::to_string(page) +
           " of a PDF document; nothing placed");
    return 1;
  }
  int32_t answer = ext.Recalculate(object);
  s.out << "placed " << label << " (page " << page << " of " << bytes.size() << " bytes): recalculated " << answer
        << "\n";
  YDFC::ExtensionSupport::YDPluginLibraryArgTable image;
  image.GetArgument(0).SetHandle(object);
  const bool imaged = CallNamed("PDF_SetPageImage", image) && image.GetResult().GetBool();
  s.out << "  page image: " << (imaged ? "made" : "none") << "\n";
  // The snapping geometry goes into a group of the object, in its frame.
  const double length = ParamReal(object, u"LineLength"), width = ParamReal(object, u"BoxWidth");
  Object& group = Doc().NewObject(kGroupNode);
  Doc().Unlink(group.id);
  Doc().LinkAtEnd(group.id, Doc().Get(object)->id, ListKind::Members);
  const TaggedItem& blob = Doc().Get(object)->tagged.at(kPdfTag).items.at(1);
  YDFC::ExtensionSupport::YDPluginLibraryArgTable snap;
  snap.GetArgument(0).SetPointer(const_cast<uint8_t*>(blob.bytes.data()));
  snap.GetArgument(1).SetLong(int32_t(blob.bytes.size()));
  snap.GetArgument(2).SetLong(page);
  snap.GetArgument(3).SetPoint(WorldPt{.y = width, .x = length});
  snap.GetArgument(4).SetHandle(H(group.id));
  CallNamed("PDF_SnapGeomFromBlob", snap);
  std::map<std::string, int> kinds;
  std::function<void(ObjectId)> count = [&](ObjectId id) {
    for (ObjectId m : Doc().ListOf(id, ListKind::Members)) {
      const Object* o = Doc().Find(m);
      if (o->type == kGroupNode)
        count(m);
      else
        ++kinds[NodeTypeName(o->type)];
    }
  };
  count(group.id);
  s.out << "  snapping geometry:";
  for (const auto& [kind, n] : kinds) s.out << " " << n << " " << kind;
  s.out << "\n";
  return 0;
}

// pdf-crop <label> <x0> <y0> <x1> <y1>: crops the object to the rectangle.
int CmdPdfCrop(Session& s, const std::vector<std::string>& args) {
  double v[4];
  KDObjectHandle object = args.size() == 5 ? LabelledObject(s, args[0]) : nullptr;
  bool ok = object != nullptr;
  for (int i = 0; ok && i < 4; ++i) ok = ParseNumber(args[size_t(i) + 1], v[i]);
  if (!ok) {
    s.Fail("usage: pdf-crop <object> <x0> <y0> <x1> <y1>");
    return 1;
  }
  Object* o = Doc().Get(object);
  Object* crop = CropOf(o);
  if (!crop) {
    crop = &Doc().NewObject(kBoxNode);
    Doc().Unlink(crop->id);
    Doc().LinkAtEnd(crop->id, o->id, ListKind::Aux);
    crop->name.clear();
  }
  Object& c = Change(crop);
  c.variables[-1] = Value{0, {}};
  c.box = WorldRect{std::max(v[1], v[3]), std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2])};
  s.out << "cropped " << args[0] << "\n";
  return 0;
}

// pdf-draw <object> <dpi> <name.png> [<top> <left> <bottom> <right>]: the
// object's page drawn as a view draws it, through "PDF_DrawDCFromBlob" into a
// white 24-bit DIB section of a memory context at the resolution (the page
// shown upright, y down), only inside the update rectangle when one is given;
// the bitmap goes to the output folder.
int CmdPdfDraw(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 3 || args.size() == 7 ? LabelledObject(s, args[0]) : nullptr;
  double dpi = 0;
  int32_t update[4] = {0, 0, 0, 0};
  bool ok = object && ParseNumber(args[1], dpi) && dpi > 0 && dpi <= 1200;
  for (size_t i = 0; ok && args.size() == 7 && i < 4; ++i) ok = ParseInteger(args[i + 3], update[i]);
  const Object* o = ok ? Doc().Get(object) : nullptr;
  auto tag = o ? o->tagged.find(kPdfTag) : decltype(o->tagged.end()){};
  if (!o || tag == o->tagged.end() || !tag->second.items.count(1) || !tag->second.items.count(4)) {
    s.Fail("usage: pdf-draw <PDF page object> <dpi> <name.png> [<top> <left> <bottom> <right>]");
    return 1;
  }
  const TaggedItem& blob = tag->second.items.at(1);
  int32_t page = 0;
  if (tag->second.items.at(4).bytes.size() >= sizeof page) std::memcpy(&page, tag->second.items.at(4).bytes.data(), sizeof page);
  // The shown page's size: the crop box after the default matrix.
  double box[4] = {0, 0, 0, 0};
  YDFC::ExtensionSupport::YDPluginLibraryArgTable size;
  size.GetArgument(0).SetPointer(const_cast<uint8_t*>(blob.bytes.data()));
  size.GetArgument(1).SetLong(int32_t(blob.bytes.size()));
  size.GetArgument(2).SetLong(1);
  size.GetArgument(3).SetLong(page);
  for (int i = 0; i < 4; ++i) size.GetArgument(4 + i).SetPointer(&box[i]);
  if (!CallNamed("PDF_GetPageSizeFromBlob", size) || !size.GetResult().GetBool()) {
    s.Fail("no page size (is pdfhelper loaded?)");
    return 1;
  }
  const double scale = dpi / 72.0;
  const int width = int(std::ceil((box[2] - box[0]) * scale)), height = int(std::ceil((box[1] - box[3]) * scale));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a screen's bitmap
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = width > 0 && height > 0 ? CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!bitmap) {
    s.Fail("no bitmap of " + std::to_string(width) + " x " + std::to_string(height));
    return 1;
  }
  std::memset(bits, 0xFF, size_t((width * 24 + 31) / 32 * 4) * size_t(height));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(dc, bitmap);
  const double matrix[6] = {scale, 0, 0, -scale, 0, (box[1] - box[3]) * scale};
  YDFC::ExtensionSupport::YDPluginLibraryArgTable draw;
  draw.GetArgument(0).SetPointer(const_cast<uint8_t*>(blob.bytes.data()));
  draw.GetArgument(1).SetLong(int32_t(blob.bytes.size()));
  draw.GetArgument(2).SetLong(page);
  draw.GetArgument(3).SetPointer(dc);
  draw.GetArgument(4).SetPointer(const_cast<double*>(matrix));
  draw.GetArgument(5).SetPointer(args.size() == 7 ? update : nullptr);
  draw.GetArgument(6).SetLong(0);
  draw.GetArgument(7).SetPointer(nullptr);
  const bool drawn = CallNamed("PDF_DrawDCFromBlob", draw) && draw.GetResult().GetBool();
  // Read back top row first as RGBA.
  BITMAPINFO ask = info;
  ask.bmiHeader.biHeight = -height;
  ask.bmiHeader.biBitCount = 32;
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  const int rows = GetDIBits(dc, bitmap, 0, UINT(height), rgba.data(), &ask, DIB_RGB_COLORS);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    std::swap(rgba[i], rgba[i + 2]);
    rgba[i + 3] = 255;
  }
  SelectObject(dc, stock);
  DeleteObject(bitmap);
  DeleteDC(dc);
  const std::string path = (std::filesystem::path(s.outDir) / args[2]).string();
  const bool written = rows == height && WritePng(path, width, height, rgba);
  s.out << "drew " << args[0] << " page " << page << " into a " << width << " x " << height
        << " device context: " << (drawn ? "drawn" : "not drawn") << (written ? " -> " + args[2] : "") << "\n";
  return 0;
}

// pdf-convert <object> pdfa <format> <name.pdf> | optimize <upper> <target>
// <name.pdf> | eps <name.eps>: the object's document converted by the PDF
// utility library (PDF/A through "PDF_CreatePDFABlobFromBlob", the optimised
// copy with images downsampled and the EPS of the object's page through
// IPDFServices), written to the output folder; the blob is freed through
// "PDF_DestroyBlob".
int CmdPdfConvert(Session& s, const std::vector<std::string>& args) {
  const std::string kind = args.size() >= 3 ? args[1] : std::string();
  int32_t format = 0, upper = 0, target = 0;
  bool ok = (kind == "pdfa" && args.size() == 4 && ParseInteger(args[2], format)) ||
            (kind == "optimize" && args.size() == 5 && ParseInteger(args[2], upper) && ParseInteger(args[3], target) &&
             upper > 0 && upper <= INT16_MAX && target > 0 && target <= INT16_MAX) ||
            (kind == "eps" && args.size() == 3);
  KDObjectHandle object = ok ? LabelledObject(s, args[0]) : nullptr;
  const Object* o = object ? Doc().Get(object) : nullptr;
  auto tag = o ? o->tagged.find(kPdfTag) : decltype(o->tagged.end()){};
  if (!o || tag == o->tagged.end() || !tag->second.items.count(1) || !tag->second.items.count(4)) {
    s.Fail("usage: pdf-convert <PDF page object> pdfa <format> <name.pdf> | optimize <upper> <target> <name.pdf> | "
           "eps <name.eps>");
    return 1;
  }
  const std::vector<uint8_t>& blob = tag->second.items.at(1).bytes;
  int32_t page = 0;
  if (tag->second.items.at(4).bytes.size() >= sizeof page) std::memcpy(&page, tag->second.items.at(4).bytes.data(), sizeof page);
  void* out = nullptr;
  int32_t size = 0;
  bool converted = false;
  if (kind == "pdfa") {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable t;
    t.GetArgument(0).SetPointer(const_cast<uint8_t*>(blob.data()));
    t.GetArgument(1).SetLong(int32_t(blob.size()));
    t.GetArgument(2).SetLong(format);
    t.GetArgument(3).SetPointer(&out);
    t.GetArgument(4).SetPointer(&size);
    converted = CallNamed("PDF_CreatePDFABlobFromBlob", t) && t.GetResult().GetBool();
  } else {
    void* raw = nullptr;
    if (s.host.Query(IID_IPDFServices, &raw) != 0 || !raw) {
      s.Fail("no PDF service (is pdfhelper loaded?)");
      return 1;
    }
    auto* service = static_cast<PDFLibrary::IPDFServices*>(raw);
    if (kind == "optimize")
      converted = service->OptimizeDocument(blob.data(), int64_t(blob.size()), true, 0, false, false, false,
                                            int16_t(upper), int16_t(target), &out, &size) == 0;
    else
      converted = service->ConvertPageToEPS(blob.data(), int64_t(blob.size()), page, &out, &size) == 0;
    service->Release();
  }
  const std::string name = args.back();
  bool written = false;
  if (converted && out && size > 0) {
    std::ofstream file(std::filesystem::path(s.outDir) / name, std::ios::binary);
    file.write(static_cast<const char*>(out), size);
    written = bool(file);
  }
  if (out) {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable destroy;
    destroy.GetArgument(0).SetPointer(&out);
    CallNamed("PDF_DestroyBlob", destroy);
  }
  s.out << "converted " << args[0] << " (" << blob.size() << " bytes, page " << page << ") " << kind << ": "
        << (converted ? std::to_string(size) + " bytes" : "not converted") << (written ? " -> " + name : "") << "\n";
  return 0;
}

// dump-images <prefix>: every image object as <prefix>-<n>.png in the output
// folder, with its size and where it lies.
int CmdDumpImages(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: dump-images <prefix>");
    return 1;
  }
  int n = 0;
  Document& doc = Doc();
  for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
    auto pixels = ImagePixelsOf(s.host, id);
    if (!pixels) continue;
    ++n;
    std::vector<uint8_t> rgba(size_t(pixels->width) * pixels->height * 4);
    for (size_t i = 0, j = 0; i < pixels->rgb.size(); i += 3, j += 4) {
      std::memcpy(&rgba[j], &pixels->rgb[i], 3);
      rgba[j + 3] = 255;
    }
    const std::string name = args[0] + "-" + std::to_string(n) + ".png";
    const std::string path = (std::filesystem::path(s.outDir) / name).string();
    const bool written = WritePng(path, pixels->width, pixels->height, rgba);
    WorldRect box{};
    auto bounds = R<Info::GetObjectBounds>();
    if (bounds) bounds(H(id), &box);
    s.out << "image " << n << ": " << pixels->width << " x " << pixels->height << " pixels, bounds (" << box.left
          << "," << box.bottom << ")-(" << box.right << "," << box.top << ")" << (written ? " -> " + name : "")
          << "\n";
    // Where the module placed it in its container (variables 536 to 539).
    const Object* o = doc.Find(id);
    s.out << "  placed from (" << o->box.left << "," << o->box.bottom << ") to (" << o->box.right << ","
          << o->box.top << ")\n";
  }
  if (!n) s.out << "no image objects\n";
  return 0;
}

// pdf-print <object> <printer> <name.ps>: the object's document printed by
// the PDF utility library ("PDF_PrintBlob") to a printer of that name,
// installed for the print on the spooler stand-in, its device mode an A4
// sheet; what the printer received is written to the output folder.
int CmdPdfPrint(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 3 ? LabelledObject(s, args[0]) : nullptr;
  const Object* o = object ? Doc().Get(object) : nullptr;
  auto tag = o ? o->tagged.find(kPdfTag) : decltype(o->tagged.end()){};
  if (!o || tag == o->tagged.end() || !tag->second.items.count(1)) {
    s.Fail("usage: pdf-print <PDF page object> <printer> <name.ps>");
    return 1;
  }
  const std::vector<uint8_t>& blob = tag->second.items.at(1).bytes;
  const std::u16string printer = FromUtf8(args[1]);
  YDWin32::InstallPrinter(printer);
  HGLOBAL mode = GlobalAlloc(GHND, sizeof(DEVMODEW));
  auto paper = [mode] {
    const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(mode));
    const std::string text = dm ? std::to_string(dm->dmPaperWidth) + " x " + std::to_string(dm->dmPaperLength) : "?";
    GlobalUnlock(mode);
    return text;
  };
  if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode))) {
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    dm->dmPaperLength = 2970;
    dm->dmPaperWidth = 2100;
    GlobalUnlock(mode);
  }
  auto* job = new PDFPrintData;
  job->AddRef();
  job->SetData(blob.data(), uint32_t(blob.size()));
  PDFPrintSettings settings;
  settings.printerName = TXString(args[1].c_str());
  settings.documentName = TXString((args[0] + ".pdf").c_str());
  settings.deviceMode = mode;
  job->SetSettings(settings);
  YDFC::ExtensionSupport::YDPluginLibraryArgTable t;
  t.GetArgument(0).SetPointer(job);
  const bool called = CallNamed("PDF_PrintBlob", t) && t.GetResult().GetBool();
  const int progress = job->GetProgressCount();
  const bool done = job->IsDone();
  job->Release();
  const auto jobs = YDWin32::PrintedJobs(printer);
  YDWin32::RemovePrinter(printer);
  s.out << "printed " << args[0] << " to \"" << args[1] << "\": " << (called ? "" : "no routine, ")
        << (done ? "done" : "not done") << ", " << progress << " call-back" << (progress == 1 ? "" : "s");
  if (jobs.empty()) {
    s.out << ", the printer received nothing\n";
  } else {
    const YDWin32::PrintedJob& j = jobs.back();
    std::string media;
    const size_t at = j.data.find("%%DocumentMedia: Default ");
    if (at != std::string::npos) {
      media = j.data.substr(at + 25, j.data.find(" 0 ", at + 25) - at - 25);
      media.replace(media.find(' '), 1, " x ");
    }
    std::ofstream file(std::filesystem::path(s.outDir) / args[2], std::ios::binary);
    file.write(j.data.data(), std::streamsize(j.data.size()));
    s.out << ", " << j.pages << " page" << (j.pages == 1 ? "" : "s") << " on paper " << media
          << " points, device mode " << j.deviceMode.dmPaperWidth << " x " << j.deviceMode.dmPaperLength
          << " during the print and " << paper() << " after it" << (file ? " -> " + args[2] : "") << "\n";
  }
  GlobalFree(mode);
  return 0;
}

SessionCommand pdfPrintCmd("pdf-print", "pdf-print <object> <printer> <name.ps>", &CmdPdfPrint);
SessionCommand pdfPlaceCmd("pdf-place", "pdf-place <file> <page> [<x> <y>] [as <label>]", &CmdPdfPlace);
SessionCommand pdfCropCmd("pdf-crop", "pdf-crop <object> <x0> <y0> <x1> <y1>", &CmdPdfCrop);
SessionCommand pdfConvertCmd("pdf-convert",
                             "pdf-convert <object> pdfa <format> <name.pdf> | optimize <upper> <target> <name.pdf> | "
                             "eps <name.eps>",
                             &CmdPdfConvert);
SessionCommand pdfDrawCmd("pdf-draw", "pdf-draw <object> <dpi> <name.png> [<top> <left> <bottom> <right>]",
                          &CmdPdfDraw);
// image-processing: the conversion steps the image processors ran.
int CmdImageProcessing(Session& s, const std::vector<std::string>&) {
  const auto& steps = ImageProcessorSteps(s.host);
  s.out << "image processing: " << steps.size() << " step" << (steps.size() == 1 ? "" : "s") << "\n";
  for (const std::string& step : steps) s.out << "  step " << step << "\n";
  return 0;
}

SessionCommand dumpImagesCmd("dump-images", "dump-images <prefix>", &CmdDumpImages);
SessionCommand imageProcessingCmd("image-processing", "image-processing", &CmdImageProcessing);

}  // namespace

const std::vector<std::string>& ImageProcessorSteps(Host& host) { return Processors(host).steps; }

std::shared_ptr<const BitmapPixels> PixelsOfBitmapImage(IBitmapImage* image) {
  auto* bitmap = dynamic_cast<HostBitmapImage*>(image);
  return bitmap ? bitmap->fPixels : nullptr;
}

namespace {

void StorePixels(Object& o, const BitmapPixels& pixels) {
  auto& items = o.tagged[kImageTag].items;
  const uint32_t size[2] = {uint32_t(pixels.width), uint32_t(pixels.height)};
  items[1] = TaggedItem{1, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(size),
                                                reinterpret_cast<const uint8_t*>(size) + sizeof size)};
  items[kPixelsItem] = TaggedItem{1, pixels.rgb};
  const std::string described = "bitmap\n";
  o.data.assign(described.begin(), described.end());
}

bool Usable(const BitmapPixels& pixels) {
  return pixels.width > 0 && pixels.height > 0 && pixels.rgb.size() == size_t(pixels.width) * size_t(pixels.height) * 3;
}

}  // namespace

bool SetImagePixels(Host& host, ObjectId id, const BitmapPixels& pixels) {
  const Object* o = host.Doc().Find(id);
  if (!o || o->type != kImageNode || !Usable(pixels)) return false;
  StorePixels(host.Doc().Change(id), pixels);
  return true;
}

bool IsImagePlacement(int16_t number) { return number >= 536 && number <= 539; }

namespace {
// Where the picture's top left corner lies in its container: its own corner
// taken through its matrix.
WorldPt TopLeftInContainer(const Object& o) {
  const double(&m)[4][3] = o.matrix.mat;
  return WorldPt{.y = m[0][1] * o.box.left + m[1][1] * o.box.top + m[3][1],
                 .x = m[0][0] * o.box.left + m[1][0] * o.box.top + m[3][0]};
}
}  // namespace

// Width and height (536, 537) are the picture's own extent, to the right and
// down from its top left corner; its x and y position (538, 539) are where
// that corner lies in its container, so setting them moves the picture
// there, its turn and size unchanged.
double ImagePlacement(const Object& o, int16_t number) {
  return number == 536 ? o.box.right - o.box.left
         : number == 537 ? o.box.top - o.box.bottom
         : number == 538 ? TopLeftInContainer(o).x
                         : TopLeftInContainer(o).y;
}

// A size of 0 collapses the picture (a base map that shows nothing yet).
bool SetImagePlacement(Object& o, int16_t number, double v) {
  if (!IsImagePlacement(number) || !std::isfinite(v) || ((number == 536 || number == 537) && !(v >= 0))) return false;
  WorldRect& box = o.box;
  if (number == 536) box.right = box.left + v;
  if (number == 537) box.bottom = box.top - v;
  // The matrix carries the move: a matrix set later (a new placement) puts
  // the picture where it says, not off by an earlier move.
  if (number == 538) o.matrix.mat[3][0] += v - TopLeftInContainer(o).x;
  if (number == 539) o.matrix.mat[3][1] += v - TopLeftInContainer(o).y;
  return true;
}

KDObjectHandle CreateImageObject(Host& host, std::shared_ptr<const BitmapPixels> pixels) {
  if (!pixels || !Usable(*pixels)) return nullptr;
  Object& o = host.Doc().NewObject(kImageNode);
  StorePixels(o, *pixels);
  // One pixel a drawing unit until the module places it, its top left
  // corner at its origin.
  o.box = WorldRect{0, 0, -double(pixels->height), double(pixels->width)};
  return H(&o);
}

std::shared_ptr<const BitmapPixels> ImagePixelsOf(Host& host, ObjectId id) {
  Object* o = host.Doc().Find(id);
  ImageInfo info;
  if (!o || !ImageOf(*o, info) || info.width == 0 || info.height == 0) return nullptr;
  auto item = o->tagged.at(kImageTag).items.find(kPixelsItem);
  if (item == o->tagged.at(kImageTag).items.end() ||
      item->second.bytes.size() != size_t(info.width) * size_t(info.height) * 3)
    return nullptr;
  auto pixels = std::make_shared<BitmapPixels>();
  pixels->width = int32_t(info.width);
  pixels->height = int32_t(info.height);
  pixels->rgb = item->second.bytes;
  return pixels;
}

bool HostResourceFolderPath(int32_t, int32_t, const TXString& relative, TXString& out) {
  Host* host = Host::Current();
  if (!host) return false;
  std::filesystem::path p(host->ResourceRoot());
  std::string rel = ToUtf8(Text(relative));
  for (char& c : rel)
    if (c == '\\') c = '/';
  if (!rel.empty()) p /= rel;
  std::error_code ec;
  if (!std::filesystem::is_directory(p, ec)) return false;
  std::string text = p.string();
  if (!text.empty() && text.back() != '/') text += '/';
  SetText(out, FromUtf8(text));
  return true;
}

}  // namespace ydhost
