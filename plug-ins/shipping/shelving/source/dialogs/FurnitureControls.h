// The module's own dialog controls beside the SDK's: a list box of the host's
// extended kind, two frameless groups whose header is a text or a check box
// followed by a rule line, and the colour of a material list cell.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDSeparatorCtrl.h"

namespace Shelving {
class ViewBasedDialog;
}

namespace YDFC::YDUI {

class YDListBoxCtrlN : public YDListBoxCtrl {
 public:
  explicit YDListBoxCtrlN(TControlID id) : YDListBoxCtrl(id) {}
  // The flag's meaning is the host's: it is passed on unchanged.
  virtual bool CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines, bool flag);
  using YDListBoxCtrl::CreateControl;
};

// The attribute panes' colour pop-up, created with a width.
class YDColorPopupCtrlN : public YDColorPopupCtrl {
 public:
  explicit YDColorPopupCtrlN(TControlID id) : YDColorPopupCtrl(id) {}
  // A colour pop-up of that width in the host dialog (host routine 1069),
  // attached to the dialog: the SDK pop-up's own width create.
  bool CreateControl(YDDialog* dialog, int16_t width) override { return YDColorPopupCtrl::CreateControl(dialog, width); }
  using YDColorPopupCtrl::CreateControl;
};

}  // namespace YDFC::YDUI

namespace Shelving {

// Picture controls that take the size of the image they are given. Their
// create and image-object operations are those of the SDK's picture control;
// the size comes from the host's image service, and without the service the
// image is still set and the control gets the extents 0, 0. The two classes
// serve different panes and behave alike: their bodies share one
// implementation.
//
// The picture of the settings dialog's swap controller view.
class ImageControl : public YDFC::YDUI::YDControl {
 public:
  explicit ImageControl(TControlID id) : YDControl(id) {}
  // The two numbers are the host's, passed on unchanged.
  virtual bool CreateFromSize(YDFC::YDUI::YDDialog* dialog, int32_t a, int32_t b);
  // A resource image path ("shelving/Images/....png").
  virtual bool CreateFromImage(YDFC::YDUI::YDDialog* dialog, const TXString& image);
  // The holder's reference goes to the host: it is released and the holder
  // emptied, a null one included.
  void SetImageObject(IYDUnknown*& image);
  void SetImage(const TXString& image);
  void SizeToImage(const TXString& image);
};

// The picture of the logo pane, the back-detail and front-gap panes and the
// view-dependent dimensions view.
class RJPictureControl : public YDFC::YDUI::YDControl {
 public:
  explicit RJPictureControl(TControlID id) : YDControl(id) {}
  virtual bool CreateFromSize(YDFC::YDUI::YDDialog* dialog, int32_t a, int32_t b);
  virtual bool CreateFromImage(YDFC::YDUI::YDDialog* dialog, const TXString& image);
  void SetImageObject(IYDUnknown*& image);
  void SetImage(const TXString& image);
  void SizeToImage(const TXString& image);
};

// A static text aligned to the right of its area.
class YDRightStaticTextCtrl : public YDFC::YDUI::YDStaticTextCtrl {
 public:
  explicit YDRightStaticTextCtrl(TControlID id) : YDStaticTextCtrl(id) {}
  // The host's answer is not looked at: true once attached to the dialog.
  // An operation of its own beside the plain text's create (its width is
  // taken wider, so it does not replace that one): through a plain static
  // text the base's left-aligned create still runs.
  virtual bool CreateControl(YDFC::YDUI::YDDialog* dialog, const TXString& text, int32_t widthChars);
};

// A group without frame whose header text has a rule to its right; the
// content goes below the header. Without a header it is a plain frameless
// group.
class YDHeaderBoxCtrl : public YDFC::YDUI::YDGroupBoxCtrl {
 public:
  // Three IDs from the dialog: group box, header text, rule.
  explicit YDHeaderBoxCtrl(ViewBasedDialog& dialog);
  YDHeaderBoxCtrl(ViewBasedDialog& dialog, TControlID group, TControlID header, TControlID rule);

  // Creates the parts in order and stops at the first that fails.
  bool CreateControl(YDFC::YDUI::YDDialog* dialog, const TXString& headerText, bool hasHeader) override;
  void AddFirstGroupControl(YDFC::YDUI::YDControl& content) override;
  void ArrangeHeader();
  void AlignRightEdges(int16_t group, int16_t mode);
  // The rule never follows the bottom edge.
  void SetEdgeBindings(bool left, bool right, bool top, bool bottom);

  bool HasHeader() const { return fHasHeader; }
  YDFC::YDUI::YDStaticTextCtrl& HeaderText() { return fHeader; }
  YDFC::YDUI::YDSeparatorCtrl& Rule() { return fRule; }

 private:
  ViewBasedDialog* fDialog;
  bool fHasHeader = true;
  YDFC::YDUI::YDStaticTextCtrl fHeader;
  YDFC::YDUI::YDSeparatorCtrl fRule;
};

// A group without frame whose header is a check box with a rule to its
// right; the content goes below the check box.
class YDCheckHeaderBoxCtrl : public YDFC::YDUI::YDGroupBoxCtrl {
 public:
  // Three IDs from the dialog: group box, check box, rule.
  explicit YDCheckHeaderBoxCtrl(ViewBasedDialog& dialog);

  bool CreateControl(YDFC::YDUI::YDDialog* dialog, const TXString& headerText);
  void AddFirstGroupControl(YDFC::YDUI::YDControl& content) override;
  void ArrangeHeader();
  void AlignRightEdges(int16_t group, int16_t mode);
  void SetEdgeBindings(bool left, bool right, bool top, bool bottom);
  bool IsChecked() const { return fCheck.GetState(); }
  void SetChecked(bool on) { fCheck.SetState(on); }
  YDFC::YDUI::YDCheckButtonCtrl& GetCheckBox() { return fCheck; }
  YDFC::YDUI::YDSeparatorCtrl& Rule() { return fRule; }
  // The text of the group box and of the check box.
  void SetText(const TXString& text);
  void SetTextFromResource(int16_t stringList, int16_t index);

 private:
  ViewBasedDialog* fDialog;
  YDFC::YDUI::YDCheckButtonCtrl fCheck;
  YDFC::YDUI::YDSeparatorCtrl fRule;
};

// The colour and index of a list cell.
struct ListCellColor {
  ListCellColor() = default;
  ListCellColor(const YDFC::Tools::CRGBColor& color, int32_t index) : color(color), index(index) {}
  bool operator==(const ListCellColor& other) const { return color == other.color && index == other.index; }
  bool operator!=(const ListCellColor& other) const { return !(*this == other); }

  YDFC::Tools::CRGBColor color;
  int32_t index = 0;
};

}  // namespace Shelving
