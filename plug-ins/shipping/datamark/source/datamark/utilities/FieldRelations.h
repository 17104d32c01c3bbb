// Relations of a field: a reference followed by "->" and a record field
// (record.field) or an IFC property (entity.set.property) receives the value
// the reference shows, on the tagged object or, failing that, on the tag.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/formula/formulalexer.h"

namespace Datamark::Utilities {

// The kinds of a tag data row and the unit style of its number.
enum TagDataRowKind : int32_t {
  eTextRow = 0,
  eReadOnlyRow = 1,
  eIntegerRow = 2,
  eBooleanRow = 3,
  eRealRow = 4,
  ePopupRow = 5,
  eClassRow = 6,
  eLayerRow = 7,
  eIncrementingRow = 8,
};
struct RowKind {
  int32_t kind = eTextRow;
  uint8_t style = 0;
};

// The leading decimal integer of a text (after blanks, with its sign), held
// to 32 bits; 0 when there is none.
int32_t LeadingInteger(const TXString& text);

// A host record field type (with its record and field, for the names whose
// type the format "Space" fixes) to its row kind.
RowKind MapRecordFieldType(int16_t fieldType, KDObjectHandle record, const TXString& field);
// The row kind of a record's field; (text, 0) without a record.
RowKind GetRecordFieldRowKind(KDObjectHandle record, const TXString& field);
// The row kind of an IFC value type.
RowKind GetIfcRowKind(int16_t type, const TXString& property);
// An IFC value of an object (an entity attribute when the set is the
// entity) with its IFC value type, the schema's where it names one; false
// without the IFC service or when the object has no such value. With a
// state, the host's state of the value (1: the host derives it itself).
bool ReadObjectIfcValue(KDObjectHandle object, const TXString& entity, const TXString& pset, const TXString& property,
                        TXString& value, int16_t& type, int32_t* state = nullptr);
// The values an IFC property may take (the IFC service's choices), in order;
// empty without the service.
std::vector<TXString> IfcPropertyChoices(const TXString& pset, const TXString& property);
// Writes it with the property call: a property of a set the object has, or
// an attribute of its entity when the set named is the entity.
bool WriteObjectIfcValue(KDObjectHandle object, const TXString& pset, const TXString& property,
                         const TXString& value);

struct RelationCheck {
  bool valid = false;
  KDObjectHandle record = nullptr;
};
// Whether the target after "->" may receive the field's value: a record
// field of a kind that takes text, whole or real numbers in a supported
// unit style, or a non-Boolean IFC property.
RelationCheck CheckRelationTarget(KDObjectHandle tag, KDObjectHandle taggedObject, const Formula::TokenList& target);
// The element grouping's question: the relation is attached when it holds.
bool AcceptsRelationTarget(KDObjectHandle tag, KDObjectHandle taggedObject, const Formula::TokenList& target);

// Its callers' list of data tag services names this PrepareFormulaReferences; the data tag's own
// text names it WriteRelationValues. The two texts differ and the data tag's defines it.
// Writes the value of every related reference of the definition; changed
// is set when the tagged object took one of them.
void WriteRelationValues(KDObjectHandle tag, const TXString& definition, bool& changed);
// The value of one related element into its target; false when the target
// has no such record (or IFC property) to take it. Nothing is ever created.
bool WriteRelationValue(KDObjectHandle target, KDObjectHandle tag, const Formula::CFormulaElement& element);

}  // namespace Datamark::Utilities
