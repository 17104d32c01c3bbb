// The PDF page object's shape pane: its size (or its crop's), the three
// flags, the crop state and the document's source. Lengths cross the pane's
// value accessor as texts of numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Pdfsheet.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;

namespace ExtPdfsheetObject {

namespace {

// Builds the pane's widgets, keeps their labels and visibility in step with the selection, and
// carries values between them and the object. Activate sets the object and context that
// UpdateWidgets works from, so it has to come first. OnWidgetEvent takes its object from the event
// instead, reading the record anew each time. For a cropped object the two size widgets stand for
// the crop; otherwise they stand for the record's lengths.
const char* const kStrings = "pdfsheet/Strings/13001 PDF Object Params.ydstrings";

// The resource is looked up by the key's decimal text; the buffer holds up to seven characters and
// the terminator.
TXString String(int key) {
  TXString out;
  char k[8];
  std::snprintf(k, sizeof k, "%d", key);
  gSDK->LoadResourceString(out, kStrings, k, 2);
  return out;
}

// The host's kind of the real values of the size fields.
constexpr int32_t kRealValue = 1;

// The object's box, or its crop's when it is cropped: right - left and
// top - bottom, each 0 when inverted.
struct ReferenceBox {
  double width = 0, height = 0;
  bool cropped = false;
  KDObjectHandle crop = nullptr;
};

ReferenceBox ReferenceOf(KDObjectHandle object) {
  ReferenceBox r;
  WorldRect bounds{};
  gSDK->GetObjectBounds(object, bounds);
  // These bounds are the fallback if the corners cannot be had. For all-zero bounds the four sides
  // become equal, so width and height are 0; one side on 0 is still a real box.
  double left = bounds.left, right = bounds.right, top = bounds.top, bottom = bounds.bottom;
  if (bounds.left == 0 && bounds.right == 0 && bounds.top == 0 && bounds.bottom == 0)
    left = right = top = bottom = 1e100;
  r.cropped = gSDK->IsObjectCropped(object);
  if (r.cropped) r.crop = gSDK->GetObjectCrop(object);
  WorldPt corners[4];
  // A cropped object without a crop handle is measured by its own corners.
  if (gSDK->GetObjectBoxCorners(r.crop ? r.crop : object, corners)) {
    // Starting from one corner and widening over all four makes their order irrelevant.
    left = right = corners[0].x;
    top = bottom = corners[0].y;
    for (const WorldPt& c : corners) {
      left = std::min(left, c.x), right = std::max(right, c.x);
      bottom = std::min(bottom, c.y), top = std::max(top, c.y);
    }
  }
  // Each direction is judged alone: left 10, right 0, top 50, bottom -20 gives width 0 and height
  // 70.
  r.width = left > right ? 0 : right - left;
  r.height = bottom > top ? 0 : top - bottom;
  return r;
}

}  // namespace

void CPdfsheetObject_ShapePane::InitWidgets(int32_t paneArgument, IExtendedProps* props) {
  CWidgetsEditProvider widgets(props, paneArgument, -1);
  const TXString s1 = String(1), s2 = String(2), s5 = String(5), s6 = String(6), s7 = String(7), s3 = String(3),
                 s10 = String(10);
  // The first number is the identifier by which UpdateWidgets and OnWidgetEvent know the widget.
  // It follows neither the order of adding nor the string keys: widget 7 takes string 10.
  widgets.AddWidget(1u, 3, s1);
  widgets.AddWidget(2u, 3, s2);
  widgets.AddWidget(8u, 106, TXString());
  widgets.AddWidget(3u, 2, s5);
  widgets.AddWidget(7u, 2, s10);
  widgets.AddWidget(4u, 13, s6);
  widgets.AddWidget(5u, 2, s7);
  widgets.AddWidget(6u, 13, s3);
}

void CPdfsheetObject_ShapePane::Activate(KDObjectHandle object, const uint8_t* context) {
  fObject = object;
  // A null context leaves the bytes of the previous activation in place.
  if (context) std::memcpy(fContext, context, sizeof fContext);
  // Without an object the pane works on the host's "PDF Page" object.
  if (!fObject) fObject = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("PDF Page"));
}

void CPdfsheetObject_ShapePane::UpdateWidgets(IWidgetProvider* widgets) {
  if (!widgets) return;
  // Indexed by widget identifier, so slot 0 stays empty; a widget that was not found is null and
  // is tested before use.
  WidgetRecord* w[9] = {};
  for (uint32_t id = 1; id <= 8; ++id) w[id] = widgets->GetWidget(id);
  const bool single = gSDK->GetSelectionCount() == 1;
  // With several objects selected, a nonzero first context byte keeps the sizes, snap and
  // annotations shown, while the crop widgets, divider and source are hidden. With a zero byte all
  // eight are hidden.
  const bool flag = fContext[0] != 0;
  // flag1: shown; flag2: enabled.
  for (uint32_t id : {1u, 2u, 3u, 7u})
    if (w[id]) w[id]->flag1 = single || flag;
  for (uint32_t id : {4u, 5u, 8u})
    if (w[id]) w[id]->flag1 = single;
  const bool cropped = gSDK->IsObjectCropped(fObject);
  TXString state = String(6);
  state += TXString(": ");
  state += String(cropped ? 8 : 9);
  widgets->SetWidgetText(4, state);
  // Crop Visible stays shown without a crop but cannot be changed.
  if (w[5]) w[5]->flag2 = cropped;
  YDFC::Tools::CGenericParamProvider params(fObject);
  // This index counts from 0, so 2 is Source, the third parameter, which the record's own
  // numbering calls field 3.
  const TXString source = params.GetProvider() ? params.GetParamTextValueByIndex(2) : TXString();
  if (w[6]) w[6]->flag1 = single && !source.IsEmpty();
  if (single && !source.IsEmpty()) {
    TXString label = String(3);
    label += TXString(": ");
    label += source;
    widgets->SetWidgetText(6, label);
  }
  if (w[7]) w[7]->flag2 = gSDK->GetObjectAnnotationData(fObject) != 0;
}

bool CPdfsheetObject_ShapePane::OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) {
  if (!event.value) return false;
  CPdfsheetObjectData data(event.object);
  // The result is kept, not returned at once, because the crop state can be answered without the
  // record.
  const bool read = data.Read();
  const ReferenceBox box = ReferenceOf(event.object);
  if (event.query) {
    switch (event.widgetID) {
      case 1:
        if (!read) return false;
        // A page 300 long with a crop from 10 to 110 shows 100 here, while its stored length stays
        // 300.
        event.value->SetReal(box.cropped ? box.width : data.fLineLength, kRealValue);
        return true;
      case 2:
        if (!read) return false;
        event.value->SetReal(box.cropped ? box.height : data.fBoxWidth, kRealValue);
        return true;
      case 3:
        if (!read) return false;
        event.value->SetBool(data.fSnapToGeometry);
        return true;
      case 4:
        event.value->SetText(String(box.cropped ? 8 : 9));
        return true;
      case 5:
        event.value->SetBool(box.cropped && read && data.fCropVisible);
        return true;
      case 7:
        if (!read) return false;
        event.value->SetBool(data.fShowAnnotations);
        return true;
      default:
        return false;
    }
  }
  auto real = [&event]() { return event.value->GetReal(kRealValue); };
  switch (event.widgetID) {
    case 1: {
      const double v = real();
      if (box.cropped && box.crop) {
        // The height goes back as measured, so setting 80 on a 100 by 50 crop gives 80 by 50.
        // Returning here leaves the page's record alone.
        gSDK->SetObjectCropSize(event.object, v, box.height);
        return true;
      }
      data.fLineLength = v;
      break;
    }
    case 2: {
      const double v = real();
      if (box.cropped) {
        gSDK->SetObjectCropSize(event.object, box.width, v);
        return true;
      }
      data.fBoxWidth = v;
      break;
    }
    case 3:
      data.fSnapToGeometry = event.value->GetBool();
      break;
    case 5:
      data.fCropVisible = event.value->GetBool();
      break;
    case 7:
      data.fShowAnnotations = event.value->GetBool();
      break;
    default:
      return false;
  }
  // Edits of the page's lengths and of the flags end here, and Write stores all five fields
  // together, not just the edited one.
  data.Write();
  return true;
}

}  // namespace ExtPdfsheetObject
