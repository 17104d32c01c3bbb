// A container's members copied for a detail level into a group that
// carries the container's attributes.
#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcopylevel.h"
#include "kx/kxobjecttree.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

// Each test starts from one group of class Posts holding a line and a polygon whose level flags
// differ, so a copy's member count tells which of them a level let through.
class KXCopyLevelTest : public KXTest {
 protected:
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  KDObjectHandle New(int16_t type, KDObjectHandle container) {
    // A null container stands for the active layer, which lets SetUp make the group and its
    // members with the same helper.
    ObjectId in = container ? ydhost::Document::IdOf(container) : host.Doc().State().activeLayer;
    return H(host.Doc().NewObject(type, in).id);
  }
  int Members(KDObjectHandle h) {
    // Counts direct members only; nested containers are not entered.
    int n = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) ++n;
    return n;
  }
  void SetUp() override {
    posts = host.Doc().NewClass(u"Posts");
    container = New(ydhost::kGroupNode, nullptr);
    gSDK->SetObjectClass(container, host.Doc().ClassIndexOf(u"Posts"));
    shown = New(ydhost::kLineNode, container);
    hidden = New(ydhost::kPolygonNode, container);
    // Shown at the coarse level (0), the other only at the finest (2).
    kx_set_level_flags(shown, true, true, true);
    // The flags do not run from coarse to fine: the third governs level 0 and the second level 2,
    // so (false, true, false) puts the polygon in the finest copy alone.
    kx_set_level_flags(hidden, false, true, false);
  }
  ObjectId posts = 0;
  KDObjectHandle container = nullptr, shown = nullptr, hidden = nullptr;
};

TEST_F(KXCopyLevelTest, TheCopyKeepsTheMembersALevelShowsAndTheContainersClass) {
  const int32_t coarse = 0, finest = 2;
  // A null level pointer turns filtering off, so both members are copied.
  KDObjectHandle all = kx_copy_members_for_level(gHostCallBack, container, nullptr);
  ASSERT_TRUE(all);
  EXPECT_NE(all, container);
  EXPECT_EQ(Members(all), 2);
  EXPECT_EQ(JD_GetObjectClass(gHostCallBack, all), host.Doc().ClassIndexOf(u"Posts"));
  KDObjectHandle few = kx_copy_members_for_level(gHostCallBack, container, &coarse);
  ASSERT_TRUE(few);
  ASSERT_EQ(Members(few), 1);
  // The count alone would not tell which member stayed; the type shows it is the line.
  EXPECT_EQ(gSDK->GetObjectType(gSDK->GetFirstMemberObject(few)), ydhost::kLineNode);
  EXPECT_EQ(Members(kx_copy_members_for_level(gHostCallBack, container, &finest)), 2);
  // The container itself is left alone.
  EXPECT_EQ(Members(container), 2);
}

TEST_F(KXCopyLevelTest, ACopyWithNothingShownGoesAgain) {
  // With its third flag cleared the line leaves level 0 too, where the polygon never was, so
  // nothing qualifies and the result is null.
  kx_set_level_flags(shown, true, true, false);
  const int32_t coarse = 0;
  EXPECT_EQ(kx_copy_members_for_level(gHostCallBack, container, &coarse), nullptr);
  EXPECT_EQ(kx_copy_members_for_level(gHostCallBack, nullptr, &coarse), nullptr);
}

}  // namespace
}  // namespace kxtest
