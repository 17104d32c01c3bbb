// The set-up's fixed names and auto-classing from the active class-name
// standard, with the standards worksheet read from a fixture file.
#include <fstream>
#include <sstream>

#include "ObjectsFixture.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/AutoClass.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/UIWorksheets.h"

using namespace YDFC::YDObjects;
using namespace YDFC::Tools;

namespace {

// Exercises class-name mapping and auto-classing against two inputs placed in the document: a
// worksheet of standard names and a set-up record format that names the active column and switches
// auto-classing on or off. LoadStandards and MakeSetup create them and must run before the lookups
// that depend on them. The tests then follow a name through the lookup to the class that is
// created or found, and on to the attributes the object receives.
class AutoClassTest : public ObjectsTest {
 protected:
  // The worksheet of the fixture, one cell per comma-separated value.
  void LoadStandards() {
    std::ifstream in(std::string(YD_TEST_DATA_DIR) + "/ClassNameStds.csv");
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // worksheet.
    ASSERT_TRUE(in) << "fixture missing";
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> cells;
      std::stringstream fields(line);
      // Splitting with getline yields no cell after a trailing comma, so rows can differ in
      // length; the copying loop therefore uses each row's own size.
      for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
      rows.push_back(cells);
    }
    auto& sheets = ydhost::Worksheets::Of(host());
    // The first row decides the number of columns, so the fixture file needs at least one line and
    // no row wider than its first.
    KDObjectHandle ws = sheets.Create("ClassNameStds", int16_t(rows.size()), int16_t(rows[0].size()));
    ASSERT_NE(ws, nullptr);
    // Worksheet cells count from 1, so rows[0][0] goes to row 1, column 1.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        sheets.Enter(ws, int16_t(r + 1), int16_t(c + 1), ydhost::FromUtf8(rows[r][c]));
  }
  // The settings are fields of a record format whose own name and field names come from list
  // 12018: entry 0 names the format, 2 the field with the active column as text, 28 the
  // auto-classing switch.
  void MakeSetup(const char* activeColumn, bool autoClassing) {
    YDRecordFormatObj setup(GetSetupResourceName(12018, 0), kRecordKindDetermine);
    setup.AddFieldText(GetSetupResourceName(12018, 2), TXString(activeColumn));
    setup.AddFieldBoolean(GetSetupResourceName(12018, 28), autoClassing);
  }
};

TEST_F(AutoClassTest, FixedNamesOfTheSetUp) {
  EXPECT_EQ(GetSetupResourceName(12017, 1), TXString("ClassNameStds"));
  EXPECT_EQ(GetSetupResourceName(12017, 5), TXString(" Symbol"));
  EXPECT_EQ(GetSetupResourceName(12018, 0), TXString("Setup Record_10"));
  EXPECT_EQ(GetSetupResourceName(12018, 28), TXString("Use Auto-classing"));
  EXPECT_EQ(GetSetupResourceName(12019, 10), TXString("List Number"));
  EXPECT_EQ(GetSetupResourceName(12020, 8), TXString("DefaultWallHgtI"));
  // An unknown list or an index outside a list gives an empty text. Index 0 is a name in list
  // 12018 but not in 12017. The first pair is spelled out because bare braces give the compiler no
  // type to deduce.
  for (auto [list, index] : {std::pair<int16_t, int16_t>{12018, 30}, {12021, 0}, {12017, 0}, {12017, 10}})
    EXPECT_EQ(GetSetupResourceName(list, index), TXString()) << list << " " << index;
}

TEST_F(AutoClassTest, NothingWithoutTheSetUp) {
  TXString mapped;
  // A failed lookup still fills the out parameter with the name that was asked for, so callers can
  // use it without testing the result.
  EXPECT_FALSE(LookupStandardClassName(TXString("Walls"), mapped));
  EXPECT_EQ(mapped, TXString("Walls"));
  EXPECT_FALSE(IsAutoClassingEnabled());
  EXPECT_FALSE(AutoClassObject(YDLine2DObj(0, 0, 1, 0).GetHandle(), TXString("Walls")));
  EXPECT_EQ(GetStandardClassName(TXString("Walls")), TXString("Walls"));
}

TEST_F(AutoClassTest, TheActiveStandardMapsNamesBothWays) {
  LoadStandards();
  MakeSetup("2", true);
  TXString mapped;
  // Column 2 is active: "walls" finds its row whatever the case and yields A-WALL, while the
  // checked variant goes the other way, from A-DOOR to Doors.
  EXPECT_TRUE(LookupStandardClassName(TXString("walls"), mapped));
  EXPECT_EQ(mapped, TXString("A-WALL"));
  EXPECT_TRUE(LookupStandardClassNameChecked(TXString("A-DOOR"), mapped));
  EXPECT_EQ(mapped, TXString("Doors"));
  EXPECT_FALSE(LookupStandardClassNameChecked(TXString("Std-A"), mapped));  // row 1 is not looked at
  EXPECT_EQ(GetStandardClassNameChecked(TXString("Nothing")), TXString("Nothing"));
  EXPECT_TRUE(IsAutoClassingEnabled());
}

TEST_F(AutoClassTest, ColumnOneOrNoNumberLeavesTheName) {
  LoadStandards();
  MakeSetup("1", true);
  TXString mapped;
  // True means that the lookup worked, not that the name changed: with column 1 active the result
  // is the same name, whereas without a set-up the answer is false.
  EXPECT_TRUE(LookupStandardClassName(TXString("Walls"), mapped));
  EXPECT_EQ(mapped, TXString("Walls"));
  EXPECT_TRUE(LookupStandardClassNameChecked(TXString("Doors"), mapped));
  EXPECT_EQ(mapped, TXString("Doors"));
}

TEST_F(AutoClassTest, AutoClassingCreatesTheMissingClassFromTheWorksheet) {
  LoadStandards();
  MakeSetup("2", true);
  KDObjectHandle wall = YDLine2DObj(0, 0, 100, 0).GetHandle();
  // The class must not exist yet, or the attributes checked below could have come from somewhere
  // other than the worksheet.
  ASSERT_FALSE(YDClass::IsValidClassName(TXString("A-WALL")));
  EXPECT_TRUE(AutoClassObject(wall, TXString("Walls")));

  YDClass cls(TXString("A-WALL"));
  ASSERT_TRUE(cls.IsValid());
  // Building cls by name would itself create a missing class, so its validity proves little; the
  // object carrying the same index shows that AutoClassObject assigned it.
  EXPECT_EQ(YDObject(wall).GetObjectClass().GetIndex(), cls.GetIndex());
  YDClassAttr attr = cls.GetClassAttr();
  EXPECT_EQ(attr.GetPenForeColor(), CRGBColor(int16_t(3)));
  EXPECT_EQ(attr.GetLineWeight(), 14);
  EXPECT_EQ(attr.GetPenPattern().GetValue(), 2);
  EXPECT_EQ(attr.GetFillPattern().GetValue(), 1);
  EXPECT_EQ(attr.GetFillForeColor(), CRGBColor(int16_t(5)));
  EXPECT_EQ(attr.GetFillBackColor(), CRGBColor(int16_t(6)));
  EXPECT_TRUE(cls.GetUseAttributes());
  EXPECT_EQ(cls.GetClassText(), TXString("Exterior walls"));
  // The class's attributes were handed to the object.
  YDObjectAttr objectAttr(wall);
  EXPECT_TRUE(objectAttr.IsFillColorByClass());
  EXPECT_TRUE(objectAttr.IsMarkersByClass());
  EXPECT_TRUE(objectAttr.GetExtraFlag());

  // A class that does not use its attributes leaves the object's alone.
  KDObjectHandle door = YDLine2DObj(0, 0, 10, 0).GetHandle();
  // Doors maps to A-DOOR and the object still changes class; only the handing over of by-class
  // attributes depends on the class using them.
  EXPECT_TRUE(AutoClassObject(door, TXString("Doors")));
  EXPECT_FALSE(YDObjectAttr(door).IsFillColorByClass());
  EXPECT_EQ(YDObject(door).GetObjectClass().GetClassName(), TXString("A-DOOR"));
}

TEST_F(AutoClassTest, AutoClassingOffLeavesObjectsAlone) {
  LoadStandards();
  MakeSetup("2", false);
  KDObjectHandle wall = YDLine2DObj(0, 0, 100, 0).GetHandle();
  int32_t before = YDObject(wall).GetObjectClass().GetIndex();
  EXPECT_FALSE(AutoClassObject(wall, TXString("Walls")));
  EXPECT_FALSE(AutoClassObjectChecked(wall, TXString("Walls")));
  EXPECT_EQ(YDObject(wall).GetObjectClass().GetIndex(), before);
  // With the switch off, not even the missing class is created, although the worksheet could map
  // the name.
  EXPECT_FALSE(YDClass::IsValidClassName(TXString("A-WALL")));
}

TEST_F(AutoClassTest, TheClassListLeavesOutHiddenClasses) {
  LoadStandards();
  MakeSetup("2", true);
  // Created out of order on purpose: a comparison by character code would put Beta before alpha,
  // since capitals come first.
  YDClass(TXString("Beta"));
  YDClass(TXString("alpha"));
  // Two spellings of the prefix show that hidden classes are recognised whatever its case.
  YDClass(TXString("HRX#Guide"));
  YDClass(TXString("hrx#Other"));
  TXStringArray list;
  int32_t index = 7;
  BuildStandardClassList(TXString("Walls"), TXString("Beta"), list, index);
  ASSERT_GE(list.GetSize(), 5u);
  // The mapped name of the first argument comes ahead of a "-" separator, and the sorted classes
  // follow.
  EXPECT_EQ(list[1], TXString("A-WALL"));
  EXPECT_EQ(list[2], TXString("-"));
  EXPECT_EQ(list.Find(TXString("HRX#Guide"), true), -1);
  EXPECT_EQ(list.Find(TXString("hrx#Other"), true), -1);
  int64_t alpha = list.Find(TXString("alpha"), true);
  int64_t beta = list.Find(TXString("Beta"), true);
  EXPECT_LT(alpha, beta);  // sorted ignoring case
  // The index returned is the list position of the second argument, Beta, and replaces the preset
  // 7.
  EXPECT_EQ(index, beta);
}

}  // namespace
