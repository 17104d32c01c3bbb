// The item rectangles of a KX dialog and the moves, resizes and alignments
// made on them after the host's layout.
#include <algorithm>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"

bool kx_lm_dlg::load_item_info(int32_t item) {
  if (item < 1 || item >= kKXCachedItems) return false;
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

bool kx_lm_dlg::get_item_rect(int32_t item, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  for (int32_t* p : {left, top, right, bottom})
    if (p) *p = -1;
  if (item < 1 || item >= kKXCachedItems) return false;
  if (!m_item_rects || !(*m_item_rects)[size_t(item)].valid)
    if (!load_item_info(item)) return false;
  const kx_rect_info& r = (*m_item_rects)[size_t(item)];
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
  return true;
}

int32_t kx_lm_dlg::get_item_center_x(int32_t item) {
  int32_t l = 0, r = 0;
  return get_item_rect(item, &l, nullptr, &r, nullptr) ? (l + r) / 2 : -1;
}

int32_t kx_lm_dlg::get_item_center_y(int32_t item) {
  int32_t t = 0, b = 0;
  return get_item_rect(item, nullptr, &t, nullptr, &b) ? b - std::max(0, b - t) / 2 : -1;
}

void kx_lm_dlg::move_item_by(int32_t item, int32_t dx, int32_t dy) {
  if (item < 1 || (dx == 0 && dy == 0)) return;
  JD_OffsetItem(m_host, m_dialog_id, item, dx, dy);
  load_item_info(item);
}

void kx_lm_dlg::set_item_rect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (item < 1 || !get_item_rect(item, &l, &t, &r, &b)) return;
  if (right - left != r - l || bottom - top != b - t) {
    if (!JD_SetItemSize(m_host, m_dialog_id, item, right - left, bottom - top)) return;
    load_item_info(item);
    get_item_rect(item, &l, &t, &r, &b);
  }
  if (left != l || top != t) move_item_by(item, left - l, top - t);
}

void kx_lm_dlg::move_item_anchor_to(int32_t item, int32_t x, int32_t y, int32_t anchor) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (anchor < 1 || anchor > 9 || !get_item_rect(item, &l, &t, &r, &b)) return;
  const int32_t column = (anchor - 1) % 3, row = (anchor - 1) / 3;
  const int32_t ax = column == 0 ? l : column == 1 ? (l + r) / 2 : r;
  const int32_t ay = row == 0 ? t : row == 1 ? (t + b) / 2 : b;
  move_item_by(item, x - ax, y - ay);
}

void kx_lm_dlg::center_horizontally(int32_t a, int32_t b) {
  const int32_t ca = get_item_center_x(a), cb = get_item_center_x(b);
  if (ca >= 0 && cb >= 0) move_item_by(a, cb - ca, 0);
}

void kx_lm_dlg::center_vertically(int32_t a, int32_t b) {
  const int32_t ca = get_item_center_y(a), cb = get_item_center_y(b);
  if (ca >= 0 && cb >= 0) move_item_by(a, 0, cb - ca);
}

void kx_lm_dlg::align_columns(const int32_t (&ids)[8]) {
  int32_t left = -1, right = -1;
  for (int i = 0; i < 8; ++i) {
    if (i >= 2 && ids[i] < 1) continue;
    int32_t l = 0, r = 0;
    if (!get_item_rect(ids[i], &l, nullptr, &r, nullptr)) continue;
    left = std::max(left, l);
    right = std::max(right, r);
  }
  if (left >= right) return;
  for (int i = 0; i < 8; ++i) {
    if (i >= 2 && ids[i] < 1) continue;
    int32_t t = 0, b = 0;
    if (get_item_rect(ids[i], nullptr, &t, nullptr, &b)) set_item_rect(ids[i], left, t, right, b);
  }
}
