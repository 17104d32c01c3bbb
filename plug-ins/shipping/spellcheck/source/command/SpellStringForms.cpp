#include "command/SpellStringForms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A NUL-terminated copy of the string's units.
std::vector<char16_t> Wide(const TXString& s) {
  std::vector<char16_t> w(s.GetData(), s.GetData() + s.GetLength());
  w.push_back(0);
  return w;
}

}  // namespace

short SpellAddWordStr(short context, short lexicon, const TXString& word, int tag, const TXString& replacement) {
  auto w = Wide(word);
  auto r = Wide(replacement);
  return SpellAddWord(context, lexicon, w.data(), tag, replacement.IsEmpty() ? nullptr : r.data());
}

short SpellLookupWordStr(short context, short lexicon, const TXString& word, TXString& replacement, short capacity) {
  capacity = std::min<short>(capacity, 64);
  auto w = Wide(word);
  char16_t r[64] = {};
  short rc = SpellLookupWord(context, lexicon, w.data(), capacity > 0 ? r : nullptr, capacity);
  replacement = rc > 0 ? TXString(r) : TXString();
  return rc;
}

short SpellCheckWordStr(short context, const TXString& text, short) {
  auto w = Wide(text);
  return SpellCheckWord(context, w.data(), nullptr, 0);
}

short SpellSuggestStr(short context, const TXString& word, short breadth, TXStringArray& out, int capacity,
                      short* scores, short maxCount) {
  if (capacity <= 0) return SPELL_ERR_RANGE;
  auto* buffer = static_cast<char16_t*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(char16_t)));
  if (!buffer) return -1;
  auto w = Wide(word);
  short rc = SpellSuggest(context, w.data(), breadth, buffer, capacity, scores, maxCount);
  bool any = false;
  for (const char16_t* p = buffer; p < buffer + capacity && *p; p += std::char_traits<char16_t>::length(p) + 1) {
    out.Append(TXString(p));
    any = true;
  }
  if (!any) out.Append(TXString());
  std::free(buffer);
  return rc;
}

short SpellOpenTextStr(short context, const TXString& text, int length, int capacity, short copy) {
  // The wide text lives only until this returns: a stream that kept it in
  // place would point at freed memory, so only a copying stream is opened.
  if (!copy) return SPELL_ERR_RANGE;
  auto w = Wide(text);
  if (length > static_cast<int>(text.GetLength())) length = static_cast<int>(text.GetLength());
  return SpellOpenText(context, w.data(), length, capacity, copy);
}

short SpellGetTextStr(short context, short stream, TXString& out, int capacity) {
  if (capacity <= 0) {
    out = TXString();
    return SPELL_ERR_RANGE;
  }
  std::vector<char16_t> buffer(static_cast<std::size_t>(capacity), 0);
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
  auto w = Wide(text);
  return SpellReplaceWord(context, stream, w.data());
}
