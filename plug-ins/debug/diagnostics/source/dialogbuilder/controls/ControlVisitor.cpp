/*
 * Runs the one visitor operation that belongs to a control's kind. A constant table pairs kind
 * names with pointers to members of IControlVisitor, and AcceptControl walks it from the top until
 * a name matches the record's type. No state is kept between calls. The visitor gets the record
 * itself, not a copy, so what it changes stays in the caller's data.
 */
#include "dialogbuilder/controls/ControlVisitor.h"

namespace DialogBuilder::Controls {

namespace {

struct VisitRow {
  const char* kind;
  // A pointer to a virtual member still dispatches on the object's real class, so naming the
  // interface's operation here reaches the visitor's override.
  void (IControlVisitor::*op)(CControlData&);
};

// No name occurs twice, so the row order does not affect which operation runs. A kind without a
// row here is refused by AcceptControl even if the interface has an operation for it.
const VisitRow kVisits[] = {
    {"kSeparator", &IControlVisitor::VisitSeparator},
    {"kStaticText", &IControlVisitor::VisitStaticText},
    {"kCenteredStaticText", &IControlVisitor::VisitCenteredStaticText},
    {"kRightStaticText", &IControlVisitor::VisitRightStaticText},
    {"kStyledStaticText", &IControlVisitor::VisitStyledStaticText},
    {"kPushButton", &IControlVisitor::VisitPushButton},
    {"kColorButton", &IControlVisitor::VisitColorButton},
    {"kCheckBox", &IControlVisitor::VisitCheckBox},
    {"kThreeStateCheckBox", &IControlVisitor::VisitThreeStateCheckBox},
    {"kRadioButton", &IControlVisitor::VisitRadioButton},
    {"kEditIntegerBox", &IControlVisitor::VisitEditIntegerBox},
    {"kEditRealBox", &IControlVisitor::VisitEditRealBox},
    {"kEditTextBox", &IControlVisitor::VisitEditTextBox},
    {"kEditSearchBox", &IControlVisitor::VisitEditSearchBox},
    {"kEditPasswordBox", &IControlVisitor::VisitEditPasswordBox},
    {"kListBox", &IControlVisitor::VisitListBox},
    {"kListBrowser", &IControlVisitor::VisitListBrowser},
    {"kTextPopup", &IControlVisitor::VisitTextPopup},
    {"kTextEnhancedPopup", &IControlVisitor::VisitTextEnhancedPopup},
    {"kMarkerPopup", &IControlVisitor::VisitMarkerPopup},
    {"kPatternPopup", &IControlVisitor::VisitPatternPopup},
    {"kLWPopup", &IControlVisitor::VisitLWPopup},
    {"kLSPopup", &IControlVisitor::VisitLSPopup},
    {"kLineAttrPopup", &IControlVisitor::VisitLineAttrPopup},
    {"kColorPopup", &IControlVisitor::VisitColorPopup},
    {"kImagePopup", &IControlVisitor::VisitImagePopup},
    {"kSlider", &IControlVisitor::VisitSlider},
    {"kGradientSlider", &IControlVisitor::VisitGradientSlider},
    {"kStaticTextGroup", &IControlVisitor::VisitStaticTextGroup},
    {"kCheckGroup", &IControlVisitor::VisitCheckGroup},
    {"kRadioGroup", &IControlVisitor::VisitRadioGroup},
    {"kPullDownMenuGroup", &IControlVisitor::VisitPullDownMenuGroup},
    {"kTabControl", &IControlVisitor::VisitTabControl},
    {"kTabPane", &IControlVisitor::VisitTabPane},
    {"kSwapControl", &IControlVisitor::VisitSwapControl},
    {"kSwapPane", &IControlVisitor::VisitSwapPane},
    {"kStandardIconControl", &IControlVisitor::VisitStandardIconControl},
    {"kImagePanel", &IControlVisitor::VisitImagePanel},
    {"kSymbolDisplayControl", &IControlVisitor::VisitSymbolDisplayControl},
    {"kCustomControl", &IControlVisitor::VisitCustomControl},
    {"kTreeControl", &IControlVisitor::VisitTreeControl},
    {"kPushButtonIcon", &IControlVisitor::VisitPushButtonIcon},
    {"kClassPopup", &IControlVisitor::VisitClassPopup},
    {"kDesignLayerPopup", &IControlVisitor::VisitDesignLayerPopup},
    {"kSheetLayerPopup", &IControlVisitor::VisitSheetLayerPopup},
    {"kImageControlPath", &IControlVisitor::VisitImageControlPath},
    {"kSearchablePopup", &IControlVisitor::VisitSearchablePopup},
};

}  // namespace

bool AcceptControl(CControlData& data, IControlVisitor& visitor) {
  // A type of "KSLIDER" matches the kSlider row and runs VisitSlider; an empty type matches no row
  // and ends in false.
  for (const VisitRow& row : kVisits)
    if (data.type.EqualNoCase(TXString(row.kind))) {
      (visitor.*row.op)(data);
      // The first match ends the walk, so a visitor that changes data.type cannot set off a second
      // operation in the same call.
      return true;
    }
  return false;
}

}  // namespace DialogBuilder::Controls
