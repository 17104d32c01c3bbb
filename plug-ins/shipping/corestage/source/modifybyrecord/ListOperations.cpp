// The two list operations of Modify by Record: colour by value ranges and
// colour by the colour given to each value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "modifybyrecord/EditDialogs.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SelectionContext.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ModifyByRecord::Data {

using YDFC::Math::MathUtils;
using YDFC::Tools::CRGBColor;
using namespace YDFC::YDUI;

namespace {

// Resource ids of the string lists: message texts come from the first, column titles and the word
// shown for an open range end from the second.
constexpr int16_t kTexts = 12000, kColumns = 12001;
constexpr int16_t kHostButtons = 144;
// Slack for comparing a value with a range end, so that a number that misses the end only by
// rounding still counts as inside.
constexpr double kTolerance = 1e-7;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 2); }
TXString HostText(int16_t list, int16_t index) { return TXIndexedResourceString("Yardlow", list, index, 2); }

// Builds the name of one stored value from a numbered stem and a suffix: Key("Range_%d", 3,
// "_Color") gives "Range_3_Color". The format must take exactly one int. LoadSettings and
// StoreSettings have to pass the same strings, or a stored range is read back as defaults.
TXString Key(const char* format, int i, const char* suffix) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, i);
  return TXString(buffer) + TXString(suffix);
}

// A cell that shows a colour: display kind 1 and all four colours alike.
void ShowColor(YDListBrowserCtrl& list, int16_t row, int16_t column, const CRGBColor& color) {
  YDListBrowserCell cell = list.EnsureRow(row, column);
  cell.SetDisplayKind(1);
  cell.SetColors(color);
}

// A list event that opens the row's edit: the host's negative item code.
bool IsEditEvent(const YDDialogEventArgs* event) { return event && event->IsNegativeCode(); }

// Copies the menu's choice into applyTo and tells whether it differs from before, so that choosing
// the same item again does not mark the settings as changed. Without a menu applyTo stays as it is
// and the answer is false.
bool ReadApplyToControl(YDPullDownMenuCtrl* menu, int32_t& applyTo) {
  if (!menu) return false;
  const int32_t v = menu->GetSelectedIndex();
  const bool changed = v != applyTo;
  applyTo = v;
  return changed;
}

}  // namespace

// ---- colour by value ranges

COperationColorRanges::COperationColorRanges(YDDialog* dialog, CSavedSetData* store, int32_t applyToID,
                                             int32_t listID, int32_t addID, int32_t editID, int32_t deleteID)
    : COperation(dialog, store), fListID(listID), fAddID(addID), fEditID(editID), fDeleteID(deleteID) {
  // Without a dialog no controls are looked up here; the other methods test the control pointers
  // before they use them, so matching and colouring do not depend on the controls.
  if (fDialog) {
    fApplyToControl = fDialog->GetPullDownMenuCtrlByID(applyToID);
    fList = fDialog->GetListBrowserCtrlByID(listID);
  }
  // The first range added starts with this colour; after that OnAdd offers the range confirmed
  // last.
  fNextRange.color.SetDefaultForeground();
}

// Reads the ranges from the store and replaces the list in memory. It can run more than once on
// the same list control, so the columns are added only while there are none; the ranges themselves
// are read again each time.
void COperationColorRanges::LoadSettings(bool) {
  fApplyTo = ReadApplyTo("ColorRanges");
  FillApplyToMenu(fApplyToControl);
  if (fList && fList->GetNumColumns() == 0) {
    fList->EnableSorting(false);
    fList->AddColumn(Text(kColumns, 5), 80);
    fList->AddColumn(Text(kColumns, 6), 80);
    YDListBrowserColumn colour = fList->AddColumn(Text(kColumns, 7), 90);
    colour.SetControlType(5);
    colour.SetDisplayKind(1);
  }
  const TXString section("ColorRanges");
  fRanges.clear();
  // A range whose values are missing is read with the defaults.
  const int32_t count = std::min(fStore->GetInt(section, TXString("RangesCount"), 0), kMaxStoredEntries);
  // A zero or negative count runs no pass and leaves the list empty. The defaults make both ends
  // open, so an entry with nothing stored becomes a range that takes in every number.
  for (int32_t i = 0; i < count; ++i) {
    SColorRange r;
    r.color.SetDefaultForeground();
    r.lower = fStore->GetReal(section, Key("Range_%d", i, "_LowerBound"), 0);
    r.openBelow = fStore->GetBool(section, Key("Range_%d", i, "_LowerBoundInfinite"), true);
    r.upper = fStore->GetReal(section, Key("Range_%d", i, "_UpperBound"), 0);
    r.openAbove = fStore->GetBool(section, Key("Range_%d", i, "_UpperBoundInfinite"), true);
    r.color = fStore->GetColor(section, Key("Range_%d", i, "_Color"), CRGBColor(0, 0, 0));
    fRanges.push_back(r);
  }
}

// Writes nothing unless the user changed something, so merely showing the pane leaves the stored
// set alone. Entries stored earlier beyond the new count are not removed, but LoadSettings stops
// at RangesCount and does not read them.
void COperationColorRanges::StoreSettings() {
  if (!fChanged) return;
  const TXString section("ColorRanges");
  fStore->SetInt(section, TXString("ApplyTo"), fApplyTo);
  fStore->SetInt(section, TXString("RangesCount"), int32_t(fRanges.size()));
  for (size_t i = 0; i < fRanges.size(); ++i) {
    const SColorRange& r = fRanges[i];
    const int n = int(i);
    fStore->SetReal(section, Key("Range_%d", n, "_LowerBound"), r.lower);
    fStore->SetBool(section, Key("Range_%d", n, "_LowerBoundInfinite"), r.openBelow);
    fStore->SetReal(section, Key("Range_%d", n, "_UpperBound"), r.upper);
    fStore->SetBool(section, Key("Range_%d", n, "_UpperBoundInfinite"), r.openAbove);
    fStore->SetColor(section, Key("Range_%d", n, "_Color"), r.color);
  }
}

// Rebuilds the rows in the order of fRanges. Row n is therefore range n, and OnEdit and OnDelete
// rely on this when they use a row number as an index; whatever reorders or removes ranges must
// call this afterwards.
void COperationColorRanges::UpdateControls() {
  if (fApplyToControl) fApplyToControl->SelectItem(int16_t(fApplyTo));
  if (!fList) return;
  fList->DeleteAllRows();
  // Two decimals are for display only: a bound of 2.345678 is shown as 2.35, while matching and
  // storing go on using the full number.
  auto bound = [](bool open, double v) {
    if (open) return Text(kColumns, 10);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return TXString(buffer);
  };
  for (const SColorRange& r : fRanges) {
    const int16_t row = fList->AddRow(bound(r.openBelow, r.lower));
    fList->EnsureRow(row, 1).SetItemText(bound(r.openAbove, r.upper));
    ShowColor(*fList, row, 2, r.color);
  }
}

// Answers true in all cases, as this operation can run with any list, even an empty one. It is
// also the place where the buttons follow the selection: editing needs exactly one row, deleting
// at least one.
bool COperationColorRanges::IsReady() {
  if (fList && fDialog) {
    const int32_t n = fList->GetNumSelectedRows();
    fDialog->EnableControl(fEditID, n == 1);
    fDialog->EnableControl(fDeleteID, n != 0);
  }
  return true;
}

void COperationColorRanges::OnControlEvent(int32_t controlID, YDDialogEventArgs* event) {
  if (fApplyToControl && controlID == fApplyToControl->GetControlID()) {
    if (ReadApplyToControl(fApplyToControl, fApplyTo)) fChanged = true;
  } else if (controlID == fListID) {
    if (IsEditEvent(event)) OnEdit();
  } else if (controlID == fAddID) {
    OnAdd();
  } else if (controlID == fEditID) {
    OnEdit();
  } else if (controlID == fDeleteID) {
    OnDelete();
  }
}

// Works on a copy, so that after Cancel both the list and the proposal for the next range are as
// before. After OK the confirmed range becomes that proposal, which makes it quick to enter a
// series of similar ranges.
void COperationColorRanges::OnAdd() {
  SColorRange copy = fNextRange;
  UI::CEditRangeDlg dialog(copy);
  if (dialog.RunDialogLayout(TXString("AddColorRange_RecordVaues")) != 1) return;
  dialog.GetResult(copy);
  fRanges.push_back(copy);
  fNextRange = copy;
  SortRanges(fRanges);
  UpdateControls();
  fChanged = true;
}

void COperationColorRanges::OnEdit() {
  if (!fList) return;
  // Only the first selected row is edited. The row is checked against the list because the call
  // can also come from a list event with nothing selected.
  const int16_t row = fList->GetFirstSelectedRow();
  if (row < 0 || size_t(row) >= fRanges.size()) return;
  UI::CEditRangeDlg dialog(fRanges[size_t(row)]);
  if (dialog.RunDialogLayout(TXString("EditColorRange_RecordVaues")) != 1) return;
  dialog.GetResult(fRanges[size_t(row)]);
  SortRanges(fRanges);
  UpdateControls();
  fChanged = true;
}

void COperationColorRanges::OnDelete() {
  if (!fList) return;
  std::vector<size_t> rows;
  fList->GetSelectedRows(rows);
  if (rows.empty()) return;
  if (YDDialog::AlertQuestion(Text(kTexts, 6), TXString(), 2, HostText(kHostButtons, 10), HostText(kHostButtons, 11),
                              TXString(), TXString()) != 1)
    return;
  // Erasing a range moves the later ones down by one, so the rows are removed from the highest to
  // the lowest. With rows 1 and 3 selected, 3 goes first and 1 still names the right range; the
  // other way round, 3 would by then mean the former range 4.
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < fRanges.size()) fRanges.erase(fRanges.begin() + std::ptrdiff_t(*it));
  SortRanges(fRanges);
  UpdateControls();
  fChanged = true;
}

// Puts ranges that are open below first and the others by rising lower bound. The order is more
// than looks, because MatchRange takes the first range that fits.
void COperationColorRanges::SortRanges(std::vector<SColorRange>& ranges) {
  // Stable, so ranges that are open below keep their order among themselves.
  std::stable_sort(ranges.begin(), ranges.end(), [](const SColorRange& a, const SColorRange& b) {
    if (a.openBelow != b.openBelow) return a.openBelow;
    return !a.openBelow && a.lower < b.lower;
  });
}

// Returns the index of the first range that holds v, or -1. Both ends belong to the range: with 0
// to 10 and 10 to 20, the value 10 falls in both and gets the index of the first, 0. Overlapping
// ranges are settled the same way, in favour of the one sorted earlier.
int32_t COperationColorRanges::MatchRange(const std::vector<SColorRange>& ranges, double v) {
  for (size_t i = 0; i < ranges.size(); ++i) {
    const SColorRange& r = ranges[i];
    if ((r.openBelow || MathUtils::IsLessOrNearlyEqual(r.lower, v, kTolerance)) &&
        (r.openAbove || MathUtils::IsLessOrNearlyEqual(v, r.upper, kTolerance)))
      return int32_t(i);
  }
  return -1;
}

// Colours the object by the range its number falls in. When no range holds the number, the object
// is left alone and false is returned.
bool COperationColorRanges::ApplyNumber(KDObjectHandle object, double v) {
  const int32_t i = MatchRange(fRanges, v);
  if (i < 0) return false;
  SetObjectColor(object, fApplyTo, fRanges[size_t(i)].color);
  return true;
}

// The text is turned into a number first, so ranges compare numeric values and not spellings.
bool COperationColorRanges::ApplyToValue(KDObjectHandle object, const SObjectPlacement&, const TXString& text) {
  return ApplyNumber(object, text.atof());
}

bool COperationColorRanges::ApplyToRecord(KDObjectHandle object, const SObjectPlacement&, KDObjectHandle record,
                                          const TXString& fieldName) {
  return ApplyNumber(object, FieldValueAsNumber(record, fieldName));
}

// ---- colour by value list

COperationColorValue::COperationColorValue(YDDialog* dialog, CSavedSetData* store, int32_t applyToID, int32_t listID,
                                           int32_t editID)
    : COperation(dialog, store), fListID(listID), fEditID(editID) {
  if (fDialog) {
    fApplyToControl = fDialog->GetPullDownMenuCtrlByID(applyToID);
    fList = fDialog->GetListBrowserCtrlByID(listID);
  }
}

// Stem of the keys under which a value's colour and flag are stored. It holds the record but not
// the field, so equal values in two fields of one record share their settings. It reads fRecord,
// so entries must be stored before SetTarget moves on to another record.
TXString COperationColorValue::KeyPrefix(const TXString& value) const {
  return fRecord.name + fRecord.ifcParentName + TXString("_") + value;
}

// Reads only what the colour applies to; the colours and flags of the values are read in
// SetTarget, once the record and its values are known. The columns and images are set up on the
// first call, and later calls return before that part.
void COperationColorValue::LoadSettings(bool) {
  fApplyTo = ReadApplyTo("ColorValues");
  FillApplyToMenu(fApplyToControl);
  if (!fList || fList->GetNumColumns() != 0) return;
  fList->EnableSorting(false);
  fBlankImage = fList->AddImage(1);
  fCheckImage = fList->AddImage(6, 7);
  fList->AddColumn(Text(kColumns, 8), 120);
  YDListBrowserColumn apply = fList->AddColumn(Text(kColumns, 9), 50);
  apply.SetControlType(4);
  apply.SetDisplayKind(1);
  apply.InsertChoice(TXString("Yes"), fBlankImage);
  apply.InsertChoice(TXString("No"), fCheckImage);
  YDListBrowserColumn colour = fList->AddColumn(Text(kColumns, 7), 80);
  colour.SetControlType(5);
  colour.SetDisplayKind(1);
}

// Collects the distinct values of the field and makes one entry for each. A value already in the
// list keeps its entry from memory; the store is asked only for new ones, which start black and
// not applied when nothing is stored.
void COperationColorValue::SetTarget(CSelectionContext& context, const SRecordChoice& record,
                                     const TXString& fieldName) {
  fRecord = record;
  fLookupStale = true;
  // Entries already edited keep what the user gave them.
  std::map<TXString, SColorValueEntry> aside;
  for (SColorValueEntry& e : fEntries) aside.emplace(e.value, e);
  fEntries.clear();
  std::set<TXString> values;
  context.CollectFieldValues(record, fieldName, values);
  const TXString section("ColorValues");
  for (const TXString& v : values) {
    auto kept = aside.find(v);
    if (kept != aside.end()) {
      fEntries.push_back(kept->second);
      continue;
    }
    SColorValueEntry e;
    e.value = v;
    e.color = fStore->GetColor(section, KeyPrefix(v) + TXString("_Color"), CRGBColor(0, 0, 0));
    e.apply = fStore->GetBool(section, KeyPrefix(v) + TXString("_Apply"), false);
    fEntries.push_back(e);
  }
}

// Orders by number where both texts begin with one that is not close to zero, so "9" comes before
// "10", which plain text order would reverse. A text without a leading number converts to 0, just
// like "0" itself, so such pairs are compared as text.
bool COperationColorValue::ValueBefore(const SColorValueEntry& a, const SColorValueEntry& b) {
  const double x = std::atof(a.value.GetCharPtr()), y = std::atof(b.value.GetCharPtr());
  if (std::fabs(x) < 1e-5 || std::fabs(y) < 1e-5) return a.value < b.value;
  return x < y;
}

void COperationColorValue::ShowApply(int16_t row) {
  if (fList) fList->EnsureRow(row, 1).SetChoiceValue(fEntries[size_t(row)].apply ? 1 : 0);
}

void COperationColorValue::UpdateControls() {
  if (fApplyToControl) fApplyToControl->SelectItem(int16_t(fApplyTo));
  std::set<TXString> remembered;
  if (fList) {
    std::vector<size_t> rows;
    fList->GetSelectedRows(rows);
    // The selection is remembered by text, not by row number, because the sort below may move the
    // entries to other rows.
    for (size_t r : rows) remembered.insert(fList->EnsureRow(int16_t(r), 0).GetItemText());
    fList->DeleteAllRows();
  }
  // The lookup holds indexes into fEntries, which the sort and the cut below can make wrong.
  fLookupStale = true;
  // Texts and numbers mixed give no strict order: a stable sort keeps it sound.
  std::stable_sort(fEntries.begin(), fEntries.end(), &ValueBefore);
  if (fEntries.size() > kMaxRows) {
    TXString text = Text(kTexts, 14);
    char count[32];
    std::snprintf(count, sizeof count, "%llu", static_cast<unsigned long long>(fEntries.size()));
    text.Replace(TXString("^0"), TXString(count));
    text.Replace(TXString("^1"), TXString("32768"));
    YDDialog::AlertInform(text, TXString(), false);
    // Entries past the limit are dropped from memory as well, so FindEntry no longer finds their
    // values and the objects that have them are not coloured.
    fEntries.resize(kMaxRows);
  }
  if (!fList) return;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    const int16_t row = fList->AddRow(fEntries[i].value);
    ShowApply(row);
    ShowColor(*fList, row, 2, fEntries[i].color);
    if (remembered.count(fEntries[i].value)) fList->SetRowSelection(row, true);
  }
}

bool COperationColorValue::IsReady() {
  if (fList && fDialog) fDialog->EnableControl(fEditID, fList->GetFirstSelectedRow() != -1);
  return true;
}

void COperationColorValue::OnControlEvent(int32_t controlID, YDDialogEventArgs* event) {
  if (fApplyToControl && controlID == fApplyToControl->GetControlID()) {
    if (ReadApplyToControl(fApplyToControl, fApplyTo)) fChanged = true;
  } else if (controlID == fListID && event) {
    if (IsEditEvent(event)) {
      OnEdit();
      return;
    }
    int64_t row = -1, column = -1;
    const int32_t type = event->GetListBrowserEventInfo(row, column);
    // An event on the apply column flips the flag of its row at once, without a dialog. The lookup
    // contains only entries with the flag set, so it has to be built again.
    if (type != 0 && column == 1 && row >= 0 && size_t(row) < fEntries.size()) {
      fEntries[size_t(row)].apply = !fEntries[size_t(row)].apply;
      fLookupStale = true;
      for (size_t r = 0; r < fEntries.size(); ++r) ShowApply(int16_t(r));
      fChanged = true;
    }
  } else if (controlID == fEditID) {
    OnEdit();
  }
}

void COperationColorValue::OnEdit() {
  if (!fList) return;
  std::vector<size_t> rows;
  fList->GetSelectedRows(rows);
  // Rows beyond the entries are removed first, since the rest of the method uses the row numbers
  // as indexes without further checks.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](size_t r) { return r >= fEntries.size(); }), rows.end());
  if (rows.empty()) return;
  const SColorValueEntry& first = fEntries[rows.front()];
  // Finds out whether the rows agree, so that the dialog can show a differing flag or colour as
  // mixed.
  bool sameApply = true, sameColor = true;
  for (size_t r : rows) {
    sameApply = sameApply && fEntries[r].apply == first.apply;
    sameColor = sameColor && fEntries[r].color == first.color;
  }
  UI::CEditColorValueDlg dialog(first, sameApply, sameColor);
  if (dialog.RunDialogLayout(TXString("EditColorValue")) != 1) return;
  if (!dialog.IsApplyDefined() && !dialog.IsColorDefined()) return;
  SColorValueEntry result;
  dialog.GetResult(result);
  // Only what the dialog reports as defined is copied. Take two red rows, one applied and one not:
  // if the user picks blue and leaves the box mixed, both turn blue and each keeps its own flag.
  for (size_t r : rows) {
    if (dialog.IsApplyDefined()) fEntries[r].apply = result.apply;
    if (dialog.IsColorDefined()) fEntries[r].color = result.color;
  }
  UpdateControls();
  fChanged = true;
}

// Stores every listed entry once anything has changed, including those the user did not touch.
// Keys of values that are not in the list now stay in the store, ready for when such a value turns
// up again.
void COperationColorValue::StoreSettings() {
  if (!fChanged) return;
  const TXString section("ColorValues");
  fStore->SetInt(section, TXString("ApplyTo"), fApplyTo);
  for (const SColorValueEntry& e : fEntries) {
    fStore->SetColor(section, KeyPrefix(e.value) + TXString("_Color"), e.color);
    fStore->SetBool(section, KeyPrefix(e.value) + TXString("_Apply"), e.apply);
  }
}

// Returns the index of the entry for a text, or -1 when there is none or it is not marked to
// apply. The map is built on the first call after a change and then reused, so a run over many
// objects does not search the list each time. Code that changes fEntries or a flag must set
// fLookupStale.
int64_t COperationColorValue::FindEntry(const TXString& value) {
  if (fLookupStale) {
    // Only entries marked to apply colour; of equal texts (ignoring case) the
    // first marked one wins.
    fLookup.clear();
    for (size_t i = 0; i < fEntries.size(); ++i)
      if (fEntries[i].apply) fLookup.emplace(fEntries[i].value, i);
    fLookupStale = false;
  }
  auto it = fLookup.find(value);
  return it == fLookup.end() ? -1 : int64_t(it->second);
}

bool COperationColorValue::ApplyToValue(KDObjectHandle object, const SObjectPlacement&, const TXString& text) {
  const int64_t i = FindEntry(text);
  if (i < 0) return false;
  SetObjectColor(object, fApplyTo, fEntries[size_t(i)].color);
  return true;
}

// Reads the field as text and goes the same way as a plain value, so both paths match alike.
// Without a record nothing is coloured.
bool COperationColorValue::ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement,
                                         KDObjectHandle record, const TXString& fieldName) {
  if (!record) return false;
  return ApplyToValue(object, placement,
                      YDFC::YDObjects::YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).GetFieldString(fieldName));
}

}  // namespace ModifyByRecord::Data
