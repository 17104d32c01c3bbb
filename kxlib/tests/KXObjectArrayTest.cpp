// The object-handle list filled from host traversals: the options choose
// the objects, a null handle is refused with its error, and positions are
// found by handle.
#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxobjectarray.h"

namespace kxtest {
namespace {

class KXObjectArrayTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
};

TEST_F(KXObjectArrayTest, CollectsByTraversalOptions) {
  KDObjectHandle a = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 0));
  KDObjectHandle b = JD_CreateLine(cb(), kx_point(0, 1), kx_point(1, 1));
  KDObjectHandle c = JD_CreateLocus(cb(), kx_point(5, 5));
  JD_SetObjectSelected(cb(), a, false);
  JD_SetObjectSelected(cb(), b, true);
  JD_SetObjectSelected(cb(), c, false);
  kx_object_array list;
  EXPECT_EQ(list.kind_filter(), -1);
  kxerror err;
  // The traversal is the wide interface's, not the numbered routine's.
  const size_t wide = host.Log().Count("ISDK::ForEachObject"), routine = host.Log().Count("JD_ForEachObject");
  list.collect_objects(err, 2);  // the whole document
  EXPECT_EQ(host.Log().Count("ISDK::ForEachObject"), wide + 1);
  EXPECT_EQ(host.Log().Count("JD_ForEachObject"), routine);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(list.size(), 3);
  EXPECT_EQ(list.index_of(c), 2);
  EXPECT_EQ(list.object_at(0), a);
  EXPECT_EQ(list.object_at(3), nullptr);
  EXPECT_EQ(list.object_at(-1), nullptr);
  EXPECT_EQ(list.index_of(nullptr), -1);

  list.reset();
  EXPECT_EQ(list.size(), 0);
  list.collect_objects(err, 0);  // the selection
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.object_at(0), b);
  EXPECT_EQ(list.index_of(a), -1);
}

TEST_F(KXObjectArrayTest, NullHandleIsRefused) {
  kx_object_array list;
  kxerror err;
  list.add_object(err, nullptr);
  EXPECT_EQ(Describe(err), "RUZovededIzedodizu1/Strings/14508 kKXFileRelatedErrorMessageStrings.ydstrings|55|kx_object_array::add_object|h|NULL");
  EXPECT_EQ(list.size(), 0);
  KDObjectHandle a = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 0));
  list.add_object(err, a);
  EXPECT_TRUE(err.is_ok());
  list.add_object(err, a);
  EXPECT_EQ(list.size(), 2);
  EXPECT_EQ(list.index_of(a), 0);
  // While the list's own error holds an error the list does not grow.
  list.list_error().set(kKXErrors, 3);
  list.add_object(err, a);
  EXPECT_TRUE(err.is_error(TXString(kKXErrors), 10));
  EXPECT_EQ(list.size(), 2);
}

}  // namespace
}  // namespace kxtest
