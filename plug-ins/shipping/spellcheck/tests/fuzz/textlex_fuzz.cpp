// libFuzzer target: any bytes as a text lexicon (UTF-16 big-endian lines of
// words, tags and replacements), read, looked up, listed and suggested from.
#include <cstdint>

#include "SpellInternal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SpellEditableLexicon* lex = SpellNewEditable(SPELL_ANY_LANGUAGE);
  if (!lex) return 0;
  SpellReadTextLexiconBytes(*lex, data, size);
  char16_t rep[64];
  for (int i = 0; i < lex->entries.count; ++i) {
    auto* e = static_cast<SpellEntry*>(SpellTableAt(lex->entries, i));
    SpellEditableLookup(*lex, e->word, true, rep, 64);
    SpellEditableLookup(*lex, e->word, false, rep, 64);
  }
  // The same lexicon in a context: suggestions walk every entry by its tag.
  short ctx = SpellOpenContext();
  short slot = SpellCreateLexicon(ctx, nullptr, SPELL_ANY_LANGUAGE);
  SpellContext* c = SpellContextOf(ctx);
  auto* s = static_cast<SpellLexiconSlot*>(SpellTableAt(c->lexicons, slot));
  SpellFreeEditable(static_cast<SpellEditableLexicon*>(s->data));
  s->data = lex;
  int listing = 0;
  SpellGetLexiconInfo(ctx, slot, &listing, nullptr, nullptr);
  char16_t out[1281];
  short scores[20];
  SpellSuggest(ctx, u"teh", 60, out, 1281, scores, 20);
  SpellCheckWord(ctx, u"teh word's well-known", rep, 64);
  SpellCloseContext(ctx);
  return 0;
}
