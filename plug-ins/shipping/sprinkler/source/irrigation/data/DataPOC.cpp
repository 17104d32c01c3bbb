/*
 * Works out what a water source can deliver and keeps the results in the record of its object. The
 * pipe and meter tables are read on first need, and CalculateServiceLine turns diameter, velocity
 * limit and source pressure into a safe flow and an output pressure. SetDesignHydraulics and
 * SetCalculatedHydraulics then set a demand against those stored figures, so for a service line
 * the calculation has to come first. The steps hand values to each other as named fields of the
 * record, not as members.
 */
#include "data/DataPOC.h"

#include <algorithm>
#include <cmath>

#include "TXResourceString.h"
#include "data/Hydraulics.h"

namespace Irrigation::Data {

namespace {
ICatalog* PipeCatalog() { return GetCatalog(kCatalogPipe); }
ICatalog* MeterCatalog() { return GetCatalog(kCatalogWaterMeter); }
// Area times velocity to flow: L/min from mm squared and m/s.
constexpr double kFlowFromArea = 21.215627547093895;
}  // namespace

CDataPOC::CDataPOC(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {
  // Any type other than "Service Line" counts as a custom source, which CalculateServiceLine
  // leaves alone.
  fSourceKind = GetText("Type") == "Service Line" ? 0 : 1;
}

CDataPOC::~CDataPOC() = default;

void CDataPOC::LoadPerformance() {
  if (fTablesLoaded) return;
  // Set before the reads, so a table that turns out empty is not read again on the next call.
  fTablesLoaded = true;
  fPipeSizes = ReadPipeSizes(*this, PipeCatalog());
  fMeterLosses = ReadLossTable(*this, "Water Meter Performance", MeterCatalog());
}

// The pipe row is found by its type name, the meter row by its size. When no meter row has that
// size, the first row of the catalogue is taken.
void CDataPOC::SelectCatalogRecords() {
  SelectRowByKey(PipeCatalog(), GetText("Pipe Type"), *this);
  ICatalog* meter = MeterCatalog();
  if (!meter || !meter->GetSchema() || !meter->GetContent()) return;
  double size = GetReal("Water Meter Size");
  ICatalogSchema* schema = meter->GetSchema();
  const std::vector<CatalogRow>& rows = meter->GetContent()->GetRows();
  int64_t column = FirstKeyColumn(*schema);
  if (column >= 0) {
    for (const CatalogRow& row : rows) {
      // A row may be shorter than the schema, so the column is checked before the cell is read.
      if (size_t(column) >= row.size()) continue;
      bool pair = false;
      double first = 0, second = 0;
      // A cell holding two numbers is passed over even if its first equals the size; a meter size
      // is a single number.
      if (schema->ParseValuePair(row[size_t(column)], 0, column, pair, first, second) && !pair &&
          DoublesAreNearlyEqual(first, size)) {
        meter->WriteRecordValues(row, *this);
        return;
      }
    }
  }
  if (!rows.empty()) meter->WriteRecordValues(rows.front(), *this);
}

void CDataPOC::ReadPipeCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(PipeCatalog(), row, *this); }
void CDataPOC::WritePipeCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(PipeCatalog(), row, *this); }
void CDataPOC::ReadMeterCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(MeterCatalog(), row, *this); }
void CDataPOC::WriteMeterCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(MeterCatalog(), row, *this); }

void CDataPOC::CopyFromObject(CDataPOC& target, KDObjectHandle source) {
  // A temporary record on the source object; the copies below go from it to the target, field by
  // field.
  CDataPOC from(source);
  if (PipeCatalog()) {
    CatalogRow row;
    from.ReadPipeCatalogValues(row);
    target.WritePipeCatalogValues(row);
  }
  if (MeterCatalog()) {
    CatalogRow row;
    from.ReadMeterCatalogValues(row);
    target.WriteMeterCatalogValues(row);
  }
  from.CopyText(target, "Type");
  for (const char* name : {"Pipe Size", "Pipe Inside Diameter", "Pipe Outside Diameter", "Service Line Length",
                           "Service Line Max Velocity", "Source Pressure", "Source Elevation Change"})
    from.CopyReal(target, name);
  from.CopyBool(target, "Is Water Meter");
  for (const char* name : {"Service Line Max Flow", "Water Meter Max Flow", "Service Line Velocity",
                           "Line Pressure Loss", "Elevation Pressure Change", "Meter Pressure Loss",
                           "Additional Pressure Loss", "Max Safe Flow", "Output Pressure"})
    from.CopyReal(target, name);
  from.CopyText(target, "Comment");
}

KDObjectHandle CDataPOC::GetSymbolDefinition(const TXString& name) {
  ICatalog* symbols = GetCatalog(kCatalogPOCSymbols);
  if (!symbols) return nullptr;
  TXString folder = TXModuleStringResource("ContentInfo", "POC Symbols Resource Folder Name", 2);
  return symbols->GetSymbolDefinition(name, folder);
}

void CDataPOC::GetSizeChoices(std::vector<std::pair<double, TXString>>& out) {
  LoadPerformance();
  SizeChoices(fPipeSizes, out);
}

// Does not read the table itself: GetSizeChoices, HasPipeSizes or another method that loads it has
// to run first.
void CDataPOC::SnapPipeSize() {
  double s = GetReal("Pipe Size");
  double snapped = SnapSize(fPipeSizes, s);
  // Written only on a change, so a size already in the table causes no write to the record.
  if (snapped != s) SetReal("Pipe Size", snapped);
}

bool CDataPOC::HasPipeSizes() {
  LoadPerformance();
  return !fPipeSizes.empty();
}

void CDataPOC::UpdateDiametersFromSize() {
  LoadPerformance();
  auto [id, od] = DiametersForSize(fPipeSizes, GetReal("Pipe Size"));
  SetReal("Pipe Inside Diameter", id);
  SetReal("Pipe Outside Diameter", od);
}

// Walks the loss table from the top down to the first row within both limits, 75% of the last
// row's flow and 10% of the source pressure, then interpolates towards the row above it. The
// caller must have loaded the table. With rows (0, 0), (10, 2), (20, 6) as flow and loss and a
// pressure of 100, the limits are 15 and 10; row (10, 2) passes, the factor is 0.5, and the answer
// is flow 15 with loss 4.
void CDataPOC::FindMeterMaxFlow(double sourcePressure, double& flow, double& loss) {
  // Every early return below leaves both results at zero.
  flow = loss = 0;
  const std::vector<SMeterLossRow>& t = fMeterLosses;
  if (t.size() < 2) return;
  double f75 = 0.75 * t.back().flow, p10 = 0.1 * sourcePressure;
  // Written as a negated comparison so that a NaN limit is turned away too.
  if (!(f75 > 0) || IsNearlyZero(f75) || !(p10 > 0) || IsNearlyZero(p10)) return;
  size_t current = t.size() - 1;
  while (current > 0) {
    const SMeterLossRow& lower = t[current - 1];
    bool passes = (lower.flow < f75 || DoublesAreNearlyEqual(lower.flow, f75)) &&
                  (lower.loss < p10 || DoublesAreNearlyEqual(lower.loss, p10));
    if (!passes) {
      --current;
      if (current == 0) return;
      continue;
    }
    const SMeterLossRow& upper = t[current];
    double factor;
    // The row above lies past the flow limit, so the flow decides the factor. Otherwise that row
    // has already failed as the lower one, and on its loss, so the loss decides. Rows with equal
    // values give a factor of 0 and avoid a division by zero.
    if (upper.flow > f75 || DoublesAreNearlyEqual(upper.flow, f75))
      factor = DoublesAreNearlyEqual(lower.flow, upper.flow) ? 0 : (f75 - lower.flow) / (upper.flow - lower.flow);
    else
      factor = DoublesAreNearlyEqual(lower.loss, upper.loss) ? 0 : (p10 - lower.loss) / (upper.loss - lower.loss);
    flow = lower.flow + (upper.flow - lower.flow) * factor;
    loss = lower.loss + (upper.loss - lower.loss) * factor;
    return;
  }
}

void CDataPOC::CalculateServiceLine() {
  if (fSourceKind != 0) return;
  CUnitsServiceRef units;
  // Needed before the meter steps below, which use fMeterLosses directly.
  LoadPerformance();
  double d = GetReal("Pipe Inside Diameter"), v = GetReal("Service Line Max Velocity");
  double area = d * d;
  // A missing diameter counts as an area of 1, so the line flow becomes the velocity over the
  // constant. As an example with a real diameter, 25 mm at 1.5 m/s gives 625 * 1.5 / 21.2156,
  // about 44.19 L/min.
  if (IsNearlyZero(area)) area = 1;
  double line = area * v / kFlowFromArea;
  // The cut is made in the user's flow unit, so that the number shown there is the one calculated
  // with. Without the units service the flow stays uncut.
  if (units) {
    double b = units->ToUnit(kUnitFlow, line);
    // Small flows keep more decimals, or the cut would turn them into zero: 12.349 becomes 12.34,
    // 0.0057 becomes 0.005 and 0.00057 becomes 0.0005.
    int decimals = ClearlyBelow(b, 0.001) ? 4 : ClearlyBelow(b, 0.01) ? 3 : 2;
    double scale = std::pow(10.0, decimals);
    double scaled = std::trunc(b * scale);
    // Cut, never rounded. The cut goes through a 32-bit integer; a value
    // past that range would come back as another number (the conversion is
    // not defined there), so such a value keeps its whole part.
    if (std::fabs(scaled) <= 2147483647.0) b = double(int32_t(scaled)) / scale;
    line = units->FromUnit(kUnitFlow, b);
  }
  SetReal("Service Line Max Flow", line);
  double p = GetReal("Source Pressure");
  double meterFlow = 0, meterLoss = 0, safe = line;
  if (GetBool("Is Water Meter")) {
    FindMeterMaxFlow(p, meterFlow, meterLoss);
    // The weaker of meter and line sets the safe flow. A meter without a usable table has a flow
    // of 0, which makes the safe flow 0 too.
    safe = std::min(meterFlow, line);
    // The loss found so far belongs to the meter's own maximum. When the line is the weaker one,
    // the loss is looked up again at the smaller flow.
    if (!DoublesAreNearlyEqual(safe, meterFlow)) {
      LookupSpan span = FindSpan(fMeterLosses, safe, [](const SMeterLossRow& r) { return r.flow; });
      if (span.upper >= 0) meterLoss = span.Mix(fMeterLosses, [](const SMeterLossRow& r) { return r.loss; });
    }
  }
  SetReal("Water Meter Max Flow", meterFlow);
  SetReal("Meter Pressure Loss", meterLoss);
  SetReal("Max Safe Flow", safe);
  // Velocity and friction are taken at the safe flow, after the meter has had its say, not at the
  // line's maximum.
  SetReal("Service Line Velocity", CalcVelocity(safe, d));
  double lineLoss = CalcFrictionLoss(safe, d, GetReal("Service Line Length"), GetReal("Pipe Coefficient"));
  SetReal("Line Pressure Loss", lineLoss);
  double e = CalcElevationPressureChange(GetReal("Source Elevation Change"));
  SetReal("Elevation Pressure Change", e);
  // The elevation change carries its own sign and is added, while the three losses are taken off:
  // 60 with an elevation change of -5 and losses of 3, 4 and 2 leaves 46.
  SetReal("Output Pressure", e + p - lineLoss - meterLoss - GetReal("Additional Pressure Loss"));
}

void CDataPOC::ResetDesign(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Required Pressure", "Flow", "Pressure Diff", "Flow Diff"}) SetReal(name, 0);
}

void CDataPOC::ResetCalculated(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Calc Output Pressure", "Calc Flow", "Calc Flow Diff"}) SetReal(name, 0);
}

// A positive difference is what the source has to spare, a negative one what it lacks: a safe flow
// of 50 against a demand of 42 gives 8. Either pointer may be null when the caller does not need
// the answer.
void CDataPOC::SetDesignHydraulics(double flow, double requiredPressure, double* flowDiff, double* pressureDiff) {
  SetReal("Flow", flow);
  SetReal("Required Pressure", requiredPressure);
  double m = GetReal("Max Safe Flow"), o = GetReal("Output Pressure");
  SetReal("Flow Diff", m - flow);
  SetReal("Pressure Diff", o - requiredPressure);
  if (flowDiff) *flowDiff = m - flow;
  if (pressureDiff) *pressureDiff = o - requiredPressure;
}

void CDataPOC::SetCalculatedHydraulics(double flow, double outputPressure) {
  SetReal("Calc Output Pressure", outputPressure);
  SetReal("Calc Flow", flow);
  SetReal("Calc Flow Diff", GetReal("Max Safe Flow") - flow);
}

}  // namespace Irrigation::Data
