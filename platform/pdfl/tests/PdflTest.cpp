// The PDF engine layer on documents the tests write: structure against
// `qpdf --json`, renders against `mutool draw`, the content walk by where its
// paths land.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "DcFixture.h"
#include "PdfFixture.h"
#include "ScratchFolder.h"
#include "pdfl/Pdfl.h"
#include "pdfl/Print.h"
#include "pdfl/Processor.h"
#include "Win32Print.h"

// Allocation that can be made to fail: when armed, this thread's nth
// allocation from then on throws. Under the sanitizers their own allocators
// stay and the tests that need it are skipped.
namespace {
thread_local int tFailAllocation = 0;
}
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define YD_FAILING_ALLOCATION 1
void* operator new(std::size_t size) {
  if (tFailAllocation > 0 && --tFailAllocation == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using pdfl::Document;
using pdfl::Element;
using pdfl::Matrix;
using pdfl::Rect;
using pdfl::testing::MakePdf;
using pdfl::testing::PageSpec;
using pdfl::testing::ReadPpm;
using pdfl::testing::Shell;

std::unique_ptr<Document> OpenBytes(const std::vector<uint8_t>& bytes) {
  return Document::Open(bytes.data(), bytes.size());
}

std::string Scratch(const std::string& name) {
  static const ScratchFolder folder("pdfl_tests_");
  return folder.File(name);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<PageSpec> MixedPages() {
  PageSpec a;
  a.content = "0 0 1 rg 100 100 200 150 re f";
  a.annotRects = {"10 20 110 70", "300 400 200 350", "50 50 60 60"};
  PageSpec b;
  b.mediaBox = "0 0 595 842";
  b.cropBox = "10 20 500 800";
  b.artBox = "30 40 200 300";
  b.rotate = 90;
  b.content = "1 0 0 RG 5 w 50 50 m 400 600 l S";
  PageSpec c;
  c.mediaBox = "-100 -50 300 250";
  c.rotate = -90;
  return {a, b, c};
}

// Page count, boxes, rotation and annotation rectangles as qpdf's own JSON
// states them.
TEST(PdflStructure, AgreesWithQpdfJson) {
  const auto bytes = MakePdf(MixedPages());
  auto doc = OpenBytes(bytes);
  ASSERT_TRUE(doc);
  const std::string path = Scratch("mixed.pdf");
  WriteFile(path, bytes);
  const auto json = nlohmann::json::parse(Shell("qpdf --json=1 --json-key=pages --json-key=objects '" + path + "'"));
  const auto& pages = json["pages"];
  ASSERT_EQ(doc->PageCount(), int(pages.size()));
  const auto& objects = json["objects"];
  auto object = [&](const std::string& ref) -> const nlohmann::json& { return objects[ref]; };
  auto expectRect = [](const nlohmann::json& array, const Rect& r) {
    ASSERT_TRUE(array.is_array());
    const double x0 = array[0], y0 = array[1], x1 = array[2], y1 = array[3];
    EXPECT_NEAR(r.left, std::min(x0, x1), 1e-3);
    EXPECT_NEAR(r.bottom, std::min(y0, y1), 1e-3);
    EXPECT_NEAR(r.right, std::max(x0, x1), 1e-3);
    EXPECT_NEAR(r.top, std::max(y0, y1), 1e-3);
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    const int page = int(i) + 1;
    const auto& dict = object(std::string(pages[i]["object"]));
    SCOPED_TRACE("page " + std::to_string(page));
    Rect media, crop;
    ASSERT_TRUE(doc->PageBox(page, pdfl::kMediaBox, media));
    expectRect(dict["/MediaBox"], media);
    ASSERT_TRUE(doc->PageBox(page, pdfl::kCropBox, crop));
    expectRect(dict.contains("/CropBox") ? dict["/CropBox"] : dict["/MediaBox"], crop);
    Rect art;
    EXPECT_EQ(doc->PageBox(page, pdfl::kArtBox, art), dict.contains("/ArtBox"));
    if (dict.contains("/ArtBox")) expectRect(dict["/ArtBox"], art);
    // The same boxes by the atoms of their names.
    Rect byName;
    EXPECT_EQ(doc->NamedPageBox(page, pdfl::AtomFromString("ArtBox"), byName), dict.contains("/ArtBox"));
    if (dict.contains("/ArtBox")) expectRect(dict["/ArtBox"], byName);
    ASSERT_TRUE(doc->NamedPageBox(page, pdfl::AtomFromString("MediaBox"), byName));
    expectRect(dict["/MediaBox"], byName);
    const int rotate = dict.contains("/Rotate") ? int(dict["/Rotate"]) : 0;
    EXPECT_EQ(doc->Rotation(page), ((rotate % 360) + 360) % 360);
    std::vector<Rect> annots;
    ASSERT_TRUE(doc->Annotations(page, annots));
    const auto refs = dict.contains("/Annots") ? dict["/Annots"] : nlohmann::json::array();
    ASSERT_EQ(annots.size(), refs.size());
    for (size_t k = 0; k < refs.size(); ++k) expectRect(object(std::string(refs[k]))["/Rect"], annots[k]);
  }
  Rect none;
  EXPECT_FALSE(doc->PageBox(1, 5, none));
  EXPECT_FALSE(doc->NamedPageBox(1, pdfl::AtomFromString("Rotate"), none));
  EXPECT_FALSE(doc->NamedPageBox(1, pdfl::kNullAtom, none));
  EXPECT_FALSE(doc->PageBox(0, pdfl::kMediaBox, none));
  EXPECT_FALSE(doc->PageBox(4, pdfl::kMediaBox, none));
}

// The default matrix puts the displayed page's corner at the origin for every
// turn, and the flipped one measures y down from the top.
TEST(PdflStructure, DefaultMatricesMapTheCropBoxOntoTheDisplayedPage) {
  struct Case {
    int rotate;
    double width, height;  // displayed
  } cases[] = {{0, 490, 780}, {90, 780, 490}, {180, 490, 780}, {270, 780, 490}};
  for (const Case& c : cases) {
    PageSpec p;
    p.mediaBox = "0 0 595 842";
    p.cropBox = "10 20 500 800";
    p.rotate = c.rotate;
    auto doc = OpenBytes(MakePdf({p}));
    ASSERT_TRUE(doc);
    Matrix m, f;
    ASSERT_TRUE(doc->DefaultMatrix(1, m));
    ASSERT_TRUE(doc->FlippedMatrix(1, f));
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto [x, y] : {std::pair{10.0, 20.0}, {500.0, 20.0}, {500.0, 800.0}, {10.0, 800.0}}) {
      double X, Y;
      pdfl::Apply(m, x, y, X, Y);
      minX = std::min(minX, X), minY = std::min(minY, Y), maxX = std::max(maxX, X), maxY = std::max(maxY, Y);
    }
    SCOPED_TRACE("rotate " + std::to_string(c.rotate));
    EXPECT_NEAR(minX, 0, 1e-9);
    EXPECT_NEAR(minY, 0, 1e-9);
    EXPECT_NEAR(maxX, c.width, 1e-9);
    EXPECT_NEAR(maxY, c.height, 1e-9);
    // The page's top left corner as shown: (0, height) up, (0, 0) flipped.
    double ux, uy, fx, fy;
    const double tl[4][2] = {{10, 800}, {10, 20}, {500, 20}, {500, 800}};  // shown top left per turn
    const double* corner = tl[c.rotate / 90];
    pdfl::Apply(m, corner[0], corner[1], ux, uy);
    pdfl::Apply(f, corner[0], corner[1], fx, fy);
    EXPECT_NEAR(ux, 0, 1e-9);
    EXPECT_NEAR(uy, c.height, 1e-9);
    EXPECT_NEAR(fx, 0, 1e-9);
    EXPECT_NEAR(fy, 0, 1e-9);
  }
}

TEST(PdflStructure, RejectsWhatIsNoPdfAndRepairsADamagedTable) {
  const std::string junk = "not a pdf at all";
  std::string why;
  EXPECT_FALSE(Document::Open(junk.data(), junk.size(), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(Document::Open(nullptr, 10));
  PageSpec p;
  p.content = "0 0 10 10 re f";
  auto bytes = MakePdf({p, p});
  // A cross-reference table pointing nowhere: qpdf rebuilds it.
  std::string text(bytes.begin(), bytes.end());
  const size_t at = text.rfind("startxref");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string::npos, "startxref\n999999\n%%EOF\n");
  auto doc = Document::Open(text.data(), text.size());
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->PageCount(), 2);
}

TEST(PdflStructure, ExtractsOnePageWithItsInheritedBoxes) {
  auto doc = OpenBytes(MakePdf(MixedPages()));
  ASSERT_TRUE(doc);
  std::vector<uint8_t> one;
  ASSERT_TRUE(doc->ExtractPage(2, one));
  auto single = OpenBytes(one);
  ASSERT_TRUE(single);
  EXPECT_EQ(single->PageCount(), 1);
  Rect crop;
  ASSERT_TRUE(single->PageBox(1, pdfl::kCropBox, crop));
  EXPECT_DOUBLE_EQ(crop.left, 10);
  EXPECT_DOUBLE_EQ(crop.top, 800);
  EXPECT_EQ(single->Rotation(1), 90);
  EXPECT_FALSE(doc->ExtractPage(0, one));
  EXPECT_FALSE(doc->ExtractPage(4, one));
  std::vector<uint8_t> compact;
  ASSERT_TRUE(doc->SaveCompacted(compact));
  auto again = OpenBytes(compact);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->PageCount(), 3);
}

// --- the content walk ---------------------------------------------------------

std::vector<Element> WalkOf(const PageSpec& p) {
  auto doc = OpenBytes(MakePdf({p}));
  std::vector<Element> out;
  EXPECT_TRUE(doc && doc->Walk(1, out));
  return out;
}

TEST(PdflWalk, PathsCarryTheirOperandsAndTheMatrixInForce) {
  PageSpec p;
  p.content = "q 2 0 0 2 10 20 cm 0 0 100 50 re f Q 5 5 m 10 10 15 10 20 5 c h S";
  const auto elements = WalkOf(p);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].type, pdfl::kElementPath);
  ASSERT_EQ(elements[0].path.segments.size(), 1u);
  EXPECT_EQ(elements[0].path.segments[0].op, pdfl::kRectangle);
  EXPECT_DOUBLE_EQ(elements[0].path.segments[0].v[2], 100);
  double x, y;
  pdfl::Apply(elements[0].path.matrix, 100, 50, x, y);
  EXPECT_DOUBLE_EQ(x, 210);
  EXPECT_DOUBLE_EQ(y, 120);
  // After Q the identity again.
  ASSERT_EQ(elements[1].path.segments.size(), 3u);
  EXPECT_EQ(elements[1].path.segments[1].op, pdfl::kCurveTo);
  EXPECT_DOUBLE_EQ(elements[1].path.segments[1].v[5], 5);
  EXPECT_EQ(elements[1].path.segments[2].op, pdfl::kClosePath);
  EXPECT_DOUBLE_EQ(elements[1].path.matrix.h, 0);
  EXPECT_FALSE(elements[1].hasClip);
}

TEST(PdflWalk, ClipsFormsImagesAndHiddenContent) {
  PageSpec p;
  p.formMatrix = "1 0 0 1 100 200";
  p.formContent = "0 0 m 10 0 l S";
  p.image = true;
  p.hiddenLayer = true;
  p.content =
      "q 0 0 50 50 re W n 0 0 100 100 re f Q "
      "q 3 0 0 3 0 0 cm /Fm1 Do Q "
      "q 20 0 0 10 5 6 cm /Im1 Do Q "
      "/OC /L1 BDC 0 0 5 5 re f EMC "
      "q W n 0 0 1 1 re f Q";
  const auto elements = WalkOf(p);
  ASSERT_EQ(elements.size(), 4u);
  // The clipped rectangle keeps its clip path.
  EXPECT_TRUE(elements[0].hasClip);
  ASSERT_EQ(elements[0].clips.size(), 1u);
  EXPECT_DOUBLE_EQ(elements[0].clips[0].segments[0].v[2], 50);
  // The form: its matrix after the page's, its path in that space.
  ASSERT_EQ(elements[1].type, pdfl::kElementForm);
  ASSERT_EQ(elements[1].members.size(), 1u);
  double x, y;
  pdfl::Apply(elements[1].members[0].path.matrix, 10, 0, x, y);
  EXPECT_DOUBLE_EQ(x, 330);
  EXPECT_DOUBLE_EQ(y, 600);
  // The image's unit square.
  ASSERT_EQ(elements[2].type, pdfl::kElementImage);
  pdfl::Apply(elements[2].matrix, 1, 1, x, y);
  EXPECT_DOUBLE_EQ(x, 25);
  EXPECT_DOUBLE_EQ(y, 16);
  // The hidden layer's rectangle is gone; an empty clip still clips.
  EXPECT_EQ(elements[3].type, pdfl::kElementPath);
  EXPECT_TRUE(elements[3].hasClip);
  EXPECT_TRUE(elements[3].clips.empty());
}

// Content marked with a membership dictionary is hidden as its policy or
// expression over the hidden group decides.
TEST(PdflWalk, MembershipDictionariesDecideOverTheirGroups) {
  PageSpec p;
  p.hiddenLayer = true;
  p.content =
      "/OC /M1 BDC 0 0 5 5 re f EMC /OC /M2 BDC 0 0 6 6 re f EMC "
      "/OC /M3 BDC 0 0 7 7 re f EMC /OC /M4 BDC 0 0 8 8 re f EMC";
  const auto elements = WalkOf(p);
  std::vector<double> widths;
  for (const pdfl::Element& e : elements) {
    ASSERT_EQ(e.type, pdfl::kElementContainer);
    ASSERT_EQ(e.members.size(), 1u);
    widths.push_back(e.members[0].path.segments[0].v[2]);
  }
  EXPECT_EQ(widths, (std::vector<double>{6, 7}));
}

// A visibility expression that shares its parts is walked within a budget:
// past it the expression has no say, so the content shows, and the walk ends
// at once rather than after 40^15 steps.
TEST(PdflWalk, AWideSharedVisibilityExpressionHasNoSay) {
  PageSpec p;
  p.hiddenLayer = true;
  p.wideExpression = true;
  p.content = "/OC /M5 BDC 0 0 9 9 re f EMC";
  const auto elements = WalkOf(p);
  ASSERT_EQ(elements.size(), 1u);
  ASSERT_EQ(elements[0].members.size(), 1u);
}

TEST(PdflWalk, AFormThatDrawsItselfEndsAtOneLevel) {
  // A form whose resources name itself.
  PageSpec p;
  p.content = "/Fm1 Do";
  p.formContent = "0 0 m 1 1 l S /Fm1 Do";
  auto bytes = MakePdf({p});
  QPDF q;
  q.processMemoryFile("f", reinterpret_cast<const char*>(bytes.data()), bytes.size());
  QPDFObjectHandle page = q.getAllPages()[0];
  QPDFObjectHandle form = page.getKey("/Resources").getKey("/XObject").getKey("/Fm1");
  QPDFObjectHandle res = QPDFObjectHandle::parse("<< >>");
  QPDFObjectHandle xo = QPDFObjectHandle::newDictionary();
  xo.replaceKey("/Fm1", form);
  res.replaceKey("/XObject", xo);
  form.getDict().replaceKey("/Resources", res);
  QPDFWriter w(q);
  w.setOutputMemory();
  w.write();
  auto buf = w.getBufferSharedPointer();
  auto doc = Document::Open(buf->getBuffer(), buf->getSize());
  ASSERT_TRUE(doc);
  std::vector<Element> out;
  ASSERT_TRUE(doc->Walk(1, out));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].members.size(), 1u);  // the path; the inner use is skipped
}

// --- drawing ---------------------------------------------------------------------

// Rows of RGB from a PPM (P6) file.
double OffShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t bpp) {
  size_t off = 0, n = a.size() / bpp;
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(a[i * bpp + k]) - int(b[i * 3 + k])) > 8) {
        ++off;
        break;
      }
  return double(off) / double(n);
}

TEST(PdflRender, MatchesMutoolDrawAt72And150Dpi) {
  PageSpec p;
  p.mediaBox = "0 0 300 200";
  p.rotate = 90;
  p.content = "1 0 0 rg 20 20 100 60 re f 0 0 1 RG 4 w 10 150 m 290 30 l S 0 0.5 0 rg 200 100 m 250 190 280 20 230 60 c f";
  p.annotRects = {"150 120 250 180"};
  const auto bytes = MakePdf({p});
  const std::string path = Scratch("render.pdf");
  WriteFile(path, bytes);
  auto doc = OpenBytes(bytes);
  ASSERT_TRUE(doc);
  for (int dpi : {72, 150}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const std::string ppm = Scratch("ref" + std::to_string(dpi) + ".ppm");
    Shell("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o '" + ppm + "' '" + path + "' 1 2>/dev/null");
    int w = 0, h = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(ReadPpm(ppm, w, h, reference));
    // Shown turned: 200 x 300 points.
    EXPECT_EQ(w, int(std::ceil(200.0 * dpi / 72 - 1e-9)));
    const double s = dpi / 72.0;
    Matrix flipped;
    ASSERT_TRUE(doc->FlippedMatrix(1, flipped));
    const Matrix toDevice = pdfl::Concat(flipped, Matrix{s, 0, 0, s, 0, 0});
    for (bool alpha : {false, true}) {
      const size_t bpp = alpha ? 4 : 3;
      std::vector<uint8_t> ours(size_t(w) * h * bpp, 255);
      ASSERT_TRUE(doc->Render(1, toDevice, w, h, alpha, true, ours.data(), size_t(w) * bpp));
      if (alpha) {  // over white, as the reference
        for (size_t i = 0; i < ours.size(); i += 4)
          for (size_t k = 0; k < 3; ++k) ours[i + k] = uint8_t(ours[i + k] + (255 - ours[i + 3]) * (255 - ours[i + k]) / 255);
      }
      EXPECT_LE(OffShare(ours, reference, bpp), 0.005);
    }
  }
}

TEST(PdflRender, RejectsBadTargetsAndStopsWhenCancelled) {
  PageSpec p;
  p.content = "0 0 1 rg 0 0 612 792 re f";
  auto doc = OpenBytes(MakePdf({p}));
  ASSERT_TRUE(doc);
  std::vector<uint8_t> buf(100 * 100 * 3, 255);
  EXPECT_FALSE(doc->Render(2, Matrix{}, 100, 100, false, false, buf.data(), 300));
  EXPECT_FALSE(doc->Render(1, Matrix{}, 100, 100, false, false, buf.data(), 299));  // stride below a row
  EXPECT_FALSE(doc->Render(1, Matrix{}, 0, 100, false, false, buf.data(), 300));
  EXPECT_FALSE(doc->Render(1, Matrix{}, 100, 100, false, false, buf.data(), 300, [] { return true; }));
  EXPECT_EQ(buf[0], 255);  // nothing drawn
  // A colour space by its atom: only the one the engine draws into.
  EXPECT_FALSE(doc->Render(1, Matrix{}, 100, 100, pdfl::AtomFromString("DeviceCMYK"), false, false, pdfl::kSmoothAll,
                           buf.data(), 300, {}));
  EXPECT_FALSE(
      doc->Render(1, Matrix{}, 100, 100, pdfl::kNullAtom, false, false, pdfl::kSmoothAll, buf.data(), 300, {}));
  EXPECT_EQ(buf[0], 255);
  ASSERT_TRUE(doc->Render(1, Matrix{}, 100, 100, false, false, buf.data(), 300, [] { return false; }));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[2], 255);
  std::fill(buf.begin(), buf.end(), 255);
  ASSERT_TRUE(doc->Render(1, Matrix{}, 100, 100, pdfl::AtomFromString("DeviceRGB"), false, false, pdfl::kSmoothAll,
                          buf.data(), 300, {}));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[2], 255);
}

// Annotations are drawn only when asked for.
TEST(PdflRender, AnnotationsOnlyWhenAskedFor) {
  PageSpec p;
  p.mediaBox = "0 0 100 100";
  p.annotRects = {"10 10 90 90"};
  auto doc = OpenBytes(MakePdf({p}));
  ASSERT_TRUE(doc);
  Matrix flipped;
  ASSERT_TRUE(doc->FlippedMatrix(1, flipped));
  std::vector<uint8_t> without(100 * 100 * 3, 255), with(100 * 100 * 3, 255);
  ASSERT_TRUE(doc->Render(1, flipped, 100, 100, false, false, without.data(), 300));
  ASSERT_TRUE(doc->Render(1, flipped, 100, 100, false, true, with.data(), 300));
  EXPECT_EQ(without, std::vector<uint8_t>(100 * 100 * 3, 255));
  EXPECT_NE(with, without);
}

// Two threads draw one blob at once, each through its own document and its
// own clone of the drawing context.
TEST(PdflRender, TwoThreadsDrawOneBlob) {
  PageSpec p;
  p.mediaBox = "0 0 200 200";
  p.content = "0 0 1 rg 0 0 100 200 re f 1 0 0 RG 3 w 0 0 m 200 200 l S";
  const auto bytes = MakePdf({p});
  std::vector<uint8_t> a(100 * 100 * 3, 255), b(100 * 100 * 3, 255);
  auto draw = [&bytes](std::vector<uint8_t>& pixels) {
    auto doc = Document::Open(bytes.data(), bytes.size());
    Matrix flipped;
    if (doc && doc->FlippedMatrix(1, flipped))
      doc->Render(1, pdfl::Concat(flipped, Matrix{0.5, 0, 0, 0.5, 0, 0}), 100, 100, false, false, pixels.data(), 300);
    doc.reset();
    pdfl::ReleaseThreadContext();
  };
  std::thread ta(draw, std::ref(a)), tb(draw, std::ref(b));
  ta.join();
  tb.join();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[2], 255);  // blue on the left
  EXPECT_EQ(a[0], 0);
}

TEST(PdflRender, PostScriptOfAPage) {
  PageSpec p;
  p.mediaBox = "0 0 100 50";
  p.content = "0 0 1 rg 0 0 50 50 re f";
  auto doc = OpenBytes(MakePdf({p}));
  ASSERT_TRUE(doc);
  std::vector<uint8_t> ps;
  ASSERT_TRUE(doc->RenderPostScript(1, 72, ps));
  const std::string text(ps.begin(), ps.end());
  EXPECT_NE(text.find("image"), std::string::npos);
}

// The termination ends the thread's drawing context; a document open across
// it still draws afterwards, on a new one.
TEST(PdflRender, ADocumentDrawsAgainAfterTheTermination) {
  PageSpec p;
  p.mediaBox = "0 0 10 10";
  p.content = "0 0 1 rg 0 0 10 10 re f";
  auto doc = OpenBytes(MakePdf({p}));
  ASSERT_TRUE(doc);
  std::vector<uint8_t> pixels(10 * 10 * 3, 255);
  ASSERT_TRUE(doc->Render(1, Matrix{}, 10, 10, false, false, pixels.data(), 30));
  const int before = pdfl::Terminations();
  EXPECT_EQ(pdfl::Terminate(), before + 1);
  std::fill(pixels.begin(), pixels.end(), 255);
  ASSERT_TRUE(doc->Render(1, Matrix{}, 10, 10, false, false, pixels.data(), 30));
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[2], 255);
  // Another thread's terminations are its own.
  std::thread([] { EXPECT_EQ(pdfl::Terminations(), 0); }).join();
}

// The start keeps the folders of its record for the thread; a record of
// another size starts nothing.
TEST(PdflFiles, TheStartKeepsItsFoldersForTheThread) {
  pdfl::InitRecord record;
  record.size = 144;
  record.flags = 512;
  const char16_t* fonts = u"/res/Font/";
  const char16_t* cmap = u"/res/CMap/";
  record.fontFolders[0] = fonts;
  record.fontFolders[1] = cmap;
  record.fontFolderCount = 2;
  record.cmapFolder = cmap;
  record.profileFolderCount = 0;
  ASSERT_TRUE(pdfl::Initialize(record));
  const pdfl::ResourceFolders f = pdfl::InitializedFolders();
  EXPECT_EQ(f.fonts, (std::vector<std::u16string>{fonts, cmap}));
  EXPECT_EQ(f.cmap, cmap);
  EXPECT_TRUE(f.unicode.empty());
  EXPECT_TRUE(f.profiles.empty());
  EXPECT_EQ(f.flags, 512);
  std::thread([] { EXPECT_TRUE(pdfl::InitializedFolders().fonts.empty()); }).join();
  pdfl::InitRecord other = record;
  other.size = 140;
  other.fontFolderCount = 0;
  EXPECT_FALSE(pdfl::Initialize(other));
  EXPECT_EQ(pdfl::InitializedFolders().fonts.size(), 2u);
}

// Path names from text: the text kind only.
TEST(PdflFiles, PathNamesFromTextOfTheTextKind) {
  const std::pair<std::string, std::string> rows[] = {
      {R"(C:\Folder\name.pdf)", "/C/Folder/name.pdf"},
      {R"(\\server\share\name.pdf)", "/server/share/name.pdf"},
      {"relative/name.pdf", "/relative/name.pdf"},
      {"/abs/name.pdf", "/abs/name.pdf"},
  };
  std::string out;
  for (const auto& [text, path] : rows) {
    EXPECT_TRUE(pdfl::PathFromText("DIPathWithASText", text, out)) << text;
    EXPECT_EQ(out, path);
  }
  EXPECT_FALSE(pdfl::PathFromText("Cstring", "/abs/name.pdf", out));
  EXPECT_EQ(out, "");
}

// A name gives one atom, the same on every thread, and the atom gives the
// name back; names past the bounds get none.
TEST(PdflNames, AnAtomGivesItsNameBack) {
  const std::string name = "PdflNames.Atom";
  EXPECT_FALSE(pdfl::AtomExistsForString(name));
  const pdfl::Atom atom = pdfl::AtomFromString(name);
  ASSERT_NE(atom, pdfl::kNullAtom);
  EXPECT_TRUE(pdfl::AtomExistsForString(name));
  EXPECT_EQ(pdfl::AtomFromString(name), atom);
  EXPECT_EQ(pdfl::AtomToString(atom), name);
  const pdfl::Atom other = pdfl::AtomFromString("PdflNames.Other");
  EXPECT_NE(other, atom);
  EXPECT_EQ(pdfl::AtomToString(other), "PdflNames.Other");
  pdfl::Atom elsewhere = pdfl::kNullAtom;
  std::thread([&] { elsewhere = pdfl::AtomFromString(name); }).join();
  EXPECT_EQ(elsewhere, atom);
  EXPECT_EQ(pdfl::AtomFromString(""), pdfl::kNullAtom);
  EXPECT_EQ(pdfl::AtomFromString(std::string(pdfl::kMaxAtomLength + 1, 'a')), pdfl::kNullAtom);
  EXPECT_NE(pdfl::AtomFromString(std::string(pdfl::kMaxAtomLength, 'a')), pdfl::kNullAtom);
  EXPECT_EQ(pdfl::AtomToString(pdfl::kNullAtom), "");
  EXPECT_EQ(pdfl::AtomToString(0x7fffffff), "");
}

// An allocation that fails inside the names and options answers the null
// atom, false or an empty text; nothing is thrown, the table stays whole and
// a dictionary read into keeps what it held.
TEST(PdflNames, AFailedAllocationAnswersTheEmptyValue) {
#ifndef YD_FAILING_ALLOCATION
  GTEST_SKIP() << "the sanitizers' allocator";
#else
  const std::string base(200, 'n');
  for (int nth = 1; nth <= 4; ++nth) {
    SCOPED_TRACE(nth);
    const std::string name = base + std::to_string(nth);
    pdfl::Atom atom = pdfl::kNullAtom;
    tFailAllocation = nth;
    EXPECT_NO_THROW(atom = pdfl::AtomFromString(name));
    tFailAllocation = 0;
    const pdfl::Atom again = pdfl::AtomFromString(name);
    ASSERT_NE(again, pdfl::kNullAtom);
    if (atom != pdfl::kNullAtom) EXPECT_EQ(atom, again);
    EXPECT_EQ(pdfl::AtomToString(again), name);
    std::string text = "x";
    tFailAllocation = 1;
    EXPECT_NO_THROW(text = pdfl::AtomToString(again));
    tFailAllocation = 0;
    EXPECT_EQ(text, "");
  }
  const pdfl::Atom key = pdfl::AtomFromString("PdflNames.Failing");
  pdfl::OptionDictionary options;
  bool set = true;
  pdfl::OptionDictionary::Value value = std::string(base);
  tFailAllocation = 1;
  EXPECT_NO_THROW(set = options.Set(key, std::move(value)));
  tFailAllocation = 0;
  EXPECT_FALSE(set);
  ASSERT_TRUE(options.Set(key, std::string(base)));
  tFailAllocation = 1;
  EXPECT_NO_THROW(set = pdfl::SetNamedOptions(key, options));
  tFailAllocation = 0;
  EXPECT_FALSE(set);
  ASSERT_TRUE(pdfl::SetNamedOptions(key, options));
  pdfl::OptionDictionary read;
  ASSERT_TRUE(read.Set("Kept", int64_t{7}));
  tFailAllocation = 1;
  EXPECT_NO_THROW(set = pdfl::GetNamedOptions(key, read));
  tFailAllocation = 0;
  EXPECT_FALSE(set);
  int64_t kept = 0;
  EXPECT_TRUE(read.GetInteger(pdfl::AtomFromString("Kept"), kept));
  EXPECT_EQ(kept, 7);
  EXPECT_TRUE(pdfl::RemoveNamedOptions(key));
#endif
}

// An option dictionary kept under a name is read back by that name, on the
// thread that keeps it; values keep their types.
TEST(PdflNames, AnOptionDictionaryIsReadByItsName) {
  pdfl::OptionDictionary options;
  ASSERT_TRUE(options.Set("Resolution", int64_t{300}));
  ASSERT_TRUE(options.Set("Scale", 0.5));
  ASSERT_TRUE(options.Set("Embed", true));
  ASSERT_TRUE(options.Set("Profile", std::string("sRGB")));
  EXPECT_FALSE(options.Set(pdfl::kNullAtom, int64_t{1}));
  const pdfl::Atom name = pdfl::AtomFromString("PdflNames.Options");
  ASSERT_TRUE(pdfl::SetNamedOptions(name, options));
  EXPECT_FALSE(pdfl::SetNamedOptions(pdfl::kNullAtom, options));

  pdfl::OptionDictionary read;
  ASSERT_TRUE(pdfl::GetNamedOptions(pdfl::AtomFromString("PdflNames.Options"), read));
  EXPECT_EQ(read.Size(), 4u);
  int64_t resolution = 0;
  double scale = 0, asReal = 0;
  bool embed = false;
  std::string profile;
  EXPECT_TRUE(read.GetInteger(pdfl::AtomFromString("Resolution"), resolution));
  EXPECT_EQ(resolution, 300);
  EXPECT_TRUE(read.GetReal(pdfl::AtomFromString("Resolution"), asReal));
  EXPECT_EQ(asReal, 300);
  EXPECT_TRUE(read.GetReal(pdfl::AtomFromString("Scale"), scale));
  EXPECT_EQ(scale, 0.5);
  EXPECT_TRUE(read.GetBoolean(pdfl::AtomFromString("Embed"), embed));
  EXPECT_TRUE(embed);
  EXPECT_TRUE(read.GetText(pdfl::AtomFromString("Profile"), profile));
  EXPECT_EQ(profile, "sRGB");
  EXPECT_FALSE(read.GetInteger(pdfl::AtomFromString("Scale"), resolution));  // a real is no integer
  EXPECT_FALSE(read.GetBoolean(pdfl::AtomFromString("Missing"), embed));

  // Setting again replaces; another thread has none of this thread's.
  pdfl::OptionDictionary fewer;
  fewer.Set("Embed", false);
  ASSERT_TRUE(pdfl::SetNamedOptions(name, fewer));
  ASSERT_TRUE(pdfl::GetNamedOptions(name, read));
  EXPECT_EQ(read.Size(), 1u);
  bool seenElsewhere = true;
  std::thread([&] {
    pdfl::OptionDictionary there;
    seenElsewhere = pdfl::GetNamedOptions(name, there);
  }).join();
  EXPECT_FALSE(seenElsewhere);
  EXPECT_TRUE(pdfl::RemoveNamedOptions(name));
  EXPECT_FALSE(pdfl::GetNamedOptions(name, read));
  EXPECT_EQ(read.Size(), 1u);  // left as it was
}

TEST(PdflFiles, TheInMemoryFileSystemIsTheThreadsOwn) {
  const auto bytes = MakePdf({PageSpec{}});
  ASSERT_TRUE(pdfl::WriteMemoryFile("/Drawings/Plan.pdf", bytes.data(), bytes.size()));
  auto doc = Document::OpenMemoryFile("/Drawings/Plan.pdf");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->PageCount(), 1);
  std::thread([] {
    EXPECT_FALSE(pdfl::MemoryFileExists("/Drawings/Plan.pdf"));
    EXPECT_FALSE(Document::OpenMemoryFile("/Drawings/Plan.pdf"));
  }).join();
  EXPECT_TRUE(pdfl::RemoveMemoryFile("/Drawings/Plan.pdf"));
  EXPECT_FALSE(pdfl::MemoryFileExists("/Drawings/Plan.pdf"));
  EXPECT_FALSE(Document::OpenMemoryFile("/Drawings/Plan.pdf"));
}

// Print records of another size, a print to file without a stream and a
// printer that is not installed print nothing; a stop from the call-back
// drops the printer's job.
TEST(PdflPrint, RefusesWhatItCannotPrintAndDropsAStoppedJob) {
  PageSpec p;
  auto doc = OpenBytes(MakePdf({p, p, p}));
  ASSERT_TRUE(doc);
  pdfl::PrintParams params;
  pdfl::PrintUserParams user;
  user.printParams = &params;
  user.printerName = u"Plotter";
  EXPECT_FALSE(pdfl::Print(*doc, user));  // not installed
  YDWin32::InstallPrinter(u"Plotter");
  pdfl::PrintUserParams shorter = user;
  shorter.size = 276;
  EXPECT_FALSE(pdfl::Print(*doc, shorter));
  params.size = 828;
  EXPECT_FALSE(pdfl::Print(*doc, user));
  params.size = sizeof(pdfl::PrintParams);
  params.emitToFile = 1;
  EXPECT_FALSE(pdfl::Print(*doc, user));  // no stream
  params.emitToFile = 0;
  int calls = 0;
  user.clientData = &calls;
  user.callback = [](void* data) { return ++*static_cast<int*>(data) == 2; };
  EXPECT_FALSE(pdfl::Print(*doc, user));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(YDWin32::PrintedJobs(u"Plotter").empty());
  user.callback = nullptr;
  EXPECT_TRUE(pdfl::Print(*doc, user));
  const auto jobs = YDWin32::PrintedJobs(u"PLOTTER");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 3);
  EXPECT_FALSE(jobs[0].hasDeviceMode);
  EXPECT_NE(jobs[0].data.find("%%DocumentMedia: Default 612 792 0 () ()"), std::string::npos);
  YDWin32::RemovePrinter(u"Plotter");
  // One page as EPS into a stream on a file in memory, which holds it once
  // the stream closes.
  const int32_t range[3] = {1, 1, -3};
  params.emitToFile = 1;
  params.emitEPS = 1;
  params.pageRange = range;
  auto stream = pdfl::FileStream::OpenMemory("/Temp 7.eps");
  ASSERT_TRUE(stream);
  params.stream = stream.get();
  ASSERT_TRUE(pdfl::Print(*doc, user));
  ASSERT_TRUE(stream->Close());
  std::vector<uint8_t> eps;
  ASSERT_TRUE(pdfl::ReadMemoryFile("/Temp 7.eps", eps));
  const std::string text(eps.begin(), eps.end());
  EXPECT_EQ(text.rfind("%!PS-Adobe-", 0), 0u);
  EXPECT_NE(text.find("EPSF"), std::string::npos);
  EXPECT_NE(text.find("%%BoundingBox: 0 0 612 792"), std::string::npos);
  EXPECT_TRUE(pdfl::RemoveMemoryFile("/Temp 7.eps"));
}

}  // namespace

namespace {

using pdfl::DeviceRect;
using pdfl::DrawResult;
using pdfl::testing::Bgr;
using pdfl::testing::kBlue;
using pdfl::testing::kGrey;
using pdfl::testing::MemoryDC;

// A blue rectangle over user x 100..150, y 200..230.
std::unique_ptr<Document> RectanglePage() {
  PageSpec p;
  p.content = "0 0 1 rg 100 200 50 30 re f";
  return OpenBytes(MakePdf({p}));
}

struct Layout {
  int bits;
  bool bottomUp;
};
const Layout kLayouts[] = {{24, true}, {24, false}, {32, true}, {32, false}};

// Where the page lands in the context's pixels: user space as it is (y down
// the rows, no flip), and through a matrix; every depth and row order shows
// the same picture.
TEST(PdflDrawDC, ThePageLandsWhereTheMatrixPutsIt) {
  auto doc = RectanglePage();
  ASSERT_TRUE(doc);
  struct Case {
    Matrix m;
    int x0, y0, x1, y1;  // the rectangle's pixels: x0 <= x < x1, y0 <= y < y1
  } cases[] = {
      {Matrix{}, 100, 200, 150, 230},
      {Matrix{2, 0, 0, -2, 0, 600}, 200, 140, 300, 200},  // doubled and turned upright
      {Matrix{0, 1, 1, 0, 5, 7}, 205, 107, 235, 157},      // x and y swapped, shifted
  };
  for (const Layout& l : kLayouts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << l.bits << " bits, bottom-up " << l.bottomUp << ", matrix a " << c.m.a);
      MemoryDC dc(320, 320, l.bits, l.bottomUp);
      ASSERT_TRUE(dc.ok());
      ASSERT_EQ(doc->DrawToDC(1, c.m, nullptr, dc.dc()), DrawResult::kDrawn);
      const int mx = (c.x0 + c.x1) / 2, my = (c.y0 + c.y1) / 2;
      EXPECT_EQ(dc.At(mx, my), kBlue);
      EXPECT_EQ(dc.At(c.x0, c.y0), kBlue);
      EXPECT_EQ(dc.At(c.x1 - 1, c.y1 - 1), kBlue);
      EXPECT_EQ(dc.At(c.x0 - 1, my), kGrey);
      EXPECT_EQ(dc.At(c.x1, my), kGrey);
      EXPECT_EQ(dc.At(mx, c.y0 - 1), kGrey);
      EXPECT_EQ(dc.At(mx, c.y1), kGrey);
      EXPECT_EQ(dc.Changed(), (c.x1 - c.x0) * (c.y1 - c.y0));  // drawn over, nothing cleared
    }
}

// Only the pixels inside the update rectangle change, in either row order.
TEST(PdflDrawDC, OnlyInsideTheUpdateRectangle) {
  auto doc = RectanglePage();
  ASSERT_TRUE(doc);
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(testing::Message() << l.bits << " bits, bottom-up " << l.bottomUp);
    {
      MemoryDC dc(320, 320, l.bits, l.bottomUp);
      const DeviceRect update{110, 205, 130, 215};
      ASSERT_EQ(doc->DrawToDC(1, Matrix{}, &update, dc.dc()), DrawResult::kDrawn);
      EXPECT_EQ(dc.At(110, 205), kBlue);
      EXPECT_EQ(dc.At(129, 214), kBlue);
      EXPECT_EQ(dc.At(109, 210), kGrey);
      EXPECT_EQ(dc.At(130, 210), kGrey);
      EXPECT_EQ(dc.At(120, 204), kGrey);
      EXPECT_EQ(dc.At(120, 215), kGrey);
      EXPECT_EQ(dc.Changed(), 20 * 10);
    }
    {
      // Partly off the bitmap: cut to it.
      MemoryDC dc(320, 320, l.bits, l.bottomUp);
      const DeviceRect update{-50, 220, 125, 1000};
      ASSERT_EQ(doc->DrawToDC(1, Matrix{}, &update, dc.dc()), DrawResult::kDrawn);
      EXPECT_EQ(dc.Changed(), 25 * 10);
    }
    {
      // Beside the content, or empty: nothing changes.
      MemoryDC dc(320, 320, l.bits, l.bottomUp);
      const DeviceRect beside{0, 0, 90, 90}, empty{120, 210, 120, 220};
      EXPECT_EQ(doc->DrawToDC(1, Matrix{}, &beside, dc.dc()), DrawResult::kDrawn);
      EXPECT_EQ(doc->DrawToDC(1, Matrix{}, &empty, dc.dc()), DrawResult::kDrawn);
      EXPECT_EQ(dc.Changed(), 0);
    }
  }
}

TEST(PdflDrawDC, CancelStopsTheDraw) {
  auto doc = RectanglePage();
  ASSERT_TRUE(doc);
  MemoryDC dc(320, 320, 24, true);
  EXPECT_EQ(doc->DrawToDC(1, Matrix{}, nullptr, dc.dc(), [] { return true; }), DrawResult::kStopped);
  EXPECT_EQ(dc.Changed(), 0);
  std::atomic<int> polls{0};
  EXPECT_EQ(doc->DrawToDC(1, Matrix{}, nullptr, dc.dc(), [&] { return ++polls, false; }), DrawResult::kDrawn);
  EXPECT_GE(polls.load(), 1);
  EXPECT_EQ(dc.At(120, 210), kBlue);

  // Stopped once the draw is under way: the first poll lets it start, the
  // next (between bands of rows) stops it with the top band drawn only.
  PageSpec heavy;
  for (int i = 0; i < 40000; ++i) heavy.content += "0 0 1 rg " + std::to_string(i % 300) + " 10 5 5 re f\n";
  auto big = OpenBytes(MakePdf({heavy}));
  ASSERT_TRUE(big);
  MemoryDC other(320, 320, 32, false);
  std::atomic<int> calls{0};
  EXPECT_EQ(big->DrawToDC(1, Matrix{}, nullptr, other.dc(), [&] { return ++calls > 1; }), DrawResult::kStopped);
  EXPECT_EQ(calls.load(), 2);
  // Bands run in memory order: in a top-down bitmap of 600 rows the square
  // at rows 10..15 is drawn, the one at rows 500..505 (a later band) is not.
  MemoryDC tall(320, 600, 24, false);
  PageSpec low;
  low.content = "0 0 1 rg 10 10 5 5 re f 0 0 1 rg 10 500 5 5 re f";
  auto two = OpenBytes(MakePdf({low}));
  calls = 0;
  EXPECT_EQ(two->DrawToDC(1, Matrix{}, nullptr, tall.dc(), [&] { return ++calls > 1; }), DrawResult::kStopped);
  EXPECT_EQ(tall.At(12, 12), kBlue);
  EXPECT_EQ(tall.At(12, 502), kGrey);
}

TEST(PdflDrawDC, FailsWithoutPixelsToDrawInto) {
  auto doc = RectanglePage();
  ASSERT_TRUE(doc);
  HDC bare = CreateCompatibleDC(nullptr);  // the stock bitmap only
  EXPECT_EQ(doc->DrawToDC(1, Matrix{}, nullptr, bare), DrawResult::kFailed);
  DeleteDC(bare);
  EXPECT_EQ(doc->DrawToDC(1, Matrix{}, nullptr, bare), DrawResult::kFailed);  // gone
  EXPECT_EQ(doc->DrawToDC(1, Matrix{}, nullptr, nullptr), DrawResult::kFailed);
  MemoryDC dc(50, 50, 24, true);
  EXPECT_EQ(doc->DrawToDC(2, Matrix{}, nullptr, dc.dc()), DrawResult::kFailed);
  EXPECT_EQ(doc->DrawToDC(0, Matrix{}, nullptr, dc.dc()), DrawResult::kFailed);
  pdfl::SetDrawOption(0x1234);
  EXPECT_EQ(pdfl::DrawOption(), 0x1234);
}

}  // namespace

namespace {

// The points of a path in order, on the page: moves and lines one each,
// curves three, rectangles their four corners; closes none.
std::vector<std::pair<double, double>> PagePoints(const pdfl::Path& path, const Matrix& toPage) {
  std::vector<std::pair<double, double>> out;
  auto add = [&](double x, double y) {
    double ux, uy, px, py;
    pdfl::Apply(path.matrix, x, y, ux, uy);
    pdfl::Apply(toPage, ux, uy, px, py);
    out.emplace_back(px, py);
  };
  double cx = 0, cy = 0;
  for (const pdfl::PathSegment& s : path.segments) {
    const double* v = s.v;
    switch (s.op) {
      case pdfl::kMoveTo:
      case pdfl::kLineTo:
        add(v[0], v[1]), cx = v[0], cy = v[1];
        break;
      case pdfl::kCurveTo:
        add(v[0], v[1]), add(v[2], v[3]), add(v[4], v[5]), cx = v[4], cy = v[5];
        break;
      case pdfl::kCurveToV:
        add(cx, cy), add(v[0], v[1]), add(v[2], v[3]), cx = v[2], cy = v[3];
        break;
      case pdfl::kCurveToY:
        add(v[0], v[1]), add(v[2], v[3]), add(v[2], v[3]), cx = v[2], cy = v[3];
        break;
      case pdfl::kRectangle:
        add(v[0], v[1]), add(v[0] + v[2], v[1]), add(v[0] + v[2], v[1] + v[3]), add(v[0], v[1] + v[3]);
        cx = v[0], cy = v[1];
        break;
      case pdfl::kClosePath:
      case pdfl::kSegmentMark:
        break;
    }
  }
  return out;
}

double Attribute(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=\"");
  return at == std::string::npos ? NAN : std::stod(line.substr(at + name.size() + 3));
}

// The walk's paths, mapped onto the page as MuPDF shows it (y down from the
// top), against mutool trace's paths through their transforms.
TEST(PdflWalk, PathsAgreeWithMutoolTrace) {
  PageSpec p;
  p.mediaBox = "0 0 400 300";
  p.rotate = 90;
  p.content =
      "q 2 0 0 2 10 20 cm 0 0 1 rg 5 5 40 20 re f Q "
      "1 0 0 RG 10 10 m 100 10 l 120 60 140 80 100 120 c S "
      "q 0.5 0.3 -0.3 0.5 200 50 cm 0 0 m 20 0 40 30 v 60 60 80 10 y h S Q "
      "0 1 0 rg 300 200 m 350 200 l 325 260 l h f";
  const auto bytes = MakePdf({p});
  const std::string path = Scratch("trace.pdf");
  WriteFile(path, bytes);
  auto doc = OpenBytes(bytes);
  ASSERT_TRUE(doc);
  std::vector<Element> elements;
  ASSERT_TRUE(doc->Walk(1, elements));
  Matrix toPage;
  ASSERT_TRUE(doc->FlippedMatrix(1, toPage));
  // mutool trace: one element per path, its points in the path's space.
  std::vector<std::vector<std::pair<double, double>>> traced;
  std::istringstream trace(Shell("mutool trace '" + path + "' 1 2>/dev/null"));
  Matrix t;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("<fill_path") != std::string::npos || line.find("<stroke_path") != std::string::npos) {
      const size_t at = line.find("transform=\"");
      ASSERT_NE(at, std::string::npos) << line;
      std::istringstream m(line.substr(at + 11));
      m >> t.a >> t.b >> t.c >> t.d >> t.h >> t.v;
      traced.emplace_back();
      continue;
    }
    std::vector<std::string> keys;
    if (line.find("<moveto") != std::string::npos || line.find("<lineto") != std::string::npos)
      keys = {"x", "y"};
    else if (line.find("<curveto") != std::string::npos)
      keys = {"x1", "y1", "x2", "y2", "x3", "y3"};
    else
      continue;
    ASSERT_FALSE(traced.empty());
    for (size_t k = 0; k < keys.size(); k += 2) {
      double px, py;
      pdfl::Apply(t, Attribute(line, keys[k]), Attribute(line, keys[k + 1]), px, py);
      traced.back().emplace_back(px, py);
    }
  }
  ASSERT_EQ(elements.size(), 4u);
  ASSERT_EQ(traced.size(), elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE("path " + std::to_string(i));
    ASSERT_EQ(elements[i].type, pdfl::kElementPath);
    const auto ours = PagePoints(elements[i].path, toPage);
    ASSERT_EQ(ours.size(), traced[i].size());
    for (size_t k = 0; k < ours.size(); ++k) {
      EXPECT_NEAR(ours[k].first, traced[i][k].first, 1e-6) << "point " << k;
      EXPECT_NEAR(ours[k].second, traced[i][k].second, 1e-6) << "point " << k;
    }
  }
}

}  // namespace

// --- the PDF processor ------------------------------------------------------------

namespace {

std::string WritePdf(const std::string& path, const std::vector<PageSpec>& pages) {
  const auto bytes = MakePdf(pages);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// Output names are the callers': a "%" (a page-number format to
// Ghostscript) and blanks in them land in exactly that file. Every page
// begun is one progress call, in order.
TEST(PdflProcessor, WritesToTheNameGivenAndReportsEveryPage) {
  std::string why;
  ASSERT_TRUE(pdfl::ProcessorAvailable(&why)) << why;
  const std::string folder = Scratch("odd %d name %%");
  std::filesystem::create_directories(folder);
  PageSpec p;
  p.mediaBox = "0 0 200 100";
  p.content = "1 0 0 rg 10 10 50 50 re f";
  const std::string input = WritePdf(folder + "/in %s.pdf", {p, p, p});
  std::vector<std::pair<int, int>> calls;
  const std::string pdfa = folder + "/out %d.pdf";
  ASSERT_TRUE(pdfl::ConvertToPDFA(input, pdfa, 2, [&](int i, int n) { calls.emplace_back(i, n); }, &why)) << why;
  EXPECT_TRUE(Document::OpenFile(pdfa));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
  const std::string eps = folder + "/page %03d.eps";
  ASSERT_TRUE(pdfl::WriteEPS(input, eps, 2, Rect{0, 0, 200, 100}, &why)) << why;
  std::ifstream in(eps, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\n%%BoundingBox: 0 0 200 100\n"), std::string::npos);
  EXPECT_NE(text.find("\n%%HiResBoundingBox: 0.00 0.00 200.00 100.00\n"), std::string::npos);
  // Nothing else was written beside them.
  size_t files = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) ++files;
  EXPECT_EQ(files, 3u);
}

// What the processor cannot do answers false with a reason, and nothing
// is thrown: no such part, no input, a page the document does not have.
TEST(PdflProcessor, RefusesWithAReason) {
  const std::string folder = Scratch("refusals");
  std::filesystem::create_directories(folder);
  PageSpec p;
  p.content = "0 0 1 rg 0 0 10 10 re f";
  const std::string input = WritePdf(folder + "/one.pdf", {p});
  const pdfl::ImageDownsampling none[3];
  struct Case {
    const char* what;
    std::function<bool(std::string*)> run;
  } cases[] = {
      {"part 0", [&](std::string* why) { return pdfl::ConvertToPDFA(input, folder + "/a.pdf", 0, {}, why); }},
      {"part 4", [&](std::string* why) { return pdfl::ConvertToPDFA(input, folder + "/b.pdf", 4, {}, why); }},
      {"no input", [&](std::string* why) { return pdfl::WriteOptimised(folder + "/missing.pdf", folder + "/c.pdf", none, why); }},
      {"page 0", [&](std::string* why) { return pdfl::WriteEPS(input, folder + "/d.eps", 0, Rect{}, why); }},
      {"page 2 of 1", [&](std::string* why) { return pdfl::WriteEPS(input, folder + "/e.eps", 2, Rect{}, why); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(c.run(&why));
    EXPECT_FALSE(why.empty());
  }
}

// The optimiser's settings: option 1 brings colour and grey images down,
// option 3 monochrome ones, each kind at its own resolutions.
TEST(PdflProcessor, TheOptimiserSettingsChooseWhichKindsComeDown) {
  const std::string folder = Scratch("settings");
  std::filesystem::create_directories(folder);
  PageSpec p;
  p.mediaBox = "0 0 400 400";
  p.images = {{"/Colour", 600, 600, "/DeviceRGB", 8}, {"/Mono", 600, 600, "/DeviceGray", 1}};
  p.content = "q 144 0 0 144 20 20 cm /Colour Do Q q 144 0 0 144 200 200 cm /Mono Do Q";
  const std::string input = WritePdf(folder + "/in.pdf", {p});
  struct Case {
    int32_t option1, option3;
    std::vector<std::string> images;
  } cases[] = {
      {1, 0, {"/DeviceGray/1 600x600", "/DeviceRGB/8 200x200"}},
      {0, 1, {"/DeviceGray/1 300x300", "/DeviceRGB/8 600x600"}},
  };
  for (const Case& c : cases) {
    pdfl::OptimizerSettings settings;
    settings.options[1] = c.option1;
    settings.options[3] = c.option3;
    settings.images[1] = {150, 100, 3, 3};  // bicubic
    settings.images[3] = {200, 150, 2, 6};
    const std::string output = folder + "/out" + std::to_string(c.option1) + ".pdf";
    ASSERT_TRUE(pdfl::WriteOptimised(input, output, settings));
    std::ifstream in(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdfl::testing::ImagesOf(bytes.data(), bytes.size()), c.images);
  }
}

// Two threads convert at once: the runs take turns and both succeed.
TEST(PdflProcessor, TwoThreadsTakeTurns) {
  const std::string folder = Scratch("turns");
  std::filesystem::create_directories(folder);
  PageSpec p;
  p.content = "0 0 1 rg 0 0 100 100 re f";
  const std::string input = WritePdf(folder + "/in.pdf", {p});
  bool a = false, b = false;
  std::thread ta([&] { a = pdfl::WriteEPS(input, folder + "/a.eps", 1, Rect{0, 0, 612, 792}); });
  std::thread tb([&] {
    const pdfl::ImageDownsampling none[3];
    b = pdfl::WriteOptimised(input, folder + "/b.pdf", none);
  });
  ta.join();
  tb.join();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
}

}  // namespace
