// Members of containers: empty groups, deletion, duplication, moving and
// marking.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxmembers.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

class KXMembersTest : public KXTest {
 protected:
  ObjectId New(int16_t type, ObjectId container) { return host.Doc().NewObject(type, container).id; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  size_t Count(ObjectId container) { return host.Doc().ListOf(container, ydhost::ListKind::Members).size(); }
  bool Exists(ObjectId id) { return host.Doc().Find(id) != nullptr; }
};

TEST_F(KXMembersTest, EmptyGroupsAreFoundAndDeletedDepthFirst) {
  ObjectId layer = host.Doc().State().activeLayer;
  ObjectId outer = New(ydhost::kGroupNode, layer);
  ObjectId inner = New(ydhost::kGroupNode, outer);
  EXPECT_TRUE(kx_group_is_empty(H(outer)));
  EXPECT_FALSE(kx_group_is_empty(H(layer)));  // not a group
  EXPECT_FALSE(kx_group_is_empty(nullptr));
  KDObjectHandle handle = H(outer);
  kx_delete_empty_groups(handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(Exists(outer));
  EXPECT_FALSE(Exists(inner));

  // A group with a line is kept; its empty member group goes.
  ObjectId full = New(ydhost::kGroupNode, layer);
  ObjectId line = New(ydhost::kLineNode, full);
  ObjectId hollow = New(ydhost::kGroupNode, full);
  EXPECT_FALSE(kx_group_is_empty(H(full)));
  handle = H(full);
  kx_delete_empty_groups(handle, false);
  EXPECT_EQ(handle, H(full));
  EXPECT_TRUE(Exists(line));
  EXPECT_FALSE(Exists(hollow));
}

TEST_F(KXMembersTest, DeletingAGroupTakesItsNestedGroupsAndClearsTheHandle) {
  ObjectId layer = host.Doc().State().activeLayer;
  ObjectId group = New(ydhost::kGroupNode, layer);
  ObjectId nested = New(ydhost::kGroupNode, group);
  New(ydhost::kLineNode, nested);
  New(ydhost::kLineNode, group);
  KDObjectHandle handle = H(group);
  kx_delete_group(handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(Exists(group));
  EXPECT_FALSE(Exists(nested));
  // Anything but a group is left alone.
  ObjectId line = New(ydhost::kLineNode, layer);
  handle = H(line);
  kx_delete_group(handle);
  EXPECT_EQ(handle, H(line));
  EXPECT_TRUE(Exists(line));
}

TEST_F(KXMembersTest, DeletingKeepsWhatEachFormKeeps) {
  ObjectId layer = host.Doc().State().activeLayer;
  ObjectId group = New(ydhost::kGroupNode, layer);
  ObjectId line = New(ydhost::kLineNode, group);
  ObjectId sub = New(ydhost::kGroupNode, group);
  ObjectId subLine = New(ydhost::kLineNode, sub);
  ObjectId keep = New(ydhost::kLocusNode, group);
  // Groups inside stay, the kept member stays; then the empty groups go.
  KDObjectHandle handle = H(group);
  kx_delete_members_keep(handle, H(keep), false);
  EXPECT_FALSE(Exists(line));
  EXPECT_TRUE(Exists(keep));
  EXPECT_TRUE(Exists(sub) && Exists(subLine));
  EXPECT_EQ(handle, H(group));

  kx_delete_group_members(H(sub), true);
  EXPECT_FALSE(Exists(subLine));
  EXPECT_TRUE(Exists(sub));
  // The form with the call-back first does the same.
  ObjectId second = New(ydhost::kLocusNode, sub);
  kx_delete_group_members(gHostCallBack, H(sub), false);
  EXPECT_FALSE(Exists(second));
  EXPECT_TRUE(Exists(sub));
  kx_delete_members(H(group), false);
  EXPECT_EQ(Count(group), 0u);
}

TEST_F(KXMembersTest, DuplicatingMovingMarkingAndNaming) {
  KDObjectHandle a = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{10, 0});
  ObjectId layer = host.Doc().State().activeLayer;
  ObjectId source = New(ydhost::kGroupNode, layer);
  host.Doc().Unlink(ydhost::Document::IdOf(a));
  host.Doc().LinkAtEnd(ydhost::Document::IdOf(a), source, ydhost::ListKind::Members);
  ObjectId target = New(ydhost::kGroupNode, layer);
  kx_duplicate_members(H(source), H(target));
  ASSERT_EQ(Count(target), 1u);
  EXPECT_EQ(Count(source), 1u);

  kx_move_members(H(source), 5, 2, true);
  WorldRect before{}, after{};
  gSDK->GetObjectBounds(a, before);
  EXPECT_NEAR(before.left, 0, 1e-9);
  const size_t resets = host.Log().Count("ISDK::ResetObject");
  kx_move_members(H(source), 5, 2, false);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), resets + 1);
  gSDK->GetObjectBounds(a, after);
  EXPECT_NEAR(after.left - before.left, 5, 1e-9);
  EXPECT_NEAR(after.top - before.top, 2, 1e-9);

  kx_mark_tree(H(source));
  EXPECT_TRUE(kx_get_object_variable_bool(gHostCallBack, a, 704));
  EXPECT_TRUE(kx_get_object_variable_bool(gHostCallBack, H(source), 704));
  ObjectId copy = host.Doc().ListOf(target, ydhost::ListKind::Members).front();
  EXPECT_FALSE(kx_get_object_variable_bool(gHostCallBack, H(copy), 704));

  const size_t names = host.Log().Count("ISDK::SetObjectName");
  kx_set_object_name_parts(a, TXString("Rail-"), TXString("7"));
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectName"), names + 1);
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Rail-7")), a);
}

TEST(KXMembers, ColourIndexHelpers) {
  int16_t i = 256;
  EXPECT_EQ(kx_swap_black_white(&i), 257);
  EXPECT_EQ(i, 257);
  EXPECT_EQ(kx_swap_black_white(&i), 257);
  EXPECT_EQ(i, 256);
  i = 12;
  EXPECT_EQ(kx_swap_black_white(&i), 256);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(kx_swap_black_white(nullptr), 256);
  RGBColor c{65535, 0, 32767};
  kx_rgb16_to_rgb8(c);
  EXPECT_EQ(c.red, 255);
  EXPECT_EQ(c.green, 0);
  EXPECT_EQ(c.blue, 127);
}

}  // namespace
}  // namespace kxtest
