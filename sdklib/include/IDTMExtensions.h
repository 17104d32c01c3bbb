// What a plug-in offers the host's site model: a listener the host tells
// that the model changed (extension kind {918290F7-CD4F-448D-932E-31AF500FEB0A})
// and a modifier provider {6B397D06-A98B-4EAA-85FE-228E30C13CED} a plug-in
// object's extension hands out, through which the host collects the 3D
// lines that shape the model.
#pragma once

#include "HostTypes.h"
#include "IDTMSupport.h"
#include "IYDUnknown.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_ExtensionKindDTMListener = YDIID::FromString("{918290F7-CD4F-448D-932E-31AF500FEB0A}");
inline constexpr YDIID IID_IDTMModifiersProvider = YDIID::FromString("{6B397D06-A98B-4EAA-85FE-228E30C13CED}");

// The notice codes of a listener: 1 the model's surfaces changed.
inline constexpr int32_t kDTMChanged = 1;

// Slots after IYDUnknown: an empty operation, OnNotify, an empty operation.
class YD_EXPORT_TYPE IDTMNotificationListener : public IYDUnknown {
 public:
  virtual void Reserved3() {}
  virtual void OnNotify(KDObjectHandle sender, int32_t code, IDTMData* existing, IDTMData* proposed) {
    (void)sender, (void)code, (void)existing, (void)proposed;
  }
  virtual void Reserved5() {}
};

// Takes the points of a modifier line, in order, z in millimetres.
class YD_EXPORT_TYPE IDTMModifierCollector {
 public:
  virtual ~IDTMModifierCollector() = default;
  virtual void AddPoint(const WorldPt3& p, int32_t extra) = 0;
};

// Slots after IYDUnknown: Prepare, IsAvailable, GetModelKind, AddGeometry,
// a zero 128-bit value, a zero.
class YD_EXPORT_TYPE IDTMModifiersProvider : public IEventSink {
 public:
  virtual bool Prepare(KDObjectHandle object) = 0;
  virtual int32_t IsAvailable() = 0;
  virtual int32_t GetModelKind() = 0;
  virtual void AddGeometry(void* unused, IDTMModifierCollector* collector, int32_t extra) = 0;
  virtual YDIID GetReservedID() { return YDIID{}; }
  virtual int32_t GetReservedValue() { return 0; }
};

}  // namespace Yardlow::Extension
