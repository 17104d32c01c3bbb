// Suggestions: candidates from every lexicon scored by spelling similarity
// (a letter matrix over base letters) and by sound (a phonetic code), kept in
// a bounded list, with the user's change entries, exclusions and splits.
#include <cstdlib>
#include <new>

#include "SpellInternal.h"

namespace {

// Similarity of the base letters 'A' to 'Z' (row: the word's letter, column:
// the candidate's).
constexpr signed char kLetterMatrix[26][26] = {
    {100, 0, 5, 15, 40, 0, 0, 0, 20, 0, 0, 0, 0, 0, 40, 0, 40, 0, 20, 0, 20, 0, 20, 0, 0, 0},
    {0, 100, 0, 15, 0, 5, 10, 15, 0, 0, 0, 5, 0, 20, 10, 20, 5, 0, 0, 10, 0, 20, 0, 0, 0, 0},
    {5, 0, 100, 20, 20, 10, 0, 0, 0, 0, 20, 0, 0, 0, 10, 0, 20, 0, 10, 0, 0, 20, 0, 20, 0, 20},
    {15, 15, 20, 100, 10, 20, 0, 0, 0, 0, 0, 5, 0, 0, 5, 5, 5, 5, 20, 20, 0, 0, 5, 10, 0, 0},
    {40, 0, 20, 10, 100, 0, 0, 0, 20, 0, 0, 0, 0, 0, 40, 0, 0, 20, 10, 5, 20, 0, 20, 0, 5, 0},
    {0, 5, 10, 20, 0, 100, 20, 0, 5, 0, 0, 0, 0, 0, 0, 5, 0, 10, 10, 10, 0, 30, 0, 0, 0, 0},
    {0, 10, 0, 0, 0, 20, 100, 20, 0, 20, 0, 0, 0, 0, 0, 0, 5, 5, 0, 10, 0, 10, 0, 0, 5, 0},
    {0, 15, 0, 0, 0, 0, 20, 100, 0, 20, 20, 10, 0, 10, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 10, 0},
    {20, 0, 0, 0, 20, 5, 0, 0, 100, 25, 10, 25, 0, 0, 40, 0, 0, 0, 0, 5, 40, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 20, 20, 25, 100, 20, 0, 10, 10, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0},
    {0, 0, 20, 0, 0, 0, 0, 20, 10, 20, 100, 30, 10, 0, 5, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 5, 0, 5, 0, 0, 0, 10, 25, 0, 30, 100, 0, 0, 5, 0, 0, 5, 0, 20, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 100, 60, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0},
    {0, 20, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 60, 100, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0},
    {40, 10, 10, 5, 40, 0, 0, 0, 40, 0, 5, 0, 0, 0, 100, 30, 20, 0, 0, 0, 20, 0, 10, 0, 0, 0},
    {0, 20, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 30, 100, 20, 0, 0, 20, 0, 0, 0, 0, 0, 0},
    {40, 5, 20, 5, 0, 0, 5, 0, 0, 0, 20, 0, 0, 0, 20, 20, 100, 0, 0, 0, 0, 0, 20, 0, 0, 0},
    {0, 0, 0, 5, 20, 10, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 100, 0, 20, 0, 0, 0, 0, 0, 0},
    {20, 0, 10, 20, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 10, 20, 0, 25},
    {0, 10, 20, 5, 10, 10, 0, 0, 5, 0, 0, 20, 0, 0, 0, 20, 0, 20, 0, 100, 0, 0, 0, 0, 20, 0},
    {20, 0, 0, 0, 20, 0, 0, 5, 40, 10, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0, 100, 20, 10, 0, 20, 0},
    {0, 20, 20, 0, 0, 30, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 100, 20, 0, 10, 0},
    {20, 0, 0, 5, 20, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 20, 0, 10, 0, 10, 20, 100, 0, 0, 0},
    {0, 0, 20, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 100, 0, 20},
    {0, 0, 0, 0, 5, 0, 5, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 10, 0, 0, 100, 0},
    {0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 0, 0, 0, 0, 20, 0, 100},
};

struct Suggestion {
  char16_t word[kSpellWordMax];
  short score;
};

struct SuggestionList {
  Suggestion* entries;
  int capacity;
  int count;
};

int Find(const SuggestionList& list, const char16_t* word) {
  for (int i = 0; i < list.count; ++i)
    if (SpellCompareExact(list.entries[i].word, word) == 0) return i;
  return -1;
}

void RemoveAt(SuggestionList& list, int i) {
  for (; i + 1 < list.count; ++i) list.entries[i] = list.entries[i + 1];
  --list.count;
}

void Add(SuggestionList& list, const char16_t* word, int score) {
  if (list.capacity == 0) return;
  if (list.count == list.capacity && list.entries[list.count - 1].score >= score) return;
  if (Find(list, word) >= 0) return;
  int at = 0;
  while (at < list.count && list.entries[at].score >= score) ++at;
  int last = list.count < list.capacity ? list.count : list.capacity - 1;
  for (int i = last; i > at; --i) list.entries[i] = list.entries[i - 1];
  SpellCopy(list.entries[at].word, word, kSpellWordMax);
  list.entries[at].score = static_cast<short>(score > 0x7FFF ? 0x7FFF : score);
  if (list.count < list.capacity) ++list.count;
}

void Remove(SuggestionList& list, const char16_t* word) {
  int i = Find(list, word);
  if (i >= 0) RemoveAt(list, i);
}

bool SameBase(char16_t a, char16_t b) { return a && b && SpellBaseLetter(a) == SpellBaseLetter(b); }

bool Soft(char16_t c) { return c == u'e' || c == u'i' || c == u'y'; }
bool Vowel(char16_t c) { return c && (SpellCharClass(c) & 0x41) == 0x41; }

using ScoreFunction = int (*)(const char16_t*, const char16_t*);

struct Collect {
  const char16_t* word;
  ScoreFunction score;
  SuggestionList* list;
};

bool CollectVisit(const char16_t* candidate, int, void* user) {
  auto& c = *static_cast<Collect*>(user);
  int s = c.score(c.word, candidate);
  if (s > 0) Add(*c.list, candidate, s);
  return false;
}

void CollectCandidates(const SpellLexiconSlot& slot, const char16_t* p, int breadth, ScoreFunction score,
                       SuggestionList& list) {
  if (slot.kind == kSpellKindMemory || slot.kind == kSpellKindText) {
    auto& lex = *static_cast<SpellEditableLexicon*>(slot.data);
    for (int i = 0; i < lex.entries.count; ++i) {
      auto* e = static_cast<SpellEntry*>(SpellTableAt(lex.entries, i));
      switch (e->tag) {
        case 'A':
        case 'C':
        case 'a':
        case 'c':
          if (e->replacement && SpellCompareExact(e->word, p) == 0) {
            Remove(list, e->replacement);
            Add(list, e->replacement, 99);
          }
          break;
        case 'e':
          Remove(list, e->word);
          break;
        case 'i': {
          int s = score(p, e->word);
          if (s > 0) Add(list, e->word, s);
          break;
        }
        default:
          break;
      }
    }
    return;
  }
  if (slot.kind != kSpellKindCompressed) return;
  auto& lex = *static_cast<SpellCompressedLexicon*>(slot.data);
  char16_t head[4] = {};
  SpellCopyN(head, p, 3, 4);
  Collect collect{p, score, &list};
  for (int i = 0; i < lex.blockCount; ++i) {
    SpellBlockEntry& b = lex.blocks[i];
    char16_t key[4] = {b.key[0], b.key[1], b.key[2], 0};
    if (b.key[2] == 0) {
      int s = score(p, key);
      if (s > 0) Add(list, key, s);
      continue;
    }
    if (score(head, key) < 100 - breadth) continue;
    if (SpellLoadBlock(lex, b) < 0) return;
    SpellDecodeBlock(lex, b, CollectVisit, &collect);
  }
}

}  // namespace

int SpellTypingScore(const char16_t* p, const char16_t* q) {
  if (!p || !*p) return 0;
  int s = 0, n = 0, i = 0, j = 0;
  while (p[i] && q[j]) {
    const char16_t p0 = p[i], q0 = q[j];
    if (p0 == q0) {
      s += 100;
      ++i, ++j;
    } else if (SpellBaseLetter(p0) == SpellBaseLetter(q0)) {
      if (SpellIsSmall(p0) != SpellIsSmall(q0)) s += 95;
      if (SpellToLower(p0) != SpellToLower(q0)) s += 90;
      ++i, ++j;
    } else {
      const char16_t p1 = p[i + 1], q1 = q[j + 1];
      if (SameBase(p0, q1) && SameBase(p1, q0)) {
        s += 120;
        i += 2, j += 2;
        ++n;
      } else if (SameBase(q0, p1)) {
        s += 50;
        ++i;
      } else if (SameBase(p0, q1)) {
        s += 50;
        ++j;
      } else {
        const char16_t a = SpellBaseLetter(p0), b = SpellBaseLetter(q0);
        if (SpellIsLetter(p0) && SpellIsLetter(q0) && a >= u'A' && a <= u'Z' && b >= u'A' && b <= u'Z')
          s += kLetterMatrix[a - u'A'][b - u'A'];
        ++i, ++j;
      }
    }
    ++n;
  }
  if (s <= 0) return 0;
  for (; p[i]; ++i) s += 50, ++n;
  for (; q[j]; ++j) s += 50, ++n;
  return s / n;
}

void SpellSoundCode(const char16_t* w, char16_t* out, int capacity) {
  int o = 0;
  auto put = [&](const char* code) {
    for (; *code; ++code)
      if (o < capacity - 1) out[o++] = static_cast<char16_t>(*code);
  };
  auto at = [&](int k) -> char16_t {
    for (int m = 0; m < k; ++m)
      if (!w[m]) return 0;
    return w[k];
  };
  int i = 0;
  switch (w[0]) {
    case u'a':
      if (at(1) == u'e') put("E"), i = 2;
      else put("A"), i = 1;
      break;
    case u'e': put("E"), i = 1; break;
    case u'i': put("I"), i = 1; break;
    case u'o': put("O"), i = 1; break;
    case u'u': put("U"), i = 1; break;
    case u'g':
    case u'k':
    case u'p':
      if (at(1) == u'n') put("N"), i = 2;
      break;
    case u'w':
      if (at(1) == u'r') put("R"), i = 2;
      if (at(i) && at(i + 1) == u'h') put("H"), i += 2;
      break;
    case u'x': put("S"), i = 1; break;
    default: break;
  }
  while (at(i)) {
    char16_t c = at(i), c1 = at(i + 1);
    if (c1 == c) {
      // The pair is coded (cc, gg) or taken once; either way the character
      // after it goes straight to the rules below, not to this test again.
      if (c == u'c') put("KK"), i += 2;
      else if (c == u'g') put("K"), i += 2;
      else ++i;
      c = at(i), c1 = at(i + 1);
      if (!c) break;
    }
    const char16_t c2 = c1 ? at(i + 2) : 0;
    switch (c) {
      case u'b': put("B"), ++i; break;
      case u'f':
      case u'v': put("F"), ++i; break;
      case u'j': put("J"), ++i; break;
      case u'k':
      case u'q': put("K"), ++i; break;
      case u'l': put("L"), ++i; break;
      case u'n': put("N"), ++i; break;
      case u'r': put("R"), ++i; break;
      case u'z': put("S"), ++i; break;
      case u'c':
        if (c1 == u'i' && c2 == u'a') put("X"), i += 3;
        else if (Soft(c1)) put("S"), i += 2;
        else put("K"), i += (c1 == u'k') ? 2 : 1;
        break;
      case u'd':
        if (c1 == u'g' && Soft(c2)) put("J"), i += 3;
        else put("T"), ++i;
        break;
      case u'g':
        if (c1 == u'h' && (c2 == 0 || Vowel(c2))) put("K"), i += 2;
        else if (c1 == u'n') put("N"), i += 2;
        else if (c1 == u'g') put("K"), i += 2;
        else if (Soft(c1)) put("J"), i += 2;
        else put("K"), ++i;
        break;
      case u'h':
        if (!(i > 0 && Vowel(w[i - 1]) && !Vowel(c1))) put("H");
        ++i;
        break;
      case u'm':
        put("M");
        i += (c1 == u'b' && c2 == 0) ? 2 : 1;
        break;
      case u'p':
        if (c1 == u'h') put("F"), i += 2;
        else put("P"), ++i;
        break;
      case u's':
        if (c1 == u'h') put("X"), i += 2;
        else if (c1 == u'i' && (c2 == u'o' || c2 == u'a')) put("X"), i += 3;
        else if (c1 == u'c' && c2 == u'h') put("SK"), i += 3;
        else put("S"), ++i;
        break;
      case u't':
        if (c1 == u'h') put("0"), i += 2;
        else if (c1 == u'i' && (c2 == u'o' || c2 == u'a')) put("X"), i += 3;
        else if (c1 == u'c' && c2 == u'h') put("X"), i += 3;
        else put("T"), ++i;
        break;
      case u'w':
        if (Vowel(c1)) put("W");
        ++i;
        break;
      case u'y':
        if (Vowel(c1)) put("Y");
        ++i;
        break;
      case u'x': put("KS"), ++i; break;
      default: ++i; break;
    }
  }
  if (capacity > 0) out[o] = 0;
}

int SpellSoundScore(const char16_t* p, const char16_t* q) {
  char16_t lp[kSpellWordMax], lq[kSpellWordMax], cp[2 * kSpellWordMax], cq[2 * kSpellWordMax];
  SpellCopy(lp, p, kSpellWordMax);
  SpellCopy(lq, q, kSpellWordMax);
  for (int i = 0; lp[i]; ++i) lp[i] = SpellToLower(lp[i]);
  for (int i = 0; lq[i]; ++i) lq[i] = SpellToLower(lq[i]);
  SpellSoundCode(lp, cp, 2 * kSpellWordMax);
  SpellSoundCode(lq, cq, 2 * kSpellWordMax);
  for (int i = 0;; ++i) {
    if (!cp[i] || !cq[i]) break;
    if (cp[i] != cq[i]) return 0;
  }
  return SpellTypingScore(p, q);
}

short SpellSuggest(short context, const char16_t* word, short breadth, char16_t* out, int capacity, short* scores,
                   short maxCount) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  if (capacity > 0 && out) out[0] = 0;
  if (maxCount < 0) maxCount = 0;
  if (breadth < 0) breadth = 0;
  if (breadth > 100) breadth = 100;
  SuggestionList list{nullptr, maxCount, 0};
  if (maxCount > 0) {
    list.entries = static_cast<Suggestion*>(std::malloc(sizeof(Suggestion) * maxCount));
    if (!list.entries) return SPELL_ERR_MEMORY;
  }
  char16_t p[kSpellWordMax];
  SpellCopy(p, word ? word : u"", kSpellWordMax);
  char16_t stripped[kSpellWordMax];
  SpellStripPossessive(p, c->options, stripped);
  if (stripped[0] && maxCount > 0) {
    for (int i = c->lexicons.count - 1; i >= 0; --i) {
      auto& slot = *static_cast<SpellLexiconSlot*>(SpellTableAt(c->lexicons, i));
      if (c->options & SPELL_SUGGEST_TYPING) CollectCandidates(slot, p, breadth, SpellTypingScore, list);
      if (c->options & SPELL_SUGGEST_PHONETIC) CollectCandidates(slot, p, breadth, SpellSoundScore, list);
    }
    if (c->options & SPELL_SUGGEST_SPLITS) {
      const int len = SpellLength(p);
      for (int k = 2; k <= len - 2; ++k) {
        char16_t split[kSpellWordMax + 1];
        SpellCopyN(split, p, k, kSpellWordMax);
        if (SpellCheckWord(context, split, nullptr, 0) != 0) continue;
        if (SpellCheckWord(context, p + k, nullptr, 0) != 0) continue;
        split[k] = u' ';
        SpellCopy(split + k + 1, p + k, kSpellWordMax - k);
        if (SpellLength(split) >= kSpellWordMax) continue;
        Add(list, split, SpellTypingScore(p, split));
      }
    }
    const bool keep = (c->options & SPELL_KEEP_CAPITAL_ACCENTS) != 0;
    for (int i = 0; i < list.count;) {
      SpellAdaptCase(p, 0, keep, list.entries[i].word);
      SpellRestorePossessive(p, list.entries[i].word);
      if (i > 0 && SpellCompareExact(list.entries[i].word, list.entries[i - 1].word) == 0) {
        RemoveAt(list, i);
        continue;
      }
      ++i;
    }
  }
  short rc = 0;
  int used = 0;
  for (int i = 0; i < list.count; ++i) {
    int len = SpellLength(list.entries[i].word);
    if (!out || used + len + 1 >= capacity) {
      rc = SPELL_ERR_RANGE;
      break;
    }
    SpellCopy(out + used, list.entries[i].word, len + 1);
    used += len + 1;
    if (scores) scores[i] = list.entries[i].score;
  }
  if (out && used < capacity) out[used] = 0;
  std::free(list.entries);
  return rc;
}
