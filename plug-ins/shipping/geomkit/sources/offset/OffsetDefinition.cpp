// The offset input: host objects (or a point list) as rings for the kit and
// outlines that keep their own vertices, and their feeding to the kit.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "offset/Offset.h"
#include "vroni.h"

namespace Geomkit::offset {

using namespace MathUtils;

namespace {
constexpr int16_t kLine = 2, kRect = 3, kOval = 4, kPolygon = 5, kArc = 6, kGroup = 11, kRoundRect = 13,
                  kPolyline = 21;
constexpr int16_t kDirectionVariable = 652;

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
}  // namespace

COffsetPolyDef::COffsetPolyDef(const COffsetPolyDef& other)
    : fSource(other.fSource), fDirection(other.fDirection), fResolution(other.fResolution) {
  // The temporaries stay with the original, whose Clear deletes them; copying the list would
  // delete each object twice.
  for (const auto& p : other.fPolygons) fPolygons.push_back(std::make_unique<CPolygon3D>(*p));
  for (const auto& p : other.fPolylines) fPolylines.push_back(std::make_unique<CPolyline3D>(*p));
}

COffsetPolyDef::~COffsetPolyDef() { Clear(); }

void COffsetPolyDef::Clear() {
  fSource = nullptr;
  // A new definition starts with true instead, so a caller that reuses this one sets the direction
  // after clearing.
  fDirection = false;
  fPolygons.clear();
  fPolylines.clear();
  for (KDObjectHandle h : fTemporaries) JD_DeleteObject(gHostCallBack, h, true);
  fTemporaries.clear();
}

void COffsetPolyDef::LoadObject(KDObjectHandle object, int16_t resolution) {
  fSource = object;
  fResolution = resolution;
  if (object) LoadByType(object);
}

void COffsetPolyDef::LoadByType(KDObjectHandle object) {
  // Shapes are added to those already loaded. A null handle or an unlisted type adds nothing.
  switch (TypeOf(object)) {
    case kLine: {
      WorldPt s = Pt(kUnset, kUnset), e = Pt(kUnset, kUnset);
      JD_GetEndPoints(gHostCallBack, object, &s, &e);
      // The ends in the object's plane; plan points for a plan line.
      const int32_t ref = gSDK->GetPlanarRef(object);
      auto polygon = std::make_unique<CPolygon3D>();
      auto polyline = std::make_unique<CPolyline3D>();
      for (const WorldPt& p : {s, e}) {
        const WorldPt3 q = ref != 0 ? PlanePointToModel(ref, p) : WorldPt3{p.x, p.y, 0};
        polygon->AddVertex(q);
        polyline->AddVertex(tag3DPolylineVertex(q));
      }
      polygon->SetClosed(false);
      polyline->SetClosed(false);
      fPolygons.push_back(std::move(polygon));
      fPolylines.push_back(std::move(polyline));
      break;
    }
    case kRect:
    case kOval:
    case kRoundRect: {
      // The converted polygon is a new object, so it is listed for Clear to delete. If the
      // conversion fails, AddShape still adds an empty pair.
      KDObjectHandle p = JD_ConvertToPolygonRes(gHostCallBack, object, true, fResolution);
      if (p) fTemporaries.push_back(p);
      AddShape(p, p);
      break;
    }
    case kPolygon:
      AddShape(object, object);
      break;
    case kArc: {
      double start = 0, sweep = 0, rx = 0, ry = 0;
      WorldPt c = Pt(kUnset, kUnset);
      JD_GetArcInfo(gHostCallBack, object, &start, &sweep, &c, &rx, &ry);
      KDObjectHandle p = JD_ConvertToPolygonRes(gHostCallBack, object, true, fResolution);
      if (p) fTemporaries.push_back(p);
      if (p && JD_GetPolyClosed(gHostCallBack, p)) {
        auto vertex = [&](int number) { return PolyVertexPoint(p, number); };
        const int n = JD_GetPolyVertexCount(gHostCallBack, p);
        // A pie's centre vertex goes and the outline opens: the arc alone.
        if (n > 0 && Distance(vertex(n), c) < 1e-6) {
          JD_DeletePolyVertex(gHostCallBack, p, int16_t(n));
          JD_SetPolyClosed(gHostCallBack, p, false);
        } else if (n > 0 && Distance(vertex(1), c) < 1e-6) {
          JD_DeletePolyVertex(gHostCallBack, p, 1);
          JD_SetPolyClosed(gHostCallBack, p, false);
        }
      }
      AddShape(p, p);
      break;
    }
    case kGroup:
      // Members of nested groups go into the same lists, while fSource stays the outer group. The
      // direction left at the end is that of the last member that supplied one.
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m))
        LoadByType(m);
      break;
    case kPolyline: {
      KDObjectHandle p = JD_ConvertToPolygonRes(gHostCallBack, object, true, fResolution);
      if (p) fTemporaries.push_back(p);
      // The kit gets the converted polygon, while the outline and the direction come from the
      // polyline itself.
      AddShape(p, object);
      break;
    }
    default:
      break;
  }
}

void COffsetPolyDef::LoadPoints(const std::vector<WorldPt>& points, bool closed) {
  auto polygon = std::make_unique<CPolygon3D>();
  polygon->SetFromPoints(points, closed);
  auto polyline = std::make_unique<CPolyline3D>();
  for (const WorldPt& p : points) polyline->AddVertex(tag3DPolylineVertex(p));
  polyline->SetClosed(closed);
  fPolygons.push_back(std::move(polygon));
  fPolylines.push_back(std::move(polyline));
}

// A shape is added even when its polygon could not be made: an empty one,
// which sends nothing to the kit.
void COffsetPolyDef::AddShape(KDObjectHandle polygonObject, KDObjectHandle sourceObject) {
  auto polygon = std::make_unique<CPolygon3D>();
  if (polygonObject) polygon->SetFromPolyObject(polygonObject);
  auto polyline = std::make_unique<CPolyline3D>();
  if (sourceObject) polyline->SetFromPolyObject(sourceObject);
  // Both lists grow together here and in the other loaders, so index i names the same shape in
  // each.
  fPolygons.push_back(std::move(polygon));
  fPolylines.push_back(std::move(polyline));
  // When the variable cannot be read, the direction from earlier shapes stays as it was.
  bool direction = false;
  if (sourceObject && JD_GetObjectVariable(gHostCallBack, sourceObject, kDirectionVariable, &direction))
    fDirection = direction;
}

void COffsetPolyDef::AddPolygon(const CPolygon3D& polygon) {
  fPolygons.push_back(std::make_unique<CPolygon3D>(polygon));
  auto polyline = std::make_unique<CPolyline3D>();
  for (const WorldPt3& v : polygon.vertices) polyline->AddVertex(tag3DPolylineVertex(v));
  fPolylines.push_back(std::move(polyline));
}

bool COffsetPolyDef::IsClosed() const {
  // Only a lone polygon can count as open. No shapes at all, or two open lines together, answer
  // true, and then no caps are looked for.
  if (fPolygons.size() != 1) return true;
  return fPolygons[0]->IsClosed();
}

bool COffsetPolyDef::IsMultiShape() const {
  // A group counts as multi-shape even with one shape in it. After ReloadDefinition the source is
  // null, so the count alone decides.
  return fPolygons.size() > 1 || (fPolygons.size() == 1 && TypeOf(fSource) == kGroup);
}

void COffsetPolyDef::SendToKit(double tolerance) const {
  Vroni::PrepareInput();
  size_t total = 0;
  for (const auto& p : fPolygons) total += p->GetVertexCount();
  Vroni::Reserve(total + 10, total + 10);
  for (const auto& p : fPolygons) {
    const size_t n = p->GetVertexCount();
    if (n == 0) continue;
    const WorldPt3 first = p->GetVertex(0);
    const int firstIndex = Vroni::AddPoint(first.x, first.y);
    int current = firstIndex;
    WorldPt3 last = first;
    for (size_t i = 1; i < n; ++i) {
      const WorldPt3 v = p->GetVertex(i);
      // Distances run from the last point sent, not the last one read: with tolerance 1 and points
      // at 0, 0.6 and 1.2, only 0.6 is skipped. This also drops the corner that repeats an arc's
      // end in reloaded loops.
      if (Distance(v, last) < tolerance) continue;
      Vroni::AddPointWithSegment(current, v.x, v.y);
      last = v;
    }
    // A shape of two points gets the segment back to its start even when open. n counts the points
    // before close ones are skipped.
    if (p->IsClosed() || n == 2) Vroni::AddSegment(current, firstIndex);
  }
  Vroni::ComputeDiagram();
  // The thrown value is an int, so a handler for std::exception does not catch it.
  if (Vroni::ErrorFlag()) throw 0;
}

}  // namespace Geomkit::offset
