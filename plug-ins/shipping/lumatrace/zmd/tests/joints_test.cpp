// Joints: bone frames, lengths and shapes, aligning to the bone, and the
// joint node data's parameters, display geometry and stored form.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Joints.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// Builds small chains of joints and compares bone frames, lengths and meshes with values worked
// out by hand. The bone functions are reached through the frame record inside a joint's node data,
// while parameter writes go through the object and can also update the display mesh and its
// backup. Positions are set as global matrices, and a child is put under its root before the bone
// is measured. Freeing the root, or the document that holds it, frees the joints below, so
// children are not freed on their own.
JointObjectData* Data(BaseObject* o) { return dynamic_cast<JointObjectData*>(o->GetNodeData()); }

// Returns a joint that belongs to the caller until it is put under a parent or into a document;
// null when the allocation fails. The global matrix is set while the joint still has no parent, so
// the position counts from the world origin.
BaseObject* NewJoint(const Vector& at) {
  BaseObject* j = AllocListElementByType(JointIds::kJoint);
  if (!j) return nullptr;
  Matrix m;
  m.off = at;
  j->SetGlobalMatrix(m);
  return j;
}

// Compares the components within an absolute 1e-9, which leaves room for rounding in normalised
// directions; the last argument names the failing vector in the output.
void ExpectNear(const Vector& got, const Vector& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// Takes the first point tag and gives null if there is none. A tag may also be present with a
// count of 0, which is the state of a joint whose edited mesh has been moved to the backup.
PointTag* Points(BaseObject* o) { return dynamic_cast<PointTag*>(o->FindTag(GeometryTagIds::kPoint, 0)); }
PolygonTag* Polygons(BaseObject* o) { return dynamic_cast<PolygonTag*>(o->FindTag(GeometryTagIds::kPolygon, 0)); }

TEST(JointBones, FramesByLengthMode) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(3, 4, 0));
  GeListNode::InsertAsLastChild(child, root);
  ASSERT_NE(Data(root), nullptr);
  const JointPointerPair& r = Data(root)->GetFrameRecord();
  const JointPointerPair& c = Data(child)->GetFrameRecord();
  Matrix f;
  // Starting at -1 shows whether the call wrote a length, since 0 is a valid result.
  double l = -1;

  // Mode 2 (the default): toward the first child joint.
  r.GetBoneFrame(-1, -1, &f, &l);
  // The child at (3, 4, 0) lies 5 away, and dividing by 5 gives the direction (0.6, 0.8, 0).
  // Arguments of -1 leave the mode and axis to the joint's container.
  EXPECT_DOUBLE_EQ(l, 5);
  ExpectNear(f.v3, Vector(0.6, 0.8, 0), "bone direction");
  ExpectNear(f.off, Vector(0, 0, 0), "bone start");
  EXPECT_DOUBLE_EQ(r.GetBoneLength(), 5);

  // Mode 1: from the parent joint; without one, the joint's own matrix.
  c.GetBoneFrame(1, 2, &f, &l);
  EXPECT_DOUBLE_EQ(l, 5);
  ExpectNear(f.off, Vector(0, 0, 0), "starts at the parent");
  r.GetBoneFrame(1, 2, &f, &l);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(f, root->GetGlobalMatrix());

  // Fixed length, axis 0 of an identity matrix: the bone runs along x.
  r.container->SetFloat(JointIds::kLength, 7);
  r.GetBoneFrame(3, 0, &f, &l);
  EXPECT_DOUBLE_EQ(l, 7);
  ExpectNear(f.v3, Vector(1, 0, 0), "fixed axis 0, axis 3");
  ExpectNear(f.v1, Vector(0, 0, -1), "fixed axis 0, axis 1");
  r.GetBoneFrame(3, 1, &f, &l);
  ExpectNear(f.v3, Vector(0, 1, 0), "fixed axis 1, axis 3");
  ExpectNear(f.v2, Vector(0, 0, -1), "fixed axis 1, axis 2");
  BaseObject::Free(root);
}

TEST(JointBones, ACoincidentChildGivesALengthZeroBoneAlongTheAxis) {
  BaseObject* root = NewJoint(Vector(1, 1, 1));
  BaseObject* child = NewJoint(Vector());
  GeListNode::InsertAsLastChild(child, root);
  Matrix near;
  near.off = Vector(1, 1, 1.001);
  // Set again after the insertion, so the distance to the root at (1, 1, 1) is 0.001 whatever the
  // insertion did to the matrix.
  child->SetGlobalMatrix(near);
  const JointPointerPair& r = Data(root)->GetFrameRecord();
  r.container->SetInt32(JointIds::kAxis, 1);
  Matrix f;
  double l = -1;
  r.GetBoneFrame(-1, -1, &f, &l);
  // The distance is still reported as 0.001, but it is too short to give a direction: the
  // positions would yield (0, 0, 1), while the frame takes the chosen axis instead.
  EXPECT_NEAR(l, 0.001, 1e-12);
  ExpectNear(f.v3, Vector(0, 1, 0), "short bone along axis 2 of the joint");
  // A bone of length 0 adds no shape.
  PolygonObject* shape = AllocPolygonObject(0, 0);
  ASSERT_TRUE(r.AddBoneShape(shape, f, 0, 1));
  EXPECT_EQ(shape->GetPointCount(), 0);
  FreePolygonObject(shape);
  BaseObject::Free(root);
}

TEST(JointBones, OrientFrameFallsBackWhenTheReferenceIsParallel) {
  Matrix f;
  OrientFrame(&f, 2, Vector(0, 1, 0));  // axis 2's reference (0, 1, 0) is the direction
  ExpectNear(f.v3, Vector(0, 1, 0), "axis 3");
  // A direction parallel to its reference gives a zero cross product, which cannot be normalised.
  // The result fits a second reference (0, 0, -1): axis 1 = (0, 0, -1) x (0, 1, 0) = (1, 0, 0),
  // then axis 2 = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  ExpectNear(f.v2, Vector(0, 0, -1), "axis 2 from the second reference");
  ExpectNear(f.v1, Vector(1, 0, 0), "axis 1");
  Matrix g;
  OrientFrame(&g, 2, Vector(1, 0, 0));
  ExpectNear(g.v1, Vector(0, 0, -1), "axis 1 = reference x direction, normalised");
  ExpectNear(g.v2, Vector(0, 1, 0), "axis 2");
}

TEST(JointBones, SetBoneLengthMovesTheJointTheModeNames) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 4));
  GeListNode::InsertAsLastChild(child, root);
  Data(root)->GetFrameRecord().SetBoneLength(10);  // mode 2: the child moves
  ExpectNear(root->GetGlobalMatrix().off, Vector(0, 0, 0), "joint stays");
  // The direction is kept and the distance changed, so the child slides along z from 4 to 10.
  ExpectNear(child->GetGlobalMatrix().off, Vector(0, 0, 10), "child moved");
  const JointPointerPair& c = Data(child)->GetFrameRecord();
  c.container->SetInt32(JointIds::kLengthMode, 1);
  c.SetBoneLength(2);  // mode 1: the joint itself moves toward its parent
  ExpectNear(child->GetGlobalMatrix().off, Vector(0, 0, 2), "mode 1");
  // Coincident joints: the parent's axis from parameter 2002 (here axis 2).
  child->SetGlobalMatrix(Matrix());
  // Both joints now sit at the origin and their positions give no direction, so the parent's z
  // axis carries the child to 3.
  c.SetBoneLength(3);
  ExpectNear(child->GetGlobalMatrix().off, Vector(0, 0, 3), "coincident");
  BaseObject::Free(root);
}

TEST(JointBones, DisplaySizes) {
  BaseObject* j = NewJoint(Vector());
  const JointPointerPair& p = Data(j)->GetFrameRecord();
  EXPECT_DOUBLE_EQ(p.GetDisplaySize(10), 0.8);  // size mode 1 by default
  EXPECT_DOUBLE_EQ(p.GetAlternateSize(10), 0.8);
  EXPECT_DOUBLE_EQ(p.GetAlternateSize(0), 5);   // the second size stands in for length 0
  p.container->SetInt32(JointIds::kSizeMode, 0);
  p.container->SetFloat(JointIds::kSize, 2.5);
  EXPECT_DOUBLE_EQ(p.GetDisplaySize(10), 2.5);
  EXPECT_DOUBLE_EQ(p.GetAlternateSize(0), 2.5);
  p.container->SetInt32(JointIds::kSizeMode, 2);
  EXPECT_EQ(p.GetDisplaySize(10), 0);
  BaseObject::Free(j);
}

TEST(JointBones, PointedAndBoxShapes) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 10));
  GeListNode::InsertAsLastChild(child, root);
  const JointPointerPair& r = Data(root)->GetFrameRecord();
  PolygonObject* shape = AllocPolygonObject(0, 0);
  ASSERT_TRUE(r.BuildGeometry(shape, 1));
  // Four ring points, the root and the tip make 6 points; the four ring edges form one triangle
  // with either end, so there are 8 faces.
  ASSERT_EQ(shape->GetPointCount(), 6);
  ASSERT_EQ(shape->GetPolygonCount(), 8);
  const Vector* p = shape->GetPoints();
  // The ring lies 0.8 along the bone with radius 0.8 (8 % of 10).
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(p[i].z, 0.8, 1e-12) << i;
    EXPECT_NEAR(std::hypot(p[i].x, p[i].y), 0.8, 1e-12) << i;
  }
  ExpectNear(p[4], Vector(0, 0, 0), "root of the bone");
  ExpectNear(p[5], Vector(0, 0, 10), "tip");
  const CPolygon first = shape->GetPolygons()[0];
  EXPECT_EQ(first.a, 0);
  EXPECT_EQ(first.b, 5);
  EXPECT_EQ(first.c, 1);
  // Repeating the third corner marks a triangle, here ring point 0, the tip and ring point 1.
  EXPECT_EQ(first.d, 1);

  // A second child joint adds a second bone; the box shape has 8 points.
  BaseObject* second = NewJoint(Vector(10, 0, 0));
  GeListNode::InsertAsLastChild(second, root);
  ASSERT_TRUE(r.BuildGeometry(shape, 2));
  // Two bones of 8 points and 6 faces. The 6 points of the earlier call are gone, so BuildGeometry
  // replaces what the shape held.
  EXPECT_EQ(shape->GetPointCount(), 16);
  EXPECT_EQ(shape->GetPolygonCount(), 12);
  const CPolygon last = shape->GetPolygons()[11];
  EXPECT_EQ(last.a, 9);  // (1, 5, 7, 3) after the first bone's 8 points
  EXPECT_EQ(last.d, 11);
  // The first bone's six faces close its box: each is a flat quad of its own
  // eight points facing away from the box's centre.
  const Vector* bp = shape->GetPoints();
  Vector centre;
  for (int32_t i = 0; i < 8; ++i) centre = centre + bp[i] * 0.125;
  for (int32_t f = 0; f < 6; ++f) {
    const CPolygon q = shape->GetPolygons()[f];
    const int32_t corner[4] = {q.a, q.b, q.c, q.d};
    Vector mid;
    for (int32_t k : corner) {
      ASSERT_TRUE(k >= 0 && k < 8) << f;
      mid = mid + bp[k] * 0.25;
    }
    // The winding order decides the sign of this cross product; a positive dot product with the
    // way out from the centre means the face points outward.
    const Vector n = Cross(bp[corner[1]] - bp[corner[0]], bp[corner[2]] - bp[corner[0]]);
    const Vector out = mid - centre;
    EXPECT_GT(n.x * out.x + n.y * out.y + n.z * out.z, 0) << f;
    const Vector d = bp[corner[3]] - bp[corner[0]];
    // The fourth corner lies in the plane of the other three when its offset from the first is at
    // right angles to the normal.
    EXPECT_NEAR(n.x * d.x + n.y * d.y + n.z * d.z, 0, 1e-9) << f;
  }
  // Point 12 is point 4 of the second bone, 8 + 4. It starts from (0, 0.8, 0.8) and goes 10 along
  // x.
  ExpectNear(shape->GetPoints()[12], Vector(10, 0.8, 0.8), "second bone, p4 = p0 + l z");
  // Points land in the target's own space.
  Matrix moved;
  moved.off = Vector(0, 0, 1);
  shape->SetGlobalMatrix(moved);
  ASSERT_TRUE(r.BuildGeometry(shape, 1));
  ExpectNear(shape->GetPoints()[4], Vector(0, 0, -1), "local space");
  FreePolygonObject(shape);
  BaseObject::Free(root);
}

TEST(JointBones, AlignToBoneKeepsTheChildrenInPlace) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 5, 0));
  GeListNode::InsertAsLastChild(child, root);
  // Taken before the joint turns: children hang on its matrix, so turning it alone would swing
  // them round.
  const Matrix before = child->GetGlobalMatrix();
  Data(root)->GetFrameRecord().AlignToBone();
  ExpectNear(root->GetGlobalMatrix().v3, Vector(0, 1, 0), "axis 3 follows the bone");
  const Matrix after = child->GetGlobalMatrix();
  ExpectNear(after.off, before.off, "child position");
  ExpectNear(after.v3, before.v3, "child axis 3");
  ExpectNear(Data(root)->GetFrameRecord().container->GetVector(3018), [&] {
    GeData r;
    root->GetParameter(ParamPath(904), &r);
    return r.GetVector();
  }(), "3018 = the rotation");
  BaseObject::Free(root);
}

TEST(JointData, ChecksumOfNothingIsTheCrcOfEightZeroBytes) {
  BaseObject* j = NewJoint(Vector());
  // A fresh joint has no polygons and no points, which leaves two int32 counts of 0, or 8 zero
  // bytes.
  const uint8_t zeros[8] = {0};
  EXPECT_EQ(ComputeGeometryChecksum(j), uint32_t(crc32(0, zeros, 8)));
  BaseObject::Free(j);
}

TEST(JointData, ChecksumIsTheCrcOfPolygonsPointsAndTheirCounts) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 10));
  GeListNode::InsertAsLastChild(child, root);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  PolygonTag* q = Polygons(root);
  PointTag* p = Points(root);
  ASSERT_TRUE(q && p);
  ASSERT_EQ(q->GetCount(), 8);
  ASSERT_EQ(p->GetCount(), 6);
  // Polygon bytes, point bytes, then the two counts as little-endian int32.
  uLong crc = crc32(0, nullptr, 0);
  // A polygon is four int32 (16 bytes) and a point three doubles (24 bytes). The checksum runs
  // over the raw arrays, so their order and the element layout are part of its value.
  crc = crc32(crc, reinterpret_cast<const Bytef*>(q->GetPolygons()), 8 * 16);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(p->GetPoints()), 6 * 24);
  const uint8_t counts[8] = {8, 0, 0, 0, 6, 0, 0, 0};
  crc = crc32(crc, counts, 8);
  EXPECT_EQ(ComputeGeometryChecksum(root), uint32_t(crc));
  BaseObject::Free(root);
}

TEST(JointData, LengthParameterByMode) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 6));
  GeListNode::InsertAsLastChild(child, root);
  GeData v;
  ASSERT_TRUE(root->GetParameter(ParamPath(JointIds::kLength), &v));
  EXPECT_DOUBLE_EQ(v.GetFloat(), 6);
  ASSERT_TRUE(root->SetParameter(ParamPath(JointIds::kLength), GeData(8.0)));
  ExpectNear(child->GetGlobalMatrix().off, Vector(0, 0, 8), "set through the parameter");
  ASSERT_TRUE(root->SetParameter(ParamPath(JointIds::kLengthMode), GeData(int32_t(3))));
  ASSERT_TRUE(root->GetParameter(ParamPath(JointIds::kLength), &v));
  EXPECT_EQ(v.GetFloat(), 0);
  // Mode 0 leaves 2007 to the container.
  root->GetDataContainer()->SetInt32(JointIds::kLengthMode, 0);
  root->GetDataContainer()->SetFloat(JointIds::kLength, 4.5);
  ASSERT_TRUE(root->GetParameter(ParamPath(JointIds::kLength), &v));
  EXPECT_DOUBLE_EQ(v.GetFloat(), 4.5);
  const int32_t before = Data(root)->GetChangeCount();
  root->SetParameter(ParamPath(3017), GeData(2.0));
  root->SetParameter(ParamPath(3014), GeData(2.0));
  // Two writes raise the count by 1, so one of these two ids does not count as a change.
  EXPECT_EQ(Data(root)->GetChangeCount(), before + 1);
  BaseObject::Free(root);
}

TEST(JointData, CustomMeshIsBackedUpAndRestoredExactly) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 10));
  GeListNode::InsertAsLastChild(child, root);
  JointObjectData* d = Data(root);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  EXPECT_EQ(root->GetDataContainer()->GetInt32(JointIds::kDisplayKind), 4);
  EXPECT_EQ(d->GetSavedDisplayKind(), 1);
  ASSERT_NE(Points(root), nullptr);
  ASSERT_EQ(Points(root)->GetCount(), 6);  // the pointed shape
  // While the stored checksum equals the computed one the mesh counts as unedited; the write below
  // makes them differ.
  EXPECT_EQ(d->GetGeometryChecksum(), ComputeGeometryChecksum(root));
  // Edit the mesh, then show another kind: the edit is kept aside.
  Points(root)->GetPointsWritable()[5] = Vector(0, 1, 12);
  const uint32_t edited = ComputeGeometryChecksum(root);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(1)));
  EXPECT_EQ(d->GetBackupPointCount(), 6);
  EXPECT_EQ(d->GetBackupPolygonCount(), 8);
  EXPECT_EQ(Points(root)->GetCount(), 0);
  EXPECT_EQ(Polygons(root)->GetCount(), 0);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  EXPECT_EQ(ComputeGeometryChecksum(root), edited);
  EXPECT_EQ(d->GetBackupPointCount(), 0);
  ExpectNear(Points(root)->GetPoints()[5], Vector(0, 1, 12), "edited point back");
  BaseObject::Free(root);
}

TEST(JointData, AnEditedMeshFollowsTheBone) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 10));
  GeListNode::InsertAsLastChild(child, root);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  Points(root)->GetPointsWritable()[0] = Vector(1, 0, 5);
  // The first update after the edit keeps the edited mesh and its frame.
  root->SetParameter(ParamPath(JointIds::kAxis), GeData(int32_t(2)));
  // The bone still measures 10, so there is nothing to stretch. This frame and length become the
  // reference for later updates.
  ExpectNear(Points(root)->GetPoints()[0], Vector(1, 0, 5), "kept");
  EXPECT_EQ(Data(root)->GetCachedPointCount(), 6);
  EXPECT_DOUBLE_EQ(Data(root)->GetStoredLength(), 10);
  EXPECT_EQ(Data(root)->GetTransformChecksum(), ComputeGeometryChecksum(root));
  // Doubling the bone then stretches the mesh along it.
  Matrix far;
  far.off = Vector(0, 0, 20);
  // The axis keeps its value in the next write, whose use here is to make the root update its
  // mesh.
  child->SetGlobalMatrix(far);
  root->SetParameter(ParamPath(JointIds::kAxis), GeData(int32_t(2)));
  ExpectNear(Points(root)->GetPoints()[5], Vector(0, 0, 20), "tip follows");
  // The factor is 20 / 10 = 2 along the bone: z goes from 5 to 10 while x stays 1.
  ExpectNear(Points(root)->GetPoints()[0], Vector(1, 0, 10), "edited point stretched");
  // The stored length stays the reference 10; taking over 20 would lose the scale against which
  // the cached points were recorded.
  EXPECT_DOUBLE_EQ(Data(root)->GetStoredLength(), 10);
  BaseObject::Free(root);
}

TEST(JointData, StoredFormByLevel) {
  BaseObject* root = NewJoint(Vector(0, 0, 0));
  BaseObject* child = NewJoint(Vector(0, 0, 10));
  GeListNode::InsertAsLastChild(child, root);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(4)));
  Points(root)->GetPointsWritable()[1] = Vector(0, 2, 1);
  root->SetParameter(ParamPath(JointIds::kDisplayKind), GeData(int32_t(2)));  // backs the edit up
  JointObjectData* d = Data(root);
  ASSERT_EQ(d->GetBackupPointCount(), 6);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { d->Write(&hf); });
  {
    ReadStream in(s);
    BaseObject* other = AllocListElementByType(JointIds::kJoint);
    JointObjectData* back = Data(other);
    ASSERT_TRUE(back->ReadData(&in.hf, 110064, 5));
    EXPECT_EQ(back->GetGeometryChecksum(), d->GetGeometryChecksum());
    // Still 1, the kind before the mesh was shown; going from 4 to 2 does not replace it.
    EXPECT_EQ(back->GetSavedDisplayKind(), 1);
    EXPECT_EQ(back->GetBackupPointCount(), 6);
    EXPECT_EQ(back->GetBackupPolygonCount(), 8);
    EXPECT_EQ(back->GetFrameMatrix(), d->GetFrameMatrix());
    EXPECT_DOUBLE_EQ(back->GetStoredLength(), 10);
    BaseObject::Free(other);
  }
  // A level-2 record: three dropped vectors, then the backups; the frame
  // and length keep their defaults.
  Bytes old = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteUInt32(7);
    hf.WriteInt32(2);
    // The reader must step over these, else their values would be taken for the polygon and points
    // that follow.
    for (int32_t i = 0; i < 3; ++i) hf.WriteVector(Vector(9, 9, 9));
    const int32_t quad[4] = {0, 1, 2, 2};
    hf.WriteInt32Values(quad, 4);
    const Vector points[3] = {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)};
    hf.WriteVectors(points, 3);
  });
  {
    ReadStream in(old);
    BaseObject* other = AllocListElementByType(JointIds::kJoint);
    JointObjectData* back = Data(other);
    ASSERT_TRUE(back->ReadData(&in.hf, 110064, 2));
    EXPECT_EQ(back->GetGeometryChecksum(), 7u);
    EXPECT_EQ(back->GetSavedDisplayKind(), 2);
    EXPECT_EQ(back->GetBackupPolygonCount(), 1);
    EXPECT_EQ(back->GetBackupPointCount(), 3);
    EXPECT_EQ(back->GetFrameMatrix(), Matrix());
    EXPECT_EQ(back->GetStoredLength(), 0);
    EXPECT_EQ(back->GetReadLevel(), 2);
    BaseObject::Free(other);
  }
  // Through a saved document.
  BaseDocument* doc = BaseDocument::Alloc();
  // The document owns root and its child from here on; d must not be used after the document is
  // freed.
  doc->InsertObject(root, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  BaseDocument::Free(doc);
  BaseDocument* loaded = LoadFromBytes(file);
  ASSERT_NE(loaded, nullptr);
  BaseObject* j = loaded->GetFirstObject();
  ASSERT_NE(Data(j), nullptr);
  EXPECT_EQ(Data(j)->GetBackupPointCount(), 6);
  EXPECT_EQ(Data(j)->GetSavedDisplayKind(), 1);
  ASSERT_NE(Data(j->GetDown()), nullptr);
  BaseDocument::Free(loaded);
}

}  // namespace
