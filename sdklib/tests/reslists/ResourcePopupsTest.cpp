// Showing a categorised resource list: the pull-down pop-ups answered by the
// host's queue (extra row, category changes inside the pop-up, cancels), the
// mode-bar label, and an image pop-up control of a dialog with its events.
#include <sstream>

#include "ReslistsFixture.h"
#include "ydfc/ui/YDControl.h"
#include "ydfc/ui/YDDialog.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace reslists {
namespace {

using Names_ = std::vector<std::string>;

std::vector<std::string> Texts(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(Utf8(t));
  return out;
}

// The document has the rows R1 and R2, and each of f1 to f3 has a row ending in -a and one in -b.
// With the files added, menu position 0 is the document and positions 1 to 3 are the files, which
// have the indexes 0 to 2 in the custom group.
class PullDownTest : public ResListHostTest {
 protected:
  void SetUp() override {
    ResListHostTest::SetUp();
    Symbol("R1");
    Symbol("R2");
    std::filesystem::path dir = ydhost::Roots(*host).user;
    for (const char* name : {"f1", "f2", "f3"})
      files.push_back(File(ResourceFile(dir / (std::string(name) + ".ydres"), 16,
                                        {std::string(name) + "-a", std::string(name) + "-b"})));
  }
  void TearDown() override {
    // The identifiers have to go before the base TearDown, which compares the number of live file
    // objects.
    files.clear();
    ResListHostTest::TearDown();
  }
  // The document with an extra row, and the files as custom categories.
  void Fill(YDResourceListCategorized& list, bool withFiles = true) {
    list.AddCurrentDocumentCategory(16, TXString("<None>"), TXString("second"), false);
    if (withFiles)
      for (auto& f : files) list.AddCustomFile(16, f.Get());
    list.SetTitle(TXString("Symbols"));
    list.SetCurrentName(TXString("R2"));
  }
  // Queues what the simulated user does at the next pop-ups. An answer from 0 up is a row, -1
  // cancels, and a lower number picks the category at position -2 minus the answer: -3 gives 1 and
  // -5 gives 3. A category answer opens the pop-up again, which takes the next answer from the
  // queue.
  void Answer(std::initializer_list<int32_t> answers) {
    for (int32_t a : answers) Popups().answers.push_back(a);
  }
  std::vector<YCOMPtr<Yardlow::Filing::IFileIdentifier>> files;
};

TEST_F(PullDownTest, ExtraRowComesFirstInTheFirstCategory) {
  YDResourceListCategorized list;
  Fill(list);
  // The extra row takes row 0 and moves the document's rows down by one. Answer 0 therefore picks
  // <None>, which leaves no name and index -1, while answer 1 further down picks R1, whose index
  // in its own list is 0.
  Answer({0});
  ASSERT_TRUE(list.ShowPopupForTarget(77));
  ASSERT_EQ(Popups().shown.size(), 1u);
  const ydhost::ResourcePopupShown& shown = Popups().shown[0];
  EXPECT_EQ(shown.form, "target");
  EXPECT_EQ(shown.target, 77);
  EXPECT_EQ(Utf8(shown.currentName), "R2");
  EXPECT_EQ(Utf8(shown.title), "Symbols");
  EXPECT_EQ(Utf8(shown.extraText), "<None>");
  EXPECT_EQ(Utf8(shown.secondText), "second");
  EXPECT_EQ(Texts(shown.categories),
            (Names_{Title("ResourcePopupCategoryItemCurrentDoc"), "f1.ydres", "f2.ydres", "f3.ydres"}));
  EXPECT_EQ(shown.categoryPosition, 0);
  ASSERT_EQ(shown.rows.size(), 1u);
  EXPECT_EQ(Texts(shown.rows[0].entries), (Names_{"R1", "R2"}));
  EXPECT_TRUE(list.IsExtraItemChosen());
  EXPECT_TRUE(list.GetCurrentName().IsEmpty());
  EXPECT_EQ(list.GetSelectedIndex(), -1);

  Answer({1});
  ASSERT_TRUE(list.ShowPopupForTarget(77));
  EXPECT_FALSE(list.IsExtraItemChosen());
  EXPECT_EQ(Utf8(list.GetCurrentName()), "R1");
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  EXPECT_EQ(list.GetSelectedList().GetListID(), list.GetFlatList()[0].list.GetListID());
}

TEST_F(PullDownTest, CategoryAnswersReopenAndCancelsKeepTheSelection) {
  YDResourceListCategorized list;
  Fill(list);
  // The cases run on one list and build on one another, so their order matters. The first cancels
  // after a switch to f3 and keeps R2, and the second takes f3-b. The third starts from f3: -42
  // would be position 40, which the menu does not have, so the pop-up closes after one showing.
  // The last goes through f1 to row 0 of f2.
  struct Case {
    const char* what;
    std::vector<int32_t> answers;
    bool chosen;
    int32_t kind;
    uint64_t index;
    const char* name;
    int32_t selectedIndex;
    std::vector<int64_t> positions;  // the category position of each showing
  } cases[] = {
      {"a category, then cancel", {-5, -1}, false, YDResourceListCategorized::kCurrentDocument, 0, "R2", 1, {0, 3}},
      {"a category, then a row", {-5, 1}, true, YDResourceListCategorized::kCustom, 2, "f3-b", 1, {0, 3}},
      {"a category outside the menu", {-42}, false, YDResourceListCategorized::kCustom, 2, "f3-b", 1, {3}},
      {"two categories, then a row", {-3, -4, 0}, true, YDResourceListCategorized::kCustom, 1, "f2-a", 0, {3, 1, 2}},
  };
  for (const Case& k : cases) {
    Popups().shown.clear();
    for (int32_t a : k.answers) Popups().answers.push_back(a);
    EXPECT_EQ(list.ShowPopupForTarget(1), k.chosen) << k.what;
    EXPECT_EQ(list.GetSelectedCategoryKind(), k.kind) << k.what;
    EXPECT_EQ(list.GetSelectedCategory().index, k.index) << k.what;
    EXPECT_EQ(Utf8(list.GetCurrentName()), k.name) << k.what;
    EXPECT_EQ(list.GetSelectedIndex(), k.selectedIndex) << k.what << ": the name located again";
    std::vector<int64_t> positions;
    for (const auto& s : Popups().shown) positions.push_back(s.categoryPosition);
    EXPECT_EQ(positions, k.positions) << k.what;
  }
  // The reopened pop-up shows the category it switched to, without the
  // document's extra row.
  Popups().shown.clear();
  Answer({-3, -1});
  list.ShowPopupForTarget(1);
  ASSERT_EQ(Popups().shown.size(), 2u);
  EXPECT_TRUE(Popups().shown[1].extraText.empty());
  EXPECT_EQ(Texts(Popups().shown[1].rows[0].entries), (Names_{"f1-a", "f1-b"}));
  EXPECT_TRUE(Popups().answers.empty());
}

TEST_F(PullDownTest, ModeBarLabelsAndTheSingleCategoryForm) {
  YDResourceListCategorized list;
  Fill(list, false);
  list.SetCurrentName(TXString("0123456789012345678901234567890123456789"));
  // The host files the label under 3 where the list is given 2, and ShowModeBarPopup shifts its
  // target in the same way. The name of 40 characters is cut to 28 and three dots, 31 in all,
  // while a name of exactly 31 stays whole.
  list.UpdateModeBarLabel(2, TXString("Pick one"));
  EXPECT_EQ(Utf8(Popups().modeBarLabels[3]), "0123456789012345678901234567...");
  list.SetCurrentName(TXString());
  list.UpdateModeBarLabel(2, TXString("Pick one"));
  EXPECT_EQ(Utf8(Popups().modeBarLabels[3]), "Pick one");
  EXPECT_EQ(Utf8(YDFC::Tools::MakePopupLabel(TXString("0123456789012345678901234567890"))),
            "0123456789012345678901234567890")
      << "31 units stay";

  // One category: no menu; the extra row still counts as row 0.
  Answer({2});
  ASSERT_TRUE(list.ShowModeBarPopup(2));
  const ydhost::ResourcePopupShown& shown = Popups().shown.back();
  EXPECT_EQ(shown.form, "mode-bar");
  EXPECT_EQ(shown.target, 3);
  EXPECT_TRUE(shown.title.empty());
  EXPECT_TRUE(shown.categories.empty());
  EXPECT_EQ(Utf8(shown.extraText), "<None>");
  EXPECT_EQ(Utf8(list.GetCurrentName()), "R2");
  EXPECT_EQ(Utf8(Popups().modeBarLabels[3]), "R2");
  Answer({0});
  // Choosing the extra row clears the name, so the label falls back to "Pick one", the text given
  // earlier to UpdateModeBarLabel.
  ASSERT_TRUE(list.ShowModeBarPopup(2));
  EXPECT_TRUE(list.IsExtraItemChosen());
  EXPECT_EQ(Utf8(Popups().modeBarLabels[3]), "Pick one");

  // Through the pop-up host object a plug-in was handed.
  Answer({1});
  ASSERT_TRUE(list.ShowPopupThroughInterface(Popups().PopupHost(), 99));
  EXPECT_EQ(Popups().shown.back().form, "interface");
  EXPECT_EQ(Popups().shown.back().target, 99);
  EXPECT_EQ(Utf8(list.GetCurrentName()), "R1");
  EXPECT_FALSE(list.ShowPopupThroughInterface(nullptr, 1));
}

TEST_F(PullDownTest, SessionCommandsSetDocumentsAndAnswers) {
  std::filesystem::path dir = ydhost::Roots(*host).user;
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  for (const std::string& line :
       std::vector<std::string>{"open-files clear", "open-files add " + (dir / "Here").string() + " 1 active",
                                "open-files add " + (dir / "f2.ydres").string() + " 8",
                                "favorites add " + (dir / "f3.ydres").string(), "resource-popup-answer -3 1"})
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  EXPECT_NE(session.RunLine("open-files add x"), 0);
  EXPECT_NE(session.RunLine("resource-popup-answer one"), 0);

  YDResourceListCategorized list;
  list.AddCurrentDocumentCategory(16, false);
  list.AddOpenFilesCategory(16);
  list.AddFavoritesCategory(16, 0, 0);
  list.SetCurrentName(TXString("R1"));
  // Document, open files header, f2, favourites header, f3: the answer -3
  // picks the open files header, which leads to f2.
  ASSERT_TRUE(list.ShowPopupForTarget(5));
  EXPECT_EQ(list.GetSelectedCategoryKind(), YDResourceListCategorized::kOpenFiles);
  EXPECT_EQ(Utf8(list.GetCurrentName()), "f2-b");

  ASSERT_EQ(session.RunLine("resource-popups"), 0);
  const std::string printed = out.str();
  EXPECT_NE(printed.find("resource pop-up target 5 current \"R1\""), std::string::npos) << printed;
  // The star marks the category shown. Position 1 was asked for, but it is a header, so the record
  // has f2 at position 2.
  EXPECT_NE(printed.find("  category 2* \"   f2.ydres\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("\"f2-a\" \"f2-b\""), std::string::npos) << printed;
}

// A bare dialog with nothing but its standard buttons; the tests need its ID and a place for the
// image pop-up.
class PickerDialog : public YDFC::YDUI::YDDialog {
 public:
  bool CreateDialogLayout() override {
    return CreateLayout(TXString("Picker"), TXString("OK"), TXString("Cancel"), true, false, false);
  }
  void OnDDXInitialize() override {}
};

// The data of an image pop-up's category event.
struct CategoryEvent {
  // The struct is handed over as a raw pointer, so field order and sizes matter; pad puts value at
  // offset 8. Kind 0 asks for the categories to be sent again, and kind 1 says that the user chose
  // the category at position value. The unknown kind 7 is refused.
  int32_t kind;
  int32_t pad;
  int64_t value;
};

// The files in Handles$ form one group, so the menu is the header Hardware at 0, Handles at 1 and
// empty.ydres at 2. The file empty.ydres holds a resource of type 6 only, so its list for type 16
// has no rows. The dialog has to be laid out before the pop-up is created in it.
class ImagePopupTest : public ResListHostTest {
 protected:
  void SetUp() override {
    ResListHostTest::SetUp();
    std::filesystem::path handles = Content(7, "Hardware") / "Handles$";
    ResourceFile(handles / "1. Brass.ydres", 16, {"B1", "B2"});
    ResourceFile(handles / "2. Steel.ydres", 16, {"S1", "S2", "S3"});
    empty = File(ResourceFile(ydhost::Roots(*host).user / "empty.ydres", 6, {"T1"}));
    ASSERT_TRUE(dialog.CreateDialogLayout());
    gSDK->CreateThumbnailPopup(dialog.GetDialogID(), kControl, 0);
    list.SetTitle(TXString("Picks"));
    list.AddCustomFolderCategory(16, 7, TXString("Hardware"), TXString("Hardware"));
    list.AddCustomFile(16, empty.Get());
    list.SetCurrentName(TXString("S2"));
  }
  void TearDown() override {
    // The list lets go of its files and host lists while the host still exists, and empty follows,
    // so that the base TearDown finds no file identifier left over.
    list = YDResourceListCategorized();
    empty.Reset();
    ResListHostTest::TearDown();
  }
  ydhost::UIControl& Control() { return *ydhost::UIModel::Of(*host).Find(dialog.GetDialogID())->Find(kControl); }
  std::string Dump() {
    std::ostringstream out;
    ydhost::UIModel::Of(*host).Dump(*ydhost::UIModel::Of(*host).Find(dialog.GetDialogID()), out);
    return out.str();
  }

  // Item events come under this number and category events under its negative, so -4 tells the
  // list that the data is a CategoryEvent.
  static constexpr int32_t kControl = 4;
  PickerDialog dialog;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> empty;
  YDResourceListCategorized list;
};

TEST_F(ImagePopupTest, FillsHeadersAndResourcesAndSelectsTheCurrentName) {
  ASSERT_TRUE(list.AttachImagePopup(dialog, kControl));
  const ydhost::UIControl& c = Control();
  EXPECT_TRUE(c.imageCategories.ready);
  EXPECT_EQ(Utf8(c.imageCategories.title), "Picks");
  EXPECT_EQ(Texts(c.imageCategories.names), (Names_{"Hardware", "   Handles", "empty.ydres"}));
  EXPECT_EQ(c.imageCategories.shown, 1) << "the header led to the group";
  ASSERT_EQ(list.GetFlatList().size(), 4u);
  // The four entries are the title Brass, its list, the title Steel and its list, so the lists are
  // at 1 and 3.
  int32_t brass = list.GetFlatList()[1].list.GetListID(), steel = list.GetFlatList()[3].list.GetListID();
  std::ostringstream items;
  items << "    items: [\"Brass\"] \"B1\"@" << brass << ":1 \"B2\"@" << brass << ":2 [\"Steel\"] \"S1\"@" << steel
        << ":1 \"S2\"@" << steel << ":2* \"S3\"@" << steel << ":3\n";
  EXPECT_NE(Dump().find(items.str()), std::string::npos) << Dump();
  // The titles count as items: Brass is row 0, B1 1, B2 2, Steel 3, S1 4, S2 5 and S3 6. The
  // control counts from 1, which makes S2 item 6. GetSelectionPosition counts from 0 and gives 5,
  // and GetSelectedIndex gives 1, the place within Steel's own list.
  EXPECT_EQ(c.imageSelected, 6) << "rows 0 to 6, row 5 selected";
  EXPECT_EQ(list.GetSelectionPosition(), 5);
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(list.GetSelectedList().GetListID(), steel);
  // Filling again replaces the items, so there are still 7 and not 14.
  EXPECT_EQ(list.FillImagePopup(dialog, kControl), 1);
  EXPECT_EQ(c.imageItems.size(), 7u);
}

TEST_F(ImagePopupTest, EventsPickItemsAndSwitchCategories) {
  list.AttachImagePopup(dialog.GetDialogID(), kControl);
  const int32_t d = dialog.GetDialogID();
  ydhost::UIControl& c = Control();

  // The user picks item 2.
  c.imageSelected = 2;
  YDFC::YDUI::YDDialogEventArgs picked(d, kControl, nullptr);
  // Item 2 is B1, as item 1 is the title Brass, and its index within Brass's list is 0.
  ASSERT_TRUE(list.OnImagePopupEvent(dialog, kControl, picked));
  EXPECT_EQ(Utf8(list.GetCurrentName()), "B1");
  EXPECT_EQ(list.GetSelectedIndex(), 0);

  // The categories are sent again, with the name's item selected.
  c.imageCategories.shown = -7;
  // The -7 written above is no menu position, so reading 1 afterwards shows that the list really
  // sent the category again.
  CategoryEvent resend{0, 0, 0};
  ASSERT_TRUE(list.OnImagePopupEvent(d, -kControl, &resend));
  EXPECT_EQ(c.imageCategories.shown, 1);
  EXPECT_EQ(c.imageSelected, 2);

  // Events the list does not know change nothing.
  CategoryEvent other{7, 0, 2};
  EXPECT_FALSE(list.OnImagePopupEvent(d, -kControl, &other));
  EXPECT_FALSE(list.OnImagePopupEvent(d, -kControl, nullptr));
  YDFC::YDUI::YDDialogEventArgs otherArgs(d, -kControl, &other);
  EXPECT_FALSE(list.OnImagePopupEvent(dialog, kControl, otherArgs));
  EXPECT_EQ(Utf8(list.GetCurrentName()), "B1");
  EXPECT_EQ(c.imageItems.size(), 7u);

  // The category whose only list is empty: nothing selected, no name; the
  // selected category stays until an item is picked.
  CategoryEvent chosen{1, 0, 2};
  YDFC::YDUI::YDDialogEventArgs chosenArgs(d, -kControl, &chosen);
  ASSERT_TRUE(list.OnImagePopupEvent(dialog, kControl, chosenArgs));
  EXPECT_EQ(c.imageCategories.shown, 2);
  EXPECT_TRUE(c.imageItems.empty());
  EXPECT_EQ(c.imageSelected, 0);
  EXPECT_TRUE(list.GetCurrentName().IsEmpty());
  EXPECT_FALSE(list.IsInitialised());
  EXPECT_EQ(list.GetSelectedCategory().index, 1u);
  EXPECT_EQ(list.GetShownCategory().index, 2u);

  // Back to the group, and an item picked there becomes the choice.
  CategoryEvent back{1, 0, 1};
  ASSERT_TRUE(list.OnImagePopupEvent(d, -kControl, &back));
  // The empty category cleared the name, so there is nothing to match and the first item is
  // selected.
  EXPECT_EQ(c.imageSelected, 1);
  c.imageSelected = 7;
  // An item event needs no data, as the list reads the picked item from the control. Item 7 is S3.
  ASSERT_TRUE(list.OnImagePopupEvent(d, kControl, nullptr));
  EXPECT_EQ(Utf8(list.GetCurrentName()), "S3");
  EXPECT_EQ(list.GetSelectedCategory().index, 1u);
}

TEST_F(ImagePopupTest, ChoosingACategoryWithoutAnyListSelectsItemOneAndKeepsTheName) {
  int hooks = 0;
  list.AddCustomAction(TXString("Browse..."), [&hooks](YDFC::Tools::YDResourceList&) { ++hooks; });
  ASSERT_TRUE(list.AttachImagePopup(dialog, kControl));
  ASSERT_EQ(Texts(Control().imageCategories.names), (Names_{"Hardware", "   Handles", "empty.ydres", "Browse..."}));
  Control().imageSelected = 2;  // the user picks item 2 first
  YDFC::YDUI::YDDialogEventArgs picked(dialog.GetDialogID(), kControl, nullptr);
  ASSERT_TRUE(list.OnImagePopupEvent(dialog, kControl, picked));
  const TXString name = list.GetCurrentName();
  ASSERT_EQ(Utf8(name), "B1");
  const int32_t selected = list.GetSelectedIndex();
  CategoryEvent chosen{1, 0, 3};
  ASSERT_TRUE(list.OnImagePopupEvent(dialog.GetDialogID(), -kControl, &chosen));
  EXPECT_TRUE(list.GetFlatList().empty());
  EXPECT_TRUE(Control().imageItems.empty());
  // An action differs from an empty list: it has no list at all, so B1 and its index stay, whereas
  // choosing empty.ydres clears the name.
  EXPECT_EQ(Utf8(list.GetCurrentName()), Utf8(name));
  EXPECT_EQ(list.GetSelectedIndex(), selected);
  EXPECT_EQ(hooks, 0) << "an action's hook has no list to see";
}

}  // namespace
}  // namespace reslists
