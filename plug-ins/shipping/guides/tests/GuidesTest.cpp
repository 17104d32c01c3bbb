// guides loaded by the host stand-in: making guides of the selection,
// selecting, showing, hiding and deleting them, the messages when there is
// no guides class, no selection or no guide, and undo.
#include "PluginCommandHost.h"
#include "ydhost/SmallCommands.h"

namespace {

using ydhost::Object;

constexpr int kMake = 1, kSelect = 2, kShow = 3, kHide = 4, kDeleteAll = 5;

class GuidesTest : public PluginCommandHost {
 protected:
  GuidesTest() : PluginCommandHost("guides") {}
  int Item(int item) { return Menu("Guides " + std::to_string(item)); }
  int32_t GuidesClass() { return host.Doc().ClassIndexOf(u"Guides"); }
  bool ClassVisible() { return host.Doc().ClassAt(GuidesClass())->classData->visible; }
};

TEST_F(GuidesTest, WithoutAGuidesClassEveryItemRefusesWithItsMessage) {
  Run("rect a 0 0 10 10\nselect a");
  for (int item : {kMake, kSelect, kDeleteAll}) EXPECT_EQ(Item(item), 1) << item;
  EXPECT_EQ(Messages(), std::vector<std::string>(3, "The document has no guides class."));
  EXPECT_EQ(Labelled("a")->classIndex, 1);
}

TEST_F(GuidesTest, MakeGuideTurnsTheSelectionIntoLockedGuidesInOneUndoStep) {
  Run("new-resource class Guides\nrect a 0 0 10 10\nline b 0 0 20 5\nrect c 5 5 8 8\nselect a b");
  EXPECT_EQ(Item(kMake), 0);
  for (const char* label : {"a", "b"}) {
    const Object* o = Labelled(label);
    EXPECT_EQ(o->classIndex, GuidesClass()) << label;
    EXPECT_TRUE(o->locked) << label;
    // Fill colour, pen colour, fill pattern, line weight, line type and the
    // markers follow the class.
    EXPECT_EQ(o->attrs.byClass, 1 | 2 | 4 | 8 | 16 | 32) << label;
  }
  EXPECT_EQ(Labelled("c")->classIndex, 1);
  EXPECT_FALSE(Labelled("c")->locked);
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), "Guides") << "the undo step's name";
  Run("undo");
  for (const char* label : {"a", "b"}) {
    EXPECT_EQ(Labelled(label)->classIndex, 1) << label;
    EXPECT_FALSE(Labelled(label)->locked) << label;
  }
  // Nothing selected: the message, nothing changes, 0.
  Run("select none");
  EXPECT_EQ(Item(kMake), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Select the objects to make into guides first."});
}

TEST_F(GuidesTest, SelectGuidesSelectsOnlyGuidesAndShowsThem) {
  Run("new-resource class Guides\nrect g1 0 0 10 10\nrect g2 20 0 30 10\nrect other 40 0 50 10\nselect g1 g2");
  ASSERT_EQ(Item(kMake), 0);
  ASSERT_EQ(Item(kHide), 0);
  EXPECT_FALSE(ClassVisible());
  EXPECT_FALSE(Labelled("g1")->visible);
  EXPECT_TRUE(Labelled("other")->visible);
  Run("select other");
  EXPECT_EQ(Item(kSelect), 0);
  EXPECT_TRUE(ClassVisible());
  EXPECT_TRUE(Labelled("g1")->visible && Labelled("g2")->visible);
  EXPECT_TRUE(Labelled("g1")->selected && Labelled("g2")->selected);
  EXPECT_FALSE(Labelled("other")->selected);
  EXPECT_TRUE(Messages().empty());
  // Without guides: still shown, nothing selected, the message.
  ASSERT_EQ(Item(kDeleteAll), 0);
  ASSERT_EQ(Item(kHide), 0);
  EXPECT_EQ(Item(kSelect), 0);
  EXPECT_TRUE(ClassVisible());
  EXPECT_FALSE(Labelled("other")->selected);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The document has no guides."});
}

TEST_F(GuidesTest, ShowAndHideRefreshOnlyWhenTheyChangeSomething) {
  Run("new-resource class Guides\nrect g 0 0 10 10\nselect g");
  ASSERT_EQ(Item(kMake), 0);
  const int refreshes = ydhost::DisplayRefreshes(host);
  EXPECT_EQ(Item(kShow), 0);  // already shown: nothing, no refresh
  EXPECT_EQ(ydhost::DisplayRefreshes(host), refreshes);
  EXPECT_EQ(Item(kHide), 0);
  EXPECT_EQ(ydhost::DisplayRefreshes(host), refreshes + 1);
  EXPECT_FALSE(Labelled("g")->visible);
  EXPECT_EQ(Item(kShow), 0);
  EXPECT_EQ(ydhost::DisplayRefreshes(host), refreshes + 2);
  EXPECT_TRUE(Labelled("g")->visible);
  EXPECT_EQ(Item(9), 5);  // no such item
}

TEST_F(GuidesTest, DeleteAllGuidesDeletesGuidesInGroupsTooAndUndoBringsThemBack) {
  Run("new-resource class Guides\nrect g1 0 0 10 10\nrect g2 20 0 30 10\nrect keep 40 0 50 10\n"
      "select g1 g2");
  ASSERT_EQ(Item(kMake), 0);
  Run("group grp g2 keep");
  const int refreshes = ydhost::DisplayRefreshes(host);
  EXPECT_EQ(Item(kDeleteAll), 0);
  EXPECT_EQ(Labelled("g1"), nullptr);
  EXPECT_EQ(Labelled("g2"), nullptr);
  EXPECT_NE(Labelled("keep"), nullptr);
  EXPECT_EQ(ydhost::DisplayRefreshes(host), refreshes + 1);
  Run("undo");
  EXPECT_NE(Labelled("g1"), nullptr);
  EXPECT_NE(Labelled("g2"), nullptr);
  // Hidden guides are guides all the same: hiding them first changes nothing.
  ASSERT_EQ(Item(kHide), 0);
  EXPECT_EQ(Item(kDeleteAll), 0);
  EXPECT_EQ(Labelled("g1"), nullptr);
  EXPECT_EQ(Labelled("g2"), nullptr);
  EXPECT_NE(Labelled("keep"), nullptr);
  // None left to delete: the empty step still refreshes.
  EXPECT_EQ(Item(kDeleteAll), 0);
  EXPECT_EQ(ydhost::DisplayRefreshes(host), refreshes + 4);
}

}  // namespace
