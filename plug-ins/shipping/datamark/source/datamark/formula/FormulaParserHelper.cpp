/*
 * Routes each operation on a datum to the code for its mode: record field, IFC property or
 * function code. Evaluate, Validate, GetValueKind and FormatValue share one shape: an empty first
 * name is refused, then a switch on fMode picks the resolver. Function codes are classified anew
 * on each call from the wrapped code, so no request is kept between calls.
 */
#include "datamark/formula/FormulaParserHelper.h"

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/HostNumbers.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula {

TXString FormatIntegerText(const TXString& format, int value) {
  CFormatString f(format);
  f << value;
  return f.Format();
}

// The host's default precision is fetched once, at construction, and only for record fields; in
// the other modes it stays 0.
CFormulaParserHelper::CFormulaParserHelper(const TXString& first, const TXString& last, ResolverMode mode)
    : fMode(mode), fFirst(first), fLast(last) {
  if (mode == eRecordFieldMode) fDefaultPrecision = HostNumbers::DefaultPrecision();
}

CFormulaParserHelper::CFormulaParserHelper(const TXString& first, const TXString& middle, const TXString& last)
    : fMode(eIfcPropertyMode), fFirst(first), fMiddle(middle), fLast(last) {}

CFormulaParserHelper::CFormulaParserHelper(const TXString& code) : fMode(eFunctionMode), fFirst(code) {}

// Takes one character off each end when the names carry their # signs: "#Name#" becomes "Name",
// and a text shorter than two characters becomes empty.
TXString CFormulaParserHelper::Stripped(const TXString& name) const {
  if (!fNamesCarryHash) return name;
  return name.GetLength() >= 2 ? name.Mid(1, name.GetLength() - 2) : TXString();
}

TXString CFormulaParserHelper::WrappedCode() const {
  if (fNamesCarryHash) return fFirst;
  TXString code("#");
  code += fFirst;
  code += "#";
  return code;
}

TXString CFormulaParserHelper::GetCode() const { return fMode == eFunctionMode ? WrappedCode() : TXString(); }

bool CFormulaParserHelper::Evaluate(KDObjectHandle object, KDObjectHandle fallbackObject, int32_t pass,
                                    ResolverFlags flags, CFormulaValue& value) {
  if (fFirst.IsEmpty()) return false;
  switch (fMode) {
    case eRecordFieldMode:
      if (GetRecordFieldValue(object, pass, flags, value)) return true;
      if (!fallbackObject) return false;
      // The failed first attempt may have left parts in value, so it is reset before the fallback
      // object is read.
      value = CFormulaValue();
      return GetRecordFieldValue(fallbackObject, pass, flags, value);
    case eIfcPropertyMode:
      if (GetIfcPropertyValue(object, value)) return true;
      return fallbackObject && GetIfcPropertyValue(fallbackObject, value);
    case eFunctionMode: {
      CFunctionRequest request = ClassifyFunctionCode(WrappedCode());
      request.SetOverrideText(fOverrideText);
      // Object functions read the tagged object; general ones the tag.
      return EvaluateFunction(request, fallbackObject, object, value);
    }
  }
  return false;
}

// Checks the names without an object: a null handle is passed and the resolvers are told to search
// the document or the definitions instead.
bool CFormulaParserHelper::Validate() {
  if (fFirst.IsEmpty()) return false;
  switch (fMode) {
    case eRecordFieldMode: {
      ResolverFlags flags = {0, 0};
      RecordFieldResolution r;
      return ResolveRecordField(nullptr, 0, true, flags, r);
    }
    case eIfcPropertyMode: {
      TXString text;
      int16_t type = 0;
      return ResolveIfcProperty(nullptr, true, text, type);
    }
    case eFunctionMode:
      return IsFunctionCode(WrappedCode());
  }
  return false;
}

// Returns the numbers of FormulaValueKind: 0 text, 1 integer, 2 real, and 3 when there is no datum
// to judge.
int32_t CFormulaParserHelper::GetValueKind() {
  if (fFirst.IsEmpty()) return 3;
  switch (fMode) {
    case eRecordFieldMode:
      return GetRecordFieldStatus();
    case eIfcPropertyMode:
      return GetIfcPropertyStatus();
    case eFunctionMode:
      return ClassifyFunctionCode(WrappedCode()).GetValueStatus();
  }
  return 3;
}

TXString CFormulaParserHelper::FormatValue(CFormulaValue& value) {
  if (fFirst.IsEmpty()) return TXString();
  switch (fMode) {
    case eRecordFieldMode:
      return FormatRecordFieldValue(value);
    case eIfcPropertyMode:
      return FormatIfcPropertyValue(value);
    case eFunctionMode:
      return ClassifyFunctionCode(WrappedCode()).FormatValue(value);
  }
  return TXString();
}

}  // namespace Datamark::Formula
