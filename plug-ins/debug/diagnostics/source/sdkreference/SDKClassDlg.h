// The class dialog of the SDK reference: the methods of the first class of
// an analysed header and the table of the types it uses, with the wiki and
// .NET exports of that class.
#pragma once

#include "HostFiling.h"
#include "TXString.h"
#include "sdkreference/SDKDefinition.h"
#include "ydfc/ui/YDDialog.h"

namespace SDKFR::UI {

class SDKClassDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kMethodList = 6,
    kTypeList = 8,
    kInterfacePageCheck = 10,
    kMethodPagesCheck = 11,
    kExportWiki = 12,
    kExportDotNet = 14
  };

  SDKClassDlg(Data::CSDKDefinition* definition, size_t classIndex);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  // The two export buttons through the dialog's event map; it has no
  // list-browser handlers, so list events find nothing to call.
  DEFINE_EVENT_DISPATH_MAP

  void OnExportWiki(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnExportDotNet(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // The wiki file's lines; also used without the chooser.
  void WriteWikiFile(Yardlow::Filing::IStdFile& file);
  void WriteInterfacePage(Yardlow::Filing::IStdFile& file);
  void WriteMethodPage(Yardlow::Filing::IStdFile& file, const Data::SSDKMethod& method, bool isISDK);
  static TXString XMLEscape(const TXString& text);
  static void WriteEscapedLine(Yardlow::Filing::IStdFile& file, const TXString& text);
  static TXString GetTimestampLine();

 private:
  bool IsISDK() const;
  bool AnyMethodSelected();

  Data::CSDKDefinition* fDefinition;
  const Data::SSDKClass* fClass;
  TXString fVersion;
  bool fExportInterfacePage = false;
  bool fExportMethodPages = true;
};

}  // namespace SDKFR::UI
