// Open files: bytes at offsets (the raw file) and texts and lines (the
// standard file).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "text/HostText.h"
#include "Win32Text.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Document.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

// A file the host reports as read-only (its owner may not write it) is not
// opened for writing, also where the process itself could write it.
bool ReadOnlyFile(const fs::path& p) {
  // A failing stat, as for a file not made yet, answers false, so new files can still be created.
  // Only the owner's write bit counts: mode 0444 is read-only, 0644 is not.
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// Size queries of raw files made to fail, for the host as a whole.
struct RawFileFaults {
  int32_t failSizes = 0;
};
RawFileFaults& RawFileFaultsOf(Host& host) {
  thread_local CachedState<RawFileFaults> state("files.raw.faults");
  return state.Part(host);
}

// Wraps one POSIX descriptor. fFd is -1 while nothing is open, and each operation but Open then
// answers kFilingNotOpen. Read and Write name their own offset, so there is no file position to
// keep between calls.
class RawFile final : public HostObject<IRawOSFile> {
 public:
  ~RawFile() override { Close(); }
  YDError Open(IFileIdentifier* file, bool read, bool write, bool, bool replace) override {
    fs::path p = PathOf(file);
    if (p.empty() || (!read && !write)) return kFilingBadArgument;
    if (fFd >= 0) return kFilingExists;
    int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (write && ReadOnlyFile(p)) return kFilingIOError;
    // Reading and writing with replace false is the one writing mode that keeps the old content.
    if (write) {
      // A file opened to be written and not read is written anew, whatever
      // the last flag says: nothing of the old content can be read through
      // this open, and a writer that writes less than was there would leave
      // the old tail behind its own bytes.
      flags |= O_CREAT | (replace || !read ? O_TRUNC : 0);
      // Remembered for Close, which notes the folder change again, since the content may change
      // while the file is open.
      fWrote = true;
      NoteFolderChange();
    }
    fFd = ::open(p.c_str(), flags | O_CLOEXEC, 0644);
    if (fFd < 0) return errno == ENOENT ? kFilingNotFound : kFilingIOError;
    struct stat st{};
    // Asks the open descriptor and not the path, so the answer is about the very file that was
    // opened. A folder opened for reading is turned away here.
    if (::fstat(fFd, &st) != 0 || !S_ISREG(st.st_mode)) {
      Close();
      return kFilingBadArgument;
    }
    return kFilingOK;
  }
  YDError Close() override {
    if (fFd < 0) return kFilingNotOpen;
    ::close(fFd);
    fFd = -1;
    if (fWrote) NoteFolderChange();
    fWrote = false;
    return kFilingOK;
  }
  YDError GetFileSize(uint64_t& size) override {
    struct stat st{};
    if (fFd < 0) return kFilingNotOpen;
    // Each call uses up one planned failure: after FailRawFileSizes(host, 2) two calls fail and
    // the third reaches fstat.
    if (Host* host = Host::Current())
      if (auto& faults = RawFileFaultsOf(*host); faults.failSizes > 0) {
        --faults.failSizes;
        return kFilingIOError;
      }
    if (::fstat(fFd, &st) != 0) return kFilingIOError;
    size = uint64_t(st.st_size);
    return kFilingOK;
  }
  // count is the wish on entry and the bytes got on return. Reaching the end of the file is no
  // error: 100 bytes asked at offset 40 of a 60 byte file give 20. After an error count still
  // holds the wish.
  YDError Read(uint64_t offset, uint64_t& count, void* buffer) override {
    if (fFd < 0) return kFilingNotOpen;
    if (!buffer && count) return kFilingBadArgument;
    uint64_t done = 0;
    // pread may return less than asked, so the loop goes on from done until all is read, the file
    // ends or an error comes.
    while (done < count) {
      ssize_t n = ::pread(fFd, static_cast<char*>(buffer) + done, size_t(count - done), off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return kFilingIOError;
      if (n == 0) break;
      done += uint64_t(n);
    }
    count = done;
    return kFilingOK;
  }
  YDError Write(uint64_t offset, uint64_t count, const void* buffer) override {
    if (fFd < 0) return kFilingNotOpen;
    if (!buffer && count) return kFilingBadArgument;
    uint64_t done = 0;
    while (done < count) {
      ssize_t n = ::pwrite(fFd, static_cast<const char*>(buffer) + done, size_t(count - done), off_t(offset + done));
      if (n < 0 && errno == EINTR) continue;
      // Unlike in Read, 0 is an error here: going round again without progress might never end.
      if (n <= 0) return kFilingIOError;
      done += uint64_t(n);
    }
    return kFilingOK;
  }

 private:
  int fFd = -1;
  bool fWrote = false;
};

// Reads a whole file into memory at open; writes go straight to the file.
class StdFile final : public HostObject<IStdFile> {
 public:
  ~StdFile() override { Close(); }
  YDError OpenRead(IFileIdentifier* file, bool) override {
    fs::path p = PathOf(file);
    if (p.empty()) return kFilingBadArgument;
    if (IsOpen()) return kFilingExists;
    // A folder opens as a stream that reads nothing: refuse it.
    std::error_code ec;
    if (fs::is_directory(p, ec)) return kFilingBadArgument;
    std::ifstream in(p, std::ios::binary);
    if (!in) return kFilingNotFound;
    fData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fPos = 0;
    fReading = true;
    // Each open starts as UTF-8, or an object used again would keep the last file's encoding.
    // ReadBOM may change it afterwards.
    fEncoding = kStdFileEncodingUTF8;
    return kFilingOK;
  }
  YDError OpenWrite(IFileIdentifier* file, bool append, bool) override {
    return OpenOut(file, append ? std::ios::app : std::ios::trunc);
  }
  YDError OpenNewWrite(IFileIdentifier* file) override { return OpenOut(file, std::ios::trunc); }
  // A write the disk refused, also one still buffered at the close, makes
  // the close fail: the caller must not take the file as written.
  YDError Close() override {
    if (!IsOpen()) return kFilingNotOpen;
    bool failed = false;
    if (fOut.is_open()) {
      NoteFolderChange();
      // Bytes may still sit in the stream's buffer, so success is known only after both flush and
      // close. The error state is cleared last, once failed holds the result.
      fOut.flush();
      failed = !fOut;
      fOut.close();
      failed = failed || fOut.fail();
      fOut.clear();
    }
    fReading = false;
    fData.clear();
    fPos = 0;
    return failed ? kFilingIOError : kFilingOK;
  }
  YDError GetEOF(bool& atEnd) override {
    if (!IsOpen()) return kFilingNotOpen;
    // A file open for writing has nothing to read and counts as at its end.
    atEnd = !fReading || fPos >= fData.size();
    return kFilingOK;
  }
  // Flag 0 writes the bare UTF-8 bytes. Any other flag puts their count in front, in the form
  // ReadString reads: "abc" becomes 03 00 00 00 61 62 63. The count is of bytes, not of
  // characters.
  YDError WriteString(const TXString& text, int32_t flag) override {
    const std::string bytes = ToUtf8(Text(text));
    if (flag == 0) return Out(bytes);
    if (bytes.size() > UINT32_MAX) return kFilingBadArgument;
    const uint32_t count = uint32_t(bytes.size());
    YDError e = OutLE(count);
    return e == kFilingOK ? Out(bytes) : e;
  }
  YDError WriteBool(uint8_t value) override { return OutLE(value); }
  YDError WriteShort(int16_t value) override { return OutLE(uint16_t(value)); }
  YDError WriteInt(int32_t value) override { return OutLE(uint32_t(value)); }
  YDError WriteSize(uint64_t value) override { return OutLE(value); }
  YDError WriteBuffer(const void* data, size_t size) override {
    if (!data && size) return kFilingBadArgument;
    return Out(std::string(static_cast<const char*>(data), size));
  }
  YDError ReadString(TXString& out) override {
    uint32_t count = 0;
    // Kept so that a count the file can't meet leaves the position in front of that count, as if
    // nothing had been read.
    const size_t start = fPos;
    YDError e = InLE(count);
    if (e != kFilingOK) return e;
    // The count comes from the file: never past what the file holds.
    if (count > fData.size() - fPos) {
      fPos = start;
      return kFilingIOError;
    }
    SetText(out, FromUtf8(fData.substr(fPos, count)));
    fPos += count;
    return kFilingOK;
  }
  YDError ReadBool(uint8_t& value) override { return InLE(value); }
  YDError ReadShort(int16_t& value) override {
    uint16_t v = 0;
    YDError e = InLE(v);
    if (e == kFilingOK) value = int16_t(v);
    return e;
  }
  YDError ReadInt(int32_t& value) override {
    uint32_t v = 0;
    YDError e = InLE(v);
    if (e == kFilingOK) value = int32_t(v);
    return e;
  }
  YDError ReadSize(uint64_t& value) override { return InLE(value); }
  YDError ReadBuffer(void* data, size_t size) override {
    if (!fReading) return kFilingNotOpen;
    if (!data && size) return kFilingBadArgument;
    if (size > fData.size() - fPos) return kFilingIOError;
    if (size) std::memcpy(data, fData.data() + fPos, size);
    fPos += size;
    return kFilingOK;
  }
  // encoding goes in as the caller's assumption and is changed only by a mark at the very start.
  // Without one the assumption stands and rules the lines and texts read next. The mark is passed
  // over, so it does not end up in the first line.
  YDError ReadBOM(int32_t& encoding) override {
    if (!fReading) return kFilingNotOpen;
    if (fPos == 0 && fData.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      fPos = 3;
      encoding = kStdFileEncodingUTF8;
    } else if (fPos == 0 && fData.compare(0, 2, "\xFF\xFE") == 0) {
      fPos = 2;
      encoding = kStdFileEncodingUTF16LE;
    }
    fEncoding = encoding;
    return kFilingOK;
  }
  YDError WriteUTF8Marker() override { return Out("\xEF\xBB\xBF"); }
  // The end of the file is told as kFilingNotFound, which ends the loop in ReadLines. An empty
  // line still succeeds, so it does not end the loop.
  YDError ReadStringLine(TXString& out) override {
    if (!fReading) return kFilingNotOpen;
    if (fPos >= fData.size()) return kFilingNotFound;
    std::u16string line = fEncoding == kStdFileEncodingUTF16LE ? LineUTF16() : Decode(LineBytes());
    SetText(out, line);
    return kFilingOK;
  }
  YDError WriteStringLine(const TXString& text) override { return Out(ToUtf8(Text(text)) + LineEnd()); }
  YDError WriteNewLine() override { return Out(LineEnd()); }
  // Kind 0 ends lines with LF, kind 1 with CR LF, which is also the setting at the start.
  // WriteAllLines and AppendLines write CR LF whatever is set here, the first because it uses a
  // writer of its own.
  YDError SetLineOutput(int32_t kind) override {
    if (kind != 0 && kind != 1) return kFilingBadArgument;
    fBareLineEnds = kind == 0;
    return kFilingOK;
  }
  // The marker is UTF-8's, so the marked lines are UTF-8 as well.
  YDError WriteMarkedStringLine(const TXString& text) override { return WriteStringLine(text); }
  YDError WriteMarkedNewLine() override { return WriteNewLine(); }
  YDError ReadUnicodeStringLine(TXString& out) override {
    if (!fReading) return kFilingNotOpen;
    if (fPos >= fData.size()) return kFilingNotFound;
    SetText(out, LineUTF16());
    return kFilingOK;
  }
  YDError ReadText(TXString& out) override {
    if (!fReading) return kFilingNotOpen;
    std::u16string text;
    if (fEncoding == kStdFileEncodingUTF16LE) {
      // Two bytes make one unit, low byte first: 41 00 is u'A'. A single byte left over is dropped
      // when fPos is set to the size below.
      for (; fPos + 1 < fData.size(); fPos += 2)
        text += char16_t(uint8_t(fData[fPos]) | (uint8_t(fData[fPos + 1]) << 8));
    } else if (fPos < fData.size()) {
      text = Decode(fData.substr(fPos));
    }
    fPos = fData.size();
    SetText(out, text);
    return kFilingOK;
  }
  YDError ReadLines(TXStringArray& out) override {
    if (!fReading) return kFilingNotOpen;
    TXString line;
    while (ReadStringLine(line) == kFilingOK) out.Append(line);
    return kFilingOK;
  }
  // Works with a reader of its own, so a file this object has open keeps its position.
  YDError ReadAllLines(IFileIdentifier* file, TXStringArray& out) override {
    StdFile reader;
    YDError e = reader.OpenRead(file, true);
    if (e != kFilingOK) return e;
    int32_t encoding = kStdFileEncodingUTF8;
    reader.ReadBOM(encoding);
    out.Clear();
    e = reader.ReadLines(out);
    reader.Close();
    return e;
  }
  YDError WriteAllLines(IFileIdentifier* file, int32_t, const TXStringArray& lines) override {
    StdFile writer;
    YDError e = writer.OpenNewWrite(file);
    if (e != kFilingOK) return e;
    for (size_t i = 0; i < lines.GetSize() && e == kFilingOK; ++i) e = writer.WriteStringLine(lines.GetAt(i));
    // The writer is closed after a failed line too, and that first error wins. Otherwise the
    // result of Close counts, since the disk may refuse buffered bytes only there.
    const YDError closed = writer.Close();
    return e != kFilingOK ? e : closed;
  }
  YDError AppendLines(IFileIdentifier* file, int32_t, const TXStringArray& lines) override {
    fs::path p = PathOf(file);
    if (p.empty()) return kFilingBadArgument;
    std::error_code ec;
    if (fs::is_directory(p, ec)) return kFilingBadArgument;
    NoteFolderChange();
    std::ofstream out(p, std::ios::binary | std::ios::app);
    if (!out) return kFilingIOError;
    for (size_t i = 0; i < lines.GetSize(); ++i) out << ToUtf8(Text(lines.GetAt(i))) << "\r\n";
    return out ? kFilingOK : kFilingIOError;
  }

 private:
  bool IsOpen() const { return fReading || fOut.is_open(); }
  const char* LineEnd() const { return fBareLineEnds ? "\n" : "\r\n"; }
  YDError OpenOut(IFileIdentifier* file, std::ios::openmode mode) {
    fs::path p = PathOf(file);
    if (p.empty()) return kFilingBadArgument;
    if (IsOpen()) return kFilingExists;
    std::error_code ec;
    if (fs::is_directory(p, ec)) return kFilingBadArgument;
    if (ReadOnlyFile(p)) return kFilingIOError;
    NoteFolderChange();
    fOut.open(p, std::ios::binary | std::ios::out | mode);
    return fOut ? kFilingOK : kFilingIOError;
  }
  template <class U>
  YDError OutLE(U value) {
    char bytes[sizeof(U)];
    // Built by shifts and not by copying memory, so the byte order in the file does not depend on
    // the machine: uint32_t 258 gives 02 01 00 00.
    for (size_t i = 0; i < sizeof(U); ++i) bytes[i] = char(uint64_t(value) >> (8 * i) & 0xFF);
    return Out(std::string(bytes, sizeof(U)));
  }
  template <class U>
  YDError InLE(U& value) {
    if (!fReading) return kFilingNotOpen;
    // Tested before anything moves: on failure both fPos and value stay as they were.
    if (sizeof(U) > fData.size() - fPos) return kFilingIOError;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= uint64_t(uint8_t(fData[fPos + i])) << (8 * i);
    fPos += sizeof(U);
    value = U(v);
    return kFilingOK;
  }
  YDError Out(const std::string& bytes) {
    if (!fOut.is_open()) return kFilingNotOpen;
    fOut.write(bytes.data(), std::streamsize(bytes.size()));
    return fOut ? kFilingOK : kFilingIOError;
  }
  // The bytes up to a line end (LF, CR LF or CR), which is passed over.
  std::string LineBytes() {
    size_t end = fData.find_first_of("\r\n", fPos);
    std::string line = fData.substr(fPos, end == std::string::npos ? std::string::npos : end - fPos);
    // CR LF counts as one end: the first byte is passed here, the LF by the next line. In "a\r\nb"
    // the line is "a" and fPos ends at 3.
    fPos = end == std::string::npos ? fData.size() : end + 1;
    if (end != std::string::npos && fData[end] == '\r' && fPos < fData.size() && fData[fPos] == '\n') ++fPos;
    return line;
  }
  // Compares whole units, so a 0A byte that is half of another character, as in 0A 01, ends no
  // line.
  std::u16string LineUTF16() {
    std::u16string line;
    while (fPos + 1 < fData.size()) {
      char16_t u = char16_t(uint8_t(fData[fPos]) | (uint8_t(fData[fPos + 1]) << 8));
      fPos += 2;
      if (u == u'\n') break;
      if (u == u'\r') {
        if (fPos + 1 < fData.size() && fData[fPos] == '\n' && fData[fPos + 1] == 0) fPos += 2;
        break;
      }
      line += u;
    }
    // An odd byte at the end can't form a unit. Without passing it, ReadStringLine would give
    // empty lines for ever and ReadLines would not end.
    if (fPos + 1 >= fData.size()) fPos = fData.size();
    return line;
  }
  std::u16string Decode(const std::string& bytes) const {
    if (fEncoding != kStdFileEncodingSystem) return FromUtf8(bytes);
    // The first call only counts the UTF-16 units needed; the second fills a buffer of that size.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::u16string out(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), out.data(), n);
    return out;
  }

  std::ofstream fOut;
  bool fReading = false;
  std::string fData;
  // Next byte to read in fData. It never passes fData.size(), so the readers may subtract it from
  // the size without wrapping below zero.
  size_t fPos = 0;
  int32_t fEncoding = kStdFileEncodingUTF8;
  bool fBareLineEnds = false;
};

void InstallOpen(Host& host) {
  host.AddFactory(IID_IRawOSFile, [] { return static_cast<IYDUnknown*>(new RawFile); });
  host.AddFactory(IID_IStdFile, [] { return static_cast<IYDUnknown*>(new StdFile); });
}
HostPart partOpen("raw and standard files", &InstallOpen);

}  // namespace

// Sets the count and does not add to it: 0 ends the failures, and a negative count is taken as 0.
void FailRawFileSizes(Host& host, int32_t count) { RawFileFaultsOf(host).failSizes = count < 0 ? 0 : count; }

}  // namespace ydhost
