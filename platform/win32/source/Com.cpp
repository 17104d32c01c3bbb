// Streams, notifications, the registry file, bitmaps and paint records of
// the COM-shaped layer.
#include <atomic>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "Win32Com.h"
#include "Win32Bitmaps.h"

// The text is always 38 characters (32 hex digits, four dashes, two braces), so with its
// terminator it takes 39 of the 40 bytes.
std::string GuidText(const GUID& g) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buffer;
}

namespace {

// The stream and bitmap counters are atomic because they change outside gMutex.
std::atomic<int64_t> gStreams{0};
std::atomic<int64_t> gBitmaps{0};
// Kept per thread, so a code set on one thread is not seen by GetLastError on another; the locale
// below works the same way.
thread_local uint32_t gLastError = 0;
thread_local LCID gLocale = 0x0409;

// Reference counting and the calls the two streams answer alike. A stream lives on the heap,
// because the last Release deletes it; the constructor and destructor keep the live count that
// LiveComStreams reports.
template <typename Self>
class StreamBase : public IStream {
 public:
  StreamBase() { ++gStreams; }
  virtual ~StreamBase() { --gStreams; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStream) {
      *out = static_cast<IStream*>(this);
      // The pointer handed out carries its own reference, which the caller must release. For an
      // unknown interface the out pointer is cleared instead.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ULONG(++count_); }
  ULONG Release() override {
    // The decremented value is kept in a local because count_ is gone once the object deletes
    // itself.
    int32_t now = --count_;
    if (now == 0) delete this;
    return ULONG(now < 0 ? 0 : now);
  }
  HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(uint32_t) override { return S_OK; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT Stat(void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 private:
  // Starts at one: that reference belongs to whoever receives the new stream, so the create
  // functions return it without an AddRef.
  std::atomic<int32_t> count_{1};
};

// A read-only stream that owns its FILE. The handle must not be null, since the destructor closes
// it without a check; SHCreateStreamOnFileA makes sure of that.
class FileStream : public StreamBase<FileStream> {
 public:
  explicit FileStream(FILE* f) : file_(f) {}
  ~FileStream() override { std::fclose(file_); }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    size_t n = std::fread(buffer, 1, count, file_);
    if (read) *read = ULONG(n);
    // A short read is either an error or the end of the file, and only ferror tells them apart.
    // The bytes that did arrive are reported through read in both cases.
    if (n < count) return std::ferror(file_) ? STG_E_ACCESSDENIED : S_FALSE;
    return S_OK;
  }
  HRESULT Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override {
    // An origin that is neither current nor end counts from the start.
    int whence = origin == STREAM_SEEK_CUR ? SEEK_CUR : origin == STREAM_SEEK_END ? SEEK_END : SEEK_SET;
    if (fseeko(file_, off_t(move), whence) != 0) return STG_E_ACCESSDENIED;
    if (position) *position = uint64_t(ftello(file_));
    return S_OK;
  }

 private:
  FILE* file_;
};

// A stream over a global memory block. It keeps the handle and not a data pointer, because a write
// may move the block; each read or write locks the block just for its copy. The block is freed
// with the stream only if owns_ is set.
class MemoryStream : public StreamBase<MemoryStream> {
 public:
  MemoryStream(HGLOBAL block, bool owns) : block_(block), owns_(owns) {}
  ~MemoryStream() override {
    if (owns_) GlobalFree(block_);
  }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    size_t size = GlobalSize(block_);
    // Seek may leave the position beyond the end, so the comparison comes first; without it size -
    // pos_ would wrap to a huge number. With 10 bytes and the position at 8, a read of 5 copies 2
    // and answers S_FALSE.
    size_t n = pos_ < size ? std::min<size_t>(count, size - pos_) : 0;
    if (n) {
      auto* p = static_cast<const uint8_t*>(GlobalLock(block_));
      std::memcpy(buffer, p + pos_, n);
      GlobalUnlock(block_);
    }
    pos_ += n;
    if (read) *read = ULONG(n);
    return n < count ? S_FALSE : S_OK;
  }
  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    size_t need = pos_ + count;
    // The block grows to exactly what is needed and never shrinks: 4 bytes with the position at 3
    // and a write of 4 become 7 bytes. GlobalReAlloc refuses a block that is locked elsewhere or a
    // size over the allocation limit; the write then fails with data and position unchanged.
    if (need > GlobalSize(block_)) {
      HGLOBAL grown = GlobalReAlloc(block_, need, 0);
      if (!grown) return E_OUTOFMEMORY;
      block_ = grown;
    }
    auto* p = static_cast<uint8_t*>(GlobalLock(block_));
    std::memcpy(p + pos_, buffer, count);
    GlobalUnlock(block_);
    pos_ = need;
    if (written) *written = count;
    return S_OK;
  }
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override {
    // The target is worked out signed, so a negative result can be refused before it becomes a
    // size_t. In a block of 10 bytes, -3 from the end gives 7. A target past the end is accepted,
    // and the block itself grows only when something is written there.
    int64_t base = origin == STREAM_SEEK_CUR ? int64_t(pos_) : origin == STREAM_SEEK_END ? int64_t(GlobalSize(block_)) : 0;
    if (base + move < 0) return STG_E_ACCESSDENIED;
    pos_ = size_t(base + move);
    if (position) *position = pos_;
    return S_OK;
  }

 private:
  HGLOBAL block_;
  bool owns_;
  size_t pos_ = 0;
};

}  // namespace

// The mode argument is ignored: the file is opened for reading in binary. A null path and a file
// that cannot be opened both answer STG_E_FILENOTFOUND, with the out pointer cleared.
HRESULT SHCreateStreamOnFileA(const char* path, uint32_t, IStream** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return STG_E_FILENOTFOUND;
  *out = new FileStream(f);
  return S_OK;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Without a block the stream starts on an empty one made here, which Write then grows. A size of
  // zero still yields a valid handle.
  if (!block) {
    block = GlobalAlloc(0x0002, 0);
    if (!block) return E_OUTOFMEMORY;
  }
  *out = new MemoryStream(block, deleteOnRelease != FALSE);
  return S_OK;
}

int64_t LiveComStreams() { return gStreams.load(); }

namespace {

// One lock guards the notices, the paint records and the registry. It is not recursive, so a
// function that holds it must not call another one that takes it. Load and Save take no lock
// themselves and count on the caller holding it.
std::mutex gMutex;
std::vector<ydwin32::ChangeNotice> gNotices;
std::map<HWND, std::vector<ydwin32::PaintOp>> gPaint;

// The whole registry in memory. Keys are flat path strings, so a parent and its child are separate
// entries tied only by their common prefix.
struct Registry {
  // "root\key" -> name -> value
  std::map<std::string, std::map<std::string, std::string>> keys;
  bool loaded = false;
  // Makes creating and deleting report failure before they change anything; reads go on working.
  bool failWrites = false;
};
Registry gRegistry;

// Asked anew at each load and save. An unset or empty variable means the registry lives in memory
// only.
const char* RegistryFile() {
  const char* f = std::getenv("YDWIN32_REGISTRY_FILE");
  return f && *f ? f : nullptr;
}

// One line per key ("K\t<root\key>") and per value ("V\t<root\key>\t<name>\t<value>");
// tabs and line breaks inside texts are escaped.
std::string Escape(const std::string& s) {
  std::string o;
  for (char c : s) {
    // The backslash has to be escaped as well, since key paths are full of them: unescaped, the
    // path R\test would come back with a tab in place of \t.
    if (c == '\\') o += "\\\\";
    else if (c == '\t') o += "\\t";
    else if (c == '\n') o += "\\n";
    else o += c;
  }
  return o;
}
std::string Unescape(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    // Any character other than t and n stands for itself after a backslash, which is how a doubled
    // backslash becomes one again. A lone backslash at the end of the text is kept.
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      o += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      o += s[i];
    }
  }
  return o;
}

void Load() {
  if (gRegistry.loaded) return;
  // Set before the file is looked for, so a missing file or an unset variable is not tried again
  // by later calls.
  gRegistry.loaded = true;
  const char* file = RegistryFile();
  if (!file) return;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> parts;
    std::stringstream ss(line);
    // Splitting comes before unescaping; the other way round, a tab inside a text would be taken
    // for a field separator.
    for (std::string p; std::getline(ss, p, '\t');) parts.push_back(Unescape(p));
    // The bare index expression is enough to create the key, which may have no values.
    if (parts.size() == 2 && parts[0] == "K") gRegistry.keys[parts[1]];
    else if (parts.size() == 4 && parts[0] == "V") gRegistry.keys[parts[1]][parts[2]] = parts[3];
  }
}

// Rewrites the whole registry to a temporary file and renames that over the real one, so the old
// file stays in place until the new one has been written. With no file configured there is nothing
// to do, and that counts as success.
bool Save() {
  const char* file = RegistryFile();
  if (!file) return true;
  std::string tmp = std::string(file) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (const auto& [key, values] : gRegistry.keys) {
      out << "K\t" << Escape(key) << "\n";
      for (const auto& [name, value] : values)
        out << "V\t" << Escape(key) << "\t" << Escape(name) << "\t" << Escape(value) << "\n";
    }
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), file) == 0;
}

std::string Path(const std::string& root, const std::string& key) { return key.empty() ? root : root + "\\" + key; }

}  // namespace

void SHChangeNotify(int32_t event, uint32_t flags, const void*, const void*) {
  std::lock_guard<std::mutex> lock(gMutex);
  gNotices.push_back({event, flags});
}

LCID GetThreadLocale() { return gLocale; }
BOOL SetThreadLocale(LCID locale) {
  gLocale = locale;
  return TRUE;
}

// Bitmaps are top-down 32-bit DIB sections: a pixel's bytes (blue, green,
// red, alpha) read as one little-endian word are its ARGB value.
HBITMAP CreateBitmapFromPixels(int width, int height, const std::vector<uint32_t>& argb) {
  // The pixel count must match the size exactly (2 by 3 needs 6), because the copy below takes its
  // length from the vector.
  if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so the first row of argb is the top one.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!made) return nullptr;
  // Rows of 32-bit pixels need no padding, so the picture can be copied in one piece.
  std::memcpy(bits, argb.data(), argb.size() * sizeof(uint32_t));
  ++gBitmaps;
  return made;
}

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap || !::DeleteObject(static_cast<HGDIOBJ>(bitmap))) return FALSE;
  --gBitmaps;
  return TRUE;
}

uint32_t GetLastError() { return gLastError; }
void SetLastError(uint32_t code) { gLastError = code; }

namespace ydwin32 {

std::vector<ChangeNotice> ChangeNotices() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gNotices;
}
void ClearChangeNotices() {
  std::lock_guard<std::mutex> lock(gMutex);
  gNotices.clear();
}

bool GetBitmapData(HBITMAP bitmap, BitmapData* out) {
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section, so the size it returns rules out
  // other bitmaps. Bottom-up ones are refused too, since the rows are copied out in memory order.
  // On failure the output is left untouched.
  if (!bitmap || !out || GetObjectW(bitmap, sizeof ds, &ds) != int(sizeof ds) || ds.dsBm.bmBitsPixel != 32 ||
      ds.dsBmih.biHeight > 0)
    return false;
  out->width = ds.dsBm.bmWidth;
  out->height = ds.dsBm.bmHeight;
  out->argb.resize(size_t(out->width) * size_t(out->height));
  std::memcpy(out->argb.data(), ds.dsBm.bmBits, out->argb.size() * sizeof(uint32_t));
  return true;
}
int64_t LiveBitmaps() { return gBitmaps.load(); }

bool RegCreateKey(const std::string& root, const std::string& key) {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  if (gRegistry.failWrites) return false;
  // Every key on the path exists too.
  std::string path = root;
  std::stringstream ss(key);
  gRegistry.keys[path];
  // Walks down the path one part at a time: root R with key a\b creates R, R\a and R\a\b. An empty
  // key creates just the root. Keys that exist already keep their values.
  for (std::string part; std::getline(ss, part, '\\');) {
    path += "\\" + part;
    gRegistry.keys[path];
  }
  // The result tells only whether the file was written; the new keys stay in memory either way.
  return Save();
}

bool RegSetValue(const std::string& root, const std::string& key, const std::string& name, const std::string& value) {
  // Called before the lock is taken, because RegCreateKey takes the same lock. It also loads the
  // registry and applies failWrites, so neither is repeated here.
  if (!RegCreateKey(root, key)) return false;
  std::lock_guard<std::mutex> lock(gMutex);
  gRegistry.keys[Path(root, key)][name] = value;
  return Save();
}

bool RegGetValue(const std::string& root, const std::string& key, const std::string& name, std::string* value) {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  auto k = gRegistry.keys.find(Path(root, key));
  if (k == gRegistry.keys.end()) return false;
  auto v = k->second.find(name);
  if (v == k->second.end()) return false;
  // A null value pointer turns the call into a test for existence. When the key or name is
  // missing, the caller's string is not changed.
  if (value) *value = v->second;
  return true;
}

bool RegKeyExists(const std::string& root, const std::string& key) {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  return gRegistry.keys.count(Path(root, key)) != 0;
}

bool RegDeleteTree(const std::string& root, const std::string& key) {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  if (gRegistry.failWrites) return false;
  // The prefix ends in a backslash so that deleting R\a takes R\a\b along but leaves R\ab alone.
  std::string path = Path(root, key), prefix = path + "\\";
  bool found = false;
  for (auto it = gRegistry.keys.begin(); it != gRegistry.keys.end();) {
    if (it->first == path || it->first.compare(0, prefix.size(), prefix) == 0) {
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = gRegistry.keys.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return Save() && found;
}

bool RegDeleteValue(const std::string& root, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  if (gRegistry.failWrites) return false;
  auto k = gRegistry.keys.find(Path(root, key));
  // A missing key or value answers false without rewriting the file.
  if (k == gRegistry.keys.end() || !k->second.erase(name)) return false;
  return Save();
}

// Lists keys in sorted order, each followed by its values by name: R\a holding n with value 1
// gives "R\a" and then "R\a\[n]=1".
std::vector<std::string> RegDump() {
  std::lock_guard<std::mutex> lock(gMutex);
  Load();
  std::vector<std::string> out;
  for (const auto& [key, values] : gRegistry.keys) {
    out.push_back(key);
    for (const auto& [name, value] : values) out.push_back(key + "\\[" + name + "]=" + value);
  }
  return out;
}

void RegClear() {
  std::lock_guard<std::mutex> lock(gMutex);
  gRegistry.keys.clear();
  // Marks the registry as loaded, so that a first access after this does not read the old content
  // back from the file. This call does not heed failWrites.
  gRegistry.loaded = true;
  Save();
}

void RegFailWrites(bool fail) {
  std::lock_guard<std::mutex> lock(gMutex);
  gRegistry.failWrites = fail;
}

void RecordPaint(HWND window, const PaintOp& op) {
  std::lock_guard<std::mutex> lock(gMutex);
  gPaint[window].push_back(op);
}
std::vector<PaintOp> PaintOps(HWND window) {
  std::lock_guard<std::mutex> lock(gMutex);
  // Looks the window up with find, as indexing would add an empty entry for a window that was
  // never painted.
  auto it = gPaint.find(window);
  return it == gPaint.end() ? std::vector<PaintOp>() : it->second;
}
void ClearPaintOps() {
  std::lock_guard<std::mutex> lock(gMutex);
  gPaint.clear();
}

}  // namespace ydwin32
