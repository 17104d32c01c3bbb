/*
 * Represents an inline component such as a backflow preventer or a pressure regulator, and
 * computes the pressure it takes from the flow. The component type gives a kind number, and the
 * kind picks the catalogue for rows, symbols and the loss table. The loss comes from that table
 * when there is one, otherwise from the fixed "Pressure Loss" field, and a regulator then caps the
 * output. Design values are worked from the output back to the input, calculated ones from the
 * input on to the output.
 */
#include "data/DataSysComp.h"

#include <algorithm>

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"

namespace Irrigation::Data {

// The number is the position in the list, and Catalog uses it as an index, so the lists must keep
// the same order. Any other text, "Other" included, gives 4.
int32_t CDataSysComp::KindOf(const TXString& type) {
  static const char* const kTypes[] = {"Backflow Preventer", "Flow Sensor", "Pressure Regulator", "Valve Box"};
  for (int32_t k = 0; k < 4; ++k)
    if (type == kTypes[k]) return k;
  return 4;
}

CDataSysComp::CDataSysComp(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {
  fKind = KindOf(GetText("Component Type"));
}

CDataSysComp::~CDataSysComp() = default;

ICatalog* CDataSysComp::Catalog() const {
  static const ECatalogDef kDefs[] = {kCatalogSysCompBackflowPreventer, kCatalogSysCompFlowSensor,
                                      kCatalogSysCompPressureRegulator, kCatalogSysCompValveBox,
                                      kCatalogSysCompOther};
  // A kind outside 0 to 4 falls back to the catalogue for other components, which keeps the index
  // within the array.
  return GetCatalog(kDefs[fKind >= 0 && fKind <= 4 ? fKind : 4]);
}

void CDataSysComp::SetComponentKind(int32_t kind) {
  static const char* const kNames[] = {"Backflow Preventer", "Flow Sensor", "Pressure Regulator", "Valve Box",
                                       "Other"};
  // Any number outside 1 to 4 becomes 0, the backflow preventer.
  fKind = kind >= 1 && kind <= 4 ? kind : 0;
  SetText("Component Type", kNames[fKind]);
}

void CDataSysComp::ReadCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(Catalog(), row, *this); }
void CDataSysComp::WriteCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(Catalog(), row, *this); }

void CDataSysComp::CopyFromObject(CDataSysComp& target, KDObjectHandle source) {
  CDataSysComp from(source);
  CatalogRow row;
  if (from.Catalog()) from.ReadCatalogValues(row);
  if (target.Catalog()) target.WriteCatalogValues(row);
  from.CopyText(target, "Component Type");
  from.CopyReal(target, "Pressure Loss");
  from.CopyText(target, "Performance");
  // The copied type may differ from the one the target was built with, so its kind is worked out
  // again; otherwise Catalog would go on answering for the old type.
  target.fKind = KindOf(target.GetText("Component Type"));
}

KDObjectHandle CDataSysComp::GetSymbolDefinition(const TXString& name) {
  ICatalog* catalog = Catalog();
  if (!catalog) return nullptr;
  return catalog->GetSymbolDefinition(name,
                                      TXModuleStringResource("ContentInfo", "Sys Comps Symbols Resource Folder Name", 2));
}

bool CDataSysComp::AcceptsResource(void* item) {
  ICatalog* catalog = Catalog();
  return catalog && catalog->AcceptsResource(item, TXString());
}

// Takes the first row, in the order the service gives them, whose size is at least the one asked
// for: with 25, 40 and 50, asking for 32 selects 40. The record stays untouched when the answer is
// false.
bool CDataSysComp::SelectCatalogRecordBySize(double size) {
  ICatalog* catalog = Catalog();
  if (!catalog || !catalog->GetSchema()) return false;
  ICatalogSchema* schema = catalog->GetSchema();
  int64_t column = schema->FindColumn("Size");
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  if (!service) return false;
  // Keeps the search within the component's present manufacturer and series.
  CatalogCriteria criteria{{"Manufacturer", GetText("Manufacturer")}, {"Series", GetText("Series")}};
  std::vector<CatalogRow> rows;
  service->FindRows(catalog, rows, criteria);
  for (const CatalogRow& row : rows) {
    if (column < 0 || size_t(column) >= row.size()) continue;
    bool pair = false;
    double first = 0, second = 0;
    // A cell that cannot be read as a number is skipped; of a pair, only the first number counts.
    if (!schema->ParseValuePair(row[size_t(column)], 0, column, pair, first, second)) continue;
    if (first > size || DoublesAreNearlyEqual(first, size)) {
      catalog->WriteRecordValues(row, *this);
      return true;
    }
  }
  return false;
}

void CDataSysComp::LoadPerformance() {
  if (fTableLoaded) return;
  fTableLoaded = true;
  fLosses = ReadLossTable(*this, "Performance", Catalog());
}

bool CDataSysComp::HasPerformance() {
  LoadPerformance();
  return !fLosses.empty();
}

double CDataSysComp::GetPressureLossAtFlow(double flow) { return GetLossTable().GetPressureLossAtFlow(flow); }

// Gathers what a loss lookup needs, so a caller can ask for many flows without going back to the
// record.
CDataSysComp::SLossTable CDataSysComp::GetLossTable() {
  SLossTable table;
  LoadPerformance();
  if (fLosses.empty())
    table.fixed = GetReal("Pressure Loss");
  else
    table.rows = fLosses;
  return table;
}

double CDataSysComp::SLossTable::GetPressureLossAtFlow(double flow) const {
  return rows.empty() ? fixed : LossAtFlow(rows, flow);
}

bool CDataSysComp::GetRegulatedPressure(double& pressure) {
  // Asks the stored type and not fKind, so a change of the field counts at once.
  if (!(GetText("Component Type") == "Pressure Regulator")) return false;
  pressure = GetReal("Regulated Pressure");
  return true;
}

double CDataSysComp::Capped(double pressure) {
  double regulated = 0;
  bool regulates = GetRegulatedPressure(regulated);
  return CapToRegulated(regulates, regulated, pressure);
}

void CDataSysComp::ResetDesign(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Output Pressure", "Flow", "Input Pressure"}) SetReal(name, 0);
  // Without a table this field is the component's own fixed loss, an input that GetLossTable reads
  // back, so clearing it would lose it.
  if (HasPerformance()) SetReal("Pressure Loss", 0);
}

// "Calc Pressure Loss" is only ever a result here, so it can be cleared with or without a table.
void CDataSysComp::ResetCalculated(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Calc Input Pressure", "Calc Output Pressure", "Calc Flow", "Calc Pressure Loss"})
    SetReal(name, 0);
}

void CDataSysComp::SetDesignHydraulics(double outputPressure, double flow) {
  double loss = GetPressureLossAtFlow(flow);
  SetReal("Flow", flow);
  SetReal("Pressure Loss", loss);
  // Uses the output pressure as given, before the cap: 40 wanted with a loss of 5 needs 45 at the
  // input.
  SetReal("Input Pressure", loss + outputPressure);
  SetReal("Output Pressure", Capped(outputPressure));
}

void CDataSysComp::SetCalculatedHydraulics(double inputPressure, double flow) {
  double loss = GetPressureLossAtFlow(flow);
  SetReal("Calc Input Pressure", inputPressure);
  // The loss comes off before the cap is applied, so 60 at the input with a loss of 5 offers 55 to
  // the regulator.
  SetReal("Calc Output Pressure", Capped(inputPressure - loss));
  SetReal("Calc Flow", flow);
  SetReal("Calc Pressure Loss", loss);
}

}  // namespace Irrigation::Data
