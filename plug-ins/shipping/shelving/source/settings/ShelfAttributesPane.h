// The shelf's attributes pane: the chosen construction group's fill and pen
// kinds, texture mode and texture, the fill and pen sub-panes beside them
// (enabled only for a group's own model, never for the default entry -1).
#pragma once

#include <vector>

#include "AttributesConstructionGroups.h"
#include "AttributesFillViews.h"
#include "ResourceLists.h"

namespace Shelving {

class SymbolPreviewPresenter;

class IShelfAttributesView {
 public:
  virtual ~IShelfAttributesView() = default;
  virtual void SelectFillStyle(int32_t index) = 0;
  virtual void SelectPenStyle(int32_t index) = 0;
  virtual void SelectTextureMode(int32_t index) = 0;
  virtual void SetTextureList(int32_t listId) = 0;
  virtual void SelectTexture(int32_t index) = 0;
  virtual void EnableTexture(bool enable) = 0;
  // The class chooser and the fill, pen and texture pull-downs.
  virtual void EnableChoosers(bool enable) = 0;
  // The class chooser's shown class, and an entry of the module's own after
  // the document's classes.
  virtual void SetClassText(const TXString&) {}
  virtual void AddClassEntry(const TXString&) {}
  // The fill, pen and texture mode pull-downs' entries.
  virtual void FillChoices() {}
};

// The fill and pen swap views: the pane of a kind is kind - 1.
class IAttributesSwapView {
 public:
  virtual ~IAttributesSwapView() = default;
  virtual void SelectPane(int32_t index) = 0;
};

class ShelfAttributesPresenter : public DialogPresenter {
 public:
  // specialClassEntry: the entry of the class choices (list 11052) that
  // stands for the class of the part.
  ShelfAttributesPresenter(AttributesModel* model, IResourceList& textures, int16_t specialClassEntry = 2)
      : fModel(model), fTextures(&textures), fSpecialClassEntry(specialClassEntry) {}

  void SetView(IShelfAttributesView* view) { fView = view; }
  int16_t SpecialClassEntry() const { return fSpecialClassEntry; }
  void SetSwapViews(IAttributesSwapView* fill, IAttributesSwapView* pen) {
    fFillSwap = fill;
    fPenSwap = pen;
  }
  void AddSubPresenter(IAttributeSubViewPresenter* presenter) { fSubPresenters.push_back(presenter); }
  // The pane's symbol preview, shown anew on every update of the pane.
  void SetSymbolPreviewPresenter(SymbolPreviewPresenter* preview) { fPreview = preview; }

  void UpdateView() override;
  virtual void SetAttributesModel(AttributesModel* model);
  virtual void UpdatePreview();
  // The symbol preview initialised anew (after a set of defaults was loaded).
  virtual void PreviewEvent();

  // The chooser's class and its entry index; entry 1 keeps the default
  // class model.
  void OnClassChosen(const TXString& name, int32_t index);
  void OnFillStyleChosen(int32_t index);
  void OnPenStyleChosen(int32_t index);
  void OnTextureModeChosen(int32_t index);
  void OnTextureChosen(int32_t index);

 private:
  bool Editable() const { return fModel && fModel->GetConstructionGroupId() != -1; }
  void RefreshEnabled();

  SymbolPreviewPresenter* fPreview = nullptr;
  IShelfAttributesView* fView = nullptr;
  AttributesModel* fModel;
  IAttributesSwapView* fFillSwap = nullptr;
  IAttributesSwapView* fPenSwap = nullptr;
  IResourceList* fTextures;
  std::vector<IAttributeSubViewPresenter*> fSubPresenters;
  int16_t fSpecialClassEntry;
};

}  // namespace Shelving
