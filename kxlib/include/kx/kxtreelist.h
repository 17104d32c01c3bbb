// A list browser of a KX dialog shown as a two-level tree: group lines
// (nodes) that open and close, each with up to 1000 child rows. The store
// keeps at most 60 nodes and 3000 rows and maps a line of the control to its
// node and child; the dialog base fills the control from it and opens or
// closes a node when its header line is clicked.
#pragma once

#include <array>
#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

inline constexpr int32_t kKXTreeNodes = 60;
inline constexpr int32_t kKXTreeChildren = 1000;
inline constexpr int32_t kKXTreeRows = 3000;

struct kx_tree_row {
  TXString text;
  int32_t value = 0;
  int32_t id = -1;
  bool under_header = true;
  int16_t key = -1;
  void reset() { *this = kx_tree_row(); }
};

struct kx_list_row {
  bool open = true;
  TXString text;
  int32_t kind = 0;
  bool option = false;
  int32_t first_id = -1;
  int32_t second_id = -1;
  int32_t column_flags = 0;
  int32_t extra = 0;

  void reset() { *this = kx_list_row(); }
  const TXString& get_text() const { return text; }
  void set_text(const TXString& t) { text = t; }
  void clear_text() { text.Clear(); }
  bool has_text() const { return !text.IsEmpty(); }
  void set_kind(int32_t k) { kind = k; }
  void set_first_id(int32_t i) { first_id = i; }
  void set_second_id(int32_t i) { second_id = i; }
  void set_column_flags(int32_t f) { column_flags = f; }
  void set_first_byte(bool b) { open = b; }
};

struct kx_tree_node {
  int32_t index = -1;
  std::array<int32_t, kKXTreeChildren> children;
  bool has_header = true;
  int32_t child_count = 0;
  bool open = true;
  TXString name;
  int32_t kind = 0;
  bool option = false;
  int32_t first_id = -1;
  int16_t second_id = -1;
  int32_t column_flags = 0;
  int32_t extra = 0;

  kx_tree_node() { reset(); }
  void reset();
  const TXString& get_name() const { return name; }
  void set_name(const TXString& n) { name = n; }
  bool is_open() const { return open; }
  void set_open(bool o) { open = o; }
  void to_row(kx_tree_row& row) const;
};

struct kx_tree_options {
  bool show_a = false;
  bool show_b = false;
  TXString title_a;
  bool flag1 = false;
  bool show_c = true;
  TXString main_title;
  TXString title_c;
  bool flag2 = false;

  void reset() { *this = kx_tree_options(); }
  void set_column_a(bool show, const TXString& title) {
    show_a = show;
    title_a = show ? title : TXString();
  }
  void set_column_b(bool show) { show_b = show; }
  void set_column_c(bool show, const TXString& title) {
    show_c = show;
    title_c = title;
  }
  void set_main_title(const TXString& t) { main_title = t; }
};

struct kx_list_columns {
  int16_t widths[20];
  kx_list_columns() { reset(); }
  // The dialog's default widths.
  void reset();
  void reset_unset() {
    for (int16_t& w : widths) w = -1;
  }
};

class kx_tree_list {
 public:
  kx_tree_list() { reset(); }
  void reset();
  void clear();
  void clear_column_positions() { column_positions.fill(-1); }

  int32_t add_node(const kx_list_row* description);
  int32_t add_node_text(CallBackBlock* host, const TXString& name, bool open);
  int32_t add_node_string(CallBackBlock* host, int16_t fileCode, int32_t index, bool open);
  int32_t add_row(CallBackBlock* host, int32_t node, int32_t value, int16_t key, const TXString& text);
  int32_t add_row_string(CallBackBlock* host, int32_t node, int32_t value, int16_t key, int16_t fileCode,
                         int32_t index);
  void line_to_position(int32_t line, int32_t& node, int32_t& child) const;
  kx_tree_node* line_to_node(int32_t line);
  kx_tree_row* find_row(int16_t key);
  // The number of lines the control shows.
  int32_t line_count() const;

  // Attribute columns: the cached titles (0 to 9), a line weight in mils
  // as text in the user's unit (preference 50), the shown flags of the nodes
  // by order and by their first id, and the column widths of the control.
  void column_title(int32_t title, CallBackBlock* host, TXString& out);
  void line_weight_text(CallBackBlock* host, int16_t weight, TXString& out);
  void shown_flags(int16_t capacity, bool* byOrder, bool* byPosition, int16_t* count) const;
  // The widths of the attribute columns: the defaults, then the widths the
  // store's list control (its id) shows in the dialog given as item.
  void column_widths(CallBackBlock* host, int32_t item, kx_list_columns* out) const;
  bool has_column_bit_1() const { return column_flags & 0x1; }
  bool has_column_bits_2_to_16() const { return column_flags & 0x1E; }
  bool has_column_bit_32() const { return column_flags & 0x20; }
  bool has_column_bit_64() const { return column_flags & 0x40; }
  bool has_column_bit_128() const { return column_flags & 0x80; }
  bool has_column_bit_256() const { return column_flags & 0x100; }
  bool has_column_bit_512() const { return column_flags & 0x200; }
  bool has_column_bit_10000() const { return column_flags & 0x10000; }
  bool has_column_bit_20000() const { return column_flags & 0x20000; }

  bool needs_rebuild() const { return m_needs_rebuild; }
  void set_needs_rebuild(bool on) { m_needs_rebuild = on; }

  int32_t node_count = 0;
  std::array<kx_tree_node, kKXTreeNodes> nodes;
  int32_t row_count = 0;
  std::array<kx_tree_row, kKXTreeRows> rows;
  kx_tree_options options;
  std::array<TXString, 10> texts;
  int32_t id = -1;
  int32_t control_id = -1;
  std::array<int16_t, 5> image_ids;
  bool all_open = false;
  bool enabled = true;
  // Roles of column_positions.
  enum { kNodeColumn, kNameColumn, kClassColumn, kFillColumn, kPenColumn, kStyleColumn, kWeightColumn,
         kTextureColumn, kOpacityColumn, kTextColumn, kCheckColumn };
  std::array<int32_t, 11> column_positions;
  int32_t column_flags = 0;
  kx_list_columns default_widths;

 private:
  bool m_needs_rebuild = true;
};

// Image names of the node lines and attribute cells, in the order the
// control is given them: closed node, open node, from class, tick, blank.
inline constexpr const char* kKXTreeImages[5] = {
    "RUZovededIzedodizu1/Images/knoten_zu.png", "RUZovededIzedodizu1/Images/knoten_auf.png",
    "Yardlow/Images/Standard Images/FromClass.png", "Yardlow/Images/Standard Images/Checkmark.png",
    "Yardlow/Images/Standard Images/Blank.png"};
// Where each image's host id is kept: the open node's first, then the
// closed node's, from class, tick and blank.
inline constexpr size_t kKXTreeImageSlots[5] = {1, 0, 2, 3, 4};
