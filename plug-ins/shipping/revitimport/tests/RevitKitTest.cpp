// The kit stand-in: protocol extensions found on the nearest class, class
// registration errors, the model's checks and version tests, the drawing of
// walls and floors, text in an outline font drawn as its glyphs, and writing without half-written files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "OdBim.h"
#include "KitObjects.h"
#include "TXString.h"
#include "Win32Glyphs.h"

namespace {

std::string Model(const std::string& elements, const std::string& extra = "") {
  return R"({"format": "ydbim", "version": 2022, "levels": [{"id": 1, "name": "L1", "elevation": 2}],
    "materials": [{"id": 10, "name": "M", "color": [1, 2, 3]}], )" +
         extra + R"("elements": [)" + elements + "]}";
}

struct Collect : OdGiGeometrySimplifier {
  std::vector<std::vector<OdGePoint3d>> polygons;
  std::vector<OdGePoint3d> shellPoints;
  int faces = 0;
  void polygonProc(int32_t n, const OdGePoint3d* p) override { polygons.emplace_back(p, p + n); }
  void shellProc(int32_t n, const OdGePoint3d* v, int32_t size, const int32_t* list, const OdGePoint2d*) override {
    shellPoints.insert(shellPoints.end(), v, v + n);
    for (int32_t i = 0; i < size; i += std::abs(list[i]) + 1) ++faces;
  }
};

}  // namespace

TEST(RevitKit, ExtensionOfTheNearestClassWins) {
  odrxInitialize(nullptr);
  OdRxClass* protocol = newOdRxClass("KitTestProtocol", nullptr);
  OdRxObject base, wall;
  OdBmElement::desc()->addX(protocol, &base);
  OdBmSWall sWall;
  OdBmFloor floor;
  OdBmTextNote note;
  EXPECT_EQ(floor.queryX(protocol), &base);  // inherited from OdBmElement
  OdBmSWall::desc()->addX(protocol, &wall);
  EXPECT_EQ(sWall.queryX(protocol), &wall);  // its own class first
  EXPECT_EQ(note.queryX(protocol), &base);
  EXPECT_EQ(OdBmSWall::desc()->delX(protocol), &wall);
  EXPECT_EQ(sWall.queryX(protocol), &base);
  OdBmLevel level;  // not an element: nothing attached
  EXPECT_EQ(level.queryX(protocol), nullptr);
  EXPECT_THROW(level.x(protocol), OdError_NotThatKindOfClass);
  // A second class of the name is refused with 313; deleting it detaches it.
  try {
    newOdRxClass("KitTestProtocol", nullptr);
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDuplicateKey);
  }
  deleteOdRxClass(protocol);
  EXPECT_EQ(OdBmElement::desc()->getX(protocol), nullptr);
  try {
    deleteOdRxClass(protocol);
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eKeyNotFound);
  }
}

TEST(RevitKit, DynamicLinkerKnowsOnlyTheKitModules) {
  odrxInitialize(nullptr);
  // Each load answers one more reference, which the caller gives back.
  for (const char* m : {"TB_Base", "TB_Loader", "TB_ExLabelUtils"}) {
    OdRxModule* module = nullptr;
    EXPECT_NO_THROW(module = odrxDynamicLinker()->loadModule(m));
    if (module) module->release();
  }
  EXPECT_THROW(odrxDynamicLinker()->loadModule("TB_Missing"), OdError);
  odrxUninitialize();
  EXPECT_FALSE(odrxDynamicLinker()->isLoaded("TB_Base"));
  EXPECT_THROW(odrxDynamicLinker()->loadModule("TB_Base"), OdError);  // not started
  odrxInitialize(nullptr);
}

TEST(RevitKit, MalformedModelsRaiseTheirErrors) {
  struct Case {
    const char* what;
    std::string text;
    OdResult code;
  };
  const Case cases[] = {
      {"truncated", Model(R"({"id": 5, "class": "Wall", "start": [0,0], "end": [1,0]})").substr(0, 120), eInvalidInput},
      {"missing id", Model(R"({"class": "Wall", "start": [0,0], "end": [1,0]})"), eInvalidInput},
      {"negative id", Model(R"({"id": -4, "class": "Generic"})"), eInvalidInput},
      {"repeated id", Model(R"({"id": 1, "class": "Generic"})"), eDuplicateKey},
      {"level of nothing", Model(R"({"id": 5, "class": "Generic", "level": 99})"), eKeyNotFound},
      {"level is a material", Model(R"({"id": 5, "class": "Generic", "level": 10})"), eNotThatKindOfClass},
      {"number too large", Model(R"({"id": 5, "class": "Wall", "start": [1e999,0], "end": [1,0]})"), eInvalidInput},
      {"face past the points", Model(R"({"id": 5, "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,3]]}]})"),
       eInvalidIndex},
      {"face of two", Model(R"({"id": 5, "shells": [{"points": [[0,0,0],[1,0,0]], "faces": [[0,1]]}]})"), eInvalidInput},
      {"point of one", Model(R"({"id": 5, "class": "Wall", "start": [1], "end": [1,0]})"), eInvalidInput},
      {"wall without end", Model(R"({"id": 5, "class": "Wall", "start": [0,0]})"), eInvalidInput},
      {"unknown class", Model(R"({"id": 5, "class": "Spaceship"})"), eInvalidInput},
      {"texture outside", R"({"format": "ydbim", "materials": [{"id": 3, "texture": "../../etc/x.png"}]})",
       eInvalidInput},
      {"version past any integer", R"({"format": "ydbim", "version": 1e300})", eInvalidInput},
      {"flags past 32 bits", Model(R"({"id": 5, "class": "TextNote", "position": [0,0], "flags": 1e12})"), eInvalidInput},
      {"note of a named type with a type's keys",
       Model(R"({"id": 5, "class": "TextNote", "position": [0,0], "textType": 10, "bold": true})"), eInvalidInput},
      {"note's type is a material", Model(R"({"id": 5, "class": "TextNote", "position": [0,0], "textType": 10})"),
       eNotThatKindOfClass},
      {"note's type of nothing", Model(R"({"id": 5, "class": "TextNote", "position": [0,0], "textType": 99})"),
       eKeyNotFound},
      {"arc wall wider than round", Model(R"({"id": 5, "class": "ArcWall", "center": [0,0], "radius": 1, "width": 3})"),
       eInvalidInput},
      {"arc wall joined to nothing", Model(R"({"id": 5, "class": "ArcWall", "center": [0,0], "radius": 1, "joins": [99]})"),
       eKeyNotFound},
      {"arc wall joined by name", Model(R"({"id": 5, "class": "ArcWall", "center": [0,0], "radius": 1, "joins": ["a"]})"),
       eInvalidInput},
      {"wall of 257 joins", Model(R"({"id": 5, "class": "Wall", "start": [0,0], "end": [1,0], "joins": [)" +
                                  [] { std::string j = "1"; for (int i = 1; i < 257; ++i) j += ",1"; return j; }() + "]}"),
       eInvalidInput},
      {"owner view is a level", Model(R"({"id": 5, "class": "Generic", "ownerView": 1})"), eNotThatKindOfClass},
      {"instance parameter not an id", Model(R"({"id": 5, "class": "FamilyInstance", "type": 30, "origin": [0,0,0],
                                                 "instanceParams": [1.5]})"), eInvalidInput},
      {"family type of no kind known", R"({"format": "ydbim", "familyTypes": [{"id": 3, "kind": "door"}]})",
       eInvalidInput},
      {"compound document", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), eUnsupportedFileFormat},
      {"nested 250 deep", Model(R"({"id": 5, "class": "Generic", "x": )" + std::string(250, '[') + std::string(250, ']') + "}"),
       eInvalidInput},
      {"nested 1,001 deep", Model(std::string(1001, '[') + std::string(1001, ']')), eInvalidInput},
      {"nested 100,000 deep", R"({"format": "ydbim", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       eInvalidInput},
  };
  OdBmLoaderHostAppServices services;
  for (const Case& c : cases) {
    try {
      services.readText(c.text, "");
      ADD_FAILURE() << c.what << ": read";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.code) << c.what << ": " << e.what();
    }
  }
}

TEST(RevitKit, VersionTests) {
  auto folder = std::filesystem::temp_directory_path() / "revit-kit-versions";
  std::filesystem::create_directories(folder);
  struct Case {
    std::string content;
    bool readable, full;
  };
  const Case cases[] = {
      {R"({"format": "ydbim", "version": 2022})", true, true},
      {R"({"format": "ydbim", "version": 2019})", true, true},
      {R"({"format": "ydbim", "version": 2018})", true, false},
      {R"({"format": "ydbim", "version": 2015})", true, false},
      {R"({"format": "ydbim", "version": 2014})", false, false},
      {R"({"format": "ydbim", "version": 2026})", false, false},
      {R"({"format": "ydbim"})", false, false},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12), false, false},
  };
  OdBmLoaderHostAppServices services;
  for (const Case& c : cases) {
    std::string path = (folder / "m.rvt").string();
    std::ofstream(path, std::ios::binary) << c.content;
    EXPECT_EQ(services.isFileVersionSupported(OdString::fromUtf8(path), false), c.readable) << c.content;
    EXPECT_EQ(services.isFileVersionSupported(OdString::fromUtf8(path), true), c.full) << c.content;
  }
  EXPECT_FALSE(services.isFileVersionSupported(OdString::fromUtf8((folder / "none.rvt").string()), false));
  EXPECT_EQ(services.readFile(OdString::fromUtf8((folder / "none.rvt").string())), nullptr);
  std::filesystem::remove_all(folder);
}

// An element's geometry: the node its model gives (a line's, with the
// graphics info of its line style), a plain node for an element with
// geometry of its own, none for an element without.
TEST(RevitKit, AnElementsGeometryIsItsNode) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(
      Model(R"({"id": 5, "class": "CurveElem", "line": [[0,0,0],[1,0,0]], "lineStyle": 7},
               {"id": 6, "class": "CurveElem", "line": [[0,0,0],[1,0,0]]},
               {"id": 8, "class": "Generic", "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]]}]},
               {"id": 9, "class": "Generic"})",
            R"("lineStyles": [{"id": 7, "color": [1, 2, 3]}],)"),
      "");
  const OdBmGNode* line = OpenAs<OdBmElement>(db, OdBmObjectId(5))->getGeometry();
  ASSERT_TRUE(line);
  ASSERT_EQ(line->isA(), OdBmGElement::desc());
  EXPECT_EQ(static_cast<const OdBmGElement*>(line)->getGInfo().getCategoryId(), OdBmObjectId(7));
  for (int64_t id : {6, 8}) {
    const OdBmGNode* own = OpenAs<OdBmElement>(db, OdBmObjectId(id))->getGeometry();
    ASSERT_TRUE(own) << id;
    EXPECT_EQ(own->isA(), OdBmGNode::desc()) << id;
  }
  EXPECT_EQ(OpenAs<OdBmElement>(db, OdBmObjectId(9))->getGeometry(), nullptr);
}

TEST(RevitKit, WallsAndFloorsDrawWhereTheyStand) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(
      Model(R"({"id": 5, "class": "Wall", "level": 1, "start": [0,0], "end": [0,10], "width": 2, "height": 3, "baseOffset": 1},
               {"id": 6, "class": "Floor", "level": 1, "loops": [[[0,0],[4,0],[4,3]]], "thickness": 0.5, "offset": 1},
               {"id": 7, "class": "Wall", "level": 1, "start": [3,3], "end": [3,3], "width": 1, "height": 3})"),
      "");
  Collect plan, solid;
  db->getElements()[0]->subWorldDraw(plan, false);
  ASSERT_EQ(plan.polygons.size(), 1u);
  // A wall along +y, 2 wide: x from -1 to 1, at the level (2) plus its offset (1).
  const auto& p = plan.polygons[0];
  ASSERT_EQ(p.size(), 4u);
  EXPECT_DOUBLE_EQ(p[0].x, 1);
  EXPECT_DOUBLE_EQ(p[0].y, 0);
  EXPECT_DOUBLE_EQ(p[1].x, 1);
  EXPECT_DOUBLE_EQ(p[1].y, 10);
  EXPECT_DOUBLE_EQ(p[2].x, -1);
  EXPECT_DOUBLE_EQ(p[3].y, 0);
  EXPECT_DOUBLE_EQ(p[0].z, 3);
  db->getElements()[0]->subWorldDraw(solid, true);
  EXPECT_EQ(solid.faces, 6);
  double low = 1e9, high = -1e9;
  for (const auto& q : solid.shellPoints) low = std::min(low, q.z), high = std::max(high, q.z);
  EXPECT_DOUBLE_EQ(low, 3);
  EXPECT_DOUBLE_EQ(high, 6);
  // The floor's top is the level plus the offset, its thickness below.
  Collect floor;
  db->getElements()[1]->subWorldDraw(floor, true);
  EXPECT_EQ(floor.faces, 5);
  low = 1e9, high = -1e9;
  for (const auto& q : floor.shellPoints) low = std::min(low, q.z), high = std::max(high, q.z);
  EXPECT_DOUBLE_EQ(high, 3);
  EXPECT_DOUBLE_EQ(low, 2.5);
  // A floor whose shape takes its top or bottom away has the kit's missing
  // length there, -3.048e32 once in millimetres.
  auto edited = services.readText(
      Model(R"({"id": 6, "class": "Floor", "level": 1, "loops": [[[0,0],[4,0],[4,3]]], "noTop": true, "noBottom": true})"), "");
  const auto* shaped = static_cast<const OdBmFloor*>(edited->getElements()[0]);
  EXPECT_EQ(shaped->getTop() * 304.8, -3.048e32);
  EXPECT_EQ(shaped->getBottom() * 304.8, -3.048e32);
  // A wall of no length draws nothing.
  Collect none;
  db->getElements()[2]->subWorldDraw(none, true);
  EXPECT_TRUE(none.shellPoints.empty());
}

// A family instance's placement is its transform in model coordinates:
// its axes and its origin, whose z the model gives above the level. Doors
// and windows carry an insert kind object of their kind, other instances none. A
// project's types belong to the family of their family name (one per name,
// of the category of its first type); a family file's types keep its own.
TEST(RevitKit, FamilyInstancesPlacedInModelCoordinatesAndTypesInTheirFamilies) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(
      Model(R"({"id": 5, "class": "Wall", "level": 1, "start": [0,0], "end": [10,0], "width": 1, "height": 8},
               {"id": 6, "class": "FamilyInstance", "type": 30, "origin": [3, 4, 1.5], "level": 1,
                "xAxis": [0, 1, 0], "yAxis": [-1, 0, 0], "zAxis": [0, 0, 1]},
               {"id": 7, "class": "FamilyInstance", "type": 31, "origin": [3, 0, 0], "host": 5, "insert": "door"},
               {"id": 8, "class": "FamilyInstance", "type": 32, "origin": [6, 0, 3], "host": 5, "insert": "window"},
               {"id": 9, "class": "FamilyInstance", "type": 30, "origin": [8, 0, 0], "host": 5},
               {"id": 12, "class": "FamilyInstance", "type": 34, "origin": [9, 0, 1], "host": 5})",
            R"("familyTypes": [{"id": 30, "family": "Chair", "name": "Oak", "category": -2000080},
                               {"id": 34, "family": "Vent", "name": "Square",
                                "cutLoops": [[[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]]]},
                               {"id": 33, "family": "Chair", "name": "Pine"},
                               {"id": 31, "family": "Door", "name": "Single", "category": -2000023},
                               {"id": 32, "family": "Window", "name": "Square", "category": -2000014}],)"),
      "");
  const auto* chair = OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(6));
  ASSERT_TRUE(chair);
  const OdBmInstInfoBase info = chair->getInstanceInfo();
  EXPECT_EQ(info.getSymbolId(), OdBmObjectId(30));
  const OdGePoint3d o = info.getTrf().getCsOrigin();
  EXPECT_DOUBLE_EQ(o.x, 3);
  EXPECT_DOUBLE_EQ(o.y, 4);
  EXPECT_DOUBLE_EQ(o.z, 3.5);  // the level at 2, 1.5 above
  EXPECT_DOUBLE_EQ(info.getTrf().getCsXAxis().y, 1);
  EXPECT_DOUBLE_EQ(info.getTrf().getCsYAxis().x, -1);
  EXPECT_DOUBLE_EQ(info.getTrf().getCsZAxis().z, 1);
  const OdGePoint3d p = info.getTrf().transformed(OdGePoint3d{1, 0, 0});
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, 5);
  // An instance without a level stands where the model puts it.
  EXPECT_DOUBLE_EQ(OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(8))->getInstanceInfo().getTrf().getCsOrigin().z, 3);
  struct Spec {
    int64_t id;
    OdRxClass* kind;  // null: no insert kind object
  };
  for (const Spec& c : {Spec{6, nullptr}, Spec{7, OdBmFamInstDoor::desc()}, Spec{8, OdBmFamInstWindow::desc()}, Spec{9, nullptr}}) {
    const std::shared_ptr<OdBmFamInstSpec> spec = OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(c.id))->getFamInstSpec();
    EXPECT_EQ(spec ? spec->isA() : nullptr, c.kind) << c.id;
  }
  // The two chair types share their family, of the first one's category.
  const OdBmFamilySymbol* oak = OpenAs<OdBmFamilySymbol>(db, OdBmObjectId(30));
  const OdBmFamilySymbol* pine = OpenAs<OdBmFamilySymbol>(db, OdBmObjectId(33));
  ASSERT_FALSE(oak->getFamilyId().isNull());
  EXPECT_EQ(oak->getFamilyId(), pine->getFamilyId());
  const OdBmFamily* chairs = OpenAs<OdBmFamily>(db, oak->getFamilyId());
  ASSERT_TRUE(chairs);
  EXPECT_EQ(chairs->name.toUtf8(), "Chair");
  EXPECT_EQ(chairs->getFamilyCategoryId(), -2000080);
  const OdBmFamily* doors = OpenAs<OdBmFamily>(db, OpenAs<OdBmFamilySymbol>(db, OdBmObjectId(31))->getFamilyId());
  ASSERT_TRUE(doors);
  EXPECT_NE(doors->objectId(), chairs->objectId());
  EXPECT_EQ(doors->getFamilyCategoryId(), -2000023);
  // A type's cut loops are closed polygons of lines; a type that cuts
  // nothing has none.
  OdArray<OdBmCurveLoop> loops;
  OpenAs<OdBmFamilySymbol>(db, OdBmObjectId(34))->getCutLoops(loops);
  ASSERT_EQ(loops.size(), 1u);
  OdArray<OdBmGCurve> lines;
  loops[0].getCurves(lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[3].isLine());
  EXPECT_DOUBLE_EQ(lines[2].start.z, 1);
  EXPECT_DOUBLE_EQ(lines[3].end.x, 0);
  oak->getCutLoops(loops);
  EXPECT_TRUE(loops.empty());
  // The wall is cut by its door, its window and the vent, not by the chair
  // standing in it.
  OdArray<OdBmGStepPtr> cuts;
  OpenAs<OdBmSWall>(db, OdBmObjectId(5))->getGeomSteps().getBRepCutOutGList(cuts);
  std::vector<int64_t> cutBy;
  for (const OdBmGStepPtr& c : cuts) cutBy.push_back(static_cast<const OdBmWallCutoutGStepBase&>(*c).getInstId().getHandle());
  EXPECT_EQ(cutBy, (std::vector<int64_t>{7, 8, 12}));
}

TEST(RevitKit, AddingNeedsATransactionAndAnAbortTakesItBack) {
  OdBmDatabase db;
  EXPECT_THROW(db.addElement(new OdBmDBView()), OdError);
  {
    OdBmTransaction t(&db);
    t.start();
    db.addElement(new OdBmDBView());
    EXPECT_EQ(db.getViews().size(), 1u);
  }  // not committed
  EXPECT_TRUE(db.getViews().empty());
  OdBmTransaction t(&db);
  t.start();
  db.addElement(new OdBmDBView());
  t.commit();
  EXPECT_EQ(db.getViews().size(), 1u);
}

// A kept pointer to an element holds it past its database's end; the
// element goes with the last pointer.
TEST(RevitKit, ASmartPointerKeepsItsElementPastTheDatabase) {
  OdBmObjectPtr kept;
  {
    auto db = std::make_unique<OdBmDatabase>();
    OdBmTransaction t(db.get());
    t.start();
    const OdBmObjectId id = db->addElement(new OdBmSWall());
    t.commit();
    kept = id.openObject(db.get());
    EXPECT_EQ(kept->numRefs(), 2);
    // Each opening hands out one more reference; the database keeps its own.
    {
      const OdBmObjectPtr again = id.safeOpenObject(db.get());
      EXPECT_EQ(again.get(), kept.get());
      EXPECT_EQ(kept->numRefs(), 3);
    }
    EXPECT_EQ(kept->numRefs(), 2);
    OdBmObjectPtr copy = kept;
    EXPECT_EQ(kept->numRefs(), 3);
    EXPECT_TRUE(copy == kept);
  }
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept->numRefs(), 1);
  EXPECT_TRUE(kept->isKindOf(OdBmSWall::desc()));
  kept = OdBmObjectPtr();
  EXPECT_TRUE(kept.isNull());
}

// Ids open the model's objects as counted pointers: a null one for an id of
// nothing (the safe form raises), a pointer of a class taken as its kind
// (both wall shapes are walls), a class of another kind raising the cast
// error.
TEST(RevitKit, IdsOpenCountedPointersOfTheirKind) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(
      Model(R"({"id": 5, "class": "Wall", "level": 1, "start": [0,0], "end": [4,0], "width": 1, "flipped": true},
               {"id": 6, "class": "ArcWall", "level": 1, "center": [0,0], "radius": 3, "startAngle": 0,
                "endAngle": 1.5, "width": 1})"),
      "");
  ASSERT_TRUE(db);
  EXPECT_TRUE(OdBmObjectId(99).openObject(db.get()).isNull());
  EXPECT_TRUE(OdBmObjectId(5).openObject(nullptr).isNull());
  try {
    OdBmObjectId(99).safeOpenObject(db.get());
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNullObjectId);
  }
  struct Case {
    int64_t id;
    OdBmGCurve::Kind curve;
    bool flipped;
  };
  for (const Case& c : {Case{5, OdBmGCurve::kLine, true}, Case{6, OdBmGCurve::kArc, false}}) {
    const OdBmVWallPtr wall = OdBmObjectId(c.id).safeOpenObject(db.get());
    ASSERT_FALSE(wall.isNull()) << c.id;
    EXPECT_EQ(wall->numRefs(), 2) << c.id;
    EXPECT_EQ(wall->getIsFlipped(), c.flipped) << c.id;
    const OdBmCurveDriver driver = wall->getCurveDriver();
    ASSERT_TRUE(driver.getCurve()) << c.id;
    EXPECT_EQ(driver.getCurve()->kind, c.curve) << c.id;
    EXPECT_TRUE(wall->isKindOf(OdBmElement::desc())) << c.id;
  }
  EXPECT_TRUE(OdBmSWall::desc()->isDerivedFrom(OdBmVWall::desc()));
  EXPECT_TRUE(OdBmArcWall::desc()->isDerivedFrom(OdBmVWall::desc()));
  try {
    const OdBmArcWallPtr arc = OdBmObjectId(5).openObject(db.get());
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
  EXPECT_THROW(OdBmVWallPtr(OdBmObjectId(1).openObject(db.get())), OdError_NotThatKindOfClass);
  EXPECT_TRUE(OdBmVWallPtr(OdBmObjectId(99).openObject(db.get())).isNull());
}

// The kit's tolerance is a pair, one for points (in every coordinate) and
// one for vectors (the length of their difference).
TEST(RevitKit, TheToleranceIsAPairOfPointAndVector) {
  EXPECT_EQ(OdGeContext::gTol.equalPoint(), 1e-10);
  EXPECT_EQ(OdGeContext::gTol.equalVector(), 1e-10);
  const OdGeTol tol(1e-3, 1e-6);
  struct Case {
    double offset;
    bool pointsEqual, vectorsEqual;
  };
  for (const Case& c : {Case{5e-7, true, true}, Case{5e-4, true, false}, Case{5e-3, false, false}}) {
    const OdGePoint3d p{1, 2, 3}, q{1 + c.offset, 2, 3 - c.offset};
    const OdGeVector3d v{0, 1, 0}, w{0, 1 + c.offset, 0};
    EXPECT_EQ(p.isEqualTo(q, tol), c.pointsEqual) << c.offset;
    EXPECT_EQ(v.isEqualTo(w, tol), c.vectorsEqual) << c.offset;
  }
  // A curve taken within the pair keeps its ends.
  OdBmGCurve line;
  line.start = {1, 2, 0}, line.end = {4, 6, 0};
  const OdGeCurve3dPtr located = line.getGeCurve(OdGeTol(1e-10, 1e-10));
  OdGePoint3d s, e;
  ASSERT_TRUE(located && located->hasStartPoint(s) && located->hasEndPoint(e));
  EXPECT_TRUE(s.isEqualTo(line.start, OdGeContext::gTol));
  EXPECT_TRUE(e.isEqualTo(line.end, OdGeContext::gTol));
}

// A material element holds its material: a material of its own with the
// element's name, colour, image and appearance, in the element's database
// under its id; a change to it reaches the element only when it is stored
// back, which takes its appearance asset.
TEST(RevitKit, AMaterialElementHoldsItsMaterial) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "materials": [{"id": 10, "name": "Concrete", "color": [160, 150, 140], "texture": "concrete.png"}],
      "elements": []})", "");
  ASSERT_TRUE(db);
  auto* element = OpenAs<OdBmMaterialElem>(db, OdBmObjectId(10));
  ASSERT_TRUE(element);
  const OdSmartPtr<OdBmMaterial> material = element->getMaterial();
  ASSERT_FALSE(material.isNull());
  EXPECT_NE(material.get(), static_cast<OdBmMaterial*>(element));
  EXPECT_EQ(material->isA(), OdBmMaterial::desc());
  EXPECT_EQ(material->numRefs(), 1);
  EXPECT_EQ(material->getName().toUtf8(), "Concrete");
  EXPECT_EQ(material->getColor().green, 150);
  EXPECT_EQ(material->textureFile.toUtf8(), "concrete.png");
  EXPECT_EQ(material->getAsset(), element->getAsset());
  EXPECT_EQ(material->objectId(), element->objectId());
  EXPECT_EQ(material->database(), db.get());
  material->appearanceAsset = OdBmObjectId(77);
  material->name = OdString("Changed");
  EXPECT_TRUE(element->appearanceAsset.isNull());
  element->setMaterial(material);
  EXPECT_EQ(element->appearanceAsset, OdBmObjectId(77));
  EXPECT_EQ(element->getName().toUtf8(), "Concrete");
  EXPECT_THROW(element->setMaterial(OdSmartPtr<OdBmMaterial>()), OdError);
  // Texture data comes of its implementation class, the default one.
  EXPECT_TRUE(odgiCreateTextureData(defaultTextureDataImplementationDesc()));
  EXPECT_FALSE(odgiCreateTextureData(OdBmMaterial::desc()));
  EXPECT_FALSE(odgiCreateTextureData(nullptr));
}

// The kit's texts are the host's 16-bit texts: a model's UTF-8 name is read
// as UTF-16 units (a character beyond the basic plane a pair of them), goes
// to the host's text and back unit for unit, and is written out as the
// bytes it was read from.
TEST(RevitKit, TextsAreSixteenBitUnits) {
  const struct {
    const char* bytes;
    std::u16string units;
  } rows[] = {{"Level 1", u"Level 1"},
              {"B\xC3\xA9ton", u"B\u00E9ton"},
              {"\xE2\x82\xAC 5", u"\u20AC 5"},
              {"Clef \xF0\x9D\x84\x9E", u"Clef \U0001D11E"},
              {"", u""}};
  OdBmLoaderHostAppServices services;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    auto db = services.readText(std::string(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "materials": [{"id": 10, "name": ")") + row.bytes + R"("}], "elements": []})", OdString());
    ASSERT_TRUE(db);
    const auto* material = OpenAs<OdBmMaterialElem>(db, OdBmObjectId(10));
    ASSERT_TRUE(material);
    const OdString& name = material->getName();
    EXPECT_TRUE(name.str() == row.units);
    EXPECT_EQ(name.getLength(), int(row.units.size()));
    const TXString host(name.c_str());
    EXPECT_EQ(host.GetLength(), row.units.size());
    EXPECT_EQ(host.GetStdString(), row.bytes);
    EXPECT_EQ(OdString(host.GetStdWString()), name);
    EXPECT_EQ(name.toUtf8(), row.bytes);
    EXPECT_NE(services.writeText(*db).find(std::string("\"name\": \"") + row.bytes + "\""), std::string::npos);
  }
  // Western narrow text is one unit a byte; a byte that starts no UTF-8
  // character is the replacement character.
  EXPECT_TRUE(OdString("\xE9t\xE9", 46).str() == u"\u00E9t\u00E9");
  EXPECT_TRUE(OdString::fromUtf8("a\xFF").str() == u"a\uFFFD");
}

TEST(RevitKit, WritingLeavesNoHalfWrittenFile) {
  auto folder = std::filesystem::temp_directory_path() / "revit-kit-write";
  std::filesystem::create_directories(folder);
  OdBmLoaderHostAppServices services;
  auto db = services.readText(Model(R"({"id": 5, "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]]}]})"), "");
  std::string path = (folder / "out.rvt").string();
  services.writeFile(OdString::fromUtf8(path), *db);
  auto back = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getElements().size(), 1u);
  EXPECT_EQ(back->getElements()[0]->shells()[0].points[1].x, 1);
  // A folder that does not exist: an error, and nothing left behind.
  std::string bad = (folder / "no" / "out.rvt").string();
  EXPECT_THROW(services.writeFile(OdString::fromUtf8(bad), *db), OdError);
  EXPECT_FALSE(std::filesystem::exists(bad + ".writing"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.rvt.writing"));
  std::filesystem::remove_all(folder);
}

namespace {

struct Loops : OdGiGeometrySimplifier {
  std::vector<std::vector<OdGePoint3d>> filled, lines;
  void polygonOut(int32_t n, const OdGePoint3d* p) override { filled.emplace_back(p, p + n); }
  void polylineOut(int32_t n, const OdGePoint3d* p) override { lines.emplace_back(p, p + n); }
};

// Winding number of a point about a closed loop in the plan.
int Winding(const std::vector<OdGePoint3d>& loop, double x, double y) {
  double turn = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const OdGePoint3d &a = loop[i], &b = loop[(i + 1) % loop.size()];
    turn += std::atan2((a.x - x) * (b.y - y) - (a.y - y) * (b.x - x), (a.x - x) * (b.x - x) + (a.y - y) * (b.y - y));
  }
  return int(std::lround(turn / (2 * M_PI)));
}

// A loop that takes in a hole passes twice through the ends of its seam.
bool HasSeam(const std::vector<OdGePoint3d>& loop) {
  for (size_t i = 0; i < loop.size(); ++i)
    for (size_t j = i + 1; j < loop.size(); ++j)
      if (loop[i].x == loop[j].x && loop[i].y == loop[j].y) return true;
  return false;
}

// The advance of a character of the machine's sans font at an em of 1000.
double Advance(char16_t c) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -1000;
  const char16_t name[] = u"Arial";
  std::copy(std::begin(name), std::end(name), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  SelectObject(dc, font);
  GLYPHMETRICS m{};
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const DWORD r = GetGlyphOutlineW(dc, c, GGO_METRICS, &m, 0, nullptr, &identity);
  DeleteDC(dc);
  DeleteObject(font);
  return r == GDI_ERROR ? -1 : m.gmCellIncX / 1000.0;
}

}  // namespace

TEST(RevitKit, OutlineFontTextDrawsTheGlyphsOfItsCharacters) {
  if (Advance(u'R') <= 0) GTEST_SKIP() << "no scalable font on this machine";
  // Along the plan's y axis at height 2: x grows against the text's up side.
  Loops rug;
  rug.ttfPolyDrawProc({10, 20, 0}, {0, 3, 0}, 2.0, OdString("RUG"));
  ASSERT_EQ(rug.filled.size(), 3u);  // one filled area per letter, the R's hole joined to it
  EXPECT_TRUE(rug.lines.empty());
  for (const auto& loop : rug.filled) EXPECT_GT(loop.size(), 4u);
  EXPECT_TRUE(HasSeam(rug.filled[0]));   // the R's bowl
  EXPECT_FALSE(HasSeam(rug.filled[1]));  // the U has none
  EXPECT_FALSE(HasSeam(rug.filled[2]));
  double lowY = 1e9, highY = -1e9, lowX = 1e9, highX = -1e9;
  for (const auto& loop : rug.filled)
    for (const OdGePoint3d& p : loop) {
      lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
      lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
    }
  const double advances = 2.0 * (Advance(u'R') + Advance(u'U') + Advance(u'G'));
  EXPECT_GT(lowY, 20.0 - 0.1);              // starts at the position (small side bearing)
  EXPECT_LT(lowY, 20.0 + 0.3);
  EXPECT_LT(highY, 20.0 + advances);       // ends within the three advances
  EXPECT_GT(highY, 20.0 + advances - 0.4);
  EXPECT_LT(highX, 10.0 + 0.05);           // the letters stand on the left of their direction (round overshoot)
  EXPECT_GT(10.0 - lowX, 0.6 * 2.0);       // capitals nearly as tall as the em
  EXPECT_LT(10.0 - lowX, 2.0);
  // Each letter's own advance: the U begins after the R's.
  double uLow = 1e9;
  for (const OdGePoint3d& p : rug.filled[1]) uLow = std::min(uLow, p.y);
  EXPECT_GT(uLow, 20.0 + 2.0 * Advance(u'R') - 1e-9);
  EXPECT_LT(uLow, 20.0 + 2.0 * Advance(u'R') + 0.4);

  // An O fills its ring and leaves its middle open.
  Loops o;
  o.ttfPolyDrawProc({0, 0, 0}, {1, 0, 0}, 1.0, OdString("O"));
  ASSERT_EQ(o.filled.size(), 1u);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const OdGePoint3d& p : o.filled[0]) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  const double midY = (y0 + y1) / 2 + 0.013;  // off the seam's line
  EXPECT_EQ(Winding(o.filled[0], (x0 + x1) / 2, midY), 0);
  EXPECT_NE(Winding(o.filled[0], x0 + 0.03 * (x1 - x0), midY), 0);

  // A blank moves on by its own advance; a character without a glyph is a box.
  Loops gap;
  gap.ttfPolyDrawProc({0, 0, 0}, {1, 0, 0}, 1.0, OdString("I I"));
  ASSERT_EQ(gap.filled.size(), 2u);
  EXPECT_NEAR(gap.filled[1][0].x - gap.filled[0][0].x, Advance(u'I') + Advance(u' '), 2e-3);
  Loops missing;
  missing.ttfPolyDrawProc({0, 0, 0}, {1, 0, 0}, 1.0, OdString("\xF0\x9F\x80\x80"));
  ASSERT_EQ(missing.filled.size(), 1u);
  ASSERT_EQ(missing.filled[0].size(), 4u);
  EXPECT_NEAR(missing.filled[0][2].x, 0.6, 1e-12);
  EXPECT_NEAR(missing.filled[0][2].y, 1.0, 1e-12);
}

// The view's output: nothing until a view routes it, eye coordinates (the
// camera's target the origin, towards the camera +z) unless the view sets
// the eye-to-output transform; the extents of what it drew; each material
// cached once and rendered when it becomes current; a self-drawing object
// as its rectangle's outline.
namespace {

struct KitView : OdGsBaseMaterialView {
  bool route = true, toWorld = false;
  std::vector<std::vector<OdGePoint3d>> polygons, lines;
  int fills = 0;
  std::vector<int64_t> rendered;
  void beginViewVectorization() override {
    OdGsBaseMaterialView::beginViewVectorization();
    if (toWorld) setEyeToOutputTransform(eyeToWorldTransform());
    if (route) output().setDestGeometry(*this);
  }
  void polygonProc(int32_t n, const OdGePoint3d* p) override { polygons.emplace_back(p, p + n); }
  void polylineOut(int32_t n, const OdGePoint3d* p) override { lines.emplace_back(p, p + n); }
  void fillMaterialCache(OdGiMaterialItem& item, OdBmObjectId id, const OdGiMaterialTraitsData& traits) override {
    ++fills;
    OdGsBaseMaterialView::fillMaterialCache(item, id, traits);
  }
  void renderMaterialCache(OdRxObject* data, OdBmObjectId id) override {
    rendered.push_back(id.getHandle());
    OdGsBaseMaterialView::renderMaterialCache(data, id);
  }
};

}  // namespace

TEST(RevitKit, TheViewsOutputGoesWhereTheViewPutsIt) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(
      Model(R"({"id": 5, "class": "Generic", "level": 1, "material": 10, "curves": [[[10, 20, 0], [11, 20, 0]]]},
               {"id": 6, "class": "Generic", "level": 1, "material": 10, "curves": [[[12, 20, 0], [13, 20, 0]]]},
               {"id": 7, "class": "Generic", "level": 1, "primitives": [
                  {"kind": "ownerDraw", "points": [[1, 2, 0]], "major": [3, 0, 0], "minor": [0, 4, 0]}]})",
            R"("views": [{"id": 100, "name": "L1", "kind": "plan", "level": 1}], )"),
      "");
  struct Line : KitView {
    std::vector<std::vector<OdGePoint3d>> plines;
    void polylineProc(int32_t n, const OdGePoint3d* p) override { plines.emplace_back(p, p + n); }
  };
  struct Case {
    bool route, toWorld;
    OdGePoint3d first;  // the first curve's start as the output gets it
  } cases[] = {{false, false, {}}, {true, false, {10 - 50, 20 - 5, 0 - 3}}, {true, true, {10, 20, 0}}};
  for (const Case& c : cases) {
    Line view;
    view.route = c.route;
    view.toWorld = c.toWorld;
    view.setView(db.get(), db->getViews().front());
    // Looking straight down at (50, 5, 3): eye x and y are world x and y
    // from there.
    view.setView({50, 5, 13}, {50, 5, 3}, {0, 1, 0}, 10, 10);
    view.update();
    if (!c.route) {
      EXPECT_TRUE(view.plines.empty());
      EXPECT_TRUE(view.rendered.empty());
      continue;
    }
    ASSERT_EQ(view.plines.size(), 2u);
    EXPECT_NEAR(view.plines[0][0].x, c.first.x, 1e-9);
    EXPECT_NEAR(view.plines[0][0].y, c.first.y, 1e-9);
    EXPECT_NEAR(view.plines[0][0].z, c.first.z, 1e-9);
    // One cache entry for the material of both elements; rendered when it
    // became current, not again for the second.
    EXPECT_EQ(view.fills, 1);
    EXPECT_EQ(view.rendered, std::vector<int64_t>{10});
    ASSERT_TRUE(view.materialItem(OdBmObjectId(10)));
    EXPECT_EQ(view.materialItem(OdBmObjectId(10))->traits.diffuseColor.blue, 3);
    EXPECT_EQ(view.effectiveMaterialTraitsData().diffuseColor.red, 0);  // the last element has none
    // The self-drawing object: its rectangle, closed.
    ASSERT_EQ(view.lines.size(), 1u);
    ASSERT_EQ(view.lines[0].size(), 5u);
    if (c.toWorld) {
      EXPECT_NEAR(view.lines[0][2].x, 4, 1e-9);
      EXPECT_NEAR(view.lines[0][2].y, 6, 1e-9);
    }
    // The base keeps the box of what it drew (world coordinates).
    ASSERT_TRUE(view.extents().isValidExtents());
    EXPECT_DOUBLE_EQ(view.extents().minPoint.x, 1);
    EXPECT_DOUBLE_EQ(view.extents().maxPoint.x, 13);
  }
  // A camera whose up vector runs along its direction has no eye.
  KitView view;
  EXPECT_THROW(view.setView({0, 0, 1}, {0, 0, 0}, {0, 0, 2}, 1, 1), OdError);
}

TEST(RevitKit, DevicesHoldTheirViewsAndLayoutsAreSetUpByTheDatabasesExtension) {
  odrxInitialize(nullptr);
  OdBmLoaderHostAppServices services;
  auto db = services.readText(Model("", R"("views": [{"id": 100, "name": "L1", "kind": "plan", "level": 1},
                                                     {"id": 101, "name": "L1", "kind": "ceiling", "level": 1}], )"),
                              "");
  OdDbBaseDatabasePE* layouts = OdDbBaseDatabasePE::cast(db.get());
  ASSERT_TRUE(layouts);
  // Views of one name differ by their unique names.
  EXPECT_EQ(db->getViews()[1]->getUniqueName(), OdString("Ceiling Plan: L1"));
  layouts->setCurrentLayout(db.get(), OdString("Ceiling Plan: L1"));
  EXPECT_EQ(db->getActiveViewId().getHandle(), 101);
  EXPECT_THROW(layouts->setCurrentLayout(db.get(), OdString("L1")), OdError);
  // A device of the base makes no view: the set-up adds none.
  OdGiContextForBmDatabase context;
  context.setDatabase(db.get());
  OdGsBaseVectorizeDevice plain;
  EXPECT_EQ(layouts->setupLayoutViews(db->getViews()[0], &context, &plain), &plain);
  EXPECT_EQ(plain.numViews(), 0);
  struct Device : OdGsBaseVectorizeDevice {
    OdGsBaseMaterialView* createView(OdBmDatabase*, OdBmDBView*) override {
      return OdRxObjectImpl<KitView>::createObject();
    }
  };
  OdGsBaseVectorizeDevice* device = OdRxObjectImpl<Device>::createObject();
  EXPECT_EQ(layouts->setupLayoutViews(db->getViews()[0], &context, device), device);
  ASSERT_EQ(device->numViews(), 1);
  OdGsBaseMaterialView* view = device->viewAt(0);
  EXPECT_EQ(view->numRefs(), 1);  // the device's
  EXPECT_EQ(view->view(), db->getViews()[0]);
  EXPECT_EQ(view->device(), device);
  view->addRef();
  device->release();
  EXPECT_EQ(view->numRefs(), 1);
  view->release();
  // Without the extension the cast is the kit's class error.
  OdRxObject* pe = OdBmDatabase::desc()->delX(OdDbBaseDatabasePE::desc());
  EXPECT_THROW(OdDbBaseDatabasePE::cast(db.get()), OdError_NotThatKindOfClass);
  OdBmDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), pe);
  // The light palette: 256 colours, 1 red, 5 blue, 7 black.
  const ODCOLORREF* palette = odcmAcadLightPalette();
  EXPECT_EQ(palette[1], 0x0000FFu);
  EXPECT_EQ(palette[5], 0xFF0000u);
  EXPECT_EQ(palette[7], 0u);
  EXPECT_EQ(palette[255], 0xFFFFFFu);
}
