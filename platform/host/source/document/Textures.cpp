// Textures (type 97) and their shader records: a texture holds at most one
// record per shader kind, attached to it; each record is of a record format
// "Shader <kind>-<type>" (hidden from the record lists) whose fields follow
// the SDK's shader table: kind, type, a reserved field, then the type's
// parameters (a colour takes three integer fields); the host's own kind 8
// has types 1 and 2 without parameters, and its records add up. Texture bitmaps (93) take
// over an image (14) and carry an image object (119) with its size. Also the
// notifications the importers send (resource changed, redraw, after undo).
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ISDK.h"
#include "RecordObjects.h"
#include "TXStringArray.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "ydhost/Stories.h"
#include "text/HostText.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {
using namespace routines;

enum : int16_t { kShaderKindField = 1, kShaderTypeField = 2 };
// Records of the host's own shader kind add up; each SDK shader family holds
// one record per texture.
constexpr int32_t kHostShaderKind = 8;

// Field types of a shader record, from the SDK's table.
struct ShaderLayout {
  int32_t kind = 0, type = 0;
  bool legacy = false;  // a kind older documents hold, below its family's current range
  std::vector<std::pair<std::u16string, int16_t>> fields;  // name, field type
};
const std::map<std::pair<int32_t, int32_t>, ShaderLayout>& Layouts() {
  static const auto layouts = [] {
    std::map<std::pair<int32_t, int32_t>, ShaderLayout> all;
    ShaderLayout* current = nullptr;
    auto put = [&](int field, const std::u16string& name, int16_t type) {
      auto& f = current->fields;
      while (f.size() < size_t(field)) f.emplace_back(u"field " + FromUtf8(std::to_string(f.size() + 1)), kFieldInteger);
      f[size_t(field - 1)] = {name, type};
    };
#define YD_SHADER_CLASS(name, k, t)  \
  current = &all[{k, t}];            \
  current->kind = k;                 \
  current->type = t;                 \
  put(1, u"kind", kFieldInteger);    \
  put(2, u"type", kFieldInteger);    \
  put(3, u"reserved", kFieldInteger);
#define YD_SHADER_PARAM_Int(n) put(n, u"Int" #n, kFieldInteger);
#define YD_SHADER_PARAM_Real(n) put(n, u"Real" #n, kFieldReal);
#define YD_SHADER_PARAM_Bool(n) put(n, u"Bool" #n, kFieldBoolean);
#define YD_SHADER_PARAM_Color(n)          \
  put(n, u"Color" #n " red", kFieldInteger);     \
  put(n + 1, u"Color" #n " green", kFieldInteger); \
  put(n + 2, u"Color" #n " blue", kFieldInteger);
#define YD_SHADER_PARAM(name, kind, field) YD_SHADER_PARAM_##kind(field)
#define YD_SHADER_IMAGE(name)
#define YD_SHADER_IMAGE_SOURCE(name)
#define YD_SHADER_END(name)
#include "ydfc/objects/TextureShaders.def"
#undef YD_SHADER_CLASS
#undef YD_SHADER_PARAM
#undef YD_SHADER_PARAM_Int
#undef YD_SHADER_PARAM_Real
#undef YD_SHADER_PARAM_Bool
#undef YD_SHADER_PARAM_Color
#undef YD_SHADER_IMAGE
#undef YD_SHADER_IMAGE_SOURCE
#undef YD_SHADER_END
    // The host's own kind 8 (no SDK class): its records hold the three
    // common fields only.
    for (int32_t type : {1, 2}) {
      current = &all[{kHostShaderKind, type}];
      current->kind = kHostShaderKind;
      current->type = type;
      put(1, u"kind", kFieldInteger);
      put(2, u"type", kFieldInteger);
      put(3, u"reserved", kFieldInteger);
    }
    // The legacy kinds, from their field lists.
    auto legacy = [&](int32_t family, int32_t first, int32_t last, const char* spec) {
      for (int32_t type = first; type <= last; ++type) {
        current = &all[{family, type}];
        current->kind = family;
        current->type = type;
        current->legacy = true;
        put(1, u"kind", kFieldInteger);
        put(2, u"type", kFieldInteger);
        put(3, u"reserved", kFieldInteger);
        for (const char* c = spec; *c;) {
          if (*c == ' ') {
            ++c;
            continue;
          }
          const char code = *c++;
          const int field = int(std::strtol(c, const_cast<char**>(&c), 10));
          const std::u16string n = FromUtf8(std::string(1, code) + std::to_string(field));
          if (code == 'R') put(field, n, kFieldReal);
          if (code == 'I') put(field, n, kFieldInteger);
          if (code == 'B') put(field, n, kFieldBoolean);
          if (code == 'C')
            for (int i = 0; i < 3; ++i) put(field + i, n + FromUtf8(" " + std::to_string(i)), kFieldInteger);
        }
      }
    };
#define YD_LEGACY_SHADER(family, first, last, spec) legacy(family, first, last, spec);
#include "LegacyShaders.def"
#undef YD_LEGACY_SHADER
    // The current kinds of sketch styles and backgrounds, which the SDK's
    // table does not list.
    legacy(7, 13, 29, "");
    legacy(6, 5, 5, "R4 B5 B6");
    for (int32_t type = 13; type <= 29; ++type) all[{7, type}].legacy = false;
    all[{6, 5}].legacy = false;
    // The colour from an image as the texture importer asks for it (family
    // 1, type 15): the common fields; the image is its attached bitmap.
    current = &all[{1, 15}];
    current->kind = 1;
    current->type = 15;
    put(1, u"kind", kFieldInteger);
    put(2, u"type", kFieldInteger);
    put(3, u"reserved", kFieldInteger);
    return all;
  }();
  return layouts;
}

FieldValue Zero(int16_t type) {
  FieldValue v;
  v.type = type;
  return v;
}

// The format of a kind and type, made on first use.
Object* ShaderFormat(const ShaderLayout& layout) {
  Document& doc = Doc();
  std::u16string name = ShaderFormatName(layout.kind, layout.type);
  if (Object* f = doc.Find(doc.FindNamed(name)); f && f->type == kFormatNode) return f;
  Object& f = doc.NewResource(kFormatNode, name);
  FormatData& data = Own(f.format);
  data.hidden = true;
  for (const auto& [fieldName, type] : layout.fields) data.fields.push_back(FieldDef{fieldName, Zero(type), 0, 0, {}});
  return &f;
}

// Whether a record's kind and type is one of the legacy kinds.
bool IsLegacy(const Object& record) {
  const auto& v = record.record->values;
  auto layout = Layouts().find({v[0].integer, v.size() > 1 ? v[1].integer : 0});
  return layout != Layouts().end() && layout->second.legacy;
}

// The shader record of a kind attached to a texture: of the current kinds,
// or with `legacy` of the legacy kinds. A document may hold a legacy and a
// current record of one family side by side until the legacy one is
// upgraded.
Object* RecordOfKind(const Object& texture, int32_t kind, bool legacy = false) {
  Document& doc = Doc();
  for (ObjectId id : doc.ListOf(texture.id, ListKind::Aux)) {
    Object* r = doc.Find(id);
    if (!r || r->type != kRecordNode || !r->record || r->record->values.empty()) continue;
    const Object* f = doc.Find(r->definition);
    if (!f || f->name.rfind(u"Shader ", 0) != 0) continue;
    if (r->record->values[0].integer == kind && IsLegacy(*r) == legacy) return r;
  }
  return nullptr;
}

KDObjectHandle HostCreateTexture() {
  Document& doc = Doc();
  std::u16string name = doc.FindNamed(u"Texture") ? doc.FreeNameLike(u"Texture") : u"Texture";
  const KDObjectHandle texture = H(&doc.NewResource(kTextureNode, name));
  // A texture is found by walking the header's attached resource lists.
  ResourceListNode();
  return texture;
}

KDObjectHandle HostGetShaderRecord(KDObjectHandle texture, int32_t kind) {
  Object* t = ObjOf(texture, {kTextureNode});
  if (!t) return nullptr;
  Object* r = RecordOfKind(*t, kind);
  return H(r ? r : RecordOfKind(*t, kind, true));
}

// A new record replaces the texture's record of the same kind (of the host's
// own kind, it is added).
KDObjectHandle HostCreateShaderRecord(KDObjectHandle texture, int32_t kind, int32_t type) {
  Object* t = ObjOf(texture, {kTextureNode});
  auto layout = Layouts().find({kind, type});
  if (!t || layout == Layouts().end()) return nullptr;
  ObjectId textureId = t->id;
  Document& doc = Doc();
  if (kind != kHostShaderKind)
    if (Object* old = RecordOfKind(*t, kind, layout->second.legacy)) doc.Delete(old->id);
  ObjectId formatId = ShaderFormat(layout->second)->id;
  Object& record = doc.NewObject(kRecordNode, 0);
  doc.Unlink(record.id);
  record.definition = formatId;
  RecordData& values = Own(record.record);
  for (const auto& field : doc.Find(formatId)->format->fields) values.values.push_back(field.defaultValue);
  values.values[kShaderKindField - 1].integer = kind;
  values.values[kShaderTypeField - 1].integer = type;
  ObjectId recordId = record.id;
  doc.LinkAtEnd(recordId, textureId, ListKind::Aux);
  return H(recordId);
}

void WriteLong(ObjectId id, int16_t property, int32_t value) {
  TaggedValueRecord v;
  std::memcpy(v.value, &value, sizeof value);
  v.type = kTaggedLong;
  Host::Current()->SDK().Get<YDFC::SDKOps::SetObjectProperty>()->operator()(H(id), property, &v);
}

// A bitmap holding the image, with an image object that knows its size.
KDObjectHandle BitmapFor(ObjectId imageId) {
  Document& doc = Doc();
  ImageInfo info;
  if (!ImageOf(*doc.Find(imageId), info)) return nullptr;
  Object& bitmap = doc.NewObject(kTextureBitmapNode, 0);
  doc.Unlink(bitmap.id);
  ObjectId bitmapId = bitmap.id;
  doc.LinkAtEnd(imageId, bitmapId, ListKind::Aux);
  Object& imageObject = doc.NewObject(kImageObjectNode, 0);
  ObjectId imageObjectId = imageObject.id;
  doc.LinkAtEnd(imageObjectId, bitmapId, ListKind::Aux);
  WriteLong(imageObjectId, 534, int32_t(info.width));
  WriteLong(imageObjectId, 535, int32_t(info.height));
  return H(bitmapId);
}

KDObjectHandle HostCreateTextureBitmap(KDObjectHandle image) {
  Object* i = ObjOf(image, {kImageNode});
  return i ? BitmapFor(i->id) : nullptr;
}
// From an image (copied) or from another bitmap's image (copied).
KDObjectHandle HostCreateTextureBitmapFromSource(KDObjectHandle source) {
  Object* s = ObjOf(source, {kImageNode, kTextureBitmapNode});
  if (!s) return nullptr;
  Document& doc = Doc();
  ObjectId imageId = s->id;
  if (s->type == kTextureBitmapNode) {
    imageId = 0;
    for (ObjectId id : doc.ListOf(s->id, ListKind::Aux))
      if (doc.Find(id)->type == kImageNode) imageId = id;
    if (!imageId) return nullptr;
  }
  Object* copy = doc.Duplicate(imageId);
  if (!copy) return nullptr;
  ObjectId copyId = copy->id;
  doc.Unlink(copyId);
  return BitmapFor(copyId);
}

using TextureState = ImportNotices;

// A texture's record of a family: the one it has when that is of the type,
// else a new one of the type in its place (none for a type the family does
// not have).
KDObjectHandle HostGetTextureShaderRecord(KDObjectHandle texture, int32_t family, int32_t type) {
  Object* t = ObjOf(texture, {kTextureNode});
  if (!t) return nullptr;
  Object* r = RecordOfKind(*t, family);
  if (!r || r->record->values.size() < 2 || r->record->values[kShaderTypeField - 1].integer != type)
    r = RecordOfKind(*t, family, true);
  if (r && r->record->values.size() >= 2 && r->record->values[kShaderTypeField - 1].integer == type) return H(r);
  KDObjectHandle made = HostCreateShaderRecord(texture, family, type);
  // In its place: the family's record of the other class goes too.
  if (Object* m = Obj(made))
    if (Object* other = RecordOfKind(*ObjOf(texture, {kTextureNode}), family, !IsLegacy(*m))) Doc().Delete(other->id);
  return made;
}

// The search tags of a texture or image resource, one tagged item each
// (UTF-8), replacing the earlier ones.
void HostSetResourceTags(KDObjectHandle resource, const TXStringArray& tags) {
  Object* o = ObjOf(resource, {kTextureNode, kImageNode});
  if (!o) return;
  TaggedArray list;
  for (size_t i = 0; i < tags.GetSize(); ++i) {
    const std::string text = ToUtf8(Text(tags.GetAt(i)));
    list.items[int32_t(i + 1)] = TaggedItem{1, std::vector<uint8_t>(text.begin(), text.end())};
  }
  Change(o).tagged[kResourceTagsTag] = std::move(list);
}

constexpr int16_t kTextureDataBlockKind = 3;

bool HostGetObjectDataBlock(KDObjectHandle h, int16_t kind, void* block, int32_t size) {
  Object* t = ObjOf(h, {kTextureNode});
  if (!t || kind != kTextureDataBlockKind || !block || size < 0 || size > kTextureDataBlockBytes) return false;
  const std::vector<uint8_t> bytes = TextureDataBlockOf(*t);
  std::memcpy(block, bytes.data(), size_t(size));
  return true;
}
bool HostSetObjectDataBlock(KDObjectHandle h, int16_t kind, const void* block, int32_t size) {
  Object* t = ObjOf(h, {kTextureNode});
  if (!t || kind != kTextureDataBlockKind || !block || size < 0 || size > kTextureDataBlockBytes) return false;
  std::vector<uint8_t> bytes = TextureDataBlockOf(*t);
  std::memcpy(bytes.data(), block, size_t(size));
  Change(t).tagged[kDataBlockTag].items[kTextureDataBlockKind] = TaggedItem{1, std::move(bytes)};
  return true;
}

}  // namespace

std::vector<uint8_t> TextureDataBlockOf(const Object& texture) {
  std::vector<uint8_t> bytes(size_t(kTextureDataBlockBytes), 0);
  auto tagged = texture.tagged.find(kDataBlockTag);
  if (tagged == texture.tagged.end()) return bytes;
  auto item = tagged->second.items.find(kTextureDataBlockKind);
  if (item != tagged->second.items.end() && item->second.bytes.size() == bytes.size()) bytes = item->second.bytes;
  return bytes;
}

namespace {

void InstallTextures(Host& host) {
  SDKHandlers& sdk = host.SDK();
  using namespace YDFC::SDKOps;
  sdk.On<CreateTexture>(&HostCreateTexture);
  sdk.On<GetObjectDataBlock>(&HostGetObjectDataBlock);
  sdk.On<SetObjectDataBlock>(&HostSetObjectDataBlock);
  sdk.On<GetShaderRecord>(&HostGetShaderRecord);
  sdk.On<CreateShaderRecord>(&HostCreateShaderRecord);
  sdk.On<CreateTextureBitmap>(&HostCreateTextureBitmap);
  sdk.On<GetTextureShaderRecord>(&HostGetTextureShaderRecord);
  sdk.On<SetResourceTags>(&HostSetResourceTags);
  sdk.On<CreateTextureBitmapFromSource>(&HostCreateTextureBitmapFromSource);
  sdk.On<PrepareImageObject>([](KDObjectHandle h) {
    if (Object* o = ObjOf(h, {kImageObjectNode})) Change(o).variables[1].code = 1;  // prepared
  });
  sdk.On<YDFC::SDKOps::AttachAuxObject>([](KDObjectHandle object, KDObjectHandle owner) {
    auto attach = reinterpret_cast<YDFC::Routines::Info::AttachAuxObject::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::AttachAuxObject::selector));
    if (attach) attach(object, owner);
  });
  sdk.On<ApplyTexture>([](KDObjectHandle object, int32_t texture, int16_t part) {
    if (auto* set = Host::Current()->SDK().Get<SetObjectTextureRef>()) (*set)(object, texture, part);
  });
  sdk.On<NotifyResourceChanged>([](int32_t index) {
    PartStateOf<TextureState>(*Host::Current(), "document.textures").changedResources.push_back(index);
  });
  sdk.On<RedrawRect>([](const WorldRect&) { ++PartStateOf<TextureState>(*Host::Current(), "document.textures").redraws; });
  sdk.On<NotifyAfterUndoEvent>([](bool) { ++PartStateOf<TextureState>(*Host::Current(), "document.textures").afterUndo; });
  // The handle check before a plug-in works on a handle (0: usable). For
  // the object kind (80: any object, a shader record among them) only a
  // live object passes, so a stray handle is not worked on; for the story
  // kind (84) only a story of the document; other kinds pass as before.
  host.Requests()[2004] = [](void* in, void* out) {
    if (!out) return true;
    struct Input {
      KDObjectHandle handle;
      int32_t kind;  // the low half of a 64-bit kind too
    };
    const auto* input = static_cast<const Input*>(in);
    bool usable = true;
    if (input && input->kind == 80) usable = input->handle && Doc().IsValid(input->handle);
    if (input && input->kind == 84)
      usable = input->handle && Doc().IsValid(input->handle) &&
               IsStory(*Host::Current(), Document::IdOf(input->handle));
    *static_cast<int32_t*>(out) = usable ? 0 : 1;
    return true;
  };
  // The first object of a type at or after one in its list.
  sdk.On<FindAuxObjectOfTypeFrom>([](KDObjectHandle start, int16_t type) -> KDObjectHandle {
    for (Object* o = Obj(start); o; o = o->links.next ? Doc().Find(o->links.next) : nullptr)
      if (o->type == type) return H(o->id);
    return nullptr;
  });
}
HostPart partTextures("document textures", &InstallTextures, 2);

}  // namespace

const ImportNotices& Notices(Host& host) { return PartStateOf<ImportNotices>(host, "document.textures"); }

std::vector<std::string> ResourceTagsOf(const Object& o) {
  std::vector<std::string> out;
  auto it = o.tagged.find(kResourceTagsTag);
  if (it == o.tagged.end()) return out;
  for (const auto& [index, item] : it->second.items) out.emplace_back(item.bytes.begin(), item.bytes.end());
  return out;
}

std::u16string ShaderFormatName(int32_t kind, int32_t type) {
  return FromUtf8("Shader " + std::to_string(kind) + "-" + std::to_string(type));
}

}  // namespace ydhost
