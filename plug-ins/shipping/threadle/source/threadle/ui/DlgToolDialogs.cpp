/*
 * Shows one check box and a group of four clickable links. The flag travels from the saved setting
 * into fCached, from there into the box at set-up, and back into fCached on OK, so a cancel keeps
 * the value that was read. Storing a new choice is left to the caller, who gets it from
 * GetUseCachedRun. The links are driven by the kLinkKeys table, which supplies their texts, help
 * and addresses.
 */
#include "threadle/ui/DlgToolDialogs.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/tools/StringConv.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgNodeTool", key, 2)); }
}  // namespace

namespace {
TXString Preference(const char* key) { return TXString(TXModuleStringResource("DlgPreferences", key, 2)); }
// The link controls with their text, help and address keys.
struct LinkKeys {
  TControlID id;
  const char *text, *help, *link;
};
// The row order matters: CreateDialogLayout pairs rows with its array of link controls by index,
// while the help texts and OnLink go by id. A row moved here must move there too, or a link would
// show one text and open another's page.
constexpr LinkKeys kLinkKeys[] = {
    {CDlgPreferences::kGalleryLink, "threadle_gallery", "kGalleryLink_help", "threadle_gallery_link"},
    {CDlgPreferences::kDiscussionLink, "threadle_discussion", "kDiscussionLink_help", "threadle_discussion_link"},
    {CDlgPreferences::kTrainingLink, "threadle_training", "kTrainingLink_help", "threadle_training_link"},
    {CDlgPreferences::kDistributorLink, "threadle_tallowin", "kTallowinLink_help", "threadle_tallowin_link"},
};
}  // namespace

CDlgPreferences::CDlgPreferences() {
  TXString stored;
  // Without a host or a stored value the flag stays false, and so does any text other than "true"
  // in whatever letter case. The key must keep its exact spelling, or choices already saved would
  // no longer be found.
  if (gSDK && gSDK->GetSavedSetting(TXString("Threadle"), TXString("LastRunCashed"), stored))
    fCached = stored.EqualNoCase(TXString("true"));
}

bool CDlgPreferences::CreateDialogLayout() {
  if (!CreateLayout(Preference("dialog_title"), Preference("ok_button"), Preference("cancel_button"), true, true,
                    false))
    return false;
  if (!fCachedBox.CreateControl(this, Preference("kkCheckBox"), false) ||
      !fLinks.CreateControl(this, Preference("kContent"), true))
    return false;
  fLinks.AlignRightEdge(0, 0);
  AddFirstLayoutControl(fCachedBox);
  AddBelowControl(fCachedBox, fLinks, 0, 0);
  // Same order as the rows of kLinkKeys.
  YDFC::YDUI::YDStaticTextCtrl* links[] = {&fGallery, &fDiscussion, &fTraining, &fDistributor};
  for (size_t i = 0; i < 4; ++i) {
    // Blue and underlined, as a web link looks.
    if (!links[i]->CreateControl(this, Preference(kLinkKeys[i].text), -1)) return false;
    links[i]->SetColor(YDFC::Tools::CRGBColor(0, 0, 255), true);
    links[i]->SetStyle(4);
    // The first link anchors the column inside the group box; each later one hangs from the link
    // before it.
    if (i == 0)
      fLinks.AddFirstGroupControl(*links[i]);
    else
      AddBelowControl(*links[i - 1], *links[i], 0, 0);
  }
  fCachedBox.SetEdgeBinding(true, false, false, false);
  fLinks.SetEdgeBinding(true, true, false, false);
  SetControlHelpText(kLastRunCached, Preference("kCheckBox_help"));
  SetControlHelpText(kLinks, Preference("kContent_help"));
  for (const LinkKeys& k : kLinkKeys) SetControlHelpText(k.id, Preference(k.help));
  if (gSDK)
    for (TControlID id : {kLastRunCached, kLinks}) gSDK->Slot1234(GetDialogID(), id, 1, 0);
  return true;
}

void CDlgPreferences::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // Clicks on the links come back as control events.
  for (const LinkKeys& k : kLinkKeys)
    if (gSDK) gSDK->SetStaticTextStyleFlag(GetDialogID(), k.id, true);
}

void CDlgPreferences::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  // The box is created without a state, so the stored choice is put into it here.
  fCachedBox.SetState(fCached);
}

void CDlgPreferences::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kLastRunCached, true);
}

void CDlgPreferences::OnDefaultButtonEvent() {
  // The box is read before the base handler runs, because that handler ends the dialog.
  fCached = fCachedBox.GetState();
  YDDialog::OnDefaultButtonEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CDlgPreferences)
ADD_DISPATCH_EVENT(kGalleryLink, OnLink)
ADD_DISPATCH_EVENT(kDiscussionLink, OnLink)
ADD_DISPATCH_EVENT(kTrainingLink, OnLink)
ADD_DISPATCH_EVENT(kDistributorLink, OnLink)
EVENT_DISPATCH_MAP_END

void CDlgPreferences::OnLink(TControlID controlID, YDFC::YDUI::YDDialogEventArgs&) {
  // All four links share this handler, so the clicked id picks the row. An empty address opens
  // nothing.
  for (const LinkKeys& k : kLinkKeys)
    if (k.id == controlID) {
      const TXString url = Preference(k.link);
      if (!url.IsEmpty() && gSDK) gSDK->OpenURL(url);
      return;
    }
}

}  // namespace Threadle::UI
