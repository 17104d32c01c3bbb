#include "datamark/formula/FunctionCodes.h"

#include <unordered_map>

#include "CFormatString.h"
#include "TXResourceString.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula {

namespace {

const char* const kNamesFile = "DlgDefineTagField";

const std::vector<FunctionCodeRow> kObjectCodes = {
    {u"#L#", "kLayer", eTextResult},
    {u"#C#", "kClass", eTextResult},
    {u"#LD#", "kLayerDescription", eTextResult},
    {u"#CD#", "kClassDescription", eTextResult},
    {u"#ST#", "kStory", eTextResult},
    {u"#N#", "kObjectName", eTextResult},
    {u"#SYMBOL#", "kSymbolName", eTextResult},
    {u"#OSTYLE#", "kObjectStyleName", eTextResult},
    {u"#SURFAREA#", "kSurfaceArea", eAreaResult},
    {u"#AREA#", "kArea", eAreaResult},
    {u"#PERIM#", "kPerimeter", eLengthResult},
    {u"#IPX#", "kInsertionPtX", eLengthResult},
    {u"#IPY#", "kInsertionPtY", eLengthResult},
    {u"#IPZ#", "kInsertionPtZ", eLengthResult},
    {u"#\u0394X#", "kXBoundingBoxDim", eLengthResult},
    {u"#\u0394Y#", "kYBoundingBoxDim", eLengthResult},
    {u"#\u0394Z#", "kZBoundingBoxDim", eLengthResult},
    {u"#XCTR#", "kXCenter", eLengthResult},
    {u"#YCTR#", "kYCenter", eLengthResult},
    {u"#ZCTR#", "kZCenter", eLengthResult},
    {u"#HLENGTH#", "kLength", eLengthResult},
    {u"#HWIDTH#", "kWidth", eLengthResult},
    {u"#HHEIGHT#", "kHeight", eLengthResult},
    {u"#WALLTHICK#", "kWallThickness", eLengthResult},
    {u"#WALLAVEHGHT#", "kWallAverageHeight", eLengthResult},
    {u"#WALLOVRLHGHT#", "kWallOverallHeight", eLengthResult},
};

const std::vector<FunctionCodeRow> kGeneralCodes = {
    {u"#FILEN#", "kFilenameShort", eTextResult},   {u"#FILENAMEL#", "kFilenameLong", eTextResult},
    {u"#MMDDYY#", "kDateUS", eTextResult},         {u"#DDMMYY#", "kDateEU", eTextResult},
    {u"#DATESHORT#", "kDateShort", eTextResult},   {u"#DATEMEDIUM#", "kDateMedium", eTextResult},
    {u"#DATELONG#", "kDateLong", eTextResult},     {u"#HHMM#", "kTimeStamp", eTextResult},
    {u"#HHMMSS#", "kTimeStampLong", eTextResult},  {u"#SCALE#", "kScale", eTextResult},
    {u"#SHEET#", "kSheetName", eTextResult},       {u"#SHEETNUM#", "kSheetNo", eTextResult},
    {u"#DRAWING#", "kDrawingName", eTextResult},   {u"#DRAWNUM#", "kDrawingNumber", eTextResult},
};

const std::vector<FunctionCodeRow> kIncrementingCodes = {
    {u"#INC_INT", "kIntegerRadio", eIntegerResult},
    {u"#INC_LC_", "kLowerCaseCharRadio", eTextResult},
    {u"#INC_UC_", "kUpperCaseCharRadio", eTextResult},
};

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

const DispatchMap<Evaluators::ObjectEvaluator>& ObjectMap() {
  static const DispatchMap<Evaluators::ObjectEvaluator> map = [] {
    DispatchMap<Evaluators::ObjectEvaluator> m;
    for (size_t i = 0; i < kObjectCodes.size(); ++i) m.emplace(FoldedKey(kObjectCodes[i].code), Evaluators::ForObjectCode(i));
    return m;
  }();
  return map;
}

const DispatchMap<Evaluators::ObjectEvaluator>& GeneralMap() {
  static const DispatchMap<Evaluators::ObjectEvaluator> map = [] {
    DispatchMap<Evaluators::ObjectEvaluator> m;
    for (size_t i = 0; i < kGeneralCodes.size(); ++i)
      m.emplace(FoldedKey(kGeneralCodes[i].code), Evaluators::ForGeneralCode(i));
    return m;
  }();
  return map;
}

const DispatchMap<Evaluators::IncrementEvaluator>& IncrementMap() {
  static const DispatchMap<Evaluators::IncrementEvaluator> map = {
      {FoldedKey(kIncrementingCodes[0].code), &Evaluators::IntegerIncrement},
      {FoldedKey(kIncrementingCodes[1].code), &Evaluators::LetterIncrement},
      {FoldedKey(kIncrementingCodes[2].code), &Evaluators::LetterIncrement},
  };
  return map;
}

const FunctionCodeRow* FindRow(const std::vector<FunctionCodeRow>& rows, const TXString& code) {
  for (const auto& row : rows)
    if (SameCode(code, TXString(row.code))) return &row;
  return nullptr;
}

TXString DisplayName(const FunctionCodeRow& row) { return TXModuleStringResource(kNamesFile, row.keyword, 1); }

bool ContainsPrefix(const TXString& text, size_t row) { return text.Find(TXString(kIncrementingCodes[row].code)) >= 0; }

}  // namespace

const std::vector<FunctionCodeRow>& ObjectFunctionCodes() { return kObjectCodes; }
const std::vector<FunctionCodeRow>& GeneralFunctionCodes() { return kGeneralCodes; }
const std::vector<FunctionCodeRow>& IncrementingCodes() { return kIncrementingCodes; }

bool SameCode(const TXString& a, const TXString& b) { return a.EqualNoCase(b); }

bool IsObjectFunctionCode(const TXString& text) { return FindRow(kObjectCodes, text) != nullptr; }
bool IsGeneralFunctionCode(const TXString& text) { return FindRow(kGeneralCodes, text) != nullptr; }
bool ContainsIntegerIncrement(const TXString& text) { return ContainsPrefix(text, 0); }
bool ContainsLowerCaseIncrement(const TXString& text) { return ContainsPrefix(text, 1); }
bool ContainsUpperCaseIncrement(const TXString& text) { return ContainsPrefix(text, 2); }
bool ContainsIncrementingCode(const TXString& text) {
  return ContainsIntegerIncrement(text) || ContainsLowerCaseIncrement(text) || ContainsUpperCaseIncrement(text);
}
bool IsFunctionCode(const TXString& text) {
  return IsObjectFunctionCode(text) || IsGeneralFunctionCode(text) || ContainsIncrementingCode(text);
}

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
      if (request.code.GetLength() < kPrefixLength) return false;
      auto it = IncrementMap().find(FoldedKey(request.code.Left(kPrefixLength)));
      if (it == IncrementMap().end()) return false;
      size_t length = request.code.GetLength();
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
      if (const FunctionCodeRow* row = FindRow(kObjectCodes, code)) return row->resultClass;
      return eTextResult;
    case eIncrementingValue:
      if (const FunctionCodeRow* row = FindRow(kIncrementingCodes, code.Left(kPrefixLength))) return row->resultClass;
      return eTextResult;
    default:
      return eTextResult;
  }
}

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
  if (value.kind == eTextValue) return value.text;
  double n = value.kind == eRealValue ? value.real : double(value.integer);
  switch (GetResultClass()) {
    case eAreaResult:
      value.displayedReal = RoundForDisplay(n, kAreaClass, -1);
      return YDStringConv(n).GetAreaText(false);
    case eLengthResult:
      value.displayedReal = RoundForDisplay(n, kLengthClass, -1);
      return YDStringConv(n).GetDimensionText();
    case eIntegerResult: {
      CFormatString format(TXString("%d"));
      format << (value.kind == eRealValue ? TruncateToInt(value.real) : TruncateToInt(double(value.integer)));
      return format.Format();
    }
    default:
      return value.text;
  }
}

CodeChoices GetObjectFunctionChoices(bool withCode) {
  CodeChoices choices;
  for (const auto& row : kObjectCodes) {
    TXString text = DisplayName(row);
    if (withCode) {
      text += " - ";
      text += TXString(row.code);
    }
    choices.emplace_back(TXString(row.code), text);
  }
  return choices;
}

CodeChoices GetGeneralFunctionChoices() {
  CodeChoices choices;
  for (const auto& row : kGeneralCodes) {
    if (TXString(row.code).Equal(TXString(u"#DATEMEDIUM#"))) continue;
    TXString text = DisplayName(row);
    text += " - ";
    text += TXString(row.code);
    choices.emplace_back(TXString(row.code), text);
  }
  return choices;
}

TXString GetObjectFunctionName(const TXString& code) {
  const FunctionCodeRow* row = FindRow(kObjectCodes, code);
  return row ? DisplayName(*row) : TXString();
}

TXString GetGeneralFunctionName(const TXString& code) {
  const FunctionCodeRow* row = FindRow(kGeneralCodes, code);
  return row ? DisplayName(*row) : TXString();
}

TXString GetIncrementingValueName(const TXString& text) {
  for (size_t i = 0; i < kIncrementingCodes.size(); ++i)
    if (ContainsPrefix(text, i)) return DisplayName(kIncrementingCodes[i]);
  return TXString();
}

}  // namespace Datamark::Formula
