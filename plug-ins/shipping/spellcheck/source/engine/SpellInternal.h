// The engine's own records and the routines its parts share. Plain records,
// no classes: each part of the engine works on these with free functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "SpellEngine.h"

// Words are at most 63 characters; work buffers hold 64.
constexpr int kSpellWordMax = 64;

// Growable table of fixed-size elements. Elements move when it grows: nothing
// keeps a pointer to an element across an operation that can add one.
struct SpellTable {
  int elementSize = 0;
  unsigned char* data = nullptr;
  int count = 0;
  int capacity = 0;
};
bool SpellTableInit(SpellTable& t, int elementSize);
void SpellTableRelease(SpellTable& t);
void SpellTableClear(SpellTable& t);
void* SpellTableAt(const SpellTable& t, int index);
// Each answers the element's index, or SPELL_ERR_MEMORY / SPELL_ERR_RANGE.
int SpellTableAppend(SpellTable& t, const void* element);
int SpellTableInsert(SpellTable& t, int index, const void* element);
int SpellTableSet(SpellTable& t, int index, const void* element);
int SpellTableRemove(SpellTable& t, int index);

// An entry of an editable lexicon.
struct SpellEntry {
  char16_t* word;
  char16_t* replacement;  // null when none
  int tag;
};

// What a text lexicon's file was when last read or written. The time alone
// cannot tell two writes within one tick of the file system's clock apart,
// and every write renames a new file over the old one, so the file's
// identity and size change with each write too.
struct SpellFileStamp {
  std::int64_t modified = 0;  // ns
  std::int64_t changed = 0;   // ns, status change
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  bool operator==(const SpellFileStamp&) const = default;
};

// Memory lexicon (kind 2) and, with a file, text lexicon (kind 3).
struct SpellEditableLexicon {
  SpellTable entries;  // SpellEntry, sorted by SpellCompareExact
  short language = SPELL_ANY_LANGUAGE;
  char path[SPELL_MAX_PATH + 1] = {};
  bool hasFile = false;
  bool plainList = false;
  SpellFileStamp fileStamp;  // the file as last read or written
};

// One block of a compressed lexicon's directory.
struct SpellBlockIndex;

struct SpellBlockEntry {
  char16_t key[3];
  std::uint32_t offset;
  std::uint32_t size;
  unsigned char* data;  // loaded block, or null
  std::uint32_t stamp;
  // The loaded block's words in sets, made at its second look-up and dropped
  // with the block; the count of look-ups since it was loaded.
  SpellBlockIndex* index;
  std::uint32_t lookups;
  // The loaded blocks in the order of their stamps, oldest first: the
  // neighbours' directory indices plus one, 0 for none.
  int older, newer;
};

// Compressed lexicon (kind 5).
struct SpellCompressedLexicon {
  char path[SPELL_MAX_PATH + 1] = {};
  short language = SPELL_ANY_LANGUAGE;
  int width = 2;
  long dataStart = -1;
  std::uint64_t dataSize = 0;
  char16_t* table1 = nullptr;  // strings of ending table 1, back to back
  int* table1Starts = nullptr;
  int table1Count = 0;
  char16_t* table2 = nullptr;
  int* table2Starts = nullptr;
  int table2Count = 0;
  SpellBlockEntry* blocks = nullptr;
  int blockCount = 0;
  std::uint32_t useCounter = 0;
  // Ends of the loaded blocks' stamp order (directory index plus one, 0 for
  // none): the block to evict is found without a look at every entry.
  int oldestLoaded = 0, newestLoaded = 0;
  std::int64_t cacheLimit = 0;
  std::int64_t cacheFree = 0;
};

enum : int { kSpellKindFree = 0, kSpellKindMemory = 2, kSpellKindText = 3, kSpellKindCompressed = 5 };

struct SpellLexiconSlot {
  int kind;
  void* data;  // SpellEditableLexicon* or SpellCompressedLexicon*
};

struct SpellTextStream {
  char16_t* text;  // null: free slot
  int capacity;
  int position;
  bool owned;
};

struct SpellContext {
  bool inUse;
  SpellTable lexicons;  // SpellLexiconSlot
  SpellTable streams;   // SpellTextStream
  std::uint32_t options;
  short language;
};

// Handles.
SpellContext* SpellContextOf(short context);
SpellLexiconSlot* SpellSlotOf(SpellContext* c, short lexicon);
SpellTextStream* SpellStreamOf(SpellContext* c, short stream);

// Bounded string utilities (capacity counts the terminator).
int SpellLength(const char16_t* s);
void SpellCopy(char16_t* out, const char16_t* in, int capacity);
void SpellCopyN(char16_t* out, const char16_t* in, int n, int capacity);
char16_t* SpellDuplicate(const char16_t* s);
bool SpellIsApostrophe(char16_t c);
bool SpellIsWordChar(char16_t c);
bool SpellIsLetter(char16_t c);
bool SpellIsCapital(char16_t c);
bool SpellIsSmall(char16_t c);
bool SpellIsDigit(char16_t c);
bool SpellIsSpace(char16_t c);

// Editable lexicons (kinds 2 and 3).
SpellEditableLexicon* SpellNewEditable(short language);
void SpellFreeEditable(SpellEditableLexicon* lex);
short SpellEditableAdd(SpellEditableLexicon& lex, const char16_t* word, int tag, const char16_t* replacement);
short SpellEditableLookup(const SpellEditableLexicon& lex, const char16_t* word, bool caseSensitive,
                          char16_t* replacement, int capacity);
short SpellEditableRemove(SpellEditableLexicon& lex, const char16_t* word);
short SpellOpenTextLexicon(const char* path, SpellEditableLexicon** out);
short SpellCreateTextLexicon(const char* path, short language, SpellEditableLexicon** out);
short SpellSaveTextLexicon(SpellEditableLexicon& lex);
short SpellMergeTextLexicon(SpellEditableLexicon& lex);
// Reads a text lexicon from bytes in memory (the file reader and its fuzz
// target both go through it); adds to lex without emptying it.
void SpellReadTextLexiconBytes(SpellEditableLexicon& lex, const unsigned char* bytes, std::size_t size);
// The probe of SpellOpenLexicon: 5 compressed, 3 text, or an error.
short SpellProbeLexiconFile(const char* path);

// Compressed lexicons (kind 5).
short SpellLoadCompressedLexicon(const char* path, int cacheBytes, SpellCompressedLexicon** out);
void SpellFreeCompressed(SpellCompressedLexicon* lex);
short SpellLookupCompressed(SpellCompressedLexicon& lex, const char16_t* word, bool caseSensitive);
short SpellLoadBlock(SpellCompressedLexicon& lex, SpellBlockEntry& block);
// Decodes every word of a loaded block; the visitor answers true to stop.
// Answers false when the block is malformed (the walk stops there).
using SpellWordVisitor = bool (*)(const char16_t* word, int length, void* user);
bool SpellDecodeBlock(const SpellCompressedLexicon& lex, const SpellBlockEntry& block, SpellWordVisitor visit,
                      void* user);

// One lexicon of any kind; the null-terminated list of a context's slots.
short SpellLexiconLookup(const SpellLexiconSlot* slot, const char16_t* word, bool caseSensitive,
                         char16_t* replacement, int capacity);

// Word check.
void SpellStripPossessive(const char16_t* word, std::uint32_t options, char16_t* out);
void SpellRestorePossessive(const char16_t* checked, char16_t* replacement);
void SpellAdaptCase(const char16_t* word, int mode, bool keepAccents, char16_t* replacement);
short SpellCheckOneWord(const char16_t* p, SpellContext& c, char16_t* r, int n, int* partOffset);

// Streams.
int SpellExtractWord(const char16_t* text, int start, char16_t* out, int n);
int SpellFindNextWord(const char16_t* text, int index);
short SpellCheckText(const char16_t* text, SpellContext& c, int* position, char16_t* word, int n,
                     char16_t* replacement, int rcap);
