// The units and settings service: its unit groups from the shipped units
// file, conversion against GNU units, formatting, parsing, the settings file
// and the document data.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ISDK.h"
#include "SprinklerFixture.h"
#include "data/DocumentData.h"
#include "data/TagLabelData.h"
#include "data/ParamUnitKinds.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"

namespace {

using namespace Irrigation::Data;
namespace fs = std::filesystem;

std::string Utf8(const TXString& t) { return t.GetStdString(); }

// The value GNU units gives for "<value> <from>" in <to>.
double GnuUnits(const std::string& from, const std::string& to) {
  std::string command = "units -t -d 15 '" + from + "' '" + to + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return NAN;
  char buffer[128] = {};
  size_t n = fread(buffer, 1, sizeof buffer - 1, p);
  pclose(p);
  buffer[n] = 0;
  return n ? std::strtod(buffer, nullptr) : NAN;
}

class UnitsServiceTest : public SprinklerTest {
 protected:
  // A file of folder 198 in the user's tree, read before the application's.
  void WriteUserFile(const char* name, const std::string& text) {
    fs::path folder = ydhost::StandardFolder(*host, 198, true, u"");
    fs::create_directories(folder);
    std::ofstream(folder / name) << text;
  }
  std::string Format(int32_t kind, double value, bool withName = true) {
    return AsModule([&] {
      TXString out;
      Units().FormatValue(kind, value, out, withName);
      return Utf8(out);
    });
  }
};

TEST_F(UnitsServiceTest, TheModuleRegistersTheServiceAsAProviderAndTheTranslator) {
  const ydhost::Registration* service = host->FindRegistration(IID_IIrrigationUnits);
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->provider);
  const ydhost::Registration* translator =
      host->FindRegistration(YDIID::FromString("{545CD12B-A674-46D3-B0A5-DA631871135C}"));
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(translator->kind, IID_ExtensionKindDataTranslate);
  // One service per module: a second query answers the same object.
  CIrrigationUnitsImpl* first = &Units();
  CIrrigationUnitsImpl* second = AsModule([] { return QueryUnitsService(); });
  EXPECT_EQ(first, second);
  AsModule([&] { return second->Release(); });
}

// The session commands through the service: a known kind formats and
// parses, an unknown one fails the line with its reason on standard error.
TEST_F(UnitsServiceTest, SessionCommandsRefuseUnknownUnitKinds) {
  struct Case {
    const char* line;
    bool ok;
    const char* said;  // in the session's output
  };
  const Case cases[] = {
      {"irrigation-format 7 310.264", true, "irrigation kind 7: 310.264 -> "},
      {"irrigation-parse 6 10", true, "irrigation kind 6: \"10\" -> "},
      {"irrigation-format 1 2.5", true, "irrigation kind 1: 2.5 -> "},
      {"irrigation-format 10 1000", true, "irrigation kind 10: 1000 -> "},
      {"irrigation-format 99 1", false, "irrigation-format: unknown unit kind 99"},
      {"irrigation-format 0 1", false, "irrigation-format: unknown unit kind 0"},
      {"irrigation-format 11 1", false, "irrigation-format: unknown unit kind 11"},
      {"irrigation-parse -3 5", false, "irrigation-parse: unknown unit kind -3"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    testing::internal::CaptureStderr();
    const int rc = session.RunLine(c.line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc == 0, c.ok) << c.line;
    EXPECT_NE(out.str().find(c.said), std::string::npos) << c.line << ": " << out.str();
    if (c.ok)
      EXPECT_EQ(err.find("unknown unit kind"), std::string::npos) << c.line;
    else
      EXPECT_NE(err.find(c.said), std::string::npos) << c.line << ": " << err;
  }
}

// The shipped gallon per minute is 3.7854 L/min and the foot per second
// 1/3.280839895 m/s, the values the built-in units checks expect.
TEST_F(UnitsServiceTest, ConversionFactorsAgreeWithGnuUnits) {
  struct Case {
    int32_t kind;
    int32_t unit;
    double internal;
    const char* from;  // the internal value with its unit, for GNU units
    const char* to;
  } cases[] = {
      {kUnitDimSize, 1, 12.5, "12.5 mm", "cm"},       {kUnitDimSize, 2, 76.2, "76.2 mm", "inch"},
      {kUnitDimDistance, 1, 10, "10 m", "ft"},        {kUnitFlow, 1, 37.85, "37.85 liter/min", "3.7854 liter/min"},
      {kUnitFlow, 2, 100, "100 liter/min", "m^3/hour"}, {kUnitPressure, 1, 310.264, "310.264 kPa", "psi"},
      {kUnitPressure, 2, 250, "250 kPa", "bar"},       {kUnitVelocity, 1, 1.524, "1.524 m/s", "1|3.280839895 m/s"},
  };
  CIrrigationUnitsImpl& u = Units();
  for (const Case& c : cases) {
    double expected = GnuUnits(c.from, c.to);
    ASSERT_FALSE(std::isnan(expected)) << "GNU units is needed: " << c.from;
    double got = AsModule([&] { return u.ConvertToUnit(u.GetUnitGroup(c.kind).Unit(c.unit), c.internal); });
    EXPECT_NEAR(got, expected, std::fabs(expected) * 1e-12) << c.from << " -> " << c.to;
    double back = AsModule([&] { return u.ConvertFromUnit(u.GetUnitGroup(c.kind).Unit(c.unit), got); });
    EXPECT_NEAR(back, c.internal, std::fabs(c.internal) * 1e-12);
  }
}

TEST_F(UnitsServiceTest, FormattingChoosesStylesNearZeroTextsAndNames) {
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    TXString out;
    u.SetFractionDisplay(false);
    u.FormatSize(0, 12.5, out, true);
    EXPECT_EQ(Utf8(out), "12.5 mm");
    u.SetFractionDisplay(true);
    u.FormatSize(0, 12.5, out, true);
    EXPECT_EQ(Utf8(out), "12 1/2 mm");
    // 3/4 inch shown as a fraction of the inch unit.
    u.FormatSize(2, 19.05, out, true);
    EXPECT_EQ(Utf8(out), "3/4 in");
    u.FormatPressure(0, 3e-6, out, true);
    EXPECT_EQ(Utf8(out), "~0 kPa");
    u.FormatPressure(0, 3e-21, out, true);
    EXPECT_EQ(Utf8(out), "0 kPa");
    u.FormatPressure(0, 0.001, out, false);  // the host shows "0" at two decimals
    EXPECT_EQ(Utf8(out), "~0");
    u.FormatPressure(0, NAN, out, true);
    EXPECT_EQ(Utf8(out), "not a number");
    u.FormatFlow(0, INFINITY, out, true);
    EXPECT_EQ(Utf8(out), "infinite");
    u.FormatPressure(1, 310.264, out, true);
    EXPECT_EQ(Utf8(out), "45 psi");
  });
  EXPECT_EQ(Format(kUnitPercent, 25), "25%");  // no blank before the name of other kinds
  // An angle without its name is the bare number.
  const std::string angle = Format(3, 45, false);
  EXPECT_FALSE(angle.empty());
  EXPECT_EQ(angle.find_first_not_of("0123456789.,"), std::string::npos) << angle;
  EXPECT_EQ(Format(11, 5), "");
  EXPECT_EQ(AsModule([&] { return Utf8(u.GetUnitName(11)); }), "");
  EXPECT_EQ(AsModule([&] { return u.ToUnit(11, 5); }), 0);
  // The conversion by kind under its callers' name is the same one.
  EXPECT_EQ(AsModule([&] { return u.ConvertToUnit(11, 5); }), 0);
  EXPECT_EQ(AsModule([&] { return u.ConvertToUnit(kUnitPressure, 310.264); }),
            AsModule([&] { return u.ToUnit(kUnitPressure, 310.264); }));
  EXPECT_EQ(AsModule([&] { return u.ConvertToUnit(kUnitPressure, 310.264); }),
            AsModule([&] { return u.PressureToUnit(0, 310.264); }));
  EXPECT_EQ(AsModule([&] { return Utf8(u.GetUnitName(kUnitPressure)); }), "kPa");
}

TEST_F(UnitsServiceTest, ParsingTakesUnitNamesThenTheHostParsers) {
  CIrrigationUnitsImpl& u = Units();
  struct Case {
    int32_t kind;
    int32_t unit;
    const char* text;
    double expected;
  } cases[] = {
      {kUnitDimSize, 0, "3 in", 76.2},
      {kUnitDimSize, 0, "3in", 76.2},
      {kUnitDimSize, 0, "3", 3},
      {kUnitDimSize, 2, "3", 76.2},          // a bare number is taken in the given unit
      {kUnitDimSize, 0, "1e3 mm", 1000},     // splits at the space: "mm", and the host reads "1e3"
      {kUnitDimSize, 0, "1/2", 0.5},         // the fraction style
      {kUnitDimDistance, 0, "abc", 0},
      {kUnitDimDistance, 1, "2500", 2500 * 0.3048},
      {kUnitDimDistance, 0, "10 ft", 3.048},
      {kUnitPressure, 0, "45 psi", 310.26407819257624},
      {kUnitFlow, 0, "2 gpm", 7.5708},
      {kUnitVelocity, 0, "5 ftPs", 5},       // names are display names: the leading number counts
      {kUnitVelocity, 0, "5 ft/s", 5 / 3.280839895},
  };
  for (const Case& c : cases) {
    double got = AsModule([&] {
      switch (c.kind) {
        case kUnitDimSize:
          return u.ParseSize(c.unit, c.text);
        case kUnitDimDistance:
          return u.ParseDistance(c.unit, c.text);
        case kUnitPressure:
          return u.ParsePressure(c.unit, c.text);
        case kUnitFlow:
          return u.ParseFlow(c.unit, c.text);
        default:
          return u.ParseVelocity(c.unit, c.text);
      }
    });
    EXPECT_NEAR(got, c.expected, 1e-9) << c.text;
  }
  EXPECT_EQ(AsModule([&] { return u.ParseValue(kUnitAngleDeg, ""); }), 0);
  EXPECT_EQ(AsModule([&] { return u.ParseValue(kUnitAngleDeg, "90"); }), 90);
  EXPECT_EQ(AsModule([&] { return u.ParseValue(12, "90"); }), 0);
  // A pipe size read as a length is a size.
  EXPECT_NEAR(AsModule([&] { return u.ParseLength(2, "3"); }), 76.2, 1e-9);
  EXPECT_NEAR(AsModule([&] { return u.ParseLength(0, "3 in"); }), 76.2, 1e-9);
}

TEST_F(UnitsServiceTest, UnitsFileRulesAndAlternatives) {
  WriteUserFile("IrrigationUnits.xml", R"(<Units>
  <Group type="real"><UnitDef name="real"><UnitsPerX>1</UnitsPerX></UnitDef></Group>
  <Group type="dimSize" precision="1">
    <UnitDef name="mm"><UnitsPerX>1</UnitsPerX>
      <Alternative name="m"><Factor>0.001</Factor><Greater>1000</Greater></Alternative>
      <Alternative name="bogus"><Factor>5</Factor></Alternative>
      <Alternative name="never"><Factor>5</Factor><Greater>0</Greater></Alternative>
    </UnitDef>
    <UnitDef name="in"><UnitsPerX>0.03937007874015748</UnitsPerX><Metric>no</Metric></UnitDef>
  </Group>
  <Group type="flow"><UnitDef name="gpm"><UnitsPerX>abc</UnitsPerX></UnitDef></Group>
  <Group type="pressure"><UnitDef name="kPa"><UnitsPerX>1</UnitsPerX>
      <Alternative name="bar"><Greater>100</Greater></Alternative>
      <Alternative name="MPa"><Factor>0.001</Factor><Greater>1000</Greater></Alternative></UnitDef>
    <UnitDef name="psi"><UnitsPerX>0</UnitsPerX>
      <FormulaToUnit>$value*6.894757293168361</FormulaToUnit>
      <FormulaFromUnit>$value/6.894757293168361</FormulaFromUnit></UnitDef></Group>
  <Group type="velocity"><UnitDef name="mPs"><UnitsPerX>1</UnitsPerX></UnitDef>
    <UnitDef name="ftPs"><UnitsPerX>0</UnitsPerX><FormulaToUnit>$value*0.3048</FormulaToUnit></UnitDef></Group>
  <Group type="nonsense"><UnitDef name="x"><UnitsPerX>1</UnitsPerX></UnitDef></Group>
</Units>)");
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    u.SetFractionDisplay(false);
    const CUnitGroup& size = u.GetUnitGroup(kUnitDimSize);
    EXPECT_EQ(size.precision, 1);
    EXPECT_EQ(Utf8(size.Unit(1).name), "");  // index 1 stays a placeholder
    EXPECT_EQ(Utf8(size.Unit(2).name), "in");
    EXPECT_FALSE(size.Unit(2).metric);
    // The alternative list ends at the one without limits.
    EXPECT_EQ(size.Unit(0).alternatives.size(), 1u);
    TXString out;
    u.FormatSize(0, 1500, out, true);
    EXPECT_EQ(Utf8(out), "1.5 m");
    u.FormatSize(0, -1500, out, true);
    EXPECT_EQ(Utf8(out), "-1.5 m");
    u.FormatSize(0, 1000, out, true);
    EXPECT_EQ(Utf8(out), "1000 mm");
    // The walk by name stops at the placeholder: "in" is not reached.
    double v = 0;
    EXPECT_FALSE(u.ParseWithUnitName(kUnitDimSize, "3 in", v));
    EXPECT_TRUE(u.ParseWithUnitName(kUnitDimSize, "1.5 m", v));
    EXPECT_DOUBLE_EQ(v, 1500);
    // A flow group whose only unit has no factor is dropped as a whole.
    EXPECT_EQ(u.GetUnitGroup(kUnitFlow).kind, 0);
    // An alternative without its factor ends the list, with the ones after it.
    EXPECT_TRUE(u.GetUnitGroup(kUnitPressure).Unit(0).alternatives.empty());
    // Formulas replace the factor when both are given; one alone does not.
    EXPECT_NEAR(u.PressureFromUnit(1, 45), 310.264078, 1e-6);
    EXPECT_NEAR(u.PressureToUnit(1, 310.264078), 45, 1e-6);
    // ftPs has one formula and no factor: it is dropped, and being the last
    // unit of its group, the group with it.
    EXPECT_EQ(u.GetUnitGroup(kUnitVelocity).kind, 0);
    // The groups the file does not define stay undefined (group 1 is).
    EXPECT_EQ(u.GetUnitGroup(kUnitInt).kind, 0);
  });
}

TEST_F(UnitsServiceTest, WithoutAUnitsFileTheBuiltInGroupsAreIdentities) {
  fs::remove(SettingsFolder() / "IrrigationUnits.xml");
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    EXPECT_EQ(u.GetUnitGroup(kUnitReal).kind, kUnitReal);
    EXPECT_EQ(u.GetUnitGroup(kUnitInt).precision, 0);
    EXPECT_EQ(Utf8(u.GetSizeUnitName(1)), "");
    EXPECT_EQ(Utf8(u.GetSizeUnitName(2)), "in");
    EXPECT_EQ(u.SizeToUnit(2, 25.4), 25.4);
    EXPECT_EQ(u.FlowToUnit(1, 7), 7);
    // The custom slots exist and are marked.
    EXPECT_TRUE(u.GetUnitGroup(kUnitDimSize).Unit(3).isCustom);
    EXPECT_TRUE(u.GetUnitGroup(kUnitVelocity).Unit(2).isCustom);
  });
}

TEST_F(UnitsServiceTest, FormulasGoThroughTheHostCalculatorWithSixDecimals) {
  WriteUserFile("IrrigationUnits.xml", R"(<Units>
  <Group type="real"><UnitDef name="real"><UnitsPerX>1</UnitsPerX></UnitDef></Group>
  <Group type="pressure"><UnitDef name="kPa"><UnitsPerX>1</UnitsPerX></UnitDef>
    <UnitDef name="psi"><FormulaToUnit>($value+1)*2</FormulaToUnit><FormulaFromUnit>$value*2</FormulaFromUnit></UnitDef>
    <UnitDef name="bar"><FormulaToUnit>system("x")</FormulaToUnit><FormulaFromUnit>$value/0</FormulaFromUnit></UnitDef>
  </Group></Units>)");
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    EXPECT_EQ(u.PressureToUnit(1, 1.5), 3.0);
    EXPECT_EQ(u.PressureFromUnit(1, 1.5), 5.0);
    // Values below 5e-7 print as 0.000000.
    EXPECT_EQ(u.PressureToUnit(1, 4e-7), 0.0);
    // The calculator takes no names and no division by zero: the result is 0.
    EXPECT_EQ(u.PressureFromUnit(2, 3), 0.0);
    EXPECT_EQ(u.PressureToUnit(2, 3), 0.0);
  });
}

TEST_F(UnitsServiceTest, SettingsComeFromBuiltInDefaultsAndTheFile) {
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    EXPECT_EQ(u.GetErrorFactor(), 5.0);
    EXPECT_EQ(u.GetMainLineDef().trenchDepth, 304.8);
    EXPECT_EQ(u.GetLateralLineDef().sleeveDiameter, 50.8);
    EXPECT_EQ(u.GetArrayMode(), kArrayByCount);
    EXPECT_EQ(u.GetArrayModeValue(7), 0.0);
    u.SetArrayModeValue(0, 80);
    EXPECT_EQ(u.GetArrayModeValue(0), 80.0);
    EXPECT_EQ(u.GetArrayModeValue(1), 3048.0);
    EXPECT_TRUE(u.GetAutoCalculation());
  });
}

// The two files are found where the host finds its files: a workgroup's
// copy before the application's, the user's before both.
TEST_F(UnitsServiceTest, TheFilesAreFoundInTheWorkgroupFolderToo) {
  const fs::path workgroup = ydhost::Roots(*host).sandbox / "Workgroup";
  ydhost::SetWorkgroupRoot(*host, workgroup);
  const fs::path folder = workgroup / ydhost::StandardFolderName(198);
  fs::create_directories(folder);
  std::ofstream(folder / "IrrigationSettings.xml")
      << "<IrrigationSettings><PipeSizing><ErrorFactor>10</ErrorFactor></PipeSizing></IrrigationSettings>";
  std::ofstream(folder / "IrrigationUnits.xml") << R"(<Units>
  <Group type="real"><UnitDef name="real"><UnitsPerX>1</UnitsPerX></UnitDef></Group>
  <Group type="dimSize" precision="3"><UnitDef name="mm"><UnitsPerX>1</UnitsPerX></UnitDef></Group></Units>)";
  WriteUserFile("IrrigationSettings.xml",
                "<IrrigationSettings><PipeSizing><MaxPressVariation>3</MaxPressVariation></PipeSizing></IrrigationSettings>");
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    EXPECT_EQ(u.GetUnitGroup(kUnitDimSize).precision, 3);
    // The user's copy is the one read: the workgroup's factor is not.
    EXPECT_EQ(u.GetMaxPressVariation(), 3.0);
    EXPECT_EQ(u.GetErrorFactor(), 5.0);
  });
}

TEST_F(UnitsServiceTest, ASparseSettingsFileResetsListsIdStyleAndArrayMode) {
  WriteUserFile("IrrigationSettings.xml", R"(<IrrigationSettings>
  <PipeSizing><ErrorFactor>10</ErrorFactor>
    <SizingList type="Main Line">20;;0;25</SizingList></PipeSizing>
  <DisplayDesignedInfo>YES</DisplayDesignedInfo>
  <AsyncCalculation>2</AsyncCalculation>
  <AutoCalculation>0</AutoCalculation>
  <PipeDef type="Lateral Line"><MaxVelocity>5 ft/s</MaxVelocity></PipeDef>
  <ArrayModes><DefaultValues><Value mode="Fixed">2m</Value><Value mode="ByCount">7</Value></DefaultValues></ArrayModes>
</IrrigationSettings>)");
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    EXPECT_EQ(u.GetErrorFactor(), 10.0);
    EXPECT_EQ(u.GetMaxPressVariation(), 1.0);
    EXPECT_EQ(u.GetMainLineDef().sizingList, (std::vector<double>{20, 25}));
    EXPECT_TRUE(u.GetLateralLineDef().sizingList.empty());
    EXPECT_NEAR(u.GetLateralLineDef().maxVelocity, 5 / 3.280839895, 1e-12);
    EXPECT_EQ(u.GetMainLineDef().maxVelocity, 1.524);
    EXPECT_EQ(u.GetAutomaticIDStyle(), 0);
    EXPECT_EQ(u.GetArrayMode(), kArrayOverlap);
    EXPECT_EQ(u.GetArrayModeValue(kArrayFixed), 2000.0);
    EXPECT_EQ(u.GetArrayModeValue(kArrayByCount), 7.0);
    EXPECT_TRUE(u.GetDisplayDesignedInfo());
    EXPECT_TRUE(u.GetAsyncCalculation());
    EXPECT_FALSE(u.GetAutoCalculation());
  });
}

TEST_F(UnitsServiceTest, DocWarningsVisibleIsReadOnceAndSaved) {
  AsModule([&] {
    EXPECT_TRUE(GetDocWarningsVisible());
    SetDocWarningsVisible(false);
    EXPECT_FALSE(GetDocWarningsVisible());
    TXString saved;
    EXPECT_TRUE(gSDK->GetSavedSetting("CIrrigationUnitsImpl", "DocWarningsVisible", saved));
    EXPECT_EQ(Utf8(saved), "false");
    SetDocWarningsVisible(true);
  });
}

TEST_F(UnitsServiceTest, TheDocumentKeepsUnitSelectionsAndSettings) {
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    int32_t unit = -1;
    u.GetFlowUnit(unit);  // first sync: a metric document gets the metric defaults
    EXPECT_EQ(unit, 0);
    KDObjectHandle header = gSDK->GetDrawingHeader();
    YDFC::Tools::YDDataSerializerSimple data(header, kDocumentDataTag);
    ASSERT_TRUE(data.Load());
    EXPECT_TRUE(data.HasValue({4096, kUnitFlow}, 0));
    u.SetFlowUnit(1);
    u.SetFractionDisplay(false);
    u.SetErrorFactor(12);
    u.SetMainLineDef([&] {
      CPipeDef d = u.GetMainLineDef();
      d.sizingList = {10, 20, 30, 40, 50};
      return d;
    }());
    u.SaveSettingsToDocument();
    CPipeDef shorter = u.GetMainLineDef();
    shorter.sizingList = {15, 25};
    u.SetMainLineDef(shorter);
    u.SaveSettingsToDocument();
    u.SetErrorFactor(99);
    u.SetMainLineDef(CPipeDef());
    u.ReloadDocumentSettings();
    EXPECT_EQ(u.GetErrorFactor(), 12.0);
    EXPECT_EQ(u.GetMainLineDef().sizingList, (std::vector<double>{15, 25}));
    u.GetFlowUnit(unit);
    EXPECT_EQ(unit, 1);
    // Each line's own settings come back to that line, the drip tubing's to
    // the tubing.
    auto line = [](const char* type, double velocity, double trench, double sleeve) {
      CPipeDef d;
      d.pipeType = TXString(type);
      d.maxVelocity = velocity;
      d.trenchDepth = trench;
      d.sleeveDiameter = sleeve;
      return d;
    };
    u.SetMainLineDef(line("PVC 40", 1.5, 450, 80));
    u.SetLateralLineDef(line("Poly", 2.1, 300, 60));
    CDripTubingDef tubing = u.GetDripTubingDef();
    tubing.pipeType = TXString("Drip 16");
    tubing.trenchDepth = 120;
    u.SetDripTubingDef(tubing);
    u.SaveSettingsToDocument();
    u.SetMainLineDef(CPipeDef());
    u.SetLateralLineDef(CPipeDef());
    u.SetDripTubingDef(CDripTubingDef());
    u.ReloadDocumentSettings();
    struct Kept {
      const CPipeDef& got;
      const char* type;
      double velocity, trench, sleeve;
    };
    for (const Kept& k : {Kept{u.GetMainLineDef(), "PVC 40", 1.5, 450, 80}, Kept{u.GetLateralLineDef(), "Poly", 2.1, 300, 60}}) {
      EXPECT_EQ(Utf8(k.got.pipeType), k.type);
      EXPECT_EQ(k.got.maxVelocity, k.velocity) << k.type;
      EXPECT_EQ(k.got.trenchDepth, k.trench) << k.type;
      EXPECT_EQ(k.got.sleeveDiameter, k.sleeve) << k.type;
    }
    EXPECT_EQ(Utf8(u.GetDripTubingDef().pipeType), "Drip 16");
    EXPECT_EQ(u.GetDripTubingDef().trenchDepth, 120.0);
    TXString out;
    u.FormatValue(kUnitFlow, 3.785411784, out, true);
    EXPECT_EQ(Utf8(out), "1 gpm");
    // A reset goes back to the file's settings and the default units.
    u.ResetDocumentSettings();
    EXPECT_EQ(u.GetErrorFactor(), 5.0);
    u.GetFlowUnit(unit);
    EXPECT_EQ(unit, 0);
  });
}

TEST_F(UnitsServiceTest, AnImperialDocumentGetsTheImperialDefaultsAndCustomCopies) {
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    double inch = 1.0;
    ASSERT_TRUE(gSDK->SetHostVariable(152, &inch));
    int32_t size = -1, flow = -1, pressure = -1;
    u.GetSizeUnit(size);
    u.GetFlowUnit(flow);
    u.GetPressureUnit(pressure);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(flow, 1);
    EXPECT_EQ(pressure, 1);
    // The empty custom slot takes a copy of the chosen unit.
    const CUnitDef& custom = u.GetCustomUnit(kUnitFlow);
    EXPECT_EQ(custom.name.GetStdString(), "gpm");
    EXPECT_TRUE(custom.isCustom);
    EXPECT_EQ(u.GetCustomUnit(kUnitReal).name.GetLength(), 0u);  // a kind without a slot
    TXString out;
    u.FormatValue(kUnitPressure, 310.264, out, true);
    EXPECT_EQ(out.GetStdString(), "45 psi");
    EXPECT_NEAR(u.ParseValue(kUnitPressure, "45"), 310.26407819257624, 1e-9);
  });
}

TEST_F(UnitsServiceTest, AStoredUnitIsMatchedByFactorAndADamagedIndexIsRefused) {
  CIrrigationUnitsImpl& u = Units();
  AsModule([&] {
    int32_t unit = -1;
    u.GetSizeUnit(unit);
    KDObjectHandle header = gSDK->GetDrawingHeader();
    {
      YDFC::Tools::YDDataSerializerSimple data(header, kDocumentDataTag);
      data.Load();
      // The flow selection stored under another name with the factor of gpm.
      YDFC::Tools::YDDataSerializerSimple::Path flow{4096, kUnitFlow};
      data.SetInt32(flow, 0, 2);
      data.SetBytes8(flow, 1, 0);
      data.SetText(flow, 2, "US gallons");
      data.SetDouble(flow, 4, 0.2641728747292228);
      // A size selection whose index no unit list can have.
      YDFC::Tools::YDDataSerializerSimple::Path size{4096, kUnitDimSize};
      data.SetBytes8(size, 1, uint64_t(1) << 40);
      data.SetText(size, 2, "huge");
      data.SetDouble(size, 4, 2.0);
      // A pressure unit of the user's own in the custom slot.
      YDFC::Tools::YDDataSerializerSimple::Path pressure{4096, kUnitPressure};
      data.SetInt32(pressure, 0, 3);
      data.SetBytes8(pressure, 1, 3);
      data.SetText(pressure, 2, "kgf/cm2");
      data.SetDouble(pressure, 4, 0.0101972);
      data.Save(false);
    }
    u.ReloadDocumentSettings();
    u.GetFlowUnit(unit);
    EXPECT_EQ(unit, 1);
    u.GetSizeUnit(unit);
    EXPECT_EQ(unit, 0);
    EXPECT_LT(u.GetUnitGroup(kUnitDimSize).units.size(), 8u);
    u.GetPressureUnit(unit);
    EXPECT_EQ(unit, 3);  // the custom slot restored from the document
    EXPECT_EQ(Utf8(u.GetPressureUnitName(3)), "kgf/cm2");
    EXPECT_EQ(u.GetPrecision(kUnitPressure), 3);
  });
}

TEST_F(UnitsServiceTest, TheTranslatorNamesItsTagAndConvertsTexts) {
  AsModule([&] {
    CDocumentIrrigationTranslate translator;
    std::vector<int32_t> tags{7};
    translator.GetTranslatedTags(tags);
    EXPECT_EQ(tags, (std::vector<int32_t>{7, 0x69727378}));
    EXPECT_EQ(translator.GetTranslationMode(0x69727378), 1);
    KDObjectHandle header = gSDK->GetDrawingHeader();
    YDFC::Tools::YDDataSerializerSimple::Path settings{8192, -1};
    const char16_t marked[] = {0xFEFF, u'P', u'V', u'C'};
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(marked),
                               reinterpret_cast<const uint8_t*>(marked) + sizeof marked);
    {
      YDFC::Tools::YDDataSerializerSimple stored(header, 0x69727378);
      stored.SetBytes(settings, 15, bytes);
      stored.SetBytes({4096, 10}, 2, bytes);
      stored.Save(false);
    }
    YDFC::Tools::YDDataSerializerSimple data(header, 0x69727378);
    ASSERT_TRUE(data.Load());
    translator.TranslateData(0x69727378, data);
    EXPECT_EQ(Utf8(data.GetText(settings, 15, TXString())), "PVC");
    std::vector<uint8_t> kept;
    EXPECT_TRUE(data.GetBytes({4096, 10}, 2, kept));  // kind 10 is not translated
    EXPECT_EQ(kept, bytes);
  });
}

// Both irrigation translators work through TranslateData only: data or a
// tree the host hands through is emptied, and nothing is reported done.
TEST_F(UnitsServiceTest, TheTranslatorsEmptyWhatTheHostHandsThrough) {
  CDocumentIrrigationTranslate document;
  Irrigation::Data::CDatamarkLabelTranslate label;
  YDFC::Tools::IDataSerializerTranslate* translators[] = {&document, &label};
  for (YDFC::Tools::IDataSerializerTranslate* translator : translators) {
    int source = 5, other = 6;
    YDFC::Tools::DataPair pair{&source, &other};
    EXPECT_FALSE(translator->PassDataThrough(pair));
    EXPECT_EQ(pair.source, nullptr);
    EXPECT_EQ(pair.result, nullptr);
    pair = {&source, &other};
    EXPECT_FALSE(translator->PassTreeThrough(pair));
    EXPECT_EQ(pair.source, nullptr);
    EXPECT_EQ(pair.result, nullptr);
  }
}

TEST_F(UnitsServiceTest, ParamUnitKindsByObjectKindAndNameIgnoringCase) {
  CIrrigationUnitsImpl& u = Units();
  struct Case {
    int16_t kind;
    const char* name;
    bool found;
    int32_t unit;
  } cases[] = {{533, "calc flow", true, 6}, {534, "Flow", true, 6},   {536, "Flow", false, 0},
               {535, "Size", true, 4},      {540, "SIZE", true, 4},   {530, "Flow", false, 0},
               {541, "Flow", false, 0},     {531, "Max Safe Flow", true, 6}, {533, "Nozzle Arc", true, 3}};
  for (const Case& c : cases) {
    int32_t unit = -1;
    EXPECT_EQ(AsModule([&] { return u.GetParamUnitKind(c.kind, c.name, unit); }), c.found) << c.name;
    EXPECT_EQ(unit, c.unit) << c.name;
  }
  EXPECT_EQ(GetParamUnitKindTable().size(), 104u);
}

}  // namespace
