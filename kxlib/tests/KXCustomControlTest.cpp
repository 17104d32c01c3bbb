// Owner-drawn controls of a KX dialog on the fixture dialog run by the
// host's scripted user: registrations and their errors, attaching at data
// initialisation, input reaching the dispatcher with its code and position,
// painting by the dialog, the image duplicate and the release.
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcustomcontrol.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlmdialog.h"
#include "kx/kxpreview.h"

namespace kxtest {
namespace {

// Both ids are used twice: create_layout makes host controls with them, and the tests register the
// same ids before run(), so that each registration has a control attached by the time atSetup is
// called.
constexpr int32_t kPicture = 30, kSwatch = 31;

// Records what reaches the dialog's overrides so that a test can compare it after the calls. The
// public fields steer the answers and have to be set before the input or painting they are meant
// for.
class CustomDialog : public kx_lm_dlg {
 public:
  std::vector<std::string> log;
  std::vector<kx_dlg_event> events;
  // Called from on_setup ahead of the base class's part. An ASSERT inside it leaves just the
  // lambda and run() goes on, so the tests check the captured results again afterwards.
  std::function<void(CustomDialog&)> atSetup;
  bool acceptMoves = true;
  // The default -1 equals neither control id, so paint_custom_control answers false until a test
  // picks an item.
  int32_t paintsItself = -1;
  std::vector<int32_t> painted;

  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override {
    // The base call comes first because the two controls are added to the dialog it builds; if it
    // fails, nothing is added and the failure is passed on.
    if (!kx_lm_dlg::create_layout(host, layout, textTable, helpTable)) return false;
    JD_CreateCustomControl(host, dialog_id(), kPicture, 80, 40);
    JD_CreateCustomControl(host, dialog_id(), kSwatch, 20, 20);
    return true;
  }
  bool on_setup() override {
    if (atSetup) atSetup(*this);
    return kx_lm_dlg::on_setup();
  }
  bool accept_item(int32_t) override { return acceptMoves; }
  bool on_item_event(kx_dlg_event& e) override {
    // Events of other items are left out, so the size checks count input to the two owner-drawn
    // controls alone. The event is stored as a copy and stays readable after the dispatcher has
    // returned.
    if (e.item == kPicture || e.item == kSwatch) events.push_back(e);
    return true;
  }
  bool paint_custom_control(int32_t item, YDFC::YDUI::YDCustomCtrlDC&) override {
    // Noted before the answer is given, so items the dialog declines to paint are listed too.
    painted.push_back(item);
    return item == paintsItself;
  }
};

// Needed by the tests that call run(); the registration test does without it because its dialog is
// never opened.
kx_dlg_def Definition() {
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_text_table(14003);
  def.set_help_table(14001);
  def.set_title_index(3);
  def.set_help_id(TXString("KXCustomFixtureHelpID"));
  return def;
}

class KXCustomControlTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // Has to be called before run(), which plays the queued steps. A failed parse leaves this helper
  // without queueing anything, and the calling test still continues.
  void Script(const std::string& steps) {
    ydhost::UIDialogScript script;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    UI().QueueScript(std::move(script));
  }
};

TEST_F(KXCustomControlTest, RegistrationsAndTheirErrors) {
  CustomDialog d;
  // The same positive id twice is one registration; id 0 is allowed.
  EXPECT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  EXPECT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  EXPECT_EQ(d.custom_control_count(), 1);
  EXPECT_TRUE(d.enable_kx_event_handling(0).is_ok());
  EXPECT_TRUE(d.enable_kx_event_handling(0).is_ok());
  // kPicture counts once despite two calls, while each call with id 0 takes a place of its own: 1
  // + 2 = 3.
  EXPECT_EQ(d.custom_control_count(), 3);
  // Item 0 is registered, but no look-up ever finds it.
  EXPECT_EQ(d.custom_control_registration(0), nullptr);
  EXPECT_EQ(d.find_custom_control_registration(0), nullptr);
  EXPECT_EQ(d.find_custom_control_registration(-1), nullptr);
  EXPECT_EQ(d.find_custom_control(0), nullptr);
  kxerror negative = d.enable_kx_event_handling(-4);
  EXPECT_TRUE(negative.is_error(TXString(kKXEventHandlingErrors), 9));
  EXPECT_EQ(d.custom_control_count(), 3);
  // Starting from 3 registrations, ids 40 to 46 fill the seven places left up to the limit of 10.
  for (int32_t id = 40; d.custom_control_count() < kKXMaxCustomControls; ++id)
    ASSERT_TRUE(d.enable_kx_event_handling(id).is_ok());
  // The eleventh is refused, with the id, the count and the limit.
  kxerror full = d.enable_kx_event_handling(99);
  EXPECT_TRUE(full.is_error(TXString(kKXEventHandlingErrors), 7));
  EXPECT_EQ(d.custom_control_count(), 10);
  EXPECT_EQ(d.custom_control_registration(99), nullptr);
  // A registered id after the limit is still no error.
  EXPECT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  EXPECT_FALSE(d.in_event());
  d.forget_custom_controls();
  EXPECT_EQ(d.custom_control_count(), 0);
  EXPECT_EQ(d.custom_control_registration(kPicture), nullptr);
}

TEST_F(KXCustomControlTest, InputReachesTheDispatcherWithItsCodeAndPosition) {
  CustomDialog d;
  d.set_definition(Definition());
  ASSERT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  ASSERT_TRUE(d.enable_kx_event_handling(kSwatch).is_ok());
  kx_custom_control* picture = nullptr;
  d.atSetup = [&](CustomDialog& f) {
    kx_custom_control_reg* reg = f.custom_control_registration(kPicture);
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(reg->control, nullptr);
    picture = reg->control;
    EXPECT_EQ(f.find_custom_control_registration(kPicture), reg);
    EXPECT_EQ(f.find_custom_control(kPicture), reg->control);
    EXPECT_EQ(f.find_custom_control(kPicture + 1000), nullptr);
    EXPECT_EQ(f.FindControl(kPicture), reg->control);
    EXPECT_EQ(reg->control->owner(), &f);
    ASSERT_NE(f.custom_control_registration(kSwatch)->control, nullptr);
  };
  // The lambda must be set and the script queued before run(), since the control pointer is
  // captured while the dialog is being set up.
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  ASSERT_NE(picture, nullptr);

  // The handlers are called directly on the control after run() has returned; the registration
  // still holds the control, and its owner link is still in place.
  YDFC::YDUI::YDCustomCtrlMouseEvent at;
  at.x = 17;
  at.y = 9;
  picture->OnLeftClick(at);
  // Only x changes and y stays 9, so the later events with a position are expected at (3, 9).
  at.x = 3;
  picture->OnMouseMove(at);
  picture->OnMouseWheel(at, 120, -2);
  YDFC::YDUI::YDCustomCtrlKeyEvent key;
  key.keyCode = 65;
  key.virtualKey = 0x41;
  picture->OnKeyDown(key);
  picture->OnRightDoubleClick(at);
  ASSERT_EQ(d.events.size(), 5u);
  // The rows stand in the order of the calls above. A key event carries no position, so both its
  // coordinates keep the unset value -9876.
  struct Case {
    int32_t kind;
    int16_t x, y;
  } cases[] = {{kKXCustomLeftClick, 17, 9}, {kKXCustomMouseMove, 3, 9}, {kKXCustomWheel, 3, 9},
               {kKXCustomKeyDown, -9876, -9876}, {kKXCustomRightDoubleClick, 3, 9}};
  for (size_t i = 0; i < 5; ++i) {
    const kx_dlg_event& e = d.events[i];
    EXPECT_EQ(e.item, kPicture) << i;
    EXPECT_EQ(e.kind, cases[i].kind) << i;
    EXPECT_EQ(e.point[0], cases[i].x) << i;
    EXPECT_EQ(e.point[1], cases[i].y) << i;
    EXPECT_EQ(e.dialog, &d) << i;
  }
  EXPECT_EQ(d.events[2].wheel[0], 120);
  EXPECT_EQ(d.events[2].wheel[1], -2);
  EXPECT_EQ(d.events[0].wheel[0], -9876);
  // One 64-bit value holds both codes: the key code in the lower 32 bits and the virtual key above
  // them, here 0x4100000041. Events without a key hold 0, not -9876.
  EXPECT_EQ(d.events[3].key & 0xFFFFFFFF, 65);
  EXPECT_EQ(d.events[3].key >> 32, 0x41);
  EXPECT_EQ(d.events[0].key, 0);

  // A mouse move the dialog does not accept stops in the dispatcher; a click
  // needs no agreement.
  d.events.clear();
  d.acceptMoves = false;
  picture->OnMouseMove(at);
  picture->OnLeftClick(at);
  ASSERT_EQ(d.events.size(), 1u);
  EXPECT_EQ(d.events[0].kind, kKXCustomLeftClick);

  // Without an owner nothing is sent.
  d.events.clear();
  EXPECT_EQ(picture->clear_links(), 0);
  picture->OnLeftClick(at);
  picture->OnKeyUp(key);
  EXPECT_TRUE(d.events.empty());
  // With the links cleared, make_event leaves the item at -1 and ignores the position passed in,
  // so (5, 6) does not appear in the event.
  kx_dlg_event made;
  const int16_t where[2] = {5, 6};
  picture->make_event(where, made);
  EXPECT_EQ(made.item, -1);
  EXPECT_EQ(made.point[0], -9876);
}

TEST_F(KXCustomControlTest, PaintingAsksTheDialogFirstAndTheImageIsADuplicate) {
  CustomDialog d;
  d.set_definition(Definition());
  d.paintsItself = kSwatch;
  ASSERT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  ASSERT_TRUE(d.enable_kx_event_handling(kSwatch).is_ok());
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(4, -2));
  ASSERT_NE(line, nullptr);
  JD_SetObjectName(cb(), line, TXString("Original"));
  TXString second;
  // Shows that the setup hook was reached; without it, a run that skipped the hook would skip its
  // checks unnoticed.
  bool ran = false;
  d.atSetup = [&](CustomDialog& f) {
    ran = true;
    kx_custom_control_reg* picture = f.custom_control_registration(kPicture);
    kx_custom_control_reg* swatch = f.custom_control_registration(kSwatch);
    ASSERT_TRUE(picture && picture->control && swatch && swatch->control);
    YDFC::YDUI::YDCustomCtrlDC inert;
    swatch->control->OnPaint(inert);
    picture->control->OnPaint(inert);
    // Both controls asked the dialog, in the order they were painted, although it answers true for
    // kSwatch alone.
    EXPECT_EQ(f.painted, (std::vector<int32_t>{kSwatch, kPicture}));

    set_custom_control_image(*picture, line);
    KDObjectHandle image = picture->control->image();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, line);
    TXString name;
    gSDK->GetObjectName(image, name);
    // rfind with start 0 can match only at the beginning, so a result of 0 means the duplicate's
    // name starts with this prefix.
    EXPECT_EQ(name.GetStdString().rfind("__kx_fake__", 0), 0u) << name.GetStdString();
    EXPECT_EQ(gSDK->GetNamedObject(TXString("Original")), line);
    EXPECT_EQ(gSDK->GetObjectType(image), gSDK->GetObjectType(line));
    // A new image replaces the old duplicate: one object carries the name.
    set_custom_control_image(*picture, line);
    ASSERT_NE(picture->control->image(), nullptr);
    gSDK->GetObjectName(picture->control->image(), second);
    EXPECT_EQ(gSDK->GetNamedObject(second), picture->control->image());
    picture->control->OnPaint(inert);
    // Removing the image leaves no duplicate behind.
    set_custom_control_image(*picture, nullptr);
    EXPECT_EQ(picture->control->image(), nullptr);
    EXPECT_EQ(gSDK->GetNamedObject(second), nullptr);
    // Sets an image once more so that the release after run() has a duplicate to delete; its name
    // is kept outside the lambda to look it up then.
    set_custom_control_image(*picture, line);
    gSDK->GetObjectName(picture->control->image(), second);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(ran);
  // The duplicate outlives the dialog run; it goes with delete_custom_controls, not with the
  // closing of the dialog.
  ASSERT_NE(gSDK->GetNamedObject(second), nullptr);
  // The release deletes the controls with their images, never the original.
  d.delete_custom_controls();
  EXPECT_EQ(d.custom_control_count(), 0);
  EXPECT_EQ(gSDK->GetNamedObject(second), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Original")), line);
}


// A preview drawn into an owner-drawn control becomes that control's image:
// a copy of the preview symbol, renewed by each drawing.
TEST_F(KXCustomControlTest, APreviewDrawnIntoACustomControlBecomesItsImage) {
  CustomDialog d;
  d.set_definition(Definition());
  ASSERT_TRUE(d.enable_kx_event_handling(kPicture).is_ok());
  KDObjectHandle first = nullptr, second = nullptr, symbol = nullptr;
  size_t members = 0;
  d.atSetup = [&](CustomDialog& f) {
    kx_custom_control_reg* picture = f.custom_control_registration(kPicture);
    ASSERT_TRUE(picture && picture->control);
    lmd_zeichnen preview;
    preview.init_item(&f, kPicture, 0, 0, 100, 50, true, true);
    preview.begin_drawing();
    preview.move_to(0, 0);
    preview.line_to(100, 50);
    preview.end_drawing();
    first = picture->control->image();
    symbol = preview.preview_symbol();
    // The members are counted before the second drawing, because that renews the control's image
    // and the first handle may not be walked afterwards.
    if (first)
      for (KDObjectHandle h = gSDK->GetFirstMemberObject(first); h; h = gSDK->GetNextObject(h)) ++members;
    preview.begin_drawing();
    preview.move_to(0, 50);
    preview.line_to(100, 0);
    preview.end_drawing();
    second = picture->control->image();
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(symbol, nullptr);
  // After the run, first and symbol are compared as handles only and not passed to the SDK again.
  EXPECT_NE(first, symbol);
  EXPECT_GE(members, 1u);
  ASSERT_NE(second, nullptr);
}

}  // namespace
}  // namespace kxtest
