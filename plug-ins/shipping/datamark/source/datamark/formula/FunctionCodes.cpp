/*
 * Recognises function codes, evaluates them and supplies their names for choice lists.
 * ClassifyFunctionCode sorts a text into object function, general function or incrementing value;
 * EvaluateFunction then finds the evaluator in a map keyed by the upper-cased code and runs it.
 * The tables of codes drive everything else: recognition, result classes, evaluator lookup and
 * displayed names all go by a row's position or text. Object and general codes match as a whole,
 * incrementing codes by a prefix of eight characters.
 */
#include "datamark/formula/FunctionCodes.h"

#include <unordered_map>

#include "CFormatString.h"
#include "TXResourceString.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula {

namespace {

const char* const kNamesFile = "DlgDefineTagField";

// The position of a row matters: kObjectResults is read with the same index and
// Evaluators::ForObjectCode receives it. A row added or moved here needs the same change in both.
// The second column is the resource key of the displayed name.
const FunctionCodeTable kObjectCodes = {
    {u"#L#", "kLayer"},
    {u"#C#", "kClass"},
    {u"#LD#", "kLayerDescription"},
    {u"#CD#", "kClassDescription"},
    {u"#ST#", "kStory"},
    {u"#N#", "kObjectName"},
    {u"#SYMBOL#", "kSymbolName"},
    {u"#OSTYLE#", "kObjectStyleName"},
    {u"#SURFAREA#", "kSurfaceArea"},
    {u"#AREA#", "kArea"},
    {u"#PERIM#", "kPerimeter"},
    {u"#IPX#", "kInsertionPtX"},
    {u"#IPY#", "kInsertionPtY"},
    {u"#IPZ#", "kInsertionPtZ"},
    {u"#\u0394X#", "kXBoundingBoxDim"},
    {u"#\u0394Y#", "kYBoundingBoxDim"},
    {u"#\u0394Z#", "kZBoundingBoxDim"},
    {u"#XCTR#", "kXCenter"},
    {u"#YCTR#", "kYCenter"},
    {u"#ZCTR#", "kZCenter"},
    {u"#HLENGTH#", "kLength"},
    {u"#HWIDTH#", "kWidth"},
    {u"#HHEIGHT#", "kHeight"},
    {u"#WALLTHICK#", "kWallThickness"},
    {u"#WALLAVEHGHT#", "kWallAverageHeight"},
    {u"#WALLOVRLHGHT#", "kWallOverallHeight"},
};
// The result class of each row above, in the same order.
const std::vector<FunctionResultClass> kObjectResults = {
    eTextResult, eTextResult, eTextResult, eTextResult, eTextResult,
    eTextResult, eTextResult, eTextResult, eAreaResult, eAreaResult,
    eLengthResult, eLengthResult, eLengthResult, eLengthResult, eLengthResult,
    eLengthResult, eLengthResult, eLengthResult, eLengthResult, eLengthResult,
    eLengthResult, eLengthResult, eLengthResult, eLengthResult, eLengthResult,
    eLengthResult,
};

// Evaluators::ForGeneralCode receives the row index, so the order matters here too. There is no
// table of result classes, because general functions count as text.
const FunctionCodeTable kGeneralCodes = {
    {u"#FILEN#", "kFilenameShort"},   {u"#FILENAMEL#", "kFilenameLong"},
    {u"#MMDDYY#", "kDateUS"},         {u"#DDMMYY#", "kDateEU"},
    {u"#DATESHORT#", "kDateShort"},   {u"#DATEMEDIUM#", "kDateMedium"},
    {u"#DATELONG#", "kDateLong"},     {u"#HHMM#", "kTimeStamp"},
    {u"#HHMMSS#", "kTimeStampLong"},  {u"#SCALE#", "kScale"},
    {u"#SHEET#", "kSheetName"},       {u"#SHEETNUM#", "kSheetNo"},
    {u"#DRAWING#", "kDrawingName"},   {u"#DRAWNUM#", "kDrawingNumber"},
};

// These are beginnings of codes, without a closing #, as more characters may follow. The row
// numbers 0, 1 and 2 are used directly by the Contains functions and by IncrementMap.
const FunctionCodeTable kIncrementingCodes = {
    {u"#INC_INT", "kIntegerRadio"},
    {u"#INC_LC_", "kLowerCaseCharRadio"},
    {u"#INC_UC_", "kUpperCaseCharRadio"},
};
// The result class of each row above, in the same order.
const std::vector<FunctionResultClass> kIncrementingResults = {eIntegerResult, eTextResult, eTextResult};

// The length of each incrementing prefix: "#INC_INT" has eight characters, and so do the other
// two. A prefix of another length would not be found by the lookups that cut the code here.
constexpr size_t kPrefixLength = 8;

// Keys folded with the full Unicode case mapping, so that the maps find a
// code whatever its letter case, as the classification does.
std::u16string FoldedKey(const TXString& text) {
  TXString folded = text;
  folded.MakeUpper();
  return std::u16string(folded.GetStdWStringRef().begin(), folded.GetStdWStringRef().end());
}

template <class Fn>
using DispatchMap = std::unordered_map<std::u16string, Fn>;

// Built on the first call and kept from then on. The keys go through FoldedKey, so a lookup has to
// fold its code in the same way.
const DispatchMap<Evaluators::ObjectEvaluator>& ObjectMap() {
  static const DispatchMap<Evaluators::ObjectEvaluator> map = [] {
    DispatchMap<Evaluators::ObjectEvaluator> m;
    for (size_t i = 0; i < kObjectCodes.size(); ++i) m.emplace(FoldedKey(kObjectCodes[i].first), Evaluators::ForObjectCode(i));
    return m;
  }();
  return map;
}

const DispatchMap<Evaluators::ObjectEvaluator>& GeneralMap() {
  static const DispatchMap<Evaluators::ObjectEvaluator> map = [] {
    DispatchMap<Evaluators::ObjectEvaluator> m;
    for (size_t i = 0; i < kGeneralCodes.size(); ++i)
      m.emplace(FoldedKey(kGeneralCodes[i].first), Evaluators::ForGeneralCode(i));
    return m;
  }();
  return map;
}

// Both letter prefixes lead to the same evaluator, which gets the whole request along with the
// inner text.
const DispatchMap<Evaluators::IncrementEvaluator>& IncrementMap() {
  static const DispatchMap<Evaluators::IncrementEvaluator> map = {
      {FoldedKey(kIncrementingCodes[0].first), &Evaluators::IntegerIncrement},
      {FoldedKey(kIncrementingCodes[1].first), &Evaluators::LetterIncrement},
      {FoldedKey(kIncrementingCodes[2].first), &Evaluators::LetterIncrement},
  };
  return map;
}

// The largest size_t, which cannot be the index of a row.
constexpr size_t kNoRow = size_t(-1);

size_t FindRow(const FunctionCodeTable& rows, const TXString& code) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (SameCode(code, rows[i].first)) return i;
  return kNoRow;
}

TXString DisplayName(const std::pair<TXString, TXString>& row) {
  return TXModuleStringResource(kNamesFile, row.second.GetStdString().c_str(), 1);
}

// The prefix may stand anywhere in the text. EvaluateFunction is stricter and looks only at the
// first eight characters.
bool ContainsPrefix(const TXString& text, size_t row) { return text.Find(kIncrementingCodes[row].first) >= 0; }

}  // namespace

const FunctionCodeTable& ObjectFunctionCodes() { return kObjectCodes; }
const FunctionCodeTable& GeneralFunctionCodes() { return kGeneralCodes; }
const FunctionCodeTable& IncrementingCodes() { return kIncrementingCodes; }

bool SameCode(const TXString& a, const TXString& b) { return a.EqualNoCase(b); }

bool IsObjectFunctionCode(const TXString& text) { return FindRow(kObjectCodes, text) != kNoRow; }
bool IsGeneralFunctionCode(const TXString& text) { return FindRow(kGeneralCodes, text) != kNoRow; }
bool ContainsIntegerIncrement(const TXString& text) { return ContainsPrefix(text, 0); }
bool ContainsLowerCaseIncrement(const TXString& text) { return ContainsPrefix(text, 1); }
bool ContainsUpperCaseIncrement(const TXString& text) { return ContainsPrefix(text, 2); }
bool ContainsIncrementingCode(const TXString& text) {
  return ContainsIntegerIncrement(text) || ContainsLowerCaseIncrement(text) || ContainsUpperCaseIncrement(text);
}
bool IsFunctionCode(const TXString& text) {
  return IsObjectFunctionCode(text) || IsGeneralFunctionCode(text) || ContainsIncrementingCode(text);
}

// Whole-code matches are tried before the prefix search. An empty or unknown text returns the
// request with its default group and no code, so the code is filled in only once a group is found.
CFunctionRequest ClassifyFunctionCode(const TXString& text) {
  CFunctionRequest request;
  if (text.IsEmpty()) return request;
  if (IsObjectFunctionCode(text))
    request.group = eObjectFunction;
  else if (IsGeneralFunctionCode(text))
    request.group = eGeneralFunction;
  else if (ContainsIncrementingCode(text))
    request.group = eIncrementingValue;
  else
    return request;
  request.code = text;
  return request;
}

// Returns false when no evaluator belongs to the code, and out is then left as it was. The two
// objects are stored in the request, which is how the evaluators receive them.
bool EvaluateFunction(CFunctionRequest& request, KDObjectHandle tagObject, KDObjectHandle taggedObject,
                      CFormulaValue& out) {
  request.tagObject = tagObject;
  request.taggedObject = taggedObject;
  switch (request.group) {
    case eObjectFunction: {
      auto it = ObjectMap().find(FoldedKey(request.code));
      if (it == ObjectMap().end()) return false;
      // Without a tagged object a function reads the tag itself.
      bool standIn = !request.taggedObject && request.tagObject;
      if (standIn) request.taggedObject = request.tagObject;
      out = it->second(request);
      // Undoes the substitution, so that the caller's request again shows that there was no tagged
      // object.
      if (standIn) request.taggedObject = nullptr;
      return true;
    }
    case eGeneralFunction: {
      auto it = GeneralMap().find(FoldedKey(request.code));
      if (it == GeneralMap().end()) return false;
      out = it->second(request);
      return true;
    }
    case eIncrementingValue: {
      // A code shorter than the prefix cannot match a row, so it is refused before the cut below.
      if (request.code.GetLength() < kPrefixLength) return false;
      auto it = IncrementMap().find(FoldedKey(request.code.Left(kPrefixLength)));
      if (it == IncrementMap().end()) return false;
      size_t length = request.code.GetLength();
      // Drops the first and last characters, the enclosing # signs: "#INC_INT12#" has 11
      // characters, so nine are taken from position 1, giving "INC_INT12".
      TXString inner = length >= 2 ? request.code.Mid(1, length - 2) : TXString();
      out = it->second(request, inner);
      return true;
    }
    default:
      return false;
  }
}

FunctionResultClass CFunctionRequest::GetResultClass() const {
  switch (group) {
    case eObjectFunction:
      if (const size_t row = FindRow(kObjectCodes, code); row != kNoRow) return kObjectResults[row];
      return eTextResult;
    case eIncrementingValue:
      // Incrementing codes are looked up by their prefix, since what follows it varies and the
      // table holds only the prefix.
      if (const size_t row = FindRow(kIncrementingCodes, code.Left(kPrefixLength)); row != kNoRow)
        return kIncrementingResults[row];
      return eTextResult;
    default:
      return eTextResult;
  }
}

// The numbers agree with FormulaValueKind: areas and lengths are real (2), integer increments
// integer (1), the rest text (0).
int CFunctionRequest::GetValueStatus() const {
  switch (GetResultClass()) {
    case eAreaResult:
    case eLengthResult:
      return 2;
    case eIntegerResult:
      return 1;
    default:
      return 0;
  }
}

TXString CFunctionRequest::FormatValue(CFormulaValue& value) const {
  using YDFC::Tools::YDStringConv;
  // Text needs no formatting and returns early, leaving displayedReal untouched.
  if (value.kind == eTextValue) return value.text;
  double n = value.kind == eRealValue ? value.real : double(value.integer);
  switch (GetResultClass()) {
    case eAreaResult:
      // The precision of -1 takes the document's setting. displayedReal gets the rounded number in
      // document units, while the text below is made from the unrounded n.
      value.displayedReal = RoundForDisplay(n, kAreaClass, -1);
      return YDStringConv(n).GetAreaText(false);
    case eLengthResult:
      value.displayedReal = RoundForDisplay(n, kLengthClass, -1);
      return YDStringConv(n).GetDimensionText();
    case eIntegerResult: {
      CFormatString format(TXString("%d"));
      // "%d" takes a 32-bit int, so the 64-bit integer is limited first: 5000000000 is shown as
      // 2147483647.
      format << (value.kind == eRealValue ? TruncateToInt(value.real) : TruncateToInt(double(value.integer)));
      return format.Format();
    }
    default:
      return value.text;
  }
}

// Each choice pairs the code with its shown text; withCode appends the code, so the layer entry
// ends in " - #L#".
CodeChoices GetObjectFunctionChoices(bool withCode) {
  CodeChoices choices;
  for (const auto& row : kObjectCodes) {
    TXString text = DisplayName(row);
    if (withCode) {
      text += " - ";
      text += row.first;
    }
    choices.emplace_back(row.first, text);
  }
  return choices;
}

CodeChoices GetGeneralFunctionChoices() {
  CodeChoices choices;
  for (const auto& row : kGeneralCodes) {
    // This code is only kept out of the list; it is still recognised and evaluated, as it remains
    // in kGeneralCodes.
    if (row.first.Equal(TXString(u"#DATEMEDIUM#"))) continue;
    TXString text = DisplayName(row);
    text += " - ";
    text += row.first;
    choices.emplace_back(row.first, text);
  }
  return choices;
}

TXString GetObjectFunctionName(const TXString& code) {
  const size_t row = FindRow(kObjectCodes, code);
  return row != kNoRow ? DisplayName(kObjectCodes[row]) : TXString();
}

TXString GetGeneralFunctionName(const TXString& code) {
  const size_t row = FindRow(kGeneralCodes, code);
  return row != kNoRow ? DisplayName(kGeneralCodes[row]) : TXString();
}

// Searches for a prefix inside the text, not for a whole code, and the first row found wins. A
// text without one gives an empty name.
TXString GetIncrementingValueName(const TXString& text) {
  for (size_t i = 0; i < kIncrementingCodes.size(); ++i)
    if (ContainsPrefix(text, i)) return DisplayName(kIncrementingCodes[i]);
  return TXString();
}

}  // namespace Datamark::Formula
