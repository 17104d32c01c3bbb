// What the attribute-transfer tool asks of the host for walls, slabs, roofs
// and fills:
//
// - the component services (IWallComponents, ISlabComponents,
//   IComponentObject) over the components the host keeps: a wall's own
//   component list, and for slabs, roofs and the document's default
//   objects a list kept in the object's tagged data; each list with one
//   32-bit list setting. A service works on a copy from Bind to Commit.
// - the document's default wall, slab and roof objects (types 127, 107 and
//   102), attached to the drawing header the first time one is looked for;
// - the objects inserted in a wall (its symbol breaks), reported as the
//   wall's part under the cursor (part kind 6), listed for a wall, and
//   offered for highlighting (requests 4120 to 4122);
// - the mapping points of pattern-like fills and the fill kind (object
//   property 696: 0 none, 1 solid, 2 pattern, 4 hatch, 5 gradient, 6 image,
//   7 tile);
// - host variables 528 and 534: the default fill and whether it follows
//   the class.
//
// Session command: structure-components (the lists of an object).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <ostream>
#include <vector>

#include "HostServices.h"
#include "IComponentServices.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "TXGenericArray.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {

namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;

constexpr int16_t kDefaultWall = 127, kDefaultSlab = 107, kDefaultRoof = 102;
constexpr int16_t kSlabType = 86, kRoofType = 83, kRoofOrSlab = 71;
constexpr int16_t kHatch = 66, kTile = 108, kImage = 119, kGradient = 120;
// Components kept in tagged data: entry i the component i, entry -1 the
// count, entry -2 the list setting.
constexpr OSType kComponentsTag = MakeOSType("ydCP");
constexpr int32_t kCountEntry = -1, kSettingEntry = -2;
constexpr OSType kMappingTag = MakeOSType("ydFM");

int16_t ShortProperty(KDObjectHandle h, int16_t n) {
  const auto* get = Host::Current()->SDK().Get<Op::GetObjectProperty>();
  TaggedValueRecord r;
  r.type = -1;
  if (!get || !(*get)(h, n, &r)) return 0;
  int16_t v = 0;
  if (r.type == kTaggedShort) std::memcpy(&v, r.value, sizeof v);
  if (r.type == kTaggedLong) {
    int32_t l = 0;
    std::memcpy(&l, r.value, sizeof l);
    v = int16_t(l);
  }
  if (r.type == kTaggedByte || r.type == kTaggedBool) v = r.value[0];
  return v;
}

bool IsWall(const Object& o) { return o.type == kWallNode || o.type == kRoundWallNode; }
bool IsSlab(const Object& o) { return o.type == kSlabType && ShortProperty(H(&o), 1165) == 459; }
bool IsRoof(const Object& o) {
  return o.type == kRoofType || (o.type == kRoofOrSlab && ShortProperty(H(&o), 172) == 1);
}

// One component as bytes: the name's length and characters, then the
// fixed fields.
struct FixedFields {
  double width;
  int32_t value1405;
  uint8_t value1419;
  int32_t fill;
  int16_t fillFore, fillBack;
  uint8_t sides1422[2];
  int16_t pens[4];
  uint8_t sides1085[2];
  int32_t sideValues[2];
};
std::vector<uint8_t> Encode(const StructureComponent& c) {
  const std::u16string name = Text(c.name);
  FixedFields f{c.width,    c.value1405, c.value1419, c.fill, c.fillFore, c.fillBack, {c.sides1422[0], c.sides1422[1]},
                {c.pens[0], c.pens[1],   c.pens[2],   c.pens[3]},       {c.sides1085[0], c.sides1085[1]},
                {c.sideValues[0], c.sideValues[1]}};
  const uint32_t n = uint32_t(name.size());
  std::vector<uint8_t> bytes(sizeof n + n * sizeof(char16_t) + sizeof f);
  std::memcpy(bytes.data(), &n, sizeof n);
  std::memcpy(bytes.data() + sizeof n, name.data(), n * sizeof(char16_t));
  std::memcpy(bytes.data() + sizeof n + n * sizeof(char16_t), &f, sizeof f);
  return bytes;
}
bool Decode(const std::vector<uint8_t>& bytes, StructureComponent& c) {
  uint32_t n = 0;
  if (bytes.size() < sizeof n) return false;
  std::memcpy(&n, bytes.data(), sizeof n);
  FixedFields f;
  if (n > (bytes.size() - sizeof n) / sizeof(char16_t) || bytes.size() != sizeof n + n * sizeof(char16_t) + sizeof f)
    return false;
  std::u16string name(n, u'\0');
  std::memcpy(name.data(), bytes.data() + sizeof n, n * sizeof(char16_t));
  std::memcpy(&f, bytes.data() + sizeof n + n * sizeof(char16_t), sizeof f);
  SetText(c.name, name);
  c.width = f.width, c.value1405 = f.value1405, c.value1419 = f.value1419, c.fill = f.fill;
  c.fillFore = f.fillFore, c.fillBack = f.fillBack;
  std::memcpy(c.sides1422, f.sides1422, 2);
  std::memcpy(c.pens, f.pens, sizeof c.pens);
  std::memcpy(c.sides1085, f.sides1085, 2);
  std::memcpy(c.sideValues, f.sideValues, sizeof c.sideValues);
  return true;
}

struct StoredList {
  std::vector<StructureComponent> components;
  int32_t setting = 0;
};

// The list as the host keeps it for the object.
StoredList ReadList(const Object& o) {
  StoredList list;
  list.setting = wrappers::TaggedOr<int32_t>(o, kComponentsTag, kSettingEntry, 0);
  if (IsWall(o)) {
    const auto* sides = Host::Current()->SDK().Get<Op::GetComponentSideValues>();
    if (!o.wall) return list;
    for (size_t i = 0; i < o.wall->components.size(); ++i) {
      const WallComponent& w = o.wall->components[i];
      StructureComponent c;
      SetText(c.name, w.name);
      c.width = w.width, c.value1405 = w.value1405, c.value1419 = w.value1419, c.fill = w.fill;
      c.fillFore = w.fillFore, c.fillBack = w.fillBack;
      std::memcpy(c.sides1422, w.sides1422, 2);
      std::memcpy(c.pens, w.pens, sizeof c.pens);
      std::memcpy(c.sides1085, w.sides1085, 2);
      if (sides) (*sides)(H(&o), int16_t(i), &c.sideValues[0], &c.sideValues[1]);
      list.components.push_back(c);
    }
    return list;
  }
  const int32_t count = wrappers::TaggedOr<int32_t>(o, kComponentsTag, kCountEntry, 0);
  auto t = o.tagged.find(kComponentsTag);
  for (int32_t i = 0; i < count && t != o.tagged.end(); ++i) {
    auto e = t->second.items.find(i);
    StructureComponent c;
    if (e == t->second.items.end() || !Decode(e->second.bytes, c)) break;
    list.components.push_back(c);
  }
  return list;
}

void WriteList(ObjectId id, const StoredList& list) {
  Document& doc = Doc();
  const Object* o = doc.Find(id);
  if (!o) return;
  if (IsWall(*o)) {
    std::vector<WallComponent> own;
    for (const StructureComponent& c : list.components) {
      WallComponent w;
      w.name = Text(c.name);
      w.width = c.width, w.value1405 = c.value1405, w.value1419 = c.value1419, w.fill = c.fill;
      w.fillFore = c.fillFore, w.fillBack = c.fillBack;
      std::memcpy(w.sides1422, c.sides1422, 2);
      std::memcpy(w.pens, c.pens, sizeof w.pens);
      std::memcpy(w.sides1085, c.sides1085, 2);
      own.push_back(w);
    }
    Own(doc.Change(id).wall).components = own;
    if (const auto* sides = Host::Current()->SDK().Get<Op::SetComponentSideValues>())
      for (size_t i = 0; i < list.components.size(); ++i)
        (*sides)(H(id), int16_t(i), list.components[i].sideValues[0], list.components[i].sideValues[1]);
  } else {
    TaggedArray& t = doc.Change(id).tagged[kComponentsTag];
    for (auto it = t.items.begin(); it != t.items.end();) it = it->first >= 0 ? t.items.erase(it) : std::next(it);
    for (size_t i = 0; i < list.components.size(); ++i) t.items[int32_t(i)].bytes = Encode(list.components[i]);
    wrappers::WriteTagged(doc, id, kComponentsTag, kCountEntry, int32_t(list.components.size()));
  }
  wrappers::WriteTagged(doc, id, kComponentsTag, kSettingEntry, list.setting);
}

// One service: which objects it takes, and the bound object's working copy.
template <class Interface>
class ComponentService : public HostCounted<Interface> {
 public:
  using Takes = bool (*)(const Object&);
  explicit ComponentService(Takes takes) : fTakes(takes) {}
  bool Bind(KDObjectHandle object) override {
    const Object* o = Obj(object);
    fBound = o && fTakes(*o) ? o->id : 0;
    if (fBound) fList = ReadList(*o);
    return fBound != 0;
  }
  bool GetComponent(int16_t index, StructureComponent& out) override {
    if (!Bound() || index < 0 || size_t(index) >= fList.components.size()) return false;
    out = fList.components[size_t(index)];
    return true;
  }
  bool ReplaceComponents(const StructureComponent* list, int16_t count) override {
    if (!Bound() || count < 0 || (count && !list)) return false;
    fList.components.assign(list, list + count);
    return true;
  }
  int32_t GetListSetting() override { return Bound() ? fList.setting : 0; }
  void SetListSetting(int32_t value) override {
    if (Bound()) fList.setting = value;
  }
  bool Commit() override {
    if (!Bound()) return false;
    WriteList(fBound, fList);
    return true;
  }

 protected:
  bool Accepts(const Object& o) const { return fTakes(o); }

 private:
  // The bound object may have gone since Bind.
  bool Bound() const { return fBound && Doc().Find(fBound); }
  Takes fTakes;
  ObjectId fBound = 0;
  StoredList fList;
};

bool WallKind(const Object& o) { return IsWall(o) || o.type == kDefaultWall; }
bool SlabKind(const Object& o) { return IsSlab(o); }
bool ComponentObjectKind(const Object& o) { return IsRoof(o) || o.type == kDefaultSlab || o.type == kDefaultRoof; }

class ComponentObject final : public ComponentService<IComponentObject> {
 public:
  ComponentObject() : ComponentService(&ComponentObjectKind) {}
  bool HandlesObject(KDObjectHandle object) override {
    const Object* o = Obj(object);
    return o && Accepts(*o);
  }
};

// The default wall, slab and roof objects on the header, made when missing.
void EnsureDefaultObjects(Document& doc) {
  const ObjectId header = doc.Header();
  for (int16_t type : {kDefaultWall, kDefaultSlab, kDefaultRoof}) {
    bool found = false;
    for (ObjectId id : doc.ListOf(header, ListKind::Aux))
      if (const Object* a = doc.Find(id); a && a->type == type) found = true;
    if (!found) doc.LinkAtEnd(doc.NewObject(type).id, header, ListKind::Aux);
  }
}

// The objects inserted in a wall: its symbol breaks, in order.
std::vector<KDObjectHandle> WallParts(const Object& wall) {
  std::vector<KDObjectHandle> parts;
  if (!IsWall(wall) || !wall.wall) return parts;
  for (const WallBreak& b : wall.wall->breaks) {
    KDObjectHandle h = nullptr;
    if (b.kind != 1 || b.data.size() < sizeof h) continue;
    std::memcpy(&h, b.data.data(), sizeof h);
    if (Doc().IsValid(h)) parts.push_back(h);
  }
  return parts;
}

bool Holds(const Object& o, const WorldPt& p) {
  WorldRect box;
  if (!geom::Bounds(Doc(), o, box)) return false;
  return p.x >= std::min(box.left, box.right) && p.x <= std::max(box.left, box.right) &&
         p.y >= std::min(box.top, box.bottom) && p.y <= std::max(box.top, box.bottom);
}

// The wall under the cursor and the index of its part there (-1: none).
// The object hit may be the wall or one of the objects inserted in it.
struct WallHit {
  const Object* wall = nullptr;
  int32_t part = -1;
};
WallHit WallUnderCursor(KDObjectHandle hit) {
  WallHit found;
  const ToolState& tool = ToolState::Of(*Host::Current());
  const Object* o = Obj(hit);
  if (!o || !tool.hasCurrent) return found;
  const WorldPt at{tool.current.y, tool.current.x};
  auto partAt = [&](const Object& wall) {
    const std::vector<KDObjectHandle> parts = WallParts(wall);
    for (size_t i = 0; i < parts.size(); ++i)
      if (const Object* p = Obj(parts[i]); p && Holds(*p, at)) return int32_t(i);
    return int32_t(-1);
  };
  if (IsWall(*o)) return WallHit{o, partAt(*o)};
  for (ObjectId id : Doc().ListOf(Doc().State().activeLayer, ListKind::Members)) {
    const Object* w = Doc().Find(id);
    if (!w || !IsWall(*w)) continue;
    const std::vector<KDObjectHandle> parts = WallParts(*w);
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i] == hit) return WallHit{w, int32_t(i)};
  }
  return found;
}

KDObjectHandle HitUnderCursor() {
  KDObjectHandle object = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  if (const auto* under = Host::Current()->SDK().Get<Op::GetObjectUnderCursor_2>()) (*under)(object, part, extra);
  return object;
}

// Fill kind of an object: by its fill, a resource fill by its resource.
int16_t FillKind(const Object& o) {
  const int32_t pattern = o.attrs.fillPattern;
  if (pattern == 0) return 0;
  if (pattern == 1) return 1;
  if (pattern > 1) return 2;
  const Object* r = Doc().Find(ObjectId(-int64_t(pattern)));
  switch (r ? r->type : 0) {
    case kHatch: return 4;
    case kGradient: return 5;
    case kImage: return 6;
    case kTile: return 7;
    default: return 0;
  }
}
bool PatternLike(const Object& o) {
  const int16_t k = FillKind(o);
  return k >= 4 && k <= 7;
}

bool SetMappingPoint(KDObjectHandle h, int32_t which, const WorldPt& p) {
  const Object* o = Obj(h);
  if (!o || !PatternLike(*o) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  wrappers::WriteTagged(Doc(), o->id, kMappingTag, which, p);
  return true;
}

void InstallStructureComponents(Host& host) {
  SDKHandlers& sdk = host.SDK();
  {
    static ComponentService<IWallComponents> walls(&WallKind);
    static ComponentService<ISlabComponents> slabs(&SlabKind);
    static ComponentObject objects;
    host.AddService(IID_IWallComponents, &walls);
    host.AddService(IID_ISlabComponents, &slabs);
    host.AddService(IID_IComponentObject, &objects);
  }
  sdk.On<Op::GetComponentCount>([](KDObjectHandle h) -> int16_t {
    const Object* o = Obj(h);
    if (!o) return 0;
    // Walls and roof styles keep their components in their wall data;
    // slabs, roofs and the default objects in their tagged list.
    if (IsWall(*o) || o->wall) return int16_t(o->wall ? o->wall->components.size() : 0);
    return int16_t(ReadList(*o).components.size());
  });
  if (const auto* previous = sdk.Get<Op::FindAuxObjectOfType>()) {
    auto before = *previous;
    sdk.On<Op::FindAuxObjectOfType>([before](KDObjectHandle owner, int16_t type) {
      if (Obj(owner) && Document::IdOf(owner) == Doc().Header() &&
          (type == kDefaultWall || type == kDefaultSlab || type == kDefaultRoof))
        EnsureDefaultObjects(Doc());
      return before(owner, type);
    });
  }
  // Wall parts.
  sdk.On<Op::GetWallSubObjects>([](KDObjectHandle wall, TXGenericArray<KDObjectHandle>& out) {
    out.Clear();
    const Object* w = Obj(wall);
    if (!w) return;
    for (KDObjectHandle h : WallParts(*w)) out.Append(h);
  });
  if (const auto* previous = sdk.Get<Op::GetObjectUnderCursorPart>()) {
    auto before = *previous;
    sdk.On<Op::GetObjectUnderCursorPart>([before](KDObjectHandle& object, int16_t& part, KDObjectHandle& sub) {
      before(object, part, sub);
      const WallHit hit = WallUnderCursor(object);
      if (!hit.wall || hit.part < 0) return;
      object = H(hit.wall);
      part = 6;
      sub = WallParts(*hit.wall)[size_t(hit.part)];
    });
  }
  // 4120: the index of the part of the wall under the cursor (in: where to
  // start, -1 the first; out: -1 none). 4121: the part at an index. 4122:
  // whether the part at an index can be highlighted (a visible object).
  host.Requests()[4120] = [](void* in, void* out) {
    auto* index = static_cast<int32_t*>(out ? out : in);
    if (!index) return false;
    const int32_t from = *index;
    const WallHit hit = WallUnderCursor(HitUnderCursor());
    *index = hit.wall && hit.part >= 0 && hit.part > from ? hit.part : -1;
    return true;
  };
  auto partAt = [](int32_t index) -> KDObjectHandle {
    const WallHit hit = WallUnderCursor(HitUnderCursor());
    if (!hit.wall || index < 0) return nullptr;
    const std::vector<KDObjectHandle> parts = WallParts(*hit.wall);
    return size_t(index) < parts.size() ? parts[size_t(index)] : nullptr;
  };
  host.Requests()[4121] = [partAt](void* in, void* out) {
    if (!in || !out) return false;
    *static_cast<KDObjectHandle*>(out) = partAt(*static_cast<const int32_t*>(in));
    return *static_cast<KDObjectHandle*>(out) != nullptr;
  };
  host.Requests()[4122] = [partAt](void* in, void*) {
    const Object* o = in ? Obj(partAt(*static_cast<const int32_t*>(in))) : nullptr;
    return o && o->visible;
  };
  // Fill mapping.
  sdk.On<Op::GetFillMappingPoints>([](KDObjectHandle h, WorldPt& p1, WorldPt& p2, WorldPt& p3) {
    const Object* o = Obj(h);
    WorldRect box;
    if (!o || !PatternLike(*o) || !geom::Bounds(Doc(), *o, box)) return false;
    // Unset points lie on the object's box: its lower left corner, the
    // lower right and the upper left.
    p1 = wrappers::TaggedOr(*o, kMappingTag, 1, WorldPt{box.bottom, box.left});
    p2 = wrappers::TaggedOr(*o, kMappingTag, 2, WorldPt{box.bottom, box.right});
    p3 = wrappers::TaggedOr(*o, kMappingTag, 3, WorldPt{box.top, box.left});
    return true;
  });
  sdk.On<Op::SetFillMappingPoint1>([](KDObjectHandle h, const WorldPt& p) { return SetMappingPoint(h, 1, p); });
  sdk.On<Op::SetFillMappingPoint2>([](KDObjectHandle h, const WorldPt& p) { return SetMappingPoint(h, 2, p); });
  sdk.On<Op::SetFillMappingPoint3>([](KDObjectHandle h, const WorldPt& p) { return SetMappingPoint(h, 3, p); });
  if (const auto* previous = sdk.Get<Op::GetObjectProperty>()) {
    auto before = *previous;
    sdk.On<Op::GetObjectProperty>([before](KDObjectHandle h, int16_t property, void* value) {
      const Object* o = property == 696 && value ? Obj(h) : nullptr;
      if (!o) return before(h, property, value);
      TaggedValueRecord r;
      r.type = kTaggedShort;
      const int16_t kind = FillKind(*o);
      std::memcpy(r.value, &kind, sizeof kind);
      std::memcpy(value, &r, sizeof r);
      return true;
    });
  }
  // Host variables 528 (the default fill, 32-bit) and 534 (the default fill
  // follows the class; a switch, passed as a 64-bit value).
  {
    SDKHandlers::Handler<Op::SetHostVariable> setBefore;
    if (const auto* previous = sdk.Get<Op::SetHostVariable>()) setBefore = *previous;
    sdk.On<Op::SetHostVariable>([setBefore](short number, const void* value) {
      if ((number == 528 || number == 534) && !value) return false;
      if (number == 528) {
        int32_t pattern = 0;
        std::memcpy(&pattern, value, sizeof pattern);
        Attributes& d = Doc().ChangeState().defaults;
        d.fillPattern = pattern;
        return true;
      }
      if (number == 534) {
        int64_t on = 0;
        std::memcpy(&on, value, sizeof on);
        Attributes& d = Doc().ChangeState().defaults;
        d.byClass = on ? uint8_t(d.byClass | kFillPatternByClass) : uint8_t(d.byClass & ~kFillPatternByClass);
        return true;
      }
      return setBefore ? setBefore(number, value) : false;
    });
    SDKHandlers::Handler<Op::GetHostVariable> getBefore;
    if (const auto* previous = sdk.Get<Op::GetHostVariable>()) getBefore = *previous;
    sdk.On<Op::GetHostVariable>([getBefore](int16_t number, void* value) {
      if ((number == 528 || number == 534) && value) {
        const Attributes& d = Doc().State().defaults;
        if (number == 528) std::memcpy(value, &d.fillPattern, sizeof d.fillPattern);
        if (number == 534) {
          const int64_t on = (d.byClass & kFillPatternByClass) != 0;
          std::memcpy(value, &on, sizeof on);
        }
        return true;
      }
      return getBefore ? getBefore(number, value) : false;
    });
  }
}

// After the attribute transfer part, whose cursor query it extends, and
// the fill defaults, whose host variables it passes on.
HostPart partStructureComponents("structure components", &InstallStructureComponents, 4);

// structure-components <label>|default-wall|default-slab|default-roof
//   [set <name> <width> ...]: the object's components (name and width) and
//   its list setting; with set, first the list replaced by the ones given
//   (and a component data object attached when it has none).
int CmdStructureComponents(Session& s, const std::vector<std::string>& args) {
  const bool set = args.size() >= 2 && args[1] == "set";
  if (args.empty() || (!set && args.size() != 1) || (set && args.size() % 2 != 0)) {
    s.Fail("usage: structure-components <label>|default-wall|default-slab|default-roof [set <name> <width> ...]");
    return 1;
  }
  Document& doc = s.host.Doc();
  const Object* o = nullptr;
  const int16_t type = args[0] == "default-wall" ? kDefaultWall
                       : args[0] == "default-slab" ? kDefaultSlab
                       : args[0] == "default-roof" ? kDefaultRoof
                                                   : 0;
  if (type) {
    EnsureDefaultObjects(doc);
    for (ObjectId id : doc.ListOf(doc.Header(), ListKind::Aux))
      if (const Object* a = doc.Find(id); a && a->type == type) o = a;
  } else {
    o = Obj(LabelledObject(s, args[0]));
  }
  if (!o) {
    s.Fail("structure-components: no such object " + args[0]);
    return 1;
  }
  if (set) {
    StoredList given = ReadList(*o);
    given.components.clear();
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
      StructureComponent c;
      SetText(c.name, FromUtf8(args[i]));
      if (!ParseNumber(args[i + 1], c.width) || !std::isfinite(c.width) || c.width < 0) {
        s.Fail("structure-components: not a width: " + args[i + 1]);
        return 1;
      }
      given.components.push_back(c);
    }
    WriteList(o->id, given);
    // A layered object carries its component data object (type 69).
    bool hasData = false;
    for (ObjectId id : doc.ListOf(o->id, ListKind::Aux))
      if (const Object* a = doc.Find(id); a && a->type == 69) hasData = true;
    if (!hasData) doc.LinkAtEnd(doc.NewObject(69).id, o->id, ListKind::Aux);
    o = doc.Find(o->id);
  }
  const StoredList list = ReadList(*o);
  s.out << "components " << args[0] << " " << list.components.size() << " setting " << list.setting << "\n";
  for (const StructureComponent& c : list.components)
    s.out << "  \"" << ToUtf8(Text(c.name)) << "\" " << c.width << " fill " << c.fill << "\n";
  return 0;
}
SessionCommand structureComponentsCmd("structure-components",
                                      "structure-components <label>|default-wall|default-slab|default-roof "
                                      "[set <name> <width> ...]",
                                      &CmdStructureComponents);

}  // namespace
}  // namespace ydhost
