#include "ydfc/pluginsupport/ParametricCommand.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "RecordHandlers.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/objects/YDParametricObj.h"

namespace YDFC::ExtensionSupport {

bool PassesCommonSelectionRules(KDObjectHandle h) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t cls = JD_GetObjectClass(cb, h);
  return !JD_IsObjectLocked(cb, h) && !(cls != JD_GetActiveClass(cb) && !JD_IsClassVisible(cb, cls));
}

void HandOverAttributes(KDObjectHandle from, KDObjectHandle to) {
  CallBackBlock* cb = gHostCallBack;
  JD_SetHostUpdating(cb, false);
  YDFC::Math::CopyObjectAttributes(cb, from, to);
  JD_SetObjectClass(cb, to, JD_GetActiveClass(cb));
  if (JD_GetFillPattern(cb, from) == 0) JD_SetFillPattern(cb, to, JD_GetDefaultFillPattern(cb));
  if (gSDK->GetLineStyle(from) == 0) gSDK->SetLineStyle(to, gSDK->GetDefaultLineStyle());
  if (JD_GetLineWeight(cb, from) == 0) JD_SetLineWeight(cb, to, JD_GetDefaultLineWeight(cb));
  JD_SetHostUpdating(cb, true);
}

bool HasSurfaceMember(KDObjectHandle object) {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m)) {
    const int16_t t = gSDK->GetObjectType(m);
    if (t == 113 || t == 114) return true;
  }
  return false;
}

}  // namespace YDFC::ExtensionSupport

namespace YDFC::ExtensionSupport {

bool IsPathCapableParametric(KDObjectHandle object) {
  if (!object || gSDK->GetObjectType(object) != 86) return false;
  YDFC::YDObjects::YDParametricObj p(object);
  if (!p.IsBound()) return false;
  return p.GetParametricName() == TXString(TXIndexedResourceString(8008, 3, 1));
}

KDObjectHandle FirstCurveMember(KDObjectHandle object) {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m))
    if (gSDK->GetObjectType(m) == 111) return m;
  return nullptr;
}

KDObjectHandle PlacedPathCurve(KDObjectHandle path) {
  if (!IsPathCapableParametric(path)) return nullptr;
  KDObjectHandle first = FirstCurveMember(path);
  KDObjectHandle curve = first ? JD_DuplicateObject(gHostCallBack, first) : nullptr;
  if (!curve) return nullptr;
  TransformMatrix matrix;
  gSDK->GetObjectMatrix(path, matrix);
  const int16_t n = gSDK->GetVertexCount(curve);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt3 v;
    gSDK->GetVertex(curve, i, v);
    WorldPt3 moved;
    YDFC::Math::HostMatrixTransformPoint(v, matrix, moved);
    gSDK->SetVertex(curve, i, moved, true);
  }
  gSDK->ResetObject(curve);
  return curve;
}

}  // namespace YDFC::ExtensionSupport

namespace YDFC::ExtensionSupport {

namespace {
constexpr int16_t kRecordNode = 48;

bool FormatDefault(KDObjectHandle format, const TXString& field, bool write,
                   const std::function<bool(TRecordItem&)>& change) {
  if (!format) return false;
  TFormatHandler fields(format);
  const int16_t index = fields.GetFieldIndex(field);
  if (index <= 0) return false;
  TRecordItem item(fields.GetFieldType(index), false, false);
  if (KDObjectHandle record = JD_FindAuxObject(gHostCallBack, format, kRecordNode)) {
    TRecordHandler values(record);
    if (!values.GetFieldValue(index, item)) return false;
    if (change(item) && write) values.SetFieldValue(index, item);
    return true;
  }
  if (!fields.GetFieldDefault(index, item)) return false;
  if (change(item) && write) fields.SetFieldDefault(index, item);
  return true;
}
}  // namespace

bool ReadFormatDefault(KDObjectHandle format, const TXString& field, const std::function<void(TRecordItem&)>& use) {
  return FormatDefault(format, field, false, [&use](TRecordItem& item) {
    use(item);
    return false;
  });
}

bool WriteFormatDefault(KDObjectHandle format, const TXString& field, const std::function<bool(TRecordItem&)>& assign) {
  return FormatDefault(format, field, true, assign);
}

}  // namespace YDFC::ExtensionSupport
