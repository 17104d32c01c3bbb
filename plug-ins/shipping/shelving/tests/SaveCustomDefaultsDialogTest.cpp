// The dialog that asks where a custom default goes: the stored target, the
// folder path while going down and back up, a new folder shown selected,
// and a name some document object bears refused for the document only.
#include <functional>
#include <string>
#include <vector>

#include "HostAdapters.h"
#include "SaveCustomDefaultsDialog.h"
#include "ShelvingFixture.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class SaveCustomDefaultsDialogTest : public ShelvingTest {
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
  void StoreTarget(const std::string& value) {
    ydhost::SetSavedSetting(ydhost::FromUtf8("Brantwick/SaveCustomDefaultsDialogView"), ydhost::FromUtf8("SaveIn"),
                            ydhost::FromUtf8(value));
  }
  static std::string Choices(ydhost::UIDialog& d) {
    std::string s;
    for (const auto& c : d.Find(15)->choices) s += (s.empty() ? "" : "|") + ydhost::ToUtf8(c);
    return s;
  }
  static std::string Rows(ydhost::UIDialog& d) {
    std::string s;
    for (const auto& r : d.Find(19)->list->rows)
      s += (s.empty() ? "" : "|") + ydhost::ToUtf8(r.cells.at(0).text) + (r.selected ? "*" : "");
    return s;
  }
  // Radio 12, radio 13, then whether 15, 19, 16 and 17 are enabled.
  static std::string States(ydhost::UIDialog& d) {
    std::string s;
    for (int id : {12, 13, 15, 19, 16, 17}) s += (id <= 13 ? d.Find(id)->state : d.Find(id)->enabled) ? '1' : '0';
    return s;
  }
};

TEST_F(SaveCustomDefaultsDialogTest, TheStoredTargetChoosesTheRadioAndWhatIsEnabled) {
  struct Case {
    const char* stored;
    std::string states;
    int32_t target;
  } cases[] = {{nullptr, "101110", 0}, {"1", "010000", 1}, {"7", "101110", 0}};
  for (const Case& c : cases) {
    if (c.stored) StoreTarget(c.stored);
    std::string states;
    int64_t option = -1;
    Script({Call([&](ydhost::UIDialog& d) {
              states = States(d);
              // The folder list's option is switched on once it is filled.
              auto flag = d.Find(19)->list->flags.find(1093);
              option = flag == d.Find(19)->list->flags.end() ? 0 : flag->second;
            }),
            Step("cancel")});
    CustomDefaultRequest request;
    EXPECT_FALSE(RunSaveCustomDefaultsDialog(request, 0));
    EXPECT_EQ(states, c.states) << (c.stored ? c.stored : "none");
    EXPECT_EQ(option, 1);
    EXPECT_EQ(request.saveTarget, c.target);
    EXPECT_EQ(request.name.GetStdString(), "New Custom Default");
  }
}

TEST_F(SaveCustomDefaultsDialogTest, GoingDownPutsEachFolderInFrontAndThePullDownGoesBackUp) {
  gSDK->CreateSymbolFolder(TXString("Zeta"));
  gSDK->CreateSymbolFolder(TXString("A"));
  YDSymbolFolders folders;
  folders.CreateFolderIn(TXString("B"), TXString("A"));
  const std::string doc = RJDocument().GetDocumentName().GetStdString();
  StoreTarget("0");
  std::vector<std::string> seen;
  auto look = [&](ydhost::UIDialog& d) { seen.push_back(Choices(d) + " / " + Rows(d) + " / " + States(d)); };
  Script({Call(look), Step("event 19 0"), Call(look), Step("lbclick 19 0 0"), Call(look), Step("click 17"), Call(look),
          Step("lbdouble 19 0 0"), Call(look), Step("select 15 2"), Call(look), Step("lbclick 19 0 0"),
          Step("click 17"), Step("lbclick 19 0 0"), Step("select 15 1"), Call(look), Step("cancel")});
  CustomDefaultRequest request;
  RunSaveCustomDefaultsDialog(request, 0);
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0], doc + " / A|Zeta / 101110");    // sorted; nothing selected, Open off
  EXPECT_EQ(seen[1], doc + " / A|Zeta / 101110");    // a list event without a selection: still off
  EXPECT_EQ(seen[2], doc + " / A*|Zeta / 101111");   // a selected folder can be opened
  EXPECT_EQ(seen[3], "A|" + doc + " / B / 101110");  // into A
  EXPECT_EQ(seen[4], "B|A|" + doc + " /  / 101110");  // a double click goes into B
  EXPECT_EQ(seen[5], doc + " / A|Zeta / 101110");    // item 2: the top level again
  // B selected inside A, then back up: no row of the top level is selected
  // and Open is off, so it cannot enter the top-level row B's index names.
  EXPECT_EQ(seen[6], doc + " / A|Zeta / 101110");
  ASSERT_EQ(request.folderPath.GetSize(), 1u);
  EXPECT_EQ(request.currentFolder.GetStdString(), doc);
}

TEST_F(SaveCustomDefaultsDialogTest, ANewFolderAtTheTopIsShownSelected) {
  gSDK->CreateSymbolFolder(TXString("Oak"));
  StoreTarget("0");
  CustomDefaultRequest request;
  SaveCustomDefaultsDialogPresenter presenter(request, 0);
  SaveCustomDefaultsDialogView dialog(presenter, 0);
  std::string rows, states;
  Script({Call([&](ydhost::UIDialog& d) {
            presenter.CreateFolder(TXString("Kitchen"));
            rows = Rows(d);
            states = States(d);
          }),
          Step("cancel")});
  dialog.RunDialogLayout(TXString("save"));
  EXPECT_EQ(rows, "Kitchen*|Oak");
  EXPECT_EQ(states, "101111");
  EXPECT_EQ(request.selectedSubfolder, 0);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Kitchen")), nullptr);
}

TEST_F(SaveCustomDefaultsDialogTest, ATakenNameIsRefusedOnlyForTheDocument) {
  gSDK->CreateSymbolFolder(TXString("Taken"));
  StoreTarget("0");
  const size_t alertsBefore = ydhost::UIModel::Of(host()).Alerts().size();
  std::vector<std::string> afterOk;
  // Into the document: refused and kept open; into the library: taken.
  Script({Step("set 14 Taken"), Step("ok"), Call([&](ydhost::UIDialog& d) { afterOk.push_back(States(d)); }),
          Step("click 13"), Step("ok")});
  CustomDefaultRequest request;
  EXPECT_TRUE(RunSaveCustomDefaultsDialog(request, 0));
  EXPECT_EQ(afterOk, (std::vector<std::string>{"101110"}));
  EXPECT_EQ(ydhost::UIModel::Of(host()).Alerts().size(), alertsBefore + 1);
  EXPECT_EQ(request.name.GetStdString(), "Taken");
  EXPECT_EQ(request.saveTarget, 1);
  // The target is kept for the next run.
  std::u16string stored;
  ASSERT_TRUE(ydhost::GetSavedSetting(ydhost::FromUtf8("Brantwick/SaveCustomDefaultsDialogView"),
                                      ydhost::FromUtf8("SaveIn"), stored));
  EXPECT_EQ(ydhost::ToUtf8(stored), "1");
}

}  // namespace
