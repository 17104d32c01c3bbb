// Enabling, showing and hiding the controls of a KX dialog with the keyboard
// focus kept: where the focus goes when its control is disabled, that it
// stays when other controls change, that OK and Cancel never receive it, and
// the order in which the members hide, disable, show and enable.
#include "HostDialogs.h"
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"

namespace kxtest {
namespace {

using ydhost::UIDialog;
using ydhost::UIStep;

// The controls of the focus fixture layout.
const std::vector<int32_t> kFields = {3, 10, 11, 12, 150, 199, 200, 299, 300};

class FocusDialog : public kx_lm_dlg {};

kx_dlg_def FocusDefinition() {
  kx_dlg_def def;
  def.set_layout(14006);
  def.set_text_table(14003);
  def.set_help_table(14001);
  def.set_title_index(3);
  def.set_help_id(TXString("KXFocusFixtureHelpID"));
  def.set_settings_category(TXString("KXTests"));
  def.set_settings_name(TXString("Focus_Dialog"));
  return def;
}

class KXDialogFocusTest : public KXTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // Runs the code inside the fixture dialog once it is set up, then OK.
  void RunInDialog(std::function<void(FocusDialog&, int32_t)> body) {
    FocusDialog dialog;
    dialog.set_definition(FocusDefinition());
    bool ran = false;
    ydhost::UIDialogScript script;
    UIStep call;
    call.verb = "call";
    call.call = [&](UIDialog&) {
      ran = true;
      body(dialog, dialog.dialog_id());
    };
    script.steps.push_back(call);
    std::vector<UIStep> ok;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", ok));
    script.steps.insert(script.steps.end(), ok.begin(), ok.end());
    UI().QueueScript(std::move(script));
    EXPECT_EQ(dialog.run(), 1);
    EXPECT_TRUE(ran);
  }
  // Every field shown and enabled, the focus on `focus` (none for 0).
  static void Reset(int32_t d, int32_t focus) {
    for (int32_t id : kFields) {
      JD_EnableItem(gHostCallBack, d, id, true);
      JD_ShowItem(gHostCallBack, d, id, true);
    }
    const int32_t now = gSDK->GetFocusedControl(d);
    if (now > 0) JD_DropItemFocus(gHostCallBack, d, now);
    if (focus > 0) ASSERT_EQ(gSDK->SetControlFocus(d, focus), 1);
  }
  // The enable (E) and show (S) calls made since the log was cleared.
  std::string EnableShowCalls() {
    std::string out;
    for (const ydhost::CallRecord& r : host.Log().Records()) {
      if (r.name.find("EnableItem") != std::string::npos || r.name.find("EnableControl") != std::string::npos)
        out += 'E';
      else if (r.name.find("ShowItem") != std::string::npos || r.name.find("ShowControl") != std::string::npos)
        out += 'S';
    }
    return out;
  }
};

TEST_F(KXDialogFocusTest, DisablingTheFocusedControlMovesTheFocusOnAndOthersKeepIt) {
  struct Case {
    const char* what;
    int32_t focus;
    std::vector<int32_t> disabled, hidden;
    int32_t item;
    bool enable;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"the next field takes it", 10, {}, {}, 10, false, 11},
      {"the search starts after the item", 11, {}, {}, 11, false, 12},
      {"a hidden field is passed over", 11, {}, {12}, 11, false, 150},
      {"a disabled field is passed over", 11, {12}, {}, 11, false, 150},
      {"the last field of the first search", 150, {199, 200}, {}, 150, false, 299},
      {"beyond the first search: again from 3", 150, {199, 200, 299}, {}, 150, false, 3},
      {"the second search ends at 199", 300, {3, 10, 11, 12, 150}, {}, 300, false, 199},
      // Nothing takes it (200 is past the second search, and OK and Cancel
      // are never tried): the focus is left where the host put it.
      {"none left: OK and Cancel never take it", 300, {3, 10, 11, 12, 150, 199}, {}, 300, false, 300},
      {"another control disabled", 10, {}, {}, 150, false, 10},
      {"another control enabled", 10, {11}, {}, 11, true, 10},
      {"the focused control enabled again", 10, {}, {}, 10, true, 10},
      {"an item below 1", 10, {}, {}, 0, false, 10},
      {"no focus before: none after", 0, {}, {}, 10, false, 0},
  };
  RunInDialog([&](FocusDialog&, int32_t d) {
    for (const Case& c : cases) {
      Reset(d, c.focus);
      for (int32_t id : c.disabled) JD_EnableItem(gHostCallBack, d, id, false);
      for (int32_t id : c.hidden) JD_ShowItem(gHostCallBack, d, id, false);
      kx_dlg_enable_item(gHostCallBack, d, c.item, c.enable);
      EXPECT_EQ(gSDK->GetFocusedControl(d), c.expected) << c.what;
      if (c.item >= 1) EXPECT_EQ(JD_IsItemEnabled(gHostCallBack, d, c.item), c.enable) << c.what;
    }
  });
}

TEST_F(KXDialogFocusTest, SetItemEnabledDropsOnlyTheFocusOfTheControlItDisables) {
  int32_t ownDisabled = -1, otherDisabled = -1, enabled = -1, belowOne = -1;
  bool itemOff = true;
  RunInDialog([&](FocusDialog&, int32_t d) {
    Reset(d, 10);
    kx_dlg_set_item_enabled(gHostCallBack, d, 10, false);
    ownDisabled = gSDK->GetFocusedControl(d);
    itemOff = JD_IsItemEnabled(gHostCallBack, d, 10);
    Reset(d, 10);
    kx_dlg_set_item_enabled(gHostCallBack, d, 11, false);
    otherDisabled = gSDK->GetFocusedControl(d);
    kx_dlg_set_item_enabled(gHostCallBack, d, 11, true);
    enabled = gSDK->GetFocusedControl(d);
    kx_dlg_set_item_enabled(gHostCallBack, d, 0, false);
    belowOne = gSDK->GetFocusedControl(d);
  });
  EXPECT_EQ(ownDisabled, 0);
  EXPECT_FALSE(itemOff);
  EXPECT_EQ(otherDisabled, 10);
  EXPECT_EQ(enabled, 10);
  EXPECT_EQ(belowOne, 10);
}

TEST_F(KXDialogFocusTest, TryFocusTakesOnlyEnabledVisibleControlsAndFocusNextSearches) {
  std::vector<bool> tries;
  std::vector<int32_t> focusAfter;
  bool hostRefused = false;
  RunInDialog([&](FocusDialog&, int32_t d) {
    Reset(d, 0);
    JD_EnableItem(gHostCallBack, d, 11, false);
    JD_ShowItem(gHostCallBack, d, 12, false);
    for (int32_t id : {11, 12, 0, -3, 2000, 150}) {
      tries.push_back(kx_dlg_try_focus(gHostCallBack, d, id));
      focusAfter.push_back(gSDK->GetFocusedControl(d));
    }
    // The host gives no focus to a disabled or hidden control either.
    hostRefused = gSDK->SetControlFocus(d, 11) == 0 && gSDK->SetControlFocus(d, 12) == 0 &&
                  gSDK->GetFocusedControl(d) == 150;
    // Without an item only the second search runs, from 3.
    kx_dlg_focus_next(gHostCallBack, d, 0);
    focusAfter.push_back(gSDK->GetFocusedControl(d));
    // From 10, past the disabled 11 and the hidden 12.
    kx_dlg_focus_next(gHostCallBack, d, 10);
    focusAfter.push_back(gSDK->GetFocusedControl(d));
    // Without a host the focused item is unknown: -1, never an item.
    focusAfter.push_back(JD_GetFocusItem(nullptr, d));
    focusAfter.push_back(JD_GetFocusItem(gHostCallBack, d));
  });
  EXPECT_EQ(tries, (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_EQ(focusAfter, (std::vector<int32_t>{0, 0, 0, 0, 0, 150, 3, 150, -1, 150}));
  EXPECT_TRUE(hostRefused);
}

TEST_F(KXDialogFocusTest, MembersHideBeforeDisablingAndDisableBeforeShowing) {
  struct Case {
    const char* what;
    std::function<void(FocusDialog&)> op;
    bool startVisible, startEnabled;
    bool visible, enabled;  // of item 11 afterwards
    int labelVisible;       // of item 12 afterwards, -1 when untouched
    const char* calls;      // enable (E) and show (S) calls in order
  };
  const std::vector<Case> cases = {
      {"visible only", [](FocusDialog& f) { f.set_visible_enabled(11, true, false); }, false, true, true, false, -1,
       "ES"},
      {"enabled only", [](FocusDialog& f) { f.set_visible_enabled(11, false, true); }, true, false, false, true, -1,
       "SE"},
      {"both on", [](FocusDialog& f) { f.set_visible_enabled(11, true, true); }, false, false, true, true, -1, "ES"},
      {"both off", [](FocusDialog& f) { f.set_visible_enabled(11, false, false); }, true, true, false, false, -1,
       "SE"},
      {"plain, visible only", [](FocusDialog& f) { f.set_visible_enabled_plain(11, true, false); }, false, true, true,
       false, -1, "ES"},
      {"plain, enabled only", [](FocusDialog& f) { f.set_visible_enabled_plain(11, false, true); }, true, false,
       false, true, -1, "SE"},
      {"plain, both on", [](FocusDialog& f) { f.set_visible_enabled_plain(11, true, true); }, false, false, true,
       true, -1, "SE"},
      {"with label, off", [](FocusDialog& f) { f.set_visible_enabled_with_label(11, 12, false, false); }, true, true,
       false, false, 0, "SES"},
      {"with label, visible only", [](FocusDialog& f) { f.set_visible_enabled_with_label(11, 12, true, false); },
       false, true, true, false, 1, "ESS"},
      {"shown and enabled with label", [](FocusDialog& f) { f.set_shown_enabled_with_label(11, 12, false); }, true,
       true, false, false, 0, "SES"},
      {"show and enable with label", [](FocusDialog& f) { f.show_and_enable_with_label(11, 12, false); }, true, true,
       false, false, 0, "SSE"},
      {"show and enable on", [](FocusDialog& f) { f.show_and_enable(11, true); }, false, false, true, true, -1, "ES"},
      {"hidden and disabled if true", [](FocusDialog& f) { f.hide_and_disable_if(11, true); }, true, true, false,
       false, -1, "SE"},
      {"hidden and disabled if false", [](FocusDialog& f) { f.hide_and_disable_if(11, false); }, false, false, true,
       true, -1, "ES"},
      {"hidden if true", [](FocusDialog& f) { f.hide_item_if(11, true); }, true, true, false, true, -1, "S"},
      {"hidden if false", [](FocusDialog& f) { f.hide_item_if(11, false); }, true, true, true, true, -1, ""},
      {"hidden if true, plain", [](FocusDialog& f) { f.hide_item_if_plain(11, true); }, true, true, false, true, -1,
       "S"},
      {"set_item_enabled takes disable", [](FocusDialog& f) { f.set_item_enabled(11, true); }, true, true, true,
       false, -1, "E"},
      {"disable_item", [](FocusDialog& f) { f.disable_item(11); }, true, true, true, false, -1, "E"},
      {"hide_item", [](FocusDialog& f) { f.hide_item(11); }, true, true, false, true, -1, "S"},
      {"items below 1",
       [](FocusDialog& f) {
         f.set_visible_enabled(0, false, false);
         f.show_and_enable(-1, false);
         f.hide_item(0);
         f.set_shown_enabled_with_label(0, 12, false);
       },
       true, true, true, true, 1, ""},
  };
  RunInDialog([&](FocusDialog& f, int32_t d) {
    for (const Case& c : cases) {
      Reset(d, 10);
      JD_ShowItem(gHostCallBack, d, 11, c.startVisible);
      JD_EnableItem(gHostCallBack, d, 11, c.startEnabled);
      host.Log().Clear();
      c.op(f);
      EXPECT_EQ(EnableShowCalls(), c.calls) << c.what;
      EXPECT_EQ(JD_IsItemVisible(gHostCallBack, d, 11), c.visible) << c.what;
      EXPECT_EQ(JD_IsItemEnabled(gHostCallBack, d, 11), c.enabled) << c.what;
      if (c.labelVisible >= 0) EXPECT_EQ(JD_IsItemVisible(gHostCallBack, d, 12), c.labelVisible == 1) << c.what;
      // The user's focus stays on the field the changes did not touch.
      EXPECT_EQ(gSDK->GetFocusedControl(d), 10) << c.what;
    }
  });
}

TEST_F(KXDialogFocusTest, AMemberDisablingTheFocusedControlLeavesTheFocusOnTheNext) {
  int32_t afterDisable = -1, afterEnable = -1, depth = -1;
  RunInDialog([&](FocusDialog& f, int32_t d) {
    Reset(d, 10);
    f.enable_item(10, false);
    afterDisable = gSDK->GetFocusedControl(d);
    // Enabling it again does not pull the focus back.
    f.enable_item(10, true);
    afterEnable = gSDK->GetFocusedControl(d);
    depth = f.focus_depth();
  });
  EXPECT_EQ(afterDisable, 11);
  EXPECT_EQ(afterEnable, 11);
  EXPECT_EQ(depth, 0);
}

// A host that pulls the focus into every control it enables or disables.
ydhost::Host* gGrabbingHost = nullptr;
YDFC::Routines::Info::EnableItem::Fn gHostEnable = nullptr;
void GrabbingEnable(int32_t d, int32_t c, bool enable) {
  gHostEnable(d, c, enable);
  if (UIDialog* dialog = ydhost::UIModel::Of(*gGrabbingHost).Live(d)) dialog->values[527] = c;
}

TEST_F(KXDialogFocusTest, TheFocusGoesBackWhenTheHostMovedIt) {
  gGrabbingHost = &host;
  gHostEnable = host.Routines().Get<YDFC::Routines::Info::EnableItem>();
  ASSERT_NE(gHostEnable, nullptr);
  int32_t enabled = -1, disabledOther = -1, plain = -1;
  RunInDialog([&](FocusDialog&, int32_t d) {
    Reset(d, 10);
    JD_EnableItem(gHostCallBack, d, 11, false);
    host.Routines().Set<YDFC::Routines::Info::EnableItem>(&GrabbingEnable);
    gSDK->SetControlFocus(d, 10);
    kx_dlg_enable_item(gHostCallBack, d, 11, true);
    enabled = gSDK->GetFocusedControl(d);
    kx_dlg_enable_item(gHostCallBack, d, 12, false);
    disabledOther = gSDK->GetFocusedControl(d);
    // Without the focus rules the focus stays where the host put it.
    kx_dlg_set_item_enabled(gHostCallBack, d, 150, true);
    plain = gSDK->GetFocusedControl(d);
    host.Routines().Set<YDFC::Routines::Info::EnableItem>(gHostEnable);
  });
  EXPECT_EQ(enabled, 10);
  EXPECT_EQ(disabledOther, 10);
  EXPECT_EQ(plain, 150);
}

// A saved focus goes back only to a control that is still shown and
// enabled, unless forced; the memo is empty afterwards either way.
TEST_F(KXDialogFocusTest, TheFocusMemoSkipsAHiddenControlAndIsResetEitherWay) {
  int32_t afterHidden = -1, afterShown = -1;
  kx_focus_memo hiddenMemo, forcedMemo;
  RunInDialog([&](FocusDialog&, int32_t d) {
    Reset(d, 10);
    kx_focus_memo memo;
    memo.save(gHostCallBack, d);
    ASSERT_EQ(memo.item, 10);
    JD_ShowItem(gHostCallBack, d, 10, false);
    gSDK->SetControlFocus(d, 11);
    kx_focus_memo copy = memo;
    memo.restore_unforced(gHostCallBack, d);
    afterHidden = gSDK->GetFocusedControl(d);
    hiddenMemo = memo;
    // Forced, the memo is given back without the check (the host itself
    // keeps the focus off a hidden control) and emptied too.
    copy.restore(gHostCallBack, d, true);
    forcedMemo = copy;
    Reset(d, 12);
    kx_focus_memo shown;
    shown.item = 11;
    shown.restore_unforced(gHostCallBack, d);
    afterShown = gSDK->GetFocusedControl(d);
  });
  EXPECT_EQ(afterHidden, 11);
  EXPECT_EQ(hiddenMemo.item, -1);
  EXPECT_EQ(hiddenMemo.start, -1);
  EXPECT_EQ(hiddenMemo.end, -1);
  EXPECT_FALSE(hiddenMemo.flag);
  EXPECT_EQ(forcedMemo.item, -1);
  EXPECT_EQ(afterShown, 11);
}

}  // namespace
}  // namespace kxtest
