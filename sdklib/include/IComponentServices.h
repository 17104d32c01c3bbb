// The host's component services: the layered build-up (components) of an
// object, read and replaced as a whole list.
//   IWallComponents   walls and the document's default wall object;
//   ISlabComponents   slabs;
//   IComponentObject  the newer component store: roofs and the document's
//                     default slab and roof objects (HandlesObject says which).
// A caller binds a service to one object, reads components by index (the
// count is ISDK::GetComponentCount of the object), may replace the list,
// and then closes: the list setting read and written back, then Commit,
// which is what stores a replaced list on the object. Nothing reaches the
// object before Commit.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

// One component as a service hands it out. The tool keeps it whole and
// gives it back as it was; only the host reads inside.
struct StructureComponent {
  TXString name;
  double width = 0;
  int32_t value1405 = 0;
  uint8_t value1419 = 0;
  int32_t fill = 1;
  int16_t fillFore = 0, fillBack = 255;
  uint8_t sides1422[2] = {0, 0};
  int16_t pens[4] = {255, 0, 255, 0};
  uint8_t sides1085[2] = {0, 0};
  int32_t sideValues[2] = {0, 0};
};

// The three component services share one set of operations; the host
// numbers them by slot, per service (wall, slab, component object):
// Bind 6, 6, 6; GetComponent 35, 31, 33; ReplaceComponents 36, 32, 34;
// GetListSetting 24; SetListSetting 25; Commit 7; and, for the component
// object only, HandlesObject 3.
class YD_EXPORT_TYPE IComponentList : public IYDUnknown {
 public:
  // Binds the service to an object of its kind; false (and unbound) for
  // any other object.
  virtual bool Bind(KDObjectHandle object) = 0;
  // Component index of the bound object, copied into out.
  virtual bool GetComponent(int16_t index, StructureComponent& out) = 0;
  // The bound object's list replaced by count components (none for an
  // empty list), waiting for Commit.
  virtual bool ReplaceComponents(const StructureComponent* list, int16_t count) = 0;
  // A 32-bit setting the host keeps with the bound object's list.
  virtual int32_t GetListSetting() = 0;
  virtual void SetListSetting(int32_t value) = 0;
  // Stores what was replaced on the bound object; false when unbound.
  virtual bool Commit() = 0;
};

class YD_EXPORT_TYPE IWallComponents : public IComponentList {};
class YD_EXPORT_TYPE ISlabComponents : public IComponentList {};
class YD_EXPORT_TYPE IComponentObject : public IComponentList {
 public:
  // Whether the object's components are kept by this service.
  virtual bool HandlesObject(KDObjectHandle object) = 0;
};
