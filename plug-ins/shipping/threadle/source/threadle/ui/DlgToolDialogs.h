// The node tool's preferences dialog: whether a debug click shows the values
// of the last run kept in the document, or runs the network again.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgPreferences : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kLastRunCached = 4 };

  explicit CDlgPreferences(bool lastRunCached) : fCached(lastRunCached) {}
  // 1 for OK.
  int32_t Run(const TXString& layout) { return RunDialogLayout(layout); }
  bool IsLastRunCached() const { return fCached; }

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}
  void OnDialogClosed(bool ok) override;

 private:
  bool fCached;
  YDFC::YDUI::YDCheckButtonCtrl fCachedBox{kLastRunCached};
};

}  // namespace Threadle::UI
