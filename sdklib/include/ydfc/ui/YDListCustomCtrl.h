// A self-drawn tree list: a vector of rows shown as an indented list of rows
// of one height, scrolled both ways, with a row that can be brought into view
// and clicks handed to the row under the mouse. The rows draw themselves and
// take their own clicks; the control lays them out, draws only those in view,
// paints off screen and keeps the host's scroll bars in step.
//
// A row offers IsVisible(), GetChildCount() (which may build the children on
// first use), GetChild(i), Draw(control, dc, bottom y, origin x) answering the
// x of its right end, and OnClick(control, mouse event, double click). Only
// visible rows take space; a hidden row hides its subtree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDCustomCtrl.h"
#include "ydfc/ui/YDCustomCtrlDC.h"

namespace YDFC::YDUI {

template <class Row>
class YDListCustomCtrl : public YDCustomCtrl {
 public:
  YDListCustomCtrl(TControlID id, std::vector<Row>& rows) : YDCustomCtrl(id), fRows(&rows) {}
  ~YDListCustomCtrl() override = default;

  void OnPaint(YDCustomCtrlDC& dc) override {
    fClientWidth = GetClientWidth();
    fClientHeight = GetClientHeight();
    YDCustomCtrlDC image(fClientWidth, fClientHeight);
    image.SetFont(fFont);
    image.SetPen(fPen);
    if (fRowHeight == 0) fRowHeight = int16_t(2 * dc.GetTextWidth(TXString("W")));
    int32_t sx = GetScrollX(), sy = GetScrollY();

    Pass layout;
    for (Row& row : *fRows) CountVisibleSubtree(row, layout);
    if (fScrollRequestV != -1) sy = fScrollRequestV;
    if (fScrollRequestH != -1) sx = fScrollRequestH;
    if (layout.focusFound && (layout.focusBottom < sy || layout.focusBottom > sy + fClientHeight))
      sy = layout.focusBottom - fClientHeight / 2;
    const int32_t total = int32_t(fRowHeight) * layout.count;
    sy = total < fClientHeight ? 0 : std::min(sy, total - fClientHeight);
    if (sy < 0) sy = 0;

    Pass draw;
    draw.sx = sx;
    draw.sy = sy;
    for (Row& row : *fRows)
      if (!DrawSubtree(row, image, draw)) break;
    dc.DrawImage(ShortRect{0, 0, fClientHeight, fClientWidth}, image, ShortPoint{0, 0}, 0);
    CallHostRoutine1374(draw.right + fClientWidth / 4, total, sx, sy, fRowHeight, true, false, true);
    fScrollGiven = true;
    fFocus = nullptr;
    fScrollRequestV = fScrollRequestH = -1;
  }
  void OnLeftClick(const YDCustomCtrlMouseEvent& event) override {
    YDCustomCtrl::OnLeftClick(event);
    Click(event, false);
  }
  void OnLeftDoubleClick(const YDCustomCtrlMouseEvent& event) override {
    YDCustomCtrl::OnLeftDoubleClick(event);
    Click(event, true);
  }
  void OnMouseWheel(const YDCustomCtrlMouseEvent& event, int32_t reserved, int32_t steps) override {
    YDCustomCtrl::OnMouseWheel(event, reserved, steps);
    const int32_t sy = GetScrollY(), d = steps * fRowHeight;
    fScrollRequestV = sy < d ? 0 : sy - d;
    RefreshControl();
  }

  // Both take effect at the next paint (RefreshControl asks for one).
  void SetFocusItem(Row* row) { fFocus = row; }
  void SetScrollRequest(int32_t vertical) { fScrollRequestV = vertical; }

  int16_t GetRowHeight() const { return fRowHeight; }
  // The current offsets, from host routine 1375. That routine answers a
  // control's position in its dialog window, and a self-drawn control's
  // scroll offsets only once the control has given the host its scroll bars
  // (routine 1374, at the end of a paint). Before the first paint the list
  // has no scroll bars and so no offsets: taking the control's position for
  // them would draw the first paint shifted by it and send clicks to the
  // wrong rows, so both answer 0 until then.
  int32_t GetScrollX() const {
    int32_t x = 0, y = 0;
    if (fScrollGiven) GetControlPosition(x, y);
    return x;
  }
  int32_t GetScrollY() const {
    int32_t x = 0, y = 0;
    if (fScrollGiven) GetControlPosition(x, y);
    return y;
  }

  // The rows' running bottom edge, the visible rows counted, the focus
  // row's bottom, and for the draw pass the offsets and the widest row.
  struct Pass {
    int32_t bottom = 0;
    int32_t count = 0;
    bool focusFound = false;
    int32_t focusBottom = 0;
    int32_t sx = 0, sy = 0;
    int32_t right = 0;
    Row* hit = nullptr;
  };
  void CountVisibleSubtree(Row& row, Pass& pass) {
    if (!row.IsVisible()) return;
    pass.bottom += fRowHeight;
    ++pass.count;
    if (&row == fFocus) {
      pass.focusFound = true;
      pass.focusBottom = pass.bottom;
    }
    for (size_t i = 0, n = row.GetChildCount(); i < n; ++i) CountVisibleSubtree(row.GetChild(i), pass);
  }
  // False once a row lies below the view: the pass ends there.
  bool DrawSubtree(Row& row, YDCustomCtrlDC& dc, Pass& pass) {
    if (!row.IsVisible()) return true;
    pass.bottom += fRowHeight;
    if (pass.bottom >= pass.sy) {
      if (pass.bottom - pass.sy > fClientHeight) return false;
      pass.right = std::max(pass.right, row.Draw(*this, dc, int16_t(pass.bottom - pass.sy), int16_t(-pass.sx)));
    }
    for (size_t i = 0, n = row.GetChildCount(); i < n; ++i)
      if (!DrawSubtree(row.GetChild(i), dc, pass)) return false;
    return true;
  }
  // False once the test has its answer: a row hit, or a row below the view.
  bool HitTestSubtree(Row& row, int16_t y, Pass& pass) {
    if (!row.IsVisible()) return true;
    pass.bottom += fRowHeight;
    if (pass.bottom >= pass.sy) {
      const int32_t band = pass.bottom - pass.sy;
      if (band > fClientHeight) return false;
      if (y >= int16_t(band - fRowHeight) && y < int16_t(band)) {
        pass.hit = &row;
        return false;
      }
    }
    for (size_t i = 0, n = row.GetChildCount(); i < n; ++i)
      if (!HitTestSubtree(row.GetChild(i), y, pass)) return false;
    return true;
  }

 private:
  void Click(const YDCustomCtrlMouseEvent& event, bool doubleClick) {
    Pass pass;
    pass.sx = GetScrollX();
    pass.sy = GetScrollY();
    for (Row& row : *fRows)
      if (!HitTestSubtree(row, event.y, pass)) break;
    if (pass.hit) pass.hit->OnClick(*this, event, doubleClick);
  }

  YDCustomCtrlFont fFont{TXString("Arial"), 12};
  YDCustomCtrlPen fPen{0, 0, 0, 1};
  int16_t fRowHeight = 0;
  int16_t fClientWidth = 0;
  int16_t fClientHeight = 0;
  std::vector<Row>* fRows;
  Row* fFocus = nullptr;
  int32_t fScrollRequestV = -1;
  int32_t fScrollRequestH = -1;
  bool fScrollGiven = false;
};

}  // namespace YDFC::YDUI
