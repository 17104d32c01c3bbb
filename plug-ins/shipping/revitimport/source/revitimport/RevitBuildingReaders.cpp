// Native walls with their inserts, slabs from floors, wall and slab styles
// from the model's types, and the markers of wall and shaft openings.
#include "revitimport/RevitBuildingReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "HostWalls.h"
#include "IKXInsertService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitView.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

constexpr int16_t kWallStyleType = 127, kSlabStyleType = 107;
// Break codes of an inserted family (the hole pass writes 1 in place of 2).
constexpr int16_t kInsertBreakCode = 2;

bool Contains(const std::vector<int64_t>& list, int64_t id) {
  for (int64_t v : list)
    if (v == id) return true;
  return false;
}

constexpr int16_t kCornerVertex = 0, kBezierVertex = 1;

// A wall's bottom and top as absolute heights (mm): bounds of kind 0 with
// no level.
void SetAbsoluteBounds(KDObjectHandle wall, double bottom, double top) {
  WallBoundRecord low, high;
  low.offset = bottom;
  high.offset = top;
  gSDK->SetWallBounds(wall, low, high);
}

// A loop's vertices in millimetres with their types.
struct LoopPoints {
  std::vector<WorldPt> points;
  std::vector<int16_t> types;
  void Add(const WorldPt& p, int16_t type) {
    points.push_back(p);
    types.push_back(type);
  }
};

}  // namespace

KDObjectHandle NewPolygon(const std::vector<WorldPt>& points, const std::vector<int16_t>& types) {
  YDFC::YDObjects::YDPolygon2DObj polygon;
  if (!polygon.GetHandle()) return nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    const YDFC::Math::YDPoint2D p(points[i]);
    if (i < types.size() && types[i] == kBezierVertex)
      polygon.AddBezierVertex(p);
    else
      polygon.AddCornerVertex(p);
  }
  polygon.SetClosed(true);
  return polygon.GetHandle();
}

std::vector<WorldPt> ConvertedVertices(KDObjectHandle object) {
  std::vector<WorldPt> out;
  if (!object) return out;
  YDFC::YDObjects::YDPolygon2DObj converted(gSDK->ConvertToPolygon(object, false));
  if (KDObjectHandle polygon = converted.GetHandle()) {
    YDFC::Math::YDPolygon2D vertices;
    converted.GetPolygon(vertices);
    for (size_t i = 0; i < vertices.GetVertexCount(); ++i) {
      const YDFC::Math::YDPoint2D& p = vertices.GetVertexAt(i);
      out.push_back(Pt(p.x, p.y));
    }
    if (polygon != object) gSDK->DeleteObject(polygon, false);
  }
  gSDK->DeleteObject(object, false);
  return out;
}

namespace {

// A floor loop of curves as polygon vertices: lines by their ends, arcs as
// the host draws them (from their start as they run), splines by their
// control points as bezier vertices, and an ellipse, the first curve of a
// loop of two (the ellipse's halves), as the host's oval
// (the rest of the loop is then skipped). False for a loop the host cannot
// rebuild: an ellipse elsewhere, or no oval service.
bool LoopFromCurves(const std::vector<OdBmGCurve>& curves, LoopPoints& loop) {
  auto mm = [](const OdGePoint3d& p) { return Pt(ToMm(p.x), ToMm(p.y)); };
  for (size_t i = 0; i < curves.size(); ++i) {
    const OdBmGCurve& c = curves[i];
    switch (c.kind) {
      case OdBmGCurve::kLine:
        loop.Add(mm(c.start), kCornerVertex);
        loop.Add(mm(c.end), kCornerVertex);
        break;
      case OdBmGCurve::kArc: {
        const double sweep = c.endAngle - c.startAngle;
        const double r = ToMm(c.radius), cx = ToMm(c.center.x), cy = ToMm(c.center.y);
        // An arc whose Y direction points down runs the other way round.
        const double turn = c.yDirection.y < 0 ? -1 : 1;
        std::vector<WorldPt> points = ConvertedVertices(gSDK->CreateArcByBox(WorldRect{cy + r, cx - r, cy - r, cx + r},
                                                                     turn * c.startAngle * 180 / M_PI,
                                                                     turn * sweep * 180 / M_PI));
        // An arc the host gives no vertices for adds none.
        if (points.empty()) break;
        // The host converts an arc from its start as it runs; taken from its
        // last vertex back, the arc would run backwards in the loop and the
        // outline cross itself. Taken from the arc's start, whichever way
        // the host walks it, and without its end, where the next curve
        // starts.
        const WorldPt s = Pt(cx + r * std::cos(turn * c.startAngle), cy + r * std::sin(turn * c.startAngle));
        auto far = [&](const WorldPt& p) { return std::hypot(p.x - s.x, p.y - s.y); };
        if (far(points.front()) > far(points.back())) std::reverse(points.begin(), points.end());
        points.pop_back();
        for (const WorldPt& p : points) loop.Add(p, kCornerVertex);
        break;
      }
      case OdBmGCurve::kNurbs: {
        OdArray<OdBmWPoint> points;
        c.getControlPoints(points);
        for (const OdBmWPoint& p : points) loop.Add(mm(p.getPoint()), kBezierVertex);
        break;
      }
      case OdBmGCurve::kEllipse: {
        if (i != 0 || curves.size() != 2) return false;
        KDObjectHandle oval = MakeOval(c.center, c.radiusX, c.radiusY, c.xDirection);
        if (!oval) return false;
        for (const WorldPt& p : ConvertedVertices(oval)) loop.Add(p, kCornerVertex);
        return true;
      }
    }
  }
  return true;
}

// A marker group of a wall opening: two loci, the first given first; null
// when the host made none.
KDObjectHandle MarkerGroup(const WorldPt& first, const WorldPt& second) {
  if (!gSDK) return nullptr;
  KDObjectHandle a = gSDK->CreateLocus(first);
  KDObjectHandle b = gSDK->CreateLocus(second);
  YDFC::YDObjects::YDGroupObj group;
  if (!a || !b || !group.GetHandle()) return nullptr;
  group.AddObject(a);
  group.AddObject(b);
  return group.GetHandle();
}

// A marker group named after the wall's handle text with the first free
// name of its series.
void LeaveOpeningMarker(int64_t wallId, const WorldPt& first, const WorldPt& second) {
  KDObjectHandle marker = MarkerGroup(first, second);
  if (!marker) return;
  YDFC::YDObjects::YDGroupObj group(marker);
  const TXString base(OdDbHandle(wallId).ascii().c_str());
  TXString name = FirstFreeName(base, [](const TXString& n) { return gSDK->GetNamedObject(n) != nullptr; });
  // Every name taken: the last of the series.
  if (name.IsEmpty()) name = base + TXString("-999");
  group.SetObjectName(name);
}

}  // namespace

void LocationCurveEnds(const OdBmCurveDriver& driver, OdGePoint3d& start, OdGePoint3d& end) {
  start = end = OdGePoint3d();
  const OdBmGCurvePtr& curve = driver.getCurve();
  const OdGeCurve3dPtr located = curve ? curve->getGeCurve(OdGeTol(1e-10, 1e-10)) : nullptr;
  if (!located) return;
  located->hasStartPoint(start);
  located->hasEndPoint(end);
}

double LayersWidth(const OdBmHostObjAttr& type) {
  double width = 0;
  if (const OdBmCompoundStructurePtr structure = type.getCompoundStructure()) {
    OdArray<OdBmCompoundStructureLayer> layers;
    structure->getLayers(layers);
    for (const OdBmCompoundStructureLayer& layer : layers) width += layer.getLayerWidth();
  }
  return width;
}

bool ReadOpeningMarker(KDObjectHandle group, WorldPt& first, WorldPt& second, bool byIndex) {
  constexpr int16_t kGroup = 11, kLocus = 17;
  if (!gSDK || !group || gSDK->GetObjectType(group) != kGroup) return false;
  KDObjectHandle a = gSDK->GetFirstMemberObject(group);
  KDObjectHandle b = a ? gSDK->GetNextObject(a) : nullptr;
  if (!b || gSDK->GetObjectType(a) != kLocus || gSDK->GetObjectType(b) != kLocus) return false;
  // A point the host does not write stays far away.
  first = second = WorldPt{1e100, 1e100};
  const auto point = byIndex ? &ISDK::Get2DPoint : &ISDK::GetObjectPoint;
  (gSDK->*point)(a, 0, first);
  (gSDK->*point)(b, 0, second);
  return true;
}

namespace {

uint16_t ColorIndex(const OdCmEntityColor& color) {
  return uint16_t(YDFC::Tools::CRGBColor(color.red, color.green, color.blue).GetColorIndex(true));
}
uint16_t ColorIndex(const OdBmMaterial& m) { return ColorIndex(m.getColor()); }

// Widths of at most 1e-13 feet (a membrane) become 1 mm.
double ComponentWidth(double feet) { return std::fabs(feet) <= 1e-13 ? 1.0 : ToMm(feet); }

}  // namespace

YDFC::Math::YDPolygon2D PlanPolygon(const std::vector<WorldPt>& points) {
  YDFC::Math::YDPolygon2D polygon;
  for (const WorldPt& p : points) polygon.AddVertex(p.x, p.y);
  polygon.SetClosed(true);
  return polygon;
}

YDFC::Math::YDTransformMatrix InstanceMatrix(const OdBmFamilyInstance& instance, bool mirror) {
  using YDFC::Math::YDPoint3D;
  const OdGeMatrix3d trf = instance.getInstanceInfo().getTrf();
  auto axis = [](const OdGeVector3d& v) { return YDPoint3D(v.x, v.y, v.z); };
  const OdGePoint3d o = trf.getCsOrigin();
  YDFC::Math::YDTransformMatrix m(axis(trf.getCsXAxis()), axis(trf.getCsYAxis()), axis(trf.getCsZAxis()),
                                  YDPoint3D(ToMm(o.x), ToMm(o.y), ToMm(o.z)), false);
  if (mirror && IsMirrored(instance)) m.SetVVector(m.GetVVector() * -1.0);
  return m;
}

bool IsMirrored(const OdBmFamilyInstance& instance) {
  const OdBmObjectId id = instance.getInstanceInfo().getSymbolId();
  const OdBmDatabase* db = instance.database();
  const OdBmFamilySymbolPtr symbol = id.openObject(db);
  return symbol && symbol->getMirrored();
}

// ---- styles ----

namespace {

// The name a style of the type takes: the type's own when no object holds
// it, or when this import made that style; else the first of name-1 ..
// name-999 that is free or one of this import's styles of the kind, and
// the last of them when none is.
TXString StyleName(const CRevitFileImport& state, const TXString& name, int16_t type, bool& reuse) {
  auto ours = [&](const TXString& n) {
    KDObjectHandle h = gSDK->GetNamedObject(n);
    if (!h || !gSDK || gSDK->GetObjectTypeCode(h) != type) return false;
    for (const TXString& made : state.createdSymbolNames)
      if (made == n) return true;
    return false;
  };
  TXString chosen = FirstFreeName(name, [&](const TXString& n) { return !ours(n) && gSDK->GetNamedObject(n); });
  if (chosen.IsEmpty() && !name.IsEmpty())
    chosen = name + TXString("-") + TXString(std::to_string(kMaxNameSuffix).c_str());
  reuse = !chosen.IsEmpty() && ours(chosen);
  return chosen;
}

}  // namespace

TXString CRevitElement_Reader::MakeWallStyle(const OdBmElement& wall) {
  if (!fState || !gSDK || !wall.database()) return TXString();
  // A straight wall, else a curved one: the kit's class error for another.
  OdBmObjectId typeId;
  if (wall.isKindOf(OdBmSWall::desc())) typeId = static_cast<const OdBmSWall&>(wall).getWallAttrId();
  else if (wall.isKindOf(OdBmArcWall::desc())) typeId = static_cast<const OdBmArcWall&>(wall).getWallAttrId();
  else throw OdError_NotThatKindOfClass(wall.isA()->name(), OdBmArcWall::desc()->name());
  // A wall without a type has nothing to read a style from (opening a
  // type that is not there would read a null object).
  const OdBmBasicWallTypePtr type = typeId.openObject(wall.database());
  if (!type) return TXString();
  bool reuse = false;
  TXString name = StyleName(*fState, TXString(type->getSymbolInfo().getName().c_str()), kWallStyleType, reuse);
  if (reuse) return name;
  KDObjectHandle style = gSDK->CreateWallStyle(name);
  // A style the host did not make is no style: answering its name would
  // report the failure as success, and the wall would be given a name
  // that nothing in the document bears.
  if (!style) return TXString();
  const OdBmCompoundStructurePtr structure = type->getCompoundStructure();
  OdArray<OdBmCompoundStructureLayer> layers;
  structure->getLayers(layers);
  for (size_t i = 0; i < layers.size(); ++i) {
    const OdBmCompoundStructureLayer& layer = layers[i];
    const int16_t index = int16_t(i);
    gSDK->InsertStyleComponent(style, index, ComponentWidth(layer.getLayerWidth()), 1, 2, 2, 2, 2);
    if (const OdBmMaterialElemPtr element = layer.getMaterialId().openObject(wall.database())) {
      const OdSmartPtr<OdBmMaterial> material = element->getMaterial();
      const int16_t c = int16_t(ColorIndex(material->getColor()));
      // The summary of the host services this module uses names the
      // component-fill row for a style's fill colours; the description of
      // the wall and slab styles made from the types, which defines these
      // builders, names the fill-colours row, and its name holds (here and
      // in the slab-style builder below).
      gSDK->SetComponentFillColors(style, index, c, c);
      gSDK->SetComponentName(style, index, TXString(material->getName().c_str()));
      if (KDObjectHandle texture = GetMaterialTexture(*element))
        gSDK->SetComponentTexture(style, index, gSDK->GetObjectInternalIndex(texture));
    }
  }
  if (!layers.empty()) gSDK->SetCoreComponentIndex(style, int16_t(structure->getStructuralMaterialLayerIndex()));
  fState->createdSymbolNames.Append(name);
  return name;
}

// The style of the wall's type; the wall takes its components.
void CRevitElement_Reader::AssignWallStyle(KDObjectHandle hostWall, const OdBmElement& wall) {
  if (!gSDK) return;
  const TXString styleName = MakeWallStyle(wall);
  if (KDObjectHandle style = styleName.IsEmpty() ? nullptr : gSDK->GetNamedObject(styleName)) {
    gSDK->SetObjectStyle(hostWall, gSDK->GetObjectInternalIndex(style), 0, 0);
    gSDK->UpdateStyleAttributes(hostWall, true);
  }
}

TXString CRevitElement_Reader::MakeSlabStyle(const OdBmFloor& floor) {
  if (!fState || !gSDK) return TXString();
  // A floor's type: the kit's class error for a wall type. A floor without
  // a type has nothing to read a style from (opening a type that is not
  // there would read a null object).
  const OdBmFloorAttributesPtr type = floor.getFloorAttrId().openObject(floor.database());
  if (!type) return TXString();
  bool reuse = false;
  TXString name = StyleName(*fState, TXString(type->getSymbolInfo().getName().c_str()), kSlabStyleType, reuse);
  if (reuse) return name;
  KDObjectHandle style = gSDK->CreateSlabStyle(name);
  const OdBmCompoundStructurePtr structure = type->getCompoundStructure();
  OdArray<OdBmCompoundStructureLayer> layers;
  structure->getLayers(layers);
  // The style stays when its type has no layers.
  if (layers.empty()) throw OdError_InvalidIndex();
  // As for walls: no name for a style the host did not make.
  if (!style) return TXString();
  for (size_t i = 0; i < layers.size(); ++i) {
    const OdBmCompoundStructureLayer& layer = layers[i];
    const int16_t index = int16_t(i);
    // The style's first component is there already, at its given width.
    if (i > 0) gSDK->InsertStyleComponent(style, index, ComponentWidth(layer.getLayerWidth()), 1, 2, 2, 2, 2);
    if (const OdBmMaterialElemPtr element = layer.getMaterialId().openObject(floor.database())) {
      const int16_t c = int16_t(ColorIndex(element->getMaterial()->getColor()));
      gSDK->SetComponentFillColors(style, index, c, c);
      if (KDObjectHandle texture = GetMaterialTexture(*element)) {
        gSDK->SetComponentTexture(style, index, gSDK->GetObjectInternalIndex(texture));
        gSDK->SetStyleTextureFlag(style, 1);
      }
    }
    if (i == 0) gSDK->SetComponentWidth(style, 0, ToMm(layer.getLayerWidth()));
  }
  fState->createdSymbolNames.Append(name);
  return name;
}

// ---- straight walls ----

bool CRvtSWall_Reader::Converts(const CRevitFileImport& state, const OdBmSWall& wall) {
  // Walls are offered to the reader in 3D views with "Native" on, and it
  // makes none in a family file.
  if (!state.optNative || !state.is3DView || state.isFamilyFile) return false;
  // The host makes no wall of no length.
  if (std::hypot(wall.end.x - wall.start.x, wall.end.y - wall.start.y) <= 1e-13) return false;
  // Only a basic wall type makes a host wall; a curtain wall's type is of
  // a kind of its own.
  const OdBmObjectPtr type = wall.getWallAttrId().openObject(wall.database());
  return type && type->isKindOf(OdBmBasicWallType::desc());
}

bool CRvtSWall_Reader::FollowsProfile(const OdBmSWall& wall) {
  const WorldPt start = Pt(ToMm(wall.start.x), ToMm(wall.start.y)), end = Pt(ToMm(wall.end.x), ToMm(wall.end.y));
  std::vector<OdGePoint3d> profile;
  std::vector<std::pair<double, PeakBreakData>> peaks;
  OdArray<OdBmCurveLoop> loops;
  // A wall without a profile loop keeps its plain shape.
  const EProfileLoop loop = ProfileLoopPoints(wall, profile, &loops);
  if (loop == kCurvedProfileLoop || (loop == kLineProfileLoop && !ProfilePeaks(profile, start, end, peaks)))
    return false;
  // The one opening the hole group cannot rebuild: an ellipse in a loop of
  // more than two curves.
  for (size_t l = 1; l < loops.size(); ++l) {
    OdArray<OdBmGCurve> curves;
    loops[l].getCurves(curves);
    if (curves.size() > 2)
      for (const OdBmGCurve& curve : curves)
        if (curve.kind == OdBmGCurve::kEllipse) return false;
  }
  return true;
}

// The host's plain door or window, standing at the wall's angle and
// drawing a symbol definition.
static KDObjectHandle NewPlainInsert(bool door, double angle) {
  if (!gSDK) return nullptr;
  const TXString kind(door ? "Door" : "Window");
  gSDK->PreparePluginObject(kind, false);
  KDObjectHandle object = gSDK->CreateSymbolInstance(kind, Pt(0, 0), angle, false);
  if (object) YDFC::YDObjects::YDParametricObj(object).SetParamBool(TXString("UseSymDef"), true);
  return object;
}

// A plain door or window given its family type's definition, a window at
// its sill.
static KDObjectHandle FinishPlainInsert(KDObjectHandle object, bool door, const TXString& name,
                                        KDObjectHandle definition, double z) {
  if (!gSDK || !object) return nullptr;
  YDFC::YDObjects::YDParametricObj plain(object);
  plain.SetParamTextValue(TXString("SymbolName"), name);
  if (!door) plain.SetParamReal(TXString("Elevation"), z);
  gSDK->ResetObject(object);
  if (definition) {
    gSDK->AddObjectToContainer(object, definition);
    gSDK->ResetObject(definition);
  }
  return object;
}

namespace {

// Equal within the relative tolerance 1e-13 (absolute when either
// magnitude is at most 1e-13).
bool SameCoordinate(double a, double b) {
  if (std::min(std::fabs(a), std::fabs(b)) <= 1e-13) return std::fabs(a - b) <= 1e-13;
  return std::fabs(a - b) <= 1e-13 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

std::vector<WorldPt3> UniqueCornersMm(const std::vector<OdGePoint3d>& points) {
  std::vector<WorldPt3> corners;
  for (const OdGePoint3d& p : points) {
    const WorldPt3 q{ToMm(p.x), ToMm(p.y), ToMm(p.z)};
    bool known = false;
    for (const WorldPt3& k : corners)
      known = known || (SameCoordinate(k.x, q.x) && SameCoordinate(k.y, q.y) && SameCoordinate(k.z, q.z));
    if (!known) corners.push_back(q);
  }
  return corners;
}

EProfileLoop ProfileLoopPoints(const OdBmSWall& wall, std::vector<OdGePoint3d>& points, OdArray<OdBmCurveLoop>* all) {
  points.clear();
  OdArray<OdBmCurveLoop> own;
  OdArray<OdBmCurveLoop>& loops = all ? *all : own;
  loops.clear();
  // The kit's invalid-index error for a wall without cells.
  OdArray<OdBmCellPtr> cells;
  wall.getCellList().getCells(cells);
  if (cells.empty()) throw OdError_InvalidIndex();
  const OdBmCellPtr& first = cells[0];
  if (!first || !first->isKindOf(OdBmElementExtrusionHelper::desc())) return kNoProfileLoop;
  static_cast<const OdBmElementExtrusionHelper&>(*first).getCurveLoops(loops);
  if (loops.empty()) return kNoProfileLoop;
  OdArray<OdBmGCurve> curves;
  loops[0].getCurves(curves);
  for (const OdBmGCurve& curve : curves) {
    if (!curve.isKindOf(OdBmGLine::desc())) return kCurvedProfileLoop;
    const OdGePoint3d o = curve.getOriginPoint();
    const OdGeVector3d d = curve.getDirectionVector();
    for (int end = 0; end < 2; ++end) {
      const double t = curve.getEndParamsItem(end);
      points.push_back(OdGePoint3d{o.x + d.x * t, o.y + d.y * t, o.z + d.z * t});
    }
  }
  return kLineProfileLoop;
}

bool ProfilePeaks(const std::vector<OdGePoint3d>& profile, const WorldPt& s, const WorldPt& e,
                  std::vector<std::pair<double, PeakBreakData>>& peaks) {
  peaks.clear();
  // The corners in millimetres, each once.
  const std::vector<WorldPt3> v = UniqueCornersMm(profile);
  auto plan = [](const WorldPt3& a, double x, double y) { return std::hypot(a.x - x, a.y - y) <= 1e-7; };
  auto planSame = [&](const WorldPt3& a, const WorldPt3& b) { return plan(a, b.x, b.y); };
  // Upright ends: no peaks.
  if (v.size() == 4 && planSame(v[0], v[3]) && planSame(v[1], v[2])) return true;
  // A wall of no length has no direction to walk along: only upright steps
  // can follow it, every other step is off it.
  const double length = std::hypot(e.x - s.x, e.y - s.y);
  const bool directed = length > 0;
  double fx = directed ? (e.x - s.x) / length : 0, fy = directed ? (e.y - s.y) / length : 0;
  if (std::fabs(fx) <= 1e-13) fx = 0;
  if (std::fabs(fy) <= 1e-13) fy = 0;
  // A step along (+1) or against (-1) the wall's direction, or upright (0);
  // 2 for any other.
  auto step = [&](const WorldPt3& a, const WorldPt3& b) {
    if (planSame(a, b)) return 0;
    if (!directed) return 2;
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (std::fabs(dx / l - fx) <= 1e-7 && std::fabs(dy / l - fy) <= 1e-7) return 1;
    if (std::fabs(dx / l + fx) <= 1e-7 && std::fabs(dy / l + fy) <= 1e-7) return -1;
    return 2;
  };
  // Out along the bottom to the end, then back along the top.
  size_t i = 1;
  for (; i < v.size() && !plan(v[i], e.x, e.y); ++i) {
    if (i + 1 >= v.size()) return false;  // never reaches the end
    const int d = step(v[i], v[i + 1]);
    if (d != 1 && d != 0) return false;
  }
  if (i >= v.size()) return false;
  const size_t atEnd = i;
  for (size_t k = atEnd; k + 1 < v.size(); ++k) {
    const int d = step(v[k], v[k + 1]);
    const bool uprightAtEnd = d == 0 && (plan(v[k], s.x, s.y) || plan(v[k], e.x, e.y));
    if (d != -1 && !uprightAtEnd) return false;
  }
  for (size_t k = 0; k < v.size(); ++k) {
    PeakBreakData peak;
    peak.height = v[k].z;
    peak.top = k > atEnd;
    peaks.emplace_back(std::hypot(v[k].x - s.x, v[k].y - s.y), peak);
  }
  return true;
}


bool CRevitElement_Reader::IsPlainWallProfile(const OdBmSWall& wall) {
  OdGePoint3d start, end;
  LocationCurveEnds(wall.getCurveDriver(), start, end);
  const WorldPt s = Pt(ToMm(start.x), ToMm(start.y)), e = Pt(ToMm(end.x), ToMm(end.y));
  std::vector<OdGePoint3d> points;
  switch (ProfileLoopPoints(wall, points)) {
    case kNoProfileLoop: return true;
    case kCurvedProfileLoop: return false;
    case kLineProfileLoop: break;
  }
  const std::vector<WorldPt3> v = UniqueCornersMm(points);
  auto planEqual = [](const WorldPt3& a, double x, double y) {
    const double dx = a.x - x, dy = a.y - y;
    return dx * dx + dy * dy < 1e-7 * 1e-7;
  };
  // A rectangle with upright ends (its top may slope).
  if (v.size() == 4 && planEqual(v[3], v[0].x, v[0].y) && planEqual(v[2], v[1].x, v[1].y)) return true;
  // Directions in plan: D from the end to the start, R its opposite.
  const double l = std::hypot(s.x - e.x, s.y - e.y);
  double dx = l > 0 ? (s.x - e.x) / l : 0, dy = l > 0 ? (s.y - e.y) / l : 0;
  if (std::fabs(dx) <= 1e-13) dx = 0;
  if (std::fabs(dy) <= 1e-13) dy = 0;
  auto onPlan = [](const WorldPt3& a, double x, double y) { return SameCoordinate(a.x, x) && SameCoordinate(a.y, y); };
  // The unit vector from q to p equals (ux, uy), within the kit's vector
  // tolerance.
  auto runs = [](const WorldPt3& q, const WorldPt3& p, double ux, double uy) {
    const double l = std::hypot(p.x - q.x, p.y - q.y);
    if (l <= 0) return false;
    return std::fabs((p.x - q.x) / l - ux) <= 1e-10 && std::fabs((p.y - q.y) / l - uy) <= 1e-10;
  };
  // Out along the bottom: each step from p to the next corner q runs with
  // the wall or is upright, until p is at the end.
  size_t k = 1;
  if (v.size() > 1) {
    while (!onPlan(v[k], e.x, e.y) && k + 1 < v.size()) {
      const WorldPt3& p = v[k];
      const WorldPt3& q = v[k + 1];
      if (!runs(q, p, dx, dy) && !onPlan(q, p.x, p.y)) return false;
      ++k;
    }
  }
  // Back along the top, upright only at the start or the end.
  for (size_t i = k + 1; i < v.size(); ++i) {
    const WorldPt3& p = v[i - 1];
    const WorldPt3& q = v[i];
    const bool upright = onPlan(q, p.x, p.y);
    if (!upright && !runs(q, p, -dx, -dy)) return false;
    if (upright && !onPlan(q, s.x, s.y) && !onPlan(q, e.x, e.y)) return false;
  }
  return true;
}

// ---- curved walls ----

namespace {

// A curtain wall is drawn as what it is, panels and mullions: a wall whose
// family name is "Curtain Wall".
bool IsCurtainWall(const OdBmElement& wall) {
  const OdBmElement::Param* family = wall.getParam(kFamilyNameParam);
  return family && family->isText && family->text == "Curtain Wall";
}

}  // namespace

bool CRvtArcWall_Reader::Converts(const CRevitFileImport& state, const OdBmArcWall& wall) {
  // Walls are offered to the reader in 3D views with "Native" on.
  if (!state.optNative || !state.is3DView || IsCurtainWall(wall)) return false;
  // The host makes no round wall of no radius or sweep, nor a whole circle.
  const double sweep = wall.endAngle - wall.startAngle;
  return wall.radius > 1e-13 && std::fabs(sweep) > 1e-13 && std::fabs(sweep) < 2 * M_PI;
}

double CRvtArcWall_Reader::OffsetAlong(const WorldPt& centre, double radius, const WorldPt& from, const WorldPt& point,
                                       bool clockwise) {
  // Measured as the wall runs from the point its offsets start at: the
  // chord's angle (the arc cosine of the distance from the start) never
  // passes half a turn, so an insert further round than that would be put
  // back towards the start, on the wrong piece of the wall.
  double turn = std::atan2(point.y - centre.y, point.x - centre.x) - std::atan2(from.y - centre.y, from.x - centre.x);
  if (clockwise) turn = -turn;
  turn = std::fmod(std::fmod(turn, 2 * M_PI) + 2 * M_PI, 2 * M_PI);
  return radius * turn;
}

void CRvtArcWall_Reader::OpeningArc(const WorldPt& center, const WorldPt& low, const WorldPt& high, double& start,
                                    double& sweep) {
  using YDFC::Math::MathUtils;
  auto angle = [&](double x, double y) { return MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(center), YDFC::Math::YDPoint2D(x, y)); };
  // A turn in degrees into (-180, 180].
  auto wrap = [](double a) {
    a = std::fmod(a, 360);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
  };
  // From the direction of the box's upper left corner to that of its lower
  // right one. Seen from the centre those two corners bound the box only
  // for a box wholly up and right or wholly down and left of the centre.
  // Elsewhere (up and left, down and right, or across an axis) they are not
  // the outermost of the four corners' directions: an arc between them
  // would cover only part of the opening, and for a box across the
  // direction 0 it would run nearly the whole way round the wall. There the
  // arc runs across the directions of all four corners, the short way
  // round.
  const double a = angle(low.x, high.y), w = angle(high.x, low.y);
  // The corners' directions about the box centre's.
  const double mid = angle((low.x + high.x) / 2, (low.y + high.y) / 2);
  double lo = 0, hi = 0;
  for (const WorldPt& c : {Pt(low.x, low.y), Pt(low.x, high.y), Pt(high.x, low.y), Pt(high.x, high.y)}) {
    const double d = wrap(angle(c.x, c.y) - mid);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  sweep = wrap(w - a);
  if (std::fabs(std::fabs(sweep) - (hi - lo)) <= 1e-9) {
    start = a;
    return;
  }
  start = std::fmod(mid + lo + 360, 360);
  sweep = hi - lo;
}

bool CRvtArcWall_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmArcWall::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmArcWall::desc()->name());
  if (!fState || !gSDK) return false;
  const auto& wall = static_cast<const OdBmArcWall&>(element);
  // The level's layer first: a curtain wall drawn as geometry lands on it
  // too.
  TXString layerName = LevelName(element);
  ActivateLevelLayer(layerName);
  if (IsCurtainWall(wall)) return false;
  // Its extent, and its ends and centre from the located curve it runs
  // along.
  OdGePoint3d boxMin, boxMax;
  wall.getBBox(boxMin, boxMax);
  const OdBmCurveDriver driver = wall.getCurveDriver();
  OdGePoint3d s3, e3;
  LocationCurveEnds(driver, s3, e3);
  // As thick as its type's layers together: a wall whose type is not a
  // basic wall type is not of the kind read here.
  const OdBmObjectPtr type = wall.getWallAttrId().openObject(wall.database());
  if (!type || !type->isKindOf(OdBmBasicWallType::desc()))
    throw OdError_NotThatKindOfClass(type ? type->isA()->name() : "OdBmObject", OdBmBasicWallType::desc()->name());
  const double thickness = LayersWidth(static_cast<const OdBmHostObjAttr&>(*type));
  const OdBmGCurvePtr& curve = driver.getCurve();
  if (!curve || !curve->isKindOf(OdBmGArc::desc()))
    throw OdError_NotThatKindOfClass(curve ? curve->isA()->name() : "OdBmGCurve", OdBmGArc::desc()->name());
  const OdGePoint3d c3 = curve->getCenter();
  const double radius = std::sqrt((ToMm(c3.x) - ToMm(s3.x)) * (ToMm(c3.x) - ToMm(s3.x)) +
                                  (ToMm(c3.y) - ToMm(s3.y)) * (ToMm(c3.y) - ToMm(s3.y)) +
                                  (ToMm(c3.z) - ToMm(s3.z)) * (ToMm(c3.z) - ToMm(s3.z)));
  WorldPt start = Pt(ToMm(s3.x), ToMm(s3.y)), end = Pt(ToMm(e3.x), ToMm(e3.y));
  const WorldPt centre = Pt(ToMm(c3.x), ToMm(c3.y));
  // The arc's middle: a quarter turn from the chord, on the side the arc
  // bulges to (the other one for an arc turning clockwise).
  const bool clockwise = curve->getYDirection().y < 0;
  const double dx = start.x - end.x, dy = start.y - end.y, chord = std::hypot(dx, dy);
  const double ux = chord > 0 ? -dy / chord : 0, uy = chord > 0 ? dx / chord : 0;
  const double side = clockwise ? -1 : 1;
  const WorldPt middle = Pt(centre.x + side * radius * ux, centre.y + side * radius * uy);
  KDObjectHandle h = gSDK->CreateRoundWall(start, middle, end, ToMm(thickness));
  if (!h) return false;
  // A clockwise arc's wall runs the other way round: its doors and windows
  // are measured from the model's end point.
  if (clockwise) std::swap(start, end);
  SetAbsoluteBounds(h, ToMm(boxMin.z), ToMm(boxMax.z));
  // The opening marked before the wall: an arc on its outer face across
  // it. The marker stays.
  WorldPt low{}, high{};
  if (ReadOpeningMarker(gSDK->GetNamedObject(TXString(OdDbHandle(element.objectId().getHandle()).ascii().c_str())),
                        low, high)) {
    double from = 0, sweep = 0;
    OpeningArc(centre, low, high, from, sweep);
    YDFC::YDObjects::YDArcObj arc(
        YDFC::Math::YDArc2D(YDFC::Math::YDPoint2D(centre), radius + ToMm(thickness) / 2, from, sweep));
  }
  // Doors and windows, one for each cut of the wall's body, in the order of
  // its cuts, each standing as the chord from the wall's start to its end
  // runs.
  const double angle = YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(start.x, start.y),
                                                                YDFC::Math::YDPoint2D(end.x, end.y));
  OdArray<OdBmGStepPtr> cuts;
  wall.getGeomSteps().getBRepCutOutGList(cuts);
  for (const OdBmGStepPtr& step : cuts) {
    if (!step || !step->isKindOf(OdBmWallCutoutGStepBase::desc()))
      throw OdError_NotThatKindOfClass(step ? step->isA()->name() : "OdRxObject",
                                       OdBmWallCutoutGStepBase::desc()->name());
    const auto& cut = static_cast<const OdBmWallCutoutGStepBase&>(*step);
    const OdBmObjectPtr cutter = cut.getInstId().openObject(wall.database());
    if (!cutter || !cutter->isKindOf(OdBmFamilyInstance::desc()))
      throw OdError_NotThatKindOfClass(cutter ? cutter->isA()->name() : "OdBmObject",
                                       OdBmFamilyInstance::desc()->name());
    const auto& insert = static_cast<const OdBmFamilyInstance&>(*cutter);
    const OdGePoint3d origin = insert.getInstanceInfo().getTrf().getCsOrigin();
    const std::shared_ptr<OdBmFamInstSpec> spec = insert.getFamInstSpec();
    const bool door = spec && spec->isKindOf(OdBmFamInstDoor::desc());
    if (!door && !(spec && spec->isKindOf(OdBmFamInstWindow::desc()))) continue;
    // An insert whose type the model does not hold has no names to read:
    // reading them would read a null object. It is left out.
    const OdBmObjectPtr master = insert.getMasterSymbolId().openObject(wall.database());
    if (!master) continue;
    const OdBmFamilySymbolPtr symbol = master;  // an object of another class raises the kit's cast error
    // The object first, then the family type's definition it draws.
    KDObjectHandle object = NewPlainInsert(door, angle);
    TXString name = FamilyTypeName(*symbol, " - ");
    KDObjectHandle definition = GetOrCreateSymbolDefinition(name);
    if (!definition) definition = gSDK->GetNamedObject(name);
    const double z = ToMm(origin.z);
    object = FinishPlainInsert(object, door, name, definition, z);
    if (!object) continue;
    WallSymbolBreakData data;
    data.object = object;
    data.height = door ? z : 0;  // a window's sill is carried by its object
    data.codeB = kInsertBreakCode;
    const double offset = OffsetAlong(centre, radius, start, Pt(ToMm(origin.x), ToMm(origin.y)), false);
    gSDK->AddWallBreak(h, offset, 1, &data);
    // The wall keeps the insert its break holds; the object handed to it
    // goes.
    gSDK->AddObjectToContainer(object, h);
    DeleteWithUndo(object);
    gSDK->ResetObject(h);
  }
  AssignWallStyle(h, wall);
  if (wall.getIsFlipped()) gSDK->ReverseWallSides(h);
  gSDK->ResetObject(h);
  fState->createdWalls.Append(h);
  fState->convertedWallElements.push_back(const_cast<OdBmElement*>(&element));
  return true;
}

// ---- the profile's openings ----

// A polygon's corners without a last one repeating the first.
static std::vector<WorldPt> Closed(std::vector<WorldPt> points) {
  if (points.size() > 1 && std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) <= 1e-7)
    points.pop_back();
  return points;
}

bool HoleLoopPolygons(const std::vector<OdBmGCurve>& loop, double along,
                      std::vector<std::vector<WorldPt>>& polygons) {
  const double c = std::cos(along), s = std::sin(along);
  // A model point in the wall's elevation, mm.
  auto elevation = [&](const OdGePoint3d& p) { return Pt(ToMm(c * p.x + s * p.y), ToMm(p.z)); };
  auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(std::fabs(a), std::fabs(b)); };
  // Two points equal within 1e-4 of their distance from the origin.
  auto samePoint = [](const OdGePoint3d& a, const OdGePoint3d& b) {
    const double size = std::max(std::hypot(a.x, a.y, a.z), std::hypot(b.x, b.y, b.z));
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= std::max(1e-4 * size, 1e-13);
  };
  auto sweepOf = [](const OdBmGCurve& arc) { return arc.getEndParamsItem(1) - arc.getEndParamsItem(0); };
  auto half = [&](const OdBmGCurve& arc) { return same(std::fabs(sweepOf(arc)), M_PI); };
  // The host's curve as a polygon: its vertices but the last (the host
  // counts them from 1), closed.
  auto copied = [&](KDObjectHandle made) {
    std::vector<WorldPt> points = ConvertedVertices(made);
    if (!points.empty()) points.pop_back();
    if (points.size() >= 3) polygons.push_back(std::move(points));
  };
  // The loop's lines, each continuing from the vertex before, as one host
  // 3D polygon in model millimetres.
  KDObjectHandle lines = nullptr;
  OdGePoint3d last;
  auto sameModelPoint = [](const OdGePoint3d& a, const OdGePoint3d& b) {
    return SameCoordinate(a.x, b.x) && SameCoordinate(a.y, b.y) && SameCoordinate(a.z, b.z);
  };
  auto addVertex = [&](const OdGePoint3d& p) {
    if (!lines) lines = gSDK->Create3DPolygon();
    if (lines) gSDK->Add3DVertex(lines, WorldPt3{ToMm(p.x), ToMm(p.y), ToMm(p.z)}, false);
    last = p;
  };
  for (size_t i = 0; i < loop.size(); ++i) {
    const OdBmGCurve& curve = loop[i];
    if (curve.isKindOf(OdBmGLine::desc())) {
      OdGePoint3d from, to;
      if (const OdGeCurve3dPtr located = curve.getGeCurve(OdGeTol(1e-10, 1e-10))) {
        located->hasStartPoint(from);
        located->hasEndPoint(to);
      }
      const bool first = !lines;
      if (!first && sameModelPoint(last, from)) {
        addVertex(to);
      } else if (!first && sameModelPoint(last, to)) {
        addVertex(from);
      } else {
        addVertex(from);
        addVertex(to);
      }
    } else if (curve.isKindOf(OdBmGArc::desc())) {
      const double radius = curve.getRadius(), startAngle = curve.getEndParamsItem(0);
      // An arc of no radius or no sweep is a point: as a polygon of
      // coincident corners it would cut nothing and still make an
      // extrusion of no area in the wall's symbol.
      if (radius <= 1e-13 || std::fabs(sweepOf(curve)) <= 1e-13) continue;
      const WorldPt m = elevation(curve.getCenter());
      const double r = ToMm(radius);
      const WorldRect box{m.y + r, m.x - r, m.y - r, m.x + r};
      KDObjectHandle made = nullptr;
      const OdBmGCurve* next = i + 1 < loop.size() ? &loop[i + 1] : nullptr;
      // Two half turns about one centre make a circle.
      if (next && next->isKindOf(OdBmGArc::desc()) && samePoint(next->getCenter(), curve.getCenter()) &&
          same(next->getRadius(), radius) && half(curve) && half(*next)) {
        made = gSDK->CreateOval(box);
        ++i;
      } else {
        // An arc whose Y direction points down runs the other way round.
        const double turn = curve.getYDirection().y < 0 ? -1 : 1;
        made = gSDK->CreateArcByBox(box, turn * startAngle * 180 / M_PI, turn * sweepOf(curve) * 180 / M_PI);
      }
      copied(made);
    } else if (curve.isKindOf(OdBmGEllipse::desc())) {
      // An ellipse is a whole loop (or its two halves).
      if (loop.size() > 2) return false;
      const WorldPt m = elevation(curve.getCenter());
      const double rx = ToMm(curve.getRadiusX()), ry = ToMm(curve.getRadiusY());
      KDObjectHandle made = gSDK->CreateOval(WorldRect{m.y + ry, m.x - rx, m.y - ry, m.x + rx});
      // Turned to its x radius's direction as it lies in the wall's
      // elevation, where the oval is drawn. The direction's plan x and y
      // alone would give an ellipse upright in the wall (its x radius
      // pointing up) no turn at all, and turn a level one in a wall that
      // does not run along the model's x: the opening would be cut across
      // where it is.
      const OdGeVector3d d = curve.getXDirection();
      const double turn = YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(0, 0),
                                                                   YDFC::Math::YDPoint2D(c * d.x + s * d.y, d.z));
      if (made && turn != 0) gSDK->RotateObject(made, m, turn);
      copied(made);
      if (loop.size() == 2) ++i;
    } else if (curve.isKindOf(OdBmGNurbSpline::desc())) {
      // The host's curve of the control points in the wall's elevation
      // (along, up), as a closed polygon.
      OdArray<OdBmWPoint> controls;
      curve.getControlPoints(controls);
      OdArray<double> knots;
      curve.getKnots(knots);
      const bool rational = curve.getRational();
      std::vector<WorldPt3> points;
      std::vector<double> weights;
      for (const OdBmWPoint& p : controls) {
        const WorldPt q = elevation(p.getPoint());
        points.push_back(WorldPt3{q.x, q.y, 0});
        weights.push_back(rational ? p.getWeight() : 1.0);
      }
      // A curve of its own, outside the drawing: its polygon is closed below.
      KDObjectHandle made = gSDK->CreateNurbsCurve(points.data(), int32_t(points.size()), weights.data(), knots.data(),
                                                   int32_t(knots.size()), int16_t(curve.getDegree()), rational, false,
                                                   false);
      std::vector<WorldPt> outline = Closed(ConvertedVertices(made));
      if (outline.size() >= 3) polygons.push_back(std::move(outline));
    }
  }
  // The lines as one polygon, closed, in the wall's elevation. Made also
  // when the loop ends with another curve: the opening's straight edges
  // would be lost otherwise.
  if (!lines) return true;
  gSDK->SetPolyClosed(lines, true);
  YDFC::YDObjects::YDPolygon3DObj outline(lines);
  // Turned so that the wall runs along +x: its elevation is then (x, z).
  YDFC::Math::YDTransformMatrix turn;
  turn.RotateWorldZ(-along * 180 / M_PI);
  outline.SetEntityMatrix(turn);
  std::vector<WorldPt> corners;
  for (size_t k = 0; k < outline.GetVertexCount(); ++k) {
    const YDFC::Math::YDPoint3D p = outline.GetVertex(k);
    corners.push_back(Pt(p.x, p.z));
  }
  // The polygon only carried the lines to their elevation.
  gSDK->DeleteObject(lines, false);
  corners = Closed(std::move(corners));
  if (corners.size() >= 3) polygons.push_back(std::move(corners));
  return true;
}

HoleGroupDefinition CreateHoleGroupDefinition() {
  HoleGroupDefinition made;
  if (!gSDK) return made;
  const TXString base(kHoleGroupName);
  for (int k = 0; !made.definition && k <= kMaxNameSuffix; ++k) {
    const TXString name = k == 0 ? base : base + TXString("_") + TXString(std::to_string(k).c_str());
    made.definition = gSDK->CreateSymbolDefinition(name);
  }
  if (made.definition) made.members = gSDK->GetSymbolDefinitionGroup(made.definition);
  return made;
}

void InsertHoleGroup(KDObjectHandle wall, const HoleGroupDefinition& group,
                     const std::vector<std::vector<WorldPt>>& polygons, const WorldPt& start, double along,
                     double thickness) {
  if (!gSDK) return;
  // Outer polygons in loop order, each a closed polygon of its own; each
  // later one inside an earlier outer one (by its box's centre) a hole of
  // that one.
  struct Outer {
    std::vector<size_t> polygons;  // the outer one, then its holes
    KDObjectHandle outline = nullptr;
  };
  std::vector<Outer> outers;
  for (size_t p = 0; p < polygons.size(); ++p) {
    double l = 1e300, r = -1e300, b = 1e300, t = -1e300;
    for (const WorldPt& v : polygons[p]) l = std::min(l, v.x), r = std::max(r, v.x), b = std::min(b, v.y), t = std::max(t, v.y);
    const WorldPt centre = Pt((l + r) / 2, (b + t) / 2);
    bool nested = false;
    for (Outer& outer : outers)
      if (outer.outline && gSDK->PointInPolygon(centre, outer.outline)) {
        outer.polygons.push_back(p);
        nested = true;
        break;
      }
    if (!nested) outers.push_back(Outer{{p}, NewPolygon(polygons[p])});
  }
  // The extrusions go into the member container of the new definition, or
  // of the one of the name when no name of the series was free.
  KDObjectHandle definition = group.definition, members = group.members;
  if (!definition) {
    const TXString base(kHoleGroupName);
    definition = gSDK->GetNamedObject(base);
    members = gSDK->GetSymbolDefinitionGroupOfNamed(base);
  }
  if (!definition) {
    for (const Outer& outer : outers)
      if (outer.outline) gSDK->DeleteObject(outer.outline, false);
    return;
  }
  // The symbol's x runs from the first opening's left edge. Openings that
  // gave no polygon leave the symbol empty, with no edge to place it by: it
  // goes in at the wall's start.
  const double startAlong = std::cos(along) * start.x + std::sin(along) * start.y;
  double left = outers.empty() ? startAlong : 1e300;
  if (!outers.empty())
    for (const WorldPt& v : polygons[outers[0].polygons[0]]) left = std::min(left, v.x);
  for (const Outer& outer : outers) {
    // The outer polygon gives the extrusion a profile of its own, with the
    // holes on it, and goes.
    if (!outer.outline) continue;
    YDFC::YDObjects::YDExtrudeObj extrude(PlanPolygon(polygons[outer.polygons[0]]), thickness);
    for (size_t k = 1; k < outer.polygons.size(); ++k) extrude.AddHole(PlanPolygon(polygons[outer.polygons[k]]));
    extrude.SetBottom(-thickness / 2);
    // Stood up into the wall's plane: the profile's y goes up, the
    // extrusion across the wall, centred on its axis.
    YDFC::Math::YDTransformMatrix m;
    extrude.GetEntityMatrix(m);
    m.RotateWorldX(90);
    m.SetOffset(-left, 0, m.GetOffset().z);
    extrude.SetEntityMatrix(m);
    gSDK->AddObjectToContainer(extrude.GetHandle(), members);
    gSDK->DeleteObject(outer.outline, false);
  }
  KDObjectHandle instance = gSDK->CreateSymbolInstanceFromDef(definition, Pt(0, 0), 0);
  WallSymbolBreakData data;
  data.object = instance;
  data.height = 0;
  data.codeB = 1;
  // Where the symbol's x begins along the wall from its start: the first
  // opening's left edge, as the extrusions were moved. A corner of one curve
  // of the first opening alone (its first) lies elsewhere when another of
  // its curves reaches further, and would shift every opening off the place
  // it cuts.
  gSDK->AddWallBreak(wall, left - startAlong, 1, &data);
  gSDK->ResetObject(wall);
}

bool CRvtSWall_Reader::ImportElement(const OdBmElement& element) {
  if (!fState) return false;
  if (fState->isFamilyFile) return true;
  if (!element.isKindOf(OdBmSWall::desc())) throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmSWall::desc()->name());
  if (!gSDK) return false;
  const auto& wall = static_cast<const OdBmSWall&>(element);
  OdBmDatabase* db = wall.database();
  // The level's layer first, before any test: a wall drawn as geometry
  // after all lands on it too.
  TXString layerName = LevelName(element);
  ActivateLevelLayer(layerName);
  // A curtain wall is drawn as geometry.
  const OdBmObjectPtr type = wall.getWallAttrId().openObject(db);
  if (type && type->isKindOf(OdBmNewCurtainWallType::desc())) return false;
  // Its extent, and its ends: the located curve's it runs along.
  OdGePoint3d low, high;
  wall.getBBox(low, high);
  OdGePoint3d s3, e3;
  LocationCurveEnds(wall.getCurveDriver(), s3, e3);
  // Only a basic wall type makes a host wall; its thickness is its layers'.
  if (!type || !type->isKindOf(OdBmBasicWallType::desc())) return false;
  const double thickness = ToMm(LayersWidth(static_cast<const OdBmHostObjAttr&>(*type)));
  const WorldPt start = Pt(ToMm(s3.x), ToMm(s3.y)), end = Pt(ToMm(e3.x), ToMm(e3.y));
  KDObjectHandle h = gSDK->CreateWall(start, end, thickness);
  if (!h) return false;
  // Its bottom and top: its body's box.
  SetAbsoluteBounds(h, ToMm(low.z), ToMm(high.z));
  double angle = YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(start.x, start.y),
                                                          YDFC::Math::YDPoint2D(end.x, end.y));
  if (std::fabs(angle - 360) <= 0.001) angle = 0;
  // The inserts, one for each cut of an opening by a family instance, in
  // the order of the wall's cuts.
  OdArray<OdBmGStepPtr> cuts;
  wall.getGeomSteps().getBRepCutOutGList(cuts);
  for (const OdBmGStepPtr& step : cuts) {
    if (!step || !step->isKindOf(OdBmWallCutoutGStepBase::desc())) continue;
    const auto& cut = static_cast<const OdBmWallCutoutGStepBase&>(*step);
    if (!cut.getInstId().isValid() || cut.getInstId().isNull() || cut.getCutSomething() != 1) continue;
    const OdBmObjectPtr cutter = cut.getInstId().openObject(db);
    if (!cutter || !cutter->isKindOf(OdBmFamilyInstance::desc())) continue;
    const auto& insert = static_cast<const OdBmFamilyInstance&>(*cutter);
    // Its transform's origin, in model coordinates, and its kind.
    const OdGePoint3d origin = insert.getInstanceInfo().getTrf().getCsOrigin();
    const std::shared_ptr<OdBmFamInstSpec> spec = insert.getFamInstSpec();
    const bool door = spec && spec->isKindOf(OdBmFamInstDoor::desc());
    const bool window = !door && spec && spec->isKindOf(OdBmFamInstWindow::desc());
    KDObjectHandle object = MakeInsert(wall, insert, door, window, angle);
    if (!object) continue;
    const WorldPt o = Pt(ToMm(origin.x), ToMm(origin.y));
    WallSymbolBreakData data;
    data.object = object;
    data.flippedY = insert.getFlippedY();
    data.flippedX = insert.getFlippedX();
    // A window's sill is carried by its object.
    data.height = window ? 0 : ToMm(origin.z);
    data.codeB = kInsertBreakCode;
    gSDK->AddWallBreak(h, std::hypot(o.x - start.x, o.y - start.y), 1, &data);
    // The wall keeps the insert its break holds; the object handed to it
    // goes.
    gSDK->AddObjectToContainer(object, h);
    DeleteWithUndo(object);
    gSDK->ResetObject(h);
  }
  // The elevation profile's peaks; a profile the host's walls cannot follow
  // leaves the wall to its geometry.
  std::vector<std::pair<double, PeakBreakData>> peaks;
  // A loop with a curve that is no line cannot be followed either.
  std::vector<OdGePoint3d> profile;
  OdArray<OdBmCurveLoop> loops;
  const EProfileLoop loop = ProfileLoopPoints(wall, profile, &loops);
  if (loop == kCurvedProfileLoop || (loop == kLineProfileLoop && !ProfilePeaks(profile, start, end, peaks))) {
    DeleteWithUndo(h);
    return false;
  }
  for (auto& [offset, peak] : peaks) gSDK->AddWallBreak(h, offset, 3, &peak);
  if (loop == kLineProfileLoop) {
    gSDK->ResetObject(h);
    // The profile's openings, its loops after the first, as extrusions of
    // a symbol inserted into the wall; one the host cannot rebuild leaves
    // the wall to its geometry.
    if (loops.size() > 1) {
      // The symbol is made first: a loop the host cannot rebuild still
      // leaves its name taken.
      const HoleGroupDefinition group = CreateHoleGroupDefinition();
      std::vector<std::vector<WorldPt>> polygons;
      const double along = std::atan2(end.y - start.y, end.x - start.x);
      for (size_t l = 1; l < loops.size(); ++l) {
        OdArray<OdBmGCurve> curves;
        loops[l].getCurves(curves);
        if (!HoleLoopPolygons(curves, along, polygons)) {
          DeleteWithUndo(h);
          return false;
        }
      }
      InsertHoleGroup(h, group, polygons, start, along, thickness);
    }
  }
  AssignWallStyle(h, wall);
  gSDK->ResetObject(h);
  if (wall.getIsFlipped()) gSDK->ReverseWallSides(h);
  fState->createdWalls.Append(h);
  fState->convertedWallElements.push_back(const_cast<OdBmElement*>(&element));
  return true;
}

KDObjectHandle CRvtSWall_Reader::MakeInsert(const OdBmSWall& wall, const OdBmFamilyInstance& insert, bool door,
                                            bool window, double wallAngle) {
  if (!gSDK) return nullptr;
  OdBmDatabase* db = wall.database();
  // An insert whose type the model does not hold has no names to read:
  // reading them would read a null object. It is left out.
  const OdBmObjectPtr master = insert.getMasterSymbolId().openObject(db);
  if (!master) return nullptr;
  const OdBmFamilySymbolPtr symbol = master;  // an object of another class raises the kit's cast error
  const double z = ToMm(insert.getInstanceInfo().getTrf().getCsOrigin().z);
  if (!door && !window) {
    TXString name = FamilyTypeName(*symbol, " - ");
    KDObjectHandle definition = GetOrCreateSymbolDefinition(name);
    // A definition the import could not make may still be there by name.
    if (!definition) definition = gSDK->GetNamedObject(name);
    // Placed by its transform's axes and origin.
    const YDFC::Math::YDTransformMatrix m = InstanceMatrix(insert, false);
    return HostMatrixRequest21126(*m.GetHostMatrix(), definition);
  }
  // The distributor's door or window service, when it is there and active:
  // its object is made before the family type's definition is looked up.
  YCOMPtr<IKXInsertService> service =
      QueryHostInterface<IKXInsertService>(door ? IID_IKXDoorInsertService : IID_IKXWindowInsertService);
  const bool active = service && service->IsActive();
  KDObjectHandle configured = nullptr;
  if (active) {
    const TXString kind(door ? "Door KX" : "Window KX");
    gSDK->PreparePluginObject(kind, false);
    configured = gSDK->CreateSymbolInstance(kind, Pt(0, 0), wallAngle, false);
  }
  TXString name = FamilyTypeName(*symbol, " - ");
  KDObjectHandle definition = GetOrCreateSymbolDefinition(name);
  if (!definition) definition = gSDK->GetNamedObject(name);
  if (service && service->IsActive() && configured) {
    KXInsertRequest request;
    request.symbolName = name;
    request.elevation = door ? 0 : z;
    service->ConfigureInsert(configured, request);
    // A service that answers a text has configured the object itself.
    if (request.result.IsEmpty()) gSDK->ResetObject(configured);
    if (definition) gSDK->ResetObject(definition);
    return configured;
  }
  return FinishPlainInsert(NewPlainInsert(door, wallAngle), door, name, definition, z);
}

// ---- floors ----

bool CRvtFloor_Reader::ImportElement(const OdBmElement& element) {
  if (!fState) return false;
  if (fState->isFamilyFile) return true;
  if (!element.isKindOf(OdBmFloor::desc())) throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmFloor::desc()->name());
  if (!gSDK) return false;
  const auto& floor = static_cast<const OdBmFloor&>(element);
  TXString layerName = LevelName(element);
  ActivateLevelLayer(layerName);
  // Rebuilt from its outlines only with its top and bottom (its top is then
  // the slab's), or with a shape edit that does nothing (the slab then
  // stands at its offset above its sketch); and only from the two steps of
  // a plain slab (the sketch's extrusion and that edit).
  const auto present = [](double v) { return ToMm(v) != ToMm(kOdBmNoValue); };
  OdArray<OdBmGStepPtr> forms;
  floor.getGeomSteps().getBRepFormGList(forms);
  const size_t steps = forms.size();
  const bool topRule = present(floor.getTop()) && present(floor.getBottom());
  const bool dormantEdit = steps >= 2 && forms[1] && forms[1]->isKindOf(OdBmSlabShapeEditGStep::desc()) &&
                           static_cast<const OdBmSlabShapeEditGStep&>(*forms[1]).getDormant();
  if (!topRule && !dormantEdit) return false;
  // Outlines and their holes: a loop whose box centre lies inside an
  // outline found before is that outline's hole.
  struct Outline {
    KDObjectHandle polygon = nullptr;
    std::vector<LoopPoints> holes;
  };
  std::vector<Outline> outlines;
  // The sketch's height: the first curve's.
  double elevation = 0;
  // The loops are those of the floor's first cell, its extrusion helper.
  const OdBmCellPtr& cell = floor.getCellList().getAt(0);
  if (!cell || !cell->isKindOf(OdBmFloorExtrusionHelper::desc()))
    throw OdError_NotThatKindOfClass(cell ? cell->isA()->name() : OdBmCell::desc()->name(),
                                     OdBmFloorExtrusionHelper::desc()->name());
  OdArray<OdBmCurveLoop> curveLoops;
  static_cast<const OdBmFloorExtrusionHelper&>(*cell).getCurveLoops(curveLoops);
  if (steps != 2) return false;
  for (size_t l = 0; l < curveLoops.size(); ++l) {
    OdArray<OdBmGCurve> curves;
    curveLoops[l].getCurves(curves);
    if (l == 0 && !curves.empty()) {
      const OdBmGCurve& c = curves[0];
      OdArray<OdBmWPoint> controlPoints;
      if (c.kind == OdBmGCurve::kNurbs) c.getControlPoints(controlPoints);
      const double z = c.kind == OdBmGCurve::kLine    ? c.start.z
                       : c.kind == OdBmGCurve::kNurbs ? (controlPoints.empty() ? 0 : controlPoints[0].getPoint().z)
                                                      : c.center.z;
      elevation = ToMm(z);
    }
    LoopPoints loop;
    // A loop the host cannot rebuild leaves the floor to its geometry.
    if (!LoopFromCurves(curves, loop)) return false;
    KDObjectHandle polygon = NewPolygon(loop.points, loop.types);
    if (!polygon) return false;
    // The centre of the polygon's box as the host bounds it: a spline's
    // curve, not its control points.
    WorldRect box{};
    gSDK->GetObjectBounds(polygon, box);
    const WorldPt centre = Pt((box.left + box.right) / 2, (box.bottom + box.top) / 2);
    bool hole = false;
    for (Outline& o : outlines)
      if (gSDK->PointInPolygon(centre, o.polygon)) {
        // A copy of its vertices for the slab's hole, and the polygon into
        // the outline as its hole: both as polylines, each conversion a new
        // object in place of the one converted, which goes.
        o.holes.push_back(loop);
        YDFC::YDObjects::YDPolygon2DObj outline(o.polygon);
        outline.AddHole(YDFC::YDObjects::YDPolygon2DObj(polygon));
        if (outline.GetHandle() && outline.GetHandle() != o.polygon) {
          DeleteWithUndo(o.polygon);
          o.polygon = outline.GetHandle();
        }
        const size_t holes = outline.GetHoleCount();
        KDObjectHandle inserted = holes ? outline.GetHole(holes - 1) : nullptr;
        if (inserted != polygon) DeleteWithUndo(polygon);
        hole = true;
        break;
      }
    if (!hole) outlines.push_back(Outline{polygon, {}});
  }
  // A floor whose cell holds no loop has no first outline to make the slab
  // of.
  if (outlines.empty()) return false;
  KDObjectHandle slab = gSDK->CreateSlabFromPolygon(outlines[0].polygon);
  if (!slab) return false;
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (const auto& hole : outlines[i].holes) {
      KDObjectHandle h = NewPolygon(hole.points, hole.types);
      if (!h) continue;
      gSDK->AddSlabBoundary(slab, h, true, 0);
      DeleteWithUndo(h);
    }
    if (i == 0) continue;
    gSDK->AddSlabBoundary(slab, outlines[i].polygon, false, 0);
    DeleteWithUndo(outlines[i].polygon);
  }
  // The kit's invalid-index error for a floor of fewer than two double
  // parameters; entry 1 is its offset (feet).
  OdArray<OdBmParamValueDouble> doubles;
  floor.getDoubleParams().getParamSet(doubles);
  const double offset = odArrayAt(doubles, 1).getValue();
  gSDK->SetSlabHeight(slab, topRule ? ToMm(floor.getTop()) : ToMm(offset) + elevation);
  gSDK->SetObjectSelected(slab, false);
  // Components: the type's layers. The kit's class error for a type of
  // another class, its invalid-index error for a floor without a type or
  // a type without layers: the slab stays without a style.
  const OdBmFloorAttributesPtr type = floor.getFloorAttrId().openObject(floor.database());
  if (!type || type->layers.empty()) throw OdError_InvalidIndex();
  for (size_t i = 0; i < type->layers.size(); ++i) {
    const OdBmCompoundStructureLayer& layer = type->layers[i];
    const int16_t index = int16_t(i);
    if (i > 0) gSDK->InsertComponent(slab, index, ComponentWidth(layer.width), 1, 2, 2, 2, 2);
    if (const OdBmMaterialElemPtr m = layer.material.openObject(floor.database())) {
      const uint16_t c = ColorIndex(m->getMaterial()->getColor());
      gSDK->SetComponentFill(slab, index, int16_t(c), int16_t(c));
      // The first layer's colour as the slab's pen and its fill's
      // background.
      if (i == 0) {
        ColorRecord colors;
        gSDK->GetObjectColors(slab, colors);
        colors.penFore = c;
        colors.fillBack = c;
        gSDK->SetObjectColors(slab, colors);
      }
      if (KDObjectHandle texture = GetMaterialTexture(*m)) {
        gSDK->SetComponentTexture(slab, index, gSDK->GetObjectInternalIndex(texture));
        gSDK->UpdateStyleAttributes(slab, true);
      }
    }
    if (i == 0) gSDK->SetComponentWidth(slab, 0, ToMm(layer.width));
  }
  const TXString styleName = MakeSlabStyle(floor);
  if (KDObjectHandle style = styleName.IsEmpty() ? nullptr : gSDK->GetNamedObject(styleName))
    gSDK->SetSlabStyle(slab, gSDK->GetObjectInternalIndex(style));
  gSDK->ResetObject(slab);
  fState->createdSlabs.Append(slab);
  return true;
}

// ---- ramps ----

bool CRvtRamp_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmRamp::desc())) throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmRamp::desc()->name());
  if (!fState || !gSDK) return false;
  const auto& ramp = static_cast<const OdBmRamp&>(element);
  OdBmDatabase* db = element.database();
  if (const OdBmLevelPtr level = ramp.getBottomId().openObject(db)) {
    TXString layerName(level->getText().c_str());
    ActivateLevelLayer(layerName);
  }
  // The ramp's double parameters: its width third, its base offset second.
  OdArray<OdBmParamValueDouble> doubles;
  ramp.getDoubleParams().getParamSet(doubles);
  const double width = ToMm(odArrayAt(doubles, 2).getValue());
  // One straight run of the ramp's type; a ramp without a type has no run.
  const OdBmRampSymPtr type = ramp.getStairsSymbolId().openObject(db);
  if (!type) return false;
  OdArray<OdBmRampRunGeometryParamsPtr> runs;
  type->getRunParams(runs);
  if (runs.size() != 1 || !runs[0] || !runs[0]->isKindOf(OdBmRampPlanarRunGeometryParams::desc())) return false;
  const auto& run = static_cast<const OdBmRampPlanarRunGeometryParams&>(*runs[0]);
  const double slopeRatio = type->getActualSlope();
  const YDFC::Math::YDPoint2D origin(ToMm(run.getOrigin().x), ToMm(run.getOrigin().y));
  YDFC::YDObjects::YDParametricObj object(TXString("Ramp"), YDFC::Math::YDPoint2D(origin.x, origin.y + width * 0.5), 0);
  KDObjectHandle h = object.GetHandle();
  if (!h) return false;
  // Turned about the run's origin to the run's direction: the direction
  // angle (0 to 360) from the run's direction to the origin, turned half
  // round (a run along +x turns 360 degrees, one along +y 450).
  const OdGeVector3d& direction = run.getRunDir();
  object.RotateObject(origin, YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(direction.x, direction.y),
                                                                       YDFC::Math::YDPoint2D(0, 0)) +
                                  180);
  object.SetParamReal(TXString("Width"), width);
  TXString slope;
  gSDK->FormatNumber(0, 8, 0, slopeRatio, slope);
  object.SetParamFormattedValue(TXString("Rise over Run"), slope);
  const OdBmRampAttributesPtr attributes = ramp.getRampAttrId().openObject(db);
  if (!attributes) throw OdError_NotThatKindOfClass("OdBmObject", OdBmRampAttributes::desc()->name());
  OdArray<OdBmParamValueDouble> attributeDoubles;
  attributes->getDoubleParams().getParamSet(attributeDoubles);
  odArrayAt(attributeDoubles, 2);  // the kit's error for fewer than three
  OdArray<OdBmParamValueInt> integers;
  attributes->getIntParams().getParamSet(integers);
  const double height = ToMm(run.getRunLength()) * slopeRatio;
  object.SetParamReal(TXString("Height"), height);
  object.SetParamReal(TXString("Thickness"), odArrayAt(integers, 0).getValue() == 1 ? height : 0);
  const double base = ToMm(odArrayAt(doubles, 1).getValue());
  if (std::fabs(base) > 1e-13) {
    YDFC::Math::YDTransformMatrix m = object.GetObjectMatrix();
    const YDFC::Math::YDPoint3D offset = m.GetOffset();
    m.SetOffset(offset.x, offset.y, base);
    object.SetObjectMatrix(m);
  }
  OdArray<OdBmParamValueElementId> ids;
  attributes->getObjectIdParams().getParamSet(ids);
  const OdBmObjectId materialId = odArrayAt(ids, 0).getValue();
  if (const OdBmMaterialElemPtr material = materialId.openObject(db)) {
    const OdCmEntityColor c = material->getMaterial()->getColor();
    const YDFC::Tools::CRGBColor colour(c.red, c.green, c.blue);
    YDFC::YDObjects::YDObjectAttr attr(h);
    attr.SetPenForeColor(colour);
    attr.SetFillBackColor(colour);
    if (fState->optTextures)
      if (KDObjectHandle texture = GetMaterialTexture(*material))
        gSDK->SetObjectTexture(h, gSDK->GetObjectInternalIndex(texture), 3);
  }
  JD_SetObjectSelected(gHostCallBack, h, false);
  return true;
}

// ---- openings ----

bool CRvtSWallRectOpening_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmSWallRectOpening::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmSWallRectOpening::desc()->name());
  if (!fState || !fState->optNative || !fState->is3DView) return false;
  const auto& opening = static_cast<const OdBmSWallRectOpening&>(element);
  // Once per opening, in the first 3D view: the hole pass cuts a hole for
  // every marker of a wall's series, so a second marker of the same opening
  // (the model drawn in a second 3D view) would cut the wall's opening twice.
  if (Contains(fState->markedOpenings, element.objectId().getHandle())) return false;
  fState->markedOpenings.push_back(element.objectId().getHandle());
  // The upper-right corner first, then the lower-left.
  const OdBmRectOpeningData rect = opening.getRectOpeningData();
  const OdGePoint2d &upper = rect.getUpperRightCorner(), &lower = rect.getLowerLeftCorner();
  LeaveOpeningMarker(opening.getHostId().getHandle(), Pt(ToMm(upper.x), ToMm(upper.y)), Pt(ToMm(lower.x), ToMm(lower.y)));
  return false;
}

bool CRvtArcWallRectOpening_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmArcWallRectOpening::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmArcWallRectOpening::desc()->name());
  const auto& opening = static_cast<const OdBmArcWallRectOpening&>(element);
  OdGePoint3d low, high;
  opening.getBBox(low, high);
  // Named after its wall's handle text, the name the curved-wall reader
  // looks up.
  if (KDObjectHandle marker = MarkerGroup(Pt(ToMm(low.x), ToMm(low.y)), Pt(ToMm(high.x), ToMm(high.y))))
    YDFC::YDObjects::YDGroupObj(marker).SetObjectName(TXString(OdDbHandle(opening.getHostId().getHandle()).ascii().c_str()));
  return false;
}

bool CRvtShaftOpening_Reader::ImportElement(const OdBmElement& element) {
  if (!element.isKindOf(OdBmShaftOpening::desc()))
    throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmShaftOpening::desc()->name());
  if (!fState) return false;
  // The shaft pass starts from the sketch and finds the shaft as its user.
  const OdBmObjectId sketch = static_cast<const OdBmShaftOpening&>(element).getSketchId();
  auto& sketches = fState->shaftOpeningSketchIds;
  if (std::find(sketches.begin(), sketches.end(), sketch) == sketches.end()) sketches.push_back(sketch);
  return true;
}

}  // namespace RevitImport
