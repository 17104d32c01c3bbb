#include "scriptreference/ConnectionDialogs.h"

#include "CFormatString.h"
#include "HostQuery.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace YSFR::UI {

using namespace YSFR::Data;

namespace {

constexpr const char* kCategory = "diagnostics";
constexpr TControlID kPort = 5, kUser = 7, kClient = 9, kListClients = 10;
constexpr TControlID kLabel = 4, kList = 5;
const char* const kKeys[] = {"fConnInfo.fPort", "fConnInfo.fUser", "fConnInfo.fClient"};

TXString* Field(SConnInfo& info, int i) { return i == 0 ? &info.fPort : i == 1 ? &info.fUser : &info.fClient; }

// The client name of one line of "p4 clients": its second word.
bool ClientOfLine(const TXString& line, TXString& client) {
  const std::vector<TXString> parts = SplitParts(line, TXString(" "));
  if (parts.size() < 2) return false;
  client = parts[1];
  return true;
}

}  // namespace

CDlgPerforceConnectionInfo::CDlgPerforceConnectionInfo(const SConnInfo& info) : fConnInfo(info) {
  for (int i = 0; i < 3; ++i) {
    TXString* field = Field(fConnInfo, i);
    TXString saved;
    if (field->IsEmpty() && gSDK && gSDK->GetSavedSetting(TXString(kCategory), TXString(kKeys[i]), saved))
      *field = saved;
  }
}

bool CDlgPerforceConnectionInfo::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DlgPerforceConnectionInfo.ys");
}

void CDlgPerforceConnectionInfo::OnDDXInitialize() {
  AddDDX_EditText(kPort, &fConnInfo.fPort);
  AddDDX_EditText(kUser, &fConnInfo.fUser);
  AddDDX_EditText(kClient, &fConnInfo.fClient);
}

void CDlgPerforceConnectionInfo::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableDefaultButton(!fConnInfo.fPort.IsEmpty() && !fConnInfo.fUser.IsEmpty() && !fConnInfo.fClient.IsEmpty());
}

// OK and Cancel both store what the fields hold.
void CDlgPerforceConnectionInfo::OnSetDownEvent() {
  if (!gSDK) return;
  for (int i = 0; i < 3; ++i) gSDK->SetSavedSetting(TXString(kCategory), TXString(kKeys[i]), *Field(fConnInfo, i));
}

EVENT_DISPATCH_MAP_BEGIN(CDlgPerforceConnectionInfo)
ADD_DISPATCH_EVENT(kListClients, OnListClients)
EVENT_DISPATCH_MAP_END

void CDlgPerforceConnectionInfo::OnListClients(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CDlgListOfPerforceClients list(fConnInfo);
  if (list.RunDialogLayout(TXString("DlgPerforceConnectionInfo")) == 1) {
    list.GetClient(fConnInfo.fClient);
    UpdateData(true);
  }
}

TXString ClientListScript(const SConnInfo& info) {
  TXString script("import os, subprocess\n");
  script += TXString("os.environ['P4PORT'] = ") + PythonLiteral(info.fPort) + TXString("\n");
  script += TXString("os.environ['P4USER'] = ") + PythonLiteral(info.fUser) + TXString("\n");
  script += TXString("os.environ['P4CLIENT'] = ") + PythonLiteral(info.fClient) + TXString("\n");
  script += TXString("perforceClientOutput = subprocess.run(['p4', 'clients', '-u', ") + PythonLiteral(info.fUser) +
            TXString("], stdin=subprocess.DEVNULL, capture_output=True).stdout.decode('utf-8', 'replace')\n");
  script += TXString("ys.Rpstr_SetValueStr('perforceClientList', perforceClientOutput)\n");
  return script;
}

CDlgListOfPerforceClients::CDlgListOfPerforceClients(const SConnInfo& info)
    : fUser(info.fUser), fClient(info.fClient) {
  auto engine = QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
  if (!engine) return;
  engine->RunScriptText(ClientListScript(info), 0);
  YDVariant value;
  if (engine->GetVariable(TXString("perforceClientList"), value) != 0) return;
  fLines = SplitParts(value.GetAsString(), TXString("\n"));
}


bool CDlgListOfPerforceClients::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DlgListOfPerforceClients.ys");
}

void CDlgListOfPerforceClients::OnInitializeContent() {
  CFormatString label{TXString(TXModuleStringResource("DlgListOfPerforceClients", "kListTxt", 0))};
  label << fUser;
  if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(kLabel)) text->SetText(label.Format());
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList);
  if (!list) return;
  int16_t chosen = -1;
  for (size_t i = 0; i < fLines.size(); ++i) {
    list->AddItem(fLines[i]);
    TXString client;
    if (ClientOfLine(fLines[i], client) && client.EqualNoCase(fClient)) chosen = int16_t(i);
  }
  if (chosen >= 0) list->SelectItem(chosen);
}

void CDlgListOfPerforceClients::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList);
  EnableDefaultButton(list && list->GetSelectedIndex() >= 0);
}

EVENT_DISPATCH_MAP_BEGIN(CDlgListOfPerforceClients)
ADD_DISPATCH_EVENT(kList, OnClientSelected)
EVENT_DISPATCH_MAP_END

void CDlgListOfPerforceClients::OnClientSelected(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDFC::YDUI::YDListBoxCtrl* list = GetListBoxCtrlByID(kList);
  const int16_t index = list ? list->GetSelectedIndex() : -1;
  if (index >= 0 && size_t(index) < fLines.size()) ClientOfLine(fLines[size_t(index)], fClient);
}

}  // namespace YSFR::UI
