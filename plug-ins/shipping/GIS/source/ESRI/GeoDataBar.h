// The geographic data bar of the map tools: the cursor as latitude,
// longitude and drawing X and Y; a typed value locks the cursor's drawing X
// or Y (host variables 6812 and 6813) so that the next click lands on it.
// The tool's sink owns the custom bar; this works on it and takes the
// sink's data-bar events.
#pragma once

#include <cstdint>
#include <memory>

#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Data {
class CGeoRefData;
}

namespace ESRI {

// A geographic place (x the longitude, y the latitude) through the
// georeferencing to the drawing; false where it has none.
bool GeographicToDrawing(const ::Data::CGeoRefData& georeference, double lat, double lon,
                         YDFC::Math::YDPoint2D& out);

// The rectangle tools' outline from corner a to corner b: (a.x, a.y),
// (b.x, a.y), (b.x, b.y), (a.x, b.y), closed.
YDFC::Math::YDPolygon2D RectangleOutline(const YDFC::Math::YDPoint2D& a, const YDFC::Math::YDPoint2D& b);
// The polygon's vertices replaced by the same corners, closed.
void SetRectangleVertices(YDFC::YDObjects::YDPolygon2DObj& polygon, const YDFC::Math::YDPoint2D& a,
                          const YDFC::Math::YDPoint2D& b);
// The rubber band of a rectangle tool: with at least one clicked point and a
// cursor point, the tool preview's polygon (kind 21, index 0) gets the
// corners of the first clicked point and the cursor; and the preview
// emptied. Screen redrawing is off meanwhile and is restored after.
void DrawRectangleBand(const YDFC::ExtensionSupport::YDTool_EventSink& tool);
void ClearToolBand();

class CGeoDataBar {
 public:
  // The bar is the tool sink's own member and outlives this.
  explicit CGeoDataBar(YDFC::ExtensionSupport::CParametricCustomBar& bar) : fBar(bar) {}
  CGeoDataBar(const CGeoDataBar&) = delete;
  CGeoDataBar& operator=(const CGeoDataBar&) = delete;

  // Resuming shows the existing bar (and answers false); otherwise it is
  // made anew with its four fields (shown when show is set) and the answer
  // is true.
  bool SetUp(bool resuming, bool show = true);
  // Suspending hides the bar; otherwise it goes.
  void SetDown(bool suspending);
  void Show() { fBar.Activate(); }
  void Hide() { fBar.Deactivate(); }
  // Event 1: every field handed to the host again.
  void Refresh() { fBar.RefreshFields(); }
  // Event 3: the live values of the cursor at.
  void ShowCursor(const YDFC::Math::YDPoint2D& at);
  // Event 4: a value typed into a field of the bar barID, with the cursor
  // then (null: none). Entries into another bar change nothing.
  void Typed(int64_t barID, int16_t field, const TXString& text, const YDFC::Math::YDPoint2D* cursor);
  // Event 5: the field of the bar barID unlocked; the lock its typing set is
  // released.
  void Unlocked(int64_t barID, int16_t field);

  YDFC::ExtensionSupport::CParametricCustomBar& Bar() { return fBar; }
  // The georeferencing changed while the tool runs: the conversions are
  // made anew from it at the next use.
  void ForgetGeoreference() { fConversions.reset(); }
  // The georeferencing the conversions are made from (not owned; the
  // base map's, under a map tool); none: the current container's, read
  // again at every event, since the active layer or its georeferencing may
  // change while the tool runs.
  void SetGeoreference(const ::Data::CGeoRefData* georeference) {
    fGeoreference = georeference;
    fConversions.reset();
  }

 private:
  struct SConversions;
  // The conversions, made on first use: those of a given georeferencing
  // are kept until it is forgotten (building a transformation costs far
  // more than using one); those of the current container last one event.
  SConversions& Conversions();
  // Without a georeferencing of its own the bar reads the current
  // container's again at the next conversion.
  void ForgetCurrentContainer();
  bool ToGeographic(const YDFC::Math::YDPoint2D& at, double& lat, double& lon);
  bool ToDrawing(double lat, double lon, YDFC::Math::YDPoint2D& out);

  YDFC::ExtensionSupport::CParametricCustomBar& fBar;
  std::shared_ptr<SConversions> fConversions;
  const ::Data::CGeoRefData* fGeoreference = nullptr;
};

}  // namespace ESRI
