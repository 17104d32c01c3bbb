// Symbol definitions, extrudes, solids and document-wide queries.
#include "ydfc/objects/YDExtrudeObj.h"

#include <cfloat>
#include <cmath>

#include "ObjectsHost.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDDocument.h"
#include "ydfc/objects/YDSymbolDefObj.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
int16_t ShortVariable(KDObjectHandle h, int16_t n) {
  TaggedValueRecord v;
  ReadVariable(h, n, v);
  return ShortOf(v);
}
}  // namespace

// Symbol definitions.
// Two texts differ on the handle constructor of the symbol definition
// wrapper: the data tool's callers read that it wraps the definition of an
// instance or a definition, the wrapper's own text that it wraps the handle
// it is given. The wrapper's text defines it: an instance stays an instance
// (callers pass definitions).
YDSymbolDefObj::YDSymbolDefObj(const TXString& name) : YDGroupObj(NoObject{}) {
  // An existing symbol definition of this name is reused; a new one is requested when the name
  // finds nothing or an object of another type.
  fHandle = JD_GetNamedObject(gHostCallBack, name);
  if (TypeOf(fHandle) != kTypeSymbolDef) fHandle = JD_CreateSymbolDefinition(gHostCallBack, name);
}
YDGroupObj YDSymbolDefObj::DuplicateAsGroup() const {
  YDGroupObj group;
  for (YDObjectIterator it = GetMemberIterator(); KDObjectHandle member = it.GetHandle(); it.Next()) {
    KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, member);
    if (TypeOf(copy) != 0) group.AddObject(copy);
  }
  return group;
}
int16_t YDSymbolDefObj::GetVariable125() const { return ShortVariable(fHandle, 125); }
int16_t YDSymbolDefObj::GetVariable126() const { return ShortVariable(fHandle, 126); }
bool YDSymbolDefObj::SetVariable125(int16_t value) {
  TaggedValueRecord v = RecordOf(kTaggedShort, value);
  return JD_SetObjectVariable(gHostCallBack, fHandle, 125, &v);
}
bool YDSymbolDefObj::SetVariable126(int16_t value) {
  TaggedValueRecord v = RecordOf(kTaggedShort, value);
  return JD_SetObjectVariable(gHostCallBack, fHandle, 126, &v);
}
bool YDSymbolDefObj::GetVariable127() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 127, v);
  return BoolOf(v);
}
bool YDSymbolDefObj::SetVariable127(bool value) {
  TaggedValueRecord v = RecordOf<uint8_t>(kTaggedBool, value ? 1 : 0);
  return JD_SetObjectVariable(gHostCallBack, fHandle, 127, &v);
}
int32_t YDSymbolDefObj::GetDefNumber() const { return YD_SDK(0, GetSymbolDefNumber(fHandle)); }
void YDSymbolDefObj::Routine274() { JD_Routine274(gHostCallBack, fHandle); }
int16_t YDSymbolDefObj::Routine312() const { return JD_Routine312(gHostCallBack, fHandle); }
bool YDSymbolDefObj::Routine355() const { return JD_Routine355(gHostCallBack, fHandle); }
KDObjectHandle YDSymbolDefObj::Routine273() { return JD_Routine273(gHostCallBack); }
bool YDSymbolDefObj::IsSymbolDefObject(KDObjectHandle h) { return TypeOf(h) == kTypeSymbolDef; }
int32_t YDSymbolDefObj::GetPluginStyleKind() const {
  return fHandle ? YD_SDK(int32_t(0), GetPluginStyleKind(fHandle)) : 0;
}
bool YDSymbolDefObj::IsSymbolDefName(const TXString& name) {
  return TypeOf(JD_GetNamedObject(gHostCallBack, name)) == kTypeSymbolDef;
}

// Extrudes.
namespace {
bool IsPolygonLike(KDObjectHandle h) { return YDPolygon2DObj::IsPolygon2DObject(h); }
KDObjectHandle Extrude(double bottom, double top) { return JD_CreateExtrude(gHostCallBack, bottom, top); }
// A polygon-like profile: the object itself, or a new polygon made from it.
KDObjectHandle PolygonLike(KDObjectHandle profile) {
  return IsPolygonLike(profile) ? profile : YD_SDK(KDObjectHandle(nullptr), ConvertToPolygon(profile, false));
}
}  // namespace

void YDExtrudeObj::AdoptProfile(KDObjectHandle profile) {
  // fHandle must already be the extrude here, and it is the given profile object itself that goes
  // in, not a copy.
  JD_AddObjectToContainer(gHostCallBack, profile, fHandle);
  fProfile = std::make_unique<YDPolygon2DObj>(profile);
}

YDExtrudeObj::YDExtrudeObj(const YDPolygon2D& profile, double height) : YDObject(Extrude(0, height)) {
  AdoptProfile(YDPolygon2DObj(profile).GetHandle());
}
// The host takes bottom and top, not a height: bottom 100 and height 50 become 100 and 150.
YDExtrudeObj::YDExtrudeObj(const YDPolygon2D& profile, double bottom, double height)
    : YDObject(Extrude(bottom, bottom + height)) {
  AdoptProfile(YDPolygon2DObj(profile).GetHandle());
}

YDExtrudeObj::YDExtrudeObj(const YDPolygon3D& polygon, double height) {
  YDTransformMatrix frame;
  // Only the plane matrix is taken from the reversed copy; the vertices below are still read from
  // the given polygon in their own order.
  if (polygon.IsClockwise()) {
    YDPolygon3D reversed(polygon);
    reversed.Reverse();
    reversed.GetPlaneMatrix(frame);
  } else {
    polygon.GetPlaneMatrix(frame);
  }
  YDPolygon2D profile;
  for (size_t i = 0; i < polygon.GetVertexCount(); ++i) {
    // In the frame of its own plane a vertex needs only x and y; SetEntityMatrix at the end puts
    // the flat profile back in space.
    YDPoint3D q = frame.InverseTransformPoint(polygon.GetVertexAt(i));
    profile.AddVertex(q.x, q.y, Math::kVertexCorner, 0);
  }
  fHandle = Extrude(0, height);
  AdoptProfile(YDPolygon2DObj(profile).GetHandle());
  SetEntityMatrix(frame);
}

YDExtrudeObj::YDExtrudeObj(KDObjectHandle profile, double bottom, double height)
    : YDObject(Extrude(bottom, bottom + height)) {
  AdoptProfile(PolygonLike(profile));
}

namespace {
void AlongVector(YDExtrudeObj& extrude, const YDPoint3D& start, const YDPoint3D& end, const YDPoint3D* up) {
  YDTransformMatrix frame;
  frame.SetOffset(start);
  if (up) {
    // The path gives w, up cross w gives u, and w cross u completes a right-handed frame: path (0,
    // 0, 1) with up (0, 1, 0) gives u (1, 0, 0) and v (0, 1, 0). The vector up must not be
    // parallel to the path, as the first cross product would then be zero.
    YDPoint3D w = (end - start).GetNormalized();
    YDPoint3D u = up->CrossProduct(w).GetNormalized();
    frame.SetUVector(u);
    frame.SetVVector(w.CrossProduct(u));
    frame.SetWVector(w);
  } else {
    YDPoint3D d = (end - start).GetNormalized();
    // World Z serves as the reference here, so a vertical path must be left out: its cross product
    // with Z is zero. The matrix then keeps its initial axes. A path along (1, 0, 0) gives u (0,
    // -1, 0) and v (0, 0, -1).
    if (YDPoint3D(d.x, d.y, std::fabs(d.z)).DistanceTo(YDPoint3D(0, 0, 1)) >= 1e-7) {
      YDPoint3D u = d.CrossProduct(YDPoint3D(0, 0, 1)).GetNormalized();
      frame.SetUVector(u);
      frame.SetVVector(d.CrossProduct(u));
      frame.SetWVector(d);
    }
  }
  extrude.SetEntityMatrix(frame);
  JD_ResetObject(gHostCallBack, extrude.GetHandle());
}
}  // namespace

YDExtrudeObj::YDExtrudeObj(KDObjectHandle profile, const YDPoint3D& start, const YDPoint3D& end)
    : YDObject(Extrude(0, start.DistanceTo(end))) {
  AdoptProfile(PolygonLike(profile));
  AlongVector(*this, start, end, nullptr);
}
YDExtrudeObj::YDExtrudeObj(KDObjectHandle profile, const YDPoint3D& start, const YDPoint3D& end, const YDPoint3D& up)
    : YDObject(Extrude(0, start.DistanceTo(end))) {
  AdoptProfile(PolygonLike(profile));
  AlongVector(*this, start, end, &up);
}

YDExtrudeObj::YDExtrudeObj(KDObjectHandle extrude) : YDObject(extrude) {
  KDObjectHandle profile = JD_FirstMemberObject(gHostCallBack, extrude);
  if (profile && !IsPolygonLike(profile)) {
    // A first member that is not polygon-like is converted, and the resulting polygon belongs to
    // this wrapper until Release deletes it.
    profile = JD_ConvertToPolygon(gHostCallBack, profile, true);
    fOwnsTempProfile = profile != nullptr;
  }
  if (profile) fProfile = std::make_unique<YDPolygon2DObj>(profile);
}
YDExtrudeObj::YDExtrudeObj(const YDExtrudeObj& other) : YDObject(other) {
  if (other.fProfile) fProfile = std::make_unique<YDPolygon2DObj>(*other.fProfile);
}
YDExtrudeObj& YDExtrudeObj::operator=(const YDExtrudeObj& other) {
  // Release would drop the profile of other as well if both were the same object, so
  // self-assignment must leave first.
  if (this == &other) return *this;
  Release();
  YDObject::operator=(other);
  if (other.fProfile) fProfile = std::make_unique<YDPolygon2DObj>(*other.fProfile);
  return *this;
}
void YDExtrudeObj::Release() {
  // Only a polygon this wrapper had converted for itself is deleted; a profile that is a member of
  // the extrude is left alone. The flag is then cleared, so a second call does nothing.
  if (fOwnsTempProfile && fProfile) JD_DeleteObject(gHostCallBack, fProfile->GetHandle(), false);
  fOwnsTempProfile = false;
  fProfile.reset();
}
YDExtrudeObj::~YDExtrudeObj() { Release(); }

void YDExtrudeObj::SetProfile(KDObjectHandle profile) {
  if (!fHandle || !profile) return;
  Release();
  std::vector<KDObjectHandle> old;
  // The members are gathered before the first deletion because the walk needs each object to find
  // the next. The new profile is skipped, so a current member can be passed in and survives.
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, fHandle); m; m = JD_NextObject(gHostCallBack, m))
    if (m != profile) old.push_back(m);
  for (KDObjectHandle m : old) JD_DeleteObject(gHostCallBack, m, false);
  AdoptProfile(profile);
  JD_ResetObject(gHostCallBack, fHandle);
}

double YDExtrudeObj::GetBottomAndHeight(double& bottom, double& height) const {
  double top = 0;
  bottom = 0;
  JD_GetExtrudeValues(gHostCallBack, fHandle, &bottom, &top);
  // The host keeps bottom and top; the height is their difference, so 100 and 150 give 50. It is
  // both returned and written to the reference.
  height = top - bottom;
  return height;
}
double YDExtrudeObj::GetBottom() const {
  double bottom, height;
  GetBottomAndHeight(bottom, height);
  return bottom;
}
double YDExtrudeObj::GetHeight() const {
  double bottom, height;
  return GetBottomAndHeight(bottom, height);
}
void YDExtrudeObj::SetHeight(double height) {
  double bottom = GetBottom();
  JD_SetExtrudeValues(gHostCallBack, fHandle, bottom, bottom + height);
}
void YDExtrudeObj::SetBottomAndHeight(double bottom, double height) {
  JD_SetExtrudeValues(gHostCallBack, fHandle, bottom, bottom + height);
}
void YDExtrudeObj::SetBottom(double bottom) {
  double b, height;
  // The height is kept, so the top moves along: from 0 and 50, a new bottom of 20 gives 20 and 70.
  GetBottomAndHeight(b, height);
  JD_SetExtrudeValues(gHostCallBack, fHandle, bottom, height + bottom);
}
namespace {
// The host's conversion makes a new object beside the one converted; the
// polyline takes that one's place, which goes, so that an extrusion keeps a
// single profile and no plain copy of a hole stays behind.
void ToPolylineInPlace(YDPolygon2DObj& polygon) {
  // The handle is noted first because the conversion can switch the wrapper to a new object. With
  // a null or unchanged handle afterwards nothing is deleted.
  const KDObjectHandle before = polygon.GetHandle();
  polygon.ConvertToPolyline();
  const KDObjectHandle after = polygon.GetHandle();
  if (after && after != before) JD_DeleteObject(gHostCallBack, before, false);
}
}  // namespace
void YDExtrudeObj::AddHole(const YDPolygon2D& hole) {
  if (!fProfile) return;
  YDPolygon2DObj made(hole);
  AddHole(made.GetHandle());
}
void YDExtrudeObj::AddHole(KDObjectHandle hole) {
  if (!fProfile || !IsPolygonLike(hole)) return;
  ToPolylineInPlace(*fProfile);
  YDPolygon2DObj given(hole);
  ToPolylineInPlace(given);
  if (fProfile->GetHandle() && given.GetHandle())
    JD_AttachAuxObject(gHostCallBack, given.GetHandle(), fProfile->GetHandle());
}
KDObjectHandle YDExtrudeObj::GetProfileHandle() const { return fProfile ? fProfile->GetHandle() : nullptr; }
bool YDExtrudeObj::IsExtrudeObject(KDObjectHandle h) { return TypeOf(h) == kTypeExtrude; }

// Solids.
YDSolidObj::YDSolidObj(int32_t op, KDObjectHandle a, KDObjectHandle b) {
  switch (op) {
    case 0:
      JD_AddSolid(gHostCallBack, a, b, &fHandle);
      break;
    case 1:
      JD_Routine342(gHostCallBack, a, b, &fHandle);
      break;
    case 2:
      JD_Routine341(gHostCallBack, a, b, &fHandle);
      break;
    default:
      break;
  }
}
YDSolidObj::YDSolidObj(const YDPolygon2D& profile, const YDPoint3D& direction)
    : YDObject(SweepProfile(profile, nullptr, direction)) {}
YDSolidObj::YDSolidObj(const YDPolygon2D& profile, const std::vector<YDPolygon2D>& holes, const YDPoint3D& direction)
    : YDObject(SweepProfile(profile, &holes, direction)) {}
YDSolidObj::YDSolidObj(const YDPolygon3D& polygon, const YDPoint3D& direction) {
  FromPolygon3D(polygon, nullptr, direction);
}
YDSolidObj::YDSolidObj(const YDPolygon3D& polygon, const std::vector<YDPolygon3D>& holes, const YDPoint3D& direction) {
  FromPolygon3D(polygon, &holes, direction);
}

KDObjectHandle YDSolidObj::SweepProfile(const YDPolygon2D& profile, const std::vector<YDPolygon2D>* holes,
                                        const YDPoint3D& direction) {
  // A direction without a z part would sweep the flat profile within its own plane and give no
  // volume, so it yields null, as does an empty profile.
  if (Math::MathUtils::IsNearlyEqual(direction.z, 0, 1e-7) || profile.GetVertexCount() == 0) return nullptr;
  const YDPoint3D d = direction.GetNormalized();
  const double a = direction.Length();
  const double m = d.DotProduct(YDPoint3D(0, 0, 1));
  // A direction parallel to X was refused above, so this cross product does not vanish. For d (0,
  // 0, 1) it gives v (0, 1, 0) and u (1, 0, 0).
  const YDPoint3D v = d.CrossProduct(YDPoint3D(1, 0, 0)).GetNormalized();
  const YDPoint3D u = v.CrossProduct(d).GetNormalized();
  const YDTransformMatrix frame(u, v, d, false);

  const YDPoint2D anchor = profile.GetVertexAt(0);
  YDPolygon2D outer(profile);
  outer.RemoveDuplicateVertices(0.01);
  // Profile and holes are shifted by the same anchor, which the move after the sweep adds back, so
  // the holes keep their place in the outline.
  outer.MoveBy(-anchor.x, -anchor.y);
  outer.InverseTransformBy(frame);

  std::vector<YDPolygon2D> inner;
  if (holes)
    for (const YDPolygon2D& h : *holes) {
      YDPolygon2D hole(h);
      hole.RemoveDuplicateVertices(0.01);
      size_t n = hole.GetVertexCount();
      if (n > 1 && hole.GetVertexAt(n - 1).DistanceTo(hole.GetVertexAt(0)) < 0.01) {
        // A hole that ends where it starts loses its last vertex: A B C A becomes A B C C, and the
        // second pass drops the repeated C.
        hole.GetVertexAt(n - 1) = hole.GetVertexAt(n - 2);
        hole.RemoveDuplicateVertices(0.01);
      }
      hole.MoveBy(-anchor.x, -anchor.y);
      hole.InverseTransformBy(frame);
      inner.push_back(hole);
    }

  YDRectangle2D box = outer.GetBoundingBox();
  const double diag = std::hypot(box.GetWidth(), box.GetHeight());
  // The prism is made far longer than needed and trimmed later. For direction (0, 0, 10) and a 3
  // by 4 outline, a is 10, m is 1 and diag is 5, so L is 25: the prism is 100 long and, moved back
  // by 2 * L, runs from z -50 to 50.
  const double L = 2 * a / m + m * diag;

  YDExtrudeObj baseExtrude(outer, 0, 4 * L);
  KDObjectHandle base = baseExtrude.GetHandle();
  for (const YDPolygon2D& hole : inner) {
    YDExtrudeObj cut(hole, -10, 4 * L + 10);
    // The result replaces base, so each hole is taken from what the last one left. This happens
    // before the matrix is set, while prism and cuts share the same local frame.
    JD_Routine341(gHostCallBack, base, cut.GetHandle(), &base);
  }
  JD_SetEntityMatrix(gHostCallBack, base, *frame.GetHostMatrix());
  JD_MoveObject3D(gHostCallBack, base, -2 * L * d.x + anchor.x, -2 * L * d.y + anchor.y, -2 * L * d.z);

  JD_ResetObject(gHostCallBack, base);
  WorldCube cube{-DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
  JD_GetObjectCube(gHostCallBack, base, &cube);
  const bool empty = cube.minX > cube.maxX || cube.minY > cube.maxY || cube.minZ > cube.maxZ;
  const double H = empty ? 0 : cube.maxZ - cube.minZ;

  YDPolygon2D slabProfile;
  // Reaches 10 past the solid on every side, so a slab spans the whole cross-section.
  slabProfile.AddVertex(cube.minX - 10, cube.maxY + 10);
  slabProfile.AddVertex(cube.maxX + 10, cube.maxY + 10);
  slabProfile.AddVertex(cube.maxX + 10, cube.minY - 10);
  slabProfile.AddVertex(cube.minX - 10, cube.minY - 10);
  slabProfile.SetClosed(true);
  const double reach = H + 10;
  // One slab starts at z 0 and runs against the sweep; the other starts at m * a, which is
  // direction.z, and runs on with it. What stays lies between these two heights, 0 to 10 in the
  // example above. The temporary wrappers go, but their host objects remain.
  KDObjectHandle slab1 = YDExtrudeObj(slabProfile, 0, d.z > 0 ? -reach : reach).GetHandle();
  KDObjectHandle slab2 = YDExtrudeObj(slabProfile, m * a, d.z > 0 ? reach : -reach).GetHandle();

  KDObjectHandle r1 = nullptr, r2 = nullptr;
  JD_Routine341(gHostCallBack, base, slab1, &r1);
  JD_Routine341(gHostCallBack, r1, slab2, &r2);
  // Falls back step by step: the solid trimmed twice, else trimmed once, else the untrimmed prism,
  // deleting the slabs that went unused.
  if (r2) return r2;
  JD_DeleteObject(gHostCallBack, slab2, false);
  if (r1) return r1;
  JD_DeleteObject(gHostCallBack, slab1, false);
  return base;
}

void YDSolidObj::FromPolygon3D(const YDPolygon3D& polygon, const std::vector<YDPolygon3D>* holes,
                               const YDPoint3D& direction) {
  YDTransformMatrix frame;
  polygon.GetPlaneMatrix(frame);
  if (!holes && polygon.IsClockwise()) {
    // Two axes are turned together, so the frame keeps its handedness.
    frame.SetVVector(-frame.GetVVector());
    frame.SetWVector(-frame.GetWVector());
  }
  auto flatten = [&](const YDPolygon3D& p) {
    YDPolygon3D local(p);
    // Holes are flattened in the frame of the outer polygon, not their own, so they stay lined up
    // with it.
    local.InverseTransformBy(frame);
    YDPolygon2D out;
    for (size_t i = 0; i < local.GetVertexCount(); ++i)
      out.AddVertex(local.GetVertexAt(i).x, local.GetVertexAt(i).y);
    out.SetClosed(local.IsClosed());
    return out;
  };
  YDPolygon2D outer = flatten(polygon);
  std::vector<YDPolygon2D> inner;
  if (holes)
    for (const auto& h : *holes) inner.push_back(flatten(h));
  YDTransformMatrix rotation(frame);
  // A direction is no point: with an offset of (100, 0, 0) left in and unturned axes, (0, 0, 5)
  // would come out as (-100, 0, 5).
  rotation.SetOffset(0, 0, 0);
  YDPoint3D local = rotation.InverseTransformPoint(direction);
  fHandle = SweepProfile(outer, holes ? &inner : nullptr, local);
  if (fHandle) SetEntityMatrix(frame);
}

bool YDSolidObj::IsSolidObject(KDObjectHandle h) { return TypeOf(h) == kTypeSolid; }

// The document.
KDObjectHandle YDDocument::GetFirstSelectedObject() const { return JD_FirstSelectedObject(gHostCallBack); }
KDObjectHandle YDDocument::GetFirstDocumentObject() const {
  return JD_FirstMemberObject(gHostCallBack, JD_GetDocumentHeader(gHostCallBack));
}
KDObjectHandle YDDocument::GetFirstLayer() const {
  KDObjectHandle first = nullptr;
  JD_ForEachLayer(
      gHostCallBack,
      [](KDObjectHandle layer, CallBackBlock*, void* env) {
        auto* out = static_cast<KDObjectHandle*>(env);
        // The walk goes on over the remaining layers, so only the first may be stored; the
        // variable stays null when there are none.
        if (!*out) *out = layer;
      },
      &first);
  return first;
}
bool YDDocument::IsMetric() const {
  double unitsPerInch = 1.0;
  JD_GetPreference(gHostCallBack, 152, &unitsPerInch);
  // The list is 2.54 times powers of ten; 25.4 passes, while 12 or the initial 1.0 does not.
  for (double metric : {0.000254, 0.00254, 0.0254, 0.254, 2.54, 25.4, 254.0})
    if (std::fabs(unitsPerInch - metric) < 1e-4) return true;
  return false;
}
void YDDocument::Routine29() const { JD_Routine29(gHostCallBack); }

}  // namespace YDFC::YDObjects
