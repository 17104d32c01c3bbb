// The material set pane's presenter over a set list of its own: the entries
// it shows for the model's set, choosing a set (a symbol imported, read and
// deleted again), and which changes mark the set modified.
#include <string>
#include <vector>

#include "MaterialSetsPane.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

// One user folder holding "Pine": the block leads with "-".
class OneSet : public IMaterialSetsResources {
 public:
  TXString ImportSet(int32_t position) override {
    imports.push_back(position);
    if (position != 0) return TXString();
    gSDK->CreateSymbolDefinition(TXString("Pine"));
    return TXString("Pine");
  }
  TXStringArray GetSetNames() override {
    TXStringArray names;
    names.Append(TXString("-"));
    names.Append(TXString("Pine"));
    return names;
  }
  void OpenFolders() override {}
  int32_t FillDefaultSets(const TXStringArray&) override { return 0; }
  int32_t FillCustomSets(const TXStringArray&) override { return 0; }
  std::vector<int32_t>& imports;
  explicit OneSet(std::vector<int32_t>& log) : imports(log) {}
};

struct RecordingView : IMaterialSetsView {
  std::vector<std::string> entries;
  int32_t selected = -1;
  bool saveEnabled = true;
  void SelectSet(int32_t index) override { selected = index; }
  void FillSetList(const TXStringArray& list) override {
    entries.clear();
    selected = -1;
    for (size_t i = 0; i < list.GetSize(); ++i) entries.push_back(list[i].GetStdString());
  }
  void EnableSetList(bool) override {}
  void EnableSaveButton(bool enable) override { saveEnabled = enable; }
  void EnableCaption(bool) override {}
  void SetCaptionText(const TXString&) override {}
  void EnableLabel(bool) override {}
  void SetLabelText(const TXString&) override {}
  void ShowSaveButton(bool) override {}
};

class MaterialSetsPaneTest : public ShelvingTest {
 protected:
  MaterialManagerModel model;
  std::vector<int32_t> imports;
  RecordingView view;
  std::unique_ptr<MaterialSetsPresenter> Presenter() {
    auto p = std::make_unique<MaterialSetsPresenter>(model, std::make_unique<OneSet>(imports));
    p->SetView(&view);
    return p;
  }
};

TEST_F(MaterialSetsPaneTest, AModifiedSetIsShownChangedAndOnlyTheSetEntriesImport) {
  ConstructionGroupMaterials mine;
  mine[ConstructionGroup::SideStile] = Material(19.0);
  model.SetMaterials(mine);
  model.SetMaterialSetName(TXString("Oak"));
  model.SetMaterialSetModified(true);
  auto presenter = Presenter();
  presenter->UpdateView();
  EXPECT_EQ(view.entries, (std::vector<std::string>{"No material set", "Oak (changed)", "-", "Pine"}));
  EXPECT_EQ(view.selected, 1);
  EXPECT_TRUE(view.saveEnabled);
  // The entries before the set folder's block import nothing.
  for (int32_t index : {0, 1, 2}) presenter->OnSetChosen(index);
  EXPECT_EQ(model.GetMaterialSetName().GetStdString(), "Oak");
  EXPECT_TRUE(model.IsMaterialSetModified());
  // Pine: its symbol comes in, is read (it holds no furniture: the
  // materials stay) and goes again; the set is Pine, unmodified.
  presenter->OnSetChosen(3);
  EXPECT_EQ(imports.back(), 0);
  EXPECT_EQ(model.GetMaterialSetName().GetStdString(), "Pine");
  EXPECT_FALSE(model.IsMaterialSetModified());
  EXPECT_FALSE(view.saveEnabled);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Pine")), nullptr);
  EXPECT_EQ(view.entries, (std::vector<std::string>{"No material set", "-", "Pine"}));
  EXPECT_EQ(view.selected, 2);
  EXPECT_DOUBLE_EQ(model.GetMaterial(ConstructionGroup::SideStile).Details().boardThickness, 19.0);
}

TEST_F(MaterialSetsPaneTest, OnlyEditsMarkTheSetModifiedAndAMixedNameBlocksSaving) {
  ConstructionGroupMaterials mine;
  mine[ConstructionGroup::SideStile] = Material(19.0);
  model.SetMaterials(mine);
  model.SetMaterialSetName(TXString("Oak"));
  auto presenter = Presenter();
  for (int32_t kind : {1, 2}) {
    presenter->OnModelChanged(PresenterUpdateNotice(kind));
    EXPECT_FALSE(model.IsMaterialSetModified()) << kind;
  }
  presenter->OnModelChanged(PresenterUpdateNotice(3));
  EXPECT_TRUE(model.IsMaterialSetModified());
  EXPECT_TRUE(view.saveEnabled);
  Material mixed(19.0);
  mixed.Details().boardName = TXString("-");
  mine[ConstructionGroup::SideStile] = mixed;
  model.SetMaterials(mine);
  presenter->OnModelChanged(PresenterUpdateNotice(1));
  EXPECT_FALSE(view.saveEnabled);
  // A mixed set leads the list with "---" and shows no changed entry.
  model.SetMaterialSetName(TXString("---"));
  presenter->UpdateView();
  ASSERT_GE(view.entries.size(), 2u);
  EXPECT_EQ(view.entries[0], "---");
  EXPECT_EQ(view.entries[1], "No material set");
  presenter->OnSetChosen(3);
  EXPECT_EQ(imports.back(), 0);
}

// Saving asks for a name (the current set's copy proposed), builds the
// set's symbol, hands it to the user's file and deletes it again; a document
// object of the same name keeps its name; the set is then the saved one.
// A set whose symbol holds no readable furniture: the set's name is taken,
// the symbol goes again, and the groups the user changed still count as
// changed, so they reach the furniture on OK.
TEST_F(MaterialSetsPaneTest, ASetWithoutReadableFurnitureKeepsTheUsersChanges) {
  ConstructionGroupMaterials mine;
  mine[ConstructionGroup::SideStile] = Material(19.0);
  model.SetMaterials(mine);
  Material edited(19.0);
  edited.Details().boardName = TXString("Walnut 19");
  model.SetMaterial(ConstructionGroup::SideStile, edited);
  ASSERT_TRUE(model.GetChangedMaterials().Contains(ConstructionGroup::SideStile));
  auto presenter = Presenter();
  presenter->UpdateView();
  ConstructionGroupMaterials read;
  presenter->ChooseSetAt(2, read);  // no mixed or modified entry in front
  EXPECT_EQ(imports, std::vector<int32_t>{0});
  EXPECT_EQ(model.GetMaterialSetName().GetStdString(), "Pine");
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(model.GetChangedMaterials().Contains(ConstructionGroup::SideStile));
  EXPECT_EQ(model.GetMaterial(ConstructionGroup::SideStile).Details().boardName.GetStdString(), "Walnut 19");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Pine")), nullptr);
}

TEST_F(MaterialSetsPaneTest, SavingTakesTheNameAndLeavesTheDocumentAsItWas) {
  ConstructionGroupMaterials mine;
  mine[ConstructionGroup::SideStile] = Material(19.0);
  model.SetMaterials(mine);
  model.SetMaterialSetName(TXString("Oak"));
  model.SetMaterialSetModified(true);
  KDObjectHandle mineObject = gSDK->CreateSymbolDefinition(TXString("Evening"));
  auto presenter = Presenter();
  presenter->UpdateView();
  // Cancel: nothing happens.
  ScriptDialog("cancel");
  presenter->SaveSet();
  EXPECT_EQ(model.GetMaterialSetName().GetStdString(), "Oak");
  EXPECT_TRUE(model.IsMaterialSetModified());
  ydhost::UIDialog* asked = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(std::u16string(asked->Find(6)->text), u"Oak copy");
  ScriptDialog("set 6 Evening; ok");
  presenter->SaveSet();
  EXPECT_EQ(model.GetMaterialSetName().GetStdString(), "Evening");
  EXPECT_FALSE(model.IsMaterialSetModified());
  EXPECT_FALSE(view.saveEnabled);
  // The document's own "Evening" is the one left under that name.
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Evening")), mineObject);
}

}  // namespace
