/*
 * Reads and writes object matrices through the host and moves drawing objects by a matrix. A world
 * matrix is built by climbing from one enclosing plug-in object to the next, and SetWorldMatrix
 * removes that outer part before it stores. TransformObject picks a rule by type number; groups
 * lead back into it through TransformMembers, and types without a rule of their own end in
 * TransformPlaced.
 */
#include "ObjectTransform.h"

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Trace.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDLocus2DObj;
using YDFC::YDObjects::YDLocus3DObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectIterator;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace Shelving {

namespace {
constexpr int16_t kLayerType = 31;
constexpr int16_t kParametricType = 86;
constexpr int16_t kLocus3DType = 9;
constexpr int16_t kGroupType = 11;
constexpr int16_t kLocus2DType = 17;
constexpr int16_t kPolygon3DType = 25;
constexpr int16_t kEntityMatrixType = 95;

// Type 0 stands for a null handle or a missing host link as well, and TransformObject leaves such
// objects alone.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
}  // namespace

RJTransformMatrix RJObjectWithMatrix::GetMatrix() const {
  TransformMatrix m{};
  if (fHandle && gSDK) {
    gSDK->GetObjectMatrix(fHandle, m);
    return RJTransformMatrix(YDTransformMatrix(m));
  }
  return RJTransformMatrix();
}

KDObjectHandle RJObjectWithMatrix::FindEnclosingParametric() const {
  if (!fHandle || !gSDK) return nullptr;
  // Containers of other types, groups among them, are climbed through, so their matrices do not
  // enter the world matrix.
  for (KDObjectHandle c = gSDK->GetParentObject(fHandle); c; c = gSDK->GetParentObject(c)) {
    const int16_t type = TypeOf(c);
    if (type == kParametricType) return c;
    if (type == kLayerType) return nullptr;
  }
  return nullptr;
}

RJTransformMatrix RJObjectWithMatrix::GetWorldMatrix() const {
  RJTransformMatrix m = GetMatrix();
  // The recursion brings in the further levels: for A in B in C the result is A * (B * C), with
  // the object's own matrix on the left because it acts first.
  if (KDObjectHandle outer = FindEnclosingParametric()) m = RJTransformMatrix(m * RJObjectWithMatrix(outer).GetWorldMatrix());
  return m;
}

void RJObjectWithMatrix::SetWorldMatrix(const RJTransformMatrix& world) {
  RJTransformMatrix m = world;
  // The host stores the object's own matrix, so the outer part must come out first: for a world
  // shift of 130 inside an outer shift of 100, the stored shift has to be 30.
  if (KDObjectHandle outer = FindEnclosingParametric()) m.MakeRelativeTo(RJObjectWithMatrix(outer).GetWorldMatrix());
  SetMatrix(m);
}

void RJObjectWithMatrix::SetMatrix(const RJTransformMatrix& m) {
  if (fHandle && gSDK) gSDK->SetObjectMatrix(fHandle, *m.GetHostMatrix());
}

// Builds on the present matrix, so applying the same m twice moves the object twice.
void RJObjectWithMatrix::ApplyMatrix(const RJTransformMatrix& m) { SetMatrix(RJTransformMatrix(GetMatrix() * m)); }

void TransformObject(KDObjectHandle object, const RJTransformMatrix& m) { TransformObject(object, m, TXStringArray()); }

void TransformObject(KDObjectHandle object, const RJTransformMatrix& m, const TXStringArray& excluded) {
  switch (TypeOf(object)) {
    case 0:
      return;
    case kLocus3DType:
      // The offset replaces the old position and is not added to it. For an offset of (10, 20, 5)
      // a 3D locus lands exactly there and a 2D locus at (10, 20).
      YDLocus3DObj(object).SetPosition(m.GetOffset());
      return;
    case kGroupType:
      // The exclusions travel along, so an excluded plug-in object stays put at any depth of
      // nested groups.
      TransformMembers(object, m, excluded);
      return;
    case kLocus2DType: {
      const YDPoint3D offset = m.GetOffset();
      YDLocus2DObj(object).SetPosition(YDPoint2D(offset.x, offset.y));
      return;
    }
    case kPolygon3DType:
      YDPolygon3DObj(object).ApplyEntityMatrix(m);
      return;
    case kEntityMatrixType:
      // These objects take the matrix itself as their entity matrix.
      if (gSDK) gSDK->SetEntityMatrix(object, *m.GetHostMatrix());
      return;
    default:
      TransformPlaced(object, m, excluded);
  }
}

void TransformMembers(KDObjectHandle container, const RJTransformMatrix& m, const TXStringArray& excluded) {
  if (!container) return;
  for (YDObjectIterator it = YDGroupObj(container).GetMemberIterator(); KDObjectHandle member = it.GetHandle();
       it.Next())
    TransformObject(member, m, excluded);
}

void TransformPlaced(KDObjectHandle object, const RJTransformMatrix& m, const TXStringArray& excluded) {
  if (!object) return;
  if (TypeOf(object) == kParametricType) {
    const TXString name = YDParametricObj(object).GetParametricName();
    // Names are compared for plug-in objects only, and a hit returns before anything is changed.
    for (size_t i = 0; i < excluded.GetSize(); ++i)
      if (name.EqualNoCase(excluded.GetAt(i))) return;
  }
  RJObjectWithMatrix(object).ApplyMatrix(m);
}

std::vector<KDObjectHandle> SymbolResourcesOfCurrentDocument::GetHandles() const {
  std::vector<KDObjectHandle> handles;
  // The count is read again after each entry.
  for (int64_t i = 0; i < GetCount(); ++i) handles.push_back(GetResource(i));
  return handles;
}

void RJStopWatch::Restart(const TXString& label, const TXString& prefix) {
  fLabel = label;
  fPrefix = prefix;
  // Tick is virtual, so a derived clock is used here. The elapsed time of the last lap stays
  // readable until the next Lap or Report.
  fStart = Tick();
}

int32_t RJStopWatch::Lap() {
  // The start is not moved, so laps add up: started at 1000, laps at 1250 and 1400 give 250 and
  // 400.
  fElapsed = Tick() - fStart;
  return fElapsed;
}

void RJStopWatch::Report() {
  fElapsed = Tick() - fStart;
  // Elapsed time is in whole milliseconds, and the product is ten times that number: 0 is dropped,
  // while 1 ms gives 10 and is written.
  if (fElapsed / 1000.0 * 10000 <= 1) return;
  CFormatString format(TXString("%s%s: %.5f s"));
  format << fPrefix << fLabel << fElapsed / 1000.0;
  const TXString text = format.Format();
  Trace(4, "%s", text.GetStdString().c_str());
}

}  // namespace Shelving
