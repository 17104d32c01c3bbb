// The compressed language lexicon (kind 5): a directory of front-coded blocks
// keyed by their words' first three characters, read on demand into a cache
// of bounded size. Every size, count and index the file gives is checked
// against the file before it is used.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "SpellInternal.h"

namespace {

constexpr int kMaxDirectory = 65535;
constexpr std::uint32_t kMaxTableBytes = 65535;

struct Reader {
  std::FILE* f;
  std::uint64_t size;
  std::uint64_t Position() const { return static_cast<std::uint64_t>(std::ftell(f)); }
  std::uint64_t Remaining() const { return size - Position(); }
  bool Bytes(void* out, std::size_t n) { return std::fread(out, 1, n, f) == n; }
  bool U32(std::uint32_t& v) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    v = (static_cast<std::uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    return true;
  }
  bool Skip(std::uint64_t n) {
    if (n > Remaining()) return false;
    return std::fseek(f, static_cast<long>(Position() + n), SEEK_SET) == 0;
  }
};

char16_t Unit(const unsigned char* p, int width) {
  return width == 1 ? static_cast<char16_t>(p[0]) : static_cast<char16_t>((p[0] << 8) | p[1]);
}

// One ending table: a byte length, then NUL-terminated strings.
short ReadTable(Reader& r, int width, char16_t*& chars, int*& starts, int& count) {
  std::uint32_t length;
  if (!r.U32(length)) return SPELL_ERR_TRUNCATED_TABLE;
  length &= kMaxTableBytes;  // only the low 16 bits count
  if (length > r.Remaining()) return SPELL_ERR_TRUNCATED_TABLE;
  auto* bytes = static_cast<unsigned char*>(std::malloc(length ? length : 1));
  if (!bytes) return SPELL_ERR_MEMORY;
  if (!r.Bytes(bytes, length)) {
    std::free(bytes);
    return SPELL_ERR_TRUNCATED_TABLE;
  }
  int units = static_cast<int>(length) / width;
  chars = static_cast<char16_t*>(std::malloc((units + 1) * sizeof(char16_t)));
  starts = static_cast<int*>(std::malloc((units + 1) * sizeof(int)));
  if (!chars || !starts) {
    std::free(bytes);
    return SPELL_ERR_MEMORY;
  }
  count = 0;
  bool atStart = true;
  for (int i = 0; i < units; ++i) {
    chars[i] = Unit(bytes + i * width, width);
    if (atStart) starts[count++] = i;
    atStart = chars[i] == 0;
  }
  chars[units] = 0;  // a last string without its terminator ends here
  // One start more, where a string after the last would begin: string i is
  // starts[i + 1] - starts[i] - 1 characters long.
  starts[count] = units > 0 && chars[units - 1] == 0 ? units : units + 1;
  std::free(bytes);
  return 0;
}

void ReleaseTables(SpellCompressedLexicon& lex) {
  std::free(lex.table1);
  std::free(lex.table1Starts);
  std::free(lex.table2);
  std::free(lex.table2Starts);
  lex.table1 = lex.table2 = nullptr;
  lex.table1Starts = lex.table2Starts = nullptr;
  lex.table1Count = lex.table2Count = 0;
}

int CompareKeys(const char16_t* a, const char16_t* b) {
  for (int i = 0; i < 3; ++i)
    if (a[i] != b[i]) return static_cast<std::uint16_t>(a[i]) < static_cast<std::uint16_t>(b[i]) ? -1 : 1;
  return 0;
}

short ReadDirectory(Reader& r, SpellCompressedLexicon& lex) {
  std::uint32_t count;
  if (!r.U32(count)) return SPELL_ERR_MALFORMED;
  if (count > kMaxDirectory) return SPELL_ERR_MALFORMED;
  const std::uint64_t entryBytes = 3 * lex.width + 8;
  if (count * entryBytes > r.Remaining()) return SPELL_ERR_MALFORMED;
  std::free(lex.blocks);
  lex.blockCount = 0;
  lex.blocks = static_cast<SpellBlockEntry*>(std::calloc(count ? count : 1, sizeof(SpellBlockEntry)));
  if (!lex.blocks) return SPELL_ERR_MEMORY;
  unsigned char raw[14];
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!r.Bytes(raw, entryBytes)) return SPELL_ERR_MALFORMED;
    SpellBlockEntry& b = lex.blocks[i];
    for (int k = 0; k < 3; ++k) b.key[k] = Unit(raw + k * lex.width, lex.width);
    const unsigned char* n = raw + 3 * lex.width;
    b.offset = (static_cast<std::uint32_t>(n[0]) << 24) | (n[1] << 16) | (n[2] << 8) | n[3];
    b.size = (static_cast<std::uint32_t>(n[4]) << 24) | (n[5] << 16) | (n[6] << 8) | n[7];
    // Binary search needs the keys strictly ascending.
    if (i > 0 && CompareKeys(lex.blocks[i - 1].key, b.key) >= 0) return SPELL_ERR_MALFORMED;
    lex.blockCount = static_cast<int>(i + 1);
  }
  return 0;
}

short Load(std::FILE* f, SpellCompressedLexicon& lex, int cacheBytes) {
  Reader r{f, 0};
  if (std::fseek(f, 0, SEEK_END) != 0) return SPELL_ERR_MALFORMED;
  long end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) return SPELL_ERR_MALFORMED;
  r.size = static_cast<std::uint64_t>(end);
  std::uint32_t magic;
  if (!r.U32(magic) || magic != 0x57000501) return SPELL_ERR_MALFORMED;
  bool sawData = false;
  while (r.Remaining() >= 4) {
    std::uint32_t tag, size;
    if (!r.U32(tag)) return SPELL_ERR_MALFORMED;
    if (!r.U32(size)) return SPELL_ERR_MALFORMED;
    std::uint64_t after = r.Position() + size;
    switch (tag) {
      case 1:
      case 2: {
        std::uint32_t v;
        if (size < 4 || !r.U32(v)) return SPELL_ERR_MALFORMED;
        if (tag == 1) lex.language = static_cast<short>(v & 0xFFFF);
        else lex.width = v == 1 ? 1 : 2;
        if (!r.Skip(size - 4)) return SPELL_ERR_MALFORMED;
        break;
      }
      case 3: {
        // The tables carry their own lengths; this chunk's size is not used.
        ReleaseTables(lex);
        short rc = ReadTable(r, lex.width, lex.table1, lex.table1Starts, lex.table1Count);
        if (rc == 0) rc = ReadTable(r, lex.width, lex.table2, lex.table2Starts, lex.table2Count);
        if (rc < 0) return rc;
        break;
      }
      case 4: {
        short rc = ReadDirectory(r, lex);
        if (rc < 0) return rc;
        if (r.Position() < after && !r.Skip(after - r.Position())) return SPELL_ERR_MALFORMED;
        break;
      }
      case 5:
        lex.dataStart = static_cast<long>(r.Position());
        lex.dataSize = size;
        if (!r.Skip(size)) return SPELL_ERR_MALFORMED;
        sawData = true;
        break;
      default:
        if (!r.Skip(size)) return SPELL_ERR_MALFORMED;
        break;
    }
  }
  if (lex.blockCount < 1 || !sawData) return SPELL_ERR_MALFORMED;
  for (int i = 0; i < lex.blockCount; ++i) {
    const SpellBlockEntry& b = lex.blocks[i];
    if (static_cast<std::uint64_t>(b.offset) + b.size > lex.dataSize) return SPELL_ERR_MALFORMED;
  }
  lex.cacheLimit = lex.cacheFree = cacheBytes > 0 ? cacheBytes : 0;
  if (lex.cacheLimit > 0)
    for (int i = 0; i < lex.blockCount; ++i)
      if (lex.blocks[i].size > lex.cacheLimit) return SPELL_ERR_MEMORY;
  return 0;
}

int FindBlock(const SpellCompressedLexicon& lex, const char16_t* key) {
  int lo = 0, hi = lex.blockCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = CompareKeys(lex.blocks[mid].key, key);
    if (cmp == 0) return mid;
    if (cmp < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

void KeyOf(const char16_t* word, char16_t* key) {
  int n = 0;
  for (; n < 3 && word[n]; ++n) key[n] = word[n];
  for (; n < 3; ++n) key[n] = 0;
}

struct ScanState {
  const char16_t* word;
  bool noCase;
  bool found;
};

}  // namespace

// A block scanned word by word for each look-up cost most of a check: once a
// block is looked up again while loaded, its words are kept in two sets, as
// written and folded to lower case, which answer as the scan does. Only with
// no cache limit: a limited cache evicts blocks before the sets pay for
// themselves, and they would hold memory the limit does not count.
struct SpellBlockIndex {
  std::unordered_set<std::u16string> exact, folded;
};

namespace {

std::u16string Folded(const char16_t* word) {
  std::u16string f;
  for (; *word; ++word) f.push_back(SpellToLower(*word));
  return f;
}

bool IndexVisit(const char16_t* entry, int length, void* user) {
  auto& index = *static_cast<SpellBlockIndex*>(user);
  index.exact.emplace(entry, size_t(length));
  index.folded.insert(Folded(entry));
  return false;
}

void DropIndex(SpellBlockEntry& block) {
  delete block.index;
  block.index = nullptr;
  block.lookups = 0;
}

bool ScanVisit(const char16_t* entry, int, void* user) {
  auto& s = *static_cast<ScanState*>(user);
  int cmp = s.noCase ? SpellCompareNoCase(s.word, entry) : SpellCompareExact(s.word, entry);
  if (cmp == 0) {
    s.found = true;
    return true;
  }
  return !s.noCase && cmp < 0;  // the block is sorted: the word cannot come later
}

// Whether a loaded block holds the word, compared code unit by code unit:
// the answer of decoding every entry and comparing it with the word until
// one is equal or above it, without decoding the entries. Of each entry
// only the characters after those it shares with the entry before are
// compared, and none when it shares more than that entry has in common with
// the word: it then differs from the word where that entry does, and in the
// same way, so it sorts below the word too. The entries are walked in full
// all the same, so that a malformed block ends the scan where decoding it
// would. Answers -1 when the word does not begin with the block's key.
int BlockHasExact(const SpellCompressedLexicon& lex, const SpellBlockEntry& block, const char16_t* word) {
  int keyLength = 0;
  for (; keyLength < 3 && block.key[keyLength]; ++keyLength)
    if (word[keyLength] != block.key[keyLength]) return -1;
  const int w = lex.width;
  const unsigned char* p = block.data;
  const unsigned char* end = p + block.size;
  int length = keyLength;  // the entry before's length
  int same = keyLength;    // the characters it has in common with the word
  while (p < end) {
    const int shared = *p++;
    if (shared > length - keyLength) return 0;
    length = keyLength + shared;
    // 0: equal so far, 1: the word is above the entry, -1: below it.
    int order = length <= same ? 0 : 1;
    int common = order == 0 ? length : same;
    auto append = [&](char16_t c) {
      if (length >= kSpellWordMax - 1) return false;
      if (order == 0) {
        const char16_t x = word[length];  // the word ends before the entry at the latest
        if (x != c) order = static_cast<std::uint16_t>(x) > static_cast<std::uint16_t>(c) ? 1 : -1;
        else ++common;
      }
      ++length;
      return true;
    };
    // The characters of an ending compared while the order is open; the
    // rest only counted, as many at once as appending them one by one
    // would allow.
    auto appendString = [&](const char16_t* table, const int* starts, int count, int index) {
      if (index < 0 || index >= count) return false;
      const char16_t* t = table + starts[index];
      for (; order == 0 && *t; ++t)
        if (!append(*t)) return false;
      const int rest = starts[index + 1] - 1 - static_cast<int>(t - table);
      if (rest > 0) {
        if (length + rest > kSpellWordMax - 1) return false;
        length += rest;
      }
      return true;
    };
    for (;;) {
      if (end - p < w) return 0;
      const char16_t code = Unit(p, w);
      p += w;
      if (code >= 32) {
        if (!append(code)) return 0;
        continue;
      }
      if (code == 0) break;
      if (code == 1) {
        if (end - p < w) return 0;
        const int index = Unit(p, w);
        p += w;
        if (!appendString(lex.table2, lex.table2Starts, lex.table2Count, index)) return 0;
        break;
      }
      if (!appendString(lex.table1, lex.table1Starts, lex.table1Count, code - 2)) return 0;
      break;
    }
    if (order == 0) {
      if (word[length] == 0) return 1;
      order = 1;  // the entry is the start of the word
    }
    if (order < 0) return 0;  // the block is sorted: the word cannot come later
    same = common;
  }
  return 0;
}

// Whether a loaded block holds the word (ignoring case or not).
bool BlockHas(const SpellCompressedLexicon& lex, SpellBlockEntry& block, const char16_t* word, bool noCase) {
  if (lex.cacheLimit == 0 && !block.index && ++block.lookups >= 2) {
    auto* index = new (std::nothrow) SpellBlockIndex;
    if (index) {
      try {
        SpellDecodeBlock(lex, block, IndexVisit, index);
        block.index = index;
      } catch (const std::bad_alloc&) {
        delete index;
      }
    }
  }
  if (block.index) return noCase ? block.index->folded.count(Folded(word)) != 0 : block.index->exact.count(word) != 0;
  if (!noCase) {
    const int found = BlockHasExact(lex, block, word);
    if (found >= 0) return found == 1;
  }
  ScanState s{word, noCase, false};
  SpellDecodeBlock(lex, block, ScanVisit, &s);
  return s.found;
}

}  // namespace

short SpellLoadCompressedLexicon(const char* path, int cacheBytes, SpellCompressedLexicon** out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return SPELL_ERR_OPEN;
  auto* lex = new (std::nothrow) SpellCompressedLexicon();
  if (!lex) {
    std::fclose(f);
    return SPELL_ERR_MEMORY;
  }
  std::strncpy(lex->path, path, SPELL_MAX_PATH);
  short rc = Load(f, *lex, cacheBytes);
  std::fclose(f);
  if (rc < 0) {
    SpellFreeCompressed(lex);
    return rc;
  }
  *out = lex;
  return 0;
}

void SpellFreeCompressed(SpellCompressedLexicon* lex) {
  if (!lex) return;
  for (int i = 0; i < lex->blockCount; ++i) {
    std::free(lex->blocks[i].data);
    DropIndex(lex->blocks[i]);
  }
  std::free(lex->blocks);
  ReleaseTables(*lex);
  delete lex;
}

namespace {

// The loaded blocks' stamp order: a block leaves it when released and
// enters it at the new end whenever it is stamped, so that its old end is
// always the loaded block with the smallest stamp.
void Unlink(SpellCompressedLexicon& lex, SpellBlockEntry& block) {
  if (block.older) lex.blocks[block.older - 1].newer = block.newer;
  else if (lex.oldestLoaded == &block - lex.blocks + 1) lex.oldestLoaded = block.newer;
  if (block.newer) lex.blocks[block.newer - 1].older = block.older;
  else if (lex.newestLoaded == &block - lex.blocks + 1) lex.newestLoaded = block.older;
  block.older = block.newer = 0;
}

void Stamp(SpellCompressedLexicon& lex, SpellBlockEntry& block) {
  block.stamp = lex.useCounter;
  const int self = static_cast<int>(&block - lex.blocks) + 1;
  if (lex.newestLoaded == self) return;
  Unlink(lex, block);
  block.older = lex.newestLoaded;
  if (lex.newestLoaded) lex.blocks[lex.newestLoaded - 1].newer = self;
  lex.newestLoaded = self;
  if (!lex.oldestLoaded) lex.oldestLoaded = self;
}

}  // namespace

short SpellLoadBlock(SpellCompressedLexicon& lex, SpellBlockEntry& block) {
  ++lex.useCounter;
  if (block.data) {
    Stamp(lex, block);
    return 0;
  }
  if (block.size == 0) return SPELL_ERR_NOT_FOUND;
  if (lex.cacheLimit > 0) {
    // Stamps only grow, so the oldest loaded block has the smallest; no two
    // loaded blocks share a stamp.
    while (lex.cacheFree < block.size) {
      if (!lex.oldestLoaded) return SPELL_ERR_MEMORY;
      SpellBlockEntry* oldest = &lex.blocks[lex.oldestLoaded - 1];
      Unlink(lex, *oldest);
      std::free(oldest->data);
      oldest->data = nullptr;
      DropIndex(*oldest);
      lex.cacheFree += oldest->size;
    }
  }
  auto* data = static_cast<unsigned char*>(std::malloc(block.size));
  if (!data) return SPELL_ERR_MEMORY;
  // The file is opened and closed for every block loaded; the block is read
  // at its place in one call, without a stream's buffer, position and size
  // look-up in between.
  const int fd = ::open(lex.path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::free(data);
    return SPELL_ERR_CREATE;
  }
  bool ok = lex.dataStart >= 0;
  for (std::uint32_t got = 0; ok && got < block.size;) {
    const ssize_t n = ::pread(fd, data + got, block.size - got, lex.dataStart + static_cast<off_t>(block.offset) + got);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) got += static_cast<std::uint32_t>(n);
  }
  ::close(fd);
  if (!ok) {
    std::free(data);
    return SPELL_ERR_MALFORMED;
  }
  block.data = data;
  Stamp(lex, block);
  DropIndex(block);
  if (lex.cacheLimit > 0) lex.cacheFree -= block.size;
  return 0;
}

bool SpellDecodeBlock(const SpellCompressedLexicon& lex, const SpellBlockEntry& block, SpellWordVisitor visit,
                      void* user) {
  const int w = lex.width;
  const unsigned char* p = block.data;
  const unsigned char* end = p + block.size;
  char16_t word[kSpellWordMax];
  int keyLength = 0;
  while (keyLength < 3 && block.key[keyLength]) word[keyLength] = block.key[keyLength], ++keyLength;
  int length = keyLength;  // the previous decoded word's length
  auto append = [&](char16_t c) {
    if (length >= kSpellWordMax - 1) return false;
    word[length++] = c;
    return true;
  };
  auto appendString = [&](const char16_t* table, const int* starts, int count, int index) {
    if (index < 0 || index >= count) return false;
    for (const char16_t* s = table + starts[index]; *s; ++s)
      if (!append(*s)) return false;
    return true;
  };
  while (p < end) {
    int shared = *p++;
    if (shared > length - keyLength) return false;
    length = keyLength + shared;
    for (;;) {
      if (end - p < w) return false;
      char16_t code = Unit(p, w);
      p += w;
      if (code >= 32) {
        if (!append(code)) return false;
        continue;
      }
      if (code == 0) break;
      if (code == 1) {
        if (end - p < w) return false;
        int index = Unit(p, w);
        p += w;
        if (!appendString(lex.table2, lex.table2Starts, lex.table2Count, index)) return false;
        break;
      }
      if (!appendString(lex.table1, lex.table1Starts, lex.table1Count, code - 2)) return false;
      break;
    }
    word[length] = 0;
    if (visit(word, length, user)) return true;
  }
  return true;
}

short SpellLookupCompressed(SpellCompressedLexicon& lex, const char16_t* word, bool caseSensitive) {
  const int n = SpellLength(word);
  if (n == 0) return SPELL_ERR_NOT_FOUND;
  char16_t key[3];
  KeyOf(word, key);
  if (caseSensitive) {
    int i = FindBlock(lex, key);
    if (i < 0) return SPELL_ERR_NOT_FOUND;
    if (n <= 2) return SPELL_TAG_ACCEPT;
    if (SpellLoadBlock(lex, lex.blocks[i]) < 0) return SPELL_ERR_NOT_FOUND;
    bool found = BlockHas(lex, lex.blocks[i], word, false);
    return static_cast<short>(found ? SPELL_TAG_ACCEPT : static_cast<int>(SPELL_ERR_NOT_FOUND));
  }
  int tried[8];
  int triedCount = 0;
  for (int j = 0; j < 8; ++j) {
    char16_t k[3];
    for (int c = 0; c < 3; ++c) k[c] = key[c] ? ((j >> c) & 1 ? SpellToUpper(key[c]) : SpellToLower(key[c])) : 0;
    int i = FindBlock(lex, k);
    if (i < 0) continue;
    bool seen = false;
    for (int t = 0; t < triedCount; ++t) seen = seen || tried[t] == i;
    if (seen) continue;
    tried[triedCount++] = i;
    if (n < 3) return SPELL_TAG_ACCEPT;
    if (SpellLoadBlock(lex, lex.blocks[i]) < 0) continue;
    if (BlockHas(lex, lex.blocks[i], word, true)) return SPELL_TAG_ACCEPT;
  }
  return SPELL_ERR_NOT_FOUND;
}
