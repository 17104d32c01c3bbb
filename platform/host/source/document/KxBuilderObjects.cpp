// What the KX object builder asks of the host beyond the document's own
// routines: bilinear NURBS patches, text widths, stacking places, object
// tags, solids made from extrudes, the parametric object's own group, type
// traits, and result codes of the solid operations.
//
// Result codes of the solid union and subtraction (routines 340 and 341):
// 0 success; 2 an operand that encloses no volume (an open or flat
// profile); 3 a missing, repeated or non-solid operand (neither an extrude
// nor a solid); 20 an operation whose result has no volume (the result is
// then not kept). The KX library shows them as its errors 44 to 52.
#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/SolidMeshes.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"

namespace ydhost {
uint32_t KindTraits(int16_t type);
namespace {
using namespace routines;
using namespace YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

constexpr int16_t kNurbsSurfaceNode = 113;
// Object tags and the text box width live among the object variables, under
// numbers the host keeps for itself (negative ones are never a selector of
// the routines).
constexpr int16_t kTagVariable = -2101;
constexpr int16_t kTextWidthVariable = -2102;

template <class T>
void StoreValue(Object* o, int16_t number, const T& value) {
  Value v;
  v.code = 0;
  v.bytes.resize(sizeof(T));
  std::memcpy(v.bytes.data(), &value, sizeof(T));
  Change(o).variables[number] = std::move(v);
}
template <class T>
bool LoadValue(const Object* o, int16_t number, T& out) {
  auto it = o->variables.find(number);
  if (it == o->variables.end() || it->second.bytes.size() != sizeof(T)) return false;
  std::memcpy(&out, it->second.bytes.data(), sizeof(T));
  return true;
}

bool SolidLike(const Object* o) { return o && (o->type == kExtrudeNode || o->type == kCSGTreeNode); }

// The four corners of an object's box, turned with a text: top-left,
// top-right, bottom-right, bottom-left. A text's box is the one its bounds
// and the plan view use (placed by its justification and alignment).
Info::GetObjectBounds::Fn gBounds = nullptr;
bool BoxCorners(KDObjectHandle h, void* extent) {
  Object* o = Obj(h);
  auto* corners = static_cast<WorldPt*>(extent);
  if (!o || !corners) return false;
  auto pt = [](double x, double y) {
    WorldPt p;
    p.x = x, p.y = y;
    return p;
  };
  if (o->type == kTextNode) {
    const geom::TextExtent e = geom::TextBox(*o);
    const WorldPt k = geom::TextBoxCorner(*o);
    double a = (o->text ? o->text->angle : 0) * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const WorldPt at = pt(o->location.x, o->location.y);
    const WorldPt local[4] = {pt(k.x, k.y), pt(k.x + e.width, k.y), pt(k.x + e.width, k.y - e.height),
                              pt(k.x, k.y - e.height)};
    for (int i = 0; i < 4; ++i)
      corners[i] = pt(at.x + local[i].x * c - local[i].y * s, at.y + local[i].x * s + local[i].y * c);
    return true;
  }
  WorldRect b;
  if (!gBounds || !gBounds(h, &b)) return false;
  corners[0] = pt(b.left, b.top), corners[1] = pt(b.right, b.top);
  corners[2] = pt(b.right, b.bottom), corners[3] = pt(b.left, b.bottom);
  return true;
}

// Routine 250 replaces the whole text of a text object by the UTF-16 units
// of a memory handle (the count is not used); false for a null handle or a
// non-text object. The caller locks the handle first: one that is not
// locked could move while the host reads it, which the log reports.
Info::InsertTextCharacters::Fn gInsertChars = nullptr;
Info::DeleteTextCharacters::Fn gDeleteChars = nullptr;
bool SetTextFromHandle(KDObjectHandle h, int32_t, JDHandle chars) {
  Object* o = ObjOf(h, {kTextNode});
  if (!o || !chars || !gInsertChars || !gDeleteChars) return false;
  if (IsMemoryHandle(chars) && !IsMemoryHandleLocked(chars))
    Host::Current()->Violation("routine 250 with a memory handle the caller has not locked");
  const auto* units = static_cast<const char16_t*>(*reinterpret_cast<void**>(chars));
  size_t bytes = 0;
  if (auto size = Host::Current()->Routines().Get<Info::GetHandleSize>()) size(chars, &bytes);
  if (!units && bytes) return false;
  std::u16string text(units, units + bytes / 2);
  while (!text.empty() && text.back() == 0) text.pop_back();
  int32_t old = o->text ? int32_t(o->text->chars.size()) : 0;
  if (!gInsertChars(h, old, TXString(text), 0)) return false;
  gDeleteChars(h, 0, old);
  return true;
}

Info::AddSolid::Fn gUnite = nullptr;
Info::Routine341::Fn gSubtract = nullptr;
Info::GetCustomObjectProfileGroup::Fn gProfileGroup = nullptr;

int16_t Checked(Info::AddSolid::Fn operation, KDObjectHandle a, KDObjectHandle b, KDObjectHandle* result) {
  if (result) *result = nullptr;
  Object* oa = Obj(a);
  Object* ob = Obj(b);
  if (!oa || !ob || !result || a == b || !operation || !SolidLike(oa) || !SolidLike(ob)) return 3;
  Document& doc = Doc();
  if (!SolidHasVolume(doc, oa->id) || !SolidHasVolume(doc, ob->id)) return 2;
  int16_t code = operation(a, b, result);
  if (code != 0 || !*result) return code ? code : int16_t(3);
  if (!SolidHasVolume(doc, Document::IdOf(*result))) {
    doc.Delete(Document::IdOf(*result));
    *result = nullptr;
    return 20;
  }
  return 0;
}
int16_t Unite(KDObjectHandle a, KDObjectHandle b, KDObjectHandle* result) { return Checked(gUnite, a, b, result); }
int16_t Subtract(KDObjectHandle a, KDObjectHandle b, KDObjectHandle* result) {
  return Checked(gSubtract, a, b, result);
}

void InstallKxBuilderObjects(Host& host) {
  gUnite = host.Routines().Get<Info::AddSolid>();
  gSubtract = host.Routines().Get<Info::Routine341>();
  gProfileGroup = host.Routines().Get<Info::GetCustomObjectProfileGroup>();
  gBounds = host.Routines().Get<Info::GetObjectBounds>();
  YD_ROUTINE_SET(host, Routine1254, BoxCorners);
  gInsertChars = host.Routines().Get<Info::InsertTextCharacters>();
  gDeleteChars = host.Routines().Get<Info::DeleteTextCharacters>();
  YD_ROUTINE_SET(host, SetTextFromHandle, SetTextFromHandle);
  YD_ROUTINE_SET(host, AddSolid, Unite);
  YD_ROUTINE_SET(host, Routine341, Subtract);

  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateNurbsSurface>([](int32_t u, int32_t v, int32_t du, int32_t dv) -> KDObjectHandle {
    // Bilinear patches only: two control points and degree 1 each way.
    if (u != 2 || v != 2 || du != 1 || dv != 1) return nullptr;
    Object& o = Doc().NewObject(kNurbsSurfaceNode);
    o.verts3.assign(4, WorldPt3{0, 0, 0});
    return H(&o);
  });
  sdk.On<SetNurbsSurfacePoint>([](KDObjectHandle h, int32_t i, int32_t j, const WorldPt3& pt) {
    Object* o = ObjOf(h, {kNurbsSurfaceNode});
    if (!o || i < 0 || i > 1 || j < 0 || j > 1 || o->verts3.size() != 4) return false;
    Change(o).verts3[size_t(i * 2 + j)] = pt;
    return true;
  });
  // A text without a fixed width is as wide as its characters at its size
  // (0.6 of the size per character, as the host's text bounds measure it).
  sdk.On<GetTextWidth>([](KDObjectHandle h, double& width) {
    Object* o = ObjOf(h, {kTextNode});
    if (!o) return false;
    if (LoadValue(o, kTextWidthVariable, width)) return true;
    double size = (o->text && !o->text->runs.empty()) ? o->text->runs[0].size : 12;
    size_t chars = o->text ? o->text->chars.size() : 0;
    width = double(chars) * size * 0.6;
    return true;
  });
  sdk.On<SetTextWidth>([](KDObjectHandle h, double width) {
    if (Object* o = ObjOf(h, {kTextNode})) StoreValue(o, kTextWidthVariable, width);
  });
  sdk.On<GetNeighbourObject>([](KDObjectHandle h) -> KDObjectHandle {
    Object* o = Obj(h);
    return o && o->links.next ? H(o->links.next) : nullptr;
  });
  // The new object takes the reference's stacking place and stands directly
  // in front of it: right after it in its list, which the plan view draws
  // from its first object on, so that the next object is the one in front.
  // The routine table's account of routine 111 calls the place after a
  // reference the place behind it (a list running toward the back); the
  // account of the conversion sinks, which put each new contour at the
  // last one's place with this operation and then walk their runs with
  // the next object toward the front in the order the contours came, says
  // what this operation does to the list, and the operation follows it.
  sdk.On<InsertObjectAt>([](KDObjectHandle h, KDObjectHandle neighbour) {
    Object* o = Obj(h);
    Object* n = Obj(neighbour);
    if (!o || !n || o == n || n->links.list == ListKind::None) return;
    Doc().LinkAfter(o->id, n->id);
  });
  sdk.On<GetObjectTag>([](KDObjectHandle h) -> int32_t {
    int32_t tag = 0;
    if (Object* o = Obj(h)) LoadValue(o, kTagVariable, tag);
    return tag;
  });
  sdk.On<SetObjectTag>([](KDObjectHandle h, int32_t tag) {
    if (Object* o = Obj(h)) StoreValue(o, kTagVariable, tag);
  });
  sdk.On<ConvertToGenericSolid>([](KDObjectHandle h) -> KDObjectHandle {
    Object* o = Obj(h);
    if (!SolidLike(o)) return nullptr;
    Document& doc = Doc();
    if (!SolidHasVolume(doc, o->id)) return nullptr;
    ObjectId source = o->id;
    Object& solid = doc.NewObject(kCSGTreeNode);
    ObjectId id = solid.id;
    Own(solid.solid).operation = 0;
    doc.Unlink(id);
    if (Object* copy = doc.Duplicate(source)) doc.LinkAtEnd(copy->id, id, ListKind::Members);
    return H(id);
  });
  sdk.On<GetParametricSubgroup>([](KDObjectHandle pio) -> KDObjectHandle {
    if (!ObjOf(pio, {kParametricNode}) || !gProfileGroup) return nullptr;
    return gProfileGroup(pio, 0);
  });
  sdk.On<GetObjectTypeTraits>([](int16_t type) -> uint32_t {
    // 1: objects of the kind carry a class (every kind drawn in a layer).
    return (DrawnObjectType(type) ? 1u : 0u) | KindTraits(type);
  });
}

// After the solids' wrappers, whose routines it checks.
HostPart partKxBuilderObjects("kx builder objects", &InstallKxBuilderObjects, 2);

}  // namespace

// The traits of a kind apart from its class bit.
uint32_t KindTraits(int16_t type) {
  // 0x100: a kind that lies on a plane (line work, text, loci); symbols
  // and plug-in objects decide that per instance, not by their type.
  constexpr uint32_t kPlanar = 0x100;
  switch (type) {
    case kBoxNode:
    case kPolygonNode:
    case kTextNode:
      return 2 | kPlanar;
    case kSymbolNode:
    case kParametricNode:
      return 2;
    case kGroupNode:
      return 2 | 4;
    case kOvalNode:
      return 2 | 8 | kPlanar;
    // 8, 0x20 and 0x80 together: a kind whose ends carry arrowheads.
    case kArcNode:
    case kPolylineNode:
      return 2 | 8 | 0x20 | 0x80 | kPlanar;
    // 16: a kind with attributes of its own in space (extrusions and
    // sweeps), which neither lies on a plane nor becomes a polygon.
    case kExtrudeNode:
    case kSweepNode:
    case 38:
      return 16;
    case kLineNode:
    case kLocusNode:
    case 8:
    case 13:
    case 14:
    case 22:
    case 56:
    case 63:
      return kPlanar;
    default:
      return 0;
  }
}
}  // namespace ydhost
