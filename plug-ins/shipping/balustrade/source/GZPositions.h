// Where the posts and wall attachments of a railing stand: the two stored
// position lists ('KXPO', 'KXWA'), their calculation along the path by
// spacing or by count, the clean-up and the rotations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "GZSettings.h"
#include "HostTypes.h"
#include "kx/kxarray.h"
#include "kx/kxerror.h"
#include "kx/kxvaluetable.h"
#include "ydfc/math/YDPolygon2D.h"

// No list placed by a spacing holds more entries. A spacing of zero would
// make the count of posts endless (a division by zero) and a spacing near
// zero would place millions of posts until the host's memory runs out and
// then store them all on the railing; so a spacing that would need more than
// this many gives railing error 30 and no positions instead. A fixed count
// needs no such bound: its 16-bit count places at most 32767 positions and
// a few more at the corners.
inline constexpr int32_t kGZMaxPositions = 10000;
// The names of the corner rules of posts, by rule number.
inline constexpr int16_t kGZCornerRules = 13042;

struct position_pfosten {
  int16_t m_ist_orig_pkt = 0;
  WorldPt m_position_pkt{};
  double m_versatz_position = 0;
  double m_versatz_unten = 0;
  double m_rotation = 0;
  WorldPt m_pkt_vorher{}, m_pkt_nachher{};
  int16_t m_align_post_angle = 0;
  int16_t m_index_in_path_poly = -1;

  void init() { *this = position_pfosten(); }
  void reset() {
    init();
    m_ist_orig_pkt = 1;
  }
  // Sets m_rotation from the corner rule and returns it.
  double rotate_at_corner(const WorldPt& previous, const WorldPt& corner, const WorldPt& next);
  // The corner rule's name as the positions list shows it (list 13042);
  // empty for no rule.
  TXString corner_rule_name() const;
};

struct position_wandbef {
  int16_t m_ist_orig_pkt = 0;
  WorldPt m_position_pkt{1e100, 1e100};
  double m_versatz_position = 0;
  double m_rotation = 0;

  void reset() {
    *this = position_wandbef();
    m_ist_orig_pkt = 1;
    m_position_pkt = WorldPt{0, 0};
  }
};

class position_pfosten_array : public kxarray<position_pfosten> {
 public:
  ~position_pfosten_array() override = default;
};
class position_wandbef_array : public kxarray<position_wandbef> {
 public:
  ~position_wandbef_array() override = default;
};

// The stored lists; Entry is the entry type, kPosts selects the layout.
template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
class tag_positionen_base {
 public:
  int16_t version = kCurrent;
  int16_t m_punkt_wurde_geloescht = 0;
  int32_t m_gz_positionen_flags = 0;
  int32_t m_gz_anz_pos_pkte = 0;
  Array list;

  // Every field 0, the list emptied.
  void clear() {
    version = 0;
    m_punkt_wurde_geloescht = 0;
    m_gz_positionen_flags = 0;
    m_gz_anz_pos_pkte = 0;
    list.clear();
  }
  // The current version, every other field 0, a new empty list.
  void reset() {
    version = kCurrent;
    m_punkt_wurde_geloescht = 0;
    m_gz_positionen_flags = 0;
    m_gz_anz_pos_pkte = 0;
    list.reinit();
  }
  // The list destroyed: emptied, its error and grow step as new.
  void release() {
    clear();
    list.reinit();
  }
  int count() const { return list.size(); }
  Entry* at(int i) { return list.item_at(i); }
  bool append(const Entry& e) {
    if (!list.add_item(&e)) return false;
    m_gz_anz_pos_pkte = list.size();
    return true;
  }
  kxerror transfer(ft12& t, ft12_io& io, int16_t storedVersion);
  kxerror size_table(ft12& t);
  // The list from a table read from an object (its version first), and
  // into a sized table (the current version first).
  kxerror load_from_table(ft12& t);
  kxerror store_to_table(ft12& t);
  kxerror read_from_object(KDObjectHandle object);
  kxerror write_to_object(KDObjectHandle object);
};

// One segment's share of the items placed by count.
struct aufteilung_pfosten_wandbef_pro_segment {
  int32_t m_anzahl = 0;
  double m_laenge = 0;
  double m_abstand = 0;
  int32_t m_teiler = 0;
};
class aufteilung_pfosten_wandbef_pro_segment_array : public kxarray<aufteilung_pfosten_wandbef_pro_segment> {
 public:
  ~aufteilung_pfosten_wandbef_pro_segment_array() override = default;
};
// Hands n items out one by one to the entry whose spacing is widest (the
// first on ties and when none is above 0).
void gz_share_items(aufteilung_pfosten_wandbef_pro_segment_array& table, int32_t n);

// The railing's path in the object's coordinates: its points, vertex kinds
// (0 a corner, the others arc and curve points) with their radii, and its
// closed state.
struct gz_path {
  std::vector<WorldPt> pts;
  std::vector<int16_t> kinds;
  std::vector<double> radii;  // by vertex; none given counts 0 each
  bool closed = false;

  // The object's path; the vertices of a polygon or polyline object.
  static gz_path of_object(KDObjectHandle object);
  static gz_path of_poly(KDObjectHandle poly);
  // Whether the host draws a curve anywhere on the path: a vertex of
  // another kind than a corner, except at the two ends of an open path,
  // which are drawn as corners whatever their kind.
  bool has_curves() const;
  // The path as the host's polygon conversion draws it (a scratch polyline
  // through the vertices, ISDK::ConvertToPolygon, both deleted again): the
  // points of its arcs and curves in place of their vertices, every point a
  // corner, the closed state kept; a path without curves as it is. False
  // (out empty) when the host converts nothing.
  bool converted(gz_path& out) const;
  // A scratch polyline of the path (its kinds and radii, the closed state)
  // for the caller to delete; null when the host makes none.
  KDObjectHandle scratch() const;
  // The points walked along the path: converted, and on a closed path the
  // first point once more at the end. Empty when the host converts nothing.
  std::vector<WorldPt> walked_points() const;
  // The measures below walk the points from the first to the last as
  // straight edges, which is the path when its points are a converted
  // path's.
  // The SDK's open polygon of the points, each a corner.
  YDFC::Math::YDPolygon2D polygon() const;
  // The length (YDPolygon2D::GetLength).
  double length() const;
  // The point at a distance: below 0 on the backward extension of the first
  // edge; false beyond the end.
  bool point_at(double d, WorldPt& out) const;
  // The distance of a point on the edges within tol
  // (YDPolygon2D::GetLengthToPoint), -1 when it is on none.
  double length_to_point(const WorldPt& p, double tol) const;
  // Distances of the vertices from the start (0, then the edge lengths
  // added in order), made on first use and kept, so a point is found by
  // bisection rather than by walking every edge and a second calculation on
  // the same path adds its edges no more. Points are not changed in place
  // once it is asked.
  const std::vector<double>& at() const;

  // Points of one path asked mostly in increasing distance (the posts along
  // a stretch): each search starts from the edge the one before found and
  // gallops from there, so a walk along the whole path costs its vertices
  // plus its points, and a step back costs the log of its length. Every
  // answer is point_at's. The path must outlive the cursor and not change.
  class cursor {
   public:
    explicit cursor(const gz_path& path);
    // A stretch of n points and its table of distances from the first (0,
    // then the edge lengths added in order, as at() makes it), both kept
    // by the caller.
    cursor(const WorldPt* pts, const double* at, size_t n);
    // Inlined into the loops that place posts, where it is most of the
    // work: the point stays in registers instead of a round trip through
    // the caller's memory.
    [[gnu::always_inline]] bool point_at(double d, WorldPt& out) {
      // On the edge found last or one of the few after it, answered here;
      // anywhere else searched.
      if (fOrdered && d >= 0 && d <= fLimit) {
        const double x = d - kEdgeTolerance;
        size_t i = fEdge;
        if (i == 1 || fAt[i - 1] < x) {
          for (int step = 0; fAt[i] < x && i < fLast && step < 4; ++step) ++i;
          if (fAt[i] >= x || i == fLast) {
            fEdge = i;
            place_on_edge(fPts, fAt, i, d, out);
            return true;
          }
        }
      }
      return locate(fPts, fAt, fLast + 1, fOrdered, d, out, &fEdge);
    }
    // The path's length, as gz_path::length() gives it, from the table.
    double length() const { return fLength; }
    // Whether d lies on the path itself, from its start to its end, both
    // reached within the tolerance a vertex is: not on the extension
    // before it, not beyond it.
    bool holds(double d) const { return !(d < -kEdgeTolerance || d > fLimit); }

   private:
    const WorldPt* fPts;
    const double* fAt;
    size_t fEdge = 1, fLast;
    bool fOrdered;
    double fLength, fLimit;
  };

 private:
  // A distance this close before a vertex is taken as reaching it.
  static constexpr double kEdgeTolerance = 1e-9;
  mutable std::vector<double> fAt;
  // point_at on n points with their table; with an edge, the search starts
  // from it and the edge found is left there (an ordered table only).
  static bool locate(const WorldPt* pts, const double* a, size_t n, bool ordered, double d, WorldPt& out,
                     size_t* edge);
  // The point at d on the edge ending at vertex i, d clamped to the edge.
  static void place_on_edge(const WorldPt* pts, const double* a, size_t i, double d, WorldPt& out) {
    const double l = a[i] - a[i - 1];
    if (l > 0) {
      const double t = std::min(1.0, std::max(0.0, (d - a[i - 1]) / l));
      const WorldPt &p = pts[i - 1], &q = pts[i];
      out.x = p.x + (q.x - p.x) * t;
      out.y = p.y + (q.y - p.y) * t;
    } else {
      out = pts[i];
    }
  }
};

// Computes and stores the posts (supports 2 or both) and wall attachments
// (supports 3 or both) of the object, then cleans and rotates them. False
// for a null object.
bool gz_calculate_positions(gelaender_zaun settings, KDObjectHandle object, bool both);
// One kind of support by one division mode (approximate spacing, fixed
// spacing, fixed count) on the path, a copy of the object's: a fresh list,
// written to the object, replacing the stored one (its write errors are not
// reported). The calculation's error: 30 when the list would pass the
// bound, an empty list written then.
kxerror gz_posts_by_approx_spacing(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
kxerror gz_posts_by_fixed_spacing(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
kxerror gz_posts_by_count(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
kxerror gz_wall_attachments_by_approx_spacing(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
kxerror gz_wall_attachments_by_fixed_spacing(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
kxerror gz_wall_attachments_by_count(gelaender_zaun settings, KDObjectHandle object, const gz_path& path);
// The calculation on a path alone (no object), as the stored lists would
// hold it before the clean-up; error 30 when a list would pass the bound.
void gz_compute_posts(const gelaender_zaun& s, const gz_path& path, tag_positionen_class& out, kxerror& error);
void gz_compute_wall_attachments(const gelaender_zaun& s, const gz_path& path, tag_positionen_wandbef_class& out,
                                 kxerror& error);

// A closed path whose non-adjacent edges cross; an open one with two
// segments at least two vertices apart that meet.
bool gz_path_crosses_itself(const gz_path& path);

void gz_remove_duplicate_posts(KDObjectHandle object);
void gz_remove_duplicate_wall_attachments(KDObjectHandle object);
// The rotations walk a path object (a scratch path the caller made and
// deletes) as the host's polygon conversion draws it.
void gz_rotate_posts_in_list(KDObjectHandle path, bool closed, tag_positionen_class& list);
void gz_rotate_wall_attachments_in_list(KDObjectHandle path, bool closed, tag_positionen_wandbef_class& list);
void gz_rotate_posts(KDObjectHandle path, KDObjectHandle object, bool closed);
void gz_rotate_wall_attachments(KDObjectHandle path, KDObjectHandle object, bool closed);
void gz_migrate_post_alignment(const gelaender_zaun& s, KDObjectHandle object);
