// Style buttons of a KX dialog over a style symbol holding one styled object:
// states by id, group buttons summarising their parameters, states carried
// between buttons and the style support.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace kxtest {
namespace {

using YDFC::Tools::YDStyleSupport;
using YDFC::YDUI::YDStyleButtonCtrl;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

constexpr int32_t kLength = 20, kName = 4, kCount = 5;
constexpr int32_t kLengthBtn = 30, kFinishBtn = 31, kNoteBtn = 32, kGroup = 40;

class StyleDialog : public kx_lm_dlg {
 public:
  std::function<void(StyleDialog&)> atSetup;
  int applied = 0;
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override {
    if (!kx_lm_dlg::create_layout(host, layout, textTable, helpTable)) return false;
    for (int32_t id : {kLengthBtn, kFinishBtn, kNoteBtn})
      GetStyleButtonCtrlByID(id)->CreateControl(this, TXString("YDMiscSmallImages/ByInst.png"), 0);
    GetStyleGroupButtonCtrlByID(kGroup)->CreateControl(this, TXString("Group"));
    return true;
  }
  bool on_setup() override {
    if (atSetup) atSetup(*this);
    return kx_lm_dlg::on_setup();
  }
  void on_style_record_applied(const YDStyleSupport&) override { ++applied; }
  struct SymbolCall {
    int32_t button;
    KDObjectHandle object;
    int32_t value;
    bool hasLength;
  };
  std::vector<SymbolCall> symbols;
  void on_style_symbol(int32_t button, KDObjectHandle object, YDStyleSupport& support, int32_t value) override {
    symbols.push_back({button, object, value, support.HasParam(TXString("Length"))});
  }
};

class KXStyleButtonsTest : public KXTest {
 protected:
  void SetUp() override {
    KXTest::SetUp();
    YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("KXBench"), 0),
                           YDFC::YDObjects::kRecordKindOrdinary);
    kind.AddFieldReal(TXString("Length"), 1800);
    kind.AddFieldText(TXString("Finish"), TXString("Oak"));
    kind.AddFieldText(TXString("Note"), TXString(""));
    style = JD_CreateSymbolDefinition(gHostCallBack, TXString("KX Bench Style"));
    KDObjectHandle bench = YDParametricObj(TXString("KXBench"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, bench, style);
  }
  void Script(const std::string& steps) {
    ydhost::UIDialogScript script;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
  }
  // Runs the fixture dialog with three style buttons (Length, Finish, Note),
  // a group button, and the support of the style symbol.
  void Run(bool editingStyle, std::function<void(StyleDialog&, YDStyleSupport&)> body) {
    YDStyleSupport support;
    ASSERT_TRUE(support.LoadFromStyle(style));
    StyleDialog d;
    kx_dlg_def def;
    def.set_layout(14001);
    def.set_text_table(14003);
    def.set_help_table(14001);
    def.set_title_index(3);
    d.set_definition(def);
    bool ran = false;
    d.atSetup = [&](StyleDialog& f) {
      ran = true;
      f.SetStyleSupport(&support, editingStyle);
      f.add_style_button(kLengthBtn, 1, TXString("Length"), kLength, 0, kName, 0);
      f.add_style_button(kFinishBtn, 1, TXString("Finish"), 0, 0, 0, 0);
      f.add_style_button(kNoteBtn, 1, TXString("Note"), 0, 0, 0, kCount);
      body(f, support);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_TRUE(ran);
  }
  KDObjectHandle style = nullptr;
};

TEST_F(KXStyleButtonsTest, StatesByIdAndFromFlags) {
  Run(true, [](StyleDialog& d, YDStyleSupport&) {
    // The third and fourth links are linked controls too.
    const auto& linked = d.GetStyleButtonCtrlByID(kLengthBtn)->GetLinkedControls();
    EXPECT_NE(std::find(linked.begin(), linked.end(), kName), linked.end());
    EXPECT_EQ(d.GetStyleButtonCtrlByID(kNoteBtn)->GetLinkedControls().back(), kCount);
    EXPECT_EQ(d.find_style_button(TXString("Finish")), kFinishBtn);
    EXPECT_EQ(d.find_style_button(TXString("Depth")), 0);
    EXPECT_EQ(d.find_style_button(TXString("")), 0);

    d.set_by_style(kFinishBtn);
    EXPECT_TRUE(d.is_by_style(kFinishBtn));
    EXPECT_EQ(d.GetStyleButtons().at(kFinishBtn).state, 1);
    struct Case {
      bool byStyle, mixed;
      int16_t state;
    } cases[] = {{true, true, 2}, {false, true, 0}, {true, false, 1}, {false, false, 0}};
    for (const Case& c : cases) {
      d.set_style_state_from_flags(kGroup, c.byStyle, c.mixed);
      EXPECT_EQ(d.get_style_state(kGroup), c.state) << c.byStyle << c.mixed;
    }
    d.set_mixed(kGroup);
    d.toggle_group_state(kGroup);
    EXPECT_EQ(d.get_style_state(kGroup), 1);
    d.toggle_group_state(kGroup);
    EXPECT_EQ(d.get_style_state(kGroup), 0);
    // A plain style button does not toggle; unknown ids do nothing and
    // create no control.
    d.toggle_group_state(kFinishBtn);
    EXPECT_EQ(d.get_style_state(kFinishBtn), 1);
    d.set_by_style(77);
    EXPECT_EQ(d.get_style_state(77), 0);
    EXPECT_EQ(d.FindControl(77), nullptr);
    EXPECT_TRUE(d.is_style_dialog());
    EXPECT_TRUE(d.style_values_editable());
  });
}

TEST_F(KXStyleButtonsTest, GroupStatesFollowTheirParameters) {
  Run(true, [](StyleDialog& d, YDStyleSupport& s) {
    const TXStringArray all{TXString("Length"), TXString("Finish"), TXString("Note")};
    const TXStringArray two{TXString("Length"), TXString("Finish")};
    const TXStringArray one{TXString("Note")};
    const TXStringArray none;
    ASSERT_GT(s.QueryStyleValue(), 0);
    s.SetParamSetting(TXString("Length"), 1);
    s.SetParamSetting(TXString("Finish"), 1);
    s.SetParamSetting(TXString("Note"), 0);
    struct Case {
      const TXStringArray* list;
      int16_t state;
    } cases[] = {{&all, 2}, {&two, 1}, {&one, 0}, {&none, 0}, {&all, 2}};
    for (const Case& c : cases) {
      d.update_group_state(kGroup, *c.list);
      EXPECT_EQ(d.get_style_state(kGroup), c.state) << c.list->GetSize();
    }
    // An empty list changes nothing.
    d.update_group_state(kGroup, TXStringArray());
    EXPECT_EQ(d.get_style_state(kGroup), 2);

    // A mixed group is not applied; a plain one sets its parameters and
    // their buttons.
    d.apply_group_state(kGroup, all);
    int16_t note = 9;
    s.GetParamSetting(TXString("Note"), note);
    EXPECT_EQ(note, 0);
    d.set_by_style(kGroup);
    d.apply_group_state(kGroup, all);
    s.GetParamSetting(TXString("Note"), note);
    EXPECT_EQ(note, 1);
    EXPECT_TRUE(d.is_by_style(kNoteBtn));
    EXPECT_EQ(d.GetStyleButtons().at(kNoteBtn).state, 1);

    // A button's state written into the style support.
    d.set_by_instance(kLengthBtn);
    d.write_style_state(kLengthBtn);
    int16_t length = 9;
    s.GetParamSetting(TXString("Length"), length);
    EXPECT_EQ(length, 0);
  });
}

TEST_F(KXStyleButtonsTest, StatesCarriedFromASupport) {
  Run(false, [&](StyleDialog& d, YDStyleSupport&) {
    YDStyleSupport other;
    ASSERT_TRUE(other.LoadFromStyle(style));
    other.SetParamSetting(TXString("Length"), 1);
    other.SetParamSetting(TXString("Finish"), 0);
    d.set_by_style(kFinishBtn);
    d.apply_style_support(other);
    EXPECT_TRUE(d.is_by_style(kLengthBtn));
    EXPECT_TRUE(d.is_by_instance(kFinishBtn));
    EXPECT_EQ(d.GetStyleButtons().at(kLengthBtn).state, 1);
    EXPECT_EQ(d.applied, 1);
    // Not editing the style: the style's values are fixed.
    EXPECT_FALSE(d.is_style_dialog());
    EXPECT_FALSE(d.style_values_editable());
    // Writing needs a style dialog.
    d.write_style_state(kLengthBtn);

    other.SetParamSetting(TXString("Note"), 1);
    d.load_style_states(TXStringArray{TXString("Note"), TXString(""), TXString("Depth")}, other);
    EXPECT_TRUE(d.is_by_style(kNoteBtn));
  });
}

// The style's own symbol (kind 0: plan objects only) is what the host
// provides; the call reaches the dialog only for a button above 0, while the
// style is edited and when the kind asked for is the symbol's, whether or not
// the style could be read from it.
TEST_F(KXStyleButtonsTest, AStyleSymbolReachesTheDialogOnlyForItsKind) {
  Run(true, [&](StyleDialog& d, YDStyleSupport&) {
    struct Case {
      int32_t button;
      int16_t type;
      bool called;
    } cases[] = {{kLengthBtn, 0, true}, {kLengthBtn, 2, false}, {0, 0, false}, {-1, 0, false}, {kNoteBtn, 1, false}};
    for (const Case& c : cases) {
      d.symbols.clear();
      d.style_symbol(c.button, c.type, 7, 3, 4);
      ASSERT_EQ(d.symbols.size(), c.called ? 1u : 0u) << c.button << " " << c.type;
      if (!c.called) continue;
      EXPECT_EQ(d.symbols[0].button, c.button);
      EXPECT_EQ(d.symbols[0].value, 7);
      EXPECT_TRUE(d.symbols[0].hasLength);
      // The style's parametric object, the bench inside the symbol.
      YDStyleSupport own;
      ASSERT_TRUE(own.LoadFromStyle(style));
      ASSERT_NE(own.GetStyleObject(), nullptr);
      EXPECT_EQ(d.symbols[0].object, own.GetStyleObject());
      EXPECT_EQ(gSDK->GetObjectType(d.symbols[0].object), 86);
    }
    // A style symbol whose style cannot be read (two styled objects in it)
    // still reaches the dialog, with an empty support and no object.
    KDObjectHandle second = YDParametricObj(TXString("KXBench"), YDFC::Math::YDPoint2D(5, 0), 0).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, second, style);
    YDStyleSupport broken;
    ASSERT_FALSE(broken.LoadFromStyle(style));
    d.symbols.clear();
    d.style_symbol(kLengthBtn, 0, 9, 3, 4);
    ASSERT_EQ(d.symbols.size(), 1u);
    EXPECT_EQ(d.symbols[0].object, nullptr);
    EXPECT_EQ(d.symbols[0].value, 9);
    EXPECT_FALSE(d.symbols[0].hasLength);
    JD_DeleteObject(gHostCallBack, second, false);
  });
  Run(false, [&](StyleDialog& d, YDStyleSupport&) {
    d.style_symbol(kLengthBtn, 0, 7, 3, 4);
    EXPECT_TRUE(d.symbols.empty());
  });
}

}  // namespace
}  // namespace kxtest
