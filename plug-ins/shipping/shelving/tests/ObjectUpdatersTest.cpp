// Custom defaults applied to the edited furniture: the saved definition's
// shelf found past other members, the keep flags deciding what is reloaded,
// kept materials put back by part, and a definition without a shelf.
#include <memory>
#include <string>

#include "ClassModel.h"
#include "FurnitureModel.h"
#include "FurnitureObjectUpdaters.h"
#include "FurnitureSubModels.h"
#include "ModelSupport.h"
#include "PlinthScribe.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
using ShelvingTesting::Registry;

namespace {

std::string S(const TXString& t) { return t.GetStdString(); }

void Grid(FurnitureModel& m, int columns, int boxes) {
  SectionModel& s = *m.GetSectionModel();
  s.SetColumnCount(columns);
  s.SetAllColumnWidths(m.GetWidth() / columns);
  for (int c = 0; c < columns; ++c) {
    s.SetBoxCount(c, boxes);
    s.SetColumnBoxHeights(c, m.GetCorpusHeight() / boxes);
  }
}

Material Board(const char* name) {
  Material m(19.0);
  m.Details().boardName = TXString(name);
  return m;
}

class ObjectUpdatersTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* kind : {"RJ KX Shelf", "RJ Cabinet"}) {
      YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(kind), 0),
                                                YDFC::YDObjects::kRecordKindOrdinary);
      format.AddFieldReal(TXString("Width"), 600);
      format.AddFieldReal(TXString("Height"), 1800);
      format.AddFieldReal(TXString("Depth"), 400);
    }
  }
  KDObjectHandle NewParametric(const char* kind, KDObjectHandle container) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container);
    return h;
  }
  // "Tall Oak": a group, then a shelf of two columns on a 120 mm plinth,
  // its sides of "Stored Oak", its class record "Stored".
  KDObjectHandle SaveDefault() {
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Tall Oak"));
    NewObjectOfType(11, definition);
    shelf = NewParametric("RJ KX Shelf", definition);
    Registry r;
    FurnitureModel stored(&r.registry, nullptr);
    stored.SetWidth(1200);
    stored.SetHeight(2000);
    stored.SetDepth(400);
    Grid(stored, 2, 3);
    stored.GetPlinthModel()->SetEnabled(true);
    stored.GetPlinthModel()->SetHeight(120);
    stored.GetPlinthModel()->SetRecess(30);
    for (int32_t id : stored.GetPartIDs()) stored.SetPartMaterial(id, Board("Stored Oak"));
    ShelfPluginObject<ShelfUniversalName> wrapper(shelf);
    stored.SaveToObject(wrapper);
    AttributesClassModel classes;
    classes.SetClassName(TXString("Stored"));
    classes.SaveToObject(shelf);
    return definition;
  }
  // The edited furniture: one column of "Mine", no plinth.
  struct Edited {
    Registry r;
    AttributesClassModel classes;
    FurnitureModel model{&r.registry, &classes};
    Edited() {
      model.SetWidth(600);
      model.SetHeight(1800);
      model.SetDepth(400);
      Grid(model, 1, 2);
      for (int32_t id : model.GetPartIDs()) model.SetPartMaterial(id, Board("Mine"));
      classes.SetClassName(TXString("Mine"));
    }
  };
  KDObjectHandle shelf = nullptr;
};

TEST_F(ObjectUpdatersTest, OnlyAShelfIsAcceptedAndItIsFoundPastTheMembersBeforeIt) {
  SaveDefault();
  KDObjectHandle holder = gSDK->CreateSymbolDefinition(TXString("Cabinet Only"));
  KDObjectHandle cabinet = NewParametric("RJ Cabinet", holder);
  YDShelfPluginObjectUpdater updater;
  EXPECT_TRUE(updater.Accepts(shelf));
  EXPECT_FALSE(updater.Accepts(cabinet));
  EXPECT_FALSE(updater.Accepts(NewOwner()));
  EXPECT_FALSE(updater.Accepts(nullptr));
  std::unique_ptr<FurniturePluginObject> found = updater.FindPluginObject(TXString("Tall Oak"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetObjectHandle(), shelf);
  EXPECT_EQ(S(found->GetUniversalName()), "RJ KX Shelf");
  EXPECT_NEAR(found->GetWidth(), 1200, 1e-9);
  // A definition whose only furniture is of another kind yields nothing and
  // is deleted.
  EXPECT_EQ(updater.FindPluginObject(TXString("Cabinet Only")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Cabinet Only")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Tall Oak")) != nullptr, true);
}

TEST_F(ObjectUpdatersTest, TheUpdaterFiltersTheDocumentsSavedDesigns) {
  // A definition whose first member is the shelf is listed; one starting
  // with a group (even with a shelf after it) or a cabinet is not.
  KDObjectHandle first = gSDK->CreateSymbolDefinition(TXString("Shelf First"));
  NewParametric("RJ KX Shelf", first);
  SaveDefault();
  KDObjectHandle cabinet = gSDK->CreateSymbolDefinition(TXString("Cabinet First"));
  NewParametric("RJ Cabinet", cabinet);
  YDShelfPluginObjectUpdater updater;
  YDCustomDefaultsResourceList list;
  list.SetFilter(&updater);
  list.BuildDocumentSymbols(TXStringArray());
  TXStringArray names;
  list.CollectNames(names);
  list.ReleaseList();
  ASSERT_EQ(names.GetSize(), 1u);
  EXPECT_EQ(S(names[0]), "Shelf First");
}

TEST_F(ObjectUpdatersTest, TheKeepFlagsDecideWhatTheDefaultReplaces) {
  struct Case {
    KeepFlags keep;
    int columns;
    double width, plinth;
    const char* side;
    const char* className;
    bool modified;
  } cases[] = {
      // Everything kept: nothing changes, the materials go back, the mark
      // is cleared.
      {{1, 1, 1, 1, 1, 1, 1}, 1, 600, 0, "Mine", "Mine", false},
      // Everything released: the stored furniture and its classes.
      {{0, 0, 0, 0, 0, 0, 0}, 2, 1200, 120, "Stored Oak", "Stored", false},
      // Sections and plinth only; the classes and dimensions kept.
      {{1, 1, 0, 0, 1, 1, 0}, 2, 600, 120, "Stored Oak", "Mine", false},
      // Materials kept while the sections come: the partition the old model
      // lacked has no saved material, so the set is marked.
      {{1, 1, 0, 1, 1, 1, 1}, 2, 600, 0, "Mine", "Mine", true},
  };
  SaveDefault();
  for (const Case& c : cases) {
    Edited e;
    e.model.SetMaterialSetModified(true);
    YDShelfPluginObjectUpdater updater;
    updater.UpdateFromCustomDefault(e.model, e.classes, TXString("Tall Oak"), c.keep);
    EXPECT_EQ(e.model.GetSectionModel()->GetColumnCount(), c.columns);
    EXPECT_NEAR(e.model.GetWidth(), c.width, 1e-9);
    EXPECT_NEAR(e.model.GetPlinthModel()->GetEffectiveHeight(), c.plinth, 1e-9);
    EXPECT_EQ(S(e.model.GetPartMaterial(ConstructionGroup::SideStile).Details().boardName), c.side);
    EXPECT_EQ(S(e.classes.GetStoredName()), c.className);
    EXPECT_EQ(e.model.IsMaterialSetModified(), c.modified);
  }
}

TEST_F(ObjectUpdatersTest, ADefaultWithoutAShelfChangesNothingAndIsDeleted) {
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Empty Default"));
  NewObjectOfType(11, definition);
  Edited e;
  YDShelfPluginObjectUpdater updater;
  updater.UpdateFromCustomDefault(e.model, e.classes, TXString("Empty Default"), NoKeepFlags());
  EXPECT_EQ(e.model.GetSectionModel()->GetColumnCount(), 1);
  EXPECT_NEAR(e.model.GetWidth(), 600, 1e-9);
  EXPECT_EQ(S(e.classes.GetStoredName()), "Mine");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Empty Default")), nullptr);
}

TEST_F(ObjectUpdatersTest, TheSizeSummaryCountsAPlinthOrScribeThatIsOffAsZero) {
  SaveDefault();
  YDShelfPluginObjectUpdater updater;
  std::unique_ptr<FurniturePluginObject> found = updater.FindPluginObject(TXString("Tall Oak"));
  ASSERT_NE(found, nullptr);
  FurnitureSizeSummary summary;
  summary.scribeHeight = 99;
  updater.GetSizeSummary(summary, *found);
  EXPECT_NEAR(summary.width, 1200, 1e-9);
  EXPECT_NEAR(summary.depth, 400, 1e-9);
  EXPECT_NEAR(summary.height, 2000, 1e-9);
  EXPECT_NEAR(summary.plinthHeight, 120, 1e-9);
  EXPECT_NEAR(summary.plinthSetback, 30, 1e-9);
  EXPECT_EQ(summary.scribeHeight, 0);
  EXPECT_EQ(summary.scribeSetback, 0);
}

}  // namespace
