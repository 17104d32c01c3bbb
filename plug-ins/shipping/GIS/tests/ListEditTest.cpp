// The server-list editor's records over the servers list's
// entries: add, edit, delete and drag; every typed entry is taken.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "ESRI/ListEditDlg.h"
#include "ESRI/ServersList.h"

using namespace ESRI;
using ESRI::Data::CGISServersList;
using TDef = CGISServersList::SServerDef;
using TEditor = ESRI::UI::CDlgGenericListEdit<TDef>;

static std::unique_ptr<TEditor> Editor(const std::vector<TDef>& list, size_t selected) {
  return std::make_unique<TEditor>(
      list, selected, [](const TDef& d) { return d.url; },
      [](TDef& d, const TXString& text) {
        d.name = TXString();
        d.url = text;
      });
}

// The entry is not checked as an address: what it may open is the HTTP
// client's concern.
TEST(ListEditTest, AnyTypedEntryIsAddedOrEdited) {
  auto editor = Editor({{TXString("One"), TXString("https://one.example/arcgis")}}, 0);
  for (const char* text : {"file:///etc/passwd", "server.example/arcgis", "https://"}) {
    ASSERT_TRUE(editor->Add(TXString(text))) << text;
    EXPECT_TRUE(editor->Records().back().url == TXString(text)) << text;
    EXPECT_EQ(editor->Selected(), editor->Records().size() - 1) << text;
  }
  ASSERT_EQ(editor->Records().size(), 4u);
  EXPECT_TRUE(editor->Records()[0].name == TXString("One"));
  EXPECT_TRUE(editor->Records()[1].name.IsEmpty());
  ASSERT_TRUE(editor->Edit(TXString("ftp://x.example")));
  EXPECT_TRUE(editor->Records()[3].url == TXString("ftp://x.example"));
  EXPECT_EQ(editor->Records().size(), 4u);
}

TEST(ListEditTest, TheTextIndexKeepsTheFirstOfEqualTextsIgnoringCase) {
  auto editor = Editor({{TXString(), TXString("https://a.example")}, {TXString(), TXString("https://B.example")},
                        {TXString(), TXString("https://A.EXAMPLE")}},
                       TEditor::kNone);
  EXPECT_EQ(editor->IndexOf(TXString("https://a.example")), 0u);
  EXPECT_EQ(editor->IndexOf(TXString("https://b.example")), 1u);
  EXPECT_EQ(editor->IndexOf(TXString("https://c.example")), TEditor::kNone);
  EXPECT_FALSE(editor->Edit(TXString("https://c.example")));  // nothing selected
  EXPECT_FALSE(editor->Delete());
}

TEST(ListEditTest, DeleteAndDragKeepTheSelectionOnARecord) {
  auto editor = Editor({{TXString(), TXString("https://a.example")}, {TXString(), TXString("https://b.example")},
                        {TXString(), TXString("https://c.example")}},
                       2);
  ASSERT_TRUE(editor->Move(2, 0));
  EXPECT_EQ(editor->Selected(), 0u);
  EXPECT_EQ(editor->IndexOf(TXString("https://c.example")), 0u);
  EXPECT_EQ(editor->IndexOf(TXString("https://a.example")), 1u);
  EXPECT_FALSE(editor->Move(0, 3));
  ASSERT_TRUE(editor->Move(0, 2));
  ASSERT_TRUE(editor->Delete());  // the last row: the selection moves up
  EXPECT_EQ(editor->Selected(), 1u);
  ASSERT_TRUE(editor->Delete());
  ASSERT_TRUE(editor->Delete());
  EXPECT_TRUE(editor->Records().empty());
  EXPECT_EQ(editor->Selected(), TEditor::kNone);
  EXPECT_EQ(editor->IndexOf(TXString("https://a.example")), TEditor::kNone);
}

// The rows' texts after the host moved one or several rows: the records
// follow them; equal texts keep their records' old order, so a record with
// its own name survives; anything but a rearrangement changes nothing.
TEST(ListEditTest, RecordsFollowTheRowsTheHostReordered) {
  const std::vector<TDef> four = {{TXString("a"), TXString("https://a.example")},
                                  {TXString("b1"), TXString("https://b.example")},
                                  {TXString("b2"), TXString("https://B.example")},
                                  {TXString("d"), TXString("https://d.example")}};
  struct SCase {
    std::vector<const char*> rows;
    bool moved;
    std::vector<const char*> names;  // the records' names afterwards
  } const cases[] = {
      {{"https://b.example", "https://a.example", "https://B.example", "https://d.example"}, true, {"b1", "a", "b2", "d"}},
      // two rows dragged to the end at once
      {{"https://B.example", "https://d.example", "https://a.example", "https://b.example"}, true, {"b1", "d", "a", "b2"}},
      {{"https://d.example", "https://b.example", "https://b.example", "https://a.example"}, true, {"d", "b1", "b2", "a"}},
      {{"https://a.example", "https://a.example", "https://b.example", "https://d.example"}, false, {"a", "b1", "b2", "d"}},
      {{"https://a.example", "https://b.example", "https://b.example"}, false, {"a", "b1", "b2", "d"}},
      {{"https://x.example", "https://a.example", "https://b.example", "https://b.example"}, false, {"a", "b1", "b2", "d"}},
  };
  for (const SCase& c : cases) {
    auto editor = Editor(four, 1);
    std::vector<TXString> rows;
    for (const char* r : c.rows) rows.emplace_back(r);
    EXPECT_EQ(editor->ReorderFromRows(rows), c.moved) << c.rows.front();
    std::vector<std::string> names;
    for (const TDef& d : editor->Records()) names.push_back(d.name.GetStdString());
    EXPECT_EQ(names, std::vector<std::string>(c.names.begin(), c.names.end())) << c.rows.front();
    if (c.moved) EXPECT_EQ(editor->IndexOf(TXString("https://d.example")), size_t(std::find(c.rows.begin(), c.rows.end(), std::string("https://d.example")) - c.rows.begin()));
  }
}

// ---------------------------------------------------------------------------
// The editor's dialog, run by the host's scripted user: a prompt adds a
// record, the delete question removes one, a dragged row moves its record;
// a text the check refuses changes nothing.

#include "GISTest.h"
#include "ESRI/ListEditDlg.h"

namespace {

class ListEditDialogTest : public gistest::GISTest {
 protected:
  using TDialog = ESRI::UI::CDlgGenericListEdit<TDef>;
  static std::vector<TDef> Four() {
    return {{TXString(), TXString("https://one.example")}, {TXString(), TXString("https://two.example")},
            {TXString(), TXString("https://three.example")}, {TXString(), TXString("https://four.example")}};
  }
  static std::function<TXString(const TDef&)> ToText() {
    return [](const TDef& d) { return d.url; };
  }
  static std::function<void(TDef&, const TXString&)> ToItem() {
    return [](TDef& d, const TXString& text) {
      d.name = TXString();
      d.url = text;
    };
  }
  static void Texts(TDialog& dialog) {
    dialog.SetTexts(TXString("Servers"), TXString("Add"), TXString("Edit"), TXString("OK"), TXString("Cancel"),
                    TXString("#"), TXString("Address"), TXString("Add..."), TXString("Edit..."), TXString("Delete"),
                    TXString("Address:"), TXString("Address:"), TXString("Delete"), TXString("Delete it?"));
    dialog.SetHelpTexts(TXString("OK help"), TXString("Cancel help"), TXString("List help"), TXString("Add help"),
                        TXString("Edit help"), TXString("Delete help"));
  }
  static std::vector<std::string> Urls(const std::vector<TDef>& list) {
    std::vector<std::string> out;
    for (const TDef& d : list) out.push_back(d.url.GetStdString());
    return out;
  }
};

TEST_F(ListEditDialogTest, AddDeleteAndDragThroughTheDialog) {
  std::vector<TDef> list = Four();
  {
    TDialog dialog(list, size_t(-1), ToText(), ToItem());
    Texts(dialog);
    Script("click 5; ok");
    Script("set 5 https://five.example; ok");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ManageArcGISURLList")), 1);
    dialog.GetItems(list);
    EXPECT_EQ(dialog.GetSelectedIndex(), 4u);
    // The list: settings 934 off, 1075 and 1093 on, the number column of
    // kind 6 with its setting 997 off; it follows every edge of the dialog,
    // the buttons the left and bottom ones; every control has its help.
    const ydhost::UIDialog* shown = nullptr;
    for (const auto& d : UI().Dialogs())
      if (const ydhost::UIControl* c = d->Find(4); c && c->list) shown = d.get();
    ASSERT_NE(shown, nullptr);
    const ydhost::UIControl* rows = shown->Find(4);
    ASSERT_TRUE(rows && rows->list);
    auto flag = [&](int32_t key) { return rows->list->flags.count(key) ? rows->list->flags.at(key) : -1; };
    EXPECT_EQ(flag(934), 0);
    EXPECT_EQ(flag(1075), 1);
    EXPECT_EQ(flag(1093), 1);
    ASSERT_FALSE(rows->list->columns.empty());
    const auto& number = rows->list->columns[0].values;
    EXPECT_EQ(number.count(931) ? number.at(931) : 0, 6);
    EXPECT_EQ(number.count(997) ? number.at(997) : -1, 0);
    EXPECT_TRUE(rows->bindings[0] && rows->bindings[1] && rows->bindings[2] && rows->bindings[3]);
    for (int32_t id : {5, 6, 7}) {
      const ydhost::UIControl* button = shown->Find(id);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->bindings[0] && !button->bindings[1] && !button->bindings[2] && button->bindings[3]) << id;
    }
    const std::pair<int32_t, const char16_t*> help[] = {
        {1, u"OK help"}, {2, u"Cancel help"}, {4, u"List help"}, {5, u"Add help"}, {6, u"Edit help"}, {7, u"Delete help"}};
    for (const auto& [id, text] : help) {
      const ydhost::UIControl* c = shown->Find(id);
      ASSERT_NE(c, nullptr) << id;
      EXPECT_EQ(c->help, std::u16string(text)) << id;
    }
  }
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4].url.GetStdString(), "https://five.example");
  {
    // The third row dragged to the top, then the second deleted.
    TDialog dialog(list, 0, ToText(), ToItem());
    Texts(dialog);
    Script("lbdrag 4 2 0; lbselect 4 1; click 7; ok");
    UI().QueueAnswer(1);
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ManageArcGISURLList")), 1);
    dialog.GetItems(list);
    EXPECT_EQ(dialog.GetSelectedIndex(), size_t(-1));
  }
  EXPECT_EQ(Urls(list), (std::vector<std::string>{"https://three.example", "https://two.example",
                                                  "https://four.example", "https://five.example"}));
  ExpectNoViolations();
}

TEST_F(ListEditDialogTest, TypedEntriesAreKeptAsTheyAreAndCancelKeepsTheList) {
  std::vector<TDef> list = Four();
  {
    TDialog dialog(list, 1, ToText(), ToItem());
    Texts(dialog);
    const size_t alerts = UI().Alerts().size();
    // An edit and an addition that are no web addresses: both are kept, and
    // no alert is shown.
    Script("click 6; click 5; ok");
    Script("set 5 ftp://x.example; ok");
    Script("set 5 server.example/arcgis; ok");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("ManageArcGISURLList")), 1);
    dialog.GetItems(list);
    EXPECT_EQ(UI().Alerts().size(), alerts);
  }
  EXPECT_EQ(Urls(list), (std::vector<std::string>{"https://one.example", "ftp://x.example", "https://three.example",
                                                  "https://four.example", "server.example/arcgis"}));
  const std::vector<TDef> before = list;
  TDialog dialog(list, 0, ToText(), ToItem());
  Texts(dialog);
  Script("click 7; cancel");
  UI().QueueAnswer(1);
  EXPECT_EQ(dialog.RunDialogLayout(TXString("ManageArcGISURLList")), 2);
  EXPECT_EQ(Urls(list), Urls(before));
  ExpectNoViolations();
}

}  // namespace
