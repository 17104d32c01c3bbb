// The cabinet updater called as another module calls it: its own call-back
// is current during each call and the caller's afterwards; the part-name map
// gains an entry per new name only; renaming goes to the naming service with
// the cabinet description.
#include "../source/cabinet/CabinetDataTracker.h"
#include "../source/cabinet/CabinetUpdater.h"
#include "FurnitureModel.h"
#include "MaterialPersistence.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {
class CabinetUpdaterTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    ResetCabinetPartDescription();
    for (const char* name : {"RJ Cabinet", "RJ Custom Part"})
      YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(name), 0),
                                         YDFC::YDObjects::kRecordKindOrdinary)
          .AddFieldReal(TXString("Width"), 600);
  }
  KDObjectHandle Make(const char* name, KDObjectHandle container) {
    KDObjectHandle h = YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container);
    return h;
  }
};
}  // namespace

TEST_F(CabinetUpdaterTest, TheMapGainsOneEntryPerNewNameUnderTheUpdatersCallBack) {
  companions::Enable(host(), "PartNaming");
  companions::SetAnswer(host(), "PartNaming.7", "Side");
  KDObjectHandle cabinet = Make("RJ Cabinet", gSDK->GetActiveLayer());
  KDObjectHandle first = Make("RJ Custom Part", cabinet);
  KDObjectHandle second = Make("RJ Custom Part", cabinet);
  ObjectWithID(first, TXString("{00000000-0000-0000-0000-00000000000A}")).SaveIdentity();
  ObjectWithID(second, TXString("{00000000-0000-0000-0000-00000000000B}")).SaveIdentity();
  CallBackBlock* const caller = gHostCallBack;
  CabinetUpdater updater(caller);
  EXPECT_EQ(updater.AddRef(), 1u);
  EXPECT_EQ(updater.Release(), 0u);
  EXPECT_EQ(updater.Release(), 0u);  // never below 0
  EXPECT_FALSE(CabinetUpdater::HasPartIdentities(cabinet));
  updater.UpdatePartIdentities(cabinet);
  EXPECT_EQ(gHostCallBack, caller);
  ASSERT_TRUE(CabinetUpdater::HasPartIdentities(cabinet));
  PIOContainerPartsUUIDModel stored;
  stored.LoadFromObject(cabinet);
  ASSERT_EQ(stored.Map().size(), 1u);  // both answer "Side": the first keeps it
  EXPECT_EQ(stored.ValueOfKey(TXString("Side")).GetStdString(), "{00000000-0000-0000-0000-00000000000A}");
  // A stored map is left as it is.
  companions::SetAnswer(host(), "PartNaming.7", "Top");
  updater.UpdatePartIdentities(cabinet);
  stored.LoadFromObject(cabinet);
  EXPECT_EQ(stored.Map().size(), 1u);
  // Renaming: the naming service's slot 4 with the description.
  companions::ClearCalls(host());
  updater.RenamePart(&stored, 3);
  ASSERT_EQ(companions::Calls(host()).size(), 1u);
  EXPECT_EQ(companions::Calls(host())[0].rfind("PartNaming.4", 0), 0u);
  EXPECT_EQ(gHostCallBack, caller);
  companions::Disable(host(), "all");
  companions::ClearCalls(host());
  updater.RenamePart(&stored, 3);
  EXPECT_TRUE(companions::Calls(host()).empty());
}

// The board and covering slots that still follow their class (mode 1) take
// the texture of the class the custom part names for them and are fixed
// (mode 2); a slot set otherwise keeps its texture. Model and record go back
// onto the cabinet; without a record of its own nothing is read.
TEST_F(CabinetUpdaterTest, TheSlotsThatFollowTheirClassTakeTheTextureOfTheCustomPartsClasses) {
  KDObjectHandle cabinet = Make("RJ Cabinet", gSDK->GetActiveLayer());
  KDObjectHandle custom = Make("RJ Custom Part", cabinet);
  const int32_t oakClass = JD_GetClassByName(gHostCallBack, TXString("Shelf Boards"));
  ASSERT_GT(oakClass, 0);
  KDObjectHandle oak = gSDK->CreateTexture();
  ASSERT_NE(oak, nullptr);
  JD_SetObjectName(gHostCallBack, oak, TXString("Oak"));
  gSDK->SetClassTexture(oakClass, gSDK->GetObjectInternalIndex(oak));
  MaterialTextures textures;
  textures.Slot(0) = TextureSlot{1, TXString("old board")};
  textures.Slot(1) = TextureSlot{3, TXString("kept")};
  textures.Slot(2) = TextureSlot{1, TXString("old covering")};
  PartTextures(textures).SaveToObject(cabinet);
  ASSERT_TRUE(companions::Enable(host(), "PartMaterial"));
  ASSERT_TRUE(companions::Enable(host(), "CustomPartTexts"));
  companions::SetAnswer(host(), "PartMaterial.6", "0");
  companions::SetAnswer(host(), "CustomPartTexts.6.1", "Shelf Boards");
  companions::SetAnswer(host(), "CustomPartTexts.6.2", "Shelf Boards");
  companions::SetAnswer(host(), "CustomPartTexts.6.3", "No Such Class");
  CabinetUpdater updater(gHostCallBack);
  // Without a record of its own the cabinet is left alone.
  updater.UpdateMaterialFromCustomPart(cabinet);
  PartTextures stored;
  ASSERT_TRUE(stored.LoadFromObject(cabinet));
  EXPECT_EQ(stored.Textures().Slot(0).name.GetStdString(), "old board");
  companions::SetAnswer(host(), "PartMaterial.4", "true");
  companions::ClearCalls(host());
  updater.UpdateMaterialFromCustomPart(cabinet);
  bool askedThePart = false;
  for (const std::string& c : companions::Calls(host())) askedThePart |= c.rfind("CustomPartTexts.6", 0) == 0;
  EXPECT_TRUE(askedThePart);
  ASSERT_TRUE(stored.LoadFromObject(cabinet));
  EXPECT_EQ(stored.Textures().Slot(0).mode, 2);
  EXPECT_EQ(stored.Textures().Slot(0).name.GetStdString(), "Oak");
  EXPECT_EQ(stored.Textures().Slot(1).mode, 3);
  EXPECT_EQ(stored.Textures().Slot(1).name.GetStdString(), "kept");
  EXPECT_EQ(stored.Textures().Slot(2).mode, 2);
  EXPECT_EQ(stored.Textures().Slot(2).name.GetStdString(), "");
  (void)custom;
  // The model on the cabinet carries the record as the unit's material.
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(cabinet);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetPartMaterial(ConstructionGroup::UnitShelf).Textures().Slot(0).name.GetStdString(), "Oak");
}

// A map stored in the first format is dropped and the cabinet regenerated;
// one of the current format stays.
TEST_F(CabinetUpdaterTest, AMapOfTheFirstFormatIsDroppedAndTheCabinetRegenerated) {
  struct FirstFormat : PIOContainerPartsUUIDModel {
    int GetVersion() const override { return 1; }
  };
  KDObjectHandle cabinet = Make("RJ Cabinet", gSDK->GetActiveLayer());
  CabinetUpdater updater(gHostCallBack);
  PIOContainerPartsUUIDModel current;
  current.Map()[TXString("Side")] = TXString("{00000000-0000-0000-0000-00000000000A}");
  current.SaveToObject(cabinet);
  updater.UpdatePartIdentities(cabinet);
  EXPECT_TRUE(CabinetUpdater::HasPartIdentities(cabinet));
  FirstFormat old;
  old.Map()[TXString("Side")] = TXString("{00000000-0000-0000-0000-00000000000A}");
  old.SaveToObject(cabinet);
  host().Log().Clear();
  updater.UpdatePartIdentities(cabinet);
  EXPECT_FALSE(CabinetUpdater::HasPartIdentities(cabinet));
  EXPECT_EQ(host().Log().Count("ISDK::ResetObject"), 1u);
}
