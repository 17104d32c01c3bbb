// The create-roof command: the selection (walls, or one planar outline)
// becomes the outline of a new roof, one edge record per vertex, inside one
// undo event that a failure drops.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Roofer.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/MathUtils.h"

using namespace YDFC::ExtensionSupport;

namespace Roofer {

namespace {

const MenuDefinitionByIndex kMenuDefinition{129, 0, 11117, 1, 11117, 2, 11118, 0, 0, 0, nullptr};
constexpr int16_t kMessages = 11111, kUndoNames = 11115;
constexpr double kDegToRad = 0.017453292519943295;

TXString Message(int16_t index) { return TXIndexedResourceString(kMessages, index, 1); }

bool IsOutlineType(int16_t type) { return type > 0 && type < 32 && ((0x202078u >> type) & 1u); }
bool IsWall(int16_t type) { return type == 68 || type == 89; }

// Preference 55 (the resolution of conversions), put back on every way out.
class ResolutionPreference {
 public:
  ResolutionPreference() { fRead = JD_GetPreference(gHostCallBack, 55, &fSaved); }
  ~ResolutionPreference() {
    if (fRead) JD_SetPreference(gHostCallBack, 55, &fSaved);
  }
  int16_t Saved() const { return fSaved; }
  void Set(int16_t value) {
    if (fRead) JD_SetPreference(gHostCallBack, 55, &value);
  }

 private:
  int16_t fSaved = 0;
  bool fRead = false;
};

// The outline test: an outline type, and with the planar check, either no
// planar reference or one whose plane is horizontal.
bool PassesOutlineTest(KDObjectHandle h, bool planarCheck) {
  if (!IsOutlineType(gSDK->GetObjectType(h))) return false;
  if (!planarCheck) return true;
  const int32_t ref = gSDK->GetPlanarRef(h);
  if (ref == 0) return true;
  TransformMatrix m;
  gSDK->GetObjectMatrix(h, m);
  return std::fabs(std::fabs(m.mat[2][2]) - 1) <= 1e-13;
}

// The outline's vertices, read once for the straight walls' edges and the
// roof's edge records; the round-wall check reads its edges' vertices from
// the polygon itself.
std::vector<WorldPt> VerticesOf(KDObjectHandle poly) {
  std::vector<WorldPt> pts;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, poly);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, poly, i, &p, &type, &radius);
    pts.push_back(p);
  }
  return pts;
}

double Dist(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool NearlyEqualComponent(double a, double b) {
  const double m = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= (std::fabs(a) > 1e-7 && std::fabs(b) > 1e-7 ? 1e-7 * m : 1e-7);
}

bool OnSegment(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  return Dist(p, a) < 1e-4 || Dist(p, b) < 1e-4 || std::fabs(Dist(p, a) + Dist(p, b) - Dist(a, b)) < 1e-4;
}

// Whether segment a-b (projected on the edge line) overlaps edge c-d.
bool SegmentsOverlap(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  const double l1 = Dist(a, b), l2 = Dist(c, d);
  if (l1 == 0 || l2 == 0) return false;
  const double ux = (b.x - a.x) / l1, uy = (b.y - a.y) / l1, vx = (d.x - c.x) / l2, vy = (d.y - c.y) / l2;
  const bool same = NearlyEqualComponent(ux, vx) && NearlyEqualComponent(uy, vy);
  const bool opposite = NearlyEqualComponent(ux, -vx) && NearlyEqualComponent(uy, -vy);
  if (!same && !opposite) return false;
  if (Dist(a, c) < 1e-7 || Dist(b, d) < 1e-7) return same;
  if (Dist(a, d) < 1e-7 || Dist(b, c) < 1e-7) return opposite;
  return OnSegment(a, c, d) || OnSegment(b, c, d) || OnSegment(c, a, b) || OnSegment(d, a, b);
}

struct EdgeMatch {
  KDObjectHandle poly = nullptr;  // the outline polygon the edges are read from
  std::vector<WorldPt> outline;
  std::vector<KDObjectHandle> table;
  KDObjectHandle outlineObject = nullptr;
};

void MatchWall(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& m = *static_cast<EdgeMatch*>(env);
  const size_t n = m.outline.size();
  if (gSDK->GetObjectType(h) == 89) {
    KDObjectHandle outline = nullptr;
    if (!JD_HostRequest(gHostCallBack, 2014, &h, &outline) || !outline) return;
    // The round wall is entered for the first edge that lies on its
    // outline; once it stands for an edge, it is not entered again.
    auto vertex = [&](size_t i) {
      WorldPt p = m.outline[i];
      int16_t type = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(m.poly, int16_t(i + 1), p, type, radius);
      return p;
    };
    for (size_t i = 0; i < n; ++i) {
      if (std::find(m.table.begin(), m.table.end(), h) != m.table.end()) break;
      if (gSDK->IsPointOnObject(vertex(i), outline, 1) && gSDK->IsPointOnObject(vertex((i + 1) % n), outline, 1))
        m.table[i] = h;
    }
    gSDK->DeleteObject(outline, false);
    return;
  }
  WorldPt a, b;
  if (!gSDK->GetLineEndpoints(h, a, b)) return;
  const double len = Dist(a, b);
  if (len == 0) return;
  const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  if (!(std::fabs(ux) > 1e-13 || std::fabs(uy) > 1e-13)) return;
  const WorldPt mid{(a.y + b.y) / 2, (a.x + b.x) / 2};
  const double width = gSDK->GetWallWidth(h);
  for (size_t i = 0; i < n; ++i) {
    const WorldPt& c = m.outline[i];
    const WorldPt& d = m.outline[(i + 1) % n];
    const double el = Dist(c, d);
    if (el == 0) continue;
    const double vx = (d.x - c.x) / el, vy = (d.y - c.y) / el;
    const bool parallel = (NearlyEqualComponent(ux, vx) && NearlyEqualComponent(uy, vy)) ||
                          (NearlyEqualComponent(ux, -vx) && NearlyEqualComponent(uy, -vy));
    if (!parallel) continue;
    const double distance = std::fabs((mid.x - c.x) * vy - (mid.y - c.y) * vx);
    if (!(distance <= width || NearlyEqualComponent(distance, width))) continue;
    auto project = [&](const WorldPt& p) {
      const double t = (p.x - c.x) * vx + (p.y - c.y) * vy;
      return WorldPt{c.y + vy * t, c.x + vx * t};
    };
    if (SegmentsOverlap(project(a), project(b), c, d)) {
      m.table[i] = h;
      return;
    }
  }
}

struct LayerByName {
  TXString name;
  KDObjectHandle found = nullptr;
};
void FindLayer(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& l = *static_cast<LayerByName*>(env);
  if (l.found) return;
  TXString name;
  gSDK->GetObjectName(h, name);
  if (name.Compare(l.name) == 0) l.found = h;  // exactly, letter case included
}

double LayerElevation(KDObjectHandle layer) {
  double e = 0;
  if (layer) JD_HostRequest(gHostCallBack, 1000, layer, &e);
  return e;
}

// The wall top rule: the highest top start of the walls along the edges,
// never below 0, less the active layer's elevation.
double WallTop(const std::vector<KDObjectHandle>& table) {
  double top = 0;
  for (KDObjectHandle w : table) {
    if (!w) continue;
    double a = 0, b = 0, c = 0, d = 0;
    // The wall's four heights, the top at its start first.
    gSDK->GetWallHeights(w, a, b, c, d);
    top = std::max(top, a);
  }
  return top - LayerElevation(gSDK->GetActiveLayer());
}

bool CreateRoofFrom(CreateRoofSettings& s, KDObjectHandle src, bool fromWalls) {
  CallBackBlock* cb = gHostCallBack;
  const int16_t srcType = gSDK->GetObjectType(src);
  bool planar = false;
  double planeOffset = 0;
  TransformMatrix srcMatrix;
  if (!fromWalls && (srcType == 3 || srcType == 4 || srcType == 5 || srcType == 6 || srcType == 13 || srcType == 21) &&
      !gSDK->IsScreenPlane(gSDK->GetPlanarRef(src))) {
    planar = true;
    gSDK->GetObjectMatrix(src, srcMatrix);
    KDObjectHandle active = gSDK->GetActiveLayer();
    planeOffset = srcMatrix.mat[3][2] - (active && gSDK->GetObjectType(active) == 31 ? LayerElevation(active) : 0);
  }
  EdgeMatch match;
  KDObjectHandle outline = src;
  if (fromWalls) {
    int16_t kind = 12;
    if (!JD_HostRequest(cb, 2012, &kind, &match.outlineObject) || !match.outlineObject) {
      JD_AlertInform(cb, Message(13), TXString(), false, TXString(), TXString(), TXString());
      return false;
    }
    outline = match.outlineObject;
  } else if (srcType == 21) {
    match.outlineObject = JD_ConvertToPolygonRes(cb, src, false, 16);
    if (match.outlineObject) outline = match.outlineObject;
  }
  auto dropOutline = [&]() {
    if (match.outlineObject) JD_DeleteObject(cb, match.outlineObject, false);
    match.outlineObject = nullptr;
  };
  match.poly = outline;
  match.outline = VerticesOf(outline);
  if (match.outline.size() < 3) {
    JD_AlertInform(cb, Message(2), TXString(), false, TXString(), TXString(), TXString());
    dropOutline();
    return false;
  }
  match.table.assign(match.outline.size(), nullptr);
  if (fromWalls) JD_ForEachObject(cb, 0, &MatchWall, &match);

  if (s.block.bearing == -1) {
    double t = 0;
    if (match.table[0]) JD_GetWallThickness(cb, match.table[0], &t);
    const double limit = std::round(139.7);
    t = std::clamp(t, 0.0, limit);
    s.block.bearing = t;
    s.block.firstMiter = t;
    const double a = (90 - s.edge.slopeAngle) * kDegToRad;
    s.block.secondMiter = std::tan(a) * t;
    s.block.thickness = std::min(std::cos(a) != 0 ? t / std::cos(a) : t, limit);
    if (s.block.thickness == 0) {
      double w = 0;
      JD_ScreenUnitsToWorld(cb, 25, &w);
      s.block.thickness = w > 101.6 ? 254 : w;
    }
    s.upperHeight = planar && planeOffset != 0 ? planeOffset : WallTop(match.table);
    s.edge.lowerHeight = s.upperHeight;
    s.layerName = Message(11);
  } else {
    s.upperHeight = planar && planeOffset != 0 ? planeOffset : WallTop(match.table);
  }

  RoofDialogOutputs out;
  if (!RunCreateRoofDialog(s, out)) {
    dropOutline();
    return false;
  }
  LayerByName byName{s.layerName};
  JD_ForEachLayer(cb, &FindLayer, &byName);
  s.layer = byName.found;
  if (s.layer) JD_SetActiveLayer(cb, s.layer);

  KDObjectHandle roof =
      JD_CreateRoof(cb, true, s.block.bearing, s.block.thickness, s.block.miterStyle, s.block.secondMiter);
  const int32_t n = int32_t(match.outline.size());
  if (roof) {
    int32_t style = out.styleIndex;
    JD_HostRequest(cb, 5601, &roof, &style);
    const OSType rerr = MakeOSType("rerr"), rcbh = MakeOSType("rcbh");
    if (s.block.writeSlopeRatio) {
      gSDK->PrepareTaggedData(roof, rerr, 6, 0, n);
      gSDK->PrepareTaggedData(roof, rerr, 6, 1, n);
      for (int32_t i = 0; i < n; ++i) {
        gSDK->SetTaggedDataValue(roof, rerr, 6, 0, i, &s.block.ratioFirst);
        gSDK->SetTaggedDataValue(roof, rerr, 6, 1, i, &s.block.ratioSecond);
      }
    }
    gSDK->PrepareTaggedData(roof, rcbh, 8, 0, n);
    const int32_t basis = s.computedQuantity == 1 ? 1 : 2;
    for (int32_t i = 0; i < n; ++i) gSDK->SetTaggedDataValue(roof, rcbh, 8, 0, i, &basis);
  }
  if (!roof) {
    gSDK->AlertError(Message(13), TXString());
    dropOutline();
    return false;
  }
  JD_SetObjectClass(cb, roof, s.classIndex);
  const RoofAccessories& a = s.block.accessories;
  // The three switches, then the six values in the accessories dialog's
  // order.
  JD_SetRoofAccessories(cb, roof, a.attic, a.soffit, a.fascia, a.fasciaA, a.fasciaB, a.atticValue, a.soffitA,
                        a.fourth, a.soffitB);
  JD_RecordNewObjectForUndo(cb, roof);
  // Only the layer chosen by name lends its elevation; without one found,
  // nothing is added.
  if (gSDK->GetActiveLayer()) s.edge.lowerHeight += LayerElevation(s.layer);
  for (int32_t i = 0; i < n; ++i) {
    WorldPt p = match.outline[size_t(i)];
    if (planar) {
      WorldPt3 mapped;
      YDFC::Math::HostMatrixTransformPoint(WorldPt3{p.x, p.y, 0}, srcMatrix, mapped);
      p.x = mapped.x, p.y = mapped.y;
    }
    s.edge.x = p.x, s.edge.y = p.y;
    s.edge.holeCut = out.holeCut;
    RoofEdgeRequest request{roof, s.edge};
    JD_HostRequest(cb, 2015, &request, nullptr);
  }
  if (fromWalls) dropOutline();
  KDObjectHandle first = JD_FirstSelectedObject(cb);
  if (first && IsWall(gSDK->GetObjectType(first))) {
    std::vector<KDObjectHandle> kept;
    std::vector<KDObjectHandle> seen;
    // A wall that lies along several edges stands in the table once per
    // edge: it is taken once, since deleting it a second time would hand
    // the host a handle it has already freed, and linking it twice would
    // link the roof to it twice.
    for (KDObjectHandle w : match.table) {
      if (!w || std::find(seen.begin(), seen.end(), w) != seen.end()) continue;
      seen.push_back(w);
      if (out.keepSources) {
        JD_RecordObjectBeforeChange(cb, w);
        JD_SetObjectSelected(cb, w, false);
        kept.push_back(w);
      } else {
        JD_RecordObjectBeforeDelete(cb, w);
        JD_DeleteObject(cb, w, true);
      }
    }
    gSDK->LinkWallsToRoof(roof, kept.empty() ? nullptr : kept.data(), int32_t(kept.size()), true);
  } else if (first) {
    if (out.keepSources) {
      JD_RecordObjectBeforeChange(cb, first);
      JD_SetObjectSelected(cb, first, false);
    } else {
      JD_RecordObjectBeforeDelete(cb, first);
      JD_DeleteObject(cb, first, true);
    }
  }
  JD_ResetObject(cb, roof);
  JD_HostRequest(cb, 3500, &roof, nullptr);
  JD_SetObjectSelected(cb, roof, true);
  return true;
}

// The outline path: the object as a polygon at a bounded resolution, its
// vertices closer than 20 merged, closed, turned counter-clockwise.
bool OutlinePath(CreateRoofSettings& s, KDObjectHandle src) {
  CallBackBlock* cb = gHostCallBack;
  ResolutionPreference preference;
  const int16_t type = gSDK->GetObjectType(src);
  int16_t resolution = preference.Saved();
  if ((type >= 3 && type <= 6) || type == 21) resolution = std::min<int16_t>(resolution, 32);
  if (type == 13) resolution = 8;
  preference.Set(resolution);
  KDObjectHandle poly = JD_ConvertToPolygonRes(cb, src, true, resolution);
  if (!poly) return false;
  MergeCloseVertices(poly, 20);
  int32_t clockwise = 0;
  if (JD_HostRequest(cb, 2030, &poly, &clockwise) && clockwise) JD_HostRequest(cb, 2031, &poly, nullptr);
  const bool made = CreateRoofFrom(s, poly, false);
  JD_DeleteObject(cb, poly, false);
  return made;
}

}  // namespace

void MergeCloseVertices(KDObjectHandle poly, double distance) {
  CallBackBlock* cb = gHostCallBack;
  auto at = [&](int16_t i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, poly, i, &p, &type, &radius);
    return p;
  };
  // One walk: each vertex is compared with its successor (the last with the
  // first) once. After a deletion the walk moves on, so the vertex that moved
  // up is compared with the one after it, not again with the vertex before.
  int16_t count = JD_GetPolyVertexCount(cb, poly);
  for (int16_t k = 1; k <= count; ++k) {
    const int16_t next = k < count ? int16_t(k + 1) : int16_t(1);
    if (next != k && Dist(at(k), at(next)) < distance) {
      JD_DeletePolyVertex(cb, poly, next);
      --count;
    }
  }
  gSDK->SetPolyClosed(poly, true);
  count = JD_GetPolyVertexCount(cb, poly);
  if (count > 1) {
    const WorldPt first = at(1), last = at(count);
    if (YDFC::Math::FineEqual(first.x, last.x) && YDFC::Math::FineEqual(first.y, last.y)) {
      JD_DeletePolyVertex(cb, poly, count);
      JD_SetPolyClosed(cb, poly, true);
    }
  }
}

CreateRoofSettings CreateRoofSettings::Initial() {
  CreateRoofSettings s;
  uint8_t metric = 0;
  gSDK->GetHostVariable(173, &metric);
  s.edge = RoofEdgeRecord{};
  s.edge.slopeAngle = 30;
  s.edge.run = metric ? 300 : 304.8;
  s.edge.lowerHeight = -1;
  return s;
}

CRoofStubMenuCommand::CRoofStubMenuCommand(CallBackBlock* block) : YDExtensionMenu(block, kMenuDefinition) {}

const TXString& CRoofStubMenuCommand::GetUniversalName() {
  fUniversalName = TXString("Roofer");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CRoofStubMenuCommand::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CRoofStubMenuCommand_EventSink(owner);
}

CRoofStubMenuCommand_EventSink::CRoofStubMenuCommand_EventSink(IYDUnknown* owner)
    : YDMenu_EventSink(owner), fSettings(CreateRoofSettings::Initial()) {}

void CRoofStubMenuCommand_EventSink::DoInterface() {
  CallBackBlock* cb = gHostCallBack;
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, TXIndexedResourceString(kUndoNames, 1, 1));
  KDObjectHandle s = JD_FirstSelectedObject(cb);
  if (!s) {
    JD_UndoAndDiscardEvent(cb);
    return;
  }
  JD_RecordObjectBeforeChange(cb, s);
  if (KDObjectHandle defaults = gSDK->GetCurrentRoofStyle()) JD_RecordObjectBeforeChange(cb, defaults);
  bool made = false;
  if (IsWall(gSDK->GetObjectType(s))) {
    made = CreateRoofFrom(fSettings, s, true);
  } else if (!PassesOutlineTest(s, true)) {
    JD_AlertInform(cb, Message(3), Message(14), false, TXString(), TXString(), TXString());
  } else {
    made = OutlinePath(fSettings, s);
  }
  if (made)
    JD_EndUndoEvent(cb);
  else
    JD_UndoAndDiscardEvent(cb);
}

}  // namespace Roofer
