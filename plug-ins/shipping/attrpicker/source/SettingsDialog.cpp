// The tool's settings dialog (layout 14000): a check box per category in
// eight three-state group boxes, the settings-set pull-down with its save
// and manage buttons; on OK the checks become the tool's categories and its
// preferences.
#include <vector>

#include "EyedropperState.h"
#include "HostDialogs.h"
#include "ModuleLink.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "SettingsSets.h"
#include "ydfc/ui/CSavedSettingsManager.h"
#include "ydfc/ui/YDControls.h"

namespace Attrpicker {

namespace {

// The event handler compares item codes with this one to run SetUp. It lies outside the range
// -9999 to -9992 that the group recompute codes use, so the two cannot be confused.
constexpr int32_t kSetUpEvent = -12605;
constexpr int32_t kSetPullDown = 102, kSaveButton = 103, kManageButton = 104, kDefaultsBox = 49;
// These numbers repeat the row of box 33 in kGroups and must change together with it, since
// GroupEvent applies the wall rules by item number.
constexpr int32_t kThicknessBox = 31, kComponentsBox = 32, kStyleBox = 34, kWallGroupBox = 33;

// A group box and the check boxes it sums up. The members must not be empty, because
// RefreshGroupBoxes reads members[0].
struct GroupBox {
  int32_t box;
  std::vector<int32_t> members;
  // A code that matches no control and only asks for the box to be worked out again from its
  // members. It must stay within -9999 to -9992, or the handler takes it for a click and selects
  // the unsaved entry.
  int32_t recompute;
};
// In the order the group boxes are recomputed.
const GroupBox kGroups[] = {
    {8, {4, 5, 6, 7}, -9999},
    {14, {11, 12, 13, 17}, -9998},
    {20, {18, 19}, -9997},
    {28, {23, 24, 25, 26, 27, 60, 61}, -9996},
    {33, {31, 32, 34}, -9995},
    {41, {36, 37, 38, 39, 42, 111, 120, 40}, -9994},
    {119, {114, 115, 116, 117, 118}, -9992},
    {48, {44, 45, 46, 47, 95, 97, 50, 98, 121}, -9993},
};

// Turns a check box into a three-state box.
struct SControlData_ThreeStateCheckbox : YDFC::YDUI::SControlDataBase {
  explicit SControlData_ThreeStateCheckbox(bool on) : threeState(on) { flag = 1; }
  bool threeState;
};


bool GetBool(int32_t dialog, int32_t item) { return gSDK->GetControlBool(dialog, item); }
void SetBool(int32_t dialog, int32_t item, bool v) { gSDK->SetControlBool(dialog, item, v); }

// Accepts a box, a member or a recompute code: 14, 12 and -9998 all give the row of box 14. No
// number occurs in two rows, so the first match is the only one. Null means the item belongs to no
// group.
const GroupBox* GroupOf(int32_t item) {
  for (const GroupBox& g : kGroups) {
    if (g.box == item || g.recompute == item) return &g;
    for (int32_t m : g.members)
      if (m == item) return &g;
  }
  return nullptr;
}

void SettingsDialogEventHandler(int32_t dialogID, int32_t* item, void* data, void* environment);

// The handler takes the code by pointer, hence the local copy. The state also fills the data
// argument; GroupEvent reads its first byte as the new state, but that value goes unused because a
// recompute code never equals a box number.
void SendGroupEvent(EyedropperState* state, int32_t code) {
  int32_t item = code;
  SettingsDialogEventHandler(state->dialogID, &item, state, state);
}

// Works in two directions. When the item is the box itself, newState is pushed down to the
// members; for anything else the box is derived from them and newState is ignored. For box 20,
// items 18 and 19 both on give 1, both off give 0, and one of each gives 2, the mixed state.
int32_t UpdateGroupBox(int32_t dialog, int32_t item, int32_t box, const int32_t* members, int32_t count, bool newState) {
  if (item == box) {
    for (int32_t i = 0; i < count; ++i) SetBool(dialog, members[i], newState);
    return count;
  }
  const bool first = count > 0 && GetBool(dialog, members[0]);
  bool agree = true;
  for (int32_t i = 1; i < count; ++i) agree &= GetBool(dialog, members[i]) == first;
  gSDK->SetCheckBoxState(dialog, box, agree ? (first ? 1 : 0) : 2);
  return 0;
}

void RefreshGroupBoxes(int32_t dialog) {
  // Passing a member as the item selects the direction that derives the box, so no member is
  // changed here.
  for (const GroupBox& g : kGroups)
    UpdateGroupBox(dialog, g.members[0], g.box, g.members.data(), int32_t(g.members.size()), false);
}

void ReadCategoryChecksFromDialog(int32_t dialog, CategoryChecks& checks) {
  for (const CategoryRow& r : kCategories) checks.bytes[r.byte] = GetBool(dialog, r.item) ? 1 : 0;
}

void ShowCategoryChecksInDialog(int32_t dialog, const CategoryChecks& checks) {
  // Only a byte of exactly 1 shows as on. The group boxes are refreshed after the loop because
  // they depend on the final state of their members.
  for (const CategoryRow& r : kCategories) SetBool(dialog, r.item, checks.bytes[r.byte] == 1);
  RefreshGroupBoxes(dialog);
}

std::vector<TXString> FillSetPullDown(int32_t dialog) {
  int16_t count = 0;
  gSDK->GetPullDownChoiceCount(dialog, kSetPullDown, count);
  // Removing from the end keeps the remaining indexes valid: with three choices it removes 2, 1,
  // 0. An empty list starts at -1 and skips the loop.
  for (int16_t i = int16_t(count - 1); i >= 0; --i) gSDK->RemoveChoice(dialog, kSetPullDown, i);
  const std::vector<TXString> entries = SettingsSetEntries();
  for (size_t i = 0; i < entries.size(); ++i) gSDK->InsertChoice(dialog, kSetPullDown, entries[i], int16_t(i));
  return entries;
}

void SelectEntry(int32_t dialog, int16_t index) { gSDK->SelectControlChoice(dialog, kSetPullDown, index, true); }

void SelectUnsavedSetEntry(int32_t dialog) {
  // Stays -1 if the label is not found, and the selection is then left alone.
  int16_t index = -1;
  gSDK->GetChoiceIndexByText(dialog, kSetPullDown, UnsavedSetLabel(), index);
  if (index >= 0) SelectEntry(dialog, index);
}

// The text of entry `index`, brackets kept; empty for -1.
int16_t EntryText(int16_t index, TXString& text) {
  // The text comes from a fresh listing, not from the control, so an index is meaningful only
  // while the pull-down was filled from the same folder contents.
  const std::vector<TXString> entries = SettingsSetEntries();
  text = index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : TXString();
  return index;
}

// The selected entry and its text, as a change of the pull-down reads it;
// -1 when none.
int16_t SelectedEntry(int32_t dialog, TXString& text) {
  int16_t index = -1;
  gSDK->GetNextSelectedChoice(dialog, kSetPullDown, 0, index);
  return EntryText(index, text);
}

bool IsUnsavedLabel(const TXString& text) {
  return StripAngleBrackets(text).EqualNoCase(StripAngleBrackets(UnsavedSetLabel()));
}

// Expects a name without angle brackets, since ReadSettingsSet refuses them. If the set cannot be
// read, the dialog keeps its checks.
void ShowSet(int32_t dialog, const TXString& name) {
  SettingsSetRecord record;
  ReadCategoryChecksFromDialog(dialog, record.checks);
  if (ReadSettingsSet(name, record.checks)) ShowCategoryChecksInDialog(dialog, record.checks);
}

// Selects the entry whose text is the record's name and shows that set. The
// name is the entry's text as it was selected (a built-in set keeps its
// angle brackets) unless a save or a rename replaced it.
void ReselectRecordSet(int32_t dialog, const SettingsSetRecord& record) {
  // Refilling first makes a saved, renamed or deleted set show up in the list. After a deletion
  // the record's name is empty, so no entry is selected and the checks stay as they are.
  const std::vector<TXString> entries = FillSetPullDown(dialog);
  for (size_t i = 0; i < entries.size(); ++i)
    if (!record.name.IsEmpty() && entries[i].Compare(record.name) == 0) {
      SelectEntry(dialog, int16_t(i));
      ShowSet(dialog, StripAngleBrackets(record.name));
      return;
    }
}

// The order matters: the checks come first, then the three-state mode, then the recompute that may
// need the mixed state. A stored set is shown last and replaces the checks taken from the state.
void SetUp(int32_t dialog, EyedropperState& state) {
  for (const CategoryRow& r : kCategories) SetBool(dialog, r.item, IsOn(state.current, r.byte));
  const SControlData_ThreeStateCheckbox threeState(true);
  for (int32_t box : {8, 14, 20, 28, 33, 119, 48, 41}) gSDK->SetControlData(dialog, box, &threeState);
  // Going through the handler, not RefreshGroupBoxes, also applies the wall rules and enables or
  // disables the wall controls.
  for (int32_t code : {-9999, -9998, -9997, -9996, -9995, -9994, -9992, -9993}) SendGroupEvent(&state, code);
  const std::vector<TXString> entries = FillSetPullDown(dialog);
  // The stored index can be -1, or lie past the end once sets have been removed; either way
  // nothing is selected here.
  if (state.current.setIndex >= 0 && size_t(state.current.setIndex) < entries.size()) {
    SelectEntry(dialog, state.current.setIndex);
    const TXString name = StripAngleBrackets(entries[size_t(state.current.setIndex)]);
    if (!name.IsEmpty() && !IsUnsavedLabel(name)) ShowSet(dialog, name);
  }
}

void GroupEvent(int32_t dialog, int32_t item, const void* data, const GroupBox& g) {
  const bool walls = g.box == kWallGroupBox;
  if (walls) {
    // A style carries its components and thickness; components carry the
    // thickness.
    if (GetBool(dialog, kStyleBox)) {
      SetBool(dialog, kComponentsBox, true);
      SetBool(dialog, kThicknessBox, true);
    } else if (GetBool(dialog, kComponentsBox)) {
      SetBool(dialog, kThicknessBox, true);
    }
  }
  // Matters only when the item is the group box itself; null data counts as off.
  const bool newState = data && *static_cast<const uint8_t*>(data) != 0;
  UpdateGroupBox(dialog, item, g.box, g.members.data(), int32_t(g.members.size()), newState);
  if (walls) {
    if (item == g.box) {
      // Switching the whole group: the rule above holds again.
      if (GetBool(dialog, kStyleBox)) SetBool(dialog, kComponentsBox, true), SetBool(dialog, kThicknessBox, true);
    }
    // Locks what the choice above it implies. Style on disables components and thickness;
    // components alone disables just thickness; with neither on, both can be changed.
    const bool style = GetBool(dialog, kStyleBox), components = GetBool(dialog, kComponentsBox);
    gSDK->EnableControl(dialog, kComponentsBox, !style);
    gSDK->EnableControl(dialog, kThicknessBox, !style && !components);
  }
}

void Ok(int32_t dialog, EyedropperState& state) {
  for (const CategoryRow& r : kCategories) {
    const bool on = GetBool(dialog, r.item);
    WritePreferenceFlag(on, TXString(kPreferenceCategory), TXString(r.preferenceKey));
    SetOn(state.current, r.byte, on);
    SetOn(state.dialog, r.byte, on);
  }
  TXString text;
  int16_t index = -1;
  // With no selection the index stays -1 and the text empty, and both are stored that way. SetUp
  // accepts -1 when the dialog next opens.
  gSDK->GetSelectedChoiceIndex(dialog, kSetPullDown, index);
  EntryText(index, text);
  state.current.setIndex = index;
  state.current.setText = text;
  WritePreferenceNumber(index, TXString(kPreferenceCategory), TXString(kSelectedSetIndexKey));
}

void SettingsDialogEventHandler(int32_t dialogID, int32_t* item, void* data, void* environment) {
  auto* state = static_cast<EyedropperState*>(environment);
  if (!state || !item) return;
  const int32_t code = *item;
  if (code == kSetUpEvent) return SetUp(dialogID, *state);
  if (code == 1) return Ok(dialogID, *state);
  if (code == kSetPullDown) {
    TXString text;
    // Read before the refill, which removes every choice and with it the selection; the index is
    // selected again afterwards.
    const int16_t index = SelectedEntry(dialogID, text);
    SettingsSetRecord record;
    record.name = StripAngleBrackets(text);
    if (!IsUnsavedLabel(record.name)) ShowSet(dialogID, record.name);
    FillSetPullDown(dialogID);
    if (index >= 0) SelectEntry(dialogID, index);
    return;
  }
  if (code == kSaveButton || code == kManageButton) {
    // The record carries the checks on screen and the selected entry's text into the manager. The
    // callbacks hold it by reference and change its name after a successful save, rename or
    // deletion, which is how ReselectRecordSet learns what to select.
    SettingsSetRecord record;
    SelectedEntry(dialogID, record.name);
    ReadCategoryChecksFromDialog(dialogID, record.checks);
    YDFC::YDUI::CSavedSettingsManager manager;
    if (code == kSaveButton) {
      manager.SaveSettings([](const TXString& name) { return SettingsSetExists(name); },
                           [&record](const TXString& name) { return SaveSettingsSetAs(record, name); });
    } else {
      std::vector<TXString> userNames;
      GetUserSettingsSetNames(userNames);
      // The manager's own description names this operation ManageSets and
      // the settings dialog's calls it ManageSettings: one operation, under
      // the name of the manager that owns it.
      manager.ManageSets(
          userNames,
          [&record](const TXString& from, const TXString& to) { return RenameSettingsSetTracked(record, from, to); },
          [&record](const TXString& name) { return DeleteSettingsSetTracked(record, name); }, {}, TXString());
    }
    ReselectRecordSet(dialogID, record);
    return;
  }
  // This item is in no group, so it is handled here to mark the settings as unsaved.
  if (code == kDefaultsBox) return SelectUnsavedSetEntry(dialogID);
  if (const GroupBox* g = GroupOf(code)) {
    // A click means the checks may no longer match the selected set, so the pull-down moves to the
    // unsaved entry. A recompute changes no choice of the user's and leaves the selection alone.
    const bool recompute = code <= -9992 && code >= -9999;
    if (!recompute) SelectUnsavedSetEntry(dialogID);
    GroupEvent(dialogID, code, data, *g);
  }
}

}  // namespace

void RunSettingsDialog(EyedropperState* state) {
  if (!state) return;
  const int32_t dialog = JD_CreateLayoutFromResource(gHostCallBack, 14000);
  if (!dialog) return;
  // Must be set before the dialog runs, because SendGroupEvent takes the dialog from the state
  // during set-up.
  state->dialogID = dialog;
  if (gSDK->VerifyLayoutDialog(dialog))
    gSDK->RunLayoutDialog(dialog, &SettingsDialogEventHandler, state, TXString(kPreferenceCategory), true);
}

bool OpenSettingsDialog(EyedropperState* state) {
  RunSettingsDialog(state);
  return true;
}

}  // namespace Attrpicker
