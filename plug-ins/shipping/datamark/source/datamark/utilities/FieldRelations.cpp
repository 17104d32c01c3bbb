/*
 * Writes the results of a tag's formula elements into the record fields or IFC properties their
 * relations name, and decides which targets may take such a value. WriteRelationValues walks the
 * elements of a definition and hands each one with a relation to WriteRelationValue, first for the
 * tagged object and then for the tag itself. Checking and writing share the same mapping from host
 * field types to a RowKind, which selects how the text is made, so a change to the mapping affects
 * both. The IFC functions share one cached interface pointer, and those at the end read and write
 * single IFC values without a formula.
 */
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/ProfileGroupChecker.h"

#include <cstdio>

#include "IIFCSupport.h"
#include "ISDK.h"
#include "TXStringArray.h"
#include "ModuleLink.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ObjectComponents.h"
#include "ydfc/objects/YDRecordObj.h"

namespace Datamark::Utilities {

using YDFC::YDObjects::YDRecordObj;

namespace {

IIFCSupport* gRelationIfc = nullptr;

// The field types the format "Space" gives some of its fields.
int16_t SpaceFieldType(const TXString& field, int16_t hostType) {
  // Names are compared whole, ignoring case. In MapRecordFieldType types 20, 21 and 22 become real
  // rows of style 6, 11 and 12, while 14 has no case there and makes the finish fields read-only.
  static const std::pair<const char*, int16_t> kSpace[] = {
      {"Proposed Area", 21}, {"Text Rotation", 20}, {"Area", 21},         {"Volume", 22},
      {"Gross Area", 21},    {"Gross Volume", 22},  {"GSA BIM Area", 21}, {"Custom Area", 21},
      {"SubtractionAreaNum", 21}, {"MeasuredNetAreaNum", 21}, {"Finish Base", 14}, {"Finish Floor", 14},
      {"Finish WallN", 14}, {"Finish WallS", 14}, {"Finish WallE", 14}, {"Finish WallW", 14},
  };
  for (const auto& [name, type] : kSpace)
    if (field.EqualNoCase(TXString(name))) return type;
  return hostType;
}

// The relation's names without their '#' marks: tokens 0, 2 and 4.
struct Names {
  TXString t0, t2, t4;
  // The number of names, not of tokens: two for a record field, three for an IFC property.
  // WriteRelationValue chooses its branch by it.
  size_t count = 0;
};
// Removes at most one mark from each end and only where there is one. The second test looks at the
// already shortened text, so a lone "#" becomes empty without reading past it.
TXString Bare(const TXString& text) {
  TXString s = text;
  if (s.GetLength() >= 1 && s.GetAt(0) == u'#') s.Delete(0, 1);
  if (s.GetLength() >= 1 && s.GetAt(s.GetLength() - 1) == u'#') s.Delete(s.GetLength() - 1, 1);
  return s;
}
// Tokens 1 and 3 are the separators. Five tokens give a count of 3, three tokens a count of 2, and
// names beyond the end stay empty.
Names NamesOf(const Formula::TokenList& tokens) {
  Names n;
  if (tokens.size() > 0) n.t0 = Bare(tokens[0].Text()), n.count = 1;
  if (tokens.size() > 2) n.t2 = Bare(tokens[2].Text()), n.count = 2;
  if (tokens.size() > 4) n.t4 = Bare(tokens[4].Text()), n.count = 3;
  return n;
}

// The object's own record wins; the associated object is asked only when the object has none of
// that format.
KDObjectHandle FindRecord(KDObjectHandle object, const TXString& format) {
  if (!object) return nullptr;
  if (KDObjectHandle r = YDRecordObj::FindRecordByFormatName(object, format)) return r;
  KDObjectHandle associated = gSDK ? gSDK->GetAssociatedObject(object) : nullptr;
  return associated ? YDRecordObj::FindRecordByFormatName(associated, format) : nullptr;
}

// The property's current value on the object and the value type the host
// answers with it; false when the object carries no such property (the type
// then stays 0).
bool ReadIfcValue(IIFCSupport* ifc, KDObjectHandle object, const Names& n, int16_t& type,
                  TXString* current = nullptr, int32_t* state = nullptr) {
  TXString value;
  type = 0;
  int32_t kept = 0;
  // A second name equal to the first stands for the entity itself, so the value is read as an
  // entity attribute instead of from a property set.
  const int32_t answer = n.t2.EqualNoCase(n.t0) ? ifc->GetEntityAttributeValue(object, n.t4, value, type, kept)
                                               : ifc->GetPropertyValue(object, n.t2, n.t4, value, type, kept);
  if (answer != 0) {
    // The call may have set the type before failing, and callers rely on 0 for a missing property.
    type = 0;
    return false;
  }
  if (current) *current = value;
  if (state) *state = kept;
  return true;
}

// The relation's kind on an object as the tag's field classification sees
// it: 1 a record field, 2 an IFC property, 0 none.
int32_t Classify(KDObjectHandle tag, KDObjectHandle object, const Formula::TokenList& target) {
  FieldClassification c;
  return object && CProfileGroupChecker(tag).ClassifyField(target, object, c) ? c.kind : 0;
}

// A whole number, or the letter index of a letter sequence code.
TXString IntegerText(const Formula::CFormulaElement& element, const TXString& value) {
  // Only the element's first token decides: a letter sequence code there makes the value a letter
  // index, anything else is read as a decimal number.
  const TXString first = element.Tokens().empty() ? TXString() : element.Tokens().front().Text();
  const bool lower = first.Find(TXString("#INC_LC_")) == 0, upper = first.Find(TXString("#INC_UC_")) == 0;
  long number = 0;
  if (lower || upper)
    number = Data::CLettersIndexData().IndexOf(value, upper);
  else
    number = long(value.atol());
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", number);
  return TXString(buffer);
}

}  // namespace

// Skips blanks and tabs, takes one optional sign and stops at the first non-digit: "-12 mm" gives
// -12, and "abc" or an empty text gives 0.
int32_t LeadingInteger(const TXString& text) {
  size_t i = 0;
  const size_t n = text.GetLength();
  while (i < n && (text.GetAt(i) == u' ' || text.GetAt(i) == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text.GetAt(i) == u'-' || text.GetAt(i) == u'+')) negative = text.GetAt(i++) == u'-';
  int64_t number = 0;
  // Clamping after each digit keeps the 64-bit number from overflowing on long input. The limit
  // applies before the sign, so the smallest result is -2147483647.
  for (; i < n && text.GetAt(i) >= u'0' && text.GetAt(i) <= u'9'; ++i)
    if ((number = number * 10 + (text.GetAt(i) - u'0')) > 2147483647) number = 2147483647;
  return int32_t(negative ? -number : number);
}

// The second member of the result is the number style and matters only for real rows. The record
// is needed just for type 3, whose style is declared per field; without a record that style is 0.
RowKind MapRecordFieldType(int16_t fieldType, KDObjectHandle record, const TXString& field) {
  switch (fieldType) {
    case 1: return {eIntegerRow, 0};
    case 2: return {eBooleanRow, 0};
    // A number field is read and written in the number style it declares.
    // The style is the one the record itself holds for the field.
    case 3:
      return {eRealRow, record ? YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldNumStyle(field)
                               : uint8_t(0)};
    case 4: return {eTextRow, 0};
    case 7: case 10: case 11: case 15: return {eRealRow, 5};
    case 8: case 9: return {ePopupRow, 0};
    case 18: return {eClassRow, 0};
    case 19: return {eLayerRow, 0};
    case 20: return {eRealRow, 6};
    case 21: return {eRealRow, 11};
    case 22: return {eRealRow, 12};
    default: return {eReadOnlyRow, 0};
  }
}

RowKind GetRecordFieldRowKind(KDObjectHandle record, const TXString& field) {
  if (!record) return {};
  YDRecordObj r(record, YDFC::YDObjects::kRecordKindOrdinary);
  const TXString format = r.GetFormatName();
  // Fields whose value is kept by their object, whatever their type says.
  static const struct {
    // These pairs are looked up before the field's type is read, so an entry here overrides
    // whatever the type would give.
    const char* format;
    const char* field;
    RowKind kind;
  } kExceptions[] = {{"Television", "CasingList", {eReadOnlyRow, 0}}};
  for (const auto& e : kExceptions)
    if (format.EqualNoCase(TXString(e.format)) && field.EqualNoCase(TXString(e.field))) return e.kind;
  int16_t type = r.GetFieldType(field);
  // Only the format of exactly this name is the space object's own.
  if (format.Equal(TXString("Space"))) type = SpaceFieldType(field, type);
  return MapRecordFieldType(type, record, field);
}

// Type 0, which ReadIfcValue leaves after a failed read, falls to the default and counts as text.
RowKind GetIfcRowKind(int16_t type, const TXString& property) {
  switch (type) {
    case 2: case 5: return {eRealRow, 0};
    case 3: case 6: return {eBooleanRow, 0};
    case 4: return {eIntegerRow, 0};
    case 7:
      // For type 7 the property's name decides: GlobalID is plain text, while a name containing
      // "SystemName" or "GroupName" is a pop-up.
      if (property.EqualNoCase(TXString("GlobalID"))) return {eTextRow, 0};
      return property.Find(TXString("SystemName")) >= 0 || property.Find(TXString("GroupName")) >= 0
                 ? RowKind{ePopupRow, 0}
                 : RowKind{eTextRow, 0};
    case 8: return {ePopupRow, 0};
    case 256: return {eRealRow, 5};
    default: return {eTextRow, 0};
  }
}

RelationCheck CheckRelationTarget(KDObjectHandle tag, KDObjectHandle taggedObject, const Formula::TokenList& target) {
  const Names n = NamesOf(target);
  KDObjectHandle object = taggedObject;
  int32_t kind = Classify(tag, object, target);
  // The tagged object comes first and the tag is only the fallback, the same order in which
  // WriteRelationValues writes.
  if (!kind) {
    object = tag;
    kind = Classify(tag, object, target);
  }
  RelationCheck check;
  if (kind == 2) {
    IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gRelationIfc);
    if (!ifc) return check;
    int16_t type = 0;
    ReadIfcValue(ifc, object, n, type);
    // Of the IFC rows only a boolean one is refused. No record is set for an IFC target, so a
    // valid check may still have a null record.
    check.valid = GetIfcRowKind(type, n.t4).kind != eBooleanRow;
    return check;
  }
  if (kind == 1) {
    KDObjectHandle record = FindRecord(object, n.t0);
    const RowKind row = GetRecordFieldRowKind(record, n.t2);
    // One bit for each accepted number style. Style 11 shifts 6241 down to 3, whose lowest bit is
    // set, so it passes; style 1 gives 3120, which is even, and is refused. The test for a style
    // below 32 keeps the shift defined.
    constexpr uint32_t kRealStyles = (1u << 0) | (1u << 5) | (1u << 6) | (1u << 11) | (1u << 12);  // 6241
    const bool takes = row.kind == eTextRow || row.kind == eIntegerRow || row.kind == ePopupRow ||
                       (row.kind == eRealRow && row.style < 32 && (kRealStyles >> row.style) & 1u);
    if (takes) {
      check.valid = true;
      check.record = record;
    }
  }
  return check;
}

bool AcceptsRelationTarget(KDObjectHandle tag, KDObjectHandle taggedObject, const Formula::TokenList& target) {
  return CheckRelationTarget(tag, taggedObject, target).valid;
}

// The result tells the caller whether this target dealt with the relation; false makes
// WriteRelationValues try the tag. A missing record or IFC property gives false, but a record that
// merely lacks the field gives true, so the tag is not tried then.
bool WriteRelationValue(KDObjectHandle target, KDObjectHandle tag, const Formula::CFormulaElement& element) {
  if (!target) return false;
  // The formula is evaluated for the tag even when the value goes to another object.
  Formula::CFormulaParser parser(element, tag);
  const TXString value = parser.GetText();
  const Names n = NamesOf(element.RelationTokens());
  if (n.count < 3) {
    KDObjectHandle record = FindRecord(target, n.t0);
    if (!record) return false;
    YDRecordObj r(record, YDFC::YDObjects::kRecordKindOrdinary);
    // A record whose format lacks the field receives nothing.
    if (r.GetFieldIndexUncached(n.t2) < 0) return true;
    const RowKind row = GetRecordFieldRowKind(record, n.t2);
    TXString text;
    switch (row.kind) {
      case eTextRow:
      case ePopupRow: text = value; break;
      case eIntegerRow: text = IntegerText(element, value); break;
      case eRealRow: {
        double number = 0;
        // Stored in the document's units, with the document's precision of
        // the style.
        if (Formula::HostNumbers::ParseNumber(row.style, value, number))
          text = Formula::HostNumbers::FormatNumber(
              row.style,
              Formula::HostNumbers::DocumentPrecision(row.style, int16_t(Formula::HostNumbers::DefaultPrecision())),
              Formula::HostNumbers::ToDocumentUnits(row.style, number));
        break;
      }
      default: break;  // kinds no relation is accepted for: an empty text
    }
    // A real value that could not be parsed arrives here as an empty text, not as 0.
    r.SetFieldString(n.t2, text);
    return true;
  }
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gRelationIfc);
  if (!ifc) return false;
  // A property the object does not carry is not attached for the value.
  const bool ok = Classify(tag, target, element.RelationTokens()) == 2;
  // Only the type of the current value counts.
  int16_t type = 0;
  ReadIfcValue(ifc, target, n, type);
  if (!ok) return false;
  const RowKind row = GetIfcRowKind(type, n.t4);
  TXString text;
  if (row.kind == eIntegerRow) {
    text = IntegerText(element, value);
  } else if (row.kind == eRealRow) {
    // The number is taken from the parser's quantity rather than read back from the formatted
    // text, and it counts only if it is both valid and recorded.
    Formula::CQuantity q = parser.GetNumericResult();
    const bool usable = q.IsValid() && q.recorded;
    if (row.style == 5) {
      char buffer[64];
      // Style 5 is written as a plain number with six decimals: 2.5 becomes "2.500000", an
      // unusable result "0.000000".
      std::snprintf(buffer, sizeof buffer, "%f", usable ? q.value : 0.0);
      text = TXString(buffer);
    } else {
      // Other styles let the quantity format itself, so an unusable one is set to zero first to
      // give a zero in its own form.
      if (!usable) q.value = 0;
      text = q.ToText();
    }
  } else {
    text = value;
  }
  // An entity attribute is read with its own call but written with the
  // property call, the entity standing for its set.
  ifc->SetPropertyValue(target, n.t2, n.t4, text);
  return true;
}

// changed reports only writes handled by the tagged object; one that falls back to the tag leaves
// it as it was. With no tagged object, WriteRelationValue returns false at once and each relation
// goes to the tag.
void WriteRelationValues(KDObjectHandle tag, const TXString& definition, bool& changed) {
  changed = false;
  if (!tag) return;
  KDObjectHandle tagged = Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, true);
  Formula::CFormulaLexer lexer(definition);
  for (const Formula::CFormulaElement& element : lexer.GetElements(tag, tagged)) {
    if (element.RelationTokens().empty()) continue;
    if (WriteRelationValue(tagged, tag, element))
      changed = true;
    else
      WriteRelationValue(tag, tag, element);
  }
}

// Passing the entity's name as pset reads an attribute of the entity. On a failed read value and
// state stay untouched and type becomes 0; without an object or the IFC interface, type is not set
// either.
bool ReadObjectIfcValue(KDObjectHandle object, const TXString& entity, const TXString& pset, const TXString& property,
                        TXString& value, int16_t& type, int32_t* state) {
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gRelationIfc);
  if (!ifc || !object) return false;
  Names n;
  n.t0 = entity, n.t2 = pset, n.t4 = property, n.count = 3;
  return ReadIfcValue(ifc, object, n, type, &value, state);
}

// An empty list can mean a failed query as well as a property without choices.
std::vector<TXString> IfcPropertyChoices(const TXString& pset, const TXString& property) {
  std::vector<TXString> out;
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gRelationIfc);
  TXStringArray choices;
  if (!ifc || ifc->GetPropertyChoices(pset, property, choices) != 0) return out;
  for (size_t i = 0; i < choices.GetSize(); ++i) out.push_back(choices.GetAt(i));
  return out;
}

bool WriteObjectIfcValue(KDObjectHandle object, const TXString& pset, const TXString& property,
                         const TXString& value) {
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gRelationIfc);
  if (!ifc || !object) return false;
  // An entity attribute (the set named as the entity) goes through the
  // property call as well.
  return ifc->SetPropertyValue(object, pset, property, value) == 0;
}

}  // namespace Datamark::Utilities
