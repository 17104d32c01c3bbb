// Which values a data tag shows and which of them can be written back from
// the tag: for one reference of a field definition, the kind of source it
// names (a record field, an IFC property or attribute, an incrementing
// value, a value of the tag's place) and whether that source may be written.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "datamark/formula/formulalexer.h"

namespace Datamark::Utilities {

enum FieldSourceKind : int32_t {
  eClassifiedNone = 0,
  eClassifiedRecordField = 1,
  eClassifiedIfc = 2,
  eClassifiedIncrementing = 3,
  eClassifiedGeneral = 4,
};

struct FieldClassification {
  int32_t editable = 0;  // 1: the value may be written from the tag
  int32_t kind = eClassifiedNone;
};

class CProfileGroupChecker {
 public:
  explicit CProfileGroupChecker(KDObjectHandle tag) : fTag(tag) {}
  virtual ~CProfileGroupChecker() = default;

  // The tag's layout holds an active tag text entered by the user or with a
  // definition.
  bool HasShownField() const;
  // Some text of the tag's layout can be edited.
  bool HasEditableField() const;
  bool IsTextEditable(KDObjectHandle text, const Formula::ElementList& elements, KDObjectHandle tagged) const;
  // True when the reference (its main tokens) was classified for the object.
  bool ClassifyField(const Formula::TokenList& tokens, KDObjectHandle object, FieldClassification& out) const;

 private:
  bool RecordFieldRule(const Formula::TokenList& tokens, KDObjectHandle object, FieldClassification& out) const;
  bool IfcRule(const Formula::TokenList& tokens, KDObjectHandle object, FieldClassification& out) const;
  bool IncrementingRule(const Formula::TokenList& tokens, FieldClassification& out) const;
  bool FunctionRule(const Formula::TokenList& tokens, KDObjectHandle object, FieldClassification& out) const;

  KDObjectHandle fTag = nullptr;
};

// The plant record's rule: whether the plant lets its field be set from the
// tag (its "__custom_value_flags" bit of the field's group).
bool IsPlantFieldEditable(KDObjectHandle plant, const TXString& field);

}  // namespace Datamark::Utilities
