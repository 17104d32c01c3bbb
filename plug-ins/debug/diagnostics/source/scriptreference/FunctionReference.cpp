/*
 * Runs the menu command that loads, edits and saves the script function reference. Execute creates
 * one CItemsProvider on its stack and hands it through each step: finding the file, loading,
 * searching translations in the file's folder, the dialog and saving. Leaving at an earlier step,
 * by cancelling or by a failed load, writes nothing back.
 */
#include "scriptreference/FunctionReference.h"

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "scriptreference/ItemsProvider.h"
#include "scriptreference/YSFRDlg.h"

namespace YSFR {

namespace Filing = Yardlow::Filing;

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 11000, 1, 11000, 3, 0, 0, 0, 0, nullptr};

TXString Message(int16_t index) { return TXIndexedResourceString(11001, index, 0).GetText(); }
}  // namespace

CYSFuntionReferenceApp::CYSFuntionReferenceApp(CallBackBlock* block)
    : CMenuCommand(kMenu, block, "YSFuntionReferenceMenu"),
      fListHelpText(TXIndexedResourceString(11000, 15, 0).GetText()) {}

// Returns true only after the provider has been given the chosen file; on false its previous file
// setting is untouched.
bool CYSFuntionReference_EventSink::ChooseReferenceFile(Data::CItemsProvider& provider) {
  auto chooser = QueryHostInterface<Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  chooser->SetTitle(Message(50));
  chooser->SetDefaultFileName(TXString("Yardscript Reference.xml"));
  chooser->AddFilter(TXString("xml"), Message(51));
  chooser->EndFilters();
  if (chooser->RunOpenDialog() != 0) return false;
  Filing::IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return false;
  provider.SetFile(chosen);
  return true;
}

void CYSFuntionReference_EventSink::Execute() {
  YCOMPtr<IInfoBarService> progress = QueryHostInterface<IInfoBarService>(IID_IInfoBarService);
  Data::CItemsProvider provider;
  YCOMPtr<Filing::IFileIdentifier> file;
  file.Attach(provider.GetFile());
  bool exists = false;
  // The user is asked only when the check itself succeeds and says the file is missing. If the
  // check fails, Load is tried anyway and its failure raises the alert.
  if (file && file->ExistsOnDisk(exists) == 0 && !exists && !ChooseReferenceFile(provider)) return;
  if (!provider.Load(progress.Get())) {
    YDFC::YDUI::YDDialog::AlertError(Message(52), TXString());
    return;
  }
  // Fetched again because the chooser may have given the provider another file; the translations
  // must be sought beside the one that was loaded.
  file.Attach(provider.GetFile());
  YCOMPtr<Filing::IFolderIdentifier> folder;
  if (file) file->GetFolder(&folder);
  if (folder) folder->AddRef();
  provider.GetLocalesManager().SearchLocales(folder.Get());
  UI::CYSFRDlg dialog(provider);
  if (dialog.RunDialogLayout(TXString("YSFunctionReference")) != YDFC::YDUI::kDialogItemOK) return;
  // Reference and translations are saved as a pair, the latter into the same folder they were
  // searched in.
  provider.Save(progress.Get());
  if (folder) folder->AddRef();
  provider.GetLocalesManager().SaveLocales(folder.Get());
}

}  // namespace YSFR
