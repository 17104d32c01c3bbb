/*
 * Works out the plan angle of a tagged object as a tag sees it, and turns the tag's matrix to
 * follow it. AlignTagToObject ties this together: it takes the angle from GetObjectAngleAtTag,
 * rotates the tag within its plane, lets MirrorForWallSide adjust leaderless tags on walls, and
 * writes the matrix back to the host. GetTextMeasure and GetBoundingCorners stand apart and only
 * query the host, apart from the feedback lines the latter can draw.
 */
#include "datamark/utilities/TagAlignment.h"

#include <cmath>
#include <memory>

#include "HostRequestBlock.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydfc/objects/YDObject.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

constexpr int16_t kPlanProjection = 6;

int16_t TypeOf(KDObjectHandle h) { return h ? YDFC::YDObjects::YDObject(h).GetType() : int16_t(0); }

double AngleOf(const YDPoint3D& row) { return YDPoint2D(row.x, row.y).GetAngleDeg(); }

bool IsWall(int16_t type) { return type == Data::kWallType || type == Data::kRoundWallType; }

// The direction a host service answers for objects of types 3, 4 and 13,
// normalised. Only a service that cannot be had gives no direction; the
// service's answer, or the preset it leaves, is taken as it stands, and a
// zero vector has the angle 0.
bool ServiceDirection(int16_t type, KDObjectHandle object, YDPoint2D& out) {
  // Everything but 3 and 4 falls to the last interface, so the caller must pass only 3, 4 or 13.
  const YDIID* id = type == 3 ? &IID_IObjectDirection3 : type == 4 ? &IID_IObjectDirection4 : &IID_IObjectDirection13;
  void* raw = nullptr;
  if (JD_YDQueryInterface(*id, &raw) != 0 || !raw) return false;
  auto* service = static_cast<Yardlow::Extension::IObjectDirection*>(raw);
  WorldPt d;
  d.x = d.y = 1e100;
  service->GetDirection(object, d);
  // The query handed over a reference, which is given back as soon as the direction has been read;
  // `service` must not be used after this.
  service->Release();
  const double length = std::hypot(d.x, d.y);
  // A length near zero or not finite gives the zero vector, which avoids dividing by it.
  out = length > 1e-13 && std::isfinite(length) ? YDPoint2D(d.x / length, d.y / length) : YDPoint2D(0, 0);
  return true;
}

}  // namespace

// The result is the object's own direction plus `m`, the turn that the view and sheet matrices
// add. A wall at 45 degrees seen through a view turned by 30 gives 75 with a leader, and 45 - 180
// + 30 = -105 without.
double GetObjectAngleAtTag(KDObjectHandle object, KDObjectHandle tag, bool compute, bool useLeader,
                           const YDPoint2D& tagPosition, bool planeFlag) {
  KDObjectHandle current = GetAnnotationViewport(nullptr);
  const bool flat = (current && GetViewportProjection(current) == kPlanProjection) ||
                    (gSDK && IsHorizontalPlane(gSDK->GetActivePlanarRef()));
  KDObjectHandle viewport = GetAnnotationViewport(tag);
  YDTransformMatrix view;
  // The view matrix applies only if the tag is a viewport annotation and the object is not one
  // itself.
  if (viewport && !GetAnnotationViewport(object)) view = GetViewportViewMatrix(viewport);
  const YDTransformMatrix M = view * GetCrossViewportSheetMatrix(object, tag);
  const double m = AngleOf(M.GetUVector());
  if (!compute || !object || !(flat || planeFlag) || !gSDK) return 0;
  const int16_t type = TypeOf(object);
  if (type == 3 || type == 4 || type == 13) {
    YDPoint2D direction;
    // Without a service the answer is plain 0; the view's turn is not added.
    return ServiceDirection(type, object, direction) ? direction.GetAngleDeg() + m : 0;
  }
  if (IsWall(type)) {
    // The wall is asked in its own coordinates, so the tag's position is first taken back through
    // the view. This matters for round walls, whose direction changes along their length.
    const YDPoint2D model = M.InverseTransformPoint2D(tagPosition);
    WorldPt at, direction;
    at.x = model.x;
    at.y = model.y;
    direction.x = direction.y = 1e100;
    gSDK->GetWallDirectionAtPoint(object, at, direction);
    const double t = YDPoint2D(direction.x, direction.y).GetAngleDeg();
    return useLeader ? t + m : (t - 180) + m;
  }
  // Objects of other types have no direction to ask for; the first row of their matrix stands in
  // for it.
  TransformMatrix own{};
  gSDK->GetObjectMatrix(object, own);
  return AngleOf(YDTransformMatrix(own).GetUVector()) + m;
}

double GetTagAlignmentAngle(KDObjectHandle target, KDObjectHandle container, bool alignToWalls, bool useLeader,
                            const YDPoint2D& point, bool planeFlag) {
  if (!alignToWalls || !target) return 0;
  return GetObjectAngleAtTag(target, container, true, useLeader, point, planeFlag);
}

// Nothing turns when both flags are equal. The angles -270 and 90 lead to the same orientation, so
// both unequal cases end alike.
void MirrorForWallSide(YDTransformMatrix& m, bool flipped, bool compensate) {
  // A flipped bubble reads along the wall from its other side.
  const YDPoint3D offset = m.GetOffset();
  if (flipped && !compensate) {
    m.SwapUAndV();
    m.RotateWorldZ(-270);
  } else if (!flipped && compensate) {
    m.SwapUAndV();
    m.RotateWorldZ(90);
  }
  // The world rotation also swings the offset around the origin, so the saved one is put back.
  m.SetOffset(offset);
}

// The tag's matrix is taken out of its plane by the inverse of P, turned there, and multiplied by
// P again at the end. All tests that return false come before the single write to the host.
bool AlignTagToObject(KDObjectHandle tag) {
  YDTransformMatrix P;
  if (!tag || !gSDK || !IsTagOnHorizontalPlane(tag, &P)) return false;
  Data::CObjDatamark d(tag);
  KDObjectHandle tagged = d.GetAssociatedObject(nullptr, false, false);
  if (!tagged) return false;
  TransformMatrix own{};
  gSDK->GetObjectMatrix(tag, own);
  const YDTransformMatrix T(own);
  const YDPoint3D position = T.GetOffset();
  YDTransformMatrix inPlane = T * P.GetInverse();
  const bool useLeader = d.GetParamBool("Use Leader");
  const bool compensate = d.GetParamBool("__IsCompensateAngleUsed");
  const double b = AngleOf(P.GetUVector());
  // The plane's own turn `b` is subtracted because P adds it again later: an object at 45 degrees
  // on a plane turned by 10 needs 35. The last argument is true because the plane was already
  // tested above.
  double angle = GetObjectAngleAtTag(tagged, tag, true, useLeader, YDPoint2D(position.x, position.y), true) - b;
  // For a wall this cancels the 180 degrees that GetObjectAngleAtTag takes off without a leader.
  if (!useLeader && compensate) angle += 180;
  const YDPoint3D offset = inPlane.GetOffset();
  inPlane.SetRotationAboutAxis(-angle, YDPoint3D(0, 0, 1));
  if (!useLeader && d.GetParamBool("Align to Walls") && IsWall(TypeOf(tagged))) {
    MirrorForWallSide(inPlane, d.GetParamBool("__IsBubbleFlipped"), compensate);
  }
  inPlane.SetOffset(offset);
  const YDTransformMatrix placed = inPlane * P;
  gSDK->SetObjectMatrix(tag, *placed.GetHostMatrix());
  return true;
}

// The requests share one block and depend on their order: the answers to 21091 and 21092 are
// stored in the records before the measuring requests read them. Request 21096 comes last, after
// the measure is taken, and its answer is ignored.
double GetTextMeasure(KDObjectHandle text) {
  if (!gSDK || TypeOf(text) != Data::kTextType) return 0;
  int16_t lines = 0;
  // The text's short value, routine 507. The text measure's own account
  // calls the stub JD_GetTextValue507; the SDK's routine table, where the
  // stubs are defined, names it JD_Routine507, and the table's name holds.
  JD_Routine507(gHostCallBack, text, &lines, nullptr);
  auto block = std::make_unique<HostRequestBlock>();
  block->count = 2;
  block->records[0].type = 0;
  block->records[0].SetHandle(text);
  block->records[1].type = 0;
  auto ask = [&](int16_t request) {
    HostRequestAnswer answer;
    gSDK->HostRequest(request, block.get(), &answer);
    return answer;
  };
  block->records[0].reference = ask(21091).reference;
  block->records[1].integer = ask(21092).integer - 1;
  const double measure = lines != 0 ? ask(21093).real - ask(21094).real : ask(21095).real;
  ask(21096);
  return measure;
}

}  // namespace Datamark::Utilities

namespace Datamark::Utilities {

void GetBoundingCorners(KDObjectHandle object, const YDTransformMatrix& matrix, bool flat,
                        std::vector<YDPoint3D>* corners, bool draw) {
  // Emptied before the early return, so a caller does not read corners left from an earlier call.
  if (corners) corners->clear();
  if (!gSDK || !object) return;
  // Preset to the empty box.
  WorldCube cube;
  cube.minX = cube.minY = cube.minZ = 1.7976931348623157e308;
  cube.maxX = cube.maxY = cube.maxZ = -1.7976931348623157e308;
  gSDK->GetObjectCube(object, cube);
  std::vector<YDPoint3D> out;
  if (flat) {
    double x0 = cube.minX, x1 = cube.maxX, y0 = cube.minY, y1 = cube.maxY;
    KDObjectHandle layer = GetEnclosingLayer(object);
    if (layer && gSDK->GetLayerViewProjection(layer) == kPlanProjection) {
      // Preset to the empty box.
      WorldRect b;
      b.top = b.right = -1.7976931348623157e308;
      b.left = b.bottom = 1.7976931348623157e308;
      gSDK->GetObjectBounds(object, b);
      x0 = b.left, x1 = b.right, y0 = b.bottom, y1 = b.top;
    }
    // The order (x0,y0), (x1,y0), (x0,y1), (x1,y1) is relied on by the drawing below, which joins
    // corners by index.
    for (const YDPoint3D& p : {YDPoint3D(x0, y0, 0), YDPoint3D(x1, y0, 0), YDPoint3D(x0, y1, 0), YDPoint3D(x1, y1, 0)})
      out.push_back(matrix.TransformPoint(p));
  } else {
    for (double z : {cube.minZ, cube.maxZ})
      for (const YDPoint3D& p : {YDPoint3D(cube.minX, cube.minY, z), YDPoint3D(cube.maxX, cube.minY, z),
                                 YDPoint3D(cube.minX, cube.maxY, z), YDPoint3D(cube.maxX, cube.maxY, z)})
        out.push_back(matrix.TransformPoint(p));
  }
  if (draw) {
    auto line = [&](size_t a, size_t b) {
      gSDK->DrawFeedbackLine3D(WorldPt3{out[a].x, out[a].y, out[a].z}, WorldPt3{out[b].x, out[b].y, out[b].z});
    };
    // Around each face of four: 1-2, 2-4, 4-3, 3-1; then the uprights.
    for (size_t base = 0; base < out.size(); base += 4) {
      line(base, base + 1);
      line(base + 1, base + 3);
      line(base + 3, base + 2);
      line(base + 2, base);
    }
    // Corners i and i + 4 share x and y and differ in z, because the cube's corners were added one
    // z level at a time.
    if (out.size() == 8)
      for (size_t i = 0; i < 4; ++i) line(i, i + 4);
  }
  if (corners) *corners = out;
}

}  // namespace Datamark::Utilities
