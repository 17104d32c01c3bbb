#include "Stippler.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Platform.h"
#include "ydfc/math/MathUtils.h"

namespace Geomkit {

using namespace MathUtils;

namespace {

constexpr double kTol = 0.0001;
constexpr int kTries = 1000;

// MathUtils::RandomInRange is the random draw also called RandomBetween.
double Random(double a, double b) { return YDFC::Math::MathUtils::RandomInRange(a, b); }

bool InsideHole(const WorldPt& p, const Holes& holes) {
  for (const auto& h : holes)
    if (h->IsPointInside(p, kTol)) return true;
  return false;
}

// A profile outline from an object: polylines through a polygon of
// resolution 16, the others directly.
bool LoadOutline(KDObjectHandle h, CPolygon3D& out) {
  const int16_t type = gSDK ? gSDK->GetObjectType(h) : 0;
  if (type != 21 && out.SetFromPolyObject(h)) return true;
  // Rectangles, rounded rectangles and ovals are profiles the routine takes,
  // but the host gives them no vertices to read directly, so every such
  // profile would answer no fill at all; they come through a polygon of
  // resolution 16 as a polyline does.
  KDObjectHandle temp = JD_ConvertToPolygonRes(gHostCallBack, h, true, 16);
  if (!temp) return false;
  const bool ok = out.SetFromPolyObject(temp);
  JD_DeleteObject(gHostCallBack, temp, false);
  return ok;
}

WorldRect Box(const WorldPt& a, const WorldPt& b) {
  return WorldRect{std::max(a.y, b.y), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x)};
}

}  // namespace

bool IStippleObject::HasVertexInRegion(const CPolygon3D& profile, const Holes& holes) const {
  for (size_t i = 0; i < outline.GetVertexCount(); ++i) {
    const WorldPt p = outline.GetVertex2D(i);
    if (profile.IsPointInside(p, kTol) && !InsideHole(p, holes)) return true;
  }
  return false;
}

bool IStippleObject::IsInsideRegion(const CPolygon3D& profile, const Holes& holes) const {
  if (!HasVertexInRegion(profile, holes)) return false;
  if (outline.CrossesPolygon(profile)) return false;
  for (const auto& h : holes)
    if (outline.CrossesPolygon(*h)) return false;
  return true;
}

KDObjectHandle IStippleObject::ClipOutline(const CPolygon3D& profile, const Holes& holes, size_t minPoints) {
  CPolygon3D cut;
  // The boolean answers nothing when the outlines never cross, yet a shape
  // wholly inside the profile is still a shape of the fill (every clipped
  // oval comes out as a polygon): then the shape is its own cut, and a shape
  // that holds the whole profile is cut down to the profile.
  if (!IntersectPolygon3D(cut, outline, profile, kTol)) {
    if (outline.GetVertexCount() > 0 && profile.IsPointInside(outline.GetVertex2D(0), kTol)) cut = outline;
    else if (profile.GetVertexCount() > 0 && outline.IsPointInside(profile.GetVertex2D(0), kTol)) cut = profile;
  }
  for (const auto& h : holes) {
    if (!cut.CrossesPolygon(*h)) continue;
    CPolygon3D less;
    if (SubtractPolygon3D(less, cut, *h, kTol)) cut = less;
  }
  if (cut.GetVertexCount() < minPoints) return nullptr;
  return cut.CreatePolyObject();
}

double CLineStipple::GetArea() const {
  const double dx = end.x - start.x, dy = end.y - start.y;
  return dx * dx + dy * dy;
}

KDObjectHandle CLineStipple::CreateObject() { return JD_CreateLine(gHostCallBack, start, end); }

KDObjectHandle CLineStipple::CreateClippedObject(const CPolygon3D& profile, const Holes& holes) {
  if (profile.GetVertexCount() == 0 || IsInsideRegion(profile, holes)) return CreateObject();
  WorldPt s = start, e = end;
  const bool sIn = profile.IsPointInside(s, kTol), eIn = profile.IsPointInside(e, kTol);
  WorldPt x;
  if (profile.FindEdgeCrossing(s, e, &x) && !(sIn && eIn)) {
    if (sIn)
      e = x;
    else
      s = x;
  }
  for (const auto& h : holes) {
    const bool hs = h->IsPointInside(s, kTol), he = h->IsPointInside(e, kTol);
    if (h->FindEdgeCrossing(s, e, &x) && !(hs && he)) {
      if (hs)
        s = x;
      else
        e = x;
    }
  }
  return JD_CreateLine(gHostCallBack, s, e);
}

double CRectStipple::GetArea() const { return std::fabs(corner2.x - corner1.x) * std::fabs(corner2.y - corner1.y); }

KDObjectHandle CRectStipple::CreateObject() {
  KDObjectHandle h = JD_CreateRectangle(gHostCallBack, Box(corner1, corner2));
  if (h && rotation > 0)
    JD_RotateObject(gHostCallBack, h, Pt((corner1.x + corner2.x) / 2, (corner1.y + corner2.y) / 2), rotation);
  return h;
}

KDObjectHandle CRectStipple::CreateClippedObject(const CPolygon3D& profile, const Holes& holes) {
  if (IsInsideRegion(profile, holes)) return CreateObject();
  return ClipOutline(profile, holes, 3);
}

double COvalStipple::GetArea() const { return M_PI * rx * ry; }

KDObjectHandle COvalStipple::CreateObject() {
  const WorldRect box = Box(Pt(centre.x - rx, centre.y - ry), Pt(centre.x + rx, centre.y + ry));
  if (rx == ry) return JD_CreateArc(gHostCallBack, box, 0, 360);
  KDObjectHandle h = JD_CreateOval(gHostCallBack, box);
  if (h && rotation > 0) JD_RotateObject(gHostCallBack, h, centre, rotation);
  return h;
}

KDObjectHandle COvalStipple::CreateClippedObject(const CPolygon3D& profile, const Holes& holes) {
  if (outline.GetVertexCount() <= 2) BuildOutline();
  return ClipOutline(profile, holes, 4);
}

void COvalStipple::BuildOutline() {
  std::vector<WorldPt> quarter;
  for (int k = 0; k * 0.1 < M_PI / 2; ++k) {
    const double t = k * 0.1;
    quarter.push_back(Pt(rx * std::cos(t), ry * std::sin(t)));
  }
  outline = CPolygon3D();
  for (const WorldPt& p : quarter) outline.AddVertex(p);
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) outline.AddVertex(Pt(-it->x, it->y));
  for (const WorldPt& p : quarter) outline.AddVertex(Pt(-p.x, -p.y));
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) outline.AddVertex(Pt(it->x, -it->y));
  outline.Translate(centre.x, centre.y, 0);
  outline.Rotate(rotation);
}

double CPolyStipple::GetArea() const { return std::fabs(outline.GetSignedArea()); }

KDObjectHandle CPolyStipple::CreateObject() { return outline.CreatePolyObject(); }

KDObjectHandle CPolyStipple::CreateClippedObject(const CPolygon3D& profile, const Holes& holes) {
  if (IsInsideRegion(profile, holes)) return CreateObject();
  return ClipOutline(profile, holes, 3);
}

CStippler::CStippler() { Platform::SeedRandomFromTime(); }

void CStippler::Configure(int16_t shapeType, int16_t dens, int32_t clipToProfile, double minS, double maxS,
                          double minA, double maxA, bool rotate) {
  shapeKind = int16_t(shapeType % 10);
  sides = int16_t(std::max(3, shapeType / 10));
  density = dens;
  clipMode = clipToProfile;
  minSize = minS;
  maxSize = maxS;
  minAspect = minA;
  maxAspect = maxA;
  randomRotate = rotate;
}

bool CStippler::LoadProfile(KDObjectHandle h) {
  const int16_t type = gSDK && h ? gSDK->GetObjectType(h) : 0;
  if (type != 3 && type != 4 && type != 5 && type != 13 && type != 21) return false;
  profileObject = h;
  const bool ok = LoadOutline(h, profile);
  if (type == 21) {
    for (KDObjectHandle aux = JD_FirstAuxObject(gHostCallBack, h); aux; aux = JD_NextObject(gHostCallBack, aux)) {
      const int16_t t = gSDK->GetObjectType(aux);
      if (t != 5 && t != 21) continue;
      auto hole = std::make_unique<CPolygon3D>();
      if (LoadOutline(aux, *hole)) holes.push_back(std::move(hole));
    }
  }
  return ok;
}

std::unique_ptr<IStippleObject> CStippler::Draw(bool checkLineSize, bool* stop, double* boxW, double* boxH) {
  // Every try starts from a point inside the profile, the polygon's too,
  // although its outline is placed around a point of its own.
  WorldPt P = Pt(profile.GetMinX(), profile.GetMinY());
  if (shapeKind >= 2 && shapeKind <= 5 && !profile.GetRandomInteriorPoint(P, kTol)) {
    // A profile without interior: nothing can be placed.
    *stop = true;
    return nullptr;
  }
  switch (shapeKind) {
    case 2: {
      const double b = Random(-1, 1);
      const double c = randomRotate ? Random(-1, 1) : b;
      const double d = Random(minSize, maxSize);
      if (checkLineSize && std::fabs(d) < 0.01) {
        *stop = true;
        return nullptr;
      }
      auto s = std::make_unique<CLineStipple>();
      s->start = P;
      s->end = Pt(P.x + b * d, P.y + c * d);
      s->outline.AddVertex(s->start);
      s->outline.AddVertex(s->end);
      return s;
    }
    case 3: {
      const double w = Random(minSize, maxSize), a = Random(minAspect, maxAspect);
      auto s = std::make_unique<CRectStipple>();
      s->rotation = randomRotate ? Random(0, 360) : 0;
      s->corner1 = Pt(P.x - w / 2, P.y - a * w / 2);
      s->corner2 = Pt(P.x + w / 2, P.y + a * w / 2);
      for (const WorldPt& c : {s->corner1, Pt(s->corner1.x, s->corner2.y), s->corner2, Pt(s->corner2.x, s->corner1.y)})
        s->outline.AddVertex(c);
      s->outline.Rotate(s->rotation);
      return s;
    }
    case 4: {
      const double w = Random(minSize, maxSize), a = Random(minAspect, maxAspect);
      auto s = std::make_unique<COvalStipple>();
      s->rotation = randomRotate ? Random(0, 360) : 0;
      s->centre = P;
      s->rx = std::fabs(w / 2);
      s->ry = std::fabs(a * w / 2);
      s->BuildOutline();
      return s;
    }
    case 5: {
      auto s = std::make_unique<CPolyStipple>();
      double w = 0, h = 0;
      BuildRandomPolygon(*s, w, h);
      if (s->outline.GetVertexCount() == 0) *stop = true;
      if (boxW) *boxW = w;
      if (boxH) *boxH = h;
      return s;
    }
    default:
      *stop = true;
      return nullptr;
  }
}

void CStippler::BuildRandomPolygon(CPolyStipple& shape, double& w, double& h) {
  WorldPt P;
  if (!profile.GetRandomInteriorPoint(P, kTol)) return;
  w = Random(minSize, maxSize);
  h = Random(minAspect, maxAspect) * w;
  const double x0 = P.x - w / 2, y0 = P.y + h / 2;
  const int m = sides + sides % 2;
  const int c = (m + 6) / 4, r = (m + 4 - 2 * c) / 2;
  const double cellW = w / c, cellH = h / r;
  // The border cells clockwise from the top-left one.
  std::vector<std::pair<int, int>> walk;
  for (int i = 0; i < c; ++i) walk.emplace_back(i, 0);
  for (int j = 1; j < r; ++j) walk.emplace_back(c - 1, j);
  for (int i = c - 2; i >= 0 && r > 1; --i) walk.emplace_back(i, r - 1);
  for (int j = r - 2; j >= 1; --j) walk.emplace_back(0, j);
  shape.outline = CPolygon3D();
  for (int k = 0; k < sides; ++k) {
    auto [i, j] = k == sides - 1 ? std::pair<int, int>(0, 1) : walk[size_t(k) % walk.size()];
    double x = Random(x0 + i * cellW, x0 + (i + 1) * cellW);
    double y = Random(y0 - j * cellH, y0 - (j + 1) * cellH);
    WorldPt e = Pt(cellW / 2 + i * cellW - w / 2, cellH / 2 + j * cellH - h / 2);
    WorldPt u;
    UnitVector2D(e, u);
    x += u.x * cellW;
    y -= u.y * cellH;
    shape.outline.AddVertex(Pt(x, y));
  }
  shape.rotation = randomRotate ? Random(0, 360) : 0;
  shape.outline.Rotate(shape.rotation);
}

std::unique_ptr<IStippleObject> CStippler::MakeShape(double budget) {
  if (shapeKind < 2 || shapeKind > 5) return nullptr;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    bool stop = false;
    double w = 0, h = 0;
    std::unique_ptr<IStippleObject> s = Draw(true, &stop, &w, &h);
    if (stop || !s) return nullptr;
    if (budget < s->GetArea()) return nullptr;
    if (!s->HasVertexInRegion(profile, holes)) continue;
    if (clipMode == 1 && !s->IsInsideRegion(profile, holes)) continue;
    if (shapeKind == 5 && s->GetArea() < w * h / 2) continue;
    return s;
  }
  return nullptr;
}

std::unique_ptr<IStippleObject> CStippler::MakeFallbackShape() {
  bool stop = false;
  return Draw(false, &stop);
}

void CStippler::Fill() {
  double free = std::fabs(profile.GetSignedArea());
  for (const auto& h : holes) free -= std::fabs(h->GetSignedArea());
  double budget = free, covered = 0;
  const size_t before = shapes.size();
  while (density / 100.0 * free > covered) {
    auto s = MakeShape(budget);
    if (!s) break;
    double g = s->GetArea();
    if (g <= 0.1) g = 1;
    budget -= g / 2;
    covered += g;
    shapes.push_back(std::move(s));
  }
  if (shapes.size() == before) {
    shapes.push_back(MakeFallbackShape());
    if (clipMode != 1) clipMode = 2;
  }
}

KDObjectHandle CStippler::CreateGroup() {
  if (shapes.empty()) return nullptr;
  KDObjectHandle g = JD_CreateGroup(gHostCallBack);
  for (auto& s : shapes) {
    if (!s) continue;
    KDObjectHandle o = clipMode == 2 ? s->CreateClippedObject(profile, holes) : s->CreateObject();
    if (o) JD_AddObjectToContainer(gHostCallBack, o, g);
  }
  return g;
}

}  // namespace Geomkit
