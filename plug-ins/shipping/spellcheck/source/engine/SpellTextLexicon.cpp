// Editable lexicons: the sorted entry list in memory (kind 2) and, backed by a
// UTF-16 big-endian text file, the text lexicon (kind 3) that is merged with
// what other programs wrote and rewritten after each change.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "SpellInternal.h"

namespace {

// Longest text lexicon read into memory. The file is outside input: any
// file of that name in the user's folder, written by any program. Read
// whatever its size, a huge or endless file would take all the memory of the
// application it runs in before the out-of-memory answer could be given, so
// its size is capped and a larger file is refused with the open error; 64 MB
// is far beyond any list of words a user keeps.
constexpr long kMaxTextLexiconBytes = 64L * 1024 * 1024;

SpellEntry* EntryAt(const SpellEditableLexicon& lex, int i) {
  return static_cast<SpellEntry*>(SpellTableAt(lex.entries, i));
}

void FreeEntry(SpellEntry& e) {
  std::free(e.word);
  std::free(e.replacement);
  e.word = e.replacement = nullptr;
}

struct LocaleCode {
  int locale;
  short code;
};
constexpr LocaleCode kLocaleCodes[] = {
    {0x0409, 0x616D}, {0x0809, 0x6272}, {0x0403, 0x6373}, {0x0405, 0x637A}, {0x0406, 0x6461},
    {0x0413, 0x6475}, {0x040B, 0x6669}, {0x040C, 0x6672}, {0x0419, 0x7275}, {0x041D, 0x7377},
    {0x0407, 0x6765}, {0x040E, 0x6875}, {0x0410, 0x6974}, {0x0414, 0x6362}, {0x0814, 0x6364},
    {0x0415, 0x706C}, {0x0416, 0x7062}, {0x0816, 0x706F}, {0x040A, 0x7370},
};

// The header "#LID <number>": the second blank-separated token, at most nine
// characters, read as a decimal number and mapped from a locale identifier.
short HeaderLanguage(const char16_t* line, int length) {
  int i = 0;
  while (i < length && line[i] != u' ' && line[i] != u'\t') ++i;
  while (i < length && (line[i] == u' ' || line[i] == u'\t')) ++i;
  char token[10] = {};
  int n = 0;
  while (i < length && n < 9 && line[i] != u' ' && line[i] != u'\t') token[n++] = static_cast<char>(line[i++] & 0x7F);
  long value = 0;
  int k = 0;
  bool negative = token[0] == '-';
  if (negative) k = 1;
  for (; token[k] >= '0' && token[k] <= '9'; ++k) value = value * 10 + (token[k] - '0');
  if (negative) value = -value;
  for (const LocaleCode& lc : kLocaleCodes)
    if (lc.locale == value) return lc.code;
  return static_cast<short>(value);
}

// One entry line: word, optionally TAB, tag and replacement (at most 63).
void AddLine(SpellEditableLexicon& lex, const char16_t* line, int length) {
  if (length == 0 || line[0] == u'#') return;
  int tab = 0;
  while (tab < length && line[tab] != u'\t') ++tab;
  std::u16string word(line, tab);
  if (word.empty()) return;
  if (tab == length) {
    SpellEditableAdd(lex, word.c_str(), 'i', nullptr);
    return;
  }
  if (tab + 1 >= length) return;  // a TAB with no tag after it: nothing to read
  int tag = line[tab + 1];
  int rlen = length - (tab + 2);
  if (rlen > kSpellWordMax - 1) rlen = kSpellWordMax - 1;
  std::u16string replacement(line + tab + 2, rlen);
  SpellEditableAdd(lex, word.c_str(), tag, replacement.empty() ? nullptr : replacement.c_str());
}

// What a lexicon keeps of its file to tell whether another writer changed
// it: the file's own modification and change times with its identity and
// size, not the time of the read and a later-than test. The file system's
// clock runs in coarse ticks, so a file another writer changed just after
// this one read it often carries a time before the read; a later-than test
// would pass over that change and the next write would lose the other
// writer's words. A change in any of these is taken as a change of the file.
// False when the file cannot be reached.
bool ReadFileStamp(const char* path, SpellFileStamp& out) {
  struct stat st {};
  if (stat(path, &st) != 0) return false;
  out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
  out.size = static_cast<std::int64_t>(st.st_size);
  return true;
}

// The whole file, or false. A file past the cap is refused whole: read in
// part, its next write would keep only that part and lose the rest.
bool ReadFileBytes(const char* path, std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char chunk[4096];
  std::size_t got;
  bool whole = true;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + got > static_cast<std::size_t>(kMaxTextLexiconBytes)) {
      whole = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(f);
  if (!whole) bytes.clear();
  return whole;
}

void PutUnit(std::string& out, char16_t c) {
  out.push_back(static_cast<char>(c >> 8));
  out.push_back(static_cast<char>(c & 0xFF));
}

void PutText(std::string& out, const char16_t* s) {
  for (; s && *s; ++s) PutUnit(out, *s);
}

}  // namespace

SpellEditableLexicon* SpellNewEditable(short language) {
  auto* lex = new (std::nothrow) SpellEditableLexicon();
  if (!lex) return nullptr;
  if (!SpellTableInit(lex->entries, sizeof(SpellEntry))) {
    delete lex;
    return nullptr;
  }
  lex->language = language;
  return lex;
}

void SpellFreeEditable(SpellEditableLexicon* lex) {
  if (!lex) return;
  for (int i = 0; i < lex->entries.count; ++i) FreeEntry(*EntryAt(*lex, i));
  SpellTableRelease(lex->entries);
  delete lex;
}

short SpellEditableAdd(SpellEditableLexicon& lex, const char16_t* word, int tag, const char16_t* replacement) {
  int i = 0;
  while (i < lex.entries.count && SpellCompareExact(EntryAt(lex, i)->word, word) < 0) ++i;
  char16_t* rep = nullptr;
  if (replacement && *replacement && !(rep = SpellDuplicate(replacement))) return SPELL_ERR_MEMORY;
  if (i < lex.entries.count && SpellCompareExact(EntryAt(lex, i)->word, word) == 0) {
    SpellEntry* e = EntryAt(lex, i);
    std::free(e->replacement);
    e->replacement = rep;
    e->tag = tag;
    return 0;
  }
  SpellEntry e{SpellDuplicate(word), rep, tag};
  if (!e.word || SpellTableInsert(lex.entries, i, &e) < 0) {
    FreeEntry(e);
    return SPELL_ERR_MEMORY;
  }
  return 0;
}

short SpellEditableLookup(const SpellEditableLexicon& lex, const char16_t* word, bool caseSensitive,
                          char16_t* replacement, int capacity) {
  const SpellEntry* found = nullptr;
  if (caseSensitive) {
    int lo = 0, hi = lex.entries.count - 1;
    while (lo <= hi && !found) {
      int mid = (lo + hi) / 2;
      int cmp = SpellCompareExact(EntryAt(lex, mid)->word, word);
      if (cmp == 0) found = EntryAt(lex, mid);
      else if (cmp < 0) lo = mid + 1;
      else hi = mid - 1;
    }
  } else {
    for (int i = 0; i < lex.entries.count && !found; ++i)
      if (SpellCompareNoCase(EntryAt(lex, i)->word, word) == 0) found = EntryAt(lex, i);
  }
  if (!found) return SPELL_ERR_NOT_FOUND;
  if (replacement && capacity > 0) SpellCopy(replacement, found->replacement ? found->replacement : u"", capacity);
  return static_cast<short>(found->tag);
}

short SpellEditableRemove(SpellEditableLexicon& lex, const char16_t* word) {
  int lo = 0, hi = lex.entries.count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = SpellCompareExact(EntryAt(lex, mid)->word, word);
    if (cmp == 0) {
      FreeEntry(*EntryAt(lex, mid));
      SpellTableRemove(lex.entries, mid);
      return 0;
    }
    if (cmp < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return SPELL_ERR_NOT_FOUND;
}

void SpellReadTextLexiconBytes(SpellEditableLexicon& lex, const unsigned char* bytes, std::size_t size) {
  constexpr int kPiece = 79;
  char16_t line[kPiece + 1];
  int length = 0;
  bool first = true;
  for (std::size_t at = 0; at + 1 < size; at += 2) {
    char16_t c = static_cast<char16_t>((bytes[at] << 8) | bytes[at + 1]);
    if (c == 0) break;
    bool end = c == u'\n';
    if (!end) line[length++] = c;
    if (!end && length < kPiece) continue;
    line[length] = 0;
    if (first) {
      first = false;
      if (length > 0 && line[0] == u'#') {
        lex.language = HeaderLanguage(line, length);
        length = 0;
        continue;
      }
      lex.plainList = true;
      lex.language = SPELL_ANY_LANGUAGE;
    }
    AddLine(lex, line, length);
    length = 0;
  }
  // A last line without its line end is not read.
}

short SpellProbeLexiconFile(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return SPELL_ERR_OPEN;
  unsigned char head[260];
  std::size_t got = std::fread(head, 1, 4, f);
  if (got == 4 && head[0] == 0x57 && head[1] == 0x00 && head[2] == 0x05 && head[3] == 0x01) {
    std::fclose(f);
    return kSpellKindCompressed;
  }
  std::rewind(f);
  got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got == sizeof head) {
    std::uint32_t v = head[256] | (head[257] << 8) | (head[258] << 16) | (static_cast<std::uint32_t>(head[259]) << 24);
    if ((v >= 0x57000001 && v <= 0x57000006) || (v >= 0x57000400 && v <= 0x57000402)) return SPELL_ERR_KIND;
  }
  return kSpellKindText;
}

short SpellOpenTextLexicon(const char* path, SpellEditableLexicon** out) {
  std::vector<unsigned char> bytes;
  if (!ReadFileBytes(path, bytes)) return SPELL_ERR_OPEN;
  SpellEditableLexicon* lex = SpellNewEditable(SPELL_ANY_LANGUAGE);
  if (!lex) return SPELL_ERR_MEMORY;
  std::strncpy(lex->path, path, SPELL_MAX_PATH);
  lex->hasFile = true;
  ReadFileStamp(path, lex->fileStamp);
  SpellReadTextLexiconBytes(*lex, bytes.data(), bytes.size());
  *out = lex;
  return 0;
}

short SpellCreateTextLexicon(const char* path, short language, SpellEditableLexicon** out) {
  if (std::FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    return SPELL_ERR_EXISTS;
  }
  SpellEditableLexicon* lex = SpellNewEditable(language);
  if (!lex) return SPELL_ERR_MEMORY;
  std::strncpy(lex->path, path, SPELL_MAX_PATH);
  lex->hasFile = true;
  short rc = SpellSaveTextLexicon(*lex);
  if (rc < 0) {
    SpellFreeEditable(lex);
    return SPELL_ERR_CREATE;
  }
  *out = lex;
  return 0;
}

short SpellMergeTextLexicon(SpellEditableLexicon& lex) {
  SpellFileStamp now;
  if (!ReadFileStamp(lex.path, now) || now == lex.fileStamp) return 0;
  std::vector<unsigned char> bytes;
  // A file that can no longer be read whole (grown past the cap) is not
  // written over with this lexicon's part of it.
  if (!ReadFileBytes(lex.path, bytes)) return SPELL_ERR_OPEN;
  // The file is read as on open, header included: a language another writer
  // set, or a header it dropped, is taken over with its entries.
  SpellReadTextLexiconBytes(lex, bytes.data(), bytes.size());
  lex.fileStamp = now;
  return 0;
}

// Writes the whole lexicon into a new file beside it and renames that over the
// lexicon in one step, so a failure at any point leaves the old file whole.
short SpellSaveTextLexicon(SpellEditableLexicon& lex) {
  std::string body;
  if (!lex.plainList) {
    char header[32];
    std::snprintf(header, sizeof header, "#LID %d", static_cast<int>(lex.language));
    for (const char* h = header; *h; ++h) PutUnit(body, static_cast<char16_t>(*h));
    PutUnit(body, u'\n');
  }
  for (int i = 0; i < lex.entries.count; ++i) {
    const SpellEntry* e = EntryAt(lex, i);
    PutText(body, e->word);
    if (!lex.plainList) {
      PutUnit(body, u'\t');
      PutUnit(body, static_cast<char16_t>(e->tag));
      PutText(body, e->replacement);
    }
    PutUnit(body, u'\n');
  }
  std::string path(lex.path);
  std::string::size_type slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  std::vector<char> templ(temp.begin(), temp.end());
  templ.push_back(0);
  int fd = mkstemp(templ.data());
  if (fd < 0) return SPELL_ERR_CREATE;
  bool ok = true;
  for (std::size_t done = 0; ok && done < body.size();) {
    ssize_t n = write(fd, body.data() + done, body.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok) {
    unlink(templ.data());
    return SPELL_ERR_CREATE;
  }
  // mkstemp makes the file readable by its owner only; a lexicon keeps the
  // permissions of the file it replaces, else the usual ones.
  struct stat st {};
  chmod(templ.data(), stat(lex.path, &st) == 0 ? (st.st_mode & 07777) : 0644);
  if (std::rename(templ.data(), lex.path) != 0) {
    unlink(templ.data());
    return SPELL_ERR_SAVE;
  }
  ReadFileStamp(lex.path, lex.fileStamp);
  return 0;
}
