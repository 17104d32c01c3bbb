// The fitting-group finders over nested host groups: enclosing groups by type
// and exclusion, the outermost one, the first one inside in pre-order, all of
// a type, and objects that carry the record without being host groups.
#include "ObjectCollectors.h"
#include "ShelvingFixture.h"
#include "StoredObjects.h"

using namespace Shelving;

namespace {

class ObjectCollectorsTest : public ShelvingTest {
 protected:
  // A host object of the type inside a container (0: the active layer).
  KDObjectHandle Make(int16_t type, KDObjectHandle container = nullptr) { return NewObjectOfType(type, container); }
  KDObjectHandle Group(KDObjectHandle container, int32_t fittingType = -1) {
    KDObjectHandle g = Make(11, container);
    if (fittingType >= 0) SaveFittingType(g, fittingType);
    return g;
  }
};

// Counts what it sees and is done after a number of visits.
class CountingCollector : public IObjectCollector {
 public:
  explicit CountingCollector(size_t enough) : fEnough(enough) {}
  void Visit(KDObjectHandle h) override { seen.push_back(h); }
  bool IsDone() override { return seen.size() >= fEnough; }
  std::vector<KDObjectHandle> seen;

 private:
  size_t fEnough;
};

TEST_F(ObjectCollectorsTest, EnclosingGroupsByTypeExclusionAndOutermost) {
  // outer B (type 20) > plain group > A (type 11) > part
  KDObjectHandle b = Group(nullptr, 20);
  KDObjectHandle plain = Group(b);
  KDObjectHandle a = Group(plain, 11);
  KDObjectHandle part = Make(2, a);
  EXPECT_EQ(FindEnclosingFittingGroup(part), a);
  EXPECT_EQ(FindEnclosingFittingGroupOfType(part, 20), b);
  EXPECT_EQ(FindEnclosingFittingGroupOfType(part, 12), nullptr);
  EXPECT_EQ(FindEnclosingFittingGroupExcluding(part, {11}), b);
  EXPECT_EQ(FindEnclosingFittingGroupExcluding(part, {11, 20}), nullptr);
  EXPECT_EQ(FindOutermostFittingGroup(part), b);
  EXPECT_EQ(FindOutermostFittingGroup(a), b);
  EXPECT_EQ(FindOutermostFittingGroup(b), nullptr);  // the object itself is never visited
  EXPECT_EQ(FindEnclosingFittingGroup(b), nullptr);

  // Only groups among the ancestors are visited, innermost first.
  CountingCollector all(100);
  VisitAncestors(part, all);
  EXPECT_EQ(all.seen, (std::vector<KDObjectHandle>{a, plain, b}));
  CountingCollector two(2);
  VisitAncestors(part, two);
  EXPECT_EQ(two.seen.size(), 2u);
}

TEST_F(ObjectCollectorsTest, TheRecordOnAnObjectThatIsNotAGroupFindsNothing) {
  KDObjectHandle g = Group(nullptr);
  KDObjectHandle locus = Make(17, g);  // not a host group, yet it carries the record
  SaveFittingType(locus, 11);
  KDObjectHandle inner = Make(11, g);
  KDObjectHandle part = Make(2, inner);
  EXPECT_EQ(FindFittingGroupInside(g), nullptr);
  EXPECT_TRUE(CollectFittingGroupsOfType(g, 11).empty());
  EXPECT_EQ(FindEnclosingFittingGroup(part), nullptr);
  FittingGroupFinder finder;
  finder.Visit(locus);
  EXPECT_EQ(finder.GetFound(), nullptr);
  EXPECT_FALSE(finder.IsDone());
}

TEST_F(ObjectCollectorsTest, InsideTheFirstMatchInPreOrderEndsTheWalk) {
  // top > [x (11) > [y (12)], z (12), w (11)]
  KDObjectHandle top = Group(nullptr);
  KDObjectHandle x = Group(top, 11);
  KDObjectHandle y = Group(x, 12);
  KDObjectHandle z = Group(top, 12);
  KDObjectHandle w = Group(top, 11);
  EXPECT_EQ(FindFittingGroupInside(top), x);
  EXPECT_EQ(FindFittingGroupOfTypeInside(top, 12), y);  // x's member before z
  EXPECT_EQ(CollectFittingGroupsOfType(top, 12), (std::vector<KDObjectHandle>{y, z}));
  EXPECT_EQ(CollectFittingGroupsOfType(top, 11), (std::vector<KDObjectHandle>{x, w}));

  CountingCollector all(100);
  VisitDescendants(top, all);
  EXPECT_EQ(all.seen, (std::vector<KDObjectHandle>{x, y, z, w}));  // groups before their members
  CountingCollector three(3);
  VisitDescendants(top, three);
  EXPECT_EQ(three.seen.size(), 3u);
  // Done on a group: the walk does not go into it.
  CountingCollector one(1);
  VisitDescendants(top, one);
  EXPECT_EQ(one.seen, (std::vector<KDObjectHandle>{x}));
  CountingCollector two(2);
  VisitDescendants(top, two);
  EXPECT_EQ(two.seen, (std::vector<KDObjectHandle>{x, y}));
  CountingCollector self(100);
  VisitSelfAndDescendants(top, self);
  EXPECT_EQ(self.seen.front(), top);
  EXPECT_EQ(self.seen.size(), 5u);
  CountingCollector members(100);
  VisitMembers(top, members);
  EXPECT_EQ(members.seen, (std::vector<KDObjectHandle>{x, z, w}));

  // The finder's own done test: a found group that matches.
  FittingGroupFinder twelve(12);
  twelve.Visit(x);
  EXPECT_FALSE(twelve.IsDone());
  twelve.Visit(z);
  EXPECT_TRUE(twelve.IsDone());
  twelve.Visit(y);
  EXPECT_EQ(twelve.GetFound(), z);  // a done finder keeps its group
}

TEST_F(ObjectCollectorsTest, ObjectsDirectlyInAType24Group) {
  KDObjectHandle g24 = Group(nullptr, 24);
  KDObjectHandle g11 = Group(nullptr, 11);
  KDObjectHandle in24 = Make(2, g24);
  KDObjectHandle deeper = Make(2, Group(g24));
  EXPECT_TRUE(IsInFittingGroupOfType24(in24));
  EXPECT_FALSE(IsInFittingGroupOfType24(deeper));
  EXPECT_FALSE(IsInFittingGroupOfType24(Make(2, g11)));
  EXPECT_FALSE(IsInFittingGroupOfType24(g24));
  EXPECT_FALSE(IsInFittingGroupOfType24(nullptr));
}

}  // namespace
