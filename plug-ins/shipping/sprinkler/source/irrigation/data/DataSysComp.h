// The record of a system component (backflow preventer, flow sensor,
// pressure regulator, valve box or another device): its catalogue, its loss
// table and its hydraulics.
#pragma once

#include <vector>

#include "data/CatalogRecords.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Data {

class CDataSysComp : public Tools::CStoredParamProvider {
 public:
  using SLossRow = Data::SLossRow;
  explicit CDataSysComp(KDObjectHandle object);
  ~CDataSysComp() override;

  int32_t GetComponentKind() const { return fKind; }
  // The catalogue of the record's group; null when it is not registered.
  ICatalog* GetKindCatalog() const { return Catalog(); }
  void SetComponentKind(int32_t kind);
  void ReadCatalogValues(CatalogRow& row);
  void WriteCatalogValues(const CatalogRow& row);
  static void CopyFromObject(CDataSysComp& target, KDObjectHandle source);
  KDObjectHandle GetSymbolDefinition(const TXString& name);
  bool AcceptsResource(void* item);
  bool SelectCatalogRecordBySize(double size);
  double GetPressureLossAtFlow(double flow);
  // The loss as a calculation asks it at every sweep, read once from the
  // record: its loss rows, or the fixed "Pressure Loss" without rows.
  // Answers as GetPressureLossAtFlow does while the record is unchanged.
  struct SLossTable {
    std::vector<SLossRow> rows;
    double fixed = 0;
    double GetPressureLossAtFlow(double flow) const;
  };
  SLossTable GetLossTable();
  bool GetRegulatedPressure(double& pressure);
  bool HasPerformance();
  void SetVersion() { SetLong("__Version", 1); }
  void LoadPerformance();
  void ResetDesign(bool calculationPending);
  void SetDesignHydraulics(double outputPressure, double flow);
  void ResetCalculated(bool calculationPending);
  void SetCalculatedHydraulics(double inputPressure, double flow);

  static int32_t KindOf(const TXString& componentType);

 private:
  ICatalog* Catalog() const;
  double Capped(double pressure);

  YDFC::YDObjects::YDObject fObject;
  int32_t fKind = 4;
  bool fTableLoaded = false;
  std::vector<SLossRow> fLosses;
};

}  // namespace Irrigation::Data
