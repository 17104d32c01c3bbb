// The cabinet services as another module calls them: each runs under the
// call-back it was made with and hands the caller's back on return; the
// tracker's texts and tracking calls, the reader's answers from the bound
// cabinet's model, and the surfaces taken to drawing coordinates.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "../source/cabinet/CabinetServices.h"
#include "BackModel.h"
#include "SectionModel.h"
#include "CabinetPluginObject.h"
#include "CustomPartProcessor.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {

KDObjectHandles H(std::vector<KDObjectHandle> handles) { return KDObjectHandles(handles); }

// The call-back of the calling module: every routine it looks up is
// counted, then looked up as the host would.
int gCallerLookups = 0;
HostRoutineLookup gRealLookup = nullptr;
void* CallerLookup(int32_t selector) {
  ++gCallerLookups;
  return gRealLookup ? gRealLookup(selector) : nullptr;
}

class CabinetServicesTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    for (const char* kind : {kCabinetName, kCustomPartName, "RJ KX Shelf"}) {
      YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(kind), 0),
                                                YDFC::YDObjects::kRecordKindOrdinary);
      format.AddFieldReal(TXString("Width"), 600);
      format.AddFieldReal(TXString("Height"), 720);
      format.AddFieldReal(TXString("Depth"), 560);
    }
    own = gHostCallBack;
    gRealLookup = own->lookup;
    caller.lookup = &CallerLookup;
  }
  KDObjectHandle Place(const char* kind, KDObjectHandle container = nullptr, int id = 0) {
    KDObjectHandle h = YDParametricObj(TXString(kind), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    if (id) ObjectWithID(h, Id(id)).SaveIdentity();
    return h;
  }
  static TXString Id(int n) {
    char text[64];
    std::snprintf(text, sizeof text, "{CAB00000-0000-0000-0000-%012d}", n);
    return TXString(text);
  }
  // A cabinet with a stored model of that size.
  KDObjectHandle PlaceCabinet(double w, double h, double d, int id = 1) {
    KDObjectHandle cabinet = Place(kCabinetName, nullptr, id);
    CabinetPluginObject object(cabinet);
    FurnitureModel model(w, h, d);
    model.SaveToObject(object);
    return cabinet;
  }
  // Calls into the module as the second module makes them: its call-back is
  // the current one; afterwards it must be again.
  template <class Fn>
  void FromSecondModule(Fn fn) {
    gHostCallBack = &caller;
    gCallerLookups = 0;
    host().Log().Clear();
    fn();
    EXPECT_EQ(gHostCallBack, &caller) << "the caller's call-back is back";
    EXPECT_EQ(gCallerLookups, 0) << "no host routine went through the caller's call-back";
    gHostCallBack = own;
  }
  size_t CountOf(const std::string& module) {
    size_t n = 0;
    for (const ydhost::CallRecord& r : host().Log().Records()) n += r.module == module && r.channel == "routine";
    return n;
  }
  size_t RoutineCallsOfModule(const std::string& module) { return CountOf(module); }
  std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : companions::Calls(host()))
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  CallBackBlock* own = nullptr;
  CallBackBlock caller{};
};

}  // namespace

TEST_F(CabinetServicesTest, TheTrackerAnswersTextsAndTracksUnderItsOwnCallBack) {
  companions::Enable(host(), "all");
  companions::SetAnswer(host(), "CabinetNotification.12", "true");
  companions::SetAnswer(host(), "CustomPartDataTexts.3.1", "first part");
  companions::SetAnswer(host(), "CustomPartDataTexts.3.2", "second part");
  KDObjectHandle cabinet = Place(kCabinetName, nullptr, 7);
  KDObjectHandle second = Place(kCabinetName, nullptr, 8);
  KDObjectHandle partA = Place(kCustomPartName, cabinet);
  KDObjectHandle partB = Place(kCustomPartName, cabinet);
  CCabinetDataTracker tracker(own);

  FromSecondModule([&] {
    TXString text;
    EXPECT_EQ(tracker.GetTrackingText(H({cabinet, second}), text), 0);
    EXPECT_EQ(text.GetStdString(), Id(7).GetStdString());
    TXString none;
    tracker.GetTrackingText(H({}), none);
    EXPECT_TRUE(none.IsEmpty());
  });

  companions::ClearCalls(host());
  FromSecondModule([&] {
    TXStringArray texts;
    tracker.GetTrackingTexts(H({cabinet, second}), texts);
    ASSERT_EQ(texts.GetSize(), 2u);
    EXPECT_EQ(texts[1].GetStdString(), Id(8).GetStdString());
  });
  // Each of the cabinets' custom parts hears the texts once.
  EXPECT_EQ(CallsStartingWith("CustomPartDataTexts.4").size(), 2u);

  companions::ClearCalls(host());
  FromSecondModule([&] {
    TXStringArray texts;
    tracker.GetCustomPartTexts(cabinet, texts);
    ASSERT_EQ(texts.GetSize(), 2u);  // one per distinct part, in order
    EXPECT_EQ(texts[0].GetStdString(), "first part");
    EXPECT_EQ(texts[1].GetStdString(), "second part");
  });
  (void)partA, (void)partB;

  // Tracking on: the batch starts (9) before the records are written.
  companions::ClearCalls(host());
  FromSecondModule([&] { EXPECT_EQ(tracker.TrackOne(cabinet), 0); });
  std::vector<std::string> calls = companions::Calls(host());
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].rfind("CabinetNotification.12", 0), 0u);
  EXPECT_EQ(calls[1].rfind("CabinetNotification.9", 0), 0u);
  EXPECT_FALSE(CallsStartingWith("PartDataTracking.28").empty());
  EXPECT_EQ(calls.back().rfind("CustomPartData.3", 0), 0u);
  EXPECT_GT(RoutineCallsOfModule("shelving"), 0u);

  // Tracking off: no batch, no records; the custom parts are still handed on.
  companions::SetAnswer(host(), "CabinetNotification.12", "false");
  companions::ClearCalls(host());
  host().Log().Clear();
  tracker.Track(H({cabinet}));
  EXPECT_TRUE(CallsStartingWith("CabinetNotification.9").empty());
  EXPECT_TRUE(CallsStartingWith("PartDataTracking").empty());
  EXPECT_EQ(CallsStartingWith("CustomPartData.3").size(), 1u);
  // A custom-part processor collects the parts: its two services are asked
  // for once, before the part service receives the collection.
  std::vector<std::string> queries;
  for (const ydhost::CallRecord& r : host().Log().Records())
    if (r.channel == "ops" && r.name.rfind("QueryInterface ", 0) == 0) queries.push_back(r.name.substr(15));
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "ICustomParts"), 1);
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "ICustomPartLists"), 1);
  const auto lists = std::find(queries.begin(), queries.end(), "ICustomPartLists");
  EXPECT_LT(lists - queries.begin(), std::find(queries.begin(), queries.end(), "ICustomPartData") - queries.begin());

  DiscardPendingTracking();
  FromSecondModule([&] { tracker.MarkForTracking(cabinet); });
  ASSERT_NE(PendingTracking(), nullptr);
  EXPECT_EQ((*PendingTracking())[0].GetStdString(), Id(7).GetStdString());
  DiscardPendingTracking();
}

TEST_F(CabinetServicesTest, WithoutTheServicesTheTrackerWritesNothingAndStillAnswers) {
  KDObjectHandle cabinet = Place(kCabinetName, nullptr, 3);
  Place(kCustomPartName, cabinet);
  CCabinetDataTracker tracker(own);
  TXStringArray texts;
  EXPECT_EQ(tracker.GetCustomPartTexts(cabinet, texts), 0);
  EXPECT_EQ(texts.GetSize(), 0u);
  EXPECT_EQ(tracker.Track(H({cabinet, nullptr})), 0);
  EXPECT_TRUE(companions::Calls(host()).empty());
  EXPECT_EQ(tracker.AddRef(), 1u);
  EXPECT_EQ(tracker.Release(), 0u);
  EXPECT_EQ(tracker.Release(), 0u);
}

TEST_F(CabinetServicesTest, TheReaderAnswersFromTheBoundCabinetsModel) {
  KDObjectHandle cabinet = Place(kCabinetName, nullptr, 1);
  {
    CabinetPluginObject object(cabinet);
    FurnitureModel model(800, 700, 500);
    ViewDependentDimensionsModel* view = model.GetViewDependentDimensionsModel();
    ASSERT_NE(view, nullptr);
    view->SetMode(0);
    view->SetLX(30), view->SetLY(40), view->SetRX(200), view->SetRY(150);
    BackModel* back = model.GetBackModel();
    ASSERT_NE(back, nullptr);
    back->SetKind(BackKind::Dado);
    back->SetDepth(0, 7), back->SetDepth(1, 9);
    model.SaveToObject(object);
  }
  KDObjectHandle part = Place(kCustomPartName, cabinet);
  CCabinetReader reader(own);
  FromSecondModule([&] {
    reader.Bind(cabinet);
    EXPECT_EQ(reader.GetLeftCut(), YDPoint2D(30, 40));
    EXPECT_EQ(reader.GetRightCut(), YDPoint2D(200, 150));
    // Width, depth, height: the order of the answer, not of the parameters.
    EXPECT_EQ(reader.GetDimensions(), YDPoint3D(800, 500, 700));
    EXPECT_DOUBLE_EQ(reader.GetModelWidth(), 800);
    EXPECT_DOUBLE_EQ(reader.GetModelDepth(), 500);
    YDPolygon2D outline;
    reader.GetOutline(outline);
    const YDRectangle2D box = CorpusSpace::Bounds(outline);
    EXPECT_DOUBLE_EQ(box.GetRight() - box.GetLeft(), 800);
    EXPECT_DOUBLE_EQ(box.GetTop(), 500);
    KDObjectHandles parts;
    reader.GetCustomParts(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], part);
    // The front view: the plan stood up about x.
    const Path2DGeometry side = reader.GetSideOutlineGeometry();
    EXPECT_NEAR(side.GetMatrix().GetVVector().z, 1, 1e-12);
    EXPECT_EQ(side.GetPath().GetVertexCount(), outline.GetVertexCount());
    // The corpus materials as their details, and the model's kind.
    const CorpusModel* corpus = reader.GetModel()->GetCorpusModel();
    ASSERT_NE(corpus, nullptr);
    for (int32_t i : {0, 1}) EXPECT_TRUE(reader.GetCorpusMaterial(i) == corpus->GetBoardMaterial(i).Details()) << i;
    EXPECT_EQ(reader.GetModelKind(), reader.GetModel()->GetKindValue());
    // The groove depths as the active detail answers them.
    EXPECT_DOUBLE_EQ(reader.GetBackDetailDepthLeft(), 7);
    EXPECT_DOUBLE_EQ(reader.GetBackDetailDepthRight(), 9);
  });
  // Rebinding to another object drops the first model.
  KDObjectHandle shelf = PlaceCabinet(1200, 2000, 400, 2);
  reader.Bind(shelf);
  EXPECT_DOUBLE_EQ(reader.GetModelWidth(), 1200);
  EXPECT_EQ(reader.GetLeftCut(), YDPoint2D(0, 0));
  // A fresh model's view is the front one: the plan stood up.
  EXPECT_EQ(reader.GetSideOutlineGeometry().GetPath().GetVertexCount(), 5u);
  reader.Bind(nullptr);
  EXPECT_EQ(reader.GetModel(), nullptr);
  EXPECT_DOUBLE_EQ(reader.GetModelWidth(), 0);
}

TEST_F(CabinetServicesTest, SurfacesLandWhereTheCabinetStands) {
  KDObjectHandle cabinet = PlaceCabinet(600, 720, 560);
  RJTransformMatrix placement;
  placement.RotateWorldZ(30);
  placement.SetOffset(YDPoint3D(1000, 500, 0));
  RJObjectWithMatrix(cabinet).SetMatrix(placement);
  FurnitureModelHolder holder;
  const FurnitureModel* model = holder.Load(cabinet);
  ASSERT_NE(model, nullptr);
  const SurfaceList local = ModelSurfaces(*model);
  ASSERT_EQ(local.size(), 5u);
  const CorpusSpace space = model->GetCorpusSpaceAbovePlinth();

  CCabinetSurfaces service(own);
  SurfaceList world;
  FromSecondModule([&] { EXPECT_EQ(service.GetSurfaces(cabinet, world), 0); });
  ASSERT_EQ(world.size(), 5u);
  const glm::dmat4 turn =
      glm::rotate(glm::translate(glm::dmat4(1), glm::dvec3(1000, 500, 0)), glm::radians(30.0), glm::dvec3(0, 0, 1));
  auto expectAt = [&](const YDPoint3D& got, const glm::dvec3& local) {
    const glm::dvec4 w = turn * glm::dvec4(local, 1);
    EXPECT_NEAR(got.x, w.x, 1e-9);
    EXPECT_NEAR(got.y, w.y, 1e-9);
    EXPECT_NEAR(got.z, w.z, 1e-9);
  };
  // The left side's inner face: at the inner left, from the front to the
  // usable depth, from the inner bottom to the inner top; facing +x turned.
  const YDPolygon3D left = world[0].GetPlacedOutline();
  expectAt(left.GetVertexAt(0), {space.InnerLeft(), 0, space.InnerBottom()});
  expectAt(left.GetVertexAt(2), {space.InnerLeft(), space.UsableDepth(), space.InnerTop()});
  const glm::dvec4 n = turn * glm::dvec4(1, 0, 0, 0);
  EXPECT_NEAR(world[0].GetNormal().x, n.x, 1e-12);
  EXPECT_NEAR(world[0].GetNormal().y, n.y, 1e-12);
  // The right face looks back at the left one, the top's at the bottom's.
  EXPECT_TRUE(world[1].NormalsOpposite(world[0]) || std::abs(world[1].GetNormal().x + world[0].GetNormal().x) < 1e-12);
  EXPECT_NEAR(world[3].GetNormal().z, -1, 1e-12);
  expectAt(world[2].GetPlacedOutline().GetVertexAt(1), {space.InnerRight(), 0, space.InnerBottom()});

  SurfacePairList pairs;
  service.GetSurfacePairs(cabinet, pairs);
  ASSERT_EQ(pairs.size(), 2u);
  SurfaceList sides;
  service.GetSideSurfaces(cabinet, sides);
  ASSERT_EQ(sides.size(), 2u);
  expectAt(sides[1].GetPlacedOutline().GetVertexAt(0), {600, 0, 0});
  expectAt(sides[0].GetPlacedOutline().GetVertexAt(0), {0, 0, 0});

  // Another kind of object: the list is left as it was.
  KDObjectHandle shelf = Place("RJ KX Shelf");
  SurfaceList untouched{local[0]};
  service.GetSurfaces(shelf, untouched);
  EXPECT_EQ(untouched.size(), 1u);
}

// The reader's section, front gap, back and corpus answers: the front gap of
// a column is that of its first box with a front, the column's own without
// one; the back's offset is its setback, 0 once the cabinet has no back.
TEST_F(CabinetServicesTest, TheReaderAnswersTheSectionFrontGapBackAndCorpusValues) {
  KDObjectHandle cabinet = Place(kCabinetName, nullptr, 1);
  auto store = [&](bool withBack) {
    CabinetPluginObject object(cabinet);
    FurnitureModel model(900, 720, 560);
    model.SetColumnCount(2);
    SectionModel* section = model.GetSectionModel();
    section->SetColumnWidth(0, 400);
    section->SetColumnFrontKind(0, 0);
    section->GetColumn(0)->SetFrontGap(FrontGap(3, 0));
    section->SetColumnFrontKind(1, 0);
    section->SetBoxCount(1, 2);
    for (int32_t row : {0, 1}) section->GetElement(BoxAddress(1, row))->SetFrontKind(0);
    section->GetElement(BoxAddress(1, 1))->SetFrontKind(1);
    section->GetElement(BoxAddress(1, 1))->SetFrontGap(FrontGap(5, 0));
    BackModel* back = model.GetBackModel();
    back->SetHasBack(withBack);
    back->SetSetback(12);
    back->SetGap(3, 2.5);
    back->SetGap(0, 1.5);
    model.SaveToObject(object);
  };
  store(true);
  CCabinetReader reader(own);
  FromSecondModule([&] {
    reader.Bind(cabinet);
    const SectionModel* section = reader.GetModel()->GetSectionModel();
    ASSERT_NE(section, nullptr);
    EXPECT_NEAR(reader.GetSectionValue(), section->GetColumnWidth(0) + section->GetColumnWidth(1), 1e-9);
    EXPECT_GT(reader.GetSectionValue(), section->GetColumnWidth(0));
    // The gaps stored above are not kept: the model read back holds the
    // reset gaps, 5 at the outer edges and 2.5 at the inner joints. The
    // first column has no box front and answers its own gap; the last
    // answers that of its upper box, whose bottom joint is inner.
    const FrontGap first = reader.GetFirstColumnFrontGap(), last = reader.GetLastColumnFrontGap();
    EXPECT_DOUBLE_EQ(first.Left(), 5);
    EXPECT_DOUBLE_EQ(first.Right(), 2.5);
    EXPECT_DOUBLE_EQ(first.Bottom(), 5);
    EXPECT_DOUBLE_EQ(last.Left(), 2.5);
    EXPECT_DOUBLE_EQ(last.Right(), 5);
    EXPECT_DOUBLE_EQ(last.Bottom(), 2.5);
    EXPECT_DOUBLE_EQ(last.Top(), 5);
    EXPECT_TRUE(reader.GetBackKindFlag());
    EXPECT_EQ(reader.GetBackKind(), reader.GetModel()->GetBackModel()->GetKind());
    EXPECT_DOUBLE_EQ(reader.GetBackOffset(), 12);
    EXPECT_DOUBLE_EQ(reader.GetBackGap(3), 2.5);
    // The first and the last side, and none past them.
    EXPECT_DOUBLE_EQ(reader.GetBackGap(0), 1.5);
    EXPECT_DOUBLE_EQ(reader.GetBackGap(4), 0);
    EXPECT_DOUBLE_EQ(reader.GetBackGap(-1), 0);
    EXPECT_DOUBLE_EQ(reader.GetCorpusSideValue(4), 0);
    EXPECT_DOUBLE_EQ(reader.GetCorpusSideValue(-1), 0);
    const CorpusModel* corpus = reader.GetModel()->GetCorpusModel();
    for (int32_t side : {CorpusSideID::Left, CorpusSideID::Right, CorpusSideID::Top, CorpusSideID::Bottom})
      EXPECT_DOUBLE_EQ(reader.GetCorpusSideValue(side), corpus->GetSideThickness(side)) << side;
  });
  store(false);
  reader.Bind(cabinet);
  EXPECT_FALSE(reader.GetBackKindFlag());
  EXPECT_DOUBLE_EQ(reader.GetBackOffset(), 0);
  reader.Bind(nullptr);
  EXPECT_DOUBLE_EQ(reader.GetSectionValue(), 0);
}
