// The texture wrapper.
#include "ydfc/objects/YDTextureObj.h"

#include "ObjectsHost.h"

namespace YDFC::YDObjects {
using namespace detail;


YDTextureObj::YDTextureObj(const TXString& name) : YDObject(YD_SDK(KDObjectHandle(nullptr), CreateTexture())) {
  // The host may refuse the name; the texture keeps whatever name it has.
  if (fHandle) YD_SDK_DO(SetObjectName(fHandle, name));
}

int32_t YDTextureObj::GetTextureIndex() const { return YD_SDK(0, GetObjectInternalIndex(fHandle)); }

TXString YDTextureObj::GetName() const {
  TXString name;
  YD_SDK_DO(GetObjectName(fHandle, name));
  return name;
}
bool YDTextureObj::SetName(const TXString& name) { return YD_SDK(false, SetObjectName(fHandle, name)); }

double YDTextureObj::GetSize() const {
  TaggedValueRecord v;
  return ReadProperty(fHandle, kPropSize, v) ? RealOf(v) : 0.0;
}
bool YDTextureObj::SetSize(double size) {
  TaggedValueRecord v = RecordOf(kTaggedReal, size);
  return YD_SDK(false, SetObjectProperty(fHandle, kPropSize, &v));
}

double YDTextureObj::GetAspectRatio() const {
  if (!IsTextureObject(fHandle)) return 1.0;
  KDObjectHandle image = YD_SDK(nullptr, FindAuxObjectOfType(fHandle, kTypeImageObject));
  if (!image) return 1.0;
  auto value = [&](int16_t property) {
    TaggedValueRecord v;
    return ReadProperty(image, property, v) && v.type == kTaggedLong ? double(ValueOf<int32_t>(v)) : 0.0;
  };
  double width = value(kPropImageWidth), height = value(kPropImageHeight);
  // An image without a width has no ratio to give.
  return width != 0 ? height / width : 1.0;
}

void YDTextureObj::ApplyTo(KDObjectHandle object, int16_t part) const {
  YD_SDK_DO(ApplyTexture(object, GetTextureIndex(), part));
}
void YDTextureObj::NotifyChanged() const { YD_SDK_DO(NotifyResourceChanged(GetTextureIndex())); }

bool YDTextureObj::IsTextureObject(KDObjectHandle h) { return h && TypeOf(h) == kTypeTexture; }
bool YDTextureObj::IsTextureIndex(int32_t internalIndex) {
  KDObjectHandle h = YD_SDK(KDObjectHandle(nullptr), GetObjectByIndex(internalIndex));
  return h && TypeOf(h) == kTypeTexture;
}

}  // namespace YDFC::YDObjects
