// File paths, their memory attachments and memory files.
#include <cstring>

#include "tessera/FilePath.h"

namespace Tessera {
namespace {

// Entries by which the block table grows at a time.
constexpr int32_t kTableStep = 1000;
// Blocks start at 50000 bytes and double up to 2000000: 50000, 100000, 200000 and so on to
// 1600000, then 2000000.
constexpr int64_t kBlockStep = 50000;
constexpr int64_t kBlockMax = 2000000;

// Removes spaces from the end only; tabs and other white space stay.
void TrimTrailingBlanks(String& s) {
  int32_t n = s.GetLength();
  while (n > 0 && s.GetAt(n - 1) == u' ') --n;
  if (n < s.GetLength()) s.Delete(n, s.GetLength() - n);
}

bool StartsWithPreset(const String& s) {
  static const String kPreset("preset://");
  // The length test comes first so that a text shorter than the prefix is never compared.
  return s.GetLength() >= kPreset.GetLength() && s.ComparePart(kPreset, kPreset.GetLength(), 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// MemoryFile

void MemoryFile::FreeBlockList() {
  if (!blocks) return;
  if (blocks->joined) FreeMem(blocks->joined);
  if (blocks->table) {
    // Runs over the full capacity and not just the used blocks: the table is allocated cleared, so
    // unused entries are null and are passed over.
    for (int32_t i = 0; i < blocks->capacity; ++i)
      if (blocks->table[i].data) FreeMem(blocks->table[i].data);
    FreeMem(blocks->table);
  }
  // Append and BlockCount take a non-null blocks for a live list, so this relies on FreeMem
  // clearing the pointer it is given.
  FreeMem(blocks);
}

// Adds bytes to the end, filling the last block before opening another. With 30000 bytes in a
// first block of 50000, appending 40000 puts 20000 in the room left and 20000 in a new block of
// 100000. If memory runs out, the whole list is freed, including what earlier calls added.
bool MemoryFile::Append(const void* bytes, int64_t count) {
  if (!blocks) {
    blocks = static_cast<MemoryBlocks*>(AllocMemClear(sizeof(MemoryBlocks)));
    if (!blocks) return false;
    // Gives the members their declared starting values. Cleared memory is not enough: a lastIndex
    // of 0 would already name a block.
    new (blocks) MemoryBlocks();
    blocks->table =
        static_cast<MemoryBlocks::Entry*>(AllocMemClear(sizeof(MemoryBlocks::Entry) * kTableStep));
    if (!blocks->table) {
      FreeBlockList();
      return false;
    }
    blocks->capacity = kTableStep;
  }
  MemoryBlocks* b = blocks;
  if (!b->table) return false;
  // An empty append succeeds and may leave a list with no blocks, for which BlockCount returns 0.
  if (count <= 0) return true;
  const auto* src = static_cast<const uint8_t*>(bytes);
  if (b->used + count > b->lastSize) {
    // Tops up the last block so that every block but the last is full; GetBlock depends on this
    // when it reports sizes.
    if (b->lastIndex >= 0) {
      int64_t room = b->lastSize - b->used;
      if (room > 0) {
        std::memcpy(b->table[b->lastIndex].data + b->used, src, static_cast<size_t>(room));
        src += room;
        count -= room;
        b->used = b->lastSize;
      }
    }
    if (b->lastIndex + 1 >= b->capacity) {
      // The larger table is cleared so that its new entries read as "no block". The data blocks
      // stay where they are and only their entries are copied.
      auto* nt = static_cast<MemoryBlocks::Entry*>(
          AllocMemClear(sizeof(MemoryBlocks::Entry) * (static_cast<int64_t>(b->capacity) + kTableStep)));
      if (!nt) {
        FreeBlockList();
        return false;
      }
      std::memcpy(nt, b->table, sizeof(MemoryBlocks::Entry) * b->capacity);
      FreeMem(b->table);
      b->table = nt;
      b->capacity += kTableStep;
    }
    int64_t size = b->lastSize * 2;
    if (size < kBlockStep) size = kBlockStep;
    // The upper limit holds for the doubling alone. If the remaining bytes need more, the loop
    // below adds 50000 at a time: 2120000 bytes get a block of 2150000, so that one block takes
    // them all.
    if (size > kBlockMax) size = kBlockMax;
    while (count > size) size += kBlockStep;
    ++b->lastIndex;
    b->used = 0;
    MemoryBlocks::Entry& e = b->table[b->lastIndex];
    if (!e.data) {
      e.data = static_cast<uint8_t*>(AllocMem(size));
      if (!e.data) {
        FreeBlockList();
        return false;
      }
      e.size = size;
    }
    // Later calls measure the free room against this size, so it must be that of the block now in
    // use.
    b->lastSize = e.size;
  }
  std::memcpy(b->table[b->lastIndex].data + b->used, src, static_cast<size_t>(count));
  b->used += count;
  return true;
}

int32_t MemoryFile::BlockCount() const {
  if (!blocks || !blocks->table) return 0;
  return blocks->lastIndex + 1;
}

// Without a list, any index succeeds with null and size 0. With one, the index must lie between 0
// and lastIndex, and a failure leaves the outputs untouched. The last block reports its filled
// part, the others their full size.
bool MemoryFile::GetBlock(int32_t i, const uint8_t** out, int64_t* outSize) const {
  if (!blocks) {
    *out = nullptr;
    *outSize = 0;
    return true;
  }
  if (i < 0 || i > blocks->lastIndex || !blocks->table) return false;
  *out = blocks->table[i].data;
  *outSize = i == blocks->lastIndex ? blocks->used : blocks->table[i].size;
  return true;
}

int64_t MemoryFile::GetTotalSize() const {
  int64_t total = 0;
  for (int32_t i = 0; i < BlockCount(); ++i) {
    const uint8_t* d;
    int64_t n;
    if (GetBlock(i, &d, &n)) total += n;
  }
  return total;
}

// Copies the blocks into one buffer that stays with the list: the caller must not free it, and it
// goes with the next successful join or when the list is freed. Bytes appended later are not in
// it. Returns false if there are no blocks.
bool MemoryFile::JoinBlocks(const uint8_t** out, int64_t* outSize) {
  int32_t n = BlockCount();
  if (n == 0) return false;
  int64_t total = GetTotalSize();
  // At least one byte is asked for, so a null result can only mean failure.
  auto* joined = static_cast<uint8_t*>(AllocMem(total > 0 ? total : 1));
  if (!joined) return false;
  int64_t at = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* d;
    int64_t s;
    GetBlock(i, &d, &s);
    std::memcpy(joined + at, d, static_cast<size_t>(s));
    at += s;
  }
  // The former buffer goes only once the new one is complete, so a failed join leaves it usable.
  if (blocks->joined) FreeMem(blocks->joined);
  blocks->joined = joined;
  *out = joined;
  *outSize = total;
  return true;
}

// Empties the descriptor but leaves its flags, so it can be filled again. The block list is freed
// in any case, the data pointer only when it is owned.
void MemoryFile::ResetMemory() {
  FreeBlockList();
  if (flags & kOwnsData) {
    if (data) {
      // FreeMem gets a local without const, so data itself has to be cleared below.
      void* d = const_cast<uint8_t*>(data);
      FreeMem(d);
    }
    data = nullptr;
    size = 0;
  }
}

// Without kOwnsData nothing is freed and only the flags are cleared; the memory is left to its
// owner.
void MemoryFile::ReleaseMemory() {
  if (flags & kOwnsData) ResetMemory();
  flags = 0;
}

// ---------------------------------------------------------------------------
// FilePath

FilePath::FilePath(const char* utf8) {
  String s;
  s.SetCString(utf8, -1, Utf8);
  SetText(s);
}

FilePath::~FilePath() {
  // A copy's pointers belong to another path. They are cleared first because the copied flags may
  // include kOwnsData, and ReleaseMemory would then free that path's memory.
  if (inlineShared_) {
    inline_.blocks = nullptr;
    inline_.data = nullptr;
    inline_.flags = 0;
  }
  inline_.ReleaseMemory();
}

// Copies the text and, if the source has a descriptor, its pointers but not the bytes. The copy
// therefore depends on the source's memory staying alive. inlineShared_ records this, so that the
// copy never frees it.
void FilePath::CopyFrom(const FilePath& other) {
  path_ = other.path_;
  if (other.descriptor_) {
    inline_.flags = other.descriptor_->flags;
    inline_.size = other.descriptor_->size;
    inline_.data = other.descriptor_->data;
    inline_.blocks = other.descriptor_->blocks;
    descriptor_ = &inline_;
    inlineShared_ = true;
  }
}

FilePath& FilePath::operator=(const FilePath& other) {
  // Needed because the steps below would release the very memory that is to be copied.
  if (this == &other) return *this;
  if (inlineShared_) {
    inline_.blocks = nullptr;
    inline_.data = nullptr;
    inlineShared_ = false;
  }
  inline_.ReleaseMemory();
  // ReleaseMemory has set the flags to 0; this puts back the owning state before CopyFrom may
  // replace it.
  inline_.flags = MemoryFile::kOwnsData;
  descriptor_ = nullptr;
  CopyFrom(other);
  return *this;
}

void FilePath::SetText(const String& text) {
  path_ = text;
  // The separator of the path as it now stands: one attached to memory is
  // no preset path whatever its text.
  const char16_t sep = Separator();
  // At most one separator is taken off, and before the blanks are trimmed: a separator with blanks
  // after it stays.
  int32_t n = path_.GetLength();
  if (n > 0 && path_.GetAt(n - 1) == sep) path_.Delete(n - 1, 1);
  TrimTrailingBlanks(path_);
}

// Only a descriptor with flags set overrides the text; one whose flags are 0 leaves the decision
// to the prefix.
bool FilePath::IsPresetPath() const {
  if (descriptor_ && descriptor_->flags != 0) return false;
  return StartsWithPreset(path_);
}

// Leaves descriptor_ pointing where it did, so a caller must set it directly afterwards, as both
// attach methods do.
void FilePath::ReleaseDescriptor() {
  if (!descriptor_) return;
  if (descriptor_ == &inline_ && inlineShared_) {
    // A copy's view of another path's memory: dropped, never freed here.
    inline_.blocks = nullptr;
    inline_.data = nullptr;
    inlineShared_ = false;
  } else {
    descriptor_->ResetMemory();
  }
}

// Keeps the pointer without copying, so the bytes must outlive this path and the copies made of
// it.
void FilePath::AttachReadMemory(const void* bytes, int64_t n) {
  ReleaseDescriptor();
  descriptor_ = &inline_;
  inline_.flags = MemoryFile::kReadAttached;
  inline_.data = static_cast<const uint8_t*>(bytes);
  inline_.size = n;
}

// The path points at the caller's descriptor, which must outlive it; null detaches. Attaching the
// descriptor that is already attached empties it first, through ReleaseDescriptor.
void FilePath::AttachWriteMemory(MemoryFile* descriptor) {
  ReleaseDescriptor();
  descriptor_ = descriptor;
  if (descriptor_) descriptor_->flags = MemoryFile::kWriteTarget | MemoryFile::kOwnsData;
}

int32_t FilePath::LastSeparator() const {
  int32_t pos = -1;
  path_.FindLastChar(Separator(), &pos, -1);
  return pos;
}

// A path with no separator gives an empty path. For a\b\c.txt the result is a\b.
FilePath FilePath::DirectoryPart() const {
  FilePath r;
  int32_t sep = LastSeparator();
  if (sep >= 0) r.SetText(path_.SubString(0, sep));
  return r;
}

String FilePath::FilePartText() const {
  int32_t sep = LastSeparator();
  if (sep < 0) return path_;
  // For a\b\c.txt the last separator is at 3 and the length is 9, so 5 characters from position 4
  // are taken: c.txt.
  return path_.SubString(sep + 1, path_.GetLength() - sep - 1);
}

FilePath FilePath::FilePart() const { return FilePath(FilePartText()); }

FilePath FilePath::ReplaceDirectory(const FilePath& dir) const {
  String t = dir.path_;
  t.InsertChar(t.GetLength(), Separator());
  t.Append(FilePartText());
  return FilePath(t);
}

FilePath FilePath::ReplaceFilePart(const FilePath& name) const {
  String t = DirectoryPart().path_;
  // DirectoryPart ends before the separator, so one is put back here.
  t.InsertChar(t.GetLength(), Separator());
  String f = name.FilePartText();
  TrimTrailingBlanks(f);
  t.Append(f);
  return FilePath(t);
}

// Finds the dot that starts the extension, or -1. With limited set, an extension may have at most
// six characters: in a.sketch the dot at 1 equals 8 - 7 and counts, in a.sketchy it lies below 9 -
// 7 and does not.
int32_t FilePath::ExtensionDot(bool limited) const {
  int32_t dot = -1;
  if (!path_.FindLastChar(u'.', &dot, -1)) return -1;
  // A dot before the last separator belongs to a directory name, as in v1.2\readme.
  if (dot <= LastSeparator()) return -1;
  if (limited && dot < path_.GetLength() - 7) return -1;
  return dot;
}

String FilePath::Extension() const {
  int32_t dot = ExtensionDot(true);
  if (dot < 0) return String();
  return path_.SubString(dot + 1, path_.GetLength() - dot - 1);
}

void FilePath::StripExtension() {
  int32_t dot = ExtensionDot(true);
  if (dot >= 0) path_.Delete(dot, path_.GetLength() - dot);
}

// Unlike StripExtension, this also removes an extension of more than six characters.
void FilePath::StripLastExtension() {
  int32_t dot = ExtensionDot(false);
  if (dot >= 0) path_.Delete(dot, path_.GetLength() - dot);
}

// Takes ext without its dot. An ending too long for StripExtension stays in place: a.sketchy with
// txt becomes a.sketchy.txt.
void FilePath::ReplaceExtension(const String& ext) {
  StripExtension();
  path_.InsertChar(path_.GetLength(), u'.');
  path_.Append(ext);
}

bool FilePath::HasExtension(const String& ext) const {
  int32_t dot = ExtensionDot(false);
  // Turns away an extension longer than the one asked for before any text is copied; a shorter one
  // fails the comparison below. Case does not matter, and ext comes without its dot.
  if (dot < 0 || dot < path_.GetLength() - ext.GetLength() - 1) return false;
  String tail = path_.SubString(dot + 1, path_.GetLength() - dot - 1);
  return tail.ToLower() == ext.ToLower();
}

char* FilePath::ToSystemPath() const {
  char* p = path_.EncodeCopy(Utf8);
  if (!p) return nullptr;
  // Going byte by byte is correct in UTF-8, since the bytes of a multi-byte character are never
  // equal to a backslash.
  for (char* c = p; *c; ++c)
    if (*c == '\\') *c = '/';
  return p;
}

// Only the file part of path is used; its directories are dropped. With an empty text no separator
// is added, so the result stays a bare name.
FilePath JoinPath(const String& text, const FilePath& path) {
  if (text.GetLength() == 0) return path.FilePart();
  String t = text;
  t.InsertChar(t.GetLength(), StartsWithPreset(text) ? u'/' : u'\\');
  String f = path.FilePartText();
  TrimTrailingBlanks(f);
  t.Append(f);
  return FilePath(t);
}

void AppendPath(String& text, const FilePath& path) {
  if (text.GetLength() == 0) {
    text = path.FilePartText();
    return;
  }
  // The separator follows the text being extended, not the path whose name is added.
  char16_t sep = StartsWithPreset(text) ? u'/' : u'\\';
  text.InsertChar(text.GetLength(), sep);
  String f = path.FilePartText();
  TrimTrailingBlanks(f);
  text.Append(f);
}

}  // namespace Tessera
