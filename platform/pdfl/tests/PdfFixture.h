// Small PDF documents written by the tests themselves: pages with their
// boxes, rotation, content, form and image XObjects, annotations and
// optional content, assembled with qpdf; and what qpdf reads back of a
// document the code under test wrote.
//
// qpdf's headers do not compile as C++20 with clang, so they stay in
// PdfFixture.cpp (the test kit library, C++17): this header names only
// standard types, and a test of any standard includes it.
#pragma once

#include <cstdint>
#include <fstream>
#include <cstdio>
#include <string>
#include <vector>

namespace pdfl::testing {

// An image XObject of pseudo-random samples (they do not compress away),
// stored uncompressed.
struct ImageSpec {
  std::string name;  // "/Im2"
  int width = 2, height = 2;
  std::string colourSpace = "/DeviceRGB";  // or "/DeviceGray"
  int bits = 8;                            // 8, or 1 for a monochrome image
};

struct PageSpec {
  std::string mediaBox = "0 0 612 792";
  std::string cropBox;  // empty: none
  std::string artBox;
  int rotate = 0;
  std::string content;  // the page's content stream
  // A form XObject /Fm1: its matrix and content.
  std::string formMatrix;
  std::string formContent;
  bool image = false;  // a 2 x 2 RGB image /Im1
  std::vector<std::string> annotRects;  // "/Rect [..]" arrays' contents
  std::vector<std::string> hiddenAnnotRects;  // annotations on the layer that is off
  // /OC /L1 is an optional-content group that is off; /M1 to /M4 are
  // membership dictionaries over it: /M1 and /M4 hide, /M2 and /M3 show.
  bool hiddenLayer = false;
  // With hiddenLayer: /M5, whose visibility expression nests 15 levels of
  // /Or arrays, each naming the next level's one array 40 times, over the
  // hidden group: shared, small in the file, huge when walked as a tree.
  bool wideExpression = false;
  std::vector<ImageSpec> images;
  // A parameter dictionary /GS1 whose soft mask's group has this bounding
  // box (empty: none) and a second one, /GS0, that clears the mask.
  std::string softMaskBox;
};

inline std::string NoiseSamples(const ImageSpec& spec) {
  const size_t channels = spec.colourSpace == "/DeviceRGB" ? 3 : 1;
  const size_t row = (size_t(spec.width) * channels * size_t(spec.bits) + 7) / 8;
  std::string samples(row * size_t(spec.height), '\0');
  uint32_t x = 2463534242u;  // xorshift: the same samples every run
  for (char& c : samples) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x & 0xFF);
  }
  return samples;
}

// The document of these pages, written deterministically with its streams
// uncompressed (tests change the content in place).
std::vector<uint8_t> MakePdf(const std::vector<PageSpec>& pages);

// Every image of a document as "colour space/bits width x height", sorted.
std::vector<std::string> ImagesOf(const void* bytes, size_t size);

// What a PDF/A document's catalogue holds: the XMP metadata and the first
// output intent with its profile. A missing piece leaves its field empty.
struct PdfACatalog {
  bool metadataIsStream = false;
  std::string xmp;
  bool intentsIsArray = false;
  int intentCount = 0;
  std::string intentSubtype;  // "/S" of the first intent
  bool profileIsStream = false;
  std::string profile;  // the ICC profile's bytes
  long long profileComponents = 0;  // its "/N"
};
PdfACatalog ReadPdfACatalog(const void* bytes, size_t size);

// A command's standard output.
inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

// A binary PPM (P6, 8 bits) as RGB rows.
inline bool ReadPpm(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  // Comment lines may follow the magic number.
  auto skip = [&] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
  };
  in >> magic;
  skip();
  in >> w;
  skip();
  in >> h;
  skip();
  in >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || w <= 0 || h <= 0) return false;
  rgb.resize(size_t(w) * h * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  return bool(in);
}

}  // namespace pdfl::testing
