// A layer's georeferencing dialog and the choice of a layer to copy from, by
// the scripted user, through the service's layer edit.
#include <ogr_spatialref.h>

#include <sstream>

#include "GISTest.h"
#include "HostRoutines.h"
#include "ydhost/Extensions.h"
#include "ydhost/GeoLayoutOps.h"
#include "ydhost/Session.h"
#include "Data/GeoRefData.h"
#include "Interface/GISSupport.h"
#include "UI/CopyGeoFromLayerDlg.h"
#include "UI/GeorefDialogs.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace gistest {
namespace {

using Data::CGeoRefData;
using Interface::CGISSupport;

class LayerDialogTest : public GISTest {
 protected:
  void SetUp() override {
    GISTest::SetUp();
    CGISSupport service(nullptr);
    ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
    CGeoRefData document;
    document.SetOrgLat(51.1);
    document.SetOrgLon(7.3);
    document.SetUseOrigin(true);
    document.SetTransferMode(0);
    document.SetLayer(nullptr);
    ASSERT_TRUE(document.Save());
  }

  KDObjectHandle Layer(const char* name) { return JD_CreateLayer(gHostCallBack, TXString(name), 1); }

  // A layer with a record of its own: following the document, or with its
  // own coordinate system and origin latitude.
  void Georeference(KDObjectHandle layer, bool useDoc, int epsg, double lat) {
    CGeoRefData record;
    if (!useDoc) {
      OGRSpatialReference crs;
      ASSERT_EQ(crs.importFromEPSG(epsg), OGRERR_NONE);
      record = CGeoRefData(&crs);
    }
    record.SetOrgLat(lat);
    record.SetUseDoc(useDoc);
    record.SetUseOrigin(true);
    record.SetTransferMode(0);
    record.SetLayer(layer);
    ASSERT_TRUE(record.Save());
  }

  int32_t EditLayer(KDObjectHandle layer) {
    CGISSupport service(nullptr);
    service.SetGISLayer(layer);
    return service.EditWithUI();
  }

  bool Violated(const std::string& what) {
    bool found = false;
    for (const std::string& v : violations) found = found || v.find(what) != std::string::npos;
    violations.clear();
    return found;
  }
};

// Reads the choice list as the dialog filled it.
class ListProbe : public UI::CCopyGeoFromLayerDlg {
 public:
  using CCopyGeoFromLayerDlg::CCopyGeoFromLayerDlg;
  void OnInitializeContent() override {
    CCopyGeoFromLayerDlg::OnInitializeContent();
    YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
    for (int16_t r = 0; list && r < list->GetNumRows(); ++r) {
      std::vector<std::string> row;
      for (int16_t c = 0; c < 5; ++c) row.push_back(list->EnsureRow(r, c).GetItemText().GetStdString());
      rows.push_back(row);
    }
    for (int16_t c = 0; list && c < 5; ++c) {
      int16_t width = -1;
      EXPECT_TRUE(list->GetColumnWidth(c, width)) << c;
      widths.push_back(width);
    }
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<int16_t> widths;
};

TEST_F(LayerDialogTest, AFollowingLayerConfirmedUnchangedIsACopyOfTheDocument) {
  KDObjectHandle layer = Layer("Plan");
  Georeference(layer, true, 0, 51.1);
  CGeoRefData record(layer);
  UI::CLayerGeorefDlg dialog(record);
  Script("ok", "LayerDialog");
  ASSERT_EQ(dialog.RunDialogLayout(TXString("LayerDialog")), 1);
  EXPECT_TRUE(dialog.GetUseDocument());
  CGeoRefData applied(record);
  applied.SetOrgLat(-3);
  dialog.ApplyTo(applied);
  CGeoRefData document;
  EXPECT_FALSE(applied.Differs(document));
  EXPECT_EQ(applied.GetUseDoc(), document.GetUseDoc());
  EXPECT_EQ(applied.GetLayer(), layer);
  // Through the service: nothing changed, so no edit and no undo step.
  Script("ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
}

// The document's edit carries the layers that follow the document by the
// chosen transfer: none leaves their objects, all reprojects them, move moves
// them by the motion of their centre, leaving what the host exempts from a
// move; each layer keeps following.
TEST_F(LayerDialogTest, TheDocumentsEditCarriesTheFollowingLayersByTheTransfer) {
  struct Case {
    int32_t radio;
    double shift, exemptShift;  // expected north shifts of the two loci, mm
  } cases[] = {{82, 0, 0}, {83, -111200, -111200}, {84, -111200, 0}};
  double lat = 51.1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    KDObjectHandle layer = Layer(("Follows " + std::to_string(c.radio)).c_str());
    Georeference(layer, true, 0, lat);
    gSDK->SetActiveLayer(layer);
    WorldPt at{500, 500};
    KDObjectHandle locus = JD_CreateLocus(gHostCallBack, at);
    KDObjectHandle exempt = JD_CreateLocus(gHostCallBack, at);
    ASSERT_TRUE(locus && exempt);
    ydhost::SetTransferExempt(host, exempt, true);
    lat += 0.001;
    Script("set 9 " + std::to_string(lat) + "; click " + std::to_string(c.radio) + "; ok", "Georeferencing");
    CGISSupport service(nullptr);
    ASSERT_EQ(service.EditWithUI(), 0);
    WorldPt moved;
    JD_GetLocusPosition(gHostCallBack, locus, &moved);
    EXPECT_NEAR(moved.y, 500 + c.shift, 300);
    JD_GetLocusPosition(gHostCallBack, exempt, &moved);
    EXPECT_NEAR(moved.y, 500 + c.exemptShift, 300);
    CGeoRefData stored(layer);
    EXPECT_TRUE(stored.GetUseDoc());
    EXPECT_DOUBLE_EQ(stored.GetOrgLat(), CGeoRefData().GetOrgLat());
  }
}

TEST_F(LayerDialogTest, OwnGeoreferencingIsStoredWithUseDocOff) {
  KDObjectHandle layer = Layer("Site");
  Georeference(layer, true, 0, 51.1);
  Script("click 7; set 12 45.5; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 0);
  CGeoRefData stored(layer);
  EXPECT_EQ(stored.GetUseDoc(), 0);
  EXPECT_DOUBLE_EQ(stored.GetOrgLat(), 45.5);
  EXPECT_DOUBLE_EQ(CGeoRefData().GetOrgLat(), 51.1);  // the document keeps its own
}

TEST_F(LayerDialogTest, ControlsFollowTheRadiosAndUseOrigin) {
  KDObjectHandle layer = Layer("Site");
  Georeference(layer, true, 0, 51.1);
  // Following the document: its own fields and the copy button are off.
  Script("set 12 1; cancel", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
  EXPECT_TRUE(Violated("control 12"));
  Script("click 8; cancel", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
  EXPECT_TRUE(Violated("control 8"));
  // Own georeferencing without the origin: the origin fields stay off.
  Script("click 7; set 65 off; set 14 1; cancel", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
  EXPECT_TRUE(Violated("control 14"));
  // With the origin they can be edited, and the document button is off.
  Script("click 7; set 16 2; click 6; cancel", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
  EXPECT_TRUE(Violated("control 6"));
}

TEST_F(LayerDialogTest, WithoutPermissionOnlyCancelIsLeft) {
  KDObjectHandle layer = Layer("Site");
  Georeference(layer, false, 25832, 10);
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_EQ(session.RunLine("settings-permission deny"), 0) << out.str();
  for (const char* steps : {"click 5; cancel", "set 12 1; cancel", "click 73; cancel", "ok"}) {
    Script(steps, "AdvancedLayerGeoreferencing");
    EXPECT_EQ(EditLayer(layer), 2) << steps;
    EXPECT_TRUE(Violated("disabled")) << steps;
  }
  ASSERT_EQ(session.RunLine("settings-permission allow"), 0) << out.str();
  Script("set 12 11; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 0);
}

TEST_F(LayerDialogTest, TheDocumentEditedFromTheLayerIsStoredAtOnceAndShown) {
  KDObjectHandle layer = Layer("Plan");
  Georeference(layer, true, 0, 51.1);
  Script("set 9 33.5; ok", "DocumentGeoreferencing");
  Script("click 6; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 0);
  EXPECT_DOUBLE_EQ(CGeoRefData().GetOrgLat(), 33.5);
  CGeoRefData stored(layer);
  EXPECT_DOUBLE_EQ(stored.GetOrgLat(), 33.5);
  EXPECT_NE(stored.GetUseDoc(), 0);
  // Cancelling the layer's dialog keeps the document's new values.
  Script("set 9 20; ok", "DocumentGeoreferencing");
  Script("click 6; cancel", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 2);
  EXPECT_DOUBLE_EQ(CGeoRefData().GetOrgLat(), 20);
  EXPECT_DOUBLE_EQ(CGeoRefData(layer).GetOrgLat(), 33.5);
}

TEST_F(LayerDialogTest, ResetBringsBackTheDocumentAndItsUseDoc) {
  KDObjectHandle layer = Layer("Site");
  Georeference(layer, false, 3857, 10);
  Script("click 12605; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(layer), 0);
  CGeoRefData stored(layer);
  CGeoRefData document;
  EXPECT_DOUBLE_EQ(stored.GetOrgLat(), 51.1);
  EXPECT_EQ(stored.GetUseDoc(), document.GetUseDoc());
  EXPECT_EQ(stored.GetProjectionName().GetStdString(), document.GetProjectionName().GetStdString());
}

TEST_F(LayerDialogTest, TheChoiceListsOtherGeoreferencedLayers) {
  KDObjectHandle edited = Layer("Edited");
  KDObjectHandle other = Layer("Survey");
  KDObjectHandle bare = Layer("Bare");
  ASSERT_TRUE(bare);
  Georeference(edited, false, 25832, 10);
  Georeference(other, false, 3857, 20.1234567);
  CGeoRefData unknown(other);
  unknown.SetProjectionName(TXString("NoSuchProjection"));
  unknown.SetLayer(other);
  ASSERT_TRUE(unknown.Save());

  ListProbe probe(edited);
  Script("cancel", "Choice");
  probe.RunDialogLayout(TXString("Choice"));
  ASSERT_EQ(probe.rows.size(), 1u);
  EXPECT_EQ(probe.rows[0], (std::vector<std::string>{"Survey", "NoSuchProjection", "20.123457", "0.000000",
                                                     "0.000000"}));
  EXPECT_EQ(probe.widths, (std::vector<int16_t>{150, 150, 80, 80, 80}));
  ListProbe all(nullptr);
  Script("cancel", "Choice");
  all.RunDialogLayout(TXString("Choice"));
  ASSERT_EQ(all.rows.size(), 2u);
  EXPECT_EQ(all.rows[0][0], "Edited");

  // A click that is not a selection event chooses nothing, so OK stays off.
  UI::CCopyGeoFromLayerDlg clicked(edited);
  Script("lbclick 5 0 0; ok", "Choice");
  EXPECT_NE(clicked.RunDialogLayout(TXString("Choice")), 1);
  EXPECT_TRUE(clicked.GetLayerName().IsEmpty());
  EXPECT_TRUE(Violated("disabled"));
}

TEST_F(LayerDialogTest, CopyingFromALayerTakesItsRecord) {
  KDObjectHandle edited = Layer("Edited");
  KDObjectHandle other = Layer("Survey");
  Georeference(edited, false, 25832, 10);
  Georeference(other, false, 3857, 20.5);
  Script("lbselect 5 0; ok", "CopyGeoreferenceFromLayer");
  Script("click 8; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(edited), 0);
  CGeoRefData stored(edited);
  EXPECT_DOUBLE_EQ(stored.GetOrgLat(), 20.5);
  EXPECT_EQ(stored.GetUseDoc(), 0);
  EXPECT_EQ(stored.GetProjectionName().GetStdString(), CGeoRefData(other).GetProjectionName().GetStdString());
  // A cancelled choice changes nothing: confirming then is no edit.
  Script("cancel", "CopyGeoreferenceFromLayer");
  Script("click 8; ok", "AdvancedLayerGeoreferencing");
  EXPECT_EQ(EditLayer(edited), 2);
}

// A document georeferencing that layers do not follow ("UseDoc" off): the
// geolocate tool carries the active layer's objects from the old origin to
// the new one, so they keep their places on the earth (30 m west and 20 m
// south of where they were after a click at (30 m, 20 m)); the objects of
// another layer stay where they are in the drawing.
TEST_F(LayerDialogTest, WithoutFollowingLayersTheGeolocateToolCarriesTheActiveLayer) {
  CGeoRefData document;
  document.SetUseDoc(false);
  document.SetLayer(nullptr);
  ASSERT_TRUE(document.Save());
  // The tool is the plug-in's own.
  std::string error;
  ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error), nullptr) << error;
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  for (const char* line : {"new-layer aside", "active-layer aside", "poly kept 5000 3000 9000 3000 9000 7000",
                           "new-layer work", "active-layer work", "poly moved 5000 3000 9000 3000 9000 7000",
                           "tool GeolocateTool", "tool-click 30000 20000", "tool-complete"})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  auto& named = ydhost::Extensions::Of(host).named;
  const ydhost::Object* moved = host.Doc().Get(named["moved"]);
  const ydhost::Object* kept = host.Doc().Get(named["kept"]);
  ExpectCarriedByTheGeolocateClick(moved, kept);
}

}  // namespace
}  // namespace gistest
