/*
 * Defines the valve as a parametric point object: the extension hands out its shape pane and
 * cursor handles, and the event sink redraws it on recalculation. The redraw has a fixed order:
 * class and version first, then the symbol, the labels placed against the symbol's footprint, the
 * control points, and last the reset of the values for calculation. The shared point-object
 * functions do the drawing, while the members here supply the valve's record and label names.
 */
#include "valve/ExtValveObj.h"

#include <new>

#include "poc/PointCursorHandles.h"
#include "valve/ValveShapePane.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DataValve.h"
#include "data/ParamDefs.h"
#include "network/ObjectKinds.h"
#include "poc/ExtPOCObj.h"

namespace Irrigation::Extensions {

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kValveDefinition{
    "ExtValve", "LocalizedName", 0, false, true, false, false, false, false};

// Both the label drawing and the label control points read this table, so the points stay matched
// to the labels.
const SInfoLabels kValveLabels{"Show Flow",      "Show Input Pressure", "Flow",
                               "Calc Flow",      "Input Pressure",      "Calc Input Pressure"};

}  // namespace

CExtValveObj::CExtValveObj(CallBackBlock* block)
    : CExtConnectedObj(block, kValveDefinition, Data::gValveParamDefs, Data::gValveChoiceDefs, kValveName,
                       kPointAlongKinds, kValveEndKinds) {}

void CExtValveObj::CreateProvider() {
  // A matched request returns at once; the base class call at the end answers the remaining
  // provider IDs.
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreateValveShapePane(this));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    SetProducedProvider(new (std::nothrow) CProviderValveCursorHandles(this, kPointAlongKinds, kValveEndKinds, true));
    return;
  }
  CExtConnectedObj<CExtValveObj_EventSink>::CreateProvider();
}

CExtValveObj_EventSink::CExtValveObj_EventSink(IYDUnknown* owner)
    : CConnectedPointObjectParametric_EventSink(owner, kPointAlongKinds, kValveEndKinds) {}

int32_t CExtValveObj_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedPointObjectParametric_EventSink::OnInitProperties(codeRef);
  // A zero codeRef is replaced by that of the current object.
  SetSymbolPointTypeProperties(codeRef ? codeRef : CodeRefOfCurrent());
  return 0;
}

int32_t CExtValveObj_EventSink::OnObjectStateChanged(Yardlow::Extension::ObjectState* state) {
  ResetOnStateRequest(state, GetCurrentObject());
  return 0;
}

int32_t CExtValveObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  SetRegenerationProperty(h);
  // ApplyAutomaticClass is what the module's account of its services calls this; the automatic classes' own
  // account names it ApplyKindClass, and that name holds.
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassValve);
  {
    // The inner block ends this record before the label steps open their own records on the same
    // object.
    Data::CDataValve record(h);
    record.SetVersion();
    RebuildSymbolGeometry(record);
  }
  // Measured after the symbol is rebuilt and before the labels are drawn, so the labels are placed
  // against the new symbol. The number of labels drawn then goes to the connection control points.
  const YDFC::Math::YDPolygon2D footprint = GetBoundsPolygon(h);
  const int16_t shown = DrawInfoLabels(h, footprint);
  AddConnectionControlPoints(Data::CObjConnected(h), shown);
  AddInfoLabelControlPoints(h);
  ResetValuesForCalculation<Data::CDataValve>(h);
  return 0;
}

void CExtValveObj_EventSink::RebuildSymbolGeometry(Data::CDataValve& record) {
  // The symbol drawn names the valve's symbol.
  record.SetText("Symbol Name", Extensions::RebuildSymbolGeometry(GetCurrentObject(), record));
}

int16_t CExtValveObj_EventSink::DrawInfoLabels(KDObjectHandle object, const YDFC::Math::YDPolygon2D& footprint) {
  Data::CDataValve record(object);
  return Extensions::DrawInfoLabels(object, record, footprint, kValveLabels);
}

void CExtValveObj_EventSink::AddInfoLabelControlPoints(KDObjectHandle object) {
  Data::CDataValve record(object);
  Extensions::AddInfoLabelControlPoints(object, record, kValveLabels);
}

}  // namespace Irrigation::Extensions
