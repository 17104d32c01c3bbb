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

// Holds one set of field members for the item being edited, next to a reference to the provider
// that the items come from. The overrides plug into the base dialog's layout, content, data
// exchange and update steps, while control events reach the private handlers through the dispatch
// map. Public item methods and handlers share the fields, the filter and the current index, so a
// change to one of these is seen by all of them.
class CYSFRDlg : public YDFC::YDUI::YDDialog {
 public:
  // The provider is kept by reference, not owned, so it has to outlive the dialog.
  explicit CYSFRDlg(Data::CItemsProvider& provider);

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;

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
  // Takes the text by value, so the encoding works on its own string and the caller's field stays
  // as it was.
  static TXString EncodeLineBreaks(TXString text);

  DEFINE_EVENT_DISPATH_MAP

  int64_t GetCurrentIndex() const { return fCurrent; }

 private:
  // The handlers share one signature, control ID plus event arguments, because the dispatch map
  // calls them all in the same way.
  void OnLocaleMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnCategoryMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnPreviousItem(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnNextItem(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnFilterCheck(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnItemList(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  // The body is empty: an event routed here changes nothing by itself.
  void OnModeMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&) {}
  void OnReturnType(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnDeclaration(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnTypeMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnRename(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnSetCategory(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterList(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnAddParameter(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnDeleteParameter(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterUp(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterDown(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterName(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterType(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnParameterDescription(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnEditNotes(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnNewItem(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnExportCode(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnImportLocale(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnExportLocale(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnExportReference(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnExportDefinitions(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  void OnExportInterface(TControlID, YDFC::YDUI::YDDialogEventArgs&);
  // The export to run comes in as a pointer to a CYSExport member, so one routine can serve
  // several exports; a method passed here must take the provider and a progress reference and
  // return nothing.
  void RunConnectedExport(int32_t titleText, int32_t steps, bool progressFirst,
                          void (Data::CYSExport::*exportFiles)(Data::CItemsProvider&, Data::ProgressRef),
                          int32_t reportTitleText, const char* reportLayout);

  bool NeedsItem();
  int16_t SelectedItemRow();
  int16_t SelectedParamRow();
  TXString CategoryEntryText(int16_t index);
  void ReloadAfterListChange();
  void ChooseVersion(bool old);
  void MoveParameter(int direction);
  void RedrawParameterList();

  // Numbers and flags carry initialisers because they would otherwise start with indeterminate
  // values; the strings construct themselves.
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
  // Starts at -1, and GetCurrentIndex() hands that out unchecked, so a caller has to test the
  // value before using it as an index.
  int64_t fCurrent = -1;
  Data::CFunctionFilter fFilter;
  TXString fCounterSeparator;
  // The comparator decides which names are one key: of two names that it ranks as equal, insert()
  // keeps the first index, while operator[] lets the later one replace it.
  std::map<TXString, int64_t, Data::NoCaseLess> fNameMap;
};

}  // namespace YSFR::UI
