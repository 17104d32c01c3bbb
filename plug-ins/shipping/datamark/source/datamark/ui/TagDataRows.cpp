#include "datamark/ui/TagDataRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/FormulaParserHelper.h"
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

// The function codes whose value the tag writes back. The descriptions of
// layers and classes ("#LD#", "#CD#") are shown only: the host offers no
// call to change a description.
bool IsWrittenFunction(const TXString& code) {
  for (const char* written : {"#N#", "#SCALE#", "#SHEET#", "#SHEETNUM#", "#DRAWING#", "#DRAWNUM#"})
    if (code.EqualNoCase(TXString(written))) return true;
  return false;
}

// A function row written to the place its code names: the scale of the
// tag's place, the title or number of its sheet layer or of the viewport
// whose annotations hold it, else the name of the tagged object (of the
// tag when it tags nothing). A place that does not exist receives nothing.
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
  } else if (is("#N#")) {
    if (KDObjectHandle named = tagged ? tagged : tag) YDFC::YDObjects::YDObject(named).SetObjectName(row.value.text);
  }
}

// What a reference reads, as the user knows it: a function's display name,
// a record field's name (the host keeps no other label for a field), an IFC
// property's display name; empty for anything else.
TXString GetReferenceDisplayName(const Formula::CFormulaElement& element) {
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
    return format && YDFC::YDObjects::YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary)
                             .GetFieldIndexUncached(names[1]) != -1
               ? names[1]
               : TXString();
  }
  if (!names[2].IsEmpty()) {
    Utilities::IfcNameTable table;
    Utilities::LoadIfcNameTable(table);
    return Utilities::GetIfcPropertyDisplayName(table, names[0], names[1], names[2]);
  }
  return TXString();
}

void AddUserRow(std::vector<STagDataRow>& rows, KDObjectHandle text, const Interfaces::CDatamarkText& link) {
  STagDataRow row;
  row.text = text;
  row.label = YDFC::YDObjects::YDTextBlockObj(text).GetText();
  row.source = eUserSource;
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

void AddReferenceRow(std::vector<STagDataRow>& rows, KDObjectHandle text, KDObjectHandle tag, KDObjectHandle tagged,
                     const Formula::CFormulaElement& element, int64_t elementIndex, const TXString& label,
                     int16_t indent) {
  STagDataRow row;
  row.text = text;
  row.label = label;
  row.indent = indent;
  row.element = element;
  row.kind = eReadOnlyRow;
  TXString names[3];
  element.GetNames(names, false);
  Formula::CFormulaParser parser(element, tag);
  row.value.text = parser.GetText();
  const TXString code = element.Tokens().empty() ? TXString() : element.Tokens().front().Text();
  if (KindOfCode(code) >= 0) {
    // The tag's own member of a sequence: its value is edited in place.
    row.kind = eIncrementingRow;
    row.source = eIncrementingSource;
    row.ownCode = code;
    row.codeStart = element.Tokens().front().GetStart();
    row.codeEnd = element.Tokens().front().GetEnd();
    row.sequenceKind = KindOfCode(code);
    // The settings come from the style text's code, else from the tag's own.
    TXString incrementText;
    bool split = false;
    KDObjectHandle style = GetStyleText(text);
    if (style && Interfaces::CDatamarkText(style).IsCalculated()) {
      const auto styleElements =
          Formula::CFormulaLexer(Interfaces::CDatamarkText(style).GetFormula()).GetElements(tag, tagged);
      if (elementIndex >= 0 && size_t(elementIndex) < styleElements.size() &&
          !styleElements[size_t(elementIndex)].Tokens().empty())
        split = SplitIncrementCode(styleElements[size_t(elementIndex)].Tokens().front().Text(), row.startText,
                                   incrementText, row.nextValueText);
      row.manage = true;
    }
    if (!split) split = SplitIncrementCode(code, row.startText, incrementText, row.nextValueText);
    if (split) row.increment = LeadingInteger(incrementText);
    SequenceRow& s = row.sequence;
    s.text = text;
    s.elementIndex = elementIndex;
    s.kind = row.sequenceKind;
    s.startText = row.startText;
    s.increment = row.increment;
    s.nextValueText = row.nextValueText;
    GatherSequenceEntries(s, tag);
    row.initial = row.value;
    rows.push_back(std::move(row));
    return;
  }
  // A record field of the tagged object, else of the tag: the one source
  // written back here. Other references are shown, not edited.
  KDObjectHandle record = !names[0].IsEmpty() && !names[1].IsEmpty() && names[2].IsEmpty()
                              ? FindRecordOf(tagged, names[0])
                              : nullptr;
  if (!record && !names[0].IsEmpty() && !names[1].IsEmpty() && names[2].IsEmpty()) record = FindRecordOf(tag, names[0]);
  if (record && YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldIndexUncached(names[1]) >= 0) {
    const RowKind kind = GetRecordFieldRowKind(record, names[1]);
    if (kind.kind != eReadOnlyRow && kind.kind != eClassRow && kind.kind != eLayerRow) {
      row.kind = kind.kind;
      row.value.style = kind.style;
      row.source = eRecordSource;
      row.record = names[0];
      row.field = names[1];
      YDRecordObj r(record, YDFC::YDObjects::kRecordKindOrdinary);
      TXString stored = r.GetFieldString(names[1]);
      if (row.kind == ePopupRow) {
        KDObjectHandle format = gSDK->GetNamedObject(names[0]);
        if (format) YDFC::YDObjects::YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary)
                        .GetFieldChoices(names[1], row.keyedChoices, true);
        for (const auto& [key, shown] : row.keyedChoices) {
          row.choices.push_back(shown);
          if (key.EqualNoCase(stored)) stored = shown;
        }
      }
      ReadValue(row, row.kind == eRealRow ? parser.GetText() : stored);
      if (row.kind == eRealRow) row.value.text = parser.GetText();
    }
  }
  // An IFC value of the tagged object, else of the tag.
  if (row.source == eNoSource && !names[0].IsEmpty() && !names[1].IsEmpty() && !names[2].IsEmpty()) {
    TXString raw;
    int16_t type = 0;
    bool onTag = false;
    bool found = tagged && ReadObjectIfcValue(tagged, names[0], names[1], names[2], raw, type);
    if (!found) found = onTag = ReadObjectIfcValue(tag, names[0], names[1], names[2], raw, type);
    RowKind kind = found ? GetIfcRowKind(type, names[2]) : RowKind{eReadOnlyRow, 0};
    if (found && kind.kind != eReadOnlyRow) {
      row.kind = kind.kind;
      row.value.style = uint8_t(kind.style);
      row.source = eIfcSource;
      row.record = names[0];
      row.pset = names[1];
      row.field = names[2];
      row.onTag = onTag;
      if (row.kind == eIntegerRow) row.value.integer = LeadingInteger(row.value.text);
      if (row.kind == eBooleanRow) row.value.boolean = raw.EqualNoCase(TXString("1")) || raw.EqualNoCase(TXString("True"));
      if (row.kind == eRealRow) row.value.real = std::strtod(raw.GetStdString().c_str(), nullptr);
      // A pop-up offers the property's values and, last, the undefined text
      // an empty value shows.
      if (row.kind == ePopupRow) {
        row.choices = IfcPropertyChoices(names[1], names[2]);
        row.choices.push_back(UndefinedText());
        if (raw.IsEmpty()) row.value.text = UndefinedText();
      }
    }
  }
  row.editable = row.kind != eReadOnlyRow;
  // A record field or IFC value is written from the tag only where the tag's
  // field classification allows it (a style that sets the field, a locked
  // format, a quantity the host computes keep theirs).
  const Utilities::CProfileGroupChecker checker(tag);
  Utilities::FieldClassification c;
  if (row.editable && (row.source == eRecordSource || row.source == eIfcSource)) {
    const bool classified =
        checker.ClassifyField(element.Tokens(), tagged, c) || checker.ClassifyField(element.Tokens(), tag, c);
    row.editable = classified && c.editable == 1;
  } else if (row.source == eNoSource && IsWrittenFunction(code) &&
             (checker.ClassifyField(element.Tokens(), tagged, c) || checker.ClassifyField(element.Tokens(), tag, c)) &&
             c.kind == eClassifiedGeneral) {
    // A value of the tag's place (its scale, sheet or drawing) or the
    // tagged object's name: edited as text, a scale of its own as a number.
    row.source = eFunctionSource;
    row.kind = eTextRow;
    row.editable = c.editable == 1;
    if (Interfaces::CDatamarkText(text).GetFormula().EqualNoCase(TXString("#SCALE#"))) {
      row.kind = eRealRow;
      row.value.style = 0;
      const int64_t colon = row.value.text.Find(u':');
      Formula::HostNumbers::ParseNumber(0, colon < 0 ? row.value.text : row.value.text.Mid(size_t(colon) + 1),
                                        row.value.real);
    }
  }
  row.initial = row.value;
  rows.push_back(std::move(row));
}

void AddTextRows(std::vector<STagDataRow>& rows, KDObjectHandle group, KDObjectHandle tag, KDObjectHandle tagged) {
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == Data::kGroupType) AddTextRows(rows, m, tag, tagged);
    if (type != Data::kTextType) continue;
    Interfaces::CDatamarkText link(m);
    if (!link.IsEnabled()) continue;
    if (!link.IsCalculated()) {
      AddUserRow(rows, m, link);
      continue;
    }
    Formula::CFormulaLexer lexer(link.GetFormula());
    std::vector<std::pair<Formula::CFormulaElement, int64_t>> references;
    const auto elements = lexer.GetElements(tag, tagged);
    for (size_t k = 0; k < elements.size(); ++k)
      if (elements[k].GetKind() == Formula::eReferenceElement) references.emplace_back(elements[k], int64_t(k));
    const TXString label = YDFC::YDObjects::YDTextBlockObj(m).GetText();
    if (elements.size() == 1 && references.size() == 1) {
      AddReferenceRow(rows, m, tag, tagged, references.front().first, references.front().second, label, 0);
      continue;
    }
    // A reference among other text: the whole text as a summary, then one
    // row for each reference, named after what it reads.
    STagDataRow summary;
    summary.text = m;
    summary.label = label;
    summary.kind = eReadOnlyRow;
    summary.value.text = Formula::CFormulaParser(lexer, tag).GetText();
    summary.editable = false;
    summary.initial = summary.value;
    rows.push_back(std::move(summary));
    for (const auto& [e, index] : references)
      AddReferenceRow(rows, m, tag, tagged, e, index, label + TXString(" - ") + GetReferenceDisplayName(e), 2);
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

// A record field's real: a plain number typed for a reference with an angle
// unit format is read in that unit (its mark appended), and a reference with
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
    if (format.unit >= 31) typed.value.text = row.value.text + TXString(" ") + unit;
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

TXString RewriteIncrementCode(const TXString& formula, const STagDataRow& row) {
  const int64_t length = int64_t(formula.GetLength());
  const int64_t last = row.ownCode.ReverseFind(u'_');
  // A code that does not split, or that no longer stands where it was
  // read, keeps the formula as it is.
  if (last < 0 || row.codeStart < 0 || row.codeEnd < row.codeStart || row.codeEnd > length ||
      !formula.Mid(size_t(row.codeStart), size_t(row.codeEnd - row.codeStart)).Equal(row.ownCode))
    return formula;
  const TXString code = row.ownCode.Left(size_t(last) + 1) + row.value.text + TXString("#");
  return formula.Left(size_t(row.codeStart)) + code + formula.Mid(size_t(row.codeEnd));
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
    if (row.source != eIncrementingSource || !row.editable) continue;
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
  if (tag) AddTextRows(rows, JD_GetCustomObjectProfileGroup(gHostCallBack, tag), tag, tagged);
  return rows;
}

bool HasEditableRow(const std::vector<STagDataRow>& rows) {
  for (const auto& r : rows)
    if (r.editable) return true;
  return false;
}

bool IsRowChanged(const STagDataRow& row) {
  const STagDataValue &a = row.initial, &b = row.value;
  return a.boolean != b.boolean || a.integer != b.integer || !SameReal(a.real, b.real) || !a.text.Equal(b.text);
}

bool WriteTagData(KDObjectHandle tag, KDObjectHandle tagged, const std::vector<STagDataRow>& rows) {
  bool any = false;
  for (const auto& row : rows)
    if (row.editable && IsRowChanged(row)) any = true;
  if (!any) return false;
  if (tagged) gSDK->RecordObjectBeforeChange(tagged);
  for (const auto& row : rows) {
    if (!row.editable) continue;
    TXString text;
    switch (row.kind) {
      case eIntegerRow: text = Decimal(row.value.integer); break;
      case eBooleanRow: text = TXString(row.value.boolean ? "True" : "False"); break;
      default: text = row.value.text; break;
    }
    if (row.source == eUserSource) {
      Interfaces::CDatamarkText link(row.text);
      if (row.kind == eRealRow) text = RealText(row, int16_t(link.GetFieldAccuracy()), false);
      link.SetValue(text);
      link.Save();
      continue;
    }
    if (row.source == eIncrementingSource) {
      Interfaces::CDatamarkText link(row.text);
      const TXString formula = RewriteIncrementCode(link.GetFormula(), row);
      if (!formula.Equal(link.GetFormula())) {
        link.SetFormula(formula);
        link.Save();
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
      if (row.kind == eBooleanRow) text = TXString(row.value.boolean ? "1" : "0");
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
