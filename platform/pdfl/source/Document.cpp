// Documents over qpdf: opening (with repair), pages and their boxes,
// rotation and default matrices, annotations, saving, page extraction and the
// content walk with a small graphics-state interpreter.
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <map>
#include <new>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <mutex>
#include <set>

#include "Impl.h"

namespace pdfl {

// The result applies m first and then n, so the order matters. With a scale by 2 as m and a shift
// by 10 as n, x = 3 maps to 16; swapped, the shift is scaled too and x = 3 maps to 26.
Matrix Concat(const Matrix& m, const Matrix& n) {
  return Matrix{m.a * n.a + m.b * n.c,        m.a * n.b + m.b * n.d,        m.c * n.a + m.d * n.c,
                m.c * n.b + m.d * n.d,        m.h * n.a + m.v * n.c + n.h, m.h * n.b + m.v * n.d + n.v};
}

// False for a matrix that flattens the plane (determinant 0) or whose determinant is not finite,
// with out left untouched. The fields of m are still read after the first ones of out are written,
// so the two must be different objects. Scaling by 2 with a shift of 10 in x has determinant 4 and
// inverts to a scale of 0.5 with h = (0 - 2 * 10) / 4 = -5.
bool Invert(const Matrix& m, Matrix& out) {
  const double det = m.a * m.d - m.b * m.c;
  if (det == 0 || !std::isfinite(det)) return false;
  out.a = m.d / det;
  out.b = -m.b / det;
  out.c = -m.c / det;
  out.d = m.a / det;
  out.h = (m.c * m.v - m.d * m.h) / det;
  out.v = (m.b * m.h - m.a * m.v) / det;
  return true;
}

// The point is a row vector: a and c feed x, b and d feed y, and h and v are the shift. Concat,
// Invert and the page matrices all rely on this layout.
void Apply(const Matrix& m, double x, double y, double& outX, double& outY) {
  outX = m.a * x + m.c * y + m.h;
  outY = m.b * x + m.d * y + m.v;
}

namespace {

// Takes integers and reals alike. The value is stored before the finite check, so a caller must
// not use out after false; the array readers below collect into locals for that reason.
bool Number(QPDFObjectHandle o, double& out) {
  if (!o.isNumber()) return false;
  out = o.getNumericValue();
  return std::isfinite(out);
}

bool RectOf(QPDFObjectHandle array, Rect& out) {
  if (!array.isArray() || array.getArrayNItems() != 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i)
    if (!Number(array.getArrayItem(i), v[i])) return false;
  // A PDF rectangle may name any two opposite corners, so they are sorted here: [612 792 0 0]
  // becomes 0, 0, 612, 792. Callers can then rely on left <= right and bottom <= top.
  out = Rect{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
  return true;
}

// Exactly six finite numbers, or false with out unchanged. The callers that read a form's or
// mask's /Matrix fall back to a default Matrix in that case.
bool MatrixOf(QPDFObjectHandle array, Matrix& out) {
  if (!array.isArray() || array.getArrayNItems() != 6) return false;
  double v[6];
  for (int i = 0; i < 6; ++i)
    if (!Number(array.getArrayItem(i), v[i])) return false;
  out = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
  return true;
}

// An attribute of a page, inherited from the page tree.
QPDFObjectHandle Inherited(QPDFObjectHandle page, const std::string& key) {
  // A damaged file can have a /Parent chain that loops. Each indirect node is remembered by its
  // object id, and meeting one twice ends the climb with null instead of running forever.
  std::set<QPDFObjGen> seen;
  for (QPDFObjectHandle node = page; node.isDictionary(); node = node.getKey("/Parent")) {
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second) break;
    // The nearest node wins: a value on the page itself hides the same key on its parents.
    if (node.hasKey(key)) return node.getKey(key);
  }
  return QPDFObjectHandle::newNull();
}

}  // namespace

Document::Document() : fImpl(std::make_unique<Impl>()) {}
// The body runs before fImpl is destroyed, so DropRenderDocument still gets a whole Impl to work
// on.
Document::~Document() { DropRenderDocument(*fImpl); }

// A document that fails to parse gives null, with the reason in why when the caller passed one;
// why is not touched on success.
std::unique_ptr<Document> Document::Open(const void* bytes, size_t size, std::string* why) {
  if (!bytes || !size) {
    if (why) *why = "no bytes";
    return nullptr;
  }
  std::unique_ptr<Document> doc;
  try {
    doc.reset(new Document);
    // qpdf reads from the buffer it is given for as long as the QPDF object lives and does not
    // copy it. The document therefore takes its own copy first, and that string must not be
    // changed or moved while q exists. The caller's bytes may go as soon as this returns.
    doc->fImpl->bytes.assign(static_cast<const char*>(bytes), size);
    doc->fImpl->q = std::make_unique<QPDF>();
    doc->fImpl->q->setSuppressWarnings(true);
    doc->fImpl->q->processMemoryFile("blob", doc->fImpl->bytes.data(), doc->fImpl->bytes.size());
    // The page list is held beside q, and the page methods index it directly. Any edit of the page
    // tree has to fetch it again, as the add, insert and delete methods do.
    doc->fImpl->pages = doc->fImpl->q->getAllPages();
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return nullptr;
  }
  return doc;
}

// Reads the whole file into memory and hands it to Open, so an empty file fails there with "no
// bytes" and the file on disk is not needed afterwards.
std::unique_ptr<Document> Document::OpenFile(const std::string& path, std::string* why) {
  std::string bytes;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      if (why) *why = "cannot open " + path;
      return nullptr;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return nullptr;
  }
  return Open(bytes.data(), bytes.size(), why);
}

namespace {
// Kept per thread: folders set on one thread are not seen by another, which has to call Initialize
// itself.
thread_local ResourceFolders tFolders;
}  // namespace

bool Initialize(const InitRecord& record) {
  // The size field must equal this build's record size, so a caller compiled against a different
  // layout is turned away before any of its pointers are read.
  if (record.size != sizeof(InitRecord)) return false;
  auto text = [](const char16_t* t) { return t ? std::u16string(t) : std::u16string(); };
  auto list = [&](const char16_t* const* items, int32_t count, int32_t most) {
    std::vector<std::u16string> out;
    // Entries beyond `most` are dropped silently, and a zero or negative count gives an empty
    // list. With three font folders and a limit of 2, the first two are kept.
    for (int32_t i = 0; i < std::min(count, most); ++i) out.push_back(text(items[i]));
    return out;
  };
  try {
    // Everything is gathered in a local and moved into place at the end, so a failed allocation
    // leaves the thread's earlier folders as they were.
    ResourceFolders f;
    f.fonts = list(record.fontFolders, record.fontFolderCount, 2);
    f.cmap = text(record.cmapFolder);
    f.unicode = text(record.unicodeFolder);
    f.profiles = list(record.profileFolders, record.profileFolderCount, 1);
    f.plugins = list(record.pluginFolders, record.pluginFolderCount, 1);
    f.flags = record.flags;
    tFolders = std::move(f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

ResourceFolders InitializedFolders() { return tFolders; }

namespace {
struct TableVersion {
  const char* name;
  uint32_t version;
};
// The tables and the versions the engine offers.
constexpr TableVersion kTables[] = {
    {"Core", 0x50000},      {"AcroSupport", 0x80000},  {"PDFLibrary", 0x60000}, {"Cos", 0x60000},
    {"PDModel", 0x60000},   {"PDFEditWrite", 0x60000}, {"PDFEditRead", 0x60000}, {"PDSysFont", 0x40000},
    {"PagePDEContent", 0x60000}, {"PDSWrite", 0x60000}, {"PDSRead", 0x60000},   {"ASExtra", 0x60000},
    {"PDMetadata", 0x60000}, {"AcroColorHFT", 0x80000}, {"DLExtras", 0x90001},
};
// Names a table to be refused through a comma-separated environment variable. Both the list and
// the name are wrapped in commas so that only whole entries match: with "Cos,PDSRead" the search
// text is ",Cos,PDSRead,", which holds ",Cos," but not ",PDS,". Spaces are not trimmed, so "Cos,
// PDSRead" does not withhold PDSRead.
bool Withheld(const std::string& name) {
  const char* list = std::getenv("YD_PDFL_WITHHELD_TABLES");
  if (!list) return false;
  std::string names = std::string(",") + list + ",";
  return names.find("," + name + ",") != std::string::npos;
}
}  // namespace

namespace {
thread_local bool tStarted = false, tThreadData = false;
}  // namespace

int32_t PDFLInit(const InitRecord& record) {
  // Returns 0 for success. The flag follows the latest call, so a failed second call on a thread
  // takes back an earlier success.
  tStarted = Initialize(record);
  return tStarted ? 0 : 1;
}

void PDFLInitThreadLocalData() { tThreadData = true; }

// Gives the table only on a thread that has made both calls above, in either order, since both
// flags are thread-local. The returned object is static and is not the caller's to free.
const CoreFunctionTable* PDFLGetCoreHFT() {
  static const CoreFunctionTable kCore{0x50000};
  return tStarted && tThreadData && !Withheld("Core") ? &kCore : nullptr;
}

bool GetFunctionTable(const std::string& name, uint32_t version) {
  if (Withheld(name)) return false;
  // The version asked for is a minimum: an offered table also serves older requests. Core at
  // 0x50000 answers a request for 0x40000 but not one for 0x60000, and an unknown name is false.
  // Unlike the core table, this does not look at whether the thread was started.
  for (const TableVersion& t : kTables)
    if (name == t.name) return version <= t.version;
  return false;
}

namespace {
// One file system per thread: a file written on one thread does not exist on another and goes when
// its thread ends.
std::map<std::string, std::vector<uint8_t>>& MemoryFiles() {
  thread_local std::map<std::string, std::vector<uint8_t>> files;
  return files;
}
}  // namespace

bool PathFromText(const std::string& kind, const std::string& text, std::string& out) {
  out.clear();
  if (kind != kPathKindText) return false;
  out = text;
  // Turns a Windows path into a slash path with the drive as its first folder. "C:\dir\a.pdf"
  // loses the colon, has its backslashes turned and gains a leading slash: "/C/dir/a.pdf". A share
  // such as "\\srv\a.pdf" loses one of its two leading backslashes and becomes "/srv/a.pdf". Only
  // the first colon is removed, and empty text becomes "/".
  const size_t colon = out.find(':');
  if (colon != std::string::npos)
    out.erase(colon, 1);
  else if (out.rfind("\\\\", 0) == 0)
    out.erase(0, 1);
  for (char& c : out)
    if (c == '\\') c = '/';
  if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  return true;
}

bool WriteMemoryFile(const std::string& path, const void* bytes, size_t size) {
  // An empty file is allowed, even with a null pointer; a null pointer with a size is not. An
  // existing file of that path is replaced whole.
  if (path.empty() || (size && !bytes)) return false;
  try {
    const auto* b = static_cast<const uint8_t*>(bytes);
    MemoryFiles()[path].assign(b, b + size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool MemoryFileExists(const std::string& path) { return MemoryFiles().count(path) != 0; }

bool ReadMemoryFile(const std::string& path, std::vector<uint8_t>& out) {
  auto it = MemoryFiles().find(path);
  if (it == MemoryFiles().end()) return false;
  try {
    out = it->second;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool RemoveMemoryFile(const std::string& path) { return MemoryFiles().erase(path) != 0; }

std::unique_ptr<Document> Document::OpenMemoryFile(const std::string& path, std::string* why) {
  auto it = MemoryFiles().find(path);
  if (it == MemoryFiles().end()) {
    if (why) *why = "no file " + path + " in memory";
    return nullptr;
  }
  // Open copies the bytes, so the memory file can be removed or rewritten while the document is in
  // use.
  return Open(it->second.data(), it->second.size(), why);
}

// The new document has no pages and PageCount is 0 until one is added or inserted.
std::unique_ptr<Document> Document::Create() {
  std::unique_ptr<Document> doc;
  try {
    doc.reset(new Document);
    doc->fImpl->q = std::make_unique<QPDF>();
    doc->fImpl->q->emptyPDF();
  } catch (const std::exception&) {
    return nullptr;
  }
  return doc;
}

int Document::PageCount() const { return int(fImpl->pages.size()); }

// Pages are numbered from 1 here and throughout the class. The media and crop boxes are inherited
// and have a fallback, so they succeed for any readable page; the other three are read from the
// page alone and give false when missing.
bool Document::PageBox(int page, int kind, Rect& out) const {
  if (page < 1 || page > PageCount()) return false;
  try {
    QPDFObjectHandle p = fImpl->pages[size_t(page - 1)];
    Rect media;
    // A page without a usable media box is treated as US Letter, 612 by 792 points, rather than
    // refused.
    if (!RectOf(Inherited(p, "/MediaBox"), media)) media = Rect{0, 0, 612, 792};
    switch (kind) {
      case kMediaBox:
        out = media;
        return true;
      case kCropBox:
        // PDF defines a missing crop box as equal to the media box, which may itself be the
        // fallback above.
        if (!RectOf(Inherited(p, "/CropBox"), out)) out = media;
        return true;
      case kArtBox:
        return RectOf(p.getKey("/ArtBox"), out);
      case kTrimBox:
        return RectOf(p.getKey("/TrimBox"), out);
      case kBleedBox:
        return RectOf(p.getKey("/BleedBox"), out);
      default:
        return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

bool Document::NamedPageBox(int page, Atom box, Rect& out) const {
  if (box == kNullAtom) return false;
  static const char* const kNames[] = {"MediaBox", "CropBox", "ArtBox", "TrimBox", "BleedBox"};
  // The position in kNames is passed on as the box kind, so the array must keep the order of the
  // enumeration; this check stops the build if the values move.
  static_assert(kMediaBox == 0 && kCropBox == 1 && kArtBox == 2 && kTrimBox == 3 && kBleedBox == 4);
  try {
    const std::string name = AtomToString(box);
    for (int kind = 0; kind < 5; ++kind)
      if (name == kNames[kind]) return PageBox(page, kind, out);
  } catch (const std::exception&) {
  }
  return false;
}

int Document::Rotation(int page) const {
  if (page < 1 || page > PageCount()) return 0;
  try {
    QPDFObjectHandle r = Inherited(fImpl->pages[size_t(page - 1)], "/Rotate");
    if (!r.isInteger()) return 0;
    // Brings any multiple of 90 into 0, 90, 180 or 270: -90 leaves -90 and becomes 270, and 450
    // becomes 90. A value such as 45 is not a legal page rotation and counts as none.
    long long turn = r.getIntValue() % 360;
    if (turn < 0) turn += 360;
    return turn % 90 == 0 ? int(turn) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Maps page space to the displayed page: the rotation is applied and the crop box's displayed
// lower left corner lands on 0, 0.
bool Document::DefaultMatrix(int page, Matrix& out) const {
  Rect c;
  if (!PageBox(page, kCropBox, c)) return false;
  switch (Rotation(page)) {
    case 90:  // the left edge on top
      // With a crop box of 0 0 612 792, x' = y and y' = 612 - x, so the lower left corner goes to
      // 0, 612 and the upper left to 792, 612: the left edge runs along the top of a page 792 wide
      // and 612 high.
      out = Matrix{0, -1, 1, 0, -c.bottom, c.right};
      break;
    case 180:
      out = Matrix{-1, 0, 0, -1, c.right, c.top};
      break;
    case 270:
      out = Matrix{0, 1, -1, 0, c.top, -c.left};
      break;
    default:
      out = Matrix{1, 0, 0, 1, -c.left, -c.bottom};
  }
  return true;
}

// The same mapping with y counted downwards from the top edge, as raster images have it.
bool Document::FlippedMatrix(int page, Matrix& out) const {
  Matrix m;
  Rect c;
  if (!DefaultMatrix(page, m) || !PageBox(page, kCropBox, c)) return false;
  const int turn = Rotation(page);
  // The height is that of the page as displayed, so a quarter turn takes the crop box's width: 612
  // instead of 792 for an upright Letter page.
  const double height = turn == 90 || turn == 270 ? c.right - c.left : c.top - c.bottom;
  // The flip must come after the default matrix, because it works on displayed coordinates: y
  // becomes height - y, so the top edge at 792 goes to 0 on an unrotated Letter page.
  out = Concat(m, Matrix{1, 0, 0, -1, 0, height});
  return true;
}

namespace {
std::set<QPDFObjGen> HiddenGroups(QPDF& q);

// Whether a group is on: every group but those the configuration hides.
bool GroupOn(const std::set<QPDFObjGen>& hidden, QPDFObjectHandle group) {
  // Hidden groups are known by object id, so a group written as a direct object cannot be looked
  // up and counts as on.
  return !(group.isIndirect() && hidden.count(group.getObjGen()));
}

// A visibility expression: a group, or [/And ...], [/Or ...], [/Not x].
// Nested deeper than the cap (or cyclic), or with more terms than the
// budget (parts shared between arrays multiply when walked), it has no say.
constexpr int kExpressionBudget = 4096;
bool ExpressionOn(const std::set<QPDFObjGen>& hidden, QPDFObjectHandle e, int depth, int& budget) {
  // The budget is shared by the whole expression, not renewed per branch, which bounds the work
  // when one array is referenced many times. Once it drops below zero, every further term answers
  // true at once.
  if (depth > 16 || --budget < 0) return true;
  if (e.isDictionary()) return GroupOn(hidden, e);
  if (!e.isArray() || e.getArrayNItems() < 1 || !e.getArrayItem(0).isName()) return true;
  const std::string op = e.getArrayItem(0).getName();
  const int n = e.getArrayNItems();
  if (op == "/Not") return n < 2 || !ExpressionOn(hidden, e.getArrayItem(1), depth + 1, budget);
  if (op != "/And" && op != "/Or") return true;
  const bool all = op == "/And";
  // Stops at the first term that settles the result: a false one for /And, a true one for /Or. If
  // none does, the result is `all`, so /And without terms is true and /Or without terms is false.
  for (int i = 1; i < n; ++i)
    if (ExpressionOn(hidden, e.getArrayItem(i), depth + 1, budget) != all) return !all;
  return all;
}

// Whether optional content marked with oc (a group or a membership
// dictionary over groups) is hidden under the document's configuration. A
// membership dictionary is decided by its visibility expression when it has
// one, else by its policy (any on, the default; all on; any off; all off)
// over its groups; without groups it has no say.
bool OptionalContentHidden(const std::set<QPDFObjGen>& hidden, QPDFObjectHandle oc) {
  if (!oc.isDictionary()) return false;
  QPDFObjectHandle type = oc.getKey("/Type");
  // Anything not typed as a membership dictionary is judged as a plain group.
  if (!type.isName() || type.getName() != "/OCMD") return !GroupOn(hidden, oc);
  QPDFObjectHandle ve = oc.getKey("/VE");
  int budget = kExpressionBudget;
  // The evaluation has to run before the budget is tested, since it is what spends it. A negative
  // budget means the answer was cut short, and the content is then shown.
  if (ve.isArray()) return !ExpressionOn(hidden, ve, 0, budget) && budget >= 0;
  std::vector<QPDFObjectHandle> groups;
  QPDFObjectHandle ocgs = oc.getKey("/OCGs");
  if (ocgs.isDictionary()) groups.push_back(ocgs);
  if (ocgs.isArray())
    for (int i = 0; i < ocgs.getArrayNItems(); ++i)
      if (ocgs.getArrayItem(i).isDictionary()) groups.push_back(ocgs.getArrayItem(i));
  if (groups.empty()) return false;
  size_t on = 0;
  for (QPDFObjectHandle& g : groups) on += GroupOn(hidden, g);
  QPDFObjectHandle p = oc.getKey("/P");
  const std::string policy = p.isName() ? p.getName() : "/AnyOn";
  // Each line returns "hidden", the opposite of what the policy names. With two groups, one on and
  // one off, /AllOn hides (1 != 2), /AnyOff shows (1 != 2), /AllOff hides (1 != 0) and the default
  // shows.
  if (policy == "/AllOn") return on != groups.size();
  if (policy == "/AnyOff") return on == groups.size();
  if (policy == "/AllOff") return on != 0;
  return on == 0;
}
}  // namespace

bool Document::Annotations(int page, std::vector<Rect>& out, bool flattenOptionalContent) const {
  out.clear();
  if (page < 1 || page > PageCount()) return false;
  try {
    QPDFObjectHandle annots = fImpl->pages[size_t(page - 1)].getKey("/Annots");
    // A page without annotations is a success with an empty list; false is kept for a bad page
    // number or an exception.
    if (!annots.isArray()) return true;
    std::set<QPDFObjGen> hidden;
    if (flattenOptionalContent) hidden = HiddenGroups(*fImpl->q);
    for (int i = 0; i < annots.getArrayNItems(); ++i) {
      QPDFObjectHandle a = annots.getArrayItem(i);
      Rect r;
      // Entries that are not dictionaries or have no valid rectangle are skipped, so positions in
      // out need not match positions in /Annots.
      if (!a.isDictionary() || !RectOf(a.getKey("/Rect"), r)) continue;
      if (flattenOptionalContent && OptionalContentHidden(hidden, a.getKey("/OC"))) continue;
      out.push_back(r);
    }
    return true;
  } catch (const std::exception&) {
    out.clear();
    return false;
  }
}

bool Document::CanAssemblePages() const {
  try {
    // Answers from the permissions of the file's encryption; a file that is not encrypted allows
    // it.
    return fImpl->q->allowModifyAssembly();
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
bool Write(QPDF& q, bool compact, std::vector<uint8_t>& out) {
  try {
    QPDFWriter w(q);
    w.setOutputMemory();
    // The file identifier is derived from the content instead of the time, so saving the same
    // document twice gives the same bytes.
    w.setDeterministicID(true);
    if (compact) {
      w.setObjectStreamMode(qpdf_o_generate);
      w.setCompressStreams(true);
      // qpdf by default leaves streams that are already Flate-compressed as they are; this makes
      // it compress them again.
      w.setRecompressFlate(true);
    }
    w.write();
    std::shared_ptr<Buffer> buffer = w.getBufferSharedPointer();
    // Sizes handed on as 32-bit counts.
    if (!buffer || buffer->getSize() > size_t(INT32_MAX)) return false;
    out.assign(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

bool Document::Save(std::vector<uint8_t>& out) const { return Write(*fImpl->q, false, out); }
bool Document::SaveCompacted(std::vector<uint8_t>& out) const { return Write(*fImpl->q, true, out); }

bool Document::AddBlankPage(double width, double height) {
  try {
    QPDF& q = *fImpl->q;
    // The page must be an indirect object to hang in the page tree. to_string writes plain
    // decimals without an exponent, which PDF numbers require: 612 becomes 612.000000.
    QPDFObjectHandle page = q.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) + "] >>"));
    QPDFPageDocumentHelper(q).addPage(QPDFPageObjectHelper(page), false);
    fImpl->pages = q.getAllPages();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Document::InsertPage(int after, const Document& source, int page) {
  // `after` runs from 0, before the first page, to PageCount(), behind the last one.
  if (page < 1 || page > source.PageCount() || after < 0 || after > PageCount()) return false;
  try {
    QPDF& q = *fImpl->q;
    QPDFPageDocumentHelper helper(q);
    const QPDFObjectHandle& from = source.fImpl->pages[size_t(page - 1)];
    // Only a non-empty document has a first page to insert before; an empty one takes the page as
    // its first.
    if (after == 0 && PageCount() > 0)
      helper.addPageAt(QPDFPageObjectHelper(from), true, QPDFPageObjectHelper(fImpl->pages.front()));
    else if (after == 0)
      helper.addPage(QPDFPageObjectHelper(from), false);
    else
      helper.addPageAt(QPDFPageObjectHelper(from), false, QPDFPageObjectHelper(fImpl->pages[size_t(after - 1)]));
    fImpl->pages = q.getAllPages();
    // The inherited attributes travel with the page.
    QPDFObjectHandle copied = fImpl->pages[size_t(after)];
    // In its new tree the page can no longer reach its old parents, so values it only inherited
    // are written onto it. Keys it has itself are left alone. The values belong to the source's
    // QPDF and have to be copied across before this one can refer to them.
    for (const char* key : {"/MediaBox", "/CropBox", "/Rotate", "/Resources"})
      if (!copied.hasKey(key)) {
        QPDFObjectHandle v = Inherited(from, key);
        if (!v.isNull()) copied.replaceKey(key, q.copyForeignObject(v));
      }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Document::DeletePage(int page) {
  if (page < 1 || page > PageCount()) return false;
  try {
    QPDFPageDocumentHelper(*fImpl->q).removePage(QPDFPageObjectHelper(fImpl->pages[size_t(page - 1)]));
    fImpl->pages = fImpl->q->getAllPages();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Document::SaveFile(const std::string& path) const {
  std::vector<uint8_t> bytes;
  // The bytes are made before the file is opened, so a document that cannot be written does not
  // empty an existing file.
  if (path.empty() || !Save(bytes)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  // A failed open, write or close each leaves the stream in a failed state, so this one test after
  // closing covers them all.
  return bool(out);
}

bool Document::ExtractPage(int page, std::vector<uint8_t>& out) const {
  if (page < 1 || page > PageCount()) return false;
  try {
    // The page is copied into a fresh one-page document, so neither this document nor its page
    // list changes.
    QPDF target;
    target.emptyPDF();
    QPDFPageDocumentHelper(target).addPage(QPDFPageObjectHelper(fImpl->pages[size_t(page - 1)]), false);
    // The inherited attributes travel with the page.
    QPDFObjectHandle copied = target.getAllPages().front();
    for (const char* key : {"/MediaBox", "/CropBox", "/Rotate", "/Resources"})
      if (!copied.hasKey(key)) {
        QPDFObjectHandle v = Inherited(fImpl->pages[size_t(page - 1)], key);
        if (!v.isNull()) copied.replaceKey(key, target.copyForeignObject(v));
      }
    return Write(target, false, out);
  } catch (const std::exception&) {
    return false;
  }
}

// --- the content walk ---------------------------------------------------------

namespace {

// A soft mask of the graphics state: its group's bounding box and the
// matrix that maps it (the group's own matrix under the matrix in force
// when the mask was set).
struct SoftMask {
  bool set = false;
  double box[4] = {0, 0, 1, 1};
  Matrix matrix;
};

// What q saves and Q restores. The clips are copied with it, so a clip set between the two ends at
// Q.
struct GState {
  Matrix ctm;
  std::vector<Path> clips;
  bool clipped = false;
  SoftMask softMask;
};

// Operands are collected until an operator arrives, which acts on them and clears them. Results go
// to the innermost open container. The hidden set is held by reference and must outlive the
// walker.
class Walker : public QPDFObjectHandle::ParserCallbacks {
 public:
  Walker(const std::set<QPDFObjGen>& hidden, QPDFObjectHandle resources, const Matrix& ctm,
         std::vector<Element>& out, int depth)
      : fHidden(hidden), fResources(resources), fDepth(depth) {
    fState.ctm = ctm;
    fOut.push_back(&out);
  }

  void handleObject(QPDFObjectHandle obj) override {
    if (!obj.isOperator()) {
      if (obj.isInlineImage()) fInlineImage = true;
      fOperands.push_back(obj);
      return;
    }
    const std::string op = obj.getOperatorValue();
    Operator(op);
    fOperands.clear();
  }
  void handleEOF() override {}

 private:
  bool Nums(size_t n, double* v) {
    if (fOperands.size() < n) return false;
    // Takes the last n operands, so surplus ones in front are ignored. Too few, or one that is not
    // a number, gives false.
    const size_t from = fOperands.size() - n;
    for (size_t i = 0; i < n; ++i)
      if (!Number(fOperands[from + i], v[i])) return false;
    return true;
  }
  void Segment(PathOp op, size_t n) {
    PathSegment s;
    s.op = op;
    if (n && !Nums(n, s.v)) return;
    // The matrix is taken when the path begins and kept for all of it, as the segments stay in the
    // coordinates they were written in.
    if (fPath.segments.empty()) fPath.matrix = fState.ctm;
    fPath.segments.push_back(s);
  }
  bool Hidden(QPDFObjectHandle oc) const { return OptionalContentHidden(fHidden, oc); }
  std::vector<Element>& Out() { return *fOut.back(); }
  Element WithClip(ElementType type) const {
    Element e;
    e.type = type;
    e.hasClip = fState.clipped;
    e.clips = fState.clips;
    return e;
  }

  // Ends the current path for every painting operator and for n. The element is made before the
  // pending clip is added, because W takes effect only after the path it belongs to has been
  // painted. The clip is recorded inside hidden content as well, since hiding does not undo
  // graphics state.
  void Paint(bool emit) {
    if (emit && !fPath.segments.empty() && fSkip == 0) {
      Element e = WithClip(kElementPath);
      e.path = fPath;
      Out().push_back(std::move(e));
    }
    if (fPendingClip && !fPath.segments.empty()) {
      fState.clips.push_back(fPath);
      fState.clipped = true;
    } else if (fPendingClip) {
      fState.clipped = true;  // an empty clip: nothing stays visible
    }
    fPendingClip = false;
    fPath = Path{};
  }

  void XObject(const std::string& name) {
    QPDFObjectHandle xobjects = fResources.isDictionary() ? fResources.getKey("/XObject") : QPDFObjectHandle();
    if (!xobjects.isDictionary()) return;
    QPDFObjectHandle x = xobjects.getKey(name);
    if (!x.isStream()) return;
    QPDFObjectHandle dict = x.getDict();
    if (Hidden(dict.getKey("/OC"))) return;
    const std::string subtype = dict.getKey("/Subtype").isName() ? dict.getKey("/Subtype").getName() : "";
    if (subtype == "/Image") {
      Element e = WithClip(kElementImage);
      e.matrix = fState.ctm;
      // The state's mask, else the image's own: that one covers the image's
      // unit square under the same matrix.
      if (fState.softMask.set) {
        e.hasSoftMask = true;
        std::copy(std::begin(fState.softMask.box), std::end(fState.softMask.box), e.softMaskBox);
        e.softMaskMatrix = fState.softMask.matrix;
      } else if (dict.getKey("/SMask").isStream()) {
        e.hasSoftMask = true;
        e.softMaskMatrix = fState.ctm;
      }
      Out().push_back(std::move(e));
    } else if (subtype == "/Form" && fDepth < 16) {
      // fForms holds the forms being walked at this moment. A form found in it is an ancestor of
      // itself and is skipped, while drawing the same form twice in a row works because it is
      // taken out again afterwards.
      if (x.isIndirect() && !fForms.insert(x.getObjGen()).second) return;  // a form inside itself
      Element e = WithClip(kElementForm);
      Matrix m;
      if (!MatrixOf(dict.getKey("/Matrix"), m)) m = Matrix{};
      e.matrix = Concat(m, fState.ctm);
      QPDFObjectHandle res = dict.getKey("/Resources");
      // A form without resources of its own uses those of the content that draws it. The inner
      // walker has its own state stack, so an unmatched Q inside the form cannot pop the caller's
      // state; clip and mask are handed down because they still apply there.
      Walker inner(fHidden, res.isDictionary() ? res : fResources, e.matrix, e.members, fDepth + 1);
      inner.fForms = fForms;
      inner.fState.clips = fState.clips;
      inner.fState.clipped = fState.clipped;
      inner.fState.softMask = fState.softMask;
      x.parseAsContents(&inner);
      Out().push_back(std::move(e));
      if (x.isIndirect()) fForms.erase(x.getObjGen());
    }
  }

  // "gs": a parameter dictionary of the resources; its /SMask sets the soft
  // mask (a dictionary whose /G is the mask's group) or clears it (/None).
  void ExtGState(const std::string& name) {
    QPDFObjectHandle states = fResources.isDictionary() ? fResources.getKey("/ExtGState") : QPDFObjectHandle();
    QPDFObjectHandle gs = states.isDictionary() ? states.getKey(name) : QPDFObjectHandle();
    if (!gs.isDictionary() || !gs.hasKey("/SMask")) return;
    QPDFObjectHandle mask = gs.getKey("/SMask");
    // Cleared before the new mask is read, so /None and a mask dictionary that cannot be read both
    // end with no mask.
    fState.softMask = SoftMask{};
    if (!mask.isDictionary()) return;  // /None
    QPDFObjectHandle group = mask.getKey("/G");
    if (!group.isStream()) return;
    QPDFObjectHandle g = group.getDict();
    QPDFObjectHandle bbox = g.getKey("/BBox");
    SoftMask s;
    if (!bbox.isArray() || bbox.getArrayNItems() != 4) return;
    for (int i = 0; i < 4; ++i)
      if (!Number(bbox.getArrayItem(i), s.box[i])) return;
    Matrix m;
    if (!MatrixOf(g.getKey("/Matrix"), m)) m = Matrix{};
    // The matrix is fixed now: a later cm moves what is drawn but not the mask.
    s.matrix = Concat(m, fState.ctm);
    s.set = true;
    fState.softMask = s;
  }

  // State operators run in hidden content too, so matrix, clip and saved states are right when
  // visible content resumes; only the making of elements is held back by fSkip.
  void Operator(const std::string& op) {
    double v[6];
    if (op == "q") {
      fStack.push_back(fState);
    } else if (op == "Q") {
      // An unmatched Q is ignored and the current state stays.
      if (!fStack.empty()) {
        fState = fStack.back();
        fStack.pop_back();
      }
    } else if (op == "cm") {
      // The new matrix applies first and the one in force after it, which is why it is the left
      // argument.
      if (Nums(6, v)) fState.ctm = Concat(Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}, fState.ctm);
    } else if (op == "m") {
      Segment(kMoveTo, 2);
    } else if (op == "l") {
      Segment(kLineTo, 2);
    } else if (op == "c") {
      Segment(kCurveTo, 6);
    } else if (op == "v") {
      Segment(kCurveToV, 4);
    } else if (op == "y") {
      Segment(kCurveToY, 4);
    } else if (op == "re") {
      Segment(kRectangle, 4);
    } else if (op == "h") {
      Segment(kClosePath, 0);
    } else if (op == "W" || op == "W*") {
      fPendingClip = true;
    } else if (op == "S" || op == "s" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" ||
               op == "b" || op == "b*") {
      // These three operators close the path before painting it.
      if (op == "s" || op == "b" || op == "b*") Segment(kClosePath, 0);
      Paint(true);
    } else if (op == "n") {
      Paint(false);
    } else if (op == "gs") {
      if (!fOperands.empty() && fOperands.back().isName()) ExtGState(fOperands.back().getName());
    } else if (op == "Do") {
      if (fSkip == 0 && !fOperands.empty() && fOperands.back().isName()) XObject(fOperands.back().getName());
    } else if (op == "EI" || (op == "ID" && fInlineImage)) {
      if (fSkip == 0) {
        Element e = WithClip(kElementImage);
        e.matrix = fState.ctm;
        Out().push_back(std::move(e));
      }
      fInlineImage = false;
    } else if (op == "BMC" || op == "BDC") {
      bool hide = false;
      // Only BDC with the tag /OC can hide content. Its last operand is a name to look up in the
      // resources' /Properties; a name not found there gives null, which hides nothing.
      if (op == "BDC" && fOperands.size() >= 2 && fOperands[fOperands.size() - 2].isName() &&
          fOperands[fOperands.size() - 2].getName() == "/OC") {
        QPDFObjectHandle props = fOperands.back();
        if (props.isName() && fResources.isDictionary()) {
          QPDFObjectHandle all = fResources.getKey("/Properties");
          props = all.isDictionary() ? all.getKey(props.getName()) : QPDFObjectHandle::newNull();
        }
        hide = Hidden(props);
      }
      fMarks.push_back(hide);
      // Counts the open hidden marks. With one hidden section inside another it reaches 2, and
      // content shows again only after both have ended.
      if (hide) ++fSkip;
      // Open containers are limited; beyond the limit the content goes straight into the innermost
      // one that was opened.
      if (fSkip == 0 && fOut.size() < 64) {
        Element e = WithClip(kElementContainer);
        Out().push_back(std::move(e));
        // This pointer into a vector stays valid because nothing is appended to the outer list
        // until the matching EMC removes it from fOut.
        fOut.push_back(&Out().back().members);
        fContainerOfMark.push_back(true);
      } else {
        // Every mark gets an entry in both lists, container or not, so that EMC can undo exactly
        // what its own opening did.
        fContainerOfMark.push_back(false);
      }
    } else if (op == "EMC") {
      // An EMC without an opening mark is ignored, which keeps the page's own output list at the
      // bottom of fOut.
      if (!fMarks.empty()) {
        if (fContainerOfMark.back()) fOut.pop_back();
        if (fMarks.back()) --fSkip;
        fMarks.pop_back();
        fContainerOfMark.pop_back();
      }
    }
  }

  const std::set<QPDFObjGen>& fHidden;
  QPDFObjectHandle fResources;
  int fDepth;
  GState fState;
  std::vector<GState> fStack;
  Path fPath;
  bool fPendingClip = false;
  bool fInlineImage = false;
  std::vector<QPDFObjectHandle> fOperands;
  std::vector<std::vector<Element>*> fOut;
  std::vector<bool> fMarks, fContainerOfMark;
  int fSkip = 0;
  std::set<QPDFObjGen> fForms;
};

// The optional-content groups the default configuration turns off.
std::set<QPDFObjGen> HiddenGroups(QPDF& q) {
  std::set<QPDFObjGen> hidden;
  QPDFObjectHandle oc = q.getRoot().getKey("/OCProperties");
  QPDFObjectHandle d = oc.isDictionary() ? oc.getKey("/D") : QPDFObjectHandle();
  if (!d.isDictionary()) return hidden;
  QPDFObjectHandle off = d.getKey("/OFF");
  const bool allOff = d.getKey("/BaseState").isName() && d.getKey("/BaseState").getName() == "/OFF";
  // With a base state of /OFF every listed group starts hidden and /ON takes some out again. For
  // groups 1, 2 and 3 with /ON [2], groups 1 and 3 stay hidden.
  if (allOff) {
    QPDFObjectHandle groups = oc.getKey("/OCGs");
    if (groups.isArray())
      for (int i = 0; i < groups.getArrayNItems(); ++i)
        if (groups.getArrayItem(i).isIndirect()) hidden.insert(groups.getArrayItem(i).getObjGen());
    QPDFObjectHandle on = d.getKey("/ON");
    if (on.isArray())
      for (int i = 0; i < on.getArrayNItems(); ++i)
        if (on.getArrayItem(i).isIndirect()) hidden.erase(on.getArrayItem(i).getObjGen());
  }
  // Applied last and under any base state, so a group listed in both /ON and /OFF is hidden.
  if (off.isArray())
    for (int i = 0; i < off.getArrayNItems(); ++i)
      if (off.getArrayItem(i).isIndirect()) hidden.insert(off.getArrayItem(i).getObjGen());
  return hidden;
}

}  // namespace

bool Document::Walk(int page, std::vector<Element>& out) const {
  out.clear();
  if (page < 1 || page > PageCount()) return false;
  try {
    const std::set<QPDFObjGen> hidden = HiddenGroups(*fImpl->q);
    QPDFPageObjectHelper p(fImpl->pages[size_t(page - 1)]);
    // Starts from the default Matrix, so element matrices lead to the page's own space without
    // rotation or crop offset; DefaultMatrix or FlippedMatrix adds those.
    Walker walker(hidden, Inherited(p.getObjectHandle(), "/Resources"), Matrix{}, out, 0);
    p.parseContents(&walker);
    return true;
  } catch (const std::exception&) {
    // When the content breaks off with an exception, the elements found up to then are kept and
    // count as success; only an empty result is a failure.
    return !out.empty();
  }
}

}  // namespace pdfl
