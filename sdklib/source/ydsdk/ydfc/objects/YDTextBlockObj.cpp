// Text objects.
#include "ydfc/objects/YDTextBlockObj.h"

#include <cstring>

#include "ObjectsHost.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::YDObjects {
using namespace detail;
using Tools::CRGBColor;

namespace {
// The host makes a text from a one-character placeholder, which is then
// replaced: an empty text gives an object without characters.
KDObjectHandle NewText(const TXString& text, const YDPoint2D& at) {
  if (!gSDK) return nullptr;
  KDObjectHandle h = gSDK->CreateText(TXString("_"), HostPt(at), 0, 0);
  gSDK->DeleteTextChars(h, 0, 1);
  if (!text.IsEmpty()) gSDK->SetTextChars(h, 0, text.GetData(), int32_t(text.GetLength()));
  return h;
}
}  // namespace

YDTextBlockObj::YDTextBlockObj(const TXString& text) : YDObject(NewText(text, YDPoint2D(0, 0))) {}
YDTextBlockObj::YDTextBlockObj(const TXString& text, const YDPoint2D& point)
    : YDObject(NewText(text, point)), fCreationPoint(point) {}

TXString YDTextBlockObj::GetText() const {
  TXString text;
  YD_SDK_DO(GetTextString(text, fHandle));
  return text;
}
int32_t YDTextBlockObj::GetCharCount() const { return JD_GetTextLength(gHostCallBack, fHandle); }
bool YDTextBlockObj::AddText(const TXString& text) { return InsertText(text, GetCharCount()); }
bool YDTextBlockObj::InsertText(const TXString& text, int32_t position) {
  int32_t n = GetCharCount();
  if (text.IsEmpty()) return false;
  if (n != 0) return JD_InsertTextCharacters(gHostCallBack, fHandle, position, text, int32_t(text.GetLength()));
  DeleteObject(false);
  fHandle = JD_CreateText(gHostCallBack, text, HostPt(fCreationPoint), false, 0);
  return fHandle != nullptr;
}
void YDTextBlockObj::DeleteChars(int32_t start, int32_t count) {
  JD_DeleteTextCharacters(gHostCallBack, fHandle, start, count);
}
void YDTextBlockObj::DeleteAllChars() { DeleteChars(0, GetCharCount()); }
YDPoint2D YDTextBlockObj::GetTextOrigin() const {
  WorldPt p = UnsetPt();
  YD_SDK_DO(GetObjectLocation(fHandle, p));
  return YDPoint2D(p);
}
void YDTextBlockObj::SetTextOrigin(const YDPoint2D& pt) { YD_SDK_DO(SetObjectLocation(fHandle, HostPt(pt))); }
int32_t YDTextBlockObj::GetCharIndexAtPoint(const YDPoint2D& pt) const {
  return JD_GetCharNumFromPoint(gHostCallBack, fHandle, HostPt(pt));
}
void YDTextBlockObj::GetTextBoxCorners(WorldPt out[4]) const { YD_SDK_DO(GetTextBoxCorners(fHandle, out)); }
bool YDTextBlockObj::IsTextBlockObject(KDObjectHandle h) { return TypeOf(h) == kTypeText; }
TXString YDTextBlockObj::GetLineBreak() { return TXString("\r"); }

// Colours: the whole-text setter converts twice (through the colour of the
// first index), the range setter once.
void YDTextBlockObj::SetTextColor(const CRGBColor& color) {
  CRGBColor shown(int16_t(color.GetColorIndex(true)));
  JD_SetTextColor(gHostCallBack, fHandle, 0, GetCharCount(), shown.GetColorIndex(true));
}
void YDTextBlockObj::SetRangeColor(int32_t start, int32_t count, const CRGBColor& color) {
  JD_SetTextColor(gHostCallBack, fHandle, start, count, color.GetColorIndex(true));
}
void YDTextBlockObj::GetCharColor(CRGBColor& out, int32_t i) const {
  int16_t index = 0;
  JD_GetTextColor(gHostCallBack, fHandle, i, &index);
  out = CRGBColor(index);
}
void YDTextBlockObj::GetColorAtPoint(CRGBColor& out, const YDPoint2D& pt) const {
  GetCharColor(out, GetCharIndexAtPoint(pt));
}
void YDTextBlockObj::SetTextFont(int16_t font) { SetRangeFont(0, GetCharCount(), font); }
void YDTextBlockObj::SetRangeFont(int32_t start, int32_t count, int16_t font) {
  JD_SetTextFont(gHostCallBack, fHandle, start, count, font);
}
uint16_t YDTextBlockObj::GetCharFont(int32_t i) const {
  int16_t font = 0;
  JD_GetTextFont(gHostCallBack, fHandle, i, &font);
  return uint16_t(font);
}
uint16_t YDTextBlockObj::GetFontAtPoint(const YDPoint2D& pt) const { return GetCharFont(GetCharIndexAtPoint(pt)); }
void YDTextBlockObj::SetTextSize(double size) { SetRangeSize(0, GetCharCount(), size); }
void YDTextBlockObj::SetRangeSize(int32_t start, int32_t count, double size) {
  JD_SetTextSize(gHostCallBack, fHandle, start, count, size);
}
void YDTextBlockObj::SetTextSizeInPoints(double points) { SetRangeSizeInPoints(0, GetCharCount(), points); }
void YDTextBlockObj::SetRangeSizeInPoints(int32_t start, int32_t count, double points) {
  SetRangeSize(start, count, JD_PointsToWorld(gHostCallBack, points));
}
double YDTextBlockObj::GetCharSize(int32_t i) const {
  double size = 0;
  JD_GetTextSize(gHostCallBack, fHandle, i, &size);
  return size;
}
double YDTextBlockObj::GetSizeAtPoint(const YDPoint2D& pt) const { return GetCharSize(GetCharIndexAtPoint(pt)); }
void YDTextBlockObj::SetTextStyle(uint8_t style) { SetRangeStyle(0, GetCharCount(), style); }
void YDTextBlockObj::SetRangeStyle(int32_t start, int32_t count, uint8_t style) {
  JD_SetTextStyle(gHostCallBack, fHandle, start, count, style);
}
uint8_t YDTextBlockObj::GetCharStyle(int32_t i) const {
  uint8_t style = 0;
  JD_GetTextStyle(gHostCallBack, fHandle, i, &style);
  return style;
}
uint8_t YDTextBlockObj::GetStyleAtPoint(const YDPoint2D& pt) const { return GetCharStyle(GetCharIndexAtPoint(pt)); }

// Block settings.
int16_t YDTextBlockObj::GetJustification() const {
  int16_t value = 0;
  JD_GetTextJustification(gHostCallBack, fHandle, &value);
  return value;
}
void YDTextBlockObj::SetJustification(int16_t value) { JD_SetTextJustification(gHostCallBack, fHandle, value); }
int16_t YDTextBlockObj::GetVerticalAlignment() const {
  int16_t value = 0;
  JD_Routine491(gHostCallBack, fHandle, &value);
  return value;
}
void YDTextBlockObj::SetVerticalAlignment(int16_t value) { JD_SetTextVerticalAlignment(gHostCallBack, fHandle, value); }
bool YDTextBlockObj::GetOrientation(double& angle, bool& mirrored) const {
  int16_t flip = 0;
  angle = 0;
  JD_GetTextOrientation(gHostCallBack, fHandle, &angle, &flip);
  mirrored = flip == 2;
  return mirrored;
}
void YDTextBlockObj::SetOrientation(double angle, bool mirrored) {
  JD_SetTextOrientation(gHostCallBack, fHandle, angle, int16_t(mirrored ? 2 : 0));
}
double YDTextBlockObj::GetTextWidth() const {
  double value = 0;
  JD_GetTextString(gHostCallBack, fHandle, &value);
  return value;
}
void YDTextBlockObj::SetTextWidth(double value) { JD_Routine541(gHostCallBack, fHandle, value); }
bool YDTextBlockObj::GetTextWidthFlag() const {
  bool value = false;
  JD_Routine544(gHostCallBack, fHandle, &value);
  return value;
}
void YDTextBlockObj::SetTextWidthFlag(bool value) { JD_Routine543(gHostCallBack, fHandle, value); }
int32_t YDTextBlockObj::GetTextModeAndValue(int32_t& mode, void* pointer) const {
  int16_t mode16 = 0;
  JD_Routine507(gHostCallBack, fHandle, &mode16, pointer);
  mode = mode16;
  return mode;
}
void YDTextBlockObj::SetTextModeAndValue(int16_t mode, double value) { JD_Routine258(gHostCallBack, fHandle, mode, value); }

namespace {
bool BoolProperty(KDObjectHandle h, int16_t n) {
  TaggedValueRecord v;
  ReadProperty(h, n, v);
  return BoolOf(v);
}
bool Request(int16_t selector, KDObjectHandle h, void* out) { return YD_SDK(false, HostRequest(selector, h, out)); }
}  // namespace
bool YDTextBlockObj::GetTextProperty683() const { return BoolProperty(fHandle, 683); }
bool YDTextBlockObj::GetTextProperty684() const { return BoolProperty(fHandle, 684); }
bool YDTextBlockObj::GetTextProperty687() const { return BoolProperty(fHandle, 687); }
bool YDTextBlockObj::GetTextProperty688() const { return BoolProperty(fHandle, 688); }
namespace {
template <class T>
T ReadLE(const std::vector<uint8_t>& bytes, size_t at) {
  T value{};
  if (at + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof(T));  // little-endian host
  return value;
}
template <class T, size_t Size, class Decode>
std::vector<T> Records(const std::vector<uint8_t>& bytes, Decode decode) {
  std::vector<T> out;
  out.reserve(bytes.size() / Size);
  for (size_t at = 0; at + Size <= bytes.size(); at += Size) out.push_back(decode(bytes, at));
  return out;
}
std::vector<uint8_t> Answer(const YDTextBlockObj& text, bool (YDTextBlockObj::*request)(void*)) {
  std::vector<uint8_t> bytes;
  if (!(const_cast<YDTextBlockObj&>(text).*request)(&bytes)) bytes.clear();
  return bytes;
}
}  // namespace

void YDTextBlockObj::GetBoundaryBox(double box[8]) const {
  constexpr double kUnset = 1e100;
  WorldPt c[4] = {{kUnset, kUnset}, {kUnset, kUnset}, {kUnset, kUnset}, {kUnset, kUnset}};
  GetTextBoxCorners(c);  // top-left, top-right, bottom-left, bottom-right
  if (c[0].x == kUnset && c[0].y == kUnset) return;
  for (int i = 0; i < 4; ++i) box[2 * i] = c[i].y, box[2 * i + 1] = c[i].x;
}
void YDTextBlockObj::GetSpacing(int16_t& code, double& other) const {
  int32_t mode = 0;
  other = 0;
  GetTextModeAndValue(mode, &other);
  code = int16_t(mode);
}
std::vector<int16_t> YDTextBlockObj::DecodeLineStarts(const std::vector<uint8_t>& bytes) {
  return Records<int16_t, 2>(bytes, [](const std::vector<uint8_t>& b, size_t at) { return ReadLE<int16_t>(b, at); });
}
std::vector<double> YDTextBlockObj::DecodeCharWidths(const std::vector<uint8_t>& bytes) {
  return Records<double, 8>(bytes, [](const std::vector<uint8_t>& b, size_t at) { return ReadLE<double>(b, at); });
}
std::vector<YDTextStyleRecord> YDTextBlockObj::DecodeStyles(const std::vector<uint8_t>& bytes) {
  return Records<YDTextStyleRecord, 32>(bytes, [](const std::vector<uint8_t>& b, size_t at) {
    YDTextStyleRecord r;
    r.height = ReadLE<int16_t>(b, at);
    r.ascent = ReadLE<int16_t>(b, at + 2);
    r.font = ReadLE<uint16_t>(b, at + 4);
    r.face = b[at + 6];
    r.more = b[at + 8];
    r.color = ReadLE<uint16_t>(b, at + 10);
    r.size = ReadLE<double>(b, at + 16);
    r.textStyle = ReadLE<int32_t>(b, at + 24);
    r.tracking = ReadLE<float>(b, at + 28);
    return r;
  });
}
std::vector<YDTextStyleRun> YDTextBlockObj::DecodeRuns(const std::vector<uint8_t>& bytes) {
  return Records<YDTextStyleRun, 4>(bytes, [](const std::vector<uint8_t>& b, size_t at) {
    return YDTextStyleRun{ReadLE<int16_t>(b, at), ReadLE<int16_t>(b, at + 2)};
  });
}
std::vector<YDTextTabStop> YDTextBlockObj::DecodeTabStops(const std::vector<uint8_t>& bytes) {
  return Records<YDTextTabStop, 16>(bytes, [](const std::vector<uint8_t>& b, size_t at) {
    return YDTextTabStop{ReadLE<double>(b, at), b[at + 8]};
  });
}
std::vector<int16_t> YDTextBlockObj::GetLineStarts() const {
  return DecodeLineStarts(Answer(*this, &YDTextBlockObj::TextRequest7001));
}
std::vector<YDTextStyleRecord> YDTextBlockObj::GetStyles() const {
  return DecodeStyles(Answer(*this, &YDTextBlockObj::TextRequest7002));
}
std::vector<YDTextStyleRun> YDTextBlockObj::GetRuns() const {
  return DecodeRuns(Answer(*this, &YDTextBlockObj::TextRequest7003));
}
std::vector<YDTextTabStop> YDTextBlockObj::GetTabStops() const {
  return DecodeTabStops(Answer(*this, &YDTextBlockObj::TextRequest7004));
}
std::vector<double> YDTextBlockObj::GetCharWidths() const {
  return DecodeCharWidths(Answer(*this, &YDTextBlockObj::TextRequest7005));
}
bool YDTextBlockObj::TextRequest7001(void* out) { return Request(7001, fHandle, out); }
bool YDTextBlockObj::TextRequest7002(void* out) { return Request(7002, fHandle, out); }
bool YDTextBlockObj::TextRequest7003(void* out) { return Request(7003, fHandle, out); }
bool YDTextBlockObj::TextRequest7004(void* out) { return Request(7004, fHandle, out); }
bool YDTextBlockObj::TextRequest7005(void* out) { return Request(7005, fHandle, out); }

}  // namespace YDFC::YDObjects
