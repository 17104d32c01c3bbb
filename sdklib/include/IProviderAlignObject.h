// The provider {9D139CCF-88E7-45A2-B805-2BDB275BD70C} a plug-in object hands
// the host's align and distribute commands: the rectangle they align.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderAlignObject = YDIID::FromString("{9D139CCF-88E7-45A2-B805-2BDB275BD70C}");

class YD_EXPORT_TYPE IProviderAlignObject : public IEventSink {
 public:
  // The box that stands for the object when the host aligns it: 0 when out
  // was filled, another value when the provider does not answer.
  virtual int32_t GetAlignBox(KDObjectHandle object, WorldRect& out) { return 1; }
};

}  // namespace Yardlow::Extension
