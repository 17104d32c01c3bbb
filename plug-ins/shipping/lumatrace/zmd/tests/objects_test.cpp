// Objects: transform invariants, matrices, parameters, tags, copying and
// cloning.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using tessera_test::DeterministicIds;

namespace {

// Runs live BaseObject instances through their transform setters, numbered parameters, tag calls,
// cloning and caches, and compares the results with values worked out by hand. Path and Get wrap
// the parameter interface, so a test can write a value through a named setter and read it back by
// number, or the reverse. Comparisons are exact where the arithmetic is expected to be, and go
// through ExpectNear where angles or matrix products bring rounding. The object tests share the
// DeterministicIds fixture but no objects: each builds its own and frees the trees it allocates.
constexpr double kPi = 3.14159265358979323846;

// The tolerance is absolute and applies to each component separately. A mismatch is reported
// without stopping the test, so one call can report up to three failures.
void ExpectNear(const Vector& a, const Vector& b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectNear(const Matrix& a, const Matrix& b, double eps = 1e-9) {
  ExpectNear(a.off, b.off, eps);
  ExpectNear(a.v1, b.v1, eps);
  ExpectNear(a.v2, b.v2, eps);
  ExpectNear(a.v3, b.v3, eps);
}

// A second id of 0 means a path of one level, so this helper cannot express a real second level
// whose id is 0.
ParamPath Path(int32_t id, int32_t second = 0) {
  ParamLevel a, b;
  a.id = id;
  b.id = second;
  return second ? ParamPath(a, b) : ParamPath(a);
}

// A refused read is reported with its path but does not stop the test: the caller then compares an
// unfilled GeData, so one cause can show up as two failures.
GeData Get(BaseObject& o, int32_t id, int32_t second = 0) {
  GeData d;
  EXPECT_TRUE(o.GetParameter(Path(id, second), &d)) << id << "/" << second;
  return d;
}

class ObjectTest : public DeterministicIds {};

TEST_F(ObjectTest, NewObjectDefaults) {
  BaseObject o;
  EXPECT_EQ(o.GetType(), 5154);
  EXPECT_EQ(o.GetRealType(), 5154);
  EXPECT_EQ(o.GetClassType(), 5155);
  // An object answers to its class type 5155 as well as to its own type 5154, but not to an
  // unrelated number.
  EXPECT_TRUE(o.IsInstanceOf(5155));
  EXPECT_TRUE(o.IsInstanceOf(5154));
  EXPECT_FALSE(o.IsInstanceOf(5100));
  EXPECT_EQ(o.GetLocalMatrix(), Matrix());
  EXPECT_EQ(o.GetGlobalMatrix(), Matrix());
  EXPECT_EQ(o.GetLocalMatrixUnscaled(), Matrix());
  // Neutral is one, not zero, for these: relative, frozen and absolute scale, and the colour at
  // 908.
  for (int32_t id : {905, 919, 927, 908}) EXPECT_EQ(Get(o, id).GetVector(), Vector(1, 1, 1)) << id;
  EXPECT_EQ(Get(o, 901).GetIntValue(), 2);
  EXPECT_EQ(Get(o, 902).GetIntValue(), 2);
  EXPECT_EQ(Get(o, 906).GetIntValue(), 1);
  EXPECT_EQ(Get(o, 928).GetIntValue(), 6);
  EXPECT_EQ(Get(o, 905).GetType(), kDataVector);
  // A second level picks one component, so the same parameter changes its data type from vector to
  // float.
  EXPECT_EQ(Get(o, 905, 1001).GetType(), kDataFloat);
  EXPECT_EQ(Get(o, 901).GetType(), kDataInt);
  EXPECT_NE(o.GetChildList(), nullptr);
  EXPECT_EQ(o.GetDown(), nullptr);
  EXPECT_EQ(o.GetDownLast(), nullptr);
}

TEST_F(ObjectTest, SettersClampAndKeepTheFrozenInvariants) {
  BaseObject o;
  // Each component is limited to plus or minus 1e50 on its own; the 3 passes unchanged.
  o.SetRelativePosition({1e60, -1e60, 3});
  EXPECT_EQ(o.GetRelativePosition(), Vector(1e50, -1e50, 3));

  BaseObject f;
  f.SetFrozenPosition({1, 2, 3});
  // The flags record which frozen parts are in effect: 2 for position, 4 for rotation, 8 for
  // scale. A bit goes away again once its part is set back to neutral, as the position and
  // rotation cases below check.
  EXPECT_EQ(f.GetTransformFlags(), 2u);
  f.SetRelativePosition({1, 0, 0});
  // Absolute is frozen plus relative: (1,2,3) + (1,0,0) = (2,2,3). Setting the absolute position
  // solves for the relative part and leaves the frozen one alone, so an absolute x of 5 later
  // gives a relative x of 5 - 1 = 4.
  EXPECT_EQ(f.GetAbsolutePosition(), Vector(2, 2, 3));
  f.SetAbsolutePosition({2, 2, 3});
  EXPECT_EQ(f.GetRelativePosition(), Vector(1, 0, 0));
  EXPECT_EQ(f.GetAbsolutePosition(), Vector(2, 2, 3));
  f.SetAbsolutePosition({5, 2, 3});
  EXPECT_EQ(f.GetRelativePosition(), Vector(4, 0, 0));
  EXPECT_EQ(f.GetLocalMatrix().off, Vector(5, 2, 3));
  f.SetFrozenPosition({0, 0, 0});
  EXPECT_EQ(f.GetTransformFlags(), 0u);
  // Dropping the frozen part does not fold it into the relative one. The relative (4,0,0) stays,
  // so the object moves from (5,2,3) to (4,0,0).
  EXPECT_EQ(f.GetAbsolutePosition(), Vector(4, 0, 0));

  BaseObject s;
  s.SetFrozenScale({2, 2, 2});
  EXPECT_EQ(s.GetTransformFlags(), 8u);
  // Scales combine by multiplication, so the relative part is the quotient 4 / 2 = 2.
  s.SetAbsoluteScale({4, 4, 4});
  EXPECT_EQ(s.GetRelativeScale(), Vector(2, 2, 2));
  EXPECT_EQ(s.GetAbsoluteScale(), Vector(4, 4, 4));
  // A frozen component of 0 cannot be divided by; the relative component becomes 0 instead of
  // infinite. The other two give 6 / 2 = 3, and the local x axis has the length 2 * 3 = 6.
  s.SetFrozenScale({2, 0, 2});
  s.SetAbsoluteScale({6, 6, 6});
  EXPECT_EQ(s.GetRelativeScale(), Vector(3, 0, 3));
  EXPECT_EQ(s.GetLocalMatrix().v1, Vector(6, 0, 0));
  // A local matrix set under a frozen scale has its axes divided by it.
  s.SetFrozenScale({5, 1, 1});
  Matrix local;
  local.v1 = {7, 0, 0};
  s.SetLocalMatrix(local);
  // The exact comparison matters: 7.0 / 5.0 and 7 * (1.0 / 5.0) differ in the last bit, so
  // replacing the division by a reciprocal would fail here.
  EXPECT_EQ(s.GetRelativeScale().x, 7.0 / 5.0);

  BaseObject r;
  r.SetFrozenRotation({0, 0, 0});
  EXPECT_EQ(r.GetTransformFlags(), 0u);
  EXPECT_EQ(r.GetFrozenMatrixInverse(), Matrix());
  r.SetFrozenRotation({kPi / 2, 0, 0});
  EXPECT_EQ(r.GetTransformFlags(), 4u);
  r.SetRelativePosition({1, 0, 0});
  // The frozen rotation turns the relative position.
  const Matrix fm = AnglesToMatrix({kPi / 2, 0, 0}, 6);
  ExpectNear(r.GetAbsolutePosition(), fm * Vector(1, 0, 0));
  ExpectNear(r.GetLocalMatrix().v1, fm.v1);
  // The absolute angles equal the frozen ones, so nothing is left for the relative rotation beyond
  // rounding, while the absolute angles must come back exactly.
  r.SetAbsoluteRotation({kPi / 2, 0, 0});
  ExpectNear(r.GetRelativeRotation(), {0, 0, 0});
  EXPECT_EQ(r.GetAbsoluteRotation(), Vector(kPi / 2, 0, 0));
  r.SetFrozenRotation({0, 0, 0});
  EXPECT_EQ(r.GetTransformFlags(), 0u);
  // With no frozen rotation left to turn the relative position, both positions must be identical,
  // not merely close.
  EXPECT_EQ(r.GetAbsolutePosition(), r.GetRelativePosition());
}

TEST_F(ObjectTest, MatrixDecompositionAndRotationOrder) {
  BaseObject o;
  o.SetRelativeRotation({0.3, -0.2, 0.7});
  o.SetRelativeScale({2, 3, 4});
  o.SetRelativePosition({1, 2, 3});
  const Matrix local = o.GetLocalMatrix();
  // Halving the x axis undoes its scale of 2 and leaves the pure rotation. The 6 is the rotation
  // order a new object starts with.
  ExpectNear(local.v1 * 0.5, AnglesToMatrix({0.3, -0.2, 0.7}, 6).v1);

  // Round trip: the matrix is taken apart into scale, angles and offset, and must build the same
  // matrix again.
  BaseObject copy;
  copy.SetLocalMatrix(local);
  ExpectNear(copy.GetRelativeScale(), {2, 3, 4});
  ExpectNear(copy.GetRelativeRotation(), {0.3, -0.2, 0.7});
  ExpectNear(copy.GetLocalMatrix(), local);

  // A left-handed set of axes becomes a mirrored y axis.
  Matrix mirrored;
  mirrored.v2 = {0, -2, 0};
  BaseObject m;
  m.SetRelativeMatrix(mirrored);
  EXPECT_EQ(m.GetRelativeScale(), Vector(1, -2, 1));
  ExpectNear(m.GetLocalMatrix(), mirrored);

  // The signs of the scale the object had are kept, and only the negative
  // ones: a flat object (scale z 0) is not turned into a mirrored one.
  struct SignCase {
    Vector scale, expected;
  } signs[] = {
      // A kept negative sign leaves a left-handed set: y turns with it.
      {{2, 3, 0}, {1, 1, 1}},  {{2, 3, -4}, {1, -1, -1}}, {{-2, 3, 4}, {-1, -1, 1}},
      {{0, 3, 4}, {1, 1, 1}},  {{2, 0, 4}, {1, 1, 1}},
  };
  for (const SignCase& c : signs) {
    BaseObject k;
    k.SetRelativeScale(c.scale);
    // The identity has axes of length 1, so only signs can come from the old scale. With {2, 3,
    // -4} the kept minus on z would make the axes left-handed, so y turns too: (1, -1, -1). Two
    // flipped axes equal a half turn, which the rotation cancels.
    k.SetRelativeMatrix(Matrix());
    EXPECT_EQ(k.GetRelativeScale(), c.expected) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    // Whatever signs were kept, the object must still stand at the identity. The wider tolerance
    // leaves room for the rounding of those half turns.
    ExpectNear(k.GetLocalMatrix(), Matrix(), 1e-6);
  }

  // A zero scale gives no rotation.
  BaseObject z;
  z.SetRelativeScale({0, 0, 0});
  Matrix turned = AnglesToMatrix({0.5, 0, 0}, 6);
  z.SetRelativeMatrix(turned);
  EXPECT_EQ(z.GetRelativeRotation(), Vector(0, 0, 0));

  const Vector before = o.GetRelativeRotation();
  // Changing the order rewrites the angles so that the object does not move: the triple differs,
  // the local matrix stays the same.
  o.SetRotationOrder(2);
  EXPECT_EQ(o.GetRotationOrder(), 2);
  EXPECT_NE(o.GetRelativeRotation(), before);
  ExpectNear(o.GetLocalMatrix(), local, 1e-9);
}

TEST_F(ObjectTest, HierarchyGlobalMatricesAndGlobalParameters) {
  BaseObject* parent = new BaseObject(5140);
  BaseObject* child = new BaseObject();
  GeListNode::InsertAsLastChild(child, parent);
  EXPECT_EQ(child->GetUp(), parent);
  EXPECT_EQ(parent->GetDown(), child);
  EXPECT_EQ(parent->GetDownLast(), child);
  BaseObject* last = new BaseObject();
  GeListNode::InsertAsLastChild(last, parent);
  EXPECT_EQ(parent->GetLastChild(), last);
  // The same question through the base class pointer must give the same answer as through
  // BaseObject.
  BaseList4D* node = parent;
  EXPECT_EQ(node->GetLastChild(), last);
  EXPECT_EQ(child->GetLastChild(), nullptr);
  parent->SetRelativePosition({10, 0, 0});
  parent->SetRelativeScale({2, 2, 2});
  child->SetRelativePosition({1, 1, 0});
  // The parent's scale acts on the child's offset before the parent's position is added: 10 + 2 *
  // 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_EQ(child->GetGlobalMatrix().off, Vector(12, 2, 0));
  EXPECT_EQ(Get(*child, 910).GetVector(), Vector(12, 2, 0));
  EXPECT_EQ(Get(*child, 910, 1000).GetFloat(), 12);
  EXPECT_EQ(child->GetGlobalMatrixUnscaled().off, Vector(12, 2, 0));
  // Unscaled means axes of unit length only; the offset above still includes the parent's scale.
  EXPECT_EQ(child->GetGlobalMatrixUnscaled().v1, Vector(1, 0, 0));

  // Setting the global x moves the child in its parent's space.
  ASSERT_TRUE(child->SetParameter(Path(910, 1000), GeData(14.0)));
  // (14 - 10) / 2 = 2 in the parent's space; y keeps its 1 because only the x component was
  // addressed.
  EXPECT_EQ(child->GetRelativePosition(), Vector(2, 1, 0));
  Matrix g;
  g.off = {20, 4, 0};
  // Position and scale are both brought into the parent's space: (20 - 10) / 2 = 5, 4 / 2 = 2, and
  // unit global axes under a parent scaled by 2 need a relative scale of 0.5.
  child->SetGlobalMatrix(g);
  ExpectNear(child->GetRelativePosition(), {5, 2, 0});
  ExpectNear(child->GetRelativeScale(), {0.5, 0.5, 0.5});
  ExpectNear(child->GetGlobalMatrix(), g);
  // Free takes the pointer by reference and clears it. The children are not freed separately.
  BaseObject::Free(parent);
  EXPECT_EQ(parent, nullptr);
}

TEST_F(ObjectTest, ParameterTable) {
  BaseObject o;
  // Pairs each vector parameter with the getter that must see the same value, so a number wired to
  // the wrong field shows up.
  struct Case {
    int32_t id;
    Vector (BaseObject::*get)() const;
  } cases[] = {{903, &BaseObject::GetRelativePosition}, {904, &BaseObject::GetRelativeRotation},
               {905, &BaseObject::GetRelativeScale},    {917, &BaseObject::GetFrozenPosition},
               {918, &BaseObject::GetFrozenRotation},   {919, &BaseObject::GetFrozenScale},
               {925, &BaseObject::GetAbsolutePosition}, {926, &BaseObject::GetAbsoluteRotation},
               {927, &BaseObject::GetAbsoluteScale}};
  for (const Case& c : cases) {
    // A fresh object for each case, since a frozen part left by an earlier one would shift the
    // absolute values. The fractions are exact in binary, which permits exact comparison.
    BaseObject e;
    ASSERT_TRUE(e.SetParameter(Path(c.id), GeData(Vector(0.25, 0.5, 0.125)))) << c.id;
    EXPECT_EQ((e.*c.get)(), Vector(0.25, 0.5, 0.125)) << c.id;
    ASSERT_TRUE(e.SetParameter(Path(c.id, 1001), GeData(0.75)));
    EXPECT_EQ((e.*c.get)(), Vector(0.25, 0.75, 0.125)) << c.id;
    EXPECT_EQ(Get(e, c.id, 1002).GetFloat(), 0.125) << c.id;
    // Another second level passes the zero vector.
    e.SetParameter(Path(c.id, 7), GeData(1.0));
    EXPECT_EQ((e.*c.get)(), Vector(0, 0, 0)) << c.id;
    // Reading is stricter than writing: the path that just stored a zero vector is refused when
    // read.
    GeData none;
    EXPECT_FALSE(e.GetParameter(Path(c.id, 7), &none)) << c.id;
  }

  o.SetParameter(Path(908), GeData(Vector(2, -1, 0.5)));
  // The order of these two reads matters. The first returns the colour as it was set, the second
  // finds each component limited to 0 to 1.
  EXPECT_EQ(Get(o, 908).GetVector(), Vector(2, -1, 0.5));
  EXPECT_EQ(Get(o, 908).GetVector(), Vector(1, 0, 0.5));
  o.SetParameter(Path(912, 9), GeData(1.0));
  EXPECT_EQ(Get(o, 912).GetVector(), Vector(0, 0, 0));

  for (int32_t id : {901, 902, 907, 913}) {
    o.SetParameter(Path(id), GeData(int32_t(1)));
    EXPECT_EQ(Get(o, id).GetIntValue(), 1) << id;
  }
  o.SetParameter(Path(906), GeData(int32_t(0)));
  EXPECT_EQ(Get(o, 906).GetIntValue(), 0);
  EXPECT_FALSE(o.GetDeformMode());
  // On an object of type 5140 switching the deform mode off does not show in parameter 906, which
  // stays 1; the plain object above does go to 0.
  BaseObject null(5140);
  null.SetDeformMode(false);
  EXPECT_EQ(Get(null, 906).GetIntValue(), 1);

  // Unknown ids go to the data container.
  o.SetParameter(Path(2000), GeData(int32_t(42)));
  EXPECT_EQ(o.GetDataContainer()->GetInt32(2000), 42);
}

TEST_F(ObjectTest, ProtectionTagFreezesTheTransform) {
  BaseObject o;
  o.SetRelativePosition({1, 2, 3});
  // The tag takes effect as soon as it exists, so the position has to be set before it. Each
  // setter that follows is ignored without an error, including the rotation order, which stays 6.
  ASSERT_NE(o.CreateTag(5629), nullptr);
  o.SetRelativePosition({4, 5, 6});
  o.SetRelativeScale({2, 2, 2});
  o.SetRotationOrder(3);
  Matrix m;
  m.off = {9, 9, 9};
  o.SetLocalMatrix(m);
  o.SetGlobalMatrix(m);
  EXPECT_EQ(o.GetRelativePosition(), Vector(1, 2, 3));
  EXPECT_EQ(o.GetRelativeScale(), Vector(1, 1, 1));
  EXPECT_EQ(o.GetRotationOrder(), 6);
  EXPECT_EQ(o.GetLocalMatrix().off, Vector(1, 2, 3));
}

TEST_F(ObjectTest, TagInsertionRules) {
  BaseObject o;
  BaseTag* phong = o.CreateTag(5612);
  ASSERT_NE(phong, nullptr);
  EXPECT_EQ(phong->GetOwningObject(), &o);
  // Type 5612 is held once per object: the new tag takes the place of the first, so phong must not
  // be used from here on.
  BaseTag* second = o.CreateTag(5612);
  EXPECT_EQ(o.FindTag(5612, 0), second);
  EXPECT_EQ(o.FindTag(5612, 1), nullptr);

  // Kinds with info bit 2 accumulate, after the given predecessor.
  BaseTag* t1 = o.CreateTag(5616, second);
  BaseTag* t2 = o.CreateTag(5616, t1);
  // The index counts tags of the requested type only: t1 is number 0 although another tag stands
  // before it in the list.
  EXPECT_EQ(o.FindTag(5616, 0), t1);
  EXPECT_EQ(o.FindTag(5616, 1), t2);
  EXPECT_EQ(o.GetFirstTag(), second);
  EXPECT_EQ(second->GetNext(), t1);

  // A single-instance tag inserted after one of its own kind replaces it.
  BaseTag* display = o.CreateTag(5613, t2);
  BaseTag* display2 = AllocTag(5613);
  // The given predecessor is itself the tag being replaced, so it cannot mark a position any more
  // and the new tag lands at the front of the list.
  o.InsertTag(display2, display);
  EXPECT_EQ(o.GetFirstTag(), display2);
  EXPECT_EQ(o.FindTag(5613, 1), nullptr);

  // Plug-in tags are found by their plug-in id.
  BaseTag* plugin = o.CreateTag(1234567);
  EXPECT_EQ(o.FindTag(1234567), plugin);
  o.DeleteTag(1234567);
  EXPECT_EQ(o.FindTag(1234567), nullptr);
  // Removes the second tag of the type, t2, and leaves t1. Without an index, as above, the first
  // match goes.
  o.DeleteTag(5616, 1);
  EXPECT_EQ(o.FindTag(5616, 0), t1);
  EXPECT_EQ(o.FindTag(5616, 1), nullptr);

  // A caller holding the element finds and makes an object's tags; other
  // elements carry none.
  BaseList2D* element = &o;
  EXPECT_EQ(element->FindTag(5616, 0), t1);
  BaseTag* made = element->CreateTag(5612);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetOwningObject(), &o);
  BaseList2D plain(5703);
  EXPECT_EQ(plain.FindTag(5616, 0), nullptr);
  EXPECT_EQ(plain.CreateTag(5612), nullptr);

  // The value 2 in the info decides whether a type accumulates: 5616 has 7 = 4 + 2 + 1 and may
  // repeat, while 5613 has 5 = 4 + 1 and 5612 has 0, so both are replaced.
  struct Info {
    int32_t type;
    int32_t info;
  } infos[] = {{5600, 0}, {5604, 0}, {5613, 5}, {5616, 7}, {5617, 0}, {5637, 5}, {5671, 3}, {5672, 0},
               {5673, 3}, {5674, 3}, {5701, 3}, {1016641, 16}, {5682, 3}, {5711, 1}, {431000045, 3}, {5612, 0}};
  for (const Info& i : infos) {
    BaseTag* t = AllocTag(i.type);
    EXPECT_EQ(t->GetInfo(), i.info) << i.type;
    BaseTag::Free(t);
  }
}

TEST_F(ObjectTest, NodeDataFindsAndMakesTagsOnlyOnItsObject) {
  BaseObject o;
  NodeData onObject;
  onObject.SetNode(&o);
  // GetTag only looks; it must not create the missing tag. MakeTag creates it and puts it on the
  // object.
  EXPECT_EQ(onObject.GetTag(5612), nullptr);
  BaseTag* made = onObject.MakeTag(5612);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetOwningObject(), &o);
  EXPECT_EQ(o.FindTag(5612, 0), made);
  BaseTag* texture = o.CreateTag(5616, made);
  o.CreateTag(5616, texture);
  EXPECT_EQ(onObject.GetTag(5616), texture) << "the first of its type";
  // A node that is no object (here a tag) has no tags to find or make.
  NodeData onTag;
  onTag.SetNode(made);
  EXPECT_EQ(onTag.GetTag(5612), nullptr);
  EXPECT_EQ(onTag.MakeTag(5612), nullptr);
  // Node data with no node at all answers null too.
  NodeData loose;
  EXPECT_EQ(loose.MakeTag(5612), nullptr);
  EXPECT_EQ(o.FindTag(5612, 1), nullptr) << "nothing was made elsewhere";
}

TEST_F(ObjectTest, CloneCopiesTransformTagsAndChildrenInOrder) {
  BaseObject* root = new BaseObject(5140);
  root->SetName(String("root"));
  root->SetFrozenPosition({1, 0, 0});
  root->SetRelativeRotation({0.1, 0.2, 0.3});
  root->SetRelativeScale({1, 2, 3});
  root->SetEditorMode(1);
  root->SetParameter(Path(908), GeData(Vector(0.5, 0.25, 0)));
  Matrix stored;
  stored.off = {7, 8, 9};
  root->SetStoredMatrix(stored);
  root->CreateTag(5612);
  root->CreateTag(5616);
  for (int i = 0; i < 3; ++i) {
    auto* c = new BaseObject();
    // The x position doubles as a serial number, so the loop over the clone can tell the order of
    // the children.
    c->SetRelativePosition({double(i), 0, 0});
    GeListNode::InsertAsLastChild(c, root);
  }
  // Gives the last child a child of its own, which shows that cloning goes deeper than one level.
  GeListNode::InsertAsFirstChild(new BaseObject(), root->GetDownLast());

  auto* clone = static_cast<BaseObject*>(root->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), 5140);
  EXPECT_EQ(clone->GetLocalMatrix(), root->GetLocalMatrix());
  EXPECT_EQ(clone->GetAbsolutePosition(), root->GetAbsolutePosition());
  // Only the frozen position was set on the root, so its bit alone is expected; the relative
  // rotation and scale set no flag.
  EXPECT_EQ(clone->GetTransformFlags(), 2u);
  EXPECT_EQ(clone->GetEditorMode(), 1);
  EXPECT_EQ(clone->GetStoredMatrix(), stored);
  ObjectColorProperties colour;
  clone->GetColorProperties(&colour);
  EXPECT_EQ(colour.color, Vector(0.5, 0.25, 0));
  ASSERT_NE(clone->FindTag(5612), nullptr);
  // A copied tag must point at the clone. If it kept the root as owner, it would refer to the
  // wrong object and outlive it once the root is freed.
  EXPECT_EQ(clone->FindTag(5612)->GetOwningObject(), clone);
  EXPECT_NE(clone->FindTag(5616), nullptr);
  EXPECT_NE(clone->FindTag(5616), root->FindTag(5616));
  int i = 0;
  for (BaseObject* c = clone->GetDown(); c; c = c->GetNext(), ++i) {
    EXPECT_EQ(c->GetRelativePosition(), Vector(double(i), 0, 0));
    EXPECT_EQ(c->GetUp(), clone);
  }
  // Without this count a clone with no children would pass, since the loop would check nothing.
  EXPECT_EQ(i, 3);
  EXPECT_NE(clone->GetDownLast()->GetDown(), nullptr);

  // Each flag leaves out one part of the copy: the children here, the tags in the next clone.
  auto* flat = static_cast<BaseObject*>(root->GetClone(kCopyNoChildren, nullptr));
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->GetDown(), nullptr);
  auto* untagged = static_cast<BaseObject*>(root->GetClone(ObjectIds::kCopyNoTags, nullptr));
  ASSERT_NE(untagged, nullptr);
  EXPECT_EQ(untagged->GetFirstTag(), nullptr);

  BaseObject::Free(untagged);
  BaseObject::Free(flat);
  BaseObject::Free(clone);
  BaseObject::Free(root);
}

TEST_F(ObjectTest, MatrixInverseOfSingularMatrixIsIdentity) {
  Matrix singular;
  singular.v3 = {0, 0, 0};
  // The offset is dropped as well: the answer is the full identity, not an identity that keeps a
  // translation.
  singular.off = {1, 2, 3};
  EXPECT_EQ(MatrixInverse(singular), Matrix());
  // A third axis that is the sum of the first two: the determinant comes
  // out exactly 0 and the answer is the identity.
  Matrix sum;
  sum.v1 = {3.0, 3.0, 0.1};
  sum.v2 = {1.0 / 3.0, 1.1, 0.7};
  sum.v3 = sum.v1 + sum.v2;
  EXPECT_EQ(MatrixInverse(sum), Matrix());
  // The cofactors are divided by the determinant: an integer scale inverts
  // to the correctly rounded reciprocals.
  const Matrix inverse = MatrixInverse(ScaleMatrix({5, 7, 1}));
  EXPECT_EQ(inverse.v1.x, 1.0 / 5.0);
  EXPECT_EQ(inverse.v2.y, 1.0 / 7.0);
  Matrix m = AnglesToMatrix({0.4, 0.1, -0.3}, 6);
  // Stretching one axis makes the matrix more than a rotation, so a transpose would not do as its
  // inverse.
  m.v1 = m.v1 * 2;
  m.off = {3, -1, 2};
  ExpectNear(MatrixInverse(m) * m, Matrix());
}

TEST_F(ObjectTest, CachesAreOwnedAndDeformCacheFirst) {
  BaseObject o;
  auto* cache = new RootObject(&o);
  auto* cached = new BaseObject();
  cache->InsertLast(cached);
  // The object takes over the root and what is in it, so the test frees neither. GetCache returns
  // the first object in the list, not the root.
  o.SetCache(cache);
  EXPECT_EQ(o.GetCache(), cached);
  EXPECT_EQ(o.GetDeformCache(), nullptr);
  auto* deform = new RootObject(&o);
  o.SetDeformCache(deform);
  EXPECT_EQ(o.GetDeformCache(), nullptr);  // empty list
  // The list is filled after it was handed over, so the getter has to look at its present content.
  deform->InsertLast(new BaseObject());
  EXPECT_NE(o.GetDeformCache(), nullptr);
}

}  // namespace

// The node-data query hands its three arguments to the node data.
TEST(NodeDataQueryTest, PassesItsArguments) {
  struct Probe : NodeData {
    bool NodeCheck(int32_t kind, void* data, void* extra) override {
      // Each argument has its own expected value, so one that is dropped or swapped gives false.
      // The flag is assigned on every call, not only set, so it reflects the latest query.
      seen = kind == 7 && data == this && extra == &seen;
      return seen;
    }
    bool seen = false;
  };
  BaseObject plain(5140);
  // With no node data attached the query answers false.
  EXPECT_FALSE(plain.NodeDataCheck(7, nullptr, nullptr));
  auto* probe = new Probe();
  plain.SetNodeData(probe);
  EXPECT_TRUE(plain.NodeDataCheck(7, probe, &probe->seen));
  EXPECT_TRUE(probe->seen);
  EXPECT_FALSE(plain.NodeDataCheck(8, probe, &probe->seen));
}
