// The reader base's services: the layer of a level, the family file's
// symbol definition and its type data, definitions made by name, the wall
// and slab styles of the element types, and the plain-profile question
// about a door's wall.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RevitTestFixture.h"
#include "KitObjects.h"
#include "revitimport/RevitBuildingReaders.h"
#include "RecordObjects.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Session.h"

namespace {

using namespace RevitImport;
using namespace revittest;

class RevitReaderBaseTest : public RevitImportTest {
 protected:
  void SetUp() override {
    RevitImportTest::SetUp();
    ASSERT_TRUE(CRevitServices::Start());
    reader.SetImportState(&state);
  }
  OdBmDatabasePtr Read(const std::string& model) {
    OdBmLoaderHostAppServices services;
    return services.readText(model, OdString(""));
  }
  std::string WriteModel(const std::string& name, const std::string& body) {
    std::string path = (std::filesystem::temp_directory_path() / ("revit151-" + name)).string();
    std::ofstream(path) << body;
    return path;
  }
  bool ImportPath(const std::string& path, SRevitImportOptions options = SRevitImportOptions()) {
    importer = std::make_unique<CRevitImporter>();
    return ImportWith(*importer, path, &options);
  }
  size_t Recorded(const std::string& prefix) {
    size_t n = 0;
    for (const auto& r : host.Log().Records())
      if (r.name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  KDObjectHandle Handle(const ydhost::Object* o) { return o ? ydhost::Document::HandleOf(o->id) : nullptr; }
  CRevitFileImport state;
  CRevitElement_Reader reader;
  std::unique_ptr<CRevitImporter> importer;
};

// A family with the nine built-in type data in two groups (one listed
// twice, an instance parameter between them) and family parameters of
// every storage type; parameter 905 opens as a material, 906 as nothing.
constexpr const char* kFamilyModel = R"({"format": "ydbim", "version": 2022, "kind": "family",
 "family": {"id": 50, "name": "Chair", "types": [{"name": "Type A"}, {"name": "Type B"}], "current": 1,
   "builtIn": {"-1152384": "chair.png", "-1140422": "23.40", "-1010109": "C-1", "-1010108": "Yard Works",
               "-1010105": "oak", "-1010104": "http://example.invalid", "-1010103": "A chair",
               "-1002500": "E2050", "-1001205": 2.5, "-1002001": "not type data"},
   "paramOrder": [[-1010108, -1001205, -1002001, 77], [-1152384, -1140422, -1010109, -1010105, -1010104,
                   -1010103, -1002500, -1010108]],
   "params": [
     {"id": 900, "value": 1, "definition": {"caption": "Armrests", "storage": 0, "type": 10}},
     {"id": 901, "value": 3, "definition": {"caption": "Legs", "storage": 0, "type": 2}},
     {"id": 902, "value": 1.5, "definition": {"caption": "Seat Height", "storage": 1}},
     {"id": 903, "text": "walnut", "definition": {"caption": "Finish", "storage": 2}},
     {"id": 904, "value": 7, "definition": {"caption": "Maker", "storage": 3}},
     {"id": 905, "value": 1},
     {"id": 906, "value": 1},
     {"id": 907, "value": 0, "definition": {"caption": "0123456789012345678901234567890123456789012345678901234567890123456789", "storage": 0, "type": 10}}]},
 "materials": [{"id": 905, "name": "not a parameter", "color": [1, 2, 3]}],
 "views": [{"id": 100, "name": "{3D}", "kind": "3d"}], "activeView": 100,
 "elements": [{"id": 200, "class": "Generic", "familyId": 50}]})";

// A level's layer: its own name while no other layer has it, the first
// free name of its series when another layer does (reused by the next
// level of that name), "Elements Layer" for no name, the series' last
// name when all are taken; each made active, marked and written back.
TEST_F(RevitReaderBaseTest, ALevelsLayerIsChosenMadeActiveMarkedAndWrittenBack) {
  JD_CreateLayer(gHostCallBack, TXString("Level 1"), 1);
  KDObjectHandle busy = JD_CreateLayer(gHostCallBack, TXString("Busy"), 1);
  for (int i = 1; i <= kMaxNameSuffix; ++i)
    JD_CreateLayer(gHostCallBack, TXString(("Busy-" + std::to_string(i)).c_str()), 1);
  (void)busy;
  struct Case {
    const char* name;
    const char* layer;
    bool made;
  } cases[] = {
      {"Level 2", "Level 2", true},               // free: its own name
      {"Level 1", "Level 1-1", true},             // another layer has it
      {"Level 1", "Level 1-1", false},            // the second level of that name
      {"Level 2", "Level 2", false},              // ours: taken again
      {"", "Elements Layer", true},               // no name
      {"Busy", "Busy-999", false},                // every name of the series taken
  };
  size_t names = 0;
  for (const Case& c : cases) {
    const size_t layersBefore = All(ydhost::kLayerNode).size();
    TXString name(c.name);
    reader.ActivateLevelLayer(name);
    EXPECT_EQ(name.GetStdString(), c.layer) << c.name;
    const ydhost::Object* layer = Named(c.layer);
    ASSERT_TRUE(layer) << c.name;
    EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), Handle(layer)) << c.name;
    ASSERT_TRUE(layer->tagged.count(kRevitLayerTag)) << c.name;
    void* value = nullptr;
    ASSERT_TRUE(gSDK->GetTaggedDataValue(Handle(layer), kRevitLayerTag, 1, 1, 0, &value)) << c.name;
    EXPECT_EQ(*static_cast<const char*>(value), '1') << c.name;
    EXPECT_EQ(All(ydhost::kLayerNode).size(), layersBefore + (c.made ? 1 : 0)) << c.name;
    // Every use is listed, a layer used again too.
    ASSERT_EQ(state.importLayerNames.GetSize(), ++names) << c.name;
    EXPECT_EQ(state.importLayerNames[state.importLayerNames.GetSize() - 1].GetStdString(), c.layer) << c.name;
  }
  EXPECT_FALSE(Named("Level 1")->tagged.count(kRevitLayerTag));
  // A name held by an object that is no layer gives no layer: the name
  // read back is empty, and that is listed.
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Level 9"));
  TXString held("Level 9");
  reader.ActivateLevelLayer(held);
  EXPECT_TRUE(held.IsEmpty());
  ASSERT_EQ(state.importLayerNames.GetSize(), ++names);
  EXPECT_TRUE(state.importLayerNames[names - 1].IsEmpty());
}

// A family file's layer, named like the file, is taken over by the first
// level: renamed, not a second layer, whether or not the import listed it
// and in a batch import too; another file's layer of that name is not.
TEST_F(RevitReaderBaseTest, TheFamilyLayerIsRenamedForTheFirstLevel) {
  struct Case {
    const char* path;
    const char* layer;
    bool listed, batch, takenOver;
  } cases[] = {
      {"C:\\Families\\Chair.rfa", "Chair", true, false, true},
      {"C:\\Families\\Other.rfa", "Chair2", true, false, false},
      {"C:\\Families\\Desk.rfa", "desk", false, false, true},  // case does not matter
      {"C:\\Families\\Lamp.rfa", "Lamp", true, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    CRevitFileImport import;
    import.fullPath = TXString(c.path);
    import.batchImport = c.batch;
    CRevitElement_Reader base;
    base.SetImportState(&import);
    TXString layerName(c.layer);
    KDObjectHandle family = JD_CreateLayer(gHostCallBack, layerName, 1);
    JD_SetActiveLayer(gHostCallBack, family);
    if (c.listed) import.importLayerNames.Append(layerName);
    const size_t layers = All(ydhost::kLayerNode).size();
    TXString level(("Level " + std::to_string(++n)).c_str());
    base.ActivateLevelLayer(level);
    EXPECT_EQ(JD_GetActiveLayer(gHostCallBack) == family, c.takenOver) << c.path;
    EXPECT_EQ(All(ydhost::kLayerNode).size(), layers + (c.takenOver ? 0 : 1)) << c.path;
    EXPECT_EQ(Named(layerName.GetStdString()) == nullptr, c.takenOver) << c.path;
    EXPECT_EQ(Handle(Named(level.GetStdString())) == family, c.takenOver) << c.path;
    EXPECT_TRUE(Named(level.GetStdString())) << c.path;  // chosen in a batch import too
  }
}

// The type data: the built-in fields in the family's order (an id listed
// twice written once more in its place, other ids skipped), "Cost" a real
// in millimetres; then one field per parameter element: yes/no as a
// Boolean, integers and doubles as reals times 304.8, texts as texts,
// other storage types and ids that open as no parameter none; captions cut
// to 63. A second call for the name changes nothing.
TEST_F(RevitReaderBaseTest, TypeDataHoldsTheBuiltInFieldsThenOneFieldPerParameter) {
  OdBmDatabasePtr db = Read(kFamilyModel);
  const OdBmFamily* family = OpenAs<OdBmFamily>(db, OdBmObjectId(50));
  ASSERT_TRUE(family);
  reader.ReadTypeParameters(*family, TXString("Chair _ Type B"));
  YDFC::YDObjects::YDRecordFormatObj format(TXString("Chair _ Type B"), 1);
  struct Field {
    const char* name;
    int16_t type;
    std::string text;
    double real;
  } const fields[] = {
      {"Manufacturer", kFieldText, "Yard Works", 0},
      {"Cost", kFieldReal, "", 2.5 * 304.8},
      {"Type Image", kFieldText, "chair.png", 0},
      {"Keynite", kFieldText, "23.40", 0},
      {"Model", kFieldText, "C-1", 0},
      {"Type Comments", kFieldText, "oak", 0},
      {"URL", kFieldText, "http://example.invalid", 0},
      {"Description", kFieldText, "A chair", 0},
      {"Assembly Code", kFieldText, "E2050", 0},
      {"Armrests", kFieldBoolean, "", 1},
      {"Legs", kFieldReal, "", 3 * 304.8},
      {"Seat Height", kFieldReal, "", 1.5 * 304.8},
      {"Finish", kFieldText, "walnut", 0},
      {"012345678901234567890123456789012345678901234567890123456789012", kFieldBoolean, "", 0},
  };
  ASSERT_EQ(format.GetFieldCount(), int64_t(std::size(fields)));
  for (size_t i = 0; i < std::size(fields); ++i) {
    const Field& f = fields[i];
    EXPECT_EQ(format.GetFieldName(int64_t(i)).GetStdString(), f.name) << i;
    EXPECT_EQ(format.GetFieldTypeByIndex(int64_t(i)), f.type) << f.name;
    if (f.type == kFieldText) EXPECT_EQ(format.GetFieldTextValueByIndex(int64_t(i)).GetStdString(), f.text) << f.name;
    if (f.type == kFieldReal) EXPECT_NEAR(format.GetFieldRealByIndex(int64_t(i)), f.real, 1e-9) << f.name;
    if (f.type == kFieldBoolean) EXPECT_EQ(format.GetFieldBoolByIndex(int64_t(i)), f.real != 0) << f.name;
  }
  ASSERT_EQ(state.createdSymbolNames.GetSize(), 1u);
  format.SetFieldTextValue(TXString("Model"), TXString("changed by hand"));
  reader.ReadTypeParameters(*family, TXString("CHAIR _ TYPE B"));
  EXPECT_EQ(format.GetFieldTextValue(TXString("Model")).GetStdString(), "changed by hand");
  EXPECT_EQ(state.createdSymbolNames.GetSize(), 1u);
}

// A family instance's definition carries the type data of the instance's
// family (its master symbol's), read from the family: what the family
// holds, not what its type gives of its own.
TEST_F(RevitReaderBaseTest, AnInstancesTypeDataAreItsFamilys) {
  const std::string path = WriteModel("familydata.rvt", R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "family": {"id": 50, "name": "Chair", "data": {"Manufacturer": "Family Works", "Cost": 2}},
    "familyTypes": [{"id": 30, "family": "Chair", "name": "Oak", "familyId": 50,
       "data": {"Manufacturer": "Type Works", "Model": "T-1"},
       "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
    "elements": [{"id": 260, "class": "FamilyInstance", "type": 30, "origin": [0, 0, 0], "level": 1}]})");
  ASSERT_TRUE(ImportPath(path));
  std::filesystem::remove(path);
  const ydhost::Object* data = Named("Chair _ Oak");
  ASSERT_TRUE(data);
  YDFC::YDObjects::YDRecordFormatObj format(Handle(data), 1);
  EXPECT_EQ(format.GetFieldTextValue(TXString("Manufacturer")).GetStdString(), "Family Works");
  EXPECT_NEAR(format.GetFieldReal(TXString("Cost")), 2 * 304.8, 1e-9);
  EXPECT_LT(format.GetFieldIndexUncached(TXString("Model")), 0);
}

// A type is named by its type-name parameter, whatever name the model
// keeps beside it: an empty one makes no definition and no type data, a
// single blank no definition but its type data.
TEST_F(RevitReaderBaseTest, AnInstanceIsNamedByItsTypesNameParameter) {
  const struct {
    const char *name, *parameter;
    const char* definition;  // null: none made
    const char* data;        // null: no format made
  } rows[] = {{"Oak", "", nullptr, nullptr},
              {"Oak", " ", nullptr, "Chair _  "},
              {"", "Pine", "Chair - Pine", "Chair _ Pine"},
              // A name beyond ASCII reaches the host as it was written.
              {"", "Kiefer \xC3\xA9 \xF0\x9D\x84\x9E", "Chair - Kiefer \xC3\xA9 \xF0\x9D\x84\x9E",
               "Chair _ Kiefer \xC3\xA9 \xF0\x9D\x84\x9E"}};
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(n);
    const size_t definitions = All(16).size();
    const std::string path = WriteModel("typename-" + std::to_string(n++) + ".rvt",
                                        std::string(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "familyTypes": [{"id": 30, "family": "Chair", "name": ")") + row.name + R"(",
         "builtIn": {"-1002001": ")" + row.parameter + R"("}, "data": {"Manufacturer": "Type Works"},
         "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
      "elements": [{"id": 260, "class": "FamilyInstance", "type": 30, "origin": [0, 0, 0], "level": 1}]})");
    ASSERT_TRUE(ImportPath(path));
    std::filesystem::remove(path);
    EXPECT_EQ(All(16).size(), definitions + (row.definition ? 1 : 0));
    EXPECT_FALSE(Named(std::string("Chair - ") + row.name));
    if (row.definition) {
      const ydhost::Object* definition = Named(row.definition);
      ASSERT_TRUE(definition);
      EXPECT_EQ(definition->type, 16);
    }
    if (row.data) {
      const ydhost::Object* data = Named(row.data);
      ASSERT_TRUE(data);
      EXPECT_EQ(YDFC::YDObjects::YDRecordFormatObj(Handle(data), 1).GetFieldTextValue(TXString("Manufacturer")).GetStdString(),
                "Type Works");
    } else {
      EXPECT_FALSE(Named(std::string("Chair _ ") + row.parameter));
    }
  }
}

// A type without a family has no type data to read: its instance still
// makes its definition and is placed, and no format is made for it.
TEST_F(RevitReaderBaseTest, ATypeWithoutAFamilyMakesNoTypeData) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "familyTypes": [{"id": 30, "family": "Chair", "name": "Oak", "data": {"Manufacturer": "Type Works"},
       "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
    "elements": [{"id": 260, "class": "FamilyInstance", "type": 30, "origin": [0, 0, 0], "level": 1}]})");
  ASSERT_TRUE(db);
  OpenAs<OdBmFamilySymbol>(db, OdBmObjectId(30))->familyId = OdBmObjectId();
  const OdBmFamilyInstance* instance = OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(260));
  ASSERT_TRUE(instance);
  auto* instances = static_cast<CRevitElement_Reader*>(instance->queryX(CRevitElement_Reader::desc()));
  ASSERT_TRUE(instances);
  instances->SetImportState(&state);
  const size_t symbols = All(15).size();
  EXPECT_FALSE(instances->ImportElement(*instance));
  const ydhost::Object* definition = Named("Chair - Oak");
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->type, 16);
  EXPECT_EQ(All(15).size(), symbols + 1);
  EXPECT_FALSE(Named("Chair _ Oak"));
  EXPECT_TRUE(state.inImportSymbol);
}

// A format the document has already: its fields keep their places and take
// the new values as defaults, the missing ones follow.
TEST_F(RevitReaderBaseTest, AnExistingFormatKeepsItsFieldsInPlace) {
  YDFC::YDObjects::YDRecordFormatObj old(TXString("Chair _ Type B"), 1);
  old.AddFieldText(TXString("Notes"), TXString("mine"));
  old.AddFieldText(TXString("Model"), TXString("old model"));
  old.AddFieldReal(TXString("Cost"), 1.0);
  OdBmDatabasePtr db = Read(kFamilyModel);
  reader.ReadTypeParameters(*OpenAs<OdBmFamily>(db, OdBmObjectId(50)), TXString("Chair _ Type B"));
  YDFC::YDObjects::YDRecordFormatObj format(TXString("Chair _ Type B"), 1);
  EXPECT_EQ(format.GetFieldName(0).GetStdString(), "Notes");
  EXPECT_EQ(format.GetFieldName(1).GetStdString(), "Model");
  EXPECT_EQ(format.GetFieldName(2).GetStdString(), "Cost");
  EXPECT_EQ(format.GetFieldName(3).GetStdString(), "Manufacturer");
  EXPECT_EQ(format.GetFieldTextValue(TXString("Notes")).GetStdString(), "mine");
  EXPECT_EQ(format.GetFieldTextValue(TXString("Model")).GetStdString(), "C-1");
  EXPECT_NEAR(format.GetFieldReal(TXString("Cost")), 2.5 * 304.8, 1e-9);
}

// A family without cells is the kit's invalid-index error, which leaves
// the reader.
TEST_F(RevitReaderBaseTest, AFamilyWithoutCellsIsTheKitsError) {
  std::string model = kFamilyModel;
  model.replace(model.find("\"current\": 1,"), 13, "\"current\": 1, \"noCells\": true,");
  OdBmDatabasePtr db = Read(model);
  try {
    reader.ReadTypeParameters(*OpenAs<OdBmFamily>(db, OdBmObjectId(50)), TXString("R"));
    FAIL() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
}

// The family's symbol definition: the file's stem (the host's free variant
// when another object holds it, " - i" when that is taken too), the type
// data record "<stem> _ <current type>" attached, both among the import's
// names, the definition completed and the symbol-geometry flag set; no
// record for a family without types.
TEST_F(RevitReaderBaseTest, AFamilyFileMakesItsSymbolDefinitionWithTypeData) {
  OdBmDatabasePtr db = Read(kFamilyModel);
  const OdBmElement* element = OpenAs<OdBmElement>(db, OdBmObjectId(200));
  struct Case {
    const char* path;
    std::vector<const char*> taken;
    bool ours;  // the name is this import's already
    const char* definition;
    const char* record;
  } cases[] = {
      {"C:\\f\\Chair.rfa", {}, false, "Chair", "Chair _ Type B"},
      {"C:\\f\\Desk.rfa", {"Desk"}, false, "Desk-1", "Desk-1 _ Type B"},
      {"C:\\f\\Lamp.rfa", {"Lamp"}, true, "Lamp - 1", "Lamp _ Type B"},
      {"C:\\f\\Sofa.rfa", {"Sofa _ Type B"}, false, "Sofa", "Sofa _ Type B_1"},
  };
  for (const Case& c : cases) {
    CRevitFileImport import;
    import.fullPath = TXString(c.path);
    CRevitElement_Reader base;
    base.SetImportState(&import);
    for (const char* t : c.taken) {
      JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString(t));
      if (c.ours) import.createdSymbolNames.Append(TXString(t));
    }
    KDObjectHandle definition = base.CreateFamilySymbol(*element);
    ASSERT_TRUE(definition) << c.path;
    const ydhost::Object* made = Named(c.definition);
    ASSERT_TRUE(made) << c.path;
    EXPECT_EQ(Handle(made), definition) << c.path;
    EXPECT_EQ(made->type, 16) << c.path;
    EXPECT_EQ(import.familyContainer, definition) << c.path;
    EXPECT_TRUE(import.GetSymbolGeometryFlag()) << c.path;
    const ydhost::Object* record = Named(c.record);
    ASSERT_TRUE(record) << c.path;
    bool attached = false;
    for (ydhost::ObjectId id : Doc().ListOf(made->id, ydhost::ListKind::Aux))
      if (const ydhost::Object* aux = Doc().Find(id)) attached = attached || aux->definition == record->id;
    EXPECT_TRUE(attached) << c.path;
    auto listed = [&](const char* n) {
      for (const TXString& name : import.createdSymbolNames)
        if (name == TXString(n)) return true;
      return false;
    };
    EXPECT_TRUE(listed(c.definition)) << c.path;
    EXPECT_TRUE(listed(c.record)) << c.path;
    EXPECT_GE(Recorded("CompleteSymbolDefinition"), 1u);
  }
  // No types: no record.
  std::string model = kFamilyModel;
  const std::string types = R"("types": [{"name": "Type A"}, {"name": "Type B"}])";
  model.replace(model.find(types), types.size(), R"("types": [])");
  OdBmDatabasePtr bare = Read(model);
  CRevitFileImport import;
  import.fullPath = TXString("Stool.rfa");
  CRevitElement_Reader base;
  base.SetImportState(&import);
  ASSERT_TRUE(base.CreateFamilySymbol(*OpenAs<OdBmElement>(bare, OdBmObjectId(200))));
  EXPECT_TRUE(Named("Stool"));
  EXPECT_FALSE(Named("Stool _ "));
  EXPECT_EQ(import.createdSymbolNames.GetSize(), 1u);
  // No free name for the definition: none is made, but the type data are
  // read and listed, the definition's (empty) name listed, and the
  // symbol-geometry flag set all the same.
  CRevitFileImport full;
  full.fullPath = TXString("C:\\f\\Bench.rfa");
  full.createdSymbolNames.Append(TXString("Bench"));
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Bench"));
  for (int i = 1; i <= kMaxNameSuffix; ++i)
    JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString(("Bench - " + std::to_string(i)).c_str()));
  CRevitElement_Reader none;
  none.SetImportState(&full);
  EXPECT_FALSE(none.CreateFamilySymbol(*element));
  EXPECT_FALSE(full.familyContainer);
  EXPECT_TRUE(Named("Bench _ Type B"));
  ASSERT_EQ(full.createdSymbolNames.GetSize(), 3u);
  EXPECT_EQ(full.createdSymbolNames[1].GetStdString(), "Bench _ Type B");
  EXPECT_TRUE(full.createdSymbolNames[2].IsEmpty());
  EXPECT_TRUE(full.GetSymbolGeometryFlag());
}

// A family file imported: one instance of the family's definition at the
// origin on the family's layer, the family's geometry gathered into the
// definition.
TEST_F(RevitReaderBaseTest, AFamilyImportPlacesItsSymbolAndGathersItsGeometry) {
  ASSERT_TRUE(Import("families/chair.rfa", SRevitImportOptions()));
  const ydhost::Object* layer = Named("chair");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->type, ydhost::kLayerNode);
  auto objects = Doc().ListOf(layer->id, ydhost::ListKind::Members);
  ASSERT_EQ(objects.size(), 1u);
  const ydhost::Object* placed = Doc().Find(objects[0]);
  ASSERT_EQ(placed->type, 15);
  EXPECT_NEAR(placed->location.x, 0, 1e-9);
  EXPECT_NEAR(placed->location.y, 0, 1e-9);
  const ydhost::Object* definition = Doc().Find(placed->definition);
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->type, 16);
  EXPECT_EQ(TXString(definition->name.c_str()).GetStdString(), "chair-1");
  EXPECT_FALSE(Members(definition).empty());
  const ydhost::Object* data = Named("chair-1 _ Type A");
  ASSERT_TRUE(data);
  YDFC::YDObjects::YDRecordFormatObj format(Handle(data), 1);
  EXPECT_EQ(format.GetFieldTextValue(TXString("Manufacturer")).GetStdString(), "Yard Works");
  EXPECT_NEAR(format.GetFieldReal(TXString("Cost")), 2.5 * 304.8, 1e-9);
}

// Definitions by name: a name this import made is the same definition; a
// taken one the host's free variant; with no variant left the series
// name-1 .. name-999, where a name of the series this import made is taken
// again; nothing at all free: null, the last name tried written back and
// recorded.
TEST_F(RevitReaderBaseTest, DefinitionsByNameRetryTheirSeries) {
  TXString door("Door");
  KDObjectHandle first = reader.GetOrCreateSymbolDefinition(door);
  ASSERT_TRUE(first);
  EXPECT_EQ(door.GetStdString(), "Door");
  TXString again("DOOR");
  EXPECT_EQ(reader.GetOrCreateSymbolDefinition(again), first);
  EXPECT_EQ(again.GetStdString(), "DOOR");
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Gate"));
  TXString gate("Gate");
  ASSERT_TRUE(reader.GetOrCreateSymbolDefinition(gate));
  EXPECT_EQ(gate.GetStdString(), "Gate-1");
  // Every name of "Hatch"'s series is another object's but one this import
  // made.
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Hatch"));
  KDObjectHandle ours = nullptr;
  for (int i = 1; i <= kMaxNameSuffix; ++i) {
    const TXString n(("Hatch-" + std::to_string(i)).c_str());
    if (i == 400) {
      ours = JD_CreateSymbolDefinition(gHostCallBack, n);
      state.readerDefinitionNames.Append(n);
    } else {
      JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), n);
    }
  }
  TXString hatch("Hatch");
  EXPECT_EQ(reader.GetOrCreateSymbolDefinition(hatch), ours);
  EXPECT_EQ(hatch.GetStdString(), "Hatch-400");
  // Now all taken.
  JD_SetObjectName(gHostCallBack, ours, TXString("Hatch-400 moved"));
  state.readerDefinitionNames.SetSize(state.readerDefinitionNames.GetSize() - 1);
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Hatch-400"));
  TXString none("Hatch");
  EXPECT_EQ(reader.GetOrCreateSymbolDefinition(none), nullptr);
  EXPECT_EQ(none.GetStdString(), "Hatch-999");
  EXPECT_EQ(state.readerDefinitionNames[state.readerDefinitionNames.GetSize() - 1].GetStdString(), "Hatch-999");
}

// A straight wall with its profile as the first loop of its extrusion
// helper (feet, in the wall's vertical plane; the wall runs from (0, 0) to
// (10, 0)).
OdBmSWall ProfiledWall(std::vector<OdBmGCurve> loop, bool helper = true, bool anyLoop = true) {
  OdBmSWall wall;
  wall.start = {0, 0, 0};
  wall.end = {10, 0, 0};
  if (!helper) {
    wall.fCellList.fCells.push_back(std::make_shared<OdBmFamilyParamsOrderCell>());
    return wall;
  }
  auto cell = std::make_shared<OdBmElementExtrusionHelper>();
  if (anyLoop) cell->curveLoops.push_back(OdBmCurveLoop{std::move(loop)});
  wall.fCellList.fCells.push_back(cell);
  return wall;
}
std::vector<OdBmGCurve> Lines(const std::vector<OdGePoint3d>& corners) {
  std::vector<OdBmGCurve> loop;
  for (size_t i = 0; i < corners.size(); ++i) {
    OdBmGCurve line;
    line.start = corners[i];
    line.end = corners[(i + 1) % corners.size()];
    loop.push_back(line);
  }
  return loop;
}

TEST_F(RevitReaderBaseTest, APlainProfileRunsAlongTheWallWithUprightEnds) {
  std::vector<OdBmGCurve> withArc = Lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}});
  withArc[2].kind = OdBmGCurve::kArc;
  struct Case {
    const char* name;
    OdBmSWall wall;
    bool plain;
  } cases[] = {
      {"rectangle", ProfiledWall(Lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}})), true},
      {"sloped top", ProfiledWall(Lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 8}})), true},
      {"gable", ProfiledWall(Lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 12}, {0, 0, 8}})), true},
      {"stepped bottom", ProfiledWall(Lines({{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {10, 0, 1}, {10, 0, 8}, {0, 0, 8}})), true},
      {"step inside the top", ProfiledWall(Lines({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {5, 0, 8}, {5, 0, 10}, {0, 0, 10}})),
       false},
      {"bottom runs back", ProfiledWall(Lines({{0, 0, 0}, {6, 0, 0}, {3, 0, 0.5}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}})),
       false},
      {"off the wall", ProfiledWall(Lines({{0, 0, 0}, {10, 0, 0}, {10, 1, 8}, {4, 0, 8}, {0, 0, 8}})), false},
      {"walk ends short of the end", ProfiledWall(Lines({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {6, 0, 8}, {6, 0, 9}})), true},
      {"with an arc", ProfiledWall(withArc), false},
      {"no extrusion helper", ProfiledWall({}, false), true},
      {"no loop", ProfiledWall({}, true, false), true},
      {"a loop without curves", ProfiledWall({}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(reader.IsPlainWallProfile(c.wall), c.plain) << c.name;
  OdBmSWall bare;
  EXPECT_THROW(reader.IsPlainWallProfile(bare), OdError_InvalidIndex);
}

// A door in a wall the wall reader cannot follow (a curve in its profile,
// or a profile walk that never reaches its end) is placed as a symbol; the
// wall is drawn. A door of a plain wall stands in the host wall. A
// curtain-wall mullion in a wall left to its geometry is a symbol too; in a
// plain wall it is drawn the generic way. An instance of no type in a wall
// left to its geometry has no type to make a symbol of: it is drawn where
// it stands, on the layer, and not into the definition of the instance read
// before it.
TEST_F(RevitReaderBaseTest, ADoorOfAWallLeftToItsGeometryIsStillPlaced) {
  const std::string types = R"("levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick", "layers": [{"width": 1}]}],
    "familyTypes": [{"id": 33, "kind": "mullion", "family": "Door", "name": "Single Mullion",
       "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]},
      {"id": 32, "family": "Door", "name": "Single",
       "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]},
      {"id": 34, "family": "Stool", "name": "Low",
       "shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,)";
  struct Case {
    const char* name;
    const char* profile;
    bool hostWall;
    int type = 32;
  } cases[] = {
      {"plain", R"("profile": [[0,0,0],[10,0,0],[10,0,8],[0,0,8]])", true},
      {"plain, a mullion", R"("profile": [[0,0,0],[10,0,0],[10,0,8],[0,0,8]])", true, 33},
      {"arc, a mullion", R"("profileCurves": [{"line": [[0,0,0],[10,0,0]]}, {"line": [[10,0,0],[10,0,8]]},
                  {"arc": {"center": [5,0,8], "radius": 5, "start": 0, "end": 3.141592653589793}},
                  {"line": [[0,0,8],[0,0,0]]}])", false, 33},
      {"arc", R"("profileCurves": [{"line": [[0,0,0],[10,0,0]]}, {"line": [[10,0,0],[10,0,8]]},
                  {"arc": {"center": [5,0,8], "radius": 5, "start": 0, "end": 3.141592653589793}},
                  {"line": [[0,0,8],[0,0,0]]}])", false},
      {"short walk", R"("profile": [[0,0,0],[3,0,0],[6,0,0],[6,0,8],[6,0,9]])", false},
      {"arc, no type", R"("profileCurves": [{"line": [[0,0,0],[10,0,0]]}, {"line": [[10,0,0],[10,0,8]]},
                  {"arc": {"center": [5,0,8], "radius": 5, "start": 0, "end": 3.141592653589793}},
                  {"line": [[0,0,8],[0,0,0]]}])", false, 0},
  };
  for (const Case& c : cases) {
    const std::string path = WriteModel(std::string(c.name) + ".rvt", std::string(R"({"format": "ydbim", "version": 2022, "kind": "project",)") +
        types + R"("elements": [{"id": 260, "class": "Wall", "start": [0, 0], "end": [10, 0], "height": 8, "width": 1,
          "wallType": 40, "level": 1, )" + c.profile + R"(},)" +
        (c.type ? std::string() : R"({"id": 259, "class": "FamilyInstance", "type": 34, "origin": [20, 5, 0], "level": 1},)") +
        (c.type ? R"({"id": 261, "class": "FamilyInstance", "type": )" + std::to_string(c.type) + ","
                : std::string(R"({"id": 262, "class": "FamilyInstance",)")) +
        R"( "origin": [3, 0, 0], "host": 260, "insert": "door", "level": 1}]})");
    // The doors standing on a layer as symbols of their own definition.
    auto doorsOnLayers = [&] {
      size_t doors = 0;
      for (const ydhost::Object* o : All(15)) {
        const ydhost::Object* d = Doc().Find(o->definition);
        const ydhost::Object* owner = Doc().Find(o->links.owner);
        if (d && owner && owner->type == ydhost::kLayerNode)
          doors += TXString(d->name.c_str()).GetStdString().rfind("Door - Single", 0) == 0 ? 1 : 0;
      }
      return doors;
    };
    const size_t walls = All(ydhost::kWallNode).size(), doors = doorsOnLayers();
    ASSERT_TRUE(ImportPath(path)) << c.name;
    EXPECT_EQ(All(ydhost::kWallNode).size(), walls + (c.hostWall ? 1 : 0)) << c.name;
    // The door: in the host wall, or a symbol of its own.
    EXPECT_EQ(doorsOnLayers(), doors + (c.hostWall || !c.type ? 0 : 1)) << c.name;
    if (!c.type) {
      // The untyped door's entity: the last one made, after the typed one's.
      const auto entities = Entities();
      ASSERT_FALSE(entities.empty()) << c.name;
      const ydhost::Object* entity = entities.back();
      EXPECT_EQ(Doc().Find(entity->links.owner)->type, ydhost::kLayerNode) << c.name;
    }
    std::filesystem::remove(path);
  }
}

// Styles: a curved wall gets the style of its type like a straight one,
// the style made once and listed among the import's names; a floor whose
// type is a wall type is the kit's class error, reported and ending the
// import.
TEST_F(RevitReaderBaseTest, CurvedWallsTakeTheirTypesStyleAndFloorsOnlyFloorTypes) {
  const std::string head = R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "materials": [{"id": 5, "name": "Red", "color": [255, 0, 0]}],
    "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick", "layers": [{"width": 0.5, "material": 5}, {"width": 0}]},
                  {"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [)";
  const std::string arcs = head + R"(
    {"id": 270, "class": "ArcWall", "level": 1, "center": [0, 0], "radius": 10, "startAngle": 0, "endAngle": 1.5, "width": 0.5, "height": 8, "wallType": 40},
    {"id": 271, "class": "Wall", "level": 1, "start": [20, 0], "end": [30, 0], "width": 0.5, "height": 8, "wallType": 40}]})";
  ASSERT_TRUE(ImportPath(WriteModel("arcs.rvt", arcs)));
  const ydhost::Object* style = Named("Brick");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->type, 127);
  ASSERT_EQ(All(ydhost::kRoundWallNode).size(), 1u);
  const int32_t index = gSDK->GetObjectInternalIndex(Handle(style));
  for (const ydhost::Object* wall : {All(ydhost::kRoundWallNode)[0], All(ydhost::kWallNode).back()}) {
    int32_t styleOfWall = 0;
    EXPECT_TRUE(gSDK->GetWallStyle(Handle(wall), styleOfWall));
    EXPECT_EQ(styleOfWall, index);
  }
  EXPECT_FALSE(Named("Brick-1"));
  // The import's own lists are emptied after it; the style stays.
  EXPECT_TRUE(Named("Brick"));
  EXPECT_TRUE(importer->State().createdSymbolNames.IsEmpty());
  const std::string wrong = head + R"(
    {"id": 280, "class": "Floor", "level": 1, "floorType": 40, "loops": [[[0,0],[30,0],[30,20],[0,20]]]}]})";
  EXPECT_FALSE(ImportPath(WriteModel("wrong.rvt", wrong)));
  ASSERT_FALSE(Alerts().empty());
  EXPECT_NE(Alerts().back().find(u"38"), std::u16string::npos);
}

// A floor's loops come from its first cell: a floor without one is the
// kit's invalid-index error, a first cell of another kind its class error.
TEST_F(RevitReaderBaseTest, AFloorIsReadFromItsFirstCell) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "hostTypes": [{"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 280, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]}]})");
  ASSERT_TRUE(db);
  const OdBmFloor* floor = OpenAs<OdBmFloor>(db, OdBmObjectId(280));
  ASSERT_TRUE(floor);
  ASSERT_FALSE(floor->getCellList().fCells.empty());
  EXPECT_EQ(floor->getCellList().getAt(0)->isA(), OdBmFloorExtrusionHelper::desc());
  CRvtFloor_Reader floors;
  floors.SetImportState(&state);
  OdBmFloor bare = *floor;
  bare.fCellList.fCells.clear();
  EXPECT_THROW(floors.ImportElement(bare), OdError_InvalidIndex);
  // The cell is taken before the steps are counted: a floor of three steps
  // without a cell is the kit's error too, not a floor left to geometry.
  ASSERT_FALSE(bare.geomSteps.forms.empty());
  bare.geomSteps.forms.resize(3, bare.geomSteps.forms.back());
  EXPECT_THROW(floors.ImportElement(bare), OdError_InvalidIndex);
  OdBmFloor other = *floor;
  other.fCellList.fCells.front() = std::make_shared<OdBmElementExtrusionHelper>();
  EXPECT_THROW(floors.ImportElement(other), OdError_NotThatKindOfClass);
  // A cell that holds no loop gives no outline: no slab.
  const size_t slabs = All(71).size();
  OdBmFloor loopless = *floor;
  loopless.fCellList.fCells.front() = std::make_shared<OdBmFloorExtrusionHelper>();
  EXPECT_FALSE(floors.ImportElement(loopless));
  EXPECT_EQ(All(71).size(), slabs);
}

// Without its bottom a floor is rebuilt only when the second of its form
// steps is a slab shape edit that is dormant.
TEST_F(RevitReaderBaseTest, AFloorWithoutItsBottomNeedsADormantShapeEdit) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "hostTypes": [{"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 280, "class": "Floor", "level": 1, "floorType": 42, "noBottom": true, "loops": [[[0,0],[30,0],[30,20],[0,20]]]}]})");
  ASSERT_TRUE(db);
  const OdBmFloor* floor = OpenAs<OdBmFloor>(db, OdBmObjectId(280));
  ASSERT_TRUE(floor);
  CRvtFloor_Reader floors;
  floors.SetImportState(&state);
  auto active = std::make_shared<OdBmSlabShapeEditGStep>();
  active->dormant = false;
  const struct {
    OdBmGStepPtr second;
    bool slab;
  } rows[] = {{std::make_shared<OdBmSlabShapeEditGStep>(), true}, {active, false}, {std::make_shared<OdBmGStep>(), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.second->isA()->name().toUtf8());
    OdBmFloor edited = *floor;
    ASSERT_EQ(edited.geomSteps.forms.size(), 2u);
    edited.geomSteps.forms[1] = row.second;
    const size_t slabs = All(71).size();
    EXPECT_EQ(floors.ImportElement(edited), row.slab);
    EXPECT_EQ(All(71).size(), slabs + (row.slab ? 1 : 0));
  }
}

// A floor layer's material is opened as a material element: a plain
// material in its place is the kit's class error, after the slab is made.
TEST_F(RevitReaderBaseTest, AFloorLayersMaterialIsAMaterialElement) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "materials": [{"id": 5, "name": "Red", "color": [255, 0, 0]}],
    "hostTypes": [{"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1, "material": 5}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 280, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]}]})");
  ASSERT_TRUE(db);
  const OdBmFloor* floor = OpenAs<OdBmFloor>(db, OdBmObjectId(280));
  ASSERT_TRUE(floor);
  CRvtFloor_Reader floors;
  floors.SetImportState(&state);
  const size_t slabs = All(71).size();
  EXPECT_TRUE(floors.ImportElement(*floor));
  auto* plain = new OdBmMaterial;
  plain->name = OdString("Plain");
  db->adopt(plain, 6);
  OpenAs<OdBmFloorAttributes>(db, OdBmObjectId(42))->layers[0].material = OdBmObjectId(6);
  EXPECT_THROW(floors.ImportElement(*floor), OdError_NotThatKindOfClass);
  EXPECT_EQ(All(71).size(), slabs + 2);
}

// The wall readers take a wall's level layer first, whatever the import
// state says, and a curved wall is converted whatever the view or the file:
// a curtain wall (straight by its type's class, curved by its family name)
// answers false on its level's layer; a curved wall converts in a family
// file too. A curved wall's opening leaves a marker named after its wall
// each time it is read (the name is taken the second time); an insert whose
// type the model lacks is left out, by both readers.
TEST_F(RevitReaderBaseTest, WallReadersTakeTheirLevelsLayerFirstAndConvertByTheWallAlone) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}, {"id": 2, "name": "Level 2", "elevation": 10}],
    "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick", "layers": [{"width": 0.5}]},
                  {"id": 41, "kind": "wall", "name": "Glass", "curtain": true}],
    "familyTypes": [{"id": 31, "family": "Door", "name": "915"}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 270, "class": "ArcWall", "level": 2, "center": [0, 0], "radius": 10, "startAngle": 0, "endAngle": 1.5,
     "width": 0.5, "height": 8, "wallType": 40},
    {"id": 271, "class": "ArcWall", "level": 2, "center": [40, 0], "radius": 10, "startAngle": 0, "endAngle": 1.5,
     "width": 0.5, "height": 8, "wallType": 40, "params": {"-1002002": "Curtain Wall"}},
    {"id": 272, "class": "Wall", "level": 1, "start": [0, 30], "end": [10, 30], "width": 0.5, "height": 8, "wallType": 41},
    {"id": 273, "class": "ArcWallOpening", "level": 2, "host": 270, "from": [1, 1], "to": [3, 5]},
    {"id": 274, "class": "Wall", "level": 1, "start": [0, 60], "end": [10, 60], "width": 0.5, "height": 8, "wallType": 40},
    {"id": 275, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [5, 60, 0], "host": 274, "insert": "door"},
    {"id": 276, "class": "ArcWall", "level": 1, "center": [80, 0], "radius": 10, "startAngle": 0, "endAngle": 1.5,
     "width": 0.5, "height": 8, "wallType": 40},
    {"id": 277, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [90, 0, 0], "host": 276, "insert": "door"}]})");
  ASSERT_TRUE(db);
  auto element = [&](int64_t id) -> const OdBmElement& { return *OpenAs<OdBmElement>(db, OdBmObjectId(id)); };
  auto activeLayer = [&]() {
    const ydhost::Object* layer = Doc().Get(JD_GetActiveLayer(gHostCallBack));
    return layer ? std::u16string(layer->name) : std::u16string();
  };
  CRvtArcWall_Reader arcs;
  CRvtSWall_Reader walls;
  CRvtArcWallRectOpening_Reader openings;
  for (CRevitElement_Reader* r : std::initializer_list<CRevitElement_Reader*>{&arcs, &walls, &openings})
    r->SetImportState(&state);
  // Neither "Native" nor a 3D view in the state.
  EXPECT_FALSE(openings.ImportElement(element(273)));
  EXPECT_FALSE(openings.ImportElement(element(273)));
  size_t markers = 0;
  for (const ydhost::Object* g : All(ydhost::kGroupNode)) markers += Doc().ListOf(g->id, ydhost::ListKind::Members).size() == 2;
  EXPECT_EQ(markers, 2u);
  EXPECT_TRUE(Named("10E"));
  EXPECT_FALSE(Named("10E-1"));
  // Inserts whose type the model lacks are left out.
  OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(275))->typeId = OdBmObjectId(999);
  OpenAs<OdBmFamilyInstance>(db, OdBmObjectId(277))->typeId = OdBmObjectId(999);
  EXPECT_TRUE(walls.ImportElement(element(274)));
  EXPECT_EQ(activeLayer(), u"Level 1");
  ASSERT_EQ(All(ydhost::kWallNode).size(), 1u);
  EXPECT_TRUE(All(ydhost::kWallNode)[0]->wall->breaks.empty());
  // Curtain walls, each on its level's layer.
  EXPECT_FALSE(arcs.ImportElement(element(271)));
  EXPECT_EQ(activeLayer(), u"Level 2");
  EXPECT_FALSE(walls.ImportElement(element(272)));
  EXPECT_EQ(activeLayer(), u"Level 1");
  EXPECT_EQ(All(ydhost::kWallNode).size(), 1u);
  EXPECT_TRUE(All(ydhost::kRoundWallNode).empty());
  EXPECT_TRUE(arcs.ImportElement(element(270)));
  EXPECT_EQ(All(ydhost::kRoundWallNode).size(), 1u);
  EXPECT_EQ(activeLayer(), u"Level 2");
  // A family file: the curved wall is made all the same.
  state.isFamilyFile = true;
  EXPECT_TRUE(arcs.ImportElement(element(276)));
  ASSERT_EQ(All(ydhost::kRoundWallNode).size(), 2u);
  EXPECT_TRUE(All(ydhost::kRoundWallNode)[1]->wall->breaks.empty());
  EXPECT_EQ(activeLayer(), u"Level 1");
}

// A straight wall's openings are the loops of its profile after the first,
// as its first cell, its extrusion helper, hands them out: a square loop
// after the wall's outline gives one extrusion in the hole group.
TEST_F(RevitReaderBaseTest, AWallsOpeningsAreItsProfilesLaterLoops) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick", "layers": [{"width": 0.5}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 290, "class": "Wall", "level": 1, "start": [0, 0], "end": [20, 0], "width": 0.5, "height": 10, "wallType": 40}]})");
  ASSERT_TRUE(db);
  OdBmSWall& wall = *OpenAs<OdBmSWall>(db, OdBmObjectId(290));
  auto loop = [](std::vector<OdGePoint3d> corners) {
    OdBmCurveLoop l;
    for (size_t i = 0; i < corners.size(); ++i) {
      OdBmGCurve line;
      line.start = corners[i];
      line.end = corners[(i + 1) % corners.size()];
      l.curves.push_back(line);
    }
    return l;
  };
  auto helper = std::make_shared<OdBmElementExtrusionHelper>();
  helper->curveLoops = {loop({{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {0, 0, 10}}),
                        loop({{5, 0, 2}, {8, 0, 2}, {8, 0, 6}, {5, 0, 6}})};
  wall.fCellList.fCells = {helper};
  CRvtSWall_Reader walls;
  walls.SetImportState(&state);
  EXPECT_TRUE(walls.ImportElement(wall));
  const ydhost::Object* group = Named("Wall Hole Group");
  ASSERT_TRUE(group);
  EXPECT_EQ(Members(group).size(), 1u);
  ASSERT_EQ(All(ydhost::kWallNode).size(), 1u);
  size_t holeBreaks = 0;
  for (const auto& b : All(ydhost::kWallNode)[0]->wall->breaks) holeBreaks += b.kind == 1;
  EXPECT_EQ(holeBreaks, 1u);
}

// A style the host refuses to make gives no name, and none is listed as
// the import's: the wall or floor is left without a style.
TEST_F(RevitReaderBaseTest, AStyleTheHostDoesNotMakeHasNoName) {
  OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "hostTypes": [{"id": 40, "kind": "wall", "name": "Brick", "layers": [{"width": 0.5}]},
                  {"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
    "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101, "elements": [
    {"id": 271, "class": "Wall", "level": 1, "start": [20, 0], "end": [30, 0], "width": 0.5, "height": 8, "wallType": 40},
    {"id": 280, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]}]})");
  ASSERT_TRUE(db);
  host.SDK().On<YDFC::SDKOps::CreateWallStyle>([](const TXString&) -> KDObjectHandle { return nullptr; });
  host.SDK().On<YDFC::SDKOps::CreateSlabStyle>([](const TXString&) -> KDObjectHandle { return nullptr; });
  EXPECT_TRUE(reader.MakeWallStyle(*OpenAs<OdBmSWall>(db, OdBmObjectId(271))).IsEmpty());
  EXPECT_TRUE(reader.MakeSlabStyle(*OpenAs<OdBmFloor>(db, OdBmObjectId(280))).IsEmpty());
  EXPECT_TRUE(state.createdSymbolNames.IsEmpty());
  EXPECT_FALSE(Named("Brick"));
}

}  // namespace

namespace {

// Each kit curve is read by the reader of its class: a line, an arc, an
// oval; a line off the plane z = 0 makes nothing.
TEST_F(RevitReaderBaseTest, EachKitCurveIsMadeByTheReaderOfItsClass) {
  state.optNative = true;
  // Curves are made on a sheet layer (type 2) only.
  KDObjectHandle design = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle sheet = JD_CreateLayer(gHostCallBack, TXString("Floor Plans-Curves"), 2);
  ASSERT_TRUE(sheet);
  JD_SetActiveLayer(gHostCallBack, sheet);
  auto make = [&](const OdBmGCurve& curve) -> const ydhost::Object* {
    auto* found = static_cast<CRevitElement_Reader*>(curve.queryX(CRevitElement_Reader::desc()));
    EXPECT_TRUE(found);
    if (!found) return nullptr;
    EXPECT_NE(found, OdBmObject::desc()->getX(CRevitElement_Reader::desc()));
    // The family's base makes nothing; each member its own object.
    OdBmElement plain;
    EXPECT_FALSE(found->ImportElement(plain));
    const size_t before = Doc().SlotCount();
    OdBmCurveElem element;
    element.isArc = curve.kind == OdBmGCurve::kArc;
    element.isEllipse = curve.kind == OdBmGCurve::kEllipse;
    element.isNurbs = curve.kind == OdBmGCurve::kNurbs;
    element.start = curve.start, element.end = curve.end, element.center = curve.center;
    element.radius = curve.radius, element.startAngle = curve.startAngle, element.endAngle = curve.endAngle;
    element.radiusX = curve.radiusX, element.radiusY = curve.radiusY, element.xDirection = curve.xDirection;
    element.degree = curve.degree, element.controlPoints = curve.controlPoints, element.knots = curve.knots;
    element.curveVisibility = curve.info.visibility;
    found->SetImportState(&state);
    EXPECT_TRUE(found->ImportElement(element));
    return Doc().SlotCount() > before ? Doc().Find(ydhost::ObjectId(Doc().SlotCount() - 1)) : nullptr;
  };
  OdBmGCurve line;
  line.start = {1, 2, 0};
  line.end = {4, 6, 0};
  const ydhost::Object* l = make(line);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->type, ydhost::kLineNode);
  ASSERT_EQ(l->verts.size(), 2u);
  EXPECT_NEAR(l->verts[1].pt.x, 4 * kFt, 1e-9);
  EXPECT_NEAR(l->verts[1].pt.y, 6 * kFt, 1e-9);
  OdBmGCurve raised = line;
  raised.end.z = 0.5;
  EXPECT_FALSE(make(raised));
  // A curve whose graphics are hidden, or one read on a design layer, makes
  // nothing and is still taken.
  OdBmGCurve hidden = line;
  hidden.info.visibility = 1;
  EXPECT_FALSE(make(hidden));
  if (design && design != sheet) {
    JD_SetActiveLayer(gHostCallBack, design);
    EXPECT_FALSE(make(line));
    JD_SetActiveLayer(gHostCallBack, sheet);
  }
  OdBmGCurve arc;
  arc.kind = OdBmGCurve::kArc;
  arc.radius = 2;
  arc.startAngle = 0;
  arc.endAngle = M_PI / 2;
  const ydhost::Object* a = make(arc);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->type, ydhost::kArcNode);
  EXPECT_NEAR(a->sweepAngle, 90, 1e-9);
  OdBmGCurve ellipse;
  ellipse.kind = OdBmGCurve::kEllipse;
  ellipse.radiusX = 2;
  ellipse.radiusY = 1;
  const ydhost::Object* e = make(ellipse);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, ydhost::kOvalNode);
  // A curve of no size is still made as its host object; only an ellipse
  // without a plan direction makes none.
  OdBmGCurve point = line;
  point.end = point.start;
  OdBmGCurve dot = arc;
  dot.radius = 0;
  OdBmGCurve still = arc;
  still.endAngle = still.startAngle;
  OdBmGCurve flat = ellipse;
  flat.radiusY = 0;
  const struct {
    const OdBmGCurve* curve;
    short type;
  } sizeless[] = {{&point, ydhost::kLineNode}, {&dot, ydhost::kArcNode}, {&still, ydhost::kArcNode},
                  {&flat, ydhost::kOvalNode}};
  for (const auto& row : sizeless) {
    const ydhost::Object* made = make(*row.curve);
    ASSERT_TRUE(made) << row.type;
    EXPECT_EQ(made->type, row.type);
  }
  OdBmGCurve aimless = ellipse;
  aimless.xDirection = {0, 0, 1};
  EXPECT_FALSE(make(aimless));
  // An ellipse tilted out of the plan: its oval stands about its centre,
  // along its x direction's plan part turned half round.
  OdBmGCurve tilted = ellipse;
  tilted.center = {3, 4, 0};
  tilted.xDirection = {M_SQRT1_2, 0, M_SQRT1_2};
  const ydhost::Object* t = make(tilted);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->type, ydhost::kOvalNode);
  EXPECT_NEAR((t->box.left + t->box.right) / 2, 3 * kFt, 1e-6);
  EXPECT_NEAR((t->box.top + t->box.bottom) / 2, 4 * kFt, 1e-6);
  EXPECT_NEAR(t->box.right - t->box.left, 4 * kFt, 1e-6);
  EXPECT_NEAR(t->box.top - t->box.bottom, 2 * kFt, 1e-6);
  EXPECT_NEAR(std::fabs(t->rotation), 180, 1e-9);
}

// A curve element is read through its curve driver: none answers false, a
// multiline's control data gives the curve used and control data of another
// kind is the kit's class error. A line drawn on a level's sketch plane
// makes the level's layer current (not in a batch, not for a reference
// plane); the line's colour is its line style's.
TEST_F(RevitReaderBaseTest, CurveElementsByTheirDriverSketchPlaneAndLineStyle) {
  KDObjectHandle sheet = JD_CreateLayer(gHostCallBack, TXString("Floor Plans-Lines"), 2);
  ASSERT_TRUE(sheet);
  const OdBmDatabasePtr db = Read(R"({"format": "ydbim", "version": 2022, "kind": "project",
    "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
    "lineStyles": [{"id": 7, "color": [255, 0, 0]}],
    "elements": [
      {"id": 300, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "lineStyle": 7},
      {"id": 301, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "noDriver": true},
      {"id": 302, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "multiline": {"line": [[2, 2, 0], [6, 2, 0]]}},
      {"id": 303, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "otherControlData": true},
      {"id": 304, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "sketchPlane": "Level 1"},
      {"id": 305, "class": "CurveElem", "line": [[0, 0, 0], [1, 0, 0]], "sketchPlane": "R"}]})");
  ASSERT_TRUE(db);
  auto* found = static_cast<CRevitElement_Reader*>(OdBmCurveElem::desc()->getX(CRevitElement_Reader::desc()));
  ASSERT_TRUE(found);
  CRevitElement_Reader& curves = *found;
  auto activeName = [&] { return Doc().Find(ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack)))->name; };
  struct Case {
    const char* name;
    int64_t id;
    bool batch;
    bool answer;
    double endX;           // of the line made, feet; 0: none made
    const char* layer;     // the layer current afterwards
  } cases[] = {
      {"line style", 300, false, true, 1, "Floor Plans-Lines"},
      {"no driver", 301, false, false, 0, "Floor Plans-Lines"},
      {"multiline", 302, false, true, 6, "Floor Plans-Lines"},
      {"level plane", 304, false, true, 0, "Level 1"},
      {"level plane, batch", 304, true, true, 1, "Floor Plans-Lines"},
      {"reference plane", 305, false, true, 1, "Floor Plans-Lines"},
  };
  for (const Case& c : cases) {
    JD_SetActiveLayer(gHostCallBack, sheet);
    state.batchImport = c.batch;
    curves.SetImportState(&state);
    const size_t lines = All(ydhost::kLineNode).size();
    const OdBmElement* element = OpenAs<OdBmElement>(db, OdBmObjectId(c.id));
    ASSERT_TRUE(element) << c.name;
    EXPECT_EQ(curves.ImportElement(*element), c.answer) << c.name;
    EXPECT_EQ(TXString(activeName().c_str()).GetStdString(), c.layer) << c.name;
    const auto made = All(ydhost::kLineNode);
    ASSERT_EQ(made.size(), lines + (c.endX > 0 ? 1 : 0)) << c.name;
    if (c.endX > 0) {
      ASSERT_EQ(made.back()->verts.size(), 2u) << c.name;
      EXPECT_NEAR(made.back()->verts[1].pt.x, c.endX * kFt, 1e-9) << c.name;
    }
  }
  state.batchImport = false;
  // The line style's colour as pen foreground and fill background.
  JD_SetActiveLayer(gHostCallBack, sheet);
  ASSERT_TRUE(curves.ImportElement(*OpenAs<OdBmElement>(db, OdBmObjectId(300))));
  ColorRecord colours{};
  JD_GetColors(gHostCallBack, ydhost::Document::HandleOf(All(ydhost::kLineNode).back()->id), &colours);
  const uint16_t red = uint16_t(YDFC::Tools::CRGBColor(255, 0, 0).GetColorIndex(true));
  EXPECT_EQ(colours.penFore, red);
  EXPECT_EQ(colours.fillBack, red);
  EXPECT_NE(colours.penBack, red);
  EXPECT_THROW(curves.ImportElement(*OpenAs<OdBmElement>(db, OdBmObjectId(303))), OdError_NotThatKindOfClass);
}

}  // namespace
