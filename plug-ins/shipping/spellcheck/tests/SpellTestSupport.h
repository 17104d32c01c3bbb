// Shared helpers of the engine tests: a context per test, a scratch folder,
// lexicons made from word lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ClxWriter.h"
#include "SpellEngine.h"

namespace spelltest {

// Decodes UTF-8 to UTF-16: the lead byte gives the sequence length and its top bits, and each
// following byte adds six more. "ü" is C3 BC: 0x03 shifted left by six, or 0x3C, gives 0xFC.
inline std::u16string U(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    char32_t cp;
    int n;
    if (c < 0x80) cp = c, n = 1;
    else if (c < 0xE0) cp = c & 0x1F, n = 2;
    else if (c < 0xF0) cp = c & 0x0F, n = 3;
    else cp = c & 0x07, n = 4;
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += n;
    // Code points past the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600 after the
    // subtraction, which gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

inline std::string N(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else if (c < 0x800) out.push_back(static_cast<char>(0xC0 | (c >> 6))), out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A null pointer gives an empty string, since constructing a u16string from null is undefined.
inline std::string N(const char16_t* s) { return N(std::u16string(s ? s : u"")); }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = SpellOpenContext();
    // A failure here leaves SetUp at once, but TearDown still runs and therefore tests ctx before
    // closing it.
    ASSERT_GE(ctx, 0);
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep tests running in parallel out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("spell-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    if (ctx >= 0) SpellCloseContext(ctx);
    std::filesystem::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // A memory lexicon holding the words with tag 'i'.
  short Memory(const std::vector<std::string>& words) {
    short lex = SpellCreateLexicon(ctx, nullptr, 0x7878);
    EXPECT_GE(lex, 0);
    for (const auto& w : words) EXPECT_EQ(SpellAddWord(ctx, lex, U(w).c_str(), 'i', nullptr), 0) << w;
    return lex;
  }
  // A compressed lexicon file of the words, opened in the context.
  short Clx(const std::vector<std::string>& words, int cacheBytes = 0, int width = 2, const char* name = "test.clx") {
    // The file is written to the test's folder under the given name, so a test needing two lexicon
    // files must pass different names.
    std::vector<std::u16string> w;
    for (const auto& s : words) w.push_back(U(s));
    clxtest::ClxOptions o;
    o.width = width;
    clxtest::PickEndings(w, o, 10, 20);
    clxtest::WriteFile(Path(name), clxtest::BuildClx(w, o));
    return SpellOpenLexicon(ctx, Path(name).c_str(), cacheBytes);
  }
  short Check(const std::string& text, std::string* replacement = nullptr) {
    // Zeroed, so the replacement reads as empty when the call writes none.
    char16_t r[64] = {};
    short bits = SpellCheckWord(ctx, U(text).c_str(), r, 64);
    if (replacement) *replacement = N(r);
    return bits;
  }
  std::vector<std::string> Suggest(const std::string& word, short max = 10, std::vector<short>* scores = nullptr,
                                   short breadth = 60) {
    char16_t out[1281];
    short sc[64] = {};
    EXPECT_EQ(SpellSuggest(ctx, U(word).c_str(), breadth, out, 1281, sc, max), 0);
    std::vector<std::string> list;
    // The words lie one after another, each ended by a null, and an empty word ends the list:
    // "cat", "car", "" yields two entries.
    for (const char16_t* p = out; *p; p += std::char_traits<char16_t>::length(p) + 1) list.push_back(N(p));
    // Cut to the number of words, so that each score shares its word's index.
    if (scores) scores->assign(sc, sc + list.size());
    return list;
  }

  // Negative means no context is open.
  short ctx = -1;
  std::filesystem::path dir;
};

}  // namespace spelltest
