// The custom parts and machining objects found under a furniture object, as
// the companion custom-part services hear of them, and the cabinet wrapper
// through which a furniture object's model is read.
#include <type_traits>

#include "CabinetPluginObject.h"
#include "CustomPartProcessor.h"
#include "DrawerPartsLocator.h"
#include "StoredObjects.h"
#include "HostRoutines.h"
#include "ObjectIdentity.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {

class CustomPartProcessorTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* name : {kCabinetName, kCustomPartName, kDrillingName, kDrawerName})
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

// A group in a group holding a drilling and a custom part: both are found,
// the groups are not; a custom part's own drilling is not looked for.
TEST_F(CustomPartProcessorTest, CustomPartsAndMachiningAreFoundAtAnyDepth) {
  KDObjectHandle drill = Make(kDrillingName), part = Make(kCustomPartName);
  KDObjectHandle inner = Group({drill, part});
  KDObjectHandle partWithDrill = Make(kCustomPartName);
  JD_AddObjectToContainer(gHostCallBack, Make(kDrillingName), partWithDrill);
  KDObjectHandle outer = Group({inner, partWithDrill, NewOwner()});
  KDObjectHandles found;
  CollectCustomParts(outer, found);
  EXPECT_EQ(found, KDObjectHandles({drill, part, partWithDrill}));
  KDObjectHandles direct;
  CollectDirectCustomParts(outer, direct);
  EXPECT_EQ(direct, KDObjectHandles({partWithDrill}));
  CollectCustomParts(nullptr, direct);
  EXPECT_EQ(direct.size(), 1u);
  KDObjectHandles twice({part, drill, part});
  AddDrawerFittings(twice);
  EXPECT_EQ(twice.size(), 2u);
}

TEST_F(CustomPartProcessorTest, TheServicesHearOfEachPartAndAbsentOnesAreSkipped) {
  KDObjectHandle part = Make(kCustomPartName), drill = Make(kDrillingName);
  KDObjectHandle cabinet = Group({part, drill});
  // The host's wrapper of the cabinet: the processor takes its handle.
  ObjectWithID wrapper(cabinet);
  {
    YDCustomPartProcessor none;
    none.OnObjectsCreated(PluginObjectList{&wrapper});
    none.OnObjectsChanged(PluginObjectList{&wrapper});
    EXPECT_TRUE(companions::Calls(host()).empty());
  }
  companions::Enable(host(), "CustomParts");
  companions::Enable(host(), "CustomPartLists");
  companions::Enable(host(), "CustomPartData");
  YDCustomPartProcessor processor;
  processor.OnObjectsCreated(PluginObjectList{&wrapper});
  std::vector<std::string> calls = companions::Calls(host());
  ASSERT_EQ(calls.size(), 2u);  // one per part found
  EXPECT_EQ(calls[0].rfind("CustomParts.4", 0), 0u);
  companions::ClearCalls(host());
  processor.OnObjectsChanged(PluginObjectList{&wrapper, &wrapper});
  EXPECT_EQ(companions::Calls(host()).size(), 1u);  // one list for all
  {
    companions::ClearCalls(host());
    CustomPartServiceScope scope;
  }
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomParts.8 true", "CustomParts.8 false"}));
  companions::ClearCalls(host());
  RefreshCustomParts(nullptr);
  EXPECT_TRUE(companions::Calls(host()).empty());
  RefreshCustomParts(cabinet);
  calls = companions::Calls(host());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("CustomPartLists.4", 0), 0u);
  EXPECT_EQ(calls[1].rfind("CustomPartData.4", 0), 0u);
}

// A kind without the 3D-details parameter: the switch is ignored and reads
// false; the wrapper reads the sizes by their names.
TEST_F(CustomPartProcessorTest, TheCabinetWrapperOnAKindWithoutThe3DDetailsSwitch) {
  KDObjectHandle cabinet = Make(kCabinetName);
  CabinetPluginObject wrapper(cabinet);
  EXPECT_FALSE(wrapper.HasParameter(TXString("Show3DDetails")));
  EXPECT_TRUE(wrapper.HasParameter(TXString("Width")));
  wrapper.SetShow3DDetails(true);
  EXPECT_FALSE(wrapper.GetShow3DDetails());
  EXPECT_DOUBLE_EQ(wrapper.GetWidth(), 600);
  EXPECT_EQ(wrapper.GetUniversalName().GetStdString(), "RJ Cabinet");
  EXPECT_EQ(SlimCabinetPluginObject().GetUniversalName().GetStdString(), "RJ Slim Cabinet For Preview");
  EXPECT_EQ(SlimCabinetPluginObject().GetObjectHandle(), nullptr);
  EXPECT_FALSE(IsCompanionShapeServiceAvailable());
  companions::Enable(host(), "ShapePaneAvailability");
  EXPECT_TRUE(IsCompanionShapeServiceAvailable());
}

// A drawer's fitting groups: the enclosing group (type 20), the inner group
// (12) with the two custom parts, two side groups (11) and the drawer.
TEST_F(CustomPartProcessorTest, TheDrawerPartsAroundOneOfItsParts) {
  KDObjectHandle left = Make(kCustomPartName), right = Make(kCustomPartName);
  KDObjectHandle inner = Group({left, right});
  SaveFittingType(inner, 12);
  KDObjectHandle side1 = Group({NewOwner()}), side2 = Group({NewOwner()});
  SaveFittingType(side1, 11);
  SaveFittingType(side2, 11);
  KDObjectHandle drawer = Make(kDrawerName);
  KDObjectHandle enclosing = Group({side1, inner, side2, drawer});
  SaveFittingType(enclosing, 20);

  DrawerPartsLocator fromPart(left);
  EXPECT_EQ(fromPart.GetEnclosingGroup(), enclosing);
  EXPECT_EQ(fromPart.GetInnerGroup(), inner);
  EXPECT_EQ(fromPart.GetDrawer(), drawer);
  EXPECT_EQ(KDObjectHandles(std::vector<KDObjectHandle>(fromPart.GroupsBegin(), fromPart.GroupsEnd())),
            KDObjectHandles({side1, side2}));
  // The drawer holds no custom parts of its own: the inner group's.
  EXPECT_EQ(fromPart.GetCustomParts(), KDObjectHandles({left, right}));
  EXPECT_TRUE(fromPart.IsComplete());
  EXPECT_DOUBLE_EQ(fromPart.GetDrawerWidth(), 600);
  fromPart.SetDrawerWidth(450);
  EXPECT_DOUBLE_EQ(YDParametricObj(drawer).GetParamReal(TXString("Width")), 450);

  // The enclosing group itself is its own; a third side group spoils it.
  DrawerPartsLocator fromGroup(enclosing);
  EXPECT_EQ(fromGroup.GetEnclosingGroup(), enclosing);
  KDObjectHandle side3 = Group({NewOwner()});
  SaveFittingType(side3, 11);
  JD_AddObjectToContainer(gHostCallBack, side3, enclosing);
  EXPECT_FALSE(DrawerPartsLocator(left).IsComplete());
  // Outside any drawer: nothing found.
  DrawerPartsLocator loose(Make(kCustomPartName));
  EXPECT_EQ(loose.GetEnclosingGroup(), nullptr);
  EXPECT_FALSE(loose.IsComplete());
}

// The objects the host relates to the inner group's custom parts, without
// the enclosing group; none without the host's service.
TEST_F(CustomPartProcessorTest, LinkedObjectsAreWhatTheHostRelatesToTheInnerParts) {
  KDObjectHandle left = Make(kCustomPartName), right = Make(kCustomPartName);
  KDObjectHandle inner = Group({left, right});
  SaveFittingType(inner, 12);
  KDObjectHandle drawer = Make(kDrawerName);
  KDObjectHandle enclosing = Group({inner, drawer});
  SaveFittingType(enclosing, 20);
  KDObjectHandle handle1 = NewOwner(), handle2 = NewOwner();
  JD_SetObjectName(gHostCallBack, left, TXString("Left part"));
  JD_SetObjectName(gHostCallBack, right, TXString("Right part"));
  JD_SetObjectName(gHostCallBack, enclosing, TXString("Drawer box"));
  JD_SetObjectName(gHostCallBack, handle1, TXString("Handle 1"));
  JD_SetObjectName(gHostCallBack, handle2, TXString("Handle 2"));

  DrawerPartsLocator locator(left);
  EXPECT_TRUE(locator.CollectLinkedObjects().empty());
  companions::Enable(host(), "RelatedObjects");
  companions::SetAnswer(host(), "RelatedObjects.Left part", "Handle 1|Drawer box");
  companions::SetAnswer(host(), "RelatedObjects.Right part", "Handle 2|Missing");
  EXPECT_EQ(std::vector<KDObjectHandle>(locator.CollectLinkedObjects()), (std::vector<KDObjectHandle>{handle1, handle2}));
}

// Objects with an identity wait for the end-of-event tracking, unless they
// sit inside a drawer or have no identity.
// The waiting list is the module's own string list.
static_assert(std::is_same_v<decltype(PendingTracking()), const RJTXStringArray*>);

TEST_F(CustomPartProcessorTest, OnlyIdentifiedObjectsOutsideDrawersWaitForTracking) {
  DiscardPendingTracking();
  KDObjectHandle plain = NewOwner(), named = NewOwner(), inDrawer = NewOwner();
  ObjectWithID(named, TXString("{AAAAAAAA-0000-0000-0000-000000000001}")).SaveIdentity();
  ObjectWithID(inDrawer, TXString("{AAAAAAAA-0000-0000-0000-000000000002}")).SaveIdentity();
  KDObjectHandle drawer = Make(kDrawerName);
  JD_AddObjectToContainer(gHostCallBack, inDrawer, drawer);
  ScheduleForTracking(plain);
  EXPECT_EQ(PendingTracking(), nullptr);  // nothing yet: no list made
  ScheduleForTracking(KDObjectHandles({named, inDrawer, named}));
  ASSERT_NE(PendingTracking(), nullptr);
  ASSERT_EQ(PendingTracking()->GetSize(), 2u);
  EXPECT_EQ((*PendingTracking())[0].GetStdString(), "{AAAAAAAA-0000-0000-0000-000000000001}");
  DiscardPendingTracking();
  EXPECT_EQ(PendingTracking(), nullptr);
}

}  // namespace

namespace {

// A custom part related to a drawer's inner group brings that drawer's
// custom parts, once each; without the host's service only the sorting
// happens. Moves reach the part service per part with the record's
// transform, and the cabinet's slaves go with its parts to the list service.
TEST_F(CustomPartProcessorTest, DrawerPartsJoinTheirRelatedPartAndMovesCarryTheirTransform) {
  KDObjectHandle left = Make(kCustomPartName), right = Make(kCustomPartName);
  KDObjectHandle inner = Group({left, right});
  SaveFittingType(inner, 12);
  KDObjectHandle enclosing = Group({inner, Make(kDrawerName)});
  SaveFittingType(enclosing, 20);
  KDObjectHandle other = Group({NewOwner()});
  SaveFittingType(other, 11);
  KDObjectHandle front = Make(kCustomPartName), drill = Make(kDrillingName);
  JD_SetObjectName(gHostCallBack, front, TXString("Front part"));
  JD_SetObjectName(gHostCallBack, drill, TXString("Drill"));
  JD_SetObjectName(gHostCallBack, inner, TXString("Inner"));
  JD_SetObjectName(gHostCallBack, other, TXString("Other"));
  KDObjectHandle cabinet = Group({front, drill});

  KDObjectHandles alone({front});
  AddDrawerFittings(alone);
  EXPECT_EQ(alone, KDObjectHandles({front}));

  companions::Enable(host(), "RelatedObjects");
  companions::SetAnswer(host(), "RelatedObjects.Front part", "Other|Inner|Inner");
  // A drilling is no custom part: what it relates to is not asked for.
  companions::SetAnswer(host(), "RelatedObjects.Drill", "Inner");
  KDObjectHandles parts({front, drill});
  AddDrawerFittings(parts);
  KDObjectHandles expected({front, drill, left, right});
  expected.SortUnique();
  EXPECT_EQ(parts, expected);
  KDObjectHandles onlyDrill({drill});
  AddDrawerFittings(onlyDrill);
  EXPECT_EQ(onlyDrill, KDObjectHandles({drill}));

  companions::Enable(host(), "CustomParts");
  companions::Enable(host(), "CustomPartLists");
  companions::ClearCalls(host());
  YDCustomPartProcessor processor;
  ObjectWithID wrapper(cabinet);
  MoveTransform how;
  how.matrix.mat[3][0] = 10;
  how.extra = 7;
  const MoveRecord record = MakeMoveRecord(&wrapper, how);
  EXPECT_EQ(record.object, &wrapper);
  EXPECT_EQ(record.transform.extra, 7u);
  EXPECT_DOUBLE_EQ(record.transform.matrix.mat[3][0], 10);
  processor.OnObjectsMoved(MoveRecords{record, record});
  std::vector<std::string> calls;
  for (const std::string& c : companions::Calls(host()))
    if (c.rfind("RelatedObjects", 0) != 0) calls.push_back(c);
  // Each record on its own: the four parts twice.
  ASSERT_EQ(calls.size(), 8u);
  for (const std::string& c : calls) EXPECT_EQ(c, "CustomParts.5 object, data");

  KDObjectHandles direct;
  CollectDirectCustomPartsOfObjects(MoveRecords{record}, direct);
  EXPECT_EQ(direct, KDObjectHandles({front}));
  KDObjectHandles ofHandles;
  CollectCustomPartsOfHandles(KDObjectHandles({cabinet, enclosing}), ofHandles);
  EXPECT_EQ(ofHandles, KDObjectHandles({front, drill, left, right}));
  KDObjectHandles ofObjects;
  CollectCustomPartsOfObjects({&wrapper}, ofObjects);
  EXPECT_EQ(ofObjects, KDObjectHandles({front, drill}));

  companions::ClearCalls(host());
  CabinetSlaveList slaves;
  processor.ProcessCustomPartsWithSlaves(parts, slaves);
  processor.ForwardPartsChanged(&parts);
  processor.ForwardObjectsDeleted(&slaves);
  EXPECT_EQ(companions::Calls(host()), (std::vector<std::string>{"CustomPartLists.5 data, data",
                                                                 "CustomPartLists.3 data", "CustomParts.7 data"}));
}

}  // namespace
