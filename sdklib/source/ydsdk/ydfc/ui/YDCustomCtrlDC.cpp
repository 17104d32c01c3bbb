// The drawing context of self-drawn controls over the host drawing interface.
#include "ydfc/ui/YDCustomCtrlDC.h"

#include <cmath>
#include <memory>

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::YDUI {

namespace {

constexpr int16_t kPenPattern = 2;
constexpr int16_t kStateExtra = -1;

// The module's screen scale; 0 until first measured.
float& ScreenScaleValue() {
  static float scale = 0;
  return scale;
}

float MeasureScreenScale(HDC hostDC) {
  float& scale = ScreenScaleValue();
  if (scale != 0) return scale;
  scale = 1.0f;
  HWND window = WindowFromDC(hostDC);
  if (HDC dc = GetDC(window)) {
    scale = float(GetDeviceCaps(dc, LOGPIXELSY)) / 96.0f;
    ReleaseDC(window, dc);
  }
  return scale;
}

}  // namespace

bool YDCustomCtrlBrush::SetPattern(uint8_t pattern) {
  if (pattern > kLastPattern) {
    fPattern = 0;
    return false;
  }
  fPattern = pattern;
  return true;
}

// ---- construction ----

void YDCustomCtrlDC::Query() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IDrawCanvas, &out) == 0) fDrawing = static_cast<IDrawCanvas*>(out);
}

void YDCustomCtrlDC::ReleaseHost() {
  if (fDrawing) {
    IDrawCanvas* held = fDrawing;
    fDrawing = nullptr;
    held->Release();
  }
}

YDCustomCtrlDC::YDCustomCtrlDC(HWND window, HDC deviceContext, int16_t originX, int16_t originY)
    : fWindow(window), fDeviceContext(deviceContext), fOriginX(originX), fOriginY(originY) {
  Query();
  if (fDrawing && fDrawing->BindToWindow(window, deviceContext) != 0) ReleaseHost();
}

YDCustomCtrlDC::YDCustomCtrlDC(int16_t width, int16_t height) : YDCustomCtrlDC(ShortRect{0, 0, height, width}) {}

YDCustomCtrlDC::YDCustomCtrlDC(const ShortRect& bounds) {
  Query();
  if (!fDrawing) return;
  if (fDrawing->CreateOffscreen(bounds, 0) != 0) {
    ReleaseHost();
    return;
  }
  fDrawing->SetClipRect(bounds);
}

YDCustomCtrlDC::YDCustomCtrlDC() = default;

YDCustomCtrlDC::~YDCustomCtrlDC() {
  fPath.clear();
  ReleaseHost();
}

// ---- state ----

float YDCustomCtrlDC::GetScreenScale() const { return MeasureScreenScale(GetNativeDC()); }
void YDCustomCtrlDC::ResetScreenScale() { ScreenScaleValue() = 0; }

void YDCustomCtrlDC::SetPen(const YDCustomCtrlPen& pen) {
  fPen = pen;
  fPen.SetWidth(pen.GetWidth() * GetScreenScale());
}

YDCustomCtrlPen YDCustomCtrlDC::GetPen() const {
  YDCustomCtrlPen pen = fPen;
  pen.SetWidth(fPen.GetWidth() / GetScreenScale());
  return pen;
}

void YDCustomCtrlDC::SetFont(const YDCustomCtrlFont& font) {
  if (!fDrawing) return;
  SHostFontRecord record;
  record.faceName = font.GetFaceName();
  record.value = 0;
  record.pixelSize = int32_t(GetScreenScale() * float(font.GetSize()) + 0.5f);
  record.styleBits = (font.GetStyleFlag2() & 1u) | ((font.GetStyleFlag1() & 1u) << 1) | ((font.GetStyleFlag3() & 7u) << 2);
  fDrawing->SetFont(record);
  fDrawing->SetTextValues(font.GetTextReal(), uint8_t(font.GetTextMode() & 0xFF));
}

YDCustomCtrlFont YDCustomCtrlDC::GetFont() const {
  YDCustomCtrlFont font;
  if (!fDrawing) return font;
  SHostFontRecord record;
  record.faceName = "Arial";
  record.value = 2;
  record.pixelSize = 9;
  record.styleBits = 0;
  fDrawing->GetFont(record);
  double real = 0;
  int32_t mode = 0;
  fDrawing->GetTextValues(real, mode);
  font.SetFaceAndSize(record.faceName, int16_t(float(record.pixelSize) / GetScreenScale()));
  font.SetStyleFlags(uint8_t((record.styleBits >> 1) & 1u), uint8_t(record.styleBits & 1u),
                     uint8_t((record.styleBits >> 2) & 1u));
  font.SetTextReal(real);
  font.SetTextMode(mode & 0xFF);
  return font;
}

void YDCustomCtrlDC::SetClipRect(const ShortRect& rect) {
  if (fDrawing) fDrawing->SetClipRect(Shifted(rect));
}

HDC YDCustomCtrlDC::GetNativeDC() const { return fDrawing ? static_cast<HDC>(fDrawing->GetNativeDC()) : nullptr; }

int32_t YDCustomCtrlDC::ScaleForScreen(HWND window, double value) {
  float scale = ScreenScaleValue();
  if (scale == 0) {
    HDC dc = GetDC(window);
    scale = MeasureScreenScale(dc);
    ReleaseDC(window, dc);
  }
  return int32_t(std::lround(value * scale));
}

// ---- the host state ----

void YDCustomCtrlDC::ApplyPen() {
  if (fDrawing) fDrawing->SetState(fPen.GetWidth(), fPen.GetColor(), fPen.GetColor(), kPenPattern, kStateExtra);
}

void YDCustomCtrlDC::ApplyPenColor(const YDCustomCtrlRGB& color) {
  if (fDrawing) fDrawing->SetState(fPen.GetWidth(), color, fPen.GetColor(), kPenPattern, kStateExtra);
}

void YDCustomCtrlDC::ApplyBrush() {
  if (!fDrawing) return;
  int16_t pattern = fBrush.GetPattern() == 0 ? kPenPattern : int16_t(fBrush.GetPattern());
  fDrawing->SetState(fPen.GetWidth(), fBrush.GetForeColor(), fBrush.GetBackColor(), pattern, kStateExtra);
}

ShortRect YDCustomCtrlDC::Shifted(const ShortRect& r) const {
  return ShortRect{int16_t(r.top + fOriginY), int16_t(r.left + fOriginX), int16_t(r.bottom + fOriginY),
                   int16_t(r.right + fOriginX)};
}

// ---- drawing ----

void YDCustomCtrlDC::DrawLine(const ShortPoint& p1, const ShortPoint& p2) {
  if (!fDrawing) return;
  ApplyPen();
  fDrawing->MoveTo(p1.h + fOriginX, p1.v + fOriginY);
  fDrawing->LineTo(p2.h + fOriginX, p2.v + fOriginY);
}

void YDCustomCtrlDC::FrameRect(const ShortRect& rect) {
  if (!fDrawing) return;
  ApplyPen();
  fDrawing->FrameRect(Shifted(rect));
}

void YDCustomCtrlDC::FillRect(const ShortRect& rect) {
  if (!fDrawing) return;
  ApplyBrush();
  fDrawing->FillRect(Shifted(rect));
  ApplyPen();
}

int32_t YDCustomCtrlDC::GetTextWidth(const TXString& text) {
  int32_t width = 0;
  if (fDrawing) fDrawing->MeasureText(text, width);
  return width;
}

int32_t YDCustomCtrlDC::GetTextWidth(YDSecondTextForm, const TXString& text) {
  int32_t width = 0;
  if (fDrawing) fDrawing->MeasureText2(text, width);
  return width;
}

void YDCustomCtrlDC::Text(const ShortPoint& point, const TXString& text, const YDCustomCtrlRGB* color, bool second) {
  if (!fDrawing) return;
  if (color)
    ApplyPenColor(*color);
  else
    ApplyPen();
  fDrawing->MoveTo(point.h + fOriginX, point.v + fOriginY);
  if (second)
    fDrawing->DrawText2(text);
  else
    fDrawing->DrawText(text);
  if (color) ApplyPen();
}

void YDCustomCtrlDC::DrawText(const ShortPoint& point, const TXString& text) { Text(point, text, nullptr, false); }
void YDCustomCtrlDC::DrawText(const ShortPoint& point, const TXString& text, uint16_t r, uint16_t g, uint16_t b) {
  YDCustomCtrlRGB color{r, g, b};
  Text(point, text, &color, false);
}
void YDCustomCtrlDC::DrawText(YDSecondTextForm, const ShortPoint& point, const TXString& text) {
  Text(point, text, nullptr, true);
}
void YDCustomCtrlDC::DrawText(YDSecondTextForm, const ShortPoint& point, const TXString& text, uint16_t r, uint16_t g,
                              uint16_t b) {
  YDCustomCtrlRGB color{r, g, b};
  Text(point, text, &color, true);
}

void YDCustomCtrlDC::DrawImage(const ShortRect& destination, const YDCustomCtrlDC& source,
                               const ShortPoint& sourcePoint, int32_t mode) {
  ShortRect sourceRect{sourcePoint.v, sourcePoint.h, int16_t(sourcePoint.v + destination.Height()),
                       int16_t(sourcePoint.h + destination.Width())};
  DrawImageRect(destination, source, sourceRect, mode);
}

void YDCustomCtrlDC::DrawImageRect(const ShortRect& destination, const YDCustomCtrlDC& source,
                                   const ShortRect& sourceRect, int32_t mode) {
  if (!fDrawing || !source.fDrawing) return;
  ShortRect d = Shifted(destination);
  SImageCopyRect from{sourceRect.top, sourceRect.left, sourceRect.bottom, sourceRect.right};
  SImageCopyRect to{d.top, d.left, d.bottom, d.right};
  source.fDrawing->CopyImage(from, fDrawing, to, mode);
}

void YDCustomCtrlDC::StrokePath() {
  if (!fDrawing) return;
  for (size_t i = 1; i < fPath.size(); ++i) {
    if (!fPath[i].lineTo) continue;
    ApplyPen();
    fDrawing->MoveTo(fPath[i - 1].h + fOriginX, fPath[i - 1].v + fOriginY);
    fDrawing->LineTo(fPath[i].h + fOriginX, fPath[i].v + fOriginY);
  }
}

void YDCustomCtrlDC::PathPolygon(bool strokeWhileAdding) {
  if (!fDrawing) return;
  void* polygon = nullptr;
  if (fDrawing->BeginPolygon(polygon) != 0) return;
  for (size_t i = 0; i < fPath.size(); ++i) {
    const YDCustomCtrlPathPoint& p = fPath[i];
    fDrawing->AddPolygonVertex(polygon, ShortPoint{int16_t(p.v + fOriginY), int16_t(p.h + fOriginX)});
    if (strokeWhileAdding && i > 0 && p.lineTo) {
      ApplyPen();
      fDrawing->MoveTo(fPath[i - 1].h + fOriginX, fPath[i - 1].v + fOriginY);
      fDrawing->LineTo(p.h + fOriginX, p.v + fOriginY);
    }
  }
  ApplyBrush();
  fDrawing->PaintPolygon(polygon);
  fDrawing->EndPolygon(polygon);
  ApplyPen();
}

void YDCustomCtrlDC::FillPath() { PathPolygon(false); }
void YDCustomCtrlDC::StrokeAndFillPath() { PathPolygon(true); }
void YDCustomCtrlDC::FillAndStrokePath() {
  FillPath();
  StrokePath();
}

void YDCustomCtrlDC::DrawObject(int32_t objectIndex, const ShortRect& rect, int16_t a, int16_t b) {
  DrawObject(objectIndex, rect, nullptr, a, b);
}

void YDCustomCtrlDC::DrawObject(int32_t objectIndex, const ShortRect& rect, void* extra, int16_t a, int16_t b) {
  if (fDrawing && gSDK) gSDK->DrawObjectIntoContext(fDrawing, objectIndex, &rect, a, b, extra);
}

void YDCustomCtrlDC::DrawIcon(const ShortPoint& point, IHostImageObject* image) {
  if (!fDrawing || !image) return;
  int32_t width = 0, height = 0;
  image->GetSize(width, height);
  bool has = false;
  image->HasImage(has);
  if (!has) return;
  void* icon = nullptr;
  if (image->GetIconHandle(icon) != 0) return;
  HDC dc = GetNativeDC();
  if (!dc) return;
  DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, point.h, point.v, 0, 0, DST_ICON);
}

void YDCustomCtrlDC::DrawIcon(const ShortPoint& point, IImageData* image) {
  int16_t width = 0, height = 0;
  if (!fDrawing || !image || image->GetImageSize(width, height) != 0) return;
  DrawFileImage(ShortRect{point.v, point.h, int16_t(point.v + height), int16_t(point.h + width)}, image);
}

void YDCustomCtrlDC::DrawFileImage(const ShortRect& destination, IImageData* image) {
  if (fDrawing && image) fDrawing->DrawImageObject(Shifted(destination), image);
}

void YDCustomCtrlDC::DrawHostImage(const ShortRect& destination, IHostImageObject* image) {
  if (!fDrawing || !image) return;
  bool has = false;
  image->HasImage(has);
  if (!has) return;
  size_t size1 = 0, size2 = 0;
  if (image->GetPixelData(nullptr, size1, nullptr, size2) != 0) return;
  std::unique_ptr<uint8_t[]> buffer1(new uint8_t[size1 ? size1 : 1]);
  std::unique_ptr<uint8_t[]> buffer2(new uint8_t[size2 ? size2 : 1]);
  if (image->GetPixelData(buffer1.get(), size1, buffer2.get(), size2) != 0) return;
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IHostImage, &out) != 0 || !out) return;
  auto* hostImage = static_cast<IHostImage*>(out);
  SHostImageData data{buffer1.get(), size1, buffer2.get(), size2, 2};
  if (hostImage->Load(data) == 0 && hostImage->IsValid()) fDrawing->DrawImageObject(destination, hostImage);
  hostImage->Release();
}

}  // namespace YDFC::YDUI
