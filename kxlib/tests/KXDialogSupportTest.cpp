// The KX dialog support: typed saved settings, the stopwatch, tick table
// and benchmark frame, the string-list dialog and the dialog debug log, the
// item state table on the fixture dialog run by the scripted user, the
// document's class list, the place of appearance and the read-line record.
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDialogScript.h"
#include "KXTest.h"
#include "ydhost/SmallCommands.h"
#include "ModuleLink.h"
#include "Win32Timeb.h"
#include "kx/kxcorebridge.h"
#include "kx/kxdebug.h"
#include "kx/kxdlgitems.h"
#include "kx/kxdlgrecords.h"
#include "kx/kxfont14.h"
#include "kx/kxhostvars.h"
#include "kx/kxlayerscale.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxpsarray.h"
#include "kx/kxsavedsettings.h"
#include "kx/kxstopwatch.h"
#include "kx/kxstringlistdlg.h"
#include "ydhost/Clock.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace kxtest {
namespace {

using ydhost::UIDialog;

// Exercises the dialog helpers, partly by direct calls and partly inside dialogs that a scripted
// user operates. A dialog test queues its script first, lets CallStep lambdas act on the open
// dialog and copy what they see into locals, and asserts on those locals after the run. The tests
// talk to the code through state held by the host: saved settings, alerts, the call log, the clock
// and the document. Stored() and Store() reach the settings beside the kx_ functions, so the raw
// text is checked and not just a round trip. Tests that need the core library use KXReadlineTest,
// which loads it through a session.
class KXDialogSupportTest : public KXTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  static std::string Stored(const std::string& category, const std::string& name) {
    std::u16string value;
    // The marker text keeps an absent setting apart from one that is present with an empty value.
    if (!ydhost::GetSavedSetting(ydhost::FromUtf8(category), ydhost::FromUtf8(name), value)) return "<none>";
    return ydhost::ToUtf8(value);
  }
  static void Store(const std::string& category, const std::string& name, const std::string& value) {
    ydhost::SetSavedSetting(ydhost::FromUtf8(category), ydhost::FromUtf8(name), ydhost::FromUtf8(value));
  }
  // The rows of a list browser as "number|text" lines.
  static std::vector<std::string> Rows(const UIDialog& ui, int32_t item) {
    std::vector<std::string> out;
    const ydhost::UIControl* c = ui.Find(item);
    // A missing control and a control without a list both give no rows, just as an empty list
    // does.
    if (!c || !c->list) return out;
    for (const auto& row : c->list->rows) {
      std::string line;
      for (size_t i = 0; i < row.cells.size(); ++i) line += (i ? "|" : "") + ydhost::ToUtf8(row.cells[i].text);
      out.push_back(line);
    }
    return out;
  }
};

// ---- typed saved settings ----

TEST_F(KXDialogSupportTest, SavedValuesKeepTheirTextFormsAndReadBack) {
  const TXString cat("KXSavedTest"), n("v");
  kx_set_saved_setting_double(cat, n, 0.1);
  // The value is written with thirty decimals. A double needs 17 significant digits to read back
  // exactly, so the comparison with 0.1 below can be exact.
  EXPECT_EQ(Stored("KXSavedTest", "v"), "0.100000000000000005551115123126");
  double d = 0;
  EXPECT_TRUE(kx_get_saved_setting_double(cat, n, d));
  EXPECT_EQ(d, 0.1);
  // A decimal comma is accepted on reading as well as a point.
  Store("KXSavedTest", "v", "2,75");
  EXPECT_TRUE(kx_get_saved_setting_double(cat, n, d));
  EXPECT_DOUBLE_EQ(d, 2.75);

  // Numbers are read from the front of the text: "-3x" gives -3, and "abc" gives 0, yet the
  // getters still answer true because the setting exists. The bool is true for a value other than
  // 0. The short keeps the low 16 bits, so 70000 becomes 70000 - 65536 = 4464.
  struct Case {
    const char* stored;
    bool asBool;
    int32_t asInt;
    int16_t asShort;
  } cases[] = {
      {"7", true, 7, 7}, {"abc", false, 0, 0}, {"0", false, 0, 0}, {"70000", true, 70000, int16_t(70000 - 65536)},
      {"-3x", true, -3, -3},
  };
  for (const Case& c : cases) {
    Store("KXSavedTest", "v", c.stored);
    // Starting from the opposite of the expected value makes a getter that writes nothing fail the
    // check.
    bool b = !c.asBool;
    int32_t i = 0;
    int16_t s = 0;
    EXPECT_TRUE(kx_get_saved_setting_bool(cat, n, b));
    EXPECT_TRUE(kx_get_saved_setting_int(cat, n, i));
    EXPECT_TRUE(kx_get_saved_setting_short(cat, n, s));
    EXPECT_EQ(b, c.asBool) << c.stored;
    EXPECT_EQ(i, c.asInt) << c.stored;
    EXPECT_EQ(s, c.asShort) << c.stored;
  }
  // Absent settings: false and the initial values.
  const TXString missing("never-written");
  // The start values differ from the expected results, so the checks prove that a failed read
  // overwrites the caller's variable: with -9876 for numbers, false for a bool and an empty text
  // for a string. A caller's default put in beforehand does not survive.
  int32_t i = 5;
  int16_t s = 5;
  bool b = true;
  d = 5;
  TXString t("x");
  EXPECT_FALSE(kx_get_saved_setting_int(cat, missing, i));
  EXPECT_FALSE(kx_get_saved_setting_short(cat, missing, s));
  EXPECT_FALSE(kx_get_saved_setting_bool(cat, missing, b));
  EXPECT_FALSE(kx_get_saved_setting_double(cat, missing, d));
  EXPECT_FALSE(kx_get_saved_setting_string(cat, missing, t));
  EXPECT_EQ(i, -9876);
  EXPECT_EQ(s, -9876);
  EXPECT_FALSE(b);
  EXPECT_EQ(d, -9876.0);
  EXPECT_TRUE(t.IsEmpty());
  kx_set_saved_setting_bool(cat, n, true);
  EXPECT_EQ(Stored("KXSavedTest", "v"), "1");
  kx_set_saved_setting_short(cat, n, -12);
  EXPECT_EQ(Stored("KXSavedTest", "v"), "-12");
}

TEST_F(KXDialogSupportTest, SavedArraysKeepTheCountAndStopAtAMissingElement) {
  const TXString cat("KXSavedArrays");
  const int16_t shorts[3] = {4, -5, 6};
  kx_set_saved_setting_short_array(cat, TXString("s"), shorts, 3);
  // An array is spread over several settings: the count under the name plus "Num", and each
  // element under the name plus its index from 0, so "s1" is the second element.
  EXPECT_EQ(Stored("KXSavedArrays", "sNum"), "3");
  EXPECT_EQ(Stored("KXSavedArrays", "s1"), "-5");
  int16_t two[2] = {0, 0};
  int32_t count = 0;
  EXPECT_TRUE(kx_get_saved_setting_short_array(cat, TXString("s"), 2, two, count));
  // The count is the stored one, not the number of elements copied: 3 is reported although only
  // two fit the buffer. A caller has to limit its loop by its own buffer size.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(two[0], 4);
  EXPECT_EQ(two[1], -5);

  const int32_t ints[3] = {10, 20, 30};
  kx_set_saved_setting_int_array(cat, TXString("i"), ints, 3);
  Store("KXSavedArrays", "i1", "");  // present but empty still reads
  int32_t back[3] = {1, 1, 1};
  EXPECT_TRUE(kx_get_saved_setting_int_array(cat, TXString("i"), 3, back, count));
  // The empty text converts to 0; the start value 1 shows that the element was written and not
  // skipped.
  EXPECT_EQ(back[1], 0);

  // Element 1 missing: element 0 read, 1 undefined, 2 untouched, false.
  const double reals[3] = {1.5, 2.5, 3.5};
  kx_set_saved_setting_double_array(cat, TXString("r"), reals, 3);
  kx_set_saved_setting_int(cat, TXString("rNum"), 3);
  double r[3] = {0, 0, 77};
  // Only q0 is written by this call. Raising the stored count to 3 afterwards makes elements 1 and
  // 2 missing.
  kx_set_saved_setting_double_array(cat, TXString("q"), reals, 1);
  kx_set_saved_setting_int(cat, TXString("qNum"), 3);
  EXPECT_FALSE(kx_get_saved_setting_double_array(cat, TXString("q"), 3, r, count));
  EXPECT_EQ(r[0], 1.5);
  EXPECT_EQ(r[1], -9876.0);
  // The start value 77 proves that reading stops at the first missing element.
  EXPECT_EQ(r[2], 77);
  EXPECT_EQ(count, 3);
  // A negative count reads nothing and answers false.
  kx_set_saved_setting_int(cat, TXString("nNum"), -2);
  // The 9 must survive: with a count of -2 not even element 0 is touched.
  r[0] = 9;
  EXPECT_FALSE(kx_get_saved_setting_double_array(cat, TXString("n"), 3, r, count));
  EXPECT_EQ(r[0], 9);
  // Absent count.
  EXPECT_FALSE(kx_get_saved_setting_int_array(cat, TXString("absent"), 3, back, count));
  // An absent count is reported as the undefined value -9876, not as 0, so it must not be used as
  // a size before the answer is checked.
  EXPECT_EQ(count, -9876);

  // Flags: one text, at most 499 characters.
  std::unique_ptr<bool[]> flags(new bool[600]);
  // Every third flag is set, which gives the text "1001001..." checked below. A plain bool array
  // is used because std::vector<bool> cannot hand out a bool pointer.
  for (int k = 0; k < 600; ++k) flags[size_t(k)] = k % 3 == 0;
  kx_set_saved_setting_boolean_array(cat, TXString("b"), flags.get(), 600);
  const std::string text = Stored("KXSavedArrays", "b");
  EXPECT_EQ(text.size(), 499u);
  EXPECT_EQ(text.substr(0, 7), "1001001");
  bool few[4] = {false, false, false, false};
  EXPECT_TRUE(kx_get_saved_setting_boolean_array(cat, TXString("b"), 4, few, count));
  // The count of the flags is limited to the room offered: 4, although the text holds 499 flags.
  // The number arrays above report the stored count instead.
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(few[0]);
  EXPECT_FALSE(few[1]);
  EXPECT_TRUE(few[3]);
  EXPECT_FALSE(kx_get_saved_setting_boolean_array(cat, TXString("none"), 4, few, count));
  // For flags an absent setting gives the count 0, not -9876 as with the number arrays.
  EXPECT_EQ(count, 0);
}

// ---- stopwatch, tick table, benchmark ----

kx_time_stamp Stamp(int64_t seconds, uint16_t ms) {
  kx_time_stamp s;
  s.seconds = seconds;
  s.milliseconds = ms;
  return s;
}

// A watch holds a stamp from start() and a further one from each lap(). The test replaces the
// entries of watch.stamps by fixed ones after the calls that make them, so the intervals and the
// report do not depend on how fast it runs.
TEST_F(KXDialogSupportTest, TheStopwatchLabelsItsLapsAndReportsItsIntervals) {
  kx_stoppuhr watch;
  watch.start();
  watch.lap();
  watch.lap();
  TXString label;
  watch.label_text(1, label);
  EXPECT_EQ(Utf8(label), "#1");
  watch.label_text(2, label);
  EXPECT_EQ(Utf8(label), "#2");
  // Two laps leave indices 0 to 2, so 3 lies past the last stamp and gets the placeholder label.
  watch.label_text(3, label);
  EXPECT_EQ(Utf8(label), "???");
  EXPECT_EQ(Utf8(watch.name), "Stoppuhr");

  // The stamps are the run-time's wall clock, whose knob the test turns.
  {
    int64_t clock = -1750;  // 1.75 s before 1970
    // The source reads through a pointer to the local clock, so it has to be reset before this
    // block ends; later stamps would otherwise read a variable that no longer exists.
    ydwin32::SetWallClockSource([](void* at) { return *static_cast<int64_t*>(at); }, &clock);
    watch.start();
    // These seconds exceed 2147483647, the largest signed 32-bit value, so the stamp must hold
    // them in a wider type.
    clock = int64_t(4102444800) * 1000 + 999;
    watch.lap();
    ydwin32::ResetWallClockSource(&clock);
    // Seconds are rounded down, not towards zero, so that the milliseconds stay positive: -2 *
    // 1000 + 250 = -1750.
    EXPECT_EQ(watch.stamps[0].seconds, -2);
    EXPECT_EQ(watch.stamps[0].milliseconds, 250);
    EXPECT_EQ(watch.stamps[1].seconds, 4102444800);
    EXPECT_EQ(watch.stamps[1].milliseconds, 999);
  }

  // Fixed stamps 1.5 s apart.
  watch.start(TXString("W"), TXString("A"));
  // start() has already put a real stamp here; overwriting it keeps the number of stamps right.
  watch.stamps[0] = Stamp(100, 250);
  watch.lap(TXString(std::string(140, 'L').c_str()));
  watch.stamps[1] = Stamp(101, 750);
  watch.lap(TXString("C"));
  watch.stamps[2] = Stamp(102, 0);
  // The later index comes first: 101.750 - 100.250 = 1.5 s. Two kinds of failure are told apart:
  // -2 when the first index is not greater than the second, -1 when an index has no stamp. Since
  // both are negative numbers, a caller must test for them before adding intervals up.
  EXPECT_EQ(watch.interval_ms(1, 0), 1500);
  EXPECT_EQ(watch.interval_ms(2, 1), 250);
  EXPECT_EQ(watch.interval_ms(0, 1), -2);
  EXPECT_EQ(watch.interval_ms(1, 1), -2);
  EXPECT_EQ(watch.interval_ms(3, 0), -1);
  EXPECT_EQ(watch.interval_ms(1, -1), -1);
  EXPECT_EQ(watch.total_ms(), 1750);
  EXPECT_EQ(Utf8(watch.stamp_text(0)), "       100.250");
  EXPECT_TRUE(watch.stamp_text(3).IsEmpty());
  const std::string report = Utf8(watch.report_text());
  // Three stamps make two intervals, so the report is a header and two lines.
  std::istringstream lines(report);
  std::string header, first, second, extra;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(header,
            "XXXXXXXXXXXXXXXXXXXXX  >>>>>>>>>>>>>>  Stoppuhr W: Zeit = 1.750000 Sek. <<<<<<<<<<<<<<<  XXXXXXXXXXXXXXXX");
  // A line belongs to the start of its interval: label A with stamp 100.250 and the 1.5 s up to
  // the next stamp. The last stamp, labelled C, therefore has no line of its own. Short labels are
  // padded on the left to 50 characters.
  EXPECT_EQ(first, "  " + std::string(49, ' ') + "A [        100.250]: 1.500000 Sekunden,");
  // The long label cut to 130; the last interval ends with a blank.
  EXPECT_EQ(second, "  " + std::string(130, 'L') + " [        101.750]: 0.250000 Sekunden ");
  EXPECT_TRUE(Alerts().empty());
  // With this switch on, building the report also shows it as an alert with the same text.
  watch.show_alert = true;
  watch.report_text();
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(Alerts()[0].texts.at(0)), report);
  // A long name keeps the whole header.
  watch.show_alert = false;
  // At 1200 characters the name is far longer than the label limit of 130, which must not apply to
  // the header.
  watch.name = TXString(std::string(1200, 'N').c_str());
  const std::string longReport = Utf8(watch.report_text());
  EXPECT_EQ(longReport.substr(0, longReport.find('\n')),
            "XXXXXXXXXXXXXXXXXXXXX  >>>>>>>>>>>>>>  Stoppuhr " + std::string(1200, 'N') +
                ": Zeit = 1.750000 Sek. <<<<<<<<<<<<<<<  XXXXXXXXXXXXXXXX");

  kx_stoppuhr empty;
  // The codes are those of interval_ms: without a stamp there is no index to use (-1), and with
  // just one the last stamp is not later than the first (-2).
  EXPECT_EQ(empty.total_ms(), -1);
  empty.start();
  EXPECT_EQ(empty.total_ms(), -2);
  empty.set_label(4, TXString("far"));
  // Setting label 4 in an empty list makes it grow to five entries, independent of the number of
  // stamps.
  EXPECT_EQ(empty.labels.GetSize(), 5u);
}

// The difference is second stamp minus first. In the first case the low 32 bits of the seconds go
// from 0xFFFFFFFF to 0, a wrapped difference of 1, so 1000 + 100 - 900 = 200 ms. In the next,
// 4294968 s are 4294968000 ms, and less 2^32 = 4294967296 that leaves 704.
TEST_F(KXDialogSupportTest, StampDifferencesWrapAsA32BitCountWithoutOverflow) {
  // The seconds' low 32 bits: across the 2^32 boundary one second is 1000 ms.
  EXPECT_EQ(kx_stamp_difference_ms(Stamp(0xFFFFFFFFll, 900), Stamp(0x100000000ll, 100)), 200);
  // A span whose milliseconds exceed 32 bits wraps as the 32-bit count did.
  EXPECT_EQ(kx_stamp_difference_ms(Stamp(0, 0), Stamp(4294968, 0)), 704);
  // 2147484000 is just above the largest signed 32-bit value, so the result comes out negative:
  // -2147483296. A negative difference thus does not prove that the stamps are in reverse order.
  EXPECT_EQ(kx_stamp_difference_ms(Stamp(0, 0), Stamp(2147484, 0)), int32_t(2147484000u));
  EXPECT_EQ(kx_stamp_difference_ms(Stamp(10, 0), Stamp(9, 500)), -500);
}

TEST_F(KXDialogSupportTest, TheTickTableCountsPairsAndStaysFailedAfterAMisuse) {
  // With the manual clock, time moves only by AdvanceClock, which makes the tick sums exact.
  ydhost::SetManualClock(host, true);
  kx_tick_table table(TXString("T"));
  table.tick_start(0, TXString("first"));
  ydhost::AdvanceClock(host, 250);
  table.tick_end(0);
  // Starting the slot again with an empty label keeps "first"; the times add up to 250 + 50 = 300
  // over two starts.
  table.tick_start(0, TXString());
  ydhost::AdvanceClock(host, 50);
  table.tick_end(0);
  EXPECT_EQ(table.total_ms[0], 300);
  EXPECT_EQ(table.start_count[0], 2);
  EXPECT_EQ(Utf8(table.label[0]), "first");
  EXPECT_FALSE(table.running[0]);
  EXPECT_EQ(table.failed, 0);

  // The host's tick count wraps between start and end.
  const uint32_t now = gSDK->GetTickCount();
  // Brings the tick count to exactly 0xFFFFFF00, that is 0x100 ticks before the 32-bit count
  // wraps. Read as a signed number this is -0x100.
  ydhost::AdvanceClock(host, 0xFFFFFF00u - now);
  table.tick_start(1, TXString());
  // The start is kept as a signed count: past 2^31 ticks it reads negative.
  EXPECT_LT(table.start_tick[1], 0);
  EXPECT_EQ(table.start_tick[1], -0x100);
  // The count runs from 0xFFFFFF00 past zero to 0x100. Only a difference taken modulo 2^32 gives
  // the 0x200 ticks that passed.
  ydhost::AdvanceClock(host, 0x200);
  table.tick_end(1);
  EXPECT_EQ(table.total_ms[1], 0x200);

  // The misuses are a slot out of range for start and for end, an end without a start, and a
  // second start of a running slot. Each has its own message.
  struct Misuse {
    bool start;
    int32_t slot;
    const char* text;
  } misuses[] = {{true, 50, "Unzulaessiger Code tick_start"},
                 {true, -1, "Unzulaessiger Code tick_start"},
                 {false, 50, "Unzulaessiger Code tick_end"},
                 {false, 3, "tick_end vor tick_start"},
                 {true, 2, "tick_start nicht beendet"}};
  for (const Misuse& m : misuses) {
    kx_tick_table t;
    // The last case needs a slot that is already running, so that the start below is the second
    // one.
    if (std::string(m.text) == "tick_start nicht beendet") t.tick_start(2, TXString());
    if (m.start)
      t.tick_start(m.slot, TXString());
    else
      t.tick_end(m.slot);
    EXPECT_EQ(t.failed, 1) << m.text;
    EXPECT_EQ(Utf8(t.error_text), m.text);
    // Nothing counts until the table is cleared.
    t.tick_start(0, TXString());
    EXPECT_EQ(t.start_count[0], 0) << m.text;
    // The first message is kept as well: a later call on a failed table neither counts nor
    // replaces the text.
    EXPECT_EQ(Utf8(t.error_text), m.text);
    t.clear();
    EXPECT_EQ(t.failed, 0);
    t.tick_start(0, TXString());
    EXPECT_EQ(t.start_count[0], 1);
  }
  // Ticks are sixtieths of a second: 90 / 60 * 1000 = 1500 ms.
  EXPECT_DOUBLE_EQ(kx_ticks_to_ms(90), 1500.0);
}

// Stands in for real tests: run_test() does no work but records what run() hands it. start() plus
// one lap per repeat leaves repeatCount + 1 stamps, for example 4 stamps for 3 repeats. The
// results object arrives already named, so the recorded text also shows the name given by the
// caller.
class RecordingBenchmark : public kx_benchmark_params {
 public:
  std::vector<std::string> ran;
  void run_test(kxerror& error, int32_t id, const kx_benchmark_test& test, int32_t repeatCount,
                kx_benchmark_test_results& results) override {
    results.start();
    for (int32_t i = 0; i < repeatCount; ++i) results.lap();
    ran.push_back(Utf8(test.name) + " id " + std::to_string(id) + " x" + std::to_string(repeatCount) + " stamps " +
                  std::to_string(results.stamp_count()) + " " + Utf8(results.name));
    // The test with id 2 reports an error, which lets the caller check that run() shows it and
    // still returns normally.
    if (id == 2) error.set(TXString(kKXErrors), 40);
  }
};

TEST_F(KXDialogSupportTest, TheBenchmarkDialogChoosesTestsAndCountsAndTheRunSkipsTheRest) {
  RecordingBenchmark bench;
  bench.add_test(TXString("Alpha"), 1, true, 3);
  bench.add_test(TXString("Beta"), 2, false, 2);
  bench.add_test(TXString("Gamma"), 3, true, 4);
  bool alphaCountOn = false, betaCountOn = true, betaOnAfterClick = false;
  std::string header, box;
  // Each test has a check box and, one id higher, its count field: 7 and 8 for Alpha, 9 and 10 for
  // Beta, 11 and 12 for Gamma. A count field is enabled only while its box is checked, so Beta's
  // must be switched on by click 9 before its count is set to 5.
  QueueScript(host, {CallStep([&](UIDialog& ui) {
                       header = ydhost::ToUtf8(ui.title);
                       box = ydhost::ToUtf8(ui.Find(9)->text);
                       alphaCountOn = ui.Find(8)->enabled;
                       betaCountOn = ui.Find(10)->enabled;
                     }),
                     TextStep("click 9"), CallStep([&](UIDialog& ui) { betaOnAfterClick = ui.Find(10)->enabled; }),
                     TextStep("set 10 \"5\""), TextStep("click 11"), TextStep("ok")});
  bench.run();
  EXPECT_EQ(header, "Benchmark Tests");
  EXPECT_EQ(box, "Beta");
  EXPECT_TRUE(alphaCountOn);
  EXPECT_FALSE(betaCountOn);
  EXPECT_TRUE(betaOnAfterClick);
  // OK copies the boxes and counts back into the list of tests, and the run then works from that
  // list.
  ASSERT_EQ(bench.tests.size(), 3u);
  EXPECT_TRUE(bench.tests[1].enabled);
  EXPECT_EQ(bench.tests[1].count, 5);
  EXPECT_FALSE(bench.tests[2].enabled);
  // Gamma switched off; Beta's error shown and the run went on.
  EXPECT_EQ(bench.ran, (std::vector<std::string>{"Alpha id 1 x3 stamps 4 kx_benchmark_test_results Alpha: 3 x",
                                                 "Beta id 2 x5 stamps 6 kx_benchmark_test_results Beta: 5 x"}));
  // The single alert is Beta's error.
  EXPECT_EQ(Alerts().size(), 1u);
  // The dialog's place is kept under its own category and name.
  EXPECT_NE(Stored("MiscUtilityDialogsKX/KXBenchmarkDlg", "width"), "<none>");
  // The layout: count fields right of their boxes, one alignment column.
  UIDialog* ui = UI().Last();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->Find(8)->placement, ydhost::UIPlacement::Right);
  EXPECT_EQ(ui->Find(8)->reference, 7);
  EXPECT_EQ(ui->Find(9)->placement, ydhost::UIPlacement::Below);
  EXPECT_EQ(ui->Find(9)->reference, 7);
  // Counts in one column under the centred count header.
  EXPECT_EQ(ui->Find(8)->rect.left, ui->Find(10)->rect.left);
  EXPECT_EQ(ui->Find(8)->rect.left, ui->Find(12)->rect.left);
  // The middle of the header, item 6, must equal the middle of the first count field.
  EXPECT_EQ((ui->Find(6)->rect.left + ui->Find(6)->rect.right) / 2,
            (ui->Find(8)->rect.left + ui->Find(8)->rect.right) / 2);

  // Cancelled: nothing runs and the list stays.
  RecordingBenchmark other;
  other.add_test(TXString("Only"), 1, true, 1);
  // The click alone would switch the test off. That it is still enabled afterwards shows that the
  // dialog works on its own values and copies them back only on OK.
  QueueScript(host, "click 7; cancel");
  other.run();
  EXPECT_TRUE(other.ran.empty());
  EXPECT_TRUE(other.tests[0].enabled);

  kx_benchmark_test_results results;
  // With no repeats there is nothing to divide by, and -1 is the answer.
  EXPECT_EQ(results.ms_per_repeat(), -1.0);
  results.repeat_count = 4;
  results.stamps = {Stamp(1, 0), Stamp(1, 500)};
  // The 500 ms between first and last stamp are divided by the repeat count: 500 / 4 = 125.
  EXPECT_DOUBLE_EQ(results.ms_per_repeat(), 125.0);
}

// ---- string list and the dialog debug log ----

TEST_F(KXDialogSupportTest, TheStringListShowsNumberedRowsAndAnswersOk) {
  // No script is queued for this call, since a null list is answered with false and no dialog is
  // expected.
  EXPECT_FALSE(kx_show_string_list(nullptr, TXString("x")));
  TXStringArray list;
  list.Append(TXString("zero"));
  list.Append(TXString("one"));
  list.Append(TXString("two"));
  std::vector<std::string> rows;
  // The rows are copied while the dialog is open. The first column is the zero-based index of the
  // string, the second its text.
  QueueScript(host, {CallStep([&](UIDialog& ui) { rows = Rows(ui, kKXStringListItem); }), TextStep("ok")});
  EXPECT_TRUE(kx_show_string_list(&list, TXString()));
  EXPECT_EQ(rows, (std::vector<std::string>{"0|zero", "1|one", "2|two"}));
  UIDialog* ui = UI().Last();
  ASSERT_NE(ui, nullptr);
  // The title passed was empty, so the dialog falls back to its own.
  EXPECT_EQ(ydhost::ToUtf8(ui->title), "Kein Titel");
  EXPECT_EQ(ydhost::ToUtf8(ui->okText), "OK");
  const ydhost::UIControl* c = ui->Find(kKXStringListItem);
  ASSERT_TRUE(c && c->list);
  ASSERT_EQ(c->list->columns.size(), 2u);
  EXPECT_EQ(c->widthChars, 70);
  EXPECT_EQ(c->heightLines, 16);

  QueueScript(host, "cancel");
  EXPECT_FALSE(kx_show_string_list(&list, TXString("T")));

  // The names of this array go through the same kind of list dialog and are numbered the same way.
  kx_ps_array names;
  names.set_name(0, TXString("Pal A"));
  names.set_name(1, TXString("Pal B"));
  QueueScript(host, {CallStep([&](UIDialog& ui) { rows = Rows(ui, kKXStringListItem); }), TextStep("ok")});
  EXPECT_TRUE(kx_show_ps_names(&names, TXString("Palettes")));
  EXPECT_EQ(rows, (std::vector<std::string>{"0|Pal A", "1|Pal B"}));
  EXPECT_FALSE(kx_show_ps_names(nullptr, TXString("x")));
}

TEST_F(KXDialogSupportTest, TheDebugLogShowsTheEmptiedDebugFileOfTheDebugFolder) {
  // The fixed path "c:\\kx_scripts_temp\\dlgdebug.txt" resolves below the
  // working folder here: run in a fresh one. A saved setting moves nothing.
  const fs::path here = fs::current_path();
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path sandbox = fs::temp_directory_path() / ("kx-dlgdebug-" + std::to_string(::getpid()));
  // Here "c:" is an ordinary folder name below the sandbox, which is what the fixed path resolves
  // to.
  const fs::path folder = sandbox / "c:" / "kx_scripts_temp";
  fs::create_directories(folder);
  // The working folder belongs to the whole process, so it has to be put back at the end for the
  // tests that follow.
  fs::current_path(sandbox);
  const fs::path elsewhere = sandbox / "elsewhere";
  fs::create_directories(elsewhere);
  // Points the saved setting at another folder; the check for a dlgdebug.txt there, further down,
  // shows that the dialog log ignores it.
  Store("KXDiagnostics", "DebugFolder", Utf8(KX(elsewhere)));
  Write(folder / "dlgdebug.txt", "old line\n");
  std::vector<std::string> rows;
  QueueScript(host, {CallStep([&](UIDialog& ui) { rows = Rows(ui, kKXStringListItem); }), TextStep("ok")});
  EXPECT_TRUE(kx_show_dialog_debug_log(gHostCallBack, nullptr, nullptr, TXString("My dialog")));
  // The file was emptied first and the dialog dump writes nothing: the old
  // line is gone and the list is empty.
  EXPECT_TRUE(rows.empty()) << rows.front();
  EXPECT_EQ(Read(folder / "dlgdebug.txt"), "");
  EXPECT_EQ(kx_debug_file_switch(), 0);
  EXPECT_FALSE(fs::exists(folder / "pidebug.txt"));
  EXPECT_FALSE(fs::exists(elsewhere / "dlgdebug.txt"));
  // The list dialog keeps its settings under its resource file, named by
  // its title.
  EXPECT_EQ(Stored("MiscUtilityDialogsKX/KXStringArrayTestDlg", "width"), "<none>");
  // The blank of the title "My dialog" is dropped in the settings name.
  EXPECT_NE(Stored("MiscUtilityDialogsKX/Mydialog", "width"), "<none>");

  // The reader's lines keep their breaks; a long line comes in pieces of
  // 698 bytes, a last line without a break as it is.
  Write(folder / "lines.txt", "a\n" + std::string(700, 'x') + "\nlast");
  // The 700 characters are split into 698 and the remaining two, and the line break stays with the
  // second piece. With the short line and the last one that makes four entries.
  TXStringArray lines;
  ASSERT_TRUE(kx_read_debug_lines(TXString("c:\\kx_scripts_temp\\lines.txt"), lines));
  ASSERT_EQ(lines.GetSize(), 4u);
  EXPECT_EQ(Utf8(lines.GetAt(0)), "a\n");
  EXPECT_EQ(Utf8(lines.GetAt(1)), std::string(698, 'x'));
  EXPECT_EQ(Utf8(lines.GetAt(2)), "xx\n");
  EXPECT_EQ(Utf8(lines.GetAt(3)), "last");
  EXPECT_FALSE(kx_read_debug_lines(TXString("c:\\kx_scripts_temp\\missing.txt"), lines));

  // A folder that cannot be written: the one line of the failed opening.
  fs::remove_all(sandbox / "c:");
  // With the folder gone the log cannot be created. The dialog appears all the same, with the
  // failure as its one row, and its answer still follows the button: cancel gives false.
  QueueScript(host, {CallStep([&](UIDialog& ui) { rows = Rows(ui, kKXStringListItem); }), TextStep("cancel")});
  EXPECT_FALSE(kx_show_dialog_debug_log(gHostCallBack, nullptr, nullptr, TXString("X")));
  EXPECT_EQ(rows, (std::vector<std::string>{"0|Protokolldatei konnte nicht geoeffnet werden."}));
  Store("KXDiagnostics", "DebugFolder", "");
  // Leaves the sandbox before deleting it, as it is the working folder up to here.
  fs::current_path(here);
  fs::remove_all(sandbox);
}

// ---- the item state table ----

constexpr int32_t kName = 4, kCount = 5, kCheck = 11, kLength = 20;

// Shared by the tests that run the fixture dialog. The definition is handed to the dialog before
// run(), which builds the layout from it.
kx_dlg_def FixtureDefinition() {
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_text_table(14003);
  def.set_help_table(14001);
  def.set_title_index(3);
  def.set_help_id(TXString("KXItemTableHelpID"));
  def.set_settings_category(TXString("KXTests"));
  def.set_settings_name(TXString("Item_Table"));
  return def;
}

class TableDialog : public kx_lm_dlg {
 public:
  std::function<void(TableDialog&)> atSetup;
  bool on_setup() override {
    if (atSetup) atSetup(*this);
    return kx_lm_dlg::on_setup();
  }
};

struct ControlState {
  bool enabled, visible;
  std::string text;
};

ControlState State(const UIDialog& ui, int32_t id) {
  const ydhost::UIControl* c = ui.Find(id);
  // A missing control gives a state with the text "?", so a check for a real text fails with a
  // readable message instead of following a null pointer.
  return c ? ControlState{c->enabled, c->visible, ydhost::ToUtf8(c->text)} : ControlState{false, false, "?"};
}

// The table sits between the caller's variables and the controls: an exchange call either writes a
// value and makes the control active, or deactivates it, and the entry remembers the state. Most
// of the steps run in one CallStep because they build on each other and need the open dialog.
TEST_F(KXDialogSupportTest, TheItemTableActivatesOnWriteAndDeactivatesByTheRules) {
  TableDialog d;
  d.set_definition(FixtureDefinition());
  kx_dlg_item_table table;
  // Without a dialog nothing registers.
  table.add_item(kName);
  EXPECT_EQ(table.count, 0);
  table.dialog = &d;
  // Registers 81 different ids: 4, 5, 20 and then 104 to 181. The table holds 80, so 180 gets the
  // last index 79 and 181 is dropped without an error; find_item() is the way to notice it.
  for (int32_t id = 1; id <= 81; ++id) table.add_item(id == 1 ? kName : id == 2 ? kCount : id == 3 ? kLength : 100 + id);
  EXPECT_EQ(table.count, 80);
  EXPECT_EQ(table.find_item(181), -1);
  EXPECT_EQ(table.find_item(180), 79);
  table.add_item(0);
  EXPECT_EQ(table.count, 80);
  std::vector<std::string> failures;
  // Mismatches are collected as text with the name of the step and asserted together after the
  // dialog has closed.
  auto expect = [&](const UIDialog& ui, int32_t id, bool enabled, bool visible, const std::string& text,
                    const std::string& what) {
    ControlState s = State(ui, id);
    if (s.enabled != enabled || s.visible != visible || s.text != text)
      failures.push_back(what + ": enabled " + std::to_string(s.enabled) + " visible " + std::to_string(s.visible) +
                         " text '" + s.text + "'");
  };
  int32_t errorOut = -1, failed = -1;
  double length = 0;
  QueueScript(host, {CallStep([&](UIDialog& ui) {
                       // In the exchange calls that follow, the third argument says whether the
                       // control is to be active, and the fourth turns the direction from writing
                       // to reading.
                       TXString name("typed");
                       // Deactivation of a control that does not stay visible writes nothing.
                       table.exchange_text(kName, &name, false, false, false);
                       expect(ui, kName, false, false, "", "deactivated name");
                       const kx_dlg_item_table::Entry& e = table.entries[size_t(table.find_item(kName))];
                       // An inactive entry has disabled set and shown clear. The entry is checked
                       // as well as the control, because later calls decide by the entry.
                       if (!e.disabled || e.shown) failures.push_back("entry not inactive");
                       // Writing activates it again.
                       table.exchange_text(kName, &name, true, false, false);
                       expect(ui, kName, true, true, "typed", "written name");
                       // Staying visible: written on deactivation, disabled but shown.
                       table.set_stays_visible(table.find_item(kCount), true);
                       // With the stay-visible mark the value 12 is written even though the call
                       // deactivates the control; kName above had no such mark and stayed empty.
                       int32_t count = 12;
                       table.exchange_int(kCount, &count, false, false, false);
                       expect(ui, kCount, false, true, "12", "count staying visible");
                       // write_inactive writes every deactivated control.
                       table.write_inactive = true;
                       TXString other("other");
                       table.exchange_text(kName, &other, false, false, false);
                       expect(ui, kName, false, false, "other", "written while inactive");
                       table.write_inactive = false;
                       // Read without transfer does nothing.
                       TXString untouched("same");
                       table.exchange_text(kName, &untouched, false, true, false);
                       if (Utf8(untouched) != "same") failures.push_back("read without transfer changed it");
                       // A length field left empty fails the check with error 5.
                       table.set_text(kLength, TXString(), false);
                       // The failed check does three things: the variable becomes the undefined
                       // value -9876, errorOut takes the 5 passed in, and failed takes the id of
                       // the control. Both outputs start at -1 so that the writing shows.
                       table.exchange_dimension(kLength, &length, true, true, false, 0, 5, &errorOut, &failed);
                       // Not applied to the dialog: neither disabled nor hidden
                       // on deactivation, but shown again on reactivation.
                       d.hide_item(kName);
                       table.apply_to_dialog = false;
                       // The control was hidden directly on the dialog, past the table. Activating
                       // shows it again but leaves it disabled, as it was from the step before.
                       table.set_inactive(kName, false);
                       expect(ui, kName, false, true, "other", "reactivated without applying");
                       table.set_inactive(kName, true);
                       expect(ui, kName, false, true, "other", "deactivated without applying");
                       table.apply_to_dialog = true;
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
  EXPECT_EQ(length, -9876.0);
  EXPECT_EQ(errorOut, 5);
  EXPECT_EQ(failed, kLength);
}

// The request is both input and output: it names the control that should get the focus and comes
// back with the one that was chosen. Each case starts with the focus on kCheck, so a focus that
// moved and one that was kept can be told apart.
TEST_F(KXDialogSupportTest, TheItemTableRefreshAppliesStatesAndMovesTheFocusToAnActiveControl) {
  struct Case {
    int16_t request;
    int32_t focusBefore;
    int16_t chosen;
    int32_t focusAfter;
  } cases[] = {
      {kName, kCheck, -1, kCount},  // the request names an inactive control
      {-1, kCheck, -1, kCount},     // no request: the smallest active id
      {kLength, kCheck, kLength, kLength},
      {kKXKeepFocus, kCheck, kKXKeepFocus, kCheck},
  };
  for (const Case& c : cases) {
    TableDialog d;
    d.set_definition(FixtureDefinition());
    kx_dlg_item_table table;
    table.dialog = &d;
    table.add_item(kName);
    table.add_item(kCount);
    table.add_item(kLength);
    table.add_item(kCheck);
    table.set_disabled(table.find_item(kName), true);
    // With disabled set as well, this flag does not keep the control on screen: after the refresh
    // kName is neither visible nor enabled.
    table.set_shown(table.find_item(kName), true);  // hidden
    int16_t request = c.request;
    int32_t focus = -1;
    bool nameVisible = true, nameEnabled = true, countEnabled = false;
    QueueScript(host, {CallStep([&](UIDialog& ui) {
                         gSDK->SetControlFocus(d.dialog_id(), c.focusBefore);
                         // States set in the table reach the controls here, before the focus is
                         // chosen, so the focus cannot land on a control that is being switched
                         // off.
                         table.refresh_and_focus(request);
                         focus = gSDK->GetFocusedControl(d.dialog_id());
                         nameVisible = ui.Find(kName)->visible;
                         nameEnabled = ui.Find(kName)->enabled;
                         countEnabled = ui.Find(kCount)->enabled;
                       }),
                       TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    // In the table -1 stands for the fallback. The active ids are 5, 11 and 20, since 4 is
    // disabled, so the smallest is 5, kCount.
    const int16_t expected = c.chosen == -1 ? int16_t(kCount) : c.chosen;
    EXPECT_EQ(request, expected) << c.request;
    EXPECT_EQ(focus, c.focusAfter) << c.request;
    EXPECT_FALSE(nameVisible);
    EXPECT_FALSE(nameEnabled);
    EXPECT_TRUE(countEnabled);
  }
}

TEST_F(KXDialogSupportTest, TheScaleThresholdLabelNamesTheThresholdOrItsAbsence) {
  std::string with, without, focus;
  int32_t focused = -1;
  TableDialog d;
  d.set_definition(FixtureDefinition());
  QueueScript(host, {CallStep([&](UIDialog& ui) {
                       // The label is built from preference 540 at the time of the call, so it
                       // must be requested again after the preference changes: 0 gives the text
                       // for no threshold, 250 the scale 1:250.
                       int16_t value = 0;
                       JD_SetPreference(gHostCallBack, 540, &value);
                       kx_show_scale_threshold_label(&d, kCount);
                       without = ydhost::ToUtf8(ui.Find(kCount)->text);
                       value = 250;
                       JD_SetPreference(gHostCallBack, 540, &value);
                       // Puts the focus on another control first, so that a label call that moved
                       // it would be noticed.
                       gSDK->SetControlFocus(d.dialog_id(), kName);
                       kx_show_scale_threshold_label(&d, kCount);
                       with = ydhost::ToUtf8(ui.Find(kCount)->text);
                       focused = gSDK->GetFocusedControl(d.dialog_id());
                       // A null dialog and item 0 are both accepted and must not disturb the run.
                       kx_show_scale_threshold_label(nullptr, kCount);
                       kx_show_scale_threshold_label(&d, 0);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(with, "Less detail beyond scale 1:250");
  EXPECT_EQ(without, "Less detail beyond the scale threshold (none set)");
  EXPECT_EQ(focused, kName);  // the label is written without taking the focus
}

TEST_F(KXDialogSupportTest, ValueChecksOfTheItemTable) {
  // The flags widen what passes: bit 1 admits zero and bit 2 negative numbers. They are separate,
  // so -2 with flag 1 still fails. The undefined value -9876 fails even with both bits, although
  // it is negative.
  struct Case {
    double value;
    int32_t flags;
    bool passes;
  } cases[] = {{0.0, 0, false}, {0.0, 1, true},  {-2.0, 0, false}, {-2.0, 2, true},
               {-2.0, 1, false}, {3.0, 0, true}, {-9876.0, 3, false}};
  for (const Case& c : cases) {
    int32_t out = -1;
    EXPECT_EQ(kx_check_value(c.value, true, c.flags, 7, out), c.passes) << c.value << " " << c.flags;
    // The error variable is written only on failure; after a pass it keeps its -1.
    EXPECT_EQ(out, c.passes ? -1 : 7);
  }
  // An error already held is kept; the test off passes everything.
  int32_t held = 3;
  // With an error held the value is not judged at all: 0.0 without flags would fail but passes
  // here. In a series of checks the first error is the one that remains.
  EXPECT_TRUE(kx_check_value(0.0, true, 0, 7, held));
  EXPECT_EQ(held, 3);
  int32_t off = -1;
  EXPECT_TRUE(kx_check_value(-9876.0, false, 0, 7, off));
  EXPECT_EQ(off, -1);
}

// ---- the document's class list ----

TEST_F(KXDialogSupportTest, TheClassListSkipsPrefixedNamesAndFindsOrAddsByName) {
  ydhost::Document& doc = host.Doc();
  doc.NewClass(u"Walls");
  doc.NewClass(u"HRX#hidden");
  doc.NewClass(u"hrx#shown");
  kx_class_array list;
  list.fill_from_document(gHostCallBack);
  // The prefix is compared with its case, so "HRX#hidden" is left out while "hrx#shown" stays.
  EXPECT_EQ(list.find_name(TXString("HRX#hidden")), -1);
  EXPECT_GE(list.find_name(TXString("hrx#shown")), 0);
  const int32_t walls = list.find_name(TXString("Walls"));
  ASSERT_GE(walls, 0);
  // Positions in the list and class indices of the document are two different numbers; get_index()
  // leads from the first to the second.
  EXPECT_EQ(list.get_index(walls), doc.ClassIndexOf(u"Walls"));
  EXPECT_EQ(list.find_name(TXString("walls")), -1);  // case matters
  const int32_t n = list.size();
  EXPECT_EQ(list.get_index(n), -1);
  EXPECT_EQ(list.get_index(-1), -1);

  // The answer false does not mean that nothing happened: without leave to create the class, the
  // name is still appended, with the undefined index -9876, and the document stays as it was. A
  // second call finds the entry and answers true.
  EXPECT_FALSE(list.find_or_add(TXString("Roofs"), false));
  EXPECT_EQ(list.size(), n + 1);
  EXPECT_EQ(list.get_index(n), -9876);
  // The document answers 0 for a name it does not have.
  EXPECT_EQ(doc.ClassIndexOf(u"Roofs"), 0);
  EXPECT_TRUE(list.find_or_add(TXString("Roofs"), false));
  EXPECT_EQ(list.size(), n + 1);
  // Makes Walls the active class first, so that the change of active class caused by creating
  // Doors can be seen.
  JD_SetActiveClass(gHostCallBack, doc.ClassIndexOf(u"Walls"));
  EXPECT_TRUE(list.find_or_add(TXString("Doors"), true));
  EXPECT_EQ(list.get_index(n + 1), doc.ClassIndexOf(u"Doors"));
  EXPECT_GT(doc.ClassIndexOf(u"Doors"), 0);
  // The host makes the class it creates the active class, and so it does
  // with a class of that name the document already has.
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"Doors"));
  doc.NewClass(u"Stairs");
  EXPECT_EQ(gSDK->CreateClass(TXString("Stairs")), doc.ClassIndexOf(u"Stairs"));
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"Stairs"));
  EXPECT_FALSE(list.find_or_add(TXString(), true));

  // The position decides what set_name() does: below 0 it does nothing, at the size it appends,
  // and within the list it renames. An entry appended this way has the index -1, not the -9876 of
  // find_or_add().
  list.set_name(-1, TXString("nothing"));
  EXPECT_EQ(list.size(), n + 2);
  list.set_name(n + 2, TXString("Appended"));
  EXPECT_EQ(list.size(), n + 3);
  EXPECT_EQ(list.get_index(n + 2), -1);
  list.set_name(0, TXString("Renamed"));
  TXString name;
  list.get_name(0, name);
  EXPECT_EQ(Utf8(name), "Renamed");
  // A position outside the list empties the name; the "Renamed" read just before does not remain.
  list.get_name(99, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_TRUE(list.set_marked(1, true));
  EXPECT_TRUE(list.is_marked(1));
  EXPECT_FALSE(list.is_marked(99));
  // In two's complement -5 has its lowest bit set, so a plain bit test would call the entry
  // marked.
  list.item_at(2)->flags = -5;  // a negative word reads as no bits
  EXPECT_FALSE(list.is_marked(2));
  list.set_all_marked(true);
  // Marking starts from no bits when the word is negative, so the result is 1 and not -5 with a
  // bit added.
  EXPECT_EQ(list.item_at(2)->flags, 1);

  // Sorted by the logical text order.
  kx_class_array sorted;
  for (const char* s : {"b10", "b9", "", "a"}) sorted.set_name(sorted.size(), TXString(s));
  sorted.sort();
  std::vector<std::string> order;
  for (int i = 0; i < sorted.size(); ++i) order.push_back(Utf8(sorted.item_at(i)->name));
  // Digits compare as numbers, which puts b9 before b10, and the empty name goes last instead of
  // first.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b9", "b10", ""}));

  kx_class_array copy;
  copy.copy_from(&list);
  EXPECT_EQ(copy.size(), list.size());
  EXPECT_EQ(copy.m_cb, list.m_cb);
  // The entries and the call-back are copied, the prefix is not.
  EXPECT_TRUE(copy.m_prefix.IsEmpty());
}

// unsichtbar_machen() notes the active class, hides the document's classes and makes a marker
// class active; ruecksetzen() undoes this, and the destructor does so if it was left out. The test
// compares the host's call counts before and after, because the way through the interface matters
// as well as the final state.
TEST_F(KXDialogSupportTest, HidingThroughTheMarkerClassIsUndoneAndAUsersClassOfThatNameStays) {
  ydhost::Document& doc = host.Doc();
  doc.NewClass(u"Visible A");
  doc.NewClass(u"Hidden B");
  // One class is hidden from the start, so that restoring the former state differs from simply
  // showing everything.
  JD_SetClassVisibility(gHostCallBack, doc.ClassIndexOf(u"Hidden B"), false);
  const int32_t active = doc.ClassIndexOf(u"Visible A");
  JD_SetActiveClass(gHostCallBack, active);
  {
    kx_class_array list;
    list.fill_from_document(gHostCallBack);
    list.find_or_add(TXString("Unmade"), false);  // index -9876: skipped
    const int refreshes = ydhost::ClassVisibilityRefreshes(host);
    const size_t shown = host.Log().Count("ISDK::SetClassVisibility");
    const size_t made = host.Log().Count("ISDK::SetActiveClass");
    const size_t askedActive = host.Log().Count("ISDK::GetActiveClass");
    // The entry "Unmade" has no class behind it. If it were not skipped, the count of visibility
    // calls below would be 4 and not 3.
    list.unsichtbar_machen();
    EXPECT_EQ(host.Log().Count("ISDK::GetActiveClass"), askedActive + 1);
    EXPECT_EQ(list.get_saved_active_class(), active);
    // The document's three classes ("None" and the two above) hidden, the
    // marker made active, through the wide interface.
    EXPECT_EQ(host.Log().Count("ISDK::SetClassVisibility"), shown + 3);
    EXPECT_EQ(host.Log().Count("ISDK::SetActiveClass"), made + 1);
    // A series of visibility changes is closed by one refresh.
    EXPECT_EQ(ydhost::ClassVisibilityRefreshes(host), refreshes + 1);
    EXPECT_GT(doc.ClassIndexOf(u"XXkillthisclassXX"), 0);
    EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"XXkillthisclassXX"));
    EXPECT_FALSE(JD_GetClassVisibility(gHostCallBack, doc.ClassIndexOf(u"Visible A")));
    const size_t deleted = host.Log().Count("ISDK::DeleteClass"), numbered = host.Log().Count("JD_DeleteClass");
    list.ruecksetzen();
    EXPECT_EQ(ydhost::ClassVisibilityRefreshes(host), refreshes + 2);
    EXPECT_EQ(doc.ClassIndexOf(u"XXkillthisclassXX"), 0);
    // The marker class goes by its name through the wide interface.
    EXPECT_EQ(host.Log().Count("ISDK::DeleteClass"), deleted + 1);
    // The count of the call that deletes by number must not have moved.
    EXPECT_EQ(host.Log().Count("JD_DeleteClass"), numbered);
    EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"Visible A"));
    EXPECT_TRUE(JD_GetClassVisibility(gHostCallBack, doc.ClassIndexOf(u"Visible A")));
    // Was hidden before the list touched it and has to stay hidden after the reset.
    EXPECT_FALSE(JD_GetClassVisibility(gHostCallBack, doc.ClassIndexOf(u"Hidden B")));
    // Hidden again and left so: the destructor puts the active class back.
    list.unsichtbar_machen();
  }
  EXPECT_EQ(doc.ClassIndexOf(u"XXkillthisclassXX"), 0);
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"Visible A"));

  // The user's own class of the marker's name is used, not deleted.
  doc.NewClass(u"XXkillthisclassXX");
  {
    kx_class_array list;
    list.fill_from_document(gHostCallBack);
    // The marker's name is already in the document here, so the list did not create the class and
    // must leave it in place on reset.
    list.unsichtbar_machen();
    list.ruecksetzen();
  }
  EXPECT_GT(doc.ClassIndexOf(u"XXkillthisclassXX"), 0);
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), doc.ClassIndexOf(u"Visible A"));

  // Without a call-back nothing happens.
  kx_class_array bare;
  bare.unsichtbar_machen();
  bare.ruecksetzen();
  // The saved active class stays at -1, which shows that none was recorded.
  EXPECT_EQ(bare.get_saved_active_class(), -1);
  EXPECT_FALSE(bare.add_by_index(1));
}

// ---- the place of appearance ----

TEST_F(KXDialogSupportTest, TheStoredPlaceKeepsThePointRelativeToTheUserOrigin) {
  kxxerscheinungsort fresh;
  erscheinungsort plain;
  plain.no_position = false;
  // A record that was never set answers true although both coordinates are undefined: it says by
  // no_position that there is no point to give.
  EXPECT_TRUE(fresh.get_into(gHostCallBack, plain));
  EXPECT_EQ(plain.kind, 5);
  EXPECT_TRUE(plain.no_position);
  EXPECT_EQ(plain.x, -9876.0);
  EXPECT_EQ(plain.y, -9876.0);

  erscheinungsort at;
  at.kind = 2;
  at.no_position = false;
  at.x = 1500;
  at.y = -250;
  kxxerscheinungsort stored;
  // The point is stored relative to the origin in force at this moment and turned back with the
  // origin in force at reading. Under an unchanged origin it returns as it was, within rounding.
  stored.set_from(gHostCallBack, at);
  erscheinungsort back;
  EXPECT_TRUE(stored.get_into(gHostCallBack, back));
  EXPECT_EQ(back.kind, 2);
  EXPECT_FALSE(back.no_position);
  EXPECT_NEAR(back.x, 1500, 1e-9);
  EXPECT_NEAR(back.y, -250, 1e-9);
  // Moving the user origin moves the point with it.
  WorldPt origin;
  origin.x = 100;
  origin.y = 40;
  gSDK->SetUserOrigin(origin);
  EXPECT_TRUE(stored.get_into(gHostCallBack, back));
  // The new origin is added to the stored offsets: 1500 + 100 = 1600 and -250 + 40 = -210.
  EXPECT_NEAR(back.x, 1600, 1e-9);
  EXPECT_NEAR(back.y, -210, 1e-9);
  // An undefined coordinate stays undefined whatever the origin: the answer
  // is false.
  at.x = -9876.0;
  stored.set_from(gHostCallBack, at);
  // With no_position false an undefined coordinate makes the answer false. It is passed through as
  // exactly -9876; adding the origin's 100 would turn it into -9776, which no longer reads as
  // undefined. The other coordinate is still converted.
  EXPECT_FALSE(stored.get_into(gHostCallBack, back));
  EXPECT_EQ(back.x, -9876.0);
  EXPECT_NEAR(back.y, -250, 1e-9);
  at.x = 5;
  at.y = -9876.0;
  stored.set_from(gHostCallBack, at);
  EXPECT_FALSE(stored.get_into(gHostCallBack, back));
  EXPECT_EQ(back.y, -9876.0);
}

// ---- the read-line record ----

class KXReadlineTest : public KXTest {
 protected:
  // Ends the session while the host of the base class and the stream out, both passed to it, still
  // exist.
  ~KXReadlineTest() override { session.reset(); }
  // Loading is a separate step and not part of the set-up, so that a test can first check how the
  // calls behave without the library.
  void LoadCore() {
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    ASSERT_EQ(session->RunLine("load kxcore"), 0) << out.str();
  }
  // Prepares the reply of a core routine: its name, yes or no for confirmed or not, and values
  // given as type@offset. The offsets are byte positions in the record passed to the routine, so a
  // member that moves makes these tests fail.
  void Answer(const std::string& line) {
    ASSERT_EQ(session->RunLine("kxcore-answer " + line), 0) << session->lastError;
  }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

TEST_F(KXReadlineTest, TheRecordKeepsItsLayoutAndOnlyAConfirmedAnswerChangesTheValue) {
  kx_readline_dialog_par r;
  EXPECT_EQ(r.version, 5);
  EXPECT_EQ(r.value_kind, 4);
  EXPECT_EQ(r.int2, -9876);
  EXPECT_EQ(r.real3_copy, -9876.0);
  r.flag = true;
  r.second_flag = true;
  r.value_kind = 2;
  // reset() puts the kind back to 4 and clears second_flag but leaves flag as it is.
  r.reset();
  EXPECT_TRUE(r.flag);
  EXPECT_FALSE(r.second_flag);
  EXPECT_EQ(r.value_kind, 4);
  kx_readline_dialog_par given(TXString("T"), TXString("P"), TXString("I"), TXString("H"), 1, true, false);
  EXPECT_EQ(Utf8(given.initial_text), "I");
  EXPECT_TRUE(given.flag);

  // Without the core library: false and nothing changed.
  TXString text("keep");
  int32_t number = 42;
  double real = 2.5;
  EXPECT_FALSE(kx_readline_text(gHostCallBack, TXString("T"), TXString("P"), text, TXString("H")));
  EXPECT_FALSE(kx_readline_integer(gHostCallBack, TXString("T"), TXString("P"), number, TXString("H")));
  EXPECT_EQ(Utf8(text), "keep");
  EXPECT_EQ(number, 42);

  LoadCore();
  // The refused answer still writes into the record, so this checks that the wrapper drops the
  // record's values unless the user confirmed.
  Answer("KX_ReadlineDialog14 no text@232=ignored int@208=7");
  EXPECT_FALSE(kx_readline_text(gHostCallBack, TXString("T"), TXString("P"), text, TXString("H")));
  EXPECT_EQ(Utf8(text), "keep");
  Answer("KX_ReadlineDialog14 yes text@232=entered");
  EXPECT_TRUE(kx_readline_text(gHostCallBack, TXString("T"), TXString("P"), text, TXString("H"), true));
  EXPECT_EQ(Utf8(text), "entered");
  Answer("KX_ReadlineDialog14 yes int@208=7");
  EXPECT_TRUE(kx_readline_integer(gHostCallBack, TXString("T"), TXString("P"), number, TXString("H")));
  EXPECT_EQ(number, 7);
  // The two number routines read different members of the record: kind3 the one at 216, kind1 the
  // one at 192. Mixing them up would return a value the reply never set.
  Answer("KX_ReadlineDialog14 yes real@216=0.75");
  EXPECT_TRUE(kx_readline_number_kind3(gHostCallBack, TXString("T"), TXString("P"), real, TXString("H")));
  EXPECT_EQ(real, 0.75);
  Answer("KX_ReadlineDialog14 yes real@192=-1.25");
  EXPECT_TRUE(kx_readline_number_kind1(gHostCallBack, TXString("T"), TXString("P"), real, TXString("H")));
  EXPECT_EQ(real, -1.25);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// Each wrapper passes its record to the core library and takes the changed values over only after
// a yes. The first part needs no library and checks how the records are filled; LoadCore() comes
// just before the dialogs.
TEST_F(KXReadlineTest, TheFillAndAttributeRecordsGoToTheCoreLibraryAndBackOnlyWhenConfirmed) {
  kx_standardklassen classes;
  for (int i = 0; i < 7; ++i) classes.add_standard_class(TXString(("Class " + std::to_string(i)).c_str()));
  // Seven classes are added but the table holds six; the last one is dropped and "Class 5" stays
  // in the final place.
  EXPECT_EQ(classes.count, 6);
  EXPECT_EQ(Utf8(classes.entries[5].text), "Class 5");
  EXPECT_EQ(Utf8(classes.entries[0].image), "YDMiscSmallImages/11030.png");

  // One entry with a text, and the document's automatic classing on.
  auto setup = [](bool on) {
    // An earlier record format of this name is deleted first, so that the second call of setup
    // replaces the setting instead of meeting the old one.
    KDObjectHandle old = gSDK->GetNamedObject(TXString("Setup Record_10"));
    if (old) gSDK->DeleteObject(old, false);
    YDFC::YDObjects::YDRecordFormatObj format(TXString("Setup Record_10"), YDFC::YDObjects::kRecordKindDetermine);
    format.AddFieldBoolean(TXString("Use Auto-classing"), on);
  };
  kx_standardklassen single;
  single.add_standard_class(TXString("Walls"));
  EXPECT_FALSE(single.is_single_auto_class());  // no set-up record
  setup(false);
  EXPECT_FALSE(single.is_single_auto_class());
  setup(true);
  // True needs three things together: exactly one entry, a text in it, and a set-up record with
  // auto-classing on. The checks around this line take away one at a time.
  EXPECT_TRUE(single.is_single_auto_class());
  EXPECT_FALSE(classes.is_single_auto_class());  // six entries
  kx_standardklassen blank;
  blank.add_standard_class(TXString());
  EXPECT_FALSE(blank.is_single_auto_class());
  EXPECT_FALSE(kx_standardklassen().is_single_auto_class());

  kx_attr_dlg_par attr;
  EXPECT_EQ(attr.number, -1);
  objattrkram14 set;
  // The record keeps pointers into set and does not own it, so set has to live as long as they are
  // used. Passing null afterwards does not clear them.
  attr.set_attribute_set(&set);
  attr.set_attribute_set(nullptr);  // keeps the pointers
  EXPECT_EQ(attr.refs[4], &set);
  EXPECT_EQ(attr.refs[1], &set.klasse);
  EXPECT_EQ(attr.refs[5], &set.fuellung);
  EXPECT_EQ(attr.refs[6], &set.muster);
  attr.set_standard_classes(&classes);
  EXPECT_EQ(attr.standard_classes.count, 6);
  attr.description = TXString("Walls");
  TXString text;
  attr.get_description(text);
  EXPECT_EQ(Utf8(text), "Walls");
  fontkram14 font;
  attr.set_font(&font);
  attr.get_description(text);
  // Once a font is set the description gains a part after the name. A result of 0 from rfind with
  // start 0 means that the text begins with the given words.
  EXPECT_EQ(Utf8(text).rfind("Walls, font: ", 0), 0u) << Utf8(text);
  // A negative word counts as no bits: -4 has bit 4 set in two's complement, yet after setting bit
  // 2 the flags are exactly 2 and bit 4 reads as false.
  attr.flags = -4;
  attr.set_flag(2, true);
  EXPECT_EQ(attr.flags, 2);
  EXPECT_TRUE(attr.get_flag(2));
  EXPECT_FALSE(attr.get_flag(4));

  kx_fill_dlg_par fill;
  fill.set_help_id(TXString("KXUniversalLibraryGradientParametersDialogHelpID"));
  EXPECT_EQ(fill.value, 2);
  LoadCore();
  // The reply changes the record's first member to 9 but is not confirmed, so the caller's value
  // must still be 2.
  Answer("KX_GradientDialog14 no int@0=9");
  EXPECT_FALSE(kx_gradient_dialog(gHostCallBack, &fill));
  EXPECT_EQ(fill.value, 2);
  Answer("KX_GradientDialog14 yes int@0=9 text@192=edited");
  EXPECT_TRUE(kx_gradient_dialog(gHostCallBack, &fill));
  EXPECT_EQ(fill.value, 9);
  EXPECT_EQ(Utf8(fill.text), "edited");
  // Was not part of the reply and must come back unchanged from the round trip through the
  // library.
  EXPECT_EQ(Utf8(fill.help_id), "KXUniversalLibraryGradientParametersDialogHelpID");
  Answer("KX_Attributdialog yes text@1216=FromTheCore");
  EXPECT_TRUE(kx_attribut_dialog(gHostCallBack, &attr));
  EXPECT_EQ(Utf8(attr.description), "FromTheCore");
}

}  // namespace
}  // namespace kxtest
