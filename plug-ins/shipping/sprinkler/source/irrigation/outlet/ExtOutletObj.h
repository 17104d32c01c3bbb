// The outlet: one spray head, rotor or emitter of the network. Its
// regeneration draws the plan symbol, the nozzle's coverage (an arc or a
// strip) for the calculated and for the design values, the flow and
// pressure labels, and the control points of the coverage and the labels.
#pragma once

#include "IIrrigationContentHost.h"
#include "YCOMPtr.h"
#include "data/IrrigationUnits.h"
#include "network/ExtConnectedObj.h"
#include "network/ObjectSinks.h"
#include "poc/PointObjects.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtOutletObjClass = YDIID::FromString("{6C3EE699-0F9B-46BC-8E1F-BCF9BCDB7EAF}");
inline constexpr YDIID kExtOutletToolClass = YDIID::FromString("{76479BE0-5820-4789-AEFC-45CB0AE1989F}");
inline constexpr const char* kOutletName = "IrrigationOutlet";

class CExtOutletObj_EventSink : public CConnectedPointObjectParametric_EventSink {
 public:
  explicit CExtOutletObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
  int32_t OnObjectStateChanged(Yardlow::Extension::ObjectState* state) override;

 private:
  // Held from construction on, as every regeneration needs them: the host's
  // content (the arcs its symbols are drawn for) and the module's units and
  // settings; either may be null.
  YCOMPtr<IIrrigationContentHost> fContent;
  Data::CUnitsServiceRef fUnits;
};

class CExtOutletObj : public CExtConnectedObj<CExtOutletObj_EventSink> {
 public:
  explicit CExtOutletObj(CallBackBlock* block);
  // The outlet's coverage and label handles beside the network's.
  void CreateProvider() override;
};

// A new drawing object with the outlet's coverage in the outlet's own frame
// (design values while the design is shown, calculated ones otherwise): the
// strip's rectangle as a polygon, or the arc as a polyline; null when the
// coverage has no size. The caller owns it.
KDObjectHandle CreateOutletCoverageShape(KDObjectHandle outlet);

// Makes an instance of the symbol definition of that name (the outlet
// symbols' first, else the drawing's) the profile group of a parametric
// object, regenerating it when asked; a profile group holding an image is
// the object's own picture and stays. False for any other object.
bool ReplaceOutletSymbol(KDObjectHandle outlet, const TXString& symbolName, bool regenerate);

// The outlet's object-info pane.
Yardlow::Extension::IEventSink* CreateOutletShapePane(IYDUnknown* extension);

}  // namespace Irrigation::Extensions
