// Snapping geometry and annotation outlines of a page: the content walked
// element by element, paths flattened into polygons, clipped, and turned
// into lines, arcs, circles, ellipses and polygons in the caller's frame.
#include <array>
#include <cmath>
#include <set>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PdfLibrary.h"
#include "PdfSnap.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygonOperation.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace PDFLibrary {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

namespace {
IYDUnknown* gProgress = nullptr;  // held between calls, released at unload
}  // namespace

void ReleaseSnapProgress() {
  if (gProgress) gProgress->Release();
  gProgress = nullptr;
}

SnapPage::SnapPage(const pdfl::Document& doc, int32_t page) {
  double* box = cropBox;
  GetPageBoxInDefaultSpace(doc, page, 1, box);
  Wp = std::fabs(box[2] - box[0]);
  Hp = std::fabs(box[1] - box[3]);
  if (!doc.DefaultMatrix(page, pageMatrix)) pageMatrix = pdfl::Matrix{};
}

YDPoint2D PageFrame::Map(const SnapPage& page, const pdfl::Matrix& m, double x, double y) const {
  double x1 = x * m.a + y * m.c + m.h, y1 = x * m.b + y * m.d + m.v;
  if (page.Wp == 0 || page.Hp == 0) return YDPoint2D(x1, y1);
  return YDPoint2D(RoundTen(W / page.Wp * x1), RoundTen(H * y1 / page.Hp - H / 2));
}

YDPoint2D PageFrame::CropCorner(const SnapPage& page, bool second) const {
  const double* box = page.cropBox;
  return second ? Map(page, pdfl::Matrix{}, box[2], box[3]) : Map(page, pdfl::Matrix{}, box[0], box[1]);
}

pdfl::Matrix SnapPage::Accumulated(const pdfl::Matrix& element, const pdfl::Matrix& given) const {
  // The default matrix with the element's, then with the given one; in the
  // library's fixed point, read back rounded.
  const FixedMatrix f = ConcatFixed(ConcatFixed(ToFixedMatrix(pageMatrix), ToFixedMatrix(element)), ToFixedMatrix(given));
  return FromFixedMatrix(f);
}

bool CurveList::Seen(int32_t op, const YDPoint2D (&p)[3]) {
  // The points are compared where they land on the page, and three matches
  // count only when one earlier curve has them all: compared as read, a
  // form drawn twice at two places would lose its second copy, and counted
  // over several curves, a curve that only shares its points with others
  // would vanish from the snapping geometry although the page draws it.
  size_t identical = 0;
  for (const auto& [kind, q] : fCurves)
    identical += q[0] == p[0] && q[1] == p[1] && q[2] == p[2];
  if (identical == 1) return true;
  fCurves.push_back({op, {p[0], p[1], p[2]}});
  return false;
}

namespace {
// The path's operands as the library's fixed-point data gives them, read
// back rounded; an operand the fixed point cannot hold is an error in the
// element's data, which then contributes nothing.
bool AsFixedData(const pdfl::Path& path, pdfl::Path& out) {
  out = path;
  for (pdfl::PathSegment& s : out.segments)
    for (double& v : s.v) {
      Fixed f = 0;
      if (!DoubleToFixed(v, f)) return false;
      v = FixedToDoubleRounded(f);
    }
  return true;
}
}  // namespace

CurveList& SnapCurves() {
  static CurveList curves;
  return curves;
}

std::vector<YDPolygon2D> PathToPolygons(const pdfl::Path& given, const SnapPage& page, const PageFrame& frame) {
  CurveList& curves = SnapCurves();
  std::vector<YDPolygon2D> out;
  pdfl::Path path;
  if (!AsFixedData(given, path)) return out;
  const pdfl::Matrix m = page.Accumulated(path.matrix);
  // Sub-paths: a move-to starts one (unless a close has just opened one),
  // a rectangle is one of its own and opens the next, so does a close.
  // Segments before the first of these belong to no sub-path. The mark
  // counts as a segment without operands; other operators are no segments.
  std::vector<std::vector<const pdfl::PathSegment*>> subpaths;
  bool current = false;  // the last sub-path takes segments
  for (const pdfl::PathSegment& s : path.segments) {
    if ((s.op < pdfl::kMoveTo || s.op > pdfl::kClosePath) && s.op != pdfl::kSegmentMark) continue;
    if (s.op == pdfl::kRectangle) {
      subpaths.push_back({&s});
      subpaths.emplace_back();
      current = true;
      continue;
    }
    if (s.op == pdfl::kMoveTo && (!current || !subpaths.back().empty())) {
      subpaths.emplace_back();
      current = true;
    }
    if (!current) continue;
    subpaths.back().push_back(&s);
    if (s.op == pdfl::kClosePath) {
      subpaths.emplace_back();
      current = true;
    }
  }
  for (const auto& segments : subpaths) {
    YDPolygon2D poly;
    poly.SetClosed(false);  // open until a close or a rectangle closes it
    YDPoint2D current;
    for (size_t i = 0; i < segments.size(); ++i) {
      const pdfl::PathSegment& s = *segments[i];
      const bool last = i + 1 == segments.size();
      auto pt = [&](int k) { return frame.Map(page, m, s.v[2 * k], s.v[2 * k + 1]); };
      switch (s.op) {
        case pdfl::kMoveTo:
          current = pt(0);
          break;
        case pdfl::kLineTo:
          poly.AddVertex(current);
          current = pt(0);
          if (last) poly.AddVertex(current);
          break;
        case pdfl::kCurveTo: {
          const YDPoint2D ctrl[3] = {pt(0), pt(1), pt(2)};
          const YDPoint2D P0 = current, P1 = ctrl[0], P2 = ctrl[1], P3 = ctrl[2];
          if (!curves.Seen(s.op, ctrl)) {
            poly.AddVertex(P0);
            auto mid = [](const YDPoint2D& a, const YDPoint2D& b) { return YDPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2); };
            auto mix = [](const YDPoint2D& a, const YDPoint2D& b) {
              return YDPoint2D(0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y);
            };
            const YDPoint2D m01 = mid(P0, P1), m12 = mid(P1, P2), m23 = mid(P2, P3);
            const YDPoint2D m012 = mid(m01, m12), m123 = mid(m12, m23), B = mid(m012, m123);
            const YDPoint2D A1 = mix(m01, P0), A3 = mix(m012, B), A5 = mix(m123, B), A7 = mix(m23, P3);
            const YDPoint2D A[7] = {A1, mid(A1, A3), A3, B, A5, mid(A5, A7), A7};
            const int32_t types[7] = {1, 0, 1, 0, 1, 0, 1};
            for (int k = 0; k < 7; ++k) poly.AddVertex(A[k], types[k]);
            if (last) poly.AddVertex(P3);
          }
          current = P3;
          break;
        }
        case pdfl::kCurveToV:
        case pdfl::kCurveToY:
          poly.AddVertex(current);
          poly.AddVertex(pt(0), YDFC::Math::kVertexBezier);
          current = pt(1);
          if (last) poly.AddVertex(current);
          break;
        case pdfl::kRectangle: {
          const double x = s.v[0], y = s.v[1], w = s.v[2], h = s.v[3];
          poly.AddVertex(frame.Map(page, m, x, y));
          poly.AddVertex(frame.Map(page, m, x + w, y));
          poly.AddVertex(frame.Map(page, m, x + w, y + h));
          poly.AddVertex(frame.Map(page, m, x, y + h));
          poly.SetClosed(true);
          break;
        }
        case pdfl::kClosePath:
          if (i > 0 && segments[i - 1]->op != pdfl::kMoveTo) poly.AddVertex(current);
          poly.SetClosed(true);
          break;
        case pdfl::kSegmentMark:
          break;
      }
    }
    if (poly.GetVertexCount() > 1) out.push_back(std::move(poly));
  }
  return out;
}

namespace {

bool Near(const YDPoint2D& a, const YDPoint2D& b, double eps) { return std::hypot(a.x - b.x, a.y - b.y) <= eps; }

bool InRect(const YDPoint2D& p, const YDPoint2D& c1, const YDPoint2D& c2, double eps = 0.1) {
  return p.x >= std::min(c1.x, c2.x) - eps && p.x <= std::max(c1.x, c2.x) + eps && p.y >= std::min(c1.y, c2.y) - eps &&
         p.y <= std::max(c1.y, c2.y) + eps;
}

bool AllInRect(const YDPolygon2D& p, const YDPoint2D& c1, const YDPoint2D& c2) {
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    if (!InRect(p.GetVertexAt(i), c1, c2)) return false;
  return true;
}
bool AnyInRect(const YDPolygon2D& p, const YDPoint2D& c1, const YDPoint2D& c2) {
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    if (InRect(p.GetVertexAt(i), c1, c2, 0)) return true;
  return false;
}

YDPolygon2D RectPolygon(const YDPoint2D& c1, const YDPoint2D& c2) {
  YDPolygon2D r;
  r.AddVertex(std::min(c1.x, c2.x), std::min(c1.y, c2.y));
  r.AddVertex(std::max(c1.x, c2.x), std::min(c1.y, c2.y));
  r.AddVertex(std::max(c1.x, c2.x), std::max(c1.y, c2.y));
  r.AddVertex(std::min(c1.x, c2.x), std::max(c1.y, c2.y));
  r.SetClosed(true);
  return r;
}

}  // namespace

std::vector<YDPolygon2D> ClipPolygons(const std::vector<YDPolygon2D>& paths, const std::vector<YDPolygon2D>& clips,
                                      const YDPoint2D& corner1, const YDPoint2D& corner2) {
  std::vector<YDPolygon2D> out;
  const YDPolygon2D R = RectPolygon(corner1, corner2);
  for (YDPolygon2D A : paths) {
    const size_t n = A.GetVertexCount();
    if (n > 1 && Near(A.GetVertexAt(0), A.GetVertexAt(n - 1), 0.1) && A.GetVertexType(0) != A.GetVertexType(n - 1))
      A.SetClosed(true);
    for (YDPolygon2D C : clips) {
      if (C.ContainsAllVertices(A, 0.1) && AllInRect(A, corner1, corner2)) {
        out.push_back(A);
      } else if (A.ContainsAllVertices(C, 0.1) && AllInRect(C, corner1, corner2)) {
        out.push_back(C);
      } else {
        C.SetClosed(true);
        std::vector<YDPolygon2D> pieces;
        YDFC::Math::YDPolygonOperation::IntersectPolygons(pieces, A, C);
        for (const YDPolygon2D& piece : pieces) {
          if (AllInRect(piece, corner1, corner2)) {
            out.push_back(piece);
          } else if (AnyInRect(piece, corner1, corner2)) {
            std::vector<YDPolygon2D> inside;
            YDFC::Math::YDPolygonOperation::IntersectPolygons(inside, piece, R);
            out.insert(out.end(), inside.begin(), inside.end());
          }
        }
      }
    }
  }
  return out;
}

bool EllipseTest(const YDPolygon2D& p, YDPoint2D& center, YDPoint2D& axis, double& major, double& minor) {
  // Points on the curve: the corners, and where control vertices follow one
  // another the curve's point between them, where the lines through each
  // control and its neighbour meet the curve: the middle of the two (a
  // point already among the corners within 0.01 is not taken twice).
  // A control vertex itself lies off the curve.
  std::vector<YDPoint2D> pts;
  const size_t n = p.GetVertexCount();
  for (size_t i = 0; i < n; ++i)
    if (p.GetVertexType(i) == YDFC::Math::kVertexCorner) pts.push_back(p.GetVertexAt(i));
  for (size_t i = 0; i < n; ++i) {
    const size_t j = i + 1 < n ? i + 1 : 0;
    if (j == 0 && !p.IsClosed()) break;
    if (j == i || p.GetVertexType(i) != YDFC::Math::kVertexBezier || p.GetVertexType(j) != YDFC::Math::kVertexBezier)
      continue;
    const YDPoint2D a = p.GetVertexAt(i), b = p.GetVertexAt(j);
    const YDPoint2D onCurve((a.x + b.x) / 2, (a.y + b.y) / 2);
    bool known = false;
    for (const YDPoint2D& q : pts) known = known || Near(q, onCurve, 0.01);
    if (!known) pts.push_back(onCurve);
  }
  // Fewer than five points on the curve are refused, although the polygon
  // has five vertices or more: the two farthest apart make the axis and the
  // rest give one or two estimates, which always agree with their own
  // average, so any closed outline of three curves (a rounded triangle)
  // would be replaced by an ellipse it does not resemble.
  if (pts.size() < 5) return false;
  size_t ia = 0, ib = 0;
  double best = -1;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      const double d = std::hypot(pts[i].x - pts[j].x, pts[i].y - pts[j].y);
      if (d > best) best = d, ia = i, ib = j;
    }
  if (best <= 0) return false;
  major = best;
  center = YDPoint2D((pts[ia].x + pts[ib].x) / 2, (pts[ia].y + pts[ib].y) / 2);
  const double ux = (pts[ib].x - pts[ia].x) / best, uy = (pts[ib].y - pts[ia].y) / best;
  axis = YDPoint2D(ux, uy);
  const double a = major / 2;
  double sum = 0;
  int count = 0;
  std::vector<YDPoint2D> onMinor;
  for (const YDPoint2D& q : pts) {
    const double dx = q.x - center.x, dy = q.y - center.y;
    const double x = dx * ux + dy * uy;      // along the major axis
    const double y = -dx * uy + dy * ux;     // off it
    if (std::fabs(x) < 0.01) onMinor.push_back(q);
    const double k = 1 - (x / a) * (x / a);
    if (k <= 1e-6) continue;  // the major axis' ends
    const double b = std::sqrt(y * y / k);
    if (count > 0 && std::fabs(b - sum / count) >= 1) return false;
    sum += b;
    ++count;
  }
  if (count == 0) return false;
  minor = onMinor.size() == 2 ? std::hypot(onMinor[0].x - onMinor[1].x, onMinor[0].y - onMinor[1].y)
                              : 2 * sum / count;
  return true;
}

KDObjectHandle PolygonsToObjects(std::vector<YDPolygon2D> polygons) {
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  if (!group) return nullptr;
  auto add = [group](KDObjectHandle h) {
    if (h) JD_AddObjectToContainer(gHostCallBack, h, group);
  };
  for (YDPolygon2D& poly : polygons) {
    std::vector<std::pair<YDPoint2D, int32_t>> v;
    for (size_t i = 0; i < poly.GetVertexCount(); ++i) v.emplace_back(poly.GetVertexAt(i), poly.GetVertexType(i));
    bool closed = poly.IsClosed();
    // Of two vertices at one place the first goes: the one that stays keeps
    // the kind of the later vertex (a corner after a control point stays a
    // corner).
    for (size_t i = 0; i + 1 < v.size();) {
      if (Near(v[i].first, v[i + 1].first, 0.0001)) {
        v.erase(v.begin() + long(i));
        if (i > 0) --i;
      } else {
        ++i;
      }
    }
    if (v.size() > 1 && Near(v.front().first, v.back().first, 0.0001)) {
      closed = true;
      v.pop_back();
    }
    YDPolygon2D clean;
    for (const auto& [pt, type] : v) clean.AddVertex(pt, type);
    clean.SetClosed(closed);
    const size_t n = v.size();
    if (n < 2) continue;
    if (n == 2) {
      if (!Near(v[0].first, v[1].first, 0.0001)) add(YDFC::YDObjects::YDLine2DObj(v[0].first, v[1].first).GetHandle());
      continue;
    }
    if (n == 3 && (v[1].second == 1 || v[1].second == 3)) {
      const YDPoint2D c = v[1].first;
      const double r0 = std::hypot(v[0].first.x - c.x, v[0].first.y - c.y);
      const double r2 = std::hypot(v[2].first.x - c.x, v[2].first.y - c.y);
      if (std::fabs(r0 - r2) < 1) {
        auto angle = [&c](const YDPoint2D& p) {
          double a = std::atan2(p.y - c.y, p.x - c.x) * 180 / M_PI;
          return a < 0 ? a + 360 : a;
        };
        const double start = angle(v[0].first), end = angle(v[2].first);
        add(YDFC::YDObjects::YDArcObj(YDFC::Math::YDArc2D(c, r0, start, std::fabs(end - start))).GetHandle());
        continue;
      }
    }
    YDPoint2D center, axis;
    double D = 0, d = 0;
    // Only a closed outline can be an ellipse: an open arc of one passes the
    // test vertex for vertex, and as an ellipse it would gain the rest of
    // the outline, which the page never drew, for snapping.
    if (n >= 5 && closed && EllipseTest(clean, center, axis, D, d)) {
      if (std::fabs(D - d) < D / 12.5) {
        add(YDFC::YDObjects::YDArcObj(center, D / 2).GetHandle());
      } else {
        WorldPt hostCenter{.y = center.y, .x = center.x}, hostAxis{.y = axis.y, .x = axis.x};
        // Centre, major-axis direction and both diameters, each by address.
        add(static_cast<KDObjectHandle>(JD_CreateEllipse(gHostCallBack, &hostCenter, &hostAxis, &D, &d)));
      }
      continue;
    }
    add(YDFC::YDObjects::YDPolygon2DObj(clean).GetHandle());
  }
  return group;
}

namespace {

size_t CountElements(const std::vector<pdfl::Element>& elements) {
  size_t n = 0;
  for (const pdfl::Element& e : elements)
    n += e.type == pdfl::kElementContainer ? CountElements(e.members) : 1;
  return n;
}

// The image's box, or under a soft mask the mask's box under its own
// matrix. The box goes through the page's default matrix as a path's points
// do: with the element's matrix and the current one alone, a picture on a
// turned page would land where the unturned page had it, away from the
// paths drawn around it.
std::vector<YDPolygon2D> ImageOutline(const pdfl::Element& e, const SnapPage& page, const PageFrame& frame) {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  const double* b = e.softMaskBox;
  const double unit[4] = {0, 0, 1, 1};
  const double* box = e.hasSoftMask ? b : unit;
  const pdfl::Matrix m = page.Accumulated(e.hasSoftMask ? e.softMaskMatrix : e.matrix);
  for (auto [x, y] : {std::pair{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}}) {
    const YDPoint2D p = frame.Map(page, m, x, y);
    minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  YDPolygon2D r = RectPolygon(YDPoint2D(minX, minY), YDPoint2D(maxX, maxY));
  return {r};
}

}  // namespace

void CollectPageGeometry(KDObjectHandle parent, const std::vector<pdfl::Element>& content, const SnapPage& page,
                         const PageFrame& frame) {
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  if (!group) return;
  gSDK->AddObjectToContainer(group, parent);
  // The crop box's corners mapped onto the frame (the frame's own corners
  // when the box starts at the origin; as they are without a box extent).
  const YDPoint2D c1 = frame.CropCorner(page, false), c2 = frame.CropCorner(page, true);
  auto clipped = [&](std::vector<YDPolygon2D> polygons, const pdfl::Element& e) {
    if (!e.hasClip) return polygons;
    std::vector<YDPolygon2D> clipPolys;
    for (const pdfl::Path& clip : e.clips) {
      auto more = PathToPolygons(clip, page, frame);
      clipPolys.insert(clipPolys.end(), more.begin(), more.end());
    }
    return ClipPolygons(polygons, clipPolys, c1, c2);
  };
  for (const pdfl::Element& e : content) {
    switch (e.type) {
      case pdfl::kElementPath: {
        auto polygons = clipped(PathToPolygons(e.path, page, frame), e);
        if (polygons.empty()) break;
        KDObjectHandle temp = PolygonsToObjects(std::move(polygons));
        if (!temp) break;
        for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, temp); m;) {
          KDObjectHandle next = JD_NextObject(gHostCallBack, m);
          if (gSDK->GetObjectType(m) != 0)
            if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, m)) JD_AddObjectToContainer(gHostCallBack, copy, group);
          JD_DeleteObject(gHostCallBack, m, false);
          m = next;
        }
        JD_DeleteObject(gHostCallBack, temp, false);
        break;
      }
      case pdfl::kElementImage:
        for (const YDPolygon2D& p : clipped(ImageOutline(e, page, frame), e))
          JD_AddObjectToContainer(gHostCallBack, YDFC::YDObjects::YDPolygon2DObj(p).GetHandle(), group);
        break;
      case pdfl::kElementForm:
      case pdfl::kElementContainer:
        // Members carry the whole matrix they are drawn with: their own,
        // then the form's, then the one the form is drawn under. Passing
        // the form's matrix down and concatenating it after the member's
        // own (form matrix as first operand of the library's concatenation,
        // which applies its second operand first) would apply a form's turn
        // before a move made inside the form, and such a path would land
        // away from where the page draws it: no further concatenation here.
        CollectPageGeometry(group, e.members, page, frame);
        break;
      case pdfl::kElementEnd:
        return;  // the walk of this content ends here
      default:
        break;
    }
  }
}

bool SnapGeomFromBlob(const void* blob, uint32_t size, int32_t page, const WorldPt& frameSize, KDObjectHandle container) {
  TAdobePDFDocAccessInternal access(blob, size);
  if (!access.Doc() || page < 1 || page > access.Doc()->PageCount()) return true;
  std::vector<pdfl::Element> content;
  if (!access.Doc()->Walk(page, content)) return true;
  void* progress = nullptr;
  ReleaseSnapProgress();
  if (JD_YDQueryInterface(IID_IProgressDialog, &progress) == 0 && progress)
    gProgress = static_cast<IYDUnknown*>(progress);
  (void)CountElements(content);
  const SnapPage snapPage(*access.Doc(), page);
  const PageFrame frame(frameSize);
  CollectPageGeometry(container, content, snapPage, frame);
  SnapCurves().Clear();
  return true;
}

bool AnnotationsFromBlob(const void* blob, uint32_t size, int32_t page, const WorldPt& frameSize,
                         KDObjectHandle container) {
  TAdobePDFDocAccessInternal access(blob, size);
  std::vector<pdfl::Rect> rects;
  if (!access.Doc() || !access.Doc()->Annotations(page, rects, true)) return true;
  const SnapPage snapPage(*access.Doc(), page);
  const PageFrame frame(frameSize);
  const pdfl::Matrix m = snapPage.Accumulated(pdfl::Matrix{});
  for (const pdfl::Rect& r : rects) {
    const YDPoint2D a = frame.Map(snapPage, m, RoundTen(r.left), RoundTen(r.top));
    const YDPoint2D b = frame.Map(snapPage, m, RoundTen(r.right), RoundTen(r.bottom));
    YDPolygon2D poly;
    poly.AddVertex(a.x, a.y);
    poly.AddVertex(b.x, a.y);
    poly.AddVertex(b.x, b.y);
    poly.AddVertex(a.x, b.y);
    poly.SetClosed(true);
    YDFC::YDObjects::YDPolygon2DObj object(poly);
    object.GetObjectAttr().SetFillNone();
    object.AddToContainer(container);
  }
  return true;
}

namespace {
int16_t CountOf(const std::vector<pdfl::Rect>& rects) { return int16_t(std::min<size_t>(rects.size(), INT16_MAX)); }
}  // namespace

// The blob form counts what the drawn page shows: the optional content
// flattened, and only for a page whose content can be read.
int16_t AnnotationCountOfBlob(const void* blob, uint32_t size, int32_t page) {
  TAdobePDFDocAccessInternal access(blob, size);
  std::vector<pdfl::Element> content;
  std::vector<pdfl::Rect> rects;
  if (!access.Doc() || !access.Doc()->Walk(page, content) || !access.Doc()->Annotations(page, rects, true)) return 0;
  return CountOf(rects);
}

// The object form counts the page's annotations as the file lists them.
int16_t AnnotationCountOfObject(KDObjectHandle object) {
  const void* blob = nullptr;
  uint32_t size = 0;
  int32_t page = 0;
  if (!ReadPageObjectData(object, blob, size, page)) return 0;
  TAdobePDFDocAccessInternal access(blob, size);
  std::vector<pdfl::Rect> rects;
  if (!access.Doc() || !access.Doc()->Annotations(page, rects)) return 0;
  return CountOf(rects);
}

}  // namespace PDFLibrary
