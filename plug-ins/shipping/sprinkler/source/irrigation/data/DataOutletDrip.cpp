/*
 * Works out a drip outlet's flow, required pressure and longest run from its stored parameters.
 * The performance table is read once on demand, sorted by run length, and shared by the pressure
 * and run length lookups. The design methods branch on the configuration text: custom takes the
 * stored values, snaking treats the outlet as one line, and branching adds up rows along a header.
 * UpdateDesignValues writes the results into the same fields that a custom configuration reads.
 */
#include "data/DataOutletDrip.h"

#include <algorithm>
#include <cmath>

#include "data/Hydraulics.h"

namespace Irrigation::Data {

namespace {
ICatalog* DripCatalog() { return GetCatalog(kCatalogOutletDripLines); }
// The header of a branching layout: a 1 inch schedule 40 pipe.
constexpr double kHeaderDiameter = 25.4 * 1.049;
constexpr double kHeaderCoefficient = 140;
}  // namespace

CDataOutletDrip::CDataOutletDrip(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {}

CDataOutletDrip::~CDataOutletDrip() = default;

void CDataOutletDrip::LoadPerformance() {
  if (fPerformanceLoaded) return;
  // Set before the read, so that an empty or missing table is not looked up again on the next
  // call. CopyParametersFrom clears it, because the copied parameters can bring another table.
  fPerformanceLoaded = true;
  fPerformance.clear();
  // The first callback fills in the column units, and the row callback needs them to parse its
  // cells.
  int32_t ud = 0, up = 0;
  ReadPerformanceTable(*this, "Performance", DripCatalog(),
                       [&](ICatalog& data) {
                         data.GetDistanceUnit("Max Run Length", ud);
                         data.GetPressureUnit("Pressure", up);
                       },
                       [&](const PerformanceJson& row, ICatalog&, CIrrigationUnitsImpl& units) {
                         SPerformanceRow r;
                         // The factor 1000 turns the parsed distance into the millimetres of
                         // runLength. A row without the column counts as 0.
                         r.runLength = units.ParseDistance(ud, GetMemberText(row, "Max Run Length", "0")) * 1000;
                         r.pressure = units.ParsePressure(up, GetMemberText(row, "Pressure", "0"));
                         fPerformance.push_back(r);
                       });
  // The span lookup and the use of the last two rows as the table's upper end both rely on
  // ascending run lengths. Rows of equal length keep their table order.
  std::stable_sort(fPerformance.begin(), fPerformance.end(),
                   [](const SPerformanceRow& a, const SPerformanceRow& b) { return a.runLength < b.runLength; });
}

void CDataOutletDrip::ReadCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(DripCatalog(), row, *this); }

void CDataOutletDrip::WriteCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(DripCatalog(), row, *this); }

void CDataOutletDrip::CopyParametersFrom(KDObjectHandle other) {
  CopyAllParameters(*this, other);
  fPerformanceLoaded = false;
}

void CDataOutletDrip::CopyFromObject(CDataOutletDrip& target, KDObjectHandle source) {
  CDataOutletDrip from(source);
  // Without the catalogue the target still gets the fields named below, which are copied one by
  // one.
  if (DripCatalog()) {
    CatalogRow row;
    from.ReadCatalogValues(row);
    target.WriteCatalogValues(row);
  }
  from.CopyText(target, "Type");
  from.CopyReal(target, "Length");
  from.CopyReal(target, "Row Spacing");
  from.CopyReal(target, "Estimated Length");
  from.CopyBool(target, "Override Length");
  from.CopyBool(target, "Use Default Trench Depth");
  from.CopyReal(target, "Trench Depth");
}

double CDataOutletDrip::GetEffectiveLength() {
  double length = GetReal("Length");
  // The estimate replaces the drawn length only for a drip area whose override is switched on.
  if (GetText("Type") == "Drip Area" && GetBool("Override Length")) return GetReal("Estimated Length");
  return length;
}

double CDataOutletDrip::GetLineFlow() {
  double q = GetReal("Emitter Flow Rate"), length = GetEffectiveLength(), spacing = GetReal("Emitter Spacing");
  if (spacing == 0) return 0;
  // Whole emitters only: a length of 10000 at a spacing of 300 gives 33.3, so 33 emitters, and at
  // 2 per emitter the line's flow is 66.
  double count = std::trunc(length / spacing);
  // A count beyond 32 bits (or no number at all) has no meaning as whole
  // emitters.
  if (!(std::fabs(count) <= kMaxEmitters)) return 0;
  return int32_t(count) * q;
}

double CDataOutletDrip::GetDesignFlow() {
  TXString config = GetText("Config");
  if (config == "Custom") return GetReal("Flow");
  if (config == "Snaking") return GetLineFlow();
  if (!(config == "Branching")) return 0;
  // The header is reckoned from its middle, so h is half its length and the rows come in pairs,
  // one to each side.
  double r = GetReal("Row Spacing"), h = GetReal("Length") * 0.5, q = GetLineFlow();
  // Rows need a positive spacing: without one the header carries no rows.
  if (!(r > 0) || IsNearlyZero(r)) return IsNearlyZero(h) ? 0 : 2 * q;
  double flow = IsNearlyZero(h) ? 0 : 2 * q;
  double n = std::trunc(h / r);
  if (!(std::fabs(n) <= kMaxEmitters)) return 0;
  // Two rows a step, counted in doubles: twice a large 32-bit count does
  // not fit 32 bits.
  flow += 2.0 * int32_t(n) * q;
  // A remainder of more than half a spacing earns one more row. With r = 300, h = 1000 gives 2q +
  // 6q = 8q and a rest of 100, which adds nothing; h = 1100 leaves 200 and gives 9q.
  double rest = h - int32_t(n) * r;
  if (ClearlyAbove(rest, r * 0.5)) flow += q;
  return flow;
}

double CDataOutletDrip::GetRequiredPressure() {
  double length = GetEffectiveLength();
  LoadPerformance();
  if (fPerformance.empty()) return GetReal("Input Pressure");
  LookupSpan span = FindSpan(fPerformance, length, [](const SPerformanceRow& r) { return r.runLength; });
  if (span.upper >= 0) return span.Mix(fPerformance, [](const SPerformanceRow& r) { return r.pressure; });
  // With no upper row in the span, the pressure is extended from the last two rows. A table of
  // fewer than three rows is not extended and gives 0.
  if (fPerformance.size() < 3) return 0;
  const SPerformanceRow& a = fPerformance[fPerformance.size() - 2];
  const SPerformanceRow& b = fPerformance.back();
  if (DoublesAreNearlyEqual(a.runLength, b.runLength)) return b.pressure;
  // Straight line through the last two rows: with 150 at 60000 and 210 at 90000, a length of
  // 100000 needs 150 + 60 * 40000 / 30000 = 230.
  return a.pressure + (b.pressure - a.pressure) * (length - a.runLength) / (b.runLength - a.runLength);
}

double CDataOutletDrip::GetDesignInputPressure() {
  TXString config = GetText("Config");
  if (config == "Custom") return GetReal("Input Pressure");
  if (config == "Snaking") return GetRequiredPressure();
  if (!(config == "Branching")) return 0;
  double r = GetReal("Row Spacing"), h = GetReal("Length") * 0.5, p = GetRequiredPressure();
  double minimum = GetReal("Min Pressure");
  // The row itself must have the minimum pressure, so p is raised before the header's losses are
  // added on top.
  if (ClearlyAbove(minimum, p)) p = minimum;
  double q = GetLineFlow();
  // The flow grows by one row at each spacing. With h = 1000 and r = 300, three stretches of 300
  // carry q, 2q and 3q, and the return line adds the last 100 at 4q.
  double flow = q;
  // The walk along the header needs a positive spacing to end.
  if (r > 0 && !IsNearlyZero(r)) {
    while (h > r) {
      p += CalcFrictionLoss(flow, kHeaderDiameter, r, kHeaderCoefficient);
      flow += q;
      h -= r;
    }
  }
  return p + CalcFrictionLoss(flow, kHeaderDiameter, h, kHeaderCoefficient);
}

bool CDataOutletDrip::GetMaxRunLength(double pressure, double& runLength) {
  LoadPerformance();
  for (const SPerformanceRow& r : fPerformance) {
    if (r.pressure > pressure || DoublesAreNearlyEqual(r.pressure, pressure)) {
      runLength = r.runLength;
      return true;
    }
  }
  double maximum = GetReal("Max Pressure");
  // Beyond the table the run is extended only from three or more rows and up to the outlet's
  // maximum pressure. On false, runLength is left as the caller had it.
  if (fPerformance.size() <= 2) return false;
  if (!(maximum > pressure || DoublesAreNearlyEqual(maximum, pressure))) return false;
  const SPerformanceRow& a = fPerformance[fPerformance.size() - 2];
  const SPerformanceRow& b = fPerformance.back();
  if (DoublesAreNearlyEqual(a.pressure, b.pressure)) {
    runLength = b.runLength;
    return true;
  }
  // With 150 at 80000 and 200 at 100000, a pressure of 230 gives 80000 + 20000 * 80 / 50 = 112000.
  // Equal pressures were handled above, since they would divide by zero.
  runLength = a.runLength + (b.runLength - a.runLength) * (pressure - a.pressure) / (b.pressure - a.pressure);
  return true;
}

void CDataOutletDrip::UpdateDesignValues() {
  // Both values are computed before either is stored, because the getters can read the very fields
  // written below. A custom flow is thus written back unchanged, while a custom pressure may still
  // be raised to the minimum.
  double p = GetDesignInputPressure(), q = GetDesignFlow();
  double minimum = GetReal("Min Pressure");
  if (ClearlyAbove(minimum, p)) p = minimum;
  SetReal("Input Pressure", p);
  SetReal("Flow", q);
}

void CDataOutletDrip::ResetCalculated(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  SetReal("Calc Input Pressure", 0);
  SetReal("Calc Flow", 0);
}

void CDataOutletDrip::SetCalculatedPressure(double inputPressure) {
  SetReal("Calc Input Pressure", inputPressure);
  // The flow stored beside the calculated pressure is the design flow; it does not depend on
  // inputPressure.
  SetReal("Calc Flow", GetDesignFlow());
}

}  // namespace Irrigation::Data
