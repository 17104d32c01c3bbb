// Gradient resources (type 120) and the smaller wide-interface operations of
// the record-driven commands: the document's units record, 3D moves, new
// extrudes, attached lists, the choice texts of a parametric format's pop-up
// parameters and the comparison of two working planes.
//
// A gradient keeps its segments in verts3, two points per segment: (spot,
// midpoint, 0) and the colour (red, green, blue), each a real 0..1. Segments
// are numbered from 1 in that order.
#include <cmath>
#include <cstring>

#include "HostUnits.h"
#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ydhost {
namespace {
using namespace routines;
using namespace YDFC::SDKOps;

constexpr int16_t kGradientNode = 120;

Object* Gradient(KDObjectHandle h) { return ObjOf(h, {kGradientNode}); }

int16_t SegmentCount(const Object& g) { return int16_t(g.verts3.size() / 2); }

KDObjectHandle CreateGradient(const TXString& name) {
  Document& doc = Doc();
  std::u16string wanted = Text(name);
  if (wanted.empty()) wanted = u"Gradient";
  if (doc.FindNamed(wanted)) wanted = doc.FreeNameLike(wanted);
  Object& g = doc.NewResource(kGradientNode, wanted);
  // A new gradient runs from black to white.
  g.verts3 = {WorldPt3{0, 0.5, 0}, WorldPt3{0, 0, 0}, WorldPt3{1, 0.5, 0}, WorldPt3{1, 1, 1}};
  return H(&g);
}

bool Unit(double v) { return std::isfinite(v) && v >= 0 && v <= 1; }

int16_t AddSegment(KDObjectHandle h, double spot, double mid, double r, double g, double b) {
  Object* o = Gradient(h);
  // Positions and components outside 0..1 make no segment.
  if (!o || !Unit(spot) || !Unit(mid) || !Unit(r) || !Unit(g) || !Unit(b) || SegmentCount(*o) >= 256) return 0;
  Object& changed = Change(o);
  changed.verts3.push_back(WorldPt3{spot, mid, 0});
  changed.verts3.push_back(WorldPt3{r, g, b});
  return SegmentCount(changed);
}

bool DeleteSegment(KDObjectHandle h, int16_t segment) {
  Object* o = Gradient(h);
  if (!o || segment < 1 || segment > SegmentCount(*o)) return false;
  Object& changed = Change(o);
  auto at = changed.verts3.begin() + 2 * (segment - 1);
  changed.verts3.erase(at, at + 2);
  return true;
}

// Numbers outside 1..count leave the out-values as they are.
bool GetSegment(KDObjectHandle h, int16_t segment, double& spot, double& mid, double& r, double& g, double& b) {
  Object* o = Gradient(h);
  if (!o || segment < 1 || segment > SegmentCount(*o)) return false;
  const WorldPt3& pos = o->verts3[2 * (segment - 1)];
  const WorldPt3& color = o->verts3[2 * (segment - 1) + 1];
  spot = pos.x, mid = pos.y, r = color.x, g = color.y, b = color.z;
  return true;
}

// The document's primary unit by its units per inch: a document counting
// in feet gives the length of an inch with the feet-and-inches kind (2),
// any other the length of its unit.
void DocumentUnits(void* record) {
  if (!record) return;
  auto* units = static_cast<HostDocumentUnits*>(record);
  double upi = 25.4;
  const auto& prefs = Doc().State().preferences;
  if (auto it = prefs.find(152); it != prefs.end() && it->second.size() == sizeof(double))
    std::memcpy(&upi, it->second.data(), sizeof(double));
  const bool feet = std::fabs(upi * 12 - 1) < 1e-9;
  units->unitLengthMM = feet ? 25.4 : (upi > 0 ? 25.4 / upi : 1);
  units->unitKind = feet ? 2 : 0;
  units->name = TXString(feet ? "'" : std::fabs(upi - 1) < 1e-12 ? "\"" : std::fabs(upi - 25.4) < 1e-12 ? "mm" : "");
}

template <class Info>
typename Info::Fn RoutineOf() {
  return reinterpret_cast<typename Info::Fn>(Host::Current()->Routines().Find(Info::selector));
}

// An extrude of a closed 2D shape: a copy of the shape becomes the profile
// of a new extrude from bottom up by height, and the shape stays where it
// is. Only a closed outline in plan is a shape here (a closed curve ends
// where it starts); anything else makes no extrude.
bool IsClosedShape(const Document& doc, const Object& o) {
  switch (o.type) {
    case kPolygonNode: case kPolylineNode: case kBoxNode: case kOvalNode: case 13:
    case kPieceWiseNurbsCurveNode: break;
    default: return false;
  }
  const geom::Path path = geom::Outline(doc, o);
  if (path.points.size() < 3) return false;
  for (const WorldPt& p : path.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const WorldPt &a = path.points.front(), &b = path.points.back();
  return path.closed || std::hypot(a.x - b.x, a.y - b.y) <= 1e-9 * (1 + std::hypot(a.x, a.y));
}
KDObjectHandle ExtrudeOfShape(KDObjectHandle shape, double bottom, double height) {
  Document& doc = Doc();
  const Object* source = Obj(shape);
  if (!source || !IsClosedShape(doc, *source) || !std::isfinite(bottom) || !std::isfinite(height)) return nullptr;
  auto create = RoutineOf<YDFC::Routines::Info::CreateExtrude>();
  auto add = RoutineOf<YDFC::Routines::Info::AddObjectToContainer>();
  double top = bottom + height;
  KDObjectHandle extrude = create && add ? create(&bottom, &top) : nullptr;
  Object* copy = extrude ? doc.Duplicate(source->id) : nullptr;
  if (!copy) {
    if (extrude) doc.Delete(Document::IdOf(extrude));
    return nullptr;
  }
  add(Document::HandleOf(copy->id), extrude);
  return extrude;
}

bool ChoiceText(const TXString& objectName, const TXString& parameterName, int16_t index, TXString& out) {
  Document& doc = Doc();
  Object* format = doc.Find(doc.FindNamed(Text(objectName)));
  if (!format || !format->format) return false;
  for (const FieldDef& f : format->format->fields) {
    if (f.name != Text(parameterName)) continue;
    // Choices count from 0, as the pop-up lists them; a choice without a
    // display text shows its universal name.
    if (index < 0 || size_t(index) >= f.choices.size()) return false;
    const auto& choice = f.choices[size_t(index)];
    out = TXString((choice.second.empty() ? choice.first : choice.second).c_str());
    return true;
  }
  return false;
}

// Two planes are one when their normals are parallel and the second's origin
// lies in the first (within a micron and a microradian).
bool Coplanar(const TransformMatrix& a, const TransformMatrix& b, TransformMatrix& scratch) {
  scratch = b;
  const double* na = a.mat[2];
  const double* nb = b.mat[2];
  const double cx = na[1] * nb[2] - na[2] * nb[1], cy = na[2] * nb[0] - na[0] * nb[2],
               cz = na[0] * nb[1] - na[1] * nb[0];
  const double la = std::sqrt(na[0] * na[0] + na[1] * na[1] + na[2] * na[2]);
  const double lb = std::sqrt(nb[0] * nb[0] + nb[1] * nb[1] + nb[2] * nb[2]);
  if (la == 0 || lb == 0) return false;
  if (std::sqrt(cx * cx + cy * cy + cz * cz) / (la * lb) > 1e-6) return false;
  const double dx = b.mat[3][0] - a.mat[3][0], dy = b.mat[3][1] - a.mat[3][1], dz = b.mat[3][2] - a.mat[3][2];
  return std::fabs(dx * na[0] + dy * na[1] + dz * na[2]) / la < 1e-3;
}

void InstallGradients(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateGradientResource>(&CreateGradient);
  sdk.On<CountGradientSegments>([](KDObjectHandle h) -> int16_t {
    Object* o = Gradient(h);
    return o ? SegmentCount(*o) : 0;
  });
  sdk.On<AddGradientSegment>(&AddSegment);
  sdk.On<DeleteGradientSegment>(&DeleteSegment);
  sdk.On<GetGradientSegment>(&GetSegment);
  sdk.On<GetDocumentUnits>(&DocumentUnits);
  sdk.On<GetDocumentUnitRecord>(&DocumentUnits);
  sdk.On<NoteObjectChange>([](KDObjectHandle) {});
  sdk.On<YDFC::SDKOps::MoveObject3D>([](KDObjectHandle h, double dx, double dy, double dz) {
    if (auto move = RoutineOf<YDFC::Routines::Info::MoveObject3D>()) move(h, &dx, &dy, &dz);
  });
  sdk.On<YDFC::SDKOps::CreateExtrude>([](double bottom, double top) -> KDObjectHandle {
    auto create = RoutineOf<YDFC::Routines::Info::CreateExtrude>();
    return create ? create(&bottom, &top) : nullptr;
  });
  sdk.On<YDFC::SDKOps::CreateExtrude_2>(&ExtrudeOfShape);
  // As the numbered routine answers (the drawing header's list included).
  sdk.On<GetFirstAuxObject>([](KDObjectHandle owner) -> KDObjectHandle {
    auto first = RoutineOf<YDFC::Routines::Info::FirstAuxObject>();
    return first ? first(owner) : nullptr;
  });
  sdk.On<GetParamChoiceText>(&ChoiceText);
  sdk.On<AreCoplanar>(&Coplanar);
}
HostPart partGradients("gradients and record-command geometry", &InstallGradients);

// gradient <name> (<spot> <red> <green> <blue>)...: a gradient resource with
// those segments (spots 0..1, colour components 0..255), for sessions whose
// commands colour by a gradient.
int CmdGradient(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 5 || (args.size() - 1) % 4 != 0) {
    s.Fail("usage: gradient <name> (<spot> <red> <green> <blue>)...");
    return 1;
  }
  std::vector<double> numbers;
  for (size_t i = 1; i < args.size(); ++i) {
    char* end = nullptr;
    const double v = std::strtod(args[i].c_str(), &end);
    if (!end || *end || !std::isfinite(v)) {
      s.Fail("gradient: not a number: " + args[i]);
      return 1;
    }
    numbers.push_back(i % 4 == 1 ? v : v / 255.0);
  }
  Document& doc = s.host.Doc();
  std::u16string name = FromUtf8(args[0]);
  if (doc.FindNamed(name)) {
    s.Fail("gradient: the name " + args[0] + " is taken");
    return 1;
  }
  Object& g = doc.NewResource(kGradientNode, name);
  g.verts3.clear();
  for (size_t i = 0; i + 3 < numbers.size(); i += 4) {
    if (!Unit(numbers[i]) || !Unit(numbers[i + 1]) || !Unit(numbers[i + 2]) || !Unit(numbers[i + 3])) {
      s.Fail("gradient: spots lie in 0..1 and colours in 0..255");
      return 1;
    }
    g.verts3.push_back(WorldPt3{numbers[i], 0.5, 0});
    g.verts3.push_back(WorldPt3{numbers[i + 1], numbers[i + 2], numbers[i + 3]});
  }
  s.out << "gradient " << args[0] << ": " << numbers.size() / 4 << " segments\n";
  return 0;
}
SessionCommand gradientCmd("gradient", "gradient <name> (<spot> <red> <green> <blue>)...  adds a gradient resource",
                           &CmdGradient);

}  // namespace
}  // namespace ydhost
