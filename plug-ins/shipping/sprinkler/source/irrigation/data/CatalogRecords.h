// What the records share of their catalogues: moving catalogue values in and
// out of a record, choosing a catalogue row by its key column, reading a
// performance table with the units of its performance-data catalogue, and
// the size tables of pipes.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "IDataCatalog.h"
#include "TXString.h"
#include "data/CatalogDefs.h"
#include "data/IrrigationUnits.h"
#include "data/Performance.h"
#include "tools/StoredParamProvider.h"

namespace Irrigation::Data {

void ReadCatalogValues(ICatalog* catalog, CatalogRow& row, Tools::CStoredParamProvider& record);
void WriteCatalogValues(ICatalog* catalog, const CatalogRow& row, Tools::CStoredParamProvider& record);

// Writes the first row whose cell in the first key-mark column equals the
// text (ignoring case); without such a row or column, the first row of a
// non-empty catalogue.
void SelectRowByKey(ICatalog* catalog, const TXString& key, Tools::CStoredParamProvider& record);

// Reads the table text of a parameter: first hands the performance-data
// catalogue to the columns reader, once per table, to ask the unit of each
// column the rows need; then hands each element of its "data" to the row
// reader with that catalogue and the units service. Nothing when the text is
// absent or invalid, or the catalogue, its performance-data catalogue or the
// units service is missing. An error raised by a row ends the rows there:
// what was appended before it stays for the caller to sort.
// The catalogue performance tables ask a column's unit once per table; the
// readings of the point-of-connection, system-component and valve records
// ask it for every element. The tables' own rule is the one that defines
// how a cell is read, and it holds for every record here (the catalogue
// answers one unit per column, so the rows come out the same).
using PerformanceColumnsReader = std::function<void(ICatalog& data)>;
using PerformanceRowReader = std::function<void(const PerformanceJson& row, ICatalog& data, CIrrigationUnitsImpl& units)>;
void ReadPerformanceTable(Tools::CStoredParamProvider& record, const char* parameter, ICatalog* catalog,
                          const PerformanceColumnsReader& columns, const PerformanceRowReader& reader);

// A row of a pipe's size table, in millimetres.
struct SPipeSizeRow {
  double size = 0;
  double insideDiameter = 0;
  double outsideDiameter = 0;
};

// The rows of a pipe performance table ("Size", "Avg ID", "Pipe OD"), sorted
// by size.
std::vector<SPipeSizeRow> ReadPipeSizes(Tools::CStoredParamProvider& record, ICatalog* catalog);
// The diameters of a nominal size, interpolated in the table (from zero
// below its first size; the last row's beyond it); the size itself with no
// table, for a zero diameter, and an outside diameter never below the inside.
std::pair<double, double> DiametersForSize(const std::vector<SPipeSizeRow>& sizes, double size);
// A size moved onto the table: unchanged when it is one of its sizes or the
// table is empty, the first size when below it, the largest size otherwise.
double SnapSize(const std::vector<SPipeSizeRow>& sizes, double size);
// The sizes with their texts in the current size unit.
void SizeChoices(const std::vector<SPipeSizeRow>& sizes, std::vector<std::pair<double, TXString>>& out);

// The first column with the key mark, -1 for none.
int64_t FirstKeyColumn(ICatalogSchema& schema);

// A loss table row: pressure loss at a flow.
struct SLossRow {
  double flow = 0;
  double loss = 0;
};
// The rows of a loss table ("Flow", "Pressure Loss"), sorted by flow.
std::vector<SLossRow> ReadLossTable(Tools::CStoredParamProvider& record, const char* parameter, ICatalog* catalog);
// The loss at a flow by the lookup rule (the last row's beyond the table).
double LossAtFlow(const std::vector<SLossRow>& rows, double flow);

// Every parameter of another object, as text, into a record.
void CopyAllParameters(Tools::CStoredParamProvider& target, KDObjectHandle other);

// A pressure capped at a regulated pressure when one is set (above zero).
double CapToRegulated(bool regulates, double regulated, double pressure);

// Whether the automatic calculation would refill values that a reset clears.
bool ShouldReset(bool calculationPending);

}  // namespace Irrigation::Data
