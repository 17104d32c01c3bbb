/*
 * Takes a snapshot of the host's traversal at activation; a null record counts as six zero bytes,
 * so no earlier activation's bytes survive into the next.
 */
#include "ShapePaneSelection.h"

#include <cstring>

#include "ObjectSetSnapshot.h"

namespace Shelving {

void ShapePaneSelection::Activate(KDObjectHandle handle, const uint8_t* record) {
  object = handle;
  if (record)
    std::memcpy(activation, record, sizeof activation);
  else
    std::memset(activation, 0, sizeof activation);
  objects = CollectTraversal();
}

void ShapePaneSelection::Clear() {
  object = nullptr;
  objects.clear();
  std::memset(activation, 0, sizeof activation);
}

}  // namespace Shelving
