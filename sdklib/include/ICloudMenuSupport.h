// The cloud menu list of the cloud client module: the class identifiers of
// the cloud menu's entries in the order the menu shows them. Reference down
// never deletes the object; the host destroys it through the module entry.
#pragma once

#include <cstdint>

#include "IYDSingletonUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Cloud {

inline constexpr YDIID IID_ICloudMenuSupport = YDIID::FromString("{49B6B482-153F-494C-881C-00588018D634}");

class YD_EXPORT_TYPE ICloudMenuSupport : public IYDSingletonUnknown {
 public:
  virtual int32_t AddItem(const YDIID& classId) = 0;
  virtual int32_t GetCount(int32_t& count) = 0;
  // 15 when index is not below the count (out untouched).
  virtual int32_t GetItem(uint32_t index, YDIID& out) = 0;
};

}  // namespace Yardlow::Cloud
