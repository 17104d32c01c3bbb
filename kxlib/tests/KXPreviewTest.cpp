// The preview drawing context on a dialog with a symbol display run by the
// scripted user: the world-to-pixel mapping by its fit rules, reflections,
// the attribute stack's twelve levels, and a drawing put into its preview
// symbol (the lines where they land) and shown in the control.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDialogScript.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxlmdialog.h"
#include "kx/kxmembers.h"
#include "kx/kxpreview.h"
#include "kx/kxhostvars.h"
#include "kx/kxfont14.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDSymbolDisplayCtrl.h"
#include "ydhost/Document.h"
#include "ydhost/SmallCommands.h"

namespace kxtest {
namespace {

constexpr int32_t kImage = 5, kLabel = 6, kUnit = 7;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// A dialog built in code with one symbol display of the given size.
class PreviewDialog : public kx_lm_dlg {
 public:
  PreviewDialog(int16_t w, int16_t h) : fW(w), fH(h) {
    kx_dlg_def def;
    def.set_layout(TXString("PreviewFixture"));
    def.set_settings_category(TXString("KXTests"));
    def.set_settings_name(TXString("Preview"));
    set_definition(def);
  }
  bool create_layout(CallBackBlock* host, const TXString&, const TXString&, const TXString&) override {
    if (!CreateLayout(TXString("Preview"), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    m_dialog_id = GetDialogID();
    m_host = host;
    auto* image = new YDFC::YDUI::YDSymbolDisplayCtrl(kImage);
    image->CreateControl(*this, fW, fH, 0);
    RegisterControl(image, true);
    AddFirstLayoutControl(*image);
    gSDK->SetControlSize(m_dialog_id, kImage, fW, fH);
    auto* label = new YDFC::YDUI::YDStaticTextCtrl(kLabel);
    label->CreateControl(this, TXString("Width"), 10);
    RegisterControl(label, true);
    AddBelowControl(*image, *label, 0, 0);
    auto* unit = new YDFC::YDUI::YDStaticTextCtrl(kUnit);
    unit->CreateControl(this, TXString("mm"), 4);
    RegisterControl(unit, true);
    AddRightControl(*label, *unit, 0, 0);
    return true;
  }

 private:
  int16_t fW, fH;
};

class KXPreviewTest : public KXTest {
 protected:
  // Runs the dialog with the test's code at its first scripted step.
  void Run(PreviewDialog& d, std::function<void(ydhost::UIDialog&)> f) {
    QueueScript(host, {CallStep(std::move(f)), TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
  }
  // "x1,y1>x2,y2" of every line inside the symbol.
  static std::vector<std::string> LinesOf(KDObjectHandle symbol) {
    std::vector<std::string> out;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(symbol); h; h = gSDK->GetNextObject(h)) {
      if (gSDK->GetObjectType(h) != 2) continue;
      WorldPt a, b;
      JD_GetEndPoints(gHostCallBack, h, &a, &b);
      char buffer[100];
      std::snprintf(buffer, sizeof buffer, "%g,%g>%g,%g", a.x, a.y, b.x, b.y);
      out.push_back(buffer);
    }
    return out;
  }
};

TEST_F(KXPreviewTest, TheWorldRectangleMapsOntoTheControlByTheFitRules) {
  struct Case {
    int16_t w, h;
    double x1, y1, x2, y2;
    bool fitW, fitH;
    double wx, wy;
    int32_t px, py;
  } cases[] = {
      // 100 by 50 pixels inside the border: the width is fitted.
      {102, 52, 0, 0, 10, 5, false, false, 0, 5, 0, 0},
      {102, 52, 0, 0, 10, 5, false, false, 10, 0, 100, 50},
      {102, 52, 0, 0, 10, 5, false, false, 5, 2.5, 50, 25},
      // A square control: still the width; the lower half stays empty.
      {102, 102, 0, 0, 10, 5, false, false, 10, 0, 100, 50},
      // Fitted to the height: 5 world units over 100 pixels.
      {102, 102, 0, 0, 2, 5, false, false, 2, 0, 40, 100},
      // Stretched.
      {102, 52, 0, 0, 10, 10, true, true, 10, 0, 100, 50},
      // No world rectangle: world x is pixel x, world y is minus pixel y.
      {102, 52, 0, 0, 0, 0, true, true, 30, -20, 30, 20},
  };
  for (const Case& c : cases) {
    PreviewDialog d(c.w, c.h);
    int32_t px = -1, py = -1, w = 0, h = 0;
    Run(d, [&](ydhost::UIDialog&) {
      d.get_item_size(kImage, w, h);
      lmd_zeichnen z;
      z.init_item(&d, kImage, c.x1, c.y1, c.x2, c.y2, c.fitW, c.fitH);
      z.world_to_pixel(c.wx, c.wy, &px, &py);
    });
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(px, c.px) << c.w << "x" << c.h << " world " << c.wx << "," << c.wy;
    EXPECT_EQ(py, c.py) << c.w << "x" << c.h << " world " << c.wx << "," << c.wy;
  }
}

TEST_F(KXPreviewTest, ReflectionsSnappingAndTheTwelveStackLevels) {
  PreviewDialog d(102, 52);
  std::vector<std::string> traces;
  kx_set_debug_sink([](const TXString& t, void* env) { static_cast<std::vector<std::string>*>(env)->push_back(Utf8(t)); },
                    &traces);
  int32_t mirrored = -1, plain = -1, back = 0;
  double wx = 0, wy = 0, snapped = 0, wpp = 0;
  std::vector<int16_t> pointers;
  bool restyled = false;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    z.world_to_pixel(3, 1, &plain, nullptr);
    z.set_mirror_x(5);
    z.world_to_pixel(7, 1, &mirrored, nullptr);
    z.pixel_to_world(30, 10, &wx, &wy);
    z.clear_mirror_x();
    snapped = z.snap_x(1.04);
    wpp = z.world_per_pixel_x();
    for (int i = 0; i < 13; ++i) {
      z.push_attrs();
      pointers.push_back(z.stack_pointer());
    }
    for (int i = 0; i < 13; ++i) z.pop_attrs();
    back = z.stack_pointer();
    // Aimed again, the context forgets its earlier settings.
    z.dimension_style().open_arrows = true;
    z.dimension_style().inside_minimum = 20;
    z.set_min_text_size(2);
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    restyled = !z.dimension_style().open_arrows && z.dimension_style().inside_minimum == 8;
  });
  kx_set_debug_sink(nullptr, nullptr);
  EXPECT_EQ(mirrored, plain);
  EXPECT_EQ(plain, 30);
  EXPECT_DOUBLE_EQ(wx, 7);  // pixel 30 is world 3, reflected about 5
  EXPECT_DOUBLE_EQ(wy, 4);
  EXPECT_DOUBLE_EQ(snapped, 1.0);  // onto the pixel column of world 1.0
  EXPECT_DOUBLE_EQ(wpp, 0.1);
  EXPECT_EQ(pointers.front(), 0);
  EXPECT_EQ(pointers[11], 11);
  EXPECT_EQ(pointers[12], 11);  // the thirteenth push is refused
  EXPECT_EQ(back, -1);
  EXPECT_TRUE(restyled);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_NE(traces[0].find("::push_attrs: m_stackptr = 11"), std::string::npos) << traces[0];
  EXPECT_NE(traces[1].find("::pop_attrs: m_stackptr = -1"), std::string::npos) << traces[1];
}

TEST_F(KXPreviewTest, ADrawingGoesIntoThePreviewSymbolAndTheControlShowsIt) {
  PreviewDialog d(102, 52);
  std::vector<std::string> first, second;
  std::string shown, shownAgain;
  KDObjectHandle symbol = nullptr, again = nullptr, image = nullptr;
  bool noImage = false;
  int32_t nested = 0, after = -1;
  bool useBefore = true, useDuring = true, useAfter = false;
  TXString name;
  size_t symbols = 0;
  bool grounded = true;
  const int32_t none = JD_GetNoneClassIndex(gHostCallBack);
  JD_SetClassUseAttributes(gHostCallBack, none, true);
  gSDK->SetClassFlag(none, true);
  bool attributesDuring = false;
  Run(d, [&](ydhost::UIDialog& ui) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    useBefore = gSDK->GetClassFlag(none);
    z.begin_drawing();
    z.begin_drawing();  // nested: ignored
    nested = z.nesting();
    useDuring = gSDK->GetClassFlag(none);
    // The none class's own switch of its attributes is not the flag.
    attributesDuring = JD_GetClassUseAttributes(gHostCallBack, none);
    z.set_mirror_x(5);
    z.draw_line(1, 1, 4, 2);  // drawn at 9,1 to 6,2
    z.clear_mirror_x();
    // Objects that came onto another plane are put back on the ground.
    gSDK->SetPlanarRef(z.last_drawn_object(), 77);
    gSDK->SetPlanarRef(z.preview_symbol(), 77);
    z.end_drawing();
    after = z.nesting();
    useAfter = gSDK->GetClassFlag(none);
    symbol = z.preview_symbol();
    image = d.get_item_image(kImage);
    noImage = d.get_item_image(kLabel) == nullptr && d.get_item_image(0) == nullptr;
    first = LinesOf(symbol);
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(symbol); h; h = gSDK->GetNextObject(h))
      grounded = grounded && gSDK->GetPlanarRef(h) == 0;
    grounded = grounded && gSDK->GetPlanarRef(symbol) == 0;
    shown = ydhost::ToUtf8(ui.Find(kImage)->text);
    // A second drawing for the item empties the symbol and uses it again.
    z.begin_drawing();
    z.draw_line(0, 0, 10, 5);
    z.end_drawing();
    again = z.preview_symbol();
    second = LinesOf(again);
    shownAgain = ydhost::ToUtf8(ui.Find(kImage)->text);
    gSDK->GetObjectName(symbol, name);
    symbols = d.m_preview_symbols.size();
  });
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(useBefore);
  EXPECT_FALSE(useDuring);
  EXPECT_TRUE(useAfter);
  EXPECT_TRUE(attributesDuring);
  ASSERT_NE(symbol, nullptr);
  // The dialog knows the symbol by its control.
  EXPECT_EQ(image, symbol);
  EXPECT_TRUE(noImage);
  // The shown symbol and every member lie on the ground plane.
  EXPECT_TRUE(grounded);
  // The frame round the world rectangle, the line, and the copy of the last
  // line the drawing ends with.
  EXPECT_EQ(first, (std::vector<std::string>{"0,0>0,5", "0,5>10,5", "10,5>10,0", "10,0>0,0", "9,1>6,2", "9,1>6,2"}));
  EXPECT_FALSE(name.IsEmpty());
  EXPECT_EQ(shown, Utf8(name));
  EXPECT_EQ(again, symbol);
  EXPECT_EQ(second, (std::vector<std::string>{"0,0>0,5", "0,5>10,5", "10,5>10,0", "10,0>0,0", "0,0>10,5", "0,0>10,5"}));
  EXPECT_EQ(shownAgain, shown);
  EXPECT_EQ(symbols, 1u);
  // The symbol is the dialog's: it stays shown after the set-down and
  // leaves the document when the dialog is released.
  EXPECT_EQ(gSDK->GetNamedObject(name), symbol);
  EXPECT_EQ(d.get_item_image(kImage), symbol);
  d.release_all();
  EXPECT_EQ(gSDK->GetNamedObject(name), nullptr);
  EXPECT_TRUE(d.m_preview_symbols.empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST(KXPreviewColoursTest, DashStylesAndRgbTexts) {
  struct Dash {
    int16_t d1, g1, d2, g2;
    int32_t style;
  } dashes[] = {{2, 2, 2, 2, -1}, {1, 1, 1, 1, -5}, {6, 2, 6, 2, -4}, {4, 1, 4, 1, -3}, {2, 2, 10, 2, -9},
                {2, 2, 7, 2, -6}, {3, 0, 5, 0, 2}};
  for (const Dash& d : dashes)
    EXPECT_EQ(lmd_zeichnen::line_style_for_dashes(d.d1, d.g1, d.d2, d.g2), d.style) << d.d1 << " " << d.d2;
  struct Text {
    const char* text;
    double r, g, b;
  } texts[] = {{"1, 2,3", 1, 2, 3}, {"1,2,3,4", 1, 2, 3}, {"7", 7, -1, -1}, {"", -1, -1, -1}, {"5,,9", 5, 0, 9}};
  for (const Text& t : texts) {
    double r = -1, g = -1, b = -1;
    lmd_zeichnen::parse_rgb_text(TXString(t.text), &r, &g, &b);
    EXPECT_EQ(r, t.r) << t.text;
    EXPECT_EQ(g, t.g) << t.text;
    EXPECT_EQ(b, t.b) << t.text;
  }
  setenv("YDWIN32_WINDOWS_VERSION", "5.1.0", 1);
  double r = 0, g = 0, b = 0;
  lmd_zeichnen::get_background_color(&r, &g, &b);
  EXPECT_EQ(r, 60671);
  EXPECT_EQ(b, 55551);
  // The record and answer forms give the same colour.
  lmd_color record;
  lmd_zeichnen::get_background_color(&record);
  const lmd_color answer = lmd_zeichnen::get_background_color();
  lmd_zeichnen::get_background_color(static_cast<lmd_color*>(nullptr));
  EXPECT_EQ(record.red, 60671);
  EXPECT_EQ(record.green, int32_t(g));
  EXPECT_EQ(record.blue, 55551);
  EXPECT_EQ(answer.red, record.red);
  EXPECT_EQ(answer.green, record.green);
  EXPECT_EQ(answer.blue, record.blue);
  unsetenv("YDWIN32_WINDOWS_VERSION");
  lmd_zeichnen::get_background_color(&r, &g, &b);
  EXPECT_EQ(g, 61695);
}

TEST_F(KXPreviewTest, ColourSettersChangeOnlyTheirEntriesOfTheDefaultColours) {
  lmd_zeichnen z;
  ColorRecord start;
  start.penFore = 3;
  start.penBack = 4;
  start.fillFore = 5;
  start.fillBack = 6;
  JD_SetDefaultColors(gHostCallBack, start);
  z.set_fill_color(65535, 65535, 65535);
  ColorRecord now;
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_EQ(now.fillFore, now.fillBack);
  EXPECT_EQ(now.penFore, 3);
  EXPECT_EQ(now.penBack, 4);
  RGBColor white;
  JD_ColorIndexToRGB(gHostCallBack, int16_t(now.fillFore), &white);
  EXPECT_EQ(white.red, 65535);
  // Dark red: the palette's nearest entry of the rounded value.
  z.pen_dark_red();
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_EQ(int16_t(now.penFore), kx_rgb_to_color_index(45875, 0, 0));
  EXPECT_NE(now.penFore, 3);
  EXPECT_EQ(now.penBack, 4);
  // The named operations of the fill families.
  z.fill_fore_green();
  z.fill_back_light_pink();
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_EQ(int16_t(now.fillFore), kx_rgb_to_color_index(16383, 39321, 16383));
  EXPECT_EQ(int16_t(now.fillBack), kx_rgb_to_color_index(65535, 49151, 49151));
  z.fill_black();
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_EQ(now.fillFore, now.fillBack);
  EXPECT_EQ(int16_t(now.fillFore), kx_rgb_to_color_index(0, 0, 0));
  z.pen_tan();
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_EQ(int16_t(now.penFore), kx_rgb_to_color_index(51773, 38666, 26214));
  EXPECT_TRUE(z.named_color(0, "tan"));
  EXPECT_FALSE(z.named_color(1, "tan"));  // the fills have no tan
  EXPECT_FALSE(z.named_color(0, "mauve"));
  z.set_fill_fore_color(16383, 39321, 16383);
  JD_GetDefaultColors(gHostCallBack, &now);
  EXPECT_NE(now.fillFore, now.fillBack);
  z.set_pen_color(static_cast<const lmd_color*>(nullptr));  // nothing
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// "x,y x,y ..." of every polygon inside the symbol.
std::vector<std::string> PolygonsOf(KDObjectHandle symbol) {
  std::vector<std::string> out;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(symbol); h; h = gSDK->GetNextObject(h)) {
    if (gSDK->GetObjectType(h) != 5) continue;
    std::string s;
    const int16_t n = JD_GetPolyVertexCount(gHostCallBack, h);
    for (int16_t i = 1; i <= n; ++i) {
      WorldPt p;
      int16_t kind = 0;
      double radius = 0;
      JD_GetPolyVertex(gHostCallBack, h, i, &p, &kind, &radius);
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%s%g,%g", i > 1 ? " " : "", p.x, p.y);
      s += buffer;
    }
    out.push_back(s);
  }
  return out;
}

TEST_F(KXPreviewTest, FilledShapesAreReflectedPolygonsInTheSymbolAndLeaveTheDefaultsAsTheyWere) {
  PreviewDialog d(102, 52);
  std::vector<std::string> polygons;
  int16_t weightBefore = -1, weightAfter = -2;
  int16_t depth = 5;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    z.begin_drawing();
    weightBefore = JD_GetDefaultLineWeight(gHostCallBack);
    z.set_mirror_y(2);
    const WorldPt tri[3] = {Pt(1, 1), Pt(4, 1), Pt(4, 3)};
    z.draw_filled_polygon(tri, 3, true, false);  // reflected about y = 2
    z.clear_mirror_y();
    z.draw_filled_rect(Pt(6, 4), Pt(8, 1), true);
    z.erase_rect(Pt(0, 0), Pt(1, 1));
    z.draw_filled_polygon(tri, 1, true, false);  // fewer than two points: nothing
    weightAfter = JD_GetDefaultLineWeight(gHostCallBack);
    depth = z.stack_pointer();
    z.end_drawing();
    polygons = PolygonsOf(z.preview_symbol());
  });
  EXPECT_EQ(weightAfter, weightBefore);
  EXPECT_EQ(depth, -1);
  ASSERT_EQ(polygons.size(), 3u);
  EXPECT_EQ(polygons[0], "1,3 4,3 4,1");
  EXPECT_NE(polygons[1].find("6,4"), std::string::npos) << polygons[1];
  EXPECT_NE(polygons[1].find("8,1"), std::string::npos) << polygons[1];
  EXPECT_NE(polygons[2].find("1,1"), std::string::npos) << polygons[2];
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST(KXCalloutTest, SettersChooseTheAnchorByTheLastMoveAndThePathEndsWhereItsMovesLead) {
  struct Case {
    int kind;  // 0 vertical right, 2 horizontal up
    double c5;
    int32_t result;
  } cases[] = {{0, 30, 8}, {0, -20, 2}, {2, 30, 4}, {2, -20, 6}};
  for (const Case& c : cases) {
    preview_callout p;
    const int32_t r = c.kind == 0 ? p.set_vertical_right(0, 0, 10, 20, c.c5) : p.set_horizontal_up(0, 0, 10, 20, c.c5);
    EXPECT_EQ(r, c.result) << c.kind << " " << c.c5;
    EXPECT_EQ(p.anchor, c.result);
  }
  preview_callout p;
  EXPECT_EQ(p.set_vertical_right(0, 0, 10, 20, 30, 40), 1);
  EXPECT_EQ(p.anchor, 4);
  preview_callout q;
  EXPECT_EQ(q.set_vertical_right(0, 0, 10, 20), 0);
  preview_callout a;
  a.set_vertical_auto(5, 0, 10, 3);
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.anchor, 6);

  preview_callout path;
  path.set_vertical_right(0, 0, 10, 20, 30);
  double x = 0, y = 0;
  ASSERT_TRUE(path.end_point(&x, &y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  preview_callout three;
  three.add_value(1);
  three.add_value(2);
  three.add_value(3);
  EXPECT_FALSE(three.end_point(&x, &y));
  EXPECT_EQ(x, -9876.0);
  preview_callout full;
  for (int i = 0; i < 14; ++i) full.add_value(i);
  EXPECT_EQ(full.value_count, 12);
  EXPECT_FALSE(full.add_value(-9876.0));
  EXPECT_FALSE(full.add_marker(1, -9876.0));
  EXPECT_FALSE(full.add_marker(WorldPt{-9876.0, 1}));
  EXPECT_TRUE(full.add_marker(WorldPt{2, 3}));
  EXPECT_EQ(full.marker_count, 1);
  EXPECT_EQ(full.markers[0].x, 3);  // a WorldPt holds y first
  EXPECT_EQ(full.markers[0].y, 2);

  // A polyline path of values: twelve, or ten with the last pair left out;
  // undefined values are skipped.
  preview_callout twelve, ten;
  twelve.set_points(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 7);
  EXPECT_EQ(twelve.kind, 5);
  EXPECT_EQ(twelve.anchor, 7);
  EXPECT_EQ(twelve.value_count, 12);
  EXPECT_EQ(twelve.values[11], 12);
  ten.set_points(1, 2, 3, -9876.0, 5, 6, 7, 8, 9, 10, 3);
  EXPECT_EQ(ten.kind, 5);
  EXPECT_EQ(ten.anchor, 3);
  EXPECT_EQ(ten.value_count, 9);
  EXPECT_EQ(ten.values[3], 5);
}

TEST_F(KXPreviewTest, ACalloutIsDrawnInRedAndPlacesItsControlAtTheEnd) {
  PreviewDialog d(102, 52);
  std::vector<std::string> lines;
  int32_t before[4] = {0, 0, 0, 0}, after[4] = {0, 0, 0, 0}, image[4] = {0, 0, 0, 0};
  int32_t px = 0, py = 0;
  std::vector<std::string> polygons;
  size_t wideFills = 0, routineFills = 0;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    preview_callout c;
    c.set_vertical_right(10, 0, 5, 12);  // from the right edge's middle to x 12
    c.add_marker(11, 2.5);
    z.begin_drawing();
    // The attribute stack's restore writes the defaults back on its own.
    const size_t restoring = host.Log().Count("ISDK::SetDefaultFillPattern");
    z.push_attrs();
    z.pop_attrs();
    const size_t restore = host.Log().Count("ISDK::SetDefaultFillPattern") - restoring;
    const size_t wide = host.Log().Count("ISDK::SetDefaultFillPattern"),
                 routine = host.Log().Count("JD_SetDefaultFillPattern");
    c.draw(&z);
    // The callout's own push and pop and the marker's.
    wideFills = host.Log().Count("ISDK::SetDefaultFillPattern") - wide - 2 * restore;
    routineFills = host.Log().Count("JD_SetDefaultFillPattern") - routine;
    polygons = PolygonsOf(z.preview_symbol());
    z.end_drawing();
    lines = LinesOf(z.preview_symbol());
    JD_GetItemRect(gHostCallBack, d.dialog_id(), kLabel, &before[0], &before[1], &before[2], &before[3]);
    JD_GetItemRect(gHostCallBack, d.dialog_id(), kImage, &image[0], &image[1], &image[2], &image[3]);
    c.place_control_at_end(&z, kLabel);
    JD_GetItemRect(gHostCallBack, d.dialog_id(), kLabel, &after[0], &after[1], &after[2], &after[3]);
    z.world_to_pixel(12, 2.5, &px, &py);
  });
  // The frame, then the callout: its start segment and its one move.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], "10,0>10,5");
  EXPECT_EQ(lines[5], "10,2.5>12,2.5");
  // The marker: a square of two pixels filled as a pixel is, its fill
  // pattern through the wide interface.
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0], "10.9,2.6 11.1,2.6 11.1,2.4 10.9,2.4");
  EXPECT_EQ(wideFills, 1u);
  EXPECT_EQ(routineFills, 0u);
  // Anchor 4 (middle-left) two pixels right of the end, inside the border.
  EXPECT_EQ(after[0], image[0] + px + 2 + 1);
  EXPECT_EQ((after[1] + after[3]) / 2, image[1] + py + 1);
  EXPECT_EQ(after[2] - after[0], before[2] - before[0]);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// A second control beside the first at the callout's end: 10 pixels to the
// free side, centred on it; a centred anchor puts it left on request, the
// reflection swaps the side.
TEST_F(KXPreviewTest, TheSecondControlStandsTenPixelsBesideTheFirst) {
  struct Case {
    const char* what;
    bool vertical;  // a vertical callout ends with anchor 2, else anchor 4
    bool leftForCentre, mirror, expectRight;
  } cases[] = {{"anchor 4", false, false, false, true},
               {"anchor 4 reflected", false, false, true, false},
               {"anchor 2, left for the centre", true, true, false, false},
               {"anchor 2", true, false, false, true}};
  for (const Case& c : cases) {
    PreviewDialog d(102, 52);
    int32_t a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
    Run(d, [&](ydhost::UIDialog&) {
      lmd_zeichnen z;
      z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
      if (c.mirror) z.set_mirror_x(8);
      preview_callout callout;
      if (c.vertical)
        callout.set_horizontal_down(5, 5, 2, 3);
      else
        callout.set_vertical_right(10, 0, 5, 12);
      EXPECT_EQ(callout.anchor, c.vertical ? 2 : 4) << c.what;
      callout.place_controls_at_end(&z, kLabel, kUnit, c.leftForCentre);
      JD_GetItemRect(gHostCallBack, d.dialog_id(), kLabel, &a[0], &a[1], &a[2], &a[3]);
      JD_GetItemRect(gHostCallBack, d.dialog_id(), kUnit, &b[0], &b[1], &b[2], &b[3]);
    });
    if (c.expectRight)
      EXPECT_EQ(b[0], a[2] + 10) << c.what;
    else
      EXPECT_EQ(b[2], a[0] - 10) << c.what;
    EXPECT_LE(std::abs((b[1] + b[3]) / 2 - (a[1] + a[3]) / 2), 1) << c.what;
  }
}

// Each of the nine anchors (1 top-left ... 9 bottom-right) puts its own point
// of the control on the world point's pixel, inside the border; the edge
// middles stand two pixels clear of it.
TEST_F(KXPreviewTest, EachAnchorPutsItsPointOfTheControlOnTheWorldPoint) {
  struct Case {
    int32_t anchor, column, row, nudgeX, nudgeY;
  } cases[] = {{1, 0, 0, 0, 0}, {2, 1, 0, 0, 2}, {3, 2, 0, 0, 0},  {4, 0, 1, 2, 0}, {5, 1, 1, 0, 0},
               {6, 2, 1, -2, 0}, {7, 0, 2, 0, 0}, {8, 1, 2, 0, -2}, {9, 2, 2, 0, 0}};
  for (const Case& c : cases) {
    PreviewDialog d(102, 52);
    int32_t r[4] = {0, 0, 0, 0}, image[4] = {0, 0, 0, 0}, cached[4] = {0, 0, 0, 0};
    int32_t px = 0, py = 0;
    Run(d, [&](ydhost::UIDialog&) {
      lmd_zeichnen z;
      z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
      z.place_control(kLabel, 5, 2.5, c.anchor);
      JD_GetItemRect(gHostCallBack, d.dialog_id(), kLabel, &r[0], &r[1], &r[2], &r[3]);
      // The dialog's own record of the control follows the move.
      d.get_item_rect(kLabel, &cached[0], &cached[1], &cached[2], &cached[3]);
      JD_GetItemRect(gHostCallBack, d.dialog_id(), kImage, &image[0], &image[1], &image[2], &image[3]);
      z.world_to_pixel(5, 2.5, &px, &py);
    });
    const int32_t ax = c.column == 0 ? r[0] : c.column == 1 ? (r[0] + r[2]) / 2 : r[2];
    const int32_t ay = c.row == 0 ? r[1] : c.row == 1 ? (r[1] + r[3]) / 2 : r[3];
    EXPECT_EQ(ax, image[0] + px + c.nudgeX + 1) << "anchor " << c.anchor;
    EXPECT_EQ(ay, image[1] + py + c.nudgeY + 1) << "anchor " << c.anchor;
    EXPECT_EQ(std::vector<int32_t>(cached, cached + 4), std::vector<int32_t>(r, r + 4)) << "anchor " << c.anchor;
  }
}

TEST_F(KXPreviewTest, DashesArcsPixelsAndCrossesLandWhereTheirSizesInPixelsSay) {
  PreviewDialog d(102, 52);
  std::vector<std::string> lines, polygons;
  WorldRect arcBox;
  int arcs = 0;
  size_t chordLines = 0, routineFills = 0, wideFills = 0;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);  // 0.1 world per pixel
    z.begin_drawing();
    const size_t frame = LinesOf(z.preview_symbol()).size();
    // Dashes of 10 pixel diagonals (1.414 world) with equal gaps.
    z.draw_dashed(0, 1, 5, 1, 10, 10, 10, 10);
    z.draw_cross(5, 2.5, nullptr, 6);
    z.draw_pixel(7.04, 3.01, nullptr);
    z.draw_circle(Pt(3, 2), 1, nullptr);
    const size_t before = LinesOf(z.preview_symbol()).size();
    z.set_arc_chords(true, 30);
    z.draw_arc(Pt(0, 0), 1, 0, 90, false, true);  // at least 5 chords
    chordLines = LinesOf(z.preview_symbol()).size() - before;
    lines = LinesOf(z.preview_symbol());
    lines.erase(lines.begin(), lines.begin() + long(frame));
    polygons = PolygonsOf(z.preview_symbol());
    // A filled rectangle sets its fill pattern through the numbered
    // routine, not the wide interface.
    // The attribute stack's restore writes the defaults back on its own.
    const size_t restoring = host.Log().Count("ISDK::SetDefaultFillPattern");
    z.push_attrs();
    z.pop_attrs();
    const size_t restore = host.Log().Count("ISDK::SetDefaultFillPattern") - restoring;
    const size_t routine = host.Log().Count("JD_SetDefaultFillPattern"),
                 wide = host.Log().Count("ISDK::SetDefaultFillPattern");
    z.draw_filled_rect(Pt(8, 4), Pt(9, 5), true);
    routineFills = host.Log().Count("JD_SetDefaultFillPattern") - routine;
    wideFills = host.Log().Count("ISDK::SetDefaultFillPattern") - wide - restore;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(z.preview_symbol()); h; h = gSDK->GetNextObject(h)) {
      const int16_t type = gSDK->GetObjectType(h);
      if (type != 2 && type != 5) {
        ++arcs;
        JD_GetObjectBounds(gHostCallBack, h, &arcBox);
      }
    }
    z.end_drawing();
  });
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0,1>1.41421,1");
  EXPECT_EQ(lines[1], "2.82843,1>4.24264,1");
  EXPECT_EQ(lines[2], "4.4,1.9>5.6,3.1");  // the cross: 6 pixels each way
  EXPECT_EQ(lines[3], "4.4,3.1>5.6,1.9");
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0], "6.95,3.05 7.05,3.05 7.05,2.95 6.95,2.95");  // snapped to 7, 3
  EXPECT_EQ(arcs, 1);
  EXPECT_DOUBLE_EQ(arcBox.left, 2);
  EXPECT_DOUBLE_EQ(arcBox.right, 4);
  EXPECT_DOUBLE_EQ(arcBox.top, 3);
  EXPECT_DOUBLE_EQ(arcBox.bottom, 1);
  EXPECT_EQ(chordLines, 5u);
  EXPECT_GE(routineFills, 1u);
  EXPECT_EQ(wideFills, 0u);
}


// Tees, targets, pins and hashes at 0.1 world per pixel: where their
// strokes land.
TEST_F(KXPreviewTest, TeesTargetsPinsAndHashesLandWhereTheirPixelSizesSay) {
  PreviewDialog d(102, 52);
  std::vector<std::string> lines, swapped, pixels;
  size_t swappedFrom = 0;

  int arcs = 0;
  WorldRect target{}, pin{};
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    z.begin_drawing();
    const size_t frame = LinesOf(z.preview_symbol()).size();
    z.draw_tee_h(1, 3, 4, 2);
    z.draw_tee_v(6, 8, 1, 3);

    z.draw_target(5, 2.5);
    z.draw_hash(2, 2);
    z.draw_pin(8, 4, nullptr);
    lines = LinesOf(z.preview_symbol());
    lines.erase(lines.begin(), lines.begin() + long(frame));
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(z.preview_symbol()); h; h = gSDK->GetNextObject(h)) {
      const int16_t type = gSDK->GetObjectType(h);
      if (type == 2 || type == 5) continue;
      JD_GetObjectBounds(gHostCallBack, h, arcs++ == 0 ? &target : &pin);
    }
    z.end_drawing();
    // The swapped forms draw the same tees; a pixel lands on its pixel.
    lmd_zeichnen w;
    w.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    w.begin_drawing();
    swappedFrom = LinesOf(w.preview_symbol()).size();
    w.draw_tee_h_swapped(1, 3, 2, 4);
    w.draw_tee_v_swapped(8, 6, 1, 3);
    swapped = LinesOf(w.preview_symbol());
    swapped.erase(swapped.begin(), swapped.begin() + long(swappedFrom));
    double px = 0, py = 0;
    w.pixel_to_world(20, 10, &px, &py);
    w.draw_pixel(px, py, nullptr);
    w.draw_pixel_at(20, 10, nullptr);
    pixels = PolygonsOf(w.preview_symbol());
    w.end_drawing();
  });
  EXPECT_EQ(swapped, (std::vector<std::string>{"1,4>3,4", "2,4>2,2", "6,1>6,3", "8,2>6,2"}));
  // The pixel form lands where the world form at the pixel's world point does.
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_EQ(pixels[0], pixels[1]);
  EXPECT_NE(pixels[0].find(','), std::string::npos);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "1,4>3,4");  // the bar
  EXPECT_EQ(lines[1], "2,4>2,2");  // the stem from its middle
  EXPECT_EQ(lines[2], "6,1>6,3");
  EXPECT_EQ(lines[3], "8,2>6,2");
  EXPECT_EQ(lines[4], "4,2.5>6,2.5");  // the target's cross: 10 pixels each way
  EXPECT_EQ(lines[5], "5,1.5>5,3.5");
  EXPECT_EQ(lines[6], "1.9,1.7>1.9,2.3");  // the hash's strokes
  EXPECT_EQ(lines[7], "2.2,1.7>2.2,2.3");
  EXPECT_EQ(lines[8], "1.7,1.9>2.4,1.9");
  EXPECT_EQ(lines[9], "1.7,2.1>2.4,2.1");
  ASSERT_EQ(arcs, 2);
  EXPECT_DOUBLE_EQ(target.left, 4.5);  // radius 5 pixels
  EXPECT_DOUBLE_EQ(target.right, 5.5);
  EXPECT_DOUBLE_EQ(pin.left, 7.8);  // radius 2 pixels
  EXPECT_DOUBLE_EQ(pin.top, 4.2);
}


// Dimensions at 0.1 world per pixel with the default style (arrows 3
// pixels, inside minimum 8, ticks 3): a long one has its arrows inside
// pointing outward, a short one outside pointing inward; the axis form
// draws open arrows and leaves the style's closed arrows.
TEST_F(KXPreviewTest, DimensionArrowsPointOutwardInsideAndInwardOutsideAShortOne) {
  PreviewDialog d(102, 52);
  std::vector<std::string> longOne, shortOne, axisLines, vertical;
  bool openAfter = true;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    z.begin_drawing();
    z.draw_dim_h(2, 3, 1, true, 0, 0);  // 20 pixels, the ends given in reverse
    longOne = PolygonsOf(z.preview_symbol());
    z.end_drawing();
    z.begin_drawing();
    z.draw_dim_h(2, 1, 1.4, true, 0, 0);  // 4 pixels
    shortOne = PolygonsOf(z.preview_symbol());
    z.end_drawing();
    z.begin_drawing();
    const size_t frame = LinesOf(z.preview_symbol()).size();
    lmd_masstil style;
    z.draw_dim_axis(5, 1, 5, 3, &style);
    openAfter = style.open_arrows;
    axisLines = LinesOf(z.preview_symbol());
    axisLines.erase(axisLines.begin(), axisLines.begin() + long(frame));
    EXPECT_TRUE(PolygonsOf(z.preview_symbol()).empty()) << "open arrows are lines";
    z.draw_dim_axis(1, 1, 2, 2, &style);  // slanted: nothing
    EXPECT_EQ(LinesOf(z.preview_symbol()).size(), frame + axisLines.size());
    z.end_drawing();
    z.begin_drawing();
    z.draw_dim_v(1, 1, 3, false, 0, 0);
    vertical = PolygonsOf(z.preview_symbol());
    z.end_drawing();
  });
  ASSERT_EQ(longOne.size(), 2u);
  EXPECT_EQ(longOne[0], "1,2 1.3,1.8 1.3,2.2");  // at x1, barbs to the right
  EXPECT_EQ(longOne[1], "3,2 2.7,1.8 2.7,2.2");
  ASSERT_EQ(shortOne.size(), 2u);
  EXPECT_EQ(shortOne[0], "1,2 0.7,1.8 0.7,2.2");  // outside, pointing in
  EXPECT_EQ(shortOne[1], "1.4,2 1.7,1.8 1.7,2.2");
  ASSERT_EQ(axisLines.size(), 5u);
  EXPECT_EQ(axisLines[0], "5,1>5,3");
  EXPECT_EQ(axisLines[1], "5,1>4.6,1.4");  // open arrow of 4 pixels
  EXPECT_FALSE(openAfter);
  ASSERT_EQ(vertical.size(), 2u);
  EXPECT_EQ(vertical[0], "1,1 0.8,1.3 1.2,1.3");
  EXPECT_EQ(vertical[1], "1,3 0.8,2.7 1.2,2.7");
}


// Aligned dimensions at 0.1 world per pixel: ticks of 4 mean pixels across
// the ends, arrows of 3.5 mean pixels at 45 degrees pointing outward, turned
// inward from outside below 6.49 pixels; angular ones along the arc's
// tangents.
TEST_F(KXPreviewTest, AlignedAndAngularDimensionsPlaceTheirTicksAndArrows) {
  PreviewDialog d(102, 52);
  std::vector<std::string> lines, polygons, shortOnes, angular;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    lmd_masstil style;
    z.begin_drawing();
    const size_t frame = LinesOf(z.preview_symbol()).size();
    z.draw_dim_aligned(1, 1, 3, 1, &style);
    lines = LinesOf(z.preview_symbol());
    lines.erase(lines.begin(), lines.begin() + long(frame));
    polygons = PolygonsOf(z.preview_symbol());
    z.end_drawing();
    z.begin_drawing();
    z.draw_dim_aligned(1, 1, 1.5, 1, &style);  // 5 pixels
    shortOnes = PolygonsOf(z.preview_symbol());
    z.end_drawing();
    z.begin_drawing();
    z.draw_dim_angular(Pt(5, 2), Pt(6, 2), Pt(5, 3), false, &style);
    angular = PolygonsOf(z.preview_symbol());
    z.draw_dim_aligned(1, 1, 3, 1, nullptr);  // no style: nothing
    EXPECT_EQ(PolygonsOf(z.preview_symbol()).size(), angular.size());
    z.end_drawing();
  });
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1,1>3,1");
  EXPECT_EQ(lines[1], "1,1.4>1,0.6");
  EXPECT_EQ(lines[2], "3,1.4>3,0.6");
  ASSERT_EQ(polygons.size(), 2u);
  EXPECT_EQ(polygons[0], "1,1 1.24749,1.24749 1.24749,0.752513");
  EXPECT_EQ(polygons[1], "3,1 2.75251,0.752513 2.75251,1.24749");
  ASSERT_EQ(shortOnes.size(), 2u);
  EXPECT_EQ(shortOnes[0], "1,1 0.752513,0.752513 0.752513,1.24749");
  ASSERT_EQ(angular.size(), 2u);
  // At a = (6, 2) the tangent points up: barbs at 45 and 135 degrees.
  EXPECT_EQ(angular[0], "6,2 5.75251,2.24749 6.24749,2.24749");
  EXPECT_EQ(angular[1], "5,3 5.24749,3.24749 5.24749,2.75251");
}


// Texts: one text object in the symbol at its point; the alignment's
// preferences are the document's again afterwards; the size stays within
// the context's limits; an empty text or no font draws nothing.
TEST_F(KXPreviewTest, ATextLandsInTheSymbolWithinTheSizeLimitsAndLeavesThePreferences) {
  PreviewDialog d(102, 52);
  int texts = 0, emptyTexts = -1;
  int16_t after82 = -1, after83 = -1;
  double size = -1;
  WorldRect box{};
  std::vector<std::string> sizing;
  bool flagAfter = false;
  Run(d, [&](ydhost::UIDialog&) {
    kx_set_preference_short(gHostCallBack, 82, 1, false);
    kx_set_preference_short(gHostCallBack, 83, 1, false);
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
    z.set_min_text_size(0.5);
    z.set_max_text_size(-0.6);
    z.begin_drawing();
    fontkram14 font;
    z.draw_text(gHostCallBack, TXString(""), 1, 1, 5, &font, 0, -1, -1, 0);
    z.draw_text(gHostCallBack, TXString("A"), 1, 1, 5, nullptr, 0, -1, -1, 0);
    emptyTexts = 0;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(z.preview_symbol()); h; h = gSDK->GetNextObject(h))
      if (gSDK->GetObjectType(h) == 10) ++emptyTexts;
    const size_t logged = host.Log().Size();
    z.draw_text(gHostCallBack, TXString("Rail"), 4, 2, 5, &font, 0, -1, -1, 0);
    // The text's state is cleared while it is measured and resized.
    const auto& records = host.Log().Records();
    for (size_t i = records.size() - std::min(records.size(), host.Log().Size() - logged); i < records.size(); ++i)
      if (records[i].name == "ISDK::SetObjectFlag" || records[i].name == "ISDK::SetTextSizeRange")
        sizing.push_back(records[i].name);
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(z.preview_symbol()); h; h = gSDK->GetNextObject(h))
      if (gSDK->GetObjectType(h) == 10) {
        flagAfter = ydhost::ObjectFlag(host, h);
        ++texts;
        JD_GetTextSize(gHostCallBack, h, 0, &size);
        JD_GetObjectBounds(gHostCallBack, h, &box);
      }
    after82 = kx_get_preference_short(gHostCallBack, 82);
    after83 = kx_get_preference_short(gHostCallBack, 83);
    z.end_drawing();
  });
  EXPECT_EQ(emptyTexts, 0);
  EXPECT_EQ(texts, 1);
  ASSERT_GE(sizing.size(), 3u);
  EXPECT_EQ(sizing.front(), "ISDK::SetObjectFlag");
  EXPECT_EQ(sizing[1], "ISDK::SetTextSizeRange");
  EXPECT_EQ(sizing.back(), "ISDK::SetObjectFlag");
  EXPECT_TRUE(flagAfter);
  EXPECT_GE(size, 0.5);
  EXPECT_LE(size, 0.6);
  EXPECT_EQ(after82, 1);
  EXPECT_EQ(after83, 1);
  // Its box holds its point.
  EXPECT_LE(box.left, 4);
  EXPECT_GE(box.right, 4);
}

// New texts are aligned by the host's preferences 82 and 83 as they are
// made: alignment 1 to 9 picks a cell of a 3 x 3 grid, columns 1, 2, 3 and
// rows 1, 3, 5; any other alignment leaves the document's own. The creation
// routine is wrapped to see the preferences at that moment.
using CreateTextFn = YDFC::Routines::Info::CreateText::Fn;
CreateTextFn gMakeText = nullptr;
int16_t gColumnAtCreation = -1, gRowAtCreation = -1;
KDObjectHandle MakeTextAndLook(const TXString& text, const WorldPt& at, bool flag, double* value) {
  gColumnAtCreation = kx_get_preference_short(gHostCallBack, 82);
  gRowAtCreation = kx_get_preference_short(gHostCallBack, 83);
  return gMakeText(text, at, flag, value);
}

TEST_F(KXPreviewTest, EachAlignmentPutsItsTextInItsCellOfTheGrid) {
  gMakeText = host.Routines().Get<YDFC::Routines::Info::CreateText>();
  ASSERT_NE(gMakeText, nullptr);
  host.Routines().Set<YDFC::Routines::Info::CreateText>(&MakeTextAndLook);
  struct Row {
    int32_t alignment;
    int16_t column, row;
  };
  const Row rows[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 1, 3}, {5, 2, 3}, {6, 3, 3},
                      {7, 1, 5}, {8, 2, 5}, {9, 3, 5}, {0, 2, 4}, {10, 2, 4}};
  for (const Row& r : rows) {
    PreviewDialog d(102, 52);
    int16_t after82 = -1, after83 = -1;
    gColumnAtCreation = gRowAtCreation = -1;
    Run(d, [&](ydhost::UIDialog&) {
      // The document's own: column 2, row 4.
      kx_set_preference_short(gHostCallBack, 82, 2, false);
      kx_set_preference_short(gHostCallBack, 83, 4, false);
      lmd_zeichnen z;
      z.init_item(&d, kImage, 0, 0, 10, 5, false, false);
      z.begin_drawing();
      fontkram14 font;
      z.draw_text(gHostCallBack, TXString("Rail"), 4, 2, r.alignment, &font, 0, -1, -1, 0);
      after82 = kx_get_preference_short(gHostCallBack, 82);
      after83 = kx_get_preference_short(gHostCallBack, 83);
      z.end_drawing();
    });
    EXPECT_EQ(gColumnAtCreation, r.column) << "alignment " << r.alignment;
    EXPECT_EQ(gRowAtCreation, r.row) << "alignment " << r.alignment;
    EXPECT_EQ(after82, 2) << "alignment " << r.alignment;
    EXPECT_EQ(after83, 4) << "alignment " << r.alignment;
  }
  host.Routines().Set<YDFC::Routines::Info::CreateText>(gMakeText);
}

// The further forms: dashed chains and rectangles, arcs through two points,
// corner polygons and the text size factor.
TEST_F(KXPreviewTest, DashedChainsArcsThroughPointsAndCornerPolygonsLandWhereTheySay) {
  PreviewDialog d(102, 52);
  std::vector<std::string> rectSide, chain, forward, backward, corners;
  double unchanged = 0, kept = 0;
  Run(d, [&](ydhost::UIDialog&) {
    lmd_zeichnen z;
    z.init_item(&d, kImage, 0, 0, 10, 5, false, false);  // 0.1 world per pixel
    z.begin_drawing();
    auto added = [&](size_t from) {
      std::vector<std::string> l = LinesOf(z.preview_symbol());
      l.erase(l.begin(), l.begin() + long(from));
      return l;
    };
    size_t n = LinesOf(z.preview_symbol()).size();
    // Three sides end at an undefined corner: only the first one is drawn.
    z.draw_dashed_rect(Pt(1, 4), Pt(2, -9876.0));
    rectSide = added(n);
    n = LinesOf(z.preview_symbol()).size();
    const WorldPt tri[3] = {Pt(1, 1), Pt(3, 1), Pt(3, 2)};
    z.draw_dashed_lines(tri, 3, true);
    chain = added(n);
    z.set_arc_chords(true, 30);
    n = LinesOf(z.preview_symbol()).size();
    z.draw_arc_through(Pt(5, 2.5), Pt(6, 2.5), Pt(5, 3.5), false, false, nullptr);
    forward = added(n);
    n = LinesOf(z.preview_symbol()).size();
    z.draw_arc_through(Pt(5, 2.5), Pt(6, 2.5), Pt(5, 3.5), false, true, nullptr);
    backward = added(n);
    z.draw_rect_polygon(Pt(8, 1), Pt(6, 3), false);
    corners = PolygonsOf(z.preview_symbol());
    double f = 1.5;
    z.text_size_factor(gHostCallBack, 0, nullptr, &f);
    unchanged = f;
    fontkram14 font;
    z.text_size_factor(gHostCallBack, -2, &font, &f);
    kept = f;
    z.end_drawing();
  });
  ASSERT_FALSE(rectSide.empty());
  for (const std::string& l : rectSide) EXPECT_NE(l.find(",4>"), std::string::npos) << l;
  // Dashes on all three sides of the closed chain, the closing one too.
  bool bottom = false, right = false, closing = false;
  for (const std::string& l : chain) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(l.c_str(), "%lf,%lf>%lf,%lf", &x1, &y1, &x2, &y2), 4) << l;
    bottom |= y1 == 1 && y2 == 1;
    right |= x1 == 3 && x2 == 3;
    closing |= x1 != x2 && y1 != y2;  // only the closing side runs slanted
  }
  EXPECT_TRUE(bottom);
  EXPECT_TRUE(right);
  EXPECT_TRUE(closing);
  // 0 to 90 degrees: at least five chords ending on b; the reverse way 270
  // degrees in nine chords ending on a.
  ASSERT_EQ(forward.size(), 5u);
  EXPECT_EQ(forward.front().substr(0, 6), "6,2.5>");
  EXPECT_EQ(forward.back().substr(forward.back().find('>')), ">5,3.5");
  ASSERT_EQ(backward.size(), 9u);
  EXPECT_EQ(backward.front().substr(0, 6), "5,3.5>");
  EXPECT_EQ(backward.back().substr(backward.back().find('>')), ">6,2.5");
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_EQ(corners[0], "6,3 8,3 8,1 6,1");
  EXPECT_EQ(unchanged, 1.5);
  EXPECT_EQ(kept, 1.5);
}

}  // namespace
}  // namespace kxtest
