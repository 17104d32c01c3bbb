// Resource pop-up entries: a library list, text lines and document
// resources; the library entry imported only when chosen; the overflow
// reported once.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfilepath.h"
#include "kx/kxpsarray.h"
#include "kx/kxrespopups.h"
#include "kx/kxstringfiles.h"
#include "ydhost/Document.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

class KXResPopupsTest : public KXTest {
 protected:
  void SetUp() override {
    ydhost::Document library;
    for (const char16_t* n : {u"Oak", u"Brick"}) library.NewResource(66, n);
    fs::create_directories(Standard(105, false));
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(105, false) / "Hatches.ydl", library, error)) << error;
  }
};

TEST_F(KXResPopupsTest, LibraryEntriesAreFoundByNameAndImportedOnlyOnce) {
  auto popup = std::make_unique<zubehoer_popup_info>();
  popup->build_list(66, 105, TXString());
  ASSERT_TRUE(popup->has_list());
  EXPECT_EQ(popup->list_count, 3);  // "-" (the document has no hatch), Oak, Brick
  popup->add_text(TXString("Brick"));  // a text line of that name is not an entry
  for (int32_t i = 1; i <= popup->list_count; ++i) popup->add_list_entry(i);
  const int32_t brick = popup->find_entry(TXString("Brick"));
  EXPECT_EQ(brick, 4);
  TXString text;
  popup->entry_text(1, text);
  EXPECT_TRUE(text.IsEmpty());
  popup->entry_text(brick, text);
  EXPECT_EQ(Utf8(text), "Brick");
  EXPECT_EQ(popup->find_entry(TXString("Slate")), -1);

  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brick")), nullptr);
  KDObjectHandle imported = popup->import_entry(brick);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Brick")), imported);
  EXPECT_EQ(popup->import_entry(brick), imported);  // present: nothing more
  EXPECT_EQ(popup->import_entry(1), nullptr);       // a text line
  int32_t index = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Brick"), index));
  popup->add_resource(TXString("Brick"), index);
  EXPECT_EQ(popup->item_at(4)->kind, 3);

  // Cleared items are reused with their old texts until overwritten.
  popup->clear();
  zubehoer_popup_item* again = popup->add_item();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Utf8(again->text), "Brick");
  EXPECT_EQ(again->kind, 0);
  popup->free();
  EXPECT_FALSE(popup->has_list());
  EXPECT_EQ(popup->count(), 0);
}

// Library names are decorated with their folder's display name: looked up
// once and cached, not looked up once the cache is full.
TEST_F(KXResPopupsTest, FolderNamesAreCachedOnlyWhenFound) {
  kx_resource_popup_info info;
  TXString name;
  info.folder_name(105, name);
  kx_file_path folder;
  ASSERT_FALSE(folder.get_from_standard_folder(gHostCallBack, 1, -1, 105).failed());
  TXString last;
  folder.get_file_name(last);
  ASSERT_FALSE(last.IsEmpty());
  EXPECT_EQ(Utf8(name), Utf8(last));
  EXPECT_EQ(info.cached_count, 1);
  info.folder_name(105, name);
  EXPECT_EQ(info.cached_count, 1);
  EXPECT_EQ(Utf8(name), Utf8(last));
  info.folder_name(-3, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(info.cached_count, 1);

  kx_resource_choice choice;
  choice.name = TXString("Oak");
  choice.set_bit2(true);
  choice.folder = 105;
  info.set_choice(choice);
  kx_resource_choice back;
  info.get_choice(back);
  EXPECT_EQ(Utf8(back.name), "Oak");
  EXPECT_TRUE(back.bit2());
  EXPECT_FALSE(back.bit1());
  EXPECT_EQ(back.folder, 105);

  info.reset();
  EXPECT_EQ(info.cached_count, 0);
  info.get_choice(back);
  EXPECT_TRUE(back.name.IsEmpty());
  EXPECT_EQ(back.bits, 0);
  EXPECT_EQ(back.folder, -1);
  for (int16_t i = 0; i < kKXResourceFolderCache; ++i) info.folder_codes[size_t(i)] = 5000 + i;
  info.cached_count = kKXResourceFolderCache;
  info.folder_name(105, name);  // full: not looked up
  EXPECT_TRUE(name.IsEmpty());

  // A reset pop-up starts with fresh items; a clear one reuses them.
  zubehoer_popup_info popup;
  popup.add_text(TXString("Old"));
  popup.clear();
  EXPECT_EQ(Utf8(popup.add_item()->text), "Old");
  popup.reset();
  EXPECT_TRUE(popup.add_item()->text.IsEmpty());
}

TEST_F(KXResPopupsTest, TheOverflowIsShownOnceAndFurtherEntriesAreDropped) {
  auto popup = std::make_unique<zubehoer_popup_info>();
  for (int i = 0; i < kKXPopupItems; ++i) ASSERT_NE(popup->add_item(), nullptr);
  EXPECT_EQ(popup->add_item(), nullptr);
  EXPECT_EQ(popup->add_item(), nullptr);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Utf8(TXString(Alerts()[0].texts.at(0).c_str())).find("5000"), std::string::npos);
  EXPECT_EQ(popup->count(), kKXPopupItems);
  // An empty list is not kept: the document alone, which has no hatch.
  popup->build_list(66, 0, TXString());
  EXPECT_FALSE(popup->has_list());

  kx_resource_choice choice;
  EXPECT_FALSE(choice.is_chosen());
  choice.set_bit1(true);
  EXPECT_FALSE(choice.is_chosen());
  choice.set_bit2(true);
  EXPECT_TRUE(choice.is_chosen());
  // Bits 1 and 2 are bit numbers: values 2 and 4 of the option word.
  EXPECT_EQ(choice.bits, 6);
  choice.set_bit1(false);
  EXPECT_EQ(choice.bits, 4);
  EXPECT_FALSE(choice.is_chosen());
  choice.bits = 1 | 2;
  EXPECT_TRUE(choice.bit1());
  EXPECT_FALSE(choice.bit2());
  EXPECT_FALSE(choice.is_chosen());
  choice.name = TXString("Brick");
  EXPECT_TRUE(choice.is_chosen());
  choice.reset();
  EXPECT_EQ(choice.bits, 0);
  EXPECT_EQ(choice.folder, -1);
  TXString shown;
  kx_resource_display_name(TXString(), shown);
  EXPECT_EQ(Utf8(shown), "???");
}

TEST_F(KXResPopupsTest, HostLabelsComeFromTheHostsFilesOrNameWhatIsMissing) {
  TXString text, expected;
  kx_host_string(12, text);
  kx_string_not_found_text(TXString("Unknown"), TXString("12"), expected);
  EXPECT_EQ(Utf8(text), Utf8(expected));
  EXPECT_FALSE(text.IsEmpty());
  kx_host_string(7, text);
  EXPECT_FALSE(text.IsEmpty());
  kx_host_string(-1, text);
  kx_string_not_found_text(TXString("Unknown"), TXString("-1"), expected);
  EXPECT_EQ(Utf8(text), Utf8(expected));
}

}  // namespace
}  // namespace kxtest

#include "HostRoutines.h"
#include "kx/kxaccessories.h"
#include "kx/kxlmdialog.h"
#include "kx/kxobjattr14.h"

namespace kxtest {
namespace {

TEST_F(KXResPopupsTest, ADialogDeletesOnlyTheResourcesItBroughtInThatNothingUses) {
  ydhost::Document& doc = host.Doc();
  doc.NewResource(66, u"Old");
  {
    kx_lm_dlg d;
    kxerror error;
    zubehoerliste before, after;
    before.collect_from_current_document(error, 66);
    doc.NewResource(66, u"Temp");
    doc.NewResource(66, u"Used");
    after.collect_from_current_document(error, 66);
    ASSERT_TRUE(error.is_ok());
    d.add_new_resources(after, before);
    EXPECT_EQ(d.temporary_resource_count(), 2);
    kx_ps found;
    EXPECT_GE(d.find_temporary_resource(66, TXString("Temp"), found), 0);
    EXPECT_TRUE(found.m_name.Equal(TXString("Temp")));  // the entry's copy
    EXPECT_EQ(found.m_kind, 66);
    EXPECT_EQ(d.find_temporary_resource(66, TXString("Old"), found), -1);
    EXPECT_TRUE(found.m_name.IsEmpty());  // reset when nothing matches
    EXPECT_EQ(found.m_kind, 0);
    EXPECT_GE(d.find_temporary_resource(66, TXString("Temp"), found), 0);
    EXPECT_EQ(d.find_temporary_resource(120, TXString("Temp"), found), -1);  // same name, other type
    EXPECT_TRUE(found.m_name.IsEmpty());
    d.add_temporary_resource(66, TXString("Temp"));  // once per name and type
    d.add_temporary_resource(120, TXString("Temp"));
    d.add_temporary_resource(66, TXString());
    EXPECT_EQ(d.temporary_resource_count(), 3);
    d.remove_temporary_resource(120, TXString("Temp"));
    EXPECT_EQ(d.temporary_resource_count(), 2);
    // A rectangle of the drawing filled with "Used".
    WorldRect r;
    r.left = 0, r.top = 10, r.right = 10, r.bottom = 0;
    KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, r);
    ASSERT_NE(rect, nullptr);
    int32_t index = 0;
    ASSERT_TRUE(gSDK->GetIndexByName(TXString("Used"), index));
    JD_SetFillPattern(gHostCallBack, rect, -index);
    musterkram14 fill;
    fill.init_used();
    const bool own = true;
    fill.read(gHostCallBack, rect, &own);
    EXPECT_EQ(fill.fuellart, musterkram14::kHatch);
    EXPECT_EQ(Utf8(fill.schraffurname), "Used");
  }
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Temp")), nullptr);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Used")), nullptr);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Old")), nullptr);
}


// The resource-manager content of a dialog item: the document's symbols
// and a library folder's, without what the accept operation refuses; a
// selection named like the default is none; a library symbol comes in only
// when asked.
class TaggedContent : public kx_resource_manager_utils {
 public:
  bool accept_content(KDObjectHandle h) override {
    TXString name;
    if (h) gSDK->GetObjectName(h, name);
    return h && !name.Equal(TXString("Hidden"));
  }
};

TEST_F(KXResPopupsTest, AResourceContentListsWhatItAcceptsAndBringsInOnlyWhenAsked) {
  ydhost::Document library;
  library.NewResource(16, u"Library stair");
  library.NewResource(16, u"Library rail");
  fs::create_directories(Standard(105, false));
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(105, false) / "Stairs.ydl", library, error)) << error;
  gSDK->CreateSymbolDefinition(TXString("Own stair"));
  gSDK->CreateSymbolDefinition(TXString("Hidden"));

  TaggedContent c;
  kxerror err;
  c.init_content(err, 0, 16, TXString(), TXString("<none>"), 105, TXString());
  ASSERT_FALSE(err.failed());
  ASSERT_NE(c.content(), nullptr);
  std::vector<std::string> names;
  for (int32_t i = 0; i < c.content()->GetItemCount(); ++i) {
    TXString n;
    c.content()->GetItemName(n, i);
    names.push_back(n.GetStdString());
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "Own stair"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Library stair"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Hidden"), names.end());

  TXString name;
  KDObjectHandle h = nullptr;
  ASSERT_TRUE(c.content()->SelectItem(TXString("Own stair")));
  c.selected_resource(false, name, h);
  EXPECT_EQ(name.GetStdString(), "Own stair");
  EXPECT_EQ(h, gSDK->GetNamedObject(TXString("Own stair")));
  // A library entry: named but not brought in, then brought in.
  ASSERT_TRUE(c.content()->SelectItem(TXString("Library stair")));
  c.selected_resource(false, name, h);
  EXPECT_EQ(name.GetStdString(), "Library stair");
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Library stair")), nullptr);
  c.selected_resource2(false, name, h);
  EXPECT_EQ(h, nullptr);
  c.selected_resource(true, name, h);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(name.GetStdString(), "Library stair");
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Library stair")), h);
  // A second set-up keeps the content and only takes the new default name.
  Yardlow::IResourceManagerContent* first = c.content();
  c.init_content(err, 0, 16, TXString(), TXString("Library rail"), 105, TXString());
  EXPECT_EQ(c.content(), first);
  // The default name chosen and not in the document: no selection.
  ASSERT_TRUE(c.content()->SelectItem(TXString("Library rail")));
  c.selected_resource(false, name, h);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(c.reset_content(), -1);
  EXPECT_EQ(c.content(), nullptr);
  c.selected_resource(true, name, h);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(h, nullptr);
}


// Showing the content in a zero-based item binds it to that item's control
// (one higher) of the dialog the value names; refreshes reach that binding.
// Without a content, or before an item is known, nothing reaches the host.
TEST_F(KXResPopupsTest, AShownContentIsBoundToItsItemAndRefreshedThere) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  auto listed = [&] {
    out.str("");
    EXPECT_EQ(session.RunLine("resource-content"), 0);
    return out.str();
  };
  kx_resource_manager_utils c;
  c.show_content(2, 7);  // no content yet
  c.update_content(7, 0);
  EXPECT_FALSE(c.is_shown());
  EXPECT_EQ(listed(), "");
  kxerror err;
  c.init_content(err, 0, 16, TXString(), TXString("Pick"), 0, TXString());
  ASSERT_FALSE(err.failed());
  c.update_content(7, 0);  // not shown anywhere: no item
  c.show_content(-1, 7);
  EXPECT_FALSE(c.is_shown());
  EXPECT_EQ(listed(), "");
  c.show_content(2, 7);
  EXPECT_TRUE(c.is_shown());
  EXPECT_EQ(c.item(), 2);
  c.update_content(7, 1);
  c.update_content2(7, 2);
  const std::string text = listed();
  EXPECT_NE(text.find("dialog 7 control 3: \"Pick\""), std::string::npos) << text;
  EXPECT_NE(text.find("shown, refreshed 2"), std::string::npos) << text;
  // A refresh of another dialog counts nowhere.
  c.update_content(8, 0);
  EXPECT_NE(listed().find("shown, refreshed 2"), std::string::npos);
}

// Attaching binds the content to the dialog's own item (not one higher),
// readied for that item with the value given, and leaves what is shown to
// show_content; without a dialog, a content or a positive item nothing
// reaches the host.
TEST_F(KXResPopupsTest, AnAttachedContentIsReadiedForItsItemAndBoundToTheDialog) {
  struct Dialog7 : kx_lm_dlg {
    Dialog7() { m_dialog_id = 7; }
  } dialog;
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  auto listed = [&] {
    out.str("");
    EXPECT_EQ(session.RunLine("resource-content"), 0);
    return out.str();
  };
  kx_resource_manager_utils c;
  c.attach_content(&dialog, 3, 5);  // no content yet
  EXPECT_EQ(listed(), "");
  kxerror err;
  c.init_content(err, 0, 16, TXString(), TXString("Pick"), 0, TXString());
  ASSERT_FALSE(err.failed());
  c.attach_content(nullptr, 3, 5);
  c.attach_content(&dialog, 0, 5);
  c.attach_content(&dialog, -2, 5);
  EXPECT_EQ(listed(), "");
  EXPECT_FALSE(c.is_shown());
  c.attach_content(&dialog, 3, 5);
  const std::string text = listed();
  EXPECT_NE(text.find("dialog 7 control 3: \"Pick\""), std::string::npos) << text;
  EXPECT_NE(text.find("attached for item 3 with 5, 5"), std::string::npos) << text;
  EXPECT_EQ(text.find("shown, refreshed"), std::string::npos) << text;  // bound, not shown by the host
  // Binding neither shows the content nor gives it an item to refresh.
  EXPECT_FALSE(c.is_shown());
  EXPECT_EQ(c.item(), -1);
  c.update_content(7, 0);
  EXPECT_EQ(listed().find("refreshed"), std::string::npos);
}

}  // namespace
}  // namespace kxtest
