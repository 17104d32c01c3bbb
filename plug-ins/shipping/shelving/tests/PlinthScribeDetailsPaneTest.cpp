// The plinth and scribe details pane: what its presenter hands on to the
// children, and the order and failure of its view's creation, with the group
// boxes looked at in the open dialog.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlinthScribeDetailsPane.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

struct Recorder : DialogPresenter {
  Recorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  void UpdateView() override { log.push_back(name + ":update"); }
  void OnModelChanged(const PresenterUpdateNotice&) override { log.push_back(name + ":notice"); }
  void SetActive(bool active) override {
    DialogPresenter::SetActive(active);
    log.push_back(name + (active ? ":on" : ":off"));
  }
  std::string name;
  std::vector<std::string>& log;
};

struct SubView : DialogView {
  SubView(std::string name, bool ok, std::vector<std::string>& log) : name(std::move(name)), ok(ok), log(log) {}
  bool CreateControls(YDFC::YDUI::YDDialog*) override {
    log.push_back(name);
    return ok;
  }
  std::string name;
  bool ok;
  std::vector<std::string>& log;
};

class DetailsPaneDialog : public ViewBasedDialog {
 public:
  explicit DetailsPaneDialog(PlinthScribeDetailsSwapPaneView& pane) : fPane(pane) {}
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Details"), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    created = fPane.CreateControls(this);
    if (created) AddFirstLayoutControl(*fPane.GetSwapPane());
    return created;
  }
  void OnDDXInitialize() override {}
  bool created = false;

 private:
  PlinthScribeDetailsSwapPaneView& fPane;
};

class PlinthScribeDetailsPaneTest : public ShelvingTest {
 protected:
  static ydhost::UIStep Step(const std::string& text) {
    std::vector<ydhost::UIStep> parsed;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed));
    return parsed.at(0);
  }
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> call) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(call);
    return s;
  }
  void Script(std::vector<ydhost::UIStep> steps) {
    ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  }
};

TEST_F(PlinthScribeDetailsPaneTest, ThePresenterHandsEverythingOnToItsChildrenInOrderAndKeepsNoActivity) {
  FurnitureModel model(600, 1800, 400);
  std::vector<std::string> log;
  Recorder plinth("plinth", log), scribe("scribe", log), preview("preview", log);
  PlinthScribeDetailsSwapPanePresenter pane(model);
  pane.AddChild(&plinth);
  pane.AddChild(&scribe);
  pane.AddChild(&preview);
  pane.UpdateView();
  pane.OnModelChanged(PresenterUpdateNotice());
  pane.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"plinth:update", "scribe:update", "preview:update", "plinth:notice",
                                           "scribe:notice", "preview:notice", "plinth:on", "scribe:on", "preview:on"}));
  EXPECT_FALSE(pane.IsActive());
  EXPECT_TRUE(plinth.IsActive() && scribe.IsActive() && preview.IsActive());
  log.clear();
  pane.SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"plinth:off", "scribe:off", "preview:off"}));
  EXPECT_FALSE(preview.IsActive());
}

TEST_F(PlinthScribeDetailsPaneTest, TheViewRegistersWithItsPresenterOnlyWhenGivenOne) {
  FurnitureModel model(600, 1800, 400);
  PlinthScribeDetailsSwapPanePresenter presenter(model);
  ShelfPlinthScribeDetailsSwapPaneView view(&presenter);
  EXPECT_EQ(presenter.GetView(), &view);
  EXPECT_EQ(view.GetSwapPane()->GetControlID(), 14);
  ShelfPlinthScribeDetailsSwapPaneView alone(nullptr);
  EXPECT_EQ(presenter.GetView(), &view);
  EXPECT_EQ(alone.GetPlinthDetailsView(), nullptr);
  EXPECT_EQ(alone.GetScribeDetailsView(), nullptr);
  EXPECT_EQ(alone.GetSymbolPreviewView(), nullptr);
}

TEST_F(PlinthScribeDetailsPaneTest, SubViewsAreCreatedPlinthScribePreviewStoppingAtTheFirstFailure) {
  struct Case {
    bool plinth, scribe, preview;
    std::vector<std::string> created;
    bool ok;
  } cases[] = {
      {true, true, true, {"plinth", "scribe", "preview"}, true},
      {true, false, true, {"plinth", "scribe"}, false},
      {false, true, true, {"plinth"}, false},
      {true, true, false, {"plinth", "scribe", "preview"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    SubView plinth("plinth", c.plinth, log), scribe("scribe", c.scribe, log), preview("preview", c.preview, log);
    ShelfPlinthScribeDetailsSwapPaneView view(nullptr);
    view.SetPlinthDetailsView(&plinth);
    view.SetScribeDetailsView(&scribe);
    view.SetSymbolPreviewView(&preview);
    EXPECT_EQ(view.GetScribeDetailsView(), &scribe);
    DetailsPaneDialog dialog(view);
    if (c.ok) Script({Step("cancel")});
    dialog.RunDialogLayout(TXString("details"));
    EXPECT_EQ(log, c.created);
    EXPECT_EQ(dialog.created, c.ok);
  }
}

TEST_F(PlinthScribeDetailsPaneTest, EachGroupIsEnabledOnItsOwn) {
  ShelfPlinthScribeDetailsSwapPaneView view(nullptr);
  DetailsPaneDialog dialog(view);
  struct Seen {
    bool plinth = false, scribe = false, titlesEmpty = false;
  };
  std::vector<Seen> seen;
  auto look = [&](ydhost::UIDialog& d) {
    Seen s;
    auto* p = d.Find(121);
    auto* q = d.Find(122);
    ASSERT_TRUE(p && q && d.Find(14));
    s.plinth = p->enabled;
    s.scribe = q->enabled;
    s.titlesEmpty = p->text.empty() && q->text.empty();
    seen.push_back(s);
  };
  Script({Call(look), Call([&](ydhost::UIDialog&) { view.EnablePlinthGroup(false); }), Call(look),
          Call([&](ydhost::UIDialog&) {
            view.EnablePlinthGroup(true);
            view.EnableScribeGroup(false);
          }),
          Call(look), Step("cancel")});
  dialog.RunDialogLayout(TXString("details"));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].plinth && seen[0].scribe && seen[0].titlesEmpty);
  EXPECT_FALSE(seen[1].plinth);
  EXPECT_TRUE(seen[1].scribe);
  EXPECT_TRUE(seen[2].plinth);
  EXPECT_FALSE(seen[2].scribe);
}

}  // namespace
