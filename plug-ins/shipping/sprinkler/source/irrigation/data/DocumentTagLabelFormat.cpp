#include "data/DocumentTagLabelFormat.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Irrigation::Data {

using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

namespace {
constexpr int32_t kPlainFormat = 1;
}

CDocumentTagLabelFormat::CDocumentTagLabelFormat(const TXString& kindKey)
    : fFormatName(TXString("__HRX_Document_TagLabel_Format") + kindKey) {
  fFormat = gSDK->GetNamedObject(fFormatName);
  if (!fFormat) fFormat = CreateFormat();
}

KDObjectHandle CDocumentTagLabelFormat::CreateFormat() {
  YDRecordFormatObj format(fFormatName, kPlainFormat);
  format.AddFieldText(TXString("Horizontal Position"), TXString("Auto"), true);
  format.AddFieldText(TXString("Leader Type"), TXString("Line"), true);
  format.AddFieldBoolean(TXString("Custom Leader Length"), false, true);
  format.AddFieldReal(TXString("Leader Length"), 0, true);
  format.AddFieldReal(TXString("Leader Radius"), 0, true);
  format.AddFieldCoordDisp(TXString("AssociationOffX"), 0, true);
  format.AddFieldCoordDisp(TXString("AssociationOffY"), 0, true);
  format.AddFieldReal(TXString("BezierLenFactor1"), -1, true);
  format.AddFieldReal(TXString("BezierLenFactor2"), -1, true);
  format.AddFieldCoordDisp(TXString("BezierOffset1"), 0, true);
  format.AddFieldCoordDisp(TXString("BezierOffset2"), 0, true);
  format.AddFieldCoordDisp(TXString("ShoulderOffX"), 0, true);
  format.AddFieldCoordDisp(TXString("ShoulderOffY"), 0, true);
  format.AddFieldBoolean(TXString("IsForUpdate"), true, true);
  format.AddFieldText(TXString("SymbolName"), TXString(), true);
  format.AddFieldCoordDisp(TXString("AssociationOffZ"), 0, true);
  format.SetFormatOption(false);
  format.SetFormatVariable900(false);
  return JD_GetNamedObject(gHostCallBack, fFormatName);
}

void CDocumentTagLabelFormat::ApplyToLabel(YDParametricObj& label) {
  if (!fFormat) return;
  const size_t n = label.GetParamCount();
  for (size_t i = 0; i < n; ++i) {
    const TXString name = label.GetParamName(int64_t(i));
    YDRecordFormatObj format(fFormat, kPlainFormat);
    if (format.GetFieldIndexUncached(name) < 0) continue;
    label.SetParamString(name, format.GetFieldString(name));
  }
}

void CDocumentTagLabelFormat::UpdateFromLabel(YDParametricObj& label) {
  if (!fFormat) return;
  const size_t n = label.GetParamCount();
  for (size_t i = 0; i < n; ++i) {
    const TXString name = label.GetParamName(int64_t(i));
    YDRecordFormatObj format(fFormat, kPlainFormat);
    if (format.GetFieldIndexUncached(name) < 0) continue;
    format.SetFieldString(name, label.GetParamString(name));
  }
}

YDFC::Math::YDPoint2D CDocumentTagLabelFormat::GetShoulderOffset() {
  if (!fFormat) return {};
  return {YDRecordFormatObj(fFormat, kPlainFormat).GetFieldReal(TXString("ShoulderOffX")),
          YDRecordFormatObj(fFormat, kPlainFormat).GetFieldReal(TXString("ShoulderOffY"))};
}

void CDocumentTagLabelFormat::SetShoulderOffset(const YDFC::Math::YDPoint2D& offset) {
  if (!fFormat) return;
  YDRecordFormatObj(fFormat, kPlainFormat).SetFieldReal(TXString("ShoulderOffX"), offset.x);
  YDRecordFormatObj(fFormat, kPlainFormat).SetFieldReal(TXString("ShoulderOffY"), offset.y);
}

bool CDocumentTagLabelFormat::IsForUpdate() {
  return fFormat && YDRecordFormatObj(fFormat, kPlainFormat).GetFieldBool(TXString("IsForUpdate"));
}

void CDocumentTagLabelFormat::SetForUpdate(bool on) {
  if (fFormat) YDRecordFormatObj(fFormat, kPlainFormat).SetFieldBool(TXString("IsForUpdate"), on);
}

TXString CDocumentTagLabelFormat::GetSymbolName() {
  return fFormat ? YDRecordFormatObj(fFormat, kPlainFormat).GetFieldTextValue(TXString("SymbolName")) : TXString();
}

void CDocumentTagLabelFormat::SetSymbolName(const TXString& name) {
  if (fFormat) YDRecordFormatObj(fFormat, kPlainFormat).SetFieldTextValue(TXString("SymbolName"), name);
}

TXString CDocumentTagLabelFormat::KindKeyOf(KDObjectHandle tagged) {
  if (!tagged || !YDParametricObj::IsParametricObject(tagged)) return TXString();
  YDParametricObj object(tagged);
  TXString key = object.GetParametricName();
  if (GetIrrigationKind(tagged) == kKindDrip) key += object.GetParamString(TXString("Type"));
  return key;
}

}  // namespace Irrigation::Data
