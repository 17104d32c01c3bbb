// The outlet types a design zone takes (spray, rotor, emitter, drip line),
// ticked in a list. Opened with a zone identifier it previews, while the
// user ticks, which outlets the zone would take: they are highlighted and
// counted. The preview changes no outlet.
#pragma once

#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Irrigation::UI {

class CDlgOutletTypeFilter : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kLabel = 4, kList = 5, kInfo = 6 };
  struct OutletTypeItem {
    bool included = false;
    TXString value;
    TXString displayName;
  };
  CDlgOutletTypeFilter(const TXString& zoneID, const TXString& outletTypes);
  ~CDlgOutletTypeFilter() override;

  const std::vector<OutletTypeItem>& GetItems() const { return fItems; }
  // The included types, each followed by ";", in item order.
  TXString GetOutletTypes() const;

  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void UpdateMatchInfo();

  YDFC::YDUI::YDStaticTextCtrl fLabel{kLabel};
  YDFC::YDUI::YDListBrowserCtrl fList{kList};
  YDFC::YDUI::YDStaticTextCtrl fInfo{kInfo};
  TXString fZoneID;
  int32_t fNotIncludedImage = 0;
  int32_t fIncludedImage = 0;
  std::vector<OutletTypeItem> fItems;
};

}  // namespace Irrigation::UI
