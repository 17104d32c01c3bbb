// The material manager command: the materials of a whole set of furniture
// objects edited at once. The dialog has no controls of its own; it stacks
// the material set, object set, search and replace, list and details panes,
// routes each control event to the pane that owns the control, and after OK
// the changed construction groups and the material-set reference go into
// every object of the set being edited.
#pragma once

#include <memory>
#include <vector>

#include "MaterialManagerModel.h"
#include "MaterialPaneViews.h"
#include "MaterialSelectionPopup.h"
#include "MaterialSetsPane.h"
#include "Presenters.h"
#include "SearchAndReplace.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Shelving {

class CabinetSelectionModel;
class YDCabinetSelectionModel;

class IMaterialManagerDialog {
 public:
  virtual ~IMaterialManagerDialog() = default;
  virtual void EnableOKButton(bool enable) = 0;
};

// OK is on exactly while every construction group has a board material.
class MaterialManagerDialogPresenter : public DialogPresenter {
 public:
  explicit MaterialManagerDialogPresenter(MaterialManagerModel& model) : fModel(&model) {}
  void SetView(IMaterialManagerDialog* view) { fView = view; }
  void AddPane(DialogPresenter* pane) { fPanes.push_back(pane); }
  const std::vector<DialogPresenter*>& Panes() const { return fPanes; }

  void UpdateView() override { Initialize(); }
  void Finish() override { OnSetDown(); }
  virtual void Initialize();
  virtual void OnSetDown() { FinishAll(fPanes); }
  void OnModelChanged(const PresenterUpdateNotice& notice) override;

 private:
  IMaterialManagerDialog* fView = nullptr;
  MaterialManagerModel* fModel;
  std::vector<DialogPresenter*> fPanes;
};

class MaterialManagerDialog : public ViewBasedDialog, public IMaterialManagerDialog, public DialogView {
 public:
  explicit MaterialManagerDialog(MaterialManagerDialogPresenter* presenter);

  void SetSearchView(MaterialSearchAndReplaceView* v) { fSearchView = v; }
  void SetListView(MaterialListView* v) { fListView = v; }
  void SetDetailsView(MaterialDetailsView* v) { fDetailsView = v; }
  void SetSelectionView(MaterialSelectionPopupView* v) { fSelectionView = v; }
  void SetSetsView(MaterialSetsView* v) { fSetsView = v; }

  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  bool CreateDialogLayout() override;
  // The event of a control no handler of the dialog takes: the first pane
  // that owns the control gets it; a control no pane owns is ignored.
  virtual void DispatchToPanes(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // Nothing in this dialog.
  virtual void OnUnmappedListBrowserEvent(TControlID, YDFC::YDUI::YDListBrowserEventArgs&) {}

  void EnableOKButton(bool enable) override { EnableDefaultButton(enable); }
  void SetHelpTexts() override;

  // The pieces of the layout.
  bool CreatePaneControls();
  void LayoutPanes();
  void AlignPanes();
  void BindPaneEdges();
  void AlignDetailsColumns();

 private:
  MaterialManagerDialogPresenter* fPresenter;
  MaterialSearchAndReplaceView* fSearchView = nullptr;
  MaterialListView* fListView = nullptr;
  MaterialDetailsView* fDetailsView = nullptr;
  MaterialSelectionPopupView* fSelectionView = nullptr;
  MaterialSetsView* fSetsView = nullptr;
};

// Everything a run builds besides the dialog, owned; deleted in this order.
struct MaterialManagerPanes {
  std::unique_ptr<MaterialManagerDialogPresenter> dialogPresenter;
  std::unique_ptr<MaterialSearchAndReplacePresenter> searchPresenter;
  std::unique_ptr<MaterialSearchAndReplaceView> searchView;
  std::unique_ptr<MaterialListPresenter> listPresenter;
  std::unique_ptr<MaterialListView> listView;
  std::unique_ptr<MaterialDetailsPresenter> detailsPresenter;
  std::unique_ptr<MaterialDetailsView> detailsView;
  std::unique_ptr<MaterialSelectionPopupPresenter> selectionPresenter;
  std::unique_ptr<MaterialSelectionPopupView> selectionView;
  std::unique_ptr<YDCabinetSelectionModel> selection;
  std::unique_ptr<MaterialSetsPresenter> setsPresenter;
  std::unique_ptr<MaterialSetsView> setsView;

  MaterialManagerPanes();
  ~MaterialManagerPanes();
  void Clear();
};

// Builds the dialog and its panes over the model into the owner record.
class MaterialManagerDialogBuilder {
 public:
  MaterialManagerDialogBuilder(MaterialManagerPanes& panes, MaterialManagerModel& model)
      : fPanes(&panes), fModel(&model) {}
  // The object-set pane's own selection; null makes one from the host's.
  void SetSelection(std::unique_ptr<YDCabinetSelectionModel> selection) { fSelection = std::move(selection); }
  std::unique_ptr<MaterialManagerDialog> Build();

  void BuildSetsPane(MaterialManagerDialog& dialog);
  void BuildSelectionPane(MaterialManagerDialog& dialog);
  void BuildSearchPane(MaterialManagerDialog& dialog);
  void BuildListPane(MaterialManagerDialog& dialog);
  void BuildDetailsPane(MaterialManagerDialog& dialog);

 private:
  void LinkPresenters();
  MaterialManagerPanes* fPanes;
  MaterialManagerModel* fModel;
  std::unique_ptr<YDCabinetSelectionModel> fSelection;
};

// The whole command on the host's selection: nothing to edit shows an alert.
void RunMaterialManager();

// The material manager's menu command: choosing it runs the command.
class CMaterialManagerDialogMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { RunMaterialManager(); }
};
// The same on a given selection model (the command builds the host's).
void RunMaterialManager(CabinetSelectionModel& selection, std::unique_ptr<YDCabinetSelectionModel> paneSelection);
// After OK: the changed groups and the set reference into every object of
// the model's set kind, each object then regenerated.
void ApplyManagerChanges(CabinetSelectionModel& selection, const MaterialManagerModel& model);
void ShowNoSelectionAlert();

}  // namespace Shelving
