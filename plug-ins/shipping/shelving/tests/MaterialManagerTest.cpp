// The material manager's slot access (with and without the catalogue), its
// working model, the per-group materials merged over several furniture
// models, the texture pull-down, search and replace of material names, the
// save dialog run by the scripted user, the document's textures and the
// material sets of the two library folders.
#include <filesystem>
#include <fstream>

#include "CodeLayoutDialog.h"
#include "ConstructionGroupMaterials.h"
#include "DocumentTextures.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "HostRoutines.h"
#include "ModelSupport.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "MaterialSaveDialog.h"
#include "MaterialSets.h"
#include "Objects.h"
#include "SearchAndReplace.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"
#include "TexturePopup.h"
#include "ydhost/Companions.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"

using namespace Shelving;
namespace companions = ydhost::companions;

namespace {

// Adds a helper to the shelving fixture for filling the material catalogue. The search and
// material set fixtures build on it, so their tests can register catalogue entries the same way.
class MaterialManagerTest : public ShelvingTest {
 protected:
  // Catalogue entries "thickness|texture" of a kind (board, covering,
  // finishing, edge).
  void Catalogue(const std::string& kind, const std::string& name, const std::string& entry) {
    // Without this switch the catalogue counts as absent and look-ups change nothing, so a test
    // that needs the absent case must run it before its first call here. In the entry "19|OakTex"
    // the thickness is 19 and the texture OakTex; the thickness may be empty, as in "|OilTex".
    companions::Enable(host(), "MaterialCatalogue");
    companions::SetAnswer(host(), "MaterialCatalogue." + kind + "." + name, entry);
  }
};

// Converts to std::string so the expectations compare with plain literals and print readable text
// when they fail.
std::string S(const TXString& t) { return t.GetStdString(); }

// A material in which the names and the thicknesses differ from field to field, so an access that
// reaches the wrong field shows up as a wrong value. Many tests rely on these exact values, for
// instance on "Oak 19" and 19.0; changing one here changes what they search for or expect.
Material Sample() {
  Material m(19.0);
  MaterialDetails& d = m.Details();
  d.boardName = TXString("Oak 19");
  d.covering1Name = TXString("Veneer");
  d.covering1Thickness = 0.6;
  d.covering2Name = TXString("Laminate");
  d.covering2Thickness = 0.8;
  d.finishing1 = TXString("Oil");
  d.finishing2 = TXString("Wax");
  d.finishing3 = TXString("Lacquer");
  d.note = TXString("Front side");
  // The four entries differ in name and thickness on purpose: the edge slot reads the first one
  // (ABS, 2.0) and writes to all, which equal entries could not show. The third is called "Oak"
  // like the board, which also matters to the searches below.
  d.edges = EdgeMaterialList{{TXString("ABS"), 2.0, 1.0}, {TXString("PVC"), 1.0, 1.0},
                             {TXString("Oak"), 0.5, 0.0}, {TXString("Birch"), 3.0, 1.0}};
  // Each texture entry is named after its own index, so "T3" read through a slot proves that entry
  // 3 was reached. Mode 2 is the kind the pull-down gives to a named texture.
  for (int i = 0; i < MaterialTextures::kSlots; ++i) {
    m.Textures().Slot(i).mode = 2;
    m.Textures().Slot(i).name = TXString("T") + TXString::FromInt64(i);
  }
  return m;
}

// Every slot reads and writes its own fields: name, thickness, the texture
// entry of its number; the others stay.
TEST_F(MaterialManagerTest, EachSlotReachesItsOwnFields) {
  // One row for each slot: what it reads from the sample, and whether a written thickness is kept.
  struct Case {
    MaterialSlot slot;
    const char* name;
    double thickness;  // as read from the sample
    int textureEntry;  // -1: none
    bool keepsThickness;
  };
  // The texture entries do not follow the order of the slots: the edge uses entry 3, between the
  // coverings (1 and 2) and the finishings (4 to 6). The note has none, so its row holds -1.
  const Case cases[] = {
      {MaterialSlot::Board, "Oak 19", 19.0, 0, true},      {MaterialSlot::Covering1, "Veneer", 0.6, 1, true},
      {MaterialSlot::Covering2, "Laminate", 0.8, 2, true}, {MaterialSlot::Finishing1, "Oil", 0.0, 4, false},
      {MaterialSlot::Finishing2, "Wax", 0.0, 5, false},    {MaterialSlot::Finishing3, "Lacquer", 0.0, 6, false},
      {MaterialSlot::Edge, "ABS", 2.0, 3, true},           {MaterialSlot::Note, "Front side", 0.0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material m = Sample();
    // Copied before anything is written through the access, since the writes go to m itself; the
    // name comparison at the end needs the untouched values.
    const Material before = m;
    auto access = MakeMaterialAccess(c.slot);
    access->Attach(m);
    EXPECT_EQ(S(access->GetMaterialName()), c.name);
    EXPECT_DOUBLE_EQ(access->GetThickness(), c.thickness);
    if (c.textureEntry >= 0) {
      EXPECT_EQ(S(access->GetTextureName()), "T" + std::to_string(c.textureEntry));
      EXPECT_EQ(access->GetTextureKind(), 2);
    } else {
      EXPECT_EQ(S(access->GetTextureName()), "");
      // The note reads an empty texture name but still reports kind 2, so a kind of 2 alone does
      // not mean that the slot has a texture.
      EXPECT_EQ(access->GetTextureKind(), 2);
    }
    // All four setters run on every slot, including those without a thickness or a texture. There
    // the write must vanish without reaching a neighbour's field.
    access->SetMaterialName(TXString("New"));
    access->SetThickness(5.0);
    access->SetTextureName(TXString("Other"));
    access->SetTextureKind(1);
    EXPECT_EQ(S(access->GetMaterialName()), "New");
    // Finishings and the note have no thickness: they read 0 before and after the 5.0 is written.
    // Board, coverings and edge give the 5.0 back.
    EXPECT_DOUBLE_EQ(access->GetThickness(), c.keepsThickness ? 5.0 : 0.0);
    // Only this slot's texture entry changed.
    for (int i = 0; i < MaterialTextures::kSlots; ++i) {
      // For the note, textureEntry is -1 and matches no index, so all entries must still hold
      // their "T" names and mode 2. For the second covering, entry 2 alone turns into "Other" with
      // mode 1.
      const bool mine = i == c.textureEntry;
      EXPECT_EQ(S(m.Textures().Slot(i).name), mine ? "Other" : "T" + std::to_string(i)) << i;
      EXPECT_EQ(m.Textures().Slot(i).mode, mine ? 1 : 2) << i;
    }
    // Only this slot's name changed.
    int changedNames = 0;
    const MaterialDetails& a = m.Details();
    const MaterialDetails& b = before.Details();
    // The pairs hold pointers, so the fields of both materials are compared in place. The seven
    // names here and the edge name below cover the eight slots, and exactly one of them may
    // differ.
    for (auto [x, y] : {std::pair{&a.boardName, &b.boardName}, std::pair{&a.covering1Name, &b.covering1Name},
                        std::pair{&a.covering2Name, &b.covering2Name}, std::pair{&a.finishing1, &b.finishing1},
                        std::pair{&a.finishing2, &b.finishing2}, std::pair{&a.finishing3, &b.finishing3},
                        std::pair{&a.note, &b.note}})
      changedNames += *x != *y;
    // One edge entry stands for the slot. A written edge name goes into all four entries, so
    // counting them one by one would give 4 where the test expects 1.
    changedNames += a.edges.front().name != b.edges.front().name;
    EXPECT_EQ(changedNames, 1);
  }
}

TEST_F(MaterialManagerTest, TwoAccessesOnOneMaterialSeeEachOthersChanges) {
  Material m = Sample();
  // Both board accesses are attached to the same material and keep no values of their own: a name
  // written through the first is read at once through the second.
  BoardMaterialAccess first, second;
  Covering1MaterialAccess covering;
  first.Attach(m);
  second.Attach(m);
  covering.Attach(m);
  first.SetMaterialName(TXString("Beech"));
  EXPECT_EQ(S(second.GetMaterialName()), "Beech");
  EXPECT_EQ(S(covering.GetMaterialName()), "Veneer");
  // The two coverings lie side by side in the details; the written 2.0 must land in the second and
  // leave the first at 0.6.
  Covering2MaterialAccess c2;
  c2.Attach(m);
  c2.SetThickness(2.0);
  EXPECT_DOUBLE_EQ(c2.GetThickness(), 2.0);
  EXPECT_DOUBLE_EQ(m.Details().covering1Thickness, 0.6);
}

TEST_F(MaterialManagerTest, EdgesShareOneMaterial) {
  Material m = Sample();
  EdgeMaterialAccess edge;
  edge.Attach(m);
  const EdgeMaterialList before = m.Details().edges;
  // Preconditions of the test: with a single entry, or with equal first entries, copying the first
  // over the rest would change nothing that could be checked.
  ASSERT_GT(before.size(), 1u);
  ASSERT_NE(before[0].thickness, before[1].thickness);
  ASSERT_NE(S(before[0].name), S(before[1].name));
  // A written name makes every entry a copy of the first with that name.
  edge.SetMaterialName(TXString("E"));
  // The third entry shows it best: it was Oak with 0.5 and 0.0, and now reads E with 2.0 and 1.0,
  // the first entry's values.
  for (size_t i = 0; i < before.size(); ++i) {
    const EdgeMaterial& e = m.Details().edges[i];
    EXPECT_EQ(S(e.name), "E");
    EXPECT_DOUBLE_EQ(e.thickness, before[0].thickness) << i;
    EXPECT_DOUBLE_EQ(e.secondValue, before[0].secondValue) << i;
  }
  // A written thickness gives every entry the first name, that thickness and
  // the second value 0.
  m.Details().edges[1].name = TXString("Other");
  // With one name and one second value knocked out of line, the next write has something to level.
  // The first entry stays as it is, because its name "E" is the one the others must take.
  m.Details().edges[2].secondValue = 7.0;
  edge.SetThickness(1.5);
  for (size_t i = 0; i < before.size(); ++i) {
    const EdgeMaterial& e = m.Details().edges[i];
    EXPECT_EQ(S(e.name), "E");
    EXPECT_DOUBLE_EQ(e.thickness, 1.5);
    EXPECT_DOUBLE_EQ(e.secondValue, 0.0) << i;
  }
  // A material without edges keeps none and reads empty.
  Material bare = Sample();
  // Attaching the same access again moves it to the bare material. Writing a name or a thickness
  // there must not create an entry, and reading must cope with the empty list instead of taking
  // its first element.
  bare.Details().edges.clear();
  edge.Attach(bare);
  edge.SetMaterialName(TXString("X"));
  edge.SetThickness(3.0);
  EXPECT_TRUE(bare.Details().edges.empty());
  EXPECT_EQ(S(edge.GetMaterialName()), "");
  EXPECT_DOUBLE_EQ(edge.GetThickness(), 0.0);
}

// The catalogue per slot kind: absent, every name is unknown and the
// out-arguments keep what they held; present, each slot asks its own kind.
TEST_F(MaterialManagerTest, CatalogueLookUpsPerSlotKind) {
  Material m = Sample();
  {
    // Runs before the first catalogue entry is registered, so the catalogue is still absent here;
    // moved below those calls, the block would test something else.
    for (MaterialSlot slot : {MaterialSlot::Board, MaterialSlot::Covering1, MaterialSlot::Finishing2,
                              MaterialSlot::Edge, MaterialSlot::Note}) {
      auto access = MakeMaterialAccess(slot);
      access->Attach(m);
      // 7.0 and "keep" are values that no look-up would give, so finding them unchanged proves
      // that the out-arguments were not written, not even with 0 or an empty text.
      double thickness = 7.0;
      TXString texture("keep");
      access->LookUpInCatalogue(TXString("Oak 19"), thickness, texture);
      EXPECT_DOUBLE_EQ(thickness, 7.0);
      EXPECT_EQ(S(texture), "keep");
      EXPECT_FALSE(access->IsInCatalogue(TXString("Oak 19")));
    }
  }
  Catalogue("board", "Oak 19", "19|OakTex");
  // An entry belongs to a kind, not to a slot: Veneer is the first covering's name in the sample,
  // yet the second covering finds it below. The third finishing finds Oil in the same way.
  Catalogue("covering", "Veneer", "0.6|VeneerTex");
  Catalogue("finishing", "Oil", "|OilTex");
  Catalogue("edge", "ABS", "2|AbsTex");
  struct Case {
    MaterialSlot slot;
    const char* known;
    const char* other;  // a name known to another kind only
    double thickness;
    const char* texture;
  };
  // The fourth column is the thickness after a look-up that starts from 7.0. Oil's entry "|OilTex"
  // has no thickness, so 7.0 stays while the texture is still filled in; a caller must therefore
  // set the thickness before the call.
  const Case cases[] = {{MaterialSlot::Board, "Oak 19", "Veneer", 19, "OakTex"},
                        {MaterialSlot::Covering2, "Veneer", "Oak 19", 0.6, "VeneerTex"},
                        {MaterialSlot::Finishing3, "Oil", "ABS", 7.0, "OilTex"},
                        {MaterialSlot::Edge, "ABS", "Oil", 2, "AbsTex"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.known);
    auto access = MakeMaterialAccess(c.slot);
    access->Attach(m);
    double thickness = 7.0;
    TXString texture;
    access->LookUpInCatalogue(TXString(c.known), thickness, texture);
    EXPECT_DOUBLE_EQ(thickness, c.thickness);  // finishings have none: 7.0 stays
    EXPECT_EQ(S(texture), c.texture);
    EXPECT_TRUE(access->IsInCatalogue(TXString(c.known)));
    // The name is registered, but under another kind. Were the kinds searched together, Veneer
    // would pass as a board.
    EXPECT_FALSE(access->IsInCatalogue(TXString(c.other)));
  }
  // The note has no catalogue kind, so even a name registered as a board is unknown to it.
  NoteMaterialAccess note;
  note.Attach(m);
  EXPECT_FALSE(note.IsInCatalogue(TXString("Oak 19")));
}

// ---------------------------------------------------------------------------
// The working model.

TEST_F(MaterialManagerTest, AFreshModelAndItsAbsentGroups) {
  MaterialManagerModel model;
  // -1 stands for no group chosen; group numbers start at 0, as the material set tests use them.
  EXPECT_EQ(model.GetCurrentGroup().Value(), -1);
  EXPECT_EQ(S(model.GetSearchText()), "");
  EXPECT_EQ(S(model.GetMaterialSetName()), "");
  EXPECT_FALSE(model.IsMaterialSetApplied());
  EXPECT_FALSE(model.AreMaterialsEdited());
  // With no groups at all there is none without a board, so the answer is true for an empty model.
  EXPECT_TRUE(model.AllGroupsHaveBoard());
  // Asking for a group the model lacks gives a default material 20 thick. The next check shows
  // that the question stores nothing: the model is still empty afterwards.
  EXPECT_DOUBLE_EQ(model.GetMaterial(ConstructionGroup::Shelf).Details().boardThickness, 20.0);
  EXPECT_TRUE(model.GetMaterials().empty());

  Material noBoard = Sample();
  // A single group with an empty board name is enough to turn the answer to false; giving the name
  // back turns it to true again.
  noBoard.Details().boardName.Clear();
  model.SetMaterial(ConstructionGroup::Shelf, noBoard);
  EXPECT_FALSE(model.AllGroupsHaveBoard());
  noBoard.Details().boardName = TXString("Pine");
  model.SetMaterial(ConstructionGroup::Shelf, noBoard);
  EXPECT_TRUE(model.AllGroupsHaveBoard());

  // "---" is the set name that stands for several different sets. It is handed on to the furniture
  // as it is, so code reading the furniture's set name has to expect it.
  model.SetMaterialSetName(TXString("---"));
  EXPECT_TRUE(model.IsMaterialSetMixed());
  FurnitureModel furniture(600, 1800, 400);
  model.ApplyToFurnitureModel(furniture);
  EXPECT_EQ(S(furniture.GetMaterialSetName()), "---");
}

TEST_F(MaterialManagerTest, OnlyChangedGroupsGoBackToTheFurniture) {
  FurnitureModel furniture(600, 1800, 400);
  Material side = Sample();
  side.Details().boardName = TXString("Side board");
  furniture.SetPartMaterial(ConstructionGroup::SideStile, side);
  furniture.SetMaterialSetName(TXString("Classic"));
  furniture.SetMaterialSetModified(true);

  MaterialManagerModel model;
  // Loading fills the materials and the set name but marks no group as changed. If it did,
  // applying the model would write back groups that nobody touched.
  EXPECT_TRUE(model.LoadFromFurnitureModel(furniture, furniture.GetPartGroups()));
  ASSERT_TRUE(model.HasMaterial(ConstructionGroup::SideStile));
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::SideStile).Details().boardName), "Side board");
  EXPECT_EQ(S(model.GetMaterialSetName()), "Classic");
  EXPECT_TRUE(model.GetChangedMaterials().empty());

  // The view's side material changes, but only the shelf group is written.
  ConstructionGroupMaterials shown = model.GetMaterials();
  // This edits a copy. Giving the whole collection back through SetMaterials replaces what the
  // model shows but marks nothing, whereas SetMaterial for one group marks that group.
  shown[ConstructionGroup::SideStile].Details().boardName = TXString("Not written");
  model.SetMaterials(shown);
  Material shelf = Sample();
  shelf.Details().boardName = TXString("Shelf board");
  model.SetMaterial(ConstructionGroup::Shelf, shelf);
  // Two groups now differ from the furniture, but only the shelf came through SetMaterial, so the
  // list holds one entry.
  ConstructionGroupMaterials changed = model.GetChangedMaterials();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_TRUE(changed.Contains(ConstructionGroup::Shelf));

  model.SetMaterialSetModified(false);
  model.ApplyToFurnitureModel(furniture);
  EXPECT_EQ(S(furniture.GetPartMaterial(ConstructionGroup::Shelf).Details().boardName), "Shelf board");
  EXPECT_EQ(S(furniture.GetPartMaterial(ConstructionGroup::SideStile).Details().boardName), "Side board");
  EXPECT_FALSE(furniture.IsMaterialSetModified());
}

TEST_F(MaterialManagerTest, AMaterialSetReplacesOnlyTheGroupsTheFurnitureHas) {
  // The model starts with groups 0 and 1, and the set brings 0 and 8. Group 0 goes from 10 to 30,
  // group 1 has no counterpart and keeps 11, and group 8 is not added to the materials.
  MaterialManagerModel model;
  ConstructionGroupMaterials start;
  start[0] = Material(10.0);
  start[1] = Material(11.0);
  model.SetMaterials(start);
  ConstructionGroupMaterials set;
  set[0] = Material(30.0);
  set[8] = Material(38.0);
  model.ApplyMaterialSet(set);
  ConstructionGroupMaterials now = model.GetMaterials();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_DOUBLE_EQ(now.at(0).Details().boardThickness, 30.0);
  EXPECT_DOUBLE_EQ(now.at(1).Details().boardThickness, 11.0);
  EXPECT_FALSE(now.Contains(8));
  // The changed list is wider than the shown materials: it also holds group 8, which the model
  // does not have. Code that walks this list cannot assume that GetMaterials contains each of its
  // groups.
  ConstructionGroupMaterials changed = model.GetChangedMaterials();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_TRUE(changed.Contains(0));
  EXPECT_TRUE(changed.Contains(8));
}

TEST_F(MaterialManagerTest, UnusedTexturesAreClearedAndTheGroupCountsAsChanged) {
  MaterialManagerModel model;
  Material m = Sample();
  // Without a name the second covering counts as unused, although its texture entry still reads
  // "T2" with mode 2. Clearing must go by the material's name, not by the texture's.
  m.Details().covering2Name.Clear();
  ConstructionGroupMaterials start;
  start[ConstructionGroup::Back] = m;
  model.SetMaterials(start);
  model.ClearUnusedTextures();
  Material now = model.GetMaterial(ConstructionGroup::Back);
  // Entry 2 belongs to the second covering. Both the name and the mode are reset, since a mode of
  // 2 left behind would still announce a named texture.
  EXPECT_EQ(S(now.Textures().Slot(2).name), "");
  EXPECT_EQ(now.Textures().Slot(2).mode, 0);
  EXPECT_EQ(S(now.Textures().Slot(1).name), "T1");  // covering 1 has a name
  EXPECT_EQ(now.Textures().Slot(1).mode, 2);
  EXPECT_TRUE(model.GetChangedMaterials().Contains(ConstructionGroup::Back));
  // One group the model lacks is stored as the reset empty material.
  model.ClearUnusedTextures(ConstructionGroup::Door);
  // Clearing a single group is not a pure clean-up: a group that was absent exists afterwards.
  ASSERT_TRUE(model.HasMaterial(ConstructionGroup::Door));
  EXPECT_EQ(model.GetMaterial(ConstructionGroup::Door).Textures().Slot(0).mode, 0);
}

// ---------------------------------------------------------------------------
// Materials per construction group over several furniture models.

TEST_F(MaterialManagerTest, MergingThreeFurnituresMarksWhatDiffersAndApplyKeepsTheRest) {
  // The groups are those the models' registries record for their parts.
  ShelvingTesting::Registry ra, rb, rc;
  // The models take the registries by address, so the registries are declared first; locals are
  // destroyed in reverse order, and the registries then outlive the models.
  FurnitureModel a(&ra.registry, nullptr), b(&rb.registry, nullptr), c(&rc.registry, nullptr);
  c.SetWidth(900);
  // Two boxes a column: a shelf between them.
  for (FurnitureModel* f : {&a, &b, &c}) f->SetBoxCount(0, 2);
  // All three start with the same shelf material, so what differs later comes from the changes
  // made to c alone.
  for (FurnitureModel* f : {&a, &b, &c}) f->SetPartMaterial(ConstructionGroup::Shelf, Sample());
  Material other = Sample();
  other.Details().boardThickness = 25.0;          // differs in c only
  other.Details().covering1Name = TXString("Ash");  // differs in c only
  c.SetPartMaterial(ConstructionGroup::Shelf, other);

  // Collecting and merging are separate steps: each model adds its materials to the list, and only
  // Merged compares them.
  ConstructionGroupMaterialsList list;
  for (FurnitureModel* f : {&a, &b, &c}) list.AddFromModel(*f);
  ConstructionGroupMaterials merged = list.Merged();
  ASSERT_TRUE(merged.Contains(ConstructionGroup::Shelf));
  const MaterialDetails& d = merged.at(ConstructionGroup::Shelf).Details();
  // The thicknesses are 19, 19 and 25, so the merged number is the marker -1; the covering names
  // Veneer, Veneer and Ash give the text marker "-". Fields that agree in all three, such as "Oak
  // 19", keep their value.
  EXPECT_DOUBLE_EQ(d.boardThickness, -1);
  EXPECT_EQ(S(d.boardName), "Oak 19");
  EXPECT_EQ(S(d.covering1Name), "-");
  EXPECT_EQ(S(d.covering2Name), "Laminate");
  EXPECT_TRUE(merged.HasMarkers());
  EXPECT_FALSE(ConstructionGroupMaterials().HasMarkers());  // nothing to mark

  // The user sets one common second covering; applying writes only unmarked
  // layers (a layer whose name or thickness differs stays each object's own):
  // no "-" or -1 reaches a stored material.
  merged[ConstructionGroup::Shelf].Details().covering2Name = TXString("Linen");
  // The same merged materials go to all three models, markers included. Leaving out the marked
  // layers is up to WriteToModel, not to its caller.
  for (FurnitureModel* f : {&a, &b, &c}) merged.WriteToModel(*f);
  // One model that held the common values and the one that differed are checked; b was set up
  // exactly like a.
  for (FurnitureModel* f : {&a, &c}) {
    const MaterialDetails stored = f->GetPartMaterial(ConstructionGroup::Shelf).Details();
    EXPECT_EQ(S(stored.covering2Name), "Linen");
    EXPECT_EQ(S(stored.boardName), "Oak 19");
    EXPECT_FALSE(stored.HasMarker());
    EXPECT_GT(stored.boardThickness, 0);
  }
  // The board's name was common but its thickness was not, so the layer was left alone: a keeps 19
  // and c keeps 25.
  EXPECT_DOUBLE_EQ(a.GetPartMaterial(ConstructionGroup::Shelf).Details().boardThickness, 19.0);
  EXPECT_DOUBLE_EQ(c.GetPartMaterial(ConstructionGroup::Shelf).Details().boardThickness, 25.0);
  EXPECT_EQ(S(a.GetPartMaterial(ConstructionGroup::Shelf).Details().covering1Name), "Veneer");
  EXPECT_EQ(S(c.GetPartMaterial(ConstructionGroup::Shelf).Details().covering1Name), "Ash");
}

TEST_F(MaterialManagerTest, PartitionsTakeTheSidesMaterialWhenTheyHaveNone) {
  FurnitureModel one(600, 1800, 400);
  // One column has no partition, so no partition group may appear; an entry for it would describe
  // a part the furniture lacks.
  one.GetSectionModel()->SetColumnCount(1);
  Material side = Sample();
  side.Details().boardName = TXString("Side");
  ConstructionGroupMaterials m;
  m[ConstructionGroup::SideStile] = side;
  m.ApplyPartitionDefault(one);
  EXPECT_FALSE(m.Contains(ConstructionGroup::PartitionStile));
  FurnitureModel two(1200, 1800, 400);
  two.GetSectionModel()->SetColumnCount(2);
  // Two columns have a partition between them. The group is missing from the materials, so it
  // receives the side's material.
  m.ApplyPartitionDefault(two);
  ASSERT_TRUE(m.Contains(ConstructionGroup::PartitionStile));
  EXPECT_TRUE(m.at(ConstructionGroup::PartitionStile) == m.at(ConstructionGroup::SideStile));
  // Once the group has a material of its own, applying the default again must not replace it, so
  // the call can be repeated.
  m[ConstructionGroup::PartitionStile].Details().boardName = TXString("Own");
  m.ApplyPartitionDefault(two);
  EXPECT_EQ(S(m.at(ConstructionGroup::PartitionStile).Details().boardName), "Own");

  ConstructionGroupMaterials x, y;
  x[0] = Material(10.0);
  y[5] = Material(15.0);
  // Merging takes over the group that x lacks: x holds group 0, y holds group 5, and afterwards x
  // has both, with 15 for group 5.
  x.MergeWith(y);
  ASSERT_EQ(x.size(), 2u);
  EXPECT_DOUBLE_EQ(x.at(5).Details().boardThickness, 15.0);
  std::ostringstream empty;
  ConstructionGroupMaterials().Dump(empty);
  EXPECT_EQ(empty.str(), "(0 (ConstructionGroupMaterials())");
}

// ---------------------------------------------------------------------------
// The texture pull-down.

struct FixedTexturePopup : MaterialDetailsTexturePopup {
  // The two overrides supply all that varies between pull-downs, the mixed entry and the texture
  // names. The layout and the index arithmetic under test come from the base class.
  bool mixed = false;
  TXStringArray names;
  bool HasMixedEntry() const override { return mixed; }
  RJTXStringArray GetTextureNames() const override { return names; }
};

TEST_F(MaterialManagerTest, TexturePopupItemsAndTheirMeaning) {
  FixedTexturePopup none;
  // Without names the list is none, default, separator, other. The block of names is left out
  // together with its second separator, which makes four items.
  TXStringArray items = none.BuildItems();
  ASSERT_EQ(items.GetSize(), 4u);
  EXPECT_EQ(S(items[2]), "-");
  EXPECT_EQ(none.GetItemAction(0), TexturePopupAction::SelectNone);
  EXPECT_EQ(none.GetItemAction(1), TexturePopupAction::SelectDefault);
  EXPECT_EQ(none.GetItemAction(2), TexturePopupAction::Separator);
  EXPECT_EQ(none.GetItemAction(3), TexturePopupAction::ChooseOther);
  EXPECT_EQ(none.GetItemIndex(TXString(), -1), 0);  // mixed without the entry: none

  FixedTexturePopup three;
  // The mixed entry comes first and moves the rest down by one. One mixed, two fixed, a separator,
  // three names, a separator and the last entry make nine, with the names at 4 to 6.
  three.mixed = true;
  three.names = TXStringArray{TXString("A"), TXString("B"), TXString("C")};
  items = three.BuildItems();
  ASSERT_EQ(items.GetSize(), 9u);
  EXPECT_EQ(S(items[4]), "A");
  EXPECT_EQ(S(items[7]), "-");
  const TexturePopupAction expected[] = {
      TexturePopupAction::KeepMixed,     TexturePopupAction::SelectNone,    TexturePopupAction::SelectDefault,
      TexturePopupAction::Separator,     TexturePopupAction::SelectTexture, TexturePopupAction::SelectTexture,
      TexturePopupAction::SelectTexture, TexturePopupAction::Separator,     TexturePopupAction::ChooseOther};
  // Checks that the actions follow the same layout as the items. A choice is understood by its
  // index alone, so the two must change together.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(three.GetItemAction(i), expected[i]) << i;
  EXPECT_EQ(S(three.GetTextureNameAt(4)), "A");
  // The first name sits at index 4, so index 6 is name 6 - 4 = 2, counted from 0, which is C.
  EXPECT_EQ(S(three.GetTextureNameAt(6)), "C");
  EXPECT_EQ(S(three.GetTextureNameAt(2)), "");
  EXPECT_EQ(S(three.GetTextureNameAt(40)), "");  // past the names: empty, never read past
  // The other direction, from a texture name and kind to an index: -1 is mixed and gives 0, and 1
  // is the default and gives 2. Kind 2 looks the name up, so B at position 1 gives 4 + 1 = 5.
  EXPECT_EQ(three.GetItemIndex(TXString(), -1), 0);
  EXPECT_EQ(three.GetItemIndex(TXString(), 1), 2);
  EXPECT_EQ(three.GetItemIndex(TXString("B"), 2), 5);
  EXPECT_EQ(three.GetItemIndex(TXString("b"), 2), 1);  // case matters: the none entry
  // Kind 0 means no texture and wins over the name: although A is in the list, the none entry at 1
  // is chosen.
  EXPECT_EQ(three.GetItemIndex(TXString("A"), 0), 1);
  EXPECT_TRUE(three.IsMixedItem(0));
  EXPECT_TRUE(three.IsOtherItem(8));
  EXPECT_EQ(three.GetLastIndex(), 8);
  // A kind derived from a name is either 0 or 2. Mixed and default cannot be expressed by a name,
  // so they have to be passed on as a kind.
  EXPECT_EQ(MaterialDetailsTexturePopup::GetKindForTextureName(TXString()), 0);
  EXPECT_EQ(MaterialDetailsTexturePopup::GetKindForTextureName(TXString("A")), 2);
}

TEST_F(MaterialManagerTest, DocumentTexturesAreListedOncePerNameWhateverTheCase) {
  EXPECT_TRUE(YDTextures().GetTextureNames().empty());
  // Textures made as the host makes them lie in the header's resource list.
  for (const char* name : {"Oak", "Birch"}) gSDK->SetObjectName(gSDK->CreateTexture(), TXString(name));
  doc().NewResource(66, u"Hatch");  // not a texture
  // Emptied here so that the count of host calls below starts with the listing itself and not with
  // the creation of the textures.
  host().Log().Clear();
  TextureNameSet names = YDTextures().GetTextureNames();
  ASSERT_EQ(names.size(), 2u);
  // The document takes no second name differing only in case; the set keeps
  // one entry for such names.
  EXPECT_EQ((TextureNameSet{TXString("Oak"), TXString("OAK")}).size(), 1u);
  // Oak was created first but Birch comes first: the set is ordered by name, and the pull-down
  // shows the names in that order.
  EXPECT_EQ(S(*names.begin()), "Birch");
  // Only the header's attached lists are read.
  EXPECT_EQ(host().Log().Count("ISDK::BuildResourceList"), 0u);
  // The pull-down of a real slot reads them from the document.
  MaterialDetailsTexturePopupPresenter popup;
  TXStringArray items = popup.BuildItems();
  // None, default, separator, Birch, Oak, separator and other make seven. This popup has no mixed
  // entry, so the names start at index 3.
  ASSERT_EQ(items.GetSize(), 7u);
  EXPECT_EQ(S(items[3]), "Birch");
  // A texture that only a resource list attached to the header holds is
  // offered too; what is not a texture there is not.
  ydhost::Object& list = doc().NewObject(57, 0);
  // The new list object already has a place in the document, so it is unlinked there before it is
  // attached to the header.
  doc().Unlink(list.id);
  doc().LinkAtEnd(list.id, doc().Header(), ydhost::ListKind::Aux);
  ydhost::Object& walnut = doc().NewObject(97, list.id);
  doc().SetName(walnut.id, u"Walnut");
  ydhost::Object& hatch = doc().NewObject(66, list.id);
  doc().SetName(hatch.id, u"Crosshatch");
  doc().NewObject(97, list.id);  // a texture without a name gives its name too
  // Read again, because the earlier set is a copy taken before Walnut and the unnamed texture
  // existed. Hatch and Crosshatch are missing from the result since their object type is not that
  // of a texture.
  names = YDTextures().GetTextureNames();
  std::vector<std::string> listed;
  for (const TXString& n : names) listed.push_back(S(n));
  // The empty name sorts before all others, so the unnamed texture leads the list.
  EXPECT_EQ(listed, (std::vector<std::string>{"", "Birch", "Oak", "Walnut"}));
}

// ---------------------------------------------------------------------------
// Search and replace.

struct RecordingSearchView : IMaterialSearchAndReplaceView {
  // The overrides with empty bodies are there to complete the interface. What the tests look at is
  // whether the replace controls are on and which replace text was sent.
  void EnableSearchLabel(bool) override {}
  void SetSearchText(const TXString&) override {}
  void EnableSearchField(bool) override {}
  void EnableReplaceLabel(bool e) override { label = e; }
  void SetReplaceText(const TXString& t) override { replace = S(t); }
  void EnableReplaceField(bool e) override { field = e; }
  void EnablePickerButton(bool e) override { picker = e; }
  void EnableReplaceButton(bool e) override { button = e; }
  void SetSearchLabelText(const TXString&) override {}
  void SetSearch(const TXString&) override {}
  void FocusSearchField() override {}
  void ShowSearchField(bool) override {}
  void SetReplaceLabelText(const TXString&) override {}
  void SetReplace(const TXString&) override {}
  void FocusReplaceField() override {}
  void ShowReplaceField(bool) override {}
  void ShowReplaceButton(bool) override {}
  // The flags start as true and the text as "unset", so an expected false or empty text can only
  // come from a call by the presenter, not from the starting values.
  bool label = true, field = true, picker = true, button = true;
  std::string replace = "unset";
  // The picker button is left out because it may differ from the others: a text found in several
  // kinds leaves replacing on but the picker off.
  bool All(bool v) const { return label == v && field == v && button == v; }
};

class SearchAndReplaceTest : public MaterialManagerTest {
 protected:
  void SetUp() override {
    MaterialManagerTest::SetUp();
    // The presenter talks to the view through this pointer, so it has to be set before a test
    // sends the first search text.
    presenter.SetView(&view);
  }
  // Replaces all of the model's materials at once. This goes through SetMaterials, which marks
  // nothing as changed, so changes counted after a replacement come from the replacement.
  void Groups(std::initializer_list<std::pair<int32_t, Material>> groups) {
    ConstructionGroupMaterials m;
    for (const auto& [g, material] : groups) m[g] = material;
    model.SetMaterials(m);
  }
  MaterialManagerModel model;
  RecordingSearchView view;
  // Declared after the model it is built on and the view it points to: members are created in this
  // order and destroyed in reverse, so both exist as long as the presenter does.
  MaterialSearchAndReplacePresenter presenter{model};
};

// Texture entry 0 is the board's. Its name is set apart from the board's name so that a test can
// choose whether the texture matches the catalogue or not.
Material WithBoard(const char* board, const char* texture) {
  Material m = Sample();
  m.Details().boardName = TXString(board);
  m.Textures().Slot(0).name = TXString(texture);
  return m;
}

TEST_F(SearchAndReplaceTest, ABoardNameInTwoGroupsIsReplacedAndItsTextureFollows) {
  // The catalogue gives Beech 19 a thickness of 18, unlike the number in its name and unlike the
  // sample's 19, so a thickness of 18 can only have come from the look-up.
  Catalogue("board", "Oak 19", "19|OakTex");
  Catalogue("board", "Beech 19", "18|BeechTex");
  Groups({{ConstructionGroup::Shelf, WithBoard("Oak 19", "OakTex")},
          {ConstructionGroup::SideStile, WithBoard("Oak 19", "HandPicked")},
          {ConstructionGroup::Back, WithBoard("Pine", "PineTex")}});
  presenter.OnSearchTextChanged(TXString("Oak"));
  // The sample's third edge entry is also called "Oak", yet the use counts as board alone, because
  // the edge slot answers with its first entry, ABS.
  EXPECT_EQ(MaterialUsageFinder(model.GetMaterials(), TXString("Oak")).FindUsageKind(), MaterialUsageKind::Board);
  EXPECT_TRUE(view.All(true));
  EXPECT_TRUE(view.picker);
  // The search text is replaced inside the name: "Oak 19" becomes "Beech 19", and this whole new
  // name is what the catalogue knows. A look-up of "Beech" alone would find nothing.
  presenter.OnReplaceTextChanged(TXString("Beech"));
  presenter.ReplaceAll();
  Material shelf = model.GetMaterial(ConstructionGroup::Shelf);
  EXPECT_EQ(S(shelf.Details().boardName), "Beech 19");
  EXPECT_EQ(S(shelf.Textures().Slot(0).name), "BeechTex");  // followed the catalogue
  EXPECT_EQ(shelf.Textures().Slot(0).mode, 2);
  // Thickness and texture go together. The shelf had the texture the catalogue gives for its old
  // name, so it takes both new values, 18 and BeechTex.
  EXPECT_DOUBLE_EQ(shelf.Details().boardThickness, 18);
  Material side = model.GetMaterial(ConstructionGroup::SideStile);
  EXPECT_EQ(S(side.Details().boardName), "Beech 19");
  EXPECT_EQ(S(side.Textures().Slot(0).name), "HandPicked");  // chosen by hand: kept
  // This side's texture is not the catalogue's for Oak 19, so the name changes but the texture and
  // the thickness of 19 stay.
  EXPECT_DOUBLE_EQ(side.Details().boardThickness, 19);
  // Every group counts as changed, also the one without the text.
  EXPECT_EQ(model.GetChangedMaterials().size(), 3u);
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::Back).Details().boardName), "Pine");
  // Nothing matches any more: the replace controls go off.
  EXPECT_TRUE(view.All(false));
  EXPECT_FALSE(view.picker);
}

// Finding is literal and case by case; "-" means the mixed name only.
TEST_F(SearchAndReplaceTest, SearchTextsAsATable) {
  Material mixedBoard = Sample();
  mixedBoard.Details().boardName = TXString("-");
  Material mixedEdge = Sample();
  mixedEdge.Details().edges.SetAllNames(TXString("-"));
  // The door's board is still "Oak 19" and the shelf's edges are still ABS, so ordinary searches
  // find something while "-" occurs in two kinds.
  Groups({{ConstructionGroup::Shelf, mixedBoard}, {ConstructionGroup::Door, mixedEdge}});
  struct Case {
    const char* search;
    MaterialUsageKind kind;
    bool replaceControls;
    bool picker;
  };
  // Two rows are of kind Mixed but differ in their controls. "-" is found in a board and an edge,
  // which leaves no single kind to replace, so all is off. "a" is an ordinary text, which can be
  // replaced wherever it occurs, but no one picker fits it.
  const Case cases[] = {
      {"", MaterialUsageKind::None, false, false},
      {"oak", MaterialUsageKind::None, false, false},  // case matters
      {"Oak", MaterialUsageKind::Board, true, true},   // the door's board
      {"-", MaterialUsageKind::Mixed, false, false},   // board and edge read "-"
      {"---", MaterialUsageKind::None, false, false},  // literal: no name holds it
      {"a", MaterialUsageKind::Mixed, true, false},    // Oak, Veneer, Laminate, ABS, Wax...
      {".*", MaterialUsageKind::None, false, false},   // no pattern language
      {"Lacq", MaterialUsageKind::Finishing, true, true},
      {"Laminate", MaterialUsageKind::Covering, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    presenter.OnSearchTextChanged(TXString(c.search));
    // The finder is asked directly with the same materials and text, so a failing row shows
    // whether the search itself or the presenter's handling of the controls went wrong.
    EXPECT_EQ(MaterialUsageFinder(model.GetMaterials(), TXString(c.search)).FindUsageKind(), c.kind);
    EXPECT_TRUE(view.All(c.replaceControls));
    EXPECT_EQ(view.picker, c.picker);
  }
  EXPECT_EQ(MaterialUsageFinder(ConstructionGroupMaterials(), TXString("Oak")).FindUsageKind(),
            MaterialUsageKind::None);
}

TEST_F(SearchAndReplaceTest, MixedCoveringsTakeTheReplacementAndTheCataloguesThickness) {
  Catalogue("covering", "Linen", "0.4|LinenTex");
  Material m = Sample();
  m.Details().covering1Name = TXString("-");
  m.Details().covering2Name = TXString("-");
  m.Details().boardName = TXString("Pine");
  Groups({{ConstructionGroup::Shelf, m}});
  presenter.OnSearchTextChanged(TXString("-"));
  // Both coverings read "-", and they are one kind, so the use is Covering and not Mixed. That is
  // why "-" may be replaced here.
  EXPECT_EQ(MaterialUsageFinder(model.GetMaterials(), TXString("-")).FindUsageKind(), MaterialUsageKind::Covering);
  EXPECT_TRUE(view.All(true));
  presenter.OnReplaceTextChanged(TXString("Linen"));
  presenter.ReplaceAll();
  const Material now = model.GetMaterial(ConstructionGroup::Shelf);
  // The names are held by pointer into the local copy, which lives to the end of the test;
  // thickness and texture entry go along by value.
  for (auto [name, thickness, slot] : {std::tuple{&now.Details().covering1Name, now.Details().covering1Thickness, 1},
                                       std::tuple{&now.Details().covering2Name, now.Details().covering2Thickness, 2}}) {
    EXPECT_EQ(S(*name), "Linen");
    // The old thicknesses 0.6 and 0.8 both give way to the catalogue's 0.4. The textures T1 and T2
    // are replaced as well: the rule that spares a texture chosen by hand does not hold back a
    // mixed name.
    EXPECT_DOUBLE_EQ(thickness, 0.4);
    EXPECT_EQ(S(now.Textures().Slot(slot).name), "LinenTex");
    EXPECT_EQ(now.Textures().Slot(slot).mode, 2);
  }
  EXPECT_EQ(S(now.Details().boardName), "Pine");
  EXPECT_EQ(S(now.Details().note), "Front side");  // the note is never touched
}

// A replacement the catalogue does not know keeps the slot's thickness and
// texture (never a thickness of 0 from a failed look-up); an empty replace
// text removes the search text.
TEST_F(SearchAndReplaceTest, UnknownReplacementsKeepThicknessAndTexture) {
  Material m = Sample();
  m.Textures().Slot(0).name.Clear();
  Groups({{ConstructionGroup::Shelf, m}});
  // The search text ends in a space, so removing it from "Oak 19" leaves "19" and not " 19". The
  // space must therefore not be trimmed from the search text.
  presenter.OnSearchTextChanged(TXString("Oak "));
  presenter.OnReplaceTextChanged(TXString());
  presenter.ReplaceAll();
  Material now = model.GetMaterial(ConstructionGroup::Shelf);
  EXPECT_EQ(S(now.Details().boardName), "19");
  EXPECT_DOUBLE_EQ(now.Details().boardThickness, 19.0);
  EXPECT_EQ(S(now.Textures().Slot(0).name), "");

  // The old name's texture followed the catalogue; the new name is unknown
  // to it: thickness and texture stay, no zero thickness is taken.
  Catalogue("board", "Oak 19", "19|OakTex");
  // Starts over with a texture that matches the catalogue, the case in which the replacement would
  // take over new values if the catalogue knew the new name.
  Groups({{ConstructionGroup::Shelf, WithBoard("Oak 19", "OakTex")}});
  presenter.OnSearchTextChanged(TXString("Oak"));
  presenter.OnReplaceTextChanged(TXString("Elm"));
  presenter.ReplaceAll();
  now = model.GetMaterial(ConstructionGroup::Shelf);
  EXPECT_EQ(S(now.Details().boardName), "Elm 19");
  EXPECT_DOUBLE_EQ(now.Details().boardThickness, 19.0);
  EXPECT_EQ(S(now.Textures().Slot(0).name), "OakTex");
}

// The pane's controls in one row; only the search field joins the fourth
// edge alignment.
TEST_F(SearchAndReplaceTest, OnlyTheSearchFieldJoinsTheExtraEdgeAlignment) {
  // A presenter of its own, because the fixture's one is already tied to the recording view, while
  // this test needs the real pane.
  MaterialSearchAndReplacePresenter own(model);
  CodeLayoutDialog dialog;
  MaterialSearchAndReplaceView pane(dialog, &own);
  // Runs while the dialog builds its layout. The controls must exist before they are arranged, and
  // be arranged before the edges are aligned; the lambda uses the local pane, which outlives the
  // run below.
  dialog.build = [&](CodeLayoutDialog& d) {
    ASSERT_TRUE(pane.CreateControls(&d));
    pane.ArrangeControls();
    d.AddFirstLayoutControl(*pane.GetMainControl());
    pane.AlignExtraEdges(9, 1);
  };
  // The script has to be set before the dialog runs, since it plays the user's part during the
  // run.
  ScriptDialog("cancel");
  dialog.RunDialogLayout(TXString());
  // The host keeps the record of the last dialog after it has closed, so its controls can be
  // examined here. The numbers 9 and 1 below are the two passed to AlignExtraEdges.
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  std::vector<int32_t> aligned;
  for (const auto& c : d->controls)
    for (const auto& a : c->alignments)
      if (a.group == 9 && a.mode == 1) aligned.push_back(c->id);
  // The header box takes three IDs (5 to 7), the search label 8, the field 9.
  EXPECT_EQ(aligned, std::vector<int32_t>{9});
}

TEST_F(SearchAndReplaceTest, ThePickerOfTheFoundKindGivesTheReplaceText) {
  Groups({{ConstructionGroup::Shelf, Sample()}});
  presenter.OnSearchTextChanged(TXString("ABS"));
  // ABS is an edge, but no picker is present yet. The text changes from "unset" to empty, so the
  // presenter does report the missing answer to the view.
  presenter.PickReplacement();  // no picker: empty
  EXPECT_EQ(view.replace, "");
  companions::Enable(host(), "MaterialPicker");
  companions::QueueAnswer(host(), "MaterialPicker.6", "Melamine|1|MelTex");
  // Cleared after the set-up, so that the list compared below holds the one call made by the next
  // pick.
  companions::ClearCalls(host());
  presenter.PickReplacement();
  // Of the answer's three fields only the first, the name, becomes the replace text. It must reach
  // both the view and the model, since ReplaceAll works without reading the view.
  EXPECT_EQ(view.replace, "Melamine");
  EXPECT_EQ(S(model.GetReplaceText()), "Melamine");
  EXPECT_EQ(companions::Calls(host()), std::vector<std::string>{"MaterialPicker.6"});
  // A mixed use asks no picker at all.
  presenter.OnSearchTextChanged(TXString("a"));
  // The text "a" occurs in several kinds, so no picker fits. An empty call list proves that none
  // was tried, and the earlier "Melamine" no longer stands in the view.
  companions::ClearCalls(host());
  presenter.PickReplacement();
  EXPECT_TRUE(companions::Calls(host()).empty());
  EXPECT_EQ(view.replace, "");
}

// ---------------------------------------------------------------------------
// The save dialog.

enum { kNameLabel = 5, kNameField = 6 };

TEST_F(MaterialManagerTest, TheSaveDialogTakesOnlyANonEmptyName) {
  TXString name;
  // Control 6 is the name field. Filling and then emptying it checks that OK is switched off again
  // after a change, and not just when the dialog opens.
  ScriptDialog("set 6 Evening; set 6 \"\"; cancel");
  // Cancelling returns false and leaves the caller's text alone, even though something was typed
  // in between.
  EXPECT_FALSE(RunMaterialSaveDialog(name));
  EXPECT_EQ(S(name), "");
  ydhost::UIDialog* dialog = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->Find(kNameField), nullptr);
  EXPECT_EQ(dialog->Find(kNameField)->kind, ydhost::UIControlKind::EditText);
  EXPECT_FALSE(dialog->Find(1)->enabled);  // emptied again: OK off

  // OK on an empty field is refused.
  failOnViolation = false;
  // The scripted user presses a button that is disabled, which the harness records as a violation.
  // For this step the violation is expected, so it must not fail the test.
  ScriptDialog("ok");
  EXPECT_FALSE(RunMaterialSaveDialog(name));
  EXPECT_FALSE(violations.empty());
  // Switched back on so that an unexpected violation in the remaining scripts still fails the
  // test; the expected one is cleared away next.
  failOnViolation = true;
  violations.clear();

  TXString proposal("Proposal");
  // A proposed name fills the field from the start, so OK is on without any typing, and cancelling
  // keeps the proposal.
  ScriptDialog("cancel");
  EXPECT_FALSE(RunMaterialSaveDialog(proposal));
  EXPECT_EQ(S(proposal), "Proposal");
  EXPECT_TRUE(ydhost::UIModel::Of(host()).Last()->Find(1)->enabled);

  ScriptDialog("set 6 \" Evening Oak \"; ok");
  EXPECT_TRUE(RunMaterialSaveDialog(proposal));
  // The spaces at both ends survive: the dialog returns the name exactly as typed and does not
  // trim it.
  EXPECT_EQ(S(proposal), " Evening Oak ");
}

// The host keeps the save dialog's position under "Brantwick" and the
// dialog's name.
TEST_F(MaterialManagerTest, TheSaveDialogKeepsItsPlaceUnderItsTag) {
  MaterialSaveDialogModel model;
  MaterialSaveDialogPresenter presenter(model);
  MaterialSaveDialog dialog(presenter);
  ScriptDialog("cancel");
  // Cancel ends the run with 2. The key is read after the run, from the same dialog object.
  EXPECT_EQ(dialog.RunDialogLayout(TXString()), 2);
  EXPECT_EQ(S(dialog.GetSavedSettingsKey()), "Brantwick/MaterialSaveDialog");
}

// ---------------------------------------------------------------------------
// Material sets of the two library folders.

class MaterialSetsTest : public MaterialManagerTest {
 protected:
  void SetUp() override {
    MaterialManagerTest::SetUp();
    // The two folders differ only in their path: the first holds the user's own sets, the second
    // the supplied ones. The lists show them in that order.
    fCustom = ydhost::StandardFolder(host(), 14, false, u"SHELF/CUSTOM DEFAULTS/Material Sets");
    fDefault = ydhost::StandardFolder(host(), 14, false, u"SHELF/DEFAULTS/Material Sets");
    // Does nothing if the folder already exists, so the tests can run one after the other in the
    // same place.
    std::filesystem::create_directories(fCustom);
    std::filesystem::create_directories(fDefault);
  }
  void TearDown() override {
    // With an error code, removing a list that a test never wrote does not throw. The folders stay
    // behind, so a list left in one would show up in the next test that expects it empty.
    std::error_code ec;
    std::filesystem::remove(fCustom / "sets.txt", ec);
    std::filesystem::remove(fDefault / "sets.txt", ec);
    MaterialManagerTest::TearDown();
  }
  // Writes one line per set into the folder's list and replaces an earlier list. The stream closes
  // when the function returns, so the file is complete before the sets are read.
  static void Library(const std::filesystem::path& folder, std::initializer_list<const char*> names) {
    std::ofstream out(folder / "sets.txt");
    for (const char* n : names) out << "16\t" << n << "\n";
  }
  std::filesystem::path fCustom, fDefault;
};

TEST_F(MaterialSetsTest, BothFoldersListedWithSeparatorsAndImportedByPosition) {
  Library(fCustom, {"Mine A", "Mine B", "Mine C"});
  Library(fDefault, {"Oak Set", "Beech Set"});
  YDMaterialSetsResources sets;
  TXStringArray names = sets.GetSetNames();
  // Three sets and two sets, each block led by a separator, make 3 + 2 + 2 = 7. This is asserted
  // first, because the loop below indexes up to 6.
  ASSERT_EQ(names.GetSize(), 7u);
  const char* expected[] = {"-", "Mine A", "Mine B", "Mine C", "-", "Oak Set", "Beech Set"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(S(names[i]), expected[i]) << i;
  // Positions skip the leading separator but count the one in the middle, so position p stands for
  // list entry p + 1. Position 3 is the second separator and 6 lies past the end; both import
  // nothing.
  const char* imports[] = {"Mine A", "Mine B", "Mine C", "", "Oak Set", "Beech Set", ""};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(S(sets.ImportSet(p)), imports[p]) << p;
  EXPECT_EQ(S(sets.ImportSet(-1)), "");
  // Importing has a lasting effect: the set is now an object in the document and can be found by
  // its name.
  EXPECT_NE(gSDK->GetNamedObject(TXString("Beech Set")), nullptr);
}

TEST_F(MaterialSetsTest, EmptyFoldersLeaveTheirBlockOut) {
  YDMaterialSetsResources sets;
  // Neither folder has a list, so not even a separator remains, and position 0 imports nothing
  // instead of reading past the end.
  EXPECT_EQ(sets.GetSetNames().GetSize(), 0u);
  EXPECT_EQ(S(sets.ImportSet(0)), "");
  Library(fDefault, {"Oak Set", "Beech Set"});
  TXStringArray names = sets.GetSetNames();  // read afresh
  ASSERT_EQ(names.GetSize(), 3u);
  EXPECT_EQ(S(names[0]), "-");
  // The custom block is gone along with its separator, so the default sets move up and Oak Set is
  // at position 0. With three custom sets it would be at 4.
  EXPECT_EQ(S(sets.ImportSet(0)), "Oak Set");
  EXPECT_EQ(S(sets.ImportSet(1)), "Beech Set");
}

// A document object named as the set (made after the list was read) keeps
// its name: the imported copy answers a name of its own.
TEST_F(MaterialSetsTest, ASetNamedAsADocumentObjectIsImportedBesideIt) {
  Library(fDefault, {"Oak Set"});
  YDMaterialSetsResources sets;
  // Called for its effect: it reads the list that the position given to ImportSet refers to.
  sets.GetSetNames();
  KDObjectHandle mine = gSDK->CreateSymbolDefinition(TXString("Oak Set"));
  const TXString imported = sets.ImportSet(0);
  // Here the returned name differs from the listed one. A caller must therefore look the set up by
  // the returned name; the listed one would lead to the user's own object.
  EXPECT_FALSE(imported.IsEmpty());
  EXPECT_NE(S(imported), "Oak Set");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Oak Set")), mine);
  EXPECT_NE(gSDK->GetNamedObject(imported), nullptr);
  EXPECT_NE(gSDK->GetNamedObject(imported), mine);
}

// A set's symbol without a furniture object gives nothing: the materials
// already chosen stay whole.
TEST_F(MaterialSetsTest, ASetWithoutFurnitureIsSkipped) {
  Library(fDefault, {"Empty Set"});
  YDMaterialSetsResources sets;
  sets.GetSetNames();
  // The import itself succeeds and gives the listed name. That the set is of no use shows only
  // when its materials are read.
  const TXString imported = sets.ImportSet(0);
  ASSERT_EQ(S(imported), "Empty Set");
  ConstructionGroupMaterials materials;
  materials[ConstructionGroup::Shelf] = Sample();
  EXPECT_FALSE(ReadMaterialSet(gSDK->GetFirstMemberObject(gSDK->GetNamedObject(imported)), materials));
  // A null handle is an accepted input and gives false, so the first member of an empty symbol can
  // be passed on without a check.
  EXPECT_FALSE(ReadMaterialSet(nullptr, materials));
  // A failed read adds nothing and removes nothing, so a caller may pass in the materials it is
  // already using.
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(S(materials.at(ConstructionGroup::Shelf).Details().boardName), "Oak 19");
}

// A set's symbol holding a furniture object: its groups' materials are read
// whole.
TEST_F(MaterialSetsTest, ASetsFurnitureGivesItsGroupsMaterials) {
  using YDFC::YDObjects::YDParametricObj;
  // The parametric object's format has to be defined, with its Width field, before an object of
  // that kind is created further down.
  YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(kCabinetName), 0),
                                     YDFC::YDObjects::kRecordKindOrdinary)
      .AddFieldReal(TXString("Width"), 600);
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Evening Oak"));
  KDObjectHandle cabinet = YDParametricObj(TXString(kCabinetName), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  // Moves the cabinet into the symbol definition, where it becomes the first member, the object
  // that the read below starts from.
  JD_AddObjectToContainer(gHostCallBack, cabinet, definition);
  FurnitureModel furniture(600, 1800, 400);
  Material side = Sample();
  side.Details().boardName = TXString("Evening Oak 19");
  furniture.SetPartMaterial(ConstructionGroup::SideStile, side);
  // Puts the model's data on the cabinet object. ReadMaterialSet is given only a handle, so the
  // side's material has to be stored there before the read.
  StoreFurnitureModel(cabinet, furniture);

  ConstructionGroupMaterials materials;
  ASSERT_TRUE(ReadMaterialSet(gSDK->GetFirstMemberObject(definition), materials));
  ASSERT_TRUE(materials.Contains(ConstructionGroup::SideStile));
  EXPECT_EQ(S(materials.at(ConstructionGroup::SideStile).Details().boardName), "Evening Oak 19");
  // Taken into a working model: only the groups the edited furniture has.
  MaterialManagerModel model;
  ConstructionGroupMaterials mine;
  // The edited furniture has just the side group. Its material of 16.0 is replaced by the set's,
  // while the group count stays at 1 whatever else the set holds.
  mine[ConstructionGroup::SideStile] = Material(16.0);
  model.SetMaterials(mine);
  model.ApplyMaterialSet(materials);
  EXPECT_EQ(model.GetMaterials().size(), 1u);
  EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::SideStile).Details().boardName), "Evening Oak 19");
}

}  // namespace
