// The graticule object: the grid of meridians and parallels inside its
// boundary, projected intersection by intersection through the GIS support
// service, clipped to the boundary and labelled at the line ends.
#include "Graticule/Graticule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "HostQuery.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/CProgressDlg.h"
#include "Data/GeoRefData.h"
#include "Data/GISConstants.h"

namespace Graticule {

using namespace YDFC::ExtensionSupport;
using Yardlow::Extension::IGISSupport;
using Yardlow::Extension::SGeoPosition;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;

TXString Text(const char* key) { return TXModuleStringResource("GraticuleExtension", key, 0); }

namespace {

// The list holds four texts that LabelText reads by position: 1 and 2 for positive and negative
// latitude, 3 and 4 for positive and negative longitude.
constexpr int16_t kListCompass = 11115;
// Coordinate given to the ends of a line that has nothing drawn. DrawGridLine writes it into both
// x and y, and IsUnset looks for it before a label is placed.
constexpr double kUnset = 1e100;
// Up to this many intersections are computed without a progress dialog: 100 by 100 lines stay
// quiet, 101 by 100 open it.
constexpr uint64_t kQuietPoints = 10000;
// A direction that reaches this many lines is refused with a message instead of being drawn. The
// test sits behind the kQuietPoints test, which such a grid passes anyway because GridAxis gives
// at least two lines the other way.
constexpr uint64_t kLineLimit = 20000;

const ParametricDefinitionByName kDefinition{"GraticuleExtension", "ObjectName", 30, false, false,
                                             false, false, false, false};

// The last number of a row links it to kChoices: labelStyle takes the rows marked 128,
// labelPrecision those marked 129. The two tables have to change together.
const SParamTableRow kParams[] = {
    {TXString("_ResetLock"), "", "", TXString("TRUE"), TXString("TRUE"), 2, 0},
    {TXString("__ver"), "", "", TXString("0"), TXString("0"), 1, 0},
    {TXString("startAtAng"), "", "", TXString("TRUE"), TXString("TRUE"), 2, 0},
    {TXString("lat_min"), "GraticuleExtension", "ObjectParam_GridLatitude", TXString("0"), TXString("0"), 3, 0},
    {TXString("lon_min"), "GraticuleExtension", "ObjectParam_GridLontigude", TXString("0"), TXString("0"), 3, 0},
    {TXString("spacingAng"), "", "", TXString("FALSE"), TXString("FALSE"), 2, 0},
    {TXString("lat_majLines"), "GraticuleExtension", "ObjectParam_SpacingLatitude", TXString("0"), TXString("0"), 3, 0},
    // The module's parameter tables give "lon_majLines" the key
    // "ObjectParam_MajLinesCntLat" and "lat_minLineSpac" the key
    // "ObjectParam_SpacingLontigude"; the graticule record's own parameter
    // list gives each of them the other's key. The parameter tables are
    // where the display keys are defined, so they hold.
    {TXString("lon_majLines"), "GraticuleExtension", "ObjectParam_MajLinesCntLat", TXString("0"), TXString("0"), 3,
     0},
    {TXString("lat_minLineSpac"), "GraticuleExtension", "ObjectParam_SpacingLontigude", TXString("0"), TXString("0"), 1,
     0},
    {TXString("lon_minLineSpac"), "GraticuleExtension", "ObjectParam_MajLinesCntLon", TXString("0"), TXString("0"), 1,
     0},
    {TXString("lat_max"), "", "", TXString("0"), TXString("0"), 20, 0},
    {TXString("lon_max"), "", "", TXString("0"), TXString("0"), 20, 0},
    {TXString("labelStyle"), "GraticuleExtension", "ObjectParam_LabelStyle", TXString("deg_min"), TXString("deg_min"), 8,
     128},
    {TXString("labelPrecision"), "GraticuleExtension", "ObjectParam_LabelPrec", TXString("d000000"),
     TXString("d000000"), 8, 129},
    {TXString("labelMin"), "GraticuleExtension", "ObjectParam_LabelGrid", TXString("FALSE"), TXString("FALSE"), 2, 0},
    {TXString("minPenClrValue"), "GraticuleExtension", "ObjectParam_GridLineColor", TXString(""), TXString(""), 4, 0},
    {TXString("minLineStyle"), "GraticuleExtension", "ObjectParam_GridLineStyle", TXString("2"), TXString("2"), 1, 0},
    {TXString("minLineWeight"), "GraticuleExtension", "ObjectParam_GridLineLW", TXString("2"), TXString("2"), 1, 0},
    {TXString("labelMaj"), "GraticuleExtension", "ObjectParam_LabelMaj", TXString("TRUE"), TXString("TRUE"), 2, 0},
    {TXString("majPenClrValue"), "GraticuleExtension", "ObjectParam_MajLineColor", TXString(""), TXString(""), 4, 0},
    {TXString("majLineStyle"), "GraticuleExtension", "ObjectParam_MajLineStyle", TXString("2"), TXString("2"), 1, 0},
    {TXString("majLineWeight"), "GraticuleExtension", "ObjectParam_MajLineLW", TXString("-6"), TXString("-6"), 1, 0},
    {TXString(), "", "", TXString(), TXString(), 0, 0},
};

const SChoiceTableRow kChoices[] = {
    {128, TXString("deg_min"), "GraticuleExtension", "ObjectLabelStyle_DegMin"},
    {128, TXString("dec_deg"), "GraticuleExtension", "ObjectLabelStyle_Dec"},
    {129, TXString("d00"), "GraticuleExtension", "ObjectLabelPrec_2"},
    {129, TXString("d000"), "GraticuleExtension", "ObjectLabelPrec_3"},
    {129, TXString("d0000"), "GraticuleExtension", "ObjectLabelPrec_4"},
    {129, TXString("d00000"), "GraticuleExtension", "ObjectLabelPrec_5"},
    {129, TXString("d000000"), "GraticuleExtension", "ObjectLabelPrec_6"},
    {129, TXString("d0000000"), "GraticuleExtension", "ObjectLabelPrec_7"},
    {129, TXString("d00000000"), "GraticuleExtension", "ObjectLabelPrec_8"},
    {0, TXString(), "", ""},
};

// The tolerance is relative to the larger magnitude, so at 1e100 a tolerance of 1e-13 still
// accepts a difference of 1e87, while zero is near nothing but zero.
bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b)); }
bool IsUnset(const SGridPoint& p) { return Near(p.x, kUnset, 1e-13) && Near(p.y, kUnset, 1e-13); }

void SetBoolProperty(KDObjectHandle h, int16_t property, bool value) {
  TaggedValueRecord record;
  record.type = kTaggedBool;
  record.value[0] = value ? 1 : 0;
  gSDK->SetObjectProperty(h, property, &record);
}

// An object without a path gives an empty polygon, so callers that need sides or bounds check the
// vertex count first.
YDPolygon2D PathOf(KDObjectHandle object) {
  YDPolygon2D polygon;
  if (KDObjectHandle path = gSDK->GetObjectPathPolygon(object)) YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(polygon);
  return polygon;
}

}  // namespace

SGridAxis GridAxis(double minimum, double maximum, double start, double spacing) {
  SGridAxis axis;
  const double low = std::floor((minimum - start) / spacing), high = std::floor((maximum - start) / spacing) + 1;
  // The range is tested on the doubles because converting one that does not fit to int32_t is
  // undefined. Written as a negated condition, it also catches NaN, for which both comparisons are
  // false.
  if (!(low >= -2147483648.0 && high <= 2147483647.0)) {
    axis.overflow = true;
    axis.count = std::numeric_limits<uint64_t>::max();
    return axis;
  }
  const int32_t first = int32_t(low);
  const int32_t last = int32_t(high);
  axis.firstIndex = first;
  axis.firstLine = first * spacing + start;
  // Counted from the indices: (last line - first line) / spacing can fall
  // just short of a whole number (5.99999 lines for 7), and truncating it
  // lost the line above the extent.
  axis.count = uint64_t(int64_t(last) - int64_t(first) + 1);
  return axis;
}

int32_t CObjGraticule_EventSink::OnInitProperties(int32_t objectTypeID) {
  if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps)) {
    props->SetObjectTypePropertyChar(objectTypeID, 1, 2);
    props->SetObjectTypePropertyChar(objectTypeID, 3, 3);
    props->SetObjectTypeProperty(objectTypeID, 14, true);
  }
  return 0;
}

// Style 1 builds decimal degrees here: the number is printed without its sign and the compass text
// carries the side, so a latitude of -12.5 with two decimals gives 12.50, the degree mark and the
// negative text. Other styles are left to the service, and without a service the text stays empty.
TXString CObjGraticule_EventSink::LabelText(const CGraticuleData& settings, double value, bool latitude,
                                            IGISSupport* service) {
  const TXString positive = Data::ResourceText(kListCompass, latitude ? 1 : 3);
  const TXString negative = Data::ResourceText(kListCompass, latitude ? 2 : 4);
  if (settings.labelStyle == 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", int(settings.GetLabelDecimals()), std::fabs(value));
    return TXString(text) + Text("degreeMark") + (value > 0 ? positive : negative);
  }
  TXString out;
  if (service) service->FormatDegreesMinutes(value, out, positive, negative);
  return out;
}

// Stands in for the grid when OnRecalculate fails: draws the boundary with the message, and the
// advice on a second line if there is one, starting at the top left of its bounds.
void CObjGraticule_EventSink::DrawMessage(KDObjectHandle object, const char* message, const char* advice) {
  TXString text = Text(message);
  TXString more = advice ? Text(advice) : TXString();
  // Measured before the two texts are joined, since the size depends on the longer line and not on
  // their combined length.
  size_t longest = std::max(text.GetLength(), more.GetLength());
  if (!more.IsEmpty()) text += TXString("\r") + more;
  // Leaving here also keeps the size calculation below from dividing by zero.
  if (text.IsEmpty() || longest == 0) return;
  YDPolygon2D boundary = PathOf(object);
  YDFC::YDObjects::YDPolygon2DObj drawn(boundary);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (boundary.GetVertexCount() > 0) boundary.GetBounds(minX, maxX, minY, maxY);
  const double w = maxX - minX;
  YDFC::YDObjects::YDTextBlockObj label(text, YDPoint2D(minX, maxY));
  label.SetTextOriginPoint(YDPoint2D(minX, maxY));
  label.SetTextWidth(w);
  // The host answers the message size in points.
  label.SetTextSizeConverted(gSDK->LengthToMessageTextSize(2 * w / double(longest)));
  label.SetJustification(1);
  label.SetVerticalAlignment(1);
  label.ResetObject();
}

// Clips one meridian or parallel to the boundary, draws each piece with the major or minor pen and
// appends its two ends to the list that PlaceLabels reads later.
void CObjGraticule_EventSink::DrawGridLine(const CGraticuleData& settings, const TGridLine& line,
                                           const YDPolygon2D& boundary, bool gridRectangle, bool major,
                                           TLineEnds& ends) {
  if (line.empty()) return;
  YDPolygon2D polyline;
  for (const SGridPoint& p : line) polyline.AddVertex(p.x, p.y);
  // A closed polyline would gain an edge from its last point back to its first.
  polyline.SetClosed(false);
  std::vector<YDPolygon2D> pieces;
  // A line that cannot be clipped still appends a pair, marked as unset. Without it the pairs of
  // the following lines would move up and take the labels of their neighbours.
  if (line.size() < 2 || !ClipPolylineByPolygon(polyline, boundary, pieces, gridRectangle)) {
    SGridPoint unset = line.front();
    unset.x = unset.y = kUnset;
    ends.push_back(unset);
    ends.push_back(unset);
    return;
  }
  for (YDPolygon2D& piece : pieces) {
    if (piece.GetVertexCount() == 0) continue;
    // Latitude and longitude are copied from the start of the line, and only x and y come from the
    // clipped piece. Only the value that is constant along the line therefore holds for its ends:
    // latitude on a parallel, longitude on a meridian. PlaceLabels reads just that one.
    SGridPoint first = line.front(), last = line.front();
    first.x = piece.GetVertexAt(0).x, first.y = piece.GetVertexAt(0).y;
    last.x = piece.GetVertexAt(piece.GetVertexCount() - 1).x, last.y = piece.GetVertexAt(piece.GetVertexCount() - 1).y;
    ends.push_back(first);
    ends.push_back(last);
    piece.SetClosed(false);
    YDFC::YDObjects::YDPolygon2DObj drawn(piece);
    drawn.SetClosed(false);
    YDFC::YDObjects::YDObjectAttr attr(drawn.GetHandle());
    attr.SetPenForeColor(major ? settings.majorColor : settings.minorColor);
    attr.SetLineStyle(major ? settings.majorLineStyle : settings.minorLineStyle);
    attr.SetPenPattern(major ? settings.majorLineWeight : settings.minorLineWeight);
    attr.SetFillNone();
  }
}

// Labels both ends of the lines, turning each text according to the side of the boundary nearest
// to it. All labels share one size decision, which is made on the first labelled meridian.
void CObjGraticule_EventSink::PlaceLabels(KDObjectHandle object, const CGraticuleData& settings,
                                          const std::vector<TGridLine>& columns, const TGridLine& firstRow,
                                          const TGridLine& lastRow, int32_t firstLonIndex, int32_t firstLatIndex,
                                          const TLineEnds& meridianEnds, const TLineEnds& parallelEnds,
                                          IGISSupport* service) {
  (void)lastRow;
  if (!settings.labelMajor && !settings.labelMinor) return;
  double fitting = 0;
  bool fit = false;
  if (firstRow.size() >= 2) {
    // The gap between the first two meridians limits the text size. The larger of the two
    // differences is used because a rotated grid may run mostly along y.
    const double d = std::max(std::fabs(firstRow[1].x - firstRow[0].x), std::fabs(firstRow[1].y - firstRow[0].y));
    // Neighbouring points that coincide give no usable gap, and the labels then keep their own
    // size.
    if (std::fabs(d) > 1e-7) {
      fitting = gSDK->LengthToTextSize(d);
      fit = true;
    }
  }
  const YDPolygon2D boundary = PathOf(object);
  const size_t n = boundary.GetVertexCount();
  if (n < 3) return;
  // A side of the boundary with its normal pointing outwards. The normal is not scaled to length
  // one, as only the signs of its parts are used.
  struct Edge {
    YDFC::Math::YDLine2D line;
    double nx, ny;
  };
  std::vector<Edge> edges;
  const bool clockwise = boundary.IsClockwise();
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& s = boundary.GetVertexAt(i);
    const YDPoint2D& e = boundary.GetVertexAt(i + 1, true);
    const double dx = e.x - s.x, dy = e.y - s.y;
    // Swapping dx and dy and negating one gives the normal; the winding decides which one. Along
    // the bottom of a counter-clockwise square the direction is (1, 0) and the normal (0, -1),
    // which points down and out.
    edges.push_back({YDFC::Math::YDLine2D(s, e), clockwise ? -dy : dy, clockwise ? dx : -dx});
  }
  // The major counts were guarded before the grid was drawn.
  const int32_t lonCount = std::max(settings.lonMajorCount, 1), latCount = std::max(settings.latMajorCount, 1);
  bool sizeDecided = false, shrink = false;
  // Creates one label at a line end and returns its handle, so that the caller can still resize
  // it. The sizing flag lets this label settle the shared size if that has not happened yet.
  auto place = [&](const SGridPoint& end, const TXString& text, bool sizing) {
    YDFC::YDObjects::YDTextBlockObj label(text, YDPoint2D(end.x, end.y));
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
      const double d = edges[i].line.DistanceToLine(YDPoint2D(end.x, end.y));
      // Of two sides equally near, as at a corner, the later one wins.
      if (i == 0 || d < bestDistance || Near(d, bestDistance, 1e-13)) best = i, bestDistance = d;
    }
    const double nx = edges[best].nx, ny = edges[best].ny;
    // The alignment follows the sign of the outward normal in each direction, with a third value
    // for a side parallel to an axis, where that part is zero apart from rounding.
    label.SetJustification(std::fabs(nx) <= 1e-13 ? 2 : nx > 0 ? 1 : 3);
    label.SetVerticalAlignment(std::fabs(ny) <= 1e-13 ? 3 : ny > 0 ? 5 : 1);
    if (sizing && fit && !sizeDecided) {
      sizeDecided = true;
      // Text is only ever made smaller: with a fitting size of 8, labels of size 10 drop to 8 and
      // labels of size 6 stay as they are.
      shrink = label.GetCharTextSize(0) > fitting + 1e-7;
    }
    if (shrink) label.SetTextSize(fitting);
    return label.GetHandle();
  };
  // Line i has its ends at 2i and 2i + 1 of the list. The loop also stops at the end of the list,
  // so a short list leaves lines unlabelled instead of being read past its end.
  auto labelLines = [&](size_t count, const TLineEnds& ends, int32_t firstIndex, int32_t majorCount, bool latitude) {
    for (size_t i = 0; i < count && 2 * i + 1 < ends.size(); ++i) {
      const SGridPoint& a = ends[2 * i];
      const SGridPoint& b = ends[2 * i + 1];
      // Major lines are counted from the grid's start and not from the first visible line, so they
      // stay in place when the extent changes. With a first index of -3 and every fifth line
      // major, i = 3 and i = 8 are major.
      const bool major = (int64_t(firstIndex) + int64_t(i)) % majorCount == 0;
      // The minor setting labels major lines as well; the major setting alone labels just those.
      if (!((major && settings.labelMajor) || settings.labelMinor)) continue;
      if (IsUnset(a)) continue;
      const TXString text = LabelText(settings, latitude ? a.lat : a.lon, latitude, service);
      const bool undecided = !sizeDecided;
      KDObjectHandle first = place(a, text, false);
      // Only a meridian's second label may settle the size, since the fitting size was measured
      // between meridians.
      place(b, text, !latitude);
      // The pair that decides the size takes it on both ends.
      if (undecided && shrink) YDFC::YDObjects::YDTextBlockObj(first).SetTextSize(fitting);
    }
  };
  // Meridians have to go first so that the parallels find the size decided. A row has one point
  // for each meridian and a column one for each parallel, which is where the counts come from.
  labelLines(firstRow.size(), meridianEnds, firstLonIndex, lonCount, false);
  labelLines(columns.empty() ? 0 : columns.front().size(), parallelEnds, firstLatIndex, latCount, true);
}

// Rebuilds the whole object: finds the geographic extent of the boundary, derives the lines,
// projects the intersections, draws the lines and then labels them. Failures after the service is
// obtained end in a message drawn in place of the grid, and the result is 0 in every case.
int32_t CObjGraticule_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  if (!object || !gSDK) return 0;
  SetBoolProperty(object, 800, true);
  YDFC::YDObjects::YDParametricObj p(object);
  // While this parameter is on, nothing is drawn. The table in kParams gives TRUE as its default.
  if (p.GetParamBool(TXString("_ResetLock"))) return 0;
  YCOMPtr<IGISSupport> service = QueryHostInterface<IGISSupport>(IID_IGISSupport);
  if (!service) return 0;
  const KDObjectHandle layer = p.GetParentLayer();
  service->AddLayer(layer);
  const double angleToNorth = ::Data::CGeoRefData(layer).GetAngNorth();
  YDTransformMatrix matrix;
  p.GetEntityMatrix(matrix);
  const YDFC::Math::YDPoint3D u = matrix.GetUVector();
  // The angle of the object's own x axis in the document, in degrees.
  const double rotation = YDPoint2D(u.x, u.y).GetAngleDeg();
  YDPolygon2D boundary = PathOf(object);
  const char* message = nullptr;
  const char* advice = nullptr;
  // Only records the texts. The break after each call leaves the block below, and DrawMessage runs
  // once at the end.
  auto fail = [&](const char* m, const char* a) {
    message = m, advice = a;
  };
  // Runs a single time; it exists so that break can jump to the message.
  do {
    // The extent is measured along the georeferencing's axes, seen from inside the object, so both
    // rotations are taken back. An angle to north of 10 and an object rotation of 20 give a
    // direction of -30 degrees.
    const double direction = -(angleToNorth + rotation) * M_PI / 180;
    YDPoint2D c1, c2, c3, c4;
    boundary.GetBoundsAlongDirection(YDPoint2D(std::cos(direction), std::sin(direction)), c1, c2, c3, c4, true);
    // Two opposite corners of the extent: the first and the one farthest
    // from it.
    YDPoint2D opposite = c2;
    for (const YDPoint2D& c : {c3, c4})
      if (c.DistanceTo(c1) > opposite.DistanceTo(c1)) opposite = c;
    // The service works in document coordinates, so the corners leave the object's own here.
    // WorldPt takes its vertical value first, hence y before x in the calls below.
    const YDPoint2D d1 = matrix.TransformPoint2D(c1), d3 = matrix.TransformPoint2D(opposite);
    SGeoPosition g1, g3;
    // A corner off the earth leaves the extent undefined: the projection
    // message stands in for the grid.
    if (service->DocumentToGeographic(WorldPt{d1.y, d1.x}, g1, true, false) != 0 ||
        service->DocumentToGeographic(WorldPt{d3.y, d3.x}, g3, true, false) != 0) {
      fail("resetProjectionError", "resetProjectionErrorAdvice");
      break;
    }
    // Depending on the rotation either corner may hold the smaller value, so each direction is
    // sorted by itself.
    const double latMin = std::min(g1.lat, g3.lat), latMax = std::max(g1.lat, g3.lat);
    const double lonMin = std::min(g1.lon, g3.lon), lonMax = std::max(g1.lon, g3.lon);
    CGraticuleData settings(object);
    SGraticuleAngles angles;
    SGraticuleDistances distances;
    if (!settings.ComputeGrid(angles, distances)) {
      fail("resetProjectionError", "resetProjectionErrorAdvice");
      break;
    }
    // A spacing of zero, below zero or not a number has no grid: it would
    // divide by zero; a major count below one divides by zero too.
    if (!(angles.spacingLat > 0) || !(angles.spacingLon > 0) || !std::isfinite(angles.spacingLat) ||
        !std::isfinite(angles.spacingLon)) {
      fail("resetSpacingError", "resetSpacingErrorAdvice");
      break;
    }
    // A count of 1 makes each line a major one, and the remainders taken further down need a
    // divisor other than zero.
    settings.latMajorCount = std::max(settings.latMajorCount, 1);
    settings.lonMajorCount = std::max(settings.lonMajorCount, 1);
    const SGridAxis lat = GridAxis(latMin, latMax, angles.startLat, angles.spacingLat);
    const SGridAxis lon = GridAxis(lonMin, lonMax, angles.startLon, angles.spacingLon);
    YDFC::Tools::CProgressDlg progress;
    bool showProgress = false;
    // The product is formed in double because an overflowed axis reports the largest 64-bit count,
    // and an integer product could wrap round to a small number.
    if (lat.overflow || lon.overflow || double(lat.count) * double(lon.count) > double(kQuietPoints)) {
      if (lat.overflow || lon.overflow || lat.count >= kLineLimit || lon.count >= kLineLimit) {
        fail("resetMajorLinesError", "resetMajorLinesErrorAdvice");
        break;
      }
      showProgress = true;
      progress.Open(Text("ProgressTitle_Calc"), true);
      progress.SetText(TXString());
      progress.SetSecondMessage(TXString());
      progress.SetMessage(Text("ProgressMsg_Calc"));
      // One step for each parallel. The conversion to 32 bits fits because counts from kLineLimit
      // upwards have been refused above.
      progress.BeginRange(100, int32_t(lat.count));
    }
    bool cancelled = false;
    // Closes the dialog as well as setting the flag, so the code that follows a cancel must not
    // close it again. The loops test the flag before going on.
    auto cancel = [&] {
      progress.EndRange();
      progress.Close();
      cancelled = true;
    };
    // The columns exist before the grid is computed because each row adds one point to every one
    // of them.
    std::vector<TGridLine> columns;
    for (uint64_t j = 0; j < lon.count && !cancelled; ++j) {
      columns.emplace_back();
      // Creating fewer than 2000 empty columns is not worth asking the dialog about.
      if (showProgress && lon.count >= 2000 && progress.IsCancelled()) cancel();
    }
    if (cancelled) {
      fail("resetCanceled", nullptr);
      break;
    }
    // Takes degrees to the document and from there back through the object's matrix, since paths
    // and texts are placed in the object's own coordinates.
    auto toLocal = [&](double la, double lo, YDPoint2D& out) {
      WorldPt d{0, 0};
      service->GeographicToDocument(SGeoPosition{la, lo}, d, true);
      out = matrix.InverseTransformPoint2D(YDPoint2D(d.x, d.y));
    };
    YDPolygon2D grid;
    // The first line is part of the count, so the last lies count - 1 spacings further: 10 + 4 *
    // 10 = 50 for five lines.
    const double lastLat = lat.firstLine + double(lat.count - 1) * angles.spacingLat;
    const double lastLon = lon.firstLine + double(lon.count - 1) * angles.spacingLon;
    // The corners go round the grid in order; taken crosswise they would give an outline that
    // intersects itself.
    for (const auto& [la, lo] : {std::pair{lat.firstLine, lon.firstLine}, std::pair{lastLat, lon.firstLine},
                                 std::pair{lastLat, lastLon}, std::pair{lat.firstLine, lastLon}}) {
      YDPoint2D q;
      toLocal(la, lo, q);
      grid.AddVertex(q);
    }
    grid.SetClosed(true);
    boundary = PathOf(object);
    bool changed = false, gridRectangle = false;
    // A boundary lying wholly within the grid grows to the grid's outline, so the outermost lines
    // become its edges. One that only partly overlaps the grid is left alone and clips the lines.
    if (grid.ContainsPolygon(boundary, 1e-7)) {
      boundary = grid;
      changed = gridRectangle = true;
    } else if (grid.IsDisjointFrom(boundary, 1e-7)) {
      const YDPoint2D a = grid.GetVertexCentroid(), b = boundary.GetVertexCentroid();
      // A boundary that misses the grid altogether is moved until the centres of their vertices
      // coincide, as there would be nothing to draw inside it otherwise.
      boundary.MoveBy(a.x - b.x, a.y - b.y);
      changed = true;
    }
    TLineEnds parallelEnds, meridianEnds;
    TGridLine firstRow, lastRow;
    for (uint64_t i = 0; i < lat.count && !cancelled; ++i) {
      const double la = lat.firstLine + double(i) * angles.spacingLat;
      TGridLine row;
      for (uint64_t j = 0; j < lon.count && !cancelled; ++j) {
        const double lo = lon.firstLine + double(j) * angles.spacingLon;
        SGridPoint point{la, lo, 0, 0};
        YDPoint2D q;
        toLocal(la, lo, q);
        point.x = q.x, point.y = q.y;
        row.push_back(point);
        // Each point is projected once and kept twice: in the row for its parallel and in the
        // column for its meridian.
        columns[j].push_back(point);
        if (showProgress && progress.IsCancelled()) cancel();
      }
      // Leaves before a row that is only partly filled gets drawn.
      if (cancelled) break;
      if (i == 0) firstRow = row;
      lastRow = row;
      // A parallel can be drawn as soon as its row is full. The meridians wait until after the
      // loop, when the last row has completed them.
      DrawGridLine(settings, row, boundary, gridRectangle, (int64_t(i) + lat.firstIndex) % settings.latMajorCount == 0, parallelEnds);
      if (showProgress) {
        if (progress.IsCancelled())
          cancel();
        else
          progress.Increment(1);
      }
    }
    if (cancelled) {
      fail("resetCanceled", nullptr);
      break;
    }
    if (showProgress) {
      progress.EndRange();
      progress.Close();
    }
    if (!columns.empty()) {
      if (changed) {
        // The changed path has to be stored before PlaceLabels runs, because that reads the
        // boundary from the object again and would otherwise align the labels to the old one.
        YDFC::YDObjects::YDPolygon2DObj path(boundary);
        gSDK->SetObjectPathPolygon(object, path.GetHandle());
      }
      for (size_t j = 0; j < columns.size(); ++j)
        DrawGridLine(settings, columns[j], boundary, gridRectangle, (int64_t(j) + lon.firstIndex) % settings.lonMajorCount == 0,
                     meridianEnds);
      PlaceLabels(object, settings, columns, firstRow, lastRow, lon.firstIndex, lat.firstIndex, meridianEnds,
                  parallelEnds, service.Get());
    }
  } while (false);
  if (message) DrawMessage(object, message, advice);
  return 0;
}

CExtObjGraticule::CExtObjGraticule(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

// The name is returned by reference, so it is kept in a member that outlives the call.
const TXString& CExtObjGraticule::GetUniversalName() {
  fUniversalName = TXString("Graticule");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CExtObjGraticule::CreateEventSink(IYDUnknown* owner) {
  // Without memory this gives a null pointer instead of throwing an exception into the caller.
  return new (std::nothrow) CObjGraticule_EventSink(owner);
}

void CExtObjGraticule::CreateProvider() {
  // The shape pane is the only provider produced here; a request for another leaves nothing set.
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) CShapePaneGraticule(this));
}

}  // namespace Graticule
