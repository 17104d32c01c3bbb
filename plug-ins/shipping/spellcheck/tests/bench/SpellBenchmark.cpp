// The engine against Hunspell on the same lists in one run: words checked
// per second (20,000 words expanded from the en_US dictionary) and the latency
// of one suggestion list at breadth 60 (typos made from those words), with the
// block cache unlimited and holding two blocks.
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>
#include <unistd.h>

#include <memory>

#include "ClxWriter.h"
#include "PeerWords.h"
#include "SpellEngine.h"

namespace {

// The byte and UTF-16 vectors run in parallel: sample16[i] is sample[i] widened and typos16[i] is
// typos[i].typo, so both engines get the same words in the same order.
struct Lists {
  std::vector<std::string> all, sample;
  std::vector<std::u16string> sample16, typos16;
  std::vector<peerwords::Typo> typos;
  std::string clx;
  std::unique_ptr<Hunspell> hunspell;
  int largestBlock = 0;
};

// Turns each byte into one UTF-16 unit without decoding, which is right for ASCII words only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Built on the first call and kept until the process ends; later calls return the same lists.
Lists& Data() {
  static Lists* lists = [] {
    auto* l = new Lists;
    l->all = peerwords::Expanded();
    l->sample = peerwords::Sample(l->all, 20000);
    l->typos = peerwords::Typos(l->sample, l->all, 2000);
    for (const auto& w : l->sample) l->sample16.push_back(Wide(w));
    for (const auto& t : l->typos) l->typos16.push_back(Wide(t.typo));
    std::vector<std::u16string> words;
    for (const auto& w : l->all) {
      words.push_back(Wide(w));
      // A possessive also brings in its bare form: "dog's" adds "dog" as well.
      if (w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0) words.push_back(Wide(w.substr(0, w.size() - 2)));
    }
    clxtest::ClxOptions o;
    clxtest::PickEndings(words, o);
    l->clx = "/tmp/spell-bench-" + std::to_string(getpid()) + ".clx";
    clxtest::WriteFile(l->clx, clxtest::BuildClx(words, o));
    // The smallest cache limit that opens the file is the largest block.
    short ctx = SpellOpenContext();
    int lo = 1, hi = 1 << 24;
    // Bisection relies on every limit from the largest block upward opening the file: a success
    // keeps mid as the upper bound, a failure rules out mid and everything below it.
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      short lex = SpellOpenLexicon(ctx, l->clx.c_str(), mid);
      if (lex >= 0) hi = mid;
      else lo = mid + 1;
      // Each probe gets a fresh context, so no lexicon opened by an earlier probe is still there.
      SpellCloseContext(ctx);
      ctx = SpellOpenContext();
    }
    SpellCloseContext(ctx);
    l->largestBlock = lo;
    l->hunspell = std::make_unique<Hunspell>(peerwords::kAff, peerwords::kDic);
    return l;
  }();
  return *lists;
}

// An argument of 0 passes limit 0, the unlimited cache; 2 with a largest block of 4096 bytes
// passes 8192.
short OpenOurs(int cacheBlocks) {
  short ctx = SpellOpenContext();
  SpellOpenLexicon(ctx, Data().clx.c_str(), cacheBlocks ? cacheBlocks * Data().largestBlock : 0);
  return ctx;
}

void CheckOurs(benchmark::State& state) {
  short ctx = OpenOurs(int(state.range(0)));
  for (auto _ : state)
    for (const auto& w : Data().sample16) benchmark::DoNotOptimize(SpellCheckWord(ctx, w.c_str(), nullptr, 0));
  // One iteration checks the whole sample, so the item count is iterations times sample size,
  // which yields words per second.
  state.SetItemsProcessed(state.iterations() * int64_t(Data().sample16.size()));
  SpellCloseContext(ctx);
}

void CheckHunspell(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& w : Data().sample) benchmark::DoNotOptimize(Data().hunspell->spell(w));
  state.SetItemsProcessed(state.iterations() * int64_t(Data().sample.size()));
}

void SuggestOurs(benchmark::State& state) {
  short ctx = OpenOurs(int(state.range(0)));
  char16_t out[1281];
  short scores[20];
  size_t i = 0;
  for (auto _ : state) {
    // The index starts at 0 and wraps at the end of the list.
    const auto& t = Data().typos16[i++ % Data().typos16.size()];
    benchmark::DoNotOptimize(SpellSuggest(ctx, t.c_str(), 60, out, 1281, scores, 20));
  }
  SpellCloseContext(ctx);
}

void SuggestHunspell(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const auto& t = Data().typos[i++ % Data().typos.size()];
    benchmark::DoNotOptimize(Data().hunspell->suggest(t.typo));
  }
}

BENCHMARK(CheckOurs)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckHunspell)->Unit(benchmark::kMillisecond);
// The fixed 200 iterations make both engines answer the same leading typos, where calibrated
// counts could differ.
BENCHMARK(SuggestOurs)->Arg(0)->Arg(2)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(SuggestHunspell)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the lists before any benchmark starts, which keeps that work out of the timings.
  Data();
  benchmark::RunSpecifiedBenchmarks();
  // Removed only after the last benchmark, since OpenOurs opens the file by path each time.
  std::remove(Data().clx.c_str());
  return 0;
}
