// Which objects a tag can be tied to: the layers and groups walked, what a
// viewport shows of the model (its classes, layers, crop and region), and
// the catalogue of plug-in object types whose parameters tag fields show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/utilities/EligibleObjects.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ParametersData.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDViewportObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Datamark::Utilities;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

class CollectorTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    Session("rect hall 0 3000 3000 5000");
    Session("record hall Room Name text Hall");
    tag = Tag("tag", 6000);
    LayoutText("tag", "name", "#Room#.#Name#");
    Datamark::Data::CollectFieldRequirements(tag, data);
  }
  std::vector<KDObjectHandle> Collect(EEligibleScope scope = eRefreshScope, IViewRegionTest* region = nullptr) {
    std::vector<KDObjectHandle> out;
    bool rejected = false;
    Datamark::CollectTaggableObjects(region, data, scope | eCheckStyle, out, 0, rejected);
    return out;
  }
  std::string ClassNameOf(const std::string& label) {
    const int32_t index = JD_GetObjectClass(gHostCallBack, Labelled(label));
    const ydhost::Object* c = host->Doc().ClassAt(index);
    return c ? Utf8(Wide(c->name)) : std::string();
  }

  KDObjectHandle tag = nullptr;
  Datamark::Data::CTagData data;
};

using Handles = std::vector<KDObjectHandle>;

// A region test that takes what lies left of a line in the model.
class LeftOf : public IViewRegionTest {
 public:
  explicit LeftOf(double x) : fX(x) {}
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override { return --fCount; }
  bool Contains(KDObjectHandle, const YDPoint3D& p) override {
    ++fAsked;
    return p.x < fX;
  }
  double fX;
  uint32_t fCount = 1;
  int fAsked = 0;
};

TEST_F(CollectorTest, VisibleLayersAreWalkedAndHiddenOnesAndClassesAreNot) {
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall")}));
  // A second layer's objects are offered while the layer is shown.
  ydhost::Document& doc = host->Doc();
  const ydhost::ObjectId first = doc.State().activeLayer;
  const ydhost::ObjectId second = doc.NewLayer(u"Upper").id;
  doc.ChangeState().activeLayer = second;
  Session("rect attic 0 0 1000 1000");
  Session("record attic Room Name text Attic");
  doc.ChangeState().activeLayer = first;
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall"), Labelled("attic")}));
  doc.Change(second).visible = false;
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall")}));
  // A class whose visibility value is not 0 hides its objects.
  const int32_t cls = JD_GetObjectClass(gHostCallBack, Labelled("hall"));
  JD_Routine964(gHostCallBack, cls, -1);
  EXPECT_EQ(Collect(), Handles{});
  JD_Routine964(gHostCallBack, cls, 0);
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall")}));
}

TEST_F(CollectorTest, GroupMembersAreOfferedOneLevelDeep) {
  Session("rect a 10000 0 11000 1000");
  Session("record a Room Name text A");
  Session("rect b 12000 0 13000 1000");
  Session("record b Room Name text B");
  Session("group inner b");
  Session("group outer a inner");
  const Handles found = Collect();
  auto has = [&](const std::string& l) { return std::find(found.begin(), found.end(), Labelled(l)) != found.end(); };
  EXPECT_TRUE(has("a"));
  EXPECT_FALSE(has("b"));
  EXPECT_TRUE(has("room"));
}

TEST_F(CollectorTest, AViewportShowsOnlyItsVisibleClassesAndLayers) {
  Session("viewport vp 0 0 50");
  EditAnnotationsOf("tag", "vp");
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall")}));
  // The hall's class hidden in the viewport (the room shares it).
  const std::string cls = ClassNameOf("hall");
  ASSERT_FALSE(cls.empty());
  Session("viewport-show vp class " + cls + " 2");
  EXPECT_EQ(Collect(), Handles{});
  Session("viewport-show vp class " + cls + " 0");
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("hall")}));
  // The model layer not shown in the viewport.
  const std::string layer = Utf8(Wide(host->Doc().Find(host->Doc().State().activeLayer)->name));
  Session("viewport-show vp layer " + layer + " 1");
  EXPECT_EQ(Collect(), Handles{});
}

TEST_F(CollectorTest, AViewportsCropTakesCentresAndForTagsAlsoCorners) {
  // The annotations lie over the view at its scale, the view's centre (the
  // origin) at the viewport's location (the origin): the room's centre
  // (2000, 1250) lies in the crop, the hall (1500, 4000) above it, the
  // porch's centre (4250, 2200) right of it with its corner (2500, 1500)
  // inside.
  Session("rect porch 2500 1500 6000 2900");
  Session("record porch Room Name text Porch");
  Session("viewport vp 0 0 50");
  Session("rect crop 0 0 3000 2500");
  Session("viewport-show vp crop crop");
  EditAnnotationsOf("tag", "vp");
  const size_t objects = host->Doc().SlotCount();
  EXPECT_EQ(Collect(), (Handles{Labelled("room"), Labelled("porch")}));
  // Placing new tags leaves out what already carries a tag of the style
  // (here: none) in these annotations ...
  EXPECT_EQ(Collect(ePlacingScope), Handles{});
  // ... and takes centres only.
  Datamark::Data::UnlinkTagFromObject(Labelled("room"), tag);
  EXPECT_EQ(Collect(ePlacingScope), (Handles{Labelled("room")}));
  Datamark::Data::LinkTagToObject(Labelled("room"), tag);
  // The crop's converted copy is gone again.
  KDObjectHandle crop = nullptr;
  ASSERT_TRUE(gSDK->GetViewportCropObject(Labelled("vp"), crop));
  EXPECT_EQ(crop, Labelled("crop"));
  size_t live = 0;
  for (ydhost::ObjectId id = ydhost::ObjectId(objects); id < host->Doc().SlotCount(); ++id)
    if (host->Doc().Find(id)) ++live;
  EXPECT_EQ(live, 0u);
}

// The crop is tested where the viewport shows the model: turned by the
// view first (a plan rotation of 90 degrees), then carried by the sheet's
// matrix (the view's centre (1000, 0) at the viewport's location, the
// origin). The room's centre (2000, 1250) shows at (-2250, 2000), inside
// the crop; the other order would put it at (-1250, 1000), outside.
TEST_F(CollectorTest, ACropIsTestedWhereTheTurnedViewShowsTheModel) {
  Session("viewport vp 0 0 50 centre 1000 0 plan-rotation 90");
  Session("rect crop -2600 1700 -1900 2300");
  Session("viewport-show vp crop crop");
  EditAnnotationsOf("tag", "vp");
  EXPECT_EQ(Collect(), (Handles{Labelled("room")}));
}

TEST_F(CollectorTest, InRegionModeTheRegionTestDecidesAndAPluginObjectsBoxCornersCount) {
  KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(0, 8000), YDPoint2D(4000, 8000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  auto& named = ydhost::Extensions::Of(*host).named;
  named["wall"] = wall;
  Session("record wall Room Name text Wall");
  // A plug-in object without a path: squares from x 1000 to 2000 and 3000
  // to 4000, its box's centre at x 2500.
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  KDObjectHandle kit = YDFC::YDObjects::YDParametricObj(TXString("Fixture Kit"), YDPoint2D(0, 0), 0).GetHandle();
  ASSERT_NE(kit, nullptr);
  YDFC::YDObjects::YDParametricObj::ResetObject(kit);
  named["kit"] = kit;
  Session("record kit Room Name text Kit");
  Handles squares;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(kit); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == 3) squares.push_back(m);
  ASSERT_EQ(squares.size(), 2u);

  Session("viewport vp 0 0 50");
  EditAnnotationsOf("tag", "vp");
  SetViewportBool("vp", 1034, true);
  SetViewportBool("vp", 1043, false);
  // Without a region test nothing passes.
  EXPECT_EQ(Collect(), Handles{});
  // Left of x 1500: the centres of the room (2000), the hall (1500), the
  // wall (2000), the kit (2500) and its squares (1500, 3500) are rejected,
  // but a corner of the kit's box passes.
  LeftOf near(1500);
  EXPECT_EQ(Collect(eRefreshScope, &near), Handles{kit});
  // The test is held for the collection only.
  EXPECT_EQ(near.fCount, 1u);
  EXPECT_GT(near.fAsked, 0);
  LeftOf far(2600);
  EXPECT_EQ(Collect(eRefreshScope, &far), (Handles{Labelled("room"), Labelled("hall"), wall, kit, squares[0]}));
  // A viewport that draws the whole model applies no region test.
  SetViewportBool("vp", 1043, true);
  EXPECT_EQ(Collect(eRefreshScope, &near),
            (Handles{Labelled("room"), Labelled("hall"), wall, kit, squares[0], squares[1]}));
}

// A region test that takes everything and keeps the points it was asked.
class Everywhere : public IViewRegionTest {
 public:
  uint32_t AddRef() override { return ++fCount; }
  uint32_t Release() override { return --fCount; }
  bool Contains(KDObjectHandle, const YDPoint3D& p) override {
    fAsked.push_back(p);
    return true;
  }
  uint32_t fCount = 1;
  std::vector<YDPoint3D> fAsked;
};

// In a viewport of the top plan view that draws part of the model, the
// point tested is at the height of the box's minimum corner; for an object
// with an empty box that is the preset minimum, at the box's centre (0, 0).
TEST_F(CollectorTest, InATopViewTheRegionTestTakesTheBoxMinimumsHeightEvenOfAnEmptyBox) {
  KDObjectHandle empty = YDFC::YDObjects::YDGroupObj().GetHandle();
  ASSERT_NE(empty, nullptr);
  ydhost::Extensions::Of(*host).named["empty"] = empty;
  Session("record empty Room Name text Empty");
  Session("viewport vp 0 0 50 top-plan");
  ASSERT_TRUE(YDFC::YDObjects::YDViewportObj(Labelled("vp")).IsTopPlanView());
  EditAnnotationsOf("tag", "vp");
  SetViewportBool("vp", 1034, true);
  SetViewportBool("vp", 1043, false);
  Everywhere region;
  const Handles found = Collect(eRefreshScope, &region);
  EXPECT_NE(std::find(found.begin(), found.end(), empty), found.end());
  bool emptyAsked = false, hallAsked = false;
  for (const YDPoint3D& p : region.fAsked) {
    if (p.x == 0 && p.y == 0) emptyAsked = p.z == 1.7976931348623157e308;
    if (p.x == 1500 && p.y == 4000) hallAsked = p.z == 0;
  }
  EXPECT_TRUE(emptyAsked);
  EXPECT_TRUE(hallAsked);
}

// ---------------------------------------------------------------------------
// The plug-in object parameter catalogue.

class CatalogueTest : public TagLayoutTest {
 protected:
  void SetUp() override {
    TagLayoutTest::SetUp();
    ClearParameterCatalogue();
  }
  void TearDown() override {
    ClearParameterCatalogue();
    TagLayoutTest::TearDown();
  }
};

TEST_F(CatalogueTest, TheHostsTypesWithTheirParametersFillItOnce) {
  const CatalogueEntry* tagType = FindCatalogueType(TXString("data tag"));
  ASSERT_NE(tagType, nullptr);
  EXPECT_EQ(Utf8(tagType->universalName), "Data Tag");
  const CatalogueParameter* shoulder = FindCatalogueParameter(*tagType, TXString("shoulder length"));
  ASSERT_NE(shoulder, nullptr);
  EXPECT_EQ(Utf8(shoulder->universalName), "Shoulder Length");
  EXPECT_EQ(FindCatalogueParameter(*tagType, TXString("No Such Parameter")), nullptr);
  // A type the host learns later is not offered until the catalogue is
  // filled again.
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  EXPECT_EQ(FindCatalogueType(TXString("Fixture Kit")), nullptr);
  ClearParameterCatalogue();
  const CatalogueEntry* kit = FindCatalogueType(TXString("Fixture Kit"));
  ASSERT_NE(kit, nullptr);
  ASSERT_EQ(kit->parameters.size(), 1u);
  const CatalogueParameter* size = FindCatalogueParameter(*kit, TXString("Size"));
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->type, Yardlow::Extension::kFieldReal);
}

// Conflicting object types are listed by the names the catalogue shows.
TEST_F(CatalogueTest, ConflictingTypesAreListedByTheirShownNames) {
  CFieldReferences refs;
  refs.objectTypes = {TXString("data tag"), TXString("Wall")};
  EXPECT_EQ(Utf8(Datamark::Utilities::IncompatibleReferencesText(refs, TXString("%s"))), "\u25CF Data Tag, Wall;");
}

// With nothing to tag, the tool names the plug-in object type the style
// needs as the catalogue shows it, whatever case the field wrote it in.
TEST_F(CatalogueTest, TheToolNamesTheNeededTypeByItsShownName) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  Label("instyle", 6000);
  LayoutText("instyle", "kit", "#fixture kit#.#Size#");
  Session("plugin-style \"Data Tag\" \"Kit Tags\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  const size_t before = alerts.size();
  for (const char* line : {"tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}", "tool-end"}) Session(line);
  std::string said;
  for (size_t i = before; i < alerts.size(); ++i)
    for (const auto& t : alerts[i].texts) said += ydhost::ToUtf8(t) + "|";
  EXPECT_NE(said.find("<Kit of Fixtures>"), std::string::npos) << said;
}

TEST_F(CatalogueTest, ObjectParameterFieldsAreKnownWithoutAnObjectOfTheType) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  // No "Fixture Kit" object (nor its format) is in the document.
  EXPECT_EQ(YDFC::YDObjects::YDObject::GetNamedObject(TXString("Fixture Kit")), nullptr);
  CFieldReferences refs;
  ScanFieldDefinition(refs, TXString("#Fixture Kit#.#Size#"), true);
  EXPECT_EQ(refs.objectTypes.count(TXString("Fixture Kit")), 1u);
  EXPECT_TRUE(refs.recordFormats.empty());
  ScanFieldDefinition(refs, TXString("#Nothing Known#.#Size#"), true);
  EXPECT_EQ(refs.objectTypes.size(), 1u);
  // The resolver knows the parameter's type from the catalogue alone.
  Datamark::Formula::CFormulaParserHelper size(TXString("Fixture Kit"), TXString("Size"),
                                               Datamark::Formula::eRecordFieldMode);
  Datamark::Formula::ResolverFlags flags = {0, 0};
  Datamark::Formula::RecordFieldResolution found;
  ASSERT_TRUE(size.ResolveRecordField(nullptr, 1, true, flags, found));
  EXPECT_EQ(found.fieldType, Yardlow::Extension::kFieldReal);
  EXPECT_EQ(found.record, nullptr);
  EXPECT_TRUE(size.Validate());
  Datamark::Formula::CFormulaParserHelper unknown(TXString("Fixture Kit"), TXString("Colour"),
                                                  Datamark::Formula::eRecordFieldMode);
  EXPECT_FALSE(unknown.ResolveRecordField(nullptr, 1, true, flags, found));
  // The type is named by its universal name, not by the name it is shown
  // under.
  Datamark::Formula::CFormulaParserHelper shown(TXString("Kit of Fixtures"), TXString("Size"),
                                                Datamark::Formula::eRecordFieldMode);
  EXPECT_FALSE(shown.ResolveRecordField(nullptr, 1, true, flags, found));
}

}  // namespace

namespace {

// An object carries a tag of a style when a tag of that style (none: a tag
// without a style) is tied to it here; a tag of another style does not
// count, and a component is tagged through its container.
TEST_F(CollectorTest, AnObjectCarriesATagOfTheStyleItsTagHas) {
  KDObjectHandle room = Labelled("room");
  EXPECT_TRUE(HasTagOfStyle(room, 0));
  KDObjectHandle other = JD_CreateSymbolDefinition(gHostCallBack, TXString("Other Style"));
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(HasTagOfStyle(room, gSDK->GetObjectInternalIndex(other)));
  EXPECT_FALSE(HasTagOfStyle(Labelled("hall"), 0));
  // The tag moves to the group holding the room, naming component 7.
  Session("group block room");
  KDObjectHandle block = Labelled("block");
  ASSERT_EQ(gSDK->GetParentObject(room), block);
  Datamark::Data::UnlinkTagFromObject(room, tag);
  Datamark::Data::LinkTagToObject(block, tag);
  Datamark::Data::CObjDatamark(tag).SetComponentID(7);
  EXPECT_FALSE(HasTagOfStyle(room, 0));
  const uint64_t seven = 7, eight = 8;
  EXPECT_TRUE(HasTagOfStyle(room, 0, &seven));
  EXPECT_FALSE(HasTagOfStyle(room, 0, &eight));
}

// The user edits the default style when the first symbol definition above
// the current container is that style's; never on a layer.
TEST_F(CollectorTest, TheDefaultStyleIsEditedInsideItsOwnDefinitionOnly) {
  KDObjectHandle inStyle = Tag("instyle", 9000);
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_NE(style, nullptr);
  ASSERT_EQ(gSDK->GetObjectType(style), 16);
  KDObjectHandle other = JD_CreateSymbolDefinition(gHostCallBack, TXString("Other Symbol"));
  ASSERT_NE(other, nullptr);
  KDObjectHandle container = nullptr;
  host->SDK().On<YDFC::SDKOps::GetCurrentContainer>([&container]() { return container; });
  container = gSDK->GetParentObject(tag);  // the layer
  EXPECT_FALSE(IsEditingDefaultStyle());
  container = inStyle;
  gSDK->SetPluginDefaultStyle(TXString(Datamark::Data::kDatamarkName), gSDK->GetObjectInternalIndex(style));
  EXPECT_TRUE(IsEditingDefaultStyle());
  container = style;
  EXPECT_TRUE(IsEditingDefaultStyle());
  container = other;
  EXPECT_FALSE(IsEditingDefaultStyle());
  container = gSDK->GetParentObject(tag);
  EXPECT_FALSE(IsEditingDefaultStyle());
  // Another style as the default: its definition is not the one edited.
  container = inStyle;
  gSDK->SetPluginDefaultStyle(TXString(Datamark::Data::kDatamarkName), gSDK->GetObjectInternalIndex(other));
  EXPECT_FALSE(IsEditingDefaultStyle());
}

}  // namespace
