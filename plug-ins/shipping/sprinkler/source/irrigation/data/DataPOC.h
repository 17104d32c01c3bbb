// The record of a point of connection: where the network takes its water,
// from a service line (optionally through a water meter) or a custom source.
#pragma once

#include <utility>
#include <vector>

#include "data/CatalogRecords.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Data {

// Reads and writes its object's fields through the base class and holds only the source kind and
// two catalogue tables itself. The tables are filled at most once in the life of a record, so a
// catalogue change made later needs a new record to be seen.
class CDataPOC : public Tools::CStoredParamProvider {
 public:
  using SPipeSizeRow = Data::SPipeSizeRow;
  using SMeterLossRow = SLossRow;
  explicit CDataPOC(KDObjectHandle object);
  ~CDataPOC() override;

  bool IsServiceLine() const { return fSourceKind == 0; }
  void LoadPerformance();
  void SelectCatalogRecords();
  void ReadPipeCatalogValues(CatalogRow& row);
  void WritePipeCatalogValues(const CatalogRow& row);
  void ReadMeterCatalogValues(CatalogRow& row);
  void WriteMeterCatalogValues(const CatalogRow& row);
  static void CopyFromObject(CDataPOC& target, KDObjectHandle source);
  KDObjectHandle GetSymbolDefinition(const TXString& name);
  void GetSizeChoices(std::vector<std::pair<double, TXString>>& out);
  void SnapPipeSize();
  bool HasPipeSizes();
  void SetVersion() { SetLong("__Version", 1); }
  void UpdateDiametersFromSize();
  void CalculateServiceLine();
  void ResetDesign(bool calculationPending);
  void SetDesignHydraulics(double flow, double requiredPressure, double* flowDiff = nullptr,
                           double* pressureDiff = nullptr);
  void ResetCalculated(bool calculationPending);
  void SetCalculatedHydraulics(double flow, double outputPressure);

  // The reference points into this record and must not outlive it. It stays valid across later
  // calls, since the table is filled once and not replaced.
  const std::vector<SMeterLossRow>& GetMeterLosses() {
    LoadPerformance();
    return fMeterLosses;
  }

 private:
  // Expects the loss table to be loaded; on an empty one it answers zero for both.
  void FindMeterMaxFlow(double sourcePressure, double& flow, double& loss);

  YDFC::YDObjects::YDObject fObject;
  // Set from the object's type in the constructor: 0 for a service line, 1 for anything else.
  int32_t fSourceKind = 1;
  bool fTablesLoaded = false;
  std::vector<SPipeSizeRow> fPipeSizes;
  std::vector<SMeterLossRow> fMeterLosses;
};

}  // namespace Irrigation::Data
