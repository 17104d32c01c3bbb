// Polygon operations: the area operations over the KBool engine with their shortcuts,
// hole linking, and the node-list clipping of outlines and polylines.
#include "ydfc/math/YDPolygonOperation.h"

#include <kbool/booleng.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

namespace {

constexpr double kEps = 1e-7;
// A thousand times wider than kEps. In the node lists it decides when a crossing is so near an
// existing vertex that no new node is made, and how near the outline counts as on it.
constexpr double kNodeEps = 1e-4;
// The engine's integer range is about 4.6e18; stay a little inside it.
constexpr double kRangeLimit = 4.0e18;

// The points of p moved by minus (dx, dy). A coordinate that is not finite,
// or that leaves the engine's integer range once scaled, gives false: the
// engine's rounding to integers would overflow there and hand back a
// polygon somewhere else, so the operation reports it as failed instead.
bool ToPath(const YDPolygon2D& p, double dx, double dy, std::vector<YDPoint2D>& out) {
  out.clear();
  out.reserve(p.GetVertexCount());
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const YDPoint2D& v = p.GetVertexAt(i);
    // The move comes before the range test, so recentring makes room for polygons far from the
    // origin. The scaled values serve the test only; the points handed on are in drawing units.
    const double x = v.x - dx, y = v.y - dy;
    const double sx = x * YDPolygonOperation::kScale, sy = y * YDPolygonOperation::kScale;
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > kRangeLimit || std::fabs(sy) > kRangeLimit)
      return false;
    out.emplace_back(x, y);
  }
  return true;
}

// Passes bare points, so an arc vertex enters the engine as a plain corner and its radius does not
// survive the operation.
void AddToGroup(Bool_Engine& engine, Bool_Engine::Group group, const std::vector<YDPoint2D>& points) {
  engine.BeginPolygon(group);
  for (const YDPoint2D& q : points) engine.AddPoint(q.x, q.y);
  engine.EndPolygon();
}

// A result ring back in drawing units, corners only, moved by (dx, dy).
YDPolygon2D FromEngine(const Bool_Engine& engine, const Bool_Engine::Polygon& ring, double dx, double dy) {
  // Undoes both engine scales: 25000000000 / 100 / 1e8 gives 2.5 drawing units. The shift is added
  // after that, since it was taken off in drawing units too.
  const double grid = double(engine.GetGrid()), dgrid = engine.GetDGrid();
  YDPolygon2D p;
  {
    YDPolygon2D::CLockForEdit lock(p);
    for (const Bool_Engine::Point& q : ring) p.AddVertex(double(q.x) / grid / dgrid + dx, double(q.y) / grid / dgrid + dy);
  }
  p.SetClosed(true);
  return p;
}

double Distance(const YDPoint2D& a, const YDPoint2D& b) { return std::hypot(a.x - b.x, a.y - b.y); }

size_t EdgeCount(const YDPolygon2D& p) {
  size_t n = p.GetVertexCount();
  // Without the inner check an open polygon with no vertices would wrap round to a huge count.
  // Four vertices give 4 edges closed and 3 open.
  return p.IsClosed() ? n : (n ? n - 1 : 0);
}

}  // namespace

// Every engine the class makes has these settings: 10^10 integer units per
// drawing unit (dgrid 1e8 before the grid of 100) and a snapping margin of
// 1e-7 drawing units.
std::unique_ptr<Bool_Engine> YDPolygonOperation::MakeEngine() {
  auto engine = std::make_unique<Bool_Engine>();
  engine->SetMarge(1e-7);
  engine->SetGrid(100);
  engine->SetDGrid(1e8);
  engine->SetCorrectionAberration(1.0);
  engine->SetCorrectionFactor(500.0);
  engine->SetSmoothingAberration(10.0);
  engine->SetMaxLineMerge(1000.0);
  engine->SetRoundFactor(1.5);
  return engine;
}

// The engine is owned and deleted in the destructor. The operand is borrowed: it must outlive this
// object, and may be null, in which case the operations return false or add nothing.
YDPolygonOperation::YDPolygonOperation(const YDPolygon2D* operand)
    : fEngine(MakeEngine().release()), fOperand(operand) {
  fPiece.SetClosed(false);
}
YDPolygonOperation::~YDPolygonOperation() { delete fEngine; }

// ---- the engine ----

bool YDPolygonOperation::RunEngine(Bool_Engine& engine, EOp op, const YDPolygon2D& a, const YDPolygon2D& b,
                                   std::vector<YDPolygon2D>& out, bool recentre) {
  Bool_Engine::SetCurrent(&engine);
  if (a.GetVertexCount() < 2 || b.GetVertexCount() < 2) return false;
  double dx = 0, dy = 0;
  if (recentre) {
    YDPoint2D c = b.GetVertexCentroid();
    // Far from the origin both polygons are moved by the same vector, the vertex centroid of b, to
    // stay within the engine's integer range; FromEngine moves the result back.
    if (std::hypot(c.x, c.y) > kFarFromOrigin) dx = c.x, dy = c.y;
  }
  std::vector<YDPoint2D> pa, pb;
  if (!ToPath(a, dx, dy, pa) || !ToPath(b, dx, dy, pb)) return false;
  Bool_Engine::Operation type = Bool_Engine::Operation::Or;
  switch (op) {
    case EOp::Union: type = Bool_Engine::Operation::Or; break;
    case EOp::Intersect: type = Bool_Engine::Operation::And; break;
    case EOp::Xor: type = Bool_Engine::Operation::ExclusiveOr; break;
    case EOp::AMinusB: type = Bool_Engine::Operation::ASubtractB; break;
    case EOp::BMinusA: type = Bool_Engine::Operation::BSubtractA; break;
  }
  try {
    // One engine serves many calls, so anything left over, for instance from a run that ended in
    // an exception, has to go before the new groups are added.
    engine.Clear();
    AddToGroup(engine, Bool_Engine::Group::A, pa);
    AddToGroup(engine, Bool_Engine::Group::B, pb);
    engine.Run(type);
  } catch (const Bool_Engine_Error&) {
    return false;
  }
  // Reached only after a successful run, so a failure leaves the caller's vector as it was, while
  // a success replaces what it held.
  out.clear();
  for (const Bool_Engine::Polygon& ring : engine.Results()) out.push_back(FromEngine(engine, ring, dx, dy));
  engine.Clear();
  return true;
}

// Union, ExclusiveOr and SubtractFromOperand go straight to the engine without the shortcuts of
// Checked and without recentring.
bool YDPolygonOperation::Union(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  return fOperand && RunEngine(*fEngine, EOp::Union, a, *fOperand, out, false);
}
bool YDPolygonOperation::ExclusiveOr(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  return fOperand && RunEngine(*fEngine, EOp::Xor, a, *fOperand, out, false);
}
bool YDPolygonOperation::SubtractFromOperand(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  return fOperand && RunEngine(*fEngine, EOp::BMinusA, a, *fOperand, out, false);
}
bool YDPolygonOperation::UnionChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint,
                                      bool& operandInside) {
  return Checked(ECheck::Union, a, out, disjoint, &operandInside);
}
bool YDPolygonOperation::Intersect(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  bool disjoint;
  return Checked(ECheck::Intersect, a, out, disjoint, nullptr);
}
bool YDPolygonOperation::IntersectChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint) {
  return Checked(ECheck::Intersect, a, out, disjoint, nullptr);
}
bool YDPolygonOperation::Subtract(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  bool disjoint;
  return Checked(ECheck::Subtract, a, out, disjoint, nullptr);
}
bool YDPolygonOperation::SubtractChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint) {
  return Checked(ECheck::Subtract, a, out, disjoint, nullptr);
}

// Tries to answer without the engine. Crossing edges need a real run; otherwise the polygons are
// apart or one lies in the other, and the answer is one of the inputs or nothing. The result true
// means the operation was carried out, so out may gain nothing, for example when an intersection
// is empty. The shortcuts append to out.
bool YDPolygonOperation::Checked(ECheck kind, const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint,
                                 bool* operandInside) {
  disjoint = true;
  if (operandInside) *operandInside = false;
  if (!fOperand || a.GetVertexCount() < 2 || fOperand->GetVertexCount() < 2) return false;
  const YDPolygon2D& b = *fOperand;
  const EOp op = kind == ECheck::Union ? EOp::Union : kind == ECheck::Intersect ? EOp::Intersect : EOp::AMinusB;

  bool apart = true;
  if (b.EdgesCrossWithin(a, apart, kNodeEps)) {
    disjoint = apart;
    return RunEngine(*fEngine, op, a, b, out, true);
  }
  disjoint = apart;
  if (apart) {
    if (kind == ECheck::Subtract) out.push_back(a);
    return true;
  }
  // The edges neither cross nor count as apart, so the polygons are taken as disjoint until a
  // vertex of one turns up inside the other.
  disjoint = true;
  // With two vertices or fewer there is no area to lie in, so the containment test is skipped.
  if (a.GetVertexCount() <= 2 || b.GetVertexCount() <= 2) {
    if (kind == ECheck::Subtract) out.push_back(a);
    return true;
  }
  // One loop covers both directions; the size checks let the polygon with fewer vertices drop out
  // early.
  const size_t n = std::max(a.GetVertexCount(), b.GetVertexCount());
  for (size_t i = 0; i < n; ++i) {
    // Since no edges cross, one vertex of a inside the operand means all of a is. With a as the
    // square 2 to 4 and the operand 0 to 10, the union is the operand, the intersection is a, and
    // the difference is empty yet still a success.
    if (i < a.GetVertexCount() && b.IsPointInside(a.GetVertexAt(i), kEps)) {
      disjoint = false;
      if (kind == ECheck::Union) out.push_back(b);
      if (kind == ECheck::Intersect) out.push_back(a);
      return true;
    }
    if (i < b.GetVertexCount() && a.IsPointInside(b.GetVertexAt(i), kEps)) {
      disjoint = false;
      if (kind == ECheck::Union) {
        out.push_back(a);
        // Tells the caller that the union is just a itself, which ApplyToPieces uses to leave the
        // piece in place.
        if (operandInside) *operandInside = true;
        return true;
      }
      if (kind == ECheck::Intersect) {
        out.push_back(b);
        return true;
      }
      return RunEngine(*fEngine, op, a, b, out, true);  // the operand becomes a hole
    }
  }
  if (kind == ECheck::Subtract) out.push_back(a);
  return true;
}

// ---- node lists ----

namespace {
// One node per vertex in order, chained round for a closed source; fill
// sets each node's point and vertex data.
template <class Polygon, class Fill>
YDPolygonOperation::SNodeList ChainNodes(const Polygon& polygon, Fill fill) {
  YDPolygonOperation::SNodeList list;
  const size_t n = polygon.GetVertexCount();
  if (n == 0) return list;
  list.nodes.resize(n);
  for (size_t i = 0; i < n; ++i) {
    YDPolygonOperation::SVertexNode& node = list.nodes[i];
    node.index = int64_t(i);
    fill(i, node);
    // Links are indices, not pointers, because the vector grows later. A closed triangle is
    // chained 0, 1, 2, 0; an open one ends with -1.
    node.next = i + 1 < n ? int64_t(i + 1) : (polygon.IsClosed() ? 0 : -1);
  }
  list.head = 0;
  return list;
}
}  // namespace

YDPolygonOperation::SNodeList YDPolygonOperation::BuildNodeList(const YDPolygon2D& polygon) {
  return ChainNodes(polygon, [&](size_t i, SVertexNode& node) {
    node.point = polygon.GetVertexAt(i);
    node.vertexType = polygon.GetVertexType(i);
    // The radius is asked for only at arc vertices; the others get 0.
    node.arcRadius = node.vertexType == kVertexArc ? polygon.GetArcRadius(i) : 0;
    node.visible = polygon.GetVertexVisible(i);
  });
}

// The plan position drives the clipping, while z travels along in the node and is interpolated
// where a crossing is inserted.
YDPolygonOperation::SNodeList YDPolygonOperation::BuildNodeList(const YDPolygon3D& polygon) {
  return ChainNodes(polygon, [&](size_t i, SVertexNode& node) {
    const YDPoint3D& v = polygon.GetVertexAt(i);
    node.point = YDPoint2D(v.x, v.y);
    node.z = v.z;
  });
}

namespace {
int64_t InsertAfter(YDPolygonOperation::SNodeList& list, int64_t at, const YDPoint2D& point, int64_t& count,
                    bool copyVisibility) {
  YDPolygonOperation::SVertexNode node;
  const YDPolygonOperation::SVertexNode& from = list.nodes[size_t(at)];
  const YDPolygonOperation::SVertexNode& to = list.nodes[size_t(from.next)];
  node.index = count++;
  node.inserted = 1;
  // A crossing lies on the cutter by construction; marking it here makes Classify skip it, so
  // rounding cannot turn it into an inside or outside node.
  node.onBoundary = 1;
  node.point = point;
  node.z = InterpolateAlongEdge(from.point.x, from.point.y, from.z, to.point.x, to.point.y, to.z, point);
  // Splitting a hidden edge must leave both halves hidden when the caller cares about visibility.
  node.visible = copyVisibility ? from.visible : true;
  node.next = from.next;
  // The new node goes to the end of the vector, so from here on the order of the outline is given
  // by next alone. Growing the vector can invalidate from and to, which is why everything is read
  // from them before this and the predecessor is looked up again afterwards.
  list.nodes.push_back(node);
  int64_t id = int64_t(list.nodes.size() - 1);
  list.nodes[size_t(at)].next = id;
  return id;
}
}  // namespace

namespace {
// Walks every edge of the list against every cutter edge; crossing(p1, p2,
// q1, q2, at) answers whether to insert a node at the point. After an
// insertion the edge ends at the new node; restart tests that shortened edge
// again from the first cutter edge.
template <class Crossing>
void InsertCrossings(YDPolygonOperation::SNodeList& list, const YDPolygon2D& cutter, int64_t& count,
                     bool copyVisibility, bool restart, Crossing crossing) {
  if (list.head < 0) return;
  const size_t edges = EdgeCount(cutter);
  int64_t cur = list.head;
  do {
    // The last node of an open list has no edge after it.
    if (list.nodes[size_t(cur)].next < 0) break;
    for (size_t k = 0; k < edges; ++k) {
      // Copied and read again for each cutter edge, since an insertion moves the nodes in memory
      // and changes where the current edge ends.
      const YDPoint2D p1 = list.nodes[size_t(cur)].point;
      const YDPoint2D p2 = list.nodes[size_t(list.nodes[size_t(cur)].next)].point;
      YDPoint2D at;
      if (!crossing(p1, p2, cutter.GetVertexAt(k), cutter.GetVertexAt(k + 1, true), at)) continue;
      InsertAfter(list, cur, at, count, copyVisibility);
      // The loop's increment wraps this to 0. The search still ends, because the crossing tests
      // refuse points close to the ends of the edge and so do not find the node just inserted
      // again.
      if (restart) k = size_t(-1);
    }
    // Moves on to the node inserted last, if any, so the rest of the original edge is tested as an
    // edge of its own. An edge from 0 to 10 cut at 7 is handled as 0 to 7, then 7 to 10.
    cur = list.nodes[size_t(cur)].next;
  } while (cur >= 0 && cur != list.head);
}
}  // namespace

// Strict: inside both segments, and farther than 1e-4 from all four ends;
// farther than the boundary tolerance from the list edge's ends, too, since
// an end that near the outline already counts as on it.
void YDPolygonOperation::InsertCrossingsStrict(SNodeList& list, int64_t& count) const {
  if (!fOperand) return;
  const double nearEnd = std::max(kNodeEps, fBoundaryEps);
  InsertCrossings(list, *fOperand, count, false, false,
                  [nearEnd](const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                            YDPoint2D& at) {
                    bool parallel = false;
                    double x = 0, y = 0, t = 0, u = 0;
                    IntersectLineParams2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, parallel, x, y, t, u, kEps);
                    if (parallel || !(t > 0 && t < 1 && u > 0 && u < 1)) return false;
                    at = YDPoint2D(x, y);
                    return Distance(at, p1) > nearEnd && Distance(at, p2) > nearEnd && Distance(at, q1) > kNodeEps &&
                           Distance(at, q2) > kNodeEps;
                  });
}

// Loose: on both segments, and farther than 1e-4 from the list edge's ends.
void YDPolygonOperation::InsertCrossingsLoose(SNodeList& list, const YDPolygon2D& cutter, int64_t& count) {
  InsertCrossings(list, cutter, count, true, true,
                  [](const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2, YDPoint2D& at) {
                    double x = 0, y = 0;
                    bool parallel = false, onFirst = false, onSecond = false;
                    IntersectLines2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, x, y, parallel, onFirst, onSecond,
                                     kEps);
                    if (parallel || !onFirst || !onSecond) return false;
                    at = YDPoint2D(x, y);
                    return Distance(at, p1) > kNodeEps && Distance(at, p2) > kNodeEps;
                  });
}

void YDPolygonOperation::Classify(SNodeList& list) const {
  for (SVertexNode& node : list.nodes) {
    // Inserted crossings are already marked and keep their mark.
    if (node.onBoundary || node.inside) continue;
    bool onBoundary = false, inside = false;
    fOperand->ClassifyPoint(node.point, onBoundary, inside, std::max(kNodeEps, fBoundaryEps));
    node.onBoundary = onBoundary ? 1 : 0;
    // The boundary wins over inside, so a node does not get both flags here; the collecting
    // methods rely on telling the two apart.
    node.inside = !onBoundary && inside ? 1 : 0;
  }
}

void YDPolygonOperation::AddNodeVertex(const SVertexNode& node) {
  fPiece.AddVertex(node.point, node.vertexType, node.arcRadius);
}

// Hands the collected piece to fOutput, dropping one with fewer than two vertices. fPiece is
// emptied in either case, so the next run starts afresh.
void YDPolygonOperation::FinishPiece(bool closed) {
  if (fOutput && fPiece.GetVertexCount() > 1) {
    fPiece.SetClosed(closed);
    fOutput->push_back(fPiece);
  }
  fPiece.Clear();
  fPiece.SetClosed(false);
}

// An edge of the list lies inside the operand when an end of it does; with
// both ends on the operand's boundary it may run along the boundary or
// across the outside, and its middle tells which. A line lying on the
// boundary is thus kept whole rather than falling into two-node pieces.
namespace {
bool EdgeInside(const YDPolygon2D& operand, double eps, const YDPolygonOperation::SVertexNode& from,
                const YDPolygonOperation::SVertexNode& to) {
  // An end that is neither on nor in the operand rules the edge out at once.
  if (!(to.onBoundary || to.inside) || !(from.onBoundary || from.inside)) return false;
  if (from.inside || to.inside) return true;
  bool onBoundary = false, inside = false;
  // In a U-shaped operand, two boundary nodes facing each other across the notch have their middle
  // in the gap, so that edge is outside although both its ends are on the outline.
  operand.ClassifyPoint((from.point + to.point) * 0.5, onBoundary, inside, eps);
  return onBoundary || inside;
}
}  // namespace

// The flags double as marks for nodes still to be taken. Each pass finds a start, follows edges
// inside the operand, clears the flags of what it takes and emits one piece; when no start is left
// the work is done. Every pass clears at least its start, so the loop ends.
void YDPolygonOperation::CollectInsideRuns(SNodeList& list) {
  if (list.head < 0) return;
  const double eps = std::max(kNodeEps, fBoundaryEps);
  for (;;) {
    int64_t start = -1, s = list.head;
    do {
      const SVertexNode& n = list.nodes[size_t(s)];
      // A boundary node starts a piece only if the edge after it runs inside. Otherwise the place
      // where a line leaves the operand would begin a piece of its own.
      if (n.inside || (n.onBoundary && n.next >= 0 && EdgeInside(*fOperand, eps, n, list.nodes[size_t(n.next)]))) {
        start = s;
        break;
      }
      s = n.next;
    } while (s >= 0 && s != list.head);
    if (start < 0) return;
    // The start's flags are taken (cleared) with its vertex; the edge that
    // closes a ring back to it is judged by what they were.
    const SVertexNode first = list.nodes[size_t(start)];
    int64_t cur = start;
    bool closed = false;
    for (;;) {
      SVertexNode& n = list.nodes[size_t(cur)];
      AddNodeVertex(n);
      const int64_t next = n.next;
      const bool onward =
          next >= 0 && EdgeInside(*fOperand, eps, n, next == start ? first : list.nodes[size_t(next)]);
      // Cleared only after the edge onwards has been judged, because EdgeInside reads these flags.
      n.onBoundary = n.inside = 0;
      if (!onward) break;
      cur = next;
      // Coming back to the start means the whole ring was inside, so the piece is closed; any
      // other run stays open.
      if (cur == start) {
        closed = true;
        break;
      }
    }
    FinishPiece(closed);
  }
}

// Here the flags serve as marks in the opposite sense: a node once taken is set to boundary if it
// is the head and to inside otherwise, which keeps it from counting as free again. If the head
// lies inside the operand, the first pass takes nothing and FinishPiece discards the empty piece.
void YDPolygonOperation::CollectOutsideRuns(SNodeList& list) {
  if (list.head < 0) return;
  int64_t start = list.head;
  for (;;) {
    int64_t cur = start;
    bool closed = false;
    while (!list.nodes[size_t(cur)].inside) {
      SVertexNode& n = list.nodes[size_t(cur)];
      AddNodeVertex(n);
      // Read before the marking below overwrites it for the head.
      bool boundary = n.onBoundary;
      if (cur == list.head)
        n.onBoundary = 1;
      else
        n.inside = 1;
      // Reaching the outline ends the piece with that node included. The start is exempt, since a
      // piece may begin on the outline where the line leaves the operand.
      if (boundary && cur != start) break;
      if (n.next < 0) break;
      cur = n.next;
      if (cur == start) {
        closed = true;
        break;
      }
    }
    FinishPiece(closed);
    const int64_t from = cur;
    int64_t s = cur, found = -1;
    do {
      const SVertexNode& n = list.nodes[size_t(s)];
      bool free = !n.onBoundary && !n.inside;
      // A boundary node can start a piece only when the next node is still free, that is, when the
      // line goes outside from there.
      bool freeNext = n.next >= 0 && !list.nodes[size_t(n.next)].onBoundary && !list.nodes[size_t(n.next)].inside;
      if (free || (n.onBoundary && !n.inside && freeNext)) {
        found = s;
        break;
      }
      s = n.next;
    } while (s >= 0 && s != from);
    if (found < 0) return;
    start = found;
  }
}

// The order matters: crossings are inserted first, then the nodes are classified, then runs are
// collected from the flags. The result says whether out holds anything, including pieces that were
// there before the call.
bool YDPolygonOperation::Clip(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool inside) {
  if (!fOperand || a.GetVertexCount() == 0) return !out.empty();
  SNodeList list = BuildNodeList(a);
  // Inserted nodes are numbered on from the original vertices, so with four vertices the first
  // crossing gets index 4.
  int64_t count = int64_t(a.GetVertexCount());
  if (inside)
    InsertCrossingsStrict(list, count);
  else
    InsertCrossingsLoose(list, *fOperand, count);
  Classify(list);
  fOutput = &out;
  fPiece.Clear();
  fPiece.SetClosed(false);
  if (inside)
    CollectInsideRuns(list);
  else
    CollectOutsideRuns(list);
  // FinishPiece writes through this pointer, which must not outlive the call because the vector
  // belongs to the caller.
  fOutput = nullptr;
  return !out.empty();
}

bool YDPolygonOperation::ClipInside(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) { return Clip(a, out, true); }
bool YDPolygonOperation::ClipOutside(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  return Clip(a, out, false);
}

// Without a crossing the outline is kept whole or not at all, so the node lists are not needed: it
// is kept if one of its vertices lies inside the operand.
bool YDPolygonOperation::ClipInsideChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  if (!fOperand || a.GetVertexCount() == 0 || fOperand->GetVertexCount() < 2) return false;
  const YDPolygon2D& b = *fOperand;
  bool apart = true;
  if (b.EdgesCrossExact(a, apart)) return ClipInside(a, out);
  if (!apart && a.GetVertexCount() > 2 && b.GetVertexCount() > 2) {
    const size_t n = std::max(a.GetVertexCount(), b.GetVertexCount());
    for (size_t i = 0; i < n; ++i) {
      if (i < a.GetVertexCount() && b.IsPointInside(a.GetVertexAt(i), kEps)) {
        out.push_back(a);
        break;
      }
      // The operand lies within a, so the outline of a runs round it and no part is inside.
      if (i < b.GetVertexCount() && a.IsPointInside(b.GetVertexAt(i), kEps)) break;
    }
  }
  return !out.empty();
}

bool YDPolygonOperation::ClipOutsideChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out) {
  if (!fOperand || a.GetVertexCount() == 0 || fOperand->GetVertexCount() < 2) return false;
  const YDPolygon2D& b = *fOperand;
  bool apart = true;
  if (b.EdgesCrossExact(a, apart)) return ClipOutside(a, out);
  // The outline is kept unless one of its vertices proves to be inside the operand. When the
  // operand lies within a, the outline still stays whole: this clips a line and cuts no hole,
  // unlike Subtract.
  bool whole = true;
  if (!apart) {
    const size_t n = std::max(a.GetVertexCount(), b.GetVertexCount());
    for (size_t i = 0; i < n; ++i) {
      if (i < a.GetVertexCount() && b.IsPointInside(a.GetVertexAt(i), kEps)) {
        whole = false;
        break;
      }
      if (i < b.GetVertexCount() && a.IsPointInside(b.GetVertexAt(i), kEps)) break;
    }
  }
  if (whole) out.push_back(a);
  return !out.empty();
}

// ---- one-shot operations ----

bool YDPolygonOperation::IntersectPolygons(std::vector<YDPolygon2D>& out, const YDPolygon2D& a,
                                           const YDPolygon2D& b) {
  YDPolygonOperation op(&b);
  bool disjoint;
  return op.IntersectChecked(a, out, disjoint);
}

// Keeps the first ring only; when the polygons do not touch, the other rings are dropped. True
// with an empty out means the engine ran and produced no ring.
bool YDPolygonOperation::UnionToPolygon(YDPolygon2D& out, const YDPolygon2D& a, const YDPolygon2D& b) {
  out.Clear();
  std::vector<YDPolygon2D> result;
  std::unique_ptr<Bool_Engine> engine = MakeEngine();
  if (!RunEngine(*engine, EOp::Union, a, b, result, false)) return false;
  if (!result.empty()) out = result.front();
  return true;
}

// Runs the engine directly, without the shortcuts and the recentring of the member Subtract, and
// replaces the contents of out when it succeeds.
bool YDPolygonOperation::SubtractPolygons(std::vector<YDPolygon2D>& out, const YDPolygon2D& a,
                                          const YDPolygon2D& b) {
  std::unique_ptr<Bool_Engine> engine = MakeEngine();
  return RunEngine(*engine, EOp::AMinusB, a, b, out, false);
}

bool YDPolygonOperation::ClipPolylineInside(std::vector<YDPolygon2D>& out, const YDPolygon2D& a,
                                            const YDPolygon2D& b) {
  YDPolygonOperation op(&b);
  return op.ClipInside(a, out);
}

bool YDPolygonOperation::ClipPolylineInside(std::vector<YDPolygon2D>& out, const YDPolygon2D& a,
                                            const YDPolygon2D& b, double boundaryEps) {
  YDPolygonOperation op(&b);
  // An infinite or undefined tolerance is ignored and the object's own value stays. A value below
  // kNodeEps changes nothing, as the larger of the two is used.
  if (std::isfinite(boundaryEps)) op.fBoundaryEps = boundaryEps;
  return op.ClipInside(a, out);
}

bool YDPolygonOperation::SmoothenPolygon(YDPolygon2D& out, const YDPolygon2D& a, double value) {
  std::unique_ptr<Bool_Engine> engine = MakeEngine();
  Bool_Engine::SetCurrent(engine.get());
  if (a.GetVertexCount() < 2) return false;
  // Overrides the setting from MakeEngine. The engine is local to this call, so other operations
  // are not affected.
  engine->SetSmoothingAberration(value);
  std::vector<YDPoint2D> pa;
  if (!ToPath(a, 0, 0, pa)) return false;
  try {
    AddToGroup(*engine, Bool_Engine::Group::A, pa);
    engine->Run(Bool_Engine::Operation::Smoothen);
  } catch (const Bool_Engine_Error&) {
    return false;
  }
  // If the engine returns no ring, out keeps its old contents and the call still succeeds.
  if (!engine->Results().empty()) out = FromEngine(*engine, engine->Results().front(), 0, 0);
  return true;
}

// Tests each edge of one against each edge of the other, joining last to first even in open
// polygons. Touching counts as crossing, parallel edges do not, and one polygon lying wholly
// within the other gives false.
bool YDPolygonOperation::OutlinesCross(const YDPolygon2D& a, const YDPolygon2D& b) {
  const size_t na = a.GetVertexCount(), nb = b.GetVertexCount();
  if (na == 0 || nb == 0) return false;
  for (size_t i = 0; i < na; ++i) {
    const YDPoint2D& p1 = a.GetVertexAt(i);
    const YDPoint2D& p2 = a.GetVertexAt(i + 1, true);
    for (size_t k = 0; k < nb; ++k) {
      const YDPoint2D& q1 = b.GetVertexAt(k);
      const YDPoint2D& q2 = b.GetVertexAt(k + 1, true);
      double x, y;
      bool parallel = false, onFirst = false, onSecond = false;
      IntersectLines2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, x, y, parallel, onFirst, onSecond, kNodeEps);
      if (!parallel && onFirst && onSecond) return true;
    }
  }
  return false;
}

// ---- outlines cut by sets ----

void YDPolygonOperation::SplitOutline(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                                      const std::vector<YDPolygon2D>& set) {
  // Leaves before out is cleared, so with nothing to cut by or nothing to cut the caller's vector
  // stays as it was.
  if (set.empty() || polygon.GetVertexCount() == 0) return;
  SNodeList list = BuildNodeList(polygon);
  int64_t count = int64_t(polygon.GetVertexCount());
  // All cutters insert their nodes before the walk begins, so afterwards no edge should pass from
  // one side of a cutter to the other, and testing its middle is enough.
  for (const YDPolygon2D& cutter : set) InsertCrossingsLoose(list, cutter, count);
  out.clear();
  YDPolygon2D piece;
  piece.SetClosed(false);
  auto flush = [&]() {
    if (piece.GetVertexCount() > 0) {
      piece.SetClosed(false);
      out.push_back(piece);
    }
    piece.Clear();
    piece.SetClosed(false);
  };
  auto add = [&](const SVertexNode& n) { piece.AddVertex(n.point, n.vertexType, n.arcRadius); };
  add(list.nodes[size_t(list.head)]);
  int64_t prev = list.head;
  int64_t cur = list.nodes[size_t(prev)].next;
  while (cur >= 0 && cur != list.head) {
    const SVertexNode& p = list.nodes[size_t(prev)];
    const SVertexNode& n = list.nodes[size_t(cur)];
    // An edge that is hidden or lies within a cutter is left out: the piece so far ends at its
    // start, and a new one begins at its end.
    bool split = !p.visible;
    if (!split) {
      YDPoint2D mid((p.point.x + n.point.x) / 2, (p.point.y + n.point.y) / 2);
      for (const YDPolygon2D& cutter : set)
        if (cutter.IsPointInside(mid, kEps)) {
          split = true;
          break;
        }
    }
    if (split) flush();
    add(n);
    if (n.next == list.head) {
      // Back at the head: the piece ends on the head's vertex.
      add(list.nodes[size_t(list.head)]);
      break;
    }
    prev = cur;
    cur = n.next;
  }
  flush();
}

namespace {
enum class ESetOp { ClipOutside, Subtract, Intersect, Union };

// Starts with the polygon as the single piece and applies the operands in turn, each to the pieces
// the earlier ones left. The result tells whether a piece was replaced at least once; with an
// empty polygon or set, out holds the polygon and the answer is false.
bool ApplyToPieces(ESetOp kind, std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                   const std::vector<YDPolygon2D>& set) {
  out.clear();
  out.push_back(polygon);
  if (polygon.GetVertexCount() == 0 || set.empty()) return false;
  bool replacedAny = false;
  for (const YDPolygon2D& operand : set) {
    YDPolygonOperation op(&operand);
    // Results are appended beyond this mark, so they are not put through the same operand again
    // but wait for the next one.
    size_t end = out.size();
    size_t i = 0;
    while (i < end) {
      std::vector<YDPolygon2D> result;
      bool replace = false;
      bool disjoint = true, inside = false;
      switch (kind) {
        case ESetOp::ClipOutside:
          replace = op.ClipOutsideChecked(out[i], result);
          break;
        case ESetOp::Subtract:
          // A piece the operand does not touch stays as it is. One that is wholly covered is
          // replaced by an empty result and so disappears.
          replace = op.SubtractChecked(out[i], result, disjoint) && !disjoint;
          break;
        case ESetOp::Intersect:
          replace = op.IntersectChecked(out[i], result, disjoint) && !disjoint;
          break;
        case ESetOp::Union:
          replace = op.UnionChecked(out[i], result, disjoint, inside) && !disjoint && !inside;
          break;
      }
      if (!replace) {
        ++i;
        continue;
      }
      // Erasing moves the next piece into position i, so i stays and the mark drops by one. From
      // P, Q with P split in two, the list becomes Q, P1, P2 and only Q is still due.
      out.erase(out.begin() + long(i));
      --end;
      out.insert(out.end(), result.begin(), result.end());
      replacedAny = true;
    }
  }
  return replacedAny;
}
}  // namespace

void YDPolygonOperation::ClipOutsideAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                                        const std::vector<YDPolygon2D>& set) {
  ApplyToPieces(ESetOp::ClipOutside, out, polygon, set);
}
bool YDPolygonOperation::SubtractAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                                     const std::vector<YDPolygon2D>& set) {
  return ApplyToPieces(ESetOp::Subtract, out, polygon, set);
}
bool YDPolygonOperation::IntersectAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                                      const std::vector<YDPolygon2D>& set) {
  return ApplyToPieces(ESetOp::Intersect, out, polygon, set);
}
bool YDPolygonOperation::UnionAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                                  const std::vector<YDPolygon2D>& set) {
  return ApplyToPieces(ESetOp::Union, out, polygon, set);
}

// ---- self-intersecting outlines ----

namespace {

// One crossing of an outline's edge with another of its edges.
struct SSelfCrossing {
  YDPoint2D point;
  // An edge is known by the index of its start vertex: edge i runs from vertex i to vertex i + 1,
  // and the last one back to vertex 0.
  int64_t edge = -1;
  int64_t other = -1;
};
// An edge of the outline with its crossings, nearest its start first.
struct SCrossedEdge {
  int64_t edge = -1;
  YDPoint2D start, end;
  // The order by distance from the start lets TraceLoop read the list forwards or backwards to
  // find the next crossing in its direction of travel.
  std::vector<SSelfCrossing> crossings;
};

double SquaredDistance(const YDPoint2D& a, const YDPoint2D& b) { return DistanceSquared2D(a.x, a.y, b.x, b.y); }

// The crossings of every edge with the edges that are neither it nor its
// neighbours; true when there is one.
bool FindSelfCrossings(const YDPolygon2D& outline, std::vector<SCrossedEdge>& edges) {
  const size_t n = outline.GetVertexCount();
  edges.assign(n, {});
  bool any = false;
  for (size_t a = 0; a < n; ++a) {
    SCrossedEdge& edge = edges[a];
    edge.edge = int64_t(a);
    edge.start = outline.GetVertexAt(a);
    edge.end = outline.GetVertexAt((a + 1) % n);
    const double lengthA = SquaredDistance(edge.start, edge.end);
    for (size_t j = 0; j < n; ++j) {
      // Neighbours share a vertex with the edge and would always meet it there.
      if (j == a || j == (a + 1) % n || (j + 1) % n == a) continue;
      const YDPoint2D& q1 = outline.GetVertexAt(j);
      const YDPoint2D& q2 = outline.GetVertexAt((j + 1) % n);
      bool parallel = false;
      double x = 0, y = 0, t = 0, u = 0;
      IntersectLineParams2D(edge.start.x, edge.start.y, edge.end.x, edge.end.y, q1.x, q1.y, q2.x, q2.y, parallel, x, y,
                            t, u, kEps);
      if (parallel) continue;
      const YDPoint2D at(x, y);
      const double lengthJ = SquaredDistance(q1, q2);
      // Within both segments: no farther from either end than its length.
      if (SquaredDistance(at, edge.start) > lengthA || SquaredDistance(at, edge.end) > lengthA ||
          SquaredDistance(at, q1) > lengthJ || SquaredDistance(at, q2) > lengthJ)
        continue;
      const double d = SquaredDistance(at, edge.start);
      // Finds the first crossing clearly farther from the start and inserts before it, which keeps
      // the list sorted; crossings at about the same distance keep the order in which they were
      // found.
      auto before = std::find_if(edge.crossings.begin(), edge.crossings.end(), [&](const SSelfCrossing& c) {
        return d < SquaredDistance(c.point, edge.start) - kEps;
      });
      // The pair turns up again when j is the outer edge, so each of the two edges carries the
      // crossing and a walk can turn at it from either.
      edge.crossings.insert(before, SSelfCrossing{at, int64_t(a), int64_t(j)});
      any = true;
    }
  }
  return any;
}

// The loop traced from a crossing: along the edges, turning onto the
// crossing edge at every crossing met, until a crossing already passed
// comes again (the loop is what lies from there on). Empty when the walk
// does not close.
std::vector<YDPoint2D> TraceLoop(const std::vector<SCrossedEdge>& edges, const SSelfCrossing& from, bool sense) {
  const int64_t n = int64_t(edges.size());
  size_t crossings = 0;
  for (const SCrossedEdge& e : edges) crossings += e.crossings.size();
  // A closing walk passes each edge and each crossing a bounded number of
  // times; a walk that runs past that bound would never close and would
  // hang the caller, so it gives up with no loop.
  const size_t limit = 4 * (size_t(n) + crossings) + 8;
  std::vector<YDPoint2D> piece;
  int64_t edge = from.edge;
  bool forwards = true, atCrossing = true;
  YDPoint2D at = from.point;
  for (size_t step = 0; step < limit; ++step) {
    if (atCrossing) {
      // Only crossings can close the loop. The points before the repeated one were the way in, so
      // they are cut off and the loop begins at that crossing.
      for (size_t k = 0; k < piece.size(); ++k)
        if (SquaredDistance(piece[k], at) < kEps * kEps) {
          piece.erase(piece.begin(), piece.begin() + long(k));
          return piece;
        }
    }
    piece.push_back(at);
    const SCrossedEdge& e = edges[size_t(edge)];
    const YDPoint2D& near = forwards ? e.start : e.end;
    const YDPoint2D& far = forwards ? e.end : e.start;
    const double remaining = std::sqrt(SquaredDistance(at, far));
    const SSelfCrossing* next = nullptr;
    // Ahead means nearer the far end by more than kEps, so the crossing the walk stands on is not
    // picked again.
    const auto nearer = [&](const SSelfCrossing& c) { return std::sqrt(SquaredDistance(c.point, far)) < remaining - kEps; };
    if (forwards) {
      for (const SSelfCrossing& c : e.crossings)
        if (nearer(c)) {
          next = &c;
          break;
        }
    } else {
      for (auto c = e.crossings.rbegin(); c != e.crossings.rend(); ++c)
        if (nearer(*c)) {
          next = &*c;
          break;
        }
    }
    if (!next) {
      // On to the next edge in the direction of travel, from this one's end.
      edge = forwards ? (edge + 1) % n : (edge + n - 1) % n;
      at = far;
      atCrossing = false;
      continue;
    }
    // Turn onto the crossing edge: backwards along it when the side its
    // start lies on matches the turning sense.
    const double length = std::sqrt(SquaredDistance(near, far));
    const YDPoint2D d = length > 0 ? YDPoint2D((far.x - near.x) / length, (far.y - near.y) / length) : YDPoint2D(0, 0);
    const SCrossedEdge& turn = edges[size_t(next->other)];
    const YDPoint2D v(turn.start.x - far.x, turn.start.y - far.y);
    // True when the crossing edge starts to the right of the direction of travel, or in line with
    // it.
    const bool sign = !(v.x * d.y - v.y * d.x < -kEps);
    // With sense true the walk turns right and with false it turns left, whichever way the
    // crossing edge was drawn. Going along +x, an edge that starts below is followed backwards,
    // thus downwards, for sense true.
    forwards = sign != sense;
    edge = next->other;
    at = next->point;
    atCrossing = true;
  }
  return {};
}

}  // namespace

// Traces loops from every crossing in both turning senses and keeps each distinct one. The bow tie
// (0,0), (10,10), (10,0), (0,10) crosses itself at (5,5) and yields the triangles on its right and
// left.
void YDPolygonOperation::SplitSelfIntersecting(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon) {
  out.clear();
  YDPolygon2D copy = polygon;
  // Neighbours are recognised by index alone. A doubled vertex would put a zero-length edge
  // between two edges that meet there, and their shared corner would be reported as a crossing.
  copy.RemoveDuplicateVertices(kEps);
  std::vector<SCrossedEdge> edges;
  if (!copy.IsClosed() || !FindSelfCrossings(copy, edges)) {
    // An open outline, or one that does not cross itself, comes back as the only piece, already
    // without its doubled vertices.
    out.push_back(copy);
    return;
  }
  const bool clockwise = copy.IsClockwise();
  for (const SCrossedEdge& edge : edges)
    for (const SSelfCrossing& crossing : edge.crossings)
      for (bool sense : {clockwise, !clockwise}) {
        const std::vector<YDPoint2D> traced = TraceLoop(edges, crossing, sense);
        YDPolygon2D loop;
        for (const YDPoint2D& p : traced) loop.AddVertex(p);
        loop.SetClosed(true);
        // Drops slivers, and also the empty loop that TraceLoop gives when a walk does not close.
        if (!loop.HasThreeDistinctVertices(kEps)) continue;
        bool known = false;
        // The same loop is reached from several crossings and starting points, so it is compared
        // as a ring, not vertex by vertex from the front.
        for (const YDPolygon2D& have : out) known = known || have.IsSameCyclic(loop, true);
        if (!known) out.push_back(loop);
      }
}

void YDPolygonOperation::JoinTouchingPieces(std::vector<YDPolygon2D>& pieces, bool vertexData) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    size_t k = i + 1;
    while (k < pieces.size()) {
      // When the join succeeds, piece i holds both and k is erased; the following piece moves into
      // position k, so k must not advance.
      if (pieces[i].JoinOpenPolyline(pieces[k], kEps, vertexData))
        pieces.erase(pieces.begin() + long(k));
      else
        ++k;
    }
  }
}

}  // namespace YDFC::Math
