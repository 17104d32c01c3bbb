// Image buttons, style buttons, style group buttons, and the dialog's table
// of style buttons.
#include "ydfc/ui/YDStyleButtons.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

namespace {

// Gives 0 when the control has no parent dialog, matching the id that the CreateControl methods
// pass for a null dialog.
int32_t DialogOf(const YDControl& c) { return c.GetParentDialog() ? c.GetParentDialog()->GetControlID() : 0; }

TXString StyleText(const char* key) {
  TXResourceString text(kPluginStylesStrings, key, 0);
  return text.GetText();
}

TXString Image(const char* file) {
  TXString path(kStyleImageFolder);
  path += file;
  return path;
}

}  // namespace

// ---- image and style buttons ----

bool YDImageButtonCtrl::CreateControl(YDDialog* dialog, const TXString& image, int32_t value) {
  if (gSDK) gSDK->CreateImageButton(dialog ? dialog->GetControlID() : 0, fControlID, value, image);
  return SetParentDialog(dialog);
}

void YDImageButtonCtrl::SetImage(const TXString& image) {
  if (gSDK) gSDK->SetImageButtonImage(DialogOf(*this), fControlID, image);
}

TXString YDStyleButtonCtrl::StateImage(int16_t state) {
  switch (state) {
    case kStyleByInstance:
      return Image("ByInst.png");
    case kStyleByStyle:
      return Image("ByStyle.png");
    case kStyleByCatalog:
      return Image("ByCatalog.png");
    default:
      return Image("");
  }
}

// Stores the state and changes the picture, nothing more. The linked controls stay as they are
// until UpdateLinkedControls or EnableLinkedControls is called, and the state is kept even when
// there is no host.
void YDStyleButtonCtrl::SetStyleState(int16_t state) {
  fStyleState = state;
  if (gSDK) gSDK->SetImageButtonImage(DialogOf(*this), fControlID, StateImage(state));
}

// Linked controls can be edited only while the value is set by instance; the by style and by
// catalogue states disable them.
void YDStyleButtonCtrl::UpdateLinkedControls() {
  if (fLinkedControls.empty()) return;
  EnableLinkedControls(fStyleState == kStyleByInstance);
}

void YDStyleButtonCtrl::EnableLinkedControls(bool enable) {
  if (!gSDK) return;
  for (TControlID id : fLinkedControls) gSDK->EnableControl(DialogOf(*this), id, enable);
}

TXString YDStyleButtonCtrl::GetLinkedParameter(size_t index) const {
  return index < fLinkedParameters.size() ? fLinkedParameters[index] : TXString();
}

bool YDStyleGroupButtonCtrl::CreateControl(YDDialog* dialog, const TXString& text) {
  if (gSDK) gSDK->CreateStyleGroupButton(dialog ? dialog->GetControlID() : 0, fControlID, text);
  return SetParentDialog(dialog);
}

// The picture and the help text follow from the same state, and a companion control with an id
// above 0 shows the same help as the button.
void YDStyleGroupButtonCtrl::SetGroupState(int16_t state) {
  fGroupState = state;
  TXString image;
  TXString help;
  switch (state) {
    case kStyleGroupNone:
      image = Image("ByInst.png");
      help = StyleText("StyleGroupAllByInstance");
      break;
    case kStyleGroupAll:
      image = Image("ByStyle.png");
      help = StyleText("StyleGroupAllByStyle");
      break;
    case kStyleGroupMixed:
      image = Image("ByMixed.png");
      help = StyleText("StyleGroupMixed");
      break;
    default:
      image = Image("");
      break;
  }
  if (gSDK) gSDK->SetImageButtonImage(DialogOf(*this), fControlID, image);
  SetHelpText(help);
  if (fCompanion > 0 && gSDK) gSDK->SetControlHelpText(DialogOf(*this), fCompanion, help);
}

// ---- the dialog's style buttons ----

void YDDialog::SetStyleSupport(YDFC::Tools::YDStyleSupport* support, bool editingStyle) {
  // The support is kept as a pointer, so it must stay valid while the dialog uses it. Call this
  // before AddStyleButton, which reads the support, the editing mode and the help texts loaded
  // here.
  fStyleSupport = support;
  fEditingStyle = editingStyle;
  LoadStyleButtonStrings();
}

void YDDialog::LoadStyleButtonStrings() {
  fStyleHelpText = StyleText("StyleButtonHelp");
  fStyleByStyleText = StyleText("StyleButtonByStyle");
  fStyleByInstanceText = StyleText("StyleButtonByInstance");
  fStyleByCatalogText = StyleText("StyleButtonByCatalog");
}

// The control must already be found by its id, otherwise nothing is recorded. The first state
// comes from the style support: a marked parameter is by catalogue whatever its setting, an
// unmarked one takes its setting, and one without a setting is added as by instance. For example,
// a parameter stored as kStyleByStyle but also marked starts as kStyleByCatalog. Without a support
// the state is by instance.
void YDDialog::AddStyleButton(TControlID button, int32_t group, const TXString& parameter, TControlID linked1,
                              TControlID linked2, TControlID linked3, TControlID linked4) {
  YDStyleButtonCtrl* ctrl = GetStyleButtonCtrlByID(button);
  if (!ctrl) return;
  int16_t state = kStyleByInstance;
  if (fStyleSupport) {
    int16_t setting = 0;
    if (fStyleSupport->GetParamSetting(parameter, setting))
      state = fStyleSupport->IsParamMarked(parameter) ? kStyleByCatalog : setting;
    else
      fStyleSupport->AddParam(parameter, kStyleByInstance);
  }
  ctrl->SetParameterName(parameter);
  ctrl->SetStyleState(state);
  if (fEditingStyle)
    ctrl->SetHelpText(state == kStyleByCatalog ? fStyleByCatalogText : fStyleHelpText);
  else if (state == kStyleByStyle)
    ctrl->SetHelpText(fStyleByStyleText);
  else if (state == kStyleByCatalog)
    ctrl->SetHelpText(fStyleByCatalogText);
  else
    ctrl->SetHelpText(fStyleByInstanceText);
  // An id of 0 or less means an unused place, so a caller may link fewer than four controls.
  for (TControlID linked : {linked1, linked2, linked3, linked4})
    if (linked > 0) ctrl->AddLinkedControl(linked);
  // The entry carries its own copy of the state, which ApplyStyleButtonStates writes back; a click
  // must therefore change both the entry and the control.
  fStyleButtons.emplace(button, SStyleButtonEntry{button, parameter, state, ctrl, group});
}

// Add the style buttons of the group first: the group state is worked out here from the buttons
// registered so far, and AddStyleButton does not refresh it. After later additions call
// UpdateStyleGroupButtons.
void YDDialog::AddStyleGroupButton(TControlID button, int32_t group, TControlID companion) {
  YDStyleGroupButtonCtrl* ctrl = GetStyleGroupButtonCtrlByID(button);
  if (!ctrl) return;
  ctrl->SetGroup(group);
  ctrl->SetCompanionControl(companion);
  fStyleGroupButtons.push_back(ctrl);
  UpdateStyleGroupButton(group);
}

void YDDialog::AddStyleButtonControl(TControlID button, TControlID linked) {
  auto it = fStyleButtons.find(button);
  if (it != fStyleButtons.end() && it->second.button) it->second.button->AddLinkedControl(linked);
}

// Linked parameters take the state of the button's own parameter when ApplyStyleButtonStates runs,
// so one button can steer several parameters.
void YDDialog::AddStyleButtonParameter(TControlID button, const TXString& parameter) {
  auto it = fStyleButtons.find(button);
  if (it != fStyleButtons.end() && it->second.button) it->second.button->AddLinkedParameter(parameter);
}

// Catalogue entries count for neither side. Two buttons by style and one by catalogue give
// kStyleGroupAll; turn one of the first two to by instance and the result is kStyleGroupMixed. A
// group with no button by style, an empty one included, gives kStyleGroupNone.
int16_t YDDialog::GroupStateOf(int32_t group) const {
  bool byStyle = false, byInstance = false;
  for (const auto& [id, entry] : fStyleButtons) {
    if (entry.group != group) continue;
    if (entry.state == kStyleByStyle) byStyle = true;
    if (entry.state == kStyleByInstance) byInstance = true;
  }
  if (!byStyle) return kStyleGroupNone;
  return byInstance ? kStyleGroupMixed : kStyleGroupAll;
}

void YDDialog::UpdateStyleGroupButtons() {
  for (YDStyleGroupButtonCtrl* button : fStyleGroupButtons)
    if (button) button->SetGroupState(GroupStateOf(button->GetGroup()));
}

void YDDialog::UpdateStyleGroupButton(int32_t group) {
  for (YDStyleGroupButtonCtrl* button : fStyleGroupButtons)
    if (button && button->GetGroup() == group) {
      button->SetGroupState(GroupStateOf(group));
      return;
    }
}

// A button by style turns to by instance, and any other state turns to by style. Clicks count only
// while a style is edited and the button has a parameter. The choice stays in the dialog until
// ApplyStyleButtonStates passes it on.
void YDDialog::OnStyleButtonEvent(TControlID id) {
  YDStyleButtonCtrl* button = GetStyleButtonCtrlByID(id);
  if (!button) return;
  TXString parameter = button->GetParameterName();
  int16_t next = button->GetStyleState() == kStyleByStyle ? kStyleByInstance : kStyleByStyle;
  if (parameter.IsEmpty() || !fEditingStyle) return;
  auto it = fStyleButtons.find(id);
  if (it == fStyleButtons.end()) return;
  it->second.state = next;
  button->SetStyleState(next);
  UpdateStyleGroupButton(it->second.group);
}

void YDDialog::OnStyleGroupButtonEvent(TControlID id) {
  YDStyleGroupButtonCtrl* groupButton = nullptr;
  for (YDStyleGroupButtonCtrl* b : fStyleGroupButtons)
    if (b && b->GetControlID() == id) {
      groupButton = b;
      break;
    }
  if (!groupButton) return;
  // Only a group that is wholly by style switches to by instance; from a mixed group the first
  // click brings the buttons to by style.
  int16_t next = groupButton->GetGroupState() == kStyleGroupAll ? kStyleByInstance : kStyleByStyle;
  for (auto& [control, entry] : fStyleButtons) {
    if (entry.group != groupButton->GetGroup()) continue;
    entry.state = next;
    if (entry.button) entry.button->SetStyleState(next);
  }
  groupButton->SetGroupState(next);
}

// Writes the chosen states to the style support, and does nothing outside style editing. Catalogue
// entries are skipped, since kStyleByCatalog is derived from the mark and must not replace the
// parameter's stored setting.
void YDDialog::ApplyStyleButtonStates() {
  if (!fEditingStyle || !fStyleSupport) return;
  for (const auto& [id, entry] : fStyleButtons) {
    if (entry.state == kStyleByCatalog) continue;
    fStyleSupport->SetParamSetting(entry.parameter, entry.state);
    if (!entry.button) continue;
    for (size_t i = 0; i < entry.button->GetLinkedParameterCount(); ++i) {
      TXString linked = entry.button->GetLinkedParameter(i);
      if (!linked.IsEmpty()) fStyleSupport->SetParamSetting(linked, entry.state);
    }
  }
}

void YDDialog::MarkCatalogControlled(const SStyleButtonEntry& entry) {
  if (!fStyleSupport || !entry.button || !fStyleSupport->IsParamMarked(entry.parameter)) return;
  entry.button->EnableLinkedControls(false);
  entry.button->SetStyleState(kStyleByCatalog);
  entry.button->Enable(false);
}

// Outside style editing the buttons only show their state. The first linked control is tested
// because UpdateLinkedControls would enable the whole set for a by instance value, including
// controls that the dialog had disabled for another reason.
void YDDialog::UpdateStyleControls() {
  if (!fStyleSupport) return;
  for (const auto& [id, entry] : fStyleButtons) {
    if (!entry.button) continue;
    if (!fEditingStyle) {
      entry.button->Enable(false);
      TControlID first = entry.button->GetFirstLinkedControl();
      if (first > 0 && gSDK && gSDK->IsControlEnabled(GetDialogID(), first)) entry.button->UpdateLinkedControls();
    }
    // Runs last so that the catalogue lock wins over linked controls that UpdateLinkedControls has
    // just enabled.
    MarkCatalogControlled(entry);
  }
}

void YDDialog::RefreshStyleButtons() {
  if (!fStyleSupport) return;
  // The catalogue marks are read again by the style support, which owns the
  // operation and names it LoadCatalogMarks; the dialog, its caller, would
  // call it ReloadCatalogMarks.
  fStyleSupport->LoadCatalogMarks();
  for (const auto& [id, entry] : fStyleButtons) MarkCatalogControlled(entry);
}

}  // namespace YDFC::YDUI
