#include "datamark/utilities/ObjectComponents.h"

#include "IIFCSupport.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObject.h"

namespace Datamark::Utilities {

namespace {
constexpr int16_t kGroupType = 11;
}

bool IsComponentContainer(KDObjectHandle object) {
  return object && YDFC::YDObjects::YDObject(object).GetType() == kGroupType;
}

TXString GetIfcEntityName(KDObjectHandle object) {
  TXString entity;
  IIFCSupport* ifc = object ? QueryCachedInterface_E2B50992(&gIFCSupport) : nullptr;
  if (ifc && ifc->IFC_GetIFCEntity(object, entity) != 0) entity.Clear();
  return entity;
}

}  // namespace Datamark::Utilities
