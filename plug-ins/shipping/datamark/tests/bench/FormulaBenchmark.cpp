// Lexing, grouping and evaluating 10,000 mixed field definitions for a tag on
// a small drawing, and lexing the same definitions with Boost.Regex running
// the seven token patterns anchored at each position (the peer).
#include <benchmark/benchmark.h>

#include <boost/regex.hpp>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/FieldRelations.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

// Times the formula code over one shared set of generated definitions. The lexing, grouping,
// evaluating and relation runs share one host and drawing, built on first use, and each opens a
// module scope before its timed loop. The Boost run needs neither and works on the plain strings.
// Grouping and evaluating build a new lexer for every text, so their times include that work and
// are to be read against the lexing time.
YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Datamark"; }

namespace {

using namespace Datamark::Formula;

int BenchModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Drawing {
  // Declared before the module because attaching uses it; members are initialized in this order.
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(DATAMARK_RESOURCE_DIR);
  ydhost::Module* module = host->Attach("datamarkbench", &BenchModuleMain, &plugin_module_ver, &plugin_module_deinit);
  KDObjectHandle tag = nullptr;
  Drawing() {
    std::ostringstream out;
    ydhost::Session session(*host, out, ".", ".");
    for (const char* line : {"rect a 0 0 4000 2500", "record a Room Height length 2600", "record a Room Seats integer 6",
                             "record a Room Name text Kitchen", "record a IfcSpace Name text K-01",
                             "record a Room Label text x", "record a Pset_SpaceCommon Reference text R-1"})
      session.RunLine(line);
    tag = ydhost::Extensions::Of(*host).named["a"];
  }
};

// The drawing lasts until the program ends, so values written by BM_WriteRelations stay in it.
// They go to Label and Reference, which no generated definition reads.
Drawing& TheDrawing() {
  static Drawing d;
  return d;
}

// Ten thousand definitions mixing text, numbers, arithmetic, record fields,
// IFC properties, function codes and unit formats.
const std::vector<std::string>& Definitions() {
  static const std::vector<std::string> all = [] {
    // The last piece has no closing mark and pairs with the next one that follows: "#open" before
    // "#Room#.#Name#" is cut by the patterns below as "#open#", "Room", "#.#", "Name#".
    const char* pieces[] = {"Room ",     "#Room#.#Name#", " x ",        "#Room#.#Height#", "#mm_2_1#",  " + ",
                            "12.5",      " * ",           "(2 + 3)",     "#AREA#",          "#L#",       " / ",
                            "#IfcSpace#.#IfcSpace#.#Name#", "#INC_INT_1_1_007#", " - ", "#Room#.#Seats#", "text", "#open"};
    // A fixed seed and a plain remainder, not a library distribution, give the same definitions
    // with every standard library. An added or removed draw changes all that follow.
    std::mt19937 random(2026);
    std::vector<std::string> out;
    for (int i = 0; i < 10000; ++i) {
      std::string d;
      // Two to nine pieces.
      int n = 2 + int(random() % 8);
      for (int k = 0; k < n; ++k) d += pieces[random() % std::size(pieces)];
      out.push_back(d);
    }
    return out;
  }();
  return all;
}

const std::vector<TXString>& Texts() {
  static const std::vector<TXString> all = [] {
    std::vector<TXString> out;
    for (const auto& d : Definitions()) out.emplace_back(d.c_str());
    return out;
  }();
  return all;
}

void BM_Lex(benchmark::State& state) {
  Drawing& d = TheDrawing();
  ydhost::ModuleScope scope(*d.host, d.module);
  for (auto _ : state)
    for (const TXString& t : Texts()) {
      CFormulaLexer lexer(t);
      benchmark::DoNotOptimize(lexer.GetTokens());
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Texts().size()));
}
BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);

void BM_LexBoostRegex(benchmark::State& state) {
  // The index is the token kind and the first match wins, so order matters: "->" must come before
  // the operators, which would take its "-" alone, and the text pattern last, since it would also
  // match digits.
  static const boost::regex patterns[] = {
      boost::regex("\\s+"), boost::regex("#.*?#"), boost::regex("\\."), boost::regex("\\->"),
      boost::regex("\\+|\\-|\\*|/|\\(|\\)"), boost::regex("\\d+"),
      boost::regex(".+?(?=\\s+|#.*?#|\\.|\\->|\\+|\\-|\\*|/|\\(|\\)|\\d+|$)"),
  };
  for (auto _ : state)
    for (const std::string& definition : Definitions()) {
      // The added stop comes out as a last token of its own: "text" gives kind 6 with length 4,
      // then kind 2 with length 1.
      std::string s = definition + ".";
      std::vector<std::pair<int, size_t>> tokens;
      size_t pos = 0;
      while (pos < s.size()) {
        // Where no pattern matches, one character counts as text, so the position still advances
        // and the loop ends.
        size_t length = 1;
        int kind = 6;
        for (int k = 0; k < 7; ++k) {
          boost::smatch m;
          // Without match_continuous the search could find a token further on, and its length
          // would be applied at this position.
          if (boost::regex_search(s.cbegin() + long(pos), s.cend(), m, patterns[k],
                                  boost::match_continuous | boost::match_not_dot_newline | boost::match_not_null)) {
            kind = k;
            length = size_t(m.length(0));
            break;
          }
        }
        tokens.emplace_back(kind, length);
        pos += length;
      }
      benchmark::DoNotOptimize(tokens);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Definitions().size()));
}
BENCHMARK(BM_LexBoostRegex)->Unit(benchmark::kMillisecond);

void BM_Group(benchmark::State& state) {
  Drawing& d = TheDrawing();
  ydhost::ModuleScope scope(*d.host, d.module);
  for (auto _ : state)
    for (const TXString& t : Texts()) {
      CFormulaLexer lexer(t);
      benchmark::DoNotOptimize(lexer.GetElements(d.tag, nullptr));
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Texts().size()));
}
BENCHMARK(BM_Group)->Unit(benchmark::kMillisecond);

void BM_Evaluate(benchmark::State& state) {
  Drawing& d = TheDrawing();
  ydhost::ModuleScope scope(*d.host, d.module);
  for (auto _ : state)
    for (const TXString& t : Texts()) {
      CFormulaParser parser(CFormulaLexer(t), d.tag);
      benchmark::DoNotOptimize(parser.GetText());
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Texts().size()));
}
BENCHMARK(BM_Evaluate)->Unit(benchmark::kMillisecond);

// What each recalculation adds for a calculated text: its relations found
// and their values written (a record field and an IFC property, a third of
// the definitions having none).
void BM_WriteRelations(benchmark::State& state) {
  Drawing& d = TheDrawing();
  ydhost::ModuleScope scope(*d.host, d.module);
  const TXString definitions[] = {TXString("#Room#.#Name#->#Room#.#Label#"),
                                  TXString("#Room#.#Seats#->#IfcSpace#.#Pset_SpaceCommon#.#Reference#"),
                                  TXString("Room #Room#.#Name# of #Room#.#Seats#")};
  constexpr int kDefinitions = 3000;
  for (auto _ : state)
    for (int i = 0; i < kDefinitions; ++i) {
      bool changed = false;
      // Neither target is also a source, so repeated passes keep writing the same values.
      Datamark::Utilities::WriteRelationValues(d.tag, definitions[i % 3], changed);
      benchmark::DoNotOptimize(changed);
    }
  // The rate is inverted into a time: a pass of 6 ms over 3000 definitions shows as 2
  // microseconds.
  state.counters["time per definition"] = benchmark::Counter(
      double(kDefinitions), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteRelations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
