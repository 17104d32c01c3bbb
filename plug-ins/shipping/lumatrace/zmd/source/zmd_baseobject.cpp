// Objects: transform setters that keep the relative, frozen and absolute
// values consistent, the matrices made from them, parameters, tags, caches,
// copying and cloning.
#include "tessera/BaseObject.h"

#include <algorithm>
#include <cmath>

#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/TextureTag.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_baseobject";
constexpr double kLimit = 1e50;

// Infinite components become plus or minus 1e50. The product of two limits is 1e100, which still
// fits a double, so scales can be multiplied without overflowing.
Vector Clamp(const Vector& v) {
  return {std::clamp(v.x, -kLimit, kLimit), std::clamp(v.y, -kLimit, kLimit), std::clamp(v.z, -kLimit, kLimit)};
}

Vector Mul(const Vector& a, const Vector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

bool IsZero(const Vector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

bool IsIdentity(const Matrix& m) { return m == Matrix(); }

// A vector with one component replaced (1000 x, 1001 y, 1002 z).
bool ReplaceComponent(Vector* v, int32_t component, double value) {
  // An unknown component answers false and leaves the vector as it was.
  switch (component) {
    case 1000: v->x = value; return true;
    case 1001: v->y = value; return true;
    case 1002: v->z = value; return true;
    default: return false;
  }
}

// Component 0 asks for the whole vector, while the numbered ones answer a single float. With
// another number the output is not touched.
bool AnswerVector(const Vector& v, int32_t component, GeData* out) {
  switch (component) {
    case 0: out->SetVector(v); return true;
    case 1000: out->SetFloat(v.x); return true;
    case 1001: out->SetFloat(v.y); return true;
    case 1002: out->SetFloat(v.z); return true;
    default: return false;
  }
}

}  // namespace

BaseObject::BaseObject() : BaseObject(ObjectIds::kTypePluginObject) {}

BaseObject::BaseObject(int32_t type) : BaseList4D(type), tags_(this) {
  // The root list may be missing after a failed allocation, so code that uses the child list has
  // to check for null, as GetDownLast does.
  RootList2D* children = AppAllocRootObject();
  if (children) children->SetOwner(this);
  SetChildList(children);
}

BaseObject::~BaseObject() {
  // The object owns its caches and its tags. Both caches go first, then the object leaves its own
  // list, and the tags follow.
  if (deformCache_) DeleteObj(deformCache_);
  if (cache_) DeleteObj(cache_);
  Remove();
  for (GeListNode* t = tags_.GetFirst(); t;) {
    // The successor is fetched first, because t can no longer be asked for it once deleted.
    GeListNode* next = t->GetNext();
    DeleteObj(t);
    t = next;
  }
}

// Takes the pointer by reference and clears it, so the caller is not left holding the address of a
// deleted object. Null is accepted.
void BaseObject::Free(BaseObject*& object) {
  if (!object) return;
  DeleteObj(object);
  object = nullptr;
}

bool BaseObject::IsInstanceOf(int32_t type) const {
  return type == GetType() || type == ObjectIds::kClassObject || BaseList4D::IsInstanceOf(type);
}

int32_t BaseObject::GetRealType() const {
  // The node data decides the type where there is some; the stored type is the fallback for an
  // object without it.
  if (NodeData* d = GetNodeData()) return d->GetObjectType();
  return storedType_;
}

bool BaseObject::NodeDataCheck(int32_t kind, void* data, void* extra) const {
  NodeData* d = GetNodeData();
  return d ? d->NodeCheck(kind, data, extra) : false;
}

// A parent that is no object gives null, which is also what ends the walks up the hierarchy in the
// matrix methods.
BaseObject* BaseObject::GetUp() const { return dynamic_cast<BaseObject*>(GetParent()); }

BaseObject* BaseObject::GetDownLast() const {
  RootList2D* children = GetChildList();
  return children ? static_cast<BaseObject*>(children->GetLast()) : nullptr;
}

// ---------------------------------------------------------------------------
// Invariants between the relative, frozen and absolute values

void BaseObject::UpdateAbsolutePosition() {
  // The frozen rotation turns the relative position before the frozen position is added. With a
  // frozen position of (10, 0, 0) and no frozen rotation, (1, 2, 3) becomes (11, 2, 3). The frozen
  // scale plays no part.
  absolutePosition_ = HasFrozen() ? frozenMatrix_ * relativePosition_ + frozenPosition_ : relativePosition_;
}

void BaseObject::UpdateAbsoluteScale() {
  // Scales combine per component: frozen (2, 2, 2) with relative (3, 1, 1) gives (6, 2, 2).
  absoluteScale_ =
      (transformFlags_ & TransformFlags::kFrozenScale) ? Mul(frozenScale_, relativeScale_) : relativeScale_;
}

void BaseObject::UpdateAbsoluteRotation() {
  if (transformFlags_ & TransformFlags::kFrozenRotation) {
    // Many sets of angles describe one matrix, so the set nearest to the relative rotation is
    // picked to avoid jumps. rotMatrix_ must already match the relative rotation when this runs.
    absoluteRotation_ = NearestEquivalentAngles(
        relativeRotation_, MatrixToAngles(frozenMatrix_ * rotMatrix_, rotationOrder_), rotationOrder_);
  } else {
    absoluteRotation_ = relativeRotation_;
  }
}

// ---------------------------------------------------------------------------
// Setters

bool BaseObject::SetRelativePosition(const Vector& v) {
  // Clamping comes before the comparison, so setting the same out-of-range value twice counts as
  // no change the second time.
  const Vector c = Clamp(v);
  // A protected object also answers true, so the result does not tell whether the value was taken
  // over.
  if (IsProtected() || c == relativePosition_) return true;
  relativePosition_ = c;
  UpdateAbsolutePosition();
  // Setters just mark the matrix as stale; GetLocalMatrix rebuilds it when it is next asked for.
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetRelativeScale(const Vector& v) {
  const Vector c = Clamp(v);
  if (IsProtected() || c == relativeScale_) return true;
  relativeScale_ = c;
  UpdateAbsoluteScale();
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetRelativeRotation(const Vector& v) {
  if (IsProtected() || Clamp(v) == relativeRotation_) return true;
  // Stored unclamped: the clamped copy only decides whether anything changed.
  relativeRotation_ = v;
  // The matrix has to be renewed before UpdateAbsoluteRotation, which multiplies it with the
  // frozen one.
  rotMatrix_ = AnglesToMatrix(relativeRotation_, rotationOrder_);
  localMatrixDirty_ = 1;
  UpdateAbsoluteRotation();
  return true;
}

bool BaseObject::SetFrozenPosition(const Vector& v) {
  const Vector c = Clamp(v);
  if (IsProtected() || c == frozenPosition_) return true;
  frozenPosition_ = c;
  // The flag is brought up to date before the absolute position, whose formula depends on whether
  // something is frozen.
  if (IsZero(c))
    transformFlags_ &= ~TransformFlags::kFrozenPosition;
  else
    transformFlags_ |= TransformFlags::kFrozenPosition;
  UpdateAbsolutePosition();
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetFrozenScale(const Vector& v) {
  const Vector c = Clamp(v);
  if (IsProtected() || c == frozenScale_) return true;
  frozenScale_ = c;
  // The neutral frozen scale is (1, 1, 1), not zero. UpdateAbsoluteScale multiplies only while the
  // flag is set, so the flag must change first.
  if (c == Vector(1, 1, 1))
    transformFlags_ &= ~TransformFlags::kFrozenScale;
  else
    transformFlags_ |= TransformFlags::kFrozenScale;
  UpdateAbsoluteScale();
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetFrozenRotation(const Vector& v) {
  const Vector c = Clamp(v);
  if (IsProtected() || c == frozenRotation_) return true;
  frozenRotation_ = c;
  frozenMatrix_ = AnglesToMatrix(frozenRotation_, rotationOrder_);
  localMatrixDirty_ = 1;
  // The test is on the matrix, not the angles, so angles that yield the identity count as no
  // frozen rotation.
  if (IsIdentity(frozenMatrix_)) {
    transformFlags_ &= ~TransformFlags::kFrozenRotation;
    frozenMatrixInv_ = Matrix();
  } else {
    // The inverse is kept beside the matrix for SetAbsolutePosition, SetAbsoluteRotation and
    // SetLocalMatrix; whoever changes one has to change the other.
    frozenMatrixInv_ = MatrixInverse(frozenMatrix_);
    transformFlags_ |= TransformFlags::kFrozenRotation;
  }
  // The position is renewed along with the rotation, because the frozen matrix also turns the
  // relative position.
  if (HasFrozen()) {
    UpdateAbsolutePosition();
    absoluteRotation_ = NearestEquivalentAngles(
        relativeRotation_, MatrixToAngles(frozenMatrix_ * rotMatrix_, rotationOrder_), rotationOrder_);
  } else {
    absoluteRotation_ = relativeRotation_;
    absolutePosition_ = relativePosition_;
  }
  return true;
}

bool BaseObject::SetAbsolutePosition(const Vector& v) {
  // With nothing frozen, absolute and relative position are the same value.
  if (!HasFrozen()) return SetRelativePosition(v);
  const Vector c = Clamp(v);
  if (IsProtected() || c == absolutePosition_) return true;
  // Reverses UpdateAbsolutePosition: with (10, 0, 0) frozen and no rotation, an absolute (12, 0,
  // 0) gives a relative (2, 0, 0).
  const Vector p = frozenMatrixInv_ * (c - frozenPosition_);
  SetRelativePosition(p);
  // Keep the value set, so that reading it back answers it exactly.
  if (relativePosition_ == p) absolutePosition_ = c;
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetAbsoluteScale(const Vector& v) {
  if (!(transformFlags_ & TransformFlags::kFrozenScale)) return SetRelativeScale(v);
  if (IsProtected() || Clamp(v) == absoluteScale_) return true;
  // A frozen component of 0 cannot be divided out and gives 0. Frozen (2, 1, 0) with a wanted (6,
  // 3, 5) leads to a relative (3, 3, 0).
  const Vector s{frozenScale_.x != 0 ? v.x / frozenScale_.x : 0, frozenScale_.y != 0 ? v.y / frozenScale_.y : 0,
                 frozenScale_.z != 0 ? v.z / frozenScale_.z : 0};
  SetRelativeScale(s);
  if (relativeScale_ == s) absoluteScale_ = v;
  localMatrixDirty_ = 1;
  return true;
}

bool BaseObject::SetAbsoluteRotation(const Vector& v) {
  if (!HasFrozen()) return SetRelativeRotation(v);
  const Vector c = Clamp(v);
  if (IsProtected() || c == absoluteRotation_) return true;
  // The frozen rotation stands on the left of the product, so its inverse is applied from the left
  // too. Of the equivalent angles, those closest to the requested ones are taken.
  const Vector r = NearestEquivalentAngles(
      v, MatrixToAngles(frozenMatrixInv_ * AnglesToMatrix(v, rotationOrder_), rotationOrder_), rotationOrder_);
  SetRelativeRotation(r);
  // Keeps the requested angles instead of the recomputed ones, which could differ by rounding or
  // by full turns.
  if (relativeRotation_ == r) absoluteRotation_ = c;
  return true;
}

bool BaseObject::SetRotationOrder(int32_t order) {
  if (order == rotationOrder_ || IsProtected()) return true;
  rotationOrder_ = order;
  // The orientation stays while its angles are expressed anew: they are taken from the existing
  // matrix under the new order. Rebuilding the matrix from the old angles first would turn the
  // object.
  relativeRotation_ = MatrixToAngles(rotMatrix_, order);
  rotMatrix_ = AnglesToMatrix(relativeRotation_, order);
  localMatrixDirty_ = 1;
  UpdateAbsoluteRotation();
  return true;
}

// ---------------------------------------------------------------------------
// Matrices

Matrix BaseObject::GetLocalMatrix() {
  // The matrix is rebuilt only when marked stale. It is made from the absolute scale and position,
  // so those must be current before a setter raises the mark.
  if (localMatrixDirty_) {
    const Matrix r = (transformFlags_ & TransformFlags::kFrozenRotation) ? frozenMatrix_ * rotMatrix_ : rotMatrix_;
    // The scale multiplies the rotated axes, so it acts along the object's own directions and not
    // along those of its parent.
    localMatrix_.v1 = r.v1 * absoluteScale_.x;
    localMatrix_.v2 = r.v2 * absoluteScale_.y;
    localMatrix_.v3 = r.v3 * absoluteScale_.z;
    localMatrix_.off = absolutePosition_;
    localMatrixDirty_ = 0;
  }
  return localMatrix_;
}

Matrix BaseObject::GetGlobalMatrix() {
  Matrix m = GetLocalMatrix();
  // Parents are multiplied on from the left, nearest first. With plain offsets, a child at (1, 0,
  // 0) under a parent at (10, 0, 0) ends at (11, 0, 0). The result is not cached, so the cost
  // grows with the depth.
  for (BaseObject* up = GetUp(); up; up = up->GetUp()) m = up->GetLocalMatrix() * m;
  return m;
}

Matrix BaseObject::GetParentGlobalMatrix() {
  BaseObject* up = GetUp();
  return up ? up->GetGlobalMatrix() : Matrix();
}

bool BaseObject::SetGlobalMatrix(const Matrix& m) {
  if (IsProtected()) return true;
  BaseObject* up = GetUp();
  // The parent's global matrix is taken out from the left, which leaves the local part. A root
  // object uses the matrix as given.
  return SetLocalMatrix(up ? MatrixInverse(up->GetGlobalMatrix()) * m : m);
}

Matrix BaseObject::GetLocalMatrixUnscaled() const {
  Matrix r = (transformFlags_ & TransformFlags::kFrozenRotation) ? frozenMatrix_ * rotMatrix_ : rotMatrix_;
  r.off = absolutePosition_;
  return r;
}

Matrix BaseObject::GetGlobalMatrixUnscaled() {
  Matrix m = GetLocalMatrixUnscaled();
  for (BaseObject* up = GetUp(); up; up = up->GetUp()) m = up->GetLocalMatrixUnscaled() * m;
  // A parent's scale still moves its children, so the offset comes from the scaled chain. Under an
  // unrotated parent at the origin with scale 2, a child at (1, 0, 0) lies at (2, 0, 0), where the
  // unscaled product would say (1, 0, 0).
  m.off = GetGlobalMatrix().off;
  return m;
}

Matrix BaseObject::GetRelativeMatrix() const {
  // Uses the relative values alone and is built afresh on each call, independent of the cached
  // local matrix.
  Matrix m = rotMatrix_;
  m.v1 = m.v1 * relativeScale_.x;
  m.v2 = m.v2 * relativeScale_.y;
  m.v3 = m.v3 * relativeScale_.z;
  m.off = relativePosition_;
  return m;
}

Matrix BaseObject::GetRelativeMatrixUnscaled() const {
  Matrix m = rotMatrix_;
  m.off = relativePosition_;
  return m;
}

Matrix BaseObject::GetFrozenMatrixUnscaled() const {
  // If none of the low eight flag bits is set, the answer is a plain default matrix.
  if (!(transformFlags_ & 0xFF)) return Matrix();
  Matrix m = frozenMatrix_;
  m.off = frozenPosition_;
  return m;
}

bool BaseObject::SetLocalMatrix(const Matrix& matrix) {
  if (IsProtected()) return true;
  Matrix m = matrix;
  if (HasFrozen()) {
    // The frozen parts come off in the reverse of the order in which they were applied: position,
    // then rotation, then scale.
    m.off = m.off - frozenPosition_;
    m = frozenMatrixInv_ * m;
    // A frozen scale component of 0 leaves its axis undivided, which avoids a division by zero.
    if (frozenScale_.x != 0) m.v1 = m.v1 / frozenScale_.x;
    if (frozenScale_.y != 0) m.v2 = m.v2 / frozenScale_.y;
    if (frozenScale_.z != 0) m.v3 = m.v3 / frozenScale_.z;
  }
  return SetRelativeMatrix(m);
}

bool BaseObject::SetRelativeMatrix(const Matrix& matrix) {
  if (IsProtected()) return true;
  Matrix m = matrix;
  relativePosition_ = m.off;
  // Lengths carry no sign, so a mirrored axis cannot be seen from them. The steps below put signs
  // back.
  double sx = Length(m.v1), sy = Length(m.v2), sz = Length(m.v3);
  // An object whose scale was (0, 0, 0) offers no signs to keep, and its rotation is reset to zero
  // instead of being derived.
  const bool hadScale = !IsZero(relativeScale_);
  if (hadScale) {
    // Keep the signs the object had, and a left-handed set of axes as a
    // mirrored y axis.
    if (relativeScale_.z < 0) {
      // The sign moves from the axis into the scale. With an old scale of (-1, 1, 1) and axes (-2,
      // 0, 0), (0, 2, 0), (0, 0, 2), the matching step for x gives a scale of (-2, 2, 2) and no
      // rotation.
      sz = -sz;
      m.v3 = m.v3 * -1.0;
    }
    if (relativeScale_.x < 0) {
      sx = -sx;
      m.v1 = m.v1 * -1.0;
    }
    // A negative product means that the axes are still left-handed, which no rotation can express.
    // From an old scale of (1, 1, 1), a matrix mirrored in x becomes a y scale of -1 with a half
    // turn about z.
    if (Dot(m.v1, Cross(m.v2, m.v3)) < 0) {
      sy = -sy;
      m.v2 = m.v2 * -1.0;
    }
    Matrix axes;
    // The angles must come from a pure rotation, so the lengths, already saved in sx, sy and sz,
    // are removed first.
    axes.v1 = Normalize(m.v1);
    axes.v2 = Normalize(m.v2);
    axes.v3 = Normalize(m.v3);
    relativeRotation_ =
        NearestEquivalentAngles(relativeRotation_, MatrixToAngles(axes, rotationOrder_), rotationOrder_);
  } else {
    relativeRotation_ = Vector(0, 0, 0);
  }
  relativeScale_ = Vector(sx, sy, sz);
  // The rotation matrix is made from the stored angles and not from the axes, so both agree. This
  // must precede the updates below, which read it.
  rotMatrix_ = IsZero(relativeScale_) ? Matrix() : AnglesToMatrix(relativeRotation_, rotationOrder_);
  UpdateAbsolutePosition();
  UpdateAbsoluteRotation();
  UpdateAbsoluteScale();
  localMatrixDirty_ = 1;
  return true;
}

void BaseObject::CopyMatrixTo(BaseObject* dest) const {
  if (!dest) return;
  // The fields are assigned directly and not through the setters, which would recompute values
  // halfway through and refuse a protected destination.
  dest->rotMatrix_ = rotMatrix_;
  dest->frozenMatrix_ = frozenMatrix_;
  dest->frozenMatrixInv_ = frozenMatrixInv_;
  dest->transformFlags_ = transformFlags_;
  dest->relativePosition_ = relativePosition_;
  dest->relativeRotation_ = relativeRotation_;
  dest->relativeScale_ = relativeScale_;
  dest->frozenPosition_ = frozenPosition_;
  dest->frozenRotation_ = frozenRotation_;
  dest->frozenScale_ = frozenScale_;
  dest->absolutePosition_ = absolutePosition_;
  dest->absoluteRotation_ = absoluteRotation_;
  dest->absoluteScale_ = absoluteScale_;
  dest->rotationOrder_ = rotationOrder_;
  // The cached matrix is not copied; the destination rebuilds it from the values above.
  dest->localMatrixDirty_ = 1;
}

// ---------------------------------------------------------------------------
// Modes and colour

bool BaseObject::GetDeformMode() const {
  const int32_t t = GetType();
  // Polygon, camera and null objects report true whatever disabled_ holds.
  if (t == ObjectIds::kTypePolygonObject || t == ObjectIds::kTypeCameraObject || t == ObjectIds::kTypeNullObject)
    return true;
  return disabled_ == 0;
}

bool BaseObject::SetDeformMode(bool on) {
  disabled_ = on ? 0 : 1;
  return disabled_ != 0;
}

void BaseObject::GetColorProperties(ObjectColorProperties* out) const {
  if (!out) return;
  out->colorMode = colorMode_;
  out->color = color_;
  out->colorFlag = colorFlag_;
}

void BaseObject::SetColorProperties(const ObjectColorProperties* in) {
  if (!in) return;
  colorMode_ = in->colorMode;
  color_ = in->color;
  colorFlag_ = in->colorFlag;
}

// ---------------------------------------------------------------------------
// Parameters

bool BaseObject::GetParameter(const ParamPath& id, GeData* out) {
  if (!out) return false;
  if (NodeData* d = GetNodeData()) {
    // Node data gets the first say and can answer an id itself; the fields below serve what it
    // leaves open.
    if (d->GetParameter(id, out)) return true;
  }
  // The first level selects the parameter and the second one a component, with 0 for the whole
  // vector.
  const int32_t first = id.GetLevel(0).id;
  const int32_t second = id.GetLevel(1).id;
  switch (first) {
    case 901: out->SetInt(editorMode_); return true;
    case 902: out->SetInt(renderMode_); return true;
    case 903: return AnswerVector(relativePosition_, second, out);
    case 904: return AnswerVector(relativeRotation_, second, out);
    case 905: return AnswerVector(relativeScale_, second, out);
    case 906: out->SetInt(GetDeformMode() ? 1 : 0); return true;
    case 907: out->SetInt(colorMode_); return true;
    case 908: {
      // The colour is answered as stored, then held to the displayable range.
      const bool answered = AnswerVector(color_, second, out);
      // Reading therefore changes the object: a stored red of 1.5 is answered as 1.5 once and as
      // 1.0 from then on.
      color_ = {std::clamp(color_.x, 0.0, 1.0), std::clamp(color_.y, 0.0, 1.0), std::clamp(color_.z, 0.0, 1.0)};
      return answered;
    }
    case 909: out->SetInt(colorFlag_); return true;
    // Worked out from the whole parent chain at each request, unlike the local positions, which
    // are stored.
    case 910: return AnswerVector(GetGlobalMatrix().off, second, out);
    case 911:
      // The global angles are chosen nearest to the relative rotation, so they do not jump between
      // equivalent sets. SetParameter uses the same expression as its starting point.
      return AnswerVector(
          NearestEquivalentAngles(relativeRotation_, MatrixToAngles(GetGlobalMatrix(), rotationOrder_), rotationOrder_),
          second, out);
    case 912: return AnswerVector(altColor_, second, out);
    case 913: out->SetInt(altColorMode_); return true;
    case 917: return AnswerVector(frozenPosition_, second, out);
    case 918: return AnswerVector(frozenRotation_, second, out);
    case 919: return AnswerVector(frozenScale_, second, out);
    case 925: return AnswerVector(absolutePosition_, second, out);
    case 926: return AnswerVector(absoluteRotation_, second, out);
    case 927: return AnswerVector(absoluteScale_, second, out);
    case 928: out->SetInt(rotationOrder_); return true;
    default: return BaseList4D::GetParameter(id, out);
  }
}

bool BaseObject::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  const int32_t second = id.GetLevel(1).id;
  const bool whole = second == 0;
  const bool component = second == 1000 || second == 1001 || second == 1002;
  // The new vector for a parameter whose current value is `current`: the
  // whole value, one component replaced, or (0,0,0) for another level.
  auto compose = [&](const Vector& current) {
    if (whole) return value.GetVector();
    Vector v = current;
    if (component && ReplaceComponent(&v, second, value.GetFloat())) return v;
    return Vector(0, 0, 0);
  };
  switch (first) {
    case 901: editorMode_ = value.GetIntValue(); return true;
    case 902: renderMode_ = value.GetIntValue(); return true;
    // The transform cases go through the setters, which keep the derived values and matrices in
    // step. Setting component 1001 to 5 on a position of (1, 2, 3) passes (1, 5, 3).
    case 903: return SetRelativePosition(compose(relativePosition_));
    case 904: return SetRelativeRotation(compose(relativeRotation_));
    case 905: return SetRelativeScale(compose(relativeScale_));
    case 917: return SetFrozenPosition(compose(frozenPosition_));
    case 918: return SetFrozenRotation(compose(frozenRotation_));
    case 919: return SetFrozenScale(compose(frozenScale_));
    case 925: return SetAbsolutePosition(compose(absolutePosition_));
    case 926: return SetAbsoluteRotation(compose(absoluteRotation_));
    case 927: return SetAbsoluteScale(compose(absoluteScale_));
    // Stored the other way round: a value other than 0 means enabled and clears disabled_.
    case 906: disabled_ = value.GetIntValue() ? 0 : 1; return true;
    case 907: colorMode_ = value.GetIntValue(); return true;
    case 908:
      // A second level that is neither 0 nor a component leaves the colour alone, while the
      // transform cases would be given (0, 0, 0).
      if (whole || component) color_ = compose(color_);
      return true;
    case 909: colorFlag_ = value.GetIntValue() ? 1 : 0; return true;
    case 912:
      if (whole || component) altColor_ = compose(altColor_);
      return true;
    case 913: altColorMode_ = value.GetIntValue(); return true;
    case 928: return SetRotationOrder(value.GetIntValue());
    case 910: {
      // Without a parent the global position is the absolute one.
      if (!GetUp()) return SetAbsolutePosition(compose(absolutePosition_));
      const Matrix p = GetParentGlobalMatrix();
      // The component is replaced in global space and the result brought back. With the parent at
      // (10, 0, 0) and an absolute (1, 2, 3), the global position is (11, 2, 3); setting x to 15
      // gives (15, 2, 3) and a new absolute (5, 2, 3).
      const Vector g = compose(p * absolutePosition_);
      return SetAbsolutePosition(MatrixInverse(p) * g);
    }
    case 911: {
      if (!GetUp()) return SetAbsoluteRotation(compose(absoluteRotation_));
      const Matrix p = GetParentGlobalMatrix();
      // The same value GetParameter answers, so replacing one angle leaves the other two as they
      // were read.
      const Vector current =
          NearestEquivalentAngles(relativeRotation_, MatrixToAngles(GetGlobalMatrix(), rotationOrder_), rotationOrder_);
      const Vector r = compose(current);
      return SetAbsoluteRotation(
          MatrixToAngles(MatrixInverse(p) * AnglesToMatrix(r, rotationOrder_), rotationOrder_));
    }
    default: return BaseList4D::SetParameter(id, value);
  }
}

// ---------------------------------------------------------------------------
// Tags

BaseTag* BaseList2D::FindTag(int32_t type, int32_t nr) const {
  // Declared for general nodes, but a node that is no object has no tags here and answers null.
  const auto* object = dynamic_cast<const BaseObject*>(this);
  if (!object) return nullptr;
  // The count goes down just for tags of the wanted type, so nr is an index among those: 0 answers
  // the first match and 1 the second.
  for (GeListNode* t = object->GetFirstTag(); t; t = t->GetNext()) {
    // Plug-in tags answer their plug-in id as type.
    if (t->GetType() == type && nr-- == 0) return static_cast<BaseTag*>(t);
  }
  return nullptr;
}

BaseTag* BaseList2D::CreateTag(int32_t type, BaseTag* pred) {
  auto* object = dynamic_cast<BaseObject*>(this);
  if (!object) return nullptr;
  BaseTag* tag = AllocTag(type);
  if (!tag) return nullptr;
  // Inserting can delete an existing tag of the same type, pred included, so pred must not be used
  // after this call.
  object->InsertTag(tag, pred);
  tag->SetDocument(GetDocument());
  // The defaults depend on the type of the object that carries the tag.
  if (type == TextureTagIds::kType) ApplyTextureTagDefaults(static_cast<TextureTag*>(tag), GetType());
  return tag;
}

void BaseObject::InsertTag(BaseTag* tag, BaseTag* pred) {
  if (!tag) return;
  const int32_t type = tag->GetType();
  // A tag with this info bit set may occur repeatedly on an object; without it, the tag being
  // inserted replaces the one of its type.
  if (!(tag->GetInfo() & 2)) {
    // One tag of this kind per object.
    if (pred && pred->GetType() == type) {
      BaseTag* old = pred;
      DeleteObj(old);
      // The tag just deleted can no longer serve as a position, so the new one goes to the front.
      pred = nullptr;
    } else {
      for (GeListNode* t = tags_.GetFirst(); t;) {
        GeListNode* next = t->GetNext();
        // The tag may already be in this list and merely be moving, so it must not delete itself.
        if (t != tag && t->GetType() == type) {
          if (t == pred) pred = nullptr;
          GeListNode::Unlink(t);
          DeleteObj(t);
        }
        t = next;
      }
    }
  }
  // Taking the tag out of its present list first allows it to be moved within an object or over
  // from another one.
  GeListNode::Unlink(tag);
  // A predecessor from a different object is no valid position here; the tag then becomes the
  // first.
  if (pred && pred->GetList() == &tags_)
    tags_.InsertAfter(tag, pred);
  else
    tags_.InsertFirst(tag);
  tag->SetOwningObject(this);
}

void BaseObject::DeleteTag(int32_t type, int32_t nr) {
  if (BaseTag* tag = FindTag(type, nr)) {
    // Unlinked before deletion so that the list holds no pointer to it. If there is no such tag,
    // nothing happens.
    GeListNode::Unlink(tag);
    DeleteObj(tag);
  }
}

BaseTag* NodeData::GetTag(int32_t type) const {
  BaseList2D* node = GetNode();
  // Data without a node, or on a node that is no object, answers null.
  return node && node->IsInstanceOf(ObjectIds::kClassObject) ? node->FindTag(type, 0) : nullptr;
}

BaseTag* NodeData::MakeTag(int32_t type) {
  BaseList2D* node = GetNode();
  return node && node->IsInstanceOf(ObjectIds::kClassObject) ? node->CreateTag(type, nullptr) : nullptr;
}

// ---------------------------------------------------------------------------
// Caches

BaseObject* BaseObject::GetDeformCache() const {
  // The cache is a list that the object owns; callers get its first object, or null without a
  // list.
  return deformCache_ ? static_cast<BaseObject*>(deformCache_->GetFirst()) : nullptr;
}

BaseObject* BaseObject::GetCache() const { return cache_ ? static_cast<BaseObject*>(cache_->GetFirst()) : nullptr; }

void BaseObject::SetDeformCache(RootObject* list) {
  // The object takes over the new list and deletes the old one. Passing the present list again is
  // harmless because of the comparison, and null clears the cache.
  if (deformCache_ && deformCache_ != list) DeleteObj(deformCache_);
  deformCache_ = list;
}

void BaseObject::SetCache(RootObject* list) {
  if (cache_ && cache_ != list) DeleteObj(cache_);
  cache_ = list;
}

// ---------------------------------------------------------------------------
// Copying and cloning

bool BaseObject::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseObject*>(dest);
  if (!d) return false;
  if (d->GetType() != GetType() && !GetNodeData()) DebugStop(__LINE__, kSource);
  if (NodeData* own = GetNodeData()) {
    // The destination's own node data is dropped, and fresh data of the source's kind is made for
    // it, so the two objects do not share one instance.
    d->SetType(BaseList2D::GetType());
    d->SetNodeData(nullptr);
    bool handled = false;
    NodeData* copy = AllocObjectNodeData(GetType(), &handled, d);
    if (!copy) return false;
    // Node and data are connected in both directions before Init, which receives the object as
    // well.
    copy->SetNode(d);
    d->SetNodeData(copy);
    if (!copy->Init(d)) {
      // Data whose Init failed is detached again, so the destination is not left running on it.
      d->SetNodeData(nullptr);
      return false;
    }
    if (!own->CopyTo(copy, flags, trans)) return false;
  } else if (!CopyRawBlockTo(d)) {
    return false;
  }
  if (!BaseList4D::CopyTo(dest, flags, trans)) return false;
  if (!(flags & ObjectIds::kCopyNoTags)) {
    if (!tags_.CopyNodeTo(&d->tags_, flags, trans)) return false;
    // The copied tags must name the new object as their owner, not the source.
    for (GeListNode* t = d->tags_.GetFirst(); t; t = t->GetNext()) static_cast<BaseTag*>(t)->SetOwningObject(d);
  }
  d->colorMode_ = colorMode_;
  d->color_ = color_;
  d->colorFlag_ = colorFlag_;
  d->altColor_ = altColor_;
  d->altColorMode_ = altColorMode_;
  d->editorMode_ = editorMode_;
  d->renderMode_ = renderMode_;
  d->disabled_ = disabled_;
  d->storedMatrix_ = storedMatrix_;
  d->transformFlags_ = transformFlags_;
  d->storedType_ = storedType_;
  // Carries over the transform as a finished set and marks the local matrix of the copy as stale.
  CopyMatrixTo(d);
  return true;
}

GeListNode* BaseObject::GetClone(int32_t flags, TransArray* trans) {
  BaseObject* clone = AllocListElementByType(BaseList2D::GetType());
  if (!clone) return nullptr;
  // A new object may arrive with tags of its own. They are removed first so that they do not mix
  // with the copied ones, and with kCopyNoTags the clone then has none.
  for (GeListNode* t = clone->tags_.GetFirst(); t;) {
    GeListNode* next = t->GetNext();
    GeListNode::Unlink(t);
    DeleteObj(t);
    t = next;
  }
  if (!CopyNodeTo(clone, flags, trans)) {
    // Deleting the clone also removes the tags and caches it has gathered, through the destructor.
    DeleteObj(clone);
    return nullptr;
  }
  if (!(flags & kCopyNoChildren)) {
    // Remembers the copy inserted last, so the next one goes behind it and the children keep their
    // order.
    BaseObject* last = nullptr;
    for (BaseObject* child = GetDown(); child; child = child->GetNext()) {
      GeListNode* copy = child->GetClone(flags, trans);
      if (!copy) {
        // One child that cannot be cloned gives up the whole clone; a partial hierarchy is not
        // returned.
        DeleteObj(clone);
        return nullptr;
      }
      if (!last)
        GeListNode::InsertAsFirstChild(copy, clone);
      else
        GeListNode::InsertAfter(copy, last);
      last = static_cast<BaseObject*>(copy);
    }
  }
  return clone;
}

}  // namespace Tessera
