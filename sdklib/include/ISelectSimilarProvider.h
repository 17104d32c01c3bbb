// The provider {DF7F5047-9C30-460A-A29C-13020B074D68} of the host's
// select-similar command: the keys by which objects of a plug-in type count
// as similar. 0 when answered, 1 when the object is not served.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_ISelectSimilarProvider = YDIID::FromString("{DF7F5047-9C30-460A-A29C-13020B074D68}");

class YD_EXPORT_TYPE ISelectSimilarProvider : public IEventSink {
 public:
  virtual int32_t GetCriterionCount() { return 0; }
  virtual int32_t GetSimilarityKey(KDObjectHandle object, TXString& out) { return 1; }
};

}  // namespace Yardlow::Extension
