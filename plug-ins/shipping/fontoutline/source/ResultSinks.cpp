/*
 * Holds the two places glyph contours can go: host polygons in a group, or a linked list in memory
 * that is replayed to a listener. Both AddPoly methods sort finished contours by winding into a
 * clockwise and a counter-clockwise run, kept as first and last pointers into one shared sibling
 * order. AssignHoles takes those runs, decides which winding is the outer one and hangs each
 * contour of the other under the outer contour closest around it. The runs rely on added order, so
 * linking and unlinking must keep both their ends right.
 */
#include "ResultSinks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"

namespace Fontoutline {

namespace {
constexpr double kEps = 1e-13;
constexpr int16_t kClockwiseProperty = 652;
constexpr int16_t kPolylineType = 21;
}  // namespace

// The tolerance is relative, except near zero, where a relative one would shrink to nothing. 1000
// and 1000 + 5e-11 are equal (limit 1e-10), while 0 and 1e-12 are not.
bool NearlyEqual(double a, double b) {
  const double d = std::fabs(a - b);
  if (std::fabs(a) <= kEps || std::fabs(b) <= kEps) return d <= kEps;
  return d <= std::max(std::fabs(a), std::fabs(b)) * kEps;
}

// Shared edges count as inside, within the tolerance. An empty rectangle neither contains nor is
// contained.
bool RectContains(const WorldRect& a, const WorldRect& b) {
  auto empty = [](const WorldRect& r) { return r.left > r.right || r.bottom > r.top; };
  if (empty(a) || empty(b)) return false;
  auto le = [](double x, double y) { return x <= y || NearlyEqual(x, y); };
  return le(a.left, b.left) && le(b.right, a.right) && le(a.bottom, b.bottom) && le(b.top, a.top);
}

namespace {

WorldPt FirstVertex(IResultPoly* p) {
  WorldPt pt{};
  int type = 0;
  p->GetVertex(0, pt, type);
  return pt;
}

// Y lies inside X: inside its box and X holds Y's first vertex.
bool Encloses(IResultPoly* x, IResultPoly* y) {
  WorldRect bx{}, by{};
  x->GetBounds(bx);
  y->GetBounds(by);
  // The box test comes first and spares the point test for contours that lie apart.
  return RectContains(bx, by) && x->IsPointInside(FirstVertex(y));
}

// The contours of a run, first to last.
std::vector<IResultPoly*> RunOf(IResultPoly* first, IResultPoly* last) {
  // The walk stops at the run's last contour, because the siblings beyond it can belong to the
  // other winding. A null first gives an empty run.
  std::vector<IResultPoly*> out;
  for (IResultPoly* p = first; p; p = p->Next()) {
    out.push_back(p);
    if (p == last) break;
  }
  return out;
}

// True when the counter-clockwise contours are the outer ones.
bool InMemoryOuterTest(const Runs& r) {
  // With only one winding present there is nothing to compare, and clockwise counts as the outer
  // one.
  if (!r.cwFirst || !r.ccwFirst) return false;
  IResultPoly* c = r.ccwFirst;
  IResultPoly* w = r.cwFirst;
  // Only the first contour of each winding is compared; the loop below then makes sure that no
  // clockwise contour surrounds the counter-clockwise one.
  if (!Encloses(c, w)) return false;
  for (IResultPoly* x : RunOf(r.cwFirst, r.cwLast))
    if (Encloses(x, c)) return false;
  return true;
}

// Unlike the in-memory test, this one tries every counter-clockwise contour: one that surrounds
// the first clockwise contour and is not itself inside a clockwise one settles it.
bool ObjectOuterTest(const Runs& r) {
  if (!r.cwFirst || !r.ccwFirst) return false;
  IResultPoly* w = r.cwFirst;
  const std::vector<IResultPoly*> cw = RunOf(r.cwFirst, r.cwLast);
  for (IResultPoly* x : RunOf(r.ccwFirst, r.ccwLast)) {
    if (!Encloses(x, w)) continue;
    bool enclosed = false;
    for (IResultPoly* y : cw)
      if (Encloses(y, x)) enclosed = true;
    if (!enclosed) return true;
  }
  return false;
}

}  // namespace

// For a letter like O with a clockwise rim and a counter-clockwise inner contour, neither test
// finds a counter-clockwise contour around the rim, so the inner one becomes its hole.
void AssignHoles(Runs& r, bool objectTest) {
  const bool ccwOuter = objectTest ? ObjectOuterTest(r) : InMemoryOuterTest(r);
  IResultPoly** holeFirst = ccwOuter ? &r.cwFirst : &r.ccwFirst;
  IResultPoly** holeLast = ccwOuter ? &r.cwLast : &r.ccwLast;
  // The outer contours are listed before any hole is moved, so relinking cannot disturb this walk.
  const std::vector<IResultPoly*> outers =
      ccwOuter ? RunOf(r.ccwFirst, r.ccwLast) : RunOf(r.cwFirst, r.cwLast);
  for (IResultPoly* o : outers) {
    if (!*holeFirst) return;
    IResultPoly* h = *holeFirst;
    while (h) {
      // Both neighbours are read now, because AddHole takes the contour out of its sibling order.
      IResultPoly* next = h == *holeLast ? nullptr : h->Next();
      IResultPoly* before = h->Prev();
      bool take = Encloses(o, h);
      if (take) {
        // A hole goes to the deepest outer contour around it.
        const WorldPt hv = FirstVertex(h);
        // With outer A around outer B around hole h, A passes h over, since B lies in A and holds
        // h; h is taken when B's turn comes.
        for (IResultPoly* o2 : outers)
          if (o2 != o && o->IsPointInside(FirstVertex(o2)) && o2->IsPointInside(hv)) take = false;
      }
      if (take) {
        // The run's ends must move off the contour that was taken, or the next outer contour would
        // start from a node that is now a hole.
        const bool wasFirst = h == *holeFirst, wasLast = h == *holeLast;
        o->AddHole(h);
        if (wasFirst && wasLast) {
          *holeFirst = *holeLast = nullptr;
          return;
        }
        if (wasFirst) *holeFirst = next;
        if (wasLast) {
          *holeLast = before;
          break;
        }
      }
      h = next;
    }
  }
}

// The object creator.

bool ReadClockwise(KDObjectHandle h, bool& usable) {
  TaggedValueRecord record;
  // The record goes in tagged as a long, so a bool tag afterwards shows that the host really
  // answered.
  record.type = kTaggedLong;
  gSDK->GetObjectProperty(h, kClockwiseProperty, &record);
  usable = record.type == kTaggedBool;
  return usable && record.value[0] != 0;
}

void CObjectResultPoly::GetBounds(WorldRect& out) { gSDK->GetObjectBounds(fHandle, out); }
void CObjectResultPoly::AddVertex(const WorldPt& pt, int type, double) {
  // The radius is dropped: host polylines made here get 0.
  gSDK->AddPolylineVertex(fHandle, pt, int16_t(type), 0.0, true);
}
int CObjectResultPoly::GetVertex(int index, WorldPt& pt, int& type) {
  int16_t t = 0;
  double radius = 0;
  // The host counts vertices from 1, this interface from 0.
  gSDK->GetPolylineVertex(fHandle, int16_t(index + 1), pt, t, radius);
  type = t;
  return type;
}
void CObjectResultPoly::SetClosed(bool closed) { gSDK->SetPolyClosed(fHandle, closed); }
bool CObjectResultPoly::IsPointInside(const WorldPt& pt) { return gSDK->PointInPolygon(pt, fHandle); }
IResultPoly* CObjectResultPoly::Next() { return fOwner->WrapperOf(gSDK->GetNextObject(fHandle)); }
IResultPoly* CObjectResultPoly::Prev() { return fOwner->WrapperOf(gSDK->GetPrevObject(fHandle)); }
void CObjectResultPoly::AddHole(IResultPoly* hole) {
  // The cast expects a hole made by the same kind of sink.
  gSDK->AttachAuxObject(static_cast<CObjectResultPoly*>(hole)->fHandle, fHandle);
}
bool CObjectResultPoly::IsClockwise() {
  bool usable = false;
  // A winding the host cannot tell reads as counter-clockwise here; callers that must know the
  // difference use ReadClockwise.
  return ReadClockwise(fHandle, usable);
}

// One wrapper per handle: AssignHoles compares contours by pointer, so Next and Prev have to
// return the same object each time.
CObjectResultPoly* CObjectCreatorResultListener::WrapperOf(KDObjectHandle h) {
  if (!h) return nullptr;
  auto it = fWrappers.find(h);
  if (it != fWrappers.end()) return it->second;
  auto* w = new CObjectResultPoly(h, this);
  fWrappers[h] = w;
  return w;
}

CObjectCreatorResultListener::~CObjectCreatorResultListener() {
  KDObjectHandle first = gSDK->GetFirstMemberObject(fGroup);
  // The group is removed only when nothing was put in it. Deleting the wrappers afterwards does
  // not touch the host objects.
  if (!first || gSDK->GetObjectType(first) == 0) gSDK->DeleteObject(fGroup, false);
  for (auto& [h, w] : fWrappers) delete w;
  for (CObjectResultPoly* w : fDiscarded) delete w;
}

bool CObjectCreatorResultListener::HasResults() {
  KDObjectHandle first = gSDK->GetFirstMemberObject(fGroup);
  return first && gSDK->GetObjectType(first) != 0;
}

IResultPoly* CObjectCreatorResultListener::NewPoly() {
  KDObjectHandle h = gSDK->CreatePolygon();
  return h ? WrapperOf(h) : nullptr;
}

void CObjectCreatorResultListener::AddPoly(IResultPoly* poly, const ColorRecord* colours, const int* fill) {
  auto* p = static_cast<CObjectResultPoly*>(poly);
  KDObjectHandle h = p->Handle();
  if (!h) return;
  // Fewer than three vertices enclose no area. The wrapper leaves the map so that its handle no
  // longer leads to it, but is deleted only with the sink, as the caller still holds the pointer.
  if (gSDK->GetVertexCount(h) < 3) {
    gSDK->DeleteObject(h, false);
    fWrappers.erase(h);
    p->Forget();
    fDiscarded.push_back(p);
    return;
  }
  bool usable = false;
  const bool clockwise = ReadClockwise(h, usable);
  if (gSDK->GetObjectType(h) != kPolylineType) gSDK->ConvertToPolyline(h, false);
  if (!usable) return;
  if (colours) gSDK->SetObjectColors(h, *colours);
  if (fill) gSDK->SetFillPattern(h, *fill);
  // These are references into fRuns, so the assignments below move the run's ends themselves.
  IResultPoly*& first = clockwise ? fRuns.cwFirst : fRuns.ccwFirst;
  IResultPoly*& last = clockwise ? fRuns.cwLast : fRuns.ccwLast;
  if (first && last) {
    KDObjectHandle lastHandle = static_cast<CObjectResultPoly*>(last)->Handle();
    // The contour takes the stacking place of the run's last one, directly
    // in front of it, so the run walks toward the front in added order.
    gSDK->InsertObjectAt(h, lastHandle);
  } else {
    gSDK->AddObjectToContainer(h, fGroup);
    first = poly;
  }
  last = poly;
}

// The in-memory sink.

CListenerResultPoly::~CListenerResultPoly() {
  // A contour owns its holes. The next link is read before the node is deleted.
  for (CListenerResultPoly* h = fHoles; h;) {
    CListenerResultPoly* back = h->fBack;
    h->fFront = h->fBack = nullptr;
    delete h;
    h = back;
  }
}

void CListenerResultPoly::GetBounds(WorldRect& out) {
  if (fPolygon.GetVertexCount() == 0) {
    // Inverted on both axes, so RectContains answers false for a contour without vertices.
    out = WorldRect{-1, 1, 1, -1};  // empty
    return;
  }
  double minX, maxX, minY, maxY;
  fPolygon.GetBounds(minX, maxX, minY, maxY);
  out = WorldRect{maxY, minX, minY, maxX};
}

void CListenerResultPoly::AddVertex(const WorldPt& pt, int type, double) {
  // Types other than 1, 2 and 3 are stored as plain corners, and the radius is stored as 0.
  const int32_t t = (type == 1 || type == 2 || type == 3) ? type : 0;
  fPolygon.AddVertex(pt.x, pt.y, t, 0);
}

int CListenerResultPoly::GetVertex(int index, WorldPt& pt, int& type) {
  // Out of range, the point is left as it was.
  if (index < 0 || size_t(index) >= fPolygon.GetVertexCount()) {
    type = 0;
    return 0;
  }
  const auto& v = fPolygon.GetVertexAt(size_t(index));
  pt.x = v.x;
  pt.y = v.y;
  type = fPolygon.GetVertexType(size_t(index));
  return type;
}

// A neighbour's link back to this node: the list head holds its first node
// in its front pointer, every other node in its back pointer.
void CListenerResultPoly::Unlink() {
  CListenerResultPoly* front = fFront;
  CListenerResultPoly* back = fBack;
  if (front) {
    if (front->fFront == this)
      front->fFront = back;  // the list head
    else
      front->fBack = back;
  }
  // The link is mended from both sides, and the node's own links are cleared so that it can join
  // another list.
  if (back) back->fFront = front;
  fFront = fBack = nullptr;
}

// The node must not be in a list yet. The old front neighbour is read first, since the last line
// overwrites that link.
void CListenerResultPoly::LinkInFrontOf(CListenerResultPoly* at) {
  CListenerResultPoly* front = at->fFront;
  fBack = at;
  fFront = front;
  if (front) {
    if (front->fFront == at)
      front->fFront = this;
    else
      front->fBack = this;
  }
  at->fFront = this;
}

void CListenerResultPoly::AddHole(IResultPoly* hole) {
  auto* h = static_cast<CListenerResultPoly*>(hole);
  // The contour must leave the sink's list before its links are reused for the hole list;
  // otherwise it would be reported and deleted there as well.
  h->Unlink();
  h->fBack = fHoles;
  if (fHoles) fHoles->fFront = h;
  fHoles = h;
}

void CListenerResultPoly::Report(IFontoutlineConvListener& listener) const {
  auto vertices = [&listener](const YDFC::Math::YDPolygon2D& p) {
    for (size_t i = 0; i < p.GetVertexCount(); ++i) {
      const auto& v = p.GetVertexAt(i);
      const int32_t t = p.GetVertexType(i);
      WorldPt pt{};
      pt.x = v.x;
      pt.y = v.y;
      if (t == 1 || t == 2)
        listener.AddVertex(pt, t, 0);
      else if (t == 3)
        listener.AddVertex(pt, 3, p.GetArcRadius(i));
      else
        listener.AddVertex(pt, 0, 0);
    }
  };
  listener.BeginPolygon();
  vertices(fPolygon);
  // New holes go in at the head, so the oldest is the one furthest back. Starting there and
  // walking forward reports them in added order: after adding 1 and then 2, the listener hears 1,
  // then 2.
  const CListenerResultPoly* back = fHoles;
  while (back && back->fBack) back = back->fBack;
  for (const CListenerResultPoly* h = back; h; h = h->fFront) {
    listener.BeginHole();
    vertices(h->fPolygon);
    listener.EndHole();
  }
  listener.EndPolygon();
}

// Only the outer level is walked; holes have left this list and go with their contour.
CListenerResultListener::~CListenerResultListener() {
  for (CListenerResultPoly* p = fHead.fFront; p;) {
    CListenerResultPoly* back = p->fBack;
    delete p;
    p = back;
  }
  fHead.fFront = nullptr;
}

// Colours and fill are ignored, as a listener receives geometry only.
void CListenerResultListener::AddPoly(IResultPoly* poly, const ColorRecord*, const int*) {
  auto* p = static_cast<CListenerResultPoly*>(poly);
  const bool clockwise = p->IsClockwise();
  IResultPoly*& first = clockwise ? fRuns.cwFirst : fRuns.ccwFirst;
  IResultPoly*& last = clockwise ? fRuns.cwLast : fRuns.ccwLast;
  if (first && last) {
    // Going directly in front of the run's last contour keeps the run unbroken, even when the
    // other winding has been added in between.
    p->LinkInFrontOf(static_cast<CListenerResultPoly*>(last));
  } else {
    // At the front of the list: between the head and its first node.
    CListenerResultPoly* old = fHead.fFront;
    // Pointing at the head marks this as the first node; Unlink and ReportTo both test for it.
    p->fFront = &fHead;
    p->fBack = old;
    if (old) old->fFront = p;
    fHead.fFront = p;
    first = poly;
  }
  last = poly;
}

void CListenerResultListener::ReportTo(IFontoutlineConvListener& listener) {
  CListenerResultPoly* back = fHead.fFront;
  while (back && back->fBack) back = back->fBack;
  // The report runs from the back to the front and ends at the head, which is a link and not a
  // contour.
  for (CListenerResultPoly* p = back; p && p != &fHead; p = p->fFront) p->Report(listener);
}

}  // namespace Fontoutline
