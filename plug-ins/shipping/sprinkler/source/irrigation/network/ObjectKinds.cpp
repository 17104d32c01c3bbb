#include "network/ObjectKinds.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "data/AutoClass.h"
#include "data/IrrigationUnits.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Irrigation::Extensions {

KDObjectHandle DrawLabelText(const TXString& text, const YDFC::Math::YDPoint2D& at, int32_t classKind) {
  YDFC::YDObjects::YDTextBlockObj label(text, at);
  KDObjectHandle h = label.GetHandle();
  if (!h) return nullptr;
  // Centred on its point, so the two labels of one value stand together.
  JD_SetTextJustification(gHostCallBack, h, 2);
  JD_SetTextVerticalAlignment(gHostCallBack, h, 3);
  // ApplyAutomaticClass is what the module's account of its services calls this; the automatic classes' own
  // account names it ApplyKindClass, and that name holds.
  if (classKind != kNoLabelClass) Data::CAutomatricClass().ApplyKindClass(h, classKind);
  return h;
}

TXString FormatIrrigationValue(int32_t unitKind, double value) {
  Data::CUnitsServiceRef units;
  TXString out;
  if (units) {
    units->FormatValue(unitKind, value, out, true);
    return out;
  }
  return TXString::FromDouble(value);
}

bool ShowsDesignValues() {
  Data::CUnitsServiceRef units;
  return !units || units->GetDisplayDesignedInfo();
}

}  // namespace Irrigation::Extensions
