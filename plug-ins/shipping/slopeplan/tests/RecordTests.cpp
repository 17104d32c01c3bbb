// The grade record's stored form: the round trip and the version steps.
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include "FailingAllocations.h"
#include "GradeTestHost.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "HostRoutines.h"
#include "kx/kxvaluetable.h"

namespace {

class RecordTest : public GradeTest {
 protected:
  // The record's values as a table of the given version wrote them.
  static void Write(ft12& t, hoehenpunkte& r, int16_t version) {
    ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    io.transfer_version(version, t, e);
    r.uebertragen(t, io, version, nullptr, e);
    io.apply_counts(&t);
    ASSERT_TRUE(e.is_ok());
  }
};

// A grade's table starts with room for what one record holds, line
// attributes included (a table of fixed size allocates what it is
// prepared with).
TEST_F(RecordTest, TheTableIsPreparedWithTheRecordsEntryCounts) {
  ft12 t;
  t.m_dynamic = 0;
  t.m_alloc_arrays = 1;
  ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
  const struct {
    int array;
    int32_t entries;
  } cases[] = {{ft12::kF64, 80},        {ft12::kSI16, 50},      {ft12::kSI32, 20},       {ft12::kFk, 2},
               {ft12::kFarbkram, 15},   {ft12::kMusterkram, 25}, {ft12::kLinienkram, 8},  {ft12::kAttrkram10, 6},
               {ft12::kKk9, 16},        {ft12::kPfeilkram, 1},   {ft12::kTxtk, 6}};
  for (const auto& c : cases) EXPECT_EQ(t.array(c.array).capacity, c.entries) << "array " << c.array;
  EXPECT_NE(t.array(ft12::kCS).data, nullptr);
}

TEST_F(RecordTest, RoundTripKeepsEveryStoredMember) {
  hoehenpunkte a;
  a.flags = 0x12345;
  a.m_start_pkt = hb_point{1, 2};
  a.m_end_pkt = hb_point{3000, 4000};
  a.m_pkt_1 = 101.5, a.m_pkt_2 = kHBUndefined;
  a.m_pop_ausw_1_orig = 1, a.m_pop_ausw_2_orig = 6;
  a.m_ausgabeformat_neigung = 3, a.m_format_neigung = 1;
  a.m_radio_obj_mode = kHBModifier, a.m_radio_ex_pro_dtm = kHBProposedModel;
  a.m_flags_globals = 15, a.neigung_bis_glob = 8, a.hoehe_versch_alle = 0.25, a.radio_auswahl = 6;
  a.m_verh_2 = 33, a.m_prefix_proj_len = TXString("L="), a.m_sym_darst_pkte_name = TXString("Height point");
  a.m_start_pkt_pkte_vergl_stuff = hb_point{7, 8};
  a.m_pkt_laenge_beschr = hb_point{-5, 6};
  a.pf_kram.breite = 7.5;
  ft12 t;
  ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
  ASSERT_TRUE(a.in_tabelle_schreiben(t).is_ok());
  hoehenpunkte b;
  ASSERT_TRUE(b.aus_tabelle_lesen(t).is_ok());
  EXPECT_EQ(b.flags, a.flags);
  EXPECT_EQ(b.m_end_pkt.y, 4000);
  EXPECT_EQ(b.m_pkt_1, 101.5);
  EXPECT_EQ(b.m_pkt_2, kHBUndefined);
  EXPECT_EQ(b.m_pop_ausw_2_orig, 6);
  EXPECT_EQ(b.m_ausgabeformat_neigung, 3);
  EXPECT_EQ(b.m_format_neigung, 1);
  EXPECT_EQ(b.m_radio_obj_mode, kHBModifier);
  EXPECT_EQ(b.m_radio_ex_pro_dtm, kHBProposedModel);
  EXPECT_EQ(b.m_flags_globals, 15);
  EXPECT_EQ(b.neigung_bis_glob, 8);
  EXPECT_EQ(b.hoehe_versch_alle, 0.25);
  EXPECT_EQ(b.radio_auswahl, 6);
  EXPECT_EQ(b.m_verh_2, 33);
  EXPECT_EQ(b.m_prefix_proj_len.GetStdString(), "L=");
  EXPECT_EQ(b.m_sym_darst_pkte_name.GetStdString(), "Height point");
  EXPECT_EQ(b.m_start_pkt_pkte_vergl_stuff.y, 8);
  EXPECT_EQ(b.m_pkt_laenge_beschr.x, -5);
  EXPECT_EQ(b.pf_kram.breite, 7.5);
  EXPECT_EQ(b.version, kHBVersion);
}

TEST_F(RecordTest, VersionSteps) {
  // The slope format: per mille came in at version 5.
  const struct {
    int16_t version, stored, read;
  } formats[] = {{4, 1, 1}, {4, 2, 3}, {4, 3, 4}, {5, 2, 2}, {9, 2, 2}};
  for (const auto& c : formats) {
    hoehenpunkte a;
    a.m_ausgabeformat_neigung = c.stored;
    ft12 t;
    Write(t, a, c.version);
    hoehenpunkte b;
    ASSERT_TRUE(b.aus_tabelle_lesen(t).is_ok()) << c.version;
    EXPECT_EQ(b.m_ausgabeformat_neigung, c.read) << "version " << c.version << " format " << c.stored;
  }
  // The ratio kind 4 of the dialog became 6 at version 7.
  for (int16_t kind : {4, 5}) {
    hoehenpunkte a;
    a.m_pop_ausw_2_orig = kind;
    ft12 t;
    Write(t, a, 6);
    hoehenpunkte b;
    ASSERT_TRUE(b.aus_tabelle_lesen(t).is_ok());
    EXPECT_EQ(b.m_pop_ausw_2_orig, kind == 4 ? 6 : 5);
  }
}

TEST_F(RecordTest, AFirstVersionRecordIsUpgraded) {
  hoehenpunkte a;
  a.flags = 256 | 0x80000 | 0x100000;
  a.m_start_pkt = hb_point{10, 20};
  a.m_end_pkt = hb_point{30, 40};
  a.m_prefix_surf_len = TXString("S");
  ft12 t;
  Write(t, a, 1);
  hoehenpunkte b;
  ASSERT_TRUE(b.aus_tabelle_lesen(t).is_ok());
  for (int32_t clear : {256, 0x80000, 0x100000}) EXPECT_FALSE(b.has(clear)) << clear;
  for (int32_t set : {0x10000, 128, 32, 64, 0x200000}) EXPECT_TRUE(b.has(set)) << set;
  EXPECT_TRUE(b.m_prefix_surf_len.IsEmpty());
  // Without an object the comparison points are the end points themselves.
  EXPECT_EQ(b.m_start_pkt_pkte_vergl_stuff.x, 10);
  EXPECT_EQ(b.m_end_pkt_pkte_vergl_stuff.y, 40);
}

TEST_F(RecordTest, NewerAndBrokenVersions) {
  hoehenpunkte a;
  a.m_pkt_1 = 42;
  {
    ft12 t;
    Write(t, a, 10);
    hoehenpunkte b;
    kxerror e = b.aus_tabelle_lesen(t);
    EXPECT_TRUE(e.failed());
    EXPECT_TRUE(grade_is_grade_error(e));
    // Grade errors are numbered alerts of list 11010.
    EXPECT_TRUE(e.is_error(int32_t(11010), 3));
    EXPECT_EQ(e.get_index(), 3);
    EXPECT_TRUE(e.is_marked());
    EXPECT_EQ(b.m_pkt_1, 42);  // what this version knows is read all the same
  }
  {
    ft12 t;
    Write(t, a, 0);
    hoehenpunkte b;
    kxerror e = b.aus_tabelle_lesen(t);
    EXPECT_EQ(e.get_index(), 4);
    EXPECT_EQ(b.m_pkt_1, 0);
  }
}

TEST_F(RecordTest, AShortTableGivesTheDefaults) {
  // A table that holds only the first values: of this version it answers
  // the missing value, of a newer one the newer version; both leave the
  // defaults.
  for (const auto& [stored, error] : {std::pair<int16_t, int16_t>{9, 6}, {10, 3}}) {
    ft12 t;
    ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    int16_t v = stored;
    io.transfer_version(v, t, e);
    int32_t flags = 7;
    io.transfer_si32(flags, t, TXString("hoehenpunkte: flags"), e);
    io.apply_counts(&t);
    hoehenpunkte b;
    b.m_pkt_1 = 55;
    kxerror read = b.aus_tabelle_lesen(t);
    EXPECT_EQ(read.get_index(), error) << stored;
    EXPECT_EQ(b.m_pkt_1, 0) << stored;
    EXPECT_NE(b.flags, 7) << stored;
  }
}

// A global block that cannot be read leaves the record at its defaults; a
// newer one is read as far as this version knows it. Every read leaves the
// globals version at 7.
TEST_F(RecordTest, BrokenGlobalBlocksGiveTheDefaults) {
  hoehenpunkte defaults;
  grade_record_reset(defaults, false);
  const auto block = [](ft12& t, int16_t version, bool whole) {
    ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
    ft12_io io;
    io.set_write_mode();
    kxerror e;
    io.transfer_version(version, t, e);
    hoehenpunkte a;
    a.neigung_bis_glob = 4.5;
    if (whole) a.globals_uebertragen(t, io, version, e);
    io.apply_counts(&t);
    ASSERT_TRUE(e.is_ok());
  };
  const struct {
    int16_t version;
    bool whole;
    int16_t error;
    double limit;
  } cases[] = {{7, true, 0, 4.5}, {8, true, 3, 4.5}, {0, true, 4, defaults.neigung_bis_glob},
               {7, false, 6, defaults.neigung_bis_glob}, {8, false, 3, defaults.neigung_bis_glob}};
  for (const auto& c : cases) {
    ft12 t;
    block(t, c.version, c.whole);
    hoehenpunkte b;
    b.neigung_bis_glob = 9.25;
    b.version_globals = 3;
    const kxerror e = b.globals_aus_tabelle_lesen(t);
    EXPECT_EQ(e.get_index(), c.error) << c.version << " " << c.whole;
    EXPECT_EQ(b.neigung_bis_glob, c.limit) << c.version << " " << c.whole;
    EXPECT_EQ(b.version_globals, 7) << c.version << " " << c.whole;
  }
}

TEST_F(RecordTest, ObjectRoundTripThroughTheTag) {
  KDObjectHandle plain = JD_CreatePolygon(gHostCallBack);
  hoehenpunkte a;
  a.m_start_pkt = hb_point{1, 2};
  a.m_pkt_2 = 3.5;
  a.m_prefix_surf_len = TXString("S=");
  kxerror w = a.in_objekt_schreiben(plain, false);
  ASSERT_TRUE(w.is_ok()) << w.get_index();
  hoehenpunkte b;
  kxerror r = b.aus_objekt_lesen(plain);
  ASSERT_TRUE(r.is_ok()) << r.get_index();
  EXPECT_EQ(b.m_start_pkt.y, 2);
  EXPECT_EQ(b.m_pkt_2, 3.5);
  EXPECT_EQ(b.m_prefix_surf_len.GetStdString(), "S=");
}

// Without memory for the value table an object is neither written nor
// read: grade error 2, the object keeps its record, the read record its
// defaults.
TEST_F(RecordTest, WithoutMemoryForTheTableTheObjectGivesError2) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  KDObjectHandle plain = JD_CreatePolygon(gHostCallBack);
  hoehenpunkte a;
  a.m_pkt_2 = 3.5;
  ASSERT_TRUE(a.in_objekt_schreiben(plain, false).is_ok());
  a.m_pkt_2 = 7;
  kxerror w, r;
  hoehenpunkte b;
  b.m_pkt_2 = 9;
  {
    ydtest::FailingAllocations failing(sizeof(ft12));
    w = a.in_objekt_schreiben(plain, false);
    EXPECT_EQ(failing.Failed(), 1);
  }
  {
    ydtest::FailingAllocations failing(sizeof(ft12));
    r = b.aus_objekt_lesen(plain);
    EXPECT_EQ(failing.Failed(), 1);
  }
  for (const kxerror& e : {w, r}) {
    EXPECT_TRUE(grade_is_grade_error(e));
    EXPECT_EQ(e.get_index(), 2);
  }
  EXPECT_EQ(b.m_pkt_2, hoehenpunkte().m_pkt_2);
  hoehenpunkte c;
  ASSERT_TRUE(c.aus_objekt_lesen(plain).is_ok());
  EXPECT_EQ(c.m_pkt_2, 3.5);
}

TEST_F(RecordTest, AnObjectWithoutTheTagReadsAsDefaults) {
  KDObjectHandle plain = JD_CreatePolygon(gHostCallBack);
  hoehenpunkte r;
  r.m_pkt_1 = 9;
  EXPECT_TRUE(r.aus_objekt_lesen(plain).failed());
  EXPECT_EQ(r.m_pkt_1, 0);
  hoehenpunkte none;
  EXPECT_EQ(none.aus_objekt_lesen(nullptr).get_index(), 5);
}

// The globals are read from the user's KX preference folder alone with the
// switch; without it the other locations are searched too, the
// application's last.
TEST_F(RecordTest, TheGlobalsSwitchReadsTheUsersFolderAloneAndOtherwiseSearches) {
  const auto user = ydhost::StandardFolder(*host, 15, true, u"");
  const auto application = ydhost::StandardFolder(*host, 15, false, u"");
  hoehenpunkte a;
  a.neigung_bis_glob = 6.5;
  ASSERT_TRUE(grade_globals_write(a, gHostCallBack).is_ok());
  std::filesystem::path written;
  for (const auto& e : std::filesystem::recursive_directory_iterator(user))
    if (e.path().filename().string().rfind("KX Grade Globals", 0) == 0) written = e.path();
  ASSERT_FALSE(written.empty());
  kxerror settingsError;
  hoehenpunkte inUser;
  ASSERT_TRUE(grade_globals_read(inUser, settingsError, gHostCallBack, true).is_ok());
  EXPECT_EQ(inUser.neigung_bis_glob, 6.5);
  // Only the application holds it now.
  const auto moved = application / written.lexically_relative(user);
  std::filesystem::create_directories(moved.parent_path());
  std::filesystem::rename(written, moved);
  ydhost::NoteFolderChange();
  hoehenpunkte userOnly;
  EXPECT_TRUE(grade_globals_read(userOnly, settingsError, gHostCallBack, true).failed());
  EXPECT_NE(userOnly.neigung_bis_glob, 6.5);
  hoehenpunkte searched;
  ASSERT_TRUE(grade_globals_read(searched, settingsError, gHostCallBack, false).is_ok());
  EXPECT_EQ(searched.neigung_bis_glob, 6.5);
  std::filesystem::remove(moved);
}

// Without memory for the value table the settings files are neither read
// nor written: grade error 2, the record read at its defaults.
// Where the KX list of settings-file names has no entry for the grade's
// files (here the host has no resources at all), no file is looked for:
// reading and writing the defaults and the globals are grade error 8.
TEST_F(RecordTest, NoSettingsFileNameIsGradeError8) {
  ydhost::Resources() = ydhost::ResourceStore((std::filesystem::temp_directory_path() / "slopeplan-no-resources").string());
  hoehenpunkte r;
  kxerror e;
  for (const kxerror& got : {grade_settings_read(r, e, gHostCallBack, true), grade_settings_write(r, e, gHostCallBack),
                             grade_globals_read(r, e, gHostCallBack, true), grade_globals_write(r, gHostCallBack)}) {
    EXPECT_TRUE(grade_is_grade_error(got));
    EXPECT_EQ(got.get_index(), 8);
  }
}

TEST_F(RecordTest, WithoutMemoryForTheTableTheSettingsFilesGiveError2) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  hoehenpunkte a;
  a.m_skalieren = 75;
  kxerror settingsError;
  ASSERT_TRUE(grade_settings_write(a, settingsError, gHostCallBack).is_ok());
  ASSERT_TRUE(grade_globals_write(a, gHostCallBack).is_ok());
  const std::function<kxerror(hoehenpunkte&)> steps[] = {
      [&](hoehenpunkte& r) { return grade_settings_read(r, settingsError, gHostCallBack, true); },
      [&](hoehenpunkte& r) { return grade_settings_write(r, settingsError, gHostCallBack); },
      [&](hoehenpunkte& r) { return grade_globals_read(r, settingsError, gHostCallBack, true); },
      [&](hoehenpunkte& r) { return grade_globals_write(r, gHostCallBack); },
  };
  int n = 0;
  for (const auto& step : steps) {
    hoehenpunkte r;
    kxerror e;
    {
      ydtest::FailingAllocations failing(sizeof(ft12));
      e = step(r);
      EXPECT_EQ(failing.Failed(), 1) << n;
    }
    EXPECT_TRUE(grade_is_grade_error(e)) << n;
    EXPECT_EQ(e.get_index(), 2) << n;
    EXPECT_EQ(r.m_skalieren, 50) << n;
    ++n;
  }
  // The files stay as written.
  hoehenpunkte b;
  ASSERT_TRUE(grade_settings_read(b, settingsError, gHostCallBack, true).is_ok());
  EXPECT_EQ(b.m_skalieren, 75);
}

// The defaults file keeps the record; a missing or damaged one gives the
// factory defaults. SLOPEPLAN_SEED_DIR, when set, receives the written and
// the cut file as inputs for the fuzz target.
TEST_F(RecordTest, SettingsFilesRoundTrip) {
  const auto root = ydhost::StandardFolder(*host, 15, true, u"");
  hoehenpunkte missing;
  missing.m_skalieren = 7;
  kxerror settingsError;
  EXPECT_TRUE(grade_settings_read(missing, settingsError, gHostCallBack, true).failed());
  EXPECT_EQ(missing.m_skalieren, 50);
  EXPECT_EQ(missing.m_pop_ausw_1, 0);
  EXPECT_EQ(missing.m_pop_ausw_2, 2);  // falling slope

  hoehenpunkte a;
  a.m_skalieren = 75;
  a.m_ausgabeformat_neigung = 3;
  a.neigung_bis_glob = 4.5;
  a.m_prefix_proj_len = TXString("P ");
  ASSERT_TRUE(grade_settings_write(a, settingsError, gHostCallBack).is_ok());
  ASSERT_TRUE(grade_globals_write(a, gHostCallBack).is_ok());
  hoehenpunkte b;
  ASSERT_TRUE(grade_settings_read(b, settingsError, gHostCallBack, true).is_ok());
  EXPECT_EQ(b.m_skalieren, 75);
  EXPECT_EQ(b.m_ausgabeformat_neigung, 3);
  EXPECT_EQ(b.neigung_bis_glob, 4.5);
  EXPECT_EQ(b.m_prefix_proj_len.GetStdString(), "P ");
  hoehenpunkte g;
  ASSERT_TRUE(grade_globals_read(g, settingsError, gHostCallBack, true).is_ok());
  EXPECT_EQ(g.neigung_bis_glob, 4.5);

  std::filesystem::path defaults;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.path().filename().string().rfind("KX Grade Defaults", 0) == 0) defaults = e.path();
  ASSERT_FALSE(defaults.empty());
  const char* seeds = std::getenv("SLOPEPLAN_SEED_DIR");
  if (seeds) std::filesystem::copy_file(defaults, std::filesystem::path(seeds) / "defaults.txt",
                                        std::filesystem::copy_options::overwrite_existing);
  // A damaged file: cut after its first lines.
  std::string text;
  {
    std::ifstream in(defaults, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    std::ofstream out(defaults, std::ios::binary | std::ios::trunc);
    out << text.substr(0, text.size() / 3);
  }
  hoehenpunkte cut;
  cut.m_skalieren = 1;
  EXPECT_TRUE(grade_settings_read(cut, settingsError, gHostCallBack, true).failed());
  EXPECT_EQ(cut.m_skalieren, 50);
  if (seeds) {
    std::ofstream(std::filesystem::path(seeds) / "defaults_cut.txt", std::ios::binary) << text.substr(0, text.size() / 3);
  }
}

}  // namespace


namespace {

// The factory defaults of a grade record.
TEST_F(RecordTest, FactoryDefaults) {
  hoehenpunkte r;
  r.m_pfeil_laenge[0] = 99;
  r.m_radio_ex_pro_dtm = 36;
  grade_record_reset(r, false);
  const double arrow[4] = {2, 15, 20, 5.0};  // the last from the resources ("5,0")
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r.m_pfeil_laenge[k], arrow[k]) << k;
  EXPECT_EQ(r.m_abstand_linie_gefaelle_alt, 5.0);
  EXPECT_EQ(r.m_format_neigung, 1);
  EXPECT_EQ(r.m_ausgabeformat_neigung, 0);
  EXPECT_EQ(r.m_radio_obj_mode, kHBOwnHeights);
  EXPECT_EQ(r.m_radio_ex_pro_dtm, kHBProposedModel);
  EXPECT_EQ(r.m_flags_globals, 4 | 32);
  EXPECT_EQ(r.neigung_von_glob, 0);
  EXPECT_EQ(r.neigung_bis_glob, 1);
  EXPECT_EQ(r.hoehe_von_glob, 0);
  EXPECT_EQ(r.hoehe_bis_glob, 1);
  EXPECT_EQ(r.radio_auswahl, 4);
  EXPECT_EQ(r.m_skalieren, 50);
  EXPECT_EQ(r.m_pop_ausw_1, 0);
  EXPECT_EQ(r.m_pop_ausw_2, 2);
  EXPECT_EQ(r.m_verh_1, 1);
  EXPECT_EQ(r.m_verh_2, 2);
  EXPECT_TRUE(r.m_pop_klasse_zuweisen.flags() & 1);
  EXPECT_TRUE(r.attr_klasse.flags() & klassenkram14::kUse);
  EXPECT_EQ(r.attr_linie.get_ld(), 3);
  // The class for grades in its use-class state, its first bit set.
  klassenkram14 useClass;
  useClass.init_use_class();
  EXPECT_EQ(r.m_pop_klasse_glob.flags(), useClass.flags() | 1);
  // The critical grades' attribute group: a pen colour with its set mark,
  // its class in the use-class state.
  EXPECT_EQ(r.m_kritisch_attr.klasse.flags(), useClass.flags());
  EXPECT_EQ(r.m_kritisch_attr.farbe.uo1, 1);
  EXPECT_EQ(r.m_kritisch_attr.farbe.is_pen, 1);
  // The grade's own pen colour is reset the same way.
  EXPECT_EQ(r.attr_farbe.uo1, 1);
  EXPECT_EQ(r.attr_farbe.is_pen, 1);
  // A new entry of the grades' end list: no object, no points, nothing drawn.
  const punkte_in_zeichnung_zwischen ends;
  EXPECT_EQ(ends.h, nullptr);
  EXPECT_EQ(ends.s.x, 1e100);
  EXPECT_EQ(ends.e.y, 1e100);
  EXPECT_FALSE(ends.drawsStart || ends.drawsEnd);
  // Every point of the record at the origin.
  for (const hb_point* p : {&r.m_start_pkt, &r.m_end_pkt, &r.m_start_pkt_alt, &r.m_end_pkt_alt, &r.m_start_pkt_alt_2,
                            &r.m_end_pkt_alt_2, &r.m_pkt1_beschr, &r.m_pkt2_beschr, &r.m_pkt_neigung_beschr,
                            &r.m_pkt_neigungs_pfeil, &r.m_pkt_laenge_beschr, &r.m_start_pkt_pkte_vergl_stuff,
                            &r.m_end_pkt_pkte_vergl_stuff}) {
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
  }
  // The 0x100000 switch follows string 1 of list 11002 ("false" here).
  EXPECT_FALSE(r.has(0x100000));
  // Critical grades: a light red, unless the colour is kept.
  RGBColor light;
  light.red = 0xFFFF, light.green = light.blue = 0x3FFF;
  int16_t expected = 0;
  JD_RGBToColorIndex(gHostCallBack, light, &expected);
  EXPECT_EQ(r.m_kritisch_attr.farbe.FC, expected);
  RGBColor pure;
  pure.red = 0xFFFF;
  int16_t red = 0;
  JD_RGBToColorIndex(gHostCallBack, pure, &red);
  EXPECT_NE(expected, red);
  r.m_kritisch_attr.farbe.FC = 3;
  r.m_kritisch_attr.klasse.init();
  r.m_kritisch_attr.farbe.uo1 = 0;
  grade_record_reset(r, true);
  EXPECT_EQ(r.m_kritisch_attr.farbe.FC, 3);
  // The kept reset keeps the colour alone: the rest of the group is reset,
  // also in a record built from scratch.
  EXPECT_EQ(r.m_kritisch_attr.klasse.flags(), useClass.flags());
  EXPECT_EQ(r.m_kritisch_attr.farbe.uo1, 1);
  const hoehenpunkte fresh;
  EXPECT_EQ(fresh.m_kritisch_attr.klasse.flags(), useClass.flags());
  // The globals carry the critical colour, not the critical group.
  hoehenpunkte target;
  grade_copy_globals(target, r);
  EXPECT_EQ(target.m_kritisch_attr.farbe.FC, 3);
  r.m_kritisch_attr.klasse.init();
  grade_copy_globals(target, r);
  EXPECT_EQ(target.m_kritisch_attr.klasse.flags(), useClass.flags());
}

}  // namespace
