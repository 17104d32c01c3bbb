// The provider {DDBBCF43-0EC4-470F-980F-75292D75C0E9} a plug-in object hands
// the host's save: before the document is written the host calls the
// prepare slot for each object of the type, after it the restore slot, so
// an object can take out what must not be stored and put it back.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderSaveCleaner = YDIID::FromString("{DDBBCF43-0EC4-470F-980F-75292D75C0E9}");

class YD_EXPORT_TYPE IProviderSaveCleaner : public IEventSink {
 public:
  virtual void PrepareForSave(KDObjectHandle object) = 0;  // 3
  virtual void RestoreAfterSave(KDObjectHandle object) = 0;  // 4
  virtual bool Slot5() { return true; }
  virtual bool Slot6() { return true; }
  virtual bool Slot7() { return true; }
  virtual bool Slot8() { return true; }
  virtual bool Slot9() { return true; }
  virtual bool Slot10() { return true; }
  virtual void PrepareForSave2(KDObjectHandle object) { PrepareForSave(object); }  // 11
  virtual void RestoreAfterSave2(KDObjectHandle object) { RestoreAfterSave(object); }  // 12
};

}  // namespace Yardlow::Extension
