// Wall styles read from and applied to walls through the attribute set, a
// styled wall's pen, the switched-off carrier group of a compact tag's
// accessories when an owner turns it on, and switching a plug-in object's
// parameters off.
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXDump.h"
#include "KXNamedAttributes.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxparameterstates.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/ParameterStates.h"
#include "ydhost/WallStyles.h"

namespace kxtest {
namespace {

using ydhost::ObjectId;
CallBackBlock* cb() { return gHostCallBack; }
constexpr int32_t kTag = ('K' << 24) | ('X' << 16) | ('c' << 8) | 'g';
constexpr int32_t kGroupTag = ('K' << 24) | ('X' << 16) | ('z' << 8) | '=';
constexpr OSType kIndexTag = ('K' << 24) | ('X' << 16) | ('3' << 8) | 'k';

class KXWallStylesTest : public KXTest {
 protected:
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  KDObjectHandle Wall() { return JD_CreateWall(cb(), WorldPt{0, 0}, WorldPt{0, 5000}, 200); }
  KDObjectHandle Style(const char16_t* name, int16_t pen, bool penByClass) {
    KDObjectHandle s = ydhost::CreateWallStyle(host, name);
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(kx_set_object_variable_short(cb(), s, 1183, pen));
    EXPECT_TRUE(kx_set_object_variable_bool(cb(), s, 1187, penByClass));
    return s;
  }
  int32_t IndexOf(KDObjectHandle h) { return gSDK->GetObjectInternalIndex(h); }
};

TEST_F(KXWallStylesTest, TheAttributeSetReadsAndAppliesAWallsStyle) {
  KDObjectHandle wall = Wall();
  KDObjectHandle brick = Style(u"Brick", 5, false);
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{0, 10, 10, 0});

  objattrkram14 set;
  set.init();
  EXPECT_FALSE(set.read_from_object(cb(), wall));  // a wall without a style
  EXPECT_EQ(set.wandstil, 0);

  set.wandstil = IndexOf(brick);
  ASSERT_TRUE(set.apply_to_object(cb(), wall));
  objattrkram14 read;
  read.init();
  EXPECT_TRUE(read.read_from_object(cb(), wall));
  EXPECT_EQ(read.wandstil, IndexOf(brick));
  TXString name;
  read.get_wall_style_name(name);
  EXPECT_EQ(std::string(name.GetCharPtr()), "Brick");
  const ObjectId wallId = ydhost::Document::IdOf(wall);
  EXPECT_EQ(ydhost::WallStyleOf(host.Doc(), *host.Doc().Find(wallId)), IndexOf(brick));
  EXPECT_EQ(DumpedObject(host.Doc(), wallId)["wall style"], "Brick");

  // Other objects take no style and read none.
  EXPECT_FALSE(set.apply_to_object(cb(), rect));
  EXPECT_FALSE(read.read_from_object(cb(), rect));
  EXPECT_EQ(read.wandstil, 0);
  // An index that names no wall style is refused.
  set.wandstil = IndexOf(rect);
  EXPECT_FALSE(set.apply_to_object(cb(), wall));

  // A set without a style removes the wall's.
  set.wandstil = 0;
  EXPECT_TRUE(set.apply_to_object(cb(), wall));
  EXPECT_FALSE(read.read_from_object(cb(), wall));
  EXPECT_EQ(read.wandstil, 0);
  EXPECT_FALSE(set.apply_to_object(cb(), wall));  // nothing left to remove
  EXPECT_FALSE(DumpedObject(host.Doc(), wallId).contains("wall style"));
  read.get_wall_style_name(name);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(KXWallStylesTest, AStyledWallDrawsWithTheStylesPen) {
  KDObjectHandle wall = Wall();
  KDObjectHandle plain = Wall();
  KDObjectHandle brick = Style(u"Brick", 5, true);
  ASSERT_TRUE(gSDK->SetWallStyle(wall, IndexOf(brick), 0, 0));
  const struct {
    const char* name;
    KDObjectHandle object;
    bool ownOnly;
    int16_t fc, bc;
    uint8_t useC;
  } cases[] = {
      {"styled wall", wall, false, kx_color_to_table(cb(), 5), kx_color_to_table(cb(), 5), 1},
      {"styled wall, own values only", wall, true, kx_color_to_table(cb(), 5), kx_color_to_table(cb(), 5), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    farbkram14 pen;
    pen.init_pen();
    pen.en_c = 1;
    pen.read_pen(cb(), c.object, &c.ownOnly);
    EXPECT_EQ(pen.FC, c.fc);
    EXPECT_EQ(pen.BC, c.bc);
    EXPECT_EQ(pen.use_c, c.useC);
  }
  // A wall without a style keeps its own pen.
  ColorRecord colors{};
  JD_GetColors(cb(), plain, &colors);
  farbkram14 pen;
  pen.init_pen();
  pen.read_pen_all(cb(), plain);
  EXPECT_EQ(pen.FC, int16_t(colors.penFore));
}

// The style object itself gives the pen, whatever object it is read for; a
// missing style or a colour not in use reads nothing.
TEST_F(KXWallStylesTest, APenIsReadFromAWallStyleObjectDirectly) {
  KDObjectHandle brick = Style(u"Brick", 6, true);
  const struct {
    const char* name;
    KDObjectHandle style;
    bool ownOnly;
    uint8_t enC, bgc;
    int16_t fc, bc;
    uint8_t useC;
  } cases[] = {
      {"by class offered", brick, false, 1, 1, kx_color_to_table(cb(), 6), kx_color_to_table(cb(), 6), 1},
      {"own values only", brick, true, 1, 1, kx_color_to_table(cb(), 6), kx_color_to_table(cb(), 6), 0},
      {"by class not offered", brick, false, 0, 1, kx_color_to_table(cb(), 6), kx_color_to_table(cb(), 6), 0},
      {"no style", nullptr, false, 1, 1, 33, 44, 9},
      {"background not used", brick, false, 1, 0, 33, 44, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    farbkram14 pen;
    pen.init_pen();
    pen.FC = 33, pen.BC = 44, pen.use_c = 9;
    pen.en_c = c.enC, pen.BGC = c.bgc;
    pen.read_pen_from_style(cb(), c.style, c.ownOnly);
    EXPECT_EQ(pen.FC, c.fc);
    EXPECT_EQ(pen.BC, c.bc);
    EXPECT_EQ(pen.use_c, c.useC);
  }
}

// A line that follows its set's class becomes a line of fixed values that
// draws as the class does; the general set takes the pen with it.
TEST_F(KXWallStylesTest, ALineResolvedWithItsSetsClassKeepsTheClassesWeight) {
  const int32_t posts = host.Doc().NewClass(u"Posts") ? host.Doc().ClassIndexOf(u"Posts") : 0;
  ASSERT_GT(posts, 1);
  JD_SetClassLineWeight(cb(), posts, 14);
  objattrkram14 set;
  set.init();
  set.klasse.set_flags(set.klasse.flags() | klassenkram14::kUse);
  set.klasse.set_class_name(TXString("Posts"));
  set.linie.init_used();
  set.linie.set_ld(3);
  set.linie.set_thickness_by_class(true);
  set.stift.FC = 7;

  linienkram14 line;
  line.take_resolved_from_set(cb(), &set);
  EXPECT_FALSE(line.is_thickness_by_class());
  EXPECT_FALSE(line.is_type_by_class());
  EXPECT_EQ(line.get_mils(cb()), 14);
  // Without a by-class part the set's line is taken as it is.
  set.linie.set_thickness_by_class(false);
  line.take_resolved_from_set(cb(), &set);
  EXPECT_TRUE(line.equals(&set.linie));
  // No set changes nothing.
  linienkram14 before = line;
  line.take_resolved_from_set(cb(), nullptr);
  EXPECT_TRUE(line.equals(&before));

  set.linie.set_thickness_by_class(true);
  attrkram14 general;
  general.init();
  general.take_from_attribute_set(&set);
  EXPECT_EQ(general.stift.FC, 7);
  EXPECT_EQ(general.linie.get_mils(cb()), 14);
  EXPECT_FALSE(general.linie.is_thickness_by_class());
}

// ---- the carrier group of a tag's accessories ----

class KXCarrierGroupTest : public KXTest {
 protected:
  static KDObjectHandle H(ObjectId id) { return ydhost::Document::HandleOf(id); }
  void SetUp() override {
    owner = host.Doc().NewObject(ydhost::kParametricNode, host.Doc().State().activeLayer).id;
    host.Doc().NewClass(u"Posts");
    host.Doc().NewResource(97, u"Oak");
    host.Doc().NewResource(66, u"Cross");
    dashes = host.Doc().NewResource(96, u"Dashes").id;
    s.name_resources(int32_t(dashes));
  }
  // The attributes written into a tag of the owner, with the carrier group
  // on or off.
  kxerror Store(ft12& t, bool carrier) {
    t.prepare_for_tag_write(H(owner));
    t.m_accessory_group = carrier ? 1 : 0;
    kxerror e;
    ft12_io io;
    s.walk(t, io, e);
    io.apply_counts(&t);
    return e.failed() ? e : t.write_tag(H(owner), kTag);
  }
  std::vector<KDObjectHandle> CarrierGroups() {
    std::vector<KDObjectHandle> out;
    KDObjectHandle profile = JD_GetCustomObjectProfileGroup(cb(), H(owner));
    // Without a profile group of its own the object takes the carrier group
    // as its profile group.
    if (profile && gSDK->FindAttachedData(profile, kGroupTag)) out.push_back(profile);
    for (KDObjectHandle h = profile ? JD_FirstMemberObject(cb(), profile) : nullptr; h; h = JD_NextObject(cb(), h))
      if (gSDK->FindAttachedData(h, kGroupTag)) out.push_back(h);
    return out;
  }
  int32_t Index(const char* name) {
    int32_t index = 0;
    gSDK->GetIndexByName(TXString(name), index);
    return index;
  }
  ObjectId owner = 0, dashes = 0;
  Named s;
};

TEST_F(KXCarrierGroupTest, SwitchedOnItNotesEachResourceOnceAndCarriesItInTheProfileGroup) {
  ft12 t(H(owner));
  ASSERT_TRUE(Store(t, true).is_ok());
  const auto& index = t.accessory_index();
  ASSERT_EQ(index.size(), 4u);
  const struct {
    const char* name;
    int16_t kind;
  } want[] = {{"Posts", 2}, {"Oak", 1}, {"Cross", 3}, {"Dashes", 4}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_NE(Index(want[i].name), 0);
    EXPECT_EQ(index[i].index, Index(want[i].name));
    EXPECT_EQ(index[i].kind, want[i].kind);
  }
  // A second pass over the same attributes adds nothing.
  kxerror e;
  ft12_io again;
  s.walk(t, again, e);
  EXPECT_EQ(t.accessory_index().size(), 4u);

  // The index table goes with the owner, one value per entry.
  int32_t count = 0;
  ASSERT_TRUE(JD_GetTaggedDataCount(cb(), H(owner), kIndexTag, 15, 3, &count));
  ASSERT_EQ(count, 4);
  for (int32_t i = 0; i < count; ++i) {
    void* storage = nullptr;
    ASSERT_TRUE(JD_GetTaggedDataValue(cb(), H(owner), kIndexTag, 15, 3, &i, &storage));
    EXPECT_EQ(*static_cast<const int32_t*>(storage), index[size_t(i)].index) << i;
  }
  // One tiny object per resource in the index's order, each using it: a
  // circle in the class, a textured polyline, circles with the hatch and
  // with the line type.
  std::vector<KDObjectHandle> groups = CarrierGroups();
  ASSERT_EQ(groups.size(), 1u);
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = JD_FirstMemberObject(cb(), groups[0]); m; m = JD_NextObject(cb(), m)) members.push_back(m);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(JD_GetObjectClass(cb(), members[0]), host.Doc().ClassIndexOf(u"Posts"));
  EXPECT_EQ(gSDK->GetObjectType(members[1]), 5);
  EXPECT_EQ(gSDK->GetFillPattern(members[2]), -Index("Cross"));
  EXPECT_EQ(gSDK->GetLineStyle(members[3]), -Index("Dashes"));

  // The first carrier group became the object's profile group; written
  // again, the new group goes into that profile group, and a third write
  // replaces the group there.
  ASSERT_EQ(JD_GetCustomObjectProfileGroup(cb(), H(owner)), groups[0]);
  ft12 u(H(owner));
  ASSERT_TRUE(Store(u, true).is_ok());
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb(), H(owner)), groups[0]);
  const std::vector<KDObjectHandle> second = CarrierGroups();
  ASSERT_EQ(second.size(), 2u);
  ft12 u3(H(owner));
  ASSERT_TRUE(Store(u3, true).is_ok());
  const std::vector<KDObjectHandle> third = CarrierGroups();
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0], groups[0]);
  EXPECT_NE(third[1], second[1]);

  // Inside a profile group of the object's own, the carrier group replaces
  // the earlier one there.
  JD_DeleteObject(cb(), JD_GetCustomObjectProfileGroup(cb(), H(owner)), false);
  KDObjectHandle own = JD_CreateGroup(cb());
  ASSERT_TRUE(JD_SetCustomObjectProfileGroup(cb(), H(owner), own));
  for (int round = 0; round < 2; ++round) {
    ft12 w(H(owner));
    ASSERT_TRUE(Store(w, true).is_ok());
    ASSERT_EQ(JD_GetCustomObjectProfileGroup(cb(), H(owner)), own);
    EXPECT_EQ(CarrierGroups().size(), 1u) << round;
  }

  // Switched off, as the library leaves it: no index is noted and the group
  // goes.
  ft12 off(H(owner));
  ASSERT_TRUE(Store(off, false).is_ok());
  EXPECT_TRUE(off.accessory_index().empty());
  EXPECT_TRUE(CarrierGroups().empty());
}

TEST_F(KXCarrierGroupTest, TheGroupIsTakenOnlyByAPluginObject) {
  ft12 t(H(owner));
  const struct {
    const char* name;
    KDObjectHandle pio;
    int32_t error;
  } cases[] = {
      {"no object", nullptr, 7},
      {"a rectangle", JD_CreateRectangle(cb(), WorldRect{0, 10, 10, 0}), 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KDObjectHandle group = JD_CreateGroup(cb());
    ASSERT_NE(group, nullptr);
    const ObjectId id = ydhost::Document::IdOf(group);
    kxerror result;
    bool done = true;
    gruppe_ft12_in_profile_group_kopieren(t, result, c.pio, group, &done);
    EXPECT_FALSE(done);
    EXPECT_EQ(result.get_index(), c.error);
    EXPECT_EQ(host.Doc().Find(id), nullptr);  // not taken: deleted
  }
  // A plug-in object without a profile group takes the group as its profile
  // group.
  KDObjectHandle group = JD_CreateGroup(cb());
  kxerror result;
  bool done = false;
  gruppe_ft12_in_profile_group_kopieren(t, result, H(owner), group, &done);
  EXPECT_TRUE(done);
  EXPECT_TRUE(result.is_ok());
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb(), H(owner)), group);
}

// ---- parameters switched off ----

TEST_F(KXWallStylesTest, AllParametersOfOnePluginObjectAreSwitchedOff) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& format = doc.NewResource(ydhost::kFormatNode, u"fixture-kind");
  auto data = std::make_shared<ydhost::FormatData>();
  data->parametric = true;
  for (const char16_t* n : {u"Width", u"Depth", u"Height"}) data->fields.push_back(ydhost::FieldDef{n, {}, 0, 0, {}});
  doc.Change(format.id).format = data;
  const ObjectId formatId = format.id;
  auto place = [&]() {
    ydhost::Object& o = doc.NewObject(ydhost::kParametricNode, doc.State().activeLayer);
    o.definition = formatId;
    const ObjectId id = o.id;
    ydhost::Object& record = doc.NewObject(ydhost::kRecordNode, 0);
    doc.Unlink(record.id);
    record.definition = formatId;
    doc.LinkAtEnd(record.id, id, ydhost::ListKind::Aux);
    return id;
  };
  const ObjectId a = place(), b = place();
  kx_disable_all_parameters(H(a));
  for (int16_t field = 1; field <= 3; ++field) {
    EXPECT_FALSE(ydhost::ParameterEnabled(doc, a, field)) << field;
    EXPECT_TRUE(ydhost::ParameterEnabled(doc, b, field)) << field;  // the other object keeps its own
  }
  EXPECT_FALSE(ydhost::ParameterEnabled(doc, a, u"Depth"));
  // Shown again field by field; hiding the other object leaves this one shown.
  kx_show_record_fields(H(a));
  kx_hide_record_fields(H(b));
  for (int16_t field = 1; field <= 3; ++field) {
    EXPECT_TRUE(ydhost::ParameterEnabled(doc, a, field)) << field;
    EXPECT_FALSE(ydhost::ParameterEnabled(doc, b, field)) << field;
  }
  kx_disable_all_parameters(H(a));
  EXPECT_FALSE(gSDK->SetParameterState(H(a), 4, false));  // beyond the fields
  EXPECT_FALSE(gSDK->SetParameterState(H(a), 0, false));
  // Not a plug-in object: nothing happens.
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{0, 10, 10, 0});
  kx_disable_all_parameters(rect);
  kx_disable_all_parameters(nullptr);
  EXPECT_FALSE(gSDK->SetParameterState(rect, 1, false));
}

}  // namespace
}  // namespace kxtest
