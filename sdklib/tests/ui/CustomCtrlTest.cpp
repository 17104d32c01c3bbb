// Self-drawn controls: messages of the control window turned into virtual
// calls and dialog events, tool-tips, and the drawing context, whose drawing
// the host records; a recorded paint is compared with a golden list and
// rendered to PNG.
#include <fstream>
#include <sstream>

#include "DisplayListPng.h"
#include "UITest.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDCustomCtrl.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

// Notes the virtual calls it receives in log, so a test can compare the sequence of calls with the
// window messages it sent.
class PlanPreview : public YDCustomCtrl {
 public:
  explicit PlanPreview(TControlID id, bool onTop = false) : YDCustomCtrl(id, onTop) {}
  std::vector<std::string> log;

  // Draws a fixed picture. The golden list and the sampled pixels of the paint test both depend on
  // it, so a change here has to be carried over to both.
  void OnPaint(YDCustomCtrlDC& dc) override {
    dc.SetPen(YDCustomCtrlPen(0, 0, 0, 2));
    dc.SetBrush(YDCustomCtrlBrush(200, 220, 255));
    // ShortRect lists top, left, bottom, right, so this is 80 high and 120 wide. ShortPoint
    // likewise puts the vertical value first, whereas the path calls below take x before y.
    dc.FillRect(ShortRect{0, 0, 80, 120});
    dc.FrameRect(ShortRect{0, 0, 80, 120});
    dc.DrawLine(ShortPoint{10, 10}, ShortPoint{70, 110});
    dc.ClearPath();
    dc.AddPathMoveTo(20, 60);
    dc.AddPathLineTo(60, 20);
    dc.AddPathLineTo(100, 60);
    dc.AddPathLineTo(20, 60);
    // With pattern 1 the first colour fills the shape: 255, 200, 0 is the 0xFFC800 that the paint
    // test finds inside the triangle.
    dc.SetBrush(YDCustomCtrlBrush(1, 255, 200, 0, 255, 255, 255));
    dc.FillAndStrokePath();
    dc.SetFont(YDCustomCtrlFont(TXString("Arial"), 10));
    dc.DrawText(ShortPoint{75, 4}, TXString("Plan"), 0, 0, 255);
    log.push_back("paint");
  }
  void OnAfterPaint() override { log.push_back("after paint"); }
  void OnMouseEnter(const YDCustomCtrlMouseEvent& e) override { log.push_back("enter"); }
  void OnMouseMove(const YDCustomCtrlMouseEvent& e) override {
    log.push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y) + (e.shift ? " shift" : ""));
  }
  void OnMouseLeave(const YDCustomCtrlMouseEvent& e) override {
    log.push_back("leave " + std::to_string(e.x) + "," + std::to_string(e.y));
  }
  void OnLeftButtonUp(const YDCustomCtrlMouseEvent& e) override { log.push_back("left up"); }
  void OnLeftClick(const YDCustomCtrlMouseEvent& e) override {
    log.push_back("left click");
    // Passing on to the base keeps its own handling of the click; the override adds no more than
    // the log entry.
    YDCustomCtrl::OnLeftClick(e);
  }
  void OnLeftDoubleClick(const YDCustomCtrlMouseEvent& e) override {
    log.push_back("left double");
    YDCustomCtrl::OnLeftDoubleClick(e);
  }
  void OnMouseWheel(const YDCustomCtrlMouseEvent& e, int32_t, int32_t steps) override {
    log.push_back("wheel " + std::to_string(steps));
  }
  void OnKeyDown(const YDCustomCtrlKeyEvent& e) override {
    log.push_back("key " + std::to_string(e.keyCode) + " " + std::to_string(e.virtualKey));
  }
  void OnChar(const YDCustomCtrlKeyEvent& e) override {
    log.push_back("char " + std::to_string(e.keyCode) + " " + std::to_string(e.virtualKey));
  }
  bool OnToolTipQuery(int64_t id, YDCustomCtrlToolTip& entry) override {
    // Only the entry with id 1 gets a new text; others are shown with the text they were added
    // with. This is how a test can tell that the entry was asked about when it came up.
    if (id == 1) entry.text = "asked";
    return true;
  }
};

// A dialog with the preview 40 (120 x 80 pixels) below a static text.
class PreviewDialog : public CodeDialog {
 public:
  PlanPreview preview{40};
  std::vector<std::string> events;
  PreviewDialog() : CodeDialog("Preview") {
    // Both controls are created before they are placed, since the layout calls refer to them: the
    // text comes first and the preview goes below it.
    build = [this](CodeDialog& self) {
      self.GetStaticTextCtrlByID(5)->CreateControl(&self, TXString("Plan"), 10);
      preview.CreateControl(self, 120, 80);
      self.AddFirstLayoutControl(*self.GetStaticTextCtrlByID(5));
      self.AddBelowControl(*self.GetStaticTextCtrlByID(5), preview, 0, 0);
    };
    // Each self-drawn control needs its own OnControlAttached call. A test that adds a second
    // control therefore replaces this hook and makes the call for both.
    content = [this](CodeDialog&) { preview.OnControlAttached(); };
    onEvent = [this](CodeDialog&, TControlID id, YDDialogEventArgs& args) {
      // The sign in front tells whether the control came negated, and the value follows with a
      // sign of its own: a button press gives "+-1" and a left double click "-10".
      if (id == 40) events.push_back((args.IsNegativeCode() ? "-" : "+") + std::to_string(args.GetEventValue()));
    };
  }
};

class CustomCtrlTest : public UITest {
 protected:
  // Runs the preview dialog; each call gets the control's window.
  void RunWith(PreviewDialog& d, std::vector<std::function<void(HWND)>> calls) {
    // Every call becomes one scripted step that runs while the dialog is up, and a final "ok" ends
    // the dialog with result 1. The window is looked up inside the step, not while the script is
    // put together, because there is no running dialog yet at that time.
    std::vector<ydhost::UIStep> steps;
    for (auto& call : calls)
      steps.push_back(Call([&d, call](ydhost::UIDialog&) { call(d.preview.GetCtrlWindow()); }));
    steps.push_back(Step("ok"));
    Script(std::move(steps));
    EXPECT_EQ(d.RunDialogLayout(TXString("Preview")), 1);
  }
  static std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so a missing golden file shows up as
    // a mismatch in the comparison.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(CustomCtrlTest, ThePaintIsRecordedAsTheGoldenListAndRendered) {
  PreviewDialog d;
  // Set inside the step, where the window is at hand, but read after the dialog has ended, so the
  // test relies on the host's recording outliving the dialog.
  const ydhost::UIDisplayList* drawn = nullptr;
  RunWith(d, {[&](HWND w) {
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(d.preview.RefreshControl());  // the host repaints at once
    drawn = Extra().Drawing(w);
  }});
  // A failed ASSERT inside the step leaves only the lambda, not the test, so the pointer has to be
  // checked again here before it is used.
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(d.preview.log, (std::vector<std::string>{"paint", "after paint"}));
  EXPECT_EQ(d.preview.GetPaintRect().right, 120);
  EXPECT_EQ(d.preview.GetPaintRect().bottom, 80);
  EXPECT_EQ(drawn->Text(), ReadFile(std::string(YD_TEST_DATA_DIR) + "/preview_paint.txt"));

  Raster raster = RenderDisplayList(*drawn);
  // At takes x before y, and colours read as red, green, blue: 200, 220, 255 is 0xC8DCFF. The
  // point (60, 5) lies above the triangle's tip at (60, 20), and (60, 55) lies inside it. The
  // diagonal line passes x = 60 at y = 40 and so touches neither.
  EXPECT_EQ(raster.At(60, 5), 0xC8DCFFu);    // the background fill
  EXPECT_EQ(raster.At(60, 55), 0xFFC800u);   // inside the triangle
  EXPECT_EQ(raster.At(0, 40), 0x000000u);    // the frame
  EXPECT_EQ(raster.At(4, 70), 0x0000FFu);    // the blue label's box
  std::string picture = std::string(YD_BINARY_DIR) + "/preview_paint.png";
  EXPECT_TRUE(WritePng(raster, picture));
  EXPECT_GT(ReadFile(picture).size(), 100u);
  // Each device context taken for painting must have been given back by now.
  EXPECT_EQ(ydwin32::LiveDeviceContexts(), 0u);
  ExpectNoViolations();
}

TEST_F(CustomCtrlTest, MessagesBecomeVirtualCallsAndDialogEvents) {
  PreviewDialog d;
  RunWith(d, {[&](HWND w) {
    SendMessageW(w, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(3, 4));
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    // The leave event gives the cursor in control coordinates.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // WM_MOUSELEAVE carries no position, so the cursor is placed 9 right of and 12 below the
    // window's origin, which has to come out as "leave 9,12".
    SetCursorPos(origin.x + 9, origin.y + 12);
    SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    // The leave has ended the stay in the control, so this move counts as a fresh entry and logs a
    // second "enter".
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(7, 8));
    EXPECT_EQ(GetFocus(), w);
    // The press has just set the focus. Taking it away lets the check after the double click show
    // that a double click sets it as well.
    SetFocus(nullptr);
    // One message gives two calls here, "left up" and then "left click".
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
    SendMessageW(w, WM_LBUTTONDBLCLK, 0, MAKELPARAM(7, 8));
    EXPECT_EQ(GetFocus(), w);
    SendMessageW(w, WM_MBUTTONDBLCLK, 0, 0);
    SendMessageW(w, WM_RBUTTONDBLCLK, 0, 0);
    SendMessageW(w, WM_RBUTTONUP, 0, 0);
    // The high word holds the wheel movement, with 120 for one step: -240 gives -2 steps. The 100
    // in the next message is less than a full step and is still reported, as 0.
    SendMessageW(w, WM_MOUSEWHEEL, WPARAM(uint32_t(-240) << 16), 0);
    SendMessageW(w, WM_MOUSEWHEEL, WPARAM(100u << 16), 0);
    // VK_F1 + 4 is F5, virtual key 116, and gets a key code of its own, 23. The letter A has key
    // code 0 and comes through in virtualKey as 65, for the key press and the character alike.
    SendMessageW(w, WM_KEYDOWN, WPARAM(VK_F1 + 4), 0);
    SendMessageW(w, WM_KEYDOWN, 'A', 0);
    SendMessageW(w, WM_CHAR, 'A', 0);
    EXPECT_EQ(SendMessageW(w, WM_ERASEBKGND, 0, 0), 0);
  }});
  EXPECT_EQ(d.preview.log,
            (std::vector<std::string>{"enter", "move 3,4 shift", "move 5,6", "leave 9,12", "enter", "move 7,8", "left up",
                                      "left click", "left double", "wheel -2", "wheel 0", "key 23 116", "key 0 65",
                                      "char 0 65"}));
  // Button down -1, click 0 as the control's event; double clicks with the
  // negated control: left 10, middle 2, right 11; right click 1.
  EXPECT_EQ(d.events, (std::vector<std::string>{"+-1", "+0", "-10", "-2", "-11", "+1"}));
  ExpectNoViolations();
}

TEST_F(CustomCtrlTest, ToolTipsByArea) {
  PreviewDialog d;
  ydwin32::ToolTipState shown;
  RunWith(d, {[&](HWND w) {
    d.preview.EnableToolTips(true);
    ASSERT_NE(d.preview.GetToolTipWindow(), nullptr);
    int32_t left = 0, top = 0;
    d.preview.GetControlPosition(left, top);
    YDCustomCtrlToolTip whole;
    whole.text = "anywhere";
    YDCustomCtrlToolTip corner;
    corner.text = "corner";
    // The area is offset by the control's position in the dialog and covers the first 10 by 10
    // pixels of the control. The mouse at (5, 5) falls inside it, while (50, 50) and (60, 60) do
    // not.
    corner.area = ShortRect{int16_t(top), int16_t(left), int16_t(top + 10), int16_t(left + 10)};
    // The returned number is the entry's id, which OnToolTipQuery receives. The corner gets 1, so
    // it is shown as "asked" and not with its stored text.
    EXPECT_EQ(d.preview.AddToolTip(whole), 0);
    EXPECT_EQ(d.preview.AddToolTip(corner), 1);
    EXPECT_EQ(d.preview.GetToolTips().back().area.top, top - 1);  // grown to include its edges

    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    shown = ydwin32::ToolTip(d.preview.GetToolTipWindow());
    EXPECT_TRUE(shown.active);
    EXPECT_EQ(Utf8(shown.text), "anywhere");
    POINT screen{60, 30};  // 10 right of and 20 above the mouse
    ClientToScreen(w, &screen);
    EXPECT_EQ(shown.x, screen.x);
    EXPECT_EQ(shown.y, screen.y);

    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));  // the area wins over the whole control
    shown = ydwin32::ToolTip(d.preview.GetToolTipWindow());
    EXPECT_EQ(Utf8(shown.text), "asked");
    EXPECT_EQ(d.preview.GetCurrentToolTip()->id, 1);

    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));  // out of the area: hidden, then the whole control
    EXPECT_EQ(Utf8(ydwin32::ToolTip(d.preview.GetToolTipWindow()).text), "anywhere");

    d.preview.RemoveToolTip(5);  // past the end: nothing
    EXPECT_EQ(d.preview.GetToolTips().size(), 2u);
    // Entry 0 is the one being shown at this moment. The current tool-tip has to be dropped with
    // it, or the control would go on pointing at an entry that no longer exists.
    d.preview.RemoveToolTip(0);
    EXPECT_EQ(d.preview.GetCurrentToolTip(), nullptr);
    EXPECT_EQ(d.preview.GetToolTips().size(), 1u);

    YDCustomCtrlToolTip half;
    // A vertical position alone is not enough: with the horizontal one at -1 the entry does not
    // count as having a fixed position.
    half.positionV = 5;
    half.positionH = -1;
    d.preview.AddToolTip(half);
    EXPECT_FALSE(d.preview.GetToolTips().back().fixedPosition);
    // Switching off hides the tool-tip but keeps its window, whose settings can still be read; the
    // delays are in milliseconds.
    d.preview.EnableToolTips(false);
    shown = ydwin32::ToolTip(d.preview.GetToolTipWindow());
    EXPECT_FALSE(shown.active);
    EXPECT_EQ(shown.delayInitial, 500);
    EXPECT_EQ(shown.delayAutoPop, 5000);
    EXPECT_EQ(shown.delayReshow, 100);
    EXPECT_EQ(shown.maxWidth, 300);
    EXPECT_EQ(shown.tools, 1u);
  }});
  ExpectNoViolations();
}

TEST_F(CustomCtrlTest, TwoControlsShareTheLastMousePoint) {
  PreviewDialog d;
  PlanPreview second(41);
  // The capture copies the old hook before the assignment replaces it. Calling d.build from inside
  // the new hook would call the new hook itself, without end.
  d.build = [&, first = d.build](CodeDialog& self) {
    first(self);
    second.CreateControl(self, 50, 50);
    self.AddBelowControl(d.preview, second, 0, 0);
  };
  d.content = [&](CodeDialog&) {
    d.preview.OnControlAttached();
    second.OnControlAttached();
  };
  RunWith(d, {[&](HWND w) {
    d.preview.EnableToolTips(true);
    second.EnableToolTips(true);
    YDCustomCtrlToolTip whole;
    whole.text = "second";
    second.AddToolTip(whole);
    // The last mouse point is one value for all controls, each comparing it with coordinates in
    // its own window. After (9, 9) here, the same numbers sent to the second window count as no
    // movement; (9, 10) differs and brings up the tool-tip.
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));
    SendMessageW(second.GetCtrlWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));  // the same point: not looked at
    EXPECT_EQ(second.GetCurrentToolTip(), nullptr);
    SendMessageW(second.GetCtrlWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(9, 10));
    ASSERT_NE(second.GetCurrentToolTip(), nullptr);
  }});
  ExpectNoViolations();
}

TEST_F(CustomCtrlTest, FailedToolTipWindowStaysInertUntilTriedAgain) {
  PreviewDialog d;
  RunWith(d, {[&](HWND w) {
    // The failure stays in force until it is switched off below, so creating the tool-tip window
    // fails at the first attempt and works at the second.
    ydwin32::FailWindowClass(TOOLTIPS_CLASSW, true);
    d.preview.EnableToolTips(true);
    EXPECT_EQ(d.preview.GetToolTipWindow(), nullptr);
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(1, 2));  // nothing to show, no crash
    // Tracking the mouse leaving does not depend on the tool-tip window: it starts with the mouse
    // message even though there is no window to show.
    EXPECT_TRUE(d.preview.IsTrackingLeave());
    // Switching them off still ends the leave tracking.
    d.preview.EnableToolTips(false);
    EXPECT_EQ(d.preview.GetToolTipWindow(), nullptr);
    EXPECT_FALSE(d.preview.IsTrackingLeave());
    ydwin32::FailWindowClass(TOOLTIPS_CLASSW, false);
    d.preview.EnableToolTips(true);
    EXPECT_NE(d.preview.GetToolTipWindow(), nullptr);
  }});
  ExpectNoViolations();
}

TEST_F(CustomCtrlTest, CursorImageAndTheWindowAfterTheControl) {
  // Declared outside the block so that the handle can still be used when the dialog and its
  // control have been destroyed.
  HWND window = nullptr;
  {
    PreviewDialog d;
    RunWith(d, {[&](HWND w) {
      window = w;
      d.preview.SetCursorImage(TXString("Cursors/Pick.png"));
      // TRUE says that the message has been dealt with, which ends its processing.
      EXPECT_EQ(SendMessageW(w, WM_SETCURSOR, 0, 0), TRUE);
    }});
    ASSERT_EQ(Extra().Cursors().size(), 2u);
    EXPECT_EQ(Utf8(Extra().Cursors()[1]), "Cursors/Pick.png");
  }
  // The control is gone; its window keeps the control's procedure, which
  // finds no control and passes on to the default procedure.
  EXPECT_EQ(YDCustomCtrl::Windows().count(window), 0u);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&YDCustomCtrl::StaticWindowProc));
  EXPECT_EQ(SendMessageW(window, WM_LBUTTONUP, 0, 0), 0);
  ExpectNoViolations();
}

// ---- the drawing context ----

class DrawingContextTest : public UITest {
 protected:
  // Works on a bare window with its own device context instead of a dialog, so the recording holds
  // nothing but what the context under test draws.
  void SetUp() override {
    UITest::SetUp();
    window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    dc = GetDC(window);
  }
  void TearDown() override {
    // The device context is given back first, before the base fixture takes down its own part.
    ReleaseDC(window, dc);
    UITest::TearDown();
  }
  std::string Drawn() { return Extra().Drawing(window)->Text(); }
  HWND window = nullptr;
  HDC dc = nullptr;
};

TEST_F(DrawingContextTest, OriginPenAndBrushState) {
  {
    // The inner block destroys the context before the recording is compared. The origin is 10
    // across and 20 down and is added to every coordinate.
    YDCustomCtrlDC context(window, dc, 10, 20);
    ASSERT_TRUE(context.HasHostInterface());
    context.SetPen(YDCustomCtrlPen(1, 2, 3));
    context.DrawLine(ShortPoint{0, 0}, ShortPoint{5, 5});
    context.DrawText(ShortPoint{1, 1}, TXString("red"), 255, 0, 0);
    context.DrawText(ShortPoint{1, 1}, TXString("pen"));
    context.FillRect(ShortRect{0, 0, 4, 4});
  }
  // A text colour applies to one text only: state 255, 0, 0 is set for "red", then the pen's 1, 2,
  // 3 comes back. FillRect also puts the pen's state back afterwards. Its rectangle 0, 0, 4, 4 is
  // written as top, left, bottom, right, which the origin turns into 20 10 24 14.
  EXPECT_EQ(Drawn(),
            "state 1 1 2 3 1 2 3 2 -1\nmove 10 20\nline 15 25\n"
            "state 1 255 0 0 1 2 3 2 -1\nmove 11 21\ntext \"red\"\nstate 1 1 2 3 1 2 3 2 -1\n"
            "state 1 1 2 3 1 2 3 2 -1\nmove 11 21\ntext \"pen\"\n"
            "state 1 0 0 0 255 255 255 2 -1\nfill 20 10 24 14\nstate 1 1 2 3 1 2 3 2 -1\n");
  YDCustomCtrlBrush brush;
  // The highest pattern is 71. SetPattern refuses a larger one and leaves the brush as it was; the
  // constructor cannot refuse, so it falls back to pattern 0.
  EXPECT_FALSE(brush.SetPattern(72));
  EXPECT_EQ(brush.GetPattern(), 0);
  EXPECT_TRUE(brush.SetPattern(71));
  EXPECT_EQ(YDCustomCtrlBrush(80, 0, 0, 0, 0, 0, 0).GetPattern(), 0);
  ExpectNoViolations();
}

TEST_F(DrawingContextTest, TheSecondTextFormUsesTheHostsSecondTextOperations) {
  {
    YDCustomCtrlDC context(window, dc, 10, 20);
    context.SetPen(YDCustomCtrlPen(1, 2, 3));
    EXPECT_EQ(context.GetTextWidth(kSecondTextForm, TXString("abc")), context.GetTextWidth(TXString("abc")));
    EXPECT_GT(context.GetTextWidth(kSecondTextForm, TXString("abc")), 0);
    context.DrawText(kSecondTextForm, ShortPoint{1, 1}, TXString("two"));
    // The point is 2 down and 3 across, so with the origin at 10, 20 the text starts at 13 22. As
    // in the first form, the colour holds for this text alone.
    context.DrawText(kSecondTextForm, ShortPoint{2, 3}, TXString("blue"), 0, 0, 255);
  }
  EXPECT_EQ(Drawn(),
            "state 1 1 2 3 1 2 3 2 -1\nmove 11 21\ntext2 \"two\"\n"
            "state 1 0 0 255 1 2 3 2 -1\nmove 13 22\ntext2 \"blue\"\nstate 1 1 2 3 1 2 3 2 -1\n");
  ExpectNoViolations();
}

TEST_F(DrawingContextTest, PensAndFontsFollowTheScreenResolution) {
  ydwin32::SetScreenDpi(144);
  // The scale is kept between contexts, so it has to be reset after a change of resolution or the
  // old factor would go on being used.
  YDCustomCtrlDC::ResetScreenScale();
  {
    YDCustomCtrlDC context(window, dc, 0, 0);
    context.SetPen(YDCustomCtrlPen(0, 0, 0));
    // The getters give the values as they were set. Only what goes to the host is scaled, here by
    // 144 / 96 = 1.5: pen width 1 becomes 1.5, font size 12 becomes 18 and a length of 10 becomes
    // 15.
    EXPECT_EQ(context.GetPen().GetWidth(), 1.0);
    context.SetFont(YDCustomCtrlFont(TXString("Arial"), 12, 1, 0, 2));
    YDCustomCtrlFont font = context.GetFont();
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetStyleFlag1(), 1);
    context.ApplyPen();
    EXPECT_EQ(YDCustomCtrlDC::ScaleForScreen(window, 10), 15);
  }
  std::string drawn = Drawn();
  // The third number packs the style flags: flag 1 with value 1 gives 2, flag 3 with value 2 gives
  // 8, together 10.
  EXPECT_NE(drawn.find("font 0 18 10 \"Arial\""), std::string::npos) << drawn;  // bits: flag 1 at bit 1, flag 3 from bit 2
  EXPECT_NE(drawn.find("state 1.5 "), std::string::npos) << drawn;
  // Resolution and scale are shared beyond this test, so both are put back for the tests that
  // follow.
  ydwin32::SetScreenDpi(96);
  YDCustomCtrlDC::ResetScreenScale();
  ExpectNoViolations();
}

TEST_F(DrawingContextTest, PathsImagesAndInertContexts) {
  {
    YDCustomCtrlDC context(window, dc, 0, 0);
    context.AddPathMoveTo(0, 0);
    context.AddPathLineTo(10, 0);
    // A second move starts a separate piece, so the path is stroked as two lines with no
    // connection from (10, 0) to (10, 10).
    context.AddPathMoveTo(10, 10);
    context.AddPathLineTo(0, 10);
    context.StrokePath();
    YDCustomCtrlDC source(ShortRect{0, 0, 60, 60});
    // The rectangle is the part to copy, 30 high and 40 wide, and the point is where it goes: the
    // target runs from 5, 5 to 35, 45.
    context.DrawImage(ShortRect{0, 0, 30, 40}, source, ShortPoint{5, 5}, 1);
    context.ClearPath();
    context.FillPath();  // an empty path still makes an empty polygon
  }
  std::string drawn = Drawn();
  // Three lines for each of the two stroked pieces, one for the copied image and three for the
  // empty polygon.
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 2 * 3 + 1 + 3);
  EXPECT_NE(drawn.find("move 0 0\nline 10 0\n"), std::string::npos);
  EXPECT_NE(drawn.find("move 10 10\nline 0 10\n"), std::string::npos);
  EXPECT_NE(drawn.find("copy 5 5 35 45 0 0 30 40 1"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("polygon\n"), std::string::npos);
  ASSERT_EQ(Extra().Offscreen().size(), 1u);
  EXPECT_EQ(Extra().Offscreen()[0]->Text(), "clip 0 0 60 60\n");

  // Compared after the inner block has ended, so creating and destroying the inert context are
  // covered along with the calls on it.
  size_t queries = host.Log().Records().size();
  {
    YDCustomCtrlDC inert;
    EXPECT_FALSE(inert.HasHostInterface());
    inert.DrawLine(ShortPoint{0, 0}, ShortPoint{1, 1});
    EXPECT_EQ(inert.GetTextWidth(TXString("abc")), 0);
  }
  EXPECT_EQ(host.Log().Records().size(), queries);  // it never touched the host
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
