// The import through the host stand-in in this process: a model with a plan
// and a 3D view gives its layers, native walls and entities of meshes with
// textures where the model puts them; names that collide get the next free
// one; an unsupported version and a kit error each give their alert.
#include "RevitTestFixture.h"
#include "KitObjects.h"

#include <gtest/gtest.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include <set>
#include <tuple>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostRequestArgs.h"
#include "HostRoutines.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "HostTessellation.h"
#include "revitimport/RevitExporter.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitImportOptionsDlg.h"
#include "revitimport/RevitProgress.h"
#include "revitimport/RevitScriptFunctions.h"
#include "revitimport/RevitService.h"
#include "revitimport/RevitView.h"
#include "ydhost/Choosers.h"
#include "ydhost/Clock.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"
#include "ydhost/Slabs.h"
#include "ydhost/UI.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "RevitImport"; }

namespace {

using namespace RevitImport;
using namespace revittest;

// A model with two 3D views: each element goes into the document once,
// through the first view that shows it.
TEST_F(RevitImportTest, AnElementShownInTwo3DViewsIsImportedOnce) {
  std::ifstream in(Data("house.rvt"));
  std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string view = R"({"id": 101, "name": "{3D}", "kind": "3d"})";
  ASSERT_NE(model.find(view), std::string::npos);
  model.replace(model.find(view), view.size(), view + R"(, {"id": 102, "name": "South", "kind": "3d"})");
  const std::string path = (std::filesystem::temp_directory_path() / "revit-two-3d-views.rvt").string();
  std::ofstream(path) << model;
  CRevitImporter importer;
  SRevitImportOptions options = All3D2D(true);
  ASSERT_TRUE(ImportWith(importer, path, &options));
  EXPECT_EQ(All(ydhost::kWallNode).size(), 2u);
  // The table type's geometry (in its definition) and the tetrahedron's,
  // each drawn once.
  EXPECT_EQ(Entities().size(), 2u);
  std::filesystem::remove(path);
}

TEST_F(RevitImportTest, PlanAnd3DViewGiveLayersWallsAndEntities) {
  ASSERT_TRUE(Import("house.rvt", All3D2D(true)));
  // The plan view goes on a sheet layer of its own; the level layers of the
  // 3D view carry the import's tag. Only the readers of walls, floors and
  // the like choose their level's layer: the tetrahedron on level 2 has no
  // reader of its own and is drawn on the layer current when it comes.
  const ydhost::Object* sheet = Named("Floor Plans-Level 1");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->layer->layerType, 2);
  EXPECT_FALSE(Named("Level 2"));
  for (const char* name : {"Level 1"}) {
    const ydhost::Object* layer = Named(name);
    ASSERT_TRUE(layer) << name;
    EXPECT_EQ(layer->type, ydhost::kLayerNode);
    ASSERT_TRUE(layer->tagged.count(kRevitLayerTag)) << name;
    // One value of data type 1 and id 1: the character '1'.
    const ydhost::TaggedArray& marker = layer->tagged.at(kRevitLayerTag);
    ASSERT_EQ(marker.items.size(), 1u) << name;
    EXPECT_EQ(marker.items.begin()->first, 1) << name;
    EXPECT_EQ(marker.items.begin()->second.dataType, 1) << name;
    ASSERT_FALSE(marker.items.begin()->second.bytes.empty()) << name;
    EXPECT_EQ(marker.items.begin()->second.bytes[0], 0x31) << name;
  }
  // Two native walls, in millimetres, 0.8 ft thick.
  auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_NEAR(walls[0]->verts[1].pt.x, 30 * kFt, 1e-9);
  EXPECT_NEAR(walls[1]->verts[1].pt.y, 20 * kFt, 1e-9);
  EXPECT_NEAR(walls[0]->wall->thickness, 0.8 * kFt, 1e-9);
  EXPECT_EQ(Doc().Find(walls[0]->links.owner), Named("Level 1"));
  EXPECT_DOUBLE_EQ(walls[0]->wall->heights[0], 10 * kFt);  // start top
  EXPECT_DOUBLE_EQ(walls[0]->wall->heights[1], 0);        // start bottom
  // The curved wall: a round wall from (0, 20) to (0, 0) ft through
  // (-10, 10), the arc of radius 10 about (0, 10).
  auto round = All(89);
  ASSERT_EQ(round.size(), 1u);
  EXPECT_NEAR(round[0]->verts[0].pt.x, 0, 1e-9);
  EXPECT_NEAR(round[0]->verts[0].pt.y, 20 * kFt, 1e-9);
  EXPECT_NEAR(round[0]->verts[1].pt.y, 0, 1e-9);
  EXPECT_NEAR(round[0]->wall->through.x, -10 * kFt, 1e-9);
  EXPECT_NEAR(round[0]->wall->through.y, 10 * kFt, 1e-9);
  EXPECT_DOUBLE_EQ(round[0]->wall->heights[0], 10 * kFt);
  // The floor in 3D: a slab over 0 to 30 x 20 ft, its top at the level and
  // one component of its thickness (1 ft).
  WorldPt3 low, high;
  std::vector<const ydhost::Object*> slabs;
  for (const ydhost::Object* o : All(71))
    if (ydhost::IsSlab(Doc(), *o)) slabs.push_back(o);
  ASSERT_EQ(slabs.size(), 1u);
  std::vector<WorldPt3> top, bottom;
  ASSERT_TRUE(ydhost::SlabOutlines3D(Doc(), *slabs[0], top, bottom));
  // Both ends of each of the four sides: every corner twice, but the
  // first's second, the closing point the host drops.
  ASSERT_EQ(top.size(), 7u);
  EXPECT_NEAR(top[3].x, 30 * kFt, 1e-9);
  EXPECT_NEAR(top[3].y, 20 * kFt, 1e-9);
  EXPECT_NEAR(top[0].z, 0, 1e-9);
  EXPECT_NEAR(bottom[0].z, -kFt, 1e-9);
  EXPECT_EQ(Doc().Find(slabs[0]->links.owner), Named("Level 1"));
  // The tables: one definition of their family type, filled once with the
  // type's geometry in its own coordinates, and a symbol per instance in
  // the 3D view; the first turned 30 degrees about its origin (15, 10) ft, so that
  // the type's corner (2, 1) lands at (15 + 2 cos 30 - sin 30, 10 + 2 sin 30
  // + cos 30) ft.
  const ydhost::Object* table = Named("Table - Table 1200");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->type, 16);
  auto parts = Members(table);
  ASSERT_EQ(parts.size(), 1u);
  const ydhost::MeshData* tableMesh = ydhost::MeshOf(*parts[0]);
  ASSERT_TRUE(tableMesh);
  EXPECT_EQ(tableMesh->vertices.size(), 36u);  // six sides of two triangles, three vertices each
  // In the instance's timber: its texture on the faces.
  ASSERT_FALSE(tableMesh->parts.empty());
  EXPECT_NE(tableMesh->parts.back(), 0);
  // The type's data as a record format, a record of it on the definition.
  const ydhost::Object* data = Named("Table _ Table 1200");
  ASSERT_TRUE(data);
  bool recordOnDefinition = false;
  for (ydhost::ObjectId id : Doc().ListOf(table->id, ydhost::ListKind::Aux))
    if (const ydhost::Object* aux = Doc().Find(id)) recordOnDefinition = recordOnDefinition || aux->definition == data->id;
  EXPECT_TRUE(recordOnDefinition);
  std::vector<const ydhost::Object*> placed;
  for (const ydhost::Object* o : All(15))
    if (o->definition == table->id) placed.push_back(o);
  ASSERT_EQ(placed.size(), 2u);  // two tables in 3D; the plan is drawn without readers
  const ydhost::Object* turned = placed[0];
  EXPECT_NEAR(turned->location.x, 15 * kFt, 1e-9);
  EXPECT_NEAR(turned->location.y, 10 * kFt, 1e-9);
  EXPECT_NEAR(turned->rotation, 30, 1e-9);
  const WorldPt3* corner = nullptr;
  for (const WorldPt3& v : tableMesh->vertices)
    if (std::fabs(v.x - 2 * kFt) < 1e-9 && std::fabs(v.y - kFt) < 1e-9 && v.z > 0) corner = &v;
  ASSERT_TRUE(corner);
  double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), a = turned->rotation * M_PI / 180;
  EXPECT_NEAR(turned->location.x + corner->x * std::cos(a) - corner->y * std::sin(a), (15 + 2 * c - s) * kFt, 1e-6);
  EXPECT_NEAR(turned->location.y + corner->x * std::sin(a) + corner->y * std::cos(a), (10 + 2 * s + c) * kFt, 1e-6);
  EXPECT_NEAR(corner->z, 2.5 * kFt, 1e-9);
  EXPECT_NEAR(placed[1]->location.x, 6 * kFt, 1e-9);
  EXPECT_NEAR(placed[1]->rotation, 0, 1e-9);
  // Two entities, no more: the table type's geometry, drawn into its
  // definition for the first table only, and the generic element on level
  // 2 (10 ft up); the walls are native in 3D, the plan makes none, and the
  // text and the dimension none either.
  const auto entities = Entities();
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(Doc().Find(entities[0]->links.owner), table);
  const ydhost::Object* generic = entities[1];  // not on the plan's level
  Bounds(generic, low, high);
  EXPECT_NEAR(high.z, 15 * kFt, 1e-9);
  EXPECT_NEAR(low.z, 10 * kFt, 1e-9);
  EXPECT_EQ(Doc().Find(generic->links.owner), Named("Level 1"));  // the layer current when it came
  // Materials became textures; the glass mesh uses its texture.
  for (const char* texture : {"Concrete", "Timber", "Glass"}) EXPECT_TRUE(Named(texture)) << texture;
  // Concrete's asset names an image beside the model: its texture shows it.
  bool imageFound = false;
  for (const ydhost::Object* image : All(ydhost::kImageNode)) {
    ydhost::ImageInfo info;
    if (ydhost::ImageOf(*image, info) && info.file.find("concrete.png") != std::string::npos)
      imageFound = info.width == 8 && info.height == 8;
  }
  EXPECT_TRUE(imageFound);
  const ydhost::MeshData* glass = ydhost::MeshOf(*Members(generic).at(0));
  ASSERT_TRUE(glass);
  ASSERT_FALSE(glass->parts.empty());
  EXPECT_NE(glass->parts.back(), 0);
  // In the plan, drawn without readers: the walls' outlines as polygons
  // loose in the plan's drawing (no entity), the text note as the kit
  // draws it, raised by its height, the model line and the arc as the kit's
  // polygons of their points; the dimension swallowed.
  auto planPolygons = All(ydhost::kPolygonNode);
  auto outline = std::find_if(planPolygons.begin(), planPolygons.end(), [](const ydhost::Object* p) {
    return p->verts.size() == 4 && std::fabs(p->verts[0].pt.y + 0.4 * kFt) < 1e-9;
  });
  ASSERT_NE(outline, planPolygons.end());
  // Gathered with the rest of the plan's drawing into the annotations of
  // the sheet's viewport.
  const ydhost::Object* up = *outline;
  std::vector<int16_t> chain;
  while (up && up->type != ydhost::kLayerNode) up = Doc().Find(up->links.owner), chain.push_back(up ? up->type : 0);
  EXPECT_EQ(chain, (std::vector<int16_t>{ydhost::kGroupNode, ydhost::kGroupNode, 122, ydhost::kLayerNode}));
  EXPECT_EQ(up, sheet);
  // The text note as a native text where it stands (read in 3D), turned 30
  // degrees to its base direction, 0.02 sheet feet as points, justified by
  // the first matching flags (0x80 before 0x100: 2; 0x400: 3), italic set
  // last; and the plan's text of it, its insertion point raised by its
  // height.
  auto texts = All(ydhost::kTextNode);
  ASSERT_EQ(texts.size(), 2u);
  const ydhost::Object* native = texts[0]->location.y < texts[1]->location.y ? texts[0] : texts[1];
  const ydhost::Object* plan = native == texts[0] ? texts[1] : texts[0];
  const ydhost::TextData& note = *native->text;
  EXPECT_EQ(note.chars, u"Ground floor");
  EXPECT_NEAR(native->location.x, 2 * kFt, 1e-9);
  EXPECT_NEAR(native->location.y, 22 * kFt, 1e-9);
  EXPECT_NEAR(note.angle, 30, 1e-9);
  EXPECT_NEAR(note.runs.at(0).size, 0.02 * kFt * 1.378, 1e-9);
  EXPECT_EQ(note.runs.at(0).style, 2);
  EXPECT_EQ(note.justification, 2);
  EXPECT_EQ(note.verticalAlignment, 3);
  EXPECT_EQ(plan->text->chars, u"Ground floor");
  EXPECT_NEAR(plan->location.y, 22.02 * kFt, 1e-9);
  // The model line and the quarter arc of radius 3 about (30, 0): the 3D
  // view reads them on their level's layer, where no curve is made; the
  // plan draws their points.
  EXPECT_TRUE(All(ydhost::kLineNode).empty());
  EXPECT_TRUE(All(ydhost::kArcNode).empty());
  auto line = std::find_if(planPolygons.begin(), planPolygons.end(), [](const ydhost::Object* p) {
    return p->verts.size() == 2 && std::fabs(p->verts[0].pt.x - 2 * kFt) < 1e-9 &&
           std::fabs(p->verts[0].pt.y + 3 * kFt) < 1e-9 && std::fabs(p->verts[1].pt.x - 28 * kFt) < 1e-9;
  });
  EXPECT_NE(line, planPolygons.end());
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(RevitImportTest, WithoutNativeWallsAreMeshes) {
  SRevitImportOptions o;  // defaults: the model through a 3D view of its own
  o.native = false;
  ASSERT_TRUE(Import("house.rvt", o));
  EXPECT_TRUE(All(ydhost::kWallNode).empty());
  EXPECT_FALSE(Named("Level 1-1"));  // no plan layer: the level keeps its name
  WorldPt3 low, high;
  Bounds(Entities().at(1), low, high);  // the floor's entity, then the first wall's
  EXPECT_NEAR(low.y, -0.4 * kFt, 1e-9);
  EXPECT_NEAR(high.y, 0.4 * kFt, 1e-9);
  EXPECT_NEAR(high.x, 30 * kFt, 1e-9);
  EXPECT_NEAR(high.z, 10 * kFt, 1e-9);
  EXPECT_NEAR(low.z, 0, 1e-9);
}

// An import without options takes the default set: the model through a 3D
// view of its own, its geometry as meshes (neither 3D polygons nor solids),
// textures and native objects on.
TEST_F(RevitImportTest, AnImportWithoutOptionsTakesTheDefaultSet) {
  CRevitImporter importer;
  ASSERT_TRUE(ImportWith(importer, Data("house.rvt"), nullptr));
  // ("3D Model" the driver turns into the 3D view it makes for the model.)
  const CRevitFileImport& s = importer.State();
  EXPECT_FALSE(s.optAll3D2D);
  const bool taken[] = {s.opt3DPolygons, s.optSolids, s.optMeshes, s.optTextures, s.optNative};
  const bool defaults[] = {false, false, true, true, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(taken[i], defaults[i]) << "option " << i + 3;
  // The service's option record as made holds the same set.
  const Yardlow::Filing::SImportRevitFlags made;
  CRevitImporter withRecord;
  ASSERT_TRUE(withRecord.ImportFileWithOptions(FileOf(Data("house.rvt")).Get(), &made));
  const CRevitFileImport& r = withRecord.State();
  const bool recorded[] = {r.opt3DPolygons, r.optSolids, r.optMeshes, r.optTextures, r.optNative};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(recorded[i], defaults[i]) << "recorded option " << i + 3;
}

// A fresh file import: white, no texture, no walls, every option and flag
// off; the batch counts go back to 0.
TEST_F(RevitImportTest, AFreshFileImportHasEverythingOff) {
  CRevitFileImport s;
  const YDFC::Tools::CRGBColor c = s.GetCurrentColor();
  EXPECT_EQ(c, YDFC::Tools::CRGBColor(255, 255, 255));
  // Setting copies the three components and answers the current colour.
  YDFC::Tools::CRGBColor& current = s.SetCurrentColor(YDFC::Tools::CRGBColor(10, 20, 30));
  EXPECT_EQ(current, YDFC::Tools::CRGBColor(10, 20, 30));
  EXPECT_EQ(&s.SetCurrentColor(c), &current);
  EXPECT_EQ(s.GetCurrentColor(), c);
  EXPECT_TRUE(s.drawnElements.empty());
  EXPECT_FALSE(s.GetCurrentTexture());
  EXPECT_TRUE(s.createdWalls.IsEmpty());
  EXPECT_TRUE(s.convertedWallElements.empty());
  EXPECT_TRUE(s.fileName.IsEmpty());
  const bool flags[] = {s.optActiveView, s.opt3DModel,  s.optAll3D2D,  s.opt3DPolygons,      s.optSolids,
                        s.optMeshes,     s.optTextures, s.optNative,   s.is3DView,           s.isFamilyFile,
                        s.familyInstancePending,        s.batchImport, s.versionPartlySupported, s.GetSymbolGeometryFlag(),
                        s.vectorising};
  for (size_t i = 0; i < std::size(flags); ++i) EXPECT_FALSE(flags[i]) << "flag " << i;
  s.batchExamined = 3, s.batchSuccessful = 2, s.batchNotRfa = 1, s.batchFailed = 1;
  EXPECT_EQ(s.ResetBatchCounters(), 0);
  EXPECT_EQ(s.batchExamined + s.batchSuccessful + s.batchNotRfa + s.batchFailed, 0u);
  // The import operation writes the file's name with its extension.
  CRevitImporter importer;
  SRevitImportOptions options;
  ASSERT_TRUE(ImportWith(importer, Data("house.rvt"), &options));
  EXPECT_EQ(importer.State().fileName, TXString("house.rvt"));
}

TEST_F(RevitImportTest, NamesThatAreTakenGetTheNextFreeOne) {
  JD_CreateLayer(gHostCallBack, TXString("Level 1"), 1);
  JD_CreateLayer(gHostCallBack, TXString("Level 1-1"), 1);
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Glass"));
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  const ydhost::Object* layer = Named("Level 1-2");
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->tagged.count(kRevitLayerTag));
  EXPECT_FALSE(Named("Level 1")->tagged.count(kRevitLayerTag));
  // A texture whose name another object holds: the host reports it taken,
  // and the name gets "-1".
  ASSERT_TRUE(Named("Glass-1"));
  EXPECT_EQ(Named("Glass-1")->type, 97);
  EXPECT_FALSE(Named("Glass - 1"));
  // The series ends at -999: then no name at all rather than a taken one.
  auto taken = [](const TXString& n) { return n != TXString("a-999"); };
  EXPECT_EQ(FirstFreeName(TXString("a"), taken), TXString("a-999"));
  EXPECT_TRUE(FirstFreeName(TXString("a"), [](const TXString&) { return true; }).IsEmpty());
}

// Every name of a family type's series taken: the tables are drawn as
// geometry, no definition is made under a taken name; one name free: the
// host's suggestion is taken.
TEST_F(RevitImportTest, FamilyTypeNamesUsedUp) {
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Table - Table 1200"));
  for (int i = 1; i <= 999; ++i)
    if (i != 998)
      JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack),
                       TXString(("Table - Table 1200-" + std::to_string(i)).c_str()));
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  EXPECT_EQ(Named("Table - Table 1200-998")->type, 16);  // the one left
  const ydhost::Object* last = Doc().Find(Doc().FindNamed(u"Table - Table 1200-999"));
  ASSERT_TRUE(last);
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("x"));
  CRevitFileImport state;
  // All taken now: the host has no variant, and its empty answer is the result.
  EXPECT_TRUE(state.GetUniqueName(TXString("Table - Table 1200")).IsEmpty());
  EXPECT_EQ(state.GetUniqueName(TXString("Free name")), TXString("Free name"));
  EXPECT_EQ(state.GetUniqueName(TXString("x")), TXString("x-1"));
  // The host reports a name a class holds as taken, as it does an object's.
  Doc().NewClass(u"Furniture");
  EXPECT_EQ(state.GetUniqueName(TXString("Furniture")), TXString("Furniture-1"));
  // A name this import made comes back unchanged, compared without case.
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("DOOR"));
  EXPECT_EQ(state.GetUniqueName(TXString("DOOR")), TXString("DOOR-1"));
  state.createdSymbolNames.Append(TXString("Door"));
  EXPECT_EQ(state.GetUniqueName(TXString("DOOR")), TXString("DOOR"));
}

// A kit shut down and started again finds its readers again: walls are
// native after the restart too.
// The kit is started by the script library's creation and shut down by its
// destruction, readers and all; a second library starts it again.
TEST_F(RevitImportTest, TheKitGoesWithTheScriptLibrary) {
  CRevitServices::Stop();
  for (int round = 0; round < 2; ++round) {
    ASSERT_FALSE(CRevitServices::IsStarted());
    auto* library = new CExtRevitImpInit(gHostCallBack);
    EXPECT_TRUE(CRevitServices::IsStarted());
    EXPECT_TRUE(RvtProtocolExtension::IsInitialized());
    EXPECT_TRUE(odrxIsInitialized());
    delete library;
    EXPECT_FALSE(CRevitServices::IsStarted());
    EXPECT_FALSE(RvtProtocolExtension::IsInitialized());
    EXPECT_FALSE(odrxIsInitialized());
  }
  // Neither an import nor an export starts the kit itself.
  Import("house.rvt", SRevitImportOptions());
  EXPECT_FALSE(CRevitServices::IsStarted());
  CRevitExporter().ExportToFile(FileOf((std::filesystem::temp_directory_path() / "m-kit-stopped.rvt").string()).Get());
  EXPECT_FALSE(CRevitServices::IsStarted());
  EXPECT_FALSE(odrxIsInitialized());
  CRevitServices::Start();
}

// One services object carries both sides of the kit: the system side the
// run-time was started on, the host side that reads files. Modules load
// with their silent flags and keep no reference of the start-up's; a
// character a font lacks is drawn in no other font.
TEST_F(RevitImportTest, KitStartUpRunsOnTheModulesOneServicesObject) {
  ASSERT_TRUE(CRevitServices::Start());
  EXPECT_EQ(odrxSystemServices(), &CRevitServices::SystemServices());
  EXPECT_EQ(dynamic_cast<ExSystemServices*>(&CRevitServices::HostServices()), &CRevitServices::SystemServices());
  const struct {
    const char* module;
    bool silent;
  } modules[] = {{"TB_Base", true}, {"TB_Loader", false}, {"TB_ExLabelUtils", true}};
  for (const auto& m : modules) {
    OdRxModule* loaded = odrxDynamicLinker()->loadedModule(m.module);
    ASSERT_TRUE(loaded) << m.module;
    EXPECT_EQ(loaded->numRefs(), 1) << m.module;  // the linker's own, no other
    EXPECT_EQ(odrxDynamicLinker()->loadedSilently(m.module), m.silent) << m.module;
  }
  bool isShx = true;
  const OdGiTextStyle style(OdString("Sans"));
  EXPECT_EQ(OdBmLoaderHostAppServices().getSubstituteFontByChar(style, u'x', isShx).toUtf8(), "Sans");
  EXPECT_EQ(CRevitServices::HostServices().getSubstituteFontByChar(style, u'x', isShx).toUtf8(), "");
}

// A start-up that fails at the label module: one alert with the kit's
// description, the remaining steps skipped, the library made all the same;
// its destruction still shuts graphics and run-time down, once each. A
// second library runs the whole start-up again.
TEST_F(RevitImportTest, KitStartUpFailureIsShownAndShutDownStillRuns) {
  CRevitServices::Stop();
  odrxDynamicLinker()->setAvailable("TB_ExLabelUtils", false);
  auto* library = new CExtRevitImpInit(gHostCallBack);
  odrxDynamicLinker()->setAvailable("TB_ExLabelUtils", true);
  const auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind(u"\nTeigha(R) BIM Error: ", 0), 0u);
  EXPECT_NE(alerts[0].find(u"TB_ExLabelUtils"), std::u16string::npos);
  EXPECT_FALSE(CRevitServices::IsStarted());
  EXPECT_FALSE(RvtProtocolExtension::IsInitialized());
  EXPECT_TRUE(odrxIsInitialized());  // the steps before the failure stand
  const int rxDowns = odrxUninitializeCount(), gsDowns = odgsUninitializeCount();
  delete library;
  EXPECT_EQ(odrxUninitializeCount(), rxDowns + 1);
  EXPECT_EQ(odgsUninitializeCount(), gsDowns + 1);
  EXPECT_FALSE(odrxIsInitialized());

  auto* first = new CExtRevitImpInit(gHostCallBack);
  odbmSetLabelUtilsFolder(OdString());
  auto* second = new CExtRevitImpInit(gHostCallBack);
  EXPECT_FALSE(odbmLabelUtilsFolder().isEmpty());  // the second ran the sequence again
  EXPECT_TRUE(RvtProtocolExtension::IsInitialized());
  delete second;
  delete first;
}

// The routine set is a second factory of the import/export service: it
// registers the service, makes it only for the service's identifier and
// deletes only what is given with that identifier.
TEST_F(RevitImportTest, RoutineSetMakesAndReleasesTheService) {
  struct Probe : YCOMImpl<IYDUnknown> {
    bool* gone;
    explicit Probe(bool* g) : gone(g) {}
    ~Probe() override { *gone = true; }
  };
  const YDIID service = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");
  const YDIID other = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  // A second module of its own, which brings no kind.
  auto bare = +[](int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
    ModuleInit(block);
    return 0;
  };
  ydhost::Module* own = host.Attach("routineset", bare, &plugin_module_ver, &plugin_module_deinit);
  CRevitImportRoutines routines;
  EXPECT_EQ(routines.RegisterProviders(own), 0);
  ASSERT_EQ(own->registrations.size(), 1u);
  EXPECT_EQ(own->registrations[0].classID, service);
  EXPECT_TRUE(own->registrations[0].provider);

  bool kept = false;
  IYDUnknown* sentinel = new Probe(&kept);
  IYDUnknown* out = sentinel;
  routines.CreateProvider(other, &out);
  EXPECT_EQ(out, sentinel);  // another class: left alone
  routines.CreateProvider(service, nullptr);  // nowhere to put it: nothing
  routines.CreateProvider(service, &out);
  ASSERT_NE(out, sentinel);
  EXPECT_TRUE(dynamic_cast<CImportExportRevitImpl*>(out));
  // Its count starts at 0, answers the new count and stops at 0; Release
  // never deletes it.
  EXPECT_EQ(dynamic_cast<CImportExportRevitImpl*>(out)->GetRefCount(), 0);
  EXPECT_EQ(out->AddRef(), 1u);
  EXPECT_EQ(out->AddRef(), 2u);
  EXPECT_EQ(out->Release(), 1u);
  EXPECT_EQ(out->Release(), 0u);
  EXPECT_EQ(out->Release(), 0u);
  EXPECT_EQ(out->AddRef(), 1u);
  EXPECT_EQ(out->Release(), 0u);
  routines.ReleaseProvider(other, sentinel);
  EXPECT_FALSE(kept);  // another identifier deletes nothing
  routines.ReleaseProvider(service, out);
  routines.ReleaseProvider(service, sentinel);
  EXPECT_TRUE(kept);
}

TEST_F(RevitImportTest, ReadersAreFoundAfterTheKitRestarts) {
  for (int run = 0; run < 2; ++run) {
    // As the module's script library starts it before an import.
    CRevitServices::Start();
    ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
    CRevitServices::Stop();
    EXPECT_FALSE(RvtProtocolExtension::IsInitialized());
  }
  EXPECT_EQ(All(ydhost::kWallNode).size(), 4u);
  EXPECT_TRUE(Named("Level 1-1"));  // the second import's level layer
}

// The reader class gone from the kit while the readers are attached: taking
// them down removes them and raises the kit's not-found error.
// Readers are shared and never counted: a reference the kit hands out and
// releases leaves the reader in place, and a second registration changes
// nothing; an element's class that carries another extension of the
// reader class has it replaced (and released) by the reader.
TEST_F(RevitImportTest, ReadersAreNotCountedAndRegisteredOnce) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  OdRxClass* readerClass = CRevitElement_Reader::desc();
  ASSERT_TRUE(readerClass);
  OdBmFloor floor;
  OdRxObject* reader = floor.x(readerClass);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->queryX(readerClass), reader);  // asked for its own class
  const int refs = reader->numRefs();
  for (int i = 0; i < 3; ++i) reader->release();
  reader->addRef();
  EXPECT_EQ(reader->numRefs(), refs);
  EXPECT_EQ(floor.x(readerClass), reader);
  RvtProtocolExtension::Initialize();
  EXPECT_EQ(CRevitElement_Reader::desc(), readerClass);
  EXPECT_EQ(floor.x(readerClass), reader);
  // Without the readers an element has none: the view's checked look-up
  // raises the kit's class error.
  OdBmLoaderHostAppServices services;
  auto db = services.readText(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}],
      "elements": [{"id": 200, "class": "Wall", "level": 1, "start": [0, 0], "end": [30, 0], "width": 0.8, "height": 10}]})",
                              "");
  ASSERT_TRUE(db);
  RvtProtocolExtension::Uninitialize();
  EXPECT_FALSE(CRevitElement_Reader::desc());  // no class held while unregistered
  EXPECT_FALSE(odrxGetClass("CRevitElement_Reader"));
  CRevitFileImport importState;
  importState.SetOptions(SRevitImportOptions());
  ExSimpleView view(&importState);
  view.setView(db.get(), db->getViews().front());
  view.beginViewVectorization();
  EXPECT_THROW(view.draw(*db->getElements()[0]), OdError_NotThatKindOfClass);
}

TEST_F(RevitImportTest, ReadersWithoutTheirClassRaiseOnRemoval) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  ASSERT_TRUE(RvtProtocolExtension::IsInitialized());
  OdRxClass* readerClass = odrxGetClass("CRevitElement_Reader");
  ASSERT_TRUE(readerClass);
  deleteOdRxClass(readerClass);
  try {
    RvtProtocolExtension::Uninitialize();
    ADD_FAILURE() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eKeyNotFound);
  }
  EXPECT_FALSE(RvtProtocolExtension::IsInitialized());
  EXPECT_NO_THROW(RvtProtocolExtension::Uninitialize());  // nothing left to remove
  CRevitServices::Stop();
}

TEST_F(RevitImportTest, TheReaderClassIsMadeWithOrWithoutAnApplicationModule) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  RvtProtocolExtension::Uninitialize();
  ASSERT_FALSE(CRevitElement_Reader::desc());
  OdRxModule module("RevitImport");
  for (OdRxModule* appModule : {static_cast<OdRxModule*>(nullptr), &module}) {
    SCOPED_TRACE(appModule ? "with a module" : "without a module");
    OdRxClass* made = appModule ? CRevitElement_Reader::rxInit(appModule) : CRevitElement_Reader::rxInit();
    ASSERT_TRUE(made);
    EXPECT_EQ(made, odrxGetClass("CRevitElement_Reader"));
    EXPECT_EQ(CRevitElement_Reader::desc(), made);
    EXPECT_EQ(made->myParent(), OdRxObject::desc());
    EXPECT_EQ(made->module(), appModule);
    for (bool withModule : {false, true}) {
      try {
        withModule ? CRevitElement_Reader::rxInit(&module) : CRevitElement_Reader::rxInit();
        ADD_FAILURE() << "made twice";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDuplicateKey);
      }
    }
    CRevitElement_Reader::rxUninit();
    EXPECT_FALSE(CRevitElement_Reader::desc());
    EXPECT_FALSE(odrxGetClass("CRevitElement_Reader"));
    try {
      CRevitElement_Reader::rxUninit();
      ADD_FAILURE() << "deleted twice";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eKeyNotFound);
    }
  }
  CRevitServices::Stop();
}

TEST_F(RevitImportTest, UnsupportedVersionAndKitErrorsAlert) {
  EXPECT_FALSE(Import("compound.rvt", SRevitImportOptions()));
  EXPECT_FALSE(Import("broken.rvt", SRevitImportOptions()));
  auto alerts = Alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], u"The version of this file is not supported.");
  EXPECT_EQ(alerts[1], u"The import stopped on an error of the reading kit: 255");
  EXPECT_TRUE(All(ydhost::kLayerNode).size() <= 1u);  // nothing but the document's own layer
}

// The host's triangles become faces on shared points in feet: a corner
// within 1e-7 mm of another makes the triangle nothing, each face's normal
// turns the way its corners' normals do.
TEST_F(RevitImportTest, GeometryCreatorCollectsFacesPointsAndNormals) {
  struct Triangle {
    WorldPt3 a, b, c;
    double cornerNormalZ;
  };
  const Triangle triangles[] = {
      {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, 1},          // up, as wound
      {{1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, -1},   // up as wound, corners down: reversed
      {{0, 0, 0}, {0, 0, 0.5e-7}, {5, 5, 5}, 1},           // two corners one: nothing
      {{0, 0, 0}, {0, 0, 2e-7}, {5, 5, 5}, 1},             // corners apart
  };
  CRevitGeometryCreater creator;
  CRevitGeometryCreater::CollectPolygon(2, &triangles[0], &creator);  // not a triangle: nothing
  for (const Triangle& t : triangles) {
    YDTessellationTriangle record{};
    record.corners[0].position = t.a;
    record.corners[1].position = t.b;
    record.corners[2].position = t.c;
    for (YDTessellationCorner& c : record.corners) c.normal = {0, 0, t.cornerNormalZ};
    CRevitGeometryCreater::CollectPolygon(kTessellationTriangle, &record, &creator);
  }
  ASSERT_EQ(creator.faces.size(), 3u);
  ASSERT_EQ(creator.normals.size(), 3u);
  // The second triangle shares the first one's edge (points 1 and 2).
  EXPECT_EQ(creator.faces[0], (OdArray<uint16_t>{0, 1, 2}));
  EXPECT_EQ(creator.faces[1], (OdArray<uint16_t>{1, 3, 2}));
  EXPECT_EQ(creator.faces[2], (OdArray<uint16_t>{0, 4, 5}));
  ASSERT_EQ(creator.points.size(), 6u);
  EXPECT_NEAR(creator.points[1].x, 1000 / kFt, 1e-12);
  EXPECT_NEAR(creator.points[3].y, 1000 / kFt, 1e-12);
  EXPECT_NEAR(creator.normals[0].z, 1, 1e-12);
  EXPECT_NEAR(creator.normals[1].z, -1, 1e-12);
}

// Every exported object is one Direct Shape with the two built-in
// parameters, the object's name and a new material of its own (named by its
// colour, with an appearance asset of the same name), also when colours
// repeat.
TEST_F(RevitImportTest, ExportedShapesCarryParametersNamesAndMaterials) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  // The tetrahedron's entity, named here.
  ASSERT_FALSE(Entities().empty());
  gSDK->SetObjectName(ydhost::Document::HandleOf(Entities().back()->id), TXString("Glass tetrahedron"));
  const auto path = std::filesystem::temp_directory_path() / "revit-export-params.rvt";
  CRevitExporter exporter;
  ASSERT_TRUE(exporter.ExportToFile(FileOf(path.string()).Get()));
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path.string()));
  std::filesystem::remove(path);
  ASSERT_TRUE(db);
  size_t shapes = 0;
  std::set<int64_t> materials;
  for (const OdBmElement* e : db->getElements()) {
    if (!e->isKindOf(OdBmDirectShape::desc())) continue;
    ++shapes;
    const OdBmElement::Param* maker = e->getParam(-1019008);
    const OdBmElement::Param* exported = e->getParam(-1006205);
    ASSERT_TRUE(maker && exported);
    EXPECT_TRUE(maker->isText);
    EXPECT_EQ(maker->text, "Yardlow Ltd.");
    EXPECT_FALSE(exported->isText);
    EXPECT_EQ(exported->integer, 1);
    const OdBmMaterial* m = OpenAs<OdBmMaterial>(db, e->getMaterialId());
    ASSERT_TRUE(m);
    materials.insert(m->objectId().getHandle());
    const uint32_t packed = uint32_t(m->color.red) | uint32_t(m->color.green) << 8 | uint32_t(m->color.blue) << 16;
    EXPECT_EQ(m->name.toUtf8(), "Material_" + std::to_string(packed));
    const auto* asset = OpenAs<OdBmAppearanceAssetElem>(db, m->appearanceAsset);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name, m->name);
    EXPECT_EQ(asset->definition, 2);
  }
  EXPECT_EQ(shapes, 7u);
  EXPECT_EQ(materials.size(), shapes);
  EXPECT_EQ(db->getAppearanceAssets().size(), shapes);
  // The names are the objects' own: the entity keeps the one it was given.
  size_t named = 0;
  for (const OdBmElement* e : db->getElements())
    if (e->isKindOf(OdBmDirectShape::desc()))
      named += static_cast<const OdBmDirectShape*>(e)->getName().toUtf8() == "Glass tetrahedron";
  EXPECT_EQ(named, 1u);
}

// The material's colour: the fill background of the object, or of its
// class when it takes its fill from a valid class; grey 212 when it takes
// it from a class that is not there.
TEST_F(RevitImportTest, ExportMaterialColourFromObjectOrClass) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  ydhost::Object* object = nullptr;
  for (size_t id = 1; id < Doc().SlotCount() && !object; ++id) {
    ydhost::Object* o = Doc().Find(ydhost::ObjectId(id));
    if (o && o->type == 68) object = o;  // a wall
  }
  ASSERT_TRUE(object);
  const KDObjectHandle h = ydhost::Document::HandleOf(object->id);
  OdBmDatabase db;
  db.startTransaction();
  CRevitGeometryCreater creator;
  auto colourOf = [&](OdBmObjectId id) {
    const OdBmMaterial* m = OpenAs<OdBmMaterial>(&db, id);
    return std::make_tuple(int(m->color.red), int(m->color.green), int(m->color.blue), m->name.toUtf8());
  };
  object->attrs.byClass &= uint8_t(~1u);
  // The background, not the foreground, of the fill.
  object->attrs.colors.fillBack = 5;
  object->attrs.colors.fillFore = 0;
  RGBColor rgb{};
  JD_ColorIndexToRGB(gHostCallBack, 5, &rgb);
  const int r = rgb.red >> 8, g = rgb.green >> 8, b = rgb.blue >> 8;
  EXPECT_EQ(colourOf(creator.GetMaterialId(h, db)),
            std::make_tuple(r, g, b, "Material_" + std::to_string(r | g << 8 | b << 16)));
  RGBColor fore{};
  JD_ColorIndexToRGB(gHostCallBack, 0, &fore);
  ASSERT_NE(fore.red >> 8 | (fore.green >> 8) << 8 | (fore.blue >> 8) << 16, r | g << 8 | b << 16);
  object->attrs.byClass |= 1u;
  object->classIndex = 9999;
  host.Log().Clear();
  EXPECT_EQ(colourOf(creator.GetMaterialId(h, db)), std::make_tuple(212, 212, 212, std::string("Material_13948116")));
  // The class is tested through the wide interface, not a numbered routine.
  EXPECT_EQ(host.Log().Count("ISDK::IsValidClass"), 1u);
  EXPECT_EQ(host.Log().Count("JD_IsValidClassIndex"), 0u);
  db.commitTransaction();
}

// The Direct Shapes of a written model; 0 when it cannot be read.
size_t ShapesIn(const std::filesystem::path& path) {
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path.string()));
  size_t shapes = 0;
  if (db)
    for (const OdBmElement* e : db->getElements()) shapes += e->isKindOf(OdBmDirectShape::desc());
  return shapes;
}

TEST(RevitExportPass, LowerCaseExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Models\\House.RVT", "rvt"}, {"plan.old.Rfa", "rfa"}, {"no dot here", ""}, {"ends.", ""}, {"", ""}};
  for (const auto& [path, extension] : cases) EXPECT_EQ(GetLowerCaseExtension(OdString(path)).toUtf8(), extension) << path;
}

// Each design layer is exported without rendering (mode 0) and its mode put
// back afterwards; an object in an invisible class is left out, one whose
// class index is not valid is exported.
TEST_F(RevitImportTest, ExportPassRenderModeAndInvisibleClasses) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  // A layer's view is the top view while it is exported, its own after;
  // the same for its render mode (host routines 181 and 276), 0 while
  // exported.
  std::vector<KDObjectHandle> layers;
  for (ydhost::ObjectId id : Doc().ListOf(0, ydhost::ListKind::Layers)) {
    layers.push_back(ydhost::Document::HandleOf(id));
    JD_SetLayerView(gHostCallBack, layers.back(), 3, false, false);
    JD_Routine276(gHostCallBack, layers.back(), 4, false, false);
  }
  std::vector<int16_t> viewsWhileExported, modesWhileExported;
  host.SDK().On<YDFC::SDKOps::GetObjectName>([&](KDObjectHandle h, TXString& out) {
    const ydhost::Object* o = Doc().Find(ydhost::Document::IdOf(h));
    const KDObjectHandle layer = o ? ydhost::Document::HandleOf(o->links.owner) : nullptr;
    viewsWhileExported.push_back(o ? JD_GetLayerView(gHostCallBack, layer) : -2);
    modesWhileExported.push_back(o ? JD_Routine181(gHostCallBack, layer) : -2);
    out = TXString("shape");
  });
  const auto path = std::filesystem::temp_directory_path() / "revit-export-pass.rvt";
  CRevitExporter exporter;
  ASSERT_TRUE(exporter.ExportToFile(FileOf(path.string()).Get()));
  for (KDObjectHandle layer : layers) EXPECT_EQ(JD_GetLayerView(gHostCallBack, layer), 3);
  ASSERT_FALSE(viewsWhileExported.empty());
  for (int16_t v : viewsWhileExported) EXPECT_EQ(v, 0);
  const size_t all = ShapesIn(path);
  ASSERT_GT(all, 1u);
  // The export's own progress dialog, run to its end.
  ydhost::ProgressState& state = ydhost::Progress(host);
  ASSERT_FALSE(state.dialogs.empty());
  EXPECT_EQ(state.dialogs.back()->title, u"Exporting revit-export-pass.rvt");
  EXPECT_EQ(state.dialogs.back()->position, 100);
  EXPECT_TRUE(state.dialogs.back()->ended);
  ASSERT_FALSE(modesWhileExported.empty());
  for (int16_t m : modesWhileExported) EXPECT_EQ(m, 0);
  for (KDObjectHandle layer : layers) EXPECT_EQ(JD_Routine181(gHostCallBack, layer), 4);
  // One wall into a class that is then hidden; another into no valid class.
  std::vector<const ydhost::Object*> walls = All(68);
  ASSERT_GE(walls.size(), 2u);
  const int32_t hidden = Doc().ClassIndexOf(Doc().Find(Doc().NewClass(u"Hidden"))->name);
  ASSERT_GT(hidden, 0);
  JD_SetObjectClass(gHostCallBack, ydhost::Document::HandleOf(walls[0]->id), hidden);
  JD_SetClassVisibility(gHostCallBack, hidden, false);
  Doc().Find(walls[1]->id)->classIndex = 9999;
  host.Log().Clear();
  ASSERT_TRUE(exporter.ExportToFile(FileOf(path.string()).Get()));
  EXPECT_EQ(ShapesIn(path), all - 1);
  // Each object's class is tested through the wide interface.
  EXPECT_GT(host.Log().Count("ISDK::IsValidClass"), 0u);
  EXPECT_EQ(host.Log().Count("JD_IsValidClassIndex"), 0u);
  std::filesystem::remove(path);
}

// The export writes one Direct Shape per object the host tessellates, with
// shared points; the walls come back as closed boxes of their exact volume,
// and a second import of the file gives the same meshes where they were.
TEST_F(RevitImportTest, ExportThenImportAgain) {
  SRevitImportOptions o;
  ASSERT_TRUE(Import("house.rvt", o));
  // Each object of the layers named, so that its shape tells it.
  for (ydhost::ObjectId layer : Doc().ListOf(0, ydhost::ListKind::Layers))
    for (ydhost::ObjectId id : Doc().ListOf(layer, ydhost::ListKind::Members))
      if (const ydhost::Object* object = Doc().Find(id); object && object->name.empty())
        gSDK->SetObjectName(ydhost::Document::HandleOf(id), TXString(("Exported " + std::to_string(id)).c_str()));
  auto folder = std::filesystem::temp_directory_path() / "revit-export-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string path = (folder / "out.rvt").string();
  CRevitExporter exporter;
  ASSERT_TRUE(exporter.ExportToFile(FileOf(path).Get()));
  EXPECT_FALSE(std::filesystem::exists(path + ".writing"));
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(db);
  std::vector<const OdBmElement*> shapes;
  for (const OdBmElement* e : db->getElements())
    if (e->isKindOf(OdBmDirectShape::desc())) shapes.push_back(e);
  // Two walls, the floor, two tables, the tetrahedron and the round wall.
  ASSERT_EQ(shapes.size(), 7u);
  // The first wall: 30 x 0.8 x 10 ft, twelve triangles on eight shared points.
  const OdBmShell& wall = shapes[1]->shells().at(0);
  EXPECT_EQ(wall.points.size(), 8u);
  EXPECT_EQ(wall.faces.size(), 12u * 4);
  double area = 0, volume = 0;
  Measure(wall, area, volume);
  EXPECT_NEAR(volume, 30 * 0.8 * 10, 30 * 0.8 * 10 * 1e-9);
  EXPECT_NEAR(area, 2 * (30 * 0.8 + 30 * 10 + 0.8 * 10), 1e-9);
  // The turned table is tessellated where its symbol stands: the type's
  // corner (2, 1) at (15 + 2 cos 30 - sin 30, 10 + 2 sin 30 + cos 30) ft.
  const double cs = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
  bool cornerFound = false;
  for (const OdGePoint3d& p : shapes[3]->shells().at(0).points)
    cornerFound = cornerFound || (std::fabs(p.x - (15 + 2 * cs - sn)) < 1e-9 && std::fabs(p.y - (10 + 2 * sn + cs)) < 1e-9);
  EXPECT_TRUE(cornerFound);
  // The round wall (after the tetrahedron, which stays on the layer of
  // level 1): half a ring of radius 10 and width 0.8, 10 high, in
  // 32 boxes along the arc.
  Measure(shapes[5]->shells().at(0), area, volume);
  EXPECT_NEAR(volume, M_PI * 10 * 0.8 * 10, M_PI * 10 * 0.8 * 10 * 0.01);
  // The tetrahedron keeps its volume (base 5 x 5 / 2, height 5).
  Measure(shapes[4]->shells().at(0), area, volume);
  EXPECT_NEAR(std::fabs(volume), 12.5 * 5 / 3, 1e-9);
  // The material carries the object's colour.
  const OdBmMaterial* m = OpenAs<OdBmMaterial>(db, shapes[1]->getMaterialId());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->color.colorMethod(), OdCmEntityColor::kByColor);
  // Each material takes its own object's fill background (a group's
  // too, not that of its members).
  size_t checked = 0;
  for (const OdBmElement* e : shapes) {
    const ydhost::Object* source = Named(static_cast<const OdBmDirectShape*>(e)->getName().toUtf8());
    if (!source || (source->attrs.byClass & 1)) continue;
    ColorRecord colours{};
    gSDK->GetObjectColors(ydhost::Document::HandleOf(source->id), colours);
    RGBColor rgb{};
    JD_ColorIndexToRGB(gHostCallBack, int16_t(colours.fillBack), &rgb);
    const OdBmMaterial* own = OpenAs<OdBmMaterial>(db, e->getMaterialId());
    EXPECT_EQ(own->color.red, rgb.red >> 8);
    EXPECT_EQ(own->color.blue, rgb.blue >> 8);
    ++checked;
  }
  EXPECT_GT(checked, 0u);
  // Read back: the same box where it was.
  CRevitImporter second;
  SRevitImportOptions back;
  ASSERT_TRUE(ImportWith(second, path, &back));
  WorldPt3 low, high;
  // The shapes' entities are the last made, in the shapes' order.
  const auto entities = Entities();
  ASSERT_GE(entities.size(), shapes.size());
  Bounds(entities[entities.size() - shapes.size() + 1], low, high);
  EXPECT_NEAR(high.x, 30 * kFt, 1e-6);
  EXPECT_NEAR(high.z, 10 * kFt, 1e-6);
  EXPECT_NEAR(low.y, -0.4 * kFt, 1e-6);
  // A folder that does not exist: an alert, no file and no leftover.
  std::string bad = (folder / "missing" / "out.rvt").string();
  EXPECT_FALSE(exporter.ExportToFile(FileOf(bad).Get()));
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_FALSE(std::filesystem::exists(bad + ".writing"));
  EXPECT_EQ(Alerts().size(), 1u);
  std::filesystem::remove_all(folder);
}

// The batch import without dialogs: every family file of the folder, each
// into a document of its own saved in the destination under its own name;
// other files are counted, not imported; a broken family counts as failed.
TEST_F(RevitImportTest, BatchImportOfAFolder) {
  auto destination = std::filesystem::temp_directory_path() / "revit-batch-test";
  std::filesystem::remove_all(destination);
  std::filesystem::create_directories(destination);
  Yardlow::Filing::SBatchImportParams params;
  params.allFilesInFolder = 1;
  params.newFileInFolder = 1;
  params.sourceFolder = TXString(Data("families").c_str());
  params.destinationFolder = TXString(destination.string().c_str());
  Yardlow::Filing::SBatchImportResult result;
  CRevitImporter batch;
  EXPECT_TRUE(batch.BatchImportSilent(&params, &result));
  // Without dialogs no file's progress is shown.
  for (const auto& d : ydhost::Progress(host).dialogs) EXPECT_EQ(d->title, u"");
  EXPECT_EQ(result.fNumExamined, 3u);
  EXPECT_EQ(result.fNumImported, 2u);
  EXPECT_EQ(result.fNumNotRFA, 1u);
  EXPECT_EQ(result.fNumFailure, 0u);
  // The run's state: its choices, folders and counts kept, its file list
  // emptied at the end; each file imported as a single file (which clears
  // the batch flag) with the default option set.
  const CRevitFileImport& state = batch.State();
  EXPECT_FALSE(state.batchImport);
  const bool choices[5] = {false, true, false, false, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(state.batchChoices[i], choices[i]) << "choice " << i;
  EXPECT_EQ(state.batchSourceFolder, params.sourceFolder);
  EXPECT_EQ(state.batchDestinationFolder, params.destinationFolder);
  EXPECT_EQ(state.batchExamined, 3u);
  EXPECT_EQ(state.batchSuccessful, 2u);
  EXPECT_EQ(state.batchNotRfa, 1u);
  EXPECT_EQ(state.batchFailed, 0u);
  EXPECT_TRUE(state.batchFiles.IsEmpty());
  EXPECT_TRUE(state.optMeshes && state.optTextures && state.optNative);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(destination))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"chair.ydx", "lamp.ydx"}));
  // The saved document holds the family as a single import leaves it: an
  // instance of the family's definition on the layer of its name, the
  // mesh inside the definition.
  std::ifstream saved(destination / "chair.ydx");
  const nlohmann::json document = nlohmann::json::parse(saved, nullptr, false);
  const nlohmann::json* familyLayer = nullptr;
  if (document.is_object() && document.contains("layers"))
    for (const nlohmann::json& layer : document.at("layers"))
      if (layer.value("name", "") == "chair") familyLayer = &layer;
  ASSERT_TRUE(familyLayer) << document.dump().substr(0, 400);
  EXPECT_NE(familyLayer->dump().find("kSymbolNode"), std::string::npos);
  EXPECT_EQ(familyLayer->dump().find("kMeshNode"), std::string::npos);
  const nlohmann::json* definition = nullptr;
  for (const nlohmann::json& resource : document.at("resources"))
    if (resource.value("name", "") == "chair-1") definition = &resource;
  ASSERT_TRUE(definition);
  EXPECT_NE(definition->dump().find("kMeshNode"), std::string::npos);
  // With the subfolders: the stool too, and the broken family fails.
  params.includeSubfolders = 1;
  EXPECT_FALSE(CRevitImporter().BatchImportSilent(&params, &result));
  EXPECT_EQ(result.fNumExamined, 5u);
  EXPECT_EQ(result.fNumImported, 3u);
  EXPECT_EQ(result.fNumFailure, 1u);
  EXPECT_TRUE(std::filesystem::exists(destination / "stool.ydx"));
  // Into the current document: nothing written, the meshes here.
  std::filesystem::remove_all(destination);
  std::filesystem::create_directories(destination);
  Yardlow::Filing::SBatchImportParams current;
  current.chosenFiles = 1;
  current.intoCurrentFile = 1;
  current.files.Append(TXString(Data("families/chair.rfa").c_str()));
  current.files.Append(TXString(Data("families/lamp.rfa").c_str()));
  EXPECT_TRUE(CRevitImporter().BatchImportSilent(&current, nullptr));
  EXPECT_TRUE(Named("chair finish"));
  EXPECT_TRUE(Named("lamp finish"));
  EXPECT_TRUE(std::filesystem::is_empty(destination));
  std::filesystem::remove_all(destination);
  // Names of the documents: the source's own, never a path.
  EXPECT_EQ(BatchTargetName("C:\\models\\Chair.rfa"), "Chair.ydx");
  EXPECT_EQ(BatchTargetName("/a/b/../x.rfa"), "x.ydx");
  EXPECT_EQ(BatchTargetName("/a/b/.."), "");
}

// A silent run with a failed family is taken back whole: the family
// imported before it leaves nothing in the document. Each file comes in as
// a single file does: on a layer of its family's name, its failure told.
TEST_F(RevitImportTest, SilentBatchIsOneUndoEvent) {
  Yardlow::Filing::SBatchImportParams failing;
  failing.chosenFiles = 1;
  failing.intoCurrentFile = 1;
  failing.files.Append(TXString(Data("families/chair.rfa").c_str()));
  failing.files.Append(TXString(Data("families/sub/broken.rfa").c_str()));
  Yardlow::Filing::SBatchImportResult result;
  EXPECT_FALSE(CRevitImporter().BatchImportSilent(&failing, &result));
  EXPECT_EQ(result.fNumExamined, 2u);
  EXPECT_EQ(result.fNumImported, 1u);
  EXPECT_EQ(result.fNumFailure, 1u);
  EXPECT_FALSE(Named("chair finish"));
  EXPECT_FALSE(Named("chair"));
  EXPECT_EQ(Alerts().size(), 1u);
  // All in: the run stays, the family on its own layer.
  Yardlow::Filing::SBatchImportParams chair;
  chair.chosenFiles = 1;
  chair.intoCurrentFile = 1;
  chair.files.Append(TXString(Data("families/chair.rfa").c_str()));
  EXPECT_TRUE(CRevitImporter().BatchImportSilent(&chair, nullptr));
  EXPECT_TRUE(Named("chair finish"));
  const ydhost::Object* layer = Named("chair");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->type, ydhost::kLayerNode);
}

// The options dialog: with nothing remembered native and textures on and
// meshes chosen; the choices of an OK come back in the next run; Cancel
// ends the import without reading the file.
TEST_F(RevitImportTest, OptionsDialogRemembersItsChoices) {
  {
    CRevitImportOptionsDlg first;
    Script("ok");
    ASSERT_EQ(first.RunDialogLayout(TXString("RVTRFAImportOptions")), 1);
    EXPECT_TRUE(first.GetNative());
    EXPECT_TRUE(first.GetTextures());
    EXPECT_TRUE(first.GetMeshes());
    EXPECT_FALSE(first.GetSolids());
  }
  {
    CRevitImportOptionsDlg second;
    Script("set 13 true; set 15 false; set 5 true; ok");
    ASSERT_EQ(second.RunDialogLayout(TXString("RVTRFAImportOptions")), 1);
  }
  CRevitImportOptionsDlg third;
  Script("ok");
  ASSERT_EQ(third.RunDialogLayout(TXString("RVTRFAImportOptions")), 1);
  EXPECT_TRUE(third.GetSolids());
  EXPECT_FALSE(third.GetMeshes());
  EXPECT_FALSE(third.GetTextures());
  EXPECT_TRUE(third.GetActiveView());
  EXPECT_FALSE(third.Get3DModel());
  EXPECT_FALSE(third.GetAll3D2D());
  // Cancelled: no import.
  Script("cancel");
  CRevitImporter importer;
  EXPECT_FALSE(importer.ImportFile(FileOf(Data("house.rvt")).Get()));
  EXPECT_TRUE(All(ydhost::kWallNode).empty());
  // Cancelled after a family file was chosen: its layer, made first, stays
  // and is the active layer, without the import's mark (only a level's
  // layer choice puts it there).
  Script("cancel");
  CRevitImporter family;
  EXPECT_FALSE(family.ImportFile(FileOf(Data("families/chair.rfa")).Get()));
  KDObjectHandle chairLayer = JD_GetLayerByName(gHostCallBack, TXString("chair"));
  ASSERT_NE(chairLayer, nullptr);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), chairLayer);
  EXPECT_FALSE(Named("chair")->tagged.count(kRevitLayerTag));
}

// The default options of a caller's record are the default set: the model
// through its 3D view as meshes, textures and native objects on.
TEST_F(RevitImportTest, DefaultOptionRecordIsTheDefaultSet) {
  const Yardlow::Filing::SImportRevitFlags flags;
  const uint8_t expected[8] = {0, 1, 0, 0, 0, 1, 1, 1};
  EXPECT_EQ(std::memcmp(&flags, expected, sizeof expected), 0);
}

// The import with a file chooser is bracketed by the host's requests 20861
// and 20862 (each with the value 10), also when the chooser is cancelled.
TEST_F(RevitImportTest, ImportWithChooserIsBracketedByTheHostsRequests) {
  std::vector<std::pair<short, int64_t>> sent;
  for (short request : {short(20861), short(20862)})
    host.Requests()[request] = [&sent, request](void* in, void*) {
      const auto* block = static_cast<const HostRequestArgBlock*>(in);
      sent.emplace_back(request, block && block->count == 1 ? block->args[0].value : -1);
      return true;
    };
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});
  CRevitImporter importer;
  EXPECT_FALSE(importer.ImportWithFileChooser());
  EXPECT_EQ(sent, (std::vector<std::pair<short, int64_t>>{{20861, 10}, {20862, 10}}));
}

// The progress: the bar's steps, the dialog at 100 after an import, and the
// user's cancel: answered "go on" the import runs to its end, answered
// "stop" the drawing stops and what was drawn stays.
TEST_F(RevitImportTest, ProgressAndCancel) {
  // A controller never started shows the empty key's message and, as it
  // goes, puts back the host flag it saved (none read: off).
  ydhost::SetRevitProgressFlag(host, true);
  {
    CProgressController progress(CProgressController::kImport, TXString("x.rvt"));
    EXPECT_EQ(gProgressController, &progress);
    progress.SetStepRange(0, 10, 99);
    ASSERT_FALSE(ydhost::Progress(host).dialogs.empty());
    EXPECT_EQ(ydhost::Progress(host).dialogs.back()->lines[2], u"");
    progress.Step();
    EXPECT_EQ(progress.Position(), 99);
  }
  EXPECT_FALSE(ydhost::RevitProgressFlag(host));
  EXPECT_EQ(gProgressController, nullptr);
  {
    CProgressController progress(CProgressController::kImport, TXString("x.rvt"));
    progress.SetStepRange(200, 10, 99);
    for (int i = 0; i < 100; ++i) progress.Step();
    EXPECT_EQ(progress.Position(), 54);  // 100 / 200 * 89 + 10 = 54.5
  }
  // Without dialogs the display is never opened (untitled), yet counts to
  // its end; after the options dialog it is opened with the file's title.
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  ydhost::ProgressState& state = ydhost::Progress(host);
  ASSERT_FALSE(state.dialogs.empty());
  EXPECT_EQ(state.dialogs.back()->title, u"");
  EXPECT_EQ(state.dialogs.back()->position, 100);
  EXPECT_TRUE(state.dialogs.back()->ended);
  {
    Script("ok");
    CRevitImporter importer;
    ASSERT_TRUE(importer.ImportFile(FileOf(Data("house.rvt")).Get()));
  }
  EXPECT_EQ(state.dialogs.back()->title, u"Importing house.rvt");
  EXPECT_EQ(state.dialogs.back()->position, 100);
  EXPECT_TRUE(state.dialogs.back()->ended);
  // Cancel pressed: "go on" withdraws it, "stop" is remembered and not
  // asked again.
  {
    // The cancel button is asked at most every 20 ms of the host's clock.
    ydhost::SetManualClock(host, true);
    CProgressController progress(CProgressController::kImport, TXString("x.rvt"));
    // One ask on the held clock first: the last ask was on the running
    // clock, however long ago that was.
    ydhost::AdvanceClock(host, 21);
    progress.SetProgress(10, "Reading");
    state.cancelled = true;
    ydhost::UIModel::Of(host).QueueAnswer(0);
    progress.SetProgress(15, "Reading");  // within 20 ms: not asked
    EXPECT_FALSE(progress.IsCancelled());
    ydhost::AdvanceClock(host, 21);
    progress.SetProgress(20, "Reading");
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_FALSE(gProgressCancelled);
    ydhost::UIModel::Of(host).QueueAnswer(1);
    ydhost::AdvanceClock(host, 21);
    progress.SetProgress(30, "Reading");
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(gProgressCancelled);
    progress.SetProgress(40, "Reading");  // no question: no answer is queued
    EXPECT_TRUE(progress.AskAbort());
    state.cancelled = false;
    ydhost::SetManualClock(host, false);
  }
  // A view drawn after the abort draws nothing; what was drawn stays.
  const size_t groups = All(ydhost::kGroupNode).size();
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Data("house.rvt")));
  CRevitFileImport importState;
  importState.SetOptions(SRevitImportOptions());  // as the import operation sets them
  ExSimpleView view(&importState);
  view.setView(db.get(), db->getViews().back());
  view.update();
  EXPECT_EQ(All(ydhost::kGroupNode).size(), groups);
  EXPECT_EQ(view.EntityCount(), 0u);
  // An element handed to the view after the abort goes no further than its
  // reader: it is not drawn.
  size_t offered = 0;
  for (OdBmElement* e : db->getElements())
    if (e->isA() == OdBmElement::desc()) view.draw(*e), ++offered;
  EXPECT_GT(offered, 0u);
  EXPECT_EQ(view.EntityCount(), 0u);
  EXPECT_EQ(All(ydhost::kGroupNode).size(), groups);
  gProgressCancelled = false;
  view.update();
  EXPECT_GT(view.EntityCount(), 0u);
  state.cancelled = false;
  gProgressCancelled = false;
}

// Texts of the generic path: in plan in their style's typeface, as high as
// their up vector, raised by it, turned by their direction about their
// insertion point and left loose
// on the layer; in 3D nothing.
TEST_F(RevitImportTest, GenericTextsInPlanOnly) {
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Data("house.rvt")));
  ASSERT_TRUE(db);
  const OdBmDBView *plan = nullptr, *model = nullptr;
  for (const OdBmDBView* v : db->getViews()) {
    if (v->kind == kPlanView && !plan) plan = v;
    if (v->kind == k3DView && !model) model = v;
  }
  ASSERT_TRUE(plan && model);
  CRevitFileImport importState;
  importState.SetOptions(SRevitImportOptions());  // as the import operation sets them
  struct Case {
    OdGeVector3d direction;
    OdGeVector3d up;  // its length is the text's height
    double height;
    double angle;
    const char* font;  // the style's typeface ("" the host's default)
    int16_t fontIndex;  // the host's font the characters get
  } cases[] = {{{1, 0, 0}, {0, 0.5, 0}, 0.5, 0, "", 0},
               {{0, 1, 0}, {-0.3, 0, 0.4}, 0.5, 90, "Courier New", gSDK->GetFontIndexByName(TXString("Courier New"))},
               {{-1, 0, 0}, {0, -0.25, 0}, 0.25, 180, "Georgia", gSDK->GetFontIndexByName(TXString("Georgia"))},
               // A face the host lacks leaves the host's font.
               {{1, 0, 0}, {0, 1.5, 0}, 1.5, 0, "No Such Face", 0}};
  for (const Case& c : cases) {
    ExSimpleView view(&importState);
    view.setView(db.get(), const_cast<OdBmDBView*>(plan));
    const size_t texts = All(ydhost::kTextNode).size(), groups = All(ydhost::kGroupNode).size();
    view.textProc({10, 20, 0}, c.direction, c.up, OdString("Hall"), OdGiTextStyle(OdString(c.font)));
    const auto made = All(ydhost::kTextNode);
    ASSERT_EQ(made.size(), texts + 1);
    const ydhost::Object* t = made.back();
    EXPECT_EQ(All(ydhost::kGroupNode).size(), groups);  // no entity group
    ASSERT_TRUE(t->text && !t->text->runs.empty());
    EXPECT_NEAR(t->text->runs[0].size, c.height * kFt, 1e-9) << c.font;
    EXPECT_EQ(t->text->runs[0].font, c.fontIndex) << c.font;
    EXPECT_NEAR(t->text->angle, c.angle, 1e-9);
    WorldPt at{};
    gSDK->GetObjectLocation(ydhost::Document::HandleOf(t->id), at);
    EXPECT_NEAR(at.x, 10 * kFt, 1e-6);
    EXPECT_NEAR(at.y, 20 * kFt + c.height * kFt, 1e-6) << c.font;
  }
  // A long text is made whole.
  {
    ExSimpleView view(&importState);
    view.setView(db.get(), const_cast<OdBmDBView*>(plan));
    const std::string longText(3000, 'x');
    view.textProc({0, 0, 0}, {1, 0, 0}, {0, 0.5, 0}, OdString::fromUtf8(longText), OdGiTextStyle());
    EXPECT_EQ(All(ydhost::kTextNode).back()->text->chars.size(), longText.size());
  }
  ExSimpleView view3D(&importState);
  view3D.setView(db.get(), const_cast<OdBmDBView*>(model));
  const size_t texts = All(ydhost::kTextNode).size();
  view3D.textProc({10, 20, 0}, {1, 0, 0}, {0, 0.5, 0}, OdString("Hall"), OdGiTextStyle());
  EXPECT_EQ(All(ydhost::kTextNode).size(), texts);
}

TEST(RevitImportHelpers, TextsAreCutOnCharacterBoundaries) {
  struct Case {
    std::string text;
    size_t bytes;
    std::string cut;
  };
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"ab\xC3\xA9", 3, "ab"},                  // é would be split
      {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // the second € would be split
      {"\xF0\x9F\x98\x80x", 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutUtf8(c.text, c.bytes), c.cut) << c.text << " " << c.bytes;
  // Symbol names: 58 characters at most, a character outside the basic
  // plane (two UTF-16 units) never split.
  TXString longName(std::string(60, 'a').c_str());
  CRevitElement_Reader::LimitNameLength(longName);
  EXPECT_EQ(longName.GetLength(), 58u);
  TXString pair((std::string(57, 'b') + "\xF0\x9F\x98\x80" + "cc").c_str());
  CRevitElement_Reader::LimitNameLength(pair);
  EXPECT_EQ(pair.GetLength(), 57u);
  TXString shortName("Table - Table 1200");
  CRevitElement_Reader::LimitNameLength(shortName);
  EXPECT_EQ(shortName, TXString("Table - Table 1200"));
  // Request texts: cut at 2047 bytes, never half a character.
  std::string wide;
  for (int i = 0; i < 1500; ++i) wide += "\xC3\xA9";
  const struct {
    std::string text;
    size_t bytes;
  } texts[] = {{std::string(3000, 'x'), 2047},
               {std::string(2047, 'x'), 2047},
               {std::string(2048, 'x'), 2047},
               {std::string(2045, 'x') + "\xC3\xA9" + "yy", 2047},
               {std::string(2046, 'x') + "\xC3\xA9", 2046},
               {wide, 2046},
               {"abc", 3}};
  for (const auto& t : texts) {
    HostRequestArgs record;
    record.SetText(t.text);
    EXPECT_EQ(record.GetText(), t.text.substr(0, t.bytes)) << t.text.size();
  }
}

// The direction angle of a plan vector: atan2 in degrees, -180 to 180 (not
// brought into 0..360), whatever its length; only the exact zero vector is
// 0.
TEST(RevitImportHelpers, DirectionAngleOfAPlanVector) {
  const struct {
    double x, y, degrees;
  } cases[] = {{1, 0, 0},     {0, 1, 90},        {-1, 0, 180},     {0, -1, -90},  {1, 1, 45},
               {5, 5, 45},    {-1, -1, -135},    {0, 0, 0},        {-0.0, 0.0, 0}, {0, 1e-300, 90},
               {-1e-300, 0, 180}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(VectorAngleDeg(c.x, c.y), c.degrees) << c.x << ", " << c.y;
  EXPECT_TRUE(std::isnan(VectorAngleDeg(NAN, 0)));
  EXPECT_TRUE(std::isnan(VectorAngleDeg(1, NAN)));
}

}  // namespace

// The kit's start-up hands the kit the application's "Revit" folder as
// the place of its label resources, a full path the host resolves; shut
// down and started again, it is started once more.
TEST_F(RevitImportTest, KitStartUpFindsTheLabelFolderInTheApplicationsRevitFolder) {
  using namespace Yardlow::Filing;
  CRevitServices::Stop();
  odbmSetLabelUtilsFolder(OdString());
  ASSERT_TRUE(CRevitServices::Start());
  EXPECT_TRUE(CRevitServices::IsStarted());
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  ASSERT_TRUE(folder);
  TXString expected;
  ASSERT_EQ(folder->SetBySpecifier(15, false, TXString("Revit")), 0);
  ASSERT_EQ(folder->GetFullPath(expected), 0);
  const std::string label = odbmLabelUtilsFolder().toUtf8();
  EXPECT_EQ(label, expected.GetStdString());
  EXPECT_TRUE(std::filesystem::path(label).is_absolute()) << label;
  std::string trimmed = label;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  EXPECT_EQ(std::filesystem::path(trimmed).filename(), "Revit") << label;
  CRevitServices::Stop();
  EXPECT_FALSE(CRevitServices::IsStarted());
  EXPECT_TRUE(CRevitServices::Start());
}

// The import's device: sized 100 by 100, drawing in the 256 colours of the
// light palette, never partly; its views are the import's, one reference
// each. A view keeps no
// box of what it drew; each material's cache entry copies its traits and
// has its texture when the image is there; rendering one changes nothing.
TEST_F(RevitImportTest, TheImportsDeviceAndItsViews) {
  ASSERT_TRUE(CRevitServices::Start());
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Data("house.rvt")));
  ASSERT_TRUE(db);
  OdBmDBView* model = nullptr;
  for (OdBmDBView* v : db->getViews())
    if (v->kind == k3DView && !model) model = v;
  ASSERT_TRUE(model);
  CRevitFileImport importState;
  importState.SetOptions(SRevitImportOptions());  // as the import operation sets them
  ExGsSimpleDevice* device = ExGsSimpleDevice::createObject(&importState, true);
  EXPECT_TRUE(device->Is3D());
  OdGsDCRect size;
  size.xmax = size.ymax = -1;
  device->getSize(size);
  EXPECT_EQ(size, OdGsDCRect());
  EXPECT_EQ(size.xmax, 100);
  int colours = 0;
  const ODCOLORREF* palette = device->getLogicalPalette(colours);
  EXPECT_EQ(colours, 256);
  ASSERT_TRUE(palette);
  for (int i : {0, 1, 7, 128, 255}) EXPECT_EQ(palette[i], odcmAcadLightPalette()[i]) << i;
  EXPECT_FALSE(device->supportPartialUpdate());
  OdGsBaseMaterialView* made = device->createView(db.get(), model);
  auto* view = dynamic_cast<ExSimpleView*>(made);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->numRefs(), 1);
  EXPECT_EQ(view->device(), static_cast<OdGsBaseVectorizeDevice*>(device));
  device->addView(view);
  view->release();
  // With "Native" off the walls are drawn by the kit, in their material.
  importState.optNative = false;
  const size_t walls = All(ydhost::kWallNode).size();
  device->update();
  view->FlushMesh();
  EXPECT_EQ(All(ydhost::kWallNode).size(), walls);
  EXPECT_GT(view->EntityCount(), 0u);
  OdGeExtents3d box;
  box.addPoint({1, 2, 3});
  EXPECT_FALSE(view->computeDrawableExtents(*db->getElements().front(), box));
  EXPECT_FALSE(box.isValidExtents());
  EXPECT_DOUBLE_EQ(box.minPoint.x, 1e20);
  EXPECT_DOUBLE_EQ(box.maxPoint.z, -1e20);
  EXPECT_FALSE(view->extents().isValidExtents());
  // Concrete (10) has its image beside the model, Timber (11) none.
  const OdGiMaterialItem* concrete = view->materialItem(OdBmObjectId(10));
  ASSERT_TRUE(concrete);
  auto* cache = dynamic_cast<ExMaterialCache*>(concrete->cachedData());
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->traits.diffuseColor.red, 160);
  ASSERT_TRUE(concrete->diffuseTexture());
  EXPECT_NE(concrete->diffuseTexture()->file().toUtf8().find("concrete.png"), std::string::npos);
  if (const OdGiMaterialItem* timber = view->materialItem(OdBmObjectId(11))) {
    EXPECT_FALSE(timber->diffuseTexture());
    EXPECT_TRUE(dynamic_cast<ExMaterialCache*>(timber->cachedData()));
  }
  EXPECT_TRUE(view->renderedMaterial().isNull());
  device->release();
}

// While the kit sets up the layout's views an element is drawn without its
// reader; a symbol imported from a drawing keeps drawing into the
// import-symbol container, any other element outside a family file ends it.
TEST_F(RevitImportTest, LayoutSetUpAndTheImportSymbolContainer) {
  ASSERT_TRUE(CRevitServices::Start());
  OdBmLoaderHostAppServices services;
  auto db = services.readText(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "hostTypes": [{"id": 43, "kind": "wall", "name": "Generic 0.8 ft", "layers": [{"width": 0.8}]}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}],
      "elements": [
        {"id": 200, "class": "Wall", "level": 1, "start": [0, 0], "end": [30, 0], "width": 0.8, "height": 10,
         "wallType": 43},
        {"id": 300, "class": "MasterImportSymbol", "curves": [[[0, 0, 0], [1, 0, 0]]]},
        {"id": 301, "class": "Generic", "curves": [[[0, 0, 0], [1, 0, 0]]]}]})",
                              "");
  ASSERT_TRUE(db);
  CRevitFileImport importState;
  importState.SetOptions(SRevitImportOptions());  // as the import operation sets them
  ExSimpleView view(&importState);
  view.setView(db.get(), db->getViews().front());
  view.beginViewVectorization();
  const size_t walls = All(ydhost::kWallNode).size();
  importState.inLayoutSetup = true;
  view.draw(*db->getElements()[0]);
  EXPECT_EQ(All(ydhost::kWallNode).size(), walls);
  importState.inLayoutSetup = false;
  view.draw(*db->getElements()[0]);
  EXPECT_EQ(All(ydhost::kWallNode).size(), walls + 1);
  importState.inImportSymbol = true;
  view.draw(*db->getElements()[1]);
  EXPECT_TRUE(importState.inImportSymbol);
  view.draw(*db->getElements()[2]);
  EXPECT_FALSE(importState.inImportSymbol);
}
