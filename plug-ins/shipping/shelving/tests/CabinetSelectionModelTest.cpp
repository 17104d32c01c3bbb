// The cabinet sets of the material manager: the selected cabinets, else the
// active layer's, else the document's; later sets filled on first use only,
// and the materials of a set merged.
#include "../source/cabinet/CabinetSelectionModel.h"
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;

namespace {

// Checks the cabinet sets at two depths. FixedSets feeds hand-made lists to the base class, so
// level, lookup and lazy filling are tested without a selection; the fixture places real objects
// for YDCabinetSelectionModel to find. Its record formats are defined in SetUp before a test
// places an object. Cabinets whose materials are collected first get a FurnitureModel saved into
// them, because CollectMaterials receives just handles.
class CabinetSelectionModelTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* kind : {kCabinetName, "RJ KX Shelf"})
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(kind), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
  }
  // Without a container the object goes on the active layer. The id is padded to three digits,
  // which completes the twelve-digit last group of the identity (7 ends in 007), so ids should
  // stay within 0 to 999 and differ within a test.
  KDObjectHandle Place(const char* kind, int id, KDObjectHandle container = nullptr) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    char text[64];
    std::snprintf(text, sizeof text, "{CAB00000-0000-0000-0000-000000000%03d}", id);
    ObjectWithID(h, TXString(text)).SaveIdentity();
    return h;
  }
  // Sets the flag directly on the host's record of the object; a selection model built afterwards
  // reads it.
  void Select(KDObjectHandle h) { doc().Change(ydhost::Document::IdOf(h)).selected = true; }
};

// The list logic alone, over sets a test fills.
struct FixedSets : CabinetSelectionModel {
  // What the Fill methods copy from. A test may change these after a fill to see whether the model
  // still holds its earlier copy.
  std::vector<KDObjectHandle> first, second, third;
  int secondFills = 0;
  void CollectMaterials(const std::vector<KDObjectHandle>&, ConstructionGroupMaterials&, MaterialSetReference&) override {}
  void FillFirst() override { fFirst = first; }
  void FillSecond() override {
    // Counts calls, not copies: it goes up even when the set is already filled and the guard below
    // skips the assignment.
    ++secondFills;
    if (fSecond.empty()) fSecond = second;
  }
  void FillThird() override {
    if (fThird.empty()) fThird = third;
  }
};

}  // namespace

TEST_F(CabinetSelectionModelTest, LevelsAndSetsFollowTheFirstSetThatHasCabinets) {
  KDObjectHandle a = NewObjectOfType(11), b = NewObjectOfType(11);
  FixedSets onlyThird;
  onlyThird.third = {a};
  onlyThird.Fill();
  // Level 1 stands for the third set, 2 for the second and 3 for the first, while GetCabinets
  // numbers them the other way: 0 first, 1 second, 2 third.
  EXPECT_EQ(onlyThird.SelectionLevel(), 1);
  EXPECT_TRUE(onlyThird.HasAny());
  EXPECT_FALSE(onlyThird.HasSecondOrFirst());
  // Starts with a handle in it, so the empty result below proves that GetCabinets replaces the
  // list instead of appending to it.
  std::vector<KDObjectHandle> out{b};
  onlyThird.GetCabinets(3, out);  // any other kind: the (empty) first set
  EXPECT_TRUE(out.empty());
  onlyThird.GetCabinets(2, out);
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{a}));

  FixedSets withFirst;
  withFirst.first = {a};
  withFirst.second = {a, b};
  withFirst.Fill();
  EXPECT_EQ(withFirst.SelectionLevel(), 3);
  EXPECT_EQ(withFirst.secondFills, 0);  // not needed yet
  withFirst.GetCabinets(1, out);
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{a, b}));
  // A second copy would now give {b}; the unchanged {a, b} shows that the stored set is reused.
  withFirst.second = {b};
  withFirst.GetCabinets(1, out);  // filled once, kept
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{a, b}));

  FixedSets none;
  none.Fill();
  EXPECT_FALSE(none.HasAny());
  // Level 1 is also the answer when all sets are empty, so HasAny is what tells this case from a
  // filled third set.
  EXPECT_EQ(none.SelectionLevel(), 1);
}

TEST_F(CabinetSelectionModelTest, TheHostsSelectionGivesTheCabinetSets) {
  const KDObjectHandle first = Place(kCabinetName, 1), second = Place(kCabinetName, 2);
  const KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, group, gSDK->GetActiveLayer());
  // Inside a group, this cabinet is missing from the layer's set (kind 1) but present in the
  // document's (kind 2).
  const KDObjectHandle grouped = Place(kCabinetName, 3, group);
  const KDObjectHandle shelf = Place("RJ KX Shelf", 4);
  Select(second);
  Select(shelf);  // not a cabinet
  YDCabinetSelectionModel selected;
  EXPECT_EQ(selected.SelectionLevel(), 3);
  std::vector<KDObjectHandle> out;
  selected.GetCabinets(0, out);
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{second}));
  selected.GetCabinets(1, out);
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{first, second}));
  selected.GetCabinets(2, out);
  EXPECT_EQ(out, (std::vector<KDObjectHandle>{first, second, grouped}));

  doc().Change(ydhost::Document::IdOf(second)).selected = false;
  doc().Change(ydhost::Document::IdOf(shelf)).selected = false;
  // A new model is built after the deselection. With no cabinet selected, the level drops from 3
  // to 2, the active layer's set.
  YDCabinetSelectionModel layer;
  EXPECT_EQ(layer.SelectionLevel(), 2);
  EXPECT_TRUE(layer.HasSecondOrFirst());
}

// Only the groups the cabinet's parts use are collected: a scribe switched
// off brings no scribe group, one switched on does.
TEST_F(CabinetSelectionModelTest, OnlyTheGroupsTheCabinetsPartsUseAreCollected) {
  for (bool scribe : {false, true}) {
    SCOPED_TRACE(scribe ? "scribe on" : "scribe off");
    // Both passes share one document, so each places its own cabinet under its own id.
    const KDObjectHandle h = Place(kCabinetName, scribe ? 5 : 4);
    FurnitureModel model(600, 720, 560);
    model.GetScribeModel()->SetEnabled(scribe);
    CabinetPluginObject object(h);
    model.SaveToObject(object);
    YDCabinetSelectionModel selection;
    ConstructionGroupMaterials materials;
    MaterialSetReference set;
    selection.CollectMaterials({h}, materials, set);
    // The control: this group is found in both passes, so a missing scribe group can't come from
    // an empty collection.
    EXPECT_TRUE(materials.Contains(ConstructionGroup::SideStile));
    EXPECT_EQ(materials.Contains(ConstructionGroup::Scribe), scribe);
  }
}

TEST_F(CabinetSelectionModelTest, TheMaterialsOfASetAreMerged) {
  const KDObjectHandle a = Place(kCabinetName, 1), b = Place(kCabinetName, 2);
  // Equal thickness, different board names: the name is what sets the two apart.
  Material oak(19.0), ash(19.0);
  oak.Details().boardName = TXString("Oak 19");
  ash.Details().boardName = TXString("Ash 19");
  for (KDObjectHandle h : {a, b}) {
    FurnitureModel model(600, 720, 560);
    model.SetBoxCount(0, 2);  // a shelf, so that the shelves' group is in use
    // The shelves differ between the cabinets while the backs agree, giving one group that
    // conflicts and one that merges cleanly.
    model.SetPartMaterial(ConstructionGroup::Shelf, h == a ? oak : ash);
    model.SetPartMaterial(ConstructionGroup::Back, oak);
    model.SetMaterialSetName(TXString(h == a ? "Kitchen" : "Office"));
    CabinetPluginObject object(h);
    model.SaveToObject(object);
  }
  YDCabinetSelectionModel selection;
  ConstructionGroupMaterials materials;
  MaterialSetReference set;
  selection.CollectMaterials({a, b}, materials, set);
  ASSERT_TRUE(materials.Contains(ConstructionGroup::Shelf));
  // Oak 19 and Ash 19 disagree, so the merged name becomes "-"; the back, Oak 19 in both, keeps
  // its name.
  EXPECT_EQ(materials.at(ConstructionGroup::Shelf).Details().boardName.GetStdString(), "-");
  EXPECT_EQ(materials.at(ConstructionGroup::Back).Details().boardName.GetStdString(), "Oak 19");
  // Kitchen and Office differ, so the set reference reports mixed rather than either name.
  EXPECT_TRUE(set.IsMixed());
}
