// The great circle: a two-point object drawn as the shortest path over the
// earth between the geographic positions of its end points, labelled with
// its length and its direction at the start; the tool that draws it.
#pragma once

#include "ObjectProviders.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace Yardlow::Extension {
class IGISSupport;
}

namespace GreatCircle {

enum GreatCircleUnit : int32_t { kFeet = 1, kMiles, kNauticalMiles, kMeters, kKilometers };
enum GreatCircleAngleFormat : int32_t { kAzimuth = 1, kBearing = 2 };

class CObjGreatCircle_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectTypeID) override;

  // The label value of a distance in millimetres in a unit, and its label.
  static double DistanceIn(double millimetres, int32_t unit);
  // The bearing or azimuth text of a direction (degrees clockwise from north).
  static TXString FormatAngle(double azimuth, int32_t format, Yardlow::Extension::IGISSupport* service);

 private:
  void BuildGeometry(KDObjectHandle object);
  void DrawDistanceLabel(KDObjectHandle object, const YDFC::Math::YDPoint2D& at, double angle);
  void DrawAngleLabel(KDObjectHandle object, const YDFC::Math::YDPoint2D& at, double angle,
                      Yardlow::Extension::IGISSupport* service);
  // A text centred on the point, moved off the path by its height (up when
  // side is 1, down when -1), turned with the path, into the object.
  KDObjectHandle PlaceText(const TXString& text, const YDFC::Math::YDPoint2D& at, double angle, int side);

  YDFC::Math::YDPoint2D fStart, fEnd;
  double fGeoStart[2] = {0, 0};
  double fGeoEnd[2] = {0, 0};
  bool fShowDistance = false;
  double fDistance = 0;
  int32_t fUnit = 0;
  bool fShowAngle = false;
  double fAzimuth = 0;
  int32_t fAngleFormat = 0;
  bool fReverse = false;
  YDFC::Math::YDTransformMatrix fMatrix;
};

class CExtObjGreatCircle : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjGreatCircle(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  // The provider hook is known to the map objects as CreateProviderSink;
  // the parametric extension, which declares it in its slot order and calls
  // it, names it CreateProvider, and that name holds.
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

// The object-info pane: the parameters as widgets, the unit and the format
// greyed out while their labels are hidden.
class CShapePaneGreatCircle : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CShapePaneGreatCircle(IYDUnknown* extension) : YCOMImpl(extension) {}
  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;

 private:
  KDObjectHandle fObject = nullptr;
};

class CExtToolGreatCircle_EventSink : public YDFC::ExtensionSupport::YDToolDefaultLine_EventSink {
 public:
  explicit CExtToolGreatCircle_EventSink(IYDUnknown* owner);
  // The line tool's own set-up and tool name, as they are.
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override {
    return YDToolDefaultLine_EventSink::OnSetup(restore, provider);
  }
  // The host's line tool makes the object; the whole creation is one undo step.
  void OnComplete() override;
  void SetToolName(const TXString& name) override { YDToolDefaultLine_EventSink::SetToolName(name); }
};

class CExtToolGreatCircle : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolGreatCircle(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace GreatCircle
