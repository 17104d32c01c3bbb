// The stored attribute records applied to host object trees and read back
// from the document dump; and a railing-shaped object that regenerates its
// classed, attributed plan groups from the settings stored in its tag.
#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDump.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxattrwalk.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxtextobjects.h"
#include "kx/kxvaluetable.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;
using Json = nlohmann::ordered_json;

class KXAttrApplyTest : public KXTest {
 protected:
  ObjectId New(int16_t type, ObjectId container) { return host.Doc().NewObject(type, container).id; }
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  ydhost::Object& O(ObjectId id) { return *host.Doc().Find(id); }
  ObjectId Layer() { return host.Doc().State().activeLayer; }
  // The dump entry of an object, found by its id anywhere in the layers.
  Json Dumped(ObjectId id) { return DumpedObject(host.Doc(), id); }
};

TEST_F(KXAttrApplyTest, BitsAreTheWordsOwn32Bits) {
  EXPECT_TRUE(kx_test_bit(-1, 31));
  EXPECT_TRUE(kx_test_bit(1, 0));
  EXPECT_FALSE(kx_test_bit(2, 0));
  EXPECT_TRUE(kx_test_bit(4, 2));
  int32_t w = 4;
  EXPECT_EQ(kx_set_bit(w, 2, true), 4);  // already set: the mask, no change
  EXPECT_EQ(w, 4);
  EXPECT_EQ(kx_set_bit(w, 0, false), 0);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(kx_set_bit(w, 0, true), 5);
  EXPECT_EQ(kx_set_bit(w, 2, false), 4);
  EXPECT_EQ(w, 1);
  int32_t neg = -1;
  kx_set_bit(neg, 31, false);
  EXPECT_EQ(neg, 0x7FFFFFFF);

  struct Arrow {
    int16_t kind;
    int32_t style;
  };
  for (Arrow a : {Arrow{1, 256}, {2, 1280}, {3, 2}, {4, 258}, {5, 259}, {6, 260}, {7, 0}, {0, 0}}) {
    EXPECT_EQ(kx_arrow_kind_to_marker_style(a.kind), a.style) << a.kind;
    if (a.style) EXPECT_EQ(kx_marker_style_to_arrow_kind(uint32_t(a.style)), a.kind) << a.kind;
  }
  EXPECT_EQ(kx_clamp_marker_shape(12), 0);
  EXPECT_EQ(kx_clamp_marker_shape(11), 11);
  EXPECT_EQ(kx_clamp_marker_shape(-1), 0);
}

TEST_F(KXAttrApplyTest, TheWalkGuardReadsTheClockOnlyEveryInterval) {
  kx_walk_params p;
  EXPECT_EQ(p.start_time.seconds, 0);
  EXPECT_EQ(+p.start_time.ms, 0);
  p.time_limit_ms = 1000000;
  p.start_timer();
  EXPECT_GT(p.start_time.seconds, 0);
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(p.go_on());
  EXPECT_EQ(+p.clock_reads, 0);
  EXPECT_EQ(p.last_time.seconds, 0);  // not read yet
  EXPECT_TRUE(p.go_on());
  EXPECT_EQ(+p.clock_reads, 1);
  EXPECT_GE(p.last_time.seconds * 1000 + p.last_time.ms, p.start_time.seconds * 1000 + p.start_time.ms);
  kx_walk_params late;
  late.time_limit_ms = 1;
  late.check_interval = 0;  // every call reads it; the start is the epoch
  EXPECT_FALSE(late.go_on());
  EXPECT_TRUE(late.timed_out);
  EXPECT_GT(late.last_time.seconds, 0);
  EXPECT_FALSE(late.go_on());
}

TEST_F(KXAttrApplyTest, RecordsApplyToMembersButNotToContainersOrPlugInObjects) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId line = New(ydhost::kLineNode, group);
  ObjectId inner = New(ydhost::kGroupNode, group);
  ObjectId poly = New(ydhost::kPolygonNode, inner);
  ObjectId pio = New(ydhost::kParametricNode, group);
  ObjectId pioLine = New(ydhost::kLineNode, pio);
  const int32_t pioFill = O(pio).attrs.fillPattern;

  attrkram10 set;
  set.init();
  set.pen.FC = 5;
  set.fill.FC = 7;
  set.fill.BC = 9;
  set.pattern.CH = 1;
  set.pattern.Pat8 = 3;
  set.line.CH = 1;
  set.line.LD = -9876;
  set.line.LDM = 35;
  set.line.LART = 0;
  kx_apply_attributes(gHostCallBack, set, H(group));
  for (ObjectId id : {line, poly}) {
    EXPECT_EQ(O(id).attrs.colors.penFore, 5) << id;
    EXPECT_EQ(O(id).attrs.colors.fillFore, 7) << id;
    EXPECT_EQ(O(id).attrs.colors.fillBack, 9) << id;
    EXPECT_EQ(O(id).attrs.lineWeight, 35) << id;
  }
  EXPECT_EQ(O(line).attrs.fillPattern, 3);
  EXPECT_EQ(O(pioLine).attrs.colors.penFore, ydhost::Attributes{}.colors.penFore);
  EXPECT_EQ(O(pio).attrs.fillPattern, pioFill);
  // The plain fill setter visits no members without caller parameters, and
  // a group itself is never changed.
  kx_set_fill_pattern_tree(gHostCallBack, H(group), 6);
  EXPECT_EQ(O(line).attrs.fillPattern, 3);
  kx_set_fill_pattern_tree(gHostCallBack, H(line), 6);
  EXPECT_EQ(O(line).attrs.fillPattern, 6);
  kx_walk_params p;
  kx_apply_pattern(gHostCallBack, set.pattern, H(group), &p);
  EXPECT_EQ(O(line).attrs.fillPattern, 3);
  EXPECT_EQ(O(poly).attrs.fillPattern, 3);
  EXPECT_EQ(O(pio).attrs.fillPattern, pioFill);
  p.include_parametric = 1;
  kx_apply_pattern(gHostCallBack, set.pattern, H(group), &p);
  EXPECT_EQ(O(pioLine).attrs.fillPattern, 3);

  // An unused record changes nothing; a by-class record sets the switches.
  linienkram off;
  off.init();
  off.LDM = 99;
  kx_apply_line(gHostCallBack, off, H(line));
  EXPECT_EQ(O(line).attrs.lineWeight, 35);
  linienkram byClass;
  byClass.init();
  byClass.CH = 1;
  byClass.BYCL = 1;
  byClass.flags |= ldkram::kByClass;
  kx_apply_line(gHostCallBack, byClass, H(line));
  EXPECT_TRUE(O(line).attrs.byClass & ydhost::kLineWeightByClass);
  EXPECT_TRUE(O(line).attrs.byClass & ydhost::kLineTypeByClass);
  farbkram penByClass;
  penByClass.init_pen();
  penByClass.use_c = 1;
  kx_apply_colour(gHostCallBack, penByClass, H(poly));
  EXPECT_TRUE(O(poly).attrs.byClass & ydhost::kPenColorsByClass);
  const Json j = Dumped(poly);
  EXPECT_EQ(j["attributes"]["colors"], Json::array({7, 9, 5, 0})) << j.dump();
  EXPECT_EQ(j["attributes"]["fill"], 3) << j.dump();
}

TEST_F(KXAttrApplyTest, OptionalFillDescentPenAndFillTogetherAndDefaultMarkers) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId line = New(ydhost::kLineNode, group);
  kx_walk_params p;
  // With parameters the members are visited only when asked.
  kx_set_fill_pattern_tree_optional(gHostCallBack, H(group), 4, false, &p);
  EXPECT_NE(O(line).attrs.fillPattern, 4);
  EXPECT_EQ(p.no_descent, 0);  // the caller's parameters as they were
  kx_set_fill_pattern_tree_optional(gHostCallBack, H(group), 4, true, &p);
  EXPECT_EQ(O(line).attrs.fillPattern, 4);

  // Pen first, then fill, onto one object.
  farbkram14 pen, fill;
  pen.init_pen(), fill.init_fill();
  pen.FC = pen.BC = 5;
  fill.FC = 7, fill.BC = 9;
  kx_apply_pen_and_fill(gHostCallBack, &pen, &fill, H(line), true);
  EXPECT_EQ(O(line).attrs.colors.penFore, 5);
  EXPECT_EQ(O(line).attrs.colors.fillFore, 7);
  EXPECT_EQ(O(line).attrs.colors.fillBack, 9);
  fill.FC = 3;
  kx_apply_pen_and_fill(gHostCallBack, pen, fill, H(line), true);
  EXPECT_EQ(O(line).attrs.colors.fillFore, 3);

  // The default markers go back to the default arrowhead.
  pfeilkram14 marked;
  marked.set_checked(true);
  marked.set_art(1280);
  marked.apply_start_default(gHostCallBack);
  marked.apply_end_default(gHostCallBack);
  pfeilkram14 before;
  before.set_checked(true);
  before.read_start_default(gHostCallBack);
  ASSERT_EQ(before.get_art(), 1280);
  kx_reset_default_markers(gHostCallBack);
  pfeilkram14 start, end, fresh;
  start.set_checked(true), end.set_checked(true);
  start.read_start_default(gHostCallBack);
  end.read_end_default(gHostCallBack);
  EXPECT_EQ(start.get_art(), fresh.get_art());
  EXPECT_EQ(end.get_art(), fresh.get_art());
}

TEST_F(KXAttrApplyTest, ClassesGoOnTheGroupWhileItsMembersKeepTheirs) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId a = New(ydhost::kLineNode, group);
  ObjectId b = New(ydhost::kPolygonNode, group);
  host.Doc().NewClass(u"Glass");
  const int32_t glass = host.Doc().ClassIndexOf(u"Glass");
  O(b).classIndex = glass;
  const int32_t before = O(a).classIndex;

  kk cls;
  cls.init();
  cls.flags = kx_class_use | kx_class_create;
  cls.set_name(TXString("Rail-Posts"));
  kx_apply_class(gHostCallBack, cls, H(group));
  const int32_t posts = host.Doc().ClassIndexOf(u"Rail-Posts");
  ASSERT_GT(posts, 0);  // created because the record asks for it
  EXPECT_EQ(O(group).classIndex, posts);
  EXPECT_EQ(O(a).classIndex, before);
  EXPECT_EQ(O(b).classIndex, glass);
  EXPECT_EQ(Dumped(group)["class"], "Rail-Posts");

  // With the sub-objects: everything takes it except the excluded class.
  klasse_setzen_params params;
  params.auch_uos = 1;
  params.add_class(glass);
  kx_apply_class(gHostCallBack, cls, H(group), &params);
  EXPECT_EQ(O(a).classIndex, posts);
  EXPECT_EQ(O(b).classIndex, glass);

  // At most fifteen objects of an excluded class keep it: those met first,
  // in the order of the tree.
  ObjectId many = New(ydhost::kGroupNode, Layer());
  std::vector<ObjectId> glassy;
  for (int i = 0; i < 17; ++i) {
    glassy.push_back(New(ydhost::kLineNode, many));
    O(glassy.back()).classIndex = glass;
  }
  klasse_ausschluss listed;
  const size_t wide = host.Log().Count("ISDK::GetObjectClass"), numbered = host.Log().Count("JD_GetObjectClass");
  listed.collect(gHostCallBack, H(many), &params);
  // The classes are read through the numbered routine.
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectClass"), wide);
  EXPECT_GE(host.Log().Count("JD_GetObjectClass"), numbered + 17);
  EXPECT_EQ(listed.anzahl[0], klasse_ausschluss::kPerClass);
  EXPECT_EQ(listed.objekte[0][0], H(glassy[0]));
  kx_apply_class(gHostCallBack, cls, H(many), &params);
  EXPECT_EQ(O(glassy[14]).classIndex, glass);
  EXPECT_EQ(O(glassy[15]).classIndex, posts);
  EXPECT_EQ(O(glassy[16]).classIndex, posts);

  // A class the document lacks without the create bit: the none class.
  kk missing;
  missing.init();
  missing.flags = kx_class_use;
  missing.set_name(TXString("Nowhere"));
  ObjectId c = New(ydhost::kLineNode, Layer());
  kx_apply_class(gHostCallBack, missing, H(c));
  EXPECT_EQ(host.Doc().ClassIndexOf(u"Nowhere"), 0);
  EXPECT_EQ(O(c).classIndex, JD_GetNoneClassIndex(gHostCallBack));
  // A listed object is left alone.
  klasse_setzen_params keep;
  keep.add_object(H(c));
  kx_apply_class(gHostCallBack, cls, H(c), &keep);
  EXPECT_NE(O(c).classIndex, posts);
}


// The host carries a group's class to its members; the class attribute's
// mode class puts them back, unless the sub-objects are to take it too.
TEST_F(KXAttrApplyTest, AModeClassOnAGroupKeepsOrPassesOnTheMembersClasses) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId inner = New(ydhost::kGroupNode, group);
  ObjectId a = New(ydhost::kLineNode, inner);
  ObjectId b = New(ydhost::kPolygonNode, group);
  host.Doc().NewClass(u"Glass");
  host.Doc().NewClass(u"Posts");
  host.Doc().NewClass(u"Rails");
  const int32_t glass = host.Doc().ClassIndexOf(u"Glass");
  const int32_t posts = host.Doc().ClassIndexOf(u"Posts");
  const int32_t rails = host.Doc().ClassIndexOf(u"Rails");
  gSDK->SetObjectClass(H(group), glass);
  EXPECT_EQ(O(a).classIndex, glass);
  EXPECT_EQ(O(b).classIndex, glass);
  O(b).classIndex = rails;

  klassenkram14 active;
  active.init_use_class();
  klasse_setzen_params params;
  params.klasse_aktiv = posts;
  active.apply_to_object(gHostCallBack, H(group), &params);
  EXPECT_EQ(O(group).classIndex, posts);
  EXPECT_EQ(O(inner).classIndex, glass);
  EXPECT_EQ(O(a).classIndex, glass);

  EXPECT_EQ(O(b).classIndex, rails);

  params.klasse_aktiv = posts;
  params.auch_uos = 1;
  params.add_class(rails);
  O(group).classIndex = glass;
  active.apply_to_object(gHostCallBack, H(group), &params);
  EXPECT_EQ(O(group).classIndex, posts);
  EXPECT_EQ(O(inner).classIndex, posts);
  EXPECT_EQ(O(a).classIndex, posts);
  EXPECT_EQ(O(b).classIndex, rails) << "an excluded class stays";
}

// Only objects whose type carries a class are remembered with their class
// while a group takes one; the host says which types do (bit 0 of the
// type's properties).
TEST_F(KXAttrApplyTest, OnlyClassCarryingMembersAreRememberedWithTheirClass) {
  EXPECT_TRUE(kx_type_has_class(ydhost::kLineNode));
  EXPECT_TRUE(kx_type_has_class(ydhost::kGroupNode));
  EXPECT_FALSE(kx_type_has_class(31)) << "a layer carries no class";
  EXPECT_FALSE(kx_type_has_class(16)) << "nor does a symbol definition";

  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId line = New(ydhost::kLineNode, group);
  ObjectId poly = New(ydhost::kPolygonNode, group);
  kx_class_list all;
  kx_collect_changed_classes(H(group), all, 12345, 0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].first, H(line));
  // Lines said to carry no class are passed over; the walk goes on below.
  const auto* previous = host.SDK().Get<YDFC::SDKOps::GetObjectTypeProperties>();
  ASSERT_NE(previous, nullptr);
  const std::function<uint32_t(int16_t)> traits = *previous;
  host.SDK().On<YDFC::SDKOps::GetObjectTypeProperties>(
      [traits](int16_t type) -> uint32_t { return type == ydhost::kLineNode ? traits(type) & ~1u : traits(type); });
  kx_class_list some;
  kx_collect_changed_classes(H(group), some, 12345, 0);
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(some[0].first, H(group));
  EXPECT_EQ(some[1].first, H(poly));
}

// A parametric object gives its own class but keeps its members to itself,
// also where the walk starts at it.
TEST_F(KXAttrApplyTest, AParametricObjectKeepsItsMembersClassesToItself) {
  ObjectId pio = New(ydhost::kParametricNode, Layer());
  New(ydhost::kLineNode, pio);
  kx_class_list list;
  kx_collect_changed_classes(H(pio), list, 12345, 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, H(pio));
}

// The caller's record rules the object it is given; every member's
// subtree is walked with a fresh default record, which leaves parametric
// objects alone even where the caller's record includes them.
TEST_F(KXAttrApplyTest, LineStylesWalkTheMembersWithFreshRecords) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId inner = New(ydhost::kGroupNode, group);
  ObjectId deep = New(ydhost::kLineNode, inner);
  ObjectId pio = New(ydhost::kParametricNode, group);
  ObjectId pioLine = New(ydhost::kLineNode, pio);
  const int32_t before = gSDK->GetLineStyle(H(pioLine));
  kx_walk_params p;
  p.include_parametric = 1;
  kx_set_line_style_tree(gHostCallBack, H(group), -3, &p);
  EXPECT_EQ(gSDK->GetLineStyle(H(deep)), -3);
  EXPECT_EQ(gSDK->GetLineStyle(H(pioLine)), before);
  // Given the parametric object itself, the caller's record lets it in.
  kx_set_line_style_tree(gHostCallBack, H(pio), -3, &p);
  EXPECT_EQ(gSDK->GetLineStyle(H(pio)), -3);
}

TEST_F(KXAttrApplyTest, ClassFlagsSwitchTheByClassStatesOfObjectsAndDefaults) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId line = New(ydhost::kLineNode, group);
  klassenflags f;
  f.use[2] = f.use[4] = 1;  // fill pattern and line weight
  f.apply_tree(gHostCallBack, H(group), true);
  EXPECT_EQ(O(line).attrs.byClass, ydhost::kFillPatternByClass | ydhost::kLineWeightByClass);
  klassenflags r;
  r.read(gHostCallBack, H(line));
  EXPECT_EQ(std::vector<int>(r.use, r.use + 6), (std::vector<int>{0, 0, 1, 0, 1, 0}));
  // Only what is handled is read.
  klassenflags partial;
  partial.set_all_changed(0);
  partial.change[4] = 1;
  partial.use[2] = 7;
  partial.read(gHostCallBack, H(line));
  EXPECT_EQ(+partial.use[2], 7);
  EXPECT_EQ(+partial.use[4], 1);

  // The defaults: switched on, then off again by a different value and the
  // old one back; the value itself stays.
  klassenflags on;
  on.set_all_changed(0);
  on.change[2] = 1;
  on.use[2] = 1;
  JD_SetDefaultFillPattern(gHostCallBack, 5);
  on.apply(gHostCallBack, nullptr);
  EXPECT_TRUE(host.Doc().State().defaults.byClass & ydhost::kFillPatternByClass);
  klassenflags off = on;
  off.use[2] = 0;
  off.apply(gHostCallBack, nullptr);
  EXPECT_FALSE(host.Doc().State().defaults.byClass & ydhost::kFillPatternByClass);
  EXPECT_EQ(JD_GetDefaultFillPattern(gHostCallBack), 5);
}


TEST_F(KXAttrApplyTest, ExtrudeMembersLoseTheirFillsAndMarkedObjectsTheirAttributes) {
  ObjectId group = New(ydhost::kGroupNode, Layer());
  ObjectId loose = New(ydhost::kPolygonNode, group);
  ObjectId extrude = New(ydhost::kExtrudeNode, group);
  ObjectId profile = New(ydhost::kPolygonNode, extrude);
  O(loose).attrs.fillPattern = 4;
  O(profile).attrs.fillPattern = 4;
  O(extrude).attrs.fillPattern = 4;
  kx_walk_params p;
  kx_clear_extrude_member_fills(gHostCallBack, H(group), p);
  EXPECT_EQ(O(profile).attrs.fillPattern, 0);
  EXPECT_EQ(O(loose).attrs.fillPattern, 4);
  EXPECT_EQ(O(extrude).attrs.fillPattern, 4);

  kx_mark_object(gHostCallBack, H(loose), 1);
  EXPECT_EQ(O(loose).attrs.lineWeight, 0);
  EXPECT_EQ(O(loose).attrs.fillPattern, 0);
  EXPECT_EQ(O(loose).attrs.colors.fillBack, 4);
  EXPECT_EQ(O(loose).attrs.colors.penFore, kx_rgb_to_color_index(gHostCallBack, 0, 65535, 65535));
  SMarkerStyle m;
  kx_marker_defaults(&m);
  EXPECT_EQ(+m.style, 1280);
  EXPECT_EQ(+m.thickness, 2.0);
}


TEST_F(KXAttrApplyTest, TextObjectsTakeTheAttributeSetOfTheirRecordClassLast) {
  host.Doc().NewClass(u"Labels");
  ObjectId a = New(ydhost::kTextNode, Layer());
  ObjectId b = New(ydhost::kTextNode, Layer());
  textobjekt_parameter par(nullptr, nullptr);
  par.add_objekt(H(a));
  par.add_objekt(H(b));
  attribute_set set;
  set.has_pen = true;
  set.pen.FC = 6;
  set.has_class = true;
  set.klasse.set_class_name(TXString("Labels"));
  par.set_attribute(set);
  par.apply_attribute(gHostCallBack, true);
  for (ObjectId id : {a, b}) {
    EXPECT_EQ(O(id).attrs.colors.penFore, 6);
    EXPECT_EQ(O(id).classIndex, host.Doc().ClassIndexOf(u"Labels"));
  }
  // Parts not present are left alone; the single objects are empty here.
  const int32_t fill = O(a).attrs.fillPattern;
  par.apply_attribute(gHostCallBack, false);
  par.m_attribute.has_pattern = false;
  par.apply_attribute_to(gHostCallBack, H(a));
  EXPECT_EQ(O(a).attrs.fillPattern, fill);
  par.reset();
  EXPECT_FALSE(par.m_attribute.has_pen || par.m_attribute.has_class);
}

// ---- a railing-shaped object ----
constexpr int32_t kRailTag = ('R' << 24) | ('a' << 16) | ('i' << 8) | 'l';

// The settings of a small railing: a length, a post spacing, the class and
// attribute set of its posts and the class and line of its handrail. One
// walk writes and reads them.
struct RailSettings {
  int16_t version = 3;
  double length = 4.0, spacing = 1.0;
  TXString name{"Balcony"};
  kk postClass, railClass;
  attrkram10 postAttributes;
  linienkram railLine;

  RailSettings() {
    postClass.init();
    railClass.init();
    postAttributes.init();
    railLine.init();
  }
  void walk(ft12& t, ft12_io& io, kxerror& e) {
    io.transfer_version(version, t, e);
    io.transfer_f64(length, t, TXString("length"), e);
    io.transfer_f64(spacing, t, TXString("spacing"), e);
    io.transfer_cs(name, t, TXString("name"), e);
    io.transfer_class_fields(postClass, t, TXString("post class"), e);
    io.transfer_attrkram10_fields(postAttributes, t, TXString("post attributes"), e);
    io.transfer_class_fields(railClass, t, TXString("rail class"), e);
    io.transfer_linienkram_fields(railLine, t, TXString("rail line"), e);
  }
};

kxerror Store(RailSettings& s, KDObjectHandle obj) {
  ft12 t(obj);
  kxerror e;
  ft12_io io;
  io.set_write_mode();
  s.walk(t, io, e);
  io.apply_counts(&t);
  if (e.failed()) return e;
  return t.write_tag(obj, kRailTag);
}

kxerror Load(RailSettings& s, KDObjectHandle obj) {
  ft12 t(obj);
  kxerror e = t.read_tag(obj, kRailTag);
  if (e.failed()) return e;
  ft12_io io;
  io.set_read_mode();
  io.set_preset_error(kxerror(TXString(kKXTagErrors), int16_t(30)));
  s.walk(t, io, e);
  return e;
}

TEST_F(KXAttrApplyTest, ARailingRegeneratesItsClassedPlanGroupsFromItsTag) {
  ObjectId railing = New(ydhost::kParametricNode, Layer());
  RailSettings s;
  s.length = 3.0;
  s.postClass.flags = kx_class_use | kx_class_create;
  s.postClass.set_name(TXString("Rail-Posts"));
  s.railClass.flags = kx_class_use | kx_class_create;
  s.railClass.set_name(TXString("Rail-Handrail"));
  s.postAttributes.fill.FC = 12;
  s.postAttributes.pattern.CH = 1;
  s.postAttributes.pattern.Pat8 = 2;
  s.postAttributes.line.LD = -9876;
  s.postAttributes.line.LDM = 20;
  s.railLine.CH = 1;
  s.railLine.LD = -9876;
  s.railLine.LDM = 50;
  ASSERT_TRUE(Store(s, H(railing)).is_ok());

  // Recalculation: settings from the tag only, then the plan groups.
  RailSettings r;
  r.length = r.spacing = 0;
  ASSERT_TRUE(Load(r, H(railing)).is_ok());
  EXPECT_EQ(Utf8(r.name), "Balcony");
  EXPECT_EQ(+r.length, 3.0);
  ObjectId posts = New(ydhost::kGroupNode, railing);
  std::vector<ObjectId> postIds;
  for (double x = 0; x <= r.length + 1e-9; x += r.spacing) postIds.push_back(New(ydhost::kPolygonNode, posts));
  ObjectId rail = New(ydhost::kLineNode, railing);
  kx_apply_class(gHostCallBack, r.postClass, H(posts));
  kx_walk_params inside;
  kx_apply_attributes(gHostCallBack, r.postAttributes, H(posts), &inside);
  kx_apply_class(gHostCallBack, r.railClass, H(rail));
  kx_apply_line(gHostCallBack, r.railLine, H(rail));

  ASSERT_EQ(postIds.size(), 4u);
  const Json group = Dumped(posts);
  EXPECT_EQ(group["class"], "Rail-Posts") << group.dump();
  ASSERT_EQ(group["members"].size(), 4u);
  for (const Json& m : group["members"]) {
    EXPECT_EQ(m["attributes"]["fill"], 2) << m.dump();
    EXPECT_EQ(m["attributes"]["line weight"], 20) << m.dump();
    EXPECT_EQ(m["attributes"]["colors"][0], 12) << m.dump();
  }
  const Json handrail = Dumped(rail);
  EXPECT_EQ(handrail["class"], "Rail-Handrail");
  EXPECT_EQ(handrail["attributes"]["line weight"], 50);

  // A tag that is one value short refuses with the caller's own error.
  ft12 t;
  ASSERT_TRUE(t.read_tag(H(railing), kRailTag).is_ok());
  t.array(ft12::kSI32).used -= 1;
  ASSERT_TRUE(t.write_tag(H(railing), kRailTag).is_ok());
  RailSettings cut;
  EXPECT_TRUE(Load(cut, H(railing)).is_error(TXString(kKXTagErrors), 30));
}

}  // namespace
}  // namespace kxtest
