// The custom-unit list: defaults and repairs, the custom-units text file
// (a golden section and a 33-entry round trip), the value table of the
// document tag with its versions, the data cache's block, the load order
// with each store missing in turn, the look-up of one kind, and the texts
// of stamp values with prefix, suffix and surcharge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "IKXDataCache.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcustomunits.h"
#include "kx/kxfileid.h"
#include "kx/kxmeasures.h"
#include "kx/kxpreffiles.h"
#include "kx/kxrecords.h"
#include "kx/kxunit.h"
#include "kx/kxvaluetable.h"

namespace kxtest {
namespace {

class KXCustomUnitsTest : public KXSettingsFileTest {
 protected:
  static constexpr const char* kFile = "KX Custom Units";

  // The file of both settings stores of the list, written by hand.
  void PutUnitsFile(const std::string& text) {
    kx_file_id f;
    ASSERT_TRUE(kx_open_pref_file_write(cb(), -1, TXString(kFile), &f).is_ok());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      ASSERT_TRUE(f.write_string_line(TXString(text.substr(at, end - at).c_str())).is_ok());
      at = end + 1;
    }
    f.close();
  }
  void WriteUnitsFile(const kxse_array& list) {
    kx_file_id f;
    ASSERT_TRUE(kx_open_pref_file_write(cb(), -1, TXString(kFile), &f).is_ok());
    kxerror e;
    list.write_file(&f, e);
    EXPECT_TRUE(e.is_ok()) << Describe(e);
    f.close();
  }
  kxerror ReadUnitsText(const std::string& text, kxse_array& list) {
    kx_file_id f;
    Lines(text, f);
    kxerror e;
    list.read_file(&f, e);
    f.close();
    return e;
  }
  IKXDataCache* Cache() {
    void* p = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(IID_IKXDataCache, &p), 0);
    return static_cast<IKXDataCache*>(p);
  }
  // A list whose entry of kind 4 carries a mark: code c.
  static kxse_array Marked(int32_t code) {
    kxse_array list;
    list.find(4)->m_code = code;
    return list;
  }
  int32_t LoadedCode(kxerror* error = nullptr) {
    kxse_array list;
    bool failed = false;
    kxerror e = list.load_cached(cb(), failed);
    if (error) *error = e;
    return list.find(4) ? list.find(4)->m_code : -100;
  }
};

TEST_F(KXCustomUnitsTest, DefaultsFindAndRepair) {
  kxse_array list;
  EXPECT_EQ(list.version(), 5);
  EXPECT_EQ(list.count(), 33);
  for (int32_t i = 0; i < 33; ++i) EXPECT_EQ(list.at(i).m_stempelart, i + 1);
  ASSERT_TRUE(list.find(25));
  EXPECT_EQ(list.find(25)->m_anz_nk_ind, 5);
  EXPECT_EQ(list.find(25)->m_groesse_sia_hochgestellt_prozent, 100.0);
  EXPECT_EQ(list.find(8)->m_code, 3);
  EXPECT_TRUE(list.find(33));
  EXPECT_FALSE(list.find(34));
  EXPECT_FALSE(list.find(0));

  // Positions 1 and 2 without a kind get theirs; position 0 is not repaired.
  list.at(0).m_stempelart = -1;
  list.at(1).m_stempelart = -1;
  list.at(2).m_stempelart = 0;
  list.repair_kinds(cb());
  EXPECT_EQ(list.at(0).m_stempelart, -1);
  EXPECT_EQ(list.at(1).m_stempelart, 1);
  EXPECT_EQ(list.at(2).m_stempelart, 2);

  // Kinds 21 to 24 and 26 get the blank before the mark only from tables
  // older than version 4.
  kxse_array spaced;
  spaced.mark_spaced_kinds(4);
  EXPECT_FALSE(spaced.find(21)->has_unit_space());
  spaced.mark_spaced_kinds(3);
  for (int32_t k : {21, 22, 23, 24, 26}) EXPECT_TRUE(spaced.find(k)->has_unit_space()) << k;
  for (int32_t k : {20, 25, 27}) EXPECT_FALSE(spaced.find(k)->has_unit_space()) << k;
}

TEST_F(KXCustomUnitsTest, StampUnitSectionIsGolden) {
  kxse u;
  u.m_stempelart = 25;
  u.apply_kind_defaults();
  u.m_flags |= 256;
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { u.write(f, e); });
  EXPECT_EQ(text,
            ">>Stempeleinheit:>>\r\n"
            "Version = 250\r\n"
            "VersionZF = 1\r\n"
            "Code Einheit = 4\r\n"
            "Wert NK-Stellen = 5\r\n"
            "Wert Nullen = 4\r\n"
            "Einheit anzeigen = J\r\n"
            "Stempelart = 25\r\n"
            "Flags = 302\r\n"
            "ProzentHochgestellt =    100.00000000000000000000\r\n"
            "<<Stempeleinheit<<\r\n");
  // Nothing at all once the error object holds an error.
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "written", &f).is_ok());
  kxerror e;
  e.set(kKXErrors, 1);
  u.write(&f, e);
  f.close();
  std::string none = Read(Pref(0) / "Railings" / "written.txt");
  if (none.rfind("\xEF\xBB\xBF", 0) == 0) none.erase(0, 3);
  EXPECT_EQ(none, "");
}

TEST_F(KXCustomUnitsTest, UnitsFileRoundTripsAllEntries) {
  kxse_array list;
  for (int32_t i = 0; i < 33; ++i) {
    kxse& e = list.at(i);
    e.m_code = 1 + i % 11;
    e.m_anz_nk_ind = i % 7;
    e.m_nullen_ind = 1 + i % 4;
    e.m_version_external = 250 + i;
    e.m_version_zf = 1 + i % 3;
    e.m_flags = i * 9;
    e.set_show_unit(i % 2 == 0);
    e.m_groesse_sia_hochgestellt_prozent = 50.0 + i * 0.25;
    e.m_unused4 = 77;  // not written
  }
  list.set_version(7);
  const std::string text = Written([&](kx_file_id* f, kxerror& e) { list.write_file(f, e); });
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "KXEXTVERSION = 7\r\nAnzahl =     33.00000000000000000000\r\n");
  EXPECT_EQ(text.substr(text.size() - 17), "+++Dateiende+++\r\n");

  kxse_array back;
  back.at(5).m_code = 99;
  ASSERT_TRUE(ReadUnitsText(text, back).is_ok());
  EXPECT_EQ(back.count(), 33);
  EXPECT_EQ(back.version(), 7);  // the header's version is kept
  for (int32_t i = 0; i < 33; ++i) {
    const kxse& a = list.at(i);
    const kxse& b = back.at(i);
    EXPECT_EQ(b.m_code, a.m_code) << i;
    EXPECT_EQ(b.m_anz_nk_ind, a.m_anz_nk_ind) << i;
    EXPECT_EQ(b.m_nullen_ind, a.m_nullen_ind) << i;
    EXPECT_EQ(b.m_version_external, a.m_version_external) << i;
    EXPECT_EQ(b.m_version_zf, a.m_version_zf) << i;
    EXPECT_EQ(b.m_flags, a.m_flags) << i;
    EXPECT_EQ(b.m_show_unit, a.m_show_unit) << i;
    EXPECT_EQ(b.m_stempelart, a.m_stempelart) << i;
    EXPECT_DOUBLE_EQ(b.m_groesse_sia_hochgestellt_prozent, a.m_groesse_sia_hochgestellt_prozent) << i;
    EXPECT_EQ(b.m_unused4, -9876) << i;
    EXPECT_EQ(b.m_unused9, -9876) << i;
  }
}

TEST_F(KXCustomUnitsTest, UnitsFileReadingRules) {
  const std::string section =
      ">>Stempeleinheit:>>\nCode Einheit = 3\nStempelart = 21\nEinheit anzeigen = y\n"
      "ProzentHochgestellt =\n<<Stempeleinheit<<\n";
  struct Row {
    const char* what;
    std::string text;
    int32_t count, version, code;
    bool spaced, show;
    std::string error;
  };
  const Row rows[] = {
      // Without a header: old codes upgraded, kind 21 spaced, version 5.
      {"no header", "Anzahl = 1\n" + section + "+++Dateiende+++\n", 1, 5, 4, true, true, ""},
      // With a header the codes stand as written.
      {"header", "KXEXTVERSION = 6\nAnzahl = 1\n" + section, 1, 6, 3, false, true, ""},
      {"count above", "KXEXTVERSION = 5\nAnzahl = 40\n" + section, 33, 5, 3, false, true, ""},
      {"count below", "KXEXTVERSION = 5\nAnzahl = -2\n" + section, 0, 5, 3, false, true, ""},
      {"N clears the mark", "KXEXTVERSION = 5\n>>Stempeleinheit:>>\nEinheit anzeigen = N\n", 33, 5, 4, false,
       false, ""},
      {"0 clears the mark", "KXEXTVERSION = 5\n>>Stempeleinheit:>>\nEinheit anzeigen = 0\n", 33, 5, 4, false,
       false, ""},
      {"unknown keys", "KXEXTVERSION = 5\nWas = 1\n>>Stempeleinheit:>>\nFarbe = 2\n<<Stempeleinheit<<\n", 33, 5, 4,
       false, true, ""},
      {"line without =", "KXEXTVERSION = 5\nAnzahl\n" + section, 33, 5, 4, false, true,
       std::string(kKXFileErrors) + "|69|Anzahl"},
      {"inside a section", "KXEXTVERSION = 5\n>>Stempeleinheit:>>\nCode Einheit = 2\nFlags\n", 33, 5, 2, false,
       true, std::string(kKXFileErrors) + "|69|Flags"},
  };
  for (const Row& r : rows) {
    kxse_array list;
    const kxerror e = ReadUnitsText(r.text, list);
    EXPECT_EQ(e.is_ok() ? "" : Describe(e), r.error) << r.what;
    EXPECT_EQ(list.count(), r.count) << r.what;
    EXPECT_EQ(list.version(), r.version) << r.what;
    EXPECT_EQ(list.at(0).m_code, r.code) << r.what;
    EXPECT_EQ(list.at(0).has_unit_space(), r.spaced) << r.what;
    EXPECT_EQ(list.at(0).get_show_unit(), r.show) << r.what;
  }
  // An empty percent keeps 75; the section's kind stands at position 0.
  kxse_array list;
  ReadUnitsText("KXEXTVERSION = 5\n" + section, list);
  EXPECT_EQ(list.at(0).m_groesse_sia_hochgestellt_prozent, 75.0);
  EXPECT_EQ(list.at(0).m_stempelart, 21);
  EXPECT_EQ(list.at(1).m_stempelart, 2);

  // A 34th section is read and dropped.
  std::string many = "KXEXTVERSION = 5\n";
  for (int i = 1; i <= 34; ++i)
    many += ">>Stempeleinheit:>>\nStempelart = " + std::to_string(i) + "\nCode Einheit = " + std::to_string(i) +
            "\n<<Stempeleinheit<<\n";
  many += "+++Dateiende+++\n";
  kxse_array full;
  ASSERT_TRUE(ReadUnitsText(many, full).is_ok());
  EXPECT_EQ(full.at(32).m_code, 33);
  EXPECT_EQ(full.at(32).m_stempelart, 33);
  EXPECT_FALSE(full.find(34));
}

TEST_F(KXCustomUnitsTest, ValueTableVersions) {
  kxse_array list;
  list.find(4)->m_code = 7;
  list.find(4)->m_groesse_sia_hochgestellt_prozent = 60;
  list.find(7)->m_flags = 8;
  ft12 table;
  ASSERT_TRUE(list.to_table(cb(), table).is_ok());
  // The version, m_flags and m_anz, then fourteen longs an entry; one real each.
  EXPECT_EQ(table.array(ft12::kSI32).used, 3 + 33 * 14);
  EXPECT_EQ(table.array(ft12::kF64).used, 33);
  int32_t v = 0;
  ASSERT_TRUE(table.get_long(0, v));
  EXPECT_EQ(v, 5);
  kxse_array back;
  ASSERT_TRUE(back.from_table(cb(), table).is_ok());
  EXPECT_EQ(back.find(4)->m_code, 7);
  EXPECT_EQ(back.find(4)->m_groesse_sia_hochgestellt_prozent, 60.0);
  EXPECT_EQ(back.find(7)->m_flags, 8);

  // Version 1: three old unit marks after each code, no percent, and the
  // flags read as none; each place keeps its own percent.
  ft12 old;
  ft12_io ow;
  kxerror owe;
  int32_t head[] = {1, 0, 25};
  for (int32_t& x : head) ow.transfer_si32(x, old, TXString(), owe);
  for (int32_t i = 0; i < 25; ++i) {
    int32_t code = i == 3 ? 7 : 4;
    ow.transfer_si32(code, old, TXString(), owe);
    for (const char* mark : {"m", "m2", "m3"}) {
      TXString text(mark);
      ow.transfer_cs(text, old, TXString(), owe);
    }
    int32_t rest[] = {i + 1, 1, 4, 4, 250, 1, 8, -9876, -9876, -9876, -9876, -9876, -9876};
    for (int32_t& x : rest) ow.transfer_si32(x, old, TXString(), owe);
  }
  ow.apply_counts(&old);
  ASSERT_TRUE(owe.is_ok());
  kxse_array fromOld;
  ASSERT_TRUE(fromOld.from_table(cb(), old).is_ok());
  EXPECT_EQ(fromOld.count(), 25);
  EXPECT_EQ(fromOld.find(4)->m_code, 7);
  EXPECT_EQ(fromOld.find(7)->m_flags & ~256, 0);
  EXPECT_EQ(fromOld.find(4)->m_groesse_sia_hochgestellt_prozent, 75.0);
  EXPECT_EQ(fromOld.find(25)->m_groesse_sia_hochgestellt_prozent, 100.0);
  EXPECT_TRUE(fromOld.find(21)->has_unit_space());  // below version 4
  EXPECT_FALSE(fromOld.find(20)->has_unit_space());

  // Version 6 and above is refused, with the error's mark set.
  table.set_long(0, 6);
  kxse_array refused;
  const kxerror e6 = refused.from_table(cb(), table);
  EXPECT_EQ(Describe(e6), std::string(kKXTagErrors) + "|1");
  EXPECT_TRUE(e6.is_marked());

  // A stored count above the capacity reads as 33, one below zero as none.
  table.set_long(0, 5);
  table.set_long(2, 40);
  kxse_array capped;
  EXPECT_TRUE(capped.from_table(cb(), table).is_ok());
  EXPECT_EQ(capped.count(), 33);
  table.set_long(2, -7);
  kxse_array empty;
  EXPECT_TRUE(empty.from_table(cb(), table).is_ok());
  EXPECT_EQ(empty.count(), 0);
  EXPECT_FALSE(empty.find(1));

  // A table that lacks values: error 9, what was read before stays.
  ft12 shortTable;
  ft12_io w;
  kxerror we;
  int32_t header[] = {5, 0, 1, 9 /* m_code */};
  for (int32_t& x : header) w.transfer_si32(x, shortTable, TXString(), we);
  w.apply_counts(&shortTable);
  kxse_array partial;
  EXPECT_EQ(Describe(partial.from_table(cb(), shortTable)), std::string(kKXTagErrors) + "|9");
  EXPECT_EQ(partial.at(0).m_code, 9);
}

TEST_F(KXCustomUnitsTest, CacheBlockLayout) {
  kxse_array list = Marked(9);
  list.at(3).m_groesse_sia_hochgestellt_prozent = 62.5;
  list.at(3).set_show_unit(false);
  uint8_t block[kx_custom_units_block_size];
  list.to_block(block);
  auto at32 = [&](size_t o) { return int32_t(block[o] | block[o + 1] << 8 | block[o + 2] << 16 | block[o + 3] << 24); };
  EXPECT_EQ(at32(0), 5);
  EXPECT_EQ(at32(8), 33);
  const size_t e3 = 12 + 3 * 62;  // the entry of kind 4
  EXPECT_EQ(at32(e3 + 0), 4);     // decimals code
  EXPECT_EQ(at32(e3 + 8), 250);
  EXPECT_EQ(at32(e3 + 20), -9876);
  EXPECT_EQ(at32(e3 + 44), 9);
  EXPECT_EQ(block[e3 + 48], 0);
  EXPECT_EQ(at32(e3 + 50), 4);
  double percent;
  std::memcpy(&percent, block + e3 + 54, 8);
  EXPECT_EQ(percent, 62.5);
  EXPECT_EQ(at32(12 + 32 * 62 + 50), 33);  // the last entry ends at 2058

  kxse_array back;
  EXPECT_FALSE(back.from_block(block, kx_custom_units_block_size - 1));
  EXPECT_FALSE(back.from_block(nullptr, kx_custom_units_block_size));
  EXPECT_EQ(back.find(4)->m_code, 4);  // untouched
  ASSERT_TRUE(back.from_block(block, kx_custom_units_block_size));
  EXPECT_EQ(back.find(4)->m_code, 9);
  EXPECT_FALSE(back.find(4)->get_show_unit());
  // A count outside the list in a block is held to its places.
  block[8] = 200;
  ASSERT_TRUE(back.from_block(block, kx_custom_units_block_size));
  EXPECT_EQ(back.count(), 33);
  EXPECT_TRUE(back.error().is_ok());  // the marked list's error was clear

  // The list's error object lies at 2060 as it is in memory, and comes back.
  kxse_array failing;
  bool unitsFileFailed = false;
  ASSERT_TRUE(failing.load(cb(), unitsFileFailed).failed());  // nothing stored
  failing.to_block(block);
  EXPECT_EQ(std::memcmp(block + 2060, &failing.error(), 72), 0);
  ASSERT_TRUE(back.from_block(block, kx_custom_units_block_size));
  EXPECT_TRUE(back.error().failed());
  EXPECT_TRUE(back.error().equals(&failing.error()));
  EXPECT_EQ(Describe(back.error()), Describe(failing.error()));
  // A parameter count past the twelve places in a block is held to them.
  block[2060 + 52] = 200;
  ASSERT_TRUE(back.from_block(block, kx_custom_units_block_size));
  EXPECT_EQ(back.error().params().count(), 12);
}

// Loading tries the cache, the record format, the drawing header, the
// settings file and the units file; each store is taken away in turn.
TEST_F(KXCustomUnitsTest, LoadOrderWithEachStoreMissingInTurn) {
  // Nothing stored: the defaults, with the opening error of the units file.
  kxerror e;
  EXPECT_EQ(LoadedCode(&e), 4);
  EXPECT_TRUE(e.failed());
  // A settings file that cannot be opened answers its opening error and
  // leaves the list as it was.
  kxse_array held = Marked(3);
  bool unitsFailed = true;
  EXPECT_TRUE(held.load_settings_file(cb(), unitsFailed).failed());
  EXPECT_FALSE(unitsFailed);
  EXPECT_EQ(held.find(4)->m_code, 3);

  // Only the units file.
  WriteUnitsFile(Marked(5));
  EXPECT_EQ(LoadedCode(&e), 5);
  EXPECT_TRUE(e.is_ok()) << Describe(e);

  // The settings file (the value table as text) in the same file.
  Marked(6).save_settings_file(cb());
  EXPECT_EQ(LoadedCode(&e), 6);
  EXPECT_TRUE(e.is_ok()) << Describe(e);

  // The drawing header's block.
  KDObjectHandle header = gSDK->GetDrawingHeader();
  ASSERT_TRUE(Marked(7).write_tag(cb(), header).is_ok());
  EXPECT_EQ(LoadedCode(&e), 7);

  // The record format's block wins over the header's.
  bool existed = true;
  ASSERT_TRUE(create_dummy_record_format(TXString(kKXCustomUnitsFormat), existed).is_ok());
  KDObjectHandle format = kx_find_record_format(cb(), TXString(kKXCustomUnitsFormat));
  ASSERT_TRUE(format);
  // A record format without its block goes on to the files, not the header.
  EXPECT_EQ(LoadedCode(&e), 6);
  ASSERT_TRUE(Marked(8).write_tag(cb(), format).is_ok());
  EXPECT_EQ(LoadedCode(&e), 8);

  // The cache's block wins over everything; a block of another size is not
  // taken.
  IKXDataCache* cache = Cache();
  uint8_t block[kx_custom_units_block_size];
  Marked(9).to_block(block);
  cache->SetData(kx_custom_units_cache_id, block, kx_custom_units_block_size - 2);
  EXPECT_EQ(LoadedCode(&e), 8);
  cache->SetData(kx_custom_units_cache_id, block, kx_custom_units_block_size);
  EXPECT_EQ(LoadedCode(&e), 9);
  cache->Release();

  // Without the cache service the document is read.
  host.RemoveService(IID_IKXDataCache);
  EXPECT_EQ(LoadedCode(&e), 8);
}

// A units file that breaks off after three entries, two of them without a
// kind: loading fills in the missing kinds, and the kinds are repaired after
// each one added, so the entries without a kind stand for kinds 1 and 2 and
// the list still has room for every kind up to 32, each once.
TEST_F(KXCustomUnitsTest, LoadingRepairsKindsWhileItAddsTheMissingOnes) {
  const std::string unkinded = ">>Stempeleinheit:>>\nStempelart = -1\n<<Stempeleinheit<<\n";
  PutUnitsFile("KXEXTVERSION = 5\nAnzahl = 3\n>>Stempeleinheit:>>\nStempelart = 5\n<<Stempeleinheit<<\n" +
               unkinded + unkinded + "broken\n");
  kxse_array list;
  bool failed = true;
  const kxerror e = list.load(cb(), failed);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|69|broken");
  EXPECT_EQ(list.count(), 33);
  for (int32_t kind = 1; kind <= 32; ++kind) {
    int32_t entries = 0;
    for (int32_t i = 0; i < list.count(); ++i) entries += list.at(i).m_stempelart == kind;
    EXPECT_EQ(entries, kind == 1 ? 2 : 1) << kind;
  }
  EXPECT_EQ(list.at(1).m_stempelart, 1);
  EXPECT_EQ(list.at(2).m_stempelart, 2);
  EXPECT_EQ(list.at(3).m_stempelart, 1);
}

TEST_F(KXCustomUnitsTest, SavingMovesTheHeaderBlockToTheRecordFormat) {
  host.RemoveService(IID_IKXDataCache);
  KDObjectHandle header = gSDK->GetDrawingHeader();
  ASSERT_TRUE(Marked(7).write_tag(cb(), header).is_ok());
  kxse_array list = Marked(11);
  list.find(13)->m_code = 10;
  list.save(cb());
  EXPECT_TRUE(list.error().is_ok()) << Describe(list.error());
  KDObjectHandle format = kx_find_record_format(cb(), TXString(kKXCustomUnitsFormat));
  ASSERT_TRUE(format);
  EXPECT_TRUE(gSDK->FindAttachedData(format, kKXCustomUnitsTag));
  EXPECT_FALSE(gSDK->FindAttachedData(header, kKXCustomUnitsTag));
  EXPECT_EQ(LoadedCode(), 11);
  // The settings file was written as well.
  kxse_array fromFile;
  bool failed = false;
  ASSERT_TRUE(fromFile.load_settings_file(cb(), failed).is_ok());
  EXPECT_EQ(fromFile.find(4)->m_code, 11);
  EXPECT_EQ(fromFile.find(13)->m_code, 10);
}

TEST_F(KXCustomUnitsTest, SavingThroughTheCacheLeavesTheDocument) {
  Marked(12).save(cb());
  EXPECT_FALSE(kx_find_record_format(cb(), TXString(kKXCustomUnitsFormat)));
  EXPECT_EQ(LoadedCode(), 12);
}

TEST_F(KXCustomUnitsTest, UnitOfAKind) {
  // Outside 1 to 32: the document's lengths and error 66.
  for (int16_t kind : {int16_t(0), int16_t(33)}) {
    kxse u;
    const kxerror e = u.get(cb(), kind);
    EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|66|" + std::to_string(kind) + "|1|32");
    EXPECT_EQ(u.m_stempelart, 4);
  }
  // Nothing stored: kind 25 falls back to the document's units with its
  // kind defaults.
  kxse sia;
  EXPECT_TRUE(sia.get(cb(), 25).failed());
  EXPECT_EQ(sia.m_stempelart, 25);
  EXPECT_EQ(sia.m_code, 4);
  EXPECT_EQ(sia.m_anz_nk_ind, 5);
  EXPECT_EQ(sia.m_flags & (2 | 4 | 8 | 32 | 128), 2 | 4 | 8 | 32);
  EXPECT_EQ(sia.m_groesse_sia_hochgestellt_prozent, 100.0);
  // A stored list gives its entry whole.
  kxse_array list = Marked(3);
  list.find(4)->m_flags = 256;
  list.save(cb());
  kxse u;
  EXPECT_TRUE(u.get(cb(), 4).is_ok());
  EXPECT_EQ(u.m_code, 3);
  EXPECT_EQ(u.m_flags, 256);
  // A stored list without the kind leaves the record and says so.
  kxse_array gap;
  gap.find(6)->m_stempelart = 40;
  uint8_t block[kx_custom_units_block_size];
  gap.to_block(block);
  IKXDataCache* cache = Cache();
  cache->SetData(kx_custom_units_cache_id, block, kx_custom_units_block_size);
  cache->Release();
  kxse kept;
  kept.m_code = 2;
  EXPECT_EQ(Describe(kept.get(cb(), 6)), std::string(kKXErrors) + "|28|kxse::get|seee|NULL");
  EXPECT_EQ(kept.m_code, 2);
  EXPECT_EQ(kept.m_stempelart, -1);
}

TEST_F(KXCustomUnitsTest, StampValueTexts) {
  kxse m;
  m.m_stempelart = 4;
  m.apply_kind_defaults();  // metre, two decimals
  struct Row {
    const char* prefix;
    const char* suffix;
    double percent, amountSi;
    const char* want;
  };
  const Row rows[] = {
      {"", "", 0, 0, "2.50m"},
      {"L=", " lfm", 0, 0, "L=2.50m lfm"},
      {"L=", "", 10, 0, "L=2.75m"},
      {"", " (+)", 0, 0.13, "2.63m (+)"},
  };
  for (const Row& r : rows) {
    kx_stempelwert v;
    flaeche_umfang_berechnen_parameter p;
    p.set_length(cb(), 2500, &m);
    v.set_werte(p);
    v.set_text_vorne(TXString(r.prefix));
    v.set_text_hinten(TXString(r.suffix));
    if (r.percent) v.set_zuschlag_prozent(r.percent);
    if (r.amountSi) v.set_zuschlag_si(r.amountSi);
    TXString text;
    EXPECT_TRUE(m.stamp_length_text(cb(), &v, text).is_ok());
    EXPECT_EQ(Utf8(text), r.want) << r.prefix << r.suffix;
    se_complex_string c;
    EXPECT_TRUE(m.stamp_length_complex(cb(), &v, c).is_ok());
    EXPECT_EQ(Utf8(c.text()), r.want);
    se_string parts;
    m.stamp_length_parts(cb(), &v, parts);
    EXPECT_EQ(Utf8(parts.m_text), std::string(r.want).substr(std::strlen(r.prefix), 5));
  }
  se_complex_string c;
  EXPECT_TRUE(m.length_complex(cb(), 1.25, c).is_ok());
  EXPECT_EQ(Utf8(c.text()), "1.25m");
  EXPECT_TRUE(m.length_complex_mm(cb(), 1250, c).is_ok());
  EXPECT_EQ(Utf8(c.text()), "1.25m");
  EXPECT_TRUE(m.stamp_length_complex(cb(), nullptr, c).is_ok());
  EXPECT_EQ(c.length(), 0);

  // A prefix that would pass the composite's limit is refused with error 59.
  kx_stempelwert longOne;
  flaeche_umfang_berechnen_parameter p;
  p.set_length(cb(), 1000, &m);
  longOne.set_werte(p);
  longOne.set_text_vorne(TXString(std::string(2000, 'x').c_str()));
  EXPECT_EQ(Describe(m.stamp_length_complex(cb(), &longOne, c)), std::string(kKXErrors) + "|59|1999");
  EXPECT_EQ(c.length(), 0);
  // A suffix that would pass it: the prefix and the value stand.
  longOne.set_text_vorne(TXString(std::string(1990, 'x').c_str()));
  longOne.set_text_hinten(TXString("yyyyyyyyyy"));
  EXPECT_EQ(Describe(m.stamp_length_complex(cb(), &longOne, c)), std::string(kKXErrors) + "|59|1999");
  EXPECT_EQ(c.length(), 1990 + 5);

  // Areas in square metres with a surcharge of 10 %.
  kxse a;
  a.m_stempelart = 13;
  a.apply_kind_defaults();
  kx_stempelwert area;
  area.set_area_m2(cb(), 12.5, &a);
  area.set_text_vorne(TXString("F="));
  area.set_zuschlag_prozent(10);
  TXString text;
  a.stamp_area_text(cb(), &area, text);
  EXPECT_EQ(Utf8(text), "F=13.75m²");
  a.stamp_area_complex(cb(), &area, c);
  EXPECT_EQ(Utf8(c.text()), "F=13.75m²");
  a.area_complex(cb(), 2.0, c);
  EXPECT_EQ(Utf8(c.text()), "2.00m²");
  a.area_complex_mm2(cb(), 2.0e6, c);
  EXPECT_EQ(Utf8(c.text()), "2.00m²");
}

TEST_F(KXCustomUnitsTest, TextsByValueKind) {
  TXString out;
  EXPECT_EQ(Describe(get_sondereinheiten_quadratmeter_cs(cb(), 40, 12.5, out)),
            std::string(kKXFileErrors) + "|66|40|1|32");
  EXPECT_EQ(Utf8(out), "12.500 m²");
  EXPECT_EQ(Describe(get_sondereinheiten_quadratmeter_cs(cb(), 13, -9876, out)),
            std::string(kKXFileErrors) + "|55|get_sondereinheiten_quadratmeter_cs|wert_in_quadratmeter|UNDEFINED");
  EXPECT_EQ(Utf8(out), "???");
  EXPECT_EQ(Describe(get_sondereinheiten_meter_cs(cb(), 4, -9876, out)),
            std::string(kKXFileErrors) + "|55|get_sondereinheiten_meter_cs|wert_in_meter|UNDEFINED");
  EXPECT_EQ(Utf8(out), "???");

  // A stored unit of kind 4 in centimetres with one decimal.
  kxse_array list;
  list.find(4)->m_code = 3;
  list.find(4)->m_anz_nk_ind = 3;
  list.save(cb());
  EXPECT_TRUE(get_sondereinheiten_meter_cs(cb(), 4, 2.5, out).is_ok());
  EXPECT_EQ(Utf8(out), "250.0cm");
  se_string parts;
  parts.set_merker(1);
  EXPECT_TRUE(get_sondereinheiten_meter_parts(cb(), 4, 2.5, parts).is_ok());
  EXPECT_EQ(Utf8(parts.m_text), "250.0cm");
  EXPECT_EQ(parts.get_merker(), 0);
  EXPECT_TRUE(get_sondereinheiten_quadratmeter_cs(cb(), 13, 12.5, out).is_ok());
  EXPECT_EQ(Utf8(out), "12.50m²");
  // A kind outside: the document's own formatting.
  EXPECT_TRUE(get_sondereinheiten_meter_cs(cb(), 0, 2.5, out).failed());
  TXString document;
  gSDK->FormatDimension(2500, document);
  EXPECT_EQ(Utf8(out), Utf8(document));
}

}  // namespace
}  // namespace kxtest
