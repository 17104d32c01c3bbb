// The engine against Hunspell on the same words: a compressed lexicon made
// from every word unmunch expands from the en_US dictionary, 20,000 of those
// words (both checkers must accept each) and 2,000 typos made from them. The
// figures (agreement on the typos, the intended word among the first five
// suggestions) are printed and written to spellcheck-peer.txt in the build.
#include <hunspell/hunspell.hxx>

#include <chrono>
#include <fstream>

#include "PeerWords.h"
#include "SpellTestSupport.h"

namespace {

// gcc names the address sanitizer with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

using spelltest::N;
using spelltest::U;

class HunspellPeer : public spelltest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    all = peerwords::Expanded();
    ASSERT_GT(all.size(), 100000u) << "unmunch (hunspell-tools) and hunspell-en-us are needed";
    // The engine sets a possessive ending aside before its lookups, so a
    // lexicon holds the word without it.
    std::vector<std::u16string> words;
    for (const auto& w : all) {
      words.push_back(U(w));
      if (w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0) words.push_back(U(w.substr(0, w.size() - 2)));
    }
    clxtest::ClxOptions o;
    clxtest::PickEndings(words, o);
    clxtest::WriteFile(Path("en.clx"), clxtest::BuildClx(words, o));
    ASSERT_GE(SpellOpenLexicon(ctx, Path("en.clx").c_str(), 0), 0);
    hunspell = std::make_unique<Hunspell>(peerwords::kAff, peerwords::kDic);
  }
  bool OursAccepts(const std::string& w) { return SpellCheckWord(ctx, U(w).c_str(), nullptr, 0) == 0; }
  std::vector<std::string> OurSuggestions(const std::string& w) {
    char16_t out[1281];
    short scores[20];
    SpellSuggest(ctx, U(w).c_str(), 60, out, 1281, scores, 20);
    std::vector<std::string> list;
    for (const char16_t* p = out; *p; p += std::char_traits<char16_t>::length(p) + 1) list.push_back(N(p));
    return list;
  }

  std::vector<std::string> all;
  std::unique_ptr<Hunspell> hunspell;
};

bool InFirstFive(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.begin() + std::min<std::size_t>(5, list.size()), word) !=
         list.begin() + std::min<std::size_t>(5, list.size());
}

TEST_F(HunspellPeer, AcceptsTheListedWordsAndAgreesOnTypos) {
  const auto sample = peerwords::Sample(all, 20000);
  int oursRejected = 0, theirsRejected = 0;
  for (const auto& w : sample) {
    if (!OursAccepts(w)) ++oursRejected, ADD_FAILURE() << "ours rejects " << w;
    if (!hunspell->spell(w)) ++theirsRejected, ADD_FAILURE() << "Hunspell rejects " << w;
    if (oursRejected + theirsRejected > 20) break;
  }
  EXPECT_EQ(oursRejected, 0);
  EXPECT_EQ(theirsRejected, 0);

  const auto typos = peerwords::Typos(sample, all, 2000);
  ASSERT_EQ(typos.size(), 2000u);
  int agree = 0, oursFlag = 0, theirsFlag = 0, oursTop5 = 0, theirsTop5 = 0;
  double oursSeconds = 0, theirsSeconds = 0;
  // Under the sanitizers the suggestions are compared on a tenth of the typos.
  const std::size_t suggested = kUnderAddressSanitizer ? 200 : typos.size();
  int asked = 0;
  for (const auto& t : typos) {
    bool ours = !OursAccepts(t.typo), theirs = !hunspell->spell(t.typo);
    agree += ours == theirs;
    oursFlag += ours;
    theirsFlag += theirs;
    if (std::size_t(asked) >= suggested) continue;
    ++asked;
    auto t0 = std::chrono::steady_clock::now();
    if (InFirstFive(OurSuggestions(t.typo), t.intended)) ++oursTop5;
    auto t1 = std::chrono::steady_clock::now();
    if (InFirstFive(hunspell->suggest(t.typo), t.intended)) ++theirsTop5;
    auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  char report[512];
  std::snprintf(report, sizeof report,
                "words accepted: ours %zu/%zu, Hunspell %zu/%zu\n"
                "typos flagged: ours %d/2000, Hunspell %d/2000, agreement %.1f%%\n"
                "intended word in the first five suggestions (%d typos): ours %.1f%%, Hunspell %.1f%%\n"
                "suggestion time for those typos: ours %.1f s, Hunspell %.1f s\n",
                sample.size() - oursRejected, sample.size(), sample.size() - theirsRejected, sample.size(), oursFlag,
                theirsFlag, agree / 20.0, asked, 100.0 * oursTop5 / asked, 100.0 * theirsTop5 / asked, oursSeconds,
                theirsSeconds);
  std::printf("%s", report);
  std::ofstream(std::string(YD_BINARY_DIR) + "/spellcheck-peer.txt") << report;
  // Typos that are no words are flagged by both; the suggestions find most
  // intended words within five.
  EXPECT_GE(agree, 1960);
  EXPECT_GE(oursFlag, 1960);
  EXPECT_GE(oursTop5 * 10, asked * 9);
}

}  // namespace
