/*
 * Holds a two-level tree, nodes with rows below them, in arrays of fixed size and works out which
 * line of the displayed list belongs to which entry. Nodes and rows are only appended, and clear()
 * empties both together, so an index stays valid until then. Line numbers are not stored but
 * counted from headers and open nodes each time, which is why line_to_position and line_count must
 * follow the same rule. The remaining code supplies column titles, line weight texts and column
 * widths.
 */
#include "kx/kxtreelist.h"

#include <cstdio>
#include <vector>

#include "HostRoutines.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxstyletexts.h"

void kx_tree_node::reset() {
  index = -1;
  children.fill(-1);
  has_header = true;
  child_count = 0;
  open = true;
  name.Clear();
  kind = 0;
  option = false;
  first_id = -1;
  second_id = -1;
  column_flags = 0;
  extra = 0;
}

// A header is shown as a row too: its key is the node's second_id and its value the node's
// column_flags.
void kx_tree_node::to_row(kx_tree_row& row) const {
  row.reset();
  row.text = name;
  row.key = second_id;
  row.value = column_flags;
}

void kx_list_columns::reset() {
  static const int16_t kDefaults[12] = {40, 140, 140, 70, 70, 90, 90, 140, 100, -1, 30, 90};
  // Entries 12 to 19 have no default and get -1, like entry 9 in the table.
  for (int i = 0; i < 20; ++i) widths[i] = i < 12 ? kDefaults[i] : int16_t(-1);
}

void kx_tree_list::reset() {
  id = -1;
  control_id = -1;
  clear_column_positions();
  clear();
  m_needs_rebuild = true;
  default_widths.reset();
  column_flags = 0;
  image_ids.fill(-1);
  for (TXString& t : texts) t.Clear();
  all_open = false;
  enabled = true;
  options.reset();
}

// Drops the contents only; ids, options, widths and cached titles stay, and reset() is what clears
// those.
void kx_tree_list::clear() {
  node_count = 0;
  for (kx_tree_node& n : nodes) n.reset();
  row_count = 0;
  for (kx_tree_row& r : rows) r.reset();
}

// Returns the index of the new node, which add_row needs, or -1 when the row is null or the array
// is full.
int32_t kx_tree_list::add_node(const kx_list_row* d) {
  if (!d || node_count >= kKXTreeNodes) return -1;
  kx_tree_node& n = nodes[size_t(node_count)];
  n.reset();
  n.open = d->open;
  n.name = d->text;
  n.kind = d->kind;
  n.option = d->option;
  n.first_id = d->first_id;
  n.second_id = int16_t(d->second_id);
  n.column_flags = d->column_flags;
  n.extra = d->extra;
  n.index = node_count;
  n.has_header = !n.name.IsEmpty();
  // A node without a header cannot be closed: its rows would be unreachable.
  if (!n.has_header) n.open = true;
  return node_count++;
}

int32_t kx_tree_list::add_node_text(CallBackBlock*, const TXString& name, bool open) {
  kx_list_row d;
  d.text = name;
  d.open = open;
  return add_node(&d);
}

int32_t kx_tree_list::add_node_string(CallBackBlock* host, int16_t fileCode, int32_t index, bool open) {
  TXString name;
  kx_get_string_ids(host, name, fileCode, index);
  return add_node_text(host, name, open);
}

// Rows of all nodes share one array, and a node lists their indexes. Rows added to nodes 0, 1 and
// 0 give node 0 the children 0 and 2. All limits are checked before anything is written, so a
// result of -1 leaves the tree unchanged.
int32_t kx_tree_list::add_row(CallBackBlock*, int32_t node, int32_t value, int16_t key, const TXString& text) {
  if (row_count >= kKXTreeRows || node < 0 || node >= node_count) return -1;
  kx_tree_node& n = nodes[size_t(node)];
  if (n.child_count >= kKXTreeChildren) return -1;
  kx_tree_row& r = rows[size_t(row_count)];
  r.reset();
  r.id = row_count;
  r.value = value;
  r.text = text;
  r.key = key;
  r.under_header = n.has_header;
  n.children[size_t(n.child_count++)] = row_count;
  return row_count++;
}

int32_t kx_tree_list::add_row_string(CallBackBlock* host, int32_t node, int32_t value, int16_t key,
                                     int16_t fileCode, int32_t index) {
  TXString text;
  kx_get_string_ids(host, text, fileCode, index);
  return add_row(host, node, value, key, text);
}

void kx_tree_list::line_to_position(int32_t line, int32_t& node, int32_t& child) const {
  node = child = -1;
  if (line < 0) return;
  int32_t at = 0;
  for (int32_t i = 0; i < node_count; ++i) {
    const kx_tree_node& n = nodes[size_t(i)];
    if (n.has_header) {
      if (at == line) {
        node = i;
        return;
      }
      ++at;
    }
    if (n.open || all_open) {
      // Smaller lines have already returned, so line is at least at here and the difference cannot
      // be negative.
      if (line < at + n.child_count) {
        node = i;
        child = line - at;
        return;
      }
      at += n.child_count;
    }
  }
}

// Answers for header lines only; the line of a row gives null.
kx_tree_node* kx_tree_list::line_to_node(int32_t line) {
  int32_t node = -1, child = -1;
  line_to_position(line, node, child);
  return node >= 0 && child < 0 ? &nodes[size_t(node)] : nullptr;
}

// Keys of 0 or less are never found, so rows that need no lookup can share them. Among equal keys
// the row added first wins.
kx_tree_row* kx_tree_list::find_row(int16_t key) {
  if (key <= 0) return nullptr;
  for (int32_t i = 0; i < row_count; ++i)
    if (rows[size_t(i)].key == key) return &rows[size_t(i)];
  return nullptr;
}

// Counts by the rule of line_to_position; the example there gives 5 lines.
int32_t kx_tree_list::line_count() const {
  int32_t lines = 0;
  for (int32_t i = 0; i < node_count; ++i) {
    const kx_tree_node& n = nodes[size_t(i)];
    if (n.has_header) ++lines;
    if (n.open || all_open) lines += n.child_count;
  }
  return lines;
}

namespace {
constexpr const char* kAttributeStrings = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
constexpr const char* kMiscStrings = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
}  // namespace

void kx_tree_list::column_title(int32_t title, CallBackBlock* host, TXString& out) {
  static const int16_t kIndexes[10] = {14, 35, 4, 10, 9, 2, 30, 29, 31, 37};
  out.Clear();
  if (title < 0 || title >= 10) return;
  // Each title is fetched once and kept in texts until reset() clears it; one that comes back
  // empty is fetched again on the next call.
  TXString& cached = texts[size_t(title)];
  if (cached.IsEmpty())
    kx_get_string_nr(host, cached, TXString(title == 9 ? kMiscStrings : kAttributeStrings), kIndexes[title]);
  out = cached;
}

void kx_tree_list::line_weight_text(CallBackBlock* host, int16_t weight, TXString& out) {
  out.Clear();
  int16_t unit = kx_get_preference_short(host, 50);
  if (unit < 1 || unit > 3) unit = 1;
  TXString number;
  kx_line_weight_text(weight, unit, number);
  // The unit picks the text into which the number is inserted. The decimal separator is adapted
  // last, so that the inserted number is covered too.
  column_title(unit == 1 ? 7 : unit == 2 ? 6 : 8, host, out);
  kx_insert_params(out, number);
  kx_use_locale_decimal_separator(host, out);
}

// Fills byOrder by the sequence of nodes and byPosition by first_id: an open first node with
// first_id 2 sets byOrder[0] and byPosition[2]. Nodes without a header count as not shown although
// they are open. The count is the number of nodes looked at, not of those shown.
void kx_tree_list::shown_flags(int16_t capacity, bool* byOrder, bool* byPosition, int16_t* count) const {
  if (count) *count = 0;
  if (!byOrder || !byPosition || !count) return;
  for (int16_t i = 0; i < capacity; ++i) byOrder[i] = byPosition[i] = false;
  for (int32_t i = 0; i < node_count && *count < capacity; ++i) {
    const kx_tree_node& n = nodes[size_t(i)];
    const bool shown = n.has_header && n.open;
    byOrder[*count] = shown;
    ++*count;
    if (n.first_id >= 0 && n.first_id < capacity) byPosition[n.first_id] = shown;
  }
}

void kx_tree_list::column_widths(CallBackBlock* host, int32_t item, kx_list_columns* out) const {
  if (!out) return;
  out->reset();
  // Translates an index of column_positions into an entry of widths. The two differ from 8 on: 8
  // goes to entry 11 and 9 to entry 8.
  static const int32_t kEntryOf[11] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 8, 10};
  int16_t columns = 0;
  // The first call passes no buffer and only asks for the number of columns; the second fills the
  // widths.
  kx_dlg_get_column_widths(host, item, id, nullptr, &columns);
  if (columns <= 0) return;
  std::vector<int16_t> widths(size_t(columns), -1);
  kx_dlg_get_column_widths(host, item, id, widths.data(), &columns);
  // The second call writes columns again, so the loop is also held to the size of the buffer.
  // Entries whose column is not found keep the defaults from reset().
  for (int32_t i = 0; i < columns && size_t(i) < widths.size(); ++i)
    for (int32_t k = 0; k < 11; ++k)
      if (column_positions[size_t(k)] == i) out->widths[kEntryOf[k]] = widths[size_t(i)];
}
