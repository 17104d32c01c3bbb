// The map tools of the online services: the geolocate tool, which places and
// turns the document's georeferencing under the drawing, and the stake
// tool, which places the host's "Stake Object" labelled with geographic
// coordinates. Both show the geographic data bar.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ESRI/BaseMap.h"
#include "ESRI/GeoDataBar.h"
#include "ESRI/GeolocatePreferences.h"
#include "ESRI/SearchLocationDlg.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace ESRI {

class CToolGeoLocate_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink,
                                   public CBaseMapToolImplementation {
 public:
  explicit CToolGeoLocate_EventSink(IYDUnknown* owner);

  void OnCustomBarEvent1() override { fGeoBar.Refresh(); }
  void OnCustomBarEvent2() override {}
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) override;
  void OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) override {
    if (record) fGeoBar.Unlocked(record->fBarID, record->fItemID);
  }
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  // A set-up that reaches the base-map side runs the tool's own set-up (the
  // set-down's signature already makes it the base map's).
  bool OnSetup(bool restore) override { return OnSetup(restore, nullptr); }
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override {
    Refresh(true);
    UpdateDataBarState();
  }
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  int32_t GetMode() const { return fMode; }
  int32_t GetMapMode() const { return fMapMode; }
  CBaseMapToolImplementation& BaseMap() { return *this; }

 private:
  void ApplyGeolocatePreferences();
  void ReloadGeolocatePreferences();
  void UpdateDataBarState();
  void SearchLocation();
  // The search dialog's timer call-back: the base map's pictures keep
  // arriving while the dialog is open.
  void PollDownloads() { CBaseMapToolImplementation::ProcessDownloads(); }
  void EditGeolocatePreferences();
  void ShowFoundLocation(const std::vector<Yardlow::Extension::SGISCoord>& places, double keptZoom);
  // The user origin and the georeferencing's origin as they stood when the
  // completion began, before any conversion.
  struct SOriginBefore;
  static SOriginBefore ReadOriginBefore();
  void UpdateGeoreference(const SOriginBefore& before, const YDFC::Math::YDPoint2D* origin, double angleIncrement);
  void ApplyGeorefToLayers(const ::Data::CGeoRefData& data);
  bool LiveValues() const { return fMode != 1 || GetToolPointCount() < 2; }

  int32_t fMode = 0;     // 0 Locate, 1 Rotate
  int32_t fMapMode = 1;  // 0 Roads, 1 Satellite
  YDFC::ExtensionSupport::CParametricCustomBar fDataBar;  // no bar until set up
  CGeoDataBar fGeoBar{fDataBar};                           // its fields and events
  SSearchLocationState fSearchState;
  int32_t fSearchLocationMode = 0;
  int32_t fSearchResultAction = 0;
  SGeolocatePreferences fPreferences;
};

class CToolGeoLocate : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CToolGeoLocate(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CExtGISStakeTool_EventSink : public YDFC::ExtensionSupport::YDToolDefaultPoint_EventSink,
                                   public CBaseMapToolImplementation {
 public:
  explicit CExtGISStakeTool_EventSink(IYDUnknown* owner);

  void OnCustomBarEvent1() override { fGeoBar.Refresh(); }
  void OnCustomBarEvent2() override {}
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) override;
  void OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) override {
    if (record) fGeoBar.Unlocked(record->fBarID, record->fItemID);
  }
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void OnEvent8() override { EditStakePreferences(); }
  void SetToolName(const TXString& name) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  // The sink's own slot after the inherited ones: the mode's help text
  // again; it answers 103.
  virtual int32_t RefreshHelpText() {
    UpdateHelpText();
    return 103;
  }

  double GetElevation() const { return fElevation; }
  CBaseMapToolImplementation& BaseMap() { return *this; }
  int32_t GetPlacementMode() const { return fPlacementMode; }

 private:
  void ApplyMapMode();
  void UpdateHelpText();
  void EditStakePreferences();
  KDObjectHandle EnsureToolRecord();
  void LoadToolDefaultsIntoObject();
  void StoreObjectDefaultsInTool();
  void RestoreObjectDefaults();
  void SetStakeParameters(KDObjectHandle stake);

  int32_t fPlacementMode = 0;  // 0 one stake at the click, 1 one at every clicked point
  int32_t fMapMode = 2;        // 0 no map, 1 roads, 2 satellite
  double fElevation = 0;
  double fLayerScale = 0;  // the active layer's scale at the last draw
  uint8_t fAbsoluteElevation = 0;
  uint8_t fKeptHostValue = 0;
  YDFC::ExtensionSupport::CParametricCustomBar fDataBar;  // no bar until set up
  CGeoDataBar fGeoBar{fDataBar};                           // its fields and events
  SGeolocatePreferences fPreferences;
  TXString fObjectName{"Stake Object"};          // the object type's format and universal name
  TXString fToolRecordName{"HRX_GISStakeTool"};  // the tool's own defaults format
  std::map<std::string, TXString> fSavedObjectDefaults;
};

class CExtGISStakeTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtGISStakeTool(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The geo-image tool's settings: the default parameters of new geo-image
// objects, kept in the document's format record "ImageServiceObject".
// Two accounts name this record: the georeferencing's calls it
// MapServiceSettings; the geo-image tool's own, which defines it,
// SGeoimageToolSettings. The geo-image tool's name holds.
struct SGeoimageToolSettings {
  SServiceRef service;
  bool autoResolution = false;
  int32_t resolution = 1024;
  int32_t compressionQuality = 72;
  double minWidthForScaleUp = 609600;
  std::vector<TXString> renderFunctions;
  TXString renderFunction;
};
SGeoimageToolSettings LoadToolSettings();
SGeoimageToolSettings ReadToolDefaults();
void SaveToolSettings(const SGeoimageToolSettings& settings);
// The raster function of a new object: the chosen one, else the first of a
// list of one, the second of a longer list, none of an empty one.
TXString EffectiveRenderFunction(const SGeoimageToolSettings& settings);
// The service-selection dialog opened on the settings' service; confirmed,
// the settings take the chosen service, its raster functions and the one
// the service's item names (possibly none).
bool ChooseMapService(SGeoimageToolSettings& settings);
// The width in view pixels of the area two corners (drawing coordinates of
// the active layer) span; 0 without a view.
int32_t ViewPixelSpan(const YDFC::Math::YDPoint2D& a, const YDFC::Math::YDPoint2D& b);

class CToolImageService_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink,
                                   public CBaseMapToolImplementation {
 public:
  explicit CToolImageService_EventSink(IYDUnknown* owner);

  void OnCustomBarEvent1() override { fGeoBar.Refresh(); }
  void OnCustomBarEvent2() override {}
  void OnCustomBarEvent3() override;
  void OnCustomBarEvent4(const Yardlow::Extension::CustomBarEventRecord* record) override;
  void OnCustomBarEvent5(const Yardlow::Extension::CustomBarEventRecord* record) override {
    if (record) fGeoBar.Unlocked(record->fBarID, record->fItemID);
  }
  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent100() override;
  void OnPointRemoved(bool flag) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  void SetToolName(const TXString& name) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage* message) override;

  int32_t GetDrawMode() const { return fDrawMode; }
  int32_t GetMapMode() const { return fMapMode; }
  CBaseMapToolImplementation& BaseMap() { return *this; }

 private:
  void ApplyMapMode();
  void EnableGroups();
  // The rectangle from the first click to the cursor in the tool's overlay,
  // and the overlay emptied (rectangle mode only).
  void DrawRubberBand();
  void ClearRubberBand();

  int32_t fDrawMode = 0;    // 0 rectangle, 1 polygon
  int32_t fVertexMode = 0;
  int32_t fMapMode = 1;     // 0 no map, 1 the tool's service, 2 roads, 3 satellite
  YDFC::ExtensionSupport::CParametricCustomBar fDataBar;  // no bar until set up
  CGeoDataBar fGeoBar{fDataBar};                           // its fields and events
  // Copies of the geolocate preferences, taken at each change of map mode.
  SServiceRef fMapService, fSatelliteService, fSearchService;
  bool fAutoResolution = false;
  int32_t fResolution = 1024;
  int32_t fCompressionQuality = 72;
  double fMinWidthForScaleUp = 609600;
};

class CExtToolImageService : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtToolImageService(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace ESRI
