/*
 * Turns the tree of inner, right and below links into positions, relation handles and IDs, and
 * writes them back to the controls. The work is done on the controls' data records first; fChanges
 * gathers the touched controls, and just those are written and reset afterwards. Arranging needs
 * its steps in order: placing settles sizes and positions, the handles are computed from these,
 * and the unlinked controls are the ones that placing left out of fChanges. Renumbering walks the
 * same tree and leaves positions alone. Y grows upwards, so a step down subtracts.
 */
#include "dialogbuilder/library/ControlArranger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/tools/CProgressDlg.h"

namespace DialogBuilder::Library {

using Controls::CControlData;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDRectangle2D;

namespace {

constexpr double kSpacing = 10;
constexpr double kGroupMargin = 20;
constexpr double kUnlinkedGap = 50;

CControlData* DataOf(ControlNode* n) { return n && n->control ? n->control->GetControlData() : nullptr; }

// True the first time a node is seen by one walk.
bool FirstVisit(std::vector<const ControlNode*>& seen, const ControlNode* n) {
  // Nodes are told apart by address. A node reached again over a second link ends that branch, so
  // links that form a loop can't recurse without end.
  if (std::find(seen.begin(), seen.end(), n) != seen.end()) return false;
  seen.push_back(n);
  return true;
}

}  // namespace

// The caller has already stored the node's anchor as its position; the node's own offsets are
// added here. An anchor of (0, 0) with offsets 5 and 3 becomes (5, -3). The box grows by this node
// and by what hangs to its right and below, while a group's contents get a box of their own.
void CControlArranger::PlaceNode(ControlNode* node, YDRectangle2D& box) {
  CControlData* d = DataOf(node);
  if (!d || !FirstVisit(fPlaced, node)) return;
  double x = d->position.x + d->horzOffset.atoi();
  double y = d->position.y - d->vertOffset.atoi();
  d->position = YDPoint2D(x, y);
  if (ControlNode* inner = node->inner; inner && inner->control) {
    CControlData* id = DataOf(inner);
    if (id) {
      id->position = YDPoint2D(x + kSpacing, y - kSpacing);
      Append(inner->control.get());
    }
    // The group needs its final size before its neighbours are placed, since their anchors use
    // visWidth and visHeight. One inner control of 80 by 20 without offsets makes the group 100 by
    // 40; two side by side, 80 and 60 wide, span 80 + 10 + 60 = 150 and make it 170 wide.
    YDRectangle2D innerBox;
    PlaceNode(inner, innerBox);
    if (id) {
      const double w = innerBox.IsEmpty() ? 0 : innerBox.GetWidth();
      const double h = innerBox.IsEmpty() ? 0 : innerBox.GetHeight();
      d->visWidth = int32_t(std::trunc(w + kGroupMargin));
      d->visHeight = int32_t(std::trunc(h + kGroupMargin));
      d->controlPoint02X = d->visWidth;
      d->controlPoint02Y = -d->visHeight;
    }
  }
  // The box starts at the already shifted x, so the offset is added at the far end: offset 5 and
  // width 80 give 85, the distance from the unshifted anchor to the right edge. A right neighbour
  // replaces this with the spacing.
  double gx = d->horzOffset.atoi();
  if (ControlNode* right = node->right; right && right->control) {
    if (CControlData* rd = DataOf(right)) {
      rd->position = YDPoint2D(x + d->visWidth + kSpacing, y);
      Append(right->control.get());
    }
    PlaceNode(right, box);
    gx = kSpacing;
  }
  double gy = d->vertOffset.atoi();
  if (ControlNode* below = node->below; below && below->control) {
    if (CControlData* bd = DataOf(below)) {
      bd->position = YDPoint2D(x, y - d->visHeight - kSpacing);
      Append(below->control.get());
    }
    PlaceNode(below, box);
    gy = kSpacing;
  }
  // Boxes work in a y-down copy of the coordinates: a control's rectangle
  // runs down from its top edge, so a chain's box is as high as the chain.
  box.Unite(YDRectangle2D(YDPoint2D(x, -y), YDPoint2D(x + d->visWidth + gx, -y + (d->visHeight + gy))));
}

// Handles are relative to the control's own position. Without neighbours they sit at the middle of
// the right and bottom edges: (80, -10) and (40, -20) for 80 by 20. A neighbour moves them to the
// middle of its left or top edge, so positions and sizes must be final by now.
void CControlArranger::ComputeHandles(ControlNode* start) {
  for (ControlNode* node = start; node; node = node->below) {
    CControlData* d = DataOf(node);
    if (!d || !FirstVisit(fHandled, node)) return;
    if (node->inner && node->inner->control) ComputeHandles(node->inner);
    d->controlPoint00 = YDPoint2D(d->visWidth, -(d->visHeight / 2));
    d->controlPoint01 = YDPoint2D(d->visWidth / 2, -d->visHeight);
    if (node->right && node->right->control) {
      if (CControlData* rd = DataOf(node->right))
        d->controlPoint00 = YDPoint2D(rd->position.x, rd->position.y - rd->visHeight / 2) - d->position;
      ComputeHandles(node->right);
    }
    if (!node->below || !node->below->control) return;
    if (CControlData* bd = DataOf(node->below))
      d->controlPoint01 = YDPoint2D(bd->position.x + bd->visWidth / 2, bd->position.y) - d->position;
  }
}

// Has to run while fChanges holds just the controls reached through the tree, as any other control
// counts as unlinked.
void CControlArranger::PlaceUnlinkedControls() {
  const std::vector<CDBControl*> placed = fChanges;
  std::vector<CDBControl*> unlinked;
  for (size_t i = 0; i < fTraverser.GetNodeCount(); ++i) {
    CDBControl* c = fTraverser.GetControlAt(i);
    if (std::find(placed.begin(), placed.end(), c) == placed.end()) unlinked.push_back(c);
  }
  if (unlinked.empty()) return;
  int32_t widest = 0;
  for (CDBControl* c : unlinked)
    if (const CControlData* d = c->GetControlData()) widest = std::max(widest, d->visWidth);
  double sum = 0;
  for (CDBControl* c : unlinked) {
    CControlData* d = c->GetControlData();
    if (!d) continue;
    // The unlinked controls form one column left of the origin, with their left edges aligned. If
    // the widest is 120, x is -170; after a first control 20 high the next one starts at y = -30.
    d->position = YDPoint2D(-(widest + kUnlinkedGap), sum);
    Append(c);
    sum = sum - d->visHeight - kSpacing;
  }
}

void CControlArranger::WriteBack() {
  for (CDBControl* c : fChanges) {
    const CControlData* d = c->GetControlData();
    if (!d) continue;
    auto set = [c](const char* name, double v) { c->SetParamReal(TXString(name), v); };
    set("ControlPoint00X", d->controlPoint00.x);
    set("ControlPoint00Y", d->controlPoint00.y);
    set("ControlPoint01X", d->controlPoint01.x);
    set("ControlPoint01Y", d->controlPoint01.y);
    set("ControlPoint02X", d->controlPoint02X);
    set("ControlPoint02Y", d->controlPoint02Y);
    set("__savedHandleRightX", d->controlPoint00.x);
    set("__savedHandleRightY", d->controlPoint00.y);
    set("__savedHandleBottomX", d->controlPoint01.x);
    set("__savedHandleBottomY", d->controlPoint01.y);
    // The current matrix is fetched first, so that the new offset is set on it rather than on a
    // fresh one.
    YDFC::Math::YDTransformMatrix m;
    c->GetEntityMatrix(m);
    m.SetOffset(d->position.x, d->position.y, 0);
    c->SetEntityMatrix(m);
  }
}

// Without a root nothing moves, unlinked controls included.
void CControlArranger::Arrange() {
  fChanges.clear();
  fPlaced.clear();
  fHandled.clear();
  ControlNode* root = fTraverser.GetRootNode();
  if (!root) return;
  Controls::SetScreenUpdates(false);
  YDFC::Tools::CProgressDlg progress;
  progress.Open(TXString("Arrange Layout"), false);
  progress.SetMessage(TXString("Arranging the Controls..."));
  progress.Advance(10, 2);
  if (CControlData* d = DataOf(root)) d->position = YDPoint2D(0, 0);
  Append(root->control.get());
  YDRectangle2D box;
  PlaceNode(root, box);
  ComputeHandles(root);
  PlaceUnlinkedControls();
  WriteBack();
  Controls::SetScreenUpdates(true);
  progress.AddCount(1);
  progress.UpdateBar();
  progress.SetMessage(TXString("Resetting the Arranged Controls..."));
  progress.Advance(90, int32_t(fChanges.size()));
  // The resets come after every control has its new parameters and matrix.
  for (CDBControl* c : fChanges) {
    c->ResetObject();
    progress.AddCount(1);
  }
  Controls::RedrawBounds(false);
  progress.UpdateBar();
  progress.Close();
}

// Numbers a node, then its contents, then its right branch, then the node below. Starting at 10, a
// group with one inner control, a right and a below neighbour gives 10, 11, 12 and 13 in that
// order. The counter is shared by reference, so each branch goes on where the last one ended.
void CControlArranger::AssignIDs(ControlNode* start, int32_t& counter) {
  for (ControlNode* node = start; node; node = node->below) {
    CControlData* d = DataOf(node);
    if (!d || !FirstVisit(fNumbered, node)) return;
    d->id = counter++;
    Append(node->control.get());
    AssignIDs(node->inner, counter);
    AssignIDs(node->right, counter);
  }
}

// Controls that the tree doesn't reach keep their IDs, even if one equals a newly assigned number.
void CControlArranger::Renumber(int32_t firstID) {
  fChanges.clear();
  fNumbered.clear();
  ControlNode* root = fTraverser.GetRootNode();
  if (!root) return;
  Controls::SetScreenUpdates(false);
  YDFC::Tools::CProgressDlg progress;
  progress.Open(TXString("Automatic Renumbering"), false);
  progress.SetMessage(TXString("Renumbering the Controls..."));
  progress.Advance(10, 2);
  int32_t counter = firstID;
  AssignIDs(root, counter);
  for (CDBControl* c : fChanges) c->SetParamLong(TXString("id"), int32_t(c->GetControlData()->id));
  progress.AddCount(1);
  progress.UpdateBar();
  progress.SetMessage(TXString("Resetting the Renumbered Controls..."));
  progress.Advance(90, int32_t(fChanges.size()));
  Controls::SetScreenUpdates(true);
  for (CDBControl* c : fChanges) {
    c->ResetObject();
    progress.AddCount(1);
  }
  Controls::RedrawBounds(false);
  progress.UpdateBar();
  progress.Close();
}

}  // namespace DialogBuilder::Library
