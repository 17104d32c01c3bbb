// The two standard interactions of commands that keep named sets of
// settings: naming and saving a new set, and renaming and deleting existing
// ones. The manager keeps nothing itself: the caller's functions say whether
// a name is taken and save, rename or delete a set; the manager runs the
// dialogs (layouts and texts from the host's own resources), validates the
// names, asks the confirmations and reports failures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

// One change the user made in the manage dialog: the set, what was done to
// it (2 rename, 3 delete, in "action") and the new name. SSettingsSetChange
// is the same record under the name some callers use.
struct SSetChange {
  static constexpr int32_t kRename = 2;
  static constexpr int32_t kDelete = 3;
  TXString name;
  int32_t action = 0;
  TXString newName;  // empty for a deletion
};
using SSettingsSetChange = SSetChange;

class CSavedSettingsManager {
 public:
  using NameTest = std::function<bool(const TXString&)>;
  using SaveFunction = std::function<bool(const TXString&)>;
  using RenameFunction = std::function<bool(const TXString& oldName, const TXString& newName)>;
  using DeleteFunction = std::function<bool(const TXString&)>;

  CSavedSettingsManager() = default;
  virtual ~CSavedSettingsManager() = default;

  void SaveSettings(NameTest exists, SaveFunction save);
  void ManageSets(const std::vector<TXString>& names, RenameFunction rename, DeleteFunction remove,
                  const std::vector<TXString>& secondColumn, const TXString& secondColumnTitle);

  // The name dialog: one name field.
  class CSaveSettingsDefaultDlg : public YDDialog {
   public:
    CSaveSettingsDefaultDlg();
    ~CSaveSettingsDefaultDlg() override = default;
    void SetSettingsName(const TXString& name) { fInitialName = fEnteredName = name; }
    TXString GetSettingsName() const;
    void OnInitializeContent() override;
    void OnUpdateUI() override {}
    void OnDDXInitialize() override;
    void SetDialogTitle(const TXString& title) override { fTitle = title; }
    bool CreateDialogLayout() override;
    DEFINE_EVENT_DISPATH_MAP

   private:
    TXString fInitialName;
    // A second text that nothing reads or writes after construction. The manager has two
    // accounts, one for each library that carries its fullest copy: the GIS library's gives
    // the dialog four fields, this text between the initial name and the title; the
    // base-edition library's gives three (default name, title, name). One copy serves both
    // here, and the four-field form holds: it is the three-field dialog with a text that
    // neither account ever reads, so no behaviour of either depends on the choice.
    TXString fSecondName;
    TXString fTitle;
    TXString fEnteredName;
  };

  // The list of sets with rename and delete buttons.
  class CManageSetsDefaultDlg : public YDDialog {
   public:
    CManageSetsDefaultDlg();
    ~CManageSetsDefaultDlg() override = default;
    void SetSetNames(const std::vector<TXString>& names) { fNames = names; }
    void SetSecondColumnValues(const std::vector<TXString>& values) { fValues = values; }
    void SetSecondColumnTitle(const TXString& title) { fSecondTitle = title; }
    void GetChanges(std::vector<SSetChange>& out) const { out = fChanges; }
    const std::vector<TXString>& GetSetNames() const { return fNames; }
    void RefreshList();
    void OnInitializeContent() override;
    void OnUpdateUI() override;
    void OnDDXInitialize() override {}
    bool CreateDialogLayout() override;
    DEFINE_EVENT_DISPATH_MAP

   protected:
    void OnRenameButton(TControlID id, YDDialogEventArgs& args);
    void OnDeleteButton(TControlID id, YDDialogEventArgs& args);

   private:
    void FillRows();
    bool SelectedNames(std::vector<TXString>& out);

    std::vector<TXString> fNames;
    std::vector<TXString> fValues;
    TXString fSecondTitle;
    std::vector<SSetChange> fChanges;
  };
};

}  // namespace YDFC::YDUI
