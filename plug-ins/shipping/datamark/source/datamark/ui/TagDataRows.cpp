#include "datamark/ui/TagDataRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "datamark/utilities/FieldCodes.h"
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
#include "ydfc/tools/StringConv.h"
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
    // A scale of zero or below is no scale: stored in a viewport, every
    // size drawn through it would divide by it.
    if (row.value.real > 0) SetObjectScale(tag, row.value.real);
  } else if (is("#SHEET#") || is("#SHEETNUM#")) {
    KDObjectHandle layer = tag ? YDFC::YDObjects::YDObject(tag).GetParentLayer() : nullptr;
    if (!layer || YDFC::YDObjects::YDLayerObj(layer).GetLayerType() != 2) return;
    if (is("#SHEET#"))
      // The layer wrapper's own interface names the writer of its
      // property 159 SetLayerText; this module's use of the wrapper
      // calls it SetSheetTitle. The wrapper's name holds.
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
    return index != -1 ? f.GetFieldLabel(index) : TXString();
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
  if (row.kind == ePopupRow) row.value.choices = link.GetChoices();
  ReadValue(row, link.GetValue());
  if (row.kind == eIntegerRow || row.kind == eBooleanRow) row.value.text.Clear();
  row.initial = row.value;
  rows.push_back(std::move(row));
}

// The (key, display text) list of a record's pop-up field, as one list of
// strings, when the host's definition service serves the format (a
// plug-in object's); false when it does not.
bool ServedChoiceList(const TXString& format, const TXString& field, TXStringArray& list) {
  KDObjectHandle formatHandle = gSDK->GetNamedObject(format);
  if (!formatHandle) return false;
  YCOMPtr<IParametricChoiceService> definitions =
      QueryHostInterface<IParametricChoiceService>(IID_IParametricChoiceService);
  int16_t formatID = 0;
  const int64_t index =
      YDFC::YDObjects::YDRecordFormatObj(formatHandle, YDFC::YDObjects::kRecordKindOrdinary).GetFieldIndexUncached(field);
  if (!definitions || index < 0 || definitions->ServesFormat(format, formatID) != 0) return false;
  definitions->GetChoices(formatID, size_t(index), list, false);
  return true;
}

// The choices of a record's pop-up field as (key, display text) pairs: the
// plug-in object's own list when the host's definition service holds the
// format, else the format's.
void RecordFieldChoices(const TXString& format, const TXString& field,
                        std::vector<std::pair<TXString, TXString>>& out) {
  out.clear();
  TXStringArray list;
  if (ServedChoiceList(format, field, list)) {
    for (size_t i = 0; i + 1 < list.GetSize(); i += 2) out.emplace_back(list.GetAt(i), list.GetAt(i + 1));
    return;
  }
  if (KDObjectHandle formatHandle = gSDK->GetNamedObject(format))
    YDFC::YDObjects::YDRecordFormatObj(formatHandle, YDFC::YDObjects::kRecordKindOrdinary)
        .GetFieldChoices(field, out, true);
}

// What a pop-up row stores: from the served list, searched from its end,
// the string before the last one equal to the value (a display text's
// key); else the key of the first of the format's own choices that shows
// the value; else the value itself.
TXString RecordPopupText(const STagDataRow& row) {
  TXStringArray list;
  if (ServedChoiceList(row.record, row.field, list)) {
    for (size_t i = list.GetSize(); i-- > 0;)
      if (list.GetAt(i).EqualNoCase(row.value.text)) return i > 0 ? list.GetAt(i - 1) : row.value.text;
    return row.value.text;
  }
  std::vector<std::pair<TXString, TXString>> choices;
  if (KDObjectHandle formatHandle = gSDK->GetNamedObject(row.record))
    YDFC::YDObjects::YDRecordFormatObj(formatHandle, YDFC::YDObjects::kRecordKindOrdinary)
        .GetFieldChoices(row.field, choices, true);
  for (const auto& [key, shown] : choices)
    if (shown.EqualNoCase(row.value.text)) return key;
  return row.value.text;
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
        row.value.choices.push_back(shown);
        // A stored key is shown as its display text. The value read is the
        // record's key, which is none of the pop-up's display texts: the
        // pop-up would show no choice for the value the record holds, and
        // a key chosen back would be searched among the display texts and
        // stored as another choice's key.
        if (key.EqualNoCase(row.value.text) && !shown.EqualNoCase(row.value.text)) row.value.text = shown;
      }
      break;
    case eClassRow:
      // A text that names no class selects the chooser's extra item.
      if (row.value.text.IsEmpty() || gSDK->GetClassIndexByName(row.value.text) == -1) {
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
  if (!ReadObjectIfcValue(object, names[0], names[1], names[2], raw, type)) return;
  const RowKind kind = GetIfcRowKind(type, names[2]);
  row.kind = kind.kind;
  row.value.style = uint8_t(kind.style);
  row.record = names[0];
  row.pset = names[1];
  row.field = names[2];
  switch (row.kind) {
    case eIntegerRow: row.value.integer = LeadingInteger(row.value.text); break;
    case eBooleanRow:
      if (raw.IsEmpty()) {
        // Shown in the check box's third state until the user sets it; two
        // fields of one definition share the state.
        row.value.defined = false;
        row.value.undefinedKey = Interfaces::CDatamarkText(text).GetFormula();
      } else {
        row.value.boolean = row.value.text.EqualNoCase(TXString("1"));
      }
      break;
    case eRealRow: row.value.real = std::strtod(raw.GetStdString().c_str(), nullptr); break;
    case ePopupRow:
      // The property's values and, last, the undefined text an empty value
      // shows.
      row.value.choices = IfcPropertyChoices(names[1], names[2]);
      row.value.choices.push_back(UndefinedText());
      if (raw.IsEmpty()) row.value.text = UndefinedText();
      break;
    default: break;
  }
}

void ReadIncrementingRow(STagDataRow& row) {
  row.kind = eIncrementingRow;
  const TXString code = row.element.Tokens().empty() ? TXString() : row.element.Tokens().front().Text();
  // The settings come from the style text's code, else from the tag's own.
  TXString incrementText;
  bool split = !row.styleElement.Tokens().empty() &&
               Utilities::SplitSequenceCode(row.styleElement.Tokens().front().Text(), row.startText, incrementText,
                                            row.nextValueText);
  if (!split) split = Utilities::SplitSequenceCode(code, row.startText, incrementText, row.nextValueText);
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
  // The IFC display names, loaded the first time a label needs one.
  Utilities::IfcNameTable* ifcNames = nullptr;
  bool* ifcNamesLoaded = nullptr;
};

void AddReferenceRow(std::vector<STagDataRow>& rows, RowContext& context, const Formula::CFormulaElement& element,
                     const Formula::CFormulaElement& styleElement, int64_t elementIndex, KDObjectHandle text,
                     const Interfaces::CDatamarkText& link, bool multi) {
  STagDataRow row;
  row.text = text;
  row.indent = multi ? 2 : 0;
  row.element = element;
  row.styleElement = styleElement;
  row.elementIndex = elementIndex;
  row.label = YDFC::YDObjects::YDTextBlockObj(text).GetText();
  if (multi)
    row.label += TXString(" - ") + GetReferenceDisplayName(element, *context.ifcNames, *context.ifcNamesLoaded);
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
  row.value.editable = classified && c.editable == 1;
  row.kind = eTextRow;
  row.value.text = Formula::CFormulaParser(element, context.tag).GetText();
  row.value.manage = GetStyleText(text) != nullptr;
  TXString names[3];
  element.GetNames(names, false);
  switch (row.source) {
    case eRecordSource: ReadRecordRow(row, object, names); break;
    case eIfcSource: ReadIfcRow(row, object, context.tag, text, names); break;
    case eIncrementingSource: ReadIncrementingRow(row); break;
    case eFunctionSource:
      // A scale of its own is edited as a number; any other value of the
      // tag's place, or a name, as text.
      if (link.GetFormula().EqualNoCase(TXString("#SCALE#"))) {
        row.kind = eRealRow;
        row.value.style = 0;
        const int64_t colon = row.value.text.Find(u':');
        row.value.real =
            YDFC::Tools::YDStringConv(colon < 0 ? row.value.text : row.value.text.Mid(size_t(colon) + 1)).GetValue(0);
      }
      break;
    default: row.value.editable = false; break;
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
      summary.value.editable = false;
      summary.value.manage = GetStyleText(m) != nullptr;
      summary.initial = summary.value;
      rows.push_back(std::move(summary));
    }
    for (size_t k = 0; k < elements.size(); ++k) {
      if (elements[k].GetKind() != Formula::eReferenceElement) continue;
      const Formula::CFormulaElement style = k < styleElements.size() ? styleElements[k] : Formula::CFormulaElement();
      AddReferenceRow(rows, context, elements[k], style, int64_t(k), m, link, multi);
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

// The host formats with a precision of one byte: only the low 8 bits of a
// precision count, whatever a host variable holds above them.
int16_t LowByte(int16_t precision) { return int16_t(precision & 0xFF); }

// A record field's real: a plain number typed for a reference with a unit
// format is read in that unit (its mark appended), and a reference with
// a unit format is written with that format's precision; else with the
// document's precision of the style, or the field's own precision for a
// plain number.
TXString RecordRealText(const STagDataRow& row, KDObjectHandle record) {
  const Formula::UnitFormat format = row.element.GetUnitFormat();
  if (format.unit == 0) {
    // The precision the record itself holds for the field.
    const uint8_t accuracy = YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldAccuracy(row.field);
    const int16_t precision = row.value.style == 0
                                  ? int16_t(accuracy)
                                  : Formula::HostNumbers::DocumentPrecision(row.value.style, int16_t(accuracy));
    return RealText(row, LowByte(precision), false);
  }
  STagDataRow typed = row;
  double plain = 0;
  if (Formula::HostNumbers::ParseNumber(0, row.value.text, plain)) {
    TXString unit, precisionText, markText;
    row.element.SplitUnitFormat(unit, precisionText, markText);
    // The angle units carry their own text; the others the mark of their
    // units resource.
    const TXString mark = format.unit >= 31 && format.unit <= 33 ? unit : Formula::UnitMark(format.unit);
    // A unit whose resource is missing has no mark: the text stays as typed.
    // So does the number of a style that reads no unit mark (a plain
    // number): with the mark its text would not read at all, and the value
    // kept would be the one shown before while OK reports success.
    const TXString marked = row.value.text + TXString(" ") + mark;
    double probe = 0;
    if (!mark.IsEmpty() && Formula::HostNumbers::ParseNumber(row.value.style, marked, probe)) typed.value.text = marked;
  }
  return RealText(typed, LowByte(int16_t(format.precision + (format.unit == 31 ? 1 : 4))), true);
}

}  // namespace

bool CheckSequenceValue(int32_t dialog, int32_t start, int32_t increment, int32_t value, size_t r) {
  if (Utilities::IsInSequenceRange(start, increment, value)) return true;
  if (gSDK) {
    gSDK->Beep(1);
    gSDK->SetFocusOnControl(dialog, kTagDataValueControl + int32_t(r));
  }
  return false;
}

bool ValidateSequenceRow(int32_t dialog, std::vector<STagDataRow>& rows, size_t r) {
  STagDataRow& row = rows[r];
  switch (row.sequenceKind) {
    case eIntegerSequence:
      return CheckSequenceValue(dialog, LeadingInteger(row.startText), row.increment, LeadingInteger(row.value.text), r);
    case eLowerCaseSequence:
    case eUpperCaseSequence: {
      // The text written later is the one put in the sequence's case here.
      if (row.sequenceKind == eUpperCaseSequence)
        row.value.text.MakeUpper();
      else
        row.value.text.MakeLower();
      const int32_t value = SequenceNumberOf(row.value.text, row.sequenceKind);
      if (value == 0) {
        // No letter text: refused as a value outside the sequence is.
        if (gSDK) {
          gSDK->Beep(1);
          gSDK->SetFocusOnControl(dialog, kTagDataValueControl + int32_t(r));
        }
        return false;
      }
      return CheckSequenceValue(dialog, SequenceNumberOf(row.startText, row.sequenceKind), row.increment, value, r);
    }
    default:
      return true;
  }
}

TXString NewIncrementCode(const TXString& token, const STagDataRow& row, IncrementForm form) {
  if (form == eTagForm) {
    const int64_t last = token.ReverseFind(u'_');
    return (last < 0 ? TXString() : token.Left(size_t(last) + 1)) + row.value.text + TXString("#");
  }
  const TXString settings =
      row.startText + TXString("_") + Decimal(row.increment) + TXString("_") + row.nextValueText + TXString("#");
  if (token.Find(TXString("#INC_INT")) >= 0) return TXString("#INC_INT_") + settings;
  if (token.Find(TXString("#INC_LC_")) >= 0) return TXString("#INC_LC_") + settings;
  if (token.Find(TXString("#INC_UC_")) >= 0) return TXString("#INC_UC_") + settings;
  return token;
}

namespace {

// The formula with the characters from start to end replaced; positions
// outside the formula leave it as it is rather than cut it at random.
bool ReplaceSpan(TXString& formula, int64_t start, int64_t end, const TXString& code) {
  if (start < 0 || end < start || end > int64_t(formula.GetLength())) return false;
  formula = formula.Left(size_t(start)) + code + formula.Mid(size_t(end));
  return true;
}

}  // namespace

void RewriteIncrementToken(std::vector<STagDataRow>& rows, size_t r, KDObjectHandle linkText, IncrementForm form) {
  if (r >= rows.size() || !linkText) return;
  STagDataRow& row = rows[r];
  Formula::CFormulaElement& element = form == eTagForm ? row.element : row.styleElement;
  if (element.Tokens().empty()) return;
  const Formula::CLexerToken token = element.Tokens().front();
  const int64_t oldLength = int64_t(token.Text().GetLength());
  const TXString code = NewIncrementCode(token.Text(), row, form);
  element.SetTokenText(code, 0, true);
  const int64_t delta = int64_t(code.GetLength()) - oldLength, from = element.GetEnd();
  const KDObjectHandle text = row.text;
  for (STagDataRow& other : rows)
    if (other.text == text) (form == eTagForm ? other.element : other.styleElement).ShiftPositions(delta, from);
  Interfaces::CDatamarkText link(linkText);
  TXString formula = link.GetFormula();
  if (!ReplaceSpan(formula, token.GetStart(), token.GetEnd(), code)) return;
  link.SetFormula(formula);
  link.Save();
}

KDObjectHandle GetStyleText(KDObjectHandle text) {
  const int32_t link = text ? GetStyleLink(text) : -1;
  if (link <= 0 || !gSDK) return nullptr;
  return gSDK->GetObjectByIndex(link);
}

void RewriteSequenceSources(KDObjectHandle tag, KDObjectHandle tagged, std::vector<STagDataRow>& rows) {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].source != eIncrementingSource || !rows[r].value.editable ||
        !Interfaces::CDatamarkText(rows[r].text).IsCalculated())
      continue;
    if (KDObjectHandle style = GetStyleText(rows[r].text)) RewriteIncrementToken(rows, r, style, eStyleForm);
    const STagDataRow& row = rows[r];
    for (const SequenceEntry& e : row.sequence.entries) {
      if (e.missing || !e.text || e.text == row.text) continue;
      Interfaces::CDatamarkText link(e.text);
      if (!link.IsCalculated()) continue;
      TXString formula = link.GetFormula();
      // The members' codes stand where the dialog's tag finds its own.
      const Formula::ElementList elements = Formula::CFormulaLexer(formula).GetElements(tag, tagged);
      if (row.elementIndex < 0 || size_t(row.elementIndex) >= elements.size() ||
          elements[size_t(row.elementIndex)].Tokens().empty())
        continue;
      const Formula::CLexerToken& token = elements[size_t(row.elementIndex)].Tokens().front();
      const int64_t last = token.Text().ReverseFind(u'_');
      const TXString code =
          (last < 0 ? TXString() : token.Text().Left(size_t(last) + 1)) + e.currentText + TXString("#");
      if (!ReplaceSpan(formula, token.GetStart(), token.GetEnd(), code)) continue;
      link.SetFormula(formula);
      link.Save();
      if (e.tag) YDFC::YDObjects::YDObject::ResetObject(e.tag);
    }
  }
}

std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged) {
  Utilities::IfcNameTable ifcNames;
  bool ifcNamesLoaded = false;
  return BuildTagDataRows(tag, tagged, ifcNames, ifcNamesLoaded);
}

std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged, Utilities::IfcNameTable& ifcNames,
                                          bool& ifcNamesLoaded) {
  std::vector<STagDataRow> rows;
  if (!tag) return rows;
  const Utilities::CProfileGroupChecker checker(tag);
  RowContext context;
  context.tag = tag;
  context.tagged = tagged;
  context.checker = &checker;
  context.ifcNames = &ifcNames;
  context.ifcNamesLoaded = &ifcNamesLoaded;
  AddTextRows(rows, context, gSDK->GetCustomObjectProfileGroup(tag));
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
    if (r.value.editable) return true;
  return false;
}

bool IsRowChanged(const STagDataRow& row) {
  const STagDataValue &a = row.initial, &b = row.value;
  // An undefined value the user set counts as changed whatever state the
  // user chose: else setting it to off, the state it shows as, would be
  // dropped on OK while the dialog reports success.
  return a.boolean != b.boolean || a.classSelection != b.classSelection || a.integer != b.integer ||
         a.defined != b.defined || !SameReal(a.real, b.real) || !a.text.Equal(b.text);
}

namespace {

// A user-entered field stores its value in its own text link, in the form
// of its data type.
void WriteUserRow(const STagDataRow& row) {
  Interfaces::CDatamarkText link(row.text);
  TXString text;
  switch (row.kind) {
    case eIntegerRow: text = Decimal(row.value.integer); break;
    case eBooleanRow: text = TXString(row.value.boolean ? "True" : "False"); break;
    case eRealRow: text = RealText(row, int16_t(link.GetFieldAccuracy()), false); break;
    default: text = row.value.text; break;
  }
  link.SetValue(text);
  link.Save();
}

// A record field of the tagged object (or of its associated object), else
// of the tag. An untouched row is not written: its value was read back from
// the text the tag shows, so writing it would put the shown rounding and
// format into the record in place of the stored value.
void WriteRecordRow(KDObjectHandle tag, KDObjectHandle tagged, const STagDataRow& row) {
  KDObjectHandle record = FindRecordOf(tagged, row.record);
  if (!record && tag) record = YDRecordObj::FindRecordByFormatName(tag, row.record);
  if (!record || !IsRowChanged(row)) return;  // a record that is not there receives nothing
  TXString text;
  switch (row.kind) {
    case eTextRow: {
      // A number of an irrigation field is typed in the user's irrigation
      // unit and stored in the record's own.
      TXString converted;
      int16_t irrigationKind = 0;
      text = Formula::FindIrrigationFormatKind(row.record, irrigationKind) &&
                     Formula::ConvertIrrigationText(irrigationKind, row.field, row.value.text, converted)
                 ? converted
                 : row.value.text;
      break;
    }
    case eIntegerRow: text = Decimal(row.value.integer); break;
    case eBooleanRow: text = TXString(row.value.boolean ? "True" : "False"); break;
    case eRealRow: text = RecordRealText(row, record); break;
    case ePopupRow: text = RecordPopupText(row); break;
    case eClassRow: text = row.value.classSelection == 1 ? TXString() : row.value.text; break;
    default: text = row.value.text; break;
  }
  YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldString(row.field, text);
}

// An IFC value of the object the row was read from (the tagged object, or
// the tag where only the tag holds it). An untouched row is not written
// when another row changed: its real would go back as "%f", six decimals,
// and a stored 2.3456789 would become 2.345679.
void WriteIfcRow(KDObjectHandle tag, KDObjectHandle tagged, const STagDataRow& row) {
  if (!IsRowChanged(row)) return;
  // The value goes where the field classifies as editable: the tagged
  // object, else the tag; nowhere when neither takes it.
  const Utilities::CProfileGroupChecker checker(tag);
  auto takes = [&](KDObjectHandle o) {
    Utilities::FieldClassification c;
    return o && checker.ClassifyField(row.element.Tokens(), o, c) && c.editable == 1;
  };
  KDObjectHandle object = takes(tagged) ? tagged : takes(tag) ? tag : nullptr;
  if (!object) return;
  TXString text;
  switch (row.kind) {
    case eIntegerRow: text = Decimal(row.value.integer); break;
    // An undefined value the user did not set stays undefined.
    case eBooleanRow: text = row.value.defined ? TXString(row.value.boolean ? "1" : "0") : TXString(); break;
    case eRealRow: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%f", row.value.real);
      text = TXString(buffer);
      break;
    }
    case ePopupRow: text = row.value.text.EqualNoCase(UndefinedText()) ? TXString() : row.value.text; break;
    default: text = row.value.text; break;
  }
  WriteObjectIfcValue(object, row.pset, row.field, text);
}

}  // namespace

bool WriteTagData(KDObjectHandle tag, KDObjectHandle tagged, std::vector<STagDataRow>& rows) {
  bool any = false;
  for (const auto& row : rows)
    if (row.value.editable && IsRowChanged(row)) any = true;
  if (!any) return false;
  if (tagged) gSDK->RecordObjectBeforeChange(tagged);
  for (size_t r = 0; r < rows.size(); ++r) {
    // A field the user enters is always stored back; a calculated one only
    // where its row may be edited, to the place its value comes from.
    if (!Interfaces::CDatamarkText(rows[r].text).IsCalculated()) {
      WriteUserRow(rows[r]);
      continue;
    }
    if (!rows[r].value.editable) continue;
    switch (rows[r].source) {
      case eRecordSource: WriteRecordRow(tag, tagged, rows[r]); break;
      case eIfcSource: WriteIfcRow(tag, tagged, rows[r]); break;
      case eIncrementingSource: RewriteIncrementToken(rows, r, rows[r].text, eTagForm); break;
      case eFunctionSource: WriteFunctionRow(tag, tagged, rows[r]); break;
      default: break;
    }
  }
  if (tagged) YDFC::YDObjects::YDObject::ResetObject(tagged);
  return true;
}

}  // namespace Datamark::UI
