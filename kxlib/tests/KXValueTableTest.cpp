// The typed value table: access by index and growth, the packed string
// store, the format flags of every stored version, the ordered cursor and
// the error transfer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KXTest.h"
#include "kx/kxcolors.h"
#include "kx/kxfont14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

class KXValueTableTest : public KXTest {};

TEST_F(KXValueTableTest, PlainValuesReadUndefinedOutsideAndGrowOnlyWhenDynamic) {
  ft12 t;
  double d = 1;
  EXPECT_FALSE(t.get_f64(-1, d));
  EXPECT_EQ(d, -9876.0);
  // The first set of a fresh table creates one step of entries.
  ASSERT_TRUE(t.set_f64(0, 2.5));
  EXPECT_EQ(t.array(ft12::kF64).capacity, 100);
  EXPECT_TRUE(t.get_f64(99, d));
  EXPECT_EQ(d, -9876.0);
  EXPECT_TRUE(t.get_f64(0, d));
  EXPECT_EQ(d, 2.5);

  ASSERT_TRUE(t.set_long(0, 7));
  int32_t l = 0;
  EXPECT_FALSE(t.get_long(100, l));
  EXPECT_EQ(l, -9876);
  EXPECT_TRUE(t.set_long(100, 8));
  EXPECT_EQ(t.array(ft12::kSI32).capacity, 200);
  EXPECT_TRUE(t.get_long(100, l));
  EXPECT_EQ(l, 8);
  EXPECT_FALSE(t.set_long(-1, 1));
  // An index more than one step beyond fails and changes nothing.
  EXPECT_FALSE(t.set_long(450, 1));
  EXPECT_EQ(t.array(ft12::kSI32).capacity, 300);

  t.m_dynamic = 0;
  EXPECT_FALSE(t.set_long(300, 9));
  EXPECT_EQ(t.array(ft12::kSI32).capacity, 300);
  EXPECT_FALSE(t.set_sint16(0, 1));  // no array and fixed: nothing grows

  t.m_dynamic = 1;
  EXPECT_FALSE(t.set_boolean(150, 5));  // a fresh array gets one step only
  EXPECT_EQ(t.array(ft12::kBoolean).capacity, 100);
  EXPECT_TRUE(t.set_boolean(150, 5));
  EXPECT_EQ(t.array(ft12::kBoolean).capacity, 200);
  EXPECT_EQ(static_cast<int16_t*>(t.array(ft12::kBoolean).data)[150], 1);
  EXPECT_EQ(static_cast<int16_t*>(t.array(ft12::kBoolean).data)[149], 0);
}

TEST_F(KXValueTableTest, CoordinatesAreMetresGivenInMillimetres) {
  ft12 t;
  ASSERT_TRUE(t.set_coord(0, 1000.0));
  double m = 0;
  t.get_f64(0, m);
  EXPECT_DOUBLE_EQ(m, 1.0);
  double mm = 0;
  EXPECT_TRUE(t.get_coord(0, mm));
  EXPECT_NEAR(mm, 1000.0, 1e-9);
  ASSERT_TRUE(t.set_coord(1, -9876.0));
  t.get_f64(1, m);
  EXPECT_EQ(m, -9876.0);
  // The undefined marker, stored or never set, reads back undefined.
  EXPECT_FALSE(t.get_coord(1, mm));
  EXPECT_EQ(mm, -9876.0);
  EXPECT_FALSE(t.get_coord(7, mm));
  EXPECT_EQ(mm, -9876.0);
  EXPECT_FALSE(t.get_coord(500, mm));
  EXPECT_EQ(mm, -9876.0);
}

TEST_F(KXValueTableTest, PackedStringsAppendOnlyAndRebuildTheirOffsets) {
  ft12 t;
  ASSERT_TRUE(t.set_cs(0, "abc"));
  ASSERT_TRUE(t.set_cs(1, ""));
  EXPECT_EQ(+t.m_cs_used, 3);
  EXPECT_EQ(+t.m_cs_len[0], 3);
  EXPECT_EQ(+t.m_cs_len[1], 0);
  EXPECT_EQ(+t.m_cs_offset[0], 0);
  EXPECT_EQ(+t.m_cs_offset[1], 3);
  char s[256];
  EXPECT_TRUE(t.get_cs(1, s));
  EXPECT_STREQ(s, "");
  EXPECT_TRUE(t.get_cs(0, s));
  EXPECT_STREQ(s, "abc");
  EXPECT_FALSE(t.set_cs(0, "again"));  // no rewriting in the packed store
  ASSERT_TRUE(t.set_cs(5, "xyzw"));
  for (int i = 2; i <= 4; ++i) EXPECT_FALSE(t.get_cs(i, s)) << i;
  EXPECT_TRUE(t.get_cs(5, s));
  EXPECT_STREQ(s, "xyzw");
  EXPECT_EQ(t.string_count(), 6);
  EXPECT_EQ(t.array(ft12::kCS).used, 0);  // the packed store counts itself

  ft12 r;
  r.set_cs(0, "abc");
  r.set_cs(1, "");
  r.set_cs(2, "defg");
  for (int i = 0; i < 3; ++i) r.m_cs_offset[i] = -1;
  EXPECT_TRUE(r.build_cs_offsets().is_ok());
  EXPECT_EQ(+r.m_cs_offset[0], 0);
  EXPECT_EQ(+r.m_cs_offset[1], 3);
  EXPECT_EQ(+r.m_cs_offset[2], 3);
  EXPECT_TRUE(r.get_cs(2, s));
  EXPECT_STREQ(s, "defg");
  // A negative stored length counts as empty: later strings keep their place.
  r.m_cs_len[1] = -7;
  EXPECT_TRUE(r.build_cs_offsets().is_ok());
  EXPECT_EQ(+r.m_cs_offset[2], 3);
  EXPECT_TRUE(r.get_cs(2, s));
  EXPECT_STREQ(s, "defg");

  // A text longer than one growth step still fits: the store grows until it
  // does, and the strings after it stay readable.
  ft12 longer;
  const std::string text5000(5000, 'L');
  ASSERT_TRUE(longer.set_cs(0, text5000.c_str()));
  ASSERT_TRUE(longer.set_cs(1, "after"));
  EXPECT_GE(longer.m_cs_capacity, 5009);
  EXPECT_EQ(+longer.m_cs_len[0], 5000);
  EXPECT_TRUE(longer.get_cs(1, s));
  EXPECT_STREQ(s, "after");

  // A string beyond the first block grows the byte store.
  ft12 big;
  std::string piece(200, 'q');
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(big.set_cs(i, piece.c_str())) << i;
  EXPECT_GE(big.m_cs_capacity, 6000);
  EXPECT_TRUE(big.get_cs(29, s));
  EXPECT_EQ(std::string(s), piece);
}

TEST_F(KXValueTableTest, FixedSlotsHoldShorterStringsOnly) {
  ft12 t;
  t.m_version = 4;
  t.set_format_from_version();
  t.m_alloc_arrays = 1;
  t.init_cs_array(4, 150, kxerror(TXString(kKXTagErrors), int16_t(7)), nullptr);
  t.m_alloc_arrays = 0;
  ASSERT_EQ(+t.m_max_cs, 4);
  std::string s149(149, 'a'), s150(150, 'b');
  EXPECT_TRUE(t.set_cs(1, s149.c_str()));
  EXPECT_FALSE(t.set_cs(2, s150.c_str()));
  EXPECT_FALSE(t.set_cs(4, "x"));
  char out[256];
  EXPECT_TRUE(t.get_cs(1, out));
  EXPECT_EQ(std::string(out), s149);
  EXPECT_FALSE(t.get_cs(4, out));

  // In a slot wider than 255 bytes a 255-byte string keeps every byte.
  ft12 wide;
  wide.m_version = 4;
  wide.set_format_from_version();
  wide.m_alloc_arrays = 1;
  wide.init_cs_array(2, 300, kxerror(TXString(kKXTagErrors), int16_t(7)), nullptr);
  wide.m_alloc_arrays = 0;
  const std::string s255(255, 'w');
  ASSERT_TRUE(wide.set_cs(0, s255.c_str()));
  ASSERT_TRUE(wide.get_cs(0, out));
  EXPECT_EQ(std::string(out), s255);
}

TEST_F(KXValueTableTest, AllocationAndGrowthRules) {
  ft12 t;
  int32_t cap = 0;
  EXPECT_FALSE(t.array_erweitern('z', &cap, 10, 8));
  EXPECT_EQ(cap, 0);
  EXPECT_FALSE(t.array_erweitern('f', &cap, 0, 8));
  int32_t negative = -1;
  EXPECT_FALSE(t.array_erweitern('f', &negative, 10, 8));
  // A count past the 32-bit range is refused and leaves the capacity.
  int32_t huge = INT32_MAX - 10;
  EXPECT_FALSE(t.array_erweitern('f', &huge, 100, 8));
  EXPECT_EQ(huge, INT32_MAX - 10);
  // Allocation works only while it is allowed.
  t.init_array(ft12::kF64, nullptr, 80, kxerror(), nullptr);
  EXPECT_EQ(t.array(ft12::kF64).data, nullptr);
  t.m_alloc_arrays = 1;
  t.init_array(ft12::kFarbkram, nullptr, 3, kxerror(), nullptr);
  farbkram f;
  ASSERT_TRUE(t.get_farbkram_record(2, f));
  EXPECT_EQ(+f.FC, 255);
  EXPECT_EQ(+f.en_c, 1);
  int16_t copy[2] = {1, 1};
  t.init_array(ft12::kSI16, nullptr, 2, kxerror(), nullptr);
  t.read_array(ft12::kSI16, copy, 5, kxerror(), nullptr);
  EXPECT_EQ(+copy[0], -9876);
  EXPECT_EQ(+copy[1], -9876);
  kxerror err;
  t.read_array(ft12::kTxtk, copy, 1, kxerror(TXString(kKXTagErrors), int16_t(7)), &err);
  EXPECT_TRUE(err.is_error(TXString(kKXTagErrors), 7));

  // Each named allocator and copier serves its own array.
  using Init = void (ft12::*)(const void*, int32_t, kxerror, kxerror*);
  using Read = void (ft12::*)(void*, int32_t, kxerror, kxerror*) const;
  struct Row {
    int array;
    Init init;
    Read read;
  };
  const Row rows[] = {
      {ft12::kF64, &ft12::init_f64_array, &ft12::read_f64_array},
      {ft12::kSI16, &ft12::init_short_array, &ft12::read_short_array},
      {ft12::kBoolean, &ft12::init_boolean_array, &ft12::read_boolean_array},
      {ft12::kSI32, &ft12::init_long_array, &ft12::read_long_array},
      {ft12::kLdkram, &ft12::init_array_5, &ft12::read_array_5},
      {ft12::kLinienkram, &ft12::init_array_6, &ft12::read_array_6},
      {ft12::kFarbkram, &ft12::init_farbkram_array, &ft12::read_farbkram_array},
      {ft12::kMusterkram, &ft12::init_musterkram_array, &ft12::read_musterkram_array},
      {ft12::kFk, &ft12::init_fk_array, &ft12::read_fk_array},
      {ft12::kAttrkram9, &ft12::init_attrkram9_array, &ft12::read_attrkram9_array},
      {ft12::kAttrkram10, &ft12::init_attrkram10_array, &ft12::read_attrkram10_array},
      {ft12::kKk9, &ft12::init_kk9_array, &ft12::read_kk9_array},
      {ft12::kTxtk, &ft12::init_txtk_array, &ft12::read_txtk_array},
      {ft12::kPfeilkram, &ft12::init_pfeilkram_array, &ft12::read_pfeilkram_array},
      {ft12::kPfeilgroessekram, &ft12::init_array_15, &ft12::read_array_15},
  };
  for (const Row& row : rows) {
    ft12 u;
    u.m_alloc_arrays = 1;
    const size_t bytes = 3 * ft12::element_size(row.array);
    std::vector<uint8_t> source(bytes), back(bytes, 0);
    for (size_t i = 0; i < bytes; ++i) source[i] = uint8_t(i * 7 + row.array);
    (u.*row.init)(source.data(), 3, kxerror(), nullptr);
    EXPECT_EQ(u.array(row.array).capacity, 3) << row.array;
    for (int other = 0; other < ft12::kArrayCount; ++other)
      if (other != row.array) EXPECT_EQ(u.array(other).data, nullptr) << row.array << " touched " << other;
    (u.*row.read)(back.data(), 3, kxerror(), nullptr);
    EXPECT_EQ(back, source) << row.array;
  }
}

TEST_F(KXValueTableTest, FormatFlagsFollowTheStoredVersion) {
  ft12 t;
  EXPECT_EQ(+t.m_version, 60);
  EXPECT_TRUE(t.m_packed && t.m_dynamic && t.m_long_strings && t.m_utf8_text);
  EXPECT_FALSE(t.m_colour_rgb_only || t.m_colour_document_index);
  struct Case {
    int32_t version;
    bool packed, noKk9, noTxtk, noFk, noPfeil, rgbOnly, byName, errorNames, longStrings;
  };
  const Case cases[] = {
      {4, false, false, false, false, false, false, false, false, false},
      {5, true, true, false, false, false, false, false, false, false},
      {6, true, true, true, false, false, false, false, false, false},
      {7, true, true, true, true, false, false, false, false, false},
      {8, true, true, true, true, true, false, false, false, false},
      {11, true, true, true, true, true, true, false, false, false},
      {12, true, true, true, true, true, false, true, false, false},
      {45, true, true, true, true, true, false, true, true, false},
      {46, true, true, true, true, true, false, true, true, false},
      {47, true, true, true, true, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    t.m_version = c.version;
    t.m_alloc_arrays = 1;
    t.set_format_from_version();
    SCOPED_TRACE(c.version);
    EXPECT_EQ(bool(t.m_packed), c.packed);
    EXPECT_EQ(bool(t.m_dynamic), c.packed);
    EXPECT_EQ(bool(t.m_no_kk9), c.noKk9);
    EXPECT_EQ(bool(t.m_no_txtk), c.noTxtk);
    EXPECT_EQ(bool(t.m_no_fk), c.noFk);
    EXPECT_EQ(bool(t.m_no_pfeilkram), c.noPfeil);
    EXPECT_EQ(bool(t.m_colour_rgb_only), c.rgbOnly);
    EXPECT_EQ(bool(t.m_colour_by_name), c.byName);
    EXPECT_EQ(bool(t.m_error_names), c.errorNames);
    EXPECT_EQ(bool(t.m_long_strings), c.longStrings);
    // Versions from 5 on stop bulk allocation; older ones leave it.
    EXPECT_EQ(bool(t.m_alloc_arrays), c.version < 5);
  }
  t.m_version = 999;
  t.set_format_from_version();
  EXPECT_TRUE(t.m_colour_document_index);
  // Released twice and initialised again: a table like a new one.
  t.set_f64(3, 1);
  t.free_arrays();
  t.free_arrays();
  t.init(nullptr);
  EXPECT_EQ(+t.m_version, 60);
  EXPECT_EQ(t.array(ft12::kF64).data, nullptr);
  EXPECT_EQ(t.array(ft12::kF64).capacity, 0);
}

TEST_F(KXValueTableTest, RecordAccessorsKeepDefaultsOutsideAndWidenClassAndTexture) {
  ft12 t;
  kk c;
  c.init();
  c.set_name(TXString("Handrail"));
  c.flags = kx_class_use | kx_class_create;
  c.pairs[0] = 'a';
  c.pairs[1] = 'b';
  c.pairs[5] = 'z';
  ASSERT_TRUE(t.set_kk9_record(0, c));
  EXPECT_EQ(t.array(ft12::kKk9).capacity, 10);
  kk back;
  ASSERT_TRUE(t.get_kk9_record(0, back));
  TXString name;
  back.get_name(name);
  EXPECT_EQ(Utf8(name), "Handrail");
  EXPECT_EQ(+back.flags, c.flags);
  EXPECT_EQ(+back.pairs[0], 'a');
  EXPECT_EQ(+back.pairs[5], 0);  // only the first pair is stored
  // Default records in the grown entries; a bad index gives the default.
  ASSERT_TRUE(t.get_kk9_record(9, back));
  back.get_name(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(t.get_kk9_record(10, back));
  // A name of 120 characters does not fit the short record.
  c.set_name(TXString(std::string(120, 'n')));
  kk9 s;
  EXPECT_FALSE(s.from_kk(c));
  EXPECT_EQ(+s.name[0], 0);
  c.set_name(TXString(std::string(119, 'n')));
  EXPECT_TRUE(s.from_kk(c));

  texturekram_b tx;
  tx.init();
  tx.UseC = 7;
  tx.part_use[2] = 1;
  std::strcpy(tx.names[1], "Oak");
  ASSERT_TRUE(t.set_txtk_record(3, tx));
  texturekram_b tb;
  ASSERT_TRUE(t.get_txtk_record(3, tb));
  EXPECT_EQ(+tb.UseC, 1);
  EXPECT_EQ(+tb.part_use[2], 1);
  EXPECT_STREQ(tb.names[1], "Oak");
  EXPECT_EQ(+tb.Modus, 7);

  t.m_dynamic = 0;
  pfeilkram p;
  p.init();
  EXPECT_FALSE(t.set_pfeilkram(0, p));
  EXPECT_FALSE(t.get_pfeilkram(0, p));
  EXPECT_EQ(+p.value3, 45.0);
}

TEST_F(KXValueTableTest, ResolvingRenumbersThicknessesOnceAndDropsUnknownClasses) {
  ft12 t;
  ldkram fresh;
  fresh.init();
  fresh.LD = 3;
  ldkram old;
  old.from_short(3, -9876, 1);
  t.set_ldkram_record(0, fresh);
  t.set_ldkram_record(1, old);
  kk missing, created;
  missing.init();
  missing.set_name(TXString("No such class"));
  missing.flags = kx_class_use;
  created = missing;
  created.flags |= kx_class_create;
  t.set_kk9_record(0, missing);
  t.set_kk9_record(1, created);
  t.array(ft12::kLdkram).used = 2;
  t.array(ft12::kKk9).used = 2;
  // Tables written now keep these as fields: the records are left alone.
  t.resolve_attributes(gHostCallBack);
  ldkram r;
  t.get_ldkram_record(1, r);
  EXPECT_EQ(+r.LD, 3);
  t.m_no_ldkram = t.m_no_kk9 = 0;
  t.resolve_attributes(gHostCallBack);
  t.resolve_attributes(gHostCallBack);
  t.get_ldkram_record(0, r);
  EXPECT_EQ(+r.LD, 3);
  t.get_ldkram_record(1, r);
  EXPECT_EQ(+r.LD, 5);
  EXPECT_TRUE(r.converted());
  kk c;
  TXString name;
  t.get_kk9_record(0, c);
  c.get_name(name);
  EXPECT_TRUE(name.IsEmpty());
  t.get_kk9_record(1, c);
  c.get_name(name);
  EXPECT_EQ(Utf8(name), "No such class");
}

TEST_F(KXValueTableTest, ResolvingCompletesFontRecordsAndResolvesTextureNames) {
  // The records are packed: their fields are compared by value (+field).
  const int32_t oak = int32_t(host.Doc().NewResource(97, u"Oak").id);
  ft12 t;
  fontkram f;
  f.init();
  f.face.use = 1;
  f.face.name[0] = 0;  // no face: the default one is taken
  f.size.pt = 10, f.size.mode = 2;
  ASSERT_TRUE(t.set_fk_record(0, f));
  texturekram_b known, missing;
  known.init();
  std::strcpy(known.cs2, "Oak");
  known.index[0] = oak + 40;  // a stale index from another document
  missing.init();
  std::strcpy(missing.cs2, "Birch");
  ASSERT_TRUE(t.set_txtk_record(0, known));
  ASSERT_TRUE(t.set_txtk_record(1, missing));
  t.array(ft12::kFk).used = 1;
  t.array(ft12::kTxtk).used = 2;

  // Superseded arrays are left as they are.
  t.resolve_attributes(gHostCallBack);
  texturekram_b back;
  t.get_txtk_record(0, back);
  EXPECT_EQ(+back.index[0], oak + 40);
  t.get_fk_record(0, f);
  EXPECT_EQ(+f.size.mm_value, -9876.0);

  t.m_no_fk = t.m_no_txtk = 0;
  t.resolve_attributes(gHostCallBack);
  t.get_fk_record(0, f);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.face.name + 1), f.face.name[0]), "Arial");
  EXPECT_EQ(+f.face.index, gSDK->GetFontIndexByName(TXString("Arial")));
  EXPECT_NEAR(f.size.mm_value, 10 * 25.4 / 72, 1e-12);
  EXPECT_GT(+f.size.wc, 0.0);
  t.get_txtk_record(0, back);
  EXPECT_EQ(+back.index[0], oak);
  EXPECT_STREQ(back.cs2, "Oak");
  t.get_txtk_record(1, back);
  EXPECT_STREQ(back.cs2, "");  // a texture the document lacks and cannot import
}

TEST_F(KXValueTableTest, FontAndTextureRecordsAsAttributeClasses) {
  const int32_t oak = int32_t(host.Doc().NewResource(97, u"Oak").id);
  ft12 t;
  t.m_dynamic = 0;
  t.m_alloc_arrays = 1;
  t.init_array(ft12::kFk, nullptr, 2, kxerror(), nullptr);
  fontkram14 f;
  f.init_all_used();
  f.face.set_name(TXString("Courier New"));
  f.size.points = 14, f.size.mode = 2;
  ASSERT_TRUE(t.set_fk(1, f));
  EXPECT_FALSE(t.set_fk(2, f));  // a fixed table does not grow
  fontkram14 back;
  ASSERT_TRUE(t.get_fk(1, back));
  EXPECT_EQ(Utf8(back.face.name), "Courier New");
  EXPECT_EQ(+back.size.points, 14);
  EXPECT_EQ(+back.face.index, gSDK->GetFontIndexByName(TXString("Courier New")));
  // At the capacity the attribute keeps its defaults.
  back.face.set_name(TXString("Georgia"));
  EXPECT_FALSE(t.get_fk(2, back));
  EXPECT_EQ(+back.face.use, 0);
  EXPECT_EQ(+back.size.points, 12);

  t.m_dynamic = 1;
  texturekram14 x;
  x.set_name(TXString("Oak"));
  x.set_used(true);
  ASSERT_TRUE(t.set_txtk(4, x));
  texturekram14 y;
  ASSERT_TRUE(t.get_txtk(4, y));
  EXPECT_EQ(Utf8(y.cs2), "Oak");
  EXPECT_EQ(y.mat[0], oak);
  EXPECT_TRUE(y.is_used());
  EXPECT_FALSE(t.get_txtk(-1, y));
  EXPECT_TRUE(y.cs2.IsEmpty());
}

// ---- the cursor ----
TEST_F(KXValueTableTest, CursorPositionsArePerTypeAndAShortTableGivesThePresetError) {
  ft12 t;
  kxerror e;
  ft12_io io;
  io.set_write_mode();
  int16_t a = 1, b = -2, c = 3;
  double x = 1.5, y = -2.25;
  int16_t version = 7;
  io.transfer_version(version, t, e);
  io.transfer_si16(a, t, TXString(), e);
  io.transfer_f64(x, t, TXString(), e);
  io.transfer_si16(b, t, TXString(), e);
  io.transfer_f64(y, t, TXString(), e);
  io.transfer_si16(c, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  io.apply_counts(&t);
  EXPECT_EQ(t.array(ft12::kSI16).used, 4);
  EXPECT_EQ(t.array(ft12::kF64).used, 2);

  ft12_io rd;
  rd.set_read_mode();
  kxerror preset(TXString(kKXTagErrors), int16_t(4));
  rd.set_preset_error(preset);
  int16_t v = 0, ra = 0, rb = 0, rc = 0;
  double ry = 0, rx = 0;
  rd.transfer_version(v, t, e);
  rd.transfer_si16(ra, t, TXString(), e);
  rd.transfer_f64(ry, t, TXString(), e);  // the f64 order swapped
  rd.transfer_si16(rb, t, TXString(), e);
  rd.transfer_f64(rx, t, TXString(), e);
  rd.transfer_si16(rc, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(v, 7);
  EXPECT_EQ(ra, 1);
  EXPECT_EQ(rb, -2);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(ry, 1.5);
  EXPECT_EQ(rx, -2.25);

  // One read past what the table holds: the preset error, the unset value,
  // and nothing more happens.
  ft12 small;
  small.set_long(0, 5);
  small.m_dynamic = 0;
  small.array(ft12::kSI32).capacity = 1;  // as a stored table holds it
  ft12_io r2;
  r2.set_read_mode();
  r2.set_preset_error(preset);
  int32_t l0 = 0, l1 = 0;
  kxerror e2;
  r2.transfer_si32(l0, small, TXString(), e2);
  EXPECT_TRUE(e2.is_ok());
  r2.transfer_si32(l1, small, TXString(), e2);
  r2.transfer_si32(l1, small, TXString(), e2);
  EXPECT_EQ(l0, 5);
  EXPECT_EQ(l1, -9876);
  EXPECT_TRUE(e2.is_error(TXString(kKXTagErrors), 4));
  EXPECT_EQ(r2.counter(ft12_io::cSI32), 2);  // the third call did nothing
}

TEST_F(KXValueTableTest, RepeatKeysSpreadLongStringsOverFixedSlots) {
  ft12 t;
  t.m_version = 4;
  t.set_format_from_version();
  t.m_alloc_arrays = 1;
  t.init_cs_array(20, 64, kxerror(), nullptr);
  kxerror e, preset(TXString(kKXTagErrors), int16_t(9));
  ft12_io w;
  w.set_preset_error(preset);
  unsigned char s100[256], s40[256], s700[256];
  s100[0] = 100;
  for (int i = 1; i <= 100; ++i) s100[i] = uint8_t('A' + i % 26);
  s40[0] = 40;
  std::memset(s40 + 1, 'x', 40);
  w.transfer_pstring(s100, t, TXString(), kTXEncodingUTF8, e);
  EXPECT_EQ(w.counter(ft12_io::cCS), 3);  // key slot and two pieces of 50
  char slot[256];
  t.get_cs(0, slot);
  EXPECT_EQ(std::string(slot), "\xA4?2\xA4?");
  t.get_cs(1, slot);
  EXPECT_EQ(std::strlen(slot), 50u);
  w.transfer_pstring(s40, t, TXString(), kTXEncodingUTF8, e);
  EXPECT_EQ(w.counter(ft12_io::cCS), 4);
  ASSERT_TRUE(e.is_ok());

  unsigned char pieces[10][256];
  int32_t count = 0;
  s700[0] = 255;
  std::memset(s700 + 1, 'y', 255);
  ft12 tiny;
  tiny.m_packed = 0;
  tiny.m_max_len_cs = 20;  // 255 > 10 * 19: nothing is split
  kx_pstring_split(s700, 20, 10, pieces, count, tiny);
  EXPECT_EQ(count, 1);

  ft12_io r;
  r.set_read_mode();
  unsigned char back[256];
  r.transfer_pstring(back, t, TXString(), kTXEncodingUTF8, e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), std::string(reinterpret_cast<char*>(s100 + 1), 100));

  // Keys made with either mark byte read as keys; mixed marks do not.
  struct Case {
    const char* key;
    int32_t count;
  };
  const Case keys[] = {{"\xA4?2\xA4?", 2}, {"\xA7?2\xA7?", 2}, {"\xA4?2\xA7?", 1}, {"\xA4?12\xA4?", 12},
                       {"\xA4?1\xA4?", 1}, {"\xA4?x\xA4?", 1}, {"\xA4?200000\xA4?", 200000},
                       {"\xA4?999999999999999\xA4?", INT32_MAX}, {"\xA4?2x\xA4?", 2}, {"\xA4?x2\xA4?", 1},
                       {"\xA4?3 5\xA4?", 3}};
  for (const Case& c : keys) {
    unsigned char ps[256];
    ps[0] = uint8_t(std::strlen(c.key));
    std::memcpy(ps + 1, c.key, ps[0]);
    EXPECT_EQ(kx_repeat_key_count(ps, t), c.count) << c.key;
  }
  ft12 g;
  t.set_cs(10, "\xA4?2\xA4?");
  t.set_cs(11, "abc");
  t.set_cs(12, "def");
  ft12_io r3;
  r3.set_read_mode();
  for (int i = 0; i < 10; ++i) {
    unsigned char skip[256];
    r3.transfer_cs_slot(skip, t, TXString(), e);
  }
  unsigned char joined[256];
  r3.transfer_pstring(joined, t, TXString(), kTXEncodingUTF8, e);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(joined + 1), joined[0]), "abcdef");
}

TEST_F(KXValueTableTest, TextsTravelInPiecesAndOverlongTextsFailUnlessCut) {
  ft12 t;
  kxerror e;
  ft12_io w;
  TXString empty, shortText("Geländer"), longText(std::string(450, 'l') + "ß");
  w.transfer_cs(empty, t, TXString(), e);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 1);
  EXPECT_EQ(w.counter(ft12_io::cCS), 1);
  w.transfer_cs(shortText, t, TXString(), e);
  w.transfer_cs(longText, t, TXString(), e);
  EXPECT_EQ(w.counter(ft12_io::cCS), 2 + 3);  // 452 bytes: three pieces
  uint64_t big = uint64_t(1) << 40;
  w.transfer_u64_text(big, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  ft12_io r;
  r.set_read_mode();
  TXString a, b, c;
  uint64_t u = 0;
  r.transfer_cs(a, t, TXString(), e);
  r.transfer_cs(b, t, TXString(), e);
  r.transfer_cs(c, t, TXString(), e);
  r.transfer_u64_text(u, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(Utf8(b), "Geländer");
  EXPECT_EQ(Utf8(c), Utf8(longText));
  EXPECT_EQ(u, big);

  TXString huge(std::string(20000, 'h'));
  kxerror tooLong;
  ft12_io w2;
  w2.transfer_cs(huge, t, TXString(), tooLong);
  EXPECT_TRUE(tooLong.is_error(TXString(kKXTagErrors), 26));
  EXPECT_EQ(w2.counter(ft12_io::cSI16), 0);
  ft12 cut;
  cut.set_cut_long_strings(1);
  kxerror ok;
  ft12_io w3;
  w3.transfer_cs(huge, cut, TXString(), ok);
  ASSERT_TRUE(ok.is_ok());
  ft12_io r3;
  r3.set_read_mode();
  TXString back;
  r3.transfer_cs(back, cut, TXString(), ok);
  EXPECT_TRUE(ok.is_ok()) << Describe(ok);
  EXPECT_EQ(back.GetLength(), 14996u);
}

// A long text is a piece count (ceil(L / 200), at least 1) and pieces of
// 200 bytes, the last one shorter; through transfer_cs and through a
// caller's buffer alike, at every boundary of the count.
TEST_F(KXValueTableTest, LongTextsCountTheirPiecesAtEveryBoundary) {
  struct Row {
    int32_t length, pieces;
  };
  const Row rows[] = {{0, 1},   {1, 1},   {200, 1}, {201, 2}, {399, 2},
                      {400, 2}, {401, 3}, {600, 3}, {601, 4}, {14998, 75}};
  for (bool buffer : {false, true}) {
    for (const Row& row : rows) {
      std::string text(size_t(row.length), 'a');
      for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 23);
      ft12 t;
      kxerror e;
      ft12_io w;
      TXString value(text);
      std::string bytes = text;
      bytes.resize(15000, '\0');
      if (buffer)
        w.transfer_long_text(bytes.data(), 15000, t, TXString(), kTXEncodingUTF8, e);
      else
        w.transfer_cs(value, t, TXString(), e);
      ASSERT_TRUE(e.is_ok()) << row.length;
      int16_t count = 0;
      ASSERT_TRUE(t.get_short(0, count));
      EXPECT_EQ(count, row.pieces) << row.length << " " << buffer;
      EXPECT_EQ(w.counter(ft12_io::cCS), row.pieces) << row.length << " " << buffer;
      for (int32_t i = 0; i < row.pieces; ++i) {
        char piece[256];
        ASSERT_TRUE(t.get_cs(i, piece));
        const int32_t expected = i + 1 < row.pieces ? 200 : row.length - 200 * (row.pieces - 1);
        EXPECT_EQ(int32_t(std::strlen(piece)), expected) << row.length << " piece " << i;
        EXPECT_EQ(std::string(piece), text.substr(size_t(i) * 200, size_t(expected))) << row.length << " piece " << i;
      }
      ft12_io r;
      r.set_read_mode();
      if (buffer) {
        std::string back(15000, 'x');
        r.transfer_long_text(back.data(), 15000, t, TXString(), kTXEncodingUTF8, e);
        EXPECT_EQ(std::string(back.c_str()), text) << row.length;
      } else {
        TXString back;
        r.transfer_cs(back, t, TXString(), e);
        EXPECT_EQ(Utf8(back), text) << row.length;
      }
      EXPECT_TRUE(e.is_ok()) << row.length;
    }
  }
  // With the error already set, nothing moves and the caller's buffer is
  // left as it was.
  ft12 t;
  ft12_io w;
  kxerror failed(TXString(kKXTagErrors), int16_t(9));
  char text[] = "kept";
  w.transfer_long_text(text, 5, t, TXString(), kTXEncodingUTF8, failed);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 0);
  ft12_io r;
  r.set_read_mode();
  r.transfer_long_text(text, 5, t, TXString(), kTXEncodingUTF8, failed);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(r.counter(ft12_io::cSI16), 0);
  // A buffer of no bytes still reads the count and the pieces, so that the
  // walk stays in step: the first piece does not fit and gives error 8, and
  // the buffer is not written. A stored count of 0 reads as an empty text.
  ft12 stored;
  kxerror clear;
  ft12_io sw;
  char one[] = "x";
  sw.transfer_long_text(one, 2, stored, TXString(), kTXEncodingUTF8, clear);
  ASSERT_TRUE(clear.is_ok());
  for (int32_t n : {0, -5}) {
    ft12_io rr;
    rr.set_read_mode();
    kxerror e;
    rr.transfer_long_text(text, n, stored, TXString(), kTXEncodingUTF8, e);
    EXPECT_STREQ(text, "kept") << n;
    EXPECT_EQ(rr.counter(ft12_io::cSI16), 1) << n;
    EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 8)) << n << " " << Describe(e);
  }
  // So does a limited text of an older table with a limit of no bytes; a
  // limit of 15000 or more is refused before anything is read.
  ft12 old;
  old.m_version = 4;
  old.set_format_from_version();
  ASSERT_FALSE(old.m_long_strings);
  stored.m_long_strings = false;
  for (int32_t n : {0, -5}) {
    ft12_io rr;
    rr.set_read_mode();
    kxerror e;
    TXString limited("kept");
    rr.transfer_text_limited(limited, n, stored, TXString(), e);
    EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 8)) << n << " " << Describe(e);
    EXPECT_EQ(Utf8(limited), "kept");
    EXPECT_EQ(rr.counter(ft12_io::cSI16), 1) << n;
  }
  ft12 none;
  none.m_long_strings = false;
  int16_t zero = 0;
  ft12_io zw;
  zw.transfer_si16(zero, none, TXString(), clear);
  {
    ft12_io rr;
    rr.set_read_mode();
    kxerror e;
    TXString limited("kept");
    rr.transfer_text_limited(limited, 0, none, TXString(), e);
    EXPECT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(Utf8(limited), "");
  }
  TXString limited("kept");
  r.transfer_text_limited(limited, 15000, old, TXString(), clear);
  EXPECT_TRUE(clear.is_error(TXString(kKXTagErrors), 8));
}

// A text through the 512-byte buffer keeps at most 511 bytes, cut before a
// character that would not fit whole; a longer text stored through the long
// form reads back cut the same way, without an error.
TEST_F(KXValueTableTest, BufferedStringsFitTheirBuffer) {
  std::string accented;
  for (int i = 0; i < 300; ++i) accented += "\xC3\xA4";  // 600 bytes, 300 characters
  const std::string fitted = accented.substr(0, 510);
  struct Row {
    std::string text;
    bool written_through_buffer;
    std::string back;
  };
  const Row rows[] = {
      {"a.pdf", true, "a.pdf"},
      {std::string(511, 'n'), true, std::string(511, 'n')},
      {std::string(512, 'n'), true, std::string(511, 'n')},
      {accented, true, fitted},
      {accented, false, fitted},
  };
  for (const Row& row : rows) {
    ft12 t;
    ft12_io w;
    kxerror e;
    TXString text(row.text);
    if (row.written_through_buffer)
      w.transfer_string_buffer(text, t, TXString(), e);
    else
      w.transfer_cs(text, t, TXString(), e);
    int16_t after = 7;
    w.transfer_si16(after, t, TXString(), e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    ft12_io r;
    r.set_read_mode();
    TXString back;
    int16_t next = 0;
    r.transfer_string_buffer(back, t, TXString(), e);
    r.transfer_si16(next, t, TXString(), e);
    EXPECT_TRUE(e.is_ok()) << row.text.size() << " " << Describe(e);
    EXPECT_EQ(Utf8(back), row.back) << row.text.size();
    EXPECT_EQ(next, 7) << row.text.size();
  }
}

TEST_F(KXValueTableTest, ErrorsTravelWithTheirNamesAndParameters) {
  kxerror stored(TXString(kKXTagErrors), int16_t(8));
  stored.add_param("a");
  stored.add_param("b");
  kxerror none;
  ft12 t;
  kxerror e;
  ft12_io w;
  w.transfer_error(stored, t, TXString(), e);
  w.transfer_error(none, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  ft12_io r;
  r.set_read_mode();
  kxerror a, b(TXString(kKXErrors), int16_t(3));
  r.transfer_error(a, t, TXString(), e);
  r.transfer_error(b, t, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(Describe(a), Describe(stored));
  EXPECT_TRUE(b.is_ok());
  EXPECT_EQ(b.params().count(), 0);

  // Tables of format 40 keep the error as two numbers, format 20 without
  // parameters.
  ft12 old;
  old.set_sint16(0, 14571);
  old.set_sint16(1, 3);
  old.set_sint16(2, 0);
  old.m_version = 40;
  old.set_format_from_version();
  ft12_io ro;
  ro.set_read_mode();
  kxerror got;
  ro.transfer_error(got, old, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(got.is_error(14571, 3));
  EXPECT_EQ(ro.counter(ft12_io::cSI16), 3);
  old.m_version = 20;
  old.set_format_from_version();
  ft12_io r20;
  r20.set_read_mode();
  r20.transfer_error(got, old, TXString(), e);
  EXPECT_EQ(r20.counter(ft12_io::cSI16), 2);

  // A stored error without a file name reads as no error; the value's mark
  // is not touched by it.
  kxerror marked(TXString(kKXErrors), int16_t(3));
  marked.set_mark(true);
  ft12_io rn;
  rn.set_read_mode();
  ft12_io wn;
  ft12 n;
  wn.transfer_error(none, n, e);
  rn.transfer_error(marked, n, e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_TRUE(marked.is_ok());
  EXPECT_TRUE(marked.is_marked());

  // More parameters than an error value holds: every stored text is read,
  // so that what follows stays in place, and the first twelve are kept.
  ft12 many;
  ft12_io wm;
  TXString file("14571"), name("8");
  wm.transfer_cs(file, many, e);
  wm.transfer_cs(name, many, e);
  int16_t count = 14;
  wm.transfer_si16(count, many, e);
  for (int i = 0; i < 14; ++i) {
    TXString p(std::to_string(i).c_str());
    wm.transfer_cs(p, many, e);
  }
  TXString after("after");
  wm.transfer_cs(after, many, e);
  ASSERT_TRUE(e.is_ok());
  ft12_io rm;
  rm.set_read_mode();
  kxerror wide;
  rm.transfer_error(wide, many, e);
  TXString next;
  rm.transfer_cs(next, many, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(wide.params().count(), kxerror_params::kSlots);
  TXString last;
  wide.params().get_string(kxerror_params::kSlots - 1, last);
  EXPECT_EQ(Utf8(last), std::to_string(kxerror_params::kSlots - 1));
  EXPECT_EQ(Utf8(next), "after");

  kxerror_list list;
  list.set(2, stored);
  EXPECT_EQ(Describe(list.get(2)), Describe(stored));
  EXPECT_TRUE(list.get(5).is_ok());
  list.set_slot_enabled(7, 0);
  EXPECT_EQ(list.slot_enabled(4), 1);
  list.clear();
  EXPECT_TRUE(list.get(2).is_ok());
  list.set(1, stored);
  list.set_slot_mark(1, 1);
  list.destroy();
  EXPECT_TRUE(list.get(1).is_ok());
  EXPECT_EQ(list.slot_mark(1), 1);
}

// Numbers kept as text: an unsigned 32-bit value is stored as the signed
// number of its bits. A legacy text converts to UTF-8 and is kept while it
// has fewer than 254 characters and fits the string.
TEST_F(KXValueTableTest, NumbersAsTextAndLegacyTexts) {
  ft12 t;
  kxerror e;
  ft12_io w;
  uint32_t big = 3000000000u;
  w.transfer_u32_text(big, t, e);
  ASSERT_TRUE(e.is_ok());
  char stored[256];
  ASSERT_TRUE(t.get_cs(0, stored));
  EXPECT_STREQ(stored, "-1294967296");
  ft12_io r;
  r.set_read_mode();
  uint32_t back = 0;
  r.transfer_u32_text(back, t, e);
  EXPECT_EQ(back, 3000000000u);

  struct Row {
    int32_t letters;
    uint8_t letter;  // 0xE9 takes two UTF-8 bytes, 'a' one
    bool kept;
  };
  for (const Row row : {Row{127, 0xE9, true}, Row{100, 0xE9, true}, Row{128, 0xE9, false}, Row{253, 'a', true},
                        Row{254, 'a', false}}) {
    ft12 old;
    old.m_version = 40;
    old.set_format_from_version();
    ASSERT_FALSE(old.m_utf8_text);
    unsigned char latin[256];
    latin[0] = uint8_t(row.letters);
    std::memset(latin + 1, row.letter, size_t(row.letters));
    ASSERT_TRUE(old.set_cs_pstr(0, latin));
    ft12_io ro;
    ro.set_read_mode();
    unsigned char got[256];
    kxerror eo;
    ro.transfer_pstring(got, old, kTXEncodingANSI, eo);
    ASSERT_TRUE(eo.is_ok()) << Describe(eo);
    std::string expected;
    for (int32_t i = 0; i < row.letters; ++i) expected += row.letter == 'a' ? "a" : "\xC3\xA9";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got + 1), got[0]), row.kept ? expected : std::string())
        << row.letters;
  }
}

// A table starts without names: freeing destroys every list the table
// owns, and init (on a table that holds none) forgets them and the mark.
TEST_F(KXValueTableTest, InitForgetsTheListsTheTableOwns) {
  ft12 t;
  kxerror e;
  for (int32_t list = 0; list < ft12::kAccessoryLists; ++list) EXPECT_EQ(t.name_list(list, false), nullptr) << list;
  t.export_zubehoer_ps(e, 1, TXString("Cross"));
  t.export_zubehoer_ps(e, 1, TXString("Cross"));
  t.export_zubehoer_ps(e, 6, TXString("Rail"));  // lists 0 to 5 only
  t.add_class_name(TXString("Posts"));
  t.add_resource_name(TXString("Oak"));
  t.add_resource_name(TXString());
  t.m_has_named_resources = 1;
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(t.accessory_names(1), std::vector<TXString>{TXString("Cross")});
  EXPECT_EQ(t.name_list(6, false), nullptr);
  EXPECT_EQ(t.stored_names(), std::vector<TXString>{TXString("Oak")});
  t.free_arrays();
  for (int32_t list = 0; list < ft12::kAccessoryLists; ++list) EXPECT_EQ(t.name_list(list, false), nullptr) << list;
  t.init(nullptr);
  for (int32_t list = 0; list < ft12::kAccessoryLists; ++list) EXPECT_TRUE(t.accessory_names(list).empty()) << list;
  EXPECT_EQ(t.m_has_named_resources, 0);
  // The accessory index table: 1000 entries of index 0 and kind -1.
  EXPECT_EQ(t.m_accessory_count, 0);
  EXPECT_EQ(t.m_accessory_values[999], 0);
  EXPECT_EQ(t.m_accessory_kinds[0], -1);
  EXPECT_EQ(t.m_accessory_kinds[999], -1);

  kx_index_name pair;
  EXPECT_EQ(pair.index, -1);
  EXPECT_TRUE(pair.name.IsEmpty());
  pair.index = 4;
  pair.name = TXString("x");
  pair.clear();
  EXPECT_EQ(pair.index, -1);
  EXPECT_TRUE(pair.name.IsEmpty());
}

TEST_F(KXValueTableTest, ApplyCountsLeavesSupersededRecordArraysAlone) {
  ft12 t;
  farbkram f;
  f.init_fill();
  t.set_farbkram_record(0, f);
  t.array(ft12::kFarbkram).used = 9;
  kxerror e;
  ft12_io w;
  w.transfer_farbkram(f, t, e);
  w.apply_counts(&t);
  EXPECT_EQ(t.array(ft12::kFarbkram).used, 9);
  t.m_no_farbkram = 0;
  w.apply_counts(&t);
  EXPECT_EQ(t.array(ft12::kFarbkram).used, 1);
}


TEST_F(KXValueTableTest, ColoursTravelAsTheirTableEntryAndAreFoundAgain) {
  farbkram c;
  c.init_pen();
  c.FC = 5;
  c.BC = 200;
  c.use_c = 1;
  ft12 t;
  kxerror e;
  ft12_io w;
  w.transfer_farbkram_fields(c, t, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(w.counter(ft12_io::cF64), 8);
  EXPECT_EQ(w.counter(ft12_io::cCS), 2);
  EXPECT_EQ(w.counter(ft12_io::cSI32), 1);
  ft12_io r;
  r.set_read_mode();
  farbkram back;
  back.init_fill();
  r.transfer_farbkram_fields(back, t, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equal(c));

  // An index without an entry: refused while used, zeros while not.
  farbkram none;
  none.init_fill();
  none.FC = 9999;
  ft12 u;
  ft12_io wu;
  kxerror refused;
  wu.transfer_farbkram_fields(none, u, TXString(), refused);
  EXPECT_TRUE(refused.is_error(TXString(kKXTagErrors), 15)) << Describe(refused);
  none.FGC = 0;
  none.BC = 9999;
  none.BGC = 0;
  kxerror ok;
  ft12_io wz;
  wz.transfer_farbkram_fields(none, u, TXString(), ok);
  EXPECT_TRUE(ok.is_ok()) << Describe(ok);
  double v = 1;
  u.get_f64(0, v);
  EXPECT_EQ(v, 0.0);

  // Tables before format 12 hold the index itself.
  ft12 old;
  old.m_version = 10;
  old.set_format_from_version();
  old.set_sint16(0, 17);
  ft12_io ro;
  ro.set_read_mode();
  int16_t index = 0;
  kxerror eo;
  ro.transfer_colour(index, old, TXString(), true, eo);
  EXPECT_EQ(index, 17);

  // With host preference 16 on, black and white (256 and 257) exchange
  // places before the entry is looked up; other colours stay themselves.
  HostColorRecord black, white, five;
  ASSERT_TRUE(kx_get_table_color_record(gHostCallBack, 256, black));
  ASSERT_TRUE(kx_get_table_color_record(gHostCallBack, 257, white));
  ASSERT_TRUE(kx_get_table_color_record(gHostCallBack, 5, five));
  ASSERT_NE(black.k, white.k);
  struct Row {
    bool swapped;
    int16_t index;
    const HostColorRecord* entry;
  };
  const Row rows[] = {{false, 256, &black}, {false, 257, &white}, {true, 256, &white},
                      {true, 257, &black},  {true, 5, &five},     {false, 5, &five}};
  for (const Row& row : rows) {
    host.Doc().ChangeState().preferences[16] = {uint8_t(row.swapped ? 1 : 0)};
    ft12 p;
    ft12_io wp;
    kxerror ep;
    int16_t colour = row.index;
    wp.transfer_colour(colour, p, TXString(), true, ep);
    ASSERT_TRUE(ep.is_ok()) << Describe(ep) << " " << row.index;
    double k = -1;
    ASSERT_TRUE(p.get_f64(3, k));
    EXPECT_EQ(k, double(row.entry->k)) << row.index << " " << row.swapped;
    char name[256];
    ASSERT_TRUE(p.get_cs(0, name));
    EXPECT_EQ(std::string(name), Utf8(row.entry->name)) << row.index << " " << row.swapped;
  }
  host.Doc().ChangeState().preferences[16] = {0};

  // Writing moves the colour and leaves the index it was given, also one
  // whose entry the host would answer with another index on reading.
  HostColorRecord entry;
  ASSERT_TRUE(kx_get_table_color_record(gHostCallBack, 255, entry));
  int16_t found = 0;
  ASSERT_TRUE(kx_find_color_index_cmyk(gHostCallBack, entry.c, entry.m, entry.y, entry.k, entry.name, found));
  ASSERT_NE(found, 255);
  ft12 q;
  ft12_io wq;
  kxerror eq;
  int16_t given = 255;
  wq.transfer_colour(given, q, TXString(), true, eq);
  ASSERT_TRUE(eq.is_ok());
  EXPECT_EQ(given, 255);

  // Tables of format 999 with an owner hold the index of the owner's
  // document: registered on writing, mapped on reading (black and white
  // as they are); what the document cannot take is an error with the index.
  KDObjectHandle owner = JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
  struct DocRow {
    int16_t index;
    int written, read;  // error numbers, 0 for none
    int16_t back;
  } docRows[] = {{12, 0, 0, 12}, {256, 0, 0, 256}, {257, 0, 0, 257}, {0, 0, 0, 0}, {300, 13, 11, 0}};
  for (const DocRow& row : docRows) {
    ft12 d(owner);
    d.m_version = 999;
    d.set_format_from_version();
    ASSERT_TRUE(d.m_colour_by_name && d.m_colour_document_index);
    const size_t registered = host.Log().Count("ISDK::RegisterColorIndexInDocument");
    ft12_io wd;
    kxerror ew;
    int16_t colour = row.index;
    wd.transfer_colour(colour, d, TXString(), true, ew);
    EXPECT_EQ(host.Log().Count("ISDK::RegisterColorIndexInDocument"), registered + 1);
    EXPECT_EQ(wd.counter(ft12_io::cSI16), 1) << row.index;
    EXPECT_EQ(wd.counter(ft12_io::cF64), 0) << row.index;
    if (row.written)
      EXPECT_TRUE(ew.is_error(TXString(kKXTagErrors), row.written)) << Describe(ew);
    else
      EXPECT_TRUE(ew.is_ok()) << Describe(ew);
    int16_t raw = -1;
    ASSERT_TRUE(d.get_short(0, raw));
    EXPECT_EQ(raw, row.index);
    const size_t mapped = host.Log().Count("ISDK::MapColorIndexToDocument");
    ft12_io rd;
    rd.set_read_mode();
    kxerror er;
    int16_t read = -1;
    rd.transfer_colour(read, d, TXString(), true, er);
    EXPECT_EQ(read, row.back) << row.index;
    EXPECT_EQ(host.Log().Count("ISDK::MapColorIndexToDocument"),
              mapped + (row.index == 256 || row.index == 257 ? 0 : 1)) << row.index;
    if (row.read)
      EXPECT_TRUE(er.is_error(TXString(kKXTagErrors), row.read)) << Describe(er);
    else
      EXPECT_TRUE(er.is_ok()) << Describe(er);
  }
  // Without an owner the colour travels by its entry, as in format 12.
  ft12 loose;
  loose.m_version = 999;
  loose.set_format_from_version();
  ft12_io wl;
  kxerror el;
  int16_t colourFive = 5;
  wl.transfer_colour(colourFive, loose, TXString(), true, el);
  EXPECT_TRUE(el.is_ok());
  EXPECT_EQ(wl.counter(ft12_io::cF64), 4);
}

}  // namespace
}  // namespace kxtest
