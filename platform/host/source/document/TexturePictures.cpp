// What an object learns of the picture on its texture and where it keeps the
// fit of that picture to one of its parts:
//   - a texture's variable 506 is its colour shader record that holds a
//     bitmap (a handle), a bitmap's variable 528 its image object, whose
//     variables 534 and 535 are the picture's width and height in pixels
//     (the properties the bitmap was made with);
//   - a shader record's property 551 is the image of the bitmap it holds,
//     whose file a renderer is given (the file it was read from) and a glow
//     record's source texture its own texture (its image slot the bitmap,
//     made on first use); property 550 an image the
//     record holds itself (not inside a bitmap, as older documents keep
//     them), else its bitmap's, 553 to 555 the images of a bricks record's first three bitmaps
//     (the bricks, the joints, the second bricks), 556 the image of a grass
//     record's bitmap, and 529 the record's picture object (its first
//     bitmap, else its own image), the one a copy of the record takes;
//   - JD_Routine468: the mapping object of a part (type 91 in the
//     object's auxiliary list, made on first use), whose variables 543 (the
//     scale) and 541 (the orientation matrix) its owner writes.
// Session command `picture-texture` gives an object a texture of a picture of
// a given pixel size (the headless host keeps no pixels).
#include <cstring>
#include <filesystem>
#include <utility>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "ydhost/Extensions.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
using VariableFn = YDFC::Routines::Info::GetObjectVariable::Fn;

constexpr int16_t kTextureSpaceNode = 91;
constexpr int16_t kShaderVariable = 506, kPictureVariable = 528, kPixelWidth = 534, kPixelHeight = 535;
// Where a mapping object notes the part it maps (not a variable plug-ins read).
constexpr int16_t kMappedPart = -91;
constexpr int32_t kColourKind = 1, kColourImageType = 41;

VariableFn gVariable = nullptr;

ObjectId FirstAuxOfType(ObjectId owner, int16_t type) {
  for (ObjectId id : Doc().ListOf(owner, ListKind::Aux))
    if (const Object* o = Doc().Find(id); o && o->type == type) return id;
  return 0;
}

bool PutHandle(TaggedValueRecord& v, ObjectId id) {
  if (!id) return false;
  return values::Set(v, kTaggedHandle, H(id));
}

// The derived readings of the picture chain; false leaves the variable to the
// host's store.
bool PictureVariable(const Object& o, int16_t number, TaggedValueRecord& v) {
  if (o.type == kTextureNode && number == kShaderVariable)
    for (ObjectId id : Doc().ListOf(o.id, ListKind::Aux)) {
      const Object* r = Doc().Find(id);
      if (r && r->type == kRecordNode && FirstAuxOfType(id, kTextureBitmapNode)) return PutHandle(v, id);
    }
  if (o.type == kTextureBitmapNode && number == kPictureVariable)
    return PutHandle(v, FirstAuxOfType(o.id, kImageObjectNode));
  if (o.type == kImageObjectNode && (number == kPixelWidth || number == kPixelHeight)) {
    TaggedValueRecord p;
    auto* get = Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectProperty>();
    if (!get || !(*get)(H(o.id), number, &p) || p.type != kTaggedLong) return false;
    std::memcpy(&v, &p, sizeof p);
    return true;
  }
  return false;
}

bool GetObjectVariable(KDObjectHandle h, int16_t number, void* value, bool flag) {
  if (gVariable && gVariable(h, number, value, flag)) return true;
  const Object* o = Obj(h);
  return o && value && PictureVariable(*o, number, *static_cast<TaggedValueRecord*>(value));
}

KDObjectHandle GetTextureMapping(KDObjectHandle obj, int16_t part) {
  Object* o = Obj(obj);
  if (!o) return nullptr;
  Document& doc = Doc();
  const ObjectId owner = o->id;
  for (ObjectId id : doc.ListOf(owner, ListKind::Aux)) {
    const Object* m = doc.Find(id);
    if (!m || m->type != kTextureSpaceNode) continue;
    auto it = m->variables.find(kMappedPart);
    int16_t mapped = 0;
    if (it != m->variables.end() && it->second.bytes.size() == sizeof mapped)
      std::memcpy(&mapped, it->second.bytes.data(), sizeof mapped);
    if (mapped == part) return H(id);
  }
  Object& m = doc.NewObject(kTextureSpaceNode, 0);
  const ObjectId id = m.id;
  doc.Unlink(id);
  Value stored;
  stored.code = kTaggedShort;
  stored.bytes.resize(sizeof part);
  std::memcpy(stored.bytes.data(), &part, sizeof part);
  m.variables[kMappedPart] = stored;
  doc.LinkAtEnd(id, owner, ListKind::Aux);
  return H(id);
}

// A shader record's property 551: the image of the bitmap the record holds.
constexpr int16_t kRecordImageProperty = 551;
constexpr int16_t kPictureObjectProperty = 529, kOwnImageProperty = 550, kFirstBrickImage = 553,
                  kLastBrickImage = 555, kGrassImageProperty = 556;

ObjectId RecordImage(const Object& record) {
  const ObjectId bitmap = FirstAuxOfType(record.id, kTextureBitmapNode);
  return bitmap ? FirstAuxOfType(bitmap, kImageNode) : 0;
}

// The image of the record's n-th bitmap (from 0).
ObjectId BitmapImage(const Object& record, size_t n) {
  size_t seen = 0;
  for (ObjectId id : Doc().ListOf(record.id, ListKind::Aux))
    if (const Object* o = Doc().Find(id); o && o->type == kTextureBitmapNode && seen++ == n)
      return FirstAuxOfType(id, kImageNode);
  return 0;
}

bool IsShaderRecord(const Object& r) {
  const Object* format = r.type == kRecordNode ? Doc().Find(r.definition) : nullptr;
  return format && format->name.rfind(u"Shader ", 0) == 0;
}
// Family and kind of a shader record.
std::pair<int32_t, int32_t> ShaderKind(const Object& r) {
  if (!r.record || r.record->values.size() < 2) return {0, 0};
  return {r.record->values[0].integer, r.record->values[1].integer};
}
bool IsBricks(std::pair<int32_t, int32_t> k) {
  return k == std::pair{1, 45} || k == std::pair{2, 36} || k == std::pair{3, 16} || k == std::pair{4, 44};
}

// The picture readings of a shader record; 0 when the record has none there.
ObjectId RecordPicture(const Object& r, int16_t n) {
  const auto kind = ShaderKind(r);
  if (n == kRecordImageProperty) return RecordImage(r);
  if (n == kOwnImageProperty) {
    const ObjectId own = FirstAuxOfType(r.id, kImageNode);
    return own ? own : RecordImage(r);
  }
  if (n == kPictureObjectProperty) {
    const ObjectId bitmap = FirstAuxOfType(r.id, kTextureBitmapNode);
    return bitmap ? bitmap : FirstAuxOfType(r.id, kImageNode);
  }
  if (n >= kFirstBrickImage && n <= kLastBrickImage)
    return IsBricks(kind) ? BitmapImage(r, size_t(n - kFirstBrickImage)) : 0;
  if (n == kGrassImageProperty) return kind == std::pair{1, 47} ? RecordImage(r) : 0;
  return 0;
}
bool IsPictureProperty(int16_t n) {
  return n == kRecordImageProperty || n == kOwnImageProperty || n == kPictureObjectProperty ||
         (n >= kFirstBrickImage && n <= kGrassImageProperty);
}

// The file of an image for a renderer that reads pictures from files: the
// file the image was read from, while it is there. The headless host keeps
// no pixels, so an image made without a file has none.
bool ShaderImageFilePath(TXString& path, const TXString& /*context*/, int16_t /*family*/, KDObjectHandle image) {
  path = TXString();
  ImageInfo info;
  const Object* o = ObjOf(image, {kImageNode});
  if (!o || !ImageOf(*o, info) || info.file.empty()) return false;
  std::error_code ec;
  const std::filesystem::path file(info.file);
  if (!file.is_absolute() || !std::filesystem::is_regular_file(file, ec)) return false;
  path = TXString(info.file.c_str());
  return true;
}

// A glow takes the colour of its own texture: the texture whose record it is.
KDObjectHandle GlowSourceTexture(KDObjectHandle record, const RGBColor&, const TXString&) {
  const Object* r = ObjOf(record, {kRecordNode});
  if (!r || r->links.list != ListKind::Aux) return nullptr;
  const Object* owner = Doc().Find(r->links.owner);
  return owner && owner->type == kTextureNode ? H(owner->id) : nullptr;
}

void InstallTexturePictures(Host& host) {
  gVariable = reinterpret_cast<VariableFn>(host.Routines().Find(YDFC::Routines::Info::GetObjectVariable::selector));
  YD_ROUTINE_SET(host, GetObjectVariable, GetObjectVariable);
  YD_ROUTINE_SET(host, Routine468, GetTextureMapping);
  SDKHandlers& sdk = host.SDK();
  using GetFn = SDKHandlers::Handler<YDFC::SDKOps::GetObjectProperty>;
  const GetFn* get = sdk.Get<YDFC::SDKOps::GetObjectProperty>();
  GetFn previousGet = get ? *get : GetFn();
  sdk.On<YDFC::SDKOps::GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    const Object* r = IsPictureProperty(n) ? ObjOf(h, {kRecordNode}) : nullptr;
    // Only shader records: other records keep the property to themselves.
    if (!r || !IsShaderRecord(*r)) return previousGet && previousGet(h, n, value);
    if (n == kRecordImageProperty) return value && PutHandle(*static_cast<TaggedValueRecord*>(value), RecordImage(*r));
    // A picture the record holds answers; else what was stored under the
    // property.
    if (const ObjectId picture = RecordPicture(*r, n))
      return value && PutHandle(*static_cast<TaggedValueRecord*>(value), picture);
    return previousGet && previousGet(h, n, value);
  });
  sdk.On<YDFC::SDKOps::GetShaderImageFilePath>(&ShaderImageFilePath);
  // Where a shader record takes a picture: its bitmap, made empty on first
  // use; an image attached there is the record's picture (551).
  sdk.On<YDFC::SDKOps::GetShaderImageSlot>([](KDObjectHandle record) -> KDObjectHandle {
    const Object* r = ObjOf(record, {kRecordNode});
    if (!r || !IsShaderRecord(*r)) return nullptr;
    if (ObjectId bitmap = FirstAuxOfType(r->id, kTextureBitmapNode)) return H(bitmap);
    const ObjectId owner = r->id;
    Object& bitmap = Doc().NewObject(kTextureBitmapNode, 0);
    const ObjectId id = bitmap.id;
    Doc().Unlink(id);
    Doc().LinkAtEnd(id, owner, ListKind::Aux);
    return H(id);
  });
  sdk.On<YDFC::SDKOps::GetGlowSourceTexture>(&GlowSourceTexture);
}
// After the object wrappers, whose variable reader it extends.
HostPart partTexturePictures("texture pictures", &InstallTexturePictures, 2);

// picture-texture <object> <width> <height>: a texture whose colour shows a
// picture of that many pixels, applied to part 0 of the object, which is
// then regenerated.
int CmdPictureTexture(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle object = args.size() == 3 ? LabelledObject(s, args[0]) : nullptr;
  ImageInfo info;
  char* end = nullptr;
  const long w = args.size() == 3 ? std::strtol(args[1].c_str(), &end, 10) : 0;
  const bool wOk = end && *end == 0;
  const long h = args.size() == 3 ? std::strtol(args[2].c_str(), &end, 10) : 0;
  if (!object || !wOk || !end || *end || w <= 0 || h <= 0 || w > 65535 || h > 65535) {
    s.Fail("usage: picture-texture <object> <width> <height>  (pixels, 1 to 65535)");
    return 1;
  }
  info.width = uint32_t(w), info.height = uint32_t(h), info.format = "png";
  info.file = "picture-" + args[1] + "x" + args[2] + ".png";
  SDKHandlers& sdk = s.host.SDK();
  using namespace YDFC::SDKOps;
  KDObjectHandle texture = (*sdk.Get<CreateTexture>())();
  KDObjectHandle record = texture ? (*sdk.Get<CreateShaderRecord>())(texture, kColourKind, kColourImageType) : nullptr;
  KDObjectHandle bitmap = record ? (*sdk.Get<CreateTextureBitmap>())(NewImageResource(s.host.Doc(), info)) : nullptr;
  if (!bitmap) {
    s.Fail("picture-texture: the texture could not be made");
    return 1;
  }
  (*sdk.Get<AttachAuxObject>())(bitmap, record);
  (*sdk.Get<SetTextureRef>())(object, 0, (*sdk.Get<GetObjectInternalIndex>())(texture));
  Extensions::Of(s.host).Recalculate(object);
  s.out << "texture " << Document::IdOf(texture) << " of " << args[0] << ": picture " << w << " x " << h << "\n";
  return 0;
}
// texture-swatch <texture> <x> <y> [as <label>]: an image object in the
// active layer showing the picture of the texture's colour record (family 1)
// as the host read it from its file, a square of the texture's size
// (variable 511, else 1000) with its lower left corner at (x, y).
int CmdTextureSwatch(Session& s, const std::vector<std::string>& args) {
  std::vector<std::string> a = args;
  std::string label;
  if (a.size() == 5 && a[3] == "as") label = a[4], a.resize(3);
  double x = 0, y = 0;
  const Object* texture = nullptr;
  if (a.size() == 3 && ParseNumber(a[1], x) && ParseNumber(a[2], y)) {
    const Object* t = Doc().Find(Doc().FindNamed(FromUtf8(a[0])));
    texture = t && t->type == kTextureNode ? t : nullptr;
  }
  if (!texture) {
    s.Fail("usage: texture-swatch <texture name> <x> <y> [as <label>]");
    return 1;
  }
  std::shared_ptr<const BitmapPixels> pixels;
  for (ObjectId r : Doc().ListOf(texture->id, ListKind::Aux)) {
    const Object* record = Doc().Find(r);
    if (!record || record->type != kRecordNode || !record->record || record->record->values.empty() ||
        record->record->values[0].integer != kColourKind)
      continue;
    if (ObjectId bitmap = FirstAuxOfType(r, kTextureBitmapNode))
      if (ObjectId image = FirstAuxOfType(bitmap, kImageNode)) pixels = ImportedImagePixels(s.host, image);
  }
  if (!pixels) {
    s.Fail("texture-swatch: the texture's colour picture is not known");
    return 1;
  }
  double size = 1000;
  if (auto v = texture->variables.find(511); v != texture->variables.end()) {
    TaggedValueRecord r;
    values::Load(r, v->second);
    double stored = 0;
    if (values::GetReal(r, stored) && stored > 0) size = stored;
  }
  KDObjectHandle swatch = CreateImageObject(s.host, pixels);
  Object* o = Obj(swatch);
  if (!o) {
    s.Fail("texture-swatch: no image object");
    return 1;
  }
  Doc().Unlink(o->id);
  Doc().LinkAtEnd(o->id, Doc().State().activeLayer, ListKind::Members);
  Change(o).box = WorldRect{y + size, x, y, x + size};
  if (!label.empty()) Extensions::Of(s.host).named[label] = swatch;
  s.out << "swatch of " << a[0] << ": " << pixels->width << " x " << pixels->height << " pixels over (" << x << ","
        << y << ")-(" << x + size << "," << y + size << ")\n";
  return 0;
}

SessionCommand pictureTextureCmd("picture-texture", "picture-texture <object> <width> <height>", &CmdPictureTexture);
SessionCommand textureSwatchCmd("texture-swatch", "texture-swatch <texture name> <x> <y> [as <label>]",
                                &CmdTextureSwatch);

}  // namespace
}  // namespace ydhost
