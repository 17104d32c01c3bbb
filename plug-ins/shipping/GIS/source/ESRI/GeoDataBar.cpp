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

bool GeographicToDrawing(const ::Data::CGeoRefData& georeference, double lat, double lon, YDPoint2D& out) {
  ::Data::CYDSpatialReference reference(georeference);
  ::Data::CYDObjectTransformer transformer(&reference, ::Data::CYDObjectTransformer::kGeographic, true, 0, 0);
  YDPoint2D p(lon, lat);
  if (!transformer.TransformPoint(p)) return false;
  out = p;
  return true;
}

YDFC::Math::YDPolygon2D RectangleOutline(const YDPoint2D& a, const YDPoint2D& b) {
  YDFC::Math::YDPolygon2D corners;
  for (const YDPoint2D& p : {YDPoint2D(a.x, a.y), YDPoint2D(b.x, a.y), YDPoint2D(b.x, b.y), YDPoint2D(a.x, b.y)})
    corners.AddVertex(p);
  corners.SetClosed(true);
  return corners;
}

namespace {
constexpr int16_t kPolygonPreview = 21;
}  // namespace

void DrawRectangleBand() {
  const bool redraw = gSDK->GetHostStateFlag();
  gSDK->SetHostStateFlag(false);
  IToolOverlay* overlay = nullptr;
  gSDK->GetToolOverlay(overlay);
  if (overlay && JD_GetToolPointCount(gHostCallBack) >= 1) {
    WorldPt a{0, 0}, b{0, 0};
    gSDK->GetToolPoint(0, a);
    gSDK->GetCursorPoint(b);
    if (KDObjectHandle band = overlay->GetShapeObject(kPolygonPreview, 0))
      YDFC::YDObjects::YDPolygon2DObj(band).SetPolygon(RectangleOutline(YDPoint2D(a.x, a.y), YDPoint2D(b.x, b.y)));
  }
  gSDK->SetHostStateFlag(redraw);
}

void ClearToolBand() {
  const bool redraw = gSDK->GetHostStateFlag();
  gSDK->SetHostStateFlag(false);
  IToolOverlay* overlay = nullptr;
  gSDK->GetToolOverlay(overlay);
  if (overlay) overlay->ClearShapes();
  gSDK->SetHostStateFlag(redraw);
}

namespace {
TXString Fixed6(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return TXString(text);
}
}  // namespace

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

void CGeoDataBar::SetUp(bool resuming, bool show) {
  // A set-up (also after a suspension) reads the georeferencing again.
  fConversions.reset();
  if (resuming && fBar.IsCreated()) {
    fBar.Show();
    return;
  }
  fBar.ClearItems();
  for (const char* key : {"GeoLocToolDataBar_Lat", "GeoLocToolDataBar_Lon", "GeoLocToolDataBar_ProjX",
                          "GeoLocToolDataBar_ProjY"})
    fBar.AddItem(TXModuleStringResource("ESRIExtension", key, 0));
  fBar.Create();
  if (show) fBar.Show();
}

void CGeoDataBar::SetDown(bool suspending) {
  fConversions.reset();
  if (suspending)
    fBar.Suspend(true);
  else
    fBar.Remove();
}

void CGeoDataBar::ForgetCurrentContainer() {
  if (!fGeoreference) fConversions.reset();
}

void CGeoDataBar::ShowCursor(const YDPoint2D& at) {
  ForgetCurrentContainer();
  double lat = 0, lon = 0;
  if (ToGeographic(at, lat, lon)) {
    fBar.SetItemText(0, Fixed6(lat));
    fBar.SetItemText(1, Fixed6(lon));
  }
  fBar.SetItemNumber(2, at.x);
  fBar.SetItemNumber(3, at.y);
}

void CGeoDataBar::Typed(int64_t barID, int16_t field, const TXString& text, const YDPoint2D* cursor) {
  using namespace YDFC::ExtensionSupport;
  if (!fBar.IsCreated() || barID != fBar.GetID()) return;
  ForgetCurrentContainer();
  if (field == 0 || field == 1) {
    YDPoint2D back;
    double lat = 0, lon = 0;
    if (!cursor || !ToGeographic(*cursor, lat, lon)) return;
    (field == 0 ? lat : lon) = YDFC::Tools::YDStringConv(text).GetValue(0);
    if (!ToDrawing(lat, lon, back)) return;
    fBar.SetItemLocked(uint16_t(field), true);
    if (field == 0)
      SetBarLockY(back.y);
    else
      SetBarLockX(back.x);
  } else if (field == 2 || field == 3) {
    const double typed = YDFC::Tools::YDStringConv(text).GetDimension();
    fBar.SetItemLocked(uint16_t(field), true);
    if (field == 2)
      SetBarLockX(typed);
    else
      SetBarLockY(typed);
  }
}

// Field 0 (latitude) locked Y and field 1 (longitude) X.
void CGeoDataBar::Unlocked(int64_t barID, int16_t field) {
  using namespace YDFC::ExtensionSupport;
  if (!fBar.IsCreated() || barID != fBar.GetID() || field < 0 || field > 3) return;
  fBar.SetItemLocked(uint16_t(field), false);
  if (field == 0 || field == 3)
    ClearBarLockY();
  else
    ClearBarLockX();
}

}  // namespace ESRI
