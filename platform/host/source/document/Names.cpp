// Host routines that find and make objects by name: named objects, classes,
// layers, symbols, parametric object types and their instances, component
// names, undo event names, and numbers as text.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "document/Geometry.h"
#include "ISDK.h"
#include "Win32Locale.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {
using namespace routines;

KDObjectHandle GetNamedObject(const TXString& name) { return H(Doc().FindNamed(Text(name))); }
// 0 when the object has the name now; 1 when another object holds it.
int32_t SetObjectName(KDObjectHandle obj, const TXString& name) {
  Object* o = Obj(obj);
  if (!o) return 1;
  return Doc().SetName(o->id, Text(name)) ? 0 : 1;
}

// Classes. Asking for an unknown name makes that class.
int32_t GetClassByName(const TXString& name) {
  std::u16string n = Text(name);
  if (n.empty()) return 0;
  Document& doc = Doc();
  if (int32_t index = doc.ClassIndexOf(n)) return index;
  if (doc.FindNamed(n)) return 0;  // the name belongs to another kind of object
  return int32_t(doc.NewClass(n));
}
void DeleteClass(const TXString& name) {
  if (int32_t index = Doc().ClassIndexOf(Text(name))) Doc().DeleteClass(index);
}
int16_t FindClassIndex(const TXString& name) {
  int32_t index = Doc().ClassIndexOf(Text(name));
  return index ? int16_t(index) : -1;
}
bool FindClass(const TXString& name, int32_t* index) {
  int32_t found = Doc().ClassIndexOf(Text(name));
  if (!found) return false;
  Put(index, found);
  return true;
}
void GetClassName(int32_t index, TXString& name) {
  if (Object* c = Doc().ClassAt(index)) SetText(name, c->name);
}
// Callers run class indices from "None" up to the count: it is the highest
// class index, as a class's index is its definition's id.
int32_t GetClassCount() { return Doc().LastClassIndex(); }

// Resources by internal index: the internal index of a resource is its
// object number in the document.
Object* Resource(InternalIndex index) {
  Object* o = Doc().Find(ObjectId(std::abs(index)));
  return o && o->links.list == ListKind::Resources ? o : nullptr;
}
void InternalIndexToName(int32_t index, TXString& name) {
  if (Object* r = Resource(index)) SetText(name, r->name);
}
KDObjectHandle HandleFromInternalIndex(InternalIndex index) { return H(Resource(index)); }

// Layers and symbols.
KDObjectHandle GetLayerByName(const TXString& name) {
  Object* o = Doc().Find(Doc().FindNamed(Text(name)));
  return o && o->type == kLayerNode ? H(o) : nullptr;
}
KDObjectHandle CreateLayer(const TXString& name, int16_t layerType) {
  std::u16string n = Text(name);
  if (n.empty() || Doc().FindNamed(n)) return nullptr;
  return H(&Doc().NewLayer(n, layerType));
}
KDObjectHandle CreateSymbolDefinition(const TXString& name) {
  std::u16string n = Text(name);
  if (n.empty() || Doc().FindNamed(n)) return nullptr;
  return H(&Doc().NewResource(kSymDefNode, n));
}
KDObjectHandle PlaceSymbolByName(const TXString& name, const WorldPt& location, double angle) {
  Document& doc = Doc();
  Object* def = doc.Find(doc.FindNamed(Text(name)));
  if (!def || def->type != kSymDefNode) return nullptr;
  ObjectId defId = def->id;
  Object& s = doc.NewObject(kSymbolNode);
  s.definition = defId;
  s.location = WorldPt3{location.x, location.y, 0};
  s.rotation = angle;
  return H(&s);
}
// By the definition's handle: the definition placed as by its name, through
// the routine looked up when called, so that a part that extends placing
// (the definition's records copied to the instance) is honoured.
KDObjectHandle PlaceSymbolOfDefinition(KDObjectHandle definition, const WorldPt& location, double angle) {
  const Object* def = Obj(definition);
  if (!def || def->type != kSymDefNode || def->name.empty()) return nullptr;
  using ByName = YDFC::Routines::Info::PlaceSymbolByName;
  auto place = reinterpret_cast<ByName::Fn>(Host::Current()->Routines().Find(ByName::selector));
  TXString name;
  SetText(name, def->name);
  return place ? place(name, location, angle) : nullptr;
}

// Parametric object types are record formats of their universal name; an
// instance carries a record of that format with the parameters.
Object* ParametricFormat(const std::u16string& name) {
  Object* f = Doc().Find(Doc().FindNamed(name));
  return f && f->type == kFormatNode && f->format && f->format->parametric ? f : nullptr;
}
KDObjectHandle DefineCustomObject(const TXString& universalName, uint8_t) {
  std::u16string n = Text(universalName);
  if (Object* f = ParametricFormat(n)) return H(f);
  if (n.empty() || Doc().FindNamed(n)) return nullptr;
  Object& f = Doc().NewResource(kFormatNode, n);
  Own(f.format).parametric = true;
  return H(&f);
}
Object* NewInstance(const std::u16string& name, const WorldPt3& location, double rotation) {
  Document& doc = Doc();
  Object* format = ParametricFormat(name);
  if (!format) return nullptr;
  ObjectId formatId = format->id;
  Object& o = doc.NewObject(kParametricNode);
  ObjectId id = o.id;
  o.definition = formatId;
  o.location = location;
  o.rotation = rotation;
  Object& record = doc.NewObject(kRecordNode, 0);
  doc.Unlink(record.id);
  record.definition = formatId;
  RecordData& values = Own(record.record);
  for (const auto& field : doc.Find(formatId)->format->fields) values.values.push_back(field.defaultValue);
  doc.LinkAtEnd(record.id, id, ListKind::Aux);
  return doc.Find(id);
}
KDObjectHandle CreateCustomObject(const TXString& name, const WorldPt& location, double rotation, bool) {
  return H(NewInstance(Text(name), WorldPt3{location.x, location.y, 0}, rotation));
}
KDObjectHandle CreateCustomObjectWithMatrix(const TXString& name, const TransformMatrix& m, bool) {
  double rotation = std::atan2(m.mat[0][1], m.mat[0][0]) / geom::kDegToRad;
  return H(NewInstance(Text(name), WorldPt3{m.mat[3][0], m.mat[3][1], m.mat[3][2]}, rotation));
}
// The path-based form: the second argument, when it is an object, becomes
// the new object's path.
KDObjectHandle CreateCustomObjectOnPath(const TXString& name, void* second, void*, bool) {
  Object* o = NewInstance(Text(name), WorldPt3{}, 0);
  if (!o) return nullptr;
  KDObjectHandle h = H(o);
  auto path = static_cast<KDObjectHandle>(second);
  using SetPath = YDFC::Routines::Info::SetCustomObjectPath::Fn;
  if (path && Doc().IsValid(path))
    if (auto set = reinterpret_cast<SetPath>(Host::Current()->Routines().Find(YDFC::Routines::Info::SetCustomObjectPath::selector))) set(h, path);
  return h;
}

// Wall component names.
bool GetComponentName(KDObjectHandle wall, int16_t index, TXString& name) {
  Object* w = ObjOf(wall, {kWallNode, kRoundWallNode});
  if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->components.size()) return false;
  SetText(name, w->wall->components[size_t(index)].name);
  return true;
}
bool SetComponentName(KDObjectHandle wall, int16_t index, const TXString& name) {
  Object* w = ObjOf(wall, {kWallNode, kRoundWallNode, 127, 107});  // walls and their styles
  if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->components.size()) return false;
  Own(Change(w).wall).components[size_t(index)].name = Text(name);
  return true;
}

void NameUndoEvent(const TXString& name) { Doc().NameUndoEvent(Text(name)); }

// Numbers as text. Lengths are shown in the document's millimetres without a
// unit mark, with up to four decimals; angles in degrees with up to two and
// a degree sign.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string Trimmed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s = buffer;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}
// Parses a number with an optional unit mark (mm, cm, m, in, ", ', °, d).
bool ParseNumber(const TXString& text, double& value, bool angle) {
  std::string s;
  for (char16_t c : Text(text)) {
    if (c == 0xB0)
      s += 'd';
    else if (c < 0x80)
      s += char(c);
    else
      return false;
  }
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return false;
  std::string rest = end;
  rest.erase(0, rest.find_first_not_of(' '));
  rest.erase(rest.find_last_not_of(' ') + 1);
  double factor = 1;
  if (angle) {
    if (!rest.empty() && rest != "d") return false;
  } else if (rest == "mm" || rest.empty()) {
    factor = 1;
  } else if (rest == "cm") {
    factor = 10;
  } else if (rest == "m") {
    factor = 1000;
  } else if (rest == "in" || rest == "\"") {
    factor = 25.4;
  } else if (rest == "'") {
    factor = 304.8;
  } else {
    return false;
  }
  value = v * factor;
  return true;
}
void NumberToDimensionText(double* value, TXString& text) {
  if (value) SetText(text, Ascii(Trimmed(*value, 4)));
}
bool DimensionTextToNumber(const TXString& text, double* value) {
  double v;
  if (!ParseNumber(text, v, false)) return false;
  Put(value, v);
  return true;
}
void NumberToAngleText(double degrees, TXString& text) { SetText(text, Ascii(Trimmed(degrees, 2)) + u"\u00B0"); }
bool AngleTextToNumber(const TXString& text, double* degrees) {
  double v;
  if (!ParseNumber(text, v, true)) return false;
  Put(degrees, v);
  return true;
}
// The decimal separator of the user's number format; '.' when the system
// names none the host can write.
char16_t DecimalSeparator() {
  char separator[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, int(sizeof separator)) == 2 &&
      separator[0] > ' ' && static_cast<unsigned char>(separator[0]) < 0x80)
    return char16_t(separator[0]);
  return u'.';
}
// Kinds: 11 fixed with b2 decimals, 12 dimension text, any other general
// (b2 decimals at most, trailing zeros dropped); the decimal point is the
// user's separator.
void FormatNumber(uint8_t kind, uint8_t decimals, uint8_t, double value, TXString& out) {
  int d = std::min<int>(decimals, 15);
  std::u16string text;
  if (kind == 12) {
    NumberToDimensionText(&value, out);
    text = Text(out);
  } else if (kind == 11) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", d, value);
    text = Ascii(buffer);
  } else {
    text = Ascii(Trimmed(value, d));
  }
  const char16_t separator = DecimalSeparator();
  for (char16_t& c : text)
    if (c == u'.') c = separator;
  SetText(out, text);
}

void InstallNames(Host& host) {
  // Symbols by their definition; a definition is the container of its
  // members.
  host.SDK().On<YDFC::SDKOps::CreateSymbolInstanceFromDef>(
      [](KDObjectHandle definition, const WorldPt& location, double rotation) -> KDObjectHandle {
        const Object* def = ObjOf(definition, {kSymDefNode});
        if (!def || !std::isfinite(location.x) || !std::isfinite(location.y) || !std::isfinite(rotation)) return nullptr;
        const ObjectId defId = def->id;
        Object& s = Doc().NewObject(kSymbolNode);
        s.definition = defId;
        s.location = WorldPt3{location.x, location.y, 0};
        s.rotation = rotation;
        return H(&s);
      });
  host.SDK().On<YDFC::SDKOps::GetSymbolDefinitionGroup>(
      [](KDObjectHandle definition) -> KDObjectHandle { return H(ObjOf(definition, {kSymDefNode})); });
  // The import's symbol container: kept by id, so that a deleted object
  // is never answered.
  host.SDK().On<YDFC::SDKOps::SetImportSymbolContainer>([&host](KDObjectHandle container) {
    const Object* o = Obj(container);
    DocumentStateOf<ObjectId>(host, "document.import symbol container") = o ? o->id : ObjectId{};
  });
  host.SDK().On<YDFC::SDKOps::GetImportSymbolContainer>([&host]() -> KDObjectHandle {
    return H(Doc().Find(DocumentStateOf<ObjectId>(host, "document.import symbol container")));
  });
  host.SDK().On<YDFC::SDKOps::GetSymbolDefinitionGroupOfNamed>([](const TXString& name) -> KDObjectHandle {
    Object* def = Doc().Find(Doc().FindNamed(Text(name)));
    return def && def->type == kSymDefNode ? H(def) : nullptr;
  });
  YD_ROUTINE_SET(host, GetNamedObject, GetNamedObject);
  YD_ROUTINE_SET(host, SetObjectName, SetObjectName);
  YD_ROUTINE_SET(host, GetClassByName, GetClassByName);
  YD_ROUTINE_SET(host, DeleteClass, DeleteClass);
  YD_ROUTINE_SET(host, FindClassIndex, FindClassIndex);
  YD_ROUTINE_SET(host, FindClass, FindClass);
  YD_ROUTINE_SET(host, GetClassName, GetClassName);
  YD_ROUTINE_SET(host, GetClassCount, GetClassCount);
  YD_ROUTINE_SET(host, InternalIndexToName, InternalIndexToName);
  YD_ROUTINE_SET(host, HandleFromInternalIndex, HandleFromInternalIndex);
  YD_ROUTINE_SET(host, GetLayerByName, GetLayerByName);
  host.SDK().On<YDFC::SDKOps::GetLayerByName>(&GetLayerByName);
  YD_ROUTINE_SET(host, CreateLayer, CreateLayer);
  YD_ROUTINE_SET(host, CreateSymbolDefinition, CreateSymbolDefinition);
  YD_ROUTINE_SET(host, PlaceSymbol, PlaceSymbolOfDefinition);
  YD_ROUTINE_SET(host, PlaceSymbolByName, PlaceSymbolByName);
  YD_ROUTINE_SET(host, DefineCustomObject, DefineCustomObject);
  YD_ROUTINE_SET(host, CreateCustomObject, CreateCustomObject);
  YD_ROUTINE_SET(host, CreateCustomObjectWithMatrix, CreateCustomObjectWithMatrix);
  YD_ROUTINE_SET(host, Routine658, CreateCustomObjectOnPath);
  YD_ROUTINE_SET(host, GetComponentName, GetComponentName);
  YD_ROUTINE_SET(host, SetComponentName, SetComponentName);
  YD_ROUTINE_SET(host, NameUndoEvent, NameUndoEvent);
  YD_ROUTINE_SET(host, NumberToDimensionText, NumberToDimensionText);
  YD_ROUTINE_SET(host, DimensionTextToNumber, DimensionTextToNumber);
  YD_ROUTINE_SET(host, NumberToAngleText, NumberToAngleText);
  YD_ROUTINE_SET(host, AngleTextToNumber, AngleTextToNumber);
  YD_ROUTINE_SET(host, FormatNumber, FormatNumber);
}

HostPart partNames("document names", &InstallNames);

}  // namespace
}  // namespace ydhost
