// The lexer against the script engine itself: Node runs the seven patterns on
// random definitions; every token list must be the same, kind and positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "DatamarkTestHost.h"
#include "datamark/formula/formulalexer.h"

using namespace Datamark::Formula;

namespace {

// Four hex digits make one UTF-16 unit, so "00610062" is "ab" and a surrogate pair stays two
// units. Fewer than four digits left at the end are dropped.
std::u16string FromHex(const std::string& hex) {
  std::u16string s;
  for (size_t i = 0; i + 4 <= hex.size(); i += 4) s.push_back(char16_t(std::stoul(hex.substr(i, 4), nullptr, 16)));
  return s;
}

// Writes kind, start and end per token: "a b" gives "6,0,1;0,1,2;6,2,3".
std::string Ours(const std::u16string& definition) {
  CFormulaLexer lexer(Wide(definition));
  std::string out;
  for (const auto& t : lexer.GetTokens()) {
    if (!out.empty()) out += ";";
    out += std::to_string(t.GetType()) + "," + std::to_string(t.GetStart()) + "," + std::to_string(t.GetEnd());
  }
  return out;
}

// Error output is merged in, so a failing Node run appears as a line without a bar and is quoted
// in the message. The final count catches output that ends early.
void Compare(int seed, int count, int maxLength) {
  std::string output = CommandOutput(std::string("node '") + DATAMARK_NODE_SCRIPT + "' " + std::to_string(seed) + " " + std::to_string(count) + " " +
                           std::to_string(maxLength) + " 2>&1");
  std::istringstream lines(output);
  std::string line;
  int compared = 0;
  while (std::getline(lines, line)) {
    size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << "node: " << output.substr(0, 400);
    std::u16string definition = FromHex(line.substr(0, bar));
    ASSERT_EQ(Ours(definition), line.substr(bar + 1)) << "definition " << line.substr(0, bar);
    ++compared;
  }
  EXPECT_EQ(compared, count) << output.substr(0, 400);
}

TEST_F(DatamarkHostTest, LexerCutsAsTheScriptEngine) {
  // A fatal failure leaves only Compare, so the second run still takes place.
  Compare(20261219, 4000, 24);
  Compare(7, 300, 200);
}

}  // namespace
