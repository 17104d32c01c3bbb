// The dialog base: event arguments and handler maps, the run and its event
// dispatch through the host's scripted user, layouts, alerts and accessors.
#include "UITest.h"
#include "CJDDataContainers.h"
#include "ydfc/ui/YDControls.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

// ---- event arguments ----

TEST(EventArgs, ItemCodesAndReadersWithoutData) {
  YDDialogEventArgs negative(7, -12, nullptr);
  EXPECT_EQ(negative.GetControlID(), 12);
  EXPECT_TRUE(negative.IsNegativeCode());
  YDDialogEventArgs zero(7, 0, nullptr);
  EXPECT_EQ(zero.GetControlID(), 0);
  EXPECT_FALSE(zero.IsNegativeCode());
  EXPECT_EQ(zero.GetEventData(), 0);
  EXPECT_EQ(zero.GetEventValue(), -1);
  EXPECT_EQ(zero.GetEventPointer(), nullptr);
  EXPECT_FALSE(negative.IsNegativeWithZero());
  void* out = &zero;
  EXPECT_FALSE(negative.GetNegativePointer(out));
  EXPECT_EQ(out, &zero);
  int32_t untouched = 5;
  EXPECT_EQ(negative.GetEventFlagAndInt(untouched), 0);
  EXPECT_EQ(untouched, 5);
}

TEST(EventArgs, ReadersOfTheEventData) {
  alignas(8) uint8_t data[24] = {};
  int32_t one = 1;
  std::memcpy(data, &one, 4);
  data[4] = 0xAB;
  data[8] = 1;
  int32_t at12 = -77;
  std::memcpy(data + 12, &at12, 4);
  void* pointer = &at12;
  std::memcpy(data + 8, &pointer, 8);  // the pointer of a kind-1 event follows at 8
  data[16] = 3, data[17] = 4, data[18] = 5;
  YDDialogEventArgs args(9, -4, data);
  EXPECT_EQ(args.GetEventValue(), 1);
  EXPECT_TRUE(args.IsEventValue1());
  EXPECT_FALSE(args.IsEventValue0());
  EXPECT_EQ(args.GetEventByte4(), 0xAB);
  void* out = nullptr;
  EXPECT_TRUE(args.GetNegativePointer(out));
  EXPECT_EQ(out, pointer);
  uint8_t a, b, c;
  args.GetEventBytes16(a, b, c);
  EXPECT_EQ(a + b * 10 + c * 100, 3 + 40 + 500);
  YDDialogEventArgs positive(9, 4, data);
  EXPECT_FALSE(positive.GetNegativePointer(out));
}

class EventInfoTest : public UITest {};

TEST_F(EventInfoTest, ListBrowserEventInfo) {
  int64_t row = 5, column = 5;
  size_t before = host.Log().Count("JD_GetListBrowserEventInfo");
  EXPECT_EQ(YDDialogEventArgs(3, 0, nullptr).GetListBrowserEventInfo(row, column), 0);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(host.Log().Count("JD_GetListBrowserEventInfo"), before);  // no host call

  struct Case {
    int32_t type, row, column;
    bool answer;
    int32_t result;
    int64_t outRow, outColumn;
  };
  const Case cases[] = {
      {-4, -1, 2, true, 0, 0, 0},     // a selection event without a cell
      {-2, 3, 1, true, -2, 3, 1},     // a click
      {-2, 3, 1, false, 0, 77, 77},   // the host cannot tell: outputs untouched
      {-5, -1, -1, true, -5, -1, -1}, // other kinds pass their values
  };
  for (const Case& c : cases) {
    static Case current;
    current = c;
    host.Routines().Set<YDFC::Routines::Info::GetListBrowserEventInfo>(
        [](int32_t, int32_t, int32_t* type, int32_t* r, int32_t* k) {
          *type = current.type, *r = current.row, *k = current.column;
          return current.answer;
        });
    row = column = 77;
    EXPECT_EQ(YDDialogEventArgs(3, 9, nullptr).GetListBrowserEventInfo(row, column), c.result);
    EXPECT_EQ(row, c.outRow);
    EXPECT_EQ(column, c.outColumn);
  }
}

TEST(ListBrowserEventArgs, KindsAndContainers) {
  SListBrowserEventRecord record{};
  record.kind = -5;
  YDListBrowserEventArgs args(1, &record);
  EXPECT_EQ(args.GetEventKind(), -16);

  CJDMenuItemCollection collection;
  record.container = static_cast<CJDBaseDataContainer*>(&collection);
  record.kind = -19;
  EXPECT_EQ(args.GetMenuItemCollection(), &collection);
  EXPECT_EQ(record.result, 0);
  record.kind = -18;
  EXPECT_EQ(args.GetMenuItemCollection(), &collection);
  EXPECT_EQ(record.result, 1);
  record.container = nullptr;
  CJDMenuItemCollection* shared = args.GetMenuItemCollection();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(args.GetMenuItemCollection(), shared);  // one module-wide empty instance
  record.kind = -17;
  args.GetStringValueChange();
  EXPECT_EQ(record.result, 1);
  args.GetClassAndLayerPulldownItemValue();
  EXPECT_EQ(record.result, 0);
  record.kind = -19;
  record.row = -3;
  int64_t row = 0, column = 0;
  EXPECT_EQ(args.GetEventKind(row, column), -19);
  EXPECT_EQ(row, -3);
  args.ClearResultOnValueChange();
  EXPECT_EQ(record.result, 0);
}

// ---- handler maps ----

class MappedDialog : public YDDialog {
 public:
  std::vector<std::string> handled;
  bool CreateDialogLayout() override { return false; }
  void OnDDXInitialize() override {}
  void OnFirst(TControlID id, YDDialogEventArgs&) { handled.push_back("first " + std::to_string(id)); }
  void OnSecond(TControlID id, YDDialogEventArgs&) { handled.push_back("second " + std::to_string(id)); }
  void OnList(TControlID id, YDListBrowserEventArgs&) { handled.push_back("list " + std::to_string(id)); }
  DEFINE_EVENT_DISPATH_MAP
};

EVENT_DISPATCH_MAP_BEGIN(MappedDialog)
ADD_DISPATCH_EVENT(4, OnFirst)
ADD_DISPATCH_LIST_BROWSER_EVENT(4, OnList)
ADD_DISPATCH_EVENT(4, OnSecond)
ADD_DISPATCH_EVENT(6, OnFirst)
EVENT_DISPATCH_MAP_END

TEST(DispatchMap, LaterLinesReplaceTheEventHandlerAndKeepTheListHandler) {
  MappedDialog dialog;
  YDDialogEventArgs args(1, 4, nullptr);
  SListBrowserEventRecord record{};
  YDListBrowserEventArgs listArgs(1, &record);
  dialog.DispatchEvent(4, args);
  dialog.DispatchEvent(5, args);
  dialog.DispatchEvent(6, args);
  dialog.DispatchListBrowserEvent(4, listArgs);
  dialog.DispatchListBrowserEvent(6, listArgs);
  EXPECT_EQ(dialog.handled, (std::vector<std::string>{"second 4", "first 6", "list 4"}));
}

TEST(Container, FirstGroupControlWithoutDialogDoesNothing) {
  YDGroupBoxCtrl group(10);
  YDPushButtonCtrl button(11);
  group.AddFirstGroupControl(button);
  EXPECT_EQ(button.GetParentDialog(), nullptr);
}

// ---- the run ----

class RecordingPane : public YDTabPaneCtrl {
 public:
  explicit RecordingPane(TControlID id, std::vector<std::string>& log) : YDTabPaneCtrl(id), fLog(log) {}
  bool valid = true;
  void OnUpdateUI() override { fLog.push_back("pane update"); }
  bool IsDataValid() override { return valid; }
  void DispatchEvent(TControlID id, YDDialogEventArgs&) override { fLog.push_back("pane event " + std::to_string(id)); }
  void OnDefaultButtonEvent() override { fLog.push_back("pane ok"); }
  void OnCancelButtonEvent() override { fLog.push_back("pane cancel"); }

 private:
  std::vector<std::string>& fLog;
};

class RunTest : public UITest {
 protected:
  // A dialog with a push button 5 and a static text 6.
  void Build(CodeDialog& d) {
    d.build = [](CodeDialog& self) {
      self.GetPushButtonCtrlByID(5)->CreateControl(&self, TXString("Press"));
      self.GetStaticTextCtrlByID(6)->CreateControl(&self, TXString("Label"), 10);
      self.AddFirstLayoutControl(*self.GetPushButtonCtrlByID(5));
      self.AddBelowControl(*self.GetPushButtonCtrlByID(5), *self.GetStaticTextCtrlByID(6), 0, 0);
    };
  }
  bool OkEnabled(int32_t dialog) { return Control(dialog, 1)->enabled; }
};

TEST_F(RunTest, ControlEventBeforeSetUpIsIgnored) {
  CodeDialog d;
  Build(d);
  int32_t code = -7;
  d.HandleHostEvent(&code, nullptr);
  EXPECT_TRUE(d.calls.empty());
  Script({Step("click 5"), Step("ok")});
  EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 1);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"content", "ddx", "update", "event 5", "update", "closed ok"}));
  ExpectNoViolations();
}

TEST_F(RunTest, SubHandlersDecideTheDefaultButton) {
  struct Case {
    bool withPane;
    bool valid;
    bool okEnabled;
  };
  for (Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.withPane) + std::to_string(c.valid));
    std::vector<std::string> log;
    RecordingPane pane(20, log);
    pane.valid = c.valid;
    CodeDialog d;
    Build(d);
    if (c.withPane) d.AddSubHandler(&pane);
    bool enabledAfterClick = true;
    Script({Step("click 5"), Call([&](ydhost::UIDialog& dialog) { enabledAfterClick = dialog.Find(1)->enabled; }),
            Step("cancel")});
    EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 2);
    EXPECT_EQ(enabledAfterClick, c.okEnabled);
    if (c.withPane) {
      EXPECT_EQ(std::count(log.begin(), log.end(), "pane update"), 2);  // after set-up and after the click
      EXPECT_EQ(std::count(log.begin(), log.end(), "pane event 5"), 1);
    }
    EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), "update"), 2);
  }
  ExpectNoViolations();
}

TEST_F(RunTest, ControlsOneAndTwoStayWithTheDialog) {
  std::vector<std::string> log;
  RecordingPane pane(20, log);
  CodeDialog d;
  Build(d);
  d.AddSubHandler(&pane);
  Script({Step("event -1"), Step("event -2"), Step("event -3"), Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  for (const char* e : {"event 1", "event 2", "event 3"})
    EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), e), 1) << e;
  EXPECT_EQ(std::count(log.begin(), log.end(), "pane event 1"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pane event 2"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pane event 3"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pane cancel"), 1);
  ExpectNoViolations();
}

class StubbornDialog : public CodeDialog {
 public:
  int refusals = 1;
  void OnDefaultButtonEvent() override {
    if (refusals-- > 0) return;  // an entry is rejected: the dialog stays open
    CodeDialog::OnDefaultButtonEvent();
  }
  void OnHostEvent12612() override { calls.push_back("12612"); }
};

TEST_F(RunTest, OkThatDoesNotCallTheBaseKeepsTheDialogOpen) {
  StubbornDialog d;
  Script({Step("ok"), Step("ok")});
  EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 1);
  EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), "closed ok"), 2);
  ydhost::UIDialog* hostDialog = UI().Find(d.GetDialogID());
  auto oks = std::count_if(hostDialog->events.begin(), hostDialog->events.end(),
                           [](const ydhost::UIEventRecord& e) { return e.code == 1; });
  EXPECT_EQ(oks, 2);
  EXPECT_EQ(hostDialog->events[1].after, 0);  // the first OK left the item code at 0
  ExpectNoViolations();
}

TEST_F(RunTest, HandlersCloseTheDialogAndHostEventsGoToTheirVirtuals) {
  std::vector<std::string> log;
  RecordingPane pane(20, log);
  StubbornDialog d;
  Build(d);
  d.AddSubHandler(&pane);
  d.onEvent = [](CodeDialog& self, TControlID id, YDDialogEventArgs&) {
    if (id == 5) self.CloseDialog(false);
  };
  Script({Step("event -12612"), Step("click 5"), Step("ok")});
  EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 2);
  EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), "12612"), 1);
  EXPECT_EQ(std::count(d.calls.begin(), d.calls.end(), "event 12612"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "pane event 12612"), 1);
  ExpectNoViolations();
}

TEST_F(RunTest, HostEventsWithRecordsAnswerThroughTheirData) {
  struct Dialog : CodeDialog {
    bool OnHostEvent12629(int32_t a, int32_t b) override { return a + b == 5; }
    bool OnHostEvent12745(void*) override { return true; }
  } d;
  Build(d);
  alignas(8) uint8_t record[64] = {};
  int32_t a = 2, b = 3;
  std::memcpy(record + 4, &a, 4);
  std::memcpy(record + 8, &b, 4);
  Script({Call([&](ydhost::UIDialog&) {
            int32_t code = kDialogEvent12629;
            d.HandleHostEvent(&code, record);
            code = kDialogEvent12629;
            d.HandleHostEvent(&code, nullptr);  // no data: nothing happens
            code = kDialogEvent12745;
            d.HandleHostEvent(&code, record);
          }),
          Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  int32_t answer = 0;
  std::memcpy(&answer, record + 48, 4);
  EXPECT_EQ(answer, 1);
  int16_t flag = 0;
  std::memcpy(&flag, record + 10, 2);
  EXPECT_EQ(flag, 1);
  ExpectNoViolations();
}

class CountedButton : public YDPushButtonCtrl {
 public:
  CountedButton(TControlID id, int& deleted) : YDPushButtonCtrl(id), fDeleted(deleted) {}
  ~CountedButton() override { ++fDeleted; }

 private:
  int& fDeleted;
};

TEST_F(RunTest, RegistryKeepsTheFirstObjectAndDeletesOwnedOnes) {
  int deleted = 0;
  std::vector<std::string> log;
  auto* owned = new CountedButton(8, deleted);
  CountedButton notOwned(9, deleted);
  CountedButton second(8, deleted);
  RecordingPane pane(20, log);
  {
    CodeDialog d;
    d.RegisterControl(owned, true);
    d.RegisterControl(&second, false);
    d.RegisterControl(&notOwned, false);
    d.AddSubHandler(&pane);
    EXPECT_EQ(d.FindControl(8), owned);
    EXPECT_EQ(d.FindControl(20), &pane);
    EXPECT_EQ(pane.GetParentDialog(), &d);
  }
  EXPECT_EQ(deleted, 1);
}

TEST_F(RunTest, RunAnswersZeroWhenTheLayoutFails) {
  CodeDialog d;
  d.build = [](CodeDialog& self) {
    self.GetPushButtonCtrlByID(5)->CreateControl(&self, TXString("A"));
    JD_CreatePushButton(gHostCallBack, self.GetDialogID(), 5, TXString("again"));  // a second control 5
  };
  EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 0);
  EXPECT_TRUE(d.calls.empty());
  violations.clear();
}

// ---- layouts, window and alerts ----

TEST_F(RunTest, LayoutForms) {
  CodeDialog d;
  EXPECT_TRUE(d.CreateLayout(TXString("Sized"), TXString("OK"), TXString("Cancel"), false, false, true));
  ydhost::UIDialog* hostDialog = UI().Find(d.GetDialogID());
  EXPECT_TRUE(hostDialog->resizeHeight);
  EXPECT_FALSE(hostDialog->resizeWidth);
  EXPECT_EQ(Utf8(d.GetDialogTitle()), "Sized");
  d.SetDialogTitle(TXString("Renamed"));
  EXPECT_EQ(Utf8(hostDialog->title), "Renamed");
  EXPECT_TRUE(d.SetDialogPosition(30, 40));
  d.SetDialogSize(200, 100);
  ShortRect r = d.GetDialogRect();
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom, 140);
  EXPECT_EQ(r.right, 230);
  EXPECT_EQ(d.GetDialogPosition().v, 40);
  d.SetDefaultButtonHelpText(TXString("Accept"));
  EXPECT_EQ(Utf8(hostDialog->Find(1)->help), "Accept");

  CodeDialog plain;
  EXPECT_TRUE(plain.CreateLayout(TXString("Plain"), TXString("OK"), TXString("Cancel"), false, false, false));
  EXPECT_FALSE(UI().Find(plain.GetDialogID())->resizeHeight);
  CodeDialog none;
  EXPECT_FALSE(none.CreateDialogLayoutFromYDR("SDKUITest/DialogLayout/no such layout"));
  violations.clear();
}

TEST_F(RunTest, AlertQuestionConvertsBothWays) {
  struct Case {
    int32_t defaultType;
    int32_t hostKind;
    int32_t hostAnswer;
    int32_t answer;
  };
  const Case cases[] = {{1, 1, 0, 2}, {3, 2, 1, 1}, {4, 3, 2, 3}, {2, 0, 3, 4}, {9, 0, 7, 0}};
  for (const Case& c : cases) {
    UI().QueueAnswer(c.hostAnswer);
    EXPECT_EQ(YDDialog::AlertQuestion(TXString("Q"), TXString("A"), c.defaultType, TXString("1"), TXString("2"),
                                      TXString("3"), TXString("4")),
              c.answer);
    EXPECT_EQ(UI().Alerts().back().flag, c.hostKind);
  }
  YDDialog::AlertInform(TXString("Done"), TXString("really"), true);
  EXPECT_EQ(UI().Alerts().back().kind, "inform");
  YDDialog::AlertNotice(TXString("Note"), TXString("n"));
  EXPECT_EQ(UI().Alerts().back().kind, "notice");
  EXPECT_EQ(Utf8(UI().Alerts().back().texts[0]), "Note");
  ExpectNoViolations();
}

TEST_F(RunTest, AccessorsMakeOneObjectPerIDAndClass) {
  CodeDialog d;
  YDEditTextCtrl* edit = d.GetEditTextCtrlByID(7);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(d.GetEditTextCtrlByID(7), edit);
  EXPECT_EQ(edit->GetParentDialog(), &d);
  EXPECT_EQ(d.GetCheckButtonCtrlByID(7), nullptr);
  EXPECT_EQ(d.FindControl(7), edit);
}

}  // namespace
}  // namespace uitest
