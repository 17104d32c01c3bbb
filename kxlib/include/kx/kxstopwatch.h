// Developer timing tools: a stopwatch of labelled time stamps that reports
// its intervals in seconds, a table of 50 accumulating millisecond counters
// (tick_start / tick_end pairs), and a benchmark frame in which a plug-in
// lists named tests, lets the user choose tests and repeat counts in a
// dialog and runs each chosen test with a stopwatch of its own. The reports
// are German developer texts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "kx/kxerror.h"
#include "kx/kxlmdialog.h"

// A stamp: seconds since 1970 and milliseconds.
struct kx_time_stamp {
  int64_t seconds = 0;
  uint16_t milliseconds = 0;
  int16_t timezone = 0;
  int16_t dstflag = 0;
};
// The wall clock now.
kx_time_stamp kx_time_now();
// Milliseconds from a to b on the low 32 bits of the seconds. The difference
// wraps as a 32-bit count would, computed without signed overflow.
int32_t kx_stamp_difference_ms(const kx_time_stamp& a, const kx_time_stamp& b);

class kx_stoppuhr {
 public:
  kx_stoppuhr() { reset(); }
  void reset();
  void start();
  void start(const TXString& name, const TXString& label);
  void lap();
  void lap(const TXString& label);
  int32_t interval_ms(int32_t end, int32_t start) const;
  int32_t total_ms() const;
  TXString stamp_text(int32_t i) const;
  void label_text(int32_t i, TXString& out) const;
  void set_label(int32_t i, const TXString& text);
  void add_label(const TXString& text) { labels.Append(text); }
  int32_t stamp_count() const { return int32_t(stamps.size()); }
  // The report as text (and in an alert when show_alert is set).
  TXString report_text() const;
  // The report in the string-list dialog; true when it closed with OK.
  bool report_dialog() const;

  bool show_alert = false;
  TXString name;
  TXStringArray labels;
  std::vector<kx_time_stamp> stamps;

 protected:
  void take(const TXString& label);
  // One interval line of the report ("  %50s [%15s]: %.6f Sekunden%c").
  TXString interval_line(int32_t c) const;
};

class kx_benchmark_test_results : public kx_stoppuhr {
 public:
  void start();
  void lap();
  double ms_per_repeat() const;

  TXString test_name;
  int32_t test_id = 0;
  int32_t repeat_count = 0;
  bool enabled = false;
};

struct kx_benchmark_test {
  TXString name;
  int32_t id = 0;
  int32_t count = 0;
  bool enabled = false;
};

class kx_benchmark_params {
 public:
  virtual ~kx_benchmark_params() = default;
  virtual void run_test(kxerror& error, int32_t id, const kx_benchmark_test& test, int32_t repeatCount,
                        kx_benchmark_test_results& results);
  void add_test(const TXString& name, int32_t id, bool enabled, int32_t repeatCount);
  // Runs the benchmark dialog on the list; true (and the list changed) on OK.
  bool edit();
  // The dialog, then every enabled test with a count above 0, in list order.
  void run();

  std::vector<kx_benchmark_test> tests;
};

class kx_benchmark_dialog : public kx_lm_dlg {
 public:
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override;
  bool on_setup() override;
  bool on_item_event(kx_dlg_event& event) override;
  bool on_ok(kx_dlg_event& event) override;
  // Test k's check box and count field (filled by create_layout).
  int32_t check_box_id(size_t k) const { return m_item_ids[k].first; }
  int32_t count_id(size_t k) const { return m_item_ids[k].second; }

  kx_benchmark_params m_params;
  std::vector<std::pair<int32_t, int32_t>> m_item_ids;
  int32_t m_header_test = 5, m_header_count = 6;

 private:
  void enable_counts();
};

inline constexpr int32_t kKXTickSlots = 50;

class kx_tick_table {
 public:
  kx_tick_table() { clear(); }
  explicit kx_tick_table(const TXString& n) { clear(n); }
  void clear();
  void clear(const TXString& n) {
    clear();
    name = n;
  }
  void tick_start(int32_t slot, const TXString& label);
  void tick_end(int32_t slot);

  TXString name;
  int32_t total_ms[kKXTickSlots];
  int32_t start_tick[kKXTickSlots];
  int32_t start_count[kKXTickSlots];
  bool running[kKXTickSlots];
  TXString label[kKXTickSlots];
  TXString error_text;
  int32_t failed = 0;

 private:
  void misuse(const char* text);
};

double kx_ticks_to_ms(int32_t ticks);
