// The function codes of the formula language: object functions, general
// functions and incrementing values, their classification, dispatch,
// result classes and display names.
#pragma once

#include <utility>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/formula/FormulaValues.h"

namespace Datamark::Formula {

enum FunctionGroup : int32_t { eNoFunction = 0, eObjectFunction = 1, eGeneralFunction = 2, eIncrementingValue = 3 };
enum FunctionResultClass : int32_t { eTextResult = 0, eAreaResult = 1, eLengthResult = 2, eIntegerResult = 3 };

// A keyword table: each row the keyword and the key of its label text.
using FunctionCodeTable = std::vector<std::pair<TXString, TXString>>;

class CFunctionRequest {
 public:
  FunctionGroup group = eNoFunction;
  TXString code;
  KDObjectHandle tagObject = nullptr;
  KDObjectHandle taggedObject = nullptr;
  TXString overrideText;

  void SetOverrideText(const TXString& text) { overrideText = text; }
  FunctionResultClass GetResultClass() const;
  int GetValueStatus() const;
  TXString FormatValue(CFormulaValue& value) const;
};

using CodeChoices = std::vector<std::pair<TXString, TXString>>;

// Its callers' list of data tag services names this ClassifyTagField; the data tag's own text names
// it ClassifyFunctionCode, with the lists GetObjectFunctionChoices and GetGeneralFunctionChoices.
// The two texts differ and the data tag's defines it.
CFunctionRequest ClassifyFunctionCode(const TXString& text);
bool EvaluateFunction(CFunctionRequest& request, KDObjectHandle tagObject, KDObjectHandle taggedObject,
                      CFormulaValue& out);

CodeChoices GetObjectFunctionChoices(bool withCode);
CodeChoices GetGeneralFunctionChoices();
// Its callers' list of data tag services names this GetObjectFunctionDisplayText; the data tag's
// own text names it GetObjectFunctionName. The two texts differ and the data tag's defines it.
TXString GetObjectFunctionName(const TXString& code);
TXString GetGeneralFunctionName(const TXString& code);
TXString GetIncrementingValueName(const TXString& text);
bool IsObjectFunctionCode(const TXString& text);
bool IsGeneralFunctionCode(const TXString& text);
bool ContainsIncrementingCode(const TXString& text);
bool ContainsIntegerIncrement(const TXString& text);
bool ContainsLowerCaseIncrement(const TXString& text);
bool ContainsUpperCaseIncrement(const TXString& text);
bool IsFunctionCode(const TXString& text);

// The three code tables, in their fixed order.
const FunctionCodeTable& ObjectFunctionCodes();
const FunctionCodeTable& GeneralFunctionCodes();
const FunctionCodeTable& IncrementingCodes();

// Code texts compared as the tables compare them: ignoring case, with the
// full case mapping of Unicode (so "#δX#" is "#ΔX#").
bool SameCode(const TXString& a, const TXString& b);

// The evaluators (one per code; the two incrementing ones take the code
// without its first and last character).
namespace Evaluators {
using ObjectEvaluator = CFormulaValue (*)(const CFunctionRequest&);
using IncrementEvaluator = CFormulaValue (*)(const CFunctionRequest&, const TXString&);
ObjectEvaluator ForObjectCode(size_t row);
ObjectEvaluator ForGeneralCode(size_t row);
CFormulaValue IntegerIncrement(const CFunctionRequest& request, const TXString& code);
CFormulaValue LetterIncrement(const CFunctionRequest& request, const TXString& code);
}  // namespace Evaluators

}  // namespace Datamark::Formula
