// The editor of the script-function reference: a filterable list of the
// items of one items provider, every field of the selected item, its
// parameter list, and the declaration and prototype built from them; a
// language pull-down switches the translatable texts to a locale.
#pragma once

#include <map>

#include "TXString.h"
#include "scriptreference/ItemsProvider.h"
#include "scriptreference/YSExport.h"
#include "ydfc/ui/YDDialog.h"

namespace YSFR::UI {

class CYSFRDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CYSFRDlg(Data::CItemsProvider& provider);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  void LoadItem(int64_t index);
  bool StoreItem(int64_t index);
  bool CommitItem(int64_t index);
  bool SelectItem(int64_t index);
  void FillItemList(int64_t index);
  void FillCategoryMenu();
  void FillLocaleMenu();
  void UpdateCounter();
  void UpdateDeclaration();
  void LoadParameterFields();
  static TXString EncodeLineBreaks(TXString text);

  int64_t GetCurrentIndex() const { return fCurrent; }

 private:
  void OnLocaleMenu();
  void OnCategoryMenu();
  void OnPreviousItem();
  void OnNextItem();
  void OnFilterCheck();
  void OnItemList();
  void OnVersion(bool old);
  void OnTypeMenu();
  void OnRename();
  void OnSetCategory();
  void OnParameterList();
  void OnAddParameter();
  void OnDeleteParameter();
  void OnMoveParameter(int direction);
  void OnParameterName();
  void OnParameterType();
  void OnParameterDescription();
  void OnNotes();
  void OnNewItem();
  void OnExportCode();
  void OnImportLocale();
  void OnExportLocale();
  void OnExportReference();
  void OnExportDefinitions();
  void OnExportInterface();
  void RunConnectedExport(int32_t titleText, int32_t steps, bool progressFirst,
                          void (Data::CYSExport::*exportFiles)(Data::CItemsProvider&, IProgressDialog*),
                          int32_t reportTitleText, const char* reportLayout);

  bool NeedsItem();
  int16_t SelectedItemRow();
  int16_t SelectedParamRow();
  TXString CategoryEntryText(int16_t index);
  void ReloadAfterListChange();

  int16_t fLanguage = 0, fCategoryIndex = 0;
  bool fFilterOn = false;
  TXString fChangedDate, fVersion;
  int16_t fType = 0;
  TXString fOldVersion;
  int16_t fMode = 0;
  TXString fName, fCategory, fReturnType, fDescription, fShortDesc, fParamName;
  int16_t fParamType = 0;
  TXString fParamDesc, fResult, fSeeAlso, fComments, fExample, fID, fIDName, fIDOverride, fModernName,
      fSpecialOverride, fInternalFunctionName;
  bool fImplemented = false;
  TXString fUseRoutineSelector;
  int16_t fImplementationDetails = 0;
  bool fLowLevel = false, fExcessiveAbbreviation = false, fPlacement3D = false, fDocumentationNeedsAttention = false;

  Data::CItemsProvider& fProvider;
  int64_t fCurrent = -1;
  Data::CFunctionFilter fFilter;
  TXString fCounterSeparator;
  std::map<TXString, int64_t, Data::NoCaseLess> fNameMap;
};

}  // namespace YSFR::UI
