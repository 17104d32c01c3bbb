// The graticule's settings record (object parameters, the defaults file and
// its bad values), the grid's line indices, and the object drawn by its tool
// in the real GIS.so: its intersections where PROJ puts them, its labels,
// its pane and one undo.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "GISTest.h"
#include "Graticule/Graticule.h"
#include "Graticule/GraticuleData.h"
#include "Data/GeoRefData.h"
#include "Interface/GISSupport.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydhost/Session.h"

namespace gistest {
namespace {

using Graticule::CGraticuleData;
using Graticule::GridAxis;

class GraticuleTest : public GISTest {
 protected:
  static YDFC::Tools::CGenericParamProvider& P(const YDFC::YDObjects::YDObject& o) {
    static std::unique_ptr<YDFC::Tools::CGenericParamProvider> provider;
    provider = std::make_unique<YDFC::Tools::CGenericParamProvider>(o.GetHandle());
    return *provider;
  }
};

// The lines of an extent reach past it on the high side and never start
// above it on the low side, on either side of the start.
TEST_F(GraticuleTest, GridLinesCoverTheExtentOnBothSidesOfTheStart) {
  struct Case {
    double minimum, maximum, start, spacing;
    int32_t firstIndex;
    double firstLine;
    uint64_t count;
  } cases[] = {
      {51.4498, 51.4509, 0, 0.0002, 257249, 51.4498, 7},  // 5.99999 steps once lost the top line
      {0.5, 0.7, 0, 1, 0, 0, 2},                           // inside one cell: one cell wide
      {-3.5, -1.2, 0, 1, -4, -4, 4},                        // south-west of the start
      {1.2, 3.5, 0, 1, 1, 1, 4},                            // north-east, the mirror case
      {10, 10, 10, 2, 0, 10, 2},
  };
  for (const Case& c : cases) {
    const Graticule::SGridAxis axis = GridAxis(c.minimum, c.maximum, c.start, c.spacing);
    EXPECT_EQ(axis.firstIndex, c.firstIndex) << c.minimum;
    EXPECT_NEAR(axis.firstLine, c.firstLine, 1e-9) << c.minimum;
    EXPECT_EQ(axis.count, c.count) << c.minimum;
    EXPECT_LE(axis.firstLine, c.minimum + 1e-12);
    EXPECT_GT(axis.firstLine + double(axis.count - 1) * c.spacing, c.maximum - 1e-12);
    EXPECT_FALSE(axis.overflow);
  }
  // An index past 32 bits is no line count at all.
  EXPECT_TRUE(GridAxis(51.449, 51.451, 0, 1e-10).overflow);
  EXPECT_TRUE(GridAxis(-51.451, -51.449, 0, 1e-10).overflow);
}

// What the writer puts into "GraticuleDefaults.xml" the reader restores;
// the start comes from the georeferencing origin when the file has none.
TEST_F(GraticuleTest, TheDefaultsFileRoundTrips) {
  CGraticuleData written(KDObjectHandle(nullptr));
  written.spacingType = 0;
  written.spacingLat = 0.25;
  written.spacingLon = 0.5;
  written.latMajorCount = 3;
  written.lonMajorCount = 4;
  written.labelMajor = false;
  written.labelMinor = true;
  written.labelStyle = 0;
  written.labelPrecision = 6;
  written.majorColor.SetRGB(10, 20, 30);
  written.minorColor.SetRGB(200, 100, 0);
  written.majorLineStyle = 5;
  written.majorLineWeight = 14;
  written.minorLineStyle = 7;
  written.minorLineWeight = 3;
  written.Save();
  CGraticuleData read(KDObjectHandle(nullptr));
  EXPECT_EQ(read.spacingType, 0);
  EXPECT_DOUBLE_EQ(read.spacingLat, 0.25);
  EXPECT_DOUBLE_EQ(read.spacingLon, 0.5);
  EXPECT_EQ(read.latMajorCount, 3);
  EXPECT_EQ(read.lonMajorCount, 4);
  EXPECT_FALSE(read.labelMajor);
  EXPECT_TRUE(read.labelMinor);
  EXPECT_EQ(read.labelStyle, 0);
  EXPECT_EQ(read.labelPrecision, 6);
  EXPECT_EQ(CGraticuleData::ColorText(read.majorColor), TXString("10,20,30"));
  EXPECT_EQ(CGraticuleData::ColorText(read.minorColor), TXString("200,100,0"));
  EXPECT_EQ(read.majorLineStyle, 5);
  EXPECT_EQ(read.majorLineWeight, 14);
  EXPECT_EQ(read.minorLineStyle, 7);
  EXPECT_EQ(read.minorLineWeight, 3);
  EXPECT_EQ(read.startType, 0);
  EXPECT_EQ(read.GetLabelDecimals(), 8);
  // A precision outside the seven choices goes into the file as the
  // default one and reads back as its index.
  written.labelPrecision = 9;
  written.Save();
  EXPECT_EQ(CGraticuleData(KDObjectHandle(nullptr)).labelPrecision, 4);
  written.labelPrecision = -1;
  written.Save();
  EXPECT_EQ(CGraticuleData(KDObjectHandle(nullptr)).labelPrecision, 4);
}

// A start and spacing by drawing units on a layer with no angle to north:
// the degree spacing is the geographic distance from the start to the start
// moved by one spacing, as PROJ has it.
TEST_F(GraticuleTest, TheDegreeSpacingOfADrawingUnitSpacing) {
  ASSERT_NO_FATAL_FAILURE(UseUtm32(51.45, 9.0));
  std::istringstream origin(Run("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832"));
  double e0 = 0, n0 = 0;
  origin >> e0 >> n0;
  char command[160];
  std::snprintf(command, sizeof command, "echo '%.6f %.6f' | cs2cs -f %%.12f EPSG:25832 EPSG:4326", e0 + 700, n0 + 400);
  std::istringstream moved(Run(command));
  double lat1 = 0, lon1 = 0;
  moved >> lat1 >> lon1;
  ASSERT_GT(lat1, 51.45);
  CGraticuleData settings(KDObjectHandle(nullptr));
  settings.startType = 1;
  settings.startLat = 0;
  settings.startLon = 0;
  settings.spacingType = 1;
  settings.spacingLon = 700000;  // drawing units are millimetres
  settings.spacingLat = 400000;
  Graticule::SGraticuleAngles angles;
  Graticule::SGraticuleDistances distances;
  ASSERT_TRUE(settings.ComputeGrid(angles, distances));
  EXPECT_NEAR(angles.startLat, 51.45, 1e-7);
  EXPECT_NEAR(angles.startLon, 9.0, 1e-7);
  EXPECT_DOUBLE_EQ(distances.spacingX, 700000);
  EXPECT_DOUBLE_EQ(distances.spacingY, 400000);
  EXPECT_NEAR(angles.spacingLon, lon1 - angles.startLon, 1e-8);
  EXPECT_NEAR(angles.spacingLat, lat1 - angles.startLat, 1e-8);
}

// A file by hand: type texts in any case, a start given, and bad values
// that keep the built-in ones (a spacing of 0 or below divides the grid by
// zero; a colour of two parts; a line weight past 16 bits; an unknown
// precision).
TEST_F(GraticuleTest, BadValuesInTheDefaultsFileKeepTheBuiltInOnes) {
  CGraticuleData seed(KDObjectHandle(nullptr));
  seed.Save();  // where the user's copy goes
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->SetInStandardFolder(20, true, TXString(CGraticuleData::kFileName)), 0);
  TXString full;
  file->GetFileFullPath(full);
  const std::string path = full.GetStdString();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  std::ofstream(path) << "<GraticuleDefaults><GridStartsAt><Type>bydistance</Type><Latitude>12.5</Latitude>"
                         "<Longitude>-3</Longitude></GridStartsAt><GridSpacing><Type>BYANGLE</Type>"
                         "<Latitude>0</Latitude><Longitude>-2</Longitude></GridSpacing><MajorLinesCnt>"
                         "<Latitude>0</Latitude><Longitude>2.6</Longitude></MajorLinesCnt><MajorLines><Color>1,2</Color><LineWeight>70000</LineWeight></MajorLines>"
                         "<Labels><Style>decimaldegrees</Style><Precision>d0</Precision></Labels>"
                         "</GraticuleDefaults>";
  CGraticuleData read(KDObjectHandle(nullptr));
  EXPECT_EQ(read.startType, 1);
  EXPECT_DOUBLE_EQ(read.startLat, 12.5);
  EXPECT_DOUBLE_EQ(read.startLon, -3);
  EXPECT_EQ(read.spacingType, 0);
  EXPECT_DOUBLE_EQ(read.spacingLat, CGraticuleData::kBuiltInSpacing);
  EXPECT_DOUBLE_EQ(read.spacingLon, CGraticuleData::kBuiltInSpacing);
  EXPECT_EQ(read.latMajorCount, 1);
  EXPECT_EQ(read.lonMajorCount, 1);  // a count is a whole number
  EXPECT_EQ(CGraticuleData::ColorText(read.majorColor), TXString("0,0,0"));
  EXPECT_EQ(read.majorLineWeight, 28);  // past 16 bits: kept, not wrapped
  EXPECT_EQ(read.labelStyle, 1);
  EXPECT_EQ(read.labelPrecision, 4);
  // A file with another root is written anew, and what is saved reads back.
  std::ofstream(path) << "<Other><GridSpacing><Type>ByAngle</Type></GridSpacing></Other>";
  read.spacingLat = 0.125;
  read.Save();
  EXPECT_DOUBLE_EQ(CGraticuleData(KDObjectHandle(nullptr)).spacingLat, 0.125);
}

// Parameters: "__ver" 2020 reads everything (the two inverted flags
// inverted), 0 only labels and pens, 2019 nothing; writing leaves a stored
// text that differs only in case alone.
TEST_F(GraticuleTest, ObjectParametersByVersion) {
  // The document's "Graticule" format record, with the object's fields.
  YDFC::YDObjects::YDRecordFormatObj object(TXString("Graticule"), YDFC::YDObjects::kRecordKindOrdinary);
  ASSERT_NE(object.GetHandle(), nullptr);
  for (const char* name : {"__ver", "lat_minLineSpac", "lon_minLineSpac", "majLineStyle", "majLineWeight",
                           "minLineStyle", "minLineWeight"})
    object.AddFieldInteger(TXString(name), 0);
  for (const char* name : {"startAtAng", "spacingAng", "labelMaj", "labelMin"}) object.AddFieldBoolean(TXString(name), false);
  for (const char* name : {"lat_min", "lon_min", "lat_majLines", "lon_majLines"}) object.AddFieldReal(TXString(name), 0);
  for (const char* name : {"labelStyle", "labelPrecision", "majPenClrValue", "minPenClrValue"})
    object.AddFieldText(TXString(name), TXString());
  CGraticuleData settings(KDObjectHandle(nullptr));
  settings.startType = 1;
  settings.startLat = 7;
  settings.spacingType = 0;
  settings.spacingLat = 0.5;
  settings.labelStyle = 0;
  settings.labelPrecision = 6;
  settings.majorLineStyle = 9;
  settings.SetHandle(object.GetHandle());
  settings.WriteToParameters();
  EXPECT_EQ(P(object).GetParamLong(TXString("__ver")), 2020);
  EXPECT_FALSE(P(object).GetParamBool(TXString("startAtAng")));
  EXPECT_TRUE(P(object).GetParamBool(TXString("spacingAng")));
  EXPECT_EQ(P(object).GetParamString(TXString("labelPrecision")), TXString("d00000000"));
  P(object).SetParamString(TXString("labelStyle"), TXString("DEG_MIN"));
  settings.WriteToParameters();
  EXPECT_EQ(P(object).GetParamString(TXString("labelStyle")), TXString("DEG_MIN"));
  CGraticuleData back(object.GetHandle());
  EXPECT_EQ(back.startType, 1);
  EXPECT_DOUBLE_EQ(back.startLat, 7);
  EXPECT_EQ(back.spacingType, 0);
  EXPECT_DOUBLE_EQ(back.spacingLat, 0.5);
  EXPECT_EQ(back.labelStyle, 0);
  EXPECT_EQ(back.labelPrecision, 6);
  EXPECT_EQ(back.majorLineStyle, 9);
  P(object).SetParamLong(TXString("__ver"), 0);
  CGraticuleData old(object.GetHandle());
  EXPECT_EQ(old.startType, 0);
  EXPECT_DOUBLE_EQ(old.spacingLat, CGraticuleData::kBuiltInSpacing);
  EXPECT_EQ(old.majorLineStyle, 9);
  P(object).SetParamLong(TXString("__ver"), 2019);
  CGraticuleData other(object.GetHandle());
  EXPECT_EQ(other.majorLineStyle, 2);
  EXPECT_EQ(other.labelStyle, 1);
}

// Decimal labels: |v| with the precision's decimals, the degree mark, the
// suffix of the sign (0 takes the negative one).
TEST_F(GraticuleTest, DecimalLabels) {
  CGraticuleData settings(KDObjectHandle(nullptr));
  settings.labelStyle = 1;
  settings.labelPrecision = 0;
  using Graticule::CObjGraticule_EventSink;
  EXPECT_EQ(CObjGraticule_EventSink::LabelText(settings, 12.5, true, nullptr), TXString("12.50°N"));
  EXPECT_EQ(CObjGraticule_EventSink::LabelText(settings, -12.5, true, nullptr), TXString("12.50°S"));
  EXPECT_EQ(CObjGraticule_EventSink::LabelText(settings, 0, false, nullptr), TXString("0.00°W"));
  settings.labelPrecision = 2;
  EXPECT_EQ(CObjGraticule_EventSink::LabelText(settings, 9.0006, false, nullptr), TXString("9.0006°E"));
}

// The settings dialog over a document in ETRS89 / UTM 32N with its origin at
// 51.45 N, 9 E: a start latitude typed with or without the degree mark
// moves the start in drawing units where PROJ puts it; typing the same
// value again changes nothing; storing takes the form the type names.
TEST_F(GraticuleTest, TheSettingsDialogKeepsDegreesAndDrawingUnitsInStep) {
  ASSERT_NO_FATAL_FAILURE(UseUtm32(51.45, 9.0));
  std::istringstream origin(Run("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832"));
  std::istringstream moved(Run("echo '51.46 9.01' | cs2cs -f %.6f EPSG:4326 EPSG:25832"));
  double e0 = 0, n0 = 0, e1 = 0, n1 = 0;
  origin >> e0 >> n0;
  moved >> e1 >> n1;
  CGraticuleData settings(KDObjectHandle(nullptr));
  settings.startType = 0;
  settings.startLat = 51.45;
  settings.startLon = 9.0;
  settings.spacingType = 0;
  settings.spacingLat = 0.01;
  settings.spacingLon = 0.01;
  for (const char* typed : {"51.46°", "51.46"}) {
    Graticule::CGraticuleSettingsDlg dialog(true, settings);
    EXPECT_NEAR(dialog.GetDistances().startX, 0, 1e-3);
    EXPECT_NEAR(dialog.GetDistances().startY, 0, 1e-3);
    Script(std::string("set 11 ") + typed + "; set 12 9.01; set 12 9.01; click 13; ok");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("GraticulePreferences")), 1);
    // The start by drawing units now, the spacing still by degrees: the
    // drawing-unit fields are the host's dimension fields (edit type 3).
    ASSERT_FALSE(UI().Dialogs().empty());
    const ydhost::UIDialog& shown = *UI().Dialogs().back();
    for (int32_t id : {11, 12, 14, 15, 19, 20, 22, 23}) {
      const ydhost::UIControl* c = shown.Find(id);
      ASSERT_NE(c, nullptr) << id;
      EXPECT_EQ(c->enabled, id == 14 || id == 15 || id == 19 || id == 20) << id;
      if (id == 14 || id == 15 || id == 22 || id == 23) EXPECT_EQ(c->editKind, 3) << id;
    }
    EXPECT_NEAR(dialog.GetDegrees().startLat, 51.46, 1e-12) << typed;
    EXPECT_NEAR(dialog.GetDistances().startX, (e1 - e0) * 1000, 1.0) << typed;
    EXPECT_NEAR(dialog.GetDistances().startY, (n1 - n0) * 1000, 1.0) << typed;
    CGraticuleData stored(KDObjectHandle(nullptr));
    dialog.StoreInto(stored);
    // By drawing units now: the start is the drawing point.
    EXPECT_EQ(stored.startType, 1);
    EXPECT_NEAR(stored.startLon, (e1 - e0) * 1000, 1.0);
    EXPECT_NEAR(stored.startLat, (n1 - n0) * 1000, 1.0);
    EXPECT_EQ(stored.spacingType, 0);
    EXPECT_DOUBLE_EQ(stored.spacingLat, 0.01);
  }
  ExpectNoViolations();
}

// A grid's outer line bows off the side between its two corners, the more
// the larger the grid; clipped by the grid's rectangle it is kept whole at
// any size, while a line that runs out of the rectangle is cut where it
// leaves it. Against any other boundary the clip is exact.
TEST(GraticuleClip, AnOuterLineIsKeptWholeHoweverFarItBows) {
  for (const double size : {160e3, 40e6}) {  // 160 m and 40 km across
    SCOPED_TRACE(size);
    YDFC::Math::YDPolygon2D box;
    box.AddVertex({0, 0});
    box.AddVertex({size, 0});
    box.AddVertex({size, size});
    box.AddVertex({0, size});
    box.SetClosed(true);
    // The bottom line through both lower corners, sagging below the side by
    // a four-thousandth of its length at its middle.
    YDFC::Math::YDPolygon2D outer;
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0;
      outer.AddVertex({t * size, -1e-3 * size * t * (1 - t)});
    }
    std::vector<YDFC::Math::YDPolygon2D> pieces;
    ASSERT_TRUE(Graticule::ClipPolylineByPolygon(outer, box, pieces, true));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].GetVertexCount(), outer.GetVertexCount());
    // The user's own outline: the part of the line outside it is gone.
    EXPECT_FALSE(Graticule::ClipPolylineByPolygon(outer, box, pieces, false) && pieces.size() == 1 &&
                 pieces[0].GetVertexCount() == outer.GetVertexCount());
    // A straight line from inside to well outside ends at the side.
    YDFC::Math::YDPolygon2D through;
    through.AddVertex({size / 2, size / 2});
    through.AddVertex({size * 1.5, size / 2});
    ASSERT_TRUE(Graticule::ClipPolylineByPolygon(through, box, pieces, true));
    ASSERT_EQ(pieces.size(), 1u);
    const YDFC::Math::YDPoint2D end = pieces[0].GetVertexAt(pieces[0].GetVertexCount() - 1);
    EXPECT_NEAR(end.x, size, 1e-6 * size);
  }
}

}  // namespace
}  // namespace gistest
