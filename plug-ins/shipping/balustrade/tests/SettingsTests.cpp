// The settings record: defaults, its stored form through the tag and the
// settings file, older and newer versions, damaged tables, and the object
// parameters it mirrors.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "HostRoutines.h"
#include "RailingTestHost.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"

namespace {

// Fixture for the record tests. Carrier gives a bare polygon for the tag to hang on, and Changed a
// record whose values differ from the defaults, so that a field lost on the way shows up as its
// default.
class SettingsTest : public RailingTest {
 protected:
  KDObjectHandle Carrier() { return JD_CreatePolygon(gHostCallBack); }
  // The stored record with its version (first SHORT) replaced.
  void SetStoredVersion(KDObjectHandle h, int16_t v) {
    // Only the number at SHORT index 0 changes; the rest of the table stays as the current version
    // 5 wrote it. A record marked as version 2 here therefore still holds the later fields, and
    // the tests see whether the reader leaves them alone.
    ft12 t(h);
    // A failing ASSERT leaves this helper but not the test that called it, which then goes on with
    // the tag as it was.
    ASSERT_TRUE(t.read_tag(h, kGZTag).is_ok());
    ASSERT_TRUE(t.set_sint16(0, v));
    ASSERT_TRUE(t.write_tag(h, kGZTag).is_ok());
  }
  gelaender_zaun Changed() {
    gelaender_zaun s;
    s.flags = 0x12345;
    s.m_letzte_ansicht_vorschau = 5071;
    s.m_pop_handlauf_profil = 3;
    s.m_et_durchmesser_achteck_handlauf = 0.075;
    s.m_str_pop_sym_profil_pfosten = TXString("Post profile");
    s.m_et_abst_pfosten_ca = 1.25;
    s.m_et_abst_wandbef_pfosten_anzahl = 7;
    s.m_et_hoehe_2 = 0.35;
    s.m_d_akt_eintr_liste = 4;
    s.m_align_post_angle = 2;
    s.m_akt_zeile_lb = 3;
    // The changes are spread over several attribute sets, the last one (6) included, so that sets
    // read in the wrong order or a set left out would show.
    s.m_attr[6].wandstil = 42;
    s.m_attr[2].linie.set_ld(9);
    s.m_attr[1].deckkraft.set_fill(40);
    // Fill and pen get different values, 40 and 70, so that a swap of the two is noticed on
    // reading back.
    s.m_attr[1].deckkraft.set_pen(70);
    s.m_attr[5].textur.set_used(true);
    s.m_attr[5].textur.set_name(TXString("Oak"));
    return s;
  }
};

TEST_F(SettingsTest, DefaultsAreTheRecordsOwn) {
  gelaender_zaun s;
  EXPECT_EQ(s.flags, 0x685EDF);
  EXPECT_EQ(s.m_letzte_ansicht_vorschau, 5070);
  EXPECT_EQ(s.m_d_akt_eintr_liste, -1);
  EXPECT_EQ(s.m_align_post_angle, 3);
  EXPECT_EQ(s.m_pop_pfosten_groubbox, 2);
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_handlauf, 0.9);
  EXPECT_DOUBLE_EQ(s.m_hoehe_pfosten, 0.84);
  EXPECT_EQ(s.m_radio_anfang_hor_schraeg_handlauf, 69);
  EXPECT_EQ(s.m_radio_ende_hor_schraeg_handlauf, 76);
  EXPECT_EQ(s.version, 5);
  EXPECT_FALSE(s.has(GZ_SET_UP));
  // The three low bits are the use bit and the two active-class bits. TakingTheActiveClass starts
  // from a default record and relies on their being set.
  EXPECT_EQ(s.kk.flags() & 7, 7);
  // Every field, the preset name too.
  s.m_str_vorgabe = TXString("Tall");
  s.m_et_hoehe_handlauf = 1.2;
  // The two fields changed just above are a text and a number, so the reset is seen to reach both
  // kinds.
  s.set_defaults();
  EXPECT_TRUE(s.m_str_vorgabe.IsEmpty());
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_handlauf, 0.9);
}

// A new record's seven attribute sets take the document's default pen and
// fill colours, and hand them to what they are applied to.
TEST_F(SettingsTest, AttributeSetsStartFromTheDocumentsDefaultColours) {
  // The document's colours have to be set before the record is constructed, because the
  // constructor is what picks them up. Fill and pen differ (40 and 100) and both backgrounds are
  // 0, so a mix-up between the four values fails the test.
  ColorRecord defaults{};
  defaults.fillFore = 40, defaults.fillBack = 0, defaults.penFore = 100, defaults.penBack = 0;
  JD_SetDefaultColors(gHostCallBack, defaults);
  gelaender_zaun s;
  for (int z = 0; z < 7; ++z) {
    SCOPED_TRACE(z);
    EXPECT_EQ(s.m_attr[z].fuellung.FC, 40);
    EXPECT_EQ(s.m_attr[z].fuellung.BC, 0);
    EXPECT_EQ(s.m_attr[z].stift.FC, 100);
    EXPECT_EQ(s.m_attr[z].stift.BC, 0);
  }
  KDObjectHandle h = Carrier();
  // The carrier was created before apply, and its colours are read from the host afterwards, so
  // this checks what reached the object and not just the record.
  s.m_attr[1].apply(gHostCallBack, h);
  ColorRecord drawn{};
  JD_GetColors(gHostCallBack, h, &drawn);
  EXPECT_EQ(drawn.fillFore, 40);
  EXPECT_EQ(drawn.penFore, 100);
}

TEST_F(SettingsTest, ARecordReadsBackEqualInEveryStoredField) {
  host->Doc().NewResource(97, u"Oak");  // a texture the record can name
  KDObjectHandle h = Carrier();
  gelaender_zaun s = Changed();
  ASSERT_TRUE(s.write_to_object(h, false).is_ok());
  // Reading goes into a fresh record, so values that match Changed() can only have come from the
  // tag.
  gelaender_zaun r;
  ASSERT_TRUE(r.read_from_object(h).is_ok());
  EXPECT_EQ(r.flags, 0x12345);
  EXPECT_EQ(r.m_letzte_ansicht_vorschau, 5071);
  EXPECT_EQ(r.m_pop_handlauf_profil, 3);
  EXPECT_DOUBLE_EQ(r.m_et_durchmesser_achteck_handlauf, 0.075);
  EXPECT_TRUE(r.m_str_pop_sym_profil_pfosten.Equal(TXString("Post profile")));
  EXPECT_DOUBLE_EQ(r.m_et_abst_pfosten_ca, 1.25);
  EXPECT_EQ(r.m_et_abst_wandbef_pfosten_anzahl, 7);
  EXPECT_DOUBLE_EQ(r.m_et_hoehe_2, 0.35);
  EXPECT_EQ(r.m_d_akt_eintr_liste, 4);
  EXPECT_EQ(r.m_align_post_angle, 2);
  EXPECT_EQ(r.m_akt_zeile_lb, 3);
  EXPECT_EQ(r.m_attr[6].wandstil, 42);
  EXPECT_EQ(r.m_attr[2].linie.get_ld(), 9);
  EXPECT_EQ(r.m_attr[1].deckkraft.get_fill(), 40);
  EXPECT_EQ(r.m_attr[1].deckkraft.get_pen(), 70);
  // Set 2 was left alone in Changed(), so its 100 shows that the 40 stored for set 1 did not spill
  // into its neighbour. The empty texture name of set 4 does the same for set 5.
  EXPECT_EQ(r.m_attr[2].deckkraft.get_fill(), 100);
  EXPECT_TRUE(r.m_attr[5].textur.is_used());
  EXPECT_TRUE(r.m_attr[5].textur.get_name().Equal(TXString("Oak")));
  EXPECT_TRUE(r.m_attr[4].textur.get_name().IsEmpty());
  EXPECT_FALSE(r.old_version);
  EXPECT_EQ(r.version, 5);
}

// Older versions leave the fields they did not store at their defaults.
TEST_F(SettingsTest, OlderVersionsReadWhatTheyStored) {
  // Expected results by stored version. Changed() stores 4, 2 and 3 for liste, align and zeile,
  // while the defaults are -1, 3 and 0. Version 3, for instance, keeps liste at 4 but falls back
  // to align 3 and zeile 0. The old_version marker is expected from version 3 downwards, and
  // GZ_SET_UP for version 1 alone.
  const struct {
    int16_t version;
    int16_t liste, align, zeile;
    bool marker, setUp;
  } cases[] = {
      {5, 4, 2, 3, false, false},
      {4, 4, 2, 0, false, false},
      {3, 4, 3, 0, true, false},
      {2, -1, 3, 0, true, false},
      {1, -1, 3, 0, true, true},
  };
  host->Doc().NewResource(97, u"Oak");
  for (const auto& c : cases) {
    KDObjectHandle h = Carrier();
    gelaender_zaun s = Changed();
    // The bit is cleared before storing, so finding it set after reading version 1 means that the
    // reader set it.
    s.set(GZ_SET_UP, false);
    ASSERT_TRUE(s.write_to_object(h, false).is_ok());
    SetStoredVersion(h, c.version);
    gelaender_zaun r;
    ASSERT_TRUE(r.read_from_object(h).is_ok()) << c.version;
    EXPECT_EQ(r.m_d_akt_eintr_liste, c.liste) << c.version;
    EXPECT_EQ(r.m_align_post_angle, c.align) << c.version;
    EXPECT_EQ(r.m_akt_zeile_lb, c.zeile) << c.version;
    EXPECT_EQ(r.old_version, c.marker) << c.version;
    EXPECT_EQ(r.has(GZ_SET_UP), c.setUp) << c.version;
    // This value is expected from all five versions: 1.25 as stored, where the default would be
    // 1.0.
    EXPECT_DOUBLE_EQ(r.m_et_abst_pfosten_ca, 1.25) << c.version;
    // Every version stores the sets whole, each in its twelve values.
    EXPECT_EQ(r.m_attr[1].deckkraft.get_fill(), 40) << c.version;
    EXPECT_TRUE(r.m_attr[5].textur.get_name().Equal(TXString("Oak"))) << c.version;
    EXPECT_EQ(r.m_attr[6].wandstil, 42) << c.version;
    // After reading, the record carries the current version, not the number found in the tag;
    // old_version is what remembers the difference.
    EXPECT_EQ(r.version, 5);
  }
}

// The two ends are treated differently. Versions of 0 and below give error 4, unmarked, and the
// defaults; versions from 6 up give error 3, marked, and the stored values are still taken over.
TEST_F(SettingsTest, VersionsOutsideTheKnownRangeGiveTheirErrors) {
  for (int16_t v : {int16_t(0), int16_t(-3)}) {
    KDObjectHandle h = Carrier();
    gelaender_zaun s = Changed();
    ASSERT_TRUE(s.write_to_object(h, false).is_ok());
    SetStoredVersion(h, v);
    gelaender_zaun r;
    kxerror e = r.read_from_object(h);
    EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 4)) << v;
    // 1.0 is the default; the tag holds 1.25, so nothing of the refused record was kept.
    EXPECT_DOUBLE_EQ(r.m_et_abst_pfosten_ca, 1.0) << v;
    EXPECT_FALSE(e.is_marked());
  }
  for (int16_t v : {int16_t(6), int16_t(7), int16_t(99)}) {
    KDObjectHandle h = Carrier();
    gelaender_zaun s = Changed();
    ASSERT_TRUE(s.write_to_object(h, false).is_ok());
    SetStoredVersion(h, v);
    gelaender_zaun r;
    kxerror e = r.read_from_object(h);
    EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 3)) << v;
    // The mark is what separates this error, after which the record is filled, from the unmarked
    // one above, after which it holds defaults.
    EXPECT_TRUE(e.is_marked()) << v;
    // A newer record is read all the same.
    EXPECT_DOUBLE_EQ(r.m_et_abst_pfosten_ca, 1.25) << v;
    EXPECT_EQ(r.version, 5);
  }
}

TEST_F(SettingsTest, AShortTableGivesErrorSixAndTheDefaults) {
  KDObjectHandle h = Carrier();
  {
    // Builds a table by hand that holds just the version and the flags, written under the
    // railing's own tag.
    ft12 t(h);
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    // 5 is a known version, so the read gets past the version check and error 6 can only come from
    // the values that are absent.
    int16_t v = 5;
    // 0x77 is in the table and could be read, yet the test expects the default flags afterwards: a
    // read that breaks off part way must not leave a half-filled record.
    int32_t flags = 0x77;
    io.transfer_version(v, t, e);
    io.transfer_si32(flags, t, TXString("gelaender_zaun: flags"), e);
    io.apply_counts(&t);
    ASSERT_TRUE(t.write_tag(h, kGZTag).is_ok());
  }
  gelaender_zaun r;
  // A value set beforehand shows that a failed read also clears what the record held before, here
  // from 7 back to 0.
  r.m_et_hoehe_1 = 7;
  kxerror e = r.read_from_object(h);
  EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 6));
  EXPECT_EQ(r.flags, 0x685EDF);
  EXPECT_DOUBLE_EQ(r.m_et_hoehe_1, 0);
}

TEST_F(SettingsTest, MissingObjectOrTag) {
  gelaender_zaun r;
  // A null object has its own code, 5. For an object without the tag the test asks just for a
  // failure, whatever its code, and for the defaults.
  EXPECT_TRUE(r.read_from_object(nullptr).is_error(TXString(kGZAlerts), 5));
  r.m_et_hoehe_1 = 3;
  EXPECT_TRUE(r.read_from_object(Carrier()).failed());
  EXPECT_DOUBLE_EQ(r.m_et_hoehe_1, 0);
}

TEST_F(SettingsTest, TheSettingsFileRoundTripsAndAMissingFileKeepsTheDefaults) {
  // This part must stay ahead of the write below, since it needs a host in which no settings file
  // has been written yet.
  gelaender_zaun missing;
  missing.m_et_hoehe_1 = 4;
  EXPECT_TRUE(missing.read_settings_file(true).failed());
  EXPECT_DOUBLE_EQ(missing.m_et_hoehe_1, 0);

  gelaender_zaun s = Changed();
  ASSERT_TRUE(s.write_settings_file().is_ok());
  gelaender_zaun r;
  ASSERT_TRUE(r.read_settings_file(true).is_ok());
  EXPECT_EQ(r.flags, 0x12345);
  EXPECT_DOUBLE_EQ(r.m_et_durchmesser_achteck_handlauf, 0.075);
  EXPECT_TRUE(r.m_str_pop_sym_profil_pfosten.Equal(TXString("Post profile")));
  EXPECT_EQ(r.m_akt_zeile_lb, 3);
}

// Entry function for the module that the next test attaches to a host of its own. ModuleInit links
// this program to that host through the call-back block, and 0 is returned for any action.
int NameTestModule(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

// Where the KX list names no settings file for the railing, reading and
// writing the file give railing error 8, the record its defaults: a host
// whose resources hold the railing's alerts and an empty entry 131.
TEST(SettingsFileName, AnEmptyNameIsRailingErrorEight) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart, and clearing the folder first removes leftovers of
  // an earlier run that had the same id.
  const fs::path root = fs::temp_directory_path() / ("balustrade-names-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "RUZovededIzedodizu1" / "Strings");
  fs::create_directories(root / "balustrade" / "Strings");
  const std::string alerts = "11010 Gelaender Zaun Alarmstrings.ydstrings";
  fs::copy_file(fs::path(YD_RESOURCE_DIR) / "balustrade" / "Strings" / alerts, root / "balustrade" / "Strings" / alerts);
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the host below is created on this folder.
  std::ofstream(root / "RUZovededIzedodizu1" / "Strings" / "14509 kKXPlugInSettingsFiles.ydstrings")
      << "\"130\" = \"KX Other\";\n\"131\" = \"\";\n";
  {
    ydhost::Host host(root.string());
    host.SetStrict(true);
    ydhost::Module* module = host.Attach("balustradenames", &NameTestModule, &plugin_module_ver, &plugin_module_deinit);
    ASSERT_NE(module, nullptr);
    // Declared after host and so destroyed before it; the scope must not outlive the host it
    // refers to.
    ydhost::ModuleScope scope(host, module);
    gelaender_zaun s;
    s.m_et_hoehe_1 = 4;
    const kxerror read = s.read_settings_file(true);
    EXPECT_TRUE(read.is_error(TXString(kGZAlerts), 8));
    EXPECT_DOUBLE_EQ(s.m_et_hoehe_1, 0);
    EXPECT_TRUE(s.write_settings_file().is_error(TXString(kGZAlerts), 8));
    host.UnloadAll();
  }
  // The program is the module: its link ends with the host, so the next
  // test, run without one, finds no host rather than a freed one.
  gHostCallBack = nullptr;
  gSDK = nullptr;
  fs::remove_all(root);
}

// The record holds metres and the parameters millimetres, so 1.1 becomes 1100 and back. The marker
// -9876 has to pass unscaled both ways; multiplied like a length it would turn into -9876000 and
// no longer be recognised.
TEST_F(SettingsTest, ParameterValuesConvertMillimetresAndKeepTheUndefinedMarker) {
  gelaender_zaun s;
  s.m_et_hoehe_1 = -9876;
  s.m_et_hoehe_handlauf = 1.1;
  s.set(GZ_POSTS_IN_PLAN, false);
  railing_parameter_values v;
  s.to_parameter_values(v);
  EXPECT_DOUBLE_EQ(v.height_point_1, -9876);
  EXPECT_DOUBLE_EQ(v.rail_height, 1100);
  EXPECT_FALSE(v.show_posts);
  EXPECT_TRUE(v.top_rail);
  EXPECT_EQ(v.component, 1);
  // Changed between the two conversions, so that the way back is tested with values the way out
  // did not produce, the marker in post_height among them.
  v.post_height = -9876;
  v.component = 0;
  gelaender_zaun t;
  t.from_parameter_values(v);
  EXPECT_DOUBLE_EQ(t.m_hoehe_pfosten, -9876);
  EXPECT_DOUBLE_EQ(t.m_et_hoehe_1, -9876);
  EXPECT_DOUBLE_EQ(t.m_et_hoehe_handlauf, 1.1);
  EXPECT_EQ(t.m_pop_basis_anzeigeart, 1);
  EXPECT_FALSE(t.has(GZ_POSTS_IN_PLAN));
}

// Zero and negative codes leave the error untouched, and the first real code stays: after 2,
// setting 5 changes nothing.
TEST_F(SettingsTest, ErrorsAreSetOnlyOnceAndOutsideTheListBeyond255) {
  kxerror e;
  gz_set_error(e, 0);
  gz_set_error(e, -4);
  EXPECT_TRUE(e.is_ok());
  gz_set_error(e, 2);
  EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 2));
  gz_set_error(e, 5);
  EXPECT_TRUE(e.is_error(TXString(kGZAlerts), 2));
  // 255 is the last code of the railing's and the position list; from 256
  // on a code names no list.
  const struct {
    // Lambdas without captures convert to plain function pointers, so one loop can run both
    // setters, each against its own list.
    void (*set)(kxerror&, int32_t);
    const char* list;
  } setters[] = {{[](kxerror& x, int32_t c) { gz_set_error(x, c); }, kGZAlerts},
                 {[](kxerror& x, int32_t c) { gz_set_position_error(x, c); }, kGZPositionAlerts}};
  for (const auto& s : setters) {
    SCOPED_TRACE(s.list);
    kxerror last, beyond;
    s.set(last, 255);
    EXPECT_TRUE(last.is_error(TXString(s.list), 255));
    s.set(beyond, 256);
    EXPECT_FALSE(beyond.is_file(TXString(s.list)));
    // The code itself survives even though no list is attached to it.
    EXPECT_EQ(beyond.get_index(), 256);
  }
}

TEST_F(SettingsTest, AlertsOfTheRailingListByCode) {
  // A reference to the host's running log of alerts, so its size grows as alerts are shown. Counts
  // are compared with the size at the start, not with zero.
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  const size_t before = alerts.size();
  // Outside 1 to 255 nothing is shown.
  const struct {
    int32_t code;
    int16_t answer;
  } silent[] = {{0, -1}, {-3, -4}, {256, 255}, {300, 299}};
  // For a code that shows nothing the answer is the code less one: 0 gives -1 and 300 gives 299. A
  // shown alert answers 0, for 255 as well as for 1.
  for (const auto& c : silent) EXPECT_EQ(gz_show_alert(gHostCallBack, c.code), c.answer) << c.code;
  ASSERT_EQ(alerts.size(), before);
  // 1 and 255 are the list's ends: 1 has its text, 255 the not-found text
  // of list 11010.
  EXPECT_EQ(gz_show_alert(gHostCallBack, 1), 0);
  EXPECT_EQ(gz_show_alert(gHostCallBack, 255), 0);
  // Has to be an ASSERT, as the lines below index the two new entries.
  ASSERT_EQ(alerts.size(), before + 2);
  EXPECT_EQ(alerts[before].kind, "inform");
  EXPECT_EQ(ydhost::ToUtf8(alerts[before].texts[0]), "The railing could not be drawn.");
  EXPECT_EQ(ydhost::ToUtf8(alerts[before + 1].texts[0]), "STRING '11010','255' not found");
  // A set railing error shows its alert; one of another list keeps its own.
  kxerror e;
  gz_set_error(e, 16);
  gz_show_error(gHostCallBack, e);
  ASSERT_EQ(alerts.size(), before + 3);
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]), "The path crosses itself.");
  kxerror outside;
  // 300 lies beyond 255, so this error names no list, and showing it leaves the count where the
  // previous alert put it.
  gz_set_error(outside, 300);
  gz_show_error(gHostCallBack, outside);
  EXPECT_EQ(alerts.size(), before + 3);
}

TEST_F(SettingsTest, TakingTheActiveClass) {
  klassenkram14 given;
  given.init();
  given.set_kind(5);
  gelaender_zaun s;
  // The record is still at its defaults, with the use bit and both active-class bits set, which is
  // the one case here in which the given kind 5 is taken over.
  s.take_class(&given);
  // Both active-class bits set: they are cleared and the kind is taken.
  EXPECT_EQ(s.kk.kind(), 5);
  EXPECT_EQ(s.kk.flags() & 6, 0);
  EXPECT_EQ(s.kk.flags() & 1, 1);
  // Only one of them: cleared, nothing taken.
  gelaender_zaun one;
  one.kk.set_flags(klassenkram14::kUse | klassenkram14::kActiveChosen);
  // The kind is noted before the call, so the comparison holds whatever the default kind is.
  const int16_t kind = one.kk.kind();
  one.take_class(&given);
  EXPECT_EQ(one.kk.flags(), klassenkram14::kUse);
  EXPECT_EQ(one.kk.kind(), kind);
  // Without the use bit nothing changes.
  gelaender_zaun off;
  off.kk.set_flags(klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
  off.take_class(&given);
  // With the use bit missing, even both active-class bits stay as they were, unlike in the first
  // case, where they are cleared.
  EXPECT_EQ(off.kk.flags(), klassenkram14::kActiveChosen | klassenkram14::kActiveOffered);
}

}  // namespace
