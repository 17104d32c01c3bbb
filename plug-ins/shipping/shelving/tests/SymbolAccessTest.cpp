// Symbol definitions, folders and the inspector on a document fixture.
#include "ModelSupport.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "SymbolAccess.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;

namespace {

// Drives the symbol inspector, the folder helper and the symbol definition object against
// definitions built through the SDK. MakeSymbol gives a test a named definition with one solid of
// known extents, and Drilling puts marker objects into that definition. An inspector is then
// pointed at the symbol by name, and its boxes and sizes are compared with the coordinates used to
// build it. The tests create their geometry before calling Inspect, and use a fresh inspector when
// the symbol has changed or another one is to be measured.
class SymbolAccessTest : public ShelvingTest {
 protected:
  // A symbol with a 40 x 60 x 120 block whose corner is at (10, -20, 5).
  KDObjectHandle MakeSymbol(const char* name) {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
    YDPolygon2D block;
    block.AddVertex(10, -20), block.AddVertex(50, -20), block.AddVertex(50, 40), block.AddVertex(10, 40);
    block.SetClosed(true);
    // The solid runs from z = 5 up by 120, so the top that the tests expect is 125, not 120.
    YDFC::YDObjects::YDExtrudeObj solid(block, 5, 120);
    gSDK->AddObjectToContainer(solid.GetHandle(), def);
    return def;
  }
  KDObjectHandle Drilling(KDObjectHandle def, double x, double y) {
    // The drilling type and its Depth field are set up on the first call only; a second marker in
    // the same test reuses them. GoogleTest builds a new fixture object for each test, so the flag
    // starts false every time.
    if (!fDrillingDefined)
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(kDrillingName), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Depth"), 10);
    fDrillingDefined = true;
    KDObjectHandle d = YDParametricObj(TXString(kDrillingName), YDPoint2D(x, y), 0).GetHandle();
    gSDK->AddObjectToContainer(d, def);
    return d;
  }
  bool fDrillingDefined = false;
};

TEST_F(SymbolAccessTest, TheInspectorMeasuresASymbolAndItsDrillings) {
  MakeSymbol("Fitting");
  YDSymbolInspector inspector;
  // Before Inspect the drilling box is empty, which is different from the zero-sized box that a
  // single marker gives.
  EXPECT_TRUE(inspector.GetDrillingBox().IsEmpty());
  inspector.Inspect(TXString("Fitting"));
  const SymbolBox box = inspector.GetBox();
  EXPECT_DOUBLE_EQ(box.minX, 10);
  EXPECT_DOUBLE_EQ(box.maxY, 40);
  EXPECT_DOUBLE_EQ(box.minZ, 5);
  EXPECT_DOUBLE_EQ(box.maxZ, 125);
  EXPECT_DOUBLE_EQ(inspector.GetSize().x, 40);
  EXPECT_DOUBLE_EQ(inspector.GetSize().z, 120);
  EXPECT_FALSE(inspector.HasDrillings());
  EXPECT_DOUBLE_EQ(inspector.GetDrillingSize().x, 0);

  // A name that is no symbol changes nothing.
  YDSymbolInspector other;
  other.Inspect(TXString("Nothing"));
  EXPECT_DOUBLE_EQ(other.GetSize().x, 0);
  EXPECT_TRUE(other.GetDrillingBox().IsEmpty());
  // Here the name does belong to an object, but not to a symbol definition, so finding the name is
  // not enough for the inspector to measure it.
  KDObjectHandle locus = NewOwner();
  JD_SetObjectName(gHostCallBack, locus, TXString("Not a symbol"));
  other.Inspect(TXString("Not a symbol"));
  EXPECT_DOUBLE_EQ(other.GetSize().y, 0);
}

TEST_F(SymbolAccessTest, TheInspectorTellsPlanOnlySymbolsAndTheirPlanExtents) {
  MakeSymbol("Solid");
  KDObjectHandle flat = gSDK->CreateSymbolDefinition(TXString("Flat"));
  YDPolygon2D outline;
  outline.AddVertex(-15, 5), outline.AddVertex(15, 5), outline.AddVertex(15, 85), outline.AddVertex(-15, 85);
  outline.SetClosed(true);
  gSDK->AddObjectToContainer(YDFC::YDObjects::YDPolygon2DObj(outline).GetHandle(), flat);

  YDSymbolInspector solid, plan, none;
  solid.Inspect(TXString("Solid"));
  plan.Inspect(TXString("Flat"));
  none.Inspect(TXString("Nothing"));
  EXPECT_TRUE(solid.Has3D());
  EXPECT_FALSE(plan.Has3D());
  // Has3D is false both for a plan-only symbol and for a name that was not found; of the two, only
  // the plan-only symbol has a plan size.
  EXPECT_FALSE(none.Has3D());
  // A symbol with nothing but a solid still has plan extents, taken from the block: 50 - 10 = 40
  // by 40 - (-20) = 60.
  EXPECT_DOUBLE_EQ(solid.Get2DSize().x, 40);
  EXPECT_DOUBLE_EQ(solid.Get2DSize().y, 60);
  EXPECT_DOUBLE_EQ(plan.Get2DSize().x, 30);
  EXPECT_DOUBLE_EQ(plan.Get2DSize().y, 80);
  EXPECT_DOUBLE_EQ(plan.Get2DSize().z, 0);
  EXPECT_DOUBLE_EQ(none.Get2DSize().x, 0);
}

TEST_F(SymbolAccessTest, DrillingMarkersGiveTheDrillingBox) {
  KDObjectHandle def = MakeSymbol("Hinge");
  Drilling(def, 20, 30);
  YDSymbolInspector one;
  one.Inspect(TXString("Hinge"));
  EXPECT_TRUE(one.HasDrillings());
  EXPECT_DOUBLE_EQ(one.GetDrillingSize().x, 0);  // a single marker is a point
  EXPECT_DOUBLE_EQ(one.GetDrillingBox().minX, 20);
  // This marker lies at x = 52, beyond the block's edge at 50. The drilling box follows the
  // markers alone: 52 - 20 = 32 wide and 30 - 10 = 20 deep.
  Drilling(def, 52, 10);
  YDSymbolInspector two;
  two.Inspect(TXString("Hinge"));
  EXPECT_DOUBLE_EQ(two.GetDrillingSize().x, 32);
  EXPECT_DOUBLE_EQ(two.GetDrillingSize().y, 20);
  EXPECT_DOUBLE_EQ(two.GetDrillingSize().z, 0);
}

TEST_F(SymbolAccessTest, RotatedCopiesGetNamesOfTheirOwn) {
  MakeSymbol("Knob");
  YDSymbolInspector inspector;
  inspector.Inspect(TXString("Knob"));
  // Two copies with the same angle must not share a name, or the second would clash with the first
  // in the document.
  const TXString a = inspector.CreateRotatedCopy(90), b = inspector.CreateRotatedCopy(90);
  EXPECT_EQ(a.GetLength(), 36u);
  EXPECT_NE(a, b);
  // Find gives a negative index when the character is absent, so the name carries no opening
  // brace.
  EXPECT_LT(a.Find('{'), 0);
  EXPECT_TRUE(YDIsSymbolDefObj().IsSymbolDefinition(a));
  // The null test never looks into the document.
  EXPECT_FALSE(SymbolDefObjNull().IsSymbolDefinition(a));
  YDSymbolInspector turned;
  turned.Inspect(a);
  // Turned by -90 about the origin: x 10..50, y -20..40 become x -20..40, y -50..-10.
  EXPECT_NEAR(turned.GetBox().minX, -20, 1e-9);
  // The top edge comes from the block's smallest x: the corner (10, 40) lands on (40, -10). A turn
  // the other way would give 50 here, so this fixes the direction for an argument of 90.
  EXPECT_NEAR(turned.GetBox().maxY, -10, 1e-9);
  EXPECT_NEAR(turned.GetBox().maxZ, 125, 1e-9);
  EXPECT_EQ(TemporaryNameText().GetLength(), 36u);
}

TEST_F(SymbolAccessTest, FoldersAreListedSortedWithoutTheTemporaryRoot) {
  YDSymbolFolders folders;
  ASSERT_TRUE(folders.CreateFolder(TXString("Legs")));
  ASSERT_TRUE(folders.CreateFolder(TXString("handles")));
  ASSERT_TRUE(folders.CreateFolder(TXString("BRANTWICK")));
  ASSERT_TRUE(folders.CreateFolderIn(TXString("Brass"), TXString("handles")));
  ASSERT_TRUE(folders.CreateFolderIn(TXString("Antique"), TXString("handles")));
  // An unknown parent does not make the call fail; the folder lands at the top level, where the
  // list below finds it.
  KDObjectHandle loose = folders.CreateFolderIn(TXString("Loose"), TXString("No such parent"));
  ASSERT_TRUE(loose);
  MakeSymbol("Not a folder");
  TXStringArray top;
  folders.GetTopLevelFolderNames(top);
  // Five folders and a symbol were made besides Loose, yet three names come back: BRANTWICK, the
  // two subfolders and the symbol are left out.
  ASSERT_EQ(top.GetSize(), 3u);
  // The order ignores case; by character code the capital L of Legs would come before the small h.
  EXPECT_EQ(top[0], TXString("handles"));
  EXPECT_EQ(top[1], TXString("Legs"));
  EXPECT_EQ(top[2], TXString("Loose"));
  TXStringArray inside;
  folders.GetSubfolderNames(TXString("handles"), inside);
  ASSERT_EQ(inside.GetSize(), 2u);
  EXPECT_EQ(inside[0], TXString("Antique"));
  TXStringArray unknown;
  // An unknown parent lists the top level, the same fallback as in CreateFolderIn, so a caller
  // cannot take a filled list as proof that the folder exists.
  folders.GetSubfolderNames(TXString("Nowhere"), unknown);
  EXPECT_EQ(unknown.GetSize(), 3u);
  EXPECT_TRUE(YDSymbolFolder().IsSymbolFolder(loose));
  EXPECT_FALSE(YDSymbolFolder().IsSymbolFolder(nullptr));
}

TEST_F(SymbolAccessTest, SymbolDefinitionObjectsInitDeleteAndGiveTheirFirstMember) {
  MakeSymbol("Existing");
  YDSymbolDefObject existing;
  existing.Init(TXString("Existing"));
  EXPECT_EQ(existing.GetHandle(), gSDK->GetNamedObject(TXString("Existing")));
  EXPECT_TRUE(existing.GetFirstMember());
  YDSymbolDefObject fresh;
  // Init creates the definition when the name is free, whereas above it took the one already
  // there. The new definition has no members.
  fresh.Init(TXString("Fresh"));
  ASSERT_TRUE(gSDK->GetNamedObject(TXString("Fresh")));
  EXPECT_FALSE(fresh.GetFirstMember());
  fresh.Delete();
  EXPECT_FALSE(gSDK->GetNamedObject(TXString("Fresh")));
  // Delete also clears the object's own handle, so it does not keep pointing at the removed
  // definition.
  EXPECT_FALSE(fresh.GetHandle());
}

}  // namespace
