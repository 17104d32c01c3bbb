// Plug-in objects whose extension names members components: finding a
// component by its identifier, whether an object has none, and components
// offered to a tag beside the object itself.
#include <algorithm>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/ObjDatamark.h"
#include "ydhost/Extensions.h"
#include "DatamarkTestHost.h"
#include "ISDK.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/ObjectComponents.h"
#include "ydfc/objects/YDParametricObj.h"

namespace {

using namespace Datamark::Utilities;

class ComponentTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    std::string error;
    ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
    kit = YDFC::YDObjects::YDParametricObj(TXString("Fixture Kit"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    ASSERT_NE(kit, nullptr);
    YDFC::YDObjects::YDParametricObj::ResetObject(kit);
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(kit); m; m = gSDK->GetNextObject(m)) members.push_back(m);
    ASSERT_EQ(members.size(), 3u);
  }
  KDObjectHandle kit = nullptr;
  std::vector<KDObjectHandle> members;
};

TEST_F(ComponentTest, TheProviderNamesComponentsByIdentifier) {
  // Squares at x 1000 and 3000 are components 1 and 3; the line between
  // them is none.
  EXPECT_EQ(FindComponentById(kit, 1), members[0]);
  EXPECT_EQ(FindComponentById(kit, 3), members[2]);
  EXPECT_EQ(FindComponentById(kit, 2), nullptr);
  EXPECT_FALSE(HasNoComponentMembers(kit));
  // Without a provider nothing is a component, and "no component members"
  // is false too.
  EXPECT_EQ(FindComponentById(Labelled("room"), 1), nullptr);
  EXPECT_FALSE(HasNoComponentMembers(Labelled("room")));
}

// A plug-in object takes its members' records as its own only while its
// provider names none of them a component.
TEST_F(ComponentTest, MembersRecordsCountOnlyForAnObjectWithoutComponents) {
  ydhost::Extensions::Of(*host).named["line"] = members[1];
  Session("record line Room Name text Hall");
  Datamark::Data::CTagData rooms;
  rooms.recordFormats.insert(TXString("Room"));
  auto offered = [&] {
    NameMap names;
    CollectRecordNames(kit, names);
    return names.count(TXString("Room")) == 1;
  };
  EXPECT_FALSE(UsesMemberRecords(kit));
  EXPECT_FALSE(Datamark::Data::CAssociatedObj(kit).IsValid(rooms, true, false));
  EXPECT_FALSE(offered());
  YDFC::YDObjects::YDObject::DeleteObject(members[0], false);
  YDFC::YDObjects::YDObject::DeleteObject(members[2], false);
  EXPECT_TRUE(UsesMemberRecords(kit));
  EXPECT_TRUE(Datamark::Data::CAssociatedObj(kit).IsValid(rooms, true, false));
  EXPECT_TRUE(offered());
  EXPECT_FALSE(UsesMemberRecords(Labelled("room")));  // no provider
}

TEST_F(ComponentTest, ComponentsAreOfferedBesideTheObjectButNotOtherMembers) {
  Datamark::Data::CTagData nothing;
  std::vector<KDObjectHandle> eligible;
  bool rejected = false;
  Datamark::CollectTaggableObjects(nullptr, nothing, eRefreshScope | eCheckStyle, eligible, 0, rejected);
  auto has = [&](KDObjectHandle h) { return std::find(eligible.begin(), eligible.end(), h) != eligible.end(); };
  EXPECT_TRUE(has(kit));
  EXPECT_TRUE(has(members[0]));
  EXPECT_TRUE(has(members[2]));
  EXPECT_FALSE(has(members[1]));
  EXPECT_TRUE(has(Labelled("room")));
}

// While placing, a component that a tag of the style names through its
// container is already tagged; the other component is still offered.
TEST_F(ComponentTest, AComponentTaggedThroughItsContainerIsNotOfferedAgainWhilePlacing) {
  Datamark::Data::CTagData nothing;
  KDObjectHandle tag = Tag("tag", 6000);
  KDObjectHandle room = Labelled("room");
  if (KDObjectHandle tagged = Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false))
    Datamark::Data::UnlinkTagFromObject(tagged, tag);
  Datamark::Data::LinkTagToObject(kit, tag);
  Datamark::Data::CObjDatamark(tag).SetComponentID(1);
  std::vector<KDObjectHandle> eligible;
  bool rejected = false;
  Datamark::CollectTaggableObjects(nullptr, nothing, ePlacingScope | eCheckStyle, eligible, 0, rejected);
  auto has = [&](KDObjectHandle h) { return std::find(eligible.begin(), eligible.end(), h) != eligible.end(); };
  EXPECT_FALSE(has(members[0]));
  EXPECT_TRUE(has(members[2]));
  EXPECT_TRUE(has(room));
}

// A tag on a component offers its data for editing by what the component
// carries, not its container.
TEST_F(ComponentTest, ATagOnAComponentHasDataToEditByTheComponentsRecords) {
  KDObjectHandle tag = Tag("tag", 6000);
  if (KDObjectHandle tagged = Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false))
    Datamark::Data::UnlinkTagFromObject(tagged, tag);
  Datamark::Data::LinkTagToObject(kit, tag);
  Datamark::Data::CObjDatamark(tag).SetComponentID(1);
  ydhost::Extensions::Of(*host).named["part"] = members[0];
  Session("record part Part Name text Hinge");
  LayoutText("tag", "name", "#Part#.#Name#");
  EXPECT_TRUE(CProfileGroupChecker(tag).HasEditableField());
  sessionOutput.clear();
  Session("context-menu tag");
  EXPECT_NE(sessionOutput.find("EditTagData"), std::string::npos) << sessionOutput;
}

}  // namespace
