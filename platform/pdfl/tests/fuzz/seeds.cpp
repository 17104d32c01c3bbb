// Writes the fuzz target's further seeds: the test fixtures' kinds of page
// (boxes and a turn, forms, images, clips, hidden content, annotations),
// and a visibility expression whose shared parts multiply when walked.
#include <fstream>
#include <string>

#include "PdfFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using pdfl::testing::PageSpec;
  PageSpec a;
  a.cropBox = "10 20 500 700";
  a.rotate = 90;
  a.content = "q 10 10 50 50 re W n 0 0 100 100 re f Q 5 5 m 10 10 15 10 20 5 c h S /Fm1 Do /OC /L1 BDC 0 0 5 5 re f EMC";
  a.formMatrix = "1 0 0 1 100 200";
  a.formContent = "0 0 m 10 0 l S";
  a.hiddenLayer = true;
  PageSpec b;
  b.image = true;
  b.content = "q 20 0 0 10 5 6 cm /Im1 Do Q";
  b.annotRects = {"10 20 110 70"};
  const auto bytes = pdfl::testing::MakePdf({a, b});
  std::ofstream(std::string(argv[1]) + "/fixture.pdf", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  PageSpec wide;
  wide.hiddenLayer = true;
  wide.wideExpression = true;
  wide.content = "/OC /M5 BDC 0 0 9 9 re f EMC";
  const auto wideBytes = pdfl::testing::MakePdf({wide});
  std::ofstream(std::string(argv[1]) + "/wide-expression.pdf", std::ios::binary)
      .write(reinterpret_cast<const char*>(wideBytes.data()), std::streamsize(wideBytes.size()));
  return 0;
}
