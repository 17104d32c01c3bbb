// The kit stand-in: protocol extensions found on the nearest class, class
// registration errors, the model's checks and version tests, the drawing of
// walls and floors, and writing without half-written files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "OdBim.h"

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
  for (const char* m : {"TB_Base", "TB_Loader", "TB_ExLabelUtils"}) EXPECT_NO_THROW(odrxDynamicLinker()->loadModule(m));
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
  OdExBimHostAppServices services;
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
  OdExBimHostAppServices services;
  for (const Case& c : cases) {
    std::string path = (folder / "m.rvt").string();
    std::ofstream(path, std::ios::binary) << c.content;
    EXPECT_EQ(services.isFileVersionSupported(path, false), c.readable) << c.content;
    EXPECT_EQ(services.isFileVersionSupported(path, true), c.full) << c.content;
  }
  EXPECT_FALSE(services.isFileVersionSupported((folder / "none.rvt").string(), false));
  EXPECT_EQ(services.readFile((folder / "none.rvt").string()), nullptr);
  std::filesystem::remove_all(folder);
}

TEST(RevitKit, WallsAndFloorsDrawWhereTheyStand) {
  OdExBimHostAppServices services;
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
  // A wall of no length draws nothing.
  Collect none;
  db->getElements()[2]->subWorldDraw(none, true);
  EXPECT_TRUE(none.shellPoints.empty());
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

TEST(RevitKit, WritingLeavesNoHalfWrittenFile) {
  auto folder = std::filesystem::temp_directory_path() / "revit-kit-write";
  std::filesystem::create_directories(folder);
  OdExBimHostAppServices services;
  auto db = services.readText(Model(R"({"id": 5, "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0]], "faces": [[0,1,2]]}]})"), "");
  std::string path = (folder / "out.rvt").string();
  services.writeFile(path, *db);
  auto back = services.readFile(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getElements().size(), 1u);
  EXPECT_EQ(back->getElements()[0]->shells()[0].points[1].x, 1);
  // A folder that does not exist: an error, and nothing left behind.
  std::string bad = (folder / "no" / "out.rvt").string();
  EXPECT_THROW(services.writeFile(bad, *db), OdError);
  EXPECT_FALSE(std::filesystem::exists(bad + ".writing"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.rvt.writing"));
  std::filesystem::remove_all(folder);
}
