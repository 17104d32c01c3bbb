// Layers.
#include "ydfc/objects/YDLayerObj.h"

#include "ObjectsHost.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
KDObjectHandle LayerNamed(const TXString& name, int16_t layerType) {
  KDObjectHandle layer = JD_GetLayerByName(gHostCallBack, name);
  return layer ? layer : JD_CreateLayer(gHostCallBack, name, layerType);
}
bool WriteVariable(KDObjectHandle h, int16_t n, const TaggedValueRecord& v) {
  return JD_SetObjectVariable(gHostCallBack, h, n, &v);
}
bool WriteProperty(KDObjectHandle h, int16_t n, const TaggedValueRecord& v) {
  return YD_SDK(false, SetObjectProperty(h, n, &v));
}
TXString TextOf(const TaggedValueRecord& v) {
  TXString text;
  v.GetText(text);
  return text;
}
}  // namespace

YDLayerObj::YDLayerObj(const TXString& name) : YDGroupObj(NoObject{}) { fHandle = LayerNamed(name, 1); }
YDLayerObj::YDLayerObj(const TXString& name, int16_t layerType) : YDGroupObj(NoObject{}) {
  fHandle = LayerNamed(name, layerType);
}
bool YDLayerObj::IsLayerObject(KDObjectHandle h) { return TypeOf(h) == kTypeLayer; }
KDObjectHandle YDLayerObj::GetActiveLayer() { return JD_GetActiveLayer(gHostCallBack); }
void YDLayerObj::MakeActive() { JD_SetActiveLayer(gHostCallBack, fHandle); }
TXString YDLayerObj::GetLayerName() const {
  TXString name;
  YD_SDK_DO(GetObjectName(fHandle, name));
  return name;
}
TXString YDLayerObj::GetDisplayName() const {
  if (GetLayerType() != 2) return GetLayerName();
  TaggedValueRecord v;
  ReadVariable(fHandle, 162, v);
  return TextOf(v);
}
int16_t YDLayerObj::GetLayerType() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 154, v);
  return ShortOf(v);
}
double YDLayerObj::GetScale() const {
  double scale = 1.0;
  JD_GetLayerScale(gHostCallBack, fHandle, &scale);
  return scale;
}
void YDLayerObj::SetScale(double scale) { JD_SetLayerScale(gHostCallBack, fHandle, scale); }
double YDLayerObj::GetElevation() const {
  double value = 0;
  JD_HostRequest(gHostCallBack, 1000, fHandle, &value);
  return value;
}
bool YDLayerObj::SetElevation(double elevation) { return JD_HostRequest(gHostCallBack, 1002, fHandle, &elevation); }
double YDLayerObj::GetThickness() const {
  double value = 0;
  JD_HostRequest(gHostCallBack, 1001, fHandle, &value);
  return value;
}
bool YDLayerObj::SetThickness(double thickness) { return JD_HostRequest(gHostCallBack, 1003, fHandle, &thickness); }
int32_t YDLayerObj::GetStoryIndex() const {
  KDObjectHandle story = YD_SDK(KDObjectHandle(nullptr), GetLayerStory(fHandle));
  return story ? gSDK->GetObjectInternalIndex(story) : 0;
}
int16_t YDLayerObj::GetView() const { return JD_GetLayerView(gHostCallBack, fHandle); }
void YDLayerObj::SetView(int16_t view, bool flag1, bool flag2) { JD_SetLayerView(gHostCallBack, fHandle, view, flag1, flag2); }
int16_t YDLayerObj::GetDisplayMode() const { return JD_Routine181(gHostCallBack, fHandle); }
bool YDLayerObj::SetDisplayMode(int16_t mode, bool flag1, bool flag2) {
  return JD_Routine276(gHostCallBack, fHandle, mode, flag1, flag2);
}
YDTransformMatrix YDLayerObj::GetLayerMatrix() const {
  YDTransformMatrix m;
  JD_GetObjectMatrix(gHostCallBack, fHandle, m.GetHostMatrix());
  return m;
}
void YDLayerObj::SetLayerMatrix(const YDTransformMatrix& m) {
  JD_SetObjectMatrix(gHostCallBack, fHandle, *m.GetHostMatrix());
}
YDRectangle2D YDLayerObj::GetExtents(void* a, void* b) const {
  WorldRect box = InvertedBox();
  JD_Routine179(gHostCallBack, fHandle, a, b, &box);
  return YDRectangle2D(YDPoint2D(box.left, box.top), YDPoint2D(box.right, box.bottom));
}
YDRectangle2D YDLayerObj::GetLayerBox() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 590, v);
  WorldRect box = v.type == kTaggedRect ? ValueOf<WorldRect>(v) : InvertedBox();
  return YDRectangle2D(YDPoint2D(box.left, box.top), YDPoint2D(box.right, box.bottom));
}
YDPoint2D YDLayerObj::GetLayerPoint() const {
  WorldPt p = UnsetPt();
  JD_Routine887(gHostCallBack, fHandle, &p);
  return YDPoint2D(p);
}
bool YDLayerObj::SetLayerPoint(const YDPoint2D& pt) { return JD_Routine888(gHostCallBack, fHandle, HostPt(pt)); }
bool YDLayerObj::GetLayerFlag() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 150, v);
  return BoolOf(v);
}
bool YDLayerObj::SetLayerFlag(bool value) {
  return WriteVariable(fHandle, 150, RecordOf<uint8_t>(kTaggedBool, value ? 1 : 0));
}
double YDLayerObj::GetLayerDouble() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 151, v);
  return RealOf(v);
}
bool YDLayerObj::SetLayerDouble(double value) { return WriteVariable(fHandle, 151, RecordOf(kTaggedReal, value)); }
Tools::CRGBColor YDLayerObj::GetLayerColor() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 152, v);
  if (v.type != 6) return Tools::CRGBColor();
  double rgb[3];
  std::memcpy(rgb, v.value, sizeof rgb);
  return Tools::CRGBColor(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
}
bool YDLayerObj::SetLayerColor(const Tools::CRGBColor& color) {
  double rgb[3] = {double(color.GetRed()), double(color.GetGreen()), double(color.GetBlue())};
  TaggedValueRecord v;
  std::memcpy(v.value, rgb, sizeof rgb);
  v.type = 6;
  return WriteVariable(fHandle, 152, v);
}
int16_t YDLayerObj::GetLayerShortA() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 153, v);
  return ShortOf(v);
}
bool YDLayerObj::SetLayerShortA(int16_t value) { return WriteVariable(fHandle, 153, RecordOf(kTaggedShort, value)); }
int16_t YDLayerObj::GetLayerShortB() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 155, v);
  return ShortOf(v);
}
bool YDLayerObj::SetLayerShortB(int16_t value) {
  return WriteVariable(fHandle, 155, RecordOf<int32_t>(kTaggedLong, value));
}
TXString YDLayerObj::GetLayerText() const {
  TaggedValueRecord v;
  ReadVariable(fHandle, 159, v);
  return TextOf(v);
}
bool YDLayerObj::SetLayerText(const TXString& text) {
  TaggedValueRecord v;
  v.SetText(text);
  return WriteProperty(fHandle, 159, v);
}
TXString YDLayerObj::GetTitle() const {
  TaggedValueRecord v;
  ReadProperty(fHandle, 162, v);
  return TextOf(v);
}
double YDLayerObj::GetPropertyA() const {
  TaggedValueRecord v;
  ReadProperty(fHandle, 165, v);
  return RealOf(v);
}
bool YDLayerObj::SetPropertyA(double value) { return WriteProperty(fHandle, 165, RecordOf(kTaggedReal, value)); }
double YDLayerObj::GetPropertyB() const {
  TaggedValueRecord v;
  ReadProperty(fHandle, 166, v);
  return RealOf(v);
}
bool YDLayerObj::SetPropertyB(double value) { return WriteProperty(fHandle, 166, RecordOf(kTaggedReal, value)); }
uint8_t YDLayerObj::GetLayerPreferenceFlag() {
  uint8_t value = 0;
  JD_GetPreference(gHostCallBack, 11, &value);
  return value;
}
bool YDLayerObj::SetLayerPreferenceFlag(uint8_t value) { return JD_SetPreference(gHostCallBack, 11, &value); }
int16_t YDLayerObj::GetLayerPreferenceMode() {
  int16_t value = 0;
  JD_GetPreference(gHostCallBack, 506, &value);
  return value;
}
bool YDLayerObj::SetLayerPreferenceMode(int16_t value) { return JD_SetPreference(gHostCallBack, 506, &value); }

}  // namespace YDFC::YDObjects
