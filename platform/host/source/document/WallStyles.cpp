// Wall styles: resources of the document (node type 127, named) that a wall
// or round wall can take. A wall keeps its style's index (the style
// object's index) in its tagged data; the style keeps its own object
// variables (its pen colour among them) like any other object. Wall and slab
// styles (107) made by name keep their components as walls do; a
// component's texture (a texture's index), a style's texture flag and core
// component are tagged on the style or object; a wall or slab takes its
// style's components again when its attributes are updated from the style,
// and a wall's sides reversed put its components in the other order.
#include <algorithm>

#include "ISDK.h"
#include "text/HostText.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Slabs.h"
#include "ydhost/WallStyles.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace wrappers;

constexpr OSType kWallStyleTag = MakeOSType("ydWS");
constexpr int32_t kStyleKey = 1;

bool IsWall(const Object* o) { return o && (o->type == kWallNode || o->type == kRoundWallNode); }

constexpr int16_t kSlabStyleNode = 107, kTextureType = 97;
constexpr OSType kComponentTextureTag = MakeOSType("ydCT");  // per component: a texture's index
constexpr OSType kStyleFlagsTag = MakeOSType("ydSF");
constexpr int32_t kTextureFlagKey = 1, kCoreKey = 2, kReversedKey = 3;

// Objects that keep components in their wall data: walls, wall and slab
// styles, slabs with components.
const Object* ComponentOwner(KDObjectHandle h) {
  const Object* o = ObjOf(h, {kWallNode, kRoundWallNode, kWallStyleNode, kSlabStyleNode, 71});
  return o && o->wall ? o : nullptr;
}

bool IsWallStyleIndex(const Document& doc, int32_t index) {
  const Object* s = index > 0 ? doc.Find(ObjectId(index)) : nullptr;
  return s && s->type == kWallStyleNode;
}

}  // namespace

int32_t WallStyleOf(const Document& doc, const Object& wall) {
  if (!IsWall(&wall)) return 0;
  const int32_t style = TaggedOr<int32_t>(wall, kWallStyleTag, kStyleKey, 0);
  return IsWallStyleIndex(doc, style) ? style : 0;
}

KDObjectHandle CreateWallStyle(Host& host, const std::u16string& name) {
  Document& doc = host.Doc();
  if (name.empty() || doc.FindNamed(name)) return nullptr;
  return H(doc.NewResource(kWallStyleNode, name).id);
}

namespace {

void InstallWallStyles(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetWallStyle>([](KDObjectHandle h, int32_t& out) {
    const Object* o = Obj(h);
    const int32_t style = o ? WallStyleOf(Doc(), *o) : 0;
    if (!style) return false;
    out = style;
    return true;
  });
  sdk.On<YDFC::SDKOps::SetWallStyle>([](KDObjectHandle h, int32_t style, int32_t, int32_t) {
    const Object* o = Obj(h);
    if (!IsWall(o) || !IsWallStyleIndex(Doc(), style)) return false;
    WriteTagged(Doc(), o->id, kWallStyleTag, kStyleKey, style);
    return true;
  });
  sdk.On<YDFC::SDKOps::CreateWallStyle>([&host](const TXString& name) -> KDObjectHandle {
    KDObjectHandle h = CreateWallStyle(host, Text(name));
    if (h) Own(Doc().Change(Document::IdOf(h)).wall);
    return h;
  });
  // A new slab style has one component of 200 mm.
  sdk.On<YDFC::SDKOps::CreateSlabStyle>([](const TXString& name) -> KDObjectHandle {
    const std::u16string n = Text(name);
    Document& doc = Doc();
    if (n.empty() || doc.FindNamed(n)) return nullptr;
    const ObjectId id = doc.NewResource(kSlabStyleNode, n).id;
    WallComponent component;
    component.width = 200;
    Own(doc.Change(id).wall).components = {component};
    return H(id);
  });
  sdk.On<YDFC::SDKOps::SetComponentTexture>([](KDObjectHandle h, int16_t component, int32_t texture) {
    const Object* o = ComponentOwner(h);
    const Object* t = texture > 0 ? Doc().Find(ObjectId(texture)) : nullptr;
    if (!o || component < 0 || size_t(component) >= o->wall->components.size() || !t || t->type != kTextureType)
      return false;
    WriteTagged(Doc(), o->id, kComponentTextureTag, component, texture);
    return true;
  });
  sdk.On<YDFC::SDKOps::SetStyleTextureFlag>([](KDObjectHandle h, int16_t flag) {
    const Object* o = ObjOf(h, {kWallStyleNode, kSlabStyleNode});
    if (!o) return false;
    WriteTagged(Doc(), o->id, kStyleFlagsTag, kTextureFlagKey, int32_t(flag));
    return true;
  });
  sdk.On<YDFC::SDKOps::SetCoreComponentIndex>([](KDObjectHandle h, int16_t component) {
    const Object* o = ObjOf(h, {kWallStyleNode, kSlabStyleNode});
    if (!o || !o->wall || component < 0 || size_t(component) >= o->wall->components.size()) return false;
    WriteTagged(Doc(), o->id, kStyleFlagsTag, kCoreKey, int32_t(component));
    return true;
  });
  // A wall or slab with a style takes the style's components (and their
  // textures) again; false for an object without a style.
  sdk.On<YDFC::SDKOps::UpdateStyleAttributes>([](KDObjectHandle h, bool) {
    const Object* o = Obj(h);
    if (!o) return false;
    int32_t index = IsWall(o) ? WallStyleOf(Doc(), *o) : 0;
    if (!index && o->type == 71) index = SlabStyle(Doc(), *o);
    const Object* style = index > 0 ? Doc().Find(ObjectId(index)) : nullptr;
    if (!style || !style->wall || (style->type != kWallStyleNode && style->type != kSlabStyleNode)) return false;
    const std::vector<WallComponent> components = style->wall->components;
    std::vector<int32_t> textures;
    for (size_t i = 0; i < components.size(); ++i)
      textures.push_back(TaggedOr<int32_t>(*style, kComponentTextureTag, int32_t(i), 0));
    const ObjectId id = o->id;
    WallData& data = Own(Doc().Change(id).wall);
    data.components = components;
    if (IsWall(o)) {
      double sum = 0;
      for (const WallComponent& c : components) sum += c.width;
      if (sum > 0) data.thickness = sum;
    }
    for (size_t i = 0; i < textures.size(); ++i)
      if (textures[i]) WriteTagged(Doc(), id, kComponentTextureTag, int32_t(i), textures[i]);
    return true;
  });
  sdk.On<YDFC::SDKOps::ReverseWallSides>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!IsWall(o)) return false;
    if (o->wall) {
      WallData& data = Own(Doc().Change(o->id).wall);
      std::reverse(data.components.begin(), data.components.end());
    }
    WriteTagged(Doc(), o->id, kStyleFlagsTag, kReversedKey, int32_t(1) - TaggedOr<int32_t>(*o, kStyleFlagsTag, kReversedKey, 0));
    return true;
  });
  sdk.On<YDFC::SDKOps::ClearWallStyle>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!o || !WallStyleOf(Doc(), *o)) return false;
    WriteTagged(Doc(), o->id, kWallStyleTag, kStyleKey, int32_t(0));
    return true;
  });
}

HostPart partWallStyles("wall styles", &InstallWallStyles);

}  // namespace
}  // namespace ydhost
