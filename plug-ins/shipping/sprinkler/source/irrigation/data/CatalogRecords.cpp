/*
 * Moves values between catalogue rows and object records, and reads the performance tables that
 * records keep as text. ReadPerformanceTable is the shared reader: its callers pass one callback
 * that fetches the column units and another that converts a row. The size and loss tables are
 * built on it and sorted ascending, the order that the lookups by size and by flow rely on. The
 * remaining helpers copy parameters, cap a pressure and decide on a reset.
 */
#include "data/CatalogRecords.h"

#include <algorithm>

namespace Irrigation::Data {

// A null catalogue is accepted and leaves the row as the caller passed it.
void ReadCatalogValues(ICatalog* catalog, CatalogRow& row, Tools::CStoredParamProvider& record) {
  if (catalog) catalog->ReadRecordValues(row, record);
}

void WriteCatalogValues(ICatalog* catalog, const CatalogRow& row, Tools::CStoredParamProvider& record) {
  if (catalog) catalog->WriteRecordValues(row, record);
}

void SelectRowByKey(ICatalog* catalog, const TXString& key, Tools::CStoredParamProvider& record) {
  if (!catalog) return;
  ICatalogSchema* schema = catalog->GetSchema();
  ICatalogContent* content = catalog->GetContent();
  if (!schema || !content) return;
  const std::vector<CatalogRow>& rows = content->GetRows();
  int64_t column = FirstKeyColumn(*schema);
  // With no key column the search is skipped and the first row is used.
  if (column >= 0) {
    for (const CatalogRow& row : rows) {
      // The length is tested before the column is read, so rows too short to hold the key are
      // passed over. The first match wins.
      if (size_t(column) < row.size() && row[size_t(column)] == key) {
        catalog->WriteRecordValues(row, record);
        return;
      }
    }
  }
  // An unknown key selects the first row, so the record still gets a consistent set of values.
  // With no rows it stays unchanged.
  if (!rows.empty()) catalog->WriteRecordValues(rows.front(), record);
}

void ReadPerformanceTable(Tools::CStoredParamProvider& record, const char* parameter, ICatalog* catalog,
                          const PerformanceColumnsReader& columns, const PerformanceRowReader& reader) {
  TXString text = record.GetText(parameter);
  // Each early return from here on comes before a callback has run, so a caller's list simply
  // stays empty.
  if (!HasPerformanceText(text)) return;
  PerformanceJson table;
  if (!ParsePerformanceText(text, table)) return;
  CUnitsServiceRef units;
  if (!units || !catalog) return;
  ICatalog* data = catalog->GetPerformanceCatalog();
  if (!data) return;
  try {
    // Has to run before the rows, because the row readers use the units that this callback stores.
    columns(*data);
    for (const PerformanceJson& row : GetPerformanceRows(table)) reader(row, *data, *units.Get());
  } catch (...) {
    // A table that fails half-way keeps the rows read before the failure.
  }
}

// Two rules disagree on when the column units are asked: the connection
// point's reading of its pipe and meter tables asks them for every element,
// while the catalogue performance tables, which own the reading of every
// such table, ask each column's unit once per table. The tables' own rule
// holds here and in the loss table below (one catalogue answers the same
// for every element).
std::vector<SPipeSizeRow> ReadPipeSizes(Tools::CStoredParamProvider& record, ICatalog* catalog) {
  std::vector<SPipeSizeRow> sizes;
  // Shared by reference between the two callbacks: the first fills them, the second reads them for
  // each row.
  int32_t us = 0, ui = 0, uo = 0;
  ReadPerformanceTable(record, "Pipe Performance", catalog,
                       [&](ICatalog& data) {
                         data.GetSizeUnit("Size", us);
                         data.GetSizeUnit("Avg ID", ui);
                         data.GetSizeUnit("Pipe OD", uo);
                       },
                       [&](const PerformanceJson& row, ICatalog&, CIrrigationUnitsImpl& units) {
                         SPipeSizeRow r;
                         // A member missing from the row is read as "0"; DiametersForSize later
                         // replaces a diameter of zero with the size itself.
                         r.size = units.ParseSize(us, GetMemberText(row, "Size", "0"));
                         r.insideDiameter = units.ParseSize(ui, GetMemberText(row, "Avg ID", "0"));
                         r.outsideDiameter = units.ParseSize(uo, GetMemberText(row, "Pipe OD", "0"));
                         sizes.push_back(r);
                       });
  // Stable, so rows of equal size keep the order of the table.
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const SPipeSizeRow& a, const SPipeSizeRow& b) { return a.size < b.size; });
  return sizes;
}

std::pair<double, double> DiametersForSize(const std::vector<SPipeSizeRow>& sizes, double size) {
  // Without a table both diameters equal the size asked for.
  double id = size, od = size;
  if (!sizes.empty()) {
    LookupSpan span = FindSpan(sizes, size, [](const SPipeSizeRow& r) { return r.size; });
    if (span.upper >= 0) {
      id = span.Mix(sizes, [](const SPipeSizeRow& r) { return r.insideDiameter; });
      od = span.Mix(sizes, [](const SPipeSizeRow& r) { return r.outsideDiameter; });
    } else {
      // No upper row was found for this size, so the last row's diameters are used as they stand.
      id = sizes.back().insideDiameter;
      od = sizes.back().outsideDiameter;
    }
  }
  // Zero counts as not given. With size 25 and a row of inside 0 and outside 24, the inside
  // becomes 25; that is above 24, so the outside is raised to 25 as well.
  if (IsNearlyZero(id)) id = size;
  if (IsNearlyZero(od)) od = size;
  if (ClearlyAbove(id, od)) od = id;
  return {id, od};
}

double SnapSize(const std::vector<SPipeSizeRow>& sizes, double size) {
  if (sizes.empty()) return size;
  // A near match returns the caller's own value, not the table's, so a size that is already listed
  // passes through unaltered.
  for (const SPipeSizeRow& r : sizes)
    if (DoublesAreNearlyEqual(r.size, size)) return size;
  if (size < sizes.front().size) return sizes.front().size;
  return sizes.back().size;
}

void SizeChoices(const std::vector<SPipeSizeRow>& sizes, std::vector<std::pair<double, TXString>>& out) {
  out.clear();
  CUnitsServiceRef units;
  for (const SPipeSizeRow& r : sizes) {
    TXString text;
    // Without the units service the size is still listed, with an empty text.
    if (units) units->FormatValue(kUnitDimSize, r.size, text, true);
    out.emplace_back(r.size, text);
  }
}

int64_t FirstKeyColumn(ICatalogSchema& schema) {
  // Returns the index the column itself carries, not its position in the list.
  for (const CatalogColumn& c : schema.GetColumns())
    if (c.keyMark) return c.index;
  return -1;
}

std::vector<SLossRow> ReadLossTable(Tools::CStoredParamProvider& record, const char* parameter, ICatalog* catalog) {
  std::vector<SLossRow> rows;
  int32_t uf = 0, up = 0;
  ReadPerformanceTable(record, parameter, catalog,
                       [&](ICatalog& data) {
                         data.GetFlowUnit("Flow", uf);
                         data.GetPressureUnit("Pressure Loss", up);
                       },
                       [&](const PerformanceJson& row, ICatalog&, CIrrigationUnitsImpl& units) {
                         rows.push_back({units.ParseFlow(uf, GetMemberText(row, "Flow", "0")),
                                         units.ParsePressure(up, GetMemberText(row, "Pressure Loss", "0"))});
                       });
  // LossAtFlow needs ascending flows to find the rows on either side of a value.
  std::stable_sort(rows.begin(), rows.end(), [](const SLossRow& a, const SLossRow& b) { return a.flow < b.flow; });
  return rows;
}

double LossAtFlow(const std::vector<SLossRow>& rows, double flow) {
  // The rows must not be empty, since the fallback reads the last one. A flow with no upper row
  // takes that row's loss without extrapolation: if the table ends at flow 10 with loss 0.8, a
  // flow of 12 gives 0.8.
  LookupSpan span = FindSpan(rows, flow, [](const SLossRow& r) { return r.flow; });
  if (span.upper >= 0) return span.Mix(rows, [](const SLossRow& r) { return r.loss; });
  return rows.back().loss;
}

void CopyAllParameters(Tools::CStoredParamProvider& target, KDObjectHandle other) {
  YDFC::Tools::CGenericParamProvider from(other);
  int32_t count = from.GetParamCount();
  for (int32_t i = 0; i < count; ++i) {
    TXString name = from.GetParamName(i);
    // Values travel as text and are matched by name, so the two records need not list their
    // parameters in the same order.
    target.SetParamString(name, from.GetParamString(name));
  }
}

double CapToRegulated(bool regulates, double regulated, double pressure) {
  // A regulated value of zero or below counts as not set. With 30 regulated, a pressure of 50
  // becomes 30 while 20 stays 20, so regulation lowers a pressure but does not raise it.
  if (regulates && regulated > 0 && !IsNearlyZero(regulated)) return std::min(regulated, pressure);
  return pressure;
}

bool ShouldReset(bool calculationPending) {
  CUnitsServiceRef units;
  // A pending calculation holds the reset back, and a missing units service counts as automatic
  // calculation being off.
  return !calculationPending && units && units->GetAutoCalculation();
}

}  // namespace Irrigation::Data
