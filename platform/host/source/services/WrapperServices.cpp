// Host services the object wrappers ask for, in the form they use them: the
// IFC support service (IFC record formats, and the IFC data of objects), the
// extended-properties service (from a plug-in
// object to the extension that defines it), the parametric-choice service,
// and the numbered host variables the wrappers set and read.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "document/Routines.h"
#include "ydhost/CachedStates.h"
#include "ydhost/TypeProperties.h"
#include "text/HostText.h"
#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "IParametricChoiceService.h"
#include "ISDK.h"
#include "RecordObjects.h"
#include "TXStringArray.h"
#include "TaggedValueRecord.h"
#include "document/WrapperHelpers.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Faults.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Progress.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
using namespace routines;
using Yardlow::Extension::IExtension;
using Yardlow::Extension::ParametricMessage;

// Objects whose IFC entity reads as empty (the fault of Faults.h).
std::set<ObjectId>& EmptyEntityReads(Host& host) {
  return PartStateOf<std::set<ObjectId>>(host, "wrappers.ifc-empty-entities");
}

// An object's IFC data are one record attached to it: a record of the
// hidden format named "HRX_" and the entity ("HRX_IfcWall"), which setting
// the entity makes, with the object's property sets as records attached to
// that record. A copy of the one record thus carries all of the object's
// IFC data. Documents made before keep the entity and the sets as records
// of the bare names on the object ("IfcWall", "Pset_...", any other record
// a set the user defined), and read as they always did.
const std::u16string kStoredIFCPrefix = u"HRX_";
// The IFC name of a format: its name without the stored prefix.
std::u16string IFCNameOf(const std::u16string& formatName) {
  if (FoldCase(formatName.substr(0, kStoredIFCPrefix.size())) == FoldCase(kStoredIFCPrefix))
    return formatName.substr(kStoredIFCPrefix.size());
  return formatName;
}
// IFC record kinds by the naming of IFC data: entity records ("Ifc..."),
// property sets ("Pset_...") and quantity sets ("Qto_..."). Their fields are
// the format's own fields, in order, read as the record shows them.
int32_t IFCKindOfName(const std::u16string& formatName) {
  const std::u16string name = IFCNameOf(formatName);
  auto starts = [&](const std::u16string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; };
  if (starts(u"Ifc")) return 1;
  if (starts(u"Pset_")) return 2;
  if (starts(u"Qto_")) return 3;
  return 0;
}

IRecordObjectFactory* Factory() {
  void* out = nullptr;
  Host::Current()->Query(IID_IRecordObjectFactory, &out);
  auto* factory = static_cast<IRecordObjectFactory*>(out);
  if (factory) factory->Release();  // the host keeps the factory alive
  return factory;
}
// The format object of a format or record handle, bound through the host's
// record object factory so that texts read as the record handlers show them.
struct Bound {
  IHostFormat* format = nullptr;
  IHostRecord* record = nullptr;
  IHostFormatBase* base = nullptr;
  explicit Bound(KDObjectHandle h) {
    IRecordObjectFactory* f = Factory();
    Object* o = Obj(h);
    if (!f || !o) return;
    if (o->type == kRecordNode && f->CreateRecord(&record) && record->BindByHandle(h)) base = record;
    if (o->type == kFormatNode && f->CreateFormat(&format) && format->BindByHandle(h)) base = format;
  }
  ~Bound() {
    IRecordObjectFactory* f = Factory();
    if (f && format) f->ReleaseFormat(&format);
    if (f && record) f->ReleaseRecord(&record);
  }
  int16_t Field(int32_t index) const { return int16_t(index + 1); }
};

class IFCSupport final : public HostCounted<IIFCSupport> {
 public:
  // The hidden interface is the host's schema and object-data service.
  int32_t QueryInterface(const YDIID& id, void** out) override {
    Host::Current()->Record("service", "IIFCSupport::QueryInterface");
    if (!out) return 1;
    *out = nullptr;
    if (!(id == IID_IIFCSupportHidden)) return 1;
    return Host::Current()->Query(id, out) == 0 && *out ? 0 : 1;
  }
  int32_t GetFormatKind(const TXString& formatName, int32_t& kind) override {
    kind = IFCKindOfName(Text(formatName));
    return 0;
  }
  int32_t GetFormatIFCName(KDObjectHandle format, TXString& out) override {
    Object* f = ObjOf(format, {kFormatNode});
    if (!f || !IFCKindOfName(f->name)) return 1;
    SetText(out, IFCNameOf(f->name));
    return 0;
  }
  // An IFC format (or a record of one) shows the name the host's schema
  // gives its entity or property set; any other format its own name.
  void GetFormatDisplayName(KDObjectHandle h, TXString& out, int32_t) override {
    Bound b(h);
    if (!b.base) return;
    b.base->GetName(out);
    if (!IFCKindOfName(Text(out))) return;
    SetText(out, IFCNameOf(Text(out)));
    const std::u16string wanted = FoldCase(Text(out));
    bool found = false;
    ForEachSchemaLine([&](const std::string& kind, const std::string& name, std::istringstream& words) {
      if (found || (kind != "entity" && kind != "pset") || FoldCase(FromUtf8(name)) != wanted) return;
      std::string display;
      std::getline(words >> std::ws, display);
      if (display.empty()) return;
      SetText(out, FromUtf8(display));
      found = true;
    });
  }
  int32_t GetFieldCount(KDObjectHandle h, int32_t) override {
    Bound b(h);
    return b.base ? b.base->GetNumFields() : 0;
  }
  int32_t GetFieldIndex(KDObjectHandle h, const TXString& name, int32_t) override {
    Bound b(h);
    return b.base ? int32_t(b.base->GetFieldIndex(name)) - 1 : -1;
  }
  void GetFieldName(KDObjectHandle h, int32_t index, TXString& out, int32_t) override {
    Bound b(h);
    if (b.base) b.base->GetFieldName(b.Field(index), out);
  }
  int16_t GetFieldType(KDObjectHandle h, int32_t index, int32_t) override {
    Bound b(h);
    return b.base ? b.base->GetFieldType(b.Field(index)) : int16_t(0);
  }
  int32_t GetFieldValueText(KDObjectHandle h, int32_t index, TXString& out, int32_t) override {
    Bound b(h);
    IRecordObjectFactory* f = Factory();
    if (!b.base || !f) return 1;
    IHostRecordItem* item = nullptr;
    if (!f->CreateItem(&item)) return 1;
    item->Init(b.base->GetFieldType(b.Field(index)), false, false);
    bool read = b.record ? b.record->GetFieldValue(b.Field(index), item, false)
                         : b.format->GetFieldDefault(b.Field(index), item);
    bool ok = read && item->GetFormattedValue(out);
    f->ReleaseItem(&item);
    return ok ? 0 : 1;
  }
  int32_t MapFieldIndex(KDObjectHandle h, int32_t index, int32_t& out, int32_t) override {
    Bound b(h);
    if (!b.base || index < 0 || index >= b.base->GetNumFields()) return 1;
    out = index;
    return 0;
  }

  // The entity of an object is its first record whose format is an entity
  // format, with one entry (the entity's own attribute list); its property
  // sets are the records attached to that record (in a document made
  // before: the object's other records), standard ones named "Pset_...",
  // any other a set the user defined.
  int32_t IFC_GetIFCEntity(KDObjectHandle object, TXString& entity) override {
    if (Host* host = Host::Current(); host && Obj(object) && EmptyEntityReads(*host).count(Document::IdOf(object))) {
      SetText(entity, u"");
      return 0;
    }
    Object* r = EntityRecord(object);
    if (!r) return 1;
    SetText(entity, IFCNameOf(Doc().Find(r->definition)->name));
    return 0;
  }
  // The second source: a symbol instance inherits the entity of its
  // definition.
  int32_t IFC_GetAltEntity(KDObjectHandle object, TXString& entity) override {
    const Object* o = Obj(object);
    const Object* definition = o && o->type == kSymbolNode ? Doc().Find(o->definition) : nullptr;
    Object* r = definition ? EntityRecord(Document::HandleOf(definition->id)) : nullptr;
    if (!r) return 1;
    SetText(entity, IFCNameOf(Doc().Find(r->definition)->name));
    return 0;
  }
  int32_t IFC_GetEntityProp(KDObjectHandle object, const TXString& name, TXString& value, int16_t& type) override {
    return FieldOf(EntityRecord(object), name, value, type);
  }
  int32_t IFC_GetNumAttachedPsets(KDObjectHandle object, int16_t& count) override {
    if (!Obj(object)) return 1;
    count = int16_t(Psets(object).size());
    return 0;
  }
  int32_t IFC_GetAttachedPsetName(KDObjectHandle object, int16_t position, TXString& name) override {
    std::vector<Object*> sets = Psets(object);
    if (position < 1 || size_t(position) > sets.size()) return 1;
    SetText(name, IFCNameOf(Doc().Find(sets[size_t(position - 1)]->definition)->name));
    return 0;
  }
  int32_t IFC_GetPsetProp(KDObjectHandle object, const TXString& pset, const TXString& prop, TXString& value,
                          int16_t& type) override {
    if (Object* r = PsetRecord(object, pset)) return FieldOf(r, prop, value, type);
    return 1;
  }
  // The host fills the quantities of a "Qto_..." set itself, and a field its
  // format marks disabled: both answer state 1.
  int32_t IFC_GetEntityPropState(KDObjectHandle object, const TXString& name, TXString& value, int16_t& type,
                                 int32_t& state) override {
    Object* record = EntityRecord(object);
    state = DerivedState(record, name);
    return FieldOf(record, name, value, type);
  }
  int32_t IFC_GetPsetPropState(KDObjectHandle object, const TXString& pset, const TXString& prop, TXString& value,
                               int16_t& type, int32_t& state) override {
    for (Object* r : Sets(object)) {
      const std::u16string& name = Doc().Find(r->definition)->name;
      if (FoldCase(IFCNameOf(name)) != FoldCase(Text(pset))) continue;
      state = IFCKindOfName(name) == 3 ? 1 : DerivedState(r, prop);
      return FieldOf(r, prop, value, type);
    }
    state = 0;
    return 1;
  }
  int32_t IFC_GetAttachedPsetKind(KDObjectHandle object, int16_t position, TXString& name, int32_t& kind) override {
    if (IFC_GetAttachedPsetName(object, position, name) != 0) return 1;
    kind = IFCKindOfName(Text(name)) == 2 ? 1 : 2;
    return 0;
  }
  int32_t IFC_GetEntryCount(const TXString& entity, int32_t& count) override {
    if (!IFCFormatNamed(entity)) return 1;
    count = 1;
    return 0;
  }
  int32_t IFC_GetEntryName(const TXString& entity, int32_t index, TXString& name) override {
    Object* f = IFCFormatNamed(entity);
    if (!f || index != 0) return 1;
    SetText(name, IFCNameOf(f->name));
    return 0;
  }
  int32_t IFC_GetEntryFieldCount(const TXString& entry, int32_t& count) override {
    Object* f = IFCFormatNamed(entry);
    if (!f) return 1;
    count = int32_t(f->format->fields.size());
    return 0;
  }
  int32_t IFC_GetEntryFieldName(const TXString& entry, int32_t index, TXString& name) override {
    Object* f = IFCFormatNamed(entry);
    if (!f || index < 0 || size_t(index) >= f->format->fields.size()) return 1;
    SetText(name, f->format->fields[size_t(index)].name);
    return 0;
  }
  int32_t IFC_GetPsetPropNames(const TXString& pset, TXStringArray& names) override {
    Object* f = IFCFormatNamed(pset);
    if (!f) return 1;
    names.Clear();
    TXString text;
    for (const FieldDef& field : f->format->fields) {
      SetText(text, field.name);
      names.Append(text);
    }
    return 0;
  }
  // Each line of the host's schema file as its first two words and the rest.
  template <typename Visit>
  static void ForEachSchemaLine(Visit visit) {
    std::ifstream file(Host::Current()->ResourceRoot() + "/Yardlow/IFC/Schema.txt");
    std::string line;
    while (std::getline(file, line)) {
      std::istringstream words(line);
      std::string kind, name;
      words >> kind >> name;
      visit(kind, name, words);
    }
  }
  // The values of an enumerated property: the "choice" lines that follow its
  // line in the host's schema file (an entity's attribute: the set named
  // like the entity).
  int32_t GetPropertyChoices(const TXString& pset, const TXString& property, TXStringArray& out) override {
    out.Clear();
    const std::u16string wantedSet = FoldCase(Text(pset)), wantedProperty = FoldCase(Text(property));
    std::u16string owner;
    bool found = false, inside = false;
    ForEachSchemaLine([&](const std::string& kind, const std::string& name, std::istringstream& words) {
      if (kind == "entity" || kind == "pset") {
        owner = FoldCase(FromUtf8(name));
        inside = false;
      } else if (kind == "attribute" || kind == "property") {
        inside = owner == wantedSet && FoldCase(FromUtf8(name)) == wantedProperty;
        found = found || inside;
      } else if (kind == "choice" && inside) {
        std::string rest;
        std::getline(words >> std::ws, rest);
        TXString text;
        SetText(text, FromUtf8(name + (rest.empty() ? "" : " " + rest)));
        out.Append(text);
      }
    });
    return found ? 0 : 1;
  }
  // The "pset" lines that follow the entity's line in the schema file.
  int32_t GetEntityPropertySets(const TXString& entity, TXStringArray& out) override {
    Host::Current()->Record("service", "IIFCSupport::GetEntityPropertySets");
    out.Clear();
    const std::u16string wanted = FoldCase(Text(entity));
    bool found = false, inside = false;
    ForEachSchemaLine([&](const std::string& kind, const std::string& name, std::istringstream&) {
      if (kind == "entity") {
        inside = FoldCase(FromUtf8(name)) == wanted;
        found = found || inside;
      } else if (kind == "pset" && inside) {
        TXString text;
        SetText(text, FromUtf8(name));
        out.Append(text);
      }
    });
    return found ? 0 : 1;
  }
  int32_t IFC_IsCustomPset(const TXString& pset, bool& custom) override {
    Object* f = IFCFormatNamed(pset);
    if (!f) return 1;
    custom = IFCKindOfName(f->name) != 2;
    return 0;
  }

  // Writing: an entity is the object's record of the hidden format "HRX_"
  // and the entity's name; a property set is a record of the format named
  // after it, attached to the entity's record. A field written that the
  // format lacks is added to it as a text field. A new entity replaces the
  // old one together with its sets.
  void IFC_SetIFCEntity(KDObjectHandle object, const TXString& entity) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_SetIFCEntity");
    Object* o = Obj(object);
    const std::u16string name = Text(entity);
    if (!o || name != IFCNameOf(name) || IFCKindOfName(name) != 1) return;
    const ObjectId owner = o->id;
    Object* old = EntityRecord(object);
    if (old && IFCNameOf(Doc().Find(old->definition)->name) == name) return;
    if (old) Doc().Delete(old->id);
    Attach(owner, kStoredIFCPrefix + name, true);
  }
  int32_t IFC_SetEntityProp(KDObjectHandle object, const TXString& prop, const TXString& value) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_SetEntityProp");
    return SetField(EntityRecord(object), Text(prop), Text(value));
  }
  int32_t IFC_AttachPset(KDObjectHandle object, const TXString& pset) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_AttachPset");
    Object* o = Obj(object);
    Object* entity = o ? EntityRecord(object) : nullptr;
    if (!entity || IFCKindOfName(Text(pset)) == 1 || Text(pset).empty()) return 1;
    if (!PsetRecord(object, pset)) Attach(Stored(entity) ? entity->id : o->id, Text(pset));
    return 0;
  }
  int32_t IFC_SetPsetProp(KDObjectHandle object, const TXString& pset, const TXString& prop,
                          const TXString& value) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_SetPsetProp");
    // The entity's own name stands for the set of its attributes.
    Object* entity = EntityRecord(object);
    if (entity && FoldCase(IFCNameOf(Doc().Find(entity->definition)->name)) == FoldCase(Text(pset)))
      return SetField(entity, Text(prop), Text(value));
    return SetField(PsetRecord(object, pset), Text(prop), Text(value));
  }
  int32_t IFC_DetachPset(KDObjectHandle object, const TXString& pset) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_DetachPset");
    Object* r = PsetRecord(object, pset);
    if (!r) return 1;
    Doc().Delete(r->id);
    return 0;
  }
  int32_t IFC_RemovePset(KDObjectHandle object, const TXString& pset) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_RemovePset");
    Object* r = PsetRecord(object, pset);
    if (!r) return 1;
    Doc().Delete(r->id);
    return 0;
  }
  int32_t IFC_DeleteIFCInfo(KDObjectHandle object, bool) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_DeleteIFCInfo");
    std::vector<ObjectId> drop;
    for (Object* r : IFCRecords(object, true)) drop.push_back(r->id);
    for (ObjectId id : drop) Doc().Delete(id);
    return drop.empty() ? 1 : 0;
  }
  // The entity and the standard sets of `from` copied onto `to`, which loses
  // its own entity and (with replace) its own standard sets. Sets a user
  // defined are records like any other here, and stay where they are.
  int32_t IFC_CopyIFCData(KDObjectHandle from, KDObjectHandle to, bool replace) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_CopyIFCData");
    Object* target = Obj(to);
    if (!Obj(from) || !target) return 1;
    if (from == to) return 0;
    std::vector<ObjectId> copies, drop;
    for (Object* r : IFCRecords(from, false)) copies.push_back(r->id);
    for (Object* r : IFCRecords(to, false)) {
      bool sourceHasIt = false;
      for (ObjectId c : copies) sourceHasIt |= Doc().Find(c)->definition == r->definition;
      if (replace || sourceHasIt || IFCKindOfName(Doc().Find(r->definition)->name) == 1) drop.push_back(r->id);
    }
    const ObjectId targetId = target->id;
    for (ObjectId id : drop) Doc().Delete(id);
    for (ObjectId c : copies) {
      Object* copy = Doc().Duplicate(c);
      if (!copy) continue;
      const ObjectId copyId = copy->id;
      Doc().Unlink(copyId);
      Doc().LinkAtEnd(copyId, targetId, ListKind::Aux);
    }
    return 0;
  }
  int32_t IFC_CreateCustomPset(const TXString& pset) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_CreateCustomPset");
    const std::u16string name = Text(pset);
    if (name.empty() || FormatNamed(pset) || IFCKindOfName(name) == 1) return 1;
    EnsureFormat(name);
    return 0;
  }
  void IFC_AddCustomPsetProp(const TXString& pset, const TXString& prop, const TXString&) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_AddCustomPsetProp");
    if (Object* f = FormatNamed(pset)) FieldIndex(*f, Text(prop), true);
  }
  void IFC_FinishCustomPset(const TXString&) override {
    Host::Current()->Record("service", "IIFCSupport::IFC_FinishCustomPset");
  }
  // The entity chooser answers what the session gave it, in order
  // (`ifc-choose`); nothing given, or "none", is a chooser cancelled.
  int32_t ChooseEntity(TXString& entity) override {
    Host::Current()->Record("service", "IIFCSupport::ChooseEntity");
    auto& answers = PartStateOf<std::vector<std::string>>(*Host::Current(), "wrappers.ifc-choices");
    if (answers.empty()) return 1;
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    if (answer == "none") return 1;
    SetText(entity, FromUtf8(answer));
    return 0;
  }
  int32_t IFC_GetIFCVersion(int32_t& version) override {
    version = 2;  // IFC 4
    return 0;
  }

 private:
  static Object* EnsureFormat(const std::u16string& name, bool hidden = false) {
    Document& doc = Doc();
    Object* f = doc.Find(doc.FindNamed(name));
    if (f) return f->type == kFormatNode ? f : nullptr;
    f = &doc.NewResource(kFormatNode, name);
    Own(f->format).hidden = hidden;
    return f;
  }
  // A new record of that format (made when missing) at the end of the
  // owner's attached objects.
  static void Attach(ObjectId owner, const std::u16string& formatName, bool hidden = false) {
    Object* f = EnsureFormat(formatName, hidden);
    if (!f) return;
    Document& doc = Doc();
    const ObjectId formatId = f->id;
    Object& record = doc.NewObject(kRecordNode, 0);
    doc.Unlink(record.id);
    record.definition = formatId;
    for (const auto& field : doc.Find(formatId)->format->fields) Own(record.record).values.push_back(field.defaultValue);
    Own(record.record);
    doc.LinkAtEnd(record.id, owner, ListKind::Aux);
  }
  static Object* PsetRecord(KDObjectHandle object, const TXString& pset) {
    for (Object* r : Psets(object))
      if (FoldCase(IFCNameOf(Doc().Find(r->definition)->name)) == FoldCase(Text(pset))) return r;
    return nullptr;
  }
  // The field of that name (case ignored), added as a text field when asked.
  static int32_t FieldIndex(Object& format, const std::u16string& name, bool add) {
    FormatData& data = Own(format.format);
    for (size_t i = 0; i < data.fields.size(); ++i)
      if (FoldCase(data.fields[i].name) == FoldCase(name)) return int32_t(i);
    if (!add || name.empty()) return -1;
    FieldDef field;
    field.name = name;
    // A field added is a change of the format and of its records.
    FormatData& changed = Own(Change(&format).format);
    changed.fields.push_back(field);
    // Records of the format get the new field's default.
    Document& doc = Doc();
    for (size_t id = 1; id < doc.SlotCount(); ++id) {
      Object* r = doc.Find(ObjectId(id));
      if (r && r->type == kRecordNode && r->definition == format.id)
        Own(Change(r).record).values.push_back(field.defaultValue);
    }
    return int32_t(changed.fields.size() - 1);
  }
  // A value written is a change of the record that undo takes back.
  static int32_t SetField(Object* record, const std::u16string& name, const std::u16string& value) {
    if (!record) return 1;
    Object* format = Doc().Find(record->definition);
    if (!format) return 1;
    const int32_t index = FieldIndex(*format, name, true);
    if (index < 0) return 1;
    RecordData& data = Own(Change(record).record);
    if (data.values.size() <= size_t(index)) data.values.resize(size_t(index) + 1);
    // The value as text, and as a number for the numeric field types.
    FieldValue& v = data.values[size_t(index)];
    v.type = format->format->fields[size_t(index)].defaultValue.type;
    v.text = value;
    const std::string narrow = ToUtf8(value);
    if (v.type == 1) v.integer = std::atoi(narrow.c_str());
    if (v.type == 2) v.boolean = narrow == "1" || narrow == "true" || narrow == "True";
    if (v.type == 3) v.real = std::atof(narrow.c_str());
    return 0;
  }
  static Object* FormatNamed(const TXString& name) {
    Object* f = Doc().Find(Doc().FindNamed(Text(name)));
    return f && f->type == kFormatNode && f->format ? f : nullptr;
  }
  // The format of an entity or a set by its IFC name: the stored one, else
  // one of the bare name.
  static Object* IFCFormatNamed(const TXString& name) {
    TXString stored;
    SetText(stored, kStoredIFCPrefix + Text(name));
    Object* f = FormatNamed(stored);
    return f ? f : FormatNamed(name);
  }
  // Whether an entity record is kept the stored way, carrying its sets.
  static bool Stored(const Object* entity) {
    return IFCNameOf(Doc().Find(entity->definition)->name) != Doc().Find(entity->definition)->name;
  }
  static std::vector<Object*> Records(KDObjectHandle object) {
    std::vector<Object*> out;
    Object* o = Obj(object);
    if (!o) return out;
    for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
      Object* r = Doc().Find(id);
      Object* f = r && r->type == kRecordNode ? Doc().Find(r->definition) : nullptr;
      if (f && f->type == kFormatNode) out.push_back(r);
    }
    return out;
  }
  // The object's entity records (the stored one with its sets) and standard
  // sets ("Ifc...", "Pset_...", "Qto_..."), and with settings its IFC
  // settings records ("HRX_IFC...", "HRX_TIFC...").
  static std::vector<Object*> IFCRecords(KDObjectHandle object, bool settings) {
    std::vector<Object*> out;
    for (Object* r : Records(object)) {
      const std::u16string& name = Doc().Find(r->definition)->name;
      const std::u16string folded = FoldCase(name);
      if (IFCKindOfName(name) != 0 ||
          (settings && (folded.rfind(u"hrx_ifc", 0) == 0 || folded.rfind(u"hrx_tifc", 0) == 0)))
        out.push_back(r);
    }
    return out;
  }
  static Object* EntityRecord(KDObjectHandle object) {
    for (Object* r : Records(object))
      if (IFCKindOfName(Doc().Find(r->definition)->name) == 1) return r;
    return nullptr;
  }
  // The records of the object's sets: those attached to its entity's
  // record, or in a document made before the object's other records.
  static std::vector<Object*> Sets(KDObjectHandle object) {
    std::vector<Object*> out;
    Object* entity = EntityRecord(object);
    if (entity && Stored(entity)) return Records(H(entity));
    for (Object* r : Records(object))
      if (r != entity) out.push_back(r);
    return out;
  }
  static std::vector<Object*> Psets(KDObjectHandle object) {
    std::vector<Object*> out;
    for (Object* r : Sets(object))
      if (IFCKindOfName(Doc().Find(r->definition)->name) != 3) out.push_back(r);
    return out;
  }
  static int32_t DerivedState(const Object* record, const TXString& name) {
    const FormatData* f = record ? Doc().Find(record->definition)->format.get() : nullptr;
    for (size_t i = 0; f && i < f->fields.size(); ++i)
      if (FoldCase(f->fields[i].name) == FoldCase(Text(name))) return f->disabledParams.count(int16_t(i)) ? 1 : 0;
    return 0;
  }
  // The IFC value type of a property the schema file names: an entity's
  // attribute, or a property of the set of that name (under any entity);
  // 0 when the schema does not name it.
  static int16_t SchemaValueType(const std::u16string& format, const TXString& property) {
    const bool entity = IFCKindOfName(format) == 1;
    const std::u16string wantedOwner = FoldCase(IFCNameOf(format)), wantedProperty = FoldCase(Text(property));
    bool inside = false;
    int16_t found = 0;
    ForEachSchemaLine([&](const std::string& kind, const std::string& name, std::istringstream& words) {
      if (found) return;
      if (kind == "entity" || kind == "pset") {
        inside = (kind == "entity") == entity && FoldCase(FromUtf8(name)) == wantedOwner;
      } else if (inside && (kind == "attribute" || kind == "property") &&
                 FoldCase(FromUtf8(name)) == wantedProperty) {
        int type = 0;
        if (words >> type) found = int16_t(type);
      }
    });
    return found;
  }
  // The IFC value type of a record field the schema does not name (a set
  // the user defined): the IFC type of its kind of value.
  static int16_t ValueTypeOfField(int16_t fieldType) {
    switch (fieldType) {
      case kFieldInteger: return 4;
      case kFieldBoolean: return 3;
      case kFieldReal: return 2;
      case kFieldAngle: case kFieldArea: case kFieldVolume: return 5;
      case kFieldCoordDisp: case kFieldCoordX: case kFieldCoordY: return 256;
      case kFieldPopup: case kFieldRadio: return 8;
      default: return 7;
    }
  }
  // A field of a record by name (case ignored): its text and its IFC value
  // type (the schema's, else the one of the field's kind of value).
  int32_t FieldOf(Object* record, const TXString& name, TXString& value, int16_t& type) {
    if (!record) return 1;
    const Object* format = Doc().Find(record->definition);
    const FormatData* f = format->format.get();
    for (size_t i = 0; f && i < f->fields.size(); ++i)
      if (FoldCase(f->fields[i].name) == FoldCase(Text(name))) {
        type = SchemaValueType(format->name, name);
        if (!type) type = ValueTypeOfField(f->fields[i].defaultValue.type);
        return GetFieldValueText(H(record), int32_t(i), value, 0);
      }
    return 1;
  }
};

// Extensions are numbered in the order the service first meets them; a
// code reference is the host's number of a format's kind (TypeProperties.h).
struct ExtensionTable {
  std::vector<Extensions::Entry*> entries;
  int16_t IdOf(Extensions::Entry* e) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == e) return int16_t(i + 1);
    entries.push_back(e);
    return int16_t(entries.size());
  }
  Extensions::Entry* Find(int16_t id) { return id >= 1 && size_t(id) <= entries.size() ? entries[size_t(id - 1)] : nullptr; }
};
ExtensionTable& Table() { return PartStateOf<ExtensionTable>(*Host::Current(), "wrappers.extensions"); }
Object* FormatOf(KDObjectHandle h) {
  Object* o = Obj(h);
  if (!o) return nullptr;
  if (o->type == kFormatNode) return o;
  // A plug-in object and a record of its kind both lead to the kind's format.
  if (o->type == kParametricNode || o->type == kRecordNode) return Doc().Find(o->definition);
  return nullptr;
}
Extensions::Entry* EntryOfFormat(const Object* format) {
  if (!format || !format->format || !format->format->parametric) return nullptr;
  return Extensions::Of(*Host::Current()).FindByName(IID_ExtensionKindParametric, format->name);
}

class ExtendedProps final : public HostCounted<IExtendedProps> {
 public:
  int32_t GetCodeRefID(KDObjectHandle object, int32_t& codeRef) override {
    Object* f = FormatOf(object);
    if (!f) return 1;
    codeRef = CodeRefOfFormat(*Host::Current(), *f);
    return 0;
  }
  int32_t GetExtensionIDForCodeRef(int32_t codeRef, int16_t& id) override {
    Extensions::Entry* e = codeRef > 0 ? EntryOfFormat(FormatOfCodeRef(*Host::Current(), codeRef)) : nullptr;
    if (!e) return 1;
    id = Table().IdOf(e);
    return 0;
  }
  IExtension* GetExtensionByID(int16_t id) override {
    Extensions::Entry* e = Table().Find(id);
    return e ? e->extension : nullptr;
  }
  IYDUnknown* QueryFormatExtensionInterface(KDObjectHandle format, const YDIID& iid) override {
    Extensions::Entry* e = EntryOfFormat(FormatOf(format));
    if (!e || !e->extension) return nullptr;
    ModuleScope scope(*Host::Current(), e->module);
    return e->extension->GetEventSink(iid);
  }
  int32_t GetWidgetProvider(int32_t codeRef, int32_t, YDFC::ExtensionSupport::IWidgetProvider** out) override {
    if (!out) return 1;
    *out = WidgetListOf(*Host::Current(), codeRef);
    return *out ? 0 : 1;
  }
  int32_t GetWidgetProviderFor(void* context, YDFC::ExtensionSupport::IWidgetProvider** out) override {
    if (!out) return 1;
    *out = WidgetListForContext(*Host::Current(), context);
    return *out ? 0 : 1;
  }
  int32_t SetObjectTypePropertyChar(int32_t type, int32_t property, uint8_t value) override {
    SetObjectTypePropertyValue(*Host::Current(), type, property, value);
    return 0;
  }
  int32_t SetObjectTypeProperty(int32_t type, int32_t property, bool value) override {
    SetObjectTypePropertyValue(*Host::Current(), type, property, value ? 1 : 0);
    return 0;
  }
  IExtension* GetObjectExtension(const TXString& universalName) override {
    Extensions::Entry* e =
        Extensions::Of(*Host::Current()).FindByName(IID_ExtensionKindParametric, Text(universalName));
    if (!e || !e->extension) return nullptr;
    e->extension->AddRef();
    return e->extension;
  }
  int32_t GetObjectProperty(int32_t codeRef, int32_t property, double& value) override {
    std::map<std::pair<int32_t, int32_t>, double>* values = PropertyValues(codeRef);
    if (!values) return 1;
    auto it = values->find({codeRef, property});
    value = it == values->end() ? 0.0 : it->second;
    return 0;
  }
  int32_t GetObjectProperty(int32_t codeRef, int32_t property, bool& value) override {
    double v = 0;
    const int32_t answer = GetObjectProperty(codeRef, property, v);
    if (answer == 0) value = v != 0;
    return answer;
  }
  int32_t setObjectProperty(int32_t codeRef, int32_t property, double value) override {
    std::map<std::pair<int32_t, int32_t>, double>* values = PropertyValues(codeRef);
    if (!values) return 1;
    (*values)[{codeRef, property}] = value;
    return 0;
  }
  int32_t setObjectProperty(int32_t codeRef, int32_t property, bool value) override {
    return setObjectProperty(codeRef, property, value ? 1.0 : 0.0);
  }
  // A type index is the number the service gives the type's extension.
  int32_t GetObjectTypeIndex(const TXString& universalName, int32_t& index) override {
    Extensions::Entry* e =
        Extensions::Of(*Host::Current()).FindByName(IID_ExtensionKindParametric, Text(universalName));
    if (!e) return 1;
    index = Table().IdOf(e);
    return 0;
  }
  // Recorded with the message's code; an object whose kind no loaded
  // plug-in defines does not receive it.
  int32_t SendParametricMessage(KDObjectHandle object, ParametricMessage* message, int32_t& result) override {
    if (!message) return 1;
    Host::Current()->Record("service", "IExtendedProps::SendParametricMessage " + std::to_string(message->fAction));
    const int32_t answer = Extensions::Of(*Host::Current()).SendParametric(object, *message);
    if (answer == kNoExtension) return 1;
    result = answer;
    return 0;
  }
  // The property as the host's object property read gives it, its first
  // byte taken as a signed number.
  int32_t GetObjectProperty(KDObjectHandle object, int32_t property, int8_t& value) override {
    const auto* get = Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectProperty>();
    if (!get || property < INT16_MIN || property > INT16_MAX) return 1;
    TaggedValueRecord record;
    if (!(*get)(object, int16_t(property), &record)) return 1;
    value = static_cast<int8_t>(record.value[0]);
    return 0;
  }

 private:
  // The properties of the plug-in object types, by code reference (of a
  // parametric format's kind); null for any other number.
  static std::map<std::pair<int32_t, int32_t>, double>* PropertyValues(int32_t codeRef) {
    const Object* format = codeRef > 0 ? FormatOfCodeRef(*Host::Current(), codeRef) : nullptr;
    if (!format || format->type != kFormatNode || !format->format || !format->format->parametric) return nullptr;
    return &PartStateOf<std::map<std::pair<int32_t, int32_t>, double>>(*Host::Current(),
                                                                        "extensions.object-type-property-values");
  }
};

// The choices of a pop-up parameter as the defining plug-in's parameters
// provider states them.
class ParametricChoices final : public HostCounted<IParametricChoiceService> {
 public:
  bool GetChoices(int16_t extensionID, size_t paramIndex, TXStringArray& out, bool localized) override {
    Extensions::Entry* e = Table().Find(extensionID);
    std::vector<Extensions::Parameter> params;
    if (!e || !Extensions::Of(*Host::Current()).ReadParameters(*e, params) || paramIndex >= params.size()) return false;
    out.Clear();
    for (const auto& [universal, display] : params[paramIndex].choices) {
      TXString text;
      if (!localized) {
        SetText(text, universal);
        out.Append(text);
      }
      SetText(text, display);
      out.Append(text);
    }
    return true;
  }
  bool GetFolderPath(int32_t kind, int32_t flags, const TXString& relative, TXString& out) override {
    return HostResourceFolderPath(kind, flags, relative, out);
  }
  void SetScriptProgressShown(bool shown) override {
    Host& host = *Host::Current();
    host.Record("service", std::string("script progress ") + (shown ? "shown" : "gone"), 27);
    Progress(host).scriptProgressShown.push_back(shown);
  }
  int32_t ServesFormat(const TXString& recordFormatName, int16_t& formatID) override {
    Host::Current()->Record("service", "ServesFormat");
    // A parametric format carries the universal name of its plug-in object.
    const Document& doc = Doc();
    const ObjectId id = doc.FindNamed(Text(recordFormatName));
    const Object* format = id ? doc.Find(id) : nullptr;
    Extensions::Entry* e = format && format->type == kFormatNode ? EntryOfFormat(format) : nullptr;
    if (!e) return 1;
    formatID = Table().IdOf(e);
    return 0;
  }
  void GetObjectTypes(std::vector<PluginObjectTypeEntry>& out) override {
    out.clear();
    for (Extensions::Entry* e : Extensions::Of(*Host::Current()).All(IID_ExtensionKindParametric)) {
      PluginObjectTypeEntry entry;
      SetText(entry.universalName, e->universalName);
      entry.localizedName = entry.universalName;
      if (e->extension) {
        ModuleScope scope(*Host::Current(), e->module);
        const TXString& shown = static_cast<Yardlow::Extension::IExtensionParametric*>(e->extension)->GetLocalizedName();
        if (!shown.IsEmpty()) entry.localizedName = shown;
      }
      out.push_back(entry);
    }
    SortByShownName(out);
  }
  void GetTypeParameters(int32_t typeIndex, std::vector<PluginParameterEntry>& out) override {
    out.clear();
    Extensions::Entry* e = typeIndex >= 1 && typeIndex <= INT16_MAX ? Table().Find(int16_t(typeIndex)) : nullptr;
    std::vector<Extensions::Parameter> params;
    if (!e || !Extensions::Of(*Host::Current()).ReadParameters(*e, params)) return;
    for (const Extensions::Parameter& p : params) {
      PluginParameterEntry entry;
      SetText(entry.universalName, p.name);
      SetText(entry.localizedName, p.localizedName.empty() ? p.name : p.localizedName);
      entry.type = p.fieldType;
      out.push_back(entry);
    }
    SortByShownName(out);
  }

 private:
  template <class Entry>
  static void SortByShownName(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return FoldCase(Text(a.localizedName)) < FoldCase(Text(b.localizedName));
    });
  }
};

// Numbered host variables: the wrappers set and read some (the wall's
// footprint switches, the dark background); the variables the host part
// before this one answers keep their handler.
struct Variables {
  std::map<int16_t, std::vector<uint8_t>> values;
};
constexpr int16_t kWidth1 = 1;

void InstallWrapperServices(Host& host) {
  static IFCSupport ifc;
  static ExtendedProps props;
  static ParametricChoices choices;
  host.AddService(IID_IIFCSupport, &ifc);
  host.AddService(IID_IExtendedProps, &props);
  host.AddService(IID_IParametricChoiceService, &choices);

  SDKHandlers& sdk = host.SDK();
  const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>();
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> before;
  if (previous) before = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([before, &host](short number, const void* value) {
    // The footprint switches are flags of one byte.
    if (number == 9872 || number == 550) {
      if (!value) return false;
      auto& bytes = PartStateOf<Variables>(host, "wrappers.variables").values[number];
      bytes.assign(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + kWidth1);
      return true;
    }
    return before ? before(number, value) : false;
  });
  // Variables the host does not keep answer false, leaving the caller's
  // preset: the dark background (16) is off.
  sdk.On<YDFC::SDKOps::GetHostVariable>([&host](int16_t number, void* value) {
    // The first handler of every host variable read.
    thread_local CachedState<Variables> state("wrappers.variables");
    auto& values = state.Part(host).values;
    auto it = values.find(number);
    if (it == values.end() || !value) return false;
    std::memcpy(value, it->second.data(), it->second.size());
    return true;
  });
}

// After the text part, whose host variables it keeps answering.
HostPart partWrapperServices("wrappers: services", &InstallWrapperServices, 1);

// ifc-choose <entity>|none: what the IFC entity chooser answers next.
int CmdIfcChoose(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: ifc-choose <entity>|none");
    return 1;
  }
  PartStateOf<std::vector<std::string>>(s.host, "wrappers.ifc-choices").push_back(args[0]);
  return 0;
}
SessionCommand ifcChooseCmd("ifc-choose", "ifc-choose <entity>|none", &CmdIfcChoose);

}  // namespace

void ReadEmptyIfcEntity(Host& host, KDObjectHandle object, bool on) {
  if (!object) return;
  if (on)
    EmptyEntityReads(host).insert(Document::IdOf(object));
  else
    EmptyEntityReads(host).erase(Document::IdOf(object));
}

}  // namespace ydhost
