// Test-only: writes a compressed lexicon (never shipped). With a word-list
// file, its words (one a line); without, every word unmunch expands from
// Debian's en_US dictionary, with the stems of the possessives.
//   spellcheck_make_clx <out.clx> [words.txt] [language code]
#include <fstream>
#include <iostream>

#include "ClxWriter.h"
#include "PeerWords.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: spellcheck_make_clx <out.clx> [words.txt] [language]\n";
    return 2;
  }
  std::vector<std::string> words;
  if (argc >= 3) {
    std::ifstream in(argv[2]);
    for (std::string w; std::getline(in, w);)
      if (!w.empty() && w[0] != '#') words.push_back(w);
  } else {
    words = peerwords::Expanded();
  }
  std::vector<std::u16string> wide;
  for (const auto& w : words) {
    std::u16string u;
    for (std::size_t i = 0; i < w.size();) {
      unsigned char c = w[i];
      char32_t cp = c;
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
      if (n > 1) cp = c & (n == 2 ? 0x1F : 0x0F);
      for (int k = 1; k < n && i + k < w.size(); ++k) cp = (cp << 6) | (w[i + k] & 0x3F);
      u.push_back(static_cast<char16_t>(cp));
      i += n;
    }
    wide.push_back(u);
    if (u.size() > 2 && u.compare(u.size() - 2, 2, u"'s") == 0) wide.push_back(u.substr(0, u.size() - 2));
  }
  clxtest::ClxOptions o;
  if (argc >= 4) o.language = static_cast<std::uint16_t>(std::stoi(argv[3], nullptr, 0));
  clxtest::PickEndings(wide, o);
  std::string bytes = clxtest::BuildClx(wide, o);
  std::ofstream(argv[1], std::ios::binary) << bytes;
  std::cout << "spellcheck_make_clx: " << wide.size() << " words, " << bytes.size() << " bytes into " << argv[1] << "\n";
  return words.empty() ? 1 : 0;
}
