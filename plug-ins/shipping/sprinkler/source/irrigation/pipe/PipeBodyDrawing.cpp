// What a pipe draws beside its plan path: the path in 3D between its two end
// elevations, the flow-direction arrows along the drawn pieces, and the
// record format its fittings are reported with.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/ObjConnected.h"
#include "pipe/ExtPipeObj.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace {

WorldPt At(const YDPoint2D& p) {
  WorldPt w;
  w.x = p.x;
  w.y = p.y;
  return w;
}

// a before b, with values within 1e-13 of each other (relative) equal.
bool Before(double a, double b) {
  const double scale = std::max(std::fabs(a), std::fabs(b));
  const double tolerance = scale <= 1e-13 ? 1e-13 : 1e-13 * scale;
  return b - a > tolerance;
}

}  // namespace

std::vector<YDPoint3D> CExtPipeObj_EventSink::BuildPath3D(const Data::CObjConnected& pipe) {
  std::vector<YDPoint3D> points;
  const YDPolygon2D& path = pipe.GetPath();
  const size_t n = path.GetVertexCount();
  if (n == 0) return points;
  YDParametricObj params(pipe.GetHandle());
  const bool reversed = params.GetParamBool("__IsFlowDirectionReversed");
  YDPoint2D a = path.GetVertexAt(0), b = path.GetVertexAt(n - 1);
  if (reversed) std::swap(a, b);
  const double z0 = params.GetParamReal("Starting Elevation"), z1 = params.GetParamReal("Ending Elevation");
  // The sloped plane through both ends: the elevation rises along b - a and
  // stays level across it. Ends that coincide carry no plane, and the inner
  // vertices then have no height.
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The points run in path order whichever end the flow enters, so a
  // reversed pipe measures the same path.
  points.emplace_back(path.GetVertexAt(0), reversed ? z1 : z0);
  if (len2 > 1e-14)
    for (size_t i = 1; i + 1 < n; ++i) {
      const YDPoint2D& p = path.GetVertexAt(i);
      points.emplace_back(p, z0 + ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 * (z1 - z0));
    }
  // The polyline always ends at the far end with its elevation: a path of
  // one vertex is a riser between the two elevations.
  points.emplace_back(path.GetVertexAt(n - 1), reversed ? z0 : z1);
  return points;
}

double CExtPipeObj_EventSink::ComputePathLength3D(const Data::CObjConnected& pipe) {
  const std::vector<YDPoint3D> points = BuildPath3D(pipe);
  double length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += points[i - 1].DistanceTo(points[i]);
  return length;
}

void CExtPipeObj_EventSink::DrawPath3D(KDObjectHandle h, const Data::CObjConnected& pipe) {
  YDPolygon3DObj body;
  if (!body.GetHandle()) return;
  for (const YDPoint3D& p : BuildPath3D(pipe)) body.AddVertex(p);
  body.SetClosed(false);
  ApplyPipeClass(body.GetHandle(), h);
  body.GetObjectAttr().SetFillNone();
}

void CExtPipeObj_EventSink::DrawFlowArrows(KDObjectHandle h, const std::vector<KDObjectHandle>& pieces,
                                           const Data::CObjConnected& pipe) {
  YDParametricObj params(h);
  if (!params.GetParamBool("Show Flow Direction")) return;
  const YDPolygon2D& path = pipe.GetPath();
  if (path.GetVertexCount() < 2) return;
  // The stretches of the path the drawn pieces cover, by their far ends.
  struct SInterval {
    double low, high;
  };
  std::vector<SInterval> covered;
  for (KDObjectHandle piece : pieces) {
    YDPolygon2D drawn;
    YDPolygon2DObj(piece).GetPolygon(drawn);
    if (drawn.GetVertexCount() == 0) continue;
    // PositionOnPath is what the module's account of its services calls this; the path geometry's own account
    // names it DistanceAlongPath, and that name holds.
    // The last vertex of the last piece of an opened closed pipe is its
    // first vertex again: measured at its first passage it would lie at 0,
    // and that piece would seem to cover the whole path before it, so that
    // an arrow in a jump gap of the closing side stayed in the gap. It is
    // measured at the path's end.
    const double first = Tools::DistanceAlongPath(path, drawn.GetVertexAt(0));
    const double last = Tools::DistanceToPathEndAt(path, drawn.GetVertexAt(drawn.GetVertexCount() - 1));
    covered.push_back(Before(last, first) ? SInterval{last, first} : SInterval{first, last});
  }
  std::sort(covered.begin(), covered.end(), [](const SInterval& x, const SInterval& y) { return x.high < y.high; });
  // One arrow at the middle of each segment of the drawn path.
  std::vector<YDPoint2D> middles;
  std::vector<double> candidates;
  {
    YDPolygon2D drawnPath;
    if (KDObjectHandle source = JD_GetCustomObjectPath(gHostCallBack, h)) YDPolygon2DObj(source).GetPolygon(drawnPath);
    drawnPath.OpenPath();
    YDPolygon2DObj scratch(drawnPath);
    if (scratch.GetHandle()) {
      // GetSegmentMidpoints is what the module's account of its services calls this; the path geometry's own
      // account names it SegmentMidpoints, and that name holds.
      Tools::SegmentMidpoints(scratch.GetHandle(), middles, candidates, &path);
      scratch.DeleteObject(false);
    }
  }
  SMarkerStyle marker;
  bool markerShown = false;
  gSDK->GetObjectMarker(h, marker, markerShown);
  const bool reversed = params.GetParamBool("__IsFlowDirectionReversed");
  for (double t : candidates) {
    // A middle that falls into a jump's gap moves to the piece the flow
    // leaves (or, reversed, enters next).
    for (size_t i = 0; i < covered.size(); ++i) {
      if (!Before(covered[i].high, t)) break;  // within or before this piece: stays
      if (i + 1 < covered.size() && Before(t, covered[i + 1].low)) {
        t = reversed ? covered[i + 1].low : covered[i].high;
        break;
      }
    }
    YDPoint2D at;
    ptrdiff_t segment = 0;
    // On the flat path itself, as the labels' middle (the SDK's look-up
    // put the arrows of an opened closed pipe on the wrong segments).
    if (!Tools::PointAtDistanceOnFlatPath(path, t, at, segment)) continue;
    const YDPoint2D& s0 = path.GetVertexAt(size_t(segment));
    const YDPoint2D& s1 = path.GetVertexAt(std::min(size_t(segment) + 1, path.GetVertexCount() - 1));
    const double len = s0.DistanceTo(s1);
    if (len <= 0) continue;
    const YDPoint2D u((s1.x - s0.x) / len, (s1.y - s0.y) / len);
    const YDPoint2D from = reversed ? at : YDPoint2D(at.x - u.x, at.y - u.y);
    const YDPoint2D to = reversed ? YDPoint2D(at.x + u.x, at.y + u.y) : at;
    KDObjectHandle arrow = JD_CreateLine(gHostCallBack, At(from), At(to));
    if (!arrow) continue;
    // The arrow points with the flow: its head at the far end.
    if (reversed)
      gSDK->SetObjectBeginMarker(arrow, marker, true);
    else
      gSDK->SetObjectEndMarker(arrow, marker, true);
  }
}

void CExtPipeObj_EventSink::EnsureFittingFormat() {
  auto text = [](const char* key) { return TXString(TXModuleStringResource("RecordFormatFitting", key, 1)); };
  const TXString name = text("format_name");
  if (name.IsEmpty() || JD_GetNamedObject(gHostCallBack, name)) return;
  YDFC::YDObjects::YDRecordFormatObj format(name, YDFC::YDObjects::kRecordKindOrdinary);
  if (!format.GetHandle()) return;
  format.AddFieldText(text("field_material"), TXString());
  format.AddFieldInteger(text("field_sides_count"), 0);
  for (const char* key : {"field_side_sizes_txt", "field_side_angles_txt", "field_calc_pressure_txt",
                          "field_calc_flow_txt", "field_calc_velocity_txt"})
    format.AddFieldText(text(key), TXString());
  for (const char* key : {"field_calc_pressure_val", "field_calc_flow_val", "field_calc_velocity_val"})
    format.AddFieldReal(text(key), 0);
  gSDK->RecordNewObjectForUndo(format.GetHandle());
}

}  // namespace Irrigation::Extensions
