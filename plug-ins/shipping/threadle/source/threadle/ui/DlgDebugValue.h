// The debug value dialog: the values that left a node's port in the last
// debug run, page by page in a multi-line field, with previous and next
// buttons and the page information when there is more than one page.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgDebugValue : public YDFC::YDUI::YDDialog {
 public:
  using Page = std::vector<TXString>;
  enum : TControlID { kValueField = 10, kPrevious = 100, kNext = 101, kPageInfo = 102 };
  // One-line values gather into pages of this many lines.
  static constexpr size_t kLinesPerPage = 10;

  explicit CDlgDebugValue(const std::vector<TXString>& values);
  ~CDlgDebugValue() override;
  const std::vector<Page>& GetPages() const { return fPages; }
  uint64_t GetCurrentPage() const { return fCurrentPage; }
  // 1 for the close button, 0 when no layout was made.
  int32_t Run() { return RunDialogLayout(TXString("ThreadleDebugValue")); }

  void OnSetUpEvent() override;
  void OnUpdateUI() override;
  DEFINE_EVENT_DISPATH_MAP

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  void OnPrevious(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnNext(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void ShowPage();

  std::vector<Page> fPages;
  YDFC::YDUI::YDEditTextCtrl fValueField{kValueField};
  YDFC::YDUI::YDPushButtonCtrl fPrevious{kPrevious};
  YDFC::YDUI::YDPushButtonCtrl fNext{kNext};
  YDFC::YDUI::YDStaticTextCtrl fPageInfo{kPageInfo};
  uint64_t fCurrentPage = 0;
};

}  // namespace Threadle::UI
