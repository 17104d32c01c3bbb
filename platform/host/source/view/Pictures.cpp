// Golden comparisons of the host's pictures: plan SVGs by structure, 3D
// PNGs by pixels.
#include "ydhost/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ydhost/ModelView.h"

namespace ydhost {

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives false and
// leaves out as it was; an empty file gives true and an empty string.
bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// An SVG as a row of items: element starts, attributes, texts and element
// ends, each split into numbers and the words between them.
struct Item {
  std::string where;                 // "<path id=o12> d" for messages
  std::vector<std::string> words;    // the parts that are not numbers
  std::vector<double> numbers;
};

// Appends to item instead of resetting it, so the key the caller has already pushed stays the
// first word. "M10 20z" adds the words "M#", " #" and "z" and the numbers 10 and 20. The last word
// is pushed even when empty.
void Split(const std::string& value, Item& item) {
  std::string word;
  for (size_t i = 0; i < value.size();) {
    const char c = value[i];
    // A minus or a point starts a number only when a digit or a point follows, so the hyphen in
    // "a-b" stays in the word, while "-.5" is read as a number. In "10-5" strtod stops at the
    // minus, and the next round reads -5.
    const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                        ((c == '-' || c == '.') && i + 1 < value.size() &&
                         (std::isdigit(static_cast<unsigned char>(value[i + 1])) || value[i + 1] == '.'));
    if (starts) {
      char* end = nullptr;
      const double v = std::strtod(value.c_str() + i, &end);
      // strtod can still take nothing, as from "-.", and then the character joins the word below.
      // Without this test i would never advance.
      if (end && end > value.c_str() + i) {
        // The # marks where a number stood, so the words alone fix how numbers and text alternate,
        // whatever the values are.
        item.words.push_back(word + "#");
        word.clear();
        item.numbers.push_back(v);
        i = size_t(end - value.c_str());
        continue;
      }
    }
    word += c;
    ++i;
  }
  item.words.push_back(word);
}

// Walks the text once, left to right, without building a tree. element holds the tag opened last
// and is not restored at an end tag, so a text after a closed child is labelled with that child;
// this touches only the messages, as the labels are not compared.
std::vector<Item> Items(const std::string& svg) {
  std::vector<Item> items;
  std::string element;
  for (size_t i = 0; i < svg.size();) {
    if (svg[i] == '<') {
      const size_t close = svg.find('>', i);
      if (close == std::string::npos) break;
      std::string tag = svg.substr(i + 1, close - i - 1);
      i = close + 1;
      // The XML declaration, comments and a doctype give no items, so they never count as a
      // difference.
      if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
      if (tag[0] == '/') {
        Item end;
        end.where = "</" + tag.substr(1) + ">";
        end.words.push_back(end.where);
        items.push_back(end);
        continue;
      }
      // The slash is among the delimiters so that "g/" gives the name "g". A tag of a bare name
      // leaves at as npos, which skips the attribute loop.
      size_t at = tag.find_first_of(" \t\r\n/");
      const std::string name = tag.substr(0, at);
      std::string id;
      // k is the space before id, so k + 5 is the first character of the value. For path id="o12",
      // k is 4 and the closing quote is at 12, and the 8 characters from 5 on are id="o12", quotes
      // included.
      if (size_t k = tag.find(" id=\""); k != std::string::npos) id = " " + tag.substr(k + 1, tag.find('"', k + 5) - k);
      element = "<" + name + id + ">";
      Item start;
      start.where = element;
      start.words.push_back("<" + name);
      items.push_back(start);
      // Attributes: name="value".
      while (at != std::string::npos && at < tag.size()) {
        // Each round starts just behind the previous closing quote, so an equals sign inside a
        // value is not taken for the next attribute. Attributes keep their written order, and the
        // same ones in another order compare as different.
        const size_t eq = tag.find('=', at);
        if (eq == std::string::npos) break;
        const size_t q1 = tag.find('"', eq), q2 = q1 == std::string::npos ? q1 : tag.find('"', q1 + 1);
        if (q2 == std::string::npos) break;
        std::string key = tag.substr(at, eq - at);
        key.erase(0, key.find_first_not_of(" \t\r\n"));
        Item attribute;
        attribute.where = element + " " + key;
        attribute.words.push_back(key + "=");
        Split(tag.substr(q1 + 1, q2 - q1 - 1), attribute);
        items.push_back(attribute);
        at = q2 + 1;
      }
      // A self-closed element gets the same end item as a separate end tag, which makes <g/> and
      // <g></g> equal.
      if (!tag.empty() && tag.back() == '/') {
        Item end;
        end.where = "</" + name + ">";
        end.words.push_back(end.where);
        items.push_back(end);
      }
    } else {
      const size_t next = svg.find('<', i);
      std::string text = svg.substr(i, next == std::string::npos ? std::string::npos : next - i);
      i = next == std::string::npos ? svg.size() : next;
      // Blank text between tags is layout only; dropping it lets indentation and line breaks
      // differ.
      if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
      Item t;
      t.where = element + " text";
      // Text goes in whole and not through Split, so digits in a label must match exactly: "2.5"
      // and "2.50" differ.
      t.words.push_back(text);
      items.push_back(t);
    }
  }
  return items;
}

bool Near(double a, double b) {
  // The difference of two equal infinities is NaN, which would fail the comparison below. strtod
  // gives an infinity for a number too large for a double.
  if (a == b) return true;  // infinities too
  // The fixed part carries values near zero and the relative part grows with size: at 2000 it adds
  // 0.02.
  return std::fabs(a - b) <= kSvgNumberTolerance + 1e-5 * std::max(std::fabs(a), std::fabs(b));
}

// An empty answer means the pictures match; otherwise it tells the first difference. The common
// length is walked before the counts are compared, so an extra item in the middle is usually
// reported by its place and not just as a count.
std::string CompareSvg(const std::string& golden, const std::string& actual) {
  const std::vector<Item> g = Items(golden), a = Items(actual);
  for (size_t i = 0; i < std::min(g.size(), a.size()); ++i) {
    // Equal number counts are needed before the loop below may index both lists with k.
    if (g[i].words != a[i].words || g[i].numbers.size() != a[i].numbers.size())
      return "at " + a[i].where + " (golden: " + g[i].where + "): the structure differs";
    for (size_t k = 0; k < g[i].numbers.size(); ++k)
      if (!Near(g[i].numbers[k], a[i].numbers[k])) {
        std::ostringstream why;
        why << "at " << a[i].where << ": number " << k + 1 << " is " << a[i].numbers[k] << ", the golden has "
            << g[i].numbers[k];
        return why.str();
      }
  }
  if (g.size() != a.size())
    return "the golden has " + std::to_string(g.size()) + " items, the picture " + std::to_string(a.size());
  return "";
}

// The first <svg ...> tag's width and height.
double Attribute(const std::string& svg, const std::string& name) {
  const size_t tag = svg.find("<svg");
  // The leading space keeps "width" from matching inside "stroke-width". The 3 added below skips
  // that space, the equals sign and the quote. atof stops at a unit, so "640px" gives 640, and a
  // missing attribute gives 0.
  const size_t at = svg.find(" " + name + "=\"", tag);
  return at == std::string::npos ? 0 : std::atof(svg.c_str() + at + name.size() + 3);
}

void WriteSvgSideBySide(const std::string& golden, const std::string& actual, const std::string& path) {
  const double w1 = Attribute(golden, "width"), h1 = Attribute(golden, "height");
  const double w2 = Attribute(actual, "width"), h2 = Attribute(actual, "height");
  // Takes the SVG by value, since it edits its copy. An XML declaration may stand only at the
  // start of a document, so it has to go before the picture is nested in another. The x attribute
  // goes in right behind the four characters of "<svg"; with a golden 640 wide the right picture
  // gets x 656.
  auto nested = [](std::string svg, double x) {
    if (size_t decl = svg.find("<?xml"); decl != std::string::npos) svg.erase(decl, svg.find("?>", decl) + 2 - decl);
    const size_t tag = svg.find("<svg");
    if (tag != std::string::npos) svg.insert(tag + 4, " x=\"" + std::to_string(x) + "\"");
    return svg;
  };
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w1 + w2 + 16 << "\" height=\""
      << std::max(h1, h2) << "\">\n<!-- left: the golden; right: the picture made now -->\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#808080\"/>\n"
      << nested(golden, 0) << nested(actual, w1 + 16) << "</svg>\n";
}

// Returns an empty string on a match. The side-by-side picture is made only when both files were
// read and differ; on the other paths wrote keeps the caller's value.
std::string ComparePng(const std::string& goldenPath, const std::string& actualPath, const std::string& sideBySide,
                       bool& wrote) {
  int gw = 0, gh = 0, aw = 0, ah = 0;
  std::vector<uint8_t> g, a;
  if (!ReadPng(goldenPath, gw, gh, g)) return "the golden cannot be read as a PNG";
  if (!ReadPng(actualPath, aw, ah, a)) return "the picture cannot be read as a PNG";
  std::string why;
  if (gw != aw || gh != ah) {
    why = "the picture is " + std::to_string(aw) + " x " + std::to_string(ah) + ", the golden " + std::to_string(gw) +
          " x " + std::to_string(gh);
  } else {
    size_t differing = 0;
    for (size_t i = 0; i < g.size(); i += 4) {
      int worst = 0;
      for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(g[i + c]) - int(a[i + c])));
      // A pixel counts once, by its worst channel of the four, alpha included.
      differing += worst > kPixelChannelTolerance;
    }
    const size_t pixels = g.size() / 4;
    // A share exactly at the limit still passes.
    if (double(differing) > kPixelShare * double(pixels))
      why = std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ";
  }
  if (why.empty()) return why;
  // Golden left, the picture right, on grey.
  const int gap = 16, w = gw + gap + aw, h = std::max(gh, ah);
  std::vector<uint8_t> both(size_t(w) * size_t(h) * 4, 128);
  // The fill of 128 also set alpha, so every fourth byte is raised to 255 to make the grey opaque.
  for (size_t i = 3; i < both.size(); i += 4) both[i] = 255;
  // Copies row by row, as the two widths differ. With a golden 100 wide and a picture 80 wide, w
  // is 196 and the picture starts at x 116, so its row 2 begins at byte (2 * 196 + 116) * 4 =
  // 2032. Rows below the shorter picture stay grey.
  auto put = [&](const std::vector<uint8_t>& src, int sw, int sh, int x0) {
    for (int y = 0; y < sh; ++y)
      std::copy_n(src.begin() + long(size_t(y) * size_t(sw) * 4), size_t(sw) * 4,
                  both.begin() + long((size_t(y) * size_t(w) + size_t(x0)) * 4));
  };
  put(g, gw, gh, 0);
  put(a, aw, ah, gw + gap);
  wrote = WritePng(sideBySide, w, h, both);
  return why;
}

}  // namespace

// Takes the SVG texts themselves, not paths, and writes no side-by-side picture.
std::string CompareSvgText(const std::string& golden, const std::string& actual) { return CompareSvg(golden, actual); }

PictureComparison ComparePictures(const std::string& golden, const std::string& actual, const std::string& outDir) {
  PictureComparison result;
  const fs::path name = fs::path(golden).filename();
  // The golden's extension alone picks the comparison, and case counts: ".PNG" falls to the last
  // branch.
  const std::string ext = name.extension().string();
  // "plan.svg" becomes "plan.side-by-side.svg" in outDir.
  const fs::path side = fs::path(outDir) / (name.stem().string() + ".side-by-side" + ext);
  std::error_code ec;
  // With ec passed, a directory that cannot be made does not throw, and the comparison still runs.
  fs::create_directories(outDir, ec);
  if (ext == ".svg") {
    std::string g, a;
    if (!ReadText(golden, g)) {
      result.why = "the golden cannot be read";
      return result;
    }
    if (!ReadText(actual, a)) {
      result.why = "the picture cannot be read";
      return result;
    }
    result.why = CompareSvg(g, a);
    if (!result.why.empty()) {
      WriteSvgSideBySide(g, a, side.string());
      result.sideBySide = side.string();
    }
  } else if (ext == ".png") {
    bool wrote = false;
    result.why = ComparePng(golden, actual, side.string(), wrote);
    if (wrote) result.sideBySide = side.string();
  } else {
    result.why = "neither an SVG nor a PNG picture";
  }
  result.same = result.why.empty();
  return result;
}

}  // namespace ydhost
