// Image objects.
#include "ydfc/objects/YDBitmapObj.h"

#include <cstring>

#include "ObjectsHost.h"

namespace YDFC::YDObjects {

namespace {
constexpr int16_t kWidth = 536, kHeight = 537, kLeft = 538, kTop = 539;

bool WriteReal(KDObjectHandle h, int16_t property, double value) {
  TaggedValueRecord v;
  v.type = kTaggedReal;
  // The record holds its value as raw bytes, so the double is copied in bytewise rather than
  // written through a pointer of another type.
  std::memcpy(v.value, &value, sizeof value);
  return YD_SDK(false, SetObjectProperty(h, property, &v));
}
}  // namespace

YDBitmapObj::YDBitmapObj(KDObjectHandle h) : YDObject(h) {
  // The host is asked, as every typed wrapper does; the answer changes nothing.
  (void)GetType();
}

YDBitmapObj::~YDBitmapObj() = default;

// The four setters differ in the property number alone; each returns what WriteReal got back.
bool YDBitmapObj::SetDisplayWidth(double width) { return WriteReal(fHandle, kWidth, width); }
bool YDBitmapObj::SetDisplayHeight(double height) { return WriteReal(fHandle, kHeight, height); }
bool YDBitmapObj::SetLeft(double left) { return WriteReal(fHandle, kLeft, left); }
bool YDBitmapObj::SetTop(double top) { return WriteReal(fHandle, kTop, top); }

KDObjectHandle YDBitmapObj::MakeImageResource(const TXString& name) {
  return YD_SDK(nullptr, CreateImageResource(fHandle, name));
}

bool YDBitmapObj::HostImageOperation(KDObjectHandle other) { return YD_SDK(false, SetImageFromObject(fHandle, other)); }

bool YDBitmapObj::SetCropObject(KDObjectHandle polygon) { return YD_SDK(false, SetImageCropPolygon(fHandle, polygon)); }

// The null test comes first, so no wrapper is built for a null handle; a plain YDObject is used
// since the question is put to objects of any type.
bool YDBitmapObj::IsBitmapObject(KDObjectHandle h) { return h && YDObject(h).GetType() == kTypeBitmap; }

}  // namespace YDFC::YDObjects
