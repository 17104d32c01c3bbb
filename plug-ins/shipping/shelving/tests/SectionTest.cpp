// The section grid: layout of columns, boxes, shelves and partitions in a
// corpus space, its editing operations, its parts and fronts, and its stored
// record in every version.
#include "ModelSupport.h"
#include "SectionModel.h"
#include "ShelvingFixture.h"

using namespace Shelving;
using namespace ShelvingTesting;

namespace {

class SectionTest : public ShelvingTest {};

// A corpus 1000 x 2000 x 300 with 19 mm boards all round.
CorpusSpace Space(double width = 1000, double height = 2000) {
  // Both outlines start at the lower left and run up the left side, across the top and down the
  // right. With the default size the inner one spans 19 to 981 across and 19 to 1981 in height,
  // the limits most expected values below rest on.
  CorpusSpace s;
  s.outer.AddVertex(0, 0), s.outer.AddVertex(0, height), s.outer.AddVertex(width, height), s.outer.AddVertex(width, 0);
  s.outer.SetClosed(true);
  s.inner.AddVertex(19, 19), s.inner.AddVertex(19, height - 19), s.inner.AddVertex(width - 19, height - 19);
  s.inner.AddVertex(width - 19, 19);
  s.inner.SetClosed(true);
  s.depth = 300;
  // The usable depth is 300 - 21 = 279, which is where partitions and the back parts of shelves
  // are expected to end.
  s.backAllowance = 21;
  // The commas keep three assignments in one loop body. The allowance is half the board, 19 / 2 =
  // 9.5, the share of a corpus board that a front lying next to it is given.
  for (int i = 0; i < 4; ++i) s.thickness[i] = 19, s.kind[i] = 2, s.allowance[i] = 9.5;
  return s;
}

// Three columns 300, 400, 300 with partitions of 20 (column 0) and 16 (column 1).
SectionModel ThreeColumns(IPartIDRegistry* registry = nullptr) {
  // The count has to be set first, because a width given for a column outside the list is ignored.
  // Column 2 gets no material here and so keeps the default thickness of 20, which the material
  // tests count on.
  SectionModel m(registry);
  m.SetColumnCount(3);
  m.SetColumnWidth(0, 300), m.SetColumnWidth(1, 400), m.SetColumnWidth(2, 300);
  m.SetColumnPartMaterial(0, Material(20));
  m.SetColumnPartMaterial(1, Material(16));
  return m;
}

TEST_F(SectionTest, ColumnEdgesComeFromTheAxialWidthsAndTheInnerOutline) {
  const CorpusSpace s = Space();
  SectionModel m = ThreeColumns();
  struct Row {
    int column;
    double left, right, axialLeft, axialRight;
  };
  // The widths put the partition axes at 300 and 300 + 400 = 700. Half of each partition comes off
  // on both sides: 300 - 10 = 290 and 300 + 10 = 310, then 700 - 8 = 692 and 700 + 8 = 708. The
  // outermost edges, 19 and 981, come from the inner outline instead.
  const Row rows[] = {{0, 19, 290, 0, 300}, {1, 310, 692, 300, 700}, {2, 708, 981, 700, 1000}};
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(m.GetColumnLeftEdge(r.column, s), r.left) << r.column;
    EXPECT_DOUBLE_EQ(m.GetColumnRightEdge(r.column, s), r.right) << r.column;
    EXPECT_DOUBLE_EQ(m.GetColumnAxialLeft(r.column), r.axialLeft) << r.column;
    EXPECT_DOUBLE_EQ(m.GetColumnAxialRight(r.column, s), r.axialRight) << r.column;
  }
  // One column: the inner outline, whatever its width.
  SectionModel one;
  one.SetColumnWidth(0, 123);
  EXPECT_DOUBLE_EQ(one.GetColumnLeftEdge(0, s), 19);
  EXPECT_DOUBLE_EQ(one.GetColumnRightEdge(0, s), 981);
  // The front outline of the same column runs over the corpus boards, 0 to 1000, while the clear
  // opening just checked is 19 to 981.
  const YDRectangle2D front = CorpusSpace::Bounds(one.GetColumnFrontOutline(0, s));
  EXPECT_DOUBLE_EQ(front.GetLeft(), 0);
  EXPECT_DOUBLE_EQ(front.GetRight(), 1000);
}

TEST_F(SectionTest, BoxEdgesLeaveHalfTheShelfUnlessTheShelfIsNotBuilt) {
  const CorpusSpace s = Space();
  SectionModel m;
  m.SetBoxCount(0, 3);
  // Heights are axial like the widths: 600 + 800 + 600 = 2000 puts the shelf axes at 600 and 1400.
  // A box's part material is the shelf on top of it, so box 0 carries the 19 mm board at 600 and
  // box 1 the 25 mm board at 1400.
  for (int r = 0; r < 3; ++r) m.SetBoxHeight(BoxAddress(0, r), r == 1 ? 800 : 600);
  m.GetBox(BoxAddress(0, 0))->SetPartMaterial(Material(19));
  m.GetBox(BoxAddress(0, 1))->SetPartMaterial(Material(25));
  EXPECT_DOUBLE_EQ(m.GetBoxBottomEdge(BoxAddress(0, 0), s), 19);
  EXPECT_DOUBLE_EQ(m.GetBoxTopEdge(BoxAddress(0, 0), s), 600 - 9.5);
  EXPECT_DOUBLE_EQ(m.GetBoxBottomEdge(BoxAddress(0, 1), s), 600 + 9.5);
  EXPECT_DOUBLE_EQ(m.GetBoxTopEdge(BoxAddress(0, 1), s), 1400 - 12.5);
  EXPECT_DOUBLE_EQ(m.GetBoxTopEdge(BoxAddress(0, 2), s), 1981);
  // A shelf of configuration 1 adds no half thickness to the box edges, but
  // its position still takes half its thickness off.
  m.GetBox(BoxAddress(0, 0))->SetBoardConfiguration(1);
  EXPECT_DOUBLE_EQ(m.GetBoxTopEdge(BoxAddress(0, 0), s), 600);
  EXPECT_DOUBLE_EQ(m.GetBoxBottomEdge(BoxAddress(0, 1), s), 600);
  // The pair is the shelf's lower position, 600 - 19 / 2 = 590.5, and the edge it hangs from, 600.
  // The second value would be 609.5 if the shelf were still centred on its axis.
  EXPECT_DOUBLE_EQ(m.GetShelfPosition(0, 0, s).first, 590.5);
  EXPECT_DOUBLE_EQ(m.GetShelfPosition(0, 0, s).second, 600);
}

TEST_F(SectionTest, PointsFindTheirColumnAndBox) {
  const CorpusSpace s = Space();
  SectionModel m = ThreeColumns();
  m.SetBoxCount(1, 2);
  m.SetBoxHeight(BoxAddress(1, 0), 1000);
  m.SetBoxHeight(BoxAddress(1, 1), 1000);
  // In these points the first number is the height and the second the position across. (500, 200)
  // therefore lies 200 from the left, inside column 0 (19 to 290), and 1990 in the check below is
  // a height above the inner top of 1981.
  EXPECT_EQ(m.FindColumnAt(YDPoint2D(500, 200), s), 0);
  EXPECT_EQ(m.FindColumnAt(YDPoint2D(500, 300), s), -1);  // on the partition
  EXPECT_EQ(m.FindColumnAt(YDPoint2D(500, 10), s), -1);
  EXPECT_EQ(m.FindColumnAt(YDPoint2D(1990, 500), s), -1);
  EXPECT_EQ(m.FindBoxAt(YDPoint2D(500, 500), s), BoxAddress(1, 0));
  EXPECT_EQ(m.FindBoxAt(YDPoint2D(1500, 500), s), BoxAddress(1, 1));
  // A miss is told by the column alone: it is -1 while the row stays 0. A caller that tests the
  // row would take this answer for the lowest box.
  EXPECT_EQ(m.FindBoxAt(YDPoint2D(500, 5), s), BoxAddress(-1, 0));
}

TEST_F(SectionTest, FrontProjectionsByMounting) {
  SectionModel m;
  // Without a front nothing projects, whatever material and gap the column holds.
  EXPECT_DOUBLE_EQ(m.GetMaxFrontProjection(), 0);
  m.SetColumnFrontKind(0, 1);
  m.GetColumn(0)->SetFrontMaterial(Material(19));
  m.GetColumn(0)->SetFrontGap(FrontGap(3, 1.5));
  // With the mounting left at its default the front lies before the corpus, so its thickness and
  // its distance count: 19 + 1.5 = 20.5.
  EXPECT_DOUBLE_EQ(m.GetMaxFrontProjection(), 20.5);
  // For mountings 1 and 2 the thickness no longer counts, just a negative setback. -4 stands 4
  // proud of the corpus, while +4 lies behind its front edge and gives 0, not -4.
  m.GetColumn(0)->SetMounting(1);
  m.GetColumn(0)->SetSetback(-4);
  EXPECT_DOUBLE_EQ(m.GetMaxFrontProjection(), 4);
  m.GetColumn(0)->SetSetback(4);
  EXPECT_DOUBLE_EQ(m.GetMaxFrontProjection(), 0);
  m.GetColumn(0)->SetMounting(2);
  m.GetColumn(0)->SetSetback(-2);
  EXPECT_DOUBLE_EQ(m.GetMaxFrontProjection(), 2);
  m.SetColumnFrontKind(0, 3);
  // Kind 3 counts the gap between two leaves as well as the left and right ones, 3 + 3 + 3 = 9.
  // Kind 1 has the two outer gaps alone, 3 + 3 = 6.
  EXPECT_DOUBLE_EQ(m.GetHorizontalFrontGap(BoxAddress(0, -1)), 9);
  m.SetColumnFrontKind(0, 1);
  EXPECT_DOUBLE_EQ(m.GetHorizontalFrontGap(BoxAddress(0, -1)), 6);
}

TEST_F(SectionTest, AnInsetColumnFrontPushesItsShelvesBack) {
  const CorpusSpace s = Space();
  SectionModel m;
  m.SetBoxCount(0, 2);
  m.SetBoxHeight(BoxAddress(0, 0), 1000);
  m.SetColumnFrontKind(0, 1);
  m.GetColumn(0)->SetFrontMaterial(Material(19));
  m.GetColumn(0)->SetMounting(1);
  m.GetColumn(0)->SetFrontGap(FrontGap(3, 1.5));
  FurniturePartList shelf;
  shelf.push_back(std::make_unique<FurnitureCorpusPart>(m.GetShelfGeometry(BoxAddress(0, 0), 0, 279, s),
                                                        EdgesConfiguration(), MachiningList(), TXString(), 5,
                                                        Material(20)));
  // The inset front takes up 19 + 1.5 = 20.5 of the depth. The shelf asked for from 0 with a depth
  // of 279 is moved by that amount and keeps its depth: 20.5 to 299.5. In height it starts at 1000
  // - 20 / 2 = 990.
  const Extent e = PartExtent(*shelf[0]);
  EXPECT_DOUBLE_EQ(e.minY, 20.5);
  EXPECT_DOUBLE_EQ(e.maxY, 299.5);
  EXPECT_DOUBLE_EQ(e.minX, 19);
  EXPECT_DOUBLE_EQ(e.maxX, 981);
  EXPECT_DOUBLE_EQ(e.minZ, 990);
  // A box front with the same settings moves nothing.
  m.SetColumnFrontKind(0, 0);
  // The column front has to go first, so that what is measured is the effect of the box front by
  // itself.
  m.SetBoxFrontKind(BoxAddress(0, 0), 1);
  m.GetBox(BoxAddress(0, 0))->SetMounting(1);
  EXPECT_DOUBLE_EQ(m.GetInsetSetback(0), 0);
}

TEST_F(SectionTest, ColumnCountsGrowTheListAndHideColumnsWithoutDeletingThem) {
  SectionModel m;
  // A section keeps at least one column, so a count of 0 is raised to 1.
  m.SetColumnCount(0);
  EXPECT_EQ(m.GetColumnCount(), 1);
  m.SetColumnCount(5);
  m.SetColumnWidth(4, 77);
  // A smaller count leaves the list at 5 and marks two columns as active. The width of hidden
  // column 4 can still be read by index, but questions about its boxes are answered as if it were
  // not there. Code that walks columns has to go by the column count, not the list size.
  m.SetColumnCount(2);
  EXPECT_EQ(m.GetColumnCount(), 2);
  EXPECT_EQ(m.GetListSize(), 5u);
  EXPECT_DOUBLE_EQ(m.GetColumnWidth(4), 77);
  EXPECT_EQ(m.GetBoxCount(4), 0);  // not active
  EXPECT_EQ(m.GetLastBoxIndex(4), -1);
  {
    // A hidden column's front is kept for later but is not asked now.
    SectionModel h;
    h.SetColumnCount(3);
    h.SetColumnFrontKind(2, 4);
    h.SetColumnCount(2);
    EXPECT_EQ(h.GetColumnFrontKind(2), 0);
    EXPECT_EQ(h.GetFrontKind(BoxAddress(2, -1)), 0);
    h.SetColumnCount(3);
    EXPECT_EQ(h.GetColumnFrontKind(2), 4);
    EXPECT_EQ(h.GetFrontKind(BoxAddress(2, -1)), 4);
  }
  EXPECT_EQ(RoundTrip(m).GetListSize(), 2u);  // only active columns are written
  // The new count comes from the list, 5 - 1 = 4, and not from the two active columns, so hidden
  // columns return with the widths and fronts they had.
  m.RemoveColumn(0);
  EXPECT_EQ(m.GetColumnCount(), 4);  // re-activates the hidden ones
  {
    // The only column removed leaves one default column, in use.
    SectionModel single;
    single.SetColumnWidth(0, 120);
    single.RemoveColumn(0);
    EXPECT_EQ(single.GetListSize(), 1u);
    EXPECT_EQ(single.GetColumnCount(), 1);
    EXPECT_DOUBLE_EQ(single.GetColumnWidth(0), 0);
  }
  // Trimming cuts the list down to the active count, after which a larger count can no longer
  // bring the old columns back.
  m.SetColumnCount(2);
  m.TrimColumns();
  EXPECT_EQ(m.GetListSize(), 2u);
  EXPECT_DOUBLE_EQ(m.GetColumnWidth(-1), 0);
  m.SetColumnWidth(9, 5);  // ignored
  // A partition's configuration belongs to the column on its right. Column 0 has no partition on
  // its left and therefore answers 0.
  EXPECT_EQ(m.GetPartitionConfiguration(0), 0);
  // Through the count and through removal a column keeps at least one box. One box means no shelf,
  // since shelves lie between boxes.
  m.SetBoxCount(0, 0);
  EXPECT_EQ(m.GetBoxCount(0), 1);
  m.RemoveBox(BoxAddress(0, 0));
  EXPECT_EQ(m.GetBoxCount(0), 1);
  EXPECT_EQ(m.GetShelfCount(0), 0);
  // A box list given whole is taken as it is, an empty one too.
  m.SetColumnBoxes(1, std::vector<SectionBox>(3));
  EXPECT_EQ(m.GetBoxCount(1), 3);
  // This setter does not apply the minimum of one box. Code that reads columns must therefore cope
  // with no boxes at all: the last index is -1 and the shelf count 0, not -1.
  m.SetColumnBoxes(1, {});
  EXPECT_EQ(m.GetBoxCount(1), 0);
  EXPECT_EQ(m.GetShelfCount(1), 0);
  EXPECT_EQ(m.GetLastBoxIndex(1), -1);
  // Out-of-range indices do nothing and answer the neutral value.
  m.RemoveBox(BoxAddress(0, 3));
  m.SetBoxHeight(BoxAddress(7, 0), 10);
  EXPECT_DOUBLE_EQ(m.GetBoxHeight(BoxAddress(0, 5)), 0);
  EXPECT_EQ(m.GetFrontKind(BoxAddress(3, 0)), 0);
  // A material asked of a box that does not exist is a default one, 20 thick, so the result can be
  // used without a check but does not show that the index was wrong.
  EXPECT_DOUBLE_EQ(m.GetBoxFrontMaterial(BoxAddress(0, 4)).GetTotalThickness(), 20);
}

TEST_F(SectionTest, FrontKindsResetHandlesAndLiftToTheColumn) {
  SectionModel m;
  m.SetColumnCount(1);
  m.GetColumn(0)->SetHandleName(TXString("Knob"));
  m.GetColumn(0)->SetHandlePosition(1);
  // Choosing kind 4 keeps the handle's name but resets its insets to 0 and 50, so insets of one's
  // own have to be set after the kind. Kind 0 clears the name too.
  m.SetColumnFrontKind(0, 4);
  EXPECT_EQ(m.GetColumn(0)->GetHandleName(), TXString("Knob"));
  EXPECT_DOUBLE_EQ(m.GetColumn(0)->Handle().GetHorizontalInset(), 0);
  EXPECT_DOUBLE_EQ(m.GetColumn(0)->Handle().GetVerticalInset(), 50);
  m.SetColumnFrontKind(0, 0);
  EXPECT_TRUE(m.GetColumn(0)->GetHandleName().IsEmpty());

  m.SetBoxCount(0, 3);
  m.SetBoxFrontKind(BoxAddress(0, 0), 3);
  m.GetBox(BoxAddress(0, 0))->SetHandleName(TXString("Bar"));
  // The first argument is the number of boxes as the caller counts it, not the column's own count:
  // the column has three boxes here, yet the call with 1 below does lift the front.
  m.LiftBoxFrontToColumn(2, 0);  // only for one box
  EXPECT_EQ(m.GetColumnFrontKind(0), 0);
  m.LiftBoxFrontToColumn(1, 0);
  EXPECT_EQ(m.GetColumnFrontKind(0), 3);
  EXPECT_EQ(m.GetColumn(0)->GetHandleName(), TXString("Bar"));
  // The front moves rather than being copied. The box loses its kind and its handle, so the same
  // front does not stand in the column and in the box at once. Row -1 in an address means the
  // front of the whole column.
  EXPECT_EQ(m.GetFrontKind(BoxAddress(0, 0)), 0);
  EXPECT_TRUE(m.GetBox(BoxAddress(0, 0))->GetHandleName().IsEmpty());
  EXPECT_EQ(m.GetFrontKind(BoxAddress(0, -1)), 3);
}

TEST_F(SectionTest, QueriesOfDoorsDrawersAndHandles) {
  SectionModel m = ThreeColumns();
  EXPECT_EQ(m.GetHandleSymbolNames().GetSize(), 0u);
  m.SetColumnFrontKind(0, 2), m.SetColumnFrontKind(1, 6), m.SetColumnFrontKind(2, 3);
  m.GetColumn(0)->SetHandleName(TXString("A"));
  m.SetBoxCount(1, 2);
  m.GetBox(BoxAddress(1, 1))->SetHandleName(TXString("B"));
  m.GetColumn(1)->SetHandleName(TXString("A"));
  // Kinds 2 and 3 count as doors and kind 6 as a drawer front. The answers are column indices in
  // rising order.
  EXPECT_EQ(m.GetColumnsWithDoors(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(m.GetColumnsWithDrawers(), (std::vector<int32_t>{1}));
  const TXStringArray names = m.GetHandleSymbolNames();
  // A name used twice is listed twice, so a caller that wants distinct symbols has to remove the
  // repeats. The order follows the model and not the calls above, where B was set before the
  // second A.
  ASSERT_EQ(names.GetSize(), 3u);
  EXPECT_EQ(names[0], TXString("A"));
  EXPECT_EQ(names[1], TXString("A"));
  EXPECT_EQ(names[2], TXString("B"));
}

TEST_F(SectionTest, MirroringReversesColumnsAndKeepsEachPartitionsConfiguration) {
  SectionModel m = ThreeColumns();
  // The columns hold the configurations 4, 2, 3, each for the partition on its left. Reversing the
  // columns with their values would give 3, 2, 4 and put one partition's value on column 0, which
  // has no partition. The mirrored order has to be 4, 3, 2: the unused value stays in front and
  // the two real ones change places.
  m.SetPartitionConfiguration(1, 2);
  m.SetPartitionConfiguration(2, 3);
  m.GetColumn(0)->SetPartitionConfiguration(4);  // not used for the first column
  m.SetColumnFrontKind(0, 1);
  m.SetBoxCount(0, 2);
  m.SetBoxFrontKind(BoxAddress(0, 0), 2);
  m.SetBoxFrontKind(BoxAddress(0, 1), 4);
  m.GetBox(BoxAddress(0, 1))->Handle().SetHorizontalInset(30);
  m.GetColumn(0)->SetFrontGap(FrontGap(1, 2, 3, 3, 3, 1.5));
  m.MirrorSections();
  EXPECT_EQ(m.GetColumn(0)->GetPartitionConfiguration(), 4);
  EXPECT_EQ(m.GetPartitionConfiguration(1), 3);
  EXPECT_EQ(m.GetPartitionConfiguration(2), 2);
  EXPECT_DOUBLE_EQ(m.GetColumnPartThickness(2), 20);  // the materials stay with their columns
  // Kinds 1 and 2 turn into each other, on the column as on its box, while kind 4 stays as it is.
  // The horizontal inset changes its sign, 30 to -30, and the left gap takes over the old right
  // one, 2.
  EXPECT_EQ(m.GetColumnFrontKind(2), 2);
  EXPECT_EQ(m.GetFrontKind(BoxAddress(2, 0)), 1);
  EXPECT_EQ(m.GetFrontKind(BoxAddress(2, 1)), 4);
  EXPECT_DOUBLE_EQ(m.GetBox(BoxAddress(2, 1))->Handle().GetHorizontalInset(), -30);
  EXPECT_DOUBLE_EQ(m.GetColumn(2)->GetFrontGap().Left(), 2);
}

TEST_F(SectionTest, GroupMaterialsOfShelvesDoorsDrawersAndPartitions) {
  SectionModel m = ThreeColumns();
  m.SetColumnFrontKind(1, 5);
  // Group 5 stands for the shelves, 6 for doors, 7 for drawers and 10 for partitions. Shelves and
  // partitions have a material per box or column, so the question is answered from the first one.
  m.GetBox(BoxAddress(0, 0))->SetPartMaterial(Material(17));
  EXPECT_DOUBLE_EQ(m.GetConstructionGroupMaterial(5).GetTotalThickness(), 17);
  EXPECT_DOUBLE_EQ(m.GetConstructionGroupMaterial(10).GetTotalThickness(), 20);  // the first column's
  EXPECT_EQ(m.GetConstructionGroupMaterial(6).GetName(), TXString("Door"));  // even without doors
  // A group the section does not have answers with a thickness of -1, which tells it apart from a
  // real material.
  EXPECT_DOUBLE_EQ(m.GetConstructionGroupMaterial(3).GetTotalThickness(), -1);
  // Setting a group reaches the model's own drawer material and the fronts already in use. Column
  // 1 has a drawer front (kind 5) and gets 12; column 0 has no front and keeps 20.
  m.SetConstructionGroupMaterial(7, Material(12));
  EXPECT_DOUBLE_EQ(m.GetDrawerMaterial().GetTotalThickness(), 12);
  EXPECT_DOUBLE_EQ(m.GetColumn(1)->GetFrontMaterial().GetTotalThickness(), 12);
  EXPECT_DOUBLE_EQ(m.GetColumn(0)->GetFrontMaterial().GetTotalThickness(), 20);
  m.SetConstructionGroupMaterial(5, Material(30));
  EXPECT_DOUBLE_EQ(m.GetBox(BoxAddress(2, 0))->GetPartMaterial().GetTotalThickness(), 30);
  EXPECT_TRUE(m.HasConstructionGroup(10));
  EXPECT_FALSE(m.HasConstructionGroup(4));

  // Columns beyond the active count are left alone and come back with the
  // materials they had.
  m.SetColumnFrontKind(2, 4);
  m.SetColumnCount(2);
  m.SetConstructionGroupMaterial(7, Material(9));
  m.SetConstructionGroupMaterial(10, Material(25));
  m.SetConstructionGroupMaterial(5, Material(31));
  m.SetColumnCount(3);
  EXPECT_DOUBLE_EQ(m.GetColumn(1)->GetFrontMaterial().GetTotalThickness(), 9);
  EXPECT_DOUBLE_EQ(m.GetColumn(2)->GetFrontMaterial().GetTotalThickness(), 20);
  EXPECT_DOUBLE_EQ(m.GetColumnPartThickness(1), 25);
  EXPECT_DOUBLE_EQ(m.GetColumnPartThickness(2), 20);
  EXPECT_DOUBLE_EQ(m.GetBox(BoxAddress(1, 0))->GetPartMaterial().GetTotalThickness(), 31);
  EXPECT_DOUBLE_EQ(m.GetBox(BoxAddress(2, 0))->GetPartMaterial().GetTotalThickness(), 30);
}

// ---- stored record ----

void WriteBoxRecord(YDDataObjectStreamer& s, int version, int kind, double size, int position, int mounting,
                    int configuration) {
  // The fields are written bare, without names or lengths, so their order and the version alone
  // tell a reader what comes next. Before version 3 the size stands last; from then on it follows
  // the kind. Later versions add fields at the end, and each early return below closes the record
  // of an older version.
  s.WriteInt16(kind);
  if (version < 3) {
    s.WriteString(TXString(" No Handle"), kStreamMacRoman);
    s.WriteInt16(position);
    s.WriteDouble(size);
    return;
  }
  s.WriteDouble(size);
  s.WriteString(TXString("Knob"), kStreamMacRoman);
  s.WriteInt16(position), s.WriteDouble(11), s.WriteDouble(12), s.WriteDouble(13);
  if (version < 4) return;
  // Six gap values, picked to differ from the reset gap of 5 and 1.5, so that a reader which kept
  // the stored ones would be noticed.
  for (double g : {1.0, 2.0, 3.0, 4.0, 6.0, 0.5}) s.WriteDouble(g);
  if (version < 5) return;
  s.WriteInt16(mounting), s.WriteDouble(-3);
  if (version < 6) return;
  s.WriteInt16(configuration), s.WriteDouble(80), s.WriteDouble(90);
}

std::vector<uint8_t> OneColumnStream(int version, int columns, int boxCount, int kind = 1, int position = 1,
                                     int mounting = 1, int configuration = 3, int partition = 4) {
  // Builds the stream by hand instead of through the model's writer, which produces version 6.
  // Column and box records share one layout; in the stream a column is its partition
  // configuration, its own record, the box count, the boxes and last its width.
  return VersionedStream(version, [=](YDDataObjectStreamer& s) {
    s.WriteInt32(columns);
    // The count is stored as given, even 0 or negative, but at least one column follows, and
    // likewise at least one box below. A reader that raises a bad count to 1 then finds the record
    // it goes on to read.
    const int written = columns < 1 ? 1 : columns;
    for (int c = 0; c < written; ++c) {
      s.WriteInt16(partition);
      WriteBoxRecord(s, version, kind, 0, position, mounting, configuration);
      s.WriteInt32(boxCount);
      // Boxes are 500, 501 and so on high, so a box read at the wrong place shows by its size. The
      // column's own record has size 0 and its width of 450 comes after the boxes.
      for (int b = 0; b < (boxCount < 1 ? 1 : boxCount); ++b)
        WriteBoxRecord(s, version, kind, 500 + b, position, mounting, configuration);
      s.WriteDouble(450);
    }
  });
}

TEST_F(SectionTest, ANewModelWritesOneColumnWithOneBoxAndReadsBackEqual) {
  SectionModel fresh;
  const std::vector<uint8_t> bytes = StreamBytes(fresh);
  // version 6, empty name, one column.
  ASSERT_GE(bytes.size(), 12u);
  // Numbers are stored with the high byte first, hence 0, 0, 0, 6 for the version. The four zeros
  // in the middle are the empty name.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1}));
  SectionModel copy = RoundTrip(fresh);
  EXPECT_EQ(copy.GetColumnCount(), 1);
  EXPECT_EQ(copy.GetBoxCount(0), 1);
  // The gaps come back as the reset gap (5 on every edge and between, 1.5
  // deep), not as the stored default 3; everything else as it was.
  EXPECT_TRUE(copy.GetColumn(0)->GetFrontGap() == FrontGap(5, 1.5));
  EXPECT_TRUE(copy.GetBox(BoxAddress(0, 0))->GetFrontGap() == FrontGap(5, 1.5));
  // The copy has been through the gap reset that comes with reading and the fresh model has not.
  // Without this call the two streams would differ in their gaps.
  fresh.ResetFrontGaps();
  EXPECT_EQ(StreamBytes(copy), StreamBytes(fresh));
}

TEST_F(SectionTest, RecordsOfEveryVersionReadWithTheirFields) {
  struct Row {
    int version;
    double horizontalInset;
    int mounting;
    int configuration;
    bool handleKept;
  };
  // The writer is handed the same values for each version, so a row shows which of them its record
  // can hold. Versions 1 and 2 have no insets and get 50, before version 5 the mounting becomes 0,
  // and before version 6 the configuration becomes 2 although 3 was asked for.
  const Row rows[] = {
      {1, 50, 0, 2, false}, {2, 50, 0, 2, true}, {3, 11, 0, 2, true},
      {4, 11, 0, 2, true},  {5, 11, 1, 2, true}, {6, 11, 1, 3, true},
  };
  // The first of two boxes in one column, whatever the record stores (the
  // stream's gaps from version 4 on are 1, 2, 3, 4, 6 and 0.5): the reset
  // gap, its top joint to the box above halved.
  const FrontGap resetGap(5, 5, 2.5, 5, 5, 1.5);
  for (const Row& row : rows) {
    SectionModel m;
    ASSERT_TRUE(ReadBytes(m, OneColumnStream(row.version, 1, 2))) << row.version;
    ASSERT_EQ(m.GetColumnCount(), 1) << row.version;
    ASSERT_EQ(m.GetBoxCount(0), 2) << row.version;
    const SectionBox& box = *m.GetBox(BoxAddress(0, 0));
    EXPECT_DOUBLE_EQ(box.GetSize(), 500) << row.version;
    EXPECT_EQ(box.GetFrontKind(), 1) << row.version;
    EXPECT_TRUE(box.GetFrontGap() == resetGap) << row.version;
    EXPECT_TRUE(m.GetColumn(0)->GetFrontGap() == FrontGap(5, 1.5)) << row.version;
    EXPECT_DOUBLE_EQ(box.Handle().GetHorizontalInset(), row.horizontalInset) << row.version;
    EXPECT_EQ(box.GetMounting(), row.mounting) << row.version;
    EXPECT_EQ(box.GetBoardConfiguration(), row.configuration) << row.version;
    EXPECT_EQ(box.HasHandle(), row.handleKept) << row.version;
    EXPECT_EQ(m.GetColumn(0)->GetPartitionConfiguration(), 4) << row.version;
    EXPECT_DOUBLE_EQ(m.GetColumnWidth(0), 450) << row.version;
  }
  // Two columns of three boxes, with stored gaps (version 6) or without
  // (version 3): inner joints halved, outer edges 5.
  for (int version : {3, 6}) {
    SectionModel m;
    ASSERT_TRUE(ReadBytes(m, OneColumnStream(version, 2, 3))) << version;
    // The middle box of the left column has one outer edge, on its left, with the full gap of 5.
    // Its other three edges are joints shared with a neighbour, and each side takes half: 5 / 2 =
    // 2.5. The gap between two leaves belongs to one front and is not halved.
    const FrontGap g = m.GetBox(BoxAddress(0, 1))->GetFrontGap();
    EXPECT_DOUBLE_EQ(g.Left(), 5) << version;
    EXPECT_DOUBLE_EQ(g.Right(), 2.5) << version;
    EXPECT_DOUBLE_EQ(g.Bottom(), 2.5) << version;
    EXPECT_DOUBLE_EQ(g.Top(), 2.5) << version;
    EXPECT_DOUBLE_EQ(g.Between(), 5) << version;
    EXPECT_DOUBLE_EQ(g.FrontDistance(), 1.5) << version;
    EXPECT_DOUBLE_EQ(m.GetBox(BoxAddress(1, 2))->GetFrontGap().Top(), 5) << version;
    EXPECT_DOUBLE_EQ(m.GetColumn(1)->GetFrontGap().Left(), 2.5) << version;
    EXPECT_DOUBLE_EQ(m.GetColumn(1)->GetFrontGap().Right(), 5) << version;
  }
}

TEST_F(SectionTest, StoredValuesOutsideTheirRangesAreRepaired) {
  SectionModel m;
  // In order: -3 columns, 0 boxes, kind -2, handle position 7, mounting 9, board configuration -1
  // and partition configuration -5. Not every repair goes to the nearest allowed value: both
  // configurations become 2, and the position falls back to 0.
  ASSERT_TRUE(ReadBytes(m, OneColumnStream(6, -3, 0, -2, 7, 9, -1, -5)));
  EXPECT_EQ(m.GetColumnCount(), 1);
  EXPECT_EQ(m.GetBoxCount(0), 1);
  const SectionBox& box = *m.GetBox(BoxAddress(0, 0));
  EXPECT_EQ(box.GetFrontKind(), 0);
  EXPECT_EQ(box.GetHandlePosition(), 0);
  EXPECT_EQ(box.GetMounting(), 2);
  EXPECT_EQ(box.GetBoardConfiguration(), 2);
  EXPECT_EQ(m.GetColumn(0)->GetPartitionConfiguration(), 2);
}

TEST_F(SectionTest, CountsLargerThanTheRecordStopTheRead) {
  // The count promises far more columns than the few bytes behind it can hold. The read has to
  // fail without building a list of that size, and still leave a model with at least one column.
  const std::vector<uint8_t> huge = VersionedStream(6, [](YDDataObjectStreamer& s) {
    s.WriteInt32(0x7fffffff);
    s.WriteInt16(2);
  });
  SectionModel m;
  EXPECT_FALSE(ReadBytes(m, huge));
  EXPECT_GE(m.GetColumnCount(), 1);
  EXPECT_LE(m.GetListSize(), 1u);
  const std::vector<uint8_t> boxes = VersionedStream(6, [](YDDataObjectStreamer& s) {
    s.WriteInt32(1);
    s.WriteInt16(2);
    // A complete column record comes first, so that the read gets as far as the box count and
    // fails there. The column keeps its one box.
    SectionBox().WriteRecord(s);
    s.WriteInt32(1000000);
  });
  SectionModel n;
  EXPECT_FALSE(ReadBytes(n, boxes));
  EXPECT_EQ(n.GetBoxCount(0), 1);
}

TEST_F(SectionTest, MaterialsOfColumnsAndBoxesLiveInNestedRecords) {
  KDObjectHandle owner = NewOwner();
  SectionModel source = ThreeColumns();
  source.SetBoxCount(2, 2);
  Material oak(33), walnut(21);
  oak.SetName(TXString("Oak"));
  walnut.SetName(TXString("Walnut"));
  source.GetBox(BoxAddress(2, 1))->SetPartMaterial(oak);
  // Column 1 has no front, yet its front material is saved and comes back, so it is there when a
  // front is chosen later.
  source.GetColumn(1)->SetFrontMaterial(Material(14));
  source.SetConstructionGroupMaterial(6, walnut);
  // The name is taken from the model before the save rather than assumed to be Walnut. What is
  // checked is that saving leaves it alone.
  const std::string doorName = source.GetDoorMaterial().GetName().GetStdString();
  source.SaveToObject(owner);
  // The records are found by the names of their places; the model's own
  // materials keep theirs.
  EXPECT_EQ(source.GetBox(BoxAddress(2, 1))->GetPartMaterial().GetName().GetStdString(), "Oak");
  EXPECT_EQ(source.GetDoorMaterial().GetName().GetStdString(), doorName);
  SectionModel loaded;
  loaded.LoadFromObject(owner);
  ASSERT_EQ(loaded.GetColumnCount(), 3);
  EXPECT_DOUBLE_EQ(loaded.GetColumnPartThickness(0), 20);
  EXPECT_DOUBLE_EQ(loaded.GetColumnPartThickness(1), 16);
  EXPECT_DOUBLE_EQ(loaded.GetBox(BoxAddress(2, 1))->GetPartMaterial().GetTotalThickness(), 33);
  EXPECT_DOUBLE_EQ(loaded.GetColumn(1)->GetFrontMaterial().GetTotalThickness(), 14);
  EXPECT_DOUBLE_EQ(loaded.GetDoorMaterial().GetTotalThickness(), 21);
  // Saving again replaces the records instead of adding more.
  const size_t records = doc().Size();
  source.SaveToObject(owner);
  EXPECT_EQ(doc().Size(), records);
}

// Every record of a section's tree below an owner: its path of tags and
// names, its handle and its stream.
struct TreeRecord {
  std::string path;
  KDObjectHandle record;
  std::vector<uint8_t> stream;
};
// Walks depth first: a record is listed before those below it, and its path is the prefix of
// theirs. The recursion ends at records with nothing of the three tags under them.
std::vector<TreeRecord> RecordTree(KDObjectHandle owner, const std::string& at = "") {
  std::vector<TreeRecord> out;
  for (uint32_t tag : {kSectionModelTag, kSectionBoxTag, kMaterialTag}) {
    const NamedRecordIndex index(owner, tag);
    for (const auto& [name, record] : index.Records()) {
      // The tag is four characters packed into a number, high byte first; the fifth element ends
      // the string.
      const char t[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
      const std::string path = at + "/" + t + ":" + name.GetStdString();
      const uint8_t* bytes = RecordBytes(record);
      // The stream is copied without the record header, so records below different owners can be
      // compared by content.
      out.push_back({path, record, std::vector<uint8_t>(bytes + kRecordHeaderSize, bytes + RecordSize(record))});
      for (TreeRecord& below : RecordTree(record, path)) out.push_back(std::move(below));
    }
  }
  return out;
}

TEST_F(SectionTest, AnUnchangedModelSavedAgainKeepsEveryRecord) {
  KDObjectHandle owner = NewOwner();
  SectionModel m = ThreeColumns();
  m.SetBoxCount(2, 3);
  m.SaveToObject(owner);
  const std::vector<TreeRecord> before = RecordTree(owner);
  // The section, 3 column and 5 box markers, two materials on each marker,
  // the door and drawer materials.
  ASSERT_EQ(before.size(), 1u + 3 + 5 + 2 * 8 + 2);
  const size_t objects = doc().Size();
  // The log is cleared after the first save, so the counts below belong to the second save alone,
  // which must neither create nor delete a record.
  host().Log().Clear();
  m.SaveToObject(owner);
  EXPECT_EQ(host().Log().Count("CreateAttachedData"), 0u);
  EXPECT_EQ(host().Log().Count("DeleteAttachedData"), 0u);
  EXPECT_EQ(doc().Size(), objects);
  const std::vector<TreeRecord> after = RecordTree(owner);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].path, before[i].path);
    EXPECT_EQ(after[i].record, before[i].record) << after[i].path;
    EXPECT_EQ(after[i].stream, before[i].stream) << after[i].path;
  }
  // Markers the model has no place for (a column and a box beyond its
  // counts, left by some other writer) go at the next save, with what hangs
  // below them; the rest stays as it was.
  KDObjectHandle section = m.FindDataBlob(owner);
  // A column marker uses the same tag as the section record and differs by standing below it. This
  // block adds three records: column marker 7, a material on it and box marker 5 on column 0. The
  // save must remove all three, the material along with its marker.
  NumberedMarker(kSectionModelTag, 7).CreateOn(section);
  KDObjectHandle stale = NumberedMarker(kSectionModelTag, 7).FindOn(section);
  ASSERT_TRUE(stale);
  Material(12).SaveToObject(stale);
  NumberedMarker(kSectionBoxTag, 5).CreateOn(NumberedMarker(kSectionModelTag, 0).FindOn(section));
  ASSERT_EQ(RecordTree(owner).size(), before.size() + 3);
  m.SaveToObject(owner);
  const std::vector<TreeRecord> pruned = RecordTree(owner);
  ASSERT_EQ(pruned.size(), before.size());
  for (size_t i = 0; i < pruned.size(); ++i) {
    EXPECT_EQ(pruned[i].path, before[i].path);
    EXPECT_EQ(pruned[i].record, before[i].record) << pruned[i].path;
  }
}

// A model changed after its first save and saved again holds the records a
// model saved once onto a new owner holds: the same names in the same
// places with the same streams, nothing left of the first save.
TEST_F(SectionTest, AModelSavedAgainHoldsWhatASaveAfreshHolds) {
  struct Case {
    const char* what;
    void (*change)(SectionModel&);
    // Materials have records of their own below the section, so changing one leaves the section's
    // stream and its record as they were. Widths and box counts are part of that stream, and
    // changing them replaces the record.
    bool sectionKept;
  };
  const Case cases[] = {
      {"a box material", [](SectionModel& m) { m.GetBox(BoxAddress(2, 1))->SetPartMaterial(Material(33)); }, true},
      {"a column front material", [](SectionModel& m) { m.GetColumn(0)->SetFrontMaterial(Material(14)); }, true},
      {"the door material", [](SectionModel& m) { m.SetConstructionGroupMaterial(6, Material(21)); }, true},
      {"a column width", [](SectionModel& m) { m.SetColumnWidth(1, 350); }, false},
      {"fewer boxes", [](SectionModel& m) { m.SetBoxCount(2, 1); }, false},
      {"more boxes", [](SectionModel& m) { m.SetBoxCount(0, 4); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SectionModel m = ThreeColumns();
    m.SetBoxCount(2, 3);
    KDObjectHandle again = NewOwner(), fresh = NewOwner();
    m.SaveToObject(again);
    // The section record's node: a handle freed may be handed out again, a
    // node number is not.
    auto sectionNode = [&] {
      // Looks through the owner's attached records for the section and returns its node number, or
      // 0 when there is none. The cast on the last line gives both returns of the lambda the same
      // type.
      for (ydhost::ObjectId id : doc().ListOf(doc().Get(again)->id, ydhost::ListKind::Aux))
        if (doc().Find(id)->tag == kSectionModelTag) return id;
      return ydhost::ObjectId(0);
    };
    const ydhost::ObjectId firstSection = sectionNode();
    ASSERT_NE(firstSection, 0u);
    c.change(m);
    m.SaveToObject(again);
    // This owner sees one save, made after the change, and so serves as the model for what the
    // other must hold.
    m.SaveToObject(fresh);
    const std::vector<TreeRecord> saved = RecordTree(again), expected = RecordTree(fresh);
    // Handles are left out because the two owners cannot share records. Sorting by path and stream
    // makes the comparison independent of the order in which the records are attached.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> a, b;
    for (const TreeRecord& r : saved) a.emplace_back(r.path, r.stream);
    for (const TreeRecord& r : expected) b.emplace_back(r.path, r.stream);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // The section record stays while its own stream does not change.
    EXPECT_EQ(sectionNode() == firstSection, c.sectionKept);
    // What reads back is the changed model.
    SectionModel loaded;
    loaded.LoadFromObject(again);
    SectionModel direct;
    direct.LoadFromObject(fresh);
    EXPECT_EQ(loaded.GetColumnCount(), direct.GetColumnCount());
    for (int32_t i = 0; i < direct.GetColumnCount(); ++i) {
      EXPECT_EQ(loaded.GetBoxCount(i), direct.GetBoxCount(i));
      EXPECT_DOUBLE_EQ(loaded.GetColumn(i)->GetWidth(), direct.GetColumn(i)->GetWidth());
      EXPECT_DOUBLE_EQ(loaded.GetColumn(i)->GetFrontMaterial().GetTotalThickness(),
                       direct.GetColumn(i)->GetFrontMaterial().GetTotalThickness());
    }
    // Box 0 of column 2 is the one to ask for, since it exists in each case, also where the count
    // was cut to 1.
    EXPECT_DOUBLE_EQ(loaded.GetBox(BoxAddress(2, 0))->GetPartMaterial().GetTotalThickness(),
                     direct.GetBox(BoxAddress(2, 0))->GetPartMaterial().GetTotalThickness());
    EXPECT_DOUBLE_EQ(loaded.GetDoorMaterial().GetTotalThickness(), direct.GetDoorMaterial().GetTotalThickness());
  }
}

// ---- parts ----

TEST_F(SectionTest, PartitionsAndShelvesAreBuiltAndNamedByTheirConfiguration) {
  const CorpusSpace s = Space();
  Registry r;
  SectionModel m = ThreeColumns(&r.registry);
  m.SetPartitionConfiguration(2, 1);  // no board between columns 1 and 2
  m.SetBoxCount(0, 2);
  m.SetBoxHeight(BoxAddress(0, 0), 1000);
  // Configuration 3 builds two strips, one at the front and one at the back, in place of a full
  // board. Three parts are expected below: the one partition, then the front strip, then the back
  // one.
  m.GetBox(BoxAddress(0, 0))->SetBoardConfiguration(3);
  m.GetBox(BoxAddress(0, 0))->SetFrontBandWidth(60);
  r.registry.SetID(TXString("Column0Shelf1"), 5);
  r.registry.SetID(TXString("PartitionSide3"), 10);
  // The series walks run while the index is below the number of names.
  r.registry.SetID(TXString("Left Side"), 1);
  r.registry.SetID(TXString("Right Side"), 1);
  FurniturePartList parts;
  m.CreateSectionParts(s, parts);
  ASSERT_EQ(parts.size(), 3u);
  // Partition names count from 1, with PartitionSide1 between columns 0 and 1, while the column
  // number in shelf names counts from 0. The names of the partition not built and of the full
  // shelf board must be gone, or a later run would find IDs without parts.
  EXPECT_EQ(r.registry.GetID(TXString("PartitionSide1")), 10);
  EXPECT_EQ(r.registry.GetID(TXString("PartitionSide2")), -1);
  EXPECT_EQ(r.registry.GetID(TXString("PartitionSide3")), -1);  // beyond the partition count
  EXPECT_EQ(r.registry.GetID(TXString("Column0ShelfStretcherFront1")), 5);
  EXPECT_EQ(r.registry.GetID(TXString("Column0ShelfStretcherBack1")), 5);
  EXPECT_EQ(r.registry.GetID(TXString("Column0Shelf1")), -1);
  // The partition: right face of column 0 at 290, 20 thick, full usable depth.
  const Extent p = PartExtent(*parts[0]);
  EXPECT_DOUBLE_EQ(p.minX, 290);
  EXPECT_DOUBLE_EQ(p.maxX, 310);
  EXPECT_DOUBLE_EQ(p.minZ, 19);
  EXPECT_DOUBLE_EQ(p.maxZ, 1981);
  EXPECT_DOUBLE_EQ(p.maxY, 279);
  const Extent front = PartExtent(*parts[1]);
  EXPECT_DOUBLE_EQ(front.minY, 0);
  EXPECT_DOUBLE_EQ(front.maxY, 60);
  EXPECT_DOUBLE_EQ(front.minX, 19);
  EXPECT_DOUBLE_EQ(front.maxX, 290);
  EXPECT_DOUBLE_EQ(front.minZ, 990);
  const Extent back = PartExtent(*parts[2]);
  // The front strip has the width of 60 set above; the back one was given no width and uses 120,
  // from 279 - 120 = 159 to 279.
  EXPECT_DOUBLE_EQ(back.minY, 279 - 120);
  EXPECT_DOUBLE_EQ(back.maxY, 279);

  // The ghost variant shows the missing partition as a panel without an ID.
  FurniturePartList built, ghosts;
  m.CreateSectionPartsWithGhosts(s, built, ghosts);
  ASSERT_EQ(ghosts.size(), 1u);
  EXPECT_EQ(ghosts[0]->GetPartID(), -1);
  // The ghost stands where the board would be: its axis at 700 less half of 16 gives 692.
  EXPECT_DOUBLE_EQ(PartExtent(*ghosts[0]).minX, 692);
}

TEST_F(SectionTest, PruningErasesTheNamesBeyondTheCounts) {
  Registry r;
  SectionModel m(&r.registry);
  for (const char* name : {"PartitionSide1", "PartitionSide2", "PartitionSide4", "Column0Shelf1", "Column0Shelf2",
                           "Column0Door1"})
    r.registry.SetID(TXString(name), 1);
  // One column with one box has no partition and no shelf, so the allowed count is 0 for both. The
  // partition walk erases 1 and 2, finds no 3 and ends there, which is why 4 survives.
  m.PrunePartitionIds();
  m.PruneShelfIds();
  m.PruneFrontIds();
  EXPECT_FALSE(r.parts.HasKey(TXString("PartitionSide1")));
  EXPECT_FALSE(r.parts.HasKey(TXString("PartitionSide2")));
  EXPECT_TRUE(r.parts.HasKey(TXString("PartitionSide4")));  // the walk stops at the first gap
  EXPECT_FALSE(r.parts.HasKey(TXString("Column0Shelf1")));
  EXPECT_TRUE(r.parts.HasKey(TXString("Column0Door1")));
}

TEST_F(SectionTest, FrontDescriptionsTakeTheirAllowancesFromTheNeighbouringBoards) {
  const CorpusSpace s = Space();
  SectionModel m = ThreeColumns();
  m.SetBoxCount(1, 3);
  for (int r = 0; r < 3; ++r) m.SetBoxHeight(BoxAddress(1, r), 2000.0 / 3);
  m.GetBox(BoxAddress(1, 0))->SetPartMaterial(Material(19));
  m.GetBox(BoxAddress(1, 1))->SetPartMaterial(Material(25));
  m.SetBoxFrontKind(BoxAddress(1, 1), 4);
  std::vector<FrontDescription> fronts;
  // The list names the front kinds wanted. Of the three boxes just box 1 has one of them, so a
  // single description comes back.
  m.GetBoxFrontDescriptions(1, {4, 5, 6, 7, 8}, s, fronts);
  ASSERT_EQ(fronts.size(), 1u);
  const FrontDescription& d = fronts[0];
  EXPECT_EQ(d.GetCell(), BoxAddress(1, 1));
  EXPECT_DOUBLE_EQ(d.allowance[0], 10);  // half the partition on the left (20)
  EXPECT_DOUBLE_EQ(d.allowance[1], 8);   // half the partition on the right (16)
  // The top allowance is half the box's own shelf, 25 / 2 = 12.5, the bottom one half the shelf of
  // the box below, 19 / 2 = 9.5. The order in the array is left, right, top, bottom.
  EXPECT_DOUBLE_EQ(d.allowance[2], 12.5);
  EXPECT_DOUBLE_EQ(d.allowance[3], 9.5);
  const YDRectangle2D outline = CorpusSpace::Bounds(d.outline);
  // The outline runs along the axes of the boards and not along the clear opening, which is why
  // the allowances are told separately. 2000 / 3 has no exact binary value, hence the small
  // tolerance.
  EXPECT_NEAR(outline.GetBottom(), 2000.0 / 3, 1e-9);
  EXPECT_NEAR(outline.GetTop(), 4000.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(outline.GetLeft(), 300);
  EXPECT_DOUBLE_EQ(outline.GetRight(), 700);
  // Each box's front reaches from the shelf below it to the shelf above it;
  // the lowest starts at the corpus bottom, the highest ends at its top.
  const YDRectangle2D outer = CorpusSpace::Bounds(s.outer);
  const double edges[][2] = {{outer.GetBottom(), 2000.0 / 3}, {2000.0 / 3, 4000.0 / 3}, {4000.0 / 3, outer.GetTop()}};
  for (int r = 0; r < 3; ++r) {
    const YDRectangle2D box = CorpusSpace::Bounds(m.GetBoxFrontDescriptionInColumn(BoxAddress(1, r), s).outline);
    EXPECT_NEAR(box.GetBottom(), edges[r][0], 1e-9) << r;
    EXPECT_NEAR(box.GetTop(), edges[r][1], 1e-9) << r;
  }
  // A stored configuration outside 1..5 builds no board for its shelf; the
  // boxes above still reach from their own shelves.
  const int32_t stored = m.GetBox(BoxAddress(1, 0))->GetBoardConfiguration();
  m.GetBox(BoxAddress(1, 0))->SetBoardConfiguration(9);
  for (int r = 0; r < 3; ++r) {
    const YDRectangle2D box = CorpusSpace::Bounds(m.GetBoxFrontDescriptionInColumn(BoxAddress(1, r), s).outline);
    EXPECT_NEAR(box.GetBottom(), edges[r][0], 1e-9) << r;
    EXPECT_NEAR(box.GetTop(), edges[r][1], 1e-9) << r;
  }
  // The old value is put back because the checks below count on the 19 mm shelf above the lowest
  // box.
  m.GetBox(BoxAddress(1, 0))->SetBoardConfiguration(stored);
  // The lowest box and whole-column fronts use the space's allowances.
  const FrontDescription lowest = m.GetBoxFrontDescriptionInColumn(BoxAddress(1, 0), s);
  // The two 9.5 have different sources: the bottom one is the allowance of the corpus floor, the
  // top one half of the 19 mm shelf.
  EXPECT_DOUBLE_EQ(lowest.allowance[3], 9.5);
  EXPECT_DOUBLE_EQ(lowest.allowance[2], 9.5);
  m.SetColumnFrontKind(0, 1);
  const FrontDescription column = m.GetColumnFrontDescription(0, s);
  EXPECT_EQ(column.GetCell(), BoxAddress(0, -1));
  // On its left, column 0 meets the corpus side and takes the space's 9.5; on its right it meets
  // the 20 mm partition and takes half of that, 10.
  EXPECT_DOUBLE_EQ(column.allowance[0], 9.5);
  EXPECT_DOUBLE_EQ(column.allowance[1], 10);
  EXPECT_EQ(column.kind, 1);
}

}  // namespace
