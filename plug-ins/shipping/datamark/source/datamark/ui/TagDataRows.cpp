#include "datamark/ui/TagDataRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "HostRoutines.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IParametricChoiceService.h"
#include "TXStringArray.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/FormulaValues.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/ProfileGroupChecker.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDViewportObj.h"
#include "datamark/utilities/PlanesAndScales.h"

namespace Datamark::UI {

using namespace Utilities;
using YDFC::YDObjects::YDRecordObj;

namespace {

// The host's text of a value that is not defined.
TXString UndefinedText() { return TXString(TXResourceString("Yardlow/Strings/700 *", "NotDefined", 1).GetText()); }

TXString Decimal(int32_t n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", n);
  return TXString(buffer);
}

KDObjectHandle FindRecordOf(KDObjectHandle object, const TXString& name) {
  if (!object) return nullptr;
  if (KDObjectHandle r = YDRecordObj::FindRecordByFormatName(object, name)) return r;
  KDObjectHandle associated = gSDK->GetAssociatedObject(object);
  return associated ? YDRecordObj::FindRecordByFormatName(associated, name) : nullptr;
}

void ReadValue(STagDataRow& row, const TXString& text) {
  row.value.text = text;
  switch (row.kind) {
    case eIntegerRow: row.value.integer = LeadingInteger(text); break;
    case eBooleanRow: row.value.boolean = text.EqualNoCase(TXString("True")); break;
    case eRealRow: Formula::HostNumbers::ParseNumber(row.value.style, text, row.value.real); break;
    default: break;
  }
}

// A function row written to the place its code names: the scale of the
// tag's place, the title or number of its sheet layer or of the viewport
// whose annotations hold it, the description of its layer or class, else
// the name of the tagged object (of the tag when it tags nothing). A place
// that does not exist receives nothing.
void WriteFunctionRow(KDObjectHandle tag, KDObjectHandle tagged, const STagDataRow& row) {
  const TXString code = row.element.Tokens().empty() ? TXString() : row.element.Tokens().front().Text();
  auto is = [&](const char* text) { return code.EqualNoCase(TXString(text)); };
  if (is("#SCALE#")) {
    if (row.value.real > 0) SetObjectScale(tag, row.value.real);
  } else if (is("#SHEET#") || is("#SHEETNUM#")) {
    KDObjectHandle layer = tag ? YDFC::YDObjects::YDObject(tag).GetParentLayer() : nullptr;
    if (!layer || YDFC::YDObjects::YDLayerObj(layer).GetLayerType() != 2) return;
    if (is("#SHEET#"))
      YDFC::YDObjects::YDLayerObj(layer).SetLayerText(row.value.text);
    else
      YDFC::YDObjects::YDObject(layer).SetObjectName(row.value.text);
  } else if (is("#DRAWING#") || is("#DRAWNUM#")) {
    KDObjectHandle viewport = tag ? GetAnnotationViewport(tag) : nullptr;
    if (!viewport) return;
    if (is("#DRAWING#"))
      YDFC::YDObjects::YDViewportObj(viewport).SetDrawingTitle(row.value.text);
    else
      YDFC::YDObjects::YDViewportObj(viewport).SetDrawingNumber(row.value.text);
  } else if (is("#LD#")) {
    KDObjectHandle layer = GetEnclosingLayer(tagged ? tagged : tag);
    if (layer) gSDK->SetLayerDescription(layer, row.value.text);
  } else if (is("#CD#")) {
    if (KDObjectHandle described = tagged ? tagged : tag)
      YDFC::YDObjects::YDObject(described).GetObjectClass().SetDescription(row.value.text);
  } else if (KDObjectHandle named = tagged ? tagged : tag) {
    YDFC::YDObjects::YDObject(named).SetObjectName(row.value.text);
  }
}

// What a reference reads, as the user knows it: a function's display name,
// a record field's label, an IFC property's display name (the list loaded
// once per build of the rows); empty for anything else.
TXString GetReferenceDisplayName(const Formula::CFormulaElement& element, Utilities::IfcNameTable& ifcNames,
                                 bool& ifcNamesLoaded) {
  TXString names[3];
  element.GetNames(names, false);
  if (!names[0].IsEmpty() && names[1].IsEmpty() && names[2].IsEmpty()) {
    const TXString code = TXString("#") + names[0] + TXString("#");
    TXString shown = Formula::GetObjectFunctionName(code);
    if (shown.IsEmpty()) shown = Formula::GetGeneralFunctionName(code);
    if (shown.IsEmpty()) shown = Formula::GetIncrementingValueName(code);
    return shown;
  }
  if (!names[1].IsEmpty() && names[2].IsEmpty()) {
    KDObjectHandle format = gSDK ? gSDK->GetNamedObject(names[0]) : nullptr;
    if (!format) return TXString();
    YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
    const int64_t index = f.GetFieldIndexUncached(names[1]);
    return index != -1 ? f.GetFieldDisplayName(index) : TXString();
  }
  if (!names[2].IsEmpty()) {
    if (!ifcNamesLoaded) {
      Utilities::LoadIfcNameTable(ifcNames);
      ifcNamesLoaded = true;
    }
    return Utilities::GetIfcPropertyDisplayName(ifcNames, names[0], names[1], names[2]);
  }
  return TXString();
}

void AddUserRow(std::vector<STagDataRow>& rows, KDObjectHandle text, const Interfaces::CDatamarkText& link) {
  STagDataRow row;
  row.text = text;
  row.label = YDFC::YDObjects::YDTextBlockObj(text).GetText();
  row.source = eNoSource;
  static const int32_t kKinds[] = {eTextRow, eIntegerRow, eBooleanRow, eRealRow, ePopupRow};
  const int32_t type = link.GetDataType();
  row.kind = type >= 0 && type <= 4 ? kKinds[type] : eTextRow;
  if (row.kind == eRealRow) row.value.style = link.GetFieldStyle();
  if (row.kind == ePopupRow) row.choices = link.GetChoices();
  ReadValue(row, link.GetValue());
  if (row.kind == eIntegerRow) row.value.text.Clear();
  row.initial = row.value;
  rows.push_back(std::move(row));
}

// The choices of a record's pop-up field as (key, display text) pairs: the
// plug-in object's own list when the host's definition service holds the
// format, else the format's.
void RecordFieldChoices(const TXString& format, const TXString& field,
                        std::vector<std::pair<TXString, TXString>>& out) {
  out.clear();
  KDObjectHandle formatHandle = gSDK->GetNamedObject(format);
  if (!formatHandle) return;
  YDFC::YDObjects::YDRecordFormatObj f(formatHandle, YDFC::YDObjects::kRecordKindOrdinary);
  YCOMPtr<IParametricChoiceService> definitions =
      QueryHostInterface<IParametricChoiceService>(IID_IParametricChoiceService);
  int16_t formatID = 0;
  const int64_t index = f.GetFieldIndexUncached(field);
  if (definitions && index >= 0 && definitions->ServesFormat(format, formatID) == 0) {
    TXStringArray list;
    if (definitions->GetChoices(formatID, size_t(index), list, false))
      for (size_t i = 0; i + 1 < list.GetSize(); i += 2) out.emplace_back(list.GetAt(i), list.GetAt(i + 1));
    return;
  }
  f.GetFieldChoices(field, out, true);
}

void ReadRecordRow(STagDataRow& row, KDObjectHandle object, const TXString (&names)[3]) {
  KDObjectHandle record = FindRecordOf(object, names[0]);
  // Without the record the row shows the evaluated text; nothing is written.
  if (!record) return;
  row.record = names[0];
  row.field = names[1];
  const RowKind kind = GetRecordFieldRowKind(record, names[1]);
  row.kind = kind.kind;
  row.value.style = kind.style;
  switch (row.kind) {
    case eIntegerRow: row.value.integer = LeadingInteger(row.value.text); break;
    case eBooleanRow: row.value.boolean = row.value.text.EqualNoCase(TXString("True")); break;
    case eRealRow: {
      // An irrigation record's quantity is shown in the user's irrigation
      // unit: a percentage and an angle are read as such, a size, distance,
      // flow, pressure or velocity is kept as the text it shows.
      int32_t category = 0;
      if (Formula::GetIrrigationFieldCategory(names[0], names[1], category)) {
        if (category == 2)
          row.value.style = 14;
        else if (category == 3)
          row.value.style = 6;
        else if (category >= 4 && category <= 8)
          row.kind = eTextRow;
        else if (category != 0)
          row.value.style = 0;
      }
      if (row.kind == eRealRow) Formula::HostNumbers::ParseNumber(row.value.style, row.value.text, row.value.real);
      break;
    }
    case ePopupRow:
      RecordFieldChoices(names[0], names[1], row.keyedChoices);
      for (const auto& [key, shown] : row.keyedChoices) {
        row.choices.push_back(shown);
        // A stored key is shown as its display text.
        if (key.EqualNoCase(row.value.text) && !shown.EqualNoCase(row.value.text)) row.value.text = shown;
      }
      break;
    case eClassRow:
      // A text that names no class selects the chooser's extra item.
      if (row.value.text.IsEmpty() || JD_FindClassIndex(gHostCallBack, row.value.text) == -1) {
        row.value.classSelection = 1;
        row.value.text.Clear();
      }
      break;
    default: break;
  }
}

void ReadIfcRow(STagDataRow& row, KDObjectHandle object, KDObjectHandle tag, KDObjectHandle text,
                const TXString (&names)[3]) {
  TXString raw;
  int16_t type = 0;
  // Without the IFC service, or the value, the row shows the evaluated text.
  if (!ReadObjectIfcValue(object, names[0], names[1], names[2], raw, type)) {
    row.editable = false;
    return;
  }
  const RowKind kind = GetIfcRowKind(type, names[2]);
  row.kind = kind.kind;
  row.value.style = uint8_t(kind.style);
  row.record = names[0];
  row.pset = names[1];
  row.field = names[2];
  row.onTag = object == tag;
  switch (row.kind) {
    case eIntegerRow: row.value.integer = LeadingInteger(row.value.text); break;
    case eBooleanRow:
      if (raw.IsEmpty()) {
        // Shown in the check box's third state until the user sets it; two
        // fields of one definition share the state.
        row.value.defined = false;
        row.value.undefinedKey = Interfaces::CDatamarkText(text).GetFormula();
      } else {
        row.value.boolean = raw.EqualNoCase(TXString("1"));
      }
      break;
    case eRealRow: row.value.real = std::strtod(raw.GetStdString().c_str(), nullptr); break;
    case ePopupRow:
      // The property's values and, last, the undefined text an empty value
      // shows.
      row.choices = IfcPropertyChoices(names[1], names[2]);
      row.choices.push_back(UndefinedText());
      if (raw.IsEmpty()) row.value.text = UndefinedText();
      break;
    default: break;
  }
}

void ReadIncrementingRow(STagDataRow& row) {
  row.kind = eIncrementingRow;
  const TXString code = row.element.Tokens().empty() ? TXString() : row.element.Tokens().front().Text();
  row.ownCode = code;
  row.codeStart = row.element.Tokens().empty() ? -1 : row.element.Tokens().front().GetStart();
  row.codeEnd = row.element.Tokens().empty() ? -1 : row.element.Tokens().front().GetEnd();
  // The settings come from the style text's code, else from the tag's own.
  TXString incrementText;
  bool split = !row.styleElement.Tokens().empty() &&
               SplitIncrementCode(row.styleElement.Tokens().front().Text(), row.startText, incrementText,
                                  row.nextValueText);
  if (!split) split = SplitIncrementCode(code, row.startText, incrementText, row.nextValueText);
  if (split) row.increment = LeadingInteger(incrementText);
  if (code.Find(TXString("#INC_INT")) >= 0)
    row.sequenceKind = eIntegerSequence;
  else if (code.Find(TXString("#INC_LC_")) >= 0)
    row.sequenceKind = eLowerCaseSequence;
  else if (code.Find(TXString("#INC_UC_")) >= 0)
    row.sequenceKind = eUpperCaseSequence;
}

struct RowContext {
  KDObjectHandle tag = nullptr, tagged = nullptr;
  const Utilities::CProfileGroupChecker* checker = nullptr;
  Utilities::IfcNameTable ifcNames;
  bool ifcNamesLoaded = false;
};

void AddReferenceRow(std::vector<STagDataRow>& rows, RowContext& context, const Formula::CFormulaElement& element,
                     const Formula::CFormulaElement& styleElement, int64_t elementIndex, KDObjectHandle text,
                     bool multi) {
  STagDataRow row;
  row.text = text;
  row.indent = multi ? 2 : 0;
  row.element = element;
  row.styleElement = styleElement;
  row.elementIndex = elementIndex;
  row.label = YDFC::YDObjects::YDTextBlockObj(text).GetText();
  if (multi)
    row.label += TXString(" - ") + GetReferenceDisplayName(element, context.ifcNames, context.ifcNamesLoaded);
  // Where the value comes from is what the tag's field classification finds
  // for the tagged object, else for the tag itself.
  Utilities::FieldClassification c;
  KDObjectHandle object = context.tagged;
  bool classified = object && context.checker->ClassifyField(element.Tokens(), object, c);
  if (!classified) {
    object = context.tag;
    classified = context.checker->ClassifyField(element.Tokens(), object, c);
  }
  row.source = classified ? c.kind : eNoSource;
  row.editable = classified && c.editable == 1;
  row.kind = eTextRow;
  row.value.text = Formula::CFormulaParser(element, context.tag).GetText();
  row.manage = GetStyleText(text) != nullptr;
  TXString names[3];
  element.GetNames(names, false);
  switch (row.source) {
    case eRecordSource: ReadRecordRow(row, object, names); break;
    case eIfcSource: ReadIfcRow(row, object, context.tag, text, names); break;
    case eIncrementingSource: ReadIncrementingRow(row); break;
    case eFunctionSource:
      // A scale of its own is edited as a number; any other value of the
      // tag's place, or a name, as text.
      if (Interfaces::CDatamarkText(text).GetFormula().EqualNoCase(TXString("#SCALE#"))) {
        row.kind = eRealRow;
        row.value.style = 0;
        const int64_t colon = row.value.text.Find(u':');
        Formula::HostNumbers::ParseNumber(0, colon < 0 ? row.value.text : row.value.text.Mid(size_t(colon) + 1),
                                          row.value.real);
      }
      break;
    default: row.editable = false; break;
  }
  row.initial = row.value;
  rows.push_back(std::move(row));
}

void AddTextRows(std::vector<STagDataRow>& rows, RowContext& context, KDObjectHandle group) {
  KDObjectHandle tag = context.tag, tagged = context.tagged;
  for (KDObjectHandle m : LayoutTexts(group)) {
    Interfaces::CDatamarkText link(m);
    if (!link.IsCalculated()) {
      AddUserRow(rows, m, link);
      continue;
    }
    // The elements of the style text the field was made from give an
    // incrementing value its sequence's settings.
    Formula::ElementList styleElements;
    if (link.HasIncrementingValue())
      if (KDObjectHandle style = GetStyleText(m); style && Interfaces::CDatamarkText(style).IsCalculated())
        styleElements = Formula::CFormulaLexer(Interfaces::CDatamarkText(style).GetFormula()).GetElements(tag, tagged);
    Formula::CFormulaLexer lexer(link.GetFormula());
    const Formula::ElementList elements = lexer.GetElements(tag, tagged);
    bool anyReference = false;
    for (const auto& e : elements) anyReference = anyReference || e.GetKind() == Formula::eReferenceElement;
    const bool multi = elements.size() > 1;
    if (multi || !anyReference) {
      // The whole text as a summary, shown only.
      STagDataRow summary;
      summary.text = m;
      summary.label = YDFC::YDObjects::YDTextBlockObj(m).GetText();
      summary.kind = eTextRow;
      summary.source = eNoSource;
      summary.value.text = Formula::CFormulaParser(lexer, tag).GetText();
      summary.editable = false;
      summary.manage = GetStyleText(m) != nullptr;
      summary.initial = summary.value;
      rows.push_back(std::move(summary));
    }
    for (size_t k = 0; k < elements.size(); ++k) {
      if (elements[k].GetKind() != Formula::eReferenceElement) continue;
      const Formula::CFormulaElement style = k < styleElements.size() ? styleElements[k] : Formula::CFormulaElement();
      AddReferenceRow(rows, context, elements[k], style, int64_t(k), m, multi);
    }
  }
}

bool SameReal(double a, double b) {
  const double x = std::fabs(a), y = std::fabs(b);
  const double tol = x <= 1e-13 || y <= 1e-13 ? 1e-13 : 1e-13 * std::max(x, y);
  return std::fabs(a - b) <= tol;
}

// The text a real row stores. The real edit fields of plain numbers,
// lengths and angles have already given the real; other styles, and a
// reference with a unit format, read the typed text. The number is stored in
// the document's units.
TXString RealText(const STagDataRow& row, int16_t precision, bool readText) {
  const uint8_t style = row.value.style;
  double real = row.value.real;
  if (readText || (style != 0 && style != 5 && style != 6))
    Formula::HostNumbers::ParseNumber(style, row.value.text, real);
  return Formula::HostNumbers::FormatNumber(style, precision, Formula::HostNumbers::ToDocumentUnits(style, real));
}

// A record field's real: a plain number typed for a reference with a unit
// format is read in that unit (its mark appended), and a reference with
// a unit format is written with that format's precision; else with the
// document's precision of the style, or the field's own precision for a
// plain number.
TXString RecordRealText(const STagDataRow& row, KDObjectHandle record) {
  const Formula::UnitFormat format = row.element.GetUnitFormat();
  if (format.unit == 0) {
    const uint8_t accuracy = YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldAccuracy(row.field);
    const int16_t precision = row.value.style == 0
                                  ? int16_t(accuracy)
                                  : Formula::HostNumbers::DocumentPrecision(row.value.style, int16_t(accuracy));
    return RealText(row, precision, false);
  }
  STagDataRow typed = row;
  double plain = 0;
  if (Formula::HostNumbers::ParseNumber(0, row.value.text, plain)) {
    TXString unit, precisionText, markText;
    row.element.SplitUnitFormat(unit, precisionText, markText);
    // The angle units carry their own text; the others the mark of their
    // units resource.
    const TXString mark = format.unit >= 31 ? unit : Formula::UnitMark(format.unit);
    if (!mark.IsEmpty()) typed.value.text = row.value.text + TXString(" ") + mark;
  }
  return RealText(typed, int16_t(format.precision + (format.unit == 31 ? 1 : 4)), true);
}

}  // namespace

bool SplitIncrementCode(const TXString& code, TXString& start, TXString& increment, TXString& value) {
  const size_t n = code.GetLength();
  const int32_t kind = KindOfCode(code);
  if (kind < 0 || code.Find(TXString("#INC_")) != 0 || n < 2 || code.GetAt(n - 1) != u'#') return false;
  const size_t from = kind == eIntegerSequence ? 9 : 8;
  if (n <= from) return false;
  const int64_t first = code.Find(u'_', 9), last = code.ReverseFind(u'_');
  if (first < 0 || last < 0 || first >= last || size_t(first) < from) return false;
  start = code.Mid(from, size_t(first) - from);
  increment = code.Mid(size_t(first) + 1, size_t(last - first - 1));
  value = size_t(last) + 1 < n - 1 ? code.Mid(size_t(last) + 1, n - 2 - size_t(last)) : TXString();
  return true;
}

bool IsSequenceValueValid(STagDataRow& row) {
  int32_t value = 0, start = 0;
  if (row.sequenceKind == eIntegerSequence) {
    value = LeadingInteger(row.value.text);
    start = LeadingInteger(row.startText);
  } else {
    const bool upper = row.sequenceKind == eUpperCaseSequence;
    if (upper)
      row.value.text.MakeUpper();
    else
      row.value.text.MakeLower();
    value = SequenceNumberOf(row.value.text, row.sequenceKind);
    if (value == 0) return false;
    start = SequenceNumberOf(row.startText, row.sequenceKind);
  }
  return (row.increment == 0 && value == start) || (row.increment > 0 && value >= start) ||
         (row.increment < 0 && value <= start);
}

TXString RewriteIncrementCode(const TXString& formula, const STagDataRow& row, int64_t shift) {
  const int64_t length = int64_t(formula.GetLength());
  const int64_t last = row.ownCode.ReverseFind(u'_');
  const int64_t start = row.codeStart < 0 ? -1 : row.codeStart + shift, end = row.codeEnd + shift;
  // A code that does not split, or that no longer stands where it was
  // read, keeps the formula as it is.
  if (last < 0 || start < 0 || end < start || end > length ||
      !formula.Mid(size_t(start), size_t(end - start)).Equal(row.ownCode))
    return formula;
  const TXString code = row.ownCode.Left(size_t(last) + 1) + row.value.text + TXString("#");
  return formula.Left(size_t(start)) + code + formula.Mid(size_t(end));
}

KDObjectHandle GetStyleText(KDObjectHandle text) {
  const int32_t link = text ? GetStyleLink(text) : -1;
  if (link <= 0 || !gSDK) return nullptr;
  KDObjectHandle style = gSDK->GetObjectByIndex(link);
  return style && style != text && gSDK->GetObjectType(style) == Data::kTextType ? style : nullptr;
}

namespace {

// The code at the element index of a text's formula replaced: the style's
// settings (style form) or a member's value.
bool RewriteCodeAt(KDObjectHandle text, KDObjectHandle tag, KDObjectHandle tagged, int64_t index,
                   const std::function<TXString(const TXString&)>& newCode) {
  Interfaces::CDatamarkText link(text);
  if (!link.IsCalculated() || index < 0) return false;
  const TXString formula = link.GetFormula();
  const auto elements = Formula::CFormulaLexer(formula).GetElements(tag, tagged);
  if (size_t(index) >= elements.size() || elements[size_t(index)].Tokens().empty()) return false;
  const Formula::CLexerToken& token = elements[size_t(index)].Tokens().front();
  const int64_t start = token.GetStart(), end = token.GetEnd(), length = int64_t(formula.GetLength());
  if (start < 0 || end < start || end > length || !formula.Mid(size_t(start), size_t(end - start)).Equal(token.Text()))
    return false;
  const TXString code = newCode(token.Text());
  if (code.IsEmpty()) return false;
  // A code that already reads so needs no write; its tag is regenerated all
  // the same.
  if (code.Equal(token.Text())) return true;
  link.SetFormula(formula.Left(size_t(start)) + code + formula.Mid(size_t(end)));
  link.Save();
  return true;
}

}  // namespace

void RewriteSequenceSources(const std::vector<STagDataRow>& rows) {
  for (const STagDataRow& row : rows) {
    if (row.source != eIncrementingSource || !row.editable || !Interfaces::CDatamarkText(row.text).IsCalculated())
      continue;
    const int64_t index = row.sequence.elementIndex;
    if (KDObjectHandle style = GetStyleText(row.text)) {
      const char* prefix = row.sequenceKind == eIntegerSequence   ? "#INC_INT_"
                           : row.sequenceKind == eLowerCaseSequence ? "#INC_LC_"
                                                                    : "#INC_UC_";
      char increment[16];
      std::snprintf(increment, sizeof increment, "%d", row.increment);
      const TXString code = TXString(prefix) + row.startText + TXString("_") + TXString(increment) + TXString("_") +
                            row.nextValueText + TXString("#");
      KDObjectHandle styleTag = gSDK->GetParentObject(gSDK->GetParentObject(style));
      if (styleTag) gSDK->RecordObjectBeforeChange(styleTag);
      RewriteCodeAt(style, styleTag, nullptr, index,
                    [&](const TXString& old) { return KindOfCode(old) >= 0 ? code : TXString(); });
    }
    for (const SequenceEntry& e : row.sequence.entries) {
      if (e.missing || !e.tag || !e.text || e.text == row.text) continue;
      const TXString value = e.currentText;
      const bool written = RewriteCodeAt(e.text, e.tag, Data::CObjDatamark(e.tag).GetAssociatedObject(nullptr, false, false),
                                         index, [&](const TXString& old) {
                                           const int64_t last = old.ReverseFind(u'_');
                                           return last < 0 ? TXString() : old.Left(size_t(last) + 1) + value + TXString("#");
                                         });
      if (written) YDFC::YDObjects::YDObject::ResetObject(e.tag);
    }
  }
}

std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged) {
  std::vector<STagDataRow> rows;
  if (!tag) return rows;
  const Utilities::CProfileGroupChecker checker(tag);
  RowContext context;
  context.tag = tag;
  context.tagged = tagged;
  context.checker = &checker;
  AddTextRows(rows, context, JD_GetCustomObjectProfileGroup(gHostCallBack, tag));
  // Every row knows the members of its sequence (none for a row that is not
  // a reference, or on a tag without a style).
  for (STagDataRow& row : rows) {
    SequenceRow& s = row.sequence;
    s.text = row.text;
    s.elementIndex = row.elementIndex;
    s.kind = row.sequenceKind;
    s.startText = row.startText;
    s.increment = row.increment;
    s.nextValueText = row.nextValueText;
    GatherSequenceEntries(s, tag);
  }
  return rows;
}

bool HasEditableRow(const std::vector<STagDataRow>& rows) {
  for (const auto& r : rows)
    if (r.editable) return true;
  return false;
}

bool IsRowChanged(const STagDataRow& row) {
  const STagDataValue &a = row.initial, &b = row.value;
  // An undefined value the user set counts as changed whatever the state
  // the user chose.
  return a.boolean != b.boolean || (a.classSelection == 1) != (b.classSelection == 1) || a.integer != b.integer ||
         a.defined != b.defined || !SameReal(a.real, b.real) || !a.text.Equal(b.text);
}

bool WriteTagData(KDObjectHandle tag, KDObjectHandle tagged, const std::vector<STagDataRow>& rows) {
  bool any = false;
  for (const auto& row : rows)
    if (row.editable && IsRowChanged(row)) any = true;
  if (!any) return false;
  if (tagged) gSDK->RecordObjectBeforeChange(tagged);
  struct CodeShift {
    KDObjectHandle text;
    int64_t end, delta;  // where the rewritten code ended as read
  };
  std::vector<CodeShift> shifts;
  for (const auto& row : rows) {
    // A field the user enters is always stored back; a calculated one only
    // where its row may be edited.
    if (!row.editable && Interfaces::CDatamarkText(row.text).IsCalculated()) continue;
    TXString text;
    switch (row.kind) {
      case eIntegerRow: text = Decimal(row.value.integer); break;
      case eBooleanRow: text = TXString(row.value.boolean ? "True" : "False"); break;
      default: text = row.value.text; break;
    }
    if (!Interfaces::CDatamarkText(row.text).IsCalculated()) {
      Interfaces::CDatamarkText link(row.text);
      if (row.kind == eRealRow) text = RealText(row, int16_t(link.GetFieldAccuracy()), false);
      link.SetValue(text);
      link.Save();
      continue;
    }
    if (row.source == eIncrementingSource) {
      // A rewritten code of another length moves the codes after it in the
      // same formula.
      int64_t shift = 0;
      for (const CodeShift& s : shifts)
        if (s.text == row.text && s.end <= row.codeStart) shift += s.delta;
      Interfaces::CDatamarkText link(row.text);
      const TXString before = link.GetFormula();
      const TXString formula = RewriteIncrementCode(before, row, shift);
      if (!formula.Equal(before)) {
        link.SetFormula(formula);
        link.Save();
        shifts.push_back({row.text, row.codeEnd, int64_t(formula.GetLength()) - int64_t(before.GetLength())});
      }
      continue;
    }
    if (row.source == eFunctionSource) {
      WriteFunctionRow(tag, tagged, row);
      continue;
    }
    if (row.source == eIfcSource) {
      if (!IsRowChanged(row)) continue;
      KDObjectHandle object = row.onTag ? tag : tagged;
      // An undefined value the user did not set stays undefined.
      if (row.kind == eBooleanRow) text = row.value.defined ? TXString(row.value.boolean ? "1" : "0") : TXString();
      if (row.kind == eRealRow) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", row.value.real);
        text = TXString(buffer);
      }
      if (row.kind == ePopupRow && text.EqualNoCase(UndefinedText())) text = TXString();
      // The record that holds the value is kept for undo.
      if (KDObjectHandle record = object ? FindRecordOf(object, row.pset.EqualNoCase(row.record) ? row.record : row.pset)
                                         : nullptr)
        gSDK->RecordObjectBeforeChange(record);
      WriteObjectIfcValue(object, row.record, row.pset, row.field, text);
      continue;
    }
    if (row.source != eRecordSource || !IsRowChanged(row)) continue;
    KDObjectHandle record = FindRecordOf(tagged, row.record);
    if (!record) record = FindRecordOf(tag, row.record);
    if (!record) continue;  // a record that is not there receives nothing
    // A number of an irrigation field is shown in the user's irrigation unit
    // and stored in the record's own.
    TXString typed = row.kind == eRealRow && (row.value.style == 0 || row.value.style == 5 || row.value.style == 6)
                         ? TXString(std::to_string(row.value.real).c_str())
                         : text;
    TXString converted;
    if ((row.kind == eRealRow || row.kind == eTextRow) &&
        Formula::ConvertIrrigationText(row.record, row.field, typed, converted))
      text = converted;
    else if (row.kind == eRealRow)
      text = RecordRealText(row, record);
    if (row.kind == eClassRow && row.value.classSelection == 1) text.Clear();
    if (row.kind == ePopupRow)
      for (const auto& [key, shown] : row.keyedChoices)
        if (shown.EqualNoCase(row.value.text)) {
          text = key;
          break;
        }
    gSDK->RecordObjectBeforeChange(record);
    YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldString(row.field, text);
  }
  if (tagged) YDFC::YDObjects::YDObject::ResetObject(tagged);
  return true;
}

}  // namespace Datamark::UI
