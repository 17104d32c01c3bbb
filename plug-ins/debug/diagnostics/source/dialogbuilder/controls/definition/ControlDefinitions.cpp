#include "dialogbuilder/controls/definition/ControlDefinitions.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/ui/ListPresentation.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/TextUtils.h"

namespace DialogBuilder::Controls::Definition {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDRectangle2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectAttr;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

void Show(CDBControl& o, std::initializer_list<const char*> names) {
  for (const char* n : names) o.SetParamVisible(n, true);
}
void Hide(CDBControl& o, std::initializer_list<const char*> names) {
  for (const char* n : names) o.SetParamVisible(n, false);
}
void PlainStyle(KDObjectHandle h, bool fill) {
  YDObjectAttr attr(h);
  if (fill)
    attr.SetFillSolid();
  else
    attr.SetFillNone();
  attr.SetLineStyle(2);
}
KDObjectHandle Polygon(std::initializer_list<YDPoint2D> points) {
  YDPolygon2DObj poly;
  for (const YDPoint2D& p : points) poly.AddVertex(p);
  poly.SetClosed(true);
  return poly.GetHandle();
}

}  // namespace

// ---------------------------------------------------------------- shared drawing

void CDefinitionBase::Measure(KDObjectHandle h, double& width, double& height) {
  width = height = 0;
  if (!h) return;
  YDRectangle2D b = YDObject(h).GetObjectBounds();
  if (b.IsEmpty() || b.GetWidth() < 0 || b.GetHeight() < 0) return;
  width = b.GetWidth();
  height = b.GetHeight();
}

KDObjectHandle CDefinitionBase::Caption(const TXString& text, double& width, double& height) {
  YDFC::YDObjects::YDTextBlockObj caption(text, YDPoint2D(0, 0));
  KDObjectHandle h = caption.GetHandle();
  if (h) {
    // Top-left aligned at the origin, so that the caption lies inside the control.
    JD_SetTextJustification(gHostCallBack, h, 1);
    JD_SetTextVerticalAlignment(gHostCallBack, h, 1);
  }
  Measure(h, width, height);
  return h;
}

void CDefinitionBase::MeasureText(const TXString& text, double& width, double& height) {
  KDObjectHandle h = Caption(text, width, height);
  if (h && gSDK) gSDK->DeleteObject(h, false);
}

KDObjectHandle CDefinitionBase::Rectangle(double w, double h) {
  return Polygon({YDPoint2D(0, 0), YDPoint2D(w, 0), YDPoint2D(w, -h), YDPoint2D(0, -h)});
}

void CDefinitionBase::SetVisibleSize(double w, double h) {
  fData.visWidth = int32_t(std::trunc(w));
  fData.visHeight = int32_t(std::trunc(h));
}

TXString CDefinitionBase::LabelText() const { return Library::CNameTools(fData.label).GetSingleQuotedText(); }

void CDefinitionBase::Finish(KDObjectHandle caption) {
  if (caption && fIdLabel) YDObject(fIdLabel).InsertAfter(caption);
  if (fOwner) fOwner->UpdateRelations();
}

void CDefinitionBase::DrawBoxed(const TXString& captionText, double w, double h) {
  KDObjectHandle box = Rectangle(w, h);
  PlainStyle(box, true);
  double cw = 0, ch = 0;
  KDObjectHandle caption = Caption(captionText, cw, ch);
  PlainStyle(caption, false);
  Finish(caption);
}

// ---------------------------------------------------------------- per kind

void CSeparatorControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Show(o, {"ctrlWidth"});
}

void CSeparatorControl::Draw() {
  DrawIdLabel();
  double w = 0, h = 0;
  KDObjectHandle caption = Caption(fData.type, w, h);
  StyleDrawnPart(caption, false);
  SetVisibleSize(w, h);
  Finish(caption);
}

void CStaticTextControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Show(o, {"ctrlWidth"});
  if (IsKind("kStaticText")) Show(o, {"sizeToText", "staticTextStyle", "staticTextColor"});
  if (IsKind("kStyledStaticText")) Show(o, {"sizeToText", "staticStyleType"});
  if (IsKind("kCenteredStaticText") || IsKind("kRightStaticText")) Hide(o, {"sizeToText"});
  // A text sized to its label takes no width of its own.
  if (IsKind("kStaticText") || IsKind("kStyledStaticText")) o.SetParamEnabled("ctrlWidth", !fData.sizeToText);
}

void CStaticTextControl::Draw() {
  DrawIdLabel();
  double w = 0, h = 0;
  KDObjectHandle caption = Caption(LabelText(), w, h);
  StyleDrawnPart(caption, false);
  SetVisibleSize(w, h);
  Finish(caption);
}

void CPushButtonControl::Validate() {
  CCommonControl::Validate();
  if (IsKind("kPushButtonIcon"))
    fData.label = TXString();
  else if (fData.label.IsEmpty())
    fData.label = TXString("None");
}

void CPushButtonControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  if (IsKind("kPushButtonIcon")) {
    Hide(o, {"label"});
    Show(o, {"ctrlWidth", "value"});
  }
}

void CPushButtonControl::Draw() {
  DrawIdLabel();
  // The pieces under the caption are drawn first, so that the caption shows over them.
  double W = 0, H = 0;
  MeasureText(LabelText(), W, H);
  SetVisibleSize(W + 2 * (H / 5), H);
  const double w = fData.visWidth, h = fData.visHeight;
  const double g = fData.visHeight / 3;  // integer division of the visible height
  KDObjectHandle octagon = Polygon({YDPoint2D(0, -g), YDPoint2D(g, 0), YDPoint2D(w - g, 0), YDPoint2D(w, -g),
                                    YDPoint2D(w, g - h), YDPoint2D(w - g, -h), YDPoint2D(g, -h), YDPoint2D(0, g - h)});
  StyleDrawnPart(octagon, true);
  double cw = 0, ch = 0;
  KDObjectHandle caption = Caption(LabelText(), cw, ch);
  if (caption) YDObject(caption).MoveObject(H / 5, 0);
  StyleDrawnPart(caption, false);
  Finish(caption);
}

void CCheckButtonControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Show(o, {"bValue"});
}

void CCheckButtonControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(LabelText(), W, H);
  KDObjectHandle square = Rectangle(H, H);
  StyleDrawnPart(square, true);
  if (fData.bValue) {
    const double d = H / 10;
    StyleDrawnPart(YDFC::YDObjects::YDLine2DObj(d, -d, H - d, d - H).GetHandle(), false);
    StyleDrawnPart(YDFC::YDObjects::YDLine2DObj(d, d - H, H - d, -d).GetHandle(), false);
  }
  double cw = 0, ch = 0;
  KDObjectHandle caption = Caption(LabelText(), cw, ch);
  if (caption) YDObject(caption).MoveObject(1.5 * H, 0);
  StyleDrawnPart(caption, false);
  SetVisibleSize(1.5 * H + W, H);
  Finish(caption);
}

void CRadioButtonControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Show(o, {"bValue"});
}

void CRadioButtonControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(LabelText(), W, H);
  auto circle = [&](double r) {
    WorldRect box;
    box.left = H / 2 - r, box.right = H / 2 + r, box.top = -H / 2 + r, box.bottom = -H / 2 - r;
    return JD_CreateOval(gHostCallBack, box);
  };
  KDObjectHandle outer = circle(H / 2);
  StyleDrawnPart(outer, true);
  if (fData.bValue) {
    KDObjectHandle inner = circle(H / 2 - H / 5);
    StyleDrawnPart(inner, true);
    YDObjectAttr(inner).SetFillBackColor(YDFC::Tools::CRGBColor(0, 0, 0));
  }
  double cw = 0, ch = 0;
  KDObjectHandle caption = Caption(LabelText(), cw, ch);
  if (caption) YDObject(caption).MoveObject(1.5 * H, 0);
  StyleDrawnPart(caption, false);
  SetVisibleSize(1.5 * H + W, H);
  Finish(caption);
}

void CEditControl::Validate() {
  CCommonControl::Validate();
  fData.label = TXString();
  if (IsKind("kEditIntegerBox") && !IsNumericText(fData.value)) fData.value = TXString("0");
  if (IsKind("kEditRealBox") && !IsNumericText(fData.value)) fData.value = TXString("0.0");
  if (IsKind("kEditTextBox") || IsKind("kEditSearchBox")) fData.label = fData.value;
}

void CEditControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Hide(o, {"label"});
  Show(o, {"value", "ctrlWidth"});
  if (IsKind("kEditTextBox")) Show(o, {"ctrlLinesCnt"});
  if (IsKind("kEditRealBox")) Show(o, {"realEditType"});
}

void CEditControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(fData.type, W, H);
  const double height = fData.ctrlLinesCnt.atoi() >= 2 ? 5 * H : H;
  KDObjectHandle box = Rectangle(W, height);
  StyleDrawnPart(box, false);
  double cw = 0, ch = 0;
  KDObjectHandle caption = Caption(fData.type, cw, ch);
  StyleDrawnPart(caption, true);
  SetVisibleSize(W, height);
  Finish(caption);
}

void CBoxedControl::Validate() {
  CCommonControl::Validate();
  fData.label = TXString();
}

void CBoxedControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Hide(o, {"label"});
  for (const char* n : fShown) o.SetParamVisible(n, true);
}

void CBoxedControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(fData.type, W, H);
  SetVisibleSize(fWidthFactor * W, fHeightFactor * H);
  DrawBoxed(fData.type, fData.visWidth, fData.visHeight);
}

void CListControl::UpdateParamVisibility(CDBControl& o) {
  CBoxedControl::UpdateParamVisibility(o);
  if (IsKind("kListBox")) Show(o, {"multiSelect"});
}

void CDefinitionBase::EditItemList(const char* runName) {
  UI::CListPresDlg dialog(fData);
  if (dialog.RunDialogLayout(TXString(runName)) == 1) dialog.WritePresentation(fData);
}

void CListControl::EditPresentation() {
  if (IsKind("kListBox")) EditItemList("ListBoxShowPresentationValues");
  if (IsKind("kListBrowser")) {
    UI::CListBrowserPresDlg dialog(fData);
    if (dialog.RunDialogLayout(TXString("ListBrowserShowPresentationValues")) == 1) dialog.WritePresentation(fData);
  }
}

void CPopupControl::EditPresentation() { EditItemList("PopupShowPresentation"); }

void CSliderControl::Validate() {
  CBoxedControl::Validate();
  if (fData.value.IsEmpty()) fData.value = TXString("15");
}

void CImagePanelControl::Validate() {
  CCommonControl::Validate();
  fData.label = TXString();
}

void CImagePanelControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Hide(o, {"label"});
  Show(o, {"value", "sizeToText", "ctrlWidth", "ctrlHeight", "imagePICT"});
  o.SetParamEnabled("ctrlWidth", !fData.sizeToText);
  o.SetParamEnabled("ctrlHeight", !fData.sizeToText);
}

void CImagePopupControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  Hide(o, {"label"});
  Show(o, {"popupResourceType"});
}

void CImagePanelControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(TXString(PlaceholderText()), W, H);
  SetVisibleSize(W, W);
  DrawBoxed(TXString(PlaceholderText()), fData.visWidth, fData.visHeight);
}

void CGroupControl::Validate() {
  CCommonControl::Validate();
  if (IsKind("kTabControl") || IsKind("kSwapControl") || IsKind("kSwapPane")) fData.label = TXString();
}

void CGroupControl::UpdateParamVisibility(CDBControl& o) {
  CCommonControl::UpdateParamVisibility(o);
  if (IsKind("kCheckGroup") || IsKind("kRadioGroup")) Show(o, {"bValue"});
  if (IsKind("kPullDownMenuGroup")) Show(o, {"bValue", "ctrlWidth"});
  if (IsKind("kTabControl") || IsKind("kSwapControl")) Hide(o, {"label"});
  if (IsKind("kTabPane")) Hide(o, {"ControlPoint01X"});
  if (IsKind("kSwapPane")) Hide(o, {"label", "ControlPoint01X"});
  Show(o, {"hasFrame"});
  o.SetWidgetVisible(2, true);
}

void CGroupControl::GetButtonFlags(bool& a, bool& b) {
  a = true;
  b = IsKind("kPullDownMenuGroup") || IsKind("kSwapControl");
}

void CGroupControl::EditPresentation() {
  if (IsKind("kPullDownMenuGroup")) EditItemList("ShowPresentationValuesPullDown");
  if (!IsKind("kSwapControl")) return;
  TXString current;
  current << int(fData.value.atoi());
  fData.value = current;
  YDFC::YDUI::CStandardEditTextBoxDlg dialog(TXString("Enter"),
                                             TXString("Enter visible swap pane index. Note the first pane has index 0:"),
                                             current, TXString("OK"), TXString("Cancel"));
  if (dialog.RunDialogLayout(TXString("ShowPresentationValuesSwap")) == 1) {
    TXString entered;
    entered << int(dialog.GetText().atoi());
    fData.value = entered;
  }
}

void CGroupControl::Draw() {
  DrawIdLabel();
  double W = 0, H = 0;
  MeasureText(fData.type, W, H);
  SetVisibleSize(std::max(W, H / 2 + fData.controlPoint02X), std::max(H, std::fabs(fData.controlPoint02Y) + H / 2));
  KDObjectHandle frame = Rectangle(fData.visWidth, fData.visHeight);
  StyleDrawnPart(frame, false);
  KDObjectHandle caption = nullptr;
  if (fData.hasFrame) {
    double cw = 0, ch = 0;
    caption = Caption(fData.type, cw, ch);
    StyleDrawnPart(caption, true);
  } else {
    YDObjectAttr attr(frame);
    attr.SetLineStyle(2);
    attr.SetFillNone();
    attr.SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
  }
  Finish(caption);
  // The corner handle sits half a text height inside the frame's lower right corner.
  fData.controlPoint02X = fData.visWidth - H / 2;
  fData.controlPoint02Y = -(fData.visHeight - H / 2);
}

}  // namespace DialogBuilder::Controls::Definition
