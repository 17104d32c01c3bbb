// The anglegauge tool: angles shown in field 1 of the data bar. Mode 1
// measures between a clicked edge and a second edge that meets it under the
// cursor; mode 2 at the second of three points. Its sink answers every
// action code itself.
#pragma once

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Protractor {

inline constexpr YDIID kProtractorToolClass = YDIID::FromString("{BC5AA33F-E40B-43D3-AB28-17BE45B39371}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kProtractorDefinition;

// Types 2, 3, 5, 13 and 21 as bits over the types 0 to 21.
inline constexpr uint32_t kPickableTypes = 0x20202C;

class CProtractor_Ext : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CProtractor_Ext(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// The angle of two 2D rays in degrees (0 and 180 exactly at the ends).
double RayAngle(double ux, double uy, double vx, double vy);
// The angle at b of a-b-c in degrees; 0 when an arm's square is below 0.001.
double ThreePointAngle(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c);
// Whether edge P-Q and edge A-B meet (a shared end, or non-parallel lines
// passing within 1 unit of each other).
bool EdgesMeet(const WorldPt3& p, const WorldPt3& q, const WorldPt3& a, const WorldPt3& b);

class CProtractor_EventSink : public YCOMImpl<Yardlow::Extension::IToolEventSink> {
 public:
  CProtractor_EventSink() : YCOMImpl(nullptr) {}
  int32_t Event(Yardlow::Extension::ToolMessage* message) override;

  int16_t Mode() const { return fMode; }
  double LastAngle() const { return fLastAngle; }

 private:
  struct Edge {
    WorldPt3 a, b;
    KDObjectHandle object = nullptr;
    bool site = false;
    bool screenPlane = false;
  };
  void Setup();
  void ModePreferences();
  void DataBar();
  void ModeChange(int32_t value);
  int32_t Hover();
  void Click();
  void UpdateAngle();
  // The edge under the cursor: an object's (2D, then 3D) before the site
  // model's, or each of them alone.
  bool EdgeUnderCursor(Edge& out);
  bool ObjectEdgeUnderCursor(Edge& out);
  bool SiteEdgeUnderCursor(Edge& out);
  bool EdgeOf2DObject(KDObjectHandle h, int16_t part, const WorldPt& at, WorldPt3& a, WorldPt3& b);
  bool PlanarAngle(KDObjectHandle h, int16_t part, double& degrees);
  void ShowAngle(double degrees);

  int16_t fMode = 1;
  WorldPt3 fClick{1e100, 1e100, 1e100};
  WorldPt3 fFirstA{1e100, 1e100, 1e100};
  WorldPt3 fFirstB{1e100, 1e100, 1e100};
  WorldPt3 fLastSecond{1e100, 1e100, 1e100};
  WorldPt3 fLastSecondB{1e100, 1e100, 1e100};
  WorldPt3 fHoverA{1e100, 1e100, 1e100};
  WorldPt3 fHoverB{1e100, 1e100, 1e100};
  // The first edge's plane: 0 screen plane, a working plane's id, -1 for a
  // 3D or site-model edge. Until an edge is stored it reads as the screen
  // plane.
  int32_t fPlane = 0;
  double fLastAngle = 0;
};

}  // namespace Protractor
