/*
 * Both dialogs keep their state in plain members. The constructor sets the starting values,
 * OnDDXInitialize ties the controls to the members by address, and GetResult turns the members
 * into the answer. The settings dialog edits its own copies, so the caller's record changes only
 * when GetResult is called on it.
 */
#include "ObjexaDialogs.h"

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ObjexaNames.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace Objexa::UI {

using Yardlow::Filing::IFolderChooserDialog;
using Yardlow::Filing::IFolderIdentifier;

CDlgUpdateObjexas::CDlgUpdateObjexas() { SetSavedSettingsTag(TXString("Objexa"), TXString("DlgUpdateObjexas")); }

bool CDlgUpdateObjexas::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Objexa/DialogLayout/DlgUpdateObjexas.ys");
}

void CDlgUpdateObjexas::OnDDXInitialize() {
  AddDDX_RadioButton(kUpdate, &fUpdate);
  AddDDX_CheckButton(kUpdateOption, &fUpdateOption);
  AddDDX_RadioButton(kSkip, &fSkip);
  AddDDX_RadioButton(kMarkCurrent, &fMarkCurrent);
}

// The option counts only together with the update choice, so its box is enabled only while that
// choice is set; GetResult applies the same rule.
void CDlgUpdateObjexas::OnUpdateUI() { EnableControl(kUpdateOption, fUpdate); }

void CDlgUpdateObjexas::GetResult(int32_t& code) const {
  // The first set choice wins. With the starting values, fUpdate and fUpdateOption both true, the
  // code is 1; clearing the option makes it 0.
  if (fUpdate) code = fUpdateOption ? 1 : 0;
  else if (fSkip) code = 2;
  else if (fMarkCurrent) code = 3;
}

CDlgUserSettings::CDlgUserSettings(CatalogueUserSettings& settings) : fSettings(&settings) {
  SetSavedSettingsTag(TXString("Objexa"), TXString("DlgUserSettings"));
  fUserID = settings.userID;
  // The range check keeps a stored number from indexing past the three flags: 1 sets fChoice[1],
  // while -1 or 5 sets no button at all.
  if (settings.downloadSymbols >= 0 && settings.downloadSymbols <= 2) fChoice[settings.downloadSymbols] = true;
  fConvert = settings.convertToAutoHybrid;
  // A stored location takes precedence. Without one the host is asked for a folder path, and if
  // any of those calls fails fLocation stays empty.
  if (!settings.referenceLibraryLocation.IsEmpty()) {
    fLocation = settings.referenceLibraryLocation;
  } else if (YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier)) {
    TXString path;
    if (folder->SetBySpecifier(12, true, TXString()) == 0 && folder->GetFullPath(path) == 0) fLocation = path;
  }
}

bool CDlgUserSettings::CreateDialogLayout() { return CreateDialogLayoutFromYDR("Objexa/DialogLayout/DlgUserSettings.ys"); }

void CDlgUserSettings::OnDDXInitialize() {
  AddDDX_RadioButton(kDocumentOnly, &fChoice[0]);
  AddDDX_RadioButton(kAlsoLibrary, &fChoice[1]);
  AddDDX_RadioButton(kLibraryReferences, &fChoice[2]);
  AddDDX_CheckButton(kAutoHybrid, &fConvert);
  AddDDX_StaticText(kLocation, &fLocation);
}

void CDlgUserSettings::OnChooseLocation(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXModuleStringResource("MiscStrings", "ChooseReferenceLibraryLocationTitle", 0));
  // A nonzero answer ends the handler before anything is changed, so the earlier location stays.
  if (chooser->Run() != 0) return;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  TXString path;
  if (folder && chooser->GetSelectedPath(folder.Get()) == 0 && folder->GetFullPath(path) == 0) {
    // The member is what GetResult reads and the text control is what the user sees, so both get
    // the new path.
    fLocation = path;
    if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kLocation)) text->SetText(path);
  }
}

void CDlgUserSettings::GetResult(CatalogueUserSettings& settings) const {
  settings.userID = TXString(WithoutTrailingBlanks(fUserID.GetStdString()));
  // With no flag set the loop writes nothing and the record keeps its former downloadSymbols.
  for (int32_t i = 0; i < 3; ++i)
    if (fChoice[i]) {
      settings.downloadSymbols = i;
      break;
    }
  settings.convertToAutoHybrid = fConvert;
  settings.referenceLibraryLocation = fLocation;
}

EVENT_DISPATCH_MAP_BEGIN(CDlgUserSettings)
ADD_DISPATCH_EVENT(kChooseLocation, OnChooseLocation)
EVENT_DISPATCH_MAP_END

}  // namespace Objexa::UI
