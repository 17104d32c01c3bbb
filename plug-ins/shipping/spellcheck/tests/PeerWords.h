// The word lists the checks against Hunspell and the benchmark share: the
// words unmunch expands from Debian's en_US dictionary, a sample of them and
// typos made from the sample by swapping, dropping, doubling and replacing a
// letter.
#pragma once

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace peerwords {

constexpr const char* kAff = "/usr/share/hunspell/en_US.aff";
constexpr const char* kDic = "/usr/share/hunspell/en_US.dic";

// Every expanded word of plain ASCII letters and apostrophes.
inline std::vector<std::string> Expanded() {
  std::vector<std::string> words;
  std::string cmd = std::string("unmunch ") + kDic + " " + kAff + " 2>/dev/null";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return words;
  char line[256];
  while (std::fgets(line, sizeof line, p)) {
    std::string w(line);
    while (!w.empty() && (w.back() == '\n' || w.back() == '\r')) w.pop_back();
    bool plain = !w.empty() && w.size() < 40 && std::isalpha(static_cast<unsigned char>(w[0]));
    for (char c : w) plain = plain && (std::isalpha(static_cast<unsigned char>(c)) || c == '\'');
    if (plain) words.push_back(w);
  }
  pclose(p);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// n words spread evenly over the list.
inline std::vector<std::string> Sample(const std::vector<std::string>& words, std::size_t n) {
  std::vector<std::string> out;
  if (words.empty()) return out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(words[(i * words.size()) / n]);
  return out;
}

struct Typo {
  std::string typo;
  std::string intended;
};

// Typos of small words of at least four letters that are not words themselves.
inline std::vector<Typo> Typos(const std::vector<std::string>& sample, const std::vector<std::string>& all,
                               std::size_t n) {
  std::set<std::string> known(all.begin(), all.end());
  std::mt19937 rng(4711);
  std::vector<Typo> out;
  int kind = 0;
  for (std::size_t guard = 0; out.size() < n && guard < 50 * n; ++guard) {
    const std::string& w = sample[rng() % sample.size()];
    if (w.size() < 4 || w.find('\'') != std::string::npos || !std::islower(static_cast<unsigned char>(w[0])))
      continue;
    std::string t = w;
    std::size_t i = 1 + rng() % (w.size() - 2);
    switch (kind % 4) {
      case 0: std::swap(t[i], t[i + 1]); break;         // swap
      case 1: t.erase(i, 1); break;                     // drop
      case 2: t.insert(i, 1, t[i]); break;              // double
      default: t[i] = static_cast<char>('a' + (t[i] - 'a' + 1 + rng() % 25) % 26); break;  // replace
    }
    if (t == w || known.count(t)) continue;
    ++kind;
    out.push_back({t, w});
  }
  return out;
}

}  // namespace peerwords
