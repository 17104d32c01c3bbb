// The pen sub-panes of the attributes pane: one presenter per pen kind
// (none, solid, dash) editing the pen values of the chosen group's
// attributes model; every change notifies the children (the preview).
#pragma once

#include "AttributesModel.h"
#include "Presenters.h"

namespace Shelving {

// A fill or pen sub-pane's presenter as the attributes presenter drives it.
class IAttributeSubViewPresenter : public DialogPresenter {
 public:
  void UpdateView() override { Initialise(); }
  virtual void Initialise() = 0;
  virtual void SetModel(AttributesModel* model) = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

class IAttributesPenSolidView {
 public:
  virtual ~IAttributesPenSolidView() = default;
  // A by-class colour or weight puts the pop-up into its by-class state.
  virtual void SetColor(const AttributeColor& color) = 0;
  virtual void EnableColor(bool enable) = 0;
  virtual void SetLineWeight(const AttributeLineWeight& weight) = 0;
  virtual void EnableLineWeight(bool enable) = 0;
};

class IAttributesPenDashView {
 public:
  virtual ~IAttributesPenDashView() = default;
  virtual void SetColor(const AttributeColor& color) = 0;
  virtual void EnableColor(bool enable) = 0;
  virtual void SetLineStyle(const AttributeLineStyle& style) = 0;
  virtual void EnableLineStyle(bool enable) = 0;
};

class IAttributesPenNoneView;

class AttributesPenNonePresenter : public IAttributeSubViewPresenter {
 public:
  void SetView(IAttributesPenNoneView* view) { fView = view; }
  void Initialise() override {}
  void SetModel(AttributesModel*) override {}
  void SetEnabled(bool) override {}

 private:
  IAttributesPenNoneView* fView = nullptr;
};

class AttributesPenSolidPresenter : public IAttributeSubViewPresenter {
 public:
  explicit AttributesPenSolidPresenter(AttributesModel* model = nullptr) : fModel(model) {}
  void SetView(IAttributesPenSolidView* view) { fView = view; }
  void Initialise() override;
  void SetModel(AttributesModel* model) override { fModel = model; }
  void SetEnabled(bool enabled) override;
  // The pop-ups' choices, with their by-class state.
  void OnColorChanged(const AttributeColor& color);
  void OnLineWeightChanged(const AttributeLineWeight& weight);

 private:
  IAttributesPenSolidView* fView = nullptr;
  AttributesModel* fModel = nullptr;
};

class AttributesPenDashPresenter : public IAttributeSubViewPresenter {
 public:
  explicit AttributesPenDashPresenter(AttributesModel* model = nullptr) : fModel(model) {}
  void SetView(IAttributesPenDashView* view) { fView = view; }
  void Initialise() override;
  void SetModel(AttributesModel* model) override { fModel = model; }
  void SetEnabled(bool enabled) override;
  void OnColorChanged(const AttributeColor& color);
  // The dash number is kept as the pop-up reports it.
  void OnLineStyleChanged(const AttributeLineStyle& style);

 private:
  IAttributesPenDashView* fView = nullptr;
  AttributesModel* fModel = nullptr;
};

}  // namespace Shelving
