// The item rectangles of a KX dialog and the moves, resizes and alignments
// made on them after the host's layout.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"

// Asks the host for the rectangle and refreshes the cached record. On failure the record is reset,
// so that no old position passes for a current one. A negative right edge counts as failure too.
bool kx_lm_dlg::load_item_info(int32_t item) {
  if (item < 1 || item >= kKXCachedItems) return false;
  // The table is created on first need, so the record functions can be called in any order.
  if (!m_item_rects) m_item_rects = std::make_unique<std::array<kx_rect_info, kKXCachedItems>>();
  kx_rect_info& r = (*m_item_rects)[size_t(item)];
  FindControl(item);
  int32_t l = 0, t = 0, rt = 0, b = 0;
  if (!JD_GetItemRect(m_host, m_dialog_id, item, &l, &t, &rt, &b) || rt < 0) {
    r.reset();
    return false;
  }
  r.set(l, t, rt, b);
  return true;
}

// Hands out the cached record without loading it, so its valid flag must be checked first. The
// pointer leads into the dialog's own table and must not be freed. Index 0 is allowed here,
// although load_item_info refuses it.
kx_rect_info* kx_lm_dlg::get_item_info(int32_t item) {
  if (item < 0 || item >= kKXCachedItems) return nullptr;
  if (!m_item_rects) m_item_rects = std::make_unique<std::array<kx_rect_info, kKXCachedItems>>();
  return &(*m_item_rects)[size_t(item)];
}

// The range is cut to the items the table can hold, and single failures do not stop the loop. From
// 0 to 5 it loads items 1 to 5.
void kx_lm_dlg::load_item_info_range(int32_t first, int32_t last) {
  const int32_t end = std::min(last, kKXCachedItems - 1);
  for (int32_t item = std::max(first, 1); item <= end; ++item) load_item_info(item);
}

// Reset first, so after a failure the caller holds an invalid record instead of its former
// content.
bool kx_lm_dlg::get_item_layout_info(int32_t item, kx_rect_info& out) {
  out.reset();
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!get_item_rect(item, &l, &t, &r, &b)) return false;
  out.set(l, t, r, b);
  return true;
}

// The base of nearly all functions below. Each pointer may be null when that edge is not wanted,
// and wanted edges are -1 on failure.
bool kx_lm_dlg::get_item_rect(int32_t item, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  for (int32_t* p : {left, top, right, bottom})
    if (p) *p = -1;
  if (item < 1 || item >= kKXCachedItems) return false;
  // The host is asked only when no valid record exists. Code that moves or resizes a control by
  // another way must therefore call load_item_info afterwards, or all later alignment works with
  // the old place.
  if (!m_item_rects || !(*m_item_rects)[size_t(item)].valid)
    if (!load_item_info(item)) return false;
  const kx_rect_info& r = (*m_item_rects)[size_t(item)];
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
  return true;
}

namespace {
// The control's rectangle as a record; invalid when the dialog does not know it.
kx_rect_info ItemRect(kx_lm_dlg& d, int32_t item) {
  kx_rect_info rect;
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (d.get_item_rect(item, &l, &t, &r, &b)) rect.set(l, t, r, b);
  return rect;
}
}  // namespace

int32_t kx_lm_dlg::get_item_center_x(int32_t item) { return ItemRect(*this, item).centre_x(); }

int32_t kx_lm_dlg::get_item_center_y(int32_t item) { return ItemRect(*this, item).centre_y(); }

// Reloads the record after the move, which lets several moves follow each other in one alignment.
// A zero offset costs no host call.
void kx_lm_dlg::move_item_by(int32_t item, int32_t dx, int32_t dy) {
  if (item < 1 || (dx == 0 && dy == 0)) return;
  JD_OffsetItem(m_host, m_dialog_id, item, dx, dy);
  load_item_info(item);
}

void kx_lm_dlg::set_item_rect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (item < 1 || !get_item_rect(item, &l, &t, &r, &b)) return;
  if (right - left != r - l || bottom - top != b - t) {
    // If the host refuses the size the item is not moved either, so it does not end up at the new
    // place with the old size.
    if (!JD_SetItemSize(m_host, m_dialog_id, item, right - left, bottom - top)) return;
    load_item_info(item);
    // The offset is taken from the rectangle read back after the resize, not from the one before
    // it.
    get_item_rect(item, &l, &t, &r, &b);
  }
  if (left != l || top != t) move_item_by(item, left - l, top - t);
}

// Anchors run row by row from 1 at the top left over 5 in the centre to 9 at the bottom right.
// Other numbers do nothing.
void kx_lm_dlg::move_item_anchor_to(int32_t item, int32_t x, int32_t y, int32_t anchor) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (anchor < 1 || anchor > 9 || !get_item_rect(item, &l, &t, &r, &b)) return;
  // Anchor 6, for example, gives column 5 % 3 = 2 and row 5 / 3 = 1: the right edge at half
  // height.
  const int32_t column = (anchor - 1) % 3, row = (anchor - 1) / 3;
  const int32_t ax = column == 0 ? l : column == 1 ? (l + r) / 2 : r;
  const int32_t ay = row == 0 ? t : row == 1 ? (t + b) / 2 : b;
  move_item_by(item, x - ax, y - ay);
}

// Moves a and leaves b in place. With centres at 40 and 100, a shifts right by 60. A negative
// centre on either side prevents the move.
void kx_lm_dlg::center_horizontally(int32_t a, int32_t b) {
  const int32_t ca = get_item_center_x(a), cb = get_item_center_x(b);
  if (ca >= 0 && cb >= 0) move_item_by(a, cb - ca, 0);
}

void kx_lm_dlg::center_vertically(int32_t a, int32_t b) {
  const int32_t ca = get_item_center_y(a), cb = get_item_center_y(b);
  if (ca >= 0 && cb >= 0) move_item_by(a, 0, cb - ca);
}

// Item a is the fixed reference. Unused ids may be passed, since move_item_by ignores any id below
// 1.
void kx_lm_dlg::center_vertically_all(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  for (int32_t item : {b, c, d, e, f}) center_vertically(item, a);
}

// Mode 0 moves the items to the rightmost right edge, mode 1 moves them to the rightmost left
// edge, and mode 2 brings the left edges there while the right edges stay, which changes the
// widths.
void kx_lm_dlg::align_edges(const int32_t* ids, int32_t n, int mode) {
  if (!ids || n < 1) return;
  std::vector<int32_t> items;
  for (int32_t i = 0; i < n; ++i)
    if (ids[i] > 0) items.push_back(ids[i]);
  // The target must be known before anything moves, hence two passes. Items without a rectangle
  // take no part in either.
  int32_t target = -1;
  for (int32_t item : items) {
    int32_t l = 0, r = 0;
    if (get_item_rect(item, &l, nullptr, &r, nullptr)) target = std::max(target, mode == 0 ? r : l);
  }
  if (target < 1) return;
  for (int32_t item : items) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (!get_item_rect(item, &l, &t, &r, &b)) continue;
    if (mode == 0 && r != target) move_item_by(item, target - r, 0);
    if (mode == 1 && l != target) move_item_by(item, target - l, 0);
    // With left edges at 20 and 35 the target is 35, and an item spanning 20..120 becomes 35..120.
    if (mode == 2 && l != target) set_item_rect(item, target, t, r, b);
  }
}

void kx_lm_dlg::align_right_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const int32_t ids[] = {a, b, c, d, e};
  align_edges(ids, 5, 0);
}
void kx_lm_dlg::align_right_edges(const int32_t* ids, int32_t n) { align_edges(ids, n, 0); }

void kx_lm_dlg::align_left_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const int32_t ids[] = {a, b, c, d, e};
  align_edges(ids, 5, 1);
}
void kx_lm_dlg::align_left_edges(const int32_t* ids, int32_t n) { align_edges(ids, n, 1); }

void kx_lm_dlg::stretch_left_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const int32_t ids[] = {a, b, c, d, e};
  align_edges(ids, 5, 2);
}
void kx_lm_dlg::stretch_left_edges(const int32_t* ids, int32_t n) { align_edges(ids, n, 2); }

// Gives all known items one common span from the largest left to the largest right edge, with top
// and bottom kept. Items at 10..90 and 20..80 both end at 20..90.
void kx_lm_dlg::align_columns(const int32_t (&ids)[8]) {
  int32_t left = -1, right = -1;
  for (int i = 0; i < 8; ++i) {
    if (i >= 2 && ids[i] < 1) continue;
    int32_t l = 0, r = 0;
    if (!get_item_rect(ids[i], &l, nullptr, &r, nullptr)) continue;
    left = std::max(left, l);
    right = std::max(right, r);
  }
  // Also catches the case that no item was found, where both are still -1.
  if (left >= right) return;
  for (int i = 0; i < 8; ++i) {
    if (i >= 2 && ids[i] < 1) continue;
    int32_t t = 0, b = 0;
    if (get_item_rect(ids[i], nullptr, &t, nullptr, &b)) set_item_rect(ids[i], left, t, right, b);
  }
}

// Changes the cached record only and makes no host call, so the control itself stays where it is.
// A later load_item_info of the item overwrites the record.
kx_rect_info* kx_lm_dlg::store_item_rect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (item < 0 || item >= kKXCachedItems) return nullptr;
  if (!m_item_rects) m_item_rects = std::make_unique<std::array<kx_rect_info, kKXCachedItems>>();
  kx_rect_info& record = (*m_item_rects)[size_t(item)];
  record.set(left, top, right, bottom);
  return &record;
}

// The inner rectangle lies one unit inside on each side: 10, 10, 110, 30 becomes 11, 11, 109, 29.
// An unknown item gives -1 on all edges, not a shrunken value.
bool kx_lm_dlg::get_item_inner_rect(int32_t item, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  const bool known = get_item_rect(item, &l, &t, &r, &b);
  if (known) ++l, ++t, --r, --b;
  if (left) *left = known ? l : -1;
  if (top) *top = known ? t : -1;
  if (right) *right = known ? r : -1;
  if (bottom) *bottom = known ? b : -1;
  return known;
}

bool kx_lm_dlg::get_item_inner_rect(int32_t item, kx_rect_info& out) {
  int32_t l = -1, t = -1, r = -1, b = -1;
  const bool known = get_item_inner_rect(item, &l, &t, &r, &b);
  out.reset();
  if (known) out.set(l, t, r, b);
  return known;
}

// Two less than the full size each way, to match the one unit that get_item_inner_rect takes off
// each side.
void kx_lm_dlg::get_item_inner_size(int32_t item, int32_t* width, int32_t* height) {
  int32_t w = -1, h = -1;
  get_item_size(item, &w, &h);
  if (width) *width = w - 2;
  if (height) *height = h - 2;
}

namespace {
// The values serve as indexes into the array e of the setters below, so the order left, top,
// right, bottom must stay.
enum Edge { kLeft, kTop, kRight, kBottom };
}  // namespace

// Setting one edge resizes the item, because the other three are read first and passed on
// unchanged. An item without a rectangle is left alone.
#define YD_KX_EDGE_SETTER(name, edge)                                  \
  void kx_lm_dlg::name(int32_t item, int32_t value) {                  \
    int32_t e[4] = {0, 0, 0, 0};                                       \
    if (item < 1 || !get_item_rect(item, &e[0], &e[1], &e[2], &e[3])) \
      return;                                                          \
    e[edge] = value;                                                   \
    set_item_rect(item, e[0], e[1], e[2], e[3]);                       \
  }
YD_KX_EDGE_SETTER(set_item_left, kLeft)
YD_KX_EDGE_SETTER(set_item_top, kTop)
YD_KX_EDGE_SETTER(set_item_right, kRight)
YD_KX_EDGE_SETTER(set_item_bottom, kBottom)
#undef YD_KX_EDGE_SETTER

void kx_lm_dlg::set_item_width(int32_t item, int32_t width) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  // A width that is right already returns early; otherwise the left edge stays and the right one
  // follows.
  if (item < 1 || !get_item_rect(item, &l, &t, &r, &b) || l + width == r) return;
  set_item_rect(item, l, t, l + width, b);
}

// A negative delta shrinks the item. A change that would leave a width below 1 is dropped
// entirely, not cut down: width 30 with delta -30 stays 30.
void kx_lm_dlg::grow_item_width(int32_t item, int32_t delta) {
  int32_t l = 0, r = 0;
  if (delta == 0 || item < 1 || !get_item_rect(item, &l, nullptr, &r, nullptr)) return;
  if (r - l + delta >= 1) set_item_width(item, r - l + delta);
}

// Only the bottom edge moves, so the top stays in line with its neighbours.
void kx_lm_dlg::grow_item_height(int32_t item, int32_t delta) {
  int32_t b = 0;
  if (delta == 0 || item < 1 || !get_item_rect(item, nullptr, nullptr, nullptr, &b)) return;
  set_item_bottom(item, b + delta);
}

// Counterpart of the edge setters: the whole item is shifted until the edge is at the value, and
// its size stays.
#define YD_KX_EDGE_MOVER(name, dx, dy)                                 \
  void kx_lm_dlg::name(int32_t item, int32_t value) {                  \
    int32_t l = 0, t = 0, r = 0, b = 0;                                \
    if (item < 1 || !get_item_rect(item, &l, &t, &r, &b)) return;      \
    move_item_by(item, dx, dy);                                        \
  }
// The offsets are written with value, l, t, r and b, which are names inside the macro body;
// renaming them there breaks these lines.
YD_KX_EDGE_MOVER(move_item_left_to, value - l, 0)
YD_KX_EDGE_MOVER(move_item_right_to, value - r, 0)
YD_KX_EDGE_MOVER(move_item_top_to, 0, value - t)
YD_KX_EDGE_MOVER(move_item_bottom_to, 0, value - b)
#undef YD_KX_EDGE_MOVER

void kx_lm_dlg::fit_rect_to_item(int32_t item, double& x1, double& y1, double& x2, double& y2) {
  // Widens the rectangle in one direction until it has the proportions of the item's inner area.
  // It only grows and keeps its centre, so what it enclosed stays visible. An unknown item or one
  // without inner width leaves it unchanged.
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (!get_item_rect(item, &l, &t, &r, &b)) return;
  const double w = double(r - l - 2), h = std::fabs(double(b - t - 2));
  if (w <= 0) return;
  const double aspect = h / w;
  // An item of 102 by 52 has the inner size 100 by 50 and aspect 0.5. For a rectangle 60 wide and
  // 40 high the needed width is 80, so x runs from -10 to 70 if it ran from 0 to 60.
  const double needed = std::fabs(y1 - y2) / aspect;
  if (x2 - x1 < needed) {
    const double centre = (x1 + x2) / 2;
    x1 = centre - needed / 2;
    x2 = centre + needed / 2;
  } else {
    const double height = aspect * (x2 - x1), centre = (y1 + y2) / 2;
    // The y axis may run either way, so the order of y1 and y2 is remembered and restored.
    const bool down = y1 > y2;
    y1 = down ? centre + height / 2 : centre - height / 2;
    y2 = down ? centre - height / 2 : centre + height / 2;
  }
}

void kx_lm_dlg::spread_apart(int32_t a, int32_t b, int32_t gap) { spread_apart_with(a, b, -1, -1, gap); }

// Makes room between a and b by moving both away from each other by the same amount. c travels
// with a and d with b, for instance labels that belong to them; ids below 1 are skipped.
void kx_lm_dlg::spread_apart_with(int32_t a, int32_t b, int32_t c, int32_t d, int32_t gap) {
  int32_t ra = 0, lb = 0;
  if (a == b || a < 1 || b < 1 || !get_item_rect(a, nullptr, nullptr, &ra, nullptr) ||
      !get_item_rect(b, &lb, nullptr, nullptr, nullptr))
    return;
  if (lb - ra >= gap) return;
  // With a ending at 100, b starting at 104 and a gap of 10, h is (10 + 100 - 104) / 2 = 3: a goes
  // to 97 and b to 107.
  const int32_t h = (gap + ra - lb) / 2;
  if (h == 0) return;
  move_item_by(a, -h, 0);
  move_item_by(b, h, 0);
  if (c >= 1) move_item_by(c, -h, 0);
  if (d >= 1) move_item_by(d, h, 0);
}

// Moves a only when less than 10 units are free before b. If a ends at 95 and b starts at 100, a
// moves left by 5; a wider distance is kept.
void kx_lm_dlg::keep_left_of(int32_t a, int32_t b) {
  int32_t ra = 0, lb = 0;
  if (get_item_rect(a, nullptr, nullptr, &ra, nullptr) && get_item_rect(b, &lb, nullptr, nullptr, nullptr) &&
      lb - ra < 10)
    move_item_by(a, lb - ra - 10, 0);
}

// The mirror image of keep_left_of: a is pushed right until 10 units separate it from the right
// edge of b.
void kx_lm_dlg::keep_right_of(int32_t a, int32_t b) {
  int32_t la = 0, rb = 0;
  if (get_item_rect(a, &la, nullptr, nullptr, nullptr) && get_item_rect(b, nullptr, nullptr, &rb, nullptr) &&
      la - rb < 10)
    move_item_by(a, 10 - (la - rb), 0);
}

// Unlike keep_left_of this sets the distance to exactly 10, so it also pulls a closer when it
// stands too far away.
void kx_lm_dlg::place_left_of(int32_t a, int32_t b) {
  int32_t lb = 0;
  if (get_item_rect(b, &lb, nullptr, nullptr, nullptr)) move_item_right_to(a, lb - 10);
}

void kx_lm_dlg::place_right_of(int32_t a, int32_t b) {
  int32_t rb = 0;
  if (get_item_rect(b, nullptr, nullptr, &rb, nullptr)) move_item_left_to(a, rb + 10);
}

// Item a takes over the left and right edge of b but keeps its own top and bottom, so it may
// change width and position together.
void kx_lm_dlg::match_horizontal_edges(int32_t a, int32_t b) {
  int32_t l = 0, t = 0, r = 0, bt = 0, lb = 0, rb = 0;
  if (get_item_rect(a, &l, &t, &r, &bt) && get_item_rect(b, &lb, nullptr, &rb, nullptr))
    set_item_rect(a, lb, t, rb, bt);
}

void kx_lm_dlg::match_vertical_edges(int32_t a, int32_t b) {
  int32_t l = 0, t = 0, r = 0, bt = 0, tb = 0, bb = 0;
  if (get_item_rect(a, &l, &t, &r, &bt) && get_item_rect(b, nullptr, &tb, nullptr, &bb))
    set_item_rect(a, l, tb, r, bb);
}

// Lines up the items one after another beside a, each measured from its predecessor and centred on
// the height of a.
void kx_lm_dlg::row_beside(int32_t a, int32_t gap, const int32_t (&ids)[6], bool right) {
  int32_t previous = a;
  for (int32_t id : ids) {
    // The first id below 1 ends the row; ids behind a gap are not reached. collect_ids produces
    // lists without gaps.
    if (id < 1) break;
    center_vertically(id, a);
    int32_t l = 0, r = 0;
    // The predecessor has been moved by now, so its new edge is used. With a ending at 100, a gap
    // of 5 and a first item 40 wide, the items start at 105 and 150.
    if (get_item_rect(previous, &l, nullptr, &r, nullptr)) {
      if (right)
        move_item_left_to(id, r + gap);
      else
        move_item_right_to(id, l - gap);
    }
    previous = id;
  }
}

// Stacks the items under a, each by the gap below its predecessor. When aligned, the left edges
// follow the item above; otherwise each item is centred under a. Centring also steps in when the
// item above has no rectangle.
void kx_lm_dlg::column_below(int32_t a, int32_t gap, const int32_t (&ids)[6], bool aligned) {
  int32_t previous = a;
  for (int32_t id : ids) {
    if (id < 1) break;
    int32_t l = 0, b = 0;
    if (aligned && get_item_rect(previous, &l, nullptr, nullptr, nullptr))
      move_item_left_to(id, l);
    else
      center_horizontally(id, a);
    if (get_item_rect(previous, nullptr, nullptr, nullptr, &b)) move_item_top_to(id, b + gap);
    previous = id;
  }
}

// The label a takes the left edge that b had, and b then moves to 10 units behind the label. With
// b at 50 and a label 30 wide, the label spans 50..80 and b starts at 90.
void kx_lm_dlg::put_label_before(int32_t a, int32_t b) {
  center_vertically(a, b);
  int32_t lb = 0;
  if (get_item_rect(b, &lb, nullptr, nullptr, nullptr)) move_item_left_to(a, lb);
  // Read only after the label has moved, since b is placed by its new right edge.
  int32_t ra = 0;
  if (get_item_rect(a, nullptr, nullptr, &ra, nullptr)) move_item_left_to(b, ra + 10);
}

namespace {
// Common loop of the three functions below. The callable picks one value out of left, top, right,
// bottom. A null list, or one without a known item, gives -1.
template <class Edge>
int32_t MaxEdge(kx_lm_dlg& d, const int32_t* ids, int32_t n, Edge edge) {
  int32_t best = -1;
  if (!ids) return best;
  for (int32_t i = 0; i < n; ++i) {
    int32_t e[4] = {0, 0, 0, 0};
    if (ids[i] >= 1 && d.get_item_rect(ids[i], &e[0], &e[1], &e[2], &e[3])) best = std::max(best, edge(e));
  }
  return best;
}
}  // namespace

int32_t kx_lm_dlg::max_left(const int32_t* ids, int32_t n) {
  return MaxEdge(*this, ids, n, [](const int32_t* e) { return e[0]; });
}
int32_t kx_lm_dlg::max_right(const int32_t* ids, int32_t n) {
  return MaxEdge(*this, ids, n, [](const int32_t* e) { return e[2]; });
}
int32_t kx_lm_dlg::max_bottom(const int32_t* ids, int32_t n) {
  return MaxEdge(*this, ids, n, [](const int32_t* e) { return e[3]; });
}

// Stretches each item down to the lowest bottom edge; the tops stay, so the heights change.
void kx_lm_dlg::align_bottoms(const int32_t* ids, int32_t n) {
  const int32_t bottom = max_bottom(ids, n);
  if (bottom < 1) return;
  for (int32_t i = 0; i < n; ++i)
    if (ids[i] >= 1) set_item_bottom(ids[i], bottom);
}

// Here the items keep their height and move down as a whole to the lowest bottom edge.
void kx_lm_dlg::align_bottoms_by_moving(const int32_t* ids, int32_t n) {
  const int32_t bottom = max_bottom(ids, n);
  for (int32_t i = 0; i < n; ++i)
    if (ids[i] >= 1) move_item_bottom_to(ids[i], bottom);
}

// Widens items up to the rightmost right edge and leaves the left edges alone, whereas
// align_right_edges shifts them.
void kx_lm_dlg::align_rights(const int32_t* ids, int32_t n) {
  const int32_t right = max_right(ids, n);
  if (right < 0) return;
  for (int32_t i = 0; i < n; ++i)
    if (ids[i] >= 1) set_item_right(ids[i], right);
}

// Closes gaps: 3, -1, 7, -1, -1 becomes 3, 7 and then -1 to the end. At most five ids go into six
// places, so the last one is always -1 and ends the loops of row_beside and column_below.
void kx_lm_dlg::collect_ids(const int32_t (&ids)[5], int32_t (&out)[6], int32_t* n) {
  int32_t count = 0;
  for (int32_t& o : out) o = -1;
  for (int32_t id : ids)
    if (id >= 1) out[count++] = id;
  if (n) *n = count;
}

// ---- size memory set-up ----

void kx_lm_dlg::enable_size_memory(int16_t listItem, int16_t columnCount, int16_t nameIndex) {
  // Convenience form for a dialog with one list. The unused places get item -1 and 0 columns,
  // because the general form expects full arrays.
  int16_t items[kKXSizeSaferLists], counts[kKXSizeSaferLists];
  for (int32_t i = 0; i < kKXSizeSaferLists; ++i) items[i] = -1, counts[i] = 0;
  items[0] = listItem;
  counts[0] = columnCount;
  enable_size_memory_lists(items, counts, nameIndex);
}

void kx_lm_dlg::enable_size_memory_lists(const int16_t (&items)[kKXSizeSaferLists],
                                         const int16_t (&columnCounts)[kKXSizeSaferLists], int16_t nameIndex) {
  kxerror error;
  m_size_safer.register_lists(error, items, columnCounts, nameIndex);
  m_size_memory = 1;
}

void kx_lm_dlg::set_size_memory_defaults(const int16_t (&widths)[kKXSizeSaferLists][kKXSizeSaferColumns],
                                         int16_t width, int16_t height,
                                         const int16_t (&sortColumns)[kKXSizeSaferLists],
                                         const int16_t (&sortDirections)[kKXSizeSaferLists]) {
  m_size_safer.store_with_defaults(m_host, widths, width, height, sortColumns, sortDirections);
}
