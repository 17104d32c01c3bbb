// The rows of the material details pane: one component presenter per slot
// (board, coverings, finishings, edges, note) over the material of the
// group selected in the material list. A typed name is looked up in the
// catalogue when the field is left; a picked material comes from the host's
// material picker; the texture pull-down sets the slot's texture.
#pragma once

#include <memory>
#include <vector>

#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"
#include "TexturePopup.h"

namespace Shelving {

class MaterialDetailsPresenter;

// The slot rows of the details pane in row order (the note, row 7, follows).
#define SHELVING_DETAILS_SLOT_ROWS(X) \
  X(Board, 0) X(Covering1, 1) X(Covering2, 2) X(Finishing1, 3) X(Finishing2, 4) X(Finishing3, 5) X(Edge, 6)

// The operations of one slot row: its label, name field, pick button and
// texture pull-down.
#define SHELVING_DETAILS_SLOT_ROW_OPERATIONS(N, r)                  \
  virtual void Enable##N##Label(bool enable) = 0;                   \
  virtual void Set##N##LabelText(const TXString& text) = 0;         \
  virtual void Set##N##Name(const TXString& text) = 0;              \
  virtual void Set##N##NameText(const TXString& text) = 0;          \
  virtual void Focus##N##Name() = 0;                                \
  virtual void Enable##N##Name(bool enable) = 0;                    \
  virtual void Show##N##Name(bool show) = 0;                        \
  virtual void Enable##N##PickButton(bool enable) = 0;              \
  virtual void Select##N##Texture(int32_t index) = 0;               \
  virtual int32_t Set##N##TextureItems(const TXStringArray& items) = 0; \
  virtual void Enable##N##Texture(bool enable) = 0;

// A view that keeps its controls by row number implements every row's
// operation through its own row-numbered members RowEnableLabel,
// RowSetLabelText, RowSetNameText, RowFocusName, RowEnableName, RowShowName,
// RowEnablePickButton, RowSelectTexture, RowSetTextureItems and
// RowEnableTexture (SetName and SetNameText both set the name text).
#define SHELVING_DETAILS_SLOT_ROW_BY_NUMBER(N, r)                                                     \
  void Enable##N##Label(bool enable) override { RowEnableLabel(r, enable); }                         \
  void Set##N##LabelText(const TXString& text) override { RowSetLabelText(r, text); }                \
  void Set##N##Name(const TXString& text) override { RowSetNameText(r, text); }                      \
  void Set##N##NameText(const TXString& text) override { RowSetNameText(r, text); }                  \
  void Focus##N##Name() override { RowFocusName(r); }                                                \
  void Enable##N##Name(bool enable) override { RowEnableName(r, enable); }                           \
  void Show##N##Name(bool show) override { RowShowName(r, show); }                                   \
  void Enable##N##PickButton(bool enable) override { RowEnablePickButton(r, enable); }               \
  void Select##N##Texture(int32_t index) override { RowSelectTexture(r, index); }                    \
  int32_t Set##N##TextureItems(const TXStringArray& items) override { return RowSetTextureItems(r, items); } \
  void Enable##N##Texture(bool enable) override { RowEnableTexture(r, enable); }
#define SHELVING_DETAILS_ROWS_BY_NUMBER                                                  \
  SHELVING_DETAILS_SLOT_ROWS(SHELVING_DETAILS_SLOT_ROW_BY_NUMBER)                       \
  void EnableNoteLabel(bool enable) override { RowEnableLabel(7, enable); }             \
  void SetNoteLabelText(const TXString& text) override { RowSetLabelText(7, text); }    \
  void SetNoteName(const TXString& text) override { RowSetNameText(7, text); }          \
  void SetNoteNameText(const TXString& text) override { RowSetNameText(7, text); }      \
  void FocusNoteName() override { RowFocusName(7); }                                    \
  void EnableNoteName(bool enable) override { RowEnableName(7, enable); }               \
  void ShowNoteName(bool show) override { RowShowName(7, show); }

// The details pane's view: after the view operations, eleven operations for
// each slot row, row by row, then seven for the note row. Every operation
// names its row; the presenters reach them by row number (0 board ... 7
// note) through the forms below.
class IMaterialDetailsView : public DialogView {
 public:
  ~IMaterialDetailsView() override = default;
  SHELVING_DETAILS_SLOT_ROWS(SHELVING_DETAILS_SLOT_ROW_OPERATIONS)
  virtual void EnableNoteLabel(bool enable) = 0;
  virtual void SetNoteLabelText(const TXString& text) = 0;
  virtual void SetNoteName(const TXString& text) = 0;
  virtual void SetNoteNameText(const TXString& text) = 0;
  virtual void FocusNoteName() = 0;
  virtual void EnableNoteName(bool enable) = 0;
  virtual void ShowNoteName(bool show) = 0;

  // The view's dialog takes the action (a previous one is deleted unrun).
  virtual void SetFocusLostAction(FocusLostAction* action) = 0;
  // The dialog runs its pending action (a typed name applied to the group
  // it was typed for); nothing without one.
  virtual void RunPendingFocusLostAction() {}

  // The row's operation by row number; a row without the control does nothing
  // (a texture list given to it answers 0).
  void EnableLabel(int32_t row, bool enable);
  void SetLabelText(int32_t row, const TXString& text);
  void SetName(int32_t row, const TXString& text);
  void SetNameText(int32_t row, const TXString& text);
  // The row's name field takes the keyboard focus with its text selected.
  void FocusName(int32_t row);
  void EnableName(int32_t row, bool enable);
  void ShowName(int32_t row, bool show);
  void EnablePickButton(int32_t row, bool enable);
  void SelectTexture(int32_t row, int32_t index);
  // The pull-down emptied and given the texts in order; answers their count.
  int32_t SetTextureItems(int32_t row, const TXStringArray& items);
  void EnableTexture(int32_t row, bool enable);
};

class MaterialDetailsComponentPresenter {
 public:
  explicit MaterialDetailsComponentPresenter(MaterialManagerModel& model) : model(&model) {}
  virtual ~MaterialDetailsComponentPresenter() = default;
  void SetOwner(MaterialDetailsPresenter* pane) { owner = pane; }
  void SetView(IMaterialDetailsView* rowView) { view = rowView; }

  virtual void Update(const PresenterUpdateNotice& notice);
  virtual void ShowMaterial(MaterialAccess& access) = 0;
  virtual void EnableControls(MaterialAccess& access, bool enabled) = 0;
  virtual void OnTextureChosen(int32_t) {}
  // Answers whether the picker delivered a material. The reference handed
  // in is the callee's: it releases it and sets the pointer to null.
  virtual bool PickMaterial(Yardlow::Furniture::IMaterialPicker*& picker, TXString& name, double& thickness,
                            TXString& textureName) = 0;
  virtual void ApplyMaterial(Material& material, const TXString& name, double thickness, const TXString& texture);
  virtual void FillTexturePopup() {}
  // A new access of the row's slot, owned by the caller.
  virtual MaterialAccess* CreateAccess() const = 0;
  virtual double GetDefaultThickness() const { return 0.0; }

  MaterialAccess& GetAccessFor(Material& material);
  void OnNameEdited(const TXString& text);
  void ApplyTypedName(const ConstructionGroup& group);
  void OnPickButton();
  void StoreMaterial(Material& material, const ConstructionGroup& group);

 protected:
  bool HasGroup() const { return model->GetCurrentGroup().IsValid(); }
  MaterialManagerModel* model;
  MaterialDetailsPresenter* owner = nullptr;
  IMaterialDetailsView* view = nullptr;
  std::unique_ptr<MaterialAccess> access;
};

class MaterialDetailsWithTexturePopupComponentPresenter : public MaterialDetailsComponentPresenter {
 public:
  MaterialDetailsWithTexturePopupComponentPresenter(MaterialManagerModel& model, const MaterialManagerModel& snapshot);
  void OnTextureChosen(int32_t index) override;
  void ApplyMaterial(Material& material, const TXString& name, double thickness, const TXString& texture) override;
  void FillTexturePopup() override;
  // From the snapshot: whether the slot's texture was mixed when the pane's
  // objects were loaded.
  virtual bool IsCurrentTextureMixed();
  virtual void SetTexturePopupItems(const RJTXStringArray& items) = 0;
  // The access's texture kind is the mixed one.
  virtual bool IsTextureMixed(MaterialAccess& access) const {
    return access.GetTextureKind() == int32_t(TextureKind::Mixed);
  }
  int32_t GetTexturePopupIndex(const TXString& name, int32_t kind) const {
    return texturePopup->GetItemIndex(name, kind);
  }
  void SetTexture(const TXString& name, int32_t kind);
  MaterialDetailsTexturePopup& TexturePopup() { return *texturePopup; }
  // Tests hand in a pull-down with a fixed texture list.
  void SetTexturePopup(std::unique_ptr<MaterialDetailsTexturePopupPresenter> popup);

 private:
  std::unique_ptr<MaterialDetailsTexturePopupPresenter> texturePopup;
  const MaterialManagerModel* snapshot;
};

// Runs the catalogue look-up of a typed name when the field is left.
class MaterialDetailsComponentPresenterFocusLostAction : public FocusLostAction {
 public:
  MaterialDetailsComponentPresenterFocusLostAction(MaterialDetailsComponentPresenter* presenter,
                                                   const ConstructionGroup& group)
      : componentPresenter(presenter), constructionGroup(group) {}
  void Execute(int32_t) override {
    if (componentPresenter) componentPresenter->ApplyTypedName(constructionGroup);
  }

 private:
  MaterialDetailsComponentPresenter* componentPresenter;
  ConstructionGroup constructionGroup;
};

// A pane's model and the private copy of it its rows read the loaded
// state from.
class MaterialDetailsComponentPresentersBase {
 public:
  explicit MaterialDetailsComponentPresentersBase(MaterialManagerModel& model) : model(&model), snapshot(model) {}
  virtual ~MaterialDetailsComponentPresentersBase() = default;
  // A new set of objects (another selection kind) renews the copy first.
  virtual void Update(const PresenterUpdateNotice& notice);
  virtual void UpdateAll() = 0;

 protected:
  MaterialManagerModel* model;
  MaterialManagerModel snapshot;
};

// The eight rows of one pane over a private copy of the model.
class MaterialDetailsComponentPresenters : public MaterialDetailsComponentPresentersBase {
 public:
  explicit MaterialDetailsComponentPresenters(MaterialManagerModel& model);
  ~MaterialDetailsComponentPresenters() override;
  MaterialDetailsComponentPresenter* GetPresenter(int32_t row) const { return presenters[size_t(row)].get(); }
  void SetOwner(MaterialDetailsPresenter* owner);
  void SetView(IMaterialDetailsView* view);
  void UpdateAll() override;

 private:
  std::vector<std::unique_ptr<MaterialDetailsComponentPresenter>> presenters;
};

}  // namespace Shelving
