// The module's system-test suite, its test script functions and its entry:
// the suite's list and runs through a recording environment and through the
// host's runner; the host's pattern matcher against glibc's fnmatch; the
// snapshot generated and validated on a real network (unchanged "OK", a
// changed pipe size "FAIL" with the pipe selected and labelled); the 28
// registrations and the entry's answers.
#include <fnmatch.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "ForeignUnits.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IDataCatalog.h"
#include "ModuleLink.h"
#include "RecordObjects.h"
#include "calc/UpdateSupport.h"
#include "controller/ExtControllerObj.h"
#include "data/IrrigationUnits.h"
#include "designzone/ExtZoneDesignObj.h"
#include "hydrozone/ExtZoneHydroObj.h"
#include "menu/IrrigationMenu.h"
#include "network/ObjectKinds.h"
#include "outlet/ExtOutletObj.h"
#include "pipe/ExtPipeObj.h"
#include "pipe/ExtPipeTool.h"
#include "systemtest/SystemTestIrrigation.h"
#include "systemtest/YardscriptIrrigation.h"
#include "tools/ModuleClasses.h"
#include "valve/ExtValveObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Files.h"
#include "ydhost/SystemTests.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

namespace fs = std::filesystem;
using namespace Irrigation::Extensions;
using sprinkler_tests::CalcTest;

// Records what a test reports, as the runner's "Failure:" and "Message:"
// lines.
class RecordingEnvironment : public Yardlow::Debug::ISystemTestEnvironment {
 public:
  void ReportFailure(const TXString& message, const TXString& file, int32_t line) override {
    lines.push_back("Failure: " + message.GetStdString());
    places.emplace_back(file.GetStdString(), line);
  }
  void ReportMessage(const TXString& message, const TXString&, int32_t) override {
    lines.push_back("Message: " + message.GetStdString());
  }
  int32_t GetMode() override { return 0; }
  void GetParameterText(int32_t, TXString& out) override { out = TXString(); }
  void Wait(int32_t) override {}
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*&) override { return false; }
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, int32_t>> places;  // of each failure
};

using SuiteTest = SprinklerTest;

TEST_F(SuiteTest, TheSuiteListsItsThreeTestsOnlyAfterPreparing) {
  AsModule([] {
    CSystemTestIrrigation suite;
    TXString name;
    int32_t type = 0;
    EXPECT_EQ(suite.GetName(name, type), 0);
    EXPECT_EQ(name, TXString("Irrigation Unit Test"));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(suite.GetFunctionName(0, name), 1);  // nothing listed yet
    uint64_t count = 0;
    suite.GetFunctionCount(count);
    suite.GetFunctionCount(count);
    EXPECT_EQ(count, 3u);
    const char* names[] = {"Run Irriation Catalog Filter tests", "Run Irriation Units tests",
                           "Validate catalog performance data"};
    for (uint64_t i = 0; i < 3; ++i) {
      ASSERT_EQ(suite.GetFunctionName(i, name), 0);
      EXPECT_EQ(name.GetStdString(), names[i]);
    }
    RecordingEnvironment env;
    EXPECT_EQ(suite.RunFunction(3, &env), 1);
    EXPECT_EQ(suite.RunFunction(0, &env), 0);
    EXPECT_TRUE(env.lines.empty());  // the host's matcher passes all 42 checks
    EXPECT_EQ(suite.Environment(), nullptr);
  });
}

// The units test's 62 checks on the shipped definitions: a gallon is
// 3.7854 L and a foot per second 1/3.280839895 m/s there, as the checks
// expect. One check still reports its finding: the host's general number
// style drops trailing zeros, so 0.50 psi shows as "0.5 psi". With a third
// decimal for sizes the three size formats fail too, each with its text, in
// table order.
const std::vector<std::string> kShippedFindings{"Failure: Fail: strValue == TXString( \"0.50 \" + kStr_psi )"};

TEST_F(SuiteTest, TheUnitsTestChecksConversionsFormatsAndParsing) {
  RecordingEnvironment shipped;
  auto run = [&](RecordingEnvironment* keep = nullptr) {
    RecordingEnvironment env;
    AsModule([&] {
      CSystemTestIrrigation suite;
      uint64_t count = 0;
      suite.GetFunctionCount(count);
      EXPECT_EQ(suite.RunFunction(1, &env), 0);
    });
    if (keep) *keep = env;
    return env.lines;
  };
  EXPECT_EQ(run(&shipped), kShippedFindings);
  // Each failure names the line of its own check in the units test's
  // source: the line that holds the check's failure text.
  std::vector<std::string> source;
  {
    std::ifstream in(fs::path(YD_TEST_DATA_DIR) / ".." / ".." / "source" / "irrigation" / "systemtest" /
                     "UnitsTests.cpp");
    for (std::string l; std::getline(in, l);) {
      for (size_t at; (at = l.find("\\\"")) != std::string::npos;) l.replace(at, 2, "\"");
      source.push_back(l);
    }
  }
  ASSERT_FALSE(source.empty());
  ASSERT_EQ(shipped.places.size(), kShippedFindings.size());
  for (size_t i = 0; i < shipped.places.size(); ++i) {
    const auto& [file, line] = shipped.places[i];
    EXPECT_EQ(fs::path(file).filename(), "UnitsTests.cpp");
    ASSERT_GT(line, 0);
    ASSERT_LE(size_t(line), source.size());
    EXPECT_NE(source[size_t(line) - 1].find(kShippedFindings[i].substr(std::strlen("Failure: "))), std::string::npos)
        << line << ": " << source[size_t(line) - 1];
    if (i > 0) EXPECT_GT(line, shipped.places[i - 1].second);
  }
  AsModule([&] { Units().GetPrecision(4); });
  Units().SetPrecision(4, 3);
  std::vector<std::string> expected{"Failure: Fail: strValue == TXString( \"0.35 \" + kStr_cm )",
                                    "Failure: Fail: strValue == TXString( \"3.46 \" + kStr_mm )",
                                    "Failure: Fail: strValue == TXString( \"0.14 \" + kStr_in )"};
  expected.insert(expected.end(), kShippedFindings.begin(), kShippedFindings.end());
  EXPECT_EQ(run(), expected);
}

// A full run opens a new document before the tests and closes it after;
// the host's runner finds the suite by its name.
TEST_F(SuiteTest, TheHostsRunnerRunsTheSuite) {
  const ydhost::SystemTestRun run = ydhost::SystemTestRun(ydhost::RunSystemTest(*host, u"Irrigation Unit Test", {}));
  EXPECT_TRUE(run.found);
  EXPECT_EQ(run.result, 0);
  // Only the units test's findings on the shipped definitions (the filter
  // patterns all pass), each with the place of its check.
  std::vector<std::string> lines;
  for (const std::string& l : ydhost::SystemTestLines(run))
    if (l.rfind("Failure:", 0) == 0 || l.rfind("Message:", 0) == 0) lines.push_back(l);
  ASSERT_EQ(lines.size(), kShippedFindings.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(kShippedFindings[i], 0), 0u) << lines[i];
}

// The one fixed case where the host's rule differs from glibc on purpose:
// a "*" does not run over a "-".
TEST_F(SuiteTest, AStarDoesNotRunOverAHyphen) {
  AsModule([] {
    YCOMPtr<IDataCatalog> catalog = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
    ASSERT_TRUE(catalog);
    EXPECT_FALSE(catalog->ComparePattern(TXString("F4-FC-NP-4"), TXString("F4-*-4")));
    EXPECT_EQ(fnmatch("F4-*-4", "F4-FC-NP-4", FNM_CASEFOLD), 0);
    EXPECT_TRUE(catalog->ComparePattern(TXString("F4-FC-NP-4"), TXString("*")));
  });
}

// The host's matcher against fnmatch with FNM_CASEFOLD on random values and
// patterns over {a, b, c, ?, *} (no "-", where the two differ by design).
TEST_F(SuiteTest, ComparePatternAgreesWithFnmatch) {
  AsModule([] {
    YCOMPtr<IDataCatalog> catalog = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
    ASSERT_TRUE(catalog);
    std::mt19937 random(73);
    const std::string valueChars = "abcABC", patternChars = "abcB?*";
    int disagreements = 0;
    for (int i = 0; i < 20000; ++i) {
      std::string value, pattern;
      for (int n = int(random() % 7); n > 0; --n) value += valueChars[random() % valueChars.size()];
      for (int n = int(random() % 6); n > 0; --n) pattern += patternChars[random() % patternChars.size()];
      const bool expected = fnmatch(pattern.c_str(), value.c_str(), FNM_CASEFOLD) == 0;
      const bool got = catalog->ComparePattern(TXString(value.c_str()), TXString(pattern.c_str()));
      if (got != expected && ++disagreements < 5) ADD_FAILURE() << "\"" << value << "\" \"" << pattern << "\"";
    }
    EXPECT_EQ(disagreements, 0);
  });
}

TEST_F(SuiteTest, NearlyEqualRealsWithinTheirTolerance) {
  EXPECT_TRUE(DoublesAreNearlyEqual(0, 1e-13));
  EXPECT_FALSE(DoublesAreNearlyEqual(0, 2e-13));
  EXPECT_TRUE(DoublesAreNearlyEqual(1e6, 1e6 + 1e-8));
  EXPECT_FALSE(DoublesAreNearlyEqual(1e6, 1e6 + 1e-6));
}

// --- the entry ---

TEST_F(SuiteTest, TheEntryRegistersTwentyEightClassesInOrder) {
  std::vector<ydhost::Registration> mine;
  for (const ydhost::Registration& r : host->Registrations())
    if (r.module == module) mine.push_back(r);
  ASSERT_EQ(mine.size(), 28u);
  EXPECT_TRUE(mine[0].provider);
  EXPECT_EQ(mine[0].classID, IID_IIrrigationUnits);
  for (size_t i = 1; i < mine.size(); ++i) EXPECT_FALSE(mine[i].provider) << i;
  EXPECT_EQ(mine[2].classID, kSystemTestIrrigationClass);
  EXPECT_EQ(mine[2].kind, IID_ExtensionKindSystemTest);
  EXPECT_EQ(mine[3].classID, kYardscriptIrrigationClass);
  EXPECT_EQ(mine[3].kind, IID_ExtensionKindScriptFunctions);
  EXPECT_EQ(mine[18].classID, kExtZoneHydroObjClass);
  EXPECT_EQ(mine[19].classID, kExtZoneHydroToolClass);
  EXPECT_EQ(mine[19].kind, IID_ExtensionKindTool);
  EXPECT_EQ(mine[20].classID, kExtZoneDesignObjClass);
  EXPECT_EQ(mine[20].kind, IID_ExtensionKindParametric);
  EXPECT_EQ(mine[21].classID, kExtZoneDesignToolClass);
  EXPECT_EQ(mine[24].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(mine[27].kind, IID_ExtensionKindDataTranslate);
}

// A class whose constructor runs out of memory.
struct ThrowsWhenMade {
  explicit ThrowsWhenMade(CallBackBlock*) { throw std::bad_alloc(); }
};

TEST_F(SuiteTest, AConstructorThatThrowsIsAFailedCreation) {
  ThrowsWhenMade* made = reinterpret_cast<ThrowsWhenMade*>(0x10);
  EXPECT_NO_THROW(made = Irrigation::Tools::NewOrNull<ThrowsWhenMade>(gHostCallBack));
  EXPECT_EQ(made, nullptr);
}

TEST_F(SuiteTest, TheEntryCreatesAndDeletesByClass) {
  AsModule([&] {
    IYDUnknown* made = nullptr;
    EXPECT_EQ(plugin_module_main(-4, nullptr, kSystemTestIrrigationClass, made, gHostCallBack), 0);
    auto* suite = dynamic_cast<CSystemTestIrrigation*>(made);
    ASSERT_TRUE(suite);
    EXPECT_EQ(suite->GetListSize(), 0u);
    // The wrong class at -5 deletes nothing and answers 12.
    EXPECT_EQ(plugin_module_main(-5, nullptr, kYardscriptIrrigationClass, made, gHostCallBack), 12);
    // A successful delete leaves the host's pointer as the host passed it.
    const IYDUnknown* passed = made;
    EXPECT_EQ(plugin_module_main(-5, nullptr, kSystemTestIrrigationClass, made, gHostCallBack), 0);
    EXPECT_EQ(made, passed);
    // An unknown identifier: 12 at -4 (the pointer untouched), 0 at -5.
    IYDUnknown* untouched = reinterpret_cast<IYDUnknown*>(0x10);
    const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
    EXPECT_EQ(plugin_module_main(-4, nullptr, unknown, untouched, gHostCallBack), 12);
    EXPECT_EQ(untouched, reinterpret_cast<IYDUnknown*>(0x10));
    EXPECT_EQ(plugin_module_main(-5, nullptr, unknown, untouched, gHostCallBack), 0);
    // A tool of the new rows is made and named.
    IYDUnknown* tool = nullptr;
    ASSERT_EQ(plugin_module_main(-4, nullptr, kExtZoneDesignToolClass, tool, gHostCallBack), 0);
    auto* ext = dynamic_cast<CExtZoneDesignTool*>(tool);
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->GetUniversalName(), TXString("IrrigationDesignZoneTool"));
    EXPECT_EQ(plugin_module_main(-5, nullptr, kExtZoneDesignObjClass, tool, gHostCallBack), 12);
    EXPECT_EQ(plugin_module_main(-5, nullptr, kExtZoneDesignToolClass, tool, gHostCallBack), 0);
    EXPECT_EQ(plugin_module_ver(), 2500);
  });
}

// Whether the host regenerates a placed object after moving or turning it: a
// controller or valve symbol only turns with its object, an outlet's coverage
// and labels follow either.
TEST_F(SuiteTest, PointObjectsRegenerateOnMoveAndRotateAsDefined) {
  struct Row {
    const char* name;
    YDIID classID;
    bool onMove, onRotate;
  };
  const Row rows[] = {
      {"controller", kExtControllerObjClass, false, true},
      {"valve", kExtValveObjClass, false, true},
      {"outlet", kExtOutletObjClass, true, true},
  };
  AsModule([&] {
    for (const Row& row : rows) {
      IYDUnknown* made = nullptr;
      ASSERT_EQ(plugin_module_main(-4, nullptr, row.classID, made, gHostCallBack), 0) << row.name;
      auto* parametric = dynamic_cast<Yardlow::Extension::IExtensionParametric*>(made);
      ASSERT_TRUE(parametric) << row.name;
      bool onMove = !row.onMove, onRotate = !row.onRotate;
      parametric->GetResetFlags(onMove, onRotate);
      EXPECT_EQ(onMove, row.onMove) << row.name;
      EXPECT_EQ(onRotate, row.onRotate) << row.name;
      EXPECT_EQ(plugin_module_main(-5, nullptr, row.classID, made, gHostCallBack), 0) << row.name;
    }
  });
}

// --- snapshot functions ---

class SnapshotTest : public CalcTest {
 protected:
  // Runs a script function of the module's library with one text argument.
  void Run(const char16_t* name, const std::string& argument = "") {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    AsModule([&] { table.GetArgument(0).SetText(TXString(argument.c_str())); });
    EXPECT_TRUE(ydhost::Extensions::Of(*host).CallFunction(name, table.GetData()));
  }
  std::string Verdict() {
    std::stringstream s;
    s << std::ifstream(fResult).rdbuf();
    return s.str();
  }
  void SetUp() override {
    CalcTest::SetUp();
    fFolder = fs::temp_directory_path() / ("irrigation-snapshot-" + std::to_string(::getpid()));
    fs::create_directories(fFolder);
    fResult = fFolder / "result.txt";
  }
  void TearDown() override {
    fs::remove_all(fFolder);
    CalcTest::TearDown();
  }
  fs::path fFolder, fResult;
};

TEST_F(SnapshotTest, AnUnchangedNetworkValidatesAndAChangedPipeFails) {
  SLateral n = PlaceLateral();
  Run(u"IrrigTestGenerate");
  Run(u"IrrigTestValidate", fResult.string());
  EXPECT_EQ(Verdict(), "OK\r\n");  // the host writes its own line ends
  // Every recorded kind carries its record; the kind is its "ID".
  AsModule([&] {
    KDObjectHandle record = YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(n.main, TXString(kSnapshotFormatName));
    ASSERT_TRUE(record);
    EXPECT_EQ(YDFC::YDObjects::YDRecordObj(record, 1).GetFieldLong(TXString("ID")), 534);
  });
  // The main's size changes: it is selected and labelled in red with the
  // first differing field, its size.
  const double size = Real(n.main, "Pipe Size");
  Set(n.main, "Pipe Size", size * 2);
  Run(u"IrrigTestValidate", fResult.string());
  EXPECT_EQ(Verdict(), "FAIL\r\n");
  AsModule([&] {
    EXPECT_EQ(gSDK->GetFirstSelectedObject(), n.main);
    bool labelled = false;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
         m = gSDK->GetNextObject(m)) {
      if (gSDK->GetObjectType(m) != 10) continue;
      const std::string text = YDFC::YDObjects::YDTextBlockObj(m).GetText().GetStdString();
      if (text.rfind("Pipe\rfPipeSize/expecting\r ", 0) == 0) labelled = true;
    }
    EXPECT_TRUE(labelled);
  });
  // IrrigTestExtractTxt changes nothing.
  const size_t before = AsModule([&] { return host->Doc().Size(); });
  Run(u"IrrigTestExtractTxt");
  EXPECT_EQ(AsModule([&] { return host->Doc().Size(); }), before);
}

// Another module's units service: the script functions keep it, still run
// the calculation before a comparison, and give the differing values in
// that service's words.
TEST_F(SnapshotTest, AnotherModulesUnitsServiceStillCalculatesAndFormats) {
  SLateral n = PlaceLateral();
  Run(u"IrrigTestGenerate");
  ForeignUnits units;
  host->AddFactory(IID_IIrrigationUnits, [&units]() -> IYDUnknown* {
    units.AddRef();
    return &units;
  });
  const double flow = Real(n.main, "Calc Flow");
  Set(n.main, "Calc Flow", flow + 5);
  Set(n.main, "Pipe Size", Real(n.main, "Pipe Size") * 2);
  TXString message;
  AsModule([&] {
    CYardscriptIrrigationRoutines routines;
    routines.RunCalculationNow();
    SnapshotMap current, recorded;
    routines.CollectCurrentData(current);
    routines.CollectRecordedData(recorded);
    message = routines.CompareSnapshots(current[n.main], recorded[n.main]);
  });
  EXPECT_NEAR(Real(n.main, "Calc Flow"), flow, 1e-9);
  EXPECT_NE(message.GetStdString().find("foreign 4 "), std::string::npos) << message.GetStdString();
  host->RemoveFactory(IID_IIrrigationUnits);
  EXPECT_EQ(units.count, 1);
}

// The value labels: every irrigation object of the network gets its
// pressure (a pipe its nominal size, a valve its input pressure) and flow
// label switched on; a listed object alone when a list is given; switches
// already on stay on.
TEST_F(SnapshotTest, ShowValueLabelsSwitchesEachKindsLabelsOn) {
  SLateral n = PlaceLateral();
  auto on = [&](KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDFC::YDObjects::YDParametricObj(h).GetParamBool(name); });
  };
  AsModule([&] {
    YDFC::YDObjects::YDParametricObj(n.valve).SetParamBool("Show Flow", true);
    CYardscriptIrrigationRoutines routines;
    routines.ShowValueLabels({n.outlets[0]});
  });
  EXPECT_TRUE(on(n.outlets[0], "Show Pressure"));
  EXPECT_TRUE(on(n.outlets[0], "Show Flow"));
  EXPECT_FALSE(on(n.outlets[1], "Show Pressure"));
  EXPECT_FALSE(on(n.main, "Show Nominal Diameter"));
  AsModule([&] {
    CYardscriptIrrigationRoutines routines;
    routines.ShowValueLabels({});
  });
  for (KDObjectHandle h : {n.source, n.outlets[1], n.outlets[2]}) {
    EXPECT_TRUE(on(h, "Show Pressure"));
    EXPECT_TRUE(on(h, "Show Flow"));
  }
  for (KDObjectHandle h : {n.main, n.lateral}) {
    EXPECT_TRUE(on(h, "Show Nominal Diameter"));
    EXPECT_TRUE(on(h, "Show Flow"));
  }
  EXPECT_TRUE(on(n.valve, "Show Input Pressure"));
  EXPECT_TRUE(on(n.valve, "Show Flow"));
}

// The routine set's own slot after the base's answers 0.
TEST_F(SnapshotTest, TheRoutineSetsAddedSlotAnswersZero) {
  AsModule([&] {
    auto routines = std::make_unique<CYardscriptIrrigationRoutines>();
    YDFC::ExtensionSupport::YDPluginLibraryRoutine* base = routines.get();
    EXPECT_EQ(base->Reserved2(), 0);
    EXPECT_EQ(routines->Reserved3(), 0);
  });
}

TEST(SnapshotValues, TruncatedToEightDecimalsAndMarkersReadAsAbsent) {
  SOptionalValue a, b;
  a.Set(0.000000009);
  b.Set(0.0);
  EXPECT_TRUE(a == b);
  a.Set(-0.000000001);
  EXPECT_FALSE(a == b);
  SOptionalValue none;
  EXPECT_FALSE(a == none);
  EXPECT_TRUE(none == SOptionalValue());
  SOptionalValue read;
  read.AssignIfNotMarker(kSnapshotMarker, kSnapshotMarker);
  EXPECT_FALSE(read.has);
  read.AssignIfNotMarker(3.5, kSnapshotMarker);
  EXPECT_TRUE(read.has);
  EXPECT_EQ(read.value, 3.5);
}


// --- the catalogue performance-data check ---

// The rotor catalogue fixtures (tests/data/perfcheck, written and read back
// with Python's codecs by make_fixtures.py) put where the catalogue service
// looks, before the units service registers the catalogues.
class PerformanceCheckTest : public SuiteTest {
 protected:
  std::vector<std::string> Run(const char* fixture) {
    const fs::path from = fs::path(YD_TEST_DATA_DIR) / "perfcheck" / fixture;
    for (const char* folder : {"286", "198"}) {
      const fs::path target = ydhost::StandardFolder(*host, std::stoi(folder), false, u"");
      fs::create_directories(target);
      fs::copy(from / folder, target, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    Units();
    RecordingEnvironment env;
    AsModule([&] {
      CSystemTestIrrigation suite;
      uint64_t count = 0;
      suite.GetFunctionCount(count);
      EXPECT_EQ(suite.RunFunction(2, &env), 0);
    });
    return env.lines;
  }
};

TEST_F(PerformanceCheckTest, TheFaultyFixtureReportsEveryFindingInOrder) {
  const std::vector<std::string> expected{
      "Failure: Failed on catalog file: Rotors.txt",
      "Message:     Expected unicode file!",
      "Message:     Catalog Line (#1) has empty field: Arc",
      "Message:     Catalog Line (#1) expecting non-zero radius: Acme R2 S 0 ",
      "Message:     Performance catalog line (#1) with multiple matching pressure values: \tR2\tS\t90\t200\t3\t3.0",
      "Message:     Catalog Line (#2) has empty field: Series",
      "Message:     Catalog Line (#2) expecting first value be greater than the second for Strip Spray Pattern: "
      "Acme R3  5-6 ",
      "Message:     Catalog line (#2) with multiple matching performance data entries: \tR3\tA\tR3\tB",
      "Message:     Catalog Line (#3) unexpected Spray Pattern: Acme R4 S 6-3 ",
      "Message:               Allowed Spray Patterns: Left Corner, Right Corner, Side Strip, Center Strip, Start Strip, "
      "End Strip, Strip Left, Strip Right, Strip Side, Strip Center, Strip Start, Strip End",
      "Message:     Catalog Line (#3) without Performance Data: Acme\tR4\tS\t6-3\t\tDiagonal\t\t\t",
      "Message:     Invalid character: 0xE9 @ line# 4",
      "Message:     Catalog Line (#4) without Performance Data: Acme\tR5\u00e9x\u00e8\tS\t3\t90\t\t\t\t",
      "Message:     performance file: RotorsPerformance.txt",
      "Message:     Invalid character: 0xFC @ line# 7",
      "Message:     Unused Performance Line: R8\tS\t90\t2\u00fc0\t3\t5.0\t",
      "Message:     Unused Performance Line: R9\tS\t90\t200\t3\t5.0\t"};
  const std::vector<std::string> got = Run("faulty");
  EXPECT_EQ(got, expected);
  // A second run of the same files finds the same.
  RecordingEnvironment again;
  AsModule([&] {
    CSystemTestIrrigation suite;
    uint64_t count = 0;
    suite.GetFunctionCount(count);
    suite.RunFunction(2, &again);
  });
  EXPECT_EQ(again.lines, expected);
}

TEST_F(PerformanceCheckTest, TheCleanFixturePassesWithoutOutput) { EXPECT_TRUE(Run("clean").empty()); }

// An unused performance line fails the test on its own.
TEST_F(PerformanceCheckTest, AnUnusedPerformanceLineAloneFails) {
  EXPECT_EQ(Run("unused"), (std::vector<std::string>{"Failure: Failed on catalog file: Rotors.txt",
                                                     "Message:     Unused Performance Line: R7\tS\t90\t200\t3\t6.0\t"}));
}

// Without catalogue files the check has nothing to read and says nothing.
TEST_F(PerformanceCheckTest, NoCatalogueFileReportsNothing) {
  Units();
  RecordingEnvironment env;
  AsModule([&] {
    CSystemTestIrrigation suite;
    uint64_t count = 0;
    suite.GetFunctionCount(count);
    suite.RunFunction(2, &env);
  });
  EXPECT_TRUE(env.lines.empty());
}

// The steps on single lines and files, against a schema of the test's own.
class FakeSchema : public ICatalogSchema {
 public:
  explicit FakeSchema(std::vector<CatalogColumn> columns) : fColumns(std::move(columns)) {}
  const std::vector<CatalogColumn>& GetColumns() override { return fColumns; }
  int64_t FindColumn(const TXString& name) override {
    for (const CatalogColumn& c : fColumns)
      if (c.name == name) return c.index;
    return -1;
  }
  bool ParseValuePair(const TXString& cell, int32_t, int64_t, bool& isPair, double& first, double& second) override {
    const std::string s = cell.GetStdString();
    if (s.empty() || s == "?") return false;
    size_t dash = s.find('-', 1);
    while (dash != std::string::npos && (s[dash - 1] == 'e' || s[dash - 1] == 'E')) dash = s.find('-', dash + 1);
    isPair = dash != std::string::npos;
    first = std::stod(s.substr(0, dash));
    second = isPair ? std::stod(s.substr(dash + 1)) : first;
    return true;
  }
  std::vector<CatalogColumn> fColumns;
};

CatalogColumn Column(int64_t index, const char* name, bool optional = false, uint32_t kind = 2) {
  CatalogColumn c;
  c.index = index;
  c.name = TXString(name);
  c.optional = optional;
  c.kind = kind;
  return c;
}

CatalogRow Row(std::initializer_list<const char16_t*> fields) {
  CatalogRow row;
  for (const char16_t* f : fields) row.push_back(TXString(std::u16string(f)));
  return row;
}

std::vector<std::string> Narrow(const std::vector<TXString>& texts) {
  std::vector<std::string> out;
  for (const TXString& t : texts) out.push_back(t.GetStdString());
  return out;
}

TEST(PerformanceCheckSteps, InvalidCharactersOncePerFieldByTheirLowEightBits) {
  struct Case {
    CatalogRow line;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {Row({u"abc", u"x\u00e9\u00e8y"}), {"Invalid character: 0xE9 @ line# 3"}},
      {Row({u"a\tb"}), {"Invalid character: 0x9 @ line# 3"}},
      {Row({u"\u0141od\u017a"}), {}},  // 0x41 and 0x7A in their low bits
      {Row({u"\u007f", u"\u0100"}), {"Invalid character: 0x7F @ line# 3", "Invalid character: 0x0 @ line# 3"}},
      {Row({u" ~", u""}), {}},
  };
  for (const Case& c : cases) {
    std::vector<TXString> errors;
    CheckLineCharacters(c.line, 3, errors);
    EXPECT_EQ(Narrow(errors), c.expected);
  }
}

TEST(PerformanceCheckSteps, EmptyFieldsThatAreRequired) {
  FakeSchema schema({Column(0, "Model"), Column(1, "Arc"), Column(2, "Spray Pattern", true), Column(3, "Inlet Size"),
                     Column(4, "Notes", true), Column(5, "Kind1", false, 1), Column(6, "Prec. Rate-tri")});
  std::vector<TXString> errors;
  CheckEmptyFields(Row({u"", u"", u"", u"", u"", u"", u""}), 5, schema, errors);
  EXPECT_EQ(Narrow(errors), (std::vector<std::string>{"Catalog Line (#5) has empty field: Model",
                                                      "Catalog Line (#5) has empty field: Arc"}));
  errors.clear();
  // A spray pattern excuses the empty arc.
  CheckEmptyFields(Row({u"m", u"", u"Side Strip", u"", u"", u"", u""}), 5, schema, errors);
  EXPECT_TRUE(errors.empty());
  // Without a spray-pattern column nothing is checked.
  FakeSchema noPattern({Column(0, "Model"), Column(1, "Arc")});
  CheckEmptyFields(Row({u"", u""}), 0, noPattern, errors);
  EXPECT_TRUE(errors.empty());
}

TEST(PerformanceCheckSteps, RadiusAndSprayPatternRules) {
  FakeSchema schema({Column(0, "A"), Column(1, "B"), Column(2, "Radius"), Column(3, "Spray Pattern"), Column(4, "E")});
  struct Case {
    const char16_t* radius;
    const char16_t* pattern;
    std::vector<std::string> expected;
  };
  const std::string allowed =
      "          Allowed Spray Patterns: Left Corner, Right Corner, Side Strip, Center Strip, Start Strip, End Strip, "
      "Strip Left, Strip Right, Strip Side, Strip Center, Strip Start, Strip End";
  const Case cases[] = {
      {u"0", u"", {"Catalog Line (#2) expecting non-zero radius: a b 0  e"}},
      {u"1e-13", u"", {"Catalog Line (#2) expecting non-zero radius: a b 1e-13  e"}},
      {u"2e-13", u"", {}},
      {u"4-0", u"", {"Catalog Line (#2) expecting non-zero radius: a b 4-0  e"}},
      {u"4-2", u"", {}},
      {u"?", u"", {}},  // unreadable radius: nothing
      {u"4", u"Side Strip", {"Catalog Line (#2) expecting double radius value for Strip Spray Pattern: a b 4 Side Strip e"}},
      {u"4-0", u"Strip End", {"Catalog Line (#2) expecting non-zero radius: a b 4-0 Strip End e"}},
      {u"3-4", u"left corner",
       {"Catalog Line (#2) expecting first value be greater than the second for Strip Spray Pattern: a b 3-4 left "
        "corner e"}},
      {u"4-4", u"Strip Start",
       {"Catalog Line (#2) expecting first value be greater than the second for Strip Spray Pattern: a b 4-4 Strip "
        "Start e"}},
      {u"6-3", u"STRIP CENTER", {}},
      {u"6-3", u"Half", {"Catalog Line (#2) unexpected Spray Pattern: a b 6-3 Half e", allowed}},
      {u"6", u"Half",
       {"Catalog Line (#2) expecting double radius value for Strip Spray Pattern: a b 6 Half e",
        "Catalog Line (#2) unexpected Spray Pattern: a b 6 Half e", allowed}},
  };
  for (const Case& c : cases) {
    std::vector<TXString> errors;
    CheckRadiusAndSprayPattern(Row({u"a", u"b", c.radius, c.pattern, u"e"}), 2, schema, errors);
    EXPECT_EQ(Narrow(errors), c.expected) << TXString(std::u16string(c.radius)).GetStdString();
  }
  FakeSchema noRadius({Column(0, "A"), Column(1, "Spray Pattern")});
  std::vector<TXString> errors;
  CheckRadiusAndSprayPattern(Row({u"a", u"Half"}), 0, noRadius, errors);
  EXPECT_TRUE(errors.empty());
}

class PathOnly : public ICatalogContent {
 public:
  explicit PathOnly(std::string p) : path(std::move(p)) {}
  const std::vector<CatalogRow>& GetRows() override { return rows; }
  void GetPath(TXString& out) override { out = TXString(path.c_str()); }
  std::string path;
  std::vector<CatalogRow> rows;
};

TEST(PerformanceCheckSteps, OnlyALittleEndianMarkIsUnicode) {
  const fs::path dir = fs::temp_directory_path() / ("yd-perfcheck-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    std::string bytes;
    bool reported;
  };
  const Case cases[] = {{"\xFF\xFE" "a\0", false}, {"\xFE\xFF\0a", true}, {"\xEF\xBB\xBF" "abc", true},
                        {"ab", true},               {"", true},           {"\xFF", true}};
  for (const Case& c : cases) {
    const fs::path file = dir / "f.txt";
    std::ofstream(file, std::ios::binary) << c.bytes;
    PathOnly content(file.string());
    std::vector<TXString> errors;
    CheckUnicodeFile(&content, errors);
    EXPECT_EQ(errors.size(), c.reported ? 1u : 0u) << c.bytes.size();
    if (!errors.empty()) {
      EXPECT_EQ(errors[0].GetStdString(), "Expected unicode file!");
    }
  }
  // A file that cannot be opened, and no file at all, say nothing.
  PathOnly missing((dir / "missing.txt").string());
  std::vector<TXString> errors;
  CheckUnicodeFile(&missing, errors);
  CheckUnicodeFile(nullptr, errors);
  EXPECT_TRUE(errors.empty());
  fs::remove_all(dir);
}

}  // namespace
