// Lines, loci and arcs.
#include "ydfc/objects/YDLine2DObj.h"

#include <algorithm>

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
KDObjectHandle NewLine(const YDPoint2D& start, const YDPoint2D& end) {
  if (Math::MathUtils::IsNearlyEqual(start, end, Math::kEpsilon2D)) return nullptr;
  return JD_CreateLine(gHostCallBack, HostPt(start), HostPt(end));
}
}  // namespace

YDLine2DObj::YDLine2DObj(double x1, double y1, double x2, double y2)
    : YDObject(NewLine(YDPoint2D(x1, y1), YDPoint2D(x2, y2))) {}
YDLine2DObj::YDLine2DObj(const YDPoint2D& start, const YDPoint2D& end) : YDObject(NewLine(start, end)) {}
YDLine2DObj::YDLine2DObj(const YDLine2D& line) : YDObject(NewLine(line.GetStart(), line.GetEnd())) {}

void YDLine2DObj::GetEndPoints(YDPoint2D& start, YDPoint2D& end) const {
  WorldPt s = UnsetPt(), e = UnsetPt();
  JD_GetEndPoints(gHostCallBack, fHandle, &s, &e);
  start = YDPoint2D(s);
  end = YDPoint2D(e);
}
YDPoint2D YDLine2DObj::GetStartPoint() const {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  return s;
}
YDPoint2D YDLine2DObj::GetEndPoint() const {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  return e;
}
void YDLine2DObj::GetLine(YDLine2D& line) const {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  line.SetPoints(s, e);
}
void YDLine2DObj::SetEndPoints(const YDPoint2D& start, const YDPoint2D& end) {
  JD_SetEndPoints(gHostCallBack, fHandle, HostPt(start), HostPt(end));
}
void YDLine2DObj::SetStartPoint(const YDPoint2D& pt) {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  SetEndPoints(pt, e);
}
void YDLine2DObj::SetEndPoint(const YDPoint2D& pt) {
  YDPoint2D s, e;
  GetEndPoints(s, e);
  SetEndPoints(s, pt);
}
void YDLine2DObj::SetLine(const YDLine2D& line) { SetEndPoints(line.GetStart(), line.GetEnd()); }
void YDLine2DObj::CopyEndPointsFrom(const YDLine2DObj& other) {
  YDPoint2D s, e;
  other.GetEndPoints(s, e);
  SetEndPoints(s, e);
}
bool YDLine2DObj::IsLine2DObject(KDObjectHandle h) { return TypeOf(h) == kTypeLine; }

YDLocus2DObj::YDLocus2DObj(const YDPoint2D& pt) : YDObject(JD_CreateLocus(gHostCallBack, HostPt(pt))) {}
YDPoint2D YDLocus2DObj::GetPosition() const {
  WorldPt p = UnsetPt();
  JD_GetLocusPosition(gHostCallBack, fHandle, &p);
  return YDPoint2D(p);
}
void YDLocus2DObj::SetPosition(const YDPoint2D& pt) { JD_SetLocusPosition(gHostCallBack, fHandle, HostPt(pt)); }
bool YDLocus2DObj::IsLocus2DObject(KDObjectHandle h) { return TypeOf(h) == kTypeLocus2D; }

YDLocus3DObj::YDLocus3DObj(const YDPoint3D& pt) : YDObject(JD_CreateLocus3D(gHostCallBack, HostPt3(pt))) {}
YDPoint3D YDLocus3DObj::GetPosition() const {
  WorldPt3 p = UnsetPt3();
  JD_GetLocus3DPosition(gHostCallBack, fHandle, &p);
  return YDPoint3D(p);
}
void YDLocus3DObj::SetPosition(const YDPoint3D& pt) { JD_SetLocus3DPosition(gHostCallBack, fHandle, HostPt3(pt)); }
void YDLocus3DObj::GetEntityMatrix(YDTransformMatrix& out) { out.SetIdentity(); }
void YDLocus3DObj::SetEntityMatrix(const YDTransformMatrix& m) { SetPosition(m.TransformPoint(GetPosition())); }
bool YDLocus3DObj::IsLocus3DObject(KDObjectHandle h) { return TypeOf(h) == kTypeLocus3D; }

namespace {
// The box of the circle; a negative radius still gives a proper box.
WorldRect CircleBox(const YDPoint2D& c, double r) {
  return WorldRect{std::max(c.y + r, c.y - r), std::min(c.x - r, c.x + r), std::min(c.y + r, c.y - r),
                   std::max(c.x - r, c.x + r)};
}
}  // namespace

YDArcObj::YDArcObj(const YDPoint2D& center, double radius)
    : YDObject(JD_CreateArc(gHostCallBack, CircleBox(center, radius), 0, 360)) {}
YDArcObj::YDArcObj(const YDArc2D& arc)
    : YDObject(JD_CreateArc(gHostCallBack, CircleBox(arc.GetCenter(), arc.GetRadius()), arc.GetStartAngle(),
                            arc.GetSweepAngle())) {}

void YDArcObj::GetArcGeometry(YDPoint2D& center, double& start, double& sweep, double& rx, double& ry) const {
  WorldPt c = UnsetPt();
  start = sweep = rx = ry = 0;
  JD_GetArcInfo(gHostCallBack, fHandle, &start, &sweep, &c, &rx, &ry);
  center = YDPoint2D(c);
}
YDPoint2D YDArcObj::GetCenter() const {
  YDPoint2D c;
  double s, w, rx, ry;
  GetArcGeometry(c, s, w, rx, ry);
  return c;
}
void YDArcObj::GetArcAngles(double& start, double& sweep) const {
  YDPoint2D c;
  double rx, ry;
  GetArcGeometry(c, start, sweep, rx, ry);
}
double YDArcObj::GetRadius() const {
  YDPoint2D c;
  double s, w, rx, ry;
  GetArcGeometry(c, s, w, rx, ry);
  return rx;
}
void YDArcObj::GetRadii(double& rx, double& ry) const {
  YDPoint2D c;
  double s, w;
  GetArcGeometry(c, s, w, rx, ry);
}
void YDArcObj::SetArcAngles(double start, double sweep) { JD_SetArcAngles(gHostCallBack, fHandle, start, sweep); }
int32_t YDArcObj::SetArc(const YDArc2D& arc) {
  return YD_SDK(0, SetArcGeometry(fHandle, HostPt(arc.GetCenter()), arc.GetRadius(), arc.GetStartAngle(),
                                  arc.GetSweepAngle()));
}
bool YDArcObj::IsArcObject(KDObjectHandle h) { return TypeOf(h) == kTypeArc; }

}  // namespace YDFC::YDObjects
