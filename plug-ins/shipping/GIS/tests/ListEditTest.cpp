// The server-list editor's records over the servers list's
// entries: add, edit, delete and drag, http and https addresses only.
#include <gtest/gtest.h>

#include "ESRI/ListEdit.h"
#include "ESRI/ServersList.h"

using namespace ESRI;
using ESRI::Data::CGISServersList;
using TDef = CGISServersList::SServerDef;

static CListEditRecords<TDef> Editor(const std::vector<TDef>& list, size_t selected) {
  return CListEditRecords<TDef>(
      list, selected, [](const TDef& d) { return d.url; },
      [](TDef& d, const TXString& text) {
        d.name = TXString();
        d.url = text;
      },
      [](const TXString& text) { return CGISServersList::IsWebAddress(text); });
}

TEST(ListEditTest, OnlyWebAddressesAreAddedOrEdited) {
  auto editor = Editor({{TXString("One"), TXString("https://one.example/arcgis")}}, 0);
  EXPECT_FALSE(editor.Add(TXString("file:///etc/passwd")));
  EXPECT_FALSE(editor.Add(TXString("javascript:alert(1)")));
  EXPECT_FALSE(editor.Add(TXString("https://")));
  EXPECT_FALSE(editor.Edit(TXString("ftp://x.example")));
  ASSERT_EQ(editor.Records().size(), 1u);
  EXPECT_TRUE(editor.Records()[0].url == TXString("https://one.example/arcgis"));
  EXPECT_TRUE(editor.Records()[0].name == TXString("One"));

  ASSERT_TRUE(editor.Add(TXString("http://two.example/arcgis")));
  EXPECT_EQ(editor.Selected(), 1u);
  EXPECT_TRUE(editor.Records()[1].name.IsEmpty());
  ASSERT_TRUE(editor.Edit(TXString("HTTPS://two.example/arcgis")));
  EXPECT_TRUE(editor.Records()[1].url == TXString("HTTPS://two.example/arcgis"));
}

TEST(ListEditTest, TheTextIndexKeepsTheFirstOfEqualTextsIgnoringCase) {
  auto editor = Editor({{TXString(), TXString("https://a.example")}, {TXString(), TXString("https://B.example")},
                        {TXString(), TXString("https://A.EXAMPLE")}},
                       CListEditRecords<TDef>::kNone);
  EXPECT_EQ(editor.IndexOf(TXString("https://a.example")), 0u);
  EXPECT_EQ(editor.IndexOf(TXString("https://b.example")), 1u);
  EXPECT_EQ(editor.IndexOf(TXString("https://c.example")), CListEditRecords<TDef>::kNone);
  EXPECT_FALSE(editor.Edit(TXString("https://c.example")));  // nothing selected
  EXPECT_FALSE(editor.Delete());
}

TEST(ListEditTest, DeleteAndDragKeepTheSelectionOnARecord) {
  auto editor = Editor({{TXString(), TXString("https://a.example")}, {TXString(), TXString("https://b.example")},
                        {TXString(), TXString("https://c.example")}},
                       2);
  ASSERT_TRUE(editor.Move(2, 0));
  EXPECT_EQ(editor.Selected(), 0u);
  EXPECT_EQ(editor.IndexOf(TXString("https://c.example")), 0u);
  EXPECT_EQ(editor.IndexOf(TXString("https://a.example")), 1u);
  EXPECT_FALSE(editor.Move(0, 3));
  ASSERT_TRUE(editor.Move(0, 2));
  ASSERT_TRUE(editor.Delete());  // the last row: the selection moves up
  EXPECT_EQ(editor.Selected(), 1u);
  ASSERT_TRUE(editor.Delete());
  ASSERT_TRUE(editor.Delete());
  EXPECT_TRUE(editor.Records().empty());
  EXPECT_EQ(editor.Selected(), CListEditRecords<TDef>::kNone);
  EXPECT_EQ(editor.IndexOf(TXString("https://a.example")), CListEditRecords<TDef>::kNone);
}
