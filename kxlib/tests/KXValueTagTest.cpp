// The compact tag of a typed value table: its byte layout decoded by an
// independent reader (Python's struct), round trips, older fixed-layout
// blocks, and damaged records that must be refused without reading past
// their end.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "HostRoutines.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14io.h"
#include "kx/kxcolors.h"
#include "kx/kxfont14.h"
#include "kx/kxifc.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

constexpr int32_t kTag = ('K' << 24) | ('X' << 16) | ('t' << 8) | 'b';

class KXValueTagTest : public KXTest {
 protected:
  KDObjectHandle Object() {
    ydhost::ObjectId layer = host.Doc().State().activeLayer;
    return ydhost::Document::HandleOf(host.Doc().NewObject(ydhost::kGroupNode, layer).id);
  }
  std::string RecordBytes(KDObjectHandle obj) {
    KDObjectHandle rec = gSDK->FindAttachedData(obj, kTag);
    if (!rec) return {};
    size_t n = 0;
    JD_GetHandleSize(gHostCallBack, reinterpret_cast<JDHandle>(rec), &n);
    return std::string(*reinterpret_cast<char**>(rec), n);
  }
  void PutRecord(KDObjectHandle obj, const std::string& bytes) {
    if (KDObjectHandle old = gSDK->FindAttachedData(obj, kTag)) gSDK->DeleteAttachedData(old, obj);
    KDObjectHandle rec = gSDK->CreateAttachedData(obj, kTag, bytes.size());
    ASSERT_NE(rec, nullptr);
    std::memcpy(*reinterpret_cast<char**>(rec), bytes.data(), bytes.size());
  }
  // The independent decoder's JSON of a record.
  std::string Decode(const std::string& bytes) {
    const fs::path file = fs::temp_directory_path() / ("kxtag-" + std::to_string(::getpid()) + ".bin");
    Write(file, bytes);
    const std::string command =
        "/usr/bin/python3 " + std::string(YD_TEST_DATA_DIR) + "/valuetable/decode_tag.py " + file.string();
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    fs::remove(file);
    return out;
  }
  static uint32_t Be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
  }
};

TEST_F(KXValueTagTest, TheGrowingLayoutPutsEveryArrayWhereTheHeaderSays) {
  ft12 t;
  kxerror e;
  ft12_io w;
  double f[3] = {1.5, -2.0, 1e-3};
  int16_t s[2] = {-3, 300};
  int32_t l = 123456789;
  char a[] = "ab", b[] = "cde";
  for (double& v : f) w.transfer_f64(v, t, TXString(), e);
  for (int16_t& v : s) w.transfer_si16(v, t, TXString(), e);
  w.transfer_si32(l, t, TXString(), e);
  t.set_cs(0, a);
  t.set_cs(1, b);
  w.apply_counts(&t);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(t.tag_block_size(), 241);
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  const std::string bytes = RecordBytes(obj);
  ASSERT_EQ(bytes.size(), 325u);
  EXPECT_EQ(Be32(bytes, 84), 60u);
  EXPECT_EQ(Be32(bytes, 104), 5u);
  EXPECT_EQ(Be32(bytes, 108), 2u);
  EXPECT_EQ(bytes.substr(320, 5), "abcde");
  EXPECT_EQ(bytes.substr(284, 8), std::string("\x3F\xF8\0\0\0\0\0\0", 8));  // 1.5 big-endian
  const std::string json = Decode(bytes);
  EXPECT_NE(json.find("\"f64\": [1.5, -2.0, 0.001]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"si16\": [-3, 300]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"si32\": [123456789]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"strings\": [\"ab\", \"cde\"]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"end\": 325, \"record\": 325"), std::string::npos) << json;

  // Written twice: still one record; read back into a fresh table.
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  int records = 0;
  for (KDObjectHandle r = gSDK->FindAttachedData(obj, kTag); r; r = gSDK->FindAttachedDataFrom(gSDK->GetNextObject(r), kTag))
    ++records;
  EXPECT_EQ(records, 1);
  ft12 back;
  ASSERT_TRUE(back.read_tag(obj, kTag).is_ok());
  ft12_io r;
  r.set_read_mode();
  double rf[3];
  int16_t rs[2];
  int32_t rl;
  for (double& v : rf) r.transfer_f64(v, back, TXString(), e);
  for (int16_t& v : rs) r.transfer_si16(v, back, TXString(), e);
  r.transfer_si32(rl, back, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(+rf[2], 1e-3);
  EXPECT_EQ(+rs[1], 300);
  EXPECT_EQ(rl, 123456789);
  char sa[256];
  ASSERT_TRUE(back.get_cs(1, sa));
  EXPECT_STREQ(sa, "cde");
  // The table in memory kept its own byte order through the write.
  double again;
  t.get_f64(0, again);
  EXPECT_EQ(again, 1.5);
}

TEST_F(KXValueTagTest, BlockMovesGoBothWaysAndAdvanceThePosition) {
  uint8_t buffer[12] = {};
  size_t at = 2;
  kxerror e;
  int32_t v = 0x01020304;
  kx_block_move(e, buffer, at, &v, 4, 0);
  EXPECT_EQ(at, 6u);
  EXPECT_EQ(std::memcmp(buffer + 2, &v, 4), 0);
  int32_t back = 0;
  size_t from = 2;
  kx_block_move(e, buffer, from, &back, 4, 1);
  EXPECT_EQ(back, v);
  EXPECT_EQ(from, 6u);
  // Once an error is held nothing moves.
  e.set(kKXTagErrors, int16_t(7));
  kx_block_move(e, buffer, at, &v, 4, 0);
  EXPECT_EQ(at, 6u);
  EXPECT_EQ(+buffer[6], 0);
}

TEST_F(KXValueTagTest, RecordsAreStoredBigEndianFieldByField) {
  ft12 t;
  t.m_no_farbkram = t.m_no_kk9 = t.m_no_attrkram10 = t.m_no_fk = t.m_no_pfeilkram = t.m_no_txtk = 0;
  kxerror e;
  ft12_io w;
  farbkram c;
  c.init_pen();
  c.FC = 300;
  c.BC = -2;
  w.transfer_farbkram(c, t, e);
  kk k;
  k.init();
  k.set_name(TXString("Rail-Posts"));
  k.flags = 0x21;
  k.value1 = -5;
  w.transfer_kk9(k, t, e);
  attrkram10 set;
  set.init();
  set.pattern.set_name(TXString("Cross"));
  set.pattern.FuellArt = 1;
  set.line.LART = 4;
  set.line.LDM = 35;
  set.values[4] = 0x01020304;
  t.set_attrkram10_record(0, set);
  fontkram font;
  font.init();
  font.size.pt = 14;
  font.size.mm_value = 4.9;
  t.set_fk_record(0, font);
  pfeilkram p;
  p.init();
  p.size.size_mm = 2.5;
  p.type.Art = 1280;
  w.transfer_pfeilkram(p, t, e);
  texturekram_b tx;
  tx.init();
  tx.index[1] = 77;
  std::strcpy(tx.names[1], "Steel");
  t.set_txtk_record(0, tx);
  w.apply_counts(&t);
  t.array(ft12::kAttrkram10).used = 1;
  t.array(ft12::kFk).used = 1;
  t.array(ft12::kTxtk).used = 1;
  ASSERT_TRUE(e.is_ok());
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  const std::string json = Decode(RecordBytes(obj));
  for (const char* part :
       {"\"7\": [{\"BC\": -2, \"BGC\": 1, \"FC\": 300, \"FGC\": 1, \"en_c\": 1, \"is_pen\": 1, \"uo1\": 1, \"use_c\": 0}]",
        "\"12\": [{\"flags\": 33, \"name\": \"Rail-Posts\", \"pair\": [0, 0], \"value1\": -5, \"value2\": 0}]",
        "\"line\": {\"BYCL\": 0, \"CH\": 1, \"DASH\": 0, \"ENA_CL\": 1, \"LART\": 4, \"LD\": 1, \"LDM\": 35, \"flags\": 8}",
        "\"FuellArt\": 1", "\"name\": \"Cross\"", "\"values\": [0, 0, 0, 0, 16909060]",
        "\"mm\": 4.9", "\"pt\": 14", "\"name\": \"Arial\"", "\"index\": -1",
        "\"art\": 1280", "\"size_mm\": 2.5", "\"value3\": 45.0",
        "\"index\": [0, 77, 0]", "\"Modus\": 7", "\"names\": [\"\", \"\", \"Steel\", \"\"]"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;

  ft12 back;
  ASSERT_TRUE(back.read_tag(obj, kTag).is_ok());
  back.m_no_farbkram = 0;  // the version does not say: these records are read as such
  farbkram rc;
  ASSERT_TRUE(back.get_farbkram_record(0, rc));
  EXPECT_TRUE(rc.equal(c));
  attrkram10 rs;
  ASSERT_TRUE(back.get_attrkram10_record(0, rs));
  EXPECT_EQ(std::memcmp(&rs, &set, sizeof rs), 0);
  fontkram rf;
  ASSERT_TRUE(back.get_fk_record(0, rf));
  EXPECT_EQ(std::memcmp(&rf, &font, sizeof rf), 0);
}

TEST_F(KXValueTagTest, RefusedBlocksLeaveTheTableAsItWas) {
  KDObjectHandle obj = Object();
  ft12 t;
  t.set_long(0, 42);
  EXPECT_TRUE(t.read_tag(obj, kTag).is_error(TXString(kKXTagErrors), 4));
  // The form with the caller's error object hands the same error to it.
  kxerror out;
  EXPECT_TRUE(t.read_tag(out, obj, kTag).is_error(TXString(kKXTagErrors), 4));
  EXPECT_TRUE(out.is_error(TXString(kKXTagErrors), 4));
  kxerror written;
  EXPECT_TRUE(t.write_tag(written, nullptr, kTag, false).is_error(TXString(kKXTagErrors), 5));
  EXPECT_TRUE(written.is_error(TXString(kKXTagErrors), 5));
  EXPECT_TRUE(t.read_tag(nullptr, kTag).is_error(TXString(kKXTagErrors), 3));
  EXPECT_TRUE(t.write_tag(nullptr, kTag).is_error(TXString(kKXTagErrors), 5));

  // A block of a newer version.
  ft12 src;
  src.set_long(0, 1);
  ASSERT_TRUE(src.write_tag(obj, kTag).is_ok());
  std::string bytes = RecordBytes(obj);
  bytes[87] = 61;
  PutRecord(obj, bytes);
  kxerror e = t.read_tag(obj, kTag);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 1));
  EXPECT_TRUE(e.is_marked());
  int32_t v = 0;
  EXPECT_TRUE(t.get_long(0, v));
  EXPECT_EQ(v, 42);

  // Counts that promise more than the record holds, or are negative.
  struct Case {
    size_t at;
    uint32_t value;
  };
  const Case damaged[] = {{88, 1000}, {100, 0x7FFFFFFF}, {104, 0xFFFFFFF0}, {140, 1}, {108, 0x40000000}, {92, 0x80000000}};
  for (const Case& c : damaged) {
    std::string d = RecordBytes(obj);
    std::string good = d;
    good[87] = 60;
    d = good;
    for (int i = 0; i < 4; ++i) d[c.at + size_t(i)] = char(c.value >> (24 - 8 * i));
    PutRecord(obj, d);
    ft12 r;
    r.set_long(0, 42);
    kxerror de = r.read_tag(obj, kTag);
    EXPECT_TRUE(de.is_error(TXString(kKXTagErrors), 30)) << c.at << " " << Describe(de);
    int32_t keep = 0;
    EXPECT_TRUE(r.get_long(0, keep));
    EXPECT_EQ(keep, 42);
    PutRecord(obj, good);
  }
  // A record cut short of its header.
  PutRecord(obj, RecordBytes(obj).substr(0, 150));
  ft12 r;
  EXPECT_TRUE(r.read_tag(obj, kTag).is_error(TXString(kKXTagErrors), 30));
}

TEST_F(KXValueTagTest, AFixedLayoutBlockOfVersionFourReadsWithSlotStrings) {
  // Capacities stand in the header; strings are 2 slots of 8 bytes.
  std::string b(84 + 200, '\0');
  auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (24 - 8 * i));
  };
  put32(84, 4);
  put32(88, 2);   // f64
  put32(92, 1);   // si16
  put32(96, 1);   // boolean
  put32(100, 1);  // si32
  put32(104, 2);  // slots
  put32(108, 8);  // slot length
  put32(120, 1);  // farbkram
  b += std::string("\x40\x00\0\0\0\0\0\0", 8) + std::string("\xC0\x08\0\0\0\0\0\0", 8);  // 2.0, -3.0
  b += std::string("\xFF\xFE", 2);                                                  // -2
  b += std::string("\x01\x00", 2);                                                  // boolean 1, as held
  b += std::string("\x00\x01\x00\x00", 4);                                          // 65536
  b += std::string("old\0\0\0\0\0", 8) + std::string("slot two", 8);
  b += std::string("\x00\x07\x00\x03\x01\x01\x01\x01\x00\x00", 10);  // farbkram FC 7 BC 3
  KDObjectHandle obj = Object();
  PutRecord(obj, b);
  ft12 t;
  ASSERT_TRUE(t.read_tag(obj, kTag).is_ok());
  EXPECT_FALSE(t.m_dynamic);
  EXPECT_FALSE(t.m_packed);
  double d;
  ASSERT_TRUE(t.get_f64(1, d));
  EXPECT_EQ(d, -3.0);
  int16_t s;
  ASSERT_TRUE(t.get_short(0, s));
  EXPECT_EQ(s, -2);
  int32_t l;
  ASSERT_TRUE(t.get_long(0, l));
  EXPECT_EQ(l, 65536);
  EXPECT_EQ(static_cast<int16_t*>(t.array(ft12::kBoolean).data)[0], 1);
  char c[256];
  ASSERT_TRUE(t.get_cs(0, c));
  EXPECT_STREQ(c, "old");
  ASSERT_TRUE(t.get_cs(1, c));
  EXPECT_STREQ(c, "slot two");  // a full slot reads without a terminator
  farbkram f;
  ASSERT_TRUE(t.get_farbkram_record(0, f));
  EXPECT_EQ(+f.FC, 7);
  EXPECT_EQ(+f.BC, 3);
  // The fixed layout writes back capacities and slots.
  KDObjectHandle other = Object();
  ASSERT_TRUE(t.write_tag(other, kTag).is_ok());
  const std::string again = RecordBytes(other);
  ASSERT_EQ(again.size(), b.size());
  EXPECT_EQ(again.substr(84), b.substr(84));
}

TEST_F(KXValueTagTest, AFailedWriteKeepsThePreviousSettings) {
  KDObjectHandle obj = Object();
  ft12 first;
  first.set_long(0, 11);
  ASSERT_TRUE(first.write_tag(obj, kTag).is_ok());
  const std::string before = RecordBytes(obj);
  const auto count = [this](const char* op) { return host.Log().Count(op); };
  const size_t copied = count("ISDK::DuplicateObject"), deleted = count("ISDK::DeleteAuxObject"),
               attached = count("ISDK::AttachAuxObject"), gone = count("ISDK::DeleteObject");
  // A table whose block the host refuses (above its record limit): the
  // copy of the previous record is attached again.
  ft12 huge;
  huge.m_no_attrkram10 = 0;
  huge.array(ft12::kAttrkram10).used = 4000000;
  kxerror e = huge.write_tag(obj, kTag);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 6)) << Describe(e);
  EXPECT_EQ(RecordBytes(obj), before);
  EXPECT_EQ(count("ISDK::DuplicateObject"), copied + 1);
  EXPECT_EQ(count("ISDK::DeleteAuxObject"), deleted + 1);
  EXPECT_EQ(count("ISDK::AttachAuxObject"), attached + 1);
  EXPECT_EQ(count("ISDK::DeleteObject"), gone);
  EXPECT_EQ(host.Doc().ListOf(ydhost::Document::IdOf(obj), ydhost::ListKind::Aux).size(), 1u);

  // A write that succeeds deletes the copy; the object holds one record.
  ft12 second;
  second.set_long(0, 12);
  ASSERT_TRUE(second.write_tag(obj, kTag).is_ok());
  EXPECT_EQ(count("ISDK::DuplicateObject"), copied + 2);
  EXPECT_EQ(count("ISDK::DeleteAuxObject"), deleted + 2);
  EXPECT_EQ(count("ISDK::AttachAuxObject"), attached + 1);
  EXPECT_EQ(count("ISDK::DeleteObject"), gone + 1);
  EXPECT_EQ(host.Doc().ListOf(ydhost::Document::IdOf(obj), ydhost::ListKind::Aux).size(), 1u);
  KDObjectHandle fresh = Object();
  ASSERT_TRUE(second.write_tag(fresh, kTag).is_ok());
  EXPECT_EQ(RecordBytes(obj).substr(84), RecordBytes(fresh).substr(84));
}


// A block older than the IFC data clears the object's IFC data on reading;
// an object with a custom property set keeps its entity and that set and
// loses only the standard sets. A block of the IFC era, and a block refused
// for its version, leave the data alone.
TEST_F(KXValueTagTest, BlocksOlderThanTheIfcDataClearAnObjectsStandardIfcData) {
  void* service = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IIFCSupport, &service), 0);
  auto* ifc = static_cast<IIFCSupport*>(service);
  ASSERT_EQ(ifc->IFC_CreateCustomPset(TXString("OwnStairData")), 0);
  ifc->IFC_AddCustomPsetProp(TXString("OwnStairData"), TXString("Owner"), TXString("IfcLabel"));
  ifc->IFC_FinishCustomPset(TXString("OwnStairData"));
  ft12 current;
  current.set_long(0, 5);
  KDObjectHandle scratch = Object();
  ASSERT_TRUE(current.write_tag(scratch, kTag).is_ok());
  const std::string written = RecordBytes(scratch);
  auto withVersion = [&written](uint32_t version) {
    std::string b = written;
    for (int i = 0; i < 4; ++i) b[84 + size_t(i)] = char(version >> (24 - 8 * i));
    return b;
  };
  const std::string v46 = Read(fs::path(YD_TEST_DATA_DIR) / "valuetable" / "tag_v46.bin");
  struct Case {
    const char* what;
    std::string block;
    bool custom;
    bool entityKept, standardKept;
  } cases[] = {
      {"version 46, standard set only", v46, false, false, false},
      {"version 46, with a custom set", v46, true, true, false},
      {"version 47", withVersion(47), false, false, false},
      {"version 48", withVersion(48), false, true, true},
      {"the current version", written, false, true, true},
      {"version 61 (refused)", withVersion(61), false, true, true},
  };
  for (const Case& c : cases) {
    KDObjectHandle obj = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{10, 0});
    ASSERT_TRUE(ifc_make_stair(ifc, obj).is_ok()) << c.what;
    if (c.custom) ASSERT_EQ(ifc->IFC_AttachPset(obj, TXString("OwnStairData")), 0) << c.what;
    PutRecord(obj, c.block);
    ft12 t;
    t.read_tag(obj, kTag);
    EXPECT_EQ(ifc_object_has_entity(ifc, obj, TXString("IfcStair")), c.entityKept) << c.what;
    EXPECT_EQ(ifc_object_has_pset(ifc, obj, TXString("Pset_StairCommon")), c.standardKept) << c.what;
    if (c.custom) EXPECT_TRUE(ifc_object_has_pset(ifc, obj, TXString("OwnStairData"))) << c.what;
  }
  ifc->Release();
}

TEST_F(KXValueTagTest, OlderBlocksFromFixtureFilesReadInTheirOwnForms) {
  const fs::path data = fs::path(YD_TEST_DATA_DIR) / "valuetable";
  KDObjectHandle obj = Object();
  // Version 4: fixed capacities and slot strings.
  PutRecord(obj, Read(data / "tag_v4.bin"));
  ft12 v4;
  ASSERT_TRUE(v4.read_tag(obj, kTag).is_ok());
  EXPECT_FALSE(v4.m_packed);
  int32_t l = 0;
  ASSERT_TRUE(v4.get_long(0, l));
  EXPECT_EQ(l, 9);
  char s[256];
  ASSERT_TRUE(v4.get_cs(1, s));
  EXPECT_STREQ(s, "slot two");

  // Version 46: names and errors in single short strings, no piece counts.
  PutRecord(obj, Read(data / "tag_v46.bin"));
  ft12 t;
  ASSERT_TRUE(t.read_tag(obj, kTag).is_ok());
  EXPECT_FALSE(t.m_long_strings);
  EXPECT_TRUE(t.m_error_names);
  ft12_io r;
  r.set_read_mode();
  kxerror e, stored;
  int16_t version = 0;
  TXString name;
  r.transfer_version(version, t, e);
  r.transfer_string(name, t, TXString(), kTXEncodingUTF8, e);
  r.transfer_error(stored, t, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(version, 5);
  EXPECT_EQ(Utf8(name), "Balcony");
  EXPECT_TRUE(stored.is_error(TXString(kKXTagErrors), 8));
  ASSERT_EQ(stored.params().count(), 1);
  TXString p;
  stored.params().get_string(0, p);
  EXPECT_EQ(Utf8(p), "p1");
  // Writing the same walk now gives the current forms.
  ft12 now;
  ft12_io w;
  w.transfer_version(version, now, e);
  w.transfer_string(name, now, TXString(), kTXEncodingUTF8, e);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 2);  // the version and a piece count
}


// A line and an opacity in their field forms, decoded from the tag by the
// layouts alone: the line type's flags and index, its name (a piece count
// and the piece), LD, LDM, the flag word and the line type's reference;
// then the opacity's flag word, pen and fill.
TEST_F(KXValueTagTest, AttributeClassesInTheirFieldForms) {
  const double seq[] = {0.24, 0.03};
  const int32_t lt = -gSDK->GetDashLineType(seq, 2, 1);
  TXString ltName;
  JD_InternalIndexToName(gHostCallBack, lt, ltName);
  linienkram14 line;
  line.init_used();
  line.set_index(lt);
  line.set_ld(-9876);
  line.set_ldm(30);
  kx_opacity o;
  o.set_pen(35);
  o.set_fill(80);
  ft12 t;
  kxerror e;
  ft12_io w;
  kx_transfer(line, t, w, TXString(), e);
  kx_transfer(o, t, w, TXString(), e);
  w.apply_counts(&t);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  const std::string json = Decode(RecordBytes(obj));
  const std::string si32 = "\"si32\": [0, " + std::to_string(lt) + ", " + std::to_string(line.get_flag_word()) + ", " +
                           std::to_string(lt) + ", 1]";
  EXPECT_NE(json.find(si32), std::string::npos) << si32 << "\n" << json;
  EXPECT_NE(json.find("\"si16\": [-9876, 30, 35, 80]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"strings\": [\"" + Utf8(ltName) + "\"]"), std::string::npos) << json;
}

TEST_F(KXValueTagTest, FontAndTextureClassesInRecordTablesDecodeIndependently) {
  const int32_t oak = int32_t(host.Doc().NewResource(97, u"Oak").id);
  ft12 t;
  t.m_version = 5;  // font and texture as records of their own arrays
  t.set_format_from_version();
  ASSERT_FALSE(t.m_no_fk);
  ASSERT_FALSE(t.m_no_txtk);
  fontkram14 font;
  font.init_all_used();
  font.face.set_name(TXString("Georgia"));
  font.style.set_style(2);
  font.size.points = 18;
  texturekram14 texture;
  texture.set_name(TXString("Oak"));
  texture.set_sec_by_class(true);
  texture.modus = 4;
  kxerror e;
  ft12_io w;
  kx_transfer(font, t, w, TXString(), e);
  kx_transfer(texture, t, w, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  w.apply_counts(&t);
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  const std::string json = Decode(RecordBytes(obj));
  const std::string georgia = std::to_string(gSDK->GetFontIndexByName(TXString("Georgia")));
  for (const std::string part :
       {std::string("\"name\": \"Georgia\""), "\"index\": " + georgia, std::string("\"pt\": 18"),
        std::string("\"style\": 2"), std::string("\"mode\": 2"), std::string("\"mm\": 6.35"),
        "\"index\": [" + std::to_string(oak) + ", 0, 0]", std::string("\"Modus\": 4"),
        std::string("\"names\": [\"Oak\", \"\", \"\", \"\"]"), std::string("\"parts\": [0, 1, 0]")})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;

  ft12 back;
  ASSERT_TRUE(back.read_tag(obj, kTag).is_ok());
  ft12_io r;
  r.set_read_mode();
  fontkram14 f2;
  texturekram14 t2;
  kx_transfer(f2, back, r, TXString(), e);
  kx_transfer(t2, back, r, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(f2.equals(&font));
  EXPECT_EQ(t2.mat[0], oak);
  EXPECT_TRUE(t2.sec_by_class());
  EXPECT_EQ(t2.modus, 4);
}

// A read walk that runs past the stored values counts the value it missed.
// Written back, the block keeps every array where its header says: an
// entry the table does not hold (past an array's end, or of an array the
// table lacks) is stored as the array's new entry, never as bytes from
// beyond the array, and the arrays after it stay in place.
TEST_F(KXValueTagTest, UsedCountsPastTheArraysStoreNewEntriesInPlace) {
  ft12 t;
  kxerror e;
  ft12_io w;
  double f[3] = {1.5, -2.0, 4.25};
  for (double& v : f) w.transfer_f64(v, t, TXString(), e);
  w.apply_counts(&t);
  ASSERT_TRUE(t.set_cs(0, "abc"));
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  ft12 back;
  ASSERT_TRUE(back.read_tag(obj, kTag).is_ok());
  ft12_io r;
  r.set_read_mode();
  r.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(9)));
  double rf[5] = {};
  for (double& v : rf) r.transfer_f64(v, back, TXString(), e);
  EXPECT_TRUE(e.failed());
  kxerror e2;
  int32_t l = 0;
  r.transfer_si32(l, back, TXString(), e2);
  EXPECT_TRUE(e2.failed());
  r.apply_counts(&back);
  ASSERT_EQ(back.array(ft12::kF64).capacity, 3);
  ASSERT_EQ(back.array(ft12::kF64).used, 4);
  ASSERT_EQ(back.array(ft12::kSI32).capacity, 0);
  ASSERT_EQ(back.array(ft12::kSI32).used, 1);
  KDObjectHandle again = Object();
  ASSERT_TRUE(back.write_tag(again, kTag).is_ok());
  const std::string bytes = RecordBytes(again);
  ASSERT_EQ(bytes.size(), size_t(84 + 200 + 4 * 8 + 4 + 2 + 3));
  EXPECT_EQ(Be32(bytes, 88), 4u);
  EXPECT_EQ(Be32(bytes, 100), 1u);
  const std::string json = Decode(bytes);
  for (const std::string part : {std::string("\"f64\": [1.5, -2.0, 4.25, -9876.0]"), std::string("\"si32\": [-9876]"),
                                 std::string("\"strings\": [\"abc\"]"),
                                 "\"end\": " + std::to_string(bytes.size()) + ", \"record\": " + std::to_string(bytes.size())})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;

  // The entry the table lacks is the block's last: it fills the record to
  // its end exactly.
  ft12 two;
  double g[2] = {7.0, -7.0};
  ft12_io wg;
  kxerror eg;
  for (double& v : g) wg.transfer_f64(v, two, TXString(), eg);
  wg.apply_counts(&two);
  KDObjectHandle first = Object();
  ASSERT_TRUE(two.write_tag(first, kTag).is_ok());
  ft12 reals;
  ASSERT_TRUE(reals.read_tag(first, kTag).is_ok());
  ft12_io rg;
  rg.set_read_mode();
  rg.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(9)));
  double h[3] = {};
  for (double& v : h) rg.transfer_f64(v, reals, TXString(), eg);
  EXPECT_TRUE(eg.failed());
  rg.apply_counts(&reals);
  ASSERT_EQ(reals.array(ft12::kF64).capacity, 2);
  ASSERT_EQ(reals.array(ft12::kF64).used, 3);
  KDObjectHandle last = Object();
  ASSERT_TRUE(reals.write_tag(last, kTag).is_ok());
  const std::string tail = RecordBytes(last);
  ASSERT_EQ(tail.size(), size_t(84 + 200 + 3 * 8));
  EXPECT_NE(Decode(tail).find("\"f64\": [7.0, -7.0, -9876.0]"), std::string::npos) << Decode(tail);
}

// Every kind of value the cursor moves, the largest and smallest of each,
// an attribute set left at its defaults, empty texts and a text of the
// longest length the long form takes, plus records and booleans put into
// the table by index: the record's bytes must stay exactly those of the
// fixture file (tags already stored in drawings), and read back they give
// every value again.
struct EveryKind {
  int16_t version = 3;
  int16_t shorts[3] = {INT16_MIN, INT16_MAX, 0};
  int32_t longs[3] = {INT32_MIN, INT32_MAX, -1};
  double reals[7] = {std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::lowest(),
                     std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(),
                     -0.0,
                     std::numeric_limits<double>::infinity(),
                     -9876.0};
  double pair[2] = {0.1, -1e300};
  uint8_t byteFlag = 200;
  bool on = true, off = false;
  char cstring[256] = {};
  unsigned char pstring[256] = {};
  TXString empty, longest, accented;
  uint64_t u64 = std::numeric_limits<uint64_t>::max();
  int64_t s64 = std::numeric_limits<int64_t>::min();
  uint32_t u32 = std::numeric_limits<uint32_t>::max();
  kxerror noError, error;
  int16_t colour = 3;
  farbkram pen{};
  ldkram thickness{};
  linienkram line{};
  musterkram9_tag pattern{};
  kk klass{};
  attrkram10 blank{}, full{};
  TXString resource;

  void fill() {
    std::memset(cstring, 'c', 255);
    pstring[0] = 255;
    std::memset(pstring + 1, 'p', 255);
    std::string text(14998, 'x');
    for (size_t i = 0; i < text.size(); i += 97) text[i] = char('a' + i % 26);
    longest = TXString(text);
    accented = TXString(u"Gel\u00e4nder \u20ac 12\u00b0");
    error.set(TXString(kKXTagErrors), int16_t(8));
    error.add_param("a");
    error.add_param(int32_t(-2147483647));
    pen.init_pen();
    pen.FC = 3;
    thickness.init();
    thickness.LD = INT16_MAX, thickness.LDM = INT16_MIN;
    line.init();
    line.LD = 2, line.LDM = -1, line.DASH = 1;
    pattern.init();
    pattern.Pat8 = INT32_MAX, pattern.Flags = 7, pattern.FuellArt = 4;
    klass.init();
    klass.flags = INT32_MIN, klass.value1 = INT32_MAX, klass.value2 = -1;
    blank.init();
    full.init();
    full.pen.FC = 5, full.fill.BGC = 0, full.pattern.Pat8 = 9;
    for (int i = 0; i < 5; ++i) full.values[i] = i == 0 ? INT32_MIN : i == 4 ? INT32_MAX : i;
  }
  void walk(ft12& t, ft12_io& io, kxerror& e) {
    io.transfer_version(version, t, e);
    for (int16_t& v : shorts) io.transfer_si16(v, t, TXString(), e);
    for (int32_t& v : longs) io.transfer_si32(v, t, TXString(), e);
    for (double& v : reals) io.transfer_f64(v, t, TXString(), e);
    io.transfer_f64_pair(pair[0], pair[1], t, TXString(), e);
    io.transfer_boolean(byteFlag, t, TXString(), e);
    io.transfer_boolean(on, t, TXString(), e);
    io.transfer_boolean(off, t, TXString(), e);
    io.transfer_cstring(cstring, t, TXString(), e);
    io.transfer_pstring(pstring, t, TXString(), kTXEncodingUTF8, e);
    io.transfer_cs(empty, t, TXString(), e);
    io.transfer_cs(longest, t, TXString(), e);
    io.transfer_string(accented, t, TXString(), kTXEncodingUTF8, e);
    io.transfer_text(empty, t, TXString(), e);
    io.transfer_text_limited(accented, 40, t, TXString(), e);
    io.transfer_u64_text(u64, t, TXString(), e);
    io.transfer_s64_text(s64, t, TXString(), e);
    io.transfer_u32_text(u32, t, TXString(), e);
    io.transfer_error(noError, t, TXString(), e);
    io.transfer_error(error, t, TXString(), e);
    io.transfer_colour(colour, t, TXString(), true, e);
    io.transfer_farbkram_fields(pen, t, TXString(), e);
    io.transfer_ldkram_fields(thickness, t, TXString(), e);
    io.transfer_linienkram_fields(line, t, TXString(), e);
    io.transfer_musterkram_fields(pattern, t, TXString(), e);
    io.transfer_class_fields(klass, t, TXString(), e);
    io.transfer_attrkram10_fields(blank, t, TXString(), e);
    io.transfer_attrkram10_fields(full, t, TXString(), e);
    io.transfer_resource_name(resource, t, TXString(), false, e);
  }
};

TEST_F(KXValueTagTest, EveryKindOfValueKeepsTheBytesOfStoredTags) {
  EveryKind in;
  in.fill();
  ft12 t;
  kxerror e;
  ft12_io w;
  in.walk(t, w, e);
  w.apply_counts(&t);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  // Booleans and records travel only by index; their used counts are set
  // as a reader of an older table finds them.
  ASSERT_TRUE(t.set_boolean(0, 1));
  ASSERT_TRUE(t.set_boolean(2, 7));
  t.array(ft12::kBoolean).used = 3;
  ASSERT_TRUE(t.set_farbkram_record(0, in.pen));
  ASSERT_TRUE(t.set_linienkram_record(1, in.line));
  ASSERT_TRUE(t.set_attrkram10_record(0, in.full));
  ASSERT_TRUE(t.set_kk9_record(0, in.klass));
  t.array(ft12::kFarbkram).used = 1;
  t.array(ft12::kLinienkram).used = 2;
  t.array(ft12::kAttrkram10).used = 1;
  t.array(ft12::kKk9).used = 1;
  KDObjectHandle obj = Object();
  ASSERT_TRUE(t.write_tag(obj, kTag).is_ok());
  const std::string bytes = RecordBytes(obj);
  const fs::path fixture = fs::path(YD_TEST_DATA_DIR) / "valuetable" / "tag_every_kind.bin";
  const std::string stored = Read(fixture);
  if (bytes != stored) Write(fs::temp_directory_path() / "tag_every_kind.written.bin", bytes);
  ASSERT_EQ(bytes.size(), stored.size());
  // The first byte that differs, so a change in the layout shows where.
  size_t at = 0;
  while (at < bytes.size() && bytes[at] == stored[at]) ++at;
  EXPECT_EQ(at, bytes.size()) << "first difference at byte " << at;
  // The host's 84-byte header is the host's own; from there on the block
  // decodes by its layout alone.
  const std::string json = Decode(bytes);
  EXPECT_NE(json.find("\"end\": " + std::to_string(bytes.size()) + ", \"record\": " + std::to_string(bytes.size())),
            std::string::npos)
      << json;

  ft12 back;
  ASSERT_TRUE(back.read_tag(obj, kTag).is_ok());
  EveryKind out;
  ft12_io r;
  r.set_read_mode();
  out.walk(back, r, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(out.version, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out.shorts[i], in.shorts[i]) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out.longs[i], in.longs[i]) << i;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(std::memcmp(&out.reals[i], &in.reals[i], 8), 0) << i;
  EXPECT_EQ(out.pair[1], -1e300);
  EXPECT_EQ(out.byteFlag, 1);
  EXPECT_TRUE(out.on);
  EXPECT_FALSE(out.off);
  EXPECT_EQ(std::string(out.cstring), std::string(255, 'c'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.pstring + 1), out.pstring[0]), std::string(255, 'p'));
  EXPECT_TRUE(out.empty.IsEmpty());
  EXPECT_EQ(out.longest.GetLength(), 14998u);
  EXPECT_TRUE(out.longest == in.longest);
  EXPECT_TRUE(out.accented == in.accented);
  EXPECT_EQ(out.u64, in.u64);
  EXPECT_EQ(out.s64, in.s64);
  EXPECT_EQ(out.u32, in.u32);
  EXPECT_TRUE(out.noError.is_ok());
  EXPECT_EQ(Describe(out.error), Describe(in.error));
  EXPECT_EQ(out.colour, 3);
  // The attribute records are packed: their fields are compared as copies,
  // never bound by reference where they may stand unaligned.
  EXPECT_EQ(int(out.pen.FC), 3);
  EXPECT_EQ(out.pen.to_flags(), in.pen.to_flags());
  EXPECT_EQ(int(out.thickness.LD), INT16_MAX);
  EXPECT_EQ(int(out.thickness.LDM), INT16_MIN);
  EXPECT_EQ(out.line.to_flags(), in.line.to_flags());
  EXPECT_EQ(int32_t(out.pattern.Pat8), INT32_MAX);
  EXPECT_EQ(int(out.pattern.FuellArt), 4);
  EXPECT_EQ(int32_t(out.klass.flags), INT32_MIN);
  EXPECT_EQ(int32_t(out.klass.value1), INT32_MAX);
  // An attribute set comes back field by field (the bytes its fields do not
  // cover are not stored); a colour by the components of its colour-table
  // entry (the host answers the index of its nearest entry).
  auto sameColour = [](int16_t a, int16_t b) {
    if (a == b) return true;
    HostColorRecord ra, rb;
    return kx_get_table_color_record(gHostCallBack, a, ra) && kx_get_table_color_record(gHostCallBack, b, rb) &&
           ra.c == rb.c && ra.m == rb.m && ra.y == rb.y && ra.k == rb.k;
  };
  auto sameFarbkram = [&](const farbkram& a, const farbkram& b) {
    return sameColour(a.FC, b.FC) && sameColour(a.BC, b.BC) && a.to_flags() == b.to_flags();
  };
  auto sameSet = [&](const attrkram10& a, const attrkram10& b) {
    TXString an, bn;
    a.pattern.get_name(an), b.pattern.get_name(bn);
    return sameFarbkram(a.pen, b.pen) && sameFarbkram(a.fill, b.fill) && a.pattern.to_flags() == b.pattern.to_flags() &&
           an == bn && a.pattern.Pat8 == b.pattern.Pat8 && a.pattern.Flags == b.pattern.Flags &&
           a.pattern.FuellArt == b.pattern.FuellArt && a.line.equal(b.line) &&
           std::memcmp(a.values, b.values, sizeof a.values) == 0;
  };
  EXPECT_TRUE(sameSet(out.blank, in.blank));
  EXPECT_TRUE(sameSet(out.full, in.full));
  EXPECT_EQ(int(out.full.pen.FC), 5);
  EXPECT_EQ(int(out.full.fill.BGC), 0);
  EXPECT_EQ(int32_t(out.full.values[0]), INT32_MIN);
  EXPECT_EQ(int32_t(out.full.values[4]), INT32_MAX);
  ASSERT_EQ(back.array(ft12::kBoolean).used, 3);
  const auto* booleans = static_cast<const int16_t*>(back.array(ft12::kBoolean).data);
  EXPECT_EQ(booleans[0], 1);
  EXPECT_EQ(booleans[1], 0);
  EXPECT_EQ(booleans[2], 1);
  farbkram pen;
  ASSERT_TRUE(back.get_farbkram_record(0, pen));
  EXPECT_TRUE(pen.equal(in.pen));
  attrkram10 full;
  ASSERT_TRUE(back.get_attrkram10_record(0, full));
  EXPECT_EQ(std::memcmp(&full, &in.full, sizeof full), 0);

  // The table read back writes the same bytes again.
  KDObjectHandle again = Object();
  ASSERT_TRUE(back.write_tag(again, kTag).is_ok());
  EXPECT_TRUE(RecordBytes(again) == bytes);
}

}  // namespace
}  // namespace kxtest
