// Records over real parametric objects of the host stand-in, with the
// fixture catalogues registered through the host's catalogue service.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SprinklerFixture.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/DataPipe.h"
#include "data/Hydraulics.h"
#include "data/ShapePaneWidgets.h"
#include "data/Warnings.h"
#include "tools/ConfigValues.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/objects/YDParametricObj.h"

namespace {

using namespace Irrigation::Data;
using Irrigation::Tools::CStoredParamProvider;

// Exercises catalogue definitions, pipe records, hydraulics, warnings, parameter tables and the
// parameter store, with objects made through the host and used inside AsModule. Records and
// YDParametricObj views built on one handle share that object, so what one writes another can
// read. Before StoreAll a record's setters reach the object at once; after it they change the
// store alone, until ApplyStored writes the differences or ClearStored drops them. Tests that
// check catalogue data select the record first and then read the size table, often through a
// second CDataPipe on the same handle.
class RecordsTest : public SprinklerTest {
 protected:
  // The base fixture must be set up first, since the flag and the units are laid over its state.
  // Units() is called for its effect here; its result is used only where a test changes a setting,
  // as the hydraulics test does with SetAutoCalculation.
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    Units();
  }
  // The object is made outside AsModule and given its type inside it. The type is written straight
  // to the object, so a record constructed later on the returned handle already finds it. Callers
  // may themselves be inside AsModule: the spelling test calls this from there, which nests the
  // two.
  KDObjectHandle Pipe(const char* type = "Lateral") {
    KDObjectHandle h = MakeObject("IrrigationPipe", gPipeParamDefs);
    AsModule([&] {
      YDFC::YDObjects::YDParametricObj(h).SetParamTextValue("Type", type);
    });
    return h;
  }
};

// The registration count comes from the host's log and the catalogues from the definitions, so a
// definition that is listed but not registered, or registered twice, shows up as a difference
// between the two.
TEST_F(RecordsTest, EighteenDefinitionsAreRegisteredInOrder) {
  EXPECT_EQ(host->Log().Count("IDataCatalog::RegisterCatalog"), 18u);
  // The enumerators are used as consecutive numbers from 0, so each value below kCatalogDefCount
  // must name a definition.
  for (int i = 0; i < kCatalogDefCount; ++i)
    EXPECT_NE(GetCatalog(ECatalogDef(i)), nullptr) << GetCatalogDef(ECatalogDef(i)).key.GetStdString();
  const SCatalogDef& poc = GetCatalogDef(kCatalogPOCSymbols);
  EXPECT_TRUE(poc.key.IsEmpty());
  EXPECT_EQ(poc.folder, 287);
  EXPECT_EQ(poc.symbolsFile.GetStdString(), "Symbols File - POC");
  // Performance-data definitions are reached through their parents only.
  const SCatalogDef& pipe = GetCatalogDef(kCatalogPipe);
  // An assertion that stops the test is needed here, because the lines after it follow this
  // pointer.
  ASSERT_NE(pipe.performanceData, nullptr);
  EXPECT_EQ(pipe.performanceData->catalog, nullptr);
  EXPECT_EQ(pipe.performanceData->key.GetStdString(), "CatalogDefPipePerformanceData:file");
  EXPECT_NE(pipe.catalog->GetPerformanceCatalog(), nullptr);
  EXPECT_EQ(GetCatalogDef(kCatalogController).performanceData, nullptr);
  EXPECT_EQ(GetCatalogDef(kCatalogSysCompValveBox).performanceData, nullptr);
  // Walking by pointer relies on the definitions lying in one array in the order of the
  // enumerators. A definition placed between the pipe and the water meter is checked for the same
  // layout and flag.
  for (const SCatalogDef* d = &GetCatalogDef(kCatalogPipe); d <= &GetCatalogDef(kCatalogWaterMeter); ++d) {
    EXPECT_EQ(d->layout, 277);
    EXPECT_EQ(d->flag, 1);
  }
}

TEST_F(RecordsTest, ConfigurationStringsNameTheCatalogueFiles) {
  AsModule([&] {
    const Irrigation::Tools::CConfigValues& catalog = Irrigation::Tools::GetConfigurationCatalogPath();
    // Addresses are compared, not contents: a function returning a new but equal object at each
    // call would fail.
    EXPECT_EQ(&catalog, &Irrigation::Tools::GetConfigurationCatalogPath());  // one shared instance
    EXPECT_EQ(catalog.GetPath().GetStdString(), "sprinkler/Strings/ConfigurationCatalog.ydstrings");
    TXString value;
    catalog.GetValue(value, "CatalogDefPipe:file");
    EXPECT_EQ(value.GetStdString(), "Pipes.txt");
    // The variable still holds "Pipes.txt" from the call before, so the check proves that an
    // unknown key empties the output and does not merely leave it alone.
    catalog.GetValue(value, "NoSuchKey");
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(Irrigation::Tools::GetConfigurationContentPath().GetPath().GetStdString(),
              "sprinkler/Strings/ConfigurationContent.ydstrings");
  });
}

// Follows one catalogue choice through the record: the type selects a catalogue row, the row fills
// the parameters and the size table, and the table then drives snapping, interpolation and the
// search by inside diameter.
TEST_F(RecordsTest, ThePipeRecordTakesItsCatalogueRecordAndSizes) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    CDataPipe pipe(h);
    EXPECT_FALSE(pipe.IsDripTubing());
    // The type is in lower case here and in mixed case in the sizing test, and both runs work with
    // the same three sizes.
    pipe.SetText("Pipe Type", "pvc class 200");
    pipe.SelectCatalogRecord();
    EXPECT_EQ(pipe.GetReal("Pipe Coefficient"), 150);
    // The table is kept as JSON text in the catalogue's own row order, 25, 20, 32, with each
    // number as a string. Sorting happens on reading, not on writing.
    EXPECT_EQ(pipe.GetText("Pipe Performance").GetStdString(),
              R"({"data":[{"Size":"25","Avg ID":"27","Pipe OD":"32"},{"Size":"20","Avg ID":"22","Pipe OD":"26"},)"
              R"({"Size":"32","Avg ID":"35","Pipe OD":"40"}]})");
    EXPECT_EQ(pipe.GetText("Comment").GetStdString(), "");  // a column without a parameter
    CDataPipe fresh(h);  // the table as the catalogue wrote it, sorted by size
    const auto& sizes = fresh.GetSizes();
    // The indexed checks below need three rows. Inside a lambda this macro leaves the lambda only,
    // not the test function around it.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].size, 20);
    EXPECT_EQ(sizes[1].insideDiameter, 27);
    EXPECT_EQ(sizes[2].outsideDiameter, 40);
    std::vector<std::pair<double, TXString>> choices;
    fresh.GetSizeChoices(choices);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[2].second.GetStdString(), "32 mm");
    {
      // Snapping works on the table already read: a record that has not
      // read it leaves the size alone.
      CDataPipe unread(h);
      // No store is open, so 21 goes into the shared object. The loops below are not disturbed, as
      // each of their cases sets its own size first.
      unread.SetReal("Pipe Size", 21);
      unread.SnapPipeSize();
      EXPECT_EQ(unread.GetReal("Pipe Size"), 21);
    }
    // An exact size stays, and one below the smallest row rises to it: 10 gives 20. The remaining
    // cases all land on the last row, so 21 gives 32 and not the nearer 25, and 40 comes down to
    // 32.
    struct Snap {
      double size, snapped;
    } snaps[] = {{25, 25}, {10, 20}, {21, 32}, {27, 32}, {40, 32}};
    for (const Snap& s : snaps) {
      fresh.SetReal("Pipe Size", s.size);
      fresh.SnapPipeSize();
      EXPECT_EQ(fresh.GetReal("Pipe Size"), s.snapped) << s.size;
    }
    // Between two rows the diameters are interpolated: 22.5 is halfway from 20 to 25, so the
    // inside is (22 + 27) / 2 = 24.5 and the outside (26 + 32) / 2 = 29. Below the first row they
    // shrink in proportion: 10 is half of 20, giving 11 and 13. Above the last row its diameters
    // are used unchanged, so 40 gives 35 and 40.
    struct Diameters {
      double size, id, od;
    } diameters[] = {{22.5, 24.5, 29}, {10, 11, 13}, {40, 35, 40}, {25, 27, 32}};
    for (const Diameters& d : diameters) {
      fresh.SetReal("Pipe Size", d.size);
      fresh.UpdateDiametersFromSize();
      // The tolerance allows for rounding in the interpolation; the expected values themselves are
      // exact.
      EXPECT_NEAR(fresh.GetReal("Inside Diameter"), d.id, 1e-12) << d.size;
      EXPECT_NEAR(fresh.GetReal("Outside Diameter"), d.od, 1e-12) << d.size;
    }
    // The inside diameters are 22, 27 and 35, so 23 is answered by 27. No row reaches 50, and then
    // the request itself comes back.
    EXPECT_EQ(fresh.FindInsideDiameterAtLeast(23), 27);
    EXPECT_EQ(fresh.FindInsideDiameterAtLeast(50), 50);
  });
}

// Covers two searches over the inside diameters 22, 27 and 35 of sizes 20, 25 and 32. They differ
// on failure: SelectSizeForDiameter still writes the largest size, while SelectNextLargerSize
// leaves the size as it was.
TEST_F(RecordsTest, SizingByDiameterAndTheSizingList) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    CDataPipe setup(h);
    setup.SetText("Pipe Type", "PVC Class 200");
    setup.SelectCatalogRecord();
    // Each case gives the wanted inside diameter, the sizing list, whether the list is passed at
    // all, the expected answer and the size left behind. With {40} no row is admitted, since 40 is
    // below none of the inside diameters: the answer is false, yet size 32 is written.
    struct Case {
      double diameter;
      std::vector<double> list;
      bool useList;
      bool result;
      double size;
    } cases[] = {{24, {}, false, true, 25}, {24, {25}, true, true, 25}, {24, {32}, true, true, 32},
                 {24, {40}, true, false, 32},
                 // A row is admitted by any listed value below its inside
                 // diameter (size 25 has 27), not by its own size being listed.
                 {24, {20, 32}, true, true, 25}, {21, {20, 32}, true, true, 20},
                 // A value equal to the inside diameter does not admit the row.
                 {24, {27}, true, true, 32}, {21, {22}, true, true, 25}};
    for (const Case& c : cases) {
      CDataPipe pipe(h);
      // Starting from 0, which is no catalogue size, shows that the size checked below was written
      // by this call and not left by the previous case, which worked on the same object.
      pipe.SetReal("Pipe Size", 0);
      EXPECT_EQ(pipe.SelectSizeForDiameter(c.diameter, c.useList ? &c.list : nullptr), c.result);
      EXPECT_EQ(pipe.GetReal("Pipe Size"), c.size);
    }
    CDataPipe pipe(h);
    pipe.SetReal("Pipe Size", 1);
    // The argument is an inside diameter, not a nominal size, and the row must be strictly larger:
    // 27 is the bore of size 25 itself, so the answer is size 32 with its 35.
    EXPECT_TRUE(pipe.SelectNextLargerSize(27, nullptr));
    EXPECT_EQ(pipe.GetReal("Pipe Size"), 32);
    pipe.SetReal("Pipe Size", 1);
    std::vector<double> forty{40};
    EXPECT_FALSE(pipe.SelectNextLargerSize(27, &forty));
    std::vector<double> twentyAndThirtyTwo{20, 32};
    // The list admits rows by the same rule as above. The bore must exceed 22, which leaves out
    // size 20, and size 25 is admitted because the listed 20 is below its 27.
    EXPECT_TRUE(pipe.SelectNextLargerSize(22, &twentyAndThirtyTwo));
    EXPECT_EQ(pipe.GetReal("Pipe Size"), 25);
    pipe.SetReal("Pipe Size", 1);
    std::vector<double> twentySeven{27};
    // The listed 27 is not below the bore of size 25, so that row is passed over and size 32, with
    // bore 35, is taken.
    EXPECT_TRUE(pipe.SelectNextLargerSize(22, &twentySeven));
    EXPECT_EQ(pipe.GetReal("Pipe Size"), 32);
    pipe.SetReal("Pipe Size", 1);
    // 35 is the largest bore, so nothing larger exists. The size keeps the 1 set just before,
    // which tells an untouched value from a written one.
    EXPECT_FALSE(pipe.SelectNextLargerSize(35, nullptr));
    EXPECT_EQ(pipe.GetReal("Pipe Size"), 1);
  });
}

TEST_F(RecordsTest, DripTubingReadsSizesInTheCatalogueUnit) {
  KDObjectHandle h = Pipe("drip tubing");
  AsModule([&] {
    CDataPipe pipe(h);
    EXPECT_TRUE(pipe.IsDripTubing());
    pipe.SelectCatalogRecord();  // an unknown type falls back to the first record
    CDataPipe fresh(h);
    const auto& sizes = fresh.GetSizes();
    ASSERT_EQ(sizes.size(), 1u);
    // The expected values are 0.5 and 0.6 times 25.4, that is, inches turned into millimetres. The
    // plain pipe's table above is read without such a conversion. The tolerance absorbs the
    // rounding of the product.
    EXPECT_NEAR(sizes[0].size, 12.7, 1e-12);
    EXPECT_NEAR(sizes[0].insideDiameter, 15.24, 1e-12);
    EXPECT_EQ(fresh.GetReal("Pipe Coefficient"), 140);
  });
}

// Tries text that is empty, blank, not JSON, JSON whose data is no array, and an array whose
// element is no object. Each must yield no rows without failing, and with no rows both diameters
// take the nominal size itself.
TEST_F(RecordsTest, BadOrMissingTablesLeaveTheSizeAsDiameters) {
  for (const char* text : {"", " ", "not json", R"({"data":"x"})", R"({"data":[1]})"}) {
    KDObjectHandle h = Pipe();
    AsModule([&] {
      CDataPipe pipe(h);
      pipe.SetText("Pipe Performance", text);
      pipe.SetReal("Pipe Size", 25);
      pipe.UpdateDiametersFromSize();
      EXPECT_EQ(pipe.GetReal("Inside Diameter"), 25) << text;
      EXPECT_EQ(pipe.GetReal("Outside Diameter"), 25) << text;
    });
  }
}

// Runs the design and the calculated results on one pipe, whose parameters are separate: the
// calculated names carry the prefix "Calc". The steps build on one another, as the resets at the
// end need the values written earlier.
TEST_F(RecordsTest, PipeHydraulicsDesignAndCalculated) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    CDataPipe pipe(h);
    pipe.SetReal("Length", 10000);
    pipe.SetReal("Inside Diameter", 20);
    pipe.SetReal("Pipe Coefficient", 150);
    pipe.SetReal("Starting Elevation", 0);
    pipe.SetReal("Ending Elevation", 1000);
    pipe.SetDesignHydraulics(300, 10);
    // The arguments are flow, inside diameter, length and coefficient, the same numbers the record
    // was given above. Computing the loss here lets the output pressure be checked to full
    // precision: 300 - 1.85962 is about 298.14.
    double f = CalcFrictionLoss(10, 20, 10000, 150);
    EXPECT_NEAR(pipe.GetReal("Friction Pressure Loss"), 1.85962, 1e-5);
    EXPECT_DOUBLE_EQ(pipe.GetReal("Output Pressure"), 300 - f);  // without the elevation change
    EXPECT_NEAR(pipe.GetReal("Velocity"), 0.530391, 1e-6);
    // The design step leaves the elevation change alone, although the ends differ by 1000.
    // UpdateElevationChange fills it further down.
    EXPECT_EQ(pipe.GetReal("Elev Pressure Change"), 0);
    pipe.SetCalculatedHydraulics(300, 10);
    EXPECT_DOUBLE_EQ(pipe.GetReal("Calc Output Pressure"), 300 - f);
    // The pipe climbs from 0 to 1000, and a climb costs pressure, hence the negative sign. The
    // calculated step stores this value but, like the design step, does not take it into the
    // output pressure.
    EXPECT_DOUBLE_EQ(pipe.GetReal("Calc Elev Pressure Change"), -9.794717541240146);
    pipe.UpdateElevationChange();
    EXPECT_DOUBLE_EQ(pipe.GetReal("Elev Pressure Change"), -9.794717541240146);
    // Resets: the unconnected input keeps its calculated pressure and flow.
    pipe.SetBool("__InputUnConnectedPipe", true);
    // The velocity is cleared although the input pressure stays, which shows that the reset did
    // run and that the flag protects only part of the results.
    pipe.ResetCalculated(false);
    EXPECT_EQ(pipe.GetReal("Calc Input Pressure"), 300);
    EXPECT_EQ(pipe.GetReal("Calc Velocity"), 0);
    pipe.ResetDesign(true);  // a calculation is pending: nothing changes
    EXPECT_EQ(pipe.GetReal("Input Pressure"), 300);
    // The flag for the unconnected input is still set here, yet the design pressure is cleared:
    // the flag holds back the calculated reset, not this one.
    pipe.ResetDesign(false);
    EXPECT_EQ(pipe.GetReal("Input Pressure"), 0);
    // With automatic calculation off, the calculated reset keeps the input pressure even for a
    // connected pipe. The flag is taken away first, so that it cannot be the reason the 300
    // survives.
    Units().SetAutoCalculation(false);
    pipe.SetBool("__InputUnConnectedPipe", false);
    pipe.ResetCalculated(false);
    EXPECT_EQ(pipe.GetReal("Calc Input Pressure"), 300);
  });
}

// The copy takes a target record and a source handle, so it reads the source object and not the
// record used to fill it. The type is the counter-example: the source is "Main", but the target
// stays "Lateral".
TEST_F(RecordsTest, CopyFromObjectTakesTheCatalogueChoiceAndSixParameters) {
  KDObjectHandle from = Pipe();
  KDObjectHandle to = Pipe();
  AsModule([&] {
    CDataPipe source(from);
    source.SetText("Pipe Type", "PE 100");
    source.SelectCatalogRecord();
    // The size is set after the catalogue selection, as a choice of the user's would be, and must
    // arrive at the target as 16.
    source.SetReal("Pipe Size", 16);
    source.SetText("Comment", "north bed");
    source.SetText("Type", "Main");
    CDataPipe target(to);
    CDataPipe::CopyFromObject(target, from);
    EXPECT_EQ(target.GetText("Pipe Type").GetStdString(), "PE 100");
    EXPECT_EQ(target.GetReal("Pipe Coefficient"), 140);
    EXPECT_EQ(target.GetReal("Pipe Size"), 16);
    EXPECT_EQ(target.GetText("Comment").GetStdString(), "north bed");
    EXPECT_EQ(target.GetText("Type").GetStdString(), "Lateral");
  });
}

TEST_F(RecordsTest, WarningsAreStoredAsKindsWithSemicolons) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj object(h);
    EXPECT_FALSE(HasObjectWarnings(h));
    // Order and duplicates are kept, and each kind is followed by a semicolon, the last one
    // included.
    SetObjectWarnings(h, {9, 4, 9});
    EXPECT_EQ(object.GetParamTextValue("__Warnings").GetStdString(), "9;4;9;");
    std::vector<int32_t> kinds;
    // The vector is replaced, not added to. The loop below depends on this, since it reuses the
    // same vector for each case.
    GetObjectWarnings(h, kinds);
    EXPECT_EQ(kinds, (std::vector<int32_t>{9, 4, 9}));
    // An empty list leaves the stored text as it is. Removing warnings takes ClearObjectWarnings.
    SetObjectWarnings(h, {});
    EXPECT_EQ(object.GetParamTextValue("__Warnings").GetStdString(), "9;4;9;");
    // The semicolon ends an entry, so a final one adds nothing: ";" is a single empty entry. An
    // empty or unreadable entry counts as kind 0, as in "4;;9" and "x;3", while numbers outside
    // the known range are dropped, so "15;-1;2" leaves 2.
    struct Case {
      const char* text;
      std::vector<int32_t> kinds;
    } cases[] = {{"4;;9", {4, 0, 9}}, {"x;3", {0, 3}}, {"15;-1;2", {2}}, {"12", {12}}, {"", {}}, {";", {0}}};
    for (const Case& c : cases) {
      object.SetParamTextValue("__Warnings", c.text);
      GetObjectWarnings(h, kinds);
      EXPECT_EQ(kinds, c.kinds) << c.text;
    }
    object.SetParamTextValue("__Warnings", ";");
    EXPECT_TRUE(HasObjectWarnings(h));
    ClearObjectWarnings(h);
    EXPECT_FALSE(HasObjectWarnings(h));
    // A locus is no parametric object and has no warning parameter. Setting does nothing, and
    // reading must empty the vector, which still holds the 0 from the last case.
    KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
    SetObjectWarnings(locus, {3});
    GetObjectWarnings(locus, kinds);
    EXPECT_TRUE(kinds.empty());
    EXPECT_FALSE(HasObjectWarnings(locus));
    // 14 is the highest kind with a text of its own here. 0 is accepted when the list is read but
    // shares the general text with numbers out of range.
    EXPECT_EQ(CShapePaneWidgetWarning::GetWarningText(14).GetStdString(), "Line longer than the pressure allows");
    for (int k : {0, 15, -3}) EXPECT_EQ(CShapePaneWidgetWarning::GetWarningText(k).GetStdString(), "Irrigation warning");
  });
}

// The changed values are written in the order of their names, ignoring
// case, whatever order the object keeps them in.
TEST_F(RecordsTest, TheStoreWritesChangesInTheOrderOfTheirNames) {
  KDObjectHandle h = Pipe();
  // Overrides the two setters that reach the object, so the writes are recorded in one sequence
  // whatever their kind. Each still calls the base, so the object really changes.
  struct CWrites : CStoredParamProvider {
    using CStoredParamProvider::CStoredParamProvider;
    std::vector<std::string> names;
    void SetParamReal(const TXString& name, double value) override {
      names.push_back(name.GetStdString());
      CStoredParamProvider::SetParamReal(name, value);
    }
    void SetParamTextValue(const TXString& name, const TXString& text) override {
      names.push_back(name.GetStdString());
      CStoredParamProvider::SetParamTextValue(name, text);
    }
  };
  AsModule([&] {
    CWrites record(h);
    std::vector<std::string> objectOrder;
    for (int i = 0; i < record.GetParamCount(); ++i) objectOrder.push_back(record.GetParamName(i).GetStdString());
    const std::vector<std::string> changedNames = {"Type", "Length", "Pipe Type", "Inside Diameter"};
    record.StoreAll();
    // The spellings differ from the object's on purpose. The recorded names must be the object's
    // own, "Type" and not "type".
    record.SetText("type", "Main");
    record.SetText("Pipe Type", "PE");
    record.SetReal("Length", 321);
    record.SetReal("inside diameter", 23);
    // Drops anything recorded so far, so that the list holds only what ApplyStored writes.
    record.names.clear();
    EXPECT_TRUE(record.ApplyStored());
    const std::vector<std::string> expected = {"Inside Diameter", "Length", "Pipe Type", "Type"};
    EXPECT_EQ(record.names, expected);
    // The object's own order is another one, so the test tells them apart.
    std::vector<std::string> inObjectOrder;
    // Filters the object's full order down to the four changed names, which makes it comparable
    // with the expected list.
    for (const std::string& n : objectOrder)
      if (std::find(changedNames.begin(), changedNames.end(), n) != changedNames.end()) inObjectOrder.push_back(n);
    EXPECT_NE(inObjectOrder, expected);
  });
}

// Takes the store through its cycle of StoreAll, changes, then ApplyStored or ClearStored, and
// looks at the object directly in between to see when values arrive.
TEST_F(RecordsTest, TheStoreKeepsChangesUntilApplied) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    CStoredParamProvider record(h);
    // No store is open yet, so these three values go straight into the object and become what
    // StoreAll reads.
    record.SetText("Pipe Type", "PVC");
    record.SetReal("Length", 5);
    record.SetReal("Inside Diameter", 1);
    record.StoreAll();
    // A name the store does not hold answers the empty value of each kind.
    EXPECT_EQ(record.GetReal("Missing"), 0.0);
    EXPECT_FALSE(record.GetBool("Missing"));
    EXPECT_EQ(record.GetLong("Missing"), 0);
    EXPECT_TRUE(record.GetText("Missing").IsEmpty());
    record.SetReal("Missing", 3);  // an entry the apply ignores
    // Text is compared without regard to case when changes are sought, so the object keeps "PVC"
    // after the apply.
    record.SetText("pipe type", "pvc");  // a change of letter case alone
    record.SetReal("LENGTH", 5);
    record.SetReal("Inside Diameter", 22);
    YDFC::YDObjects::YDParametricObj object(h);
    // The store already holds 22; the object must still show the 1 written before StoreAll.
    EXPECT_EQ(object.GetParamReal("Inside Diameter"), 1);
    CStoredParamProvider other(h);
    record.CopyReal(other, "Inside Diameter");  // copies read the object, not the store
    record.ApplyStored();
    EXPECT_EQ(object.GetParamReal("Inside Diameter"), 22);
    EXPECT_EQ(object.GetParamTextValue("Pipe Type").GetStdString(), "PVC");
    record.ClearStored();
    // With the store gone, reading goes to the object again, which received the 22 from the apply.
    EXPECT_EQ(record.GetReal("Inside Diameter"), 22);
    record.StoreAll();
    record.SetReal("Length", 9);
    // Clearing without applying discards the 9, so the object's 5 is read again.
    record.ClearStored();
    EXPECT_EQ(record.GetReal("Length"), 5);
    // The first value a store changes, a text, is written.
    record.StoreAll();
    record.SetText("Pipe Type", "PE");
    EXPECT_TRUE(record.ApplyStored());
    EXPECT_EQ(object.GetParamTextValue("Pipe Type").GetStdString(), "PE");
    // A value changed by setters of two kinds keeps what each of them set.
    record.StoreAll();
    // One entry holds a value for each kind, and a setter touches only its own: the real stays 7
    // after the long becomes 4.
    record.SetReal("Length", 7);
    record.SetLong("Length", 4);
    EXPECT_EQ(record.GetReal("Length"), 7);
    EXPECT_EQ(record.GetLong("Length"), 4);
    record.ClearStored();
  });
}

// A store reads its object parameter by parameter: the count, then each
// index's name, type and value, for every record of a format alike; each
// store holds its own object's values and writes back only its own changes.
TEST_F(RecordsTest, AStoreReadsEveryParameterByItsIndex) {
  KDObjectHandle a = Pipe(), b = Pipe();
  // Counts the calls by which a store reads its object and passes each on to the base, so the
  // store still fills with real values. The counts also include calls the test makes itself, which
  // is why some are reset.
  struct CCounting : CStoredParamProvider {
    using CStoredParamProvider::CStoredParamProvider;
    int counts = 0, names = 0, types = 0, reals = 0, texts = 0;
    int32_t GetParamCount() override {
      ++counts;
      return CStoredParamProvider::GetParamCount();
    }
    TXString GetParamName(int index) override {
      ++names;
      return CStoredParamProvider::GetParamName(index);
    }
    int32_t GetParamTypeByIndex(int index) override {
      ++types;
      return CStoredParamProvider::GetParamTypeByIndex(index);
    }
    double GetParamRealByIndex(int index) override {
      ++reals;
      return CStoredParamProvider::GetParamRealByIndex(index);
    }
    TXString GetParamTextValueByIndex(int index) override {
      ++texts;
      return CStoredParamProvider::GetParamTextValueByIndex(index);
    }
  };
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(a).SetParamReal("Length", 5);
    YDFC::YDObjects::YDParametricObj(b).SetParamReal("Length", 8);
    YDFC::YDObjects::YDParametricObj(b).SetParamString("Pipe Type", TXString("PE"));
    CCounting first(a), second(b), again(a);
    const int32_t count = first.GetParamCount();
    ASSERT_GT(count, 0);
    // The call above went through the counting override, so the count is returned to 0 before
    // StoreAll is measured.
    first.counts = 0;
    int reals = 0, texts = 0;
    for (int32_t i = 0; i < count; ++i) {
      const int32_t type = first.GetParamTypeByIndex(i);
      // Adds 1 for each type the store is expected to read as a real number, and the next line
      // does so for text. A parameter in neither group raises neither total.
      reals += type == 3 || type == 7 || type == 10 || type == 11 || (type >= 20 && type <= 22);
      texts += type == 4 || type == 8 || type == 9 || type == 14 || (type >= 16 && type <= 19);
    }
    // If a total were 0, the comparisons below could hold without a single value having been read.
    ASSERT_GT(reals, 0);
    ASSERT_GT(texts, 0);
    // The loop above asked for every type through the override. The other counters were not
    // touched by it and are still 0.
    first.types = 0;
    first.StoreAll();
    second.StoreAll();
    // The second store belongs to another object of the same format and must make just as many
    // calls: nothing is taken over from the first one's reading.
    for (const CCounting* store : {&first, &second}) {
      EXPECT_EQ(store->counts, 1);
      EXPECT_EQ(store->names, count);
      EXPECT_EQ(store->types, count);
      EXPECT_EQ(store->reals, reals);
      EXPECT_EQ(store->texts, texts);
    }
    again.StoreAll();
    EXPECT_EQ(first.GetReal("Length"), 5);
    EXPECT_EQ(second.GetReal("length"), 8);
    EXPECT_EQ(second.GetText("Pipe Type").GetStdString(), "PE");
    EXPECT_EQ(again.GetReal("LENGTH"), 5);
    second.SetReal("Inside Diameter", 40);
    EXPECT_TRUE(second.ApplyStored());
    // Nothing was changed in this store, so there is nothing to write and the answer is false,
    // although the other store has just written.
    EXPECT_FALSE(first.ApplyStored());
    EXPECT_EQ(YDFC::YDObjects::YDParametricObj(b).GetParamReal("Inside Diameter"), 40);
    EXPECT_EQ(YDFC::YDObjects::YDParametricObj(b).GetParamReal("Length"), 8);
    EXPECT_NE(YDFC::YDObjects::YDParametricObj(a).GetParamReal("Inside Diameter"), 40);
  });
}

// Every spelling of a stored name, asked first or later, in texts at any
// address, reaches the one entry of that name.
TEST_F(RecordsTest, EverySpellingOfAStoredNameReachesOneEntry) {
  KDObjectHandle h = Pipe();
  AsModule([&] {
    CStoredParamProvider record(h);
    record.SetReal("Length", 5);
    record.StoreAll();
    // Separate string objects put the same name at different addresses, so a lookup cannot succeed
    // by comparing pointers with the literals.
    std::string lower = "length", upper = "LENGTH";
    EXPECT_EQ(record.GetReal(lower.c_str()), 5);
    record.SetReal(upper.c_str(), 7);
    EXPECT_EQ(record.GetReal("Length"), 7);
    EXPECT_EQ(record.GetReal(lower.c_str()), 7);
    // A made entry is found by its other spellings too.
    record.SetReal("Made Here", 2);
    std::string made = "MADE HERE";
    EXPECT_EQ(record.GetReal(made.c_str()), 2);
    // The same buffer holding another name.
    lower = "inside diameter";
    // If an answer were remembered by address alone, this could reach the entry for "Length" and
    // overwrite its 7; the two reads below would show it.
    record.SetReal(lower.c_str(), 31);
    EXPECT_EQ(record.GetReal("Inside Diameter"), 31);
    EXPECT_EQ(record.GetReal("Length"), 7);
    record.ApplyStored();
    YDFC::YDObjects::YDParametricObj object(h);
    EXPECT_EQ(object.GetParamReal("Length"), 7);
    EXPECT_EQ(object.GetParamReal("Inside Diameter"), 31);
    // Stored again, the names find the new entries.
    object.SetParamReal("Length", 4);
    record.StoreAll();
    EXPECT_EQ(record.GetReal("LENGTH"), 4);
    EXPECT_EQ(record.GetReal("length"), 4);
    // The literals asked before the store reach the new entries too, and a
    // buffer asked again with another text reaches that text's entry.
    EXPECT_EQ(record.GetReal("Length"), 4);
    EXPECT_EQ(record.GetReal("Inside Diameter"), 31);
    std::string buffer = "Length";
    EXPECT_EQ(record.GetReal(buffer.c_str()), 4);
    buffer = "Inside Diameter";
    EXPECT_EQ(record.GetReal(buffer.c_str()), 31);
    // "Lengthy" starts with a stored name but is another one, so whole names must be compared. It
    // answers 0 until an entry is made for it, and making that entry leaves "Length" at 4.
    buffer = "Lengthy";
    EXPECT_EQ(record.GetReal(buffer.c_str()), 0);
    record.SetReal(buffer.c_str(), 9);
    EXPECT_EQ(record.GetReal(buffer.c_str()), 9);
    EXPECT_EQ(record.GetReal("Length"), 4);
    // A name asked while the store has none, then made in another
    // spelling, is found once made.
    EXPECT_EQ(record.GetReal("Made Later"), 0);
    std::string later = "MADE LATER";
    record.SetReal(later.c_str(), 3);
    EXPECT_EQ(record.GetReal("Made Later"), 3);
    // Another object's record keeps its own values under the same names.
    KDObjectHandle other = Pipe();
    YDFC::YDObjects::YDParametricObj(other).SetParamReal("Length", 6);
    CStoredParamProvider second(other);
    second.StoreAll();
    EXPECT_EQ(second.GetReal("Length"), 6);
    // The entry made in the first record's store belongs to that store alone.
    EXPECT_EQ(second.GetReal("Made Later"), 0);
    second.SetReal("Length", 8);
    EXPECT_EQ(record.GetReal("Length"), 4);
    EXPECT_EQ(second.GetReal("LENGTH"), 8);
  });
}

// Objects of several kinds stored one after another: each store holds every
// parameter of its own object under the parameter's name, with the object's
// value, and a change through one store reaches its own object alone.
TEST_F(RecordsTest, EachStoreHoldsItsOwnObjectsParametersByName) {
  // The pipe and the outlet each appear twice, with other kinds in between, so a store that
  // carried over the names or positions of the object stored before it would be caught.
  const std::pair<const char*, const Irrigation::Data::SParamDef*> kKinds[] = {
      {"IrrigationPipe", gPipeParamDefs}, {"IrrigationOutlet", gOutletParamDefs},
      {"IrrigationPOC", gPOCParamDefs},   {"IrrigationPipe", gPipeParamDefs},
      {"IrrigationValve", gValveParamDefs}, {"IrrigationOutlet", gOutletParamDefs},
  };
  std::vector<KDObjectHandle> objects;
  for (const auto& [name, table] : kKinds) objects.push_back(MakeObject(name, table));
  AsModule([&] {
    // Values that tell the objects and the parameters apart.
    for (size_t k = 0; k < objects.size(); ++k) {
      // Each real gets 1000 times the object's position plus the parameter's index: index 7 of the
      // fourth object holds 3007. A wrong value thus tells which object and which parameter it
      // came from.
      YDFC::YDObjects::YDParametricObj object(objects[k]);
      for (size_t i = 0; i < object.GetParamCount(); ++i)
        if (object.GetParamTypeByIndex(int64_t(i)) == 3) object.SetParamRealByIndex(int64_t(i), 1000.0 * double(k) + double(i));
    }
    std::vector<std::unique_ptr<CStoredParamProvider>> stores;
    for (KDObjectHandle h : objects) {
      stores.push_back(std::make_unique<CStoredParamProvider>(h));
      // The stores are filled after the values are set. Filled earlier, they would hold the
      // defaults.
      stores.back()->StoreAll();
    }
    size_t checked = 0;
    for (size_t k = 0; k < objects.size(); ++k) {
      YDFC::YDObjects::YDParametricObj object(objects[k]);
      for (size_t i = 0; i < object.GetParamCount(); ++i) {
        const std::string name = object.GetParamName(int64_t(i)).GetStdString();
        const int32_t type = object.GetParamTypeByIndex(int64_t(i));
        if (type == 3) {
          EXPECT_EQ(stores[k]->GetReal(name.c_str()), 1000.0 * double(k) + double(i)) << kKinds[k].first << " " << name;
          ++checked;
        } else if (type == 2) {
          EXPECT_EQ(stores[k]->GetBool(name.c_str()), object.GetParamBoolByIndex(int64_t(i))) << name;
        } else if (type == 4) {
          EXPECT_TRUE(stores[k]->GetText(name.c_str()).Equal(object.GetParamTextValueByIndex(int64_t(i)))) << name;
        }
      }
    }
    // Guards against a pass in which hardly any real was compared: with six objects, more than 18
    // comparisons are required.
    EXPECT_GT(checked, objects.size() * 3);
    // A change in the second pipe's store reaches that pipe only.
    stores[3]->SetReal("Length", 12345);
    stores[3]->ApplyStored();
    // Applying the first pipe's store after the other must not bring over the 12345; it has no
    // change of its own to write.
    stores[0]->ApplyStored();
    EXPECT_EQ(YDFC::YDObjects::YDParametricObj(objects[3]).GetParamReal("Length"), 12345);
    EXPECT_NE(YDFC::YDObjects::YDParametricObj(objects[0]).GetParamReal("Length"), 12345);
    EXPECT_EQ(stores[0]->GetReal("Length"), YDFC::YDObjects::YDParametricObj(objects[0]).GetParamReal("Length"));
  });
}

// Tables are read up to an entry with an empty name, so that entry has to be present and the
// separately kept count has to agree with it. The expected numbers are written out so that adding
// or removing a parameter is noticed here.
TEST_F(RecordsTest, ParameterTablesEndWithTheirTerminator) {
  struct Table {
    const SParamDef* defs;
    size_t count;
    size_t expected;
  } tables[] = {{gControllerParamDefs, gControllerParamDefsCount, 21}, {gOutletParamDefs, gOutletParamDefsCount, 58},
                {gOutletDripParamDefs, gOutletDripParamDefsCount, 46}, {gPipeParamDefs, gPipeParamDefsCount, 48},
                {gPOCParamDefs, gPOCParamDefsCount, 45},               {gSysCompsParamDefs, gSysCompsParamDefsCount, 47},
                {gValveParamDefs, gValveParamDefsCount, 50},           {gZoneDesignParamDefs, gZoneDesignParamDefsCount, 16},
                {gZoneHydroParamDefs, gZoneHydroParamDefsCount, 16},   {gTagLabelParamDefs, gTagLabelParamDefsCount, 12}};
  for (const Table& t : tables) {
    size_t n = 0;
    while (!t.defs[n].universalName.IsEmpty()) ++n;
    EXPECT_EQ(n, t.expected);
    EXPECT_EQ(n, t.count);
    // This entry is the terminator: besides the empty name it must have field type 0.
    EXPECT_EQ(t.defs[n].fieldType, 0);
    for (size_t i = 0; i < n; ++i) {
      const SParamDef& d = t.defs[i];
      // A name counts as internal when something follows the two underscores. Such a parameter
      // must have an empty label key, not a null one, which keeps it out of the lists of labelled
      // parameters.
      bool internal = d.universalName.GetLength() >= 3 && d.universalName.Left(2).Equal("__");
      if (internal) {
        EXPECT_STREQ(d.key, "") << d.universalName.GetStdString();
      }
      // A labelled parameter has its text (the panes and the tag labels
      // offer only parameters with a label).
      if (d.key && *d.key)
        EXPECT_FALSE(AsModule([&] { return TXString(TXModuleStringResource(d.file, d.key, 2)).IsEmpty(); }))
            << d.file << " " << d.key;
      // Works in both directions: a pop-up needs a choice list, and a field of another type must
      // not name one.
      EXPECT_EQ(d.choiceListID != 0, d.fieldType == Yardlow::Extension::kFieldPopUp) << d.universalName.GetStdString();
    }
  }
  // The label keys of the source's results. The pressure difference shares
  // its key with the flow-difference rows of the source's pane, so that
  // key's text names no quantity.
  for (const auto& [name, key] : {std::pair{"Pressure Diff", "param_FlowDiff"}, {"Flow Diff", "param_DesFlowDiff"},
                                  {"Calc Flow Diff", "param_CalcFlowDiff"}}) {
    const SParamDef* d = gPOCParamDefs;
    while (!d->universalName.IsEmpty() && d->universalName.GetStdString() != name) ++d;
    // A name that is not in the table leaves the pointer on the terminator, whose name is empty,
    // so the test stops here with the missing name.
    ASSERT_FALSE(d->universalName.IsEmpty()) << name;
    EXPECT_STREQ(d->key, key) << name;
  }
  const std::string shared = AsModule([] { return TXString(TXModuleStringResource("ExtPOC", "param_FlowDiff", 2)).GetStdString(); });
  EXPECT_EQ(shared.find("Flow"), std::string::npos) << shared;
  EXPECT_EQ(shared.find("Pressure"), std::string::npos) << shared;
  // 57 is the last index of a table of 58. These checks bind names and defaults to positions, so a
  // row inserted before them shifts them and fails.
  EXPECT_EQ(gOutletParamDefs[57].universalName.GetStdString(), "Body Performance");
  EXPECT_EQ(gOutletParamDefs[22].defaultImperial.GetStdString(), "310.264");
  EXPECT_EQ(gOutletParamDefs[22].defaultMetric.GetStdString(), "310");
  EXPECT_EQ(gPipeParamDefs[0].universalName.GetStdString(), "__Version");
  // Every choice of every pop-up has its text.
  for (const SParamChoiceDef* list : {gOutletChoiceDefs, gOutletDripChoiceDefs, gPipeChoiceDefs, gPOCChoiceDefs,
                                      gSysCompsChoiceDefs, gValveChoiceDefs, gZoneHydroChoiceDefs, gTagLabelChoiceDefs})
    for (const SParamChoiceDef* c = list; c->choiceListID != 0; ++c)
      if (c->key && *c->key)
        EXPECT_FALSE(AsModule([&] { return TXString(TXModuleStringResource(c->file, c->key, 2)).IsEmpty(); }))
            << c->file << " " << c->key;
  // The outlet's three lists stand apart and in order.
  int16_t last = 0;
  size_t perList[3] = {};
  for (const SParamChoiceDef* c = gOutletChoiceDefs; c->choiceListID != 0; ++c) {
    // Ids may repeat but not fall, so the entries of one list lie together. An entry of list 128
    // after one of list 129 would fail.
    EXPECT_GE(c->choiceListID, last);
    last = c->choiceListID;
    // The ids 128, 129 and 130 map to 0, 1 and 2. The array has room for just these three, so a
    // further list needs a larger one.
    ++perList[c->choiceListID - 128];
  }
  EXPECT_EQ(perList[0], 3u);
  EXPECT_EQ(perList[1], 6u);
  EXPECT_EQ(perList[2], 3u);
}

// A store reads every value of its object's record, of each kind, and
// writes back exactly the values changed, leaving other objects alone.
TEST_F(RecordsTest, AStoreReadsItsRecordAndWritesBackOnlyItsChanges) {
  const std::pair<const char*, const Irrigation::Data::SParamDef*> kKinds[] = {
      {"IrrigationPipe", gPipeParamDefs}, {"IrrigationOutlet", gOutletParamDefs}, {"IrrigationValve", gValveParamDefs}};
  {
    std::vector<KDObjectHandle> objects;
    for (const auto& [name, table] : kKinds) objects.push_back(MakeObject(name, table));
    AsModule([&] {
      for (size_t k = 0; k < objects.size(); ++k) {
        YDFC::YDObjects::YDParametricObj object(objects[k]);
        for (size_t i = 0; i < object.GetParamCount(); ++i) {
          const int64_t at = int64_t(i);
          // Each kind gets a value built from object and index. For the outlet, k = 1, index 5
          // would hold 105 as an integer, true as a boolean, 1005.5 as a real or "1/5" as a text.
          // The half shows up a real that was cut to an integer on the way.
          switch (object.GetParamTypeByIndex(at)) {
            case 1: object.SetParamLongByIndex(at, int32_t(100 * k + i)); break;
            case 2: object.SetParamBoolByIndex(at, (k + i) % 2 == 0); break;
            case 3: object.SetParamRealByIndex(at, 1000.0 * double(k) + double(i) + 0.5); break;
            case 4: object.SetParamTextValueByIndex(at, TXString(std::to_string(k) + "/" + std::to_string(i))); break;
            default: break;
          }
        }
      }
      std::vector<std::unique_ptr<CStoredParamProvider>> stores;
      for (KDObjectHandle h : objects) {
        stores.push_back(std::make_unique<CStoredParamProvider>(h));
        stores.back()->StoreAll();
      }
      for (size_t k = 0; k < objects.size(); ++k) {
        YDFC::YDObjects::YDParametricObj object(objects[k]);
        for (size_t i = 0; i < object.GetParamCount(); ++i) {
          const int64_t at = int64_t(i);
          const std::string name = object.GetParamName(at).GetStdString();
          CStoredParamProvider& store = *stores[k];
          switch (object.GetParamTypeByIndex(at)) {
            case 1: EXPECT_EQ(store.GetLong(name.c_str()), int32_t(100 * k + i)) << name; break;
            case 2: EXPECT_EQ(store.GetBool(name.c_str()), (k + i) % 2 == 0) << name; break;
            case 3: EXPECT_EQ(store.GetReal(name.c_str()), 1000.0 * double(k) + double(i) + 0.5) << name; break;
            case 4:
              EXPECT_EQ(store.GetText(name.c_str()).GetStdString(), std::to_string(k) + "/" + std::to_string(i)) << name;
              break;
            default: break;
          }
        }
      }
      // Changes of every kind in the second store, a value set back to what
      // was read, and a name the object does not have.
      CStoredParamProvider& outlet = *stores[1];
      YDFC::YDObjects::YDParametricObj object(objects[1]);
      // Index of the first parameter of each kind, with -1 while none is found.
      int64_t integer = -1, boolean = -1, real = -1, text = -1;
      for (size_t i = 0; i < object.GetParamCount(); ++i) {
        const int32_t type = object.GetParamTypeByIndex(int64_t(i));
        // The array is indexed by the type number, and as the types in use start at 1, place 0 is
        // a filler. The range test in the next line must come before the pointer is followed.
        int64_t* first[] = {nullptr, &integer, &boolean, &real, &text};
        if (type >= 1 && type <= 4 && *first[type] < 0) *first[type] = int64_t(i);
      }
      // The real and the text are required. An integer or a boolean may be absent, and the steps
      // for those are then skipped.
      ASSERT_GE(real, 0);
      ASSERT_GE(text, 0);
      const std::string realName = object.GetParamName(real).GetStdString();
      const std::string textName = object.GetParamName(text).GetStdString();
      // Read from the object itself, so it is the value before the apply. It shows later that
      // -3.25 was a real change.
      const double realBefore = object.GetParamRealByIndex(real);
      outlet.SetReal(realName.c_str(), -3.25);
      outlet.SetText(textName.c_str(), TXString("changed"));
      if (integer >= 0) outlet.SetLong(object.GetParamName(integer).GetStdString().c_str(), -11);
      if (boolean >= 0) {
        const std::string name = object.GetParamName(boolean).GetStdString();
        // Turning the stored value round guarantees a change, whichever value the index gave it.
        outlet.SetBool(name.c_str(), !outlet.GetBool(name.c_str()));
      }
      // The store accepts the unknown name. Applying must pass over it and still write the other
      // changes, and the object must not gain a parameter by it.
      outlet.SetReal("No Such Parameter", 4);
      EXPECT_FALSE(stores[0]->ApplyStored());
      EXPECT_TRUE(outlet.ApplyStored());
      EXPECT_EQ(object.GetParamRealByIndex(real), -3.25);
      EXPECT_NE(realBefore, -3.25);
      EXPECT_EQ(object.GetParamTextValueByIndex(text).GetStdString(), "changed");
      if (integer >= 0) {
        EXPECT_EQ(object.GetParamLongByIndex(integer), -11);
      }
      if (boolean >= 0) {
        // The value was first set to (1 + index) % 2 == 0 and then turned round. For index 4 the
        // remainder is 1, so it began false and must now be true.
        EXPECT_EQ(object.GetParamBoolByIndex(boolean), (1 + boolean) % 2 != 0);
      }
      EXPECT_EQ(object.GetParamIndex(TXString("No Such Parameter")), -1);
      // The other objects keep their values.
      YDFC::YDObjects::YDParametricObj pipe(objects[0]);
      for (size_t i = 0; i < pipe.GetParamCount(); ++i)
        if (pipe.GetParamTypeByIndex(int64_t(i)) == 3) {
          // The pipe is object 0, so the part with 1000 vanishes and each real must still be its
          // index plus 0.5.
          EXPECT_EQ(pipe.GetParamRealByIndex(int64_t(i)), double(i) + 0.5);
        }
    });
  }
}

}  // namespace
