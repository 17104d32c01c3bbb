/*
 * Backs two point objects, the point of connection and the system component, each with an object
 * class that answers the host's provider requests and an event sink that handles set-up, state
 * changes and recalculation. A recalculation assigns the object's class, then works through a data
 * record opened on its handle to rebuild the symbol and finish the labels. The calculation values
 * are reset last, after the record's scope has closed. The point of connection also updates its
 * diameters and service line before the symbol, and afterwards brings its name into line with the
 * document.
 */
#include "poc/ExtPOCObj.h"

#include "poc/POCShapePane.h"
#include "poc/PointCursorHandles.h"
#include "poc/SysCompShapePane.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DataPOC.h"
#include "data/DataSysComp.h"
#include "data/ParamDefs.h"
#include "network/CursorHandles.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using YDFC::YDObjects::YDParametricObj;

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kPOCDefinition{"ExtPOC", "LocalizedName", 0, false, true,
                                                                        false,    false,           false, false};
const YDFC::ExtensionSupport::ParametricDefinitionByName kSysCompsDefinition{
    "ExtSysComps", "LocalizedName", 0, false, true, false, false, false, false};

// The order of the strings matters, as they fill SInfoLabels by position. The pressure entries are
// where the two sets part: required and output pressure here, input and calculated input pressure
// for the system component.
const SInfoLabels kPOCLabels{"Show Flow", "Show Pressure", "Flow", "Calc Flow", "Required Pressure", "Output Pressure"};
const SInfoLabels kSysCompLabels{"Show Flow",      "Show Input Pressure", "Flow",
                                 "Calc Flow",      "Input Pressure",      "Calc Input Pressure"};

}  // namespace

// The same two kind lists are passed again to the sink and to the cursor handles, so a change here
// has to be repeated there.
CExtPOCObj::CExtPOCObj(CallBackBlock* block)
    : CExtConnectedObj(block, kPOCDefinition, Data::gPOCParamDefs, Data::gPOCChoiceDefs, kPOCName, kPointAlongKinds,
                       kNoKinds) {}

CExtPOCObj_EventSink::CExtPOCObj_EventSink(IYDUnknown* owner)
    : CConnectedPointObjectParametric_EventSink(owner, kPointAlongKinds, kNoKinds) {}

int32_t CExtPOCObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPointObjectParametric_EventSink::OnInitProperties(codeRef);
  // A codeRef of 0 is replaced by the current object's; the base call above still gets the value
  // as it came.
  SetSymbolPointTypeProperties(codeRef ? codeRef : CodeRefOfCurrent(), kWaterSourceTypeProperty);
  return 0;
}

void CExtPOCObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreatePOCShapePane(this));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    // With nothrow a failed allocation gives null instead of an exception, and that null is handed
    // on as the provider.
    SetProducedProvider(new (std::nothrow) CProviderPOCCursorHandles(this, kPointAlongKinds, kNoKinds, true));
    return;
  }
  // Reached only for other provider IDs; the returns above keep the base from answering a request
  // already served.
  CExtConnectedObj<CExtPOCObj_EventSink>::CreateProvider();
}

int32_t CExtPOCObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtPOCObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  SetRegenerationProperty(h);
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassPointOfConnection);
  {
    Data::CDataPOC record(h);
    record.SetVersion();
    record.UpdateDiametersFromSize();
    record.CalculateServiceLine();
    RebuildSymbolGeometry(record);
  }
  {
    // A second record, constructed after the first is gone, so the finishing step starts from one
    // opened after the symbol was rebuilt.
    Data::CDataPOC record(h);
    FinishPointObject(h, record, kPOCLabels);
    // The object's name follows "POC Name"; a name the document already
    // uses comes back changed, and the record takes the host's.
    const TXString name = record.GetText("POC Name");
    gSDK->SetObjectName(h, name);
    TXString actual;
    gSDK->GetObjectName(h, actual);
    // A difference in case alone leaves the record as it is: "Main" returned as "main" writes
    // nothing, while "Main-1" is written back.
    if (!actual.EqualNoCase(name) || actual.GetLength() != name.GetLength()) record.SetText("POC Name", actual);
  }
  ResetValuesForCalculation<Data::CDataPOC>(h);
  return 0;
}

void CExtPOCObj_EventSink::RebuildSymbolGeometry(Data::CDataPOC& record) {
  // The qualifier is needed: unqualified, the name would find this one-argument member, which
  // hides the namespace's function, and the call would not compile.
  record.SetText("Symbol Name", Extensions::RebuildSymbolGeometry(GetCurrentObject(), record));
}

CExtSysCompsObj::CExtSysCompsObj(CallBackBlock* block)
    : CExtConnectedObj(block, kSysCompsDefinition, Data::gSysCompsParamDefs, Data::gSysCompsChoiceDefs, kSysCompsName,
                       kPointAlongKinds, kNoKinds) {}

void CExtSysCompsObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreateSysCompShapePane(this));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    SetProducedProvider(new (std::nothrow) CProviderSysCompsCursorHandles(this, kPointAlongKinds, kNoKinds, true));
    return;
  }
  CExtConnectedObj<CExtSysCompsObj_EventSink>::CreateProvider();
}

CExtSysCompsObj_EventSink::CExtSysCompsObj_EventSink(IYDUnknown* owner)
    : CConnectedPointObjectParametric_EventSink(owner, kPointAlongKinds, kNoKinds) {}

int32_t CExtSysCompsObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPointObjectParametric_EventSink::OnInitProperties(codeRef);
  SetSymbolPointTypeProperties(codeRef ? codeRef : CodeRefOfCurrent());
  return 0;
}

int32_t CExtSysCompsObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtSysCompsObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  SetRegenerationProperty(h);
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassSystemComponent);
  {
    Data::CDataSysComp record(h);
    record.SetVersion();
    RebuildSymbolGeometry(record);
    // Unlike the point of connection, one record serves both steps, so the labels are finished on
    // the instance that has just received "Symbol Name".
    FinishPointObject(h, record, kSysCompLabels);
  }
  ResetValuesForCalculation<Data::CDataSysComp>(h);
  return 0;
}

void CExtSysCompsObj_EventSink::RebuildSymbolGeometry(Data::CDataSysComp& record) {
  record.SetText("Symbol Name", Extensions::RebuildSymbolGeometry(GetCurrentObject(), record));
}

}  // namespace Irrigation::Extensions
