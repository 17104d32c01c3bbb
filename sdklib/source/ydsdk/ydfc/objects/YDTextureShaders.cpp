// The texture shader base: kind and type of a record, typed field access and
// the image a record holds through its texture bitmap.
#include "ydfc/objects/YDTextureShaders.h"

#include "ObjectsHost.h"
#include "RecordHandlers.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
enum : int16_t { kItemInt = 1, kItemBool = 2, kItemReal = 3, kItemRealKind7 = 7 };
enum : int16_t { kFieldKind = 1, kFieldType = 2 };
// The host's check before a record is read.
constexpr short kRequestShaderCheck = 2004;
struct ShaderCheckInput {
  KDObjectHandle record;
  int32_t value;
};

template <class T>
T ReadField(KDObjectHandle record, int16_t type, int16_t field, T start) {
  if (!record) return start;
  TRecordHandler handler(record);
  TRecordItem item(type, false, false);
  T value = start;
  if (handler.GetFieldValue(field, item, false) && item.GetValue(value)) return value;
  return start;
}
template <class T>
void WriteField(KDObjectHandle record, int16_t type, int16_t field, T value) {
  if (!record) return;
  TRecordItem item(type, false, false);
  item.SetValue(value);
  TRecordHandler handler(record);
  handler.SetFieldValue(field, item, false);
}
}  // namespace

bool YDTextureShaderBase::GetKindAndType(KDObjectHandle record, int32_t& kind, int32_t& type) {
  ShaderCheckInput input{record, 80};
  int32_t answer = 0;
  JD_HostRequest(gHostCallBack, kRequestShaderCheck, &input, &answer);
  if (answer != 0) return false;
  TRecordHandler handler(record);
  TRecordItem item(kItemInt, false, false);
  int32_t k = 0;
  if (!handler.GetFieldValue(kFieldKind, item, false) || !item.GetValue(k)) return false;
  if (!handler.GetFieldValue(kFieldType, item, false) || !item.GetValue(type)) return false;
  kind = k;
  return true;
}

int32_t YDTextureShaderBase::GetFieldInt(int16_t field) const { return ReadField<int32_t>(fHandle, kItemInt, field, 0); }
void YDTextureShaderBase::SetFieldInt(int16_t field, int32_t value) { WriteField(fHandle, kItemInt, field, value); }
double YDTextureShaderBase::GetFieldReal(int16_t field) const { return ReadField<double>(fHandle, kItemReal, field, 0.0); }
void YDTextureShaderBase::SetFieldReal(int16_t field, double value) { WriteField(fHandle, kItemReal, field, value); }
double YDTextureShaderBase::GetFieldRealKind7(int16_t field) const {
  return ReadField<double>(fHandle, kItemRealKind7, field, 0.0);
}
void YDTextureShaderBase::SetFieldRealKind7(int16_t field, double value) {
  WriteField(fHandle, kItemRealKind7, field, value);
}
bool YDTextureShaderBase::GetFieldBool(int16_t field) const { return ReadField<bool>(fHandle, kItemBool, field, false); }
void YDTextureShaderBase::SetFieldBool(int16_t field, bool value) { WriteField(fHandle, kItemBool, field, value); }

CRGBColor YDTextureShaderBase::GetFieldColor(int16_t field) const {
  return CRGBColor(uint8_t(GetFieldInt(field) & 0xFF), uint8_t(GetFieldInt(int16_t(field + 1)) & 0xFF),
                   uint8_t(GetFieldInt(int16_t(field + 2)) & 0xFF));
}
void YDTextureShaderBase::SetFieldColor(int16_t field, const CRGBColor& color) {
  SetFieldInt(field, color.GetRed());
  SetFieldInt(int16_t(field + 1), color.GetGreen());
  SetFieldInt(int16_t(field + 2), color.GetBlue());
}

bool YDTextureShaderBase::IsShaderOf(KDObjectHandle record, int32_t kind, int32_t type) {
  if (!record || TypeOf(record) != kTypeRecord) return false;
  int32_t k = 0, t = 0;
  return GetKindAndType(record, k, t) && k == kind && t == type;
}
KDObjectHandle YDTextureShaderBase::CreateRecord(KDObjectHandle texture, int32_t kind, int32_t type) {
  return YD_SDK(KDObjectHandle(nullptr), CreateShaderRecord(texture, kind, type));
}
KDObjectHandle YDTextureShaderBase::FindRecord(KDObjectHandle texture, int32_t kind, int32_t type) {
  KDObjectHandle record = YD_SDK(KDObjectHandle(nullptr), GetShaderRecord(texture, kind));
  return IsShaderOf(record, kind, type) ? record : nullptr;
}
KDObjectHandle YDTextureShaderBase::FindOrCreate(KDObjectHandle texture, int32_t kind, int32_t type) {
  if (KDObjectHandle record = FindRecord(texture, kind, type)) return record;
  return CreateRecord(texture, kind, type);
}

KDObjectHandle YDTextureShaderBase::GetRecordImage() const {
  KDObjectHandle bitmap = YD_SDK(KDObjectHandle(nullptr), FindAuxObjectOfType(fHandle, kTypeTextureBitmap));
  return bitmap ? YD_SDK(KDObjectHandle(nullptr), FindAuxObjectOfType(bitmap, kTypeImage)) : nullptr;
}
void YDTextureShaderBase::AttachBitmap(KDObjectHandle bitmap) {
  if (KDObjectHandle image = YD_SDK(KDObjectHandle(nullptr), FindAuxObjectOfType(bitmap, kTypeImageObject)))
    YD_SDK_DO(PrepareImageObject(image));
  YD_SDK_DO(AttachAuxObject(bitmap, fHandle));
}
void YDTextureShaderBase::SetRecordImage(KDObjectHandle& image) {
  if (KDObjectHandle old = YD_SDK(KDObjectHandle(nullptr), FindAuxObjectOfType(fHandle, kTypeTextureBitmap)))
    YD_SDK_DO(DeleteObject(old, false));
  if (KDObjectHandle bitmap = YD_SDK(KDObjectHandle(nullptr), CreateTextureBitmap(image))) AttachBitmap(bitmap);
  image = nullptr;  // the bitmap owns the image now
}
void YDTextureShaderBase::AttachRecordImageFrom(KDObjectHandle source) {
  if (KDObjectHandle bitmap = YD_SDK(KDObjectHandle(nullptr), CreateTextureBitmapFromSource(source)))
    AttachBitmap(bitmap);
}

}  // namespace YDFC::YDObjects
