// The flip bookkeeping of objects in walls, vertex areas and host lengths,
// copying and restoring shape auxiliaries, texture-mapping marks,
// auto-classing, record pairs, the desktop size and importing a resource
// from a library file.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Desktop.h"
#include "kx/kxfilepath.h"
#include "kx/kxhostsignals.h"
#include "kx/kxhoststate.h"
#include "kx/kxinsertionpoint.h"
#include "kx/kxobjecttree.h"
#include "kx/kxplanes.h"
#include "kx/kxwallfeedback.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/tools/AutoClass.h"
#include "ydhost/Document.h"
#include "ydhost/KxObjectRecords.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/UIWorksheets.h"

namespace kxtest {
namespace {

using ydhost::Document;
using YDFC::YDObjects::WallBreakRecord;

CallBackBlock* cb() { return gHostCallBack; }

class KXObjectExtrasTest : public KXTest {
 protected:
  KDObjectHandle New(int16_t type, KDObjectHandle container = nullptr) {
    ydhost::ObjectId c = container ? Document::IdOf(container) : host.Doc().State().activeLayer;
    return Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  KDObjectHandle Poly(std::initializer_list<WorldPt> pts, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const WorldPt& q : pts) JD_AddPolyVertex(cb(), p, q, 0, 0.0, false);
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
  // A wall holding a plug-in object with a symbol break whose mirror byte,
  // flip flag and side code are given; the other data bytes are a pattern
  // that must come back unchanged.
  void WallWithDoor(uint8_t mirror, uint8_t flip, int16_t side) {
    wall = JD_CreateWall(cb(), WorldPt{0, 0}, WorldPt{0, 10000}, 200);
    door = New(86, wall);
    uint8_t data[32];
    for (int i = 0; i < 32; ++i) data[i] = uint8_t(0xA0 + i);
    std::memcpy(data, &door, sizeof door);
    data[kx_wall_break_mirror_byte] = mirror;
    data[kx_wall_break_flag_byte] = flip;
    std::memcpy(data + kx_wall_break_alignment, &side, sizeof side);
    JD_AddWallBreak(cb(), wall, 3000, 1, data);
  }
  WallBreakRecord Break() {
    YDFC::YDObjects::WallSymbolBreaks breaks;
    YDFC::YDObjects::YDWallObj(wall).GetBreaks(breaks);
    EXPECT_EQ(breaks.size(), 1u);
    return breaks.empty() ? WallBreakRecord{} : breaks[0];
  }
  static int16_t Side(const WallBreakRecord& b) {
    int16_t code = 0;
    std::memcpy(&code, b.data + kx_wall_break_alignment, sizeof code);
    return code;
  }
  static void ExpectPatternKept(const WallBreakRecord& b) {
    for (int i = 12; i < 32; ++i) EXPECT_EQ(b.data[i], uint8_t(0xA0 + i)) << "data byte " << i;
  }
  void Mirror(KDObjectHandle h) {
    YDFC::YDObjects::YDObject object(h);
    YDFC::Math::YDTransformMatrix m;
    object.GetEntityMatrix(m);
    m.SetUVector(-1, 0, 0);
    object.SetEntityMatrix(m);
  }
  bool Mirrored(KDObjectHandle h) {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
    return m.IsSingularOrMirrored();
  }

  KDObjectHandle wall = nullptr;
  KDObjectHandle door = nullptr;
};

TEST_F(KXObjectExtrasTest, FlipBookkeepingOfAnObjectInAWall) {
  struct Case {
    const char* name;
    uint8_t mirror, flip;
    int16_t side;
    uint8_t noFlip, keep, flipSide, toggle, side4, side2;
    bool written;
    uint8_t mirrorAfter, flipAfter;
    int16_t sideAfter;
  } cases[] = {
      // Nothing asked of a break without its mirror byte: no write.
      {"keep only", 0, 1, 0, 0, 1, 0, 0, 0, 0, false, 0, 1, 0},
      {"no-flip without mirror", 0, 1, 0, 1, 1, 0, 0, 0, 0, false, 0, 1, 0},
      {"no-flip clears the mirror", 1, 1, 0, 1, 0, 0, 0, 0, 0, true, 0, 1, 0},
      {"mirror kept", 1, 1, 0, 0, 1, 0, 0, 0, 0, true, 1, 1, 0},
      {"toggle sets", 0, 0, 0, 0, 0, 0, 1, 0, 0, true, 0, 1, 0},
      {"toggle clears", 0, 1, 0, 0, 0, 0, 1, 0, 0, true, 0, 0, 0},
      {"flip-side wins over toggle", 0, 1, 0, 0, 0, 1, 1, 0, 0, true, 0, 0, 0},
      {"flip-side on a clear flag", 0, 0, 0, 0, 0, 1, 0, 0, 0, true, 0, 0, 0},
      {"side 4", 0, 1, 1, 0, 0, 0, 0, 1, 0, true, 0, 1, 4},
      {"side 2 already", 0, 1, 2, 0, 0, 0, 0, 0, 1, false, 0, 1, 2},
      {"side 2 from 4", 0, 0, 4, 0, 0, 0, 0, 0, 1, true, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallWithDoor(c.mirror, c.flip, c.side);
    const WallBreakRecord before = Break();
    kx_wall_insertion r;
    r.object = door;
    r.wall = wall;
    r.no_flip = c.noFlip;
    r.keep = c.keep;
    r.flip_side = c.flipSide;
    r.toggle = c.toggle;
    r.side_4 = c.side4;
    r.side_2 = c.side2;
    kx_update_wall_insertion(r);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.flip_flag, c.flip);  // as found
    EXPECT_EQ(std::memcmp(r.break_found, &before, sizeof before), 0);
    const WallBreakRecord after = Break();
    EXPECT_EQ(after.data[kx_wall_break_mirror_byte], c.mirrorAfter);
    EXPECT_EQ(after.data[kx_wall_break_flag_byte], c.flipAfter);
    EXPECT_EQ(Side(after), c.sideAfter);
    EXPECT_EQ(after.GetObject(), door);
    EXPECT_EQ(after.offset, 3000);
    ExpectPatternKept(after);
    const uint8_t zeros[48] = {};
    if (c.written)
      EXPECT_EQ(std::memcmp(r.break_written, &after, sizeof after), 0);
    else
      EXPECT_EQ(std::memcmp(r.break_written, zeros, sizeof zeros), 0);
  }
}

TEST_F(KXObjectExtrasTest, TheTwoEntryPointsAndAMirroredMatrix) {
  WallWithDoor(1, 1, 0);
  bool flag = false;
  EXPECT_FALSE(kx_check_wall_insertion_flip(door, wall, true, flag));
  EXPECT_TRUE(flag);  // the flag the break had
  WallBreakRecord b = Break();
  EXPECT_EQ(b.data[kx_wall_break_flag_byte], 0);
  EXPECT_EQ(b.data[kx_wall_break_mirror_byte], 0);

  // A mirrored object is set right (its U vector negated) and reported.
  // (The host keeps plug-in objects and symbols by location and rotation
  // only, so an object with a matrix of its own stands in the wall here.)
  KDObjectHandle body = New(24, wall);
  Mirror(body);
  ASSERT_TRUE(Mirrored(body));
  EXPECT_TRUE(kx_check_wall_insertion_mirror(body, wall));
  EXPECT_FALSE(Mirrored(body));
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(body).GetEntityMatrix(m);
  EXPECT_EQ(m.GetUVector().x, 1);
  EXPECT_FALSE(kx_check_wall_insertion_mirror(body, wall));

  // Without fix-mirror the matrix stays mirrored but is reported.
  Mirror(body);
  kx_wall_insertion r;
  r.object = body;
  r.wall = wall;
  kx_update_wall_insertion(r);
  EXPECT_TRUE(r.was_mirrored);
  EXPECT_TRUE(Mirrored(body));
  EXPECT_FALSE(r.found);  // it causes no break

  // An object without a break in the wall, and no wall.
  KDObjectHandle other = New(86, wall);
  kx_wall_insertion none;
  none.object = other;
  none.wall = wall;
  kx_update_wall_insertion(none);
  EXPECT_FALSE(none.found);
  EXPECT_FALSE(kx_check_wall_insertion_flip(other, nullptr, true, flag));
  EXPECT_FALSE(flag);
  // The host refuses a flag update for a break index it does not have.
  WallBreakRecord stray = Break();
  stray.index = 5;
  EXPECT_FALSE(gSDK->SetWallBreakFlags(wall, &stray));
  EXPECT_FALSE(gSDK->SetWallBreakFlags(door, &stray));
}

TEST_F(KXObjectExtrasTest, VertexAreaAgainstTheHostsArea) {
  KDObjectHandle square = Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
  EXPECT_NEAR(kx_vertex_area(cb(), square), 100, 1e-9);
  KDObjectHandle triangle = Poly({{0, 0}, {4, 0}, {0, 3}}, false);  // counter-clockwise too
  EXPECT_NEAR(kx_vertex_area(cb(), triangle), 6, 1e-9);
  EXPECT_EQ(kx_vertex_area(cb(), JD_CreateLocus(cb(), WorldPt{1, 1})), -9876.0);
  EXPECT_EQ(kx_vertex_area(cb(), nullptr), -9876.0);

  // A host that reports its area in other units: the power of ten that
  // comes nearest to the computed area is taken when nearer than the area.
  static double reported = 0;
  host.Routines().Set<YDFC::Routines::Info::Routine282>(+[](KDObjectHandle, double* value) { *value = reported; });
  struct Case {
    double host, expected;
  } cases[] = {{0, 100}, {1e-11, 100}, {100.3 * 1e4, 100.3}, {99.2e31, 99.2}, {120, 100}, {1e35, 1000}};
  for (const Case& c : cases) {
    reported = c.host;
    EXPECT_NEAR(kx_vertex_area(cb(), square), c.expected, 1e-9) << c.host;
  }
}

TEST_F(KXObjectExtrasTest, VertexMeasuresOfClosedArcs) {
  // The open polyline (0,0)-(1,0)-(1,1) has length 2 and a closing edge of
  // sqrt 2 in the perimeter.
  KDObjectHandle open = Poly({{0, 0}, {1, 0}, {1, 1}}, false);
  EXPECT_NEAR(kx_vertex_length(cb(), open), 2, 1e-12);
  EXPECT_NEAR(kx_vertex_perimeter(cb(), open), 2 + std::sqrt(2.0), 1e-12);
  // A polygon of a single vertex measures 0 (only an object converted to
  // so few vertices is unmeasured); no polygon kind at all gives -9876.
  EXPECT_EQ(kx_vertex_length(cb(), Poly({{0, 0}}, false)), 0.0);
  EXPECT_EQ(kx_vertex_perimeter(cb(), Poly({{0, 0}}, true)), 0.0);
  EXPECT_EQ(kx_vertex_perimeter(cb(), Poly({}, true)), 0.0);
  EXPECT_EQ(kx_vertex_length(cb(), JD_CreateLocus(cb(), WorldPt{1, 1})), -9876.0);
}

TEST_F(KXObjectExtrasTest, HostLengthIsNonZero) {
  double out = -1;
  EXPECT_FALSE(kx_host_length_nonzero(nullptr, out, false));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(kx_host_length_nonzero(Poly({{0, 0}, {3, 0}, {3, 4}}, false), out, false));
  EXPECT_NEAR(out, 7, 1e-9);
  EXPECT_TRUE(kx_host_length_nonzero(Poly({{0, 0}, {3, 0}, {3, 4}}, true), out, false));
  EXPECT_NEAR(out, 12, 1e-9);
  EXPECT_FALSE(kx_host_length_nonzero(Poly({{2, 2}, {2, 2}}, false), out, false));

  KDObjectHandle poly3 = JD_Create3DPolygon(cb());
  JD_Add3DPolyVertex(cb(), poly3, WorldPt3{0, 0, 0}, false);
  JD_Add3DPolyVertex(cb(), poly3, WorldPt3{3, 0, 4}, true);
  EXPECT_TRUE(kx_host_length_nonzero(poly3, out, true));
  EXPECT_NEAR(out, 5, 1e-9);
  EXPECT_TRUE(kx_host_length_nonzero(poly3, out, false));
  EXPECT_NEAR(out, 3, 1e-9);  // in plan
}

TEST_F(KXObjectExtrasTest, ShapeAuxiliariesAreCopiedAndRestored) {
  KDObjectHandle owner = Poly({{0, 0}, {0, 5}, {5, 5}}, true);
  KDObjectHandle firstAux = JD_CreateLocus(cb(), WorldPt{1, 1});
  KDObjectHandle shape = Poly({{0, 0}, {1, 0}, {1, 1}}, true);
  JD_AttachAuxObject(cb(), firstAux, owner);
  EXPECT_EQ(kx_copy_first_shape_aux(cb(), owner), nullptr);  // only the first entry
  JD_AttachAuxObject(cb(), shape, owner);
  ASSERT_EQ(JD_FirstAuxObject(cb(), owner), firstAux);
  ASSERT_EQ(JD_NextObject(cb(), firstAux), shape);

  KDObjectHandle saved = kx_copy_first_shape_aux(cb(), owner);
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(saved, shape);
  EXPECT_EQ(gSDK->GetObjectType(saved), 5);
  EXPECT_EQ(JD_GetPolyVertexCount(cb(), saved), 3);

  // Another owner whose list holds only a locus gets the copy after it.
  KDObjectHandle target = Poly({{0, 0}, {0, 9}, {9, 9}}, true);
  KDObjectHandle marker = JD_CreateLocus(cb(), WorldPt{2, 2});
  kx_restore_shape_aux(cb(), saved, target);  // no list yet: nothing
  EXPECT_EQ(JD_FirstAuxObject(cb(), target), nullptr);
  JD_AttachAuxObject(cb(), marker, target);
  kx_restore_shape_aux(cb(), saved, target);
  KDObjectHandle placed = JD_NextObject(cb(), marker);
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed, saved);
  EXPECT_EQ(gSDK->GetObjectType(placed), 5);
  EXPECT_EQ(JD_NextObject(cb(), placed), nullptr);
  // Once it holds a shape after its first entry, nothing more is placed.
  kx_restore_shape_aux(cb(), saved, target);
  EXPECT_EQ(JD_NextObject(cb(), marker), placed);
  EXPECT_EQ(JD_NextObject(cb(), placed), nullptr);
  kx_restore_shape_aux(cb(), nullptr, target);
  EXPECT_EQ(JD_NextObject(cb(), marker), placed);
  EXPECT_EQ(JD_NextObject(cb(), placed), nullptr);
}

TEST_F(KXObjectExtrasTest, TextureMappingsWithTheFirstFlagAreMarked) {
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle flagged = New(24, group);
  KDObjectHandle plain = New(24, group);
  kx_texture_mapping m;
  m.m_flag = 1;
  m.m_value = 7;
  m.m_s148 = 0;
  m.m_scale = 2.5;
  gSDK->ApplyTextureMapping(flagged, 3, &m);
  m.m_flag = 0;
  gSDK->ApplyTextureMapping(plain, 3, &m);

  const size_t writes = host.Log().Count("ISDK::SetTextureMapping");
  kx_mark_texture_mappings(group);
  // Written back only with the first flag: the flagged member's and the
  // group's, which has the host's default record.
  EXPECT_EQ(host.Log().Count("ISDK::SetTextureMapping"), writes + 2);
  kx_texture_mapping read;
  ASSERT_TRUE(gSDK->GetTextureMapping(flagged, 3, &read));
  EXPECT_EQ(read.m_value, 0);
  EXPECT_EQ(read.m_s148, 1);
  EXPECT_EQ(read.m_scale, 2.5);
  ASSERT_TRUE(gSDK->GetTextureMapping(plain, 3, &read));
  EXPECT_EQ(read.m_value, 7);
  EXPECT_EQ(read.m_s148, 0);
}

TEST_F(KXObjectExtrasTest, AutoClassingByTheClassNameStandard) {
  KDObjectHandle line = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{1, 0});
  const int32_t before = JD_GetObjectClass(cb(), line);
  EXPECT_FALSE(kx_is_auto_classing_on());
  kx_auto_class_object(line, TXString("Walls"));
  EXPECT_EQ(JD_GetObjectClass(cb(), line), before);

  const std::vector<std::vector<std::u16string>> rows = {
      {u"Generic", u"Std-A", u"Pen Colour", u"Line Weight", u"Pen Pattern", u"Fill Pattern", u"Fill Fore",
       u"Fill Back", u"Use Attributes", u"Description"},
      {u"Walls", u"A-WALL", u"3", u"14", u"2", u"1", u"5", u"6", u"FALSE", u"Exterior walls"}};
  ASSERT_TRUE(UseClassNameStandard(rows, true));
  ASSERT_TRUE(kx_is_auto_classing_on());
  EXPECT_LT(JD_FindClassIndex(cb(), TXString("A-WALL")), 0);

  // The tree: the standard class is made, members are classed first.
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle member = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{2, 0});
  JD_AddObjectToContainer(cb(), member, group);
  const size_t usable = host.Log().Count("ISDK::IsClassUsable");
  kx_auto_class_tree(group, TXString("Walls"), true);
  // The group finds no class and makes it without asking; the member finds
  // it and asks whether it may be used.
  EXPECT_EQ(host.Log().Count("ISDK::IsClassUsable"), usable + 1);
  const int16_t wallClass = JD_FindClassIndex(cb(), TXString("A-WALL"));
  ASSERT_GE(wallClass, 0);
  EXPECT_EQ(JD_GetObjectClass(cb(), group), wallClass);
  EXPECT_EQ(JD_GetObjectClass(cb(), member), wallClass);

  const size_t known = host.Log().Count("ISDK::GetIndexByName"), classes = host.Log().Count("ISDK::GetObjectClass");
  kx_auto_class_object(line, TXString("Walls"));
  EXPECT_EQ(JD_GetObjectClass(cb(), line), wallClass);
  EXPECT_EQ(host.Log().Count("ISDK::GetIndexByName"), known + 1);
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectClass"), classes + 1);
  kx_auto_class_object(nullptr, TXString("Walls"));  // nothing to do
  // Without the member flag only the object itself is classed; the host
  // carries a group's class to its members.
  KDObjectHandle group2 = JD_CreateGroup(cb());
  KDObjectHandle member2 = JD_CreateLine(cb(), WorldPt{0, 0}, WorldPt{3, 0});
  JD_AddObjectToContainer(cb(), member2, group2);
  const size_t usableBefore = host.Log().Count("ISDK::IsClassUsable");
  kx_auto_class_tree(group2, TXString("Walls"), false);
  EXPECT_EQ(host.Log().Count("ISDK::IsClassUsable"), usableBefore + 1);
  EXPECT_EQ(JD_GetObjectClass(cb(), group2), wallClass);
  EXPECT_EQ(JD_GetObjectClass(cb(), member2), wallClass);
}

TEST_F(KXObjectExtrasTest, RecordPairsOnlyForEqualValues) {
  KDObjectHandle object = New(86);
  auto& pairs = ydhost::KxRecordPairsOf(host);
  EXPECT_FALSE(kx_set_pair_records(object, 1.5, 2.5, 1.5, 2.6));
  EXPECT_FALSE(kx_set_pair_records(object, 1.5, 2.5, 1.6, 2.5));
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(kx_set_pair_records(object, 1.5, 2.5, 1.5 + 1e-12, 2.5));
  ASSERT_EQ(pairs.size(), 1u);
  const auto& [first, second] = pairs.begin()->second;
  EXPECT_EQ(pairs.begin()->first, Document::IdOf(object));
  EXPECT_EQ(first.value, 2.5);
  EXPECT_EQ(second.value, 1.5);
  EXPECT_EQ(first.first, 0);
  EXPECT_EQ(second.second, 0);
  EXPECT_TRUE(first.text.IsEmpty());
}

TEST_F(KXObjectExtrasTest, DesktopSize) {
  int32_t w = 0, h = 0;
  ydwin32::SetDesktopSize(1280, 1024);
  EXPECT_TRUE(kx_get_desktop_size(w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  ydwin32::SetDesktopSize(0, 800);
  EXPECT_FALSE(kx_get_desktop_size(w, h));
  ydwin32::SetDesktopSize(800, 0);
  EXPECT_FALSE(kx_get_desktop_size(w, h));
  ydwin32::SetDesktopSize(1920, 1080);
  EXPECT_TRUE(kx_get_desktop_size(w, h));
  EXPECT_EQ(w, 1920);
}

TEST_F(KXObjectExtrasTest, ImportingAResourceFromALibraryFile) {
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(16, u"Chair");
  library.NewObject(5, def.id);  // something the copy must carry
  fs::create_directories(Standard(1, true));
  const fs::path file = Standard(1, true) / "Chairs.ydl";
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(file, library, error)) << error;

  const ydhost::ObjectId old = host.Doc().NewResource(16, u"Chair").id;
  KDObjectHandle chair = Document::HandleOf(old);
  const kx_file_path path(KX(file));
  const kx_file_path missing(KX(Standard(1, true) / "None.ydl"));
  EXPECT_FALSE(kx_import_resource_file(chair, missing, false));
  EXPECT_FALSE(kx_import_resource_file(nullptr, path, false));

  // Beside it under a free name, then in its place.
  ASSERT_TRUE(kx_import_resource_file(chair, path, false));
  const ydhost::ObjectId copy = host.Doc().FindNamed(u"Chair-2");
  ASSERT_NE(copy, 0u);
  EXPECT_FALSE(host.Doc().ListOf(copy, ydhost::ListKind::Members).empty());
  ASSERT_TRUE(kx_import_resource_file(chair, path, true));
  const ydhost::ObjectId replaced = host.Doc().FindNamed(u"Chair");
  ASSERT_NE(replaced, 0u);
  EXPECT_NE(replaced, old);
  EXPECT_FALSE(host.Doc().ListOf(replaced, ydhost::ListKind::Members).empty());

  // A resource the library does not hold imports nothing.
  KDObjectHandle table = Document::HandleOf(host.Doc().NewResource(16, u"Table").id);
  EXPECT_FALSE(kx_import_resource_file(table, path, true));
  EXPECT_NE(host.Doc().FindNamed(u"Table"), 0u);
}

}  // namespace
}  // namespace kxtest
