// The point of connection, the water source of a network, and the system
// component (backflow preventer, flow sensor, regulator, valve box, ...):
// point objects drawn from their symbol, with flow and pressure labels.
#pragma once

#include "data/DataPOC.h"
#include "data/DataSysComp.h"
#include "data/IrrigationUnits.h"
#include "network/ObjectKinds.h"
#include "network/ObjectSinks.h"
#include "poc/PointObjects.h"
#include "network/ExtConnectedObj.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtSysCompsObjClass = YDIID::FromString("{CD27E263-17C4-43A8-B476-142B4914B3C5}");

class CExtPOCObj_EventSink : public CConnectedPointObjectParametric_EventSink {
 public:
  explicit CExtPOCObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;
  // The symbol copied into the object, its name written into the record.
  virtual void RebuildSymbolGeometry(Data::CDataPOC& record);

 private:
  // The module's units and settings while the sink lives; null without them.
  Data::CUnitsServiceRef fUnits;
};

class CExtSysCompsObj_EventSink : public CConnectedPointObjectParametric_EventSink {
 public:
  explicit CExtSysCompsObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;
  // The symbol copied into the object, its name written into the record.
  virtual void RebuildSymbolGeometry(Data::CDataSysComp& record);

 private:
  // The module's units and settings while the sink lives; null without them.
  Data::CUnitsServiceRef fUnits;
};

class CExtPOCObj : public CExtConnectedObj<CExtPOCObj_EventSink> {
 public:
  explicit CExtPOCObj(CallBackBlock* block);
  // The object-info pane besides the control-point handles.
  void CreateProvider() override;
};

class CExtSysCompsObj : public CExtConnectedObj<CExtSysCompsObj_EventSink> {
 public:
  explicit CExtSysCompsObj(CallBackBlock* block);
  // The object-info pane besides the control-point handles.
  void CreateProvider() override;
};


}  // namespace Irrigation::Extensions
