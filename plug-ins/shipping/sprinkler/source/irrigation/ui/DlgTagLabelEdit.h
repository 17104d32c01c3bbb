// The tag label's edit dialog: its symbol, chosen among the drawing's
// symbol definitions and those of the tag symbol files, and for each #n# text of that symbol where its value
// comes from (a parameter or a record field of the tagged object, or a
// fixed text) and the label's record field that receives it too. The
// entries are edited in the label's data in place; the caller saves them
// after OK. "Save as Default" keeps them in a symbol definition as the
// defaults for objects of the tagged object's kind.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "TXString.h"
#include "data/TagLabelData.h"
#include "tools/ResourceContent.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

class CDlgTagLabelEdit : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kSymbol = 5, kSaveDefault = 6, kRows = 8, kPlaceholder = 11, kValueType = 13, kSource = 15, kFormat = 16,
    kCopy = 17, kTarget = 19, kCustom = 20
  };
  using Pairs = std::vector<std::pair<TXString, TXString>>;

  CDlgTagLabelEdit(const TXString& symbolName, Data::CDatamarkLabel& label);
  ~CDlgTagLabelEdit() override = default;

  // The chosen symbol definition (null when none), brought into the drawing
  // when it comes from a tag symbol file, and whether it was in the drawing.
  KDObjectHandle GetSelectedSymbol(bool& inDocument);
  // The host content behind pop-up 5; null without the service.
  Yardlow::IResourceManagerContent* Content();

  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

  // The #n# numbers of the texts in a container, into symbols and groups.
  static void CollectPlaceholders(KDObjectHandle container, std::map<int32_t, bool>& found);

 private:
  void OnSymbolChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSaveAsDefault(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnRowEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnRowControl(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void RefreshRows();
  void ShowSelectedRow(TControlID control);
  void StoreSelectedRow(TControlID control);
  void FillParameterList(TControlID control);
  void FillRecordFieldList(TControlID control, KDObjectHandle object, Pairs& list);
  static void SelectSourcePair(const Pairs& list, int16_t& index, TXString& first, TXString& second);
  TXString GetDisplayValue(const Data::CDataParamAssociation::SEntry& entry);
  TXString ValueTypeName(int32_t type) const;
  void StoreDefaultAssociations(KDObjectHandle definition);
  int16_t SelectedRow();
  bool CustomChosen() const { return fValueType == (fTaggedIsParametric ? 2 : 1); }

  TXString fPlaceholderText;
  TXString fCustomText;
  Data::CDatamarkLabel& fLabel;
  KDObjectHandle fTagged = nullptr;
  Pairs fParameters, fRecordFields, fLabelRecords;
  int16_t fValueType = 0, fSourceIndex = 0, fLabelRecordIndex = 0;
  bool fFormat = true, fCopy = false;
  TXString fSymbolName;
  bool fTaggedIsParametric = false;
  // The tag symbols: the drawing's and those of the tag symbol files.
  Tools::CResourceContent fContent;
};

// Runs the edit dialog on a tag label; after OK the entries are saved, the
// chosen symbol becomes the label's and the label is regenerated. Answers
// whether the user confirmed.
bool EditTagLabel(KDObjectHandle label);

}  // namespace Irrigation::UI
