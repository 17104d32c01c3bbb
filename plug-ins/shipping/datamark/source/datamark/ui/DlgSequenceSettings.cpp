/*
 * Runs two dialogs: one edits the start, increment and next value of a sequence, the other picks
 * one of four renumbering patterns. The settings dialog opens the pattern dialog from its
 * renumber-all button and keeps the chosen number beside its own bound values. Nothing is
 * renumbered here; the caller runs the settings dialog and, when it returns 1, collects the
 * results through GetSettings. In both dialogs a click goes through an event map that is created
 * on demand, and controls outside the map fall back to YDDialog.
 */
#include "datamark/ui/DlgSequenceSettings.h"

#include <cstdio>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/utilities/FieldRelations.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/ui/YDControls.h"

namespace Datamark::UI {

using namespace Utilities;

namespace {

constexpr TControlID kStart = 5, kIncrement = 7, kNext = 9, kRenumberAll = 10;

// An integer text is refused when it reads as 0 but is neither empty nor
// made of zeros only.
bool IsIntegerText(const TXString& text) {
  // A nonzero reading or an empty text passes at once; the loop then tells a real zero from text
  // that merely reads as 0, so "000" passes and "abc" is refused.
  if (LeadingInteger(text) != 0 || text.IsEmpty()) return true;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) != u'0') return false;
  return true;
}

}  // namespace

CDlgSequenceSettings::CDlgSequenceSettings(bool withRenumber, Utilities::SequenceKind kind, const TXString& start,
                                           int32_t increment, const TXString& next)
    : fWithRenumber(withRenumber), fKind(kind), fStart(start), fIncrement(increment), fNext(next) {
  SetSavedSettingsTag(TXString("Datamark"), TXString(withRenumber ? "DlgSequenceSettingsWithRenumber"
                                                                  : "DlgSequenceSettingsWithoutRenumber"));
  // The layout script reads whether the renumber-all button shows.
  void* out = nullptr;
  // This has to happen before CreateDialogLayout loads the layout that depends on the variable.
  // The queried interface is held only for this one call and released here.
  if (JD_YDQueryInterface(IID_IScriptEngineService, &out) == 0 && out) {
    auto* engine = static_cast<Yardlow::IScriptEngineService*>(out);
    engine->SetVariableValue(TXString("IsRenumberVisible"), YDVariant(withRenumber));
    engine->Release();
  }
}

// Start and next come back in the letter case that OnDefaultButtonEvent gave them, so read them
// after the dialog has closed with OK.
void CDlgSequenceSettings::GetSettings(TXString& start, int32_t& increment, TXString& next, int32_t& pattern) const {
  start = fStart;
  increment = fIncrement;
  next = fNext;
  pattern = fPattern;
}

bool CDlgSequenceSettings::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgSequenceSettings.ys");
}

void CDlgSequenceSettings::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // Letter sequences show the button but can't use it.
  if (fWithRenumber) EnableControl(kRenumberAll, fKind == eIntegerSequence);
}

// OnDefaultButtonEvent checks these members, not the controls, so a field without a binding here
// would be checked with its old value.
void CDlgSequenceSettings::OnDDXInitialize() {
  AddDDX_EditText(kStart, &fStart);
  AddDDX_EditInteger(kIncrement, &fIncrement);
  AddDDX_EditText(kNext, &fNext);
}

// The event map holds one entry, the renumber-all button; it is made on the
// first event.
void CDlgSequenceSettings::MakeEventMap() {
  YDFC::YDUI::TEventDispatchMap<CDlgSequenceSettings>* map = nullptr;
  if (YDFC::YDUI::MakeEventDispatchMap<CDlgSequenceSettings>(fEventHandlers, map))
    YDFC::YDUI::AddDispatchEvent<CDlgSequenceSettings>(*map, kRenumberAll, &CDlgSequenceSettings::OnRenumberAll);
}

void CDlgSequenceSettings::DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  MakeEventMap();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgSequenceSettings>(this, fEventHandlers, controlID, eventArgs);
}

void CDlgSequenceSettings::DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  MakeEventMap();
  auto* map = static_cast<YDFC::YDUI::TEventDispatchMap<CDlgSequenceSettings>*>(fEventHandlers.get());
  // MakeEventMap must have run, since the map is dereferenced without a null test.
  if (map->count(controlID))
    YDFC::YDUI::DispatchMappedEvent<CDlgSequenceSettings>(this, fEventHandlers, controlID, eventArgs);
  else
    YDDialog::DispatchEvent(controlID, eventArgs);
}

void CDlgSequenceSettings::OnRenumberAll(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CDlgRenumberAll renumber;
  // Cancelling keeps the pattern picked earlier.
  if (renumber.RunDialogLayout(TXString("RenumberAll")) != 1) return;
  fPattern = renumber.GetPattern();
  if (fPattern == 0) return;
  gSDK->SetControlChecked(GetDialogID(), kRenumberAll, true);
}

// The dialog stays open because callers return right after this, without reaching
// YDDialog::OnDefaultButtonEvent.
bool CDlgSequenceSettings::Refuse(TControlID control) {
  gSDK->Beep(1);
  gSDK->SetFocusOnControl(GetDialogID(), control);
  return false;
}

void CDlgSequenceSettings::OnDefaultButtonEvent() {
  int32_t first = 0, next = 0;
  if (fKind == eLowerCaseSequence || fKind == eUpperCaseSequence) {
    const bool upper = fKind == eUpperCaseSequence;
    upper ? fStart.MakeUpper() : fStart.MakeLower();
    // The case is unified first, then 0 marks a text that gives no position in the sequence.
    if ((first = SequenceNumberOf(fStart, fKind)) == 0) return (void)Refuse(kStart);
    upper ? fNext.MakeUpper() : fNext.MakeLower();
    if ((next = SequenceNumberOf(fNext, fKind)) == 0) return (void)Refuse(kNext);
  } else if (fKind == eIntegerSequence) {
    if (!IsIntegerText(fStart)) return (void)Refuse(kStart);
    if (!IsIntegerText(fNext)) return (void)Refuse(kNext);
    first = LeadingInteger(fStart);
    next = LeadingInteger(fNext);
  } else {
    // Other kinds skip the increment and order checks as well.
    YDDialog::OnDefaultButtonEvent();
    return;
  }
  if (fIncrement == 0) return (void)Refuse(kIncrement);
  // The next value must not lie behind the start in the counting direction. With start 5 and next
  // 3, an increment of 2 is refused and -2 is accepted; a next value equal to the start passes
  // either way.
  if ((fIncrement > 0 && next < first) || (fIncrement < 0 && next > first)) return (void)Refuse(kNext);
  YDDialog::OnDefaultButtonEvent();
}

CDlgRenumberAll::CDlgRenumberAll() { SetSavedSettingsTag(TXString("Datamark"), TXString("DlgRenumberAll")); }

bool CDlgRenumberAll::CreateDialogLayout() { return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgRenumberAll.ys"); }

void CDlgRenumberAll::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // Without a saved choice the pattern is 0, which leaves all four options unchecked.
  fPattern = LeadingInteger(GetSavedSettingValue(TXString("fPatternMode"), TXString("0")));
  ShowOptions();
}

void CDlgRenumberAll::ShowOptions() {
  // Every option is set on each call, so checking one clears the others: pattern 3 checks control
  // 7 and clears 5, 6 and 8.
  for (TControlID id = 5; id <= 8; ++id) gSDK->SetControlChecked(GetDialogID(), id, fPattern == id - 4);
}

// One handler answers the four options; the map is made on the first event.
void CDlgRenumberAll::MakeEventMap() {
  YDFC::YDUI::TEventDispatchMap<CDlgRenumberAll>* map = nullptr;
  if (YDFC::YDUI::MakeEventDispatchMap<CDlgRenumberAll>(fEventHandlers, map))
    for (TControlID option = 5; option <= 8; ++option)
      YDFC::YDUI::AddDispatchEvent<CDlgRenumberAll>(*map, option, &CDlgRenumberAll::OnOptionClick);
}

void CDlgRenumberAll::DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  MakeEventMap();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CDlgRenumberAll>(this, fEventHandlers, controlID, eventArgs);
}

void CDlgRenumberAll::DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  MakeEventMap();
  auto* map = static_cast<YDFC::YDUI::TEventDispatchMap<CDlgRenumberAll>*>(fEventHandlers.get());
  if (map->count(controlID))
    YDFC::YDUI::DispatchMappedEvent<CDlgRenumberAll>(this, fEventHandlers, controlID, eventArgs);
  else
    YDDialog::DispatchEvent(controlID, eventArgs);
}

void CDlgRenumberAll::OnOptionClick(TControlID controlID, YDFC::YDUI::YDDialogEventArgs&) {
  // The map sends only controls 5 to 8 here, so the result is 1 to 4.
  fPattern = controlID - 4;
  ShowOptions();
}

// The choice is stored only on OK, as decimal text that OnInitializeContent reads back next time.
void CDlgRenumberAll::OnDefaultButtonEvent() {
  char text[16];
  std::snprintf(text, sizeof text, "%d", fPattern);
  SetSavedSettingValue(TXString("fPatternMode"), TXString(text));
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Datamark::UI
