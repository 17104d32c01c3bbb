// "IrrigationUnits.xml" and "IrrigationSettings.xml" of folder 198, and the
// settings getters.
#include <cstdio>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/IrrigationUnits.h"
#include "tools/ConfigValues.h"
#include "tools/DocumentUnits.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/XMLPathReader.h"

namespace Irrigation::Data {

namespace {

constexpr int32_t kSettingsFolder = 198;

// Builds a path with an index in it, such as "UnitDef[3]/". A result over 255 characters is cut to
// fit the buffer and still ends properly.
TXString Format(const char* pattern, int value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return TXString(buffer);
}

// The text goes into the pattern unescaped, so a quote character in it would end the quoted part
// of a path early. The callers pass fixed type and mode names.
TXString Format(const char* pattern, const char* text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, pattern, text);
  return TXString(buffer);
}

bool IsYes(const TXString& text) { return text == "true" || text == "yes"; }

TXString Trimmed(TXString text) {
  text.Trim();
  return text;
}

TXString UnitName(const TXString& key) {
  std::string k = key.GetStdString();
  return TXModuleStringResource("UnitNames", k.c_str(), 2);
}

// A flag text: "true" or "yes", else a non-zero integer.
bool FlagText(const TXString& text) { return IsYes(text) || text.atoi() != 0; }

}  // namespace

// Walks the groups by index and replaces a whole entry of fGroups for each group it accepts; kinds
// the file does not mention keep their entry. Returns true only when at least one group was
// stored, so a file that opens but yields nothing reports the same as one that does not open.
bool CIrrigationUnitsImpl::ReadUnitsFile() {
  YDFC::Tools::CXMLPathReader file;
  if (!file.Open(Tools::FindApplicationFile(kSettingsFolder, "IrrigationUnits.xml").Get())) return false;
  bool taken = false;
  for (int g = 0;; ++g) {
    YCOMPtr<Yardlow::Filing::IXMLFileNode> group;
    // The first index without a node ends the walk, as no count is stored.
    if (!file.FindNode(Format("Units/Group[%d]", g), group)) break;
    TXString type, precisionText;
    file.GetNodeAttribute(group.Get(), "$type", type);
    file.GetNodeAttribute(group.Get(), "$precision", precisionText);
    int32_t kind = UnitKindFromTypeName(type);
    // A type name that maps to no kind skips this group only; later groups are still read.
    if (kind == 0) continue;
    CUnitGroup fresh;
    fresh.kind = kind;
    fresh.precision = 2;
    bool lastValid = false;
    for (int j = 0;; ++j) {
      // The index restarts with each group, and the path is relative to the group node. An empty
      // or missing name ends the list of units.
      TXString unitPath = Format("UnitDef[%d]/", j);
      TXString key = file.GetNodeValue(group.Get(), unitPath + "$name", "");
      if (key.IsEmpty()) break;
      CUnitDef unit;
      unit.isDefault = IsYes(file.GetNodeValue(group.Get(), unitPath + "$default", ""));
      unit.name = UnitName(key);
      int32_t index = UnitIndexFromKey(kind, key);
      TXString perX = Trimmed(file.GetNodeValue(group.Get(), unitPath + "UnitsPerX", ""));
      TXString metric = Trimmed(file.GetNodeValue(group.Get(), unitPath + "Metric", ""));
      TXString toUnit = file.GetNodeValue(group.Get(), unitPath + "FormulaToUnit", "");
      TXString fromUnit = file.GetNodeValue(group.Get(), unitPath + "FormulaFromUnit", "");
      unit.unitsPerX = perX.atof();
      bool valid;
      // A pair of formulas takes precedence and makes the unit valid even without UnitsPerX. One
      // formula alone does not count: the unit then needs a UnitsPerX that is present and not
      // about zero, since "0" gives no usable factor.
      if (!toUnit.IsEmpty() && !fromUnit.IsEmpty()) {
        unit.hasFormula = true;
        unit.formulaToUnit = toUnit;
        unit.formulaFromUnit = fromUnit;
        valid = true;
      } else {
        valid = !perX.IsEmpty() && !IsNearlyZero(unit.unitsPerX);
      }
      // An alternative needs a name, a factor and at least one bound. The first one that lacks any
      // of these ends the list, so complete ones after it are not read.
      for (int a = 0;; ++a) {
        TXString altPath = unitPath + Format("Alternative[%d]/", a);
        TXString altKey = file.GetNodeValue(group.Get(), altPath + "$name", "");
        TXString factor = file.GetNodeValue(group.Get(), altPath + "Factor", "");
        if (altKey.IsEmpty() || factor.IsEmpty()) break;
        TXString lesser = file.GetNodeValue(group.Get(), altPath + "Lesser", "");
        TXString greater = file.GetNodeValue(group.Get(), altPath + "Greater", "");
        if (lesser.IsEmpty() && greater.IsEmpty()) break;
        CUnitAlternative alt;
        alt.name = UnitName(altKey);
        // Falls back on the key from the file, so an alternative without a resource text still has
        // a name to show.
        if (alt.name.IsEmpty()) alt.name = altKey;
        alt.factor = factor.atof();
        // The flags tell a missing bound from a bound of 0, since atof gives 0 for an empty text
        // as well.
        alt.hasLesser = !lesser.IsEmpty();
        alt.lesser = lesser.atof();
        alt.hasGreater = !greater.IsEmpty();
        alt.greater = greater.atof();
        unit.alternatives.push_back(alt);
      }
      if (valid) {
        // The precision belongs to the group, so each valid unit sets the same number again: "3"
        // gives 3, and a missing or blank attribute gives 2.
        TXString p = Trimmed(precisionText);
        fresh.precision = p.IsEmpty() ? 2 : p.atoi();
        // A unit without a Metric entry counts as metric; only an entry other than "true" or "yes"
        // turns that off.
        unit.metric = metric.IsEmpty() || IsYes(metric);
        // The slot comes from the unit's key and not from its position in the file, so a skipped
        // unit does not shift the ones after it.
        fresh.SetUnit(index, unit);
      }
      lastValid = valid;
    }
    // A group without any named unit leaves lastValid false and so does not displace what fGroups
    // already holds.
    if (lastValid) {
      fGroups[kind] = fresh;
      taken = true;
    }
  }
  return taken;
}

// Values go straight into fSettings. A missing or empty entry mostly leaves the member as it was;
// the two sizing lists, the identifier style and the array mode are set afresh on each read.
bool CIrrigationUnitsImpl::ReadSettingsFile() {
  YDFC::Tools::CXMLPathReader file;
  if (!file.Open(Tools::FindApplicationFile(kSettingsFolder, "IrrigationSettings.xml").Get())) return false;
  auto value = [&file](const TXString& path) { return file.GetValue(path, ""); };
  TXString t = value("IrrigationSettings/PipeSizing/ErrorFactor");
  if (!t.IsEmpty()) fSettings.errorFactor = ParseValue(kUnitPercent, t);
  t = value("IrrigationSettings/PipeSizing/MaxPressVariation");
  if (!t.IsEmpty()) fSettings.maxPressVariation = ParseValue(kUnitPercent, t);

  // The pointers lead into fSettings, so both loops below fill the main and lateral line
  // definitions in place.
  struct Kind {
    const char* type;
    CPipeDef* def;
  } kinds[] = {{"Main Line", &fSettings.mainLine}, {"Lateral Line", &fSettings.lateralLine}};
  for (const Kind& k : kinds) {
    std::vector<double>& list = k.def->sizingList;
    // Emptied first so that a second read does not append to the first; a missing entry therefore
    // leaves an empty list.
    list.clear();
    TXString text = value(Format("IrrigationSettings/PipeSizing/SizingList[$type='%s']", k.type));
    size_t start = 0;
    // Runs one step past the end so that the last piece is taken without a closing ";". For
    // "20;25;;32" the cuts fall at 2, 5, 6 and 9 and give "20", "25", an empty piece that is
    // skipped, and "32".
    for (size_t i = 0; i <= text.GetLength(); ++i) {
      if (i < text.GetLength() && text.GetAt(i) != u';') continue;
      TXString piece = text.Mid(start, i - start);
      start = i + 1;
      if (piece.IsEmpty()) continue;
      double size = ParseSize(0, piece);
      if (!IsNearlyZero(size)) list.push_back(size);
    }
  }
  for (const Kind& k : kinds) {
    std::string base = Format("IrrigationSettings/PipeDef[$type='%s']/", k.type).GetStdString();
    TXString pipeType = value(TXString(base) + "DefaultPipeType");
    if (!pipeType.IsEmpty()) k.def->pipeType = pipeType;
    TXString v = value(TXString(base) + "MaxVelocity");
    if (!v.IsEmpty()) k.def->maxVelocity = ParseVelocity(0, v);
    v = value(TXString(base) + "DefaultTrenchDepth");
    if (!v.IsEmpty()) k.def->trenchDepth = YDStringConv::GetDimension(v);
    v = value(TXString(base) + "DefaultSleeveDiameter");
    if (!v.IsEmpty()) k.def->sleeveDiameter = YDStringConv::GetDimension(v);
  }
  // Drip tubing has only a pipe type and a trench depth to read, so it stays out of the loop over
  // the two line kinds.
  t = value("IrrigationSettings/PipeDef[$type='Drip Tubing']/DefaultPipeType");
  if (!t.IsEmpty()) fSettings.dripTubing.pipeType = t;
  t = value("IrrigationSettings/PipeDef[$type='Drip Tubing']/DefaultTrenchDepth");
  if (!t.IsEmpty()) fSettings.dripTubing.trenchDepth = YDStringConv::GetDimension(t);

  // Any other text, a missing one included, selects style 0.
  fSettings.automaticIDStyle = value("IrrigationSettings/AutomaticIDStyle") == "AlphaLetters" ? 1 : 0;
  // Stands when the file names no mode or one that kModes does not list.
  fSettings.arrayMode = kArrayOverlap;
  TXString mode = value("IrrigationSettings/ArrayModes/ActiveMode");
  static const char* const kModes[] = {"Fixed", "BestFitByDistance", "BestFitByOverlap", "ByCount"};
  // The stored number is the position plus one: "BestFitByOverlap" at position 2 becomes mode 3.
  for (int m = 0; m < 4; ++m)
    if (mode == kModes[m]) fSettings.arrayMode = m + 1;

  // The order is the index into arrayModeValues. With "Overlap" first, the other four sit at 1 to
  // 4, the same numbers arrayMode receives above. The flag marks values read as lengths; the
  // others are plain numbers.
  static const struct {
    const char* name;
    bool dimension;
  } kValues[] = {{"Overlap", false}, {"Fixed", true}, {"BestFitByDistance", true}, {"BestFitByOverlap", false},
                 {"ByCount", false}};
  for (int m = 0; m < 5; ++m) {
    TXString v = value(Format("IrrigationSettings/ArrayModes/DefaultValues/Value[$mode='%s']", kValues[m].name));
    if (!v.IsEmpty()) fSettings.arrayModeValues[m] = kValues[m].dimension ? YDStringConv::GetDimension(v) : YDFC::Tools::YDStringConv(v).GetValue(0);
  }
  t = value("IrrigationSettings/DisplayDesignedInfo");
  // A present text always decides: "no" is neither "true" nor "yes" and reads as 0, so it switches
  // the setting off.
  if (!t.IsEmpty()) fSettings.displayDesignedInfo = FlagText(t);
  t = value("IrrigationSettings/OffsetAlongSprayDirection");
  if (!t.IsEmpty()) fSettings.offsetAlongSprayDirection = YDStringConv::GetDimension(t);
  t = value("IrrigationSettings/AsyncCalculation");
  if (!t.IsEmpty()) fSettings.asyncCalculation = FlagText(t);
  t = value("IrrigationSettings/AutoCalculation");
  if (!t.IsEmpty()) fSettings.autoCalculation = FlagText(t);
  return false;
}

// Each getter syncs with the document before it reads fSettings. Those that return a reference
// hand out the member itself, so a caller that keeps it sees later changes.
#define YD_SYNCED_GETTER(Type, Name, expr) \
  Type CIrrigationUnitsImpl::Name() {      \
    SyncWithDocument(false, false);        \
    return expr;                           \
  }
YD_SYNCED_GETTER(double, GetErrorFactor, fSettings.errorFactor)
YD_SYNCED_GETTER(double, GetMaxPressVariation, fSettings.maxPressVariation)
YD_SYNCED_GETTER(const CPipeDef&, GetMainLineDef, fSettings.mainLine)
YD_SYNCED_GETTER(const CPipeDef&, GetLateralLineDef, fSettings.lateralLine)
YD_SYNCED_GETTER(const CDripTubingDef&, GetDripTubingDef, fSettings.dripTubing)
YD_SYNCED_GETTER(int32_t, GetAutomaticIDStyle, fSettings.automaticIDStyle)
YD_SYNCED_GETTER(int32_t, GetArrayMode, fSettings.arrayMode)
YD_SYNCED_GETTER(bool, GetDisplayDesignedInfo, fSettings.displayDesignedInfo)
YD_SYNCED_GETTER(double, GetOffsetAlongSprayDirection, fSettings.offsetAlongSprayDirection)
YD_SYNCED_GETTER(bool, GetAsyncCalculation, fSettings.asyncCalculation)
YD_SYNCED_GETTER(bool, GetAutoCalculation, fSettings.autoCalculation)
#undef YD_SYNCED_GETTER

double CIrrigationUnitsImpl::GetArrayModeValue(int32_t mode) {
  SyncWithDocument(false, false);
  // Valid modes are 0 to 4; any other gives 0.0 instead of reading outside the array.
  return mode >= 0 && mode < 5 ? fSettings.arrayModeValues[mode] : 0.0;
}

// Changes the value in memory only and, unlike the getter, does not sync first. A mode outside 0
// to 4 is ignored.
void CIrrigationUnitsImpl::SetArrayModeValue(int32_t mode, double v) {
  if (mode >= 0 && mode < 5) fSettings.arrayModeValues[mode] = v;
}

namespace {
// The warnings count as visible until a saved setting says otherwise.
struct WarningsPreference {
  bool read = false;
  bool visible = true;
};
WarningsPreference gWarnings;
}  // namespace

bool GetDocWarningsVisible() {
  if (!gWarnings.read) {
    // Set before the lookup, so the setting is asked for once at most, even when none is found. A
    // saved "true" or a number above 0 means visible.
    gWarnings.read = true;
    TXString text;
    if (gSDK && gSDK->GetSavedSetting("CIrrigationUnitsImpl", "DocWarningsVisible", text))
      gWarnings.visible = text == "true" || text.atoi() > 0;
  }
  return gWarnings.visible;
}

void SetDocWarningsVisible(bool visible) {
  // Marks the preference as read, so that a later GetDocWarningsVisible does not replace this
  // choice with a lookup.
  gWarnings.read = true;
  gWarnings.visible = visible;
  if (gSDK) gSDK->SetSavedSetting("CIrrigationUnitsImpl", "DocWarningsVisible", visible ? "true" : "false");
}

}  // namespace Irrigation::Data
