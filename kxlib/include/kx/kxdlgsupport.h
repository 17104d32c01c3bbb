// The small records of KX dialogs that the dialog base keeps per dialog: the
// size memory (dialog size, list column widths and sorting, kept in the
// host's saved settings), the focus memo of the focus stack, a value with
// its text, a rectangle, a registered pull-down's shown entries, and the
// event record every KX dialog hook receives.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxerror.h"
#include "ydfc/ui/YDControl.h"

class kx_lm_dlg;

// ---- size memory ----

inline constexpr int32_t kKXSizeSaferLists = 12;
inline constexpr int32_t kKXSizeSaferColumns = 12;

class size_safer {
 public:
  size_safer() { size_safer::reset(); }
  virtual ~size_safer() = default;
  virtual void reset();
  virtual void nothing() {}

  void register_lists(kxerror& error, const int16_t ids[kKXSizeSaferLists],
                      const int16_t columnCounts[kKXSizeSaferLists], int16_t key);
  void save(kxerror& error, CallBackBlock* host) const;
  void load(kxerror& error, CallBackBlock* host);
  // Dialog closing (store) or set-up (restore).
  void transfer(CallBackBlock* host, bool store, int32_t dialog);
  void store_with_defaults(CallBackBlock* host, const int16_t widths[kKXSizeSaferLists][kKXSizeSaferColumns],
                           int16_t width, int16_t height, const int16_t sortColumns[kKXSizeSaferLists],
                           const int16_t sortDirections[kKXSizeSaferLists]);
  // This record's defaults for the dialog's size memory: the key goes into
  // both; when the dialog remembers a width above 0 nothing else changes,
  // else the defaults that are not negative replace what it remembers and
  // the result is stored.
  void apply_defaults(kx_lm_dlg* dialog, int16_t key);
  // The same after the dialog's size memory is reset, given this record's
  // lists (ids of 0 or more) and switched on.
  void register_and_apply_defaults(kx_lm_dlg* dialog, int16_t key);
  // The data name: entry key of the name table with ' ', ',' and '/' made '_'.
  TXString data_name(CallBackBlock* host) const;

  // Defaults (a record of defaults is a size_safer too).
  void set_list_count(int16_t n);
  void set_list_id(int32_t i, int16_t id);
  void set_column_width(int32_t i, int32_t j, int16_t width);
  void set_column_count(int32_t i, int16_t count);
  void set_sort(int32_t i, int16_t column, int16_t direction);
  void set_dialog_size(int16_t width, int16_t height);

  int16_t list_id[kKXSizeSaferLists];
  int16_t column_width[kKXSizeSaferLists][kKXSizeSaferColumns];
  int16_t dialog_width, dialog_height;
  int16_t sort_column[kKXSizeSaferLists];
  int16_t sort_direction[kKXSizeSaferLists];
  int16_t list_count;
  int16_t column_count[kKXSizeSaferLists];
  int16_t key;
};

class size_safer_data : public size_safer {
 public:
  size_safer_data() { size_safer_data::reset(); }
  void reset() override { size_safer::reset(); }
};

// ---- focus memo ----

struct kx_focus_memo {
  int32_t item = -1;
  bool flag = false;
  int32_t start = -1;
  int32_t end = -1;

  void reset() { *this = kx_focus_memo(); }
  void save(CallBackBlock* host, int32_t dialog);
  // Gives the saved control the focus back (unless forced, only while it is
  // visible and enabled) and its selection; the memo is empty afterwards.
  void restore(CallBackBlock* host, int32_t dialog, bool force);
  void restore_unforced(CallBackBlock* host, int32_t dialog) { restore(host, dialog, false); }
  bool equals(const kx_focus_memo& other) const {
    return item == other.item && start == other.start && end == other.end;
  }
};
void kx_save_focus(kx_focus_memo& entry, CallBackBlock* host, int32_t dialog);
void kx_restore_focus(kx_focus_memo& entry, CallBackBlock* host, int32_t dialog, bool forced);

// ---- values and rectangles ----

struct kx_value_text {
  int32_t id = -1;
  double value = -9876.0;
  TXString text;

  kx_value_text() = default;
  kx_value_text(double v, const TXString& t, int32_t i) : id(i), value(v), text(t) {}
  void reset() { *this = kx_value_text(); }
  bool text_equals(const TXString& other) const { return text.Equal(other); }
};

struct kx_rect_info {
  bool valid = false;
  int32_t left = -1, top = -1, right = -1, bottom = -1;

  void reset() { *this = kx_rect_info(); }
  void set(int32_t l, int32_t t, int32_t r, int32_t b) {
    valid = true;
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  // The four sides, -1 each when invalid.
  void get(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const {
    l = valid ? left : -1;
    t = valid ? top : -1;
    r = valid ? right : -1;
    b = valid ? bottom : -1;
  }
  int32_t width() const { return valid ? right - left : -1; }
  int32_t height() const { return valid ? (top > bottom ? top - bottom : bottom - top) : -1; }
  int32_t centre_x() const { return valid ? (left + right) / 2 : -1; }
  int32_t centre_y() const { return valid ? (bottom > top ? bottom - (bottom - top) / 2 : bottom) : -1; }
};

// ---- colours ----

// A colour of three components; a negative component is undefined and no
// conversion touches it.
struct kx_rgb {
  int32_t red = 0, green = 0, blue = 0;

  kx_rgb() = default;
  kx_rgb(int32_t r, int32_t g, int32_t b) : red(r), green(g), blue(b) {}
  kx_rgb(double r, double g, double b) : red(int32_t(r)), green(int32_t(g)), blue(int32_t(b)) {}
  // Red in bits 0-7, green 8-15, blue 16-23.
  static kx_rgb from_packed(uint32_t packed) {
    return kx_rgb(int32_t(packed & 0xFF), int32_t((packed >> 8) & 0xFF), int32_t((packed >> 16) & 0xFF));
  }
  void get(int32_t& r, int32_t& g, int32_t& b) const {
    r = red;
    g = green;
    b = blue;
  }
  bool equals(const kx_rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
  void scale(double factor);
  // 8-bit components to 16 bits (times 257).
  void to_16_bit() { scale(257.0); }
};

struct kx_rgb_table {
  kx_rgb entries[60];
  int16_t flags[30];
  bool eight_bit = true;
  bool sixteen_bit = false;

  kx_rgb_table() { reset(); }
  void reset();
  void set(int32_t i, double r, double g, double b);
  void set_flag(int32_t i, int16_t value);
  int16_t flag(int32_t i) const { return i >= 0 && i < 30 ? flags[i] : int16_t(1); }
  // Converts every entry once; later calls change nothing.
  void to_16_bit();
};

// A control that follows the dialog's size (the dialog keeps at most 12).
struct kx_resize_info {
  int32_t item = -1;
  int32_t counters[4] = {0, 0, -1, -1};
  int16_t mode = 0;
  int16_t dialog_width = -1, dialog_height = -1;
  int16_t dialog_width_now = -1, dialog_height_now = -1;
  struct Pair {
    bool flag = true;
    int16_t value = -1;
  } pairs[12];
  int32_t width = -1, height = -1;
  int16_t value = -1;
  double scale = 1.0;

  void reset() { *this = kx_resize_info(); }
  void reset_counters() {
    counters[0] = counters[1] = 0;
    counters[2] = counters[3] = -1;
  }
  bool has_value() const { return value >= 0; }
  void set_scale(double s) { scale = s; }
};

// The 18 control ids of a fill group; the fifteenth is its class pop-up.
struct kx_fill_controls {
  int32_t ids[18];

  kx_fill_controls() { reset(); }
  void reset() {
    for (int32_t& id : ids) id = -1;
  }
  void set(const int32_t (&in)[18]) {
    for (int i = 0; i < 18; ++i) ids[i] = in[i];
  }
  static bool id_covered(int32_t mine, int32_t other) { return other > 0 || mine < 1; }
  // Every control this group has (the class pop-up aside), the other has.
  bool covers(const kx_fill_controls* other) const;
};

// ---- the temporary-object marker ----

// A block "KXAC" of 85 bytes whose byte 84 holds the marker's value.
bool kx_marker_write(uint8_t value, KDObjectHandle object);
bool kx_marker_read(uint8_t& out, KDObjectHandle object);
bool kx_marker_remove_block(KDObjectHandle object);
bool kx_marker_delete_object(KDObjectHandle object);
// Deletes every marked object of the document header's auxiliary list and,
// recursively, of the containers' members.
void kx_marker_purge(CallBackBlock* host);

// ---- pull-down slot ----

inline constexpr int32_t kKXPopupFlags = 250;

// Which entries of a string-table pull-down are in the control, and the
// translation between an entry's index in the full list ("logical") and its
// index in the control.
struct kx_popup_slot {
  int32_t item = -1;
  TXString label;
  TXString table;
  int32_t reserved = 0;
  int32_t entry_count = 0;
  int32_t shown_count = 0;
  bool shown[kKXPopupFlags];
  bool count_mismatch = false;
  int32_t mismatch_count = -1;
  bool images = false;  // entries carry an image name behind the text
  bool placeholder = false;

  kx_popup_slot() { reset(); }
  void reset();
  bool is_shown(int32_t entry) const { return entry >= kKXPopupFlags || entry < 0 || shown[entry]; }
  void set_shown(int32_t entry, bool on) {
    if (entry >= 0 && entry < kKXPopupFlags) shown[entry] = on;
  }
  void set_all_shown(bool on);
  // Some entry of the list is hidden (entries from 250 on never are).
  bool any_hidden() const;
  bool all_shown() const { return !any_hidden(); }
  // A list whose every entry is hidden.
  bool none_shown() const;
  bool with_images() const { return images; }
  void set_with_images(bool on) { images = on; }
  // Only the entries of the list count: an index past its end moves down by
  // the hidden entries before it and is never hidden itself.
  int32_t full_to_shown(int32_t full) const;
  // The index unchanged when nothing is hidden or fewer entries are shown.
  int32_t shown_to_full(int32_t index) const;
};

// ---- text functions of the dialog items ----

// Appends (after the separator when out is not empty) the name of text-style
// combination t from table 14524 when all bits of t are in styleBits.
void kx_text_style_name(CallBackBlock* host, TXString& out, int32_t styleBits, int32_t t, const TXString& separator);
// Combination -> entry of table 14524 and back.
int32_t kx_text_style_entry(int32_t t);
int32_t kx_text_style_from_entry(int32_t entry);
// "label\'image'" -> label and image (quotes dropped); other texts unchanged.
void kx_split_image_suffix(const TXString& text, TXString& label, TXString& image);
void kx_format_value(TXString& out, const TXString& format, int16_t value);
void kx_format_value(TXString& out, const TXString& format, int32_t value);
void kx_format_value(TXString& out, const TXString& format, int64_t value);
// *n times the factor, truncated toward zero, for *n of 0 or more.
int32_t kx_scale_int(int32_t* n, double factor);

// ---- the event record ----

inline constexpr int32_t kKXEventSetUp = -12605;
inline constexpr int32_t kKXEventSetDown = -12607;
inline constexpr int32_t kKXEvent12608 = -12608;

struct kx_dlg_event {
  int32_t item = -1;
  void* data = nullptr;
  int32_t value = 0;  // the state
  YDFC::YDUI::YDDialogEventArgs args;
  int64_t reserved = 0;
  int32_t kind = -9876;  // the detail code
  int32_t column = -1;   // value a
  int32_t list_row = -1;
  bool handled = false;  // the switch
  kx_lm_dlg* dialog = nullptr;
  int32_t list_index = -1;  // value b
  int16_t point[2] = {-9876, -9876};
  bool flags_cd[2] = {false, false};
  int64_t key = 0;  // the host's data
  int16_t wheel[2] = {-9876, -9876};

  int32_t data_value() const { return data ? *static_cast<const int32_t*>(data) : 0; }
  bool is_state_0() const { return value == 0; }
  bool is_state_1() const { return value == 1; }
  int32_t detail() const { return kind; }
  void set_detail(int32_t k) { kind = k; }
  int32_t value_a() const { return column; }
  void set_value_a(int32_t v) { column = v; }
  int32_t row() const { return list_row; }
  void set_row(int32_t r) { list_row = r; }
  bool switch_flag() const { return handled; }
  void set_switch_flag(bool on) { handled = on; }
  bool flag_c() const { return flags_cd[0]; }
  bool flag_d() const { return flags_cd[1]; }
  bool is_detail_m2() const { return kind == -2; }
  bool is_detail_m4() const { return kind == -4; }
  bool is_detail_m5() const { return kind == -5; }
  bool is_detail_m7() const { return kind == -7; }
  bool is_detail_m8() const { return kind == -8; }
  bool is_detail_m10() const { return kind == -10; }
  bool is_detail_m111() const { return kind == -111; }
  bool is_detail_m113() const { return kind == -113; }
  bool is_detail_m130() const { return kind == -130; }
  bool is_detail_m131() const { return kind == -131; }
  bool is_detail_m4_m7_m8() const { return kind == -4 || kind == -7 || kind == -8; }
  // The stored pointer position, zero-extended.
  void position(int* x, int* y) const {
    if (x) *x = uint16_t(point[0]);
    if (y) *y = uint16_t(point[1]);
  }
  void set_position(int16_t x, int16_t y) {
    point[0] = x;
    point[1] = y;
  }
  // The stored position plus the left and top of the event's control, when
  // the dialog knows the control's rectangle; else the stored position.
  void position_in_dialog(int* x, int* y) const;
  // The position less the control's left and top (when known), stored as
  // 16-bit values.
  void set_position_from_dialog(int x, int y);
};
void init_event(kx_dlg_event& e);
// The same values on an existing record, its event arguments and its
// handled flag untouched.
void reset_event(kx_dlg_event& e);

// ---- small value records ----

struct kx_ref_triple {
  int32_t first = -1;
  int64_t reference = 0;
  int32_t second = -1;

  kx_ref_triple() = default;
  void reset() { *this = kx_ref_triple(); }
};

// Up to four pairs of reals.
struct kx_pair_list4 {
  int16_t count = 0;
  double a[4] = {0.001, 0.001, 0.001, 0.001};
  double b[4] = {0.001, 0.001, 0.001, 0.001};

  // A negative count is taken as 0; a fifth pair is not stored.
  void add(double first, double second) {
    if (count < 0) count = 0;
    if (count > 3) return;
    a[count] = first;
    b[count] = second;
    ++count;
  }
};
