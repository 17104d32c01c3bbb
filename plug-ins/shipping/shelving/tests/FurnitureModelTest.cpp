// The furniture model: its dimensions and the corpus height, the sub-model
// actions under keep flags, persistence and partial reloads, the resizers,
// the removal of fronts that no longer fit, the validation copy and the
// construction-group attributes.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ModelSupport.h"
#include "Resizers.h"
#include "ShelvingFixture.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

class FurnitureModelTest : public ShelvingTest {};

// A plug-in object over a locus: dimensions kept here, data on the locus.
class LocusObject : public IFurniturePluginObject {
 public:
  explicit LocusObject(KDObjectHandle h) : fHandle(h) {}
  double GetHeight() const override { return h; }
  void SetHeight(double v) override { h = v; }
  double GetWidth() const override { return w; }
  void SetWidth(double v) override { w = v; }
  double GetDepth() const override { return d; }
  void SetDepth(double v) override { d = v; }
  void SetShow3DDetails(bool) override {}
  bool GetShow3DDetails() const override { return false; }
  KDObjectHandle GetObjectHandle() const override { return fHandle; }
  TXString GetClassName() const override { return TXString(); }
  void SetClassName(const TXString&) override {}
  std::unique_ptr<ClassModel> CreateClassModel() const override { return std::make_unique<FurnitureClassModel>(); }
  bool IsParametricFormat() const override { return false; }
  double w = 1200, h = 2000, d = 400;

 private:
  KDObjectHandle fHandle;
};

void Grid(FurnitureModel& m, int columns, int boxes) {
  SectionModel& s = *m.GetSectionModel();
  s.SetColumnCount(columns);
  s.SetAllColumnWidths(m.GetWidth() / columns);
  for (int c = 0; c < columns; ++c) {
    s.SetBoxCount(c, boxes);
    s.SetColumnBoxHeights(c, m.GetCorpusHeight() / boxes);
  }
}

TEST_F(FurnitureModelTest, AModelCannotBeCopied) {
  FurnitureModel model(600, 1800, 400);
  try {
    FurnitureModel copy(model);
    FAIL() << "copied";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Can't copy a FurnitureModel");
  }
  FurnitureModel other(1, 1, 1);
  EXPECT_THROW(other = model, std::logic_error);
}

TEST_F(FurnitureModelTest, PlinthAndScribeLowerTheCorpusButNotTheOuterHeight) {
  FurnitureModel model(600, 1800, 400);
  EXPECT_EQ(model.GetSubModels().size(), 8u);
  EXPECT_DOUBLE_EQ(model.GetCorpusHeight(), 1800);
  model.GetPlinthModel()->SetEnabled(true);
  model.GetPlinthModel()->SetHeight(100);
  model.GetScribeModel()->SetEnabled(true);
  model.GetScribeModel()->SetHeight(40);
  EXPECT_DOUBLE_EQ(model.GetCorpusHeight(), 1660);
  EXPECT_DOUBLE_EQ(model.GetHeight(), 1800);
  model.SetWidth(700);
  EXPECT_DOUBLE_EQ(model.GetCorpusModel()->GetHeight(), 1660);
  EXPECT_DOUBLE_EQ(model.GetCorpusModel()->GetWidth(), 700);
  // Generation raises every part by the plinth; the scribe ends at the top.
  Registry r;
  model.GetSectionModel()->SetRegistry(&r.registry);
  FurnitureModel& m = model;
  FurniturePartList parts;
  FurnitureFittingList fittings;
  m.CreateParts(parts, fittings);
  double lowest = 1e300, highest = -1e300;
  for (const auto& p : parts) {
    const Extent e = PartExtent(*p);
    if (p->GetPartID() != 2) lowest = std::min(lowest, e.minZ);
    highest = std::max(highest, e.maxZ);
  }
  EXPECT_NEAR(lowest, 100, 1e-9);
  EXPECT_NEAR(highest, 1800, 1e-9);
  const FurniturePart* plinth = nullptr;
  for (const auto& p : parts)
    if (p->GetPartID() == 2) plinth = p.get();
  ASSERT_NE(plinth, nullptr) << ::testing::PrintToString(PartNames(parts));
  EXPECT_NEAR(PartExtent(*plinth).minZ, 0, 1e-9);
  EXPECT_NEAR(PartExtent(*plinth).maxZ, 100, 1e-9);
}

// Which actions a run takes under which flags.
struct Recorder : SubModelsAction {
  Recorder(FurnitureModel& m, const KeepFlags& f) : SubModelsAction(m, nullptr, f) {}
  std::string log;
  void ActScribe() override { log += "scribe "; }
  void ActPlinth() override { log += "plinth "; }
  void ActCorpus() override { log += "corpus "; }
  void ActSection() override { log += "section "; }
  void ActBack() override { log += "back "; }
  void ActSettings() override { log += "settings "; }
  void ActMaterialSet() override { log += "materials "; }
  void ActViewDependentDimensions() override { log += "dimensions "; }
};

// Corpus element 0 is the left board, the column count the right board,
// the ones between the partitions one lower; others change nothing.
TEST_F(FurnitureModelTest, VerticalElementMaterialsReachTheirBoards) {
  FurnitureModel model(900, 720, 400);
  model.SetColumnCount(3);
  model.SetVerticalElementsMaterial({0, 2, 3, 7, -1}, Material(33.0));
  EXPECT_DOUBLE_EQ(model.GetCorpusModel()->GetLeftThickness(), 33.0);
  EXPECT_DOUBLE_EQ(model.GetCorpusModel()->GetRightThickness(), 33.0);
  EXPECT_DOUBLE_EQ(model.GetPartitionThickness(1), 33.0);
  EXPECT_NE(model.GetPartitionThickness(0), 33.0);
  EXPECT_NE(model.GetPartitionThickness(2), 33.0);
  // The shelves above boxes 0 and 2 of a column of three: the top box has none.
  model.SetBoxCount(0, 3);
  model.SetShelvesMaterial(0, {0, 2}, Material(33.0));
  const SectionModel* section = model.GetSectionModel();
  EXPECT_DOUBLE_EQ(section->GetBox(BoxAddress(0, 0))->GetPartMaterial().GetTotalThickness(), 33.0);
  EXPECT_NE(section->GetBox(BoxAddress(0, 1))->GetPartMaterial().GetTotalThickness(), 33.0);
  EXPECT_NE(section->GetBox(BoxAddress(0, 2))->GetPartMaterial().GetTotalThickness(), 33.0);
}

TEST_F(FurnitureModelTest, KeepFlagsChooseTheActions) {
  FurnitureModel model(600, 1800, 400);
  struct Case {
    KeepFlags flags;
    const char* log;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, "materials scribe plinth section corpus back settings dimensions "},
      {{0, 1, 0, 1, 0, 0, 0}, "materials scribe section corpus back "},
      {{1, 1, 1, 1, 1, 1, 1}, ""},
      {{1, 1, 1, 0, 1, 1, 1}, "plinth corpus back "},
      {{1, 1, 0, 1, 1, 1, 1}, "section "},
  };
  for (const Case& c : cases) {
    Recorder r(model, c.flags);
    r.Run();
    EXPECT_EQ(r.log, c.log);
  }
}

TEST_F(FurnitureModelTest, SavedModelsReadBackAndPartialReloadsKeepWhatIsKept) {
  KDObjectHandle owner = NewOwner();
  LocusObject object(owner);
  {
    FurnitureModel model(1200, 2000, 400);
    Grid(model, 3, 4);
    model.SetDisplayMode(2);
    model.GetPartAttributes().GetOrCreate(5)->SetFillKind(FillKind::None);
    model.SaveToObject(object);
  }
  EXPECT_FALSE(FurnitureModel(1, 1, 1).LacksFurnitureData(owner));
  EXPECT_TRUE(FurnitureModel(1, 1, 1).LacksFurnitureData(NewOwner()));
  FurnitureModel read(object, nullptr, nullptr);
  EXPECT_EQ(read.GetSectionModel()->GetColumnCount(), 3);
  EXPECT_EQ(read.GetSectionModel()->GetBoxCount(2), 4);
  EXPECT_EQ(read.GetDisplayMode(), 2);
  ASSERT_NE(read.GetPartAttributes().Find(5), nullptr);
  EXPECT_EQ(read.GetPartAttributes().Find(5)->GetFillKind(), FillKind::None);
  ASSERT_NE(read.GetPartAttributes().Find(-1), nullptr);
  // A model made first and initialised for the object later reads the same.
  FurnitureModel later;
  EXPECT_EQ(later.GetSectionModel()->GetColumnCount(), 1);
  later.InitialiseFor(object, nullptr, nullptr);
  EXPECT_EQ(later.GetSectionModel()->GetColumnCount(), 3);
  EXPECT_EQ(later.GetSectionModel()->GetBoxCount(2), 4);
  EXPECT_EQ(later.GetDisplayMode(), 2);
  EXPECT_DOUBLE_EQ(later.GetWidth(), read.GetWidth());

  // Change the object's data; a reload with every flag set changes nothing.
  {
    FurnitureModel other(1200, 2000, 400);
    Grid(other, 2, 2);
    other.SetDisplayMode(0);
    other.SaveToObject(object);
  }
  const KeepFlags all{1, 1, 1, 1, 1, 1, 1};
  read.DeleteSubModels(all);
  read.AddSubModels(all);
  read.ReadFromObject(object, all);
  EXPECT_EQ(read.GetSectionModel()->GetColumnCount(), 3);
  EXPECT_EQ(read.GetDisplayMode(), 2);
  // Only the sections.
  const KeepFlags sections{1, 1, 0, 1, 1, 1, 1};
  read.DeleteSubModels(sections);
  read.AddSubModels(sections);
  read.ReadFromObject(object, sections);
  EXPECT_EQ(read.GetSectionModel()->GetColumnCount(), 2);
  EXPECT_EQ(read.GetDisplayMode(), 2);
  EXPECT_NE(read.GetPartAttributes().Find(5), nullptr);
}

TEST_F(FurnitureModelTest, SectionsTooNarrowForTheWidthAreNotRead) {
  KDObjectHandle owner = NewOwner();
  LocusObject object(owner);
  object.w = 120;
  {
    FurnitureModel model(120, 2000, 400);
    model.GetSectionModel()->SetColumnCount(3);
    model.GetSectionModel()->SetAllColumnWidths(40);
    model.SaveToObject(object);
  }
  // A partial reload (the updater's) checks the sizes before it reads...
  FurnitureModel reloaded(120, 2000, 400);
  reloaded.ReadFromObject(object, NoKeepFlags());
  EXPECT_EQ(reloaded.GetSectionModel()->GetColumnCount(), 1);
  // ...the object's own model is read whole: the regeneration fits it to
  // the sizes instead of storing a default section over it.
  FurnitureModel own(object, nullptr, nullptr);
  EXPECT_EQ(own.GetSectionModel()->GetColumnCount(), 3);
}

// A corpus record of the first stream version: two side kinds, and the
// depth it implies lies 21.5 beyond the model's.
class FirstVersionCorpus : public CorpusModel {
 public:
  int GetVersion() const override { return 1; }
  void WriteFields(YDDataObjectStreamer& s) override { s.WriteInt16(2), s.WriteInt16(2); }
};

TEST_F(FurnitureModelTest, RecordFormatDefaultsGoOntoTheObjectAndLeaveTheModelsSizes) {
  KDObjectHandle format = NewOwner();
  JD_SetObjectName(gHostCallBack, format, TXString("Shelf Defaults"));
  {
    FurnitureModel defaults(800, 1500, 350);
    Grid(defaults, 2, 3);
    defaults.GetSectionModel()->SaveToObject(format);
    FirstVersionCorpus().SaveToObject(format);
  }
  KDObjectHandle object = NewOwner();
  FurnitureModel model(1000, 2000, 300);
  model.LoadRecordFormatDefaults(object, TXString("Shelf Defaults"));
  EXPECT_EQ(model.GetSectionModel()->GetColumnCount(), 2);
  SectionModel stored;
  stored.LoadFromObject(object);
  EXPECT_EQ(stored.GetColumnCount(), 2);
  EXPECT_TRUE(CorpusModel().HasDataOnObject(object));
  // What the format does not carry is neither loaded nor written.
  EXPECT_FALSE(PlinthModel().HasDataOnObject(object));
  // The model keeps its sizes, the corpus its model's width and height.
  EXPECT_DOUBLE_EQ(model.GetDepth(), 300);
  EXPECT_DOUBLE_EQ(model.GetWidth(), 1000);
  EXPECT_DOUBLE_EQ(model.GetCorpusModel()->GetWidth(), 1000);
  // A missing format changes nothing.
  KDObjectHandle untouched = NewOwner();
  model.LoadRecordFormatDefaults(untouched, TXString("No Such Format"));
  EXPECT_FALSE(SectionModel().HasDataOnObject(untouched));

  // Storing an object as the defaults loads the model's own part
  // attributes from the object, as its sub-models, and puts them onto the
  // format.
  KDObjectHandle placed = NewOwner();
  {
    ConstructionGroupAttributes onObject;
    onObject.GetOrCreate(5);
    onObject.GetOrCreate(6);
    onObject.SaveToObject(placed);
  }
  FurnitureModel saver(1000, 2000, 300);
  ASSERT_EQ(saver.GetPartAttributes().Find(6), nullptr);
  saver.SaveAsRecordFormatDefaults(placed, TXString("Shelf Defaults"));
  EXPECT_NE(saver.GetPartAttributes().Find(5), nullptr);
  EXPECT_NE(saver.GetPartAttributes().Find(6), nullptr);
  ConstructionGroupAttributes onFormat;
  onFormat.LoadFromObject(format);
  EXPECT_NE(onFormat.Find(6), nullptr);
}

TEST_F(FurnitureModelTest, BoxesRedistributeFromTheLastAndVanishingBoxesGo) {
  struct Case {
    double middle;
    std::vector<double> after;
    std::vector<int32_t> removed;
  } cases[] = {
      {400, {300, 400, 200}, {}},
      {650, {250, 650}, {2}},
      {300, {300, 300, 300}, {}},
  };
  for (const Case& c : cases) {
    FurnitureModel model(600, 900, 400);
    Grid(model, 1, 3);
    model.GetSectionModel()->SetBoxHeight(BoxAddress(0, 1), c.middle);
    BoxesResizer resizer(model);
    resizer.Fit({1});
    ASSERT_EQ(model.GetSectionModel()->GetBoxCount(0), int32_t(c.after.size())) << c.middle;
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetBoxHeight(BoxAddress(0, int32_t(i))), c.after[i]) << c.middle;
    EXPECT_EQ(resizer.RemovedElements(), c.removed);
  }
  // The last element's index is 0 with no element or one.
  FurnitureModel model(600, 900, 400);
  Grid(model, 2, 3);
  BoxesResizer boxes(model);
  ColumnsResizer columns(model);
  EXPECT_EQ(boxes.LastElementIndex(), 2);
  EXPECT_EQ(columns.LastElementIndex(), 1);
  boxes.SetColumn(5);
  EXPECT_EQ(boxes.LastElementIndex(), 0);
  model.GetSectionModel()->SetColumnCount(0);
  EXPECT_EQ(columns.LastElementIndex(), 0);
}

// A row of sizes in a vector: the fitting rule alone, with every size
// change it asks for recorded as (index, new size, old size).
class RowResizer : public ElementResizer {
 public:
  RowResizer(FurnitureModel& model, std::vector<double> sizes, double target)
      : ElementResizer(model), row(std::move(sizes)), target(target) {}
  double ElementSize(int32_t i) const override { return row[size_t(i)]; }
  void SetElementSize(int32_t i, double size, double oldSize) override {
    calls.push_back({double(i), size, oldSize});
    row[size_t(i)] = size;
  }
  double OccupiedSize() const override {
    double sum = 0;
    for (double v : row) sum += v;
    return sum;
  }
  double TargetSize() const override { return target; }
  void RemoveElements(std::vector<int32_t> indices) override {
    for (int32_t i : indices) RemoveElement(i);
  }
  int32_t ElementCount() const override { return int32_t(row.size()); }
  int32_t LastElementIndex() const override { return std::max(int32_t(row.size()) - 1, 0); }
  void RemoveElement(int32_t i) override { row.erase(row.begin() + i); }
  void SetTotalSize(double size) override { target = size; }
  void SetAllElementSizes(double size) override { row.assign(row.size(), size); }
  std::vector<double> row;
  double target;
  std::vector<std::vector<double>> calls;
};

TEST_F(FurnitureModelTest, TheLastElementsAbsorbTheDifferenceAndTheSmallOnesGo) {
  struct Case {
    const char* what;
    std::vector<double> sizes;
    double target;
    std::vector<int32_t> kept;
    bool minimum;  // Fit () rather than Fit (kept)
    std::vector<double> after;
    std::vector<int32_t> removed;
    std::vector<std::vector<double>> calls;
  } cases[] = {
      {"200 less", {600, 600, 600}, 1600, {}, false, {600, 600, 400}, {}, {{2, 400, 600}, {1, 600, 600}, {0, 600, 600}}},
      {"700 less", {600, 600, 600}, 1100, {}, true, {600, 500}, {2}, {{1, 500, 600}, {0, 600, 600}}},
      {"exactly the last", {600, 600, 600}, 1200, {}, false, {600, 600}, {2}, {{1, 600, 600}, {0, 600, 600}}},
      {"kept last", {600, 600, 600}, 1600, {2}, false, {600, 400, 600}, {}, {{1, 400, 600}, {0, 600, 600}}},
      {"grows", {300, 300}, 700, {}, false, {300, 400}, {}, {{1, 400, 300}, {0, 300, 300}}},
      {"a zero after the taker", {600, 0, 600}, 1000, {}, false, {600, 400}, {1}, {{2, 400, 600}, {0, 600, 600}}},
      // The last one would end at 30: it goes, and the second fit (whose
      // removals are the ones reported) gives its size to the one before.
      {"under the minimum", {600, 600, 600}, 1230, {}, true, {600, 630}, {}, {{2, 30, 600}, {1, 600, 600}, {0, 600, 600}, {1, 630, 600}, {0, 600, 600}}},
      {"at the minimum", {600, 600, 600}, 1250, {}, true, {600, 600, 50}, {}, {{2, 50, 600}, {1, 600, 600}, {0, 600, 600}}},
      {"the only one", {600}, 30, {}, true, {30}, {}, {{0, 30, 600}}},
  };
  FurnitureModel model(600, 900, 400);
  for (const Case& c : cases) {
    RowResizer resizer(model, c.sizes, c.target);
    if (c.minimum)
      resizer.Fit();
    else
      resizer.Fit(c.kept);
    EXPECT_EQ(resizer.row, c.after) << c.what;
    EXPECT_EQ(resizer.RemovedElements(), c.removed) << c.what;
    EXPECT_EQ(resizer.calls, c.calls) << c.what;
  }
}

// A reduction as large as the last box within the relative tolerance
// removes the box instead of leaving a sliver of it.
TEST_F(FurnitureModelTest, ABoxAsLargeAsTheReductionGoesWithinTheRelativeTolerance) {
  FurnitureModel model(600, 900, 400);
  Grid(model, 1, 3);
  model.GetSectionModel()->SetBoxHeight(BoxAddress(0, 1), 600 - 1e-11);
  BoxesResizer resizer(model);
  resizer.Fit({1});
  ASSERT_EQ(model.GetSectionModel()->GetBoxCount(0), 2);
  EXPECT_NEAR(model.GetSectionModel()->GetBoxHeight(BoxAddress(0, 0)), 300, 1e-9);
  EXPECT_NEAR(model.GetSectionModel()->GetBoxHeight(BoxAddress(0, 1)), 600, 1e-9);
  EXPECT_EQ(resizer.RemovedElements(), (std::vector<int32_t>{2}));
}

// Left and right exchanged: the columns in reverse order with the door
// placed from the other side, the corpus sides swapped, the front view's
// corner cuts swapped; twice gives the model back.
TEST_F(FurnitureModelTest, MirroringLeftRightExchangesEverySidesDataAndIsItsOwnInverse) {
  FurnitureModel model(600, 900, 400);
  Grid(model, 2, 1);
  SectionModel& s = *model.GetSectionModel();
  s.SetColumnWidth(0, 200);
  s.SetColumnWidth(1, 400);
  s.GetColumn(0)->SetFrontKind(1);
  model.GetCorpusModel()->SetBoardKind(CorpusSideID::Left, 2);
  model.GetCorpusModel()->SetBoardKind(CorpusSideID::Right, 1);
  ViewDependentDimensionsModel& cuts = *model.GetViewDependentDimensionsModel();
  cuts.SetLX(100);
  cuts.SetLY(50);
  auto state = [&] {
    return std::vector<double>{s.GetColumnWidth(0),
                               s.GetColumnWidth(1),
                               double(s.GetColumn(0)->GetFrontKind()),
                               double(s.GetColumn(1)->GetFrontKind()),
                               double(model.GetCorpusModel()->GetBoardKind(CorpusSideID::Left)),
                               double(model.GetCorpusModel()->GetBoardKind(CorpusSideID::Right)),
                               cuts.GetLX(),
                               cuts.GetLY(),
                               cuts.GetRX(),
                               cuts.GetRY()};
  };
  const std::vector<double> before = state();
  model.MirrorLeftRight();
  EXPECT_EQ(state(), (std::vector<double>{400, 200, 0, 2, 1, 2, 0, 0, 100, 50}));
  model.MirrorLeftRight();
  EXPECT_EQ(state(), before);
  // A cut side view has no left and right to exchange.
  cuts.SetMode(1);
  model.MirrorLeftRight();
  EXPECT_DOUBLE_EQ(cuts.GetLX(), 100);
}

TEST_F(FurnitureModelTest, FitRemovesALastBoxUnderTheMinimumUnlessItIsTheOnlyOne) {
  FurnitureModel model(600, 900, 400);
  Grid(model, 1, 3);
  // 430 + 430 + 40: the last box is under 50 and goes; the rest takes 900.
  model.GetSectionModel()->SetBoxHeight(BoxAddress(0, 0), 430);
  model.GetSectionModel()->SetBoxHeight(BoxAddress(0, 1), 430);
  model.GetSectionModel()->SetBoxHeight(BoxAddress(0, 2), 40);
  BoxesResizer(model).FitColumn(0);
  ASSERT_EQ(model.GetSectionModel()->GetBoxCount(0), 2);
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetBoxHeight(BoxAddress(0, 0)), 430);
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetBoxHeight(BoxAddress(0, 1)), 470);
  FurnitureModel single(600, 40, 400);
  Grid(single, 1, 1);
  BoxesResizer(single).FitColumn(0);
  EXPECT_EQ(single.GetSectionModel()->GetBoxCount(0), 1);
}

TEST_F(FurnitureModelTest, AUniformBoxResizeMovesTheHeightAndRefitsTheOtherColumns) {
  FurnitureModel model(600, 1000, 400);
  model.GetPlinthModel()->SetEnabled(true);
  model.GetPlinthModel()->SetHeight(100);
  model.SetHeight(1000);
  Grid(model, 2, 4);
  BoxesResizer resizer(model);
  resizer.SetColumn(0);
  resizer.ResizeUniformly(200);
  EXPECT_DOUBLE_EQ(model.GetHeight(), 900);
  EXPECT_DOUBLE_EQ(model.GetCorpusHeight(), 800);
  double sum = 0;
  for (int r = 0; r < model.GetSectionModel()->GetBoxCount(1); ++r)
    sum += model.GetSectionModel()->GetBoxHeight(BoxAddress(1, r));
  EXPECT_DOUBLE_EQ(sum, 800);
  EXPECT_EQ(resizer.GetColumn(), 0);
}

TEST_F(FurnitureModelTest, ColumnsFollowTheWidth) {
  FurnitureModel model(900, 1800, 400);
  Grid(model, 3, 1);
  model.SetWidth(1000);
  ColumnsResizer(model).Fit();
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetColumnWidth(2), 400);
  EXPECT_DOUBLE_EQ(model.GetSectionModel()->GetColumnWidth(0), 300);
  EXPECT_TRUE(model.AreColumnWidthsValid());
  model.GetSectionModel()->SetColumnWidth(1, 49.99);
  EXPECT_FALSE(model.AreColumnWidthsValid());
  model.GetSectionModel()->SetColumnWidth(1, 1001);
  EXPECT_FALSE(model.AreColumnWidthsValid());
}

TEST_F(FurnitureModelTest, ANarrowedColumnLosesItsDoorAndItsGap) {
  FurnitureModel model(1200, 2000, 400);
  Grid(model, 2, 2);
  SectionModel& s = *model.GetSectionModel();
  s.SetColumnFrontKind(0, 3);
  s.SetColumnFrontKind(1, 1);
  s.GetColumn(0)->SetHandleName(TXString("Bar"));
  s.GetColumn(0)->SetFrontGap(FrontGap(3, 2));
  s.SetBoxFrontKind(BoxAddress(1, 0), 4);
  // Column 0 narrower than its gaps leave room for: the door goes.
  s.SetColumnWidth(0, 4);
  model.RemoveUnfittingFronts();
  EXPECT_EQ(s.GetColumnFrontKind(0), 0);
  EXPECT_TRUE(s.GetColumn(0)->GetHandleName().IsEmpty());
  EXPECT_EQ(s.GetColumn(0)->GetFrontGap(), FrontGap());
  EXPECT_EQ(s.GetColumnFrontKind(1), 1);
  EXPECT_EQ(s.GetFrontKind(BoxAddress(1, 0)), 4);
}

// Kinds 1 to 3 are doors, 4 to 8 drawers: each front kind makes boards of
// its own family only.
TEST_F(FurnitureModelTest, EachFrontKindMakesItsOwnFamilysBoards) {
  for (int32_t kind = 1; kind <= 8; ++kind) {
    FurnitureModel model(1200, 2000, 400);
    Grid(model, 2, 2);
    model.GetSectionModel()->SetBoxFrontKind(BoxAddress(1, 0), kind);
    FurniturePartList doors, drawers;
    FurnitureFittingList fittings;
    model.CreateDoorParts(doors, fittings);
    model.CreateDrawerParts(drawers, fittings);
    EXPECT_EQ(doors.empty(), kind > 3) << kind;
    EXPECT_EQ(drawers.empty(), kind <= 3) << kind;
  }
}

TEST_F(FurnitureModelTest, TheValidationCopyHasTheSizesAndRegistersNothing) {
  FurnitureModel source(1200, 2000, 400);
  Grid(source, 3, 2);
  source.GetPlinthModel()->SetHeight(80);
  FurnitureModelForValidation copy(source);
  EXPECT_DOUBLE_EQ(copy.GetWidth(), 1200);
  EXPECT_EQ(copy.GetSectionModel()->GetColumnCount(), 3);
  EXPECT_DOUBLE_EQ(copy.GetSectionModel()->GetColumnWidth(1), 400);
  EXPECT_DOUBLE_EQ(copy.GetSectionModel()->GetBoxHeight(BoxAddress(2, 1)), 1000);
  EXPECT_FALSE(copy.GetPlinthModel()->IsEnabled());
  EXPECT_DOUBLE_EQ(copy.GetPlinthModel()->GetHeight(), 80);
  EXPECT_TRUE(copy.AreSizesValid());
  FurniturePartList parts;
  FurnitureFittingList fittings;
  copy.CreateParts(parts, fittings);
  EXPECT_EQ(copy.GetPartIDRegistry()->GetCount(), 0u);
  struct Case {
    double w, h, d, plinth, scribe;
    bool valid;
  } cases[] = {{50, 300, 50, 0, 0, true},       {49.9, 300, 50, 0, 0, false}, {50, 150, 50, 100, 0, true},
               {50, 150, 50, 100, 1, false},   {50, 300, 49.99, 0, 0, false}};
  for (const Case& c : cases) {
    FurnitureModel m(c.w, c.h, c.d);
    m.GetPlinthModel()->SetEnabled(c.plinth > 0);
    m.GetPlinthModel()->SetHeight(c.plinth);
    m.GetScribeModel()->SetEnabled(c.scribe > 0);
    m.GetScribeModel()->SetHeight(c.scribe);
    EXPECT_EQ(FurnitureModelForValidation(m).AreSizesValid(), c.valid) << c.w << " " << c.h;
  }
}

// The copy answers the plinth's and the scribe's height limits: each leaves
// the carcass 50, the plinth beside the scribe it has when that is on, the
// scribe beside the plinth when that is present.
TEST_F(FurnitureModelTest, TheValidationCopyGivesThePlinthAndScribeLimits) {
  struct Case {
    bool plinthOn, scribeOn;
    double maxPlinth, maxScribe;
  } cases[] = {{false, false, 850, 850}, {true, false, 850, 750}, {false, true, 650, 850}, {true, true, 650, 750}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plinthOn << c.scribeOn);
    FurnitureModel m(600, 900, 400);
    m.GetPlinthModel()->SetHeight(100);
    m.GetPlinthModel()->SetEnabled(c.plinthOn);
    m.GetScribeModel()->SetHeight(200);
    m.GetScribeModel()->SetEnabled(c.scribeOn);
    const FurnitureModelForValidation check(m);
    EXPECT_NEAR(check.MaxPlinthHeight(), c.maxPlinth, 1e-9);
    EXPECT_NEAR(check.MaxScribeHeight(), c.maxScribe, 1e-9);
    EXPECT_TRUE(check.PlinthHeightFits(c.maxPlinth));
    EXPECT_FALSE(check.PlinthHeightFits(c.maxPlinth + 0.001));
    EXPECT_TRUE(check.ScribeHeightFits(c.maxScribe));
    EXPECT_FALSE(check.ScribeHeightFits(c.maxScribe + 0.001));
  }
  const FurnitureModelForValidation check(FurnitureModel(600, 900, 400));
  EXPECT_FALSE(check.PlinthHeightFits(0));
  EXPECT_FALSE(check.ScribeHeightFits(-1));
}

TEST_F(FurnitureModelTest, AttributesKeepEveryGroupButTheDefault) {
  KDObjectHandle owner = NewOwner();
  ConstructionGroupAttributes attributes;
  attributes.GetOrCreate(-1)->SetPenKind(PenKind::None);
  attributes.GetOrCreate(6)->SetSolidFillColor(AttributeColor{100, 200, 300, false});
  attributes.GetOrCreate(2)->SetTexture(1, TXString("Oak"));
  attributes.SaveToObject(owner);
  ConstructionGroupAttributes read;
  read.LoadFromObject(owner);
  EXPECT_EQ(read.Count(), 3u);
  EXPECT_EQ(read.Find(-1)->GetPenKind(), PenKind::Solid);
  EXPECT_EQ(read.Find(6)->GetSolidFillColor().green, 200);
  EXPECT_EQ(read.Find(6)->GetSolidFillColor().red, 100);
  EXPECT_EQ(read.Find(2)->GetTextureName(), TXString("Oak"));
  // Saving again replaces the records.
  read.Clear();
  read.GetOrCreate(7);
  read.SaveToObject(owner);
  ConstructionGroupAttributes again;
  again.LoadFromObject(owner);
  EXPECT_EQ(again.Count(), 2u);
  EXPECT_EQ(again.Find(6), nullptr);
  // Loading enters the default and the read groups; other entries stay.
  again.GetOrCreate(4)->SetTexture(1, TXString("Ash"));
  again.GetOrCreate(-1)->SetPenKind(PenKind::None);
  again.LoadFromObject(owner);
  EXPECT_EQ(again.Count(), 3u);
  EXPECT_EQ(again.Find(4)->GetTextureName(), TXString("Ash"));
  EXPECT_EQ(again.Find(-1)->GetPenKind(), PenKind::Solid);
}

}  // namespace
