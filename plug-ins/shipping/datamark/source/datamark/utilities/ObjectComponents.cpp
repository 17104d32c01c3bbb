#include "datamark/utilities/ObjectComponents.h"

#include "ydfc/objects/YDObject.h"

namespace Datamark::Utilities {

namespace {
constexpr int16_t kGroupType = 11;
}

bool IsComponentContainer(KDObjectHandle object) {
  return object && YDFC::YDObjects::YDObject(object).GetType() == kGroupType;
}

}  // namespace Datamark::Utilities
