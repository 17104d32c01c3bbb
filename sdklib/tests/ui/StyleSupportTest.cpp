// Style and catalogue support over a style symbol in the host's document,
// and the dialog's style buttons on the real style support.
#include <filesystem>
#include <fstream>

#include "TaggedValueRecord.h"
#include "UITest.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/CatalogSupport.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/tools/SelectionSupport.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDStyleButtons.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"

namespace uitest {
namespace {

using namespace YDFC::Tools;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

// Defines the parametric kind Bench before each test, so that the helpers can put benches into
// style symbols. The default texts "Oak" and "B" and the order of the fields are part of what the
// tests expect.
class StyleSupportTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("Bench"), 0),
                           YDFC::YDObjects::kRecordKindOrdinary);
    // The order counts: Length has position 0 and Finish is the second parameter. Names lists the
    // entries alphabetically instead, because it follows the map.
    kind.AddFieldReal(TXString("Length"), 1800);
    kind.AddFieldText(TXString("Finish"), TXString("Oak"));
    kind.AddFieldText(TXString("Note"), TXString(""));
    kind.AddFieldText(TXString("Code"), TXString("B"));
  }
  // A style symbol holding one bench, and what else the test puts in it.
  KDObjectHandle Style(const std::string& name, int benches = 1, bool withLine = false) {
    KDObjectHandle style = JD_CreateSymbolDefinition(gHostCallBack, TXString(name.c_str()));
    // With 0 benches the symbol stays empty, and with 2 it is no longer a style. Both are used for
    // loads that have to fail.
    for (int i = 0; i < benches; ++i) {
      KDObjectHandle bench = YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
      JD_AddObjectToContainer(gHostCallBack, bench, style);
    }
    if (withLine) {
      KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1});
      JD_AddObjectToContainer(gHostCallBack, line, style);
    }
    return style;
  }
  std::vector<std::string> Names(const YDStyleSupport& s) {
    std::vector<std::string> out;
    // Writes the entry's own name, which keeps the spelling of the field, and not the map key. An
    // entry for Finish with setting 1 gives "Finish=1".
    for (const auto& [key, entry] : s.GetParams()) out.push_back(Utf8(entry.name) + "=" + std::to_string(entry.setting));
    return out;
  }
  void MarkCatalogDriven(KDObjectHandle styleObject) {
    TaggedValueRecord value;
    value.type = kTaggedBool;
    value.value[0] = 1;
    ASSERT_TRUE(gSDK->SetObjectProperty(styleObject, kCatalogDrivenProperty, &value));
  }
};

TEST_F(StyleSupportTest, AFirstLoadStoresOneEntryPerParameter) {
  KDObjectHandle style = Style("Bench Style");
  {
    // The first support ends with this block, so what the next one finds must come from the
    // document and not from memory.
    YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Code=0", "Finish=0", "Length=0", "Note=0"}));
    EXPECT_EQ(s.GetParams().at(TXString("length")).position, 0);  // case does not count
    EXPECT_TRUE(s.SetParamSetting(TXString("FINISH"), 1));
    // Setting a value never adds an entry: Depth is unknown here, and it takes AddParam below to
    // bring it in.
    EXPECT_FALSE(s.SetParamSetting(TXString("Depth"), 1));
    EXPECT_TRUE(s.SaveToStyle());
    EXPECT_FALSE(s.AddParam(TXString("length"), 1));  // present under another case
    // No SaveToStyle follows, yet the next support reads Depth=1, so AddParam stores the entry
    // itself. RemoveParam further down does the same: the third support no longer finds Depth.
    EXPECT_TRUE(s.AddParam(TXString("Depth"), 1));
  }
  YDStyleSupport again;
  ASSERT_TRUE(again.LoadFromStyle(style));
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Code=0", "Depth=1", "Finish=1", "Length=0", "Note=0"}));
  // Indexes count from 1, so 0 is refused. The 7 shows that a refused call still writes to the
  // variable and sets it to 0.
  int16_t setting = 7;
  EXPECT_FALSE(again.GetParamSettingByIndex(0, setting));
  EXPECT_EQ(setting, 0);
  EXPECT_TRUE(again.GetParamSettingByIndex(2, setting));  // the second parameter: Finish
  EXPECT_EQ(setting, 1);
  EXPECT_TRUE(again.RemoveParam(TXString("Depth")));
  YDStyleSupport third;
  third.LoadFromStyle(style);
  EXPECT_FALSE(third.HasParam(TXString("Depth")));
  EXPECT_EQ(Utf8(third.GetStyleName()), "Bench Style");
  EXPECT_TRUE(third.SetStyleName(TXString("Bench Style 2")));
  EXPECT_EQ(Utf8(third.GetStyleName()), "Bench Style 2");
  // An empty symbol is enough to occupy the name. The refused rename must leave the style's
  // present name as it was.
  Style("Taken", 0);
  EXPECT_FALSE(third.SetStyleName(TXString("Taken")));  // another object's name
  EXPECT_EQ(Utf8(third.GetStyleName()), "Bench Style 2");
  EXPECT_GT(third.QueryStyleValue(), 0);
  ExpectNoViolations();
}

TEST_F(StyleSupportTest, OnlyOneParametricObjectMakesAStyle) {
  struct Case {
    int benches;
    bool line;
  };
  int n = 0;
  // Two benches, a bench beside a line, and an empty symbol: in none of them is a parametric
  // object the sole content. The counter keeps the symbol names different.
  for (Case c : {Case{2, false}, Case{1, true}, Case{0, false}}) {
    YDStyleSupport s;
    EXPECT_FALSE(s.LoadFromStyle(Style("Not a style " + std::to_string(n++), c.benches, c.line)));
    // A refused load leaves the support empty, with no entries and no object.
    EXPECT_TRUE(s.GetParams().empty());
    EXPECT_EQ(s.GetStyleObject(), nullptr);
  }
  YDStyleSupport s;
  EXPECT_FALSE(s.LoadFromStyle(nullptr));
  EXPECT_FALSE(s.AddParam(TXString("x"), 0));  // no style
  EXPECT_FALSE(s.SaveToStyle());
  // An object outside a style can be loaded too and gives its four parameters. SetAllSettings
  // still fails, as there is no style behind it.
  EXPECT_TRUE(s.LoadFromObject(YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle()));
  EXPECT_EQ(s.GetParams().size(), 4u);
  EXPECT_FALSE(s.SetAllSettings(1));
  // What the host reported is dropped here and not checked, since this test passes a null style
  // and calls the support without one.
  violations.clear();
}

TEST_F(StyleSupportTest, LinkedParametersAndCatalogueMarks) {
  KDObjectHandle style = Style("Marked");
  YDStyleSupport s;
  ASSERT_TRUE(s.LoadFromStyle(style));
  EXPECT_TRUE(s.AddLinkedParam(TXString("Length"), 1, TXString()));
  // The second call differs in case alone, so it is refused, and the first entry survives: the
  // setting read below is still 1 and not 0.
  EXPECT_FALSE(s.AddLinkedParam(TXString("length"), 0, TXString("x")));
  int16_t setting = 0;
  TXString linked;
  EXPECT_TRUE(s.GetLinkedParam(TXString("Length"), setting, linked));
  EXPECT_EQ(setting, 1);
  EXPECT_EQ(Utf8(linked), "Length");  // the name when none was given
  // Removing a linked parameter saves the style, one that was never linked too.
  EXPECT_TRUE(s.RemoveLinkedParam(TXString("Finish")));

  YDCatalogSupport catalogue;
  // Load returns false but still ties the catalogue to the style, so the Save below has a place to
  // write to.
  ASSERT_FALSE(catalogue.Load(style));  // nothing stored yet
  catalogue.SetCatalogName(TXString("Benches"));
  // Stored in lower case, yet found below as "Finish" and as "FINISH": parameter names are
  // compared without case here too.
  catalogue.ControlledParams().Append(TXString("finish"));
  catalogue.DisplayParams().Append(TXString("Finish"));
  catalogue.SetOptionFlag(1);
  ASSERT_TRUE(catalogue.Save());
  MarkCatalogDriven(s.GetStyleObject());

  // The support s was loaded before the catalogue existed, so a new one is needed to see the
  // marks. It also finds Length linked although SaveToStyle was never called.
  YDStyleSupport marked;
  ASSERT_TRUE(marked.LoadFromStyle(style));
  EXPECT_TRUE(marked.IsParamMarked(TXString("Finish")));
  EXPECT_FALSE(marked.IsParamMarked(TXString("Length")));
  EXPECT_TRUE(marked.IsCatalogLoaded());
  EXPECT_EQ(marked.GetCatalogOptionFlag(), 1);
  EXPECT_TRUE(marked.HasLinkedParam(TXString("LENGTH")));

  YDCatalogSupport loaded;
  ASSERT_TRUE(loaded.Load(style));
  EXPECT_EQ(Utf8(loaded.GetCatalogName()), "Benches");
  EXPECT_TRUE(loaded.ControlsParam(TXString("FINISH")));
  EXPECT_EQ(loaded.GetOptionFlag(), 1);
  ExpectNoViolations();
}

TEST_F(StyleSupportTest, DisplayTextsOfCatalogueEntries) {
  KDObjectHandle bench = YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  YDCatalogSupport catalogue;
  // Note is empty and Code is "B". The first Note gives an empty text, then come the separator and
  // "B", and the second Note adds nothing, which leaves ", B".
  for (const char* p : {"Note", "Code", "Note"}) catalogue.DisplayParams().Append(TXString(p));
  EXPECT_EQ(Utf8(catalogue.GetDisplayText(bench)), ", B");
  // Neither "-" nor an empty text counts as an item. With the display list cleared and the
  // fallback list giving just these two, the standard text appears.
  YDParametricObj(bench).SetParamTextValue(TXString("Code"), TXString("-"));
  catalogue.DisplayParams().Clear();
  catalogue.FallbackDisplayParams().Append(TXString("Code"));
  catalogue.FallbackDisplayParams().Append(TXString("Note"));
  EXPECT_EQ(Utf8(catalogue.GetDisplayText(bench)), "No catalogue item");
  EXPECT_EQ(Utf8(catalogue.GetDisplayText()), "No catalogue item");  // no object at all
  EXPECT_EQ(ydhost::LastResourceStringMode(kSelectCatalogStrings, "NoCatalogItem"), 2);
  ExpectNoViolations();
}

TEST_F(StyleSupportTest, CataloguesArePairsOfFilesInTheStylesFolder) {
  KDObjectHandle style = Style("Folder Style");
  std::filesystem::path folder = ydhost::StandardFolder(host, kCatalogFolderSpec, false, u"Catalogs/Folder Style");
  // An output stream does not create folders, so the folder must exist before the files are
  // written. Its last part is the name of the style.
  std::filesystem::create_directories(folder);
  // The files a.xml and a.txt form a pair, b.xml has no partner, and notes.md is neither. The
  // result below counts the two XML files, but the menu gets the one item "a", which is also the
  // catalogue's name and so is selected.
  for (const char* file : {"a.xml", "a.txt", "b.xml", "notes.md"}) std::ofstream(folder / file) << "x";
  YDCatalogSupport catalogue;
  catalogue.SetCatalogName(TXString("a"));
  CodeDialog d;
  ASSERT_TRUE(d.CreateLayout(TXString("C"), TXString("OK"), TXString("Cancel"), true, false, false));
  YDFC::YDUI::YDPullDownMenuCtrl* popup = d.GetPullDownMenuCtrlByID(10);
  popup->CreateControl(&d, 10, false, 0);
  EXPECT_EQ(catalogue.FillCatalogPopup(style, popup), 2);  // the XML files, not the items
  EXPECT_EQ(popup->GetItemCount(), 1);
  EXPECT_EQ(Utf8(popup->GetSelectedItemText()), "a");
  EXPECT_EQ(catalogue.FillCatalogPopup(nullptr, popup), 0);
  ExpectNoViolations();
}

TEST_F(StyleSupportTest, TheDialogsStyleButtonsWorkOnTheStyleSupport) {
  KDObjectHandle style = Style("Dialog Style");
  YDStyleSupport s;
  ASSERT_TRUE(s.LoadFromStyle(style));
  // Set in memory and not saved. The button still starts as by style, because it reads the support
  // and not the document.
  s.SetParamSetting(TXString("Length"), 1);
  CodeDialog d;
  ASSERT_TRUE(d.CreateLayout(TXString("S"), TXString("OK"), TXString("Cancel"), true, false, false));
  for (TControlID id : {30, 31})
    d.GetStyleButtonCtrlByID(id)->CreateControl(&d, TXString("YDMiscSmallImages/ByInst.png"), 0);
  d.SetStyleSupport(&s, true);
  d.AddStyleButton(30, 1, TXString("Length"));
  d.AddStyleButton(31, 1, TXString("Width"));  // added to the style by the button
  EXPECT_TRUE(s.HasParam(TXString("Width")));
  EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), YDFC::YDUI::kStyleByStyle);
  d.OnStyleButtonEvent(30);
  d.ApplyStyleButtonStates();
  // Starts at 9 so that the 0 must come from the support: Length was 1, the click made its button
  // by instance, and applying wrote the 0.
  int16_t setting = 9;
  EXPECT_TRUE(s.GetParamSetting(TXString("Length"), setting));
  EXPECT_EQ(setting, 0);
  ExpectNoViolations();
}

TEST_F(StyleSupportTest, DataExchangeOnTheSelectionSupportOfSeveralObjects) {
  KDObjectHandle a = YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  KDObjectHandle b = YDParametricObj(TXString("Bench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  YDParametricObj(b).SetParamTextValue(TXString("Finish"), TXString("Ash"));
  YDSelectionSupport selection;
  // The first object supplies the values and the second is compared with them. Finish is "Oak"
  // against "Ash" and so differs, while Code is "B" in both.
  ASSERT_TRUE(selection.InitFromObject(a));
  ASSERT_TRUE(selection.CompareObject(b));
  // Finish holds "Oak" before the run, so the empty field seen below comes from the disagreement
  // in the selection and not from an empty variable.
  TXString finish("Oak"), code("B");
  CodeDialog d;
  d.SetSelectionSupport(&selection);
  d.build = [](CodeDialog& self) {
    self.GetEditTextCtrlByID(10)->CreateControl(&self, TXString(""), 10, 1);
    self.GetEditTextCtrlByID(11)->CreateControl(&self, TXString(""), 10, 1);
  };
  d.bind = [&](CodeDialog& self) {
    self.AddDDX_EditText(10, &finish, TXString("Finish"));
    self.AddDDX_EditText(11, &code, TXString("Code"));
  };
  std::string shownFinish, shownCode;
  // The steps run in order, so the texts are captured before "Elm" is typed. The script has to be
  // set before the run, which it drives up to OK.
  Script({Call([&](ydhost::UIDialog& dialog) {
            shownFinish = Utf8(dialog.Find(10)->text);
            shownCode = Utf8(dialog.Find(11)->text);
          }),
          Step("set 10 Elm"), Step("ok")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(shownFinish, "");  // the objects disagree
  EXPECT_EQ(shownCode, "B");
  // Just the edited field is marked as changed. Code was shown and confirmed with OK, but its
  // value stayed the same.
  EXPECT_TRUE(selection.IsChanged(TXString("Finish")));
  EXPECT_FALSE(selection.IsChanged(TXString("Code")));
  EXPECT_EQ(Utf8(finish), "Elm");
  EXPECT_EQ(d.GetSelectionSupport(), &selection);
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
