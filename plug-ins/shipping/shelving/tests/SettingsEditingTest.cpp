// What the settings dialog edits the model with: the model's editing
// operations, the preview's pick, the resizer around selected columns, the
// fittings that follow moved boards, the side handlers, the measures
// snapshot, and the preview's drawing helpers (16-bit outlines, opening
// symbols, symbol areas, the render pop-ups) and picks.
#include <algorithm>
#include <cmath>
#include <string>

#include "ModelSupport.h"
#include "PreviewDrawing.h"
#include "SectionEditing.h"
#include "SettingsPanes.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/ui/YDCustomCtrlDC.h"
#include "ydhost/UIExtra.h"

using namespace Shelving;

namespace {

class SettingsEditingTest : public ShelvingTest {};

// ---- editing operations ----

TEST_F(SettingsEditingTest, ColumnAndBoxCountsFitTheCorpusSpace) {
  FurnitureModel m(1200, 1800, 400);
  const double inner = CorpusSpace::Bounds(m.GetCorpusSpace().outer).GetWidth();
  struct Case {
    int32_t asked, columns;
  };
  for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{3, 3}, Case{1, 1}}) {
    m.SetColumnCount(c.asked);
    ASSERT_EQ(m.GetColumnCount(), c.columns) << c.asked;
    EXPECT_EQ(m.GetPartitionCount(), c.columns - 1);
    for (int32_t i = 0; i < c.columns; ++i) EXPECT_NEAR(m.GetColumnWidth(i), inner / c.columns, 1e-9);
    EXPECT_TRUE(m.HaveEqualColumnWidths());
  }
  m.SetColumnCount(2);
  const double height = CorpusSpace::Bounds(m.GetCorpusSpace().outer).GetHeight();
  m.SetBoxCount(1, 3);
  ASSERT_EQ(m.GetBoxCount(1), 3);
  EXPECT_EQ(m.GetShelfCount(1), 2);
  for (int32_t r = 0; r < 3; ++r) EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, r)), height / 3, 1e-9);
  EXPECT_EQ(m.GetBoxCount(0), 1);
  EXPECT_EQ(m.GetShelfCount(5), -1);  // out of range
  EXPECT_EQ(m.GetBoxCount(5), 0);
  EXPECT_TRUE(m.HaveSameBoxCount({1}));
  EXPECT_FALSE(m.HaveSameBoxCount({0, 1}));
  EXPECT_FALSE(m.HaveSameBoxCount({}));
  m.SetColumnWidth(0, 500);
  EXPECT_FALSE(m.HaveEqualColumnWidths());
  m.SetColumnWidth(7, 100);  // out of range: ignored
  m.SetEqualColumnWidths();
  EXPECT_TRUE(m.HaveEqualColumnWidths());
  // A box removed: the column keeps at least one.
  m.RemoveBox(BoxAddress(1, 0));
  m.RemoveBox(BoxAddress(1, 0));
  m.RemoveBox(BoxAddress(1, 0));
  EXPECT_EQ(m.GetBoxCount(1), 1);
  // Corpus elements: 0 the left side, 1 a partition, 2 the right side.
  EXPECT_TRUE(m.IsLeftSide(0));
  EXPECT_TRUE(m.IsPartition(1));
  EXPECT_TRUE(m.IsRightSide(2));
  EXPECT_FALSE(m.IsPartition(2));
  EXPECT_FALSE(m.IsPartition(0));
}

TEST_F(SettingsEditingTest, ConfigurationsFrontsAndGapsByCell) {
  FurnitureModel m(1200, 1800, 400);
  m.SetColumnCount(2);
  m.SetBoxCount(0, 2);
  m.SetPartitionConfiguration(1, 3);
  m.SetPartitionConfiguration(0, 4);  // column 0 has no partition on its left
  EXPECT_EQ(m.GetPartitionConfiguration(1), 3);
  EXPECT_EQ(m.GetPartitionConfiguration(0), 0);
  m.SetShelfConfiguration(BoxAddress(0, 0), 5);
  m.SetShelfConfiguration(BoxAddress(0, -1), 1);  // the column's own: ignored
  EXPECT_EQ(m.GetShelfConfiguration(BoxAddress(0, 0)), 5);
  m.SetBoxFrontKind(BoxAddress(0, 1), 3);
  m.GetBox(BoxAddress(0, 1))->SetFrontGap(FrontGap(2, 3, 4, 5, 6, 0));
  EXPECT_NEAR(m.GetBoxFrontHorizontalGaps(BoxAddress(0, 1)), 2 + 3 + 6, 1e-12);  // two leaves
  EXPECT_NEAR(m.GetBoxFrontVerticalGaps(BoxAddress(0, 1)), 4 + 5, 1e-12);
  m.SetBoxFrontKind(BoxAddress(0, 1), 1);
  EXPECT_NEAR(m.GetBoxFrontHorizontalGaps(BoxAddress(0, 1)), 2 + 3, 1e-12);
  EXPECT_EQ(m.GetBoxFrontHorizontalGaps(BoxAddress(0, 0)), 0);  // no front
  m.SetColumnFrontKind(1, 5);
  EXPECT_EQ(m.GetColumnsWithDrawers(), std::vector<int32_t>{1});
}

TEST_F(SettingsEditingTest, TheModelAnswersItsSectionMaterialsAndItsCutFrontOutline) {
  FurnitureModel m(1000, 2000, 400);
  // The two materials the section model keeps: the doors' and the drawers'.
  m.GetSectionModel()->SetConstructionGroupMaterial(6, Material(17.0));
  m.GetSectionModel()->SetConstructionGroupMaterial(7, Material(13.0));
  EXPECT_DOUBLE_EQ(m.GetSectionMaterial().GetTotalThickness(), 17);
  EXPECT_DOUBLE_EQ(m.GetSectionSecondMaterial().GetTotalThickness(), 13);
  struct Case {
    double lx, ly, rx, ry;
    std::vector<std::pair<double, double>> vertices;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {{0, 0}, {1000, 0}, {1000, 2000}, {0, 2000}}},
      {100, 200, 150, 50, {{0, 0}, {1000, 0}, {1000, 1950}, {850, 2000}, {100, 2000}, {0, 1800}}},
      {0, 0, 150, 50, {{0, 0}, {1000, 0}, {1000, 1950}, {850, 2000}, {0, 2000}}},
  };
  ViewDependentDimensionsModel& dims = *m.GetViewDependentDimensionsModel();
  for (const Case& c : cases) {
    dims.SetLX(c.lx), dims.SetLY(c.ly), dims.SetRX(c.rx), dims.SetRY(c.ry);
    const YDPolygon2D outline = m.GetFrontViewDimensionOutline();
    ASSERT_EQ(outline.GetVertexCount(), c.vertices.size()) << c.rx;
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(outline.GetVertexAt(i).x, c.vertices[i].first, 1e-9) << c.rx << " " << i;
      EXPECT_NEAR(outline.GetVertexAt(i).y, c.vertices[i].second, 1e-9) << c.rx << " " << i;
    }
  }
}

TEST_F(SettingsEditingTest, AMaterialSetIsAppliedUnlessKeptAndMarksWhatItLacks) {
  ShelvingTesting::Registry registry;
  FurnitureModel m(&registry.registry, nullptr);
  const std::vector<int32_t> ids = m.GetPartIDs();
  ASSERT_FALSE(ids.empty());
  KeepFlags keep = NoKeepFlags();
  keep[6] = 1;
  m.ApplyMaterialSet(keep, {});
  EXPECT_EQ(m.GetMaterialSetIncomplete(), 0);  // kept: not even the flag
  m.ApplyMaterialSet(NoKeepFlags(), {});
  EXPECT_EQ(m.GetMaterialSetIncomplete(), 1);
  EXPECT_TRUE(m.IsMaterialSetModified());
  m.SetMaterialSetIncomplete(0);
  EXPECT_FALSE(m.IsMaterialSetModified());
  m.SetMaterialSetIncomplete(1);
  std::map<int32_t, Material> set;
  m.CollectMaterials(NoKeepFlags(), set);
  EXPECT_EQ(set.size(), ids.size());
  for (auto& [id, material] : set) material = Material(25.0);
  m.ApplyMaterialSet(NoKeepFlags(), set);
  EXPECT_EQ(m.GetMaterialSetIncomplete(), 0);
  for (int32_t id : ids) EXPECT_NEAR(m.GetPartMaterial(id).GetTotalThickness(), 25, 1e-9) << id;
}

// ---- the pick ----

TEST_F(SettingsEditingTest, OnePickKindAtATime) {
  SectionSelectionModel s;
  EXPECT_EQ(s.GetFirstSelectedBox(), BoxAddress(-1, -1));
  EXPECT_EQ(s.GetFirstSelectedColumn(), -1);
  EXPECT_EQ(s.GetHighestCorpusElement(), 0);
  // The columns become a copy of the list given.
  s.SetSelectedColumns({2, 0, 2});
  EXPECT_EQ(s.GetSelectedColumns(), (std::vector<int32_t>{2, 0, 2}));
  s.SetSelectedColumns({});
  s.SelectColumn(-1);
  EXPECT_FALSE(s.HasColumnSelection() || s.HasBoxSelection() || s.HasCorpusElementSelection() || s.HasBoardPick());
  s.SelectBox(BoxAddress(2, 0));
  s.ToggleBox(BoxAddress(2, 1));
  EXPECT_EQ(s.GetSelectedBoxCount(), 2);
  s.ToggleBox(BoxAddress(2, 0));
  EXPECT_EQ(s.GetSelectedBoxes(), (BoxAddresses{BoxAddress(2, 1)}));
  s.ToggleBox(BoxAddress(3, 0));
  EXPECT_EQ(s.GetSelectedBoxes(), (BoxAddresses{BoxAddress(3, 0)}));
  s.SelectCorpusElement(2);
  EXPECT_FALSE(s.HasBoxSelection());
  EXPECT_EQ(s.GetSelectedCorpusElements(), std::vector<int32_t>{2});
  EXPECT_TRUE(s.HasPartitionBelow(3));
  EXPECT_FALSE(s.HasPartitionBelow(2));  // element 2 is the right side then
  TopBottomShelfSelection top;
  top.SetTop();
  s.SelectBoard(top);
  EXPECT_TRUE(s.IsTopPicked());
  EXPECT_FALSE(s.HasCorpusElementSelection());
  s.SetSelectedColumns({0, 3});
  s.ClearColumnsFrom(3);
  EXPECT_FALSE(s.HasColumnSelection());
  s.SetSelectedColumns({0, 2});
  s.ClearColumnsFrom(3);
  EXPECT_EQ(s.GetSelectedColumnCount(), 2);
  struct Case {
    BoxAddresses boxes;
    bool contiguous;
  };
  const Case cases[] = {{{BoxAddress(1, 3), BoxAddress(1, 2)}, true},
                        {{BoxAddress(1, 1), BoxAddress(1, 3)}, false},
                        {{BoxAddress(0, 1), BoxAddress(1, 2)}, false},
                        {{BoxAddress(4, 0)}, true},
                        {{}, true}};
  for (const Case& c : cases) {
    s.Boxes() = c.boxes;
    EXPECT_EQ(s.AreBoxesContiguous(), c.contiguous);
  }
  s.Boxes() = {BoxAddress(1, 0), BoxAddress(1, 3)};
  s.ShiftBoxesAbove(1);
  EXPECT_EQ(s.GetSelectedBoxes(), (BoxAddresses{BoxAddress(1, 0), BoxAddress(1, 2)}));
}

// ---- resizing ----

TEST_F(SettingsEditingTest, TheColumnsOutsideTheSelectionAbsorbTheDifference) {
  struct Case {
    int32_t columns;
    std::vector<int32_t> selection;
    double width;
    std::vector<double> widths;
    std::vector<int32_t> adjusted;
  };
  const Case cases[] = {
      {3, {0}, 500, {500, 400, 300}, {0}},
      {3, {0}, 900, {900, 300}, {0}},             // column 2 cannot take 500: removed
      {5, {2}, 440, {240, 240, 440, 240, 40}, {2}},
      // Column 4 cannot take 440 and goes; column 3 gives the rest.
      {5, {2}, 680, {240, 240, 680, 40}, {2}},
      // Column 3 goes: the selection {4} becomes {3}.
      {5, {4}, 680, {240, 240, 40, 680}, {3}},
  };
  for (const Case& c : cases) {
    FurnitureModel m(1200, 1800, 400);
    m.SetColumnCount(c.columns);
    const double w = 1200.0 / c.columns;
    m.SetAllColumnWidths(w);
    m.SetColumnWidths(c.selection, c.width);
    SelectedColumnsResizer resizer(m);
    resizer.ResizeAroundSelection(c.selection);
    std::vector<double> widths;
    for (int32_t i = 0; i < m.GetColumnCount(); ++i) widths.push_back(m.GetColumnWidth(i));
    ASSERT_EQ(widths.size(), c.widths.size()) << c.width;
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.width << " " << i;
    EXPECT_EQ(resizer.GetAdjustedSelection(), c.adjusted) << c.width;
  }
}

// ---- fittings ----

struct Recorder : ShelvingTesting::RegistryMember, FurnitureModel {
  Recorder() : FurnitureModel(&registry.registry, nullptr) {}
  void MoveFittings(const FittingsTransformData& data, const TXStringArray& names) override {
    std::string text;
    for (size_t i = 0; i < names.GetSize(); ++i) text += (i ? "," : "") + names[i].GetStdString();
    const YDPoint3D o = data.Offset(0);
    moves.push_back(text + " " + std::to_string(int(o.x)) + " " + std::to_string(int(o.y)) + " " +
                    std::to_string(int(o.z)));
  }
  std::vector<std::string> moves;
};

TEST_F(SettingsEditingTest, FittingsFollowTheBoardsThatMove) {
  Recorder r;
  // The registered display names of fixed part names.
  auto names = [&](std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* part : parts) text += (text.empty() ? "" : ",") + r.registry.registry.GetName(TXString(part)).GetStdString();
    return text;
  };
  const std::string right = names({"Right Side", "Right Front Stile", "Right Back Stile"});
  const std::string top = names({"Top Side", "Top Front Stretcher", "Top Back Stretcher"});
  CorpusFittings corpus(&r);
  corpus.MoveByOffset(YDPoint3D(100, 0, 0));
  corpus.MoveByOffset(YDPoint3D(0, 0, -40));
  corpus.MoveByOffset(YDPoint3D(0, 25, 0));
  EXPECT_EQ(r.moves, (std::vector<std::string>{right + " 100 0 0", top + " 0 0 -40", names({"Back Side"}) + " 0 25 0"}));

  // 1200 wide, two columns, both set to 700: the partition moves by 100, the
  // right side by 2 x 700 - 1200.
  FurnitureModel m(1200, 1800, 400);
  m.SetColumnCount(2);
  m.SetAllColumnWidths(600);
  r.moves.clear();
  PartitionFittings({m, &r, {0, 1}}).MovePartitionsTo(700);
  ASSERT_FALSE(r.moves.empty());
  EXPECT_EQ(r.moves.front(), names({"PartitionSide1", "PartitionStileFront1", "PartitionStileBack1"}) + " 100 0 0");
  EXPECT_EQ(r.moves.back(), right + " 200 0 0");
  r.moves.clear();
  PartitionFittings({m, &r, {0}}).MovePartitionsTo(700);
  for (const std::string& move : r.moves) EXPECT_EQ(move.find(right), std::string::npos) << move;
  EXPECT_TRUE(PartitionFittings(m, &r, {2}).IsLastSelected(3));
  EXPECT_FALSE(PartitionFittings(m, &r, {1}).IsLastSelected(3));

  // Three shelves (four boxes) all selected, moved to 400 in 1800: the top
  // moves by 3 x 400 - 1800.
  m.SetBoxCount(0, 4);
  r.moves.clear();
  // Shelves 1 and 2 of column 0 under names of their own: each shelf's
  // fittings move from its place (450, 900, 1350) to the new one (400, 800,
  // 1200), the first shelf's first.
  const char* const own[][2] = {{"Column0Shelf1", "Shelf A"},           {"Column0ShelfStretcherFront1", "Front A"},
                                 {"Column0ShelfStretcherBack1", "Back A"}, {"Column0Shelf2", "Shelf B"},
                                 {"Column0ShelfStretcherFront2", "Front B"}, {"Column0ShelfStretcherBack2", "Back B"}};
  for (const auto& name : own) r.registry.registry.SetName(TXString(name[0]), TXString(name[1]));
  const BoxAddresses shelves{BoxAddress(0, 0), BoxAddress(0, 1), BoxAddress(0, 2)};
  ShelfFittings(m, &r, 0, shelves).MoveShelvesTo(400);
  ASSERT_EQ(r.moves.size(), 4u);
  EXPECT_EQ(r.moves[0], "Shelf A,Front A,Back A 0 0 -50");
  EXPECT_EQ(r.moves[1], "Shelf B,Front B,Back B 0 0 -100");
  EXPECT_EQ(r.moves[2],
            names({"Column0Shelf3", "Column0ShelfStretcherFront3", "Column0ShelfStretcherBack3"}) + " 0 0 -150");
  EXPECT_EQ(r.moves.back(), top + " 0 0 -600");
  r.moves.clear();
  ShelfFittings(m, &r, 0, {BoxAddress(0, 0)}).AddShelfFittings(400, 6);
  EXPECT_TRUE(r.moves.empty());  // a selection: nothing placed
  EXPECT_FALSE(ShelfFittings(m, &r, 0, {BoxAddress(1, 0)}).IsElementSelected(0));  // another column
}

// ---- corpus design ----

struct DesignChoices : ICorpusDesignView {
  void EnableTopLabel(bool) override {}
  void SetTopLabelText(const TXString&) override {}
  void EnableTopChoice(bool) override {}
  void EnableBottomLabel(bool) override {}
  void SetBottomLabelText(const TXString&) override {}
  void EnableBottomChoice(bool) override {}
  void SelectTopChoice(int32_t index) override { top = index; }
  void SetTopChoices(const TXStringArray& texts) override { topTexts = texts.GetSize(); }
  void SelectBottomChoice(int32_t index) override { bottom = index; }
  void SetBottomChoices(const TXStringArray& texts) override { bottomTexts = texts.GetSize(); }
  int32_t top = -1, bottom = -1;
  size_t topTexts = 0, bottomTexts = 0;
};

// Designs: 1 sides run through, 2 the top runs through, 3 the bottom, 4
// both. Choice 0 of a pull-down makes its board run through, choice 1 not.
TEST_F(SettingsEditingTest, TheTopAndBottomChoicesMapOntoTheCorpusDesign) {
  struct Shown {
    int32_t design, top, bottom;
  };
  for (const Shown& s : {Shown{1, 1, 1}, Shown{2, 0, 1}, Shown{3, 1, 0}, Shown{4, 0, 0}, Shown{7, 1, 1}}) {
    FurnitureModel m(600, 1800, 400);
    m.GetCorpusModel()->SetDesign(s.design);
    DesignChoices view;
    CorpusDesignPresenter presenter(m);
    presenter.SetView(&view);
    presenter.UpdateView();
    EXPECT_EQ(view.top, s.top) << s.design;
    EXPECT_EQ(view.bottom, s.bottom) << s.design;
    EXPECT_EQ(view.topTexts, 2u);
    EXPECT_EQ(view.bottomTexts, 2u);
  }
  struct Change {
    bool top;
    int32_t choice;
    int32_t before[4], after[4];  // designs 1 to 4
  };
  const Change changes[] = {{true, 0, {1, 2, 3, 4}, {2, 2, 4, 4}},
                            {true, 1, {1, 2, 3, 4}, {1, 1, 3, 3}},
                            {false, 0, {1, 2, 3, 4}, {3, 4, 3, 4}},
                            {false, 1, {1, 2, 3, 4}, {1, 2, 1, 2}},
                            {true, 2, {1, 2, 3, 4}, {1, 2, 3, 4}}};
  for (const Change& c : changes)
    for (int k = 0; k < 4; ++k) {
      FurnitureModel m(600, 1800, 400);
      m.GetCorpusModel()->SetDesign(c.before[k]);
      CorpusDesignPresenter presenter(m);
      if (c.top)
        presenter.OnTopChoiceChanged(c.choice);
      else
        presenter.OnBottomChoiceChanged(c.choice);
      EXPECT_EQ(m.GetCorpusModel()->GetDesign(), c.after[k])
          << (c.top ? "top " : "bottom ") << c.choice << " on " << c.before[k];
    }
}

// ---- side handlers and measures ----

struct ChoiceView : IConstructionChoiceView {
  void SelectChoice(int32_t index) override { selected.push_back(index); }
  std::vector<int32_t> selected;
};

TEST_F(SettingsEditingTest, EachHandlerWritesItsOwnElement) {
  FurnitureModel m(1200, 1800, 400);
  m.SetColumnCount(3);
  ChoiceView view;
  LeftCorpusSideHandler(&view, &m, 1, 4).ApplyKind();
  RightCorpusSideHandler(&view, &m, 1, 5).ApplyKind();
  for (int32_t e : {1, 2}) PartitionHandler(&view, &m, 0, 3, e).ApplyKind();
  EXPECT_EQ(m.GetCorpusModel()->GetBoardKind(0), 4);
  EXPECT_EQ(m.GetCorpusModel()->GetBoardKind(1), 5);
  EXPECT_EQ(m.GetPartitionConfiguration(1), 3);
  EXPECT_EQ(m.GetPartitionConfiguration(2), 3);
  EXPECT_EQ(LeftCorpusSideHandler(&view, &m, 0, 0).GetKind(), 4);
  EXPECT_EQ(PartitionHandler(&view, &m, 0, 0, 2).GetKind(), 3);
  NoneCorpusSideHandler none;
  none.ShowChoice();
  none.ApplyKind();
  EXPECT_EQ(none.GetKind(), 0);
  PartitionHandler(&view, &m, 7, 0, 1).ShowChoice();
  EXPECT_EQ(view.selected, std::vector<int32_t>{7});
  EXPECT_EQ(ReadShelfConfiguration(m, BoxAddress(9, 0)), 0);
  StoreShelfConfiguration(m, BoxAddress(0, -1), 4);  // the column row: nothing
  EXPECT_EQ(ReadShelfConfiguration(m, BoxAddress(0, -1)), m.GetColumn(0)->GetBoardConfiguration());
}

TEST_F(SettingsEditingTest, TheMeasuresTakeOnlyWhatIsSwitchedOn) {
  FurnitureModel m(1200, 1800, 400);
  m.GetPlinthModel()->SetHeight(120);
  m.GetPlinthModel()->SetEnabled(false);
  m.GetScribeModel()->SetHeight(60);
  m.GetScribeModel()->SetEnabled(false);
  FurnitureMeasures measures;
  measures.Capture(m);
  YDPoint3D size;
  measures.SizeOf(size);
  EXPECT_NEAR(size.x, 1200, 1e-12);
  EXPECT_NEAR(size.y, 400, 1e-12);
  EXPECT_NEAR(size.z, 1800, 1e-12);
  EXPECT_EQ(measures.GetPlinthHeight(), 0);
  EXPECT_EQ(measures.GetScribeHeight(), 0);
  m.GetPlinthModel()->SetEnabled(true);
  m.GetScribeModel()->SetEnabled(true);
  measures.Capture(m);
  EXPECT_NEAR(measures.GetPlinthHeight(), m.GetPlinthModel()->GetPlinthHeight(), 1e-12);
  EXPECT_NEAR(measures.GetScribeHeight(), 60, 1e-12);
}

// ---- drawing helpers ----

PreviewOutline Outline(std::initializer_list<std::pair<int, int>> vh) {
  PreviewOutline o;
  for (auto [v, h] : vh) o.Append(PreviewPoint(int16_t(v), int16_t(h)));
  return o;
}

TEST_F(SettingsEditingTest, SixteenBitOutlines) {
  const PreviewPoint p(5, 7);
  EXPECT_EQ(p.Bits(), (7u << 16) | 5u);
  EXPECT_EQ(PreviewPoint(-2, -3).V(), -2);
  EXPECT_EQ(PreviewPoint(-2, -3).H(), -3);
  EXPECT_EQ(GetBounds(Outline({{5, 7}})), (PreviewRect{5, 7, 5, 7}));
  PreviewOutline square = Outline({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  NudgeMinimumEdges(square);
  EXPECT_EQ(square.At(0), PreviewPoint(1, 1));
  EXPECT_EQ(square.At(1), PreviewPoint(1, 10));
  EXPECT_EQ(square.At(2), PreviewPoint(10, 10));
  EXPECT_EQ(square.At(3), PreviewPoint(10, 1));
  // An outline on the far edge stays there.
  PreviewOutline edge = Outline({{32767, 32767}, {32767, 32767}});
  NudgeMinimumEdges(edge);
  EXPECT_EQ(edge.At(0), PreviewPoint(32767, 32767));
  EXPECT_TRUE(IsAxisParallelRectangle(Outline({{0, 0}, {0, 10}, {10, 10}, {10, 0}})));
  EXPECT_FALSE(IsAxisParallelRectangle(Outline({{0, 0}, {0, 10}, {10, 10}})));
  EXPECT_FALSE(IsAxisParallelRectangle(Outline({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}})));
  EXPECT_FALSE(IsAxisParallelRectangle(Outline({{0, 0}, {0, 10}, {12, 11}, {10, 0}})));
  // Narrowing clamps, it never wraps.
  EXPECT_EQ(ClampToPreview(40000), 32767);
  EXPECT_EQ(ClampToPreview(-40000), -32768);
  EXPECT_EQ(ClampToPreview(12.9), 12);
}

std::vector<std::pair<double, double>> Points(const YDPolygon2D& p) {
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) out.emplace_back(p.GetVertexAt(i).x, p.GetVertexAt(i).y);
  return out;
}

TEST_F(SettingsEditingTest, OpeningSymbolsAreOpenPolylinesOverTheBoundingBox) {
  YDPolygon2D panel(std::vector<YDPoint2D>{{0, 0}, {600, 0}, {600, 720}, {0, 720}});
  using P = std::vector<std::pair<double, double>>;
  const YDPolygon2D drawer = GetDrawerOpeningSymbol(panel);
  EXPECT_EQ(Points(drawer), (P{{600, 720}, {0, 0}, {600, 0}, {0, 720}}));
  EXPECT_FALSE(drawer.IsClosed());
  const auto right = GetDoorOutlineWithSymbolRight(panel);
  ASSERT_EQ(right.size(), 2u);
  EXPECT_EQ(Points(right[0]), Points(panel));
  EXPECT_EQ(Points(right[1]), (P{{0, 720}, {600, 360}, {0, 0}}));
  EXPECT_FALSE(right[1].IsClosed());
  EXPECT_EQ(Points(GetDoorOutlineWithSymbolLeft(panel)[1]), (P{{600, 720}, {0, 360}, {600, 0}}));
  // Not a rectangle: the symbol of its bounding box.
  YDPolygon2D slanted(std::vector<YDPoint2D>{{0, 0}, {600, 100}, {500, 720}});
  EXPECT_EQ(Points(GetDrawerOpeningSymbol(slanted)), (P{{600, 720}, {0, 0}, {600, 0}, {0, 720}}));
  YDPolygon2D flat(std::vector<YDPoint2D>{{0, 5}, {10, 5}});
  EXPECT_EQ(GetDrawerOpeningSymbol(flat).GetVertexCount(), 4u);
}

TEST_F(SettingsEditingTest, ASymbolAreaWithoutSymbolIsTheDefaultMovedByThePlacement) {
  YDTransformMatrix placed;
  placed.SetIdentity();
  placed.SetOffset(10, 20, 30);
  const YDRectangle2D front = FrontPreviewArea().GetSymbolArea(placed, TXString("No Such Symbol"));
  EXPECT_NEAR(front.GetLeft(), 10, 1e-12);
  EXPECT_NEAR(front.GetRight(), 60, 1e-12);
  EXPECT_NEAR(front.GetBottom(), 30, 1e-12);
  EXPECT_NEAR(front.GetTop(), 80, 1e-12);
  // The top view moves by x and z too, not by y.
  const YDRectangle2D top = TopPreviewArea().GetSymbolArea(placed, TXString("No Such Symbol"));
  EXPECT_NEAR(top.GetBottom(), 30, 1e-12);
  EXPECT_EQ(FrontPreviewArea().GetSymbolFrontExtent(TXString("No Such Symbol")), 0);
}

// A real symbol: a bar 20 wide (x -10..10), 100 deep (y -50..50) and 30
// high (z 0..30), and a leg reaching 40 below its origin. The front view
// spans x and z, the top view x and y, both moved by the placement's x and z.
TEST_F(SettingsEditingTest, AFittingsFrontAreaIsItsSymbolsCubeMovedByItsPlacement) {
  auto define = [](const char* name, double bottom, double height) {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
    YDPolygon2D bar;
    bar.AddVertex(-10, -50), bar.AddVertex(10, -50), bar.AddVertex(10, 50), bar.AddVertex(-10, 50);
    bar.SetClosed(true);
    YDFC::YDObjects::YDExtrudeObj solid(bar, bottom, height);
    gSDK->AddObjectToContainer(solid.GetHandle(), def);
  };
  define("Bar", 0, 30);
  define("Leg", -40, 40);
  YDTransformMatrix placed;
  placed.SetIdentity();
  placed.SetOffset(100, 200, 300);
  const Fitting bar(placed, TXString("Bar"));
  const YDRectangle2D front = GetFittingFrontArea(bar);
  EXPECT_NEAR(std::min(front.GetLeft(), front.GetRight()), 90, 1e-9);
  EXPECT_NEAR(std::max(front.GetLeft(), front.GetRight()), 110, 1e-9);
  EXPECT_NEAR(std::min(front.GetTop(), front.GetBottom()), 300, 1e-9);
  EXPECT_NEAR(std::max(front.GetTop(), front.GetBottom()), 330, 1e-9);
  const YDRectangle2D top = TopPreviewArea().GetSymbolArea(placed, TXString("Bar"));
  EXPECT_NEAR(std::min(top.GetTop(), top.GetBottom()), 250, 1e-9);
  EXPECT_NEAR(std::max(top.GetTop(), top.GetBottom()), 350, 1e-9);
  // At or above its origin: no extent; below it, how far.
  EXPECT_EQ(GetFittingFrontExtent(bar), 0);
  EXPECT_NEAR(GetFittingFrontExtent(Fitting(placed, TXString("Leg"))), -40, 1e-9);
  const YDRectangle2D leg = GetFittingFrontArea(Fitting(placed, TXString("Leg")));
  EXPECT_NEAR(std::min(leg.GetTop(), leg.GetBottom()), 260, 1e-9);
}

TEST_F(SettingsEditingTest, RenderPopupsMapItemsToHostNumbers) {
  RenderModeModel mode(0);
  EXPECT_EQ(mode.GetCount(), 18);
  EXPECT_EQ(mode.IndexOf(17), 17);
  EXPECT_EQ(mode.IndexOf(1), 18);  // no item
  mode.SelectItem(1);
  EXPECT_EQ(mode.GetValue(), -1);
  mode.SelectItem(40);  // outside: unchanged
  EXPECT_EQ(mode.GetValue(), -1);
  RenderViewModel view(9);
  EXPECT_EQ(view.GetCount(), 15);
  EXPECT_EQ(view.IndexOf(view.GetValue()), 7);
}

// ---- the preview's picks, on a recording view ----

struct RecordingPreview : IFurnitureSettingsPreviewView {
  void OnClick(const PreviewMouseEvent&) override {}
  void OnMouseMove(const PreviewMouseEvent&) override {}
  void OnMouseLeave() override {}
  void Draw() override {}
  void RefreshControl() override { ++refreshes; }
  void DrawPolygon(const PreviewOutline& p, const YDFC::YDUI::YDCustomCtrlPen&) override { lines.push_back(p); }
  void FillPolygon(const PreviewOutline& p, const YDFC::YDUI::YDCustomCtrlBrush&) override { fills.push_back(p); }
  void DrawFrame(const PreviewRect& r, const YDFC::YDUI::YDCustomCtrlPen&) override { frames.push_back(r); }
  PreviewRect GetClientRect() override { return PreviewRect{200, 0, 0, 300}; }
  void DrawSymbolPreview(SymbolPreview& preview, const PreviewRect& r) override {
    symbols.push_back(preview.GetSymbol());
    rects.push_back(r);
    options.push_back(preview.GetDrawOption());
    // The thumbnail is as large as the rectangle it goes into.
    EXPECT_EQ(preview.GetWidth(), r.maxH - r.minH);
    EXPECT_EQ(preview.GetHeight(), r.maxV - r.minV);
  }
  std::vector<int32_t> symbols;
  std::vector<PreviewRect> rects;
  std::vector<int16_t> options;
  int refreshes = 0;
  std::vector<PreviewOutline> lines, fills;
  std::vector<PreviewRect> frames;
};

// The preview's view-dependent dimensions: in front mode the cut piece's
// outline in blue and a white marker triangle at each cut corner, moved one
// pixel up and outwards; in side mode nothing.
TEST_F(SettingsEditingTest, PreviewDrawsTheFrontCutsOutlineAndMarkers) {
  struct Coloured : RecordingPreview {
    void DrawPolygon(const PreviewOutline& p, const YDFC::YDUI::YDCustomCtrlPen& pen) override {
      if (pen.GetColor() == YDFC::YDUI::YDCustomCtrlRGB{0, 0, 255}) blue.push_back(p);
    }
    void FillPolygon(const PreviewOutline& p, const YDFC::YDUI::YDCustomCtrlBrush& brush) override {
      if (brush.GetForeColor() == YDFC::YDUI::YDCustomCtrlRGB{255, 255, 255}) white.push_back(p);
    }
    std::vector<PreviewOutline> blue, white;
  };
  auto points = [](const PreviewOutline& o) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < o.Count(); ++i) out.emplace_back(o.At(i).V(), o.At(i).H());
    return out;
  };
  FurnitureModel m(1000, 2000, 400);
  ViewDependentDimensionsModel& dims = *m.GetViewDependentDimensionsModel();
  dims.SetMode(0);
  dims.SetLX(100), dims.SetLY(200), dims.SetRX(100), dims.SetRY(50);
  Coloured view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.Draw();  // s = 0.1, bottom at 200
  ASSERT_EQ(view.blue.size(), 1u);
  PreviewOutline cut;
  const YDPolygon2D outline = CutOutline(1000, 2000, 100, 200, 100, 50);
  for (size_t i = 0; i < outline.GetVertexCount(); ++i) cut.Append(preview.ToPixel(outline.GetVertexAt(i)));
  EXPECT_EQ(points(view.blue[0]), points(cut));
  ASSERT_EQ(view.white.size(), 2u);
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(points(view.white[0]), (P{{19, -1}, {-1, -1}, {-1, 9}}));
  EXPECT_EQ(points(view.white[1]), (P{{4, 101}, {-1, 101}, {-1, 91}}));
  // Only a corner cut in both directions counts.
  dims.SetRY(1e-6);
  view.blue.clear(), view.white.clear();
  preview.Draw();
  EXPECT_EQ(view.blue.size(), 1u);
  EXPECT_EQ(view.white.size(), 1u);
  dims.SetLY(0);
  view.blue.clear(), view.white.clear();
  preview.Draw();
  EXPECT_TRUE(view.blue.empty() && view.white.empty());
  // The side mode draws nothing of it.
  dims.SetLY(200), dims.SetMode(1);
  view.blue.clear(), view.white.clear();
  preview.Draw();
  EXPECT_TRUE(view.blue.empty() && view.white.empty());
}

PreviewMouseEvent At(int h, int v, bool shift = false) {
  PreviewMouseEvent e;
  e.h = int16_t(h), e.v = int16_t(v), e.shift = shift;
  return e;
}

TEST_F(SettingsEditingTest, PreviewPixelsAndPicks) {
  FurnitureModel m(1000, 2000, 400);
  m.SetColumnCount(2);
  m.SetBoxCount(1, 2);
  SectionSelectionModel shared, hover;
  RecordingPreview view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.SetSelections(&shared, &hover);
  // 301 x 201 pixels: s = min(200 / 2000, 300 / 1000) = 0.1.
  EXPECT_NEAR(preview.Scale(), 0.1, 1e-15);
  EXPECT_EQ(preview.ToPixel(YDPoint2D(1000, 0)), PreviewPoint(200, 100));
  EXPECT_EQ(preview.ToPixel(YDPoint2D(0, 2000)), PreviewPoint(0, 0));
  // The left side, then Shift on the right side adds it, again removes it.
  preview.OnClick(At(0, 100));
  EXPECT_EQ(shared.GetSelectedCorpusElements(), std::vector<int32_t>{0});
  preview.OnClick(At(100, 100, true));
  EXPECT_EQ(shared.GetSelectedCorpusElements(), (std::vector<int32_t>{0, 2}));
  preview.OnClick(At(100, 100, true));
  EXPECT_EQ(shared.GetSelectedCorpusElements(), std::vector<int32_t>{0});
  // A column, then (it has two boxes) the box under the pointer.
  preview.OnClick(At(75, 50));
  EXPECT_EQ(shared.GetSelectedColumns(), std::vector<int32_t>{1});
  preview.OnClick(At(75, 50));
  EXPECT_EQ(shared.GetSelectedBoxes(), (BoxAddresses{BoxAddress(1, 1)}));
  EXPECT_FALSE(shared.HasColumnSelection());
  // A column of one box stays picked.
  preview.OnClick(At(25, 50));
  preview.OnClick(At(25, 50));
  EXPECT_EQ(shared.GetSelectedColumns(), std::vector<int32_t>{0});
  // Shift adds the other column and drops the corpus elements.
  preview.OnClick(At(75, 150, true));
  EXPECT_EQ(shared.GetSelectedColumns(), (std::vector<int32_t>{0, 1}));
  // The top board is never picked on a shelf; outside everything clears.
  preview.OnClick(At(50, 0));
  EXPECT_FALSE(shared.HasBoardPick());
  preview.OnClick(At(250, 100));
  EXPECT_FALSE(shared.HasColumnSelection() || shared.HasCorpusElementSelection());
  // The hover frame: what a click would pick, shrunk by 3, 2, 2 and 1.
  preview.OnMouseMove(At(25, 100));
  view.frames.clear();
  preview.Draw();
  ASSERT_EQ(view.frames.size(), 1u);
  const std::vector<YDPolygon2D> column = m.GetColumnOutlines({0});
  PreviewOutline pixels;
  for (size_t i = 0; i < column[0].GetVertexCount(); ++i) pixels.Append(preview.ToPixel(column[0].GetVertexAt(i)));
  const PreviewRect b = GetBounds(pixels);
  EXPECT_EQ(view.frames[0], (PreviewRect{int16_t(b.maxV - 1), int16_t(b.minH + 3), int16_t(b.minV + 2),
                                         int16_t(b.maxH - 2)}));
  preview.OnMouseLeave();
  view.frames.clear();
  preview.Draw();
  EXPECT_TRUE(view.frames.empty());
  EXPECT_FALSE(view.fills.empty());
}

// A partition that is not built shows as a light grey outline only, drawn
// before the filled boards; a built one is filled.
TEST_F(SettingsEditingTest, APartitionNotBuiltIsOutlinedInLightGrey) {
  struct PenPreview : RecordingPreview {
    void DrawPolygon(const PreviewOutline& p, const YDFC::YDUI::YDCustomCtrlPen& pen) override {
      const YDFC::YDUI::YDCustomCtrlRGB& c = pen.GetColor();
      if (c.red == 192 && c.green == 192 && c.blue == 192) greys.push_back(lines.size());
      RecordingPreview::DrawPolygon(p, pen);
    }
    std::vector<size_t> greys;
  };
  for (const int32_t configuration : {2, 1}) {
    SCOPED_TRACE(configuration);
    FurnitureModel m(1000, 2000, 400);
    m.SetColumnCount(2);
    ASSERT_NE(m.GetSectionModel(), nullptr);
    m.GetSectionModel()->SetPartitionConfiguration(1, configuration);
    PenPreview view;
    ShelfWardrobeSettingsPreviewPresenter preview(m);
    preview.SetView(&view);
    preview.Draw();
    if (configuration == 2) {
      EXPECT_TRUE(view.greys.empty());
      continue;
    }
    ASSERT_EQ(view.greys.size(), 1u);
    // Before any filled board, in the middle of the carcass (100 pixels
    // wide at 0.1 pixel a millimetre).
    EXPECT_EQ(view.greys[0], 0u);
    const PreviewRect b = GetBounds(view.lines[view.greys[0]]);
    EXPECT_LE(b.minH, 50);
    EXPECT_GE(b.maxH, 50);
    EXPECT_GT(b.maxH, b.minH);
  }
}

// Hovering with Shift over a picked column frames that column (a Shift
// click takes it out), where without Shift the frame shows the box a plain
// click would pick; over a column not picked Shift changes nothing.
TEST_F(SettingsEditingTest, TheShiftHoverOverAPickedColumnFramesTheColumn) {
  FurnitureModel m(1000, 2000, 400);
  m.SetColumnCount(2);
  m.SetBoxCount(1, 2);
  SectionSelectionModel shared, hover;
  RecordingPreview view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.SetSelections(&shared, &hover);
  preview.OnClick(At(75, 50));
  ASSERT_EQ(shared.GetSelectedColumns(), std::vector<int32_t>{1});
  preview.OnMouseMove(At(75, 50));
  EXPECT_EQ(hover.GetSelectedBoxes(), (BoxAddresses{BoxAddress(1, 1)}));
  preview.OnMouseMove(At(75, 50, true));
  EXPECT_EQ(hover.GetSelectedColumns(), std::vector<int32_t>{1});
  EXPECT_TRUE(hover.GetSelectedBoxes().empty());
  preview.OnMouseMove(At(25, 50, true));
  EXPECT_EQ(hover.GetSelectedColumns(), std::vector<int32_t>{0});
  // The shared pick stays as it was.
  EXPECT_EQ(shared.GetSelectedColumns(), std::vector<int32_t>{1});
}

// The legs of a plinth are drawn as the leg symbol's preview where they
// stand below the corpus, before the boards; without the symbol nothing is
// drawn in their place.
TEST_F(SettingsEditingTest, ThePlinthsLegsAreDrawnBelowTheCorpus) {
  FurnitureModel m(1000, 2000, 400);
  PlinthModel& plinth = *m.GetPlinthModel();
  plinth.SetEnabled(true);
  plinth.SetKind(1);
  plinth.SetLegSymbolName(TXString("Leg Square"));
  {
    RecordingPreview view;
    ShelfWardrobeSettingsPreviewPresenter preview(m);
    preview.SetView(&view);
    preview.Draw();
    EXPECT_TRUE(view.symbols.empty());
    EXPECT_FALSE(view.fills.empty());
  }
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Leg Square"));
  YDPolygon2D square;
  square.AddVertex(-20, -20), square.AddVertex(20, -20), square.AddVertex(20, 20), square.AddVertex(-20, 20);
  square.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj leg(square, 0, 120);
  gSDK->AddObjectToContainer(leg.GetHandle(), def);
  ASSERT_DOUBLE_EQ(m.GetPlinthHeight(), 120);
  RecordingPreview view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.Draw();
  // Scale 0.1: the legs 50 in from the sides, 40 wide, from the floor (pixel
  // 200) up to the plinth's top (pixel 188); front and back legs overlap.
  ASSERT_EQ(view.symbols.size(), 4u);
  const PreviewRect left{200, 3, 188, 7}, right{200, 93, 188, 97};
  EXPECT_EQ(view.rects, (std::vector<PreviewRect>{left, right, right, left}));
  EXPECT_EQ(view.options, (std::vector<int16_t>(4, 3)));
  EXPECT_EQ(view.symbols[0], gSDK->GetObjectInternalIndex(def));
  // The cupboard's preview stands its legs in the same places.
  RecordingPreview cupboardView;
  CupboardSettingsPreviewPresenter cupboard(m);
  cupboard.SetView(&cupboardView);
  cupboard.Draw();
  EXPECT_EQ(cupboardView.rects, view.rects);
  EXPECT_EQ(cupboardView.options, view.options);
  // The moves right and down go to pixels as lengths do, snapped to 0.001 mm
  // first: 44.9996 mm is 45 mm, 4.5 pixels, rounded to 5.
  view.rects.clear();
  preview.DrawLeg(YDRectangle2D(YDPoint2D(0, 100), YDPoint2D(100, 0)), 44.9996, 22.4998);
  ASSERT_EQ(view.rects.size(), 1u);
  EXPECT_EQ(view.rects[0].minH, 5);
  EXPECT_EQ(view.rects[0].maxH, 15);
  EXPECT_EQ(view.rects[0].minV, 190 + 10 + 5);
  EXPECT_EQ(view.rects[0].maxV, 200 + 10 + 5);
}

// The scribe and the plinth board are drawn where the furniture has them,
// lifted by the plinth height as the boards are: the plinth stands on the
// floor (pixel 200) and the scribe reaches the top (pixel 0).
TEST_F(SettingsEditingTest, TheScribeAndThePlinthStandWhereTheFurnitureHasThem) {
  FurnitureModel m(1000, 2000, 400);
  PlinthModel& plinth = *m.GetPlinthModel();
  plinth.SetEnabled(true);
  plinth.SetKind(0);
  plinth.SetHeight(120);
  ScribeModel& scribe = *m.GetScribeModel();
  scribe.SetEnabled(true);
  scribe.SetHeight(100);
  ASSERT_DOUBLE_EQ(m.GetPlinthHeight(), 120);
  RecordingPreview view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.Draw();
  // The outlines' vertical pixel spans: the plinth board from the floor up
  // 12 pixels, the scribe from the top down 10.
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const PreviewOutline& o : view.lines) {
    int32_t top = 1000, bottom = -1000;
    for (size_t i = 0; i < o.Count(); ++i)
      top = std::min(top, int32_t(o.At(i).V())), bottom = std::max(bottom, int32_t(o.At(i).V()));
    spans.emplace_back(top, bottom);
  }
  EXPECT_EQ(std::count(spans.begin(), spans.end(), std::pair<int32_t, int32_t>(188, 200)), 1);
  EXPECT_EQ(std::count(spans.begin(), spans.end(), std::pair<int32_t, int32_t>(0, 10)), 1);
}

// A thumbnail is drawn into its own offscreen image of its size and then
// copied onto the target: a handle as it is, a leg column by column, its
// left and right exchanged.
TEST_F(SettingsEditingTest, ThumbnailsAreDrawnOffscreenAndTheLegIsMirrored) {
  const auto offscreenCount = [&] { return ydhost::UIExtra::Of(host()).Offscreen().size(); };
  const size_t before = offscreenCount();
  YDFC::YDUI::YDCustomCtrlDC target(40, 30);
  ASSERT_TRUE(target.HasHostInterface());
  const std::shared_ptr<ydhost::UIDisplayList> drawn = ydhost::UIExtra::Of(host()).Offscreen().back();

  HandleSymbolPreview handle(5, 4, -3);  // sizes taken as positive
  EXPECT_EQ(offscreenCount(), before + 2);
  const std::shared_ptr<ydhost::UIDisplayList> image = ydhost::UIExtra::Of(host()).Offscreen().back();
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  handle.DrawPreview();
  EXPECT_NE(image->Text().find("symbol 5 0 0 3 4 7 0"), std::string::npos) << image->Text();
  handle.PaintPreview(target, ShortPoint{10, 20}, 0);
  EXPECT_NE(drawn->Text().find("copy 0 0 3 4 10 20 13 24 0"), std::string::npos) << drawn->Text();

  LegSymbolPreview leg(6, 3, 2);
  leg.DrawPreview();
  EXPECT_NE(ydhost::UIExtra::Of(host()).Offscreen().back()->Text().find("symbol 6 0 0 2 3 3 0"), std::string::npos);
  const size_t at = drawn->Text().size();
  leg.PaintPreview(target, ShortPoint{1, 2}, 0);
  EXPECT_EQ(drawn->Text().substr(at),
            "copy 0 0 2 1 1 4 3 5 0\n"
            "copy 0 1 2 2 1 3 3 4 0\n"
            "copy 0 2 2 3 1 2 3 3 0\n");
}

// The front outlines follow the boards: the fronts of whole columns first,
// then those of boxes, whatever column they stand in. Here a box door in
// the left column and a door over the whole right column.
TEST_F(SettingsEditingTest, TheColumnsFrontsAreOutlinedBeforeTheBoxesFronts) {
  FurnitureModel m(1000, 2000, 400);
  m.SetColumnCount(2);
  SectionModel& s = *m.GetSectionModel();
  s.SetBoxCount(0, 2);
  s.SetBoxFrontKind(BoxAddress(0, 0), 1);
  s.SetColumnFrontKind(1, 1);
  ASSERT_EQ(s.GetFrontKind(BoxAddress(0, 0)), 1);
  RecordingPreview view;
  ShelfWardrobeSettingsPreviewPresenter preview(m);
  preview.SetView(&view);
  preview.Draw();
  // Every board is filled, then outlined; the outlines after the boards'
  // are the fronts'.
  ASSERT_GT(view.lines.size(), view.fills.size());
  const PreviewRect first = GetBounds(view.lines[view.fills.size()]);
  // Scale 0.1: the right column lies right of pixel 50.
  EXPECT_GE(first.minH, 45);
  const PreviewRect last = GetBounds(view.lines.back());
  EXPECT_LE(last.maxH, 55);
}

// A turned handle is drawn from a temporary turned copy of its symbol, which
// is gone from the document after the paint; an unturned one from its own.
TEST_F(SettingsEditingTest, ATurnedHandleIsDrawnFromATemporaryCopy) {
  KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("Bar Handle"));
  YDPolygon2D bar;
  bar.AddVertex(-10, -50), bar.AddVertex(10, -50), bar.AddVertex(10, 50), bar.AddVertex(-10, 50);
  bar.SetClosed(true);
  YDFC::YDObjects::YDExtrudeObj solid(bar, 0, 30);
  gSDK->AddObjectToContainer(solid.GetHandle(), def);
  const int32_t own = gSDK->GetObjectInternalIndex(def);
  auto definitions = [] {
    int32_t count = 0;
    gSDK->DeleteResourceList(gSDK->BuildResourceList(16, 0, TXString(), count));
    return count;
  };
  const int32_t before = definitions();
  for (double rotation : {0.0, 30.0, -1e-14}) {
    SCOPED_TRACE(rotation);
    FurnitureModel m(1000, 2000, 400);
    SectionModel& s = *m.GetSectionModel();
    s.SetColumnFrontKind(0, 1);
    s.GetColumn(0)->Handle().SetSymbolName(TXString("Bar Handle"));
    s.GetColumn(0)->Handle().SetRotation(rotation);
    RecordingPreview view;
    ShelfWardrobeSettingsPreviewPresenter preview(m);
    preview.SetView(&view);
    preview.Draw();
    ASSERT_EQ(view.symbols.size(), 1u);
    EXPECT_EQ(view.options, (std::vector<int16_t>{7}));
    if (std::fabs(rotation) > 1e-13)
      EXPECT_NE(view.symbols[0], own);
    else
      EXPECT_EQ(view.symbols[0], own);
    // Nothing is left behind: the copy was deleted, the original kept.
    EXPECT_EQ(definitions(), before);
    EXPECT_EQ(gSDK->GetNamedObject(TXString("Bar Handle")), def);
  }
}

}  // namespace

// ---- the integration logo pane ----

#include "MorvaneLogoPane.h"
#include "ydhost/Companions.h"

namespace {

struct LogoDialog : ViewBasedDialog {
  bool CreateDialogLayout() override { return false; }
  void OnDDXInitialize() override {}
};

struct Status : IIntegrationStatus {
  uint32_t AddRef() override { return ++count; }
  uint32_t Release() override { return --count; }
  int32_t GetStatus() override { return status; }
  uint32_t count = 1;
  int32_t status = 0;
};

struct LogoLines : IMorvaneLogoView {
  void EnableCaption(bool) override {}
  void SetCaptionText(const TXString&) override {}
  void EnableFirstLine(bool) override {}
  void SetFirstLineText(const TXString& t) override { first = t.GetStdString(); }
  void EnableSecondLine(bool) override {}
  void SetSecondLineText(const TXString& t) override { second = t.GetStdString(); }
  int16_t MaxTextLength() override { return 50; }
  std::string first = "-", second = "-";
};

TEST_F(SettingsEditingTest, TheLogoPaneShowsOnlyWhileTheIntegrationIsActive) {
  const std::string sixty(60, 'x'), fifty(50, 'y');
  EXPECT_EQ(ShortenLine(TXString(sixty.c_str()), 50).GetStdString(), std::string(47, 'x') + "...");
  EXPECT_EQ(ShortenLine(TXString(fifty.c_str()), 50).GetStdString(), fifty);
  FurnitureModel model(600, 1800, 400);
  LogoDialog dialog;
  {
    // No status service: the placeholder, and the texts stay as they are.
    MorvaneLogoPresenter presenter(model);
    std::unique_ptr<IMorvaneLogoView> view(presenter.CreateView(dialog));
    EXPECT_EQ(view->MaxTextLength(), 0);
    LogoLines lines;
    presenter.SetView(&lines);
    presenter.UpdateView();
    EXPECT_EQ(lines.first, "-");
  }
  Status status;
  host().AddService(IID_IIntegrationStatus, &status);
  {
    // Active, but no text service: the texts stay, and the separator is
    // never read.
    MorvaneLogoPresenter presenter(model);
    LogoLines lines;
    presenter.SetView(&lines);
    host().Log().Clear();
    presenter.UpdateView();
    EXPECT_EQ(lines.first, "-");
    EXPECT_EQ(lines.second, "-");
    EXPECT_EQ(host().Log().Count("ISDK::LoadResourceString"), 0u);
  }
  ASSERT_TRUE(ydhost::companions::Enable(host(), "JobData"));
  ydhost::companions::SetAnswer(host(), "JobData.3", sixty);
  ydhost::companions::SetAnswer(host(), "JobData.5", "Position 4");
  ydhost::companions::SetAnswer(host(), "JobData.6", "ready");
  {
    MorvaneLogoPresenter presenter(model);
    std::unique_ptr<IMorvaneLogoView> view(presenter.CreateView(dialog));
    EXPECT_EQ(view->MaxTextLength(), 50);
    LogoLines lines;
    presenter.SetView(&lines);
    presenter.UpdateView();
    // An empty second text: no separator; the line shortened to 50.
    EXPECT_EQ(lines.first, std::string(47, 'x') + "...");
    EXPECT_EQ(lines.second, "Position 4 - ready");
  }
  status.status = 1;  // inactive: the placeholder again
  {
    MorvaneLogoPresenter presenter(model);
    std::unique_ptr<IMorvaneLogoView> view(presenter.CreateView(dialog));
    EXPECT_EQ(view->MaxTextLength(), 0);
  }
  host().RemoveService(IID_IIntegrationStatus);
}

}  // namespace

// ---- the section pane's presenter on a recording view ----

namespace {

struct SectionRows : IFurnitureSettingsSectionView {
  void EnableColumnCountLabel(bool) override {}
  void SetColumnCountLabelText(const TXString&) override {}
  void EnableBoxCountLabel(bool) override {}
  void SetBoxCountLabelText(const TXString&) override {}
  void ShowColumnWidth(bool) override {}
  TControlID GetColumnWidthControlId() override { return 0; }
  void ShowBoxHeight(bool) override {}
  TControlID GetBoxHeightControlId() override { return 0; }
  void SetColumnCount(int32_t n) override { columns = n; }
  void FocusColumnCount() override { focus = "columns"; }
  void EnableColumnCount(bool) override {}
  void SetBoxCount(int32_t n) override { boxes = n; }
  void FocusBoxCount() override { focus = "boxes"; }
  void EnableBoxCount(bool e) override { boxCountEnabled = e; }
  void SelectColumnWidthMode(int32_t i) override { widthMode = i; }
  void SetColumnWidthModes(const TXStringArray&) override {}
  void EnableColumnWidthMode(bool) override {}
  void SetColumnWidth(double v) override { width = v; }
  void SetColumnWidthText(const TXString&) override { width = -1; }
  void FocusColumnWidth() override { focus = "width"; }
  void EnableColumnWidth(bool) override {}
  void SelectBoxHeightMode(int32_t) override {}
  void SetBoxHeightModes(const TXStringArray&) override {}
  void EnableBoxHeightMode(bool) override {}
  void SetBoxHeight(double v) override { height = v; }
  void SetBoxHeightText(const TXString&) override { height = -1; }
  void FocusBoxHeight() override { focus = "height"; }
  void EnableBoxHeight(bool) override {}
  int32_t columns = -1, boxes = -1, widthMode = -1;
  bool boxCountEnabled = false;
  double width = 0, height = 0;
  std::string focus;
};

double ColumnTotal(const FurnitureModel& m, int32_t c) {
  double sum = 0;
  for (int32_t r = 0; r < m.GetBoxCount(c); ++r) sum += m.GetBoxHeight(BoxAddress(c, r));
  return sum;
}

// A 1000 wide shelf of two columns in the section pane, shown once.
struct SectionPane {
  FurnitureModel m{1000, 2000, 400};
  SectionSelectionModel pick;
  SectionRows rows;
  FurnitureSettingsSectionPresenter section{m, nullptr, nullptr};
  SectionPane() {
    section.SetSelection(&pick);
    m.SetColumnCount(2);
    section.SetView(&rows);
    section.UpdateView();
  }
};

TEST_F(SettingsEditingTest, SectionCountsAndSizesInEqualAndIndividualMode) {
  SectionPane pane;
  FurnitureModel& m = pane.m;
  SectionSelectionModel& pick = pane.pick;
  SectionRows& rows = pane.rows;
  FurnitureSettingsSectionPresenter& section = pane.section;
  EXPECT_EQ(rows.columns, 2);
  EXPECT_EQ(rows.widthMode, 1);  // equal widths
  // 1000 wide: 20 columns are 50 each; 21 are refused and the count shows 2.
  section.OnColumnCountChanged(21);
  EXPECT_EQ(m.GetColumnCount(), 2);
  EXPECT_EQ(rows.columns, 2);
  EXPECT_EQ(rows.focus, "columns");
  section.OnColumnCountChanged(20);
  EXPECT_EQ(m.GetColumnCount(), 20);
  section.OnColumnCountChanged(2);

  // One column picked: four equal boxes in it.
  pick.SelectColumn(1);
  section.RefreshAfterSelection();
  const double total = ColumnTotal(m, 1);
  section.OnBoxCountChanged(4);
  ASSERT_EQ(m.GetBoxCount(1), 4);
  for (int32_t r = 0; r < 4; ++r) EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, r)), total / 4, 1e-9);
  // Two empty boxes picked: split into three equal ones.
  pick.SelectBox(BoxAddress(1, 0));
  pick.ToggleBox(BoxAddress(1, 1));
  section.RefreshAfterSelection();
  EXPECT_TRUE(rows.boxCountEnabled);
  EXPECT_EQ(rows.boxes, 2);
  section.OnBoxCountChanged(3);
  ASSERT_EQ(m.GetBoxCount(1), 5);
  for (int32_t r = 0; r < 3; ++r) EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, r)), total / 6, 1e-9);
  EXPECT_NEAR(ColumnTotal(m, 1), total, 1e-9);

  // One box to 300: the others of the column absorb the difference.
  pick.SelectBox(BoxAddress(1, 4));
  section.OnBoxHeightChanged(300);
  EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, 4)), 300, 1e-9);
  EXPECT_NEAR(ColumnTotal(m, 1), total, 1e-9);
  // Under 50: refused, nothing changes.
  section.OnBoxHeightChanged(49.9);
  EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, 4)), 300, 1e-9);

  // Some columns picked: the outer width stays; all: it follows.
  pick.SelectColumn(0);
  section.OnColumnWidthChanged(400);
  EXPECT_NEAR(m.GetColumnWidth(0), 400, 1e-9);
  EXPECT_NEAR(m.GetWidth(), 1000, 1e-9);
  section.RefreshModes();
  EXPECT_EQ(rows.widthMode, 0);  // one column picked: individual
  section.OnColumnWidthModeChanged(0);  // the individual mode changes nothing
  EXPECT_NEAR(m.GetColumnWidth(0), 400, 1e-9);
  section.OnColumnWidthModeChanged(1);  // the equal mode evens them out
  EXPECT_TRUE(m.HaveEqualColumnWidths());
  pick.SetSelectedColumns({0, 1});
  section.OnColumnWidthChanged(600);
  EXPECT_NEAR(m.GetWidth(), 1200, 1e-9);
  EXPECT_NEAR(m.GetColumnWidth(1), 600, 1e-9);
  // The field shows a common width only when the picked widths are the
  // same exactly; within the length tolerance is not enough.
  m.GetSectionModel()->SetColumnWidth(1, 600 * (1 + 1e-14));
  ASSERT_NE(m.GetColumnWidth(1), m.GetColumnWidth(0));
  rows.width = 0;
  section.RefreshAfterSelection();
  EXPECT_EQ(rows.width, -1);
  m.GetSectionModel()->SetColumnWidth(1, m.GetColumnWidth(0));
  section.RefreshAfterSelection();
  EXPECT_NEAR(rows.width, 600, 1e-9);
}

// The width field reports each keystroke. A width that fails even less its
// front's side gaps (3 and 3 here) is one still being typed: the field keeps
// it and nothing changes. One that passes so but not as it is (the other
// column would end under 50) changes nothing either and the field shows the
// width it has again.
TEST_F(SettingsEditingTest, SectionColumnWidthsOnTheirWayStayAsTyped) {
  struct Case {
    double typed;
    double shown;  // what the field holds afterwards; -2 left as typed
  };
  for (const Case& c : {Case{30, -2}, Case{52, -2}, Case{955, 500}}) {
    SectionPane pane;
    FurnitureModel& m = pane.m;
    SectionSelectionModel& pick = pane.pick;
    SectionRows& rows = pane.rows;
    FurnitureSettingsSectionPresenter& section = pane.section;
    pick.SelectColumn(0);
    section.RefreshAfterSelection();
    rows.width = -2;  // what the user typed, as far as the view knows
    section.OnColumnWidthChanged(c.typed);
    EXPECT_NEAR(m.GetColumnWidth(0), 500, 1e-9) << c.typed;
    EXPECT_NEAR(m.GetColumnWidth(1), 500, 1e-9) << c.typed;
    EXPECT_EQ(rows.width, c.shown) << c.typed;
  }
}

// The height field reports each keystroke too: with a front on the first
// picked box, a height that fails less the front's top and bottom gaps is
// one still being typed and changes nothing, though it would pass as it is.
TEST_F(SettingsEditingTest, SectionBoxHeightsOnTheirWayLessTheFrontGapsChangeNothing) {
  SectionPane pane;
  FurnitureModel& m = pane.m;
  pane.pick.SelectColumn(1);
  pane.section.RefreshAfterSelection();
  pane.section.OnBoxCountChanged(3);
  ASSERT_EQ(m.GetBoxCount(1), 3);
  const BoxAddress fronted(1, 0);
  m.SetBoxFrontKind(fronted, 1);
  const double gaps = m.GetBoxFrontVerticalGaps(fronted);
  ASSERT_GT(gaps, 0);
  const double before = m.GetBoxHeight(fronted);
  pane.pick.SelectBox(fronted);
  pane.section.OnBoxHeightChanged(50 + gaps / 2);
  EXPECT_NEAR(m.GetBoxHeight(fronted), before, 1e-9);
  pane.section.OnBoxHeightChanged(50 + gaps);
  EXPECT_NEAR(m.GetBoxHeight(fronted), 50 + gaps, 1e-9);
  // A box without a front takes 50 as it is.
  pane.pick.SelectBox(BoxAddress(1, 2));
  pane.section.OnBoxHeightChanged(50);
  EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, 2)), 50, 1e-9);
}

// Each of the two questions is asked of the model as it is. The top box
// (with a front) is typed so high that the box below it goes and the bottom
// one would end under 50: refused, although the trial with the front's gaps
// taken off, which already took the middle box away, left 50 and more.
TEST_F(SettingsEditingTest, SectionBoxHeightsAreCheckedAgainstTheModelAsItIs) {
  SectionPane pane;
  FurnitureModel& m = pane.m;
  pane.pick.SelectColumn(1);
  pane.section.RefreshAfterSelection();
  pane.section.OnBoxCountChanged(3);
  ASSERT_EQ(m.GetBoxCount(1), 3);
  const BoxAddress top(1, 2);
  m.SetBoxFrontKind(top, 1);
  const double gaps = m.GetBoxFrontVerticalGaps(top);
  ASSERT_GT(gaps, 0);
  const double total = ColumnTotal(m, 1);
  const double bottom = 50 + gaps / 2, upper = 400;
  m.SetBoxHeight(BoxAddress(1, 0), bottom);
  m.SetBoxHeight(top, upper);
  m.SetBoxHeight(BoxAddress(1, 1), total - bottom - upper);
  ASSERT_NEAR(ColumnTotal(m, 1), total, 1e-9);
  pane.pick.SelectBox(top);
  pane.section.OnBoxHeightChanged(total - bottom + gaps);
  EXPECT_EQ(m.GetBoxCount(1), 3);
  EXPECT_NEAR(m.GetBoxHeight(top), upper, 1e-9);
  EXPECT_NEAR(m.GetBoxHeight(BoxAddress(1, 0)), bottom, 1e-9);
}

// A typed depth has no lower limit but the body itself: a depth of nothing
// or less would leave the boards without depth, so it is dropped; any
// positive depth is taken.
TEST_F(SettingsEditingTest, ADepthOfNothingOrLessIsDropped) {
  struct Counting : DialogPresenter {
    void UpdateView() override {}
  } presenter;
  for (const double typed : {0.0, -5.0, 0.5}) {
    FurnitureModel m(1000, 2000, 400);
    EditDepthChangeAction(m, presenter, nullptr, typed).Execute(0);
    EXPECT_NEAR(m.GetDepth(), typed > 0 ? typed : 400, 1e-9) << typed;
  }
}

}  // namespace
