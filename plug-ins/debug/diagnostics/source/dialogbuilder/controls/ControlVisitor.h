// One operation per control kind: the exporters reach the kind-specific
// handling of a control through its definition's Accept, which picks the
// operation by the record's "type" (letter case ignored).
#pragma once

#include "dialogbuilder/controls/ControlData.h"

namespace DialogBuilder::Controls {

// Declares one operation for each of the 47 control kinds, and below it a base class that funnels
// them all into one handler. AcceptControl picks the operation from the record's type and calls it
// on the visitor it is given. A class derived directly from IControlVisitor has to answer every
// kind, while one derived from CUniformControlVisitor has to supply just VisitAny. The record
// comes by non-const reference, so a visitor may change it in place.
class IControlVisitor {
 public:
  virtual ~IControlVisitor() = default;
  // Every operation is pure, so a new one keeps directly derived classes abstract until they
  // handle it. A new kind also needs a row in the table behind AcceptControl, which the compiler
  // does not check.
  virtual void VisitSeparator(CControlData& data) = 0;
  virtual void VisitStaticText(CControlData& data) = 0;
  virtual void VisitCenteredStaticText(CControlData& data) = 0;
  virtual void VisitRightStaticText(CControlData& data) = 0;
  virtual void VisitStyledStaticText(CControlData& data) = 0;
  virtual void VisitPushButton(CControlData& data) = 0;
  virtual void VisitColorButton(CControlData& data) = 0;
  virtual void VisitCheckBox(CControlData& data) = 0;
  virtual void VisitThreeStateCheckBox(CControlData& data) = 0;
  virtual void VisitRadioButton(CControlData& data) = 0;
  virtual void VisitEditIntegerBox(CControlData& data) = 0;
  virtual void VisitEditRealBox(CControlData& data) = 0;
  virtual void VisitEditTextBox(CControlData& data) = 0;
  virtual void VisitEditSearchBox(CControlData& data) = 0;
  virtual void VisitEditPasswordBox(CControlData& data) = 0;
  virtual void VisitListBox(CControlData& data) = 0;
  virtual void VisitListBrowser(CControlData& data) = 0;
  virtual void VisitTextPopup(CControlData& data) = 0;
  virtual void VisitTextEnhancedPopup(CControlData& data) = 0;
  virtual void VisitMarkerPopup(CControlData& data) = 0;
  virtual void VisitPatternPopup(CControlData& data) = 0;
  virtual void VisitLWPopup(CControlData& data) = 0;
  virtual void VisitLSPopup(CControlData& data) = 0;
  virtual void VisitLineAttrPopup(CControlData& data) = 0;
  virtual void VisitColorPopup(CControlData& data) = 0;
  virtual void VisitImagePopup(CControlData& data) = 0;
  virtual void VisitSlider(CControlData& data) = 0;
  virtual void VisitGradientSlider(CControlData& data) = 0;
  // As with the other kinds, the operation gets a single record; a visitor that needs the members
  // of a group has to find them itself.
  virtual void VisitStaticTextGroup(CControlData& data) = 0;
  virtual void VisitCheckGroup(CControlData& data) = 0;
  virtual void VisitRadioGroup(CControlData& data) = 0;
  virtual void VisitPullDownMenuGroup(CControlData& data) = 0;
  virtual void VisitTabControl(CControlData& data) = 0;
  virtual void VisitTabPane(CControlData& data) = 0;
  virtual void VisitSwapControl(CControlData& data) = 0;
  virtual void VisitSwapPane(CControlData& data) = 0;
  virtual void VisitStandardIconControl(CControlData& data) = 0;
  virtual void VisitImagePanel(CControlData& data) = 0;
  virtual void VisitSymbolDisplayControl(CControlData& data) = 0;
  virtual void VisitCustomControl(CControlData& data) = 0;
  virtual void VisitTreeControl(CControlData& data) = 0;
  virtual void VisitPushButtonIcon(CControlData& data) = 0;
  virtual void VisitClassPopup(CControlData& data) = 0;
  virtual void VisitDesignLayerPopup(CControlData& data) = 0;
  virtual void VisitSheetLayerPopup(CControlData& data) = 0;
  virtual void VisitImageControlPath(CControlData& data) = 0;
  virtual void VisitSearchablePopup(CControlData& data) = 0;
};

// Calls the operation of the record's kind; false (and no call) for a type
// that names no kind.
bool AcceptControl(CControlData& data, IControlVisitor& visitor);

// A visitor whose every operation runs one handler; the exporters that treat
// most kinds alike override only the kinds they tell apart.
class CUniformControlVisitor : public IControlVisitor {
 public:
  // Runs for each operation that a derived class leaves alone. The kind is not passed separately,
  // so a handler that has to tell kinds apart reads data.type. Overriding a single operation takes
  // that kind away from VisitAny, unless the override calls it.
  virtual void VisitAny(CControlData& data) = 0;
// Writes one override that forwards to VisitAny. Because of the override keyword, a name that is
// no operation of the interface fails to compile. The macro is undefined after the list, which
// keeps it out of files that include this header.
#define YD_UNIFORM(op) \
  void op(CControlData& d) override { VisitAny(d); }
  // The order of the entries has no effect. A kind left out would leave its operation pure, and
  // derived classes would stay abstract until they supplied it.
  YD_UNIFORM(VisitSeparator) YD_UNIFORM(VisitStaticText) YD_UNIFORM(VisitCenteredStaticText)
  YD_UNIFORM(VisitRightStaticText) YD_UNIFORM(VisitStyledStaticText) YD_UNIFORM(VisitPushButton)
  YD_UNIFORM(VisitColorButton) YD_UNIFORM(VisitCheckBox) YD_UNIFORM(VisitThreeStateCheckBox)
  YD_UNIFORM(VisitRadioButton) YD_UNIFORM(VisitEditIntegerBox) YD_UNIFORM(VisitEditRealBox)
  YD_UNIFORM(VisitEditTextBox) YD_UNIFORM(VisitEditSearchBox) YD_UNIFORM(VisitEditPasswordBox)
  YD_UNIFORM(VisitListBox) YD_UNIFORM(VisitListBrowser) YD_UNIFORM(VisitTextPopup)
  YD_UNIFORM(VisitTextEnhancedPopup) YD_UNIFORM(VisitMarkerPopup) YD_UNIFORM(VisitPatternPopup)
  YD_UNIFORM(VisitLWPopup) YD_UNIFORM(VisitLSPopup) YD_UNIFORM(VisitLineAttrPopup) YD_UNIFORM(VisitColorPopup)
  YD_UNIFORM(VisitImagePopup) YD_UNIFORM(VisitSlider) YD_UNIFORM(VisitGradientSlider)
  YD_UNIFORM(VisitStaticTextGroup) YD_UNIFORM(VisitCheckGroup) YD_UNIFORM(VisitRadioGroup)
  YD_UNIFORM(VisitPullDownMenuGroup) YD_UNIFORM(VisitTabControl) YD_UNIFORM(VisitTabPane)
  YD_UNIFORM(VisitSwapControl) YD_UNIFORM(VisitSwapPane) YD_UNIFORM(VisitStandardIconControl)
  YD_UNIFORM(VisitImagePanel) YD_UNIFORM(VisitSymbolDisplayControl) YD_UNIFORM(VisitCustomControl)
  YD_UNIFORM(VisitTreeControl) YD_UNIFORM(VisitPushButtonIcon) YD_UNIFORM(VisitClassPopup)
  YD_UNIFORM(VisitDesignLayerPopup) YD_UNIFORM(VisitSheetLayerPopup) YD_UNIFORM(VisitImageControlPath)
  YD_UNIFORM(VisitSearchablePopup)
#undef YD_UNIFORM
};

}  // namespace DialogBuilder::Controls
