// The solid and pattern fill sub-panes of the attributes pane: presenters
// editing the fill values of the chosen group's attributes model; every
// change notifies the children (the preview).
#pragma once

#include "AttributesPenViews.h"
#include "FillSettingsDialogViews.h"
#include "ResourceLists.h"

namespace Shelving {

class IAttributesFillSolidView {
 public:
  virtual ~IAttributesFillSolidView() = default;
  // A by-class colour puts the pop-up into its by-class state.
  virtual void SetColor(const AttributeColor& color) = 0;
  virtual void EnableColor(bool enable) = 0;
};

class IAttributesFillPatternView {
 public:
  virtual ~IAttributesFillPatternView() = default;
  virtual void SetPattern(const AttributePattern& pattern) = 0;
  virtual void EnablePattern(bool enable) = 0;
  virtual void SetForeColor(const AttributeColor& color) = 0;
  virtual void EnableForeColor(bool enable) = 0;
  virtual void SetBackColor(const AttributeColor& color) = 0;
  virtual void EnableBackColor(bool enable) = 0;
};

class IAttributesFillNoneView;

class AttributesFillNonePresenter : public IAttributeSubViewPresenter {
 public:
  void SetView(IAttributesFillNoneView* view) { fView = view; }
  void Initialise() override {}
  void SetModel(AttributesModel*) override {}
  void SetEnabled(bool) override {}

 private:
  IAttributesFillNoneView* fView = nullptr;
};

class AttributesFillSolidPresenter : public IAttributeSubViewPresenter {
 public:
  explicit AttributesFillSolidPresenter(AttributesModel* model = nullptr) : fModel(model) {}
  void SetView(IAttributesFillSolidView* view) { fView = view; }
  void Initialise() override;
  void SetModel(AttributesModel* model) override { fModel = model; }
  void SetEnabled(bool enabled) override;
  void OnColorChanged(const AttributeColor& color);

 private:
  IAttributesFillSolidView* fView = nullptr;
  AttributesModel* fModel = nullptr;
};

class AttributesFillPatternPresenter : public IAttributeSubViewPresenter {
 public:
  explicit AttributesFillPatternPresenter(AttributesModel* model = nullptr) : fModel(model) {}
  void SetView(IAttributesFillPatternView* view) { fView = view; }
  void Initialise() override;
  void SetModel(AttributesModel* model) override { fModel = model; }
  void SetEnabled(bool enabled) override;
  // The pop-up's pattern; colours it does not give stay black on white.
  void OnPatternChanged(const AttributePattern& pattern);
  // The pattern's colours carry no by-class state: it is dropped.
  void OnForeColorChanged(const AttributeColor& color);
  void OnBackColorChanged(const AttributeColor& color);

 private:
  void ShowColours(const AttributePattern& pattern);

  IAttributesFillPatternView* fView = nullptr;
  AttributesModel* fModel = nullptr;
};

// The hatch, tile, gradient and image sub-panes: a thumbnail pop-up of a
// resource list and an edit button.
class IAttributesFillResourceView {
 public:
  virtual ~IAttributesFillResourceView() = default;
  virtual void SelectResource(int32_t index) = 0;
  virtual void FillFromResourceList(int32_t listId) = 0;
  virtual void EnablePopup(bool enable) = 0;
  virtual void EnableEditButton(bool enable) = 0;
  virtual void ShowEditButton(bool show) = 0;
};

// One presenter for the four resource fills; the kind is the model's name
// getter and setter of that fill.
class AttributesFillResourcePresenter : public IAttributeSubViewPresenter {
 public:
  using NameGetter = const TXString& (AttributesModel::*)() const;
  using NameSetter = void (AttributesModel::*)(const TXString&);
  AttributesFillResourcePresenter(FillDialogKind kind, IResourceList& list, NameGetter get, NameSetter set)
      : fKind(kind), fList(&list), fGet(get), fSet(set) {}
  static AttributesFillResourcePresenter Hatch(IResourceList& list) {
    return {FillDialogKind::Hatch, list, &AttributesModel::GetHatchName, &AttributesModel::SetHatchName};
  }
  static AttributesFillResourcePresenter Tile(IResourceList& list) {
    return {FillDialogKind::Tile, list, &AttributesModel::GetTileName, &AttributesModel::SetTileName};
  }
  static AttributesFillResourcePresenter Gradient(IResourceList& list) {
    return {FillDialogKind::Gradient, list, &AttributesModel::GetGradientName, &AttributesModel::SetGradientName};
  }
  static AttributesFillResourcePresenter Image(IResourceList& list) {
    return {FillDialogKind::Image, list, &AttributesModel::GetImageName, &AttributesModel::SetImageName};
  }
  FillDialogKind GetKind() const { return fKind; }

  void SetView(IAttributesFillResourceView* view) { fView = view; }
  // The pop-up from the list; a model without a name takes the list's first
  // resource (brought into the document); a name the list lacks shows the
  // first entry.
  void Initialise() override;
  void SetModel(AttributesModel* model) override { fModel = model; }
  // The pop-up only: the edit button keeps its state.
  void SetEnabled(bool enabled) override {
    if (fView) fView->EnablePopup(enabled);
  }
  // item counts from 1, as the pop-up reports it.
  void OnResourceChosen(int32_t item);
  // The kind's settings dialog on a copy of the model's settings: OK keeps
  // the copy, Cancel leaves the model as it was; the preview is not told.
  // The dialog's answer (1 for OK).
  int32_t OnEditButton();

 private:
  FillDialogKind fKind;
  IResourceList* fList;
  NameGetter fGet;
  NameSetter fSet;
  IAttributesFillResourceView* fView = nullptr;
  AttributesModel* fModel = nullptr;
};

// The four resource fills by name; each is the shared presenter on its
// kind's list and model fields.
class AttributesFillHatchPresenter : public AttributesFillResourcePresenter {
 public:
  AttributesFillHatchPresenter(AttributesModel* model, IResourceList& list)
      : AttributesFillResourcePresenter(Hatch(list)) {
    SetModel(model);
  }
};
class AttributesFillTilePresenter : public AttributesFillResourcePresenter {
 public:
  AttributesFillTilePresenter(AttributesModel* model, IResourceList& list)
      : AttributesFillResourcePresenter(Tile(list)) {
    SetModel(model);
  }
};
class AttributesFillGradientPresenter : public AttributesFillResourcePresenter {
 public:
  AttributesFillGradientPresenter(AttributesModel* model, IResourceList& list)
      : AttributesFillResourcePresenter(Gradient(list)) {
    SetModel(model);
  }
};
class AttributesFillImagePresenter : public AttributesFillResourcePresenter {
 public:
  AttributesFillImagePresenter(AttributesModel* model, IResourceList& list)
      : AttributesFillResourcePresenter(Image(list)) {
    SetModel(model);
  }
};

}  // namespace Shelving
