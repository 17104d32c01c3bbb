// The record of a drip outlet: a drip line or a drip area of several lines,
// its design flow and required pressure from its configuration and the drip
// line's performance table.
#pragma once

#include <vector>

#include "data/CatalogRecords.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Data {

class CDataOutletDrip : public Tools::CStoredParamProvider {
 public:
  struct SPerformanceRow {
    double runLength = 0;  // mm
    double pressure = 0;   // kPa
  };
  explicit CDataOutletDrip(KDObjectHandle object);
  ~CDataOutletDrip() override;

  void LoadPerformance();
  const std::vector<SPerformanceRow>& GetPerformance() {
    LoadPerformance();
    return fPerformance;
  }
  void ReadCatalogValues(CatalogRow& row);
  void WriteCatalogValues(const CatalogRow& row);
  void CopyParametersFrom(KDObjectHandle other);
  static void CopyFromObject(CDataOutletDrip& target, KDObjectHandle source);
  double GetEffectiveLength();
  double GetLineFlow();
  double GetDesignFlow();
  double GetRequiredPressure();
  double GetDesignInputPressure();
  bool GetMaxRunLength(double pressure, double& runLength);
  void SetVersion() { SetLong("__Version", 1); }
  void UpdateDesignValues();
  void ResetCalculated(bool calculationPending);
  void SetCalculatedPressure(double inputPressure);

  // The most emitters one line may count; longer lines are refused rather
  // than overflowing the count.
  static constexpr double kMaxEmitters = 2147483647.0;

 private:
  YDFC::YDObjects::YDObject fObject;
  bool fPerformanceLoaded = false;
  std::vector<SPerformanceRow> fPerformance;
};

}  // namespace Irrigation::Data
