// The host's own "Door" and "Window": parametric types that an importer
// places and inserts into walls. Parameters: "UseSymDef" and "SymbolName"
// (the object shows the named symbol definition instead of its own
// drawing), "Width", "Height" and "Elevation" (the sill above the object's
// base, windows). Each regeneration draws, in the object's own frame (x
// along the wall, y across it), the opening's jambs in plan and a leaf: a
// door's leaf swung open with its arc, a window's glass line; in 3D the
// frame as a box a little deeper than the wall (200 mm when the object
// stands in no wall) from the elevation up to elevation + height. A named definition
// that exists replaces the drawing by one instance of it at the origin.
//
// "Ramp": a straight ramp from its origin along x, "Width" wide to its
// right (-y), rising by "Rise over Run" to "Height"; in plan its outline
// and the arrow of its way up, in 3D its sloped top with its sides down to
// the ground, or "Thickness" below the top for a solid ramp.
//
// PreparePluginObject makes a kind ready: the host's own kinds and the
// kinds of loaded modules answer true, and their formats exist afterwards.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ISDK.h"
#include "HostServices.h"
#include "RecordObjects.h"
#include "document/ParameterFields.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;

const std::u16string kDoor = u"Door", kWindow = u"Window";
constexpr double kFreeDepth = 200;
constexpr double kFrameProjection = 40;  // the frame stands out of both faces of its wall

Extensions::Parameter Field(const char16_t* name, int32_t type, const char16_t* value) {
  Extensions::Parameter p;
  p.name = name;
  p.fieldType = type;
  p.localizedName = name;
  p.defaultText = value;
  return p;
}

std::vector<Extensions::Parameter> InsertParameters(bool door) {
  return {Field(u"UseSymDef", kFieldBoolean, u"False"), Field(u"SymbolName", kFieldText, u""),
          Field(u"Width", kFieldReal, door ? u"900" : u"1200"), Field(u"Height", kFieldReal, door ? u"2100" : u"1200"),
          Field(u"Elevation", kFieldReal, door ? u"0" : u"900")};
}

const FieldValue* Param(const Document& doc, const Object& o, const char16_t* name) {
  return ParameterField(doc, o, name);
}
double Real(const Document& doc, const Object& o, const char16_t* name, double fallback) {
  const FieldValue* v = Param(doc, o, name);
  if (!v) return fallback;
  double r = v->type == kFieldReal ? v->real : std::atof(ToUtf8(v->text).c_str());
  return std::isfinite(r) ? r : fallback;
}
bool Flag(const Document& doc, const Object& o, const char16_t* name) {
  const FieldValue* v = Param(doc, o, name);
  return v && (v->type == kFieldBoolean ? v->boolean : v->text == u"True");
}

// The depth of the wall the object stands in.
double Depth(const Document& doc, const Object& o) {
  const Object* owner = o.links.owner ? doc.Find(o.links.owner) : nullptr;
  if (owner && (owner->type == kWallNode || owner->type == kRoundWallNode) && owner->wall &&
      owner->wall->thickness > 0)
    return owner->wall->thickness + kFrameProjection;
  return kFreeDepth;
}

void Polygon(Document& doc, const std::vector<WorldPt>& points, bool closed) {
  Object& p = doc.NewObject(kPolygonNode);
  for (const WorldPt& pt : points) p.verts.push_back(Vertex{pt});
  p.closed = closed;
}
WorldPt P(double x, double y) { return WorldPt{.y = y, .x = x}; }

// The frame: a box from x -w/2 to w/2, y -d/2 to d/2, z from the elevation
// up by the height.
void Frame(Document& doc, double w, double d, double bottom, double height) {
  Object& e = doc.NewObject(kExtrudeNode);
  e.bottom = bottom;
  e.top = bottom + height;
  const ObjectId id = e.id;
  Object& profile = doc.NewObject(kPolygonNode, id);
  profile.verts = {Vertex{P(-w / 2, -d / 2)}, Vertex{P(w / 2, -d / 2)}, Vertex{P(w / 2, d / 2)}, Vertex{P(-w / 2, d / 2)}};
  profile.closed = true;
}

int32_t Regenerate(KDObjectHandle handle, bool door) {
  Document& doc = Host::Current()->Doc();
  const Object* o = Obj(handle);
  if (!o) return -2;
  const double width = std::max(1.0, Real(doc, *o, u"Width", door ? 900 : 1200));
  const double height = std::max(1.0, Real(doc, *o, u"Height", door ? 2100 : 1200));
  const double elevation = Real(doc, *o, u"Elevation", door ? 0 : 900);
  const double depth = Depth(doc, *o);
  if (Flag(doc, *o, u"UseSymDef")) {
    const FieldValue* name = Param(doc, *o, u"SymbolName");
    const Object* def = name ? doc.Find(doc.FindNamed(name->text)) : nullptr;
    if (def && def->type == kSymDefNode && !doc.ListOf(def->id, ListKind::Members).empty()) {
      const ObjectId defId = def->id;
      Object& s = doc.NewObject(kSymbolNode);
      s.definition = defId;
      s.location = WorldPt3{0, 0, door ? 0 : elevation};
      return 0;
    }
  }
  const double w = width / 2, d = depth / 2;
  // Jambs across the wall at both sides of the opening.
  Polygon(doc, {P(-w, -d), P(-w, d)}, false);
  Polygon(doc, {P(w, -d), P(w, d)}, false);
  if (door) {
    // The leaf open a quarter turn from the hinge at (-w, d), and its swing.
    Polygon(doc, {P(-w, d), P(-w, d + width)}, false);
    Object& arc = doc.NewObject(kArcNode);
    arc.box = WorldRect{d + width, -w - width, d - width, -w + width};
    arc.startAngle = 0;
    arc.sweepAngle = 90;
  } else {
    Polygon(doc, {P(-w, 0), P(w, 0)}, false);
  }
  Frame(doc, width, depth, door ? 0 : elevation, height);
  return 0;
}

std::vector<Extensions::Parameter> RampParameters() {
  return {Field(u"Width", kFieldReal, u"1200"), Field(u"Rise over Run", kFieldText, u"0.08333333"),
          Field(u"Height", kFieldReal, u"500"), Field(u"Thickness", kFieldReal, u"0")};
}

void Poly3D(Document& doc, const std::vector<WorldPt3>& points) {
  Object& p = doc.NewObject(kPoly3DNode);
  p.verts3 = points;
  p.closed = true;
}

int32_t RegenerateRamp(KDObjectHandle handle) {
  Document& doc = Host::Current()->Doc();
  const Object* o = Obj(handle);
  if (!o) return -2;
  const double width = std::max(1.0, Real(doc, *o, u"Width", 1200));
  const double height = std::max(0.0, Real(doc, *o, u"Height", 500));
  const FieldValue* slopeText = Param(doc, *o, u"Rise over Run");
  double slope = slopeText ? std::atof(ToUtf8(slopeText->text).c_str()) : 0;
  if (!std::isfinite(slope) || slope <= 1e-9) slope = 1.0 / 12;
  const double length = height / slope;
  const double thickness = Real(doc, *o, u"Thickness", 0);
  Polygon(doc, {P(0, 0), P(length, 0), P(length, -width), P(0, -width)}, true);
  Polygon(doc, {P(0, -width / 2), P(length, -width / 2)}, false);
  Polygon(doc, {P(length - width / 4, -width / 4), P(length, -width / 2), P(length - width / 4, -3 * width / 4)}, false);
  auto low = [&](double x) { return thickness > 0 ? std::max(0.0, x * slope - thickness) : 0.0; };
  // The top, then the two sides and the high end.
  Poly3D(doc, {{0, 0, 0}, {length, 0, height}, {length, -width, height}, {0, -width, 0}});
  Poly3D(doc, {{0, 0, 0}, {length, 0, height}, {length, 0, low(length)}});
  Poly3D(doc, {{0, -width, 0}, {length, -width, height}, {length, -width, low(length)}});
  Poly3D(doc, {{length, 0, height}, {length, -width, height}, {length, -width, low(length)}, {length, 0, low(length)}});
  return 0;
}

void InstallBuildingInserts(Host& host) {
  Extensions& extensions = Extensions::Of(host);
  extensions.builtInTypes[FoldCase(kDoor)] = [](KDObjectHandle h) { return Regenerate(h, true); };
  extensions.builtInTypes[FoldCase(kWindow)] = [](KDObjectHandle h) { return Regenerate(h, false); };
  extensions.builtInParameters[FoldCase(kDoor)] = InsertParameters(true);
  extensions.builtInParameters[FoldCase(kWindow)] = InsertParameters(false);
  extensions.builtInTypes[FoldCase(u"Ramp")] = &RegenerateRamp;
  extensions.builtInParameters[FoldCase(u"Ramp")] = RampParameters();
  host.SDK().On<Op::PreparePluginObject>([&host](const TXString& universalName, bool) {
    Extensions& e = Extensions::Of(host);
    const std::u16string name = Text(universalName);
    if (!e.FindByName(IID_ExtensionKindParametric, name) && !e.builtInTypes.count(FoldCase(name))) return false;
    return e.DefineParametric(name) != nullptr;
  });
}
HostPart partBuildingInserts("building inserts", &InstallBuildingInserts, 3);

}  // namespace
}  // namespace ydhost
