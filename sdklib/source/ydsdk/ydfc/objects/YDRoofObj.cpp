/*
 * Turns the host's roof and roof face objects into plane geometry, and writes changed outlines,
 * holes and slopes back. A roof reads its edges into an outline and keeps the handles of its
 * faces, not face objects, so a face can build its parent roof while loading without the two
 * recursing. For a face everything runs through Load, which reads the stored variables, then the
 * outline member with its holes, and derives the eave, overhang and 3D outline from them in that
 * order. The creating constructors write to the host first and then load; SetOutline does the
 * same, while SetBaseLine changes only the fields in memory.
 */
#include "ydfc/objects/YDRoofObj.h"

#include <algorithm>
#include <cmath>

#include "ObjectsHost.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace YDFC::YDObjects {

namespace {

using namespace detail;

constexpr int16_t kRoofType = 83;
constexpr int16_t kRoofFaceType = 71;

// Numbered variables of a face.
enum : int16_t {
  // The types must agree with the Read helpers: S and R are shorts, the axis ends and upslope are
  // points, and the others are reals. A variable read as another type is refused.
  kValueT = 170,
  kBaseElevation = 171,
  kValueS = 172,
  kAxisStart = 175,
  kAxisEnd = 176,
  kUpslope = 177,
  kRise = 178,
  kRun = 179,
  kValueR = 180,
  kValueU = 181,
};

bool IsPolygonLike(int16_t type) { return type == kTypePolygon || type == kTypePolyline; }

// A variable in the type it must come back as; false leaves the target.
bool ReadShort(KDObjectHandle h, int16_t n, int16_t& out) {
  TaggedValueRecord r;
  // The tag is checked before the payload is taken, since the payload's bytes mean something only
  // in the type the tag names.
  if (!ReadVariable(h, n, r) || r.type != kTaggedShort) return false;
  out = ValueOf<int16_t>(r);
  return true;
}
bool ReadReal(KDObjectHandle h, int16_t n, double& out) {
  TaggedValueRecord r;
  if (!ReadVariable(h, n, r) || r.type != kTaggedReal) return false;
  out = ValueOf<double>(r);
  return true;
}
bool ReadPoint(KDObjectHandle h, int16_t n, YDPoint2D& out) {
  TaggedValueRecord r;
  if (!ReadVariable(h, n, r) || r.type != kTaggedPoint) return false;
  out = YDPoint2D(ValueOf<WorldPt>(r));
  return true;
}

YDPolygon2D PolygonOf(KDObjectHandle poly) {
  YDPolygon2D out;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, poly);
  // The host counts vertices from 1. Only the position is taken; null declines the other two
  // outputs.
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p = UnsetPt();
    JD_GetPolyVertex(gHostCallBack, poly, i, &p, nullptr, nullptr);
    out.AddVertex(p.x, p.y);
  }
  return out;
}

// Parallel means that the endless lines have no crossing, so lines that coincide are expected to
// count too.
bool Parallel(const YDLine2D& a, const YDLine2D& b) {
  YDPoint2D crossing;
  return !a.IntersectLines(b, crossing);
}

// Height of the plane through `origin` with normal `w` above (x, y).
double PlaneHeight(const YDPoint3D& origin, const YDPoint3D& w, double x, double y) {
  // A vertical plane has no single height over a point, and dividing by w.z would overflow, so the
  // origin's height is returned.
  if (std::fabs(w.z) < 1e-12) return origin.z;
  // For a plane through (0, 0, 0) with normal (-1, 0, 1), the height at x = 2 is 0 - (-1 * 2) / 1
  // = 2.
  return origin.z - (w.x * (x - origin.x) + w.y * (y - origin.y)) / w.z;
}

// The face's slope, rise over run. A face stored with a run of 0 has no
// slope to divide out: rise / run would be infinite (or 0 / 0 when the rise
// is 0 too), which lowers a hanging face's base by T / cos(pi / 2), some
// 1e16 times its thickness, and leaves the plane's V axis and every height of
// the outline NaN. Such a face is taken as flat instead, so its base is
// lowered by T alone and its outline stays at the base elevation.
double SlopeOf(double rise, double run) { return run != 0 ? rise / run : 0; }

// The face plane's axes from the base line and the slope: U along the base
// line, V up the slope, W their normal.
bool FaceAxes(const YDLine2D& base, const YDPoint2D& slope, double rise, double run, YDPoint3D& u, YDPoint3D& v,
              YDPoint3D& w) {
  // A base line this short has no dependable direction. The axes are left unset, so callers must
  // test the result before using them.
  if (base.GetLength() < 1e-4) return false;
  const YDPoint2D d = base.GetDirection();
  u = YDPoint3D(d.x, d.y, 0);
  // The slope must have unit length in plan for its z to be rise over run. With slope (1, 0), rise
  // 3 and run 4, V is (1, 0, 0.75), which normalizes to (0.8, 0, 0.6).
  v = YDPoint3D(slope.x, slope.y, SlopeOf(rise, run));
  v.Normalize();
  // The order of the operands fixes which side the normal points to; swapping them would turn it
  // round.
  w = u.CrossProduct(v);
  w.Normalize();
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// YDRoofObj

YDRoofObj::YDRoofObj(KDObjectHandle roof) : YDObject(roof) {
  int16_t split = 0;
  JD_GetRoofAttributes(gHostCallBack, roof, &fFlag, &fValueA, &fValueB, &split, &fValueC);
  // Two values are packed as decimal digits: a split of 27 gives a low digit of 7 and a high one
  // of 2.
  fDigitLow = split % 10;
  fDigitHigh = split / 10;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, roof);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p = UnsetPt();
    // An edge the host can't deliver adds no vertex, so the outline can have fewer vertices than
    // the roof has edges.
    if (JD_GetRoofEdge(gHostCallBack, roof, i, &p, nullptr, nullptr, nullptr)) fOutline.AddVertex(p.x, p.y);
  }
  // Keeps the faces in the order of the roof's member list; that position is the index
  // IsFaceBaseInside takes.
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, roof); m; m = JD_NextObject(gHostCallBack, m))
    if (TypeOf(m) == kRoofFaceType) fFaces.push_back(m);
}

YDRoofObj::~YDRoofObj() { fFaces.clear(); }

bool YDRoofObj::IsRoofObject(KDObjectHandle h) { return h && TypeOf(h) == kRoofType; }

bool YDRoofObj::IsFaceBaseInside(size_t index) const {
  if (index >= fFaces.size()) return false;
  // Building the face loads it from the host, so the base line is the current one.
  const YDRoofFaceObj face(fFaces[index]);
  const YDLine2D& base = face.GetBaseLine();
  // Both ends must lie strictly inside, so a point on the boundary fails. A base line taken from a
  // roof edge ends on the outline and therefore gives false.
  for (const YDPoint2D& end : {base.GetStart(), base.GetEnd()})
    if (!fOutline.IsPointInside(end) || fOutline.IsPointOnBoundary(end)) return false;
  return true;
}

// A handle that is not among this roof's faces gives false.
bool YDRoofObj::IsFaceBaseInside(KDObjectHandle face) const {
  auto it = std::find(fFaces.begin(), fFaces.end(), face);
  return it != fFaces.end() && IsFaceBaseInside(size_t(it - fFaces.begin()));
}

// ---------------------------------------------------------------------------
// YDRoofFaceObj

YDRoofFaceObj::YDRoofFaceObj(KDObjectHandle face) : YDObject(face) {
  KDObjectHandle parent = face ? JD_GetParentObject(gHostCallBack, face) : nullptr;
  // Kept only if the parent really is a roof, because Load builds a YDRoofObj from it. It must be
  // set before Load runs.
  fParentRoof = YDRoofObj::IsRoofObject(parent) ? parent : nullptr;
  Load();
}

YDRoofFaceObj::YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, double third) {
  Create(value, outline, nullptr, third);
  // If creation failed the handle is null and Load returns without reading.
  Load();
}

YDRoofFaceObj::YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, double third, const YDPoint2D& upslope,
                             double rise, double run) {
  Create(value, outline, nullptr, third);
  // Create leaves the handle null on failure, and the writes below need a face to go to.
  if (!fHandle) return;
  const YDRectangle2D box = fOutline.GetBoundingBox();
  // Half the shorter side of the outline's box: a box of 10 by 6 gives 3.
  const double h = std::min(box.GetWidth(), box.GetHeight()) / 2;
  // The axis runs through (0, 0) at right angles to the upslope vector, which is itself stored as
  // a point measured from (0, 0).
  const YDPoint2D axis = upslope.Perpendicular() * h;
  WritePoint(kAxisStart, axis);
  WritePoint(kAxisEnd, -axis);
  WritePoint(kUpslope, upslope);
  WriteReal(kRise, rise);
  WriteReal(kRun, run);
  // Reads back the variables just written, so the derived lines and heights match them.
  Load();
}

YDRoofFaceObj::YDRoofFaceObj(int16_t value, const YDPolygon2D& outline, const YDTransformMatrix& plane) {
  Create(value, outline, &plane, 0);
  if (!fHandle) return;
  // Must follow Create, since it writes to the new face and sizes the axis from the outline stored
  // there.
  SetFromPlane(plane);
  Load();
}

YDRoofFaceObj::~YDRoofFaceObj() {
  fHoles.clear();
  fHandle = nullptr;
}

bool YDRoofFaceObj::IsRoofFaceObject(KDObjectHandle h) { return h && TypeOf(h) == kRoofFaceType; }

void YDRoofFaceObj::Create(int16_t value, const YDPolygon2D& outline, const YDTransformMatrix* plane, double third) {
  std::vector<WorldPt> points;
  for (size_t i = 0; i < outline.GetVertexCount(); ++i) points.push_back(HostPt(outline.GetVertexAt(i)));
  // Stays null when the caller gave no plane.
  const TransformMatrix* m = plane ? plane->GetHostMatrix() : nullptr;
  fHandle = YD_SDK(KDObjectHandle(nullptr),
                   CreateRoofFace(value, points.data(), int32_t(points.size()), m, third));
  if (!fHandle) return;
  fOutline = outline;
  // A positive signed area means counterclockwise. The outline is kept clockwise, as
  // ReadOutlineMember also does.
  if (fOutline.GetSignedArea() > 0) fOutline.Reverse(false);
  YDPolygon2DObj polygon(fOutline);
  // The polygon becomes a member of the face, which is where ReadOutlineMember and OutlineMember
  // look for it.
  YD_SDK_DO(AddObjectToContainer(polygon.GetHandle(), fHandle));
}

void YDRoofFaceObj::SetFromPlane(const YDTransformMatrix& plane) {
  const YDPoint3D o = plane.GetOffset();
  const YDPoint3D w = plane.GetUVector().CrossProduct(plane.GetVVector());
  // The plane meets the horizontal plane through O along the direction
  // perpendicular to both normals.
  YDPoint2D d(1, 0);
  const YDPoint3D along = w.CrossProduct(YDPoint3D(0, 0, 1));
  // For a horizontal plane the cross product vanishes and there is no intersection line to
  // normalize, so the direction stays (1, 0).
  if (std::hypot(along.x, along.y) > 1e-9) d = YDPoint2D(along.x, along.y).GetNormalized();
  const YDRectangle2D box = fOutline.GetBoundingBox();
  const double h = std::min(box.GetWidth(), box.GetHeight()) / 2;
  const YDPoint2D origin(o.x, o.y);
  // The upslope point lies at a right angle to the axis, h away from the plane's origin.
  const YDPoint2D up = origin + d.Perpendicular() * h;
  WritePoint(kAxisStart, origin + d * h);
  WritePoint(kAxisEnd, origin - d * h);
  WritePoint(kUpslope, up);
  // The rise is the plane's height at the upslope point above its origin. With h = 3 and a plane
  // climbing 0.5 per unit that way, rise is 1.5 and run 3; if the plane falls that way, the rise
  // is negative.
  fRise = PlaneHeight(o, w, up.x, up.y) - o.z;
  fRun = origin.DistanceTo(up);
  WriteReal(kRise, fRise);
  WriteReal(kRun, fRun);
}

void YDRoofFaceObj::WriteReal(int16_t property, double v) {
  const TaggedValueRecord r = RecordOf(kTaggedReal, v);
  YD_SDK_DO(SetObjectProperty(fHandle, property, &r));
}
void YDRoofFaceObj::WritePoint(int16_t property, const YDPoint2D& p) {
  const TaggedValueRecord r = RecordOf(kTaggedPoint, HostPt(p));
  YD_SDK_DO(SetObjectProperty(fHandle, property, &r));
}

void YDRoofFaceObj::SetValueT(double t) {
  fValueT = t;
  WriteReal(kValueT, t);
}

void YDRoofFaceObj::Load() {
  if (!fHandle) return;
  // A variable that is missing or has another type leaves its field unchanged, as the Read helpers
  // don't touch their target on failure.
  ReadShort(fHandle, kValueS, fValueS);
  ReadReal(fHandle, kValueT, fValueT);
  ReadReal(fHandle, kBaseElevation, fBaseElevation);
  YDPoint2D a(1e100, 1e100), b(1e100, 1e100);
  ReadPoint(fHandle, kAxisStart, a);
  ReadPoint(fHandle, kAxisEnd, b);
  fAxis = YDLine2D(a, b);
  ReadPoint(fHandle, kUpslope, fUpslope);
  ReadReal(fHandle, kRise, fRise);
  ReadReal(fHandle, kRun, fRun);
  ReadShort(fHandle, kValueR, fValueR);
  ReadReal(fHandle, kValueU, fValueU);

  // A face below its eave hangs down: its base is lowered by the thickness
  // measured across the slope.
  if (fRise < 0) fBaseElevation -= fValueT / std::cos(std::atan(std::fabs(SlopeOf(fRise, fRun))));

  // The step from the point's foot on the axis to the point itself, so it is at right angles to
  // the axis wherever the upslope point lies. With the axis along x and upslope (2, 5), the foot
  // is (2, 0) and the direction (0, 1).
  fSlopeDirection = (fUpslope - fAxis.ProjectPoint(fUpslope)).GetNormalized();

  // Must come after the axis is read, because the hole rectangles are laid out along it, and
  // before the eave and overhang steps, which test against the outline.
  ReadOutlineMember();

  // The eave: of the roof's edges parallel to the axis that touch the face,
  // the one nearest to the axis.
  fBaseLine = fAxis;
  // A face without a parent roof uses its axis as the base line.
  if (fParentRoof) {
    const YDRoofObj roof(fParentRoof);
    const YDPolygon2D& edges = roof.GetOutline();
    double nearest = 0;
    bool found = false;
    for (size_t i = 0; i < edges.GetVertexCount(); ++i) {
      const YDLine2D edge = edges.GetSegment(i);
      // The midpoint decides whether an edge touches the face, so an edge that meets it at one end
      // alone is passed over.
      if (!Parallel(edge, fAxis) || !fOutline.IsPointInsideOrOnBoundary(edge.GetMidPoint())) continue;
      const double d = fAxis.DistanceToLine(edge.GetMidPoint());
      // The strict comparison keeps the first edge when two are equally near.
      if (!found || d < nearest) {
        nearest = d;
        fBaseLine = edge;
        found = true;
      }
    }
  }
  fOffsetLine = fBaseLine;
  // Moved upslope by the roof's value A; without a parent roof it stays on the base line.
  if (fParentRoof) fOffsetLine += fSlopeDirection * YDRoofObj(fParentRoof).GetValueA();

  // How far the face reaches beyond the axis, away from the upslope side.
  fOverhang = 0;
  const bool upLeft = fAxis.IsPointOnLeft(fUpslope);
  for (size_t i = 0; i < fOutline.GetVertexCount(); ++i) {
    const YDPoint2D& p = fOutline.GetVertexAt(i);
    // Vertices on the axis, within 1e-5, or on its upslope side add nothing to the overhang.
    if (fAxis.DistanceToLine(p) <= 1e-5 || fAxis.IsPointOnLeft(p) == upLeft) continue;
    // The distance is taken from the base line, not the axis. With the axis at y = 0, upslope
    // towards +y and the eave at y = -2, a vertex at y = -3 gives 1.
    fOverhang = std::max(fOverhang, fBaseLine.DistanceToLine(p));
  }

  // Must run before the plane is built, as the U axis takes its direction from the base line.
  OrientLines();

  YDTransformMatrix plane;
  YDPoint3D u, v, w;
  // If the base line is too short for axes, the plane keeps its initial state.
  if (FaceAxes(fBaseLine, fSlopeDirection, fRise, fRun, u, v, w))
    plane.SetAxes(u, v, w, YDPoint3D(fBaseLine.GetStart().x, fBaseLine.GetStart().y, fBaseElevation), false);
  fOutline3D = YDPolygon3D();
  fOutline3D.SetFromPolygon2D(fOutline);
  // The face plane as a polygon answers its height over each vertex.
  const YDPolygon3D facePlane(plane);
  for (size_t i = 0; i < fOutline3D.GetVertexCount(); ++i) {
    YDPoint3D& p = fOutline3D.GetVertexAt(i);
    // Asked from z = 0, the offset to the plane is the vertex's own elevation.
    p.z = facePlane.HeightOffsetAt(YDPoint3D(p.x, p.y, 0));
  }
}

// The outline is the face's last polygon-like member with more than two
// vertices, stored clockwise, with its hole polylines; a rectangle gives its
// corners unless a later member replaces them.
void YDRoofFaceObj::ReadOutlineMember() {
  fOutline.Clear();
  fHoles.clear();
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, fHandle); m; m = JD_NextObject(gHostCallBack, m)) {
    const int16_t type = TypeOf(m);
    if (IsPolygonLike(type)) {
      // A polygon-like member discards corners taken from an earlier rectangle, even if it has too
      // few vertices to serve as the outline itself.
      fOutline.Clear();
      if (JD_GetPolyVertexCount(gHostCallBack, m) <= 2) continue;
      fOutline = PolygonOf(m);
      if (fOutline.GetSignedArea() > 0) fOutline.Reverse(false);
      // Runs after the outline is set and turned, because HoleRectangle looks for its reference
      // among the outline's edges.
      ReloadHoles(m);
      // The first polygon-like member with more than two vertices settles the outline, and later
      // members are not looked at.
      return;
    }
    if (type == kTypeRect) {
      fOutline.Clear();
      WorldRect box = InvertedBox();
      // A rectangle whose bounds can't be read leaves the outline empty, and the walk goes on.
      if (!JD_GetObjectBounds(gHostCallBack, m, &box)) continue;
      if (IsEmptyBox(box)) {
        // An empty box still yields four vertices, all at (0, 0).
        for (int i = 0; i < 4; ++i) fOutline.AddVertex(0, 0);
      } else {
        // From the top left over the top right, the corners run clockwise, so no reversal is
        // needed here.
        fOutline.AddVertex(box.left, box.top);
        fOutline.AddVertex(box.right, box.top);
        fOutline.AddVertex(box.right, box.bottom);
        fOutline.AddVertex(box.left, box.bottom);
      }
    }
  }
}

YDPolygon2D YDRoofFaceObj::HoleRectangle(const YDPolygon2D& hole) const {
  YDLine2D reference = fAxis;
  // The loop runs to the end, so the last edge parallel to the axis becomes the reference; the
  // axis serves if there is none.
  for (size_t i = 0; i < fOutline.GetVertexCount(); ++i)
    if (Parallel(fOutline.GetSegment(i), fAxis)) reference = fOutline.GetSegment(i);
  double a = 0, b = 0, nearAlong = 0, farAlong = 0;
  YDPoint2D pa, fa, pb, fb;
  for (size_t i = 0; i < hole.GetVertexCount(); ++i) {
    const YDPoint2D& p = hole.GetVertexAt(i);
    const YDPoint2D f = reference.ProjectPoint(p);
    // Both are distances without sign, so the hole should lie on one side of the reference line
    // and beyond its start.
    const double across = p.DistanceTo(f), along = reference.GetStart().DistanceTo(f);
    // The first vertex seeds all four extremes, so the zeros they start with don't enter the
    // result.
    if (i == 0 || across < a) a = across;
    if (i == 0 || across > b) b = across;
    if (i == 0 || along < nearAlong) nearAlong = along, pa = p, fa = f;
    if (i == 0 || along > farAlong) farAlong = along, pb = p, fb = f;
  }
  const YDPoint2D da = (pa - fa).GetNormalized(), db = (pb - fb).GetNormalized();
  YDPolygon2D out;
  // With the reference along x from (0, 0) and a hole of (2, 1), (5, 1), (4, 3), a is 1, b is 3
  // and the feet are (2, 0) and (5, 0). The rectangle becomes (2, 1), (5, 1), (5, 3), (2, 3).
  out.AddVertex(fa + da * a);
  out.AddVertex(fb + da * a);
  out.AddVertex(fb + db * b);
  out.AddVertex(fa + db * b);
  return out;
}

// The base and offset lines run with the upslope side on their right.
void YDRoofFaceObj::OrientLines() {
  for (YDLine2D* line : {&fBaseLine, &fOffsetLine}) {
    const YDPoint2D turned = line->GetDirection().Perpendicular();
    // For a line parallel to the axis the turned direction is either the slope direction or its
    // opposite, so a difference above rounding size means the line runs the wrong way.
    if (std::fabs(fSlopeDirection.x - turned.x) > 0.01 || std::fabs(fSlopeDirection.y - turned.y) > 0.01)
      line->Reverse();
  }
}

void YDRoofFaceObj::GetPlaneAxes(YDTransformMatrix& matrix) const {
  // A base line too short for axes leaves the caller with the identity.
  matrix.SetIdentity();
  YDPoint3D u, v, w;
  if (FaceAxes(fBaseLine, fSlopeDirection, fRise, fRun, u, v, w)) matrix.SetAxes(u, v, w, false);
}

void YDRoofFaceObj::SetBaseLine(const YDPoint2D& start, const YDPoint2D& end) {
  const double k = std::fabs(fRun != 0 ? fRise / fRun : 0);
  // Measured from the old base line, so it must be taken before that line is replaced. With k =
  // 0.5, an elevation of 6 and d = 4, the step below gives (6 / 0.5 - 4) * 0.5 = 4.
  const double d = fBaseLine.DistanceToLine(start);
  // E follows the move as (E / k - d) * k. A flat face (k = 0) has no slope
  // for the elevation to follow, and that formula would divide by zero and
  // store NaN, losing the face's elevation: a flat face keeps it.
  if (k != 0) fBaseElevation = (fBaseElevation / k - d) * k;
  fBaseLine = YDLine2D(start, end);
  // Any earlier offset is dropped: the offset line restarts on the new base line, and both are
  // then oriented together.
  fOffsetLine = fBaseLine;
  OrientLines();
}

void YDRoofFaceObj::CopyBaseToOffset(bool flag) {
  if (flag) fOffsetLine = fBaseLine;
}

void YDRoofFaceObj::ReloadHoles(KDObjectHandle outlineObject) {
  fHoles.clear();
  for (KDObjectHandle aux = JD_FirstAuxObject(gHostCallBack, outlineObject); aux; aux = JD_NextObject(gHostCallBack, aux)) {
    // Other kinds of attached objects may share this list and are passed over.
    if (TypeOf(aux) != kTypePolyline) continue;
    YDPolygon2D hole = HoleRectangle(PolygonOf(aux));
    // A rectangle that has collapsed to a line or point, within 0.001, is not kept as a hole.
    if (hole.HasThreeDistinctVertices(0.001)) fHoles.push_back(hole);
  }
}

// Gives the first member of a fitting type, or null. SetOutline accepts rectangles; the hole
// methods don't.
KDObjectHandle YDRoofFaceObj::OutlineMember(bool withRectangles) const {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, fHandle); m; m = JD_NextObject(gHostCallBack, m)) {
    const int16_t type = TypeOf(m);
    if (IsPolygonLike(type) || (withRectangles && type == kTypeRect)) return m;
  }
  return nullptr;
}

void YDRoofFaceObj::SetOutline(const YDPolygon2D& outline) {
  KDObjectHandle member = fHandle ? OutlineMember(true) : nullptr;
  if (!member) return;
  if (TypeOf(member) == kTypeRect) {
    YDPolygon2DObj polygon(outline);
    // The polygon goes in while the rectangle still exists, because the rectangle marks the place.
    YD_SDK_DO(InsertObjectAt(polygon.GetHandle(), member));
    // Recording for undo has to come before the deletion, while the object is still there.
    YD_SDK_DO(RecordObjectBeforeDelete(member));
    YD_SDK_DO(DeleteObject(member, true));
  } else {
    // The member keeps its place and its attached holes: its vertices are
    // replaced.
    for (int16_t n = JD_GetPolyVertexCount(gHostCallBack, member); n > 0; --n)
      JD_DeletePolyVertex(gHostCallBack, member, n);
    for (size_t i = 0; i < outline.GetVertexCount(); ++i)
      JD_AddPolyVertex(gHostCallBack, member, HostPt(outline.GetVertexAt(i)), Math::kVertexCorner, 0, false);
  }
  // Reads the outline back from the host, which turns it clockwise and renews the holes and all
  // derived lines and heights.
  Load();
}

namespace {
// A polyline made from an object, in the object's place; the object is
// deleted (with undo when asked).
KDObjectHandle ReplaceByPolyline(KDObjectHandle object, bool withUndo) {
  KDObjectHandle polyline = JD_ConvertToPolyline(gHostCallBack, object, false);
  // A failed conversion leaves the original object in place.
  if (!polyline) return nullptr;
  if (withUndo) YD_SDK_DO(RecordObjectBeforeDelete(object));
  YD_SDK_DO(DeleteObject(object, withUndo));
  return polyline;
}
}  // namespace

void YDRoofFaceObj::SetHoles(const YDPolygon2D& hole) {
  KDObjectHandle member = fHandle ? OutlineMember(false) : nullptr;
  // A polygon member is converted to a polyline before it takes a hole. If that fails, member
  // becomes null and the next line stops.
  if (member && TypeOf(member) == kTypePolygon) member = ReplaceByPolyline(member, true);
  if (!member) return;
  // The polygon made here is only a step towards the polyline, so its deletion needs no undo.
  KDObjectHandle polyline = ReplaceByPolyline(YDPolygon2DObj(hole).GetHandle(), false);
  if (!polyline) return;
  // The new hole joins those already attached; none is removed.
  YD_SDK_DO(AttachAuxObject(polyline, member));
  ReloadHoles(member);
}

void YDRoofFaceObj::DeleteHoles() {
  KDObjectHandle member = fHandle ? OutlineMember(false) : nullptr;
  if (!member) return;
  // The holes are collected first, since deleting during the walk would remove the object that
  // leads to the next one.
  std::vector<KDObjectHandle> holes;
  for (KDObjectHandle aux = JD_FirstAuxObject(gHostCallBack, member); aux; aux = JD_NextObject(gHostCallBack, aux))
    if (TypeOf(aux) == kTypePolyline) holes.push_back(aux);
  for (KDObjectHandle h : holes) {
    YD_SDK_DO(RecordObjectBeforeDelete(h));
    YD_SDK_DO(DeleteObject(h, true));
  }
  fHoles.clear();
}

void YDRoofFaceObj::IntersectWithOutline(const YDPoint2D& point, const YDPoint2D& vector,
                                         std::vector<YDPoint2D>& out) const {
  out.clear();
  const YDLine2D segment(point, point + vector);
  std::vector<YDPoint2D> crossings;
  for (size_t i = 0; i < fOutline.GetVertexCount(); ++i) {
    YDPoint2D p;
    if (!segment.IntersectSegments(fOutline.GetSegment(i), p)) continue;
    // A segment through a corner crosses both edges that meet there; the 1e-9 test keeps that
    // point once.
    if (std::none_of(crossings.begin(), crossings.end(), [&](const YDPoint2D& q) { return q.IsNear(p, 1e-9); }))
      crossings.push_back(p);
  }
  // Two crossings form the one pair. With fewer, out stays empty.
  if (crossings.size() == 2) {
    out = crossings;
  } else if (crossings.size() > 2) {
    for (size_t i = 0; i < crossings.size(); ++i) {
      const YDPoint2D& a = crossings[i];
      // The crossings are paired in the order of the outline's edges, the last one with the first.
      // A pair is kept when its midpoint lies inside, so out holds points two by two.
      const YDPoint2D& b = crossings[(i + 1) % crossings.size()];
      if (!fOutline.IsPointInside((a + b) / 2)) continue;
      out.push_back(a);
      out.push_back(b);
    }
  }
}

bool YDRoofFaceObj::IsAxisFootOnOutline(const YDPoint2D& point) const {
  const YDPoint2D foot = fAxis.ProjectPoint(point);
  const YDLine2D along(foot, foot + fAxis.GetDirection());
  for (size_t i = 0; i < fOutline.GetVertexCount(); ++i) {
    const YDLine2D edge = fOutline.GetSegment(i);
    YDPoint2D p;
    bool onBoth = false;
    // The crossing must lie on the edge itself and coincide with the foot. An edge parallel to the
    // axis has no single crossing and doesn't count.
    if (along.IntersectLines(edge, p, onBoth) && edge.IsPointOnSegment(p, 1e-9) && p.IsNear(foot, 1e-9)) return true;
  }
  return false;
}

size_t YDRoofFaceObj::BaseEdgeIndex() const {
  const size_t n = fOutline.GetVertexCount();
  for (size_t i = 0; i < n; ++i)
    if (Parallel(fOutline.GetSegment(i), fAxis)) return i;
  // The vertex count stands for none found, so callers must compare before using the index.
  return n;
}

namespace {
bool MeetOnBoth(const YDLine2D& a, const YDLine2D& b) {
  YDPoint2D p;
  bool onBoth = false;
  // The crossing of the endless lines is not enough; it must lie on both segments.
  return a.IntersectLines(b, p, onBoth) && onBoth;
}
}  // namespace

bool YDRoofFaceObj::DoesSegmentMeetBaseEdge(const YDPoint2D& start, const YDPoint2D& end) const {
  const YDLine2D segment(start, end);
  // The axis is tried first, so this can be true even for a face with no edge parallel to it.
  if (MeetOnBoth(fAxis, segment)) return true;
  const size_t base = BaseEdgeIndex();
  return base < fOutline.GetVertexCount() && MeetOnBoth(fOutline.GetSegment(base), segment);
}

bool YDRoofFaceObj::DoesBaseEdgeMeetOutline() const {
  const size_t n = fOutline.GetVertexCount();
  const size_t base = BaseEdgeIndex();
  if (base >= n) return false;
  const YDLine2D edge = fOutline.GetSegment(base);
  for (size_t i = 0; i < n; ++i) {
    // The edge itself and its two neighbours are skipped, since neighbours share a corner with it
    // and would count as meeting. With 5 edges and base 0, edges 0, 1 and 4 are skipped and 2 and
    // 3 tested.
    if (i == base || i == (base + 1) % n || (i + 1) % n == base) continue;
    const YDLine2D other = fOutline.GetSegment(i);
    if (MeetOnBoth(fAxis, other) || MeetOnBoth(edge, other)) return true;
  }
  return false;
}

}  // namespace YDFC::YDObjects
