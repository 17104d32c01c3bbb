// A node's description, read only: its localized type in the title, its help
// text, and its inputs, controls and outputs with their descriptions under
// bold headings, each list sorted without regard to case. One close button.
#pragma once

#include <memory>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgDescription : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kFirstText = 3 };

  // Reads the node's definition through the node-data cache.
  explicit CDlgDescription(KDObjectHandle node);
  ~CDlgDescription() override;
  // The host's dismissing item: 1 close, 0 when no layout was made.
  int32_t Run() { return RunDialogLayout(TXString("ThreadleDescription")); }

  const TXString& GetNodeName() const { return fNodeName; }
  const std::vector<TXString>& GetInputLines() const { return fInputLines; }
  const std::vector<TXString>& GetControlLines() const { return fControlLines; }
  const std::vector<TXString>& GetOutputLines() const { return fOutputLines; }

  void OnSetUpEvent() override { YDDialog::OnSetUpEvent(); }
  void OnUpdateUI() override {}
  DEFINE_EVENT_DISPATH_MAP

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  TXString fNodeName, fHelp;
  std::vector<TXString> fInputLines, fControlLines, fOutputLines;
  std::vector<std::unique_ptr<YDFC::YDUI::YDStaticTextCtrl>> fTextCtrls;
};

}  // namespace Threadle::UI
