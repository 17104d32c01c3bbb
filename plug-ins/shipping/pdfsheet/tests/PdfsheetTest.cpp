// The PDF page object loaded by the host, with and without the PDF utility
// library: its defaults, the one-time fit to the page's turn, the page
// rectangle, the page image, and the shape pane with and without a crop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ObjectProviders.h"
#include "PdfFixture.h"
#include "ScratchFolder.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"

namespace {

using pdfl::testing::MakePdf;
using pdfl::testing::PageSpec;

constexpr OSType kTag = ('p' << 24) | ('d' << 16) | ('f' << 8) | '_';
constexpr double kInch = 25.4;

class PdfsheetTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_TRUE(LoadPlugin("pdfsheet"));
  }
  std::string WritePdf(const std::string& name, const std::vector<PageSpec>& pages) {
    static const ScratchFolder folder("pdfsheet_tests_");
    const std::string path = folder.File(name);
    const auto bytes = MakePdf(pages);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
  }
  double Param(const ydhost::Object* o, const std::u16string& name) {
    for (ydhost::ObjectId id : host.Doc().ListOf(o->id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = host.Doc().Find(id);
      const ydhost::Object* f = r && r->type == ydhost::kRecordNode ? host.Doc().Find(r->definition) : nullptr;
      if (!f || !f->format || !f->format->parametric) continue;
      for (size_t i = 0; i < f->format->fields.size(); ++i)
        if (f->format->fields[i].name == name) return r->record->values[i].real;
    }
    return NAN;
  }
  int32_t Marker(const ydhost::Object* o) {
    auto t = o->tagged.find(kTag);
    if (t == o->tagged.end()) return 0;
    auto it = t->second.items.find(5);
    if (it == t->second.items.end() || it->second.bytes.size() < 4) return 0;
    int32_t v;
    std::memcpy(&v, it->second.bytes.data(), 4);
    return v;
  }
  std::vector<const ydhost::Object*> Members(const ydhost::Object* o, int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(o->id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = host.Doc().Find(id); m && m->type == type) out.push_back(m);
    return out;
  }
  void SetResolution(int32_t dpi) {
    ydhost::ModuleScope scope(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::SetPreference>()(270, &dpi, true);
  }
  // The page rectangle in the object's own coordinates.
  static void ExpectBox(const ydhost::Object* rect, double length, double width) {
    EXPECT_NEAR(rect->box.left, 0, 1e-9);
    EXPECT_NEAR(rect->box.right, length, 1e-9);
    EXPECT_NEAR(rect->box.bottom, -width / 2, 1e-9);
    EXPECT_NEAR(rect->box.top, width / 2, 1e-9);
  }
};

TEST_F(PdfsheetTest, ANewObjectIsAnA4PageRectangleInInches) {
  Run("place __PDF 0 0 as page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  EXPECT_NEAR(Param(page, u"LineLength"), 8.3 * kInch, 1e-6);
  EXPECT_NEAR(Param(page, u"BoxWidth"), 11.7 * kInch, 1e-6);
  const auto rects = Members(page, ydhost::kBoxNode);
  ASSERT_EQ(rects.size(), 2u);  // the white page, and the geometry handed to the host
  for (const auto* r : rects) ExpectBox(r, 8.3 * kInch, 11.7 * kInch);
  EXPECT_EQ(rects[0]->attrs.fillPattern, 1);
  EXPECT_EQ(Marker(page), 0);
  // Without a source text the pane does not label its source widget.
  const std::string out = Run("pane page");
  EXPECT_NE(out.find("widget 6 kind 13 \"Source\"\n"), std::string::npos) << out;
}

// Asked whether the host's attribute controls may edit the page, the
// object answers no in each of the three answers.
TEST_F(PdfsheetTest, NoAttributeOfThePageIsEditedByTheHostsControls) {
  Run("place __PDF 0 0 as page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  Yardlow::Extension::ParametricCanEditAttrMessage ask(83, ydhost::Document::HandleOf(page->id));
  EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(ydhost::Document::HandleOf(page->id), ask), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ask.fCanEdit[i]) << i;
}

TEST_F(PdfsheetTest, WithoutTheLibraryThereIsNoFit) {
  PageSpec turned;
  turned.rotate = 90;
  const std::string path = WritePdf("turned.pdf", {turned});
  Run("pdf-place " + path + " 1 as page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  EXPECT_EQ(Marker(page), 0);
  EXPECT_NEAR(Param(page, u"LineLength"), 8.3 * kInch, 1e-6);
}

class PdfsheetFitTest : public PdfsheetTest {
 protected:
  void SetUp() override {
    PdfsheetTest::SetUp();
    ASSERT_TRUE(LoadPlugin("pdfhelper"));
  }
};

TEST_F(PdfsheetFitTest, TheFitTurnsTheObjectAboutItsCentreOnce) {
  struct Case {
    int rotate;
    bool swapped;
  } cases[] = {{0, false}, {90, true}, {180, false}, {270, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rotate " + std::to_string(c.rotate));
    PageSpec p;
    p.rotate = c.rotate;
    const std::string label = "page" + std::to_string(c.rotate);
    const std::string path = WritePdf(label + ".pdf", {p});
    Run("pdf-place " + path + " 1 100 50 as " + label);
    const ydhost::Object* page = Labelled(label);
    ASSERT_TRUE(page);
    EXPECT_EQ(Marker(page), 1);
    const double length = Param(page, u"LineLength"), width = Param(page, u"BoxWidth");
    // The host placed it with the page's own size (US Letter, 8.5 by 11
    // inches, unturned), which the fit turns with the page.
    EXPECT_NEAR(length, (c.swapped ? 11 : 8.5) * kInch, 1e-6);
    EXPECT_NEAR(width, (c.swapped ? 8.5 : 11) * kInch, 1e-6);
    // The centre stays where the unfitted object had it.
    TransformMatrix m;
    {
      ydhost::ModuleScope scope(host, nullptr);
      host.Routines().Get<YDFC::Routines::Info::GetEntityMatrix>()(ydhost::Document::HandleOf(page->id), &m, true);
    }
    const double cx = length / 2 * m.mat[0][0] + m.mat[3][0], cy = length / 2 * m.mat[0][1] + m.mat[3][1];
    EXPECT_NEAR(cx, 100 + 8.5 * kInch / 2, 1e-6);
    EXPECT_NEAR(cy, 50, 1e-6);
    const auto rects = Members(page, ydhost::kBoxNode);
    ASSERT_FALSE(rects.empty());
    ExpectBox(rects[0], length, width);
    // A second recalculation leaves the fit alone.
    Run("recalc " + label);
    page = Labelled(label);
    EXPECT_NEAR(Param(page, u"LineLength"), length, 1e-9);
  }
}

TEST_F(PdfsheetFitTest, NoFitWhenTheResolutionIsNotPositive) {
  SetResolution(0);
  PageSpec turned;
  turned.rotate = 90;
  Run("pdf-place " + WritePdf("noresolution.pdf", {turned}) + " 1 as page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  EXPECT_EQ(Marker(page), 0);
  // Unfitted: the page's own size as the host placed it, unturned.
  EXPECT_NEAR(Param(page, u"LineLength"), 8.5 * kInch, 1e-6);
  EXPECT_EQ(Members(page, ydhost::kBoxNode).size(), 2u);
}

TEST_F(PdfsheetFitTest, ThePageImageHasTheResolutionsSize) {
  SetResolution(144);
  PageSpec p;
  p.content = "1 0 0 rg 0 0 306 792 re f";
  Run("pdf-place " + WritePdf("image.pdf", {p}) + " 1 as page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  const auto images = Members(page, ydhost::kImageNode);
  ASSERT_EQ(images.size(), 1u);
  auto pixels = ydhost::ImagePixelsOf(host, images[0]->id);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 1224);
  EXPECT_EQ(pixels->height, 1584);
  // Red on the page's left half, white on the right, top row and bottom row.
  auto at = [&](int x, int y) { return &pixels->rgb[(size_t(y) * 1224 + size_t(x)) * 3]; };
  EXPECT_EQ(at(10, 10)[0], 255);
  EXPECT_EQ(at(10, 10)[1], 0);
  EXPECT_EQ(at(1200, 1500)[1], 255);
  EXPECT_EQ(at(10, 1580)[1], 0);
}

TEST_F(PdfsheetFitTest, TheShapePaneShowsAndEditsThePageOrItsCrop) {
  PageSpec p;
  Run("pdf-place " + WritePdf("pane.pdf", {p}) + " 1 as page");
  Run("select page");  // the source shows for one selected object
  std::string out = Run("pane page");
  // The page's own size, US Letter, as real numbers of the host's kind 1.
  EXPECT_NE(out.find("widget 1 kind 3 \"Width\" = \"215.9\" real 1"), std::string::npos) << out;
  EXPECT_NE(out.find("widget 2 kind 3 \"Height\" = \"279.4\" real 1"), std::string::npos) << out;
  EXPECT_NE(out.find("widget 4 kind 13 \"Show Annotations: Not Cropped\" = \"Not Cropped\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("widget 5 kind 2 \"Crop Visible\" = \"false\""), std::string::npos) << out;
  EXPECT_NE(out.find("widget 6 kind 13 \"Source: pane.pdf\""), std::string::npos) << out;
  Run("pane page edit 7 true");
  Run("pane page edit 1 300");
  const ydhost::Object* page = Labelled("page");
  EXPECT_NEAR(Param(page, u"LineLength"), 300, 1e-9);
  // Cropped: the crop's size is shown and edited, the page keeps its own.
  Run("pdf-crop page 10 -20 110 30");
  out = Run("pane page");
  EXPECT_NE(out.find("widget 1 kind 3 \"Width\" = \"100\""), std::string::npos) << out;
  EXPECT_NE(out.find("widget 2 kind 3 \"Height\" = \"50\""), std::string::npos) << out;
  EXPECT_NE(out.find("Cropped\" = \"Cropped\""), std::string::npos) << out;
  Run("pane page edit 1 80");
  page = Labelled("page");
  EXPECT_NEAR(Param(page, u"LineLength"), 300, 1e-9);
  const ydhost::Object* crop = nullptr;
  for (ydhost::ObjectId id : host.Doc().ListOf(page->id, ydhost::ListKind::Aux))
    if (host.Doc().Find(id)->type == ydhost::kBoxNode) crop = host.Doc().Find(id);
  ASSERT_TRUE(crop);
  EXPECT_NEAR(crop->box.right - crop->box.left, 80, 1e-9);
  EXPECT_NEAR(crop->box.top - crop->box.bottom, 50, 1e-9);
  Run("pane page edit 2 40");
  crop = host.Doc().Find(crop->id);
  EXPECT_NEAR(crop->box.top - crop->box.bottom, 40, 1e-9);
  EXPECT_NEAR(crop->box.right - crop->box.left, 80, 1e-9);
  // A host that cannot give the box corners: the object's own bounds are
  // the reference, even where one of their sides lies on 0.
  host.SDK().On<YDFC::SDKOps::GetObjectBoxCorners>([](KDObjectHandle, WorldPt*) { return false; });
  out = Run("pane page");
  EXPECT_NE(out.find("widget 1 kind 3 \"Width\" = \"300\""), std::string::npos) << out;
  EXPECT_NE(out.find("widget 2 kind 3 \"Height\" = \"279.4\""), std::string::npos) << out;
  // Bounds with any one side on 0 are bounds, not the empty box.
  struct Row {
    WorldRect bounds;
    const char* width;
    const char* height;
  } rows[] = {
      {WorldRect{50, 0, -20, 110}, "110", "70"},
      {WorldRect{50, 10, -20, 0}, "0", "70"},  // right of left: no width
      {WorldRect{0, 10, -20, 110}, "100", "20"},
      {WorldRect{50, 10, 0, 110}, "100", "50"},
      {WorldRect{0, 10, 0, 110}, "100", "0"},  // flat, but not empty
  };
  for (const Row& row : rows) {
    static WorldRect given;
    given = row.bounds;
    host.SDK().On<YDFC::SDKOps::GetObjectBounds>([](KDObjectHandle, WorldRect& r) {
      r = given;
      return true;
    });
    out = Run("pane page");
    EXPECT_NE(out.find(std::string("widget 1 kind 3 \"Width\" = \"") + row.width + "\""), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("widget 2 kind 3 \"Height\" = \"") + row.height + "\""), std::string::npos) << out;
  }
}

// A stand-in for the PDF utility library's page-matrix routine: it answers
// the matrix a test sets (NaN members: it leaves the buffer as it was).
double gFakeMatrix[6];
bool FakeFind(const TXString& name) { return name == TXString("PDF_GetPageMatrixFromBlob"); }
bool FakeCall(const TXString& name, void* block, int32_t) {
  if (!FakeFind(name)) return false;
  YDFC::ExtensionSupport::YDPluginLibraryArgTable table(block);
  auto* out = static_cast<double*>(table.GetArgument(3).GetRecord()->value.pointer);
  for (int i = 0; i < 6; ++i)
    if (!std::isnan(gFakeMatrix[i])) out[i] = gFakeMatrix[i];
  return true;
}

class PdfsheetMatrixTest : public PdfsheetTest {
 protected:
  void SetUp() override {
    PdfsheetTest::SetUp();
    host.Routines().Set<YDFC::Routines::Info::FindPluginLibraryRoutine>(&FakeFind);
    host.Routines().Set<YDFC::Routines::Info::CallPluginLibrary>(&FakeCall);
  }
};

// The page's lengths are those of the unfitted object (an A4 page in
// inches, 8.3 long and 11.7 wide) carried through the inverse of the page
// matrix, as absolute values; a matrix the routine leaves unfilled or
// singular is no fit.
TEST_F(PdfsheetMatrixTest, ScalingMirroringAndMissingMatricesOfTheFit) {
  const double l = 8.3 * kInch, w = 11.7 * kInch;
  struct Case {
    const char* what;
    double m[6];
    bool fitted;
    double length, width;
  } cases[] = {
      {"scale 2", {2, 0, 0, 2, 5, 7}, true, l / 2, w / 2},
      {"mirrored scale 2", {-2, 0, 0, 2, 0, 0}, true, l / 2, w / 2},
      {"turned, scale one half", {0, 0.5, -0.5, 0, 0, 0}, true, 2 * w, 2 * l},
      {"unequal scales", {4, 0, 0, 0.5, 0, 0}, true, 2 * l, w / 4},
      {"singular", {1, 2, 2, 4, 0, 0}, false, l, w},
      {"left unfilled", {NAN, NAN, NAN, NAN, NAN, NAN}, false, l, w},
      {"partly filled", {1, 0, 0, NAN, NAN, NAN}, false, l, w},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(std::begin(c.m), std::end(c.m), gFakeMatrix);
    const std::string label = "page" + std::to_string(n++);
    Run("pdf-place " + WritePdf(label + ".pdf", {PageSpec{}}) + " 1 100 50 as " + label);
    const ydhost::Object* page = Labelled(label);
    ASSERT_TRUE(page);
    EXPECT_EQ(Marker(page), c.fitted ? 1 : 0);
    const double length = Param(page, u"LineLength"), width = Param(page, u"BoxWidth");
    EXPECT_NEAR(length, c.length, 1e-6);
    EXPECT_NEAR(width, c.width, 1e-6);
    const auto rects = Members(page, ydhost::kBoxNode);
    ASSERT_FALSE(rects.empty());
    ExpectBox(rects[0], length, width);
  }
}

// An object already turned in the plan keeps its turn and the plan point
// of its centre through the fit: the shift that brings the centre back is
// the turned half length, in both plan directions.
TEST_F(PdfsheetMatrixTest, ATurnedObjectKeepsItsCentreThroughTheFit) {
  std::fill(std::begin(gFakeMatrix), std::end(gFakeMatrix), NAN);
  Run("pdf-place " + WritePdf("plan.pdf", {PageSpec{}}) + " 1 100 50 as plan");
  const ydhost::Object* page = Labelled("plan");
  ASSERT_TRUE(page);
  ASSERT_EQ(Marker(page), 0);
  const KDObjectHandle h = ydhost::Document::HandleOf(page->id);
  auto matrix = [&] {
    TransformMatrix m;
    ydhost::ModuleScope scope(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::GetEntityMatrix>()(h, &m, true);
    return m;
  };
  TransformMatrix turned = matrix();
  const double a = 30 * M_PI / 180;
  turned.mat[0][0] = std::cos(a), turned.mat[0][1] = std::sin(a);
  turned.mat[1][0] = -std::sin(a), turned.mat[1][1] = std::cos(a);
  {
    ydhost::ModuleScope scope(host, nullptr);
    host.Routines().Get<YDFC::Routines::Info::SetEntityMatrix>()(h, turned, true);
  }
  const double length = Param(page, u"LineLength");
  const double cx = length / 2 * turned.mat[0][0] + turned.mat[3][0];
  const double cy = length / 2 * turned.mat[0][1] + turned.mat[3][1];
  const double page90[6] = {0, 1, -1, 0, 0, 0};
  std::copy(std::begin(page90), std::end(page90), gFakeMatrix);
  Run("recalc plan");
  page = Labelled("plan");
  ASSERT_EQ(Marker(page), 1);
  const double fitted = Param(page, u"LineLength");
  EXPECT_NEAR(fitted, 11.7 * kInch, 1e-6);
  const TransformMatrix m = matrix();
  EXPECT_NEAR(fitted / 2 * m.mat[0][0] + m.mat[3][0], cx, 1e-6);
  EXPECT_NEAR(fitted / 2 * m.mat[0][1] + m.mat[3][1], cy, 1e-6);
}

// A host that cannot keep the marker: the fit has resized the object, the
// marker does not read back, and the recalculation answers -2.
bool RefusePrepare(KDObjectHandle, OSType, int32_t, int32_t, int32_t) { return false; }

TEST_F(PdfsheetMatrixTest, AMarkerThatDoesNotReadBackFailsTheRecalculation) {
  std::fill(std::begin(gFakeMatrix), std::end(gFakeMatrix), NAN);
  Run("pdf-place " + WritePdf("nomarker.pdf", {PageSpec{}}) + " 1 as nomarker");
  ASSERT_TRUE(Labelled("nomarker"));
  const double page90[6] = {0, 1, -1, 0, 0, 0};
  std::copy(std::begin(page90), std::end(page90), gFakeMatrix);
  host.Routines().Set<YDFC::Routines::Info::PrepareTaggedData>(&RefusePrepare);
  const std::string out = Run("recalc nomarker");
  EXPECT_NE(out.find("recalculated nomarker: -2\n"), std::string::npos) << out;
  const ydhost::Object* page = Labelled("nomarker");
  EXPECT_EQ(Marker(page), 0);
  EXPECT_NEAR(Param(page, u"LineLength"), 11.7 * kInch, 1e-6);
}

// A host that hands out an address even for an empty item: an empty PDF
// item is still no PDF, and the page matrix is not asked for.
YDFC::Routines::Info::GetTaggedDataValue::Fn gRealTaggedValue = nullptr;
uint8_t gNoBytes[16];
bool AddressEvenWhenEmpty(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, const void* position,
                          void* value) {
  if (gRealTaggedValue(obj, tag, dataType, id, position, value)) return true;
  if (!value || dataType != 1 || id != 1) return false;
  void* address = gNoBytes;
  std::memcpy(value, &address, sizeof address);
  return true;
}
int gMatrixCalls = 0;
bool CountingCall(const TXString& name, void* block, int32_t flags) {
  ++gMatrixCalls;
  return FakeCall(name, block, flags);
}

TEST_F(PdfsheetMatrixTest, AnEmptyPdfItemIsNoPdf) {
  std::fill(std::begin(gFakeMatrix), std::end(gFakeMatrix), NAN);
  Run("pdf-place " + WritePdf("empty.pdf", {PageSpec{}}) + " 1 as empty");
  const ydhost::Object* page = Labelled("empty");
  ASSERT_TRUE(page);
  const KDObjectHandle h = ydhost::Document::HandleOf(page->id);
  {
    ydhost::ModuleScope scope(host, nullptr);
    ASSERT_TRUE(host.Routines().Get<YDFC::Routines::Info::PrepareTaggedData>()(h, kTag, 1, 1, 0));
  }
  const double page90[6] = {0, 1, -1, 0, 0, 0};
  std::copy(std::begin(page90), std::end(page90), gFakeMatrix);
  gRealTaggedValue = host.Routines().Get<YDFC::Routines::Info::GetTaggedDataValue>();
  host.Routines().Set<YDFC::Routines::Info::GetTaggedDataValue>(&AddressEvenWhenEmpty);
  host.Routines().Set<YDFC::Routines::Info::CallPluginLibrary>(&CountingCall);
  gMatrixCalls = 0;
  const std::string out = Run("recalc empty");
  EXPECT_NE(out.find("recalculated empty: 0\n"), std::string::npos) << out;
  EXPECT_EQ(gMatrixCalls, 0);
  page = Labelled("empty");
  EXPECT_EQ(Marker(page), 0);
  EXPECT_NEAR(Param(page, u"LineLength"), 8.3 * kInch, 1e-6);
}

class PdfsheetPaneTest : public PdfsheetFitTest {
 protected:
  // Which of the eight widgets the pane leaves shown, as a string of 0/1 for
  // widgets 1 to 8.
  std::string Shown(const std::string& label, uint8_t contextFlag) {
    const uint8_t context[6] = {contextFlag, 0, 0, 0, 0, 0};
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(host, Labelled(label)->id, &error, context)) << error;
    ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, Labelled(label)->id);
    std::string out;
    for (uint32_t id = 1; id <= 8; ++id) {
      const ydhost::HostWidget* w = list ? list->Find(id) : nullptr;
      out += w && w->record.flag1 ? '1' : '0';
    }
    return out;
  }
  const ydhost::HostWidget* Widget(const std::string& label, uint32_t id) {
    ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, Labelled(label)->id);
    return list ? list->Find(id) : nullptr;
  }
};

// Widgets 1 width, 2 height, 3 snap, 4 crop state, 5 crop visible, 6 source,
// 7 annotations, 8 the divider.
TEST_F(PdfsheetPaneTest, WhatThePaneShowsForOneOrTwoSelectedObjects) {
  Run("pdf-place " + WritePdf("a.pdf", {PageSpec{}}) + " 1 as a");
  Run("pdf-place " + WritePdf("b.pdf", {PageSpec{}}) + " 1 300 0 as b");
  Run("select a");
  EXPECT_EQ(Shown("a", 0), "11111111");
  EXPECT_EQ(Shown("a", 1), "11111111");
  Run("select a b");
  EXPECT_EQ(Shown("a", 1), "11100010");  // sizes, snap and annotations only
  EXPECT_EQ(Shown("a", 0), "00000000");
}

// Activated without an object, the pane works on the document's object
// named "PDF Page": its crop state and its source are what it shows.
TEST_F(PdfsheetPaneTest, WithoutAnObjectThePaneReadsThePdfPageObject) {
  Run("pdf-place " + WritePdf("plain.pdf", {PageSpec{}}) + " 1 as plain");
  Run("pdf-place " + WritePdf("named.pdf", {PageSpec{}}) + " 1 300 0 as named");
  Run("pdf-crop named 10 -20 110 30");
  Run("select plain");
  ASSERT_TRUE(ydhost::ShowShapePane(host, Labelled("plain")->id));
  auto* sink = ydhost::ObjectProvider(host, Labelled("plain")->id, Yardlow::Extension::IID_IProviderShapePane);
  auto* pane = dynamic_cast<Yardlow::Extension::IProviderShapePane*>(sink);
  ASSERT_TRUE(pane);
  ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, Labelled("plain")->id);
  ASSERT_TRUE(list);
  const uint8_t context[6] = {};
  auto showUnnamed = [&] {
    ydhost::ModuleScope scope(host, nullptr);
    pane->Activate(nullptr, context);
    pane->UpdateWidgets(list);
  };
  // No object of that name: nothing cropped, no source.
  showUnnamed();
  EXPECT_EQ(Widget("plain", 4)->text, u"Show Annotations: Not Cropped");
  EXPECT_FALSE(Widget("plain", 6)->record.flag1);
  ASSERT_TRUE(host.Doc().SetName(Labelled("named")->id, u"PDF Page"));
  showUnnamed();
  EXPECT_EQ(Widget("plain", 4)->text, u"Show Annotations: Cropped");
  EXPECT_TRUE(Widget("plain", 6)->record.flag1);
  EXPECT_EQ(Widget("plain", 6)->text, u"Source: named.pdf");
}

}  // namespace
