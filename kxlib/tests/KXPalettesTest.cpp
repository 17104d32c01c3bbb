// Colours of the host's palettes and the colour table's index of a colour.
#include "KXTest.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcolors.h"
#include "kx/kxpsarray.h"
#include "ydhost/ColorPalettes.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using KXPalettesTest = KXTest;

HostColorRecord Rgb(double r, double g, double b, const char* name) {
  HostColorRecord out;
  YDFC::Math::RGBToCMYK(float(r), float(g), float(b), out.c, out.m, out.y, out.k);
  out.name = TXString(name);
  return out;
}

TEST_F(KXPalettesTest, APalettesColoursArriveInTheHostsOrder) {
  std::unique_ptr<kx_color_array> basic(kx_get_palette_colors(gHostCallBack, TXString("Basic")));
  ASSERT_TRUE(basic);
  ASSERT_EQ(basic->size(), 6);
  EXPECT_EQ(Utf8(basic->item_at(1)->get_name()), "Red");
  uint8_t r, g, b;
  basic->item_at(1)->get_color().GetRGB8(r, g, b);
  EXPECT_EQ(int(r), 255);
  EXPECT_EQ(int(g), 0);
  EXPECT_FALSE(basic->item_at(1)->get_in_table());
  EXPECT_EQ(basic->sort_kind(), 0);

  // An unknown palette gives an empty list; an empty name none.
  std::unique_ptr<kx_color_array> none(kx_get_palette_colors(gHostCallBack, TXString("Nope")));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->size(), 0);
  EXPECT_EQ(kx_get_palette_colors(gHostCallBack, TXString()), nullptr);

  // Names in the host's order; a name twice is listed once.
  ydhost::ColorPalettesOf(host).push_back({u"Site", {Rgb(0.2, 0.6, 0.2, "Lawn")}});
  ydhost::ColorPalettesOf(host).push_back({u"Basic", {}});
  std::unique_ptr<kx_ps_array> names(kx_get_palette_names());
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 3);
  EXPECT_EQ(Utf8(names->item_at(0)->get_name()), "Basic");
  EXPECT_EQ(Utf8(names->item_at(2)->get_name()), "Site");
  std::unique_ptr<kx_color_array> site(kx_get_palette_colors(gHostCallBack, TXString("Site")));
  ASSERT_EQ(site->size(), 1);
  EXPECT_EQ(Utf8(site->item_at(0)->get_name()), "Lawn");
}

TEST_F(KXPalettesTest, ColoursFindTheirTableIndex) {
  int16_t index = -1;
  // Pure red is entry 181 of the table.
  ASSERT_TRUE(kx_find_color_index_rgb8(gHostCallBack, 255, 0, 0, TXString("Red"), index));
  EXPECT_EQ(index, 181);
  // Out-of-range components are clamped: -5 and 70000 are 0 and 65535.
  int16_t clamped = -1, exact = -2;
  ASSERT_TRUE(kx_find_color_index_rgb16(gHostCallBack, 70000, -5, -5, TXString(), clamped));
  ASSERT_TRUE(kx_find_color_index_rgb16(gHostCallBack, 65535, 0, 0, TXString(), exact));
  EXPECT_EQ(clamped, exact);
  HostColorRecord white = Rgb(1, 1, 1, "White");
  EXPECT_EQ(kx_color_index_of_record(gHostCallBack, &white), 0);
  EXPECT_EQ(kx_color_index_of_record(gHostCallBack, nullptr), 0);

  // With preference 16 on, 256 and 257 trade places; others are untouched.
  host.Doc().ChangeState().preferences[16] = {1};
  ASSERT_TRUE(kx_find_color_index_rgb8(gHostCallBack, 255, 0, 0, TXString("Red"), index));
  EXPECT_EQ(index, 181);
}

TEST_F(KXPalettesTest, TheIndexSwapOfPreference16) {
  // The table's own search never answers 256 or 257 first (its entries 0
  // and 255 are the same colours), so a table that does stands in.
  struct Table final : ydhost::HostCounted<IHostColorTable> {
    int16_t answer = 256;
    int32_t FindColorIndex(const HostColorRecord&, int16_t& index) override {
      index = answer;
      return 0;
    }
    int32_t GetColorRecord(const int16_t&, HostColorRecord&) override { return 1; }
    int32_t GetColorCount(int32_t& count) override {
      count = 0;
      return 0;
    }
  } table;
  void* own = nullptr;
  host.Query(IID_IHostColorTable, &own);
  host.AddService(IID_IHostColorTable, &table);
  int16_t index = 0;
  for (auto [pref, answer, expected] : {std::tuple{0, 256, 256}, {1, 256, 257}, {1, 257, 256}, {1, 255, 255}}) {
    host.Doc().ChangeState().preferences[16] = {uint8_t(pref)};
    table.answer = int16_t(answer);
    ASSERT_TRUE(kx_find_color_index_cmyk(gHostCallBack, 0, 0, 0, 1, TXString(), index));
    EXPECT_EQ(index, expected) << pref << " " << answer;
  }
  host.AddService(IID_IHostColorTable, static_cast<IHostColorTable*>(own));
  static_cast<IHostColorTable*>(own)->Release();
}

TEST_F(KXPalettesTest, ConversionsBetweenModels) {
  float c = 9, m = 9, y = 9, k = 9;
  kx_rgb8_to_cmyk(255, 0, 0, c, m, y, k);
  EXPECT_NEAR(c, 0, 1e-6);
  EXPECT_NEAR(m, 1, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);
  EXPECT_NEAR(k, 0, 1e-6);
  int32_t r = -1, g = -1, b = -1;
  EXPECT_EQ(kx_cmyk_to_rgb8(0, 1, 1, 0, r, g, b), 0);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(kx_cmyk_to_rgb16(1, 1, 0, 0, r, g, b), 65535);
  EXPECT_EQ(r, 0);
  kx_rgb16_to_cmyk(0, 0, 0, c, m, y, k);
  EXPECT_NEAR(k, 1, 1e-6);
}

TEST_F(KXPalettesTest, SortingTableColoursTakesTheHostsSortKind) {
  std::unique_ptr<kx_color_array> colors(kx_get_document_colors(gHostCallBack, false));
  ASSERT_TRUE(colors);
  colors->set_sort_kind(0);
  const kx_color* red = colors->item_at(181);
  const kx_color* blue = colors->item_at(6);
  EXPECT_EQ(colors->compare(red, blue), 1);  // by index
  ydhost::SetPaletteSortKind(host, 3);       // by name, descending
  EXPECT_EQ(colors->compare(red, blue), -1);
  EXPECT_EQ(colors->sort_kind(), 3);
  // Colours not from the table keep the list's kind.
  kx_color x(uint8_t(1), uint8_t(2), uint8_t(3)), z(uint8_t(1), uint8_t(2), uint8_t(3));
  x.set_name(TXString("A"));
  z.set_name(TXString("B"));
  ydhost::SetPaletteSortKind(host, 2);
  EXPECT_EQ(colors->compare(&x, &z), 1);
  EXPECT_EQ(colors->sort_kind(), 3);
}

}  // namespace
}  // namespace kxtest
