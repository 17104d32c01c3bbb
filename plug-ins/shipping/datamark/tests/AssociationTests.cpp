// Whether an object may carry a tag whose fields need certain data, where
// the tag's reference lies on it, letter sequences of incrementing values,
// and the outline hit test of the tag tool (against Boost.Geometry).
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <random>

#include "DatamarkTestHost.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/tool/OutlineHit.h"
#include "datamark/utilities/FieldReferences.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/Extensions.h"

namespace {

using Datamark::Data::CAssociatedObj;
using Datamark::Data::CTagData;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

class AssociationTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    Session("rect room 0 0 4000 2500");
    Session("record room Room Name text Kitchen");
    Session("rect bare 5000 0 6000 1000");
  }
  bool Valid(const CTagData& data, const char* label, bool checkData, bool allowNone) {
    return CAssociatedObj(Labelled(label)).IsValid(data, checkData, allowNone);
  }
};

TEST_F(AssociationTest, ValidityTable) {
  CTagData none;
  CTagData formats;
  formats.recordFormats.insert(TXString("Room"));
  CTagData twoTypes;
  twoTypes.objectTypes.insert(TXString("Door"));
  twoTypes.objectTypes.insert(TXString("Window"));
  CTagData objectCode;
  objectCode.objectCodes.insert(TXString("#AREA#"));
  // A group whose member carries the format: a group has no provider, so its
  // members' records are not its own.
  Session("rect inner 7000 0 8000 1000");
  Session("record inner Room Name text Hall");
  Session("rect other 9000 0 9500 500");
  Session("group pair inner other");
  const struct {
    const char* name;
    const CTagData& data;
    const char* object;
    bool checkData, allowNone, expected;
  } cases[] = {
      {"needs nothing", none, "bare", true, false, true},
      {"format present", formats, "room", true, false, true},
      {"format missing", formats, "bare", false, false, false},
      {"format missing, checked", formats, "bare", true, false, false},
      // A tag whose fields need nothing may stay on anything when asked so.
      {"format missing, none needed allowed", formats, "bare", true, true, false},
      {"two object types conflict", twoTypes, "room", false, true, false},
      {"an object function on any object", objectCode, "bare", true, false, true},
      {"format only on a group's member", formats, "pair", true, false, false},
      {"format only on a group's member, unchecked", formats, "pair", false, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Valid(c.data, c.object, c.checkData, c.allowNone), c.expected) << c.name;
  // Format names are compared without case.
  CTagData lower;
  lower.recordFormats.insert(TXString("ROOM"));
  EXPECT_TRUE(Valid(lower, "room", true, false));
  EXPECT_TRUE(CAssociatedObj(Labelled("room")).IsValidIncludingTag(lower, nullptr, true, false));
  EXPECT_FALSE(CAssociatedObj(Labelled("bare")).IsValidIncludingTag(lower, nullptr, true, false));
  // A null object fails every test and leaves only the fallback.
  EXPECT_TRUE(CAssociatedObj(nullptr).IsValid(none, true, true));
  EXPECT_FALSE(CAssociatedObj(nullptr).IsValid(none, true, false));
  EXPECT_FALSE(CAssociatedObj(nullptr).IsValid(formats, true, true));
}

// A symbol instance without an entity of its own has its definition's entity
// from the second source. Fields that read the entity's own attributes (the
// entity named twice) flag it: then only an entity of the object's own
// counts; fields that read property sets take the inherited one.
TEST_F(AssociationTest, AnInheritedEntityServesOnlyFieldsThatLeaveItsOwnAttributesAlone) {
  Session("rect leaf 0 0 900 50");
  Session("scene-symbol Door leaf");
  Session("record Door IfcDoor Name text D-01");
  Session("scene-place-symbol inherited Door 0 5000");
  Session("scene-place-symbol own Door 2000 5000");
  Session("record own IfcDoor Name text D-02");
  TXString entity;
  bool second = false;
  ASSERT_TRUE(Datamark::Utilities::GetIfcEntityName(Labelled("inherited"), entity, second));
  EXPECT_EQ(entity, TXString("IfcDoor"));
  EXPECT_TRUE(second);
  ASSERT_TRUE(Datamark::Utilities::GetIfcEntityName(Labelled("own"), entity, second));
  EXPECT_FALSE(second);
  CTagData psets, attributes;
  Datamark::Utilities::ScanFieldDefinition(psets, TXString("#IfcDoor#.#Pset_DoorCommon#.#FireRating#"), false);
  Datamark::Utilities::ScanFieldDefinition(attributes, TXString("#IfcDoor#.#IFCDOOR#.#Name#"), false);
  psets.ifcPropertySets.clear();  // the sets themselves are another rule
  EXPECT_TRUE(psets.ownIfcEntities.empty());
  EXPECT_EQ(attributes.ownIfcEntities.count(TXString("ifcdoor")), 1u);
  const struct {
    const char* name;
    const CTagData& data;
    const char* object;
    bool checkData, expected;
  } cases[] = {
      {"inherited entity, property-set fields", psets, "inherited", true, true},
      {"inherited entity, attribute fields", attributes, "inherited", true, false},
      {"inherited entity, attribute fields, unchecked", attributes, "inherited", false, true},
      {"own entity, attribute fields", attributes, "own", true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Valid(c.data, c.object, c.checkData, false), c.expected) << c.name;
}

TEST_F(AssociationTest, ParameterTableOfTheTag) {
  const auto* params = Datamark::Data::DatamarkParams();
  size_t count = 0, visible = 0;
  const YDFC::ExtensionSupport::ParamEntryByName* cut = nullptr;
  for (; !params[count].universalName.IsEmpty(); ++count) {
    if (params[count].file) ++visible;
    if (params[count].universalName.Equal(TXString("__RefWallCenterOffse"))) cut = &params[count];
  }
  EXPECT_EQ(count, 57u);
  EXPECT_EQ(visible, 21u);
  EXPECT_EQ(Utf8(params[0].universalName), "Use Leader");
  // Stored files carry this name, cut after "Offse".
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->universalName.GetLength(), 20u);
  // The imperial lengths carry the inch mark; the version is 2400.
  EXPECT_EQ(Utf8(params[2].defaultImperial), "0.5905\"");
  EXPECT_EQ(Utf8(params[2].defaultMetric), "15mm");
  EXPECT_EQ(Utf8(params[11].defaultImperial), "1.1811\"");
  EXPECT_EQ(Utf8(params[39].universalName), "__Version");
  EXPECT_EQ(Utf8(params[39].defaultMetric), "2400");
  // Six choice lists, 128 to 133, in order.
  const auto* choices = Datamark::Data::DatamarkChoices();
  std::vector<int16_t> lists;
  for (size_t i = 0; choices[i].choiceListID; ++i)
    if (lists.empty() || lists.back() != choices[i].choiceListID) lists.push_back(choices[i].choiceListID);
  EXPECT_EQ(lists, (std::vector<int16_t>{128, 129, 130, 131, 132, 133}));
}

TEST_F(AssociationTest, LockedObjectsKeepOnlyTagsThatNeedNothing) {
  YDFC::YDObjects::YDObject(Labelled("bare")).SetLocked(true);
  CTagData none;
  EXPECT_TRUE(CAssociatedObj(Labelled("bare")).IsLocked());
  EXPECT_FALSE(Valid(none, "bare", true, false));
  EXPECT_TRUE(Valid(none, "bare", true, true));
  EXPECT_FALSE(CAssociatedObj(Labelled("room")).IsLocked());
}

// A symbol inserted in a wall is locked exactly when the wall is; a symbol
// on a layer when it is itself. A symbol without a needed format stays
// valid only while the data are not checked; a wall never.
TEST_F(AssociationTest, SymbolsInWallsTakeTheWallsLockAndMayLackFormatsUnchecked) {
  const KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(0, 8000), YDPoint2D(5000, 8000), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  ydhost::Extensions::Of(*host).named["wall"] = wall;
  Session("rect leaf 0 0 900 50");
  Session("scene-symbol Door leaf");
  Session("scene-place-symbol inserted Door 1000 8000");
  Session("scene-place-symbol loose Door 1000 3000");
  // Inserted in the wall as the host keeps an inserted symbol: a member of it.
  host->Doc().Unlink(ydhost::Document::IdOf(Labelled("inserted")));
  host->Doc().LinkAtEnd(ydhost::Document::IdOf(Labelled("inserted")), ydhost::Document::IdOf(wall),
                        ydhost::ListKind::Members);
  ASSERT_EQ(gSDK->GetParentObject(Labelled("inserted")), wall);
  YDFC::YDObjects::YDObject inserted(Labelled("inserted")), loose(Labelled("loose"));
  inserted.SetLocked(true);
  EXPECT_FALSE(CAssociatedObj(Labelled("inserted")).IsLocked());  // the wall is not
  YDFC::YDObjects::YDObject(wall).SetLocked(true);
  inserted.SetLocked(false);
  EXPECT_TRUE(CAssociatedObj(Labelled("inserted")).IsLocked());
  YDFC::YDObjects::YDObject(wall).SetLocked(false);
  EXPECT_FALSE(CAssociatedObj(Labelled("loose")).IsLocked());
  loose.SetLocked(true);
  EXPECT_TRUE(CAssociatedObj(Labelled("loose")).IsLocked());
  loose.SetLocked(false);

  CTagData formats;
  formats.recordFormats.insert(TXString("Room"));
  EXPECT_TRUE(Valid(formats, "loose", false, false));
  EXPECT_FALSE(Valid(formats, "loose", true, false));
  EXPECT_FALSE(Valid(formats, "wall", false, false));
  EXPECT_FALSE(Valid(formats, "wall", true, false));
}

// With the tag's own data pooled in, a symbol that lacks a needed entity or
// format may keep its tag only while the data are not checked; any other
// object never.
TEST_F(AssociationTest, PooledDataLetASymbolLackAnEntityOrFormatOnlyUnchecked) {
  Session("rect leaf 0 0 900 50");
  Session("scene-symbol Plain leaf");
  Session("scene-place-symbol plain Plain 1000 3000");
  CTagData entity, formats;
  Datamark::Utilities::ScanFieldDefinition(entity, TXString("#IfcDoor#.#IFCDOOR#.#Name#"), false);
  ASSERT_FALSE(entity.GetValidIFCEntity().IsEmpty());
  formats.recordFormats.insert(TXString("Room"));
  const struct {
    const char* name;
    const CTagData& data;
    const char* object;
    bool checkData, expected;
  } cases[] = {
      {"symbol without the entity, unchecked", entity, "plain", false, true},
      {"symbol without the entity, checked", entity, "plain", true, false},
      {"rectangle without the entity, unchecked", entity, "bare", false, false},
      {"symbol without the format, unchecked", formats, "plain", false, true},
      {"symbol without the format, checked", formats, "plain", true, false},
      {"rectangle without the format, unchecked", formats, "bare", false, false},
      {"format present, checked", formats, "room", true, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CAssociatedObj(Labelled(c.object)).IsValidIncludingTag(c.data, nullptr, c.checkData, false), c.expected)
        << c.name;
}

TEST_F(AssociationTest, LocationIsTheBoxCentreAndWallMembersAreTagged) {
  YDPoint3D at;
  CAssociatedObj(Labelled("room")).GetLocation(at, YDFC::Math::YDTransformMatrix(), false);
  EXPECT_DOUBLE_EQ(at.x, 2000);
  EXPECT_DOUBLE_EQ(at.y, 1250);
  YDFC::Math::YDTransformMatrix shift(YDPoint3D(10, 20, 0));
  CAssociatedObj(Labelled("room")).GetLocation(at, shift, false);
  EXPECT_DOUBLE_EQ(at.x, 2010);
  EXPECT_DOUBLE_EQ(at.y, 1270);
  KDObjectHandle room = Labelled("room"), bare = Labelled("bare");
  EXPECT_EQ(Datamark::Data::ChooseTaggedObject(room, nullptr), room);
  EXPECT_EQ(Datamark::Data::ChooseTaggedObject(room, room), room);
  // Not inserted in a wall: the object picked first is tagged.
  EXPECT_EQ(Datamark::Data::ChooseTaggedObject(room, bare), room);
}

TEST_F(AssociationTest, LetterSequencesAreBijectiveNumbersWithinThirtyTwoBits) {
  Datamark::Data::CLettersIndexData letters;
  letters.SetAlphabet(TXString(), false);
  letters.SetAlphabet(TXString(), true);
  const struct {
    const char* text;
    int32_t number;
  } table[] = {{"a", 1}, {"z", 26}, {"aa", 27}, {"az", 52}, {"ba", 53}, {"fxshrxw", 2147483647}};
  for (const auto& t : table) {
    EXPECT_EQ(letters.IndexOf(TXString(t.text), false), t.number) << t.text;
    EXPECT_EQ(Utf8(letters.LettersOf(t.number, false)), t.text) << t.number;
  }
  EXPECT_EQ(Utf8(letters.LettersOf(703, true)), "AAA");
  EXPECT_EQ(Utf8(letters.LettersOf(0, true)), " ");
  // One past 32 bits, and far beyond, are no numbers.
  EXPECT_EQ(letters.IndexOf(TXString("fxshrxx"), false), 0);
  EXPECT_EQ(letters.IndexOf(TXString("zzzzzzzzzzzzzzzzzzzz"), false), 0);
  // Case and foreign characters.
  EXPECT_EQ(letters.IndexOf(TXString("A"), false), 0);
  EXPECT_EQ(letters.IndexOf(TXString("a1"), false), 0);
  EXPECT_EQ(letters.IndexOf(TXString(""), false), 0);
  EXPECT_TRUE(letters.IsLetterSequence(TXString("AB"), true));
  // A resource alphabet of its own.
  letters.SetAlphabet(TXString("xyz"), false);
  EXPECT_EQ(letters.IndexOf(TXString("xx"), false), 4);
  EXPECT_EQ(Utf8(letters.LettersOf(4, false)), "xx");
  EXPECT_TRUE(Datamark::Data::IsDigits(TXString("0123")));
  EXPECT_FALSE(Datamark::Data::IsDigits(TXString("")));
  EXPECT_FALSE(Datamark::Data::IsDigits(TXString("12a")));
}

// The tool's outline hull against Boost.Geometry's convex hull of the same
// corner points: the same vertices, up to their order.
TEST_F(AssociationTest, OutlineHullAgreesWithBoostGeometry) {
  namespace bg = boost::geometry;
  using BPoint = bg::model::d2::point_xy<double>;
  std::mt19937 random(27);
  std::uniform_int_distribution<int> coordinate(-50, 50);
  for (int round = 0; round < 200; ++round) {
    std::vector<YDPoint2D> points;
    bg::model::multi_point<BPoint> cloud;
    const int n = 4 + round % 6;
    for (int i = 0; i < n; ++i) {
      YDPoint2D p(coordinate(random), coordinate(random));
      points.push_back(p);
      bg::append(cloud, BPoint(p.x, p.y));
    }
    bg::model::polygon<BPoint> hull;
    bg::convex_hull(cloud, hull);
    std::vector<std::pair<double, double>> expected, ours;
    for (const BPoint& p : hull.outer()) expected.emplace_back(p.x(), p.y());
    if (expected.size() > 1 && expected.front() == expected.back()) expected.pop_back();
    YDFC::Math::YDPolygon2D polygon;
    ASSERT_TRUE(Datamark::ComputeConvexHull(points, polygon));
    for (size_t i = 0; i < polygon.GetVertexCount(); ++i) ours.emplace_back(polygon.GetVertexAt(i).x, polygon.GetVertexAt(i).y);
    std::sort(expected.begin(), expected.end());
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, expected) << "round " << round;
  }
}

TEST_F(AssociationTest, OutlineHitInsideOnAndOutside) {
  YDFC::Math::YDPolygon2D hull;
  ASSERT_TRUE(Datamark::ComputeConvexHull({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {5, 2}}, hull));
  ASSERT_EQ(hull.GetVertexCount(), 4u);
  EXPECT_GT(hull.GetSignedArea(), 0);  // counter-clockwise
  EXPECT_TRUE(Datamark::HullContains(hull, YDPoint2D(5, 2), 1e-13));
  EXPECT_TRUE(Datamark::HullContains(hull, YDPoint2D(10, 5), 1e-13));
  // On an edge counts as inside.
  EXPECT_TRUE(Datamark::HullContains(hull, YDPoint2D(0, 2.5), 1e-13));
  EXPECT_TRUE(Datamark::HullContains(hull, YDPoint2D(4, 0), 1e-13));
  EXPECT_FALSE(Datamark::HullContains(hull, YDPoint2D(10.001, 2), 1e-13));
  EXPECT_FALSE(Datamark::HullContains(hull, YDPoint2D(-1, -1), 1e-13));
  EXPECT_FALSE(Datamark::HullContains(YDFC::Math::YDPolygon2D(), YDPoint2D(0, 0), 1e-13));
  // No points, no hull; the polygon is left as it was.
  EXPECT_FALSE(Datamark::ComputeConvexHull({}, hull));
  EXPECT_EQ(hull.GetVertexCount(), 4u);
}

// The scan starts at the lowest point (the leftmost of those level with it
// within 1e-4) and goes round counter-clockwise, keyed about the centre of
// the points' box; a point whose turn makes a triangle below 0.01 is no
// corner.
TEST_F(AssociationTest, OutlineHullStartsLowAndDropsFlatTurns) {
  struct Case {
    const char* what;
    std::vector<YDPoint2D> in;
    std::vector<std::pair<double, double>> out;  // in the polygon's order
  };
  const std::vector<Case> cases = {
      {"box, first vertex the top-left sentinel then the pivot", {{10, 5}, {0, 5}, {10, 0}, {0, 0}},
       {{0, 5}, {0, 0}, {10, 0}, {10, 5}}},
      {"level within 1e-4: the leftmost is the pivot", {{5, 0.00005}, {0, 0.00009}, {10, 0}, {5, 8}},
       {{5, 8}, {0, 0.00009}, {10, 0}}},
      {"three collinear points: two vertices", {{0, 0}, {5, 0}, {10, 0}}, {{10, 0}, {0, 0}}},
      {"a turn of area 0.009 is flat", {{0, 0}, {10, 0}, {20, 0.0018}, {20, 10}, {0, 10}},
       {{0, 10}, {0, 0}, {20, 0.0018}, {20, 10}}},
      {"a turn of area 0.011 is a corner", {{0, 0}, {10, 0}, {20, 0.0022}, {20, 10}, {0, 10}},
       {{0, 10}, {0, 0}, {10, 0}, {20, 0.0022}, {20, 10}}},
      {"one point", {{3, 4}}, {{3, 4}}},
      {"the largest key inside: the hull is closed at the pivot", {{-12, 37}, {-3, 24}, {-2, -8}, {42, 32}},
       {{-12, 37}, {-2, -8}, {42, 32}}},
  };
  for (const Case& c : cases) {
    YDFC::Math::YDPolygon2D hull;
    ASSERT_TRUE(Datamark::ComputeConvexHull(c.in, hull)) << c.what;
    std::vector<std::pair<double, double>> got;
    for (size_t i = 0; i < hull.GetVertexCount(); ++i) got.emplace_back(hull.GetVertexAt(i).x, hull.GetVertexAt(i).y);
    EXPECT_EQ(got, c.out) << c.what;
  }
}

// The outlines are visited in their order and the first that holds the
// point gives the object, nested or not; none gives null.
TEST_F(AssociationTest, TheFirstOutlineUnderTheCursorIsPicked) {
  using YDFC::Math::YDPoint3D;
  int a = 0, b = 0, c = 0;
  auto box = [](double x0, double y0, double x1, double y1) {
    return std::vector<YDPoint3D>{{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0},
                                  {x0, y0, 300}, {x1, y0, 300}, {x0, y1, 300}, {x1, y1, 300}};
  };
  auto h = [](int& i) { return reinterpret_cast<KDObjectHandle>(&i); };
  const std::vector<Datamark::OutlineCandidate> outerFirst = {
      {h(a), box(1000, 2000, 9000, 7000)}, {h(b), box(3000, 3000, 5000, 4500)}, {h(c), box(8000, 500, 9500, 900)}};
  EXPECT_EQ(Datamark::PickFirstOutline(outerFirst, YDPoint2D(4000, 3500)), h(a));
  EXPECT_EQ(Datamark::PickFirstOutline(outerFirst, YDPoint2D(2000, 6000)), h(a));
  EXPECT_EQ(Datamark::PickFirstOutline(outerFirst, YDPoint2D(9000, 700)), h(c));
  EXPECT_EQ(Datamark::PickFirstOutline(outerFirst, YDPoint2D(100, 100)), nullptr);
  const std::vector<Datamark::OutlineCandidate> innerFirst = {{h(b), box(3000, 3000, 5000, 4500)},
                                                              {h(a), box(1000, 2000, 9000, 7000)}};
  EXPECT_EQ(Datamark::PickFirstOutline(innerFirst, YDPoint2D(4000, 3500)), h(b));
  EXPECT_EQ(Datamark::PickFirstOutline(innerFirst, YDPoint2D(2000, 6000)), h(a));
  // On the edge of the first outline counts as inside it.
  EXPECT_EQ(Datamark::PickFirstOutline(innerFirst, YDPoint2D(5000, 4000)), h(b));
  YDFC::Math::YDPolygon2D box2d;
  ASSERT_TRUE(Datamark::ComputeConvexHull({{1000, 2000}, {9000, 2000}, {9000, 7000}, {1000, 7000}}, box2d));
  EXPECT_DOUBLE_EQ(box2d.GetSignedArea(), 8000.0 * 5000.0);
}

}  // namespace
