// libFuzzer target: any bytes as a compressed lexicon file, opened with a
// small block cache, then looked up (both cases) and asked for suggestions,
// so that every block the directory names is decoded. Bad files must be
// refused or read within their bounds, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzResources.h"
#include "SpellEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = YdFuzzScratch("spell-clx-fuzz").string() + ".clx";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  short ctx = SpellOpenContext();
  for (int cache : {0, 48}) {
    short lex = SpellOpenLexicon(ctx, path.c_str(), cache);
    if (lex < 0) continue;
    SpellGetLexiconInfo(ctx, lex, nullptr, nullptr, nullptr);
    for (const char16_t* w : {u"abc", u"ABCD", u"ab", u"a", u"zebra", u"\u00E9t\u00E9"}) {
      SpellLookupWord(ctx, lex, w, nullptr, 0);
      SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 0);
      SpellLookupWord(ctx, lex, w, nullptr, 0);
      SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 1);
    }
    char16_t out[1281];
    short scores[20];
    SpellSuggest(ctx, u"abcd", 100, out, 1281, scores, 20);
  }
  SpellCloseContext(ctx);
  std::remove(path.c_str());
  return 0;
}
