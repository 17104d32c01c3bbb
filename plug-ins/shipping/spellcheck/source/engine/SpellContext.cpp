// Growable tables, contexts, options and the lexicon operations that pick the
// lexicon's kind.
#include <cstdlib>
#include <cstring>
#include <new>

#include "SpellInternal.h"

// ---------------------------------------------------------------- SpellTable

bool SpellTableInit(SpellTable& t, int elementSize) {
  t.elementSize = elementSize;
  t.count = 0;
  t.data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(elementSize) * 4));
  // A failed allocation leaves a null pointer with count and capacity 0, a state from which
  // Reserve can still grow the table later.
  t.capacity = t.data ? 4 : 0;
  return t.data != nullptr;
}

// Frees the table's own storage only. Whatever the elements own, such as a slot's lexicon or a
// stream's copied text, must be freed first, as SpellCloseContext does.
void SpellTableRelease(SpellTable& t) {
  std::free(t.data);
  t.data = nullptr;
  t.count = t.capacity = 0;
}

// Keeps the storage for reuse and forgets the elements without releasing anything they own.
void SpellTableClear(SpellTable& t) { t.count = 0; }

// Answers null for an index outside 0 to count - 1, which lets the handle functions below pass in
// a caller's number unchecked, negative ones included.
void* SpellTableAt(const SpellTable& t, int index) {
  if (index < 0 || index >= t.count) return nullptr;
  return t.data + static_cast<std::size_t>(index) * t.elementSize;
}

namespace {

// Grows to half as much again as is needed, so that a run of appends does not copy every time:
// needing 5 elements makes room for 5 + 2 = 7. The old block is freed only after the new one is
// filled, and when memory runs out the table stays as it was.
bool Reserve(SpellTable& t, int needed) {
  if (needed <= t.capacity) return true;
  int grown = needed + needed / 2;
  auto* data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(grown) * t.elementSize));
  if (!data) return false;
  if (t.count) std::memcpy(data, t.data, static_cast<std::size_t>(t.count) * t.elementSize);
  std::free(t.data);
  t.data = data;
  t.capacity = grown;
  return true;
}

}  // namespace

int SpellTableAppend(SpellTable& t, const void* element) { return SpellTableInsert(t, t.count, element); }

// An index equal to count appends. The element must not lie in this same table: Reserve may free
// the old storage before the element is copied, and the shift may move it.
int SpellTableInsert(SpellTable& t, int index, const void* element) {
  if (index < 0 || index > t.count) return SPELL_ERR_RANGE;
  if (!Reserve(t, t.count + 1)) return SPELL_ERR_MEMORY;
  unsigned char* at = t.data + static_cast<std::size_t>(index) * t.elementSize;
  // Moves the tail up one place, within overlapping memory, hence memmove. Inserting at 1 into 4
  // elements moves 3 of them; inserting at the end moves none.
  std::memmove(at + t.elementSize, at, static_cast<std::size_t>(t.count - index) * t.elementSize);
  std::memcpy(at, element, t.elementSize);
  ++t.count;
  return index;
}

// Unlike SpellTableInsert, this accepts an index past the end and extends the table up to it. For
// an index below count there is nothing to reserve, so overwriting an existing element cannot
// fail.
int SpellTableSet(SpellTable& t, int index, const void* element) {
  if (index < 0) return SPELL_ERR_RANGE;
  if (!Reserve(t, index + 1)) return SPELL_ERR_MEMORY;
  if (index >= t.count) {
    // Clears the gap along with the new element's place. With count 2 and index 5, elements 2 to 5
    // are zeroed and count becomes 6.
    std::memset(t.data + static_cast<std::size_t>(t.count) * t.elementSize, 0,
                static_cast<std::size_t>(index + 1 - t.count) * t.elementSize);
    t.count = index + 1;
  }
  std::memcpy(t.data + static_cast<std::size_t>(index) * t.elementSize, element, t.elementSize);
  return index;
}

// The elements after the removed one move down and change index. Tables whose indices serve as
// handles (contexts, lexicons, streams) therefore mark an element free instead of removing it.
int SpellTableRemove(SpellTable& t, int index) {
  if (index < 0 || index >= t.count) return SPELL_ERR_RANGE;
  unsigned char* at = t.data + static_cast<std::size_t>(index) * t.elementSize;
  std::memmove(at, at + t.elementSize, static_cast<std::size_t>(t.count - index - 1) * t.elementSize);
  --t.count;
  return index;
}

// ---------------------------------------------------------------- contexts

namespace {

SpellTable gContexts;  // SpellContext; created on the first open, never released

// The kind decides which type the untyped data pointer really has, so the two must be set
// together. A slot that is already free matches neither branch and can be passed in harmlessly.
void FreeSlot(SpellLexiconSlot& slot) {
  if (slot.kind == kSpellKindMemory || slot.kind == kSpellKindText)
    SpellFreeEditable(static_cast<SpellEditableLexicon*>(slot.data));
  else if (slot.kind == kSpellKindCompressed)
    SpellFreeCompressed(static_cast<SpellCompressedLexicon*>(slot.data));
  slot.kind = kSpellKindFree;
  slot.data = nullptr;
}

// A free slot (reused) or a new one; answers its index or SPELL_ERR_MEMORY.
int TakeSlot(SpellContext& c) {
  // The slot found here stays marked free until the caller stores a lexicon in it. A caller that
  // fails afterwards has nothing to undo, and the next call finds the same slot again.
  for (int i = 0; i < c.lexicons.count; ++i)
    if (static_cast<SpellLexiconSlot*>(SpellTableAt(c.lexicons, i))->kind == kSpellKindFree) return i;
  // Indices are handed out as 16-bit handles whose negative values mean errors, so the highest
  // index given out is 0x7FFE.
  if (c.lexicons.count >= 0x7FFF) return SPELL_ERR_MEMORY;
  SpellLexiconSlot free{kSpellKindFree, nullptr};
  return SpellTableAppend(c.lexicons, &free);
}

// A path that does not fit is refused rather than cut: the cut path would
// name another file, and the lexicon's writes would go there.
bool PathFits(const char* path) { return std::strlen(path) <= static_cast<std::size_t>(SPELL_MAX_PATH); }

}  // namespace

// A closed context keeps its element in the table, so the index alone proves nothing and inUse
// must be checked too. The pointer goes stale once SpellOpenContext makes the table grow.
SpellContext* SpellContextOf(short context) {
  auto* c = static_cast<SpellContext*>(SpellTableAt(gContexts, context));
  return (c && c->inUse) ? c : nullptr;
}

// Answers null both for an index out of range and for a slot whose lexicon never finished opening,
// since that slot is still marked free.
SpellLexiconSlot* SpellSlotOf(SpellContext* c, short lexicon) {
  auto* slot = static_cast<SpellLexiconSlot*>(SpellTableAt(c->lexicons, lexicon));
  return (slot && slot->kind != kSpellKindFree) ? slot : nullptr;
}

SpellTextStream* SpellStreamOf(SpellContext* c, short stream) {
  auto* s = static_cast<SpellTextStream*>(SpellTableAt(c->streams, stream));
  return (s && s->text) ? s : nullptr;
}

short SpellOpenContext() {
  // Testing the storage rather than a separate flag means that a failed first attempt is simply
  // tried again at the next open.
  if (!gContexts.data && !SpellTableInit(gContexts, sizeof(SpellContext))) return SPELL_ERR_MEMORY;
  int index = -1;
  for (int i = 0; i < gContexts.count; ++i)
    if (!static_cast<SpellContext*>(SpellTableAt(gContexts, i))->inUse) {
      index = i;
      break;
    }
  // The context is built completely in a local record and stored last, so a failure on the way
  // leaves no half-made context in the table.
  SpellContext fresh{};
  if (!SpellTableInit(fresh.lexicons, sizeof(SpellLexiconSlot))) return SPELL_ERR_MEMORY;
  if (!SpellTableInit(fresh.streams, sizeof(SpellTextStream))) {
    SpellTableRelease(fresh.lexicons);
    return SPELL_ERR_MEMORY;
  }
  fresh.inUse = true;
  fresh.options = SPELL_DEFAULT_OPTIONS;
  fresh.language = SPELL_DEFAULT_LANGUAGE;
  // The limit matters only when no closed context can be reused. Storing copies the record byte
  // for byte, so the two inner tables then belong to the stored copy and must not be released
  // here. A reused element's old tables were already released by SpellCloseContext.
  if (index < 0 && gContexts.count >= 0x7FFF) index = SPELL_ERR_MEMORY;
  else index = (index < 0) ? SpellTableAppend(gContexts, &fresh) : SpellTableSet(gContexts, index, &fresh);
  if (index < 0) {
    SpellTableRelease(fresh.lexicons);
    SpellTableRelease(fresh.streams);
    return SPELL_ERR_MEMORY;
  }
  return static_cast<short>(index);
}

short SpellCloseContext(short context) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  // Lexicons go before the table that holds their pointers; after the release they could no longer
  // be reached.
  for (int i = 0; i < c->lexicons.count; ++i) FreeSlot(*static_cast<SpellLexiconSlot*>(SpellTableAt(c->lexicons, i)));
  SpellTableRelease(c->lexicons);
  for (int i = 0; i < c->streams.count; ++i) {
    auto* s = static_cast<SpellTextStream*>(SpellTableAt(c->streams, i));
    // Text opened without copying belongs to the caller and is left alone.
    if (s->text && s->owned) std::free(s->text);
    s->text = nullptr;
  }
  SpellTableRelease(c->streams);
  // The element itself stays in place, which keeps the handles of the other contexts valid and
  // lets SpellOpenContext reuse this one.
  c->inUse = false;
  return 0;
}

short SpellSetOption(short context, int option, int value) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  // The language selector must be caught before the option is treated as a mask, because its value
  // has bits set that would otherwise change the option word.
  if (option == SPELL_LANGUAGE) {
    short old = c->language;
    c->language = static_cast<short>(value);
    return old;
  }
  auto bits = static_cast<std::uint32_t>(option);
  // Answers 1 if at least one bit of the mask was set before, so a mask of several bits does not
  // tell which of them it was.
  short old = (c->options & bits) ? 1 : 0;
  if (value) c->options |= bits;
  else c->options &= ~bits;
  return old;
}

short SpellGetOption(short context, int option) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  if (option == SPELL_LANGUAGE) return c->language;
  return (c->options & static_cast<std::uint32_t>(option)) ? 1 : 0;
}

// ---------------------------------------------------------------- lexicons

short SpellOpenLexicon(short context, const char* path, int cacheBytes) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  if (!path || !*path) return SPELL_ERR_OPEN;
  if (!PathFits(path)) return SPELL_ERR_RANGE;
  // The slot is secured before the file is touched, so a full table is reported without loading a
  // lexicon that would have to be freed again.
  int index = TakeSlot(*c);
  if (index < 0) return SPELL_ERR_MEMORY;
  short kind = SpellProbeLexiconFile(path);
  if (kind < 0) return kind;  // the slot stays free
  SpellLexiconSlot slot{kSpellKindFree, nullptr};
  if (kind == kSpellKindCompressed) {
    SpellCompressedLexicon* lex = nullptr;
    short rc = SpellLoadCompressedLexicon(path, cacheBytes, &lex);
    if (rc < 0) return rc;
    slot = {kSpellKindCompressed, lex};
  } else {
    SpellEditableLexicon* lex = nullptr;
    short rc = SpellOpenTextLexicon(path, &lex);
    if (rc < 0) return rc;
    slot = {kSpellKindText, lex};
  }
  // Cannot fail, as TakeSlot made sure that the index exists; the result needs no check and the
  // lexicon now belongs to the slot.
  SpellTableSet(c->lexicons, index, &slot);
  return static_cast<short>(index);
}

short SpellCreateLexicon(short context, const char* path, int language) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  if (path && *path && !PathFits(path)) return SPELL_ERR_RANGE;
  int index = TakeSlot(*c);
  if (index < 0) return SPELL_ERR_MEMORY;
  SpellLexiconSlot slot{kSpellKindFree, nullptr};
  // Without a path the lexicon lives in memory only, and SpellAddWord never writes it out.
  if (!path || !*path) {
    SpellEditableLexicon* lex = SpellNewEditable(static_cast<short>(language));
    if (!lex) return SPELL_ERR_MEMORY;
    slot = {kSpellKindMemory, lex};
  } else {
    SpellEditableLexicon* lex = nullptr;
    short rc = SpellCreateTextLexicon(path, static_cast<short>(language), &lex);
    if (rc < 0) return rc;
    slot = {kSpellKindText, lex};
  }
  SpellTableSet(c->lexicons, index, &slot);
  return static_cast<short>(index);
}

namespace {

// The same six characters as the SPELL_TAG_ values in SpellEngine.h; a tag added there must be
// added here too, or SpellAddWord refuses it.
bool ValidTag(int tag) {
  return tag == 'A' || tag == 'C' || tag == 'a' || tag == 'c' || tag == 'e' || tag == 'i';
}

}  // namespace

short SpellAddWord(short context, short lexicon, const char16_t* word, int tag, const char16_t* replacement) {
  if (!ValidTag(tag)) return SPELL_ERR_TAG;
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  SpellLexiconSlot* slot = SpellSlotOf(c, lexicon);
  if (!slot) return SPELL_ERR_LEXICON;
  if (slot->kind != kSpellKindMemory && slot->kind != kSpellKindText) return SPELL_ERR_KIND;
  if (!word) return SPELL_ERR_RANGE;
  char16_t stripped[kSpellWordMax];
  // SpellLookupWord prepares its word the same way with the same options, so that an added word is
  // found again under the form it was stored in.
  SpellStripPossessive(word, c->options, stripped);
  auto& lex = *static_cast<SpellEditableLexicon*>(slot->data);
  // An empty replacement is treated as none, which matches how SpellEntry marks a missing one.
  if (replacement && !*replacement) replacement = nullptr;
  short rc = SpellEditableAdd(lex, stripped, tag, replacement);
  if (rc < 0 || slot->kind != kSpellKindText) return rc;
  // A text lexicon is written back at once; merge first so that what other
  // programs added is kept. When that fails the new entry goes again.
  rc = SpellMergeTextLexicon(lex);
  if (rc >= 0) rc = SpellSaveTextLexicon(lex);
  if (rc < 0) {
    SpellEditableRemove(lex, stripped);
    return rc;
  }
  return 0;
}

short SpellLexiconLookup(const SpellLexiconSlot* slot, const char16_t* word, bool caseSensitive,
                         char16_t* replacement, int capacity) {
  // Emptied before the kinds part ways, because the compressed look-up is not given the buffer and
  // could not clear an old text from it.
  if (replacement && capacity > 0) replacement[0] = 0;
  switch (slot->kind) {
    case kSpellKindMemory:
    case kSpellKindText:
      return SpellEditableLookup(*static_cast<SpellEditableLexicon*>(slot->data), word, caseSensitive, replacement,
                                 capacity);
    case kSpellKindCompressed:
      return SpellLookupCompressed(*static_cast<SpellCompressedLexicon*>(slot->data), word, caseSensitive);
    default:
      return SPELL_ERR_KIND;
  }
}

short SpellLookupWord(short context, short lexicon, const char16_t* word, char16_t* replacement, short capacity) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  SpellLexiconSlot* slot = SpellSlotOf(c, lexicon);
  if (!slot) return SPELL_ERR_LEXICON;
  // A null word counts as not found rather than as a bad argument; the replacement buffer is not
  // touched in that case.
  if (!word) return SPELL_ERR_NOT_FOUND;
  char16_t stripped[kSpellWordMax];
  SpellStripPossessive(word, c->options, stripped);
  return SpellLexiconLookup(slot, stripped, (c->options & SPELL_CASE_SENSITIVE) != 0, replacement, capacity);
}

short SpellGetLexiconInfo(short context, short lexicon, int* listingSize, short* editable, short* language) {
  SpellContext* c = SpellContextOf(context);
  if (!c) return SPELL_ERR_CONTEXT;
  SpellLexiconSlot* slot = SpellSlotOf(c, lexicon);
  if (!slot) return SPELL_ERR_LEXICON;
  if (slot->kind == kSpellKindCompressed) {
    auto& lex = *static_cast<SpellCompressedLexicon*>(slot->data);
    // A compressed lexicon has no listing size to give, so the error code goes into the output
    // value while the call itself still succeeds.
    if (listingSize) *listingSize = SPELL_ERR_KIND;
    if (editable) *editable = 0;
    if (language) *language = lex.language;
    return 0;
  }
  auto& lex = *static_cast<SpellEditableLexicon*>(slot->data);
  if (listingSize) {
    // Starts at 1 and adds 3 to the two lengths of each entry. A single entry of a 3-letter word
    // with a 5-letter replacement gives 1 + 3 + 2 + 5 + 1 = 12.
    int size = 1;
    for (int i = 0; i < lex.entries.count; ++i) {
      auto* e = static_cast<SpellEntry*>(SpellTableAt(lex.entries, i));
      size += SpellLength(e->word) + 2 + SpellLength(e->replacement) + 1;
    }
    *listingSize = size;
  }
  if (editable) *editable = 1;
  if (language) *language = lex.language;
  return 0;
}
