// The parametric, menu and script-function bases: how they hand out their
// sinks and providers, count, load their texts and dispatch messages.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ExtensionTestHost.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydhost/Extensions.h"

namespace {

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

// Small extensions built on the bases are registered with the test host, created by class id and
// driven as a host would: ask for a sink or provider by interface id, call it, release it. A sink
// holds a reference on its extension, so the tests follow the counts on both sides down to the
// final release, where the cached sinks go. The event sinks are also tested without a host, by
// passing messages straight to Event. Static counters and logs outlive the objects they watch, so
// they are reset before the part being measured.
std::u16string U(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// ---------------------------------------------------------------------------
// Parametric extension.

constexpr YDIID kParametricClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000001}");
constexpr YDIID kIndexedClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000002}");
// The base has no provider of its own for this id, so a request for it ends up in CreateProvider.
constexpr YDIID kOtherProvider = YDIID::FromString("{6E770000-0000-4000-8000-0000000000F1}");

// A row with an empty name ends the table, and the last number of a row picks its choice list, 0
// meaning none. "Count" and "List" share one name reference on purpose. Defaults that begin with
// unit 1 or 2 refer to resource text, the reference itself starting after the second unit. The
// table is a function-local static, so its address is the same on every call, which
// OverrideParamDefault relies on.
const ParamEntryByName* NamedParams() {
  static const ParamEntryByName params[] = {
      {"Count", "FixtureFrame", "ParamCount", "2", "3", kFieldLongInt, 0},
      {"Style", "FixtureFrame", "ParamStyle", "Plain", TXString(u"\u0002xFixtureFrame,StyleDefault"), kFieldPopUp, 1},
      {"List", "FixtureFrame", "ParamCount", TXString(u"\u0001x12,3"), TXString(u"\u0001x123"), kFieldText, 0},
      {"Label", "FixtureFrame", "ParamLabel", "", TXString(u"\u0002"), kFieldText, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return params;
}
// The first number is the list a choice belongs to, and 0 ends the table. "Style" uses list 1 and
// so gets "Plain" and "Framed"; "Other" is in list 2 and must not turn up there.
const ChoiceEntryByName* NamedChoices() {
  static const ChoiceEntryByName choices[] = {
      {1, "Plain", "FixtureFrame", "ChoicePlain"},
      {1, "Framed", "FixtureFrame", "ChoiceFramed"},
      {2, "Other", "FixtureFrame", "Missing"},
      {0, "", nullptr, nullptr},
  };
  return choices;
}
// The six flags are read back in this order: move, rotate, first, noBreak, half, caps. Their mixed
// values let the test notice several kinds of mix-up.
const ParametricDefinitionByName kNamedDefinition{"FixtureFrame", "ObjectName", kParametricSubType_Linear,
                                                  true,           false,        false,
                                                  true,           false,        true};

// Counts destructions over all instances, those of derived sinks included, so a test zeroes it
// before the part it measures.
class CountingSink : public YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  static int deleted;
  ~CountingSink() override { ++deleted; }
};
int CountingSink::deleted = 0;

class TestParametric : public YDExtensionParametric {
 public:
  explicit TestParametric(CallBackBlock* block)
      : YDExtensionParametric(block, kNamedDefinition, NamedParams(), NamedChoices()), fName("TestFrame") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new CountingSink(owner); }
  // Picks the row by its address, not by its name, and for the metric default alone: parameter 0
  // gives "42" in metric but keeps "2" from the table in imperial.
  bool OverrideParamDefault(bool metric, const void* entry, TXString& out) override {
    if (!metric || static_cast<const ParamEntryByName*>(entry) != &NamedParams()[0]) return false;
    out = "42";
    return true;
  }
  // The further provider: produced only once asked twice.
  void CreateProvider() override {
    // The id is tested first, so requests for other ids do not raise fAsked. The first matching
    // request produces nothing, and the second one gets a provider.
    if (GetRequestedProviderID() != kOtherProvider || ++fAsked < 2) return;
    SetProducedProvider(new CountingSink(nullptr));
  }

 private:
  TXString fName;
  int fAsked = 0;
};

const ParamEntryByIndex* IndexedParams() {
  static const ParamEntryByIndex params[] = {
      {"Count", 10000, 1, "1", "1", kFieldLongInt, 0},
      {"", 0, 0, "", "", 0, 0},
  };
  return params;
}
const ParametricDefinitionByIndex kIndexedDefinition{10000, 2, kParametricSubType_Custom, false, false,
                                                     false, false, false, false};

class TestIndexed : public YDExtensionParametric {
 public:
  explicit TestIndexed(CallBackBlock* block)
      : YDExtensionParametric(block, kIndexedDefinition, IndexedParams(), nullptr), fName("TestIndexed") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  // Producing no sink is allowed; the request for it is then answered with null.
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return nullptr; }

 private:
  TXString fName;
};

// Ties the class id and extension kind to the function that builds the object, so that a test can
// create it by id.
TestClass parametricClass(kParametricClass, IID_ExtensionKindParametric,
                          [](CallBackBlock* b) { return new TestParametric(b); });
TestClass indexedClass(kIndexedClass, IID_ExtensionKindParametric, [](CallBackBlock* b) { return new TestIndexed(b); });

using ParametricExtension = ExtensionTest;

TEST_F(ParametricExtension, HandsOutOneSinkAndAFreshReferenceOfEachProvider) {
  auto* ext = Create<TestParametric>(kParametricClass);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->GetRefCount(), 1);
  AsModule([&] {
    IEventSink* sink = ext->GetEventSink(IID_IParametricEventSink);
    ASSERT_NE(sink, nullptr);
    // A repeated request gives the same sink without a further reference: its count is still 1
    // afterwards. Whoever asked twice must therefore release it once.
    EXPECT_EQ(ext->GetEventSink(IID_IParametricEventSink), sink);
    auto* counted = dynamic_cast<CountingSink*>(sink);
    EXPECT_EQ(counted->GetRefCount(), 1);
    EXPECT_EQ(ext->GetRefCount(), 2);  // the sink counts its owner

    IEventSink* provider = ext->GetEventSink(IID_IParametricParamsProvider);
    // Unlike the event sink, the provider gains a reference for each request, so two requests need
    // the two releases below.
    EXPECT_EQ(ext->GetEventSink(IID_IParametricParamsProvider), provider);
    EXPECT_EQ(provider->Release(), 1u);
    EXPECT_EQ(provider->Release(), 0u);

    // A provider that is not produced is asked for again.
    EXPECT_EQ(ext->GetEventSink(kOtherProvider), nullptr);
    IEventSink* other = ext->GetEventSink(kOtherProvider);
    ASSERT_NE(other, nullptr);
    // The provider produced by the second request is kept. This third request reuses it and brings
    // its count to 2.
    EXPECT_EQ(ext->GetEventSink(kOtherProvider), other);
    EXPECT_EQ(dynamic_cast<CountingSink*>(other)->GetRefCount(), 2);
    other->Release();
    // The count reaches zero here, yet the object stays: its destruction is still to come and is
    // counted after the reset below.
    other->Release();

    // The host gives the sink back, then its own reference: the sinks go and
    // the host hears once.
    CountingSink::deleted = 0;
    // Releasing the sink also gives back the reference it held on the extension, which returns to
    // 1.
    sink->Release();
  });
  EXPECT_EQ(ext->GetRefCount(), 1);
  Release(ext);
  // Both cached objects, the event sink and the further provider, are deleted by the extension's
  // final release, although their own counts had dropped to zero earlier.
  EXPECT_EQ(CountingSink::deleted, 2);
  EXPECT_EQ(Logged("NotifyReleased"), 1u);
  EXPECT_EQ(host->LiveExtensionCount(), 0u);
}

TEST_F(ParametricExtension, DeletingTheObjectLeavesAHeldSinkAlone) {
  class HeldSink : public CountingSink {
   public:
    using CountingSink::CountingSink;
    // The extension is deleted before the sink in this test, so fOwner would dangle. Clearing it
    // first keeps the sink's destruction from reaching the deleted owner.
    void ForgetOwner() { fOwner = nullptr; }
  };
  class Held : public TestParametric {
   public:
    using TestParametric::TestParametric;
    IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new HeldSink(owner); }
  };
  CountingSink::deleted = 0;
  AsModule([&] {
    // Built directly rather than through Create, so the test itself owns the object and may delete
    // it.
    auto* ext = new Held(gHostCallBack);
    auto* sink = dynamic_cast<HeldSink*>(ext->GetEventSink(IID_IParametricEventSink));
    ASSERT_NE(sink, nullptr);
    delete ext;
    ASSERT_EQ(CountingSink::deleted, 0);
    sink->ForgetOwner();
    delete sink;
  });
  EXPECT_EQ(CountingSink::deleted, 1);
}

TEST_F(ParametricExtension, UniversalChoicesOfAPlacedObjectComeFromItsPlugin) {
  // The object is placed by the universal name "TestFrame", and the provider below gets from its
  // handle back to the choice table of that plug-in.
  KDObjectHandle frame = ydhost::Extensions::Of(*host).PlaceParametric(u"TestFrame", WorldPt3{0, 0, 0}, 0);
  ASSERT_NE(frame, nullptr);
  AsModule([&] {
    YDFC::Tools::CObjectParamProvider provider(frame);
    std::vector<TXString> out;
    EXPECT_TRUE(provider.GetParamUniversalChoices(1, out));
    EXPECT_EQ(out, (std::vector<TXString>{TXString("Plain"), TXString("Framed")}));
    // A parameter without a choice list is a success with an empty result, unlike a position
    // outside the table, which fails.
    EXPECT_TRUE(provider.GetParamUniversalChoices(0, out));  // no choice list
    EXPECT_TRUE(out.empty());
    // Outside the plug-in's table nothing is read from it.
    for (int position : {-1, 4, 100}) {
      // Filled beforehand to show that a failing call empties the result too.
      out = {TXString("stale")};
      EXPECT_FALSE(provider.GetParamUniversalChoices(position, out)) << position;
      EXPECT_TRUE(out.empty());
    }
  });
}

TEST_F(ParametricExtension, ProviderReadsTheTablesAndTheirTexts) {
  auto* ext = Create<TestParametric>(kParametricClass);
  TXString captured;
  AsModule([&] {
    EXPECT_EQ(U(ext->GetLocalizedName()), u"Frame");
    EXPECT_EQ(ext->GetObjectKind(), kParametricSubType_Linear);
    bool move, rotate, first, noBreak, half, caps;
    ext->GetResetFlags(move, rotate);
    ext->GetWallInsertFlags(first, noBreak, half, caps);
    EXPECT_TRUE(move && !rotate && !first && noBreak && !half && caps);

    auto* provider = dynamic_cast<IParametricParamsProvider*>(ext->GetEventSink(IID_IParametricParamsProvider));
    // The end row with the empty name is not counted.
    ASSERT_EQ(provider->GetParameterCount(), 4u);
    TXString name;
    int32_t type = 0;
    provider->GetParameterInfo(1, name, type);
    EXPECT_EQ(U(name), u"Style");
    EXPECT_EQ(type, kFieldPopUp);
    EXPECT_EQ(U(provider->GetParameterLocalizedName(0)), u"Number of bars");
    EXPECT_EQ(U(provider->GetParameterLocalizedName(3)), u"");  // missing from the string file

    struct DefaultCase {
      size_t index;
      bool metric;
      std::u16string expected;
    };
    const DefaultCase defaults[] = {
        {0, false, u"2"},       {0, true, u"42"},        // overridden by the subclass
        {1, false, u"Plain"},   {1, true, u"Framed"},    // a named resource text
        {2, false, u""},        {2, true, u"keep"},      // list 12 has no index 3; no comma: untouched
        {3, true, u"keep"},                              // a zero second unit: untouched
    };
    for (const auto& c : defaults) {
      SCOPED_TRACE(std::to_string(c.index) + (c.metric ? " metric" : " imperial"));
      // The preset text tells a default that was left untouched, "keep", from one that was set to
      // empty.
      TXString out("keep");
      if (c.metric)
        provider->GetParameterDefaultMetric(c.index, out);
      else
        provider->GetParameterDefaultImperial(c.index, out);
      EXPECT_EQ(U(out), c.expected);
    }

    TXStringArray universal, display;
    universal.Append(TXString("stale"));
    // The lists are replaced, not extended: "stale" is gone and the two choices of list 1 remain.
    // Both arrays run in step, so one index gives the universal and the display text of a choice.
    provider->GetParameterChoices(1, universal, display);
    ASSERT_EQ(universal.GetSize(), 2u);
    EXPECT_EQ(U(universal.GetAt(1)), u"Framed");
    EXPECT_EQ(U(display.GetAt(1)), u"With a frame");
    // Parameter 0 has no choice list, so both arrays come back empty instead of keeping the
    // choices of parameter 1.
    provider->GetParameterChoices(0, universal, display);
    EXPECT_EQ(universal.GetSize(), 0u);
    EXPECT_EQ(display.GetSize(), 0u);

    // Display names edited by universal name, ignoring case.
    EXPECT_TRUE(ext->SetParamDisplayNameByName(TXString("count"), TXString("Bars")));
    EXPECT_EQ(U(provider->GetParameterLocalizedName(0)), u"Bars");
    // Rows 0 and 2 both name FixtureFrame/ParamCount. Editing one changes the text held for that
    // reference, so the other row shows it as well.
    EXPECT_EQ(U(provider->GetParameterLocalizedName(2)), u"Bars");  // the same reference
    EXPECT_FALSE(ext->SetParamDisplayNameByName(TXString("Nothing"), TXString("x")));
    // An empty text is answered with true even for an unknown name, so true alone does not prove
    // that the parameter exists.
    EXPECT_TRUE(ext->SetParamDisplayNameByName(TXString("Nothing"), TXString()));
    EXPECT_TRUE(ext->SetChoiceDisplayNameByName(TXString("framed"), TXString("Boxed")));
    provider->GetParameterChoices(1, universal, display);
    EXPECT_EQ(U(display.GetAt(1)), u"Boxed");
    // An empty name is accepted but changes nothing; the loaded text stays.
    EXPECT_TRUE(ext->SetLocalizedName(TXString()));
    EXPECT_EQ(U(ext->GetLocalizedName()), u"Frame");
    provider->Release();
  });
  Release(ext);
}

TEST_F(ParametricExtension, ResourceReferencesOfTheDefaultTextReachTheHost) {
  struct Load {
    std::string path, key;
    int mode;
  };
  std::vector<Load> loads;
  // This handler records the request and leaves the text as it is, so the test sees what is asked
  // for, not what is found.
  host->SDK().On<YDFC::SDKOps::LoadResourceString>(
      [&](TXString& out, const char* path, const char* key, int mode) { loads.push_back({path, key, mode}); });
  auto* ext = Create<TestParametric>(kParametricClass);
  // Drops whatever was loaded while the extension was created, so that just the request for the
  // default counts.
  loads.clear();
  AsModule([&] {
    auto* provider = dynamic_cast<IParametricParamsProvider*>(ext->GetEventSink(IID_IParametricParamsProvider));
    TXString out;
    provider->GetParameterDefaultImperial(2, out);
    provider->Release();
  });
  ASSERT_EQ(loads.size(), 1u);
  // The reference of parameter 2 is "12,3" after its two leading units. The part before the comma
  // becomes the list in the path, and the part after it becomes the key.
  EXPECT_EQ(loads[0].path, "Yardlow/Strings/12 *");
  EXPECT_EQ(loads[0].key, "3");
  EXPECT_EQ(loads[0].mode, 1);
  Release(ext);
}

TEST_F(ParametricExtension, NumericTablesAndAMissingSink) {
  auto* ext = Create<TestIndexed>(kIndexedClass);
  AsModule([&] {
    EXPECT_EQ(ext->GetEventSink(IID_IParametricEventSink), nullptr);
    // Asked twice because a missing sink must give null again, not just on the first request.
    EXPECT_EQ(ext->GetEventSink(IID_IParametricEventSink), nullptr);
    // The numeric table has a parameter called "Count", yet editing by name is refused. Such a
    // table is edited by position, as below.
    EXPECT_FALSE(ext->SetParamDisplayNameByName(TXString("Count"), TXString("x")));
    auto* provider = dynamic_cast<IParametricParamsProvider*>(ext->GetEventSink(IID_IParametricParamsProvider));
    ext->SetParamDisplayName(0, TXString("Bars"));
    EXPECT_EQ(U(provider->GetParameterLocalizedName(0)), u"Bars");
    // The table has one parameter, so position 5 is outside it and the call has no effect.
    ext->SetParamDisplayName(5, TXString("ignored"));
    provider->Release();
  });
  Release(ext);
}

// ---------------------------------------------------------------------------
// Parametric event sink.

// Records every handler call and answers what the case asks for.
class RecordingSink : public YDParametric_EventSink {
 public:
  RecordingSink() : YDParametric_EventSink(nullptr) {}
  std::vector<std::string> calls;
  // Several handlers return this one value, so a test sets it before sending its message.
  int32_t answer = 0;
  bool flag = false;
  TXString name;
  // Runs inside OnRecalculate, which lets a test send a second event while the first is still
  // being handled.
  std::function<void()> inside;
  std::vector<KDObjectHandle> objects;

  void OnInit() override { calls.push_back("OnInit"); }
  int32_t OnRecalculate() override {
    calls.push_back("OnRecalculate");
    objects.push_back(GetCurrentObject());
    if (inside) {
      // Moved out before it is called because the nested event comes back into this handler, which
      // would otherwise run the same function again without end.
      auto f = std::move(inside);
      f();
      // The object is read a second time, after the nested event, to see whether the outer one was
      // restored.
      objects.push_back(GetCurrentObject());
    }
    return answer;
  }
  int32_t OnSpecialEditDefault() override {
    calls.push_back("OnSpecialEditDefault");
    return answer;
  }
  bool OnWidgetPrep(void*) override {
    calls.push_back("OnWidgetPrep");
    return flag;
  }
  TXString GetToolName() override {
    calls.push_back("GetToolName");
    return name;
  }
  int32_t OnObjectCommand(int64_t) override {
    calls.push_back("OnObjectCommand");
    return answer;
  }
  // The answer 77 is not used by another handler here, so it shows in a result that the message
  // ended up in this one.
  int32_t OnOtherEvent(ParametricMessage*) override {
    calls.push_back("OnOtherEvent");
    return 77;
  }
  int32_t OnInitProperties(int32_t id) override {
    calls.push_back("OnInitProperties " + std::to_string(id));
    return 9;
  }
  int64_t OnQueryValue(int32_t in) override { return int64_t(in) * 1000; }
  bool OnQueryFlag58() override { return true; }
};

TEST(ParametricSink, FirstEventOfAnyCodeRunsOnInitOnce) {
  RecordingSink sink;
  ParametricMessage other(99);
  ParametricMessage recalc(3);
  // Code 99 has no handler of its own and goes to OnOtherEvent, but it still triggers OnInit. The
  // recalculation after it does not trigger OnInit again.
  EXPECT_EQ(sink.Event(&other), 77);
  sink.Event(&recalc);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"OnInit", "OnOtherEvent", "OnRecalculate"}));
}

TEST(ParametricSink, ObjectCommandsAndToolNames) {
  struct Case {
    int32_t type;
    int32_t handlerAnswer;
    int32_t expected;
    std::vector<std::string> calls;
  };
  // Type 2 is not offered to OnObjectCommand at all. Type 1 is, and the answer decides: -3 passes
  // the message on to OnOtherEvent, 0 becomes -8, and the positive 5 becomes 0.
  const Case cases[] = {
      {2, 0, 77, {"OnOtherEvent"}},
      {1, -3, 77, {"OnObjectCommand", "OnOtherEvent"}},
      {1, 0, -8, {"OnObjectCommand"}},
      {1, 5, 0, {"OnObjectCommand"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.handlerAnswer));
    RecordingSink sink;
    sink.calls.clear();
    sink.answer = c.handlerAnswer;
    ObjectCommand command(42);
    command.fCommandType = c.type;
    EXPECT_EQ(sink.Event(&command), c.expected);
    // The sink is new in each case, so its first event puts OnInit at the front of the log.
    // Removing it leaves the calls caused by the command.
    sink.calls.erase(sink.calls.begin());  // OnInit
    EXPECT_EQ(sink.calls, c.calls);
  }
  // A code-42 message that is not an object command: no handler, 0.
  RecordingSink plain;
  ParametricMessage bare(42);
  EXPECT_EQ(plain.Event(&bare), 0);

  RecordingSink tool;
  ParametricGetToolNameMessage empty(43);
  // An empty tool name counts as no answer: the result is 0 and the message stays empty. With a
  // name, the text is copied into the message and the result is -8.
  EXPECT_EQ(tool.Event(&empty), 0);
  EXPECT_TRUE(empty.fName.IsEmpty());
  tool.name = "Frame tool";
  ParametricGetToolNameMessage named(43);
  EXPECT_EQ(tool.Event(&named), -8);
  EXPECT_EQ(U(named.fName), u"Frame tool");
}

TEST(ParametricSink, SpecialEditMapsTheDefaultHandlersAnswer) {
  struct Case {
    int32_t handler;
    int32_t expected;
    int32_t out;  // the out-value afterwards (preset 55)
  };
  // The answers -11 and -5 pass through, -4 and 0 both become 0, and in these four cases the
  // out-value is set to 0. The unexpected 7 turns into -5 and leaves the preset 55 alone.
  const Case cases[] = {{-11, -11, 0}, {-5, -5, 0}, {-4, 0, 0}, {0, 0, 0}, {7, -5, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handler);
    RecordingSink sink;
    sink.answer = c.handler;
    ParametricSpecialEditMessage edit(7);
    edit.fEditID = 12;
    edit.fOutValue = 55;
    EXPECT_EQ(sink.Event(&edit), c.expected);
    EXPECT_EQ(edit.fOutValue, c.out);
  }
}

TEST(ParametricSink, AnswersOfTheBaseHandlersAndFailedCasts) {
  struct Case {
    // A function instead of a message, since the cases need different message types and each
    // message is built just before it is sent.
    std::function<std::unique_ptr<ParametricMessage>()> make;
    int32_t expected;
  };
  // The inner lambda captures the code by value because it is stored in the table and called after
  // the outer one has returned.
  auto plain = [](int32_t code) { return [code] { return std::make_unique<ParametricMessage>(code); }; };
  // Overrides no handler, so the results below are the base's own.
  class BaseSink : public YDParametric_EventSink {
   public:
    BaseSink() : YDParametric_EventSink(nullptr) {}
  };
  // The type of a message counts as well as its code. A plain message with code 61 fails the cast
  // and gives 0, while a ParametricCreatePluginStyle with the same code reaches its handler and
  // gives -3.
  const Case cases[] = {
      {plain(4), -3},   // preferences, called without the cast
      {plain(5), 0},    // the cast fails: no handler
      {plain(61), 0},   // likewise
      {[] { return std::make_unique<ParametricCreatePluginStyle>(61); }, -3},
      {[] { return std::make_unique<ParametricStyleMessage>(81); }, -3},
      {[] { return std::make_unique<ParametricStyleMessage>(63); }, 0},
      {[] { return std::make_unique<ParametricGetStyleFolder>(67); }, -1},
      {[] { return std::make_unique<ParametricStyleWidgetChosen>(65); }, -3},
      {[] { return std::make_unique<ParametricGetCatalogPath>(74); }, -3},
      {[] { return std::make_unique<OnObjectWidgetPrepCall>(41); }, 0},  // no provider
      {plain(36), 0},
      {plain(1234), 0},
  };
  for (const auto& c : cases) {
    auto message = c.make();
    SCOPED_TRACE(message->fAction);
    BaseSink sink;
    EXPECT_EQ(sink.Event(message.get()), c.expected);
  }
  BaseSink sink;
  ParametricAllowWorksheetEdit allow(73);
  // Preset to false so that the check proves the base handler wrote true.
  allow.fAllow = false;
  sink.Event(&allow);
  EXPECT_TRUE(allow.fAllow);
}

TEST(ParametricSink, ValuesAtFixedOffsetsAndWidgetPreparation) {
  RecordingSink sink;
  ParametricQueryValueMessage query(49);
  query.fIn = 7;
  // The handler's value travels in the message, 7 * 1000 = 7000 in fOut, while the event result is
  // 0.
  EXPECT_EQ(sink.Event(&query), 0);
  EXPECT_EQ(query.fOut, 7000);
  ParametricQueryFlagMessage flag(58);
  sink.Event(&flag);
  EXPECT_TRUE(flag.fOut);
  ParametricInitXPropsMessage props(5);
  props.fID = 31;
  // With the matching message type, code 5 reaches OnInitProperties and its 9 is returned. The
  // plain message with code 5 in the test above got 0.
  EXPECT_EQ(sink.Event(&props), 9);

  int provider = 0;
  OnObjectWidgetPrepCall prep(41);
  // A provider has to be present for OnWidgetPrep to be called; here its address is passed on but
  // not read. The handler's true becomes -8 and false becomes 0.
  prep.fWidgetProvider = &provider;
  sink.flag = true;
  EXPECT_EQ(sink.Event(&prep), -8);
  sink.flag = false;
  EXPECT_EQ(sink.Event(&prep), 0);
}

TEST(ParametricSink, NestedEventKeepsTheOuterObject) {
  RecordingSink sink;
  // These handles are just compared, not followed, so two different values are enough.
  auto outer = reinterpret_cast<KDObjectHandle>(0x100);
  auto inner = reinterpret_cast<KDObjectHandle>(0x200);
  ParametricMessage nested(3, inner);
  sink.inside = [&] { sink.Event(&nested); };
  ParametricMessage message(3, outer);
  // The current object has to be saved and put back around the nested event. Otherwise the third
  // entry would be inner, and the outer handler would go on with the wrong object.
  sink.Event(&message);
  // Outer handler, inner handler, then the outer handler again after the nested event.
  EXPECT_EQ(sink.objects, (std::vector<KDObjectHandle>{outer, inner, outer}));
}

// ---------------------------------------------------------------------------
// Menu commands.

constexpr YDIID kMenuClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000011}");
constexpr YDIID kBareMenuClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000012}");

// The numbers all differ, so the packed sums in the test below reveal flags or versions that were
// swapped.
const MenuDefinitionByName kMenuDefinition{1, 2, "FixtureMenu", "Title", "FixtureMenu", "Category", "FixtureMenu",
                                           "Help", 15, 16, 17, "command help"};
// A row of null pointers ends the list. The second row names a help text like the first, although
// its title turns out to be a separator.
const MenuChunkItemByName kItems[] = {
    {"FixtureMenu", "ItemFirst", "FixtureMenu", "HelpFirst", "first help"},
    {"FixtureMenu", "ItemSeparator", "FixtureMenu", "HelpFirst", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

class TestMenuSink : public YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  // Static, so that the test can still read them after the sink is gone; tests set them back
  // before use.
  static int deleted;
  static int runs;
  bool enabled = true;
  ~TestMenuSink() override { ++deleted; }
  void DoInterface() override { ++runs; }
  bool IsItemEnabled() override { return enabled; }
};
int TestMenuSink::deleted = 0;
int TestMenuSink::runs = 0;

class TestMenu : public YDExtensionMenu {
 public:
  // Takes the item table as an argument so that one class serves for the menu with items and for
  // the one without.
  TestMenu(CallBackBlock* block, const MenuChunkItemByName* items) : YDExtensionMenu(block, kMenuDefinition, items), fName("TestMenu") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override { return new TestMenuSink(owner); }

 private:
  TXString fName;
};

TestClass menuClass(kMenuClass, IID_ExtensionKindMenu, [](CallBackBlock* b) { return new TestMenu(b, kItems); });
TestClass bareMenuClass(kBareMenuClass, IID_ExtensionKindMenu, [](CallBackBlock* b) { return new TestMenu(b, nullptr); });

using MenuExtension = ExtensionTest;

TEST_F(MenuExtension, TextsItemsAndContextualHelp) {
  auto* menu = Create<TestMenu>(kMenuClass);
  AsModule([&] {
    EXPECT_EQ(U(menu->GetTitle()), u"Add a locus");
    EXPECT_EQ(U(menu->GetHelpText()), u"Adds a locus to the drawing");
    int16_t needs = 0, needsNot = 0, created = 0, modified = 0, retired = 0;
    menu->GetNeedsFlags(&needs, &needsNot);
    menu->GetVersionInfo(&created, &modified, &retired);
    // Two values packed into one number: 1 * 100 + 2 = 102. The versions below work the same way,
    // 15 * 10000 + 16 * 100 + 17 = 151617.
    EXPECT_EQ(needs * 100 + needsNot, 102);
    EXPECT_EQ(created * 10000 + modified * 100 + retired, 151617);
    EXPECT_EQ(U(menu->GetContextualHelp(0)), u"first help");
    // The command's own help answers for -1 and for an index past the last item, so neither is an
    // error.
    EXPECT_EQ(U(menu->GetContextualHelp(-1)), u"command help");
    EXPECT_EQ(U(menu->GetContextualHelp(2)), u"command help");  // the count
    auto* chunk = dynamic_cast<IMenuChunk2Provider*>(menu->GetEventSink(IID_IMenuChunkProvider));
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->GetItemCount(), 2u);
    EXPECT_EQ(U(chunk->GetItemName(1)), u"-");
    EXPECT_EQ(U(chunk->GetItemHelpText(0)), u"A locus at x 100");
    // Empty although its row names HelpFirst: the title "-" decides.
    EXPECT_EQ(U(chunk->GetItemHelpText(1)), u"");  // a separator has no help
    EXPECT_FALSE(chunk->GetItemsChanged());
    std::vector<YDExtensionMenu::MenuChunkItem> items;
    menu->GetItems(items);
    items.pop_back();
    // The chunk provider was obtained before this change and still reports the new count, so it
    // reads the menu's current items. The changed mark stays set until it is cleared.
    menu->SetItems(items);
    EXPECT_TRUE(chunk->GetItemsChanged());
    EXPECT_EQ(chunk->GetItemCount(), 1u);
    chunk->ClearItemsChanged();
    EXPECT_FALSE(chunk->GetItemsChanged());
    chunk->Release();
  });
  Release(menu);
}

TEST_F(MenuExtension, SinkReferencedOnceChunkPerRequestAndTheFinalRelease) {
  auto* menu = Create<TestMenu>(kMenuClass);
  TestMenuSink::deleted = 0;
  AsModule([&] {
    IEventSink* sink = menu->GetEventSink(IID_IMenuEventSink);
    EXPECT_EQ(dynamic_cast<TestMenuSink*>(sink)->GetRefCount(), 1);
    // The same sink; its count rose only once.
    EXPECT_EQ(menu->GetEventSink(IID_IMenuEventSink), sink);
    EXPECT_EQ(dynamic_cast<TestMenuSink*>(sink)->GetRefCount(), 1);
    // The chunk provider takes a reference for each request.
    IEventSink* chunk = menu->GetEventSink(IID_IMenuChunkProvider);
    EXPECT_EQ(menu->GetEventSink(IID_IMenuChunkProvider), chunk);
    EXPECT_EQ(chunk->Release(), 1u);
    EXPECT_EQ(chunk->Release(), 0u);
    // An id the menu does not know gives null and leaves the counts as they were.
    EXPECT_EQ(menu->GetEventSink(YDIID{}), nullptr);
    // The sink gives its reference on the menu back as it reaches zero, which is why the menu's
    // count is 1 below.
    EXPECT_EQ(sink->Release(), 0u);
  });
  EXPECT_EQ(menu->GetRefCount(), 1);
  {
    // One call into the modules: the host deletes the object once it returns.
    ydhost::ModuleScope scope(*host, nullptr);
    EXPECT_EQ(menu->Release(), 0u);
    // The sink is deleted within the final release, while the menu itself lives on until the scope
    // ends. That is why the menu can still be used in the next lines.
    EXPECT_EQ(TestMenuSink::deleted, 1);
    EXPECT_EQ(Logged("NotifyReleased"), 1u);
    // A further release resets the count and tells nobody.
    EXPECT_EQ(menu->Release(), 0u);
    EXPECT_EQ(menu->GetRefCount(), 0);
    EXPECT_EQ(Logged("NotifyReleased"), 1u);
  }
  EXPECT_EQ(host->LiveExtensionCount(), 0u);
}

// Deleting the command (as the module entry does) destroys its own texts
// and items only: a sink its holder still has is the final release's to
// delete, and is left alone.
TEST_F(MenuExtension, DeletingTheCommandLeavesAHeldSinkAlone) {
  class HeldSink : public TestMenuSink {
   public:
    using TestMenuSink::TestMenuSink;
    void ForgetOwner() { fOwner = nullptr; }
  };
  class Command : public TestMenu {
   public:
    using TestMenu::TestMenu;
    IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override { return new HeldSink(owner); }
  };
  TestMenuSink::deleted = 0;
  AsModule([&] {
    auto* command = new Command(gHostCallBack, kItems);
    auto* sink = dynamic_cast<HeldSink*>(command->GetEventSink(IID_IMenuEventSink));
    ASSERT_NE(sink, nullptr);
    delete command;
    ASSERT_EQ(TestMenuSink::deleted, 0);
    // The sink still points at the command deleted above; its owner is cleared before its own
    // destruction can use it.
    sink->ForgetOwner();
    delete sink;
  });
  EXPECT_EQ(TestMenuSink::deleted, 1);
}

TEST_F(MenuExtension, NoChunkWithoutItems) {
  auto* menu = Create<TestMenu>(kBareMenuClass);
  // A null item table means no chunk provider at all, not one with zero items.
  AsModule([&] { EXPECT_EQ(menu->GetEventSink(IID_IMenuChunkProvider), nullptr); });
  Release(menu);
}

TEST(MenuSink, DispatchesByCode) {
  struct Case {
    int32_t code;
    int32_t stored;
    bool enabled;
    int32_t expected;
    int runs;
  };
  // Code 3 runs the command and answers the stored result. Code 7 runs nothing: a stored result
  // other than 0 is answered as it is, so 2 wins over the disabled state, and otherwise 3 means
  // enabled and 4 disabled. Code 9 is not handled and gives 0 despite the stored 5.
  const Case cases[] = {
      {3, 0, true, 0, 1}, {3, 6, true, 6, 1}, {7, 0, true, 3, 0},
      {7, 0, false, 4, 0}, {7, 2, false, 2, 0}, {9, 5, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.stored));
    TestMenuSink sink(nullptr);
    TestMenuSink::runs = 0;
    sink.SetResult(c.stored);
    sink.enabled = c.enabled;
    MenuChunkInfo message(c.code, 0);
    EXPECT_EQ(sink.Event(&message), c.expected);
    EXPECT_EQ(TestMenuSink::runs, c.runs);
  }
}

// Code 3 runs DoInterface itself, once per message, and answers the stored
// result; the base runs nothing and is enabled.
TEST(MenuSink, ARunCallsDoInterfaceOnce) {
  struct InterfaceSink : YDMenu_EventSink {
    using YDMenu_EventSink::YDMenu_EventSink;
    // Adds to the stored result instead of setting it, so a second call within one message would
    // show as 20 on the first run. The result also carries over between messages, hence 10 and
    // then 20.
    void DoInterface() override { SetResult(GetResult() + 10); }
  };
  InterfaceSink interface(nullptr);
  MenuChunkInfo run(3, 0), enable(7, 0);
  EXPECT_EQ(interface.Event(&run), 10);
  EXPECT_EQ(interface.Event(&run), 20);
  YDMenu_EventSink base(nullptr);
  EXPECT_EQ(base.Event(&run), 0);
  EXPECT_EQ(base.Event(&enable), 3);
}

// ---------------------------------------------------------------------------
// Script-function libraries.

constexpr YDIID kLibraryClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000021}");
constexpr YDIID kEmptyLibraryClass = YDIID::FromString("{6E770000-0000-4000-8000-000000000022}");

// Named arrays keep the two equal texts at different addresses; a compiler may merge equal string
// literals into one.
const char kShared[] = "Shared";
// The same text at another address.
const char kSharedCopy[] = "Shared";
// A null name ends the table as well as each parameter list. Where a function has a result, its
// entry comes last and is counted as a parameter: "Value" has one parameter and "Both" has three.
const SFunctionDef kTable[] = {
    {"Proc", kShared, "A procedure", 1700, 0, 0, {{nullptr, 0}}},
    {"Value", kShared, kShared, 2600, 3, 1, {{"RETURN", kArgLong}, {nullptr, 0}}},
    {"Both", kSharedCopy, "Two in, one out", 2500, 0, 1, {{"a", kArgReal}, {"b", kArgReal}, {"RESULT", kArgReal}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// The null name alone ends the table, although the other texts of this row are set.
const SFunctionDef kEmptyTable[] = {{nullptr, "x", "y", 0, 0, 0, {{nullptr, 0}}}};

// Appends its tag to a shared log for every call.
class TagRoutine : public YDPluginLibraryRoutine {
 public:
  // The log is held by reference and written to even by the destructor, so it must outlive the
  // routine.
  TagRoutine(std::string tag, std::vector<std::string>& log) : fTag(std::move(tag)), fLog(log) {}
  ~TagRoutine() override { fLog.push_back("~" + fTag); }
  void Execute(int32_t index, YDPluginLibraryArgTable& table) override {
    fLog.push_back(fTag + std::to_string(index));
    // Index 2 is "Both" in the table, the function with two real arguments. Other indexes leave
    // the argument table alone.
    if (index == 2) table.GetResult().SetReal(table.GetArgument(0).GetReal() * table.GetArgument(1).GetReal());
  }

 private:
  std::string fTag;
  std::vector<std::string>& fLog;
};

// Declared before gKept and so destroyed after it, which matters because gKept writes to this log
// from its destructor at program end.
std::vector<std::string> gRoutineLog;
TagRoutine gKept("kept", gRoutineLog);
int gSinkRequests = 0;
int gRegistrations = 0;
// Shared by the tests, so whoever sets it has to set it back, or later requests get no sink.
bool gRefuseSink = false;

class TestLibrary : public YDExtensionYSFunctions {
 public:
  TestLibrary(CallBackBlock* block, const SFunctionDef* table) : YDExtensionYSFunctions(block, table), fName("TestLibrary") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  // A refused sink is counted as asked for and registers nothing.
  IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override {
    ++gSinkRequests;
    return gRefuseSink ? nullptr : new YDYSFunctions_EventSink(owner);
  }
  // Relies on the new sink being cached already when the base calls this. The flag true leaves the
  // routine to its owner, as needed for the static gKept; false hands it to the sink, which
  // deletes it.
  void RegisterRoutines() override {
    ++gRegistrations;
    auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink());
    sink->AddRoutines(&gKept, true);
    sink->AddRoutines(new TagRoutine("owned", gRoutineLog), false);
  }

 private:
  TXString fName;
};

TestClass libraryClass(kLibraryClass, IID_ExtensionKindScriptFunctions,
                       [](CallBackBlock* b) { return new TestLibrary(b, kTable); });
TestClass emptyLibraryClass(kEmptyLibraryClass, IID_ExtensionKindScriptFunctions,
                            [](CallBackBlock* b) { return new TestLibrary(b, kEmptyTable); });

using FunctionLibrary = ExtensionTest;

TEST_F(FunctionLibrary, DefinitionsAsTheHostReadsThem) {
  auto* lib = Create<TestLibrary>(kLibraryClass);
  AsModule([&] {
    ASSERT_EQ(lib->GetFunctionCount(), 3u);
    EXPECT_EQ(lib->GetParameterCount(0), 0u);
    EXPECT_FALSE(lib->GetFunctionHasResult(0));
    EXPECT_EQ(lib->GetParameterCount(1), 1u);  // only the result
    EXPECT_EQ(lib->GetParameterCount(2), 3u);
    EXPECT_EQ(lib->GetParameterType(2, 2), kArgReal);
    EXPECT_EQ(lib->GetFunctionVersion(1), 2600);
    EXPECT_EQ(lib->GetFunctionOption(1), 3);
    // One cached string per text of the table: the same text twice is one
    // object; equal texts elsewhere are not.
    EXPECT_EQ(&lib->GetFunctionName(1), &lib->GetFunctionName(1));
    EXPECT_EQ(&lib->GetFunctionCategory(1), &lib->GetFunctionDescription(1));
    // The cache goes by the address of a text, not by its content: kSharedCopy gets a string
    // object of its own, though it reads the same.
    EXPECT_NE(&lib->GetFunctionCategory(2), &lib->GetFunctionCategory(1));
    EXPECT_EQ(U(lib->GetFunctionCategory(2)), U(lib->GetFunctionCategory(1)));
    EXPECT_EQ(U(lib->GetParameterName(2, 1)), u"b");
    EXPECT_EQ(lib->GetLibraryOption(), 0);
  });
  Release(lib);
  auto* empty = Create<TestLibrary>(kEmptyLibraryClass);
  // The row without a name is not counted as a function.
  EXPECT_EQ(empty->GetFunctionCount(), 0u);
  Release(empty);
}

TEST_F(FunctionLibrary, SinkRunsEveryRoutineNewestFirstAndOwnsOnlyItsOwn) {
  auto* lib = Create<TestLibrary>(kLibraryClass);
  gRoutineLog.clear();
  // These are shared between tests, so the exact numbers below depend on starting from zero.
  gSinkRequests = gRegistrations = 0;
  AsModule([&] {
    // Another interface creates nothing; a refused sink is not kept, and the
    // next request asks again.
    EXPECT_EQ(lib->GetEventSink(YDIID{}), nullptr);
    EXPECT_EQ(gSinkRequests, 0);
    gRefuseSink = true;
    EXPECT_EQ(lib->GetEventSink(IID_IYSFunctionsEventSink), nullptr);
    gRefuseSink = false;
    EXPECT_EQ(gSinkRequests, 1);
    EXPECT_EQ(gRegistrations, 0);
    IEventSink* sink = lib->GetEventSink(IID_IYSFunctionsEventSink);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(gSinkRequests, 2);
    EXPECT_EQ(gRegistrations, 1);
    // The kept sink is returned without creating another or registering again. A second
    // registration would make each routine run twice.
    EXPECT_EQ(lib->GetEventSink(IID_IYSFunctionsEventSink), sink);
    EXPECT_EQ(gSinkRequests, 2);
    EXPECT_EQ(gRegistrations, 1);
    auto* ys = dynamic_cast<YDYSFunctions_EventSink*>(sink);
    EXPECT_EQ(ys->GetRefCount(), 1);
    // The name comes from the extension that owns the sink, not from the sink itself.
    EXPECT_EQ(U(ys->GetLibraryName()), u"TestLibrary");

    YDPluginLibraryArgTable table;
    table.GetArgument(0).SetReal(3);
    table.GetArgument(1).SetReal(4);
    // Both routines run on the same argument table, and each writes 3 * 4 = 12 into the result.
    EXPECT_EQ(ys->Execute(2, table.GetData()), 0);
    EXPECT_EQ(table.GetResult().GetReal(), 12);
    // The index is passed on unchecked, so a routine must cope with values outside the table.
    EXPECT_EQ(ys->Execute(-1, table.GetData()), 0);
    sink->Release();
  });
  Release(lib);
  // "owned" was added last and runs first on both calls. The final release then deletes it along
  // with the sink, while "kept" logs no destruction.
  EXPECT_EQ(gRoutineLog, (std::vector<std::string>{"owned2", "kept2", "owned-1", "kept-1", "~owned"}));
}

// Deleting the extension while the host still holds its sink leaves the sink
// and its routines alone.
TEST_F(FunctionLibrary, DeletingTheLibraryLeavesAHeldSinkAlone) {
  class HeldSink : public YDYSFunctions_EventSink {
   public:
    using YDYSFunctions_EventSink::YDYSFunctions_EventSink;
    // Needed because the library is deleted first, which leaves the sink with a pointer to an
    // object that is gone.
    void ForgetOwner() { fOwner = nullptr; }
  };
  class Library : public TestLibrary {
   public:
    using TestLibrary::TestLibrary;
    // Derives from the usual sink type, so the cast in RegisterRoutines still works and both
    // routines are added.
    IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override { return new HeldSink(owner); }
  };
  gRoutineLog.clear();
  AsModule([&] {
    auto* lib = new Library(gHostCallBack, kTable);
    auto* sink = dynamic_cast<HeldSink*>(lib->GetEventSink(IID_IYSFunctionsEventSink));
    ASSERT_NE(sink, nullptr);
    delete lib;
    EXPECT_TRUE(gRoutineLog.empty());
    YDPluginLibraryArgTable table;
    // Running routines does not need the library: the sink holds its own list, which still works
    // after the owner was deleted.
    EXPECT_EQ(sink->Execute(0, table.GetData()), 0);
    EXPECT_EQ(gRoutineLog, (std::vector<std::string>{"owned0", "kept0"}));
    sink->ForgetOwner();
    delete sink;
  });
  // Deleting the sink by hand deletes the routine it owns and leaves gKept alone, just as the
  // final release does.
  EXPECT_EQ(gRoutineLog, (std::vector<std::string>{"owned0", "kept0", "~owned"}));
}

}  // namespace
