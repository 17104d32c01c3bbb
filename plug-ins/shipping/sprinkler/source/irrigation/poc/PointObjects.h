// What the point of connection and the system component share: the symbol
// geometry copied from the profile group, the footprint, and the flow and
// pressure info labels with their movable control points.
#pragma once

#include "calc/CalcDriver.h"
#include "data/ObjConnected.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Extensions {

// The parameters of one object kind's two info labels.
struct SInfoLabels {
  const char* showFlow;        // "Show Flow"
  const char* showPressure;    // "Show Pressure" or "Show Input Pressure"
  const char* designFlow;      // "Flow"
  const char* calcFlow;        // "Calc Flow"
  const char* designPressure;  // "Required Pressure" or "Input Pressure"
  const char* calcPressure;    // "Output Pressure" or "Calc Input Pressure"
  // Where the flow label stands by default: beside the footprint's top edge
  // (the outlet's) or its bottom edge; the pressure label beside the other.
  bool flowAbove = false;
};

// Copies the members of the profile group into the object, scaled by
// "Symbol Scale"; answers the symbol definition's name ("" for none). An
// object without a symbol draws a locus alone, at its insertion point.
TXString RebuildSymbolGeometry(KDObjectHandle object);
// The same with the object's record already open.
TXString RebuildSymbolGeometry(KDObjectHandle object, Tools::CStoredParamProvider& record);
// Object property 800 := true, which every regeneration of a point object
// sets first.
void SetRegenerationProperty(KDObjectHandle object);
// Scales a copy drawn from the profile group: a symbol instance through its
// own scale properties, anything else about the origin.
void ScaleSymbolCopy(KDObjectHandle copy, double scale);
// One instance of the named symbol definition at the origin becomes the
// object's profile group; answers the instance (null when the symbol cannot
// be placed). resetFirst: the instance is regenerated before it is handed
// over.
KDObjectHandle SetProfileSymbol(KDObjectHandle object, const TXString& symbolName, bool resetFirst = false);
// Draws the shown labels and answers how many were drawn (0, 1 or 2); each
// text turned by textTurn degrees about its point.
// The values are read and the label places written through the object's
// record.
int16_t DrawInfoLabels(KDObjectHandle object, Tools::CStoredParamProvider& record,
                       const YDFC::Math::YDPolygon2D& footprint, const SInfoLabels& labels, double textTurn = 0);
int16_t DrawInfoLabels(KDObjectHandle object, const YDFC::Math::YDPolygon2D& footprint, const SInfoLabels& labels,
                       double textTurn = 0);
// The label control points from the index given on (after the kind's own
// points).
void AddInfoLabelControlPoints(KDObjectHandle object, Tools::CStoredParamProvider& record, const SInfoLabels& labels,
                               int32_t firstIndex = 0);
void AddInfoLabelControlPoints(KDObjectHandle object, const SInfoLabels& labels, int32_t firstIndex = 0);
// The footprint, labels and control points every point object draws after
// its symbol, through its record; reserved: the kind's own control points
// before the labels'.
void FinishPointObject(KDObjectHandle h, Tools::CStoredParamProvider& record, const SInfoLabels& labels,
                       int16_t reserved = 0);
// The type properties every point object sets when its type is set up,
// through the host's extended-properties service; a kind may turn one more
// yes/no property on with them (a water source 35, an outlet 7).
inline constexpr int32_t kWaterSourceTypeProperty = 35;
inline constexpr int32_t kOutletTypeProperty = 7;
void SetPointTypeProperties(int32_t type, int32_t markProperty = 0);
// The same, and the host variable the placed objects of the network kinds
// with symbols ask for.
void SetSymbolPointTypeProperties(int32_t type, int32_t markProperty = 0);
// Host variable 590 := 1, which the placed objects of the network kinds with
// symbols ask for.
void SetSymbolHostVariable();
// A state message of kind 6 whose first data byte is 1 asks for a
// regeneration of the object.
void ResetOnStateRequest(const Yardlow::Extension::ObjectState* state, KDObjectHandle object);

// How every point object of the network ends its regeneration: the design
// and calculated values of its record cleared unless a calculation is
// pending, and a calculation asked for.
template <class Record>
void ResetValuesForCalculation(KDObjectHandle h) {
  Record record(h);
  const bool pending = Tools::IsCalculationPending();
  // ClearDesignResults and ClearCalculatedResults are what the module's account of its services calls these; the
  // records' own accounts name them ResetDesign and ResetCalculated, and those names hold.
  record.ResetDesign(pending);
  record.ResetCalculated(pending);
  // RequestRecalculation is what the module's account of its services calls this; the calculation's own account
  // names it RequestCalculation, and that name holds.
  Tools::RequestCalculation(false);
}

}  // namespace Irrigation::Extensions
