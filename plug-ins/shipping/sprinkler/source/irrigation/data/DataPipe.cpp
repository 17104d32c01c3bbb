/*
 * Sizes a pipe from its catalogue table and writes its flow, velocity and pressures to the record.
 * The size table is read once, from the drip tubing or the ordinary pipe catalogue, and the
 * searches walk it in table order, so "first" means smallest only as far as the table ascends by
 * inside diameter. Design and calculated results are kept in separate fields, the latter with a
 * "Calc" prefix, and each set has its own reset.
 */
#include "data/DataPipe.h"

#include "data/Hydraulics.h"

namespace Irrigation::Data {

namespace {
// The sizing-list test: passes without a list, with an empty one, or when
// the list holds some value clearly below the row's inside diameter. A value
// equal to the inside diameter does not admit the row.
bool PassesSizingList(const std::vector<double>* list, const SPipeSizeRow& row) {
  if (!list || list->empty()) return true;
  // With a list of 20 and 30, a row of inside diameter 26.6 passes because of the 20; with 30
  // alone it does not.
  for (double v : *list)
    if (ClearlyBelow(v, row.insideDiameter)) return true;
  return false;
}
}  // namespace

CDataPipe::CDataPipe(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {
  // Has to be known before the first use of Catalog, which picks the catalogue by it.
  fIsDripTubing = GetText("Type") == "Drip Tubing";
}

CDataPipe::~CDataPipe() = default;

ICatalog* CDataPipe::Catalog() const { return GetCatalog(fIsDripTubing ? kCatalogPipeDrip : kCatalogPipe); }

void CDataPipe::LoadPerformance() {
  if (fSizesLoaded) return;
  // Set first, so that an empty table is not read over and over.
  fSizesLoaded = true;
  fSizes = ReadPipeSizes(*this, Catalog());
}

void CDataPipe::SelectCatalogRecord() { SelectRowByKey(Catalog(), GetText("Pipe Type"), *this); }

void CDataPipe::ReadCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(Catalog(), row, *this); }

void CDataPipe::WriteCatalogValues(const CatalogRow& row) { Data::WriteCatalogValues(Catalog(), row, *this); }

// The row is read through the source's catalogue and written through the target's; these are the
// same one only when both pipes, or neither, are drip tubing.
void CDataPipe::CopyFromObject(CDataPipe& target, KDObjectHandle source) {
  CDataPipe from(source);
  CatalogRow row;
  from.ReadCatalogValues(row);
  target.WriteCatalogValues(row);
  from.CopyBool(target, "Use Default Pipe Type");
  from.CopyReal(target, "Pipe Size");
  from.CopyReal(target, "Inside Diameter");
  from.CopyReal(target, "Outside Diameter");
  from.CopyText(target, "Comment");
  from.CopyBool(target, "Non-potable");
}

void CDataPipe::GetSizeChoices(std::vector<std::pair<double, TXString>>& out) {
  LoadPerformance();
  SizeChoices(fSizes, out);
}

// Works on the table already read (GetSizeChoices reads it): a record that
// has not read it leaves the size alone.
void CDataPipe::SnapPipeSize() {
  double s = GetReal("Pipe Size");
  double snapped = SnapSize(fSizes, s);
  if (snapped != s) SetReal("Pipe Size", snapped);
}

double CDataPipe::FindInsideDiameterAtLeast(double diameter) {
  LoadPerformance();
  return InsideDiameterAtLeast(fSizes, diameter);
}

// Answers the diameter itself when no size reaches it. With sizes 16, 21 and 27, asking for 20 or
// 21 gives 21, and asking for 30 gives 30.
double CDataPipe::InsideDiameterAtLeast(const std::vector<SPerformanceRow>& sizes, double diameter) {
  for (const SPerformanceRow& r : sizes)
    if (r.insideDiameter > diameter || DoublesAreNearlyEqual(r.insideDiameter, diameter)) return r.insideDiameter;
  return diameter;
}

// Writes size and both diameters together, so the three fields describe the same row.
void CDataPipe::TakeRow(const SPerformanceRow& row) {
  SetReal("Pipe Size", row.size);
  SetReal("Inside Diameter", row.insideDiameter);
  SetReal("Outside Diameter", row.outsideDiameter);
}

// A false answer does not mean the record is unchanged: the fallback row is written as well, and
// only a pipe without sizes is left as it was.
bool CDataPipe::SelectSizeForDiameter(double diameter, const std::vector<double>* sizingList,
                                      const SPerformanceRow** taken) {
  bool listed = false;
  const SPerformanceRow* row = FindSizeForDiameter(diameter, sizingList, listed);
  if (row) TakeRow(*row);
  if (taken) *taken = row;
  return listed;
}

// The pointer leads into fSizes, so it is good only as long as this record lives.
const CDataPipe::SPerformanceRow* CDataPipe::FindSizeForDiameter(double diameter,
                                                                 const std::vector<double>* sizingList,
                                                                 bool& listed) {
  LoadPerformance();
  return SizeForDiameter(fSizes, diameter, sizingList, listed);
}

// Takes the first row that reaches the diameter and passes the sizing list. With sizes 16, 21 and
// 27, a diameter of 20 and a list of 22, row 16 is too small, 21 fails the list, and 27 is taken
// with listed true. With a list of 30 no row passes, and 27 comes back as the last row with listed
// false.
const CDataPipe::SPerformanceRow* CDataPipe::SizeForDiameter(const std::vector<SPerformanceRow>& sizes,
                                                             double diameter, const std::vector<double>* sizingList,
                                                             bool& listed) {
  listed = false;
  bool reached = false;
  for (const SPerformanceRow& r : sizes) {
    if (!reached && !(r.insideDiameter > diameter || DoublesAreNearlyEqual(r.insideDiameter, diameter))) continue;
    if (PassesSizingList(sizingList, r)) {
      listed = true;
      return &r;
    }
    // From here on the list alone decides; later rows are not measured against the diameter again.
    reached = true;
  }
  return sizes.empty() ? nullptr : &sizes.back();
}

// Looks for a row strictly larger than the diameter and leaves the record alone when there is
// none. With sizes 16, 21 and 27, both 21 and 22 lead to 27, while 27 answers false.
bool CDataPipe::SelectNextLargerSize(double diameter, const std::vector<double>* sizingList) {
  LoadPerformance();
  bool past = false;
  for (const SPerformanceRow& r : fSizes) {
    if (!past) {
      // Without this test, a row above the diameter by a mere rounding error would count as the
      // next size, and the pipe would keep its old one.
      if (DoublesAreNearlyEqual(r.insideDiameter, diameter)) {
        past = true;
        continue;
      }
      if (r.insideDiameter < diameter) continue;
    }
    if (PassesSizingList(sizingList, r)) {
      TakeRow(r);
      return true;
    }
    past = true;
  }
  return false;
}

void CDataPipe::UpdateDiametersFromSize() {
  LoadPerformance();
  auto [id, od] = DiametersForSize(fSizes, GetReal("Pipe Size"));
  SetReal("Inside Diameter", id);
  SetReal("Outside Diameter", od);
}

// The change is end minus start and depends on no flow, so the design and the calculated field get
// the same value.
void CDataPipe::UpdateElevationChange() {
  double e = CalcElevationPressureChange(GetReal("Ending Elevation") - GetReal("Starting Elevation"));
  SetReal("Elev Pressure Change", e);
  SetReal("Calc Elev Pressure Change", e);
}

CDataPipe::SHydraulicValues CDataPipe::GetHydraulicValues() {
  SHydraulicValues values;
  values.length = GetReal("Length");
  values.insideDiameter = GetReal("Inside Diameter");
  values.coefficient = GetReal("Pipe Coefficient");
  values.startElevation = GetReal("Starting Elevation");
  values.endElevation = GetReal("Ending Elevation");
  return values;
}

void CDataPipe::SetDesignHydraulics(double inputPressure, double flow) {
  SetDesignHydraulics(inputPressure, flow, GetHydraulicValues());
}

double CDataPipe::SetDesignHydraulics(double inputPressure, double flow, const SHydraulicValues& values) {
  const double d = values.insideDiameter;
  double v = CalcVelocity(flow, d);
  double f = CalcFrictionLoss(flow, d, values.length, values.coefficient);
  SetReal("Input Pressure", inputPressure);
  // Only friction is taken off here; the elevation change stays in its own field, and a reader who
  // wants it must add it.
  SetReal("Output Pressure", inputPressure - f);
  SetReal("Flow", flow);
  SetReal("Velocity", v);
  SetReal("Friction Pressure Loss", f);
  return v;
}

void CDataPipe::SetCalculatedHydraulics(double inputPressure, double flow) {
  SetCalculatedHydraulics(inputPressure, flow, GetHydraulicValues());
}

// Unlike the design version, this one also refreshes the elevation field, from the elevations held
// in values and not from the record.
double CDataPipe::SetCalculatedHydraulics(double inputPressure, double flow, const SHydraulicValues& values,
                                          double* outputPressure) {
  const double d = values.insideDiameter;
  double v = CalcVelocity(flow, d);
  double f = CalcFrictionLoss(flow, d, values.length, values.coefficient);
  double e = CalcElevationPressureChange(values.endElevation - values.startElevation);
  SetReal("Calc Input Pressure", inputPressure);
  SetReal("Calc Output Pressure", inputPressure - f);
  SetReal("Calc Flow", flow);
  SetReal("Calc Velocity", v);
  SetReal("Calc Friction Pressure Loss", f);
  SetReal("Calc Elev Pressure Change", e);
  // Handed back so that a caller going on to the next pipe need not read the field again.
  if (outputPressure) *outputPressure = inputPressure - f;
  return v;
}

void CDataPipe::ResetDesign(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Input Pressure", "Output Pressure", "Flow", "Velocity", "Friction Pressure Loss"})
    SetReal(name, 0);
}

void CDataPipe::ResetCalculated(bool calculationPending) {
  if (!ShouldReset(calculationPending)) return;
  for (const char* name : {"Calc Output Pressure", "Calc Velocity", "Calc Friction Pressure Loss"}) SetReal(name, 0);
  // A pipe marked as having no connected input keeps its input pressure and flow through the
  // reset.
  if (!GetBool("__InputUnConnectedPipe")) {
    SetReal("Calc Input Pressure", 0);
    SetReal("Calc Flow", 0);
  }
}

}  // namespace Irrigation::Data
