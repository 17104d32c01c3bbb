/*
 * Builds the service dialog from four data sets: three portal pages in fPages and the services of
 * one map server. The constructor loads all four before any control exists; OnInitializeContent
 * then builds the menus and columns and lets RefreshList put the current set into the list
 * control. A change of mode, portal, server, page or search text ends in RefreshList again, which
 * refills the list and the information fields. A chosen row becomes fSelection through
 * ApplySelection, and the OK button insists that this has a URL. Menu indices, sign-in state and
 * list contents depend on each other, so members are set before the controls are updated from
 * them.
 */
#include "ESRI/SelServiceDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Data/GDALBase.h"
#include "HostDrawing.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ESRI/ListEditDlg.h"
#include "ESRI/ServiceDetails.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ESRI::UI {

using Data::CGISServersList;
using Data::SItemInfo;

namespace {

TXString Text(const char* key) { return TXModuleStringResource("ESRIDlgSelService", key, 0); }
TXString ExtensionText(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

// Kept between dialogs: the server index of the last server mode.
int16_t& RememberedServer() {
  // Zero means that nothing is remembered yet; OnModeChanged then starts with server 1. Other
  // values are one-based, like fServerIndex.
  static int16_t index = 0;
  return index;
}

// Row texts made here are compared again in ApplySelection, which passes the service titles
// through the same function. A row text built in another way would no longer find its service.
TXString Dashed(const TXString& title) {
  TXString out = title;
  out.Replace(TXString("/"), TXString("-"));
  return out;
}

// A server named "Parks" with URL U reads "Parks   (U)"; one without a name shows its URL alone,
// as every entry does whose URL was changed in the list editor.
TXString MenuText(const CGISServersList::SServerDef& def) {
  if (def.name.IsEmpty()) return def.url;
  const std::string text = def.name.GetStdString() + "   (" + def.url.GetStdString() + ")";
  return TXString(text.c_str());
}

bool SameNoCase(const TXString& a, const TXString& b) { return a.CompareNoCase(b) == 0; }

// The order is shared: position i here belongs to texts[i] in ShowInfo and raw[i] in OnFieldClick.
// Control 34, at position 2, holds the service kind. A field added or moved here must be added or
// moved in both arrays.
constexpr TControlID kFields[] = {30, 32, 34, 37, 39, 41, 43, 45, 47, 49};

}  // namespace

void CESRIDlgSelService::ResetRememberedServer() { RememberedServer() = 0; }

TXString CESRIDlgSelService::ServiceKindName(int32_t type) {
  switch (type) {
    case kMapServer: return Text("ServiceName_Map");
    case kImageServer: return Text("ServiceName_Image");
    case kGeocodeServer: return Text("ServiceName_Geocode");
    case kFeatureServer: return Text("ServiceName_Feature");
    case kWMS: return Text("ServiceName_WMS");
    // A type without a name gives an empty text, so its cell in the type column stays blank.
    default: return TXString();
  }
}

// Copies the text without its tags: "a<b>c<d" becomes "acd", because "<b>" is closed and skipped
// whole while the last "<" has no partner and only the sign is dropped. Character entities are
// left as they are.
std::string CESRIDlgSelService::StripTags(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        // The loop's own increment then steps past the ">".
        i = close;
        continue;
      }
      // A "<" without a ">" after it: only the sign goes.
      continue;
    }
    out += text[i];
  }
  return out;
}

// Compares the first nine bytes with the error prefix, ignoring case. An empty answer counts as an
// error. An answer of one to nine bytes does not, since even a full prefix would have nothing
// after it; such bytes go on to the image decoder, which reports its own failure.
bool CESRIDlgSelService::IsErrorAnswer(const std::vector<char>& bytes) {
  static const char kError[] = "{\"error\":";
  if (bytes.empty()) return true;
  if (bytes.size() < 10) return false;
  for (size_t i = 0; i < 9; ++i)
    if (std::tolower(static_cast<unsigned char>(bytes[i])) != kError[i]) return false;
  return true;
}

CESRIDlgSelService::CESRIDlgSelService(const SServiceRef& current)
    : fPreview(kPreview), fSelection(current), fCatalogue(&fContext) {
  fImage = QueryHostInterface<IImageData>(IID_IImageData);
  // The callback reports false once the user has cancelled the progress dialog. It captures this
  // and is installed before LoadLists, so the very first requests already advance the progress and
  // can be cancelled.
  fContext.SetProgressCallback([this](bool, int64_t, int64_t, int64_t, int64_t) {
    fProgress.Increment(1);
    return !fProgress.IsCancelled();
  });
  SetSavedSettingsTag(TXString("GIS"), TXString("ESRIDlgSelService"));
  // No control exists yet at this point, so LoadLists may touch data members only. The list
  // control gets its rows later, from OnInitializeContent.
  LoadLists(true);
}

CESRIDlgSelService::~CESRIDlgSelService() = default;

bool CESRIDlgSelService::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("GIS/DialogLayout/ESRIDlgSelService.ys");
}

// ---- progress ----

void CESRIDlgSelService::OpenProgress() {
  // Each call needs a matching CloseProgress, which ends the range before it closes the dialog.
  fProgress.Open(ExtensionText("DownloadProgress_Title"), true);
  fProgress.SetText(ExtensionText("DownloadProgress_Msg_Data"));
  fProgress.BeginRange(100, 5);
}

void CESRIDlgSelService::Step() {
  fProgress.Increment(1);
}

void CESRIDlgSelService::CloseProgress() {
  fProgress.EndRange();
  fProgress.Close();
}

// ---- the lists ----

void CESRIDlgSelService::ListServerServices(const TXString& address) {
  // The address is kept because choosing the "manage" entry overwrites fServerIndex; OnServerMenu
  // finds the listed server again by this address.
  fListedServer = address;
  fServerServices.clear();
  fCatalogue.ListServices(address, fServerServices);
  Step();
  // Titles are ordered without regard to case, and services with equal titles keep the order in
  // which the catalogue gave them.
  std::stable_sort(fServerServices.begin(), fServerServices.end(),
                   [](const Data::SServiceEntry& a, const Data::SServiceEntry& b) {
                     return a.title.CompareNoCase(b.title) < 0;
                   });
}

// Loads the first page of all three portal sources and the services of one server behind a single
// progress dialog. With initial set it also chooses the mode in which the dialog opens; later
// calls leave the user's modes alone.
void CESRIDlgSelService::LoadLists(bool initial) {
  OpenProgress();
  // A new search text, portal or account makes the old page positions meaningless, so each source
  // begins again at its first item.
  for (SPage& page : fPages) page.start = 0;
  fCatalogue.ListBasemapGallery(fPages[0].items, 0, fPageSize, fPages[0].total);
  Step();
  fCatalogue.SearchMyContent(fSearchText, fPages[1].items, 0, fPageSize, fPages[1].total);
  Step();
  fCatalogue.SearchLivingAtlas(fSearchText, fPages[2].items, 0, fPageSize, fPages[2].total);
  Step();
  const CGISServersList::TList servers = CGISServersList::Instance().GetServers();
  // The index is one-based because menu entry 0 is the default entry: index 2 means servers[1]. On
  // the first load, or with an index outside the list, the server of the current selection is
  // listed instead.
  if (!initial && fServerIndex >= 1 && size_t(fServerIndex) <= servers.size())
    ListServerServices(servers[size_t(fServerIndex) - 1].url);
  else
    ListServerServices(fSelection.GetServerURL());
  CloseProgress();
  if (!initial) return;
  fSourceMode = 0;
  fContentMode = 0;
  fServerIndex = 0;
  // Looks for the incoming service in the three loaded pages; the first source that holds it wins,
  // gallery first. Only first pages are loaded here, so a service further back is not found this
  // way and the search goes on among the servers.
  for (int32_t mode = 0; mode < 3; ++mode)
    for (const SItemInfo& item : fPages[mode].items)
      if (SameNoCase(item.url, fSelection.url)) {
        fContentMode = mode;
        return;
      }
  const TXString server = fSelection.GetServerURL();
  for (size_t k = 0; k < servers.size(); ++k)
    if (SameNoCase(servers[k].url, server)) {
      fSourceMode = 1;
      // One is added to skip the default entry: servers[0] is menu index 1. If no server matches
      // either, the dialog opens on the gallery.
      fServerIndex = int16_t(k + 1);
      return;
    }
}

void CESRIDlgSelService::LoadServerServices(bool progress, const TXString& address) {
  if (progress) OpenProgress();
  ListServerServices(address);
  if (progress) CloseProgress();
}

// Asks for one page at the source's own start position. The search text applies to the user's
// content and the Living Atlas, not to the gallery.
void CESRIDlgSelService::AskPage(int32_t mode) {
  SPage& page = fPages[mode];
  if (mode == 0)
    fCatalogue.ListBasemapGallery(page.items, page.start, fPageSize, page.total);
  else if (mode == 1)
    fCatalogue.SearchMyContent(fSearchText, page.items, page.start, fPageSize, page.total);
  else
    fCatalogue.SearchLivingAtlas(fSearchText, page.items, page.start, fPageSize, page.total);
}

void CESRIDlgSelService::RefreshList() {
  // In portal mode the current page is requested again on each refresh, even right after
  // LoadLists. In server mode the rows come from fServerServices, so that list must be loaded
  // before this call.
  if (fSourceMode == 0) {
    AskPage(fContentMode);
    if (fContentMode == 0)
      FillGalleryList();
    else if (fContentMode == 1)
      FillMyContentList();
    else
      FillLivingAtlasList();
  } else {
    FillServerServiceList();
  }
  UpdatePageText();
  // Comes after the filling, because in portal mode CurrentEntry reads the highlighted row of the
  // list.
  ShowInfo(CurrentEntry());
}

void CESRIDlgSelService::FillGalleryList() { FillItemList(0); }
void CESRIDlgSelService::FillMyContentList() { FillItemList(1); }
void CESRIDlgSelService::FillLivingAtlasList() { FillItemList(2); }

// Rows must match the items one to one, since CurrentEntry and ApplySelection use the row number
// as an index into the page. That is why grouping, which adds rows of its own, is switched off
// here.
void CESRIDlgSelService::FillItemList(int32_t mode) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->DeleteAllRows();
  int16_t current = -1;
  for (const SItemInfo& item : fPages[mode].items) {
    const int16_t row = list->AddRow(mode == 0 ? item.title : Dashed(item.title));
    list->EnsureRow(row, 1).SetItemText(ServiceKindName(item.type));
    if (SameNoCase(item.url, fSelection.url) ||
        (mode != 0 && SameNoCase(item.id, fSelection.name)))
      current = row;
  }
  list->EnableGrouping(false);
  // With no match on this page no row is highlighted, and the information fields come out empty.
  if (current >= 0) list->SetRowSelection(current, true);
}

void CESRIDlgSelService::FillServerServiceList() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->DeleteAllRows();
  int32_t a = -1;
  for (const Data::SServiceEntry& service : fServerServices) {
    const int16_t row = list->AddRow(Dashed(service.title));
    list->EnsureRow(row, 1).SetItemText(ServiceKindName(service.type));
    // This is the row number before grouping, thus a count of service rows; the walk below turns
    // it into the real row.
    if (SameNoCase(service.name, fSelection.name)) a = row;
  }
  list->EnableGrouping(true);
  // The row of the current service counted among the service rows only.
  // Stopping at the first row once the count is spent would select the
  // group row above the service (group rows hold no service), so only a
  // service row ends the walk.
  for (int16_t i = 0; a >= 0 && i < list->GetNumRows(); ++i) {
    // Example with the rows group, S0, S1, group, S2 and a = 2: S0 and S1 bring the count to 0,
    // the second group row is passed over, and S2 is selected.
    if (a == 0 && !list->IsGroupRow(i)) {
      list->SetRowSelection(i, true);
      break;
    }
    if (!list->IsGroupRow(i)) --a;
  }
}

void CESRIDlgSelService::UpdatePageText() {
  if (fSourceMode != 0) return;
  const SPage& page = fPages[fContentMode];
  // A single page needs no text; OnUpdateUI hides the label in that case.
  if (page.total <= fPageSize) return;
  char first[24], count[24];
  // With start 20, total 45 and page size 20 this gives page 20 / 20 + 1 = 2, and the page count
  // below is (45 + 19) / 20 = 3.
  std::snprintf(first, sizeof first, "%d", int(page.start / fPageSize + 1));
  std::snprintf(count, sizeof count, "%d", int((page.total + fPageSize - 1) / fPageSize));
  TXString text = Text("kPageTxt");
  text.Replace(TXString("%1"), TXString(first));
  text.Replace(TXString("%2"), TXString(count));
  if (YDFC::YDUI::YDStaticTextCtrl* label = GetStaticTextCtrlByID(kPageText)) label->SetText(text);
}

void CESRIDlgSelService::OnPage(bool next) {
  if (fSourceMode != 0) return;
  SPage& page = fPages[fContentMode];
  // With 45 items the starts run 0, 20, 40. From 40 the next start would be cut to 45, past the
  // last item, but OnUpdateUI has disabled the Next button on that page.
  page.start = next ? NextStart(page.start, page.total, fPageSize) : PreviousStart(page.start, fPageSize);
  RefreshList();
}

// ---- the selection and its information ----

void CESRIDlgSelService::ApplySelection() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  const int16_t row = list ? list->GetFirstSelectedRow() : -1;
  // Cleared before the row is examined, so a missing row, a group row or a row outside the page
  // leaves an empty selection, which the OK button refuses.
  fSelection.Clear();
  if (row < 0) return;
  if (fSourceMode == 1) {
    // Group rows shift the row numbers in server mode, so the service is found by its displayed
    // title instead of by index.
    const TXString text = list->GetItemText(row, true);
    for (const Data::SServiceEntry& service : fServerServices)
      if (SameNoCase(Dashed(service.title), text)) {
        fSelection.Set(service.url, service.name, service.type);
        break;
      }
    return;
  }
  const SPage& page = fPages[fContentMode];
  // The page may hold fewer items than the list has rows, so the row is checked before it is used
  // as an index.
  if (size_t(row) >= page.items.size()) return;
  const SItemInfo& item = page.items[size_t(row)];
  fSelection.Set(item.url, item.title, item.type);
  fCatalogue.GetItemRasterFunction(item.id, fItemRenderingFunction);
  // Emptied first, so that names from the item chosen before cannot remain.
  fRasterFunctions.clear();
  fCatalogue.GetRasterFunctions(fSelection, fRasterFunctions);
}

// The pointer leads into fServiceDescription or into the current page's items, so it must not be
// kept across a refresh. In server mode it says only that a service is chosen; ShowInfo fetches
// the description itself.
const SItemInfo* CESRIDlgSelService::CurrentEntry() const {
  if (fSourceMode == 1) return fSelection.url.IsEmpty() ? nullptr : &fServiceDescription;
  YDFC::YDUI::YDListBrowserCtrl* list = const_cast<CESRIDlgSelService*>(this)->GetListBrowserCtrlByID(kList);
  const int16_t row = list ? list->GetFirstSelectedRow() : -1;
  const SPage& page = fPages[fContentMode];
  if (row < 0 || size_t(row) >= page.items.size()) return nullptr;
  return &page.items[size_t(row)];
}

void CESRIDlgSelService::ShowInfo(const SItemInfo* entry) {
  if (fSourceMode == 1 && entry) {
    // Reset before the request, so that a field the service does not supply stays empty and does
    // not show the text of the service viewed before.
    fServiceDescription = SItemInfo();
    fCatalogue.GetServiceDescription(fSelection, fServiceDescription);
    entry = &fServiceDescription;
  }
  const auto stripped = [](const TXString& t) { return TXString(StripTags(t.GetStdString()).c_str()); };
  // Without an entry these texts stay empty, and writing them out clears all ten fields.
  TXString texts[10];
  if (entry) {
    texts[0] = entry->title;
    texts[1] = stripped(entry->owner);
    texts[2] = ServiceKindName(entry->type);
    texts[3] = entry->accessInformation;
    texts[4] = entry->contentStatus;
    texts[5] = entry->typeKeywords;
    texts[6] = stripped(entry->snippet);
    texts[7] = stripped(entry->description);
    texts[8] = stripped(entry->licenseInfo);
    texts[9] = entry->url;
  }
  for (size_t i = 0; i < 10; ++i)
    if (YDFC::YDUI::YDStaticTextCtrl* field = GetStaticTextCtrlByID(kFields[i])) field->SetText(texts[i]);
  if (!entry) {
    fPreview.SetMessage(Text("Info_NohtingSel"), 1);
    return;
  }
  if (entry->thumbnail.IsEmpty()) {
    fPreview.SetMessage(Text("Info_NoImage"), 1);
    return;
  }
  std::vector<char> bytes;
  if (!fCatalogue.DownloadItemThumbnail(entry->id, entry->thumbnail, bytes)) {
    fPreview.SetMessage(Text("Info_ErrDownloadImage"), 1);
    return;
  }
  // Checked before decoding, so that an error answer is reported as "no image" and not as a failed
  // download.
  if (IsErrorAnswer(bytes)) {
    fPreview.SetMessage(Text("Info_NoImage"), 1);
    return;
  }
  // Zero is the success answer. A host without an image decoder ends in the same message as data
  // that cannot be decoded.
  if (!fImage || fImage->LoadFromMemory(bytes.data(), bytes.size(), 0, 0) != 0) {
    fPreview.SetMessage(Text("Info_ErrDownloadImage"), 1);
    return;
  }
  // The preview takes over one reference of the dialog's image object.
  fImage->AddRef();
  fPreview.SetImage(fImage.Get());
}

// The details page: the field's text with its markup into
// "_Temp_Details.html", cleaned of scripts, event attributes and addresses
// other than http and https (a service's description comes from the network
// and must not run in a page with a file origin), shown in the host's web
// view, which loads only that page; http and https links open in the browser.
void CESRIDlgSelService::ShowDetails(const TXString& text) {
  using namespace Yardlow::Filing;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->SetInStandardFolder(3, true, TXString("_Temp_Details.html")) != kFilingOK) return;
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(file.Get(), false, true, false, true) != kFilingOK) return;
  const std::string page = DetailsPage(text.GetStdString());
  // The result is held until the file is closed, so a failed write does not leave it open.
  const bool written = raw->Write(0, page.size(), page.data()) == kFilingOK;
  raw->Close();
  if (!written) return;
  TXString path;
  if (file->GetFileFullPath(path) != kFilingOK) return;
  const YDFC::YDUI::SDialogPosition at = GetDialogPosition();
  int16_t width = 0, height = 0;
  GetDialogSize(width, height);
  // The page takes two thirds of the dialog's size and is shifted by a third of its own: a dialog
  // of 600 by 480 gives 400 by 320, placed 133 to the right and 106 down.
  const int16_t w = int16_t(2 * width / 3), h = int16_t(2 * height / 3);
  const int16_t left = int16_t(at.h + w / 3), top = int16_t(at.v + h / 3);
  YCOMPtr<Yardlow::UI::IWebDialog> web = QueryHostInterface<Yardlow::UI::IWebDialog>(IID_IWebDialog);
  if (!web) return;
  const std::string address = "file://" + path.GetStdString();
  web->SetPosition(left, top);
  web->SetSize(w, h);
  web->SetTitle(Text("DetailsTitle_GeoserviceDetails"));
  web->SetOption(25, false);
  web->LoadURL(TXString(address.c_str()), true);
  web->SetOption(21, false);
  web->SetOption(24, false);
  // The page's own close button (its answer 2 ends the run).
  web->AddButton(1, [](int32_t) { return 2; }, Text("DetailsButton_Close"), false);
  // The handler holds its own copy of the page address, against which DetailsNavigation judges
  // each target. It is removed once the modal run has ended.
  web->SetAddressHandler([address](const TXString& url, bool) -> int32_t {
    const SDetailsNavigation answer = DetailsNavigation(url.GetStdString(), address);
    if (answer.openURL && gSDK) gSDK->OpenURL(url);
    return answer.result;
  });
  web->RunModal(TXString("GeoserviceDetails"));
  web->SetAddressHandler(nullptr);
}

void CESRIDlgSelService::OnFieldClick(TControlID id, YDFC::YDUI::YDDialogEventArgs&) {
  const SItemInfo* entry = fSourceMode == 1 ? &fServiceDescription : CurrentEntry();
  if (!entry) return;
  // The kind is a name made by this dialog, not text from the service, so a plain alert shows it;
  // its place in raw is null for the same reason.
  if (id == 34) {
    if (gSDK)
      gSDK->ShowAlert(ServiceKindName(entry->type), TXString(), false, TXString(), TXString(), TXString());
    return;
  }
  // These are the texts with their markup, unlike the stripped ones in the fields. ShowDetails
  // receives them whole and has them cleaned while building the page.
  const TXString* raw[] = {&entry->title, &entry->owner, nullptr, &entry->accessInformation, &entry->contentStatus,
                           &entry->typeKeywords, &entry->snippet, &entry->description, &entry->licenseInfo,
                           &entry->url};
  for (size_t i = 0; i < 10; ++i)
    if (kFields[i] == id && raw[i]) ShowDetails(*raw[i]);
}

void CESRIDlgSelService::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t row = 0, column = 0;
  const int32_t kind = args.GetListBrowserEventInfo(row, column);
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  // This event on the first column opens or closes a group and leaves the selection as it was.
  if (kind == -2 && column == 0 && list) {
    if (list->IsGroupExpanded(int16_t(row)))
      list->CollapseGroup(int16_t(row), 0);
    else
      list->ExpandGroup(int16_t(row), 0);
  } else if (kind == -4 || kind == -5) {
    ApplySelection();
    if (kind == -5) {
      ShowInfo(CurrentEntry());
      // A double click on a group row chooses nothing; closing with OK then
      // would hand the caller an empty service as the user's choice, which
      // the OK button itself refuses.
      if (!fSelection.url.IsEmpty()) CloseDialog(true);
      return;
    }
  }
  // Reached by every event except the double click, which has already shown its entry and
  // returned.
  ShowInfo(CurrentEntry());
}

// ---- the dialog ----

void CESRIDlgSelService::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // A click on an information field opens its details.
  for (TControlID field : kFields)
    if (YDFC::YDUI::YDStaticTextCtrl* text = GetStaticTextCtrlByID(field)) text->SetClickable(true);
  if (fContext.IsSignedIn())
    if (auto* button = GetPushButtonCtrlByID(kLogin)) button->SetText(Text("BtnAltText_Logout"));
  // The menus come before RefreshList, because filling the portal menu may point the context at
  // another portal. The columns, too, must exist before rows are written into them.
  FillPortalMenu();
  FillServerMenu();
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList)) {
    list->EnableGrouping(true);
    YDFC::YDUI::YDListBrowserColumn name =
        list->AddColumn(Text("ColName_ServiceName"), TXString("kStr_ColName_ServiceName"), 280);
    name.Setting1461();  // the name column carries the groups
    name.Setting945(3);
    name.Setting943(3);
    name.Setting931(8);
    list->AddColumn(Text("ColName_ServiceType"), TXString("kStr_ColName_ServiceType"), 100);
  }
  RefreshList();
}

void CESRIDlgSelService::OnDDXInitialize() {
  // The last argument is the value the member takes for that button. The content values 0, 1 and 2
  // are also the indices into fPages, so they cannot be renumbered alone.
  AddDDX_RadioButton(kPortalMode, &fSourceMode, 0);
  AddDDX_RadioButton(kServerMode, &fSourceMode, 1);
  AddDDX_PulldownMenu(kPortals, &fPortalIndex);
  AddDDX_RadioButton(kGallery, &fContentMode, 0);
  AddDDX_RadioButton(kOwn, &fContentMode, 1);
  AddDDX_RadioButton(kLivingAtlas, &fContentMode, 2);
  AddDDX_PulldownMenu(kServers, &fServerIndex);
  AddDDX_EditText(kSearchText, &fSearchText);
  // Registered once only: if the preview is already known under its number, a repeated call leaves
  // it alone.
  if (!FindControl(kPreview)) RegisterControl(&fPreview, false);
}

void CESRIDlgSelService::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const bool portal = fSourceMode == 0;
  for (TControlID id : {kPortalLabel, kPortals, kLogin, kContent, kGallery, kOwn, kLivingAtlas})
    EnableControl(id, portal);
  EnableControl(kServerLabel, !portal);
  EnableControl(kServers, !portal);
  // Server lists have no pages; zero for both values hides the paging controls.
  const size_t start = portal ? fPages[fContentMode].start : 0;
  const size_t total = portal ? fPages[fContentMode].total : 0;
  const bool paged = total > fPageSize;
  for (TControlID id : {kPageText, kPrevious, kNext}) ShowControl(id, paged);
  if (paged) {
    // Pages count from zero here: start 40 of 45 items is page 2 of 3, so Previous is enabled and
    // Next is not. With exactly 40 items there are (40 + 19) / 20 = 2 pages, without an empty
    // third.
    const size_t page = start / fPageSize, pages = (total + fPageSize - 1) / fPageSize;
    EnableControl(kPrevious, page != 0);
    EnableControl(kNext, page + 1 < pages);
  }
}

void CESRIDlgSelService::OnDefaultButtonEvent() {
  // The base handler runs only with a chosen service, so the caller never receives an empty one
  // through OK.
  if (fSelection.url.IsEmpty()) {
    AlertInform(Text("CannotCloseMsg"), TXString(), false);
    return;
  }
  YDDialog::OnDefaultButtonEvent();
}

void CESRIDlgSelService::OnSearchText(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  if (!args.IsEventData2()) return;
  // Goes back to the first pages, since positions in the old results do not fit the new text, but
  // keeps the mode the user is in.
  LoadLists(false);
  RefreshList();
}

// All five mode buttons lead to OnModeChanged, which reads the new state from the members and not
// from the control number. The information fields share one handler in the same way, but that one
// does need the number to find its text.
EVENT_DISPATCH_MAP_BEGIN(CESRIDlgSelService)
ADD_DISPATCH_EVENT(kPortals, OnPortalMenuEvent)
ADD_DISPATCH_EVENT(kLogin, OnLoginEvent)
ADD_DISPATCH_EVENT(kPortalMode, OnModeEvent)
ADD_DISPATCH_EVENT(kServerMode, OnModeEvent)
ADD_DISPATCH_EVENT(kGallery, OnModeEvent)
ADD_DISPATCH_EVENT(kOwn, OnModeEvent)
ADD_DISPATCH_EVENT(kLivingAtlas, OnModeEvent)
ADD_DISPATCH_EVENT(kServers, OnServerMenuEvent)
ADD_DISPATCH_EVENT(kSearchText, OnSearchText)
ADD_DISPATCH_EVENT(kList, OnListEvent)
ADD_DISPATCH_EVENT(kPrevious, OnPreviousPage)
ADD_DISPATCH_EVENT(kNext, OnNextPage)
for (TControlID field : kFields) ADD_DISPATCH_EVENT(field, OnFieldClick)
EVENT_DISPATCH_MAP_END

// ---- portals, servers and sign-in ----

void CESRIDlgSelService::FillPortalMenu() {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kPortals);
  const CGISServersList::TList portals = CGISServersList::Instance().GetPortals();
  // The largest size_t marks "not found" during the search. The index is worked out even without a
  // menu control, since other methods rely on it.
  fPortalIndex = size_t(-1);
  if (menu) menu->DeleteAllItems();
  const TXString address = fContext.GetPortalURL();
  for (size_t i = 0; i < portals.size(); ++i) {
    if (menu) menu->AddItem(MenuText(portals[i]));
    if (SameNoCase(portals[i].url, address)) fPortalIndex = i;
  }
  // If the context's portal is not in the list, the first one is taken and the context is pointed
  // at it, so that menu and requests agree.
  if (fPortalIndex == size_t(-1)) {
    fPortalIndex = 0;
    if (!portals.empty()) fContext.SetPortalURL(portals[0].url);
  }
  if (!menu) return;
  // Separator and "manage" follow the portals: with three portals they are entries 3 and 4.
  // OnPortalMenu takes any index past the portals as a wish to edit the list.
  menu->AddItem(TXString("-"));
  menu->AddItem(Text("Popup_ManageListItem"));
  menu->SelectItem(int16_t(fPortalIndex));
}

void CESRIDlgSelService::FillServerMenu() {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kServers);
  const CGISServersList::TList servers = CGISServersList::Instance().GetServers();
  if (menu) menu->DeleteAllItems();
  if (menu) menu->AddItem(Text("DefaultServerOption"));
  for (const auto& server : servers)
    if (menu) menu->AddItem(MenuText(server));
  // With two servers the entries are 0 default, 1 and 2 servers, 3 separator, 4 manage; an index
  // left at 4 exceeds 2 + 1 and returns to 0. The max keeps a negative index from turning into a
  // huge unsigned number.
  if (size_t(std::max<int16_t>(fServerIndex, 0)) > servers.size() + 1 || fServerIndex < 0) fServerIndex = 0;
  if (!menu) return;
  menu->AddItem(TXString("-"));
  menu->AddItem(Text("Popup_ManageListItem"));
  menu->SelectItem(fServerIndex);
}

bool CESRIDlgSelService::EditList(CGISServersList::TList& list, size_t& selected) {
  using TEditor = CDlgGenericListEdit<CGISServersList::SServerDef>;
  TEditor editor(
      list, selected, [](const CGISServersList::SServerDef& d) { return d.url; },
      [](CGISServersList::SServerDef& d, const TXString& text) {
        // The name belonged to the old address, so it goes when the address changes, and the menu
        // then shows the bare URL.
        d.name.Clear();
        d.url = text;
      });
  static const char* const kKeys[] = {"ManageList_Title", "ManageList_TitleAdd", "ManageList_TitleEdit", "ok_button",
                                      "cancel_button", "ManageList_ColNum", "ManageList_ColURL", "ManageList_BtnAdd",
                                      "ManageList_BtnEdit", "ManageList_BtnDel", "ManageList_AddLabel",
                                      "ManageList_EditLabel", "ManageList_DeleteYes", "ManageList_DeleteConfirm",
                                      "ok_button_help", "cancel_button_help", "ManageList_ListHelp",
                                      "ManageList_BtnAddHelp", "ManageList_BtnEditHelp", "ManageList_BtnDelHelp"};
  TXString t[std::size(kKeys)];
  for (size_t i = 0; i < std::size(kKeys); ++i) t[i] = Text(kKeys[i]);
  // The positions in kKeys are the argument order: the first fourteen are the editor's texts, the
  // last six its help texts. A key inserted in the middle shifts all that follow.
  editor.SetTexts(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13]);
  editor.SetHelpTexts(t[14], t[15], t[16], t[17], t[18], t[19]);
  // Any answer but 1 returns before the edited items are read back.
  if (editor.RunDialogLayout(TXString("ManageArcGISURLList")) != 1) return false;
  editor.GetItems(list);
  selected = editor.GetSelectedIndex();
  return true;
}

void CESRIDlgSelService::OnPortalMenu() {
  CGISServersList& lists = CGISServersList::Instance();
  CGISServersList::TList portals = lists.GetPortals();
  if (fPortalIndex < portals.size()) {
    fContext.SetPortalURL(portals[fPortalIndex].url);
    LoadLists(false);
    RefreshList();
    return;
  }
  // Choosing "manage" has overwritten fPortalIndex with that entry's number. The portal in use is
  // looked up again by its URL, for the editor's initial choice and for the menu after Cancel.
  for (size_t i = 0; i < portals.size(); ++i)
    if (SameNoCase(portals[i].url, fContext.GetPortalURL())) {
      fPortalIndex = i;
      break;
    }
  size_t selected = fPortalIndex;
  if (!EditList(portals, selected)) {
    UpdateData(true, kPortals);
    return;
  }
  lists.SetPortals(portals);
  // Read back from the store, so the indices below are checked against what it really holds.
  portals = lists.GetPortals();
  if (fPortalIndex != size_t(-1) && selected < portals.size()) fPortalIndex = size_t(int64_t(int16_t(selected)));
  // Must come before FillPortalMenu, which derives the menu index from the context's URL.
  fContext.SetPortalURL(fPortalIndex < portals.size() ? portals[fPortalIndex].url : TXString());
  FillPortalMenu();
  LoadLists(false);
  RefreshList();
}

void CESRIDlgSelService::OnServerMenu() {
  CGISServersList& lists = CGISServersList::Instance();
  CGISServersList::TList servers = lists.GetServers();
  if (fServerIndex == 0) {
    if (servers.empty()) return;
    // Choosing the default entry selects the first server in the list, and the menu is updated to
    // show it.
    fServerIndex = 1;
    UpdateData(true, kServers);
    LoadServerServices(true, servers[0].url);
    RefreshList();
    return;
  }
  if (fServerIndex >= 1 && size_t(fServerIndex) <= servers.size()) {
    LoadServerServices(true, servers[size_t(fServerIndex) - 1].url);
    RefreshList();
    return;
  }
  for (size_t i = 0; i < servers.size(); ++i)
    if (SameNoCase(servers[i].url, fListedServer)) {
      fServerIndex = int16_t(i + 1);
      break;
    }
  // From the one-based menu index to the editor's zero-based one; the largest size_t stands for no
  // choice.
  size_t selected = fServerIndex >= 1 ? size_t(fServerIndex - 1) : size_t(-1);
  if (EditList(servers, selected)) {
    lists.SetServers(servers);
    servers = lists.GetServers();
    if (selected != size_t(-1) && selected < servers.size()) fServerIndex = int16_t(selected + 1);
    FillServerMenu();
  }
  // Checked again after the editor, because the list may have become shorter and FillServerMenu
  // may have set the index back to 0. The services are listed again after Cancel as well.
  const bool names = fServerIndex >= 1 && size_t(fServerIndex) <= servers.size();
  LoadServerServices(true, names ? servers[size_t(fServerIndex) - 1].url : TXString());
  RefreshList();
}

void CESRIDlgSelService::OnLoginButton() {
  YDFC::YDUI::YDPushButtonCtrl* button = GetPushButtonCtrlByID(kLogin);
  if (fContext.IsSignedIn()) {
    fContext.SignOut();
    if (button) button->SetText(Text("kLoginBtn"));
    // The user's own content and the Living Atlas require a sign-in, as OnModeChanged enforces, so
    // signing out falls back to the gallery.
    if (fSourceMode == 0 && (fContentMode == 1 || fContentMode == 2)) {
      fContentMode = 0;
      UpdateData(true, kGallery);
      UpdateData(true, kOwn);
      UpdateData(true, kLivingAtlas);
    }
  } else if (fContext.SignIn() && fContext.IsSignedIn()) {
    if (button) button->SetText(Text("BtnAltText_Logout"));
  }
  // Runs on every path, after a failed sign-in too, because what the portal returns can depend on
  // the account.
  LoadLists(false);
  RefreshList();
}

void CESRIDlgSelService::OnModeChanged() {
  const CGISServersList::TList servers = CGISServersList::Instance().GetServers();
  if (fSourceMode == 1) {
    fServerIndex = RememberedServer() != 0 ? RememberedServer() : 1;
    // The remembered index may be older than the last edit of the server list, so it is checked
    // before use.
    if (fServerIndex >= 1 && size_t(fServerIndex) <= servers.size())
      LoadServerServices(true, servers[size_t(fServerIndex) - 1].url);
    UpdateData(true, kServers);
  } else if (fServerIndex != 0) {
    // Only a nonzero index is stored. A switch between two portal sources arrives here with 0
    // already set and must not wipe out the remembered server.
    RememberedServer() = fServerIndex;
    fServerIndex = 0;
  }
  if (fSourceMode == 0 && (fContentMode == 1 || fContentMode == 2)) {
    // Asks for a sign-in only when there is none. If it fails, the mode returns to the gallery,
    // and all three buttons are updated since one goes off and another on.
    if (fContext.IsSignedIn() || fContext.SignIn()) {
      if (auto* button = GetPushButtonCtrlByID(kLogin)) button->SetText(Text("BtnAltText_Logout"));
    } else {
      if (gSDK)
        gSDK->ShowAlertWithLink(ExtensionText("alert_login_fail_msg"), TXString(),
                                ExtensionText("alert_login_fail_adv"), ExtensionText("alert_login_trialURL"),
                                TXString());
      fContentMode = 0;
      UpdateData(true, kGallery);
      UpdateData(true, kOwn);
      UpdateData(true, kLivingAtlas);
    }
  }
  RefreshList();
  // RefreshList has highlighted a row according to the old selection; the selection is now taken
  // from that row, or emptied if there is none. The information shown during the refresh may
  // therefore be outdated and is shown once more.
  ApplySelection();
  ShowInfo(CurrentEntry());
}

}  // namespace ESRI::UI
