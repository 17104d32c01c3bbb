// The accessories of a settings text: the resources its attributes name go
// as carrier symbols into the settings file's folder when it is written and
// come back from the resources of that folder into a document that lacks
// them when it is read.
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXNamedAttributes.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxaccessories.h"
#include "kx/kxattr14io.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxhoststate.h"
#include "kx/kxklassenkram.h"
#include "kx/kxpreffiles.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/LibraryFiles.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

using Attributes = Named;

class KXSettingsAccessoriesTest : public KXTest {
 protected:
  fs::path File() { return Pref(0) / "Railings" / "table.txt"; }
  fs::path Folder() { return Pref(0) / "Railings"; }
  // The library file the host writes for a carrier exported into the folder.
  fs::path Carrier(const char* name = "KX_dummysym123") { return Folder() / name; }
  ObjectId Resource(int16_t type, const char16_t* name) { return host.Doc().NewResource(type, name).id; }
  bool Has(const char* name) { return gSDK->GetNamedObject(TXString(name)) != nullptr; }
  // The class names a table written to a settings text lists for these
  // class attributes.
  std::vector<std::string> ListedClasses(const std::vector<klassenkram14>& written) {
    kx_file_id f;
    EXPECT_TRUE(kx_open_pref_file_write(gHostCallBack, 1, "table", &f).is_ok());
    ft12 t;
    t.prepare_for_text_write(&f);
    ft12_io io;
    kxerror e;
    for (klassenkram14 k : written) k.transfer(t, io, TXString("class"), e);
    f.close();
    EXPECT_TRUE(e.is_ok()) << Describe(e);
    std::vector<std::string> names;
    for (const TXString& n : t.accessory_names(7)) names.push_back(Utf8(n));
    return names;
  }
  void SetUp() override {
    host.Doc().NewClass(u"Posts");
    oak = Resource(97, u"Oak");
    cross = Resource(66, u"Cross");
    dashes = Resource(96, u"Dashes");
    a.name_resources(int32_t(dashes));
  }
  // Through the cursor into a table bound for the file, then the text.
  kxerror Save(Attributes& from, bool prepared = true) {
    kx_file_id f;
    kxerror e = kx_open_pref_file_write(gHostCallBack, 1, "table", &f);
    if (e.failed()) return e;
    ft12 t;
    if (prepared) t.prepare_for_text_write(&f);
    ft12_io io;
    from.walk(t, io, e);
    io.apply_counts(&t);
    if (e.is_ok()) t.write_settings_text(e, gHostCallBack, &f);
    f.close();
    return e;
  }
  kxerror Load(Attributes& into) {
    kx_file_id f;
    kxerror e = kx_open_pref_file_read(gHostCallBack, 1, "table", &f, false);
    if (e.failed()) return e;
    ft12 t;
    t.prepare_for_text_read(&f);
    t.read_settings_text(e, gHostCallBack, &f);
    f.close();
    if (e.failed()) return e;
    ft12_io io;
    io.set_read_mode();
    into.walk(t, io, e);
    return e;
  }
  // As in another document: the resources and the class are gone.
  void Forget() {
    for (ObjectId id : {oak, cross, dashes}) host.Doc().Delete(id);
    host.Doc().DeleteClass(host.Doc().ClassIndexOf(u"Posts"));
    ASSERT_FALSE(Has("Oak") || Has("Cross") || Has("Dashes"));
    ASSERT_EQ(host.Doc().ClassIndexOf(u"Posts"), 0);
  }

  ObjectId oak = 0, cross = 0, dashes = 0;
  Attributes a;
};

TEST_F(KXSettingsAccessoriesTest, TheResourcesOfASettingsTextComeBackIntoADocumentThatLacksThem) {
  ASSERT_TRUE(Save(a).is_ok());
  // The carriers stay out of the document; each went into the settings
  // location with what its objects use.
  EXPECT_FALSE(Has("KX_dummysym123"));
  EXPECT_FALSE(Has("KX_dummysymXX"));
  ydhost::Document library, classes;
  std::string error;
  ASSERT_TRUE(ydhost::LoadLibraryFile(Carrier(), library, error)) << error;
  EXPECT_TRUE(library.FindNamed(u"KX_dummysym123"));
  for (const char16_t* name : {u"Oak", u"Cross", u"Dashes"}) EXPECT_TRUE(library.FindNamed(name));
  ASSERT_TRUE(ydhost::LoadLibraryFile(Carrier("KX_dummysymXX"), classes, error)) << error;
  EXPECT_GT(classes.ClassIndexOf(u"Posts"), 0);
  EXPECT_FALSE(fs::exists(Folder() / "table.txt.zubehoer"));

  Forget();
  Attributes r;
  ASSERT_TRUE(Load(r).is_ok());
  for (const char* name : {"Oak", "Cross", "Dashes"}) EXPECT_TRUE(Has(name)) << name;
  EXPECT_GT(host.Doc().ClassIndexOf(u"Posts"), 0);
  EXPECT_FALSE(Has("KX_dummysym123"));
  EXPECT_FALSE(Has("KX_dummysymXX"));
  // The attributes read find the imported resources by their names.
  int32_t oakNow = 0, crossNow = 0, dashesNow = 0;
  gSDK->GetIndexByName(TXString("Oak"), oakNow);
  gSDK->GetIndexByName(TXString("Cross"), crossNow);
  gSDK->GetIndexByName(TXString("Dashes"), dashesNow);
  EXPECT_EQ(r.texture.mat[0], oakNow);
  EXPECT_EQ(r.pattern.muster, -crossNow);
  EXPECT_EQ(r.line.get_index(), dashesNow);
  EXPECT_EQ(Utf8(r.cls.get_name()), "Posts");
}

TEST_F(KXSettingsAccessoriesTest, ReadingImportsTheMissingResourcesOfTheWholeSettingsFolder) {
  ASSERT_TRUE(Save(a).is_ok());
  // Another library in the same folder, written by no table.
  const ObjectId stripes = Resource(66, u"Stripes");
  const ObjectId rail = host.Doc().NewResource(ydhost::kSymDefNode, u"Rail").id;
  // The symbol in a subfolder of it.
  kx_file_path folder;
  ASSERT_TRUE(get_subfolder_path(gHostCallBack, 1, &folder).is_ok());
  ASSERT_TRUE(kx_export_resource_to_file(gHostCallBack, ydhost::Document::HandleOf(stripes), folder, true));
  fs::create_directories(Folder() / "Extras");
  folder.append(TXString("Extras"));
  ASSERT_TRUE(kx_export_resource_to_file(gHostCallBack, ydhost::Document::HandleOf(rail), folder, true));
  ASSERT_TRUE(fs::exists(Folder() / "Stripes"));
  ASSERT_TRUE(fs::exists(Folder() / "Extras" / "Rail"));
  host.Doc().Delete(stripes);
  host.Doc().Delete(rail);
  ASSERT_FALSE(Has("Stripes") || Has("Rail"));
  Attributes r;
  ASSERT_TRUE(Load(r).is_ok());
  EXPECT_TRUE(Has("Stripes"));
  EXPECT_TRUE(Has("Rail"));
}

TEST_F(KXSettingsAccessoriesTest, TheImportOperationsBringTheMissingEntriesOfTheAccessoryLists) {
  ASSERT_TRUE(Save(a).is_ok());
  Forget();
  kx_zubehoer_satz lists;
  kxerror e;
  lists.collect_from_folder(e, 15, TXString("KX Extensions\\Railings"));
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ft12 t;
  t.import_accessory_list(e, lists.list(0));  // textures only
  EXPECT_TRUE(Has("Oak"));
  EXPECT_FALSE(Has("Cross") || Has("Dashes"));
  t.import_accessory_lists(e, lists);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  for (const char* name : {"Oak", "Cross", "Dashes"}) EXPECT_TRUE(Has(name)) << name;
  EXPECT_FALSE(Has("Oak-2"));
}

TEST_F(KXSettingsAccessoriesTest, ResourcesTheDocumentHasAreNotImportedAgain) {
  ASSERT_TRUE(Save(a).is_ok());
  const size_t before = host.Doc().ListOf(0, ydhost::ListKind::Resources).size();
  Attributes r;
  ASSERT_TRUE(Load(r).is_ok());
  EXPECT_EQ(host.Doc().ListOf(0, ydhost::ListKind::Resources).size(), before);
  EXPECT_FALSE(Has("Oak-2"));
  EXPECT_EQ(r.texture.mat[0], int32_t(oak));
}

TEST_F(KXSettingsAccessoriesTest, ATableWithoutResourcesExportsNoCarrier) {
  Attributes none;  // no class, texture none, no fill, solid line
  ASSERT_TRUE(Save(none).is_ok());
  EXPECT_FALSE(fs::exists(Carrier()));
  EXPECT_FALSE(fs::exists(Carrier("KX_dummysymXX")));
  EXPECT_FALSE(Has("KX_dummysym123"));
  // The settings text itself is there and reads.
  Attributes r;
  ASSERT_TRUE(Load(r).is_ok());
}

TEST_F(KXSettingsAccessoriesTest, OnlyATablePreparedForItsFileCarriesAccessories) {
  ASSERT_TRUE(Save(a, false).is_ok());
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(Carrier()));
}

TEST_F(KXSettingsAccessoriesTest, AnotherClassKindOrAClassTakenFromTheObjectListsNoClass) {
  std::vector<klassenkram14> written{a.cls};
  // Either mode takes the class from elsewhere: the active class (both
  // active bits), the object's class (both as-object bits).
  for (int32_t mode : {klassenkram14::kActiveChosen | klassenkram14::kActiveOffered,
                       klassenkram14::kAsObjectOffered | klassenkram14::kAsObjectChosen}) {
    written.push_back(a.cls);
    written.back().set_flags(a.cls.flags() | mode);
  }
  written.push_back(a.cls);
  written.back().set_kind(2);
  written.push_back(a.cls);
  written.back().set_flags(a.cls.flags() & ~klassenkram14::kUse);
  EXPECT_EQ(ListedClasses(written), std::vector<std::string>{"Posts"});
}

// A chosen bit alone is in neither mode: the class it names is listed.
TEST_F(KXSettingsAccessoriesTest, AChosenBitAloneStillListsItsClass) {
  for (int32_t bit : {klassenkram14::kActiveChosen, klassenkram14::kAsObjectChosen}) {
    klassenkram14 chosen = a.cls;
    chosen.set_flags(chosen.flags() | bit);
    EXPECT_EQ(ListedClasses({chosen}), std::vector<std::string>{"Posts"}) << bit;
  }
}

class KXProfileGroupSymbolsTest : public KXTest {
 protected:
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  KDObjectHandle Place(const char* symbol) { return JD_Routine107(gHostCallBack, TXString(symbol), WorldPt{}, 0); }
  std::vector<std::string> Placed() {
    std::vector<std::string> out;
    KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, pio);
    for (KDObjectHandle m = profile ? gSDK->GetFirstMemberObject(profile) : nullptr; m; m = gSDK->GetNextObject(m)) {
      if (gSDK->GetObjectType(m) != ydhost::kSymbolNode) continue;
      TXString name;
      gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
      out.push_back(Utf8(name));
    }
    return out;
  }
  void SetUp() override {
    for (const char16_t* name : {u"Post A", u"Post B", u"Rail C"}) host.Doc().NewResource(ydhost::kSymDefNode, name);
    pio = H(host.Doc().NewObject(ydhost::kParametricNode, host.Doc().State().activeLayer).id);
    KDObjectHandle profile = JD_CreateGroup(gHostCallBack);
    for (const char* s : {"Post A", "Post B"}) gSDK->AddObjectToContainer(Place(s), profile);
    ASSERT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, pio, profile));
    ASSERT_EQ(Placed(), (std::vector<std::string>{"Post A", "Post B"}));
  }
  KDObjectHandle pio = nullptr;
};

TEST_F(KXProfileGroupSymbolsTest, TheProfileGroupKeepsExactlyTheSymbolsTheStoredNamesName) {
  ft12 t(pio);
  t.add_resource_name(TXString("Post B"));
  t.add_resource_name(TXString("Rail C"));
  t.add_resource_name(TXString("Posts"));  // not a symbol: nothing placed
  kxerror e;
  t.sync_profile_group_symbols(e, pio);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Placed(), (std::vector<std::string>{"Post B", "Rail C"}));
  // Again: nothing changes.
  t.sync_profile_group_symbols(e, pio);
  EXPECT_EQ(Placed(), (std::vector<std::string>{"Post B", "Rail C"}));
}

TEST_F(KXProfileGroupSymbolsTest, AnInstanceNameBecomesItsDefinitionsName) {
  KDObjectHandle inner = Place("Rail C");
  gSDK->AddObjectToContainer(inner, pio);
  JD_SetObjectName(gHostCallBack, inner, TXString("left rail"));
  ft12 t(pio);
  TXString name("left rail");
  t.definition_name(name);
  EXPECT_EQ(Utf8(name), "Rail C");
  TXString other("Post A");  // a definition's own name stays
  t.definition_name(other);
  EXPECT_EQ(Utf8(other), "Post A");
}

TEST_F(KXProfileGroupSymbolsTest, AResourceNameReadBackNamesTheDefinitionOfAnInstance) {
  KDObjectHandle inner = Place("Rail C");
  gSDK->AddObjectToContainer(inner, pio);
  JD_SetObjectName(gHostCallBack, inner, TXString("left rail"));
  ft12 t(pio);
  kxerror e;
  ft12_io w;
  TXString name("left rail");
  w.transfer_resource_name(name, t, TXString(), false, e);
  w.apply_counts(&t);
  ft12_io r;
  r.set_read_mode();
  TXString back;
  r.transfer_resource_name(back, t, TXString(), false, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(back), "Rail C");
  // A table from settings text keeps the name as read and notes it.
  t.prepare_for_text_read(nullptr);
  ft12_io text;
  text.set_read_mode();
  text.transfer_resource_name(back, t, TXString(), false, e);
  EXPECT_EQ(Utf8(back), "left rail");
  ASSERT_EQ(t.accessory_names(6).size(), 1u);
  EXPECT_EQ(Utf8(t.accessory_names(6)[0]), "left rail");
}

}  // namespace
}  // namespace kxtest
