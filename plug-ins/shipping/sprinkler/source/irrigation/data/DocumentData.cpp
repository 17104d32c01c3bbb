// The irrigation data of each document ('irsx' on the drawing header): the
// settings, the sizing lists, the class settings and the unit selections,
// and the service's following of the active document.
#include "data/DocumentData.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "data/AutoClass.h"
#include "data/IrrigationUnits.h"
#include "tools/DocumentUnits.h"
#include "ydfc/tools/DataSerializerSimple.h"

namespace Irrigation::Data {

using YDFC::Tools::YDDataSerializerSimple;
using Path = YDDataSerializerSimple::Path;

namespace {

// These numbers are the stored layout. Below the settings group, subgroup -1 holds the plain
// settings, 1000 and 1001 the sizing lists, and the small numbers the class settings by kind;
// below the units group the subgroup is the unit kind. Changing one cuts off the data of existing
// documents.
constexpr int16_t kSettingsGroup = 8192;
constexpr int16_t kUnitsGroup = 4096;
constexpr int16_t kMainLineList = 1000;
constexpr int16_t kLateralLineList = 1001;
const Path kSettings{kSettingsGroup, -1};
// Unit lists are short; a stored index beyond this is damaged data.
constexpr int32_t kMaxStoredUnitIndex = 64;

KDObjectHandle DrawingHeader() { return gSDK ? gSDK->GetDrawingHeader() : nullptr; }

// The class-setting subgroups read back from a document (2 is written but
// not read).
bool ReadsClassSetting(int kind) { return kind != 2; }

}  // namespace

// The key numbers here, in SaveSettingsToDocument and in TranslateData describe one layout and
// must be changed together.
void CIrrigationUnitsImpl::ReadDocumentSettings(YDDataSerializerSimple& data) {
  // An absent key leaves the current value (the readers leave their output).
  CIrrigationSettings& s = fSettings;
  auto real = [&data](size_t key, double& v) { v = data.GetDouble(kSettings, key, double(v)); };
  auto text = [&data](size_t key, TXString& v) { v = data.GetText(kSettings, key, TXString(v)); };
  s.automaticIDStyle = data.GetInt16(kSettings, 1, int16_t(s.automaticIDStyle));
  // Keys 2 to 5 hold the first four class names; the fifth has key 24, as the keys from 6 on
  // belong to other settings.
  for (int level = 0; level < 4; ++level) text(size_t(2 + level), fCoverageClassNames[level]);
  s.arrayMode = data.GetInt16(kSettings, 6, int16_t(s.arrayMode));
  for (int m = 0; m < 5; ++m) real(size_t(7 + m), s.arrayModeValues[m]);
  s.displayDesignedInfo = data.GetBool(kSettings, 12, bool(s.displayDesignedInfo));
  real(13, s.errorFactor);
  real(14, s.maxPressVariation);
  CPipeDef* lines[2] = {&s.mainLine, &s.lateralLine};
  for (int l = 0; l < 2; ++l) {
    // Four keys for each line: 15 to 18 for the main line, 19 to 22 for the lateral line, which
    // leaves 23 for the drip tubing.
    size_t k = size_t(15 + 4 * l);
    text(k, lines[l]->pipeType);
    real(k + 1, lines[l]->maxVelocity);
    real(k + 2, lines[l]->trenchDepth);
    real(k + 3, lines[l]->sleeveDiameter);
  }
  real(23, s.dripTubing.trenchDepth);
  text(24, fCoverageClassNames[4]);
  text(25, s.dripTubing.pipeType);

  int16_t lists[2] = {kMainLineList, kLateralLineList};
  for (int l = 0; l < 2; ++l) {
    std::vector<double>& list = lines[l]->sizingList;
    // Unlike the other settings, a list absent from the document ends up empty rather than keeping
    // its current values.
    list.clear();
    Path p{kSettingsGroup, lists[l]};
    // The first missing index ends the list, while a zero entry is only left out: 0.5, 0, 1 is
    // read as 0.5, 1.
    for (size_t i = 0; data.HasValue(p, i); ++i) {
      double v = data.GetDouble(p, i, double(0.0));
      if (!IsNearlyZero(v)) list.push_back(v);
    }
  }
  for (int kind = 0; kind < kAutoClassKindCount; ++kind) {
    if (!ReadsClassSetting(kind)) continue;
    Path p{kSettingsGroup, int16_t(kind)};
    // Leaving before the lookup below matters, because that lookup creates an entry and the save
    // writes each entry it finds.
    if (!data.HasValue(p, 0)) continue;
    CKindClassSetting& setting = fClassSettings[kind];
    setting.enabled = data.GetBool(p, 0, false);
    setting.name = data.GetText(p, 1, TXString());
  }
}

// Answers whether defaults are needed (as the last stored selection says).
bool CIrrigationUnitsImpl::ReadDocumentUnits(YDDataSerializerSimple& data) {
  bool needDefaults = false;
  // Slot 0 is not used, and the first group without a kind ends the groups.
  for (int32_t c = 1; c < kUnitGroupSlots && fGroups[c].kind != 0; ++c) {
    Path p{kUnitsGroup, int16_t(c)};
    if (!data.HasValue(p, 0)) continue;
    CUnitDef stored;
    int32_t precision = data.GetInt32(p, 0, int32_t(2));
    int64_t index = int64_t(data.GetBytes8(p, 1, uint64_t(0)));
    stored.name = data.GetText(p, 2, TXString());
    stored.metric = data.GetBool(p, 3, true);
    stored.unitsPerX = data.GetDouble(p, 4, double(1.0));
    stored.formulaToUnit = data.GetText(p, 5, TXString());
    stored.formulaFromUnit = data.GetText(p, 6, TXString());
    // A formula counts only when both directions are present; otherwise the unit needs a factor
    // other than zero.
    stored.hasFormula = !stored.formulaToUnit.IsEmpty() && !stored.formulaFromUnit.IsEmpty();
    if (stored.name.IsEmpty() || (IsNearlyZero(stored.unitsPerX) && !stored.hasFormula)) {
      needDefaults = true;
      continue;
    }
    // A usable selection withdraws an earlier request for defaults: a bad group 3 followed by a
    // good group 5 leaves false, unless a later group asks again.
    needDefaults = false;
    CUnitGroup& group = fGroups[c];
    int32_t match = -1;
    for (int32_t j = 0; !group.Unit(j).name.IsEmpty(); ++j) {
      const CUnitDef& u = group.Unit(j);
      // The name is not compared, so a unit stored under another name still finds its present
      // counterpart. The stored index is not consulted either when a match is found.
      if (group.precision == precision && DoublesAreNearlyEqual(u.unitsPerX, stored.unitsPerX) &&
          u.formulaToUnit == stored.formulaToUnit && u.formulaFromUnit == stored.formulaFromUnit) {
        match = j;
        break;
      }
    }
    if (match >= 0) {
      // Only the kinds from kUnitDimSize to kUnitVelocity have a current selection; for the others
      // the match just ends the work.
      if (c >= kUnitDimSize && c <= kUnitVelocity) fCurrent[c] = match;
      continue;
    }
    // A damaged index (below 0 or past any unit list) would grow the list
    // without bound: it names no unit slot and the defaults are taken.
    if (index < 0 || index > kMaxStoredUnitIndex) {
      needDefaults = true;
      continue;
    }
    int32_t slot = int32_t(index);
    const CUnitDef& there = group.Unit(slot);
    // The alternatives are not stored in the document, so they are carried over from a unit of the
    // same name. This must precede SetUnit, which replaces the unit that the reference names.
    if (!there.name.IsEmpty() && there.name == stored.name) stored.alternatives = there.alternatives;
    group.SetUnit(slot, stored);
    group.precision = precision;
    if (c >= kUnitDimSize && c <= kUnitVelocity) fCurrent[c] = slot;
  }
  return needDefaults;
}

// Takes for each selectable kind the first unit of the document's measuring system, or the first
// one there marked as default. In a metric document with inch (default), mm and cm (default), inch
// is skipped, mm is taken for the moment and cm replaces it. The result is stored in the document
// at once.
void CIrrigationUnitsImpl::ChooseDefaults(bool reset) {
  ReadSettingsFile();
  for (int32_t c = kUnitDimSize; c <= kUnitVelocity; ++c) fCurrent[c] = 0;
  bool metric = Tools::IsDocumentMetric();
  for (int32_t c = 1; c < kUnitGroupSlots && fGroups[c].kind != 0; ++c) {
    bool selectable = c >= kUnitDimSize && c <= kUnitVelocity;
    CUnitGroup& group = fGroups[c];
    bool chosen = false;
    for (int32_t j = 0; !group.Unit(j).name.IsEmpty(); ++j) {
      const CUnitDef& u = group.Unit(j);
      if (selectable && u.metric != metric) continue;
      if (!chosen || u.isDefault) {
        if (selectable) fCurrent[c] = j;
        chosen = true;
        if (u.isDefault) break;
      }
    }
    if (selectable) {
      // An empty custom slot starts as a copy of the chosen unit; a custom unit that already has a
      // name is kept.
      int32_t slot = CustomSlotOf(c);
      if (group.Unit(slot).name.IsEmpty()) {
        CUnitDef copy = group.Unit(fCurrent[c]);
        SetCustomUnit(c, copy);
      }
    }
    // Kinds without a selection store their unit 0.
    StoreUnitSelection(c, selectable ? fCurrent[c] : 0, reset);
  }
}

// Reads the document's data when the active drawing header differs from the one last read, or
// always when forced. A reset reads nothing from the document: it drops the class settings in
// memory and stores default units with undo.
void CIrrigationUnitsImpl::SyncWithDocument(bool force, bool reset) {
  KDObjectHandle header = DrawingHeader();
  if (reset) {
    fClassSettings.clear();
    ChooseDefaults(true);
    return;
  }
  // With no header linked yet the test fails, so the first call goes on to read.
  if (!force && fDocumentLink && fDocumentLink == header) return;
  fDocumentLink = header;
  // The block ends the reading serializer before ChooseDefaults runs, which opens others on the
  // same header and tag to store its selections.
  bool needDefaults;
  {
    YDDataSerializerSimple data(header, kDocumentDataTag);
    needDefaults = !data.Load();
    if (!needDefaults) {
      ReadDocumentSettings(data);
      needDefaults = ReadDocumentUnits(data);
    }
  }
  if (needDefaults) ChooseDefaults(false);
}

// Writes the seven keys that ReadDocumentUnits reads for one kind. A missing header or a kind
// outside the slots is ignored.
void CIrrigationUnitsImpl::StoreUnitSelection(int32_t kind, int32_t unit, bool undoable) {
  KDObjectHandle header = DrawingHeader();
  if (!header || kind <= 0 || kind >= kUnitGroupSlots) return;
  YDDataSerializerSimple data(header, kDocumentDataTag);
  // Loaded first because the settings and the other unit kinds share this tag. The result is not
  // needed: a document without data simply receives its first keys.
  data.Load();
  const CUnitGroup& group = fGroups[kind];
  const CUnitDef& u = group.Unit(unit);
  Path p{kUnitsGroup, int16_t(kind)};
  data.SetInt32(p, 0, group.precision);
  // The sign survives the conversion and its reverse on reading, where a negative index is
  // refused.
  data.SetBytes8(p, 1, uint64_t(int64_t(unit)));
  data.SetText(p, 2, u.name);
  data.SetBool(p, 3, u.metric);
  data.SetDouble(p, 4, u.unitsPerX);
  data.SetText(p, 5, u.formulaToUnit);
  data.SetText(p, 6, u.formulaFromUnit);
  data.Save(undoable);
}

// Stores the settings, sizing lists and class settings in the layout ReadDocumentSettings expects.
// Units are not written here; StoreUnitSelection does that.
void CIrrigationUnitsImpl::SaveSettingsToDocument() {
  KDObjectHandle header = DrawingHeader();
  if (!header) return;
  YDDataSerializerSimple data(header, kDocumentDataTag);
  data.Load();
  const CIrrigationSettings& s = fSettings;
  // ReadDocumentSettings does not read key 0.
  data.SetDouble(kSettings, 0, 0.0);
  data.SetInt16(kSettings, 1, int16_t(s.automaticIDStyle));
  for (int level = 0; level < 4; ++level) data.SetText(kSettings, size_t(2 + level), fCoverageClassNames[level]);
  data.SetInt16(kSettings, 6, int16_t(s.arrayMode));
  for (int m = 0; m < 5; ++m) data.SetDouble(kSettings, size_t(7 + m), s.arrayModeValues[m]);
  data.SetBool(kSettings, 12, s.displayDesignedInfo);
  data.SetDouble(kSettings, 13, s.errorFactor);
  data.SetDouble(kSettings, 14, s.maxPressVariation);
  const CPipeDef* lines[2] = {&s.mainLine, &s.lateralLine};
  for (int l = 0; l < 2; ++l) {
    size_t k = size_t(15 + 4 * l);
    data.SetText(kSettings, k, lines[l]->pipeType);
    data.SetDouble(kSettings, k + 1, lines[l]->maxVelocity);
    data.SetDouble(kSettings, k + 2, lines[l]->trenchDepth);
    data.SetDouble(kSettings, k + 3, lines[l]->sleeveDiameter);
  }
  data.SetDouble(kSettings, 23, s.dripTubing.trenchDepth);
  data.SetText(kSettings, 24, fCoverageClassNames[4]);
  data.SetText(kSettings, 25, s.dripTubing.pipeType);
  int16_t lists[2] = {kMainLineList, kLateralLineList};
  for (int l = 0; l < 2; ++l) {
    Path p{kSettingsGroup, lists[l]};
    // The subgroup holds exactly the current list afterwards.
    data.ClearGroup(p);
    // Without the clearing, a list cut from five sizes to three would leave indices 3 and 4
    // behind, and the reader would take them as part of it.
    const std::vector<double>& list = lines[l]->sizingList;
    for (size_t i = 0; i < list.size(); ++i) data.SetDouble(p, i, list[i]);
  }
  for (const auto& [kind, setting] : fClassSettings) {
    Path p{kSettingsGroup, int16_t(kind)};
    data.SetBool(p, 0, setting.enabled);
    data.SetText(p, 1, setting.name);
  }
  // Saved with undo, as a reset of the units is.
  data.Save(true);
}

// The translator --------------------------------------------------------

bool EmptyPassedData(YDFC::Tools::DataPair& pair) {
  pair = YDFC::Tools::DataPair();
  return false;
}

bool CDocumentIrrigationTranslate::PassDataThrough(YDFC::Tools::DataPair& pair) { return EmptyPassedData(pair); }

bool CDocumentIrrigationTranslate::PassTreeThrough(YDFC::Tools::DataPair& pair) { return EmptyPassedData(pair); }

void CDocumentIrrigationTranslate::GetTranslatedTags(std::vector<int32_t>& tags) { tags.push_back(kDocumentDataTag); }

int32_t CDocumentIrrigationTranslate::GetTranslationMode(int32_t) { return 1; }

// Converts exactly the text keys of the layout: class names (2 to 5 and 24) and pipe types (15, 19
// and 25). A new text setting needs its key added here, or its text stays unconverted in older
// documents.
void CDocumentIrrigationTranslate::TranslateData(int32_t, YDDataSerializerSimple& data) {
  for (size_t key : {2, 3, 4, 5, 15, 19, 24, 25})
    if (data.HasValue(kSettings, key)) data.ConvertText(kSettings, key);
  for (int kind = 0; kind < kAutoClassKindCount; ++kind) {
    if (kind == 2) continue;
    Path p{kSettingsGroup, int16_t(kind)};
    // Key 0 of a class setting is a flag, so only the name under key 1 is converted.
    if (data.HasValue(p, 1)) data.ConvertText(p, 1);
  }
  for (int16_t c = 1; c <= 9; ++c) {
    Path p{kUnitsGroup, c};
    // The unit's name and its two formulas; its other keys are numbers and a flag.
    for (size_t key : {2, 5, 6})
      if (data.HasValue(p, key)) data.ConvertText(p, key);
  }
}

}  // namespace Irrigation::Data
