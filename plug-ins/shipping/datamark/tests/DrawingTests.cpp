// The resolvers and the evaluator on a small drawing of the host stand-in:
// record fields, IFC properties, object and general functions, and a group
// whose members carry the record.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/WallStyles.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "ydhost/Document.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Measures.h"

using namespace Datamark::Formula;
using YDFC::YDObjects::YDRecordObj;

namespace {

// Tags and the objects they stand on, as the tag object would tell them.
std::map<KDObjectHandle, KDObjectHandle> gTagged;
KDObjectHandle TaggedOf(KDObjectHandle tag) {
  auto it = gTagged.find(tag);
  return it == gTagged.end() ? nullptr : it->second;
}

class DrawingTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    CFormulaParser::SetTaggedObjectFinder(&TaggedOf);
    Session("rect room 0 0 4000 2500");
    Session("rect tag 5000 0 5100 100");
    gTagged = {{Labelled("tag"), Labelled("room")}};
    Session("record room Room Name text Kitchen");
    Session("record room Room Seats integer 6");
    Session("record room Room Height length 2600");
    Session("record room Room Open boolean yes");
    Session("record room Room Floor area 10000000");
    Session("record room IfcSpace Name text K-01");
    Session("record room IfcSpace LongName text Big kitchen");
    Session("record room Pset_SpaceCommon Reference text R-117");
    Session("record room Pset_SpaceCommon GrossPlannedArea real 10.5");
    Session("record room Pset_SpaceCommon OccupancyNumber integer 4");
    Session("record room Qto_SpaceBaseQuantities Height real 2750");
  }
  // The text of a definition evaluated for a tag standing on the object.
  std::string Text(const std::string& definition, KDObjectHandle tag) {
    CFormulaParser parser(CFormulaLexer(TXString(definition.c_str())), tag);
    return Utf8(parser.GetText());
  }
  std::string Text(const std::string& definition) { return Text(definition, Labelled("tag")); }
  void TearDown() override {
    CFormulaParser::SetTaggedObjectFinder(nullptr);
    gTagged.clear();
    DatamarkHostTest::TearDown();
  }
};

TEST_F(DrawingTest, RecordFieldsByType) {
  EXPECT_EQ(Text("#Room#.#Name#"), "Kitchen");
  EXPECT_EQ(Text("#room#.#name#"), "Kitchen");  // names ignore case
  EXPECT_EQ(Text("Seats: #Room#.#Seats#"), "Seats: 6");
  EXPECT_EQ(Text("#Room#.#Seats# * 2"), "12");
  EXPECT_EQ(Text("#Room#.#Missing#"), "");
  EXPECT_EQ(Text("#NoSuchRecord#.#Name#!"), "!");
  EXPECT_EQ(Text("#Room#.#Open#"), "True");
}

// A number field's quantity takes the field's own accuracy as its precision;
// an angle takes the document's angle unit, one less in degrees, four less
// in radians or grads (none for an accuracy of 1).
TEST_F(DrawingTest, ANumberFieldsPrecisionIsItsAccuracy) {
  Session("record room Room Bearing real 45");
  KDObjectHandle record = YDRecordObj::FindRecordByFormatName(Labelled("room"), TXString("Room"));
  ASSERT_NE(record, nullptr);
  const struct {
    uint8_t style, accuracy;
    int16_t angleUnit, precision;
    int32_t unit;
  } cases[] = {{6, 3, 0, 2, 31}, {6, 1, 0, 0, 31}, {6, 7, 1, 3, 32}, {6, 1, 1, 0, 32},
               {6, 6, 2, 2, 33}, {14, 3, 1, 3, 0}, {2, 4, 0, 4, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(gSDK->SetHostVariable(174, &c.angleUnit));
    YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldNumStyle(TXString("Bearing"), c.style);
    YDRecordObj(record, YDFC::YDObjects::kRecordKindOrdinary).SetFieldAccuracy(TXString("Bearing"), c.accuracy);
    CFormulaParserHelper helper(TXString("Room"), TXString("Bearing"), eRecordFieldMode);
    CFormulaValue value;
    ResolverFlags flags = {0, 0};
    ASSERT_TRUE(helper.Evaluate(Labelled("room"), nullptr, 0, flags, value)) << int(c.style);
    EXPECT_TRUE(value.quantity.valid) << int(c.style);
    EXPECT_EQ(value.quantity.style, c.style);
    EXPECT_EQ(value.quantity.precision, c.precision) << int(c.style) << " " << int(c.accuracy);
    EXPECT_EQ(value.quantity.unit, c.unit) << int(c.style) << " " << c.angleUnit;
  }
}

TEST_F(DrawingTest, DimensionedFieldsTakePartInArithmetic) {
  // A length times a length is an area, shown as the document shows areas.
  CFormulaParser product(CFormulaLexer(TXString("#Room#.#Height# * #Room#.#Height#")), Labelled("tag"));
  product.GetText();
  CQuantity q = product.GetNumericResult();
  EXPECT_TRUE(q.valid);
  EXPECT_EQ(q.kind, eArea);
  EXPECT_DOUBLE_EQ(q.value, 2600.0 * 2600.0);
  // A length plus an area is shown as written, operands formatted.
  CFormulaParser mixed(CFormulaLexer(TXString("#Room#.#Height# + #Room#.#Floor#")), Labelled("tag"));
  std::string text = Utf8(mixed.GetText());
  EXPECT_NE(text.find("+"), std::string::npos) << text;
  EXPECT_FALSE(mixed.GetNumericResult().valid);
  // A unit format gives the length its unit, precision and mark.
  CFormulaLexer lexer(TXString("#Room#.#Height##mm_2_1#"));
  CFormulaElement element = lexer.GetElements(nullptr, nullptr)[0];
  CFormulaParser single(element, Labelled("tag"));
  uint8_t flags[2] = {0, 0};
  CFormulaValue v = single.EvaluateReference(element, 1, flags);
  EXPECT_EQ(v.quantity.kind, eLength);
  EXPECT_EQ(v.quantity.unit, 7);
  EXPECT_EQ(v.quantity.precision, 2);
  EXPECT_TRUE(v.quantity.showUnitMark);
  EXPECT_FALSE(v.quantity.documentUnits);
  EXPECT_FALSE(single.GetText().IsEmpty());
  // Without one: document units.
  CFormulaLexer plainLexer(TXString("#Room#.#Height#"));
  CFormulaElement plainElement = plainLexer.GetElements(nullptr, nullptr)[0];
  CFormulaValue p = CFormulaParser(plainElement, Labelled("tag")).EvaluateReference(plainElement, 1, flags);
  EXPECT_EQ(p.quantity.unit, 0);
  EXPECT_TRUE(p.quantity.documentUnits);
  // A scalar keeps its own format whatever the unit format says.
  CFormulaLexer seatsLexer(TXString("#Room#.#Seats##mm_2_1#"));
  CFormulaElement seatsElement = seatsLexer.GetElements(nullptr, nullptr)[0];
  CFormulaValue seats = CFormulaParser(seatsElement, Labelled("tag")).EvaluateReference(seatsElement, 1, flags);
  EXPECT_EQ(seats.quantity.unit, 0);
  EXPECT_TRUE(seats.quantity.documentUnits);
}

TEST_F(DrawingTest, SpaceAreasAreAreaValues) {
  Session("record room Space Area real 1290.32");
  CFormulaParser parser(CFormulaLexer(TXString("#Space#.#Area# * 2")), Labelled("tag"));
  parser.GetText();
  EXPECT_EQ(parser.GetNumericResult().kind, eArea);
  EXPECT_DOUBLE_EQ(parser.GetNumericResult().value, 2580.64);
}

// Without an object the format itself holds the field, and the Space table
// still types it: an area is formatted as an area, not as a plain number.
TEST_F(DrawingTest, SpaceFieldsKeepTheirTypesWithoutAnObject) {
  Session("record room Space Area real 1290.32");
  CFormulaParserHelper area(TXString("Space"), TXString("Area"), eRecordFieldMode);
  CFormulaValue value;
  value.kind = eRealValue;
  value.real = 2.5;
  EXPECT_EQ(Utf8(area.FormatValue(value)), Utf8(YDFC::Tools::YDStringConv(2.5).GetAreaText(false)));
  EXPECT_NE(Utf8(area.FormatValue(value)), "2.5");
}

// Only the format named exactly "Space" has the fixed field types.
TEST_F(DrawingTest, AFormatNamedSpaceInAnotherCaseIsOrdinary) {
  Session("record room SPACE Area text wide");
  EXPECT_EQ(Text("#SPACE#.#Area#"), "wide");
}

TEST_F(DrawingTest, IfcPropertiesDirectAndInPropertySets) {
  EXPECT_EQ(Text("#IfcSpace#.#IfcSpace#.#LongName#"), "Big kitchen");
  EXPECT_EQ(Text("#IfcSpace#.#Pset_SpaceCommon#.#Reference#"), "R-117");
  EXPECT_EQ(Text("#AnyIFCEntity#.#Pset_SpaceCommon#.#Reference#"), "R-117");
  EXPECT_EQ(Text("#anyifcentity#.#Pset_SpaceCommon#.#Reference#"), "R-117");
  // Another entity than the object's gives nothing, though the property exists.
  EXPECT_EQ(Text("#IfcWall#.#Pset_SpaceCommon#.#Reference#"), "");
  // Typed by the schema: a real and an integer take part in arithmetic.
  EXPECT_EQ(Text("#IfcSpace#.#Pset_SpaceCommon#.#OccupancyNumber# + 1"), "5");
}

TEST_F(DrawingTest, ObjectAndGeneralFunctions) {
  EXPECT_EQ(Text("#AREA#"), Text("#Room#.#Floor#"));
  // Without a tagged object the tag itself stands in.
  EXPECT_EQ(Text("#ΔX#", Labelled("room")), "4000");
  EXPECT_EQ(Text("#ΔX# x #ΔY#"), "4000 x 2500");
  EXPECT_EQ(Text("#XCTR#, #YCTR#"), "2000, 1250");
  EXPECT_EQ(Text("#XCTR#/#YCTR#"), "1.6");  // arithmetic between references
  EXPECT_EQ(Text("#L#"), "Layer-1");
  EXPECT_EQ(Text("#l#"), "Layer-1");
  EXPECT_EQ(Text("#WALLTHICK#"), "0");
  // The scripting engine's measures of the box, back in millimetres.
  EXPECT_EQ(Text("#HLENGTH# x #HWIDTH#"), "4000 x 2500");
  EXPECT_EQ(Text("#SYMBOL#"), "");
  Session("clock 1766131200");  // 2025-12-19 08:00:00 UTC
  EXPECT_EQ(Text("#MMDDYY# #DDMMYY# #HHMM# #HHMMSS#"), "12/19/25 19/12/25 08:00 08:00:00");
  EXPECT_EQ(Text("#SCALE#"), "1:1");
  EXPECT_EQ(Text("#SCALE#", nullptr), "1:");
  Datamark::Utilities::SetObjectScale(Labelled("tag"), 50);
  EXPECT_EQ(Text("#SCALE#"), "1:50");
  // Codes with neither tag nor object: empty texts.
  EXPECT_EQ(Text("[#L#][#N#]", nullptr), "[][]");
  Session("describe room A room to cook in");
  EXPECT_EQ(Text("[#N#][#LD#]"), "[][]");
}

// Positions in the plan are measured from the user origin the wide
// interface reads: X less its x, Y less its y; heights are not corrected.
TEST_F(DrawingTest, PlanPositionsAreMeasuredFromTheUserOrigin) {
  WorldPt origin;
  origin.x = 100;
  origin.y = 30;
  gSDK->SetUserOrigin(origin);
  host->Log().Clear();
  EXPECT_EQ(Text("#XCTR#, #YCTR#"), "1900, 1220");
  EXPECT_GE(host->Log().Count("ISDK::GetUserOrigin"), 2u);
  EXPECT_EQ(host->Log().Count("JD_GetUserOrigin"), 0u);
  EXPECT_EQ(Text("#IPX#, #IPY#"), "1900, 1220");
  EXPECT_EQ(Text("#ΔX# x #ΔY#"), "4000 x 2500");
  EXPECT_EQ(Text("#ZCTR#, #IPZ#"), "0, 0");
}

// "#OSTYLE#" asks the host for the name of index 0 where no rule finds a
// style, and shows what the host names it.
TEST_F(DrawingTest, AnObjectWithoutAStyleRuleShowsTheHostsNameOfIndexZero) {
  using NameFn = ydhost::SDKHandlers::Handler<YDFC::SDKOps::GetNameByIndex>;
  const NameFn* get = host->SDK().Get<YDFC::SDKOps::GetNameByIndex>();
  const NameFn previous = get ? *get : NameFn();
  host->SDK().On<YDFC::SDKOps::GetNameByIndex>([previous](int32_t index, TXString& out) {
    if (index == 0)
      out = TXString("(no style)");
    else if (previous)
      previous(index, out);
  });
  CFormulaParser parser(CFormulaLexer(TXString("[#OSTYLE#]")), Labelled("tag"));
  EXPECT_EQ(Utf8(parser.GetText()), "[(no style)]");
  // Without a tagged object nothing is asked.
  EXPECT_EQ(Text("[#OSTYLE#]", nullptr), "[]");
  host->SDK().On<YDFC::SDKOps::GetNameByIndex>(previous);
}

// A plug-in object is measured by its path; an open path as if closed, on a
// copy the document does not keep.
TEST_F(DrawingTest, APluginObjectIsMeasuredByItsPath) {
  // Plug-in objects of no extension.
  KDObjectHandle bench = YDFC::YDObjects::YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  KDObjectHandle bare = YDFC::YDObjects::YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(5000, 0), 0).GetHandle();
  ASSERT_NE(bench, nullptr);
  Session("poly walk 0 0 3000 0 3000 2000");
  KDObjectHandle walk = Labelled("walk");
  JD_SetPolyClosed(gHostCallBack, walk, false);
  ASSERT_TRUE(JD_SetCustomObjectPath(gHostCallBack, bench, walk));
  auto number = [&](const char* definition) {
    CFormulaParser parser(CFormulaLexer(TXString(definition)), Labelled("tag"));
    parser.GetText();
    return parser.GetNumericResult().value;
  };
  const size_t objects = host->Doc().Size();
  gTagged[Labelled("tag")] = bench;
  EXPECT_DOUBLE_EQ(number("#AREA#"), 3000.0 * 2000.0 / 2);
  EXPECT_EQ(host->Doc().Size(), objects);
  EXPECT_FALSE(JD_GetPolyClosed(gHostCallBack, walk));
  const double benchPerimeter = number("#PERIM#");
  // The open polyline tagged itself: the host's own measures of it (no
  // area for an open path).
  gTagged[Labelled("tag")] = walk;
  EXPECT_EQ(number("#AREA#"), 0);
  EXPECT_EQ(benchPerimeter, gSDK->GetObjectPerimeter(walk));
  EXPECT_GT(benchPerimeter, 0);
  // Without a path: nothing to measure.
  gTagged[Labelled("tag")] = bare;
  EXPECT_EQ(number("#AREA#"), 0);
}

// A wall is measured on the footprint the host derives for it, which the
// document does not keep; its style is the wall style's name.
TEST_F(DrawingTest, AWallIsMeasuredOnItsFootprintAndNamesItsStyle) {
  YDFC::YDObjects::YDWallObj wall(YDFC::Math::YDPoint2D(0, 0), YDFC::Math::YDPoint2D(1000, 0), 200);
  gTagged[Labelled("tag")] = wall.GetHandle();
  const size_t objects = host->Doc().Size();
  CFormulaParser area(CFormulaLexer(TXString("#AREA#")), Labelled("tag"));
  area.GetText();
  EXPECT_DOUBLE_EQ(area.GetNumericResult().value, 200000);
  EXPECT_EQ(Text("#PERIM#"), "2400");
  EXPECT_EQ(host->Doc().Size(), objects);
  // Without a style the rule still applies: an empty name.
  CFormulaParser none(CFormulaLexer(TXString("[#OSTYLE#]")), Labelled("tag"));
  EXPECT_EQ(Utf8(none.GetText()), "[]");
  KDObjectHandle style = ydhost::CreateWallStyle(*host, u"Brick 200");
  int32_t index = gSDK->GetObjectInternalIndex(style);
  ASSERT_TRUE(gSDK->SetWallStyle(wall.GetHandle(), index, 0, 0));
  EXPECT_EQ(Text("#OSTYLE#"), "Brick 200");
}

// The sheet title is the sheet layer's title, not its description; a
// design layer has none.
TEST_F(DrawingTest, TheSheetTitleIsTheTitleOfTheTagsSheetLayer) {
  KDObjectHandle layer = YDFC::YDObjects::YDObject(Labelled("tag")).GetParentLayer();
  ASSERT_NE(layer, nullptr);
  ydhost::SetObjectDescription(*host, layer, u"Plans of the ground floor");
  TaggedValueRecord title;
  title.SetText(TXString("Ground floor"));
  ASSERT_TRUE(JD_SetObjectVariable(gHostCallBack, layer, 159, &title));
  EXPECT_EQ(Text("[#SHEET#][#SHEETNUM#]"), "[][]");
  ydhost::Own(host->Doc().Change(ydhost::Document::IdOf(layer)).layer).layerType = 2;
  EXPECT_EQ(Text("#SHEET# / #SHEETNUM#"), "Ground floor / Layer-1");
  EXPECT_EQ(Text("#LD#"), "Plans of the ground floor");
  // The tagged object's layer does not count: the tag's does.
  EXPECT_EQ(Text("[#SHEET#]", nullptr), "[]");
}

// A class's description is what the host describes its definition with,
// not the definition's own text.
TEST_F(DrawingTest, AClassDescriptionIsTheDescriptionOfItsDefinition) {
  host->Doc().NewClass(u"Kitchen");
  const int32_t index = host->Doc().ClassIndexOf(u"Kitchen");
  ASSERT_GT(index, 0);
  JD_SetObjectClass(gHostCallBack, Labelled("room"), index);
  YDFC::YDObjects::YDClass(index).SetClassText(TXString("Cooking areas"));
  EXPECT_EQ(Text("[#CD#]"), "[]");
  ydhost::SetObjectDescription(*host, gSDK->GetObjectByIndex(index), u"Rooms where food is made");
  EXPECT_EQ(Text("#C#: #CD#"), "Kitchen: Rooms where food is made");
  // An index that reaches an object which is no class definition describes
  // no class, though the object has a description.
  Session("describe room A room to cook in");
  const int32_t roomIndex = gSDK->GetObjectInternalIndex(Labelled("room"));
  ASSERT_EQ(host->Doc().ClassAt(roomIndex), nullptr);
  ASSERT_EQ(gSDK->GetObjectByIndex(roomIndex), Labelled("room"));
  EXPECT_EQ(YDFC::YDObjects::YDClass(roomIndex).GetDescription(), TXString());
}

// A wall's average height is the mean of its two ends' heights, its overall
// height the host's overall top less its overall bottom; other objects have
// neither.
TEST_F(DrawingTest, WallHeightsAreTheHostsHeightValues) {
  YDFC::YDObjects::YDWallObj wall(YDFC::Math::YDPoint2D(0, 0), YDFC::Math::YDPoint2D(1000, 0), 200);
  // Start top and bottom, end top and bottom.
  ASSERT_TRUE(JD_SetWallHeights(gHostCallBack, wall.GetHandle(), 3000, 200, 2600, 100));
  gTagged[Labelled("tag")] = wall.GetHandle();
  EXPECT_EQ(Text("#WALLAVEHGHT#"), "2650");
  EXPECT_EQ(Text("#WALLOVRLHGHT#"), "2900");
  EXPECT_EQ(Text("#IPZ#"), "200");
  gTagged[Labelled("tag")] = Labelled("room");
  CFormulaLexer lexer(TXString("#WALLAVEHGHT#"));
  CFormulaElement element = lexer.GetElements(nullptr, nullptr)[0];
  uint8_t flags[2] = {0, 0};
  CFormulaValue none = CFormulaParser(element, Labelled("tag")).EvaluateReference(element, 1, flags);
  EXPECT_EQ(none.kind, eNoValue);
  EXPECT_EQ(Text("#WALLOVRLHGHT#"), "0");
}

// What each kind of path measures as its perimeter: a 3D polygon and a
// piecewise curve along their edges in space, not in plan.
TEST_F(DrawingTest, PerimetersByObjectType) {
  using YDFC::Math::YDPoint3D;
  YDFC::Math::YDPolygon3D rise;
  for (const YDPoint3D& p : {YDPoint3D(0, 0, 0), YDPoint3D(3000, 0, 4000), YDPoint3D(3000, 3000, 4000)}) rise.AddVertex(p);
  KDObjectHandle open3D = YDFC::YDObjects::YDPolygon3DObj(rise).GetHandle();
  rise.SetClosed(true);
  KDObjectHandle closed3D = YDFC::YDObjects::YDPolygon3DObj(rise).GetHandle();
  ASSERT_TRUE(YDFC::YDObjects::YDPolygon3DObj(closed3D).IsClosed());
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{3000, 4000});
  KDObjectHandle curve = gSDK->ConvertToNURBS(open3D, false);
  ASSERT_NE(curve, nullptr);
  // Two pieces, each with its values running from 0 along it.
  ydhost::Object& pieces = host->Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  pieces.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{
      {{{0, 0, 0}, {1000, 0, 0}, {3000, 0, 0}}, {0, 1000, 3000}}, {{{3000, 0, 0}, {3000, 2000, 0}}, {0, 2000}}});
  KDObjectHandle twoPieces = ydhost::Document::HandleOf(pieces.id);
  ASSERT_EQ(gSDK->GetObjectType(twoPieces), 111);
  // A curve without pieces measures nothing.
  ydhost::Object& empty = host->Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  empty.curve = std::make_shared<std::vector<ydhost::CurvePiece>>();
  KDObjectHandle noPieces = ydhost::Document::HandleOf(empty.id);
  const struct {
    KDObjectHandle object;
    double perimeter;
    const char* what;
  } cases[] = {
      {line, 5000, "line"},
      {open3D, 8000, "open 3D polygon"},
      {closed3D, 8000 + std::sqrt(34e6), "closed 3D polygon"},
      {curve, 8000, "curve of one piece"},
      {twoPieces, 5000, "curve of two pieces"},
      {noPieces, 0, "curve of no pieces"},
      {Labelled("room"), 13000, "rectangle"},
  };
  for (const auto& c : cases) {
    gTagged[Labelled("tag")] = c.object;
    CFormulaParser parser(CFormulaLexer(TXString("#PERIM#")), Labelled("tag"));
    parser.GetText();
    EXPECT_NEAR(parser.GetNumericResult().value, c.perimeter, 1e-6) << c.what;
  }
}

TEST_F(DrawingTest, FileNameFieldsNameTheActiveDocument) {
  ydhost::DocumentFileState& file = ydhost::DocumentFile(*host);
  file.path = u"/projects/house/Ground floor.ydd";
  file.untitled = false;
  EXPECT_EQ(Text("#FILEN#"), "Ground floor.ydd");
  EXPECT_EQ(Text("#FILENAMEL#"), "/projects/house/Ground floor.ydd");
  // They read the document, not the tag.
  EXPECT_EQ(Text("[#FILEN#]", nullptr), "[Ground floor.ydd]");
  EXPECT_EQ(Text("#FILEN#", Labelled("room")), "Ground floor.ydd");
}

TEST_F(DrawingTest, FileNameFieldsNameTheDocumentTheHostWorksOn) {
  ydhost::DocumentFileState& file = ydhost::DocumentFile(*host);
  file.path = u"/projects/house/Ground floor.ydd";
  file.untitled = false;
  // While the host works on another document than the one in front, the
  // fields name that document.
  Session("working-document \"/projects/house/Upper floor.ydd\"");
  EXPECT_EQ(Text("#FILEN#"), "Upper floor.ydd");
  EXPECT_EQ(Text("#FILENAMEL#"), "/projects/house/Upper floor.ydd");
  Session("working-document none");
  EXPECT_EQ(Text("#FILEN#"), "Ground floor.ydd");
}

TEST_F(DrawingTest, GroupGivesOneLinePerMember) {
  Session("rect a 0 0 10 10");
  Session("record a Tag Mark text A1");
  Session("rect b 20 0 30 10");
  Session("rect c 40 0 50 10");
  Session("record c Tag Mark text C3");
  Session("group g a b c");
  gTagged[Labelled("tag")] = Labelled("g");
  EXPECT_EQ(Text("Mark #Tag#.#Mark#"), "Mark A1\rMark C3");
  EXPECT_EQ(Text("no references"), "no references");
  // A record on the group itself is read once.
  Session("record g Tag Mark text G");
  EXPECT_EQ(Text("#Tag#.#Mark#"), "G");
}

TEST_F(DrawingTest, ResolverValidatesWithoutAnObject) {
  CFormulaParserHelper field(TXString("Room"), TXString("Seats"), eRecordFieldMode);
  EXPECT_TRUE(field.Validate());
  EXPECT_EQ(field.GetValueKind(), 1);
  CFormulaParserHelper height(TXString("Room"), TXString("Height"), eRecordFieldMode);
  EXPECT_EQ(height.GetValueKind(), 2);
  CFormulaParserHelper missing(TXString("Room"), TXString("Nope"), eRecordFieldMode);
  EXPECT_FALSE(missing.Validate());
  CFormulaParserHelper ifc(TXString("IfcSpace"), TXString("Qto_SpaceBaseQuantities"), TXString("Height"));
  EXPECT_TRUE(ifc.Validate());
  EXPECT_EQ(ifc.GetValueKind(), 2);
  CFormulaParserHelper notInSchema(TXString("IfcSpace"), TXString("Pset_SpaceCommon"), TXString("Colour"));
  EXPECT_FALSE(notInSchema.Validate());
  EXPECT_EQ(notInSchema.GetValueKind(), 0);
  CFormulaParserHelper empty(TXString(""), TXString("x"), eRecordFieldMode);
  EXPECT_FALSE(empty.Validate());
  EXPECT_EQ(empty.GetValueKind(), 3);
}

}  // namespace
