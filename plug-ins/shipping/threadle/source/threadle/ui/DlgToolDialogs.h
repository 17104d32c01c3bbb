// The node tool's preferences dialog: whether a debug click shows the values
// of the last run kept in the document, or runs the network again.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgPreferences : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kLastRunCached = 102, kLinks = 103, kGalleryLink = 104, kDiscussionLink = 105, kTrainingLink = 106,
    kDistributorLink = 107,
  };

  // The choice as the saved setting "LastRunCashed" holds it.
  CDlgPreferences();
  // 1 for OK.
  int32_t Run(const TXString& help) { return RunDialogLayout(help); }
  bool GetUseCachedRun() const { return fCached; }

 protected:
  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  // A click on a link opens its page; the dialog stays open.
  void OnLink(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);

  bool fCached = false;
  YDFC::YDUI::YDCheckButtonCtrl fCachedBox{kLastRunCached};
  YDFC::YDUI::YDGroupBoxCtrl fLinks{kLinks};
  YDFC::YDUI::YDStaticTextCtrl fGallery{kGalleryLink}, fDiscussion{kDiscussionLink}, fTraining{kTrainingLink},
      fDistributor{kDistributorLink};
};

}  // namespace Threadle::UI
