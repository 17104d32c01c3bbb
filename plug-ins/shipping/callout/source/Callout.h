// The callout plug-in: the marker object (Callout.cpp), the tool that draws
// its boundary and creates it (CalloutMarkerTool.cpp) and the reshape
// provider that resizes an oval or rounded-rectangle boundary by handles
// (CalloutMarkerReshaper.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "IObjectDirection.h"
#include "IToolFeedbackObjects.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace CalloutModule {

// The host's callout type: the tool creates objects of it and the update
// support binds the reshape provider to it.
extern const char* const kCalloutMarkerName;

inline constexpr YDIID kToolClass = YDIID::FromString("{6307C88B-1E4E-41F6-9417-7505E83CF40E}");
inline constexpr YDIID kToolKind = YDIID::FromString("{A90DECBC-4893-48EE-A1B2-CE20E371972C}");
inline constexpr YDIID kResetSupportClass = YDIID::FromString("{0CFDA934-F8EA-4328-8A25-C6C8AC1EA392}");
inline constexpr YDIID kUpdateSupportKind = YDIID::FromString("{6340A3C4-F7A7-4A42-9050-E4964F41E6F9}");
inline constexpr YDIID kReshapeProviderClass = YDIID::FromString("{F6768C77-3048-47EB-9AB7-C35188E7A9AE}");

inline constexpr int16_t kBoxNode = 3, kOvalNode = 4, kGroupNode = 11, kRoundRectNode = 13, kPolylineNode = 21;
inline constexpr int16_t kUndoMode = 21;

// The rounded-rectangle shape service, released when the holder goes.
struct RoundRectShape {
  RoundRectShape();
  ~RoundRectShape();
  RoundRectShape(const RoundRectShape&) = delete;
  RoundRectShape& operator=(const RoundRectShape&) = delete;
  Yardlow::Extension::IRoundRectShape* shape = nullptr;
};

// A box as top, left, bottom, right from two corners.
WorldRect BoxOf(double x1, double y1, double x2, double y2);

}  // namespace CalloutModule

namespace CalloutMarkerTool {

enum CalloutBoundaryShapeMode : int32_t { kOval = 0, kRectangle = 1, kRoundRect = 2, kPolyline = 3 };

class CExtObjCalloutMarkerDefTool_EventSink : public YDFC::ExtensionSupport::YDToolDefault2DPoly_EventSink {
 public:
  CExtObjCalloutMarkerDefTool_EventSink(IYDUnknown* owner, const TXString& name);

  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  bool OnEvent102() override;
  void SetToolName(const TXString& name) override;

  // What the tests read of the sink's state.
  int32_t GetShapeMode() const { return fShapeMode; }
  int32_t GetCornerMode() const { return fCornerMode; }
  double GetCornerDiameterX() const { return fCornerX; }
  double GetCornerDiameterY() const { return fCornerY; }
  double GetRoundRectRadius() const { return fRoundRectRadius; }
  double GetPolylineRadius() const { return fPolylineRadius; }

 private:
  void UpdateModeGroupsEnabled();
  void UpdateToolHelpText();
  void UpdateShapePreview(int32_t mode);
  void SetRoundRectGeometry(const WorldPt& p, const WorldPt& q, KDObjectHandle h);
  void ClearToolPreview();
  bool ReadFilletSetting(const char* key, double& radius);
  void WriteFilletSetting(const char* key, double radius);

  int32_t fShapeMode = kRoundRect;
  int64_t fGroupChoices[20] = {2, 0, 0, 0, 1};
  int32_t fCornerMode = 0;
  WorldPt fRoundRectOrigin{1e100, 1e100};
  WorldPt fRoundRectDirection{1e100, 1e100};
  double fWidth = 0, fHeight = 0;
  double fCornerX = 48.0, fCornerY = 25.4;
  double fRoundRectRadius = 25.4;
  double fPolylineRadius = 25.4;
};

class CExtObjCalloutMarkerDefTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtObjCalloutMarkerDefTool(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace CalloutMarkerTool

namespace CalloutMarkerReshaper {

// The boundary copy kept in a callout's auxiliary group, with its type.
struct CalloutBoundary {
  KDObjectHandle object = nullptr;
  int16_t type = 0;
  bool HasHandles() const { return object && (type == CalloutModule::kOvalNode || type == CalloutModule::kRoundRectNode); }
};
CalloutBoundary FindCalloutBoundary(KDObjectHandle callout);

// The box a handle drag gives: the handle's edge or corner moved to p, the
// partner edge or corner kept (top, left, bottom, right).
WorldRect DragHotSpotRect(int32_t id, const WorldRect& box, const WorldPt& p);

class CProviderDCMTReshape : public YCOMImpl<Yardlow::Extension::IProviderReshape> {
 public:
  explicit CProviderDCMTReshape(IYDUnknown* owner = nullptr);
  ~CProviderDCMTReshape() override;

  void GetShapeModeButtons(TXStringArray& images, TXGenericArray<Yardlow::SModeBarButtonHelp>& help) override;
  void OnModeBarEvent(int32_t kind, int16_t a, int16_t b, int16_t* value) override;
  void SetupModeBar(int32_t reserved, int16_t moveMode, int32_t reserved2, int32_t reserved3,
                    TXGenericArray<Yardlow::SModeBarButtonHelp>& help) override;
  void Deactivate() override { RemoveHotSpots(); }
  int32_t GetProviderCode() override { return 6; }
  int32_t GetProviderId() override { return 159; }
  bool OnClick() override;
  void OnCancelDrag() override;
  bool OnMouseMove() override;
  void OnEnd() override { RemoveHotSpots(); }

  int16_t GetMoveMode() const { return fMoveMode; }
  size_t GetHotSpotCount() const { return fHotSpots ? fHotSpots->GetCount() : 0; }
  bool IsDragging() const { return fDragged != nullptr; }
  static bool IsPolylineOnly();

 private:
  void SyncBoundaryWithPath();
  void BuildHotSpots();
  void RemoveHotSpots();
  void ShowDragPreview();
  void AddMoveModeGroup(TXGenericArray<Yardlow::SModeBarButtonHelp>& help);

  int16_t fMoveMode = 1;
  bool fHover = false;
  std::unique_ptr<YDFC::ExtensionSupport::CParametricHotSpotArray<int>> fHotSpots;
  std::unique_ptr<YDFC::ExtensionSupport::CParametricHotSpot> fDragged;
};

}  // namespace CalloutMarkerReshaper
