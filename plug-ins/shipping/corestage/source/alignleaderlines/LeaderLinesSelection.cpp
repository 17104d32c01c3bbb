// Collecting leader-line objects and reading and writing their points.
#include "alignleaderlines/LeaderLinesSelection.h"

#include <cmath>
#include <cstring>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "YCOMPtr.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace AlignLeaderLines {

using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kTypeParametric = 86;
constexpr int16_t kShoulderProperty = 33;
constexpr int16_t kLabelProperty = 34;
constexpr int16_t kViewFlagVariable = 92;
constexpr int16_t kTypeGroup = 11;
constexpr int16_t kTypeSymbolDefinition = 16;
constexpr int16_t kTypeLayer = 31;
// A layer whose property 154 is 1 counts with every visible layer like it
// while preference 506 is 5.
constexpr int16_t kLayerSetProperty = 154;
constexpr int16_t kLayerSetPreference = 506;

bool IsContainer(KDObjectHandle h) {
  const int16_t type = gSDK->GetObjectType(h);
  return type == kTypeGroup || type == kTypeSymbolDefinition || type == kTypeLayer;
}

// A property read as an integer (of 16 or 32 bits); 0 when it is none or
// of another kind.
int64_t IntegerProperty(KDObjectHandle h, int16_t property) {
  TaggedValueRecord v;
  if (!gSDK->GetObjectProperty(h, property, &v)) return 0;
  switch (v.type) {
    case kTaggedShort: {
      int16_t n = 0;
      std::memcpy(&n, v.value, sizeof n);
      return n;
    }
    case kTaggedLong: {
      int32_t n = 0;
      std::memcpy(&n, v.value, sizeof n);
      return n;
    }
    default:
      return 0;
  }
}

// The containers whose selected objects are collected: the active layer,
// or the group or symbol definition edited, or the layer it is found in;
// a layer of a layer set brings every visible layer of the set.
std::vector<KDObjectHandle> Containers() {
  KDObjectHandle container = JD_GetActiveLayer(gHostCallBack);
  if (container && !IsContainer(container))
    for (container = YDObject(container).GetParentLayer(); container && !IsContainer(container);)
      container = YDObject(container).GetParentLayer();
  if (!container) return {};
  int16_t setting = 0;
  if (gSDK->GetObjectType(container) != kTypeLayer || IntegerProperty(container, kLayerSetProperty) != 1 ||
      !JD_GetPreference(gHostCallBack, kLayerSetPreference, &setting) || setting != 5)
    return {container};
  std::vector<KDObjectHandle> layers;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); h; h = gSDK->GetNextObject(h))
    if (gSDK->GetObjectType(h) == kTypeLayer && YDObject(h).IsVisible() && IntegerProperty(h, kLayerSetProperty) == 1)
      layers.push_back(h);
  return layers;
}
// Objects whose points follow from parameters of their own.
constexpr const char* kLeaderLine = "Leader Line";
constexpr const char* kDetailBubble = "Detail Bubble";
// An elevation benchmark keeps its points in parameters by number: the
// length (19), the side its label is on (9, a pop-up), whether its shoulder
// is offset (16) with that offset (25, 26), and the height it shows (17).
constexpr const char* kBenchmark = "Elevation Benchmark";
constexpr int64_t kBenchSide = 9, kBenchOffsetOn = 16, kBenchHeight = 17, kBenchLength = 19, kBenchOffsetX = 25,
                  kBenchOffsetY = 26;
// The shoulder's distance from the label end, and the least height at
// which the shoulder leaves the benchmark's line.
const double kBenchShoulder = 25.4 * 0.5;
const double kBenchMinHeight = 25.4 * 0.25;
// Providers answer points far away first, so a point left unwritten shows.
constexpr double kUnset = 1e100;

// A property read as a signed byte through the extended-properties
// service: its value, or -1 when it is none.
int64_t ByteProperty(IExtendedProps& props, KDObjectHandle h, int16_t property) {
  int8_t value = -1;
  if (props.GetObjectProperty(h, int32_t(property), value) != 0) return -1;
  return value;
}

WorldPt Host(const YDPoint2D& p) {
  WorldPt w;
  w.x = p.x;
  w.y = p.y;
  return w;
}

}  // namespace

SLeaderLineEntry::SLeaderLineEntry(const SLeaderLineEntry& other)
    : handle(other.handle),
      entityMatrix(other.entityMatrix),
      objectCode(other.objectCode),
      provider(other.provider),
      shoulderIndex(other.shoulderIndex),
      labelIndex(other.labelIndex) {
  if (provider) provider->AddRef();
}

SLeaderLineEntry& SLeaderLineEntry::operator=(const SLeaderLineEntry& other) {
  if (this == &other) return *this;
  if (other.provider) other.provider->AddRef();
  if (provider) provider->Release();
  handle = other.handle;
  entityMatrix = other.entityMatrix;
  objectCode = other.objectCode;
  provider = other.provider;
  shoulderIndex = other.shoulderIndex;
  labelIndex = other.labelIndex;
  return *this;
}

SLeaderLineEntry::~SLeaderLineEntry() {
  if (provider) provider->Release();
}

CLeaderLinesSelection& GetLeaderLinesSelection() {
  static CLeaderLinesSelection selection;
  return selection;
}

bool CLeaderLinesSelection::Prepare(SLeaderLineEntry& entry) const {
  if (gSDK->GetObjectType(entry.handle) != kTypeParametric) return false;
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  if (!props) return false;
  YDObject(entry.handle).GetEntityMatrix(entry.entityMatrix);
  int32_t codeRef = 0;
  props->GetCodeRefID(entry.handle, codeRef);
  props->GetExtensionIDForCodeRef(codeRef, entry.objectCode);
  Yardlow::Extension::IExtension* extension = props->GetExtensionByID(entry.objectCode);
  if (extension)
    entry.provider = static_cast<Yardlow::Extension::ILeaderLineProvider*>(
        extension->GetEventSink(Yardlow::Extension::IID_ILeaderLineProvider));
  if (entry.provider) return true;
  const int64_t shoulder = ByteProperty(*props, entry.handle, kShoulderProperty);
  const int64_t label = ByteProperty(*props, entry.handle, kLabelProperty);
  if (shoulder >= 0) {
    entry.shoulderIndex = shoulder;
    entry.labelIndex = label >= 0 ? label : 0;
    return true;
  }
  if (label >= 0) {
    entry.labelIndex = label;
    return true;
  }
  return YDParametricObj(entry.handle).GetParametricName().Equal(TXString(kBenchmark));
}

bool CLeaderLinesSelection::Collect(bool& skipped) {
  skipped = false;
  fEntries.clear();
  fViewMatrix = YDTransformMatrix();
  fUsePlane = false;
  fPlaneRef = 0;
  fPlaneMatrix = YDTransformMatrix();
  if (!gSDK) return false;
  const TransformMatrix identity;
  // Only the first container's objects can decide the plane: a later
  // container's first object is a later object like any other.
  const std::vector<KDObjectHandle> containers = Containers();
  for (size_t index = 0; index < containers.size(); ++index) {
    bool isFirst = index == 0;
    for (YDFC::YDObjects::YDObjectIterator it(gSDK->GetFirstMemberObject(containers[index]));
         KDObjectHandle h = it.GetHandle(); it.Next()) {
      if (!JD_IsObjectSelected(gHostCallBack, h)) continue;
      SLeaderLineEntry entry;
      entry.handle = h;
      if (!Prepare(entry)) {
        skipped = true;
        continue;
      }
      // The first object decides the plane; the others must share it.
      int32_t planeRef = 0;
      TransformMatrix plane;
      const bool hasPlane = gSDK->GetObjectPlanarRef(h, planeRef) && gSDK->GetPlanarRefMatrix(planeRef, plane);
      TransformMatrix scratch;
      if (isFirst) {
        if (hasPlane && !gSDK->AreCoplanar(plane, identity, scratch)) {
          fUsePlane = true;
          fPlaneRef = planeRef;
          fPlaneMatrix = YDTransformMatrix(plane);
        }
        isFirst = false;
      } else if (fUsePlane ? !(hasPlane && gSDK->AreCoplanar(plane, *fPlaneMatrix.GetHostMatrix(), scratch))
                           : (hasPlane && !gSDK->AreCoplanar(plane, identity, scratch))) {
        skipped = true;
        continue;
      }
      fEntries.push_back(entry);
    }
  }
  // With the plan rotated the alignment works in the current container's
  // view: every point goes through its matrix and back.
  uint8_t rotated = 0;
  if (!fEntries.empty() && gSDK->GetHostVariable(kViewFlagVariable, &rotated) && rotated != 0) {
    TransformMatrix m;
    gSDK->GetContainerMatrix(gSDK->GetCurrentContainer(), m);
    fViewMatrix = YDTransformMatrix(m);
  }
  return !fEntries.empty();
}

void CLeaderLinesSelection::SelectAll(bool select) {
  for (const SLeaderLineEntry& e : fEntries) JD_SetObjectSelected(gHostCallBack, e.handle, select);
}

YDPoint2D CLeaderLinesSelection::LocalToPlanar(size_t entry, const YDPoint2D& local) const {
  if (!fUsePlane) return fEntries[entry].entityMatrix.TransformPoint2D(local);
  const YDFC::Math::YDPoint3D world = fEntries[entry].entityMatrix.TransformPoint(YDFC::Math::YDPoint3D(local.x, local.y, 0));
  WorldPt planar;
  gSDK->WorldToPlanarPoint(fPlaneRef, WorldPt3{world.x, world.y, world.z}, planar);
  return YDPoint2D(planar.x, planar.y);
}

YDPoint2D CLeaderLinesSelection::PlanarToLocal(size_t entry, const YDPoint2D& p) const {
  if (!fUsePlane) return fEntries[entry].entityMatrix.InverseTransformPoint2D(p);
  WorldPt3 world;
  gSDK->PlanarToWorldPoint(fPlaneRef, Host(p), world);
  const YDFC::Math::YDPoint3D local =
      fEntries[entry].entityMatrix.InverseTransformPoint(YDFC::Math::YDPoint3D(world.x, world.y, world.z));
  return YDPoint2D(local.x, local.y);
}

namespace {
// The points a leader keeps in its parameters are read and written in the
// object's own coordinates through its entity matrix alone, also on a
// working plane; only a benchmark's points go through the plane.
YDPoint2D FromLocal(const SLeaderLineEntry& e, const YDPoint2D& local) { return e.entityMatrix.TransformPoint2D(local); }
YDPoint2D ToLocal(const SLeaderLineEntry& e, const YDPoint2D& p) { return e.entityMatrix.InverseTransformPoint2D(p); }

bool AskProvider(Yardlow::Extension::ILeaderLineProvider* provider,
                 int32_t (Yardlow::Extension::ILeaderLineProvider::*get)(KDObjectHandle, WorldPt&), KDObjectHandle h,
                 YDPoint2D& out) {
  WorldPt p;
  p.x = p.y = kUnset;
  if ((provider->*get)(h, p) != 0) return false;
  out = YDPoint2D(p.x, p.y);
  return true;
}
YDPoint2D Parameters(KDObjectHandle h, int64_t first) {
  YDParametricObj object(h);
  return YDPoint2D(object.GetParamRealByIndex(first), object.GetParamRealByIndex(first + 1));
}
void WriteParameters(KDObjectHandle h, int64_t first, const YDPoint2D& local) {
  YDParametricObj object(h);
  object.SetParamRealByIndex(first, local.x);
  object.SetParamRealByIndex(first + 1, local.y);
}
bool IsNamed(KDObjectHandle h, const char* name) {
  return YDParametricObj(h).GetParametricName().Equal(TXString(name));
}
// A leader line's label sits at one end of its length, by its arrow side.
double LabelOffset(KDObjectHandle h) {
  YDParametricObj object(h);
  const double half = object.GetParamReal(TXString("length")) / 2;
  const TXString arrow = object.GetParamString(TXString("arrowConfig"));
  return arrow.Equal(TXString("Arrow Left")) ? -half : arrow.Equal(TXString("Arrow Right")) ? half : 0;
}
struct SBenchmark {
  double length = 0;
  bool side = false;  // the label at the start of its length
  bool offsetOn = false;
};
SBenchmark BenchmarkOf(KDObjectHandle h) {
  YDParametricObj object(h);
  SBenchmark b;
  b.length = object.GetParamRealByIndex(kBenchLength);
  TXString first;
  b.side = gSDK->GetParamChoiceText(TXString(kBenchmark), object.GetParamName(kBenchSide), 1, first) &&
           object.GetParamStringByIndex(kBenchSide).Equal(first);
  b.offsetOn = object.GetParamBoolByIndex(kBenchOffsetOn);
  return b;
}
}  // namespace

// The provider's first slot answers the shoulder, its third the label and
// its fifth the leader start.
bool CLeaderLinesSelection::GetShoulderPoint(size_t i, YDPoint2D& out) const {
  const SLeaderLineEntry& e = fEntries[i];
  if (e.provider) return AskProvider(e.provider, &Yardlow::Extension::ILeaderLineProvider::GetShoulderPoint, e.handle, out);
  if (e.shoulderIndex != 0) {
    out = FromLocal(e, Parameters(e.handle, e.shoulderIndex));
    return true;
  }
  if (!IsNamed(e.handle, kBenchmark)) return false;
  const SBenchmark b = BenchmarkOf(e.handle);
  out = LocalToPlanar(i, b.offsetOn ? Parameters(e.handle, kBenchOffsetX)
                                    : YDPoint2D(b.side ? kBenchShoulder : b.length - kBenchShoulder, 0));
  return true;
}

bool CLeaderLinesSelection::GetLabelPoint(size_t i, YDPoint2D& out, bool labelOnly) const {
  const SLeaderLineEntry& e = fEntries[i];
  if (e.provider) return AskProvider(e.provider, &Yardlow::Extension::ILeaderLineProvider::GetLabelPoint, e.handle, out);
  if (e.labelIndex != 0) {
    out = FromLocal(e, Parameters(e.handle, e.labelIndex));
    return true;
  }
  if (IsNamed(e.handle, kLeaderLine)) {
    out = FromLocal(e, YDPoint2D(LabelOffset(e.handle), 0));
    return true;
  }
  if (IsNamed(e.handle, kBenchmark)) {
    const SBenchmark b = BenchmarkOf(e.handle);
    out = LocalToPlanar(i, YDPoint2D(b.side ? 0 : b.length, 0));
    return true;
  }
  if (e.shoulderIndex != 0 && labelOnly) {
    out = FromLocal(e, Parameters(e.handle, e.shoulderIndex));
    return true;
  }
  return false;
}

bool CLeaderLinesSelection::GetLeaderStartPoint(size_t i, YDPoint2D& out) const {
  const SLeaderLineEntry& e = fEntries[i];
  if (e.provider) return AskProvider(e.provider, &Yardlow::Extension::ILeaderLineProvider::GetLeaderStartPoint, e.handle, out);
  if (IsNamed(e.handle, kLeaderLine)) {
    out = FromLocal(e, Parameters(e.handle, e.shoulderIndex + 2));
    return true;
  }
  if (IsNamed(e.handle, kDetailBubble)) {
    YDPoint2D start;
    YDParametricObj(e.handle).GetEndPoints(start, out);
    return true;
  }
  if (IsNamed(e.handle, kBenchmark)) {
    const SBenchmark b = BenchmarkOf(e.handle);
    out = LocalToPlanar(i, YDPoint2D(b.side ? b.length : 0, 0));
    return true;
  }
  const YDFC::Math::YDPoint3D o = e.entityMatrix.GetOffset();
  out = YDPoint2D(o.x, o.y);
  return true;
}

void CLeaderLinesSelection::SetShoulderPoint(size_t i, const YDPoint2D& p, bool labelOnly, int32_t vertDistribute) {
  const SLeaderLineEntry& e = fEntries[i];
  if (e.provider) {
    e.provider->SetShoulderPoint(e.handle, Host(p));
    return;
  }
  if (e.shoulderIndex == 0) {
    if (IsNamed(e.handle, kBenchmark)) SetBenchmarkShoulder(i, p, vertDistribute);
    return;
  }
  WriteParameters(e.handle, e.shoulderIndex, ToLocal(fEntries[i], p));
  if (e.labelIndex == 0 && !labelOnly && !IsNamed(e.handle, kLeaderLine)) YDObject::ResetObject(e.handle);
}

void CLeaderLinesSelection::SetLabelPoint(size_t i, const YDPoint2D& p, bool labelOnly) {
  const SLeaderLineEntry& e = fEntries[i];
  if (e.provider) {
    e.provider->SetLabelPoint(e.handle, Host(p));
    return;
  }
  if (e.labelIndex == 0 && IsNamed(e.handle, kLeaderLine)) {
    // The label is the object's end: the object moves, its shoulder and
    // leader start stay where they are in the drawing.
    const YDPoint2D shoulder = FromLocal(e, Parameters(e.handle, e.shoulderIndex));
    const YDPoint2D start = FromLocal(e, Parameters(e.handle, e.shoulderIndex + 2));
    const YDPoint2D l = ToLocal(fEntries[i], p);
    // The origin is placed in the drawing's coordinates, also on a working
    // plane. It goes half the length beside the point towards the arrow
    // side, and without an arrow onto the point itself (l.x), since the
    // label is then the origin: an origin kept at local x 0 would move the
    // label only up or down, off the line it is being aligned to.
    const YDPoint2D origin = fEntries[i].entityMatrix.TransformPoint2D(YDPoint2D(l.x - LabelOffset(e.handle), l.y));
    YDTransformMatrix moved = fEntries[i].entityMatrix;
    moved.SetOffset(origin.x, origin.y, moved.GetOffset().z);
    YDObject(e.handle).SetEntityMatrix(moved);
    fEntries[i].entityMatrix = moved;
    WriteParameters(e.handle, e.shoulderIndex, ToLocal(fEntries[i], shoulder));
    YDObject::ResetObject(e.handle);
    WriteParameters(e.handle, e.shoulderIndex + 2, ToLocal(fEntries[i], start));
    YDObject::ResetObject(e.handle);
    return;
  }
  if (e.labelIndex == 0 && IsNamed(e.handle, kBenchmark)) {
    // The label end moves along the benchmark's line: the object's start
    // moves with it (label first) or its length follows (label last).
    const SBenchmark b = BenchmarkOf(e.handle);
    const YDPoint2D l = PlanarToLocal(i, p);
    YDParametricObj object(e.handle);
    if (b.side) {
      if (std::fabs(l.x) >= 1e-13 && l.x <= b.length - kBenchShoulder) {
        YDTransformMatrix moved = fEntries[i].entityMatrix;
        const YDFC::Math::YDPoint3D o = moved.GetOffset();
        moved.SetOffset(o.x + l.x, o.y, o.z);
        YDObject(e.handle).SetEntityMatrix(moved);
        fEntries[i].entityMatrix = moved;
        object.SetParamRealByIndex(kBenchLength, b.length - l.x);
      }
    } else if (l.x > kBenchShoulder) {
      object.SetParamRealByIndex(kBenchLength, l.x);
    }
    YDObject::ResetObject(e.handle);
    return;
  }
  const int64_t first = e.labelIndex != 0 ? e.labelIndex : (labelOnly ? e.shoulderIndex : 0);
  if (first == 0) return;
  WriteParameters(e.handle, first, ToLocal(fEntries[i], p));
  YDObject::ResetObject(e.handle);
}

void CLeaderLinesSelection::SetBenchmarkShoulder(size_t i, const YDPoint2D& p, int32_t vertDistribute) {
  const KDObjectHandle h = fEntries[i].handle;
  YDParametricObj object(h);
  const SBenchmark b = BenchmarkOf(h);
  // The benchmark is regenerated before each step that changes its
  // parameters, so that step works on its drawing as the last one left it,
  // and once more at the end.
  auto regenerate = [h] { YDObject::ResetObject(h); };
  YDPoint2D l = PlanarToLocal(i, p);
  const bool within = b.side ? l.x <= b.length - kBenchShoulder : l.x >= kBenchShoulder;
  double tested;
  if (b.offsetOn) {
    if (vertDistribute == 1) l.y = object.GetParamRealByIndex(kBenchOffsetY);
    tested = b.side ? object.GetParamRealByIndex(kBenchHeight) + l.y : l.y;
  } else {
    if (vertDistribute == 1) l.y = 0;
    tested = l.y;
  }
  if (std::fabs(tested) >= kBenchMinHeight) {
    if (!b.offsetOn) {
      regenerate();
      object.SetParamBoolByIndex(kBenchOffsetOn, true);
    }
    regenerate();
    object.SetParamRealByIndex(kBenchOffsetY, l.y);
    if (within) {
      if (b.side) {
        // A shoulder beyond the label at the start makes the benchmark
        // longer to the left: its start moves, its far end stays.
        if (l.x < 0) {
          regenerate();
          const double grow = kBenchShoulder - l.x;
          YDTransformMatrix moved = fEntries[i].entityMatrix;
          const YDFC::Math::YDPoint3D o = moved.GetOffset();
          moved.SetOffset(o.x - grow, o.y, o.z);
          YDObject(h).SetEntityMatrix(moved);
          fEntries[i].entityMatrix = moved;
          object.SetParamRealByIndex(kBenchLength, b.length + grow);
          l.x = moved.InverseTransformPoint2D(p).x;
        }
        regenerate();
        object.SetParamRealByIndex(kBenchOffsetX, l.x);
      } else if (l.x > b.length) {
        // With the label at the far end the shoulder only moves past it,
        // and the benchmark grows to keep the label beyond the shoulder.
        regenerate();
        object.SetParamRealByIndex(kBenchOffsetX, l.x);
        object.SetParamRealByIndex(kBenchLength, kBenchShoulder + l.x);
      }
    }
  } else if (b.offsetOn) {
    regenerate();
    object.SetParamBoolByIndex(kBenchOffsetOn, false);
  }
  regenerate();
}

void CLeaderLinesSelection::CollectPoints(PointList& starts, PointList& shoulders, LabelList& labels,
                                          bool labelOnly) const {
  starts.assign(fEntries.size(), YDPoint2D());
  shoulders.assign(fEntries.size(), YDPoint2D());
  labels.assign(fEntries.size(), SLabelPoint());
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (!GetLeaderStartPoint(i, starts[i])) {
      const YDFC::Math::YDPoint3D o = fEntries[i].entityMatrix.GetOffset();
      starts[i] = YDPoint2D(o.x, o.y);
    }
    GetShoulderPoint(i, shoulders[i]);
    labels[i].present = GetLabelPoint(i, labels[i].point, labelOnly);
    if (HasViewMatrix()) {
      starts[i] = fViewMatrix.TransformPoint2D(starts[i]);
      shoulders[i] = fViewMatrix.TransformPoint2D(shoulders[i]);
      labels[i].point = fViewMatrix.TransformPoint2D(labels[i].point);
    }
  }
}

void CLeaderLinesSelection::RecordBeforeChange(size_t i) const { gSDK->RecordObjectBeforeChange(fEntries[i].handle); }
void CLeaderLinesSelection::Select(size_t i) const { JD_SetObjectSelected(gHostCallBack, fEntries[i].handle, true); }

}  // namespace AlignLeaderLines
