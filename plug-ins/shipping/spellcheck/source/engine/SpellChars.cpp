// Character classes, case and base letters from the engine's constant tables
// (generated at build time from the Unicode character database), and the
// engine's small string utilities.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "SpellInternal.h"

namespace {

// One letter of the table. Among the flags 0x10 marks a small letter and 0x20 a capital; a zero in
// base, partner or other means there is none, and the letter then stands for itself.
struct SpellLetterRow {
  char16_t code;
  char16_t flags;
  char16_t base;
  char16_t partner;
  char16_t other;
};

#include "SpellCharTables.inc"

// The rows must ascend by code. The search stops at the first row not below c, which may be a
// later letter, hence the equality test.
const SpellLetterRow* FindLetter(char16_t c) {
  const SpellLetterRow* end = kSpellLetterRows + std::size(kSpellLetterRows);
  const SpellLetterRow* row =
      std::lower_bound(kSpellLetterRows, end, c, [](const SpellLetterRow& r, char16_t v) { return r.code < v; });
  return (row != end && row->code == c) ? row : nullptr;
}

template <std::size_t N>
bool InTable(const char16_t (&table)[N], char16_t c) {
  return std::binary_search(table, table + N, c);
}

// Letters are tried first and always carry 0x01, so a capital answers at least 0x21. The other
// classes are single values that never combine, which is why SpellIsDigit and SpellIsSpace can
// compare with ==.
int ClassOf(char16_t c) {
  if (const SpellLetterRow* row = FindLetter(c)) return row->flags | 0x01;
  if (InTable(kSpellDigits, c)) return 0x02;
  if (InTable(kSpellPunctuation, c)) return 0x04;
  if (InTable(kSpellSpaces, c)) return 0x08;
  return 0;
}

char16_t UpperOf(char16_t c) {
  const SpellLetterRow* row = FindLetter(c);
  if (!row) return c;
  if (row->flags & 0x20) return c;
  return row->partner ? row->partner : c;
}

// A capital's small form is its partner. A row with neither case flag has both: UpperOf takes its
// partner, this takes its other.
char16_t LowerOf(char16_t c) {
  const SpellLetterRow* row = FindLetter(c);
  if (!row) return c;
  if (row->flags & 0x10) return c;
  if (row->flags & 0x20) return row->partner ? row->partner : c;
  return row->other ? row->other : c;
}

char16_t BaseOf(char16_t c) {
  const SpellLetterRow* row = FindLetter(c);
  return (row && row->base) ? row->base : c;
}

// The answers for the first 256 code units, looked up once: the scores and
// the word check ask for these far more than for any other.
struct Latin1 {
  unsigned char cls[256];
  char16_t upper[256], lower[256], base[256];
  Latin1() {
    for (int c = 0; c < 256; ++c) {
      cls[c] = static_cast<unsigned char>(ClassOf(char16_t(c)));
      upper[c] = UpperOf(char16_t(c));
      lower[c] = LowerOf(char16_t(c));
      base[c] = BaseOf(char16_t(c));
    }
  }
};
const Latin1& Fast() {
  // Built on the first call, so code that never asks for a character pays nothing.
  static const Latin1 table;
  return table;
}

}  // namespace

int SpellCharClass(char16_t c) { return c < 256 ? Fast().cls[c] : ClassOf(c); }
char16_t SpellToUpper(char16_t c) { return c < 256 ? Fast().upper[c] : UpperOf(c); }
char16_t SpellToLower(char16_t c) { return c < 256 ? Fast().lower[c] : LowerOf(c); }
char16_t SpellBaseLetter(char16_t c) { return c < 256 ? Fast().base[c] : BaseOf(c); }

// Rows after c are searched in code order, so passing each result back as c walks through the
// letters sharing this base until 0 ends the walk.
char16_t SpellNextVariant(char16_t base, char16_t c) {
  const SpellLetterRow* row = FindLetter(c);
  if (!row) return 0;
  const SpellLetterRow* end = kSpellLetterRows + std::size(kSpellLetterRows);
  for (++row; row != end; ++row)
    if (row->base == base) return row->code;
  return 0;
}

// Orders by unsigned code unit, so "Z" (0x5A) comes before "a" (0x61). A prefix sorts first: "car"
// against "cart" compares 0 with "t" and gives -1.
int SpellCompareExact(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return static_cast<std::uint16_t>(*a) > static_cast<std::uint16_t>(*b) ? 1 : -1;
    if (!*a) return 0;
  }
}

int SpellCompareNoCase(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t x = SpellToLower(*a), y = SpellToLower(*b);
    if (x != y) return static_cast<std::uint16_t>(x) > static_cast<std::uint16_t>(y) ? 1 : -1;
    if (!x) return 0;
  }
}

bool SpellIsLetter(char16_t c) { return (SpellCharClass(c) & 0x01) != 0; }
bool SpellIsCapital(char16_t c) {
  int k = SpellCharClass(c);
  return (k & 0x01) && (k & 0x20);
}
bool SpellIsSmall(char16_t c) {
  int k = SpellCharClass(c);
  return (k & 0x01) && (k & 0x10);
}
bool SpellIsDigit(char16_t c) { return SpellCharClass(c) == 0x02; }
bool SpellIsSpace(char16_t c) { return SpellCharClass(c) == 0x08; }
bool SpellIsWordChar(char16_t c) { return (SpellCharClass(c) & 0x03) != 0; }
bool SpellIsApostrophe(char16_t c) { return c == u'\'' || c == 0x0092; }

int SpellLength(const char16_t* s) {
  int n = 0;
  while (s && s[n]) ++n;
  return n;
}

void SpellCopy(char16_t* out, const char16_t* in, int capacity) {
  SpellCopyN(out, in, capacity, capacity);
}

// The capacity includes the terminator: "spell" into 4 units gives "spe". A null input gives an
// empty string; a null output or a capacity below 1 writes nothing.
void SpellCopyN(char16_t* out, const char16_t* in, int n, int capacity) {
  if (!out || capacity <= 0) return;
  int i = 0;
  for (; in && i < n && i < capacity - 1 && in[i]; ++i) out[i] = in[i];
  out[i] = 0;
}

// A null input gives an allocated empty string, so null back means out of memory. The caller
// releases the copy with std::free.
char16_t* SpellDuplicate(const char16_t* s) {
  int n = SpellLength(s);
  auto* out = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (!out) return nullptr;
  if (n) std::memcpy(out, s, n * sizeof(char16_t));
  out[n] = 0;
  return out;
}
