// Native walls with their inserts, slabs from floors, wall and slab styles
// from the model's types, and the markers of wall and shaft openings.
#include "revitimport/RevitBuildingReaders.h"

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
#include "ydfc/objects/YDParametricObj.h"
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

// A closed polygon of corner vertices on the active layer.
KDObjectHandle NewPolygon(const std::vector<WorldPt>& points) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  if (!h) return nullptr;
  for (const WorldPt& p : points) JD_AddPolyVertex(gHostCallBack, h, p, 0, 0, false);
  JD_SetPolyClosed(gHostCallBack, h, true);
  return h;
}

uint16_t ColorIndex(const OdBmMaterial& m) {
  return uint16_t(YDFC::Tools::CRGBColor(m.color.red, m.color.green, m.color.blue).GetColorIndex(true));
}

// Widths of at most 1e-13 feet (a membrane) become 1 mm.
double ComponentWidth(double feet) { return std::fabs(feet) <= 1e-13 ? 1.0 : ToMm(feet); }

}  // namespace

bool PointInPlanPolygon(const WorldPt& p, const std::vector<WorldPt>& polygon, double tolerance) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const WorldPt &a = polygon[i], &b = polygon[j];
    // On the edge from b to a.
    const double ex = a.x - b.x, ey = a.y - b.y, len = std::hypot(ex, ey);
    if (len > 0) {
      const double t = ((p.x - b.x) * ex + (p.y - b.y) * ey) / (len * len);
      const double dist = std::fabs((p.x - b.x) * ey - (p.y - b.y) * ex) / len;
      if (t >= 0 && t <= 1 && dist <= tolerance) return true;
    }
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// ---- styles ----

namespace {

// The name a style of the type takes: the type's own when no object holds
// it, or when this import made that style; else the first of name-1 ..
// name-999 that is free or one of this import's styles of the kind.
TXString StyleName(const CRevitFileImport& state, const TXString& name, int16_t type, bool& reuse) {
  auto ours = [&](const TXString& n) {
    KDObjectHandle h = JD_GetNamedObject(gHostCallBack, n);
    if (!h || !gSDK || gSDK->GetObjectType(h) != type) return false;
    for (const TXString& made : state.styleNames)
      if (made == n) return true;
    return false;
  };
  TXString chosen = FirstFreeName(name, [&](const TXString& n) { return !ours(n) && JD_GetNamedObject(gHostCallBack, n); });
  reuse = !chosen.IsEmpty() && ours(chosen);
  return chosen;
}

}  // namespace

TXString CRevitElement_Reader::MakeWallStyle(const OdBmSWall& wall) {
  if (!fState || !gSDK || wall.wallType.isNull()) return TXString();
  const OdBmHostObjAttr* type = wall.database()->get<OdBmHostObjAttr>(wall.wallType);
  if (!type || type->name.isEmpty()) return TXString();
  bool reuse = false;
  TXString name = StyleName(*fState, TXString(type->name.c_str()), kWallStyleType, reuse);
  if (name.IsEmpty() || reuse) return name;
  KDObjectHandle style = gSDK->CreateWallStyle(name);
  if (!style) return TXString();
  for (size_t i = 0; i < type->layers.size(); ++i) {
    const OdBmCompoundStructureLayer& layer = type->layers[i];
    const int16_t index = int16_t(i);
    gSDK->InsertComponent(style, index, ComponentWidth(layer.width), 1, 2, 2, 2, 2);
    if (const OdBmMaterial* m = wall.database()->get<OdBmMaterial>(layer.material)) {
      const int16_t c = int16_t(ColorIndex(*m));
      JD_SetComponentFillColors(gHostCallBack, style, index, c, c);
      JD_SetComponentName(gHostCallBack, style, index, TXString(m->name.c_str()));
      if (KDObjectHandle texture = GetMaterialTexture(*m))
        gSDK->SetComponentTexture(style, index, gSDK->GetObjectInternalIndex(texture));
    }
  }
  if (!type->layers.empty()) gSDK->SetCoreComponentIndex(style, int16_t(type->structuralLayer));
  fState->styleNames.push_back(name);
  return name;
}

TXString CRevitElement_Reader::MakeSlabStyle(const OdBmFloor& floor) {
  if (!fState || !gSDK || floor.floorType.isNull()) return TXString();
  const OdBmHostObjAttr* type = floor.database()->get<OdBmHostObjAttr>(floor.floorType);
  if (!type || type->name.isEmpty()) return TXString();
  if (type->layers.empty()) throw OdError_InvalidIndex();
  bool reuse = false;
  TXString name = StyleName(*fState, TXString(type->name.c_str()), kSlabStyleType, reuse);
  if (name.IsEmpty() || reuse) return name;
  KDObjectHandle style = gSDK->CreateSlabStyle(name);
  if (!style) return TXString();
  for (size_t i = 0; i < type->layers.size(); ++i) {
    const OdBmCompoundStructureLayer& layer = type->layers[i];
    const int16_t index = int16_t(i);
    // The style's first component is there already, at its given width.
    if (i > 0) gSDK->InsertComponent(style, index, ComponentWidth(layer.width), 1, 2, 2, 2, 2);
    if (const OdBmMaterial* m = floor.database()->get<OdBmMaterial>(layer.material)) {
      const int16_t c = int16_t(ColorIndex(*m));
      JD_SetComponentFillColors(gHostCallBack, style, index, c, c);
      if (KDObjectHandle texture = GetMaterialTexture(*m)) {
        gSDK->SetComponentTexture(style, index, gSDK->GetObjectInternalIndex(texture));
        gSDK->SetStyleTextureFlag(style, 1);
      }
    }
    if (i == 0) gSDK->SetComponentWidth(style, 0, ToMm(layer.width));
  }
  fState->styleNames.push_back(name);
  return name;
}

// ---- straight walls ----

bool CRvtSWall_Reader::Converts(const CRevitFileImport& state, const OdBmSWall& wall) {
  if (!state.optNative || !state.is3DView || state.isFamilyFile) return false;
  if (std::hypot(wall.end.x - wall.start.x, wall.end.y - wall.start.y) <= 1e-13) return false;
  if (!wall.wallType.isNull()) {
    const OdBmHostObjAttr* type = wall.database()->get<OdBmHostObjAttr>(wall.wallType);
    if (type && type->curtain) return false;
  }
  return true;
}

bool WallTakesInserts(const CRevitFileImport* state, const OdBmFamilyInstance& insert) {
  if (!state || insert.hostWall.isNull() || !insert.database()) return false;
  const OdBmObject* host = insert.database()->getObject(insert.hostWall);
  return host && host->isKindOf(OdBmSWall::desc()) &&
         CRvtSWall_Reader::Converts(*state, static_cast<const OdBmSWall&>(*host));
}

bool CRvtSWall_Reader::ImportElement(const OdBmElement& element) {
  if (!fState) return false;
  if (fState->isFamilyFile) return true;
  const auto& wall = static_cast<const OdBmSWall&>(element);
  // In 2D views the wall is drawn as its outline.
  if (!Converts(*fState, wall)) return false;
  // Made once, in the first view that shows the wall.
  if (Contains(fState->convertedWallElements, element.objectId().getHandle())) return true;
  UseLayerForName(LevelName(element));
  const OdBmHostObjAttr* type = wall.wallType.isNull() ? nullptr : wall.database()->get<OdBmHostObjAttr>(wall.wallType);
  const double thickness = ToMm(type && !type->layers.empty() ? type->totalWidth() : wall.width);
  const WorldPt start = Pt(ToMm(wall.start.x), ToMm(wall.start.y)), end = Pt(ToMm(wall.end.x), ToMm(wall.end.y));
  KDObjectHandle h = JD_CreateWall(gHostCallBack, start, end, thickness);
  if (!h) return false;
  // Heights: start top, start bottom, end top, end bottom.
  const double bottom = ToMm(LevelElevation(element) + wall.baseOffset), top = bottom + ToMm(wall.height);
  JD_SetWallHeights(gHostCallBack, h, top, bottom, top, bottom);
  double angle = VectorAngleDeg(end.x - start.x, end.y - start.y);
  if (std::fabs(angle - 360) <= 0.001) angle = 0;
  // The inserts, in element order.
  for (const OdBmElement* e : wall.database()->getElements()) {
    if (!e->isKindOf(OdBmFamilyInstance::desc())) continue;
    const auto& insert = static_cast<const OdBmFamilyInstance&>(*e);
    if (insert.hostWall != wall.objectId() || insert.insert == OdBmFamilyInstance::kNoInsert) continue;
    KDObjectHandle object = MakeInsert(wall, insert, angle);
    if (!object) continue;
    const WorldPt o = Pt(ToMm(insert.origin.x), ToMm(insert.origin.y));
    // The insert's height above the model's origin: its level and its own z.
    const double z = ToMm(LevelElevation(insert) + insert.origin.z);
    WallSymbolBreakData data;
    data.object = object;
    data.flippedY = insert.flippedY;
    data.flippedX = insert.flippedX;
    // A window's sill is carried by its object.
    data.height = insert.insert == OdBmFamilyInstance::kWindowInsert ? 0 : z;
    data.codeB = kInsertBreakCode;
    JD_AddWallBreak(gHostCallBack, h, std::hypot(o.x - start.x, o.y - start.y), 1, &data);
    JD_AddObjectToContainer(gHostCallBack, object, h);
    JD_ResetObject(gHostCallBack, h);
  }
  // The style of the wall's type; the wall takes its components.
  if (!wall.wallType.isNull() && gSDK) {
    const TXString styleName = MakeWallStyle(wall);
    if (KDObjectHandle style = styleName.IsEmpty() ? nullptr : JD_GetNamedObject(gHostCallBack, styleName)) {
      gSDK->SetWallStyle(h, gSDK->GetObjectInternalIndex(style), 0, 0);
      gSDK->UpdateStyleAttributes(h, true);
    }
  }
  JD_ResetObject(gHostCallBack, h);
  if (wall.flipped && gSDK) gSDK->ReverseWallSides(h);
  fState->createdWalls.push_back(h);
  fState->convertedWallElements.push_back(element.objectId().getHandle());
  return true;
}

KDObjectHandle CRvtSWall_Reader::MakeInsert(const OdBmSWall& wall, const OdBmFamilyInstance& insert, double wallAngle) {
  OdBmDatabase* db = wall.database();
  const OdBmFamilySymbol* symbol = db->get<OdBmFamilySymbol>(insert.typeId);
  if (!symbol) return nullptr;
  TXString name;
  KDObjectHandle definition = DefinitionForFamilyType(*symbol, insert, name);
  if (!definition && !name.IsEmpty()) definition = JD_GetNamedObject(gHostCallBack, name);
  const double z = ToMm(LevelElevation(insert) + insert.origin.z);
  if (insert.insert == OdBmFamilyInstance::kOtherInsert) {
    if (!definition) return nullptr;
    // The instance's own axes and origin.
    const double c = std::cos(insert.rotation), s = std::sin(insert.rotation);
    const double m[12] = {c, s, 0, -s, c, 0, 0, 0, 1, ToMm(insert.origin.x), ToMm(insert.origin.y), z};
    return HostMatrixRequest21126(m, definition);
  }
  const bool door = insert.insert == OdBmFamilyInstance::kDoorInsert;
  if (!gSDK) return nullptr;
  // The distributor's door or window service, when it is there and active.
  YCOMPtr<IKXInsertService> service =
      QueryHostInterface<IKXInsertService>(door ? IID_IKXDoorInsertService : IID_IKXWindowInsertService);
  const bool active = service && service->IsActive();
  if (active) {
    const TXString kind(door ? "Door KX" : "Window KX");
    gSDK->PreparePluginObject(kind, false);
    if (KDObjectHandle object = gSDK->CreateSymbolInstance(kind, Pt(0, 0), wallAngle, false)) {
      KXInsertRequest request;
      request.symbolName = name;
      request.elevation = door ? 0 : z;
      service->ConfigureInsert(object, request);
      // A service that answers a text has configured the object itself.
      if (request.result.IsEmpty()) JD_ResetObject(gHostCallBack, object);
      if (definition) JD_ResetObject(gHostCallBack, definition);
      return object;
    }
  }
  const TXString kind(door ? "Door" : "Window");
  gSDK->PreparePluginObject(kind, false);
  KDObjectHandle object = gSDK->CreateSymbolInstance(kind, Pt(0, 0), wallAngle, false);
  if (!object) return nullptr;
  YDFC::YDObjects::YDParametricObj plain(object);
  plain.SetParamBool(TXString("UseSymDef"), true);
  plain.SetParamTextValue(TXString("SymbolName"), name);
  if (!door) plain.SetParamReal(TXString("Elevation"), z);
  JD_ResetObject(gHostCallBack, object);
  if (definition) JD_ResetObject(gHostCallBack, definition);
  return object;
}

// ---- floors ----

bool CRvtFloor_Reader::ImportElement(const OdBmElement& element) {
  if (!fState) return false;
  if (fState->isFamilyFile) return true;
  if (!fState->optNative || !fState->is3DView || !gSDK) return false;
  const auto& floor = static_cast<const OdBmFloor&>(element);
  if (Contains(fState->convertedFloorElements, element.objectId().getHandle())) return true;
  UseLayerForName(LevelName(element));
  // Outlines and their holes: a loop whose box centre lies inside an
  // outline found before is that outline's hole.
  struct Outline {
    std::vector<WorldPt> points;
    std::vector<std::vector<WorldPt>> holes;
  };
  std::vector<Outline> outlines;
  for (const auto& loop : floor.loops) {
    std::vector<WorldPt> points;
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const OdGePoint2d& p : loop) {
      points.push_back(Pt(ToMm(p.x), ToMm(p.y)));
      left = std::min(left, points.back().x), right = std::max(right, points.back().x);
      bottom = std::min(bottom, points.back().y), top = std::max(top, points.back().y);
    }
    const WorldPt centre = Pt((left + right) / 2, (bottom + top) / 2);
    bool hole = false;
    for (Outline& o : outlines)
      if (PointInPlanPolygon(centre, o.points)) {
        o.holes.push_back(points);
        hole = true;
        break;
      }
    if (!hole) outlines.push_back(Outline{points, {}});
  }
  if (outlines.empty()) return false;
  KDObjectHandle first = NewPolygon(outlines[0].points);
  KDObjectHandle slab = first ? gSDK->CreateSlabFromPolygon(first) : nullptr;
  if (!slab) {
    if (first) JD_DeleteObject(gHostCallBack, first, false);
    return false;
  }
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (const auto& hole : outlines[i].holes) {
      KDObjectHandle h = NewPolygon(hole);
      if (!h) continue;
      gSDK->AddSlabBoundary(slab, h, true, 0);
      JD_DeleteObject(gHostCallBack, h, false);
    }
    if (i == 0) continue;
    if (KDObjectHandle outer = NewPolygon(outlines[i].points)) {
      gSDK->AddSlabBoundary(slab, outer, false, 0);
      JD_DeleteObject(gHostCallBack, outer, false);
    }
  }
  // The top at the floor's level plus its offset.
  gSDK->SetSlabHeight(slab, ToMm(LevelElevation(element) + floor.offset));
  JD_SetObjectSelected(gHostCallBack, slab, false);
  // Components: the type's layers, else one of the floor's thickness.
  const OdBmHostObjAttr* type = floor.floorType.isNull() ? nullptr : floor.database()->get<OdBmHostObjAttr>(floor.floorType);
  if (type && !type->layers.empty()) {
    for (size_t i = 0; i < type->layers.size(); ++i) {
      const OdBmCompoundStructureLayer& layer = type->layers[i];
      const int16_t index = int16_t(i);
      if (i > 0) gSDK->InsertComponent(slab, index, ComponentWidth(layer.width), 1, 2, 2, 2, 2);
      if (const OdBmMaterial* m = floor.database()->get<OdBmMaterial>(layer.material)) {
        const uint16_t c = ColorIndex(*m);
        JD_SetComponentFillColors(gHostCallBack, slab, index, int16_t(c), int16_t(c));
        if (i == 0) JD_SetColors(gHostCallBack, slab, ColorRecord{c, c, c, c});
        if (KDObjectHandle texture = GetMaterialTexture(*m)) {
          gSDK->SetComponentTexture(slab, index, gSDK->GetObjectInternalIndex(texture));
          gSDK->UpdateStyleAttributes(slab, true);
        }
      }
      if (i == 0) gSDK->SetComponentWidth(slab, 0, ToMm(layer.width));
    }
    const TXString styleName = MakeSlabStyle(floor);
    if (KDObjectHandle style = styleName.IsEmpty() ? nullptr : JD_GetNamedObject(gHostCallBack, styleName))
      gSDK->SetSlabStyle(slab, gSDK->GetObjectInternalIndex(style));
  } else {
    gSDK->SetComponentWidth(slab, 0, ToMm(floor.thickness > 0 ? floor.thickness : 1 / kOdFeetToMm));
    if (const OdBmMaterial* m = floor.database()->get<OdBmMaterial>(floor.getMaterialId())) {
      const uint16_t c = ColorIndex(*m);
      JD_SetColors(gHostCallBack, slab, ColorRecord{c, c, c, c});
    }
  }
  JD_ResetObject(gHostCallBack, slab);
  fState->createdSlabs.push_back(slab);
  fState->convertedFloorElements.push_back(element.objectId().getHandle());
  return true;
}

// ---- ramps ----

bool CRvtRamp_Reader::ImportElement(const OdBmElement& element) {
  if (!fState || !gSDK) return false;
  // In 2D views the ramp is drawn as geometry on the view's layer.
  if (!fState->optNative || !fState->is3DView) return false;
  const auto& ramp = static_cast<const OdBmRamp&>(element);
  if (!ramp.getLevelId().isNull()) UseLayerForName(LevelName(element));
  if (ramp.runs.size() != 1 || !ramp.runs[0].planar) return false;
  const OdBmRampRun& run = ramp.runs[0];
  const double width = ToMm(ramp.width);
  const WorldPt origin = Pt(ToMm(run.origin.x), ToMm(run.origin.y));
  gSDK->PreparePluginObject(TXString("Ramp"), false);
  KDObjectHandle h = gSDK->CreateSymbolInstance(TXString("Ramp"), Pt(origin.x, origin.y + width * 0.5), 0, false);
  if (!h) return false;
  YDFC::YDObjects::YDParametricObj object(h);
  // Turned about the run's origin to the run's direction (the direction of
  // the way back, turned half round).
  JD_RotateObject(gHostCallBack, h, origin, VectorAngleDeg(-run.direction.x, -run.direction.y) + 180);
  object.SetParamReal(TXString("Width"), width);
  TXString slope;
  gSDK->FormatNumber(0, 8, 0, ramp.slope, slope);
  // A host that formats the number without its decimals would give the ramp
  // no slope: the ratio is then written with eight decimals.
  if (std::fabs(std::atof(slope.GetStdString().c_str()) - ramp.slope) > 1e-8) {
    char text[64];
    std::snprintf(text, sizeof text, "%.8f", ramp.slope);
    slope = TXString(text);
  }
  object.SetParamTextValue(TXString("Rise over Run"), slope);
  const double height = ToMm(run.length) * ramp.slope;
  object.SetParamReal(TXString("Height"), height);
  object.SetParamReal(TXString("Thickness"), ramp.thick ? height : 0);
  const double base = ToMm(ramp.baseOffset) + ToMm(LevelElevation(element));
  if (std::fabs(base) > 1e-13) {
    TransformMatrix m;
    gSDK->GetObjectMatrix(h, m);
    m.mat[3][2] = base;
    gSDK->SetObjectMatrix(h, m);
  }
  if (const OdBmMaterial* material = element.database()->get<OdBmMaterial>(element.getMaterialId())) {
    const uint16_t c = ColorIndex(*material);
    ColorRecord colors;
    JD_GetColors(gHostCallBack, h, &colors);
    colors.penFore = c;
    colors.fillBack = c;
    colors.fillFore = c;
    JD_SetColors(gHostCallBack, h, colors);
    if (KDObjectHandle texture = GetMaterialTexture(*material))
      gSDK->SetObjectTexture(h, gSDK->GetObjectInternalIndex(texture), 3);
  }
  JD_ResetObject(gHostCallBack, h);
  JD_SetObjectSelected(gHostCallBack, h, false);
  return true;
}

// ---- openings ----

bool CRvtSWallRectOpening_Reader::ImportElement(const OdBmElement& element) {
  if (!fState || !fState->optNative || !fState->is3DView) return false;
  const auto& opening = static_cast<const OdBmWallOpening&>(element);
  // Once per opening, in the first 3D view.
  if (Contains(fState->markedOpenings, element.objectId().getHandle())) return false;
  fState->markedOpenings.push_back(element.objectId().getHandle());
  KDObjectHandle upper = JD_CreateLocus(gHostCallBack, Pt(ToMm(opening.toAlong), ToMm(opening.toUp)));
  KDObjectHandle lower = JD_CreateLocus(gHostCallBack, Pt(ToMm(opening.fromAlong), ToMm(opening.fromUp)));
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  if (!upper || !lower || !group) return false;
  JD_AddObjectToContainer(gHostCallBack, upper, group);
  JD_AddObjectToContainer(gHostCallBack, lower, group);
  const TXString base(std::to_string(opening.hostWall.getHandle()).c_str());
  TXString name = FirstFreeName(base, [](const TXString& n) { return JD_GetNamedObject(gHostCallBack, n) != nullptr; });
  // Every name taken: the last of the series.
  if (name.IsEmpty()) name = base + TXString("-999");
  JD_SetObjectName(gHostCallBack, group, name);
  return false;
}

bool CRvtShaftOpening_Reader::ImportElement(const OdBmElement& element) {
  if (!fState) return false;
  if (!Contains(fState->shaftOpeningSketchIds, element.objectId().getHandle()))
    fState->shaftOpeningSketchIds.push_back(element.objectId().getHandle());
  return true;
}

}  // namespace RevitImport
