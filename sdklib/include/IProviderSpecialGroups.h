// The provider {83A43848-2DB6-491A-8FA8-B640D294F73F} of a plug-in object
// whose profile group the user edits as a special group: the texts of the
// exit choices and the hooks run when the group is entered and left.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderSpecialGroups = YDIID::FromString("{83A43848-2DB6-491A-8FA8-B640D294F73F}");

class YD_EXPORT_TYPE IProviderSpecialGroups : public IEventSink {
 public:
  // The text of the choice that leaves the group (index from 0).
  virtual void GetExitText(int32_t index, TXString& out) {}
  virtual void OnEnterGroup(KDObjectHandle object, KDObjectHandle group) {}
  virtual void OnExitGroup(KDObjectHandle object, KDObjectHandle group) {}
};

}  // namespace Yardlow::Extension
