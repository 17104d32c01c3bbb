// The material manager command over cabinets in the document, driven by the
// scripted user: the object sets it offers, what OK writes into the cabinets
// of the set being edited (only the changed groups, the material-set
// reference), Cancel writing and recording nothing, the question before a
// switch of object sets drops edits, OK off while a group has no board, and
// the alert when there is nothing to edit.
#include <memory>
#include <string>
#include <vector>

#include "../source/cabinet/CabinetSelectionModel.h"
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "MaterialManagerDialog.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "ShelvingFixture.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/UI.h"

using namespace Shelving;
using YDFC::YDObjects::YDParametricObj;

namespace {

std::string S(const TXString& t) { return t.GetStdString(); }
std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct Cabinet {
  const char* shelf;  // board of the shelves
  const char* back;   // board of the back
  const char* set;    // material set name
  bool modified;
};

class MaterialManagerCommandTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    YDFC::YDObjects::YDRecordFormatObj(YDParametricObj::DefineParametric(TXString(kCabinetName), 0),
                                       YDFC::YDObjects::kRecordKindOrdinary)
        .AddFieldReal(TXString("Width"), 600);
  }

  // A cabinet whose every group has a board, the shelves and the back as
  // given, placed in the container (null: the active layer).
  KDObjectHandle Place(const Cabinet& c, KDObjectHandle container = nullptr) {
    KDObjectHandle h = YDParametricObj(TXString(kCabinetName), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, container ? container : gSDK->GetActiveLayer());
    char text[64];
    std::snprintf(text, sizeof text, "{CAB00000-0000-0000-0000-000000000%03d}", ++fPlaced);
    ObjectWithID(h, TXString(text)).SaveIdentity();
    FurnitureModel model(600, 720, 560);
    // Two boxes: the shelf between them brings the shelves' group.
    model.SetBoxCount(0, 2);
    Material side(19.0);
    side.Details().boardName = TXString("Side 19");
    for (const ConstructionGroup& g : model.GetPartGroups()) model.SetPartMaterial(g.Value(), side);
    Material shelf(19.0), back(8.0);
    shelf.Details().boardName = TXString(c.shelf);
    back.Details().boardName = TXString(c.back);
    model.SetPartMaterial(ConstructionGroup::Shelf, shelf);
    model.SetPartMaterial(ConstructionGroup::Back, back);
    model.SetMaterialSetName(TXString(c.set));
    model.SetMaterialSetModified(c.modified);
    CabinetPluginObject object(h);
    model.SaveToObject(object);
    return h;
  }
  void Select(KDObjectHandle h) { doc().Change(ydhost::Document::IdOf(h)).selected = true; }

  static std::string Board(KDObjectHandle h, const ConstructionGroup& group) {
    FurnitureModelHolder holder;
    const FurnitureModel* model = holder.Load(h);
    return model ? S(model->GetPartMaterial(group.Value()).Details().boardName) : "<none>";
  }
  static std::pair<std::string, bool> SetOf(KDObjectHandle h) {
    FurnitureModelHolder holder;
    const FurnitureModel* model = holder.Load(h);
    if (!model) return {"<none>", false};
    return {S(model->GetMaterialSetName()), model->IsMaterialSetModified()};
  }

  // The identifiers of the manager's controls: they follow from the order in
  // which the builder makes the panes, so a dialog built here has the same.
  struct Ids {
    std::string list, board, kinds;
    int32_t setsFrame = 0, selectionFrame = 0, searchFrame = 0, listFrame = 0, detailsFrame = 0;
  };
  Ids ManagerIds() {
    MaterialManagerModel model;
    MaterialManagerPanes panes;
    std::unique_ptr<MaterialManagerDialog> dialog = MaterialManagerDialogBuilder(panes, model).Build();
    Ids ids;
    ids.list = std::to_string(panes.listView->ListID());
    ids.board = std::to_string(panes.detailsView->NameFieldID(0));
    ids.kinds = std::to_string(panes.selectionView->KindListID());
    ids.setsFrame = int32_t(panes.setsView->GetMainControl()->GetControlID());
    ids.selectionFrame = int32_t(panes.selectionView->GetMainControl()->GetControlID());
    ids.searchFrame = int32_t(panes.searchView->GetMainControl()->GetControlID());
    ids.listFrame = int32_t(panes.listView->GetMainControl()->GetControlID());
    ids.detailsFrame = int32_t(panes.detailsView->GetMainControl()->GetControlID());
    return ids;
  }

  // The list's row of a group in the last dialog.
  int32_t RowOf(const Ids& ids, const ConstructionGroup& group) {
    const ydhost::UIControl* list = ydhost::UIModel::Of(host()).Last()->Find(std::stoi(ids.list));
    if (!list || !list->list) return -1;
    const std::u16string wanted = U(S(group.DisplayName()));
    for (size_t r = 0; r < list->list->rows.size(); ++r)
      if (!list->list->rows[r].cells.empty() && list->list->rows[r].cells[0].text == wanted) return int32_t(r);
    return -1;
  }
  // Runs the command once with Cancel to read the rows of the shelves and
  // the back.
  void ReadRows(const Ids& ids, int32_t& shelfRow, int32_t& backRow) {
    ScriptDialog("cancel");
    RunMaterialManager();
    shelfRow = RowOf(ids, ConstructionGroup::Shelf);
    backRow = RowOf(ids, ConstructionGroup::Back);
  }
  std::string Edit(const Ids& ids, int32_t row, const std::string& board) {
    return "lbselect " + ids.list + " " + std::to_string(row) + "; set " + ids.board + " \"" + board + "\"; ";
  }

  int fPlaced = 0;
};

TEST_F(MaterialManagerCommandTest, OkWritesTheChangedGroupAndTheSetIntoEveryCabinetOfTheSet) {
  const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", false});
  const KDObjectHandle b = Place({"Ash 19", "Back 8", "Kitchen", false});
  const KDObjectHandle c = Place({"Birch 19", "Back 8", "Kitchen", false});
  const KDObjectHandle other = Place({"Pine 19", "Back 8", "Kitchen", false});
  for (KDObjectHandle h : {a, b, c}) Select(h);
  const Ids ids = ManagerIds();
  int32_t shelfRow = -1, backRow = -1;
  ReadRows(ids, shelfRow, backRow);
  ASSERT_GE(shelfRow, 0);
  ASSERT_GE(backRow, 0);
  {
    // The merged view: the shelves differ, the back does not.
    const ydhost::UIControl* list = ydhost::UIModel::Of(host()).Last()->Find(std::stoi(ids.list));
    EXPECT_EQ(list->list->rows[size_t(shelfRow)].cells[1].text, u"-");
    EXPECT_EQ(list->list->rows[size_t(backRow)].cells[1].text, u"Back 8");
  }

  doc().BeginUndoEvent(0);
  ScriptDialog(Edit(ids, backRow, "Walnut 8") + "ok");
  RunMaterialManager();
  doc().EndUndoEvent();
  ydhost::UIDialog* shown = ydhost::UIModel::Of(host()).Last();
  EXPECT_EQ(shown->result, 1);
  EXPECT_EQ(shown->context, U(S(StringResLoader::GetLoader(11004)->LoadString(11))));
  for (KDObjectHandle h : {a, b, c}) {
    EXPECT_EQ(Board(h, ConstructionGroup::Back), "Walnut 8");
    // The set keeps its name and is now marked changed.
    EXPECT_EQ(SetOf(h), std::make_pair(std::string("Kitchen"), true));
  }
  // The shelves, shown mixed, keep each cabinet's own board.
  EXPECT_EQ(Board(a, ConstructionGroup::Shelf), "Oak 19");
  EXPECT_EQ(Board(b, ConstructionGroup::Shelf), "Ash 19");
  EXPECT_EQ(Board(c, ConstructionGroup::Shelf), "Birch 19");
  EXPECT_EQ(Board(a, ConstructionGroup::SideStile), "Side 19");
  // A cabinet outside the set is untouched.
  EXPECT_EQ(Board(other, ConstructionGroup::Back), "Back 8");
  EXPECT_EQ(SetOf(other), std::make_pair(std::string("Kitchen"), false));

  // The writes were recorded for undo, and undo takes them back.
  ASSERT_TRUE(doc().Undo());
  for (KDObjectHandle h : {a, b, c}) {
    EXPECT_EQ(Board(h, ConstructionGroup::Back), "Back 8");
    EXPECT_EQ(SetOf(h), std::make_pair(std::string("Kitchen"), false));
  }
}

TEST_F(MaterialManagerCommandTest, ApplyingEveryMaterialStoresTheModelAndResetsTheObject) {
  const KDObjectHandle h = Place({"Oak 19", "Back 8", "Kitchen", false});
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(h);
  ASSERT_NE(model, nullptr);
  MaterialManagerModel manager;
  ConstructionGroupMaterials materials;
  Material back(8.0);
  back.Details().boardName = TXString("Walnut 8");
  materials[ConstructionGroup::Back] = back;
  manager.SetMaterials(materials);
  manager.SetMaterialSetName(TXString("Office"));
  const size_t resets = host().Log().Count("JD_ResetObject");
  CabinetPluginObject object(h);
  manager.ApplyAllToFurnitureObject(*model, object);
  EXPECT_EQ(host().Log().Count("JD_ResetObject"), resets + 1) << "the host regenerates the object";
  EXPECT_EQ(Board(h, ConstructionGroup::Back), "Walnut 8");
  EXPECT_EQ(Board(h, ConstructionGroup::Shelf), "Oak 19") << "a group the manager lacks keeps its material";
  EXPECT_EQ(SetOf(h).first, "Office");
}

TEST_F(MaterialManagerCommandTest, CancelWritesAndRecordsNothing) {
  const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", false});
  const KDObjectHandle b = Place({"Ash 19", "Back 8", "Office", false});
  const Ids ids = ManagerIds();
  int32_t shelfRow = -1, backRow = -1;
  ReadRows(ids, shelfRow, backRow);
  ASSERT_GE(backRow, 0);
  const size_t depth = doc().UndoDepth();
  doc().BeginUndoEvent(0);
  ScriptDialog(Edit(ids, backRow, "Walnut 8") + Edit(ids, shelfRow, "Cherry 19") + "cancel");
  RunMaterialManager();
  doc().EndUndoEvent();
  EXPECT_EQ(ydhost::UIModel::Of(host()).Last()->result, 2);
  EXPECT_EQ(doc().UndoDepth(), depth);
  EXPECT_EQ(Board(a, ConstructionGroup::Back), "Back 8");
  EXPECT_EQ(Board(b, ConstructionGroup::Shelf), "Ash 19");
  EXPECT_EQ(SetOf(a), std::make_pair(std::string("Kitchen"), false));
  EXPECT_EQ(SetOf(b), std::make_pair(std::string("Office"), false));
}

TEST_F(MaterialManagerCommandTest, TheSetsOfferedAndTheKindEditedFirst) {
  struct Case {
    bool selectOne;   // one cabinet selected: the first set
    bool onLayer;     // cabinets on the active layer: the second set
    std::vector<int> labels;  // strings of table 11062 in the pop-up
  };
  const Case cases[] = {
      {true, true, {28, 29, 30}},
      {false, true, {29, 30}},
      {false, false, {30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.size());
    TearDown();
    SetUp();
    KDObjectHandle group = nullptr;
    if (!c.onLayer) {
      // Only inside a group: in the whole drawing, not on the layer.
      group = JD_CreateGroup(gHostCallBack);
      JD_AddObjectToContainer(gHostCallBack, group, gSDK->GetActiveLayer());
    }
    const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", false}, group);
    const KDObjectHandle b = Place({"Ash 19", "Back 8", "Kitchen", false}, group);
    if (c.selectOne) Select(a);
    const Ids ids = ManagerIds();
    int32_t shelfRow = -1, backRow = -1;
    ReadRows(ids, shelfRow, backRow);
    const ydhost::UIControl* kinds = ydhost::UIModel::Of(host()).Last()->Find(std::stoi(ids.kinds));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->choices.size(), c.labels.size());
    for (size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(kinds->choices[i], U(S(StringResLoader::GetLoader(11062)->LoadString(int16_t(c.labels[i])))));
    EXPECT_EQ(kinds->SelectedChoice(), 0);
    // OK writes into the set shown first: one cabinet, or both.
    ScriptDialog(Edit(ids, backRow, "Walnut 8") + "ok");
    RunMaterialManager();
    EXPECT_EQ(Board(a, ConstructionGroup::Back), "Walnut 8");
    EXPECT_EQ(Board(b, ConstructionGroup::Back), c.selectOne ? "Back 8" : "Walnut 8");
  }
}

TEST_F(MaterialManagerCommandTest, SwitchingSetsAsksBeforeDroppingEditsAndOkWritesToTheSetChosenLast) {
  const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", false});
  const KDObjectHandle b = Place({"Ash 19", "Back 8", "Kitchen", false});
  const KDObjectHandle c = Place({"Birch 19", "Back 8", "Kitchen", false});
  Select(a);
  const Ids ids = ManagerIds();
  int32_t shelfRow = -1, backRow = -1;
  ReadRows(ids, shelfRow, backRow);
  ASSERT_GE(shelfRow, 0);
  ydhost::UIModel& ui = ydhost::UIModel::Of(host());

  // Declined: the pop-up goes back to the selected cabinet, whose edit OK
  // then writes.
  size_t alerts = ui.Alerts().size();
  ui.QueueAnswer(0);
  ScriptDialog(Edit(ids, backRow, "Walnut 8") + "select " + ids.kinds + " 1; ok");
  RunMaterialManager();
  ASSERT_EQ(ui.Alerts().size(), alerts + 1);
  EXPECT_EQ(ui.Alerts().back().kind, "question");
  EXPECT_EQ(ui.Last()->Find(std::stoi(ids.kinds))->SelectedChoice(), 0);
  EXPECT_EQ(Board(a, ConstructionGroup::Back), "Walnut 8");
  EXPECT_EQ(Board(b, ConstructionGroup::Back), "Back 8");

  // Agreed: the layer's cabinets are edited; the dropped shelf edit is not
  // written, the back edited after the switch goes to all three.
  alerts = ui.Alerts().size();
  ui.QueueAnswer(1);
  ScriptDialog(Edit(ids, shelfRow, "Cherry 19") + "select " + ids.kinds + " 1; " + Edit(ids, backRow, "Maple 8") +
               "ok");
  RunMaterialManager();
  EXPECT_EQ(ui.Alerts().size(), alerts + 1);
  for (KDObjectHandle h : {a, b, c}) EXPECT_EQ(Board(h, ConstructionGroup::Back), "Maple 8");
  EXPECT_EQ(Board(a, ConstructionGroup::Shelf), "Oak 19");
  EXPECT_EQ(Board(b, ConstructionGroup::Shelf), "Ash 19");
  EXPECT_EQ(Board(c, ConstructionGroup::Shelf), "Birch 19");
}

TEST_F(MaterialManagerCommandTest, ASwitchWithoutEditsDoesNotAsk) {
  // Marked changed before the dialog opened, nothing edited in it.
  const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", true});
  const KDObjectHandle b = Place({"Ash 19", "Back 8", "Kitchen", true});
  Select(a);
  const Ids ids = ManagerIds();
  ydhost::UIModel& ui = ydhost::UIModel::Of(host());
  const size_t alerts = ui.Alerts().size();
  ScriptDialog("select " + ids.kinds + " 2; ok");
  RunMaterialManager();
  EXPECT_EQ(ui.Alerts().size(), alerts);
  EXPECT_EQ(ui.Last()->Find(std::stoi(ids.kinds))->SelectedChoice(), 2);
  // The list shows the materials of the kind switched to: the two shelves
  // differ.
  const int32_t shelfRow = RowOf(ids, ConstructionGroup::Shelf);
  ASSERT_GE(shelfRow, 0);
  EXPECT_EQ(ui.Last()->Find(std::stoi(ids.list))->list->rows[size_t(shelfRow)].cells[1].text, u"-");
  // Nothing changed: each keeps its own boards; the set is written as read.
  EXPECT_EQ(Board(a, ConstructionGroup::Shelf), "Oak 19");
  EXPECT_EQ(Board(b, ConstructionGroup::Shelf), "Ash 19");
  EXPECT_EQ(SetOf(b), std::make_pair(std::string("Kitchen"), true));
}

TEST_F(MaterialManagerCommandTest, OkIsOffWhileAGroupHasNoBoard) {
  const KDObjectHandle a = Place({"Oak 19", "Back 8", "Kitchen", false});
  const Ids ids = ManagerIds();
  int32_t shelfRow = -1, backRow = -1;
  ReadRows(ids, shelfRow, backRow);
  const std::string okButton = "1";
  ydhost::UIModel& ui = ydhost::UIModel::Of(host());
  failOnViolation = false;
  ScriptDialog(Edit(ids, backRow, "") + "ok; cancel");
  RunMaterialManager();
  failOnViolation = true;
  EXPECT_FALSE(violations.empty());  // the refused OK
  violations.clear();
  EXPECT_FALSE(ui.Last()->Find(1)->enabled);
  EXPECT_EQ(ui.Last()->result, 2);
  EXPECT_EQ(Board(a, ConstructionGroup::Back), "Back 8");

  // A board given again turns OK back on.
  ScriptDialog(Edit(ids, backRow, "") + Edit(ids, backRow, "Beech 8") + "ok");
  RunMaterialManager();
  EXPECT_TRUE(ui.Last()->Find(1)->enabled);
  EXPECT_EQ(Board(a, ConstructionGroup::Back), "Beech 8");
}

TEST_F(MaterialManagerCommandTest, NothingToEditShowsTheAlertAndNoDialog) {
  NewObjectOfType(11);  // not a cabinet
  ydhost::UIModel& ui = ydhost::UIModel::Of(host());
  const size_t dialogs = ui.Dialogs().size();
  RunMaterialManager();
  EXPECT_EQ(ui.Dialogs().size(), dialogs);
  ASSERT_FALSE(ui.Alerts().empty());
  EXPECT_EQ(ui.Alerts().back().kind, "inform");
  ASSERT_GE(ui.Alerts().back().texts.size(), 2u);
  EXPECT_EQ(ui.Alerts().back().texts[0], U(S(StringResLoader::GetLoader(11065)->LoadString(1))));
  EXPECT_EQ(ui.Alerts().back().texts[1], U(S(StringResLoader::GetLoader(11065)->LoadString(2))));
}

// Choosing the menu command runs the command: here the alert of an empty
// selection.
TEST_F(MaterialManagerCommandTest, TheMenuCommandRunsTheMaterialManager) {
  NewObjectOfType(11);
  ydhost::UIModel& ui = ydhost::UIModel::Of(host());
  const size_t alerts = ui.Alerts().size();
  CMaterialManagerDialogMenu_EventSink sink(nullptr);
  Yardlow::Extension::MenuChunkInfo run(YDFC::ExtensionSupport::kMenuRun);
  sink.Event(&run);
  ASSERT_EQ(ui.Alerts().size(), alerts + 1);
  EXPECT_EQ(ui.Alerts().back().texts[0], U(S(StringResLoader::GetLoader(11065)->LoadString(1))));
}

// The panes stacked as the dialog lays them out: sets on top, then the set
// pop-up, search and list, the details right of the list; the list follows
// every edge of the resized dialog, the details all but the left.
TEST_F(MaterialManagerCommandTest, ThePanesAreStackedAndBound) {
  Select(Place({"Oak 19", "Back 8", "Kitchen", false}));
  const Ids ids = ManagerIds();
  ScriptDialog("cancel");
  RunMaterialManager();
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  EXPECT_EQ(d->title, U(S(StringResLoader::GetLoader(11062)->LoadString(1))));
  EXPECT_TRUE(d->resizeWidth);
  EXPECT_TRUE(d->resizeHeight);
  EXPECT_TRUE(d->flag);  // a help button
  // OK and Cancel explain themselves with help texts 1 and 2.
  ASSERT_NE(d->Find(1), nullptr);
  ASSERT_NE(d->Find(2), nullptr);
  EXPECT_EQ(d->Find(1)->help, U(S(StringResLoader::GetLoader(11063)->LoadString(1))));
  EXPECT_EQ(d->Find(2)->help, U(S(StringResLoader::GetLoader(11063)->LoadString(2))));
  EXPECT_EQ(d->firstItem, ids.setsFrame);
  struct Placed {
    int32_t control;
    ydhost::UIPlacement how;
    int32_t reference;
    int16_t indent;
    bool bindings[4];
  };
  const Placed placed[] = {
      {ids.selectionFrame, ydhost::UIPlacement::Below, ids.setsFrame, 0, {true, true, true, false}},
      {ids.searchFrame, ydhost::UIPlacement::Below, ids.selectionFrame, 0, {true, true, true, false}},
      {ids.listFrame, ydhost::UIPlacement::Below, ids.searchFrame, 0, {true, true, true, true}},
      {ids.detailsFrame, ydhost::UIPlacement::Right, ids.listFrame, 4, {false, true, true, true}},
  };
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.control);
    const ydhost::UIControl* c = d->Find(p.control);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->placement, p.how);
    EXPECT_EQ(c->reference, p.reference);
    EXPECT_EQ(c->indent, p.indent);
    for (int e = 0; e < 4; ++e) EXPECT_EQ(c->bindings[e], p.bindings[e]) << "edge " << e;
  }
  // The list is 30 lines high here.
  EXPECT_EQ(d->Find(std::stoi(ids.list))->heightLines, 30);
  // The set pop-up's kind list shares its right edge group with the list's
  // frame, the details' frame another.
  auto groupOf = [&](int32_t id, char edge) {
    for (const ydhost::UIAlignment& a : d->Find(id)->alignments)
      if (a.edge == edge) return int32_t(a.group);
    return int32_t(-1);
  };
  EXPECT_GE(groupOf(std::stoi(ids.kinds), 'R'), 0);
  EXPECT_EQ(groupOf(std::stoi(ids.kinds), 'R'), groupOf(ids.selectionFrame, 'R'));
  EXPECT_EQ(groupOf(ids.listFrame, 'R'), groupOf(ids.selectionFrame, 'R'));
  EXPECT_EQ(groupOf(ids.searchFrame, 'R'), groupOf(ids.selectionFrame, 'R'));
  EXPECT_EQ(groupOf(ids.setsFrame, 'R'), groupOf(ids.detailsFrame, 'R'));
  EXPECT_NE(groupOf(ids.selectionFrame, 'R'), groupOf(ids.detailsFrame, 'R'));
  // List and details end on one line at the bottom.
  EXPECT_GE(groupOf(ids.listFrame, 'B'), 0);
  EXPECT_EQ(groupOf(ids.listFrame, 'B'), groupOf(ids.detailsFrame, 'B'));
  EXPECT_NE(groupOf(ids.listFrame, 'B'), groupOf(ids.listFrame, 'R'));
}

}  // namespace

namespace {

// The pop-up's presenter alone over sets a test fills, a view that keeps
// what it was told and a question that counts its calls.
struct FixedSets : YDCabinetSelectionModel {
  std::vector<KDObjectHandle> first, second, third;
  int collected = 0;
  void CollectMaterials(const std::vector<KDObjectHandle>& objects, ConstructionGroupMaterials& materials,
                        MaterialSetReference& set) override {
    ++collected;
    materials.clear();
    Material m(19.0);
    m.Details().boardName = TXString("Set of ") + TXString::FromInt64(int64_t(objects.size()));
    materials[ConstructionGroup::Back] = m;
    set.name = TXString("Loaded");
    set.modified = true;
  }
  void FillFirst() override { fFirst = first; }
  void FillSecond() override { fSecond = second; }
  void FillThird() override { fThird = third; }
};

struct ShownKinds : IMaterialSelectionPopupView {
  std::vector<std::string> names;
  int32_t selected = -1;
  void SelectKindEntry(int32_t index) override { selected = index; }
  int32_t FillKindList(const TXStringArray& list) override {
    names.clear();
    for (size_t i = 0; i < list.GetSize(); ++i) names.push_back(list[i].GetStdString());
    return int32_t(list.GetSize());
  }
  void EnableKindList(bool) override {}
};

struct CountedQuestion : ILosingDataQuestionAlert {
  bool answer = false;
  int asked = 0;
  bool Ask() override {
    ++asked;
    return answer;
  }
};

}  // namespace

TEST_F(MaterialManagerCommandTest, ThePopupAsksOnlyWhenChangesWouldBeLost) {
  struct Case {
    bool applied, modified, edited;
    bool asks;
  };
  const Case cases[] = {
      {false, false, false, false}, {false, true, false, false}, {false, false, true, false},
      {false, true, true, true},    {true, false, false, true},  {true, true, true, true},
  };
  const KDObjectHandle a = NewObjectOfType(11), b = NewObjectOfType(11);
  for (const Case& c : cases) {
    for (bool agree : {false, true}) {
      SCOPED_TRACE(std::to_string(c.applied) + std::to_string(c.modified) + std::to_string(c.edited) +
                   (agree ? " agreed" : " declined"));
      FixedSets sets;
      sets.first = {a};
      sets.second = {a, b};
      sets.third = {a, b};
      sets.Fill();
      MaterialManagerModel model;
      Material own(19.0);
      own.Details().boardName = TXString("Own");
      ConstructionGroupMaterials start;
      start[ConstructionGroup::Back] = own;
      model.SetMaterials(start);
      model.SetMaterial(ConstructionGroup::Back, own);  // one changed group
      MaterialSelectionPopupPresenter presenter(model, sets);
      ShownKinds view;
      CountedQuestion question;
      question.answer = agree;
      presenter.SetView(&view);
      presenter.SetQuestion(&question);
      presenter.Initialize();
      ASSERT_EQ(view.names.size(), 3u);
      EXPECT_EQ(model.GetSelectionKind(), 0);
      if (c.applied) model.MarkMaterialSetApplied();
      model.SetMaterialSetModified(c.modified);
      model.SetMaterialsEdited(c.edited);
      EXPECT_EQ(presenter.HasUnsavedChanges(), c.asks);

      presenter.OnKindChosen(0);  // the kind already edited: nothing
      EXPECT_EQ(question.asked, 0);
      presenter.OnKindChosen(2);
      EXPECT_EQ(question.asked, c.asks ? 1 : 0);
      const bool switched = !c.asks || agree;
      EXPECT_EQ(model.GetSelectionKind(), switched ? 2 : 0);
      EXPECT_EQ(sets.collected, switched ? 1 : 0);
      if (switched) {
        EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::Back).Details().boardName), "Set of 2");
        EXPECT_EQ(S(model.GetMaterialSetName()), "Loaded");
        EXPECT_TRUE(model.IsMaterialSetModified());
        EXPECT_FALSE(model.IsMaterialSetApplied());
        // Edits dropped with the old set are not written to the new one.
        EXPECT_TRUE(model.GetChangedMaterials().empty());
      } else {
        EXPECT_EQ(view.selected, 0);  // back on the kind being edited
        EXPECT_EQ(S(model.GetMaterial(ConstructionGroup::Back).Details().boardName), "Own");
        EXPECT_FALSE(model.GetChangedMaterials().empty());
      }
    }
  }
}

TEST_F(MaterialManagerCommandTest, EntriesOfThePopupAreTheLaterKinds) {
  const KDObjectHandle a = NewObjectOfType(11);
  struct Case {
    bool first, second;
    int32_t count;
    int32_t firstKind;
  };
  for (const Case& c : {Case{true, true, 3, 0}, Case{false, true, 2, 1}, Case{false, false, 1, 2}}) {
    SCOPED_TRACE(c.count);
    FixedSets sets;
    if (c.first) sets.first = {a};
    if (c.second) sets.second = {a};
    sets.third = {a};
    sets.Fill();
    MaterialManagerModel model;
    MaterialSelectionPopupPresenter presenter(model, sets);
    ShownKinds view;
    presenter.SetView(&view);
    presenter.Initialize();
    EXPECT_EQ(int32_t(view.names.size()), c.count);
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(model.GetSelectionKind(), c.firstKind);
    for (int32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(presenter.KindOfIndex(i), c.firstKind + i);
      EXPECT_EQ(presenter.IndexOfKind(c.firstKind + i), i);
      EXPECT_EQ(view.names[size_t(i)], S(StringResLoader::GetLoader(11062)->LoadString(int16_t(28 + c.firstKind + i))));
    }
    EXPECT_EQ(S(presenter.GetKindNames()[0]), view.names[0]);
  }
}
