// The self-drawn tree list over rows of a test kind: which rows it draws and
// where, the scroll bars it hands the host, the focus row brought into view,
// the wheel and the clicks dispatched to the row under the mouse.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UITest.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListCustomCtrl.h"
#include "ydhost/Session.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

struct Drawn {
  std::string name;
  int16_t y, x;
};

struct TreeRow {
  std::string name;
  bool visible = true;
  int16_t width = 50;
  std::vector<TreeRow> children;
  std::vector<Drawn>* drawn = nullptr;
  std::vector<std::string>* clicked = nullptr;

  bool IsVisible() const { return visible; }
  size_t GetChildCount() { return children.size(); }
  TreeRow& GetChild(size_t i) { return children[i]; }
  int32_t Draw(YDListCustomCtrl<TreeRow>&, YDCustomCtrlDC& dc, int16_t y, int16_t x) {
    dc.DrawText(ShortPoint{y, x}, TXString(name.c_str()));
    if (drawn) drawn->push_back(Drawn{name, y, x});
    return x + width;
  }
  void OnClick(YDListCustomCtrl<TreeRow>&, const YDCustomCtrlMouseEvent& e, bool twice) {
    if (clicked) clicked->push_back(name + (twice ? " twice" : "") + (e.alt ? " alt" : "") + " at " + std::to_string(e.y));
  }
};

// A dialog holding the list as control 40, 120 x 80 pixels.
class ListDialog : public CodeDialog {
 public:
  std::vector<TreeRow> rows;
  YDListCustomCtrl<TreeRow> list{40, rows};
  ListDialog() : CodeDialog("TreeList") {
    build = [this](CodeDialog& self) {
      list.CreateControl(self, 120, 80);
      self.AddFirstLayoutControl(list);
    };
    content = [this](CodeDialog&) { list.OnControlAttached(); };
  }
};

class ListCustomCtrlTest : public UITest {
 protected:
  std::vector<Drawn> drawn;
  std::vector<std::string> clicked;

  // Rows r0, r1, ... each with children when asked; every row records itself.
  TreeRow Row(const std::string& name, std::vector<TreeRow> children = {}) {
    TreeRow r;
    r.name = name;
    r.children = std::move(children);
    Wire(r);
    return r;
  }
  void Wire(TreeRow& r) {
    r.drawn = &drawn;
    r.clicked = &clicked;
    for (TreeRow& c : r.children) Wire(c);
  }
  void Flat(ListDialog& d, int n) {
    for (int i = 0; i < n; ++i) d.rows.push_back(Row("r" + std::to_string(i)));
  }
  void Run(ListDialog& d, std::function<void(HWND, const ydhost::UIControl&)> body) {
    Script({Call([&d, body](ydhost::UIDialog& dialog) {
              ASSERT_NE(d.list.GetCtrlWindow(), nullptr);
              const ydhost::UIControl* c = dialog.Find(40);
              ASSERT_NE(c, nullptr);
              body(d.list.GetCtrlWindow(), *c);
            }),
            Step("ok")});
    EXPECT_EQ(d.RunDialogLayout(TXString("TreeList")), 1);
  }
  void Paint(ListDialog& d) {
    drawn.clear();
    EXPECT_TRUE(d.list.RefreshControl());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Drawn& r : drawn) out.push_back(r.name);
    return out;
  }
};

TEST_F(ListCustomCtrlTest, RowsInViewAreDrawnAtTheirBandsBottomsAndTheHostGetsTheContent) {
  ListDialog d;
  d.rows.push_back(Row("top", {Row("a"), Row("hidden", {Row("under hidden")}), Row("b")}));
  d.rows[0].children[1].visible = false;
  d.rows[0].children[2].width = 90;
  Flat(d, 20);
  Run(d, [&](HWND, const ydhost::UIControl& c) {
    Paint(d);
    const int16_t h = d.list.GetRowHeight();
    ASSERT_GT(h, 0) << "twice the width of W";
    EXPECT_EQ(h % 2, 0);
    // Depth first, the hidden row's subtree skipped; only whole bands up to
    // the client height of 80.
    const int shown = 80 / h;
    ASSERT_GE(shown, 3);
    std::vector<std::string> expected = {"top", "a", "b"};
    for (int i = 0; int(expected.size()) < shown; ++i) expected.push_back("r" + std::to_string(i));
    EXPECT_EQ(Names(), expected);
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].y, int16_t(h * (i + 1))) << drawn[i].name;
      EXPECT_EQ(drawn[i].x, 0);
    }
    ASSERT_TRUE(c.scroll.set);
    EXPECT_EQ(c.scroll.contentHeight, h * 23) << "3 of the top's 4 rows and 20 more";
    EXPECT_EQ(c.scroll.contentWidth, 90 + 120 / 4) << "the widest drawn row and a quarter of the width";
    EXPECT_EQ(c.scroll.y, 0);
    EXPECT_EQ(c.scroll.line, h);
  });
  ExpectNoViolations();
}

TEST_F(ListCustomCtrlTest, TheFocusRowIsCentredOnlyWhenOutOfViewAndTheOffsetStaysInTheContent) {
  ListDialog d;
  Flat(d, 40);
  Run(d, [&](HWND, const ydhost::UIControl& c) {
    Paint(d);
    const int16_t h = d.list.GetRowHeight();
    const int total = 40 * h;
    struct Case {
      int focus;
      int offset;  // expected after the paint
      const char* what;
    };
    const Case cases[] = {
        {1, 0, "in view: the view stays"},
        {30, 31 * h - 40, "below: centred on its bottom edge"},
        {29, 31 * h - 40, "in view now: stays"},
        {0, 0, "above: a negative centring shows the first row at the top"},
        {39, total - 80, "the last row: no further than the content's end"},
    };
    for (const Case& k : cases) {
      d.list.SetFocusItem(&d.rows[size_t(k.focus)]);
      Paint(d);
      EXPECT_EQ(c.scroll.y, std::min(k.offset, total - 80)) << k.what;
      // The first row drawn is the first whose band bottom is not above the view.
      ASSERT_FALSE(drawn.empty());
      const int first = std::max(1, (c.scroll.y + h - 1) / h);
      EXPECT_EQ(drawn.front().name, "r" + std::to_string(first - 1)) << k.what;
      EXPECT_EQ(drawn.front().y, int16_t(first * h - c.scroll.y)) << k.what;
    }
    // A request of its own replaces the offset, once.
    d.list.SetScrollRequest(3 * h);
    Paint(d);
    EXPECT_EQ(c.scroll.y, 3 * h);
    EXPECT_EQ(drawn.front().name, "r2") << "the band ending at the top edge is drawn";
    Paint(d);
    EXPECT_EQ(c.scroll.y, 3 * h);
    // A band ending exactly at the bottom edge is whole and drawn; the next
    // one is not.
    d.list.SetScrollRequest(12 * h - 80);
    Paint(d);
    ASSERT_EQ(c.scroll.y, 12 * h - 80);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().name, "r11");
    EXPECT_EQ(drawn.back().y, 80);
  });
  ExpectNoViolations();
}

TEST_F(ListCustomCtrlTest, TheWheelScrollsByRowsAndThePaintClamps) {
  ListDialog d;
  Flat(d, 12);
  Run(d, [&](HWND w, const ydhost::UIControl& c) {
    Paint(d);
    const int16_t h = d.list.GetRowHeight();
    const int total = 12 * h;
    SendMessageW(w, WM_MOUSEWHEEL, WPARAM(120u << 16), 0);  // away from the user at the top
    EXPECT_EQ(c.scroll.y, 0);
    SendMessageW(w, WM_MOUSEWHEEL, WPARAM(uint32_t(-240) << 16), 0);  // two notches down
    EXPECT_EQ(c.scroll.y, std::min(2 * h, total - 80));
    for (int i = 0; i < 10; ++i) SendMessageW(w, WM_MOUSEWHEEL, WPARAM(uint32_t(-360) << 16), 0);
    EXPECT_EQ(c.scroll.y, total - 80) << "past the end: clamped";
    SendMessageW(w, WM_MOUSEWHEEL, WPARAM(120u << 16), 0);
    EXPECT_EQ(c.scroll.y, total - 80 - h);
  });
  ExpectNoViolations();
}

TEST_F(ListCustomCtrlTest, AClickGoesToTheRowUnderTheMouseAndNotToThePartlyShownOne) {
  ListDialog d;
  Flat(d, 30);
  Run(d, [&](HWND w, const ydhost::UIControl& c) {
    Paint(d);
    const int16_t h = d.list.GetRowHeight();
    auto click = [&](int y, bool twice) {
      SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(10, y));
      SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(10, y));
      if (twice) SendMessageW(w, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, y));
    };
    click(0, false);
    click(h - 1, false);
    click(h, false);
    click(h + 1, true);
    const int whole = 80 / h;
    click(whole * h, false);  // the band of the row cut by the bottom edge
    std::vector<std::string> expected = {"r0 at 0", "r0 at " + std::to_string(h - 1), "r1 at " + std::to_string(h),
                                         "r1 at " + std::to_string(h + 1), "r1 twice at " + std::to_string(h + 1)};
    if (80 % h == 0) expected.push_back("r" + std::to_string(whole) + " at " + std::to_string(whole * h));
    EXPECT_EQ(clicked, expected);
    // Scrolled by one and a half rows: the bands move with the offset.
    clicked.clear();
    d.list.SetScrollRequest(h + h / 2);
    Paint(d);
    ASSERT_EQ(c.scroll.y, h + h / 2);
    click(0, false);
    click(h / 2, false);
    EXPECT_EQ(clicked, (std::vector<std::string>{"r1 at 0", "r2 at " + std::to_string(h / 2)}));
  });
  ExpectNoViolations();
}

TEST_F(ListCustomCtrlTest, AnEmptyListPaintsNothingAndHasNoContent) {
  ListDialog d;
  Run(d, [&](HWND w, const ydhost::UIControl& c) {
    Paint(d);
    EXPECT_TRUE(drawn.empty());
    ASSERT_TRUE(c.scroll.set);
    EXPECT_EQ(c.scroll.contentHeight, 0);
    EXPECT_EQ(c.scroll.y, 0);
    SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(clicked.empty());
  });
  ExpectNoViolations();
}

// What a session does with the list: clicks into it at a point of the
// control (once or twice) and writes its painted picture.
TEST_F(ListCustomCtrlTest, ASessionClicksIntoTheListAndWritesItsPicture) {
  ListDialog d;
  Flat(d, 3);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "inspect95-list-session";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Run(d, [&](HWND, const ydhost::UIControl&) {
    std::ostringstream out;
    ydhost::Session session(host, out, "", dir.string());
    Paint(d);
    const int16_t h = d.list.GetRowHeight();
    EXPECT_EQ(session.RunLine("control-click 40 10 " + std::to_string(h + 2)), 0) << session.lastError;
    EXPECT_EQ(session.RunLine("control-click 40 10 2 double"), 0) << session.lastError;
    // Alt is held for that click only: the control reads the host's key state.
    EXPECT_EQ(session.RunLine("control-click 40 10 2 alt"), 0) << session.lastError;
    EXPECT_EQ(session.RunLine("control-click 40 10 2"), 0) << session.lastError;
    EXPECT_EQ(clicked, (std::vector<std::string>{"r1 at " + std::to_string(h + 2), "r0 twice at 2", "r0 alt at 2",
                                                 "r0 at 2"}));
    EXPECT_NE(session.RunLine("control-click 40 ten 2"), 0);
    EXPECT_NE(session.RunLine("control-click 40 1 2 triple"), 0);
    EXPECT_NE(session.RunLine("control-click 41 1 2"), 0) << "no such control";
    EXPECT_EQ(clicked.size(), 4u);
    // The picture: the control's size, each row's text where it was drawn.
    ASSERT_EQ(session.RunLine("paint-control 40 list.svg"), 0) << session.lastError;
    std::ifstream file(dir / "list.svg");
    std::stringstream svg;
    svg << file.rdbuf();
    const std::string text = svg.str();
    EXPECT_NE(text.find("width=\"120\" height=\"80\""), std::string::npos) << text;
    for (int i = 0; i < 3; ++i)
      EXPECT_NE(text.find("<text x=\"0\" y=\"" + std::to_string(h * (i + 1)) + "\""), std::string::npos)
          << "r" << i << "\n" << text;
    EXPECT_NE(text.find(">r2</text>"), std::string::npos);
  });
  std::filesystem::remove_all(dir);
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
