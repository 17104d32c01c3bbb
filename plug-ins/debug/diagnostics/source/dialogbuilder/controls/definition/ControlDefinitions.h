// The fifteen control definitions: per control kind, which parameters the
// Object-Info palette shows, the defaults a kind forces, its button flags and
// presentation dialog, whether it holds other controls, and its drawing.
#pragma once

#include "dialogbuilder/controls/DBControlObj.h"

namespace DialogBuilder::Controls::Definition {

// The shared part of every definition: its own data record.
class CDefinitionBase : public CCommonControl {
 public:
  using CCommonControl::CCommonControl;
  CControlData* GetData() override { return &fData; }
  void Accept(IControlVisitor& visitor) override { AcceptControl(fData, visitor); }

 protected:
  bool IsKind(const char* kind) const { return fData.type == kind; }
  // The item list dialog on "value", written back on OK.
  void EditItemList(const char* runName);
  // Captions and pieces drawn into the control object; the caption text is
  // measured for the visible size.
  KDObjectHandle Caption(const TXString& text, double& width, double& height);
  static void Measure(KDObjectHandle h, double& width, double& height);
  // The size a caption of the text would have; nothing stays drawn.
  void MeasureText(const TXString& text, double& width, double& height);
  static KDObjectHandle Rectangle(double w, double h);
  // The ID label over the caption, then the handles and links.
  void Finish(KDObjectHandle caption);
  void SetVisibleSize(double w, double h);
  TXString LabelText() const;
  // Rectangle with plain solid fill and a new kind-name caption (lists, popups, ...).
  void DrawBoxed(const TXString& caption, double w, double h);

  CControlData fData;
};

class CSeparatorControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void UpdateParamVisibility(CDBControl& object) override;
  void GetButtonFlags(bool& a, bool& b) override { a = true, b = false; }
  void Draw() override;
};

class CStaticTextControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void UpdateParamVisibility(CDBControl& object) override;
  void GetButtonFlags(bool& a, bool& b) override { a = true, b = false; }
  void Draw() override;
};

class CPushButtonControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void Validate() override;
  void UpdateParamVisibility(CDBControl& object) override;
  void Draw() override;
};

class CCheckButtonControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void UpdateParamVisibility(CDBControl& object) override;
  void Draw() override;
};

class CRadioButtonControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void UpdateParamVisibility(CDBControl& object) override;
  void Draw() override;
};

class CEditControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void Validate() override;
  void UpdateParamVisibility(CDBControl& object) override;
  void GetButtonFlags(bool& a, bool& b) override { a = true, b = false; }
  void Draw() override;
};

// Kinds drawn as a box with their kind name: lists, popups, sliders, custom,
// tree and symbol displays; the size factors and the shown parameters differ.
class CBoxedControl : public CDefinitionBase {
 public:
  CBoxedControl(CDBControl* owner, double widthFactor, double heightFactor, std::initializer_list<const char*> shown,
                bool presentation)
      : CDefinitionBase(owner), fWidthFactor(widthFactor), fHeightFactor(heightFactor), fShown(shown),
        fPresentation(presentation) {}
  void Validate() override;
  void UpdateParamVisibility(CDBControl& object) override;
  void GetButtonFlags(bool& a, bool& b) override { a = true, b = fPresentation; }
  void Draw() override;

 private:
  double fWidthFactor, fHeightFactor;
  std::vector<const char*> fShown;
  bool fPresentation;
};

class CListControl : public CBoxedControl {
 public:
  explicit CListControl(CDBControl* o) : CBoxedControl(o, 2, 5, {"ctrlWidth", "ctrlLinesCnt"}, true) {}
  void UpdateParamVisibility(CDBControl& object) override;
  void EditPresentation() override;
};
class CPopupControl : public CBoxedControl {
 public:
  explicit CPopupControl(CDBControl* o) : CBoxedControl(o, 1, 1, {"ctrlWidth"}, true) {}
  void EditPresentation() override;
};
class CSliderControl : public CBoxedControl {
 public:
  explicit CSliderControl(CDBControl* o) : CBoxedControl(o, 1, 1, {"value"}, false) {}
  void Validate() override;
  void GetButtonFlags(bool& a, bool& b) override { a = b = false; }
};
class CSymbolDisplayControl : public CBoxedControl {
 public:
  explicit CSymbolDisplayControl(CDBControl* o)
      : CBoxedControl(o, 2, 5, {"ctrlWidth", "ctrlHeight", "margin", "renderMode", "viewMode", "value"}, false) {}
};
class CCustomControl : public CBoxedControl {
 public:
  explicit CCustomControl(CDBControl* o) : CBoxedControl(o, 2, 5, {"ctrlWidth", "ctrlHeight"}, false) {}
};
class CTreeControl : public CBoxedControl {
 public:
  explicit CTreeControl(CDBControl* o) : CBoxedControl(o, 2, 5, {"ctrlWidth", "ctrlHeight"}, false) {}
};

// Square placeholders whose side is their caption's width.
class CImagePanelControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void Validate() override;
  void UpdateParamVisibility(CDBControl& object) override;
  void Draw() override;

 protected:
  virtual const char* PlaceholderText() const { return "<image panel>"; }
};
class CImagePopupControl : public CImagePanelControl {
 public:
  using CImagePanelControl::CImagePanelControl;
  void UpdateParamVisibility(CDBControl& object) override;

 protected:
  const char* PlaceholderText() const override { return "<image popup>"; }
};

class CGroupControl : public CDefinitionBase {
 public:
  using CDefinitionBase::CDefinitionBase;
  void Validate() override;
  void UpdateParamVisibility(CDBControl& object) override;
  void GetButtonFlags(bool& a, bool& b) override;
  void EditPresentation() override;
  bool IsContainer() const override { return true; }
  void Draw() override;
};

}  // namespace DialogBuilder::Controls::Definition
