// Weight tags: joint records bound to joints and other objects, their copies
// and stored forms by level, the stored-matrix look-ups, and the tag's joint
// list with its tree, weights and stored form.
#include <gtest/gtest.h>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/ItemTreeValue.h"
#include "tessera/Joints.h"
#include "tessera/WeightTag.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// An object type that is not a joint, so binding one takes its global matrix unchanged as the bone
// matrix.
constexpr int32_t kNull = 5140;

// The parent is linked before the global matrix is set, so the position given is the final global
// one. In the other order the parent's own offset would be added to it. The tests free only the
// root of each hierarchy.
BaseObject* At(int32_t type, const Vector& global, BaseObject* parent = nullptr) {
  BaseObject* o = AllocListElementByType(type);
  if (parent) GeListNode::InsertAsLastChild(o, parent);
  Matrix m;
  m.off = global;
  o->SetGlobalMatrix(m);
  return o;
}

Matrix Moved(const Vector& v) {
  Matrix m;
  m.off = v;
  return m;
}

TEST(WeightTagJoints, BindingSetsMatricesAndLength) {
  BaseObject* a = At(kNull, Vector(1, 0, 0));
  At(kNull, Vector(1, 0, 5), a);
  WeightTagJoint j;
  ASSERT_TRUE(j.SetJoint(a));
  // The length is the distance to the child, from (1, 0, 0) to (1, 0, 5). For an object that is
  // not a joint, the bone and joint matrices are the same.
  EXPECT_DOUBLE_EQ(j.boneLength, 5);
  EXPECT_EQ(j.boneMatrix, j.jointMatrix);
  EXPECT_EQ(j.boneMatrix.off, Vector(1, 0, 0));
  EXPECT_EQ(j.jointMatrixInverse.off, Vector(-1, 0, 0));
  EXPECT_EQ(j.GetJoint(nullptr), a);

  // A joint object takes its bone frame: toward its child joint.
  BaseObject* joint = At(JointIds::kJoint, Vector(0, 0, 0));
  At(JointIds::kJoint, Vector(0, 3, 0), joint);
  WeightTagJoint k;
  ASSERT_TRUE(k.SetJoint(joint));
  EXPECT_DOUBLE_EQ(k.boneLength, 3);
  // The bone's v3 axis points at the child, which lies along y, while jointMatrix keeps the
  // object's own unrotated frame. The two matrices therefore differ for a real joint.
  EXPECT_NEAR(k.boneMatrix.v3.y, 1, 1e-12);
  EXPECT_EQ(k.jointMatrix, Matrix());
  // Binding to null counts as success and simply unlinks the record.
  EXPECT_TRUE(k.SetJoint(nullptr));
  EXPECT_EQ(k.GetJoint(nullptr), nullptr);
  BaseObject::Free(a);
  BaseObject::Free(joint);
}

TEST(WeightTagJoints, CopyFromARecordWithoutJointResets) {
  BaseObject* a = At(kNull, Vector(2, 0, 0));
  WeightTagJoint bound;
  ASSERT_TRUE(bound.SetJoint(a));
  bound.value504 = 7;
  bound.flags = 3;
  ASSERT_TRUE(bound.weights.SetWeight(4, 0.5, true));
  bound.AppendItem()->id = 9;
  // A record copied from itself keeps what it holds.
  ASSERT_TRUE(bound.CopyFrom(bound, nullptr));
  EXPECT_EQ(bound.GetJoint(nullptr), a);
  EXPECT_EQ(bound.entries.GetCount(), 1);
  WeightTagJoint copy;
  ASSERT_TRUE(copy.CopyFrom(bound, nullptr));
  EXPECT_EQ(copy.GetJoint(nullptr), a);
  EXPECT_EQ(copy.value504, 7);
  EXPECT_EQ(copy.flags, 3);
  // The tolerance is one fixed-point step, since 0.5 has no exact 16-bit form.
  EXPECT_NEAR(copy.weights.GetWeight(4), 0.5, 1.0 / 65535);
  ASSERT_EQ(copy.entries.GetCount(), 1);
  EXPECT_EQ(copy.entries.At(0)->item->id, 9);

  WeightTagJoint none;
  // A source without a joint still makes the copy succeed, but everything goes back to the
  // defaults: default matrices, value504 at -1, no flags, no weights and no entries.
  ASSERT_TRUE(copy.CopyFrom(none, nullptr));
  EXPECT_EQ(copy.boneMatrix, Matrix());
  EXPECT_EQ(copy.jointMatrix, Matrix());
  EXPECT_EQ(copy.value504, -1);
  EXPECT_EQ(copy.flags, 0);
  EXPECT_EQ(copy.weights.GetWeight(4), 0);
  EXPECT_EQ(copy.entries.GetCount(), 0);
  BaseObject::Free(a);
}

TEST(WeightTagJoints, StoredFormByLevel) {
  BaseObject* a = At(kNull, Vector(0, 0, 4));
  WeightTagJoint j;
  ASSERT_TRUE(j.SetJoint(a));
  // The joint matrix is made to differ from the bone matrix, so the checks below can tell which of
  // the two a read returned.
  j.jointMatrix = Moved(Vector(9, 9, 9));
  ASSERT_TRUE(j.weights.SetWeight(2, 1.0, true));
  ASSERT_TRUE(j.points2.Set(3));
  Bytes main = WriteStream(0, [&](HyperFile& hf) { j.Write(&hf); });
  for (int32_t level : {3, 4}) {
    Bytes s = main;
    if (level == 4) {
      Bytes extra = WriteStream(0, [&](HyperFile& hf) { hf.WriteMatrix(Moved(Vector(7, 7, 7))); });
      // The first 13 bytes of the second stream are left out, so the matrix data follows the main
      // record directly.
      s.insert(s.end(), extra.begin() + 13, extra.end());
    }
    ReadStream in(s);
    WeightTagJoint back;
    ASSERT_TRUE(back.Read(&in.hf, level)) << level;
    EXPECT_EQ(back.boneMatrix.off, Vector(0, 0, 4));
    EXPECT_EQ(back.boneMatrixInverse.off, Vector(0, 0, -4));
    EXPECT_NEAR(back.weights.GetWeight(2), 1.0, 1e-12);
    EXPECT_TRUE(back.points2.IsSet(3));
    // From level 4 the record is followed by its own joint matrix, (7, 7, 7) here. At level 3
    // there is none and the bone matrix (0, 0, 4) stands in. Neither case yields the (9, 9, 9)
    // held by j, because Write does not store it.
    EXPECT_EQ(back.jointMatrix.off, level == 4 ? Vector(7, 7, 7) : Vector(0, 0, 4)) << level;
  }
  // The joint-matrix chunk, and a marker that is not a chunk start.
  Bytes chunk = WriteStream(0, [&](HyperFile& hf) { j.WriteJointMatrix(&hf); });
  {
    ReadStream in(chunk);
    WeightTagJoint back;
    // The (9, 9, 9) that the main record leaves out travels in this separate chunk, and the
    // inverse comes back matching it.
    ASSERT_TRUE(back.ReadJointMatrix(&in.hf, 6));
    EXPECT_EQ(back.jointMatrix.off, Vector(9, 9, 9));
    EXPECT_EQ(back.jointMatrixInverse.off, Vector(-9, -9, -9));
  }
  Bytes plain = WriteStream(0, [&](HyperFile& hf) { hf.WriteInt32(5); });
  {
    ReadStream in(plain);
    WeightTagJoint back;
    // Finding no chunk is not an error: the call succeeds, the matrix stays at its default and the
    // stream stays where it was, so the next read still gets the 5.
    ASSERT_TRUE(back.ReadJointMatrix(&in.hf, 6));
    EXPECT_EQ(back.jointMatrix, Matrix());
    int32_t v = 0;
    ASSERT_TRUE(in.hf.ReadInt32(&v));  // nothing was consumed
    EXPECT_EQ(v, 5);
  }
  BaseObject::Free(a);
}

// A record's matrix may be relative to the parent's record. The look-up then composes the two, and
// the flag on the record decides whether that happens.
TEST(WeightTagJoints, StoredMatricesComposeRelativeRecords) {
  BaseObject* parent = At(kNull, Vector(1, 0, 0));
  BaseObject* child = At(kNull, Vector(1, 2, 0), parent);
  WeightTagJointList joints;
  WeightTagJoint* p = joints.Append();
  WeightTagJoint* c = joints.Append();
  ASSERT_TRUE(p->SetJoint(parent));
  ASSERT_TRUE(c->SetJoint(child));
  // The parent's record turned a quarter about z, so the order of the
  // composition shows.
  p->jointMatrix = Moved(Vector(10, 0, 0));
  p->jointMatrix.v1 = Vector(0, 1, 0);
  p->jointMatrix.v2 = Vector(-1, 0, 0);
  c->jointMatrix = Moved(Vector(0, 1, 0));
  EXPECT_EQ(WeightTagJoint::FindJointIndex(child, &joints), 1);
  // Without the flag the stored matrix is returned as it is, even though the object has a parent
  // with a record of its own.
  EXPECT_EQ(WeightTagJoint::GetStoredMatrix(child, &joints).off, Vector(0, 1, 0));
  c->flags = WeightTagIds::kRelativeToParent;
  const Matrix composed = WeightTagJoint::GetStoredMatrix(child, &joints);
  // The child's offset (0, 1, 0) goes through the parent's frame: (10, 0, 0) + 1 * v2 = (10, 0, 0)
  // + (-1, 0, 0) = (9, 0, 0). Composed the other way round it would be (10, 1, 0).
  EXPECT_NEAR(composed.off.x, 9, 1e-12);
  EXPECT_NEAR(composed.off.y, 0, 1e-12);
  BaseObject* other = At(kNull, Vector(3, 3, 3));
  // An object without a record answers with its global matrix from the scene, and its index is -1.
  EXPECT_EQ(WeightTagJoint::GetStoredMatrix(other, &joints).off, Vector(3, 3, 3));
  EXPECT_EQ(WeightTagJoint::FindJointIndex(other, &joints), -1);
  // A non-joint answers its stored matrix and the distance to its child's.
  Matrix m;
  double length = 0;
  EXPECT_EQ(WeightTagJoint::GetJointMatrix(p->jointLink, nullptr, &m, &length, false, &joints), parent);
  EXPECT_EQ(m.off, Vector(10, 0, 0));
  EXPECT_NEAR(length, 1, 1e-12);  // to the child's composed (9, 0, 0)

  // A fixed-length joint is skipped when asked.
  BaseObject* fixed = At(JointIds::kJoint, Vector());
  fixed->GetDataContainer()->SetInt32(JointIds::kLengthMode, 3);
  WeightTagJoint f;
  ASSERT_TRUE(f.SetJoint(fixed));
  // The fifth argument asks for fixed-length joints to be skipped. The same link gives null with
  // it and the object without it.
  EXPECT_EQ(WeightTagJoint::GetJointMatrix(f.jointLink, nullptr, &m, &length, true, &joints), nullptr);
  EXPECT_EQ(WeightTagJoint::GetJointMatrix(f.jointLink, nullptr, &m, &length, false, &joints), fixed);
  BaseLink empty;
  EXPECT_EQ(WeightTagJoint::GetJointMatrix(&empty, nullptr, &m, &length, false, &joints), nullptr);
  EXPECT_EQ(m, Matrix());
  // The child is not in this list because it goes with its parent; freeing it here as well would
  // free it twice.
  for (BaseObject* o : {parent, other, fixed}) BaseObject::Free(o);
}

// A mesh with a weight tag, and two joints in a chain 4 apart along z. The member order matters:
// each initialiser uses members above it, so tag needs mesh, data needs tag and j2 needs j1.
struct Rig {
  BaseObject* mesh = At(kNull, Vector(0, 5, 0));
  BaseTag* tag = mesh->CreateTag(WeightTagIds::kWeightTag);
  WeightTagData* data = tag ? dynamic_cast<WeightTagData*>(tag->GetNodeData()) : nullptr;
  BaseObject* j1 = At(JointIds::kJoint, Vector(0, 0, 0));
  BaseObject* j2 = At(JointIds::kJoint, Vector(0, 0, 4), j1);
  // Frees the two roots. A test that hands them to a document must null j1 and mesh first, or they
  // would be freed twice.
  ~Rig() {
    if (j1) BaseObject::Free(j1);
    if (mesh) BaseObject::Free(mesh);
  }
  ItemTreeValue* Tree() const {
    return static_cast<ItemTreeValue*>(tag->GetDataContainer()->GetCustomData(WeightTagIds::kTree, ItemTreeValue::kTypeId));
  }
};

TEST(WeightTagData, JointListTreeAndWeights) {
  Rig r;
  ASSERT_NE(r.data, nullptr);
  EXPECT_DOUBLE_EQ(r.tag->GetDataContainer()->GetFloat(2007), 1);
  ASSERT_NE(r.Tree(), nullptr);
  EXPECT_EQ(r.data->AddJoint(r.j1), 0);
  EXPECT_EQ(r.data->AddJoint(r.j2), 1);
  // Adding a joint that is already listed returns its existing index and does not count as a
  // change, so three calls leave the count at 2.
  EXPECT_EQ(r.data->AddJoint(r.j1), 0);
  EXPECT_EQ(r.data->GetChangeCount(), 2);
  // The tag holds the mesh's global matrix as its geometry matrix.
  EXPECT_EQ(r.data->GetGeometryMatrix().off, Vector(0, 5, 0));
  EXPECT_DOUBLE_EQ(r.data->GetJointBindState(0).length, 4);
  // The tree mirrors the joints by the key of their identifiers.
  ItemTreeNode* e1 = r.Tree()->FindById(ElementIdentifierKey(r.j1->GetGUID()), nullptr);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1->flags, 264u);
  EXPECT_EQ(e1->value.GetContainer()->GetInt32(1000), 1);
  EXPECT_EQ(r.Tree()->GetLink()->GetTarget(), r.tag);

  EXPECT_TRUE(r.data->SetWeight(1, 3, 0.25));
  EXPECT_NEAR(r.data->GetWeight(1, 3), 16384.0 / 65535.0, 1e-12);  // floor(0.25 * 65535 + 0.5)
  EXPECT_EQ(r.data->GetWeightCount(1), 1);
  int32_t point = 0;
  double weight = 0;
  // The second argument is a position among the joint's weights, not a point. Position 0 of joint
  // 1 is the weight on point 3.
  r.data->GetWeightAtIndex(1, 0, &point, &weight);
  EXPECT_EQ(point, 3);
  float dense[5] = {};
  r.data->GetWeights(1, dense, 5);
  EXPECT_NEAR(dense[3], 0.25f, 1e-4f);

  // Selecting one joint lets 2008 reach its second link.
  r.data->GetJointRecord(1)->flags |= WeightTagIds::kSelected;
  r.data->GetJointRecord(1)->jointLink2->SetTarget(r.mesh);
  GeData link;
  // The parameter resolves through the record's flags when it is read, so it follows the selection
  // without a separate update. It gives a link only while exactly one record is selected.
  ASSERT_TRUE(r.tag->GetParameter(ParamPath(WeightTagIds::kSelectedLink), &link));
  EXPECT_EQ(link.GetLinkTarget(), r.mesh);
  r.data->GetJointRecord(0)->flags |= WeightTagIds::kSelected;
  ASSERT_TRUE(r.tag->GetParameter(ParamPath(WeightTagIds::kSelectedLink), &link));
  EXPECT_EQ(link.GetLinkTarget(), nullptr);  // two selected: none

  // Removal takes out the list record and the tree node of this one joint. j2 keeps both, although
  // it is a child of j1 in the scene. A second removal finds nothing and returns false.
  EXPECT_TRUE(r.data->RemoveJoint(r.j1));
  EXPECT_FALSE(r.data->RemoveJoint(r.j1));
  EXPECT_EQ(r.data->GetJointCount(), 1);
  EXPECT_EQ(r.Tree()->FindById(ElementIdentifierKey(r.j1->GetGUID()), nullptr), nullptr);
  EXPECT_NE(r.Tree()->FindById(ElementIdentifierKey(r.j2->GetGUID()), nullptr), nullptr);
}

TEST(WeightTagData, StoredFormKeepsSecondMatricesFromLevelFive) {
  Rig r;
  ASSERT_NE(r.data, nullptr);
  r.data->AddJoint(r.j1);
  r.data->AddJoint(r.j2);
  // Both second matrices are set away from the bind matrices, so a reader that fell back to the
  // bind matrix would show.
  r.data->GetJointRecord(0)->jointMatrix = Moved(Vector(1, 1, 1));
  r.data->GetJointRecord(1)->jointMatrix = Moved(Vector(2, 2, 2));
  r.data->SetWeight(0, 7, 0.5);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { r.data->Write(&hf); });
  {
    ReadStream in(s);
    BaseTag other(5691, WeightTagIds::kWeightTag);
    // The data needs a node to belong to while reading. The tag is declared first, so it is
    // destroyed after the data that points to it.
    WeightTagData back;
    back.SetNode(&other);
    ASSERT_TRUE(back.ReadData(&in.hf, 110064, 6));
    ASSERT_EQ(back.GetJointCount(), 2);
    EXPECT_EQ(back.GetJointRecord(0)->jointMatrix.off, Vector(1, 1, 1));
    EXPECT_EQ(back.GetJointRecord(1)->jointMatrix.off, Vector(2, 2, 2));
    // SetWeight stored 32768 / 65535 for 0.5, which lies within one step.
    EXPECT_NEAR(back.GetWeight(0, 7), 0.5, 1.0 / 65535);
    EXPECT_EQ(back.GetGeometryMatrix().off, Vector(0, 5, 0));
    EXPECT_EQ(back.GetStoredLevel(), 6);
  }
  {
    // At level 3 the main records are read and the second matrices copy
    // the bind matrices; the chunks after them are left unread.
    ReadStream in(s);
    BaseTag other(5691, WeightTagIds::kWeightTag);
    WeightTagData back;
    back.SetNode(&other);
    ASSERT_TRUE(back.ReadData(&in.hf, 110064, 3));
    ASSERT_EQ(back.GetJointCount(), 2);
    EXPECT_EQ(back.GetJointRecord(1)->jointMatrix, back.GetJointRecord(1)->boneMatrix);
  }
  // Through a saved document: the tag's joints link the loaded joints.
  BaseDocument* doc = BaseDocument::Alloc();
  doc->InsertObject(r.j1, nullptr, nullptr);
  doc->InsertObject(r.mesh, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  // The document took both hierarchies over when they were inserted. The pointers are cleared so
  // that ~Rig does not free them again; r.tag and r.data must not be used past this point either.
  r.j1 = nullptr;
  r.mesh = nullptr;
  BaseDocument::Free(doc);
  BaseDocument* loaded = LoadFromBytes(file);
  ASSERT_NE(loaded, nullptr);
  BaseObject* mesh = nullptr;
  // The loaded top level holds both the joint root and the mesh, so the mesh is picked out by its
  // type and not by its position.
  for (BaseObject* o = loaded->GetFirstObject(); o; o = o->GetNext())
    if (o->GetType() == kNull) mesh = o;
  ASSERT_NE(mesh, nullptr);
  auto* data = dynamic_cast<WeightTagData*>(mesh->FindTag(WeightTagIds::kWeightTag, 0)->GetNodeData());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetJointCount(), 2);
  BaseObject* joint = data->GetJoint(0, loaded);
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->GetType(), JointIds::kJoint);
  // The second record has to resolve to the child of the first joint inside the loaded document,
  // which shows that the links followed the hierarchy through the file.
  EXPECT_EQ(data->GetJoint(1, loaded), joint->GetDown());
  BaseDocument::Free(loaded);
}

TEST(WeightTagData, CopiesAndWeightTransfer) {
  Rig r;
  ASSERT_NE(r.data, nullptr);
  r.data->AddJoint(r.j1);
  r.data->AddJoint(r.j2);
  r.data->SetWeight(1, 2, 1.0);
  BaseTag* copy = static_cast<BaseTag*>(r.tag->GetClone(0, nullptr));
  ASSERT_NE(copy, nullptr);
  auto* cd = dynamic_cast<WeightTagData*>(copy->GetNodeData());
  ASSERT_NE(cd, nullptr);
  ASSERT_EQ(cd->GetJointCount(), 2);
  // A cloned tag links the same joint objects as its source; the joints themselves are not
  // duplicated.
  EXPECT_EQ(cd->GetJoint(1, nullptr), r.j2);
  EXPECT_NEAR(cd->GetWeight(1, 2), 1.0, 1e-12);
  // Copying every joint shifts the weights by the offset.
  BaseTag* target = AllocTag(WeightTagIds::kWeightTag);
  auto* td = dynamic_cast<WeightTagData*>(target->GetNodeData());
  // Joint -1 means every joint, and the empty target gains the missing records. The offset of 3
  // moves the weight on point 2 to point 5, leaving point 2 without one.
  ASSERT_TRUE(WeightTagData::CopyJointWeights(r.data, nullptr, td, -1, 0, 3, 10, nullptr));
  ASSERT_EQ(td->GetJointCount(), 2);
  EXPECT_NEAR(td->GetWeight(1, 5), 1.0, 1e-12);
  EXPECT_EQ(td->GetWeight(1, 2), 0);
  // A joint index beyond the source's two records is refused.
  EXPECT_FALSE(WeightTagData::CopyJointWeights(r.data, nullptr, td, 5, 0, 0, 10, nullptr));
  // A joint whose bind matrix was replaced is reset from the scene.
  JointBindState s = r.data->GetJointBindState(0);
  s.bind = Moved(Vector(8, 8, 8));
  s.length = 1;
  // The state is changed in a local variable and takes effect only when it is set back.
  r.data->SetJointBindState(0, s);
  EXPECT_EQ(r.data->GetJointBindState(0).bind.off, Vector(8, 8, 8));
  // The reset measures from the scene again: the bind matrix returns to j1's position at the
  // origin and the length to the 4 units between j1 and j2.
  r.data->ResetBindState(-1);
  EXPECT_EQ(r.data->GetJointBindState(0).bind.off, Vector(0, 0, 0));
  EXPECT_DOUBLE_EQ(r.data->GetJointBindState(0).length, 4);
  // Neither tag was attached to an object, so no hierarchy frees them.
  BaseTag::Free(copy);
  BaseTag::Free(target);
}

}  // namespace
