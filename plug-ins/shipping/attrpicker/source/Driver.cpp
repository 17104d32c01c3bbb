// The tool's event handler: the click (pick-up or put-down), the mode bar
// (set-up, set-down, mode changes, the settings-set pull-down) and the cursor.
#include <cmath>
#include <vector>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HandleCheck.h"
#include "HostResourceContent.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "SettingsSets.h"
#include "TXResourceString.h"
#include "TXGenericArray.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace Attrpicker {

namespace {

using Yardlow::Extension::ToolGetCursorMessage;
using Yardlow::Extension::ToolMessage;
using Yardlow::Extension::ToolModeMessage;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }
TXString Keyed(const char* key) { return TXModuleStringResource("11005 *", key, 1); }

void ShowDataVisualizationAlert(bool pickUp) {
  gSDK->ShowAlert(Keyed(pickUp ? "DVEyedropperPickUpAlert" : "DVEyedropperPutDownAlert"), TXString(), false,
                  TXString(), TXString(), TXString());
}

uint8_t HostByte(int16_t variable, uint8_t fallback) {
  uint8_t v = fallback;
  return gSDK->GetHostVariable(variable, &v) ? v : fallback;
}

void PutDown(KDObjectHandle h, int16_t part, KDObjectHandle sub, EyedropperState& state) {
  state.lockedHit = 0;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(Text(11115, 1));
  const bool wallPart = IsWallObject(h) && part == 6 && sub;
  if (!wallPart && gSDK->IsObjectSelected(h)) {
    std::vector<KDObjectHandle> targets;
    gSDK->ForEachObjectFn(0, [&targets](KDObjectHandle t) { targets.push_back(t); });
    for (KDObjectHandle t : targets)
      if (IsDataVisualizedObject(&t)) {
        ShowDataVisualizationAlert(false);
        break;
      }
    for (KDObjectHandle t : targets) ApplyToChosenObject(t, state);
  } else {
    gSDK->RecordObjectBeforeChange(h);
    // A selected part of a wall stands for every object of the wall the
    // host lets the tool work on.
    TXGenericArray<KDObjectHandle> parts;
    if (wallPart && gSDK->IsObjectSelected(sub)) gSDK->GetWallSubObjects(h, parts);
    if (parts.GetSize()) {
      for (size_t i = 0; i < parts.GetSize(); ++i)
        if (const KDObjectHandle part = parts.GetAt(i); IsDataVisualizedObject(&part)) {
          ShowDataVisualizationAlert(false);
          break;
        }
      // JD_CheckHandle is the call-back's request 2004 answering true when
      // the host answers 0, the operation also known as CallBack2004IsZero.
      for (size_t i = 0; i < parts.GetSize(); ++i)
        if (JD_CheckHandle(parts.GetAt(i), 80)) ApplyToObject(parts.GetAt(i), state, false);
    } else {
      KDObjectHandle target = wallPart ? sub : h;
      if (IsDataVisualizedObject(&target)) ShowDataVisualizationAlert(false);
      ApplyToObject(target, state, false);
    }
  }
  if (state.slabThicknessAlert) gSDK->ShowErrorAlert(Keyed("SlabThicknessAlert"), TXString());
  if (state.roofThicknessAlert) gSDK->ShowErrorAlert(Keyed("RoofThicknessAlert"), TXString());
  if (state.styledObjectAlert) gSDK->ShowErrorAlert(Keyed("StyledObjectAlert"), TXString());
  state.slabThicknessAlert = state.roofThicknessAlert = state.styledObjectAlert = 0;
  RunStyleRequests(h, state);
  gSDK->EndUndoEvent();
  if (state.lockedHit == 1) gSDK->ShowInfoMessage(Text(11001, 6));
}

void Click(EyedropperState& state) {
  state.otherDocumentReported = 0;
  state.soundOn = HostByte(18, 0);
  if (!HasEnabledCategory(state.current)) {
    OpenSettingsDialog(&state);
    return;
  }
  KDObjectHandle h = nullptr, sub = nullptr;
  int16_t part = 0;
  gSDK->GetObjectUnderCursor(h, part, sub);
  const bool pickUp = gSDK->GetModeGroupValue(1) == 1;
  if (!h) {
    gSDK->ShowInfoMessage(Text(11001, pickUp ? 1 : 2));
    return;
  }
  KDObjectHandle source = IsWallObject(h) && part == 6 && sub ? sub : h;
  if (state.soundOn) PlayToolSound(SoundResourceFor(pickUp, HostByte(88, 0)));
  if (pickUp) {
    if (IsDataVisualizedObject(&source)) ShowDataVisualizationAlert(true);
    PickUpFromObject(source, state);
    return;
  }
  PutDown(h, part, sub, state);
}

// The help texts of the mode in force: string 3 (pick-up) or 4 of list 11000.
// At set-up an empty mode text leaves the host's help alone; a mode change
// always replaces it.
void ModeHelp(int32_t mode, bool evenWhenEmpty) {
  const TXString text = Text(11000, int16_t(mode + 2));
  if (evenWhenEmpty || !text.IsEmpty()) gSDK->SetToolHelpText(text, Text(11000, 2));
}

void FillSetPullDown(const EyedropperState& state) {
  const int16_t count = FillModeBarSetList();
  if (state.current.setIndex >= 0 && state.current.setIndex < count)
    gSDK->SetModeBarPullDownIndex(3, state.current.setIndex);
}

int32_t SetUp(EyedropperState& state) {
  if (WriteDefaultSettingsSet(BuiltInSetName(true), false)) WriteDefaultSettingsSet(BuiltInSetName(false), true);
  TXStringArray images;
  images.Append(TXString("YDCorestage/Eyedropper/Mode1.png"));
  images.Append(TXString("YDCorestage/Eyedropper/Mode2.png"));
  gSDK->AddModeBarRadioGroup(state.putDownAtStart ? 2 : 1, images, 0);
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  const int32_t mode = gSDK->GetModeGroupValue(1);
  gSDK->AddModeBarPullDown(Text(11005, 101));
  Yardlow::SModeBarButtonHelp help[4] = {{Text(11000, 3), TXIndexedResourceString(200), 0},
                                         {Text(11000, 4), TXIndexedResourceString(201), 0},
                                         {Text(11000, 5), TXIndexedResourceString(202), 2},
                                         {Text(11000, 6), TXIndexedResourceString(203), 5}};
  gSDK->SetModeBarHelpTexts(help, 4);
  FillSetPullDown(state);
  ModeHelp(mode, false);
  if (!state.defaultsCaptured) {
    // The document's defaults, each by its category, as a pick-up from the
    // defaults reads them.
    PickUpFromDefaults(&state);
    state.defaultsCaptured = 1;
    state.lockedHit = 0;
  }
  state.modeBarBuilt = 1;
  return 17004;
}

int32_t Flip(int32_t value) { return value == 2 ? 1 : 2; }
bool SecondKeyDown() {
  bool first = false, second = false, third = false;
  gSDK->GetModifierKeyStates(first, second, third);
  return second;
}

void SetDown(EyedropperState* state) {
  if (state) {
    if (SecondKeyDown() && state->modeBarBuilt) gSDK->SetModeGroupValue(1, Flip(gSDK->GetModeGroupValue(1)));
    state->modifierHeld = 0;
    state->modeBarBuilt = 0;
  }
  gSDK->DefaultToolGetCursor();
}

void ChooseSet(EyedropperState& state) {
  const int32_t index = gSDK->GetModeGroupValue(3);
  const std::vector<TXString> entries = SettingsSetEntries();
  if (index >= 0 && size_t(index) < entries.size()) state.current.setIndex = int16_t(index);
  if (state.current.setIndex < 0 || size_t(state.current.setIndex) >= entries.size()) return;
  const TXString& entry = entries[size_t(state.current.setIndex)];
  if (entry.Compare(UnsavedSetLabel()) == 0) {
    for (int i = 0; i < 3; ++i) state.current.words[i] = state.dialog.words[i];
    return;
  }
  // A set that cannot be read leaves the fresh record as it was made, and
  // its bits stand all the same.
  CategoryChecks checks;
  ReadSettingsSet(StripAngleBrackets(entry), checks);
  ApplyChecks(checks, state.current);
}

void ModeChange(ToolModeMessage& message, EyedropperState& state) {
  switch (message.fGroup) {
    case 1: {
      const int32_t value = gSDK->GetModeGroupValue(1);
      state.putDownAtStart = value == 2;
      ModeHelp(value == 2 ? 2 : 1, true);
      WritePreferenceNumber(value, TXString(kToolPreferenceCategory), TXString(kModeKey));
      break;
    }
    case 2: OpenSettingsDialog(&state); break;
    case 3: ChooseSet(state); break;
    default: break;
  }
}

void GetToolCursorImage(int16_t mode, TXString& image) {
  KDObjectHandle h = nullptr, sub = nullptr;
  int16_t part = 0;
  gSDK->GetObjectUnderCursor(h, part, sub);
  gSDK->DefaultToolGetCursor();
  uint8_t highlight = 0;
  if (h && gSDK->GetHostVariable(1007, &highlight) && highlight) {
    // A wall highlights its part under the cursor when the host offers one.
    KDObjectHandle shown = h;
    if (IsWallObject(h)) {
      int32_t index = -1;
      gSDK->HostRequest(4120, &index, &index);
      if (index != -1 && gSDK->HostRequest(4122, &index, nullptr)) {
        KDObjectHandle part = nullptr;
        gSDK->HostRequest(4121, &index, &part);
        shown = part;
      }
    }
    gSDK->HighlightObject(shown);
  }
  const bool pickUp = mode == 1;
  image = TXString(h ? (pickUp ? "YDCorestage/Eyedropper/Cursors/empty.png" : "YDCorestage/Eyedropper/Cursors/pour.png")
                    : (pickUp ? "YDCorestage/Eyedropper/Cursors/full.png" : "YDCorestage/Eyedropper/Cursors/bucket.png"));
}

void CursorQuery(ToolMessage* message, EyedropperState& state) {
  int32_t value = gSDK->GetModeGroupValue(1);
  const bool held = SecondKeyDown();
  bool changed = false;
  if (held != (state.modifierHeld != 0)) {
    state.modifierHeld = held;
    value = Flip(value);
    changed = true;
  }
  if (auto* cursor = dynamic_cast<ToolGetCursorMessage*>(message)) GetToolCursorImage(int16_t(value), cursor->fCursorSpec);
  if (changed && state.modeBarBuilt) gSDK->SetModeGroupValue(1, value);
}

}  // namespace

uint16_t SoundResourceFor(bool pickUp, uint8_t volume) {
  const int v = volume == 255 ? 0 : volume;
  // Volumes from 243 up round to level 10, past the ten clips of a kind:
  // the loudest clip but one is the last that plays.
  int level = int(RoundToNearest(v / 25.5));
  if (level > 9) level = 9;
  return uint16_t((pickUp ? 1004 : 1014) + level);
}

int32_t HandleToolEvent(ToolMessage* message, EyedropperState* state) {
  if (!message) return 0;
  switch (message->fAction) {
    case 3: return state ? SetUp(*state) : 17004;
    case 4: SetDown(state); return 0;
    case 7:
      if (state) ModeChange(*static_cast<ToolModeMessage*>(message), *state);
      return 0;
    case 8:
      if (state) OpenSettingsDialog(state);
      return 0;
    case 100:
      if (state) Click(*state);
      return 0;
    case 105: return gSDK->DefaultToolStatus();
    case 116: return 11;
    case 121:
      if (state) CursorQuery(message, *state);
      return 0;
    default: return 0;
  }
}

}  // namespace Attrpicker
