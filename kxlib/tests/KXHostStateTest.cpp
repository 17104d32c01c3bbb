// Host state: the language, the import bracket, code tables, class look-ups
// and the version text.
#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrrecords.h"
#include "kx/kxfont14.h"
#include "kx/kxhoststate.h"
#include "kx/kxplatform.h"
#include "ydhost/Document.h"
#include "ydhost/KxHostState.h"

namespace kxtest {
namespace {

std::string Text(const TXString& t) { return t.GetStdString(); }

// Adds nothing to KXTest; it groups the tests under one name. The language number is cached by the
// kx functions, so tests that change the host's language call kx_forget_language themselves.
class KXHostStateTest : public KXTest {};

// kx_detect_language reads the host's setting on each call, so the loop needs no reset between
// codes. Codes match by exact case: "ENG" gives 1, "eng" gives -1. kx_get_language keeps what it
// found, but only a known number.
TEST_F(KXHostStateTest, LanguageIsFoundOnceAndAskedAgainWhileUnknown) {
  ydhost::KxHostSettings& settings = ydhost::KxHostSettingsOf(host);
  struct Case {
    const char16_t* code;
    int32_t number;
  } cases[] = {{u"ENG", 1}, {u"DEU", 2}, {u"JPN", 7}, {u"ZHO", 10}, {u"POL", 11}, {u"eng", -1}, {u"XYZ", -1}};
  for (const Case& c : cases) {
    settings.language = c.code;
    EXPECT_EQ(kx_detect_language(), c.number);
  }
  settings.language = u"XYZ";
  // Drops any number already held; otherwise the unknown code XYZ would not be looked up here.
  kx_forget_language();
  EXPECT_EQ(kx_get_language(), -1);
  settings.language = u"JPN";  // asked again
  EXPECT_EQ(kx_get_language(), 7);
  EXPECT_TRUE(kx_is_japanese());
  EXPECT_TRUE(kx_is_japanese_or_chinese());
  EXPECT_FALSE(kx_is_chinese());
  settings.language = u"ZHO";  // kept once known
  EXPECT_EQ(kx_get_language(), 7);
  // The cached 7 would otherwise go on answering although the host now says ZHO.
  kx_forget_language();

  // This look-up goes from number to code and takes nothing from the host's current language.
  // Numbers without a code, such as 0 and 12, give a text containing the number instead of an
  // empty string.
  TXString code;
  kx_get_language_code(7, code);
  EXPECT_EQ(Text(code), "JPN");
  kx_get_language_code(1, code);
  EXPECT_EQ(Text(code), "ENG");
  kx_get_language_code(12, code);
  EXPECT_EQ(Text(code), "Unknown language 12");
  kx_get_language_code(0, code);
  EXPECT_EQ(Text(code), "Unknown language 0");
}

TEST_F(KXHostStateTest, DefaultFontFollowsTheHostsLanguage) {
  ydhost::KxHostSettings& settings = ydhost::KxHostSettingsOf(host);
  const struct {
    const char16_t* code;
    const char* font;
  } cases[] = {{u"ENG", "Arial"}, {u"JPN", "MS UI Gothic"}, {u"ZHO", "SimHei"}, {u"DEU", "Arial"}};
  for (const auto& c : cases) {
    settings.language = c.code;
    // Without this the language cached for the previous case could still decide the font.
    kx_forget_language();
    TXString font;
    kx_default_font_name(font);
    EXPECT_EQ(Text(font), c.font);
    // The faces of new text attributes, old and current records alike.
    schriftartkram14 face;
    face.init();
    EXPECT_EQ(Text(face.name), c.font);
    schriftartkram old;
    old.init();
    // The old record holds its name with the length in byte 0 and the characters after it: "Arial"
    // is 5 followed by five letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(old.name + 1), old.name[0]), c.font);
  }
  kx_forget_language();
}

TEST_F(KXHostStateTest, ImportsAreBracketed) {
  ydhost::KxHostSettings& settings = ydhost::KxHostSettingsOf(host);
  host.Doc().NewResource(66, u"Oak");
  int32_t count = 0;
  int32_t list = gSDK->BuildResourceList(66, 0, TXString(), count);
  ASSERT_EQ(count, 1);
  // Counts are compared with this starting value, so calls logged earlier do not matter.
  const size_t plain = host.Log().Count("ISDK::ImportResource");
  KDObjectHandle h = kx_import_resource_from_list(list, 1, 5, TXString("Oak"));
  EXPECT_EQ(h, gSDK->GetNamedObject(TXString("Oak")));
  EXPECT_EQ(host.Log().Count("ISDK::ImportResource"), plain + 1);
  // A begin is recorded as -1, an end as 1 for success and -1 for failure. The import leaves {-1,
  // 1}; the begin and the failed end below append {-1, -1}, so only the position tells the two
  // apart.
  EXPECT_EQ(settings.importBrackets, (std::vector<int16_t>{-1, 1}));
  EXPECT_TRUE(kx_begin_resource_import());
  kx_end_resource_import(false);
  EXPECT_EQ(settings.importBrackets, (std::vector<int16_t>{-1, 1, -1, -1}));
  gSDK->DeleteResourceList(list);
}

// A library entry whose name the document already holds: mode 0 keeps the
// document's resource, mode 1 imports a copy under a free name, mode 2 under
// the caller's name.
TEST_F(KXHostStateTest, NameConflictsOfAnImportFollowTheMode) {
  const fs::path folder = Standard(103, false) / "KX Components";
  fs::create_directories(folder);
  // Each library line is the resource type, a tab and the name; 66 is the type the list is built
  // for below.
  Write(folder / "hatches.txt", "66\tOak\n");
  const struct {
    int32_t mode;
    const char* name;
    bool existing;
    const char* imported;
    bool replaced;  // the document's Oak took the entry's content
  } cases[] = {{0, "", true, "Oak", true}, {1, "", true, "Oak", false}, {2, "Birch", false, "Birch", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    host.Doc().NewResource(66, u"Oak");
    KDObjectHandle oak = gSDK->GetNamedObject(TXString("Oak"));
    ASSERT_NE(oak, nullptr);
    // Something of the document's own on its Oak: a replaced Oak loses it.
    ydhost::Object& own = host.Doc().NewObject(ydhost::kLocusNode);
    // The new object has to leave the list it was created in before it can hang on the Oak's
    // auxiliary list.
    host.Doc().Unlink(own.id);
    host.Doc().LinkAtEnd(own.id, ydhost::Document::IdOf(oak), ydhost::ListKind::Aux);
    // The id is kept because the import may delete the object; looking it up afterwards then gives
    // null, where a reference would dangle.
    const ydhost::ObjectId ownId = own.id;
    int32_t count = 0;
    // The document's Oak, "-", then the library's Oak, which is imported.
    const int32_t list = gSDK->BuildResourceList(66, 103, TXString("KX Components"), count);
    ASSERT_EQ(count, 3);
    KDObjectHandle h = kx_import_resource_from_list(list, 3, c.mode, TXString(c.name));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h == oak, c.existing);
    TXString name;
    gSDK->GetObjectName(h, name);
    if (*c.imported) EXPECT_EQ(Text(name), c.imported);
    if (!c.existing) EXPECT_NE(Text(name), "Oak");
    EXPECT_EQ(host.Doc().Find(ownId) == nullptr, c.replaced);
    gSDK->DeleteResourceList(list);
    // In modes 0 and 1 h is the Oak itself, which must not be deleted twice. Deleting the Oak as
    // well lets the next case start with a single one.
    if (h != oak) gSDK->DeleteObject(h, false);
    gSDK->DeleteObject(oak, false);
  }
}

TEST_F(KXHostStateTest, CodeTablesAndFillKinds) {
  int16_t codes[40] = {};
  int16_t count = -1;
  kx_get_code_list(5, codes, count);
  EXPECT_EQ(count, 5);
  // The sixth element is still 0 from the initialisation, which shows that nothing is written past
  // the five codes asked for.
  EXPECT_EQ(std::vector<int16_t>(codes, codes + 6), (std::vector<int16_t>{3, 4, 5, 6, 7, 0}));
  kx_get_code_list(40, codes, count);
  EXPECT_EQ(count, 22);
  EXPECT_EQ(codes[21], 33);
  // The full list carries on after the 22 codes of the shorter one: 33 at index 21 is followed by
  // seven more, 22 + 7 = 29.
  kx_get_full_code_list(40, codes, count);
  EXPECT_EQ(count, 29);
  EXPECT_EQ(std::vector<int16_t>(codes + 21, codes + 29), (std::vector<int16_t>{33, 29, 30, 31, 1, 2, 18, 32}));
  kx_get_code_list(0, codes, count);
  EXPECT_EQ(count, 0);

  struct Case {
    int16_t kind, style;
  } kinds[] = {{1, 3}, {5, 7}, {0, 0}, {6, 6}, {-23, -23}};
  for (const Case& c : kinds) EXPECT_EQ(kx_fill_kind_to_style(c.kind), c.style) << c.kind;

  EXPECT_EQ(kx_find_resource_string(0, TXString("anything"), 42), 42);
}

TEST_F(KXHostStateTest, ClassesAndLayers) {
  const size_t asked = host.Log().Count("ISDK::IsValidClassIndex");
  EXPECT_FALSE(kx_is_class_index_valid(-1));
  // An index of -1 is turned down before the host is asked, so the count stays put; index 1 costs
  // one host call.
  EXPECT_EQ(host.Log().Count("ISDK::IsValidClassIndex"), asked);
  EXPECT_TRUE(kx_is_class_index_valid(1));
  EXPECT_EQ(host.Log().Count("ISDK::IsValidClassIndex"), asked + 1);
  EXPECT_FALSE(kx_is_class_index_valid(900));
  TXString name;
  kx_get_preset_class_name(name);
  EXPECT_EQ(Text(name), "None");

  KDObjectHandle first = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle second = JD_CreateLayer(gHostCallBack, TXString("Second"), 1);
  kx_set_active_layer_if_other(second);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), second);
  // A null layer is ignored and the active one stays.
  kx_set_active_layer_if_other(nullptr);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), second);
  kx_set_active_layer_if_other(first);
  EXPECT_EQ(JD_GetActiveLayer(gHostCallBack), first);
}

TEST_F(KXHostStateTest, VersionTextWithoutAList) {
  TXString text;
  kx_get_version_info_text(text);
  const std::string s = Text(text);
  const std::string gap = "     ";
  EXPECT_EQ(s.rfind("Plug-In Version Information: " + gap + gap + "Version number: ???, Build /" + gap, 0), 0u) << s;
  EXPECT_EQ(s.find("Build Time (script)"), std::string::npos);
  EXPECT_NE(s.find("Build Time (compiler): "), std::string::npos);
  EXPECT_NE(s.find("Configuration: ???" + gap + "OS at build time: ???" + gap + "Built by: ???" + gap),
            std::string::npos);
  EXPECT_EQ(s.substr(s.size() - gap.size()), gap);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXHostStateTest, PreferencesAndTheReferencePoint) {
  EXPECT_FALSE(kx_preference_164_off());  // leading zeros shown
  uint8_t off = 0;
  // Preferences are passed by address, and the variable's type must suit the number: a byte for
  // 164 and 173, a double for 6702 and 6703.
  JD_SetPreference(gHostCallBack, 164, &off);
  EXPECT_TRUE(kx_preference_164_off());
  EXPECT_FALSE(kx_preference_173());
  EXPECT_TRUE(kx_preference_173_off());
  uint8_t on = 1;
  JD_SetPreference(gHostCallBack, 173, &on);
  EXPECT_TRUE(kx_preference_173());
  EXPECT_FALSE(kx_preference_173_off());

  // Unset preferences: the host's point, and its answer.
  WorldPt p{1, 1};
  EXPECT_FALSE(kx_get_reference_point(p));
  ydhost::KxHostSettings& settings = ydhost::KxHostSettingsOf(host);
  settings.hasReferencePoint = true;
  // WorldPt lists y before x in braces, so this is x = 10, y = 20.
  settings.referencePoint = WorldPt{20, 10};
  EXPECT_TRUE(kx_get_reference_point(p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  // Both preferences set: they hold, and the answer is false.
  double x = 3, y = 4;
  JD_SetPreference(gHostCallBack, 6702, &x);
  // One of the two preferences is not enough; the host's answer still counts.
  EXPECT_TRUE(kx_get_reference_point(p));  // y still unset
  JD_SetPreference(gHostCallBack, 6703, &y);
  EXPECT_FALSE(kx_get_reference_point(p));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(kx_get_reference_point().x, 3);
}

TEST_F(KXHostStateTest, TheDocumentIdentifierIsMadeOnce) {
  TXString first;
  EXPECT_TRUE(kx_get_document_id(first));  // made and written
  const std::string text = first.GetStdString();
  ASSERT_EQ(text.size(), 38u);
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.back(), '}');
  TXString again;
  // False here means that nothing new was made, not that the call failed: the identifier is filled
  // in either way.
  EXPECT_FALSE(kx_get_document_id(again));  // there already
  EXPECT_TRUE(again.Equal(first));
  EXPECT_FALSE(kx_document_id_differs(first));
  EXPECT_TRUE(kx_document_id_differs(TXString("{other}")));
}

}  // namespace
}  // namespace kxtest
