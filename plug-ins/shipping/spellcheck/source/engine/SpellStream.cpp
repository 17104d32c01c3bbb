// Text streams: what a word is in running text, moving from word to word, the
// edits made in place, and the text checker that judges word after word.
#include <cstdlib>
#include <cstring>

#include "SpellInternal.h"

namespace {

bool WordOrApostrophe(char16_t c) { return SpellIsWordChar(c) || SpellIsApostrophe(c); }

// Stops at the terminator when no word follows, so callers test the unit at the answered index.
// The index passed in must not lie beyond the terminator.
int SkipToWord(const char16_t* text, int i) {
  while (text[i] && !SpellIsWordChar(text[i])) ++i;
  return i;
}

// The word before an index, for repeated words; its start in *start.
int PreviousWord(const char16_t* text, int index, char16_t* out, int* start) {
  out[0] = 0;
  // Walks back over the spaces before the index and then over the run before them. In "the the"
  // with index 4, j goes from 3 to 2 and on to -1, and the word is extracted from 0 with length 3.
  int j = index - 1;
  while (j >= 0 && SpellIsSpace(text[j])) --j;
  if (j < 1) return 0;
  while (j >= 0 && !SpellIsSpace(text[j])) --j;
  int len = SpellExtractWord(text, j + 1, out, kSpellWordMax);
  if (len < 0) {
    out[0] = 0;
    return 0;
  }
  *start = SkipToWord(text, j + 1);
  return len;
}

}  // namespace

// Answers the number of units copied, counted from the word's first character and not from start.
// n includes the terminator, so a longer word is cut at n - 1 units.
int SpellExtractWord(const char16_t* text, int start, char16_t* out, int n) {
  int i = SkipToWord(text, start);
  if (!text[i]) return SPELL_ERR_NOT_FOUND;
  int copied = 0;
  bool dotted = false;
  if (n >= 2) out[copied++] = text[i++];
  while (copied < n - 1 && text[i]) {
    char16_t c = text[i];
    bool ok = WordOrApostrophe(c);
    // A dot or hyphen belongs to the word only between two word characters or apostrophes:
    // "well-known" stays whole, while the dot in "end." stays out. Reading one unit ahead stays
    // within the text, since the current unit is not the terminator.
    if (!ok && (c == u'.' || c == u'-') && i > 0 && WordOrApostrophe(text[i - 1]) && WordOrApostrophe(text[i + 1])) {
      ok = true;
      dotted = dotted || c == u'.';
    }
    if (!ok) break;
    out[copied++] = c;
    ++i;
  }
  if (dotted) {
    // The final dot is taken in only for abbreviations, that is, when no run between the dots is
    // longer than 2. "e.g" followed by a dot becomes "e.g.", but "example.com" at the end of a
    // sentence does not get its dot.
    int run = 0, longest = 0;
    for (int k = 0; k < copied; ++k) {
      run = WordOrApostrophe(out[k]) ? run + 1 : 0;
      if (run > longest) longest = run;
    }
    if (longest <= 2 && text[i] == u'.' && copied < n - 1) out[copied++] = u'.';
  }
  // A closing apostrophe is kept after an s, as in "dogs'", and dropped otherwise as a quotation
  // mark. The length test keeps the look at the unit before it inside the buffer.
  if (copied > 1 && SpellIsApostrophe(out[copied - 1]) && out[copied - 2] != u'S' && out[copied - 2] != u's')
    --copied;
  if (n > 0) out[copied < n ? copied : n - 1] = 0;
  return copied;
}

int SpellFindNextWord(const char16_t* text, int index) {
  int i = SkipToWord(text, index);
  if (!text[i]) return SPELL_ERR_NOT_FOUND;
  char16_t word[kSpellWordMax];
  int len = SpellExtractWord(text, i, word, kSpellWordMax);
  if (len < 0) return SPELL_ERR_NOT_FOUND;
  // A word longer than the buffer is walked in pieces: after 63 units of a 70-letter word the
  // search stands on a letter again and the remaining 7 count as the next word.
  i = SkipToWord(text, i + len);
  return text[i] ? i : SPELL_ERR_NOT_FOUND;
}

// Checks word after word from *position and stops at the first one with a result other than 0,
// leaving its place in *position and its text in word. Answers 64 when the text ends without a
// finding.
short SpellCheckText(const char16_t* text, SpellContext& c, int* position, char16_t* word, int n,
                     char16_t* replacement, int rcap) {
  const std::uint32_t f = c.options;
  char16_t previous[kSpellWordMax] = {};
  int prevStart = 0, prevLength = 0;
  if (f & SPELL_REPORT_REPEATED) prevLength = PreviousWord(text, *position, previous, &prevStart);
  if (*position == 0) *position = SkipToWord(text, 0);
  int len = SpellExtractWord(text, *position, word, n);
  // 64 is none of the SPELL_ result bits in SpellEngine.h, so the end of the text cannot be
  // mistaken for one of them.
  if (len < 0) return 64;
  for (;;) {
    int offset = 0;
    short result = SpellCheckOneWord(word, c, replacement, rcap, &offset);
    if ((f & SPELL_REPORT_REPEATED) && previous[0]) {
      bool same = (f & SPELL_CASE_SENSITIVE) ? SpellCompareExact(word, previous) == 0
                                              : SpellCompareNoCase(word, previous) == 0;
      if (same) {
        // Equal words count as repeated only with nothing but spaces between them. In "the the"
        // the one unit checked is the space at 3; in "the, the" the comma ends the scan.
        bool spacesOnly = true;
        for (int k = *position - 1; k >= prevStart + prevLength && spacesOnly; --k)
          spacesOnly = SpellIsSpace(text[k]);
        if (spacesOnly) result |= SPELL_REPEATED;
      }
    }
    if ((result & SPELL_MISSPELT) && (f & (SPELL_SPLIT_HYPHENS | SPELL_SPLIT_APOSTROPHES))) {
      // An offset outside the word falls back to its start, which keeps both the position and the
      // read below within the word.
      if (offset < 0 || offset >= len) offset = 0;
      *position += offset;
      int k = 0;
      const char16_t* from = word + offset;
      // The part is gathered in its own buffer because its source lies inside word, which is
      // overwritten next. For "well-knwon" with offset 5 and hyphens split, word becomes "knwon"
      // and the position moves on by 5.
      char16_t part[kSpellWordMax];
      while (from[k] && k < kSpellWordMax - 1 && !((from[k] == u'-' && (f & SPELL_SPLIT_HYPHENS)) ||
                                                   (SpellIsApostrophe(from[k]) && (f & SPELL_SPLIT_APOSTROPHES)))) {
        part[k] = from[k];
        ++k;
      }
      part[k] = 0;
      SpellCopy(word, part, n);
    }
    if (result != 0) return result;
    SpellCopy(previous, word, kSpellWordMax);
    prevStart = SkipToWord(text, *position);
    char16_t step[kSpellWordMax];
    // Extracted anew at full size rather than taken from word, which the caller's n may have cut
    // shorter; the step to the next word must not depend on that buffer.
    int stepLen = SpellExtractWord(text, prevStart, step, kSpellWordMax);
    if (stepLen < 0) return 64;
    prevLength = stepLen;
    int next = SkipToWord(text, prevStart + stepLen);
    if (!text[next]) return 64;
    *position = next;
    len = SpellExtractWord(text, next, word, n);
    if (len < 0) return 64;
  }
}

// The text may hold several words; the first finding among them is the answer. Null text and text
// without a finding both give 0.
short SpellCheckWord(short context, const char16_t* text, char16_t* replacement, short capacity) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  if (!text) return 0;
  int position = 0;
  char16_t word[kSpellWordMax];
  short r = SpellCheckText(text, *c, &position, word, kSpellWordMax, replacement, replacement ? capacity : 0);
  return r == 64 ? 0 : r;
}

// ---------------------------------------------------------------- streams

namespace {

// Either error is 0 and both pointers are set, or error holds the code to pass on. The pointers
// lead into growable tables and are meant for use within one call.
struct StreamRef {
  SpellContext* c;
  SpellTextStream* s;
  short error;
};

StreamRef Resolve(short context, short stream) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return {nullptr, nullptr, SPELL_ERR_CONTEXT};
  SpellTextStream* s = SpellStreamOf(c, stream);
  if (!s) return {c, nullptr, SPELL_ERR_STREAM};
  return {c, s, 0};
}

// Lengths and positions are answered as 16-bit values. Without the limit 40000 would turn negative
// and read as an error code; it is answered as 32767 instead.
int Clamp16(int v) { return v > 0x7FFF ? 0x7FFF : v; }

}  // namespace

short SpellOpenText(short context, char16_t* text, int length, int capacity, short copy) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  // The length must stay below the capacity to leave room for the terminator. Both count UTF-16
  // units, not bytes.
  if (capacity <= 0 || length < 0 || length >= capacity || (!text && length > 0)) return SPELL_ERR_RANGE;
  if (!copy && !text) return SPELL_ERR_RANGE;
  int index = -1;
  for (int i = 0; i < c->streams.count; ++i)
    if (!static_cast<SpellTextStream*>(SpellTableAt(c->streams, i))->text) {
      index = i;
      break;
    }
  if (index < 0 && c->streams.count >= 0x7FFF) return SPELL_ERR_MEMORY;
  SpellTextStream s{nullptr, capacity, 0, copy != 0};
  if (copy) {
    s.text = static_cast<char16_t*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(char16_t)));
    if (!s.text) return SPELL_ERR_MEMORY;
    if (length) std::memcpy(s.text, text, static_cast<std::size_t>(length) * sizeof(char16_t));
  } else {
    // Without copying, the stream edits the caller's buffer directly, starting with the terminator
    // below. The buffer must really hold capacity units and outlive the stream.
    s.text = text;
  }
  s.text[length] = 0;
  // A text with an earlier terminator is as long as that.
  s.position = SkipToWord(s.text, 0);
  int at = index < 0 ? SpellTableAppend(c->streams, &s) : SpellTableSet(c->streams, index, &s);
  if (at < 0) {
    if (copy) std::free(s.text);
    return SPELL_ERR_MEMORY;
  }
  return static_cast<short>(at);
}

short SpellCloseText(short context, short stream) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  if (r.s->owned) std::free(r.s->text);
  // The null pointer is what marks the slot free: SpellStreamOf refuses the handle from now on and
  // SpellOpenText may give it out again.
  r.s->text = nullptr;
  return 0;
}

short SpellGetText(short context, short stream, char16_t* out, int capacity) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  SpellCopy(out, r.s->text, capacity);
  return 0;
}

short SpellGetTextInfo(short context, short stream, int* length, int* capacity, int* position, int* wordCount) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  if (length) *length = SpellLength(r.s->text);
  if (capacity) *capacity = r.s->capacity;
  if (position) *position = r.s->position;
  if (wordCount) {
    // Counts from the start of the text, whatever the stream's position, and leaves that position
    // alone.
    int count = 0;
    int i = SkipToWord(r.s->text, 0);
    if (r.s->text[i]) {
      count = 1;
      while ((i = SpellFindNextWord(r.s->text, i)) >= 0) ++count;
    }
    *wordCount = count;
  }
  return 0;
}

short SpellSetTextPosition(short context, short stream, int position) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  // The end of the text is refused too, so no position can be set in an empty text. A position
  // inside a word is accepted, and extraction then yields the rest of that word.
  if (position < 0 || position >= SpellLength(r.s->text)) return SPELL_ERR_RANGE;
  r.s->position = position;
  return 0;
}

short SpellGetCurrentWord(short context, short stream, char16_t* out, short capacity) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  char16_t word[kSpellWordMax];
  int len = SpellExtractWord(r.s->text, r.s->position, word, kSpellWordMax);
  if (len < 0) {
    if (out && capacity > 0) out[0] = 0;
    return SPELL_ERR_NOT_FOUND;
  }
  SpellCopy(out, word, capacity);
  // The length is that of the extracted word, even when a smaller buffer received only part of it.
  return static_cast<short>(len);
}

short SpellNextWord(short context, short stream) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  int next = SpellFindNextWord(r.s->text, r.s->position);
  if (next < 0) {
    // After the last word the position moves to the end, so SpellGetCurrentWord finds nothing
    // there and further calls keep answering not found.
    r.s->position = SpellLength(r.s->text);
    return SPELL_ERR_NOT_FOUND;
  }
  r.s->position = next;
  return 0;
}

// The word extracted from the stream's position: its length counted from the
// position (never past the text's end), and the text's length.
static short CurrentSpan(const SpellTextStream& s, int& length, int& len) {
  length = SpellLength(s.text);
  const int pos = s.position;
  // The position can lie past the end when the text is the caller's own buffer and was shortened
  // from outside.
  if (pos < 0 || pos > length) return SPELL_ERR_RANGE;
  char16_t word[kSpellWordMax];
  len = SpellExtractWord(s.text, pos, word, kSpellWordMax);
  if (len < 0) return SPELL_ERR_NOT_FOUND;
  if (pos + len > length) len = length - pos;
  return 0;
}

short SpellReplaceWord(short context, short stream, const char16_t* text) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  char16_t* t = r.s->text;
  const int pos = r.s->position;
  int length = 0, len = 0;
  if (short rc = CurrentSpan(*r.s, length, len)) return rc;
  const int insert = SpellLength(text);
  const int newLength = length - len + insert;
  // Checked before anything moves, so a refused replacement leaves the text unchanged.
  if (newLength >= r.s->capacity) return SPELL_ERR_RANGE;
  // The tail moves first, terminator included, or a longer replacement would overwrite it.
  // Replacing "teh" in "a teh b" with 5 letters moves 7 - 2 - 3 + 1 = 3 units and gives length 9.
  // The position stays at the start of the new text.
  std::memmove(t + pos + insert, t + pos + len, static_cast<std::size_t>(length - pos - len + 1) * sizeof(char16_t));
  if (insert) std::memcpy(t + pos, text, static_cast<std::size_t>(insert) * sizeof(char16_t));
  return static_cast<short>(Clamp16(newLength));
}

short SpellDeleteCurrentWord(short context, short stream, char16_t* deleted, short capacity) {
  StreamRef r = Resolve(context, stream);
  if (r.error) return r.error;
  char16_t* t = r.s->text;
  const int pos = r.s->position;
  int length = 0, len = 0;
  if (short rc = CurrentSpan(*r.s, length, len)) return rc;
  const int end = pos + len;
  int s = pos;
  while (s > 0 && SpellIsSpace(t[s - 1])) --s;
  // The spaces before the word go with it and are part of what is handed back. This copy must come
  // before the move, which overwrites them.
  if (deleted && capacity > 0) SpellCopyN(deleted, t + s, end - s, capacity);
  std::memmove(t + s, t + end, static_cast<std::size_t>(length - end + 1) * sizeof(char16_t));
  while (t[s] && SpellIsSpace(t[s])) ++s;
  // The position ends on the text after the gap. Deleting "bad" from "a bad day" removes units 1
  // to 4, leaves "a day" and answers 2, the start of "day".
  r.s->position = s;
  return static_cast<short>(Clamp16(s));
}
