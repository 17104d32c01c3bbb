// The image preview control: an image scaled into the control and centred,
// a message wrapped into centred lines, image files with their "@2x"
// variants, counted image references, and the enlarged view opened by a
// click. Paints are read from the host's recorded display lists.
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "HostFiling.h"
#include "HostServices.h"
#include "ToolkitTest.h"
#include "ydfc/ui/CStandardCtrlImagePreview.h"
#include "ydfc/ui/YDControls.h"
#include "ydhost/UIExtra.h"

namespace toolkittest {
namespace {

using namespace YDFC::YDUI;
namespace fs = std::filesystem;

// An image of a given size that counts its references.
class CountedImage : public IImageData {
 public:
  CountedImage(int16_t w, int16_t h) : width(w), height(h) {}
  uint32_t AddRef() override { return uint32_t(++count); }
  uint32_t Release() override { return uint32_t(--count); }
  int32_t LoadFromFile(const TXString&) override { return 1; }
  int32_t LoadFromResource(const TXString&) override { return 1; }
  int32_t GetImageData(int32_t, void*, size_t&) override { return 1; }
  int32_t LoadFromMemory(const void*, size_t, int32_t, int32_t) override { return 1; }
  int32_t GetImageSize(int16_t& w, int16_t& h) override {
    w = width;
    h = height;
    return 0;
  }
  int count = 1;
  int16_t width, height;
};

// A dialog holding one preview of the given size.
class PreviewDialog : public YDDialog {
 public:
  PreviewDialog(int16_t w, int16_t h, const TXString& enlargeTitle = TXString())
      : preview(7, enlargeTitle, TXString("Close")), fWidth(w), fHeight(h) {}
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Choose"), TXString("OK"), TXString("Cancel"), false, false, false)) return false;
    preview.CreateControl(*this, fWidth, fHeight);
    AddFirstLayoutControl(preview);
    return true;
  }
  void OnDDXInitialize() override {
    preview.OnControlAttached();
    RegisterControl(&preview, false);
  }
  CStandardCtrlImagePreview preview;
  int16_t fWidth, fHeight;
};

class ImagePreviewTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    folder = fs::temp_directory_path() / ("yd-preview-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    ToolkitTest::TearDown();
  }
  ydhost::UIExtra& Extra() { return ydhost::UIExtra::Of(host); }

  fs::path WritePng(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h * 3, 128);
    fs::path p = folder / name;
    EXPECT_NE(stbi_write_png(p.c_str(), w, h, 3, pixels.data(), w * 3), 0);
    return p;
  }
  Yardlow::Filing::IFileIdentifier* File(const fs::path& p) {
    void* out = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(IID_IFileIdentifier, &out), 0);
    auto* file = static_cast<Yardlow::Filing::IFileIdentifier*>(out);
    file->Set(TXString(p.string()));
    return file;
  }
  // Runs the dialog; `during` is called with the preview's window while it
  // is open, after which the control is repainted and its drawing returned.
  std::string RunAndPaint(PreviewDialog& d, std::function<void()> during = {}) {
    std::string drawn;
    Script({Call([&](ydhost::UIDialog&) {
              if (during) during();
              EXPECT_TRUE(d.preview.RefreshControl());
              const ydhost::UIDisplayList* list = Extra().Drawing(d.preview.GetCtrlWindow());
              if (list) drawn = list->Text();
            }),
            Step("ok")});
    EXPECT_EQ(d.RunDialogLayout(TXString("Choose")), 1);
    return drawn;
  }
  static std::string Without(const std::string& text, const std::string& what) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(what, 0) != 0) out += line + "\n";
    return out;
  }
  fs::path folder;
};

TEST_F(ImagePreviewTest, AnImageIsScaledToFitAndCentred) {
  struct Case {
    int16_t w, h, imageW, imageH;
    bool fill;
    std::string image;
  } cases[] = {
      // Inset 2: s = min(56 / 20, 96 / 40) = 2.4, so 96 x 48, centred on the
      // whole control.
      {100, 60, 40, 20, false, "image 6 2 54 98"},
      // Filled: s = min(60 / 20, 100 / 40) = 2.5.
      {100, 60, 40, 20, true, "image 5 0 55 100"},
      // A tall image: s = min(56 / 200, 96 / 50) = 0.28, 14 x 56.
      {100, 60, 50, 200, false, "image 2 43 58 57"},
  };
  for (const Case& c : cases) {
    CountedImage image(c.imageW, c.imageH);
    PreviewDialog d(c.w, c.h);
    d.preview.SetFillControl(c.fill);
    std::string drawn = RunAndPaint(d, [&] {
      image.AddRef();
      d.preview.SetImage(&image);
    });
    EXPECT_NE(drawn.find("fill 0 0 " + std::to_string(c.h) + " " + std::to_string(c.w)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("frame 0 0 " + std::to_string(c.h) + " " + std::to_string(c.w)), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(c.image + " 0"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("text"), std::string::npos);
    EXPECT_EQ(image.count, 2);  // ours and the control's
  }
}

TEST_F(ImagePreviewTest, AMessageIsWrappedIntoCentredLines) {
  // The host measures 6 pixels per character at the 10-point font: a space
  // is 6, "W" 6, so lines are 6 + 2 = 8 high. In a 100-pixel control a word
  // joins its line while word + line + 18 stays below 100.
  PreviewDialog d(100, 60);
  std::string drawn = RunAndPaint(d, [&] { d.preview.SetMessage(TXString("No image  for this service yet"), 1); });
  std::vector<std::pair<std::string, int32_t>> lines;
  for (const auto& [text, width] : d.preview.GetLines()) lines.emplace_back(Utf8(text), width);
  // "No" 12; "image" 30 + 12 + 18 = 60 joins -> 48; "" 0 + 48 + 18 joins -> 54;
  // "for" 18 + 54 + 18 = 90 joins -> 78; "this" 24 + 78 + 18 = 120 starts a line;
  // "service" 42 + 24 + 18 = 84 joins -> 72; "yet" 18 + 72 + 18 = 108 starts one.
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int32_t>>{
                       {"No image  for", 78}, {"this service", 72}, {"yet", 18}}));
  EXPECT_EQ(d.preview.GetLineHeight(), 8);
  // Three lines of 8 start at 30 - 12 = 18, each centred: 50 - 39, 50 - 36, 50 - 9.
  EXPECT_NE(drawn.find("move 11 18\ntext \"No image  for\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("move 14 26\ntext \"this service\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("move 41 34\ntext \"yet\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("200 200 200"), std::string::npos) << drawn;  // style 1 is grey
  EXPECT_EQ(drawn.find("\nimage "), std::string::npos);

  // At the bound: "abcde" 30 + 54 + 18 is 102, not below a 102-pixel width.
  PreviewDialog bound(102, 60);
  RunAndPaint(bound, [&] { bound.preview.SetMessage(TXString("abcd efgh abcde"), 0); });
  ASSERT_EQ(bound.preview.GetLines().size(), 2u);
  EXPECT_EQ(Utf8(bound.preview.GetLines()[0].first), "abcd efgh");
  EXPECT_EQ(bound.preview.GetLines()[0].second, 54);
}

TEST_F(ImagePreviewTest, LongWordsAndTallTextStartAtTheEdge) {
  PreviewDialog d(40, 10);
  std::string drawn = RunAndPaint(d, [&] { d.preview.SetMessage(TXString("Unavailable now"), 0); });
  ASSERT_EQ(d.preview.GetLines().size(), 2u);
  // Wider than the control: at 0; two lines of 8 are taller than 10: from 0.
  EXPECT_NE(drawn.find("move 0 0\ntext \"Unavailable\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("move 11 8\ntext \"now\""), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("200 200 200"), std::string::npos) << drawn;  // black
}

TEST_F(ImagePreviewTest, ImagesAndMessagesReplaceEachOtherAndReferencesAreKeptExactly) {
  CountedImage first(10, 10), second(20, 10);
  {
    PreviewDialog d(50, 50);
    RunAndPaint(d, [&] {
      d.preview.SetMessage(TXString("Loading"), 0);
      first.AddRef();
      d.preview.SetImage(&first);
      EXPECT_TRUE(d.preview.GetMessage().IsEmpty());
      EXPECT_TRUE(d.preview.GetLines().empty());
      EXPECT_EQ(first.count, 2);
      second.AddRef();
      d.preview.SetImage(&second);  // the first is let go
      EXPECT_EQ(first.count, 1);
      EXPECT_EQ(d.preview.GetImageWidth(), 20);
      d.preview.SetMessage(TXString("Failed"), 0);  // and the image with a message
      EXPECT_EQ(second.count, 1);
      EXPECT_EQ(d.preview.GetImage(), nullptr);
      EXPECT_EQ(d.preview.GetImageWidth(), 0);
      second.AddRef();
      d.preview.SetImage(&second);
    });
    EXPECT_EQ(second.count, 2);
  }
  EXPECT_EQ(second.count, 1);  // the destructor released the control's own
}

TEST_F(ImagePreviewTest, LoadingPrefersTheDoubleSizeFile) {
  fs::path plain = WritePng("plant.png", 30, 20);
  PreviewDialog d(100, 100);
  std::string drawn;
  drawn = RunAndPaint(d, [&] { EXPECT_TRUE(d.preview.LoadImageFile(File(plain))); });
  EXPECT_EQ(d.preview.GetImageWidth(), 30);
  EXPECT_NE(drawn.find("plant.png\""), std::string::npos) << drawn;

  fs::path doubled = WritePng("plant@2x.png", 60, 40);
  PreviewDialog d2(100, 100);
  drawn = RunAndPaint(d2, [&] {
    d2.preview.SetMessage(TXString("Wait"), 0);
    EXPECT_TRUE(d2.preview.LoadImageFile(File(plain)));
    EXPECT_TRUE(d2.preview.GetMessage().IsEmpty());
  });
  EXPECT_EQ(d2.preview.GetImageWidth(), 60);
  EXPECT_EQ(d2.preview.GetImageHeight(), 40);
  EXPECT_NE(drawn.find("plant@2x.png\""), std::string::npos) << drawn;

  // A name already naming the variant is loaded as it is.
  PreviewDialog d3(100, 100);
  RunAndPaint(d3, [&] { EXPECT_TRUE(d3.preview.LoadImageFile(File(doubled))); });
  EXPECT_EQ(d3.preview.GetImageWidth(), 60);
}

TEST_F(ImagePreviewTest, FilesThatCannotBeLoadedAnswerFalse) {
  fs::path text = folder / "notes.png";
  std::ofstream(text) << "not a picture";
  PreviewDialog d(100, 100);
  std::string drawn = RunAndPaint(d, [&] {
    EXPECT_TRUE(d.preview.LoadImageFile(File(WritePng("a.png", 4, 4))));
    EXPECT_FALSE(d.preview.LoadImageFile(File(text)));  // exists, but no image
    EXPECT_EQ(d.preview.GetImageWidth(), 0);
    EXPECT_FALSE(d.preview.LoadImageFile(File(folder / "missing.png")));
    EXPECT_EQ(d.preview.GetImage(), nullptr);  // released
    EXPECT_FALSE(d.preview.LoadImageFile(nullptr));
  });
  EXPECT_EQ(drawn.find("image"), std::string::npos) << drawn;
}

TEST_F(ImagePreviewTest, AClickOnAnImageOpensTheEnlargedView) {
  CountedImage image(40, 20);
  PreviewDialog d(100, 60, TXString("Service preview"));
  bool opened = false;
  Script({Call([&](ydhost::UIDialog&) {
            image.AddRef();
            d.preview.SetImage(&image);
            HWND w = d.preview.GetCtrlWindow();
            // The enlarged view: its own preview, 800 x 800, bound to every
            // edge of a resizable dialog, holding its own reference.
            Script({Call([&](ydhost::UIDialog& big) {
                      opened = true;
                      EXPECT_EQ(big.title, u"Service preview");
                      EXPECT_EQ(big.okText, u"Close");
                      EXPECT_TRUE(big.cancelText.empty());
                      EXPECT_TRUE(big.resizeWidth);
                      EXPECT_TRUE(big.resizeHeight);
                      ydhost::UIControl* shown = big.Find(4);
                      ASSERT_NE(shown, nullptr);
                      EXPECT_EQ(shown->explicitWidth, 800);
                      EXPECT_EQ(shown->explicitHeight, 800);
                      EXPECT_TRUE(shown->bindings[0] && shown->bindings[1] && shown->bindings[2] && shown->bindings[3]);
                      EXPECT_EQ(image.count, 3);
                    }),
                    Step("ok")});
            SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
            SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            EXPECT_TRUE(opened);
            EXPECT_EQ(image.count, 2);  // the view let its reference go

            opened = false;
            Script({Call([&](ydhost::UIDialog&) { opened = true; }), Step("ok")});
            SendMessageW(w, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
            EXPECT_TRUE(opened);
          }),
          Step("ok")});
  EXPECT_EQ(d.RunDialogLayout(TXString("Choose")), 1);
  ydhost::UIDialog* run = UI().Find(d.GetDialogID());
  ASSERT_NE(run, nullptr);
  for (const ydhost::UIEventRecord& e : run->events) EXPECT_NE(std::abs(e.code), 7) << "a click reached the dialog";
}

// The enlarged view attaches its preview once the dialog runs: the dialog's
// last hook is handed the preview, which is registered once, also when it is
// attached again; a control of another object already under the preview's
// ID leaves the preview unattached.
TEST_F(ImagePreviewTest, TheEnlargedViewAttachesItsPreview) {
  class View : public CDlgImagePreview {
   public:
    using CDlgImagePreview::CDlgImagePreview;
    void ReservedDialog63(YDControl& control) override { hooked.push_back(&control); }
    bool CreateDialogLayout() override {
      if (squatter) RegisterControl(squatter, false);
      return CDlgImagePreview::CreateDialogLayout();
    }
    std::vector<YDControl*> hooked;
    YDControl* squatter = nullptr;
  };
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "another control under 4" : "free");
    View view(TXString("Service preview"), TXString("Close"));
    YDControl other(4);
    if (taken) view.squatter = &other;
    size_t hookedInRun = 0;
    YDControl* registeredInRun = nullptr;
    Script({Call([&](ydhost::UIDialog&) {
              hookedInRun = view.hooked.size();
              registeredInRun = view.FindControl(4);
              view.OnDDXInitialize();
            }),
            Step("ok")});
    EXPECT_EQ(view.RunDialogLayout(TXString()), 1);
    if (taken) {
      EXPECT_TRUE(view.hooked.empty());
      EXPECT_EQ(registeredInRun, &other);
      EXPECT_EQ(view.FindControl(4), &other);
      continue;
    }
    EXPECT_EQ(hookedInRun, 1u);
    EXPECT_EQ(registeredInRun, &view.Preview());
    // Attached again: the hook runs again and the preview stays registered once.
    EXPECT_EQ(view.hooked, (std::vector<YDControl*>{&view.Preview(), &view.Preview()}));
    EXPECT_EQ(view.FindControl(4), &view.Preview());
  }
}

TEST_F(ImagePreviewTest, WithoutATitleOrAnImageAClickOpensNothing) {
  CountedImage image(40, 20);
  PreviewDialog untitled(100, 60);
  PreviewDialog empty(100, 60, TXString("Service preview"));
  for (PreviewDialog* d : {&untitled, &empty}) {
    size_t before = UI().Dialogs().size();
    RunAndPaint(*d, [&] {
      if (d == &untitled) {
        image.AddRef();
        d->preview.SetImage(&image);
      }
      SendMessageW(d->preview.GetCtrlWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
      SendMessageW(d->preview.GetCtrlWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    });
    EXPECT_EQ(UI().Dialogs().size(), before + 1);  // only the dialog itself ran
  }
}

}  // namespace
}  // namespace toolkittest
