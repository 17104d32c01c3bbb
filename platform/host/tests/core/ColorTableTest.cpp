// The colour table service: the nearest entry of a colour, of equal entries
// the first, whether asked once or again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "IHostColorTable.h"
#include "ydfc/math/ColorValue.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace {

// The first entry at the least distance, by a plain search.
int16_t Nearest(const HostColorRecord& color) {
  float r, g, b;
  YDFC::Math::CMYKToRGB(color.c, color.m, color.y, color.k, r, g, b);
  double best = 1e300;
  int16_t index = -1;
  for (int i = 0; i < 258; ++i) {
    const RGBColor c = ydhost::PaletteColor(i);
    const double dr = c.red / 65535.0 - r, dg = c.green / 65535.0 - g, db = c.blue / 65535.0 - b;
    const double d = dr * dr + dg * dg + db * db;
    if (d < best - 1e-12) best = d, index = int16_t(i);
  }
  return index;
}

TEST(ColorTableTest, EveryColourFindsTheFirstNearestEntryAskedOnceOrAgain) {
  ydhost::Host host;
  void* out = nullptr;
  ydhost::ModuleScope scope(host, nullptr);
  ASSERT_EQ(host.Query(IID_IHostColorTable, &out), 0);
  auto* table = static_cast<IHostColorTable*>(out);
  // Each entry finds itself, or the first entry of the same colour (white
  // and black stand at several places).
  for (int16_t i = 0; i < 258; ++i) {
    HostColorRecord record;
    ASSERT_EQ(table->GetColorRecord(i, record), 0);
    const RGBColor mine = ydhost::PaletteColor(i);
    int16_t expected = 0;
    while (ydhost::PaletteColor(expected).red != mine.red || ydhost::PaletteColor(expected).green != mine.green ||
           ydhost::PaletteColor(expected).blue != mine.blue)
      ++expected;
    if (i == 256) EXPECT_EQ(expected, 0);
    if (i == 257) EXPECT_EQ(expected, 1);
    for (int pass = 0; pass < 2; ++pass) {
      int16_t found = -1;
      ASSERT_EQ(table->FindColorIndex(record, found), 0);
      EXPECT_EQ(found, expected) << "entry " << i << " pass " << pass;
    }
  }
  // Colours between the entries, each asked twice, and each right after a
  // colour that differs in one component only.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int n = 0; n < 500; ++n) {
    HostColorRecord record;
    YDFC::Math::RGBToCMYK(unit(random), unit(random), unit(random), record.c, record.m, record.y, record.k);
    HostColorRecord near = record;
    near.k = std::nextafter(near.k, 2.0f);
    for (const HostColorRecord* r : {&record, &near, &record, &near}) {
      int16_t found = -1;
      ASSERT_EQ(table->FindColorIndex(*r, found), 0);
      EXPECT_EQ(found, Nearest(*r));
    }
  }
  // A record that is no colour answers nothing: the index stays.
  HostColorRecord none;
  none.c = std::nanf("");
  int16_t kept = 77;
  EXPECT_EQ(table->FindColorIndex(none, kept), 0);
  EXPECT_EQ(kept, 77);
  table->Release();
}

}  // namespace
