// The module's one failure report: an icon, a message and an advice between
// two fixed notes. Detail lines are not shown; when there are any, a second
// button writes them into "GIS Error Log.txt" and closes the dialog.
#pragma once

#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDStadanrdIconCtrl.h"

namespace UI {

class CSingleErrorDlg : public YDFC::YDUI::YDDialog {
 public:
  // Kinds of errors (message and advice of the module's lists 11102/11103).
  enum EKind : int16_t { kGDAL = 1, kExportCreate = 2, kImportOpen = 3, kTransfer = 5, kGeoreference = 6 };
  static constexpr size_t kMaxLoggedLines = 202;

  CSingleErrorDlg(const TXString& message, const TXString& advice, const TXString& detail1, const TXString& detail2);
  CSingleErrorDlg(int16_t kind, const TXString& detail1, const TXString& detail2);
  CSingleErrorDlg(const TXString& message, const TXString& advice, const TXStringArray& details);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override {}
  void OnDDXInitialize() override {}
  void OnUpdateUI() override {}
  void OnCancelButtonEvent() override;

  const TXString& GetMessage() const { return fMessage; }
  const TXString& GetAdvice() const { return fAdvice; }
  const TXStringArray& GetDetails() const { return fDetails; }

 private:
  void LoadNotes();
  void AddDetail(const TXString& detail);

  YDFC::YDUI::YDStadanrdIconCtrl fIcon{4};
  YDFC::YDUI::YDStaticTextCtrl fText5{5};
  YDFC::YDUI::YDStaticTextCtrl fText6{6};
  YDFC::YDUI::YDStaticTextCtrl fText7{7};
  YDFC::YDUI::YDStaticTextCtrl fText8{8};
  TXString fMessage;
  TXString fUpperNote;
  TXString fAdvice;
  TXString fLowerNote;
  TXStringArray fDetails;
};

}  // namespace UI
