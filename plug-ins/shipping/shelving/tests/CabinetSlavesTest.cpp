// Lists of a cabinet's slave objects: loading the master names stored on
// each object, adding a name once, picking and removing the fittings of a
// single part, and comparing lists by their objects.
#include <sstream>

#include "CabinetSlaves.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

class CabinetSlavesTest : public ShelvingTest {
 protected:
  // An object with stored master names and, when type >= 0, a fitting type.
  KDObjectHandle Slave(std::initializer_list<const char*> names, int32_t type = -1) {
    KDObjectHandle h = NewOwner();
    TXStringArray list;
    for (const char* n : names) list.Append(TXString(n));
    CabinetSlaveMasterNames(list).SaveToObject(h);
    if (type >= 0) SaveFittingType(h, type);
    return h;
  }
};

TEST_F(CabinetSlavesTest, SlavesCarryTheNamesStoredOnTheirObjects) {
  KDObjectHandle a = Slave({"Left Side", "Top"});
  KDObjectHandle bare = NewOwner();
  const CabinetSlaveList slaves = SlavesOf({a, bare});
  ASSERT_EQ(slaves.size(), 2u);
  EXPECT_EQ(slaves[0].GetMasterNames().GetSize(), 2u);
  EXPECT_EQ(slaves[0].GetFirstMasterName().GetStdString(), "Left Side");
  EXPECT_EQ(slaves[1].GetMasterNames().GetSize(), 0u);
  EXPECT_EQ(Handles(slaves), (std::vector<KDObjectHandle>{a, bare}));
}

TEST_F(CabinetSlavesTest, AMasterNameIsAddedOnceWhateverItsCase) {
  KDObjectHandle a = Slave({"Top"});
  KDObjectHandle b = Slave({"Top"});
  CabinetSlaveList slaves = SlavesOf({a, b, a});
  AddMasterNameTo(slaves, a, TXString("TOP"));
  EXPECT_EQ(slaves[0].GetMasterNames().GetSize(), 1u);
  AddMasterNameTo(slaves, a, TXString("Bottom"));
  EXPECT_EQ(slaves[0].GetMasterNames().GetSize(), 2u);
  EXPECT_EQ(slaves[2].GetMasterNames().GetSize(), 2u);  // every slave of that object
  EXPECT_EQ(slaves[1].GetMasterNames().GetSize(), 1u);
}

TEST_F(CabinetSlavesTest, SingleMasterFittingsLeaveOutDrawerGroupsAndSharedFittings) {
  KDObjectHandle hinge = Slave({"Door"}, 8);
  KDObjectHandle drawer = Slave({"Drawer"}, 20);
  KDObjectHandle shared = Slave({"Left Side", "Shelf"}, 8);
  KDObjectHandle drilling = Slave({"Left Side"});  // no fitting record
  // One name given to the constructor makes two entries: never single.
  CabinetSlaveList slaves = SlavesOf({hinge, drawer, shared, drilling});
  slaves.push_back(CabinetSlaveObject(hinge, TXString("Door")));
  const CabinetSlaveList single = SingleMasterFittings(slaves);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].GetHandle(), hinge);
  RemoveSingleMasterFittings(slaves);
  EXPECT_EQ(Handles(slaves), (std::vector<KDObjectHandle>{drawer, shared, drilling}));
  RemoveSlave(slaves, CabinetSlaveObject(shared, TXString("Any")));
  EXPECT_EQ(Handles(slaves), (std::vector<KDObjectHandle>{drawer, drilling}));
}

TEST_F(CabinetSlavesTest, ListsAreTheSameWhenEveryObjectOfTheFirstIsInTheSecond) {
  KDObjectHandle a = Slave({"A"}), b = Slave({"B"}), c = Slave({"C"});
  EXPECT_TRUE(SameSlaves(SlavesOf({a, b}), SlavesOf({b, a})));
  EXPECT_FALSE(SameSlaves(SlavesOf({a, b}), SlavesOf({a})));
  EXPECT_FALSE(SameSlaves(SlavesOf({a, b}), SlavesOf({a, c})));
  // Only this list's objects are looked up.
  EXPECT_TRUE(SameSlaves(SlavesOf({a, a}), SlavesOf({a, c})));
  EXPECT_FALSE(SameSlaves(SlavesOf({a, c}), SlavesOf({a, a})));
}

TEST_F(CabinetSlavesTest, PrintWritesOneLinePerSlave) {
  KDObjectHandle a = Slave({"Top", "Back"});
  std::ostringstream out;
  Print(SlavesOf({a}), out);
  EXPECT_EQ(out.str(), std::to_string(reinterpret_cast<uintptr_t>(a)) + ": Top, Back, \n\n");
  std::ostringstream none;
  Print({}, none);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
