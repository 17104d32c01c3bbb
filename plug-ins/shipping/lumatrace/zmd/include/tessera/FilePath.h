// File names that may point at memory, and the memory files behind them.
#pragma once

#include <cstdint>

#include "tessera/String.h"

namespace Tessera {

// Written memory as a list of blocks; every block but the last is full.
struct MemoryBlocks {
  struct Entry {
    uint8_t* data;
    int64_t size;
  };
  int32_t lastIndex = -1;
  int64_t used = 0;
  int64_t lastSize = 0;
  Entry* table = nullptr;
  int32_t capacity = 0;
  uint8_t* joined = nullptr;
};

class MemoryFile {
 public:
  enum : int32_t { kReadAttached = 1, kWriteTarget = 2, kOwnsData = 4 };

  MemoryFile() = default;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { ReleaseMemory(); }

  bool Append(const void* bytes, int64_t count);
  int32_t BlockCount() const;
  bool GetBlock(int32_t i, const uint8_t** data, int64_t* size) const;
  bool JoinBlocks(const uint8_t** data, int64_t* size);
  int64_t GetTotalSize() const;
  void ResetMemory();
  void ReleaseMemory();

  int32_t flags = kOwnsData;
  int64_t size = 0;
  const uint8_t* data = nullptr;
  MemoryBlocks* blocks = nullptr;

 private:
  void FreeBlockList();
};

class FilePath : public LibraryObject {
 public:
  FilePath() = default;
  explicit FilePath(const char* utf8);
  explicit FilePath(const String& text) { SetText(text); }
  FilePath(const FilePath& other) { CopyFrom(other); }
  FilePath& operator=(const FilePath& other);
  ~FilePath();

  void SetText(const String& text);
  String GetText() const { return path_; }
  const String& Text() const { return path_; }
  bool IsSet() const { return path_.IsPopulated(); }
  bool IsPresetPath() const;
  char16_t Separator() const { return IsPresetPath() ? u'/' : u'\\'; }

  void AttachReadMemory(const void* data, int64_t size);
  void AttachWriteMemory(MemoryFile* descriptor);
  MemoryFile* GetMemoryDescriptor() const { return descriptor_; }

  FilePath DirectoryPart() const;
  FilePath FilePart() const;
  String FilePartText() const;
  FilePath ReplaceDirectory(const FilePath& dir) const;
  FilePath ReplaceFilePart(const FilePath& name) const;
  String Extension() const;
  void StripExtension();
  void StripLastExtension();
  void ReplaceExtension(const String& ext);
  bool HasExtension(const String& ext) const;

  // The path's text as the system names the file: UTF-8 with "\" mapped to
  // "/"; the caller frees the block.
  char* ToSystemPath() const;

  bool operator==(const FilePath& other) const { return path_.CompareIgnoreCase(other.path_) == 0; }
  bool operator!=(const FilePath& other) const { return !(*this == other); }

 private:
  void CopyFrom(const FilePath& other);
  void ReleaseDescriptor();
  int32_t LastSeparator() const;
  int32_t ExtensionDot(bool limited) const;

  String path_;
  MemoryFile* descriptor_ = nullptr;
  MemoryFile inline_;
  bool inlineShared_ = false;
};

// A text joined with a path's file part, and a path's file part appended to
// a text.
FilePath JoinPath(const String& text, const FilePath& path);
void AppendPath(String& text, const FilePath& path);

}  // namespace Tessera
