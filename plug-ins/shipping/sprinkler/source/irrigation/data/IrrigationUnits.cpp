// Conversion, formatting and parsing of the units service, and its interface.
#include "data/IrrigationUnits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/ParamUnitKinds.h"
#include "tools/DocumentUnits.h"

namespace Irrigation::Data {

bool DoublesAreWithin(double a, double b, double tolerance) {
  // Subtracting first makes NaN harmless: every comparison with it is false, so NaN is near
  // nothing, not even itself. Two equal infinities also give NaN here and so count as different.
  double d = std::fabs(a - b);
  if (std::fabs(a) <= tolerance || std::fabs(b) <= tolerance) return d <= tolerance;
  return d <= tolerance * std::fmax(std::fabs(a), std::fabs(b));
}

// The tolerance scales with the operands: near 1000 a difference of up to 1e-10 still counts as
// equal, while against 0 the limit is an absolute 1e-13. IsNearlyZero relies on that second case.
bool DoublesAreNearlyEqual(double a, double b) { return DoublesAreWithin(a, b, 1e-13); }

const CUnitDef& CUnitGroup::Unit(int32_t i) const {
  // The sign test must come before the cast, since a negative index would turn into a huge size_t.
  // The result is a reference into the list, so it must not be kept across a SetUnit or MarkCustom
  // that can grow it.
  return i >= 0 && size_t(i) < units.size() ? units[size_t(i)] : placeholder;
}

void CUnitGroup::SetUnit(int32_t i, const CUnitDef& unit) {
  if (i < 0) return;
  // Growing may leave gaps below i. They hold default definitions with an empty name and a factor
  // of 1, and an empty name ends the search in ParseWithUnitName.
  if (units.size() <= size_t(i)) units.resize(size_t(i) + 1);
  units[size_t(i)] = unit;
}

// Creates the slot when the list is too short, so a custom slot exists even before a definition is
// put in it.
void CUnitGroup::MarkCustom(int32_t i) {
  if (i < 0) return;
  if (units.size() <= size_t(i)) units.resize(size_t(i) + 1);
  units[size_t(i)].isCustom = true;
}

int32_t UnitKindFromTypeName(const TXString& name) {
  // The order must follow EUnitKind, because the code is the position plus one: "flow" stands at
  // position 5 and gives 6, kUnitFlow. A new name needs the loop bound raised too.
  static const char* const kNames[] = {"real",     "percent",  "angleDeg", "dimSize", "dimDistance",
                                       "flow",     "pressure", "velocity", "int",     "dim"};
  for (int32_t k = 0; k < 10; ++k)
    if (name == kNames[k]) return k + 1;
  return 0;
}

int32_t UnitIndexFromKey(int32_t kind, const TXString& key) {
  struct Row {
    int32_t kind;
    const char* key;
    int32_t index;
  };
  // The first column holds EUnitKind values and the last the position within that kind's unit
  // list. Both "cbmph" and "cmph" lead to flow index 2.
  static const Row kKeys[] = {{4, "mm", 0},  {4, "cm", 1},   {4, "in", 2},    {5, "m", 0},    {5, "ft", 1},
                              {6, "lpm", 0}, {6, "gpm", 1},  {6, "cbmph", 2}, {6, "cmph", 2}, {7, "kPa", 0},
                              {7, "psi", 1}, {7, "bar", 2},  {8, "mPs", 0},   {8, "ftPs", 1}};
  for (const Row& r : kKeys)
    if (r.kind == kind && key == r.key) return r.index;
  // An unlisted key yields the same 0 as the first unit of a kind, so a caller cannot tell the two
  // apart from the result.
  return 0;
}

int32_t CustomSlotOf(int32_t kind) {
  // The custom slot comes right after the fixed indices of UnitIndexFromKey: size, flow and
  // pressure use 0 to 2 and so get 3, distance and velocity use 0 and 1 and so get 2. Adding a
  // fixed key to a kind means moving its slot.
  switch (kind) {
    case kUnitDimSize:
    case kUnitFlow:
    case kUnitPressure:
      return 3;
    case kUnitDimDistance:
    case kUnitVelocity:
      return 2;
    default:
      return -1;
  }
}

namespace {

// A range test, so the five kinds with a choice of units must stay contiguous in EUnitKind.
bool Selectable(int32_t kind) { return kind >= kUnitDimSize && kind <= kUnitVelocity; }
// These kinds have a single unit at index 0 and no current selection. Kind 0 and the spare slot 11
// are neither plain nor selectable.
bool Plain(int32_t kind) {
  return kind == kUnitReal || kind == kUnitPercent || kind == kUnitAngleDeg || kind == kUnitInt || kind == kUnitDim;
}

TXString UnitString(const char* key) { return TXModuleStringResource("UnitNames", key, 2); }

void FormatHost(int16_t style, int16_t precision, double value, TXString& out) {
  // Clearing first leaves an empty text, not the caller's old one, when the host SDK is absent.
  out.Clear();
  if (gSDK) gSDK->FormatNumber(style, precision, 0, value, out);
}

bool ParseHost(int16_t style, const TXString& text, double& value) {
  return gSDK && gSDK->ParseNumber(style, text, value);
}

}  // namespace

double CIrrigationUnitsImpl::CFormulaExec::Evaluate(const TXString& formula, double value) {
  // "%f" writes the largest double with 309 digits, a point and six decimals, so with sign and
  // terminator it fits in 400 characters.
  char printed[400];
  std::snprintf(printed, sizeof printed, "%f", value);
  // Works on a copy because the replacement changes the text, while the definition's formula is
  // needed again for the next value. A value of 2.5 enters the formula as "2.500000".
  TXString text = formula;
  text.Replace("$value", printed);
  double result = 0;
  JD_StringToNumber(gHostCallBack, 0, text, &result);
  return result;
}

CIrrigationSettings::CIrrigationSettings() {
  // The lateral line starts shallower and with a narrower sleeve than the CPipeDef defaults of
  // 304.8 and 76.2, which the main line keeps. In mm these are 6 and 2 inches.
  lateralLine.trenchDepth = 152.4;
  lateralLine.sleeveDiameter = 50.8;
}

CIrrigationUnitsImpl::CIrrigationUnitsImpl() {
  for (int32_t k = 0; k < kUnitGroupSlots; ++k) fGroups[k] = CUnitGroup();
  RegisterCatalogDefinitions();
  ReadUnitsFile();
  ReadSettingsFile();
  // A kind of 0 marks a group that was never filled. The real group stands for the whole set here:
  // if reading left it empty, all groups are replaced by the built-in ones.
  if (fGroups[kUnitReal].kind == 0) ApplyBuiltInGroups();
  // Has to come last, since ApplyBuiltInGroups replaces whole groups and would drop the marks.
  for (int32_t kind : {kUnitDimSize, kUnitDimDistance, kUnitFlow, kUnitPressure, kUnitVelocity})
    fGroups[kind].MarkCustom(CustomSlotOf(kind));
}

CIrrigationUnitsImpl::~CIrrigationUnitsImpl() { ClearCatalogNameResolvers(); }

void CIrrigationUnitsImpl::ApplyBuiltInGroups() {
  auto unit = [](const char* key, bool metric) {
    CUnitDef u;
    if (key) u.name = UnitString(key);
    u.metric = metric;
    return u;
  };
  // Replaces the whole group, so units set earlier are lost. The returned reference stays valid
  // while later groups are made, because fGroups is a fixed array.
  auto group = [this](int32_t kind, int32_t precision) -> CUnitGroup& {
    fGroups[kind] = CUnitGroup();
    fGroups[kind].kind = kind;
    fGroups[kind].precision = precision;
    return fGroups[kind];
  };
  group(kUnitReal, 2).SetUnit(0, unit("real", true));
  group(kUnitInt, 0).SetUnit(0, unit("int", true));
  group(kUnitPercent, 0).SetUnit(0, unit("percent", true));
  // The degree unit has no name, so FormatWithUnit adds no text for it and ParseWithUnitName finds
  // nothing to match.
  group(kUnitAngleDeg, 1).SetUnit(0, unit(nullptr, true));
  group(kUnitDim, 2).SetUnit(0, unit("dim", true));
  // The positions are those of UnitIndexFromKey, so inches go to index 2 although no unit is set
  // at index 1.
  CUnitGroup& size = group(kUnitDimSize, 2);
  size.SetUnit(0, unit("mm", true));
  size.SetUnit(2, unit("in", false));
  CUnitGroup& distance = group(kUnitDimDistance, 2);
  distance.SetUnit(0, unit("m", true));
  distance.SetUnit(1, unit("ft", false));
  CUnitGroup& flow = group(kUnitFlow, 2);
  flow.SetUnit(0, unit("lpm", true));
  flow.SetUnit(1, unit("gpm", false));
  flow.SetUnit(2, unit("cmph", false));
  CUnitGroup& pressure = group(kUnitPressure, 2);
  pressure.SetUnit(0, unit("kPa", true));
  pressure.SetUnit(1, unit("psi", false));
  CUnitGroup& velocity = group(kUnitVelocity, 2);
  velocity.SetUnit(0, unit("mPs", true));
  velocity.SetUnit(1, unit("ftPs", false));
}

// Conversion ---------------------------------------------------------------

double CIrrigationUnitsImpl::ConvertToUnit(const CUnitDef& unit, double value) {
  // A formula takes precedence over the factor, which is then ignored.
  if (unit.hasFormula) return CFormulaExec::Evaluate(unit.formulaFromUnit, value);
  // The factor counts units per internal unit: with 0.1, as for centimetres from millimetres, 25
  // becomes 2.5. ConvertFromUnit divides by the same factor to get back.
  return value * unit.unitsPerX;
}

double CIrrigationUnitsImpl::ConvertFromUnit(const CUnitDef& unit, double value) {
  if (unit.hasFormula) return CFormulaExec::Evaluate(unit.formulaToUnit, value);
  return value / unit.unitsPerX;
}

const CUnitGroup& CIrrigationUnitsImpl::GetUnitGroup(int32_t kind) {
  // The sync comes before the read so that the group reflects the active document. The kind is
  // used as an array index without a check and must lie in 0 to 11.
  SyncWithDocument(false, false);
  return fGroups[kind];
}

const CUnitDef& CIrrigationUnitsImpl::GetCustomUnit(int32_t kind) {
  SyncWithDocument(false, false);
  int32_t slot = CustomSlotOf(kind);
  // Kinds without a custom slot give the group's placeholder, so the caller gets a valid reference
  // in either case.
  return slot < 0 ? fGroups[kind].placeholder : fGroups[kind].Unit(slot);
}

void CIrrigationUnitsImpl::SetCustomUnit(int32_t kind, const CUnitDef& unit) {
  int32_t slot = CustomSlotOf(kind);
  if (slot < 0) return;
  fGroups[kind].SetUnit(slot, unit);
  // SetUnit overwrites the entire definition including its custom flag, so the mark has to be set
  // again afterwards.
  fGroups[kind].MarkCustom(slot);
}

int32_t CIrrigationUnitsImpl::CurrentUnit(int32_t kind) const { return Selectable(kind) ? fCurrent[kind] : 0; }

void CIrrigationUnitsImpl::SetCurrentUnit(int32_t kind, int32_t unit) {
  // The selection changes in memory first and is then handed on for storing as an undoable change.
  // The five public unit setters all pass through here.
  fCurrent[kind] = unit;
  StoreUnitSelection(kind, unit, true);
}

// Formatting -------------------------------------------------------------

void CIrrigationUnitsImpl::FormatWithUnit(int32_t kind, int32_t unitIndex, double value, TXString& out,
                                          bool withName) {
  // An index outside the list gives the placeholder, which by default has a factor of 1 and no
  // name, so the number appears unconverted and without a unit.
  const CUnitDef& unit = fGroups[kind].Unit(unitIndex);
  double d = ConvertToUnit(unit, value);
  TXString shown = unit.name;
  // Zero skips the alternatives, since it would otherwise satisfy any upper limit and switch to a
  // smaller unit for no gain.
  if (!IsNearlyZero(d)) {
    double m = std::fabs(d);
    // Limits are compared with the magnitude in the converted unit and are exclusive, and the
    // first alternative that applies wins. With an upper limit of 1 and a factor of 100, 0.5 is
    // shown as 50 under the alternative's name, while exactly 1 stays. An alternative without
    // limits never applies.
    for (const CUnitAlternative& alt : unit.alternatives) {
      bool applies = false;
      if (alt.hasLesser && alt.hasGreater)
        applies = m > alt.greater && m < alt.lesser && !DoublesAreNearlyEqual(m, alt.greater) &&
                  !DoublesAreNearlyEqual(m, alt.lesser);
      else if (alt.hasLesser)
        applies = ClearlyBelow(m, alt.lesser);
      else if (alt.hasGreater)
        applies = ClearlyAbove(m, alt.greater);
      if (applies) {
        shown = alt.name;
        d *= alt.factor;
        break;
      }
    }
  }
  int16_t style = 1;
  bool formatted = false;
  if (kind == kUnitInt) {
    style = 0;
  } else if (kind == kUnitDim) {
    d = Tools::MillimetresToDocumentUnit(d);
    style = 5;
  } else if (kind == kUnitDimSize && fFractions) {
    double f = d - std::trunc(d);
    // Compared with a tolerance because thirds have no exact binary form and the conversion
    // rounds. A size of 1.5 leaves 0.5 and is written in style 4, while 1.4 or a whole number goes
    // on to the decimal path.
    for (double common : {0.5, 1.0 / 3.0, 0.25, 0.125, 2.0 / 3.0, 0.75, 0.625}) {
      if (DoublesAreNearlyEqual(f, common)) {
        FormatHost(4, 6, d, out);
        formatted = true;
        break;
      }
    }
  }
  if (!formatted) {
    // NaN and infinity return at once, so these texts never get a unit name, even when one was
    // asked for.
    if (std::isnan(d)) {
      out = UnitString("NAN");
      return;
    }
    if (std::isinf(d)) {
      out = UnitString("Inf");
      return;
    }
    int16_t p = int16_t(fGroups[kind].precision);
    // Three ranges: up to 1e-20 counts as true zero and is printed from a clean 0.0, up to 1e-5
    // becomes the near-zero text, and above that the host formats. If the host then rounds to a
    // bare "0", the near-zero text replaces it, so a small but real value does not look like none.
    if (std::fabs(d) <= 1e-20) {
      FormatHost(style, p, 0.0, out);
    } else if (std::fabs(d) > 1e-5) {
      FormatHost(style, p, d, out);
      if (out.Equal("0")) out = UnitString("near_zero");
    } else {
      out = UnitString("near_zero");
    }
  }
  if (withName) {
    // Only selectable kinds get a space before the name. For the plain ones, such as percent, the
    // name follows the digits directly.
    if (Selectable(kind)) out += " ";
    out += shown;
  }
}

// Parsing ----------------------------------------------------------------

bool CIrrigationUnitsImpl::ParseWithUnitName(int32_t kind, const TXString& text, double& out) {
  // The split is at the first space, and only without one at the first
  // character that is no part of a number. The worked case of a number in
  // exponent form, a space and a unit ("1e3 mm") is said to split at the
  // "e", so that the per-kind fallbacks decide; that contradicts the rule,
  // which splits it at the space, so that "mm" names the unit and the host
  // reads "1e3". The rule holds.
  int64_t split = text.Find(u' ');
  if (split < 0) {
    // Without a space, "12mm" splits at index 2 into "12" and "mm". A bare "12" finds no split and
    // returns false, which sends the caller to its own fallback.
    for (size_t i = 0; i < text.GetLength(); ++i) {
      char16_t c = text.GetAt(i);
      if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u',' || c == u'-' || c == u'.')) {
        split = int64_t(i);
        break;
      }
    }
  }
  if (split < 0) return false;
  TXString unitPart = text.Mid(size_t(split));
  unitPart.Trim();
  if (unitPart.IsEmpty()) return false;
  // The range test guards the array access, and a group of kind 0 was never filled.
  if (kind < 0 || kind >= kUnitGroupSlots || fGroups[kind].kind == 0) return false;
  const CUnitGroup& group = fGroups[kind];
  // The loop needs no upper bound: past the end Unit returns the placeholder, whose empty name
  // stops it. The first unnamed unit within the list stops it as well.
  for (int32_t i = 0;; ++i) {
    const CUnitDef& unit = group.Unit(i);
    if (unit.name.IsEmpty()) return false;
    const CUnitAlternative* alternative = nullptr;
    bool match = unit.name == unitPart;
    if (!match) {
      for (const CUnitAlternative& alt : unit.alternatives) {
        if (alt.name == unitPart) {
          alternative = &alt;
          match = true;
          break;
        }
      }
    }
    if (!match) continue;
    TXString number = text.Left(size_t(split));
    number.Trim();
    double v = 0;
    ParseHost(0, number, v);
    // Undoes the factor FormatWithUnit applied: 50 under an alternative with factor 100 becomes
    // 0.5 of the base unit, which is then converted to the internal value.
    if (alternative) v /= alternative->factor;
    out = ConvertFromUnit(unit, v);
    return true;
  }
}

double CIrrigationUnitsImpl::ParseKind(int32_t kind, int32_t unit, const TXString& text) {
  double v = 0;
  // A unit written in the text wins over the unit passed in, which applies only to the attempts
  // below.
  if (ParseWithUnitName(kind, text, v)) return v;
  const CUnitDef& def = fGroups[kind].Unit(unit);
  // Style 4 is the one FormatWithUnit uses for fractional sizes, so such output can be read back.
  if (ParseHost(0, text, v) || ParseHost(4, text, v)) return ConvertFromUnit(def, v);
  if (kind == kUnitDimSize) {
    if (ParseHost(5, text, v)) return v;
  } else if (kind == kUnitDimDistance) {
    // Reset because the failed attempts above may have written to v. A style 5 result is divided
    // by 1000 here, so 2500 returns 2.5, while the size branch returns it unchanged. Neither goes
    // through the passed unit.
    v = 0;
    ParseHost(5, text, v);
    return v / 1000.0;
  }
  // Last resort for everything but distances: atof takes the leading number and ignores the rest,
  // so "12abc" gives 12 and "abc" gives 0. The caller gets no sign of failure.
  return ConvertFromUnit(def, std::atof(text.GetCharPtr()));
}

// The interface ------------------------------------------------------------

void CIrrigationUnitsImpl::SetVelocityUnit(int32_t unit) { SetCurrentUnit(kUnitVelocity, unit); }
void CIrrigationUnitsImpl::SetPressureUnit(int32_t unit) { SetCurrentUnit(kUnitPressure, unit); }
void CIrrigationUnitsImpl::SetFlowUnit(int32_t unit) { SetCurrentUnit(kUnitFlow, unit); }
void CIrrigationUnitsImpl::SetDistanceUnit(int32_t unit) { SetCurrentUnit(kUnitDimDistance, unit); }
void CIrrigationUnitsImpl::SetSizeUnit(int32_t unit) { SetCurrentUnit(kUnitDimSize, unit); }

void CIrrigationUnitsImpl::GetVelocityUnit(int32_t& unit) {
  SyncWithDocument(false, false);
  unit = fCurrent[kUnitVelocity];
}
void CIrrigationUnitsImpl::GetPressureUnit(int32_t& unit) {
  SyncWithDocument(false, false);
  unit = fCurrent[kUnitPressure];
}
void CIrrigationUnitsImpl::GetFlowUnit(int32_t& unit) {
  SyncWithDocument(false, false);
  unit = fCurrent[kUnitFlow];
}
void CIrrigationUnitsImpl::GetDistanceUnit(int32_t& unit) {
  SyncWithDocument(false, false);
  unit = fCurrent[kUnitDimDistance];
}
void CIrrigationUnitsImpl::GetSizeUnit(int32_t& unit) {
  SyncWithDocument(false, false);
  unit = fCurrent[kUnitDimSize];
}

int32_t CIrrigationUnitsImpl::GetPrecision(int32_t kind) {
  SyncWithDocument(false, false);
  return fGroups[kind].precision;
}
// Changes the group in memory only; unlike the unit setters, nothing is stored from here.
void CIrrigationUnitsImpl::SetPrecision(int32_t kind, int32_t precision) { fGroups[kind].precision = precision; }
// Affects sizes only, the one kind for which FormatWithUnit looks at this flag.
void CIrrigationUnitsImpl::SetFractionDisplay(bool on) { fFractions = on; }

bool CIrrigationUnitsImpl::GetParamUnitKind(int16_t objectKind, const TXString& name, int32_t& kind) {
  const ParamUnitKindTable& table = GetParamUnitKindTable();
  auto it = table.find({objectKind, name});
  if (it == table.end()) {
    // A miss also resets the output to kUnitNone, so the caller never keeps a kind from an earlier
    // lookup.
    kind = 0;
    return false;
  }
  kind = it->second;
  return true;
}

// The name getters with an explicit index do not sync, and an index outside the list gives the
// placeholder's name.
TXString CIrrigationUnitsImpl::GetVelocityUnitName(int32_t unit) { return fGroups[kUnitVelocity].Unit(unit).name; }
TXString CIrrigationUnitsImpl::GetPressureUnitName(int32_t unit) { return fGroups[kUnitPressure].Unit(unit).name; }
TXString CIrrigationUnitsImpl::GetFlowUnitName(int32_t unit) { return fGroups[kUnitFlow].Unit(unit).name; }
TXString CIrrigationUnitsImpl::GetDistanceUnitName(int32_t unit) {
  return fGroups[kUnitDimDistance].Unit(unit).name;
}
TXString CIrrigationUnitsImpl::GetSizeUnitName(int32_t unit) { return fGroups[kUnitDimSize].Unit(unit).name; }

TXString CIrrigationUnitsImpl::GetUnitName(int32_t kind) {
  // Plain kinds have no selection, so they are answered before the sync.
  if (Plain(kind)) return fGroups[kind].Unit(0).name;
  if (!Selectable(kind)) return TXString();
  SyncWithDocument(false, false);
  int32_t u = fCurrent[kind];
  switch (kind) {
    case kUnitDimSize:
      return GetSizeUnitName(u);
    case kUnitDimDistance:
      return GetDistanceUnitName(u);
    case kUnitFlow:
      return GetFlowUnitName(u);
    case kUnitPressure:
      return GetPressureUnitName(u);
    // Selectable has already ruled out everything else, so the default can only be velocity.
    default:
      return GetVelocityUnitName(u);
  }
}

void CIrrigationUnitsImpl::FormatVelocity(int32_t unit, double value, TXString& out, bool withName) {
  FormatWithUnit(kUnitVelocity, unit, value, out, withName);
}
// Applies no alternatives, so the number can differ from the one FormatVelocity shows by an
// alternative's factor. The same holds for the other kinds' conversions.
double CIrrigationUnitsImpl::VelocityToUnit(int32_t unit, double value) {
  return ConvertToUnit(fGroups[kUnitVelocity].Unit(unit), value);
}
void CIrrigationUnitsImpl::FormatPressure(int32_t unit, double value, TXString& out, bool withName) {
  FormatWithUnit(kUnitPressure, unit, value, out, withName);
}
double CIrrigationUnitsImpl::PressureToUnit(int32_t unit, double value) {
  return ConvertToUnit(fGroups[kUnitPressure].Unit(unit), value);
}
void CIrrigationUnitsImpl::FormatFlow(int32_t unit, double value, TXString& out, bool withName) {
  FormatWithUnit(kUnitFlow, unit, value, out, withName);
}
double CIrrigationUnitsImpl::FlowToUnit(int32_t unit, double value) {
  return ConvertToUnit(fGroups[kUnitFlow].Unit(unit), value);
}
void CIrrigationUnitsImpl::FormatDistance(int32_t unit, double value, TXString& out, bool withName) {
  FormatWithUnit(kUnitDimDistance, unit, value, out, withName);
}
double CIrrigationUnitsImpl::DistanceToUnit(int32_t unit, double value) {
  return ConvertToUnit(fGroups[kUnitDimDistance].Unit(unit), value);
}
void CIrrigationUnitsImpl::FormatSize(int32_t unit, double value, TXString& out, bool withName) {
  FormatWithUnit(kUnitDimSize, unit, value, out, withName);
}
double CIrrigationUnitsImpl::SizeToUnit(int32_t unit, double value) {
  return ConvertToUnit(fGroups[kUnitDimSize].Unit(unit), value);
}

void CIrrigationUnitsImpl::FormatValue(int32_t kind, double value, TXString& out, bool withName) {
  switch (kind) {
    case kUnitReal:
    case kUnitPercent:
    case kUnitInt:
    case kUnitDim:
      FormatWithUnit(kind, 0, value, out, withName);
      return;
    case kUnitAngleDeg:
      if (withName) {
        double d = ConvertToUnit(fGroups[kUnitAngleDeg].Unit(0), value);
        int32_t p = fGroups[kUnitAngleDeg].precision;
        // Maps the group's precision to the code passed with style 6: -1 gives 2, -2 gives 3, 0
        // and other negatives give 1, and positive values are shifted by 4, so the built-in
        // precision of 1 gives 5.
        int16_t code = p == -1 ? 2 : p == -2 ? 3 : p <= 0 ? 1 : int16_t(p + 4);
        FormatHost(6, code, d, out);
      } else {
        FormatWithUnit(kUnitAngleDeg, 0, value, out, false);
      }
      return;
    default:
      break;
  }
  // For an unknown kind the output text is left as the caller passed it, not cleared.
  if (!Selectable(kind)) return;
  SyncWithDocument(false, false);
  FormatWithUnit(kind, fCurrent[kind], value, out, withName);
}

double CIrrigationUnitsImpl::ToUnit(int32_t kind, double value) {
  if (Plain(kind)) return ConvertToUnit(fGroups[kind].Unit(0), value);
  if (!Selectable(kind)) return 0;
  SyncWithDocument(false, false);
  // The current unit must be read after the sync, which can change the selection along with the
  // document.
  return ConvertToUnit(fGroups[kind].Unit(fCurrent[kind]), value);
}

double CIrrigationUnitsImpl::VelocityFromUnit(int32_t unit, double value) {
  return ConvertFromUnit(fGroups[kUnitVelocity].Unit(unit), value);
}
double CIrrigationUnitsImpl::PressureFromUnit(int32_t unit, double value) {
  return ConvertFromUnit(fGroups[kUnitPressure].Unit(unit), value);
}
double CIrrigationUnitsImpl::FlowFromUnit(int32_t unit, double value) {
  return ConvertFromUnit(fGroups[kUnitFlow].Unit(unit), value);
}
double CIrrigationUnitsImpl::DistanceFromUnit(int32_t unit, double value) {
  return ConvertFromUnit(fGroups[kUnitDimDistance].Unit(unit), value);
}
double CIrrigationUnitsImpl::SizeFromUnit(int32_t unit, double value) {
  return ConvertFromUnit(fGroups[kUnitDimSize].Unit(unit), value);
}

double CIrrigationUnitsImpl::FromUnit(int32_t kind, double value) {
  if (Plain(kind)) return ConvertFromUnit(fGroups[kind].Unit(0), value);
  if (!Selectable(kind)) return 0;
  SyncWithDocument(false, false);
  return ConvertFromUnit(fGroups[kind].Unit(fCurrent[kind]), value);
}

double CIrrigationUnitsImpl::ParseVelocity(int32_t unit, const TXString& text) {
  return ParseKind(kUnitVelocity, unit, text);
}
double CIrrigationUnitsImpl::ParsePressure(int32_t unit, const TXString& text) {
  return ParseKind(kUnitPressure, unit, text);
}
double CIrrigationUnitsImpl::ParseFlow(int32_t unit, const TXString& text) { return ParseKind(kUnitFlow, unit, text); }
double CIrrigationUnitsImpl::ParseDistance(int32_t unit, const TXString& text) {
  return ParseKind(kUnitDimDistance, unit, text);
}
double CIrrigationUnitsImpl::ParseSize(int32_t unit, const TXString& text) {
  return ParseKind(kUnitDimSize, unit, text);
}

double CIrrigationUnitsImpl::ParseValue(int32_t kind, const TXString& text) {
  double v = 0;
  switch (kind) {
    case kUnitReal:
    case kUnitPercent:
    case kUnitInt:
      if (ParseWithUnitName(kind, text, v)) return v;
      v = 0;
      ParseHost(0, text, v);
      return FromUnit(kind, v);
    case kUnitAngleDeg:
      if (text.IsEmpty()) return 0;
      // The host's angle reading comes first and its result is returned without a unit conversion.
      // Only when that and the named unit fail is the text read as a plain number.
      if (ParseHost(6, text, v) || ParseWithUnitName(kUnitAngleDeg, text, v)) return v;
      v = 0;
      ParseHost(0, text, v);
      return FromUnit(kUnitAngleDeg, v);
    case kUnitDim:
      if (ParseWithUnitName(kUnitDim, text, v)) return v;
      v = 0;
      // Style 5 matches the one FormatWithUnit writes for this kind.
      ParseHost(5, text, v);
      return FromUnit(kUnitDim, v);
    default:
      break;
  }
  if (!Selectable(kind)) return 0;
  SyncWithDocument(false, false);
  return ParseKind(kind, fCurrent[kind], text);
}

Yardlow::Extension::IIrrigationUnits* QueryUnitsInterface() {
  void* raw = nullptr;
  // A nonzero status and a null pointer both count as absent. The cast back from void* is valid
  // only to the interface type that was asked for.
  if (JD_YDQueryInterface(IID_IIrrigationUnits, &raw) != 0 || !raw) return nullptr;
  return static_cast<Yardlow::Extension::IIrrigationUnits*>(raw);
}

CIrrigationUnitsImpl* AsUnitsImpl(Yardlow::Extension::IIrrigationUnits* service) {
  // The cast takes no reference of its own, so the result lives only as long as the caller's
  // reference to the service. A null input gives null.
  return dynamic_cast<CIrrigationUnitsImpl*>(service);
}

CIrrigationUnitsImpl* QueryUnitsService() {
  Yardlow::Extension::IIrrigationUnits* service = QueryUnitsInterface();
  if (!service) return nullptr;
  // Another module's service would not be this class: give it back.
  CIrrigationUnitsImpl* own = AsUnitsImpl(service);
  if (!own) service->Release();
  return own;
}

CUnitsServiceRef::~CUnitsServiceRef() {
  // Balances the query made in the constructor. Copying is deleted, so the reference is released
  // once, and a pointer taken with Get must not outlive this object.
  if (fService) fService->Release();
}

}  // namespace Irrigation::Data
