// The check of one word under a context's options: the lookups in every
// lexicon with their case and accent fall-backs, compounds and split parts,
// and the case and possessive handling every replacement passes through.
#include <cstdlib>
#include <memory>

#include "SpellInternal.h"

namespace {

// Odometer of accent variants of a word in capitals: a bound on the lookups
// tried, since the combinations grow exponentially with the word's length.
constexpr int kMaxAccentCombinations = 4096;

bool IsS(char16_t c) { return c == u'S' || c == u's'; }

char16_t Strip(char16_t c) {
  if (!SpellIsCapital(c)) return c;
  char16_t b = SpellBaseLetter(c);
  return b ? b : c;
}

bool AllCapitals(const char16_t* w) {
  if (!*w) return false;
  for (; *w; ++w)
    if (!SpellIsCapital(*w)) return false;
  return true;
}

bool AllLettersCapital(const char16_t* w) {
  bool any = false;
  for (; *w; ++w)
    if (SpellIsLetter(*w)) {
      any = true;
      if (!SpellIsCapital(*w)) return false;
    }
  return any;
}

bool HasDigit(const char16_t* w) {
  for (; *w; ++w)
    if (SpellIsDigit(*w)) return true;
  return false;
}

bool HasLetter(const char16_t* w) {
  for (; *w; ++w)
    if (SpellIsLetter(*w)) return true;
  return false;
}

int MapTag(int tag) {
  switch (tag) {
    case 'A':
    case 'a':
      return 2;
    case 'C':
    case 'c':
      return 4;
    case 'e':
      return 1;
    default:
      return 0;
  }
}

// Asks each lexicon in slot order; the first that knows the word decides.
// Answers the mapped tag, or -1 when no lexicon knows it.
int LookUp(SpellContext& c, const char16_t* x, bool caseSensitive, const char16_t* w, char16_t* r) {
  char16_t rep[kSpellWordMax];
  for (int i = 0; i < c.lexicons.count; ++i) {
    auto* slot = static_cast<SpellLexiconSlot*>(SpellTableAt(c.lexicons, i));
    if (slot->kind == kSpellKindFree) continue;
    short tag = SpellLexiconLookup(slot, x, caseSensitive, rep, kSpellWordMax);
    if (tag < 0) continue;
    if (r) {
      if (tag == 'A' || tag == 'C') SpellAdaptCase(w, 1, (c.options & SPELL_KEEP_CAPITAL_ACCENTS) != 0, rep);
      SpellCopy(r, rep, kSpellWordMax);
    }
    return MapTag(tag);
  }
  return -1;
}

int LookupAll(SpellContext& c, const char16_t* w, char16_t* r) {
  const bool cs = (c.options & SPELL_CASE_SENSITIVE) != 0;
  int d = LookUp(c, w, cs, w, r);
  if (d >= 0) return d;
  char16_t v[kSpellWordMax];
  if (cs) {
    if (SpellIsCapital(w[0])) {
      SpellCopy(v, w, kSpellWordMax);
      v[0] = SpellToLower(v[0]);
      if ((d = LookUp(c, v, true, w, r)) >= 0) return d;
    }
    if (AllLettersCapital(w) && (d = LookUp(c, w, false, w, r)) >= 0) return d;
  }
  if (c.options & SPELL_KEEP_CAPITAL_ACCENTS) return 1;
  const int n = SpellLength(w);
  SpellCopy(v, w, kSpellWordMax);
  if (AllCapitals(w)) {
    for (int tries = 0; tries < kMaxAccentCombinations; ++tries) {
      int i = 0;
      for (; i < n; ++i) {
        char16_t next = SpellNextVariant(SpellBaseLetter(w[i]), v[i]);
        if (next) {
          v[i] = next;
          break;
        }
        v[i] = w[i];
      }
      if (i == n) return 1;
      if ((d = LookUp(c, v, cs, w, r)) >= 0) return d;
    }
    return 1;
  }
  if (SpellIsCapital(w[0])) {
    if ((d = LookUp(c, w, cs, w, r)) >= 0) return d;
    const char16_t base = SpellBaseLetter(w[0]);
    for (char16_t x = SpellNextVariant(base, w[0]); x; x = SpellNextVariant(base, x)) {
      v[0] = x;
      if ((d = LookUp(c, v, cs, w, r)) >= 0) return d;
    }
  }
  return 1;
}

// Mixed case: after the first character, a small letter later followed by a
// capital, or a capital with a small letter anywhere else in the word.
bool IsMixed(const char16_t* p) {
  if (!p[0]) return false;
  int j = 1;
  while (p[j] && !SpellIsLetter(p[j])) ++j;
  if (!p[j]) return false;
  if (SpellIsSmall(p[j])) {
    for (int k = j + 1; p[k]; ++k)
      if (SpellIsCapital(p[k])) return true;
    return false;
  }
  if (SpellIsSmall(p[0])) return true;
  for (int k = j + 1; p[k]; ++k)
    if (SpellIsSmall(p[k])) return true;
  return false;
}

bool IgnoredUnchecked(const char16_t* w, bool mixed, std::uint32_t f) {
  if ((f & SPELL_IGNORE_CAPITALISED) && SpellIsCapital(w[0])) return true;
  if ((f & SPELL_IGNORE_MIXED_CASE) && mixed) return true;
  if ((f & SPELL_IGNORE_DIGITS) && HasDigit(w)) return true;
  if ((f & SPELL_IGNORE_ALL_CAPS) && AllCapitals(w)) return true;
  if ((f & SPELL_IGNORE_NO_LETTERS) && !HasLetter(w)) return true;
  if (f & SPELL_IGNORE_DOTTED) {
    bool dot = false, run = false;
    for (int i = 0; w[i]; ++i) {
      dot = dot || w[i] == u'.';
      run = run || (SpellIsWordChar(w[i]) && SpellIsWordChar(w[i + 1]));
    }
    if (dot && run) return true;
  }
  return false;
}

// The answers already found for the parts of one word. A part of a compound
// is checked as a word of its own, compounds included, so the parts of parts
// are tried again and again: without keeping their answers a long unknown
// word would take time exponential in its length. Every part is a piece of
// the word first checked (offset, length); the answer depends on nothing else
// within the one check.
struct PartAnswers {
  short result[kSpellWordMax][kSpellWordMax];  // -1 while not known
};

short CheckPart(const char16_t* p, SpellContext& c, std::uint32_t f, char16_t* r, int n, int* partOffset,
                PartAnswers* answers, int offset);

// A compound's part: p's first `length` characters, at `offset` in the word.
short CompoundPart(const char16_t* p, int length, SpellContext& c, std::uint32_t f, PartAnswers& answers,
                   int offset) {
  if (offset < 0 || length <= 0 || offset + length >= kSpellWordMax)
    return CheckPart(p, c, f, nullptr, 0, nullptr, &answers, -1);
  short& known = answers.result[offset][length];
  if (known < 0) known = CheckPart(p, c, f, nullptr, 0, nullptr, &answers, offset);
  return known;
}

short CheckWord(const char16_t* p, SpellContext& c, std::uint32_t f, char16_t* r, int n, int* partOffset) {
  return CheckPart(p, c, f, r, n, partOffset, nullptr, 0);
}

// offset: where p stands in the word first checked, -1 when not known.
short CheckPart(const char16_t* p, SpellContext& c, std::uint32_t f, char16_t* r, int n, int* partOffset,
                PartAnswers* answers, int offset) {
  const bool mixed = IsMixed(p);
  char16_t w[kSpellWordMax];
  SpellStripPossessive(p, f, w);
  const int len = SpellLength(w);
  if (len == 0) return 0;
  if (r && n > 0) SpellCopy(r, w, n < kSpellWordMax ? n : kSpellWordMax);
  if (IgnoredUnchecked(w, mixed, f)) return 0;

  // The lookups write into a full-size buffer, copied to the caller's at the end.
  char16_t rep[kSpellWordMax];
  SpellCopy(rep, w, kSpellWordMax);
  char16_t* R = r ? rep : nullptr;
  short result = 0;
  if (f & SPELL_LOOKUP) {
    std::uint32_t saved = c.options;
    c.options = f;
    result = static_cast<short>(LookupAll(c, w, R));
    c.options = saved;
  }

  char16_t part[kSpellWordMax];
  // The answers this check keeps for its parts live until it ends: the split
  // at hyphens below asks them too.
  std::unique_ptr<PartAnswers, void (*)(void*)> own(nullptr, &std::free);
  if ((result & SPELL_MISSPELT) && (f & SPELL_COMPOUNDS) && len >= 4) {
    // Two words make a compound, each checked as a word: a part may itself
    // be a compound.
    if (!answers) {
      own.reset(static_cast<PartAnswers*>(std::malloc(sizeof(PartAnswers))));
      if (!own) return SPELL_ERR_MEMORY;
      for (auto& row : own->result)
        for (short& v : row) v = -1;
      answers = own.get();
      offset = 0;
    }
    {
      for (int i = 2; i <= len - 2; ++i) {
        SpellCopyN(part, w, i, kSpellWordMax);
        if (CompoundPart(part, i, c, f, *answers, offset) != 0) continue;
        if (CompoundPart(w + i, len - i, c, f, *answers, offset < 0 ? -1 : offset + i) != 0) continue;
        result &= ~SPELL_MISSPELT;
        break;
      }
    }
  }

  if ((result & SPELL_MISSPELT) && (f & (SPELL_SPLIT_HYPHENS | SPELL_SPLIT_APOSTROPHES))) {
    int k = 0;
    while (w[k] && !((w[k] == u'-' && (f & SPELL_SPLIT_HYPHENS)) ||
                     (SpellIsApostrophe(w[k]) && (f & SPELL_SPLIT_APOSTROPHES))))
      ++k;
    if (w[k] && w[k + 1]) {
      SpellCopyN(part, w, k, kSpellWordMax);
      if (CheckPart(part, c, f, nullptr, 0, nullptr, answers, offset) == 0) {
        int inner = k + 1;
        if (CheckPart(w + k + 1, c, f, nullptr, 0, &inner, answers, offset < 0 ? -1 : offset + k + 1) == 0)
          result &= ~SPELL_MISSPELT;
        else if (partOffset) *partOffset += inner;
      }
    }
  }

  if ((f & SPELL_REPORT_IRREGULAR_CASE) && mixed) {
    result |= SPELL_IRREGULAR_CASE;
    if (R) {
      for (int i = 0; R[i]; ++i) R[i] = SpellToLower(R[i]);
      if (SpellIsCapital(w[0])) R[0] = SpellToUpper(R[0]);
    }
  }
  if ((result & SPELL_MISSPELT) && (f & SPELL_REPORT_DIGITS) && HasDigit(w)) result |= SPELL_HAS_DIGITS;
  if ((f & SPELL_REPORT_NEED_CAPITAL) && (f & SPELL_CASE_SENSITIVE) && (result & SPELL_MISSPELT) &&
      SpellIsSmall(w[0])) {
    char16_t cap[kSpellWordMax], upper[kSpellWordMax];
    SpellCopy(cap, w, kSpellWordMax);
    cap[0] = SpellToUpper(cap[0]);
    SpellCopy(upper, w, kSpellWordMax);
    for (int i = 0; upper[i]; ++i) upper[i] = SpellToUpper(upper[i]);
    if (LookUp(c, cap, true, w, nullptr) >= 0) {
      result |= SPELL_NEEDS_CAPITAL;
      if (R) SpellCopy(R, cap, kSpellWordMax);
    } else if (LookUp(c, upper, true, w, nullptr) >= 0) {
      result |= SPELL_NEEDS_CAPITAL;
      if (R) SpellCopy(R, upper, kSpellWordMax);
    }
  }
  if (!(f & SPELL_KEEP_CAPITAL_ACCENTS) && !(result & SPELL_MISSPELT)) {
    for (int i = 0; w[i]; ++i)
      if (SpellIsCapital(w[i]) && SpellBaseLetter(w[i]) != w[i]) {
        result |= SPELL_MISSPELT;
        break;
      }
  }
  if (R) {
    if (f & SPELL_POSSESSIVES) SpellRestorePossessive(p, R);
    SpellCopy(r, R, n);
  }
  return result;
}

}  // namespace

void SpellStripPossessive(const char16_t* word, std::uint32_t options, char16_t* out) {
  SpellCopy(out, word, kSpellWordMax);
  if (!(options & SPELL_POSSESSIVES)) return;
  int n = SpellLength(out);
  if (n > 1 && IsS(out[n - 1]) && SpellIsApostrophe(out[n - 2])) out[n - 2] = 0;
  else if (n > 1 && SpellIsApostrophe(out[n - 1])) out[n - 1] = 0;
}

void SpellRestorePossessive(const char16_t* checked, char16_t* replacement) {
  const int L = SpellLength(checked);
  if (L < 2) return;
  int n = SpellLength(replacement);
  auto put = [&](char16_t ch) {
    if (n < kSpellWordMax - 1) replacement[n++] = ch, replacement[n] = 0;
  };
  if (SpellIsApostrophe(checked[L - 2]) && IsS(checked[L - 1])) {
    put(checked[L - 2]);
    put(checked[L - 1]);
  } else if (IsS(checked[L - 2]) && SpellIsApostrophe(checked[L - 1])) {
    if (n > 0 && IsS(replacement[n - 1])) {
      put(checked[L - 1]);
    } else {
      put(checked[L - 1]);
      put(checked[L - 2]);
    }
  }
}

void SpellAdaptCase(const char16_t* word, int mode, bool keepAccents, char16_t* replacement) {
  auto capital = [&](char16_t ch) {
    ch = SpellToUpper(ch);
    return keepAccents ? ch : Strip(ch);
  };
  if (mode == 1) {
    int wi = 0;
    for (int i = 0; replacement[i]; ++i) {
      replacement[i] = SpellIsCapital(word[wi]) ? capital(replacement[i]) : SpellToLower(replacement[i]);
      if (word[wi] && word[wi + 1]) ++wi;
    }
  } else {
    int firstSmall = -1;
    for (int i = 0; word[i]; ++i)
      if (SpellIsLetter(word[i]) && !SpellIsCapital(word[i])) {
        firstSmall = i;
        break;
      }
    if (firstSmall >= 0 && SpellIsCapital(word[0]) && replacement[0]) {
      replacement[0] = capital(replacement[0]);
      if (keepAccents) return;
    } else if (firstSmall < 0 && SpellLength(word) >= 2) {
      for (int i = 0; replacement[i]; ++i) replacement[i] = capital(replacement[i]);
    }
  }
  if (!keepAccents)
    for (int i = 0; replacement[i]; ++i) replacement[i] = Strip(replacement[i]);
}

short SpellCheckOneWord(const char16_t* p, SpellContext& c, char16_t* r, int n, int* partOffset) {
  return CheckWord(p, c, c.options, r, n, partOffset);
}
