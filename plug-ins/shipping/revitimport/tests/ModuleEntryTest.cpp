// The real revitimport.so loaded by the host: its registration table, the
// creation and destruction of its classes by identifier, and the service
// answering 0 or 1 with no exception leaving it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "YCOMPtr.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IImportExportRevit.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Meshes.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"
#include "ydhost/Providers.h"
#include "ydhost/Session.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "RevitImport"; }

namespace {

const YDIID kImportMenu = YDIID::FromString("{D913953B-3032-4C7E-98CA-BE7762F48605}");
const YDIID kBatchImportMenu = YDIID::FromString("{846E46EB-5C54-4904-8111-ADB78F498D73}");
const YDIID kEntity = YDIID::FromString("{CE237802-4866-488C-8EE2-C795C815944F}");
const YDIID kExportMenu = YDIID::FromString("{C904A6A5-E574-4527-8C6C-D4FEBD8D4821}");
const YDIID kScriptLibrary = YDIID::FromString("{2829A602-294C-45B2-B572-106524BE6471}");
const YDIID kService = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");

int ReaderModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

class RevitModuleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Attach("revitentity_reader", &ReaderModuleMain, &plugin_module_ver, &plugin_module_deinit);
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/revitimport.so", &error);
    ASSERT_NE(module, nullptr) << error;
  }
  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
};

TEST_F(RevitModuleEntryTest, RegistersItsClassesAndService) {
  ASSERT_EQ(module->version(), 2500);
  const auto& regs = module->registrations;
  ASSERT_EQ(regs.size(), 6u);
  EXPECT_EQ(regs[0].classID, kImportMenu);
  EXPECT_EQ(regs[0].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[1].classID, kBatchImportMenu);
  EXPECT_EQ(regs[1].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[2].classID, kEntity);
  EXPECT_EQ(regs[2].kind, IID_ExtensionKindParametric);
  EXPECT_EQ(regs[3].classID, kExportMenu);
  EXPECT_EQ(regs[4].classID, kScriptLibrary);
  EXPECT_EQ(regs[4].kind, IID_ExtensionKindScriptFunctions);
  EXPECT_EQ(regs[5].classID, kService);
  EXPECT_TRUE(regs[5].provider);
}

TEST_F(RevitModuleEntryTest, CreatesAndDeletesByIdentifier) {
  IYDUnknown* menu = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kExportMenu, menu), 0);
  ASSERT_NE(menu, nullptr);
  // Two services are two objects, each working; each starts the host's
  // Revit services through the plug-in library call.
  std::vector<std::string> libraryCalls;
  host.SDK().On<YDFC::SDKOps::CallPluginLibrary>([&libraryCalls](const TXString& name, void*, int32_t value) {
    libraryCalls.push_back(name.GetStdString() + " " + std::to_string(value));
    return true;
  });
  IYDUnknown* first = nullptr;
  IYDUnknown* second = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kService, first), 0);
  ASSERT_EQ(host.Entry(module, -4, kService, second), 0);
  EXPECT_EQ(libraryCalls, (std::vector<std::string>{"InitRevitServices 0", "InitRevitServices 0"}));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  for (IYDUnknown* s : {first, second}) {
    auto* service = dynamic_cast<Yardlow::Filing::IImportExportRevit*>(s);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->ImportFileWithOptions(nullptr, nullptr), 1);  // no file: failure, not a throw
    EXPECT_EQ(service->ExportToFile(nullptr), 1);
    EXPECT_EQ(service->BatchImportWithOptions(nullptr, nullptr), 1);
  }
  // An identifier that names no file goes on to the export, which finds no
  // model's extension on the empty path and says so.
  {
    auto& ui = ydhost::UIModel::Of(host);
    const size_t alerts = ui.Alerts().size();
    YCOMPtr<Yardlow::Filing::IFileIdentifier> unnamed =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(dynamic_cast<Yardlow::Filing::IImportExportRevit*>(first)->ExportToFile(unnamed.Get()), 1);
    ASSERT_EQ(ui.Alerts().size(), alerts + 1);
    ASSERT_FALSE(ui.Alerts().back().texts.empty());
    EXPECT_EQ(ui.Alerts().back().texts[0], u"\nBIM Error: extension of output file must be specified (.rfa or .rvt)");
  }
  struct Case {
    const char* what;
    int action;
    YDIID id;
    IYDUnknown* object;
    int result;
  };
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  const Case cases[] = {
      {"unknown class", -4, unknown, nullptr, 12},
      {"export menu id with a service object", -5, kExportMenu, first, 12},
      {"service id with the menu object", -5, kService, menu, 12},
      {"delete of an unknown class", -5, unknown, nullptr, 0},
      {"start-up", -1, unknown, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IYDUnknown* inOut = c.object;
    EXPECT_EQ(host.Entry(module, c.action, c.id, inOut), c.result);
    EXPECT_EQ(inOut, c.object);  // nothing deleted, nothing made
  }
  IYDUnknown* m = menu;
  EXPECT_EQ(host.Entry(module, -5, kExportMenu, m), 0);
  EXPECT_EQ(host.Entry(module, -5, kService, first), 0);
  EXPECT_EQ(host.Entry(module, -5, kService, second), 0);
}

// The kind's properties set up, as the host does once per kind: the
// entity's content is then kept across regenerations.
void InitKind(ydhost::Host& host, KDObjectHandle entity) {
  void* out = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  ASSERT_EQ(props->GetCodeRefID(entity, codeRef), 0);
  props->Release();
  Yardlow::Extension::ParametricInitXPropsMessage init(5, entity);
  init.fID = codeRef;
  EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(entity, init), 0);
}

// An entity holding a content group of the given number of polygons, with
// the flags as given.
KDObjectHandle MakeEntity(ydhost::Host& host, bool solid, bool mesh, int pieces) {
  KDObjectHandle entity = ydhost::Extensions::Of(host).PlaceParametric(u"RevitEntity", WorldPt3{0, 0, 0}, 0);
  if (!entity) return nullptr;
  InitKind(host, entity);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  for (int i = 0; i < pieces; ++i) {
    KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
    // (y, x): a triangle from x = i.
    JD_AddPolyVertex(gHostCallBack, p, WorldPt{0, double(i)}, 0, 0, false);
    JD_AddPolyVertex(gHostCallBack, p, WorldPt{10, double(i)}, 0, 0, false);
    JD_AddPolyVertex(gHostCallBack, p, WorldPt{10, double(i) + 10}, 0, 0, false);
    YDFC::YDObjects::YDObject(p).AddToContainer(group);
  }
  YDFC::YDObjects::YDObject(group).AddToContainer(entity);
  YDFC::YDObjects::YDParametricObj o(entity);
  o.SetParamBool(TXString("__createSolid"), solid);
  o.SetParamBool(TXString("__createMesh"), mesh);
  return entity;
}

TEST_F(RevitModuleEntryTest, EntityRegenerationClearsNewOnceAndKeepsPiecesItCannotJoin) {
  struct Case {
    const char* what;
    bool solid, mesh;
    int pieces;
    bool newAfter;
  };
  const Case cases[] = {
      {"mesh entity: no join, the content found", false, true, 2, false},
      {"mesh and solid: treated as mesh", true, true, 2, false},
      {"solid, a lone piece: nothing to join", true, false, 1, false},
      {"solid, polygons the host cannot unite", true, false, 2, false},
      {"neither: the flag stays", false, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KDObjectHandle entity = MakeEntity(host, c.solid, c.mesh, c.pieces);
    ASSERT_NE(entity, nullptr);
    KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
    YDFC::YDObjects::YDParametricObj o(entity);
    EXPECT_EQ(o.GetParamBool(TXString("__new")), c.newAfter);
    // The content group and its pieces stay, in place.
    EXPECT_EQ(gSDK->GetFirstMemberObject(entity), group);
    int count = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = JD_NextObject(gHostCallBack, m)) ++count;
    EXPECT_EQ(count, c.pieces);
  }
}

KDObjectHandle Box(double x, double height) {
  KDObjectHandle extrude = JD_CreateExtrude(gHostCallBack, 0, height);
  KDObjectHandle square = JD_CreatePolygon(gHostCallBack);
  for (WorldPt p : {WorldPt{0, x}, WorldPt{0, x + 10}, WorldPt{10, x + 10}, WorldPt{10, x}})
    JD_AddPolyVertex(gHostCallBack, square, p, 0, 0, false);
  JD_SetPolyClosed(gHostCallBack, square, true);
  JD_AddObjectToContainer(gHostCallBack, square, extrude);
  return extrude;
}

TEST_F(RevitModuleEntryTest, SolidPiecesAreJoinedOnceIntoOneSolid) {
  KDObjectHandle entity = MakeEntity(host, true, false, 0);
  ASSERT_NE(entity, nullptr);
  KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
  for (double x : {0.0, 5.0, 20.0}) YDFC::YDObjects::YDObject(Box(x, 10 + x)).AddToContainer(group);
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  YDFC::YDObjects::YDParametricObj o(entity);
  EXPECT_FALSE(o.GetParamBool(TXString("__new")));
  // One solid in place of the group, nothing of the join left beside it.
  KDObjectHandle joined = gSDK->GetFirstMemberObject(entity);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(joined), 84);
  EXPECT_EQ(JD_NextObject(gHostCallBack, joined), nullptr);
  EXPECT_FALSE(host.Doc().IsValid(group));
  // The sums on the way and the duplicate are gone: one solid in the drawing
  // outside the join (the join nests its copies).
  size_t solids = 0, entities = 0;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id) {
    const ydhost::Object* o = host.Doc().Find(ydhost::ObjectId(id));
    if (!o || o->links.list == ydhost::ListKind::None) continue;
    const ydhost::Object* owner = host.Doc().Find(o->links.owner);
    if (o->type == 84 && !(owner && owner->type == 84)) ++solids;
    if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(ydhost::Document::HandleOf(o->id), TXString("RevitEntity")))
      ++entities;
  }
  EXPECT_EQ(solids, 1u);
  EXPECT_EQ(entities, 1u);
  // All three pieces are in it, as copies: extrudes at x = 0, 5 and 20.
  std::vector<double> lefts;
  std::vector<KDObjectHandle> open{joined};
  while (!open.empty()) {
    KDObjectHandle h = open.back();
    open.pop_back();
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = JD_NextObject(gHostCallBack, m)) {
      if (gSDK->GetObjectType(m) == 84) open.push_back(m);
      if (gSDK->GetObjectType(m) != 24) continue;
      // The extrude's profile: its square's box.
      WorldRect r;
      ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, gSDK->GetFirstMemberObject(m), &r));
      lefts.push_back(r.left);
    }
  }
  std::sort(lefts.begin(), lefts.end());
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_NEAR(lefts[0], 0, 1e-9);
  EXPECT_NEAR(lefts[1], 5, 1e-9);
  EXPECT_NEAR(lefts[2], 20, 1e-9);
  // Once only: a second regeneration changes nothing.
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  EXPECT_EQ(gSDK->GetFirstMemberObject(entity), joined);
}

TEST_F(RevitModuleEntryTest, SolidsThatAreNotJoined) {
  struct Case {
    const char* what;
    bool mesh;
    int boxes;
  };
  const Case cases[] = {
      {"a mesh entity's solids stay pieces", true, 2},
      {"a lone solid is kept as it is", false, 1},
      {"a join the host does not take", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The host answers the request but reports no success in its output.
    if (std::string(c.what) == "a join the host does not take")
      host.Requests()[5625] = [](void*, void* out) {
        if (out) *static_cast<bool*>(out) = false;
        return true;
      };
    KDObjectHandle entity = MakeEntity(host, true, c.mesh, 0);
    ASSERT_NE(entity, nullptr);
    KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
    std::vector<KDObjectHandle> pieces;
    for (int i = 0; i < c.boxes; ++i) {
      pieces.push_back(Box(20.0 * i, 10));
      YDFC::YDObjects::YDObject(pieces.back()).AddToContainer(group);
    }
    ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
    EXPECT_FALSE(YDFC::YDObjects::YDParametricObj(entity).GetParamBool(TXString("__new")));
    EXPECT_EQ(gSDK->GetFirstMemberObject(entity), group);
    std::vector<KDObjectHandle> after;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = JD_NextObject(gHostCallBack, m)) after.push_back(m);
    EXPECT_EQ(after, pieces);
  }
}

// A lone piece is joined alone, and the host's answer decides: a host that
// takes the join (here without changing the duplicate) leaves the object
// the duplicate's content in place of its own.
TEST_F(RevitModuleEntryTest, ALonePieceGoesAsTheHostAnswers) {
  std::vector<KDObjectHandle> asked;
  host.Requests()[5625] = [&asked](void* in, void* out) {
    asked.push_back(*static_cast<KDObjectHandle*>(in));
    if (out) *static_cast<bool*>(out) = true;
    return true;
  };
  KDObjectHandle entity = MakeEntity(host, true, false, 0);
  ASSERT_NE(entity, nullptr);
  KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
  YDFC::YDObjects::YDObject(Box(0, 10)).AddToContainer(group);
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(host.Doc().IsValid(group));
  KDObjectHandle content = gSDK->GetFirstMemberObject(entity);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(content), 11);
  EXPECT_EQ(JD_NextObject(gHostCallBack, content), nullptr);
  KDObjectHandle piece = gSDK->GetFirstMemberObject(content);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(piece), 24);
  // The emptied duplicate is gone: one entity on the layer.
  size_t entities = 0;
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, JD_GetActiveLayer(gHostCallBack)); h;
       h = JD_NextObject(gHostCallBack, h))
    if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(h, TXString("RevitEntity"))) ++entities;
  EXPECT_EQ(entities, 1u);
}

// An empty content group is joined as any other: the host is asked, with
// nothing joined, and answering no it leaves the object as it was and no
// duplicate beside it.
TEST_F(RevitModuleEntryTest, AnEmptyContentGroupStillAsksTheHost) {
  std::vector<KDObjectHandle> asked;
  host.Requests()[5625] = [&asked](void* in, void* out) {
    asked.push_back(*static_cast<KDObjectHandle*>(in));
    if (out) *static_cast<bool*>(out) = false;
    return true;
  };
  KDObjectHandle entity = MakeEntity(host, true, false, 0);
  ASSERT_NE(entity, nullptr);
  KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], nullptr);
  EXPECT_FALSE(YDFC::YDObjects::YDParametricObj(entity).GetParamBool(TXString("__new")));
  EXPECT_EQ(gSDK->GetFirstMemberObject(entity), group);
  EXPECT_EQ(gSDK->GetFirstMemberObject(group), nullptr);
  size_t entities = 0;
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, JD_GetActiveLayer(gHostCallBack)); h;
       h = JD_NextObject(gHostCallBack, h))
    if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(h, TXString("RevitEntity"))) ++entities;
  EXPECT_EQ(entities, 1u);
}

TEST_F(RevitModuleEntryTest, OnASheetLayerSolidsAreNotJoinedAndStayNew) {
  ydhost::Object* layer = host.Doc().Get(JD_GetActiveLayer(gHostCallBack));
  ASSERT_TRUE(layer && layer->layer);
  layer->layer->layerType = 2;
  KDObjectHandle entity = MakeEntity(host, true, false, 0);
  ASSERT_NE(entity, nullptr);
  KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
  for (double x : {0.0, 20.0}) YDFC::YDObjects::YDObject(Box(x, 10)).AddToContainer(group);
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  EXPECT_TRUE(YDFC::YDObjects::YDParametricObj(entity).GetParamBool(TXString("__new")));
  EXPECT_EQ(gSDK->GetFirstMemberObject(entity), group);
  // Back on a design layer the join happens.
  layer->layer->layerType = 1;
  ASSERT_EQ(ydhost::Extensions::Of(host).Recalculate(entity), 0);
  KDObjectHandle joined = gSDK->GetFirstMemberObject(entity);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(joined), 84);
}

TEST_F(RevitModuleEntryTest, PaneButtonAndSpecialEditOpenTheContentGroup) {
  KDObjectHandle entity = MakeEntity(host, false, true, 1);
  ASSERT_NE(entity, nullptr);
  KDObjectHandle group = gSDK->GetFirstMemberObject(entity);
  const ydhost::ObjectId id = ydhost::Document::IdOf(entity);
  const std::string opened = "5614 edit " + std::to_string(ydhost::Document::IdOf(group));
  host.Log().Clear();
  // Another widget: nothing asked of the host, the change still handled.
  std::string error;
  EXPECT_EQ(ydhost::EditShapePane(host, id, 2, u"", &error), -1) << "the pane has only widget 1";
  EXPECT_EQ(host.Log().Count(opened), 0u);
  EXPECT_NE(ydhost::EditShapePane(host, id, 1, u"", &error), 0) << error;
  EXPECT_EQ(host.Log().Count(opened), 1u);
  Yardlow::Extension::ParametricSpecialEditMessage edit(7, entity);
  ydhost::Extensions::Of(host).SendParametric(entity, edit);
  EXPECT_EQ(host.Log().Count(opened), 2u);
  // An object without members still asks the host, naming no member.
  KDObjectHandle bare = ydhost::Extensions::Of(host).PlaceParametric(u"RevitEntity", WorldPt3{0, 0, 0}, 0);
  ASSERT_NE(bare, nullptr);
  while (KDObjectHandle m = gSDK->GetFirstMemberObject(bare)) YDFC::YDObjects::YDObject::DeleteObject(m, false);
  ydhost::EditShapePane(host, ydhost::Document::IdOf(bare), 1, u"", &error);
  EXPECT_EQ(host.Log().Count("5614 edit none"), 1u);
  Yardlow::Extension::ParametricSpecialEditMessage bareEdit(7, bare);
  ydhost::Extensions::Of(host).SendParametric(bare, bareEdit);
  EXPECT_EQ(host.Log().Count("5614 edit none"), 2u);
  // The object's list of widgets: the one button, its text from the strings.
  ydhost::WidgetList* widgets = ydhost::ShapePaneWidgets(host, id);
  ASSERT_NE(widgets, nullptr);
  ASSERT_EQ(widgets->Widgets().size(), 1u);
  EXPECT_EQ(widgets->Widgets()[0]->kind, 12u);
}

TEST_F(RevitModuleEntryTest, BatchImportCommandIsRegisteredAsAMenu) {
  IYDUnknown* menu = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kBatchImportMenu, menu), 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(host.Entry(module, -5, kBatchImportMenu, menu), 0);
  IYDUnknown* entity = nullptr;
  ASSERT_EQ(host.Entry(module, -4, kEntity, entity), 0);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(host.Entry(module, -5, kEntity, entity), 0);
}

// Each command's definition: flags 1/0, its version, no retirement, an
// empty help identifier and the two last numbers 32767, 32767.
TEST_F(RevitModuleEntryTest, MenuDefinitionsEndWithTheirTwoLastNumbers) {
  const struct {
    YDIID id;
    int16_t version;
  } menus[] = {{kImportMenu, 22}, {kBatchImportMenu, 24}, {kExportMenu, 25}};
  for (const auto& m : menus) {
    IYDUnknown* object = nullptr;
    ASSERT_EQ(host.Entry(module, -4, m.id, object), 0);
    auto* menu = dynamic_cast<YDFC::ExtensionSupport::YDExtensionMenu*>(object);
    ASSERT_NE(menu, nullptr);
    int16_t needs = -1, needsNot = -1, created = 0, modified = -1, retired = -1;
    menu->GetNeedsFlags(&needs, &needsNot);
    menu->GetVersionInfo(&created, &modified, &retired);
    EXPECT_EQ((std::vector<int16_t>{needs, needsNot, created, modified, retired}),
              (std::vector<int16_t>{1, 0, m.version, 0, 0}));
    EXPECT_TRUE(menu->GetContextualHelp(-1).IsEmpty());
    EXPECT_EQ(host.Entry(module, -5, m.id, object), 0);
  }
}

}  // namespace

namespace {

// The import commands run inside the host's import scope (kind 94): one
// that does not let them start shows no file chooser and begins nothing;
// one that does is begun before and ended after the import, also when the
// user cancels the file chooser; the export command does not ask it.
TEST_F(RevitModuleEntryTest, ImportCommandsRunInsideTheImportScope) {
  auto& extensions = ydhost::Extensions::Of(host);
  auto* import = extensions.FindByName(IID_ExtensionKindMenu, u"RevitImport");
  auto* batch = extensions.FindByName(IID_ExtensionKindMenu, u"RevitBatchImport");
  auto* exporting = extensions.FindByName(IID_ExtensionKindMenu, u"RevitExport");
  ASSERT_TRUE(import && batch && exporting);
  ydhost::SetImportScopeAnswer(host, false);
  extensions.RunMenu(*import);
  EXPECT_EQ(ydhost::ImportScopeCalls(host), (std::vector<std::string>{"may-start 94 tell"}));
  EXPECT_TRUE(ydhost::ChooserRuns(host).empty());  // no chooser was shown
  ydhost::SetImportScopeAnswer(host, true);
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});
  extensions.RunMenu(*import);
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), 1u);
  extensions.RunMenu(*batch);
  EXPECT_EQ(ydhost::ImportScopeCalls(host),
            (std::vector<std::string>{"may-start 94 tell", "may-start 94 tell", "begin", "end", "may-start 94 tell",
                                      "begin", "end"}));
  EXPECT_EQ(ydhost::ImportScopeDepth(host), 0);
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});
  extensions.RunMenu(*exporting);
  EXPECT_EQ(ydhost::ImportScopeCalls(host).size(), 7u);
  // An import made from the menu is one undo event, the one the host's
  // import scope holds: the command opens and names none of its own.
  ydhost::UIDialogScript script;
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  ydhost::UIModel::Of(host).QueueScript(std::move(script));
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {std::filesystem::path(REVIT_TEST_DATA) / "house.rvt"}});
  const size_t depth = host.Doc().UndoDepth();
  extensions.RunMenu(*import);
  // The chooser fills an identifier the import asked the host for.
  EXPECT_EQ(ydhost::ChooserRuns(host).back().taken, (std::vector<std::string>{"file 0 into identifier"}));
  ASSERT_EQ(host.Doc().UndoDepth(), depth + 1);
  EXPECT_EQ(host.Doc().LastEvent()->name, u"");
  EXPECT_TRUE(host.Doc().Undo());
}

// The script function hands its path to the importer inside the import
// scope: a file that is not there is the importer's to report (its alert,
// nothing made), a model file is imported; the host hears of the end of
// each before the scope ends.
TEST_F(RevitModuleEntryTest, TheScriptFunctionImportsItsPathInsideTheScope) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, ::testing::TempDir());
  ASSERT_EQ(session.RunLine("function InitRevitServices"), 0) << out.str();
  ydhost::UIModel& ui = ydhost::UIModel::Of(host);
  // The options dialog of each import confirmed.
  auto confirm = [&ui] {
    ydhost::UIDialogScript script;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
    ui.QueueScript(std::move(script));
  };
  const size_t alerts = ui.Alerts().size();
  const size_t objects = host.Doc().Size();
  confirm();
  ASSERT_EQ(session.RunLine("function ImportRevit no-such-model.rvt"), 0) << out.str();
  EXPECT_GT(ui.Alerts().size(), alerts);
  EXPECT_EQ(host.Doc().Size(), objects);
  confirm();
  const std::string house = (std::filesystem::path(REVIT_TEST_DATA) / "house.rvt").string();
  ASSERT_EQ(session.RunLine("function ImportRevit " + house), 0) << out.str();
  EXPECT_GT(host.Doc().Size(), objects);
  const std::vector<std::string> once{"may-start 94 tell", "begin", "import finished", "end"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(ydhost::ImportScopeCalls(host), twice);
}

}  // namespace

namespace {

// The file choosers of the commands: the export offers the document's name
// with its last extension replaced by ".rvt" (the host's request 20412);
// both choosers make the same two set-up calls after their filters (the
// export ends the filters first, then the switch off) and hand out one
// file, set up in the order given.
TEST_F(RevitModuleEntryTest, FileChoosersAreSetUpInOrderWithTheDefaultName) {
  auto& extensions = ydhost::Extensions::Of(host);
  auto* import = extensions.FindByName(IID_ExtensionKindMenu, u"RevitImport");
  auto* exporting = extensions.FindByName(IID_ExtensionKindMenu, u"RevitExport");
  ASSERT_TRUE(import && exporting);
  ydhost::SetImportScopeAnswer(host, true);
  struct Case {
    std::u16string path;
    std::u16string offered;
  } cases[] = {{u"/work/plans/Plan.old.ydx", u"Plan.old.rvt"}, {u"/work/plans/Site", u"Site.rvt"},
               {u"", u"Untitled.rvt"}};
  for (const Case& c : cases) {
    ydhost::DocumentFile(host).path = c.path;
    ydhost::DocumentFile(host).untitled = c.path.empty();
    ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});
    extensions.RunMenu(*exporting);
    ASSERT_FALSE(ydhost::ChooserRuns(host).empty());
    const ydhost::ChooserRun& run = ydhost::ChooserRuns(host).back();
    EXPECT_EQ(run.kind, "save");
    EXPECT_EQ(run.defaultName, c.offered);
    EXPECT_EQ(run.setUp, (std::vector<std::string>{"title", "default name", "filter rvt", "filter rfa", "end filters",
                                                  "first switch 0"}));
    EXPECT_TRUE(run.taken.empty());
  }
  // A confirmed save: the chooser fills an identifier the export asked the
  // host for, and the model is written where the user chose.
  const std::filesystem::path chosen = std::filesystem::temp_directory_path() / "revit-entry-chosen.rvt";
  std::filesystem::remove(chosen);
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{true, {chosen}});
  extensions.RunMenu(*exporting);
  EXPECT_EQ(ydhost::ChooserRuns(host).back().taken, (std::vector<std::string>{"file 0 into identifier"}));
  EXPECT_TRUE(std::filesystem::exists(chosen));
  std::filesystem::remove(chosen);
  ydhost::QueueChooserAnswer(host, ydhost::ChooserAnswer{});
  extensions.RunMenu(*import);
  const ydhost::ChooserRun& run = ydhost::ChooserRuns(host).back();
  EXPECT_EQ(run.kind, "open");
  // The two set-up calls after the filters: the switch (off), then the end.
  EXPECT_EQ(run.setUp, (std::vector<std::string>{"title", "filter rvt;rfa", "filter rvt", "filter rfa", "first switch 0",
                                                "end filters"}));
  EXPECT_FALSE(run.multipleSelection);
}

}  // namespace
