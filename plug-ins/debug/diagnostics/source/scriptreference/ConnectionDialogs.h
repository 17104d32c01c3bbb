// The version-control connection of a code export: a dialog that shows and
// remembers server, user and workspace, and one that lists the user's
// client workspaces (asked of the p4 command line) to pick one.
#pragma once

#include <vector>

#include "TXString.h"
#include "scriptreference/YSExport.h"
#include "ydfc/ui/YDDialog.h"

namespace YSFR::UI {

class CDlgPerforceConnectionInfo : public YDFC::YDUI::YDDialog {
 public:
  explicit CDlgPerforceConnectionInfo(const Data::SConnInfo& info);
  void GetConnectionInfo(Data::SConnInfo& out) const { out = fConnInfo; }

  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override {}
  void OnUpdateUI() override;
  void OnSetDownEvent() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnListClients(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  Data::SConnInfo fConnInfo;
};

class CDlgListOfPerforceClients : public YDFC::YDUI::YDDialog {
 public:
  explicit CDlgListOfPerforceClients(const Data::SConnInfo& info);
  void GetClient(TXString& out) const { out = fClient; }
  const std::vector<TXString>& GetClientLines() const { return fLines; }

  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}
  void OnInitializeContent() override;
  void OnUpdateUI() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnClientSelected(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  TXString fUser, fClient;
  std::vector<TXString> fLines;
};

// The script that asks p4 for a user's client workspaces and hands its
// output back as "perforceClientList".
TXString ClientListScript(const Data::SConnInfo& info);

}  // namespace YSFR::UI
