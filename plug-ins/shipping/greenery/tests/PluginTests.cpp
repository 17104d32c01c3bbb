// greenery.so driven through the host: its registrations and parameters,
// the tool placing plants, the drawing with the symbol present, imported
// or missing, and the Object Info pop-ups.
#include <algorithm>
#include <cmath>
#include <string>

#include "FailingAllocations.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "PFLists.h"
#include "PFSymbols.h"
#include "PlantTestHost.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/PlantLibrary.h"
#include "ydhost/TypeProperties.h"
#include "IExtendedProps.h"
#include "HostServices.h"
#include "kx/kxhostvars.h"
#include "kx/kxfileid.h"
#include "kx/kxpreffiles.h"
#include "kx/kxvaluetable.h"

namespace {

std::string S(const TXString& t) { return t.GetStdString(); }

class PluginTest : public PlantTest {
 protected:
  // The plant object's members by node type, depth first.
  std::vector<const ydhost::Object*> Members(KDObjectHandle o, int16_t type) {
    std::vector<const ydhost::Object*> out;
    ydhost::Document& doc = host->Doc();
    std::vector<ydhost::ObjectId> todo = doc.ListOf(ydhost::Document::IdOf(o), ydhost::ListKind::Members);
    while (!todo.empty()) {
      const ydhost::ObjectId id = todo.back();
      todo.pop_back();
      const ydhost::Object* m = doc.Find(id);
      if (m->type == type) out.push_back(m);
      for (ydhost::ObjectId c : doc.ListOf(id, ydhost::ListKind::Members)) todo.push_back(c);
    }
    return out;
  }
  const ydhost::Object* CustomGeometry(KDObjectHandle o) {
    ydhost::Document& doc = host->Doc();
    for (ydhost::ObjectId a : doc.ListOf(ydhost::Document::IdOf(o), ydhost::ListKind::Aux))
      if (doc.Find(a)->tag == ydhost::kCustomGeometryTag) return doc.Find(a);
    return nullptr;
  }
  // A plant as the tool stores it: the complete symbol name and the plant
  // document, and the name and variants in their display texts.
  void SetPlant(KDObjectHandle o, const char* kompl, const char* file, const char* name = "", const char* height = "",
                const char* resolution = "", const char* season = "") {
    pflanzen_3d_fr r;
    r.m_sym_name = kompl;
    r.m_tx_file_name = file;
    r.m_name = name;
    r.m_hoehe = height;
    r.m_aufloesung = resolution;
    r.m_jahreszeit = season;
    ASSERT_TRUE(r.write_to_object(o, true).is_ok());
  }
  // A plant "p" placed where the place arguments say, whose symbol (a box
  // of the half width and height) the document holds.
  KDObjectHandle PlacePlantWithItsSymbol(const char* kompl, double half, double height, const std::string& at) {
    KDObjectHandle made[1] = {};
    gSDK->CreateSymbolFolders(TXString("Plant Symbols"), made, 1);
    MakeSymbol(kompl, half, height, made[0]);
    Session("place \"Fronda Plant KX\" " + at + " as p");
    KDObjectHandle o = Labelled("p");
    SetPlant(o, kompl, "Trees.ydx");
    return o;
  }
  // The host's type id of the object's kind, through the extended
  // properties; 0 when there is none.
  int32_t KindOf(KDObjectHandle o) {
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0 || !out) return 0;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t type = 0;
    props->GetCodeRefID(o, type);
    props->Release();
    return type;
  }
  // One click of the running tool at (4000, 2500), completed, and the tool
  // ended: the plant it made, null when none.
  KDObjectHandle PlacePlantWithTheTool() {
    Session("tool-click 4000 2500");
    Session("tool-complete as plant");
    Session("tool-end");
    return Labelled("plant");
  }
  KDObjectHandle PlaceMapleWithItsSymbol() {
    return PlacePlantWithItsSymbol("Maple_5m_high_summer_4_4_5", 2000, 5000, "3000 1000");
  }
  std::string ObjectInfo(const std::string& label) {
    sessionOutput.clear();
    Session("object-info " + label);
    return Output();
  }
};

TEST_F(PluginTest, RegistersToolAndObjectWithSixParameters) {
  LoadPlugin();
  Session("extensions");
  EXPECT_NE(Output().find("KXFrondaPlant"), std::string::npos) << Output();
  EXPECT_NE(Output().find("Fronda Plant KX"), std::string::npos) << Output();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  YDFC::YDObjects::YDParametricObj p(Labelled("p"));
  ASSERT_EQ(p.GetParamCount(), 6u);
  const char* names[6] = {"Original Name", "Name", "Height", "Resolution", "Season", "File Name"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(S(p.GetParamName(i)), names[i]);
}

// An empty symbol name draws nothing and is no error.
TEST_F(PluginTest, PlantWithoutSymbolIsEmpty) {
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  SetPlant(o, "", "");
  RecalculateAsHost(o);
  EXPECT_TRUE(Members(o, ydhost::kSymbolNode).empty());
  EXPECT_TRUE(Members(o, ydhost::kLineNode).empty());
  pflanzen_3d_fr r;
  ASSERT_TRUE(r.read_from_object(o).is_ok());
  EXPECT_TRUE(r.fehler.is_ok());
}

// A symbol of the document is placed at the record's position, with the
// box of its bounds kept as the object's extra geometry.
TEST_F(PluginTest, PresentSymbolIsPlacedWithItsBoxSolid) {
  LoadPlugin();
  KDObjectHandle o = PlaceMapleWithItsSymbol();
  const size_t swept = host->Log().Count("ISDK::CreateExtrudeAlongPath");
  RecalculateAsHost(o);
  EXPECT_EQ(host->Log().Count("ISDK::CreateExtrudeAlongPath"), swept + 1);
  const auto symbols = Members(o, ydhost::kSymbolNode);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_DOUBLE_EQ(symbols[0]->location.x, 0);
  EXPECT_DOUBLE_EQ(symbols[0]->location.y, 0);
  EXPECT_DOUBLE_EQ(symbols[0]->rotation, 0);
  const ydhost::Object* solid = CustomGeometry(o);
  ASSERT_NE(solid, nullptr);
  WorldCube cube{};
  gSDK->GetObjectCube(ydhost::Document::HandleOf(solid->id), cube);
  EXPECT_NEAR(cube.minX, -2000, 1e-6);
  EXPECT_NEAR(cube.maxX, 2000, 1e-6);
  EXPECT_NEAR(cube.minY, -2000, 1e-6);
  EXPECT_NEAR(cube.maxY, 2000, 1e-6);
  EXPECT_NEAR(cube.minZ, 0, 1e-6);
  EXPECT_NEAR(cube.maxZ, 5000, 1e-6);
  // Nothing of the solid's construction stays in the plant.
  EXPECT_TRUE(Members(o, ydhost::kPoly3DNode).empty());
  EXPECT_TRUE(Members(o, ydhost::kPieceWiseNurbsCurveNode).empty());
  // A second regeneration keeps one solid only.
  RecalculateAsHost(o);
  int kept = 0;
  for (ydhost::ObjectId a : host->Doc().ListOf(ydhost::Document::IdOf(o), ydhost::ListKind::Aux))
    kept += host->Doc().Find(a)->tag == ydhost::kCustomGeometryTag;
  EXPECT_EQ(kept, 1);
}

// The plant kind's type properties as its initialisation sets them: 8 on,
// 3 off, the byte-valued 77 and 78 at 3.
TEST_F(PluginTest, ThePlantKindTakesItsTypeProperties) {
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  ASSERT_NE(o, nullptr);
  const int32_t type = KindOf(o);
  ASSERT_NE(type, 0);
  const std::pair<int32_t, int32_t> expected[] = {{8, 1}, {3, 0}, {77, 3}, {78, 3}};
  for (const auto& [property, value] : expected) {
    int32_t got = -100;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, type, property, got)) << property;
    EXPECT_EQ(got, value) << property;
  }
}

// A host that refuses type property 8 still gets property 3, and the
// kind's set-up answers the refusal.
YDFC::Routines::Info::SetObjectTypeProperty::Fn gHostTypeProperty = nullptr;
bool RefuseTypeProperty8(int32_t type, int32_t property, bool value) {
  if (property == 8) return false;
  return gHostTypeProperty(type, property, value);
}

TEST_F(PluginTest, AKindRefusingOneTypePropertyStillGetsTheOther) {
  LoadPlugin();
  gHostTypeProperty = host->Routines().Get<YDFC::Routines::Info::SetObjectTypeProperty>();
  host->Routines().Set<YDFC::Routines::Info::SetObjectTypeProperty>(&RefuseTypeProperty8);
  Session("place \"Fronda Plant KX\" 0 0 as p");
  host->Routines().Set<YDFC::Routines::Info::SetObjectTypeProperty>(gHostTypeProperty);
  KDObjectHandle o = Labelled("p");
  ASSERT_NE(o, nullptr);
  ydhost::Extensions& extensions = ydhost::Extensions::Of(*host);
  EXPECT_EQ(extensions.InitKindProperties(o), -2);
  const int32_t type = KindOf(o);
  ASSERT_NE(type, 0);
  int32_t got = -100;
  EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, type, 3, got));
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(ydhost::ObjectTypeProperty(*host, type, 8, got));
}

// An object-state message of kind 0 holds back the next recalculation even
// when it names no object; the one after it draws again.
TEST_F(PluginTest, AKindZeroStateMessageWithoutAnObjectSkipsTheNextRecalculation) {
  LoadPlugin();
  KDObjectHandle o = PlaceMapleWithItsSymbol();
  RecalculateAsHost(o);
  ASSERT_EQ(Members(o, ydhost::kSymbolNode).size(), 1u);
  ydhost::Extensions& extensions = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* entry =
      extensions.FindByName(IID_ExtensionKindParametric, u"Fronda Plant KX");
  ASSERT_NE(entry, nullptr);
  auto* sink = dynamic_cast<Yardlow::Extension::IParametricEventSink*>(
      extensions.EventSink(*entry, IID_IParametricEventSink));
  ASSERT_NE(sink, nullptr);
  {
    ydhost::ModuleScope scope(*host, entry->module);
    Yardlow::Extension::ObjectState changed(44, nullptr);
    changed.fState = 0;
    EXPECT_EQ(sink->Event(&changed), 0);
  }
  // Each drawing sweeps the plant's box solid once.
  const size_t swept = host->Log().Count("ISDK::CreateExtrudeAlongPath");
  RecalculateAsHost(o);
  EXPECT_EQ(host->Log().Count("ISDK::CreateExtrudeAlongPath"), swept);
  RecalculateAsHost(o);
  EXPECT_EQ(host->Log().Count("ISDK::CreateExtrudeAlongPath"), swept + 1);
  EXPECT_EQ(Members(o, ydhost::kSymbolNode).size(), 1u);
}

// The special edit without memory for its temporary record shows the
// plant's memory alert and answers the refusal.
TEST_F(PluginTest, TheSpecialEditWithoutMemoryShowsTheMemoryAlert) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 3000 1000 as p");
  KDObjectHandle o = Labelled("p");
  SetPlant(o, "Maple_5m_high_summer_4_4_5", "Trees.ydx");
  sessionOutput.clear();
  {
    ydtest::FailingAllocations failing(sizeof(pflanzen_3d_fr));
    Session("special-edit p 0");
    EXPECT_EQ(failing.Failed(), 1);
  }
  EXPECT_NE(Output().find("answered -5"), std::string::npos) << Output();
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(Output().find("There is not enough memory for the plant."), std::string::npos) << Output();
}

// Missing with import not allowed (a fresh sink): the red placeholder 2.0
// by 0.25 about the origin with both diagonals.
TEST_F(PluginTest, MissingSymbolWithoutImportDrawsThePlaceholder) {
  FillPlantFolder({"Trees.ydx"});
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  SetPlant(o, "Maple_5m_high_summer_4_4_5", "Trees.ydx");
  RecalculateAsHost(o);
  EXPECT_TRUE(Members(o, ydhost::kSymbolNode).empty());
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Maple_5m_high_summer_4_4_5")), nullptr);
  const auto lines = Members(o, ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 2u);
  WorldRect bounds{};
  bool first = true;
  for (const ydhost::Object* l : lines)
    for (const auto& v : l->verts) {
      if (first) {
        bounds = WorldRect{v.pt.y, v.pt.x, v.pt.y, v.pt.x};
        first = false;
      }
      bounds.left = std::min(bounds.left, v.pt.x);
      bounds.right = std::max(bounds.right, v.pt.x);
      bounds.bottom = std::min(bounds.bottom, v.pt.y);
      bounds.top = std::max(bounds.top, v.pt.y);
    }
  const double half = (bounds.right - bounds.left) / 2;
  EXPECT_NEAR(bounds.left, -half, 1e-9);
  EXPECT_NEAR(bounds.top, -bounds.bottom, 1e-9);
  EXPECT_NEAR((bounds.top - bounds.bottom) * 8, bounds.right - bounds.left, 1e-9);
  EXPECT_EQ(CustomGeometry(o), nullptr);
}

// A change of any other Object Info field also resolves the plant's file
// and lets the next drawing import the missing symbol.
TEST_F(PluginTest, AChangeOfAnyOtherFieldAlsoLetsTheMissingSymbolBeImported) {
  FillPlantFolder({"Trees.ydx"});
  LoadPlugin();
  {
    pflanzen_3d_fr lists;
    ASSERT_TRUE(lists.update_lists().is_ok());
  }
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  SetPlant(o, "Maple_5m_high_summer_4_4_5", "Trees.ydx", "Maple", "5 m", "High", "Summer");
  RecalculateAsHost(o);
  ASSERT_TRUE(Members(o, ydhost::kSymbolNode).empty());
  Session("select p");
  ObjectInfo("p");
  Yardlow::Extension::ObjectState changed(44, o);
  changed.fState = 3;
  int32_t widget = 8000;
  changed.fData = &widget;
  ydhost::Extensions& extensions = ydhost::Extensions::Of(*host);
  extensions.SendParametric(o, changed);
  extensions.Recalculate(o);
  EXPECT_EQ(Members(o, ydhost::kSymbolNode).size(), 1u);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Maple_5m_high_summer_4_4_5")), nullptr);
}

// After a parameter change the sink may import: the symbol comes from its
// plant document into the plant symbol folder and is placed.
TEST_F(PluginTest, SeasonPopupOffersOnlyTheCatalogueAndImportsTheChosenPlant) {
  FillPlantFolder({"Trees.ydx", "Roses.ydx"});
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  {
    pflanzen_3d_fr lists;
    ASSERT_TRUE(lists.update_lists().is_ok());
  }
  SetPlant(o, "Maple_5m_high_summer_4_4_5", "Trees.ydx", "Maple", "5 m", "High", "Summer");
  RecalculateAsHost(o);
  Session("select p");
  const std::string info = ObjectInfo("p");
  EXPECT_NE(info.find("widget 8001"), std::string::npos) << info;
  EXPECT_NE(info.find("choices \"Birch\" \"Maple\" \"Rose\" \"-\" \"More plants...\""), std::string::npos) << info;
  // Heights, resolutions and seasons the catalogue holds for a Maple of
  // 5 m: one height (disabled), one resolution, two seasons.
  EXPECT_NE(info.find("choices \"5 m\""), std::string::npos) << info;
  EXPECT_NE(info.find("choices \"Summer\" \"Autumn\""), std::string::npos) << info;
  // A pop-up of fewer than two choices is greyed, the others not.
  auto line = [&](const char* widget) {
    const size_t at = info.find(widget);
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
  };
  EXPECT_NE(line("widget 8002").find("disabled"), std::string::npos) << info;
  EXPECT_NE(line("widget 8003").find("disabled"), std::string::npos) << info;
  EXPECT_EQ(line("widget 8004").find("disabled"), std::string::npos) << info;
  EXPECT_EQ(info.find("Winter"), std::string::npos) << info;
  Session("popup p 8004 Autumn");
  YDFC::YDObjects::YDParametricObj p(o);
  EXPECT_EQ(S(p.GetParamTextValue(TXString("Original Name"))), "Maple_5m_high_autumn_4_4_5");
  EXPECT_EQ(S(p.GetParamTextValue(TXString("File Name"))), "Trees.ydx");
  const auto symbols = Members(o, ydhost::kSymbolNode);
  ASSERT_EQ(symbols.size(), 1u);
  KDObjectHandle folder = pflanze_3d_fr_plant_symbol_folder(false);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(NamesOfType(folder, 16), (std::vector<std::string>{"Maple_5m_high_autumn_4_4_5"}));
  // Once the document holds the chosen plant, its entry names the symbol
  // itself as the file; a plant still to import names its plant document.
  Session("popup p 8004 Summer");
  EXPECT_EQ(S(p.GetParamTextValue(TXString("File Name"))), "Trees.ydx");
  Session("popup p 8004 Autumn");
  EXPECT_EQ(S(p.GetParamTextValue(TXString("Original Name"))), "Maple_5m_high_autumn_4_4_5");
  EXPECT_EQ(S(p.GetParamTextValue(TXString("File Name"))), "Maple_5m_high_autumn_4_4_5");
}

TEST_F(PluginTest, SelectionOfDifferentPlantsGreysTheVariantPopups) {
  FillPlantFolder({"Trees.ydx", "Roses.ydx"});
  LoadPlugin();
  {
    pflanzen_3d_fr lists;
    ASSERT_TRUE(lists.update_lists().is_ok());
  }
  Session("place \"Fronda Plant KX\" 0 0 as a");
  Session("place \"Fronda Plant KX\" 5000 0 as b");
  SetPlant(Labelled("a"), "Maple_5m_high_summer_4_4_5", "Trees.ydx", "Maple", "5 m", "High", "Summer");
  SetPlant(Labelled("b"), "Birch_8m_high_summer_3_3_8", "Trees.ydx", "Birch", "8 m", "High", "Summer");
  Session("select a b");
  const std::string info = ObjectInfo("a");
  for (const char* w : {"widget 8002", "widget 8003", "widget 8004"}) {
    const size_t at = info.find(w);
    ASSERT_NE(at, std::string::npos) << info;
    const std::string line = info.substr(at, info.find('\n', at) - at);
    EXPECT_NE(line.find("disabled"), std::string::npos) << line;
    EXPECT_EQ(info.substr(info.find('\n', at) + 1, 9), "widget 80") << "no choices after " << w;
  }
}

// The tool: the plant chosen in the mode bar is placed where the user
// clicks, its record stored and its symbol imported from the plant
// document; a turned plan rotates it about the click.
TEST_F(PluginTest, ToolPlacesTheChosenPlantAtTheClick) {
  FillPlantFolder({"Trees.ydx", "Roses.ydx"});
  LoadPlugin();
  Session("tool KXFrondaPlant");
  // The pull-down: no document plants; defaults Birch, Maple, Rose 1 m,
  // Rose 2 m; then "-" and the request.
  Session("tool-mode 0 2");
  KDObjectHandle o = PlacePlantWithTheTool();
  ASSERT_NE(o, nullptr) << Output();
  const ydhost::Object* placed = host->Doc().Get(o);
  EXPECT_DOUBLE_EQ(placed->location.x, 4000);
  EXPECT_DOUBLE_EQ(placed->location.y, 2500);
  pflanzen_3d_fr r;
  ASSERT_TRUE(r.read_from_object(o).is_ok());
  EXPECT_EQ(S(r.m_sym_name), "Maple_5m_high_summer_4_4_5");
  EXPECT_EQ(S(r.m_tx_file_name), "Trees.ydx");
  EXPECT_NE(gSDK->GetNamedObject(TXString("Maple_5m_high_summer_4_4_5")), nullptr);
  EXPECT_EQ(Members(o, ydhost::kSymbolNode).size(), 1u);
  EXPECT_TRUE(JD_IsObjectSelected(gHostCallBack, o));
  // The box solid stands on the click: in the object's frame about 0.
  const ydhost::Object* solid = CustomGeometry(o);
  ASSERT_NE(solid, nullptr);
}

// The mode bar's last entry, after the plants and "-", opens the plant page.
TEST_F(PluginTest, ToolsRequestEntryOpensThePlantPage) {
  FillPlantFolder({"Trees.ydx", "Roses.ydx"});
  LoadPlugin();
  Session("tool KXFrondaPlant");
  pflanze_3d_fr_lists l;
  pflanze_3d_fr_load_lists(l, false);
  const int m = l.document_mode_bar.size(), p = l.defaults_mode_bar.size();
  ASSERT_GT(p, 0);
  const int request = m + (m > 0 && p > 0 ? 1 : 0) + p + 1;
  Session("tool-mode 0 " + std::to_string(request + 1));  // the host counts the entries from 1
  Session("tool-end");
  ASSERT_EQ(ydhost::RecordedLaunches(*host).size(), 1u) << Output();
  EXPECT_EQ(ydhost::RecordedLaunches(*host)[0], "url https://plants.example.org/catalogue");
}

// The tool reads the plant lists with its own plant as the context: a
// lists table it cannot read resets that plant, so a request after it
// leaves the tool with no plant to place.
TEST_F(PluginTest, AnUnreadableListsTableResetsTheToolsPlant) {
  FillPlantFolder({"Trees.ydx", "Roses.ydx"});
  LoadPlugin();
  Session("tool KXFrondaPlant");
  Session("tool-mode 0 2");
  {
    // A lists table of version 0.
    kx_file_id f;
    ASSERT_TRUE(kx_open_pref_file_write_nr(gHostCallBack, kPFListsFileEntry, &f).is_ok());
    ft12 t;
    t.prepare_for_text_write(&f);
    pflanzen_3d_fr context;
    ASSERT_TRUE(context.prepare_table(t).is_ok());
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    int16_t version = 0;
    io.transfer_version(version, t, e);
    io.apply_counts(&t);
    t.m_file_version = kPFVersion;
    kxerror written;
    t.write_settings_text(written, gHostCallBack, &f);
    f.close();
    ASSERT_TRUE(written.is_ok());
  }
  pflanze_3d_fr_lists l;
  pflanzen_3d_fr probe;
  probe.m_sym_name = "kept";
  pflanze_3d_fr_load_lists(l, false, &probe);
  EXPECT_TRUE(probe.m_sym_name.IsEmpty());
  ASSERT_EQ(l.defaults_mode_bar.size(), 0);
  // Empty lists: item 0 the separator, item 1 the request.
  Session("tool-mode 0 2");
  KDObjectHandle o = PlacePlantWithTheTool();
  ASSERT_NE(o, nullptr) << Output();
  pflanzen_3d_fr r;
  ASSERT_TRUE(r.read_from_object(o).is_ok());
  EXPECT_EQ(S(r.m_sym_name), "");
}

TEST_F(PluginTest, PlacedRotatedPlantKeepsItsSymbolAtTheInsertionPoint) {
  FillPlantFolder({"Trees.ydx"});
  LoadPlugin();
  KDObjectHandle o = PlacePlantWithItsSymbol("Birch_8m_high_summer_3_3_8", 1500, 8000, "1000 -2000 30");
  RecalculateAsHost(o);
  const ydhost::Object* placed = host->Doc().Get(o);
  EXPECT_DOUBLE_EQ(placed->location.x, 1000);
  EXPECT_DOUBLE_EQ(placed->location.y, -2000);
  EXPECT_DOUBLE_EQ(placed->rotation, 30);
  const auto symbols = Members(o, ydhost::kSymbolNode);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_DOUBLE_EQ(symbols[0]->location.x, 0);
  EXPECT_DOUBLE_EQ(symbols[0]->location.y, 0);
  // The plan shows the birch's 3 m square turned by 30 degrees about
  // (1000, -2000): its corner (1500, 1500) lands at
  // (1000 + 1500 cos30 - 1500 sin30, -2000 + 1500 sin30 + 1500 cos30).
  WorldRect b{};
  gSDK->GetObjectBounds(o, b);
  const double reach = 1500 * (std::cos(M_PI / 6) + std::sin(M_PI / 6));
  EXPECT_NEAR(b.left, 1000 - reach, 1e-6);
  EXPECT_NEAR(b.right, 1000 + reach, 1e-6);
  EXPECT_NEAR(b.bottom, -2000 - reach, 1e-6);
  EXPECT_NEAR(b.top, -2000 + reach, 1e-6);
}

TEST_F(PluginTest, RequestItemOpensThePlantPageAndKeepsThePlant) {
  FillPlantFolder({"Trees.ydx"});
  LoadPlugin();
  {
    pflanzen_3d_fr lists;
    ASSERT_TRUE(lists.update_lists().is_ok());
  }
  Session("place \"Fronda Plant KX\" 0 0 as p");
  KDObjectHandle o = Labelled("p");
  SetPlant(o, "Maple_5m_high_summer_4_4_5", "Trees.ydx", "Maple", "5 m", "High", "Summer");
  RecalculateAsHost(o);
  ObjectInfo("p");
  Session("popup p 8001 \"More plants...\"");
  YDFC::YDObjects::YDParametricObj p(o);
  EXPECT_EQ(S(p.GetParamTextValue(TXString("Name"))), "Maple");
  ASSERT_EQ(ydhost::RecordedLaunches(*host).size(), 1u);
  EXPECT_EQ(ydhost::RecordedLaunches(*host)[0], "url https://plants.example.org/catalogue");
}

}  // namespace

namespace {

// The cursor shows the plant's footprint: a 1.5 m rose about the cursor.
TEST_F(PluginTest, ToolPreviewIsThePlantsFootprintAboutTheCursor) {
  LoadPlugin();
  Session("tool KXFrondaPlant");
  // Catalogue only: the mode bar offers Rose 1 m and Rose 2 m.
  Session("tool-mode 0 2");
  const size_t cursors = host->Log().Count("ISDK::ConvertCursorPoint");
  const size_t corners = host->Log().Count("ISDK::ConvertPoint2D");
  Session("tool-move 1000 1000");
  // Each drawing passes the cursor point and the four corners through the
  // view's conversions.
  EXPECT_GE(host->Log().Count("ISDK::ConvertCursorPoint"), cursors + 1);
  EXPECT_EQ(host->Log().Count("ISDK::ConvertPoint2D") - corners,
            4 * (host->Log().Count("ISDK::ConvertCursorPoint") - cursors));
  sessionOutput.clear();
  Session("tool-dump");
  Session("tool-end");
  // Drawn as screen lines (drawing mode 3) about the cursor point.
  for (const char* edge : {"draw line3d (250,250,0) (1750,250,0)", "draw line3d (1750,250,0) (1750,1750,0)",
                           "draw line3d (1750,1750,0) (250,1750,0)", "draw line3d (250,1750,0) (250,250,0)"})
    EXPECT_NE(Output().find(edge), std::string::npos) << edge << "\n" << Output();
}

}  // namespace

namespace {

// The active layer stands 300 mm up: the click's plant is raised onto it,
// and the 3D preview's box is lowered by it from the cursor.
TEST_F(PluginTest, ToolPlacesAndPreviewsOnTheContainersElevation) {
  LoadPlugin();
  ASSERT_TRUE(kx_set_object_variable_real(gHostCallBack, gSDK->GetCurrentContainer(), 157, 300));
  Session("tool KXFrondaPlant");
  Session("tool-mode 0 2");
  Session("view-projection 0");
  Session("tool-move 1000 1000 500");
  sessionOutput.clear();
  Session("tool-dump");
  const std::string preview = Output();
  // The base 500 - 300 = 200; the top the rose's 2 m higher.
  for (const char* edge : {"draw line3d (250,250,200) (1750,250,200)", "draw line3d (250,250,200) (250,250,2200)"})
    EXPECT_NE(preview.find(edge), std::string::npos) << edge << "\n" << preview;
  Session("view-projection 7");
  Session("tool-click 4000 2500 0");
  Session("tool-complete as plant");
  Session("tool-end");
  KDObjectHandle o = Labelled("plant");
  ASSERT_NE(o, nullptr) << Output();
  TransformMatrix m{};
  gSDK->GetObjectMatrix(o, m);
  EXPECT_DOUBLE_EQ(m.mat[3][0], 4000);
  EXPECT_DOUBLE_EQ(m.mat[3][1], 2500);
  EXPECT_DOUBLE_EQ(m.mat[3][2], 300);
}

// Taking the plant of an object selects its pull-down item whatever it is:
// a plant the document list lacks selects none (host item 0), and the
// group's value is set again.
TEST_F(PluginTest, ToolTakesThePlantOfAnObjectAndSelectsItsItemEvenWhenMissing) {
  LoadPlugin();
  Session("place \"Fronda Plant KX\" 0 0 as p");
  SetPlant(Labelled("p"), "Oak_9m_high_summer_5_5_9", "Trees.ydx", "Oak", "9 m", "High", "Summer");
  Session("tool KXFrondaPlant");
  Session("modebar calls");
  sessionOutput.clear();
  Session("tool-init-by p");
  Session("modebar calls");
  EXPECT_NE(Output().find("group 1 value -1"), std::string::npos) << Output();
  Session("tool-end");
}

// The host's default point tool gets the tool's start, set-up and set-down
// with the tool's record as it is (no group renumbered), and no other
// message: the plant draws, clicks and completes by itself.
TEST_F(PluginTest, ToolHandsTheDefaultPointToolOnlyItsStartSetupAndSetDown) {
  LoadPlugin();
  ydhost::ToolSession& tool = ydhost::Extensions::Of(*host).Tool();
  tool.builtInCalls.clear();
  Session("tool KXFrondaPlant");
  const auto logged = [&](const std::string& name) {
    size_t n = 0;
    for (const auto& r : host->Log().Records()) n += r.channel == "tool" && r.name == name;
    return n;
  };
  EXPECT_EQ(logged("point tool start record 0 -1 -1 -1 -1 1 -1 -1 -1 -1 -1"), 1u);
  EXPECT_EQ(logged("point tool set-up record 0 -1 -1 -1 -1 1 -1 -1 -1 -1 -1"), 1u);
  // Both through the host's default-tool hand-over, none through the
  // built-in tools' general entry.
  EXPECT_EQ(host->Log().Count("ISDK::RunDefaultTool"), 2u);
  EXPECT_EQ(host->Log().Count("ISDK::CallDefaultTool"), 0u);
  // The point tool runs with the tool's own record, not the host's mode bar.
  EXPECT_TRUE(tool.builtIn[0].ownModeBar);
  Session("tool-mode 0 2");
  Session("tool-move 1000 1000");
  Session("tool-dump");
  Session("tool-click 4000 2500");
  Session("tool-complete as plant");
  Session("tool-end");
  ASSERT_NE(Labelled("plant"), nullptr) << Output();
  const std::vector<int32_t>& calls = tool.builtInCalls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), -1), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 3), 1);
  for (int32_t code : calls) EXPECT_TRUE(code == -1 || code == 3 || code == 4 || code == 105 || code == 107) << code;
}

// The mode bar's pull-down carries its label, then the plants, "-" and the
// request; with no plant anywhere only "-" and the request.
TEST_F(PluginTest, ToolsPullDownIsLabelledAndEndsWithTheRequest) {
  LoadPlugin();
  Session("tool KXFrondaPlant");
  const auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].kind, "pull-down");
  ASSERT_GE(bar[0].items.size(), 3u);
  EXPECT_EQ(bar[0].items[0], u"Plant");
  EXPECT_EQ(bar[0].items[bar[0].items.size() - 2], u"-");
  EXPECT_EQ(bar[0].items.back(), u"More plants...");
  Session("tool-end");
}

// The tool writes its plant as the plant object's parameter defaults only
// where the document has the object's format: it does not define it.
TEST_F(PluginTest, ToolWritesNoDefaultsWhereTheDocumentHasNoPlantFormat) {
  LoadPlugin();
  ASSERT_EQ(gSDK->GetNamedObject(TXString("Fronda Plant KX")), nullptr);
  Session("tool KXFrondaPlant");
  EXPECT_GE(host->Log().Count("ISDK::GetPluginObjectFormat"), 1u);
  Session("tool-end");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Fronda Plant KX")), nullptr);
}

}  // namespace
