// The exception dialog: a title and a text shown line by line, a close button
// and, unless hidden, a select button that ends it with 1.
#pragma once

#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgException : public YDFC::YDUI::YDDialog {
 public:
  CDlgException(const TXString& title, const TXString& text);
  void SetShowSelect(bool show) { fShowSelect = show; }
  const std::vector<TXString>& GetLines() const { return fLines; }
  // 1 when the select button ended the dialog.
  int32_t Run();

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  TXString fTitle;
  std::vector<TXString> fLines;
  bool fShowSelect = true;
  YDFC::YDUI::YDStaticTextCtrl fText{4};
};

}  // namespace Threadle::UI
