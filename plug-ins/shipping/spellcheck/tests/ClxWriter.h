// Test-only writer of compressed lexicon files (the product only reads them):
// words grouped into blocks by their first three characters, front-coded,
// with common endings taken from two string tables. Never shipped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace clxtest {

// The writer puts width bytes into every character, code and table index alike, so one setting
// fixes the unit size of the whole file. The position of a string in its table is what the word
// data stores.
struct ClxOptions {
  int width = 2;
  std::uint16_t language = 0x616D;
  // String e is written as code e + 2, so 30 strings take codes 2 to 31; a longer table would run
  // into the space character at 32.
  std::vector<std::u16string> shortEndings;  // table 1, at most 30
  std::vector<std::u16string> longEndings;   // table 2
};

inline void PutU32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

// With width 1 the high byte is lost, which is why BuildClx first drops words holding characters
// above 0xFF.
inline void PutUnit(std::string& out, char16_t c, int width) {
  if (width == 2) out.push_back(static_cast<char>(c >> 8));
  out.push_back(static_cast<char>(c & 0xFF));
}

// Short words are padded with NULs: "ox" gets the key o, x, 0 and so a block apart from "oxen".
inline std::u16string KeyOf(const std::u16string& w) {
  std::u16string k = w.substr(0, 3);
  k.resize(3, u'\0');
  return k;
}

// The most frequent endings of a word list, for the two tables.
inline void PickEndings(const std::vector<std::u16string>& words, ClxOptions& o, int shortCount = 30,
                        int longCount = 200) {
  // Counted endings leave the first three characters alone, as those live in the key: "running"
  // yields "g", "ng", "ing" and "ning".
  std::map<std::u16string, int> freq;
  for (const auto& w : words)
    for (std::size_t n = 1; n <= 6 && n + 3 <= w.size(); ++n) ++freq[w.substr(w.size() - n)];
  std::vector<std::pair<int, std::u16string>> ranked;
  // The score is negated so that an ascending sort puts the largest saving first: "ing" seen 10
  // times (-30) precedes "s" seen 20 times (-20).
  for (auto& [e, f] : freq) ranked.push_back({-(f * static_cast<int>(e.size())), e});
  std::sort(ranked.begin(), ranked.end());
  for (auto& [score, e] : ranked) {
    if (static_cast<int>(o.shortEndings.size()) < shortCount && e.size() <= 3) o.shortEndings.push_back(e);
    else if (static_cast<int>(o.longEndings.size()) < longCount && e.size() > 1) o.longEndings.push_back(e);
  }
}

inline std::string BuildClx(std::vector<std::u16string> words, const ClxOptions& o) {
  // Sorting brings words with equal keys together, which the block loop relies on, and lengthens
  // the prefixes neighbours share.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  if (o.width == 1)
    words.erase(std::remove_if(words.begin(), words.end(),
                               [](const std::u16string& w) {
                                 return std::any_of(w.begin(), w.end(), [](char16_t c) { return c > 0xFF; });
                               }),
                words.end());
  std::string data, directory;
  std::uint32_t entries = 0;
  for (std::size_t i = 0; i < words.size();) {
    std::u16string key = KeyOf(words[i]);
    std::size_t j = i;
    std::string block;
    std::u16string previous;
    for (; j < words.size() && KeyOf(words[j]) == key; ++j) {
      std::u16string rest = words[j].size() > 3 ? words[j].substr(3) : std::u16string();
      std::size_t shared = 0;
      // The count is stored in one byte, hence the cap at 255. After "apple", "apples" compares
      // "les" with "le", stores 2 and keeps the tail "s".
      while (shared < rest.size() && shared < previous.size() && shared < 255 && rest[shared] == previous[shared])
        ++shared;
      block.push_back(static_cast<char>(shared));
      std::u16string tail = rest.substr(shared);
      int code = -1, index = -1;
      std::size_t cut = tail.size();
      // The first match in table order wins, not the longest, and table 2 is tried only when table
      // 1 has none.
      for (std::size_t e = 0; e < o.shortEndings.size() && code < 0; ++e) {
        const auto& end = o.shortEndings[e];
        if (tail.size() >= end.size() && tail.compare(tail.size() - end.size(), end.size(), end) == 0)
          code = static_cast<int>(e) + 2, cut = tail.size() - end.size();
      }
      // The index must fit one unit, so width 1 reaches only the first 256 strings.
      for (std::size_t e = 0; e < o.longEndings.size() && code < 0 && e < (o.width == 1 ? 256u : 65536u); ++e) {
        const auto& end = o.longEndings[e];
        if (tail.size() >= end.size() && tail.compare(tail.size() - end.size(), end.size(), end) == 0)
          code = 1, index = static_cast<int>(e), cut = tail.size() - end.size();
      }
      for (std::size_t k = 0; k < cut; ++k) PutUnit(block, tail[k], o.width);
      // Code 0 closes a word that has no table ending.
      if (code < 0) PutUnit(block, 0, o.width);
      else {
        PutUnit(block, static_cast<char16_t>(code), o.width);
        if (code == 1) PutUnit(block, static_cast<char16_t>(index), o.width);
      }
      // The whole remainder is kept, ending included, because the next shared count is measured
      // against the decoded word.
      previous = rest;
    }
    for (char16_t c : key) PutUnit(directory, c, o.width);
    // The offset is taken before the block is appended, so it counts from the start of the word
    // data.
    PutU32(directory, static_cast<std::uint32_t>(data.size()));
    PutU32(directory, static_cast<std::uint32_t>(block.size()));
    data += block;
    ++entries;
    i = j;
  }
  auto table = [&](const std::vector<std::u16string>& t) {
    std::string bytes;
    for (const auto& s : t) {
      for (char16_t c : s) PutUnit(bytes, c, o.width);
      PutUnit(bytes, 0, o.width);
    }
    std::string out;
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    return out + bytes;
  };
  std::string tables = table(o.shortEndings) + table(o.longEndings);
  std::string file;
  PutU32(file, 0x57000501);
  PutU32(file, 1), PutU32(file, 4), PutU32(file, o.language);
  PutU32(file, 2), PutU32(file, 4), PutU32(file, static_cast<std::uint32_t>(o.width));
  PutU32(file, 3), PutU32(file, static_cast<std::uint32_t>(tables.size())), file += tables;
  std::string dir;
  // The entry count belongs to the section's length: two entries at width 2 give 4 + 2 * 14 = 32
  // bytes.
  PutU32(dir, entries);
  dir += directory;
  PutU32(file, 4), PutU32(file, static_cast<std::uint32_t>(dir.size())), file += dir;
  PutU32(file, 5), PutU32(file, static_cast<std::uint32_t>(data.size())), file += data;
  return file;
}

// The temporary stream closes at the end of the statement, so the file can be opened as soon as
// this returns.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace clxtest
