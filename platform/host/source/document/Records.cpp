// The record object factory: record formats (node type 47) with their field
// definitions and defaults, records (48) in the auxiliary lists of objects,
// and field values.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <deque>
#include <vector>

#include "document/DefaultRecords.h"
#include "document/Routines.h"
#include "ydhost/FieldEditor.h"
#include "ydhost/Resources.h"
#include "document/Values.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "RecordObjects.h"
#include "TXStringArray.h"

namespace ydhost {
namespace {
using namespace routines;

// Whether a text folds to a folded text, folding as FoldCase does.
bool FoldsTo(const std::u16string& text, const std::u16string& folded) {
  if (text.size() != folded.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = char16_t(c + 32);
    if (c != folded[i]) return false;
  }
  return true;
}

using values::Kind;
using values::KindOf;

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
  return out;
}
std::u16string Formatted(const FieldValue& v) {
  char buffer[64];
  switch (KindOf(v.type)) {
    case Kind::Long:
      return Ascii(std::to_string(v.integer));
    case Kind::Bool:
      return v.boolean ? u"True" : u"False";
    case Kind::Real:
      std::snprintf(buffer, sizeof buffer, "%.15g", v.real);
      return Ascii(buffer);
    case Kind::Pair:
      return Ascii(std::to_string(v.pair[0]) + ", " + std::to_string(v.pair[1]));
    default:
      return v.text;
  }
}
// Parses text for the value's type; false (and no change) when it does not.
bool ParseInto(FieldValue& v, const std::u16string& text) {
  std::string s = Narrow(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  auto rest = [&] { return std::string(end).find_first_not_of(' ') == std::string::npos; };
  switch (KindOf(v.type)) {
    case Kind::Long: {
      long n = std::strtol(begin, &end, 10);
      if (end == begin || !rest() || n < INT32_MIN || n > INT32_MAX) return false;
      v.integer = int32_t(n);
      return true;
    }
    case Kind::Bool: {
      std::u16string f = FoldCase(text);
      if (f == u"true" || f == u"yes" || f == u"1")
        v.boolean = true;
      else if (f == u"false" || f == u"no" || f == u"0")
        v.boolean = false;
      else
        return false;
      return true;
    }
    case Kind::Real: {
      double d = std::strtod(begin, &end);
      if (end == begin || !std::isfinite(d)) return false;
      if (!rest()) {
        // A length with its unit mark ("1800mm", "71\""), in millimetres.
        std::string unit(end);
        unit.erase(0, unit.find_first_not_of(' '));
        unit.erase(unit.find_last_not_of(' ') + 1);
        static const std::pair<const char*, double> kUnits[] = {
            {"mm", 1}, {"cm", 10}, {"m", 1000}, {"\"", 25.4}, {"in", 25.4}, {"'", 304.8}, {"ft", 304.8}};
        double scale = 0;
        for (const auto& [mark, factor] : kUnits)
          if (unit == mark) scale = factor;
        if (scale == 0) return false;
        d *= scale;
      }
      v.real = d;
      return true;
    }
    case Kind::Pair: {
      int a = 0, b = 0;
      if (std::sscanf(begin, "%d , %d", &a, &b) != 2) return false;
      v.pair[0] = a, v.pair[1] = b;
      return true;
    }
    default:
      v.text = text;
      return true;
  }
}

class HostItem final : public IHostRecordItem {
 public:
  FieldValue value;
  std::vector<std::pair<std::u16string, std::u16string>> choices;
  // A real given a number style reads its text as the document's numbers of
  // that style read (lengths with their marks, areas, angles, ...).
  bool styled = false;
  uint8_t numStyle = 0, accuracy = 0;

  void Init(int16_t type, bool, bool) override {
    value = FieldValue{};
    value.type = type;
    choices.clear();
    styled = false;
    numStyle = accuracy = 0;
  }
  void CopyFrom(const IHostRecordItem* other) override {
    if (auto* o = static_cast<const HostItem*>(other)) {
      value = o->value;
      choices = o->choices;
      styled = o->styled;
      numStyle = o->numStyle;
      accuracy = o->accuracy;
    }
  }
  void SetNumberStyle(uint8_t style, uint8_t digits) override {
    styled = true;
    numStyle = style;
    accuracy = digits;
  }
  int16_t GetFieldType() const override { return value.type; }
  bool GetTextValue(TXString& out) const override {
    if (KindOf(value.type) != Kind::Text && KindOf(value.type) != Kind::Formatted) return false;
    SetText(out, value.text);
    return true;
  }
  bool GetReal(double& out) const override { return Read(Kind::Real, out, value.real); }
  bool GetBool(bool& out) const override { return Read(Kind::Bool, out, value.boolean); }
  bool GetLong(int32_t& out) const override { return Read(Kind::Long, out, value.integer); }
  bool GetPair(int32_t& first, int32_t& second) const override {
    if (KindOf(value.type) != Kind::Pair) return false;
    first = value.pair[0], second = value.pair[1];
    return true;
  }
  // A real given a number style reads back as the document shows numbers
  // of that style: a length (5) as a dimension, an angle (6) as an angle,
  // an area (11) with all of the item's decimals, every other style with up
  // to the item's accuracy.
  bool GetFormattedValue(TXString& out) const override {
    namespace Op = YDFC::SDKOps;
    Host* host = Host::Current();
    if (styled && KindOf(value.type) == Kind::Real && host) {
      if (numStyle == 11) {
        if (auto area = reinterpret_cast<YDFC::Routines::Info::FormatNumber::Fn>(
                host->Routines().Find(YDFC::Routines::Info::FormatNumber::selector))) {
          area(numStyle, accuracy, 0, value.real, out);
          return true;
        }
      } else if (numStyle == 5) {
        if (const auto* dimension = host->SDK().Get<Op::FormatDimension>()) {
          (*dimension)(value.real, out);
          return true;
        }
      } else if (numStyle == 6) {
        if (const auto* angle = host->SDK().Get<Op::FormatAngle>()) {
          (*angle)(value.real, out);
          return true;
        }
      } else if (const auto* number = host->SDK().Get<Op::FormatNumber>()) {
        (*number)(int16_t(numStyle), int16_t(accuracy), 0, value.real, out);
        return true;
      }
    }
    SetText(out, Formatted(value));
    return true;
  }
  bool SetTextUnits(const char16_t* units, size_t count) override {
    if (!units || (KindOf(value.type) != Kind::Text && KindOf(value.type) != Kind::Formatted)) return false;
    value.text.assign(units, count);
    return true;
  }
  bool SetTextValue(const TXString& text) override { return SetTextUnits(text.GetData(), text.GetLength()); }
  bool SetReal(double v) override { return Write(Kind::Real, value.real, v); }
  bool SetBool(bool v) override { return Write(Kind::Bool, value.boolean, v); }
  bool SetLong(int32_t v) override { return Write(Kind::Long, value.integer, v); }
  bool SetPair(int32_t first, int32_t second) override {
    if (KindOf(value.type) != Kind::Pair) return false;
    value.pair[0] = first, value.pair[1] = second;
    return true;
  }
  bool SetFormattedValue(const TXString& text) override {
    if (styled && KindOf(value.type) == Kind::Real) {
      const auto* parse = Host::Current() ? Host::Current()->SDK().Get<YDFC::SDKOps::ParseNumber>() : nullptr;
      double v = 0;
      if (!parse || !(*parse)(int16_t(numStyle), text, v) || !std::isfinite(v)) return false;
      value.real = v;
      return true;
    }
    return ParseInto(value, Text(text));
  }
  bool Forward10(void*, void*, void*) override { return Unknown("record item slot 10"); }
  bool Forward18(void*, void*, void*) override { return Unknown("record item slot 18"); }
  int32_t GetChoiceCount() const override { return int32_t(choices.size()); }
  bool GetChoice(int32_t index, TXString& key, TXString& text) const override {
    if (index < 0 || size_t(index) >= choices.size()) return false;
    SetText(key, choices[size_t(index)].first);
    SetText(text, choices[size_t(index)].second);
    return true;
  }
  bool ClearChoices() override {
    choices.clear();
    return true;
  }
  // Key, display text, key, display text, ...; an odd last entry is no choice.
  bool SetChoices(const TXStringArray& keysAndTexts, bool) override {
    choices.clear();
    for (size_t i = 0; i + 1 < keysAndTexts.GetSize(); i += 2)
      choices.emplace_back(Text(keysAndTexts[i]), Text(keysAndTexts[i + 1]));
    return true;
  }

  static bool Unknown(const char* what) {
    Host::Current()->Unimplemented(what);
    return false;
  }

 private:
  template <class T>
  bool Read(Kind kind, T& out, const T& v) const {
    if (KindOf(value.type) != kind) return false;
    out = v;
    return true;
  }
  template <class T>
  bool Write(Kind kind, T& field, const T& v) {
    if (KindOf(value.type) != kind) return false;
    field = v;
    return true;
  }
};

struct FieldEditorState {
  std::deque<FieldEditorAnswer> answers;
  std::vector<FieldEditorRun> runs;
};

// What formats and records answer alike, through the format they use.
template <class Interface>
class FormatAccess : public Interface {
 public:
  ObjectId bound = 0;

  virtual Object* FormatObject() const = 0;
  const FormatData* Format() const {
    Object* f = FormatObject();
    return f ? f->format.get() : nullptr;
  }
  const FieldDef* Field(int16_t index) const {
    const FormatData* f = Format();
    return f && index >= 1 && size_t(index) <= f->fields.size() ? &f->fields[size_t(index - 1)] : nullptr;
  }
  FieldDef* ChangeField(int16_t index) {
    if (!Field(index)) return nullptr;
    return &Own(Doc().Change(FormatObject()->id).format).fields[size_t(index - 1)];
  }

  TXString& GetName(TXString& out) override {
    if (Object* f = FormatObject()) SetText(out, f->name);
    return out;
  }
  int16_t GetNumFields() override { return Format() ? int16_t(Format()->fields.size()) : 0; }
  bool GetFieldName(int16_t index, TXString& out) override {
    const FieldDef* f = Field(index);
    if (f) SetText(out, f->name);
    return f;
  }
  // Asked for every parameter read by name: the asked name is folded once
  // and each field's name compared as it folds, without a folded copy.
  int16_t GetFieldIndex(const TXString& name) override {
    const FormatData* f = Format();
    if (!f) return 0;
    const std::u16string folded = FoldCase(Text(name));
    for (size_t i = 0; i < f->fields.size(); ++i)
      if (FoldsTo(f->fields[i].name, folded)) return int16_t(i + 1);
    return 0;
  }
  int16_t GetFieldType(int16_t index) override { return Field(index) ? Field(index)->defaultValue.type : 0; }
  bool GetFieldFlagPair(int16_t index, uint8_t& first, uint8_t& second) override {
    const FieldDef* f = Field(index);
    if (f) first = f->numStyle, second = f->accuracy;
    return f;
  }
  bool SetFieldFlagPair(int16_t index, uint8_t first, uint8_t second) override {
    FieldDef* f = ChangeField(index);
    if (f) f->numStyle = first, f->accuracy = second;
    return f;
  }
  bool IsParametricFormat() override { return Format() && Format()->parametric; }
  TXString GetDisplayName() override {
    TXString out;
    GetName(out);
    return out;
  }
  bool Forward6(void*, void*, void*) override { return HostItem::Unknown("format slot 6"); }
  // The format's option flag, kept as given.
  bool Forward9(bool flag) override {
    if (!Format()) return false;
    Own(Doc().Change(FormatObject()->id).format).option = flag;
    return true;
  }
  bool Forward11(void*, void*, void*) override { return HostItem::Unknown("format slot 11"); }
  // The version of a parametric format, -1 for any other.
  int16_t Forward12() override { return Format() && Format()->parametric ? Format()->version : int16_t(-1); }
  // The format's numeric setting, kept as a plain number.
  // The numeric setting: 13 writes the 32-bit value carried in its first
  // argument, 14 answers it.
  bool Forward13(void* value, void*, void*) override {
    if (!Format()) return false;
    Own(Doc().Change(FormatObject()->id).format).numericSetting = int32_t(reinterpret_cast<intptr_t>(value));
    return true;
  }
  int32_t Forward14(void*, void*, void*) override { return Format() ? Format()->numericSetting : 0; }
  // Hides the format from the user's lists, or shows it again.
  bool Forward15(int32_t hidden) override {
    if (!Format()) return false;
    Own(Doc().Change(FormatObject()->id).format).hidden = hidden != 0;
    return true;
  }
  // The hidden flag.
  bool Forward16() override { return Format() && Format()->hidden; }
  bool Forward17(void*, void*, void*) override { return HostItem::Unknown("format slot 17"); }
  bool Forward19(intptr_t) override { return HostItem::Unknown("format slot 19"); }
  // The field's display name: the one given to it, else its own name.
  bool Forward20(int16_t index, TXString& out) override {
    const FieldDef* f = Field(index);
    if (f) SetText(out, f->displayName.empty() ? f->name : f->displayName);
    return f;
  }
  // Gives the field a display name (the address of a TXString); an empty
  // text takes the given one away, so the field shows its own name again.
  bool Forward21(int16_t index, intptr_t value) override {
    const auto* text = reinterpret_cast<const TXString*>(value);
    if (!text || !Field(index) || Format()->parametric) return false;
    ChangeField(index)->displayName = Text(*text);
    return true;
  }
};

// Walked in place: asked for every parameter record bound.
Object* RecordOf(ObjectId owner, ObjectId format) {
  Document& doc = Doc();
  for (ObjectId id = doc.FirstOf(owner, ListKind::Aux); id;) {
    Object* a = doc.Find(id);
    if (a->type == kRecordNode && a->definition == format) return a;
    id = a->links.next;
  }
  return nullptr;
}

class HostFormat final : public FormatAccess<IHostFormat> {
 public:
  Object* FormatObject() const override {
    Object* f = Doc().Find(bound);
    return f && f->type == kFormatNode ? f : nullptr;
  }
  bool BindByHandle(KDObjectHandle format) override {
    Object* f = ObjOf(format, {kFormatNode});
    bound = f ? f->id : 0;
    return f;
  }
  // Finds the format of this name, or makes it when the name is free.
  bool BindByName(const TXString& name) override {
    Document& doc = Doc();
    std::u16string n = Text(name);
    Object* f = doc.Find(doc.FindNamed(n));
    if (!f && !n.empty()) {
      f = &doc.NewResource(kFormatNode, n);
      Own(f->format);
    }
    bound = f && f->type == kFormatNode ? f->id : 0;
    return bound != 0;
  }
  // The format of an object: a format itself, a record's or a parametric
  // object's definition, or the format of the first record on the object.
  bool BindToObject(KDObjectHandle object, bool parametricOnly) override {
    Object* o = Obj(object);
    bound = 0;
    if (!o) return false;
    Document& doc = Doc();
    if (o->type == kFormatNode)
      bound = o->id;
    else if (o->type == kRecordNode || o->type == kParametricNode)
      bound = o->definition;
    else if (Object* r = doc.Find(o->links.auxFirst ? o->links.auxFirst : 0))
      for (; r; r = doc.Find(r->links.next))
        if (r->type == kRecordNode) {
          bound = r->definition;
          break;
        }
    if (parametricOnly && !IsParametricFormat()) bound = 0;
    return bound != 0;
  }
  int16_t AddField(const TXString& name, IHostRecordItem* item, bool) override {
    Object* f = FormatObject();
    std::u16string n = Text(name);
    if (!f || n.empty() || !item || GetFieldIndex(name) > 0) return 0;
    auto* source = static_cast<HostItem*>(item);
    Document& doc = Doc();
    FormatData& data = Own(doc.Change(f->id).format);
    data.fields.push_back(FieldDef{n, source->value, false, false, source->choices});
    for (const auto& slot : AllRecords()) Own(doc.Change(slot).record).values.push_back(source->value);
    return int16_t(data.fields.size());
  }
  bool DeleteField(int16_t index) override {
    if (!Field(index)) return false;
    Document& doc = Doc();
    auto& fields = Own(doc.Change(bound).format).fields;
    fields.erase(fields.begin() + index - 1);
    for (ObjectId r : AllRecords()) {
      auto& values = Own(doc.Change(r).record).values;
      if (size_t(index) <= values.size()) values.erase(values.begin() + index - 1);
    }
    return true;
  }
  bool GetFieldDefault(int16_t index, IHostRecordItem* out) override {
    const FieldDef* f = Field(index);
    if (!f || !out) return false;
    auto* item = static_cast<HostItem*>(out);
    item->value = f->defaultValue;
    item->choices = f->choices;
    return true;
  }
  bool SetFieldDefault(int16_t index, IHostRecordItem* value) override {
    auto* item = static_cast<HostItem*>(value);
    if (!item || !Field(index) || item->value.type != Field(index)->defaultValue.type) return false;
    FieldDef* field = ChangeField(index);
    field->defaultValue = item->value;
    field->choices = item->choices;
    if (ObjectId own = Doc().FirstOf(bound, ListKind::Aux)) KeepDefaultRecordInStep(Doc(), own);
    return true;
  }
  bool DetachRecord(KDObjectHandle object) override {
    Object* o = Obj(object);
    Object* r = o && bound ? RecordOf(o->id, bound) : nullptr;
    if (!r) return false;
    Doc().Delete(r->id);
    return true;
  }
  KDObjectHandle AttachRecord(KDObjectHandle object) override {
    Object* o = Obj(object);
    Object* f = FormatObject();
    // A record may carry records of its own (a property set on the record
    // of its entity); a format carries only its default record, made when it
    // is first asked for.
    if (!o || !f || o->type == kFormatNode) return nullptr;
    if (Object* r = RecordOf(o->id, f->id)) return H(r);
    Document& doc = Doc();
    ObjectId owner = o->id, formatId = f->id;
    Object& record = doc.NewObject(kRecordNode, 0);
    doc.Unlink(record.id);
    record.definition = formatId;
    // The defaults of every field at once: one allocation per record.
    const std::vector<FieldDef>& fields = doc.Find(formatId)->format->fields;
    std::vector<FieldValue>& values = Own(record.record).values;
    values.reserve(fields.size());
    for (const auto& field : fields) values.push_back(field.defaultValue);
    doc.LinkAtEnd(record.id, owner, ListKind::Aux);
    return H(record.id);
  }
  bool Forward25() override { return HostItem::Unknown("format slot 25"); }
  bool Forward32(void*, void*, void*) override { return HostItem::Unknown("format slot 32"); }
  // Deletes the format and, with it, every record of the format, so that no
  // record is left pointing at a format that is gone; the open undo event
  // brings both back. Deleting the format as an object does the same.
  bool Forward33() override {
    Object* f = FormatObject();
    if (!f) return false;
    Document& doc = Doc();
    for (ObjectId r : AllRecords()) doc.Delete(r);
    doc.Delete(f->id);
    bound = 0;
    return true;
  }
  // The format state flag: the stand-in's formats keep none set.
  bool Forward34() override { return false; }
  int16_t Forward35(intptr_t, intptr_t, intptr_t) override { return int16_t(HostItem::Unknown("format slot 35")); }
  int16_t Forward36(int16_t) override { return int16_t(HostItem::Unknown("format slot 36")); }
  // The field editor on field `index` (1-based): the scripted user's answer
  // changes the field only when confirmed.
  bool Forward37(int16_t index) override {
    const FieldDef* f = Field(index);
    if (!f) return false;
    FieldEditorRun run;
    if (Object* o = FormatObject()) run.format = o->name;
    run.field = f->name;
    run.type = f->defaultValue.type;
    run.numStyle = f->numStyle, run.accuracy = f->accuracy;
    for (const auto& c : f->choices) run.choices.push_back(c.second);
    FieldEditorState& state = PartStateOf<FieldEditorState>(*Host::Current(), "doc.field-editor");
    if (!state.answers.empty()) {
      const FieldEditorAnswer answer = state.answers.front();
      state.answers.pop_front();
      run.answered = true;
      run.confirmed = answer.confirmed;
      if (answer.confirmed) {
        FieldDef* c = ChangeField(index);
        if (answer.numStyle) c->numStyle = *answer.numStyle;
        if (answer.accuracy) c->accuracy = *answer.accuracy;
        if (answer.choices) {
          c->choices.clear();
          for (const auto& text : *answer.choices) c->choices.emplace_back(text, text);
        }
      }
    }
    state.runs.push_back(run);
    return run.confirmed;
  }

 private:
  std::vector<ObjectId> AllRecords() const { return RecordsOfFormat(bound); }
};

// Texture shader records are read and written by field number by more than
// one party: the SDK's shader classes write the kinds of their class table,
// and the renderer writes its bump noise and bump tiles records by kinds of
// its own (a real where the class table has a colour component, an integer
// where it has a real). So a numeric field of a shader record takes a number
// of any numeric kind and keeps it as written, and a read in another numeric
// kind converts it; each party reads back what it wrote.
bool IsShaderRecordFormat(const Object* format) {
  return format && format->format && format->format->hidden && format->name.rfind(u"Shader ", 0) == 0;
}
// The three plain number kinds (a dimension or another real of its own kind
// still goes only into a field of that kind).
bool IsNumeric(int16_t type) { return type == kFieldInteger || type == kFieldBoolean || type == kFieldReal; }
FieldValue AsType(const FieldValue& v, int16_t type) {
  double number = 0;
  switch (KindOf(v.type)) {
    case Kind::Long: number = v.integer; break;
    case Kind::Bool: number = v.boolean ? 1 : 0; break;
    default: number = v.real; break;
  }
  FieldValue out;
  out.type = type;
  switch (KindOf(type)) {
    case Kind::Long:
      out.integer = std::isfinite(number) ? int32_t(std::clamp(std::trunc(number), double(INT32_MIN), double(INT32_MAX))) : 0;
      break;
    case Kind::Bool: out.boolean = number != 0; break;
    default: out.real = number; break;
  }
  return out;
}

class HostRecord final : public FormatAccess<IHostRecord> {
 public:
  Object* Record() const {
    Object* r = Doc().Find(bound);
    return r && r->type == kRecordNode ? r : nullptr;
  }
  Object* FormatObject() const override {
    Object* r = Record();
    Object* f = r ? Doc().Find(r->definition) : nullptr;
    return f && f->type == kFormatNode ? f : nullptr;
  }
  bool BindByHandle(KDObjectHandle record) override {
    Object* r = ObjOf(record, {kRecordNode});
    // A plug-in object's own handle stands for its parametric record.
    if (Object* o = r ? nullptr : ObjOf(record, {kParametricNode}))
      for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
        Object* candidate = Doc().Find(id);
        Object* f = candidate && candidate->type == kRecordNode ? Doc().Find(candidate->definition) : nullptr;
        if (f && f->type == kFormatNode && f->format && f->format->parametric) {
          r = candidate;
          break;
        }
      }
    bound = r ? r->id : 0;
    if (r) KeepDefaultRecordInStep(Doc(), bound);
    return r;
  }
  bool BindToRecordOf(KDObjectHandle object, KDObjectHandle format) override {
    Object* o = Obj(object);
    Object* f = ObjOf(format, {kFormatNode});
    Object* r = o && f ? RecordOf(o->id, f->id) : nullptr;
    bound = r ? r->id : 0;
    return r;
  }
  bool GetFieldValue(int16_t index, IHostRecordItem* out, bool) override {
    Object* r = Record();
    const FieldDef* f = Field(index);
    if (!r || !f || !out || !r->record || size_t(index) > r->record->values.size()) return false;
    auto* item = static_cast<HostItem*>(out);
    const FieldValue& stored = r->record->values[size_t(index - 1)];
    const int16_t asked = item->value.type;
    item->value = stored;
    if (asked != stored.type && IsNumeric(asked) && IsNumeric(stored.type) && IsShaderRecordFormat(FormatObject()))
      item->value = AsType(stored, asked);
    item->choices = f->choices;
    return true;
  }
  bool SetFieldValue(int16_t index, IHostRecordItem* value, bool) override {
    Object* r = Record();
    const FieldDef* f = Field(index);
    auto* item = static_cast<HostItem*>(value);
    if (!r || !f || !item || !r->record || size_t(index) > r->record->values.size()) return false;
    if (item->value.type != f->defaultValue.type &&
        !(IsNumeric(item->value.type) && IsNumeric(f->defaultValue.type) && IsShaderRecordFormat(FormatObject())))
      return false;
    // A value of the format's default record is the field's default.
    if (IsDefaultRecord(Doc(), *r)) ChangeField(index)->defaultValue = item->value;
    Own(Doc().Change(bound).record).values[size_t(index - 1)] = item->value;
    return true;
  }
  bool Forward26(void*, void*, void*) override { return HostItem::Unknown("record slot 26"); }
  int32_t Forward27(intptr_t) override { return int32_t(HostItem::Unknown("record slot 27")); }
};

class Factory final : public HostCounted<IRecordObjectFactory> {
 public:
  bool CreateFormat(IHostFormat** out) override { return Make<HostFormat>(out); }
  bool CreateRecord(IHostRecord** out) override { return Make<HostRecord>(out); }
  bool CreateItem(IHostRecordItem** out) override { return Make<HostItem>(out); }
  void ReleaseFormat(IHostFormat** object) override { Free(object); }
  void ReleaseRecord(IHostRecord** object) override { Free(object); }
  void ReleaseItem(IHostRecordItem** object) override { Free(object); }

 private:
  template <class T, class I>
  static bool Make(I** out) {
    if (!out) return false;
    *out = new T;
    return true;
  }
  template <class I>
  static void Free(I** object) {
    if (!object) return;
    delete *object;
    *object = nullptr;
  }
};

void InstallRecords(Host& host) {
  static Factory factory;
  host.AddService(IID_IRecordObjectFactory, &factory);
}

HostPart partRecords("record object factory", &InstallRecords);

}  // namespace

namespace routines {
namespace {
bool SameValue(const FieldValue& a, const FieldValue& b) {
  return a.type == b.type && a.integer == b.integer && a.boolean == b.boolean && a.real == b.real &&
         a.pair[0] == b.pair[0] && a.pair[1] == b.pair[1] && a.text == b.text;
}
}  // namespace

// The first record in its format's own attached list, as the format's
// attached-object walk finds it.
bool IsDefaultRecord(const Document& doc, const Object& record) {
  if (record.type != kRecordNode || record.links.list != ListKind::Aux || record.links.owner != record.definition)
    return false;
  const Object* format = doc.Find(record.definition);
  if (!format || format->type != kFormatNode) return false;
  for (ObjectId id = doc.FirstOf(format->id, ListKind::Aux); id; id = doc.Find(id)->links.next)
    if (doc.Find(id)->type == kRecordNode) return id == record.id;
  return false;
}

// Written only when a default differs, so that finding the record changes
// nothing an undo or a change report would see.
void KeepDefaultRecordInStep(Document& doc, ObjectId id) {
  const Object* record = doc.Find(id);
  if (!record || !IsDefaultRecord(doc, *record)) return;
  const Object* format = doc.Find(record->definition);
  std::vector<FieldValue> defaults;
  if (format->format)
    for (const FieldDef& field : format->format->fields) defaults.push_back(field.defaultValue);
  const std::vector<FieldValue>* values = record->record ? &record->record->values : nullptr;
  bool same = values ? values->size() == defaults.size() : defaults.empty();
  for (size_t i = 0; same && values && i < defaults.size(); ++i) same = SameValue((*values)[i], defaults[i]);
  if (!same) Own(doc.Change(id).record).values = std::move(defaults);
}

ObjectId DefaultRecordOf(Document& doc, ObjectId format) {
  const Object* f = doc.Find(format);
  if (!f || f->type != kFormatNode) return 0;
  for (ObjectId id = doc.FirstOf(format, ListKind::Aux); id; id = doc.Find(id)->links.next)
    if (doc.Find(id)->type == kRecordNode) {
      KeepDefaultRecordInStep(doc, id);
      return id;
    }
  Object& record = doc.NewObject(kRecordNode, 0);
  const ObjectId id = record.id;
  doc.Unlink(id);
  doc.Change(id).definition = format;
  doc.LinkAtEnd(id, format, ListKind::Aux);
  KeepDefaultRecordInStep(doc, id);
  return id;
}

std::vector<ObjectId> RecordsOfFormat(ObjectId format) {
  std::vector<ObjectId> records;
  Document& doc = Doc();
  for (size_t id = 1; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(ObjectId(id));
    if (o && o->type == kRecordNode && o->definition == format) records.push_back(o->id);
  }
  return records;
}
}  // namespace routines

void QueueFieldEditorAnswer(Host& host, FieldEditorAnswer answer) {
  PartStateOf<FieldEditorState>(host, "doc.field-editor").answers.push_back(std::move(answer));
}
const std::vector<FieldEditorRun>& FieldEditorRuns(Host& host) {
  return PartStateOf<FieldEditorState>(host, "doc.field-editor").runs;
}

}  // namespace ydhost
