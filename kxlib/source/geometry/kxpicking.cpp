// The object at a point through walls, groups, symbols and parametric
// objects.
#include "kx/kxpicking.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxwallrecord.h"

namespace {

constexpr int16_t kGroup = 11, kSymbol = 15, kType16 = 16, kWall = 68, kParametric = 86, kRoundWall = 89;
constexpr double kTwoPi = 6.283185307179586;

CallBackBlock* Cb() { return gHostCallBack; }
// A null handle or a missing gSDK gives type 0, which equals none of the constants above.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

// The angle is in radians, from 0 up to a full turn. atan2 is negative below the centre, so a
// point straight down turns from -1.571 into 4.712.
double Direction(const WorldPt& c, const WorldPt& p) {
  double a = std::atan2(p.y - c.y, p.x - c.x);
  if (a < 0) a += kTwoPi;
  return a;
}

// One wall search: the best insert found so far near the search point.
struct WallSearch {
  KDObjectHandle best = nullptr;
  // The unit depends on round: a length in world units for straight walls, an angle in radians for
  // round ones.
  double best_distance = 5e99;
  int32_t accepted = 0;
  int16_t best_type = -1;
  bool round = false;
  WorldPt foot;          // straight walls: the point's foot on the axis
  double direction = 0;  // round walls: from the arc centre to the point
  wand_info wall;
};

bool EmptyBox(const WorldRect& b) { return b.left > b.right || b.bottom > b.top; }

// ForEachBreak calls this with the WallSearch as env. Every path returns false, so the outcome is
// read from accepted and best afterwards. The wall record and the foot or direction must be filled
// in before the walk starts.
bool wandeinfuegung_pruefen(KDObjectHandle, int32_t, double, int32_t kind, void* data, CallBackBlock*, void* env) {
  auto* s = static_cast<WallSearch*>(env);
  if (!s || kind != 1 || !data) return false;
  wand_break rec;
  rec.kind = kind;
  rec.read_data(data);
  const KDObjectHandle o = rec.symbol;
  const int16_t type = o ? TypeOf(o) : -1;
  if (!o) return false;
  // A parametric object is measured itself, the others through their definition, so a symbol's
  // half sizes do not depend on how the instance is turned.
  const KDObjectHandle extentOf = type == kParametric ? o : gSDK->GetObjectDefinition(o);
  WorldRect b{};
  if (extentOf) kx_get_object_bounds(Cb(), extentOf, b, false);
  const double w = (b.right - b.left) / 2, h = (b.top - b.bottom) / 2, m = std::max(w, h);
  WorldPt p;
  if (type == kParametric) {
    WorldRect ob{};
    kx_get_object_bounds(Cb(), o, ob, false);
    p = EmptyBox(ob) ? kx_point(0, 0) : kx_point((ob.left + ob.right) / 2, (ob.top + ob.bottom) / 2);
  } else {
    TransformMatrix t;
    gSDK->GetObjectMatrix(o, t);
    p = kx_point(t.mat[3][0], t.mat[3][1]);
  }
  double measure;
  if (s->round) {
    // The half width over the radius is the angle the insert covers to either side of its middle:
    // 50 on a radius of 1000 gives 0.05 radians. The radius is tested first, so the division never
    // meets zero.
    const double r = s->wall.arc.radius_x;
    measure = std::fabs(Direction(s->wall.arc.centre, p) - s->direction);
    if (r <= 0 || w / r < measure) return false;
  } else {
    measure = kx_distance_2d(p, s->foot);
    // The factor is nearly the square root of two, so the limit is the half diagonal of a square
    // with the larger half side: 50 allows about 70.7.
    if (m * 1.4142 < measure) return false;
  }
  // An equal distance passes, so of two inserts equally near the one visited last wins.
  if (measure > s->best_distance) return false;
  s->best_distance = measure;
  s->best = o;
  s->best_type = type;
  ++s->accepted;
  return false;
}

}  // namespace

bool ist_container_typ(int16_t t) { return t == kGroup || t == kSymbol || t == kType16 || t == kParametric; }

// The climb starts at the parent, so h itself is never returned, and the nearest ancestor of the
// type wins.
KDObjectHandle eltern_vom_typ(KDObjectHandle h, int16_t type) {
  for (KDObjectHandle p = h ? JD_GetParentObject(Cb(), h) : nullptr; p; p = JD_GetParentObject(Cb(), p))
    if (TypeOf(p) == type) return p;
  return nullptr;
}

// Both outputs are cleared first, so a miss leaves found null and the hit reset. Containers
// recurse with a copy of the query, and only a successful branch hands its hit back.
void objekt_an_punkt_suchen(KDObjectHandle h, KDObjectHandle& found, const WorldPt& x, treffer_anfrage& q) {
  found = nullptr;
  q.hit.zuruecksetzen();
  if (!h) return;
  const int16_t t = TypeOf(h);
  const bool isWall = t == kWall || t == kRoundWall;
  if (!ist_container_typ(t) || isWall || (t == kGroup && !q.groups)) {
    if (isWall) {
      WorldPt a, b;
      JD_GetEndPoints(Cb(), h, &a, &b);
      q.hit.start_point = a, q.hit.end_point = b;
      WallSearch s;
      s.wall.read(Cb(), h, false);
      s.round = t == kRoundWall;
      if (s.round) {
        s.direction = Direction(s.wall.arc.centre, x);
        s.best_distance = 1e10;
      } else {
        kx_perpendicular_foot(s.foot, x, a, b);
      }
      if (q.walls) gSDK->ForEachBreak(h, &wandeinfuegung_pruefen, &s);
      if (s.accepted > 0) {
        // For a round wall the best value is an angle; times the radius it becomes an arc length,
        // as the pixel test needs: 0.01 radians on 2000 gives 20.
        const double d = s.round ? std::fabs(s.wall.arc.radius_x * s.best_distance) : s.best_distance;
        int16_t pixels = 0;
        if (JD_WorldToPixels(Cb(), d, &pixels) && pixels <= q.pixel_limit) {
          found = s.best;
          q.hit.object = s.best;
          q.hit.in_wall = true;
          q.hit.wall = h;
          if (q.resolve_insert) {
            treffer_anfrage nested;
            nested.walls = false, nested.symbols = true, nested.parametric = true, nested.groups = true;
            nested.pixel_limit = 100, nested.resolve_insert = false;
            KDObjectHandle inner = nullptr;
            objekt_an_punkt_suchen(found, inner, x, nested);
            if (inner) {
              found = inner;
              q.hit = nested.hit;
            }
          }
        }
        s.wall.m_breaks.free_storage();
        return;
      }
      s.wall.m_breaks.free_storage();
    }
    if (objekt_kante_an_punkt(h, -1, x, q.hit)) found = h;
    return;
  }
  // A symbol is searched only through its definition, moved to where the
  // instance stands; without the symbols flag it is not hit. The containers
  // searched member by member name a symbol without the flag as well, but a
  // symbol's own members stand in its definition's coordinates, so searching
  // them would hit where the instance is not.
  if (t == kSymbol) {
    if (!q.symbols) return;
    const KDObjectHandle d = JD_GetDefinition(Cb(), h);
    if (!d) return;
    WorldRect db{}, sb{};
    kx_get_object_bounds(Cb(), d, db, false);
    kx_get_object_bounds(Cb(), h, sb, false);
    // The first coordinate is the vertical one: top against top, left against left.
    WorldPt moved = x;
    moved.y += db.top - sb.top;
    moved.x += db.left - sb.left;
    treffer_anfrage inner = q;
    KDObjectHandle f = nullptr;
    objekt_an_punkt_suchen(d, f, moved, inner);
    if (f) {
      found = f;
      q.hit = inner.hit;
    }
    return;
  }
  WorldPt p = x;
  if (t == kParametric) {
    if (!q.parametric) return;
    TransformMatrix m;
    gSDK->GetObjectMatrix(h, m);
    // The translation comes off before the rotation is undone. For a quarter turn with rows (0, 1)
    // and (-1, 0), an offset of (0, 5) becomes (5, 0).
    const double dx = x.x - m.mat[3][0], dy = x.y - m.mat[3][1];
    // The rotation's rows are the object's axes: their dot products undo it.
    p = kx_point(dx * m.mat[0][0] + dy * m.mat[0][1], dx * m.mat[1][0] + dy * m.mat[1][1]);
  }
  // Members are tried in list order, and the first hit ends the walk.
  for (KDObjectHandle member = JD_FirstMemberObject(Cb(), h); member; member = JD_NextObject(Cb(), member)) {
    if (TypeOf(member) == 0) break;
    treffer_anfrage inner = q;
    KDObjectHandle f = nullptr;
    objekt_an_punkt_suchen(member, f, p, inner);
    if (f) {
      found = f;
      q.hit = inner.hit;
      // This is set after the recursion has returned, so with nested parametric objects the
      // outermost one is reported.
      if (t == kParametric) {
        q.hit.in_parametric = true;
        q.hit.parametric = h;
      }
      return;
    }
  }
}

void objekt_treffer_holen(KDObjectHandle h, KDObjectHandle& found, const WorldPt& x, kanten_treffer& hit) {
  treffer_anfrage q;
  objekt_an_punkt_suchen(h, found, x, q);
  hit = q.hit;
}

// The host picks first, and only a wall is then searched further. A null q returns the host's pick
// as it is. The hit in q is written only when the wall search runs.
KDObjectHandle objekt_an_punkt_waehlen(const WorldPt& x, treffer_anfrage* q) {
  KDObjectHandle r = JD_PickObjectAt(Cb(), x);
  if (!r || !q) return r;
  const int16_t t = TypeOf(r);
  if (q->walls && (t == kWall || t == kRoundWall)) {
    KDObjectHandle f = nullptr;
    objekt_an_punkt_suchen(r, f, x, *q);
    if (f) r = f;
  }
  if (!q->parametric)
    if (KDObjectHandle p = eltern_vom_typ(r, kParametric)) r = p;
  return r;
}

KDObjectHandle objekt_an_punkt_waehlen_standard(const WorldPt& x) {
  treffer_anfrage q;
  return objekt_an_punkt_waehlen(x, &q);
}
