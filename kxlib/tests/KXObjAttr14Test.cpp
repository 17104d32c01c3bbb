// The fill attribute, the object attribute set and its guard of the
// document defaults, the attribute classes through the value table's cursor
// (and so through the compact tag) and their settings-text sections.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxattr14io.h"
#include "kx/kxattrwalk.h"
#include "kx/kxattrsections.h"
#include "kx/kxclasspopup.h"
#include "kx/kxklassenkram.h"
#include "kx/kxfileid.h"
#include "kx/kxhostvars.h"
#include "kx/kxlayer14.h"
#include "kx/kxmembers.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxchecks.h"
#include "kx/kxobjattr14.h"
#include "kx/kxobjects.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsketch14.h"
#include "kx/kxtextlayout14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;

class KXObjAttr14Test : public KXTest {
 protected:
  ObjectId New(int16_t type, ObjectId container = 0) { return host.Doc().NewObject(type, container).id; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  CallBackBlock* cb() { return gHostCallBack; }
  int16_t Index(uint16_t r, uint16_t g, uint16_t b) { return kx_rgb_to_color_index(cb(), r, g, b); }
  int32_t Hatch(const char16_t* name) {
    ydhost::Object& h = host.Doc().NewResource(66, name);
    return int32_t(h.id);
  }
  // Lines into a settings file, opened for reading.
  void Lines(const std::string& text, kx_file_id& f) {
    Write(Pref(0) / "Railings" / "attr.txt", text);
    ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &f, false).is_ok());
  }
};

// ----------------------------------------------------------------- fill
TEST_F(KXObjAttr14Test, FreshFillDefaultsAndFlagForms) {
  musterkram14 m;
  EXPECT_EQ(m.muster, 1);
  EXPECT_EQ(m.flags, 103);
  EXPECT_EQ(m.fuellart, 4);
  EXPECT_TRUE(m.tile_allowed());
  EXPECT_FALSE(m.is_used());
  m.set_used(true), m.set_hatch_dummy(true);
  EXPECT_EQ(m.get_compact_flags(), 2 | 4 | 8 | 16);
  musterkram14 n;
  n.set_compact_flags(1 | 8);
  EXPECT_TRUE(n.by_class() && n.is_used());
  EXPECT_FALSE(n.class_possible() || n.is_fill_pattern() || n.is_hatch_dummy());
  // The placeholder answers hatch once and is gone.
  EXPECT_EQ(m.get_kind(), musterkram14::kHatch);
  EXPECT_EQ(m.get_kind(), musterkram14::kPattern);
  m.set_kind(9);
  EXPECT_EQ(m.fuellart, 4);
  m.tile_allowed(false);
  EXPECT_EQ(m.flags & 512, 512);
}

TEST_F(KXObjAttr14Test, FillEquality) {
  musterkram14 fresh, other;
  other.muster = 77, other.fuellart = 2;
  EXPECT_TRUE(fresh.is_equal(&other));  // neither used, same bit 64
  other.set_fill_pattern(false);
  EXPECT_FALSE(fresh.is_equal(&other));
  musterkram14 a, b;
  a.set_used(true), b.set_used(true);
  a.set_by_class(true), b.set_by_class(true);
  a.muster = 3, b.fuellart = 1;
  EXPECT_TRUE(a.is_equal(&b));  // both by class with class offered
  a.set_by_class(false), b.set_by_class(false);
  b.fuellart = 4;
  EXPECT_FALSE(a.is_equal(&b));
  b.muster = 3;
  EXPECT_TRUE(a.is_equal(&b));
  EXPECT_FALSE(a.is_equal(nullptr));
}

TEST_F(KXObjAttr14Test, MenuPositions) {
  const struct {
    int32_t kind, muster;
    bool byClass;
    int16_t pos;
  } cases[] = {{4, 0, false, 1}, {4, 1, false, 2}, {4, 2, false, 2}, {4, 9, false, 3}, {1, 0, false, 4},
               {5, 0, false, 5}, {3, 0, false, 6}, {2, 0, false, 7}, {4, 0, true, 8},  {-23, 0, false, 2}};
  for (auto c : cases) {
    musterkram14 m;
    m.fuellart = c.kind, m.muster = c.muster;
    m.set_by_class(c.byClass);
    EXPECT_EQ(m.get_menu_position(), c.pos) << c.kind << "/" << c.muster;
  }
  musterkram14 m;
  m.set_menu_position(6);
  EXPECT_EQ(m.fuellart, 3);
  m.set_menu_position(8);
  EXPECT_TRUE(m.by_class());
  m.set_menu_position(1);
  EXPECT_FALSE(m.by_class());
  EXPECT_EQ(m.muster, 0);
  const musterkram14 before = m;
  m.set_menu_position(9);
  m.set_menu_position(0);
  EXPECT_EQ(m.fuellart, before.fuellart);
  EXPECT_EQ(m.muster, before.muster);
  EXPECT_EQ(m.flags, before.flags);
}

TEST_F(KXObjAttr14Test, ResourceFillsResolveAgainstTheDocument) {
  const int32_t hatch = Hatch(u"Diagonal");
  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Diagonal"));
  EXPECT_TRUE(m.is_valid());
  EXPECT_EQ(m.get_pattern_value(), -hatch);
  m.resolve(cb(), false);
  EXPECT_EQ(m.muster, -hatch);
  TXString shown;
  m.get_display_name(shown);
  EXPECT_EQ(Utf8(shown), "Diagonal");

  musterkram14 missing = m;
  missing.set_name(TXString("Gone"));
  EXPECT_FALSE(missing.is_valid());
  missing.get_display_name(shown);
  EXPECT_EQ(Utf8(shown), "? Gone ?");
  EXPECT_EQ(missing.get_pattern_value(), 0);
  missing.resolve(cb(), false);  // left alone without importing
  EXPECT_EQ(Utf8(missing.schraffurname), "Gone");
  missing.resolve(cb(), true);  // nothing to import: a plain fill, none
  EXPECT_TRUE(missing.schraffurname.IsEmpty());
  EXPECT_EQ(missing.fuellart, 4);
  EXPECT_EQ(missing.muster, 0);

  // A fill not in use: only the gradient part and the placeholder change.
  musterkram14 unused;
  unused.set_kind(musterkram14::kImage);
  unused.set_name(TXString("Photo"));
  unused.muster = 5;
  unused.resolve(cb(), true);
  EXPECT_EQ(unused.fuellart, musterkram14::kImage);
  EXPECT_EQ(Utf8(unused.schraffurname), "Photo");
  EXPECT_EQ(unused.muster, 5);
  EXPECT_TRUE(unused.has_verlauf());
}

TEST_F(KXObjAttr14Test, FillsReadAndApply) {
  const int32_t hatch = Hatch(u"Bricks");
  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId a = New(ydhost::kBoxNode, group), b = New(ydhost::kPolygonNode, group);
  musterkram14 m;
  m.set_used(true);
  m.muster = 7;
  m.apply_to_tree(cb(), H(group));
  for (ObjectId id : {a, b}) EXPECT_EQ(JD_GetFillPattern(cb(), H(id)), 7);

  gSDK->SetFillPattern(H(a), -hatch);
  musterkram14 r;
  r.set_used(true);
  r.muster = 99;
  r.read_from_object(cb(), H(a));
  EXPECT_EQ(r.fuellart, musterkram14::kHatch);
  EXPECT_EQ(Utf8(r.schraffurname), "Bricks");
  EXPECT_EQ(r.muster, 99);  // unchanged until resolved
  r.resolve(cb(), false);
  EXPECT_EQ(r.muster, -hatch);
  r.apply(cb(), H(b));
  EXPECT_EQ(JD_GetFillPattern(cb(), H(b)), -hatch);

  musterkram14 d;
  d.set_used(true);
  d.muster = 1;
  d.apply_default(cb());
  EXPECT_EQ(JD_GetDefaultFillPattern(cb()), 1);
  musterkram14 cls;
  cls.set_used(true);
  cls.set_by_class(true);
  cls.apply(cb(), H(a));
  EXPECT_TRUE(JD_GetFillPatternByClass(cb(), H(a)));
  EXPECT_FALSE(JD_GetFillPatternByClass(cb(), H(b)));
}

// The fill carries the solid flag only of objects that have one; written to
// the document defaults it switches the module-wide default on.
TEST_F(KXObjAttr14Test, AFillCarriesTheSolidFlagOfTheObjectsThatHaveOne) {
  const ObjectId line = New(ydhost::kLineNode), extrude = New(ydhost::kExtrudeNode);
  for (ObjectId id : {line, extrude}) ASSERT_TRUE(kx_set_object_variable_bool(cb(), H(id), 702, true));
  musterkram14 m;
  m.set_used(true);
  m.read_from_object(cb(), H(line));
  EXPECT_FALSE(m.object_flag_702()) << "a line carries no solid flag";
  m.read_from_object(cb(), H(extrude));
  EXPECT_TRUE(m.object_flag_702());

  musterkram14 d;
  d.set_used(true);
  d.object_flag_702(false);
  d.apply_default(cb());
  EXPECT_TRUE(kx_mark_3d_enabled());
}

// A resource fill carries its insertion parameters: read with the fill,
// written to the object (and its members) and to the kind's defaults.
TEST_F(KXObjAttr14Test, AResourceFillCarriesItsInsertionParameters) {
  const int32_t hatch = Hatch(u"Bricks");
  const ObjectId a = New(ydhost::kBoxNode);
  gSDK->SetFillPattern(H(a), -hatch);
  kx_set_object_variable_real(cb(), H(a), 70, 125.0);
  kx_set_object_variable_real(cb(), H(a), 74, 0.5);
  musterkram14 r;
  r.set_used(true);
  r.read_from_object(cb(), H(a));
  EXPECT_TRUE(r.has_verlauf());
  EXPECT_DOUBLE_EQ(r.verlauf.x, 125.0);
  EXPECT_DOUBLE_EQ(r.verlauf.angle, 0.5);
  // A plain fill reads no parameters: the held ones stay.
  const ObjectId plain = New(ydhost::kBoxNode);
  gSDK->SetFillPattern(H(plain), 3);
  r.read_from_object(cb(), H(plain));
  EXPECT_DOUBLE_EQ(r.verlauf.x, 125.0);

  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Bricks"));
  verlauf14 v;
  v.x = 40.0, v.y = -15.0, v.angle = 1.25;
  m.set_verlauf(cb(), &v);
  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId inner = New(ydhost::kBoxNode, group);
  m.apply(cb(), H(group));
  EXPECT_EQ(JD_GetFillPattern(cb(), H(inner)), -hatch);
  EXPECT_DOUBLE_EQ(kx_get_object_variable_real(cb(), H(inner), 70), 40.0);
  EXPECT_DOUBLE_EQ(kx_get_object_variable_real(cb(), H(inner), 71), -15.0);
  EXPECT_DOUBLE_EQ(kx_get_object_variable_real(cb(), H(inner), 74), 1.25);
  m.apply_default(cb());
  EXPECT_EQ(JD_GetDefaultFillPattern(cb()), -hatch);
  EXPECT_EQ(kx_get_preference_int(cb(), 530), -hatch);

  // Names compare exactly.
  musterkram14 other = m;
  other.set_name(TXString("bricks"));
  EXPECT_FALSE(m.is_equal(&other));
  other.set_name(TXString("Bricks"));
  EXPECT_TRUE(m.is_equal(&other));
}

// A missing resource is replaced by the document's replacement resource of
// its kind under the wanted name when importing.
TEST_F(KXObjAttr14Test, AMissingHatchIsReplacedUnderItsName) {
  const fs::path folder = Standard(14, false) / "KX Components";
  fs::create_directories(folder);
  Write(folder / "replacements.txt", "66\tReplacement-Hatch\n");
  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Lost hatch"));
  m.resolve(cb(), true);
  int32_t index = 0;
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Lost hatch"), index));
  EXPECT_EQ(m.muster, -index);
  EXPECT_EQ(m.fuellart, musterkram14::kHatch);
  EXPECT_EQ(Utf8(m.schraffurname), "Lost hatch");
  // No replacement of the kind: a plain fill.
  musterkram14 tile;
  tile.set_used(true);
  tile.set_kind(musterkram14::kTile);
  tile.set_name(TXString("Lost tile"));
  tile.resolve(cb(), true);
  EXPECT_EQ(tile.fuellart, 4);
  EXPECT_EQ(tile.muster, 0);
}

TEST_F(KXObjAttr14Test, FillRecordsRoundTripWithTheirNameField) {
  Hatch(u"Stone");
  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Stone"));
  m.reserve_a = 11, m.reserve_b = -4;
  musterkram9_tag r{};
  kxerror e;
  m.export_tag(e, &r);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(r.CH, 1);
  EXPECT_EQ(r.name[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.name + 1), 5), "Stone");
  EXPECT_EQ(r.name[6], ' ');
  musterkram14 back;
  back.import_tag(e, &r);
  ASSERT_TRUE(e.is_ok());
  // A hatch's insertion parameters do not read back (only an image's and
  // a gradient's do), so the stored valid-parameters bit keeps the
  // gradient defaults: equal once the written set has them too.
  EXPECT_TRUE(back.has_verlauf());
  EXPECT_FALSE(back.is_equal(&m));
  m.verlauf.init();
  EXPECT_TRUE(back.is_equal(&m));
  EXPECT_EQ(back.reserve_a, 11);
  EXPECT_EQ(back.reserve_b, -4);

  const struct {
    size_t length, stored;
    uint8_t after;
  } names[] = {{75, 69, 0}, {68, 68, ' '}, {0, 0, ' '}};
  for (auto n : names) {
    musterkram14 p;
    p.set_used(true);
    p.set_name(TXString(std::string(n.length, 'h')));
    p.set_kind(musterkram14::kHatch);
    Hatch(std::u16string(n.length, u'h').c_str());
    musterkram9_tag rec{};
    p.export_tag(e, &rec);
    EXPECT_EQ(rec.name[0], n.stored) << n.length;
    if (n.stored < 69) EXPECT_EQ(rec.name[1 + n.stored], n.after) << n.length;
  }
  // A gradient's insertion parameters go into the record's text with the
  // module's own host, and read back.
  {
    host.Doc().NewResource(120, u"Dusk");
    musterkram14 g;
    g.set_used(true);
    g.set_kind(musterkram14::kGradient);
    g.set_name(TXString("Dusk"));
    g.set_has_verlauf(true);
    g.verlauf.word2 = 6;
    musterkram9_tag rec{};
    g.export_tag(e, &rec);
    EXPECT_EQ(rec.name[70], '*');
    verlauf14 v;
    ASSERT_TRUE(rec.get_verlauf_einfuegeparameter(cb(), &v));
    EXPECT_EQ(v.word2, 6);
  }
  // The stored word's valid-parameters bit travels with the record even
  // when the insertion text does not read back as parameters.
  {
    musterkram9_tag rec{};
    rec.init();
    const int32_t word = 7 | 256;
    std::memcpy(&rec.Flags, &word, 4);
    musterkram14 in;
    rec.to_musterkram14(&in);
    EXPECT_TRUE(in.has_verlauf());
  }
  back.import_tag(e, nullptr);
  EXPECT_NE(Describe(e).find("|55|musterkram14::import_tag|a|NULL"), std::string::npos);
}

// ------------------------------------------------- the general attribute set
TEST_F(KXObjAttr14Test, GeneralSetFromTheOlderRecordAppliesOnlyTheThickness) {
  const double seq[] = {0.12, 0.18};
  const int32_t lt = -gSDK->GetDashLineType(seq, 2, 1);
  attrkram10 r10;
  r10.init();
  r10.line.init();
  r10.line.CH = 1, r10.line.LART = int16_t(lt), r10.line.LD = -9876, r10.line.LDM = 33;
  r10.line.flags = 8;
  const int32_t values[5] = {0, 5, 6, 7, 8};
  std::memcpy(r10.values, values, sizeof values);
  attrkram9 r9;
  r9.init();
  r9.thickness.CH = 1, r9.thickness.LD = -9876, r9.thickness.LDM = 33, r9.thickness.flags = 8;

  attrkram14 full, thin;
  kxerror e;
  full.import_tag(e, &r10);
  ASSERT_TRUE(e.is_ok());
  thin.import_tag(e, &r9);
  ASSERT_TRUE(e.is_ok());
  // The same without a result; a missing record leaves the defaults.
  attrkram14 quiet;
  quiet.set_full_line(true);
  quiet.from_attrkram9(&r9);
  EXPECT_FALSE(quiet.has_full_line());
  EXPECT_TRUE(quiet.is_equal(&thin));
  EXPECT_EQ(quiet.linie.get_ldm(), 33);
  quiet.from_attrkram9(nullptr);
  EXPECT_TRUE(quiet.has_full_line());
  EXPECT_TRUE(full.has_full_line());
  EXPECT_FALSE(thin.has_full_line());
  EXPECT_EQ(full.reserve[0], 5);
  const ObjectId a = New(ydhost::kLineNode), b = New(ydhost::kLineNode);
  gSDK->SetLineStyle(H(a), 2);
  gSDK->SetLineStyle(H(b), 2);
  thin.apply(cb(), H(a));
  full.apply(cb(), H(b));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(a)), 33);
  EXPECT_EQ(gSDK->GetLineStyle(H(a)), 2);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(b)), 33);
  EXPECT_EQ(gSDK->GetLineStyle(H(b)), -lt);

  // Export writes the five values; flags and reserve are not compared.
  attrkram10 out;
  full.flags = 1, full.reserve[3] = 99;
  full.export_tag(e, &out);
  int32_t written[5];
  std::memcpy(written, out.values, sizeof written);
  EXPECT_EQ(written[0], 1);
  EXPECT_EQ(written[4], 99);
  attrkram14 other = full;
  other.reserve[3] = 0, other.flags = 0;
  EXPECT_TRUE(other.is_equal(&full));

  // A second resolution does not renumber again.
  attrkram14 g;
  g.linie.set_ld(2);
  g.linie.set_converted(false);
  g.resolve(cb(), false);
  g.resolve(cb(), false);
  EXPECT_EQ(g.linie.get_ld(), 4);
}

// The line record converts as stored: no renumbering of its thickness;
// that is left to the set (or the attribute's own import) to do once.
TEST_F(KXObjAttr14Test, TheLineRecordConvertsAsItIsStored) {
  const double seq[] = {0.12, 0.18};
  const int32_t lt = -gSDK->GetDashLineType(seq, 2, 1);
  TXString ltName;
  JD_InternalIndexToName(cb(), lt, ltName);
  const struct {
    const char* name;
    uint8_t ch, bycl, flags, ena, dash;
    int32_t word;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0},
      {"used, type by class", 1, 1, 0, 0, 0, 1 | 2},
      {"thickness by class, class allowed", 0, 0, 1, 1, 0, 4 | 8},
      {"dash, converted", 0, 0, 8, 0, 3, 16 | 32},
      {"all", 2, 5, 9, 7, 1, 63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    linienkram r;
    r.init();
    r.LART = int16_t(lt), r.LD = 2, r.LDM = 25;
    r.CH = c.ch, r.BYCL = c.bycl, r.flags = c.flags, r.ENA_CL = c.ena, r.DASH = c.dash;
    linienkram14 l;
    l.set_dotted();
    l.set_ld(9);
    r.to_linienkram14(&l);
    EXPECT_EQ(l.get_flag_word(), c.word);
    EXPECT_EQ(l.get_index(), lt);
    EXPECT_EQ(Utf8(l.get_name()), Utf8(ltName));
    EXPECT_FALSE(l.is_placeholder());
    EXPECT_EQ(l.get_ld(), 2);  // never renumbered here
    EXPECT_EQ(l.get_ldm(), 25);
  }
  linienkram r;
  r.init();
  r.to_linienkram14(nullptr);

  // The general set from its newer record: the conversion keeps LD 2
  // unconverted, the import resolves it to 4.
  attrkram10 r10;
  r10.init();
  r10.line.CH = 1, r10.line.LD = 2, r10.line.flags = 0;
  attrkram14 converted;
  r10.to_attrkram14(&converted);
  EXPECT_EQ(converted.linie.get_ld(), 2);
  EXPECT_FALSE(converted.linie.is_converted());
  attrkram14 imported;
  kxerror e;
  imported.import_tag(e, &r10);
  EXPECT_EQ(imported.linie.get_ld(), 4);
  EXPECT_TRUE(imported.linie.is_converted());

  // The standard cluster's record the same way.
  standardcluster_tag tag;
  tag.init_all();
  linienkram l = {};
  tag.get_line(l);
  l.CH = 1, l.LD = 2, l.flags = 0;
  tag.set_line(l);
  standardcluster14 cluster;
  tag.to_standardcluster14(&cluster);
  EXPECT_EQ(cluster.linie.get_ld(), 2);
  standardcluster14 resolved;
  EXPECT_TRUE(resolved.import_tag(&tag).is_ok());
  EXPECT_EQ(resolved.linie.get_ld(), 4);
}

// The older unstored forms of the general set.
TEST_F(KXObjAttr14Test, GeneralSetFromItsOlderUnstoredForms) {
  auto put16 = [](uint8_t* r, size_t at, int16_t v) { std::memcpy(r + at, &v, 2); };
  const int16_t red = Index(65535, 0, 0), blue = Index(0, 0, 65535);
  const int16_t green = Index(0, 65535, 0), grey = Index(32768, 32768, 32768);

  uint8_t old[64] = {};
  put16(old, 0, red), put16(old, 2, blue), old[4] = 1;
  put16(old, 6, green), put16(old, 8, grey), old[10] = 0;
  old[12] = 1, old[13] = 1;
  put16(old, 14, 42);
  std::memcpy(old + 16, "Brick hatch", 11);
  put16(old, 56, 3), put16(old, 58, -9876), old[60] = 1;
  attrkram14 a;
  a.from_old_record(old);
  EXPECT_EQ(a.stift.FC, kx_color_to_table(cb(), red));
  EXPECT_EQ(a.stift.BC, kx_color_to_table(cb(), blue));
  EXPECT_TRUE(a.stift.FGC && a.stift.BGC && a.stift.en_c && a.stift.is_pen);
  EXPECT_EQ(a.fuellung.FC, kx_color_to_table(cb(), green));
  EXPECT_EQ(a.fuellung.BC, kx_color_to_table(cb(), grey));
  EXPECT_FALSE(a.fuellung.FGC || a.fuellung.BGC || a.fuellung.is_pen);
  EXPECT_TRUE(a.fuellung.en_c);
  EXPECT_TRUE(a.muster.is_used());
  EXPECT_EQ(a.muster.fuellart, musterkram14::kHatch);
  EXPECT_EQ(a.muster.muster, 42);
  EXPECT_EQ(Utf8(a.muster.schraffurname), "Brick hatch");
  EXPECT_FALSE(a.muster.by_class());
  EXPECT_TRUE(a.muster.class_possible());
  EXPECT_TRUE(a.muster.is_fill_pattern());
  EXPECT_TRUE(a.linie.is_used());
  EXPECT_EQ(a.linie.get_ld(), 3);
  EXPECT_FALSE(a.linie.is_converted());
  a.resolve(cb(), false);
  EXPECT_EQ(a.linie.get_ld(), 5);  // renumbered at the resolution
  old[13] = 0;
  std::memset(old + 16, 'x', 40);  // a name filling its whole field
  a.from_old_record(old);
  EXPECT_EQ(a.muster.fuellart, musterkram14::kPattern);
  EXPECT_EQ(Utf8(a.muster.schraffurname), std::string(40, 'x'));

  // The 76-byte form: two colour records, the hatch form, a thickness.
  uint8_t wide[76] = {};
  farbkram pen, fill;
  pen.init_pen(), fill.init_fill();
  pen.FC = red, pen.BC = blue, pen.use_c = 1;
  fill.FC = green, fill.BC = grey;
  std::memcpy(wide, &pen, sizeof pen);
  std::memcpy(wide + 10, &fill, sizeof fill);
  wide[20] = 1, wide[21] = 0;
  put16(wide, 22, 17);
  std::memcpy(wide + 24, "Tiles", 5);
  wide[64] = 1, wide[65] = 1, wide[66] = 0;
  ldkram t;
  t.init();
  t.CH = 1, t.LD = -9876, t.LDM = 18;
  std::memcpy(wide + 68, &t, sizeof t);
  attrkram14 b;
  b.from_76_byte_record(wide);
  EXPECT_EQ(b.stift.FC, kx_color_to_table(cb(), red));
  EXPECT_TRUE(b.stift.use_c && b.stift.is_pen);
  EXPECT_EQ(b.fuellung.BC, kx_color_to_table(cb(), grey));
  EXPECT_FALSE(b.fuellung.is_pen);
  EXPECT_TRUE(b.muster.is_used());
  EXPECT_EQ(b.muster.muster, 17);
  EXPECT_EQ(b.muster.fuellart, musterkram14::kPattern);
  EXPECT_EQ(Utf8(b.muster.schraffurname), "Tiles");
  EXPECT_TRUE(b.muster.by_class());
  EXPECT_FALSE(b.muster.is_fill_pattern());
  EXPECT_EQ(b.linie.get_ldm(), 18);
  EXPECT_TRUE(b.linie.is_used());

  // The oldest 24-byte form, widened to the 76-byte one.
  uint8_t oldest[24] = {};
  const uint32_t penWord = uint32_t(uint16_t(red)) | (uint32_t(uint16_t(blue)) << 16);
  const uint32_t fillWord = uint32_t(uint16_t(green)) | (uint32_t(uint16_t(grey)) << 16);
  std::memcpy(oldest, &penWord, 4);
  oldest[4] = 1;
  std::memcpy(oldest + 6, &fillWord, 4);
  oldest[10] = 1;
  put16(oldest, 12, 8);
  oldest[14] = 1;
  put16(oldest, 16, 2), put16(oldest, 18, -9876);
  oldest[20] = 1;
  attrkram14 c;
  c.from_oldest_record(oldest);
  EXPECT_EQ(c.stift.FC, kx_color_to_table(cb(), red));
  EXPECT_EQ(c.stift.BC, kx_color_to_table(cb(), blue));
  EXPECT_TRUE(c.stift.FGC && c.stift.is_pen && c.stift.en_c);
  EXPECT_EQ(c.fuellung.FC, kx_color_to_table(cb(), green));
  EXPECT_EQ(c.fuellung.BC, kx_color_to_table(cb(), grey));
  EXPECT_TRUE(c.fuellung.FGC && c.fuellung.en_c);
  EXPECT_FALSE(c.fuellung.is_pen);
  EXPECT_TRUE(c.muster.is_used());
  EXPECT_TRUE(c.muster.is_fill_pattern());
  EXPECT_EQ(c.muster.muster, 8);
  EXPECT_TRUE(c.linie.is_used());
  EXPECT_EQ(c.linie.get_ld(), 4);  // the short thickness form is renumbered
}

// The used forms of the general set: everything in use, the pen's uo1 set,
// the full-line switch as each form says.
TEST_F(KXObjAttr14Test, GeneralSetUsedDefaults) {
  const struct {
    const char* name;
    void (attrkram14::*form)();
    bool fullLine;
  } forms[] = {
      {"used", &attrkram14::init_used, true},
      {"used, full line", &attrkram14::init_used_full_line, true},
      {"used, thickness only", &attrkram14::init_used_thickness_only, false},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    attrkram14 a;
    a.stift.FGC = a.fuellung.BGC = 0;
    a.muster.set_used(false);
    a.linie.set_used(false);
    a.reserve[2] = 9;
    (a.*f.form)();
    EXPECT_TRUE(a.stift.FGC && a.stift.BGC && a.fuellung.FGC && a.fuellung.BGC);
    EXPECT_TRUE(a.muster.is_used());
    EXPECT_TRUE(a.muster.is_fill_pattern());
    EXPECT_TRUE(a.linie.is_used());
    EXPECT_EQ(a.stift.uo1, 1);
    EXPECT_EQ(a.fuellung.uo1, 0);
    EXPECT_TRUE(a.stift.is_pen);
    EXPECT_EQ(a.has_full_line(), f.fullLine);
    EXPECT_EQ(a.reserve[2], 0);
  }
}

// The reading form with the switch by address reads nothing without it.
TEST_F(KXObjAttr14Test, GeneralSetReadsAnObjectOnlyWithItsSwitch) {
  const ObjectId line = New(ydhost::kLineNode);
  JD_SetLineWeight(cb(), H(line), 41);
  JD_SetPenColorByClass(cb(), H(line));
  static const bool kYes = true, kNo = false;
  for (const bool* ownOnly : {static_cast<const bool*>(nullptr), &kYes, &kNo}) {
    attrkram14 a;
    a.linie.set_ldm(7);
    a.stift.use_c = 0;
    a.read_from_object_with(cb(), H(line), ownOnly);
    EXPECT_EQ(a.linie.get_ldm(), ownOnly ? 41 : 7);
    EXPECT_EQ(a.stift.use_c, ownOnly && !*ownOnly ? 1 : 0);
  }
}

TEST_F(KXObjAttr14Test, StandardClusterLinePositionsAndRecord) {
  standardcluster14 c;
  c.linie.set_ld(-9876), c.linie.set_ldm(-9876);
  c.set_line_menu_position(cb(), 2, true);
  EXPECT_EQ(c.linie.get_ld(), 1);
  EXPECT_EQ(c.linie.get_ldm(), -9876);
  // A document without line types: the dashed placeholder.
  c.set_line_menu_position(cb(), 3, false);
  EXPECT_TRUE(c.linie.is_dashed());
  EXPECT_EQ(c.linie.get_index(), 0);
  EXPECT_EQ(c.get_line_menu_position(cb()), 3);
  c.set_line_menu_position(cb(), 4, true);
  EXPECT_TRUE(c.line_is_by_class(cb()));
  c.set_line_menu_position(cb(), 1, true);
  EXPECT_EQ(c.get_line_menu_position(cb()), 1);
  EXPECT_TRUE(c.linie.is_solid());

  standardcluster_tag r;
  r.init();
  r.color.uo1 = 0;
  standardcluster14 in;
  EXPECT_TRUE(in.import_tag(&r).is_ok());
  EXPECT_EQ(in.farbe.uo1, 1);
  EXPECT_TRUE(in.import_tag(nullptr).failed());

  // A parametric object without parametric objects included: class only.
  host.Doc().NewClass(u"Rails");
  const ObjectId pio = New(86);
  JD_SetLineWeight(cb(), H(pio), 3);
  standardcluster14 s;
  s.set_all_used(true);
  s.linie.set_ld(-9876), s.linie.set_ldm(30);
  s.klasse.set_class_name(TXString("Rails"));
  s.apply_with(cb(), H(pio), true, false);
  EXPECT_EQ(JD_GetObjectClass(cb(), H(pio)), host.Doc().ClassIndexOf(u"Rails"));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(pio)), 3);

  ft12 t;
  kxerror e;
  ft12_io w;
  kx_transfer(s, t, w, TXString(), e);
  ft12_io rd;
  rd.set_read_mode();
  standardcluster14 back;
  kx_transfer(back, t, rd, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.is_equal(&s));
}

TEST_F(KXObjAttr14Test, StandardClusterUsedDefaultsThicknessAndStoredClass) {
  standardcluster14 c;
  c.init_used();
  EXPECT_EQ(c.farbe.BC, c.farbe.FC);
  EXPECT_EQ(c.farbe.FC, kx_color_to_table(nullptr, kx_rgb_to_color_index(nullptr, 0, 0, 0)));
  EXPECT_EQ(c.farbe.get_flag_word(), 2 | 4 | 8 | 16 | 32);  // all but use_c
  EXPECT_TRUE(c.linie.is_used());
  EXPECT_EQ(c.klasse.flags(), 0x3D);
  EXPECT_EQ(c.klasse.kind(), 1);

  int16_t ld = 0, ldm = 0;
  c.set_thickness(4, -9876);
  c.get_thickness(ld, ldm);
  EXPECT_EQ(ld, 4);
  EXPECT_EQ(ldm, -9876);
  EXPECT_EQ(c.linie.get_ld(), 4);

  // A stored class name comes back when the document has the class, and
  // the none class's name is taken as the none class.
  host.Doc().NewClass(u"Rails");
  for (const char* stored : {"Rails", "None"}) {
    standardcluster_tag r;
    r.init();
    kk k;
    std::memcpy(&k, &r.klasse, sizeof k);
    k.set_name(TXString(stored));
    std::memcpy(&r.klasse, &k, sizeof k);
    standardcluster14 in;
    ASSERT_TRUE(in.import_tag(&r).is_ok());
    const bool named = std::string(stored) == "Rails";
    EXPECT_EQ(in.klasse.kind(), named ? 3 : 1) << stored;
    EXPECT_EQ(Utf8(in.klasse.get_name()), named ? "Rails" : "") << stored;
  }
}

TEST_F(KXObjAttr14Test, ClusterAndArrowAccessorsAndTheGeneralSetConversions) {
  // apply_simple applies like apply_with with the apply flag on: a line
  // takes the cluster's thickness, a parametric object only its class.
  host.Doc().NewClass(u"Rails");
  const ObjectId line = New(2), pio = New(86);
  JD_SetLineWeight(cb(), H(pio), 3);
  standardcluster14 s;
  s.set_all_used(false);
  s.set_all_used_on();
  EXPECT_TRUE(s.linie.is_used());
  EXPECT_EQ(+s.farbe.FGC, 1);
  s.linie.set_ld(-9876), s.linie.set_ldm(30);
  s.klasse.set_class_name(TXString("Rails"));
  s.apply_simple(cb(), H(line));
  s.apply_simple(cb(), H(pio));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(line)), 30);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(pio)), 3);
  EXPECT_EQ(JD_GetObjectClass(cb(), H(pio)), host.Doc().ClassIndexOf(u"Rails"));

  // apply changes the object alone; apply_to_tree its members first.
  // A parametric object takes the class only unless the walk includes it.
  host.Doc().NewClass(u"Posts");
  standardcluster14 t = s;
  t.linie.set_ldm(40);
  t.klasse.set_class_name(TXString("Posts"));
  const int32_t posts = host.Doc().ClassIndexOf(u"Posts");
  const ObjectId group = New(11), inner = New(2, group), part = New(86, group);
  JD_SetLineWeight(cb(), H(inner), 5);
  JD_SetLineWeight(cb(), H(part), 5);
  t.apply(cb(), H(group));
  EXPECT_EQ(JD_GetObjectClass(cb(), H(group)), posts);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(inner)), 5);  // no descent
  EXPECT_NE(JD_GetObjectClass(cb(), H(inner)), posts);
  t.apply_to_tree(cb(), H(group));
  EXPECT_EQ(JD_GetLineWeight(cb(), H(inner)), 40);
  EXPECT_EQ(JD_GetObjectClass(cb(), H(inner)), posts);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(part)), 5);
  EXPECT_EQ(JD_GetObjectClass(cb(), H(part)), posts);
  kx_walk_params withParametric;
  withParametric.include_parametric = 1;
  t.apply(cb(), H(part), &withParametric);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(part)), 40);
  EXPECT_EQ(withParametric.no_descent, 0);  // the caller's parameters stay as they were

  pfeilkram14_paar pair;
  pair.set_anfang_shown(true);
  EXPECT_TRUE(pair.anfang_shown());
  EXPECT_FALSE(pair.ende_shown());
  pair.ende.art_teil.by_class(true);
  EXPECT_TRUE(pair.ende.type_by_class());
  EXPECT_FALSE(pair.anfang.type_by_class());
  pair.ende.set_groesse_mm(6.35);
  EXPECT_NEAR(pair.ende.get_groesse(), 0.25, 1e-12);
  pair.ende.art_teil.set_art(1280);
  EXPECT_EQ(pair.ende.get_art(), 1280);

  attrkram14 a;
  a.stift.FC = 5, a.fuellung.FC = 7;
  a.muster.fuellart = musterkram14::kHatch, a.muster.schraffurname = TXString("Cross");
  a.linie.set_ldm(25);
  objattrkram14 set;
  set.klasse.set_class_name(TXString("Rails"));
  set.from_attrkram14(&a);
  EXPECT_EQ(set.stift.FC, 5);
  EXPECT_EQ(set.fuellung.FC, 7);
  EXPECT_EQ(Utf8(set.muster.schraffurname), "Cross");
  EXPECT_EQ(set.linie.get_ldm(), 25);
  EXPECT_TRUE(set.klasse.get_name().IsEmpty());
  attrkram14 back;
  back.flags = 0;
  set.to_attrkram14(&back);
  EXPECT_EQ(back.flags, attrkram14::kFullLine);  // reset first
  EXPECT_EQ(back.fuellung.FC, 7);
  EXPECT_EQ(back.muster.fuellart, musterkram14::kHatch);
  EXPECT_EQ(back.linie.get_ldm(), 25);
}

// ------------------------------------------------------- the attribute set
TEST_F(KXObjAttr14Test, ObjectAttributeSetCopiesOneObjectToAnother) {
  host.Doc().NewClass(u"Posts");
  const ObjectId from = New(ydhost::kBoxNode), to = New(ydhost::kBoxNode);
  ColorRecord c{};
  JD_GetColors(cb(), H(from), &c);
  c.penFore = uint16_t(Index(65535, 0, 0));
  c.fillFore = uint16_t(Index(0, 0, 65535));
  gSDK->SetObjectColors(H(from), c);
  JD_SetLineWeight(cb(), H(from), 21);
  gSDK->SetFillPattern(H(from), 6);
  gSDK->SetObjectOpacity(H(from), 40, 70);
  gSDK->SetObjectClass(H(from), host.Doc().ClassIndexOf(u"Posts"));

  objattrkram14 set;
  EXPECT_FALSE(set.read_from_object(cb(), H(from)));  // no wall: no wall style
  EXPECT_EQ(set.wandstil, 0);
  EXPECT_TRUE(set.apply_to_object(cb(), H(to)) == false);
  ColorRecord got{};
  JD_GetColors(cb(), H(to), &got);
  EXPECT_EQ(got.penFore, c.penFore);
  EXPECT_EQ(got.fillFore, c.fillFore);
  EXPECT_EQ(JD_GetLineWeight(cb(), H(to)), 21);
  EXPECT_EQ(JD_GetFillPattern(cb(), H(to)), 6);
  int16_t fill = 0, pen = 0;
  gSDK->GetObjectOpacity(H(to), fill, pen);
  EXPECT_EQ(fill, 40);
  EXPECT_EQ(pen, 70);
  EXPECT_EQ(JD_GetObjectClass(cb(), H(to)), host.Doc().ClassIndexOf(u"Posts"));

  // The hatch placeholder is consumed by applying.
  set.muster.set_hatch_dummy(true);
  set.apply_to_object(cb(), H(to));
  EXPECT_FALSE(set.muster.is_hatch_dummy());
}

TEST_F(KXObjAttr14Test, ObjectAttributeSetLineThicknessFollowsItsClass) {
  host.Doc().NewClass(u"Rails");
  JD_SetClassLineWeight(cb(), host.Doc().ClassIndexOf(u"Rails"), 35);
  objattrkram14 set;
  set.linie.init_used();
  set.linie.set_ld(3), set.linie.set_ldm(12);
  set.klasse.set_class_name(TXString("Rails"));
  set.klasse.set_kind(3);
  set.klasse.set_flags(klassenkram14::kUse);
  int16_t index = 0, value = 0;
  set.get_line_thickness(cb(), index, value);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(value, 12);
  set.linie.set_thickness_by_class(true);
  set.get_line_thickness(cb(), index, value);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(value, 35);
  set.klasse.set_flags(0);  // a class not used gives nothing
  set.get_line_thickness(cb(), index, value);
  EXPECT_EQ(value, 12);
}

TEST_F(KXObjAttr14Test, RedPenSetAndUseSwitches) {
  objattrkram14 s;
  s.init_red_pen(cb());
  EXPECT_EQ(s.stift.FC, kx_color_to_table(cb(), Index(65535, 16383, 16383)));
  EXPECT_EQ(s.stift.BC, s.stift.FC);
  EXPECT_EQ(s.muster.muster, 0);
  EXPECT_TRUE(s.stift.is_pen);
  EXPECT_FALSE(s.fuellung.is_pen);
  s.set_all_used(0);
  EXPECT_FALSE(s.stift.FGC || s.fuellung.BGC || s.muster.is_used() || s.linie.is_used() || s.deckkraft.is_used());
  EXPECT_FALSE(s.klasse.flags() & klassenkram14::kUse);
  s.set_all_used(1);
  s.clear_fill_and_text_used();
  EXPECT_TRUE(s.stift.FGC && s.linie.is_used() && s.deckkraft.is_used());
  EXPECT_FALSE(s.fuellung.FGC || s.muster.is_used());
}

TEST_F(KXObjAttr14Test, GuardRestoresTheSelectedDefaults) {
  JD_SetDefaultLineWeight(cb(), 14);
  JD_SetDefaultFillPattern(cb(), 3);
  gSDK->SetDefaultOpacity(50, 60);
  ColorRecord before{};
  JD_GetDefaultColors(cb(), &before);
  {
    kx_default_attr_guard guard(kx_default_attr_guard::without_font_t{});
    EXPECT_EQ(guard.mask(), 197599u);
    EXPECT_EQ(kx_default_attr_guard(kx_default_attr_guard::all_t{}).mask(), 0xFFFFFFFFu);
    EXPECT_EQ(kx_default_attr_guard(kx_default_attr_guard::standard_t{}).mask(), 205791u);
    EXPECT_EQ(kx_default_attr_guard(kx_default_attr_guard::texture_no_font_t{}).mask(), 197567u);
    JD_SetDefaultLineWeight(cb(), 40);
    JD_SetDefaultFillPattern(cb(), 0);
    gSDK->SetDefaultOpacity(5, 6);
    ColorRecord red = before;
    red.penFore = uint16_t(Index(65535, 0, 0));
    JD_SetDefaultColors(cb(), red);
  }
  EXPECT_EQ(JD_GetDefaultLineWeight(cb()), 14);
  EXPECT_EQ(JD_GetDefaultFillPattern(cb()), 3);
  int16_t fill = 0, pen = 0;
  gSDK->GetDefaultOpacity(fill, pen);
  EXPECT_EQ(fill, 50);
  EXPECT_EQ(pen, 60);
  ColorRecord after{};
  JD_GetDefaultColors(cb(), &after);
  // The same colour, handed back as its table entry.
  EXPECT_EQ(after.penFore, uint16_t(kx_color_to_table(cb(), int16_t(before.penFore))));
  EXPECT_TRUE(kx_same_color(int16_t(after.penFore), int16_t(before.penFore)));

  // A mask without the line leaves the line weight as it is then.
  {
    kx_default_attr_guard guard(256);
    JD_SetDefaultLineWeight(cb(), 40);
  }
  EXPECT_EQ(JD_GetDefaultLineWeight(cb()), 40);
}

// The document's sketch style travels with the set's other defaults; a
// guard never saves it.
TEST_F(KXObjAttr14Test, TheSetCarriesTheDocumentsSketchStyle) {
  const int32_t cross = int32_t(host.Doc().NewResource(66, u"Cross").id);
  objattrkram14 set;
  set.skizzenstil.set_from_index(cb(), cross);
  set.write_to_document(cb());
  EXPECT_EQ(JD_Routine976(cb()), cross);

  objattrkram14 read;
  read.read_from_document(cb(), true);
  EXPECT_EQ(Utf8(read.skizzenstil.name), "Cross");
  EXPECT_EQ(read.skizzenstil.get_index(cb()), cross);

  // The document's own style writes nothing; no style is written as none.
  objattrkram14 own;
  own.write_to_document(cb());
  EXPECT_EQ(JD_Routine976(cb()), cross);
  {
    kx_default_attr_guard guard(kx_default_attr_guard::kAll);
    objattrkram14 none;
    none.skizzenstil.set_from_index(cb(), -2);
    none.write_to_document(cb());
    EXPECT_EQ(JD_Routine976(cb()), 0);
  }
  EXPECT_EQ(JD_Routine976(cb()), 0);

  // Without its switch the set neither reads nor writes the style.
  objattrkram14 off;
  off.skizzenstil.set_from_index(cb(), cross);
  kx_set_flags(off.skizzenstil.flags, kxsketchstyle14::kUsed, false);
  off.write_to_document(cb());
  EXPECT_EQ(JD_Routine976(cb()), 0);
  off.read_from_document(cb(), false);
  EXPECT_EQ(Utf8(off.skizzenstil.name), "Cross");
}

// ------------------------------------------------------------ the cursor
TEST_F(KXObjAttr14Test, AttributeSetTravelsThroughTheTag) {
  host.Doc().NewClass(u"Rails");
  const int32_t hatch = Hatch(u"Mesh");
  const int32_t lt = -([&] {
    const double seq[] = {0.12, 0.03};
    return gSDK->GetDashLineType(seq, 2, 1);
  }());
  objattrkram14 set;
  set.stift.FC = Index(65535, 0, 0);
  set.fuellung.BC = Index(0, 65535, 0);
  set.muster.set_kind(musterkram14::kHatch);
  set.muster.set_name(TXString("Mesh"));
  set.muster.resolve(cb(), false);
  set.klasse.set_class_name(TXString("Rails"));
  set.linie.set_index(lt);
  set.linie.set_ldm(30);
  set.deckkraft.set_pen(35);
  set.deckkraft.set_fill(80);
  set.wandstil = 12;

  const ObjectId owner = New(ydhost::kBoxNode);
  ft12 t(H(owner));
  kxerror e;
  ft12_io w;
  const auto walk = [&](objattrkram14& v, ft12& table, ft12_io& io) {
    kx_transfer(v.stift, table, io, TXString(), e);
    kx_transfer(v.fuellung, table, io, TXString(), e);
    kx_transfer(v.muster, table, io, TXString(), e);
    v.klasse.transfer(table, io, TXString(), e);
    kx_transfer(v.linie, table, io, TXString(), e);
    kx_transfer(v.deckkraft, table, io, TXString(), e);
    io.transfer_si32(v.wandstil, table, TXString(), e);
  };
  walk(set, t, w);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  w.apply_counts(&t);
  ASSERT_TRUE(t.write_tag(H(owner), 'KXT1').is_ok());

  ft12 back;
  ASSERT_TRUE(back.read_tag(H(owner), 'KXT1').is_ok());
  ft12_io r;
  r.set_read_mode();
  objattrkram14 got;
  got.set_all_used(0);
  walk(got, back, r);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(got.stift.equals(&set.stift));
  EXPECT_TRUE(got.fuellung.equals(&set.fuellung));
  EXPECT_EQ(got.muster.flags, set.muster.flags);
  EXPECT_EQ(got.muster.fuellart, musterkram14::kHatch);
  EXPECT_EQ(Utf8(got.muster.schraffurname), "Mesh");
  EXPECT_EQ(got.muster.muster, -hatch);
  EXPECT_EQ(got.muster.verlauf.kind, musterkram14::kHatch);  // the part carries the fill's kind
  EXPECT_TRUE(got.klasse.equals(&set.klasse));
  EXPECT_TRUE(got.linie.equals(&set.linie));
  EXPECT_EQ(Utf8(got.linie.get_name()), Utf8(set.linie.get_name()));
  EXPECT_TRUE(got.deckkraft.equals(&set.deckkraft));
  EXPECT_EQ(got.wandstil, 12);
  for (int c = 0; c < ft12_io::cCount; ++c) EXPECT_EQ(r.counter(c), w.counter(c)) << c;
}

// The text alignment, the line spacing and the value with a kind through
// the cursor: members in their order and widths, read back equal; the kind
// goes through its setter, and only tables with coordinate units hold the
// kind value's two further members.
TEST_F(KXObjAttr14Test, TextLayoutAndKindValuesThroughTheCursor) {
  for (const int coordUnits : {1, 0}) {
    ft12 t;
    t.m_coord_units = uint8_t(coordUnits);
    kxerror e;
    ft12_io w;
    text_adj_kram14 adj;
    adj.alignment = 3, adj.use = 1, adj.value3 = -70000, adj.value4 = 7;
    text_zabst_kram14 sp;
    sp.use = 1, sp.kind = 4, sp.value = 2.5, sp.unit = 3, sp.reserved = 11;
    kx_kind_value kv;
    kv.set_kind(2), kv.set_value(40), kv.set_second_value(-5);
    kv.extra32 = 6, kv.extra16 = 8;
    kx_transfer(adj, t, w, TXString(), e);
    kx_transfer(sp, t, w, TXString(), e);
    kx_transfer(kv, t, w, TXString(), e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(w.counter(ft12_io::cSI16), 2 + 3 + 1 + coordUnits) << coordUnits;
    EXPECT_EQ(w.counter(ft12_io::cSI32), 1 + 1 + 2 + coordUnits) << coordUnits;
    EXPECT_EQ(w.counter(ft12_io::cF64), 1) << coordUnits;

    ft12_io r;
    r.set_read_mode();
    text_adj_kram14 adj2;
    text_zabst_kram14 sp2;
    kx_kind_value kv2;
    kx_transfer(adj2, t, r, TXString(), e);
    kx_transfer(sp2, t, r, TXString(), e);
    kx_transfer(kv2, t, r, TXString(), e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(adj2.alignment, 3);
    EXPECT_EQ(adj2.use, 1);
    EXPECT_EQ(adj2.value3, -70000);
    EXPECT_EQ(adj2.value4, 0) << "the fourth value is not stored";
    EXPECT_EQ(sp2.use, 1);
    EXPECT_EQ(sp2.kind, 4);
    EXPECT_DOUBLE_EQ(sp2.value, 2.5);
    EXPECT_EQ(sp2.unit, 3);
    EXPECT_EQ(sp2.reserved, 11);
    EXPECT_EQ(kv2.get_kind(), 2);
    EXPECT_EQ(kv2.get_value(), 40);
    EXPECT_EQ(kv2.get_second_value(), -5);
    EXPECT_EQ(kv2.extra32, coordUnits ? 6 : 0);
    EXPECT_EQ(kv2.extra16, coordUnits ? 8 : 0);
  }
  // A stored kind outside 1, 2, 3 and 9 reads as 9.
  ft12 t;
  kxerror e;
  ft12_io w;
  int16_t kind = 5;
  int32_t a = 1, b = 2, c = 0;
  int16_t d = 0;
  w.transfer_si16(kind, t, TXString(), e);
  for (int32_t* v : {&a, &b, &c}) w.transfer_si32(*v, t, TXString(), e);
  w.transfer_si16(d, t, TXString(), e);
  ft12_io r;
  r.set_read_mode();
  kx_kind_value kv;
  kx_transfer(kv, t, r, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(kv.get_kind(), 9);
  EXPECT_EQ(kv.get_value(), 1);
  const kx_kind_value fresh;
  EXPECT_EQ(fresh.get_kind(), 9);
  EXPECT_EQ(fresh.get_value(), -9876);
  EXPECT_EQ(fresh.get_second_value(), -9876);
  EXPECT_EQ(fresh.count, 1);
}

// The three small records of the family: members in order and widths, read
// back equal; the text of the third is one length-prefixed string in tables
// of format 46 or lower.
TEST_F(KXObjAttr14Test, SmallRecordsMoveTheirMembersInOrder) {
  for (const int longStrings : {1, 0}) {
    ft12 t;
    t.m_long_strings = uint8_t(longStrings);
    kxerror e;
    ft12_io w;
    kx_four_values four;
    four.values[0] = 1, four.values[1] = -2, four.values[2] = 3, four.values[3] = 400;
    kx_real_flag_values flagged;
    flagged.lead = 1.5, flagged.value = 7, flagged.flag = 1, flagged.first = -2.25, flagged.second = 8;
    kx_values_text_real named;
    named.first = 5, named.second = 6, named.text = TXString("Gate"), named.real = 0.75;
    kx_transfer(four, t, w, TXString(), e);
    kx_transfer(flagged, t, w, TXString(), e);
    kx_transfer(named, t, w, TXString(), e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(w.counter(ft12_io::cF64), 3 + 1);

    ft12_io r;
    r.set_read_mode();
    kx_four_values four2;
    kx_real_flag_values flagged2;
    kx_values_text_real named2;
    // Read back through the forms without a key.
    kx_transfer(four2, t, r, e);
    kx_transfer(flagged2, t, r, e);
    kx_transfer(named2, t, r, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(four2.values[i], four.values[i]) << i;
    EXPECT_DOUBLE_EQ(flagged2.lead, 1.5);
    EXPECT_EQ(flagged2.value, 7);
    EXPECT_EQ(flagged2.flag, 1);
    EXPECT_DOUBLE_EQ(flagged2.first, -2.25);
    EXPECT_DOUBLE_EQ(flagged2.second, 8);
    EXPECT_EQ(named2.first, 5);
    EXPECT_EQ(named2.second, 6);
    EXPECT_EQ(Utf8(named2.text), "Gate") << longStrings;
    EXPECT_DOUBLE_EQ(named2.real, 0.75);
    for (int c = 0; c < ft12_io::cCount; ++c) EXPECT_EQ(r.counter(c), w.counter(c)) << c;
    if (!longStrings) {
      // The older form is the text as one length-prefixed string, read back
      // slot by slot: the seven 16-bit values, the flag, then the string.
      ft12_io raw;
      raw.set_read_mode();
      int16_t skip16 = 0;
      uint8_t flag = 0;
      double skip64 = 0;
      for (int i = 0; i < 5; ++i) raw.transfer_si16(skip16, t, TXString(), e);
      raw.transfer_boolean(flag, t, TXString(), e);
      for (int i = 0; i < 2; ++i) raw.transfer_si16(skip16, t, TXString(), e);
      for (int i = 0; i < 3; ++i) raw.transfer_f64(skip64, t, TXString(), e);
      unsigned char ps[256] = {0};
      raw.transfer_cs_slot(ps, t, TXString(), e);
      ASSERT_TRUE(e.is_ok()) << Describe(e);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(ps + 1), ps[0]), "Gate");
    }
  }
}

TEST_F(KXObjAttr14Test, OlderTablesHoldOlderForms) {
  // Format 45: one opacity percent for both halves, the pen then following
  // the class as the fill does.
  ft12 t;
  t.m_version = 45;
  t.set_format_from_version();
  kxerror e;
  ft12_io w;
  int32_t flags = kx_opacity::kUsed | kx_opacity::kFillByClass;
  int16_t percent = 120;
  w.transfer_si32(flags, t, TXString(), e);
  w.transfer_si16(percent, t, TXString(), e);
  ft12_io r;
  r.set_read_mode();
  kx_opacity o;
  kx_transfer(o, t, r, TXString(), e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(o.get_pen(), 100);
  EXPECT_EQ(o.get_fill(), 100);
  EXPECT_TRUE(o.is_pen_by_class());

  // Format 39: a line keeps a legacy style number and no name.
  ft12 old;
  old.m_version = 39;
  old.set_format_from_version();
  ASSERT_TRUE(old.m_no_linienkram);
  linienkram14 l;
  l.init_used();
  l.set_index(4);
  ft12_io w2;
  kx_transfer(l, old, w2, TXString(), e);
  EXPECT_EQ(w2.counter(ft12_io::cSI16), 3);
  EXPECT_EQ(w2.counter(ft12_io::cCS), 0);
  ft12 now;
  ft12_io w3;
  kx_transfer(l, now, w3, TXString(), e);
  EXPECT_EQ(w3.counter(ft12_io::cSI16), 2);  // LD, LDM: the name is one length-prefixed string
  EXPECT_EQ(w3.counter(ft12_io::cCS), 1);
  EXPECT_EQ(w3.counter(ft12_io::cSI32), 4);  // type flags, index, flags, reference
}

// What passes the cursor is brought up to the table's bookkeeping: a
// thickness read is renumbered once, a general attribute set's line too; a
// class name is no stored resource name; a line type that is not in use
// writes no reference; an older table's fill name is one short string.
TEST_F(KXObjAttr14Test, AttributesThatPassTheCursorGoThroughTheTablesBookkeeping) {
  ldkram14 thickness;
  thickness.set_used(true);
  thickness.LD = 2;
  thickness.set_converted(false);
  attrkram14 set;
  set.init_used_full_line();
  set.linie.set_ld(3);
  set.linie.set_converted(false);
  ft12 t;
  kxerror e;
  ft12_io w;
  thickness.transfer(t, w, e);
  set.transfer10(t, w, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ft12_io r;
  r.set_read_mode();
  ldkram14 tb;
  attrkram14 sb;
  tb.transfer(t, r, e);
  sb.transfer10(t, r, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(tb.LD, 4);
  EXPECT_TRUE(tb.is_converted());
  EXPECT_EQ(sb.linie.get_ld(), 5);
  EXPECT_TRUE(sb.linie.is_converted());
  // Read again from the same table: renumbered once, not twice.
  ft12_io r2;
  r2.set_read_mode();
  tb.transfer(t, r2, e);
  EXPECT_EQ(tb.LD, 4);

  host.Doc().NewClass(u"Rails");
  klassenkram14 k;
  k.set_class_name(TXString("Rails"));
  ft12 c;
  c.prepare_for_tag_write(nullptr);
  ft12_io wc;
  k.transfer(c, wc, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(c.stored_names().empty());
  EXPECT_EQ(c.m_has_named_resources, 0);

  const double seq[] = {0.2, 0.05};
  const int32_t dashes = -gSDK->GetDashLineType(seq, 2, 1);
  ASSERT_GT(dashes, 0);
  linienkram14 unused;
  unused.init();
  unused.set_index(dashes);
  ASSERT_FALSE(unused.is_used());
  ASSERT_FALSE(unused.get_name().IsEmpty());
  ft12 l;
  ft12_io wl;
  unused.transfer(l, wl, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  int32_t reference = 0;
  ASSERT_TRUE(l.get_long(wl.counter(ft12_io::cSI32) - 1, reference));
  EXPECT_EQ(reference, -1);

  const int32_t cross = int32_t(host.Doc().NewResource(66, u"Cross").id);
  musterkram14 fill;
  fill.set_used(true);
  fill.schraffurname = TXString("Cross");
  fill.set_kind(musterkram14::kHatch);
  fill.muster = -cross;
  int32_t si16[2] = {0, 0};
  for (int32_t version : {46, 47}) {
    ft12 p;
    p.m_version = version;
    p.set_format_from_version();
    ft12_io wp;
    fill.transfer(p, wp, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    si16[version - 46] = wp.counter(ft12_io::cSI16);
    ft12_io rp;
    rp.set_read_mode();
    musterkram14 fb;
    fb.transfer(p, rp, e);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(Utf8(fb.schraffurname), "Cross") << version;
  }
  EXPECT_EQ(si16[0], si16[1] - 1);  // no piece count for the name
}

TEST_F(KXObjAttr14Test, RecordArraysAsAttributeClasses) {
  host.Doc().NewClass(u"Rails");
  ft12 t;
  klassenkram14 k;
  k.set_class_name(TXString("Rails"));
  ASSERT_TRUE(t.set_kk9(0, k));  // a dynamic table grows by its step
  EXPECT_EQ(t.array(ft12::kKk9).capacity, 10);
  klassenkram14 back;
  ASSERT_TRUE(t.get_kk9(0, back));
  EXPECT_EQ(Utf8(back.get_name()), "Rails");
  klassenkram14 outside;
  outside.set_class_name(TXString("Rails"));
  EXPECT_FALSE(t.get_kk9(10, outside));
  EXPECT_TRUE(outside.get_name().IsEmpty());  // the class default
  t.m_dynamic = 0;
  EXPECT_FALSE(t.set_kk9(10, k));
  EXPECT_EQ(t.array(ft12::kKk9).capacity, 10);

  linienkram14 l;
  l.init_used();
  l.set_ld(2);
  l.set_converted(false);
  ft12 u;
  ASSERT_TRUE(u.set_linienkram(3, l));
  linienkram14 lb;
  ASSERT_TRUE(u.get_linienkram(3, lb));
  EXPECT_EQ(lb.get_ld(), 4);  // renumbered once on export
  EXPECT_TRUE(lb.is_converted());
  EXPECT_EQ(l.get_ld(), 2);   // the setter works on a copy

  farbkram14 f;
  f.init_pen();
  f.FC = Index(65535, 0, 0);
  ASSERT_TRUE(u.set_farbkram(0, f));
  farbkram14 fb;
  ASSERT_TRUE(u.get_farbkram(0, fb));
  EXPECT_TRUE(fb.equals(&f));

  Hatch(u"Net");
  musterkram14 m;
  m.set_used(true);
  m.set_kind(musterkram14::kHatch);
  m.set_name(TXString("Gone"));
  ASSERT_TRUE(u.set_musterkram(0, m));
  musterkram14 mb;
  ASSERT_TRUE(u.get_musterkram(0, mb));
  EXPECT_EQ(mb.fuellart, 4);  // a resource the document lacks: plain
  u.resolve_pattern_attributes(cb());
  ASSERT_TRUE(u.get_musterkram(0, mb));
  EXPECT_TRUE(mb.tile_allowed());

  // General sets in both record forms: the older one keeps the thickness
  // alone.
  attrkram14 set;
  set.linie.set_ld(-9876), set.linie.set_ldm(44);
  set.linie.set_index(0);
  set.reserve[1] = 9;
  ASSERT_TRUE(u.set_attrkram10(0, set));
  ASSERT_TRUE(u.set_attrkram9(0, set));
  attrkram14 s10, s9;
  ASSERT_TRUE(u.get_attrkram10(0, s10));
  ASSERT_TRUE(u.get_attrkram9(0, s9));
  EXPECT_TRUE(s10.has_full_line());
  EXPECT_EQ(s10.reserve[1], 9);
  EXPECT_FALSE(s9.has_full_line());
  EXPECT_EQ(s9.linie.get_ldm(), 44);
  EXPECT_FALSE(u.get_attrkram9(10, s9));
  EXPECT_TRUE(s9.has_full_line());  // the class default
}

// ------------------------------------------------------------ arrowheads
TEST_F(KXObjAttr14Test, ArrowheadRecordsAndNormalisation) {
  const struct {
    int16_t code;
    int32_t art;
  } kinds[] = {{3, 2}, {4, 258}, {1, 256}, {2, 1280}, {9, 0}};
  for (auto k : kinds) {
    pfeilartkram r;
    r.init();
    r.Art = k.code, r.Check = 1;
    pfeilartkram14 a;
    a.from_record(&r);
    EXPECT_EQ(a.art, k.art) << k.code;
    pfeilartkram back;
    a.to_record(&back);
    EXPECT_EQ(back.Art, k.code == 9 ? 0 : k.code);
  }
  pfeilgroessekram g;
  g.init();
  g.size_mm = 0, g.size_units = 8192, g.Check = 1;
  pfeilgroessekram14 size;
  size.from_record(&g);
  EXPECT_DOUBLE_EQ(size.groesse, 0.5);
  pfeilgroessekram out;
  size.to_record(&out);
  EXPECT_DOUBLE_EQ(out.size_mm, 12.7);
  EXPECT_EQ(out.size_units, -1);
  size.set_groesse_mm(0.0000005);
  EXPECT_EQ(size.groesse, 0);

  pfeilartkram14 shape3;
  shape3.set_art_normalised(3 | 128);
  EXPECT_EQ(shape3.art, 3 | 256);

  const struct {
    int32_t art;
    double angle, want;
  } angles[] = {{3, 30, 45}, {0, 30, 30}, {0, 2, 15}, {6, 89, 45}, {2, 1, 1}};
  for (auto c : angles) {
    pfeilkram14 p;
    p.art_teil.art = c.art;
    p.winkel = c.angle;
    p.make_plausible();
    EXPECT_EQ(p.winkel, c.want) << c.art << "/" << c.angle;
  }
  pfeilkram14 p;
  p.art_teil.art = 2;
  p.make_plausible();
  EXPECT_DOUBLE_EQ(p.groesse_teil.groesse, 0.125);
  EXPECT_DOUBLE_EQ(p.breite, 0.125);

  // The record keeps the angle and loses width, basis and thickness.
  pfeilkram14 w;
  w.set_checked(true);
  w.art_teil.art = 258;
  w.groesse_teil.groesse = 0.2;
  w.winkel = 30, w.breite = 0.3, w.dicke = 1.5, w.dicken_basis = 2;
  w.set_shown(true);
  pfeilkram rec;
  w.to_record(&rec);
  pfeilkram14 r;
  r.from_record(&rec);
  EXPECT_EQ(r.art_teil.art, 258);
  EXPECT_DOUBLE_EQ(r.winkel, 30);  // shape 2 keeps its angle
  EXPECT_TRUE(r.is_shown());
  EXPECT_EQ(r.dicke, 0);
}

// The stored arrowhead records read and write the host's arrowheads
// themselves: only while ticked, the class's state when they follow it, the
// shown flags as the object has them or as the caller gives them.
TEST_F(KXObjAttr14Test, ArrowheadRecordsReadAndApplyTheHostsArrowheads) {
  struct Arrows {
    int16_t style = 0, size = 0, value3 = 0;
    bool first = false, second = false;
  };
  auto get = [&](KDObjectHandle h) {
    Arrows a;
    JD_GetArrowHeads(cb(), h, &a.style, &a.size, &a.value3, &a.first, &a.second);
    return a;
  };
  const ObjectId line = New(ydhost::kLineNode);
  JD_SetArrowHeads(cb(), H(line), 7, 100, 30, true, false);

  pfeilartkram type;
  type.init();
  type.read(cb(), H(line));
  EXPECT_EQ(type.Art, 7);
  EXPECT_EQ(type.UC, 0);
  pfeilgroessekram size;
  size.init();
  size.read(cb(), H(line));  // not ticked: nothing read
  EXPECT_EQ(size.size_units, 0);
  size.Check = 1;
  size.read(cb(), H(line));
  EXPECT_EQ(size.size_units, 100);
  EXPECT_DOUBLE_EQ(size.mm(), kx_arrow_units_to_mm(100));
  // The distance between two host sizes, either way round.
  EXPECT_DOUBLE_EQ(kx_arrow_units_to_mm(int16_t(30), int16_t(130)), kx_arrow_units_to_mm(100));
  EXPECT_DOUBLE_EQ(kx_arrow_units_to_mm(int16_t(-32767), int16_t(32767)), 2 * 2 * 25.4);

  type.Art = 9;
  type.Check = 0;
  type.apply(cb(), H(line));
  EXPECT_EQ(get(H(line)).style, 7);
  type.Check = 1;
  type.apply(cb(), H(line));
  Arrows a = get(H(line));
  EXPECT_EQ(a.style, 9);
  EXPECT_EQ(a.size, 100);
  EXPECT_EQ(a.value3, 30);
  EXPECT_TRUE(a.first);
  EXPECT_FALSE(a.second);
  type.Art = 4;
  type.apply_with_flags(cb(), false, true, H(line));
  a = get(H(line));
  EXPECT_EQ(a.style, 4);
  EXPECT_FALSE(a.first);
  EXPECT_TRUE(a.second);

  // A size not yet computable writes nothing; millimetres give the units.
  size.size_units = -1, size.size_mm = -1;
  size.apply(cb(), H(line));
  EXPECT_EQ(get(H(line)).size, 100);
  size.size_mm = 10;
  size.apply_with_flags(cb(), true, true, H(line));
  a = get(H(line));
  EXPECT_EQ(a.size, 6450);
  EXPECT_EQ(a.style, 4);
  EXPECT_TRUE(a.first && a.second);

  // Following the class: the values as read, then the class's state.
  type.UC = 1;
  type.apply(cb(), H(line));
  EXPECT_TRUE(JD_GetArrowHeadsByClass(cb(), H(line)));
  pfeilartkram byClass;
  byClass.init();
  byClass.read(cb(), H(line));
  EXPECT_EQ(byClass.UC, 1);
  // The same for the document defaults, through the numbered routines.
  const auto wide = [&] {
    return host.Log().Count("ISDK::GetDefaultArrowHeadsByClass") + host.Log().Count("ISDK::SetDefaultArrowHeadsByClass");
  };
  const size_t asked = wide(), set = host.Log().Count("JD_SetDefaultArrowHeadsByClass"),
               read = host.Log().Count("JD_GetDefaultArrowHeadsByClass");
  type.apply(cb(), nullptr);
  EXPECT_EQ(host.Log().Count("JD_SetDefaultArrowHeadsByClass"), set + 1);
  pfeilartkram defaults;
  defaults.init();
  defaults.read(cb(), nullptr);
  EXPECT_EQ(defaults.UC, 1);
  EXPECT_GT(host.Log().Count("JD_GetDefaultArrowHeadsByClass"), read);
  EXPECT_EQ(wide(), asked);

  // Parametric objects are left alone; a tree gets members and container.
  const ObjectId pio = New(ydhost::kParametricNode);
  JD_SetArrowHeads(cb(), H(pio), 3, 3, 3, false, false);
  const ObjectId group = New(ydhost::kGroupNode);
  const ObjectId inner1 = New(ydhost::kLineNode, group), inner2 = New(ydhost::kLineNode, group);
  pfeilartkram own;
  own.init();
  own.Check = 1, own.Art = 12;
  own.apply(cb(), H(pio));
  EXPECT_EQ(get(H(pio)).style, 3);
  own.apply_tree(cb(), H(group));
  EXPECT_EQ(get(H(inner1)).style, 12);
  EXPECT_EQ(get(H(inner2)).style, 12);
  EXPECT_EQ(get(H(group)).style, 12);
  pfeilgroessekram big;
  big.init();
  big.Check = 1, big.size_units = -1, big.size_mm = 110;
  big.apply_tree(cb(), H(group));
  EXPECT_EQ(get(H(inner2)).size, 32767);

  // The whole record: the third value and the shown flags go with it; an
  // object's flags only count when its kind carries arrowheads.
  KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{1200, 300, 800, 700}, 0, 90);
  JD_SetArrowHeads(cb(), arc, 2, 50, 15, true, true);
  JD_SetArrowHeads(cb(), H(line), 2, 50, 15, true, true);
  for (const auto& c : {std::pair{"arc", arc}, std::pair{"line", H(line)}}) {
    SCOPED_TRACE(c.first);
    pfeilkram whole;
    whole.init();
    whole.type.Check = 1, whole.size.Check = 1;
    whole.read(cb(), c.second);
    EXPECT_EQ(whole.type.Art, 2);
    EXPECT_EQ(whole.host_size(), 50);
    EXPECT_DOUBLE_EQ(whole.value3, 15.0);
    const bool carries = c.second == arc;
    EXPECT_EQ(whole.shown1, carries ? 1 : 0);
    EXPECT_EQ(whole.shown2, carries ? 1 : 0);
  }
  pfeilkram whole;
  whole.init();
  whole.type.Check = 1, whole.type.Art = 6;
  whole.value3 = 44.5, whole.shown1 = 0, whole.shown2 = 1;
  whole.apply(cb(), arc);
  a = get(arc);
  EXPECT_EQ(a.style, 6);
  EXPECT_EQ(a.size, 50);  // the size part is not ticked
  EXPECT_EQ(a.value3, 45);
  EXPECT_FALSE(a.first);
  EXPECT_TRUE(a.second);
  whole.apply_tree(cb(), H(group));
  EXPECT_EQ(get(H(inner1)).style, 6);
  EXPECT_EQ(get(H(inner1)).value3, 45);
}

TEST_F(KXObjAttr14Test, ArrowheadRecordsCompareAndCopy) {
  auto type = [](int16_t check, int16_t uc, int16_t ec, int16_t art) {
    pfeilartkram r;
    r.init();
    r.Check = check, r.UC = uc, r.EC = ec, r.Art = art;
    return r;
  };
  const struct {
    const char* name;
    pfeilartkram a, b;
    bool equal;
  } types[] = {
      {"both unticked", type(0, 0, 1, 1), type(0, 1, 0, 2), true},
      {"one ticked", type(1, 0, 1, 1), type(0, 0, 1, 1), false},
      {"by class differs", type(1, 1, 1, 1), type(1, 0, 1, 1), false},
      {"both by class", type(1, 1, 1, 1), type(2, 1, 3, 2), true},
      {"same style", type(1, 0, 1, 5), type(1, 0, 1, 5), true},
      {"other style", type(1, 0, 1, 5), type(1, 0, 1, 6), false},
      {"by class not offered", type(1, 1, 0, 5), type(1, 1, 0, 6), false},
  };
  for (const auto& c : types) EXPECT_EQ(c.a.equal(c.b), c.equal) << c.name;

  pfeilgroessekram g1, g2;
  g1.init(), g2.init();
  g1.Check = g2.Check = 1;
  g1.size_units = g2.size_units = 40;
  g1.size_mm = 1.0, g2.size_mm = 1.0 + 1e-12;
  EXPECT_TRUE(g1.equal(g2));
  g2.size_mm = 1.001;
  EXPECT_FALSE(g1.equal(g2));
  g2.size_mm = 1.0, g2.size_units = 41;
  EXPECT_FALSE(g1.equal(g2));
  g1.size_mm = 25.4;
  EXPECT_EQ(g1.points(), 72);

  // Unticked parts: only the shown flags and the third values count.
  pfeilkram k1, k2;
  k1.init(), k2.init();
  k1.type.Art = 3, k2.size.size_units = 99;
  EXPECT_TRUE(k1.equal(k2));
  k2.shown2 = 5;
  EXPECT_FALSE(k1.equal(k2));
  k1.shown2 = 1;
  EXPECT_TRUE(k1.equal(k2));
  k2.value3 = 46;
  EXPECT_FALSE(k1.equal(k2));
  k2.value3 = 45, k1.type.Check = 1;
  EXPECT_FALSE(k1.equal(k2));

  pfeilkram copy;
  std::memset(&copy, 0x5A, sizeof copy);
  k1.reserved[3] = 77, k1.type.reserved[1] = 66;
  k1.copy_to(&copy);
  EXPECT_EQ(std::memcmp(&copy, &k1, sizeof copy), 0);
  k1.copy_to(nullptr);
}

// A new line of the class shows the arrowheads the class gives; the active
// class and the record's by-class switch stay as they were.
TEST_F(KXObjAttr14Test, ArrowheadTypeOfAClassComesFromALineDrawnInIt) {
  host.Doc().NewClass(u"Rails");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails");
  const int32_t active = JD_GetActiveClass(cb());
  JD_SetArrowHeads(cb(), nullptr, 5, 20, 45, false, false);
  auto objects = [&] {
    int n = 0;
    for (KDObjectHandle m = kx_first_member(JD_GetActiveLayer(cb())); m; m = kx_next_object(m)) ++n;
    return n;
  };
  const int before = objects();
  for (int32_t klass : {rails, int32_t(-3), int32_t(99999)}) {
    SCOPED_TRACE(klass);
    pfeilartkram r;
    r.init();
    r.UC = 1;
    r.read_from_class(cb(), klass);
    EXPECT_EQ(r.Art, 5);
    EXPECT_EQ(r.UC, 1);
    EXPECT_EQ(JD_GetActiveClass(cb()), active);
    EXPECT_EQ(objects(), before);
  }
}

// The arrowhead size of a class comes from the class's own settings, in
// host units and millimetres; the by-class switch stays.
TEST_F(KXObjAttr14Test, ArrowheadSizeOfAClassComesFromTheClass) {
  host.Doc().NewClass(u"Rails");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails");
  host.Doc().Change(host.Doc().ClassAt(rails)->id).classData->attrs.arrows.size = 36;
  pfeilgroessekram g;
  g.init();
  g.UC = 1;
  g.read_from_class(cb(), rails);
  EXPECT_EQ(g.size_units, 36);
  EXPECT_DOUBLE_EQ(g.size_mm, kx_arrow_units_to_mm(36));
  EXPECT_EQ(g.UC, 1);
  // The class's three arrowhead values are one setting with the host's
  // routine pair for them: what is written there is what the size reads.
  JD_Routine414(cb(), rails, 3, 6450, 2);
  int16_t style = 0, size = 0, third = 0;
  JD_GetClassArrowHeads(cb(), rails, &style, &size, &third);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(third, 2);
  g.read_from_class(cb(), rails);
  EXPECT_EQ(g.size_units, 6450);
  EXPECT_NEAR(g.size_mm, 10.0, 1e-3);
}

// A marker pop-up in a dialog: its own values when not by class, only the
// by-class state otherwise; numbers below 1 touch nothing.
TEST_F(KXObjAttr14Test, ArrowheadsThroughAMarkerPopup) {
  const int32_t d = JD_CreateLayoutDialog(cb(), TXString("Markers"), true, TXString("OK"), TXString("Cancel"));
  JD_CreateControl(cb(), d, 5, 8, TXString(), nullptr);
  SMarkerStyle m{};
  auto readControl = [&] {
    JD_GetMarkerChoice(cb(), d, 5, &m.style, &m.angle, &m.size, &m.width, &m.thicknessBasis, &m.thickness);
  };

  pfeilkram14 w;
  w.art_teil.art = 258;
  w.winkel = 30.6, w.groesse_teil.groesse = 0.25, w.breite = 0.125, w.dicken_basis = 2, w.dicke = 1.5;
  const size_t sets = host.Log().Count("ISDK::SetMarkerPopupValue"),
               gets = host.Log().Count("ISDK::GetMarkerPopupValue");
  w.write_to_control(cb(), d, 5);
  // The values go through the wide interface's marker pop-up operations.
  EXPECT_EQ(host.Log().Count("ISDK::SetMarkerPopupValue"), sets + 1);
  readControl();
  EXPECT_FALSE(gSDK->GetAttributeByClass(d, 5));
  EXPECT_EQ(m.style, 258);
  EXPECT_EQ(m.angle, 31);  // rounded
  EXPECT_DOUBLE_EQ(m.size, 0.25);
  EXPECT_DOUBLE_EQ(m.width, 0.125);
  EXPECT_EQ(m.thicknessBasis, 2);
  EXPECT_DOUBLE_EQ(m.thickness, 1.5);

  pfeilkram14 r;
  r.set_by_class(true);
  r.read_from_control(cb(), d, 5);
  EXPECT_EQ(host.Log().Count("ISDK::GetMarkerPopupValue"), gets + 1);
  EXPECT_FALSE(r.art_teil.by_class());
  EXPECT_FALSE(r.groesse_teil.by_class());
  EXPECT_EQ(r.art_teil.art, 258);
  EXPECT_DOUBLE_EQ(r.winkel, 31);
  EXPECT_DOUBLE_EQ(r.groesse_teil.groesse, 0.25);
  EXPECT_DOUBLE_EQ(r.dicke, 1.5);

  // By class: the state goes to the control, the values stay the control's.
  pfeilkram14 c = w;
  c.set_by_class(true);
  c.art_teil.art = 2, c.winkel = 10;
  c.write_to_control(cb(), d, 5);
  EXPECT_TRUE(gSDK->GetAttributeByClass(d, 5));
  readControl();
  EXPECT_EQ(m.style, 258);
  EXPECT_EQ(m.angle, 31);
  pfeilkram14 rc;
  rc.art_teil.art = 3;
  rc.read_from_control(cb(), d, 5);
  EXPECT_TRUE(rc.art_teil.by_class());
  EXPECT_TRUE(rc.groesse_teil.by_class());
  EXPECT_EQ(rc.art_teil.art, 3);  // values not read
  EXPECT_DOUBLE_EQ(rc.winkel, 45);

  // Numbers below 1: nothing read or written.
  for (auto [dialog, control] : {std::pair{0, 5}, std::pair{d, 0}}) {
    pfeilkram14 g;
    g.read_from_control(cb(), dialog, control);
    EXPECT_FALSE(g.by_class()) << dialog << "/" << control;
    EXPECT_DOUBLE_EQ(g.winkel, 45);
    w.write_to_control(cb(), dialog, control);
  }
  EXPECT_TRUE(gSDK->GetAttributeByClass(d, 5));
  readControl();
  EXPECT_EQ(m.angle, 31);
}

// The type and the size alone: each reads and writes only its own value of
// a marker, from and to objects, classes, trees and the document defaults.
TEST_F(KXObjAttr14Test, ArrowheadTypeAndSizeAloneTouchOnlyTheirValue) {
  auto marker = [&](KDObjectHandle h, bool start) {
    SMarkerStyle m{};
    bool shown = false;
    start ? JD_GetObjBeginningMarker(cb(), h, &m, &shown) : JD_GetObjEndMarker(cb(), h, &m, &shown);
    return std::make_pair(m, shown);
  };
  const ObjectId line = New(2);
  SMarkerStyle first{};
  first.style = 3, first.angle = 20, first.size = 0.25;
  JD_SetObjBeginningMarker(cb(), H(line), first, false);
  JD_SetObjEndMarker(cb(), H(line), first, false);

  pfeilartkram14 type;
  type.read_start(cb(), H(line));
  EXPECT_EQ(type.art, 0);  // not in use: nothing read
  type.is_checked(true);
  type.read_start(cb(), H(line));
  EXPECT_EQ(type.art, 3);
  pfeilgroessekram14 size;
  size.is_checked(true);
  size.read_end(cb(), H(line));
  EXPECT_DOUBLE_EQ(size.groesse, 0.25);

  // Writing the type leaves the size and angle, and shows the marker.
  type.art = 258;
  type.apply_end(cb(), H(line));
  auto [end, endShown] = marker(H(line), false);
  EXPECT_EQ(end.style, 258);
  EXPECT_DOUBLE_EQ(end.size, 0.25);
  EXPECT_EQ(end.angle, 20);
  EXPECT_TRUE(endShown);
  EXPECT_EQ(marker(H(line), true).first.style, 3);  // the other end untouched
  size.groesse = 0.5;
  size.apply_start(cb(), H(line));
  EXPECT_DOUBLE_EQ(marker(H(line), true).first.size, 0.5);
  EXPECT_EQ(marker(H(line), true).first.style, 3);

  // By class: the arrowheads follow the class.
  type.by_class(true);
  type.art = 2;
  type.apply_start(cb(), H(line));
  EXPECT_TRUE(JD_GetArrowHeadsByClass(cb(), H(line)));
  pfeilartkram14 reread;
  reread.is_checked(true);
  reread.read_start(cb(), H(line));
  EXPECT_TRUE(reread.by_class());

  // From a class the by-class switch is cleared; an invalid class index
  // reads the active class.
  host.Doc().NewClass(u"Rails");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails");
  SMarkerStyle railsMarker{};
  railsMarker.style = 259, railsMarker.size = 0.4;
  JD_SetClassEndMarker(cb(), rails, railsMarker);
  reread.read_end_from_class(cb(), rails);
  EXPECT_EQ(reread.art, 259);
  EXPECT_FALSE(reread.by_class());
  JD_SetActiveClass(cb(), rails);
  pfeilgroessekram14 fromActive;
  fromActive.is_checked(true);
  fromActive.read_end_from_class(cb(), -5);
  EXPECT_DOUBLE_EQ(fromActive.groesse, 0.4);
  // The whole arrowhead takes the class's marker values; whether it is
  // shown stays as it was.
  for (const bool shown : {true, false}) {
    pfeilkram14 whole;
    whole.set_checked(true);
    whole.set_shown(shown);
    whole.read_end_from_class(cb(), rails);
    EXPECT_EQ(whole.is_shown(), shown);
    EXPECT_DOUBLE_EQ(whole.get_groesse(), 0.4);
  }

  // Trees: members and container, parametric objects left alone.
  const ObjectId group = New(11), inner = New(2, group), part = New(86, group);
  JD_SetObjBeginningMarker(cb(), H(part), first, false);
  pfeilgroessekram14 big;
  big.is_checked(true);
  big.groesse = 0.75;
  big.apply_start_to_tree(cb(), H(group));
  EXPECT_DOUBLE_EQ(marker(H(inner), true).first.size, 0.75);
  EXPECT_DOUBLE_EQ(marker(H(part), true).first.size, 0.25);

  // The document defaults.
  pfeilartkram14 defaults;
  defaults.is_checked(true);
  defaults.art = 260;
  defaults.apply_end_default(cb());
  pfeilartkram14 back;
  back.is_checked(true);
  back.read_end_default(cb());
  EXPECT_EQ(back.art, 260);

  char text[200];
  back.dump(text, sizeof text);
  EXPECT_STREQ(text, "Art = 260, Checked = 1, EC = 1, UC = 0");
  big.dump(text, sizeof text);
  EXPECT_EQ(std::string(text).rfind("Groesse[mm, Inch] = [19.04999999", 0), 0u) << text;
  EXPECT_NE(std::string(text).find(", 0.7500000000000000000000000]"), std::string::npos) << text;
  EXPECT_NE(std::string(text).find("Checked = 1, EC = 1, UC = 0"), std::string::npos) << text;
  back.by_class(true);
  back.reset_flags();
  EXPECT_EQ(back.flags, pfeilartkram14::kClassPossible);
  EXPECT_EQ(back.art, 260);
}

// Leaving "by class" reads the marker of the class the context gives for
// the attribute: the reference object's class in as-object mode.
TEST_F(KXObjAttr14Test, ArrowheadsLeavingByClassReadTheClassTheContextGives) {
  host.Doc().NewClass(u"Rails");
  host.Doc().NewClass(u"Posts");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails"), posts = host.Doc().ClassIndexOf(u"Posts");
  SMarkerStyle railsMarker{}, postsMarker{};
  railsMarker.style = 3, railsMarker.angle = 45, railsMarker.size = 0.2;
  postsMarker.style = 258, postsMarker.angle = 30, postsMarker.size = 0.3;
  JD_SetClassBeginningMarker(cb(), rails, railsMarker);
  JD_SetClassEndMarker(cb(), rails, railsMarker);
  JD_SetClassBeginningMarker(cb(), posts, postsMarker);
  JD_SetClassEndMarker(cb(), posts, postsMarker);
  klassenkram14 asObject;
  asObject.init();
  asObject.set_class_name(TXString("Rails"));
  asObject.set_flags(asObject.flags() | klassenkram14::kAsObjectOffered | klassenkram14::kAsObjectChosen);
  kx_class_context context;
  context.init(cb());
  context.has_object_class = 1;
  context.object_class = posts;
  struct Case {
    const char* what;
    const kx_class_context* context;
    bool on;
    int32_t art;  // read, or the marker's own 1
    bool byClass;
  } cases[] = {
      {"as object: the reference object's class", &context, false, 258, false},
      {"no context: nothing read", nullptr, false, 1, false},
      {"switched on: only the bits", &context, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool start : {true, false}) {
      pfeilkram14 p;
      p.set_checked(true);
      p.set_class_possible(true);
      p.set_by_class(!c.on);
      p.art_teil.art = 1;
      if (start)
        p.set_start_by_class_from(cb(), &asObject, c.context, c.on);
      else
        p.set_end_by_class_from(cb(), &asObject, c.context, c.on);
      EXPECT_EQ(p.get_art(), c.art);
      EXPECT_EQ(p.art_teil.by_class(), c.byClass);
      EXPECT_EQ(p.groesse_teil.by_class(), c.byClass);
    }
  }
}

// The options of the markers' equality decide whether the shown switches
// count; without them they do.
TEST_F(KXObjAttr14Test, ArrowheadEqualityComparesTheShownSwitchUnlessTheOptionsSayNot) {
  pfeilkram14 a, b;
  a.set_checked(true), b.set_checked(true);
  a.set_art(258), b.set_art(258);
  a.set_shown(true);
  const pfeilkram14_compare_options ignore{false}, compare{true};
  using Eq = bool (pfeilkram14::*)(const pfeilkram14&, const pfeilkram14_compare_options*) const;
  for (Eq eq : {Eq(&pfeilkram14::is_equal), Eq(&pfeilkram14::is_equal_type), Eq(&pfeilkram14::is_equal_size)}) {
    EXPECT_FALSE((a.*eq)(b, nullptr));
    EXPECT_FALSE((a.*eq)(b, &compare));
    EXPECT_TRUE((a.*eq)(b, &ignore));
  }
  // The values still count without the switches.
  b.winkel = 20;
  b.groesse_teil.groesse = 0.5;
  b.set_art(3);
  EXPECT_FALSE(a.is_equal(b, &ignore));
  EXPECT_FALSE(a.is_equal_type(b, &ignore));
  EXPECT_FALSE(a.is_equal_size(b, &ignore));
}

TEST_F(KXObjAttr14Test, ArrowheadsApplyAndPairsCompareCrosswise) {
  const ObjectId line = New(ydhost::kLineNode);
  pfeilkram14 p;
  p.set_checked(true);
  p.set_art(258);
  p.groesse_teil.groesse = 0.25;
  p.winkel = 20;
  p.set_shown(true);
  p.apply_start(cb(), H(line));
  pfeilkram14 r;
  r.set_checked(true);
  r.read_start(cb(), H(line));
  EXPECT_EQ(r.art_teil.art, 258);
  EXPECT_DOUBLE_EQ(r.groesse_teil.groesse, 0.25);
  EXPECT_EQ(r.winkel, 20);
  EXPECT_TRUE(r.is_shown());

  // By class: the style word stays, the arrowheads follow the class.
  pfeilkram14 cls = p;
  cls.set_by_class(true);
  cls.set_art(2);
  cls.apply_start(cb(), H(line));
  EXPECT_TRUE(JD_GetArrowHeadsByClass(cb(), H(line)));
  r.read_start(cb(), H(line));
  EXPECT_TRUE(r.by_class());

  pfeilkram14_paar a, b;
  EXPECT_TRUE(a.anfang.is_equal(a.ende));
  EXPECT_TRUE(a.anfang.is_checked() && a.anfang.class_possible());
  a.anfang.set_art(2);
  b.ende.set_art(2);
  EXPECT_TRUE(a.is_equal(&b));
  b.ende.set_art(3);
  EXPECT_FALSE(a.is_equal(&b));
  EXPECT_FALSE(a.is_equal(nullptr));
}

// ----------------------------------------------------- sketch style, table
TEST_F(KXObjAttr14Test, SketchStylesAndTheThicknessTable) {
  kxsketchstyle14 s;
  s.set_from_index(cb(), -2);
  EXPECT_EQ(s.get_index(cb()), -2);
  s.set_from_index(cb(), 0);
  EXPECT_EQ(s.get_index(cb()), 0);
  TXString t;
  s.get_display_text(cb(), t);
  EXPECT_EQ(Utf8(t), "document sketch style");
  ydhost::Object& style = host.Doc().NewResource(125, u"Pencil");
  s.set_from_index(cb(), int32_t(style.id));
  EXPECT_EQ(Utf8(s.name), "Pencil");
  EXPECT_EQ(s.get_index(cb()), int32_t(style.id));
  s.set_from_index(cb(), 99999);  // no resource there: no sketch style
  EXPECT_EQ(s.get_index(cb()), -2);

  s.set_from_index(cb(), int32_t(style.id));
  const ObjectId pio = New(86), rect = New(ydhost::kBoxNode);
  EXPECT_FALSE(s.apply_to_object(cb(), H(pio)));
  kx_walk_params with;
  with.include_parametric = 1;
  EXPECT_TRUE(s.apply_to_object(cb(), H(pio), &with));
  EXPECT_TRUE(s.apply_to_object(cb(), H(rect)));
  kxsketchstyle14 r;
  r.read_from_object(cb(), H(rect));
  EXPECT_EQ(Utf8(r.name), "Pencil");
  EXPECT_TRUE(r.equals(&s));
  r.name = TXString("pencil");  // names compare exactly
  EXPECT_FALSE(r.equals(&s));

  const int16_t six = 6;
  ASSERT_TRUE(JD_SetPreference(cb(), 87, &six));
  std::vector<uint8_t> table(1000, 0);
  for (int i = 0; i < 10; ++i) table[size_t(i)] = uint8_t(3 + i);
  JD_SetPreference(cb(), 51, table.data());
  liniendickentabelle14 d;
  d.read_from_document(cb());
  EXPECT_EQ(d.count, 5);
  EXPECT_EQ(d.get_entry(1), 3);
  EXPECT_EQ(d.get_entry(5), 7);
  EXPECT_EQ(d.get_entry(0), 0);
  EXPECT_EQ(d.get_entry(6), 0);
  const int16_t many = 101;
  JD_SetPreference(cb(), 87, &many);
  d.read_from_document(cb());
  EXPECT_EQ(d.count, 100);
  EXPECT_EQ(d.get_entry(1), 0);
  char text[512];
  d.dump(text, sizeof text);
  EXPECT_LT(std::strlen(text), 254u);
  // The stored table reads the document's entries also for a count of 100
  // and more.
  const int16_t lots = 150;
  JD_SetPreference(cb(), 87, &lots);
  liniendickentabelle stored;
  stored.init();
  stored.read_table(cb());
  EXPECT_EQ(stored.count, 100);
  EXPECT_EQ(stored.entry(1), 3);
  EXPECT_EQ(stored.entry(10), 12);

  // The stored sketch style writes its whole name.
  skizzenstilkram k;
  k.init();
  k.flags = 1;
  const std::string longName(150, 'n');
  std::memcpy(k.name, longName.c_str(), longName.size() + 1);
  char dumped[400];
  k.dump(dumped, sizeof dumped);
  EXPECT_EQ(std::string(dumped), "Name: <" + longName + ">");
}

TEST_F(KXObjAttr14Test, ArrowheadsThroughTheCursor) {
  pfeilkram14 p;
  p.set_checked(true);
  p.set_art(258);
  p.groesse_teil.groesse = 0.3;
  p.winkel = 20, p.breite = 0.3, p.dicken_basis = 2, p.dicke = 1.25;
  p.set_shown(true);
  ft12 t;
  kxerror e;
  ft12_io w;
  kx_transfer(p, t, w, TXString(), e);
  EXPECT_EQ(w.counter(ft12_io::cF64), 4);  // size, angle, width, thickness
  EXPECT_EQ(w.counter(ft12_io::cSI32), 4);
  EXPECT_EQ(w.counter(ft12_io::cSI16), 1);
  ft12_io r;
  r.set_read_mode();
  pfeilkram14 back;
  kx_transfer(back, t, r, TXString(), e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.is_equal(p));

  // Format 24 keeps the thickness as a whole number.
  ft12 old;
  old.m_version = 24;
  old.set_format_from_version();
  ft12_io w2;
  kx_transfer(p, old, w2, TXString(), e);
  EXPECT_EQ(w2.counter(ft12_io::cSI16), 2);
  ft12_io r2;
  r2.set_read_mode();
  pfeilkram14 b2;
  kx_transfer(b2, old, r2, TXString(), e);
  EXPECT_EQ(b2.dicke, 1);

  // Before format 9 the older arrowhead record stands in its place: format 8
  // holds its values one by one (the third value, the shown flags, the size
  // part, the type part), format 4 the record in the table's own array.
  pfeilkram rec;
  p.to_record(&rec);
  pfeilkram14 expected;
  expected.from_record(&rec);
  for (int32_t version : {8, 4}) {
    ft12 older;
    older.m_version = version;
    older.set_format_from_version();
    kxerror eo;
    ft12_io wo;
    if (version == 8) {
      double reals[2] = {rec.value3, rec.size.size_mm};
      int16_t shorts[10] = {rec.shown1,  rec.shown2,     rec.size.size_units, rec.size.Check, rec.size.EC,
                            rec.size.UC, rec.type.Art, rec.type.Check,       rec.type.EC,    rec.type.UC};
      wo.transfer_f64(reals[0], older, TXString(), eo);
      wo.transfer_si16(shorts[0], older, TXString(), eo);
      wo.transfer_si16(shorts[1], older, TXString(), eo);
      wo.transfer_f64(reals[1], older, TXString(), eo);
      for (int i = 2; i < 10; ++i) wo.transfer_si16(shorts[i], older, TXString(), eo);
    } else {
      older.m_dynamic = 1;  // the record placed as such a table held it
      ASSERT_TRUE(older.set_pfeilkram(0, rec));
    }
    ASSERT_TRUE(eo.is_ok()) << Describe(eo);
    ft12_io ro;
    ro.set_read_mode();
    pfeilkram14 b;
    kx_transfer(b, older, ro, TXString(), eo);
    ASSERT_TRUE(eo.is_ok()) << version << " " << Describe(eo);
    EXPECT_TRUE(b.is_equal(expected)) << version;
    EXPECT_EQ(b.winkel, expected.winkel) << version;
    EXPECT_EQ(ro.counter(ft12_io::cF64), version == 8 ? 2 : 0);
    EXPECT_EQ(ro.counter(ft12_io::cSI16), version == 8 ? 10 : 0);
    EXPECT_EQ(ro.counter(ft12_io::cPfeilkram), version == 8 ? 0 : 1);
    // The older record itself, through its key-less form.
    ft12_io rr;
    rr.set_read_mode();
    pfeilkram direct;
    direct.init();
    direct.transfer(older, rr, eo);
    ASSERT_TRUE(eo.is_ok()) << version << " " << Describe(eo);
    EXPECT_TRUE(direct.equal(rec)) << version;
  }
}

// -------------------------------------------------------- class pop-up
TEST_F(KXObjAttr14Test, ClassPopupSelections) {
  host.Doc().NewClass(u"Posts");
  kx_klassen_popup p;
  int32_t kind = 0;
  TXString name, none;
  JD_GetClassName(cb(), JD_GetNoneClassIndex(cb()), none);
  p.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kExisting);
  EXPECT_EQ(Utf8(name), Utf8(none));

  EXPECT_FALSE(p.select(0, TXString("x")));
  EXPECT_FALSE(p.select(5, TXString("x")));
  EXPECT_TRUE(p.select(kx_klassen_popup::kNew, TXString("Glass")));
  EXPECT_TRUE(p.select(kx_klassen_popup::kNew, TXString("Glass")));
  EXPECT_EQ(p.entry_count(), 1);  // added once
  EXPECT_EQ(p.find_entry(TXString("Glass")), 0);
  EXPECT_EQ(p.find_entry(TXString("GLASS")), -1);  // exactly, case and all
  EXPECT_TRUE(p.select(kx_klassen_popup::kNew, TXString("glass")));
  EXPECT_EQ(p.entry_count(), 2);
  p.select(kx_klassen_popup::kNew, TXString("Glass"));
  p.get_selection_original(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kNew);
  EXPECT_EQ(Utf8(name), "Glass");

  // The active-class entry not offered: its selection has no name.
  p.select_active();
  p.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kActive);
  EXPECT_TRUE(name.IsEmpty());
  p.set_offer_active(1);
  p.select_active();
  p.get_selection(kind, name);
  EXPECT_EQ(Utf8(name), "<Active Class>");
  TXString special;
  p.get_special_text(special);
  EXPECT_EQ(Utf8(special), "<Active Class>");

  EXPECT_TRUE(p.select_existing_by_name(TXString("Posts")));
  p.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kExisting);
  EXPECT_EQ(Utf8(name), "Posts");
  EXPECT_FALSE(p.select_existing_by_name(TXString("Nowhere")));
  EXPECT_FALSE(p.select_existing_by_index(9999));
  p.get_selection(kind, name);
  EXPECT_EQ(Utf8(name), "Posts");  // unchanged
  p.reset();
  EXPECT_EQ(p.entry_count(), 0);
  EXPECT_EQ(p.get_offer_active(), 0);

  // The host pop-up: both special entries first, then the offered classes
  // the document lacks.
  const int32_t d = JD_CreateLayoutDialog(cb(), TXString("Classes"), true, TXString("OK"), TXString("Cancel"));
  gSDK->CreatePullDownMenu(d, 4, 12);
  kx_klassen_popup f;
  f.set_offer_active(1), f.set_offer_object(1);
  f.add_standard_class(TXString("Posts"));  // exists: not added
  f.add_standard_class(TXString("Glass"));
  f.select_object();
  ASSERT_TRUE(f.fill_control(d, 4));
  EXPECT_EQ(f.active_position(), 1);
  EXPECT_EQ(f.object_position(), 2);
  EXPECT_EQ(f.first_class_position(), 3);
  int16_t count = 0;
  JD_GetChoiceCount(cb(), d, 4, &count);
  EXPECT_EQ(count, 3);
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(cb(), d, 4, &selected);
  EXPECT_EQ(selected, 1);
  JD_SelectChoice(cb(), d, 4, 2, true);  // Glass
  ASSERT_TRUE(f.read_control());
  f.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kNew);
  EXPECT_EQ(Utf8(name), "Glass");
  // A class the host lists itself (no offered entry): an existing class.
  JD_InsertChoice(cb(), d, 4, TXString("Rails"), -1);
  JD_SelectChoice(cb(), d, 4, 3, true);
  f.read_control();
  f.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kExisting);
  EXPECT_EQ(Utf8(name), "Rails");
  // The stored name selects a choice of exactly its text only.
  JD_SelectChoice(cb(), d, 4, 0, true);
  f.select(kx_klassen_popup::kExisting, TXString("RAILS"));
  ASSERT_TRUE(f.fill_control(d, 4));
  JD_GetSelectedChoiceIndex(cb(), d, 4, &selected);
  EXPECT_EQ(selected, 0);
  f.select(kx_klassen_popup::kExisting, TXString("Rails"));
  ASSERT_TRUE(f.fill_control(d, 4));
  JD_GetSelectedChoiceIndex(cb(), d, 4, &selected);
  EXPECT_EQ(selected, 3);
  EXPECT_FALSE(f.fill_control(0, 4));
  // Only the object-class entry: it is position 1, the classes follow at 2.
  {
    const int32_t d2 = JD_CreateLayoutDialog(cb(), TXString("Classes"), true, TXString("OK"), TXString("Cancel"));
    gSDK->CreatePullDownMenu(d2, 4, 12);
    kx_klassen_popup o;
    o.set_offer_object(1);
    o.add_standard_class(TXString("Glass"));
    o.select_new_class(TXString("Glass"));
    ASSERT_TRUE(o.fill_control(d2, 4));
    EXPECT_EQ(o.active_position(), -1);
    EXPECT_EQ(o.object_position(), 1);
    EXPECT_EQ(o.first_class_position(), 2);
    int32_t chosen = -1;
    JD_GetSelectedChoiceIndex(cb(), d2, 4, &chosen);
    EXPECT_EQ(chosen, 1);  // the host's second choice: Glass
    JD_SelectChoice(cb(), d2, 4, 0, true);
    ASSERT_TRUE(o.read_control());
    o.get_selection(kind, name);
    EXPECT_EQ(kind, kx_klassen_popup::kObject);
  }

  // A reset after filling: the texts, offers, entries and selection of a
  // new model, and no control or positions left behind.
  ASSERT_TRUE(f.fill_control(d, 4));
  f.set_active_text(TXString("Current"));
  f.set_search_text(TXString("Gla"));
  f.select_active();
  f.reset();
  EXPECT_EQ(f.entry_count(), 0);
  EXPECT_EQ(f.get_offer_active(), 0);
  EXPECT_EQ(f.get_offer_object(), 0);
  EXPECT_EQ(f.active_position(), -1);
  EXPECT_EQ(f.object_position(), -1);
  EXPECT_EQ(f.first_class_position(), -1);
  f.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kExisting);
  EXPECT_EQ(Utf8(name), Utf8(none));
  f.set_offer_active(1);
  f.select_active();
  f.get_special_text(special);
  EXPECT_EQ(Utf8(special), "<Active Class>");

  // The class attribute presets the model and takes its selection.
  klassenkram14 k;
  k.set_flags(klassenkram14::kUse | klassenkram14::kActiveOffered | klassenkram14::kActiveChosen);
  kx_klassen_popup m;
  k.write_to_popup(m);
  m.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kActive);
  EXPECT_EQ(m.get_offer_active(), 1);
  EXPECT_EQ(m.get_offer_object(), 0);
  m.select_new_class(TXString("Handrails"));
  k.read_from_popup(m);
  EXPECT_FALSE(k.active_mode());
  EXPECT_TRUE(kx_test_bit(k.flags(), 5));  // to be created
  EXPECT_EQ(Utf8(k.get_name()), "Handrails");
  kx_klassen_popup m2;
  k.write_to_popup(m2);
  m2.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kNew);
  EXPECT_EQ(Utf8(name), "Handrails");
  klassenkram14 posts;
  posts.set_class_name(TXString("Posts"));
  posts.write_to_popup(m2);
  m2.get_selection(kind, name);
  EXPECT_EQ(kind, kx_klassen_popup::kExisting);
  EXPECT_EQ(Utf8(name), "Posts");
}

// The model's positions count from 1, the host's choices from 0: what the
// model selects and what it reads back, row by row.
TEST_F(KXObjAttr14Test, ClassPopupPositionsAreTheHostsChoicesPlusOne) {
  host.Doc().NewClass(u"Posts");
  struct Case {
    uint8_t active, object;
    int32_t kind;
    const char* name;
    int32_t choice;  // the host's selected choice after filling
    const char* text;
  };
  const Case cases[] = {
      {1, 1, kx_klassen_popup::kActive, "", 0, "<Active Class>"},
      {1, 1, kx_klassen_popup::kObject, "", 1, "<Object Class>"},
      {0, 1, kx_klassen_popup::kObject, "", 0, "<Object Class>"},
      {1, 1, kx_klassen_popup::kNew, "Glass", 2, "Glass"},
      {1, 0, kx_klassen_popup::kExisting, "Posts", 2, "Posts"},
  };
  for (const Case& c : cases) {
    const int32_t d = JD_CreateLayoutDialog(cb(), TXString("Classes"), true, TXString("OK"), TXString("Cancel"));
    gSDK->CreatePullDownMenu(d, 4, 12);
    kx_klassen_popup p;
    p.set_offer_active(c.active), p.set_offer_object(c.object);
    p.add_standard_class(TXString("Glass"));
    ASSERT_TRUE(p.fill_control(d, 4));
    JD_InsertChoice(cb(), d, 4, TXString("Posts"), -1);  // the host's own classes follow
    p.select(c.kind, TXString(c.name));
    ASSERT_TRUE(p.fill_control(d, 4));
    int32_t selected = -9;
    JD_GetSelectedChoiceIndex(cb(), d, 4, &selected);
    EXPECT_EQ(selected, c.choice) << c.text;
    TXString text;
    JD_GetChoiceText(cb(), d, 4, int16_t(selected), text);
    EXPECT_EQ(Utf8(text), c.text);
    // Read back, the host's choice gives the same selection.
    p.select(kx_klassen_popup::kExisting, TXString("Other"));
    ASSERT_TRUE(p.read_control());
    int32_t kind = 0;
    TXString name;
    p.get_selection(kind, name);
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(Utf8(name), c.text);
  }
}

// ----------------------------------------------------------------- layer
TEST_F(KXObjAttr14Test, LayerNamesResolveAgainstTheDocument) {
  TXString all, fallback, active;
  kx_get_layer_related_text_2(cb(), all);
  kx_get_layer_related_text_3(cb(), fallback);
  kx_get_object_name(cb(), JD_GetActiveLayer(cb()), active);
  host.Doc().NewLayer(u"Posts", 1);

  ebenenkram14 unused;
  unused.set_name(TXString("Nowhere"));
  unused.resolve(cb());
  EXPECT_EQ(Utf8(unused.get_name()), "Nowhere");
  // Single lines: the start marker is passed over, and nothing is read
  // while the error object holds an error.
  {
    ebenenkram14 lines;
    kxerror e;
    EXPECT_TRUE(lines.read_text_line(cb(), TXString("##Ebene##"), e));
    EXPECT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_TRUE(lines.read_text_line(cb(), TXString("Ebene=Posts"), e));
    EXPECT_EQ(Utf8(lines.get_name()), "Posts");
    kxerror held(TXString(kKXTagErrors), int16_t(4));
    EXPECT_FALSE(lines.read_text_line(cb(), TXString("Ebene=Rails"), held));
    EXPECT_EQ(Utf8(lines.get_name()), "Posts");
    EXPECT_TRUE(held.is_error(TXString(kKXTagErrors), 4));
  }

  ebenenkram14 chosen;
  chosen.set_use(1);
  chosen.set_option_all(true), chosen.set_all(true);
  chosen.set_name(TXString("Nowhere"));
  chosen.resolve(cb());
  EXPECT_EQ(Utf8(chosen.get_name()), "Nowhere");

  ebenenkram14 offered;
  offered.set_use(1);
  offered.set_option_all(true);
  offered.set_name(all);
  offered.resolve(cb());
  EXPECT_TRUE(offered.is_all());
  EXPECT_EQ(Utf8(offered.get_name()), Utf8(all));

  ebenenkram14 notOffered;
  notOffered.set_use(1);
  notOffered.set_all(true);
  notOffered.set_name(TXString("Posts"));
  notOffered.resolve(cb());
  EXPECT_FALSE(notOffered.is_all());
  EXPECT_EQ(Utf8(notOffered.get_name()), "Posts");

  // Neither the layer nor the default layer: the current container.
  ebenenkram14 missing;
  missing.set_use(1);
  missing.set_name(TXString("Gone"));
  missing.resolve(cb());
  EXPECT_EQ(Utf8(missing.get_name()), Utf8(active));

  // Layer names and the all-layers text count exactly, case and all.
  EXPECT_TRUE(kx_layer_exists(cb(), TXString("Posts")));
  EXPECT_FALSE(kx_layer_exists(cb(), TXString("posts")));
  EXPECT_FALSE(kx_layer_exists(cb(), TXString()));
  ebenenkram14 otherCase;
  otherCase.set_use(1);
  otherCase.set_name(TXString("POSTS"));
  otherCase.resolve(cb());
  EXPECT_EQ(Utf8(otherCase.get_name()), Utf8(active));
  {
    TXString upper = all;
    upper.MakeUpper();
    ASSERT_FALSE(upper.Equal(all));
    ebenenkram14 allOtherCase;
    allOtherCase.set_use(1);
    allOtherCase.set_option_all(true);
    allOtherCase.set_name(upper);
    allOtherCase.resolve(cb());
    EXPECT_FALSE(allOtherCase.is_all());
  }

  ebenenkram14 d;
  d.init_default(cb());
  EXPECT_EQ(d.get_use(), 0);
  EXPECT_EQ(Utf8(d.get_name()), Utf8(fallback));

  kx_file_id f;
  Lines("Ebenenflags = 6\nEbene verwenden = J\n##Ebene Ende##\n", f);
  ebenenkram14 r;
  r.set_name(TXString("before"));
  kxerror e;
  r.read_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(r.get_use(), 1);
  EXPECT_EQ(r.flags(), 6);
  EXPECT_EQ(Utf8(r.get_name()), Utf8(active));  // empty, resolved

  ebenenkram14 w;
  w.set_use(1);
  w.set_name(TXString("Posts"));
  w.set_filtered(true);
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "attr", &f).is_ok());
  w.write_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &f, false).is_ok());
  ebenenkram14 back;
  back.read_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(back.get_name()), "Posts");
  EXPECT_TRUE(back.is_filtered());
  // The form with the extra argument reads the same.
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &f, false).is_ok());
  ebenenkram14 again;
  again.read_text(cb(), &f, e, 7);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Utf8(again.get_name()), "Posts");
  EXPECT_TRUE(again.is_filtered());
}

// ----------------------------------------------------------- text layout
TEST_F(KXObjAttr14Test, TextAlignmentAndLineSpacing) {
  text_adj_kram14 a;
  for (int16_t v : {2, 4}) {
    a.alignment = v;
    EXPECT_EQ(a.mirror(), v);
  }
  a.alignment = 1;
  EXPECT_EQ(a.mirror(), 3);
  EXPECT_EQ(a.mirror(), 1);
  KDObjectHandle text = kx_create_text(cb(), TXString("Rail"), WorldPt{0, 0}, 1, nullptr);
  ASSERT_TRUE(text);
  JD_SetTextJustification(cb(), text, 2);
  text_adj_kram14 none;
  none.init_used();
  none.alignment = 4;  // used, but no alignment: the text keeps its own
  none.apply_to_object(text);
  int16_t j = 0;
  JD_GetTextJustification(cb(), text, &j);
  EXPECT_EQ(j, 2);
  a.init_used();
  a.alignment = 3;
  a.apply_to_object(text);
  text_adj_kram14 r;
  r.read_from_object(text);
  EXPECT_EQ(r.alignment, 3);
  EXPECT_EQ(r.use, 0);
  none.write_to_document(cb());
  EXPECT_EQ(kx_get_preference_short(cb(), 82), 0);
  text_adj_kram14 d;
  d.use = 1;
  d.read_from_document(cb());
  EXPECT_EQ(d.alignment, 4);
  // A missing record still resets: the defaults stay behind the error.
  d.alignment = 3;
  EXPECT_TRUE(d.import_tag(nullptr).failed());
  EXPECT_EQ(d.alignment, 1);
  EXPECT_EQ(d.use, 0);
  text_zabst_kram14 held;
  held.init_used();
  held.kind = 4;
  EXPECT_TRUE(held.import_tag(nullptr).failed());
  EXPECT_EQ(held.use, 0);
  EXPECT_EQ(held.kind, 1);

  // 12 points: 167 mils, 0.167 inches = 4.2418 mm, times the layer scale.
  text_zabst_kram14 z;
  z.init_used();
  z.kind = 4, z.value = 12, z.unit = 1;
  double scale = 0;
  JD_GetLayerScale(cb(), JD_GetActiveLayer(cb()), &scale);
  ASSERT_GT(scale, 0);
  EXPECT_NEAR(z.custom_distance(cb()), 4.2418 * scale, 1e-9);
  text_zabst_kram14 mm;
  mm.kind = 4, mm.value = 5, mm.unit = 3;
  TXString t;
  mm.get_display_text(cb(), t);
  EXPECT_EQ(Utf8(t), "custom[5.00mm]");
  double outMm, outIn;
  int16_t outPt;
  EXPECT_EQ(mm.get_custom_values(outMm, outIn, outPt), 14);
  EXPECT_NEAR(outIn, 5 / 25.4, 1e-12);
  text_zabst_kram14 other = mm;
  other.value = 9;
  EXPECT_TRUE(other.equals(&mm));
  other.kind = 3;
  EXPECT_FALSE(other.equals(&mm));

  // The spacing goes to a text as the host's code: kinds 1 to 3 as 2 to 4,
  // a custom one as 0 with its distance in millimetres; read back, a custom
  // distance is kept in inches and the layer's scale is not taken off.
  struct Row {
    int16_t kind;
    int16_t code;
  };
  for (const Row& row : {Row{1, 2}, Row{2, 3}, Row{3, 4}}) {
    text_zabst_kram14 w;
    w.init_used();
    w.kind = row.kind;
    w.apply_to_object(cb(), text);
    int16_t code = -1;
    double distance = -1;
    ASSERT_TRUE(gSDK->GetTextSpacing(text, code, distance));
    EXPECT_EQ(code, row.code) << row.kind;
    text_zabst_kram14 back;
    back.init_used();
    EXPECT_TRUE(back.read_from_object(cb(), text));
    EXPECT_EQ(back.kind, row.kind);
  }
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle inner = kx_create_text(cb(), TXString("Post"), WorldPt{0, 0}, 1, nullptr);
  gSDK->AddObjectToContainer(inner, group);
  z.apply_to_tree(cb(), group);
  int16_t code = -1;
  double distance = 0;
  ASSERT_TRUE(gSDK->GetTextSpacing(inner, code, distance));
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(distance, 4.2418 * scale, 1e-9);
  text_zabst_kram14 back;
  back.init_used();
  EXPECT_TRUE(back.read_from_object(cb(), inner));
  EXPECT_EQ(back.kind, 4);
  EXPECT_EQ(back.unit, 2);
  EXPECT_NEAR(back.value, 4.2418 * scale / 25.4, 1e-12);
  // Unused, or not a text: nothing is read or written.
  text_zabst_kram14 unused;
  unused.kind = 1;
  unused.apply_to_object(cb(), inner);
  ASSERT_TRUE(gSDK->GetTextSpacing(inner, code, distance));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(unused.read_from_object(cb(), inner));
  back.kind = 2;
  EXPECT_FALSE(back.read_from_object(cb(), group));
  EXPECT_EQ(back.kind, 2);
  gSDK->SetTextSpacing(inner, 7, 0);
  EXPECT_FALSE(back.read_from_object(cb(), inner)) << "an unknown code changes nothing";
  EXPECT_EQ(back.kind, 2);
}

// ---------------------------------------------------------- the sections
TEST_F(KXObjAttr14Test, ThicknessAndLineSectionsConvertOlderFiles) {
  {
    kx_file_id f;
    Lines("Liniendicke = 2\nLinie verwenden = J\n##LD-Kram Ende##\n", f);
    ldkram14 t;
    kxerror e;
    kx_read_thickness14_section(&f, t, e);
    f.close();
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(t.LD, 4);
    EXPECT_TRUE(t.is_converted());
    EXPECT_TRUE(t.is_used());
  }
  {
    kx_file_id f;
    Lines("Flags = 8\nLiniendicke = 2\n##LD-Kram Ende##\n", f);
    ldkram14 t;
    kxerror e;
    kx_read_thickness14_section(&f, t, e);
    f.close();
    EXPECT_EQ(t.LD, 2);
  }
  {
    // The line section the same way: a fresh line carries the converted
    // bit, but a file without a flag word holds older positions.
    kx_file_id f;
    Lines("Liniendicke = 2\n##Linienkram Ende##\n", f);
    linienkram14 l;
    ASSERT_TRUE(l.is_converted());
    kxerror e;
    kx_read_line14_section(&f, l, e);
    f.close();
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(l.get_ld(), 4);
    EXPECT_TRUE(l.is_converted());
  }
  const struct {
    const char* value;
    bool bit4, bit32;
  } cases[] = {{"9", true, true}, {"J", true, false}};
  for (auto c : cases) {
    kx_file_id f;
    Lines(std::string("Flags = 0\nKlassenliniendicke verwenden = ") + c.value + "\nDash = x\n##Linienkram Ende##\n",
          f);
    linienkram14 l;
    kxerror e;
    kx_read_line14_section(&f, l, e);
    f.close();
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(l.is_thickness_by_class(), c.bit4) << c.value;
    EXPECT_FALSE(l.is_dash());
    // Bit 32 set by the line: no renumbering; the reader sets it anyway.
    EXPECT_TRUE(l.is_converted());
  }
  {
    kx_file_id f;
    Lines("Dash = x\n##LArt-Kram Ende##\n", f);
    lartkram14 a;
    kxerror e;
    kx_read_line_type_section(&f, a, e);
    f.close();
    EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 70)) << Describe(e);
  }
}

TEST_F(KXObjAttr14Test, LineSectionsRoundTripNamesWithEquals) {
  const double seq[] = {0.24, 0.03};
  const int32_t lt = -gSDK->GetDashLineType(seq, 2, 1);
  const std::string name = Utf8([&] {
    TXString n;
    JD_InternalIndexToName(cb(), lt, n);
    return n;
  }());
  linienkram14 l;
  l.init_used();
  l.set_index(lt);
  l.set_ldm(25);
  lartkram14 a = l.to_lartkram14();
  a.set_name(TXString("a = b"));
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "attr", &f).is_ok());
  kxerror e;
  kx_write_line14_section(&f, l, e);
  kx_write_line_type_section(&f, a, e);
  f.close();
  ASSERT_TRUE(e.is_ok());
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &f, false).is_ok());
  TXString first;
  bool atEnd = false;
  kx_read_line(&f, first, atEnd);
  linienkram14 l2;
  kx_read_line14_section(&f, l2, e);
  kx_read_line(&f, first, atEnd);
  lartkram14 a2;
  kx_read_line_type_section(&f, a2, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(l2.equals(&l));
  EXPECT_EQ(Utf8(l2.get_name()), name);
  EXPECT_EQ(Utf8(a2.get_name()), "a = b");
  // A name the document lacks is not imported: the index stays.
  EXPECT_EQ(a2.get_index(), lt);
}

// The four line attributes read and write their sections as operations of
// their own; the line type and the line also take single lines.
TEST_F(KXObjAttr14Test, LineAttributesCarryTheirSectionOperations) {
  linienkram14 l;
  l.init_used();
  l.set_ldm(35);
  ldkram14 t;
  t.init_used();
  t.LD = 3;
  liniendickentabelle14 table;
  table.count = 2, table.entries[0] = 10, table.entries[1] = 20, table.version = 7;
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "members", &f).is_ok());
  kxerror e;
  l.write_text(cb(), &f, e);
  t.write_text(cb(), &f, e);
  table.write_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "members", &f, false).is_ok());
  linienkram14 l2;
  ldkram14 t2;
  liniendickentabelle14 table2;
  l2.read_text(cb(), &f, e);
  t2.read_text(cb(), &f, e);
  table2.read_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(l2.equals(&l));
  EXPECT_EQ(t2.LD, 3);
  EXPECT_EQ(table2.count, 2);
  EXPECT_EQ(table2.entries[1], 20);
  EXPECT_EQ(table2.version, 10);

  lartkram14 a;
  kxerror le;
  EXPECT_TRUE(a.read_text_line(TXString("##LArt-Kram##"), le));
  EXPECT_TRUE(a.read_text_line(TXString("Linientyp2014 = -4"), le));
  EXPECT_TRUE(a.read_text_line(TXString("Dash = J"), le));
  EXPECT_EQ(a.get_index(), -4);
  EXPECT_TRUE(a.is_dash());
  // A flag key of the line type takes only yes or no.
  EXPECT_FALSE(a.read_text_line(TXString("Dash = x"), le));
  EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 70)) << Describe(le);
  linienkram14 m;
  m.init_used();
  kxerror me;
  EXPECT_TRUE(m.read_text_line(TXString("Liniendicke in Mils = 18"), me));
  EXPECT_TRUE(m.read_text_line(TXString("Klassenliniendicke verwenden = 9"), me));
  EXPECT_EQ(m.get_ldm(), 18);
  EXPECT_TRUE(m.is_thickness_by_class());
  EXPECT_TRUE(m.is_converted());
  EXPECT_FALSE(m.read_text_line(TXString("no key here"), me));
  EXPECT_TRUE(me.is_error(TXString(kKXFileErrors), 69)) << Describe(me);
  // The thickness and the thickness table take one line with their
  // sections' keys, the older ones included: 0 when a line is taken, else
  // its file error.
  const auto taken = [](auto& attribute, const char* line) {
    kxerror e;
    if (attribute.read_text_line(TXString(line), e)) return 0;
    for (int16_t code : {69, 70})
      if (e.is_error(TXString(kKXFileErrors), code)) return int(code);
    return -1;
  };
  ldkram14 thickness;
  for (const char* line : {"##LD-Kram##", "Liniendicke = 4", "Klassenattribute moeglich = J"})
    EXPECT_EQ(taken(thickness, line), 0) << line;
  EXPECT_EQ(taken(thickness, "Linientyp2014 = 3"), 70);
  EXPECT_EQ(thickness.LD, 4);
  EXPECT_TRUE(kx_has_flag(thickness.flags, 4));
  liniendickentabelle14 table3;
  for (const char* line : {"LDT_START", "ANZ = 3", "100 = 35"}) EXPECT_EQ(taken(table3, line), 0) << line;
  EXPECT_EQ(taken(table3, "101 = 35"), 70);
  EXPECT_EQ(taken(table3, "LDT"), 69);
  EXPECT_EQ(table3.count, 3);
  EXPECT_EQ(table3.entries[99], 35);
}

TEST_F(KXObjAttr14Test, ColourSectionRoundTrip) {
  farbkram14 c;
  c.init_pen();
  c.FC = Index(65535, 0, 0);
  c.BC = Index(0, 0, 65535);
  c.use_c = 1, c.uo1 = 1;
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "attr", &f).is_ok());
  kxerror e;
  kx_write_colour14_section(cb(), &f, c, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &f, false).is_ok());
  farbkram14 back;
  kx_read_colour14_section(cb(), &f, back, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&c));
  EXPECT_EQ(back.FC, c.FC);

  // The attribute's own operations: the same section, and single lines read
  // with their section's state; one section holds one colour form.
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "own", &f).is_ok());
  c.write_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "own", &f, false).is_ok());
  farbkram14 own;
  own.read_text(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(own.equals(&c));
  farbkram14 lines;
  kx_colour_text_state state;
  kxerror le;
  EXPECT_TRUE(lines.read_text_line(cb(), TXString("##Farbattribute##"), le, state));
  EXPECT_TRUE(lines.read_text_line(cb(), TXString("VG_Rot = 65535"), le, state));
  EXPECT_TRUE(state.rgb_seen);
  EXPECT_FALSE(lines.read_text_line(cb(), TXString("FG_Cyan = 0.5"), le, state));
  EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 70)) << Describe(le);
  lines.finish_text(cb(), state);
  EXPECT_EQ(lines.FC, Index(65535, 0, 0));
  EXPECT_EQ(lines.BC, Index(0, 0, 0));

  // The colour look-ups ask the host through the call-back the section was
  // given.
  static HostRoutineLookup real = nullptr;
  static int asked = 0;
  real = cb()->lookup;
  asked = 0;
  CallBackBlock counting{[](int32_t selector) -> void* {
    ++asked;
    return real(selector);
  }};
  Lines("VG_Rot = 65535\nVG_Gruen = 0\nVG_Blau = 0\n##Farbattribute Ende##\n", f);
  farbkram14 old;
  kxerror oe;
  old.read_text(&counting, &f, oe);
  f.close();
  ASSERT_TRUE(oe.is_ok()) << Describe(oe);
  EXPECT_EQ(old.FC, Index(65535, 0, 0));
  EXPECT_GT(asked, 0);
}

// One colour's lines: four values, then its name in angle brackets only
// when it has one.
TEST_F(KXObjAttr14Test, CmykLinesWriteTheNameOnlyWhenThereIsOne) {
  HostColorRecord named;
  named.c = 0.25f, named.k = 1.0f, named.name = TXString("Ochre");
  HostColorRecord plain;
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "cmyk", &f).is_ok());
  kxerror e;
  kx_write_cmyk_lines(&f, named, TXString("A_C"), TXString("A_Y"), TXString("A_M"), TXString("A_K"),
                      TXString("A_Name"), e);
  kx_write_cmyk_lines(&f, plain, TXString("B_C"), TXString("B_Y"), TXString("B_M"), TXString("B_K"),
                      TXString("B_Name"), e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  const std::string text = Read(Pref(0) / "Railings" / "cmyk.txt");
  EXPECT_NE(text.find("A_C =      0.25"), std::string::npos) << text;
  EXPECT_NE(text.find("A_Name = <Ochre>"), std::string::npos) << text;
  EXPECT_LT(text.find("A_K"), text.find("A_Name")) << text;
  EXPECT_NE(text.find("B_K"), std::string::npos) << text;
  EXPECT_EQ(text.find("B_Name"), std::string::npos) << text;
}

TEST_F(KXObjAttr14Test, NamesWithLineBreaksAreRefused) {
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "attr", &f).is_ok());
  for (const char* name : {"two\nlines", "back\rto start"}) {
    linienkram14 l;
    l.set_name(TXString(name));
    kxerror e;
    kx_write_line14_section(&f, l, e);
    EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 27)) << name;
    lartkram14 a;
    a.set_name(TXString(name));
    kxerror e2;
    kx_write_line_type_section(&f, a, e2);
    EXPECT_TRUE(e2.is_error(TXString(kKXTagErrors), 27)) << name;
    ebenenkram14 layer;
    layer.set_name(TXString(name));
    kxerror e3;
    layer.write_text(cb(), &f, e3);
    EXPECT_TRUE(e3.is_error(TXString(kKXTagErrors), 27)) << name;
    klassenkram14 klasse;
    klasse.set_flags(klassenkram14::kCreate);  // kept as named while the document lacks it
    klasse.set_class_name(TXString(name));
    ASSERT_EQ(Utf8(klasse.get_name()), name);
    kxerror e4;
    klasse.write_text(cb(), &f, e4);
    EXPECT_TRUE(e4.is_error(TXString(kKXTagErrors), 27)) << name;
    // A colour's name line has an error of its own that is never reported:
    // the name is left out, and the colour's values are still written.
    HostColorRecord colour;
    colour.c = 0.5f;
    colour.name = TXString(name);
    kxerror e5;
    kx_write_cmyk_lines(&f, colour, TXString("C_C"), TXString("C_Y"), TXString("C_M"), TXString("C_K"),
                        TXString("C_Name"), e5);
    EXPECT_TRUE(e5.is_ok()) << Describe(e5);
  }
  f.close();
  // Nothing after the refused name: the file holds no line of its own.
  const std::string text = Read(Pref(0) / "Railings" / "attr.txt");
  EXPECT_NE(text.find("C_K"), std::string::npos) << text;
  EXPECT_EQ(text.find("C_Name"), std::string::npos) << text;
  EXPECT_EQ(text.find("two"), std::string::npos) << text;
  EXPECT_EQ(text.find("to start"), std::string::npos) << text;
}

// A reader that gives the tag error 4 when the table ends.
ft12_io FailingReader() {
  ft12_io r;
  r.set_read_mode();
  r.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(4)));
  return r;
}
// The written table without its last `drop` 32-bit values.
void CutLongs(ft12& t, ft12_io& written, int32_t drop) {
  written.apply_counts(&t);
  t.m_dynamic = 0;
  t.array(ft12::kSI32).capacity = written.counter(ft12_io::cSI32) - drop;
}

// A table that ends in the middle of a value: the members read before the
// failure stay in the value, the rest keeps what it held.
TEST_F(KXObjAttr14Test, ACursorReadThatFailsKeepsTheMembersReadSoFar) {
  ft12 t;
  t.m_opacity_split = 1;
  t.m_arrows14 = 1;
  t.set_long(0, kx_opacity::kUsed);
  t.set_long(1, pfeilgroessekram14::kChecked);
  t.set_sint16(0, 40);
  t.m_dynamic = 0;
  t.array(ft12::kSI32).capacity = 2;
  t.array(ft12::kSI16).capacity = 1;
  t.array(ft12::kF64).capacity = 0;
  ft12_io r = FailingReader();
  kx_opacity o;
  o.set_pen(70), o.set_fill(80);
  kxerror e;
  kx_transfer(o, t, r, TXString(), e);
  EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 4)) << Describe(e);
  EXPECT_EQ(o.flags(), kx_opacity::kUsed);
  EXPECT_EQ(o.get_pen(), 40);
  EXPECT_EQ(o.get_fill(), 80);

  pfeilgroessekram14 size;
  size.groesse = 0.25;
  kxerror e2;
  kx_transfer(size, t, r, TXString(), e2);
  EXPECT_TRUE(e2.is_error(TXString(kKXTagErrors), 4)) << Describe(e2);
  EXPECT_EQ(size.flags, pfeilgroessekram14::kChecked);

  ASSERT_TRUE(t.m_no_ldkram);
  ft12_io r2 = FailingReader();
  ldkram14 thickness;
  thickness.LD = 3, thickness.LDM = 7;
  kxerror e3;
  kx_transfer(thickness, t, r2, TXString(), e3);
  EXPECT_TRUE(e3.is_error(TXString(kKXTagErrors), 4)) << Describe(e3);
  EXPECT_EQ(thickness.LD, 40);
  EXPECT_EQ(thickness.LDM, 7);

  // A line whose table ends before its flag word: the thicknesses read stay.
  linienkram14 line;
  line.init();
  line.set_ld(12), line.set_ldm(34);
  const int32_t initialFlags = line.get_flag_word();
  line.set_flag_word(initialFlags ^ 1);
  ft12 lt;
  ft12_io w;
  kxerror e4;
  kx_transfer(line, lt, w, TXString(), e4);
  ASSERT_TRUE(e4.is_ok()) << Describe(e4);
  CutLongs(lt, w, lt.m_line_type_ref ? 2 : 1);
  ft12_io r3 = FailingReader();
  linienkram14 back;
  kx_transfer(back, lt, r3, TXString(), e4);
  EXPECT_TRUE(e4.is_error(TXString(kKXTagErrors), 4)) << Describe(e4);
  EXPECT_EQ(back.get_ld(), 12);
  EXPECT_EQ(back.get_ldm(), 34);
  EXPECT_EQ(back.get_flag_word(), initialFlags);

  // The older attribute set: its thickness comes last, cut before its flag
  // word; the thicknesses read still reach the set's line.
  attrkram14 set;
  set.init();
  set.linie.set_ld(21), set.linie.set_ldm(43);
  ft12 st;
  ASSERT_TRUE(st.m_no_attrkram9);
  ft12_io w9;
  kxerror e5;
  kx_transfer9(set, st, w9, TXString(), e5);
  ASSERT_TRUE(e5.is_ok()) << Describe(e5);
  CutLongs(st, w9, 1);
  ft12_io r9 = FailingReader();
  attrkram14 set_back;
  set_back.init();
  kx_transfer9(set_back, st, r9, TXString(), e5);
  EXPECT_TRUE(e5.is_error(TXString(kKXTagErrors), 4)) << Describe(e5);
  EXPECT_EQ(set_back.linie.get_ld(), 21);
  EXPECT_EQ(set_back.linie.get_ldm(), 43);
}

TEST_F(KXObjAttr14Test, OpacitySectionReadsTheOldKeyAndRefusesOthers) {
  {
    kx_file_id f;
    Lines("Flags = 3\nProz. = 150\n<<Opacity<<\n", f);
    kx_opacity o;
    kxerror e;
    kx_read_opacity_section(&f, o, kxerror(), e);
    f.close();
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(o.get_pen(), 100);
    EXPECT_EQ(o.get_fill(), 100);
    EXPECT_TRUE(o.is_pen_by_class());  // follows the fill's bit
  }
  {
    kx_file_id f;
    Lines("PercentPen = -5\nwhat\n", f);
    kx_opacity o;
    kxerror e;
    kx_read_opacity_section(&f, o, kxerror(), e);
    f.close();
    EXPECT_EQ(o.get_pen(), 0);
    EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 99)) << Describe(e);
  }
  {
    kx_file_id f;
    Lines("Other = 1\n", f);
    kx_opacity o;
    kxerror prepared(TXString(kKXTagErrors), 30), e;
    kx_read_opacity_section(&f, o, prepared, e);
    f.close();
    EXPECT_TRUE(e.is_error(TXString(kKXTagErrors), 30)) << Describe(e);
  }
  kx_opacity o;
  o.set_pen(20);
  o.set_fill(30);
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "attr", &f).is_ok());
  kxerror e;
  kx_write_opacity_section(&f, o, e);
  f.close();
  kx_file_id in;
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "attr", &in, false).is_ok());
  kx_opacity back;
  kx_read_opacity_section(&in, back, kxerror(), e);
  in.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&o));
}

// The opacity and the texture read and write their sections as operations
// of their own; single lines too.
TEST_F(KXObjAttr14Test, OpacityAndTextureCarryTheirSectionOperations) {
  kx_opacity o;
  o.set_pen(40);
  o.set_fill(60);
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(cb(), 1, "own", &f).is_ok());
  kxerror e;
  o.write(cb(), &f, e);
  f.close();
  ASSERT_TRUE(kx_open_pref_file_read(cb(), 1, "own", &f, false).is_ok());
  kx_opacity back;
  back.read(cb(), &f, e);
  f.close();
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_TRUE(back.equals(&o));
  bool sawOld = false;
  kxerror le;
  EXPECT_TRUE(back.read_key_line(cb(), TXString("Proz. = 30"), kxerror(), le, sawOld));
  EXPECT_TRUE(sawOld);
  EXPECT_EQ(back.get_pen(), 30);
  EXPECT_FALSE(back.read_key_line(cb(), TXString("Other = 1"), kxerror(), le, sawOld));
  EXPECT_TRUE(le.is_error(TXString(kKXFileErrors), 99)) << Describe(le);
  // Once an error is held a line changes nothing.
  EXPECT_FALSE(back.read_key_line(cb(), TXString("PercentPen = 5"), kxerror(), le, sawOld));
  EXPECT_EQ(back.get_pen(), 30);

  texturekram14 t;
  kxerror te;
  EXPECT_TRUE(t.read_text_line(cb(), TXString("##Texturekram##"), te));
  EXPECT_TRUE(t.read_text_line(cb(), TXString("Zweite Mat. Klassenmat = J"), te));
  EXPECT_TRUE(t.read_text_line(cb(), TXString("Mat 3 = 17"), te));
  EXPECT_TRUE(t.read_text_line(cb(), TXString("CS Tert=Slate"), te));
  EXPECT_EQ(t.use_class_sec_code, -1);
  EXPECT_EQ(t.mat[2], 17);
  EXPECT_EQ(Utf8(t.cs_tert), "Slate");
  EXPECT_FALSE(t.read_text_line(cb(), TXString("Erstes Mat. Klassenmat = x"), te));
  EXPECT_TRUE(te.is_error(TXString(kKXFileErrors), 70)) << Describe(te);
  kxerror te2;
  EXPECT_FALSE(t.read_text_line(cb(), TXString("no key here"), te2));
  EXPECT_TRUE(te2.is_error(TXString(kKXFileErrors), 69)) << Describe(te2);
}

// A section that ends with the file, without its end marker, still takes
// the file's last line, and a blank last line is no damage.
TEST_F(KXObjAttr14Test, SectionsEndingWithTheFileTakeTheLastLineAndPassOverABlankOne) {
  for (const char* end : {"", "\n\n"}) {
    SCOPED_TRACE(end);
    kx_file_id f;
    kxerror e;
    Lines(std::string("Muster = 7") + end, f);
    musterkram14 pattern;
    pattern.read_text(cb(), &f, e);
    f.close();
    EXPECT_EQ(pattern.muster, 7);
    Lines(std::string("Flag 3 = -2") + end, f);
    attrkram14 general;
    general.read_text(cb(), &f, e);
    f.close();
    EXPECT_EQ(general.reserve[1], -2);
    Lines(std::string("Liniendicke in Mils = 13") + end, f);
    standardcluster14 cluster;
    cluster.read_text(cb(), &f, e);
    f.close();
    EXPECT_EQ(cluster.linie.get_ldm(), 13);
    Lines(std::string("Mat 3 = 17") + end, f);
    texturekram14 texture;
    texture.read_text(cb(), &f, e);
    f.close();
    EXPECT_EQ(texture.mat[2], 17);
    EXPECT_TRUE(e.is_ok()) << Describe(e);
  }
}

}  // namespace
}  // namespace kxtest
