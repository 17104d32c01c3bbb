/*
 * Moves objects between classes and makes their attributes follow, and passes part texts through a
 * companion service. A fitting type becomes a class code, which the class service resolves;
 * without that service the object is put again into the class it already has.
 */
#include "ObjectClasses.h"

#include "CompanionServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using YDFC::YDObjects::YDClass;
using YDFC::YDObjects::YDObject;

void RJYDObjectAttributes::RefreshFromClass() {
  // The host expects them in this order after a class change.
  SetPenPatternByClass();
  SetFillColorByClass();
  SetFillPatternByClass();
  SetPenColorByClass();
  SetLineStyleByClass();
  if (gSDK) gSDK->SetObjectExtraFlag(GetHandle());
}

void AssignClass(KDObjectHandle object, const YDClass& objectClass) {
  if (!object || !gSDK) return;
  // The class has to change first, since the refresh then takes the attributes by class.
  gSDK->SetObjectClass(object, objectClass.GetIndex());
  RJYDObjectAttributes(object).RefreshFromClass();
}

}  // namespace Shelving

namespace YDFC::YDObjects {

// The text argument is unnamed and has no effect; the code alone selects the class.
void YDObject::AssignClassForCode(int32_t code, TXString) {
  const KDObjectHandle object = fHandle;
  if (!object) return;
  const bool served = Shelving::WithCompanion<Yardlow::Furniture::IClassForCode>(
      IID_IClassForCode, [&](Yardlow::Furniture::IClassForCode& service) {
        service.SelectCode(code);
        TXString name;
        service.GetClassName(code, name);
        // The service names the class, while its assignment takes an index, so YDClass turns the
        // one into the other.
        service.AssignClass(object, YDClass(name).GetIndex());
      });
  // The class stays the same here, but its attributes are applied afresh.
  if (!served) Shelving::AssignClass(object, GetObjectClass());
}

}  // namespace YDFC::YDObjects

namespace Shelving {

void SetStandardClassOfFitting(KDObjectHandle object, int32_t fittingType) {
  YDObject(object).AssignClassForCode(StandardClassCodeOfFitting(fittingType), TXString());
}

bool ReadCustomPartTexts(CustomPartTexts& record, KDObjectHandle part) {
  return WithCompanion<Yardlow::Furniture::ICustomPartTexts>(
      IID_ICustomPartTexts, [&](Yardlow::Furniture::ICustomPartTexts& service) { service.ReadPartTexts(part, record); });
}

void InitPartTextTable(PartTextTable& table) { table.fill(PartTextEntry{}); }

}  // namespace Shelving
