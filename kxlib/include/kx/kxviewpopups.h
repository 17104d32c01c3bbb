// Pull-downs of KX dialogs that stand for host codes: the standard-view
// pull-down (fifteen views with images, optionally mixed with a caller's
// own entries, whose codes are 5070 to 6069) and the code pull-down whose
// entries are texts of a host string list, each bound to a code.
#pragma once

#include <array>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxtextlayout14.h"

class kx_lm_dlg;

inline constexpr int32_t kKXViewEntries = 38;
inline constexpr int32_t kKXOwnViews = 20;
inline constexpr int32_t kKXFirstOwnView = 5070, kKXLastOwnView = 6069;
inline constexpr int32_t kKXCodeEntries = 30;

struct kx_view_entry {
  int32_t code = -1;
  int32_t text_index = -1;
  TXString image;
  TXString text;
  bool separator = false;
  bool standard_views = false;
};

struct kx_view_list {
  int32_t count = 0;
  std::array<kx_view_entry, kKXOwnViews> entries;

  void reset() { *this = kx_view_list(); }
  bool add(const kx_view_entry& e);
  bool add_separator();
  bool add_standard_views();
  // The lowest free own code; -9876 when the list is full or every code is
  // taken (nothing is added then).
  int32_t add_own_view(const TXString& text, const TXString& image);
  int32_t free_own_code() const;
};

struct kx_view_popup_info {
  int32_t current_code = 7;
  int32_t control_id = -1;
  int32_t group_index = -1;
  int32_t slot = -1;
  bool enabled = true;
  int32_t entry_count = 0;
  std::array<kx_view_entry, kKXViewEntries> entries;
  kx_view_list own;
  bool has_own_list = false;

  // A new or reset group offers the fifteen standard views.
  kx_view_popup_info() { add_standard_views(); }
  void reset() { *this = kx_view_popup_info(); }
  void clear_entries();
  void add_standard_views();
  void add_entry(int32_t code, const TXString& image, int32_t textIndex);
  void rebuild_from_own_list();
  void fill(kx_lm_dlg* dialog);
  int32_t selected_code(kx_lm_dlg* dialog) const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};

struct kx_code_popup_info {
  int16_t value = 0;
  bool enabled = true;
  int32_t control_id = -1;
  int32_t slot = -1;
  int32_t group_index = -1;
  int32_t entry_count = 0;
  std::array<int32_t, kKXCodeEntries> codes;

  kx_code_popup_info() { codes.fill(-1); }
  void reset() { *this = kx_code_popup_info(); }
  void add_host_text(kx_lm_dlg* dialog, int16_t list, int16_t index, int32_t code);
  void add_separator(kx_lm_dlg* dialog);
  // The mode list: the entries of host string list 4070 with their values
  // and separators; the last group only when preference 240 is set.
  void fill_host_list(kx_lm_dlg* dialog);
  void set_value_from_index(int32_t i);
  int32_t index_of_value() const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};

// The value of a code pull-down as it passes between dialog and caller.
struct kx_short_value {
  int16_t value = 0;

  void reset() { value = 0; }
  int16_t get() const { return value; }
  void set(int16_t v) { value = v; }
};

// A mode pop-up of the KX dialog.
using kx_mode_popup = kx_code_popup_info;

// The text line-spacing pull-down: its last entry is the custom spacing.
struct kx_line_spacing_popup_info {
  text_zabst_kram14 spacing;
  int32_t control_id = -1;
  int32_t check_id = -1;
  int32_t key = -1;
  bool enabled = true;
  bool list_built = false;
  int16_t entry_count = 4;

  kx_line_spacing_popup_info() { reset(); }
  void reset();
  // The last entry's text: with the custom entry chosen the spacing's own
  // text for that choice (choice 4 with a value above 0 adds the value in
  // brackets), else the entry's text alone.
  void custom_entry_text(CallBackBlock* host, TXString& out) const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};

// The text-alignment pull-down, with its optional apply check box.
struct kx_text_align_popup_info {
  text_adj_kram14 alignment;
  int32_t control_id = -1;
  int32_t check_id = -1;
  int32_t key = -1;
  bool enabled = true;

  kx_text_align_popup_info() { reset(); }
  void reset();
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};
