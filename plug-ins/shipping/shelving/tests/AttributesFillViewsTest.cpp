// The solid and pattern fill sub-panes: what each shows of the chosen
// group's model and what a changed pop-up writes to it; the pattern's
// colours never take the by-class state; the preview told of every change.
#include <string>
#include <vector>

#include "AttributesFillViews.h"
#include "ShelfAttributesPane.h"
#include "SymbolPreviewPane.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

std::string C(const AttributeColor& c) {
  return (c.byClass ? std::string("class ") : std::string()) + std::to_string(c.red) + "," + std::to_string(c.green) +
         "," + std::to_string(c.blue);
}

class RecordingFillView : public IAttributesFillSolidView, public IAttributesFillPatternView {
 public:
  std::vector<std::string> calls;
  void SetColor(const AttributeColor& c) override { calls.push_back("colour " + C(c)); }
  void EnableColor(bool e) override { calls.push_back(std::string("colour ") + (e ? "on" : "off")); }
  void SetPattern(const AttributePattern& p) override {
    calls.push_back("pattern " + std::to_string(p.index) + " " + C(p.foreground) + " on " + C(p.background));
  }
  void EnablePattern(bool e) override { calls.push_back(std::string("pattern ") + (e ? "on" : "off")); }
  void SetForeColor(const AttributeColor& c) override { calls.push_back("fore " + C(c)); }
  void EnableForeColor(bool e) override { calls.push_back(std::string("fore ") + (e ? "on" : "off")); }
  void SetBackColor(const AttributeColor& c) override { calls.push_back("back " + C(c)); }
  void EnableBackColor(bool e) override { calls.push_back(std::string("back ") + (e ? "on" : "off")); }
};

class CountingPreview : public DialogPresenter {
 public:
  int notices = 0;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override { ++notices; }
};

// A resource list of fixed names that records what it imports.
class NamedList : public IResourceList {
 public:
  std::vector<std::string> names, imported;
  explicit NamedList(std::vector<std::string> n) : names(std::move(n)) {}
  TXString Import(int32_t index) override {
    imported.push_back(names.at(size_t(index)));
    return TXString(names.at(size_t(index)).c_str());
  }
  TXString ImportRenaming(int32_t index) override { return Import(index); }
  TXString ImportByNameRenaming(const TXString& name) override { return name; }
  void ImportByName(const TXString& name) override { imported.push_back(name.GetStdString()); }
  void ImportByNames(const TXStringArray&) override {}
  void BuildWithout(const TXStringArray&) override {}
  void BuildDocumentSymbols(const TXStringArray&) override {}
  void BuildFull() override {}
  void BuildFromDocument() override {}
  void BuildFromFolder(const TXString&) override {}
  void RebuildFromFolder(const TXString&) override {}
  void RebuildWithoutName(const TXString&) override {}
  void RebuildWithout(const TXStringArray&) override {}
  int32_t GetListId() const override { return 42; }
  TXString GetItemName(int32_t index) const override {
    return index >= 0 && size_t(index) < names.size() ? TXString(names[size_t(index)].c_str()) : TXString();
  }
  int32_t FindIndex(const TXString& name) const override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name.GetStdString()) return int32_t(i);
    return 0;
  }
  void CollectNames(TXStringArray&) const override {}
  void AddByName(const TXString&) override {}
  void RemoveByName(const TXString&) override {}
  bool IsEmpty() const override { return names.empty(); }
  bool IsValidIndex(int32_t index) const override { return index >= 0 && size_t(index) < names.size(); }
  void ReleaseList() override {}
  int32_t EntryCount() const override { return int32_t(names.size()); }
  void SetSymbolProperty(const TXString&, int16_t) override {}
};

class RecordingResourceView : public IAttributesFillResourceView {
 public:
  std::vector<std::string> calls;
  void SelectResource(int32_t i) override { calls.push_back("select " + std::to_string(i)); }
  void FillFromResourceList(int32_t id) override { calls.push_back("fill " + std::to_string(id)); }
  void EnablePopup(bool e) override { calls.push_back(std::string("popup ") + (e ? "on" : "off")); }
  void EnableEditButton(bool e) override { calls.push_back(std::string("edit ") + (e ? "on" : "off")); }
  void ShowEditButton(bool s) override { calls.push_back(std::string("show ") + (s ? "on" : "off")); }
};

using AttributesFillViewsTest = ShelvingTest;

TEST_F(AttributesFillViewsTest, AResourceFillShowsItsNameOrTakesTheListsFirst) {
  NamedList list({"Cross", "Brick", "Diagonal"});
  AttributesModel model;
  RecordingResourceView view;
  CountingPreview preview;
  AttributesFillResourcePresenter hatch = AttributesFillResourcePresenter::Hatch(list);
  hatch.SetView(&view);
  hatch.AddChild(&preview);
  hatch.SetModel(&model);

  // No name yet: the first resource, brought into the document.
  hatch.Initialise();
  EXPECT_EQ(model.GetHatchName().GetStdString(), "Cross");
  EXPECT_EQ(list.imported, std::vector<std::string>{"Cross"});
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fill 42", "select 0", "edit on"}));

  // A known name shows its entry; the pop-up's items count from 1.
  model.SetHatchName(TXString("Diagonal"));
  view.calls.clear();
  hatch.Initialise();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fill 42", "select 2", "edit on"}));
  hatch.OnResourceChosen(2);
  EXPECT_EQ(model.GetHatchName().GetStdString(), "Brick");
  EXPECT_EQ(preview.notices, 1);
  // The other fills keep their own names.
  EXPECT_TRUE(model.GetGradientName().IsEmpty());

  // Disabling leaves the edit button alone; an empty list disables it.
  view.calls.clear();
  hatch.SetEnabled(false);
  EXPECT_EQ(view.calls, std::vector<std::string>{"popup off"});
  NamedList none({});
  AttributesModel other;
  AttributesFillResourcePresenter gradient = AttributesFillResourcePresenter::Gradient(none);
  gradient.SetView(&view);
  gradient.SetModel(&other);
  view.calls.clear();
  gradient.Initialise();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fill 42", "edit off"}));
  EXPECT_TRUE(none.imported.empty());
}

TEST_F(AttributesFillViewsTest, TheSolidFillShowsAndStoresItsColourWithTheByClassState) {
  AttributesModel model;
  RecordingFillView view;
  CountingPreview preview;
  AttributesFillSolidPresenter solid;
  solid.SetView(&view);
  solid.AddChild(&preview);
  solid.SetModel(&model);
  solid.Initialise();
  solid.SetEnabled(false);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"colour 65535,65535,65535", "colour off"}));
  solid.OnColorChanged(AttributeColor{10, 20, 30, true});
  EXPECT_EQ(C(model.GetSolidFillColor()), "class 10,20,30");
  EXPECT_EQ(preview.notices, 1);
}

TEST_F(AttributesFillViewsTest, PatternColoursAreStoredWithoutTheByClassStateAndRedrawThePattern) {
  AttributesModel model;
  RecordingFillView view;
  CountingPreview preview;
  AttributesFillPatternPresenter pattern;
  pattern.SetView(&view);
  pattern.AddChild(&preview);
  pattern.SetModel(&model);
  pattern.Initialise();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pattern 0 0,0,0 on 65535,65535,65535", "fore 0,0,0",
                                                  "back 65535,65535,65535"}));
  view.calls.clear();
  pattern.SetEnabled(true);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"back on", "fore on", "pattern on"}));

  view.calls.clear();
  pattern.OnPatternChanged(AttributePattern{7, {1, 2, 3, false}, {4, 5, 6, false}});
  EXPECT_EQ(model.GetPattern().index, 7);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fore 1,2,3", "back 4,5,6"}));

  view.calls.clear();
  pattern.OnForeColorChanged(AttributeColor{100, 0, 0, true});
  pattern.OnBackColorChanged(AttributeColor{0, 0, 200, true});
  EXPECT_EQ(C(model.GetPattern().foreground), "100,0,0");
  EXPECT_EQ(C(model.GetPattern().background), "0,0,200");
  EXPECT_EQ(model.GetPattern().index, 7);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pattern 7 100,0,0 on 4,5,6", "pattern 7 100,0,0 on 0,0,200"}));
  EXPECT_EQ(preview.notices, 3);
}

// The shelf's attributes pane around the sub-panes: kinds chosen by pop-up
// index (kind = index + 1, pane = index), the texture taken from the list,
// everything disabled for the default entry.
class RecordingAttributesView : public IShelfAttributesView, public IAttributesSwapView {
 public:
  std::vector<std::string> calls;
  void SelectFillStyle(int32_t i) override { calls.push_back("fill " + std::to_string(i)); }
  void SelectPenStyle(int32_t i) override { calls.push_back("pen " + std::to_string(i)); }
  void SelectTextureMode(int32_t i) override { calls.push_back("mode " + std::to_string(i)); }
  void SetTextureList(int32_t id) override { calls.push_back("list " + std::to_string(id)); }
  void SelectTexture(int32_t i) override { calls.push_back("texture " + std::to_string(i)); }
  void EnableTexture(bool e) override { calls.push_back(std::string("texture ") + (e ? "on" : "off")); }
  void EnableChoosers(bool e) override { calls.push_back(std::string("choosers ") + (e ? "on" : "off")); }
  void SelectPane(int32_t i) override { calls.push_back("pane " + std::to_string(i)); }
};

// The pane's symbol preview: each preview symbol made is written into the
// pane's call list, so its place among the pane's steps shows.
class PreviewSymbols : public ISymbolDefinition {
 public:
  explicit PreviewSymbols(std::vector<std::string>& calls) : fCalls(calls) {}
  void CreatePreviewSymbol(const TXString& name) override { fCalls.push_back("preview " + name.GetStdString()); }
  void DeletePreviewSymbol(const TXString&) override {}
  TXString NewPreviewSymbolName() override { return TXString("Preview"); }
  TXString ObjectKindName() override { return TXString("RJ KX Shelf"); }
  std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle) override { return nullptr; }

 private:
  std::vector<std::string>& fCalls;
};

TEST_F(AttributesFillViewsTest, TheAttributesPaneStoresKindsByIndexAndEnablesOnlyAGroupsOwnModel) {
  NamedList textures({"Oak", "Beech"});
  AttributesModel group(3), defaults(-1);
  RecordingAttributesView view, fillSwap, penSwap;
  RecordingFillView solidView;
  CountingPreview preview;
  AttributesFillSolidPresenter solid;
  solid.SetView(&solidView);
  ShelfAttributesPresenter pane(&defaults, textures);
  pane.SetView(&view);
  pane.SetSwapViews(&fillSwap, &penSwap);
  pane.AddSubPresenter(&solid);
  pane.AddObserver(&preview);
  PreviewSymbols symbols(view.calls);
  SymbolPreviewPresenter symbolPreview(&symbols);
  pane.SetSymbolPreviewPresenter(&symbolPreview);

  pane.SetAttributesModel(&group);
  // Solid fill (2) and solid pen (2) show as index 1; the empty texture
  // name takes the list's first; the preview is shown anew before the
  // enabled states.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fill 1", "pen 1", "mode 0", "list 42", "texture 0",
                                                  "preview Preview", "choosers on", "texture off"}));
  EXPECT_EQ(group.GetTextureName().GetStdString(), "Oak");
  EXPECT_EQ(textures.imported, std::vector<std::string>{"Oak"});
  EXPECT_EQ(solidView.calls.back(), "colour on");

  pane.OnFillStyleChosen(0);
  EXPECT_EQ(group.GetFillKind(), FillKind::None);
  pane.OnPenStyleChosen(2);
  EXPECT_EQ(group.GetPenKind(), PenKind::Dash);
  EXPECT_EQ(fillSwap.calls.back(), "pane 0");
  EXPECT_EQ(penSwap.calls.back(), "pane 2");
  view.calls.clear();
  for (int32_t mode : {1, 2, 0}) pane.OnTextureModeChosen(mode);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"texture on", "texture off", "texture off"}));
  pane.OnTextureChosen(1);
  EXPECT_EQ(group.GetTextureName().GetStdString(), "Beech");
  EXPECT_EQ(group.GetTextureMode(), 0);
  EXPECT_EQ(preview.notices, 6);

  // The default entry: choosers, texture and sub-panes all disabled.
  view.calls.clear();
  defaults.SetTexture(1, TXString("Beech"));
  pane.SetAttributesModel(&defaults);
  EXPECT_EQ(view.calls.back(), "texture off");
  EXPECT_EQ(view.calls.at(view.calls.size() - 2), "choosers off");
  EXPECT_EQ(view.calls.at(view.calls.size() - 3), "preview Preview");
  EXPECT_EQ(view.calls.at(4), "texture 1");
  EXPECT_EQ(solidView.calls.back(), "colour off");
}

}  // namespace
