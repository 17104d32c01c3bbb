// The graticule: a path object whose boundary is filled with the meridians
// and parallels of the layer's georeferencing in a major and a minor pen,
// labelled at their ends; its object-info pane, its settings dialog and the
// tool that draws its boundary.
#pragma once

#include "ESRI/GeoDataBar.h"

#include <memory>
#include <vector>

#include "Graticule/GraticuleData.h"
#include "IGISSupport.h"
#include "ObjectProviders.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"
#include "ydfc/ui/YDDialog.h"

namespace Graticule {

// A text of the "GraticuleExtension" strings.
TXString Text(const char* key);

// One grid intersection: where it is on the earth and in the object.
struct SGridPoint {
  double lat = 0;
  double lon = 0;
  double x = 0;
  double y = 0;
};
using TGridLine = std::vector<SGridPoint>;
// First and last vertex of each drawn piece of a line.
using TLineEnds = std::vector<SGridPoint>;

// The grid lines of an extent: for latitude (and likewise longitude) the
// first index, the first line and the number of lines.
struct SGridAxis {
  int32_t firstIndex = 0;
  double firstLine = 0;
  uint64_t count = 0;
  // The indices do not fit their 32 bits (a spacing far too small for the
  // distance from the start): as many lines as too many.
  bool overflow = false;
};
// floor((min - start) / spacing) to floor((max - start) / spacing) + 1.
SGridAxis GridAxis(double minimum, double maximum, double start, double spacing);

class CObjGraticule_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectTypeID) override;

  // The label text of a line at a value (degrees).
  static TXString LabelText(const CGraticuleData& settings, double value, bool latitude,
                            Yardlow::Extension::IGISSupport* service);

 private:
  void DrawGridLine(const CGraticuleData& settings, const TGridLine& line, const YDFC::Math::YDPolygon2D& boundary,
                    bool gridRectangle, bool major, TLineEnds& ends);
  void PlaceLabels(KDObjectHandle object, const CGraticuleData& settings, const std::vector<TGridLine>& columns,
                   const TGridLine& firstRow, const TGridLine& lastRow, int32_t firstLonIndex, int32_t firstLatIndex,
                   const TLineEnds& meridianEnds, const TLineEnds& parallelEnds,
                   Yardlow::Extension::IGISSupport* service);
  void DrawMessage(KDObjectHandle object, const char* message, const char* advice);
};

class CExtObjGraticule : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjGraticule(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

// The settings dialog: the tool's preferences (the document's defaults) or
// one graticule's settings, with start and spacing in degrees and in
// drawing units kept in step.
class CGraticuleSettingsDlg : public YDFC::YDUI::YDDialog {
 public:
  CGraticuleSettingsDlg(bool preferences, const CGraticuleData& settings);

  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnCoordinateEdited(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void StoreInto(CGraticuleData& settings) const;

  // What the tests read.
  const SGraticuleAngles& GetDegrees() const { return fDegrees; }
  const SGraticuleDistances& GetDistances() const { return fDistances; }

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fPreferences;
  CGraticuleData fSettings;
  int32_t fStartType = 0;
  int32_t fSpacingType = 0;
  SGraticuleAngles fDegrees;
  SGraticuleDistances fDistances;
  int32_t fLatMajorCount = 1;
  int32_t fLonMajorCount = 1;
  bool fLabelMajor = true;
  bool fLabelMinor = false;
  int16_t fLabelStyle = 0;
  int16_t fLabelPrecision = 0;
  YDFC::Tools::CRGBColor fMajorColor;
  YDFC::Tools::CRGBColor fMinorColor;
  int32_t fMajorLineStyle = 2;
  int16_t fMajorLineWeight = 28;
  int32_t fMinorLineStyle = 2;
  int16_t fMinorLineWeight = 2;
  SGraticuleAngles fLastDegrees;
  SGraticuleDistances fLastDistances;
  TXString fDegreeMark;
  // The degree fields' texts ("%.8f" and the mark).
  TXString fDegreeTexts[4];
};

class CShapePaneGraticule : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CShapePaneGraticule(IYDUnknown* extension);
  void InitWidgets(int32_t objectType, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t* activation) override;
  void Deactivate() override;
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& first, bool& second) override;
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;

 private:
  KDObjectHandle fObject = nullptr;
  std::shared_ptr<CGraticuleData> fSettings;
  TXString fDegreeMark;
};

class CToolGraticule_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  explicit CToolGraticule_EventSink(IYDUnknown* owner);

  void SetToolName(const TXString& name) override;
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent100() override;
  void OnEvent101() override;
  void OnPointRemoved(bool flag) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnComplete() override;
  void OnCustomBarEvent1() override;
  void OnCustomBarEvent2() override {}
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) override;
  void OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) override;

  int64_t GetCreationMode() const { return fCreationMode; }

 private:
  void UpdateModes();
  void DrawRubberBand();
  void ClearRubberBand();

  YDFC::ExtensionSupport::CParametricCustomBar fDataBar;  // no bar until set up
  ESRI::CGeoDataBar fGeoBar{fDataBar};                     // its fields and events
  int64_t fCreationMode = 0;
  int64_t fVertexMode = 0;
};

class CExtObjGraticuleDefTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtObjGraticuleDefTool(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace Graticule
