// The PDF page object: a rectangular parametric object ("__PDF") standing
// for one page of a PDF document kept on the object as 'pdf_' tagged data;
// it fits itself to the page's turn once, through the PDF utility library's
// routine called by name, builds its page rectangle, and offers a shape pane.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ObjectProviders.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

inline constexpr YDIID kPdfsheetClass = YDIID::FromString("{7909ACB2-8270-4D5E-A13E-AC98FAC969BA}");
inline constexpr OSType kPdfTag = ('p' << 24) | ('d' << 16) | ('f' << 8) | '_';

// A host rectangle: top, left, bottom, right.
WorldRect PageBox(double lineLength, double boxWidth);
// right - left, 0 when left > right or bottom > top.
double BoxWidthOf(const WorldRect& box);

class CPdfsheetObjectData {
 public:
  explicit CPdfsheetObjectData(KDObjectHandle object) : fObject(object) {}
  virtual ~CPdfsheetObjectData() = default;
  bool Read();
  bool Write();

  KDObjectHandle fObject;
  double fLineLength = 0;
  double fBoxWidth = 0;
  bool fSnapToGeometry = false;
  bool fShowAnnotations = false;
  bool fCropVisible = false;
};

// The placement marker: item (8, 5)'s value, 0 when there is none.
int32_t ReadPlacementMarker(KDObjectHandle object);
// The page recalculation: the fit (once) and the page rectangle.
bool RecalculatePage(KDObjectHandle object, CPdfsheetObjectData data);

class CExtPdfsheetObject : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtPdfsheetObject(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 2; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

class CExtPdfsheetObject_EventSink : public YCOMImpl<Yardlow::Extension::IParametricEventSink> {
 public:
  explicit CExtPdfsheetObject_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  int32_t Event(Yardlow::Extension::ParametricMessage* message) override;
};

namespace ExtPdfsheetObject {

class CPdfsheetObject_ShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CPdfsheetObject_ShapePane(IYDUnknown* owner) : YCOMImpl(owner) {}
  void InitWidgets(int32_t paneArgument, IExtendedProps* props) override;
  void Activate(KDObjectHandle object, const uint8_t* context) override;
  void Deactivate() override { fObject = nullptr; }
  void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) override;
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;
  KDObjectHandle ShownObject() const { return fObject; }

 private:
  KDObjectHandle fObject = nullptr;
  uint8_t fContext[6] = {};
};

}  // namespace ExtPdfsheetObject
