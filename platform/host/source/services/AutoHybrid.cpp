// The host's own "Auto Hybrid" object and what a module asks of the host
// around it.
//
// - "Auto Hybrid": a parametric type of the host. Its profile group holds the
//   3D objects it shows (a symbol instance, as a rule); each regeneration
//   draws their plan: the outline of everything between the lower limit and
//   the cut plane seen from above ("displayExtentsBelowCutPlane"; the range
//   is "infinite" or "belowCutPlaneFiniteDepth" under the cut plane), as
//   polygons with their holes in one group, in the class
//   "belowCutPlaneClass" when fill and pen follow the class; with
//   "displayExtentsAboveCutPlane" the outline of what rises above the cut
//   plane in a second group. The plan objects that the profile's symbols
//   hold themselves are shown by an instance of the symbol.
// - `SetCustomObjectProfileGroup` and `SetLayerView` of the wide interface
//   run the host routines 662 and 307.
// - `CreateResourceFolder`: a resource folder of a name (any resource type).
// - Object property 710: whether the object is plan geometry (a 2D object).
// - Routine 312: the kind of a symbol definition's content: 0 plan objects
//   only (or nothing), 1 3D objects only, 2 both.
// - Requests 1013 (a parameter record), 1012 (an object) and 3662 (the view
//   redrawn after a change of the layer's view): recorded, answered with 0.
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ISDK.h"
#include "RecordObjects.h"
#include "TaggedValueRecord.h"
#include "document/ParameterFields.h"
#include "document/Routines.h"
#include "document/ViewGeometry.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

const std::u16string kAutoHybrid = u"Auto Hybrid";

// What the session command `auto-hybrid` prints: regenerations and requests.
struct AutoHybridState {
  int regenerated = 0;
  std::map<short, int> requests;
};
AutoHybridState& State() { return PartStateOf<AutoHybridState>(*Host::Current(), "services.auto-hybrid"); }
constexpr int16_t kPlanGeometryProperty = 710;
constexpr double kGrid = 1000;  // Clipper works on integers: a thousandth of a unit

// The object types drawn in the plan as they are (2D objects).
bool IsPlanType(int16_t type) {
  static const std::set<int16_t> kPlan = {kLineNode, kBoxNode, kOvalNode, kPolygonNode, kArcNode, 8,
                                          kTextNode, 12,        13,        kImageNode,   kLocusNode, kPolylineNode};
  return kPlan.count(type) != 0;
}

std::vector<Extensions::Parameter> AutoHybridParameters() {
  auto p = [](const char16_t* name, int32_t type, const char16_t* value,
              std::vector<std::pair<std::u16string, std::u16string>> choices = {}) {
    Extensions::Parameter r;
    r.name = name;
    r.fieldType = type;
    r.localizedName = name;
    r.defaultText = value;
    r.choices = std::move(choices);
    return r;
  };
  const std::vector<std::pair<std::u16string, std::u16string>> attributes = {
      {u"useClass2DAttributes", u"Class attributes"}, {u"solid", u"Solid"}, {u"none", u"None"}};
  return {
      p(u"cutPlaneElevation", kFieldCoordDisp, u"1200"),
      p(u"displayCutPlane", kFieldBoolean, u"True"),
      p(u"displayExtentsBelowCutPlane", kFieldBoolean, u"False"),
      p(u"belowCutPlaneRange", kFieldPopup, u"finite", {{u"finite", u"Finite"}, {u"infinite", u"Infinite"}}),
      p(u"belowCutPlaneFiniteDepth", kFieldCoordDisp, u"1200"),
      p(u"belowCutPlaneClass", kFieldClassPopup, u""),
      p(u"belowCutPlaneFill", kFieldPopup, u"solid", attributes),
      p(u"belowCutPlanePen", kFieldPopup, u"solid", attributes),
      p(u"displayExtentsAboveCutPlane", kFieldBoolean, u"False"),
      p(u"3DConversionResolution", kFieldPopup, u"low", {{u"low", u"Low"}, {u"medium", u"Medium"}, {u"high", u"High"}}),
      p(u"smoothingAngle", kFieldAngle, u"30"),
      p(u"generateIntersectingLines", kFieldBoolean, u"True"),
  };
}

// A parameter of the object by name, or null.
const FieldValue* Param(const Document& doc, const Object& o, const char16_t* name) {
  return ParameterField(doc, o, name);
}

// The part of a triangle between two heights, seen from above (Clipper's
// integer grid), empty when nothing of it lies there.
ClipperLib::Path Between(const WorldPt3 (&corners)[3], double low, double high) {
  std::vector<WorldPt3> polygon(std::begin(corners), std::end(corners));
  auto clip = [&polygon](double z, bool keepBelow) {
    std::vector<WorldPt3> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const WorldPt3& a = polygon[i];
      const WorldPt3& b = polygon[(i + 1) % polygon.size()];
      const bool aIn = keepBelow ? a.z <= z : a.z >= z, bIn = keepBelow ? b.z <= z : b.z >= z;
      if (aIn) out.push_back(a);
      if (aIn != bIn) {
        const double t = (z - a.z) / (b.z - a.z);
        out.push_back(WorldPt3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, z});
      }
    }
    polygon = std::move(out);
  };
  if (std::isfinite(high)) clip(high, true);
  if (std::isfinite(low) && !polygon.empty()) clip(low, false);
  ClipperLib::Path path;
  for (const WorldPt3& p : polygon)
    path.emplace_back(ClipperLib::cInt(std::llround(p.x * kGrid)), ClipperLib::cInt(std::llround(p.y * kGrid)));
  return path;
}

// The outline from above of the surfaces' parts between two heights.
void Outline(const std::vector<view::Surface>& surfaces, double low, double high, ClipperLib::PolyTree& out) {
  ClipperLib::Clipper clipper;
  for (const view::Surface& s : surfaces)
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
      const WorldPt3 corners[3] = {s.vertices[s.triangles[t]], s.vertices[s.triangles[t + 1]],
                                   s.vertices[s.triangles[t + 2]]};
      ClipperLib::Path path = Between(corners, low, high);
      if (path.size() < 3 || std::fabs(ClipperLib::Area(path)) < 1) continue;  // an upright face is a line from above
      if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
      clipper.AddPath(path, ClipperLib::ptSubject, true);
    }
  clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
}

Object& NewPolygon(Document& doc, const ClipperLib::Path& ring, ObjectId owner, ListKind list, int32_t classIndex) {
  Object& polygon = doc.NewObject(kPolygonNode, list == ListKind::Members ? owner : 0);
  const ObjectId id = polygon.id;
  if (list == ListKind::Aux) {
    doc.Unlink(id);
    doc.LinkAtEnd(id, owner, ListKind::Aux);
  }
  Object& p = doc.Change(id);
  for (const ClipperLib::IntPoint& q : ring) {
    Vertex v;
    v.pt.x = double(q.X) / kGrid;
    v.pt.y = double(q.Y) / kGrid;
    p.verts.push_back(v);
  }
  p.closed = true;
  if (classIndex) p.classIndex = classIndex;
  return p;
}

// A group of polygons (each with its holes) of the outline, in the object.
void AddOutline(Document& doc, ObjectId object, const ClipperLib::PolyTree& tree, int32_t classIndex, bool byClass) {
  if (tree.ChildCount() == 0) return;
  const ObjectId group = doc.NewObject(kGroupNode, object).id;
  std::vector<const ClipperLib::PolyNode*> outers(tree.Childs.begin(), tree.Childs.end());
  for (size_t i = 0; i < outers.size(); ++i) {
    const ClipperLib::PolyNode* outer = outers[i];
    Object& polygon = NewPolygon(doc, outer->Contour, group, ListKind::Members, classIndex);
    if (byClass) polygon.attrs.byClass = kFillColorsByClass | kPenColorsByClass | kFillPatternByClass | kLineWeightByClass;
    const ObjectId polygonId = polygon.id;
    for (const ClipperLib::PolyNode* hole : outer->Childs) {
      NewPolygon(doc, hole->Contour, polygonId, ListKind::Aux, classIndex);
      // Islands inside a hole are outlines of their own.
      for (const ClipperLib::PolyNode* island : hole->Childs) outers.push_back(island);
    }
  }
}

// Whether a plan object lies anywhere in the container (through groups and
// symbols).
bool HoldsPlanObjects(const Document& doc, ObjectId container, int depth = 0) {
  if (depth > 32) return false;
  for (ObjectId id : doc.ListOf(container, ListKind::Members)) {
    const Object* m = doc.Find(id);
    if (!m) continue;
    if (IsPlanType(m->type)) return true;
    if (m->type == kGroupNode && HoldsPlanObjects(doc, id, depth + 1)) return true;
    if (m->type == kSymbolNode && m->definition && HoldsPlanObjects(doc, m->definition, depth + 1)) return true;
  }
  return false;
}
bool Holds3DObjects(const Document& doc, ObjectId container, int depth = 0) {
  if (depth > 32) return false;
  for (ObjectId id : doc.ListOf(container, ListKind::Members)) {
    const Object* m = doc.Find(id);
    if (!m) continue;
    if (m->type == kGroupNode) {
      if (Holds3DObjects(doc, id, depth + 1)) return true;
    } else if (m->type == kSymbolNode) {
      if (m->definition && Holds3DObjects(doc, m->definition, depth + 1)) return true;
    } else if (view::IsSurfaceObject(*m) || m->type == kPoly3DNode || m->type == kLocus3DNode) {
      return true;
    }
  }
  return false;
}

int32_t Regenerate(KDObjectHandle handle) {
  Host& host = *Host::Current();
  Document& doc = host.Doc();
  const Object* o = Obj(handle);
  if (!o) return -2;
  const ObjectId id = o->id;
  auto profileOf = host.Routines().Get<Info::GetCustomObjectProfileGroup>();
  const Object* profile = profileOf ? Obj(profileOf(handle, 0)) : nullptr;
  ++State().regenerated;
  if (!profile) return 0;
  auto real = [&](const char16_t* name, double otherwise) {
    const FieldValue* v = Param(doc, *o, name);
    return v ? v->real : otherwise;
  };
  auto flag = [&](const char16_t* name) {
    const FieldValue* v = Param(doc, *o, name);
    return v && v->boolean;
  };
  auto text = [&](const char16_t* name) {
    const FieldValue* v = Param(doc, *o, name);
    return v ? v->text : std::u16string();
  };
  const double cut = real(u"cutPlaneElevation", 0);
  const double depth = real(u"belowCutPlaneFiniteDepth", 0);
  const double low = text(u"belowCutPlaneRange") == u"infinite" ? -std::numeric_limits<double>::infinity() : cut - depth;
  const bool byClass = text(u"belowCutPlaneFill") == u"useClass2DAttributes" ||
                       text(u"belowCutPlanePen") == u"useClass2DAttributes";
  const int32_t classIndex = doc.ClassIndexOf(text(u"belowCutPlaneClass"));
  const bool below = flag(u"displayExtentsBelowCutPlane"), above = flag(u"displayExtentsAboveCutPlane");

  std::vector<view::Surface> surfaces;
  std::vector<ObjectId> planSymbols;
  for (ObjectId member : doc.ListOf(profile->id, ListKind::Members)) {
    const Object* m = doc.Find(member);
    if (!m) continue;
    for (view::Surface& s : view::SurfacesOf(doc, *m)) surfaces.push_back(std::move(s));
    if (m->type == kSymbolNode && m->definition && HoldsPlanObjects(doc, m->definition)) planSymbols.push_back(member);
  }
  if (below) {
    ClipperLib::PolyTree tree;
    Outline(surfaces, low, cut, tree);
    AddOutline(doc, id, tree, classIndex, byClass);
  }
  if (above) {
    ClipperLib::PolyTree tree;
    Outline(surfaces, cut, std::numeric_limits<double>::infinity(), tree);
    AddOutline(doc, id, tree, classIndex, byClass);
  }
  for (ObjectId symbol : planSymbols)
    if (Object* copy = doc.Duplicate(symbol)) {
      doc.Unlink(copy->id);
      doc.LinkAtEnd(copy->id, id, ListKind::Members);
    }
  return 0;
}

void InstallAutoHybrid(Host& host) {
  Extensions& extensions = Extensions::Of(host);
  extensions.builtInTypes[FoldCase(kAutoHybrid)] = &Regenerate;
  extensions.builtInParameters[FoldCase(kAutoHybrid)] = AutoHybridParameters();

  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::SetCustomObjectProfileGroup>([&host](KDObjectHandle object, KDObjectHandle profile) {
    auto set = host.Routines().Get<Info::SetCustomObjectProfileGroup>();
    return set && set(object, profile);
  });
  sdk.On<Op::SetLayerView>([&host](KDObjectHandle layer, int16_t view, bool a, bool b) {
    if (auto set = host.Routines().Get<Info::SetLayerView>()) set(layer, view, a, b);
  });
  sdk.On<Op::CreateResourceFolder>([&host](const TXString& name, int16_t type) -> KDObjectHandle {
    const std::u16string n = Text(name);
    Document& doc = host.Doc();
    if (n.empty() || doc.FindNamed(n)) return nullptr;
    host.Record("service", "CreateResourceFolder " + std::to_string(type) + " " + ToUtf8(n));
    return H(&doc.NewResource(kFolderNode, n));
  });

  if (const auto* previous = sdk.Get<Op::GetObjectProperty>()) {
    auto before = *previous;
    sdk.On<Op::GetObjectProperty>([before](KDObjectHandle h, int16_t property, void* value) {
      if (property != kPlanGeometryProperty || !value) return before(h, property, value);
      const Object* o = Obj(h);
      if (!o) return false;
      TaggedValueRecord r;
      r.type = kTaggedBool;
      r.value[0] = IsPlanType(o->type) ? 1 : 0;
      std::memcpy(value, &r, sizeof r);
      return true;
    });
  }

  host.Routines().Set<Info::Routine312>([](KDObjectHandle definition) -> int16_t {
    const Object* d = ObjOf(definition, {kSymDefNode});
    if (!d) return -1;
    const Document& doc = Doc();
    const bool plan = HoldsPlanObjects(doc, d->id), solid = Holds3DObjects(doc, d->id);
    return int16_t(solid ? (plan ? 2 : 1) : 0);
  });

  for (short request : {short(1013), short(1012), short(3662)})
    host.Requests()[request] = [request](void*, void* out) {
      ++State().requests[request];
      if (out && request == 3662) *static_cast<uint8_t*>(out) = 0;
      if (out && request != 3662) *static_cast<int32_t*>(out) = 0;
      return true;
    };
}

HostPart partAutoHybrid("auto hybrid", &InstallAutoHybrid, 3);

int CmdAutoHybrid(Session& s, const std::vector<std::string>&) {
  const AutoHybridState& st = State();
  s.out << "auto hybrid: regenerated " << st.regenerated;
  for (const auto& [request, n] : st.requests) s.out << ", request " << request << " " << n;
  s.out << "\n";
  return 0;
}
SessionCommand autoHybridCmd("auto-hybrid", "auto-hybrid  Auto Hybrid regenerations and the requests around them",
                             &CmdAutoHybrid);

}  // namespace
}  // namespace ydhost
