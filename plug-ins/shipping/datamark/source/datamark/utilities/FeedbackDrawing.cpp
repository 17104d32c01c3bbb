#include "datamark/utilities/FeedbackDrawing.h"

#include "HostRoutines.h"
#include "IToolFeedbackObjects.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Datamark::Utilities {

using Yardlow::Extension::IFeedbackObjects;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObjectAttr;

namespace {

constexpr int16_t kLineType = 2, kTextType = 10, kGroupType = 11, kPolylineType = 21, kLocusType = 90;
// Host variable 9874 is raised while a member is converted for its outline.
constexpr int16_t kConvertingVariable = 9874;

// Every feedback object of the module's life gets its own index.
int32_t gLineCounter = 100;
int32_t gPolygon2DCounter = 200;
int32_t gPolygon3DCounter = 300;

// Saves the host's drawing switch, clears it while the pool is used and
// puts the saved value back.
template <class Work>
void WithPool(Work work) {
  if (!gSDK) return;
  const bool saved = gSDK->GetDrawingSwitch();
  gSDK->SetDrawingSwitch(false);
  IFeedbackObjects* pool = nullptr;
  const bool got = gSDK->GetFeedbackObjects(&pool) && pool;
  if (got) work(*pool);
  gSDK->SetDrawingSwitch(saved);
  if (got) pool->Release();
}

// The tool's preview is drawn through the host's draw context, which hands
// out its temporary objects by kind and slot; the drawing state is off
// while it draws and restored afterwards.
template <class Work>
void WithDrawContext(Work work) {
  if (!gSDK) return;
  const bool saved = gSDK->GetToolDrawState();
  gSDK->SetToolDrawState(false);
  Yardlow::Extension::IToolDrawContext* context = nullptr;
  const bool got = gSDK->GetToolDrawContext(context) && context;
  if (got) work(*context);
  gSDK->SetToolDrawState(saved);
  if (got) context->Release();
}

// The pool's object of the type and index, set on the working plane of the
// object it stands for.
KDObjectHandle PoolObject(IFeedbackObjects& pool, int16_t type, int32_t index, KDObjectHandle object) {
  KDObjectHandle h = pool.GetObject(type, index);
  if (h) gSDK->SetPlanarRef(h, object ? gSDK->GetPlanarRef(object) : 0);
  return h;
}

YDPoint2D OnPlane(KDObjectHandle object, const YDPoint3D& world) {
  const YDPoint3D p = ConvertObjectPlanePoint(object, world, false);
  return YDPoint2D(p.x, p.y);
}

void SetConverting(bool on) { gSDK->SetHostVariable(kConvertingVariable, &on); }

void CollectMembers(KDObjectHandle group, CMemberOutlines& outlines) {
  for (KDObjectHandle member = gSDK->GetFirstMemberObject(group); member; member = gSDK->GetNextObject(member)) {
    const int16_t type = gSDK->GetObjectType(member);
    if (type == 0 || type == kLocusType) continue;
    if (type == kGroupType) {
      CollectMembers(member, outlines);
      continue;
    }
    if (type == kTextType) {
      // Preset to the empty box.
      WorldRect b;
      b.top = b.right = -1.7976931348623157e308;
      b.left = b.bottom = 1.7976931348623157e308;
      gSDK->GetObjectBounds(member, b);
      CMemberOutline o;
      o.outline.AddVertex(YDPoint2D(b.left, b.top));
      o.outline.AddVertex(YDPoint2D(b.right, b.top));
      o.outline.AddVertex(YDPoint2D(b.right, b.bottom));
      o.outline.AddVertex(YDPoint2D(b.left, b.bottom));
      o.outline.SetClosed(true);
      o.attributes = YDObjectAttr(member);
      outlines.push_back(o);
      continue;
    }
    SetConverting(true);
    KDObjectHandle converted = gSDK->ConvertToPolyline(member, true);
    if (converted && YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(converted)) {
      YDPolygon2D vertices;
      YDFC::YDObjects::YDPolygon2DObj(converted).GetPolygon(vertices);
      CMemberOutline o;
      vertices.FlattenCurves(o.outline, false, 4, 1.0, 3, nullptr, 0);
      o.attributes = YDObjectAttr(member);
      outlines.push_back(o);
    }
    if (converted && converted != member) YDFC::YDObjects::YDObject::DeleteObject(converted, false);
    SetConverting(false);
  }
}

}  // namespace

FeedbackCounters GetFeedbackCounters() { return {gLineCounter + 1, gPolygon2DCounter + 1, gPolygon3DCounter + 1}; }

void ClearFeedbackObjects() {
  WithPool([](IFeedbackObjects& pool) { pool.Clear(); });
}

// The attributes go onto each feedback object through YDObjectAttr::CopyTo.
// The feedback drawing's own account calls that operation ApplyTo; the
// SDK's attribute wrapper, where the class is defined, names it CopyTo, and
// the class's name holds.
void DrawFeedbackLine(KDObjectHandle object, const YDPoint3D& start, const YDPoint3D& end,
                      const YDObjectAttr& attributes) {
  WithPool([&](IFeedbackObjects& pool) {
    if (!(start != end)) return;
    KDObjectHandle h = PoolObject(pool, kLineType, ++gLineCounter, object);
    if (!h) return;
    // The object wrapper's setter of the end points (routine 121), which
    // takes a line as well as a plug-in object.
    YDFC::YDObjects::YDParametricObj(h).SetEndPoints(OnPlane(object, start), OnPlane(object, end));
    attributes.CopyTo(h);
  });
}

void DrawFeedbackPolygon2D(KDObjectHandle object, const YDPolygon2D& polygon, const YDObjectAttr& attributes) {
  WithPool([&](IFeedbackObjects& pool) {
    if (polygon.GetVertexCount() == 0) return;
    KDObjectHandle h = PoolObject(pool, kPolylineType, ++gPolygon2DCounter, object);
    if (!h) return;
    YDFC::YDObjects::YDPolygon2DObj(h).SetPolygon(polygon);
    attributes.CopyTo(h);
  });
}

void DrawFeedbackPolygon3D(KDObjectHandle object, const YDPolygon3D& polygon, const YDObjectAttr& attributes) {
  WithPool([&](IFeedbackObjects& pool) {
    if (polygon.GetVertexCount() == 0) return;
    KDObjectHandle h = PoolObject(pool, kPolylineType, ++gPolygon3DCounter, object);
    if (!h) return;
    YDPolygon2D flat;
    for (size_t i = 0; i < polygon.GetVertexCount(); ++i) flat.AddVertex(OnPlane(object, polygon.GetVertexAt(i)));
    flat.SetClosed(polygon.IsClosed());
    YDFC::YDObjects::YDPolygon2DObj(h).SetPolygon(flat);
    attributes.CopyTo(h);
  });
}

void DrawPreviewLine(int32_t slot, const YDPoint3D& start, const YDPoint3D& end) {
  WithDrawContext([&](Yardlow::Extension::IToolDrawContext& pool) {
    if (!(start != end)) return;
    if (KDObjectHandle h = pool.GetObject(kLineType, slot))
      YDFC::YDObjects::YDLine2DObj(h).SetEndPoints(YDPoint2D(start.x, start.y), YDPoint2D(end.x, end.y));
  });
}

void DrawPreviewPolygon(int32_t slot, const YDPolygon2D& polygon, const YDObjectAttr& attributes) {
  WithDrawContext([&](Yardlow::Extension::IToolDrawContext& pool) {
    if (polygon.GetVertexCount() == 0) return;
    KDObjectHandle h = pool.GetObject(kPolylineType, slot);
    if (!h) return;
    YDFC::YDObjects::YDPolygon2DObj(h).SetPolygon(polygon);
    attributes.CopyTo(h);
  });
}

void CollectGroupOutlines(KDObjectHandle group, CMemberOutlines& outlines) {
  if (!gSDK || !group) return;
  const bool saved = gSDK->GetDrawingSwitch();
  gSDK->SetDrawingSwitch(false);
  CollectMembers(group, outlines);
  gSDK->SetDrawingSwitch(saved);
}

void DrawTagLayoutFeedback(KDObjectHandle tag, const YDTransformMatrix& matrix, int32_t mirrorX,
                           const YDPoint3D& reference, bool addReferenceFirst) {
  if (!gSDK || !tag) return;
  // The drawn body: the first group among the tag's members after its
  // profile group (the first other group when the profile group is kept
  // apart from the members).
  KDObjectHandle profile = gSDK->GetCustomObjectProfileGroup(tag);
  bool profileIsMember = false;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(tag); m && !profileIsMember; m = gSDK->GetNextObject(m))
    profileIsMember = m == profile;
  const YDFC::YDObjects::YDGroupObj members(tag);
  KDObjectHandle body = members.FindMemberOfType(kGroupType, profileIsMember ? profile : nullptr);
  while (body && body == profile) body = members.FindMemberOfType(kGroupType, body);
  if (!body) return;
  CMemberOutlines outlines;
  CollectGroupOutlines(body, outlines);
  for (const CMemberOutline& o : outlines) {
    YDPolygon3D placed;
    for (size_t i = 0; i < o.outline.GetVertexCount(); ++i) {
      const YDPoint2D v = o.outline.GetVertexAt(i);
      const YDPoint3D p(v.x * mirrorX, v.y, 0);
      placed.AddVertex(addReferenceFirst ? matrix.TransformPoint(reference + p) : matrix.TransformPoint(p) + reference);
    }
    placed.SetClosed(o.outline.IsClosed());
    DrawFeedbackPolygon3D(tag, placed, o.attributes);
  }
}

}  // namespace Datamark::Utilities
