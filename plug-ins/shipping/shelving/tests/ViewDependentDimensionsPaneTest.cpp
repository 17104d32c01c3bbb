// The view-dependent dimensions pane: the settings dialog is told of a side
// cut only when it is in force after a mode or right-corner edit, the
// presenter shows the mode's picture and help texts, and the pane run by the
// scripted user inside the swap pane edits the model.
#include <string>

#include "CodeLayoutDialog.h"
#include "ShelvingFixture.h"
#include "StringResLoader.h"
#include "ViewDependentDimensionsPane.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class ViewDependentDimensionsPaneTest : public ShelvingTest {};

struct Listener : SettingsDialogChangeListener {
  void OnSettingsChanged(int32_t change) override { changes.push_back(change); }
  std::vector<int32_t> changes;
};

TEST_F(ViewDependentDimensionsPaneTest, OnlyAnActiveSideCutTellsTheDialog) {
  ViewDependentDimensionsModel model;
  Listener listener;
  ViewDependentDimensionsModelAccess access(model, &listener);
  EXPECT_FALSE(access.SetRX(30));  // front mode: stored, nobody told
  EXPECT_FALSE(access.SetRY(40));
  EXPECT_DOUBLE_EQ(model.GetRX(), 30);
  EXPECT_TRUE(listener.changes.empty());
  EXPECT_TRUE(access.SetMode(1));  // the side cut comes into force
  EXPECT_EQ(listener.changes, std::vector<int32_t>{2});
  access.SetLX(5);
  access.SetLY(6);
  EXPECT_EQ(listener.changes.size(), 1u);
  EXPECT_TRUE(access.SetRY(41));
  EXPECT_FALSE(access.SetRX(1e-6));  // not strictly above the tolerance
  EXPECT_EQ(listener.changes.size(), 2u);
  EXPECT_FALSE(access.SetMode(0));
  ViewDependentDimensionsModelAccess silent(model, nullptr);
  EXPECT_FALSE(silent.SetMode(1));  // RX at the tolerance: no side cut
  EXPECT_TRUE(silent.SetRX(2));  // no listener: the answer still says so
}

struct RecordingView : IViewDependentDimensionsView {
  void EnableExplanation(bool) override {}
  void SetExplanationText(const TXString&) override {}
  void SetFrontModeState(bool on) override { front = on; }
  void EnableFrontMode(bool) override {}
  void SetSideModeState(bool on) override { side = on; }
  void EnableSideMode(bool) override {}
  void SetLength(CutLength field, double value) override { lengths[int(field)] = value; }
  void SetLengthText(CutLength, const TXString&) override {}
  void EnableLength(CutLength, bool) override {}
  void EnablePicture(bool) override {}
  void SetPictureImage(const TXString& path) override { picture = path.GetStdString(); }
  void ApplyFrontModeHelpTexts() override { help += "A"; }
  void ApplySideModeHelpTexts() override { help += "B"; }
  bool front = false, side = false;
  double lengths[4] = {-1, -1, -1, -1};
  std::string picture, help;
};

TEST_F(ViewDependentDimensionsPaneTest, ThePresenterShowsTheModeItsPictureAndHelpTexts) {
  ViewDependentDimensionsModel model;
  model.SetLX(1), model.SetLY(2), model.SetRX(3), model.SetRY(4);
  Listener listener;
  ViewDependentDimensionsPresenter presenter(ViewDependentDimensionsModelAccess(model, &listener));
  RecordingView view;
  presenter.SetView(&view);
  presenter.UpdateView();
  EXPECT_TRUE(view.front);
  EXPECT_FALSE(view.side);
  EXPECT_EQ(view.picture, "shelving/Images/non-rectangular-front.png");
  EXPECT_EQ(view.help, "A");
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(view.lengths[i], i + 1);

  presenter.SelectMode(1);
  EXPECT_EQ(model.GetMode(), 1);
  EXPECT_TRUE(view.side);
  EXPECT_FALSE(view.front);
  EXPECT_EQ(view.picture, "shelving/Images/non-rectangular-right.png");
  EXPECT_EQ(view.help, "AB");
  EXPECT_EQ(listener.changes.size(), 1u);

  EXPECT_TRUE(presenter.ChangeLength(CutLength::RY, 9));
  EXPECT_FALSE(presenter.ChangeLength(CutLength::LY, 8));
  EXPECT_DOUBLE_EQ(model.GetRY(), 9);
  EXPECT_DOUBLE_EQ(model.GetLY(), 8);
  EXPECT_DOUBLE_EQ(model.GetLX(), 1);
}

// The shelf's variant draws the same control ids and keeps its presenter
// working, but creates no control and answers no control id or event.
TEST_F(ViewDependentDimensionsPaneTest, TheShelfsVariantShowsNothing) {
  ViewDependentDimensionsModel model;
  Listener listener;
  ViewDependentDimensionsPresenter presenter(ViewDependentDimensionsModelAccess(model, &listener));
  CodeLayoutDialog full, shelf;
  ViewDependentDimensionsView fullView(full, nullptr);
  ShelfViewDependentDimensionsView view(shelf, &presenter);
  EXPECT_EQ(shelf.NextControlID(), full.NextControlID());
  EXPECT_TRUE(view.CreateControls(&shelf));
  presenter.UpdateView();
  presenter.SelectMode(1);
  EXPECT_EQ(model.GetMode(), 1);
  EXPECT_EQ(view.FrontModeId(), 0);
  EXPECT_EQ(view.SideModeId(), 0);
  EXPECT_EQ(view.LengthId(CutLength::RX), 0);
  EXPECT_NE(fullView.LengthId(CutLength::RX), 0);
  EXPECT_FALSE(view.HandleEvent(fullView.FrontModeId(), 0));
}

// A dialog showing the pane in its swap pane, as the settings dialog does;
// control ID 15 belongs to the swap pane.
struct PaneDialog : ViewBasedDialog {
  PaneDialog(ViewDependentDimensionsModel& model, Listener& listener)
      : presenter(ViewDependentDimensionsModelAccess(model, &listener)), view(*this, &presenter), swap(nullptr) {
    swap.SetViewDependentDimensionsView(&view);
  }
  uint32_t NextControlID() override {
    const uint32_t id = ViewBasedDialog::NextControlID();
    return id == ViewDependentDimensionsSwapPaneView::kSwapPaneId ? ViewBasedDialog::NextControlID() : id;
  }
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Outline"), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    if (!swap.CreateControls(this)) return false;
    AddFirstLayoutControl(*swap.GetMainControl());
    swap.ArrangeControls();
    view.SetHelpTexts();
    return true;
  }
  void OnDDXInitialize() override {}
  void OnInitializeContent() override {
    ViewBasedDialog::OnInitializeContent();
    presenter.UpdateView();
  }
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) override {
    if (view.HandleEvent(id, args.GetEventData())) ++handled;
    ViewBasedDialog::DispatchEvent(id, args);
  }
  ViewDependentDimensionsPresenter presenter;
  ViewDependentDimensionsView view;
  ViewDependentDimensionsSwapPaneView swap;
  int handled = 0;
};

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST_F(ViewDependentDimensionsPaneTest, TheScriptedUserEditsTheCutsInTheSwapPane) {
  ViewDependentDimensionsModel model;
  Listener listener;
  PaneDialog dialog(model, listener);
  const TControlID side = dialog.view.SideModeId(), front = dialog.view.FrontModeId();
  const TControlID rx = dialog.view.LengthId(CutLength::RX), ry = dialog.view.LengthId(CutLength::RY);
  const TControlID lx = dialog.view.LengthId(CutLength::LX);
  std::string steps = "set " + std::to_string(rx) + " 30; set " + std::to_string(ry) + " 40; click " +
                      std::to_string(side) + "; set " + std::to_string(rx) + " 50; set " + std::to_string(lx) +
                      " 5; ok";
  ScriptDialog(steps);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("Outline")), 1);
  EXPECT_EQ(model.GetMode(), 1);
  EXPECT_DOUBLE_EQ(model.GetRX(), 50);
  EXPECT_DOUBLE_EQ(model.GetRY(), 40);
  EXPECT_DOUBLE_EQ(model.GetLX(), 5);
  // Told when the side view came into force and when its right cut changed.
  EXPECT_EQ(listener.changes, (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(dialog.handled, 5);
  // An event that carries data is no choice of a mode or a typed length.
  EXPECT_FALSE(dialog.view.HandleEvent(side, 1));
  EXPECT_FALSE(dialog.view.HandleEvent(front, 1));
  EXPECT_FALSE(dialog.view.HandleEvent(rx, 1));
  EXPECT_EQ(model.GetMode(), 1);

  ydhost::UIDialog* shown = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(shown, nullptr);
  const ydhost::UIControl* swapPane = shown->Find(15);
  ASSERT_NE(swapPane, nullptr);
  EXPECT_TRUE(shown->Find(side)->state);
  EXPECT_FALSE(shown->Find(front)->state);
  EXPECT_EQ(shown->Find(rx)->kind, ydhost::UIControlKind::EditReal);
  // The mode's picture (the host's picture item, kind 374) takes the size of
  // its image (48 x 32).
  const ydhost::UIControl* picture = nullptr;
  for (const auto& c : shown->controls)
    if (c->kind == ydhost::UIControlKind::Generic && c->genericKind == 374) picture = c.get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->explicitWidth, 48);
  EXPECT_EQ(picture->explicitHeight, 32);
  // The side mode's help texts replaced the front mode's.
  const TXString backCorner = StringResLoader::GetLoader(11101)->LoadString(7);
  ASSERT_FALSE(backCorner.IsEmpty());
  EXPECT_EQ(Narrow(shown->Find(rx)->help), backCorner.GetStdString());
  EXPECT_EQ(Narrow(shown->Find(side)->help), StringResLoader::GetLoader(11101)->LoadString(9).GetStdString());
  // The pane's box shows its title with the rule to its right.
  const std::string title = StringResLoader::GetLoader(11100)->LoadString(1).GetStdString();
  const ydhost::UIControl* heading = nullptr;
  for (const auto& c : shown->controls)
    if (c->kind == ydhost::UIControlKind::StaticText && Narrow(c->text) == title) heading = c.get();
  ASSERT_NE(heading, nullptr);
  bool ruled = false;
  for (const auto& c : shown->controls)
    ruled = ruled || (c->kind == ydhost::UIControlKind::Separator && c->reference == heading->id &&
                      c->placement == ydhost::UIPlacement::Right);
  EXPECT_TRUE(ruled);
  // The pane's main control sits in the swap pane.
  const ydhost::UIControl* pane = shown->Find(int32_t(dialog.view.GetMainControl()->GetControlID()));
  EXPECT_EQ(pane->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(pane->reference, 15);
  EXPECT_EQ(swapPane->placement, ydhost::UIPlacement::First);
}

TEST_F(ViewDependentDimensionsPaneTest, CancelKeepsNothingBackButEditsWentStraightToTheModel) {
  ViewDependentDimensionsModel model;
  Listener listener;
  PaneDialog dialog(model, listener);
  // A length field's event with data other than 0 is no edit.
  ScriptDialog("event " + std::to_string(dialog.view.LengthId(CutLength::LY)) + " 3; set " +
               std::to_string(dialog.view.LengthId(CutLength::LY)) + " 12; cancel");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("Outline")), 2);
  EXPECT_DOUBLE_EQ(model.GetLY(), 12);
  EXPECT_EQ(dialog.handled, 1);
  EXPECT_TRUE(listener.changes.empty());
}

}  // namespace
