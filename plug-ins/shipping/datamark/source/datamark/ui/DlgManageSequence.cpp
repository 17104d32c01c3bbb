#include "datamark/ui/DlgManageSequence.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/ui/DlgSequenceSettings.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Datamark::UI {

using namespace Utilities;

namespace {

constexpr TControlID kStart = 5, kIncrement = 7, kList = 8, kUp = 9, kDown = 10, kRemove = 11, kSettings = 12;
constexpr const char* kStrings = "DlgManageSequence";

TXString Text(const char* key) { return TXString(TXModuleStringResource(kStrings, key, 1)); }
TXString Decimal(int32_t n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", n);
  return TXString(buffer);
}

}  // namespace

CDlgManageSequence::CDlgManageSequence(const STagDataRow& row) : fRow(row) {
  SetSavedSettingsTag(TXString("Datamark"), TXString("DlgManageSequence"));
}

bool CDlgManageSequence::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgManageSequence.ys");
}

void CDlgManageSequence::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  SequenceRow& s = fRow.sequence;
  ShowSettings();
  fFirst = FirstNumberOf(s);
  MarkDuplicates(s);
  AddMissingValues(s, fFirst);
  PlaceOutOfRangeValues(s, fFirst);
  SetFirstNumber(s, fFirst);
  Renumber(s, fFirst);
  FillList();
  if (!s.entries.empty()) Select({0});
}

void CDlgManageSequence::FillList() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  // Several rows may be chosen and dragged.
  list->Set934(false);
  list->Set1075(true);
  gSDK->SetListBrowserFlag563(GetDialogID(), kList, 0);
  if (list->GetNumColumns() == 0) {
    list->AddColumn(Text("kLBColumnl_Ctr"), TXString("Ctr"), 60);
    list->AddColumn(Text("kLBColumn_CurrentValue"), TXString("CurrentValue"), 150);
    list->AddColumn(Text("kLBColumn_Result"), TXString("Result"), 150);
    // The counter column is one of the host's number columns.
    YDFC::YDUI::YDListBrowserColumn counter = list->GetColumn(0);
    counter.SetColumnKind(6);
    counter.Get1116();
  }
  list->DeleteAllRows();
  const auto& entries = fRow.sequence.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SequenceEntry& e = entries[i];
    const int16_t row = list->AddRow(Decimal(int32_t(i + 1)));
    TXString current = e.currentText;
    if (e.duplicate)
      current += TXString(" ") + Text("kDuplicate");
    else if (e.missing)
      current += TXString(" ") + Text("kMissing");
    else if (e.outOfRange)
      current += TXString(" ") + Text("kOutOfRange");
    list->EnsureRow(row, 1).SetItemText(current);
    list->EnsureRow(row, 2).SetItemText(e.newText);
    // A duplicate, a gap or a value before the start shows in red.
    if (e.duplicate || e.missing || e.outOfRange)
      for (int16_t column : {0, 1}) list->EnsureRow(row, column).SetColor1001(255, 0, 0);
  }
}

std::vector<size_t> CDlgManageSequence::Selected() const {
  std::vector<size_t> rows;
  if (auto* list = const_cast<CDlgManageSequence*>(this)->GetListBrowserCtrlByID(kList)) list->GetSelectedRows(rows);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CDlgManageSequence::Select(const std::vector<size_t>& rows) {
  auto* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->DeselectAllRows();
  for (size_t r : rows) list->SetRowSelection(int16_t(r), true);
}

void CDlgManageSequence::ShowSettings() {
  JD_SetItemText(gHostCallBack, GetDialogID(), kStart, fRow.sequence.startText);
  JD_SetItemText(gHostCallBack, GetDialogID(), kIncrement, Decimal(fRow.sequence.increment));
}

void CDlgManageSequence::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // New settings show at once.
  ShowSettings();
  const auto rows = Selected();
  const auto& entries = fRow.sequence.entries;
  // Only gaps may be removed, and only when every selected row is one.
  bool onlyGaps = !rows.empty();
  for (size_t r : rows) onlyGaps = onlyGaps && r < entries.size() && entries[r].missing;
  EnableControl(kRemove, onlyGaps);
  // Without a selection both stay enabled (the moves then move nothing).
  const bool movable = entries.size() >= 2;
  EnableControl(kUp, movable && (rows.empty() || rows.front() != 0));
  EnableControl(kDown, movable && (rows.empty() || rows.back() + 1 != entries.size()));
}

void CDlgManageSequence::Move(int direction) {
  auto& entries = fRow.sequence.entries;
  const auto rows = Selected();
  std::vector<SequenceEntry> moved;
  for (size_t r : rows)
    if (r < entries.size()) moved.push_back(entries[r]);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < entries.size()) entries.erase(entries.begin() + int64_t(*it));
  std::vector<size_t> placed;
  for (size_t i = 0; i < moved.size(); ++i) {
    int64_t at = int64_t(rows[i]) + direction;
    at = std::clamp<int64_t>(at, 0, int64_t(entries.size()));
    entries.insert(entries.begin() + at, moved[i]);
    placed.push_back(size_t(at));
  }
  Renumber(fRow.sequence, fFirst);
  FillList();
  Select(placed);
}

void CDlgManageSequence::RemovePlaceholders() {
  auto& entries = fRow.sequence.entries;
  const auto rows = Selected();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it < entries.size() && entries[*it].missing) entries.erase(entries.begin() + int64_t(*it));
  FillList();
}

void CDlgManageSequence::ChangeSettings() {
  SequenceRow& s = fRow.sequence;
  CDlgSequenceSettings settings(true, Utilities::SequenceKind(s.kind), s.startText, s.increment, s.nextValueText);
  if (settings.RunDialogLayout(TXString("SequenceSettings")) != 1) return;
  int32_t pattern = 0;
  settings.GetSettings(s.startText, s.increment, s.nextValueText, pattern);
  fRow.startText = s.startText;
  fRow.increment = s.increment;
  fRow.nextValueText = s.nextValueText;
  fFirst = FirstNumberOf(s);
  SortByPosition(s, int16_t(pattern));
  Renumber(s, fFirst);
  FillList();
}

// A drag of rows: the host announces its start, then passes its record (the
// dragged rows, the row the drag began on and the row dropped on), then the
// drop. What the record said is kept across events and dialogs until the
// next drag. On the drop the dragged entries are taken out and put back, in
// their order, where the drop row now is (after it when the drag went down);
// no entry is lost whatever the rows. Two rules contradict on the codes:
// this handler's own rule (CDlgManageSequence's drag handler) arms on -51
// and drops on -50, while the list browser's drag handling
// (YDListBrowserCtrl::HandleDragReorder), which is where the meaning of the
// host's drag events is defined, has -50 begin a drag and -51 drop it.
// The list browser's rule holds: the host sends the events that way.
void CDlgManageSequence::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  static std::vector<int32_t> sDragged;
  static int32_t sFrom = -1, sTo = -1;
  static bool sExpectRecord = false;
  if (sExpectRecord) {
    int32_t further = 0;
    // The armed drag takes the next event's record when it carries one and
    // is disarmed by that event either way.
    eventArgs.GetListDragRecord(sDragged, sFrom, sTo, further);
    sExpectRecord = false;
  } else if (eventArgs.IsEventValueMinus50()) {
    sExpectRecord = true;
  }
  if (!eventArgs.IsEventValueMinus51()) return;
  auto& entries = fRow.sequence.entries;
  std::vector<size_t> dragged;
  for (int32_t r : sDragged)
    if (r >= 0 && size_t(r) < entries.size() && std::find(dragged.begin(), dragged.end(), size_t(r)) == dragged.end())
      dragged.push_back(size_t(r));
  if (dragged.empty()) return;
  std::vector<SequenceEntry> moved;
  for (size_t r : dragged) moved.push_back(entries[r]);
  // Taken out from the highest index down, so that each index still names
  // its entry whatever order the record gave.
  std::vector<size_t> out = dragged;
  std::sort(out.rbegin(), out.rend());
  for (size_t r : out) entries.erase(entries.begin() + int64_t(r));
  const int64_t target = sTo;
  int64_t at = std::max<int64_t>(target, 0);
  for (auto it = dragged.rbegin(); it != dragged.rend(); ++it)
    if (int64_t(*it) <= target && at != 0) --at;
  if (sFrom < target) ++at;
  at = std::clamp<int64_t>(at, 0, int64_t(entries.size()));
  std::vector<size_t> placed;
  for (size_t i = 0; i < moved.size(); ++i) {
    entries.insert(entries.begin() + at + int64_t(i), moved[i]);
    placed.push_back(size_t(at) + i);
  }
  Renumber(fRow.sequence, fFirst);
  FillList();
  Select(placed);
}

void CDlgManageSequence::MakeEventMap() {
  YDFC::YDUI::TEventDispatchMap<CDlgManageSequence>* map = nullptr;
  if (!YDFC::YDUI::MakeEventDispatchMap<CDlgManageSequence>(fEventHandlers, map)) return;
  YDFC::YDUI::AddDispatchEvent<CDlgManageSequence>(*map, kList, &CDlgManageSequence::OnListEvent);
  YDFC::YDUI::AddDispatchEvent<CDlgManageSequence>(*map, kUp, &CDlgManageSequence::OnUp);
  YDFC::YDUI::AddDispatchEvent<CDlgManageSequence>(*map, kDown, &CDlgManageSequence::OnDown);
  YDFC::YDUI::AddDispatchEvent<CDlgManageSequence>(*map, kRemove, &CDlgManageSequence::OnRemove);
  YDFC::YDUI::AddDispatchEvent<CDlgManageSequence>(*map, kSettings, &CDlgManageSequence::OnSettings);
}

// A control without an entry is ignored.
void CDlgManageSequence::DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  MakeEventMap();
  YDFC::YDUI::DispatchMappedEvent<CDlgManageSequence>(this, fEventHandlers, controlID, eventArgs);
}

void CDlgManageSequence::DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  MakeEventMap();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgManageSequence>(this, fEventHandlers, controlID, eventArgs);
}

void CDlgManageSequence::OnDefaultButtonEvent() {
  Interfaces::CDatamarkText link(fRow.text);
  if (link.IsCalculated() && link.HasIncrementingValue()) {
    Commit(fRow.sequence);
  }
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Datamark::UI
