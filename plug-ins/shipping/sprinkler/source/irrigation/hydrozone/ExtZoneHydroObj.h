// The hydrozone: a 2D path object marking an area of equal watering need,
// with its plant type, irrigation method and water use (chosen from the
// module's lists), its own area, the site area it belongs to (measured from
// landscape areas, a property line or site models, or typed, minus the
// massing models, hardscapes, roadways and parking areas touching it) and
// its share of that area. Its tool draws it with the host's polygon tool and
// a mode bar of the water uses and their values.
#pragma once

#include <cstdint>

#include "ObjectProviders.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kExtZoneHydroObjClass = YDIID::FromString("{5E063FB5-983A-4F6F-94B3-6D8870BB31C0}");
inline constexpr YDIID kExtZoneHydroToolClass = YDIID::FromString("{FA0963A6-6F55-46EF-8105-7668C8FB4479}");
inline constexpr const char* kZoneHydroName = "IrrigationHydroZone";

class CExtZoneHydroObj_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CExtZoneHydroObj_EventSink(IYDUnknown* owner);
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t codeRef) override;
};

class CExtZoneHydroObj : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtZoneHydroObj(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fName;
};

Yardlow::Extension::IEventSink* CreateZoneHydroShapePane(IYDUnknown* extension);

void RegenerateHydrozone(KDObjectHandle zone);
// "Area", "Site Area" and "Percent of Site Area" of a hydrozone.
void UpdateHydrozoneAreas(KDObjectHandle zone);

class CExtZoneHydroTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtZoneHydroTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CExtZoneHydroTool_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  explicit CExtZoneHydroTool_EventSink(IYDUnknown* owner);
  void SetToolName(const TXString& name) override;
  void OnInitProperties(YDFC::ExtensionSupport::IToolPropertiesProvider* provider) override;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnComplete() override;

  void StoreWaterUseInDefaults(KDObjectHandle format);
  void SyncWaterUseFromDefaults();
  int64_t GetWaterUseIndex() const { return fModes[0]; }

 private:
  int64_t fModes[6] = {1, 0, 0, 0, 0, 0};
};

}  // namespace Irrigation::Extensions
