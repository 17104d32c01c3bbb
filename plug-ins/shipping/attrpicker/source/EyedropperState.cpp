// The state's initialisation and release, the preferences, and the object
// kinds the transfer asks about.
#include <cstdlib>
#include <string>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IDataVisualization.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"

namespace Attrpicker {

namespace {

// The record that requests 3652 and 3653 carry.
struct PreferenceRecord {
  // One layout serves both directions: a read gets its answer in value, while a write passes the
  // text in it.
  TXString category, key, value;
};


}  // namespace

// The fallback comes back for a null handle, for a property the host does not answer, and for a
// value of another type.
int16_t Int16Property(KDObjectHandle h, int16_t property, int16_t fallback) {
  TaggedValueRecord v;
  if (!h || !gSDK->GetObjectProperty(h, property, &v)) return fallback;
  int16_t out = fallback;
  // The type decides how many raw bytes are read, so it is checked first. A long is narrowed to
  // its low 16 bits: 65537 gives 1.
  if (v.type == kTaggedShort || v.type == kTaggedLong || v.type == kTaggedBool)
    out = v.type == kTaggedLong ? int16_t(*reinterpret_cast<const int32_t*>(v.value))
                                : *reinterpret_cast<const int16_t*>(v.value);
  return out;
}

// When the request fails, value keeps what the caller put there.
bool ReadPreferenceNumber(double& value, const TXString& category, const TXString& key) {
  PreferenceRecord r{category, key, TXString()};
  if (!gSDK->HostRequest(3653, &r, nullptr)) return false;
  gSDK->ParseNumber(1, r.value, value);
  return true;
}

bool IsStyleTransferEnabled(const EyedropperState& state) { return IsOn(state.current, kWallSlabRoofStyle); }

// Without a stored preference the flag is left true and the result is false, so a caller with its
// own default must test the result. A stored 1 means on; 0 or 2 means off.
bool ReadPreferenceFlag(bool& flag, const TXString& category, const TXString& key) {
  flag = true;
  double number = 0;
  if (!ReadPreferenceNumber(number, category, key)) return false;
  flag = number == 1;
  return true;
}

void WritePreferenceNumber(double value, const TXString& category, const TXString& key) {
  TXString text;
  JD_FormatNumber(gHostCallBack, 1, 1, 0, value, text);
  PreferenceRecord r{category, key, text};
  gSDK->HostRequest(3652, &r, nullptr);
}

void WritePreferenceFlag(bool flag, const TXString& category, const TXString& key) {
  WritePreferenceNumber(flag ? 1 : 0, category, key);
}

// Uses the same table and keys as InitEyedropperState, so what is written here is what the next
// initialisation reads.
void WriteCategoryPreferences(const CategorySelection& s) {
  for (const CategoryRow& r : kCategories)
    WritePreferenceFlag(IsOn(s, r.byte), TXString(kPreferenceCategory), TXString(r.preferenceKey));
}

// The picked record is overwritten without freeing its handles, so a state that already owns
// duplicates must go through ReleaseEyedropperState first.
void InitEyedropperState(EyedropperState& state) {
  const TXString category(kPreferenceCategory);
  for (const CategoryRow& r : kCategories) {
    bool on = true;
    // The result picks the source of the value: a missing preference takes the row's defaultOn,
    // not the true left in on.
    SetOn(state.current, r.byte, ReadPreferenceFlag(on, category, TXString(r.preferenceKey)) ? on : r.defaultOn);
  }
  double index = 0;
  // The fraction is cut off, so a stored 2.9 selects set 2.
  state.current.setIndex = ReadPreferenceNumber(index, category, TXString(kSelectedSetIndexKey)) ? int16_t(long(index)) : 0;
  // Copied after the categories and the set index are filled, so the dialog starts with what the
  // transfer obeys.
  state.dialog = state.current;
  double mode = 1;
  // A missing mode or a stored 1 gives 0; another number, such as 2, gives 1.
  state.putDownAtStart =
      ReadPreferenceNumber(mode, TXString(kToolPreferenceCategory), TXString(kModeKey)) && mode != 1 ? 1 : 0;
  state.picked = PickedRecord{};
}

// The three frees find their handles in the picked record, so it is reset only after them;
// resetting it earlier would lose the owned duplicates.
void ReleaseEyedropperState(EyedropperState& state) {
  FreeStructurePicks(state.picked);
  ReleaseViewport(state.picked);
  FreePickedRecords(state.picked);
  state.picked = PickedRecord{};
}

bool IsWallObject(KDObjectHandle h) { return h && IsOneOf(gSDK->GetObjectType(h), 68, 89); }
bool IsSlabObject(KDObjectHandle h) {
  // Type 86 covers plug-in objects of many kinds, so property 1165 must also match. The fallback 0
  // makes an unanswered property count as no slab.
  return h && gSDK->GetObjectType(h) == 86 && Int16Property(h, 1165, 0) == 459;
}
bool IsRoofObject(KDObjectHandle h) {
  if (!h) return false;
  const int16_t type = gSDK->GetObjectType(h);
  // Type 83 is enough by itself, but type 71 counts only when property 172 is 1.
  return type == 83 || (type == 71 && Int16Property(h, 172, 0) == 1);
}

bool TakesMarkers(KDObjectHandle h) {
  TaggedValueRecord v;
  return h && gSDK->GetObjectVariable(h, 10, &v) && v.value[0] != 0;
}

bool TakesObjectColors(KDObjectHandle h) { return h && !IsOneOf(gSDK->GetObjectType(h), 67, 85); }

bool TakesOpacity(KDObjectHandle) { return true; }

bool IsTextObject(KDObjectHandle h) { return h && gSDK->GetObjectType(h) == 10; }

// The readers answer true when they read.
bool GetLineMarker(KDObjectHandle h, SMarkerStyle& marker, bool& visible, bool atStart) {
  // On false, marker and visible are left as the caller had them.
  if (!TakesMarkers(h)) return false;
  if (atStart)
    gSDK->GetStartMarker(h, marker, visible);
  else
    gSDK->GetEndMarker(h, marker, visible);
  return true;
}

bool GetObjectColorsChecked(KDObjectHandle h, ColorRecord& colors) {
  if (!TakesObjectColors(h)) return false;
  gSDK->GetObjectColors(h, colors);
  return true;
}

// A source that is gone, or that belongs to another document, is forgotten
// for good: the stored handle becomes 0.
KDObjectHandle ValidSource(EyedropperState& state) {
  if (!state.picked.source) return nullptr;
  auto h = reinterpret_cast<KDObjectHandle>(uintptr_t(state.picked.source));
  // The document is compared first, so the host is asked about the handle only while the pick-up's
  // document is the current one.
  if (state.picked.sourceDocument == gSDK->GetDrawingHeader() && gSDK->IsObjectInDocument(h)) return h;
  state.picked.source = 0;
  return nullptr;
}

// A visualisation governs the object unless the service is off or answers
// the entry of an object nothing governs (kind 7, detail 4).
bool IsDataVisualizedObject(const KDObjectHandle* object) {
  KDObjectHandle h = object ? *object : nullptr;
  void* out = nullptr;
  if (!h || JD_YDQueryInterface(IID_IDataVisualization, &out) != 0 || !out) return false;
  auto* service = static_cast<IDataVisualization*>(out);
  bool governed = false;
  if (service->IsVisualizationOn()) {
    DataVisualizationEntry entry;
    // The object's entry decides when there is one: kind 7 with detail 3 still counts as governed.
    // Without an entry the service's plain yes or no is used.
    if (service->GetObjectEntry(h, entry))
      governed = !(entry.kind == 7 && entry.detail == 4);
    else
      governed = service->IsObjectVisualized(h);
  }
  // The query handed over a counted interface, so both outcomes above run through this release.
  service->Release();
  return governed;
}

}  // namespace Attrpicker
