/*
 * Edits one tag field, or several at once: its label, and either a formula text that calculates it
 * or a value type with a default that the user enters. The constructors copy the definitions into
 * members, and OnInitializeContent takes the first reference out of the formula so that the
 * pop-ups open on it. From then on the handlers refill whatever depends on a changed choice, with
 * the names passing from parent list to child list and on to a unit format group. AppendReference
 * turns the current choices back into text at the end of the formula, in the same notation
 * ReadDefinition takes apart. OnDefaultButtonEvent settles the default value before the dialog
 * closes, after which the caller takes the outcome through GetResult for one field or ApplyChanges
 * for several.
 */
#include "datamark/ui/DlgDefineTagField.h"

#include <cstdio>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/FormulaValues.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/ui/DlgSequenceSettings.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/ParametersData.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace Datamark::UI {

namespace {

constexpr const char* kStrings = "DlgDefineTagField";
constexpr TControlID kLabel = 5, kCalculatedRadio = 6, kDefinition = 8, kCategory = 10, kObjectType = 15,
                     kParameter = 17, kRecordFormat = 25, kRecordField = 27, kObjectFunction = 47,
                     kGeneralFunction = 55, kIntegers = 58, kLowerCase = 59, kUpperCase = 60, kSequenceSettings = 61,
                     kAdd = 83, kUserRadio = 84, kValueType = 86, kDefine = 87, kDefaultEdit = 89,
                     kDefaultPopup = 90, kLinked = 62, kLinkedCategory = 64, kLinkedObjectType = 68,
                     kLinkedParameter = 70, kLinkedFormat = 73, kLinkedField = 75, kIfcEntity = 35, kIfcPset = 37,
                     kIfcProperty = 39, kLinkedEntity = 78, kLinkedPset = 80, kLinkedProperty = 82,
                     kSourceSwap = 12, kLinkedSwap = 65, kLinkHint = 63;
constexpr const char* kAnyEntity = "AnyIFCEntity";
// Unit pull-down, precision pull-down and mark check box of the format
// groups of object parameters, record fields, IFC properties and object
// functions; their labels are the ids before the two pull-downs.
constexpr TControlID kUnitControl[4] = {19, 29, 41, 49};
// All three tables are indexed by the category, 0 to 3, so their order must follow the entries of
// the category pop-up. InitEventHandlers and OnUnitChosen repeat the unit ids 19, 29, 41 and 49 as
// plain numbers and have to change with them.
constexpr TControlID kPrecisionControl[4] = {21, 31, 43, 51};
constexpr TControlID kMarkControl[4] = {22, 32, 44, 52};
// The first unit id of each value kind and how many it offers.
constexpr int32_t kFirstUnit[5] = {1, 1, 12, 23, 31};
// Both tables are indexed by the kind ValueKindOf returns: 0 no unit format, 1 length, 2 area, 3
// volume, 4 angle. Entry 0 of a unit pull-down is the document's unit, so entry n of kind k is
// unit kFirstUnit[k] + n - 1; entry 3 of the areas is unit 14. Kind 0 repeats the length row so
// that the lists can be filled for it too.
constexpr int32_t kUnitCountOf[5] = {11, 11, 11, 8, 3};

TXString Text(const char* key) { return TXString(TXModuleStringResource(kStrings, key, 1)); }
// An empty name becomes "##". Its length of two is what RefreshFormatGroup takes as no name at
// all.
TXString Hashed(const TXString& name) { return TXString("#") + name + TXString("#"); }
// A name as a reference gives it: empty stays empty, a function code keeps
// the "#" it carries, any other name is put between "#".
TXString AsReference(const TXString& name) {
  if (name.IsEmpty()) return name;
  if (name.GetLength() >= 2 && name.GetAt(0) == u'#' && name.GetAt(name.GetLength() - 1) == u'#') return name;
  return Hashed(name);
}
// The two end characters go whatever they are, so the name must still carry its "#" pair: "#Door#"
// gives "Door", but "Door" would give "oo". "##" gives an empty string, and anything shorter than
// two characters comes back unchanged.
TXString WithoutEnds(const TXString& s) { return s.GetLength() >= 2 ? s.Mid(1, s.GetLength() - 2) : s; }

TXString Decimal(int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so 32 leave room for the
  // terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  return TXString(buf);
}

// The entry of the default pop-up that stands for a stored default. A boolean gives 1 for "True"
// in any case and 0 for everything else; a choice is found without regard to case, so "b" among
// "A" and "B" gives 1. A value that is not among the choices, and every other type, gives 0.
size_t DefaultIndexOf(int16_t type, const TXString& value, const std::vector<TXString>& choices) {
  if (type == 2) return value.EqualNoCase(TXString("True")) ? 1 : 0;
  if (type == 4)
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].EqualNoCase(value)) return i;
  return 0;
}

}  // namespace

// The two radio groups are bound to a flag each, so fUserEntered starts as the opposite of
// fCalculated and OnRadioGroup must keep it so.
CDlgDefineTagField::CDlgDefineTagField(const TagFieldDefinition& d)
    : fLabel(d.label),
      fCalculated(d.calculated),
      fUserEntered(!d.calculated),
      fDefinition(d.definition),
      fValueType(d.valueType),
      fFieldStyle(d.fieldStyle),
      fFieldAccuracy(d.fieldAccuracy),
      fChoices(d.choices),
      fDefaultValue(d.defaultValue),
      fDefaultIndex(DefaultIndexOf(d.valueType, d.defaultValue, d.choices)) {
  SetSavedSettingsTag(TXString("Datamark"), TXString("CDlgDefineTagField"));
}

// The dialog shows the values of the first definition, or those of a default-made one when the
// list is empty. The values of all the definitions go into fSelection under the names
// OnDDXInitialize gives the controls, and ApplyChanges asks by the same names; a name spelled
// differently in one of the three places breaks the link.
CDlgDefineTagField::CDlgDefineTagField(const std::vector<TagFieldDefinition>& definitions)
    : CDlgDefineTagField(definitions.empty() ? TagFieldDefinition() : definitions.front()) {
  fMultiple = true;
  for (const TagFieldDefinition& d : definitions) {
    fSelection.AddValue(TXString("fFieldLabelEdit"), d.label);
    fSelection.AddValue(TXString("fCalculatedFieldRadio"), int32_t(d.calculated ? 1 : 0));
    fSelection.AddValue(TXString("fUserEnteredFieldRadio"), int32_t(d.calculated ? 0 : 1));
    fSelection.AddValue(TXString("fFieldDefinitionEditBox"), d.definition);
    fSelection.AddValue(TXString("fFieldTypePopup"), int32_t(d.valueType));
    fSelection.AddValue(TXString("fDefaultEdit"), d.defaultValue);
    fSelection.AddValue(TXString("fDefaultPopup"), int32_t(DefaultIndexOf(d.valueType, d.defaultValue, d.choices)));
  }
  // The Define button has no bound value of its own, so its entry is added by hand. DefineField
  // marks it changed once the field editor has been confirmed.
  fSelection.AddEntry(TXString("DefineButton"), TXString("1"), true, false);
  SetSelectionSupport(&fSelection);
}

// Writes into each definition just the parts that were changed in the dialog, so that values in
// which the selected fields differ survive an edit of something else.
void CDlgDefineTagField::ApplyChanges(std::vector<TagFieldDefinition>& definitions) const {
  auto changed = [&](const char* name) { return fSelection.IsChanged(TXString(name)); };
  for (TagFieldDefinition& d : definitions) {
    if (changed("fFieldLabelEdit")) d.label = fLabel;
    if (changed("fCalculatedFieldRadio")) d.calculated = fCalculated;
    if (changed("fFieldDefinitionEditBox")) d.definition = fDefinition;
    // Type, number format, default and choices go over together, because a default or a choice
    // list kept from the old type need not fit the new one. The Define button counts as well,
    // since it can change the format or the choices while the type stays the same.
    if (changed("fFieldTypePopup") || changed("DefineButton")) {
      d.valueType = fValueType;
      d.fieldStyle = fFieldStyle;
      d.fieldAccuracy = fFieldAccuracy;
      d.defaultValue = fDefaultValue;
      d.choices = fChoices;
    }
    // Either control can have set the default: OnDefaultButtonEvent turns the pop-up's index into
    // the same fDefaultValue the edit box is bound to.
    if (changed("fDefaultPopup") || changed("fDefaultEdit")) d.defaultValue = fDefaultValue;
  }
}

// Copies every part, changed or not. For booleans and pop-ups fDefaultValue follows the default
// pop-up only in OnDefaultButtonEvent, so the result is complete after OK and not before.
void CDlgDefineTagField::GetResult(TagFieldDefinition& out) const {
  out.label = fLabel;
  out.calculated = fCalculated;
  out.definition = fDefinition;
  out.valueType = fValueType;
  out.fieldStyle = fFieldStyle;
  out.fieldAccuracy = fFieldAccuracy;
  out.choices = fChoices;
  out.defaultValue = fDefaultValue;
}

bool CDlgDefineTagField::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgDefineTagField.ys");
}

// Reads the first reference of the definition and, behind its arrow, the link; anything further on
// is not looked at. It has to run before the pop-ups are filled, since the fills take the names
// found here as the entries to select. With an empty definition the members keep their initial
// values.
void CDlgDefineTagField::ReadDefinition() {
  if (fDefinition.IsEmpty()) return;
  // The kinds of names are told by the document's sources alone.
  CDataParamsDialogHelper kinds;
  kinds.Initialize(nullptr, TXString(" - "), TXString("#"));
  Formula::CFormulaLexer lexer(fDefinition);
  const Formula::TokenList tokens = lexer.GetTokens();
  using Formula::eAccessor;
  using Formula::eArrow;
  using Formula::eID;
  Formula::UnitFormat unit;
  bool haveUnit = false;
  // One reference from position i: its names, a unit-format token behind
  // them, and the position after an arrow (or the end).
  auto read = [&](size_t i, TXString names[3]) -> size_t {
    while (i < tokens.size() && tokens[i].GetType() != eID) ++i;
    // Tokens before the first name are skipped. Returning the token count means that nothing
    // follows, which the caller tests before it reads a link.
    if (i >= tokens.size()) return tokens.size();
    auto is = [&](size_t k, Formula::LexerTokenType t) { return k < tokens.size() && tokens[k].GetType() == t; };
    names[0] = tokens[i].Text();
    size_t last = i;
    int taken = 1;
    // Each further name is taken on its own: tokens 3 and 4 give one even
    // where tokens 1 and 2 did not, unless token 1 is an arrow.
    if (is(i + 1, eAccessor) && is(i + 2, eID)) {
      names[taken++] = tokens[i + 2].Text();
      last = i + 2;
    }
    // In "#A#.#B#.#C#" the names stand at tokens 0, 2 and 4. In "#A#->#B#.#C#" tokens 3 and 4 are
    // also an accessor and a name, but they belong to the link; without the arrow test C would
    // become the second name of the first reference.
    if (is(i + 3, eAccessor) && is(i + 4, eID) && !is(i + 1, eArrow)) {
      names[taken++] = tokens[i + 4].Text();
      last = i + 4;
    }
    size_t next = last + 1;
    // A name that follows another with no accessor between them is the unit format, as
    // AppendReference writes it: "#A#.#B##unit_2_1#" has precision 2 and shows the mark.
    if (is(next, eID)) {
      Formula::CFormulaElement element;
      element.SetUnitFormatToken(tokens[next]);
      unit = element.GetUnitFormat();
      haveUnit = true;
      ++next;
    }
    return is(next, eArrow) ? next + 1 : tokens.size();
  };
  const size_t after = read(0, fNames);
  int32_t kind = kinds.GetParameterKind(fNames[0], fNames[1], fNames[2]);
  // The category pop-up has six entries, 0 to 5, so kind 6 has none. It falls back to the object
  // parameters with no name preset.
  if (kind == 6) {
    kind = 0;
    fNames[0].Clear();
  } else if (kind <= 2) {
    // Only the first three kinds lose their "#" here. The function kinds are stripped in the
    // switch below, and an incrementing value keeps it because OnInitializeContent searches for
    // "#INC_" texts.
    for (TXString& n : fNames) n = WithoutEnds(n);
  }
  fCategory = int16_t(kind);
  if (after < tokens.size()) {
    TXString links[3];
    read(after, links);
    const int32_t linked = kinds.GetParameterKind(links[0], links[1], links[2]);
    // The linked pop-up offers the first three sources alone, so a link of any other kind is left
    // out of the controls. The definition text itself stays as it is.
    if (linked <= 2) {
      fLinkedCategory = int16_t(linked);
      fLinked = !links[0].IsEmpty();
      for (int i = 0; i < 3; ++i) fLinkNames[i] = WithoutEnds(links[i]);
    }
  }
  // Unit 0 stands for the document's unit and leaves the group untouched, as do the categories
  // above 3, which have no format group.
  if (haveUnit && fCategory <= 3 && unit.unit != 0) {
    FieldFormatSettings& f = fFormats[fCategory];
    f.precision = unit.precision;
    f.showUnitMark = unit.showUnitMark;
    // The kinds are tried from the highest first unit down, so the first hit is the right range.
    // Unit 14 fails against 31 and 23 and passes against 12, giving kind 2 and entry 14 - 12 + 1 =
    // 3. A kind set here also tells OnInitializeContent to keep this group's settings instead of
    // working them out anew.
    for (int32_t k = 4; k >= 1; --k)
      if (unit.unit >= kFirstUnit[k] && (k > 1 || unit.unit <= 11)) {
        f.kind = k;
        f.unit = int16_t(unit.unit - kFirstUnit[k] + 1);
        break;
      }
  }
  switch (fCategory) {
    case eObjectParameter:
      fObjectType = fNames[0];
      fParameter = fNames[1];
      break;
    case eRecordField:
      fRecordFormat = fNames[0];
      fRecordField = fNames[1];
      break;
    case eIfcProperty:
      fIfcEntity = fNames[0];
      fIfcPset = fNames[1];
      fIfcProperty = fNames[2];
      break;
    case eObjectFunction:
      fObjectFunction = fHelper.ExtractKey(fNames[0], true, false);
      break;
    case eGeneralFunction:
      fGeneralFunction = WithoutEnds(fNames[0]);
      break;
    // An incrementing value stays in fNames[0]; OnInitializeContent reads its letter kind from
    // there.
    default:
      break;
  }
}

namespace {

// The first record among the objects attached to an object; null when none.
KDObjectHandle FirstAttachedRecord(KDObjectHandle object) {
  constexpr int16_t kRecordType = 48;
  return object ? YDFC::YDObjects::YDObject(object).FindAuxObjectOfType(kRecordType) : nullptr;
}

}  // namespace

// Returns the index into the unit tables for a reference whose names still have their "#". One
// name is taken as an object function, three as an IFC property, and two as a record field or an
// object parameter. Names that match nothing give 0, which turns the format group off.
int32_t CDlgDefineTagField::ValueKindOf(const TXString& s1, const TXString& s2, const TXString& s3) {
  if (s1.IsEmpty()) return 0;
  if (s2.IsEmpty()) {
    static const char* const kArea[] = {"#AREA#", "#SURFAREA#"};
    static const char* const kLength[] = {"#IPX#",   "#IPY#",    "#IPZ#",    "#XCTR#",      "#YCTR#",
                                          "#ZCTR#",  "#PERIM#",  "#HLENGTH#", "#HWIDTH#",   "#HHEIGHT#",
                                          "#WALLTHICK#", "#WALLAVEHGHT#", "#WALLOVRLHGHT#"};
    for (const char* c : kArea)
      if (s1.EqualNoCase(TXString(c))) return 2;
    for (const char* c : kLength)
      if (s1.EqualNoCase(TXString(c))) return 1;
    for (const char16_t axis : {u'X', u'Y', u'Z'}) {
      // The three codes with a delta sign are put together from its code point, so the comparison
      // does not depend on the encoding of the source file.
      TXString delta("#");
      delta += std::u16string{u'\u0394', axis, u'#'};
      if (s1.EqualNoCase(delta)) return 1;
    }
    return 0;
  }
  const TXString name1 = WithoutEnds(s1), name2 = WithoutEnds(s2);
  if (!s3.IsEmpty()) {
    // An IFC property: a length when the schema types it so.
    const bool any = name1.EqualNoCase(TXString(kAnyEntity));
    // A set named like its entity stands for the entity's own attributes, which is how
    // OnIfcEntityChosen asks for them. The parser helper gets an empty set name in that case. Any
    // entity has no attributes of its own, so its set name passes through.
    const TXString pset = name2.EqualNoCase(name1) && !any ? TXString() : name2;
    Formula::CFormulaParserHelper ifc(name1, pset, WithoutEnds(s3));
    TXString value;
    int16_t type = 0;
    return ifc.ResolveIfcProperty(nullptr, true, value, type) && type == 256 ? 1 : 0;
  }
  // A record format's field takes the kind a record of it gives the field
  // (with the space object's types and the fields their object keeps); a
  // format with no record attached, or no format, leaves the names to the
  // parameter catalogue.
  if (KDObjectHandle record = FirstAttachedRecord(gSDK->GetNamedObject(name1))) {
    const Utilities::RowKind row = Utilities::GetRecordFieldRowKind(record, name2);
    // Once a record has been found its answer is final: a field that is not a real number gives 0
    // here, even if the parameter catalogue knows the same two names.
    if (row.kind != Utilities::eRealRow) return 0;
    // Just these four number styles have a unit list: 5 lengths, 6 angles, 11 areas and 12
    // volumes. A real number in any other style gets no unit format.
    return row.style == 5 ? 1 : row.style == 6 ? 4 : row.style == 11 ? 2 : row.style == 12 ? 3 : 0;
  }
  for (const auto& [shown, type] : Utilities::GetParameterCatalogue()) {
    // The comparison uses the universal names, not the shown ones, because those are what a
    // reference in the definition holds.
    if (!type.universalName.EqualNoCase(name1)) continue;
    for (const auto& [pshown, p] : type.parameters) {
      if (!p.universalName.EqualNoCase(name2)) continue;
      switch (p.type) {
        case 7: case 10: case 11: case 15: return 1;
        case 20: return 4;
        case 21: return 2;
        case 22: return 3;
        default: return 0;
      }
    }
  }
  return 0;
}

// The names the current pop-ups give for a format group, in "#name#" form, for i from 0 to 2.
// Categories without a format group answer an empty string.
TXString CDlgDefineTagField::SourceOf(int16_t category, int i) const {
  switch (category) {
    case eObjectParameter: return i == 0 ? Hashed(fObjectType) : i == 1 ? Hashed(fParameter) : TXString();
    case eRecordField: return i == 0 ? Hashed(fRecordFormat) : i == 1 ? Hashed(fRecordField) : TXString();
    case eIfcProperty:
      // Until a property is chosen all three names are empty, so the IFC format group stays off
      // instead of being judged from the entity alone.
      return fIfcProperty.IsEmpty() ? TXString() : Hashed(i == 0 ? fIfcEntity : i == 1 ? fIfcPset : fIfcProperty);
    case eObjectFunction: return i == 0 ? Hashed(fObjectFunction) : TXString();
    default: return TXString();
  }
}

void CDlgDefineTagField::RefreshFormatGroup(int16_t category, bool userChange) {
  // General functions (4) and incrementing values (5) have no entry in the control tables, and a
  // negative category would index in front of them.
  if (category < 0 || category > 3) return;
  RefreshFormatGroup(fFormats[category], kUnitControl[category], kPrecisionControl[category], kMarkControl[category],
                     SourceOf(category, 0), SourceOf(category, 1), SourceOf(category, 2), userChange);
}

// Finds the kind of the named value, rebuilds the unit and precision lists for it and moves the
// precision along when the unit changed. With userChange false the lists are rebuilt all the same,
// but the settings go back to what they were on entry; this serves the start of the dialog, when a
// group has been read from the definition.
void CDlgDefineTagField::RefreshFormatGroup(FieldFormatSettings& f, TControlID unitControl,
                                            TControlID precisionControl, TControlID markControl, const TXString& s1,
                                            const TXString& s2, const TXString& s3, bool userChange) {
  // The mark keeps its state: only the restore below touches it.
  static_cast<void>(markControl);
  const FieldFormatSettings kept = f;
  f.kind = 0;
  // A pull-down without a selection can leave a negative index. Both values fall back to entry 0,
  // which for the unit is the document's own.
  if (f.unit < 0) f.unit = 0;
  if (f.precision < 0) f.precision = 0;
  // Shorter than three characters means empty or "##", so no name has been chosen. The kind stays
  // 0 and the old lists stay in place, where OnUpdateUI disables them.
  if (s1.GetLength() > 2) {
    f.kind = ValueKindOf(s1, s2, s3);
    auto* units = GetPullDownMenuCtrlByID(unitControl);
    auto* precisions = GetPullDownMenuCtrlByID(precisionControl);
    if (units && precisions) {
      units->DeleteAllItems();
      units->AddItem(Text("kDocument"));
      for (int32_t u = 0; u < kUnitCountOf[f.kind]; ++u)
        units->AddItem(Formula::UnitName(kFirstUnit[f.kind] + u));
      precisions->DeleteAllItems();
      if (f.kind != 4) {
        for (int16_t i = 18; i <= 28; ++i) precisions->AddItem(TXIndexedResourceString(191, i, 1).GetText());
      } else {
        precisions->AddItem(TXIndexedResourceString(191, 51, 1).GetText());
        // Entry 1 of the angle units is degrees. With these three entries, the separator included,
        // the entry from string 54 stands at index 4 for degrees and at index 1 for the other
        // angle units.
        if (f.unit == 1) {
          precisions->AddItem(TXIndexedResourceString(191, 52, 1).GetText());
          precisions->AddItem(TXIndexedResourceString(191, 53, 1).GetText());
          precisions->AddItem(TXString("-"));
        }
        for (int16_t i = 54; i <= 61; ++i) precisions->AddItem(TXIndexedResourceString(191, i, 1).GetText());
      }
      // Degrees show three more precision entries than the other angles.
      // Lowering stops at 0: a degree-only entry (index 1 or 2) lowered by
      // 3 would be a negative precision, which the unit-format token would
      // carry into the definition and every later format of the value.
      if (f.kind == 4 && f.unit != f.previousUnit && f.precision != 0) {
        // The shift keeps the same entry selected in the other list. Precision 2 becomes 5 on
        // changing to degrees and goes back to 2 on leaving them, while index 1 or 2 under degrees
        // becomes 0. Precision 0 is the same first entry in both lists and is not shifted.
        if (f.unit == 1) f.precision = int16_t(f.precision + 3);
        else if (f.previousUnit == 1) f.precision = int16_t(f.precision >= 3 ? f.precision - 3 : 0);
      }
      // An index past its list is left as it is: it selects nothing, and
      // a unit past its kind's list writes no unit format.
    }
  }
  // This also brings back the kind read from the definition, in place of the one just found for
  // the names.
  if (!userChange) f = kept;
  // UpdateData with true carries the members into the controls, with false the other way. It must
  // follow the refill, because the index has to meet the new list.
  UpdateData(true, unitControl);
  UpdateData(true, precisionControl);
}

// Fills the default pop-up with the choices, or else with the two boolean texts, of which index 0
// stands for False and index 1 for True. fDefaultShowsChoices records which of the two lists is in
// place, so that OnValueTypeChosen refills the menu only when that changes.
void CDlgDefineTagField::FillDefaultPopup() {
  auto* menu = GetPullDownMenuCtrlByID(kDefaultPopup);
  if (!menu) return;
  menu->DeleteAllItems();
  fDefaultShowsChoices = fValueType == 4;
  if (fDefaultShowsChoices) {
    for (const TXString& c : fChoices) menu->AddItem(c);
  } else {
    menu->AddItem(TXIndexedResourceString(2103, 7, 1).GetText());
    menu->AddItem(TXIndexedResourceString(2103, 6, 1).GetText());
  }
}

void CDlgDefineTagField::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The definition has to be read first: the category it finds decides which pane is shown, and
  // its names are the presets of the fills below.
  ReadDefinition();
  fHelper.Initialize(this, TXString(" - "), TXString("#"));
  if (auto* menu = GetPullDownMenuCtrlByID(kCategory)) {
    menu->DeleteAllItems();
    for (const char* key : {"kObjectParameters", "kRecordFormat", "kIFCEntity", "kObjectFunction", "kGeneralFunction",
                            "kIncrementingValue"})
      menu->AddItem(Text(key));
  }
  ShowSourcePanes();
  // Each fill answers the entry it selected in chosen. The answer goes back into the bound member,
  // and the child list is filled from that member, so a parent must come before its child: object
  // type before parameter, record format before field.
  TXString chosen;
  fHelper.FillObjectTypes(kObjectType, fCategory == eObjectParameter, fObjectType, chosen);
  fObjectType = chosen;
  fHelper.FillObjectParameters(kParameter, fObjectType, fCategory == eObjectParameter, fParameter, chosen);
  fParameter = chosen;
  fHelper.FillRecordFormats(kRecordFormat, fCategory == eRecordField, fRecordFormat, chosen);
  fRecordFormat = chosen;
  fHelper.FillRecordFields(kRecordField, fRecordFormat, fCategory == eRecordField, fRecordField, chosen);
  fRecordField = chosen;
  // A linked entity is offered in both entity pop-ups.
  if (!fLinkNames[0].IsEmpty()) fHelper.AddIfcEntity(fLinkNames[0]);
  if (fCategory == eIfcProperty) {
    FillIfcSource(fIfcEntity, fIfcPset, fIfcProperty);
    // FillIfcSource can leave the remembered entity as it was when it is given one.
    // OnIfcEntityChosen returns to this entity when the user picks the item for choosing a new
    // one.
    fRememberedEntity = fNames[0];
  } else {
    FillIfcSource(TXString(), TXString(), TXString());
  }
  if (auto* menu = GetPullDownMenuCtrlByID(kLinkedCategory)) {
    menu->DeleteAllItems();
    for (const char* key : {"kObjectParameters", "kRecordFormat", "kIFCEntity"}) menu->AddItem(Text(key));
  }
  // Without a link the lists are still filled, but with no preset, so that they are ready when the
  // user turns the link on.
  const bool linkedParameter = fLinked && fLinkedCategory == eObjectParameter,
             linkedField = fLinked && fLinkedCategory == eRecordField;
  fHelper.FillObjectTypes(kLinkedObjectType, linkedParameter, fLinkNames[0], chosen);
  fLinkedObjectType = chosen;
  fHelper.FillObjectParameters(kLinkedParameter, fLinkedObjectType, linkedParameter, fLinkNames[1], chosen);
  fLinkedParameter = chosen;
  fHelper.FillRecordFormats(kLinkedFormat, linkedField, fLinkNames[0], chosen);
  fLinkedFormat = chosen;
  fHelper.FillRecordFields(kLinkedField, fLinkedFormat, linkedField, fLinkNames[1], chosen);
  fLinkedField = chosen;
  // The linked IFC pop-ups list the same entities; "any entity" there
  // leaves the sets and properties as they are.
  const bool linkedIfc = fLinked && fLinkedCategory == eIfcProperty;
  const TXString anyEntity(kAnyEntity);
  fHelper.FillIfcChoices(kLinkedEntity, kLinkedPset, kLinkedProperty, linkedIfc,
                         linkedIfc && fLinkNames[0] == anyEntity ? TXString() : fLinkNames[0], fLinkNames[1],
                         fLinkNames[2], fLinkedEntity, fLinkedPset, fLinkedProperty);
  // Filled for no entity, the linked entity pop-up answers the entity
  // chooser's own item; a link to any entity would then be read back as
  // that item, and a reference appended from it would name the item
  // ("->#kChooseNewIfcEntity#.##.##") in place of any entity, its set and
  // its property. It is set back to any entity, whose sets and properties
  // are those of every entity.
  if (linkedIfc && fLinkNames[0] == anyEntity) {
    fLinkedEntity = anyEntity;
    fHelper.FillAnyEntityPsets(kLinkedPset, kLinkedProperty, fLinkNames[1], fLinkNames[2], fLinkedPset,
                               fLinkedProperty);
  }
  // OnLinkedEntityChosen returns to this entity when the chooser's item is picked. Any entity is
  // remembered as none.
  if (fLinkedCategory == eIfcProperty) fRememberedLinkedEntity = fLinkNames[0] == anyEntity ? TXString() : fLinkNames[0];
  fHelper.FillFunctions(kObjectFunction, fCategory == eObjectFunction, fObjectFunction, chosen);
  fObjectFunction = chosen;
  // General functions: the code without its "#" is the entry's value.
  if (auto* general = GetSearchablePulldownCtrlByID(kGeneralFunction)) {
    general->ClearItems();
    TXString first, found;
    for (const auto& [code, shown] : Formula::GetGeneralFunctionChoices()) {
      const TXString bare = WithoutEnds(code);
      general->AddItem(bare, shown, TXString(), TXString());
      if (first.IsEmpty()) first = bare;
      if (bare == fGeneralFunction) found = bare;
    }
    // A function named in the definition is selected only if the list has it; an unknown code
    // leaves the pop-up without a selection. The first entry is the preset when the definition
    // names no general function.
    fGeneralFunction = fCategory == eGeneralFunction && !fGeneralFunction.IsEmpty() ? found : first;
    if (!fGeneralFunction.IsEmpty()) general->SelectItem(fGeneralFunction);
  }
  // Format group 2 takes the three names of the first reference, whatever
  // its category, in the "#name#" form of a reference; the others follow
  // their pop-ups.
  for (int16_t c : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
    if (c != eIfcProperty) {
      // A group that still has kind 0 was not set from the definition and is worked out from the
      // pop-ups. A group with a kind keeps its unit and precision and only gets its lists.
      RefreshFormatGroup(c, fFormats[c].kind == 0);
      continue;
    }
    RefreshFormatGroup(fFormats[c], kUnitControl[c], kPrecisionControl[c], kMarkControl[c], AsReference(fNames[0]),
                       AsReference(fNames[1]), AsReference(fNames[2]), fFormats[c].kind == 0);
  }
  // The letter kinds go through ConvertSequenceValues, because the start and next values have to
  // change into letters together with the radio buttons. For integers only the button needs
  // setting.
  if (fCategory == eIncrementingValue && !fNames[0].IsEmpty()) {
    if (fNames[0].Find(TXString("#INC_INT")) >= 0) {
      fIntegers = true;
    } else if (fNames[0].Find(TXString("#INC_LC_")) >= 0) {
      ConvertSequenceValues(1);
    } else if (fNames[0].Find(TXString("#INC_UC_")) >= 0) {
      ConvertSequenceValues(2);
    }
  }
  if (auto* types = GetPullDownMenuCtrlByID(kValueType)) {
    types->DeleteAllItems();
    for (const char* key : {"kText", "kInteger", "kBoolean", "kRealNumber", "kPopup"}) types->AddItem(Text(key));
  }
  FillDefaultPopup();
  // This comes after every list has been filled, since a pull-down can show an index only when it
  // has that entry.
  UpdateData(true);
}

// The IFC pop-ups of the first reference from an entity, a property set and
// a property: the entity (with "any entity" and "choose new entity"), then,
// when the entity is not the one the pop-ups already show, its property sets
// (the entity's own attributes first) and their properties.
void CDlgDefineTagField::FillIfcSource(const TXString& e, const TXString& p, const TXString& q) {
  const TXString any(kAnyEntity);
  if (auto* entities = GetSearchablePulldownCtrlByID(kIfcEntity)) entities->ClearItems();
  if (!e.IsEmpty() && e != any) fHelper.AddIfcEntity(e);
  TXString entity;
  // The answer goes into a local because e can be a reference to fIfcEntity itself, as in the call
  // from OnLinkedEntityChosen. The member is written only after e has been used for the last time.
  fHelper.FillIfcEntities(kIfcEntity, e, entity);
  // The "any entity" entry goes in after the entities are filled: the fill
  // empties the pop-up first, so an entry added before it would be lost.
  if (auto* entities = GetSearchablePulldownCtrlByID(kIfcEntity))
    entities->AddItem(any, Text("kAnyIFCEntity") + TXString(" - #") + any + TXString("#"), TXString(), TXString());
  // The item for choosing a new entity is a command and not an entity. When the fill settles on
  // it, any entity takes its place.
  if (e == any || fHelper.IsChooseNewIfcEntityItem(entity)) entity = any;
  // With the entity unchanged, the sets and properties the user has chosen stay as they are. That
  // is what lets OnLinkedEntityChosen call this just to bring a new entity into the list.
  if (entity != fRememberedEntity || fRememberedEntity.IsEmpty()) {
    if (e.IsEmpty()) fRememberedEntity = entity;
    if (entity == any)
      fHelper.FillAnyEntityPsets(kIfcPset, kIfcProperty, p, q, fIfcPset, fIfcProperty);
    else if (p.IsEmpty()) {
      // As when the entity is chosen: its handler lists the set of its own
      // attributes and refreshes the format group.
      fIfcEntity = entity;
      // The handler reads fIfcEntity, so the member has to be set before this call.
      OnIfcEntityChosen();
    } else {
      fHelper.FillIfcPsets(kIfcPset, kIfcProperty, entity, p, q, fIfcPset, fIfcProperty);
    }
  }
  fIfcEntity = entity;
  UpdateData(true, kIfcEntity);
  UpdateData(true, kIfcPset);
  UpdateData(true, kIfcProperty);
}

void CDlgDefineTagField::OnIfcEntityChosen() {
  if (fHelper.IsChooseNewIfcEntityItem(fIfcEntity)) {
    // At this point the member holds the chooser's item. It goes back to the last real entity
    // first, because the chooser is handed the member as its starting value and writes its answer
    // into the same one.
    fIfcEntity = fRememberedEntity;
    fHelper.ChooseNewIfcEntity(kIfcEntity, kIfcPset, kIfcProperty, fIfcEntity, fIfcEntity, fIfcPset, fIfcProperty);
    fRememberedEntity = fIfcEntity;
    // Both entity pop-ups list the same entities.
    TXString linked;
    fHelper.FillIfcEntities(kLinkedEntity, fLinkedEntity, linked);
  } else if (fIfcEntity != TXString(kAnyEntity)) {
    // Passing the entity as its own set name selects the set of its own attributes, the form
    // ValueKindOf recognises.
    fHelper.FillIfcPsets(kIfcPset, kIfcProperty, fIfcEntity, fIfcEntity, TXString(), fIfcPset, fIfcProperty);
    fRememberedEntity = fIfcEntity;
  } else {
    fHelper.FillAnyEntityPsets(kIfcPset, kIfcProperty, TXString(), TXString(), fIfcPset, fIfcProperty);
    fRememberedEntity = fIfcEntity;
  }
  UpdateData(true, kIfcEntity);
  RefreshFormatGroup(2, true);
}

// Rewrites the start and next values in another notation: 0 integers, 1 lower-case letters, 2
// upper-case letters. Between the two letter kinds only the case changes, so "ab" becomes "AB"
// without going through a number, and asking for the present kind changes nothing. The increment
// remains an integer in all three.
void CDlgDefineTagField::ConvertSequenceValues(int32_t to) {
  Data::CLettersIndexData letters;
  auto convert = [&](TXString& v) {
    if (to == 0 && fLetterState != 0) v = Decimal(letters.IndexOf(v, fLetterState == 2));
    else if (to != 0 && fLetterState == 0) v = letters.LettersOf(Utilities::LeadingInteger(v), to == 2);
    else if (to == 1 && fLetterState == 2) v.MakeLower();
    else if (to == 2 && fLetterState == 1) v.MakeUpper();
  };
  convert(fStart);
  convert(fNext);
  // The state may change only after both conversions, since convert reads it as the notation the
  // values are still in. Set earlier, it would leave fNext unconverted.
  fLetterState = to;
  fIntegers = to == 0;
  fLowerCase = to == 1;
  fUpperCase = to == 2;
}

// The third argument is the name under which fSelection holds the control's values. Controls
// without one only serve to put a reference together, so they take no part in a multiple
// selection.
void CDlgDefineTagField::OnDDXInitialize() {
  AddDDX_EditText(kLabel, &fLabel, TXString("fFieldLabelEdit"));
  AddDDX_RadioGroupBox(kCalculatedRadio, &fCalculated, TXString("fCalculatedFieldRadio"));
  AddDDX_EditText(kDefinition, &fDefinition, TXString("fFieldDefinitionEditBox"));
  AddDDX_PulldownMenu(kCategory, &fCategory);
  AddDDX_SearchablePulldownMenu(kObjectType, &fObjectType);
  AddDDX_SearchablePulldownMenu(kParameter, &fParameter);
  AddDDX_SearchablePulldownMenu(kRecordFormat, &fRecordFormat);
  AddDDX_SearchablePulldownMenu(kRecordField, &fRecordField);
  AddDDX_SearchablePulldownMenu(kIfcEntity, &fIfcEntity);
  AddDDX_SearchablePulldownMenu(kIfcPset, &fIfcPset);
  AddDDX_SearchablePulldownMenu(kIfcProperty, &fIfcProperty);
  AddDDX_SearchablePulldownMenu(kObjectFunction, &fObjectFunction);
  AddDDX_SearchablePulldownMenu(kGeneralFunction, &fGeneralFunction);
  AddDDX_CheckGroupBox(kLinked, &fLinked);
  AddDDX_PulldownMenu(kLinkedCategory, &fLinkedCategory);
  AddDDX_SearchablePulldownMenu(kLinkedObjectType, &fLinkedObjectType);
  AddDDX_SearchablePulldownMenu(kLinkedParameter, &fLinkedParameter);
  AddDDX_SearchablePulldownMenu(kLinkedFormat, &fLinkedFormat);
  AddDDX_SearchablePulldownMenu(kLinkedField, &fLinkedField);
  AddDDX_SearchablePulldownMenu(kLinkedEntity, &fLinkedEntity);
  AddDDX_SearchablePulldownMenu(kLinkedPset, &fLinkedPset);
  AddDDX_SearchablePulldownMenu(kLinkedProperty, &fLinkedProperty);
  for (int16_t c : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
    AddDDX_PulldownMenu(kUnitControl[c], &fFormats[c].unit);
    AddDDX_PulldownMenu(kPrecisionControl[c], &fFormats[c].precision);
    AddDDX_CheckButton(kMarkControl[c], &fFormats[c].showUnitMark);
  }
  AddDDX_RadioButton(kIntegers, &fIntegers);
  AddDDX_RadioButton(kLowerCase, &fLowerCase);
  AddDDX_RadioButton(kUpperCase, &fUpperCase);
  AddDDX_RadioGroupBox(kUserRadio, &fUserEntered, TXString("fUserEnteredFieldRadio"));
  AddDDX_PulldownMenu(kValueType, &fValueType, TXString("fFieldTypePopup"));
  AddDDX_EditText(kDefaultEdit, &fDefaultValue, TXString("fDefaultEdit"));
  AddDDX_PulldownMenu(kDefaultPopup, &fDefaultIndex, TXString("fDefaultPopup"));
}

// Builds one reference from the current pane and adds it at the end of the definition. The order
// is names, unit format, then link; ReadDefinition relies on it when the dialog opens again.
void CDlgDefineTagField::AppendReference() {
  TXString piece;
  switch (fCategory) {
    case eObjectParameter: piece = Hashed(fObjectType) + TXString(".") + Hashed(fParameter); break;
    case eRecordField: piece = Hashed(fRecordFormat) + TXString(".") + Hashed(fRecordField); break;
    case eIfcProperty:
      piece = Hashed(fIfcEntity) + TXString(".") + Hashed(fIfcPset) + TXString(".") + Hashed(fIfcProperty);
      break;
    case eObjectFunction: piece = Hashed(fObjectFunction); break;
    case eGeneralFunction: piece = Hashed(fGeneralFunction); break;
    case eIncrementingValue:
      // The parts are kind, start, increment and next value: integers from 1 in steps of 2 with 5
      // to come give "#INC_INT_1_2_5#". The increment is formatted as an integer for the letter
      // kinds too.
      piece = TXString(fIntegers ? "#INC_INT_" : fLowerCase ? "#INC_LC_" : "#INC_UC_") + fStart + TXString("_") +
              Formula::FormatIntegerText(TXString("%d"), fIncrement) + TXString("_") + fNext + TXString("#");
      break;
    default: return;
  }
  if (fCategory <= eObjectFunction) {
    const FieldFormatSettings& f = fFormats[fCategory];
    // Entry 0, the document's unit, writes no format, and neither does an index beyond the kind's
    // list. Entry 3 of kind 2 takes the abbreviation of unit 12 + 3 - 1 = 14, the reverse of the
    // step in ReadDefinition.
    if (f.kind != 0 && f.unit > 0 && f.unit <= kUnitCountOf[f.kind])
      piece += TXString("#") + TXString(Formula::UnitAt(kFirstUnit[f.kind] + f.unit - 1).abbreviation) +
               TXString("_") + Decimal(f.precision) + TXString("_") + TXString(f.showUnitMark ? "1" : "0") +
               TXString("#");
  }
  // A value shown in the tag may also be written into a parameter or
  // record field behind the link operator (no unit format there).
  if (fLinked && fLinkedCategory == eObjectParameter)
    piece += TXString("->") + Hashed(fLinkedObjectType) + TXString(".") + Hashed(fLinkedParameter);
  else if (fLinked && fLinkedCategory == eRecordField)
    piece += TXString("->") + Hashed(fLinkedFormat) + TXString(".") + Hashed(fLinkedField);
  else if (fLinked && fLinkedCategory == eIfcProperty)
    piece += TXString("->") + Hashed(fLinkedEntity) + TXString(".") + Hashed(fLinkedPset) + TXString(".") +
             Hashed(fLinkedProperty);
  fDefinition += piece;
  // The text was changed by code and not by typing, so it is marked by hand; ApplyChanges would
  // otherwise pass over the new reference.
  if (fMultiple) fSelection.SetChanged(TXString("fFieldDefinitionEditBox"), true);
  UpdateData(true, kDefinition);
}

// Each source pull-down shows the pane of the source it names.
void CDlgDefineTagField::ShowSourcePanes() {
  // The category doubles as the pane number, so the panes in the layout must stand in the order of
  // the pop-up's entries.
  if (auto* swap = GetSwapCtrlByID(kSourceSwap)) swap->SelectSwapPane(fCategory);
  if (auto* swap = GetSwapCtrlByID(kLinkedSwap)) swap->SelectSwapPane(fLinkedCategory);
}

// Does for the link what OnIfcEntityChosen does for the source, but refreshes no format group,
// because a link carries no unit format. Choosing any entity leaves the linked sets and properties
// as they are.
void CDlgDefineTagField::OnLinkedEntityChosen() {
  if (fHelper.IsChooseNewIfcEntityItem(fLinkedEntity)) {
    fLinkedEntity = fRememberedLinkedEntity;
    fHelper.ChooseNewIfcEntity(kLinkedEntity, kLinkedPset, kLinkedProperty, fLinkedEntity, fLinkedEntity, fLinkedPset,
                               fLinkedProperty);
    // The first reference's entities take the new one too.
    fRememberedLinkedEntity = fLinkedEntity;
    FillIfcSource(fIfcEntity, fIfcPset, fIfcProperty);
    UpdateData(true, kLinkedEntity);
    return;
  } else if (fLinkedEntity != TXString(kAnyEntity)) {
    fHelper.FillIfcPsets(kLinkedPset, kLinkedProperty, fLinkedEntity, fLinkedEntity, TXString(), fLinkedPset,
                         fLinkedProperty);
  }
  fRememberedLinkedEntity = fLinkedEntity;
  UpdateData(true, kLinkedEntity);
}

void CDlgDefineTagField::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  for (int16_t c : {int16_t(0), int16_t(1), int16_t(2), int16_t(3)}) {
    const FieldFormatSettings& f = fFormats[c];
    // The precision follows only when a unit of its own is chosen. With the document's unit
    // AppendReference writes no format, so a precision would have no effect.
    const bool unitOn = fCalculated && f.kind != 0, precisionOn = unitOn && f.unit != 0;
    // The label of each pull-down has the id just before it, so renumbering the layout must keep
    // these pairs together.
    EnableControl(kUnitControl[c] - 1, unitOn);
    EnableControl(kUnitControl[c], unitOn);
    EnableControl(kPrecisionControl[c] - 1, precisionOn);
    EnableControl(kPrecisionControl[c], precisionOn);
    // Feet and inches, areas, volumes and angles always show their mark.
    const bool forced = f.kind >= 2 || (f.kind == 1 && f.unit == 1);
    if (forced) {
      if (auto* box = GetCheckButtonCtrlByID(kMarkControl[c])) box->SetState(true);
    }
    EnableControl(kMarkControl[c], precisionOn && !forced);
  }
  EnableControl(YDFC::YDUI::kDialogItemOK, !fLabel.IsEmpty());
  EnableControl(kDefine, fValueType == 3 || fValueType == 4);
  // The edit box and the pop-up take turns: booleans (2) and pop-up fields (4) pick their default
  // from the list, and the other types have it typed.
  ShowControl(kDefaultPopup, fValueType == 2 || fValueType == 4);
  ShowControl(kDefaultEdit, fValueType != 2 && fValueType != 4);
  bool addOn = fCalculated;
  // With an empty name Hashed would put "##" into the definition, so a record reference can be
  // added only once both format and field are there. The same holds for a linked record field.
  if (fCategory == eRecordField && (fRecordFormat.IsEmpty() || fRecordField.IsEmpty())) addOn = false;
  if (fLinked && fLinkedCategory == eRecordField && (fLinkedFormat.IsEmpty() || fLinkedField.IsEmpty())) addOn = false;
  for (TControlID id : {kLinkHint, kLinkedCategory, kLinkedSwap}) EnableControl(id, fLinked && fCalculated);
  EnableControl(kAdd, addOn);
}

// The handlers of the dialog's controls, keyed by control ID and made on
// the first event. Only ordinary handlers are registered: a list-browser
// event finds none, and a control without an entry is ignored.
void CDlgDefineTagField::InitEventHandlers() {
  using Self = CDlgDefineTagField;
  YDFC::YDUI::TEventDispatchMap<Self>* map = nullptr;
  if (!YDFC::YDUI::MakeEventDispatchMap<Self>(fEventHandlers, map)) return;
  auto add = [map](std::initializer_list<TControlID> ids, void (Self::*handler)(TControlID, YDFC::YDUI::YDDialogEventArgs&)) {
    for (TControlID id : ids) YDFC::YDUI::AddDispatchEvent<Self>(*map, id, handler);
  };
  // Where an id is paired with its linked twin, both share one handler, which tells them apart by
  // the id it is given.
  add({kCalculatedRadio, kUserRadio}, &Self::OnRadioGroup);
  add({kCategory, kLinkedCategory}, &Self::OnCategoryChosen);
  add({kObjectType, kLinkedObjectType}, &Self::OnObjectTypeChosen);
  add({kRecordFormat, kLinkedFormat}, &Self::OnRecordFormatChosen);
  add({kIfcEntity, kLinkedEntity}, &Self::OnEntityChosen);
  add({kIfcPset, kLinkedPset}, &Self::OnPsetChosen);
  add({kParameter, kRecordField, kIfcProperty, kObjectFunction}, &Self::OnSourceValueChosen);
  add({19, 29, 41, 49}, &Self::OnUnitChosen);
  add({kIntegers, kLowerCase, kUpperCase}, &Self::OnSequenceKindChosen);
  add({kSequenceSettings}, &Self::OnSequenceSettings);
  add({kAdd}, &Self::OnAddReference);
  add({kValueType}, &Self::OnValueTypeChosen);
  add({kDefine}, &Self::OnDefine);
}

void CDlgDefineTagField::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedEvent<CDlgDefineTagField>(this, fEventHandlers, id, eventArgs);
}

void CDlgDefineTagField::DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgDefineTagField>(this, fEventHandlers, id, eventArgs);
}

void CDlgDefineTagField::OnRadioGroup(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  // The flag is taken from the clicked control and the other one is derived from it, so exactly
  // one of the two groups is on.
  fCalculated = id == kCalculatedRadio;
  fUserEntered = !fCalculated;
  // The mark goes to the group that was not clicked. ApplyChanges tests "fCalculatedFieldRadio"
  // alone, so a click on the user-entered group has to mark that entry for the change to be
  // written.
  if (fMultiple) fSelection.SetChanged(TXString(fCalculated ? "fUserEnteredFieldRadio" : "fCalculatedFieldRadio"), true);
  UpdateData(true, kCalculatedRadio);
  UpdateData(true, kUserRadio);
}

void CDlgDefineTagField::OnCategoryChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  ShowSourcePanes();
  // Turning to the IFC source runs the entity's handler, so that the sets, properties and format
  // group belong to the entity shown. The link below gets the same for its own lists.
  if (id == kCategory && fCategory == eIfcProperty) OnIfcEntityChosen();
  if (id == kLinkedCategory && fLinkedCategory == eIfcProperty) OnLinkedEntityChosen();
}

// A new object type makes the old parameter meaningless, so the list is filled without a preset
// and the helper's choice is taken. Only the source side goes on to refresh a format group.
// OnRecordFormatChosen follows the same pattern.
void CDlgDefineTagField::OnObjectTypeChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  TXString chosen;
  if (id == kObjectType) {
    fHelper.FillObjectParameters(kParameter, fObjectType, false, TXString(), chosen);
    fParameter = chosen;
    RefreshFormatGroup(0, true);
  } else {
    fHelper.FillObjectParameters(kLinkedParameter, fLinkedObjectType, false, TXString(), chosen);
    fLinkedParameter = chosen;
  }
}

void CDlgDefineTagField::OnRecordFormatChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  TXString chosen;
  if (id == kRecordFormat) {
    fHelper.FillRecordFields(kRecordField, fRecordFormat, false, TXString(), chosen);
    fRecordField = chosen;
    RefreshFormatGroup(1, true);
  } else {
    fHelper.FillRecordFields(kLinkedField, fLinkedFormat, false, TXString(), chosen);
    fLinkedField = chosen;
  }
}

void CDlgDefineTagField::OnEntityChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  if (id == kIfcEntity)
    OnIfcEntityChosen();
  else
    OnLinkedEntityChosen();
}

void CDlgDefineTagField::OnPsetChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  if (id == kIfcPset) {
    fHelper.FillIfcProperties(kIfcProperty, fIfcEntity, fIfcPset, TXString(), fIfcProperty);
    UpdateData(true, kIfcProperty);
    RefreshFormatGroup(2, true);
  } else {
    fHelper.FillIfcProperties(kLinkedProperty, fLinkedEntity, fLinkedPset, TXString(), fLinkedProperty);
    UpdateData(true, kLinkedProperty);
  }
}

// The last name of a source decides its kind of value, so its format group is worked out again.
// The linked counterparts are not registered for this, as they have no group.
void CDlgDefineTagField::OnSourceValueChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  RefreshFormatGroup(id == kParameter ? 0 : id == kRecordField ? 1 : id == kIfcProperty ? 2 : 3, true);
}

void CDlgDefineTagField::OnUnitChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  const int16_t c = id == 19 ? 0 : id == 29 ? 1 : id == 41 ? 2 : 3;
  RefreshFormatGroup(c, true);
  // Stored after the refresh, which compares the new unit with the previous one to decide whether
  // the precision must shift by three. Stored before, the two would be equal and the shift would
  // never happen.
  fFormats[c].previousUnit = fFormats[c].unit;
}

void CDlgDefineTagField::OnSequenceKindChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  ConvertSequenceValues(id == kIntegers ? 0 : id == kLowerCase ? 1 : 2);
}

void CDlgDefineTagField::OnSequenceSettings(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CDlgSequenceSettings settings(false, Utilities::SequenceKind(fLetterState), fStart, fIncrement, fNext);
  // The sequence values change only when the dialog answers 1. The pattern it also returns is
  // dropped.
  if (settings.RunDialogLayout(TXString("SequenceSettings")) == 1) {
    int32_t pattern = 0;
    settings.GetSettings(fStart, fIncrement, fNext, pattern);
  }
}

void CDlgDefineTagField::OnAddReference(TControlID, YDFC::YDUI::YDDialogEventArgs&) { AppendReference(); }

void CDlgDefineTagField::OnDefine(TControlID, YDFC::YDUI::YDDialogEventArgs&) { DefineField(); }

void CDlgDefineTagField::OnValueTypeChosen(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  const bool toPopup = fValueType == 4;
  // A pop-up without choices has nothing to offer as a default, so the field editor opens at once.
  // DefineField fills the default pop-up itself, hence the return.
  if (toPopup && fChoices.empty()) {
    DefineField();
    return;
  }
  // Going from text to boolean needs no refill, because both have the boolean texts in the menu.
  // When the list does change, the index must fit the new one: index 3 of the choices becomes 0
  // among the booleans, and index 1 stays on True.
  if (toPopup != fDefaultShowsChoices) {
    if (toPopup) fDefaultIndex = fDefaultIndex < fChoices.size() ? fDefaultIndex : 0;
    else fDefaultIndex = fDefaultIndex == 1 ? 1 : 0;
    FillDefaultPopup();
    UpdateData(true, kDefaultPopup);
  }
}

// The host's field editor over a scratch record format: a real number's
// display format, or a pop-up's choices. The scratch format never takes the
// place of a format of the user's that has its name: while the document
// holds an object of that name the step is refused with a beep.
void CDlgDefineTagField::DefineField() {
  if (fValueType != 3 && fValueType != 4) return;
  const TXString name("HRX_TEMP_FORMAT");
  if (gSDK->GetNamedObject(name)) {
    gSDK->Beep(1);
    return;
  }
  YDFC::YDObjects::YDRecordFormatObj format(name, YDFC::YDObjects::kRecordKindOrdinary);
  if (!format.GetHandle()) return;
  const TXString field("HRX_TEMP_PARAM");
  if (fValueType == 3) {
    // The scratch field takes on the current style and accuracy first, so the editor opens on the
    // format the field has now. They are read back only when the user confirms.
    const int64_t i = format.AddFieldReal(field, 0);
    format.SetFieldNumStyleByIndex(i, fFieldStyle);
    format.SetFieldAccuracyByIndex(i, fFieldAccuracy);
    if (i >= 0 && format.EditFieldDefinition(i)) {
      fSelection.SetChanged(TXString("DefineButton"), true);
      fFieldStyle = format.GetFieldNumStyleByIndex(i);
      fFieldAccuracy = format.GetFieldAccuracyByIndex(i);
    }
  } else {
    TXString selected;
    if (auto* menu = GetPullDownMenuCtrlByID(kDefaultPopup)) selected = menu->GetSelectedItemText();
    const int64_t i = format.AddFieldPopup(field, selected);
    TXStringArray keysAndTexts;
    // The list alternates key and text, and a choice serves as both: "A" and "B" go in as A, A, B,
    // B. On the way back only the texts are kept.
    for (const TXString& c : fChoices) keysAndTexts.Append(c), keysAndTexts.Append(c);
    if (i >= 0) format.SetFieldChoicesByIndex(i, keysAndTexts, false);
    if (i >= 0 && format.EditFieldDefinition(i)) {
      fSelection.SetChanged(TXString("DefineButton"), true);
      fSelection.SetChanged(TXString("fPopupChoices"), true);
      YDFC::YDObjects::ChoiceList list;
      format.GetFieldChoicesByIndex(i, list, false);
      fChoices.clear();
      for (const auto& [key, text] : list) fChoices.push_back(text);
      // The editor may have returned a shorter list; an index past its end falls back to the first
      // choice.
      if (fDefaultIndex >= fChoices.size()) fDefaultIndex = 0;
    } else if (i < 0 || format.GetFieldChoiceCountByIndex(i, false) == 0) {
      fChoices.clear();
      fDefaultIndex = 0;
    }
    FillDefaultPopup();
    fDefaultShowsChoices = true;
    UpdateData(true, kDefaultPopup);
  }
  KDObjectHandle scratch = format.GetHandle();
  // Every path that has made the scratch format ends here, whether the editor was confirmed or
  // not. A format left behind would make the next call stop at the name check with a beep. The
  // undo record has to be taken while the object still exists.
  gSDK->RecordObjectBeforeDelete(scratch);
  gSDK->DeleteObject(scratch, true);
}

// Brings the default into its stored form and checks it against the type and format, for
// calculated fields as well. The base class is called, and the dialog ends, only when the check
// succeeds.
void CDlgDefineTagField::OnDefaultButtonEvent() {
  UpdateData(false);
  // The pop-up holds an index while the definition stores text. A boolean becomes "True" or
  // "False", and a pop-up field takes the text of its choice, or an empty one when it has no
  // choices.
  if (fValueType == 2) fDefaultValue = TXString(fDefaultIndex != 0 ? "True" : "False");
  if (fValueType == 4)
    fDefaultValue = fDefaultIndex < fChoices.size() ? fChoices[fDefaultIndex] : TXString();
  TXStringArray choices;
  for (const TXString& c : fChoices) choices.Append(c);
  // The check gets a copy that it may rewrite. On failure the function returns with the rewritten
  // text dropped, the dialog still open and the focus on the edit box.
  TXString checked = fDefaultValue;
  if (!Utilities::CheckFieldValue(fValueType, fFieldStyle, fFieldAccuracy, choices, checked)) {
    gSDK->SignalError(1);
    gSDK->SetFocusOnControl(GetDialogID(), kDefaultEdit);
    return;
  }
  // A boolean keeps the fixed words "True" and "False", which DefaultIndexOf looks for, whatever
  // the check made of them. The other types take over the checked text.
  fDefaultValue = fValueType == 2 ? TXString(fDefaultIndex != 0 ? "True" : "False") : checked;
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Datamark::UI
