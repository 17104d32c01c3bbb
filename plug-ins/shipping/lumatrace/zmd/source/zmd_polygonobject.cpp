// Point, spline and polygon objects, their node data and n-gon store, and
// the corner normals of polygon objects.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/PolygonObject.h"
#include "tessera/TagKinds.h"
#include "tessera/Tools.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_polygonobject";
constexpr int32_t kPluginChunk = 110064;
// Entries 0 and 1 are the point selections, 2 to 6 the polygon selections. The ids have gaps, so
// take them from here rather than computing them.
constexpr int32_t kSelectionChunks[7] = {110117, 110118, 110119, 110120, 110128, 110129, 110132};

bool CarriesTangents(int32_t kind) { return kind == 1 || kind == 2 || kind == 4; }

// Looks only at the first tag of the type; null covers a missing object, a missing tag and a tag
// of another class.
template <typename T>
T* FirstTag(const BaseObject* o, int32_t type) {
  return o ? dynamic_cast<T*>(o->FindTag(type, 0)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Node data

bool HasPointObjectData(int32_t type) {
  switch (type) {
    case 5101: case 5108: case 5137: case PointObjectIds::kPolygonObject: return true;
    default: return false;
  }
}

NodeData* AllocPointObjectData(int32_t type) {
  if (!HasPointObjectData(type)) return nullptr;
  if (type == PointObjectIds::kPolygonObject) return new PolygonObjectData();
  return new PointObjectData();
}

BaseObject* PointObjectData::Owner() const {
  BaseList2D* node = GetNode();
  return node && node->IsInstanceOf(ObjectIds::kClassObject) ? static_cast<BaseObject*>(node) : nullptr;
}

// An empty selection writes no chunk and still succeeds, so its chunk can be absent from a valid
// file.
bool PointObjectData::WriteSelection(HyperFile* hf, int32_t id, const BaseSelect& selection) {
  if (selection.GetRangeCount() == 0) return true;
  return hf->WriteChunkStart(id, 0) && selection.Write(hf) && hf->WriteChunkEnd();
}

// The caller has matched the outer chunk's id. An end marker instead of a nested chunk means an
// empty selection, so old contents are cleared; any other marker is a format error.
bool PointObjectData::ReadSelection(HyperFile* hf, BaseSelect* selection) {
  uint8_t marker = 0;
  if (!hf->ReadChunkStart(&marker)) return false;
  if (marker == kTagChunkEnd) {
    selection->DeselectAll();
    return true;
  }
  if (marker != kTagChunkStart) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  int32_t id = 0, level = 0;
  // The selection ends its own chunk; the rest of the outer one is skipped.
  if (!hf->ReadChunkIds(&id, &level) || !selection->Read(hf, id, level)) return false;
  hf->SkipChunk();
  return true;
}

bool PointObjectData::Write(HyperFile* hf) {
  return WriteSelection(hf, kSelectionChunks[0], points_[0]) && WriteSelection(hf, kSelectionChunks[1], points_[1]);
}

// False means either an unknown id or a failed read. PolygonObjectData::ReadData can still try
// this first: after a failed point id none of its own ids match, so it returns false too.
bool PointObjectData::ReadData(HyperFile* hf, int32_t id, int32_t) {
  for (int32_t i = 0; i < 2; ++i)
    if (id == kSelectionChunks[i]) return ReadSelection(hf, &points_[i]);
  return false;
}

bool PointObjectData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!NodeData::CopyTo(dest, flags, trans)) return false;
  auto* d = dynamic_cast<PointObjectData*>(dest);
  if (!d) return false;
  return points_[0].CopyTo(&d->points_[0]) && points_[1].CopyTo(&d->points_[1]);
}

// A negative count leaves the points alone and succeeds. The point tag is created on first use.
bool PointObjectData::Resize(int32_t n) {
  if (n < 0) return true;
  BaseObject* owner = Owner();
  PointTag* tag = FirstTag<PointTag>(owner, GeometryTagIds::kPoint);
  // Asking for zero points where there are none makes no tag and needs no owner. If points exist,
  // zero goes on and shrinks the tag.
  if (n == 0 && (!tag || tag->GetCount() == 0)) return true;
  if (!owner) return false;
  if (!tag) {
    tag = dynamic_cast<PointTag*>(AllocTag(GeometryTagIds::kPoint));
    if (!tag) return false;
    owner->InsertTag(tag);
  }
  if (!tag->Resize(n)) return false;
  // Per-point tags follow the point count.
  for (BaseTag* t = owner->GetFirstTag(); t; t = static_cast<BaseTag*>(t->GetNext())) {
    if (auto* map = dynamic_cast<VertexMapTag*>(t)) {
      if (!map->Resize(n)) return false;
    } else if (auto* colours = dynamic_cast<VertexColorTag*>(t)) {
      if (!colours->Resize(n, colours->IsPerPointMode() ? 16 : 64)) return false;
    }
  }
  return true;
}

PolygonObjectData::~PolygonObjectData() { NgonList::Free(ngons_); }

// Creates the store on first request; null means that failed. GetNgonCount uses PeekNgonStore
// instead, so that a query allocates nothing.
NgonList* PolygonObjectData::GetNgonStore() {
  if (!ngons_) ngons_ = NgonList::Alloc();
  return ngons_;
}

// Base selections come first, then polygons, then n-gons. For i = 0 the id is entry 2, 110119; for
// i = 4 it is entry 6, 110132.
bool PolygonObjectData::Write(HyperFile* hf) {
  if (!PointObjectData::Write(hf)) return false;
  for (int32_t i = 0; i < 5; ++i)
    if (!WriteSelection(hf, kSelectionChunks[2 + i], polygons_[i])) return false;
  return !ngons_ || ngons_->Write(hf);
}

bool PolygonObjectData::ReadData(HyperFile* hf, int32_t id, int32_t level) {
  if (PointObjectData::ReadData(hf, id, level)) return true;
  for (int32_t i = 0; i < 5; ++i)
    if (id == kSelectionChunks[2 + i]) return ReadSelection(hf, &polygons_[i]);
  if (id != PointObjectIds::kNgonChunk) return false;
  // A new store gets one entry before Read fills it, and a failure of either step is set on the
  // stream as a memory error.
  if (!ngons_ && (!(ngons_ = NgonList::Alloc()) || !ngons_->Resize(1))) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  return ngons_->Read(hf, id, level);
}

bool PolygonObjectData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!PointObjectData::CopyTo(dest, flags, trans)) return false;
  auto* d = dynamic_cast<PolygonObjectData*>(dest);
  if (!d) return false;
  for (int32_t i = 0; i < 5; ++i)
    if (!polygons_[i].CopyTo(&d->polygons_[i])) return false;
  // With the flag set, or with no n-gons here, the destination's own store is left as it was, not
  // emptied.
  if (!(flags & PointObjectIds::kCopyNoNgons) && ngons_ && ngons_->GetCount() > 0) {
    NgonList* target = d->GetNgonStore();
    if (!target || !ngons_->CopyTo(target)) return false;
  }
  return true;
}

// Negative p or q leaves that count unchanged. Points go first, then polygons, then the n-gon
// store; a failure ends the call but earlier steps stay done.
bool PolygonObjectData::Resize(int32_t p, int32_t q, int32_t g) {
  if (p < 0) {
    if (q < 0 && g < 0) return true;
  } else if (!PointObjectData::Resize(p)) {
    return false;
  }
  if (q >= 0) {
    BaseObject* owner = Owner();
    PolygonTag* tag = FirstTag<PolygonTag>(owner, GeometryTagIds::kPolygon);
    if (q == 0 && (!tag || tag->GetCount() == 0)) return true;
    if (!owner) return false;
    if (!tag) {
      tag = dynamic_cast<PolygonTag*>(AllocTag(GeometryTagIds::kPolygon));
      if (!tag) return false;
      owner->InsertTag(tag);
    }
    if (!tag->Resize(q)) return false;
    // UVW and normal tags are sized by polygon, so they must follow q or their entries no longer
    // match the polygon indices.
    for (BaseTag* t = owner->GetFirstTag(); t; t = static_cast<BaseTag*>(t->GetNext())) {
      if (auto* uvw = dynamic_cast<UVWTag*>(t)) {
        if (!uvw->Resize(q)) return false;
      } else if (auto* normals = dynamic_cast<NormalTag*>(t)) {
        if (!normals->Resize(q)) return false;
      }
    }
  }
  if (!ngons_) {
    if (g <= 0) return true;
    ngons_ = NgonList::Alloc();
    return ngons_ && ngons_->Resize(g);
  }
  if (g < 1) NgonList::Free(ngons_);
  return true;
}

// ---------------------------------------------------------------------------
// Objects

PointObject::PointObject(int32_t type) : BaseObject(type) {
  // Resize reaches the tags through Owner(), so the data must know its node. Without point data,
  // ResizePoints returns false.
  if (NodeData* data = AllocPointObjectData(type)) {
    data->SetNode(this);
    SetNodeData(data);
  }
}

bool PointObject::IsInstanceOf(int32_t type) const {
  return type == PointObjectIds::kPointObject || type == ObjectIds::kClassObject || type == GetType() ||
         BaseObject::IsInstanceOf(type);
}

PointTag* PointObject::GetPointTag() const { return FirstTag<PointTag>(this, GeometryTagIds::kPoint); }
const Vector* PointObject::GetPoints() const {
  PointTag* t = GetPointTag();
  return t ? t->GetPoints() : nullptr;
}
Vector* PointObject::GetPointsWritable() {
  PointTag* t = GetPointTag();
  return t ? t->GetPointsWritable() : nullptr;
}
int32_t PointObject::GetPointCount() const {
  PointTag* t = GetPointTag();
  return t ? t->GetCount() : 0;
}
bool PointObject::ResizePoints(int32_t count) {
  auto* data = dynamic_cast<PointObjectData*>(GetNodeData());
  return data && data->Resize(count);
}
BaseSelect* PointObject::GetPointSelection() const {
  auto* data = dynamic_cast<PointObjectData*>(GetNodeData());
  return data ? data->GetPointSelection() : nullptr;
}
BaseSelect* PointObject::GetPointSelection2() const {
  auto* data = dynamic_cast<PointObjectData*>(GetNodeData());
  return data ? data->GetPointSelection2() : nullptr;
}

// Keys 1000, 1001 and 1002 back the kind, mode and flag accessors. A new spline starts with kind
// 0, which needs no tangent tag.
SplineObject::SplineObject() : PointObject(PointObjectIds::kSpline) {
  BaseContainer* c = GetDataContainer();
  c->SetInt32(1000, 0);
  c->SetInt32(1001, 3);
  c->SetBool(1002, false);
  c->SetInt32(1003, 8);
  c->SetFloat(1004, 0.08726646259971647);
  c->SetFloat(1005, 5.0);
}

bool SplineObject::IsInstanceOf(int32_t type) const {
  return type == PointObjectIds::kSpline || PointObject::IsInstanceOf(type);
}

bool SplineObject::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (!BaseObject::Read(hf, id, level)) return false;
  if (id == 110050 && GetName().GetLength() == 0) SetName(String("Spline"));
  return true;
}

bool SplineObject::Write(HyperFile* hf) {
  if (!BaseObject::Write(hf)) return false;
  NodeData* data = GetNodeData();
  return !data || data->Write(hf);
}

// Below three points the answer is 0 whatever is stored, except for kind 4. With 2 stored, a
// two-point spline reports 0 and a three-point one reports 2. The container keeps the stored kind,
// so it shows again once points are added.
int32_t SplineObject::GetSplineKind() const {
  const int32_t kind = GetDataContainer()->GetInt32(1000);
  return (GetPointCount() < 3 && kind != 4) ? 0 : kind;
}

// Keeps the tangent tag in step with the kind: a change to a kind without tangents deletes the tag
// and its contents. The kind is stored even when the tangents could not be made or resized, so
// check the result.
bool SplineObject::SetSplineKind(int32_t kind) {
  bool ok = true;
  if (CarriesTangents(kind)) {
    auto* tangents = FirstTag<TangentTag>(this, GeometryTagIds::kTangent);
    if (!tangents) tangents = dynamic_cast<TangentTag*>(CreateTag(GeometryTagIds::kTangent));
    ok = tangents && tangents->Resize(GetPointCount());
  } else {
    DeleteTag(GeometryTagIds::kTangent);
  }
  GetDataContainer()->SetInt32(1000, kind);
  return ok;
}

int32_t SplineObject::GetSplineMode() const { return GetDataContainer()->GetInt32(1001); }
void SplineObject::SetSplineMode(int32_t mode) { GetDataContainer()->SetInt32(1001, mode); }
bool SplineObject::GetSplineFlag() const { return GetDataContainer()->GetBool(1002); }
void SplineObject::SetSplineFlag(bool on) { GetDataContainer()->SetBool(1002, on); }

// Handles segments, tangents and points in turn. Unless a segment tag cannot be allocated, a
// failure does not stop the later steps: each Resize stands to the left of && ok, so it runs even
// when ok is already false.
bool SplineObject::ResizeSpline(int32_t pointCount, int32_t segmentCount) {
  bool ok = true;
  if (segmentCount <= 0) {
    DeleteTag(GeometryTagIds::kSegment);
  } else {
    auto* segments = FirstTag<SegmentTag>(this, GeometryTagIds::kSegment);
    if (!segments) {
      segments = dynamic_cast<SegmentTag*>(AllocTag(GeometryTagIds::kSegment));
      if (!segments) return false;
      InsertTag(segments);
    }
    ok = segments->Resize(pointCount, segmentCount);
  }
  if (pointCount > 0)
    if (auto* tangents = FirstTag<TangentTag>(this, GeometryTagIds::kTangent)) ok = tangents->Resize(pointCount) && ok;
  if (pointCount != GetPointCount()) ok = ResizePoints(pointCount) && ok;
  return ok;
}

const Segment* SplineObject::GetSegments() const {
  auto* t = FirstTag<SegmentTag>(this, GeometryTagIds::kSegment);
  return t ? t->GetSegments() : nullptr;
}
int32_t SplineObject::GetSegmentCount() const {
  auto* t = FirstTag<SegmentTag>(this, GeometryTagIds::kSegment);
  return t ? t->GetCount() : 0;
}
const Tangent* SplineObject::GetTangents() const {
  auto* t = FirstTag<TangentTag>(this, GeometryTagIds::kTangent);
  return t ? t->GetTangents() : nullptr;
}
int32_t SplineObject::GetTangentCount() const {
  auto* t = FirstTag<TangentTag>(this, GeometryTagIds::kTangent);
  return t ? t->GetCount() : 0;
}

// The caller releases the result with FreeSpline. Null means the count is over the limit or a step
// failed; zero or less gives an empty spline.
SplineObject* AllocSpline(int32_t pointCount, int32_t kind) {
  if (pointCount > PointObjectIds::kMaxSplinePoints) return nullptr;
  auto* s = new SplineObject();
  if (!s) return nullptr;
  // The object has no points yet, so a tangent tag made here is sized for none. That is why the
  // tangents are resized again below.
  bool ok = s->SetSplineKind(kind);
  if (pointCount <= 0) return s;
  s->DeleteTag(GeometryTagIds::kSegment);
  if (auto* tangents = FirstTag<TangentTag>(s, GeometryTagIds::kTangent)) ok = tangents->Resize(pointCount) && ok;
  if (pointCount != s->GetPointCount()) ok = s->ResizePoints(pointCount) && ok;
  if (!ok) {
    DeleteObj(s);
    return nullptr;
  }
  return s;
}

void FreeSpline(SplineObject*& spline) { DeleteObj(spline); }

PolygonObject::PolygonObject() : PointObject(PointObjectIds::kPolygonObject) {}

bool PolygonObject::IsInstanceOf(int32_t type) const {
  return type == PointObjectIds::kPolygonObject || PointObject::IsInstanceOf(type);
}

const CPolygon* PolygonObject::GetPolygons() const {
  auto* t = FirstTag<PolygonTag>(this, GeometryTagIds::kPolygon);
  return t ? t->GetPolygons() : nullptr;
}
CPolygon* PolygonObject::GetPolygonsWritable() {
  auto* t = FirstTag<PolygonTag>(this, GeometryTagIds::kPolygon);
  return t ? t->GetPolygonsWritable() : nullptr;
}
int32_t PolygonObject::GetPolygonCount() const {
  auto* t = FirstTag<PolygonTag>(this, GeometryTagIds::kPolygon);
  return t ? t->GetCount() : 0;
}

bool PolygonObject::ResizeMesh(int32_t pointCount, int32_t polygonCount, int32_t ngonCount) {
  auto* data = dynamic_cast<PolygonObjectData*>(GetNodeData());
  return data && data->Resize(pointCount, polygonCount, ngonCount);
}

int32_t PolygonObject::GetNgonCount() const {
  auto* data = dynamic_cast<PolygonObjectData*>(GetNodeData());
  return data && data->PeekNgonStore() ? data->PeekNgonStore()->GetCount() : 0;
}

// Creates the store when there is none, unlike GetNgonCount, so calling it can change the object.
// Node data of another class triggers a debug stop and gives null.
NgonList* PolygonObject::GetMeshNgons() {
  auto* data = dynamic_cast<PolygonObjectData*>(GetNodeData());
  if (!data) {
    DebugStop(__LINE__, kSource);
    return nullptr;
  }
  return data->GetNgonStore();
}

// Sized before it is inserted, so after a failed resize the tag can be freed without the object
// having held it.
UVWTag* PolygonObject::AddUVWTag() {
  auto* tag = dynamic_cast<UVWTag*>(AllocTag(GeometryTagIds::kUVW));
  if (!tag) return nullptr;
  if (!tag->Resize(GetPolygonCount())) {
    BaseTag* t = tag;
    BaseTag::Free(t);
    return nullptr;
  }
  InsertTag(tag);
  return tag;
}

BaseSelect* PolygonObject::GetPolygonSelection(int32_t n) const {
  auto* data = dynamic_cast<PolygonObjectData*>(GetNodeData());
  return data ? data->GetPolygonSelection(n) : nullptr;
}

// Returns four normals per polygon, corner c of polygon p at index p * 4 + c, in a block the
// caller owns. Without a phong tag the result is null. A normal tag wins over computed normals;
// otherwise the phong settings choose between angle-limited and fully smooth ones.
Vector32* PolygonObject::CalcCornerNormals() const {
  BaseTag* phong = FindTag(GeometryTagIds::kPhong, 0);
  if (!phong) return nullptr;
  const int32_t count = GetPolygonCount();
  const CPolygon* polygons = GetPolygons();
  Vector32* faces = CalcFaceNormals(GetPoints(), GetPointCount(), polygons, count);
  if (!faces) return nullptr;
  Vector32* out = nullptr;
  if (auto* normals = FirstTag<NormalTag>(this, GeometryTagIds::kNormal)) {
    // The memory must be cleared: polygons beyond the entries of the normal tag are not written
    // below and keep zero normals.
    out = static_cast<Vector32*>(AllocMemClear(int64_t(count) * 4 * int64_t(sizeof(Vector32))));
    if (out) {
      const int16_t* e = normals->GetEntries();
      const int32_t n = e ? std::min(count, normals->GetEntryCount()) : 0;
      // Each corner takes three 16-bit values scaled by 1/32000, so 32000 becomes 1.0 and -16000
      // becomes -0.5. Corner 2 of polygon 1 is i = 6 and reads e[18] to e[20].
      for (int32_t i = 0; i < n * 4; ++i)
        out[i] = {e[i * 3] * 3.125e-5f, e[i * 3 + 1] * 3.125e-5f, e[i * 3 + 2] * 3.125e-5f};
    }
  } else {
    const BaseContainer* c = phong->GetDataContainer();
    if (c->GetBool(1001)) {
      // The stored angle is in radians, as std::cos requires. The helper gets the cosine, which
      // falls as the angle grows from zero.
      const float limit = float(std::cos(c->GetFloat(1002)));
      out = CalcAngleNormals(GetPointCount(), polygons, count, faces, limit,
                             c->GetBool(1003) ? GetPolygonSelection(5) : nullptr);
    } else {
      out = CalcSmoothNormals(GetPointCount(), polygons, count, faces);
    }
  }
  FreeMem(faces);
  return out;
}

PolygonObject* AllocPolygonObject(int32_t pointCount, int32_t polygonCount) {
  auto* o = new PolygonObject();
  if (!o) return nullptr;
  if (!o->ResizeMesh(pointCount, polygonCount, -1)) {
    DeleteObj(o);
    return nullptr;
  }
  return o;
}

void FreePolygonObject(PolygonObject*& object) {
  if (!object) return;
  object->ResizeMesh(0, 0);
  DeleteObj(object);
}

BaseObject* AllocListElementByType(int32_t type) {
  BaseObject* o = nullptr;
  switch (type) {
    case PointObjectIds::kPolygonObject: o = new PolygonObject(); break;
    case PointObjectIds::kSpline:
    case 5137: o = new SplineObject(); break;
    // These types leave early as plain objects that record their type; this function gives them no
    // node data and runs no Init.
    case ObjectIds::kTypePluginObject:
    case PointObjectIds::kPolygonData:
    case 440000200:
      o = new BaseObject(type);
      if (o) o->SetStoredType(type);
      return o;
    default: o = new BaseObject(type); break;
  }
  if (!o) return nullptr;
  // The point classes bring their node data; the others ask the table.
  NodeData* data = o->GetNodeData();
  if (!data) {
    bool known = false;
    data = AllocObjectNodeData(type, &known, o);
    if (!data) {
      // A type the table knows must have data, so a failure there gives up the object; an unknown
      // type is returned without data. The return counts on DeleteObj setting the pointer to null.
      if (known) DeleteObj(o);
      return o;
    }
    data->SetNode(o);
    o->SetNodeData(data);
  }
  if (!data->Init(o)) DeleteObj(o);
  return o;
}

// Feeds the raw point bytes, then the raw polygon bytes, into the running value, so their order is
// part of the result. Eight points and six polygons add 8 * 24 = 192 and 6 * 16 = 96 bytes; a
// missing tag adds nothing.
uint32_t BaseObject::UpdateGeometryChecksum(uint32_t running) const {
  if (auto* points = FirstTag<PointTag>(this, GeometryTagIds::kPoint); points && points->GetPoints())
    running = CrcUpdate(running, points->GetPoints(), int64_t(points->GetCount()) * 24);
  if (auto* polygons = FirstTag<PolygonTag>(this, GeometryTagIds::kPolygon); polygons && polygons->GetPolygons())
    running = CrcUpdate(running, polygons->GetPolygons(), int64_t(polygons->GetCount()) * 16);
  return running;
}

}  // namespace Tessera
