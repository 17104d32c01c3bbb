/*
 * Converts between drawing and geographic coordinates for map tools, draws their rectangle
 * preview, and runs a bar that shows the cursor's place and locks it to typed values. Fields 0 to
 * 3 are latitude, longitude, drawing X and drawing Y; the event methods rely on SetUp adding them
 * in that order. ToGeographic and ToDrawing share one pair of transformers, made on first use and
 * dropped whenever the georeferencing may have changed. SetUp comes first: Typed and Unlocked
 * ignore events while no bar is created.
 */
#include "ESRI/GeoDataBar.h"

#include <cstdio>
#include <memory>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "IToolOverlay.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/tools/StringConv.h"

namespace ESRI {

using YDFC::Math::YDPoint2D;

// Builds a reference and a transformer for this one call, unlike the bar, which keeps its pair.
// The point is transformed in place on a local copy, so out changes only on success.
bool GeographicToDrawing(const ::Data::CGeoRefData& georeference, double lat, double lon, YDPoint2D& out) {
  ::Data::CYDSpatialReference reference(georeference);
  ::Data::CYDObjectTransformer transformer(&reference, ::Data::CYDObjectTransformer::kGeographic, true, 0, 0);
  YDPoint2D p(lon, lat);
  if (!transformer.TransformPoint(p)) return false;
  out = p;
  return true;
}

// From (0,0) and (4,3) come (0,0), (4,0), (4,3), (0,3). SetRectangleVertices uses the same order,
// so preview and outline agree.
YDFC::Math::YDPolygon2D RectangleOutline(const YDPoint2D& a, const YDPoint2D& b) {
  YDFC::Math::YDPolygon2D corners;
  for (const YDPoint2D& p : {YDPoint2D(a.x, a.y), YDPoint2D(b.x, a.y), YDPoint2D(b.x, b.y), YDPoint2D(a.x, b.y)})
    corners.AddVertex(p);
  corners.SetClosed(true);
  return corners;
}

void SetRectangleVertices(YDFC::YDObjects::YDPolygon2DObj& polygon, const YDPoint2D& a, const YDPoint2D& b) {
  // The preview shape is used again at each cursor move; without this the old corners would stay
  // in front of the new ones.
  polygon.DeleteAllVertices();
  polygon.AddVertex(a.x, a.y);
  polygon.AddVertex(b.x, a.y);
  polygon.AddVertex(b.x, b.y);
  polygon.AddVertex(a.x, b.y);
  polygon.SetClosed(true);
}

namespace {
constexpr int16_t kPolygonPreview = 21;
}  // namespace

void DrawRectangleBand(const YDFC::ExtensionSupport::YDTool_EventSink& tool) {
  // The state found is put back at the end instead of simply switching redrawing on, so a caller
  // that had it off keeps it off.
  const bool redraw = gSDK->GetRedrawState();
  gSDK->SetRedrawState(false);
  IToolOverlay* overlay = nullptr;
  gSDK->GetToolOverlay(overlay);
  YDFC::Math::YDPoint3D cursor;
  if (overlay && tool.GetToolPointCount() >= 1 && tool.GetCurrentToolPoint3D(cursor)) {
    const YDFC::Math::YDPoint3D first = tool.GetToolPoint3D(0, false);
    if (KDObjectHandle shape = overlay->GetShapeObject(kPolygonPreview, 0)) {
      YDFC::YDObjects::YDPolygon2DObj band(shape);
      SetRectangleVertices(band, YDPoint2D(first.x, first.y), YDPoint2D(cursor.x, cursor.y));
    }
  }
  gSDK->SetRedrawState(redraw);
}

void ClearToolBand() {
  const bool redraw = gSDK->GetRedrawState();
  gSDK->SetRedrawState(false);
  IToolOverlay* overlay = nullptr;
  gSDK->GetToolOverlay(overlay);
  if (overlay) overlay->ClearShapes();
  gSDK->SetRedrawState(redraw);
}

namespace {
// Six decimals of a degree resolve about 11 cm of latitude on the ground.
TXString Fixed6(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return TXString(text);
}
}  // namespace

// Members are initialised in the order of their declaration, and both transformers take the
// pointer held by reference, so reference must stay the first member.
struct CGeoDataBar::SConversions {
  explicit SConversions(const ::Data::CGeoRefData* georeference)
      : reference(georeference ? std::make_unique<::Data::CYDSpatialReference>(*georeference)
                               : std::make_unique<::Data::CYDSpatialReference>(gSDK->GetCurrentContainer())) {}
  std::unique_ptr<::Data::CYDSpatialReference> reference;
  ::Data::CYDObjectTransformer toGeographic{reference.get(), ::Data::CYDObjectTransformer::kGeographic, false, 0, 0};
  ::Data::CYDObjectTransformer toDrawing{reference.get(), ::Data::CYDObjectTransformer::kGeographic, true, 0, 0};
};

CGeoDataBar::SConversions& CGeoDataBar::Conversions() {
  if (!fConversions) fConversions = std::make_shared<SConversions>(fGeoreference);
  return *fConversions;
}

// On failure lat and lon keep the caller's values; ShowCursor and Typed test the result before
// using them.
bool CGeoDataBar::ToGeographic(const YDPoint2D& at, double& lat, double& lon) {
  YDPoint2D p = at;
  if (!Conversions().toGeographic.TransformPoint(p)) return false;
  lon = p.x, lat = p.y;
  return true;
}

bool CGeoDataBar::ToDrawing(double lat, double lon, YDPoint2D& out) {
  YDPoint2D p(lon, lat);
  if (!Conversions().toDrawing.TransformPoint(p)) return false;
  out = p;
  return true;
}

// False means that an existing bar was shown again, true that a new one was made. Resuming without
// a created bar also makes a new one.
bool CGeoDataBar::SetUp(bool resuming, bool show) {
  // A set-up (also after a suspension) reads the georeferencing again.
  fConversions.reset();
  if (resuming && fBar.IsCreated()) {
    fBar.Activate();
    return false;
  }
  fBar.Clear();
  for (const char* key : {"GeoLocToolDataBar_Lat", "GeoLocToolDataBar_Lon", "GeoLocToolDataBar_ProjX",
                          "GeoLocToolDataBar_ProjY"})
    fBar.AddField(TXModuleStringResource("ESRIExtension", key, 0));
  fBar.Create();
  if (show) fBar.Activate();
  return true;
}

void CGeoDataBar::SetDown(bool suspending) {
  fConversions.reset();
  if (suspending)
    fBar.Deactivate();
  else
    fBar.Release();
}

void CGeoDataBar::ForgetCurrentContainer() {
  if (!fGeoreference) fConversions.reset();
}

// Where the place cannot be converted, the two geographic fields keep their earlier text while X
// and Y still follow the cursor.
void CGeoDataBar::ShowCursor(const YDPoint2D& at) {
  ForgetCurrentContainer();
  double lat = 0, lon = 0;
  if (ToGeographic(at, lat, lon)) {
    fBar.SetFieldText(0, Fixed6(lat));
    fBar.SetFieldText(1, Fixed6(lon));
  }
  fBar.SetFieldDimension(2, at.x);
  fBar.SetFieldDimension(3, at.y);
}

void CGeoDataBar::Typed(int64_t barID, int16_t field, const TXString& text, const YDPoint2D* cursor) {
  using namespace YDFC::ExtensionSupport;
  if (!fBar.IsCreated() || barID != fBar.GetBarId()) return;
  ForgetCurrentContainer();
  // One geographic value alone does not give a drawing coordinate, so the other is taken from the
  // cursor. With the cursor at latitude 47, longitude 8, typing 48 into field 0 converts (48, 8)
  // and locks the cursor to the resulting Y.
  if (field == 0 || field == 1) {
    YDPoint2D back;
    double lat = 0, lon = 0;
    if (!cursor || !ToGeographic(*cursor, lat, lon)) return;
    (field == 0 ? lat : lon) = YDFC::Tools::YDStringConv(text).GetValue(0);
    if (!ToDrawing(lat, lon, back)) return;
    // Set only after both conversions succeeded, so a field is not marked locked when no cursor
    // lock follows.
    fBar.SetFieldLock(uint16_t(field), true);
    if (field == 0)
      LockCursorY(back.y);
    else
      LockCursorX(back.x);
  } else if (field == 2 || field == 3) {
    // X and Y are lengths in the drawing, so the text is read as a dimension, not as a plain
    // number like the degrees above.
    const double typed = YDFC::Tools::YDStringConv(text).GetDimension();
    fBar.SetFieldLock(uint16_t(field), true);
    if (field == 2)
      LockCursorX(typed);
    else
      LockCursorY(typed);
  }
}

// Field 0 (latitude) locked Y and field 1 (longitude) X.
void CGeoDataBar::Unlocked(int64_t barID, int16_t field) {
  using namespace YDFC::ExtensionSupport;
  // The range is tested before the cast below, which would turn a field of -1 into 65535.
  if (!fBar.IsCreated() || barID != fBar.GetBarId() || field < 0 || field > 3) return;
  fBar.SetFieldLock(uint16_t(field), false);
  // Latitude and drawing Y share the Y lock, longitude and drawing X the X lock, matching what
  // Typed sets.
  if (field == 0 || field == 3)
    ReleaseCursorY();
  else
    ReleaseCursorX();
}

}  // namespace ESRI
