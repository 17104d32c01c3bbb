/*
 * Makes list, picture and text controls through the host's routines and builds two group boxes out
 * of a header, a rule and content. A create call hands the host the dialog's ID and then attaches
 * the control to that dialog; later picture calls find the dialog through this attachment, so
 * creation comes first. The header groups are created part by part, then filled, then aligned and
 * bound to edges. Their rule is a control of its own, so the alignment and binding steps must
 * treat it beside the group.
 */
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
  // The qualified name is needed: both header groups override AddFirstGroupControl and call this
  // function from it, so a virtual call would come back here without end.
  group.YDFC::YDUI::YDGroupBoxCtrl::AddFirstGroupControl(header);
  // Without a dialog the header is still in the group, but rule and content stay unplaced.
  if (!dialog) return;
  dialog->AddRightControl(header, rule, 0, 2);
  if (content) dialog->AddBelowControl(header, *content, 0, 1);
}

TControlID Next(ViewBasedDialog& dialog) { return TControlID(dialog.NextControlID()); }
}  // namespace

namespace {
// The operations both picture controls share, on the control they are asked
// of.
int32_t DialogIDOf(const YDControl& control) {
  // A control not yet attached gives ID 0, the same value the create functions pass for a null
  // dialog.
  return control.GetParentDialog() ? control.GetParentDialog()->GetControlID() : 0;
}

bool CreatePictureFromSize(YDControl& control, YDDialog* dialog, int32_t a, int32_t b) {
  if (gSDK) gSDK->CreatePictureControl(dialog ? dialog->GetControlID() : 0, control.GetControlID(), a, b, nullptr);
  // The answer tells only whether the control was attached; without gSDK no host control is made
  // and this line still runs.
  return control.SetParentDialog(dialog);
}

bool CreatePictureFromImage(YDControl& control, YDDialog* dialog, const TXString& image) {
  if (gSDK)
    gSDK->CreateImageControl(dialog ? dialog->GetControlID() : 0, control.GetControlID(), 0, 0, image);
  return control.SetParentDialog(dialog);
}

// The guard is declared before the host call, so its destructor runs after it, and also when gSDK
// is null. The holder is the caller's own pointer: it reads null afterwards and the caller must
// not release that reference again.
void SetPictureImageObject(YDControl& control, IYDUnknown*& image) {
  struct Release {
    IYDUnknown*& held;
    ~Release() {
      if (held) held->Release();
      held = nullptr;
    }
  } release{image};
  if (gSDK) gSDK->SetControlImageObject(DialogIDOf(control), control.GetControlID(), image);
}

// The image service loads the resource image the control shows and gives
// its two extents; without the service the extents are 0, 0.
void SizePictureToImage(YDControl& control, const TXString& image) {
  int16_t first = 0, second = 0;
  if (YCOMPtr<IImageData> service = QueryHostInterface<IImageData>(IID_IImageData)) {
    service->LoadFromResource(image);
    service->GetImageSize(first, second);
  }
  if (gSDK) gSDK->SetControlSize(DialogIDOf(control), control.GetControlID(), first, second);
}

// Showing an image also resizes the control, so a size set earlier is lost with each new image.
void SetPictureImage(YDControl& control, const TXString& image) {
  if (gSDK) gSDK->SetControlImage(DialogIDOf(control), control.GetControlID(), image);
  SizePictureToImage(control, image);
}
}  // namespace

bool ImageControl::CreateFromSize(YDDialog* dialog, int32_t a, int32_t b) {
  return CreatePictureFromSize(*this, dialog, a, b);
}
bool ImageControl::CreateFromImage(YDDialog* dialog, const TXString& image) {
  return CreatePictureFromImage(*this, dialog, image);
}
void ImageControl::SetImageObject(IYDUnknown*& image) { SetPictureImageObject(*this, image); }
void ImageControl::SetImage(const TXString& image) { SetPictureImage(*this, image); }
void ImageControl::SizeToImage(const TXString& image) { SizePictureToImage(*this, image); }

bool RJPictureControl::CreateFromSize(YDDialog* dialog, int32_t a, int32_t b) {
  return CreatePictureFromSize(*this, dialog, a, b);
}
bool RJPictureControl::CreateFromImage(YDDialog* dialog, const TXString& image) {
  return CreatePictureFromImage(*this, dialog, image);
}
void RJPictureControl::SetImageObject(IYDUnknown*& image) { SetPictureImageObject(*this, image); }
void RJPictureControl::SetImage(const TXString& image) { SetPictureImage(*this, image); }
void RJPictureControl::SizeToImage(const TXString& image) { SizePictureToImage(*this, image); }

bool YDRightStaticTextCtrl::CreateControl(YDDialog* dialog, const TXString& text, int32_t widthChars) {
  // The width is narrowed to 16 bits; values up to 32767 pass unchanged.
  if (gSDK) gSDK->CreateRightStaticText(dialog ? dialog->GetControlID() : 0, fControlID, text, int16_t(widthChars));
  return SetParentDialog(dialog);
}

// The IDs are drawn in the order of base class and member declaration, not of this list. With the
// dialog's counter at 5 the group gets 5, the header 6 and the rule 7; reordering the members
// would change that.
YDHeaderBoxCtrl::YDHeaderBoxCtrl(ViewBasedDialog& dialog)
    : YDGroupBoxCtrl(Next(dialog)), fDialog(&dialog), fHeader(Next(dialog)), fRule(Next(dialog)) {}

// Draws nothing from the dialog's counter, so the caller must choose IDs that the counter does not
// hand out as well.
YDHeaderBoxCtrl::YDHeaderBoxCtrl(ViewBasedDialog& dialog, TControlID group, TControlID header, TControlID rule)
    : YDGroupBoxCtrl(group), fDialog(&dialog), fHasHeader(true), fHeader(header), fRule(rule) {}

bool YDHeaderBoxCtrl::CreateControl(YDDialog* dialog, const TXString& headerText, bool hasHeader) {
  if (!YDGroupBoxCtrl::CreateControl(dialog, TXString(), false)) return false;
  // The layout, alignment and binding methods read this flag, so they belong after creation. With
  // false, the header and rule keep their IDs but no controls are made for them.
  fHasHeader = hasHeader;
  if (!fHasHeader) return true;
  if (!fHeader.CreateControl(dialog, headerText, -1)) return false;
  // The rule's create takes the dialog by reference, hence the test; a null dialog ends in false
  // here.
  return dialog && fRule.CreateControl(*dialog, kRuleLength);
}

// The layout uses the dialog given to the constructor, so CreateControl must have been given the
// same one.
void YDHeaderBoxCtrl::AddFirstGroupControl(YDControl& content) {
  if (fHasHeader)
    Arrange(*this, fDialog, fHeader, fRule, &content);
  else
    YDGroupBoxCtrl::AddFirstGroupControl(content);
}

// For a group without content. It adds the header as the group's first control, as
// AddFirstGroupControl does, so a group needs just one of the two calls.
void YDHeaderBoxCtrl::ArrangeHeader() {
  if (fHasHeader) Arrange(*this, fDialog, fHeader, fRule, nullptr);
}

void YDHeaderBoxCtrl::AlignRightEdges(int16_t group, int16_t mode) {
  AlignRightEdge(group, mode);
  if (fHasHeader) fRule.AlignRightEdge(group, mode);
}

// Bindings of true, true, true, true reach the rule as true, true, true, false, so a group that
// grows downwards leaves the rule at its height.
void YDHeaderBoxCtrl::SetEdgeBindings(bool left, bool right, bool top, bool bottom) {
  SetEdgeBinding(left, right, top, bottom);
  if (fHasHeader) fRule.SetEdgeBinding(left, right, top, false);
}

YDCheckHeaderBoxCtrl::YDCheckHeaderBoxCtrl(ViewBasedDialog& dialog)
    : YDGroupBoxCtrl(Next(dialog)), fDialog(&dialog), fCheck(Next(dialog)), fRule(Next(dialog)) {}

// Has one parameter fewer than the group box's virtual create and so does not override it: called
// through a plain group box reference, the three-parameter create makes the group alone, without
// check box or rule.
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

// The base class is named because the bare name would call this method again.
void YDCheckHeaderBoxCtrl::SetText(const TXString& text) {
  YDControl::SetText(text);
  fCheck.SetText(text);
}

void YDCheckHeaderBoxCtrl::SetTextFromResource(int16_t stringList, int16_t index) {
  YDControl::SetTextFromResource(stringList, index);
  fCheck.SetTextFromResource(stringList, index);
}

}  // namespace Shelving
