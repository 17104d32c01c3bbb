// The texture import plug-in: one menu command that opens the online
// texture service in the host's web dialog. Every package downloaded there
// lands on the same path in a download folder of its own and is imported
// into the active document when its transfer completed; the folder goes
// before and after every run and after every import.
#include <algorithm>
#include <cctype>
#include <new>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "IProgressServices.h"
#include "ISDK.h"
#include "ImpPellumo.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "kx/kxlocale.h"
#include "kx/kxstringfiles.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace TextureFetch {
namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kImportClass = YDIID::FromString("{E220391E-3A2A-40A3-85EB-0CBDBAE32B4B}");
constexpr const char* kTitleFile = "12000 Menue Titel_Kategorie";
const MenuDefinitionByName kMenu{1, 0, kTitleFile, "1", kTitleFile, "2", "Balloon Help Menue",
                                 "kBallonHelpMenue", 24, 0, 0, ""};
constexpr int16_t kUndoList = 11475, kWebList = 11479;

// The progress window of the transfers in one run of the dialog, shared
// across the progress reports.
struct Transfer {
  YCOMPtr<IProgressDialog> window;
};
Transfer gTransfer;

class TImpPellumoGlobals_Menu : public YDMenu_EventSink {
 public:
  explicit TImpPellumoGlobals_Menu(IYDUnknown* owner)
      : YDMenu_EventSink(owner), m_marker(new (std::nothrow) char(0)) {}
  ~TImpPellumoGlobals_Menu() override { delete m_marker; }
  void DoInterface() override {
    // The module's list of KX services gives kx_begin_undo as (call-back,
    // list, index) and has it count the nesting; the KX library's own text
    // gives (list, index), with no call-back and no count. The two texts
    // differ and the library's defines it.
    kx_begin_undo(kUndoList, 1);
    if (m_marker) {
      DeleteDownloadFolder();
      RunWebDialog();
      DeleteDownloadFolder();
    }
    gSDK->EndUndoEvent();
  }

 private:
  char* m_marker;
};

class CImpPellumoMenu : public YDExtensionMenu {
 public:
  explicit CImpPellumoMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu), m_name("KXImportPellumo") {}
  const TXString& GetUniversalName() override { return m_name; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) TImpPellumoGlobals_Menu(owner);
  }

 private:
  TXString m_name;
};

const ModuleClassRow kRows[] = {
    {&kImportClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CImpPellumoMenu(block); },
     &DestroyModuleObjectAs<CImpPellumoMenu>},
};

// Scheme and host of an address in lower case ("https", "www.example.com");
// false for a text without "://".
bool SchemeAndHost(const TXString& address, std::string& scheme, std::string& host) {
  const std::string a = address.GetStdString();
  const size_t sep = a.find("://");
  if (sep == std::string::npos || sep == 0) return false;
  scheme = a.substr(0, sep);
  size_t end = a.find_first_of("/?#", sep + 3);
  std::string authority = a.substr(sep + 3, end == std::string::npos ? std::string::npos : end - sep - 3);
  // A user part before '@' names no host.
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  host = authority;
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return !host.empty();
}

bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

TXString ListText(int16_t list, int16_t index) {
  TXString text;
  kx_get_string_ids(gHostCallBack, text, list, index);
  return text;
}

void ImportAlert(int16_t first) {
  gSDK->ShowAlert(ListText(11480, first), ListText(11480, int16_t(first + 1)), false, TXString(), TXString(),
                  TXString());
}

// The dialog follows only the service's own pages, and what they download is
// imported into the document without a further question. A page is the
// service's when the scheme and host at the start of its address are the
// service's: an address that merely holds the service's address somewhere
// (another site's page naming it, "https://elsewhere.example/?to=...") is
// another peer's, whose packages must not be imported unchecked.
int32_t OnNavigate(const TXString& address, bool flag) {
  if (flag) return Yardlow::UI::kEventContinue;
  std::string scheme, host, ownScheme, ownHost;
  const bool web = SchemeAndHost(address, scheme, host) && IsWebScheme(scheme);
  if (web && SchemeAndHost(ListText(kWebList, 4), ownScheme, ownHost) && scheme == ownScheme && host == ownHost)
    return Yardlow::UI::kEventContinue;
  // Everything else goes to the system browser unless it is marked as
  // opened nowhere; the host's opener takes only web addresses.
  const TXString nowhere = ListText(kWebList, 7);
  if (address.Find(nowhere) < 0) gSDK->OpenURL(address);
  return Yardlow::UI::kEventHandled;
}

// The download goes to the package path. The run deletes the download
// folder after each import, so it is made again here when missing: else the
// next download would have nowhere to go and be lost. Without a package
// path (a folder or file name of the resources that is no plain name) the
// download is refused rather than sent where the host chooses.
int32_t OnDownloadTarget(const TXString&, const TXString&, TXString& target) {
  kx_file_path folder, package;
  if (!DownloadFolder(folder) || !PackagePath(package)) return Yardlow::UI::kEventHandled;
  if (!folder.folder_exists(gHostCallBack) && folder.create_folder(gHostCallBack).failed())
    return Yardlow::UI::kEventHandled;
  package.get_text(target);
  return Yardlow::UI::kEventContinue;
}

int32_t OnDownloadProgress(const TXString&, bool, bool completed, bool brokenOff, int32_t percentage) {
  Transfer& t = gTransfer;
  if (!t.window) {
    t.window = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
    if (t.window) {
      t.window->SetTitle(ListText(kWebList, 5));
      t.window->SetTextLine1(ListText(kWebList, 6));
      t.window->SetCanCancel(true);
      t.window->Update();
    }
  }
  bool cancelled = false;
  if (t.window) {
    t.window->IsCancelled(cancelled);
    t.window->SetPosition(uint16_t(std::clamp(percentage, 0, 65535)));
    t.window->Update();
  }
  if (completed || completed != brokenOff) {
    kx_import_record record;
    LoadSettings(record, 1);
    if (t.window) t.window->End();
    if (completed) {
      if (Unpack() && ReadDescription(record) && MakeNames(record)) Import(record);
      DeleteDownloadFolder();
    }
    t.window.Reset();
    const bool close = record.flags >= 0 && (record.flags & kCloseAfterImport);
    return close ? Yardlow::UI::kEventDone : Yardlow::UI::kEventContinue;
  }
  if (percentage >= 100 && t.window) t.window->End();
  return cancelled ? Yardlow::UI::kEventHandled : Yardlow::UI::kEventContinue;
}

int32_t OnSettingsButton(int32_t) {
  kx_import_record record;
  LoadSettings(record, 1);
  if (SettingsDialog(record)) SaveSettings(record);
  return Yardlow::UI::kEventContinue;
}

void RunWebDialog() {
  const TXString title = ListText(kWebList, 1), text = ListText(kWebList, 2), start = ListText(kWebList, 3);
  YCOMPtr<Yardlow::UI::IWebDialog> dialog = QueryHostInterface<Yardlow::UI::IWebDialog>(IID_IWebDialog);
  if (!dialog) return;
  dialog->SetTitle(title);
  dialog->SetSwitch21(true);
  dialog->SetSwitch23(true);
  dialog->SetSwitch24(true);
  dialog->SetText(text, true);
  dialog->SetSwitch25(false);
  dialog->LoadURL(start, true);
  dialog->AddButton(1, &OnSettingsButton, TXString(), false);
  dialog->SetAddressHandler(&OnNavigate);
  dialog->SetExternalAddressHandler(&OnNavigate);
  dialog->SetDownloadHandlers(&OnDownloadTarget, &OnDownloadProgress);
  dialog->RunModal(TXString("KXImportPellumoDialogHelpID"));
  gTransfer.window.Reset();
}

}  // namespace TextureFetch

YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "texturefetch"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, TextureFetch::kRows,
                             ModuleTableRules::kFrameRules);
}
