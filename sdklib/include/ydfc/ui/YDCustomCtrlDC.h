// The drawing context of a self-drawn control: it wraps the host drawing
// interface and keeps what that interface lacks, an origin added to every
// coordinate, the current pen and brush handed to the host before each
// operation, a path of points, and the screen scale that makes pen widths and
// font sizes follow the screen resolution. Pen, brush and font are small
// values describing what is drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "HostDrawing.h"
#include "HostTypes.h"
#include "TXString.h"
#include "Win32Window.h"

namespace YDFC::YDUI {

class YDCustomCtrlPen {
 public:
  YDCustomCtrlPen() = default;
  YDCustomCtrlPen(uint16_t r, uint16_t g, uint16_t b) : fColor{r, g, b} {}
  YDCustomCtrlPen(uint16_t r, uint16_t g, uint16_t b, int16_t width) : fWidth(width), fColor{r, g, b} {}
  YDCustomCtrlPen(const YDCustomCtrlPen&) = default;
  YDCustomCtrlPen& operator=(const YDCustomCtrlPen&) = default;
  virtual ~YDCustomCtrlPen() = default;

  double GetWidth() const { return fWidth; }
  void SetWidth(double width) { fWidth = width; }
  const YDCustomCtrlRGB& GetColor() const { return fColor; }
  void SetColor(uint16_t r, uint16_t g, uint16_t b) { fColor = YDCustomCtrlRGB{r, g, b}; }

 private:
  double fWidth = 1.0;
  YDCustomCtrlRGB fColor{255, 255, 255};
};

class YDCustomCtrlBrush {
 public:
  static constexpr uint8_t kLastPattern = 71;

  YDCustomCtrlBrush() = default;
  YDCustomCtrlBrush(uint16_t r, uint16_t g, uint16_t b) : fFore{r, g, b} {}
  YDCustomCtrlBrush(uint8_t pattern, uint16_t fr, uint16_t fg, uint16_t fb, uint16_t br, uint16_t bg, uint16_t bb)
      : fFore{fr, fg, fb}, fPattern(pattern > kLastPattern ? 0 : pattern), fBack{br, bg, bb} {}
  YDCustomCtrlBrush(const YDCustomCtrlBrush&) = default;
  YDCustomCtrlBrush& operator=(const YDCustomCtrlBrush&) = default;
  virtual ~YDCustomCtrlBrush() = default;

  const YDCustomCtrlRGB& GetForeColor() const { return fFore; }
  void SetForeColor(uint16_t r, uint16_t g, uint16_t b) { fFore = YDCustomCtrlRGB{r, g, b}; }
  const YDCustomCtrlRGB& GetBackColor() const { return fBack; }
  void SetBackColor(uint16_t r, uint16_t g, uint16_t b) { fBack = YDCustomCtrlRGB{r, g, b}; }
  uint8_t GetPattern() const { return fPattern; }
  // A pattern above the last one becomes 0 and answers false.
  bool SetPattern(uint8_t pattern);

 private:
  YDCustomCtrlRGB fFore{0, 0, 0};
  uint8_t fPattern = 0;
  YDCustomCtrlRGB fBack{255, 255, 255};
};

class YDCustomCtrlFont {
 public:
  YDCustomCtrlFont() = default;
  YDCustomCtrlFont(const TXString& face, int32_t size) : fFace(face), fSize(size) {}
  YDCustomCtrlFont(const TXString& face, int32_t size, uint8_t s1, uint8_t s2, uint8_t s3)
      : fFace(face), fSize(size), fStyle1(s1), fStyle2(s2), fStyle3(s3) {}
  YDCustomCtrlFont(const TXString& face, int32_t size, uint8_t s1, uint8_t s2, uint8_t s3, uint8_t e1, uint8_t e2)
      : fFace(face), fSize(size), fStyle1(s1), fStyle2(s2), fStyle3(s3), fExtra1(e1), fExtra2(e2) {}
  YDCustomCtrlFont(const YDCustomCtrlFont&) = default;
  YDCustomCtrlFont& operator=(const YDCustomCtrlFont&) = default;
  virtual ~YDCustomCtrlFont() = default;

  const TXString& GetFaceName() const { return fFace; }
  int32_t GetSize() const { return fSize; }
  void SetFaceAndSize(const TXString& face, int32_t size) {
    fFace = face;
    fSize = size;
  }
  uint8_t GetStyleFlag1() const { return fStyle1; }
  uint8_t GetStyleFlag2() const { return fStyle2; }
  uint8_t GetStyleFlag3() const { return fStyle3; }
  uint8_t GetExtraFlag1() const { return fExtra1; }
  uint8_t GetExtraFlag2() const { return fExtra2; }
  void SetStyleFlags(uint8_t s1, uint8_t s2, uint8_t s3) {
    fStyle1 = s1;
    fStyle2 = s2;
    fStyle3 = s3;
  }
  void SetStyleFlags(uint8_t s1, uint8_t s2, uint8_t s3, uint8_t e1, uint8_t e2) {
    SetStyleFlags(s1, s2, s3);
    fExtra1 = e1;
    fExtra2 = e2;
  }
  double GetTextReal() const { return fTextReal; }
  void SetTextReal(double value) { fTextReal = value; }
  int32_t GetTextMode() const { return fTextMode; }
  void SetTextMode(int32_t mode) { fTextMode = mode; }

 private:
  TXString fFace{"Arial"};
  int32_t fSize = 12;
  uint8_t fStyle1 = 0;
  uint8_t fStyle2 = 0;
  uint8_t fStyle3 = 0;
  uint8_t fExtra1 = 0;
  uint8_t fExtra2 = 0;
  double fTextReal = 0;
  int32_t fTextMode = 0;
};

struct YDCustomCtrlPathPoint {
  int16_t v = 0;
  int16_t h = 0;
  bool lineTo = false;
};

// Selects the host's second text form of the drawing context's text
// operations.
struct YDSecondTextForm {};
inline constexpr YDSecondTextForm kSecondTextForm{};

class YDCustomCtrlDC {
 public:
  // A context on a window's device context.
  YDCustomCtrlDC(HWND window, HDC deviceContext, int16_t originX, int16_t originY);
  // An offscreen image of that size, or over the bounds.
  YDCustomCtrlDC(int16_t width, int16_t height);
  explicit YDCustomCtrlDC(const ShortRect& bounds);
  // Inert: no host interface; every operation does nothing.
  YDCustomCtrlDC();
  virtual ~YDCustomCtrlDC();
  YDCustomCtrlDC(const YDCustomCtrlDC&) = delete;
  YDCustomCtrlDC& operator=(const YDCustomCtrlDC&) = delete;

  bool HasHostInterface() const { return fDrawing != nullptr; }
  IDrawCanvas* GetHostInterface() const { return fDrawing; }

  void SetPen(const YDCustomCtrlPen& pen);
  YDCustomCtrlPen GetPen() const;
  void SetBrush(const YDCustomCtrlBrush& brush) { fBrush = brush; }
  YDCustomCtrlBrush GetBrush() const { return fBrush; }
  void SetFont(const YDCustomCtrlFont& font);
  YDCustomCtrlFont GetFont() const;
  void SetClipRect(const ShortRect& rect);
  int16_t GetOriginX() const { return fOriginX; }
  int16_t GetOriginY() const { return fOriginY; }
  HDC GetNativeDC() const;
  static int32_t ScaleForScreen(HWND window, double value);
  // The module-wide screen scale, measured on first use.
  float GetScreenScale() const;
  // Forgets the measured scale, so that the next use measures again (after
  // the screen resolution changed).
  static void ResetScreenScale();

  void DrawLine(const ShortPoint& p1, const ShortPoint& p2);
  void FrameRect(const ShortRect& rect);
  void FillRect(const ShortRect& rect);
  int32_t GetTextWidth(const TXString& text);
  void DrawText(const ShortPoint& point, const TXString& text);
  void DrawText(const ShortPoint& point, const TXString& text, uint16_t r, uint16_t g, uint16_t b);
  // The host's second text form (its own measure and draw positions), chosen
  // by passing kSecondTextForm first.
  int32_t GetTextWidth(YDSecondTextForm, const TXString& text);
  void DrawText(YDSecondTextForm, const ShortPoint& point, const TXString& text);
  void DrawText(YDSecondTextForm, const ShortPoint& point, const TXString& text, uint16_t r, uint16_t g, uint16_t b);
  void DrawImage(const ShortRect& destination, const YDCustomCtrlDC& source, const ShortPoint& sourcePoint,
                 int32_t mode);
  void DrawImageRect(const ShortRect& destination, const YDCustomCtrlDC& source, const ShortRect& sourceRect,
                     int32_t mode);
  void ClearPath() { fPath.clear(); }
  void AddPathMoveTo(int16_t x, int16_t y) { fPath.push_back(YDCustomCtrlPathPoint{y, x, false}); }
  void AddPathLineTo(int16_t x, int16_t y) { fPath.push_back(YDCustomCtrlPathPoint{y, x, true}); }
  const std::vector<YDCustomCtrlPathPoint>& GetPath() const { return fPath; }
  void StrokePath();
  void FillPath();
  void StrokeAndFillPath();
  void FillAndStrokePath();
  void DrawObject(int32_t objectIndex, const ShortRect& rect, int16_t a, int16_t b);
  void DrawObject(int32_t objectIndex, const ShortRect& rect, void* extra, int16_t a, int16_t b);
  void DrawIcon(const ShortPoint& point, IHostImageObject* image);
  // An image file at its own size, its top left corner at the point.
  void DrawIcon(const ShortPoint& point, IImageData* image);
  void DrawHostImage(const ShortRect& destination, IHostImageObject* image);
  void DrawFileImage(const ShortRect& destination, IImageData* image);

  void ApplyPen();
  void ApplyPenColor(const YDCustomCtrlRGB& color);
  void ApplyBrush();

 private:
  void Query();
  void ReleaseHost();
  ShortRect Shifted(const ShortRect& rect) const;
  void PathPolygon(bool strokeWhileAdding);
  void Text(const ShortPoint& point, const TXString& text, const YDCustomCtrlRGB* color, bool second);

  HWND fWindow = nullptr;
  HDC fDeviceContext = nullptr;
  IDrawCanvas* fDrawing = nullptr;
  int16_t fOriginX = 0;
  int16_t fOriginY = 0;
  YDCustomCtrlPen fPen;
  YDCustomCtrlBrush fBrush;
  std::vector<YDCustomCtrlPathPoint> fPath;
};

}  // namespace YDFC::YDUI
