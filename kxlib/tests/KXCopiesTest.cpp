// Copies of symbol definitions, symbols and plug-in objects into groups,
// read back from the host: what each group holds and where it sits, the
// source left untouched, and locked members left out or deleted.
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcopies.h"
#include "kx/kxgeom2d.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

WorldPt P(double x, double y) { return kx_point(x, y); }

class KXCopiesTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  std::vector<KDObjectHandle> Members(KDObjectHandle c) {
    std::vector<KDObjectHandle> out;
    for (KDObjectHandle m = JD_FirstMemberObject(cb(), c); m; m = JD_NextObject(cb(), m)) out.push_back(m);
    return out;
  }
  // A definition with a line from (0, 0) to (4, 0) and a locked locus.
  KDObjectHandle Definition(bool lockAll = false) {
    KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString(lockAll ? "Locked" : "Sym"));
    KDObjectHandle line = JD_CreateLine(cb(), P(0, 0), P(4, 0));
    KDObjectHandle locus = JD_CreateLocus(cb(), P(1, 1));
    JD_AddObjectToContainer(cb(), line, def);
    JD_AddObjectToContainer(cb(), locus, def);
    JD_SetObjectLocked(cb(), locus, true);
    if (lockAll) JD_SetObjectLocked(cb(), line, true);
    return def;
  }
};

TEST_F(KXCopiesTest, DefinitionsWithAndWithoutLockedMembers) {
  KDObjectHandle def = Definition();
  KDObjectHandle all = kx_symbol_definition_to_group(cb(), def, false);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(all), 11);
  EXPECT_FALSE(JD_IsObjectSelected(cb(), all));
  EXPECT_EQ(Members(all).size(), 2u);
  KDObjectHandle unlocked = kx_symbol_definition_to_group(cb(), def, true);
  ASSERT_NE(unlocked, nullptr);
  ASSERT_EQ(Members(unlocked).size(), 1u);
  EXPECT_EQ(gSDK->GetObjectType(Members(unlocked)[0]), 2);
  // The source keeps both members, as they were.
  ASSERT_EQ(Members(def).size(), 2u);
  EXPECT_TRUE(JD_IsObjectLocked(cb(), Members(def)[1]));

  size_t before = Members(JD_GetActiveLayer(cb())).size();
  EXPECT_EQ(kx_symbol_definition_to_group(cb(), Definition(true), true), nullptr);
  // No empty group is left behind.
  EXPECT_EQ(Members(JD_GetActiveLayer(cb())).size(), before);
  EXPECT_EQ(kx_symbol_definition_to_group(cb(), JD_CreateLine(cb(), P(0, 0), P(1, 1)), false), nullptr);
  EXPECT_EQ(kx_symbol_definition_to_group(cb(), nullptr, false), nullptr);
}

TEST_F(KXCopiesTest, SymbolsArePlacedUnrotatedAtTheirInsertionPoint) {
  KDObjectHandle def = Definition();
  KDObjectHandle symbol = JD_PlaceSymbolByName(cb(), TXString("Sym"), P(10, 20), 30);
  ASSERT_NE(symbol, nullptr);
  KDObjectHandle group = kx_symbol_to_group(cb(), symbol);
  ASSERT_NE(group, nullptr);
  std::vector<KDObjectHandle> m = Members(group);
  ASSERT_EQ(m.size(), 2u);
  WorldPt a, b;
  JD_GetEndPoints(cb(), m[0], &a, &b);
  EXPECT_NEAR(a.x, 10, 1e-9);
  EXPECT_NEAR(a.y, 20, 1e-9);
  EXPECT_NEAR(b.x, 14, 1e-9);
  EXPECT_NEAR(b.y, 20, 1e-9);
  // The definition's own line is where it was.
  WorldPt c, d;
  JD_GetEndPoints(cb(), Members(def)[0], &c, &d);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(d.x, 4);
  EXPECT_EQ(kx_object_contents_to_group(cb(), JD_CreateLine(cb(), P(0, 0), P(1, 0)), true), nullptr);
  EXPECT_EQ(kx_parametric_to_group(cb(), symbol, true), nullptr);
}

TEST_F(KXCopiesTest, LockedMembersDeletedInOrder) {
  KDObjectHandle group = JD_CreateGroup(cb());
  std::vector<KDObjectHandle> lines;
  for (int i = 0; i < 5; ++i) {
    lines.push_back(JD_CreateLine(cb(), P(i, 0), P(i, 1)));
    JD_AddObjectToContainer(cb(), lines.back(), group);
  }
  for (int i : {0, 2, 4}) JD_SetObjectLocked(cb(), lines[size_t(i)], true);
  kx_delete_locked_members(group);
  EXPECT_EQ(Members(group), (std::vector<KDObjectHandle>{lines[1], lines[3]}));
  // Not a group: nothing happens.
  KDObjectHandle line = JD_CreateLine(cb(), P(0, 0), P(1, 0));
  JD_SetObjectLocked(cb(), line, true);
  kx_delete_locked_members(line);
  EXPECT_EQ(gSDK->GetObjectType(line), 2);
}

}  // namespace
}  // namespace kxtest
