// From one part of a furniture object, the drawer's fitting groups around
// and inside it (the enclosing group of fitting type 20, the inner group of
// type 12, the groups of type 11), the drawer object and its custom parts.
#pragma once

#include "Objects.h"

namespace Shelving {

class DrawerPartsLocator {
 public:
  explicit DrawerPartsLocator(KDObjectHandle part);
  KDObjectHandle GetEnclosingGroup() const { return fEnclosing; }
  KDObjectHandle GetDrawer() const { return fDrawer; }
  KDObjectHandle GetInnerGroup() const { return fInner; }
  KDObjectHandles::const_iterator GroupsBegin() const { return fGroups.begin(); }
  KDObjectHandles::const_iterator GroupsEnd() const { return fGroups.end(); }
  KDObjectHandles GetCustomParts() const { return fCustomParts; }
  double GetDrawerWidth() const;
  void SetDrawerWidth(double width);
  // Inner group and drawer found, two groups of type 11, two custom parts.
  bool IsComplete() const;
  void FindDrawer();
  void FindCustomParts();
  // The objects the host relates to the custom parts among the inner
  // group's direct members, the enclosing group left out; empty without the
  // host's related-objects service.
  KDObjectHandles CollectLinkedObjects() const;

 private:
  KDObjectHandle fEnclosing = nullptr;
  KDObjectHandle fInner = nullptr;
  KDObjectHandle fDrawer = nullptr;
  KDObjectHandles fGroups;
  KDObjectHandles fCustomParts;
};

// The nearest enclosing group of fitting type 20, unless the part is one.
void FindEnclosingDrawerGroup(KDObjectHandle part, KDObjectHandle& group);

}  // namespace Shelving
