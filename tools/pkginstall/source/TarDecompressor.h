// The tar reader of the package installer: an input filter of the stream
// library that reads a tar archive block by block. Built with a selection
// name it passes on the data of that one entry (each byte combined with its
// scramble byte) and skips the rest; built without one it writes every
// file and folder entry under its destination root and passes on the data
// of the files it writes.
//
// Entry paths are checked before anything is written: a path that is
// absolute or rooted, that climbs out with "..", that is empty after
// normalising, or whose full path would not fit, is refused (code 5). Files
// and folders are made below the destination root one component at a time
// with openat and O_NOFOLLOW, so no link on disk leads a write elsewhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/char_traits.hpp>
#include <boost/iostreams/operations.hpp>

// Told the percentage of the package read; a non-zero answer stops. The
// caller cleans the stack (cdecl) in the 32-bit build as well.
typedef int (*ProgressCallback)(uintptr_t percent);

namespace pkginstall {

class DecompressException : public std::exception {
 public:
  explicit DecompressException(int code) : code(code) {}
  ~DecompressException() override;
  const char* what() const noexcept override;
  int code;
};

// Result codes of the installer, raised by the reader.
enum : int {
  kUnsupportedEntry = 2,
  kWriteFailed = 3,
  kBadChecksum = 4,
  kOtherFailure = 5,
  kCancelled = 6,
};

// Limits of what the reader accepts.
inline constexpr int64_t kMaxEntrySize = int64_t(1) << 31;  // sizes from here on are refused
inline constexpr size_t kMaxLongName = 4096;                 // bytes of an 'L' name
inline constexpr size_t kMaxFullPath = 9999;                 // bytes, terminator not counted

// An entry path made relative and clean: its components, or false when it
// must be refused (absolute or rooted, "..", nothing left). Both '/' and
// '\' separate components, as they do on the system the packages are made
// for, so a ".." behind a backslash cannot climb out of the root either;
// "." components and empty ones go (they name the same place on disk).
bool NormaliseEntryPath(const std::string& path, std::vector<std::string>& components);

// The output side of an extracting reader, shared by the copies the stream
// library makes of the filter.
struct TarOutput;

class TarDecompressor {
 public:
  typedef char char_type;
  struct category : boost::iostreams::input_filter_tag, boost::iostreams::closable_tag {};

  // selectName empty: extracting under destRoot (a separator is added
  // when it does not end in one).
  TarDecompressor(std::string selectName, std::string destRoot, uint8_t scrambleByte, ProgressCallback progress,
                  uint64_t totalBytes);

  template <typename Source>
  int get(Source& src) {
    return Next([&src]() -> int { return boost::iostreams::get(src); },
                [](int c) { return c == boost::iostreams::WOULD_BLOCK; });
  }

  template <typename Source>
  void close(Source&) {
    CloseOutput();
    blockPos = blockFill = 0;
    remaining = 0;
    state = ExpectHeader;
    longName.clear();
  }

  enum State { ExpectHeader, EntryData, SkipData, LongNameData };

 private:
  template <typename Fetch, typename IsBlocked>
  int Next(Fetch fetch, IsBlocked blocked);
  void FinishHeader();
  void BlockDone();
  // Drops the file being written (its temporary file goes); FinishOutput
  // puts a complete one in place under its name.
  void CloseOutput();
  void FinishOutput();
  // Names the file on standard error and fails with the code.
  [[noreturn]] void FailWrite(const std::string& path, int code = kWriteFailed);
  void WriteBlock(size_t count);
  void OpenFile(const std::string& entryPath);
  void MakeFolder(const std::string& entryPath);
  std::string FullPath(const std::string& entryPath) const;

  std::shared_ptr<TarOutput> out;
  std::string selectName;
  unsigned char block[512] = {};
  int blockPos = 0;
  int blockFill = 0;
  int64_t remaining = 0;
  uint8_t scrambleByte = 0;
  std::string destRoot;
  ProgressCallback progress = nullptr;
  uint64_t totalBytes = 0;
  uint64_t consumedBytes = 0;
  std::string longName;
  std::string failedPath;  // the file being written, for the failure's message
  State state = ExpectHeader;
  bool ended = false;  // the end block was read
};

template <typename Fetch, typename IsBlocked>
int TarDecompressor::Next(Fetch fetch, IsBlocked blocked) {
  constexpr int kEOF = -1;
  for (;;) {
    if (ended) {
      // After the end block the source is read to its end, so that a
      // decompressor in front of this reader checks its trailer: left
      // unread, a package whose compressed stream is damaged after the end
      // block would be reported installed (a failure reported as success).
      if (selectName.empty()) {
        for (;;) {
          int c = fetch();
          if (c == kEOF) break;
          if (blocked(c)) return c;
        }
      }
      return kEOF;
    }
    // 1. Fill the block.
    while (blockFill < 512) {
      int c = fetch();
      if (c == kEOF) {
        // Data that end inside an entry are a package cut short: the file
        // being written is dropped and the install fails. Ending the read
        // there with success would report a truncated file as installed.
        if (selectName.empty() && (state != ExpectHeader || blockFill > 0)) {
          CloseOutput();
          throw DecompressException(kOtherFailure);
        }
        return kEOF;
      }
      if (blocked(c)) return c;
      block[blockFill++] = static_cast<unsigned char>(c);
    }
    // 2. Use it.
    switch (state) {
      case ExpectHeader: {
        bool zero = true;
        for (unsigned char b : block) zero = zero && b == 0;
        if (zero) {
          ended = true;
          continue;
        }
        FinishHeader();
        if (ended) continue;
        break;
      }
      case SkipData:
        if (remaining > 512) remaining -= 512;
        else {
          remaining = 0;
          state = ExpectHeader;
        }
        break;
      case LongNameData: {
        if (remaining > 512) remaining -= 512;
        else {
          remaining = 0;
          state = ExpectHeader;
        }
        size_t n = 0;
        while (n < 512 && block[n] != 0) ++n;
        // A long name is bounded like every size taken from the archive:
        // unbounded, an archive of name blocks alone would grow it until
        // memory ran out. No path on disk is longer than the bound.
        if (longName.size() + n > kMaxLongName) {
          CloseOutput();
          throw DecompressException(kOtherFailure);
        }
        longName.append(reinterpret_cast<const char*>(block), n);
        break;
      }
      case EntryData:
        if (remaining > 0 && blockPos < 512) {
          --remaining;
          return static_cast<unsigned char>(block[blockPos++] ^ scrambleByte);
        }
        if (remaining > 0) {
          WriteBlock(512);
        } else {
          state = ExpectHeader;
          if (blockPos > 0) WriteBlock(size_t(blockPos));
          FinishOutput();
        }
        break;
    }
    // 3. The block is finished.
    BlockDone();
  }
}

}  // namespace pkginstall
