// One resolvable datum of a field definition: a record field (mode 0), an
// IFC property (mode 1) or a function code (mode 2), and the rules that turn
// what the object stores into a value and a value back into text.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/formula/FormulaValues.h"

namespace Datamark::Formula {

enum ResolverMode : int32_t { eRecordFieldMode = 0, eIfcPropertyMode = 1, eFunctionMode = 2 };

// What the record-field resolver found.
struct RecordFieldResolution {
  TXString valueText;
  TXString formatName;
  TXString fieldName;
  int32_t fieldType = 0;
  KDObjectHandle record = nullptr;
  double real = 0;
};

// The two flag bytes of the evaluator: [0] the record came from a member
// object, [1] a record was found.
using ResolverFlags = uint8_t[2];

// Whether the format is one of the irrigation records, with the unit group
// the irrigation module gives the field (0 when it knows none, or is not
// loaded).
bool GetIrrigationFieldCategory(const TXString& formatName, const TXString& fieldName, int32_t& category);
// The irrigation kind number of a record format; false when the format is
// none of the irrigation records.
bool FindIrrigationFormatKind(const TXString& formatName, int16_t& kind);
// A value the user typed for a number field of an irrigation record of the
// kind given, read in the user's irrigation unit of that field and given
// back in the record's own (internal) unit; false when the field has no such
// unit or the irrigation module's units service is not there.
bool ConvertIrrigationText(int16_t kind, const TXString& fieldName, const TXString& text, TXString& out);

class CFormulaParserHelper {
 public:
  // Modes 0 and 1 (an IFC property of the entity itself).
  CFormulaParserHelper(const TXString& first, const TXString& last, ResolverMode mode);
  // Mode 1 with a property set.
  CFormulaParserHelper(const TXString& first, const TXString& middle, const TXString& last);
  // Mode 2.
  explicit CFormulaParserHelper(const TXString& code);

  ResolverMode GetMode() const { return fMode; }
  void SetNamesCarryHash(bool on) { fNamesCarryHash = on; }
  bool GetNamesCarryHash() const { return fNamesCarryHash; }
  void SetForEvaluator(bool on) { fForEvaluator = on; }
  bool GetForEvaluator() const { return fForEvaluator; }
  void SetUnchecked(bool on) { fUnchecked = on; }
  bool GetUnchecked() const { return fUnchecked; }
  void SetOverrideText(const TXString& text) { fOverrideText = text; }

  bool Evaluate(KDObjectHandle object, KDObjectHandle fallbackObject, int32_t pass, ResolverFlags flags,
                CFormulaValue& value);
  bool Validate();
  int32_t GetValueKind();
  TXString FormatValue(CFormulaValue& value);
  TXString GetCode() const;

  // Record fields (mode 0).
  // evaluating: the call reads a value for a tag (not a validation, a
  // format or a status), so an answer from the format itself is wanted only
  // for a text given in place of the stored value.
  bool ResolveRecordField(KDObjectHandle object, int32_t pass, bool searchDocument, ResolverFlags flags,
                          RecordFieldResolution& out, bool evaluating = false);
  bool GetRecordFieldValue(KDObjectHandle object, int32_t pass, ResolverFlags flags, CFormulaValue& value);
  TXString FormatRecordFieldValue(CFormulaValue& value);
  int32_t GetRecordFieldStatus();

  // IFC properties (mode 1).
  bool ResolveIfcProperty(KDObjectHandle object, bool searchDefinitions, TXString& valueText, int16_t& type);
  bool GetIfcPropertyValue(KDObjectHandle object, CFormulaValue& value);
  TXString FormatIfcPropertyValue(CFormulaValue& value);
  int32_t GetIfcPropertyStatus();

 private:
  TXString Stripped(const TXString& name) const;
  TXString WrappedCode() const;
  // The style and accuracy a number field (type 3) is read with; the
  // irrigation groups 4 to 8 are answered by the units service instead.
  struct NumberStyle {
    uint8_t style = 0;
    int32_t accuracy = 0;
    int32_t irrigationGroup = 0;  // 4 to 8 when the units service formats it
    int32_t decimals = 0;
    bool ownStyle = false;  // the field's own style and accuracy, no irrigation group
  };
  NumberStyle NumberStyleOf(const RecordFieldResolution& r);

  ResolverMode fMode;
  TXString fFirst, fMiddle, fLast;
  bool fNamesCarryHash = false;
  bool fForEvaluator = false;
  TXString fOverrideText;
  bool fUnchecked = true;
  int32_t fDefaultPrecision = 0;
};

TXString FormatIntegerText(const TXString& format, int value);

}  // namespace Datamark::Formula
