// Typed dimensions read in the document's units, conversions through the
// document's unit size and the host's length conversions, paper lengths at
// the layer scale and the wait cursor.
#include <cmath>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxvalueformat.h"
#include "kx/kxwaitcursor.h"
#include "ydhost/KxHostState.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

class KXDocumentUnitsTest : public KXTest {
 protected:
  void UnitsPerInch(double u) { kx_set_host_variable_real(gHostCallBack, 152, u, true); }
};

TEST_F(KXDocumentUnitsTest, DimensionsInTheDocumentsFormats) {
  struct Case {
    double unitsPerInch;
    const char* text;
    bool read;
    double mm;
  } cases[] = {
      {25.4, "1250", true, 1250},       {25.4, " 12.5 ", true, 12.5},       {25.4, "3 cm", true, 30},
      {25.4, "2m", true, 2000},         {25.4, "2\"", true, 50.8},          {25.4, "1/2", true, 0.5},
      {1.0, "3", true, 76.2},           {1.0, "1 1/2", true, 38.1},         {1.0, "5'", true, 1524},
      {1.0, "5'6\"", true, 1676.4},     {1.0, "5' 6\"", true, 1676.4},      {1.0, "5'-6\"", true, 1676.4},
      {1.0, "5'-6 1/2\"", true, 1689.1}, {1.0, "-2'3\"", true, -685.8},     {1.0, "0'9", true, 228.6},
      {1.0 / 12, "2", true, 609.6},     {1.0 / 12, "2'", true, 609.6},      {25.4, "twelve", false, 0},
      {25.4, "", false, 0},             {25.4, "5'-\"", false, 0},          {25.4, "5'--6\"", false, 0},
      {25.4, "'6\"", false, 0},         {25.4, "3 apples", false, 0},       {25.4, "5'6'", false, 0},
  };
  for (const Case& c : cases) {
    UnitsPerInch(c.unitsPerInch);
    double metres = 0, raw = 0;
    EXPECT_EQ(kx_parse_dimension(cb(), TXString(c.text), metres), c.read) << c.text;
    EXPECT_EQ(kx_parse_dimension_raw(cb(), TXString(c.text), raw), c.read) << c.text;
    if (c.read) {
      EXPECT_NEAR(raw, c.mm, 1e-9) << c.text;
      EXPECT_NEAR(metres, c.mm * 0.001, 1e-12) << c.text;
    } else {
      EXPECT_EQ(metres, -9876) << c.text;
      EXPECT_EQ(raw, -9876) << c.text;
    }
  }
}

TEST_F(KXDocumentUnitsTest, AnExpressionTheHostCannotReadIsNotAValue) {
  // The host's dimension reader takes no arithmetic: a difference is not
  // read as some value.
  double out = 1;
  EXPECT_FALSE(kx_parse_dimension(cb(), TXString("5-2"), out));
  EXPECT_EQ(out, -9876);
  // A plain negative length is no expression.
  EXPECT_TRUE(kx_parse_dimension(cb(), TXString("-40"), out));
  EXPECT_NEAR(out, -0.04, 1e-15);
}

TEST_F(KXDocumentUnitsTest, ConversionsThroughTheUnitSize) {
  UnitsPerInch(1.0);  // inches: 25.4 mm per unit
  EXPECT_NEAR(gSDK->DocumentUnitInMillimetres(), 25.4, 1e-12);
  EXPECT_NEAR(kx_mm_to_document_units(50.8), 2, 1e-12);
  EXPECT_NEAR(kx_document_units_to_mm(2), 50.8, 1e-12);
  EXPECT_NEAR(kx_document_units_to_metres(10), 0.254, 1e-12);
  EXPECT_NEAR(kx_metres_to_document_units(0.254), 10, 1e-12);
  for (double (*f)(double) : {&kx_mm_to_document_units, &kx_document_units_to_mm, &kx_document_units_to_metres,
                              &kx_metres_to_document_units})
    EXPECT_EQ(f(-9876), -9876);
  WorldPt3 p{25.4, 50.8, -76.2}, q;
  kx_mm_to_document_point3d(p, q);
  EXPECT_NEAR(q.x, 1, 1e-12);
  EXPECT_NEAR(q.y, 2, 1e-12);
  EXPECT_NEAR(q.z, -3, 1e-12);
  p.y = -9876;
  kx_mm_to_document_point3d(p, q);
  EXPECT_EQ(q.x, -9876);
  EXPECT_EQ(q.z, -9876);

  // Conversion 553 takes inches: 25.4 mm is one inch, one document unit.
  EXPECT_NEAR(kx_mm_to_host553(cb(), 25.4), 1, 1e-12);
  // The KX length scale factor multiplies the result.
  const double scale = kx_get_length_scale();
  kx_set_length_scale(2.5);
  EXPECT_NEAR(kx_mm_to_host553(cb(), 25.4), 2.5, 1e-12);
  kx_set_length_scale(scale);
  EXPECT_EQ(kx_mm_to_host553(cb(), -9876), -9876);
  // Rounded to whole points first: 1 mm is 2.83 points, so 3 points.
  EXPECT_NEAR(kx_mm_to_host553_whole_points(cb(), 1.0), 3.0 / 72, 1e-12);
  EXPECT_EQ(kx_mm_to_host553_whole_points(cb(), 1e300), -9876);
  UnitsPerInch(25.4);
  KDObjectHandle layer = JD_GetActiveLayer(cb());
  JD_SetLayerScale(cb(), layer, 50);
  EXPECT_NEAR(kx_mm_to_host553_at_active_layer(cb(), 1000), 1.0 / 50, 1e-12);

  EXPECT_NEAR(kx_length_host82(cb(), 123.5), 123.5, 1e-12);
  EXPECT_NEAR(kx_length_host82(cb(), 3e9), 3e9, 1e-3);
  EXPECT_EQ(kx_length_host82(cb(), -9876), -9876);
  EXPECT_NEAR(kx_area_by_host82_factor(cb(), 7), 7, 1e-12);
  WorldPt a{2, 3}, b;
  kx_point_by_host82_factor(cb(), a, b);
  EXPECT_NEAR(b.x, 3, 1e-12);
  EXPECT_NEAR(b.y, 2, 1e-12);
}

TEST_F(KXDocumentUnitsTest, PaperLengthsAtTheLayerScale) {
  KDObjectHandle layer = JD_GetActiveLayer(cb());
  JD_SetLayerScale(cb(), layer, 1);
  EXPECT_NEAR(kx_page_mm_to_world(cb(), 25.4), 25.4, 1e-12);
  JD_SetLayerScale(cb(), layer, 100);
  EXPECT_NEAR(kx_get_active_layer_scale(cb()), 100, 1e-12);
  EXPECT_NEAR(kx_page_mm_to_world(cb(), 2), 200, 1e-9);
  // One paper millimetre in metres at the scale, over the scale again.
  EXPECT_NEAR(kx_drawing_mm_at_layer_scale(cb(), 50), 0.05, 1e-12);
  kx_set_page_mm_factor(0.5);
  EXPECT_NEAR(kx_page_mm_to_world(cb(), 2), 100, 1e-9);
  kx_set_page_mm_factor(1.0);
}

TEST_F(KXDocumentUnitsTest, WaitCursorFromStartToEnd) {
  ydhost::KxCursorState& cursor = ydhost::KxCursorOf(host);
  {
    kx_wait_cursor wait;
    EXPECT_FALSE(wait.is_shown());
    wait.start();
    EXPECT_EQ(cursor.kind, 120);
    wait.start();  // once
    wait.end();
    EXPECT_EQ(cursor.kind, 0);
    wait.end();
    wait.start();
  }  // still shown at its end: ended
  EXPECT_EQ(cursor.kind, 0);
  EXPECT_EQ(cursor.requests, (std::vector<int16_t>{120, 0, 120, 0}));
}

}  // namespace
}  // namespace kxtest
