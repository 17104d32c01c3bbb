// Automatic classes of the irrigation objects and the class settings the
// units service keeps for them.
#include "SprinklerFixture.h"
#include "HostRoutines.h"
#include "data/AutoClass.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"

namespace {

using namespace Irrigation::Data;
using YDFC::YDObjects::YDClass;

class AutoClassTest : public SprinklerTest {
 protected:
  // Enters the module context itself, so the tests call it between their own AsModule blocks.
  std::string ClassOf(KDObjectHandle h) {
    return AsModule([&] { return YDClass(YDFC::YDObjects::YDObject(h).GetObjectClass()).GetClassName().GetStdString(); });
  }
};

TEST_F(AutoClassTest, AKindGoesIntoItsLocalisedClassUnlessDisabled) {
  CIrrigationUnitsImpl& units = Units();
  KDObjectHandle spray = MakeObject("IrrigationOutlet", gOutletParamDefs);
  KDObjectHandle zone = MakeObject("IrrigationOutlet", gOutletParamDefs);
  KDObjectHandle drip = MakeObject("IrrigationOutlet", gOutletParamDefs);
  AsModule([&] {
    CAutomatricClass classes;
    classes.ApplyKindClass(spray, kClassOutletSpray);
    // No setting was made for this kind beforehand: applying its class is enough to have it
    // enabled under its default name.
    EXPECT_TRUE(units.GetKindClassEnabled(kClassOutletSpray));
    EXPECT_EQ(units.GetKindClassName(kClassOutletSpray).GetStdString(), "Irrigation-Spray");
    // The suffix is joined to the kind's class name with a hyphen: "Irrigation-Hydrozone" becomes
    // "Irrigation-Hydrozone-Low water".
    classes.SetSuffix("Low water");
    classes.ApplyKindClass(zone, kClassHydrozone);
    // A name set on a kind without a setting leaves it disabled.
    units.SetKindClassName(kClassOutletDripLine, "Drip");
    classes.ApplyKindClass(drip, kClassOutletDripLine);
  });
  EXPECT_EQ(ClassOf(spray), "Irrigation-Spray");
  EXPECT_EQ(ClassOf(zone), "Irrigation-Hydrozone-Low water");
  EXPECT_NE(ClassOf(drip), "Drip");
  AsModule([&] {
    // Enabling the kind keeps the name set earlier, so the same call that had no such effect
    // before now moves the object into "Drip".
    units.SetKindClassEnabled(kClassOutletDripLine, true);
    CAutomatricClass().ApplyKindClass(drip, kClassOutletDripLine);
  });
  EXPECT_EQ(ClassOf(drip), "Drip");
}

// A kind's class name that the host gives no class for (here a layer's
// name) puts the object into the class the user works in.
TEST_F(AutoClassTest, ANameOfNoClassPutsTheObjectIntoTheActiveClass) {
  CIrrigationUnitsImpl& units = Units();
  KDObjectHandle zone = MakeObject("IrrigationOutlet", gOutletParamDefs);
  AsModule([&] {
    YDFC::YDObjects::YDLayerObj(TXString("Site"));
    YDClass(TXString("Walls")).MakeActive();
    // Enabled explicitly, because a name set on a kind without a setting would leave it disabled
    // and the fallback would not be reached.
    units.SetKindClassEnabled(kClassHydrozone, true);
    units.SetKindClassName(kClassHydrozone, "Site");
    CAutomatricClass().ApplyKindClass(zone, kClassHydrozone);
  });
  EXPECT_EQ(ClassOf(zone), "Walls");
}

TEST_F(AutoClassTest, CoverageLevelsAndPairVisibility) {
  CIrrigationUnitsImpl& units = Units();
  KDObjectHandle a = MakeObject("IrrigationOutlet", gOutletParamDefs);
  AsModule([&] {
    units.SetCoverageClassName(1, "Nowhere");
    CAutomatricClass().ApplyCoverageClass(a, 1);
  });
  // A set name of no class: the level's own class is made.
  EXPECT_EQ(ClassOf(a), "Irrigation-Coverage Analysis-1");
  // A level above the range ends up in the highest class, so 9 gives the class of level 4.
  AsModule([&] { CAutomatricClass().ApplyCoverageClass(a, 9); });
  EXPECT_EQ(ClassOf(a), "Irrigation-Coverage Analysis-4");
  AsModule([&] {
    int32_t design = CAutomatricClass::GetOrCreateClass(CAutomatricClass::LevelPair(0), "Report-D");
    int32_t calc = CAutomatricClass::GetOrCreateClass(CAutomatricClass::LevelPair(0), "Report-C");
    (void)design;
    (void)calc;
    CAutomatricClass classes;
    int32_t d = YDClass::GetClassIndex("Irrigation-Report-Design");
    // The pair made from LevelPair does not create the two report classes: -1 is the index of a
    // class that does not exist. The visibility call below makes them.
    EXPECT_EQ(d, -1);
    classes.SetClassPairVisibility(true, kClassReportInfoDesign, kClassReportInfoCalculated);
    d = YDClass::GetClassIndex("Irrigation-Report-Design");
    int32_t c = YDClass::GetClassIndex("Irrigation-Report-Calculated");
    EXPECT_EQ(JD_Routine963(gHostCallBack, c), -1);
    // JD_Routine964 sets a class's visibility and JD_Routine963 reads it. The calculated class is
    // already at -1, so this puts both at -1, and the next call has to bring the designed one to
    // 0.
    JD_Routine964(gHostCallBack, d, -1);
    classes.SetClassPairVisibility(true, kClassReportInfoDesign, kClassReportInfoCalculated);
    EXPECT_EQ(JD_Routine963(gHostCallBack, d), 0);  // both hidden: the designed one shows
    // Now the calculated class is at 2 and the designed one at -1. Showing the designed one hands
    // the state over: it takes the 2 and the calculated class drops to -1, so a visibility other
    // than 0 survives the switch.
    JD_Routine964(gHostCallBack, c, 2);
    JD_Routine964(gHostCallBack, d, -1);
    classes.SetClassPairVisibility(true, kClassReportInfoDesign, kClassReportInfoCalculated);
    EXPECT_EQ(JD_Routine963(gHostCallBack, c), -1);
    EXPECT_EQ(JD_Routine963(gHostCallBack, d), 2);
  });
}

}  // namespace
