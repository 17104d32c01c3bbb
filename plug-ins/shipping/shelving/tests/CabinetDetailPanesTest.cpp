// The cabinet's own panes of its settings dialog: the back page (pane 3) and
// the plinth and scribe details (pane 4) with their controls, the details
// box below the general dimensions, the cabinet's attributes presenter and
// object updater. The scripted user edits a placed cabinet: OK writes the
// values into the cabinet's record (read back, and the boards they place),
// Cancel leaves the document as it was.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "../source/cabinet/CabinetSettingsDialog.h"
#include "DialogRun.h"
#include "BackModel.h"
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "ModelSupport.h"
#include "CorpusModel.h"
#include "PickedElements.h"
#include "PlinthScribe.h"
#include "SectionEditing.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/DocDump.h"
#include "ydhost/ShelfDialogRows.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

constexpr int32_t kPaneList = 37;
constexpr int32_t kSwap = 10;
constexpr int32_t kBackPart = 4;  // the back board's part ID

// The control IDs the cabinet's dialog gives its detail panes: every run of
// the same kind draws the same IDs.
struct CabinetIDs {
  TControlID hasBack = 0, dado = 0, rabbet = 0, standalone = 0;
  TControlID thickness = 0, setback = 0, groove = 0;
  TControlID topGap = 0, topDepth = 0, bottomGap = 0, bottomDepth = 0;
  TControlID leftGap = 0, leftDepth = 0, rightGap = 0, rightDepth = 0;
  TControlID plinthCheck = 0, plinthHeight = 0, plinthRecess = 0;
  TControlID scribeCheck = 0, scribeHeight = 0;
  TControlID detailsPicture = 0, topPicture = 0, bottomPicture = 0, leftPicture = 0, rightPicture = 0;
};

CabinetIDs IDsOf(FurnitureSettingsDialogComponents& c) {
  CabinetIDs ids;
  BackDetailsSwapPaneView& page = c.BackPageView();
  if (auto* kind = dynamic_cast<BackKindView*>(page.Child(0))) {
    ids.hasBack = kind->HasBackID();
    ids.dado = kind->DadoID();
    ids.rabbet = kind->RabbetID();
    ids.standalone = kind->StandaloneID();
  }
  if (auto* details = dynamic_cast<BackDetailsView*>(page.Child(1))) {
    ids.thickness = details->ThicknessID();
    ids.setback = details->SetbackID();
    ids.groove = details->GrooveWidthID();
    ids.detailsPicture = details->PictureID();
  }
  if (auto* tb = dynamic_cast<BackDetailsDadoRabbetTopBottomView*>(page.Child(2))) {
    ids.topGap = tb->TopGapID();
    ids.topDepth = tb->TopDepthID();
    ids.bottomGap = tb->BottomGapID();
    ids.bottomDepth = tb->BottomDepthID();
    ids.topPicture = tb->TopPictureID();
    ids.bottomPicture = tb->BottomPictureID();
  }
  if (auto* lr = dynamic_cast<BackDetailsDadoRabbetLeftRightView*>(page.Child(3))) {
    ids.leftGap = lr->LeftGapID();
    ids.leftDepth = lr->LeftDepthID();
    ids.rightGap = lr->RightGapID();
    ids.rightDepth = lr->RightDepthID();
    ids.leftPicture = lr->LeftPictureID();
    ids.rightPicture = lr->RightPictureID();
  }
  PlinthScribeDetailsSwapPaneView& details = c.DetailsPaneView();
  if (auto* plinth = dynamic_cast<FurnitureSettingsPlinthView*>(details.GetPlinthDetailsView())) {
    ids.plinthCheck = plinth->CheckID();
    ids.plinthHeight = plinth->HeightID();
    ids.plinthRecess = plinth->RecessID();
  }
  if (auto* scribe = dynamic_cast<FurnitureSettingsScribeView*>(details.GetScribeDetailsView())) {
    ids.scribeCheck = scribe->CheckID();
    ids.scribeHeight = scribe->HeightID();
  }
  return ids;
}

std::string Id(TControlID id) { return std::to_string(id); }

class CabinetDetailPanesTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    DefineCabinetRecord();
    FurnitureModel scratch(600, 720, 560);
    Built<CabinetSettingsDialogComponents> components(scratch);
    ids = IDsOf(components);
  }
  KDObjectHandle PlaceCabinet() {
    FurnitureModel model(600, 720, 560);
    return PlaceCabinetObject(model);
  }
  // Text steps with looks at the dialog between them: "look" in the text
  // stands for the next call.
  void Script(const std::string& text, std::vector<std::function<void(ydhost::UIDialog&)>> looks = {}) {
    ydhost::UIDialogScript script;
    size_t next = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      std::string step = text.substr(start, end - start);
      while (!step.empty() && step.front() == ' ') step.erase(step.begin());
      while (!step.empty() && step.back() == ' ') step.pop_back();
      if (step == "look") {
        ASSERT_LT(next, looks.size());
        ydhost::UIStep call;
        call.verb = "call";
        call.call = looks[next++];
        script.steps.push_back(call);
      } else if (!step.empty()) {
        std::vector<ydhost::UIStep> steps;
        std::string error;
        ASSERT_TRUE(ydhost::UIModel::ParseSteps(step, steps, &error)) << step << ": " << error;
        script.steps.insert(script.steps.end(), steps.begin(), steps.end());
      }
      start = end + 1;
    }
    ydhost::UIModel::Of(host()).QueueScript(std::move(script));
  }
  // The document's objects with their records and its resources, byte for
  // byte.
  std::string Dump() { return ydhost::DumpJson(doc(), true); }

  CabinetIDs ids;
};

// The model stored on the cabinet, read back as the dialog would read it.
struct StoredCabinet {
  explicit StoredCabinet(KDObjectHandle h) : object(h), model(object, nullptr, nullptr) {
    model.GetSectionModel()->SetRegistry(&registry.registry);
    model.CreateParts(parts, fittings);
  }
  const FurniturePart* Part(int32_t id) const {
    for (const auto& p : parts)
      if (p->GetPartID() == id) return p.get();
    return nullptr;
  }
  CabinetPluginObject object;
  FurnitureModel model;
  Registry registry;
  FurniturePartList parts;
  FurnitureFittingList fittings;
};

// The cabinet's starter, its run's components kept in view: the test picks
// in the preview through them, as the user's click would.
class WatchedCabinetStarter : public CabinetSettingsDialogStarter {
 public:
  std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() override {
    auto made = CabinetSettingsDialogStarter::CreateComponents();
    components = made.get();
    return made;
  }
  FurnitureSettingsDialogComponents* components = nullptr;
};

}  // namespace

// The shelf's empty plinth and scribe details draw their control IDs like
// the real views but own no field: asked for one, they answer none. The
// empty previews of panes 3 and 4 take no event of their pull-downs' IDs.
TEST_F(CabinetDetailPanesTest, TheShelfsEmptyDetailViewsAnswerNoFieldIds) {
  FurnitureModel model(600, 720, 560);
  Built<ShelfSettingsDialogComponents> shelf(model);
  auto* plinth = dynamic_cast<IFurnitureSettingsPlinthView*>(shelf.DetailsPaneView().GetPlinthDetailsView());
  auto* scribe = dynamic_cast<IFurnitureSettingsScribeView*>(shelf.DetailsPaneView().GetScribeDetailsView());
  ASSERT_TRUE(plinth && scribe);
  EXPECT_EQ(plinth->GetHeightFieldId(), 0);
  EXPECT_EQ(plinth->GetRecessFieldId(), 0);
  EXPECT_EQ(scribe->GetHeightFieldId(), 0);
  EXPECT_EQ(scribe->GetRecessFieldId(), 0);
  auto* backPreview = dynamic_cast<SymbolPreviewView*>(shelf.BackPageView().Child(4));
  auto* detailsPreview = dynamic_cast<SymbolPreviewView*>(shelf.DetailsPaneView().GetSymbolPreviewView());
  ASSERT_TRUE(backPreview && detailsPreview);
  for (TControlID id : {115, 117}) EXPECT_FALSE(backPreview->RouteEvent(id, 2)) << id;
  for (TControlID id : {125, 127}) EXPECT_FALSE(detailsPreview->RouteEvent(id, 2)) << id;
}

// Each detail role the cabinet fills with its own class, the shelf with the
// shelf family's.
TEST_F(CabinetDetailPanesTest, TheCabinetsFactoryMakesItsOwnDetailViews) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  Built<ShelfSettingsDialogComponents> shelf(model);
  EXPECT_EQ(dynamic_cast<ShelfBackDetailsSwapPaneView*>(&cabinet.BackPageView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfBackDetailsSwapPaneView*>(&shelf.BackPageView()), nullptr);
  EXPECT_NE(dynamic_cast<BackKindView*>(cabinet.BackPageView().Child(0)), nullptr);
  EXPECT_EQ(dynamic_cast<BackKindView*>(shelf.BackPageView().Child(0)), nullptr);
  EXPECT_EQ(dynamic_cast<NoneSymbolPreviewView*>(cabinet.BackPageView().Child(4)), nullptr);
  EXPECT_NE(dynamic_cast<NoneSymbolPreviewView*>(shelf.BackPageView().Child(4)), nullptr);
  EXPECT_EQ(dynamic_cast<ShelfPlinthScribeDetailsSwapPaneView*>(&cabinet.DetailsPaneView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfPlinthScribeDetailsSwapPaneView*>(&shelf.DetailsPaneView()), nullptr);
  EXPECT_EQ(dynamic_cast<ShelfSettingsPlinthView*>(cabinet.DetailsPaneView().GetPlinthDetailsView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfSettingsPlinthView*>(shelf.DetailsPaneView().GetPlinthDetailsView()), nullptr);
  EXPECT_NE(dynamic_cast<CabinetGeneralDimensionView*>(&cabinet.DimensionView()), nullptr);
  EXPECT_EQ(dynamic_cast<CabinetGeneralDimensionView*>(&shelf.DimensionView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfGeneralDimensionView*>(&shelf.DimensionView()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfSettingsSectionView*>(&shelf.SectionView()), nullptr);
  EXPECT_EQ(dynamic_cast<ShelfSettingsSectionView*>(&cabinet.SectionView()), nullptr);
  EXPECT_NE(dynamic_cast<CabinetAttributesPresenter*>(&cabinet.AttributesPresenter()), nullptr);
  EXPECT_EQ(dynamic_cast<CabinetAttributesPresenter*>(&shelf.AttributesPresenter()), nullptr);
  EXPECT_NE(dynamic_cast<YDCabinetPluginObjectUpdater*>(&cabinet.Updater()), nullptr);
  EXPECT_NE(dynamic_cast<YDShelfPluginObjectUpdater*>(&shelf.Updater()), nullptr);
  // The shelf's part view is the part view with the depth fields left out:
  // their IDs are drawn all the same, and answer 0.
  // Only the cabinet's preview picks boards: the shelf's answers no board.
  EXPECT_EQ(dynamic_cast<ShelfWardrobeSettingsPreviewPresenter*>(&cabinet.PreviewPresenter()), nullptr);
  EXPECT_NE(dynamic_cast<ShelfWardrobeSettingsPreviewPresenter*>(&shelf.PreviewPresenter()), nullptr);
  EXPECT_EQ(dynamic_cast<ShelfSettingsPartView*>(&cabinet.PartView()), nullptr);
  ASSERT_NE(dynamic_cast<ShelfSettingsPartView*>(&shelf.PartView()), nullptr);
  EXPECT_EQ(shelf.PartView().GetFrontDepthControlId(), 0);
  EXPECT_EQ(shelf.PartView().GetBackDepthControlId(), 0);
  EXPECT_EQ(shelf.PartView().BackDepthID(), shelf.PartView().ChoicesID() + 4);
  EXPECT_EQ(cabinet.PartView().GetBackDepthControlId(), cabinet.PartView().ChoicesID() + 4);
}

// The updater takes the cabinet's saved designs only.
TEST_F(CabinetDetailPanesTest, TheCabinetsUpdaterAcceptsCabinetsOnly) {
  for (const char* name : {"RJ Slim Cabinet For Preview", "RJ KX Shelf"}) {
    using YDFC::YDObjects::YDParametricObj;
    YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(name), 0),
                                              YDFC::YDObjects::kRecordKindOrdinary);
    format.AddFieldReal(TXString("Width"), 600);
  }
  struct Case {
    const char* kind;  // a parametric object of that name, or none
    bool cabinet, shelf;
  };
  YDCabinetPluginObjectUpdater cabinet;
  YDShelfPluginObjectUpdater shelf;
  for (const Case& c : {Case{"RJ Cabinet", true, false}, Case{"RJ Slim Cabinet For Preview", true, false},
                        Case{"RJ KX Shelf", false, true}, Case{nullptr, false, false}}) {
    SCOPED_TRACE(c.kind ? c.kind : "a plain object");
    const KDObjectHandle h =
        c.kind ? YDFC::YDObjects::YDParametricObj(TXString(c.kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle()
               : NewOwner();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(cabinet.Accepts(h), c.cabinet);
    EXPECT_EQ(shelf.Accepts(h), c.shelf);
  }
  EXPECT_FALSE(cabinet.Accepts(nullptr));
}

// Panes 3 and 4 of the cabinet show their controls with the model's values;
// the shelf's dialog creates none of them.
TEST_F(CabinetDetailPanesTest, PanesThreeAndFourShowTheirControls) {
  FurnitureModel model(600, 720, 560);
  BackModel* back = model.GetBackModel();
  ASSERT_NE(back, nullptr);
  back->SetKind(BackKind::Dado);
  back->SetSetback(15);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  struct Seen {
    int pane = -1;
    bool present = false, grooveShown = false, grooveEnabled = false, thicknessEnabled = true, dado = false;
    std::string setback, images;
  } three;
  struct {
    int pane = -1;
    bool plinth = false, scribe = false;
  } four;
  Script("select 37 3; look; select 37 4; look; cancel",
         {[&](ydhost::UIDialog& d) {
            three.pane = d.Find(kSwap)->selectedPane;
            three.present = d.Find(ids.hasBack) && d.Find(ids.dado) && d.Find(ids.rabbet) && d.Find(ids.standalone) &&
                            d.Find(ids.topGap) && d.Find(ids.bottomDepth) && d.Find(ids.leftGap) &&
                            d.Find(ids.rightDepth);
            if (!three.present) return;
            three.dado = d.Find(ids.dado)->state;
            three.setback = ydhost::ToUtf8(d.Find(ids.setback)->text);
            three.grooveShown = d.Find(ids.groove)->visible;
            three.grooveEnabled = d.Find(ids.groove)->enabled;
            three.thicknessEnabled = d.Find(ids.thickness)->enabled;
          },
          [&](ydhost::UIDialog& d) {
            four.pane = d.Find(kSwap)->selectedPane;
            four.plinth = d.Find(ids.plinthCheck) && d.Find(ids.plinthHeight) && d.Find(ids.plinthRecess);
            four.scribe = d.Find(ids.scribeCheck) && d.Find(ids.scribeHeight);
          }});
  cabinet.Run();
  EXPECT_EQ(three.pane, 3);
  ASSERT_TRUE(three.present);
  EXPECT_TRUE(three.dado);
  EXPECT_NEAR(std::stod(three.setback), 15, 1e-9);
  // A dado's groove is shown and editable once the page is active; the
  // thickness is never edited here.
  EXPECT_TRUE(three.grooveShown);
  EXPECT_TRUE(three.grooveEnabled);
  EXPECT_FALSE(three.thicknessEnabled);
  EXPECT_EQ(four.pane, 4);
  EXPECT_TRUE(four.plinth);
  EXPECT_TRUE(four.scribe);

  Built<ShelfSettingsDialogComponents> shelf(model);
  bool shelfHasThem = true;
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           shelfHasThem = d.Find(ids.dado) || d.Find(ids.setback) || d.Find(ids.leftGap) || d.Find(ids.plinthCheck);
         }});
  shelf.Run();
  EXPECT_FALSE(shelfHasThem);
}

// The back page's rules on the page's own controls: a standalone back hides
// its groove and depths once pane 3 is shown, switching the back off
// disables the radios.
TEST_F(CabinetDetailPanesTest, TheBackPageFollowsItsKindOnceShown) {
  FurnitureModel model(600, 720, 560);
  model.GetBackModel()->SetKind(BackKind::Standalone);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  struct Look {
    bool groove = true, leftDepth = true, topGap = false, rabbetEnabled = false;
  } before, shown, off;
  auto take = [&](Look& l) {
    return [&](ydhost::UIDialog& d) {
      l.groove = d.Find(ids.groove)->visible;
      l.leftDepth = d.Find(ids.leftDepth)->visible;
      l.topGap = d.Find(ids.topGap)->visible;
      l.rabbetEnabled = d.Find(ids.rabbet)->enabled;
    };
  };
  Script("look; select 37 3; look; set " + Id(ids.hasBack) + " 0; look; cancel", {take(before), take(shown), take(off)});
  cabinet.Run();
  // Before the page is shown its presenters are not active: nothing hidden.
  EXPECT_TRUE(before.groove);
  EXPECT_FALSE(shown.groove);
  EXPECT_FALSE(shown.leftDepth);
  EXPECT_TRUE(shown.topGap);
  EXPECT_TRUE(shown.rabbetEnabled);
  EXPECT_FALSE(off.rabbetEnabled);
  EXPECT_FALSE(model.GetBackModel()->HasBack());
}

// The pixel size a PNG file's header gives, or 0 x 0 when it is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return {0, 0};
  auto at = [&](int i) { return int(head[i]) << 24 | int(head[i + 1]) << 16 | int(head[i + 2]) << 8 | int(head[i + 3]); };
  return {at(16), at(20)};
}

// The size the host's dialog dump gives a control ("at x,y WxH").
std::pair<int, int> DumpedSize(ydhost::Host& host, const ydhost::UIDialog& d, TControlID id) {
  std::ostringstream out;
  ydhost::UIModel::Of(host).Dump(d, out);
  std::istringstream lines(out.str());
  const std::string start = "  control " + std::to_string(id) + " ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const size_t at = line.find(" at ");
    if (at == std::string::npos) return {-1, -1};
    const size_t space = line.find(' ', at + 4), x = line.find('x', space);
    return {std::stoi(line.substr(space + 1, x - space - 1)), std::stoi(line.substr(x + 1))};
  }
  return {-1, -1};
}

// Each picture of the back page shows the image its kind names: the control
// holds that resource path, the file is among the module's resources, and
// the control takes the image's size in the host's dialog dump.
TEST_F(CabinetDetailPanesTest, TheBackPagesPicturesShowTheImagesOfTheKind) {
  for (int32_t kind : {BackKind::Dado, BackKind::Rabbet, BackKind::Standalone}) {
    SCOPED_TRACE(kind);
    FurnitureModel model(600, 720, 560);
    model.GetBackModel()->SetKind(kind);
    Built<CabinetSettingsDialogComponents> cabinet(model);
    const BackKindImages images = BackImagesOfKind(kind);
    const std::pair<TControlID, const char*> pictures[] = {{ids.detailsPicture, images.details},
                                                           {ids.topPicture, images.top},
                                                           {ids.bottomPicture, images.bottom},
                                                           {ids.leftPicture, images.left},
                                                           {ids.rightPicture, images.right}};
    std::vector<std::string> shown, expected;
    std::vector<std::pair<int, int>> sizes, files;
    Script("select 37 3; look; cancel", {[&](ydhost::UIDialog& d) {
             for (const auto& [id, image] : pictures) {
               shown.push_back(ydhost::ToUtf8(ydhost::UIExtra::Of(host()).Texts(d.id, id)[1414]));
               expected.push_back(image);
               sizes.push_back(DumpedSize(host(), d, id));
               files.push_back(PngSize(std::string(YD_RESOURCE_DIR) + "/" + image));
             }
           }});
    cabinet.Run();
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(sizes.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_GT(files[i].first, 0) << expected[i];
      EXPECT_EQ(sizes[i], files[i]) << expected[i];
    }
  }
}

// Values edited on panes 0, 3 and 4 reach the placed cabinet's record on OK,
// and the boards are placed by them; Cancel leaves the document as it was.
TEST_F(CabinetDetailPanesTest, EditsOnTheDetailPanesReachTheCabinetOnOkOnly) {
  struct Case {
    const char* name;
    std::function<std::string(const CabinetIDs&)> steps;
    std::function<void(const StoredCabinet&)> check;
  };
  const Case cases[] = {
      // The cabinet's back stands alone behind the carcass (20 thick, from
      // y 540 to the rear at 560, between the sides at x 20 and 580, between
      // top and bottom at z 20 and 700) until the user changes it.
      {"setback",
       [](const CabinetIDs& i) { return "select 37 3; set " + Id(i.setback) + " 12"; },
       [](const StoredCabinet& s) {
         EXPECT_NEAR(s.model.GetBackModel()->GetSetback(), 12, 1e-9);
         const FurniturePart* back = s.Part(kBackPart);
         ASSERT_NE(back, nullptr);
         EXPECT_NEAR(PartExtent(*back).minY, 528, 1e-9);
         EXPECT_NEAR(PartExtent(*back).maxY, 548, 1e-9);
       }},
      {"left gap",
       [](const CabinetIDs& i) { return "select 37 3; set " + Id(i.leftGap) + " 3"; },
       [](const StoredCabinet& s) {
         EXPECT_NEAR(s.model.GetBackModel()->GetGap(0), 3, 1e-9);
         const FurniturePart* back = s.Part(kBackPart);
         ASSERT_NE(back, nullptr);
         EXPECT_NEAR(PartExtent(*back).minX, 23, 1e-9);
         EXPECT_NEAR(PartExtent(*back).maxX, 580, 1e-9);
       }},
      {"right gap",
       [](const CabinetIDs& i) { return "select 37 3; set " + Id(i.rightGap) + " 3"; },
       [](const StoredCabinet& s) {
         EXPECT_NEAR(s.model.GetBackModel()->GetGap(1), 3, 1e-9);
         EXPECT_NEAR(s.model.GetBackModel()->GetGap(0), 0, 1e-9);
         const FurniturePart* back = s.Part(kBackPart);
         ASSERT_NE(back, nullptr);
         EXPECT_NEAR(PartExtent(*back).minX, 20, 1e-9);
         EXPECT_NEAR(PartExtent(*back).maxX, 577, 1e-9);
       }},
      {"rabbet",
       [](const CabinetIDs& i) { return "select 37 3; set " + Id(i.rabbet) + " 1"; },
       [](const StoredCabinet& s) {
         EXPECT_EQ(s.model.GetBackModel()->GetKind(), BackKind::Rabbet);
         // Rabbeted, the back reaches into the top and bottom boards.
         const FurniturePart* back = s.Part(kBackPart);
         ASSERT_NE(back, nullptr);
         EXPECT_NEAR(PartExtent(*back).minZ, 12, 1e-9);
         EXPECT_NEAR(PartExtent(*back).maxZ, 708, 1e-9);
         // The rabbet's own set of values brings its own setback.
         EXPECT_NEAR(PartExtent(*back).maxY, 560 - s.model.GetBackModel()->GetSetback(), 1e-9);
       }},
      {"plinth",
       [](const CabinetIDs& i) {
         return "select 37 4; set " + Id(i.plinthCheck) + " 1; set " + Id(i.plinthHeight) + " 80; event " +
                Id(i.plinthHeight) + " 1";
       },
       [](const StoredCabinet& s) {
         ASSERT_NE(s.model.GetPlinthModel(), nullptr);
         EXPECT_TRUE(s.model.GetPlinthModel()->IsEnabled());
         EXPECT_NEAR(s.model.GetPlinthModel()->GetHeight(), 80, 1e-9);
         // The plinth board stands on the floor up to 80; every other board
         // sits above it.
         const FurniturePart* plinth = s.Part(2);
         ASSERT_NE(plinth, nullptr);
         EXPECT_NEAR(PartExtent(*plinth).minZ, 0, 1e-9);
         EXPECT_NEAR(PartExtent(*plinth).maxZ, 80, 1e-9);
         double lowest = 1e300;
         for (const auto& p : s.parts)
           if (p.get() != plinth) lowest = std::min(lowest, PartExtent(*p).minZ);
         EXPECT_NEAR(lowest, 80, 1e-9);
       }},
      {"details box",
       [](const CabinetIDs&) { return std::string("set 38 1"); },
       [](const StoredCabinet& s) { EXPECT_TRUE(CabinetPluginObject(s.object.GetObjectHandle()).GetShow3DDetails()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KDObjectHandle cabinet = PlaceCabinet();
    CabinetPluginObject object(cabinet);
    const std::string before = Dump();
    Script(c.steps(ids) + "; cancel");
    CabinetSettingsDialogStarter starter;
    EXPECT_FALSE(starter.RunForPluginBase(object));
    EXPECT_EQ(Dump(), before);
    Script(c.steps(ids) + "; ok");
    EXPECT_TRUE(starter.RunForPluginBase(object));
    EXPECT_NE(Dump(), before);
    c.check(StoredCabinet(cabinet));
  }
}

// The details box follows the display mode: nothing to detail in plan only.
TEST_F(CabinetDetailPanesTest, TheDetailsBoxIsOffInPlanOnly) {
  struct Case {
    int32_t mode;
    bool enabled;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.mode);
    FurnitureModel model(600, 720, 560);
    model.SetDisplayMode(c.mode);
    model.SetShow3DDetails(true);
    Built<CabinetSettingsDialogComponents> cabinet(model);
    bool enabled = !c.enabled, state = false, toggledEnabled = c.enabled;
    const TControlID mode = cabinet.DimensionView().DisplayModeID();
    const int32_t other = c.mode == 0 ? 1 : 0;
    Script("look; select " + Id(mode) + " " + std::to_string(other) + "; look; cancel",
           {[&](ydhost::UIDialog& d) {
              enabled = d.Find(CabinetGeneralDimensionView::kDetailsID)->enabled;
              state = d.Find(CabinetGeneralDimensionView::kDetailsID)->state;
            },
            [&](ydhost::UIDialog& d) { toggledEnabled = d.Find(CabinetGeneralDimensionView::kDetailsID)->enabled; }});
    cabinet.Run();
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_TRUE(state);
    EXPECT_EQ(toggledEnabled, other != 0);
  }
}

// The choice list is handed over whole; a picked partition's two entries
// replace it only once the partition rule has run after it.
TEST_F(CabinetDetailPanesTest, ThePartChoicesComeWholeBeforeThePartitionRule) {
  struct Recording : IFurnitureSettingsPartView {
    std::vector<size_t> sizes;
    void SelectChoice(int32_t) override {}
    void SetChoices(const TXStringArray& texts) override { sizes.push_back(texts.GetSize()); }
    void EnableChoices(bool) override {}
    void AddChoice(const TXString&) override {}
  };
  FurnitureModel model(900, 720, 560);
  model.SetColumnCount(2);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  Recording view;
  FurnitureSettingsPartPresenter& presenter = cabinet.PartPresenter();
  presenter.SetView(&view);
  cabinet.Selection().SelectCorpusElement(1);  // the partition
  presenter.FillChoices();
  EXPECT_EQ(view.sizes, std::vector<size_t>{3});
  view.sizes.clear();
  presenter.Refresh();
  ASSERT_FALSE(view.sizes.empty());
  EXPECT_EQ(view.sizes.back(), 2u);
}

// The full part pane: which depth fields the picked board's construction
// opens, and where a typed depth is kept, for every kind of pick.
TEST_F(CabinetDetailPanesTest, ThePartPanesDepthsFollowThePickedBoard) {
  struct Case {
    const char* name;
    std::function<void(SectionSelectionModel&)> pick;
    std::function<void(FurnitureModel&, int32_t kind)> construct;
    int32_t kind;
    bool front, back;
    std::function<std::pair<double, double>(FurnitureModel&)> stored;
  };
  auto side = [](int32_t s) {
    return [s](FurnitureModel& m, int32_t kind) { m.GetCorpusModel()->SetBoardKind(s, kind); };
  };
  auto sideDepths = [](int32_t s) {
    return [s](FurnitureModel& m) {
      return std::make_pair(m.GetCorpusModel()->GetFrontMemberWidth(s), m.GetCorpusModel()->GetBackMemberWidth(s));
    };
  };
  auto record = [](BoxAddress a) {
    return [a](FurnitureModel& m) {
      const SectionBoxBase* r = a.GetRow() == -1 ? static_cast<const SectionBoxBase*>(m.GetSectionModel()->GetColumn(a.GetColumn()))
                                                 : m.GetSectionModel()->GetBox(a);
      return std::make_pair(r->GetFrontBandWidth(), r->GetBackBandWidth());
    };
  };
  auto board = [](void (TopBottomShelfSelection::*set)()) {
    return [set](SectionSelectionModel& s) {
      TopBottomShelfSelection b;
      (b.*set)();
      s.SelectBoard(b);
    };
  };
  const Case cases[] = {
      {"left side, both members", [](SectionSelectionModel& s) { s.SelectCorpusElement(0); }, side(CorpusSideID::Left),
       3, true, true, sideDepths(CorpusSideID::Left)},
      {"right side, front member", [](SectionSelectionModel& s) { s.SelectCorpusElement(2); },
       side(CorpusSideID::Right), 4, true, false, sideDepths(CorpusSideID::Right)},
      {"top, back member", board(&TopBottomShelfSelection::SetTop), side(CorpusSideID::Top), 5, false, true,
       sideDepths(CorpusSideID::Top)},
      {"bottom, a plain board", board(&TopBottomShelfSelection::SetBottom), side(CorpusSideID::Bottom), 2, false, false,
       sideDepths(CorpusSideID::Bottom)},
      {"shelf board",
       [](SectionSelectionModel& s) {
         TopBottomShelfSelection b;
         b.SetShelf(BoxAddress(1, 0));
         s.SelectBoard(b);
       },
       [](FurnitureModel& m, int32_t kind) { StoreShelfConfiguration(m, BoxAddress(1, 0), kind); }, 3, true, true,
       record(BoxAddress(1, 0))},
      // A partition's depths are kept with the column left of it.
      {"partition", [](SectionSelectionModel& s) { s.SelectCorpusElement(1); },
       [](FurnitureModel& m, int32_t kind) { m.SetPartitionConfiguration(1, kind); }, 3, true, true,
       record(BoxAddress(0, -1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FurnitureModel model(900, 720, 560);
    model.SetColumnCount(2);
    model.SetBoxCount(1, 2);
    c.construct(model, c.kind);
    Built<CabinetSettingsDialogComponents> cabinet(model);
    auto* view = dynamic_cast<FurnitureSettingsPartView*>(&cabinet.PartView());
    ASSERT_NE(view, nullptr);
    const TControlID front = view->FrontDepthID(), back = view->BackDepthID();
    bool frontEnabled = !c.front, backEnabled = !c.back;
    // The user types only into the fields the construction opens.
    std::string steps = "look";
    if (c.front) steps += "; set " + Id(front) + " 70";
    if (c.back) steps += "; set " + Id(back) + " 95";
    Script(steps + "; ok",
           {[&](ydhost::UIDialog& d) {
             c.pick(cabinet.Selection());
             cabinet.PartPresenter().Refresh();
             frontEnabled = d.Find(front)->enabled;
             backEnabled = d.Find(back)->enabled;
           }});
    EXPECT_EQ(cabinet.Run(), 1);
    EXPECT_EQ(frontEnabled, c.front);
    EXPECT_EQ(backEnabled, c.back);
    // The typed values land in the picked board's record; an untouched
    // depth keeps its 120.
    const std::pair<double, double> stored = c.stored(model);
    EXPECT_NEAR(stored.first, c.front ? 70 : 120, 1e-9);
    EXPECT_NEAR(stored.second, c.back ? 95 : 120, 1e-9);
  }
}

// Both sides picked: one depth shown when they agree, an empty field when
// they differ.
TEST_F(CabinetDetailPanesTest, BothSidesPickedShowOneDepthOnlyWhenTheyAgree) {
  struct Case {
    double leftFront, rightFront;
    const char* shown;
  };
  for (const Case& c : {Case{80, 80, "80"}, Case{80, 81, ""}}) {
    SCOPED_TRACE(c.shown);
    FurnitureModel model(600, 720, 560);
    model.GetCorpusModel()->SetFrontMemberWidth(CorpusSideID::Left, c.leftFront);
    model.GetCorpusModel()->SetFrontMemberWidth(CorpusSideID::Right, c.rightFront);
    Built<CabinetSettingsDialogComponents> cabinet(model);
    auto* view = dynamic_cast<FurnitureSettingsPartView*>(&cabinet.PartView());
    ASSERT_NE(view, nullptr);
    std::string text = "unset", back = "unset";
    Script("look; cancel", {[&](ydhost::UIDialog& d) {
             cabinet.Selection().SelectCorpusElement(0);
             cabinet.Selection().CorpusElements().Selection().Add(1);
             cabinet.PartPresenter().Refresh();
             text = ydhost::ToUtf8(d.Find(view->FrontDepthID())->text);
             back = ydhost::ToUtf8(d.Find(view->BackDepthID())->text);
           }});
    cabinet.Run();
    if (*c.shown)
      EXPECT_NEAR(std::stod(text), std::stod(c.shown), 1e-9);
    else
      EXPECT_EQ(text, "");
    // The back depths agree (both 120).
    EXPECT_NEAR(std::stod(back), 120, 1e-9);
  }
}

// The two depth fields carry their own help texts (28 the front's, 29 the
// back's, of the section help table).
TEST_F(CabinetDetailPanesTest, TheDepthFieldsCarryTheirOwnHelpTexts) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  auto* view = dynamic_cast<FurnitureSettingsPartView*>(&cabinet.PartView());
  ASSERT_NE(view, nullptr);
  std::string front = "unset", back = "unset";
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           front = ydhost::ToUtf8(d.Find(view->FrontDepthID())->help);
           back = ydhost::ToUtf8(d.Find(view->BackDepthID())->help);
         }});
  cabinet.Run();
  EXPECT_EQ(front, StringResLoader::GetLoader(11041)->LoadString(28).GetStdString());
  EXPECT_EQ(back, StringResLoader::GetLoader(11041)->LoadString(29).GetStdString());
  EXPECT_NE(front, back);
}

// On a placed cabinet: the left side made of two members, their depths
// typed, OK: the side stands as two boards of those depths at the front and
// the rear; Cancel writes nothing.
TEST_F(CabinetDetailPanesTest, TheLeftSidesMembersReachThePlacedCabinet) {
  FurnitureModel scratch(600, 720, 560);
  Built<CabinetSettingsDialogComponents> probe(scratch);
  auto* view = dynamic_cast<FurnitureSettingsPartView*>(&probe.PartView());
  ASSERT_NE(view, nullptr);
  const std::string steps = "look; set " + Id(view->ChoicesID()) + " 2; set " + Id(view->FrontDepthID()) +
                            " 80; set " + Id(view->BackDepthID()) + " 90";
  const KDObjectHandle cabinet = PlaceCabinet();
  CabinetPluginObject object(cabinet);
  WatchedCabinetStarter starter;
  auto pickLeft = [&](ydhost::UIDialog&) {
    ASSERT_NE(starter.components, nullptr);
    starter.components->Selection().SelectCorpusElement(0);
    starter.components->PartPresenter().Refresh();
  };
  const std::string before = Dump();
  Script(steps + "; cancel", {pickLeft});
  EXPECT_FALSE(starter.RunForPluginBase(object));
  EXPECT_EQ(Dump(), before);
  Script(steps + "; ok", {pickLeft});
  EXPECT_TRUE(starter.RunForPluginBase(object));
  StoredCabinet stored(cabinet);
  EXPECT_EQ(stored.model.GetCorpusModel()->GetBoardKind(CorpusSideID::Left), CorpusBoardKind::FrontAndBackMembers);
  std::vector<std::pair<double, double>> leftBoards;
  for (const auto& p : stored.parts) {
    const Extent e = PartExtent(*p);
    if (e.maxX <= 20 + 1e-9) leftBoards.push_back({e.minY, e.maxY});
  }
  std::sort(leftBoards.begin(), leftBoards.end());
  ASSERT_EQ(leftBoards.size(), 2u);
  EXPECT_NEAR(leftBoards[0].first, 0, 1e-9);
  EXPECT_NEAR(leftBoards[0].second, 80, 1e-9);
  EXPECT_NEAR(leftBoards[1].first, 560 - 90, 1e-9);
  EXPECT_NEAR(leftBoards[1].second, 560, 1e-9);
}

namespace {

// Two columns with doors whose handles sit 30 and 40 from the side.
void TwoDoors(FurnitureModel& model) {
  model.SetColumnCount(2);
  SectionModel* section = model.GetSectionModel();
  for (int32_t c : {0, 1}) {
    SetFrontKind(section, c, 1);
    SetHandleName(section, c, TXString("Knob"));
    ResolveElement(section, c)->Handle().SetHorizontalInset(c == 0 ? 30 : 40);
  }
}

FurnitureSettingsFrontView* FullFrontView(FurnitureSettingsDialogComponents& c) {
  return dynamic_cast<FurnitureSettingsFrontView*>(&c.FrontView());
}

}  // namespace

// The cabinet's front pane over two picked doors: differing insets show an
// empty field, the inside option opens the distance, a distance the carcass
// cannot take is refused, typed values go to both fronts.
TEST_F(CabinetDetailPanesTest, TheFullFrontPaneEditsOptionsDistanceAndHandleValues) {
  FurnitureModel model(900, 720, 560);
  TwoDoors(model);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  FurnitureSettingsFrontView* view = FullFrontView(cabinet);
  ASSERT_NE(view, nullptr);
  struct {
    std::string xInset = "unset", rotation = "unset";
    bool distanceEnabled = true, gapEnabled = false, insetsEnabled = false;
  } first;
  struct {
    std::string distance = "unset";
    bool distanceEnabled = false;
  } refused;
  SectionModel* section = model.GetSectionModel();
  const double original = GetFrontDistance(section, 0);
  Script("look; set " + Id(view->Option2ID()) + " 1; set " + Id(view->DistanceID()) + " 700; look; set " +
             Id(view->DistanceID()) + " 10; set " + Id(view->XInsetID()) + " 25; set " + Id(view->RotationID()) +
             " 90; ok",
         {[&](ydhost::UIDialog& d) {
            cabinet.Selection().SetSelectedColumns({0, 1});
            cabinet.FrontPresenter().RefreshControls();
            first.xInset = ydhost::ToUtf8(d.Find(view->XInsetID())->text);
            first.rotation = ydhost::ToUtf8(d.Find(view->RotationID())->text);
            first.distanceEnabled = d.Find(view->DistanceID())->enabled;
            first.gapEnabled = d.Find(view->GapButtonID())->enabled;
            first.insetsEnabled = d.Find(view->XInsetID())->enabled && d.Find(view->YInsetID())->enabled &&
                                  d.Find(view->RotationID())->enabled;
          },
          [&](ydhost::UIDialog& d) {
            refused.distance = ydhost::ToUtf8(d.Find(view->DistanceID())->text);
            refused.distanceEnabled = d.Find(view->DistanceID())->enabled;
            EXPECT_NEAR(GetFrontDistance(section, 0), original, 1e-9);
          }});
  EXPECT_EQ(cabinet.Run(), 1);
  EXPECT_EQ(first.xInset, "");
  EXPECT_NEAR(std::stod(first.rotation), 0, 1e-9);
  EXPECT_FALSE(first.distanceEnabled);
  EXPECT_TRUE(first.gapEnabled);
  EXPECT_TRUE(first.insetsEnabled);
  EXPECT_TRUE(refused.distanceEnabled);
  EXPECT_NEAR(std::stod(refused.distance), original, 1e-9);
  for (int32_t c : {0, 1}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(GetFrontOption(section, c), 1);
    EXPECT_NEAR(GetFrontDistance(section, c), 10, 1e-9);
    EXPECT_NEAR(ResolveElement(section, c)->Handle().GetHorizontalInset(), 25, 1e-9);
    EXPECT_NEAR(ResolveElement(section, c)->Handle().GetRotation(), 90, 1e-9);
  }
}

namespace {

// The front-gap dialog answered by the test: what it was given, and the
// values it hands back.
class AnsweredGapPresenter : public CabinetSettingsFrontPresenter {
 public:
  using CabinetSettingsFrontPresenter::CabinetSettingsFrontPresenter;
  bool RunFrontGapDialog(FrontGap& gap, int32_t) override {
    given = gap;
    if (!confirm) return false;
    gap.SetTop(5);
    return true;
  }
  static inline FrontGap given;
  static inline bool confirm = true;
};

class AnsweredGapComponents : public CabinetSettingsDialogComponents {
 protected:
  std::unique_ptr<FurnitureSettingsFrontPresenter> CreateFrontPresenter(
      FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) override {
    return std::make_unique<AnsweredGapPresenter>(model, handles, groups, materialList);
  }
};

}  // namespace

// The front-gap button: the picked fronts' gaps merged (where they differ
// the dialog gets no value), the dialog's values laid over each front's own;
// Cancel in the dialog changes nothing.
TEST_F(CabinetDetailPanesTest, TheFrontGapButtonLaysTheDialogsValuesOverEachFront) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    FurnitureModel model(900, 720, 560);
    TwoDoors(model);
    SectionModel* section = model.GetSectionModel();
    ResolveElement(section, 0)->SetFrontGap(FrontGap(3, 3, 3, 3, 3, 1.5));
    ResolveElement(section, 1)->SetFrontGap(FrontGap(4, 3, 3, 3, 3, 1.5));
    AnsweredGapPresenter::confirm = confirm;
    Built<AnsweredGapComponents> cabinet(model);
    FurnitureSettingsFrontView* view = FullFrontView(cabinet);
    ASSERT_NE(view, nullptr);
    Script("look; click " + Id(view->GapButtonID()) + "; ok", {[&](ydhost::UIDialog&) {
             cabinet.Selection().SetSelectedColumns({0, 1});
             cabinet.FrontPresenter().RefreshControls();
           }});
    EXPECT_EQ(cabinet.Run(), 1);
    EXPECT_EQ(AnsweredGapPresenter::given.Left(), kUndefinedGap);
    EXPECT_EQ(AnsweredGapPresenter::given.Right(), 3);
    EXPECT_EQ(ResolveElement(section, 0)->GetFrontGap().Left(), 3);
    EXPECT_EQ(ResolveElement(section, 1)->GetFrontGap().Left(), 4);
    for (int32_t c : {0, 1}) EXPECT_EQ(ResolveElement(section, c)->GetFrontGap().Top(), confirm ? 5 : 3);
  }
}

// On a placed cabinet: a door's handle turned in the front pane reaches the
// cabinet's record on OK only.
TEST_F(CabinetDetailPanesTest, AHandleTurnedInTheFrontPaneReachesThePlacedCabinet) {
  FurnitureModel scratch(900, 720, 560);
  TwoDoors(scratch);
  Built<CabinetSettingsDialogComponents> probe(scratch);
  FurnitureSettingsFrontView* view = FullFrontView(probe);
  ASSERT_NE(view, nullptr);
  FurnitureModel model(900, 720, 560);
  TwoDoors(model);
  const KDObjectHandle cabinet = PlaceCabinetObject(model);
  CabinetPluginObject object(cabinet);
  WatchedCabinetStarter starter;
  auto pick = [&](ydhost::UIDialog&) {
    ASSERT_NE(starter.components, nullptr);
    starter.components->Selection().SetSelectedColumns({1});
    starter.components->FrontPresenter().RefreshControls();
  };
  const std::string steps = "look; set " + Id(view->RotationID()) + " 90";
  const std::string before = Dump();
  Script(steps + "; cancel", {pick});
  EXPECT_FALSE(starter.RunForPluginBase(object));
  EXPECT_EQ(Dump(), before);
  Script(steps + "; ok", {pick});
  EXPECT_TRUE(starter.RunForPluginBase(object));
  StoredCabinet stored(cabinet);
  const SectionModel* section = stored.model.GetSectionModel();
  EXPECT_NEAR(ResolveElement(section, 1)->Handle().GetRotation(), 90, 1e-9);
  EXPECT_NEAR(ResolveElement(section, 0)->Handle().GetRotation(), 0, 1e-9);
}

// An inside front may reach back to the back board, not beyond it.
TEST_F(CabinetDetailPanesTest, AFrontDistanceStopsAtTheBack) {
  FurnitureModel probe(900, 720, 560);
  TwoDoors(probe);
  const BackModel* back = probe.GetBackModel();
  ASSERT_TRUE(back->HasBack());
  const double limit = 560 - back->GetThickness() - back->GetSetback() -
                       MaxFrontThickness(PickedElements{{0, 1}, {}}, probe);
  ASSERT_GT(limit, 100);
  struct Case {
    double value;
    bool taken;
  };
  for (const Case& c : {Case{limit - 0.5, true}, Case{limit, true}, Case{limit + 0.5, false}}) {
    SCOPED_TRACE(c.value);
    FurnitureModel model(900, 720, 560);
    TwoDoors(model);
    const double original = GetFrontDistance(model.GetSectionModel(), 0);
    Built<CabinetSettingsDialogComponents> cabinet(model);
    Script("look; ok", {[&](ydhost::UIDialog&) {
             cabinet.Selection().SetSelectedColumns({0, 1});
             cabinet.FrontPresenter().SetDistance(c.value);
           }});
    EXPECT_EQ(cabinet.Run(), 1);
    for (int32_t col : {0, 1})
      EXPECT_NEAR(GetFrontDistance(model.GetSectionModel(), col), c.taken ? c.value : original, 1e-9);
  }
}

// Fronts without a handle have no insets or rotation to edit.
TEST_F(CabinetDetailPanesTest, FrontsWithoutAHandleLeaveTheHandleValuesOff) {
  FurnitureModel model(900, 720, 560);
  model.SetColumnCount(2);
  for (int32_t c : {0, 1}) SetFrontKind(model.GetSectionModel(), c, 1);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  FurnitureSettingsFrontView* view = FullFrontView(cabinet);
  ASSERT_NE(view, nullptr);
  bool anyEnabled = true;
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           cabinet.Selection().SetSelectedColumns({0, 1});
           cabinet.FrontPresenter().RefreshControls();
           anyEnabled = d.Find(view->XInsetID())->enabled || d.Find(view->YInsetID())->enabled ||
                        d.Find(view->RotationID())->enabled;
         }});
  cabinet.Run();
  EXPECT_FALSE(anyEnabled);
}

// Every control event of the front pane first commits the value typed into
// another field, a field's event that is not a change too: the width typed
// here is committed by the distance field's event, before the depth typed
// next would replace the pending edit.
TEST_F(CabinetDetailPanesTest, AFrontPaneEventCommitsTheValueTypedElsewhere) {
  FurnitureModel model(900, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  FurnitureSettingsFrontView* view = FullFrontView(cabinet);
  ASSERT_NE(view, nullptr);
  GeneralDimensionView& dims = cabinet.DimensionView();
  Script("set " + Id(dims.WidthID()) + " 750; event " + Id(view->DistanceID()) + " 1; set " + Id(dims.DepthID()) +
         " 500; event " + Id(dims.DepthID()) + " 1; ok");
  EXPECT_EQ(cabinet.Run(), 1);
  EXPECT_NEAR(model.GetWidth(), 750, 1e-9);
  EXPECT_NEAR(model.GetDepth(), 500, 1e-9);
}

// The cabinet offers five kinds: with picked fronts of different kinds its
// blank entry is the sixth (index 5), selected; choosing it is no kind (not
// two drawers) and changes no front.
TEST_F(CabinetDetailPanesTest, TheCabinetsBlankKindEntryChangesNoFront) {
  FurnitureModel model(900, 720, 560);
  TwoDoors(model);
  SectionModel* section = model.GetSectionModel();
  SetFrontKind(section, 1, 2);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  FurnitureSettingsFrontView* view = FullFrontView(cabinet);
  ASSERT_NE(view, nullptr);
  size_t choices = 0;
  int selected = -1;
  Script("look; set " + Id(view->KindID()) + " 5; ok", {[&](ydhost::UIDialog& d) {
           cabinet.Selection().SetSelectedColumns({0, 1});
           cabinet.FrontPresenter().RefreshControls();
           choices = d.Find(view->KindID())->choices.size();
           selected = d.Find(view->KindID())->SelectedChoice();
         }});
  EXPECT_EQ(cabinet.Run(), 1);
  EXPECT_EQ(choices, 6u);
  EXPECT_EQ(selected, 5);
  EXPECT_EQ(GetFrontKind(section, 0), 1);
  EXPECT_EQ(GetFrontKind(section, 1), 2);
}

// The view's operations on its own controls: focus with the text selected,
// show, identifiers; the shelf's view makes none of the cabinet's controls
// and answers 0 for their identifiers.
TEST_F(CabinetDetailPanesTest, TheFrontViewsFocusShowAndNameTheirControls) {
  FurnitureModel model(900, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  FurnitureSettingsFrontView* view = FullFrontView(cabinet);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DistanceControlId(), view->DistanceID());
  EXPECT_EQ(view->XInsetControlId(), view->XInsetID());
  EXPECT_EQ(view->YInsetControlId(), view->YInsetID());
  EXPECT_EQ(view->XInsetID(), view->KindID() + 10);  // fifteen consecutive identifiers
  int64_t focused = 0, focusedAfter = 0;
  bool gapVisible = true, distanceVisible = true, labelEnabled = true;
  std::string label;
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           view->FocusXInset();
           focused = d.values[ydhost::kFocusedControlValue];
           view->FocusRotation();
           focusedAfter = d.values[ydhost::kFocusedControlValue];
           view->ShowGapButton(false);
           view->ShowDistance(false);
           gapVisible = d.Find(view->GapButtonID())->visible;
           distanceVisible = d.Find(view->DistanceID())->visible;
           view->EnableRotationLabel(false);
           view->SetXInsetLabelText(TXString("Inset"));
           labelEnabled = d.Find(view->RotationID() - 1)->enabled;
           label = ydhost::ToUtf8(d.Find(view->XInsetID() - 1)->text);
         }});
  cabinet.Run();
  EXPECT_EQ(focused, view->XInsetID());
  EXPECT_EQ(focusedAfter, view->RotationID());
  EXPECT_FALSE(gapVisible);
  EXPECT_FALSE(distanceVisible);
  EXPECT_FALSE(labelEnabled);
  EXPECT_EQ(label, "Inset");

  FurnitureModel shelfModel(900, 720, 560);
  Built<ShelfSettingsDialogComponents> shelf(shelfModel);
  FurnitureSettingsFrontView& front = shelf.FrontView();
  EXPECT_EQ(front.DistanceControlId(), 0);
  EXPECT_EQ(front.XInsetControlId(), 0);
  EXPECT_EQ(front.YInsetControlId(), 0);
  bool made = true;
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           front.FocusXInset();  // nothing to focus
           made = d.Find(front.GapButtonID()) || d.Find(front.DistanceID()) || d.Find(front.XInsetID()) ||
                  d.Find(front.RotationID());
         }});
  shelf.Run();
  EXPECT_FALSE(made);
}

// The pane's texts (list 11005), help texts (list 11041), widths and edit
// types, control by control, on the full view and the shelf's view (which
// has no help texts, and no controls, of the cabinet's).
TEST_F(CabinetDetailPanesTest, TheFrontViewsTextsHelpTextsAndFields) {
  struct Row {
    TControlID offset;  // from the front-kind pull-down
    int16_t text, help, width, edit;
    bool shelf;
  };
  const Row rows[] = {
      {0, 0, 3, 42, 0, true},     // front-kind pull-down
      {1, 68, 27, 0, 0, false},   // front-gap button
      {2, 78, 30, 0, 0, false},   // option 1
      {3, 79, 31, 0, 0, false},   // option 2
      {4, 0, 32, 15, 3, false},   // distance field
      {5, 16, 0, -1, 0, true},    // handle label
      {6, 0, 4, 0, 0, true},      // handle thumbnails
      {7, 18, 0, -1, 0, true},    // position label
      {8, 0, 5, 15, 0, true},     // position pull-down
      {9, 59, 0, -1, 0, false},   // X-inset label
      {10, 0, 21, 15, 3, false},  // X-inset field
      {11, 60, 0, -1, 0, false},  // Y-inset label
      {12, 0, 22, 15, 3, false},  // Y-inset field
      {13, 66, 0, -1, 0, false},  // rotation label
      {14, 0, 23, 15, 2, false},  // rotation field
  };
  auto text = [](int16_t list, int16_t index) {
    return StringResLoader::GetLoader(uint16_t(list))->LoadString(index).GetStdString();
  };
  for (bool shelfView : {false, true}) {
    SCOPED_TRACE(shelfView ? "shelf" : "full");
    FurnitureModel model(900, 720, 560);
    std::unique_ptr<FurnitureSettingsDialogComponents> components;
    if (shelfView)
      components = std::make_unique<Built<ShelfSettingsDialogComponents>>(model);
    else
      components = std::make_unique<Built<CabinetSettingsDialogComponents>>(model);
    const TControlID kind = components->FrontView().KindID();
    std::vector<std::string> problems;
    Script("look; cancel", {[&](ydhost::UIDialog& d) {
             for (const Row& r : rows) {
               const ydhost::UIControl* c = d.Find(kind + r.offset);
               const std::string at = std::to_string(r.offset) + ": ";
               if (shelfView && !r.shelf) {
                 if (c) problems.push_back(at + "made");
                 continue;
               }
               if (!c) {
                 problems.push_back(at + "missing");
                 continue;
               }
               if (r.text && ydhost::ToUtf8(c->text) != text(11005, r.text)) problems.push_back(at + "text");
               if (ydhost::ToUtf8(c->help) != (r.help ? text(11041, r.help) : std::string())) problems.push_back(at + "help");
               if (r.width && c->widthChars != r.width) problems.push_back(at + "width");
               if (r.edit && c->editKind != r.edit) problems.push_back(at + "edit type");
             }
           }});
    components->Run();
    EXPECT_EQ(problems, std::vector<std::string>());
  }
}

// Where the back page's fields stand: each against the control it follows,
// with its indent and spacing.
TEST_F(CabinetDetailPanesTest, TheBackPagesFieldsStandWhereTheyBelong) {
  FurnitureModel model(600, 720, 560);
  Built<CabinetSettingsDialogComponents> cabinet(model);
  auto* details = dynamic_cast<BackDetailsView*>(cabinet.BackPageView().Child(1));
  auto* topBottom = dynamic_cast<BackDetailsDadoRabbetTopBottomView*>(cabinet.BackPageView().Child(2));
  auto* leftRight = dynamic_cast<BackDetailsDadoRabbetLeftRightView*>(cabinet.BackPageView().Child(3));
  ASSERT_TRUE(details && topBottom && leftRight);
  struct Place {
    TControlID control;
    ydhost::UIPlacement how;
    TControlID reference;
    int16_t indent, spacing;
  };
  // The IDs are drawn in field order: the left/right view's static text,
  // left picture, gap and depth, then the right ones; the details view's
  // three groups, picture, thickness, setback, groove width.
  const TControlID text = leftRight->LeftDepthID() - 3, leftPicture = leftRight->LeftDepthID() - 2;
  const TControlID rightPicture = leftRight->RightGapID() - 1, groupC = details->ThicknessID() - 2;
  const Place places[] = {
      {leftRight->LeftDepthID(), ydhost::UIPlacement::Below, text, 5, -5},
      {leftRight->LeftGapID(), ydhost::UIPlacement::Below, leftPicture, -1, 1},
      {leftRight->RightDepthID(), ydhost::UIPlacement::Right, leftRight->LeftDepthID(), 8, 0},
      {leftRight->RightGapID(), ydhost::UIPlacement::Below, rightPicture, -1, 1},
      {details->GrooveWidthID(), ydhost::UIPlacement::Below, groupC, 0, 6},
      {details->ThicknessID(), ydhost::UIPlacement::Below, details->SetbackID(), 0, 1},
      {topBottom->TopGapID(), ydhost::UIPlacement::Below, topBottom->TopDepthID(), 0, 0},
      {topBottom->BottomDepthID(), ydhost::UIPlacement::Below, topBottom->BottomGapID(), 0, 0},
      {topBottom->BottomGapID(), ydhost::UIPlacement::Right, topBottom->BottomGapID() - 1, -1, 8},
  };
  std::vector<std::string> wrong;
  Script("look; cancel", {[&](ydhost::UIDialog& d) {
           for (const Place& p : places) {
             const ydhost::UIControl* c = d.Find(p.control);
             if (!c || c->placement != p.how || c->reference != p.reference || c->indent != p.indent ||
                 c->spacing != p.spacing)
               wrong.push_back(std::to_string(p.control));
           }
         }});
  cabinet.Run();
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}
