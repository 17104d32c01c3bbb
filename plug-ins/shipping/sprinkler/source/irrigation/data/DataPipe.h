// The record of one pipe: its catalogue record and size table, sizing, and
// its design and calculated hydraulics.
#pragma once

#include <utility>
#include <vector>

#include "data/CatalogRecords.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Data {

class CDataPipe : public Tools::CStoredParamProvider {
 public:
  using SPerformanceRow = SPipeSizeRow;
  explicit CDataPipe(KDObjectHandle object);
  ~CDataPipe() override;

  bool IsDripTubing() const { return fIsDripTubing; }
  void LoadPerformance();
  const std::vector<SPerformanceRow>& GetSizes() {
    LoadPerformance();
    return fSizes;
  }
  void SelectCatalogRecord();
  void ReadCatalogValues(CatalogRow& row);
  void WriteCatalogValues(const CatalogRow& row);
  static void CopyFromObject(CDataPipe& target, KDObjectHandle source);
  void GetSizeChoices(std::vector<std::pair<double, TXString>>& out);
  void SnapPipeSize();
  double FindInsideDiameterAtLeast(double diameter);
  // Takes the first listed size at least the diameter (the largest when
  // none is); the row taken, if any, in `taken`.
  bool SelectSizeForDiameter(double diameter, const std::vector<double>* sizingList,
                             const SPerformanceRow** taken = nullptr);
  // The row SelectSizeForDiameter takes (null without sizes), written
  // nowhere; `listed` is what it answers.
  const SPerformanceRow* FindSizeForDiameter(double diameter, const std::vector<double>* sizingList, bool& listed);
  bool SelectNextLargerSize(double diameter, const std::vector<double>* sizingList);
  void SetVersion() { SetLong("__Version", 1); }
  void UpdateDiametersFromSize();
  void UpdateElevationChange();
  void SetDesignHydraulics(double inputPressure, double flow);
  void SetCalculatedHydraulics(double inputPressure, double flow);
  // The pipe's values its hydraulics are computed from, for a calculation
  // that holds them (read once, kept as it writes them): the same writes as
  // above, answering the velocity written.
  struct SHydraulicValues {
    double length = 0;
    double insideDiameter = 0;
    double coefficient = 0;
    double startElevation = 0;
    double endElevation = 0;
  };
  SHydraulicValues GetHydraulicValues();
  double SetDesignHydraulics(double inputPressure, double flow, const SHydraulicValues& values);
  double SetCalculatedHydraulics(double inputPressure, double flow, const SHydraulicValues& values,
                                 double* outputPressure = nullptr);
  void ResetDesign(bool calculationPending);
  void ResetCalculated(bool calculationPending);

 private:
  ICatalog* Catalog() const;
  void TakeRow(const SPerformanceRow& row);
  // FindInsideDiameterAtLeast's and FindSizeForDiameter's searches in a size
  // table.
  static double InsideDiameterAtLeast(const std::vector<SPerformanceRow>& sizes, double diameter);
  static const SPerformanceRow* SizeForDiameter(const std::vector<SPerformanceRow>& sizes, double diameter,
                                                const std::vector<double>* sizingList, bool& listed);

  YDFC::YDObjects::YDObject fObject;
  bool fIsDripTubing = false;
  bool fSizesLoaded = false;
  std::vector<SPerformanceRow> fSizes;
};

}  // namespace Irrigation::Data
