/*
 * Measures run times with a labelled stopwatch, a benchmark runner built on it and a table of tick
 * counters. The stopwatch collects time stamps, with label i belonging to stamp i, and its reports
 * show the intervals between neighbouring stamps, so it must be started before the first lap. The
 * benchmark lets the user pick tests and repeat counts in a dialog, then hands each enabled test
 * its own results object. The tick table works apart from these and sums host ticks per slot
 * between tick_start and tick_end.
 */
#include "kx/kxstopwatch.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Timeb.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstringlistdlg.h"
#include "ydfc/ui/YDControls.h"

namespace {

// The attribute lets the compiler check the arguments against the format string.
TXString Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The whole expansion, however long the stopwatch's name is.
TXString Printf(const char* format, ...) {
  // The first vsnprintf only measures and uses up its argument list, so the second pass needs a
  // copy made beforehand.
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string buffer(n > 0 ? size_t(n) : 0, '\0');
  // The size passed is one more than the text because vsnprintf also writes a terminating zero,
  // which lands on the string's own terminator.
  if (n > 0) std::vsnprintf(buffer.data(), buffer.size() + 1, format, again);
  va_end(again);
  return TXString(buffer.c_str());
}

std::string Utf8(const TXString& t) { return t.GetStdString(); }

}  // namespace

// This is wall-clock time, so setting the system clock between two stamps changes the measured
// interval.
kx_time_stamp kx_time_now() {
  __timeb64 now{};
  _ftime64(&now);
  kx_time_stamp stamp;
  stamp.seconds = now.time;
  stamp.milliseconds = now.millitm;
  stamp.timezone = now.timezone;
  stamp.dstflag = now.dstflag;
  return stamp;
}

int32_t kx_stamp_difference_ms(const kx_time_stamp& a, const kx_time_stamp& b) {
  // The seconds' low 32 bits times 1000 wrap as a 32-bit count; unsigned
  // arithmetic gives the same bits without the signed overflow.
  const uint32_t seconds = uint32_t(uint64_t(b.seconds)) - uint32_t(uint64_t(a.seconds));
  // The milliseconds part may be negative and still adds up correctly: from 10 s 900 ms to 12 s
  // 100 ms it is 2 * 1000 - 800 = 1200. The signed result holds just under 25 days.
  const uint32_t ms = seconds * 1000u + (uint32_t(b.milliseconds) - uint32_t(a.milliseconds));
  return int32_t(ms);
}

// ---- stopwatch ----

void kx_stoppuhr::reset() {
  // Both start functions of the stopwatch come through here, so show_alert has to be set after
  // starting, not before.
  show_alert = false;
  name.Clear();
  labels.Clear();
  stamps.clear();
}

// The label goes in first because the size of stamps is still the index of the stamp about to be
// added; after push_back it would be one too high.
void kx_stoppuhr::take(const TXString& label) {
  set_label(int32_t(stamps.size()), label);
  stamps.push_back(kx_time_now());
}

void kx_stoppuhr::start() {
  reset();
  name = TXString("Stoppuhr");
  take(TXString("#0"));
}

void kx_stoppuhr::start(const TXString& n, const TXString& label) {
  reset();
  name = n;
  take(label);
}

// The start already holds stamp 0, so the first lap is labelled "#1".
void kx_stoppuhr::lap() { take(Printf("#%d", int(stamps.size()))); }

void kx_stoppuhr::lap(const TXString& label) { take(label); }

// The later stamp is the first argument. Gives -1 when an index is out of range and -2 when start
// does not come before end, so interval_ms(2, 1) measures and interval_ms(1, 2) returns -2.
int32_t kx_stoppuhr::interval_ms(int32_t end, int32_t start) const {
  const int32_t n = stamp_count();
  if (end < 0 || start < 0 || end >= n || start >= n) return -1;
  if (start >= end) return -2;
  return kx_stamp_difference_ms(stamps[size_t(start)], stamps[size_t(end)]);
}

// Gives -1 without any stamp and -2 with only one, since an interval needs two.
int32_t kx_stoppuhr::total_ms() const {
  if (stamps.empty()) return -1;
  if (stamps.size() == 1) return -2;
  return kx_stamp_difference_ms(stamps.front(), stamps.back());
}

TXString kx_stoppuhr::stamp_text(int32_t i) const {
  if (i < 0 || i >= stamp_count()) return TXString();
  const kx_time_stamp& s = stamps[size_t(i)];
  return Printf("%10d.%3d", int(s.seconds), int(s.milliseconds));
}

void kx_stoppuhr::label_text(int32_t i, TXString& out) const {
  if (i < 0 || i >= stamp_count() || size_t(i) >= labels.GetSize())
    out = TXString("???");
  else
    out = labels.GetAt(size_t(i));
}

// Grows the label list as needed, so a label can be set before its stamp exists; a negative index
// is ignored.
void kx_stoppuhr::set_label(int32_t i, const TXString& text) {
  if (i < 0) return;
  if (labels.GetSize() < size_t(i) + 1) labels.SetSize(size_t(i) + 1);
  labels.GetAt(size_t(i)) = text;
}

// Describes the way from stamp c to stamp c + 1 under the label of stamp c, so c may be at most
// stamp_count() - 2. That last interval ends in a space, the others in a comma.
TXString kx_stoppuhr::interval_line(int32_t c) const {
  TXString label;
  label_text(c, label);
  if (label.GetLength() > 130) label.Truncate(130);
  const bool last = c == stamp_count() - 2;
  return Printf("  %50s [%15s]: %.6f Sekunden%c\n", Utf8(label).c_str(), Utf8(stamp_text(c)).c_str(),
                interval_ms(c + 1, c) * 0.001, last ? ' ' : ',');
}

TXString kx_stoppuhr::report_text() const {
  const double seconds = stamps.empty() ? 0.0 : total_ms() * 0.001;
  TXString text = Printf(
      "XXXXXXXXXXXXXXXXXXXXX  >>>>>>>>>>>>>>  Stoppuhr %s: Zeit = %.6f Sek. <<<<<<<<<<<<<<<  XXXXXXXXXXXXXXXX\n",
      Utf8(name).c_str(), seconds);
  // One line per pair of neighbours: 4 stamps give 3 lines.
  for (int32_t c = 0; c + 1 < stamp_count(); ++c) text += interval_line(c);
  if (show_alert && gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
  return text;
}

bool kx_stoppuhr::report_dialog() const {
  const double seconds = stamps.empty() ? 0.0 : total_ms() * 0.001;
  const TXString title =
      Printf(">>>>>>>>>>>>>>  Stoppuhr %s: Zeit = %.6f Sek. <<<<<<<<<<<<<<<\n", Utf8(name).c_str(), seconds);
  TXStringArray lines;
  for (int32_t c = 0; c + 1 < stamp_count(); ++c) lines.Append(interval_line(c));
  return kx_show_string_list(&lines, title);
}

// ---- benchmark ----

void kx_benchmark_test_results::start() {
  name = Printf("kx_benchmark_test_results %s: %d x", Utf8(test_name).c_str(), int(repeat_count));
  // Clears the lists directly instead of calling reset(), which would also switch show_alert off.
  labels.Clear();
  stamps.clear();
  take(test_name);
}

void kx_benchmark_test_results::lap() { kx_stoppuhr::lap(); }

// Gives -1.0 when there is no repeat count or total_ms() reports a negative code. Otherwise 1500
// ms over 300 repeats give 5.0.
double kx_benchmark_test_results::ms_per_repeat() const {
  const int32_t total = total_ms();
  if (repeat_count <= 0 || total < 0) return -1.0;
  return double(total) / repeat_count;
}

// This version takes no stamps and only clears the error, so run() has no failure to show for it.
void kx_benchmark_params::run_test(kxerror& error, int32_t, const kx_benchmark_test&, int32_t,
                                   kx_benchmark_test_results&) {
  error.clear();
}

void kx_benchmark_params::add_test(const TXString& n, int32_t id, bool enabled, int32_t repeatCount) {
  kx_benchmark_test t;
  t.name = n;
  t.id = id;
  t.enabled = enabled;
  t.count = repeatCount;
  tests.push_back(t);
}

bool kx_benchmark_params::edit() {
  // The layout is built in code (create_layout below): no layout, text or
  // help table of a resource; the saved settings go under the dialog's
  // resource file and name.
  kx_dlg_def def;
  def.set_layout(-1);
  def.set_text_table(-1);
  def.set_help_table(-1);
  def.set_resource_file(TXString("MiscUtilityDialogsKX"));
  def.set_dialog_name(TXString("KXBenchmarkDlg"));
  // With nothrow a failed allocation arrives as null and can be reported to the user instead of
  // throwing.
  std::unique_ptr<kx_benchmark_dialog> dialog(new (std::nothrow) kx_benchmark_dialog);
  if (!dialog) {
    kx_show_dialog_alloc_error(def);
    return false;
  }
  dialog->set_definition(def);
  // The dialog edits its own copy, which must be in place before run() because the layout gets one
  // row per test. The copy comes back only when run() returns 1, so cancelling leaves tests as it
  // was.
  dialog->m_params.tests = tests;
  if (dialog->run() != 1) return false;
  tests = dialog->m_params.tests;
  return true;
}

void kx_benchmark_params::run() {
  if (!edit()) return;
  for (const kx_benchmark_test& t : tests) {
    if (!t.enabled || t.count <= 0) continue;
    // Results and error are new for each test, so stamps do not mix and a failed test does not
    // stop the next. The results are not started here; run_test has to do that.
    kx_benchmark_test_results results;
    results.test_name = t.name;
    results.test_id = t.id;
    results.repeat_count = t.count;
    results.enabled = t.enabled;
    kxerror error;
    run_test(error, t.id, t, t.count, results);
    if (error.failed()) error.show(gHostCallBack);
  }
}

bool kx_benchmark_dialog::create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                                        const TXString& helpTable) {
  using namespace YDFC::YDUI;
  TXString okText, cancelText;
  kx_get_string(host, okText, TXString(kKXGenericDialogStrings), TXString("5"));
  kx_get_string(host, cancelText, TXString(kKXGenericDialogStrings), TXString("6"));
  if (!CreateLayout(TXString("Benchmark Tests"), okText, cancelText, true, false, false)) return false;
  m_dialog_id = GetDialogID();
  m_host = host;
  m_layout_name = layout;
  m_text_table = textTable;
  m_help_table = helpTable;
  auto* test = new YDStaticTextCtrl(m_header_test);
  auto* count = new YDStaticTextCtrl(m_header_count);
  test->CreateControl(this, TXString("Test"), -1);
  count->CreateControl(this, TXString("Anzahl"), -1);
  RegisterControl(test, true);
  RegisterControl(count, true);
  AddFirstLayoutControl(*test);
  AddRightControl(*test, *count, 0, 0);
  YDControl* above = test;
  m_item_ids.clear();
  for (size_t k = 0; k < m_params.tests.size(); ++k) {
    // Each test gets two neighbouring item numbers: test 0 has 7 and 8, test 2 has 11 and 12.
    m_item_ids.emplace_back(7 + 2 * int32_t(k), 8 + 2 * int32_t(k));
    auto* box = new YDCheckButtonCtrl(check_box_id(k));
    auto* field = new YDEditIntegerCtrl(count_id(k));
    box->CreateControl(this, m_params.tests[k].name, false);
    field->CreateControl(this, 0, 15);
    RegisterControl(box, true);
    RegisterControl(field, true);
    AddBelowControl(*above, *box, 0, 0);
    AddRightControl(*box, *field, 0, 0);
    // The next row hangs below this check box; the first one hangs below the header.
    above = box;
  }
  return true;
}

// A count can be edited only while its test is ticked.
void kx_benchmark_dialog::enable_counts() {
  for (size_t k = 0; k < m_item_ids.size(); ++k) enable_item(count_id(k), m_params.tests[k].enabled);
}

bool kx_benchmark_dialog::on_setup() {
  // The count fields in one column (the greatest left edge), the count
  // header centred over the first of them.
  int32_t column = -1;
  for (size_t k = 0; k < m_item_ids.size(); ++k) {
    int32_t left = -1;
    if (get_item_rect(count_id(k), &left, nullptr, nullptr, nullptr)) column = std::max(column, left);
  }
  // Needs the greatest edge from the first pass. Left edges of 120, 150 and 135 give column 150
  // and moves of 30, 0 and 15. A field whose rectangle cannot be read stays where it is.
  for (size_t k = 0; k < m_item_ids.size() && column >= 0; ++k) {
    int32_t left = -1;
    if (get_item_rect(count_id(k), &left, nullptr, nullptr, nullptr)) move_item_by(count_id(k), column - left, 0);
  }
  // Has to follow the moves, since the first count field may just have shifted.
  if (!m_item_ids.empty()) center_horizontally(m_header_count, count_id(0));
  for (size_t k = 0; k < m_item_ids.size(); ++k) {
    set_item_int(count_id(k), m_params.tests[k].count);
    set_item_bool(check_box_id(k), m_params.tests[k].enabled);
  }
  enable_counts();
  return kx_lm_dlg::on_setup();
}

bool kx_benchmark_dialog::on_item_event(kx_dlg_event& event) {
  for (size_t k = 0; k < m_item_ids.size(); ++k)
    if (event.item == check_box_id(k)) {
      // The tick is stored at once because enable_counts() reads it from m_params; the counts are
      // fetched only in on_ok().
      m_params.tests[k].enabled = get_item_bool(event.item);
      enable_counts();
    }
  return true;
}

bool kx_benchmark_dialog::on_ok(kx_dlg_event&) {
  for (size_t k = 0; k < m_item_ids.size(); ++k) m_params.tests[k].count = get_item_int(count_id(k));
  return true;
}

// ---- tick counters ----

void kx_tick_table::clear() {
  name.Clear();
  for (int32_t i = 0; i < kKXTickSlots; ++i) {
    total_ms[i] = 0;
    start_tick[i] = 0;
    start_count[i] = 0;
    running[i] = false;
    label[i].Clear();
  }
  error_text.Clear();
  failed = 0;
}

// Keeps the first error: while failed is set, tick_start and tick_end return at once, so later
// calls cannot replace the text. Only clear() in this class's code lifts it.
void kx_tick_table::misuse(const char* text) {
  failed = 1;
  error_text = TXString(text);
}

void kx_tick_table::tick_start(int32_t slot, const TXString& text) {
  if (failed) return;
  if (slot < 0 || slot >= kKXTickSlots) return misuse("Unzulaessiger Code tick_start");
  if (running[slot]) return misuse("tick_start nicht beendet");
  ++start_count[slot];
  running[slot] = true;
  // An empty text keeps the label of an earlier start.
  if (!text.IsEmpty()) label[slot] = text;
  start_tick[slot] = gSDK ? int32_t(gSDK->GetTickCount()) : 0;
}

void kx_tick_table::tick_end(int32_t slot) {
  if (failed) return;
  if (slot < 0 || slot >= kKXTickSlots) return misuse("Unzulaessiger Code tick_end");
  if (!running[slot]) return misuse("tick_end vor tick_start");
  // The sum stays in the units of GetTickCount; nothing is converted here. With a start at
  // 4294967290 and now at 10, the unsigned difference is 16.
  const uint32_t now = gSDK ? gSDK->GetTickCount() : 0;
  // The tick count wraps; the difference of two readings stays right, and
  // the sum wraps as a 32-bit counter would, without signed overflow.
  total_ms[slot] = int32_t(uint32_t(total_ms[slot]) + (now - uint32_t(start_tick[slot])));
  running[slot] = false;
}

// Counts 60 ticks to the second, so 90 ticks give 1500 ms. The factor 1000.0 makes the product a
// double, which keeps large counts from overflowing.
double kx_ticks_to_ms(int32_t ticks) { return ticks * 1000.0 / 60.0; }
