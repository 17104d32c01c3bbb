// Wall styles: resources of the document (node type 127, named) that a wall
// or round wall can take. A wall keeps its style's index (the style
// object's index) in its tagged data; the style keeps its own object
// variables (its pen colour among them) like any other object.
#include "ISDK.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/WallStyles.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace wrappers;

constexpr OSType kWallStyleTag = MakeOSType("ydWS");
constexpr int32_t kStyleKey = 1;

bool IsWall(const Object* o) { return o && (o->type == kWallNode || o->type == kRoundWallNode); }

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

void Install(Host& host) {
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
  sdk.On<YDFC::SDKOps::ClearWallStyle>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!o || !WallStyleOf(Doc(), *o)) return false;
    WriteTagged(Doc(), o->id, kWallStyleTag, kStyleKey, int32_t(0));
    return true;
  });
}

HostPart part("wall styles", &Install);

}  // namespace
}  // namespace ydhost
