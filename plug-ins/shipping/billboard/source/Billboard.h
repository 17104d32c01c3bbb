// The image prop: an upright rectangle showing the texture applied to the
// object, one plane or two crossed at right angles, whose texture mapping is
// fitted so that the picture fills the plane. With the aspect ratio locked
// the width and height follow the picture's proportion.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Billboard {

inline constexpr YDIID kBillboardClass = YDIID::FromString("{E90D9870-2014-43D2-9FE6-4B3D7C378524}");

// What one recalculation works with; the defaults stand for a parameter that
// cannot be read.
struct PropState {
  double height = 0;
  double width = 0;
  bool lockAspect = true;
  bool crossedPlanes = false;
};

// The picture's height over its width in pixels (single precision), 1 when
// the object has no texture, shader, picture or usable pixel size.
float PictureAspect(KDObjectHandle object);

// The size after the user's edit: with the aspect locked, the edited one of
// height and width (told apart by the previous size) drives the other; a
// size of 0 or less goes back to the previous one.
void ReconcileSize(PropState& state, double previousHeight, double previousWidth, double aspect);

// The scale (variable 543, in inches) and, when the picture does not fill the
// plane, the orientation (variable 541) of a mapping object.
void FitMapping(KDObjectHandle mapping, double width, double height, double aspect);

class CExtBillboard : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtBillboard(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 4; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CBillboard_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  explicit CBillboard_EventSink(IYDUnknown* owner) : YDParametric_EventSink(owner) {}
  int32_t OnRecalculate() override;
  int32_t OnPreferences() override { return YDFC::ExtensionSupport::kParametricNotHandled; }
  int32_t OnInitProperties(int32_t id) override;
};

}  // namespace Billboard
