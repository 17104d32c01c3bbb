// What a shape pane shows: the object handle the host activated it with,
// the objects of the host's traversal at that moment and the host's six
// activation bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

namespace Shelving {

struct ShapePaneSelection {
  KDObjectHandle object = nullptr;
  std::vector<KDObjectHandle> objects;
  uint8_t activation[6] = {};

  // Stores the handle and the record, then refills the list from the
  // host's traversal (option 0).
  void Activate(KDObjectHandle handle, const uint8_t* record);
  // Forgets the handle and the list and zeroes the record.
  void Clear();
  // The record's second byte says so, or the traversal held one object.
  bool CountsAsOne() const { return activation[1] != 0 || objects.size() == 1; }
  KDObjectHandle ShownObject() const { return object; }
};

// A changer of an object's parameters; the shape panes take part in it
// without changing anything themselves.
class IParameterChanger {
 public:
  virtual ~IParameterChanger() = default;
  virtual void ChangeParameters() = 0;
};

}  // namespace Shelving
