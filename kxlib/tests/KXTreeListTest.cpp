// Tree lists: the store's limits and line mapping, and a tree list of the
// fixture dialog opened and closed by the scripted user's clicks.
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDialogScript.h"
#include "KXTest.h"
#include "kx/kxlmdialog.h"
#include "kx/kxtreelist.h"
#include "kx/kxattr14.h"
#include "kx/kxobjattr14.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

class KXTreeListTest : public KXTest {};

// Nodes A (header, closed, two children) and B (header, open, one child).
void Fill(kx_tree_list& t) {
  const int32_t a = t.add_node_text(nullptr, TXString("A"), false);
  const int32_t b = t.add_node_text(nullptr, TXString("B"), true);
  t.add_row(nullptr, a, 10, 1, TXString("a0"));
  t.add_row(nullptr, a, 11, 2, TXString("a1"));
  t.add_row(nullptr, b, 20, 3, TXString("b0"));
}

TEST_F(KXTreeListTest, LinesMapToNodesAndChildrenByWhatIsOpen) {
  auto t = std::make_unique<kx_tree_list>();
  Fill(*t);
  struct Case {
    bool allOpen;
    int32_t line, node, child;
  } cases[] = {
      {false, 0, 0, -1}, {false, 1, 1, -1}, {false, 2, 1, 0}, {false, 3, -1, -1}, {false, -1, -1, -1},
      {true, 0, 0, -1},  {true, 1, 0, 0},   {true, 2, 0, 1},  {true, 3, 1, -1},   {true, 4, 1, 0},
      {true, 5, -1, -1},
  };
  for (const Case& c : cases) {
    t->all_open = c.allOpen;
    int32_t node = 7, child = 7;
    t->line_to_position(c.line, node, child);
    EXPECT_EQ(node, c.node) << c.allOpen << " line " << c.line;
    EXPECT_EQ(child, c.child) << c.allOpen << " line " << c.line;
    EXPECT_EQ(t->line_to_node(c.line) != nullptr, c.node >= 0 && c.child < 0);
  }
  t->all_open = false;
  EXPECT_EQ(t->line_count(), 3);
  // A node without a name has no header and is open: its children start at
  // its first line.
  kx_list_row closed;
  closed.open = false;
  const int32_t c = t->add_node(&closed);
  EXPECT_TRUE(t->nodes[size_t(c)].is_open());
  EXPECT_FALSE(t->nodes[size_t(c)].has_header);
  const int32_t row = t->add_row(nullptr, c, 0, 4, TXString("c0"));
  EXPECT_FALSE(t->rows[size_t(row)].under_header);
  int32_t node = -1, child = -1;
  t->line_to_position(3, node, child);
  EXPECT_EQ(node, c);
  EXPECT_EQ(child, 0);
  EXPECT_EQ(t->find_row(3)->text.GetStdString(), "b0");
  EXPECT_EQ(t->find_row(0), nullptr);
  EXPECT_EQ(t->find_row(-1), nullptr);
  kx_tree_row asRow;
  kx_list_row d;
  d.text = TXString("N");
  d.second_id = 9;
  d.column_flags = 6;
  t->nodes[size_t(t->add_node(&d))].to_row(asRow);
  EXPECT_EQ(asRow.key, 9);
  EXPECT_EQ(asRow.value, 6);
}

TEST_F(KXTreeListTest, TheLimitsAnswerMinusOneAndChangeNothing) {
  auto t = std::make_unique<kx_tree_list>();
  EXPECT_EQ(t->add_node(nullptr), -1);
  for (int32_t i = 0; i < kKXTreeNodes; ++i) ASSERT_EQ(t->add_node_text(nullptr, TXString("n"), true), i);
  EXPECT_EQ(t->add_node_text(nullptr, TXString("61st"), true), -1);
  EXPECT_EQ(t->node_count, 60);
  EXPECT_EQ(t->add_row(nullptr, 60, 0, 1, TXString()), -1);
  EXPECT_EQ(t->add_row(nullptr, -1, 0, 1, TXString()), -1);
  for (int32_t i = 0; i < kKXTreeChildren; ++i) ASSERT_EQ(t->add_row(nullptr, 0, i, 1, TXString()), i);
  EXPECT_EQ(t->add_row(nullptr, 0, 0, 1, TXString()), -1);  // the 1001st child
  EXPECT_EQ(t->nodes[0].child_count, 1000);
  for (int32_t i = 1000; i < kKXTreeRows; ++i) ASSERT_EQ(t->add_row(nullptr, 1 + i / 1000, i, 1, TXString()), i);
  EXPECT_EQ(t->add_row(nullptr, 5, 0, 1, TXString()), -1);  // the 3001st row
  EXPECT_EQ(t->row_count, 3000);
  EXPECT_EQ(t->nodes[5].child_count, 0);
  t->clear();
  EXPECT_EQ(t->node_count, 0);
  EXPECT_EQ(t->nodes[0].children[0], -1);
  EXPECT_EQ(t->default_widths.widths[0], 40);
  EXPECT_EQ(t->default_widths.widths[9], -1);
  EXPECT_EQ(t->default_widths.widths[11], 90);
  t->default_widths.reset_unset();
  EXPECT_EQ(t->default_widths.widths[0], -1);
}

// A tree list registered with a title and no node column, filled with A
// and B, registered a second time without options, then given its columns.
class TreeDialog : public kx_lm_dlg {
 public:
  kx_tree_list* tree = nullptr;
  int32_t key = 0, again = 0, beyond = 0, negative = 0;
  int32_t columnsAfterRegistration = -1;
  // Five more list browsers for the other tree lists.
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override {
    if (!kx_lm_dlg::create_layout(host, layout, textTable, helpTable)) return false;
    for (int32_t id = 71; id <= 75; ++id) add_list_browser(id, 20, 4);
    return true;
  }
  bool on_setup() override {
    kx_tree_options options;
    options.set_main_title(TXString("Groups"));
    options.set_column_c(false, TXString());
    key = register_tree_list(10, &options);
    tree = find_tree_list(10);
    columnsAfterRegistration = get_column_count(10);
    if (tree) {
      Fill(*tree);
      again = register_tree_list(10, nullptr);
      // Five more lists fill the table; the seventh and a negative item are
      // refused.
      for (int32_t item = 71; item <= 75; ++item) register_tree_list(item, nullptr);
      beyond = register_tree_list(76, &options);
      negative = register_tree_list(-1, &options);
      setup_tree_columns(10, 0);
    }
    return kx_lm_dlg::on_setup();
  }
};

TEST_F(KXTreeListTest, ARegisteredListAnswersItsKeyAndKeepsItsContent) {
  TreeDialog d;
  kx_dlg_def def;
  def.set_layout(14001);
  d.set_definition(def);
  QueueScript(host, {TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  ASSERT_NE(d.tree, nullptr);
  EXPECT_EQ(d.key, 10);
  EXPECT_EQ(d.tree->id, 10);
  // Registering it again answers the key and leaves nodes and options alone.
  EXPECT_EQ(d.again, 10);
  EXPECT_EQ(d.tree->node_count, 2);
  EXPECT_EQ(d.tree->options.main_title.GetStdString(), "Groups");
  EXPECT_EQ(d.beyond, -9876);
  EXPECT_EQ(d.negative, -9876);
  EXPECT_EQ(d.find_tree_list(76), nullptr);
  EXPECT_NE(d.find_tree_list(75), nullptr);
  // The five images went to the control; the registration itself adds no
  // column.
  for (int16_t image : d.tree->image_ids) EXPECT_GE(image, 0);
  EXPECT_EQ(d.columnsAfterRegistration, 0);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXTreeListTest, AttributeColumnsLineWeightsShownFlagsAndWidths) {
  auto t = std::make_unique<kx_tree_list>();
  struct Weight {
    int16_t unit, weight;
    const char* text;
  } weights[] = {{1, 10, "0.25 mm"}, {7, 10, "0.25 mm"}, {2, 14, "14 mils"}, {3, 14, "1 pt"}, {2, -1, " mils"},
                 // Up to 255 the host's weight table gives the value (its
                 // hundredths of a millimetre, its sixteenths of a point);
                 // points show as a fraction where one fits, else with three
                 // decimals; a negative weight shows no number in any unit.
                 {1, 25, "0.64 mm"}, {3, 20, "1 7/16 pt"}, {3, 301, "21.672 pt"}, {3, 500, "36 pt"},
                 {1, 500, "12.70 mm"}, {1, -1, " mm"}, {3, -1, " pt"}};
  for (const Weight& w : weights) {
    int16_t unit = w.unit;
    JD_SetPreference(gHostCallBack, 50, &unit);
    TXString text;
    t->line_weight_text(gHostCallBack, w.weight, text);
    EXPECT_EQ(Utf8(text), w.text) << w.unit << " " << w.weight;
  }
  TXString title;
  t->column_title(7, gHostCallBack, title);
  EXPECT_EQ(Utf8(title), "^0 mm");
  t->column_title(10, gHostCallBack, title);
  EXPECT_TRUE(title.IsEmpty());

  kx_list_row d;
  d.text = TXString("A");
  d.first_id = 2;
  t->add_node(&d);  // open header: shown
  d.first_id = -1;
  d.open = false;
  t->add_node(&d);  // closed: not shown, no position
  d.text.Clear();
  d.first_id = 0;
  t->add_node(&d);  // no header: not shown
  bool byOrder[4], byPosition[4];
  int16_t count = -1;
  t->shown_flags(4, byOrder, byPosition, &count);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(byOrder[0]);
  EXPECT_FALSE(byOrder[1]);
  EXPECT_FALSE(byOrder[2]);
  EXPECT_TRUE(byPosition[2]);
  EXPECT_FALSE(byPosition[0]);
  t->shown_flags(4, nullptr, byPosition, &count);
  EXPECT_EQ(count, 0);

  t->column_flags = 0x21;
  EXPECT_FALSE(t->has_column_bits_2_to_16());
  EXPECT_TRUE(t->has_column_bit_32());
  EXPECT_TRUE(t->has_column_bit_1());
  t->column_flags = 0x10;
  EXPECT_TRUE(t->has_column_bits_2_to_16());
  t->column_flags = 0x20000;
  EXPECT_TRUE(t->has_column_bit_20000());
  EXPECT_FALSE(t->has_column_bit_10000());

  // The control's column 0 (140 wide) shows attribute column 0 (default
  // 40); without shown columns the defaults stay.
  TreeDialog dialog;
  kx_dlg_def def;
  def.set_layout(14001);
  dialog.set_definition(def);
  kx_list_columns none, shown;
  none.reset_unset();
  int32_t listId = 0;
  QueueScript(host, {CallStep([&](ydhost::UIDialog&) {
                       // The store reads its own list control in the dialog
                       // it is given.
                       listId = dialog.tree->id;
                       dialog.tree->column_widths(gHostCallBack, dialog.dialog_id(), &none);
                       dialog.tree->column_positions[0] = 0;
                       dialog.tree->column_widths(gHostCallBack, dialog.dialog_id(), &shown);
                     }),
                     TextStep("ok")});
  EXPECT_EQ(dialog.run(), 1);
  EXPECT_EQ(listId, 10);
  EXPECT_EQ(none.widths[0], 40);
  EXPECT_EQ(none.widths[11], 90);
  EXPECT_EQ(none.widths[9], -1);
  EXPECT_EQ(shown.widths[0], 140);
  EXPECT_EQ(shown.widths[1], 140);
}


// A tree list the dialog fills: group "Walls" (header, closed, five rows),
// a group without a name (two rows, always shown, not indented), group
// "Many" asking for 1500 rows; a check column, a node column, the name and
// the class, fill, pen-colour and line-weight columns.
class HookTreeDialog : public kx_lm_dlg {
 public:
  int32_t groups = 3;
  std::set<int16_t> ticked;
  std::vector<std::string> toggled;
  klassenkram14 klasse;
  farbkram14 pen, fill;
  musterkram14 pattern;
  linienkram14 line;
  kx_standard_class_record standard;
  kx_opacity opacity;
  int32_t columns = 0x1 | 0x2 | 0x100 | 0x80, rowValue = 0;
  bool textColumn = false, numbering = false, headerAttributes = false;
  bool on_setup() override {
    kx_tree_options options;
    options.flag1 = numbering;
    options.set_main_title(TXString("Parts"));
    options.set_column_b(true);
    options.set_column_c(true, TXString());
    options.set_column_a(textColumn, TXString("Note"));
    if (register_tree_list(10, &options) == 10) {
      setup_tree_columns(10, columns);
      if (numbering)
        rebuild_tree_and_renumber(10);
      else
        rebuild_tree(10);
    }
    return kx_lm_dlg::on_setup();
  }
  int32_t get_list_row_count(int32_t) override { return groups; }
  void get_list_row(int32_t, int32_t g, kx_list_row& row) override {
    static const char* const kNames[3] = {"Walls", "", "Many"};
    row.text = TXString(kNames[g % 3]);
    row.kind = g % 3 == 0 ? 5 : g % 3 == 1 ? 2 : 1500;
    row.open = g % 3 != 0;
    if (headerAttributes && g == 0) {
      row.option = true;
      row.second_id = 99;
      row.column_flags = 1;
    }
  }
  void get_list_child(int32_t, int32_t g, int32_t c, int32_t* value, int16_t* rowId, TXString& text) override {
    *value = 0;
    *rowId = int16_t(g * 10 + c + 1);
    if (*rowId == 11) *value = rowValue;
    text = TXString(("r" + std::to_string(g) + "." + std::to_string(c)).c_str());
  }
  void get_row_attributes(int32_t, int16_t rowId, kx_row_attributes& out) override {
    out.clear();
    if (rowId != 11) return;  // only the first row of the unnamed group
    out.klasse = &klasse;
    out.pen = &pen;
    out.fill_colour = &fill;
    out.pattern = &pattern;
    out.line = &line;
    out.standard = standard;
    out.opacity = &opacity;
  }
  // The events of the list that reach the dialog, with their kind.
  std::vector<std::string> heard;
  bool on_item_event(kx_dlg_event& e) override {
    if (e.item == 10) heard.push_back(std::to_string(e.kind) + (e.handled ? " handled" : ""));
    return true;
  }
  void on_list_group_toggled(int32_t, kx_tree_node* g, uint8_t* open) override {
    toggled.push_back(g->name.GetStdString() + (*open ? " open" : " closed"));
  }
  void get_list_check(int32_t, int16_t rowId, bool* t) override { *t = ticked.count(rowId) != 0; }
  void set_list_check(int32_t, int16_t rowId, bool t) override {
    if (t)
      ticked.insert(rowId);
    else
      ticked.erase(rowId);
  }
};

// The fixture layout and saved-settings name every hook tree runs with.
void DefineHookTree(HookTreeDialog& d) {
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_settings_category(TXString("KXTests"));
  def.set_settings_name(TXString("HookTree"));
  d.set_definition(def);
}

// An event of the tree list 10 of a running dialog, of the given kind, on
// a row and a column.
void Event(kx_lm_dlg& d, int32_t kind, int32_t row, int32_t column) {
  kx_dlg_event e;
  e.item = 10;
  e.kind = kind;
  e.set_row(row);
  e.column = column;
  d.handle_event(e);
}

// The name column's texts and the node column's images.
std::vector<std::string> Names(const ydhost::UIDialog& ui, size_t max = 12) {
  std::vector<std::string> out;
  const ydhost::UIControl* c = ui.Find(10);
  if (!c || !c->list) return out;
  for (const auto& row : c->list->rows) {
    if (out.size() == max) break;
    out.push_back(row.cells.size() > 2 ? ydhost::ToUtf8(row.cells[2].text) + "#" + std::to_string(row.cells[1].image)
                                       : "?");
  }
  return out;
}

// A row bound to a standard class shows the class the document's standard
// names for its key, whatever class the row holds.
TEST_F(KXTreeListTest, ARowBoundToAStandardClassShowsTheStandardsName) {
  ASSERT_TRUE(UseClassNameStandard({{u"Generic", u"Std-A", u"Pen Colour", u"Line Weight", u"Pen Pattern",
                                     u"Fill Pattern", u"Fill Fore", u"Fill Back", u"Use Attributes", u"Description"},
                                    {u"Railings", u"A-Rail", u"3", u"14", u"2", u"1", u"5", u"6", u"FALSE",
                                     u"Railings"}},
                                   false));
  host.Doc().NewClass(u"Walls-Outer");
  struct Case {
    int16_t kind;
    const char* shown;
  } cases[] = {{1, "A-Rail"}, {0, "Walls-Outer"}};
  for (const Case& c : cases) {
    HookTreeDialog d;
    DefineHookTree(d);
    d.klasse.set_class_name(TXString("Walls-Outer"));
    d.standard.key = TXString("Railings");
    d.standard.pairs[0] = {TXString("Railings"), TXString()};
    d.standard.kind = c.kind;
    std::string classCell;
    QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) {
                         classCell = ydhost::ToUtf8(ui.Find(10)->list->rows.at(1).cells.at(3).text);
                       }),
                       TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(classCell, c.shown) << c.kind;
  }
}

// A header row that shows attributes draws its check cell from its own row
// id; a header row without attributes has none.
TEST_F(KXTreeListTest, AHeaderRowWithAttributesShowsItsCheckMark) {
  for (bool attributes : {true, false}) {
    HookTreeDialog d;
    DefineHookTree(d);
    d.groups = 1;  // "Walls", closed
    d.headerAttributes = attributes;
    d.ticked.insert(99);
    int16_t image = -9;
    QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) { image = ui.Find(10)->list->rows.at(0).cells.at(0).image; }),
                       TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    const kx_tree_list* t = d.find_tree_list(10);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(image, attributes ? t->image_ids[3] : -1) << attributes;
  }
}

// A fill of kind 8 follows the class: its cell shows the from-class image;
// a plain pattern shows none.
TEST_F(KXTreeListTest, AFillOfKindEightShowsTheFromClassImage) {
  struct Case {
    int32_t kind;
    bool fromClass;
  } cases[] = {{8, true}, {musterkram14::kPattern, false}};
  for (const Case& c : cases) {
    HookTreeDialog d;
    DefineHookTree(d);
    d.fill.FC = 4;
    d.pattern.fuellart = c.kind;
    d.pattern.muster = 1;
    d.pattern.set_by_class(false);
    int16_t image = -9;
    QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) { image = ui.Find(10)->list->rows.at(1).cells.at(4).image; }),
                       TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    const kx_tree_list* t = d.find_tree_list(10);
    ASSERT_NE(t, nullptr);
    if (c.fromClass)
      EXPECT_EQ(image, t->image_ids[2]);
    else
      EXPECT_NE(image, t->image_ids[2]);
  }
}

// The opacity cell shows the part the row's value names; where the class
// is not offered it shows both parts.
TEST_F(KXTreeListTest, TheOpacityCellShowsThePartsTheRowNames) {
  struct Case {
    int32_t value;
    bool classOffered;
    const char* shown;
  } cases[] = {{0x10000, true, "40%"}, {0x20000, true, "70%"}, {0x10000, false, "40%/70%"}, {0, true, ""}};
  for (const Case& c : cases) {
    HookTreeDialog d;
    DefineHookTree(d);
    d.columns = 0x30000;
    d.rowValue = c.value;
    d.opacity.set_fill(40);
    d.opacity.set_pen(70);
    d.opacity.set_class_allowed(c.classOffered);
    std::string cell = "?";
    int64_t option = -1;
    QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) {
                         const auto& row = ui.Find(10)->list->rows.at(1);
                         cell = ydhost::ToUtf8(row.cells.back().text);
                         // The host's cell option that frames an opacity text.
                         const auto it = row.cells.back().values.find(-5);
                         option = it == row.cells.back().values.end() ? -1 : it->second;
                       }),
                       TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(cell, c.shown) << c.value << " " << c.classOffered;
    EXPECT_EQ(option, 2) << c.value << " " << c.classOffered;
  }
}

// The text column, and with it the list, is edited in place; a list
// without a text column is not.
TEST_F(KXTreeListTest, TheTextColumnIsEditedInPlace) {
  for (bool text : {true, false}) {
    HookTreeDialog d;
    DefineHookTree(d);
    d.textColumn = text;
    std::map<int32_t, int64_t> flags;
    QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) { flags = ui.Find(10)->list->flags; }), TextStep("ok")});
    EXPECT_EQ(d.run(), 1);
    const int32_t column = d.find_tree_list(10) ? d.find_tree_list(10)->column_positions[kx_tree_list::kTextColumn] : -9;
    std::map<int32_t, int64_t> editing;
    for (const auto& [key, value] : flags)
      if (key == -2 || key <= -100) editing[key] = value;
    if (text) {
      ASSERT_GE(column, 0);
      EXPECT_EQ(editing, (std::map<int32_t, int64_t>{{-100 - column, 1}, {-2, 1}}));
    } else {
      EXPECT_EQ(column, -1);
      EXPECT_TRUE(editing.empty());
    }
  }
}

// The hidden numbering column counts the rows from 0, after a rebuild and
// after a group opened.
TEST_F(KXTreeListTest, TheNumberingColumnCountsRowsFromZero) {
  HookTreeDialog d;
  DefineHookTree(d);
  d.groups = 2;  // "Walls" closed with 5 rows, an unnamed group of 2
  d.numbering = true;
  auto numbers = [](const ydhost::UIDialog& ui) {
    std::vector<std::string> out;
    for (const auto& row : ui.Find(10)->list->rows)
      out.push_back(row.cells.empty() ? "?" : ydhost::ToUtf8(row.cells[0].text));
    return out;
  };
  std::vector<std::string> built, opened;
  int32_t node = -9;
  QueueScript(host, {CallStep([&](ydhost::UIDialog& ui) {
                       built = numbers(ui);
                       node = d.find_tree_list(10)->column_positions[kx_tree_list::kNodeColumn];
                       Event(d, -5, 0, node);  // opens "Walls"
                     }),
                     CallStep([&](ydhost::UIDialog& ui) { opened = numbers(ui); }), TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(node, 2);  // numbering, check, node
  EXPECT_EQ(built, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(KXTreeListTest, ADialogsTreeListOpensAndClosesGroupsAndTicksRows) {
  HookTreeDialog d;
  DefineHookTree(d);
  host.Doc().NewClass(u"Walls-Outer");
  d.klasse.set_class_name(TXString("Walls-Outer"));
  d.pen.FC = 3;
  d.fill.FC = 4;
  d.fill.BC = 5;
  d.pattern.fuellart = musterkram14::kPattern;
  d.pattern.muster = 1;
  d.pattern.set_by_class(false);
  std::vector<std::string> before, afterClicks, opened, closed;
  int16_t checkAfterClick = -2;
  size_t rowsBefore = 0, rowsOpened = 0;
  std::string classCell, penImage, fillShown;
  std::vector<std::string> headers;
  int16_t checkBefore = -2, checkAfter = -2;
  int32_t groupsOf100 = -1, rowsOf100 = -1;
  int64_t updates = -1;
  QueueScript(host,
              {CallStep([&](ydhost::UIDialog& ui) {
                 before = Names(ui);
                 for (const auto& column : ui.Find(10)->list->columns) headers.push_back(ydhost::ToUtf8(column.header));
                 rowsBefore = ui.Find(10)->list->rows.size();
                 const auto& row = ui.Find(10)->list->rows.at(1);  // r1.0: the row with attributes
                 classCell = ydhost::ToUtf8(row.cells.at(3).text);
                 checkBefore = ui.Find(10)->list->rows.at(1).cells.at(0).image;
                 fillShown = std::to_string(row.cells.at(4).fillFore.red) + "," +
                             std::to_string(row.cells.at(4).values.count(1011) ? row.cells.at(4).values.at(1011) : -1);
               }),
               // A single click in a cell (-2) opens and ticks nothing.
               TextStep("lbclick 10 0 1"), TextStep("lbclick 10 1 0"),
               CallStep([&](ydhost::UIDialog& ui) {
                 afterClicks = Names(ui);
                 checkAfterClick = ui.Find(10)->list->rows.at(1).cells.at(0).image;
               }),
               // A double click comes from the host with the negated id and
               // passes the groups by; one with the list's own id opens.
               CallStep([&](ydhost::UIDialog&) { Event(d, -5, 0, 1); }),  // the node of "Walls": opens
               CallStep([&](ydhost::UIDialog& ui) {
                 opened = Names(ui);
                 rowsOpened = ui.Find(10)->list->rows.size();
               }),
               CallStep([&](ydhost::UIDialog&) { Event(d, -5, 0, 1); }),  // closes again
               CallStep([&](ydhost::UIDialog& ui) { closed = Names(ui, 4); }),
               // A change of the selection (-4, column 0) is the check column's.
               TextStep("lbselect 10 1"),  // the check of r1.0: ticked
               TextStep("lbselect 10 2"),  // r1.1: ticked
               TextStep("lbselect 10 2"),  // r1.1 again: unticked
               TextStep("lbselect 10 0"),  // the check of a header: nothing
               CallStep([&](ydhost::UIDialog&) { Event(d, -5, 1, 1); }),  // a child's node cell: nothing
               CallStep([&](ydhost::UIDialog& ui) {
                 checkAfter = ui.Find(10)->list->rows.at(1).cells.at(0).image;
                 const auto& flags = ui.Find(10)->list->flags;
                 updates = flags.count(-1) ? flags.at(-1) : 0;
               }),
               // Slot 79 answering 100 builds 60 groups, the rows stop at 3000.
               CallStep([&](ydhost::UIDialog&) {
                 d.groups = 100;
                 d.rebuild_tree(10);
                 groupsOf100 = d.find_tree_list(10)->node_count;
                 rowsOf100 = d.find_tree_list(10)->row_count;
               }),
               TextStep("ok")});
  EXPECT_EQ(d.run(), 1);
  kx_tree_list* t = d.find_tree_list(10);
  ASSERT_NE(t, nullptr);
  const std::string open = std::to_string(t->image_ids[0]), shut = std::to_string(t->image_ids[1]);
  // Closed "Walls", the unnamed group's two rows without indent, "Many"
  // open with 1000 of its 1500 rows, indented.
  EXPECT_EQ(rowsBefore, 1u + 2u + 1u + 1000u);
  EXPECT_EQ(before[0], "Walls#" + shut);
  EXPECT_EQ(before[1], "r1.0#-1");
  EXPECT_EQ(before[2], "r1.1#-1");
  EXPECT_EQ(before[3], "Many#" + open);
  EXPECT_EQ(before[4], "     r2.0#-1");
  EXPECT_EQ(afterClicks, before);
  EXPECT_EQ(checkAfterClick, checkBefore);
  EXPECT_EQ(rowsOpened, rowsBefore + 5);
  EXPECT_EQ(opened[0], "Walls#" + open);
  EXPECT_EQ(opened[1], "     r0.0#-1");
  EXPECT_EQ(opened[5], "     r0.4#-1");
  EXPECT_EQ(opened[6], "r1.0#-1");
  EXPECT_EQ(closed, (std::vector<std::string>{"Walls#" + shut, "r1.0#-1", "r1.1#-1", "Many#" + open}));
  EXPECT_EQ(d.toggled, (std::vector<std::string>{"Walls open", "Walls closed"}));
  // Double clicks go on to the dialog unhandled, the selection changes
  // handled; the single clicks of a list that did not ask for them do not
  // reach it.
  EXPECT_EQ(d.heard, (std::vector<std::string>{"-5", "-5", "-4 handled", "-4 handled", "-4 handled", "-4 handled", "-5"}));
  // r1.0 (row id 11) stays ticked, r1.1 was ticked and unticked; the other
  // clicks did nothing.
  EXPECT_EQ(d.ticked, (std::set<int16_t>{11}));
  // The host brings the list up to date after each of the five clicks that
  // opened, closed, ticked or unticked; not after the two that did nothing.
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(checkBefore, t->image_ids[4]);
  EXPECT_EQ(checkAfter, t->image_ids[3]);
  EXPECT_EQ(classCell, "Walls-Outer");
  // A solid fill: colour cells (display kind 3) with the fill's colours.
  RGBColor fore{};
  JD_ColorIndexToRGB(gHostCallBack, 4, &fore);
  EXPECT_EQ(fillShown, std::to_string(fore.red) + ",3");
  EXPECT_EQ(t->column_positions[kx_tree_list::kCheckColumn], 0);
  EXPECT_EQ(t->column_positions[kx_tree_list::kNodeColumn], 1);
  EXPECT_EQ(t->column_positions[kx_tree_list::kNameColumn], 2);
  EXPECT_EQ(t->column_positions[kx_tree_list::kClassColumn], 3);
  EXPECT_EQ(t->column_positions[kx_tree_list::kFillColumn], 4);
  EXPECT_EQ(t->column_positions[kx_tree_list::kPenColumn], 5);
  EXPECT_EQ(t->column_positions[kx_tree_list::kWeightColumn], 6);
  EXPECT_EQ(t->column_positions[kx_tree_list::kTextureColumn], -1);
  // The attribute columns carry their titles.
  EXPECT_EQ(headers, (std::vector<std::string>{"", "", "Parts", "Class", "Fill", "Pen", "Line weight"}));
  // Row ids: a header row has none; past the end none.
  EXPECT_EQ(d.get_tree_row_id(10, 0), -1);
  EXPECT_EQ(d.get_tree_row_id(10, 1), 11);
  EXPECT_EQ(d.get_tree_row_id(10, 99999), -1);
  kx_row_attributes rec;
  EXPECT_TRUE(d.get_tree_row_attributes(10, 1, rec));
  EXPECT_EQ(Utf8(rec.name), "r1.0");
  EXPECT_EQ(rec.klasse, &d.klasse);
  EXPECT_FALSE(d.get_tree_row_attributes(10, 0, rec));
  EXPECT_EQ(groupsOf100, 60);
  EXPECT_EQ(rowsOf100, 3000);
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest
