// Dialog and tool routines through the SDK's own stubs, with this program as
// the module: dialogs from numbered layout resources, choices, edit fields,
// the dialog window and control rectangles, and the data bar.
#include <gtest/gtest.h>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace {
// This program plays the plug-in itself: the fixture attaches ModuleMain to a headless host, and
// the tests then call the SDK's JD_ routines and gSDK as a module would, checking both the answers
// and the host's own state. The host reports misuse to a handler that collects it in violations,
// so a test can require silence or one given complaint. gFolder is the folder name the module
// gives for its resources, and the layout test changes it from case to case.
std::string gFolder = "UITest";

// The action is ignored: each call just passes the callback block on to ModuleInit, and no
// interface is handed out.
int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
// Has external linkage because the linked SDK code finds it by name. The pointer is good only
// until gFolder is next assigned.
const char* GetPluginResourceFolder() { return gFolder.c_str(); }

namespace {

class LinkedModuleTest : public ::testing::Test {
 protected:
  // Strict mode and the handler come before Attach, so that misuse during attaching is recorded
  // too.
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    module = host.Attach("layouttest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
  // Ends the scope while the host it refers to and the violations list are both still alive.
  void TearDown() override { scope.reset(); }
  ydhost::Host host{std::string(YD_TEST_DATA_DIR) + "/Resources"};
  ydhost::Module* module = nullptr;
  // Held by pointer because it can be made only once Attach has returned the module.
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
};

std::string Utf8(const TXString& t) { return t.GetStdString(); }

TEST_F(LinkedModuleTest, LayoutFromResourceAsksForTheNumberedLayoutOfTheModulesFolder) {
  ydhost::UIModel& ui = ydhost::UIModel::Of(host);
  struct Case {
    std::string folder;
    int16_t number;
    bool built;
    const char* asked;  // the path the host was asked for, null when it was not asked
  };
  // The suffix has 19 characters, so this is 128 - 1 - 19 = 108 of them: folder and suffix make
  // 127, which leaves one byte for the terminator. One more character makes 128 and no longer
  // fits.
  const std::string fits(128 - 1 - std::string("/DialogLayout/128 *").size(), 'f');
  const Case cases[] = {
      {"UITest", 128, true, "UITest/DialogLayout/128 *"},
      {"UITest", -5, false, "UITest/DialogLayout/-5 *"},
      {fits, 128, false, nullptr},  // fits exactly; no such folder
      {fits + "g", 128, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.substr(0, 12) + " " + std::to_string(c.number));
    // Set before the call, since the folder is asked for while the layout is being created.
    gFolder = c.folder;
    // The log keeps growing over the cases, so only the difference from this count belongs to the
    // current one.
    size_t asked = host.Log().Count("ISDK::CreateLayoutDialogFromResource");
    int32_t id = JD_CreateLayoutFromResource(nullptr, c.number);
    EXPECT_EQ(id != 0, c.built);
    // The folder is announced in full under the name given to Attach, even when the path built
    // from it is too long to be asked for.
    EXPECT_EQ(ydhost::AnnouncedResourceFolder("layouttest"), c.folder);
    // Decides the call count apart from c.asked: the 108-character folder has a null there, yet
    // one call is expected for it.
    bool fitted = c.folder.size() + std::string("/DialogLayout/128 *").size() < 128;
    EXPECT_EQ(host.Log().Count("ISDK::CreateLayoutDialogFromResource") - asked, fitted ? 1u : 0u);
    if (c.built) {
      EXPECT_EQ(ui.Find(id)->source, c.asked);
    } else if (c.asked) {
      EXPECT_EQ(host.Log().Count(std::string("layout resource not found: ") + c.asked), 1u);
    }
  }
  // Without the wide interface: no dialog, and no call through null.
  gFolder = "UITest";
  // gSDK is a global that the other routines use as well, so it is kept here and put back after
  // the call.
  ISDK* sdk = gSDK;
  gSDK = nullptr;
  EXPECT_EQ(JD_CreateLayoutFromResource(nullptr, 128), 0);
  gSDK = sdk;
}

}  // namespace

namespace {

TEST_F(LinkedModuleTest, ChoicesAndEditFields) {
  CallBackBlock* cb = gHostCallBack;
  int32_t d = JD_CreateLayoutDialog(cb, TXString("Values"), true, TXString("OK"), TXString("Cancel"));
  gSDK->CreatePullDownMenu(d, 4, 12);
  JD_CreateEditInteger(cb, d, 5, 7, 6);
  JD_CreateEditReal(cb, d, 6, 3, 1.5, 8);
  // Index -1 appends, which gives b, c. Inserting a at 0 below makes it a, b, c and moves the
  // selected c from 1 to 2.
  for (const char* t : {"b", "c"}) JD_InsertChoice(cb, d, 4, TXString(t), -1);
  JD_SelectChoice(cb, d, 4, 1, true);  // c
  JD_InsertChoice(cb, d, 4, TXString("a"), 0);
  // Starts at -9 because -1 is a real answer, meaning that nothing is selected.
  int32_t selected = -9;
  JD_GetSelectedChoiceIndex(cb, d, 4, &selected);
  EXPECT_EQ(selected, 2);  // the selection moved with its item
  int16_t count = 0, index = 0;
  JD_GetChoiceCount(cb, d, 4, &count);
  EXPECT_EQ(count, 3);
  JD_GetChoiceIndex(cb, d, 4, TXString("b"), &index);
  EXPECT_EQ(index, 1);
  JD_GetChoiceIndex(cb, d, 4, TXString("z"), &index);
  EXPECT_EQ(index, -1);
  TXString text;
  JD_GetChoiceText(cb, d, 4, 0, text);
  EXPECT_EQ(Utf8(text), "a");
  // Removing a leaves b, c, so the selection steps back from 2 to 1; it is read through gSDK to
  // show that both ways see the same state.
  JD_DeleteChoice(cb, d, 4, 0);
  int16_t viaSDK = -9;
  gSDK->GetSelectedChoiceIndex(d, 4, viaSDK);
  EXPECT_EQ(viaSDK, 1);
  JD_SelectChoice(cb, d, 4, -1, true);
  JD_GetSelectedChoiceIndex(cb, d, 4, &selected);
  EXPECT_EQ(selected, -1);

  struct Case {
    const char* text;
    bool integerOK;
    int32_t integer;
    bool realOK;
    double real;
  };
  // Blanks around a number and a plus sign are accepted, trailing letters and empty text are not.
  // The integer field also refuses an exponent, a fraction and 99999999999, which is beyond 32
  // bits, while the real field takes all three.
  const Case cases[] = {
      {" 42 ", true, 42, true, 42},  {"+8", true, 8, true, 8},     {"12x", false, 0, false, 0},
      {"1e3", false, 0, true, 1000}, {"", false, 0, false, 0},     {"-2.25", false, 0, true, -2.25},
      {"99999999999", false, 0, true, 99999999999.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    gSDK->SetControlText(d, 5, TXString(c.text));
    // No case expects -7, so a write made despite a refusal would show.
    int32_t integer = -7;
    EXPECT_EQ(JD_GetEditInteger(cb, d, 5, &integer), c.integerOK);
    EXPECT_EQ(integer, c.integerOK ? c.integer : -7);  // untouched when the text is no number
    gSDK->SetControlText(d, 6, TXString(c.text));
    double real = -7;
    EXPECT_EQ(JD_GetEditReal(cb, d, 6, 3, &real), c.realOK);
    EXPECT_EQ(real, c.realOK ? c.real : -7);
  }
  // The text must be the short form, not the long digits of the nearest binary value.
  JD_SetEditReal(cb, d, 6, 2, 0.1);
  gSDK->GetControlText(d, 6, text);
  EXPECT_EQ(Utf8(text), "0.1");
  JD_SetEditInteger(cb, d, 5, -3);
  int32_t integer = 0;
  EXPECT_TRUE(JD_GetEditInteger(cb, d, 5, &integer));
  EXPECT_EQ(integer, -3);
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST_F(LinkedModuleTest, WindowTitleStatesAndRectangles) {
  CallBackBlock* cb = gHostCallBack;
  int32_t d = JD_CreateResizableLayout(cb, TXString("Window"), false, TXString("OK"), TXString(""), true, false);
  JD_CreateStaticText(cb, d, 4, TXString("Label"), 10);
  JD_CreatePushButton(cb, d, 5, TXString("Press"));
  JD_SetFirstLayoutItem(cb, d, 4);
  JD_SetBelowItem(cb, d, 4, 5, 2, 0);
  EXPECT_TRUE(JD_CheckDialogLayout(cb, d));
  int32_t l4, t4, r4, b4, l5, t5, r5, b5;
  ASSERT_TRUE(JD_GetItemRect(cb, d, 4, &l4, &t4, &r4, &b4));
  ASSERT_TRUE(JD_GetItemRect(cb, d, 5, &l5, &t5, &r5, &b5));
  // That is 7 units a character.
  EXPECT_EQ(r4 - l4, 70);  // ten characters
  EXPECT_GT(t5, b4);
  EXPECT_GT(l5, l4);  // indented
  EXPECT_TRUE(JD_OffsetItem(cb, d, 5, 10, -2));
  EXPECT_TRUE(JD_SetItemSize(cb, d, 5, 90, 30));
  // Read after both the move and the resize, so it also shows that a new size leaves the left and
  // top edges where they were.
  int32_t left = 0, top = 0;
  JD_GetControlPosition(cb, d, 5, &left, &top);
  EXPECT_EQ(left, l5 + 10);
  EXPECT_EQ(top, t5 - 2);
  // The edges read earlier are out of date by now, so all four are fetched again before measuring.
  ASSERT_TRUE(JD_GetItemRect(cb, d, 5, &l5, &t5, &r5, &b5));
  EXPECT_EQ(r5 - l5, 90);
  EXPECT_EQ(b5 - t5, 30);

  EXPECT_TRUE(JD_SetLayoutDialogPosition(cb, d, 40, 60));
  JD_SetLayoutDialogSize(cb, d, 320, 240);
  int16_t w = 0, h = 0, pl = 0, pt = 0, pr = 0, pb = 0;
  JD_GetLayoutDialogSize(cb, d, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // The position comes back as four edges: 40 + 320 = 360 on the right and 60 + 240 = 300 at the
  // bottom.
  ASSERT_TRUE(JD_GetLayoutDialogPosition(cb, d, &pl, &pt, &pr, &pb));
  EXPECT_EQ(pl, 40);
  EXPECT_EQ(pt, 60);
  EXPECT_EQ(pr, 360);
  EXPECT_EQ(pb, 300);

  // The dialog's own id in place of a control id addresses the window title.
  JD_SetItemText(cb, d, d, TXString("Renamed"));
  TXString title;
  JD_GetItemText(cb, d, d, title);
  EXPECT_EQ(Utf8(title), "Renamed");
  JD_EnableItem(cb, d, 5, false);
  JD_ShowItem(cb, d, 4, false);
  EXPECT_FALSE(JD_IsItemEnabled(cb, d, 5));
  EXPECT_TRUE(JD_IsItemVisible(cb, d, 5));
  EXPECT_FALSE(JD_IsItemVisible(cb, d, 4));
  EXPECT_FALSE(JD_IsItemVisible(cb, d, 2));  // no Cancel text: no Cancel button shown
  EXPECT_TRUE(violations.empty()) << violations.front();
  // A dialog looks for the controls it has by asking after ids (a focus
  // search walks them): a missing control answers false and is no misuse;
  // a dialog that does not exist still is.
  EXPECT_FALSE(JD_IsItemEnabled(cb, d, 77));
  EXPECT_FALSE(JD_IsItemVisible(cb, d, 77));
  EXPECT_TRUE(violations.empty()) << violations.front();
  EXPECT_FALSE(JD_IsItemEnabled(cb, d + 1, 4));
  // Stops the test here if nothing was recorded, because the next line indexes the list.
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("no dialog"), std::string::npos);
  violations.clear();
}

TEST_F(LinkedModuleTest, LayoutsReadTheScriptEnginesValuesOrTheirDefaults) {
  const std::string text =
      "dialog := CreateLayout('x', TRUE, 'OK', 'Cancel');\n"
      "CreateStaticText(dialog, 4, 'a', ENGINEVALUE('Layout::Width?label', 12));\n"
      "CreateStaticText(dialog, 5, 'b', ENGINEVALUE('Layout::Other', 7) + 1);\n";
  // No engine variable is set yet, so ENGINEVALUE yields its second argument, 12.
  ydhost::UIDialog* before = ydhost::UIModel::Of(host).CreateFromText(text, "test");
  ASSERT_TRUE(before->errors.empty()) << before->errors.front();
  EXPECT_EQ(before->Find(4)->widthChars, 12);
  void* raw = nullptr;
  ASSERT_EQ(host.Query(IID_IYardscriptEngine, &raw), 0);
  auto* engine = static_cast<Yardlow::IYardscriptEngine*>(raw);
  EXPECT_EQ(engine->SetVariable(TXString("Layout::Width?label"), 31), 0);
  EXPECT_NE(engine->SetVariable(TXString(""), 1), 0);
  // Gives back the reference obtained by Query.
  engine->Release();
  // The same text is built anew, so the two dialogs differ only by the variable set in between.
  ydhost::UIDialog* after = ydhost::UIModel::Of(host).CreateFromText(text, "test");
  EXPECT_EQ(after->Find(4)->widthChars, 31);
  EXPECT_EQ(after->Find(5)->widthChars, 8);  // still the default, in a sum
  const std::string head = "dialog := CreateLayout('x', TRUE, 'OK', 'Cancel');\n";
  // In turn: a name that is no text, a default that is no number, and a missing default. A dialog
  // is still returned for each, carrying the errors.
  for (const std::string& bad : {head + "CreateStaticText(dialog, 4, 'a', ENGINEVALUE(12, 12));",
                                 head + "CreateStaticText(dialog, 4, 'a', ENGINEVALUE('n', 'm'));",
                                 head + "CreateStaticText(dialog, 4, 'a', ENGINEVALUE('n'));"}) {
    ydhost::UIDialog* d = ydhost::UIModel::Of(host).CreateFromText(bad, "test");
    EXPECT_FALSE(d->errors.empty()) << bad;
  }
}

TEST_F(LinkedModuleTest, DataBarFieldsAreSetAndCleared) {
  CallBackBlock* cb = gHostCallBack;
  JD_SetDataBarField(cb, 1, 3, TXString("Angle"));
  JD_SetDataBarFieldValue(cb, 1, TXString("45"));
  JD_SetDataBarField(cb, 2, 65, TXString("Length"));
  // A reference, so the clearing below shows in it. Entries are found by field number, not
  // position: bar[1] is the Angle field.
  auto& bar = ydhost::ToolState::Of(host).dataBar;
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[1].kind, 3);
  EXPECT_EQ(bar[1].label, u"Angle");
  EXPECT_EQ(bar[1].value, u"45");
  // Kind 0 removes a field. The loop runs to 6 though only 1 and 2 were set, so clearing an unset
  // field must leave no entry behind.
  for (int16_t field = 1; field <= 6; ++field) JD_SetDataBarField(cb, field, 0, TXString());
  EXPECT_TRUE(bar.empty());
}

}  // namespace
