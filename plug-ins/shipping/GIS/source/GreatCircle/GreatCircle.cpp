// The great-circle object and its tool.
#include "GreatCircle/GreatCircle.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace GreatCircle {

using namespace YDFC::ExtensionSupport;
using ::Data::ResourceText;
using Yardlow::Extension::IGISSupport;
using YDFC::Math::YDPoint2D;

namespace {

// Draws a great circle between two end points and labels it with its length and its starting
// direction. A recalculation refills the event sink's fields from the object's parameters, end
// points and matrix, then builds the path, and the label methods read the distance and azimuth
// kept in those fields. The host's GIS service is given document points, while the geometry drawn
// is first taken into the object's own coordinates. The other classes register the object, fill
// its pane and run the line tool inside one undo event.
constexpr int16_t kListObject = 11144;
constexpr int16_t kListParams = 11145;
constexpr int16_t kListChoices = 11146;
constexpr int16_t kListTool = 11147;
constexpr int16_t kListUnits = 11149;
constexpr int16_t kListCompass = 11115;
constexpr int16_t kHostVariableDecimals = 169;

const SParametricDefinition kDefinition{kListObject, 1, 10, true, false, false, false, false, false};

// The names are the keys by which the event sink and the pane fetch parameters, so a row renamed
// here has to be renamed there too. The last number ties a popup to its rows in the choice table:
// Distance Unit carries 128 and Angle Format 129.
const SIndexedParamTableRow kParams[] = {
    {TXString("Show Distance"), kListParams, 1, TXString("True"), TXString("True"), 2, 0},
    {TXString("Distance Unit"), kListParams, 2, TXString("kDistance_Feet"), TXString("kDistance_Feet"), 8, 128},
    {TXString("Show Angle"), kListParams, 3, TXString("True"), TXString("True"), 2, 0},
    {TXString("Angle Format"), kListParams, 4, TXString("kAngle_Azimuth"), TXString("kAngle_Azimuth"), 8, 129},
    {TXString("Reverse"), kListParams, 5, TXString("False"), TXString("False"), 2, 0},
    {TXString("LineLength"), kListParams, 6, TXString("0"), TXString("0"), 7, 0},
    {TXString("Distance Value"), kListParams, 7, TXString("0"), TXString("0"), 14, 0},
    {TXString("Angle Value"), kListParams, 8, TXString("0"), TXString("0"), 14, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// The index plus one is both the unit's enumeration value and its item in the unit text list.
// kDistance_Meters, at index 3, becomes 4, which is kMeters, so the array, the enumeration and the
// resource list have to keep the same order.
const char* const kUnitChoices[] = {"kDistance_Feet", "kDistance_Miles", "kDistance_NauticalMiles", "kDistance_Meters",
                                    "kDistance_Kilometers"};

// The item numbers of the angle formats, 10 and 11, are not their enumeration values 1 and 2.
// OnRecalculate matches the choice names, so the two numberings need not agree.
const SIndexedChoiceTableRow kChoices[] = {
    {128, TXString(kUnitChoices[0]), kListChoices, 1},
    {128, TXString(kUnitChoices[1]), kListChoices, 2},
    {128, TXString(kUnitChoices[2]), kListChoices, 3},
    {128, TXString(kUnitChoices[3]), kListChoices, 4},
    {128, TXString(kUnitChoices[4]), kListChoices, 5},
    {129, TXString("kAngle_Azimuth"), kListChoices, 10},
    {129, TXString("kAngle_Bearing"), kListChoices, 11},
    {0, TXString(), 0, 0},
};

// Flags: PickAndUpdate, NeedScreenPlane, Need3DProjection, Use2DCursor (on
// at 0), ConstrainCursor (on at 0), NeedPerspective, ShowScreenHints (on at
// 0), NeedsPlanarContext (on at 0).
const SToolDefinition kTool{0,   "GreatCircle", {1, 0, 0, 0, 0, 0, 0, 1}, kListTool, 3, 0, 0, 1, 900,
                            kListTool, 1, kListTool, 2, kListTool, 17, 0, 0, " ",
                            "YDTerravant/GIS/GreatCircle.png", "Yardlow/Cursors/SmallCrosshair.png"};

// Text that would not fit the 64 bytes is cut short rather than written past the buffer.
TXString Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return TXString(text);
}

}  // namespace

double CObjGreatCircle_EventSink::DistanceIn(double millimetres, int32_t unit) {
  switch (unit) {
    case kFeet: return millimetres / 304.8;
    case kMiles: return millimetres / 1609344;
    case kNauticalMiles: return millimetres / 1852000;
    case kMeters: return millimetres / 1000;
    case kKilometers: return millimetres / 1000000;
    default: return 0;
  }
}

namespace {
// Whole degrees and minutes and the seconds of an angle; fractions within
// 1e-13 (scaled to the value) of a whole unit count as it.
void SplitDegreesMinutesSeconds(double v, double& degrees, double& minutes, double& seconds) {
  // The helper returns the fraction and stores the whole part through the pointer. For 45.5125
  // that leaves 0.5125, or 30.75 minutes, and the second split leaves 0.75 of a minute, or 45
  // seconds.
  const double m = YDFC::Tools::SplitFractionTolerant(v, &degrees, 1e-13) * 60;
  seconds = YDFC::Tools::SplitFractionTolerant(m, &minutes, 1e-13) * 60;
}
}  // namespace

// An azimuth is formatted by the service and comes back empty when the service is null. A value
// other than kAzimuth takes the bearing path, which works from the number alone and does not use
// the service.
TXString CObjGreatCircle_EventSink::FormatAngle(double azimuth, int32_t format, IGISSupport* service) {
  if (format == kAzimuth) {
    TXString out;
    if (service) service->FormatDegreesMinutes(azimuth, out, TXString(), TXString());
    return out;
  }
  int16_t first = 1, last = 4;
  double v = 0;
  // Folds the azimuth into an angle of 0 to 90 degrees between two compass texts, measured from
  // the one named first. For 225.5 the third branch picks items 2 and 4 and v is 45.5, giving 45
  // degrees 30 minutes. The upper limits are inclusive, so exactly 90 stays in the first branch
  // and is written as 90, not as 90 from the opposite side.
  if (azimuth <= 90) {
    first = 1, last = 3, v = azimuth;
  } else if (azimuth <= 180) {
    first = 2, last = 3, v = 180 - azimuth;
  } else if (azimuth <= 270) {
    first = 2, last = 4, v = azimuth - 180;
  } else {
    first = 1, last = 4, v = 360 - azimuth;
  }
  double d = 0, m = 0, seconds = 0;
  SplitDegreesMinutesSeconds(v, d, m, seconds);
  // The degree sign is the first character of a resource text; character 176 stands in when that
  // text is empty.
  TXString degreeText = ResourceText(1010, 10);
  TXString degree = degreeText.IsEmpty() ? TXString(char16_t(176), 1) : degreeText.Left(1);
  // Degrees and minutes are already whole here, so printing them with no decimals loses nothing.
  // The seconds go through std::round first, which takes a half away from zero: 2.5 becomes 3,
  // where the print format alone may round it to 2.
  return ResourceText(kListCompass, first) + TXString(" ") + Fixed(d, 0) + degree + TXString(" ") + Fixed(m, 0) +
         TXString("'") + TXString(" ") + Fixed(std::round(seconds), 0) + TXString("\"") + TXString(" ") +
         ResourceText(kListCompass, last);
}

int32_t CObjGreatCircle_EventSink::OnInitProperties(int32_t objectTypeID) {
  if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps))
    props->SetObjectTypePropertyChar(objectTypeID, 10, 3);
  return 0;
}

// Reads the end points, matrix and parameters anew on every run and only then builds the geometry,
// which depends on those fields. Without an object or the SDK it returns before touching any
// field.
int32_t CObjGreatCircle_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  if (!object || !gSDK) return 0;
  YDFC::YDObjects::YDParametricObj p(object);
  p.GetEndPoints(fStart, fEnd);
  p.GetEntityMatrix(fMatrix);
  // Object properties travel as whole tagged value records.
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  gSDK->SetObjectProperty(object, 800, &on);
  fShowDistance = p.GetParamBool(TXString("Show Distance"));
  if (fShowDistance) {
    TXString unit = p.GetParamString(TXString("Distance Unit"));
    // A name that matches none of the five leaves fUnit at its earlier value. The unit is not read
    // at all while the distance label is hidden, since nothing else uses it.
    for (int32_t i = 0; i < 5; ++i)
      if (unit.EqualNoCase(TXString(kUnitChoices[i]))) {
        fUnit = i + 1;
        break;
      }
  }
  fShowAngle = p.GetParamBool(TXString("Show Angle"));
  if (fShowAngle) {
    TXString format = p.GetParamString(TXString("Angle Format"));
    if (format.EqualNoCase(TXString("kAngle_Azimuth")))
      fAngleFormat = kAzimuth;
    else if (format.EqualNoCase(TXString("kAngle_Bearing")))
      fAngleFormat = kBearing;
  }
  fReverse = p.GetParamBool(TXString("Reverse"));
  BuildGeometry(object);
  return 0;
}

// The height is measured while the text is still level, and the shift comes before the rotation.
// Turning about the anchor point then swings the shift round with the text, so the label ends up
// beside the path at right angles to it. Rotating first would leave the shift vertical on the page
// and change the measured height.
KDObjectHandle CObjGreatCircle_EventSink::PlaceText(const TXString& text, const YDPoint2D& at, double angle,
                                                    int side) {
  YDFC::YDObjects::YDTextBlockObj label(text, at);
  label.SetVerticalAlignment(3);
  label.SetJustification(2);
  YDFC::Math::YDRectangle2D bounds = label.GetObjectBounds();
  double h = std::fabs(bounds.GetHeight());
  label.MoveObject(0, side * h);
  label.RotateObject(at, angle);
  return label.GetHandle();
}

void CObjGreatCircle_EventSink::BuildGeometry(KDObjectHandle object) {
  YCOMPtr<IGISSupport> service = QueryHostInterface<IGISSupport>(IID_IGISSupport);
  if (service) service->SetCurrentLayer(YDFC::YDObjects::YDObject(object).GetParentLayer());
  // Swapping makes the azimuth start from the other end. The swap does not pile up over several
  // runs, because OnRecalculate reloads both points before each call.
  if (fReverse) std::swap(fStart, fEnd);
  // The path is built in the object's own coordinates, hence the inverse matrix. fStart and fEnd
  // themselves stay in document coordinates for the service calls below.
  YDPoint2D a = fMatrix.InverseTransformPoint2D(fStart);
  YDPoint2D b = fMatrix.InverseTransformPoint2D(fEnd);
  // The midpoint and direction of the straight line are the default label position; they hold
  // unless nine path points arrive and replace them. The error text relies on them too.
  YDPoint2D q((a.x + b.x) / 2, (a.y + b.y) / 2);
  double f = (b - a).GetAngle360();
  YDFC::YDObjects::YDPolygon2DObj path;
  path.AddVertex(a, false);
  bool failed = !service;
  if (service) {
    Yardlow::Extension::SGeoPosition s{}, e{};
    // The second conversion is skipped when the first one fails. The geographic fields are written
    // only after both have succeeded, so they never hold a mixed pair.
    failed = service->DocumentToGeographic(WorldPt{fStart.y, fStart.x}, s, true, false) != 0 ||
             service->DocumentToGeographic(WorldPt{fEnd.y, fEnd.x}, e, true, false) != 0;
    if (!failed) {
      fGeoStart[0] = s.lat, fGeoStart[1] = s.lon;
      fGeoEnd[0] = e.lat, fGeoEnd[1] = e.lon;
      TXGenericArray<WorldPt> points;
      double distance = 0, azimuth = 0;
      // The count of 9 is tied to the size of the local array and to the label indexes below.
      // Unless the call returns 0 with exactly nine points, no curve vertices are added and the
      // path stays a straight line from a to b.
      if (service->GreatCirclePath(WorldPt{fStart.y, fStart.x}, WorldPt{fEnd.y, fEnd.x}, 9, points, distance,
                                        azimuth, true) == 0 &&
          points.GetSize() == 9) {
        YDPoint2D local[9];
        for (size_t i = 0; i < 9; ++i) {
          local[i] = fMatrix.InverseTransformPoint2D(YDPoint2D(points[i].x, points[i].y));
          path.AddBezierVertex(local[i], false);
        }
        fDistance = distance;
        fAzimuth = azimuth;
        // Index 4 is the middle of the nine points. The direction from its neighbour 3 to its
        // neighbour 5 approximates the tangent there, so the labels follow the curve and not the
        // straight line between the ends.
        q = local[4];
        f = (local[5] - local[3]).GetAngle360();
      }
    }
  }
  path.AddVertex(b, false);
  path.SetClosed(false);
  YDFC::YDObjects::YDObjectAttr(path.GetHandle()).SetFillNone();
  // The path takes the object's arrowheads (style, two values and the two
  // end flags).
  int16_t style = 0, size = 0, value3 = 0;
  bool atStart = false, atEnd = false;
  YDFC::YDObjects::YDObjectAttr(object).GetAttribute193(style, size, value3, atStart, atEnd);
  YDFC::YDObjects::YDObjectAttr(path.GetHandle()).SetAttribute643(style, size, value3, atStart, atEnd);
  if (!failed) {
    // Reaching the labels means the service exists, because failed starts as true without it.
    if (fShowDistance) DrawDistanceLabel(object, q, f);
    if (fShowAngle) DrawAngleLabel(object, q, f, service.Get());
  } else {
    KDObjectHandle error = PlaceText(ResourceText(kListObject, 6), q, f, fReverse ? -1 : 1);
    YDFC::YDObjects::YDObjectAttr(error).SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
  }
}

void CObjGreatCircle_EventSink::DrawDistanceLabel(KDObjectHandle object, const YDPoint2D& at, double angle) {
  double value = DistanceIn(fDistance, fUnit);
  TXString unit = fUnit >= 1 && fUnit <= 5 ? ResourceText(kListUnits, int16_t(fUnit)) : TXString();
  CFormatString stored(TXString("%f "));
  stored << value;
  YDFC::Tools::CGenericParamProvider(object).SetParamTextValue(TXString("Distance Value"), stored.Format() + unit);
  int32_t decimals = 2;  // the length precision is a 32-bit number
  if (!gSDK->GetHostVariable(kHostVariableDecimals, &decimals)) decimals = 2;
  // Reversing turns the path direction by 180 degrees, so the side has to change sign as well. A
  // shift of +h at angle 0 and one of -h at angle 180 land on the same spot, which keeps the label
  // on its side of the line.
  PlaceText(Fixed(value, decimals) + TXString(" ") + unit, at, angle, fReverse ? -1 : 1);
}

void CObjGreatCircle_EventSink::DrawAngleLabel(KDObjectHandle object, const YDPoint2D& at, double angle,
                                               IGISSupport* service) {
  TXString text = FormatAngle(fAzimuth, fAngleFormat, service);
  YDFC::Tools::CGenericParamProvider(object).SetParamTextValue(TXString("Angle Value"), text);
  // The signs are the opposite of those in DrawDistanceLabel, so the two labels lie on either side
  // of the path and do not cover each other.
  PlaceText(text, at, angle, fReverse ? 1 : -1);
}

CExtObjGreatCircle::CExtObjGreatCircle(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

// Returns a reference, so the text has to live in a member; a local string would be gone when the
// caller reads it.
const TXString& CExtObjGreatCircle::GetUniversalName() {
  fUniversalName = TXString("GreatCircle");
  return fUniversalName;
}

// A failed allocation gives a null pointer and no exception.
Yardlow::Extension::IParametricEventSink* CExtObjGreatCircle::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CObjGreatCircle_EventSink(owner);
}

// A request for another provider type leaves nothing produced.
void CExtObjGreatCircle::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) CShapePaneGreatCircle(this));
}

void CShapePaneGreatCircle::InitWidgets(int32_t objectType, IExtendedProps* props) {
  CWidgetsEditProvider provider(props, objectType, -1);
  const char* const names[] = {"Show Distance", "Distance Unit", "Show Angle", "Angle Format",
                               "Reverse",       "Distance Value", "Angle Value"};
  // Widget numbers are the array index plus one, and UpdateWidgets finds the unit as 2 and the
  // format as 4 by that rule. Inserting or moving a name means changing those numbers, the indent
  // test and the count of 7. LineLength is a parameter without a widget.
  for (uint32_t i = 0; i < 7; ++i) {
    CWidgetsEditProvider::CWidget widget = provider.AddWidget(i + 1, TXString(names[i]));
    if (i == 1 || i == 3) widget.SetIndent(1);
  }
}

void CShapePaneGreatCircle::UpdateWidgets(IWidgetProvider* widgets) {
  // Deactivate clears fObject, so an update that comes without an active object ends here.
  if (!widgets || !fObject || !YDFC::YDObjects::YDParametricObj::IsParametricObject(fObject)) return;
  YDFC::Tools::CGenericParamProvider params(fObject);
  // The enabled flag: the second of the state flags (shown, enabled, marked).
  if (WidgetRecord* unit = widgets->GetWidget(2)) unit->flag2 = params.GetParamBool(TXString("Show Distance"));
  if (WidgetRecord* format = widgets->GetWidget(4)) format->flag2 = params.GetParamBool(TXString("Show Angle"));
}

// The name passed on is the object's universal name, not the tool's own GreatCircleTool.
CExtToolGreatCircle_EventSink::CExtToolGreatCircle_EventSink(IYDUnknown* owner)
    : YDToolDefaultLine_EventSink(owner, TXString("GreatCircle")) {}

void CExtToolGreatCircle_EventSink::OnComplete() {
  if (gSDK) {
    gSDK->BeginUndoEvent(21);
  }
  // The base call has to stay between the two undo calls, or what it creates falls outside the
  // event.
  YDToolDefaultLine_EventSink::OnComplete();
  if (gSDK) gSDK->EndUndoEvent();
}

CExtToolGreatCircle::CExtToolGreatCircle(CallBackBlock* block) : YDExtensionTool(block, kTool) {}

const TXString& CExtToolGreatCircle::GetUniversalName() {
  fUniversalName = TXString("GreatCircleTool");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtToolGreatCircle::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtToolGreatCircle_EventSink(owner);
}

}  // namespace GreatCircle
