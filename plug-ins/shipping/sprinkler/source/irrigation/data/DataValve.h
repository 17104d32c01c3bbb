// The record of a valve: its catalogue, its loss table by configuration and
// control, regulation, sizing by operating flow, and its hydraulics.
#pragma once

#include <vector>

#include "data/CatalogRecords.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Data {

class CDataValve : public Tools::CStoredParamProvider {
 public:
  struct SLossRow {
    TXString configuration;
    TXString control;
    double flow = 0;
    double loss = 0;
  };
  struct SSizingCandidate {
    const CatalogRow* row = nullptr;
    double size = 0;
    double lowestFlow = 0;
    double highestFlow = 0;
  };
  explicit CDataValve(KDObjectHandle object);
  ~CDataValve() override;

  int32_t GetValveKind() const { return fKind; }
  // The catalogue of the record's group; null when it is not registered.
  ICatalog* GetKindCatalog() const { return Catalog(); }
  void ReadCatalogValues(CatalogRow& row);
  void WriteCatalogValues(const CatalogRow& row);
  static void CopyFromObject(CDataValve& target, KDObjectHandle source);
  KDObjectHandle GetSymbolDefinition(const TXString& name);
  bool SelectCatalogRecordByFlow(double flow);
  double GetPressureLossAtFlow(double flow);
  // The loss table as a calculation asks it at every sweep, read once from
  // the record: each row's flow and loss and whether it is of the valve's
  // own configuration and control, or the fixed loss without a table.
  // Answers as GetPressureLossAtFlow does while the record is unchanged.
  struct SLossTable {
    struct SRow {
      double flow = 0;
      double loss = 0;
      bool own = false;
    };
    std::vector<SRow> rows;
    double fixed = 0;
    double GetPressureLossAtFlow(double flow) const;
  };
  SLossTable GetLossTable();
  bool GetRegulatedPressure(double& pressure);
  bool HasPerformance();
  void SetVersion() { SetLong("__Version", 1); }
  void LoadPerformance();
  void ResetDesign(bool calculationPending);
  void SetDesignHydraulics(double inputPressure, double outputPressure, double flow);
  void ResetCalculated(bool calculationPending);
  void SetCalculatedHydraulics(double inputPressure, double outputPressure, double flow);

 private:
  ICatalog* Catalog() const;
  double Capped(double pressure);

  YDFC::YDObjects::YDObject fObject;
  int32_t fKind = 2;
  bool fTableLoaded = false;
  std::vector<SLossRow> fLosses;
};

}  // namespace Irrigation::Data
