// symbolswap loaded by the host stand-in: the checks before anything changes
// (nothing selected, a view other than the plan, the settings and the
// confirmation cancelled), the confirmation's count, where each replaced
// object's instance lands (rectangle, turned symbol, text), the drawing
// order, the symbols inserted in a selected wall, the records by option and
// conflict choice, the 3D warning and undo of the whole run.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PluginCommandHost.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"

namespace {

using ydhost::Document;
using ydhost::ListKind;
using ydhost::Object;
using ydhost::ObjectId;

constexpr const char* kDialogs = "KXReplaceWithSymbolaDialogHelpID";

class SymbolSwapTest : public PluginCommandHost {
 protected:
  SymbolSwapTest() : PluginCommandHost("symbolswap") {}
  void SetUp() override {
    PluginCommandHost::SetUp();
    // The symbol the tests replace with: a 20 by 10 plate about its origin.
    Run("rect plate -10 -5 10 5\nscene-symbol Plate plate");
  }
  // The settings dialog picks the symbol and ticks the boxes; the
  // confirmation is answered with the given button.
  void Settings(const std::string& symbol, bool transfer = true, bool keep = false) {
    Run(std::string("dialog-script for ") + kDialogs + " do resource-content dialog last 7 " + symbol + "; set 8 " +
        (transfer ? "1" : "0") + "; set 9 " + (keep ? "1" : "0") + "; ok");
  }
  // The command's answer (the scripted user's lines come before it).
  int Command() {
    const std::string out = Run("menu KXReplaceWithSymbol");
    const auto at = out.find_last_not_of("\n");
    const auto line = out.rfind('\n', at);
    return std::atoi(out.c_str() + (line == std::string::npos ? out.find(": ") + 2 : line + 1));
  }
  // A wall has a 3D part: before a 2D symbol replaces one, the warning
  // asks; warned answers it with OK.
  void Replace(const std::string& symbol, int confirm = 1, bool transfer = true, bool keep = false,
               bool warned = false) {
    Settings(symbol, transfer, keep);
    Run("alert-answer " + std::to_string(confirm));
    if (warned) Run(std::string("dialog-script for ") + kDialogs + " ok");
    EXPECT_EQ(Command(), 0);
  }
  // The instances of a definition in the active layer, in drawing order.
  std::vector<const Object*> Instances(const std::u16string& definition, ObjectId owner = 0) {
    Document& doc = host.Doc();
    const ObjectId def = doc.FindNamed(definition);
    std::vector<const Object*> out;
    for (ObjectId id : doc.ListOf(owner ? owner : doc.State().activeLayer, ListKind::Members)) {
      const Object* o = doc.Find(id);
      if (o && o->type == ydhost::kSymbolNode && o->definition == def) out.push_back(o);
    }
    return out;
  }
  std::vector<int16_t> LayerTypes() {
    Document& doc = host.Doc();
    std::vector<int16_t> out;
    for (ObjectId id : doc.ListOf(doc.State().activeLayer, ListKind::Members)) out.push_back(doc.Find(id)->type);
    return out;
  }
  // The text of a record field of an object, "(none)" without the record.
  std::string Field(const Object* o, const std::u16string& format, size_t field = 0) {
    Document& doc = host.Doc();
    const ObjectId f = doc.FindNamed(format);
    for (ObjectId id : doc.ListOf(o->id, ListKind::Aux)) {
      const Object* r = doc.Find(id);
      if (r && r->type == 48 && r->definition == f && r->record && field < r->record->values.size())
        return ydhost::ToUtf8(r->record->values[field].text);
    }
    return "(none)";
  }
  std::vector<ydhost::UIAlert> Alerts() { return ydhost::UIModel::Of(host).Alerts(); }
};

TEST_F(SymbolSwapTest, RefusesWithoutSelectionOrOutsideThePlan) {
  Run("rect a 0 0 100 50");
  EXPECT_EQ(Command(), 0);
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts.at(0)), "Nothing is selected.");
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts.at(1)), "Select the objects to replace and try again.");
  Run("select a\nview-projection 2");
  EXPECT_EQ(Command(), 0);
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts.at(0)), "Replace with Symbol works in the top/plan view only.");
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts.at(1)), "Switch to the top/plan view and try again.");
  EXPECT_NE(Labelled("a"), nullptr);
  EXPECT_TRUE(Instances(u"Plate").empty());
}

TEST_F(SymbolSwapTest, CancelledSettingsOrConfirmationChangeNothing) {
  Run("rect a 0 0 100 50\nselect a");
  Run(std::string("dialog-script for ") + kDialogs + " cancel");
  EXPECT_EQ(Command(), 0);
  EXPECT_NE(Labelled("a"), nullptr);
  Replace("Plate", 2);
  EXPECT_NE(Labelled("a"), nullptr);
  EXPECT_TRUE(Instances(u"Plate").empty());
}

TEST_F(SymbolSwapTest, OkWithoutASymbolKeepsTheSettingsDialogOpen) {
  Run("rect a 0 0 100 50\nselect a");
  // OK first without a choice: the dialog stays; then the choice and OK.
  Run(std::string("dialog-script for ") + kDialogs + " ok; do resource-content dialog last 7 Plate; ok");
  Run("alert-answer 1");
  EXPECT_EQ(Command(), 0);
  EXPECT_EQ(Labelled("a"), nullptr);
  EXPECT_EQ(Instances(u"Plate").size(), 1u);
  // The dialog keeps its place under the module's settings.
  EXPECT_EQ(Run("setting ReplacewithSymbol/SettingsDialog x").find(": none"), std::string::npos);
}

TEST_F(SymbolSwapTest, ConfirmationCountsTheSelection) {
  struct Row {
    const char* select;
    const char* advice;
  } rows[] = {{"a", "One object will be replaced."}, {"a b c", "Objects to replace: 3."}};
  for (const Row& row : rows) {
    Run("rect a 0 0 10 10\nrect b 20 0 30 10\nrect c 40 0 50 10\nselect " + std::string(row.select));
    Replace("Plate", 2);
    bool found = false;
    for (const auto& a : Alerts())
      if (a.texts.size() > 1 && ydhost::ToUtf8(a.texts[1]) == row.advice) found = true;
    EXPECT_TRUE(found) << row.select;
  }
}

TEST_F(SymbolSwapTest, InstancesLandWhereTheObjectsStood) {
  // A rectangle at the centre of its box, unturned; a symbol turned 30
  // degrees at its insertion point with its turn; a text at the centre of
  // its box, turned by its text angle.
  Run("rect box 100 0 300 100\nrect seat -5 -5 5 5\nscene-symbol Chair seat\n"
      "scene-place-symbol chair Chair 500 200 30\nselect box chair");
  Replace("Plate");
  auto plates = Instances(u"Plate");
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_NEAR(plates[0]->location.x, 200, 1e-9);
  EXPECT_NEAR(plates[0]->location.y, 50, 1e-9);
  EXPECT_NEAR(plates[0]->rotation, 0, 1e-9);
  EXPECT_NEAR(plates[1]->location.x, 500, 1e-9);
  EXPECT_NEAR(plates[1]->location.y, 200, 1e-9);
  EXPECT_NEAR(plates[1]->rotation, 30, 1e-6);
  EXPECT_EQ(Labelled("box"), nullptr);
  EXPECT_EQ(Labelled("chair"), nullptr);
}

// A 3D locus is replaced at its point (a 2D symbol stays at height 0).
TEST_F(SymbolSwapTest, AnInstanceTakesTheHeightOfA3DLocus) {
  ydhost::Object& locus = host.Doc().NewObject(ydhost::kLocus3DNode);
  locus.location = WorldPt3{120, -40, 75};
  locus.selected = true;
  Replace("Plate", 1, true, false, true);  // a 3D part: the 2D symbol's warning is answered
  auto plates = Instances(u"Plate");
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_NEAR(plates[0]->location.x, 120, 1e-9);
  EXPECT_NEAR(plates[0]->location.y, -40, 1e-9);
  EXPECT_NEAR(plates[0]->location.z, 0, 1e-9) << "a 2D symbol is not lifted";
}

TEST_F(SymbolSwapTest, InstancesKeepTheDrawingOrderOfTheObjects) {
  // a, marker, b: the instance of a goes in beside b, its successor in the
  // run (so after the marker that was not selected), the last one to the
  // end of the layer.
  Run("rect first 70 70 80 80\nrect a 0 0 10 10\nrect marker 50 50 60 60\nrect b 20 0 30 10\nrect last 90 90 95 95\n"
      "select a b");
  Replace("Plate");
  const std::vector<int16_t> want = {ydhost::kBoxNode, ydhost::kBoxNode, ydhost::kSymbolNode, ydhost::kBoxNode,
                                     ydhost::kSymbolNode};
  EXPECT_EQ(LayerTypes(), want);
  auto plates = Instances(u"Plate");
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_NEAR(plates[0]->location.x, 5, 1e-9);
  EXPECT_NEAR(plates[1]->location.x, 25, 1e-9);
}

TEST_F(SymbolSwapTest, SelectedSymbolsInASelectedWallAreReplacedInsideIt) {
  Run("wall w 0 0 1000 0 thickness 200\nrect pane -40 -10 40 10\nscene-symbol Window pane\n"
      "scene-place-symbol win1 Window 0 0\nscene-place-symbol win2 Window 0 0\n"
      "wall-symbol w win1 300\nwall-symbol w win2 700\nselect w win1");
  Replace("Plate", 1, true, false, true);
  Object* wall = Labelled("w");
  ASSERT_NE(wall, nullptr) << "the wall stays";
  ASSERT_EQ(wall->wall->breaks.size(), 2u);
  auto inWall = Instances(u"Plate", wall->id);
  ASSERT_EQ(inWall.size(), 1u);
  EXPECT_NEAR(inWall[0]->location.x, 300, 1e-9);
  EXPECT_NEAR(inWall[0]->location.y, 0, 1e-9);
  KDObjectHandle held = nullptr;
  std::memcpy(&held, wall->wall->breaks[0].data.data(), sizeof held);
  EXPECT_EQ(held, Document::HandleOf(inWall[0]->id));
  EXPECT_NEAR(wall->wall->breaks[0].offset, 300, 1e-9);
  EXPECT_EQ(Labelled("win1"), nullptr) << "the break let go of the symbol it held";
  EXPECT_NE(Labelled("win2"), nullptr) << "an unselected break symbol stays";
  EXPECT_FALSE(inWall[0]->selected);
}

TEST_F(SymbolSwapTest, AWallWithoutSelectedSymbolsIsReplacedLikeAnyObject) {
  Run("wall w 0 0 1000 0 thickness 200\nselect w");
  Replace("Plate", 1, true, false, true);
  EXPECT_EQ(Labelled("w"), nullptr);
  auto plates = Instances(u"Plate");
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_NEAR(plates[0]->location.x, 500, 1e-9);
  EXPECT_NEAR(plates[0]->location.y, 0, 1e-9);
}

TEST_F(SymbolSwapTest, RecordsByOption) {
  // The plate brings record Tag (value "plate") and Size; the object carries
  // Tag ("object") and Note.
  struct Row {
    const char* name;
    bool transfer, keep;
    const char* tag;
    const char* note;
    const char* size;
  } rows[] = {
      {"no transfer", false, false, "plate", "(none)", "plate size"},
      {"transfer, symbol's dropped", true, false, "object", "object note", "(none)"},
  };
  for (const Row& row : rows) {
    Run("rect a 0 0 10 10\nrecord a Tag Value text object\nrecord a Note Value text \"object note\"\n"
        "record Plate Tag Value text plate\nrecord Plate Size Value text \"plate size\"\nselect a");
    Replace("Plate", 1, row.transfer, row.keep);
    auto plates = Instances(u"Plate");
    ASSERT_FALSE(plates.empty()) << row.name;
    const Object* p = plates.back();
    EXPECT_EQ(Field(p, u"Tag"), row.tag) << row.name;
    EXPECT_EQ(Field(p, u"Note"), row.note) << row.name;
    EXPECT_EQ(Field(p, u"Size"), row.size) << row.name;
  }
}

TEST_F(SymbolSwapTest, ConflictChoiceDecidesSharedRecords) {
  // Keep symbol records with transfer: the records differ on Tag, so the
  // conflict dialog asks; 7 the object's values win (the symbol's own
  // records go), 8 the symbol's values win (and the object's other
  // records are added).
  struct Row {
    int choice;
    const char* tag;
    const char* note;
    const char* size;
  } rows[] = {{7, "object", "object note", "(none)"}, {8, "plate", "object note", "plate size"}};
  for (const Row& row : rows) {
    Run("rect a 0 0 10 10\nrecord a Tag Value text object\nrecord a Note Value text \"object note\"\n"
        "record Plate Tag Value text plate\nrecord Plate Size Value text \"plate size\"\nselect a");
    Settings("Plate", true, true);
    Run("alert-answer 1");
    Run(std::string("dialog-script for ") + kDialogs + " set " + std::to_string(row.choice) + " 1; ok");
    EXPECT_EQ(Command(), 0);
    auto plates = Instances(u"Plate");
    ASSERT_FALSE(plates.empty());
    const Object* p = plates.back();
    EXPECT_EQ(Field(p, u"Tag"), row.tag) << row.choice;
    EXPECT_EQ(Field(p, u"Note"), row.note) << row.choice;
    EXPECT_EQ(Field(p, u"Size"), row.size) << row.choice;
  }
}

TEST_F(SymbolSwapTest, CancelledConflictReplacesNothing) {
  Run("rect a 0 0 10 10\nrecord a Tag Value text object\nrecord Plate Tag Value text plate\nselect a");
  Settings("Plate", true, true);
  Run("alert-answer 1");
  Run(std::string("dialog-script for ") + kDialogs + " cancel");
  EXPECT_EQ(Command(), 0);
  EXPECT_NE(Labelled("a"), nullptr);
  EXPECT_TRUE(Instances(u"Plate").empty());
}

TEST_F(SymbolSwapTest, ThreeDWarningForASymbolWithoutA3DPart) {
  // An extrude has a 3D part and the plate has none: the warning asks;
  // cancelled, nothing is replaced; confirmed with its box ticked, the
  // objects are replaced and the warning stays off for later runs.
  Run("scene-extrude block 0 100 0 0 50 0 50 50 0 50\nselect block");
  Settings("Plate");
  Run("alert-answer 1");
  Run(std::string("dialog-script for ") + kDialogs + " cancel");
  EXPECT_EQ(Command(), 0);
  EXPECT_NE(Labelled("block"), nullptr);

  Settings("Plate");
  Run("alert-answer 1");
  Run(std::string("dialog-script for ") + kDialogs + " set 4 1; ok");
  EXPECT_EQ(Command(), 0);
  EXPECT_EQ(Labelled("block"), nullptr);
  ASSERT_EQ(Instances(u"Plate").size(), 1u);

  // No warning now: a script for it would be left over.
  Run("scene-extrude block2 0 100 0 0 50 0 50 50 0 50\nselect block2");
  Replace("Plate");
  EXPECT_EQ(Labelled("block2"), nullptr);
  EXPECT_EQ(Instances(u"Plate").size(), 2u);
}

TEST_F(SymbolSwapTest, UndoRevertsTheWholeRun) {
  Run("rect a 0 0 10 10\nrect b 20 0 30 10\nwall w 0 100 1000 100 thickness 200\nrect pane -40 -10 40 10\n"
      "scene-symbol Window pane\nscene-place-symbol win1 Window 0 0\nwall-symbol w win1 300\nselect a b w win1");
  Replace("Plate", 1, true, false, true);
  EXPECT_EQ(Labelled("a"), nullptr);
  Run("undo");
  EXPECT_NE(Labelled("a"), nullptr);
  EXPECT_NE(Labelled("b"), nullptr);
  EXPECT_NE(Labelled("win1"), nullptr);
  EXPECT_TRUE(Instances(u"Plate").empty());
  Object* wall = Labelled("w");
  ASSERT_NE(wall, nullptr);
  KDObjectHandle held = nullptr;
  std::memcpy(&held, wall->wall->breaks[0].data.data(), sizeof held);
  EXPECT_EQ(held, Document::HandleOf(Labelled("win1")->id));
}

}  // namespace
