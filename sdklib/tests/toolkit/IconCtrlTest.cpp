// The standard icon control in a dialog built from code, with and without
// the host's routine.
#include "ToolkitTest.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDStadanrdIconCtrl.h"

namespace toolkittest {
namespace {

using namespace YDFC::YDUI;

// Builds a small dialog with a standard icon first and a text to its right, then checks the icon
// control in the host's record. Running the dialog calls CreateDialogLayout, which creates both
// controls before placing them and keeps the icon's answer in a member for the test to read
// afterwards. The second test removes the host routine and calls CreateControl directly.
class IconDialog : public YDDialog {
 public:
  explicit IconDialog(int32_t icon) : fIconNumber(icon) {}
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Error"), TXString("OK"), TXString(), false, false, false)) return false;
    created = fIcon.CreateControl(this, fIconNumber);
    fText.CreateControl(this, TXString("Something failed."), -1);
    AddFirstLayoutControl(fIcon);
    AddRightControl(fIcon, fText, 0, 0);
    return true;
  }
  void OnDDXInitialize() override {}
  YDStadanrdIconCtrl fIcon{4};
  YDStaticTextCtrl fText{5};
  int32_t fIconNumber;
  bool created = false;
};

class IconCtrlTest : public ToolkitTest {};

TEST_F(IconCtrlTest, ShowsTheHostIcon) {
  YDStadanrdIconCtrl unused(9);  // never created: nothing beyond the base
  EXPECT_EQ(unused.GetParentDialog(), nullptr);

  IconDialog dlg(2);
  Script({Step("ok")});
  EXPECT_EQ(dlg.RunDialogLayout(TXString("Icon")), 1);
  EXPECT_TRUE(dlg.created);
  EXPECT_EQ(dlg.fIcon.GetControlID(), 4);
  EXPECT_EQ(dlg.fIcon.GetParentDialog(), &dlg);
  ydhost::UIControl* icon = Control(dlg.GetDialogID(), 4);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->kind, ydhost::UIControlKind::StandardIcon);
  EXPECT_EQ(icon->value, 2);
  EXPECT_EQ(icon->placement, ydhost::UIPlacement::First);
}

TEST_F(IconCtrlTest, WithoutTheHostRoutineStillAnswersTrue) {
  host.Routines().Remove(YDFC::Routines::Info::CreateStandardIconControl::selector);
  host.SetStrict(false);
  IconDialog dlg(7);
  // The dialog is never run, so the true answer, the parent and the ID must all come without an
  // icon made by the host.
  EXPECT_TRUE(dlg.fIcon.CreateControl(&dlg, 7));
  EXPECT_EQ(dlg.fIcon.GetParentDialog(), &dlg);
  EXPECT_EQ(dlg.fIcon.GetControlID(), 4);
}

}  // namespace
}  // namespace toolkittest
