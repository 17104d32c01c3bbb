// shelving.so loaded by the host stand-in and driven as the host drives it:
// the entry protocol, the shelf tool placing shelves, the regeneration of a
// shelf (parts, plan, outline group, stored model), the size rules and the
// display modes. This test program is attached as a module of its own, so
// it writes and reads the furniture records with the module's library.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fstream>
#include <sstream>

#include "FurnitureModel.h"
#include "../DialogRun.h"
#include "FurniturePluginObject.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ToolDefaults.h"
#include "ObjectTransform.h"
#include "Reshape3D.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "../../source/cabinet/CabinetSlaveKeeper.h"
#include "CabinetPartFittings.h"
#include "Lines.h"
#include "ObjectSetSnapshot.h"
#include "ShapePaneSelection.h"
#include "ModelsUpdater.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "StoredObjects.h"
#include "HostQuery.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "EnterUniqueNameDialog.h"
#include "CabinetShapeHelper.h"
#include "../BoostReference.h"
#include "HostCallBackScope.h"
#include "ParametricParamProvider.h"
#include <stdexcept>
#include "ydhost/Companions.h"
#include "ydhost/CustomBars.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "DialogSupport.h"
#include "DialogPreferences.h"
#include "SymbolPreviewPane.h"
#include "Win32Window.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"
#include "ydhost/ShelfDialogRows.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/Files.h"
#include "ydhost/FurnitureObjects.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/SolidMeasure.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "shelving"; }

namespace {

using namespace Shelving;
using CgalKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<CgalKernel::Point_3>;

const YDIID kToolID = YDIID::FromString("{B62CE255-6798-49E9-84B8-7BE1AD879F08}");
const YDIID kObjectID = YDIID::FromString("{8C0DDE97-6E63-4F23-B5BB-901E757E8D64}");
const YDIID kServiceID = YDIID::FromString("{7625B7B6-247C-4D9F-9E85-68382E2F0AF0}");

int ReaderModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

class ShelfPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    host->Attach("shelving_reader", &ReaderModuleMain, &plugin_module_ver, &plugin_module_deinit);
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/shelving.so", &error);
    ASSERT_NE(module, nullptr) << error;
  }
  void TearDown() override {
    StringResLoaderFactory::Release();
    host->UnloadAll();
    host.reset();
    gSDK = nullptr;
    gHostCallBack = nullptr;
    gYCOMOps = nullptr;
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
    EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    return out.str();
  }
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(*host).named[label]; }
  KDObjectHandle PlaceWithTool(const std::string& label, double x) {
    Run("tool {B62CE255-6798-49E9-84B8-7BE1AD879F08}");
    Run("tool-click " + std::to_string(x) + " 0");
    Run("tool-complete as " + label);
    Run("tool-end");
    return Named(label);
  }
  // A shelf placed in the active layer without the tool: the host's point
  // tool's placement, then one regeneration.
  KDObjectHandle Place(double x = 0) {
    return ydhost::Extensions::Of(*host).PlaceParametric(u"RJ KX Shelf", WorldPt3{x, 0, 0}, 0);
  }
  int32_t Regenerate(KDObjectHandle shelf) { return ydhost::Extensions::Of(*host).Recalculate(shelf); }
  void SetParam(KDObjectHandle shelf, const char* name, double value) {
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    if (std::string(name) == "Width") object.SetWidth(value);
    if (std::string(name) == "Height") object.SetHeight(value);
    if (std::string(name) == "Depth") object.SetDepth(value);
  }
  ydhost::Object* Obj(KDObjectHandle h) { return host->Doc().Get(h); }
  std::vector<ydhost::Object*> Members(KDObjectHandle h, int16_t type = -1) {
    std::vector<ydhost::Object*> out;
    for (ydhost::ObjectId id : host->Doc().ListOf(Obj(h)->id, ydhost::ListKind::Members)) {
      ydhost::Object* o = host->Doc().Find(id);
      if (type < 0 || o->type == type) out.push_back(o);
    }
    return out;
  }
  ydhost::Object* OutlineGroup(KDObjectHandle h) {
    for (ydhost::ObjectId id : host->Doc().ListOf(Obj(h)->id, ydhost::ListKind::Aux)) {
      ydhost::Object* o = host->Doc().Find(id);
      if (o->type == ydhost::kGroupNode && o->tag == MakeOSType("outl")) return o;
    }
    return nullptr;
  }
  bool Stored(KDObjectHandle h) { return SectionModel().HasDataOnObject(h); }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
};

// ---------------------------------------------------------------------------
// The entry.

TEST_F(ShelfPluginTest, TheEntryRegistersCreatesAndDeletesAsTheProtocolSays) {
  ASSERT_EQ(module->registrations.size(), 3u);
  EXPECT_EQ(module->registrations[0].classID, kToolID);
  EXPECT_EQ(module->registrations[0].kind, IID_ExtensionKindTool);
  EXPECT_EQ(module->registrations[1].classID, kObjectID);
  EXPECT_EQ(module->registrations[1].kind, IID_ExtensionKindParametric);
  EXPECT_EQ(module->registrations[2].classID, kServiceID);
  EXPECT_TRUE(module->registrations[2].provider);

  IYDUnknown* none = nullptr;
  // -3 again registers everything again (the module keeps no record); the
  // host refuses the second registration of each class and says so.
  EXPECT_EQ(host->Entry(module, kYDActionRegister, kToolID, none), 0);
  EXPECT_EQ(module->registrations.size(), 3u);
  ASSERT_EQ(violations.size(), 3u);
  for (const auto& v : violations) EXPECT_NE(v.find("registered twice"), std::string::npos) << v;
  violations.clear();

  struct Case {
    int action;
    YDIID id;
    int reply;
    bool creates;
  } cases[] = {
      {-1, kToolID, 0, false},       {-2, kObjectID, 0, false},       {-4, kToolID, 0, true},
      {-4, kObjectID, 0, true},      {-4, kServiceID, 0, true},       {-4, YDIID::FromString("{00000000-0000-0000-0000-000000000001}"), 12, false},
  };
  for (const Case& c : cases) {
    IYDUnknown* made = nullptr;
    EXPECT_EQ(host->Entry(module, c.action, c.id, made), c.reply) << c.action;
    EXPECT_EQ(made != nullptr, c.creates) << c.action;
    if (made) EXPECT_EQ(host->Entry(module, kYDActionDelete, c.id, made), 0);
  }
  // Two services are two objects; deleting the object's class with a tool
  // in hand answers 12 and deletes nothing.
  IYDUnknown* a = nullptr;
  IYDUnknown* b = nullptr;
  IYDUnknown* tool = nullptr;
  host->Entry(module, kYDActionCreate, kServiceID, a);
  host->Entry(module, kYDActionCreate, kServiceID, b);
  host->Entry(module, kYDActionCreate, kToolID, tool);
  EXPECT_NE(a, b);
  // The shelf tool picks and updates with the 2D cursor, constrained, with
  // screen hints and the planar context.
  auto* definition = dynamic_cast<Yardlow::Extension::IExtensionTool*>(tool);
  ASSERT_NE(definition, nullptr);
  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {{"pick and update", definition->GetPickAndUpdate(), true},
               {"screen plane", definition->GetNeedsScreenPlane(), false},
               {"3D projection", definition->GetNeeds3DProjection(), false},
               {"perspective", definition->GetNeedsPerspective(), false},
               {"2D cursor", definition->GetUse2DCursor(), true},
               {"constrained cursor", definition->GetConstrainCursor(), true},
               {"screen hints", definition->GetShowScreenHints(), true},
               {"planar context", definition->GetNeedsPlanarContext(), true}};
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(host->Entry(module, kYDActionDelete, kObjectID, tool), 12);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, kToolID, tool), 0);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, kServiceID, a), 0);
  EXPECT_EQ(host->Entry(module, kYDActionDelete, kServiceID, b), 0);
  IYDUnknown* null = nullptr;
  EXPECT_EQ(host->Entry(module, kYDActionDelete, YDIID::FromString("{00000000-0000-0000-0000-000000000002}"), null),
            0);
}

// ---------------------------------------------------------------------------
// The tool and the regeneration.

TEST_F(ShelfPluginTest, TheToolPlacesShelvesAndPreparesTheDefinitionOnlyOnce) {
  ASSERT_EQ(ydhost::Extensions::Of(*host).named.count("s1"), 0u);
  KDObjectHandle first = PlaceWithTool("s1", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(host->Log().Count("shelving", "ISDK::PrepareObjectKind"), 1u);
  EXPECT_EQ(host->Log().Count("shelving", "ISDK::BeginUndoEvent"), 1u);
  // The preparation is the host's operation 334.
  for (const auto& r : host->Log().Records())
    if (r.name == "ISDK::PrepareObjectKind") EXPECT_EQ(r.selector, 334);
  KDObjectHandle second = PlaceWithTool("s2", 2000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(host->Log().Count("shelving", "ISDK::PrepareObjectKind"), 1u);
  EXPECT_EQ(host->Log().Count("shelving", "ISDK::BeginUndoEvent"), 1u);
  // Each shelf has its furniture data and its solids; the record format's
  // defaults gave it the parameter table's sizes.
  for (KDObjectHandle shelf : {first, second}) {
    EXPECT_TRUE(Stored(shelf));
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    EXPECT_DOUBLE_EQ(object.GetWidth(), 600);
    EXPECT_DOUBLE_EQ(object.GetHeight(), 1800);
    EXPECT_DOUBLE_EQ(object.GetDepth(), 400);
    EXPECT_GE(Members(shelf, ydhost::kExtrudeNode).size(), 5u);
  }
}

TEST_F(ShelfPluginTest, ARegenerationBuildsPartsPlanAndOutlineAndStoresTheModel) {
  KDObjectHandle shelf = Place();
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(Regenerate(shelf), 0);
  // Default shelf: four corpus boards, the back and the shelves of its one
  // column as extrudes; the plan polygon and its two diagonals.
  const auto solids = Members(shelf, ydhost::kExtrudeNode);
  EXPECT_GE(solids.size(), 5u);
  EXPECT_EQ(Members(shelf, ydhost::kPolygonNode).size(), 1u);
  EXPECT_EQ(Members(shelf, ydhost::kLineNode).size(), 2u);
  ydhost::Object* outline = OutlineGroup(shelf);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(host->Doc().ListOf(outline->id, ydhost::ListKind::Members).size(), 4u);
  EXPECT_TRUE(Stored(shelf));
  // A second regeneration replaces the outline group.
  EXPECT_EQ(Regenerate(shelf), 0);
  int outlines = 0;
  for (ydhost::ObjectId id : host->Doc().ListOf(Obj(shelf)->id, ydhost::ListKind::Aux))
    outlines += host->Doc().Find(id)->tag == MakeOSType("outl");
  EXPECT_EQ(outlines, 1);
}

// Every board the regeneration builds lies inside the shelf: its surface, as
// the host makes the solid in the shelf's frame, stays within the plan
// polygon's extent and between the floor and the shelf's height.
TEST_F(ShelfPluginTest, EveryBoardLiesInsideTheShelfsOutline) {
  KDObjectHandle shelf = Place();
  ASSERT_NE(shelf, nullptr);
  FurnitureModel model(900, 1800, 400);
  ShelfPluginObject<ShelfUniversalName> object(shelf);
  model.SaveToObject(object);
  ASSERT_EQ(Regenerate(shelf), 0);
  const auto plans = Members(shelf, ydhost::kPolygonNode);
  ASSERT_EQ(plans.size(), 1u);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const auto& v : plans[0]->verts) {
    minX = std::min(minX, v.pt.x), maxX = std::max(maxX, v.pt.x);
    minY = std::min(minY, v.pt.y), maxY = std::max(maxY, v.pt.y);
  }
  EXPECT_NEAR(maxX - minX, 900, 1e-6);
  EXPECT_NEAR(maxY - minY, 400, 1e-6);
  const auto boards = Members(shelf, ydhost::kExtrudeNode);
  ASSERT_GE(boards.size(), 5u);
  const double eps = 1e-6;
  for (ydhost::Object* board : boards) {
    std::vector<WorldPt3> vertices;
    std::vector<uint32_t> triangles;
    ASSERT_TRUE(ydhost::SolidSurfaceOf(*host, ydhost::Document::HandleOf(board->id), vertices, triangles));
    for (const WorldPt3& p : vertices) {
      EXPECT_GE(p.x, minX - eps) << board->id;
      EXPECT_LE(p.x, maxX + eps) << board->id;
      EXPECT_GE(p.y, minY - eps) << board->id;
      EXPECT_LE(p.y, maxY + eps) << board->id;
      EXPECT_GE(p.z, -eps) << board->id;
      EXPECT_LE(p.z, 1800 + eps) << board->id;
    }
  }
}

TEST_F(ShelfPluginTest, TheSizeRulesRejectTooSmallShelvesAndStoreNothing) {
  struct Case {
    double width, height, depth;
    bool plinth, scribe;
    int answer;
  } cases[] = {
      {50, 300, 50, false, false, 0},   {49.9, 300, 50, false, false, -2}, {600, 300, 49.9, false, false, -2},
      {600, 150, 400, true, false, 0},  {600, 150, 400, true, true, -2},   {600, 49, 400, false, false, -2},
  };
  double x = 0;
  for (const Case& c : cases) {
    KDObjectHandle shelf = Place(x += 1000);
    ASSERT_NE(shelf, nullptr);
    SetParam(shelf, "Width", c.width);
    SetParam(shelf, "Height", c.height);
    SetParam(shelf, "Depth", c.depth);
    // The object's own data decides; the first regeneration would otherwise
    // take the format's defaults.
    FurnitureModel model(c.width, c.height, c.depth);
    model.GetPlinthModel()->SetEnabled(c.plinth);
    model.GetPlinthModel()->SetHeight(100);
    model.GetScribeModel()->SetEnabled(c.scribe);
    model.GetScribeModel()->SetHeight(1);
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    if (c.plinth || c.scribe) model.SaveToObject(object);
    const bool hadData = Stored(shelf);
    ydhost::Object* before = OutlineGroup(shelf);
    const ydhost::ObjectId beforeId = before ? before->id : 0;
    EXPECT_EQ(Regenerate(shelf), c.answer) << c.width << " " << c.height;
    if (c.answer == -2) {
      // Nothing built, nothing stored, the outline of before kept.
      EXPECT_EQ(Stored(shelf), hadData) << c.width;
      EXPECT_TRUE(Members(shelf, ydhost::kExtrudeNode).empty());
      ydhost::Object* after = OutlineGroup(shelf);
      EXPECT_EQ(after ? after->id : 0, beforeId);
    } else {
      EXPECT_TRUE(Stored(shelf));
    }
  }
}

// A size the shelf refuses, set as a parameter by the user: the host takes
// the value back and the shelf regenerates from the one it had, so it keeps
// its parts, and the line fails with the shelf's answer.
TEST_F(ShelfPluginTest, AWidthTheShelfRefusesIsTakenBackAndTheShelfKeepsItsParts) {
  KDObjectHandle shelf = PlaceWithTool("shelf", 0);
  ASSERT_NE(shelf, nullptr);
  Run("param shelf Width 1200");
  auto types = [&] {
    std::vector<int16_t> out;
    for (const ydhost::Object* m : Members(shelf)) out.push_back(m->type);
    return out;
  };
  const std::vector<int16_t> before = types();
  const size_t parts = Members(shelf, ydhost::kExtrudeNode).size();
  ASSERT_GT(parts, 0u);
  for (const char* width : {"-1", "0", "49.9"}) {
    SCOPED_TRACE(width);
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
    EXPECT_EQ(session.RunLine(std::string("param shelf Width ") + width), 1);
    EXPECT_NE(session.lastError.find(std::string("param: shelf refused Width = \"") + width +
                                     "\" (its regeneration answered -2)"),
              std::string::npos)
        << session.lastError;
    EXPECT_EQ(types(), before);
    EXPECT_EQ(Members(shelf, ydhost::kExtrudeNode).size(), parts);
    EXPECT_DOUBLE_EQ(ShelfPluginObject<ShelfUniversalName>(shelf).GetWidth(), 1200);
  }
}

// A width narrowed below 50 per stored column: the regeneration fits the
// shelf's own sections to it (the first column takes the width and keeps its
// boxes and door) and stores them; no default section replaces them.
TEST_F(ShelfPluginTest, ANarrowedShelfKeepsTheSectionsItStores) {
  KDObjectHandle shelf = PlaceWithTool("shelf", 0);
  ASSERT_NE(shelf, nullptr);
  Run("param shelf Width 1200");
  {
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    FurnitureModel model(1200, object.GetHeight(), object.GetDepth());
    SectionModel& section = *model.GetSectionModel();
    section.SetColumnCount(3);
    section.SetAllColumnWidths(400);
    section.SetBoxCount(0, 4);
    section.SetColumnBoxHeights(0, model.GetCorpusHeight() / 4);
    section.SetColumnFrontKind(0, 1);
    model.SaveToObject(object);
  }
  ASSERT_EQ(Regenerate(shelf), 0);
  Run("param shelf Width 120");
  SectionModel stored;
  stored.LoadFromObject(shelf);
  EXPECT_EQ(stored.GetColumnCount(), 1);
  EXPECT_EQ(stored.GetBoxCount(0), 4);
  EXPECT_EQ(stored.GetColumnFrontKind(0), 1);
  EXPECT_NEAR(stored.GetColumnWidth(0), 120, 1e-9);
}

TEST_F(ShelfPluginTest, TheDisplayModeChoosesPlanAnd3DParts) {
  struct Case {
    int mode;
    bool cross;
    size_t polygons, lines;
    bool solids;
    size_t outlineMembers;
  } cases[] = {
      {0, true, 1, 2, false, 6}, {0, false, 1, 0, false, 2}, {1, true, 1, 2, true, 4}, {2, true, 0, 0, true, 1},
  };
  double x = 0;
  for (const Case& c : cases) {
    KDObjectHandle shelf = Place(x += 1000);
    FurnitureModel model(600, 1800, 400);
    model.SetDisplayMode(c.mode);
    model.SetShowPlanCross(c.cross);
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    model.SaveToObject(object);
    EXPECT_EQ(Regenerate(shelf), 0);
    EXPECT_EQ(Members(shelf, ydhost::kPolygonNode).size(), c.polygons) << c.mode;
    EXPECT_EQ(Members(shelf, ydhost::kLineNode).size(), c.lines) << c.mode;
    EXPECT_EQ(Members(shelf, ydhost::kExtrudeNode).empty(), !c.solids) << c.mode;
    ydhost::Object* outline = OutlineGroup(shelf);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(host->Doc().ListOf(outline->id, ydhost::ListKind::Members).size(), c.outlineMembers) << c.mode;
  }
}

TEST_F(ShelfPluginTest, ToolDefaultsFromAShelfGoToTheNextShelfPlaced) {
  KDObjectHandle source = PlaceWithTool("source", 0);
  ASSERT_NE(source, nullptr);
  {
    FurnitureModel model(600, 1800, 400);
    model.GetSectionModel()->SetColumnCount(3);
    model.GetSectionModel()->SetAllColumnWidths(200);
    ShelfPluginObject<ShelfUniversalName> object(source);
    model.SaveToObject(object);
  }
  StoreToolDefaults(source, TXString("RJ KX Shelf"));
  KDObjectHandle next = PlaceWithTool("next", 2000);
  ASSERT_NE(next, nullptr);
  SectionModel section;
  section.LoadFromObject(next);
  EXPECT_EQ(section.GetColumnCount(), 3);
  // The copy of an existing shelf keeps its own data (no defaults again).
  KDObjectHandle other = PlaceWithTool("other", 4000);
  {
    FurnitureModel model(600, 1800, 400);
    model.GetSectionModel()->SetColumnCount(2);
    model.GetSectionModel()->SetAllColumnWidths(300);
    ShelfPluginObject<ShelfUniversalName> object(other);
    model.SaveToObject(object);
  }
  EXPECT_EQ(Regenerate(other), 0);
  section.LoadFromObject(other);
  EXPECT_EQ(section.GetColumnCount(), 2);
}

// The furniture tools' own step takes the object's class onto the kind's
// definition and stores no defaults for the next object.
TEST_F(ShelfPluginTest, PreparingTheDefinitionFromAnObjectGivesTheDefinitionItsClassOnly) {
  KDObjectHandle source = PlaceWithTool("source", 0);
  ASSERT_NE(source, nullptr);
  {
    FurnitureModel model(600, 1800, 400);
    model.GetSectionModel()->SetColumnCount(3);
    model.GetSectionModel()->SetAllColumnWidths(200);
    ShelfPluginObject<ShelfUniversalName> object(source);
    model.SaveToObject(object);
  }
  const int32_t tall = JD_GetClassByName(gHostCallBack, TXString("Tall Shelves"));
  YDFC::YDObjects::YDObject(source).SetObjectClass(YDFC::YDObjects::YDClass(tall));
  const KDObjectHandle definition = YDFC::YDObjects::YDObject::GetNamedObject(TXString("RJ KX Shelf"));
  ASSERT_NE(definition, nullptr);
  ASSERT_NE(YDFC::YDObjects::YDObject(definition).GetObjectClass().GetIndex(), tall);
  PrepareFurnitureDefinition(source, TXString("RJ KX Shelf"), nullptr);
  EXPECT_EQ(YDFC::YDObjects::YDObject(definition).GetObjectClass().GetIndex(), tall);
  KDObjectHandle next = PlaceWithTool("next", 2000);
  ASSERT_NE(next, nullptr);
  SectionModel section;
  section.LoadFromObject(next);
  EXPECT_NE(section.GetColumnCount(), 3);
  PrepareFurnitureDefinition(nullptr, TXString("RJ KX Shelf"), nullptr);  // nothing to read: nothing done
  EXPECT_EQ(YDFC::YDObjects::YDObject(definition).GetObjectClass().GetIndex(), tall);
}

TEST_F(ShelfPluginTest, TheShelfObjectTypeGetsItsExtendedPropertiesAndNamesItsTool) {
  IYDUnknown* made = host->CreateExtension(kObjectID);
  auto* extension = dynamic_cast<Yardlow::Extension::IExtension*>(made);
  ASSERT_NE(extension, nullptr);
  {
    ydhost::ModuleScope scope(*host, module);
    auto* sink = dynamic_cast<Yardlow::Extension::IParametricEventSink*>(
        extension->GetEventSink(IID_IParametricEventSink));
    ASSERT_NE(sink, nullptr);
    Yardlow::Extension::ParametricInitXPropsMessage init(5, nullptr);
    init.fID = 77;
    EXPECT_EQ(sink->Event(&init), 0);
    sink->Release();
  }
  const int32_t expected[][2] = {{3, 1}, {7, 0}, {53, 1}, {54, 1}, {55, 1}};
  for (const auto& [property, value] : expected) {
    int32_t seen = -1;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, 77, property, seen)) << property;
    EXPECT_EQ(seen, value) << property;
  }
  // The name is made again at each call: one copy is read.
  const TXString universalName = extension->GetUniversalName();
  EXPECT_EQ(ydhost::ToUtf8(std::u16string(universalName.GetData(), universalName.GetLength())), "RJ KX Shelf");
  made->Release();
}

// A handle symbol whose content is copied (its variable 127 is set): a knob
// on top and, two groups deep, a drilling marker and a drill body (20 x 20,
// drillDepth deep) below the plane it stands on.
KDObjectHandle MakeDrillHandle(const char* name, double drillDepth = 12, bool copied = true,
                               KDObjectHandle* drillBody = nullptr) {
  using namespace YDFC::YDObjects;
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
  YDPolygon2D square;
  square.AddVertex(-10, -10), square.AddVertex(10, -10), square.AddVertex(10, 10), square.AddVertex(-10, 10);
  square.SetClosed(true);
  YDGroupObj outer, inner;
  YDParametricObj marker(TXString("RJ CPDrilling"), YDPoint2D(0, 0), 0);
  YDExtrudeObj drill(square, -drillDepth, drillDepth);
  if (drillBody) *drillBody = drill.GetHandle();
  inner.AddObject(marker.GetHandle());
  inner.AddObject(drill.GetHandle());
  outer.AddObject(inner.GetHandle());
  YDExtrudeObj knob(square, 0, 30);
  gSDK->AddObjectToContainer(outer.GetHandle(), def);
  gSDK->AddObjectToContainer(knob.GetHandle(), def);
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = copied ? 1 : 0;
  JD_SetObjectVariable(gHostCallBack, def, 127, &on);
  return def;
}

// The volume of a host solid, measured by CGAL on the surface the host
// gives for it.
double SolidVolume(ydhost::Host& host, ydhost::Object* solid) {
  std::vector<WorldPt3> vertices;
  std::vector<uint32_t> triangles;
  if (!ydhost::SolidSurfaceOf(host, ydhost::Document::HandleOf(solid->id), vertices, triangles)) return -1;
  CgalMesh mesh;
  std::vector<CgalMesh::Vertex_index> index;
  for (const auto& v : vertices) index.push_back(mesh.add_vertex(CgalKernel::Point_3(v.x, v.y, v.z)));
  for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    mesh.add_face(index[triangles[t]], index[triangles[t + 1]], index[triangles[t + 2]]);
  return CGAL::Polygon_mesh_processing::volume(mesh);
}

TEST_F(ShelfPluginTest, CopiedHandleSymbolsHandOverTheirDrillingMarkersOnceAndGoToTheHostWithTheirDoor) {
  MakeDrillHandle("Drill Knob");
  KDObjectHandle shelf = Place();
  FurnitureModel model(600, 1800, 400);
  SectionModel& section = *model.GetSectionModel();
  section.SetColumnFrontKind(0, 3);
  section.GetColumn(0)->SetHandleName(TXString("Drill Knob"));
  ShelfPluginObject<ShelfUniversalName> object(shelf);
  model.SaveToObject(object);
  ASSERT_EQ(Regenerate(shelf), 0);
  // One fitting per leaf of the double door, each a group copy with its own
  // marker: two markers, each handed over once.
  const auto& markers = ydhost::HandedOverDrillingMarkers(*host);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_NE(markers[0], markers[1]);
  const std::vector<ydhost::Object*> groups = Members(shelf, ydhost::kGroupNode);
  ASSERT_EQ(groups.size(), 2u);
  // Each copy's placed members go to the host with the value of the record
  // the fitting carries, its leaf (the doors' part ID 6), in the group's order.
  const auto& placed = ydhost::FittingPlacementCalls(*host);
  ASSERT_EQ(placed.size(), 2u);
  // They go through the wide interface's slot, not the numbered routine.
  EXPECT_EQ(host->Log().Count("shelving", "ISDK::PlaceFittingMembers"), 2u);
  for (const auto& r : host->Log().Records())
    if (r.name == "ISDK::PlaceFittingMembers") EXPECT_EQ(r.selector, 1458);
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].value, 6);
    std::vector<ydhost::ObjectId> members;
    for (ydhost::ObjectId m : host->Doc().ListOf(groups[i]->id, ydhost::ListKind::Members)) members.push_back(m);
    EXPECT_EQ(placed[i].members, members);
  }
  // The boards keep their solids: nothing is cut out of them.
  EXPECT_TRUE(Members(shelf, ydhost::kCSGTreeNode).empty());
}

// A drill body in a copied handle leaves the door leaf it stands on whole:
// the leaves' solids measure what they measure with a plain handle.
TEST_F(ShelfPluginTest, ACopiedHandlesDrillBodyLeavesItsLeafWhole) {
  auto leafVolumes = [this](bool copied) {
    MakeDrillHandle(copied ? "Cut Knob" : "Plain Knob", 8, copied);
    KDObjectHandle shelf = Place();
    FurnitureModel model(600, 1800, 400);
    SectionModel& section = *model.GetSectionModel();
    section.SetColumnFrontKind(0, 3);
    section.GetColumn(0)->SetHandleName(TXString(copied ? "Cut Knob" : "Plain Knob"));
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    model.SaveToObject(object);
    EXPECT_EQ(Regenerate(shelf), 0);
    std::vector<double> solids;
    for (ydhost::Object* o : Members(shelf)) {
      EXPECT_NE(o->type, ydhost::kCSGTreeNode);
      if (o->type == ydhost::kExtrudeNode) solids.push_back(SolidVolume(*host, o));
    }
    std::sort(solids.begin(), solids.end());
    return solids;
  };
  const std::vector<double> plain = leafVolumes(false), copied = leafVolumes(true);
  ASSERT_EQ(copied.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(copied[i], plain[i], 1e-9 * plain[i]) << i;
}

// A handle the document lacks comes in from the furniture library with its
// content, into the handles' folder; one the document has is not imported
// a second time.
TEST_F(ShelfPluginTest, AMissingHandleComesFromTheLibraryWithItsContent) {
  using namespace YDFC::YDObjects;
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Brass Knob"));
  YDPolygon2D square;
  square.AddVertex(-8, -8), square.AddVertex(8, -8), square.AddVertex(8, 8), square.AddVertex(-8, 8);
  square.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj knob(square, 0, 25);
  gSDK->AddObjectToContainer(knob.GetHandle(), def);
  KDObjectHandle steel = gSDK->CreateSymbolDefinition(TXString("Steel Knob"));
  YDFC::YDObjects::YDExtrudeObj steelKnob(square, 0, 20);
  gSDK->AddObjectToContainer(steelKnob.GetHandle(), steel);
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 14, false, u"SHELF/HANDLES");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "handles.ydlib", host->Doc(), error)) << error;
  // A full list holds the document's entries, "-", then the library's; only
  // those after "-" come in.
  gSDK->DeleteObject(def, false);
  gSDK->DeleteObject(steel, false);
  ASSERT_EQ(gSDK->GetNamedObject(TXString("Brass Knob")), nullptr);

  KDObjectHandle shelf = Place();
  FurnitureModel model(600, 1800, 400);
  model.GetSectionModel()->SetColumnFrontKind(0, 1);
  model.GetSectionModel()->GetColumn(0)->SetHandleName(TXString("Brass Knob"));
  ShelfPluginObject<ShelfUniversalName> object(shelf);
  model.SaveToObject(object);
  ASSERT_EQ(Regenerate(shelf), 0);
  KDObjectHandle imported = gSDK->GetNamedObject(TXString("Brass Knob"));
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(gSDK->GetFirstMemberObject(imported), nullptr);  // with its content
  TXString folderName;
  gSDK->GetObjectName(gSDK->GetParentObject(imported), folderName);
  EXPECT_EQ(folderName.GetStdString(), "Furniture Handles");
  ASSERT_EQ(Regenerate(shelf), 0);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brass Knob-2")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brass Knob")), imported);
  // One handle present, one missing: the missing one comes in, the present
  // one is not brought in a second time under another name.
  model.GetSectionModel()->SetColumnCount(2);
  model.GetSectionModel()->SetColumnFrontKind(1, 1);
  model.GetSectionModel()->GetColumn(1)->SetHandleName(TXString("Steel Knob"));
  model.SaveToObject(object);
  ASSERT_EQ(Regenerate(shelf), 0);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Steel Knob")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brass Knob")), imported);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brass Knob-2")), nullptr);
}


// ---------------------------------------------------------------------------
// The 3D reshape, as the host's reshape command drives it: the n-th hot spot
// is grabbed, the cursor moved, what the scripted user typed into the data
// bar handed over, and the mouse released.

class ShelfReshapeTest : public ShelfPluginTest {
 protected:
  // A 600 x 400 x 1800 shelf at the world origin, named "s".
  KDObjectHandle Shelf(double x = 0) {
    KDObjectHandle shelf = Place(x);
    FurnitureModel model(600, 1800, 400);
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    model.SaveToObject(object);
    EXPECT_EQ(Regenerate(shelf), 0);
    ydhost::Extensions::Of(*host).named["s"] = shelf;
    return shelf;
  }
  struct Size {
    double w, d, h;
  };
  Size SizeOf(KDObjectHandle shelf) {
    ShelfPluginObject<ShelfUniversalName> o(shelf);
    return {o.GetWidth(), o.GetDepth(), o.GetHeight()};
  }
  YDPoint3D Origin(KDObjectHandle shelf) { return RJObjectWithMatrix(shelf).GetMatrix().GetOffset(); }
  // Hot spots in the order the shelf adds them.
  enum { kRight = 1, kLeft, kBack, kFront, kTop, kBottom };
  void Reshape(int spot, double x, double y, double z) {
    std::ostringstream line;
    line << "reshape s " << spot << " " << x << " " << y << " " << z;
    Run(line.str());
  }
};

TEST_F(ShelfReshapeTest, EachFaceChangesItsSizeAndTheNearFacesMoveTheOrigin) {
  struct Case {
    int spot;
    YDPoint3D cursor;
    Size size;
    YDPoint3D origin;
  };
  // From 600 x 400 x 1800 at the origin: the far faces keep the origin, the
  // near ones move it by the growth so that the opposite face stays put.
  const Case cases[] = {
      {kRight, {750, 200, 900}, {750, 400, 1800}, {0, 0, 0}},
      {kLeft, {-150, 200, 900}, {750, 400, 1800}, {-150, 0, 0}},
      {kBack, {300, 550, 900}, {600, 550, 1800}, {0, 0, 0}},
      {kFront, {300, -100, 900}, {600, 500, 1800}, {0, -100, 0}},
      {kTop, {300, 200, 2000}, {600, 400, 2000}, {0, 0, 0}},
      {kBottom, {300, 200, -100}, {600, 400, 1900}, {0, 0, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    KDObjectHandle shelf = Shelf();
    Reshape(c.spot, c.cursor.x, c.cursor.y, c.cursor.z);
    const Size size = SizeOf(shelf);
    EXPECT_NEAR(size.w, c.size.w, 1e-9);
    EXPECT_NEAR(size.d, c.size.d, 1e-9);
    EXPECT_NEAR(size.h, c.size.h, 1e-9);
    const YDPoint3D o = Origin(shelf);
    EXPECT_NEAR(o.x, c.origin.x, 1e-9);
    EXPECT_NEAR(o.y, c.origin.y, 1e-9);
    EXPECT_NEAR(o.z, c.origin.z, 1e-9);
    // Where the host places the object and its solids.
    EXPECT_NEAR(Obj(shelf)->location.x, c.origin.x, 1e-9);
    EXPECT_NEAR(Obj(shelf)->location.y, c.origin.y, 1e-9);
  }
  // Placed away from the origin: the near face keeps the far one in place.
  KDObjectHandle shelf = Shelf(2000);
  Reshape(kLeft, 1500, 200, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 1100, 1e-9);
  EXPECT_NEAR(Obj(shelf)->location.x, 1500, 1e-9);
  EXPECT_NEAR(Origin(shelf).x, 1500, 1e-9);
}

TEST_F(ShelfReshapeTest, ARotatedShelfIsMeasuredAlongItsOwnAxes) {
  KDObjectHandle shelf = Shelf();
  RJTransformMatrix turned;
  turned.SetRotationAboutAxis(90, YDPoint3D(0, 0, 1));
  turned.SetOffset(1000, 0, 0);
  RJObjectWithMatrix(shelf).SetMatrix(turned);
  // Its width runs along world -y now: the left face lies at y = 0, the
  // right one at y = -600. The left face dragged to y = 150 grows the width
  // by 150 and moves the origin by 150 along the object's -x, world +y.
  ASSERT_NEAR(RJObjectWithMatrix(shelf).GetMatrix().GetUVector().y, -1, 1e-12);
  Reshape(kLeft, -200, 150, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 750, 1e-9);
  const YDPoint3D o = Origin(shelf);
  EXPECT_NEAR(o.x, 1000, 1e-9);
  EXPECT_NEAR(o.y, 150, 1e-9);
  // The right face, now at y = -600: dragged to y = -750 it is 900 from
  // the left face, and the origin stays.
  Reshape(kRight, 1300, -750, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 900, 1e-9);
  EXPECT_NEAR(Origin(shelf).y, 150, 1e-9);
}

TEST_F(ShelfReshapeTest, TheSizeRulesRefuseADragAndNothingChanges) {
  struct Case {
    int spot;
    double x, z;
    double width, height;
  };
  const Case cases[] = {
      {kRight, 49.9, 900, 600, 1800},  // under 50: refused
      {kRight, 50, 900, 50, 1800},     // exactly 50: taken
      {kRight, -10, 900, 600, 1800},   // behind the fixed face
      {kBottom, 300, 1760, 600, 1800},  // 40 left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    KDObjectHandle shelf = Shelf();
    Reshape(c.spot, c.x, 200, c.z);
    EXPECT_NEAR(SizeOf(shelf).w, c.width, 1e-9);
    EXPECT_NEAR(SizeOf(shelf).h, c.height, 1e-9);
    EXPECT_NEAR(Origin(shelf).z, 0, 1e-9);
  }
}

TEST_F(ShelfReshapeTest, PlinthAndScribeLeaveAtLeastFiftyOfTheHeight) {
  for (double height : {240.0, 250.0}) {
    KDObjectHandle shelf = Shelf();
    FurnitureModelHolder holder;
    FurnitureModel* model = holder.Load(shelf);
    ASSERT_NE(model, nullptr);
    model->GetPlinthModel()->SetEnabled(true);
    model->GetPlinthModel()->SetHeight(100);
    model->GetScribeModel()->SetEnabled(true);
    model->GetScribeModel()->SetHeight(100);
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    model->SaveToObject(object);
    ASSERT_NEAR(model->GetPlinthHeight(), 100, 1e-9);
    Reshape(kTop, 300, 200, height);
    EXPECT_NEAR(SizeOf(shelf).h, height == 240 ? 1800 : 250, 1e-9) << height;
  }
}

TEST_F(ShelfReshapeTest, ATypedSizeLocksTheDragUntilTheFieldIsCleared) {
  KDObjectHandle shelf = Shelf();
  Run("databar type 0 900");
  Reshape(kRight, 700, 200, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 900, 1e-9);  // typed, whatever the cursor
  Run("databar type 0 1100");
  Run("databar clear 0");
  Reshape(kRight, 700, 200, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 700, 1e-9);  // follows the cursor again
  // A text that is no dimension leaves the drag on the cursor.
  Run("databar type 0 wide");
  Reshape(kRight, 650, 200, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 650, 1e-9);
  // A typed negative size locks the negative value: the drag is invalid and
  // nothing is applied.
  Run("databar type 0 -300");
  Reshape(kLeft, -500, 200, 900);
  EXPECT_NEAR(SizeOf(shelf).w, 650, 1e-9);
  EXPECT_NEAR(Origin(shelf).x, 0, 1e-9);
  const std::string sent = Run("databar");
  EXPECT_NE(sent.find("sent reshape 4 0 900"), std::string::npos) << sent;
  EXPECT_NE(sent.find("sent reshape 5 0"), std::string::npos) << sent;
}

TEST_F(ShelfReshapeTest, TheBarsFieldIsSwitchedOnByItsLabelAndOffWhenCleared) {
  YDReshape3DCustomBar bar;
  ydhost::CustomBarState& bars = ydhost::CustomBars(*host);
  bar.Create();
  ASSERT_TRUE(bar.Exists());
  ASSERT_EQ(bars.bars.count(bars.active), 1u);
  const ydhost::CustomBarField& field = bars.bars.at(bars.active).fields.at(0);
  bar.SetLabel(TXString("W:"));
  EXPECT_EQ(field.label, u"W:");
  EXPECT_TRUE(field.enabled);
  Yardlow::Extension::CustomBarEventRecord typed;
  typed.fValue = TXString("-250");
  Yardlow::Extension::Reshape3DBarEvent edited;
  edited.kind = 4;
  edited.field = &typed;
  bar.OnFieldEdited(edited);
  EXPECT_TRUE(bar.IsLocked());
  EXPECT_EQ(bar.GetLockedValue(), -250);
  ASSERT_TRUE(field.number.has_value());
  EXPECT_EQ(*field.number, 250);  // shown without its sign
  Yardlow::Extension::Reshape3DBarEvent cleared;
  cleared.kind = 5;
  cleared.field = &typed;
  bar.OnFieldCleared(cleared);
  EXPECT_FALSE(bar.IsLocked());
  EXPECT_EQ(bar.GetLockedValue(), 0);
  EXPECT_FALSE(field.enabled);
  EXPECT_FALSE(field.locked);
  EXPECT_EQ(field.label, u"W:");
  // A refused bar: nothing exists and every operation does nothing.
  EXPECT_TRUE(bar.Release());
  bars.refuseCreation = true;
  bar.Create();
  EXPECT_FALSE(bar.Exists());
  bar.OnFieldEdited(edited);
  EXPECT_FALSE(bar.IsLocked());
  EXPECT_FALSE(bar.Release());
  bars.refuseCreation = false;
}

TEST_F(ShelfReshapeTest, HotSpotsSitOnTheFacesAndTheProviderAnswersWithoutADrag) {
  KDObjectHandle shelf = Shelf(1000);
  CProviderShelfReshape3D provider(nullptr);
  provider.Activate(true, shelf);  // names only: no hot spots
  EXPECT_EQ(provider.Access().GetCount(), 0u);
  EXPECT_EQ(provider.GetOptions(), 147);
  provider.Activate(false, shelf);
  ASSERT_EQ(provider.Access().GetCount(), 6u);
  // Right, left, back, front, top, bottom; user data 0 to 5.
  const YDPoint3D at[6] = {{1600, 200, 900}, {1000, 200, 900}, {1300, 400, 900},
                           {1300, 0, 900},   {1300, 200, 1800}, {1300, 200, 0}};
  for (size_t i = 0; i < 6; ++i) {
    const auto& spot = provider.Access().GetSpot(i);
    EXPECT_EQ(spot.GetValue(), int32_t(i));
    EXPECT_EQ(spot.GetCursor().GetStdString(), "Yardlow/Images/Cursors/2DReshape.png");
    EXPECT_NEAR(spot.GetLocation().x, at[i].x, 1e-9) << i;
    EXPECT_NEAR(spot.GetLocation().y, at[i].y, 1e-9) << i;
    EXPECT_NEAR(spot.GetLocation().z, at[i].z, 1e-9) << i;
    EXPECT_NE(spot.GetID(), 0);
  }
  // Laid out again: the numbering restarts.
  provider.Activate(false, shelf);
  ASSERT_EQ(provider.Access().GetCount(), 6u);
  EXPECT_EQ(provider.Access().GetSpot(0).GetValue(), 0);
  // No hot spot grabbed: no drag, no bar; completing changes nothing.
  provider.OnMouseDown();
  EXPECT_EQ(provider.Presenter().GetDrag(), nullptr);
  EXPECT_FALSE(provider.Bar().Exists());
  EXPECT_FALSE(provider.Presenter().Complete(YDPoint3D(2000, 200, 900)));
  EXPECT_NEAR(SizeOf(shelf).w, 600, 1e-9);
  EXPECT_FALSE(provider.Presenter().Track(YDPoint3D(2000, 200, 900)));
}

TEST_F(ShelfReshapeTest, TheDragLineAndThePreviewBoxFollowTheGrabbedFace) {
  KDObjectHandle shelf = Shelf();
  ShelfReshape3DPresenter presenter;
  YDReshape3DAccess access;
  presenter.SetAccess(&access);
  presenter.Init(false, shelf, TXString("Width"), TXString("W"), TXString("Depth"), TXString("D"), TXString("Height"),
                 TXString("H"));
  // The flipped frame of the left face: origin at the top-right-back corner,
  // axes reversed; the cursor's distance is measured from the right face.
  Reshape3DHotSpotLeft left(presenter.GetMatrix(), &presenter, &access, TXString("Width"), TXString("W:"));
  EXPECT_NEAR(left.Project(YDPoint3D(-150, 200, 900)), 750, 1e-9);
  EXPECT_NEAR(left.GetOriginShift(750).x, -150, 1e-9);
  double info[6];
  left.GetDragInfo(info);
  const double expected[6] = {300, 200, 900, -1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(info[i], expected[i], 1e-9) << i;
  Reshape3DHotSpotBottom bottom(presenter.GetMatrix(), &presenter, &access, TXString("Height"), TXString("H:"));
  EXPECT_NEAR(bottom.Project(YDPoint3D(300, 200, -100)), 1900, 1e-9);
  EXPECT_NEAR(bottom.GetOriginShift(1900).z, -100, 1e-9);
  Reshape3DHotSpotRight right(presenter.GetMatrix(), &presenter, &access, TXString("Width"), TXString("W:"));
  EXPECT_NEAR(right.Project(YDPoint3D(750, 200, 900)), 750, 1e-9);
  EXPECT_NEAR(right.GetOriginShift(750).x, 0, 1e-9);
}


// ---------------------------------------------------------------------------
// The settings dialog on a placed shelf, run by the scripted user: what OK
// writes back, what Cancel drops, and the routing of the events.

class ShelfSettingsDialogTest : public ShelfReshapeTest {
 protected:
  // Control IDs the panes draw from 135 on, in construction order.
  enum {
    kHeight = 316, kWidth = 317, kDepth = 318, kDisplayMode = 319, kDisplayFlag = 320,
    kTopChoice = 337, kBottomChoice = 339,
    kColumnCount = 277, kBoxCount = 279, kColumnWidthMode = 281, kColumnWidth = 282, kBoxHeight = 285,
    kPartChoices = 307, kPaneList = 37, kPreview = 18, kLinkButton = 12605
  };
  void Script(const std::string& steps, std::vector<std::function<void(ydhost::UIDialog&)>> calls = {}) {
    ydhost::UIDialogScript script;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    // Calls run first, then the text steps.
    std::vector<ydhost::UIStep> first;
    for (auto& call : calls) {
      ydhost::UIStep step;
      step.verb = "call";
      step.call = call;
      first.push_back(step);
    }
    script.steps.insert(script.steps.begin(), first.begin(), first.end());
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  }
  ydhost::UIDialog* Last() { return ydhost::UIModel::Of(*host).Last(); }
  FurnitureModel Stored(KDObjectHandle shelf) {
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    return FurnitureModel(object, nullptr, nullptr);
  }
  HWND Surface() {
    ydhost::UIDialog* d = ydhost::UIModel::Of(*host).Last();
    return ydhost::UIExtra::Of(*host).ControlWindow(d->id, kPreview);
  }
};

// The dialog keeps its place under the category "brantwick" and its name.
TEST_F(ShelfSettingsDialogTest, TheDialogKeepsItsPlaceUnderBrantwickAndItsName) {
  ShelfSettingsDialog dialog(nullptr);
  dialog.TransferSavedGeometry(true);
  EXPECT_EQ(dialog.GetSavedSettingsKey().GetStdString(), "brantwick/ShelfSettingsDialog");
}

TEST_F(ShelfSettingsDialogTest, ATypedWidthGoesBackToTheShelfOnOkAndTheShelfIsRebuilt) {
  KDObjectHandle shelf = Shelf();
  const size_t before = Members(shelf, ydhost::kExtrudeNode).size();
  Script("set 317 750; event 317 1; ok");
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_NEAR(SizeOf(shelf).w, 750, 1e-9);
  // The regenerated shelf: its plan outline spans the new width.
  ydhost::Object* outline = OutlineGroup(shelf);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(Members(shelf, ydhost::kExtrudeNode).size(), before);
  double maxX = -1e9;
  for (ydhost::Object* member : Members(shelf, ydhost::kPolygonNode))
    for (const auto& v : member->verts) maxX = std::max(maxX, v.pt.x);
  EXPECT_NEAR(maxX, 750, 1e-6);
  // The dialog's own controls have their fixed IDs; the panes' start at 135.
  ydhost::UIDialog* d = Last();
  for (int32_t id : {11, 12, 20, 21, 10, 36, 37, 18, 134, 135, int(kWidth), int(kPartChoices)})
    EXPECT_NE(d->Find(id), nullptr) << id;
  // The general pane (11) is the swap control's first pane.
  ASSERT_FALSE(d->Find(10)->panes.empty());
  EXPECT_EQ(d->Find(10)->panes[0], 11);
  // The section's first field took the keyboard focus at set-up; the link
  // text and the logo report clicks; the link button is never made.
  EXPECT_GE(d->Find(kColumnCount)->values[ydhost::kFocusedControlValue], 1);
  EXPECT_EQ(d->Find(133)->values[ydhost::kClickableValue], 1);
  EXPECT_EQ(d->Find(134)->values[ydhost::kClickableValue], 1);
  EXPECT_EQ(d->Find(kLinkButton), nullptr);
  // The pane list offers the shelf's three panes.
  EXPECT_EQ(d->Find(kPaneList)->choices.size(), 3u);

  Script("set 317 900; event 317 1; cancel");
  EXPECT_FALSE(RunShelfSettingsDialog(shelf));
  EXPECT_NEAR(SizeOf(shelf).w, 750, 1e-9);  // Cancel: the object as it was
}

// The fittings that hang on the shelf's boards follow the sizes typed into
// the dialog: a wider shelf carries the right side's fittings along, a
// higher one the top's, a deeper one the back's; the left side's stay. A
// cancelled dialog leaves them where they were.
TEST_F(ShelfSettingsDialogTest, TypedSizesMoveTheFittingsOfTheBoardsThatMove) {
  // The registry names the boards through the name store; without it every
  // name would be empty and no board could be told from another.
  ASSERT_TRUE(ydhost::companions::Enable(*host, "RecordNameStore"));
  KDObjectHandle shelf = Shelf();
  FurnitureModelHolder holder;
  const IPartIDRegistry& registry = *holder.Load(shelf)->GetPartIDRegistry();
  auto fitting = [&] { return ydhost::Document::HandleOf(host->Doc().NewObject(11, 0).id); };
  const KDObjectHandle right = fitting(), left = fitting(), top = fitting(), back = fitting();
  CabinetSlaveKeeper keeper(shelf);
  keeper.AppendStored({CabinetSlaveObject(right, RightPartNames(registry)[0]),
                       CabinetSlaveObject(left, LeftPartNames(registry)[0]),
                       CabinetSlaveObject(top, TopPartNames(registry)[0]),
                       CabinetSlaveObject(back, BackPartNames(registry)[0])});
  keeper.SaveStored(shelf);
  auto at = [](KDObjectHandle h) { return RJObjectWithMatrix(h).GetMatrix().GetOffset(); };

  Script("set 317 750; event 317 1; set 316 1900; event 316 1; set 318 450; event 318 1; ok");
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_EQ(at(right), YDPoint3D(150, 0, 0));
  EXPECT_EQ(at(top), YDPoint3D(0, 0, 100));
  EXPECT_EQ(at(back), YDPoint3D(0, 50, 0));
  EXPECT_EQ(at(left), YDPoint3D(0, 0, 0));

  Script("set 317 900; event 317 1; cancel");
  ASSERT_FALSE(RunShelfSettingsDialog(shelf));
  EXPECT_NEAR(SizeOf(shelf).w, 750, 1e-9);
  EXPECT_EQ(at(right), YDPoint3D(150, 0, 0));
}

// Choosing saved designs of the document in pane 0 of the dialog on a
// placed shelf. Each change asks the keep-flags question first (a warning
// the first time, then its dialog): going to the document's category loads
// its first design, choosing the second design loads that one; what the
// question keeps stays as the model had it, and a refused question changes
// nothing. OK writes the result back.
TEST_F(ShelfSettingsDialogTest, ChosenDesignsReplaceWhatTheKeepFlagsDoNotKeep) {
  // The designs: symbols of the document holding a shelf each.
  auto design = [&](const char* name, double w, double h, double d) {
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString(name));
    KDObjectHandle held = Place(-5000);
    JD_AddObjectToContainer(gHostCallBack, held, definition);
    FurnitureModel model(w, h, d);
    ShelfPluginObject<ShelfUniversalName> object(held);
    model.SaveToObject(object);
  };
  design("A Low", 750, 1200, 300);
  design("B Tall", 900, 2000, 350);
  // A first run finds the pane's pull-down by its first choice; the pop-up
  // of designs is the next control.
  KDObjectHandle probe = Shelf(-3000);
  Script("cancel");
  RunShelfSettingsDialog(probe);
  int32_t categories = -1;
  for (const auto& c : Last()->controls)
    if (!c->choices.empty() && ydhost::ToUtf8(c->choices[0]) == "Current Shelf") categories = c->id;
  ASSERT_GT(categories, 0);
  ASSERT_GE(Last()->Find(categories)->choices.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(Last()->Find(categories)->choices[1]), "Current Document");
  const int32_t designs = categories + 1;

  struct Case {
    const char* onCategory;  // the keep-flags dialog's steps when the category changes
    const char* onDesign;    // and when the second design is chosen
    double w, h, d;
  };
  double x = 0;
  // The dialog remembers its ticks from run to run, so every answer sets
  // the dimensions' box (15) outright.
  const char* all = "set 15 0; ok";
  const char* sizes = "set 15 1; ok";
  for (const Case& c : {Case{all, all, 900, 2000, 350}, Case{all, sizes, 750, 1200, 300},
                        Case{sizes, sizes, 600, 1800, 400}, Case{all, "cancel", 750, 1200, 300}}) {
    SCOPED_TRACE(std::string(c.onCategory) + " / " + c.onDesign);
    KDObjectHandle shelf = Shelf(x += 3000);
    Script("select " + std::to_string(categories) + " 1; event " + std::to_string(designs) + " 2; ok");
    Script(c.onCategory);
    Script(c.onDesign);
    EXPECT_TRUE(RunShelfSettingsDialog(shelf));
    // Both questions were asked: each ran its keep-flags dialog.
    ASSERT_EQ(ydhost::UIModel::Of(*host).PendingScripts(), 0u);
    const Size size = SizeOf(shelf);
    EXPECT_NEAR(size.w, c.w, 1e-9);
    EXPECT_NEAR(size.h, c.h, 1e-9);
    EXPECT_NEAR(size.d, c.d, 1e-9);
  }
  // The first question began with its warning.
  const auto& shown = ydhost::UIModel::Of(*host).Alerts();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(ydhost::ToUtf8(shown.front().texts.at(3)), "FurniturePluginObjectUpdaterWarning");
}

// The attributes pane: the sides' row (the list's second), a solid fill of
// colour 5; after OK the regenerated side boards carry it and the other
// parts do not. Cancel after switching the fill off leaves them as they were.
TEST_F(ShelfSettingsDialogTest, TheAttributesPaneFillsTheChosenGroupsParts) {
  KDObjectHandle shelf = Shelf();
  auto filled = [&] {
    size_t n = 0;
    for (ydhost::Object* member : Members(shelf, ydhost::kExtrudeNode))
      n += member->attrs.fillPattern == 1 && member->attrs.colors.fillFore == 5;
    return n;
  };
  ASSERT_EQ(filled(), 0u);
  Script("lbselect 45 1; set 49 1; set 51 5; ok");
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  const size_t boards = Members(shelf, ydhost::kExtrudeNode).size();
  EXPECT_EQ(filled(), 2u);  // the two sides
  EXPECT_GT(boards, 2u);
  Script("lbselect 45 1; set 49 0; cancel");
  EXPECT_FALSE(RunShelfSettingsDialog(shelf));
  EXPECT_EQ(filled(), 2u);
}

TEST_F(ShelfSettingsDialogTest, OuterSizesKeepTheirMinimum) {
  struct Case {
    const char* steps;
    double width, depth, height;
  };
  const Case cases[] = {
      {"set 317 49.999; event 317 1; ok", 600, 400, 1800},  // under 50: refused
      {"set 317 50; event 317 1; ok", 50, 400, 1800},       // 50: taken
      // No dimension: nothing (a dialog is not confirmed with a word in a
      // number field, so the user types the width back first).
      {"set 317 wide; event 317 1; set 317 600; ok", 600, 400, 1800},
      // A word typed after a number reads as 0 and drops the number (the
      // column count's refresh shows the old width again).
      {"set 317 750; set 317 wide; event 317 1; set 277 2; ok", 600, 400, 1800},
      // The depth has no minimum, only nothing or less is refused.
      {"set 318 20; event 318 1; ok", 600, 20, 1800},
      {"set 318 0; event 318 1; ok", 600, 400, 1800},
      {"set 318 550; event 318 1; ok", 600, 550, 1800},
      {"set 316 49.9; event 316 1; ok", 600, 400, 1800},
      {"set 316 1200; event 316 1; ok", 600, 400, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    KDObjectHandle shelf = Shelf();
    Script(c.steps);
    EXPECT_TRUE(RunShelfSettingsDialog(shelf));
    EXPECT_NEAR(SizeOf(shelf).w, c.width, 1e-9);
    EXPECT_NEAR(SizeOf(shelf).d, c.depth, 1e-9);
    EXPECT_NEAR(SizeOf(shelf).h, c.height, 1e-9);
  }
}

TEST_F(ShelfSettingsDialogTest, APendingEditIsCommittedFirstOrDroppedByTheNextOne) {
  struct Case {
    const char* steps;
    double width, depth;
  };
  const Case cases[] = {
      // Another field typed into while the first waits: the first is dropped.
      {"set 317 750; set 318 500; event 318 1; ok", 600, 500},
      // Choosing a pane commits the typed width before the pane changes.
      {"set 317 750; select 37 1; set 318 500; event 318 1; ok", 750, 500},
      // OK with the field still focused: committed at set-down.
      {"set 317 750; ok", 750, 400},
      // Cancel commits it too, but into the working copy that is dropped.
      {"set 317 750; cancel", 600, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    KDObjectHandle shelf = Shelf();
    Script(c.steps);
    RunShelfSettingsDialog(shelf);
    EXPECT_NEAR(SizeOf(shelf).w, c.width, 1e-9);
    EXPECT_NEAR(SizeOf(shelf).d, c.depth, 1e-9);
  }
}

// A mirrored shelf is edited as it looks: the column on the left of the
// preview is its right column, and the result is written back mirrored.
TEST_F(ShelfSettingsDialogTest, AMirroredShelfIsEditedUnmirroredAndStoredMirrored) {
  constexpr int kFrontKind = 289;
  // A click inside the left column of the 50 x 50 preview picks it.
  auto pickLeftColumn = [&](ydhost::UIDialog&) {
    HWND w = Surface();
    ASSERT_NE(w, nullptr);
    SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(12, 25));
    SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(12, 25));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(12, 25));
  };
  KDObjectHandle shelf = Shelf();
  Script("set 277 2; event 277 1; ok");
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  // The left column a door hinged on the left (kind 1).
  Script("set " + std::to_string(kFrontKind) + " 1; ok", {pickLeftColumn});
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  ASSERT_EQ(Stored(shelf).GetColumnCount(), 2);
  ASSERT_EQ(Stored(shelf).GetSectionModel()->GetColumn(0)->GetFrontKind(), 1);
  ASSERT_EQ(Stored(shelf).GetSectionModel()->GetColumn(1)->GetFrontKind(), 0);
  RJTransformMatrix mirrored = RJObjectWithMatrix(shelf).GetMatrix();
  mirrored.NegateU();
  ASSERT_TRUE(mirrored.IsMirrored());
  RJObjectWithMatrix(shelf).SetMatrix(mirrored);
  ASSERT_TRUE(RJObjectWithMatrix(shelf).GetMatrix().IsMirrored());
  // Seen mirrored, the left column is the one without a front: it gets the
  // double door, and the door column keeps its kind 1 once stored.
  Script("set " + std::to_string(kFrontKind) + " 3; ok", {pickLeftColumn});
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  const FurnitureModel stored = Stored(shelf);
  EXPECT_EQ(stored.GetSectionModel()->GetColumn(0)->GetFrontKind(), 1);
  EXPECT_EQ(stored.GetSectionModel()->GetColumn(1)->GetFrontKind(), 3);
}

TEST_F(ShelfSettingsDialogTest, SectionCountsAndWidthsReachTheShelf) {
  {
    // 1200 wide: 24 columns are 50 each, 25 are refused.
    KDObjectHandle shelf = Shelf();
    SetParam(shelf, "Width", 1200);
    ASSERT_EQ(Regenerate(shelf), 0);
    Script("set 277 25; set 277 24; ok");
    EXPECT_TRUE(RunShelfSettingsDialog(shelf));
    EXPECT_EQ(Stored(shelf).GetColumnCount(), 24);
  }
  {
    KDObjectHandle shelf = Shelf();
    Script("set 277 0; ok");  // 0 is 1
    EXPECT_TRUE(RunShelfSettingsDialog(shelf));
    EXPECT_EQ(Stored(shelf).GetColumnCount(), 1);
  }
  {
    // Three equal columns; the equal mode evens out after a change.
    KDObjectHandle shelf = Shelf();
    Script("set 277 3; ok");
    EXPECT_TRUE(RunShelfSettingsDialog(shelf));
    const FurnitureModel m = Stored(shelf);
    ASSERT_EQ(m.GetColumnCount(), 3);
    EXPECT_NEAR(m.GetColumnWidth(0), m.GetColumnWidth(2), 1e-9);
    EXPECT_NEAR(m.GetColumnWidth(0), m.GetEqualColumnWidth(), 1e-9);
  }
}

// The shelf's dialog shows no corpus design controls (its general pane's
// design view is an empty one); the design presenter still maps the two
// choices onto the design by its table.
TEST_F(ShelfSettingsDialogTest, TheCorpusDesignChoicesFollowTheirTable) {
  struct Choice {
    bool top;
    int32_t index;
  };
  struct Case {
    std::vector<Choice> choices;
    int32_t design;
  };
  // A new shelf's sides run through (design 1).
  const Case cases[] = {{{{true, 0}}, 2},
                        {{{false, 0}}, 3},
                        {{{true, 0}, {false, 0}}, 4},
                        {{{true, 0}, {false, 0}, {true, 1}}, 3},
                        {{{true, 1}}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    FurnitureModel model = Stored(Shelf());
    ASSERT_EQ(model.GetCorpusModel()->GetDesign(), 1);
    CorpusDesignPresenter presenter(model);
    for (const Choice& choice : c.choices)
      choice.top ? presenter.OnTopChoiceChanged(choice.index) : presenter.OnBottomChoiceChanged(choice.index);
    EXPECT_EQ(model.GetCorpusModel()->GetDesign(), c.design);
  }
  KDObjectHandle shelf = Shelf();
  bool designShown = true;
  Script("ok", {[&](ydhost::UIDialog& d) {
           const std::string top = StringResLoader::GetLoader(11005)->LoadString(72).GetStdString();
           designShown = false;
           for (const auto& control : d.controls) designShown = designShown || ydhost::ToUtf8(control->text) == top;
         }});
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_FALSE(designShown);
  EXPECT_EQ(Stored(shelf).GetCorpusModel()->GetDesign(), 1);
}

TEST_F(ShelfSettingsDialogTest, APickInThePreviewChoosesWhatThePartPaneBuilds) {
  KDObjectHandle shelf = Shelf();
  // A click on the left side (pixel column 0 of the 50 x 50 preview) picks
  // element 0; the part pane then offers its constructions, index 2 is
  // kind 3.
  std::vector<std::string> choices;
  bool enabledBefore = true;
  std::vector<int32_t> frame;
  Script("select 307 2; ok", {[&](ydhost::UIDialog& d) {
           enabledBefore = d.Find(kPartChoices)->enabled;
           HWND w = Surface();
           ASSERT_NE(w, nullptr);
           SendMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(0, 25));
           auto& offscreen = ydhost::UIExtra::Of(*host).Offscreen();
           ASSERT_FALSE(offscreen.empty());
           for (const auto& c : offscreen.back()->commands)
             if (c.op == "frame") frame = c.values;
           SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(0, 25));
           SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(0, 25));
           for (const auto& c : d.Find(kPartChoices)->choices) choices.push_back(ydhost::ToUtf8(c));
         }});
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_FALSE(enabledBefore);  // nothing picked: disabled
  // The hovered side is framed as a pixel rectangle: top, left, bottom,
  // right, the top above the bottom.
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_LT(frame[0], frame[2]);
  EXPECT_LT(frame[1], frame[3]);
  EXPECT_EQ(choices, (std::vector<std::string>{"No board", "Panel", "Front and back members"}));
  EXPECT_EQ(Stored(shelf).GetCorpusModel()->GetBoardKind(0), 3);
  EXPECT_EQ(Stored(shelf).GetCorpusModel()->GetBoardKind(1), 2);  // the right side untouched
}

TEST_F(ShelfSettingsDialogTest, TheHelpLinkIsRecordedAndOnlyAWebAddressIsOpened) {
  FurnitureModel model(600, 1800, 400);
  FurnitureSettingsDialogPresenter presenter(model);
  presenter.OpenHelpLink();
  const auto& launched = ydhost::RecordedLaunches(*host);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], "url https://help.example.org/shelving/settings");
  // A text that is no web address starts nothing.
  EXPECT_FALSE(gSDK->OpenURL(TXString("file:///etc/passwd")));
  EXPECT_EQ(ydhost::RecordedLaunches(*host).size(), 1u);
  // The dialog's event map holds the link button: its event opens the link;
  // a list-browser event of it, or of any control, goes nowhere.
  ShelfSettingsDialog dialog(&presenter);
  YDFC::YDUI::YDDialogEventArgs args;
  dialog.DispatchEvent(kLinkButton, args);
  EXPECT_EQ(ydhost::RecordedLaunches(*host).size(), 2u);
  YDFC::YDUI::YDListBrowserEventArgs listArgs(-1, nullptr);
  dialog.DispatchListBrowserEvent(kLinkButton, listArgs);
  dialog.DispatchListBrowserEvent(45, listArgs);
  EXPECT_EQ(ydhost::RecordedLaunches(*host).size(), 2u);
}


// ---------------------------------------------------------------------------
// The dialog's supports: the defaults in the record format, the temporary
// preview symbols and the question before changes are dropped.

TEST_F(ShelfSettingsDialogTest, TheRecordFormatNodeWritesOnlyTheFieldItIsGiven) {
  Shelf();  // the shelf kind's record format exists from here on
  ShelfBaseFormatNode node(TXString("RJ KX Shelf"));
  ASSERT_NE(node.GetObjectHandle(), nullptr);
  const double height = node.GetHeight(), depth = node.GetDepth();
  node.SetWidth(1234);
  ShelfBaseFormatNode again(TXString("RJ KX Shelf"));
  EXPECT_NEAR(again.GetWidth(), 1234, 1e-9);
  EXPECT_NEAR(again.GetHeight(), height, 1e-9);
  EXPECT_NEAR(again.GetDepth(), depth, 1e-9);
  EXPECT_TRUE(node.IsParametricFormat());
  EXPECT_TRUE(node.GetClassName().IsEmpty());
  EXPECT_NE(dynamic_cast<TemplateClassModel*>(node.CreateClassModel().get()), nullptr);
}

TEST_F(ShelfSettingsDialogTest, APreviewSymbolHoldsTheModelAsAShelfUntilItIsDeleted) {
  Shelf();
  FurnitureModel model(900, 1500, 350);
  ShelfSymbolDefinition symbols(model);
  const TXString first = symbols.NewPreviewSymbolName(), second = symbols.NewPreviewSymbolName();
  EXPECT_NE(first.GetStdString(), second.GetStdString());
  EXPECT_EQ(first.GetLength(), 36u);
  symbols.CreatePreviewSymbol(first);
  KDObjectHandle definition = gSDK->GetNamedObject(first);
  ASSERT_NE(definition, nullptr);
  KDObjectHandle inside = gSDK->GetFirstMemberObject(definition);
  ASSERT_NE(inside, nullptr);
  ShelfPluginObject<ShelfUniversalName> shelf(inside);
  EXPECT_NEAR(shelf.GetWidth(), 900, 1e-9);
  EXPECT_NEAR(shelf.GetHeight(), 1500, 1e-9);
  EXPECT_FALSE(Members(inside, ydhost::kExtrudeNode).empty());  // regenerated by the host
  symbols.DeletePreviewSymbol(first);
  EXPECT_EQ(gSDK->GetNamedObject(first), nullptr);
  symbols.DeletePreviewSymbol(TXString());  // nothing
  // No module registers the cabinet's kind: an empty definition and a trace.
  CabinetSymbolDefinition cabinets(model);
  cabinets.CreatePreviewSymbol(second);
  KDObjectHandle empty = gSDK->GetNamedObject(second);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(gSDK->GetFirstMemberObject(empty), nullptr);
  cabinets.DeletePreviewSymbol(second);
}

// A preview in a document that had no shelf yet defines the shelf's format;
// once the preview is gone the format goes with it, or a cancelled dialog
// would leave a new object definition in the document. A preview still
// standing keeps the format it needs.
TEST_F(ShelfSettingsDialogTest, APreviewsOwnFormatGoesWithItsLastPreview) {
  const TXString kind("RJ KX Shelf");
  ASSERT_EQ(gSDK->GetNamedObject(kind), nullptr);
  FurnitureModel model(900, 1500, 350);
  {
    ShelfSymbolDefinition symbols(model);
    const TXString name = symbols.NewPreviewSymbolName();
    symbols.CreatePreviewSymbol(name);
    EXPECT_NE(gSDK->GetNamedObject(kind), nullptr);
    symbols.DeletePreviewSymbol(name);
  }
  EXPECT_EQ(gSDK->GetNamedObject(kind), nullptr);
  TXString kept;
  {
    ShelfSymbolDefinition symbols(model);
    kept = symbols.NewPreviewSymbolName();
    symbols.CreatePreviewSymbol(kept);
  }
  EXPECT_NE(gSDK->GetNamedObject(kept), nullptr);
  EXPECT_NE(gSDK->GetNamedObject(kind), nullptr);
}

TEST_F(ShelfSettingsDialogTest, TheLosingDataQuestionIsYesOnlyForTheFirstButton) {
  for (int32_t answer : {1, 0, 2}) {
    ydhost::UIModel::Of(*host).QueueAnswer(answer);
    EXPECT_EQ(LosingDataQuestionAlert().Ask(), answer == 1) << answer;
  }
}


// The preview's paint of a two-column shelf with its left column picked, as
// the host records it, against the reviewed display list.
TEST_F(ShelfSettingsDialogTest, ThePreviewPaintsTheReviewedDisplayList) {
  KDObjectHandle shelf = Shelf();
  std::string drawn;
  Script("set 277 2; ok");
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  Script("ok", {[&](ydhost::UIDialog&) {
           HWND w = Surface();
           ASSERT_NE(w, nullptr);
           SendMessageW(w, WM_LBUTTONDOWN, 0, MAKELPARAM(12, 25));
           SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(12, 25));
           SendMessageW(w, WM_MOUSELEAVE, 0, 0);
           auto& offscreen = ydhost::UIExtra::Of(*host).Offscreen();
           ASSERT_FALSE(offscreen.empty());
           drawn = offscreen.back()->Text();
         }});
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  std::ofstream(std::string(YD_BINARY_DIR) + "/shelf_preview_paint.txt") << drawn;
  std::ifstream golden(std::string(YD_TEST_DATA_DIR) + "/shelf_preview_paint.txt");
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(drawn, expected.str());
}


struct SymbolShown : ISymbolPreviewView {
  void SetRenderViews(const TXStringArray& names) override { views = names.GetSize(); }
  void SelectRenderView(int32_t i) override { viewItem = i; }
  void SetRenderModes(const TXStringArray& names) override { modes = names.GetSize(); }
  void SelectRenderMode(int32_t i) override { modeItem = i; }
  void ShowSymbol(const TXString& name, int32_t mode, int32_t view) override {
    shown.push_back(name.GetStdString());
    existed.push_back(gSDK->GetNamedObject(name) != nullptr);
    lastMode = mode, lastView = view;
  }
  size_t views = 0, modes = 0;
  int32_t viewItem = -1, modeItem = -1, lastMode = -9, lastView = -9;
  std::vector<std::string> shown;
  std::vector<bool> existed;
};

TEST_F(ShelfSettingsDialogTest, TheSymbolPreviewShowsATemporarySymbolAndKeepsItsChoices) {
  Shelf();
  FurnitureModel model(900, 1500, 350);
  ShelfSymbolDefinition symbols(model);
  DialogPreferences preferences(SymbolPreviewCategory());
  preferences.SetInt(TXString("RenderView"), 2);  // no item stands for view 2
  SymbolPreviewPresenter presenter(&symbols);
  SymbolShown view;
  presenter.SetView(&view);
  presenter.UpdateView();
  EXPECT_EQ(view.views, 15u);
  EXPECT_EQ(view.modes, 18u);
  EXPECT_EQ(view.viewItem, 0);     // item 0 selected
  EXPECT_EQ(view.lastView, 2);     // but the stored value renders
  EXPECT_EQ(view.modeItem, 0);
  presenter.OnRenderModeChosen(4);
  EXPECT_EQ(view.lastMode, 6);
  presenter.OnRenderViewChosen(7);
  EXPECT_EQ(view.lastView, 9);
  ASSERT_EQ(view.shown.size(), 3u);
  EXPECT_NE(view.shown[0], view.shown[1]);
  for (size_t i = 0; i < view.shown.size(); ++i) {
    EXPECT_TRUE(view.existed[i]);                                        // while shown
    EXPECT_EQ(gSDK->GetNamedObject(TXString(view.shown[i].c_str())), nullptr);  // gone after
  }
  presenter.Finish();
  int32_t stored = 0;
  DialogPreferences(SymbolPreviewCategory()).GetInt(TXString("RenderMode"), stored);
  EXPECT_EQ(stored, 6);
  DialogPreferences(SymbolPreviewCategory()).GetInt(TXString("RenderView"), stored);
  EXPECT_EQ(stored, 9);
}


TEST_F(ShelfSettingsDialogTest, TheGeneralPanesPreviewLeavesNoTemporarySymbolBehind) {
  KDObjectHandle shelf = Shelf();
  auto definitions = [&] {
    size_t n = 0;
    for (ydhost::ObjectId id = 0; id < host->Doc().SlotCount(); ++id)
      if (const ydhost::Object* o = host->Doc().Find(id)) n += o->type == ydhost::kSymDefNode;
    return n;
  };
  const size_t before = definitions();
  Script("select 97 3; select 99 6; set 317 700; event 317 1; ok");
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_NEAR(SizeOf(shelf).w, 700, 1e-9);
  EXPECT_EQ(definitions(), before);
  ydhost::UIDialog* d = Last();
  ASSERT_NE(d->Find(100), nullptr);
  EXPECT_EQ(d->Find(97)->SelectedChoice(), 3);
}


TEST_F(ShelfSettingsDialogTest, AHandleIsDrawnAsItsSymbolWhereItSitsOnTheDoor) {
  // A knob symbol in the document and a door with it on the shelf.
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Knob"));
  ASSERT_NE(def, nullptr);
  YDPolygon2D square;
  square.AddVertex(-8, -8), square.AddVertex(8, -8), square.AddVertex(8, 8), square.AddVertex(-8, 8);
  square.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj knob(square, 0, 25);
  gSDK->AddObjectToContainer(knob.GetHandle(), def);
  KDObjectHandle shelf = Place();
  FurnitureModel model(600, 1800, 400);
  model.GetSectionModel()->SetColumnFrontKind(0, 1);
  model.GetSectionModel()->GetColumn(0)->SetHandleName(TXString("Knob"));
  ShelfPluginObject<ShelfUniversalName> object(shelf);
  model.SaveToObject(object);
  ASSERT_EQ(Regenerate(shelf), 0);
  std::string drawn;
  Script("ok", {[&](ydhost::UIDialog&) {
           HWND w = Surface();
           ASSERT_NE(w, nullptr);
           SendMessageW(w, WM_MOUSELEAVE, 0, 0);
           drawn = ydhost::UIExtra::Of(*host).Offscreen().back()->Text();
         }});
  ASSERT_TRUE(RunShelfSettingsDialog(shelf));
  const std::string index = std::to_string(gSDK->GetObjectInternalIndex(def));
  EXPECT_NE(drawn.find("symbol " + index + " "), std::string::npos) << drawn;
  EXPECT_NE(drawn.find(" 7 0\n"), std::string::npos);  // option 7, then the trailing 0
}


// ---------------------------------------------------------------------------
// The dialog's entries from the host: the placed shelf's special edit (7),
// the kind's preferences (4), the shape pane's buttons and fields.

class ShelfDialogEntriesTest : public ShelfSettingsDialogTest {
 protected:
  // The whole document as the host dumps it.
  std::string Dump() {
    const std::string path = ::testing::TempDir() + "/shelf-entries.json";
    Run("dump-json " + path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Answer(const std::string& line) {
    std::string out = Run(line);
    const size_t at = out.find("answered ");
    return at == std::string::npos ? out : out.substr(at + 9, out.find('\n', at) - at - 9);
  }
  ydhost::HostWidget* Widget(KDObjectHandle shelf, uint32_t id) {
    ydhost::WidgetList* list = ydhost::ShapePaneWidgets(*host, ydhost::Document::IdOf(shelf));
    return list ? const_cast<ydhost::HostWidget*>(list->Find(id)) : nullptr;
  }
};

TEST_F(ShelfDialogEntriesTest, TheSpecialEditAnswersZeroAndOnlyOkChangesTheShelf) {
  KDObjectHandle shelf = Shelf();
  const std::string before = Dump();
  Script("set 317 900; event 317 1; cancel");
  EXPECT_EQ(Answer("special-edit s 0"), "0");
  // Cancel: the document as it was, byte for byte in its dump.
  EXPECT_EQ(Dump(), before);
  Script("set 317 750; event 317 1; ok");
  EXPECT_EQ(Answer("special-edit s 0"), "0");
  EXPECT_NEAR(SizeOf(shelf).w, 750, 1e-9);
  // OK regenerated the shelf: its plan reaches the new width.
  double maxX = -1e9;
  for (ydhost::Object* member : Members(shelf, ydhost::kPolygonNode))
    for (const auto& v : member->verts) maxX = std::max(maxX, v.pt.x);
  EXPECT_NEAR(maxX, 750, 1e-6);
}

// Neither OK nor Cancel leaves a resource behind that the dialog made or
// imported for itself (its preview, placeholders and folders).
TEST_F(ShelfDialogEntriesTest, TheDocumentsResourcesAreAsBeforeAfterOkAndCancel) {
  Shelf();
  auto resources = [&] {
    const std::string all = Dump();
    const size_t from = all.find("\"resources\"");
    return from == std::string::npos ? std::string() : all.substr(from);
  };
  for (const char* close : {"cancel", "ok"}) {
    SCOPED_TRACE(close);
    const std::string before = resources();
    ASSERT_FALSE(before.empty());
    Script(std::string("set 317 700; event 317 1; ") + close);
    EXPECT_EQ(Answer("special-edit s 0"), "0");
    EXPECT_EQ(resources(), before);
  }
  EXPECT_NEAR(SizeOf(Named("s")).w, 700, 1e-9);
}

TEST_F(ShelfDialogEntriesTest, PreferencesEditTheKindsDefaultsAnsweringMinusFourOrMinusFive) {
  Shelf();
  struct Case {
    const char* steps;
    const char* answer;
    double width;
  };
  const ShelfBaseFormatNode defaults(TXString("RJ KX Shelf"));
  const double original = defaults.GetWidth();
  for (const Case& c : {Case{"set 317 820; event 317 1; cancel", "-5", original},
                        Case{"set 317 820; event 317 1; ok", "-4", 820},
                        Case{"set 317 640; event 317 1; cancel", "-5", 820}}) {
    SCOPED_TRACE(c.steps);
    Script(c.steps);
    EXPECT_EQ(Answer("preferences RJ KX Shelf"), c.answer);
    EXPECT_NEAR(ShelfBaseFormatNode(TXString("RJ KX Shelf")).GetWidth(), c.width, 1e-9);
  }
  // The placed shelf is not the defaults.
  EXPECT_NEAR(SizeOf(Named("s")).w, 600, 1e-9);
}

// The defaults' class model adds its "<Active Class>" entry to the general
// dimensions' class chooser, once; a placed shelf's class model adds none.
TEST_F(ShelfDialogEntriesTest, OnlyTheDefaultsDialogOffersTheActiveClassEntry) {
  Shelf();
  for (const char* line : {"preferences RJ KX Shelf", "special-edit s 0"}) {
    SCOPED_TRACE(line);
    int entries = -1;
    Script("cancel", {[&](ydhost::UIDialog& d) {
             const ydhost::UIControl* chooser = d.Find(kHeight - 1);
             ASSERT_NE(chooser, nullptr);
             entries = 0;
             for (const auto& choice : chooser->choices) entries += ydhost::ToUtf8(choice) == "<Active Class>";
           }});
    Answer(line);
    EXPECT_EQ(entries, std::string(line).find("preferences") == 0 ? 1 : 0);
  }
}

TEST_F(ShelfDialogEntriesTest, TheRunReportsItsUsageEventAndTellsTheIntegrationOfAPlacedShelf) {
  Shelf();
  Run("companion enable UsageEvents");
  Run("companion enable FurnitureIntegration");
  Run("companion enable CustomPartData");
  Script("cancel");
  Answer("special-edit s 0");
  Script("cancel");
  Answer("preferences RJ KX Shelf");
  std::vector<std::string> calls;
  for (const std::string& c : ydhost::companions::Calls(*host))
    if (c.find("UsageEvents") == 0 || c.find("FurnitureIntegration") == 0)
      calls.push_back(c);
    else if (c.find("CustomPartData") == 0)
      calls.push_back(c.substr(0, c.find(' ')));  // the parts' address varies
  // A placed shelf's custom parts are handed over before the edit begins;
  // the defaults have none.
  const std::vector<std::string> expected = {"CustomPartData.4", "FurnitureIntegration.3 object",
                                             "UsageEvents.3 \"cabinetSettingsDialog\"",
                                             "UsageEvents.3 \"cabinetSettingsDialog\""};
  EXPECT_EQ(calls, expected);
}

TEST_F(ShelfDialogEntriesTest, ImportsMadeWhileTheDialogWasOpenGoUnlessTheResultUsesThem) {
  auto texture = [&](const char16_t* name) {
    KDObjectHandle t = gSDK->CreateTexture();
    host->Doc().SetName(ydhost::Document::IdOf(t), name);
    return t;
  };
  KDObjectHandle old = texture(u"Before");
  std::vector<KDObjectHandle> made;
  {
    FurnitureDialogResources resources;
    made = {texture(u"Unused"), texture(u"Used")};
    UsedResourceNames used;
    used.kinds[kUsedTextures].Append(TXString("Used"));
    used.kinds[kUsedHatches].Append(TXString("Unused"));  // another kind's name keeps nothing
    resources.DiscardUnusedImports(used);
  }
  EXPECT_TRUE(host->Doc().IsValid(old));
  EXPECT_FALSE(host->Doc().IsValid(made[0]));
  EXPECT_TRUE(host->Doc().IsValid(made[1]));
  // Cancel's empty names: every import goes, what was there stays.
  {
    FurnitureDialogResources resources;
    KDObjectHandle late = texture(u"Late");
    resources.DiscardUnusedImports(UsedResourceNames());
    EXPECT_FALSE(host->Doc().IsValid(late));
  }
  EXPECT_TRUE(host->Doc().IsValid(old));
  EXPECT_TRUE(host->Doc().IsValid(made[1]));
}

TEST_F(ShelfDialogEntriesTest, TheExtensionHandsOutOneShapePaneAndNoUnknownProvider) {
  KDObjectHandle shelf = Shelf();
  const ydhost::ObjectId id = ydhost::Document::IdOf(shelf);
  auto* first = ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderShapePane);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<Yardlow::Extension::IProviderShapePane*>(first), nullptr);
  EXPECT_EQ(ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderShapePane), first);
  EXPECT_NE(ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderReshape3D), nullptr);
  EXPECT_EQ(ydhost::ObjectProvider(*host, id, YDIID::FromString("{00000000-1111-2222-3333-444444444444}")), nullptr);
}

TEST_F(ShelfDialogEntriesTest, ThePaneListsTheSizesBetweenItsButtonsAndChangesThem) {
  KDObjectHandle shelf = Shelf();
  const std::string listed = Run("pane s");
  // The settings button, the sizes in the table's order, the second button.
  const std::vector<std::string> rows = {"widget 3 kind 12 \"Settings...\"", "widget 0 kind", "for Height",
                                         "widget 1 kind", "for Width", "widget 2 kind", "for Depth",
                                         "widget 4 kind 12 \"Select Linked Object\""};
  size_t at = 0;
  for (const std::string& row : rows) {
    const size_t found = listed.find(row, at);
    ASSERT_NE(found, std::string::npos) << row << " in\n" << listed;
    at = found;
  }
  struct Case {
    const char* widget;
    const char* text;
    const char* outcome;
    Size size;
  };
  for (const Case& c : {Case{"1", "900", "changed, regenerated", {900, 400, 1800}},
                        Case{"0", "2000mm", "changed, regenerated", {900, 400, 2000}},
                        // The pane leaves every typed size to the host: one
                        // under the minimum goes in, and the regeneration
                        // refuses it; a text that is no size the host keeps out.
                        Case{"2", "49.9", "changed, regenerated", {900, 49.9, 2000}},
                        Case{"2", "deep", "changed", {900, 49.9, 2000}},
                        Case{"2", "60x", "changed", {900, 49.9, 2000}},
                        Case{"2", "50", "changed, regenerated", {900, 50, 2000}}}) {
    SCOPED_TRACE(std::string(c.widget) + " " + c.text);
    const std::string out = Run(std::string("pane s edit ") + c.widget + " " + c.text);
    EXPECT_NE(out.find(c.outcome), std::string::npos) << out;
    const Size s = SizeOf(shelf);
    EXPECT_NEAR(s.w, c.size.w, 1e-9);
    EXPECT_NEAR(s.d, c.size.d, 1e-9);
    EXPECT_NEAR(s.h, c.size.h, 1e-9);
  }
  // The regenerated plan follows the width.
  double maxY = -1e9, maxX = -1e9;
  for (ydhost::Object* member : Members(shelf, ydhost::kPolygonNode))
    for (const auto& v : member->verts) maxX = std::max(maxX, v.pt.x), maxY = std::max(maxY, v.pt.y);
  EXPECT_NEAR(maxX, 900, 1e-6);
}

// A change of any widget but the settings button is answered true with
// both flags as the host passed them.
TEST_F(ShelfDialogEntriesTest, AParameterOrSecondButtonChangeLeavesTheHostsFlags) {
  KDObjectHandle shelf = Shelf();
  auto* pane = dynamic_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(shelf), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_NE(pane, nullptr);
  const double before = SizeOf(shelf).w;
  for (uint32_t widget : {0u, 1u, 2u, 4u})
    for (const auto& [first, second] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
      SCOPED_TRACE(std::to_string(widget) + " " + std::to_string(first) + std::to_string(second));
      Yardlow::Extension::ShapePaneWidgetChange change;
      change.widgetID = widget;
      bool a = first, b = second;
      EXPECT_TRUE(pane->OnWidgetChange(change, a, b));
      EXPECT_EQ(a, first);
      EXPECT_EQ(b, second);
    }
  EXPECT_NEAR(SizeOf(shelf).w, before, 1e-9);
}

TEST_F(ShelfDialogEntriesTest, TheSettingsButtonOpensTheDialogOnTheShownShelf) {
  KDObjectHandle shelf = Shelf();
  Script("set 317 700; event 317 1; ok");
  Run("pane s edit 3 1");
  EXPECT_NEAR(SizeOf(shelf).w, 700, 1e-9);
  Script("set 317 950; event 317 1; cancel");
  Run("pane s edit 3 1");
  EXPECT_NEAR(SizeOf(shelf).w, 700, 1e-9);
}

TEST_F(ShelfDialogEntriesTest, TheSecondButtonShowsOnlyWithTheLinkedObjectServiceAndSelectsItsObject) {
  KDObjectHandle shelf = Shelf();
  KDObjectHandle other = Shelf(2000);
  ydhost::Extensions::Of(*host).named["other"] = other;
  // The host's widget events carry the shelf and no second handle: they differ.
  Run("pane s edit 1 800");
  ASSERT_NE(Widget(shelf, 4), nullptr);
  EXPECT_FALSE(Widget(shelf, 4)->record.flag1);
  Run("companion enable ShapePaneAvailability");
  Run("companion answer ShapePaneAvailability.3 other");
  Run("pane s edit 1 810");
  EXPECT_TRUE(Widget(shelf, 4)->record.flag1);
  EXPECT_FALSE(Obj(other)->selected);
  // Pressed, then the next widget event selects the linked object.
  Run("pane s edit 4 1");
  Run("pane s edit 1 820");
  EXPECT_TRUE(Obj(other)->selected);
  // The settings button is usable for the one shelf selected.
  Run("select s");
  Run("pane s edit 1 830");
  ASSERT_NE(Widget(shelf, 3), nullptr);
  EXPECT_TRUE(Widget(shelf, 3)->record.flag2);
}


// ---------------------------------------------------------------------------
// The scribe pane: the carcass keeps 50 mm between plinth and scribe.

class ScribeViewRecord : public IFurnitureSettingsScribeView {
 public:
  void SetScribeOn(bool on) override { checked = on; }
  void EnableHeightLabel(bool) override {}
  void SetHeightField(double value) override { height = value; }
  void FocusHeightField() override { ++focused; }
  void EnableHeightField(bool enable) override { heightEnabled = enable; }
  void EnableRecessLabel(bool) override {}
  void SetRecessField(double value) override { recess = value; }
  void EnableRecessField(bool) override {}
  void SetHeightLabel(const TXString&) override {}
  void SetHeightFieldText(const TXString&) override {}
  void ShowHeightField(bool) override {}
  TControlID GetHeightFieldId() override { return 0; }
  void SetRecessLabel(const TXString&) override {}
  void SetRecessFieldText(const TXString&) override {}
  void FocusRecessField() override {}
  void ShowRecessField(bool) override {}
  TControlID GetRecessFieldId() override { return 0; }
  bool checked = false, heightEnabled = false;
  double height = -1, recess = -1;
  int focused = 0;
};

class ScribePaneTest : public ShelfSettingsDialogTest {
 protected:
  // 800 high on a present plinth board of 100.
  FurnitureModel Model() {
    FurnitureModel model(600, 800, 400);
    model.GetPlinthModel()->SetKind(0);
    model.GetPlinthModel()->SetHeight(100);
    model.GetPlinthModel()->SetEnabled(true);
    model.GetScribeModel()->SetHeight(100);
    model.GetScribeModel()->SetEnabled(false);
    return model;
  }
};

TEST_F(ScribePaneTest, ATypedHeightMustLeaveTheCarcassFiftyMillimetres) {
  struct Case {
    double typed;
    bool taken;
  };
  for (const Case& c : {Case{650, true}, Case{650.001, false}, Case{300, true}, Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.typed);
    FurnitureModel model = Model();
    FurnitureSettingsScribePresenter presenter(model, nullptr, nullptr);
    ScribeViewRecord view;
    presenter.SetView(&view);
    presenter.UpdateView();
    EXPECT_NEAR(presenter.MaxScribeHeight(), 650, 1e-9);
    presenter.OnHeightTyped(c.typed);
    EXPECT_NEAR(model.GetScribeModel()->GetHeight(), c.taken ? c.typed : 100, 1e-9);
    // A refused height shows the stored one again and takes the focus.
    EXPECT_EQ(view.focused, c.taken ? 0 : 1);
    if (!c.taken) EXPECT_NEAR(view.height, 100, 1e-9);
    // Any height but 0 switches the scribe on, taken or not.
    EXPECT_EQ(model.GetScribeModel()->IsEnabled(), c.typed != 0);
  }
}

TEST_F(ScribePaneTest, SwitchingOnTakesAtMostTheRoomLeftAndClosingDropsAScribeOfNoHeight) {
  FurnitureModel model = Model();
  model.GetScribeModel()->SetHeight(700);
  FurnitureSettingsScribePresenter presenter(model, nullptr, nullptr);
  ScribeViewRecord view;
  presenter.SetView(&view);
  presenter.OnScribeToggled(true);
  EXPECT_TRUE(model.GetScribeModel()->IsEnabled());
  EXPECT_NEAR(model.GetScribeModel()->GetHeight(), 650, 1e-9);
  EXPECT_NEAR(view.height, 650, 1e-9);
  EXPECT_TRUE(view.heightEnabled);
  EXPECT_EQ(view.focused, 1);
  // A piece only 150 high leaves no room: the box is cleared again.
  model.GetScribeModel()->SetEnabled(false);
  model.SetHeight(150);
  view.checked = true;
  presenter.OnScribeToggled(true);
  EXPECT_FALSE(view.checked);
  EXPECT_FALSE(model.GetScribeModel()->IsEnabled());
  EXPECT_EQ(view.focused, 2);
  // Height 0 is taken; closing turns it into a removed scribe of 100.
  model.SetHeight(800);
  presenter.OnHeightTyped(0);
  EXPECT_NEAR(model.GetScribeModel()->GetHeight(), 0, 1e-12);
  presenter.Finish();
  EXPECT_NEAR(model.GetScribeModel()->GetHeight(), 100, 1e-12);
  EXPECT_FALSE(model.GetScribeModel()->IsEnabled());
  // A negative recess is the model's to refuse.
  model.GetScribeModel()->SetRecess(20);
  presenter.OnRecessTyped(-5);
  EXPECT_NEAR(model.GetScribeModel()->GetRecess(), 20, 1e-12);
  presenter.OnRecessTyped(35);
  EXPECT_NEAR(model.GetScribeModel()->GetRecess(), 35, 1e-12);
}

TEST_F(ScribePaneTest, TheScriptedUserSwitchesTheScribeOnAndTypesItsHeightInTheDialog) {
  FurnitureModel model = Model();
  Built<ShelfSettingsDialogComponents> components(model);
  // The pane's controls: group, check box, rule, height label, height,
  // recess label, recess.
  const int32_t check = int32_t(components.ScribeView().CheckID());
  EXPECT_EQ(int32_t(components.ScribeView().HeightID()), check + 3);
  const std::string c = std::to_string(check), h = std::to_string(check + 3);
  Script("set " + c + " 1; event " + c + " 0; set " + h + " 250; event " + h + " 0; ok");
  EXPECT_EQ(components.Run(), 1);
  EXPECT_TRUE(model.GetScribeModel()->IsEnabled());
  EXPECT_NEAR(model.GetScribeModel()->GetHeight(), 250, 1e-9);
  // Switched on at its stored 100; 700 would leave the carcass 0: refused.
  FurnitureModel second = Model();
  Built<ShelfSettingsDialogComponents> again(second);
  const int32_t check2 = int32_t(again.ScribeView().CheckID());
  const std::string h2 = std::to_string(check2 + 3);
  const std::string c2 = std::to_string(check2);
  Script("set " + c2 + " 1; set " + h2 + " 700; ok");
  EXPECT_EQ(again.Run(), 1);
  EXPECT_NEAR(second.GetScribeModel()->GetHeight(), 100, 1e-9);
}


// ---------------------------------------------------------------------------
// Lines and circles of the plan.

TEST(LinesAndCircles, IntersectionsAndTheirEndCases) {
  struct LineCase {
    YDPoint2D a0, a1, b0, b1;
    bool met;
    YDPoint2D at;
  };
  const LineCase lines[] = {
      {{0, 0}, {10, 0}, {10, 0}, {20, 0}, true, {10, 0}},   // parallel, end to start
      {{10, 0}, {20, 0}, {0, 0}, {10, 0}, true, {10, 0}},   // parallel, start to end
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {0, 0}},    // parallel apart
      {{0, 0}, {10, 0}, {10, 0}, {0, 0}, true, {10, 0}},    // parallel, reversed: the second join
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},   // crossing
      {{3, -5}, {3, 5}, {0, 1}, {10, 6}, true, {3, 2.5}},   // this one vertical
      {{0, 1}, {10, 6}, {3, -5}, {3, 5}, true, {3, 2.5}},   // the other vertical
  };
  for (const LineCase& c : lines) {
    SCOPED_TRACE(::testing::Message() << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y);
    YDPoint2D at(0, 0);
    EXPECT_EQ(RJLine2D(c.a0, c.a1).Intersect(RJLine2D(c.b0, c.b1), at), c.met);
    EXPECT_NEAR(at.x, c.at.x, 1e-12);
    EXPECT_NEAR(at.y, c.at.y, 1e-12);
  }
  const RJLine2D flat(YDPoint2D(0, 0), YDPoint2D(10, 0)), upright(YDPoint2D(2, 0), YDPoint2D(2, 7));
  EXPECT_TRUE(flat.IsHorizontal());
  EXPECT_FALSE(flat.IsVertical());
  EXPECT_TRUE(upright.IsVertical());
  EXPECT_EQ(flat.Slope(), 0.0);
  EXPECT_EQ(flat.Intercept(), 0.0);
  EXPECT_EQ(upright.Slope(), 0.0);
  EXPECT_NEAR(RJLine2D(YDPoint2D(1, 1), YDPoint2D(3, 5)).Intercept(), -1, 1e-12);
  // Offset goes to the right of the direction.
  RJLine2D moved = flat;
  moved.Offset(2);
  EXPECT_NEAR(moved.GetStart().y, -2, 1e-12);
  EXPECT_NEAR(moved.GetEnd().x, 10, 1e-12);
  RJLine2D scaled = flat;
  scaled.ScaleAboutMidpoint(2, 1);
  EXPECT_NEAR(scaled.GetStart().x, -5, 1e-12);
  EXPECT_NEAR(scaled.GetEnd().x, 15, 1e-12);

  struct Quadratic {
    double a, b, c;
    bool solved;
    double r1, r2;
  };
  for (const Quadratic& q : {Quadratic{1, -2, 1, true, 1, 1}, Quadratic{-1, 0, 1, false, 0, 0},
                             Quadratic{1, 0, -4, true, 2, -2}, Quadratic{1, 0, 1, false, 0, 0},
                             Quadratic{0, 1, 1, false, 0, 0}}) {
    double r1 = 9, r2 = 9;
    EXPECT_EQ(SolveQuadratic(q.a, q.b, q.c, r1, r2), q.solved) << q.a << " " << q.b << " " << q.c;
    EXPECT_NEAR(r1, q.r1, 1e-12);
    EXPECT_NEAR(r2, q.r2, 1e-12);
  }

  const RJCircle2D unit(YDPoint2D(1, 0), YDPoint2D(0, 1), YDPoint2D(-1, 0));
  YDPoint2D centre;
  unit.GetCenter(centre);
  EXPECT_NEAR(centre.x, 0, 1e-12);
  EXPECT_NEAR(centre.y, 0, 1e-12);
  EXPECT_NEAR(unit.GetRadius(), 1, 1e-12);
  EXPECT_TRUE(unit.IsTangent(RJLine2D(YDPoint2D(-3, 1), YDPoint2D(3, 1))));
  EXPECT_FALSE(unit.IsTangent(RJLine2D(YDPoint2D(-3, 0.5), YDPoint2D(3, 0.5))));
  YDPoint2D p1, p2;
  ASSERT_TRUE(unit.IntersectLine(RJLine2D(YDPoint2D(-3, 0.5), YDPoint2D(3, 0.5)), p1, p2));
  EXPECT_NEAR(p1.x, std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(p2.x, -std::sqrt(0.75), 1e-12);
  EXPECT_NEAR(p1.y, 0.5, 1e-12);
  // A crossing on the x axis is a crossing.
  ASSERT_TRUE(unit.IntersectLine(RJLine2D(YDPoint2D(-3, 0), YDPoint2D(3, 0)), p1, p2));
  EXPECT_NEAR(p1.x, 1, 1e-12);
  ASSERT_TRUE(unit.IntersectLine(RJLine2D(YDPoint2D(0.6, -3), YDPoint2D(0.6, 3)), p1, p2));
  EXPECT_NEAR(p1.y, 0.8, 1e-12);
  EXPECT_NEAR(p2.y, -0.8, 1e-12);
  EXPECT_FALSE(unit.IntersectLine(RJLine2D(YDPoint2D(-3, 2), YDPoint2D(3, 2)), p1, p2));
  EXPECT_TRUE(unit.Equals(RJCircle2D(YDPoint2D(0, 0), 1)));
  EXPECT_FALSE(unit.Equals(RJCircle2D(YDPoint2D(0, 0), 1.001)));
}


// ---------------------------------------------------------------------------
// Entry operations called from outside the module entry, and the parameter
// provider over an object or its format's defaults.

TEST(HostCallBackScopes, EveryWayOutPutsThePreviousCallBackBack) {
  CallBackBlock* const saved = gHostCallBack;
  CallBackBlock outer{}, inner{}, own{};
  gHostCallBack = &outer;
  {
    HostCallBackScope first(&own);
    EXPECT_EQ(gHostCallBack, &own);
    EXPECT_EQ(first.Previous(), &outer);
    {
      HostCallBackScope second(&inner);
      EXPECT_EQ(gHostCallBack, &inner);
    }
    EXPECT_EQ(gHostCallBack, &own);
  }
  EXPECT_EQ(gHostCallBack, &outer);
  try {
    HostCallBackScope failing(&own);
    throw std::runtime_error("work failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(gHostCallBack, &outer);
  CallBackBlock* previous = nullptr;
  EXPECT_EQ(SwapHostCallBack(&inner, previous), &outer);
  EXPECT_EQ(previous, &outer);
  EXPECT_EQ(gHostCallBack, &inner);
  RestoreHostCallBack(previous);
  EXPECT_EQ(gHostCallBack, &outer);
  gHostCallBack = saved;
}

TEST_F(ShelfReshapeTest, TheParameterProviderReadsTheObjectOrItsFormatsDefaults) {
  KDObjectHandle shelf = Shelf();
  RJParametricParamProvider placed(shelf);
  EXPECT_TRUE(placed.HoldsObject());
  EXPECT_NEAR(placed.GetReal(TXString("Width")), 600, 1e-9);
  placed.SetReal(TXString("Depth"), 450);
  EXPECT_NEAR(SizeOf(shelf).d, 450, 1e-9);
  EXPECT_GE(placed.GetCount(), 3);
  // Not a shelf: the format's defaults, read and written.
  WorldRect rect;
  rect.top = 10, rect.left = 0, rect.bottom = 0, rect.right = 10;
  KDObjectHandle box = gSDK->CreateRectangleFromBox(rect);
  ASSERT_NE(box, nullptr);
  RJParametricParamProvider defaults(box, TXString("RJ KX Shelf"));
  EXPECT_TRUE(defaults.HoldsFormat());
  EXPECT_FALSE(defaults.HoldsObject());
  const double width = defaults.GetReal(TXString("Width"));
  defaults.SetReal(TXString("Width"), width + 100);
  EXPECT_NEAR(RJParametricParamProvider(TXString("RJ KX Shelf")).GetReal(TXString("Width")), width + 100, 1e-9);
  EXPECT_NEAR(SizeOf(shelf).w, 600, 1e-9);
  // A usable shelf with a format name is still the shelf.
  EXPECT_TRUE(RJParametricParamProvider(shelf, TXString("RJ KX Shelf")).HoldsObject());
  // From a null handle: neutral answers, and writes that go nowhere.
  RJParametricParamProvider none(static_cast<KDObjectHandle>(nullptr));
  EXPECT_FALSE(none.HoldsObject() || none.HoldsFormat());
  EXPECT_FALSE(none.GetBool(TXString("Width")));
  EXPECT_EQ(none.GetReal(TXString("Width")), 0.0);
  EXPECT_EQ(none.GetLong(TXString("Width")), 0);
  EXPECT_TRUE(none.GetText(TXString("Width")).IsEmpty());
  EXPECT_EQ(none.GetCount(), 0);
  none.SetReal(TXString("Width"), 5);
  none.SetText(TXString("Width"), "5");
  EXPECT_NEAR(SizeOf(shelf).w, 600, 1e-9);
}


// ---------------------------------------------------------------------------
// Cabinet plan shapes: the cuts the dialog shows are the legs of the corner
// triangles that the outline leaves of its bounding box (Boost.Geometry's
// difference as the reference).

YDPolygon2D Outline(std::initializer_list<YDPoint2D> points, double dx = 0, double dy = 0, bool reversed = false) {
  std::vector<YDPoint2D> v(points);
  if (reversed) std::reverse(v.begin(), v.end());
  YDPolygon2D out;
  for (const YDPoint2D& p : v) out.AddVertex(p.x + dx, p.y + dy);
  out.SetClosed(true);
  return out;
}

TEST(CabinetPlanShapes, TheCutsAreTheLegsOfTheCutCornerTriangles) {
  namespace bg = shelving_test::bg;
  struct Case {
    const char* name;
    YDPolygon2D outline;
    bool (CabinetShapeHelper::*shape)() const;
  };
  const Case cases[] = {
      {"front cut at the right", Outline({{0, 0}, {0, 400}, {580, 400}, {600, 370}, {600, 0}}),
       &CabinetShapeHelper::IsCutTopRight},
      {"side cut at the left", Outline({{0, 0}, {0, 300}, {150, 400}, {600, 400}, {600, 0}}),
       &CabinetShapeHelper::IsCutTopLeft},
      {"both cut", Outline({{0, 0}, {0, 350}, {100, 400}, {450, 400}, {600, 250}, {600, 0}}),
       &CabinetShapeHelper::IsCutBothTop},
      // Placed elsewhere and drawn the other way round: the same plan.
      {"both cut, moved and reversed",
       Outline({{0, 0}, {0, 350}, {100, 400}, {450, 400}, {600, 250}, {600, 0}}, 1000, -500, true),
       &CabinetShapeHelper::IsCutBothTop},
      {"odd cuts", Outline({{0, 0}, {0, 512.25}, {33.5, 600}, {703.125, 600}, {800, 77.5}, {800, 0}}),
       &CabinetShapeHelper::IsCutBothTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CabinetShapeHelper helper(c.outline);
    EXPECT_TRUE((helper.*c.shape)());
    // Normalised into a helper that held another plan: this plan alone.
    CabinetShapeHelper reused(Outline({{5, 5}, {5, 905}, {75, 905}, {75, 5}}));
    NormaliseInto(reused, c.outline);
    EXPECT_EQ(reused.Width(), helper.Width());
    EXPECT_EQ(reused.Depth(), helper.Depth());
    EXPECT_EQ(reused.Outline().GetVertexCount(), helper.Outline().GetVertexCount());
    EXPECT_TRUE((reused.*c.shape)());
    EXPECT_TRUE(helper.IsUsableNonRectangular());
    EXPECT_FALSE(helper.IsUsableRectangular());
    ViewDependentDimensionsModel cuts;
    helper.ComputeSideDimensions(cuts);
    EXPECT_EQ(cuts.GetMode(), 1);
    // The reference: box minus outline, each piece's box gives its legs.
    const double W = helper.Width(), D = helper.Depth();
    shelving_test::BPolygon box;
    for (const auto& [x, y] : {std::pair<double, double>{0, 0}, {0, D}, {W, D}, {W, 0}})
      box.outer().push_back(shelving_test::BPoint(x, y));
    bg::correct(box);
    shelving_test::BMulti pieces;
    // The outline without its explicit closing vertex.
    YDPolygon2D open;
    for (size_t i = 0; i + 1 < helper.Outline().GetVertexCount(); ++i) open.AddVertex(helper.Outline().GetVertexAt(i));
    bg::difference(box, shelving_test::ToBoost(open), pieces);
    double lx = 0, ly = 0, rx = 0, ry = 0;
    for (const auto& piece : pieces) {
      bg::model::box<shelving_test::BPoint> env;
      bg::envelope(piece, env);
      const double w = env.max_corner().x() - env.min_corner().x();
      const double h = env.max_corner().y() - env.min_corner().y();
      EXPECT_NEAR(env.max_corner().y(), D, 1e-9 * D);  // every cut sits at the top
      if (env.min_corner().x() < 1e-9 * W)
        lx = w, ly = h;
      else
        rx = w, ry = h;
    }
    ASSERT_FALSE(pieces.empty());
    const double scale = std::max(W, D);
    EXPECT_NEAR(cuts.GetLX(), lx, 1e-9 * scale);
    EXPECT_NEAR(cuts.GetLY(), ly, 1e-9 * scale);
    EXPECT_NEAR(cuts.GetRX(), rx, 1e-9 * scale);
    EXPECT_NEAR(cuts.GetRY(), ry, 1e-9 * scale);
  }
  // A shape's values can be had alone; on an outline without the vertices
  // the shape needs they leave the model as it was.
  ViewDependentDimensionsModel alone;
  CabinetShapeHelper(cases[0].outline).DimensionsOfCutTopRight(alone);
  EXPECT_NEAR(alone.GetRX(), 20, 1e-9);
  EXPECT_NEAR(alone.GetRY(), 30, 1e-9);
  EXPECT_EQ(alone.GetLX(), 0);
  ViewDependentDimensionsModel untouched;
  untouched.SetLX(7);
  CabinetShapeHelper(Outline({{0, 0}, {0, 400}, {600, 400}, {600, 0}})).DimensionsOfTopDoubleStep(untouched);
  EXPECT_EQ(untouched.GetLX(), 7);
}

TEST(CabinetPlanShapes, SizeCornersAndCurvesDecideWhatIsAUsablePlan) {
  struct Case {
    const char* name;
    YDPolygon2D outline;
    bool rectangular, nonRectangular;
  };
  YDPolygon2D arc = Outline({{0, 0}, {0, 400}, {580, 400}, {600, 370}, {600, 0}});
  arc.SetVertexType(3, 1);
  const Case cases[] = {
      {"50 x 50", Outline({{0, 0}, {0, 50}, {50, 50}, {50, 0}}), true, true},
      {"49.9999 x 80", Outline({{0, 0}, {0, 80}, {49.9999, 80}, {49.9999, 0}}), false, false},
      {"a corner on a curve", arc, false, false},
      {"turned by 30 degrees",
       Outline({{0, 0}, {-300, 519.615242270663}, {219.615242270663, 819.615242270663}, {519.615242270663, 300}}),
       true, true},
      {"a cut too small to see", Outline({{0, 0}, {0, 400}, {600, 400}, {600, 399.9999999}, {600, 0}}), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CabinetShapeHelper helper(c.outline);
    EXPECT_EQ(helper.IsUsableRectangular(), c.rectangular);
    EXPECT_EQ(helper.IsUsableNonRectangular(), c.nonRectangular);
  }
  const CabinetShapeHelper turned(cases[3].outline);
  EXPECT_NEAR(turned.RotationAngle(), 30, 1e-9);
  // A plan already straight, its bottom vertex at the origin: no turn (the
  // reference direction (x, 0) of that vertex is no direction).
  const CabinetShapeHelper straight(cases[0].outline);
  EXPECT_EQ(straight.RotationAngle(), 0.0);
  EXPECT_TRUE(CabinetShapeHelper(straight.StraightenedOutline()).IsRectangle());
  EXPECT_TRUE(CabinetShapeHelper(turned.StraightenedOutline()).IsRectangle());
  // Of the top vertices only the first two are compared.
  const CabinetShapeHelper stepped(Outline({{0, 0}, {0, 400}, {600, 400}, {600, 0}}));
  EXPECT_TRUE(stepped.IsRectangle());
  EXPECT_EQ(stepped.LeftmostTopInterior().x, 0.0);
}


// ---------------------------------------------------------------------------
// A new folder's name: never one that a document object bears.

TEST_F(ShelfSettingsDialogTest, TheUniqueNameDialogRefusesTakenNamesAndOkNeedsAName) {
  ASSERT_NE(gSDK->CreateSymbolDefinition(TXString("Oak")), nullptr);
  KDObjectHandle named = Shelf();
  ASSERT_TRUE(host->Doc().SetName(ydhost::Document::IdOf(named), u"Shelf Top"));
  const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
  TXString name("kept");
  Script("set 6 Oak; ok; set 6 \"Shelf Top\"; ok; set 6 Fresh; ok");
  EXPECT_TRUE(RunEnterUniqueNameDialog(name));
  EXPECT_EQ(name.GetStdString(), "Fresh");
  // Each taken name: one alert, the dialog still open.
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 2);
  Script("set 6 \"\"; cancel");
  EXPECT_FALSE(RunEnterUniqueNameDialog(name));
  EXPECT_EQ(name.GetStdString(), "Fresh");
  EXPECT_FALSE(Last()->Find(1)->enabled);
  Script("set 6 x; cancel");
  EXPECT_FALSE(RunEnterUniqueNameDialog(name));
  EXPECT_TRUE(Last()->Find(1)->enabled);
  EXPECT_EQ(name.GetStdString(), "Fresh");
}


// The view's operations on its label (5) and name field (6); the dialog
// has no help button.
TEST_F(ShelfSettingsDialogTest, TheUniqueNameViewSetsItsLabelAndField) {
  EnterUniqueNameDialogPresenter presenter;
  EnterUniqueNameDialogView view(presenter);
  std::string label;
  bool labelEnabled = true, fieldEnabled = true, fieldShown = true, helpButton = true;
  Script("cancel", {[&](ydhost::UIDialog& d) {
           helpButton = d.flag;
           view.SetLabelText(TXString("Folder name:"));
           view.EnableLabel(false);
           view.EnableNameField(false);
           view.ShowNameField(false);
           label = ydhost::ToUtf8(d.Find(5)->text);
           labelEnabled = d.Find(5)->enabled;
           fieldEnabled = d.Find(6)->enabled;
           fieldShown = d.Find(6)->visible;
         }});
  EXPECT_NE(view.RunDialogLayout(TXString()), 1);
  EXPECT_EQ(label, "Folder name:");
  EXPECT_FALSE(labelEnabled);
  EXPECT_FALSE(fieldEnabled);
  EXPECT_FALSE(fieldShown);
  EXPECT_FALSE(helpButton);
}

// ---------------------------------------------------------------------------
// The models updater renames a furniture's custom parts after a rebuild.

class RenamingUpdater : public ModelsUpdater {
 public:
  using ModelsUpdater::ModelsUpdater;
  void RebuildModels() override { NewParts().SetName(TXString("K1"), TXString("Side 2")); }
};

TEST_F(ShelfPluginTest, TheModelsUpdaterRenamesCustomPartsAfterTheRebuild) {
  YDFC::YDObjects::YDRecordFormatObj(YDFC::YDObjects::YDParametricObj::DefineParametric(TXString(kCustomPartName), 0),
                                     YDFC::YDObjects::kRecordKindOrdinary)
      .AddFieldReal(TXString("Width"), 600);
  auto make = [] {
    return YDFC::YDObjects::YDParametricObj(TXString(kCustomPartName), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  };
  for (bool service : {true, false}) {
    SCOPED_TRACE(service ? "with the part-naming service" : "without it");
    Run(service ? "companion enable PartNaming" : "companion disable PartNaming");
    KDObjectHandle a = make(), b = make(), c = make(), d = make();
    WorldRect r;
    r.top = 10, r.right = 10;
    KDObjectHandle plain = gSDK->CreateRectangleFromBox(r);
    KDObjectHandle furniture = JD_CreateGroup(gHostCallBack);
    for (KDObjectHandle m : {a, plain, b, c, d}) JD_AddObjectToContainer(gHostCallBack, m, furniture);
    ConstructionParts stored;
    stored.SetName(TXString("K1"), TXString("Side 1"));
    stored.SetName(TXString("K2"), TXString("Back 1"));
    stored.SaveToObject(furniture);
    auto naming = QueryHostInterface<Yardlow::Furniture::IPartNaming>(IID_IPartNaming);
    const std::pair<KDObjectHandle, const char*> names[] = {{a, "Side 1"}, {b, "Unknown"}, {c, "Back 1"}, {d, "Side 2"}};
    if (naming)
      for (const auto& [part, name] : names) naming->SetPartObjectName(part, TXString(name));
    const char* uuids[] = {"{A}", "{B}", "{C}", "{D}"};
    int i = 0;
    for (KDObjectHandle part : {a, b, c, d}) ObjectWithID(part, TXString(uuids[i++])).SaveIdentity();

    RenamingUpdater updater(furniture);
    updater.Update();
    // The plain rectangle is no custom part.
    EXPECT_EQ(updater.Parts(), (std::vector<KDObjectHandle>{a, b, c, d}));
    ConstructionParts saved;
    saved.LoadFromObject(furniture);
    EXPECT_EQ(saved.GetName(TXString("K1")).GetStdString(), "Side 2");
    EXPECT_FALSE(saved.HasKey(TXString("K2")));
    PIOContainerPartsUUIDModel identities;
    identities.LoadFromObject(furniture);
    if (!service) {
      EXPECT_EQ(identities.Keys().GetSize(), 0u);
      continue;
    }
    auto name = [&](KDObjectHandle part) {
      TXString n;
      naming->GetUniqueName(part, n);
      return n.GetStdString();
    };
    // Renamed from the stored entry; no stored entry, or none in the new
    // table: the name stays.
    EXPECT_EQ(name(a), "Side 2");
    EXPECT_EQ(name(b), "Unknown");
    EXPECT_EQ(name(c), "Back 1");
    EXPECT_EQ(name(d), "Side 2");
    // Two parts of one name: the later one's UUID.
    EXPECT_EQ(identities.Keys().GetSize(), 3u);
    EXPECT_EQ(identities.ValueOfKey(TXString("Side 2")).GetStdString(), "{D}");
    EXPECT_EQ(identities.ValueOfKey(TXString("Unknown")).GetStdString(), "{B}");
    EXPECT_EQ(identities.ValueOfKey(TXString("Back 1")).GetStdString(), "{C}");
  }
}

// The reverse lookup of a name that no stored entry holds is the empty key,
// and a new table's entry under that key names the part.
class EmptyKeyUpdater : public ModelsUpdater {
 public:
  using ModelsUpdater::ModelsUpdater;
  void RebuildModels() override { NewParts().SetName(TXString(), TXString("Loose 1")); }
};

TEST_F(ShelfPluginTest, TheModelsUpdaterLooksUpTheEmptyKeyOfAnUnknownName) {
  YDFC::YDObjects::YDRecordFormatObj(YDFC::YDObjects::YDParametricObj::DefineParametric(TXString(kCustomPartName), 0),
                                     YDFC::YDObjects::kRecordKindOrdinary)
      .AddFieldReal(TXString("Width"), 600);
  Run("companion enable PartNaming");
  KDObjectHandle part =
      YDFC::YDObjects::YDParametricObj(TXString(kCustomPartName), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  KDObjectHandle furniture = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, part, furniture);
  auto naming = QueryHostInterface<Yardlow::Furniture::IPartNaming>(IID_IPartNaming);
  ASSERT_TRUE(naming);
  naming->SetPartObjectName(part, TXString("Unknown"));
  EmptyKeyUpdater(furniture).Update();
  TXString name;
  naming->GetUniqueName(part, name);
  EXPECT_EQ(name.GetStdString(), "Loose 1");
}


// ---------------------------------------------------------------------------
// The plinth pane: the carcass keeps 50 mm above the plinth.

class PlinthViewRecord : public IFurnitureSettingsPlinthView {
 public:
  void SetPlinthOn(bool on) override { checked = on; }
  void SelectKind(int32_t index) override { kind = index; }
  void SetKinds(const TXStringArray&) override {}
  void EnableKinds(bool) override {}
  void EnableLegLabel(bool) override {}
  void SelectLeg(int32_t) override {}
  void SetLegList(int32_t) override {}
  void EnableLeg(bool) override {}
  void SetHeightField(double value) override { height = value; }
  void FocusHeightField() override { ++focused; }
  void SetRecessField(double) override {}
  void EnableDimensionFields(bool enable) override { fields = enable; }
  void SetLegLabel(const TXString&) override {}
  void EnableHeightLabel(bool) override {}
  void SetHeightLabel(const TXString&) override {}
  void SetHeightFieldText(const TXString&) override {}
  void EnableHeightField(bool) override {}
  void ShowHeightField(bool) override {}
  TControlID GetHeightFieldId() override { return 0; }
  void EnableRecessLabel(bool) override {}
  void SetRecessLabel(const TXString&) override {}
  void SetRecessFieldText(const TXString&) override {}
  void FocusRecessField() override {}
  void EnableRecessField(bool) override {}
  void ShowRecessField(bool) override {}
  TControlID GetRecessFieldId() override { return 0; }
  bool checked = false, fields = false;
  int32_t kind = -1;
  double height = -1;
  int focused = 0;
};

class PlinthPaneTest : public ShelfSettingsDialogTest {
 protected:
  // 800 high, no scribe, the plinth off at 100.
  FurnitureModel Model(double height = 800) {
    FurnitureModel model(600, height, 400);
    model.GetScribeModel()->SetEnabled(false);
    model.GetPlinthModel()->SetKind(0);
    model.GetPlinthModel()->SetHeight(100);
    model.GetPlinthModel()->SetEnabled(false);
    return model;
  }
  // A leg symbol of that height.
  void Leg(const char* name, double height) {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
    YDPolygon2D square;
    square.AddVertex(-10, -10), square.AddVertex(10, -10), square.AddVertex(10, 10), square.AddVertex(-10, 10);
    square.SetClosed(true);
    YDFC::YDObjects::YDExtrudeObj leg(square, 0, height);
    gSDK->AddObjectToContainer(leg.GetHandle(), def);
  }
  YDSymbolsResourceList legs = YDSymbolsResourceList::Legs();
};

TEST_F(PlinthPaneTest, ATypedHeightMustLeaveTheCarcassFiftyMillimetres) {
  struct Case {
    double typed;
    bool taken;
  };
  for (const Case& c : {Case{750, true}, Case{750.001, false}, Case{120, true}, Case{-3, false}, Case{0, true}}) {
    SCOPED_TRACE(c.typed);
    FurnitureModel model = Model();
    FurnitureSettingsPlinthPresenter presenter(model, legs, nullptr);
    PlinthViewRecord view;
    presenter.SetView(&view);
    EXPECT_NEAR(presenter.MaxPlinthHeight(), 750, 1e-9);
    presenter.OnHeightTyped(c.typed);
    EXPECT_NEAR(model.GetPlinthModel()->GetPlinthHeight(), c.taken ? c.typed : 100, 1e-9);
    EXPECT_EQ(view.focused, c.taken ? 0 : 1);
    if (!c.taken) EXPECT_NEAR(view.height, 100, 1e-9);
    EXPECT_EQ(model.GetPlinthModel()->IsEnabled(), c.typed != 0);
  }
  // A scribe takes its share of the room.
  FurnitureModel scribed = Model();
  scribed.GetScribeModel()->SetHeight(200);
  scribed.GetScribeModel()->SetEnabled(true);
  EXPECT_NEAR(FurnitureSettingsPlinthPresenter(scribed, legs, nullptr).MaxPlinthHeight(), 550, 1e-9);
}

TEST_F(PlinthPaneTest, SwitchingOnFitsTheBoardCutsItDownAndRefusesLegsTooTall) {
  struct Case {
    const char* name;
    double furniture, stored;
    int32_t kind;
    bool on;
    double height;
  };
  Leg("Leg 120", 120);
  const Case cases[] = {
      {"a board of 900 on a piece 800 high", 800, 900, 0, true, 750},
      {"a board of 100", 800, 100, 0, true, 100},
      {"legs 120 high, room for 100", 150, 100, 1, false, 120},
      {"legs 120 high, room for 750", 800, 100, 1, true, 120},
      {"a piece 40 high", 40, 100, 0, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FurnitureModel model = Model(c.furniture);
    model.GetPlinthModel()->SetHeight(c.stored);
    model.GetPlinthModel()->SetKind(c.kind);
    if (c.kind == 1) model.GetPlinthModel()->SetLegSymbolName(TXString("Leg 120"));
    FurnitureSettingsPlinthPresenter presenter(model, legs, nullptr);
    PlinthViewRecord view;
    view.checked = true;
    presenter.SetView(&view);
    presenter.OnPlinthToggled(true);
    EXPECT_EQ(model.GetPlinthModel()->IsEnabled(), c.on);
    EXPECT_EQ(view.checked, c.on);
    EXPECT_NEAR(model.GetPlinthModel()->GetPlinthHeight(), c.height, 1e-9);
  }
  // Height 0 is taken; closing turns it into a removed plinth of 100.
  FurnitureModel model = Model();
  FurnitureSettingsPlinthPresenter presenter(model, legs, nullptr);
  presenter.OnHeightTyped(0);
  presenter.Finish();
  EXPECT_NEAR(model.GetPlinthModel()->GetPlinthHeight(), 100, 1e-12);
  EXPECT_FALSE(model.GetPlinthModel()->IsEnabled());
  // Choosing a kind that does not fit keeps the old one.
  FurnitureModel low = Model(150);
  low.GetPlinthModel()->SetEnabled(true);
  low.GetPlinthModel()->SetLegSymbolName(TXString("Leg 120"));
  FurnitureSettingsPlinthPresenter lowPresenter(low, legs, nullptr);
  PlinthViewRecord lowView;
  lowPresenter.SetView(&lowView);
  lowPresenter.OnKindChosen(1);
  EXPECT_EQ(low.GetPlinthModel()->GetKind(), 0);
  EXPECT_EQ(lowView.kind, 0);
}

TEST_F(PlinthPaneTest, TheScriptedUserPutsTheShelfOnAPlinthInTheDialog) {
  KDObjectHandle shelf = Shelf();
  const size_t before = Members(shelf, ydhost::kExtrudeNode).size();
  // The pane's controls: group, check box, rule, kind, leg label, leg,
  // height label, height, recess label, recess.
  int32_t check = 0;
  {
    FurnitureModel probe(600, 1800, 400);
    Built<ShelfSettingsDialogComponents> components(probe);
    check = int32_t(components.PlinthView().CheckID());
    EXPECT_EQ(int32_t(components.PlinthView().HeightID()), check + 6);
  }
  const std::string c = std::to_string(check), h = std::to_string(check + 6);
  Script("set " + c + " 1; set " + h + " 120; ok");
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  FurnitureModel stored = Stored(shelf);
  EXPECT_TRUE(stored.GetPlinthModel()->IsEnabled());
  EXPECT_NEAR(stored.GetPlinthModel()->GetPlinthHeight(), 120, 1e-9);
  // Regenerated with the plinth board.
  EXPECT_EQ(Members(shelf, ydhost::kExtrudeNode).size(), before + 1);
  // 1790 would leave the carcass 10: refused, the plinth stays at 120.
  Script("set " + h + " 1790; ok");
  EXPECT_TRUE(RunShelfSettingsDialog(shelf));
  EXPECT_NEAR(Stored(shelf).GetPlinthModel()->GetPlinthHeight(), 120, 1e-9);
}


// ---------------------------------------------------------------------------
// The object set a shape pane acts on.

TEST_F(ShelfReshapeTest, TheObjectSetSnapshotCountsTheListOrTheSingleObject) {
  KDObjectHandle first = Shelf(), second = Shelf(2000), loose = Shelf(4000);
  gSDK->SetObjectSelected(first, true);
  gSDK->SetObjectSelected(second, true);
  struct Case {
    uint8_t list, single;
    KDObjectHandle handle;
    std::vector<KDObjectHandle> appended;
    bool isSingle;
  };
  const Case cases[] = {
      {1, 0, loose, {first, second}, false},  // the traversal's objects, in its order
      {1, 1, loose, {loose}, true},           // the single flag wins
      {0, 0, loose, {loose}, false},
      {0, 1, nullptr, {}, true},              // single without a handle: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.list) << int(c.single));
    ObjectSetSnapshot snapshot;
    const uint8_t options[6] = {c.list, c.single, 7, 7, 7, 7};
    snapshot.Take(c.handle, options);
    std::vector<KDObjectHandle> out;
    snapshot.AppendTo(out);
    EXPECT_EQ(out, c.appended);
    // The caller's record: unequal second and third fields act as the plain
    // form; equal ones append the third field's value alone.
    const uint64_t other = reinterpret_cast<uintptr_t>(second);
    std::vector<KDObjectHandle> unequal, equal;
    snapshot.AppendTo(unequal, SnapshotCallerRecord{other, other, other + 1});
    EXPECT_EQ(unequal, c.appended);
    snapshot.AppendTo(equal, SnapshotCallerRecord{0, other, other});
    EXPECT_EQ(equal, std::vector<KDObjectHandle>{second});
    EXPECT_EQ(snapshot.IsSingle(), c.isSingle);
    EXPECT_TRUE(snapshot.HasObjects());
  }
  // One object picked: a list of one counts as single.
  gSDK->SetObjectSelected(second, false);
  ObjectSetSnapshot one;
  const uint8_t listOnly[6] = {1, 0, 0, 0, 0, 0};
  one.Take(nullptr, listOnly);
  EXPECT_TRUE(one.IsSingle());
  one.Reset();
  EXPECT_FALSE(one.HasObjects());
  EXPECT_FALSE(one.IsSingle());
}

// The shape pane's shown set: the handle, the traversal and the record;
// one object when the record's second byte says so or the traversal held one.
TEST_F(ShelfReshapeTest, TheShapePaneSelectionCountsAsOneByItsRecordOrItsTraversal) {
  KDObjectHandle first = Shelf(), second = Shelf(2000);
  gSDK->SetObjectSelected(first, true);
  gSDK->SetObjectSelected(second, true);
  ShapePaneSelection shown;
  const uint8_t plain[6] = {1, 0, 0, 0, 0, 0}, single[6] = {0, 1, 0, 0, 0, 0};
  shown.Activate(first, plain);
  EXPECT_EQ(shown.ShownObject(), first);
  EXPECT_EQ(shown.objects, (std::vector<KDObjectHandle>{first, second}));
  EXPECT_FALSE(shown.CountsAsOne());
  shown.Activate(first, single);
  EXPECT_TRUE(shown.CountsAsOne());
  gSDK->SetObjectSelected(second, false);
  shown.Activate(second, plain);
  EXPECT_TRUE(shown.CountsAsOne());
  shown.Clear();
  EXPECT_EQ(shown.ShownObject(), nullptr);
  EXPECT_TRUE(shown.objects.empty());
  EXPECT_FALSE(shown.CountsAsOne());
  EXPECT_EQ(shown.activation[0], 0);
}

}  // namespace
