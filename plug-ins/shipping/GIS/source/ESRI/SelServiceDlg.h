// The service-selection dialog: one map service chosen from the portal (its
// base-map gallery, the signed-in user's own content, Living Atlas; a page
// of 20 items at a time) or from a map server's services, with the
// highlighted entry's information, thumbnail and details page. The portal
// and server pull-downs edit their lists through the list editor; the
// sign-in button signs in and out of the portal (on the host's thread, like
// every request of the dialog, behind the progress dialog).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ESRI/ListServices.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"
#include "YCOMPtr.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydfc/ui/CStandardCtrlImagePreview.h"
#include "ydfc/ui/YDDialog.h"

namespace ESRI::UI {

class CESRIDlgSelService : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kPortalMode = 5, kServerMode = 6, kPortalLabel = 7, kPortals = 8, kLogin = 9, kContent = 10,
                      kGallery = 12, kOwn = 13, kLivingAtlas = 14, kServerLabel = 15, kServers = 16,
                      kSearchText = 18, kList = 21, kPageText = 22, kPrevious = 23, kNext = 24, kPreview = 28 };
  // Entries asked for per portal request, unless the dialog is told otherwise.
  static constexpr size_t kDefaultPageSize = 20;

  explicit CESRIDlgSelService(const SServiceRef& current);
  ~CESRIDlgSelService() override;

  void GetSelectedService(SServiceRef& out) const { out = fSelection; }
  void GetRasterFunctions(std::vector<TXString>& names, TXString& itemFunction) const {
    names = fRasterFunctions;
    itemFunction = fItemRenderingFunction;
  }

  // What the dialog shows, for callers and tests.
  int32_t GetSourceMode() const { return fSourceMode; }
  int32_t GetContentMode() const { return fContentMode; }
  int16_t GetServerIndex() const { return fServerIndex; }
  size_t GetStart(int32_t contentMode) const { return fPages[contentMode].start; }
  size_t GetTotal(int32_t contentMode) const { return fPages[contentMode].total; }

  // The pieces of the display that follow from the data alone.
  static TXString ServiceKindName(int32_t type);
  static std::string StripTags(const std::string& text);
  // A thumbnail answer that is a service error, not a picture.
  static bool IsErrorAnswer(const std::vector<char>& bytes);
  // The previous and next page's start.
  static size_t PreviousStart(size_t start, size_t pageSize = kDefaultPageSize) {
    return start > pageSize ? start - pageSize : 0;
  }
  static size_t NextStart(size_t start, size_t total, size_t pageSize = kDefaultPageSize) {
    return std::min(start + pageSize, total);
  }
  // The remembered server index (process-wide), for tests.
  static void ResetRememberedServer();

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  struct SPage {
    std::vector<Data::SItemInfo> items;
    size_t start = 0;
    size_t total = 0;
  };
  enum EEntry { kNoEntry, kItemEntry, kServiceEntry };

  void LoadLists(bool initial);
  void LoadServerServices(bool progress, const TXString& address);
  void ListServerServices(const TXString& address);
  void RefreshList();
  void AskPage(int32_t contentMode);
  // The service list from the current page of the gallery, the user's own
  // content or the Living Atlas.
  void FillGalleryList();
  void FillMyContentList();
  void FillLivingAtlasList();
  void FillItemList(int32_t contentMode);
  void FillServerServiceList();
  void UpdatePageText();
  void ApplySelection();
  const Data::SItemInfo* CurrentEntry() const;
  void ShowInfo(const Data::SItemInfo* entry);
  void ShowDetails(const TXString& text);
  // The handlers of the dialog's event map.
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnPreviousPage(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnPage(false); }
  void OnNextPage(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnPage(true); }
  void OnFieldClick(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSearchText(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnPortalMenuEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnPortalMenu(); }
  void OnLoginEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnLoginButton(); }
  void OnModeEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnModeChanged(); }
  void OnServerMenuEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) { OnServerMenu(); }
  void OnPage(bool next);
  void OpenProgress();
  void Step();
  void CloseProgress();

  void FillPortalMenu();
  void FillServerMenu();
  void OnPortalMenu();
  void OnServerMenu();
  void OnLoginButton();
  void OnModeChanged();
  // The list editor on a copy of the portals or servers; false on Cancel.
  bool EditList(Data::CGISServersList::TList& list, size_t& selected);

  int32_t fSourceMode = 0;
  size_t fPortalIndex = size_t(-1);
  int32_t fContentMode = 0;
  int16_t fServerIndex = 0;
  TXString fSearchText;
  size_t fPageSize = kDefaultPageSize;
  YDFC::YDUI::CStandardCtrlImagePreview fPreview;
  Data::CWebContext fContext;
  SServiceRef fSelection;
  TXString fItemRenderingFunction;
  std::vector<TXString> fRasterFunctions;
  Data::CListServices fCatalogue;
  TXString fListedServer;
  SPage fPages[3];
  std::vector<Data::SServiceEntry> fServerServices;
  Data::SItemInfo fServiceDescription;
  // Decodes the thumbnails for the preview; null when the host offers none.
  YCOMPtr<IImageData> fImage;
  YDFC::Tools::CProgressDlg fProgress;
};

}  // namespace ESRI::UI
