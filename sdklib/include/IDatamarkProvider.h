// The provider {CF5D9AD0-4C5F-4166-A0FA-7F788A615605} a plug-in object's
// extension offers when the object's members are components that a data tag
// may describe one by one (and read records from).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IDatamarkProvider = YDIID::FromString("{CF5D9AD0-4C5F-4166-A0FA-7F788A615605}");

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 below.
class YD_EXPORT_TYPE IDatamarkProvider : public IEventSink {
 public:
  // 0 when the member is a component, with its identifier in id; the id
  // passed in is what the previous member gave (0 for the first).
  virtual int32_t GetComponentID(KDObjectHandle member, int64_t& id) = 0;
};

}  // namespace Yardlow::Extension
