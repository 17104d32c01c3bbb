// UTF-8 decoding and encoding of 1 MB of mixed and of plain ASCII text, and
// case-insensitive equality and order of 1 MB of mixed text: TXString against
// ICU's own conversion, ICU's u_strcasecmp and an ICU collator that ignores
// case. A separate program, not a test: scripts/bench runs it.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <random>
#include <string>

#include "ModuleLink.h"
#include "TXString.h"

namespace {

// About 1 MB of UTF-8: mostly ASCII words, with Latin, Greek, CJK and emoji.
const std::u16string& MixedText() {
  static const std::u16string text = [] {
    std::mt19937 rng(7);
    const std::pair<char32_t, char32_t> ranges[] = {{0x61, 0x7A}, {0x41, 0x5A}, {0x61, 0x7A}, {0x20, 0x20},
                                                    {0xC0, 0x17F}, {0x391, 0x3C9}, {0x4E00, 0x9FFF},
                                                    {0x1F300, 0x1F64F}};
    std::u16string out;
    size_t bytes = 0;
    while (bytes < (1 << 20)) {
      auto [lo, hi] = ranges[rng() % std::size(ranges)];
      char32_t cp = lo + rng() % (hi - lo + 1);
      if (cp > 0xFFFF) {
        out += char16_t(0xD7C0 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
        bytes += 4;
      } else {
        out += char16_t(cp);
        bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
      }
    }
    return out;
  }();
  return text;
}

const std::string& MixedUTF8() {
  static const std::string utf8 = [] {
    const std::u16string& text = MixedText();
    std::string out(text.size() * 3, '\0');
    int32_t n = 0;
    UErrorCode e = U_ZERO_ERROR;
    u_strToUTF8(out.data(), int32_t(out.size()), &n, reinterpret_cast<const UChar*>(text.data()),
                int32_t(text.size()), &e);
    out.resize(size_t(n));
    return out;
  }();
  return utf8;
}

// About 1 MB of plain ASCII words, the most common drawing text.
const std::string& AsciiUTF8() {
  static const std::string text = [] {
    std::mt19937 rng(9);
    std::string out;
    while (out.size() < (1 << 20)) out += char(rng() % 5 ? 'a' + rng() % 26 : ' ');
    return out;
  }();
  return text;
}

const std::u16string& AsciiText() {
  static const std::u16string text(AsciiUTF8().begin(), AsciiUTF8().end());
  return text;
}

// The same text with the case of every ASCII letter changed.
std::string Flipped(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z')
      c = char(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = char(c + 32);
  }
  return s;
}

const std::string& UTF8Of(const benchmark::State& state) { return state.range(0) ? AsciiUTF8() : MixedUTF8(); }
const std::u16string& TextOf(const benchmark::State& state) { return state.range(0) ? AsciiText() : MixedText(); }

// Argument 0: the mixed text; 1: plain ASCII.
void DecodeTXString(benchmark::State& state) {
  ModuleInit(nullptr);
  const std::string& utf8 = UTF8Of(state);
  TXString s;
  for (auto _ : state) {
    s = utf8;
    benchmark::DoNotOptimize(s.GetData());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * utf8.size()));
}

void DecodeICU(benchmark::State& state) {
  const std::string& utf8 = UTF8Of(state);
  std::u16string out(utf8.size(), u'\0');
  for (auto _ : state) {
    int32_t n = 0;
    UErrorCode e = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &n, utf8.data(), int32_t(utf8.size()),
                  &e);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * utf8.size()));
}

void EncodeTXString(benchmark::State& state) {
  ModuleInit(nullptr);
  TXString s(TextOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(s.GetCharPtr());
  state.SetBytesProcessed(int64_t(state.iterations() * UTF8Of(state).size()));
}

void EncodeICU(benchmark::State& state) {
  const std::u16string& text = TextOf(state);
  std::string out(text.size() * 4 + 1, '\0');
  for (auto _ : state) {
    int32_t n = 0;
    UErrorCode e = U_ZERO_ERROR;
    u_strToUTF8(out.data(), int32_t(out.size()), &n, reinterpret_cast<const UChar*>(text.data()),
                int32_t(text.size()), &e);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * UTF8Of(state).size()));
}

void CompareNoCaseTXString(benchmark::State& state) {
  ModuleInit(nullptr);
  TXString a(MixedUTF8()), b(Flipped(MixedUTF8()));
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
  state.SetBytesProcessed(int64_t(state.iterations() * MixedUTF8().size()));
}

std::u16string Wide(const std::string& utf8) {
  std::u16string out(utf8.size(), u'\0');
  int32_t n = 0;
  UErrorCode e = U_ZERO_ERROR;
  u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &n, utf8.data(), int32_t(utf8.size()), &e);
  out.resize(size_t(n));
  return out;
}

void CompareNoCaseICU(benchmark::State& state) {
  const std::u16string a = Wide(MixedUTF8()), b = Wide(Flipped(MixedUTF8()));
  for (auto _ : state) {
    UErrorCode e = U_ZERO_ERROR;
    benchmark::DoNotOptimize(u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                                              reinterpret_cast<const UChar*>(b.data()), int32_t(b.size()),
                                              U_FOLD_CASE_DEFAULT, &e) == 0);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * MixedUTF8().size()));
}

// Texts that differ in their last letter: the order has to be worked out to
// the end.
void OrderNoCaseTXString(benchmark::State& state) {
  ModuleInit(nullptr);
  TXString a(MixedUTF8() + "y"), b(Flipped(MixedUTF8()) + "z");
  for (auto _ : state) benchmark::DoNotOptimize(a < b);
  state.SetBytesProcessed(int64_t(state.iterations() * MixedUTF8().size()));
}

// The order of the same texts by an ICU collator that ignores case (the
// secondary strength), as the SDK's order of texts does.
void OrderNoCaseICU(benchmark::State& state) {
  const std::u16string a = Wide(MixedUTF8() + "y"), b = Wide(Flipped(MixedUTF8()) + "z");
  UErrorCode e = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &e);
  ucol_setStrength(collator, UCOL_SECONDARY);
  for (auto _ : state)
    benchmark::DoNotOptimize(ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                                          reinterpret_cast<const UChar*>(b.data()), int32_t(b.size())) ==
                             UCOL_LESS);
  ucol_close(collator);
  state.SetBytesProcessed(int64_t(state.iterations() * MixedUTF8().size()));
}

BENCHMARK(DecodeTXString)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeICU)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeTXString)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeICU)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareNoCaseTXString)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareNoCaseICU)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrderNoCaseTXString)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrderNoCaseICU)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
