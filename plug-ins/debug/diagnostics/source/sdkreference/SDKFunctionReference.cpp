#include "sdkreference/SDKFunctionReference.h"

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "sdkreference/SDKClassDlg.h"
#include "sdkreference/SDKFileAnalyser.h"

namespace SDKFR {

namespace Filing = Yardlow::Filing;

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 11004, 1, 11004, 3, 11004, 15, 0, 0, nullptr};
}

CSDKFuntionReferenceApp::CSDKFuntionReferenceApp(CallBackBlock* block)
    : CMenuCommand(kMenu, block, "SDKFuntionReferenceMenu") {}

void CSDKFuntionReference_EventSink::DoInterface() {
  auto chooser = QueryHostInterface<Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  auto folder = QueryHostInterface<Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  if (folder) folder->SetBySpecifier(1, false, TXString("../../../Source/SDKLib/Include/Interfaces/Yardlow"));
  chooser->SetTitle(TXString("Choose YCOM interface .h file"));
  if (folder) chooser->SetDefaultFolder(folder.Get());
  chooser->SetDefaultFileName(TXString("ISDK.h"));
  chooser->AddFilter(TXString("h"), TXString("C++ definition file"));
  chooser->EndFilters();
  if (chooser->RunOpenDialog() != 0) return;
  YCOMPtr<Filing::IFileIdentifier> chosen;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  Data::CSDKDefinition definition;
  Data::CSDKFileAnalyser analyser(chosen.Detach(), &definition);
  if (!analyser.Analyse()) return;
  if (definition.GetClassCount() == 0) {
    if (gSDK)
      gSDK->ShowAlert(TXString("There are no classes defined in the header file."), TXString(), false, TXString(),
                      TXString(), TXString());
    return;
  }
  UI::SDKClassDlg dialog(&definition, 0);
  dialog.RunDialogLayout(TXString("SDKFunctionReference"));
}

}  // namespace SDKFR
