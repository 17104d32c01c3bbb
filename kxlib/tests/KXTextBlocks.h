// Comparing a result text with a stored one block by block, so that a
// difference names the block it is in.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kxtest {

// The text cut before every line the predicate calls a block's head (given
// the text and the line's start); lines before the first head form a block
// of their own.
inline std::vector<std::string> TextBlocks(const std::string& text,
                                           const std::function<bool(const std::string&, size_t)>& isHead) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t next = text.find('\n', start);
    if (next == std::string::npos) next = text.size();
    if (isHead(text, start) || out.empty()) out.emplace_back();
    out.back() += text.substr(start, next + 1 - start);
    start = next + 1;
  }
  return out;
}

// Every block of got equals the same block of want; a difference is told by
// the block's first line.
inline void ExpectSameBlocks(const std::string& got, const std::string& want,
                             const std::function<bool(const std::string&, size_t)>& isHead) {
  std::vector<std::string> a = TextBlocks(got, isHead), b = TextBlocks(want, isHead);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << a[i].substr(0, a[i].find('\n'));
}

}  // namespace kxtest
