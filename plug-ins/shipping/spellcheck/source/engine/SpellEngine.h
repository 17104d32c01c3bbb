// The spelling engine: a procedural library of contexts, lexicons and text
// streams named by 16-bit handles. It knows nothing of the host: strings are
// NUL-terminated UTF-16 (char16_t), paths UTF-8, and every operation answers a
// signed 16-bit value, negative values being the error codes below.
#pragma once

#include <cstdint>

// Options (bits of a context's option word).
enum : int {
  SPELL_IGNORE_CAPITALISED = 0x1,
  SPELL_IGNORE_MIXED_CASE = 0x2,
  SPELL_IGNORE_DIGITS = 0x4,
  SPELL_IGNORE_ALL_CAPS = 0x8,
  SPELL_REPORT_NEED_CAPITAL = 0x10,
  SPELL_REPORT_IRREGULAR_CASE = 0x20,
  SPELL_REPORT_DIGITS = 0x40,
  SPELL_LOOKUP = 0x80,
  SPELL_REPORT_REPEATED = 0x100,
  SPELL_CASE_SENSITIVE = 0x200,
  SPELL_SPLIT_HYPHENS = 0x400,
  SPELL_SPLIT_APOSTROPHES = 0x800,
  SPELL_COMPOUNDS = 0x1000,
  SPELL_SUGGEST_SPLITS = 0x2000,
  SPELL_SUGGEST_PHONETIC = 0x4000,
  SPELL_SUGGEST_TYPING = 0x8000,
  SPELL_POSSESSIVES = 0x10000,
  SPELL_IGNORE_NO_LETTERS = 0x20000,
  SPELL_IGNORE_DOTTED = 0x40000,
  SPELL_KEEP_CAPITAL_ACCENTS = 0x80000,
};
constexpr int SPELL_LANGUAGE = static_cast<int>(0x80000002u);
constexpr std::uint32_t SPELL_DEFAULT_OPTIONS = 0xB8680;
constexpr short SPELL_DEFAULT_LANGUAGE = 0x616D;  // "am"
constexpr short SPELL_ANY_LANGUAGE = 0x7878;      // "xx"

// Result bits of a word check.
enum : short {
  SPELL_MISSPELT = 0x01,
  SPELL_AUTO_CHANGE = 0x02,
  SPELL_CONFIRM_CHANGE = 0x04,
  SPELL_NEEDS_CAPITAL = 0x08,
  SPELL_IRREGULAR_CASE = 0x10,
  SPELL_HAS_DIGITS = 0x20,
  SPELL_REPEATED = 0x80,
};

// Entry tags.
enum : int {
  SPELL_TAG_ACCEPT = 'i',
  SPELL_TAG_EXCLUDE = 'e',
  SPELL_TAG_CHANGE_ALWAYS = 'A',
  SPELL_TAG_CHANGE_ALWAYS_AS_STORED = 'a',
  SPELL_TAG_CHANGE_ON_REQUEST = 'C',
  SPELL_TAG_CHANGE_ON_REQUEST_AS_STORED = 'c',
};

// Error codes.
enum : short {
  SPELL_ERR_CONTEXT = -2,
  SPELL_ERR_NOT_FOUND = -3,
  SPELL_ERR_OPEN = -4,
  SPELL_ERR_LIST_TOO_LONG = -5,
  SPELL_ERR_TAG = -6,
  SPELL_ERR_LEXICON = -7,
  SPELL_ERR_RANGE = -8,
  SPELL_ERR_MEMORY = -12,
  SPELL_ERR_KIND = -13,
  SPELL_ERR_EXISTS = -14,
  SPELL_ERR_STREAM = -16,
  SPELL_ERR_TRUNCATED_TABLE = -22,
  SPELL_ERR_SAVE = -23,
  SPELL_ERR_CREATE = -24,
  SPELL_ERR_MALFORMED = -26,
};

// Longest lexicon path the engine keeps, in bytes of UTF-8; longer paths are
// refused (SPELL_ERR_RANGE), never cut: a cut path names another file, which
// the lexicon would then be read from and written to.
constexpr int SPELL_MAX_PATH = 515;

// Context and options.
short SpellOpenContext();
short SpellCloseContext(short context);
short SpellSetOption(short context, int option, int value);
short SpellGetOption(short context, int option);

// Lexicons.
short SpellOpenLexicon(short context, const char* path, int cacheBytes);
short SpellCreateLexicon(short context, const char* path, int language);
short SpellAddWord(short context, short lexicon, const char16_t* word, int tag, const char16_t* replacement);
short SpellLookupWord(short context, short lexicon, const char16_t* word, char16_t* replacement, short capacity);
short SpellGetLexiconInfo(short context, short lexicon, int* listingSize, short* editable, short* language);

// Words and texts.
short SpellCheckWord(short context, const char16_t* text, char16_t* replacement, short capacity);
short SpellSuggest(short context, const char16_t* word, short breadth, char16_t* out, int capacity, short* scores,
                   short maxCount);
short SpellOpenText(short context, char16_t* text, int length, int capacity, short copy);
short SpellCloseText(short context, short stream);
short SpellGetText(short context, short stream, char16_t* out, int capacity);
short SpellGetTextInfo(short context, short stream, int* length, int* capacity, int* position, int* wordCount);
short SpellSetTextPosition(short context, short stream, int position);
short SpellGetCurrentWord(short context, short stream, char16_t* out, short capacity);
short SpellNextWord(short context, short stream);
short SpellReplaceWord(short context, short stream, const char16_t* text);
short SpellDeleteCurrentWord(short context, short stream, char16_t* deleted, short capacity);

// Character classes and case (one UTF-16 unit in, one out).
int SpellCharClass(char16_t c);
char16_t SpellToUpper(char16_t c);
char16_t SpellToLower(char16_t c);
char16_t SpellBaseLetter(char16_t c);
char16_t SpellNextVariant(char16_t base, char16_t c);
int SpellCompareExact(const char16_t* a, const char16_t* b);
int SpellCompareNoCase(const char16_t* a, const char16_t* b);

// Scores of the suggestions (exposed for tests and the benchmark).
int SpellTypingScore(const char16_t* p, const char16_t* q);
int SpellSoundScore(const char16_t* p, const char16_t* q);
// The sound code of a word in small letters into out (capacity characters).
void SpellSoundCode(const char16_t* word, char16_t* out, int capacity);
