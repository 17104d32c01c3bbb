// The tool extension, its sink's dispatcher, the default sinks and the tool
// providers, against the host stand-in.
#include <cstring>
#include <string>
#include <vector>

#include "ExtensionTestHost.h"
#include "HostRoutines.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"
#include "ydhost/Extensions.h"

namespace {

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;
using ydhost::Extensions;

std::u16string U(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// Records the handlers it gets.
class RecordingToolSink : public YDTool_EventSink {
 public:
  RecordingToolSink() : YDTool_EventSink(nullptr) {}
  std::vector<std::string> calls;
  bool setupAnswer = true;
  bool answer102 = true;
  // Below zero means that the handler stores no result.
  int32_t storeIn102 = -1;
  // The nines do not occur in the expected values, so a handler that was never called shows up as
  // a mismatch.
  size_t mode[3] = {9, 9, 9};

  bool OnSetup(bool restore, IToolModeBarInitProvider*) override {
    calls.push_back(restore ? "OnSetup restore" : "OnSetup");
    // Gives every setup a stored result, so that the -1 of a refusal can be told from a result
    // merely passed through.
    SetResult(5);
    return setupAnswer;
  }
  void OnModeChanged(size_t group, size_t low, size_t high) override {
    mode[0] = group;
    mode[1] = low;
    mode[2] = high;
  }
  bool OnEvent102() override {
    if (storeIn102 >= 0) SetResult(storeIn102);
    return answer102;
  }
  void OnComplete() override { calls.push_back("OnComplete"); }
  void OnCustomBarEvent4Item(int16_t id, const void*) override { calls.push_back("Item " + std::to_string(id)); }
  void OnCustomBarEvent4(const CustomBarEventRecord*) override { calls.push_back("Bar4"); }
  void OnCustomBarEvent5Id(int16_t id) override { calls.push_back("Id " + std::to_string(id)); }
  // The record can be null here, because sub-code 5 is delivered even when the event carries none.
  void OnCustomBarEvent5(const CustomBarEventRecord* r) override { calls.push_back(r ? "Bar5" : "Bar5 none"); }
};

// The value packs two numbers counted from one, 16 bits each. 131075 is 2 * 65536 + 3, so low 3
// and high 2 arrive as 2 and 1, and group 2 as 1. Zero and negative numbers arrive as 0, which
// makes them equal to the first choice.
TEST(ToolSink, ModeChangesCountFromZero) {
  struct Case {
    int32_t group, value;
    size_t expected[3];
  };
  const Case cases[] = {
      {2, 131075, {1, 2, 1}},  // high 2, low 3
      {0, 0, {0, 0, 0}},
      {1, 1, {0, 0, 0}},
      {-4, -7, {0, 0, 0}},  // not above 0: taken as 0
      {3, 65536, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.value));
    RecordingToolSink sink;
    ToolModeMessage mode(7);
    mode.fGroup = c.group;
    mode.fValue32 = c.value;
    sink.Event(&mode);
    EXPECT_EQ(std::vector<size_t>(sink.mode, sink.mode + 3), std::vector<size_t>(c.expected, c.expected + 3));
  }
}

TEST(ToolSink, AnswersOfSetupCode102AndTheCursor) {
  RecordingToolSink refuses;
  refuses.setupAnswer = false;
  ToolSetupMessage setup(3);
  setup.fRestore = 1;
  // The handler has stored 5, but a refused setup answers -1 all the same; an accepted one lets
  // the 5 through.
  EXPECT_EQ(refuses.Event(&setup), -1);  // whatever the stored result
  EXPECT_EQ(refuses.calls.back(), "OnSetup restore");
  RecordingToolSink accepts;
  EXPECT_EQ(accepts.Event(&setup), 5);

  struct Case {
    bool answer;
    int32_t store;
    int32_t expected;
  };
  // A handler answering true gives 8 and overrides even a stored 6. One answering false gives its
  // stored result, or 2 when it stored nothing.
  for (const Case& c : {Case{true, -1, 8}, Case{false, -1, 2}, Case{false, 6, 6}, Case{true, 6, 8}}) {
    RecordingToolSink sink;
    sink.answer102 = c.answer;
    sink.storeIn102 = c.store;
    ToolMessage m(102);
    EXPECT_EQ(sink.Event(&m), c.expected);
  }

  RecordingToolSink sink;
  // The default cursor is delivered through the message itself, while the result stays 0.
  ToolGetCursorMessage cursor(121);
  EXPECT_EQ(sink.Event(&cursor), 0);
  EXPECT_EQ(U(cursor.fCursorSpec), u"Yardlow/Cursors/SmallCrosshair.png");
  ToolMessage plain121(121);  // not a cursor message: nothing happens
  EXPECT_EQ(sink.Event(&plain121), 0);
}

// The handler for the single item or id runs before the one for the whole record. Sub-code 4
// without a record calls nothing, sub-code 5 without one passes the id 0 and a null record, and an
// unknown sub-code is ignored.
TEST(ToolSink, CustomBarEventsReachTheirHandlers) {
  CustomBarEventRecord record;
  record.fItemID = 12;
  struct Case {
    int32_t sub;
    bool withRecord;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {4, true, {"Item 12", "Bar4"}}, {4, false, {}}, {5, true, {"Id 12", "Bar5"}}, {5, false, {"Id 0", "Bar5 none"}},
      {9, true, {}},
  };
  for (const auto& c : cases) {
    RecordingToolSink sink;
    CustomBarEventData bar(113);
    bar.fSubCode = c.sub;
    bar.fRecord = c.withRecord ? &record : nullptr;
    sink.Event(&bar);
    EXPECT_EQ(sink.calls, c.calls) << c.sub;
  }
}

// ---------------------------------------------------------------------------
// Through the host.

constexpr YDIID kToolClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000031}");
constexpr YDIID kDefaultToolClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000032}");

// Both test tools share this definition. A text is given as a resource file and a key, and the
// null file in front of "Category" is why that text stays empty.
const ToolDefinitionByName kToolDefinition{
    eExtensionToolType_Normal, "TestFrame", {1, 1, 0, 1, 0, 1, 1, 0}, "FixtureTool", "Message", 4, 5, 12, 2400,
    "FixtureTool", "Title", nullptr, "Category", "FixtureTool", "Help", 10, 11, 12, nullptr,
    "ydextfixture/Images/Tool.png", "ydextfixture/Images/Cursor.png"};

// Sets one text at setup and another at event 100, so a test can see which text the host was shown
// after an event that sets none.
class MessageSink : public YDTool_EventSink {
 public:
  using YDTool_EventSink::YDTool_EventSink;
  bool OnSetup(bool, IToolModeBarInitProvider* provider) override {
    TXStringArray images;
    images.Append(TXString("a.png"));
    images.Append(TXString("b.png"));
    // Groups and choices are counted from 0 on this side; the provider adds one before the host
    // sees them.
    provider->AddRadioGroup(0, images, 0);
    provider->AddCheckButton(TXString("check.png"), true);
    SetToolMessage(TXString("First"));
    return true;
  }
  void OnEvent100() override { SetToolMessage(TXString("Second")); }
  void OnComplete() override {}
};

class TestTool : public YDExtensionTool {
 public:
  explicit TestTool(CallBackBlock* b) : YDExtensionTool(b, kToolDefinition), fName("TestTool") {}
  // Returns a reference, so the name has to be a member that lives as long as the tool.
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new MessageSink(owner); }

 private:
  TXString fName;
};

class TestDefaultTool : public YDExtensionTool {
 public:
  explicit TestDefaultTool(CallBackBlock* b) : YDExtensionTool(b, kToolDefinition), fName("TestDefault") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override {
    auto* sink = new YDToolDefault2DPoly_EventSink(owner, TXString("TestFrame"));
    // The data is set before the sink is handed back, because the first message to the built-in
    // tool, sent as the sink is obtained, already carries it.
    if (withModeBar) sink->SetModeBarData(Default2DPolyModeBarData{{1, 2, 0, 1, 2, 3, 4, -1}});
    return sink;
  }
  // Static because the host creates the tool through a factory that takes the callback block and
  // nothing else. A test sets it before Create.
  static bool withModeBar;

 private:
  TXString fName;
};
bool TestDefaultTool::withModeBar = false;

// These objects at namespace scope tie a class id and extension kind to a factory before the tests
// run, so Create can find the tool by its id.
TestClass toolClass(kToolClass, IID_ExtensionKindTool, [](CallBackBlock* b) { return new TestTool(b); });
TestClass defaultToolClass(kDefaultToolClass, IID_ExtensionKindTool,
                           [](CallBackBlock* b) { return new TestDefaultTool(b); });

using ToolExtension = ExtensionTest;

TEST_F(ToolExtension, PropertiesFromTheDefinition) {
  auto* tool = Create<TestTool>(kToolClass);
  AsModule([&] {
    EXPECT_EQ(U(tool->GetTitle()), u"Frame");
    EXPECT_EQ(U(tool->GetCategory()), u"");  // its file is missing: not loaded
    EXPECT_EQ(U(tool->GetMessage()), u"Click the start point");
    EXPECT_EQ(U(tool->GetHelpText()), u"Draws a frame between two points");
    EXPECT_EQ(U(tool->GetParametricName()), u"TestFrame");
    // 1 means on for the first group of flags, 0 for the second.
    const bool flags[] = {tool->GetPickAndUpdate(), tool->GetNeedsScreenPlane(), tool->GetNeeds3DProjection(),
                          tool->GetUse2DCursor(),   tool->GetConstrainCursor(),  tool->GetNeedsPerspective(),
                          tool->GetShowScreenHints(), tool->GetNeedsPlanarContext()};
    const bool expected[] = {true, true, false, false, true, true, false, true};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(flags[i], expected[i]) << i;
    EXPECT_EQ(tool->GetWaitMoveDistance(), 4);
    EXPECT_EQ(tool->GetBarDisplay(), kToolBarDisplay_XYZClLaZo);
    TXString icon;
    tool->GetIconSpec(icon);
    EXPECT_EQ(U(icon), u"ydextfixture/Images/Tool.png");
    // An empty title is accepted but changes nothing; a filled one replaces the title from the
    // resources.
    EXPECT_TRUE(tool->SetTitle(TXString()));
    EXPECT_EQ(U(tool->GetTitle()), u"Frame");
    EXPECT_TRUE(tool->SetTitle(TXString("Frames")));
    EXPECT_EQ(U(tool->GetTitle()), u"Frames");
    // The sink is made once and kept. Asking again returns the same object without another
    // reference, so the count stays at 1 and a single Release below is correct. An interface of
    // another kind gives null.
    IEventSink* sink = tool->GetEventSink(IID_IToolEventSink);
    EXPECT_EQ(tool->GetEventSink(IID_IToolEventSink), sink);
    EXPECT_EQ(dynamic_cast<MessageSink*>(sink)->GetRefCount(), 1);
    EXPECT_EQ(tool->GetEventSink(IID_IParametricEventSink), nullptr);
    sink->Release();
  });
  Release(tool);
}

// A tool whose sink counts its deletion and whose release hook counts its
// runs.
class HeldSink : public MessageSink {
 public:
  using MessageSink::MessageSink;
  ~HeldSink() override { ++deleted; }
  // For a sink that outlives its tool: clears the owner pointer before the destructor could use
  // it.
  void ForgetOwner() { fOwner = nullptr; }
  static int deleted;
};
int HeldSink::deleted = 0;
class HeldTool : public TestTool {
 public:
  using TestTool::TestTool;
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new HeldSink(owner); }
  // Counts the run and then calls the base, which must still do the actual releasing.
  void ReleaseSinks() override {
    ++hooks;
    TestTool::ReleaseSinks();
  }
  static int hooks;
};
int HeldTool::hooks = 0;
constexpr YDIID kHeldToolClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000039}");
TestClass heldToolClass(kHeldToolClass, IID_ExtensionKindTool, [](CallBackBlock* b) { return new HeldTool(b); });

TEST_F(ToolExtension, TheFinalReleaseDeletesTheSinkAndDeletingTheToolLeavesAHeldOneAlone) {
  // The counters are static and keep their values between tests, so they start again from zero
  // here.
  HeldSink::deleted = 0;
  HeldTool::hooks = 0;
  auto* tool = Create<HeldTool>(kHeldToolClass);
  ASSERT_NE(tool, nullptr);
  AsModule([&] {
    IEventSink* sink = tool->GetEventSink(IID_IToolEventSink);
    ASSERT_NE(sink, nullptr);
    sink->Release();  // the host gives the sink back: its owner reference goes
  });
  Release(tool);
  EXPECT_EQ(HeldTool::hooks, 1);  // the count's release hook
  EXPECT_EQ(HeldSink::deleted, 1);

  // The second half deletes the tool directly, without going through its reference count, while
  // the sink's reference is still held.
  AsModule([&] {
    auto* kept = new HeldTool(gHostCallBack);
    auto* held = dynamic_cast<HeldSink*>(kept->GetEventSink(IID_IToolEventSink));
    ASSERT_NE(held, nullptr);
    delete kept;
    // The count is still the 1 from the first half: deleting the tool did not delete the sink that
    // is in use.
    EXPECT_EQ(HeldSink::deleted, 1);
    // The owner has been freed, so its address must be gone from the sink before the sink is
    // deleted.
    held->ForgetOwner();
    delete held;
  });
  EXPECT_EQ(HeldSink::deleted, 2);
}

TEST_F(ToolExtension, MessageTextIsShownAfterEveryEventAndModeBarCountsFromOne) {
  ydhost::ToolSession& session = Extensions::Of(*host).Tool();
  // Beginning the session runs the setup, which fills the mode bar and sets the first text.
  ASSERT_TRUE(session.Begin(kToolClass));
  EXPECT_EQ(session.messages, (std::vector<std::u16string>{u"First"}));
  ASSERT_EQ(session.modeBar.size(), 2u);
  EXPECT_EQ(session.modeBar[0].value, 1);  // initial choice 0 passed as 1
  EXPECT_EQ(session.modeBar[1].kind, "check");
  EXPECT_EQ(session.modeBar[1].items, (std::vector<std::u16string>{u"check.png"}));
  // The mode change sets no text, yet the current one is shown again. The click then adds two
  // entries, both with the text that event 100 has set.
  session.Mode(1, 2);
  session.Click(WorldPt3{1, 2, 0});
  EXPECT_EQ(session.messages, (std::vector<std::u16string>{u"First", u"First", u"Second", u"Second"}));
  session.End();
  EXPECT_EQ(session.messages.back(), u"Second");
}

TEST_F(ToolExtension, DefaultSinkHandsTheMessagesToTheBuiltInTool) {
  struct Call {
    int32_t kind;
    bool hostModeBar;
    int32_t action;
    std::vector<int16_t> groups;  // the fourth slot's data, when given
  };
  std::vector<Call> calls;
  // A made-up handle that is compared but never followed.
  auto filled = reinterpret_cast<KDObjectHandle>(0x5150);
  // Plays the built-in tool: it logs every message, checks or fills the kinds that carry data, and
  // answers 21 to action 103 and 0 to the rest.
  host->SDK().On<YDFC::SDKOps::CallDefaultTool>([&](int32_t kind, bool hostBar, void* m, void** state) -> int32_t {
    auto* message = static_cast<ToolMessage*>(m);
    Call call{kind, hostBar, message->fAction, {}};
    if (auto* update = dynamic_cast<ToolDefaultPreviewUpdateMessage*>(message)) {
      // The two fields are read by their byte offsets, because the built-in tool relies on this
      // layout; both must be zero in a preview update.
      int64_t at16, at24;
      std::memcpy(&at16, reinterpret_cast<const char*>(update) + 16, 8);
      std::memcpy(&at24, reinterpret_cast<const char*>(update) + 24, 8);
      EXPECT_EQ(at16, 0);
      EXPECT_EQ(at24, 0);
    }
    void* const* slots = nullptr;
    // The init and setup messages both carry the slots for mode bar data. The one at index 3
    // belongs to the 2D poly tool and points to eight 16-bit group numbers.
    if (auto* init = dynamic_cast<ToolInitMessage*>(message)) slots = init->fModeBarData;
    if (auto* setup = dynamic_cast<ToolSetupMessage*>(message)) slots = setup->fModeBarData;
    if (slots && slots[3]) {
      auto* data = static_cast<const int16_t*>(slots[3]);
      call.groups.assign(data, data + 8);
    }
    // The sink reads this field after the call; it is how the finished object's handle gets back
    // to it.
    if (auto* complete = dynamic_cast<ToolCompleteMessage*>(message)) complete->fObject = int64_t(filled);
    calls.push_back(call);
    return message->fAction == 103 ? 21 : 0;
  });

  for (bool modeBar : {false, true}) {
    SCOPED_TRACE(modeBar ? "own mode bar" : "the host's mode bar");
    calls.clear();
    // Must come before Create and GetEventSink, since the flag is read when the sink is made.
    TestDefaultTool::withModeBar = modeBar;
    auto* tool = Create<TestDefaultTool>(kDefaultToolClass);
    YDToolDefault2DPoly_EventSink* sink = nullptr;
    AsModule([&] { sink = dynamic_cast<YDToolDefault2DPoly_EventSink*>(tool->GetEventSink(IID_IToolEventSink)); });
    ASSERT_NE(sink, nullptr);
    // Obtaining the sink has already sent one message, the opening one with action -1.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].action, -1);
    EXPECT_EQ(calls[0].kind, kDefaultTool2DPoly);
    // The host's own mode bar is requested exactly when the sink has no data for one.
    EXPECT_EQ(calls[0].hostModeBar, !modeBar);
    // The host counts from one: every group is raised by one, 0 to 1 and 4 to 5, but -1 means none
    // and stays.
    const std::vector<int16_t> hostGroups = {2, 3, 1, 2, 3, 4, 5, -1};
    EXPECT_EQ(calls[0].groups, modeBar ? hostGroups : std::vector<int16_t>{});
    if (modeBar) {
      // The sink's own data still counts from 0, so the shift is made on what is handed out.
      // Shifting in place would add one more with every message.
      EXPECT_EQ(std::vector<int16_t>(sink->GetModeBarData()->groups, sink->GetModeBarData()->groups + 8),
                (std::vector<int16_t>{1, 2, 0, 1, 2, 3, 4, -1}));
    }

    AsModule([&] {
      // Outside an event there is nothing to hand on.
      sink->SetResult(33);
      sink->DoDefault();
      EXPECT_EQ(sink->GetResult(), 33);
      EXPECT_EQ(calls.size(), 1u);

      ToolSetupMessage setup(3);
      sink->Event(&setup);
      EXPECT_EQ(calls.back().groups, modeBar ? hostGroups : std::vector<int16_t>{});
      ToolMessage draw(103);
      EXPECT_EQ(sink->Event(&draw), 21);  // the built-in tool's answer
      ToolCompleteMessage complete(104);
      sink->Event(&complete);
      EXPECT_EQ(sink->GetTopMessageValue(), 0);  // the entry is gone after the event
      // Sends a completion of its own, logged as -104 and not as the event's 104, and returns the
      // handle the built-in tool filled in.
      EXPECT_EQ(sink->SendComplete(), int64_t(filled));
      EXPECT_EQ(calls.back().action, -104);
      EXPECT_EQ(sink->SendPreviewUpdate(), 0);
      EXPECT_EQ(calls.back().action, -100);
      // Gives back the reference from GetEventSink first, so that releasing the tool can end the
      // sink and with it the built-in tool.
      sink->Release();
    });
    Release(tool);
    EXPECT_EQ(calls.back().action, -2);  // ended when the sink went
  }
}

// Inside one event the completion's handle is the innermost entry's value.
class CompletionSink : public YDToolDefaultLine_EventSink {
 public:
  using YDToolDefaultLine_EventSink::YDToolDefaultLine_EventSink;
  // Starts at -1 so that a handler that never ran differs from one that read 0.
  int64_t seen = -1;
  void OnComplete() override {
    // The base has to run first: it calls the built-in tool, which fills in the object. The value
    // can then be read from the entry of the running event.
    YDToolDefaultLine_EventSink::OnComplete();
    seen = GetTopMessageValue();
  }
};

TEST_F(ToolExtension, CompletionHandleIsReadableDuringTheEvent) {
  host->SDK().On<YDFC::SDKOps::CallDefaultTool>([&](int32_t, bool, void* m, void**) -> int32_t {
    if (auto* complete = dynamic_cast<ToolCompleteMessage*>(static_cast<ToolMessage*>(m))) complete->fObject = 77;
    return 0;
  });
  AsModule([&] {
    CompletionSink sink(nullptr, TXString("TestFrame"));
    ToolCompleteMessage complete(104);
    sink.Event(&complete);
    EXPECT_EQ(sink.seen, 77);
    // The entry is removed when the event returns, so the handle has to be picked up inside the
    // handler.
    EXPECT_EQ(sink.GetTopMessageValue(), 0);
    YDToolEmpty_EventSink empty(nullptr);
    ToolSetupMessage setup(3);
    // An empty sink accepts the setup with 0; a refusal would be -1.
    EXPECT_EQ(empty.Event(&setup), 0);
  });
}

TEST_F(ToolExtension, ProvidersNumberGroupsAsTheHostDoes) {
  std::vector<std::pair<std::string, std::string>> checks;
  using namespace YDFC::Routines::Info;
  // Group 3 alone has a choice. Asking for group 2 below must therefore reach the host as 3, and
  // its 1 comes back as 0.
  host->Routines().Set<GetModeBarGroupValue>(+[](int16_t group) -> int16_t { return group == 3 ? 1 : 0; });
  static std::vector<std::pair<int16_t, int16_t>>* choiceCalls;
  std::vector<std::pair<int16_t, int16_t>> choices;
  choiceCalls = &choices;
  host->Routines().Set<Routine41>(+[](int16_t group, int16_t item) { choiceCalls->emplace_back(group, item); });
  static std::vector<std::pair<int16_t, int16_t>>* preferenceCalls;
  std::vector<std::pair<int16_t, int16_t>> prefs;
  preferenceCalls = &prefs;
  host->Routines().Set<SetPreference>(+[](int16_t preference, const void* value, bool) -> bool {
    // The value is untyped; the preferences set in this test are 16-bit numbers and are read as
    // such.
    preferenceCalls->emplace_back(preference, *static_cast<const int16_t*>(value));
    return true;
  });
  host->Routines().Set<GetActiveClass>(+[]() -> int32_t { return 4; });
  host->Routines().Set<GetClassUseAttributes>(+[](int32_t c) -> bool { return c == 4; });
  // The weight 7 is given for class 4 alone, so a 7 in the results proves that the active class
  // was asked.
  host->Routines().Set<GetClassLineWeight>(+[](int32_t c) -> int16_t { return c == 4 ? 7 : 0; });
  host->SDK().On<YDFC::SDKOps::AddModeBarCheckButton>([&](bool, const TXString& a, const TXString& b) -> int32_t {
    checks.emplace_back(std::string(a.GetCharPtr()), std::string(b.GetCharPtr()));
    return 1;
  });
  AsModule([&] {
    CModeBarInitProvider bar;
    EXPECT_EQ(bar.GetGroupValue(2), 0);   // host 1 (group 3) gives 0
    EXPECT_EQ(bar.GetGroupValue(0), -1);  // host 0 gives -1
    bar.SetGroupChoice(0, 0);
    bar.SetGroupChoice(0x10005, 2);  // the low 16 bits get one more
    bar.AddCheckButton(TXString("on.png"), true);
    CDrawProvider draw;
    draw.SetLineWeight(0);
    draw.SetLineWeight(1);
    draw.SetLineWeight(9);
    draw.SetFeedbackSetting(3);
  });
  // The low half wraps from 0xFFFF to 0 without a carry, and the high half keeps its 1.
  EXPECT_EQ(HostGroupNumber(0x1FFFF), 0x10000);
  EXPECT_EQ(choices, (std::vector<std::pair<int16_t, int16_t>>{{1, 1}, {6, 3}}));
  // The one picture name is passed to the host for both texts of the button.
  EXPECT_EQ(checks, (std::vector<std::pair<std::string, std::string>>{{"on.png", "on.png"}}));
  // Four calls leave three entries: of the weights 0 and 1, one stores the class's 7 and the other
  // stores nothing, while 9 is stored as given.
  EXPECT_EQ(prefs, (std::vector<std::pair<int16_t, int16_t>>{{251, 7}, {251, 9}, {250, 3}}));
}

}  // namespace
