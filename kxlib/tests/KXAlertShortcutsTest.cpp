// The one-line alerts: which entry each form reads, which parameters it
// inserts and whether it uses the host's error alert.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KXTest.h"
#include "Win32Text.h"
#include "kx/kxalertshortcuts.h"
#include "ydhost/Document.h"
#include "kx/kxerror.h"
#include "ydhost/UI.h"

namespace kxtest {
namespace {

// Calls each one-line alert function and compares the alert that reached the host. A table pairs
// every call with the kind, text, advice and flag it should produce, and one loop runs the calls
// in order and looks at the newest alert. The loop runs under a German locale because the expected
// real numbers have a decimal comma. A second test asks for entries that are not found and checks
// the text shown in their place.
class KXAlertShortcutsTest : public KXTest {};

// The test program's own list 10001, named by code, by file text and by path.
const TXString kList("10001");
const TXString kPath("kxtests/Strings/10001 Alert shortcuts.ydstrings");

TEST_F(KXAlertShortcutsTest, EachFormShowsItsEntryWithItsParameters) {
  const char* saved = YDWin32::UserLocale();
  // The name is copied before the locale is changed, so that it can be set again at the end; en_US
  // serves when there is none.
  const std::string keep = saved ? saved : "en_US";
  YDWin32::SetUserLocale("de_DE");
  kxerror_params three;
  three.add_string(TXString("a"));
  three.add_string(TXString("b"));
  three.add_string(TXString("c"));
  // The copy has the same three parameters and differs only in its flag, so both blocks give the
  // same text but flags 0 and 1.
  kxerror_params flagged = three;
  flagged.set_flag(true);
  CallBackBlock* cb = gHostCallBack;
  // The real forms take a value and its number of decimals: 1/3 with 3 gives 0,333. An integer of
  // -9876 is inserted as nothing, so -9876 and 12 read "Between  and 12.", while 0 is shown as a
  // number. A null block leaves ^0 ^1 ^2 in the text.
  const struct {
    const char* name;
    std::function<void()> show;
    const char* kind;
    const char* text;
    const char* advice;
    int flag;
  } cases[] = {
      {"nr", [&] { kx_show_alert_nr(cb, 10001, 1); }, "inform", "Nothing to insert.", "A second line of advice.", 0},
      {"error nr", [&] { kx_show_error_alert_nr(cb, 10001, 1); }, "error", "Nothing to insert.",
       "A second line of advice.", 0},
      {"idx", [&] { kx_show_alert_idx(cb, kPath, 1); }, "inform", "Nothing to insert.", "A second line of advice.", 0},
      {"error idx", [&] { kx_show_error_alert_idx(cb, kList, 1); }, "error", "Nothing to insert.",
       "A second line of advice.", 0},
      {"key", [&] { kx_show_alert(cb, kPath, TXString("1")); }, "inform", "Nothing to insert.",
       "A second line of advice.", 0},
      {"error key", [&] { kx_show_error_alert(cb, kPath, TXString("1")); }, "error", "Nothing to insert.",
       "A second line of advice.", 0},
      {"nr real", [&] { kx_show_alert_nr_real(cb, 10001, 2, 2.5, 2); }, "inform", "Value 2,50 ().", "", 0},
      {"idx real", [&] { kx_show_alert_idx_real(cb, kPath, 2, 1.0 / 3, 3); }, "inform", "Value 0,333 ().", "", 0},
      {"real", [&] { kx_show_alert_real(cb, kList, TXString("2"), 7, 0); }, "inform", "Value 7 ().", "", 0},
      {"two ints", [&] { kx_show_alert_two_ints(cb, kPath, TXString("3"), -9876, 12); }, "inform",
       "Between  and 12.", "", 0},
      {"idx two ints", [&] { kx_show_alert_idx_two_ints(cb, kList, 3, -4, -9876); }, "inform", "Between -4 and .", "",
       0},
      {"nr two ints", [&] { kx_show_alert_nr_two_ints(cb, 10001, 3, 0, 70000); }, "inform", "Between 0 and 70000.",
       "", 0},
      {"text", [&] { kx_show_alert_text(cb, kPath, TXString("4"), TXString("Rail")); }, "inform", "Named Rail here.",
       "", 0},
      {"idx text", [&] { kx_show_alert_idx_text(cb, kList, 4, TXString("Post")); }, "inform", "Named Post here.", "",
       0},
      {"nr text", [&] { kx_show_alert_nr_text(cb, 10001, 4, TXString("Pane")); }, "inform", "Named Pane here.", "",
       0},
      {"block", [&] { kx_show_alert_block(cb, kPath, TXString("5"), &three); }, "inform", "Flagged a b c.", "", 0},
      {"idx block", [&] { kx_show_alert_idx_block(cb, kList, 5, &flagged); }, "inform", "Flagged a b c.", "", 1},
      {"nr block", [&] { kx_show_alert_nr_block(cb, 10001, 5, nullptr); }, "inform", "Flagged ^0 ^1 ^2.", "", 0},
  };
  size_t shown = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    // Exactly one alert per call is required; otherwise back() could be the alert of an earlier
    // case.
    ASSERT_EQ(Alerts().size(), ++shown);
    const ydhost::UIAlert& a = Alerts().back();
    EXPECT_EQ(a.kind, c.kind);
    ASSERT_GE(a.texts.size(), 2u);
    EXPECT_EQ(ydhost::ToUtf8(a.texts[0]), c.text);
    EXPECT_EQ(ydhost::ToUtf8(a.texts[1]), c.advice);
    EXPECT_EQ(a.flag, c.flag);
  }
  YDWin32::SetUserLocale(keep.c_str());
}

TEST_F(KXAlertShortcutsTest, AMissingEntryShowsTheNotFoundTextOfTheCodeAndIndex) {
  kx_show_alert_nr(gHostCallBack, 10001, 99);
  // The text parameter plays no part when the entry is not found: the message names only the code
  // and index.
  kx_show_alert_nr_text(gHostCallBack, 10002, 1, TXString("x"));
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(Alerts()[0].texts[0]), "STRING '10001','99' not found");
  EXPECT_EQ(ydhost::ToUtf8(Alerts()[1].texts[0]), "STRING '10002','1' not found");
}

}  // namespace
}  // namespace kxtest
