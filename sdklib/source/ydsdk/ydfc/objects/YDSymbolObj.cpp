// The symbol-instance wrapper.
#include "ydfc/objects/YDSymbolObj.h"

#include "ObjectsHost.h"
#include "ydfc/objects/YDSymbolDefObj.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
bool WriteReal(KDObjectHandle h, int16_t property, double value) {
  TaggedValueRecord v = RecordOf(kTaggedReal, value);
  return YD_SDK(false, SetObjectProperty(h, property, &v));
}
double RealProperty(KDObjectHandle h, int16_t property) {
  TaggedValueRecord v;
  return ReadProperty(h, property, v) ? RealOf(v) : 0.0;
}
}  // namespace

KDObjectHandle YDSymbolObj::Place(KDObjectHandle definition, const YDPoint2D& location, double angle) {
  return JD_PlaceSymbol(gHostCallBack, definition, HostPt(location), angle);
}
KDObjectHandle YDSymbolObj::PlaceWithMatrix(KDObjectHandle definition, const YDTransformMatrix& matrix) {
  KDObjectHandle h = Place(definition, YDPoint2D(0, 0), 0);
  if (h) YD_SDK_DO(SetObjectMatrix(h, *matrix.GetHostMatrix()));
  return h;
}

YDSymbolObj::YDSymbolObj(const TXString& definitionName, const YDPoint2D& location, double angle)
    : YDObject(JD_PlaceSymbolByName(gHostCallBack, definitionName, HostPt(location), angle)) {}
YDSymbolObj::YDSymbolObj(const YDSymbolDefObj& definition, const YDPoint2D& location, double angle)
    : YDObject(Place(definition.GetHandle(), location, angle)) {}
YDSymbolObj::YDSymbolObj(KDObjectHandle definition, const YDPoint2D& location, double angle)
    : YDObject(Place(definition, location, angle)) {}
YDSymbolObj::YDSymbolObj(const YDSymbolDefObj& definition, const YDTransformMatrix& matrix)
    : YDObject(PlaceWithMatrix(definition.GetHandle(), matrix)) {}
YDSymbolObj::YDSymbolObj(KDObjectHandle definition, const YDTransformMatrix& matrix)
    : YDObject(PlaceWithMatrix(definition, matrix)) {}

KDObjectHandle YDSymbolObj::GetDefinition() const { return JD_GetDefinition(gHostCallBack, fHandle); }

// Read as a 16-bit value, or 1 when the host answers none.
int16_t YDSymbolObj::GetScaleMode() const {
  TaggedValueRecord v;
  return ReadProperty(fHandle, kPropScaleMode, v) && v.type == kTaggedShort ? ValueOf<int16_t>(v) : int16_t(1);
}
bool YDSymbolObj::SetScaleMode(int16_t mode) {
  TaggedValueRecord v = RecordOf(kTaggedShort, mode);
  return YD_SDK(false, SetObjectProperty(fHandle, kPropScaleMode, &v));
}
double YDSymbolObj::GetScaleX() const { return RealProperty(fHandle, kPropScaleX); }
double YDSymbolObj::GetScaleY() const { return RealProperty(fHandle, kPropScaleY); }
bool YDSymbolObj::SetScaleX(double factor) { return WriteReal(fHandle, kPropScaleX, factor); }
bool YDSymbolObj::SetScaleY(double factor) { return WriteReal(fHandle, kPropScaleY, factor); }
bool YDSymbolObj::SetScaleZ(double factor) { return WriteReal(fHandle, kPropScaleZ, factor); }

bool YDSymbolObj::IsSymbolObject(KDObjectHandle h) { return h && TypeOf(h) == kTypeSymbol; }

bool YDSymbolObj::IsSymbolInstanceOf(KDObjectHandle h, const TXString& definitionName) {
  if (!IsSymbolObject(h)) return false;
  KDObjectHandle definition = YD_SDK(nullptr, GetObjectDefinition(h));
  KDObjectHandle named = YD_SDK(nullptr, GetNamedObject(definitionName));
  return YDSymbolDefObj::IsSymbolDefObject(definition) && YDSymbolDefObj::IsSymbolDefObject(named) &&
         definition == named;
}

}  // namespace YDFC::YDObjects
