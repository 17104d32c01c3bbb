/*
 * Keeps tag label settings in a record format of the document, one format for each kind key. The
 * constructor finds the format by name or creates it with defaults, and the other methods reach
 * its fields through the handle kept from then on. Settings travel both ways by matching field
 * names with label parameter names: ApplyToLabel fills a label, UpdateFromLabel stores what a
 * label has. Without a format the setters do nothing and the getters answer empty or default
 * values.
 */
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

namespace TagLabelNames {
// These texts are both field names in stored formats and parameter names of the label, so changing
// one breaks the match with existing documents. Static objects in other source files must not read
// them while being initialised, as the order between files is not fixed.
const TXString kFormatName("__HRX_Document_TagLabel_Format");
const TXString kHorizontalPosition("Horizontal Position");
const TXString kLeaderType("Leader Type");
const TXString kCustomLeaderLength("Custom Leader Length");
const TXString kLeaderLength("Leader Length");
const TXString kLeaderRadius("Leader Radius");
const TXString kAssociationOffX("AssociationOffX");
const TXString kAssociationOffY("AssociationOffY");
const TXString kAssociationOffZ("AssociationOffZ");
const TXString kBezierLenFactor1("BezierLenFactor1");
const TXString kBezierLenFactor2("BezierLenFactor2");
const TXString kBezierOffset1("BezierOffset1");
const TXString kBezierOffset2("BezierOffset2");
const TXString kShoulderOffX("ShoulderOffX");
const TXString kShoulderOffY("ShoulderOffY");
const TXString kIsForUpdate("IsForUpdate");
const TXString kSymbolName("SymbolName");
}  // namespace TagLabelNames

using namespace TagLabelNames;

namespace {
constexpr int32_t kPlainFormat = 1;
}

CDocumentTagLabelFormat::CDocumentTagLabelFormat(const TXString& kindKey)
    : fFormatName(kFormatName + kindKey) {
  fFormat = gSDK->GetNamedObject(fFormatName);
  // An existing format is used as it stands; fields later added to CreateFormat do not reach it.
  if (!fFormat) fFormat = CreateFormat();
}

// Builds the format under fFormatName and answers the handle found by that name. It does not set
// fFormat; the constructor does.
KDObjectHandle CDocumentTagLabelFormat::CreateFormat() {
  YDRecordFormatObj format(fFormatName, kPlainFormat);
  format.AddFieldText(kHorizontalPosition, TXString("Auto"), true);
  format.AddFieldText(kLeaderType, TXString("Line"), true);
  format.AddFieldBoolean(kCustomLeaderLength, false, true);
  format.AddFieldReal(kLeaderLength, 0, true);
  format.AddFieldReal(kLeaderRadius, 0, true);
  format.AddFieldCoordDisp(kAssociationOffX, 0, true);
  format.AddFieldCoordDisp(kAssociationOffY, 0, true);
  format.AddFieldReal(kBezierLenFactor1, -1, true);
  format.AddFieldReal(kBezierLenFactor2, -1, true);
  format.AddFieldCoordDisp(kBezierOffset1, 0, true);
  format.AddFieldCoordDisp(kBezierOffset2, 0, true);
  format.AddFieldCoordDisp(kShoulderOffX, 0, true);
  format.AddFieldCoordDisp(kShoulderOffY, 0, true);
  // Starts as true, so a new format is open to updates from labels until SetForUpdate turns that
  // off.
  format.AddFieldBoolean(kIsForUpdate, true, true);
  format.AddFieldText(kSymbolName, TXString(), true);
  format.AddFieldCoordDisp(kAssociationOffZ, 0, true);
  format.SetFormatFlag9(false);
  format.SetObjectVariable900(false);
  return JD_GetNamedObject(gHostCallBack, fFormatName);
}

// Values pass as text, so one loop serves text, flags and numbers alike. Parameters without a
// field of their name keep their value.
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

// The reverse of ApplyToLabel. "IsForUpdate" is not checked here, so the caller has to ask
// IsForUpdate first.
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
  return {YDRecordFormatObj(fFormat, kPlainFormat).GetFieldReal(kShoulderOffX),
          YDRecordFormatObj(fFormat, kPlainFormat).GetFieldReal(kShoulderOffY)};
}

void CDocumentTagLabelFormat::SetShoulderOffset(const YDFC::Math::YDPoint2D& offset) {
  if (!fFormat) return;
  YDRecordFormatObj(fFormat, kPlainFormat).SetFieldReal(kShoulderOffX, offset.x);
  YDRecordFormatObj(fFormat, kPlainFormat).SetFieldReal(kShoulderOffY, offset.y);
}

// Without a format the answer is false, which keeps callers from storing label settings that have
// no place.
bool CDocumentTagLabelFormat::IsForUpdate() {
  return fFormat && YDRecordFormatObj(fFormat, kPlainFormat).GetFieldBool(kIsForUpdate);
}

void CDocumentTagLabelFormat::SetForUpdate(bool on) {
  if (fFormat) YDRecordFormatObj(fFormat, kPlainFormat).SetFieldBool(kIsForUpdate, on);
}

// An empty name means either no format or no symbol stored yet, since the field starts empty.
TXString CDocumentTagLabelFormat::GetSymbolName() {
  return fFormat ? YDRecordFormatObj(fFormat, kPlainFormat).GetFieldTextValue(kSymbolName) : TXString();
}

void CDocumentTagLabelFormat::SetSymbolName(const TXString& name) {
  if (fFormat) YDRecordFormatObj(fFormat, kPlainFormat).SetFieldTextValue(kSymbolName, name);
}

// Null and objects that are not parametric give an empty key, and this test must come before the
// object is wrapped. The drip "Type" is appended without a separator: a name "Outlet" with type
// "Line" gives "OutletLine", so each type has its own format.
TXString CDocumentTagLabelFormat::KindKeyOf(KDObjectHandle tagged) {
  if (!tagged || !YDParametricObj::IsParametricObject(tagged)) return TXString();
  YDParametricObj object(tagged);
  TXString key = object.GetParametricName();
  if (GetIrrigationKind(tagged) == kKindDrip) key += object.GetParamString(TXString("Type"));
  return key;
}

}  // namespace Irrigation::Data
