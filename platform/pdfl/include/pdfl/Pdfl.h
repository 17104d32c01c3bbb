// The PDF engine layer: documents, pages, boxes, annotations and the content
// walk over qpdf; page drawing over MuPDF. No exception and no MuPDF error
// leaves this layer: every operation answers false, 0 or null instead.
//
// The PDF utility library is made to run over an outside PDF library,
// DL150PDFL, with its PDF/A plug-in DL150PDFProcessor. Neither is packaged
// for this machine (it is proprietary and no package list offers it), so
// this layer stands in for both: pdfl (this header, Print.h) is the library
// DL150PDFL, and the processor of Processor.h (Ghostscript underneath) is
// DL150PDFProcessor with its table "ADBE:PDFProcessor".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pdfl {

// A PDF matrix: (x, y) goes to (a x + c y + h, b x + d y + v).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
};
// first, then second.
Matrix Concat(const Matrix& first, const Matrix& second);
bool Invert(const Matrix& m, Matrix& out);
void Apply(const Matrix& m, double x, double y, double& outX, double& outY);

// In PDF space, y up; normalised (left <= right, bottom <= top).
struct Rect {
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Page box kinds.
enum BoxKind : int { kMediaBox = 0, kCropBox = 1, kArtBox = 2, kTrimBox = 3, kBleedBox = 4 };

// Atoms: names the engine keeps, one number each for as long as the
// process runs. The same name always gives the same atom and the atom gives
// the name back; kNullAtom stands for no name. The table is shared by every
// thread and bounded: a name that is empty, longer than kMaxAtomLength
// bytes, or new once kMaxAtoms names are kept gets kNullAtom.
using Atom = uint32_t;
inline constexpr Atom kNullAtom = 0;
inline constexpr size_t kMaxAtomLength = 1024;
inline constexpr size_t kMaxAtoms = 65536;
Atom AtomFromString(const std::string& name);
// Whether the name has an atom already; makes none.
bool AtomExistsForString(const std::string& name);
// The atom's name; empty for kNullAtom and for a number no name was given.
std::string AtomToString(Atom atom);

// An option dictionary: values by key atom, each an integer, a real, a
// Boolean or a text. A key that is kNullAtom is refused.
class OptionDictionary {
 public:
  using Value = std::variant<int64_t, double, bool, std::string>;
  bool Set(Atom key, Value value);
  bool Set(const std::string& key, Value value) { return Set(AtomFromString(key), std::move(value)); }
  // False when the key has no value or one of another type.
  bool GetInteger(Atom key, int64_t& out) const;
  bool GetReal(Atom key, double& out) const;  // an integer value reads as a real too
  bool GetBoolean(Atom key, bool& out) const;
  bool GetText(Atom key, std::string& out) const;
  bool Has(Atom key) const { return fValues.count(key) != 0; }
  bool Remove(Atom key) { return fValues.erase(key) != 0; }
  size_t Size() const { return fValues.size(); }
  const std::map<Atom, Value>& Values() const { return fValues; }

 private:
  std::map<Atom, Value> fValues;
};
// Named option dictionaries: option sets kept under a name atom, per
// thread as the engine keeps its state. Setting one replaces a dictionary
// of that name; reading answers false (and leaves `out` as it was) when
// there is none; a null name is refused.
bool SetNamedOptions(Atom name, const OptionDictionary& options);
bool GetNamedOptions(Atom name, OptionDictionary& out);
bool RemoveNamedOptions(Atom name);

// Path operators as the walk hands them out, with their operands.
enum PathOp : int32_t {
  kMoveTo = 0,      // x y
  kLineTo = 1,      // x y
  kCurveTo = 2,     // x1 y1 x2 y2 x3 y3
  kCurveToV = 3,    // x2 y2 x3 y3 (first control point on the current point)
  kCurveToY = 4,    // x1 y1 x3 y3 (second control point on the end)
  kRectangle = 5,   // x y width height
  kClosePath = 6,
  // A segment without operands: it counts among the path's segments (and so
  // decides which segment ends a sub-path) and draws nothing.
  kSegmentMark = 35,
};
struct PathSegment {
  PathOp op = kMoveTo;
  double v[6] = {0, 0, 0, 0, 0, 0};
};
struct Path {
  std::vector<PathSegment> segments;
  Matrix matrix;  // from the path's space to the page's user space
};

// kElementEnd ends the content list it stands in: whoever walks the list
// stops there. Page content read from a file has no operator for it or for
// kSegmentMark; lists and paths built by hand may carry them.
enum ElementType : int {
  kElementPath = 2,
  kElementImage = 3,
  kElementForm = 4,
  kElementContainer = 12,
  kElementEnd = 35,
};

// One element of a page's content, matrices absolute (to the page's user
// space), so that a form's members need no further concatenation.
struct Element {
  ElementType type = kElementPath;
  Path path;                // paths
  Matrix matrix;            // images: the unit square's matrix; forms: the form's matrix
  bool hasClip = false;     // a clip applies
  std::vector<Path> clips;  // the clipping paths in force
  std::vector<Element> members;  // forms and containers
  // Images drawn under a soft mask: the mask's bounding box (left, bottom,
  // right, top) in the space of its own matrix, which maps it onto the page.
  bool hasSoftMask = false;
  double softMaskBox[4] = {0, 0, 1, 1};
  Matrix softMaskMatrix;
};

// A rectangle of device pixels: left and top inside, right and bottom past it.
struct DeviceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
enum class DrawResult : int { kDrawn = 0, kFailed = 1, kStopped = 2 };
// Smoothing flags of a draw into memory: edges of text, of line art, and
// images scaled with interpolation.
inline constexpr int32_t kSmoothText = 1, kSmoothLineArt = 2, kSmoothImages = 4;
inline constexpr int32_t kSmoothAll = kSmoothText | kSmoothLineArt | kSmoothImages;

// The drawing setting device-context draws are made under. MuPDF has no
// counterpart: the value is kept for whoever asks.
void SetDrawOption(int32_t option);
int32_t DrawOption();

// An open document: its own copy of the bytes. Used on one thread at a time;
// rendering opens MuPDF's document lazily with the calling thread's context.
class Document {
 public:
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Null (and why) for bytes that are no PDF, even after repair.
  static std::unique_ptr<Document> Open(const void* bytes, size_t size, std::string* why = nullptr);
  static std::unique_ptr<Document> OpenFile(const std::string& path, std::string* why = nullptr);
  // An empty document.
  static std::unique_ptr<Document> Create();
  // A document on a file of the calling thread's in-memory file system.
  static std::unique_ptr<Document> OpenMemoryFile(const std::string& path, std::string* why = nullptr);

  int PageCount() const;
  // The box of a 1-based page in user space; the crop box defaults to the
  // media box; the named boxes answer false when the page has none.
  bool PageBox(int page, int kind, Rect& out) const;
  // The box of a 1-based page by the atom of its name ("MediaBox",
  // "CropBox", "ArtBox", "TrimBox", "BleedBox"), as PageBox; false for any
  // other atom.
  bool NamedPageBox(int page, Atom box, Rect& out) const;
  int Rotation(int page) const;  // 0, 90, 180 or 270
  // User space to the displayed page (rotated, crop box's corner at the
  // origin, y up); flipped: the same with y down from the top.
  bool DefaultMatrix(int page, Matrix& out) const;
  bool FlippedMatrix(int page, Matrix& out) const;
  // The rectangles of the page's annotations in user space; with
  // flattenOptionalContent, those on layers the document's default
  // configuration turns off are left out, as the flattened document has them.
  bool Annotations(int page, std::vector<Rect>& out, bool flattenOptionalContent = false) const;
  // Whether the document lets its pages be assembled into another one.
  bool CanAssemblePages() const;

  // The whole document written to memory.
  bool Save(std::vector<uint8_t>& out) const;
  // A compacted copy: object streams, compressed streams, unused objects gone.
  bool SaveCompacted(std::vector<uint8_t>& out) const;
  // A new document of one page of this one.
  bool ExtractPage(int page, std::vector<uint8_t>& out) const;
  // Adds a blank page of the size at the end (the placeholder of page
  // extraction).
  bool AddBlankPage(double width, double height);
  // Inserts a copy of the source's 1-based page (with the attributes it
  // inherits) after this document's page `after` (0: at the start).
  bool InsertPage(int after, const Document& source, int page);
  bool DeletePage(int page);
  // A full copy of the document written to the file at the path.
  bool SaveFile(const std::string& path) const;

  // The page's content as elements; content of optional-content groups the
  // document's default configuration hides is left out.
  bool Walk(int page, std::vector<Element>& out) const;

  // Draws the page into a buffer of 8-bit RGB (3 bytes a pixel) or RGBA (4):
  // user space goes through `toDevice` to pixels; rows of `stride` bytes.
  // The buffer is drawn over, not cleared. cancel: polled, true stops.
  bool Render(int page, const Matrix& toDevice, int width, int height, bool alpha, bool annotations,
              uint8_t* buffer, size_t stride, const std::function<bool()>& cancel = {}) const;
  // The same with smoothing flags (kSmoothText, kSmoothLineArt,
  // kSmoothImages; Render above smooths all three) and a poll that is handed
  // the draw's progress: work done, work in all (0 while not known) and the
  // errors met so far.
  using ProgressPoll = std::function<bool(int32_t done, int32_t total, int32_t errors)>;
  bool Render(int page, const Matrix& toDevice, int width, int height, bool alpha, bool annotations,
              int32_t smoothing, uint8_t* buffer, size_t stride, const ProgressPoll& cancel) const;
  // The same into the colour space named by its atom: the engine draws
  // into "DeviceRGB" (with an alpha byte when asked); any other space
  // answers false and draws nothing.
  bool Render(int page, const Matrix& toDevice, int width, int height, Atom colourSpace, bool alpha,
              bool annotations, int32_t smoothing, uint8_t* buffer, size_t stride, const ProgressPoll& cancel) const;
  // Draws the page into the bitmap selected into a memory device context
  // (`dc`, an HDC): user space goes through `toDevice` to the context's
  // pixels (x right, y down from the top row as the bitmap shows it, whatever
  // its row order). Only pixels inside `update` (when given) change; the
  // page is drawn over the bitmap, not onto a cleared one; annotations are
  // not drawn. cancel: polled, true stops.
  DrawResult DrawToDC(int page, const Matrix& toDevice, const DeviceRect* update, void* dc,
                      const std::function<bool()>& cancel = {}) const;
  // The page as PostScript (a raster of the page at `dpi`), for EPS export.
  bool RenderPostScript(int page, int dpi, std::vector<uint8_t>& out) const;

  // The engines' state, known to the layer's own sources only.
  struct Impl;

 private:
  Document();
  std::unique_ptr<Impl> fImpl;
};

// Tells MuPDF's per-thread context of the calling thread to go: a thread that
// rendered calls it before it ends (the documents it opened must be gone).
void ReleaseThreadContext();

// The engine's start on the calling thread, with the folders of its
// resources: font folders (up to two), the CMap and Unicode folders, the
// colour-profile folders and the plug-in folders (one each), UTF-16 texts
// the caller keeps while the thread uses the engine. The record's size
// must be 144. The folders replace the thread's earlier ones; the drawing
// engine carries its own fonts and colour profiles, so a missing folder
// starts it all the same.
struct InitRecord {
  uint32_t size = 0;
  int32_t flags = 0;
  const char16_t* fontFolders[2] = {};
  int32_t fontFolderCount = 0;
  const char16_t* cmapFolder = nullptr;
  const char16_t* unicodeFolder = nullptr;
  const char16_t* profileFolders[1] = {};
  int32_t profileFolderCount = 0;
  const char16_t* pluginFolders[1] = {};
  int32_t pluginFolderCount = 0;
  uint8_t reserved[68] = {};
};
static_assert(sizeof(InitRecord) == 144);
bool Initialize(const InitRecord& record);
// The library's start on the calling thread, by its entry points: the
// start with the initialisation record (0 on success), the thread's storage
// of the function tables, and the core function table (null before both).
int32_t PDFLInit(const InitRecord& record);
void PDFLInitThreadLocalData();
struct CoreFunctionTable {
  uint32_t version = 0;
};
const CoreFunctionTable* PDFLGetCoreHFT();
// The engine's function tables, fetched by name on a thread that has started
// it: true when the engine has the table at the version asked for or a later
// one. The tables named in the environment variable YD_PDFL_WITHHELD_TABLES
// (separated by commas) cannot be had: every copy of the engine in the
// process sees it (tests of a start without one).
bool GetFunctionTable(const std::string& name, uint32_t version);
// The folders the calling thread's last start was given (empty texts for
// none).
struct ResourceFolders {
  std::vector<std::u16string> fonts;
  std::u16string cmap, unicode;
  std::vector<std::u16string> profiles, plugins;
  int32_t flags = 0;
};
ResourceFolders InitializedFolders();

// The in-memory file system: files by path, their bytes in memory, one
// file system per thread, as the engine keeps its state per thread.
// The file systems a library path names a file of: the disk's, or the
// calling thread's in-memory one.
enum class FileSystem { kDefault, kMemory };
// A path name made from a text, by the kind of the text. The one kind the
// engine knows, "DIPathWithASText", is a device-independent path in a text
// (C:\Folder\name.pdf, \\server\share\name.pdf, or with slashes); it becomes
// the engine's path with slashes from the root (/C/Folder/name.pdf,
// /server/share/name.pdf). False for any other kind.
inline constexpr const char* kPathKindText = "DIPathWithASText";
bool PathFromText(const std::string& kind, const std::string& text, std::string& out);
bool WriteMemoryFile(const std::string& path, const void* bytes, size_t size);  // creates or replaces
bool MemoryFileExists(const std::string& path);
bool ReadMemoryFile(const std::string& path, std::vector<uint8_t>& out);
bool RemoveMemoryFile(const std::string& path);

// The engine's termination on the calling thread: its drawing context goes
// (documents still open stay usable: a later draw makes a new one). Answers
// the number of terminations made on the calling thread so far.
int Terminate();
// The terminations made on the calling thread.
int Terminations();

}  // namespace pdfl
