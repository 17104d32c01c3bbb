// Symbols kept in plug-in objects' profile groups, labelled symbols and
// placed instances, the union of a container's solids and class look-ups.
#include <vector>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttree.h"
#include "kx/kxprofilesymbols.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using ydhost::Document;

CallBackBlock* cb() { return gHostCallBack; }

class KXSymbolsAndSolidsTest : public KXTest {
 protected:
  KDObjectHandle New(int16_t type, KDObjectHandle container = nullptr) {
    ydhost::ObjectId c = container ? Document::IdOf(container) : host.Doc().State().activeLayer;
    return Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  void Definition(const char* name) {
    KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString(name));
    ASSERT_NE(def, nullptr);
    JD_AddObjectToContainer(cb(), JD_CreateLocus(cb(), WorldPt{0, 0}), def);
  }
  std::vector<KDObjectHandle> Members(KDObjectHandle c) {
    std::vector<KDObjectHandle> out;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(c); m; m = gSDK->GetNextObject(m)) out.push_back(m);
    return out;
  }
  std::string DefinitionName(KDObjectHandle instance) {
    TXString symbol, label;
    kx_get_profile_symbol_info(instance, symbol, label);
    return Utf8(symbol);
  }
};

TEST_F(KXSymbolsAndSolidsTest, ASymbolKeptInTheProfileGroup) {
  Definition("Post A");
  Definition("Post B");
  KDObjectHandle pio = New(86);
  kxerror e;
  // Without a profile group the instance is offered as the group; the host
  // takes it (keeping it in a group of its own), and a second call finds it
  // and adds nothing. The instance is made from the definition found, and
  // handed over through the wide interface.
  const size_t fromDef = host.Log().Count("ISDK::CreateSymbolInstanceFromDef");
  const size_t handed = host.Log().Count("ISDK::SetCustomObjectProfileGroup");
  symbol_in_profile_group_kopieren(e, pio, TXString("Post A"), false);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(host.Log().Count("ISDK::CreateSymbolInstanceFromDef"), fromDef + 1);
  EXPECT_EQ(host.Log().Count("ISDK::SetCustomObjectProfileGroup"), handed + 1);
  KDObjectHandle first = JD_GetCustomObjectProfileGroup(cb(), pio);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(Members(first).size(), 1u);
  EXPECT_EQ(DefinitionName(Members(first)[0]), "Post A");
  EXPECT_EQ(kx_find_labelled_symbol(pio, TXString("Post A")), Members(first)[0]);
  symbol_in_profile_group_kopieren(e, pio, TXString("Post A"), false);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(Members(first).size(), 1u);
  // The instance is the object's, not left on the layer to be drawn there.
  for (KDObjectHandle m : Members(Document::HandleOf(host.Doc().State().activeLayer)))
    EXPECT_NE(gSDK->GetObjectType(m), 15) << "a symbol instance was left on the layer";

  // A profile group that is a group: a second symbol is added, a third
  // call finds it and adds nothing.
  KDObjectHandle g = New(11);
  ASSERT_TRUE(JD_SetCustomObjectProfileGroup(cb(), pio, g));
  g = JD_GetCustomObjectProfileGroup(cb(), pio);
  const size_t added = host.Log().Count("ISDK::AddObjectToContainer");
  symbol_in_profile_group_kopieren(e, pio, TXString("Post A"), false);
  symbol_in_profile_group_kopieren(e, pio, TXString("Post B"), false);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_EQ(Members(g).size(), 2u);
  EXPECT_EQ(host.Log().Count("ISDK::AddObjectToContainer"), added + 2);
  EXPECT_EQ(kx_find_labelled_symbol(pio, TXString("Post A")), Members(g)[0]);
  EXPECT_EQ(kx_find_labelled_symbol(pio, TXString("post a")), nullptr);
  EXPECT_EQ(kx_find_labelled_symbol(pio, TXString("")), nullptr);
  symbol_in_profile_group_kopieren(e, pio, TXString("Post B"), false);
  EXPECT_EQ(Members(g).size(), 2u);
  KDObjectHandle b = kx_find_labelled_symbol(pio, TXString("Post B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(DefinitionName(b), "Post B");
  // With the delete flag the instances before the match go.
  symbol_in_profile_group_kopieren(e, pio, TXString("Post B"), true);
  ASSERT_EQ(Members(g).size(), 1u);
  EXPECT_EQ(DefinitionName(Members(g)[0]), "Post B");

  symbol_in_profile_group_kopieren(e, pio, TXString("No Such Symbol"), false);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) +
                             "|28|symbol_in_profile_group_kopieren|<Return value of GetNamedObject>|NULL");
  symbol_in_profile_group_kopieren(e, New(11), TXString("Post A"), false);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|28|symbol_in_profile_group_kopieren|<Type of PIO>|11");
  symbol_in_profile_group_kopieren(e, nullptr, TXString("Post A"), false);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|7|symbol_in_profile_group_kopieren|pio");
}

TEST_F(KXSymbolsAndSolidsTest, PlacedSymbolInstances) {
  Definition("Marker");
  const size_t placed = host.Log().Count("ISDK::CreateSymbolInstance");
  KDObjectHandle flat = kx_place_symbol_instance(cb(), TXString("Marker"), WorldPt{20, 10}, 0, false);
  EXPECT_EQ(host.Log().Count("ISDK::CreateSymbolInstance"), placed + 1);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(DefinitionName(flat), "Marker");
  EXPECT_EQ(kx_place_symbol_instance(cb(), TXString("Nothing"), WorldPt{0, 0}, 0, false), nullptr);

  // At the origin (where this host's placement adds nothing to the matrix
  // offset) the instance is lifted to the height.
  KDObjectHandle raised = kx_place_symbol_instance_3d(cb(), TXString("Marker"), WorldPt3{0, 0, 300}, 0, false);
  ASSERT_NE(raised, nullptr);
  TransformMatrix m;
  gSDK->GetObjectMatrix(raised, m);
  EXPECT_EQ(m.mat[3][0], 0);
  EXPECT_EQ(m.mat[3][1], 0);
  EXPECT_EQ(m.mat[3][2], 300);
}

TEST_F(KXSymbolsAndSolidsTest, TheSolidsOfAContainerBecomeOne) {
  pio_erzeugen_par b;
  b.reset();
  b.bodies_to_solids = false;
  kxerror err;
  KDObjectHandle g = New(11);
  auto box = [&](double x) {
    KDObjectHandle body = b.add_box_body(cb(), g, WorldPt{0, x}, WorldPt{1, x + 1}, 0, 1, nullptr, err);
    return b.convert_to_solid(cb(), body, err);
  };
  auto solids = [&]() {
    size_t n = 0;
    for (KDObjectHandle m : Members(g)) n += gSDK->GetObjectType(m) == 84;
    return n;
  };
  ASSERT_NE(box(0), nullptr);
  const size_t before = Members(g).size();
  kxerror e;
  kx_union_container_solids(e, g);  // one solid: nothing changes
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(Members(g).size(), before);

  ASSERT_NE(box(0.5), nullptr);
  ASSERT_NE(box(5), nullptr);
  ASSERT_EQ(solids(), 3u);
  const size_t unions = host.Log().Count("ISDK::AddSolids");
  kx_union_container_solids(e, g);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(host.Log().Count("ISDK::AddSolids"), unions + 2);  // three solids, two unions
  // The last member is the union of all three.
  KDObjectHandle last = Members(g).back();
  EXPECT_EQ(gSDK->GetObjectType(last), 84);
  WorldCube cube;
  JD_GetObjectCube(cb(), last, &cube);
  EXPECT_NEAR(cube.maxX - cube.minX, 6000, 1e-6);
  kx_union_container_solids(e, nullptr);
  EXPECT_TRUE(e.is_ok());

  // Groups are handled by the same operation however deep they nest.
  KDObjectHandle outer = New(11), inner = outer;
  for (int level = 0; level < 80; ++level) inner = New(11, inner);
  auto deep = [&](double x) {
    KDObjectHandle body = b.add_box_body(cb(), inner, WorldPt{0, x}, WorldPt{1, x + 1}, 0, 1, nullptr, err);
    return b.convert_to_solid(cb(), body, err);
  };
  ASSERT_NE(deep(0), nullptr);
  ASSERT_NE(deep(0.5), nullptr);
  const size_t deepUnions = host.Log().Count("ISDK::AddSolids");
  kx_union_container_solids(e, outer);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(host.Log().Count("ISDK::AddSolids"), deepUnions + 1);
}

// A group's solids (host type 84) become one: two and three directly, more
// in two temporary groups of n / 2 and the rest, which are deleted after.
TEST_F(KXSymbolsAndSolidsTest, TheSolidsOfAGroupAreUnitedInHalves) {
  pio_erzeugen_par b;
  b.reset();
  b.bodies_to_solids = false;
  kxerror err;
  auto group = [&](int n) {
    KDObjectHandle g = New(11);
    for (int i = 0; i < n; ++i) {
      KDObjectHandle body = b.add_box_body(cb(), g, WorldPt{0, 2.0 * i}, WorldPt{1, 2.0 * i + 1.5}, 0, 1, nullptr, err);
      EXPECT_NE(b.convert_to_solid(cb(), body, err), nullptr);
    }
    return g;
  };
  auto groups = [&]() {
    size_t n = 0;
    for (ydhost::ObjectId id = 1; id < host.Doc().SlotCount(); ++id)
      if (const ydhost::Object* o = host.Doc().Find(id)) n += o->type == 11;
    return n;
  };
  EXPECT_EQ(kx_unite_solids(cb(), group(1), 0), nullptr);
  for (int n : {2, 3, 5}) {
    KDObjectHandle g = group(n);
    const size_t before = groups();
    KDObjectHandle united = kx_unite_solids(cb(), g, 0);
    ASSERT_NE(united, nullptr) << n;
    EXPECT_EQ(gSDK->GetObjectType(united), 84) << n;
    WorldCube cube;
    JD_GetObjectCube(cb(), united, &cube);
    EXPECT_NEAR(cube.maxX - cube.minX, (2.0 * (n - 1) + 1.5) * 1000, 1e-6) << n;
    EXPECT_EQ(groups(), before) << n;  // no temporary group is left
  }
}

TEST_F(KXSymbolsAndSolidsTest, TreeWalksAndLineCoordinates) {
  KDObjectHandle g = New(11);
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 20});
  JD_AddObjectToContainer(cb(), rect, g);
  KDObjectHandle inner = New(11, g);
  KDObjectHandle locus = New(17, inner);
  for (KDObjectHandle h : {g, rect, inner, locus}) gSDK->SetPlanarRef(h, -1);
  kx_clear_planar_refs(g);
  for (KDObjectHandle h : {g, rect, inner, locus}) EXPECT_FALSE(gSDK->HasPlanarRef(h));
  gSDK->SetPlanarRef(locus, -1);
  kx_set_planar_refs_zero(g);
  EXPECT_EQ(gSDK->GetPlanarRef(locus), 0);

  // A quarter turn about the origin: the 20 x 10 rectangle lies along y.
  kx_rotate_tree(cb(), g, WorldPt{0, 0}, 90, true);
  WorldRect box;
  gSDK->GetObjectBounds(rect, box);
  EXPECT_NEAR(box.right - box.left, 10, 1e-9);
  EXPECT_NEAR(box.top - box.bottom, 20, 1e-9);
  EXPECT_NEAR(box.left, -10, 1e-9);

  // Along the x axis from A: above the line across is negative, below
  // positive; a foot before A gives a negative along and the flag.
  const WorldPt a{0, 0}, b{0, 10};
  WorldPt p{4, 3};  // y 4, x 3
  EXPECT_FALSE(kx_point_to_line_coords(a, b, p));
  EXPECT_NEAR(p.y, 3, 1e-9);
  EXPECT_NEAR(p.x, -4, 1e-9);
  p = WorldPt{-1, -2};
  EXPECT_TRUE(kx_point_to_line_coords(a, b, p));
  EXPECT_NEAR(p.y, -2, 1e-9);
  EXPECT_NEAR(p.x, 1, 1e-9);

  Definition("Tag");
  KDObjectHandle tag = JD_Routine107(cb(), TXString("Tag"), WorldPt{0, 0}, 0);
  JD_AddObjectToContainer(cb(), tag, inner);
  kx_set_profile_symbol_label(tag, TXString("north"));
  EXPECT_EQ(kx_find_symbol_by_label(g, TXString("north")), tag);
  EXPECT_EQ(kx_find_symbol_by_label(g, TXString("North")), nullptr);
  // Objects other than symbol instances have the empty label.
  EXPECT_EQ(kx_find_symbol_by_label(inner, TXString()), inner);
  EXPECT_EQ(kx_find_symbol_by_label(tag, TXString()), nullptr);
}

TEST_F(KXSymbolsAndSolidsTest, ACircleArcInItsBox) {
  const size_t arcs = host.Log().Count("ISDK::CreateArcInBox");
  KDObjectHandle arc = kx_create_circle_arc(cb(), WorldPt{20, 10}, 5, 0, 360);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::CreateArcInBox"), arcs + 1);
  WorldRect box;
  gSDK->GetObjectBounds(arc, box);
  EXPECT_NEAR(box.top, 25, 1e-9);
  EXPECT_NEAR(box.left, 5, 1e-9);
  EXPECT_NEAR(box.bottom, 15, 1e-9);
  EXPECT_NEAR(box.right, 15, 1e-9);
}

TEST_F(KXSymbolsAndSolidsTest, ClassLookUps) {
  auto asked = [&](const char* name) { return host.Log().Count(name); };
  const size_t byName = asked("ISDK::GetClassIndexByName"), byIndex = asked("ISDK::GetClassNameByIndex");
  int16_t index = 0;
  kx_class_index_by_name(cb(), TXString(""), index);
  EXPECT_EQ(index, -9876);
  kx_class_index_by_name(cb(), TXString("No Such Class"), index);
  EXPECT_EQ(index, -9876);
  TXString name;
  kx_class_name_by_index(1, name);
  EXPECT_FALSE(name.IsEmpty());
  kx_class_index_by_name(cb(), name, index);
  EXPECT_EQ(index, 1);
  // The empty name asks nothing.
  EXPECT_EQ(asked("ISDK::GetClassIndexByName"), byName + 2);
  EXPECT_EQ(asked("ISDK::GetClassNameByIndex"), byIndex + 1);
}

}  // namespace
}  // namespace kxtest
