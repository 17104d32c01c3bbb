// The cabinet's generation: which boards are reported to the NC service and
// with what record, the view-dependent cabinet notice, the recalculator's
// data-service notice and the reshape handles moving the displaced side's
// fittings.
#include <string>

#include "../source/cabinet/CabinetGeometryCreator.h"
#include "../source/cabinet/CabinetRecalculator.h"
#include "../source/cabinet/CabinetReshape3D.h"
#include "../source/cabinet/CabinetSlaveKeeper.h"
#include "CabinetPartFittings.h"
#include "CabinetPluginObject.h"
#include "CustomPartProcessor.h"
#include "ClassModel.h"
#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Companions.h"
#include "ydhost/Extensions.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;
namespace companions = ydhost::companions;

namespace {

class CabinetGenerationTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    DefineCabinetRecord();
  }
  // Storing a model writes its state on the object; a furniture model is
  // not copied, so the test's own model is stored.
  KDObjectHandle PlaceCabinet(FurnitureModel&& model) { return PlaceCabinet(model); }
  KDObjectHandle PlaceCabinet(FurnitureModel& model) {
    KDObjectHandle h = PlaceCabinetObject(model);
    ObjectWithID(h, TXString("{CAB00000-0000-0000-0000-000000000001}")).SaveIdentity();
    return h;
  }
  std::vector<std::string> CallsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : companions::Calls(host()))
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// A board of the given name, its solid built into the container.
struct Board : FurniturePart {
  Board(const TXString& name, int32_t id)
      : FurniturePart(PartShape(), EdgesConfiguration(), name, id, Material(19.0)) {}
  YDPolygon2D GetOutline() const override { return YDPolygon2D(); }
};

}  // namespace

TEST_F(CabinetGenerationTest, BoardsBuiltIntoAnObjectAreReportedWithTheirProgramsAndIdentities) {
  const KDObjectHandle cabinet = PlaceCabinet(FurnitureModel(600, 720, 560));
  YDFC::YDObjects::YDExtrudeObj inside(YDPolygon2D(), 0, 10), onLayer(YDPolygon2D(), 0, 10),
      offLayer(YDPolygon2D(), 0, 10);
  JD_AddObjectToContainer(gHostCallBack, inside.GetHandle(), cabinet);
  JD_AddObjectToContainer(gHostCallBack, onLayer.GetHandle(), gSDK->GetActiveLayer());
  // In a group of a group attached to the drawing's header, a board lies
  // on no layer, though its holder lies in something.
  const KDObjectHandle outer = JD_CreateGroup(gHostCallBack), holder = JD_CreateGroup(gHostCallBack);
  JD_AttachAuxObject(gHostCallBack, outer, JD_GetDocumentHeader(gHostCallBack));
  JD_AddObjectToContainer(gHostCallBack, holder, outer);
  JD_AddObjectToContainer(gHostCallBack, offLayer.GetHandle(), holder);
  ASSERT_EQ(offLayer.GetParentLayer(), nullptr);
  EXPECT_TRUE(CabinetGeometryCreator::Qualifies(inside.GetHandle()));
  EXPECT_TRUE(CabinetGeometryCreator::Qualifies(onLayer.GetHandle()));
  EXPECT_FALSE(CabinetGeometryCreator::Qualifies(offLayer.GetHandle()));
  EXPECT_FALSE(CabinetGeometryCreator::Qualifies(nullptr));
  const KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Cabinets"));
  const KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, group, definition);
  const KDObjectHandle marker = NewObjectOfType(3, group);  // any kind, inside a symbol definition
  EXPECT_TRUE(CabinetGeometryCreator::Qualifies(marker));

  FurnitureClassModel classes;
  CabinetPluginObject object(cabinet);
  CabinetGeometryCreator creator(classes, &object);
  CabinetNCProgramInfos infos;
  NCProgramInfo program;
  program.SetProgramText(2, TXString("DRILL-7"));
  infos.Infos()[TXString("Left Side")] = program;
  creator.SetNCProgramInfos(infos);
  PIOContainerPartsUUIDModel uuids;
  uuids.Map()[TXString("Left Side")] = TXString("{0000000A-0000-0000-0000-000000000000}");
  creator.SetPartUUIDs(uuids);
  creator.SetPartFlag(1);
  const PartDescription known = creator.DescriptionOf(Board(TXString("Left Side"), 4), Material(19.0));
  EXPECT_EQ(known.GetNCProgram().GetProgramText(2).GetStdString(), "DRILL-7");
  EXPECT_EQ(known.GetPartName().GetStdString(), "{0000000A-0000-0000-0000-000000000000}");
  EXPECT_EQ(known.GetPartKey().GetStdString(), "Left Side");
  EXPECT_TRUE(known.GetFlag());
  EXPECT_EQ(known.GetGroup().Value(), 4);
  const PartDescription unknown = creator.DescriptionOf(Board(TXString("Top Side"), 2), Material(19.0));
  EXPECT_TRUE(unknown.GetNCProgram().GetProgramText(2).IsEmpty());
  EXPECT_TRUE(unknown.GetPartName().IsEmpty());

  // With the NC service: the unique-name data first, then the report.
  companions::Enable(host(), "NCPartData");
  companions::Enable(host(), "PartNaming");
  Board board(TXString("Left Side"), 4);
  creator.ReportPart(board);
  const std::vector<std::string> calls = companions::Calls(host());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("PartNaming.8", 0), 0u);
  EXPECT_EQ(calls[1].rfind("NCPartData.3", 0), 0u);
  companions::Disable(host(), "NCPartData");
  companions::ClearCalls(host());
  creator.ReportPart(board);
  EXPECT_TRUE(companions::Calls(host()).empty());  // no NC service, no naming call either
}

TEST_F(CabinetGenerationTest, OnlyACabinetWithCutCornersIsToldToTheViewService) {
  companions::Enable(host(), "ViewDependentCabinets");
  FurnitureModel plain(600, 720, 560);
  FurnitureModel cut(600, 720, 560);
  cut.GetViewDependentDimensionsModel()->SetRX(120);
  cut.GetViewDependentDimensionsModel()->SetRY(80);
  const KDObjectHandle cabinet = PlaceCabinet(plain);
  FurnitureClassModel classes;
  CabinetPluginObject object(cabinet);
  CabinetGeometryCreator creator(classes, &object);
  creator.FinishGeometry(plain);
  EXPECT_TRUE(companions::Calls(host()).empty());
  creator.FinishGeometry(cut);
  EXPECT_EQ(CallsOf("ViewDependentCabinets.3").size(), 1u);
}

namespace {
struct WidthAtMost : ISizePairTest {
  double limit = 0;
  mutable std::vector<std::vector<double>> asked;
  bool Fits(double width, double height, int32_t a, int32_t b) const override {
    asked.push_back({width, height, double(a), double(b)});
    return width <= limit;
  }
};
}  // namespace

TEST_F(CabinetGenerationTest, TheShapeServiceHearsOfACabinetOnlyWhenItsSizeFits) {
  FurnitureModel model(600, 720, 560);
  CabinetPluginObject object(PlaceCabinet(model));
  WidthAtMost reference;
  reference.limit = 500;
  companions::Enable(host(), "ViewDependentCabinets");
  EXPECT_FALSE(object.NotifyShapeServiceIfFits(reference, 2, 7));
  ASSERT_EQ(reference.asked.size(), 1u);
  EXPECT_EQ(reference.asked[0], (std::vector<double>{600, 720, 2, 7}));
  EXPECT_TRUE(CallsOf("ViewDependentCabinets.3").empty());
  reference.limit = 600;
  EXPECT_TRUE(object.NotifyShapeServiceIfFits(reference, 0, 0));
  EXPECT_EQ(CallsOf("ViewDependentCabinets.3").size(), 1u);
  // The answer is the release's: a release that leaves no reference answers
  // false, though the service heard of the object.
  companions::SetAnswer(host(), "ViewDependentCabinets.2", "0");
  EXPECT_FALSE(object.NotifyShapeServiceIfFits(reference, 0, 0));
  EXPECT_EQ(CallsOf("ViewDependentCabinets.3").size(), 2u);
  companions::SetAnswer(host(), "ViewDependentCabinets.2", "3");
  EXPECT_TRUE(object.NotifyShapeServiceIfFits(reference, 0, 0));
  companions::Disable(host(), "ViewDependentCabinets");
  EXPECT_FALSE(object.NotifyShapeServiceIfFits(reference, 0, 0));
  EXPECT_FALSE(CabinetPluginObject().NotifyShapeServiceIfFits(reference, 0, 0));
}

TEST_F(CabinetGenerationTest, TheRecalculatorTellsTheDataServiceAndReportsEveryBoard) {
  companions::Enable(host(), "all");
  FurnitureModel model(600, 720, 560);
  model.SetDisplayMode(1);
  const KDObjectHandle cabinet = PlaceCabinet(model);
  CabinetPluginObject object(cabinet);
  CabinetRecalculator recalculator(object);
  companions::ClearCalls(host());
  DiscardPendingTracking();
  EXPECT_EQ(recalculator.Recalculate(), 0);
  const std::vector<std::string> notices = CallsOf("PartDataTracking.45");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("{CAB00000-0000-0000-0000-000000000001}"), std::string::npos);
  // The cabinet waits for the end-of-event tracking.
  ASSERT_NE(PendingTracking(), nullptr);
  EXPECT_EQ((*PendingTracking())[0].GetStdString(), "{CAB00000-0000-0000-0000-000000000001}");
  DiscardPendingTracking();
}

// The creator's part flag is the model's kind value, so every board record
// carries it to the NC service: the construction kind of the first carcass
// board as stored on the cabinet.
TEST_F(CabinetGenerationTest, TheRecalculatorHandsTheModelsKindValueToTheCreator) {
  for (int32_t kind : {0, 2, 3}) {
    SCOPED_TRACE(kind);
    FurnitureModel model(600, 720, 560);
    model.GetCorpusModel()->SetBoardKind(CorpusSideID::Left, kind);
    model.GetCorpusModel()->SetBoardKind(CorpusSideID::Right, 5);  // another board's kind is not the model's
    const KDObjectHandle cabinet = PlaceCabinet(model);
    CabinetPluginObject object(cabinet);
    CabinetRecalculator recalculator(object);
    EXPECT_EQ(recalculator.GetModel().GetKindValue(), kind);
    FurnitureClassModel classes;
    CabinetGeometryCreator creator(classes, &object);
    recalculator.ConfigureCreator(creator);
    EXPECT_EQ(creator.GetPartFlag(), kind);
    EXPECT_EQ(creator.DescriptionOf(Board(TXString("Left Side"), 4), Material(19.0)).GetFlag(), kind != 0);
  }
}

// The NC programs and part identities are those the object held when the
// recalculator was built.
TEST_F(CabinetGenerationTest, TheRecalculatorReadsTheNCProgramsAndIdentitiesWhenItIsBuilt) {
  const KDObjectHandle cabinet = PlaceCabinet(FurnitureModel(600, 720, 560));
  CabinetNCProgramInfos infos;
  infos.Infos()[TXString("Left Side")].SetProgramText(1, TXString("LS-1"));
  infos.SaveToObject(cabinet);
  PIOContainerPartsUUIDModel uuids;
  uuids.Map()[TXString("Left Side")] = TXString("{0000000A-0000-0000-0000-000000000001}");
  uuids.SaveToObject(cabinet);
  CabinetPluginObject object(cabinet);
  CabinetRecalculator recalculator(object);
  CabinetNCProgramInfos().RemoveAllFromObject(cabinet);
  PIOContainerPartsUUIDModel().RemoveAllFromObject(cabinet);
  FurnitureClassModel classes;
  CabinetGeometryCreator creator(classes, &object);
  recalculator.ConfigureCreator(creator);
  CabinetNCProgramInfos given = creator.GetNCProgramInfos();
  ASSERT_EQ(given.Infos().size(), 1u);
  EXPECT_EQ(given.Infos()[TXString("Left Side")].GetProgramText(1).GetStdString(), "LS-1");
  EXPECT_EQ(creator.GetPartUUIDs().ValueOfKey(TXString("Left Side")).GetStdString(),
            "{0000000A-0000-0000-0000-000000000001}");
}

TEST_F(CabinetGenerationTest, EveryBoardBuiltIntoTheCabinetReachesTheNCService) {
  // A board qualifies when the container holding it is the cabinet: the
  // host holds what a regeneration makes inside the regenerated object as
  // it is made. The host regenerates the cabinet as one of its own types.
  ydhost::Extensions::Of(host()).builtInTypes[ydhost::FoldCase(u"RJ Cabinet")] = [](KDObjectHandle h) {
    CabinetPluginObject regenerated(h);
    return CabinetRecalculator(regenerated).Recalculate();
  };
  companions::Enable(host(), "all");
  FurnitureModel model(600, 720, 560);
  model.SetDisplayMode(1);
  const KDObjectHandle cabinet = PlaceCabinet(model);
  companions::ClearCalls(host());
  EXPECT_EQ(ydhost::Extensions::Of(host()).Recalculate(cabinet), 0);
  size_t boards = 0;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(cabinet); m; m = gSDK->GetNextObject(m))
    boards += YDFC::YDObjects::YDObject(m).GetType() == 24;
  EXPECT_GT(boards, 0u);
  EXPECT_EQ(CallsOf("NCPartData.3").size(), boards);
  DiscardPendingTracking();
}

TEST_F(CabinetGenerationTest, TheWidthHandleMovesTheRightSidesFittings) {
  // The registry names the sides through the name store; without it every
  // name would be empty and no side could be told from another.
  companions::Enable(host(), "RecordNameStore");
  const KDObjectHandle cabinet = PlaceCabinet(FurnitureModel(600, 720, 560));
  FurnitureModelHolder holder;
  const IPartIDRegistry& registry = *holder.Load(cabinet)->GetPartIDRegistry();
  const KDObjectHandle stile = NewObjectOfType(11), left = NewObjectOfType(11), back = NewObjectOfType(11);
  CabinetSlaveKeeper keeper(cabinet);
  keeper.AppendStored({CabinetSlaveObject(stile, RightPartNames(registry)[1]),
                       CabinetSlaveObject(left, LeftPartNames(registry)[0]),
                       CabinetSlaveObject(back, BackPartNames(registry)[0])});
  keeper.SaveStored(cabinet);
  CabinetReshape3DPresenter presenter;
  EXPECT_EQ(presenter.GetWidthParameterName().GetStdString(), "Width");
  EXPECT_EQ(presenter.GetHeightParameterName().GetStdString(), "Height");
  EXPECT_EQ(presenter.GetDepthParameterName().GetStdString(), "Depth");
  presenter.OnParameterChanged(cabinet, TXString("WIDTH"), 100);  // any letter case
  EXPECT_EQ(RJObjectWithMatrix(stile).GetMatrix().GetOffset(), YDPoint3D(100, 0, 0));
  EXPECT_EQ(RJObjectWithMatrix(left).GetMatrix().GetOffset(), YDPoint3D(0, 0, 0));
  presenter.OnParameterChanged(cabinet, TXString("Depth"), -20);
  EXPECT_EQ(RJObjectWithMatrix(back).GetMatrix().GetOffset(), YDPoint3D(0, -20, 0));
  presenter.OnParameterChanged(cabinet, TXString("Plinth"), 30);  // no handle: nothing
  EXPECT_EQ(RJObjectWithMatrix(back).GetMatrix().GetOffset(), YDPoint3D(0, -20, 0));

  const struct {
    const char* name;
    YDPoint3D move;
  } cases[] = {{"Width", {7, 0, 0}}, {"height", {0, 0, 7}}, {"Depth", {0, 7, 0}}, {"Other", {0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(MoveVectorForHandle(presenter, TXString(c.name), 7), c.move) << c.name;
}

// A preview object made in the drawing runs the after-create hook once, with
// the model already written into it; a copy runs the hook once, before it
// takes the other object's values. The hook hands the new object's parts to
// the custom-part data service each time.
TEST_F(CabinetGenerationTest, TheAfterCreateHookEndsACreationAndStartsACopy) {
  const TXString kind("RJ Slim Cabinet For Preview");
  YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(kind, 0),
                                            YDFC::YDObjects::kRecordKindOrdinary);
  format.AddFieldReal(TXString("Width"), 600);
  format.AddFieldReal(TXString("Height"), 720);
  format.AddFieldReal(TXString("Depth"), 560);
  ydhost::Extensions::Of(host()).builtInTypes[ydhost::FoldCase(u"RJ Slim Cabinet For Preview")] =
      [](KDObjectHandle) { return 0; };
  struct Watched : SlimCabinetPluginObject {
    using SlimCabinetPluginObject::SlimCabinetPluginObject;
    std::vector<double> widths;  // the object's width each time the hook ran
    void AfterCreate() override {
      widths.push_back(GetObjectHandle() ? GetWidth() : -1);
      SlimCabinetPluginObject::AfterCreate();
    }
  };
  companions::Enable(host(), "CustomPartData");
  Watched made;
  FurnitureModel model(650, 700, 500);
  ASSERT_TRUE(made.CreateInDrawing(model, WorldPt{0, 0}));
  ASSERT_NE(made.GetObjectHandle(), nullptr);
  EXPECT_EQ(made.widths, std::vector<double>{650});
  EXPECT_EQ(CallsOf("CustomPartData.4").size(), 1u);

  Watched copy(YDParametricObj(kind, YDFC::Math::YDPoint2D(0, 0), 0).GetHandle());
  copy.CopyFrom(made);
  EXPECT_EQ(copy.widths, std::vector<double>{600});
  EXPECT_NEAR(copy.GetWidth(), 650, 1e-9);
  EXPECT_NEAR(copy.GetHeight(), 700, 1e-9);
  EXPECT_NEAR(copy.GetDepth(), 500, 1e-9);
  EXPECT_EQ(CallsOf("CustomPartData.4").size(), 2u);

  // A kind the host cannot place leaves the wrapper unbound and runs no hook.
  ydhost::Extensions::Of(host()).builtInTypes.erase(ydhost::FoldCase(u"RJ Slim Cabinet For Preview"));
  Watched notMade;
  EXPECT_FALSE(notMade.CreateInDrawing(model, WorldPt{0, 0}));
  EXPECT_EQ(notMade.GetObjectHandle(), nullptr);
  EXPECT_TRUE(notMade.widths.empty());
}
