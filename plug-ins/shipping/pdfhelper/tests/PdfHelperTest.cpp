// The PDF utility library loaded by the host: its routines called by name
// with the argument table, on PDFs the tests write.
#include <array>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostDrawing.h"
#include "IBitmapImage.h"
#include "IPDFServices.h"
#include "InterfaceSlots.h"
#include "TaggedValueRecord.h"
#include "DcFixture.h"
#include "PdfFixture.h"
#include "ScratchFolder.h"
#include "pdfl/Pdfl.h"
#include "ToolSessionFixture.h"
#include "Win32GlobalMemory.h"
#include "Win32Print.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/UI.h"

namespace {

using pdfl::testing::ImagesOf;
using pdfl::testing::MakePdf;
using pdfl::testing::PageSpec;
using YDFC::ExtensionSupport::PluginLibraryValueRecord;
using YDFC::ExtensionSupport::YDPluginLibraryArgTable;

class PdfHelperTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_TRUE(LoadPlugin("pdfhelper"));
  }
  // Calls a routine by name as a module does; false when the host has none.
  bool Call(const char* name, YDPluginLibraryArgTable& table) {
    ydhost::ModuleScope scope(host, nullptr);
    return ydhost::Extensions::Of(host).CallFunction(ydhost::FromUtf8(name), table.GetData());
  }
  static PluginLibraryValueRecord* Arg(YDPluginLibraryArgTable& t, int i) { return t.GetArgument(i).GetRecord(); }
  static void Pointer(YDPluginLibraryArgTable& t, int i, const void* p) {
    Arg(t, i)->type = 36;
    Arg(t, i)->value.pointer = const_cast<void*>(p);
  }
  static void Long(YDPluginLibraryArgTable& t, int i, int32_t v) {
    Arg(t, i)->type = 3;
    Arg(t, i)->value.longValue = v;
  }
  // The arguments of the routines that map a page onto a frame: blob,
  // size, page 1, the frame's size, the container.
  static void FrameArguments(YDPluginLibraryArgTable& t, const std::vector<uint8_t>& blob, double W, double H,
                             KDObjectHandle container) {
    Pointer(t, 0, blob.data());
    Long(t, 1, int32_t(blob.size()));
    Long(t, 2, 1);
    Arg(t, 3)->type = 9;
    Arg(t, 3)->value.point = WorldPt{.y = H, .x = W};
    Arg(t, 4)->type = 25;
    Arg(t, 4)->value.handle = container;
  }
  bool PageSize(const std::vector<uint8_t>& blob, int32_t page, int32_t kind, double out[4]) {
    YDPluginLibraryArgTable t;
    Pointer(t, 0, blob.data());
    Long(t, 1, int32_t(blob.size()));
    Long(t, 2, page);
    Long(t, 3, kind);
    for (int i = 0; i < 4; ++i) Pointer(t, 4 + i, &out[i]);
    EXPECT_TRUE(Call("PDF_GetPageSizeFromBlob", t));
    EXPECT_EQ(t.GetResult().GetRecord()->type, 16);
    return t.GetResult().GetBool();
  }
  bool PageMatrix(const std::vector<uint8_t>& blob, int32_t page, double m[6]) {
    YDPluginLibraryArgTable t;
    Pointer(t, 0, blob.data());
    Long(t, 1, int32_t(blob.size()));
    Long(t, 2, page);
    Pointer(t, 3, m);
    EXPECT_TRUE(Call("PDF_GetPageMatrixFromBlob", t));
    return t.GetResult().GetBool();
  }
  std::string Scratch(const std::string& name) {
    static const ScratchFolder folder("pdfhelper_tests_");
    return folder.File(name);
  }
  // The pages written to a scratch file of that name and placed by the host
  // as a page object under the label; the session's output.
  std::string PlacePdf(const std::vector<PageSpec>& pages, const std::string& file, const std::string& label) {
    const auto bytes = MakePdf(pages);
    const std::string path = Scratch(file);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Run("pdf-place " + path + " 1 as " + label);
  }
  KDObjectHandle NewGroup() {
    ydhost::Object& g = host.Doc().NewObject(ydhost::kGroupNode);
    return ydhost::Document::HandleOf(g.id);
  }
  // The polygons under a container, depth first, as lists of vertices.
  void Polygons(ydhost::ObjectId id, std::vector<const ydhost::Object*>& out, int16_t type = ydhost::kPolygonNode) {
    for (ydhost::ObjectId m : host.Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host.Doc().Find(m);
      if (o->type == type) out.push_back(o);
      Polygons(m, out, type);
    }
  }
};

TEST_F(PdfHelperTest, OffersTheSeventeenRoutinesWithTheirTexts) {
  const std::string out = Run("extensions");
  EXPECT_NE(out.find("functions \"PDFUtilities\" of pdfhelper"), std::string::npos) << out;
  size_t at = 0;
  for (const char* name :
       {"PDF_VerifyLibrary", "PDF_GetPageCount", "PDF_CreateBlob", "PDF_DestroyBlob", "PDF_GetPageSizeFromBlob",
        "PDF_DrawDCFromBlob", "PDF_FlushCache", "PDF_GetPageMatrixFromBlob", "PDF_PrintBlob", "PDF_SnapGeomFromBlob",
        "PDF_SetPageImage", "PDF_SetProgressBar", "PDF_GetNumOfAnnotations", "PDF_AnnotationsFromBlob",
        "PDF_CreatePDFABlobFromBlob", "PDF_ThreadInitialize", "PDF_ThreadDeInitialize"}) {
    const size_t next = out.find(std::string("  ") + name + "\n", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }
  YDPluginLibraryArgTable t;
  ASSERT_TRUE(Call("PDF_VerifyLibrary", t));
  EXPECT_TRUE(t.GetResult().GetBool());
  YDPluginLibraryArgTable d;
  ASSERT_TRUE(Call("PDF_ThreadDeInitialize", d));
  EXPECT_TRUE(d.GetResult().GetBool());
}

TEST_F(PdfHelperTest, PageBoxesAndMatricesInDefaultSpace) {
  PageSpec p;
  p.mediaBox = "0 0 612 792";
  p.cropBox = "12 20 600 780";
  p.artBox = "100 100 200 300";
  PageSpec turned = p;
  turned.rotate = 90;
  const auto blob = MakePdf({p, turned});
  struct Case {
    int32_t page, kind;
    bool answer;
    double l, t, r, b;
  } cases[] = {
      {1, 0, true, -12, 772, 600, -20},  // media box, the crop box's corner at the origin
      {1, 1, true, 0, 760, 588, 0},
      {1, 2, true, 88, 280, 188, 80},
      // No trim box, and no box of kind 5: true for the page, and an empty
      // box through the default matrix.
      {1, 3, true, -12, -20, -12, -20},
      {1, 5, true, -12, -20, -12, -20},
      {2, 1, true, 0, 588, 760, 0},      // turned: the sides swap
      {0, 1, false, 0, 0, 0, 0},
      {3, 1, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " kind " + std::to_string(c.kind));
    double box[4] = {-1, -1, -1, -1};
    EXPECT_EQ(PageSize(blob, c.page, c.kind, box), c.answer);
    if (!c.answer) continue;
    EXPECT_NEAR(box[0], c.l, 1e-3);
    EXPECT_NEAR(box[1], c.t, 1e-3);
    EXPECT_NEAR(box[2], c.r, 1e-3);
    EXPECT_NEAR(box[3], c.b, 1e-3);
  }
  double m[6];
  ASSERT_TRUE(PageMatrix(blob, 1, m));
  const double plain[6] = {1, 0, 0, 1, -12, -20};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], plain[i], 1e-4);
  ASSERT_TRUE(PageMatrix(blob, 2, m));
  const double quarter[6] = {0, -1, 1, 0, -20, 600};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], quarter[i], 1e-4);
  EXPECT_FALSE(PageMatrix(blob, 0, m));
}

// Blobs of equal byte sums are other documents when their bytes differ.
TEST_F(PdfHelperTest, BlobsOfEqualSumsAreNotMistakenForOneAnother) {
  PageSpec a;
  a.mediaBox = "0 0 612 792";
  const auto blobA = MakePdf({a});
  // The same bytes with the width's digits swapped: the same sum and size.
  auto blobB = blobA;
  const std::string text(blobA.begin(), blobA.end());
  const size_t at = text.find("612 792");
  ASSERT_NE(at, std::string::npos);
  std::swap(blobB[at + 1], blobB[at + 2]);
  ASSERT_EQ(blobA.size(), blobB.size());
  int32_t sumA = 0, sumB = 0;
  for (uint8_t c : blobA) sumA += int8_t(c);
  for (uint8_t c : blobB) sumB += int8_t(c);
  ASSERT_EQ(sumA, sumB);
  double boxA[4], boxB[4];
  ASSERT_TRUE(PageSize(blobA, 1, 0, boxA));
  ASSERT_TRUE(PageSize(blobB, 1, 0, boxB));
  EXPECT_NEAR(boxA[2], 612, 1e-3);
  EXPECT_NEAR(boxB[2], 621, 1e-3);
}

TEST_F(PdfHelperTest, BlobsOfFilesAndTheirPageCounts) {
  PageSpec p;
  p.content = "0 0 10 10 re f";
  const std::string three = Scratch("three.pdf"), one = Scratch("one.pdf");
  PageSpec second = p;
  second.mediaBox = "0 0 300 200";
  {
    auto bytes = MakePdf({p, second, p});
    std::ofstream(three, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    auto single = MakePdf({p});
    std::ofstream(one, std::ios::binary).write(reinterpret_cast<const char*>(single.data()), long(single.size()));
  }
  auto count = [&](const std::string& path) {
    YDPluginLibraryArgTable t;
    Arg(t, 0)->type = 18;
    Arg(t, 0)->text = TXString(path.c_str());
    EXPECT_TRUE(Call("PDF_GetPageCount", t));
    return t.GetResult().GetRecord()->value.longValue;
  };
  EXPECT_EQ(count(three), 3);
  EXPECT_EQ(count(Scratch("missing.pdf")), -1);
  struct Case {
    std::string path;
    int32_t page;
    bool answer;
    int32_t pageAfter, pagesInBlob;
  } cases[] = {{three, 2, true, 1, 1}, {one, 1, true, 1, 1}, {three, 0, false, 0, 0}, {three, 4, false, 4, 0},
               // A negative page passes the range test; the whole document becomes the blob.
               {three, -1, true, -1, 3}};
  // The blobs pass through temporary files of their own, which go again.
  const std::string temporary = Scratch("tmp");
  std::filesystem::create_directories(temporary);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string previous = tmpdir ? tmpdir : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " page " + std::to_string(c.page));
    void* blob = nullptr;
    int32_t size = 0, page = c.page;
    YDPluginLibraryArgTable t;
    Arg(t, 0)->text = TXString(c.path.c_str());
    Pointer(t, 1, &blob);
    Pointer(t, 2, &size);
    Pointer(t, 3, &page);
    ASSERT_TRUE(Call("PDF_CreateBlob", t));
    EXPECT_EQ(t.GetResult().GetBool(), c.answer);
    EXPECT_EQ(page, c.pageAfter);
    if (!c.answer) {
      EXPECT_EQ(blob, nullptr);
      continue;
    }
    ASSERT_NE(blob, nullptr);
    auto doc = pdfl::Document::Open(blob, size_t(size));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->PageCount(), c.pagesInBlob);
    if (c.page == 2) {
      // The page itself, the placeholder gone.
      pdfl::Rect box;
      ASSERT_TRUE(doc->PageBox(1, pdfl::kMediaBox, box));
      EXPECT_EQ(box.right, 300);
      EXPECT_EQ(box.top, 200);
    }
    YDPluginLibraryArgTable d;
    Pointer(d, 0, &blob);
    ASSERT_TRUE(Call("PDF_DestroyBlob", d));
    EXPECT_TRUE(d.GetResult().GetBool());
    EXPECT_EQ(blob, nullptr);
    YDPluginLibraryArgTable again;
    Pointer(again, 0, &blob);
    ASSERT_TRUE(Call("PDF_DestroyBlob", again));
    EXPECT_FALSE(again.GetResult().GetBool());
  }
  if (previous.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", previous.c_str(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// --- snapping geometry ----------------------------------------------------------

struct SnapResult {
  std::vector<std::vector<WorldPt>> polygons;
  size_t open = 0;  // polygons not closed
  size_t arcs = 0;
  std::vector<const ydhost::Object*> arcObjects;
};

// A polygon's extent: min x, min y, max x, max y.
std::array<double, 4> BoxOf(const std::vector<WorldPt>& polygon) {
  std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
  for (const WorldPt& v : polygon)
    b = {std::min(b[0], v.x), std::min(b[1], v.y), std::max(b[2], v.x), std::max(b[3], v.y)};
  return b;
}

// The extent rounded to a millionth, for exact comparison.
std::array<double, 4> RoundedBoxOf(const std::vector<WorldPt>& polygon) {
  std::array<double, 4> box = BoxOf(polygon);
  for (double& v : box) v = std::round(v * 1e6) / 1e6;
  return box;
}

class PdfSnapTest : public PdfHelperTest {
 protected:
  SnapResult Snap(const PageSpec& p, double W = 6.12, double H = 7.92) {
    const auto blob = MakePdf({p});
    KDObjectHandle container = NewGroup();
    YDPluginLibraryArgTable t;
    FrameArguments(t, blob, W, H, container);
    EXPECT_TRUE(Call("PDF_SnapGeomFromBlob", t));
    EXPECT_TRUE(t.GetResult().GetBool());
    SnapResult r;
    std::vector<const ydhost::Object*> polys, arcs;
    Polygons(ydhost::Document::IdOf(container), polys);
    Polygons(ydhost::Document::IdOf(container), arcs, ydhost::kArcNode);
    for (const ydhost::Object* o : polys) {
      std::vector<WorldPt> v;
      for (const ydhost::Vertex& x : o->verts) v.push_back(x.pt);
      r.polygons.push_back(v);
      if (!o->closed) ++r.open;
    }
    r.arcs = arcs.size();
    r.arcObjects = arcs;
    return r;
  }
};

TEST_F(PdfSnapTest, ARectangleLandsInTheFrame) {
  PageSpec p;
  p.content = "0 0 100 50 re f";
  const SnapResult r = Snap(p);
  ASSERT_EQ(r.polygons.size(), 1u);
  ASSERT_EQ(r.polygons[0].size(), 4u);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const WorldPt& v : r.polygons[0])
    minX = std::min(minX, v.x), minY = std::min(minY, v.y), maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(minY, -3.96, 1e-9);
  EXPECT_NEAR(maxX, 1, 1e-9);
  EXPECT_NEAR(maxY, -3.46, 1e-9);
}

// A crop box without width maps nothing: a clipped path stays in page
// units and is kept where it lies on the box's edge.
TEST_F(PdfSnapTest, AClippedPathOnACropBoxWithoutWidthStaysUnmapped) {
  PageSpec p;
  p.cropBox = "100 100 100 500";
  p.content = "0 0 612 792 re W n 100 150 m 100 300 l 100 350 l S";
  const SnapResult r = Snap(p);
  ASSERT_EQ(r.polygons.size(), 1u);
  const auto [minX, minY, maxX, maxY] = BoxOf(r.polygons[0]);
  EXPECT_NEAR(minX, 0, 1e-9);
  EXPECT_NEAR(maxX, 0, 1e-9);
  EXPECT_NEAR(minY, 50, 1e-9);
  EXPECT_NEAR(maxY, 250, 1e-9);
}

// The page's own transformation moves the outline with it.
TEST_F(PdfSnapTest, ATranslatedRectangleLandsWhereItIsMoved) {
  PageSpec p;
  p.content = "1 0 0 1 20 30 cm 0 0 100 50 re f";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 1u);
  const auto [minX, minY, maxX, maxY] = BoxOf(r.polygons[0]);
  EXPECT_NEAR(minX, 20, 1e-6);
  EXPECT_NEAR(maxX, 120, 1e-6);
  EXPECT_NEAR(minY, 30 - 396, 1e-6);
  EXPECT_NEAR(maxY, 80 - 396, 1e-6);
}

TEST_F(PdfSnapTest, CurvesClipsAndDegenerateSubPaths) {
  struct Case {
    const char* what;
    std::string content;
    size_t polygons;
    size_t arcs;
    size_t open = 0;
  } cases[] = {
      // A door's swing: an open quarter circle stays an open outline.
      {"an open curve", "300 380 m 333 380 360 353 360 320 c S", 1, 0, 1},
      // One open curve: corners and control points, drawn twice: kept once.
      {"the same curve twice", "10 10 m 50 100 150 100 200 10 c S 10 10 m 50 100 150 100 200 10 c S", 1, 0, 1},
      // The same three points from another start: the same curve, kept once.
      {"the same points from another start", "10 10 m 50 100 150 100 200 10 c S 0 0 m 50 100 150 100 200 10 c S", 1,
       0, 1},
      // A curve whose points lie on other curves is still its own curve; the
      // last one has the first one's three points and adds nothing.
      {"curves sharing points", "0 0 m 10 10 20 10 30 0 c S 0 0 m 10 10 20 20 30 30 c S 0 0 m 10 10 40 10 30 0 c S "
                                "0 5 m 10 10 20 10 30 0 c S",
       3, 0, 3},
      {"a clip without a path", "q W n 0 0 100 100 re f Q", 0, 0},
      {"a zero-length line", "5 5 m 5.00001 5 l S", 0, 0},
      // A corner on the control point before it takes the control point's
      // place: three corners, no arc about the control point.
      {"a corner on a control point", "0 0 m 10 0 10.00005 0 v 10 10 l S", 1, 0, 1},
      // A circle of four curves becomes a circle.
      {"a circle", "100 150 m 100 177.6 77.6 200 50 200 c 22.4 200 0 177.6 0 150 c 0 122.4 22.4 100 50 100 c "
                   "77.6 100 100 122.4 100 150 c S",
       0, 1},
      // Closed, but with too few points on the curve to fit an ellipse through.
      {"a closed outline of two curves", "0 0 m 50 100 150 100 200 0 c 150 -100 50 -100 0 0 c h S", 1, 0},
      // Six vertices, but only three of them on the curve: no ellipse.
      {"a closed outline of three short curves", "0 0 m 50 50 100 0 v 100 -50 50 -50 v 0 -50 0 0 v h S", 1, 0},
      // A loop whose repeated curve adds nothing ends on a control point
      // next to its start: clipped, it is taken as closed.
      {"a clipped loop ending by its start", "q -500 -500 1000 1000 re W n 0 0 m 100 100 0 0.05 0 0 c "
                                             "100 100 0 0.05 0 0 c S Q",
       1, 0, 0},
      // A clip inside the rectangle leaves the clip.
      {"a clipped rectangle", "q 10 10 20 20 re W n 0 0 100 100 re f Q", 1, 0},
      // Sub-paths start at a move-to or a rectangle, or after a close.
      {"lines before any move-to", "10 10 l 50 50 l S", 0, 0},
      {"lines after a rectangle", "0 0 10 10 re 20 20 l 30 30 l S", 2, 0, 1},
      // Membership dictionaries over the layer that is off: /M1 hides, /M2
      // (all off) shows.
      {"content under membership dictionaries", "/OC /M1 BDC 0 0 100 50 re f EMC /OC /M2 BDC 0 0 9 9 re f EMC", 1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageSpec p;
    p.hiddenLayer = true;
    p.content = c.content;
    const SnapResult r = Snap(p, 612, 792);
    EXPECT_EQ(r.polygons.size(), c.polygons);
    EXPECT_EQ(r.arcs, c.arcs);
    EXPECT_EQ(r.open, c.open);
  }
}

// An image gives its outline; under a soft mask the mask's box under its own
// matrix stands for it, until the mask is cleared.
TEST_F(PdfSnapTest, AnImageUnderASoftMaskGivesTheMasksOutline) {
  auto box = [](const std::vector<WorldPt>& v) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const WorldPt& p : v)
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    return std::vector<double>{minX, minY + 396, maxX, maxY + 396};
  };
  PageSpec p;
  p.image = true;
  p.softMaskBox = "0 0 0.5 0.5";
  p.content = "q 200 0 0 100 100 100 cm /Im1 Do /GS1 gs /Im1 Do /GS0 gs /Im1 Do Q";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 3u);
  std::vector<std::vector<double>> boxes;
  for (const auto& polygon : r.polygons) boxes.push_back(box(polygon));
  std::sort(boxes.begin(), boxes.end());
  for (auto& b : boxes)
    for (double& v : b) v = std::round(v * 1e6) / 1e6;
  EXPECT_EQ(boxes, (std::vector<std::vector<double>>{{100, 100, 200, 150}, {100, 100, 300, 200}, {100, 100, 300, 200}}));
}

// Path operands come as the library's 16.16 fixed-point data: 0.3 reads
// back as 19661 / 65536; an operand past the fixed point's range is an
// error in that path's data, which then gives nothing while the page's other
// paths still do.
TEST_F(PdfSnapTest, PathOperandsAreReadAsFixedPoint) {
  PageSpec p;
  p.content = "0.3 0 m 50 0 l 50 10 l S 40000 0 m 50 10 l 50 20 l S";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 1u);
  ASSERT_EQ(r.polygons[0].size(), 3u);
  EXPECT_DOUBLE_EQ(r.polygons[0][0].x, std::floor(19661.0 / 65536.0 * 1e10 + 0.5) / 1e10);
  EXPECT_NE(r.polygons[0][0].x, 0.3);
  EXPECT_DOUBLE_EQ(r.polygons[0][1].x, 50);
}

// A form drawn at two places gives its curve twice: the curves are the same
// as read but land apart, and each copy is snapping geometry.
TEST_F(PdfSnapTest, AFormDrawnTwiceKeepsBothCopiesOfItsCurve) {
  PageSpec p;
  p.formContent = "0 0 m 10 20 30 20 40 0 c S";
  p.content = "q 1 0 0 1 100 100 cm /Fm1 Do Q q 1 0 0 1 300 300 cm /Fm1 Do Q";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size() + r.arcs, 2u);
  std::vector<double> lefts;
  for (const auto& polygon : r.polygons) lefts.push_back(RoundedBoxOf(polygon)[0]);
  std::sort(lefts.begin(), lefts.end());
  EXPECT_EQ(lefts, (std::vector<double>{100, 300}));
  // The curves one call collects are gone when it ends: the next call of the
  // same page gives them again.
  const SnapResult again = Snap(p, 612, 792);
  EXPECT_EQ(again.polygons.size() + again.arcs, 2u);
}

// A path moved inside a turned form lands where the page draws it: its own
// move first, then the form's turn, then the move the form is drawn under.
// The rectangle 0..10 moved by 100 and turned a quarter about the form's
// origin covers x -10..0, y 100..110, drawn at (300, 300).
TEST_F(PdfSnapTest, APathMovedInsideATurnedFormLandsWhereThePageDrawsIt) {
  PageSpec p;
  p.formMatrix = "0 1 -1 0 0 0";
  p.formContent = "1 0 0 1 100 0 cm 0 0 10 10 re f";
  p.content = "q 1 0 0 1 300 300 cm /Fm1 Do Q";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 1u);
  EXPECT_EQ(RoundedBoxOf(r.polygons[0]), (std::array<double, 4>{290, 400 - 396, 300, 410 - 396}));
}

// On a page turned a quarter the picture lands where the turned page shows
// it: its user box x 100..300, y 100..200 sits at (y, 612 - x) of the 792 by
// 612 page.
TEST_F(PdfSnapTest, APictureOnATurnedPageLandsWhereThePageShowsIt) {
  PageSpec p;
  p.rotate = 90;
  p.image = true;
  p.content = "q 200 0 0 100 100 100 cm /Im1 Do Q";
  const SnapResult r = Snap(p, 792, 612);  // one point a unit, y from -306
  ASSERT_EQ(r.polygons.size(), 1u);
  EXPECT_EQ(RoundedBoxOf(r.polygons[0]), (std::array<double, 4>{100, 312 - 306, 200, 512 - 306}));
}

// The short curve form from (100, 0) with its control point at (100, 100)
// to (0, 100): the control point lies as far from both ends, so it is the
// centre of a quarter arc, its circle's box 200 wide about it.
TEST_F(PdfSnapTest, AShortCurveAboutItsControlPointIsAnArc) {
  PageSpec p;
  p.content = "100 0 m 100 100 0 100 v S";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  EXPECT_TRUE(r.polygons.empty());
  ASSERT_EQ(r.arcObjects.size(), 1u);
  const ydhost::Object& arc = *r.arcObjects[0];
  EXPECT_NEAR(arc.box.left, 0, 1e-6);
  EXPECT_NEAR(arc.box.right, 200, 1e-6);
  EXPECT_NEAR(arc.box.top, 200 - 396, 1e-6);
  EXPECT_NEAR(arc.box.bottom, 0 - 396, 1e-6);
  EXPECT_NEAR(arc.startAngle, 270, 1e-6);
  EXPECT_NEAR(arc.sweepAngle, 90, 1e-6);
}

// Closed, six vertices, but only three corners on the curve: too few to fit
// an ellipse through, so the outline stays as drawn (an ellipse would come
// back as the host's 72-corner outline).
TEST_F(PdfSnapTest, AClosedOutlineWithTooFewCornersStaysAsDrawn) {
  PageSpec p;
  p.content = "0 0 m 50 50 100 0 v 100 -50 50 -50 v 0 -50 0 0 v h S";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 1u);
  const std::vector<std::pair<double, double>> drawn = {{0, 0}, {50, 50}, {100, 0}, {100, -50}, {50, -50}, {0, -50}};
  ASSERT_EQ(r.polygons[0].size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(r.polygons[0][i].x, drawn[i].first, 1e-6) << i;
    EXPECT_NEAR(r.polygons[0][i].y, drawn[i].second - 396, 1e-6) << i;
  }
}

// An ellipse of four curves, 200 wide and 80 high about (100, 150): the
// host makes an ellipse of its centre, its major axis and both diameters,
// which it keeps as its 72-corner outline.
TEST_F(PdfSnapTest, AWideClosedCurveBecomesAnEllipse) {
  PageSpec p;
  p.content = "200 150 m 200 172.09 155.23 190 100 190 c 44.77 190 0 172.09 0 150 c "
              "0 127.91 44.77 110 100 110 c 155.23 110 200 127.91 200 150 c h S";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  EXPECT_EQ(r.arcs, 0u);
  ASSERT_EQ(r.polygons.size(), 1u);
  ASSERT_EQ(r.polygons[0].size(), 72u);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (const WorldPt& v : r.polygons[0])
    minX = std::min(minX, v.x), minY = std::min(minY, v.y), maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
  EXPECT_NEAR(minX, 0, 0.5);
  EXPECT_NEAR(maxX, 200, 0.5);
  EXPECT_NEAR(minY, 110 - 396, 0.5);
  EXPECT_NEAR(maxY, 190 - 396, 0.5);
}

// The upper half of that ellipse, left open, passes the ellipse test
// point for point; it stays the half it is, not a whole ellipse whose lower
// half the page never drew.
TEST_F(PdfSnapTest, AnOpenHalfEllipseStaysOpen) {
  PageSpec p;
  p.content = "200 150 m 200 172.09 155.23 190 100 190 c 44.77 190 0 172.09 0 150 c S";
  const SnapResult r = Snap(p, 612, 792);
  EXPECT_EQ(r.arcs, 0u);
  ASSERT_EQ(r.polygons.size(), 1u);
  EXPECT_NE(r.polygons[0].size(), 72u);
  for (const WorldPt& v : r.polygons[0]) EXPECT_GE(v.y, 150 - 396 - 1e-6);
}

TEST_F(PdfSnapTest, AClipTrimsThePathWhereItLands) {
  PageSpec p;
  p.content = "q 10 10 20 20 re W n 0 0 100 100 re f Q";
  const SnapResult r = Snap(p, 612, 792);  // one point a unit, y from -396
  ASSERT_EQ(r.polygons.size(), 1u);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const WorldPt& v : r.polygons[0])
    minX = std::min(minX, v.x), minY = std::min(minY, v.y), maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
  EXPECT_NEAR(minX, 10, 1e-6);
  EXPECT_NEAR(maxX, 30, 1e-6);
  EXPECT_NEAR(minY, 10 - 396, 1e-6);
  EXPECT_NEAR(maxY, 30 - 396, 1e-6);
}

TEST_F(PdfHelperTest, AnnotationsBecomeUnfilledOutlines) {
  PageSpec none;
  PageSpec three;
  three.annotRects = {"0 0 100 50", "200 300 300 400", "10 700 20 710"};
  // One more on a layer the document turns off: neither drawn nor counted.
  PageSpec layered = three;
  layered.hiddenAnnotRects = {"400 400 450 450"};
  for (const PageSpec& p : {none, three, layered}) {
    const auto blob = MakePdf({p});
    KDObjectHandle container = NewGroup();
    YDPluginLibraryArgTable t;
    FrameArguments(t, blob, 6.12, 7.92, container);
    ASSERT_TRUE(Call("PDF_AnnotationsFromBlob", t));
    EXPECT_TRUE(t.GetResult().GetBool());
    const auto members = host.Doc().ListOf(ydhost::Document::IdOf(container), ydhost::ListKind::Members);
    ASSERT_EQ(members.size(), p.annotRects.size());
    for (size_t i = 0; i < members.size(); ++i) {
      const ydhost::Object* o = host.Doc().Find(members[i]);
      EXPECT_EQ(o->type, ydhost::kPolygonNode);
      EXPECT_TRUE(o->closed);
      EXPECT_EQ(o->verts.size(), 4u);
      EXPECT_EQ(o->attrs.fillPattern, 0);
    }
    if (!members.empty()) {
      const ydhost::Object* first = host.Doc().Find(members[0]);
      EXPECT_NEAR(first->verts[1].pt.x, 1, 1e-9);
      EXPECT_NEAR(first->verts[2].pt.y, -3.96, 1e-9);
      EXPECT_NEAR(first->verts[0].pt.y, -3.46, 1e-9);
    }
    YDPluginLibraryArgTable n;
    Pointer(n, 0, blob.data());
    Long(n, 1, int32_t(blob.size()));
    Long(n, 2, 1);
    ASSERT_TRUE(Call("PDF_GetNumOfAnnotations", n));
    EXPECT_EQ(n.GetResult().GetRecord()->type, 1);
    EXPECT_EQ(n.GetResult().GetRecord()->value.shortValue, int16_t(p.annotRects.size()));
  }
  // An argument of another type leaves the result untouched.
  YDPluginLibraryArgTable other;
  Arg(other, 0)->type = 3;
  other.GetResult().GetRecord()->value.shortValue = 77;
  ASSERT_TRUE(Call("PDF_GetNumOfAnnotations", other));
  EXPECT_EQ(other.GetResult().GetRecord()->value.shortValue, 77);
}

// --- the service ----------------------------------------------------------------------

class PdfServiceTest : public PdfHelperTest {
 protected:
  PDFLibrary::IPDFServices* Service() {
    void* out = nullptr;
    ydhost::ModuleScope scope(host, nullptr);
    if (host.Query(IID_IPDFServices, &out) != 0) return nullptr;
    return static_cast<PDFLibrary::IPDFServices*>(out);
  }
};

// This host has no PDF resource folders: every start, on any thread, looks
// them up and alerts, and the library starts all the same.
TEST_F(PdfServiceTest, EveryStartAlertsOfMissingResourceFolders) {
  YDPluginLibraryArgTable verify;
  ASSERT_TRUE(Call("PDF_VerifyLibrary", verify));
  EXPECT_TRUE(verify.GetResult().GetBool());
  const size_t first = ydhost::UIModel::Of(host).Alerts().size();
  for (size_t again = 1; again <= 2; ++again) {
    YDPluginLibraryArgTable start;
    ASSERT_TRUE(Call("PDF_ThreadInitialize", start));
    EXPECT_TRUE(start.GetResult().GetBool());
    EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), first + again);
  }
  // Another thread's start asks the host again.
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  std::thread([service] {
    EXPECT_EQ(service->InitLibrary(), 0);
    EXPECT_EQ(service->TermLibrary(), 0);
  }).join();
  EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), first + 3);
  // The service's start on the host's thread is a start like the others.
  EXPECT_EQ(service->InitLibrary(), 0);
  EXPECT_EQ(ydhost::UIModel::Of(host).Alerts().size(), first + 4);
  service->Release();
}

// A start fetches the engine's function tables: one that cannot be had
// fails it.
TEST_F(PdfServiceTest, AStartWithoutAFunctionTableFails) {
  for (const char* table : {"Core", "Cos", "DLExtras"}) {
    SCOPED_TRACE(table);
    setenv("YD_PDFL_WITHHELD_TABLES", (std::string("Other,") + table).c_str(), 1);
    YDPluginLibraryArgTable start;
    ASSERT_TRUE(Call("PDF_ThreadInitialize", start));
    EXPECT_FALSE(start.GetResult().GetBool());
    unsetenv("YD_PDFL_WITHHELD_TABLES");
  }
  YDPluginLibraryArgTable again;
  ASSERT_TRUE(Call("PDF_ThreadInitialize", again));
  EXPECT_TRUE(again.GetResult().GetBool());
}

TEST_F(PdfServiceTest, OpensOneDocumentPerBlobAndThreadAndRendersIt) {
  PageSpec p;
  p.mediaBox = "0 0 100 100";
  p.content = "1 0 0 rg 0 0 50 100 re f";
  const auto blob = MakePdf({p});
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  uint32_t id1 = 0, id2 = 0;
  ASSERT_EQ(service->OpenDocument(blob.data(), int64_t(blob.size()), id1), 0);
  ASSERT_EQ(service->OpenDocument(blob.data(), int64_t(blob.size()), id2), 0);
  EXPECT_EQ(id1, id2);
  double box[4];
  ASSERT_EQ(service->GetPageBox(id1, 1, 0, box), 0);
  EXPECT_NEAR(box[2], 100, 1e-3);
  EXPECT_EQ(service->GetPageBox(id1, 2, 0, box), 1);
  // 10 x 10 pixels, 4 bytes each; the page's left half is red.
  std::vector<uint8_t> pixels(10 * 10 * 4, 0);
  const int32_t dest[4] = {0, 0, 10, 10};  // top, left, bottom, right
  const double scale[6] = {0.1, 0, 0, -0.1, 0, 10};
  ASSERT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size(), dest, scale, nullptr, 0, false), 0);
  // RGBA.
  EXPECT_EQ(pixels[0], 255);   // red at the left
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[3], 255);
  EXPECT_EQ(pixels[9 * 4 + 0], 0);  // the right half is not painted
  EXPECT_EQ(pixels[9 * 4 + 3], 0);
  const int32_t inverted[4] = {10, 0, 0, 10};
  EXPECT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size(), inverted, scale, nullptr, 0, false), 1);
  EXPECT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size() - 4, dest, scale, nullptr, 0, false), 1);
  // A buffer past the engine's 32-bit sizes is refused before anything is
  // drawn, even when its size matches the destination (nothing is written
  // into the small buffer given here).
  const int32_t huge[4] = {0, 0, 30000, 30000};
  EXPECT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), uint64_t(30000) * 30000 * 4, huge, scale,
                                        nullptr, 0, false),
            1);
  // A destination away from the origin is as wide as right minus left; the
  // page's left half still fills the buffer's left.
  const int32_t offset[4] = {5, 20, 15, 30};
  const double offsetScale[6] = {0.1, 0, 0, -0.1, 20, 15};
  std::fill(pixels.begin(), pixels.end(), 0);
  ASSERT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size(), offset, offsetScale, nullptr, 0,
                                        false),
            0);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[3], 255);
  EXPECT_EQ(pixels[9 * 4 + 3], 0);
  // An update rectangle lets only its own pixels change: columns 1 and 2 of
  // rows 2 to 5, also when the destination lies away from the origin; one
  // with a member out of the fixed range limits nothing (the page's left
  // half, columns 0 to 4, is drawn whole).
  {
    const struct {
      const char* what;
      std::array<int32_t, 4> dest, update;  // top, left, bottom, right
      PDFLibrary::PDFMatrix matrix;
      bool limited;
    } cases[] = {
        {"at the origin", {0, 0, 10, 10}, {2, 1, 6, 3}, scale, true},
        {"away from the origin", {5, 20, 15, 30}, {7, 21, 11, 23}, offsetScale, true},
        {"right out of range", {0, 0, 10, 10}, {2, 1, 6, 40000}, scale, false},
        {"bottom out of range", {0, 0, 10, 10}, {2, 1, 40000, 3}, scale, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      std::fill(pixels.begin(), pixels.end(), 7);
      ASSERT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size(), c.dest.data(), c.matrix,
                                            c.update.data(), 0, false),
                0);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
          if (!c.limited && x == 5) continue;  // the half's edge, smoothed
          const bool drawn = c.limited ? x >= 1 && x < 3 && y >= 2 && y < 6 : x < 5;
          EXPECT_EQ(pixels[size_t((y * 10 + x) * 4)], drawn ? 255 : 7) << x << ", " << y;
        }
    }
  }
  // An update rectangle without width or without height draws nothing.
  for (const auto& update : {std::array<int32_t, 4>{0, 3, 10, 3}, std::array<int32_t, 4>{4, 0, 4, 10}}) {
    std::fill(pixels.begin(), pixels.end(), 0);
    EXPECT_EQ(service->RenderPageToMemory(nullptr, id1, 1, pixels.data(), pixels.size(), dest, scale, update.data(), 0,
                                          false),
              1);
    EXPECT_EQ(pixels[3], 0);
  }
  // Another thread opens its own document of the same blob.
  uint32_t other = 0;
  std::thread([&] {
    service->InitLibrary();
    service->OpenDocument(blob.data(), int64_t(blob.size()), other);
    service->CloseDocument(other);
    pdfl::ReleaseThreadContext();
  }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, id1);
  EXPECT_EQ(service->CloseDocument(id1), 0);
  double m[6];
  EXPECT_EQ(service->GetPageMatrix(id1, 1, m), 0);  // still open once
  EXPECT_EQ(service->CloseDocument(id1), 0);
  EXPECT_EQ(service->CloseDocument(id1), 1);
  EXPECT_EQ(service->GetPageMatrix(id1, 1, m), 1);
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[4], 0);
  void* out = nullptr;
  int32_t size = 0;
  EXPECT_EQ(service->OptimizeDocument(blob.data(), int64_t(blob.size()), true, 0, false, false, false, 150, 300, &out,
                                      &size),
            1);
  ASSERT_EQ(service->OptimizeDocument(blob.data(), int64_t(blob.size()), false, 0, false, false, false, 150, 300, &out,
                                      &size),
            0);
  EXPECT_TRUE(pdfl::Document::Open(out, size_t(size)));
  std::free(out);
  ASSERT_EQ(service->ConvertPageToEPS(blob.data(), int64_t(blob.size()), 1, &out, &size), 0);
  const std::string eps(static_cast<char*>(out), size_t(size));
  EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
  EXPECT_NE(eps.find("\n%%BoundingBox: 0 0 100 100\n"), std::string::npos);
  std::free(out);
  service->Release();
}

// Two threads draw one blob at the same time: each through its own entry.
// A call-back that remembers the largest first value it was handed.
class ProgressWatch : public PDFLibrary::ICancelCallback {
 public:
  bool ShouldCancel(int32_t done, int32_t total, int32_t errors) override {
    most = std::max(most, done);
    ++calls;
    (void)total;
    (void)errors;
    return false;
  }
  int32_t most = 0;
  int calls = 0;
};

// The smoothing flags, the matrix members up to the first out of the fixed
// range, and the engine's progress reach the drawing.
TEST_F(PdfServiceTest, SmoothingMatrixMembersAndProgressReachTheEngine) {
  PageSpec p;
  p.mediaBox = "0 0 100 100";
  p.content = "1 0 0 rg 0 0 m 100 0 l 0 100 l h f";  // a triangle below the diagonal
  const auto blob = MakePdf({p});
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  uint32_t id = 0;
  ASSERT_EQ(service->OpenDocument(blob.data(), int64_t(blob.size()), id), 0);
  const int32_t dest[4] = {0, 0, 20, 20};  // top, left, bottom, right
  const double scale[6] = {0.2, 0, 0, -0.2, 0, 20};
  auto partlyCovered = [](const std::vector<uint8_t>& pixels) {
    int count = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) count += pixels[i] != 0 && pixels[i] != 255;
    return count;
  };
  std::vector<uint8_t> pixels(20 * 20 * 4, 0);
  ASSERT_EQ(service->RenderPageToMemory(nullptr, id, 1, pixels.data(), pixels.size(), dest, scale, nullptr, 0, false), 0);
  EXPECT_EQ(partlyCovered(pixels), 0);  // no smoothing: every pixel in or out
  std::fill(pixels.begin(), pixels.end(), 0);
  ASSERT_EQ(service->RenderPageToMemory(nullptr, id, 1, pixels.data(), pixels.size(), dest, scale, nullptr,
                                        pdfl::kSmoothLineArt, false),
            0);
  EXPECT_GT(partlyCovered(pixels), 0);  // the diagonal's edge smoothed

  // The last member out of range stays 0 while the others are taken: y up
  // from the buffer's first row, the triangle's corner at the origin.
  const double farV[6] = {0.2, 0, 0, 0.2, 0, 40000};
  std::fill(pixels.begin(), pixels.end(), 0);
  ASSERT_EQ(service->RenderPageToMemory(nullptr, id, 1, pixels.data(), pixels.size(), dest, farV, nullptr, 0, false), 0);
  EXPECT_EQ(pixels[3], 255);  // (0, 0)
  EXPECT_EQ(pixels[(19 * 20 + 19) * 4 + 3], 0);

  // A page long to draw: the call-back sees the engine's work move on.
  PageSpec busy;
  busy.mediaBox = "0 0 100 100";
  for (int i = 0; i < 40000; ++i) busy.content += "0 0 1 rg " + std::to_string(i % 97) + " 1 2 2 re f\n";
  const auto busyBlob = MakePdf({busy});
  uint32_t busyId = 0;
  ASSERT_EQ(service->OpenDocument(busyBlob.data(), int64_t(busyBlob.size()), busyId), 0);
  ProgressWatch watch;
  std::fill(pixels.begin(), pixels.end(), 0);
  ASSERT_EQ(service->RenderPageToMemory(&watch, busyId, 1, pixels.data(), pixels.size(), dest, scale, nullptr, 0, false),
            0);
  EXPECT_GT(watch.calls, 1);
  EXPECT_GT(watch.most, 0);
  EXPECT_EQ(service->CloseDocument(busyId), 0);
  EXPECT_EQ(service->CloseDocument(id), 0);
  service->Release();
}

TEST_F(PdfServiceTest, TwoThreadsRenderOneBlob) {
  PageSpec p;
  p.mediaBox = "0 0 200 200";
  p.content = "0 0 1 rg 0 0 200 200 re f";
  const auto blob = MakePdf({p});
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  std::vector<uint8_t> a(50 * 50 * 4), b(50 * 50 * 4);
  auto draw = [&](std::vector<uint8_t>& pixels, int32_t& answer) {
    service->InitLibrary();
    uint32_t id = 0;
    answer = service->OpenDocument(blob.data(), int64_t(blob.size()), id);
    const int32_t dest[4] = {0, 0, 50, 50};
    const double m[6] = {0.25, 0, 0, -0.25, 0, 50};
    if (answer == 0) answer = service->RenderPageToMemory(nullptr, id, 1, pixels.data(), pixels.size(), dest, m, nullptr, 0, false);
    service->CloseDocument(id);
    pdfl::ReleaseThreadContext();
  };
  int32_t ra = -1, rb = -1;
  std::thread ta(draw, std::ref(a), std::ref(ra)), tb(draw, std::ref(b), std::ref(rb));
  ta.join();
  tb.join();
  EXPECT_EQ(ra, 0);
  EXPECT_EQ(rb, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[2], 255);  // blue
  service->Release();
}

// --- print jobs -----------------------------------------------------------------------

TEST_F(PdfHelperTest, APrintJobCancelledFromAnotherThreadStopsAndIsDone) {
  PageSpec p;
  p.content = "0 0 10 10 re f";
  std::vector<PageSpec> pages(40, p);
  const auto blob = MakePdf(pages);
  auto* job = new PDFPrintData;
  job->AddRef();
  job->AddRef();  // the host's and the watcher's
  ASSERT_TRUE(job->SetData(blob.data(), uint32_t(blob.size())));
  PDFPrintSettings settings;
  settings.printToFile = 1;
  const std::string path = Scratch("job.ps");
  settings.outputPath = TXString(path.c_str());
  job->SetSettings(settings);
  std::thread canceller([job] {
    while (job->GetProgressCount() < 2 && !job->IsDone()) std::this_thread::yield();
    job->RequestCancel();
    job->Release();
  });
  // The host's thread prints; the other one asks it to stop.
  YDPluginLibraryArgTable print;
  Pointer(print, 0, job);
  ASSERT_TRUE(Call("PDF_PrintBlob", print));
  EXPECT_TRUE(print.GetResult().GetBool());
  canceller.join();
  EXPECT_TRUE(job->IsDone());
  EXPECT_LT(job->GetProgressCount(), 40);
  // Its data is back: a second SetData is taken.
  EXPECT_TRUE(job->SetData(blob.data(), 10));
  EXPECT_TRUE(std::filesystem::exists(path));
  job->Release();  // the last holder
}

// A job of the pages for the printer named, its device mode a movable
// block of an A4 sheet (2970 x 2100 tenths of a millimetre).
struct PrinterJob {
  PDFPrintData* job = new PDFPrintData;
  HGLOBAL mode = GlobalAlloc(GHND, sizeof(DEVMODEW));
  PrinterJob(const std::vector<uint8_t>& blob, const char* printer) {
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    dm->dmPaperLength = 2970;
    dm->dmPaperWidth = 2100;
    GlobalUnlock(mode);
    job->AddRef();
    job->SetData(blob.data(), uint32_t(blob.size()));
    PDFPrintSettings settings;
    settings.printerName = TXString(printer);
    settings.documentName = TXString("C:\\Drawings\\Plan.pdf");
    settings.deviceMode = mode;
    job->SetSettings(settings);
  }
  ~PrinterJob() { GlobalFree(mode); }
  std::pair<SHORT, SHORT> Paper() {
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
    const std::pair<SHORT, SHORT> paper{dm->dmPaperLength, dm->dmPaperWidth};
    GlobalUnlock(mode);
    return paper;
  }
};

TEST_F(PdfHelperTest, APrintJobGoesToThePrinterOnThePaperOfItsFirstPage) {
  YDWin32::InstallPrinter(u"Office Laser");
  PageSpec a4;
  a4.mediaBox = "0 0 595.8 842.4";
  a4.content = "0 0 1 rg 100 100 200 200 re f";
  PageSpec letter;
  const auto blob = MakePdf({a4, letter});
  PrinterJob p(blob, "Office Laser");
  p.job->AddRef();  // two holders before the routine: the job outlives its Release
  YDPluginLibraryArgTable print;
  Pointer(print, 0, p.job);
  ASSERT_TRUE(Call("PDF_PrintBlob", print));
  EXPECT_TRUE(print.GetResult().GetBool());
  ASSERT_TRUE(p.job->IsDone());
  EXPECT_EQ(p.job->GetProgressCount(), 2);  // one call-back a page
  EXPECT_TRUE(p.job->SetData(blob.data(), 10));  // the data is back
  const auto jobs = YDWin32::PrintedJobs(u"office laser");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].complete);
  EXPECT_EQ(jobs[0].pages, 2);
  EXPECT_EQ(jobs[0].document, u"C:\\Drawings\\Plan.pdf");
  // Whole points of page 1's media box, for every page.
  EXPECT_NE(jobs[0].data.find("%%DocumentMedia: Default 595 842 0 () ()"), std::string::npos);
  EXPECT_NE(jobs[0].data.find("<< /PageSize [595 842] >> setpagedevice"), std::string::npos);
  EXPECT_NE(jobs[0].data.find("%%Page: 2 2"), std::string::npos);
  // Another printer's device mode is printed under as it is.
  ASSERT_TRUE(jobs[0].hasDeviceMode);
  EXPECT_EQ(jobs[0].deviceMode.dmPaperLength, 2970);
  EXPECT_EQ(jobs[0].deviceMode.dmPaperWidth, 2100);
  EXPECT_EQ(YDWin32::GlobalLockCount(p.mode), 0);
  p.job->Release();
  p.job->Release();
  YDWin32::RemovePrinter(u"Office Laser");
}

TEST_F(PdfHelperTest, ThePdfPrinterInAnyCaseGetsLetterPaperAndTheDeviceModeComesBack) {
  YDWin32::InstallPrinter(u"Adobe PDF");
  for (const char* name : {"Adobe PDF", "adobe pdf", "ADOBE pdf"}) {
    SCOPED_TRACE(name);
    PageSpec page;
    const auto blob = MakePdf({page});
    PrinterJob p(blob, name);
    YDPluginLibraryArgTable print;
    Pointer(print, 0, p.job);
    p.job->AddRef();
    ASSERT_TRUE(Call("PDF_PrintBlob", print));
    const auto jobs = YDWin32::PrintedJobs(u"Adobe PDF");
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().deviceMode.dmPaperLength, 2794);
    EXPECT_EQ(jobs.back().deviceMode.dmPaperWidth, 2159);
    EXPECT_EQ(p.Paper(), (std::pair<SHORT, SHORT>{2970, 2100}));
    EXPECT_EQ(YDWin32::GlobalLockCount(p.mode), 0);
    p.job->Release();
    p.job->Release();  // the job's own holder
  }
  EXPECT_EQ(YDWin32::PrintedJobs(u"Adobe PDF").size(), 3u);
  YDWin32::RemovePrinter(u"Adobe PDF");
}

TEST_F(PdfHelperTest, AJobForAPrinterThatIsNotThereIsOnlyMarkedDone) {
  PageSpec page;
  const auto blob = MakePdf({page});
  PrinterJob p(blob, "Nowhere");
  p.job->AddRef();
  YDPluginLibraryArgTable print;
  Pointer(print, 0, p.job);
  ASSERT_TRUE(Call("PDF_PrintBlob", print));
  EXPECT_TRUE(print.GetResult().GetBool());
  EXPECT_TRUE(p.job->IsDone());
  EXPECT_EQ(p.Paper(), (std::pair<SHORT, SHORT>{2970, 2100}));
  EXPECT_EQ(YDWin32::GlobalLockCount(p.mode), 0);
  p.job->Release();
  p.job->Release();  // the job's own holder
}

// A job without data is only marked done and comes back untaken, so the
// host can give it data for a later print; one another printer holds stays
// held by that printer.
TEST_F(PdfHelperTest, AJobWithoutDataComesBackUntakenAndAHeldOneStaysHeld) {
  auto* empty = new PDFPrintData;
  empty->AddRef();
  YDPluginLibraryArgTable print;
  Pointer(print, 0, empty);
  ASSERT_TRUE(Call("PDF_PrintBlob", print));
  EXPECT_TRUE(empty->IsDone());
  const uint8_t bytes[3] = {1, 2, 3};
  EXPECT_TRUE(empty->SetData(bytes, 3));
  empty->Release();
  auto* held = new PDFPrintData;
  held->AddRef();
  ASSERT_TRUE(held->SetData(bytes, 3));
  ASSERT_NE(held->TakeData(), nullptr);
  YDPluginLibraryArgTable again;
  Pointer(again, 0, held);
  ASSERT_TRUE(Call("PDF_PrintBlob", again));
  EXPECT_TRUE(held->IsDone());
  EXPECT_FALSE(held->SetData(bytes, 3));
  EXPECT_TRUE(held->ReturnData());
  held->Release();
}

TEST_F(PdfHelperTest, PrintedToAFileThePaperIsTheFirstPageBoxInWholePoints) {
  PageSpec page;
  page.mediaBox = "0 0 300.9 400";
  const auto blob = MakePdf({page});
  auto* job = new PDFPrintData;
  job->AddRef();
  job->SetData(blob.data(), uint32_t(blob.size()));
  PDFPrintSettings settings;
  settings.printToFile = 1;
  const std::string path = Scratch("letter.ps");
  settings.outputPath = TXString(path.c_str());
  job->SetSettings(settings);
  YDPluginLibraryArgTable print;
  Pointer(print, 0, job);
  ASSERT_TRUE(Call("PDF_PrintBlob", print));
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("%%DocumentMedia: Default 300 400 0 () ()"), std::string::npos);
  EXPECT_NE(text.find("%%EOF"), std::string::npos);
  job->Release();
}

TEST_F(PdfHelperTest, ARoutineWithoutAnArgumentTableDoesNothing) {
  ydhost::Extensions& ext = ydhost::Extensions::Of(host);
  ydhost::Extensions::Entry* library = nullptr;
  size_t index = 0;
  for (const char* name : {"PDF_VerifyLibrary", "PDF_GetPageCount", "PDF_SetProgressBar", "PDF_GetNumOfAnnotations",
                           "PDF_PrintBlob"}) {
    ASSERT_TRUE(ext.FindFunction(ydhost::FromUtf8(name), library, index));
    auto* sink = dynamic_cast<Yardlow::Extension::IYSFunctionsEventSink*>(
        ext.EventSink(*library, IID_IYSFunctionsEventSink));
    ASSERT_TRUE(sink);
    ydhost::ModuleScope scope(host, library->module);
    EXPECT_EQ(sink->Execute(int32_t(index), nullptr), 0);
  }
  // The library still answers afterwards.
  YDPluginLibraryArgTable verify;
  ASSERT_TRUE(Call("PDF_VerifyLibrary", verify));
  EXPECT_TRUE(verify.GetResult().GetBool());
}

}  // namespace

namespace {

using pdfl::testing::kBlue;
using pdfl::testing::kGrey;
using pdfl::testing::MemoryDC;

// A page turned a quarter: user x 100..150, y 200..230 is blue; shown, user
// (x, y) sits at (y, 612 - x) of a 792 x 612 page.
std::vector<uint8_t> TurnedRectangle() {
  PageSpec p;
  p.rotate = 90;
  p.content = "0 0 1 rg 100 200 50 30 re f";
  return MakePdf({p});
}

int gCancelPolls = 0;
bool CancelAtOnce() { return ++gCancelPolls, true; }
bool NeverCancel() { return ++gCancelPolls, false; }

class PdfDrawDCTest : public PdfServiceTest {
 protected:
  bool DrawDC(const std::vector<uint8_t>& blob, int32_t page, HDC dc, const double* matrix, const int32_t* update,
              bool (*cancel)() = nullptr) {
    YDPluginLibraryArgTable t;
    Pointer(t, 0, blob.data());
    Long(t, 1, int32_t(blob.size()));
    Long(t, 2, page);
    Pointer(t, 3, dc);
    Pointer(t, 4, matrix);
    Pointer(t, 5, update);
    Long(t, 6, 3);
    Pointer(t, 7, reinterpret_cast<const void*>(cancel));
    EXPECT_TRUE(Call("PDF_DrawDCFromBlob", t));
    EXPECT_EQ(t.GetResult().GetRecord()->type, 16);
    return t.GetResult().GetBool();
  }
};

// Without a matrix the page is drawn in its own user space (the turn not
// applied); with one, in the matrix times the default matrix (turned first).
TEST_F(PdfDrawDCTest, WithoutAMatrixInUserSpaceWithOneAfterTheDefaultMatrix) {
  const auto blob = TurnedRectangle();
  {
    MemoryDC dc(320, 320, 24, true);
    ASSERT_TRUE(DrawDC(blob, 1, dc.dc(), nullptr, nullptr));
    EXPECT_EQ(dc.At(100, 200), kBlue);
    EXPECT_EQ(dc.At(149, 229), kBlue);
    EXPECT_EQ(dc.At(99, 215), kGrey);
    EXPECT_EQ(dc.At(125, 230), kGrey);
    EXPECT_EQ(dc.Changed(), 50 * 30);
  }
  {
    // The shown page halved, y down from its top: user (x, y) lands at
    // (y / 2, x / 2), pixels x 100..115, y 50..75.
    MemoryDC dc(320, 320, 32, false);
    const double m[6] = {0.5, 0, 0, -0.5, 0, 306};
    ASSERT_TRUE(DrawDC(blob, 1, dc.dc(), m, nullptr));
    EXPECT_EQ(dc.At(100, 50), kBlue);
    EXPECT_EQ(dc.At(114, 74), kBlue);
    EXPECT_EQ(dc.At(99, 60), kGrey);
    EXPECT_EQ(dc.At(115, 60), kGrey);
    EXPECT_EQ(dc.At(107, 49), kGrey);
    EXPECT_EQ(dc.At(107, 75), kGrey);
    EXPECT_EQ(dc.Changed(), 15 * 25);
  }
  {
    // A member out of the fixed range and the rest: the identity's from there
    // on (here h and v 0 instead of 306 and 40000).
    MemoryDC dc(320, 320, 24, false);
    const double m[6] = {0.5, 0, 0, 0.5, 40000, 306};
    ASSERT_TRUE(DrawDC(blob, 1, dc.dc(), m, nullptr));
    // (y / 2, (612 - x) / 2): x 100..115, y 231..256.
    EXPECT_EQ(dc.At(107, 240), kBlue);
    EXPECT_EQ(dc.Changed(), 15 * 25);
  }
}

TEST_F(PdfDrawDCTest, UpdateRectangleCancelAndFailures) {
  const auto blob = TurnedRectangle();
  {
    // top, left, bottom, right
    MemoryDC dc(320, 320, 24, true);
    const int32_t update[4] = {210, 120, 300, 140};
    ASSERT_TRUE(DrawDC(blob, 1, dc.dc(), nullptr, update));
    EXPECT_EQ(dc.At(120, 210), kBlue);
    EXPECT_EQ(dc.At(139, 229), kBlue);
    EXPECT_EQ(dc.At(119, 215), kGrey);
    EXPECT_EQ(dc.At(140, 215), kGrey);
    EXPECT_EQ(dc.At(125, 209), kGrey);
    EXPECT_EQ(dc.Changed(), 20 * 20);
  }
  {
    MemoryDC dc(320, 320, 24, true);
    gCancelPolls = 0;
    EXPECT_TRUE(DrawDC(blob, 1, dc.dc(), nullptr, nullptr, &CancelAtOnce));  // stopped, as asked
    EXPECT_EQ(gCancelPolls, 1);
    EXPECT_EQ(dc.Changed(), 0);
    gCancelPolls = 0;
    EXPECT_TRUE(DrawDC(blob, 1, dc.dc(), nullptr, nullptr, &NeverCancel));
    EXPECT_GE(gCancelPolls, 1);
    EXPECT_EQ(dc.Changed(), 50 * 30);
  }
  {
    MemoryDC dc(320, 320, 24, true);
    const int32_t outOfRange[4] = {0, 0, 40000, 100};  // past the fixed range: nothing drawn
    EXPECT_FALSE(DrawDC(blob, 1, dc.dc(), nullptr, outOfRange));
    EXPECT_FALSE(DrawDC(blob, 2, dc.dc(), nullptr, nullptr));
    const double half[6] = {0.5, 0, 0, -0.5, 0, 306};  // a page without a default matrix, with a matrix
    EXPECT_FALSE(DrawDC(blob, 2, dc.dc(), half, nullptr));
    // Every member in range, but the default matrix times it is not: its
    // v would be 612 x 100.
    const double tall[6] = {1, 0, 0, 100, 0, 0};
    EXPECT_FALSE(DrawDC(blob, 1, dc.dc(), tall, nullptr));
    EXPECT_EQ(dc.Changed(), 0);
    // The engine cannot draw into a context without pixels: the draw was
    // made all the same, and that is the answer.
    HDC bare = CreateCompatibleDC(nullptr);  // no pixels behind it
    EXPECT_TRUE(DrawDC(blob, 1, bare, nullptr, nullptr));
    DeleteDC(bare);
    EXPECT_TRUE(DrawDC(blob, 1, nullptr, nullptr, nullptr));
    const std::vector<uint8_t> junk(64, 'x');
    EXPECT_FALSE(DrawDC(junk, 1, dc.dc(), nullptr, nullptr));
  }
}

// The service draws the document of a cache id, always through the default
// matrix.
TEST_F(PdfDrawDCTest, TheServiceDrawsACachedDocument) {
  const auto blob = TurnedRectangle();
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  uint32_t id = 0;
  ASSERT_EQ(service->OpenDocument(blob.data(), int64_t(blob.size()), id), 0);
  MemoryDC dc(320, 320, 32, true);
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  const int32_t update[4] = {0, 0, 320, 210};  // top, left, bottom, right
  ASSERT_EQ(service->DrawPageToDC(id, 1, dc.dc(), identity, update, 0), 0);
  // Turned: user (x, y) at (y, 612 - x), x 200..230, y 462..512, below the
  // bitmap's last row: nothing lands.
  EXPECT_EQ(dc.Changed(), 0);
  const double up[6] = {1, 0, 0, -1, 0, 612};  // the shown page, y down: (y, x)
  ASSERT_EQ(service->DrawPageToDC(id, 1, dc.dc(), up, update, 0), 0);
  EXPECT_EQ(dc.At(200, 100), kBlue);
  EXPECT_EQ(dc.At(209, 149), kBlue);
  EXPECT_EQ(dc.At(210, 120), kGrey);
  EXPECT_EQ(dc.At(199, 120), kGrey);
  EXPECT_EQ(dc.Changed(), 10 * 50);
  const double tall[6] = {1, 0, 0, 100, 0, 0};  // out of range after the default matrix
  EXPECT_EQ(service->DrawPageToDC(id, 1, dc.dc(), tall, update, 0), 1);
  EXPECT_EQ(dc.Changed(), 10 * 50);
  EXPECT_EQ(service->DrawPageToDC(id, 2, dc.dc(), up, nullptr, 0), 1);
  EXPECT_EQ(service->DrawPageToDC(id + 1000, 1, dc.dc(), up, nullptr, 0), 1);
  EXPECT_EQ(service->CloseDocument(id), 0);
  EXPECT_EQ(service->DrawPageToDC(id, 1, dc.dc(), up, nullptr, 0), 1);
  service->Release();
}

}  // namespace

namespace {

// The page image takes its place in the page object through variables 538,
// 539, 536 and 537: the image's box runs from (0, -BoxWidth / 2) to
// (LineLength, BoxWidth / 2), as the variables read back.
TEST_F(PdfHelperTest, ThePageImageIsPlacedOverThePageObject) {
  ASSERT_TRUE(LoadPlugin("pdfsheet"));
  PageSpec p;
  p.content = "0 0 1 rg 100 200 50 30 re f";
  const std::string out = PlacePdf({p}, "placed.pdf", "page");
  EXPECT_NE(out.find("page image: made"), std::string::npos) << out;
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  std::vector<const ydhost::Object*> images;
  Polygons(page->id, images, ydhost::kImageNode);
  ASSERT_EQ(images.size(), 1u);
  const ydhost::Object& image = *images[0];
  // The upright page object has the page's own size, US Letter: LineLength
  // 215.9 and BoxWidth 279.4. The image's own box runs from its top left
  // corner; its matrix takes that corner where the position puts it.
  const double x = image.matrix.mat[3][0], y = image.matrix.mat[3][1];
  EXPECT_NEAR(x + image.box.left, 0, 1e-6);
  EXPECT_NEAR(x + image.box.right, 215.9, 1e-3);
  EXPECT_NEAR(y + image.box.top, 139.7, 1e-3);
  EXPECT_NEAR(y + image.box.bottom, -139.7, 1e-3);
  EXPECT_EQ(image.variables.count(536), 0u);  // the box, not stored numbers
  const double expected[4] = {215.9, 279.4, 0, 139.7};
  for (int16_t n = 536; n <= 539; ++n) {
    TaggedValueRecord r{};
    auto get = host.Routines().Get<YDFC::Routines::Info::GetObjectVariable>();
    ASSERT_TRUE(get);
    ASSERT_TRUE(get(ydhost::Document::HandleOf(image.id), n, &r, true)) << n;
    double v = 0;
    std::memcpy(&v, r.value, sizeof v);
    EXPECT_NEAR(v, expected[n - 536], 1e-3) << n;
  }
}

// A crop box without width still makes an image, none wide, and hands it
// to the host's bitmap service, which decides whether an object comes of
// it (this host makes none of an image without pixels); a resolution that
// asks for more pixels than one image can hold makes nothing and hands
// nothing over. The page object is placed from a whole page and then
// given the row's document.
TEST_F(PdfHelperTest, AnEmptyCropBoxIsHandedOverAndAnOversizedImageIsNot) {
  ASSERT_TRUE(LoadPlugin("pdfsheet"));
  PageSpec whole;
  whole.content = "0 0 1 rg 100 200 50 30 re f";
  PlacePdf({whole}, "whole.pdf", "page");
  const ydhost::Object* page = Labelled("page");
  ASSERT_TRUE(page);
  constexpr OSType kTag = ('p' << 24) | ('d' << 16) | ('f' << 8) | '_';
  const struct {
    const char* cropBox;
    int32_t dpi;
    const char* handed;  // the size the bitmap service is given, or none
    bool made;
  } rows[] = {{"", 144, "1224x1584", true}, {"100 100 100 500", 72, "0x400", false}, {"", 72000, nullptr, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.dpi);
    PageSpec p = whole;
    p.cropBox = row.cropBox;
    host.Doc().Change(page->id).tagged[kTag].items[1].bytes = MakePdf({p});
    std::vector<uint8_t> dpi(sizeof row.dpi);
    std::memcpy(dpi.data(), &row.dpi, sizeof row.dpi);
    host.Doc().ChangeState().preferences[270] = dpi;
    host.Log().Clear();
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(ydhost::Document::HandleOf(page->id));
    ASSERT_TRUE(Call("PDF_SetPageImage", t));
    EXPECT_EQ(t.GetResult().GetBool(), row.made);
    std::vector<std::string> handed;
    for (const ydhost::CallRecord& r : host.Log().Records())
      if (r.channel == "service" && r.name.rfind("IBitmapImage::SetPixels ", 0) == 0) handed.push_back(r.name.substr(24));
    EXPECT_EQ(handed, row.handed ? std::vector<std::string>{row.handed} : std::vector<std::string>{});
  }
}

// The image services keep the slots the page image reaches them through.
TEST(PdfHostServices, KeepTheirSlots) {
  ExpectSlots({{SlotOf(&IBitmapImage::SetPixels), 4},
               {SlotOf(&IImageObjectBuilder::SetImage), 7},
               {SlotOf(&IImageObjectBuilder::CreateObject), 17}});
}

}  // namespace

namespace {

// The EPS of a page read by Ghostscript looks like the page as mutool draws
// it at the same 72 dpi: a raster, so looser than the renders (at most 2 % of
// the pixels more than 48 levels off).
TEST_F(PdfServiceTest, TheEpsOfAPageReadsBackThroughGhostscript) {
  if (pdfl::testing::Shell("command -v gs").empty()) GTEST_SKIP() << "no Ghostscript";
  PageSpec p;
  p.mediaBox = "0 0 200 150";
  p.content = "1 0 0 rg 20 20 100 60 re f 0 0 1 RG 4 w 10 140 m 190 10 l S";
  const auto blob = MakePdf({p});
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  void* out = nullptr;
  int32_t size = 0;
  ASSERT_EQ(service->ConvertPageToEPS(blob.data(), int64_t(blob.size()), 1, &out, &size), 0);
  const std::string eps = Scratch("page.eps"), pdf = Scratch("page.pdf");
  std::ofstream(eps, std::ios::binary).write(static_cast<const char*>(out), size);
  std::free(out);
  std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(blob.data()), std::streamsize(blob.size()));
  service->Release();
  const std::string ours = Scratch("eps.ppm"), theirs = Scratch("pdf.ppm");
  const std::string said = pdfl::testing::Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile='" +
                                                ours + "' '" + eps + "' 2>&1");
  pdfl::testing::Shell("mutool draw -q -r 72 -c rgb -o '" + theirs + "' '" + pdf + "' 1 2>/dev/null");
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(pdfl::testing::ReadPpm(ours, w1, h1, a)) << said;
  ASSERT_TRUE(pdfl::testing::ReadPpm(theirs, w2, h2, b));
  ASSERT_EQ(w1, 200);
  ASSERT_EQ(h1, 150);
  ASSERT_EQ(w2, w1);
  ASSERT_EQ(h2, h1);
  size_t off = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(a[i + k]) - int(b[i + k])) > 48) {
        ++off;
        break;
      }
  EXPECT_LE(double(off) / double(a.size() / 3), 0.02);
  // The red rectangle where the page has it: x 20..120, y 70..130 from the top.
  EXPECT_GT(a[(100 * 200 + 70) * 3], 200);
  EXPECT_LT(a[(100 * 200 + 70) * 3 + 1], 60);
}

}  // namespace

// --- conversions over the PDF processor ---------------------------------------------

namespace {

void WriteBytes(const std::string& path, const void* bytes, size_t size) {
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
}

// The temporary folder of the conversions pointed at a folder of the test's,
// for the scope.
class TempFolderOf {
 public:
  explicit TempFolderOf(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) fOld = old, fHad = true;
    std::filesystem::create_directories(folder);
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderOf() {
    if (fHad)
      ::setenv("TMPDIR", fOld.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  std::string fOld;
  bool fHad = false;
};

// The conversions' private folders left in a folder.
size_t WorkFoldersIn(const std::string& folder) {
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
    n += it->path().filename().string().rfind("ydpdf-", 0) == 0;
  return n;
}

// Paths and images of a page's content, forms and containers included.
void CountElements(const std::vector<pdfl::Element>& elements, int& paths, int& images) {
  for (const pdfl::Element& e : elements) {
    if (e.type == pdfl::kElementPath) ++paths;
    if (e.type == pdfl::kElementImage) ++images;
    CountElements(e.members, paths, images);
  }
}

// The lines a command printed that begin with the prefix.
std::vector<std::string> LinesFrom(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// A PDF of the test's own becomes PDF/A of the part its format selects
// (0: PDF/A-2b, 1: PDF/A-3b): qpdf finds the file sound, the XMP names the
// part and conformance, the catalogue has an sRGB output intent with its
// ICC profile, the pages are still there with their drawing, and the
// progress lines were written, the banner once.
TEST_F(PdfHelperTest, APdfBecomesPdfAOfThePartItsFormatSelects) {
  PageSpec first;
  first.mediaBox = "0 0 200 150";
  first.content = "1 0 0 rg 20 20 100 60 re f 0 0 1 RG 4 w 10 140 m 190 10 l S";
  PageSpec second;
  second.mediaBox = "0 0 300 300";
  second.content = "0 0.5 0 rg 50 50 200 200 re f";
  const auto blob = MakePdf({first, second});
  const std::string temp = Scratch("pdfa-temp");
  TempFolderOf scope(temp);
  for (const auto& [format, part] : {std::pair{0, '2'}, std::pair{1, '3'}}) {
    SCOPED_TRACE(format);
    void* out = nullptr;
    int32_t size = 0;
    YDPluginLibraryArgTable t;
    Pointer(t, 0, blob.data());
    Long(t, 1, int32_t(blob.size()));
    Long(t, 2, format);
    Pointer(t, 3, &out);
    Pointer(t, 4, &size);
    ::testing::internal::CaptureStdout();
    const bool called = Call("PDF_CreatePDFABlobFromBlob", t);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(called);
    EXPECT_EQ(t.GetResult().GetRecord()->type, 16);
    ASSERT_TRUE(t.GetResult().GetBool()) << printed;
    ASSERT_TRUE(out);
    ASSERT_GT(size, 0);
    // The private folder of the conversion is gone.
    EXPECT_EQ(WorkFoldersIn(temp), 0u);
    EXPECT_EQ(LinesFrom(printed, "PDFProcessor"),
              (std::vector<std::string>{"PDFProcessor Progress Monitor CallBack",
                                        "PDFProcessor Page 1 of 2. Overall Progress = 50.000000 %. ",
                                        "PDFProcessor Page 2 of 2. Overall Progress = 100.000000 %. "}));
    const std::string path = Scratch(std::string("pdfa-") + part + ".pdf");
    WriteBytes(path, out, size_t(size));
    const std::string check = pdfl::testing::Shell("qpdf --check '" + path + "' 2>&1; echo \"exit $?\"");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
    const pdfl::testing::PdfACatalog catalog = pdfl::testing::ReadPdfACatalog(out, size_t(size));
    ASSERT_TRUE(catalog.metadataIsStream);
    const std::string& xmp = catalog.xmp;
    const std::regex partOf(R"(pdfaid:part\s*=\s*['"](\d)['"]|<pdfaid:part>(\d)</pdfaid:part>)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(xmp, m, partOf)) << xmp;
    EXPECT_EQ((m[1].matched ? m[1] : m[2]).str(), std::string(1, part));
    EXPECT_TRUE(std::regex_search(xmp, std::regex(R"(pdfaid:conformance\s*=\s*['"]B['"]|<pdfaid:conformance>B<)")))
        << xmp;
    ASSERT_TRUE(catalog.intentsIsArray);
    ASSERT_GE(catalog.intentCount, 1);
    EXPECT_EQ(catalog.intentSubtype, "/GTS_PDFA1");
    ASSERT_TRUE(catalog.profileIsStream);
    ASSERT_GT(catalog.profile.size(), 40u);
    EXPECT_EQ(catalog.profile.substr(36, 4), "acsp");  // an ICC profile
    EXPECT_EQ(catalog.profileComponents, 3);
    // The pages and their drawing.
    auto doc = pdfl::Document::Open(out, size_t(size));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->PageCount(), 2);
    pdfl::Rect box;
    ASSERT_TRUE(doc->PageBox(2, pdfl::kMediaBox, box));
    EXPECT_NEAR(box.right - box.left, 300, 0.01);
    std::vector<pdfl::Element> elements;
    ASSERT_TRUE(doc->Walk(1, elements));
    int paths = 0, images = 0;
    CountElements(elements, paths, images);
    EXPECT_GE(paths, 2);
    EXPECT_EQ(images, 0);
    YDPluginLibraryArgTable destroy;
    Pointer(destroy, 0, &out);
    ASSERT_TRUE(Call("PDF_DestroyBlob", destroy));
    EXPECT_TRUE(destroy.GetResult().GetBool());
  }
}

// The routine's first step refuses what it cannot take and leaves the
// outputs as they were; a blob that is no PDF passes it and then fails with
// the outputs cleared.
TEST_F(PdfHelperTest, ThePdfAConversionRefusesItsArguments) {
  PageSpec p;
  p.mediaBox = "0 0 100 100";
  p.content = "0 0 1 rg 0 0 100 100 re f";
  const auto blob = MakePdf({p});
  const std::string junk = "%PDF-1.4 nothing of a document follows";
  struct Case {
    const char* what;
    const void* blob;
    int32_t size, format;
    bool outBlob, outSize;
    bool cleared;
  } cases[] = {
      {"no blob", nullptr, int32_t(blob.size()), 0, true, true, false},
      {"size 0", blob.data(), 0, 0, true, true, false},
      {"negative size", blob.data(), -4, 1, true, true, false},
      {"no out blob", blob.data(), int32_t(blob.size()), 0, false, true, false},
      {"no out size", blob.data(), int32_t(blob.size()), 0, true, false, false},
      {"format 2", blob.data(), int32_t(blob.size()), 2, true, true, false},
      {"format 9", blob.data(), int32_t(blob.size()), 9, true, true, false},
      {"format -1", blob.data(), int32_t(blob.size()), -1, true, true, false},
      {"no PDF", junk.data(), int32_t(junk.size()), 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* out = reinterpret_cast<void*>(uintptr_t(0x1234));
    int32_t size = 77;
    YDPluginLibraryArgTable t;
    Pointer(t, 0, c.blob);
    Long(t, 1, c.size);
    Long(t, 2, c.format);
    Pointer(t, 3, c.outBlob ? &out : nullptr);
    Pointer(t, 4, c.outSize ? &size : nullptr);
    ASSERT_TRUE(Call("PDF_CreatePDFABlobFromBlob", t));
    EXPECT_EQ(t.GetResult().GetRecord()->type, 16);
    EXPECT_FALSE(t.GetResult().GetBool());
    EXPECT_EQ(out, c.cleared ? nullptr : reinterpret_cast<void*>(uintptr_t(0x1234)));
    EXPECT_EQ(size, c.cleared ? 0 : 77);
  }
}

// The EPS of a page is vector: Ghostscript's bounding-box device finds the
// marks where the page has them (the crop box's corner at the origin, a
// turned page turned), the header's bounding box is the page's box, and the
// page read back holds paths and no image.
TEST_F(PdfServiceTest, TheEpsOfAPageIsVectorWithThePageBoxAsBoundingBox) {
  PageSpec first;
  first.mediaBox = "0 0 100 100";
  first.content = "0 0 1 rg 0 0 100 100 re f";
  PageSpec cropped;
  cropped.mediaBox = "0 0 300 200";
  // A crop box of fractional size: the whole bounding box rounds outwards.
  cropped.cropBox = "50.5 50 250 180.25";
  cropped.content = "1 0 0 rg 100 100 50 40 re f 0 0 1 RG 2 w 110 110 m 140 130 l S";
  PageSpec turned = cropped;
  turned.cropBox.clear();
  turned.rotate = 90;
  const auto blob = MakePdf({first, cropped, turned});
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  struct Case {
    int32_t page;
    const char* boundingBox;
    const char* exactBox;
    double marks[4];  // left, bottom, right, top
  } cases[] = {
      {2, "0 0 200 131", "0.00 0.00 199.50 130.25", {49.5, 50, 99.5, 90}},
      // Turned a quarter clockwise: (x, y) lands on (y, 300 - x).
      {3, "0 0 200 300", "0.00 0.00 200.00 300.00", {100, 150, 140, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    void* out = nullptr;
    int32_t size = 0;
    ASSERT_EQ(service->ConvertPageToEPS(blob.data(), int64_t(blob.size()), c.page, &out, &size), 0);
    const std::string eps(static_cast<const char*>(out), size_t(size));
    std::free(out);
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    const size_t header = eps.find("%%EndComments");
    ASSERT_NE(header, std::string::npos);
    EXPECT_LT(eps.find(std::string("\n%%BoundingBox: ") + c.boundingBox + "\n"), header) << eps.substr(0, header);
    EXPECT_LT(eps.find(std::string("\n%%HiResBoundingBox: ") + c.exactBox + "\n"), header) << eps.substr(0, header);
    const std::string path = Scratch("page" + std::to_string(c.page) + ".eps");
    WriteBytes(path, eps.data(), eps.size());
    const std::string said =
        pdfl::testing::Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' 2>&1");
    double m[4] = {0, 0, 0, 0};
    const size_t at = said.find("%%HiResBoundingBox:");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &m[0], &m[1], &m[2], &m[3]), 4)
        << said;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m[i], c.marks[i], 1.0) << i << ": " << said;
    // Read back as a PDF: the fill and the stroke are paths, no image.
    const std::string back = Scratch("page" + std::to_string(c.page) + "-back.pdf");
    pdfl::testing::Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pdfwrite -sOutputFile='" + back + "' '" +
                         path + "' 2>&1");
    auto doc = pdfl::Document::OpenFile(back);
    ASSERT_TRUE(doc);
    std::vector<pdfl::Element> elements;
    ASSERT_TRUE(doc->Walk(1, elements));
    int paths = 0, images = 0;
    CountElements(elements, paths, images);
    EXPECT_GE(paths, 2);
    EXPECT_EQ(images, 0);
  }
  service->Release();
}

// The optimised copy: colour, grey and monochrome images above the upper
// resolution come down to the target one, images at or below it stay, and
// the copy is smaller; without downsampling every image keeps its size.
TEST_F(PdfServiceTest, AnOptimisedCopyHasItsImagesAtTheTargetResolution) {
  PageSpec p;
  p.mediaBox = "0 0 400 400";
  // Each image drawn 2 inches wide: 600 samples are 300 per inch, 240 are 120.
  p.images = {{"/Colour", 600, 600, "/DeviceRGB", 8},
              {"/Grey", 600, 600, "/DeviceGray", 8},
              {"/Mono", 600, 600, "/DeviceGray", 1},
              {"/Small", 240, 240, "/DeviceRGB", 8}};
  p.content =
      "q 144 0 0 144 20 20 cm /Colour Do Q q 144 0 0 144 200 20 cm /Grey Do Q "
      "q 144 0 0 144 20 200 cm /Mono Do Q q 144 0 0 144 200 200 cm /Small Do Q";
  const auto blob = MakePdf({p});
  ASSERT_EQ(ImagesOf(blob.data(), blob.size()),
            (std::vector<std::string>{"/DeviceGray/1 600x600", "/DeviceGray/8 600x600", "/DeviceRGB/8 240x240",
                                      "/DeviceRGB/8 600x600"}));
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  struct Case {
    bool downsample;
    int16_t upper, target;
    std::vector<std::string> images;
  } cases[] = {
      {true, 150, 100, {"/DeviceGray/1 200x200", "/DeviceGray/8 200x200", "/DeviceRGB/8 200x200", "/DeviceRGB/8 240x240"}},
      // 120 per inch is above an upper resolution of 100.
      {true, 100, 60, {"/DeviceGray/1 120x120", "/DeviceGray/8 120x120", "/DeviceRGB/8 120x120", "/DeviceRGB/8 120x120"}},
      {true, 300, 150, {"/DeviceGray/1 600x600", "/DeviceGray/8 600x600", "/DeviceRGB/8 240x240", "/DeviceRGB/8 600x600"}},
      {false, 150, 100, {"/DeviceGray/1 600x600", "/DeviceGray/8 600x600", "/DeviceRGB/8 240x240", "/DeviceRGB/8 600x600"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.downsample) + " " + std::to_string(c.upper) + " " + std::to_string(c.target));
    void* out = nullptr;
    int32_t size = 0;
    ASSERT_EQ(service->OptimizeDocument(blob.data(), int64_t(blob.size()), c.downsample, 0, false, false, false, c.upper,
                                        c.target, &out, &size),
              0);
    ASSERT_TRUE(out);
    EXPECT_EQ(ImagesOf(out, size_t(size)), c.images);
    if (c.images != ImagesOf(blob.data(), blob.size())) {
      EXPECT_LT(size_t(size), blob.size() / 2);
    }
    auto doc = pdfl::Document::Open(out, size_t(size));
    ASSERT_TRUE(doc);
    std::vector<pdfl::Element> elements;
    ASSERT_TRUE(doc->Walk(1, elements));
    int paths = 0, images = 0;
    CountElements(elements, paths, images);
    EXPECT_EQ(images, 4);
    std::free(out);
  }
  service->Release();
}

// The first steps of the optimiser and of the EPS export: what they refuse
// answers 1 with the outputs cleared; the bounds themselves pass.
TEST_F(PdfServiceTest, TheOptimiserAndTheEpsExportRefuseTheirArguments) {
  PageSpec p;
  p.mediaBox = "0 0 100 100";
  p.content = "0 0 1 rg 10 10 80 80 re f";
  const auto blob = MakePdf({p});
  const std::string junk = "%PDF-1.4 nothing of a document follows";
  const int64_t n = int64_t(blob.size());
  PDFLibrary::IPDFServices* service = Service();
  ASSERT_TRUE(service);
  ASSERT_EQ(service->InitLibrary(), 0);
  struct Optimise {
    const char* what;
    const void* blob;
    int64_t size;
    bool downsample;
    int16_t upper, target;
    int32_t answer;
  } optimise[] = {
      {"no blob", nullptr, n, false, 150, 100, 1},
      {"size 0", blob.data(), 0, false, 150, 100, 1},
      {"negative size", blob.data(), -1, false, 150, 100, 1},
      {"target above upper", blob.data(), n, true, 150, 300, 1},
      {"target 0", blob.data(), n, true, 150, 0, 1},
      {"negative target", blob.data(), n, true, 150, -5, 1},
      {"no PDF", junk.data(), int64_t(junk.size()), false, 150, 100, 1},
      {"target at upper", blob.data(), n, true, 150, 150, 0},
      {"target 1", blob.data(), n, true, 150, 1, 0},
      {"no downsampling, resolutions unchecked", blob.data(), n, false, 150, 300, 0},
  };
  for (const Optimise& c : optimise) {
    SCOPED_TRACE(c.what);
    void* out = reinterpret_cast<void*>(uintptr_t(0x1234));
    int32_t size = 77;
    EXPECT_EQ(service->OptimizeDocument(c.blob, c.size, c.downsample, 0, false, false, false, c.upper, c.target, &out,
                                        &size),
              c.answer);
    EXPECT_EQ(out != nullptr, c.answer == 0);
    EXPECT_EQ(size > 0, c.answer == 0);
    if (c.answer == 0) std::free(out);
  }
  struct Eps {
    const char* what;
    const void* blob;
    int64_t size;
    int32_t page;
  } eps[] = {
      {"no blob", nullptr, n, 1}, {"size 0", blob.data(), 0, 1},   {"page 0", blob.data(), n, 0},
      {"page -1", blob.data(), n, -1}, {"page 2 of 1", blob.data(), n, 2}, {"no PDF", junk.data(), int64_t(junk.size()), 1},
  };
  for (const Eps& c : eps) {
    SCOPED_TRACE(c.what);
    void* out = reinterpret_cast<void*>(uintptr_t(0x1234));
    int32_t size = 77;
    EXPECT_EQ(service->ConvertPageToEPS(c.blob, c.size, c.page, &out, &size), 1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0);
  }
  // Without outputs there is nothing to answer into.
  EXPECT_EQ(service->ConvertPageToEPS(blob.data(), n, 1, nullptr, nullptr), 1);
  EXPECT_EQ(service->OptimizeDocument(blob.data(), n, false, 0, false, false, false, 0, 0, nullptr, nullptr), 1);
  // A thread that has not started the library opens no blob.
  int32_t answer = -1;
  std::thread([&] {
    void* out = nullptr;
    int32_t size = 0;
    answer = service->ConvertPageToEPS(blob.data(), n, 1, &out, &size);
  }).join();
  EXPECT_EQ(answer, 1);
  service->Release();
}

}  // namespace
