// Joints: bone frames and lengths, bone display shapes, aligning a joint to
// its bone, and the joint node data with its display geometry.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseObject.h"
#include "tessera/CustomData.h"
#include "tessera/HyperFile.h"
#include "tessera/Joints.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/Tools.h"

namespace Tessera {
namespace {

constexpr int32_t kErrWrite = -4;
// Up to this length BoneDirection takes the start frame's axis instead of the difference.
constexpr double kShortBone = 0.005;
constexpr double kCoincident = 0.0003;
// Floor for the recorded length, which ShowCustomMesh divides by.
constexpr double kMinimumLength = 0.0001;
// Display size as a share of the bone length: a bone of 100 gets a size of 8.
constexpr double kSizeShare = 0.08;
// Files up to and including this version hold their arrays in the older form.
constexpr int32_t kOlderArrays = 11599;

bool IsJoint(const BaseList2D* o) { return o && o->GetType() == JointIds::kJoint; }
JointObjectData* JointData(const BaseList2D* o) {
  return IsJoint(o) ? dynamic_cast<JointObjectData*>(o->GetNodeData()) : nullptr;
}

// A stored matrix takes precedence over the live one; objects without a stored entry fall back to
// their current global matrix.
Matrix GlobalOf(BaseObject* o, const StoredJointMatrices* stored) {
  Matrix m;
  if (stored && stored->FindStoredMatrix(o, &m)) return m;
  return o->GetGlobalMatrix();
}

int32_t ClampAxis(int32_t axis) { return axis == 0 || axis == 1 ? axis : 2; }

// Returns a reference into m, so m must outlive its use.
const Vector& AxisOf(const Matrix& m, int32_t axis) {
  switch (axis) {
    case 0: return m.v1;
    case 1: return m.v2;
    default: return m.v3;
  }
}

// The direction of a bone of this length: along the difference, or along
// the start frame's axis when the bone is too short to have a direction.
Vector BoneDirection(const Vector& diff, double length, const Matrix& start, int32_t axis) {
  // A difference of (0, 0, 10) gives (0, 0, 1), while one of length 0.004 gives the chosen axis of
  // the start frame. The result has length 1 either way, as OrientFrame needs.
  return length > kShortBone ? diff * (1.0 / length) : Normalize(AxisOf(start, ClampAxis(axis)));
}

PointTag* Points(const BaseObject* o) { return dynamic_cast<PointTag*>(o->FindTag(GeometryTagIds::kPoint, 0)); }
PolygonTag* Polygons(const BaseObject* o) {
  return dynamic_cast<PolygonTag*>(o->FindTag(GeometryTagIds::kPolygon, 0));
}

bool EnsureGeometryTags(BaseObject* o) {
  if (!Polygons(o)) {
    BaseTag* t = AllocTag(GeometryTagIds::kPolygon);
    if (!t) return false;
    o->InsertTag(t);
  }
  if (!Points(o)) {
    BaseTag* t = AllocTag(GeometryTagIds::kPoint);
    if (!t) return false;
    o->InsertTag(t);
  }
  return Points(o) && Polygons(o);
}

// Sizes an object's point and polygon tags; a count of 0 empties the tag.
bool ResizeGeometry(BaseObject* o, int32_t points, int32_t polygons) {
  PointTag* p = Points(o);
  PolygonTag* q = Polygons(o);
  if (!p || !q) return false;
  if (!p->Resize(points)) return false;
  if (polygons <= 0) {
    q->Clear();
    return true;
  }
  return q->Resize(polygons);
}

int32_t PolygonCount(const BaseObject* o) {
  const PolygonTag* q = Polygons(o);
  return q ? q->GetCount() : 0;
}

template <typename T>
bool Duplicate(const T* from, int32_t n, T** to) {
  *to = nullptr;
  // Nothing to copy counts as success with a null result, so callers check the pointer before they
  // take over a count. A block already held in the target pointer has to be released beforehand,
  // as it is overwritten.
  if (n <= 0 || !from) return true;
  *to = static_cast<T*>(AllocMem(int64_t(n) * int64_t(sizeof(T))));
  if (!*to) return false;
  std::memcpy(static_cast<void*>(*to), from, sizeof(T) * size_t(n));
  return true;
}

// Copies points and polygons into the object's geometry tags.
bool PutGeometry(BaseObject* o, const Vector* points, int32_t pointCount, const CPolygon* polygons,
                 int32_t polygonCount) {
  if (!EnsureGeometryTags(o) || !ResizeGeometry(o, pointCount, polygonCount)) return false;
  if (pointCount > 0 && points)
    std::memcpy(static_cast<void*>(Points(o)->GetPointsWritable()), points, sizeof(Vector) * size_t(pointCount));
  if (polygonCount > 0 && polygons)
    std::memcpy(static_cast<void*>(Polygons(o)->GetPolygonsWritable()), polygons,
                sizeof(CPolygon) * size_t(polygonCount));
  return true;
}

bool SetOffset(BaseObject* o, const Vector& position) {
  Matrix m = o->GetGlobalMatrix();
  m.off = position;
  return o->SetGlobalMatrix(m);
}

}  // namespace

// Runs over the polygon bytes, then the point bytes, then both counts. A null element or missing
// tags contribute counts of 0.
uint32_t ComputeGeometryChecksum(const BaseObject* element) {
  uint32_t crc = 0xFFFFFFFFu;
  int32_t polygons = 0, points = 0;
  if (const PolygonTag* q = element ? Polygons(element) : nullptr; q && q->GetPolygons()) {
    polygons = q->GetCount();
    // 16 bytes are the four 32-bit indexes of a polygon; the 24 bytes used for points below are
    // three doubles.
    crc = CrcUpdate(crc, q->GetPolygons(), int64_t(polygons) * 16);
  }
  if (const PointTag* p = element ? Points(element) : nullptr; p && p->GetPoints()) {
    points = p->GetCount();
    crc = CrcUpdate(crc, p->GetPoints(), int64_t(points) * 24);
  }
  // The counts mark where polygons end and points begin: 3 polygons and 2 points both take 48
  // bytes. They are split into bytes by hand so that the byte order of the machine does not
  // matter.
  for (int32_t n : {polygons, points}) {
    const uint8_t le[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    crc = CrcUpdate(crc, le, 4);
  }
  return ~crc;
}

// ---------------------------------------------------------------------------
// Neighbours

BaseObject* JointPointerPair::Object() const { return dynamic_cast<BaseObject*>(joint); }

int32_t JointPointerPair::LengthMode() const { return container ? container->GetInt32(JointIds::kLengthMode) : 0; }
int32_t JointPointerPair::Axis() const { return container ? container->GetInt32(JointIds::kAxis) : 0; }

// Children of other types are skipped, but the first joint decides: if it has no joint data the
// result is null and later joints are not tried.
BaseObject* JointPointerPair::FirstChildJoint() const {
  BaseObject* o = Object();
  for (BaseObject* c = o ? o->GetDown() : nullptr; c; c = c->GetNext())
    if (IsJoint(c)) return JointData(c) ? c : nullptr;
  return nullptr;
}

JointObjectData* JointPointerPair::FirstChildJointData() const { return JointData(FirstChildJoint()); }

// Looks at the direct parent alone, so an object of another type in between breaks the chain.
BaseObject* JointPointerPair::ParentJoint() const {
  BaseObject* o = Object();
  BaseObject* up = o ? o->GetUp() : nullptr;
  return JointData(up) ? up : nullptr;
}

JointObjectData* JointPointerPair::ParentJointData() const { return JointData(ParentJoint()); }

// Accepts null, which lets the result of a failed child search be passed straight in.
BaseObject* NextJoint(const BaseObject* object) {
  for (BaseObject* s = object ? object->GetNext() : nullptr; s; s = s->GetNext())
    if (IsJoint(s)) return s;
  return nullptr;
}

BaseObject* PreviousJoint(const BaseObject* object) {
  for (BaseObject* s = object ? object->GetPrevious() : nullptr; s; s = s->GetPrevious())
    if (IsJoint(s)) return s;
  return nullptr;
}

JointObjectData* NextJointData(const BaseObject* object) { return JointData(NextJoint(object)); }
JointObjectData* PreviousJointData(const BaseObject* object) { return JointData(PreviousJoint(object)); }

// ---------------------------------------------------------------------------
// Frames

void OrientFrame(Matrix* f, int32_t axis, const Vector& d) {
  // Turns the frame so that v3 becomes d, which must have length 1. p is the old axis that v2
  // should stay close to, s the substitute for when p and d are parallel; both are copied before
  // the frame is changed. With an identity frame, axis 2 and d = (1, 0, 0), p is (0, 1, 0), v1
  // becomes (0, 0, -1) and v2 stays (0, 1, 0).
  Vector p, s;
  switch (ClampAxis(axis)) {
    case 0: p = f->v2, s = f->v3 * -1.0; break;
    case 1: p = f->v3 * -1.0, s = f->v1; break;
    default: p = f->v2, s = f->v1; break;
  }
  const Vector c = Cross(p, d);
  const double lc = Length(c);
  // The cross product shrinks towards zero as d approaches p, and scaling it up would give an
  // unstable axis. Then v2 is derived from s first: in an identity frame with axis 2 and d = (0,
  // 1, 0), v2 becomes (0, 0, -1) and v1 stays (1, 0, 0).
  if (lc >= 0.001) {
    f->v1 = c * (1.0 / lc);
    f->v2 = Normalize(Cross(d, f->v1));
  } else {
    f->v2 = Normalize(Cross(d, s));
    f->v1 = Normalize(Cross(f->v2, d));
  }
  f->v3 = d;
}

void BoneFrameToTarget(BaseObject* target, Matrix* frame, double* length, int32_t axis, const Matrix& start,
                       const StoredJointMatrices* stored) {
  *frame = start;
  *length = 0;
  // Without a target the result is the start frame itself with length 0, which AddBoneShape reads
  // as no bone.
  if (!target) return;
  const Vector diff = GlobalOf(target, stored).off - start.off;
  *length = Length(diff);
  // v3 points along the bone whichever axis is chosen, and the origin stays at the start. The axis
  // picks the reference for the roll and the fallback direction.
  OrientFrame(frame, axis, BoneDirection(diff, *length, start, axis));
}

void JointPointerPair::GetBoneFrame(int32_t mode, int32_t axis, Matrix* frame, double* length,
                                    const StoredJointMatrices* stored) const {
  BaseObject* o = Object();
  *frame = Matrix();
  *length = 0;
  if (!o) return;
  // -1 means the joint's own setting from its container.
  if (mode == -1) mode = LengthMode();
  if (axis == -1) axis = Axis();
  const Matrix j = GlobalOf(o, stored);
  // In mode 1 the bone runs from the parent joint to this one, so the frame sits at the parent.
  if (mode == 1) {
    BaseObject* parent = ParentJoint();
    // The parent's record must already point at the parent, which Init sets up. Otherwise the
    // joint's own frame is returned with length 0.
    if (parent && JointData(parent)->GetFrameRecord().joint == parent) {
      *frame = GlobalOf(parent, stored);
      const Vector diff = j.off - frame->off;
      *length = Length(diff);
      OrientFrame(frame, axis, BoneDirection(diff, *length, *frame, axis));
    } else {
      *frame = j;
    }
    return;
  }
  // In mode 2 the bone runs from this joint to its first child joint.
  if (mode == 2) {
    BoneFrameToTarget(FirstChildJoint(), frame, length, axis, j, stored);
    return;
  }
  *frame = j;
  *length = container ? container->GetFloat(JointIds::kLength) : 0;
  // In the remaining modes the length is the stored one and the bone follows the joint's own axis.
  // The frame is turned so that this axis becomes v3; negating the old v3 keeps the handedness.
  // From identity, axis 0 gives v1 = (0, 0, -1) and v3 = (1, 0, 0).
  if (axis == 0) {
    const Vector old1 = frame->v1;
    frame->v1 = frame->v3 * -1.0;
    frame->v3 = old1;
  } else if (axis == 1) {
    const Vector old2 = frame->v2;
    frame->v2 = frame->v3 * -1.0;
    frame->v3 = old2;
  }
}

// Measures from the current global matrices in modes 1 and 2, so the result follows joints that
// have been moved; other modes return the stored length.
double JointPointerPair::GetBoneLength() const {
  BaseObject* o = Object();
  if (!o) return 0;
  switch (LengthMode()) {
    case 1: {
      BaseObject* parent = ParentJoint();
      return parent ? Length(o->GetGlobalMatrix().off - parent->GetGlobalMatrix().off) : 0;
    }
    case 2: {
      Matrix f;
      double l = 0;
      BoneFrameToTarget(FirstChildJoint(), &f, &l, Axis(), o->GetGlobalMatrix());
      return l;
    }
    default:
      return container ? container->GetFloat(JointIds::kLength) : 0;
  }
}

// Changes a length by moving a joint along the existing bone direction: this joint in mode 1, the
// first child joint in mode 2. Other modes move nothing. With the parent at the origin, the joint
// at (0, 0, 4) and a length of 10, the joint ends up at (0, 0, 10).
void JointPointerPair::SetBoneLength(double length) const {
  BaseObject* o = Object();
  if (!o) return;
  const int32_t mode = LengthMode();
  BaseObject* from = mode == 1 ? ParentJoint() : mode == 2 ? o : nullptr;
  BaseObject* moved = mode == 1 ? o : mode == 2 ? FirstChildJoint() : nullptr;
  if (!from || !moved) return;
  const Matrix start = from->GetGlobalMatrix();
  const Vector diff = moved->GetGlobalMatrix().off - start.off;
  const double d = Length(diff);
  Vector dir;
  // Closer than this the two positions give no usable direction, so the start frame's axis is
  // taken.
  if (d >= kCoincident) {
    dir = diff * (1.0 / d);
  } else {
    const int32_t axis = Axis();
    dir = axis == 0 || axis == 1 || axis == 2 ? AxisOf(start, axis) : diff;
  }
  SetOffset(moved, start.off + dir * length);
}

double JointPointerPair::GetDisplaySize(double boneLength) const {
  switch (container ? container->GetInt32(JointIds::kSizeMode) : 0) {
    case 0: return container ? container->GetFloat(JointIds::kSize) : 0;
    case 1: return boneLength * kSizeShare;
    default: return 0;
  }
}

double JointPointerPair::GetAlternateSize(double boneLength) const {
  if (!container) return 0;
  switch (container->GetInt32(JointIds::kAlternateSizeMode)) {
    case 0: return container->GetFloat(JointIds::kAlternateSize);
    case 1:
      // A proportional size would be 0 for a bone without length, so the stored alternate size is
      // used and the joint keeps an extent.
      if (boneLength == 0 && container->GetInt32(JointIds::kSizeMode) == 1)
        return container->GetFloat(JointIds::kAlternateSize);
      return GetDisplaySize(boneLength);
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Shapes

bool JointPointerPair::AddBoneShape(BaseObject* target, const Matrix& f, double l, int32_t shape) const {
  // No bone or no target is not an error; false is kept for failed allocations and resizes.
  if (l == 0 || !target) return true;
  const bool pointed = shape == 1 || shape == 3;
  // Shapes other than 1, 2 and 3 add nothing and still succeed.
  if (!pointed && shape != 2) return true;
  const double s = GetDisplaySize(l);
  const Vector x = f.v1 * s, y = f.v2 * s, z = f.v3 * s, bone = f.v3 * l;
  Vector p[8];
  CPolygon q[8];
  int32_t np = 0, nq = 0;
  if (pointed) {
    // A ring of four points around the bone, one display size out and one size along it, with a
    // point at each end. A bone of 100 with size 8 has its ring 8 from the start and its tip at
    // 100.
    p[0] = f.off + x + z, p[1] = f.off + y + z, p[2] = f.off - x + z, p[3] = f.off - y + z;
    p[4] = f.off, p[5] = f.off + bone;
    np = 6;
    const int32_t tri[8][3] = {{0, 5, 1}, {1, 5, 2}, {2, 5, 3}, {3, 5, 0},
                               {1, 4, 0}, {2, 4, 1}, {3, 4, 2}, {0, 4, 3}};
    // The last index is repeated, which marks the polygon as a triangle.
    for (const auto& t : tri) q[nq++] = CPolygon{t[0], t[1], t[2], t[2]};
  } else {
    // Points 0 to 3 are the corners at the start of the bone; 4 to 7 are the same corners moved to
    // its end.
    p[0] = f.off - x + y, p[1] = f.off + x + y, p[2] = f.off - x - y, p[3] = f.off + x - y;
    for (int32_t i = 0; i < 4; ++i) p[4 + i] = p[i] + bone;
    np = 8;
    const int32_t quad[6][4] = {{0, 1, 3, 2}, {5, 4, 6, 7}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& r : quad) q[nq++] = CPolygon{r[0], r[1], r[2], r[3]};
  }
  if (!EnsureGeometryTags(target)) return false;
  // The shape is appended, so the old counts must be read before the resize.
  const int32_t oldPoints = Points(target)->GetCount();
  const int32_t oldPolygons = Polygons(target)->GetCount();
  if (!ResizeGeometry(target, oldPoints + np, oldPolygons + nq)) return false;
  // The points were computed in global space, while the tag holds them in the target's own space.
  const Matrix toLocal = MatrixInverse(target->GetGlobalMatrix());
  // Fetched after the resize, since resizing may move the array.
  Vector* points = Points(target)->GetPointsWritable();
  for (int32_t i = 0; i < np; ++i) points[oldPoints + i] = toLocal * p[i];
  CPolygon* polygons = Polygons(target)->GetPolygonsWritable();
  // Indexes are shifted past the points already there: for a second box after the first, 0 to 7
  // become 8 to 15.
  for (int32_t i = 0; i < nq; ++i)
    polygons[oldPolygons + i] = CPolygon{q[i].a + oldPoints, q[i].b + oldPoints, q[i].c + oldPoints,
                                         q[i].d + oldPoints};
  return true;
}

bool JointPointerPair::BuildGeometry(BaseObject* target, int32_t shape) const {
  BaseObject* o = Object();
  // The target is emptied first, so each build replaces the previous geometry while AddBoneShape
  // adds to it.
  if (!o || !target || !EnsureGeometryTags(target) || !ResizeGeometry(target, 0, 0)) return false;
  Matrix f;
  double l = 0;
  GetBoneFrame(-1, -1, &f, &l);
  if (!AddBoneShape(target, f, l, shape)) return false;
  // In mode 2 a joint has a bone to each of its child joints. GetBoneFrame covered the first, the
  // loop adds the rest: three children away from the joint, drawn as boxes, give 24 points and 18
  // polygons.
  if (LengthMode() != 2) return true;
  const Matrix j = o->GetGlobalMatrix();
  for (BaseObject* s = NextJoint(FirstChildJoint()); s; s = NextJoint(s)) {
    BoneFrameToTarget(s, &f, &l, Axis(), j);
    if (!AddBoneShape(target, f, l, shape)) return false;
  }
  return true;
}

void JointPointerPair::AlignToBone() const {
  BaseObject* o = Object();
  if (!o) return;
  const int32_t mode = LengthMode();
  const int32_t axis = Axis();
  Matrix f;
  double l = 0;
  // In mode 1 a joint's bone ends at that joint, so the bone that starts here is described by the
  // child's record.
  if (mode == 1) {
    JointObjectData* child = FirstChildJointData();
    if (!child) return;
    child->GetFrameRecord().GetBoneFrame(-1, -1, &f, &l);
  } else if (mode == 2) {
    JointObjectData* parent = ParentJointData();
    // In mode 2 the last joint of a chain has no bone of its own. It takes the direction of its
    // parent's bone but keeps its own position.
    if (FirstChildJoint() || !parent) {
      GetBoneFrame(-1, -1, &f, &l);
    } else {
      parent->GetFrameRecord().GetBoneFrame(-1, -1, &f, &l);
      f.off = o->GetGlobalMatrix().off;
    }
  } else {
    return;
  }
  // Undoes the convention of the bone frame, where the bone lies along v3, and puts the bone on
  // the joint's chosen axis. For axis 0, v1 takes the bone direction and v3 the negated old v1.
  if (axis == 0) {
    const Vector old1 = f.v1;
    f.v1 = f.v3;
    f.v3 = old1 * -1.0;
  } else if (axis == 1) {
    const Vector old2 = f.v2;
    f.v2 = f.v3;
    f.v3 = old2 * -1.0;
  }
  // Must be computed before the joint gets its new matrix. It equals old times inverse new, so
  // applying it to a child that has moved with the joint restores the child's former global
  // matrix.
  const Matrix correction = o->GetGlobalMatrix() * MatrixInverse(f);
  o->SetGlobalMatrix(f);
  GeData rotation;
  // Read back after the matrix has been set, so the container receives the new rotation.
  if (container && o->GetParameter(ParamPath(904), &rotation)) container->SetVector(3018, rotation.GetVector());
  for (BaseObject* c = o->GetDown(); c; c = c->GetNext()) c->SetGlobalMatrix(correction * c->GetGlobalMatrix());
}

// ---------------------------------------------------------------------------
// Joint node data

JointObjectData::~JointObjectData() { ReleaseAll(); }

void JointObjectData::ReleaseBackups() {
  if (backupPoints_) FreeMem(backupPoints_);
  if (backupPolygons_) FreeMem(backupPolygons_);
  backupPointCount_ = backupPolygonCount_ = 0;
}

void JointObjectData::ReleaseAll() {
  ReleaseBackups();
  if (cachedPoints_) FreeMem(cachedPoints_);
  cachedCount_ = 0;
  BaseLink::Free(firstLink_);
  BaseLink::Free(secondLink_);
}

// Releases the links; the mesh buffers stay until the destructor runs ReleaseAll.
void JointObjectData::Free(BaseList2D*) {
  BaseLink::Free(firstLink_);
  BaseLink::Free(secondLink_);
}

BaseObject* JointObjectData::Joint() const { return frame_.Object(); }

bool JointObjectData::Init(BaseList2D* node) {
  if (!node) return false;
  BaseContainer* c = node->GetDataContainer();
  IntPairFlagData pair;
  pair.value0 = 2;
  pair.value1 = 0;
  GeData v;
  if (!v.InitCustom(IntPairFlagData::kTypeId, &pair)) return false;
  c->SetData(2001, v);
  if (!firstLink_) firstLink_ = BaseLink::Alloc();
  if (!secondLink_) secondLink_ = BaseLink::Alloc();
  if (!firstLink_ || !secondLink_) return false;
  // These are plain pointers to the node and its container. Until they are set, the frame and
  // parameter methods return early.
  frame_.joint = node;
  frame_.container = c;
  // New joints measure to their first child and, with the size mode set below, draw at a share of
  // the bone length. The stored size of 5 takes effect when the size mode is 0.
  c->SetInt32(JointIds::kLengthMode, 2);
  c->SetFloat(JointIds::kAlternateSize, 5);
  c->SetFloat(JointIds::kSize, 5);
  c->SetInt32(JointIds::kDisplayKind, 1);
  c->SetInt32(JointIds::kAxis, 2);
  c->SetBool(3000, true);
  c->SetFloat(3001, 1);
  c->SetFloat(3009, 1);
  c->SetFloat(3017, 1);
  c->SetVector(3018, Vector(0, 0, 0));
  c->SetFloat(3019, 1);
  c->SetBool(3020, true);
  c->SetFloat(3022, 1);
  c->SetInt32(2005, 1);
  c->SetBool(2019, false);
  c->SetVector(2024, Vector(1, 0, 0));
  c->SetFloat(2025, 0.25);
  c->SetInt32(JointIds::kSizeMode, 1);
  c->SetInt32(JointIds::kAlternateSizeMode, 1);
  node->SetParameter(ParamPath(909), GeData(int32_t(1)));
  node->SetParameter(ParamPath(907), GeData(int32_t(2)));
  node->SetParameter(ParamPath(908), GeData(Vector(204.0 / 255.0, 214.0 / 255.0, 224.0 / 255.0)));
  return true;
}

// Answers for the length alone. In mode 0 the container's value stands and false is returned;
// otherwise the length is measured, or 0 in the fixed mode, and also written to the container so
// that both agree.
bool JointObjectData::GetParameter(const ParamPath& id, GeData* out) {
  BaseContainer* c = frame_.container;
  if (id.GetLevel(0).id != JointIds::kLength || !c || !out) return false;
  const int32_t mode = c->GetInt32(JointIds::kLengthMode);
  if (mode == 0) return false;
  const double length = mode == JointIds::kFixedMode ? 0 : frame_.GetBoneLength();
  c->SetFloat(JointIds::kLength, length);
  *out = GeData(length);
  return true;
}

bool JointObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  BaseContainer* c = frame_.container;
  const int32_t first = id.GetLevel(0).id;
  if (!c) return false;
  switch (first) {
    // Setting any of these parameters advances the change counter, whether or not the value
    // differs.
    case 2002: case 2007: case 2008: case 3009: case 3010: case 3011: case 3012: case 3013: case 3015:
    case 3017: case 3018: case 3019: case 3020: case 3022:
      ++changes_;
      break;
    default:
      break;
  }
  const bool updates = first >= 2002 && first <= 2009 && first != 2005;
  bool handled = false;
  // Tested before the update range, so a length is turned into a joint movement through
  // SetBoneLength. In mode 0 nothing is done and the call reports the value as not handled.
  if (first == JointIds::kLength) {
    const int32_t mode = c->GetInt32(JointIds::kLengthMode);
    if (mode != 0) {
      if (mode != JointIds::kFixedMode) {
        frame_.SetBoneLength(value.GetFloat());
        c->SetFloat(JointIds::kLength, value.GetFloat());
      }
      handled = true;
    }
  } else if (updates) {
    // The update builds the display mesh from the container: stored only
    // afterwards, the mesh would show the value before this one.
    if (first == JointIds::kDisplayKind && value.GetIntValue() == JointIds::kCustomMesh)
      savedKind_ = c->GetInt32(JointIds::kDisplayKind);
    // The previous display kind has to be saved before this line overwrites it, because
    // ShowCustomMesh builds its mesh from savedKind_.
    c->SetParameterAt(id, value);
    if (first == JointIds::kLengthMode && value.GetIntValue() == JointIds::kFixedMode)
      c->SetFloat(JointIds::kLength, 0);
  }
  if (updates) UpdateDisplayGeometry();
  return handled;
}

void JointObjectData::RecordFrame() {
  BaseObject* joint = Joint();
  if (!joint) return;
  Matrix m;
  double s = 0;
  frame_.GetBoneFrame(-1, -1, &m, &s);
  length_ = std::max(s, kMinimumLength);
  // The joint's matrix as seen from the bone frame. Applied to a point in joint space it gives the
  // point's position along and around the bone.
  frameMatrix_ = MatrixInverse(m) * joint->GetGlobalMatrix();
}

// Tries three sources in turn: a mesh that was put away earlier, the edited mesh now on the joint,
// and a newly built bone shape.
bool JointObjectData::ShowCustomMesh(BaseObject* joint) {
  if (backupPolygons_) {
    const bool ok = PutGeometry(joint, backupPoints_, backupPointCount_, backupPolygons_, backupPolygonCount_);
    ReleaseBackups();
    return ok;
  }
  const uint32_t current = ComputeGeometryChecksum(joint);
  // A mesh counts as edited when its checksum differs from that of the last built shape.
  // 0xFFFFFFFF means there is no checksum to compare with.
  if (PolygonCount(joint) > 0 && geometryChecksum_ != 0xFFFFFFFFu && current != geometryChecksum_) {
    // An edited mesh follows the bone: its points as they were at the last
    // frame change are carried from that frame into the current one.
    if (current != transformChecksum_) {
      const PointTag* p = Points(joint);
      if (cachedPoints_) FreeMem(cachedPoints_);
      cachedCount_ = 0;
      // Reached when the mesh has changed since it was last carried along, so its present points
      // become the new starting positions.
      if (p && !Duplicate(p->GetPoints(), p->GetCount(), &cachedPoints_)) return false;
      cachedCount_ = cachedPoints_ ? p->GetCount() : 0;
      RecordFrame();
    }
    if (!cachedPoints_) return true;
    Matrix now;
    double s = 0;
    frame_.GetBoneFrame(-1, -1, &now, &s);
    s = std::max(s, kMinimumLength);
    // Read from right to left: joint space to the recorded bone frame, stretch along the bone,
    // then through the current bone frame back to joint space. If the bone grows from 50 to 100, a
    // point 10 along it moves to 20 and its distance from the bone stays the same.
    const Matrix t = MatrixInverse(joint->GetGlobalMatrix()) * now * ScaleMatrix(Vector(1, 1, s / length_)) *
                     frameMatrix_;
    PointTag* p = Points(joint);
    if (!p || !p->Resize(cachedCount_)) return false;
    Vector* points = p->GetPointsWritable();
    for (int32_t i = 0; i < cachedCount_; ++i) points[i] = t * cachedPoints_[i];
    // Lets the next call recognise its own output. It then starts again from the cached points
    // instead of the moved ones, so rounding does not build up.
    transformChecksum_ = ComputeGeometryChecksum(joint);
    return true;
  }
  PolygonObject* shape = AllocPolygonObject(0, 0);
  if (!shape) return false;
  // The shape is built in the joint's frame, so its points are the joint's.
  shape->SetGlobalMatrix(joint->GetGlobalMatrix());
  bool ok = frame_.BuildGeometry(shape, savedKind_);
  if (ok) {
    // Both checksums are set to the built shape, which makes later edits stand out in either
    // comparison.
    geometryChecksum_ = transformChecksum_ = ComputeGeometryChecksum(shape);
    // An identical mesh is already on the joint, so writing it again is skipped.
    if (geometryChecksum_ != current)
      ok = PutGeometry(joint, shape->GetPoints(), shape->GetPointCount(), shape->GetPolygons(),
                       shape->GetPolygonCount());
  }
  FreePolygonObject(shape);
  RecordFrame();
  return ok;
}

bool JointObjectData::UpdateDisplayGeometry() {
  BaseObject* joint = Joint();
  BaseContainer* c = frame_.container;
  if (!joint || !c) return false;
  if (c->GetInt32(JointIds::kDisplayKind) == JointIds::kCustomMesh) return ShowCustomMesh(joint);
  // Nothing to put away. Returning here also protects an existing backup from the release below
  // when the update runs again with the mesh already hidden.
  if (PolygonCount(joint) == 0) return true;
  ReleaseBackups();
  const uint32_t current = ComputeGeometryChecksum(joint);
  // An edited mesh is saved before it is removed; an unedited one can be rebuilt from the
  // settings.
  if (current != geometryChecksum_ && geometryChecksum_ != 0xFFFFFFFFu) {
    const PointTag* p = Points(joint);
    const PolygonTag* q = Polygons(joint);
    if (!Duplicate(q->GetPolygons(), q->GetCount(), &backupPolygons_) ||
        !Duplicate(p ? p->GetPoints() : nullptr, p ? p->GetCount() : 0, &backupPoints_)) {
      ReleaseBackups();
      return false;
    }
    backupPolygonCount_ = backupPolygons_ ? q->GetCount() : 0;
    backupPointCount_ = backupPoints_ ? p->GetCount() : 0;
  }
  // Kinds other than the custom mesh leave the joint without geometry of its own.
  return ResizeGeometry(joint, 0, 0);
}

bool JointObjectData::Write(HyperFile* hf) {
  if (!secondLink_) secondLink_ = BaseLink::Alloc();
  // The field order is the stream format and must match ReadData. Polygons go out as plain
  // indexes, four each, so 6 polygons become 24 values.
  const bool ok = secondLink_ && hf->WriteUInt32(geometryChecksum_) && hf->WriteInt32(savedKind_) &&
                  hf->WriteInt32Values(reinterpret_cast<const int32_t*>(backupPolygons_), backupPolygonCount_ * 4) &&
                  hf->WriteVectors(backupPoints_, backupPointCount_) && hf->WriteMatrix(frameMatrix_) &&
                  hf->WriteFloat(length_) && hf->WriteUInt32(transformChecksum_) &&
                  hf->WriteVectors(cachedPoints_, cachedCount_) && secondLink_->Write(hf);
  if (!ok) hf->SetError(kErrWrite);
  return ok;
}

namespace {

// Points of the older stored form: a count, then (when not 0) a vector block.
bool ReadOlderPoints(HyperFile* hf, Vector** points, int32_t* count) {
  *points = nullptr;
  *count = 0;
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  // The leading number decides whether a block follows; the count handed back is the one that
  // comes with the block.
  if (n == 0) return true;
  int32_t got = 0;
  if (!hf->ReadVectorArray(points, &got)) return false;
  *count = *points ? got : 0;
  return true;
}

bool ReadPoints(HyperFile* hf, Vector** points, int32_t* count) {
  if (hf->GetFileVersion() > kOlderArrays) {
    *points = nullptr;
    *count = 0;
    return hf->ReadVectors(points, count);
  }
  return ReadOlderPoints(hf, points, count);
}

}  // namespace

// Each level adds fields after those of the level before, so the blocks must keep their order.
// Fields above the stored level are not touched.
bool JointObjectData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  readLevel_ = level;
  if (level >= 1) {
    if (!hf->ReadUInt32(&geometryChecksum_) || !hf->ReadInt32(&savedKind_)) return false;
    // Levels 1 to 4 carry three vectors that are no longer kept. They still have to be read to
    // reach the next field.
    if (level < 5) {
      Vector dropped;
      for (int32_t i = 0; i < 3; ++i)
        if (!hf->ReadVector(&dropped)) return false;
    }
  }
  if (level >= 2) {
    ReleaseBackups();
    if (hf->GetFileVersion() > kOlderArrays) {
      int32_t* values = nullptr;
      int32_t n = 0;
      if (!hf->ReadInt32Values(&values, &n)) return false;
      // Four indexes per polygon; a trailing partial polygon is dropped.
      backupPolygons_ = reinterpret_cast<CPolygon*>(values);
      // 26 values make 6 polygons.
      backupPolygonCount_ = values ? n / 4 : 0;
    } else {
      int32_t n = 0;
      if (!hf->ReadInt32(&n)) return false;
      if (n != 0) {
        void* block = nullptr;
        int64_t size = 0;
        if (!hf->ReadMemory(&block, &size)) return false;
        // The count and the block size are stored separately. They must agree, or later loops over
        // the count would run past the block.
        if (n < 0 || size != int64_t(n) * int64_t(sizeof(CPolygon))) {
          if (block) FreeMem(block);
          hf->SetError(kFileErrRead);
          return false;
        }
        backupPolygons_ = static_cast<CPolygon*>(block);
        backupPolygonCount_ = n;
      }
    }
    if (!ReadPoints(hf, &backupPoints_, &backupPointCount_)) return false;
  }
  if (level >= 3) {
    // The old block is released first, since the read replaces the pointer.
    if (cachedPoints_) FreeMem(cachedPoints_);
    cachedCount_ = 0;
    if (!hf->ReadMatrix(&frameMatrix_) || !hf->ReadFloat(&length_) || !hf->ReadUInt32(&transformChecksum_) ||
        !ReadPoints(hf, &cachedPoints_, &cachedCount_))
      return false;
  }
  if (level >= 4) {
    if (!secondLink_) secondLink_ = BaseLink::Alloc();
    if (!secondLink_ || !secondLink_->Read(hf)) return false;
  }
  return true;
}

bool JointObjectData::CopyTo(PrivateChunk* dest, int32_t, TransArray* trans) {
  if (dest == this) return true;
  auto* d = dynamic_cast<JointObjectData*>(dest);
  // The target must be joint data that sits on a joint node.
  if (!d || !IsJoint(d->GetNode())) return false;
  d->geometryChecksum_ = geometryChecksum_;
  d->savedKind_ = savedKind_;
  // Must precede the copies, because Duplicate overwrites the pointers without freeing what they
  // held.
  d->ReleaseBackups();
  if (backupPolygons_ && backupPolygonCount_ > 0) {
    if (!Duplicate(backupPolygons_, backupPolygonCount_, &d->backupPolygons_)) return false;
    d->backupPolygonCount_ = backupPolygonCount_;
  }
  if (backupPoints_ && backupPointCount_ > 0) {
    if (!Duplicate(backupPoints_, backupPointCount_, &d->backupPoints_)) return false;
    d->backupPointCount_ = backupPointCount_;
  }
  if (secondLink_) {
    if (!d->secondLink_) d->secondLink_ = BaseLink::Alloc();
    if (!d->secondLink_) return false;
    // The translation table is passed on so that the link can be redirected to copied elements.
    secondLink_->CopyTo(d->secondLink_, &trans);
  }
  return true;
}

}  // namespace Tessera
