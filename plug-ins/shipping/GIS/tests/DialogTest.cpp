// The dialogs by the scripted user: the CRS look-up over the EPSG database,
// the shapefile import dialog and the error dialog's log.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include <cpl_conv.h>
#include <ogr_spatialref.h>


#include "GISTest.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/Session.h"
#include "Data/GeoRefData.h"
#include "ImportExport/ImportShapefileDialog.h"
#include "UI/CRSLookUpDlg.h"
#include "ESRI/GeoDataBar.h"
#include "ydhost/CustomBars.h"
#include "UI/GeorefDialogs.h"
#include "UI/SingleErrorDlg.h"
#include "Data/ProjectionRepository.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/Resources.h"
#include "ydhost/UISearchable.h"
#include "Data/SpatialReference.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"
#include "Interface/GISSupport.h"
#include "ydfc/objects/YDLayerObj.h"

namespace gistest {
namespace {

class DialogTest : public GISTest {};

// A dialog step that reads the UTM rows' pop-ups: the zone (44) and the
// hemisphere (52), their items and their selection (-1 for none).
ydhost::UIStep ReadUTMPopUps(std::vector<std::string>& zone, int16_t& zoneSelected,
                             std::vector<std::string>& hemisphere, int16_t& hemisphereSelected) {
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    for (auto [id, items, selected] : {std::tuple{44, &zone, &zoneSelected}, {52, &hemisphere, &hemisphereSelected}}) {
      const ydhost::UIControl* c = d.Find(id);
      ASSERT_NE(c, nullptr);
      for (const auto& item : c->choices) items->push_back(ydhost::ToUtf8(item));
      *selected = c->selection.empty() ? int16_t(-1) : *c->selection.begin();
    }
  };
  return look;
}

TEST_F(DialogTest, LookUpByCodeChoosesTheRow) {
  Script("set 5 25832; lbselect 7 0; ok");
  UI::CCRSLookUpDlg dialog;
  const size_t focused = host.Log().Count("ISDK::SetFocusOnItem");
  ASSERT_EQ(dialog.RunDialogLayout(TXString("CRSLookup")), 1);
  // The search field has the focus when the dialog opens.
  EXPECT_EQ(host.Log().Count("ISDK::SetFocusOnItem"), focused + 1);
  EXPECT_EQ(dialog.GetEPSGCode(), 25832);
  int64_t code = 0;
  TXString name;
  ASSERT_TRUE(dialog.GetSelection(code, name));
  EXPECT_EQ(name.GetStdString(), "ETRS89 / UTM zone 32N");
  // Both columns of the list carry the host's column option 2.
  ydhost::UIDialog* shown = UI().Last();
  ASSERT_NE(shown, nullptr);
  const ydhost::UIControl* list = shown->Find(7);
  ASSERT_TRUE(list && list->list);
  ASSERT_EQ(list->list->columns.size(), 2u);
  for (const auto& column : list->list->columns) {
    ASSERT_EQ(column.values.count(1346), 1u);
    EXPECT_EQ(column.values.at(1346), 2);
  }
}

// The geographic data bar takes entries and unlocks of its own bar only: a
// typed document X locks the cursor's X (6812), an unlock of that field
// releases it, and the same events of another bar change nothing.
TEST_F(DialogTest, TheGeographicDataBarHearsItsOwnBarOnly) {
  YDFC::ExtensionSupport::CParametricCustomBar custom;
  ESRI::CGeoDataBar bar(custom);
  bar.SetUp(false);
  const int64_t id = bar.Bar().GetID();
  ASSERT_NE(id, 0);
  const auto& locks = ydhost::CustomBars(host).locks;
  bar.Typed(id + 1, 2, TXString("250"), nullptr);
  EXPECT_EQ(locks.count(6812), 0u);
  bar.Typed(id, 2, TXString("250"), nullptr);
  ASSERT_EQ(locks.count(6812), 1u);
  EXPECT_NEAR(locks.at(6812), 250, 1e-9);
  bar.Unlocked(id + 1, 2);
  EXPECT_EQ(locks.count(6812), 1u);
  bar.Unlocked(id, 2);
  EXPECT_EQ(locks.count(6812), 0u);
  bar.SetDown(false);
}

TEST_F(DialogTest, SearchesMatchCodesAnywhereAndNamesWithQuotes) {
  struct Case {
    const char* text;
    const char* oneCode;  // a code the search must list
  };
  const Case cases[] = {{"2583", "25832"}, {"UTM zone 32N", "32632"}, {"Lambert-93", "2154"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Script(std::string("set 5 \"") + c.text + "\"; cancel");
    UI::CCRSLookUpDlg dialog;
    EXPECT_NE(dialog.RunDialogLayout(TXString("CRSLookup")), 1);
    ASSERT_EQ(dialog.GetTable().size(), 2u);
    const auto& codes = dialog.GetTable()[0];
    EXPECT_NE(std::find(codes.begin(), codes.end(), TXString(c.oneCode)), codes.end());
    EXPECT_EQ(dialog.GetEPSGCode(), 0);
  }
  // A quote is searched as typed: the statement stays one literal.
  Script("set 5 \"it's\"; cancel");
  UI::CCRSLookUpDlg quoted;
  quoted.RunDialogLayout(TXString("CRSLookup"));
  ASSERT_EQ(quoted.GetTable().size(), 2u);
}

TEST_F(DialogTest, ImportDialogModesAndNames) {
  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, TXString("roads-Shapefile"), 1);
  KDObjectHandle other = JD_CreateLayer(gHostCallBack, TXString("Other"), 1);
  ASSERT_NE(other, nullptr);
  int32_t index = gSDK->GetObjectInternalIndex(layer);
  // No document georeferencing: the layer's option starts on, mode 3.
  {
    Script("ok");
    ImportExport::UI::CImportShapefileDialog dialog(index, 0);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ImportShapefile")), 1);
    int32_t classIndex = 0, mode = 0;
    dialog.GetResult(classIndex, mode);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(classIndex, 1);
    // The class control is the host's class chooser.
    const ydhost::UIControl* chooser = UI().Last() ? UI().Last()->Find(7) : nullptr;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->genericKind, 1690);
  }
  // A class chosen in the chooser gives its index.
  {
    Doc().NewClass(u"Roads-Class");
    int32_t roads = 0;
    ASSERT_TRUE(JD_FindClass(gHostCallBack, TXString("Roads-Class"), &roads));
    Script("set 7 Roads-Class; ok");
    ImportExport::UI::CImportShapefileDialog dialog(index, 0);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ImportShapefile")), 1);
    int32_t classIndex = 0, mode = 0;
    dialog.GetResult(classIndex, mode);
    EXPECT_EQ(classIndex, roads);
  }
  // Taken and empty names are refused with the alert; a new one is taken.
  {
    Script("set 5 Other; ok; set 5 \"\"; ok; set 5 Roads; set 11 off; ok");
    ImportExport::UI::CImportShapefileDialog dialog(index, 0);
    const size_t focused = host.Log().Count("ISDK::SetFocusOnItem");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ImportShapefile")), 1);
    // Each refusal gives the name field the focus again.
    EXPECT_EQ(host.Log().Count("ISDK::SetFocusOnItem"), focused + 2);
    int32_t classIndex = 0, mode = 0;
    dialog.GetResult(classIndex, mode);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(YDFC::YDObjects::YDLayerObj(layer).GetLayerName().GetStdString(), "Roads");
    size_t refused = 0;
    for (const auto& a : UI().Alerts()) refused += a.kind == "inform";
    EXPECT_EQ(refused, 2u);
  }
  // Mode 1 given: the document's georeferencing, fixed.
  {
    Script("set 10 on; ok");
    ImportExport::UI::CImportShapefileDialog dialog(index, 1);
    dialog.RunDialogLayout(TXString("ImportShapefile"));
    int32_t classIndex = 0, mode = 0;
    dialog.GetResult(classIndex, mode);
    EXPECT_EQ(mode, 1);
  }
  violations.clear();  // the scripted user touched a disabled radio
}

TEST_F(DialogTest, TheDocumentDialogStoresWebMercatorForChoiceZero) {
  Script("set 17 on; set 9 40.5; ok", "Georeferencing");
  Interface::CGISSupport service(nullptr);
  EXPECT_EQ(service.EditWithUI(), 0);
  Data::CGeoRefData document;
  EXPECT_EQ(document.GetOrgLat(), 40.5);
  int32_t code = 0;
  Data::CYDSpatialReference reference(document);
  ASSERT_TRUE(reference.GetEPSGCode(code));
  EXPECT_EQ(code, 3857);
  // Cancelled: nothing changes.
  Script("set 9 10; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  EXPECT_EQ(Data::CGeoRefData().GetOrgLat(), 40.5);
  // The projection pull-down stays where it is whatever the choice.
  const ydhost::UIDialog* shown = UI().Last();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->Find(36), nullptr);
  EXPECT_TRUE(shown->Find(36)->visible);
}

// Picking a coordinate system for a file: Cancel carries its own text and
// help, OK and the reset button are hidden.
TEST_F(DialogTest, InCoordinateSystemModeCancelSaysWhatItKeeps) {
  Script("cancel");
  UI::CDocGeorefDlg dialog(Data::CGeoRefData(), true);
  dialog.RunDialogLayout(TXString("Georeferencing"));
  const ydhost::UIDialog* shown = UI().Last();
  ASSERT_NE(shown, nullptr);
  const ydhost::UIControl* cancel = shown->Find(2);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(cancel->text), "Keep the file's own system");
  EXPECT_EQ(ydhost::ToUtf8(cancel->help), "Closes the dialog and keeps the coordinate system the file names.");
  for (int32_t id : {1, 12605}) {
    const ydhost::UIControl* hidden = shown->Find(id);
    ASSERT_NE(hidden, nullptr) << id;
    EXPECT_FALSE(hidden->visible) << id;
  }
}

// Without the host's leave to change document settings the origin, the
// parameter rows and the image transfer cannot be edited.
TEST_F(DialogTest, WithoutPermissionTheDocumentsFieldsAreOff) {
  const int32_t fields[] = {9, 14, 11, 40, 42, 50, 58, 66, 76, 85};
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  Interface::CGISSupport service(nullptr);
  for (const bool allowed : {false, true}) {
    ASSERT_EQ(session.RunLine(allowed ? "settings-permission allow" : "settings-permission deny"), 0) << out.str();
    Script("cancel", "Georeferencing");
    EXPECT_EQ(service.EditWithUI(), 2);
    const ydhost::UIDialog* dialog = UI().Last();
    ASSERT_NE(dialog, nullptr);
    for (const int32_t id : fields) {
      const ydhost::UIControl* control = dialog->Find(id);
      ASSERT_NE(control, nullptr) << id;
      if (!allowed) EXPECT_FALSE(control->enabled) << id;
    }
    // With leave, the origin's fields and the first row pane can be edited.
    if (allowed)
      for (const int32_t id : {9, 14, 11, 58}) EXPECT_TRUE(dialog->Find(id)->enabled) << id;
  }
}

TEST_F(DialogTest, ACoordinateSystemIsSavedUnderANewNameOnly) {
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
  Script("set 5 \"My UTM\"; ok", "SaveCRS");
  Script("click 79; ok", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 0);
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  std::vector<TXString> names, values;
  ASSERT_TRUE(repository.GetParams(TXString("My UTM"), names, values));
  EXPECT_EQ(repository.IsEditBoxUI(TXString("my utm")), 1);
  EXPECT_EQ(Data::CGeoRefData().GetProjectionName().GetStdString(), "My UTM");
  // A name already listed is refused with the alert.
  Script("set 5 UTM; ok", "SaveCRS");
  Script("click 79; ok", "Georeferencing");
  service.EditWithUI();
  bool refused = false;
  for (const auto& a : UI().Alerts()) refused = refused || a.kind == "inform";
  EXPECT_TRUE(refused);
}

// Saving a record whose own system is offered as the custom entry keeps
// that entry in the refilled list; the saved name becomes the choice.
TEST_F(DialogTest, SavingUnderANewNameKeepsTheRecordsOwnSystemOffered) {
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
  Data::CGeoRefData record;
  record.SetProjectionName(TXString("Own system"));
  record.SetLayer(nullptr);
  ASSERT_TRUE(record.Save());
  std::vector<ydhost::UISearchableItem> items;
  std::set<int16_t> chosen;
  Script("set 5 \"Saved own\"; ok", "SaveCRS");
  ydhost::UIDialogScript script;
  script.match = "Georeferencing";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 79", script.steps, &error)) << error;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    items = ydhost::SearchableItems(host, d.id, 36);
    chosen = d.Find(36)->selection;
  };
  script.steps.push_back(look);
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps, &error)) << error;
  UI().QueueScript(std::move(script));
  EXPECT_EQ(service.EditWithUI(), 0);
  const TXString ownLabel = Data::ResourceText(Data::kListMessages, 3) + TXString("Own system");
  const std::u16string own = ydhost::FromUtf8(ownLabel.GetStdString(kTXEncodingUTF8));
  const auto at = [&](const std::u16string& name) {
    return std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.name == name; }) - items.begin();
  };
  EXPECT_LT(size_t(at(own)), items.size());
  ASSERT_LT(size_t(at(u"Saved own")), items.size());
  EXPECT_EQ(chosen, (std::set<int16_t>{int16_t(at(u"Saved own"))}));
  EXPECT_EQ(Data::CGeoRefData().GetProjectionName().GetStdString(), "Saved own");
  Data::CGeoRefProjectionRepository::Instance().RemoveCustomProjection(TXString("Saved own"));
}

// The catalogue's list in the projection pull-down: Plate Carree, a break,
// UTM, a break, Transverse Mercator and three more, WKT.
constexpr int kUTMItem = 2, kTMItem = 4, kWKTItem = 8;

// The save operation of the dialog, on a system text of the test's choosing.
struct SaveProbe : UI::CDocGeorefDlg {
  SaveProbe() : UI::CDocGeorefDlg(Data::CGeoRefData(), true) {}
  void Save(const char* wkt) {
    fWKT = TXString(wkt);
    SaveCRS();
  }
};

TEST_F(DialogTest, AnUnreadableTextIsOfferedForSavingWithNoNameProposed) {
  for (const auto& [wkt, name] : {std::pair{"not a coordinate system", "Odd"}, {"", "Blank"}}) {
    SCOPED_TRACE(name);
    std::string proposed = "?";
    ydhost::UIDialogScript save;
    save.match = "SaveCRS";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [&](ydhost::UIDialog& d) {
      const ydhost::UIControl* c = d.Find(5);
      ASSERT_NE(c, nullptr);
      proposed = ydhost::ToUtf8(c->text);
    };
    save.steps.push_back(look);
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(std::string("set 5 ") + name + "; ok", save.steps, &error)) << error;
    UI().QueueScript(std::move(save));
    SaveProbe().Save(wkt);
    EXPECT_EQ(proposed, "");
    std::vector<TXString> names, values;
    EXPECT_TRUE(Data::CGeoRefProjectionRepository::Instance().GetParams(TXString(name), names, values));
    Data::CGeoRefProjectionRepository::Instance().RemoveCustomProjection(TXString(name));
  }
  // The probe's own dialog is never built, so its list refresh finds no
  // dialog; that is all the stand-in complains of.
  for (const std::string& v : violations) EXPECT_EQ(v, "no dialog 0");
  violations.clear();
}

// The origin fields show plain decimals only for degrees shown whole or
// with decimals of seconds (host variables 174 and 120); otherwise the
// host's angle text, read back by the host.
void SetAngleSettings(int16_t unit, int16_t precision) {
  ASSERT_TRUE(gSDK->SetHostVariable(174, &unit));
  ASSERT_TRUE(gSDK->SetHostVariable(120, &precision));
}

TEST_F(DialogTest, OriginFieldsFollowTheHostsAngleSettings) {
  struct Case {
    int16_t unit, precision;
    std::u16string shown;  // 40.5 written
    std::u16string typed;
    double read;
  };
  const Case cases[] = {
      {0, 1, u"40.50000000", u"40.25", 40.25},
      {0, 5, u"40.50000000", u"40.25", 40.25},
      {0, 6, u"40.50000000", u"-0.125", -0.125},
      // Plain decimals read as the C library does: the text after the number is ignored.
      {0, 1, u"40.50000000", u"40\u00B0 15'", 40},
      {0, 2, u"40\u00B0 30'", u"40\u00B0 15'", 40.25},
      {0, 3, u"40\u00B0 30' 0\"", u"40\u00B0 15' 36\"", 40.26},
      {0, 4, u"40\u00B0 30' 0\"", u"-12.5", -12.5},
      {0, 0, u"40.5\u00B0", u"7\u00B0 30'", 7.5},
      // Another angle unit always takes the host's text.
      {1, 1, u"40.5\u00B0", u"40.25\u00B0", 40.25},
      {1, 5, u"40\u00B0 30' 0.0\"", u"40\u00B0 15' 36.5\"", 40 + 15 / 60.0 + 36.5 / 3600},
      // Text the host cannot read is 0.
      {0, 2, u"40\u00B0 30'", u"abc", 0},
      {0, 2, u"40\u00B0 30'", u"40\u00B0 75'", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + "/" + std::to_string(c.precision) + " " + TXString(c.typed).GetStdString());
    SetAngleSettings(c.unit, c.precision);
    EXPECT_EQ(std::u16string(UI::CGeoRefBase::NumberToText(40.5).GetData()), c.shown);
    EXPECT_DOUBLE_EQ(UI::CGeoRefBase::TextToNumber(TXString(c.typed)), c.read);
  }
}

TEST_F(DialogTest, TheDocumentDialogTakesTheOriginInTheHostsAngleText) {
  Interface::CGISSupport service(nullptr);
  Script("set 17 on; set 9 40.5; ok", "Georeferencing");
  ASSERT_EQ(service.EditWithUI(), 0);
  SetAngleSettings(0, 2);
  Script("set 9 \"52d 7'\"; ok", "Georeferencing");
  ASSERT_EQ(service.EditWithUI(), 0);
  EXPECT_NEAR(Data::CGeoRefData().GetOrgLat(), 52 + 7 / 60.0, 1e-12);
  // The dialog shows the stored origin in the same text.
  Script("cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  ASSERT_FALSE(UI().Dialogs().empty());
  const ydhost::UIControl* latitude = UI().Dialogs().back()->Find(9);
  ASSERT_TRUE(latitude);
  EXPECT_EQ(latitude->text, u"52\u00B0 7'");
}


TEST_F(DialogTest, NumberRowsAreStoredWithTenDecimals) {
  Script("click 20; select 36 " + std::to_string(kTMItem) + "; set 62 0.9996; set 48 12.5; ok", "Georeferencing");
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.EditWithUI(), 0);
  Data::CGeoRefData document;
  EXPECT_EQ(document.GetProjectionName().GetStdString(), "TransverseMercator");
  EXPECT_EQ(document.GetParam(TXString("Scale")).GetStdString(), "0.9996000000");
  EXPECT_EQ(document.GetParam(TXString("CenterLat")).GetStdString(), "12.5000000000");
  // A field that is not a number stores 0.
  Script("click 20; set 62 abc; ok", "Georeferencing");
  ASSERT_EQ(service.EditWithUI(), 0);
  EXPECT_EQ(Data::CGeoRefData().GetParam(TXString("Scale")).GetStdString(), "0.0000000000");
}

// The projection pull-down is searchable: each group of the catalogue
// under a heading of its localized name (the first group has none), the
// headings themselves not choosable; typing a part of a name finds it.
TEST_F(DialogTest, TheProjectionPullDownGroupsItsItemsAndFindsWhatIsTyped) {
  std::vector<ydhost::UISearchableItem> items;
  ydhost::UIDialogScript script;
  script.match = "Georeferencing";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) { items = ydhost::SearchableItems(host, d.id, 36); };
  script.steps.push_back(look);
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 20; search 36 \"CONFORMAL\"; ok", script.steps, &error)) << error;
  UI().QueueScript(std::move(script));
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.EditWithUI(), 0);
  EXPECT_EQ(Data::CGeoRefData().GetProjectionName().GetStdString(), "LambertConformalConic");
  ASSERT_GT(items.size(), size_t(kWKTItem));
  EXPECT_EQ(ydhost::ToUtf8(items[0].name), "PlateCarree");
  EXPECT_FALSE(items[0].subItem);  // before any group heading
  const ydhost::UISearchableItem& grid = items[kUTMItem - 1];
  EXPECT_EQ(ydhost::ToUtf8(grid.text), "Grid systems");
  EXPECT_TRUE(ydhost::IsSearchableGroup(items, kUTMItem - 1));
  EXPECT_EQ(items[kUTMItem].name, u"UTM");
  EXPECT_EQ(items[kUTMItem].extra1, grid.name);
  EXPECT_EQ(grid.name.size(), 36u);  // a UUID's text without braces
  const ydhost::UISearchableItem& projections = items[kTMItem - 1];
  EXPECT_EQ(ydhost::ToUtf8(projections.text), "Projections");
  for (int i = kTMItem; i <= kWKTItem; ++i) EXPECT_EQ(items[size_t(i)].extra1, projections.name) << i;
  EXPECT_NE(grid.name, projections.name);
  // A heading is not a choice; a word found nowhere offers nothing.
  Script("click 20; select 36 " + std::to_string(kTMItem - 1) + "; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  bool refused = false;
  for (const std::string& v : violations) refused = refused || v.find("group heading") != std::string::npos;
  EXPECT_TRUE(refused);
  violations.clear();
  Script("click 20; search 36 \"nowhere\"; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  EXPECT_EQ(violations.size(), 1u);
  violations.clear();
  EXPECT_EQ(Data::CGeoRefData().GetProjectionName().GetStdString(), "LambertConformalConic");
}

TEST_F(DialogTest, PopUpRowsSelectTheStoredIndexOrAddOne) {
  Interface::CGISSupport service(nullptr);
  Data::CGeoRefData record;
  record.SetProjectionName(TXString("UTM"));
  record.SetParam(TXString("Zone"), TXString("31"));
  record.SetParam(TXString("Hemisphere"), TXString("7"));
  record.SetLayer(nullptr);
  ASSERT_TRUE(record.Save());
  std::vector<std::string> zone, hemisphere;
  int16_t zoneSelected = -1, hemisphereSelected = -1;
  ydhost::UIDialogScript script;
  script.match = "Georeferencing";
  script.steps.push_back(ReadUTMPopUps(zone, zoneSelected, hemisphere, hemisphereSelected));
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 20; select 44 33; ok", script.steps, &error)) << error;
  UI().QueueScript(std::move(script));
  ASSERT_EQ(service.EditWithUI(), 0);
  ASSERT_EQ(zone.size(), 60u);
  EXPECT_EQ(zone[31], "32");
  EXPECT_EQ(zoneSelected, 31);
  // Index 7 lies beyond "North,South": one more item, the stored text.
  EXPECT_EQ(hemisphere, (std::vector<std::string>{"North", "South", "7"}));
  EXPECT_EQ(hemisphereSelected, 2);
  // The row's choice (zone 33) is stored as its index.
  EXPECT_EQ(Data::CGeoRefData().GetParam(TXString("Zone")).GetStdString(), "32");
}

TEST_F(DialogTest, ANegativeStoredIndexAddsNoItem) {
  Interface::CGISSupport service(nullptr);
  Data::CGeoRefData record;
  record.SetProjectionName(TXString("UTM"));
  record.SetParam(TXString("Zone"), TXString("-1"));
  record.SetParam(TXString("Hemisphere"), TXString("-1"));
  record.SetLayer(nullptr);
  ASSERT_TRUE(record.Save());
  std::vector<std::string> zone, hemisphere;
  int16_t zoneSelected = 0, hemisphereSelected = 0;
  ydhost::UIDialogScript script;
  script.match = "Georeferencing";
  script.steps.push_back(ReadUTMPopUps(zone, zoneSelected, hemisphere, hemisphereSelected));
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
  UI().QueueScript(std::move(script));
  EXPECT_EQ(service.EditWithUI(), 2);
  EXPECT_EQ(zone.size(), 60u);
  EXPECT_EQ(zoneSelected, -1);
  EXPECT_EQ(hemisphere, (std::vector<std::string>{"North", "South"}));
  EXPECT_EQ(hemisphereSelected, -1);
}

// An empty "Ellipsoid" parameter is looked up like any other: it finds the
// first group break of the ellipsoid list, whose "-" item is shown; an
// empty projection name finds the first group break of the projection
// list, so no item of the record's own system is added and nothing that
// can be chosen is shown selected.
TEST_F(DialogTest, EmptyNamesFindTheFirstGroupBreak) {
  Interface::CGISSupport service(nullptr);
  for (const char* projection : {"UTM", ""}) {
    SCOPED_TRACE(projection);
    Data::CGeoRefData record;
    record.SetProjectionName(TXString(projection));
    record.SetParam(TXString("Ellipsoid"), TXString());
    record.SetLayer(nullptr);
    ASSERT_TRUE(record.Save());
    std::vector<std::string> ellipsoids;
    int16_t ellipsoid = -1;
    std::vector<ydhost::UISearchableItem> items;
    std::set<int16_t> chosen;
    ydhost::UIDialogScript script;
    script.match = "Georeferencing";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [&](ydhost::UIDialog& d) {
      const ydhost::UIControl* c = d.Find(40);
      ASSERT_NE(c, nullptr);
      for (const auto& item : c->choices) ellipsoids.push_back(ydhost::ToUtf8(item));
      ellipsoid = c->selection.empty() ? int16_t(-1) : *c->selection.begin();
      items = ydhost::SearchableItems(host, d.id, 36);
      chosen = d.Find(36)->selection;
    };
    script.steps.push_back(look);
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
    UI().QueueScript(std::move(script));
    EXPECT_EQ(service.EditWithUI(), 2);
    const auto firstBreak = std::find(ellipsoids.begin(), ellipsoids.end(), "-");
    ASSERT_NE(firstBreak, ellipsoids.end());
    EXPECT_EQ(ellipsoid, int16_t(firstBreak - ellipsoids.begin()));
    // The record's own system would come behind a separator of empty key.
    ASSERT_GT(items.size(), size_t(kWKTItem));
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.name.empty(); }), 0);
    if (*projection)
      EXPECT_EQ(chosen, (std::set<int16_t>{int16_t(kUTMItem)}));
    else
      EXPECT_TRUE(chosen.empty());
  }
}

TEST_F(DialogTest, TheTextParameterTakesTheTypedText) {
  const std::string text = "+proj=longlat +datum=WGS84 +no_defs";
  Script("click 20; select 36 " + std::to_string(kWKTItem) + "; set 76 \"" + text + "\"; ok", "Georeferencing");
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.EditWithUI(), 0);
  Data::CGeoRefData document;
  EXPECT_EQ(document.GetProjectionName().GetStdString(), "WKT");
  EXPECT_EQ(document.GetParam(TXString("WKT")).GetStdString(), text);
  // The number rows are hidden while the text parameter shows.
  Script("click 20; select 36 " + std::to_string(kWKTItem) + "; set 46 1; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  bool hidden = false;
  for (const std::string& v : violations) hidden = hidden || v.find("control 46") != std::string::npos;
  violations.clear();
  EXPECT_TRUE(hidden);
}

TEST_F(DialogTest, RowsAndTheEllipsoidShowOnlyForProjectionsWithParameters) {
  Interface::CGISSupport service(nullptr);
  // Web Mercator (choice 0): no parameter row, no ellipsoid.
  Script("set 17 on; select 40 1; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  bool hidden = false;
  for (const std::string& v : violations) hidden = hidden || v.find("control 40") != std::string::npos;
  violations.clear();
  EXPECT_TRUE(hidden);
  // Universal Transverse Mercator: the ellipsoid is chosen and stored.
  Script("click 20; select 36 " + std::to_string(kUTMItem) + "; select 40 2; ok", "Georeferencing");
  ASSERT_EQ(service.EditWithUI(), 0);
  EXPECT_EQ(Data::CGeoRefData().GetParam(TXString("Ellipsoid")).GetStdString(), "NAD27");
}

TEST_F(DialogTest, ACoordinateSystemIsReadFromAFileByItsExtension) {
  OGRSpatialReference utm;
  ASSERT_EQ(utm.importFromEPSG(25832), OGRERR_NONE);
  char* wkt = nullptr;
  utm.exportToWkt(&wkt);
  const std::string text = wkt;
  CPLFree(wkt);
  struct Case {
    const char* name;
    std::string content;
    bool read;
  };
  const Case cases[] = {
      {"zone32.PRJ", text, true},  // the extension test ignores case
      {"zone33.proj4", "+proj=utm +zone=33 +ellps=GRS80 +units=m +no_defs", true},
      {"zone32.txt", text, false},
      {"broken.prj", "PROJCS[", false},
      // Longer than any definition: not read at all.
      {"huge.prj", text + std::string(Data::kMaxCRSDefinition, ' '), false},
  };
  Interface::CGISSupport service(nullptr);
  for (const Case& c : cases) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(Write(c.name, c.content));
    ydhost::QueueChooserAnswer(host, answer);
    const size_t alertsBefore = UI().Alerts().size();
    Script("click 33; ok", "Georeferencing");
    ASSERT_EQ(service.EditWithUI(), 0) << c.name;
    EXPECT_EQ(UI().Alerts().size() > alertsBefore, !c.read) << c.name;
    if (!c.read) {
      // A notice with the text alone, no advice.
      ASSERT_FALSE(UI().Alerts().empty());
      EXPECT_EQ(UI().Alerts().back().kind, "notice") << c.name;
      ASSERT_EQ(UI().Alerts().back().texts.size(), 2u) << c.name;
      EXPECT_TRUE(UI().Alerts().back().texts[1].empty()) << c.name;
      continue;
    }
    Data::CYDSpatialReference reference(Data::CGeoRefData{});
    OGRSpatialReference stored;
    ASSERT_TRUE(reference.GetSpatialReference(stored)) << c.name;
    EXPECT_EQ(stored.GetUTMZone(), c.name[5] == '2' ? 32 : 33) << c.name;
  }
}

// Clicking the EPSG code opens the code's page on the public registry.
TEST_F(DialogTest, TheEPSGCodeOpensItsRegistryPage) {
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
  Script("click 25; cancel", "Georeferencing");
  EXPECT_EQ(service.EditWithUI(), 2);
  EXPECT_EQ(ydhost::RecordedLaunches(host), std::vector<std::string>{"url https://epsg.io/25832"});
}

TEST_F(DialogTest, TheErrorDialogLogsAtMost202Lines) {
  TXStringArray details;
  for (int i = 0; i < 250; ++i) details.Append(TXString(("line " + std::to_string(i)).c_str()));
  UI::CSingleErrorDlg dialog(TXString("message"), TXString("advice"), details);
  // The log goes into the user's folder of kind 2; where that folder is
  // missing nothing is written and no folder is made.
  const std::filesystem::path folder = ydhost::StandardFolder(host, 2, true, u"");
  std::filesystem::remove_all(folder);
  Script("cancel");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("ErrorHolderContext")), 2);
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::create_directories(folder);
  Script("cancel");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("ErrorHolderContext")), 2);
  // Its title and buttons are the module's own texts.
  const ydhost::UIDialog* shown = UI().Last();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->title, u"GIS");
  EXPECT_EQ(shown->okText, u"OK");
  EXPECT_EQ(shown->cancelText, u"Write Log");
  const std::filesystem::path log = folder / "GIS Error Log.txt";
  ASSERT_TRUE(std::filesystem::exists(log));
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the host writes its own line ends
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 404u);
  EXPECT_EQ(lines[0], "line 0");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[402], "line 201");
  // Without details the dialog has OK alone and writes nothing.
  UI::CSingleErrorDlg plain(TXString("m"), TXString("a"), TXString(), TXString());
  EXPECT_TRUE(plain.GetDetails().IsEmpty());
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

class LabelWidthTest : public GISTest {
 protected:
  // The widest value label per kind of UI, as Python's ElementTree reads the
  // catalogue (standard projections only, at least 5 characters).
  static std::pair<int, int> WidestByPython(const std::string& path) {
    std::string out = Run("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                          "w = {True: 5, False: 5}\n"
                          "for p in E.parse(sys.argv[1]).getroot().find('Projections').findall('Projection'):\n"
                          "  ui = p.find('UI')\n"
                          "  if ui is None: continue\n"
                          "  e = ui.get('type', '').lower() == 'editbox'\n"
                          "  for v in ui.findall('Value'):\n"
                          "    n = v.find('LocalizedName')\n"
                          "    if n is None: break\n"
                          "    w[e] = max(w[e], len(n.text or ''))\n"
                          "print(w[False], w[True])\" '" +
                          path + "'");
    int other = 0, edit = 0;
    EXPECT_EQ(sscanf(out.c_str(), "%d %d", &other, &edit), 2) << out;
    return {other, edit};
  }
  static std::string PathOf(Yardlow::Filing::IFileIdentifier* file) {
    TXString path;
    if (file) file->GetFileFullPath(path);
    return path.GetStdString();
  }
  // Runs the document dialog (in coordinate-system mode or not) and answers
  // the widths of the first row label and of the text-parameter label.
  std::pair<int, int> LabelWidthsOfTheDialog(bool coordSysMode) {
    int row = -1, text = -1;
    ydhost::UIDialogScript script;
    script.match = "Georeferencing";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [&](ydhost::UIDialog& d) {
      if (const ydhost::UIControl* c = d.Find(41)) row = c->widthChars;
      if (const ydhost::UIControl* c = d.Find(75)) text = c->widthChars;
    };
    script.steps.push_back(look);
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
    UI().QueueScript(std::move(script));
    UI::CDocGeorefDlg dialog(Data::CGeoRefData(), coordSysMode);
    dialog.RunDialogLayout(TXString("Georeferencing"));
    return {row, text};
  }
  static int16_t Variable(ydhost::Host& host, const char* name) {
    int16_t value = -1;
    EXPECT_TRUE(ydhost::ScriptVariable(host, name, value)) << name;
    return value;
  }
};

TEST_F(LabelWidthTest, TheLayoutSizesTheRowLabelsByTheWidestValueLabel) {
  auto [other, edit] = WidestByPython(PathOf(Data::OpenProjectionsFile(false).Get()));
  uint64_t otherWidth = 0, editWidth = 0;
  ASSERT_TRUE(Data::CGeoRefProjectionRepository::Instance().GetMaxValueLabelWidths(otherWidth, editWidth));
  EXPECT_EQ(otherWidth, uint64_t(other));
  EXPECT_EQ(editWidth, uint64_t(edit));
  // The catalogue's longest row label is longer than the floor of 5, its
  // only edit-box label ("WKT") shorter.
  EXPECT_GT(other, 5);
  EXPECT_EQ(edit, 5);
  auto [row, text] = LabelWidthsOfTheDialog(false);
  EXPECT_EQ(row, other);
  EXPECT_EQ(text, edit);
  EXPECT_EQ(Variable(host, "CGeoRefBase::MaxLength?paramsList"), other);
  EXPECT_EQ(Variable(host, "CGeoRefBase::MaxLength?editBox"), edit);
  EXPECT_EQ(Variable(host, "CGeoRefBase::CoordSysMode"), 0);
  LabelWidthsOfTheDialog(true);
  EXPECT_EQ(Variable(host, "CGeoRefBase::CoordSysMode"), 1);
}

TEST_F(LabelWidthTest, TheUserCopysStandardProjectionsCountAndCustomOnesDoNot) {
  const std::string longEdit(40, 'e'), longCustom(60, 'c');
  std::string user = PathOf(Data::OpenProjectionsFile(true).Get());
  ASSERT_FALSE(user.empty());
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  {
    std::ofstream out(user);
    out << "<GeoRef><Projections><Projection name=\"Mine\"><LocalizedName>Mine</LocalizedName>"
           "<Params><Param name=\"Function\">SetWKT</Param></Params><UI param=\"Function\" type=\"editbox\">"
           "<Value type=\"text\" param=\"WKT\"><LocalizedName>"
        << longEdit
        << "</LocalizedName><HelpText/></Value></UI></Projection></Projections>"
           "<CustomProjections><Projection name=\"Custom\"><LocalizedName>Custom</LocalizedName>"
           "<UI param=\"Function\" type=\"List\"><Value type=\"text\" param=\"WKT\"><LocalizedName>"
        << longCustom << "</LocalizedName><HelpText/></Value></UI></Projection></CustomProjections></GeoRef>";
  }
  auto [other, edit] = WidestByPython(PathOf(Data::OpenProjectionsFile(false).Get()));
  uint64_t otherWidth = 0, editWidth = 0;
  ASSERT_TRUE(Data::CGeoRefProjectionRepository::Instance().GetMaxValueLabelWidths(otherWidth, editWidth));
  EXPECT_EQ(editWidth, longEdit.size());  // the type compared without case
  EXPECT_EQ(otherWidth, uint64_t(other));  // the custom label is not measured
  // A copy whose root is not "GeoRef" still lists, but its labels are not
  // measured: the widths are read by paths from the root "GeoRef".
  {
    std::ofstream out(user);
    out << "<Catalogue><Projections><Projection name=\"Mine\"><LocalizedName>Mine</LocalizedName>"
           "<Params><Param name=\"Function\">SetWKT</Param></Params><UI param=\"Function\" type=\"EditBox\">"
           "<Value type=\"text\" param=\"WKT\"><LocalizedName>"
        << longEdit << "</LocalizedName><HelpText/></Value></UI></Projection></Projections></Catalogue>";
  }
  Data::CGeoRefProjectionRepository::Discard();
  ASSERT_TRUE(Data::CGeoRefProjectionRepository::Instance().GetMaxValueLabelWidths(otherWidth, editWidth));
  EXPECT_EQ(editWidth, uint64_t(edit));
  EXPECT_EQ(Data::CGeoRefProjectionRepository::Instance().IsEditBoxUI(TXString("Mine")), 1);  // still found
  std::filesystem::remove(user);
  Data::CGeoRefProjectionRepository::Discard();
}

// The user's copy is listed after the application's: its first standard
// projection behind an empty separator, and its custom projections behind
// another, by name twice.
class ListRecorder : public Data::IProjectionListener {
 public:
  void OnDelimiter(const TXString& group) override { items.push_back("-" + group.GetStdString()); }
  void OnProjection(const TXString& name, const TXString& label) override {
    items.push_back(name.GetStdString() + "=" + label.GetStdString());
  }
  std::vector<std::string> items;
};

TEST_F(LabelWidthTest, TheUsersProjectionsAreListedBehindASeparator) {
  const std::string user = PathOf(Data::OpenProjectionsFile(true).Get());
  ASSERT_FALSE(user.empty());
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  const std::string mine = "<Projection name=\"Mine\"><LocalizedName>My own</LocalizedName></Projection>";
  const std::string custom =
      "<CustomProjections><Projection name=\"Kept\"><LocalizedName>Kept label</LocalizedName></Projection>"
      "</CustomProjections>";
  struct Case {
    std::string standard;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {mine, {"-", "Mine=My own", "-", "Kept=Kept"}},
      // A group opened after the first projection is announced as it is;
      // anything before the first projection is never seen.
      {mine + "<Delimiter name=\"Site\"/><Projection name=\"Other\"><LocalizedName>Else</LocalizedName></Projection>",
       {"-", "Mine=My own", "-Site", "Other=Else", "-", "Kept=Kept"}},
      {"<Delimiter name=\"Site\"/>" + mine, {"-", "Mine=My own", "-", "Kept=Kept"}},
  };
  for (const Case& c : cases) {
    std::ofstream(user) << "<GeoRef><Projections>" << c.standard << "</Projections>" << custom << "</GeoRef>";
    Data::CGeoRefProjectionRepository::Discard();
    ListRecorder listed;
    Data::CGeoRefProjectionRepository::Instance().ListProjections(&listed);
    ASSERT_GT(listed.items.size(), c.tail.size()) << c.standard;
    const std::vector<std::string> tail(listed.items.end() - c.tail.size(), listed.items.end());
    EXPECT_EQ(tail, c.tail) << c.standard;
    // What comes before is the application's last projection.
    EXPECT_NE(listed.items[listed.items.size() - c.tail.size() - 1].front(), '-') << c.standard;
  }
  std::filesystem::remove(user);
  Data::CGeoRefProjectionRepository::Discard();
}

// How the catalogue's elements count: what a user copy's projections yield
// through the repository's getters.
TEST_F(LabelWidthTest, TheCatalogueReadsParametersAndEditingDescriptionsByItsRules) {
  const std::string user = PathOf(Data::OpenProjectionsFile(true).Get());
  ASSERT_FALSE(user.empty());
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  std::ofstream(user)
      << "<GeoRef><Projections>"
         "<Projection name=\"Mine\"><LocalizedName>My own</LocalizedName><Params>"
         "<Param name=\"Function\" enabled=\"TRUE\">SetTM</Param><Param name=\"Scale\" enabled=\"1\">1</Param>"
         "<Param name=\"StdP1\" enabled=\"\">2</Param><Param name=\"Zone\">3</Param>"
         "<Param name=\"zone\">4</Param></Params>"
         "<UI param=\"Function\" type=\"List\">"
         "<Value type=\"popup\" param=\"Zone\"><LocalizedName>Zone</LocalizedName><HelpText>h</HelpText>"
         "<Items>North</Items><Items>South</Items></Value>"
         "<Value type=\"slider\" param=\"Scale\"><LocalizedName>S</LocalizedName><HelpText>h</HelpText></Value>"
         "<Value type=\"angle\" param=\"StdP1\"><LocalizedName>P</LocalizedName></Value>"
         "<Value type=\"ANGLE\" param=\"StdP1\"><LocalizedName>Parallel</LocalizedName><HelpText/></Value>"
         "</UI></Projection>"
         // Element names are looked up exactly: this one has no label.
         "<Projection name=\"Lower\"><localizedname>Lower</localizedname></Projection>"
         "<Projection name=\"Twice\"><LocalizedName>Standard</LocalizedName>"
         "<Params><Param name=\"Function\">SetCS</Param></Params></Projection>"
         // The primary copy's name wins over the user copy's.
         "<Projection name=\"utm\"><LocalizedName>Not the primary</LocalizedName></Projection>"
         "</Projections><CustomProjections>"
         "<Projection name=\"Bare\"><Params><Param name=\"WKT\">x</Param></Params>"
         "<UI param=\"Other\" type=\"EditBox\"><Value type=\"double\" param=\"WKT\">"
         "<LocalizedName>W</LocalizedName><HelpText>h</HelpText></Value></UI></Projection>"
         "<Projection name=\"Typed\"><LocalizedName>Typed</LocalizedName><Params><Param name=\"WKT\">y</Param>"
         "</Params><UI param=\"WKT\" type=\"List\"><Value type=\"double\" param=\"WKT\">"
         "<LocalizedName>W</LocalizedName><HelpText>h</HelpText><Items>z</Items></Value></UI></Projection>"
         "<Delimiter name=\"AfterFirst\"/>"
         "<Projection name=\"Twice\"><LocalizedName>Custom</LocalizedName></Projection>"
         "</CustomProjections></GeoRef>";
  Data::CGeoRefProjectionRepository::Discard();
  auto& repository = Data::CGeoRefProjectionRepository::Instance();

  // Parameters: the first of a name (ignoring case) wins; "enabled" is on
  // without the attribute and for "true" in any case only.
  std::vector<TXString> names{TXString("kept")}, values{TXString("kept")};
  ASSERT_TRUE(repository.GetParams(TXString("MINE"), names, values));
  std::vector<std::string> pairs;
  for (size_t i = 0; i < names.size(); ++i) pairs.push_back(names[i].GetStdString() + "=" + values[i].GetStdString());
  EXPECT_EQ(pairs, (std::vector<std::string>{"kept=kept", "Function=SetTM", "Scale=1", "StdP1=2", "Zone=3"}));
  const std::pair<const char*, bool> enabled[] = {{"Function", true}, {"Scale", false}, {"StdP1", false}, {"Zone", true}};
  for (const auto& [param, on] : enabled) {
    bool flag = !on;
    EXPECT_TRUE(repository.IsParamEnabled(TXString("Mine"), TXString(param), flag)) << param;
    EXPECT_EQ(flag, on) << param;
  }

  // Editing descriptions: an unknown type or a missing help text drops a
  // value; the pop-up keeps its items in file order.
  TXString value;
  std::vector<Data::ParamUIValue> ui;
  ASSERT_TRUE(repository.GetParamUI(TXString("Mine"), TXString("Function"), value, ui));
  EXPECT_EQ(value.GetStdString(), "SetTM");
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[0].kind, 2);
  EXPECT_EQ(ui[0].param.GetStdString(), "Zone");
  ASSERT_EQ(ui[0].items.size(), 2u);
  EXPECT_EQ(ui[0].items[1].GetStdString(), "South");
  EXPECT_EQ(ui[1].kind, 1);
  EXPECT_EQ(ui[1].localizedName.GetStdString(), "Parallel");
  EXPECT_EQ(repository.IsEditBoxUI(TXString("Mine")), 0);
  EXPECT_FALSE(repository.GetParamUI(TXString("Mine"), TXString("Ellipsoid"), value, ui));
  EXPECT_EQ(ui.size(), 2u);  // untouched

  TXString localized("untouched");
  EXPECT_FALSE(repository.GetLocalizedName(TXString("Lower"), localized));
  EXPECT_EQ(localized.GetStdString(), "untouched");
  ASSERT_TRUE(repository.GetLocalizedName(TXString("UTM"), localized));
  EXPECT_NE(localized.GetStdString(), "Not the primary");
  ASSERT_TRUE(repository.GetLocalizedName(TXString("twice"), localized));
  EXPECT_EQ(localized.GetStdString(), "Standard");

  // Custom systems: found without a label; a UI naming no parameter still
  // sets the edit-box flag; every value is a text value without items.
  ASSERT_TRUE(repository.GetLocalizedName(TXString("Bare"), localized));
  EXPECT_TRUE(localized.IsEmpty());
  EXPECT_EQ(repository.IsEditBoxUI(TXString("Bare")), 1);
  ASSERT_TRUE(repository.GetParamUI(TXString("Bare"), TXString("WKT"), value, ui));
  EXPECT_TRUE(ui.empty());
  ASSERT_TRUE(repository.GetParamUI(TXString("Typed"), TXString("WKT"), value, ui));
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(ui[0].kind, 3);
  EXPECT_TRUE(ui[0].items.empty());

  // Listing: the unlabelled standard projection is left out, the custom
  // section's children after its first projection count whatever their name.
  ListRecorder listed;
  repository.ListProjections(&listed);
  const std::vector<std::string> tail(listed.items.end() - 9, listed.items.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"-", "Mine=My own", "Twice=Standard", "utm=Not the primary", "-",
                                            "Bare=Bare", "Typed=Typed", "AfterFirst=AfterFirst", "Twice=Twice"}));
  std::filesystem::remove(user);
  Data::CGeoRefProjectionRepository::Discard();
}

// A saved system is a text parameter under "Function" = "SetWKT"; removing
// it writes the copy but keeps what was looked up before.
TEST_F(LabelWidthTest, CustomSystemsAreAppendedAndRemovedInTheUsersCopy) {
  const std::string user = PathOf(Data::OpenProjectionsFile(true).Get());
  ASSERT_FALSE(user.empty());
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  std::filesystem::remove(user);
  Data::CGeoRefProjectionRepository::Discard();
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  ASSERT_TRUE(repository.AddCustomProjection(TXString("Site"), TXString("PROJCS[\"one\"]")));
  ASSERT_TRUE(repository.AddCustomProjection(TXString("site"), TXString("PROJCS[\"two\"]")));
  // The value's two texts come from the module's georeference list, asked
  // with the mode its texts are read with.
  EXPECT_EQ(ydhost::LastResourceStringMode("GIS/Strings/11120 *", "142"), 2);
  EXPECT_EQ(ydhost::LastResourceStringMode("GIS/Strings/11120 *", "139"), 2);
  ASSERT_TRUE(std::filesystem::exists(user));
  std::vector<TXString> names, values;
  ASSERT_TRUE(repository.GetParams(TXString("SITE"), names, values));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].GetStdString() + "=" + values[0].GetStdString(), "Function=SetWKT");
  EXPECT_EQ(names[1].GetStdString() + "=" + values[1].GetStdString(), "WKT=PROJCS[\"one\"]");
  EXPECT_EQ(repository.IsEditBoxUI(TXString("Site")), 1);
  TXString value;
  std::vector<Data::ParamUIValue> ui;
  ASSERT_TRUE(repository.GetParamUI(TXString("Site"), TXString("Function"), value, ui));
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(ui[0].param.GetStdString(), "WKT");
  EXPECT_EQ(ui[0].kind, 3);

  std::ifstream in(user);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<GeoRef>"), std::string::npos) << text;
  EXPECT_NE(text.find("two"), std::string::npos) << text;

  EXPECT_TRUE(repository.RemoveCustomProjection(TXString("SITE")));
  EXPECT_TRUE(repository.RemoveCustomProjection(TXString("absent")));  // written all the same
  TXString localized;
  EXPECT_TRUE(repository.GetLocalizedName(TXString("Site"), localized));  // looked up before
  Data::CGeoRefProjectionRepository::Discard();
  ListRecorder listed;
  Data::CGeoRefProjectionRepository::Instance().ListProjections(&listed);
  EXPECT_EQ(std::count(listed.items.begin(), listed.items.end(), "site=site"), 1);
  EXPECT_EQ(std::count(listed.items.begin(), listed.items.end(), "Site=Site"), 0);
  std::filesystem::remove(user);
  Data::CGeoRefProjectionRepository::Discard();
}

}  // namespace
}  // namespace gistest
