// The part name field of a shape pane over the host's widget list: its two
// widgets, when the field is enabled, the name it shows, and which name an
// edit gives the part.
#include <string>
#include <vector>

#include "CompanionServices.h"
#include "PartNameField.h"
#include "ShelvingFixture.h"
#include "ydhost/Companions.h"
#include "ydhost/ProvidersWidgets.h"

using namespace Shelving;
namespace companions = ydhost::companions;
using Yardlow::Extension::ShapePaneWidgetChange;

namespace {

// What the user typed, as the host hands it to the pane.
class TypedValue final : public Yardlow::Extension::IShapePaneValue {
 public:
  explicit TypedValue(const char* text) : fText(text) {}
  int32_t GetSelectedChoice() override { return 0; }
  bool GetBool() override { return false; }
  void SetBool(bool) override {}
  void GetText(TXString& out) override { out = fText; }
  void SetText(const TXString& text) override { fText = text; }
  void GetSliderText(TXString& out) override { out = fText; }
  void SetSliderRange(int32_t&, int32_t&, int32_t&) override {}
  void SetSliderText(const TXString&) override {}
  void SetSliderPosition(double) override {}

 private:
  TXString fText;
};

class PartNameFieldTest : public ShelvingTest {
 protected:
  static constexpr int32_t kEdit = 11, kLabel = 10;
  void SetUp() override {
    ShelvingTest::SetUp();
    field.AddWidgets(&list, TXString("Part name"));
    part = NewOwner();
  }
  std::string Text(int32_t id) {
    ydhost::HostWidget* w = list.Find(uint32_t(id));
    return w ? std::string(w->text.begin(), w->text.end()) : std::string("(none)");
  }
  bool Enabled(int32_t id) { return list.Find(uint32_t(id))->record.flag2; }
  void Type(const char* text, uint32_t widget = kEdit) {
    TypedValue value(text);
    ShapePaneWidgetChange change;
    change.value = &value;
    change.widgetID = widget;
    bool handled = false;
    EXPECT_TRUE(field.OnWidgetChanged(change, handled));
    EXPECT_TRUE(handled);
  }
  std::vector<std::string> NamesGiven() {
    std::vector<std::string> out;
    for (const std::string& c : companions::Calls(host()))
      if (c.rfind("PartNaming.6", 0) == 0) out.push_back(c);
    return out;
  }

  ydhost::WidgetList list{1};
  PartNameField field{kEdit, kLabel};
  KDObjectHandle part = nullptr;
};

}  // namespace

TEST_F(PartNameFieldTest, TheLabelThenTheFieldAreAddedAndEitherCanBeDisabled) {
  ASSERT_EQ(list.Widgets().size(), 2u);
  EXPECT_EQ(list.Widgets()[0]->id, uint32_t(kLabel));
  EXPECT_EQ(list.Widgets()[1]->id, uint32_t(kEdit));
  for (const auto& w : list.Widgets()) {
    EXPECT_EQ(w->kind, 4u);
    EXPECT_EQ(std::string(w->text.begin(), w->text.end()), "Part name");
    w->record.flag2 = true;
  }
  field.DisableLabel(&list);
  EXPECT_FALSE(Enabled(kLabel));
  EXPECT_TRUE(Enabled(kEdit));
  field.DisableWidget(&list, kEdit);
  EXPECT_FALSE(Enabled(kEdit));
  field.DisableWidget(&list, 99);  // no such widget: nothing
  field.DisableWidget(nullptr, kEdit);
}

TEST_F(PartNameFieldTest, TheFieldIsEnabledOnlyWhileAnObjectIsShownAndEnablingIsAsked) {
  struct Case {
    bool shown, enable, enabled;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                        Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.shown) + std::to_string(c.enable));
    list.SetObjectsShown(c.shown);
    list.Find(kEdit)->record.flag2 = !c.enabled;
    field.Refresh(&list, c.enable, part);
    EXPECT_EQ(Enabled(kEdit), c.enabled);
  }
}

TEST_F(PartNameFieldTest, ThePartsNameIsShownOnlyWhileTheUserWorksInTheField) {
  companions::Enable(host(), "PartNaming");
  SetPartObjectName(part, TXString("Left Side"));
  struct Case {
    int32_t current;
    bool shown;
    const char* text;
  };
  for (const Case& c : {Case{kLabel, true, "Part name"}, Case{kEdit, false, "Part name"}, Case{-1, true, "Part name"},
                        Case{kEdit, true, "Left Side"}}) {
    SCOPED_TRACE(c.current);
    list.SetWidgetText(kEdit, TXString("Part name"));
    list.SetCurrentWidgetID(c.current);
    list.SetObjectsShown(c.shown);
    field.Refresh(&list, true, part);
    EXPECT_EQ(Text(kEdit), c.text);
  }
  // Without the naming service the field keeps what it shows.
  companions::Disable(host(), "PartNaming");
  list.SetWidgetText(kEdit, TXString("Part name"));
  field.Refresh(&list, true, part);
  EXPECT_EQ(Text(kEdit), "Part name");
}

TEST_F(PartNameFieldTest, OnlyAChangeOfTheFieldIsRemembered) {
  Type("Shelf A", kLabel);
  EXPECT_FALSE(field.Edited());
  EXPECT_TRUE(field.LastName().IsEmpty());
  Type("Shelf A");
  EXPECT_TRUE(field.Edited());
  EXPECT_EQ(field.LastName().GetStdString(), "Shelf A");
  Type("Shelf B", kLabel);  // another widget leaves the edit as it was
  EXPECT_TRUE(field.Edited());
  EXPECT_EQ(field.LastName().GetStdString(), "Shelf A");
}

// Which name an edit gives the part: the remembered one, unless the name
// store says the field's text replaces it or none was remembered; nothing
// without enabling or while the user is elsewhere.
TEST_F(PartNameFieldTest, ACommittedEditNamesThePartOnce) {
  struct Case {
    const char* remembered;  // null: no edit
    const char* fieldText;
    bool replaces, enable;
    int32_t current;
    const char* given;  // null: nothing given
    bool editLeft;
  };
  const std::vector<Case> cases = {
      {"Shelf A", "Typed", false, true, kEdit, "Shelf A", false},
      {"Shelf A", "Typed", true, true, kEdit, "Typed", false},
      {"", "Typed", false, true, kEdit, "Typed", false},
      {"Shelf A", "Typed", false, false, kEdit, nullptr, false},
      {"Shelf A", "Typed", false, true, kLabel, nullptr, true},
      {nullptr, "Typed", false, true, kEdit, nullptr, false},
  };
  companions::Enable(host(), "PartNaming");
  companions::Enable(host(), "RecordNameStore");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    field = PartNameField(kEdit, kLabel);
    companions::SetAnswer(host(), "RecordNameStore.5", c.replaces ? "true" : "false");
    companions::ClearCalls(host());
    if (c.remembered) Type(c.remembered);
    list.SetWidgetText(kEdit, TXString(c.fieldText));
    list.SetCurrentWidgetID(c.current);
    field.Commit(&list, c.enable, part);
    const std::vector<std::string> given = NamesGiven();
    if (c.given) {
      ASSERT_EQ(given.size(), 1u);
      EXPECT_NE(given[0].find(c.given), std::string::npos) << given[0];
      EXPECT_EQ(UniquePartName(part).GetStdString(), c.given);
      EXPECT_EQ(field.LastName().GetStdString(), c.given);
    } else {
      EXPECT_TRUE(given.empty());
    }
    EXPECT_EQ(field.Edited(), c.editLeft);
    field.Commit(&list, c.enable, part);  // a second commit has nothing to write
    EXPECT_EQ(NamesGiven().size(), given.size());
  }
}

TEST_F(PartNameFieldTest, WithoutTheNamingServiceAnEditIsDroppedAndNothingIsWritten) {
  list.SetObjectsShown(true);
  list.SetCurrentWidgetID(kEdit);
  Type("Shelf A");
  field.Refresh(&list, true, part);  // refresh commits
  EXPECT_FALSE(field.Edited());
  companions::Enable(host(), "PartNaming");
  EXPECT_TRUE(UniquePartName(part).IsEmpty());
}
