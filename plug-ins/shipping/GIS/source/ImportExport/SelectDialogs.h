// The export's check lists of classes and of layers: every candidate of the
// document sorted by name with a tick, the last tick never let go; OK
// answers the ticked entries in name order.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/ui/YDDialog.h"

namespace ImportExport::UI {

// What the two lists share; a row's value is a class index or a layer.
class CSelectListDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 5 };

  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  void OnUpdateUI() override {}
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  // The ticked rows' indices in name order (after OK).
  void GetSelection(std::vector<int32_t>& out) const;

  // What the tests read: the names in list order and their ticks.
  std::vector<TXString> GetNames() const;
  std::vector<bool> GetTicks() const;

  DEFINE_EVENT_DISPATH_MAP

 protected:
  struct SRow {
    int32_t index;  // class index, or the layer's internal index
    KDObjectHandle layer;
    TXString name;
    bool ticked;
  };
  // Ticks the active row (or the first) when none is ticked.
  void TickOneWhenNone(size_t activeRow);
  virtual int16_t ResourceID() const = 0;

  int32_t fNo = 0;
  int32_t fYes = 0;
  std::vector<SRow> fRows;
};

class CSelectClassesDlg : public CSelectListDlg {
 public:
  explicit CSelectClassesDlg(const std::vector<int32_t>& classes);
  bool CreateDialogLayout() override { return CreateDialogLayoutFromRsrc(ResourceID()); }

 protected:
  int16_t ResourceID() const override { return 11108; }
};

class CSelectLayersDlg : public CSelectListDlg {
 public:
  explicit CSelectLayersDlg(const std::vector<int32_t>& layers);
  bool CreateDialogLayout() override { return CreateDialogLayoutFromRsrc(ResourceID()); }

 protected:
  int16_t ResourceID() const override { return 11109; }
};

}  // namespace ImportExport::UI

#include "ImportExport/AdditionalData.h"

namespace ImportExport::UI {

// The export's additional-data list: every kind with its label and export
// name, ticks and names edited; OK saves the names and answers the ticked
// kinds.
class CAdditionalObjDataDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 5, kLabel = 7, kExportName = 9 };

  explicit CAdditionalObjDataDlg(const std::vector<Data::AdditionalDataItem>& items);
  bool CreateDialogLayout() override { return CreateDialogLayoutFromRsrc(11116); }
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnExportNameChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void GetSelection(std::vector<Data::AdditionalDataItem>& out);

  DEFINE_EVENT_DISPATH_MAP

 private:
  struct SRow {
    int32_t kind;
    TXString exportName;
    bool ticked;
  };
  int16_t CurrentRow() const;
  void RefreshDetails();

  TXString fLabelText;
  TXString fExportNameText;
  int32_t fNo = 0;
  int32_t fYes = 0;
  int64_t fWarnedRow = -1;
  Data::CAdditionalDataManager fManager;
  std::vector<SRow> fRows;
};

}  // namespace ImportExport::UI
