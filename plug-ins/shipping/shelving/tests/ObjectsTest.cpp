// Handle lists, the selection and the undo scope, and the object kinds with
// the searches down and up the document's containers.
#include <cmath>
#include <sstream>
#include <type_traits>

#include "Objects.h"
#include "ShelvingFixture.h"
#include "Win32Window.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;

namespace {
class KindsTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* name : {kCabinetName, kDrawerName, kCustomPartName, kDrillingName, kMiterName})
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(name), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
  }
  KDObjectHandle Make(const char* name) {
    return YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  }
  KDObjectHandle Group(std::vector<KDObjectHandle> members) {
    KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    for (KDObjectHandle m : members) JD_AddObjectToContainer(gHostCallBack, m, g);
    return g;
  }
};
KDObjectHandle H(uintptr_t v) { return reinterpret_cast<KDObjectHandle>(v); }
}  // namespace

TEST_F(ShelvingTest, HandleListOperations) {
  KDObjectHandles list({H(0x20), H(0x10), H(0x20)});
  list.SortUnique();
  EXPECT_EQ(list, KDObjectHandles({H(0x10), H(0x20)}));
  EXPECT_EQ(SymmetricDifferenceOfHandles({{H(1), H(2)}}, {{H(2), H(3)}}), KDObjectHandles({H(1), H(3)}));
  EXPECT_TRUE(SymmetricDifferenceOfHandles(list, list).empty());
  EXPECT_EQ(SymmetricDifferenceOfHandles({{H(5), H(1)}}, {}), KDObjectHandles({H(1), H(5)}));
  KDObjectHandles three({H(1), H(2), H(3)});
  EXPECT_EQ(three.RemoveAt(3), nullptr);
  EXPECT_EQ(three.size(), 3u);
  EXPECT_EQ(three.RemoveAt(1), H(2));
  EXPECT_EQ(three, KDObjectHandles({H(1), H(3)}));
  std::ostringstream two, none;
  three.Dump(two);
  KDObjectHandles().Dump(none);
  EXPECT_EQ(two.str(), "KDObjectHandles(0x1, 0x3)");
  EXPECT_EQ(none.str(), "KDObjectHandles()");
  // Handles that differ only above their low 32 bits read apart.
  std::ostringstream wide;
  KDObjectHandles({H(uintptr_t(0x100000001ull)), H(uintptr_t(0x200000001ull))}).Dump(wide);
  EXPECT_EQ(wide.str(), "KDObjectHandles(0x100000001, 0x200000001)");
  static_assert(std::is_base_of_v<RJVector<KDObjectHandle>, KDObjectHandles>);
  three.AssignSingle(H(9));
  EXPECT_EQ(three, KDObjectHandles({H(9)}));
  EXPECT_TRUE(three.ContainsHandle(H(9)));
  three.ClearHandles();
  EXPECT_TRUE(three.empty());
}

TEST_F(ShelvingTest, SelectionSnapshotAndReselect) {
  EXPECT_TRUE(YDSelection().empty());
  EXPECT_FALSE(AnySelected());
  KDObjectHandle a = NewOwner(), b = NewOwner();
  NewOwner();
  JD_SetObjectSelected(gHostCallBack, a, true);
  JD_SetObjectSelected(gHostCallBack, b, true);
  YDSelection selection;
  EXPECT_EQ(selection, KDObjectHandles({a, b}));
  EXPECT_TRUE(AnySelected());
  JD_SetObjectSelected(gHostCallBack, b, false);
  EXPECT_EQ(selection.size(), 2u);  // a snapshot
  selection.ReselectAll();
  EXPECT_EQ(YDSelection(), KDObjectHandles({a, b}));
  KDObjectHandles handles;
  PluginObjectList ids = IdentitiesOf(std::vector<KDObjectHandle>{b, a});
  handles.HandlesOfObjects(ids);
  EXPECT_EQ(handles, KDObjectHandles({b, a}));
  DeleteIdentities(ids);
}

TEST_F(ShelvingTest, UndoScopeMakesOneStep) {
  size_t depth = doc().UndoDepth();
  KDObjectHandle a, b;
  {
    UndoEventScope scope(1, TXString("Two Loci"));
    a = NewOwner();
    b = NewOwner();
  }
  EXPECT_EQ(doc().UndoDepth(), depth + 1);
  ASSERT_TRUE(doc().Undo());
  EXPECT_FALSE(doc().IsValid(a));
  EXPECT_FALSE(doc().IsValid(b));
}

TEST_F(KindsTest, KindsByUniversalName) {
  KDObjectHandle cabinet = Make(kCabinetName), drawer = Make(kDrawerName), drill = Make(kDrillingName);
  KDObjectHandle miter = Make(kMiterName), part = Make(kCustomPartName), locus = NewOwner();
  EXPECT_TRUE(IsCabinet(cabinet));
  EXPECT_FALSE(IsCabinet(drawer));
  EXPECT_FALSE(IsCabinet(locus));
  EXPECT_FALSE(IsCabinet(nullptr));
  EXPECT_TRUE(HasUniversalName(cabinet, TXString("rj cabinet")));
  EXPECT_TRUE(IsDrawer(drawer));
  EXPECT_TRUE(IsMachining(drill));
  EXPECT_TRUE(IsMachining(miter));
  EXPECT_FALSE(IsMachining(part));
  EXPECT_TRUE(IsMachiningByKind(miter));
  EXPECT_TRUE(IsCustomPartOrMachining(part));
  EXPECT_TRUE(IsCustomPartMachiningOrCabinet(cabinet));
  EXPECT_FALSE(IsCustomPartOrMachining(cabinet));
  KDObjectHandles all({locus, cabinet, drawer, cabinet}), cabinets;
  all.CabinetsOf(cabinets);
  EXPECT_EQ(cabinets, KDObjectHandles({cabinet, cabinet}));
  JD_SetObjectSelected(gHostCallBack, cabinet, true);
  JD_SetObjectSelected(gHostCallBack, locus, true);
  EXPECT_EQ(SelectedCabinets(), KDObjectHandles({cabinet}));
  EXPECT_EQ(YDSelection().FindFirstWithUniversalName(TXString(kCabinetName)), cabinet);
  EXPECT_EQ(YDSelection().FindFirstWithUniversalName(TXString(kDrawerName)), nullptr);
}

TEST_F(KindsTest, SearchesDownAndUp) {
  KDObjectHandle inner = Make(kDrawerName), part = Make(kCustomPartName);
  KDObjectHandle drawer = Make(kDrawerName), cabinet = Make(kCabinetName);
  JD_AddObjectToContainer(gHostCallBack, inner, drawer);
  KDObjectHandle outer = Group({drawer, part});
  KDObjectHandles found;
  ObjectFinder(outer).FindByUniversalName(TXString(kDrawerName), found);
  EXPECT_EQ(found, KDObjectHandles({drawer}));  // not the drawer nested in it
  found.clear();
  ObjectFinder(drawer).FindByUniversalName(TXString(kDrawerName), found);
  EXPECT_EQ(found, KDObjectHandles({drawer}));
  found.clear();
  ObjectFinder(outer).FindByUniversalName({TXString(kCustomPartName), TXString(kDrawerName)}, found);
  EXPECT_EQ(found, KDObjectHandles({part, drawer}));
  found.clear();
  ObjectFinder(outer).FindByRecordName(TXString(kCustomPartName), found);
  EXPECT_EQ(found, KDObjectHandles({part}));

  KDObjectHandle custom = Make(kCustomPartName);
  JD_AddObjectToContainer(gHostCallBack, custom, cabinet);
  Group({cabinet});
  EXPECT_EQ(FindEnclosingCabinet(custom), cabinet);
  EXPECT_FALSE(IsInsideDrawer(custom));
  EXPECT_TRUE(IsInsideCabinetOrDrawer(custom));
  EXPECT_EQ(FindEnclosingDrawer(inner), drawer);
  EXPECT_EQ(FindEnclosingCabinet(cabinet), nullptr);  // the object itself is never tested
}

TEST_F(ShelvingTest, SymbolDefinitionMembers) {
  KDObjectHandle top1 = NewOwner(), top2 = NewOwner();
  KDObjectHandle definition = JD_CreateSymbolDefinition(gHostCallBack, TXString("Handle"));
  ASSERT_TRUE(definition);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  KDObjectHandle member = NewOwner();
  JD_AddObjectToContainer(gHostCallBack, member, group);
  JD_AddObjectToContainer(gHostCallBack, group, definition);
  EXPECT_FALSE(IsInsideSymbolDefinition(top1));
  EXPECT_TRUE(IsInsideSymbolDefinition(member));
  EXPECT_TRUE(IsInsideSymbolDefinition(definition));
  KDObjectHandles list({top1, member, top2}), inside;
  list.HandlesInsideSymbolDefinitions(inside);
  EXPECT_EQ(inside, KDObjectHandles({member}));
  list.RemoveHandlesInsideSymbolDefinitions();
  EXPECT_EQ(list, KDObjectHandles({top1, top2}));
  EXPECT_EQ(KDObjectHandles({group, top1, group}).CountGroups(), 2u);
}

TEST_F(ShelvingTest, ModifierKeysAndGeometryHelpers) {
  EXPECT_FALSE(IsShiftDown());
  ydwin32::SetKeyDown(VK_SHIFT, true);
  EXPECT_TRUE(IsShiftDown());
  EXPECT_FALSE(IsControlDown());
  ydwin32::SetKeyDown(VK_SHIFT, false);
  YDFC::Math::YDRectangle2D box = BoundingRectangle({{1, 2, 0}, {-3, 5, 9}, {1 + 1e-15, -1, 0}});
  EXPECT_EQ(box.GetLeft(), -3);
  EXPECT_EQ(box.GetRight(), 1);
  EXPECT_EQ(box.GetTop(), 5);
  EXPECT_EQ(box.GetBottom(), -1);
  EXPECT_TRUE(BoundingRectangle({}).IsEmpty());
  EXPECT_TRUE(DirectionsParallel({0, 0, 1}, {0, 0, -1}));
  EXPECT_FALSE(DirectionsParallel({0, 0, 1}, {0, 1, 0}));
  // Every axis counts in the dot product.
  const double s = std::sqrt(0.5);
  struct Pair {
    YDFC::Math::YDPoint3D a, b;
    bool parallel;
  } pairs[] = {{{1, 0, 0}, {-1, 0, 0}, true}, {{0, 1, 0}, {0, 1, 0}, true},   {{s, s, 0}, {s, s, 0}, true},
               {{0, s, s}, {0, -s, -s}, true}, {{s, 0, s}, {s, 0, s}, true},  {{s, s, 0}, {s, -s, 0}, false}};
  for (const Pair& p : pairs)
    EXPECT_EQ(DirectionsParallel(p.a, p.b), p.parallel) << p.a.x << "," << p.a.y << "," << p.a.z;
  EXPECT_EQ(ClampedDot({1, 0, 0}, {1.0000001, 0, 0}), 1.0);
  EXPECT_TRUE(DefinitelyGreater(2, 1));
  EXPECT_FALSE(DefinitelyGreater(1 + 1e-15, 1));
  EXPECT_TRUE(DefinitelyLess(-1, 0));
}
