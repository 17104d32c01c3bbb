// The railing's special-groups provider as the host reaches it, and the
// automatic classing of a regenerated railing.
#include <string>

#include "HostRoutines.h"
#include "IProviderSpecialGroups.h"
#include "RailingTestHost.h"
#include "kx/kxerror.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/AutoClass.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"
#include "ydhost/UIWorksheets.h"

namespace {

using Yardlow::Extension::IProviderSpecialGroups;
using ydhost::Extensions;

// Starts each test with the plug-in loaded. Provider() has to succeed before a test reads
// entry->module, because entry stays null until then.
class SpecialGroupTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
  }
  // Finds the plug-in's entry by kind and name, keeps it in entry, then asks for the event sink. A
  // missing entry gives null, and so does a sink that is not an IProviderSpecialGroups, so callers
  // assert the result before using it.
  IProviderSpecialGroups* Provider() {
    Extensions& ext = Extensions::Of(*host);
    entry = ext.FindByName(IID_ExtensionKindParametric, u"balustrade");
    if (!entry) return nullptr;
    return dynamic_cast<IProviderSpecialGroups*>(ext.EventSink(*entry, Yardlow::Extension::IID_IProviderSpecialGroups));
  }
  // Alerts add up over a test, so callers note the size before an action and compare it
  // afterwards.
  const std::vector<ydhost::UIAlert>& Alerts() { return ydhost::UIModel::Of(*host).Alerts(); }
  std::string Text(const ydhost::UIAlert& a, size_t i) {
    return i < a.texts.size() ? TXString(a.texts[i]).GetStdString() : std::string("<none>");
  }
  // Expected texts are read from the alert strings by number, so rewording a string does not break
  // the comparisons that use it.
  std::string AlertString(int index) {
    TXString s;
    kx_get_string_nr(gHostCallBack, s, TXString(kGZAlerts), int16_t(index));
    return s.GetStdString();
  }
  Extensions::Entry* entry = nullptr;
};

using TextSlot = TXString& (IProviderSpecialGroups::*)(TXString&);
using I = IProviderSpecialGroups;
// The order matters only for failure messages, which number the slots from 1.
const TextSlot kTextSlots[] = {
    &I::GetPathCommandText0,      &I::GetProfileCommandText0,  &I::GetOtherCommandText0,     &I::GetPathCommandText1,
    &I::GetProfileCommandText1,   &I::GetOtherCommandText1,    &I::GetPathCommandText2,      &I::GetProfileCommandText2,
    &I::GetOtherCommandText2,     &I::GetPathCommandText3,     &I::GetProfileCommandText3,   &I::GetOtherCommandText3,
    &I::GetGroupTitleText,        &I::GetGroupHelpText,        &I::GetChoosePathText,        &I::GetChooseProfileText,
    &I::GetChoosePathHelpText,    &I::GetChooseProfileHelpText, &I::GetChooseOtherText,      &I::GetChooseOtherHelpText,
    &I::GetEditPathMenuText,      &I::GetEditProfileMenuText,  &I::GetEditOtherMenuText,     &I::GetExitPathMenuText,
    &I::GetExitProfileMenuText,   &I::GetPlanDrawingMenuText,  &I::GetPlanDrawingChooseText, &I::GetPlanDrawingHelpText,
    &I::GetExitPlanDrawingText,   &I::GetExitOtherMenuText};
// The array takes its size from its initialisers, so a slot dropped by mistake would otherwise
// just go untested.
static_assert(std::size(kTextSlots) == 30);

TEST_F(SpecialGroupTest, EveryTextIsEmptyAndTheSameProviderAnswers) {
  IProviderSpecialGroups* groups = Provider();
  ASSERT_NE(groups, nullptr);
  // Asking again must give the same object, not a new one per query.
  EXPECT_EQ(Provider(), groups);
  ydhost::ModuleScope asPlugin(*host, entry->module);
  for (size_t i = 0; i < std::size(kTextSlots); ++i) {
    // Starts non-empty so that a method that leaves its argument alone fails the check for an
    // empty text.
    TXString out("left over");
    TXString& answer = (groups->*kTextSlots[i])(out);
    // Compares addresses: the returned reference must be the caller's own string, not some other
    // empty one.
    EXPECT_EQ(&answer, &out) << "text " << i + 1;
    EXPECT_TRUE(out.IsEmpty()) << "text " << i + 1 << ": " << out.GetStdString();
  }
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SpecialGroupTest, YesNoQueriesInOrder) {
  IProviderSpecialGroups* groups = Provider();
  ASSERT_NE(groups, nullptr);
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  ASSERT_NE(h, nullptr);
  struct Row {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer; queries that
    // need no object ignore the handle.
    bool (*ask)(IProviderSpecialGroups*, KDObjectHandle);
    bool answer;
    int text, advice;  // the alert shown, 0: none
  };
  const Row rows[] = {
      {"asks before exit", [](I* g, KDObjectHandle) { return g->AsksBeforeExit(); }, false, 0, 0},
      {"group changed", [](I* g, KDObjectHandle) { return g->HasGroupChanged(); }, false, 0, 0},
      {"edit group", [](I* g, KDObjectHandle o) {
         // Only filled in to satisfy the call; the row checks the return value alone.
         bool hostEnters = false;
         return g->OnEditGroup(o, nullptr, hostEnters);
       }, false, 20, 21},
      {"edit path", [](I* g, KDObjectHandle) { return g->CanEditPath(); }, false, 18, 19},
      {"exit group", [](I* g, KDObjectHandle) { return g->CanExitGroup(); }, true, 0, 0},
      {"keeps selection", [](I* g, KDObjectHandle) { return g->KeepsGroupSelection(); }, false, 0, 0},
      {"shows others", [](I* g, KDObjectHandle) { return g->ShowsOtherObjects(); }, false, 0, 0},
      {"resets on exit", [](I* g, KDObjectHandle) { return g->ResetsOnExit(); }, true, 0, 0},
  };
  ydhost::ModuleScope asPlugin(*host, entry->module);
  // Pins one string to its literal text. If the strings could not be read, the comparisons below
  // might match empty against empty.
  ASSERT_EQ(AlertString(20), "The railing's groups cannot be edited this way.");
  for (const Row& row : rows) {
    // Asked twice: a refusal shows its alert every time.
    for (int round = 0; round < 2; ++round) {
      // Taken anew each round, so a refusing query must add exactly one alert both times: n, n +
      // 1, n + 2.
      const size_t before = Alerts().size();
      EXPECT_EQ(row.ask(groups, h), row.answer) << row.name;
      if (!row.text) {
        EXPECT_EQ(Alerts().size(), before) << row.name;
        continue;
      }
      // Stops here on a mismatch, since back() below must be the alert of this very call.
      ASSERT_EQ(Alerts().size(), before + 1) << row.name;
      const ydhost::UIAlert& a = Alerts().back();
      EXPECT_EQ(Text(a, 0), AlertString(row.text)) << row.name;
      EXPECT_EQ(Text(a, 1), AlertString(row.advice)) << row.name;
      for (size_t b = 2; b < 5; ++b) EXPECT_EQ(Text(a, b), "") << row.name;
    }
  }
}

TEST_F(SpecialGroupTest, TheHostEntersNeitherGroupNorPathOfARailing) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  ASSERT_NE(h, nullptr);
  // The session commands below refer to the railing by this name.
  Extensions::Of(*host).named["railing"] = h;
  const size_t before = Alerts().size();
  Session("edit-special-group railing");
  Session("edit-special-group railing path");
  EXPECT_EQ(Output(), "the object's provider took the edit\nthe object's provider keeps its path\n");
  // One alert per command, in order: the group refusal (20) at index before, the path refusal (18)
  // right after it.
  ASSERT_EQ(Alerts().size(), before + 2);
  EXPECT_EQ(Text(Alerts()[before], 0), AlertString(20));
  EXPECT_EQ(Text(Alerts()[before + 1], 0), AlertString(18));
  // Nothing is being edited: new objects still go into the layer.
  Session("edit-group");
  EXPECT_NE(Output().find("editing no group"), std::string::npos) << Output();
}

// A document whose class-name standard maps the railing's key to a class in
// its second column, with automatic classing on or off.
void ClassNameStandard(ydhost::Host& host, bool on, const std::u16string& key) {
  // The first row holds headings, the second the one mapping. It is written whether or not
  // classing is on, so the "off" case has a matching row that must be ignored.
  const std::vector<std::vector<std::u16string>> rows = {
      {u"Generic", u"Std-A", u"Pen Colour", u"Line Weight", u"Pen Pattern", u"Fill Pattern", u"Fill Fore",
       u"Fill Back", u"Use Attributes", u"Description"},
      {key, u"L-FENCE", u"3", u"14", u"2", u"1", u"5", u"6", u"FALSE", u"Railings and fences"}};
  // A fatal assertion leaves only this helper, which must therefore return void; the calling test
  // runs on.
  ASSERT_NE(ydhost::Worksheets::Of(host).Create("ClassNameStds", rows), nullptr);
  using namespace YDFC::YDObjects;
  YDRecordFormatObj setup(YDFC::Tools::GetSetupResourceName(12018, 0), kRecordKindDetermine);
  setup.AddFieldText(YDFC::Tools::GetSetupResourceName(12018, 2), TXString("2"));
  setup.AddFieldBoolean(YDFC::Tools::GetSetupResourceName(12018, 28), on);
}

// Takes the key from the string table so that the worksheet row matches what is stored there; the
// next test pins its value.
std::u16string RailingKey() {
  TXString key;
  kx_get_string(gHostCallBack, key, TXString(kKXStandardClassNames), TXString("k_standard_class_railing_fence"));
  return key.GetStdWString();
}

TEST_F(SpecialGroupTest, TheStandardClassKeyIsInTheKXStrings) {
  TXString key;
  int32_t found = 0;
  // This variant also reports whether the key exists, which an empty result alone would not tell.
  kx_get_string_found(gHostCallBack, key, TXString(kKXStandardClassNames), TXString("k_standard_class_railing_fence"),
                      found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(key.GetStdString(), "Railing-Fence");
}

TEST_F(SpecialGroupTest, AutoClassingPutsARegeneratedRailingIntoTheStandardClass) {
  // The key maps to the standard's class; an unmapped key names the class
  // itself; with automatic classing off the railing keeps the active class.
  struct Case {
    bool on;
    bool keyMatches;
    const char* wanted;  // null: the active class
  };
  for (const Case c : {Case{true, true, "L-FENCE"}, Case{true, false, "Railing-Fence"}, Case{false, true, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.keyMatches));
    // Every case needs a fresh host: the first one brings L-FENCE into the document, and the last
    // one expects that class to be absent. The framework's own TearDown then pairs with the last
    // SetUp here.
    TearDown();
    SetUp();
    // Must come before the railing is placed, since placing it already assigns the class. "Walls"
    // stands for a standard without a row for the railing, which leads to a class named after the
    // key, Railing-Fence.
    ClassNameStandard(*host, c.on, c.keyMatches ? RailingKey() : u"Walls");
    const int32_t active = JD_GetActiveClass(gHostCallBack);
    KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
    ASSERT_NE(h, nullptr);
    if (!c.wanted) {
      EXPECT_EQ(JD_GetObjectClass(gHostCallBack, h), active);
      // A negative index means no such class: with classing off it must not even be created.
      EXPECT_LT(JD_FindClassIndex(gHostCallBack, TXString("L-FENCE")), 0);
      continue;
    }
    const int16_t wanted = JD_FindClassIndex(gHostCallBack, TXString(c.wanted));
    ASSERT_GE(wanted, 0);
    // Without this, a railing left in the active class could pass the next check.
    EXPECT_NE(wanted, active);
    EXPECT_EQ(JD_GetObjectClass(gHostCallBack, h), wanted);
    // The record took the object's class before the object was classed: the
    // next regeneration stores the standard class.
    RecalculateAsHost(h);
    // Reads the record back from the object, so the check covers what was stored as well as the
    // object's own class.
    gelaender_zaun s;
    ASSERT_TRUE(s.read_from_object(h).is_ok());
    EXPECT_EQ(s.kk.class_index(gHostCallBack), wanted);
  }
}

}  // namespace
