/*
 * Reads and writes the fields of one valve record and derives its pressure loss, its size by flow
 * and its regulated outlet pressure. The constructor turns "Valve Type" into an index that selects
 * the catalogue for the later calls. The loss table is loaded once on first need, sorted by flow
 * and handed out as a snapshot that answers without touching the record. The two hydraulics
 * setters use that loss and write it back beside the pressures, one into the design fields, the
 * other into the "Calc" fields.
 */
#include "data/DataValve.h"

#include <algorithm>
#include <cmath>

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"

namespace Irrigation::Data {

// The type is read only here, so a later change of "Valve Type" through another path does not move
// this instance to another catalogue.
CDataValve::CDataValve(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {
  TXString type = GetText("Valve Type");
  fKind = type == "Control" || type == "Master" ? 0 : type == "Zone Kit" ? 1 : 2;
}

CDataValve::~CDataValve() = default;

ICatalog* CDataValve::Catalog() const {
  // The order must match the numbers the constructor gives: 0 for control and master valves, 1 for
  // zone kits, 2 for the rest.
  static const ECatalogDef kDefs[] = {kCatalogValvesGeneric, kCatalogValvesZoneKit, kCatalogValvesOther};
  return GetCatalog(kDefs[fKind]);
}

void CDataValve::ReadCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(Catalog(), row, *this); }
void CDataValve::WriteCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(Catalog(), row, *this); }

void CDataValve::CopyFromObject(CDataValve& target, KDObjectHandle source) {
  CDataValve from(source);
  CatalogRow row;
  if (from.Catalog()) from.ReadCatalogValues(row);
  if (target.Catalog()) target.WriteCatalogValues(row);
  from.CopyText(target, "Valve Type");
  from.CopyReal(target, "Pressure Loss");
  from.CopyText(target, "Performance");
}

KDObjectHandle CDataValve::GetSymbolDefinition(const TXString& name) {
  ICatalog* catalog = Catalog();
  if (!catalog) return nullptr;
  return catalog->GetSymbolDefinition(name, TXModuleStringResource("ContentInfo", "Valve Symbols Resource Folder Name", 2));
}

// Picks the smallest size whose operating range holds the flow, walking from the largest size
// down. With sizes 2 (20 to 80), 1.5 (10 to 50) and 1 (2 to 15), a flow of 30 selects 2, replaces
// it with 1.5 and stops at 1. The record is written only when a row was selected.
bool CDataValve::SelectCatalogRecordByFlow(double flow) {
  ICatalog* catalog = Catalog();
  if (!catalog || !catalog->GetSchema()) return false;
  ICatalogSchema* schema = catalog->GetSchema();
  int64_t sizeColumn = schema->FindColumn("Size"), flowColumn = schema->FindColumn("Operating Flow");
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  if (!service) return false;
  CatalogCriteria criteria{{"Manufacturer", GetText("Manufacturer")}, {"Series", GetText("Series")}};
  std::vector<CatalogRow> rows;
  service->FindRows(catalog, rows, criteria);
  std::vector<SSizingCandidate> candidates;
  // A catalogue without either column leaves no candidates, so the method ends with false.
  if (sizeColumn >= 0 && flowColumn >= 0) {
    for (const CatalogRow& row : rows) {
      if (size_t(sizeColumn) >= row.size() || size_t(flowColumn) >= row.size()) continue;
      bool pair = false;
      double size = 0, unused = 0, low = 0, high = 0;
      if (!schema->ParseValuePair(row[size_t(sizeColumn)], 0, sizeColumn, pair, size, unused)) continue;
      if (!schema->ParseValuePair(row[size_t(flowColumn)], 0, flowColumn, pair, low, high)) continue;
      // A single value stands for both ends: 12 becomes the range 12 to 12 and holds only a flow
      // of about 12.
      if (!pair) high = low;
      if (ClearlyAbove(low, high)) std::swap(low, high);
      // The candidate points into rows, which must therefore stay unchanged until the selected row
      // is written.
      candidates.push_back({&row, size, low, high});
    }
  }
  // Stable, so among equal sizes the row found first comes first, and the size test below keeps
  // it.
  std::stable_sort(candidates.begin(), candidates.end(), [](const SSizingCandidate& a, const SSizingCandidate& b) {
    return ClearlyAbove(a.size, b.size);
  });
  const SSizingCandidate* selection = nullptr;
  for (const SSizingCandidate& c : candidates) {
    bool holds = (c.lowestFlow < flow || DoublesAreNearlyEqual(c.lowestFlow, flow)) &&
                 (c.highestFlow > flow || DoublesAreNearlyEqual(c.highestFlow, flow));
    if (holds) {
      if (!selection || !DoublesAreNearlyEqual(c.size, selection->size)) selection = &c;
    } else if (selection) {
      break;
    }
  }
  if (!selection) return false;
  catalog->WriteRecordValues(*selection->row, *this);
  return true;
}

// The flag is set before reading, so a record with an empty table is not read again at each
// question.
void CDataValve::LoadPerformance() {
  if (fTableLoaded) return;
  fTableLoaded = true;
  fLosses.clear();
  int32_t uf = 0, up = 0;
  ReadPerformanceTable(*this, "Performance", Catalog(),
                       [&](ICatalog& data) {
                         data.GetFlowUnit("Flow", uf);
                         data.GetPressureUnit("Pressure Loss", up);
                       },
                       [&](const PerformanceJson& row, ICatalog&, CIrrigationUnitsImpl& units) {
                         SLossRow r;
                         r.configuration = GetMemberText(row, "Configuration", "");
                         r.control = GetMemberText(row, "Control", "0");
                         r.flow = units.ParseFlow(uf, GetMemberText(row, "Flow", "0"));
                         r.loss = units.ParsePressure(up, GetMemberText(row, "Pressure Loss", "0"));
                         fLosses.push_back(r);
                       });
  // The interpolation walks the rows by rising flow and depends on this order; rows of equal flow
  // keep their table order.
  std::stable_sort(fLosses.begin(), fLosses.end(), [](const SLossRow& a, const SLossRow& b) { return a.flow < b.flow; });
}

bool CDataValve::HasPerformance() {
  LoadPerformance();
  return !fLosses.empty();
}

double CDataValve::GetPressureLossAtFlow(double flow) { return GetLossTable().GetPressureLossAtFlow(flow); }

CDataValve::SLossTable CDataValve::GetLossTable() {
  SLossTable table;
  LoadPerformance();
  if (fLosses.empty()) {
    double fixed = GetReal("Pressure Loss");
    // A negative fixed loss counts as none, whereas a loss from the table is answered by its
    // absolute value.
    table.fixed = ClearlyBelow(fixed, 0) ? 0 : fixed;
    return table;
  }
  TXString configuration = GetText("Configuration"), control = GetText("Control");
  table.rows.reserve(fLosses.size());
  // Rows of other settings are kept and only marked, because they still serve as previous points
  // in the interpolation.
  for (const SLossRow& r : fLosses)
    table.rows.push_back({r.flow, r.loss, r.configuration == configuration && r.control == control});
  return table;
}

// Interpolates linearly, starting from no loss at no flow. With own rows (10, 2) and (20, 4), a
// flow of 15 gives 3 and a flow of 5 gives 1.
double CDataValve::SLossTable::GetPressureLossAtFlow(double flow) const {
  if (rows.empty()) return fixed;
  // Every row passed becomes the previous point whatever its setting; the
  // first row at or above the flow of the valve's own setting answers.
  double previousFlow = 0, previousLoss = 0;
  bool lineComputed = false;
  double line = 0;
  for (const SRow& r : rows) {
    if (ClearlyBelow(r.flow, flow)) {
      previousFlow = r.flow;
      previousLoss = r.loss;
      continue;
    }
    // Two rows of nearly equal flow would divide by zero; the previous loss is taken instead.
    double t = DoublesAreNearlyEqual(r.flow, previousFlow) ? 0 : (flow - previousFlow) / (r.flow - previousFlow);
    line = previousLoss + (r.loss - previousLoss) * t;
    lineComputed = true;
    if (r.own) return std::fabs(line);
    previousFlow = r.flow;
    previousLoss = r.loss;
  }
  // Reached when no own row lies at or above the flow. If every row lies below it, the last loss
  // is answered without extrapolating.
  return std::fabs(lineComputed ? line : rows.back().loss);
}

// The pressure is written only when the answer is true; otherwise the caller's value stays as it
// was.
bool CDataValve::GetRegulatedPressure(double& pressure) {
  TXString type = GetText("Valve Type");
  for (const char* plain : {"Isolation / Shut Off", "Check", "Air Relief / Vent", "Drain", "Other"})
    if (type == plain) return false;
  bool regulates = GetBool("Pressure Regulation");
  if (regulates) pressure = GetReal("Regulated Pressure");
  return regulates;
}

double CDataValve::Capped(double pressure) {
  double regulated = 0;
  bool regulates = GetRegulatedPressure(regulated);
  return CapToRegulated(regulates, regulated, pressure);
}

void CDataValve::ResetDesign(bool calculationPending) {
  if (!ShouldReset(calculationPending) || !GetBool("__ConnectedToOutlet")) return;
  for (const char* name : {"Output Pressure", "Flow", "Input Pressure"}) SetReal(name, 0);
  // Without a table "Pressure Loss" is the fixed loss that GetLossTable reads, so clearing it
  // would lose an input.
  if (HasPerformance()) SetReal("Pressure Loss", 0);
}

void CDataValve::ResetCalculated(bool calculationPending) {
  if (!ShouldReset(calculationPending) || !GetBool("__ConnectedToPOC")) return;
  for (const char* name : {"Calc Input Pressure", "Calc Output Pressure", "Calc Flow", "Calc Pressure Loss"})
    SetReal(name, 0);
}

void CDataValve::SetDesignHydraulics(double inputPressure, double outputPressure, double flow) {
  // The loss is taken before "Pressure Loss" is written, since without a table that field is its
  // source. Only the output pressure is capped.
  double loss = GetPressureLossAtFlow(flow);
  SetReal("Output Pressure", Capped(outputPressure));
  SetReal("Flow", flow);
  SetReal("Pressure Loss", loss);
  SetReal("Input Pressure", inputPressure);
}

// Touches the "Calc" fields alone, so the design results and a fixed loss survive a calculation.
void CDataValve::SetCalculatedHydraulics(double inputPressure, double outputPressure, double flow) {
  double loss = GetPressureLossAtFlow(flow);
  SetReal("Calc Input Pressure", inputPressure);
  SetReal("Calc Output Pressure", Capped(outputPressure));
  SetReal("Calc Flow", flow);
  SetReal("Calc Pressure Loss", loss);
}

}  // namespace Irrigation::Data
