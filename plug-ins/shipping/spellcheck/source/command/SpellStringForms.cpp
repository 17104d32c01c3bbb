/*
 * Adapts the engine's calls on NUL-terminated char16_t buffers to TXString. An input is copied
 * into a Wide that lives for one call, so a pointer into it must not be kept afterwards. Results
 * arrive in a zeroed stack or heap buffer and become strings depending on the engine's code, which
 * is then returned unchanged. Context, lexicon and stream numbers pass straight through, and no
 * state is kept here between calls.
 */
#include "command/SpellStringForms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A buffer of units from the C heap, freed with it: a failed allocation is
// answered -1 as the engine's own operations answer, never thrown.
struct Units {
  // A count of 0 still asks for one unit, so a null p can only mean that the allocation failed.
  explicit Units(std::size_t n) : p(static_cast<char16_t*>(std::calloc(n ? n : 1, sizeof(char16_t)))) {}
  ~Units() { std::free(p); }
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;
  char16_t* data() const { return p; }
  char16_t* p;
};

// A NUL-terminated copy of the string's units (null data when out of memory).
struct Wide : Units {
  // The extra unit stays zero from calloc and ends the string: five units of text take six.
  explicit Wide(const TXString& s) : Units(s.GetLength() + 1) {
    if (p && s.GetLength()) std::memcpy(p, s.GetData(), s.GetLength() * sizeof(char16_t));
  }
};

constexpr short kNoMemory = -1;

}  // namespace

short SpellAddWordStr(short context, short lexicon, const TXString& word, int tag, const TXString& replacement) {
  Wide w(word), r(replacement);
  if (!w.data() || !r.data()) return kNoMemory;
  return SpellAddWord(context, lexicon, w.data(), tag, replacement.IsEmpty() ? nullptr : r.data());
}

short SpellLookupWordStr(short context, short lexicon, const TXString& word, TXString& replacement, short capacity) {
  capacity = std::min<short>(capacity, 64);
  Wide w(word);
  if (!w.data()) return kNoMemory;
  char16_t r[64] = {};
  short rc = SpellLookupWord(context, lexicon, w.data(), capacity > 0 ? r : nullptr, capacity);
  // Zero or a negative code clears the caller's string, so nothing from an earlier look-up
  // remains; the two getters below keep their text on 0.
  replacement = rc > 0 ? TXString(r) : TXString();
  return rc;
}

short SpellCheckWordStr(short context, const TXString& text, short) {
  Wide w(text);
  if (!w.data()) return kNoMemory;
  return SpellCheckWord(context, w.data(), nullptr, 0);
}

short SpellSuggestStr(short context, const TXString& word, short breadth, TXStringArray& out, int capacity,
                      short* scores, short maxCount) {
  if (capacity <= 0) return SPELL_ERR_RANGE;
  auto* buffer = static_cast<char16_t*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(char16_t)));
  if (!buffer) return kNoMemory;
  Wide w(word);
  if (!w.data()) {
    std::free(buffer);
    return kNoMemory;
  }
  short rc = SpellSuggest(context, w.data(), breadth, buffer, capacity, scores, maxCount);
  bool any = false;
  // Suggestions lie end to end, each closed by a NUL, and an empty one ends the list. With "cat"
  // and "cart" p moves from 0 to 4 to 9 and stops at the zero there; the capacity test ends a list
  // that fills the buffer.
  for (const char16_t* p = buffer; p < buffer + capacity && *p; p += std::char_traits<char16_t>::length(p) + 1) {
    out.Append(TXString(p));
    any = true;
  }
  // The caller's list is appended to, not cleared, and gains an empty entry when nothing was
  // suggested.
  if (!any) out.Append(TXString());
  std::free(buffer);
  return rc;
}

short SpellOpenTextStr(short context, const TXString& text, int length, int capacity, short copy) {
  // The wide text lives only until this returns: a stream that kept it in
  // place would point at freed memory, so only a copying stream is opened.
  if (!copy) return SPELL_ERR_RANGE;
  Wide w(text);
  if (!w.data()) return kNoMemory;
  if (length > static_cast<int>(text.GetLength())) length = static_cast<int>(text.GetLength());
  return SpellOpenText(context, w.data(), length, capacity, copy);
}

short SpellGetTextStr(short context, short stream, TXString& out, int capacity) {
  if (capacity <= 0) {
    out = TXString();
    return SPELL_ERR_RANGE;
  }
  Units buffer(static_cast<std::size_t>(capacity));
  if (!buffer.data()) {
    out = TXString();
    return kNoMemory;
  }
  short rc = SpellGetText(context, stream, buffer.data(), capacity);
  out = rc >= 0 ? TXString(buffer.data()) : TXString();
  return rc;
}

short SpellGetCurrentWordStr(short context, short stream, TXString& out, short capacity) {
  capacity = std::min<short>(capacity, 64);
  char16_t w[64] = {};
  short rc = SpellGetCurrentWord(context, stream, w, capacity);
  out = rc >= 0 ? TXString(w) : TXString();
  return rc;
}

short SpellReplaceWordStr(short context, short stream, const TXString& text) {
  Wide w(text);
  if (!w.data()) return kNoMemory;
  return SpellReplaceWord(context, stream, w.data());
}
