// The position lists of a railing: stored form, calculation, clean-up and
// rotation.
#include "GZPositions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;

double Dist(const WorldPt& a, const WorldPt& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// An edge's length as the SDK's polygon measures it, so that the sums of a
// walk are YDPolygon2D::GetLength's.
double EdgeLength(const WorldPt& a, const WorldPt& b) { return YDPoint2D(a).DistanceTo(YDPoint2D(b)); }

WorldPt Lerp(const WorldPt& a, const WorldPt& b, double t) {
  WorldPt p;
  p.x = a.x + (b.x - a.x) * t;
  p.y = a.y + (b.y - a.y) * t;
  return p;
}

}  // namespace

// ---- entries ----

// The railing dialog's callers also know this corner rule as
// position_pfosten::set_rotation_from_alignment; the post dialogs call it by
// this name.
double position_pfosten::rotate_at_corner(const WorldPt& P, const WorldPt& C, const WorldPt& N) {
  if (m_align_post_angle == 0 || m_align_post_angle == 1) {
    m_rotation = kx_direction_angle_deg(P, C);
  } else if (m_align_post_angle == 2) {
    m_rotation = kx_direction_angle_deg(C, N);
  } else {
    const double a = kx_angle_between_deg(true, C, P, N);
    // N turned about C by half the corner angle less a right angle,
    // clockwise for a positive angle.
    YDPoint2D turned(N);
    turned.RotateAroundDeg(YDPoint2D(C), a / 2 - 90);
    m_rotation = kx_direction_angle_deg(C, *turned.AsHostPoint());
  }
  return m_rotation;
}

// The railing dialog's callers call this
// position_pfosten::alignment_text.
TXString position_pfosten::corner_rule_name() const {
  TXString name;
  // The KX look-up of a list's text that gives the empty text for the end
  // marker (kx_get_string_ids_or_empty to its callers).
  if (m_align_post_angle != 0) kx_get_string_or_empty_ids(gHostCallBack, name, kGZCornerRules, m_align_post_angle);
  return name;
}

// ---- stored lists ----

namespace {

// The keys handed to the cursor carry the list's class name; they are not
// stored.
TXString ListKey(const position_pfosten*) { return TXString("tag_positionen_class: "); }
TXString ListKey(const position_wandbef*) { return TXString("tag_positionen_wandbef_class: "); }

void TransferEntry(position_pfosten& p, ft12& t, ft12_io& io, int16_t v, kxerror& e) {
  const TXString k = ListKey(&p);
  io.transfer_si16(p.m_ist_orig_pkt, t, k, e);
  io.transfer_f64(p.m_position_pkt.x, t, k, e);
  io.transfer_f64(p.m_position_pkt.y, t, k, e);
  io.transfer_f64(p.m_versatz_position, t, k, e);
  io.transfer_f64(p.m_versatz_unten, t, k, e);
  io.transfer_f64(p.m_rotation, t, k, e);
  io.transfer_f64(p.m_pkt_vorher.x, t, k, e);
  io.transfer_f64(p.m_pkt_vorher.y, t, k, e);
  io.transfer_f64(p.m_pkt_nachher.x, t, k, e);
  io.transfer_f64(p.m_pkt_nachher.y, t, k, e);
  if (!io.reading() || v >= 2) {
    io.transfer_si16(p.m_align_post_angle, t, k, e);
    io.transfer_si16(p.m_index_in_path_poly, t, k, e);
  }
}

void TransferEntry(position_wandbef& p, ft12& t, ft12_io& io, int16_t, kxerror& e) {
  const TXString k = ListKey(&p);
  io.transfer_si16(p.m_ist_orig_pkt, t, k, e);
  io.transfer_f64(p.m_position_pkt.x, t, k, e);
  io.transfer_f64(p.m_position_pkt.y, t, k, e);
  io.transfer_f64(p.m_versatz_position, t, k, e);
  io.transfer_f64(p.m_rotation, t, k, e);
}

void Fresh(position_pfosten& p) {
  p.init();
  p.reset();
}
void Fresh(position_wandbef& p) { p.reset(); }

}  // namespace

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::transfer(ft12& t, ft12_io& io, int16_t v) {
  kxerror e;
  const TXString k = ListKey(static_cast<const Entry*>(nullptr));
  io.transfer_si16(m_punkt_wurde_geloescht, t, k, e);
  io.transfer_si32(m_gz_positionen_flags, t, k, e);
  if (!io.reading()) m_gz_anz_pos_pkte = list.size();
  io.transfer_si32(m_gz_anz_pos_pkte, t, k, e);
  Entry temp;
  Fresh(temp);
  if (io.reading()) {
    // Emptied with its error reset, so that a list that failed before takes
    // the entries read now.
    list.clear_and_reset();
    // Entries are read one at a time, so a count beyond the values stops
    // at the first value missing, whatever the count claims.
    for (int32_t j = 1; j <= m_gz_anz_pos_pkte && e.is_ok(); ++j) {
      Fresh(temp);
      TransferEntry(temp, t, io, v, e);
      if (e.is_ok()) list.add_item(&temp);
    }
    // The count field keeps the stored count (a negative one reads no
    // entry); writing sets it from the list again.
  } else {
    for (int i = 0; i < list.size() && e.is_ok(); ++i) {
      temp = *list.item_at(i);
      TransferEntry(temp, t, io, kCurrent, e);
    }
  }
  if (e.failed()) reset();
  return e;
}

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::size_table(ft12& t) {
  // The arrays a settings record starts with; the table grows on demand.
  kxerror fail;
  gz_set_position_error(fail, 2);
  return t.init_object_record_arrays(fail);
}

namespace {
// A cursor over a list's table, reading or writing; a missing value is
// position error 5.
ft12_io ListCursor(bool reading) {
  ft12_io io;
  if (reading)
    io.set_read_mode();
  else
    io.set_write_mode();
  kxerror preset;
  gz_set_position_error(preset, 5);
  io.set_preset_error(preset);
  return io;
}
}  // namespace

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::load_from_table(ft12& t) {
  kxerror result;
  ft12_io io = ListCursor(true);
  int16_t stored = 0;
  io.transfer_si16(stored, t, ListKey(static_cast<const Entry*>(nullptr)), result);
  if (result.is_ok()) {
    if (stored > kCurrent) {
      gz_set_position_error(result, 2);
      transfer(t, io, stored);
    } else if (stored < 1) {
      gz_set_position_error(result, 3);
      reset();
    } else {
      result = transfer(t, io, stored);
    }
  } else {
    reset();
  }
  io.apply_counts(&t);
  version = kCurrent;
  return result;
}

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::store_to_table(ft12& t) {
  kxerror result;
  ft12_io io = ListCursor(false);
  int16_t v = kCurrent;
  io.transfer_si16(v, t, ListKey(static_cast<const Entry*>(nullptr)), result);
  if (result.is_ok()) result = transfer(t, io, kCurrent);
  io.apply_counts(&t);
  return result;
}

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::read_from_object(KDObjectHandle object) {
  kxerror result;
  // Every failed read but a too new version leaves the list empty and
  // current, a missing object too.
  reset();
  if (!object) {
    gz_set_position_error(result, 4);
    return result;
  }
  ft12 t(object);
  result = t.read_tag(object, kTag);
  if (result.is_ok()) result = load_from_table(t);
  version = kCurrent;
  return result;
}

template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
kxerror tag_positionen_base<Entry, Array, kCurrent, kTag>::write_to_object(KDObjectHandle object) {
  kxerror result;
  if (!object) {
    gz_set_position_error(result, 4);
    return result;
  }
  ft12 t(object);
  result = size_table(t);
  if (result.is_ok()) result = store_to_table(t);
  if (result.is_ok()) result = t.write_tag(object, kTag);
  return result;
}

template class tag_positionen_base<position_pfosten, position_pfosten_array, 2, kGZPostTag>;
template class tag_positionen_base<position_wandbef, position_wandbef_array, 1, kGZWallTag>;

// ---- per-segment division ----

void gz_share_items(aufteilung_pfosten_wandbef_pro_segment_array& table, int32_t n) {
  if (table.size() == 0) return;
  for (int32_t k = 0; k < n; ++k) {
    int best = 0;
    double widest = 0;
    for (int i = 0; i < table.size(); ++i)
      if (table.item_at(i)->m_abstand > widest) {
        widest = table.item_at(i)->m_abstand;
        best = i;
      }
    auto* e = table.item_at(best);
    e->m_abstand = e->m_laenge / e->m_teiler;
    ++e->m_teiler;
    ++e->m_anzahl;
  }
}

// ---- the path ----

gz_path gz_path::of_object(KDObjectHandle object) {
  return of_poly(object ? JD_GetCustomObjectPath(gHostCallBack, object) : nullptr);
}

gz_path gz_path::of_poly(KDObjectHandle path) {
  gz_path p;
  if (!path) return p;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, path);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt pt{};
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, path, i, &pt, &kind, &radius);
    p.pts.push_back(pt);
    p.kinds.push_back(kind);
    p.radii.push_back(radius);
  }
  p.closed = JD_GetPolyClosed(gHostCallBack, path);
  return p;
}

bool gz_path::has_curves() const {
  const size_t n = std::min(pts.size(), kinds.size());
  for (size_t i = 0; i < n; ++i)
    if (kinds[i] != 0 && (closed || (i > 0 && i + 1 < pts.size()))) return true;
  return false;
}

bool gz_path::converted(gz_path& out) const {
  out = gz_path();
  if (!has_curves()) {
    out.pts = pts;
    out.kinds.assign(pts.size(), 0);
    out.closed = closed;
    return true;
  }
  KDObjectHandle path = scratch();
  if (!path) return false;
  KDObjectHandle polygon = gSDK->ConvertToPolygon(path, false);
  gSDK->DeleteObject(path, false);
  if (!polygon) return false;
  out.pts = of_poly(polygon).pts;
  out.kinds.assign(out.pts.size(), 0);
  out.closed = closed;
  gSDK->DeleteObject(polygon, false);
  return !out.pts.empty();
}

KDObjectHandle gz_path::scratch() const {
  if (!gSDK) return nullptr;
  KDObjectHandle path = gSDK->CreatePolyline();
  if (!path) return nullptr;
  for (size_t i = 0; i < pts.size(); ++i)
    gSDK->AddPolylineVertex(path, pts[i], i < kinds.size() ? kinds[i] : 0, i < radii.size() ? radii[i] : 0, false);
  gSDK->SetPolyClosed(path, closed);
  return path;
}

std::vector<WorldPt> gz_path::walked_points() const {
  gz_path flat;
  if (!converted(flat)) return {};
  if (closed && !flat.pts.empty()) flat.pts.push_back(flat.pts.front());
  return std::move(flat.pts);
}

YDFC::Math::YDPolygon2D gz_path::polygon() const {
  YDFC::Math::YDPolygon2D poly;
  {
    YDFC::Math::YDPolygon2D::CLockForEdit batch(poly);
    for (const WorldPt& p : pts) poly.AddVertex(YDFC::Math::YDPoint2D(p));
  }
  poly.SetClosed(false);
  return poly;
}

double gz_path::length() const { return polygon().GetLength(); }

const std::vector<double>& gz_path::at() const {
  if (fAt.size() != pts.size()) {
    fAt.assign(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i) fAt[i] = fAt[i - 1] + EdgeLength(pts[i - 1], pts[i]);
  }
  return fAt;
}

namespace {

// The first vertex from 1 on whose distance is at or beyond x, or the last
// vertex when there is none: a bisection of the whole table of n.
size_t EdgeEnd(const double* a, size_t n, double x) {
  const size_t i = size_t(std::lower_bound(a + 1, a + n, x) - a);
  return i >= n ? n - 1 : i;
}

// The same vertex found from the one the search before found: galloping
// away from it (1, 2, 4, ... vertices) until the answer is bracketed, then
// a bisection of the bracket. An ordered table only.
size_t EdgeEndFrom(const double* a, size_t n, double x, size_t from) {
  if (std::isnan(x)) return EdgeEnd(a, n, x);
  size_t i = std::min(std::max<size_t>(from, 1), n - 1);
  if (i > 1 && a[i - 1] >= x) {
    // Backwards: a[hi] is at or beyond x, the answer lies in [lo, hi].
    size_t hi = i - 1, lo = 1;
    for (size_t step = 1; hi > step; step *= 2) {
      if (a[hi - step] < x) {
        lo = hi - step + 1;
        break;
      }
      hi -= step;
    }
    return size_t(std::lower_bound(a + lo, a + hi + 1, x) - a);
  }
  if (a[i] >= x) return i;
  // Forwards: a[lo] is before x, the answer lies in (lo, end).
  size_t lo = i, end = n;
  for (size_t step = 1; lo + step < n; step *= 2) {
    if (a[lo + step] >= x) {
      end = lo + step + 1;
      break;
    }
    lo += step;
  }
  const size_t r = size_t(std::lower_bound(a + lo + 1, a + end, x) - a);
  return r >= n ? n - 1 : r;
}

}  // namespace

bool gz_path::locate(const WorldPt* pts, const double* a, size_t n, bool ordered, double d, WorldPt& out,
                     size_t* edge) {
  if (n < 2) return false;
  if (d < 0) {
    const double l = Dist(pts[0], pts[1]);
    if (l <= 0) return false;
    out = Lerp(pts[0], pts[1], d / l);
    return true;
  }
  if (d > a[n - 1] + kEdgeTolerance) return false;
  // The first edge whose end lies at or beyond d.
  const double x = d - kEdgeTolerance;
  const size_t i = edge && ordered ? (*edge = EdgeEndFrom(a, n, x, *edge)) : EdgeEnd(a, n, x);
  place_on_edge(pts, a, i, d, out);
  return true;
}

bool gz_path::point_at(double d, WorldPt& out) const {
  if (pts.size() < 2) return false;
  return locate(pts.data(), at().data(), pts.size(), false, d, out, nullptr);
}

gz_path::cursor::cursor(const gz_path& path) : cursor(path.pts.data(), path.at().data(), path.pts.size()) {}

// The table's last sum is gz_path::length(): the same lengths added in the
// same order. Sums of lengths never fall; a coordinate that is not finite
// makes the last sum so, and the table is then searched only by bisection.
gz_path::cursor::cursor(const WorldPt* pts, const double* at, size_t n) : fPts(pts), fAt(at) {
  fLast = n == 0 ? 0 : n - 1;
  fLength = n == 0 ? 0 : at[n - 1];
  fOrdered = n >= 2 && std::isfinite(fLength);
  fLimit = fLength + kEdgeTolerance;
}

double gz_path::length_to_point(const WorldPt& p, double tol) const {
  if (pts.size() < 2) return -1;
  const YDFC::Math::YDPolygon2D poly = polygon();
  const double r = poly.GetLengthToPoint(YDFC::Math::YDPoint2D(p), tol);
  // A point on no edge is answered the whole length, which only the end
  // of the path has a right to.
  if (r == poly.GetLength() && !YDFC::Math::YDPoint2D(p).IsNear(YDFC::Math::YDPoint2D(pts.back()), tol)) return -1;
  return r;
}

// ---- the calculation ----

namespace {

// One kind of support: its fields and bits.
struct Kind {
  bool posts;
  int16_t mode;
  double a, f;  // spacing (mm) for modes 1 and 2
  int16_t count;
  double s, e, c, h;  // start, end, corner distance, half width (mm)
  bool startBit, endBit, cornerBit, pairBit;
  int16_t align;
};

Kind PostKind(const gelaender_zaun& g) {
  return Kind{true,
              g.m_pop_abst_pfosten,
              gz_mm(g.m_et_abst_pfosten_ca),
              gz_mm(g.m_et_abst_pfosten_fix),
              g.m_et_abst_pfosten_anzahl,
              gz_mm(g.m_et_abst_startpkt_pfosten),
              gz_mm(g.m_et_abst_endpkt_pfosten),
              gz_mm(g.m_et_abst_2_eckpkte_pfosten),
              gz_mm(gz_post_width(g)) / 2,
              g.has(GZ_POST_AT_START),
              g.has(GZ_POST_AT_END),
              g.has(GZ_POSTS_AT_CORNERS),
              g.has(GZ_POST_PAIRS_AT_CORNERS),
              g.m_align_post_angle};
}

Kind WallKind(const gelaender_zaun& g) {
  return Kind{false,
              g.m_pop_abst_wandbef_pfosten,
              gz_mm(g.m_et_abst_wandbef_pfosten_ca),
              gz_mm(g.m_et_abst_wandbef_pfosten_fix),
              g.m_et_abst_wandbef_pfosten_anzahl,
              gz_mm(g.m_et_abst_startpkt_wandbef),
              gz_mm(g.m_et_abst_endpkt_wandbef),
              gz_mm(g.m_et_abst_2_befestigungen_bei_eckpkt_wandbef),
              gz_mm(g.m_et_durchmesser_rund_rechteck_wandbef_pfosten) / 2,
              g.has(GZ_WALL_AT_START),
              g.has(GZ_WALL_AT_END),
              false,
              g.has(GZ_WALL_PAIRS_AT_CORNERS),
              0};
}

// A post at o with its side points at o - h and o + h, asked of the
// stretch's cursor in that order so that it only moves on. A side point
// beyond the stretch is the point before it (the post for the one before);
// a post beyond it stays at 0, 0.
void PointsAt(gz_path::cursor& stretch, double o, double h, WorldPt& post, WorldPt& before, WorldPt& after) {
  post = WorldPt{};
  if (h == 0) {
    // No width: the three distances are one, and so are the three points.
    stretch.point_at(o, post);
    before = after = post;
    return;
  }
  const bool hasBefore = stretch.point_at(o - h, before);
  stretch.point_at(o, post);
  if (!hasBefore) before = post;
  if (!stretch.point_at(o + h, after)) after = before;
}

// A fresh entry (reset()) with the post and its side points.
position_pfosten Entry(const WorldPt& post, const WorldPt& before, const WorldPt& after) {
  return position_pfosten{.m_ist_orig_pkt = 1, .m_position_pkt = post, .m_pkt_vorher = before, .m_pkt_nachher = after};
}

position_pfosten Entry(gz_path::cursor& stretch, double o, double h) {
  WorldPt post, before, after;
  PointsAt(stretch, o, h, post, before, after);
  return Entry(post, before, after);
}

// The positions of one kind placed so far, in path order.
struct Placed {
  std::vector<position_pfosten> posts;
  bool overflow = false;
  // The spacing modes' bound; the fixed count has none.
  size_t limit = size_t(kGZMaxPositions);
  void add(const position_pfosten& p) {
    if (posts.size() >= limit) {
      overflow = true;
      return;
    }
    posts.push_back(p);
  }
  // A post at o on the stretch, a fresh entry (reset()) with its side
  // points. Without a width the three points are one, found in registers
  // and written once: most posts of a railing are placed here.
  [[gnu::always_inline]] void add(gz_path::cursor& stretch, double o, double h) {
    if (posts.size() >= limit) {
      overflow = true;
      return;
    }
    // The fresh entry is copied from a constant and its points written
    // over it: an entry built on the stack and copied in would be read back
    // before its narrow fields' stores had landed.
    static const position_pfosten kFresh{.m_ist_orig_pkt = 1};
    if (h == 0) {
      WorldPt p{};
      stretch.point_at(o, p);
      posts.push_back(kFresh);
      position_pfosten& e = posts.back();
      e.m_position_pkt = e.m_pkt_vorher = e.m_pkt_nachher = p;
      return;
    }
    posts.push_back(kFresh);
    position_pfosten& e = posts.back();
    PointsAt(stretch, o, h, e.m_position_pkt, e.m_pkt_vorher, e.m_pkt_nachher);
  }
  // Room for about n more (a stretch's share), growing at least twofold so
  // that many small stretches do not copy the list each time.
  void expect(double n) {
    if (!(n > 0)) return;
    const size_t want = posts.size() + size_t(std::min(n, double(kGZMaxPositions))) + 4;
    if (want > posts.capacity()) posts.reserve(std::max(want, 2 * posts.capacity()));
  }
};

// One stretch of the walked path: its points (as the host's polygon
// conversion draws it) and its own table of distances from its first point,
// as a path of its own would make it.
struct Stretch {
  const WorldPt* pts;
  const double* at;
  size_t n;
  bool first, last;  // the first and the last segment of the walk
  // The stretch's length: its table's last sum, YDPolygon2D::GetLength of
  // its polygon.
  double length() const { return at[n - 1]; }
  gz_path::cursor walk() const { return gz_path::cursor(pts, at, n); }
  bool point_at(double d, WorldPt& out) const { return walk().point_at(d, out); }
};

// The walked path (closed: the first vertex appended) cut at its corners;
// one stretch for the whole path when perSegment is false. A stretch of
// more than two vertices holds arcs or curves: it is walked on the points
// the host converts it to (a stretch the host cannot convert is left out,
// its neighbours keep their places in the walk); a straight one on its two
// vertices. The stretches point into the walked path (or their converted
// points) and one table of all their distances, so that a path of a
// thousand straight segments costs no allocation per segment. An open path
// is walked as it is, not copied, and its single straight stretch uses the
// distance table the path keeps (the same sums in the same order), so that
// the posts and then the wall attachments of one path add its edges once.
struct Walk {
  gz_path closedCopy;
  const gz_path* path;
  std::vector<std::vector<WorldPt>> converted;
  std::vector<double> at;
  std::vector<Stretch> all;

  const gz_path& walked() const { return *path; }

  Walk(const gz_path& source, bool perSegment) : path(&source) {
    if (source.closed && !source.pts.empty()) {
      closedCopy.pts.reserve(source.pts.size() + 1);
      closedCopy.kinds.reserve(source.kinds.size() + 1);
      closedCopy.pts.assign(source.pts.begin(), source.pts.end());
      closedCopy.kinds.assign(source.kinds.begin(), source.kinds.end());
      closedCopy.radii.assign(source.radii.begin(), source.radii.end());
      closedCopy.pts.push_back(closedCopy.pts.front());
      if (!closedCopy.kinds.empty()) closedCopy.kinds.push_back(closedCopy.kinds.front());
      if (!closedCopy.radii.empty()) closedCopy.radii.push_back(closedCopy.radii.front());
      path = &closedCopy;
    }
    const gz_path& walked = *path;
    const size_t n = walked.pts.size();
    if (n < 2) return;
    if (!perSegment) {
      if (!source.has_curves()) {
        const std::vector<double>& table = walked.at();
        all.push_back(Stretch{walked.pts.data(), table.data(), n, true, true});
        return;
      }
      // The whole path converted, and on a closed path its first point
      // appended.
      std::vector<WorldPt> flat = source.walked_points();
      if (flat.size() < 2) return;
      converted.push_back(std::move(flat));
      AddStretches({Range{0, n - 1, 0}}, walked);
      return;
    }
    // A stretch ends at every corner after the first vertex and at the end.
    auto kind = [&](size_t i) { return i < walked.kinds.size() ? walked.kinds[i] : int16_t(0); };
    std::vector<Range> ranges;
    size_t begin = 0;
    for (size_t i = 1; i < n; ++i) {
      if (i + 1 != n && kind(i) != 0) continue;
      Range r{begin, i, kNotConverted};
      if (i - begin >= 2) {
        // Its inner vertices are arc and curve points: a scratch path of
        // its own, open.
        gz_path piece;
        piece.pts.assign(walked.pts.begin() + long(begin), walked.pts.begin() + long(i) + 1);
        for (size_t v = begin; v <= i; ++v) {
          piece.kinds.push_back(kind(v));
          piece.radii.push_back(v < walked.radii.size() ? walked.radii[v] : 0);
        }
        gz_path flat;
        if (piece.converted(flat) && flat.pts.size() >= 2) {
          r.flat = converted.size();
          converted.push_back(std::move(flat.pts));
        } else {
          r.flat = kFailed;
        }
      }
      ranges.push_back(r);
      begin = i;
    }
    AddStretches(ranges, walked);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  static constexpr size_t kNotConverted = size_t(-1), kFailed = size_t(-2);
  struct Range {
    size_t begin, end;  // its first and last vertex in the walked path
    size_t flat;        // its converted points, or one of the two marks
  };
  // One stretch per range in path order (none for one that failed), each
  // with its part of the distance table; the first and the last range are
  // the walk's first and last segment.
  void AddStretches(const std::vector<Range>& ranges, const gz_path& walked) {
    size_t points = 0;
    for (const Range& r : ranges)
      points += r.flat == kNotConverted ? r.end - r.begin + 1 : r.flat == kFailed ? 0 : converted[r.flat].size();
    at.reserve(points);
    all.reserve(ranges.size());
    for (size_t k = 0; k < ranges.size(); ++k) {
      const Range& r = ranges[k];
      if (r.flat == kFailed) continue;
      const WorldPt* pts = r.flat == kNotConverted ? walked.pts.data() + r.begin : converted[r.flat].data();
      const size_t count = r.flat == kNotConverted ? r.end - r.begin + 1 : converted[r.flat].size();
      const size_t offset = at.size();
      at.push_back(0);
      for (size_t v = 1; v < count; ++v) at.push_back(at.back() + EdgeLength(pts[v - 1], pts[v]));
      all.push_back(Stretch{pts, at.data() + offset, count, k == 0, k + 1 == ranges.size()});
    }
  }
};

// A post at the segment's end corner, its side point after on the next
// segment.
position_pfosten CornerPost(const std::vector<Stretch>& all, size_t i, const Kind& k) {
  const Stretch& st = all[i];
  const double R = st.length();
  gz_path::cursor walk = st.walk();
  position_pfosten p = Entry(walk, R, 0);
  walk.point_at(R - k.h, p.m_pkt_vorher);
  p.m_pkt_nachher = p.m_pkt_vorher;
  if (i + 1 < all.size()) all[i + 1].point_at(k.h, p.m_pkt_nachher);
  p.m_align_post_angle = k.align;
  return p;
}

void ByApproxOrFixed(const Kind& k, const gz_path& path, Placed& out) {
  const bool perSegment = k.cornerBit || k.pairBit;
  const Walk stretches(path, perSegment);
  const std::vector<Stretch>& all = stretches.all;
  const bool open = !path.closed;
  // Room for them all at once: about the path's length by the spacing, and
  // a few more per stretch for its corner, pair and end posts.
  double length = 0;
  for (const Stretch& st : all) length += st.length();
  out.expect(length / (k.mode == 1 ? k.a : k.f) + 4.0 * double(all.size()));
  for (size_t i = 0; i < all.size(); ++i) {
    const Stretch& st = all[i];
    gz_path::cursor walk = st.walk();
    const double L = walk.length();
    double o = 0, t = L;
    if (st.first && open && k.startBit) {
      o = k.s + k.h;
      t -= k.s + k.h;
    }
    // A path of one open segment has no corner: taken off its end, the
    // corner distance would pull the end post and the last of the spacing
    // that far away from the path's end, where the end option puts it.
    if (perSegment && k.pairBit && !(open && st.first && st.last)) {
      if (!open) {
        t -= k.c;
        o += k.c;
        t -= k.c;
      } else if (st.first) {
        t -= k.c;
      } else {
        o += k.c;
        t -= k.c;
        if (!st.last) t -= k.c;
      }
    }
    if (st.last && open && k.endBit) {
      if (k.mode == 1 && !perSegment)
        t -= k.startBit ? k.e + k.h : k.e + 2 * k.h;
      else
        t -= k.e + k.h;
    }
    // The bound mends a fault: a zero spacing would count without end and a
    // tiny one would place millions of posts, exhausting memory and then
    // storing them all on the railing. Past it the calculation gives railing
    // error 30 ("more than 10,000 posts") and an empty list.
    if (k.mode == 1) {
      // No spacing (or none that is a number) counts as too small.
      const double q = t / k.a;
      if (!(q <= kGZMaxPositions)) {
        out.overflow = true;
        return;
      }
      const int32_t n = kx_round(q);
      if (n > kGZMaxPositions) {
        out.overflow = true;
        return;
      }
      const double step = t / n;
      out.expect(n);
      int32_t firstIndex = 0, lastIndex = n;
      if (st.first && open && !k.startBit) {
        firstIndex = 1;
        o += k.h + step;
      }
      if (!perSegment && open && !k.endBit) lastIndex = n - 1;
      for (int32_t idx = firstIndex; idx <= lastIndex; ++idx) {
        if (o < L) out.add(walk, o, k.h);
        o += step;
      }
    } else {
      const double q = t / k.f;
      if (!(q <= kGZMaxPositions)) {
        out.overflow = true;
        return;
      }
      const int32_t kk = int32_t(q);
      out.expect(q);
      int32_t firstIndex = 0;
      if (st.first && open && !k.startBit) {
        firstIndex = 1;
        o += k.f + k.h;
      }
      for (int32_t idx = firstIndex; idx <= kk; ++idx) {
        if (o < L) out.add(walk, o, k.h);
        o += k.f;
      }
      // On a segment shorter than the corner distance the post before its
      // end corner would stand behind its start, off the railing: none then.
      if (perSegment && k.pairBit && !(open && st.last) && walk.holds(L - k.c))
        out.add(Entry(walk, L - k.c, k.h));
      // Nor an end post behind the start of a last segment shorter than
      // its distance from the end.
      if (st.last && open && k.endBit && walk.holds(L - (k.h + k.e))) out.add(Entry(walk, L - (k.h + k.e), k.h));
    }
    if (perSegment && k.cornerBit && !(open && st.last)) out.add(CornerPost(all, i, k));
  }
}

void ByCount(const Kind& k, const gz_path& path, Placed& out) {
  const bool perSegment = k.cornerBit || k.pairBit;
  const int32_t N = k.count;
  const bool open = !path.closed;
  out.limit = SIZE_MAX;
  const Walk stretches(path, perSegment);
  const gz_path& walked = stretches.walked();
  const std::vector<Stretch>& all = stretches.all;
  if (all.empty() || N <= 0) return;
  out.expect(N);
  if (!perSegment) {
    gz_path::cursor walk = all[0].walk();
    const double L = walk.length();
    double o = 0, t = L;
    if (open && k.startBit) {
      o = k.s + k.h;
      t = L - k.s - k.h;
    }
    if (open && k.endBit) t -= k.startBit ? k.e + k.h : k.e + 2 * k.h;
    double d = (k.startBit || !open) ? N : N + 1;
    if (open && k.endBit) d -= 1;
    const double step = t / d;
    if (open && !k.startBit) o += k.h + step;
    for (int32_t i = 0; i < N; ++i) {
      if (o < L) out.add(walk, o, k.h);
      o += step;
    }
    return;
  }
  // Fixed positions.
  int32_t p = 0;
  const size_t n = walked.pts.size();
  if (k.cornerBit) {
    bool firstMet = false;
    for (size_t v = 0; v + 1 < n; ++v)
      if (walked.kinds[v] == 0) {
        if (!firstMet) {
          firstMet = true;
          if (open) continue;
        }
        ++p;
      }
  }
  if (k.pairBit) {
    bool firstMet = false;
    for (size_t v = 0; v < n; ++v) {
      if (walked.kinds[v] != 0 || v + 1 == n) continue;
      if (!firstMet) {
        firstMet = true;
        if (!open) p += 2;
        continue;
      }
      p += 2;
    }
  }
  if (open && k.startBit) ++p;
  if (open && k.endBit) ++p;
  // The division table.
  aufteilung_pfosten_wandbef_pro_segment_array table;
  for (const Stretch& st : all) {
    double l = st.length();
    if (open && st.first) {
      if (k.startBit) l -= k.s + k.h;
      if (k.pairBit) l -= k.c;
    }
    if (open && st.last) {
      if (k.endBit) l -= k.e + k.h;
      if (k.pairBit && !st.first) l -= k.c;
    }
    if (!(open && (st.first || st.last)) && k.pairBit) l -= 2 * k.c;
    aufteilung_pfosten_wandbef_pro_segment e{0, l, l, 2};
    table.add_item(&e);
  }
  if (N - p > 0) gz_share_items(table, N - p);
  // Placement.
  int32_t placed = 0;
  auto place = [&](const position_pfosten& e) {
    if (placed >= N) return;
    out.add(e);
    ++placed;
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const Stretch& st = all[i];
    gz_path::cursor walk = st.walk();
    const double L = walk.length();
    const auto* entry = table.item_at(int(i));
    const int32_t E = entry ? entry->m_anzahl : 0;
    double w = L;
    if (open && st.first && k.startBit) w -= k.s + k.h;
    if (open && st.last && k.endBit) w -= k.e + k.h;
    const double step = w / (E + 1);
    double run = 0;
    int32_t firstIndex = 0;
    if (open && st.first && k.startBit) {
      run = k.s + k.h;
    } else if (open && st.first) {
      run = step;
      firstIndex = 1;
    }
    const int32_t lastIndex = (open && st.last && k.endBit) ? E + 1 : E;
    const bool notFirstOfOpen = !(open && st.first);
    if (!k.cornerBit && notFirstOfOpen && firstIndex == 0) {
      firstIndex = 1;
      run = step;
    }
    // A post beside a corner, c from it, stands on this segment or not at
    // all: on a segment shorter than c it would fall beyond the far corner
    // or behind the near one, off the railing, and is left out as a post
    // beyond a segment's end is. A post left out is not counted.
    auto placePair = [&](double d, int16_t align) {
      if (!walk.holds(d)) return;
      position_pfosten e = Entry(walk, d, k.h);
      e.m_align_post_angle = align;
      place(e);
    };
    bool pairBefore = false, pairAfterFirst = false;
    if (k.pairBit && notFirstOfOpen && !k.cornerBit && firstIndex <= lastIndex) {
      placePair(k.c, 0);
      pairBefore = true;
    }
    for (int32_t idx = firstIndex; idx <= lastIndex; ++idx) {
      position_pfosten e = Entry(walk, run, k.h);
      if (run == 0) {
        e.m_align_post_angle = k.align;
        // The side point before lies on the previous segment.
        if (i > 0) all[i - 1].point_at(all[i - 1].length() - k.h, e.m_pkt_vorher);
        else e.m_pkt_vorher = e.m_position_pkt;
      }
      place(e);
      if (k.pairBit && notFirstOfOpen && k.cornerBit && !pairAfterFirst) {
        placePair(k.c, k.align);
        pairAfterFirst = true;
      }
      run += step;
    }
    if (firstIndex > lastIndex && k.pairBit) {
      if (open && st.first && !k.startBit) {
        placePair(L - k.c, 0);
      } else if (notFirstOfOpen && !k.cornerBit && !pairBefore) {
        placePair(k.c, 0);
        placePair(L - k.c, k.align);
        continue;
      }
    } else if (k.pairBit && !(open && st.last)) {
      placePair(L - k.c, 0);
    }
  }
}

Placed Compute(const Kind& k, const gz_path& path) {
  Placed out;
  if (k.mode == 1 || k.mode == 2)
    ByApproxOrFixed(k, path, out);
  else if (k.mode == 3)
    ByCount(k, path, out);
  if (!k.posts)
    for (auto& p : out.posts) {
      p.m_pkt_vorher = p.m_pkt_nachher = WorldPt{};
      p.m_align_post_angle = 0;
    }
  return out;
}

}  // namespace

void gz_compute_posts(const gelaender_zaun& s, const gz_path& path, tag_positionen_class& out, kxerror& error) {
  out.reset();
  Placed placed = Compute(PostKind(s), path);
  if (placed.overflow) {
    gz_set_error(error, 30);
    return;
  }
  // Counted once and filled in place: added one by one, the list would
  // grow by a fixed step.
  const int n = int(placed.posts.size());
  out.list.set_size(n);
  for (int i = 0; i < n && i < out.list.size(); ++i) *out.list.item_at(i) = placed.posts[size_t(i)];
  out.m_gz_anz_pos_pkte = out.list.size();
}

void gz_compute_wall_attachments(const gelaender_zaun& s, const gz_path& path, tag_positionen_wandbef_class& out,
                                 kxerror& error) {
  out.reset();
  Placed placed = Compute(WallKind(s), path);
  if (placed.overflow) {
    gz_set_error(error, 30);
    return;
  }
  const int n = int(placed.posts.size());
  out.list.set_size(n);
  for (int i = 0; i < n && i < out.list.size(); ++i) {
    position_wandbef& w = *out.list.item_at(i);
    w.reset();
    w.m_position_pkt = placed.posts[size_t(i)].m_position_pkt;
  }
  out.m_gz_anz_pos_pkte = out.list.size();
}

// ---- clean-up and rotation ----

namespace {

template <class List>
void RemoveDuplicates(List& list) {
  for (int i = list.count() - 1; i >= 0; --i) {
    for (int j = 0; j < list.count(); ++j) {
      if (j == i) continue;
      if (kx_points_equal_2d(list.at(i)->m_position_pkt, list.at(j)->m_position_pkt)) {
        list.list.remove_items(i, 1);
        break;
      }
    }
  }
  list.m_gz_anz_pos_pkte = list.count();
}

// The edge from vertex k - 1 to vertex k of the walked polygon.
YDLine2D Edge(const std::vector<WorldPt>& v, size_t k) { return YDLine2D(YDPoint2D(v[k - 1]), YDPoint2D(v[k])); }

// The path object converted to a polygon (ISDK::ConvertToPolygon), its
// points; a closed path's first point once more at the end.
std::vector<WorldPt> WalkedPointsOf(KDObjectHandle path, bool closed) {
  if (!path || !gSDK) return {};
  KDObjectHandle polygon = gSDK->ConvertToPolygon(path, false);
  if (!polygon) return {};
  std::vector<WorldPt> v = gz_path::of_poly(polygon).pts;
  gSDK->DeleteObject(polygon, false);
  if (closed && !v.empty()) v.push_back(v.front());
  return v;
}

}  // namespace

void gz_remove_duplicate_posts(KDObjectHandle object) {
  tag_positionen_class list;
  list.read_from_object(object);
  RemoveDuplicates(list);
  list.write_to_object(object);
}

void gz_remove_duplicate_wall_attachments(KDObjectHandle object) {
  tag_positionen_wandbef_class list;
  list.read_from_object(object);
  RemoveDuplicates(list);
  list.write_to_object(object);
}

// The railing dialog's callers call the in-memory
// rotations update_pfosten_rotations and update_wandbef_rotations; the
// position dialogs call them by these names.
void gz_rotate_posts_in_list(KDObjectHandle path, bool closed, tag_positionen_class& list) {
  const std::vector<WorldPt> v = WalkedPointsOf(path, closed);
  for (int j = 0; j < list.count(); ++j) {
    position_pfosten& p = *list.at(j);
    const YDPoint2D at(p.m_position_pkt);
    for (size_t k = 1; k < v.size(); ++k) {
      const YDLine2D edge = Edge(v, k);
      if (edge.IsNearEnd(at, 1e-7)) {
        if (j == list.count() - 1 || k + 1 >= v.size()) {
          // The last entry, or a post on the open path's last vertex: the
          // incoming edge's direction.
          p.m_rotation = kx_direction_angle_deg(v[k - 1], v[k]);
        } else {
          p.m_rotation = 0;
          p.rotate_at_corner(v[k - 1], v[k], v[k + 1]);
        }
        break;
      }
      if (edge.IsPointOnSegment(at, 1e-7)) {
        p.m_rotation = kx_direction_angle_deg(v[k - 1], v[k]);
        break;
      }
    }
  }
}

// The railing dialog's callers call this
// update_wandbef_rotations.
void gz_rotate_wall_attachments_in_list(KDObjectHandle path, bool closed, tag_positionen_wandbef_class& list) {
  const std::vector<WorldPt> v = WalkedPointsOf(path, closed);
  for (int j = 0; j < list.count(); ++j) {
    position_wandbef& p = *list.at(j);
    for (size_t k = 1; k < v.size(); ++k)
      if (Edge(v, k).IsPointOnSegment(YDPoint2D(p.m_position_pkt), 1e-7)) {
        p.m_rotation = kx_direction_angle_deg(v[k - 1], v[k]);
        break;
      }
  }
}

void gz_rotate_posts(KDObjectHandle path, KDObjectHandle object, bool closed) {
  tag_positionen_class list;
  list.read_from_object(object);
  gz_rotate_posts_in_list(path, closed, list);
  list.write_to_object(object);
}

void gz_rotate_wall_attachments(KDObjectHandle path, KDObjectHandle object, bool closed) {
  tag_positionen_wandbef_class list;
  list.read_from_object(object);
  gz_rotate_wall_attachments_in_list(path, closed, list);
  list.write_to_object(object);
}

void gz_migrate_post_alignment(const gelaender_zaun& s, KDObjectHandle object) {
  if (!s.has(GZ_POSTS_AT_CORNERS)) return;
  tag_positionen_class list;
  if (list.read_from_object(object).failed()) return;
  // The object's path and its polygon: corners are found on the path, the
  // shifts measured on its polygon.
  const YDFC::YDObjects::YDPolygon2DObj pathObj(gSDK->GetCustomObjectPath(object));
  const gz_path path = gz_path::of_object(object);
  const size_t n = pathObj.GetHandle() ? pathObj.GetVertexCount() : 0;
  if (n == 0 || n != path.pts.size()) return;
  bool changed = false;
  const size_t last = path.closed ? n : n - 1;
  for (size_t i = 1; i <= last; ++i) {
    const size_t v = i % n;
    if (!pathObj.IsCornerVertex(v)) continue;
    const YDPoint2D corner = pathObj.GetVertexPoint(v);
    for (int j = 0; j < list.count(); ++j) {
      position_pfosten& p = *list.at(j);
      if (YDPoint2D(p.m_position_pkt).IsNear(corner, 0.5)) {
        const int16_t index = int16_t(v + 1);
        // A post already marked so is no change: the list is written back
        // only when an entry changed.
        changed = changed || p.m_align_post_angle != 3 || p.m_index_in_path_poly != index;
        p.m_align_post_angle = 3;
        p.m_index_in_path_poly = index;
      }
    }
  }
  // A post shifted along the path is turned anew along the edge it stands
  // on: the edge into the vertex nearest its stored point (the first on
  // ties), or into the next one when the post lies beyond that vertex. The
  // distances are measured on the path's own polygon, its curves counted;
  // a closed path is walked with its first vertex once more at its end, so
  // that its closing edge counts too.
  YDFC::Math::YDPolygon2D poly;
  {
    YDFC::Math::YDPolygon2D::CLockForEdit batch(poly);
    for (size_t i = 0; i < n; ++i)
      poly.AddVertex(YDPoint2D(path.pts[i]), i < path.kinds.size() ? path.kinds[i] : 0,
                     i < path.radii.size() ? path.radii[i] : 0);
    if (path.closed) poly.AddVertex(YDPoint2D(path.pts[0]));
  }
  poly.SetClosed(false);
  std::vector<double> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = poly.GetLengthToPoint(YDPoint2D(path.pts[i]), 1e-6);
  for (int j = 0; j < list.count(); ++j) {
    position_pfosten& p = *list.at(j);
    if (p.m_align_post_angle != 0 || p.m_versatz_position == 0) continue;
    const YDPoint2D at(p.m_position_pkt);
    const double r = poly.GetLengthToPoint(at, 1e-6);
    YDPoint2D shifted;
    if (r < 0 || r + p.m_versatz_position < 0 || !poly.PointAtDistance(r + p.m_versatz_position, shifted)) continue;
    size_t k = 0;
    for (size_t i = 1; i < n; ++i)
      if (Dist(p.m_position_pkt, path.pts[i]) < Dist(p.m_position_pkt, path.pts[k])) k = i;
    if (k + 1 < n && r > along[k]) ++k;
    if (k == 0) continue;  // on the first vertex: no edge leads in
    const double before = p.m_rotation;
    size_t next = k + 1;
    if (path.closed && n > 2) next %= n;
    if (next >= n) {
      p.m_rotation = 0;
    } else {
      p.m_rotation = 0;
      p.rotate_at_corner(path.pts[k - 1], path.pts[k], path.pts[next]);
    }
    changed = changed || p.m_rotation != before;
  }
  if (changed) list.write_to_object(object);
}

namespace {

// One kind's list computed on the scratch path and written to the object
// (its write errors are not reported); the calculation's error.
template <class List>
kxerror WriteComputed(const gelaender_zaun& s, KDObjectHandle object, const gz_path& path,
                      void (*compute)(const gelaender_zaun&, const gz_path&, List&, kxerror&)) {
  List list;
  kxerror error;
  compute(s, path, list, error);
  list.write_to_object(object);
  return error;
}

// The list by one division mode.
kxerror PostsBy(int16_t mode, gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  s.m_pop_abst_pfosten = mode;
  return WriteComputed<tag_positionen_class>(s, object, path, &gz_compute_posts);
}

kxerror WallAttachmentsBy(int16_t mode, gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  s.m_pop_abst_wandbef_pfosten = mode;
  return WriteComputed<tag_positionen_wandbef_class>(s, object, path, &gz_compute_wall_attachments);
}

}  // namespace

kxerror gz_posts_by_approx_spacing(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return PostsBy(1, s, object, path);
}
kxerror gz_posts_by_fixed_spacing(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return PostsBy(2, s, object, path);
}
kxerror gz_posts_by_count(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return PostsBy(3, s, object, path);
}
kxerror gz_wall_attachments_by_approx_spacing(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return WallAttachmentsBy(1, s, object, path);
}
kxerror gz_wall_attachments_by_fixed_spacing(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return WallAttachmentsBy(2, s, object, path);
}
kxerror gz_wall_attachments_by_count(gelaender_zaun s, KDObjectHandle object, const gz_path& path) {
  return WallAttachmentsBy(3, s, object, path);
}

// The railing dialog's callers call this calculation
// compute_default_positions; the settings and position dialogs call it by
// this name.
bool gz_calculate_positions(gelaender_zaun settings, KDObjectHandle object, bool both) {
  if (!object) return false;
  // Without a path nothing is placed; a path of fewer than two vertices
  // places nothing and so leaves empty lists.
  if (!JD_GetCustomObjectPath(gHostCallBack, object)) return true;
  const gz_path path = gz_path::of_object(object);
  kxerror error;
  auto keep = [&error](const kxerror& e) {
    if (error.is_ok()) error = e;
  };
  if (settings.m_pop_pfosten_groubbox == 2 || both) {
    switch (settings.m_pop_abst_pfosten) {
      case 1: keep(gz_posts_by_approx_spacing(settings, object, path)); break;
      case 2: keep(gz_posts_by_fixed_spacing(settings, object, path)); break;
      case 3: keep(gz_posts_by_count(settings, object, path)); break;
      default: break;
    }
    gz_remove_duplicate_posts(object);
    gz_rotate_posts(JD_GetCustomObjectPath(gHostCallBack, object), object, path.closed);
  }
  if (settings.m_pop_pfosten_groubbox == 3 || both) {
    switch (settings.m_pop_abst_wandbef_pfosten) {
      case 1: keep(gz_wall_attachments_by_approx_spacing(settings, object, path)); break;
      case 2: keep(gz_wall_attachments_by_fixed_spacing(settings, object, path)); break;
      case 3: keep(gz_wall_attachments_by_count(settings, object, path)); break;
      default: break;
    }
    gz_remove_duplicate_wall_attachments(object);
    gz_rotate_wall_attachments(JD_GetCustomObjectPath(gHostCallBack, object), object, path.closed);
  }
  if (error.failed()) gz_show_error(gHostCallBack, error);
  return true;
}

// A closed path is tested as one polygon of the SDK (non-adjacent edges
// that cross); an open one segment by segment, every segment against each
// one starting at least two vertices later, for a crossing of their lines
// within both.
bool gz_path_crosses_itself(const gz_path& path) {
  if (path.closed) {
    YDFC::Math::YDPolygon2D poly;
    for (const WorldPt& p : path.pts) poly.AddVertex(YDPoint2D(p));
    poly.SetClosed(true);
    return poly.IsSelfIntersecting(true);
  }
  const std::vector<WorldPt>& v = path.pts;
  for (size_t i = 0; i + 1 < v.size(); ++i)
    for (size_t j = i + 2; j + 1 < v.size(); ++j) {
      bool parallel = false, within = false;
      WorldPt meet{};
      kx_line_intersection_2d(v[i], v[i + 1], v[j], v[j + 1], parallel, within, meet);
      if (!parallel && within) return true;
    }
  return false;
}
