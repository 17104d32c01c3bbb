// The solid and pattern fill sub-panes of the attributes pane: presenters
// editing the fill values of the chosen group's attributes model; every
// change notifies the children (the preview).
#pragma once

#include "AttributesPenViews.h"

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

class AttributesFillNonePresenter : public IAttributeSubViewPresenter {
 public:
  void Initialise() override {}
  void SetModel(AttributesModel*) override {}
  void SetEnabled(bool) override {}
};

class AttributesFillSolidPresenter : public IAttributeSubViewPresenter {
 public:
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

}  // namespace Shelving
