// Start-up, the document cache, blobs, boxes and matrices, drawing and page
// images of the PDF utility library.
#include "PdfLibrary.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IBitmapImage.h"
#include "HostDrawing.h"
#include "IParametricChoiceService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PdfConvert.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "Win32TempFile.h"
#include "ydfc/objects/YDParametricObj.h"

namespace PDFLibrary {

// --- numbers ----------------------------------------------------------------

double RoundTen(double x) { return std::floor(x * 1e10 + 0.5) / 1e10; }
double FixedToDoubleRounded(Fixed f) { return RoundTen(double(f) / 65536.0); }
double FixedToDouble(Fixed f) { return double(float(double(f) / 65536.0)); }

bool DoubleToFixed(double x, Fixed& out) {
  if (!(x > -32768.0 && x < 32767.0)) return false;
  out = Fixed(std::lround(x * 65536.0));
  return true;
}

bool IntToFixed(int32_t x, Fixed& out) {
  const int64_t wide = int64_t(x) * 65536;
  out = Fixed(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, wide)));
  return x >= -32767 && x <= 32766;
}

namespace {
Fixed FixedOrClamped(double x) {
  Fixed f = 0;
  if (DoubleToFixed(x, f)) return f;
  return x > 0 ? INT32_MAX : INT32_MIN;
}
}  // namespace

FixedMatrix ToFixedMatrix(const pdfl::Matrix& m) {
  return FixedMatrix{FixedOrClamped(m.a), FixedOrClamped(m.b), FixedOrClamped(m.c),
                     FixedOrClamped(m.d), FixedOrClamped(m.h), FixedOrClamped(m.v)};
}

pdfl::Matrix FromFixedMatrix(const FixedMatrix& m) {
  return pdfl::Matrix{FixedToDoubleRounded(m.a), FixedToDoubleRounded(m.b), FixedToDoubleRounded(m.c),
                      FixedToDoubleRounded(m.d), FixedToDoubleRounded(m.h), FixedToDoubleRounded(m.v)};
}

bool ConcatFixed(const FixedMatrix& first, const FixedMatrix& second, FixedMatrix& out) {
  auto d = [](Fixed f) { return double(f) / 65536.0; };
  const pdfl::Matrix a{d(first.a), d(first.b), d(first.c), d(first.d), d(first.h), d(first.v)};
  const pdfl::Matrix b{d(second.a), d(second.b), d(second.c), d(second.d), d(second.h), d(second.v)};
  const pdfl::Matrix product = pdfl::Concat(b, a);  // b applied first
  out = ToFixedMatrix(product);
  Fixed unused = 0;
  for (double member : {product.a, product.b, product.c, product.d, product.h, product.v})
    if (!DoubleToFixed(member, unused)) return false;
  return true;
}

FixedMatrix ConcatFixed(const FixedMatrix& first, const FixedMatrix& second) {
  FixedMatrix product;
  ConcatFixed(first, second, product);
  return product;
}

// --- start-up ---------------------------------------------------------------

namespace {

std::atomic<bool> gModuleStarted{false};
thread_local bool tThreadStarted = false;

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

// The folders of the library's resources, replaced on every start.
struct ResourceFolders {
  std::vector<std::u16string> fonts;
  std::u16string cmap, unicode;
  std::vector<std::u16string> profiles, plugins;
};
ResourceFolders gFolders;

bool ResolvePDFResourceFolder(const std::string& subFolder, std::u16string& out) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  TXString folder;
  char spec[64], key[16];
  std::snprintf(spec, sizeof spec, "Yardlow/Strings/%d *", 210);
  std::snprintf(key, sizeof key, "%d", 50);
  gSDK->LoadResourceString(folder, spec, key, 2);
  TXString relative = folder;
  if (!subFolder.empty()) {
    relative += TXString("/");
    relative += TXString(subFolder.c_str());
  }
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IParametricChoiceService, &raw) != 0 || !raw) return false;
  auto* service = static_cast<IParametricChoiceService*>(raw);
  TXString path;
  const bool found = service->GetFolderPath(1, 1, subFolder.empty() ? TXString() : relative, path);
  service->Release();
  if (found) out.assign(path.GetData(), path.GetLength());
  return found;
}

// One start at a time looks the folders up, alerts and hands them over.
std::mutex& StartMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

bool StartPDFLibrary() {
  std::lock_guard<std::mutex> start(StartMutex());
  pdfl::InitRecord record;
  record.size = 144;
  record.flags = 512;
  ResourceFolders f;
  std::u16string path;
  bool missing = false;
  for (const char* sub : {"Font/", "CMap/"}) {
    if (ResolvePDFResourceFolder(sub, path))
      f.fonts.push_back(path);
    else
      missing = true;
  }
  missing |= !ResolvePDFResourceFolder("CMap/", f.cmap);
  missing |= !ResolvePDFResourceFolder("Unicode/", f.unicode);
  if (ResolvePDFResourceFolder("Color/Profiles/", path))
    f.profiles.push_back(path);
  else
    missing = true;
  if (ResolvePDFResourceFolder("", path)) f.plugins.push_back(path);
  bool initialised = false;
  {
    std::lock_guard<std::mutex> lock(FolderMutex());
    gFolders = std::move(f);
    for (size_t i = 0; i < gFolders.fonts.size(); ++i) record.fontFolders[i] = gFolders.fonts[i].c_str();
    record.fontFolderCount = int32_t(gFolders.fonts.size());
    record.cmapFolder = gFolders.cmap.c_str();
    record.unicodeFolder = gFolders.unicode.c_str();
    if (!gFolders.profiles.empty()) record.profileFolders[0] = gFolders.profiles[0].c_str();
    record.profileFolderCount = int32_t(gFolders.profiles.size());
    if (!gFolders.plugins.empty()) record.pluginFolders[0] = gFolders.plugins[0].c_str();
    record.pluginFolderCount = int32_t(gFolders.plugins.size());
    if (missing) gSDK->AlertMessage(TXIndexedResourceString(2491, 5, 1));
    initialised = pdfl::PDFLInit(record) == 0;
  }
  // The thread's storage of the function tables, then the core table.
  if (initialised) {
    pdfl::PDFLInitThreadLocalData();
    initialised = pdfl::PDFLGetCoreHFT() != nullptr;
  }
  // The function tables of this thread, each at its version: a table that
  // cannot be had fails the start.
  static const std::pair<const char*, uint32_t> kTables[] = {
      {"Core", 0x50000},      {"AcroSupport", 0x80000},  {"PDFLibrary", 0x60000}, {"Cos", 0x60000},
      {"PDModel", 0x60000},   {"PDFEditWrite", 0x60000}, {"PDFEditRead", 0x60000}, {"PDSysFont", 0x40000},
      {"PagePDEContent", 0x60000}, {"PDSWrite", 0x60000}, {"PDSRead", 0x60000},   {"ASExtra", 0x60000},
      {"PDMetadata", 0x60000}, {"AcroColorHFT", 0x80000}, {"DLExtras", 0x90001}};
  for (const auto& [name, version] : kTables)
    if (initialised && !pdfl::GetFunctionTable(name, version)) initialised = false;
  // An empty document shows that the engine works on this thread.
  if (!initialised || !pdfl::Document::Create()) return false;
  tThreadStarted = true;
  return true;
}

bool ThreadStarted() { return tThreadStarted; }
bool ModuleStarted() { return gModuleStarted; }
void SetModuleStarted(bool started) { gModuleStarted = started; }

void TerminatePDFLibrary() { pdfl::Terminate(); }

void ShutdownPDFLibrary() {
  if (PDFProcessorInitialised()) TerminatePDFProcessor();
  FlushCache();
  TerminatePDFLibrary();
  {
    std::lock_guard<std::mutex> lock(FolderMutex());
    gFolders = ResourceFolders{};
  }
}

// --- the document cache -------------------------------------------------------

namespace {

struct CacheEntry {
  uint32_t id = 0;
  std::unique_ptr<pdfl::Document> document;
  std::string file;  // in the in-memory file system
  int64_t lastUse = 0;
  int32_t checksum = 0;
  std::thread::id thread;
  int32_t useCount = 0;
  std::vector<uint8_t> bytes;  // compared on a checksum match
};

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::list<CacheEntry>& Cache() {
  static std::list<CacheEntry> cache;
  return cache;
}
uint32_t gNextID = 1;
// The number of the last temporary document name (the first name made
// carries 2).
uint32_t gTempName = 1;

int64_t NowTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() /
         100;
}

int32_t Checksum(const uint8_t* bytes, uint32_t size) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < size; ++i) sum += uint32_t(int32_t(int8_t(bytes[i])));
  return int32_t(sum);
}

}  // namespace

uint32_t OpenBlobDocument(const void* bytes, uint32_t size) {
  if (!bytes || size == 0 || !ThreadStarted()) return 0;
  const auto* data = static_cast<const uint8_t*>(bytes);
  const int32_t sum = Checksum(data, size);
  const auto self = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(CacheMutex());
  // The sum only narrows the search: blobs of equal sums but other bytes
  // are other documents.
  for (CacheEntry& e : Cache())
    if (e.thread == self && e.checksum == sum && e.bytes.size() == size && std::memcmp(e.bytes.data(), data, size) == 0) {
      e.lastUse = NowTicks();
      ++e.useCount;
      return e.id;
    }
  // The blob's copy goes into a file of the library's in-memory file system;
  // the document is opened on that file.
  char name[32];
  std::snprintf(name, sizeof name, "TempPDoc%u", ++gTempName);
  const std::string file = MakeLibraryPath(name);
  if (!pdfl::WriteMemoryFile(file, bytes, size)) return 0;
  auto doc = pdfl::Document::OpenMemoryFile(file);
  if (!doc) {
    pdfl::RemoveMemoryFile(file);
    return 0;
  }
  CacheEntry entry;
  entry.file = file;
  entry.id = gNextID;
  gNextID = gNextID == UINT32_MAX ? 1 : gNextID + 1;
  entry.document = std::move(doc);
  entry.lastUse = NowTicks();
  entry.checksum = sum;
  entry.thread = self;
  entry.useCount = 1;
  entry.bytes.assign(data, data + size);
  Cache().push_back(std::move(entry));
  return Cache().back().id;
}

pdfl::Document* GetBlobDocument(uint32_t id) {
  const auto self = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(CacheMutex());
  pdfl::Document* found = nullptr;
  for (CacheEntry& e : Cache())
    if (e.id == id && e.thread == self) found = e.document.get();
  return found;
}

bool ReleaseBlobDocument(uint32_t id) {
  if (id == 0) return false;
  const auto self = std::this_thread::get_id();
  std::unique_ptr<pdfl::Document> closing;
  {
    std::lock_guard<std::mutex> lock(CacheMutex());
    for (auto it = Cache().begin(); it != Cache().end(); ++it) {
      if (it->id != id || it->thread != self) continue;
      if (it->useCount >= 1) --it->useCount;
      if (it->useCount == 0) {
        closing = std::move(it->document);
        pdfl::RemoveMemoryFile(it->file);
        Cache().erase(it);
      }
      return true;
    }
  }
  return false;
}

bool PurgeIdleDocument() {
  const auto self = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(CacheMutex());
  const int64_t now = NowTicks();
  for (auto it = Cache().begin(); it != Cache().end(); ++it)
    if (it->thread == self && it->useCount == 0 && (now - it->lastUse) / 600000000 > 4) {
      pdfl::RemoveMemoryFile(it->file);
      Cache().erase(it);
      return true;
    }
  return false;
}

size_t CachedDocumentCount() {
  std::lock_guard<std::mutex> lock(CacheMutex());
  return Cache().size();
}

std::string MakeLibraryPath(const std::string& text) {
  std::string path;
  pdfl::PathFromText(pdfl::kPathKindText, text, path);
  return path;
}

// The disk path of a host path: absolute POSIX paths are taken as they are.
std::string DiskPath(const std::string& text) {
  if (!text.empty() && text[0] == '/') return text;
  return MakeLibraryPath(text);
}

TemporaryDocument::TemporaryDocument(const std::string& name, const void* bytes, uint32_t size)
    : fPath(MakeLibraryPath(name)) {
  if (pdfl::WriteMemoryFile(fPath, bytes, size)) fDoc = pdfl::Document::OpenMemoryFile(fPath);
}

TemporaryDocument::~TemporaryDocument() {
  fDoc.reset();
  pdfl::RemoveMemoryFile(fPath);
}

bool BlobOfBytes(const std::vector<uint8_t>& bytes, void** outBlob, int32_t* outSize) {
  if (!outBlob || !outSize || bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
  void* block = std::malloc(bytes.size());
  if (!block) return false;
  std::memcpy(block, bytes.data(), bytes.size());
  *outBlob = block;
  *outSize = int32_t(bytes.size());
  return true;
}

int32_t GetPageCount(const std::string& path) {
  auto doc = pdfl::Document::OpenFile(DiskPath(path));
  return doc ? doc->PageCount() : -1;
}

bool SaveDocumentToBlob(const pdfl::Document& doc, void** blob, int32_t* size) {
  std::string path;
  std::FILE* file = YDWin32::CreateTempFile("", "YDTMP", &path);
  if (!file) return false;
  std::fclose(file);
  std::vector<uint8_t> bytes;
  bool read = false;
  if (doc.SaveFile(path)) {
    std::error_code error;
    const auto length = std::filesystem::file_size(path, error);
    if (!error && length <= uintmax_t(INT32_MAX)) {
      std::ifstream in(path, std::ios::binary);
      bytes.resize(size_t(length));
      read = in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())) &&
             size_t(in.gcount()) == bytes.size();
    }
  }
  std::remove(path.c_str());
  return read && BlobOfBytes(bytes, blob, size);
}

bool CreateBlob(const std::string& path, void** blob, int32_t* size, int32_t* page) {
  if (!blob || !size || !page) return false;
  auto source = pdfl::Document::OpenFile(DiskPath(path));
  auto target = pdfl::Document::Create();
  if (!source || !target || *page == 0 || *page > source->PageCount()) return false;
  // Without the right to assemble pages the whole document is the blob.
  if (!source->CanAssemblePages()) return SaveDocumentToBlob(*source, blob, size);
  // The page goes in after a placeholder, which is then taken out; a page
  // that cannot be taken out leaves the whole document as the blob.
  if (!target->AddBlankPage(360, 288)) return false;
  if (target->InsertPage(1, *source, *page) && target->DeletePage(1)) {
    if (!SaveDocumentToBlob(*target, blob, size)) return false;
    *page = 1;
    return true;
  }
  return SaveDocumentToBlob(*source, blob, size);
}

bool DestroyBlob(void** blob) {
  if (!blob || !*blob) return false;
  std::free(*blob);
  *blob = nullptr;
  return true;
}

// --- boxes and matrices --------------------------------------------------------

bool GetPageBoxInDefaultSpace(const pdfl::Document& doc, int32_t page, int32_t kind, double out[4]) {
  // The media and crop boxes are always there (the crop box defaults to
  // the media box); a named box, by the library's atom of its name, only
  // when the atom is valid and the page has it.
  static const char* const kBoxNames[] = {"ArtBox", "TrimBox", "BleedBox"};
  pdfl::Rect r;
  bool answer = false;
  if (kind == pdfl::kMediaBox || kind == pdfl::kCropBox) {
    answer = doc.PageBox(page, kind, r);
  } else if (kind >= pdfl::kArtBox && kind <= pdfl::kBleedBox) {
    const pdfl::Atom box = pdfl::AtomFromString(kBoxNames[kind - pdfl::kArtBox]);
    answer = box != pdfl::kNullAtom && doc.NamedPageBox(page, box, r);
  }
  if (!answer) r = pdfl::Rect{};
  pdfl::Matrix m;
  if (!doc.DefaultMatrix(page, m)) m = pdfl::Matrix{};
  // The rectangle's corners through the matrix, in fixed point.
  double x0, y0, x1, y1;
  pdfl::Apply(m, r.left, r.top, x0, y0);
  pdfl::Apply(m, r.right, r.bottom, x1, y1);
  const Fixed fl = FixedOrClamped(std::min(x0, x1)), fr = FixedOrClamped(std::max(x0, x1));
  const Fixed ft = FixedOrClamped(std::max(y0, y1)), fb = FixedOrClamped(std::min(y0, y1));
  out[0] = FixedToDouble(fl);
  out[1] = FixedToDouble(ft);
  out[2] = FixedToDouble(fr);
  out[3] = FixedToDouble(fb);
  return answer;
}

bool GetPageSizeFromBlob(const void* blob, uint32_t size, int32_t page, int32_t kind, double* l, double* t,
                         double* r, double* b) {
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return false;
  double box[4];
  GetPageBoxInDefaultSpace(*access.Doc(), page, kind, box);
  if (l) *l = box[0];
  if (t) *t = box[1];
  if (r) *r = box[2];
  if (b) *b = box[3];
  return true;
}

bool GetPageMatrixFromBlob(const void* blob, uint32_t size, int32_t page, double* matrix) {
  if (!matrix) return false;
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return false;
  pdfl::Matrix m;
  FixedMatrix f{0, 0, 0, 0, 0, 0};
  if (access.Doc()->DefaultMatrix(page, m)) f = ToFixedMatrix(m);
  const Fixed v[6] = {f.a, f.b, f.c, f.d, f.h, f.v};
  for (int i = 0; i < 6; ++i) matrix[i] = FixedToDouble(v[i]);
  return true;
}

int32_t GetPageMatrix(const pdfl::Document& doc, int32_t page, double out[6]) {
  pdfl::Matrix m;
  if (page < 1 || page > doc.PageCount() || !doc.DefaultMatrix(page, m)) {
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    std::memcpy(out, identity, sizeof identity);
    return 1;
  }
  const FixedMatrix f = ToFixedMatrix(m);
  const Fixed v[6] = {f.a, f.b, f.c, f.d, f.h, f.v};
  for (int i = 0; i < 6; ++i) out[i] = FixedToDouble(v[i]);
  return 0;
}

// --- drawing -------------------------------------------------------------------

bool RenderPageToBuffer(const pdfl::Document& doc, const RenderRequest& q) {
  const double width = q.dest[2] - q.dest[0];
  const double height = std::fabs(q.dest[1] - q.dest[3]);
  if (width == 0 || height == 0 || !q.buffer || !q.size) return true;
  if (q.update && (q.update[2] - q.update[0] == 0 || q.update[3] - q.update[1] == 0)) return true;
  Fixed dest[4];
  if (!DoubleToFixed(q.dest[0], dest[0]) || !DoubleToFixed(std::max(q.dest[1], q.dest[3]), dest[1]) ||
      !DoubleToFixed(q.dest[2], dest[2]) || !DoubleToFixed(std::min(q.dest[1], q.dest[3]), dest[3]))
    return false;
  pdfl::Matrix matrix;
  if (q.matrix) {
    matrix = pdfl::Matrix{q.matrix[0], q.matrix[1], q.matrix[2], q.matrix[3], q.matrix[4], q.matrix[5]};
  } else if (!doc.FlippedMatrix(q.page, matrix)) {
    return false;
  } else {
    matrix = FromFixedMatrix(ToFixedMatrix(matrix));  // the engine's fixed matrix, rounded
  }
  {
    // Into fixed member by member, up to the first member out of range: it
    // and the members after it stay 0.
    FixedMatrix fixed{0, 0, 0, 0, 0, 0};
    Fixed* members[6] = {&fixed.a, &fixed.b, &fixed.c, &fixed.d, &fixed.h, &fixed.v};
    const double given[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.h, matrix.v};
    for (int i = 0; i < 6; ++i)
      if (!DoubleToFixed(given[i], *members[i])) break;
    matrix = FromFixedMatrix(fixed);
  }
  const uint64_t bpp = q.alpha ? 4 : 3;
  // The engine takes the width and height as int, and a limited update draws
  // into a copy of the whole buffer first: a size past those ranges would be
  // cut on its way to the engine, which would then write rows the caller did
  // not give, or ask for a copy no allocation holds. Such a buffer is
  // refused rather than drawn wrongly.
  if (width < 0 || width > 1e9 || height > 1e9) return false;
  const uint64_t w = uint64_t(width), h = uint64_t(height);
  // 64-bit sizes; a buffer over 2^31 bytes is not drawn.
  const uint64_t needed = bpp * w * h;
  // The engine draws full rows: the buffer holds exactly the rows.
  if (needed != q.size || needed > uint64_t(INT32_MAX)) return false;
  // Device pixels start at the destination's corner.
  const double originY = std::min(q.dest[1], q.dest[3]);
  const pdfl::Matrix toDevice = pdfl::Concat(matrix, pdfl::Matrix{1, 0, 0, 1, -q.dest[0], -originY});
  const size_t stride = size_t(bpp * w);
  // An update rectangle (device pixels, as the destination) limits the
  // pixels that change; one whose members do not all convert limits nothing.
  Fixed updateFixed[4];
  const bool limited = q.update && DoubleToFixed(q.update[0], updateFixed[0]) &&
                       DoubleToFixed(q.update[1], updateFixed[1]) && DoubleToFixed(q.update[2], updateFixed[2]) &&
                       DoubleToFixed(q.update[3], updateFixed[3]);
  // The pixels' colour space, by the library's atom of its name.
  const pdfl::Atom space = pdfl::AtomFromString("DeviceRGB");
  if (!limited)
    return doc.Render(q.page, toDevice, int(w), int(h), space, q.alpha, q.annotationFaces, q.smoothing, q.buffer,
                      stride, q.cancel);
  std::vector<uint8_t> drawn(q.buffer, q.buffer + needed);
  if (!doc.Render(q.page, toDevice, int(w), int(h), space, q.alpha, q.annotationFaces, q.smoothing, drawn.data(),
                  stride, q.cancel))
    return false;
  auto span = [](double a, double b, double origin, uint64_t extent, uint64_t& from, uint64_t& to) {
    const double lo = std::floor(std::min(a, b) - origin), hi = std::ceil(std::max(a, b) - origin);
    from = uint64_t(std::clamp(lo, 0.0, double(extent)));
    to = uint64_t(std::clamp(hi, 0.0, double(extent)));
  };
  uint64_t x0, x1, y0, y1;
  span(q.update[0], q.update[2], q.dest[0], w, x0, x1);
  span(q.update[1], q.update[3], originY, h, y0, y1);
  for (uint64_t y = y0; x1 > x0 && y < y1; ++y)
    std::memcpy(q.buffer + y * stride + x0 * bpp, drawn.data() + y * stride + x0 * bpp, size_t((x1 - x0) * bpp));
  // The engine writes RGBA rows of full stride: neither the packed rows'
  // spread nor the byte rotation of the other library's layout is needed.
  return true;
}

bool DrawPageToContext(const pdfl::Document& doc, int32_t page, void* dc, const double* matrix,
                       const int32_t* update, int32_t option, const std::function<bool()>& cancel) {
  if (page < 1 || page > doc.PageCount()) return false;
  // The update rectangle arrives top, left, bottom, right and goes to the
  // engine as left, top, right, bottom.
  pdfl::DeviceRect rect;
  if (update) {
    Fixed f[4];
    if (!IntToFixed(update[1], f[0]) || !IntToFixed(update[0], f[1]) || !IntToFixed(update[3], f[2]) ||
        !IntToFixed(update[2], f[3]))
      return false;
    rect = pdfl::DeviceRect{f[0] >> 16, f[1] >> 16, f[2] >> 16, f[3] >> 16};
  }
  FixedMatrix fixed;  // the identity
  if (matrix) {
    // Members in order until the first out of range; the rest stay the
    // identity's.
    Fixed* members[6] = {&fixed.a, &fixed.b, &fixed.c, &fixed.d, &fixed.h, &fixed.v};
    for (int i = 0; i < 6; ++i)
      if (!DoubleToFixed(matrix[i], *members[i])) break;
    pdfl::Matrix page0;
    if (!doc.DefaultMatrix(page, page0)) return false;
    if (!ConcatFixed(fixed, ToFixedMatrix(page0), fixed)) return false;
  }
  pdfl::SetDrawOption(option);
  // Once the draw is made the answer is true, whether it ran through, was
  // cancelled or met an engine error on the way.
  doc.DrawToDC(page, FromFixedMatrix(fixed), update ? &rect : nullptr, dc, cancel);
  return true;
}

bool DrawDCFromBlob(const void* blob, uint32_t size, int32_t page, void* dc, const double* matrix,
                    const int32_t* update, int32_t option, bool (*cancel)()) {
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc()) return false;
  std::function<bool()> poll;
  if (cancel) poll = [cancel] { return cancel(); };
  return DrawPageToContext(*access.Doc(), page, dc, matrix, update, option, poll);
}

bool ReadPageObjectData(KDObjectHandle object, const void*& blob, uint32_t& size, int32_t& page) {
  constexpr OSType kTag = ('p' << 24) | ('d' << 16) | ('f' << 8) | '_';
  int32_t count = 0;
  void* bytes = nullptr;
  void* numbers = nullptr;
  if (!JD_GetTaggedDataCount(gHostCallBack, object, kTag, 1, 1, &count) || count <= 0) return false;
  if (!JD_GetTaggedDataValue(gHostCallBack, object, kTag, 1, 1, nullptr, &bytes) || !bytes) return false;
  if (!JD_GetTaggedDataValue(gHostCallBack, object, kTag, 8, 4, nullptr, &numbers) || !numbers) return false;
  blob = bytes;
  size = uint32_t(count);
  std::memcpy(&page, numbers, sizeof page);
  return true;
}

namespace {
template <class T>
T* Query(const YDIID& id) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(id, &raw) != 0) return nullptr;
  return static_cast<T*>(raw);
}

void SetVariable(KDObjectHandle object, int16_t number, int32_t type, const void* value, size_t bytes) {
  TaggedValueRecord record;
  record.type = type;
  std::memcpy(record.value, value, bytes);
  JD_SetObjectVariable(gHostCallBack, object, number, &record);
}
}  // namespace

bool SetPageImage(KDObjectHandle object) {
  int32_t dpi = 72;
  if (!JD_GetPreference(gHostCallBack, 270, &dpi)) dpi = 72;
  if (dpi <= 0) return false;
  if (!YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(object, TXString("__PDF"))) return false;
  YDFC::YDObjects::YDParametricObj params(object);
  const double length = params.GetParamReal(TXString("LineLength"));
  const double boxWidth = params.GetParamReal(TXString("BoxWidth"));
  const void* blob = nullptr;
  uint32_t size = 0;
  int32_t page = 0;
  if (!ReadPageObjectData(object, blob, size, page)) return false;
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return false;
  double box[4];
  GetPageBoxInDefaultSpace(*access.Doc(), page, 1, box);
  const double s = dpi / 72.0;
  const double wd = std::ceil((box[2] - box[0]) * s), hd = std::ceil((box[1] - box[3]) * s);
  // The box comes from the document and the resolution from the user: an
  // image of more bytes than one image holds (the descriptor's sizes are 32
  // bits) is refused before anything is allocated. An empty box still makes
  // its (empty) image; the bitmap service decides what comes of it.
  if (!(wd >= 0 && hd >= 0 && wd < 1e9 && hd < 1e9)) return false;
  const int64_t width = int64_t(wd), height = int64_t(hd);
  const int64_t rowBytes = ((width * 24 + 31) / 32) * 4;
  const int64_t total = rowBytes * height;
  if (total > int64_t(INT32_MAX)) return false;
  std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size_t(total)]);
  if (!pixels) return false;
  std::memset(pixels.get(), 0xFF, size_t(total));
  // The page's crop box onto the image, y down; the routine puts the
  // default matrix first.
  pdfl::Matrix m;
  if (!access.Doc()->DefaultMatrix(page, m)) return false;
  const pdfl::Matrix onImage = pdfl::Concat(m, pdfl::Matrix{s, 0, 0, -s, -box[0] * s, box[1] * s});
  const double matrix[6] = {onImage.a, onImage.b, onImage.c, onImage.d, onImage.h, onImage.v};
  RenderRequest request;
  request.page = page;
  request.buffer = pixels.get();
  request.size = uint64_t(total);
  request.dest[0] = 0;
  request.dest[1] = 0;
  request.dest[2] = double(width);
  request.dest[3] = double(height);
  request.matrix = matrix;
  request.smoothing = 7;
  // Rows of rowBytes: drawn row by row width, spread to the stride below.
  std::vector<uint8_t> packed(size_t(width * 3 * height), 0xFF);
  request.buffer = packed.data();
  request.size = packed.size();
  if (!RenderPageToBuffer(*access.Doc(), request)) return false;
  // An empty page image has no rows to spread (and no packed bytes).
  for (int64_t y = 0; width > 0 && y < height; ++y)
    std::memcpy(pixels.get() + y * rowBytes, packed.data() + y * width * 3, size_t(width * 3));
  packed.clear();
  IBitmapImage* bitmap = Query<IBitmapImage>(IID_IBitmapImage);
  IImageObjectBuilder* builder = Query<IImageObjectBuilder>(IID_IHostImage);
  bool made = false;
  if (bitmap && builder) {
    BitmapImageDescriptor d;
    d.width = int32_t(width);
    d.height = int32_t(height);
    d.planes = 1;
    d.bitsPerPixel = 24;
    d.rowBytes = int32_t(rowBytes);
    d.xResolution = d.yResolution = 72.0;
    d.byteCount = uint64_t(total);
    d.pixels = pixels.get();
    bitmap->SetPixels(d);
    pixels.reset();
    builder->SetImage(bitmap, 1);
    KDObjectHandle image = nullptr;
    builder->CreateObject(image, 0, 1);
    if (image) {
      JD_SetFillPattern(gHostCallBack, image, 1);
      const int32_t two = 2;
      SetVariable(image, 532, 7, &two, sizeof two);
      const bool negative = length < 0 || boxWidth < 0;
      const double values[4] = {0, negative ? 0 : boxWidth / 2, negative ? 0 : length, negative ? 0 : boxWidth};
      const int16_t numbers[4] = {538, 539, 536, 537};
      for (int i = 0; i < 4; ++i) SetVariable(image, numbers[i], 3, &values[i], sizeof(double));
      gSDK->AddObjectToContainer(image, object);
      made = true;
    }
  }
  if (bitmap) bitmap->Release();
  if (builder) builder->Release();
  return made;
}

bool FlushCache() {
  // No operation puts documents on the temporary list: drawing and
  // conversions work in memory.
  static std::mutex flush;
  std::lock_guard<std::mutex> lock(flush);
  return true;
}

}  // namespace PDFLibrary
