// Host routines on what an object is and carries: definition, class, the
// locked, selected and visible states, auxiliary lists, tagged data blocks
// and arrays, numbered object variables, and the unit conversions.
#include <cmath>
#include <cstring>

#include "ISDK.h"
#include "document/AttachedDataBytes.h"
#include "document/Geometry.h"
#include "document/DefaultRecords.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "text/HostText.h"
#include "HostUnits.h"
#include "ydhost/Host.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/UserFrame.h"

namespace ydhost {
namespace {
using namespace routines;

KDObjectHandle GetDefinition(KDObjectHandle instance) {
  Object* o = Obj(instance);
  return o ? H(o->definition) : nullptr;
}
int32_t GetObjectClass(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o ? o->classIndex : 0;
}
// A group's class goes to its members too, at every depth, as the host does;
// callers that want the members to keep theirs put them back afterwards.
void SetClassOfTree(ObjectId id, int32_t index, int depth) {
  Document& doc = Doc();
  Object* o = doc.Find(id);
  if (!o || depth > 1000) return;
  Change(o).classIndex = index;
  if (o->type != kGroupNode) return;
  for (ObjectId m = o->links.first; m;) {
    const Object* member = doc.Find(m);
    if (!member) break;
    const ObjectId next = member->links.next;
    SetClassOfTree(m, index, depth + 1);
    m = next;
  }
}
void SetObjectClass(KDObjectHandle obj, int32_t index) {
  Object* o = Obj(obj);
  if (o && Doc().ClassAt(index)) SetClassOfTree(o->id, index, 0);
}
bool IsObjectLocked(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && o->locked;
}
bool IsObjectSelected(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && o->selected;
}
bool IsObjectVisible(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && o->visible;
}
void SetObjectLocked(KDObjectHandle obj, bool locked) {
  if (Object* o = Obj(obj)) Change(o).locked = locked;
}
// A selection is no change an object regenerates from.
void SetObjectSelected(KDObjectHandle obj, bool selected) {
  UnwatchedScope selection(Doc());
  if (Object* o = Obj(obj)) Change(o).selected = selected;
}
void SetObjectVisible(KDObjectHandle obj, bool visible) {
  if (Object* o = Obj(obj)) Change(o).visible = visible;
}

// Auxiliary lists. An object is in one list at a time: attaching takes it
// out of wherever it was.
void AttachAuxObject(KDObjectHandle aux, KDObjectHandle owner) {
  Object* a = Obj(aux);
  Object* o = Obj(owner);
  if (a && o && a != o) Doc().LinkAtEnd(a->id, o->id, ListKind::Aux);
}
void DetachAuxObject(KDObjectHandle aux, KDObjectHandle owner) {
  Object* a = Obj(aux);
  Object* o = Obj(owner);
  if (a && o && a->links.list == ListKind::Aux && a->links.owner == o->id) Doc().Unlink(a->id);
}
// The stand-in keeps record formats, symbol definitions and the like in a
// resource list of their own, whose node (type 57) stands in the drawing
// header's attached list: asked for the header's first attached object, the
// host makes that node when the document has none yet, so a walk of the
// header's list meets it.
KDObjectHandle FirstAuxObject(KDObjectHandle owner) {
  Object* o = Obj(owner);
  if (o && o->id == Doc().Header()) {
    ResourceListNode();
    o = Obj(owner);
  }
  return o ? H(o->links.auxFirst) : nullptr;
}
// A search for groups passes a plug-in object's path and profile groups.
bool IsOwnGroup(const Object& o) { return geom::IsPathOrProfileGroup(o); }
KDObjectHandle FindNextAuxObject(KDObjectHandle from, int16_t type) {
  Document& doc = Doc();
  for (Object* o = Obj(from); o; o = doc.Find(o->links.next))
    if (o->type == type && !IsOwnGroup(*o)) {
      KeepDefaultRecordInStep(doc, o->id);
      return H(o);
    }
  return nullptr;
}
KDObjectHandle FindAuxObject(KDObjectHandle owner, int16_t type) {
  Object* o = Obj(owner);
  if (o && type == kRecordNode) DefaultRecordOf(Doc(), o->id);
  return o && o->links.auxFirst ? FindNextAuxObject(H(o->links.auxFirst), type) : nullptr;
}
KDObjectHandle FindTaggedAuxData(KDObjectHandle owner, OSType tag) {
  Document& doc = Doc();
  Object* o = owner ? Obj(owner) : doc.Find(doc.Header());
  if (!o) return nullptr;
  for (ObjectId id : doc.ListOf(o->id, ListKind::Aux)) {
    Object* a = doc.Find(id);
    if (a->type == kDataNode && a->tag == tag) return H(id);
  }
  return nullptr;
}
// A null owner puts the block on the document header.
KDObjectHandle NewTaggedAuxData(KDObjectHandle owner, OSType tag, size_t bytes) {
  Document& doc = Doc();
  Object* o = owner ? Obj(owner) : doc.Find(doc.Header());
  if (!o || bytes > (size_t(1) << 30)) return nullptr;
  ObjectId ownerId = o->id;
  Object& block = doc.NewObject(kDataNode, 0);
  doc.Unlink(block.id);
  block.tag = tag;
  block.data.assign(bytes, 0);
  doc.LinkAtEnd(block.id, ownerId, ListKind::Aux);
  return H(block.id);
}
// The four-character code of a data block or user data object.
int32_t ObjectTag(KDObjectHandle obj) {
  Object* o = Obj(obj);
  return o && o->tag ? int32_t(o->tag) : 0x20202020;
}

// Tagged data: items by tag and id, each an array of elements of one type.
// Element sizes by data type; an unknown type keeps 8 bytes.
size_t ElementSize(int32_t dataType) {
  switch (dataType) {
    case 1:  // byte
      return 1;
    case 2:   // 16-bit word
    case 13:  // 16-bit integer
      return 2;
    case 6:  // real
      return 8;
    case 7:  // transform matrix
      return sizeof(TransformMatrix);
    case 8:   // 32-bit integer
    case 15:  // integer array
      return 4;
    default:
      return 8;
  }
}
bool PrepareTaggedData(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, int32_t count) {
  Object* o = Obj(AttachedDataNodeHandle(obj));
  size_t size = ElementSize(dataType);
  if (!o || count < 0 || size_t(count) > (size_t(1) << 30) / size) return false;
  TaggedItem& item = Change(o).tagged[tag].items[id];
  if (item.dataType != dataType) item = TaggedItem{dataType, {}};
  item.bytes.resize(size_t(count) * size, 0);
  return true;
}
// The item of a tag, id and type, or null.
TaggedItem* FindItem(Object* o, OSType tag, int32_t dataType, int32_t id) {
  auto t = o->tagged.find(tag);
  if (t == o->tagged.end()) return nullptr;
  auto it = t->second.items.find(id);
  return it == t->second.items.end() || it->second.dataType != dataType ? nullptr : &it->second;
}
// The address of an element; the caller may write through it, so an open
// undo event keeps the object as it was.
uint8_t* Element(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, int32_t position) {
  Object* o = Obj(AttachedDataNodeHandle(obj));
  if (!o || position < 0 || !FindItem(o, tag, dataType, id)) return nullptr;
  TaggedItem* item = FindItem(&Change(o), tag, dataType, id);
  size_t size = ElementSize(dataType);
  if (size_t(position) >= item->bytes.size() / size) return nullptr;
  return item->bytes.data() + size_t(position) * size;
}
// The position, when given, is a 32-bit element index.
int32_t PositionOf(const void* position) {
  int32_t at = 0;
  if (position) std::memcpy(&at, position, sizeof at);
  return at;
}
bool GetTaggedDataValue(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, const void* position,
                        void* value) {
  uint8_t* element = Element(obj, tag, dataType, id, PositionOf(position));
  if (!element || !value) return false;
  void* address = element;
  std::memcpy(value, &address, sizeof address);
  return true;
}
bool SetTaggedDataValue(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, const void* position,
                        const void* value) {
  uint8_t* element = value ? Element(obj, tag, dataType, id, PositionOf(position)) : nullptr;
  if (!element) return false;
  std::memcpy(element, value, ElementSize(dataType));
  return true;
}
bool RemoveTaggedDataValue(KDObjectHandle obj, int32_t tag, int32_t dataType, int32_t id) {
  Object* o = Obj(AttachedDataNodeHandle(obj));
  if (!o || !FindItem(o, OSType(tag), dataType, id)) return false;
  Change(o).tagged[OSType(tag)].items.erase(id);
  if (o->tagged[OSType(tag)].items.empty()) o->tagged.erase(OSType(tag));
  return true;
}
bool GetTaggedDataCount(KDObjectHandle obj, OSType tag, int32_t dataType, int32_t id, int32_t* count) {
  Object* o = Obj(AttachedDataNodeHandle(obj));
  TaggedItem* item = o ? FindItem(o, tag, dataType, id) : nullptr;
  if (!item) return false;
  Put(count, int32_t(item->bytes.size() / ElementSize(dataType)));
  return true;
}
// Every item of the tag, whatever its id and type; false when the object
// holds none.
bool RemoveTaggedData(KDObjectHandle obj, int32_t tag) {
  Object* o = Obj(AttachedDataNodeHandle(obj));
  if (!o || !o->tagged.count(OSType(tag))) return false;
  Change(o).tagged.erase(OSType(tag));
  return true;
}

// Object variables through tagged value records: the host's own variables
// answer from the model, every other number keeps what was written to it.
struct DerivedVariable {
  int16_t number;
  int32_t code;
  bool (*get)(const Object&, TaggedValueRecord&);
  bool (*set)(Object&, const TaggedValueRecord&);
};
// An image's size in pixels: variables 530 (width) and 531 (height).
bool ImageSizeVariable(const Object& o, int16_t number, TaggedValueRecord& v) {
  ImageInfo info;
  if (o.type != kImageNode || (number != 530 && number != 531) || !ImageOf(o, info)) return false;
  return values::Set(v, kTaggedLong, int32_t(number == 530 ? info.width : info.height));
}
const DerivedVariable kDerived[] = {
    // Layer type: 1 design layer, 2 sheet layer.
    {154, kTaggedShort,
     [](const Object& o, TaggedValueRecord& v) { return o.layer && values::Set(v, kTaggedShort, int16_t(o.layer->layerType)); },
     [](Object& o, const TaggedValueRecord& v) {
       int16_t t;
       if (o.type != kLayerNode || !values::GetShort(v, t)) return false;
       Own(o.layer).layerType = t;
       return true;
     }},
    // Layer scale, also the scale of a viewport's drawing (kept with the
    // viewport's own numbered properties).
    {1003, kTaggedReal,
     [](const Object& o, TaggedValueRecord& v) {
       if (o.type == 122) {
         auto* get = Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectProperty>();
         return get && (*get)(H(o.id), 1003, &v) && v.type == kTaggedReal;
       }
       return o.layer && values::Set(v, kTaggedReal, double(o.layer->scale));
     },
     [](Object& o, const TaggedValueRecord& v) {
       double s;
       if (!o.layer || !values::GetReal(v, s)) return false;
       Own(o.layer).scale = s;
       return true;
     }},
    // Font index, size and style of a text's first character.
    {28, kTaggedShort,
     [](const Object& o, TaggedValueRecord& v) { return o.text && values::Set(v, kTaggedShort, int16_t(o.text->defaults.font)); },
     [](Object& o, const TaggedValueRecord& v) {
       int16_t f;
       if (!o.text || !values::GetShort(v, f)) return false;
       TextData& t = Own(o.text);
       t.defaults.font = f;
       for (auto& r : t.runs) r.font = f;
       return true;
     }},
    {17, kTaggedReal,
     [](const Object& o, TaggedValueRecord& v) { return o.text && values::Set(v, kTaggedReal, double(o.text->defaults.size)); },
     [](Object& o, const TaggedValueRecord& v) {
       double s;
       if (!o.text || !values::GetReal(v, s)) return false;
       TextData& t = Own(o.text);
       t.defaults.size = s;
       for (auto& r : t.runs) r.size = s;
       return true;
     }},
    {19, kTaggedByte,
     [](const Object& o, TaggedValueRecord& v) { return o.text && values::Set(v, kTaggedByte, uint8_t(o.text->defaults.style)); },
     [](Object& o, const TaggedValueRecord& v) {
       uint8_t s;
       if (!o.text || !values::GetByte(v, s)) return false;
       TextData& t = Own(o.text);
       t.defaults.style = s;
       for (auto& r : t.runs) r.style = s;
       return true;
     }},
    // A wall's thickness, and a round wall rebuilt on the circular arc of an
    // arc object (handed in as a handle; nothing to read back).
    {618, kTaggedReal,
     [](const Object& o, TaggedValueRecord& v) { return o.wall && values::Set(v, kTaggedReal, o.wall->thickness); },
     [](Object& o, const TaggedValueRecord& v) {
       double t;
       if (!o.wall || !values::GetReal(v, t) || !WallData::ValidThickness(t)) return false;
       Own(o.wall).thickness = t;
       return true;
     }},
    // Whether the object has a texture of its own on any of its parts.
    {500, kTaggedBool,
     [](const Object& o, TaggedValueRecord& v) {
       const auto* get = Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectTexturePart>();
       bool any = false;
       for (int32_t part = 0; get && part <= 3; ++part) any = any || (*get)(Document::HandleOf(o.id), part) != 0;
       return values::Set(v, kTaggedBool, uint8_t(any ? 1 : 0));
     },
     [](Object&, const TaggedValueRecord&) { return false; }},
    {617, kTaggedHandle, [](const Object&, TaggedValueRecord&) { return false; },
     [](Object& o, const TaggedValueRecord& v) {
       const Object* arc = v.type == kTaggedHandle ? Obj(values::Raw<KDObjectHandle>(v)) : nullptr;
       return arc && geom::SetRoundWallArc(o, *arc);
     }},
};

bool OwnVariables(const Object& o) { return o.type == kParametricNode; }
// Variable 900 of a record format is its visibility: the same flag the
// format handler reads as hidden, so the record lists and the variable agree.
constexpr int16_t kFormatVisibility = 900;
bool IsFormatVisibility(const Object& o, int16_t number) { return number == kFormatVisibility && o.type == kFormatNode; }
bool GetObjectVariable(KDObjectHandle obj, int16_t number, void* value, bool) {
  Object* o = Obj(obj);
  if (!o || !value) return false;
  auto* record = static_cast<TaggedValueRecord*>(value);
  if (IsFormatVisibility(*o, number))
    return values::Set(*record, kTaggedBool, uint8_t(o->format && o->format->hidden ? 0 : 1));
  if (o->type == kImageNode && IsImagePlacement(number)) return values::Set(*record, kTaggedReal, ImagePlacement(*o, number));
  if (ImageSizeVariable(*o, number, *record)) return true;
  // A plug-in object keeps these numbers as variables of its own (its
  // text's font, size and style, its scale).
  if (!OwnVariables(*o))
    for (const auto& d : kDerived)
      if (d.number == number) return d.get(*o, *record);
  auto it = o->variables.find(number);
  if (it == o->variables.end()) return false;
  values::Load(*record, it->second);
  return true;
}
bool SetObjectVariable(KDObjectHandle obj, int16_t number, const void* value, bool) {
  Object* o = Obj(obj);
  if (!o || !value) return false;
  const auto* record = static_cast<const TaggedValueRecord*>(value);
  // An image's placement is its box.
  double real = 0;
  if (o->type == kImageNode && IsImagePlacement(number))
    return values::GetReal(*record, real) && SetImagePlacement(Change(o), number, real);
  uint8_t visible = 0;
  if (IsFormatVisibility(*o, number)) {
    if (!values::GetByte(*record, visible)) return false;
    Own(Change(o).format).hidden = visible == 0;
    return true;
  }
  for (const auto& d : kDerived)
    if (d.number == number && !OwnVariables(*o)) {
      Object copy = *o;
      if (!d.set(copy, *record)) return false;
      static_cast<ObjectData&>(Change(o)) = static_cast<ObjectData&>(copy);
      return true;
    }
  Value stored;
  if (!values::Store(*record, stored)) return false;
  Change(o).variables[number] = std::move(stored);
  return true;
}

// Conversions. The document counts in millimetres; lengths in inches and
// in points (1/72 inch, for sizes of texts and line thicknesses) convert
// through its units per inch. The frame shown
// to the user is the document's own (the user origin is applied by callers).
double UnitsPerInch() {
  double upi = 25.4;
  const auto& prefs = Doc().State().preferences;
  auto it = prefs.find(152);
  if (it != prefs.end() && it->second.size() == sizeof(double)) std::memcpy(&upi, it->second.data(), sizeof(double));
  return upi;
}
void InchesToDocument(double value, double* result) { Put(result, value * UnitsPerInch()); }
void DocumentToInches(double value, double* result) { Put(result, value / UnitsPerInch()); }
void DocumentToInchesByAddress(double* value, double* result) {
  if (value) DocumentToInches(*value, result);
}
void DocumentToShown(double* value, double* result) {
  if (value) Put(result, *value);
}
void DocumentToShownResult(double* value, double* result) { DocumentToShown(value, result); }
void DocumentToInchesResult(double* value, double* result) { DocumentToInchesByAddress(value, result); }
double PointsToDocument(const double& points) { return points / 72.0 * UnitsPerInch(); }
double DocumentToPoints(double* value) { return value ? *value / UnitsPerInch() * 72.0 : 0; }
bool DocumentToWholePoints(double* value, int16_t* result) {
  if (!value) return false;
  double points = std::round(DocumentToPoints(value));
  if (!std::isfinite(points) || points < INT16_MIN || points > INT16_MAX) return false;
  Put(result, int16_t(points));
  return true;
}
// Screen measures in document units at the current view: the length of
// `kind` pixels of a 96 dpi screen at the active layer's scale (feedback
// drawing asks for 1 and 3 pixels, and for marker sizes).
void ScreenMeasure(int16_t kind, double* value) {
  Document& doc = Doc();
  const Object* layer = doc.Find(doc.State().activeLayer);
  double scale = layer && layer->layer ? layer->layer->scale : 1.0;
  if (kind >= 0) Put(value, kind * UnitsPerInch() / 96.0 * scale);
}
void SameFrame(WorldPt*) {}
void ToUserFrame(WorldPt* p) {
  if (p) *p = LayerToUserFrame(*p);
}
void FromUserFrame(WorldPt* p) {
  if (p) *p = UserFrameToLayer(*p);
}
void GetUnits(void* record) {
  if (!record) return;
  auto* units = static_cast<HostUnitsRecord*>(record);
  double upi = UnitsPerInch();
  SetText(units->name, u"mm");
  units->unitLengthMM = 25.4 / upi;
  units->unitsPerFoot = 12 * upi;
  units->unitsPerInch = upi;
}

void InstallIdentity(Host& host) {
  YD_ROUTINE_SET(host, GetDefinition, GetDefinition);
  YD_ROUTINE_SET(host, GetObjectClass, GetObjectClass);
  YD_ROUTINE_SET(host, SetObjectClass, SetObjectClass);
  YD_ROUTINE_SET(host, IsObjectLocked, IsObjectLocked);
  YD_ROUTINE_SET(host, IsObjectSelected, IsObjectSelected);
  YD_ROUTINE_SET(host, IsObjectVisible, IsObjectVisible);
  YD_ROUTINE_SET(host, SetObjectLocked, SetObjectLocked);
  YD_ROUTINE_SET(host, SetObjectSelected, SetObjectSelected);
  host.SDK().On<YDFC::SDKOps::IsObjectSelected>(&IsObjectSelected);
  // The redraw with a selection state shows the object as the state says:
  // the document's selection follows it.
  host.SDK().On<YDFC::SDKOps::SetObjectSelectionState>([](KDObjectHandle h, bool selected) {
    UnwatchedScope selection(Doc());
    if (Object* o = Obj(h); o && o->selected != selected) Change(o).selected = selected;
  });
  YD_ROUTINE_SET(host, SetObjectVisible, SetObjectVisible);
  YD_ROUTINE_SET(host, AttachAuxObject, AttachAuxObject);
  YD_ROUTINE_SET(host, RemoveAuxObject, DetachAuxObject);
  YD_ROUTINE_SET(host, DetachAuxObject, DetachAuxObject);
  YD_ROUTINE_SET(host, FirstAuxObject, FirstAuxObject);
  YD_ROUTINE_SET(host, FindAuxObject, FindAuxObject);
  YD_ROUTINE_SET(host, FindNextAuxObject, FindNextAuxObject);
  YD_ROUTINE_SET(host, FindTaggedAuxData, FindTaggedAuxData);
  YD_ROUTINE_SET(host, NewTaggedAuxData, NewTaggedAuxData);
  YD_ROUTINE_SET(host, Routine138, ObjectTag);
  YD_ROUTINE_SET(host, PrepareTaggedData, PrepareTaggedData);
  YD_ROUTINE_SET(host, GetTaggedDataValue, GetTaggedDataValue);
  YD_ROUTINE_SET(host, SetTaggedDataValue, SetTaggedDataValue);
  YD_ROUTINE_SET(host, Routine1246, RemoveTaggedDataValue);
  YD_ROUTINE_SET(host, GetTaggedDataCount, GetTaggedDataCount);
  YD_ROUTINE_SET(host, RemoveTaggedData, RemoveTaggedData);
  host.SDK().On<YDFC::SDKOps::PrepareTaggedData>(&PrepareTaggedData);
  host.SDK().On<YDFC::SDKOps::GetTaggedDataValue>(
      [](KDObjectHandle obj, OSType tag, int32_t type, int32_t id, int32_t position, void** storage) {
        return GetTaggedDataValue(obj, tag, type, id, &position, storage);
      });
  host.SDK().On<YDFC::SDKOps::GetTaggedDataCount>(
      [](KDObjectHandle obj, OSType tag, int32_t type, int32_t id, int32_t& count) {
        return GetTaggedDataCount(obj, tag, type, id, &count);
      });
  host.SDK().On<YDFC::SDKOps::DeleteTaggedData>([](KDObjectHandle obj, OSType tag, int32_t type, int32_t id) {
    RemoveTaggedDataValue(obj, int32_t(tag), type, id);
  });
  host.SDK().On<YDFC::SDKOps::SetTaggedDataValue>(
      [](KDObjectHandle obj, OSType tag, int32_t type, int32_t id, int32_t position, const void* value) {
        return SetTaggedDataValue(obj, tag, type, id, &position, value);
      });
  YD_ROUTINE_SET(host, GetObjectVariable, GetObjectVariable);
  YD_ROUTINE_SET(host, SetObjectVariable, SetObjectVariable);
  YD_ROUTINE_SET(host, Routine553, InchesToDocument);
  YD_ROUTINE_SET(host, InchesToWorld, InchesToDocument);
  YD_ROUTINE_SET(host, WorldToInchesAlt, DocumentToInches);
  YD_ROUTINE_SET(host, WorldToInches, DocumentToInchesByAddress);
  YD_ROUTINE_SET(host, Routine102Result, DocumentToInchesResult);
  YD_ROUTINE_SET(host, Routine82, DocumentToShown);
  YD_ROUTINE_SET(host, Routine82Result, DocumentToShownResult);
  YD_ROUTINE_SET(host, PointsToWorld, PointsToDocument);
  YD_ROUTINE_SET(host, WorldToPoints, DocumentToPoints);
  YD_ROUTINE_SET(host, Routine189, DocumentToWholePoints);
  YD_ROUTINE_SET(host, Routine188, ScreenMeasure);
  YD_ROUTINE_SET(host, ConvertPointToUserFrame, ToUserFrame);
  YD_ROUTINE_SET(host, ConvertPointFromUserFrame, FromUserFrame);
  YD_ROUTINE_SET(host, Routine1377, SameFrame);
  YD_ROUTINE_SET(host, Routine1378, SameFrame);
  YD_ROUTINE_SET(host, GetUnits, GetUnits);
}

HostPart partIdentity("document identity", &InstallIdentity);

}  // namespace
}  // namespace ydhost
