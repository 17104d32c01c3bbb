// The measuretape tool: distances along clicked points, in 2D or on a
// working plane in 3D; the segment being drawn, the total and a scale in the
// data bar. Clicks that all land on one object carrying a scale (object
// property 1003) measure at that scale.
#pragma once

#include <vector>

#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace TapeMeasureModule {

inline constexpr YDIID kMeasuretapeToolClass = YDIID::FromString("{DD7B87F5-B0A4-45A4-8971-24E1249C9565}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kMeasuretapeDefinition;

class CExtMeasuretape : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtMeasuretape(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CMeasuretape_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CMeasuretape_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {}
  void OnInitProperties(YDFC::ExtensionSupport::IToolPropertiesProvider* provider) override;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  bool OnEvent102() override { return true; }
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  // Segment (cursor from the last clicked point) and total, scaled.
  void Lengths(double& segment, double& total) const;
  double Scale() const { return fScale; }

 private:
  void LayOutDataBar();
  void ShowLengths();
  void Reset();
  int32_t TouchVariable9999();

  double fScale = 0;
  std::vector<int32_t> fPicked;
  bool fSheetLayer = false;
};

// An object's scale: property 1003 when it is a real, else 0.
double ObjectScale(KDObjectHandle object);

}  // namespace TapeMeasureModule
