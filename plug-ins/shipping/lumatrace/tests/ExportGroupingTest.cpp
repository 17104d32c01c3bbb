// The export preparation: objects regrouped under one null per material or
// per host name by the export options, emptied parents taken out, and the
// export nodes the options leave out removed; the group ids' hash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "materials/Materials.h"
#include "scenebuilder/ExportGrouping.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Material.h"
#include "tessera/TextureTag.h"

namespace {

using namespace Lumatrace;

// Export options as the host might keep them: every flag false unless set.
struct Options : Zentrik::IZMDExportOptions {
  void GetFormatChoice(int32_t& c, int32_t& s) override { c = choice, s = setting; }
// Each flag name becomes a public field plus the getter and setter overrides, so a test writes
// o.KeepNodeA = true and the grouping code reads the same value through GetKeepNodeA().
#define FLAG(name)                                 \
  bool name = false;                               \
  bool Get##name() override { return name; }       \
  void Set##name(bool v) override { name = v; }
  ZENTRIK_EXPORT_FLAGS(FLAG)
#undef FLAG
  void GetDialogTitle(TXString& t) override { t = title; }
  void SetFormatChoice(int32_t c, int32_t s) override { choice = c, setting = s; }
  int32_t choice = 0, setting = 0;
  TXString title;
};

// Every test starts with a new document whose one top-level object is the null A. The member a is
// what Apply passes on, so a test that lets A be removed has to point it at a new null before
// using it again. TearDown runs before the members are destroyed, so the builder still exists when
// it frees the document.
class ExportGroupingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = builder.CreateDocument();
    a = Null("A");
    builder.InsertObject(doc, a);
  }
  void TearDown() override { builder.FreeDocument(doc); }
  // The null belongs to no document yet; the caller has to insert it with InsertObject or
  // InsertObjectUnder.
  Tessera::BaseObject* Null(const char* name) {
    Tessera::BaseObject* n = builder.CreateNullObject();
    builder.SetObjectName(n, TXString(name));
    return n;
  }
  // A new child lands after its older siblings, and the tests lean on that: creation order decides
  // which object is visited first, and so which one names a group or supplies its tag.
  Tessera::BaseObject* Under(Tessera::BaseObject* parent, const char* name) {
    Tessera::BaseObject* n = Null(name);
    builder.InsertObjectUnder(parent, n);
    return n;
  }
  Tessera::Material* Material(const char* name) {
    auto* m = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    m->SetName(Tessera::String(name));
    builder.InsertMaterial(doc, m);
    return m;
  }
  // Allocates a separate tag on every call, so two objects can link to one material and still
  // carry different settings. The tag is returned for a test to add such settings.
  static Tessera::BaseTag* Texture(Tessera::BaseObject* o, Tessera::BaseList2D* m) {
    Tessera::BaseTag* tag = Tessera::AllocTag(Tessera::TextureTagIds::kType);
    tag->GetDataContainer()->SetLink(Tessera::TextureTagIds::kMaterial, m);
    o->InsertTag(tag);
    return tag;
  }
  static std::vector<std::string> Children(Tessera::BaseObject* node) {
    std::vector<std::string> out;
    for (Tessera::BaseObject* o = node->GetDown(); o; o = o->GetNext()) out.push_back(Name(o));
    return out;
  }
  static std::string Name(Tessera::BaseList2D* o) {
    const Tessera::String& n = o->GetName();
    std::string s;
    // Narrows each character to one byte, which is enough for the plain ASCII names used here;
    // other characters would not compare correctly.
    for (int32_t i = 0; i < n.GetLength(); ++i) s.push_back(char(n.GetAt(i)));
    return s;
  }
  // Looks through the object's unique ids for the one stored under app id 310003000. The "(none)"
  // result keeps an object without that id from matching any expected hash.
  static std::string ModuleId(Tessera::BaseList2D* o) {
    for (int32_t i = 0; i < o->GetUniqueIDCount(); ++i) {
      int32_t app = 0;
      const uint8_t* data = nullptr;
      int64_t length = 0;
      // The length must be passed along because the id ends in a zero byte; building the string
      // from the pointer alone would drop it and never equal GroupNameHash.
      if (o->GetUniqueIDIndex(i, &app, &data, &length) && app == 310003000)
        return std::string(reinterpret_cast<const char*>(data), size_t(length));
    }
    return "(none)";
  }
  // Walks each top-level object and everything below it, comparing addresses only. Since o is
  // never dereferenced, it can be asked about an object that has already left the tree.
  bool InDocument(Tessera::BaseObject* o) {
    for (Tessera::BaseObject* top = doc->GetFirstObject(); top; top = top->GetNext()) {
      std::vector<Tessera::BaseObject*> stack = {top};
      while (!stack.empty()) {
        Tessera::BaseObject* n = stack.back();
        stack.pop_back();
        if (n == o) return true;
        for (Tessera::BaseObject* c = n->GetDown(); c; c = c->GetNext()) stack.push_back(c);
      }
    }
    return false;
  }
  // The argument order differs from ApplyExportGrouping: e, f and b come last here because few
  // tests need them. The two nodes between b and e are always passed as null.
  void Apply(Options& o, ExportNameMap mapA = {}, ExportNameMap mapB = {}, ExportNameMap mapC = {},
             Tessera::BaseObject* e = nullptr, Tessera::BaseObject* f = nullptr, Tessera::BaseObject* b = nullptr) {
    ApplyExportGrouping(&o, doc, a, b, nullptr, nullptr, e, f, mapA, mapB, mapC);
  }
  CZentrikSceneBuilder builder{nullptr};
  CZentrikMaterials materials{nullptr};
  Tessera::BaseDocument* doc = nullptr;
  Tessera::BaseObject* a = nullptr;
};

TEST_F(ExportGroupingTest, TheGroupIdIsTheDecimalHashOfTheNameWithAZero) {
  // The explicit length 5 takes in the literal's terminating zero, so the expected id is four
  // digits plus a zero byte.
  EXPECT_EQ(GroupNameHash(Tessera::String("")), std::string("5381", 5));
  EXPECT_EQ(GroupNameHash(Tessera::String("a")), std::string("177670", 7));  // 5381 x 33 + 97
  // Long names wrap modulo 2^64.
  uint64_t h = 5381;
  // Forty characters are well past the limit: starting from 5381, the product already exceeds 64
  // bits at the eleventh 'z'. The loop below wraps in the same way because uint64_t arithmetic is
  // modulo 2^64.
  const std::string name(40, 'z');
  for (unsigned char c : name) h = h * 33 + c;
  EXPECT_EQ(GroupNameHash(Tessera::String(name.c_str())), std::to_string(h) + std::string(1, '\0'));
}

TEST_F(ExportGroupingTest, ObjectsOfOneMaterialGatherUnderItsNullWhichTakesTheFirstTag) {
  Tessera::Material* brick = Material("Brick");
  Tessera::Material* glass = Material("Glass");
  Tessera::BaseObject* parent = Under(a, "Parent");
  Tessera::BaseObject* wall1 = Under(parent, "Wall1");
  Tessera::BaseObject* window = Under(parent, "Window");
  Tessera::BaseObject* wall2 = Under(a, "Wall2");
  Tessera::BaseObject* plain = Under(a, "Plain");
  Tessera::BaseTag* first = Texture(wall1, brick);
  // The two Brick tags get different projections, 5 here and 2 on Wall2, so the check on the
  // group's tag can tell which one it came from.
  first->GetDataContainer()->SetInt32(Tessera::TextureTagIds::kProjection, 5);
  Texture(window, glass);
  Texture(wall2, brick)->GetDataContainer()->SetInt32(Tessera::TextureTagIds::kProjection, 2);
  Tessera::BaseObject* f = Null("F");
  builder.InsertObject(doc, f);
  // Placing the instance under Plain gives Plain a child to lose. Once the instance moves to F,
  // Plain counts as an emptied parent.
  Tessera::BaseObject* instance = builder.CreateInstanceObject(plain, false);
  builder.SetObjectName(instance, TXString("Instance"));
  builder.InsertObjectUnder(plain, instance);
  Options o;
  // Both passes are switched on and Wall1 has a name entry, yet no "ByName" group may appear:
  // grouping by material takes precedence.
  o.GroupByMaterial = true, o.GroupByNameA = true, o.KeepNodeA = true;
  ExportNameMap names = {{wall1, TXString("ByName")}};
  Apply(o, names, {}, {}, nullptr, f);
  // The emptied parents are gone (also the plain object, once its instance
  // went to F); the name pass did not run.
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Brick", "Glass"}));
  EXPECT_FALSE(InDocument(parent));
  EXPECT_FALSE(InDocument(plain));
  Tessera::BaseObject* brickGroup = a->GetDown();
  EXPECT_EQ(brickGroup->GetType(), 5140);
  EXPECT_EQ(Children(brickGroup), (std::vector<std::string>{"Wall1", "Wall2"}));
  EXPECT_EQ(ModuleId(brickGroup), GroupNameHash(Tessera::String("Brick")));
  auto* copy = dynamic_cast<Tessera::TextureTag*>(brickGroup->FindTag(5616));
  // An assertion rather than an expectation, because the next lines dereference copy.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetMaterial(), brick);
  EXPECT_EQ(copy->GetDataContainer()->GetInt32(Tessera::TextureTagIds::kProjection, 0), 5);  // the first object's
  // The material pass takes the tags off the objects, leaving the group's tag to carry the
  // material.
  EXPECT_EQ(wall1->FindTag(5616), nullptr);
  EXPECT_EQ(wall2->FindTag(5616), nullptr);
  EXPECT_EQ(Children(brickGroup->GetNext()), (std::vector<std::string>{"Window"}));
  // The instance went to F, which is kept because it is not empty.
  EXPECT_EQ(Children(f), (std::vector<std::string>{"Instance"}));
  EXPECT_TRUE(InDocument(f));
}

// X lies deeper but is visited before Y, since Outer comes first under A. Its spelling "Walls"
// therefore names the group, and Y with "walls" joins it.
TEST_F(ExportGroupingTest, NamesDifferingInCaseShareTheGroupOfTheFirstVisited) {
  Tessera::BaseObject* outer = Under(a, "Outer");
  Tessera::BaseObject* x = Under(outer, "X");
  Tessera::BaseObject* y = Under(a, "Y");
  Tessera::BaseObject* z = Under(a, "Z");
  Options o;
  o.GroupByNameA = true, o.KeepNodeA = true;
  Apply(o, {{x, TXString("Walls")}, {y, TXString("walls")}});
  // Z has no name entry and stays in place although it is childless: only parents that lost their
  // children are removed, as Outer is. The new group comes after the objects that stay.
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Z", "Walls"}));
  EXPECT_EQ(Children(z->GetNext()), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(ModuleId(z->GetNext()), GroupNameHash(Tessera::String("Walls")));
  EXPECT_FALSE(InDocument(outer));
}

TEST_F(ExportGroupingTest, TexturedNamePassesTakeOnlyTaggedObjectsAndTheFirstMapThatIsOn) {
  Tessera::Material* m = Material("M");
  Tessera::BaseObject* tagged = Under(a, "Tagged");
  Tessera::BaseObject* bare = Under(a, "Bare");
  Texture(tagged, m);
  Options o;
  o.GroupTexturedByNameB = true, o.GroupTexturedByNameC = true, o.KeepNodeA = true;
  // Bare has an entry in map B but no texture tag, so it stays put. Tagged has entries in both
  // maps and follows B, the first one whose option is on.
  Apply(o, {}, {{tagged, TXString("FromB")}, {bare, TXString("FromB")}}, {{tagged, TXString("FromC")}});
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Bare", "FromB"}));
  EXPECT_NE(tagged->FindTag(5616), nullptr);  // the tag stays on the object
  EXPECT_EQ(tagged->GetUp()->GetDown(), tagged);
}

TEST_F(ExportGroupingTest, ExportNodesGoByTheirKeepOptionsOrWhenEmpty) {
  Tessera::BaseObject* b = Null("B");
  Tessera::BaseObject* e = Null("E");
  Tessera::BaseObject* f = Null("F");
  for (Tessera::BaseObject* n : {b, e, f}) builder.InsertObject(doc, n);
  Under(b, "InB");
  Options o;  // nothing kept, no pass
  o.KeepNodeA = true;
  Apply(o, {}, {}, {}, e, f, b);
  // A kept but empty goes, B by its option, E and F for being empty.
  EXPECT_EQ(doc->GetFirstObject(), nullptr);

  // The first half removed the old A, so a new one is needed. With a child and its keep option A
  // survives; the same tree with the option off loses A, child included.
  a = Null("A");
  builder.InsertObject(doc, a);
  Under(a, "Child");
  Options keep;
  keep.KeepNodeA = true;
  Apply(keep);
  EXPECT_EQ(doc->GetFirstObject(), a);
  Options drop;
  Apply(drop);
  EXPECT_EQ(doc->GetFirstObject(), nullptr);
  a = Null("A");  // for the tear-down
  builder.InsertObject(doc, a);
}

TEST_F(ExportGroupingTest, WithoutOptionsTheTreeStays) {
  Tessera::BaseObject* child = Under(a, "Child");
  Texture(child, Material("M"));
  // Called directly because Apply needs an options object. Null options differ from options with
  // every flag false, which would remove A as in the test above.
  ApplyExportGrouping(nullptr, doc, a, nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}, {});
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Child"}));
  EXPECT_EQ(doc->GetFirstObject(), a);
}

TEST_F(ExportGroupingTest, EmptyAncestorsGoUpToTheStop) {
  Tessera::BaseObject* p = Under(a, "P");
  Tessera::BaseObject* q = Under(p, "Q");
  Tessera::BaseObject* r = Under(q, "R");
  Under(a, "Sibling");
  // Detaching R by hand leaves Q childless, which is the state the walk starts from. R is not
  // among the nodes the walk reports, so the test frees it along with them.
  r->Remove();
  TakenOut out;
  RemoveEmptyAncestors(a, q, &out);
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Sibling"}));
  // The walk goes upwards, so Q is listed before P. Taking Q out is what empties P; A is the stop
  // and is not considered.
  EXPECT_EQ(out, (TakenOut{q, p}));
  for (Tessera::BaseObject* o : {r, q, p}) Tessera::BaseObject::Free(o);
  // A node with a child stops the walk at once.
  Tessera::BaseObject* s = Under(a, "S");
  Under(s, "T");
  RemoveEmptyAncestors(a, s);
  EXPECT_EQ(Children(a), (std::vector<std::string>{"Sibling", "S"}));
}

// A save removes the export nodes the options leave out; the builder then
// forgets them, so a second save of another document does not free them
// again, and the names of freed elements leave its name maps.
TEST_F(ExportGroupingTest, ASavedBuilderForgetsTheNodesItRemoved) {
  Options o;  // nothing kept
  // Without a host the dialog cannot run; the builder keeps the options.
  EXPECT_EQ(builder.ShowExportDialog(nullptr, &o, 1), 0);
  Tessera::BaseObject* b = Null("B");
  builder.InsertObject(doc, b);
  Tessera::BaseObject* child = Under(a, "Child");
  builder.SetExportNodeA(a);
  builder.SetExportNodeB(b);
  builder.SetNameA(b, TXString("B's name"));
  builder.SetNameA(child, TXString("kept"));
  // The process id in the file name keeps test runs going on at the same time from writing to the
  // same file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lt_grouping_" + std::to_string(::getpid()) + ".zmd")).string();
  ASSERT_EQ(builder.SaveDocument(doc, TXString(path.c_str()), 1), 0);
  EXPECT_EQ(doc->GetFirstObject(), nullptr);  // A (with its child) and B removed
  TXString name;
  builder.GetNameA(name, b);
  EXPECT_TRUE(name.IsEmpty());
  // The export nodes are deliberately not set again on the builder. Other must survive the second
  // save, which shows that nothing remembered from the first document is applied to this one.
  Tessera::BaseDocument* second = builder.CreateDocument();
  Tessera::BaseObject* other = Null("Other");
  builder.InsertObject(second, other);
  ASSERT_EQ(builder.SaveDocument(second, TXString(path.c_str()), 1), 0);
  EXPECT_EQ(second->GetFirstObject(), other);
  builder.FreeDocument(second);
  std::filesystem::remove(path);
  a = Null("A");  // for the tear-down
  builder.InsertObject(doc, a);
}

}  // namespace
