#include "FurnitureControls.h"

#include "HostDrawing.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Presenters.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

bool YDListBoxCtrlN::CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines, bool flag) {
  JD_CreateListBoxN(gHostCallBack, dialog ? dialog->GetControlID() : 0, fControlID, widthChars, heightLines, flag);
  return SetParentDialog(dialog);
}

}  // namespace YDFC::YDUI

namespace Shelving {

using YDFC::YDUI::YDControl;
using YDFC::YDUI::YDDialog;

namespace {
// The length of a header's rule; the layout stretches it to the right edge.
constexpr int16_t kRuleLength = 5;

// The header first, the rule to its right, the content (if any) below the
// header.
void Arrange(YDFC::YDUI::YDGroupBoxCtrl& group, YDDialog* dialog, YDControl& header, YDControl& rule,
             YDControl* content) {
  group.YDFC::YDUI::YDGroupBoxCtrl::AddFirstGroupControl(header);
  if (!dialog) return;
  dialog->AddRightControl(header, rule, 0, 2);
  if (content) dialog->AddBelowControl(header, *content, 0, 1);
}

TControlID Next(ViewBasedDialog& dialog) { return TControlID(dialog.NextControlID()); }
}  // namespace

void ResizingPictureControl::SetImage(const TXString& image) {
  if (gSDK) gSDK->SetControlImage(DialogID(), fControlID, image);
  SizeToImage(image);
}

void ResizingPictureControl::SizeToImage(const TXString& image) {
  int16_t first = 0, second = 0;
  if (YCOMPtr<IImageData> service = QueryHostInterface<IImageData>(IID_IImageData)) {
    int16_t w = 0, h = 0;
    // A resource image path is read from the module resources, another text
    // as a file; an image that does not load keeps the extents 0, 0.
    const bool loaded = service->LoadFromResource(image) == 0 || service->LoadFromFile(image) == 0;
    if (loaded && service->GetImageSize(w, h) == 0) first = w, second = h;
  }
  if (gSDK) gSDK->SetControlSize(DialogID(), fControlID, first, second);
}

bool YDRightStaticTextCtrl::CreateControl(YDDialog* dialog, const TXString& text, int16_t widthChars) {
  if (gSDK) gSDK->CreateRightStaticText(dialog ? dialog->GetControlID() : 0, fControlID, text, widthChars);
  return SetParentDialog(dialog);
}

YDHeaderBoxCtrl::YDHeaderBoxCtrl(ViewBasedDialog& dialog)
    : YDGroupBoxCtrl(Next(dialog)), fDialog(&dialog), fHeader(Next(dialog)), fRule(Next(dialog)) {}

YDHeaderBoxCtrl::YDHeaderBoxCtrl(ViewBasedDialog& dialog, TControlID group, TControlID header, TControlID rule)
    : YDGroupBoxCtrl(group), fDialog(&dialog), fHasHeader(true), fHeader(header), fRule(rule) {}

bool YDHeaderBoxCtrl::CreateControl(YDDialog* dialog, const TXString& headerText, bool hasHeader) {
  if (!YDGroupBoxCtrl::CreateControl(dialog, TXString(), false)) return false;
  fHasHeader = hasHeader;
  if (!fHasHeader) return true;
  if (!fHeader.CreateControl(dialog, headerText, -1)) return false;
  return dialog && fRule.CreateControl(*dialog, kRuleLength);
}

void YDHeaderBoxCtrl::AddFirstGroupControl(YDControl& content) {
  if (fHasHeader)
    Arrange(*this, fDialog, fHeader, fRule, &content);
  else
    YDGroupBoxCtrl::AddFirstGroupControl(content);
}

void YDHeaderBoxCtrl::ArrangeHeader() {
  if (fHasHeader) Arrange(*this, fDialog, fHeader, fRule, nullptr);
}

void YDHeaderBoxCtrl::AlignRightEdges(int16_t group, int16_t mode) {
  AlignRightEdge(group, mode);
  if (fHasHeader) fRule.AlignRightEdge(group, mode);
}

void YDHeaderBoxCtrl::SetEdgeBindings(bool left, bool right, bool top, bool bottom) {
  SetEdgeBinding(left, right, top, bottom);
  if (fHasHeader) fRule.SetEdgeBinding(left, right, top, false);
}

YDCheckHeaderBoxCtrl::YDCheckHeaderBoxCtrl(ViewBasedDialog& dialog)
    : YDGroupBoxCtrl(Next(dialog)), fDialog(&dialog), fCheck(Next(dialog)), fRule(Next(dialog)) {}

bool YDCheckHeaderBoxCtrl::CreateControl(YDDialog* dialog, const TXString& headerText) {
  if (!YDGroupBoxCtrl::CreateControl(dialog, TXString(), false)) return false;
  if (!fCheck.CreateControl(dialog, headerText, false)) return false;
  return dialog && fRule.CreateControl(*dialog, kRuleLength);
}

void YDCheckHeaderBoxCtrl::AddFirstGroupControl(YDControl& content) {
  Arrange(*this, fDialog, fCheck, fRule, &content);
}

void YDCheckHeaderBoxCtrl::ArrangeHeader() { Arrange(*this, fDialog, fCheck, fRule, nullptr); }

void YDCheckHeaderBoxCtrl::AlignRightEdges(int16_t group, int16_t mode) {
  AlignRightEdge(group, mode);
  fRule.AlignRightEdge(group, mode);
}

void YDCheckHeaderBoxCtrl::SetEdgeBindings(bool left, bool right, bool top, bool bottom) {
  SetEdgeBinding(left, right, top, bottom);
  fRule.SetEdgeBinding(left, right, top, false);
}

void YDCheckHeaderBoxCtrl::SetText(const TXString& text) {
  YDControl::SetText(text);
  fCheck.SetText(text);
}

void YDCheckHeaderBoxCtrl::SetTextFromResource(int16_t stringList, int16_t index) {
  YDControl::SetTextFromResource(stringList, index);
  fCheck.SetTextFromResource(stringList, index);
}

}  // namespace Shelving
