// Controls of a KX dialog made from code: labels and help texts from the
// dialog's tables by item id, ids below 1 refused, the list-browser limit,
// and the layout chains checked by where each control is placed.
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "ydhost/UIExtra.h"

namespace kxtest {
namespace {

using ydhost::UIPlacement;

// Adds controls to a dialog from code and then reads back what the host's dialog model recorded
// for them. Run() hands a test's lambda to ItemsDialog and queues a script with the single step
// ok; create_layout() calls the lambda once the base class has made the resource layout. The
// lambda stores the answers of the add calls in locals of the test. After the run, C() and Where()
// look the controls up in the last dialog of the model, so they are of use only after Run().
class ItemsDialog : public kx_lm_dlg {
 public:
  std::function<void(ItemsDialog&)> build;
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override {
    // The base layout comes first because build adds to the dialog it creates; if it fails, build
    // is not called and the failure is passed on.
    if (!kx_lm_dlg::create_layout(host, layout, textTable, helpTable)) return false;
    if (build) build(*this);
    return true;
  }
};

class KXDialogItemsTest : public KXTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // The script has to be queued before d.run(). Labels come from table 14003 and help texts from
  // 14004, so the not-found text of a control tells which table was asked.
  void Run(std::function<void(ItemsDialog&)> build) {
    ItemsDialog d;
    kx_dlg_def def;
    def.set_layout(14001);
    def.set_text_table(14003);
    def.set_help_table(14004);
    def.set_title_index(3);
    d.set_definition(def);
    d.build = std::move(build);
    ydhost::UIDialogScript script;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", script.steps));
    UI().QueueScript(std::move(script));
    EXPECT_EQ(d.run(), 1);
  }
  // Null when no dialog has run or the last one has no such control.
  const ydhost::UIControl* C(int32_t id) {
    ydhost::UIDialog* d = UI().Last();
    return d ? d->Find(id) : nullptr;
  }
  // "below 41", "right 41", "first-in 60" or "-".
  std::string Where(int32_t id) {
    const ydhost::UIControl* c = C(id);
    if (!c) return "missing";
    switch (c->placement) {
      case UIPlacement::Below: return "below " + std::to_string(c->reference);
      case UIPlacement::Right: return "right " + std::to_string(c->reference);
      case UIPlacement::FirstInGroup: return "first-in " + std::to_string(c->reference);
      default: return "-";
    }
  }
};

TEST_F(KXDialogItemsTest, LabelsAndHelpTextsComeFromTheTablesByItemId) {
  bool results[4] = {};
  Run([&](ItemsDialog& d) {
    results[0] = d.add_static_text(3);
    results[1] = d.add_check_box(41);
    results[2] = d.add_push_button(42, TXString("Given"));
    // An explicit text replaces the table label only. The help is still looked up by id, and as
    // 14004 has no entry 42 the control gets a not-found text, not an empty help.
    results[3] = d.add_static_text(0);
  });
  EXPECT_TRUE(results[0] && results[1] && results[2]);
  EXPECT_FALSE(results[3]);
  ASSERT_NE(C(3), nullptr);
  EXPECT_EQ(Utf8(TXString(C(3)->text)), "KX Fixture");
  EXPECT_EQ(Utf8(TXString(C(3)->help)), "Help of the title text");
  EXPECT_EQ(C(3)->widthChars, -1);
  EXPECT_EQ(Utf8(TXString(C(41)->text)), "STRING '14003','41' not found");
  EXPECT_EQ(Utf8(TXString(C(41)->help)), "Help of the check box");
  EXPECT_EQ(Utf8(TXString(C(42)->text)), "Given");
  EXPECT_EQ(Utf8(TXString(C(42)->help)), "STRING '14004','42' not found");
  EXPECT_EQ(C(0), nullptr);
}

// Centred texts take their labels as static texts do and are marked centred;
// the by-style button shows the by-style image; ids below 1 make nothing.
TEST_F(KXDialogItemsTest, CentredTextsAndTheByStyleButton) {
  bool results[5] = {};
  Run([&](ItemsDialog& d) {
    results[0] = d.add_centered_text(3);
    results[1] = d.add_centered_text(43, TXString("Middle"), 12);
    results[2] = d.add_by_style_button(44);
    results[3] = d.add_centered_text(0, TXString("No"), 4);
    results[4] = d.add_by_style_button(-2);
    d.add_static_text(45, TXString("Left"), 5);
  });
  EXPECT_TRUE(results[0] && results[1] && results[2]);
  EXPECT_FALSE(results[3] || results[4]);
  ASSERT_NE(C(3), nullptr);
  ASSERT_NE(C(43), nullptr);
  EXPECT_EQ(C(3)->kind, ydhost::UIControlKind::StaticText);
  EXPECT_EQ(Utf8(TXString(C(3)->text)), "KX Fixture");
  EXPECT_EQ(Utf8(TXString(C(3)->help)), "Help of the title text");
  EXPECT_EQ(C(3)->widthChars, -1);
  EXPECT_EQ(Utf8(TXString(C(43)->text)), "Middle");
  EXPECT_EQ(C(43)->widthChars, 12);
  // The key under which a centred text carries its mark; 45, a plain static text, must lack it.
  const int32_t centred = 4361;
  EXPECT_EQ(C(3)->values.count(centred), 1u);
  EXPECT_EQ(C(43)->values.count(centred), 1u);
  EXPECT_EQ(C(45)->values.count(centred), 0u);
  ASSERT_NE(C(44), nullptr);
  EXPECT_EQ(C(44)->kind, ydhost::UIControlKind::PushButton);
  EXPECT_EQ(C(44)->value, 1);
  EXPECT_EQ(Utf8(TXString(ydhost::UIExtra::Of(host).Texts(UI().Last()->id, 44)[1416])),
            "YDMiscSmallImages/ByStyle.png");
}

// The selected thumbnail names its resource; nothing selected (the host's
// value with bit 0x8000), a label and ids below 1 give an empty name.
TEST_F(KXDialogItemsTest, TheSelectedResourceNameOfAThumbnailPopup) {
  int32_t indices[2] = {};
  const char* names[2] = {"KX Thumb A", "KX Thumb B"};
  for (int i = 0; i < 2; ++i) {
    // The symbol definitions must exist in the document before their indices can be asked for by
    // name.
    ASSERT_NE(JD_CreateSymbolDefinition(gHostCallBack, TXString(names[i])), nullptr);
    ASSERT_TRUE(gSDK->GetIndexByName(TXString(names[i]), indices[i]));
  }
  std::vector<std::string> seen;
  Run([&](ItemsDialog& d) {
    const int32_t dialog = d.dialog_id();
    gSDK->CreateThumbnailPopup(dialog, 46, 1);
    for (int32_t index : indices) gSDK->InsertImagePopupResource(dialog, 46, 0, index);
    gSDK->InsertImagePopupSeparator(dialog, 46, TXString("Label"));
    // The non-empty start value shows that the call clears out when it finds no name, instead of
    // leaving it alone.
    TXString out("stale");
    d.get_selected_resource_name(46, out);
    seen.push_back(Utf8(out));
    // Popup items count from 1 in the order of insertion: 1 is KX Thumb A, 2 is KX Thumb B, 3 the
    // separator label.
    for (int16_t item : {int16_t(2), int16_t(1), int16_t(3)}) {
      gSDK->SelectImagePopupItem(dialog, 46, item);
      d.get_selected_resource_name(46, out);
      seen.push_back(Utf8(out));
    }
    out = TXString("stale");
    d.get_selected_resource_name(0, out);
    seen.push_back(Utf8(out));
  });
  // The label (entry 3) names nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "KX Thumb B", "KX Thumb A", "", ""}));
}

TEST_F(KXDialogItemsTest, TheThirteenthListBrowserExistsButIsRefused) {
  // The fixture layout registers none itself; twelve fit the registry.
  std::vector<bool> results;
  Run([&](ItemsDialog& d) {
    for (int32_t id = 70; id < 83; ++id) results.push_back(d.add_list_browser(id, 20, 4));
  });
  ASSERT_EQ(results.size(), 13u);
  for (size_t i = 0; i < 12; ++i) EXPECT_TRUE(results[i]) << i;
  EXPECT_FALSE(results[12]);
  // The control is made before the refusal: 82, the thirteenth id from 70, exists but has no help
  // text, while 81, the twelfth, has one.
  ASSERT_NE(C(82), nullptr);
  EXPECT_TRUE(C(82)->help.empty());
  EXPECT_FALSE(C(81)->help.empty());
}

TEST_F(KXDialogItemsTest, LayoutChainsSkipMissingIds) {
  Run([](ItemsDialog& d) {
    // These texts are added without a placement, so a "-" in the table below means that no layout
    // call moved them.
    for (int32_t id = 40; id <= 70; ++id)
      if (id != 60) d.add_static_text(id, TXString("x"), 4);
    d.add_group_box(60, true);
    d.set_right_item(40, -1, 41, 42, -1, -1);     // only 42 right of 41
    // The second row hangs from 44, the first control of the row above it, not from 45.
    d.place_rows(43, 44, 45, 46, 47);             // two rows under 43
    // The gap is bridged here: 51 goes below 50 although -1 stands between them.
    d.first_group_then_below(60, 50, -1, 51, 52);  // 50 first, 51 below 50, 52 below 51
    d.set_below_item(53, 54, 55, -1, 56);          // 54 below 53, 55 right of 54
    // Here a gap ends the chain: 59 is not hung from 58.
    d.chain_below({57, 58, -1, 59});               // 58 below 57 only
    // Without the anchor, 62 is not even placed right of 61.
    d.set_below_item(-1, 61, 62);                  // nothing
    // Row 2 missing: 66 and row 3 (67, 68) stay, row 4 hangs from 67.
    d.place_rows(63, 64, 65, -1, 66, 67, 68, 69, 70, -1, -1);
  });
  struct Case {
    int32_t id;
    const char* where;
  } cases[] = {{41, "-"},         {42, "right 41"},    {44, "below 43"}, {45, "right 44"}, {46, "below 44"},
               {47, "right 46"},  {50, "first-in 60"}, {51, "below 50"}, {52, "below 51"}, {54, "below 53"},
               {55, "right 54"},  {56, "-"},           {58, "below 57"}, {59, "-"},        {61, "-"},
               {62, "-"},         {64, "below 63"},    {65, "right 64"}, {66, "-"},        {67, "-"},
               {68, "-"},         {69, "below 67"},    {70, "right 69"}};
  for (const Case& c : cases) EXPECT_EQ(Where(c.id), c.where) << c.id;
}

}  // namespace
}  // namespace kxtest
