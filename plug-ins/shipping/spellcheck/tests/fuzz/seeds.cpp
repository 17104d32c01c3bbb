// Writes the seed inputs of the two lexicon fuzz targets into the folders
// given: compressed lexicons of both widths and text lexicons of each form.
#include <string>
#include <vector>

#include "ClxWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string clx = argv[1], text = argv[2];
  std::vector<std::u16string> words = {u"a", u"ab", u"abc", u"abcd", u"abcde", u"abcdes", u"abcing", u"zebra",
                                       u"zebras", u"Zebra", u"\u00E9t\u00E9", u"running", u"runner"};
  for (int width : {1, 2}) {
    clxtest::ClxOptions o;
    o.width = width;
    clxtest::PickEndings(words, o, 4, 4);
    clxtest::WriteFile(clx + "/seed-width" + std::to_string(width) + ".clx", clxtest::BuildClx(words, o));
  }
  auto be = [](const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(static_cast<char>(c >> 8)), out.push_back(static_cast<char>(c & 0xFF));
    return out;
  };
  clxtest::WriteFile(text + "/seed-header", be(u"#LID 1033\nteh\tAthe\nbad\te\nok\ti\nrecieve\tcreceive\n"));
  clxtest::WriteFile(text + "/seed-plain", be(u"color\ncolour\ngr\u00E9y\n"));
  clxtest::WriteFile(text + "/seed-long", be(u"#LID -26226\n" + std::u16string(90, u'x') + u"\tA" +
                                              std::u16string(70, u'y') + u"\nword\t\n\n# c\n"));
  return 0;
}
