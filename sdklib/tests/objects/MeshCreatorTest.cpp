// Mesh objects and the mesh creator: which vertex attributes are handed
// over, smoothing, materials and parts, the local vertex numbering, empty
// faces, colours, undo, and the split above the vertex limit.
#include "ObjectsFixture.h"
#include "ydfc/objects/YDMeshObj.h"
#include "ydhost/Meshes.h"

using namespace YDFC::YDObjects;

namespace {

WorldPt3 P3(double x, double y, double z) { return WorldPt3{x, y, z}; }
WorldPt UV(double u, double v) {
  WorldPt p;
  p.x = u;
  p.y = v;
  return p;
}

class MeshCreatorTest : public ObjectsTest {
 protected:
  const ydhost::MeshData& Mesh(KDObjectHandle h) {
    const ydhost::Object* o = obj(h);
    EXPECT_NE(o, nullptr);
    static const ydhost::MeshData none;
    const ydhost::MeshData* m = o ? ydhost::MeshOf(*o) : nullptr;
    return m ? *m : none;
  }
  // A quad of two triangles sharing two vertices.
  void Quad(YDMeshCreator& c, const WorldPt& uv, const WorldPt3& normal) {
    uint64_t a = c.AddVertex(P3(0, 0, 0), uv, normal);
    uint64_t b = c.AddVertex(P3(1, 0, 0), uv, normal);
    uint64_t d = c.AddVertex(P3(1, 1, 0), uv, normal);
    uint64_t e = c.AddVertex(P3(0, 1, 0), uv, normal);
    c.AddTriangle(a, b, d, YDMeshCreator::kNoMaterial);
    c.AddTriangle(a, d, e, YDMeshCreator::kNoMaterial);
  }
};

TEST_F(MeshCreatorTest, AttributesAndSmoothingHandedOver) {
  struct Case {
    const char* what;
    WorldPt uv;
    WorldPt3 normal;
    bool useNormals;
    int16_t mode;
    bool uvs, normals;
    int16_t smoothing;
  } cases[] = {
      {"no coordinates, no normals", UV(0, 0), P3(0, 0, 0), true, 1, false, false, 1},
      {"coordinates", UV(0.5, 0), P3(0, 0, 0), true, 1, true, false, 1},
      {"coordinates just above the tolerance", UV(0, 0.0000011), P3(0, 0, 0), true, 1, true, false, 1},
      {"coordinates at the tolerance", UV(0.000001, 0), P3(0, 0, 0), true, 1, false, false, 1},
      {"unit normals, mode 3", UV(0, 0), P3(0, 0, 1), true, 3, false, true, 3},
      {"unit normals, mode 1", UV(0, 0), P3(0, 0, 1), true, 1, false, true, 1},
      {"unit normals, mode 0", UV(0, 0), P3(0, 0, 1), true, 0, false, true, 0},
      {"unit normals, not used, mode 3", UV(0, 0), P3(0, 0, 1), false, 3, false, true, 1},
      {"long normals", UV(0, 0), P3(0, 0, 1.01), true, 3, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YDMeshCreator creator;
    creator.SetUseVertexNormals(c.useNormals);
    creator.SetSmoothing(c.mode, 30);
    Quad(creator, c.uv, c.normal);
    creator.Create(false);
    ASSERT_EQ(creator.GetCreatedMeshes().size(), 1u);
    const ydhost::MeshData& m = Mesh(creator.GetCreatedMeshes()[0]);
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(!m.uvs.empty(), c.uvs);
    EXPECT_EQ(!m.normals.empty(), c.normals);
    EXPECT_EQ(m.smoothing, c.smoothing);
  }
}

TEST_F(MeshCreatorTest, SmoothingModes) {
  YDMeshCreator c;
  EXPECT_EQ(c.GetSmoothingMode(), 1);
  c.SetSmoothing(2, 12.5);
  EXPECT_EQ(c.GetSmoothingMode(), 2);
  EXPECT_EQ(c.GetCreaseAngle(), 12.5);
  c.SetSmoothing(7, 10.0);
  EXPECT_EQ(c.GetSmoothingMode(), 1);
  EXPECT_EQ(c.GetCreaseAngle(), 12.5);  // kept: only mode 2 takes the angle
  c.SetSmoothing(3, 99);
  EXPECT_EQ(c.GetSmoothingMode(), 3);
  EXPECT_EQ(c.GetCreaseAngle(), 12.5);
  c.SetSmoothing(2, 40);
  Quad(c, UV(0, 0), P3(0, 0, 0));
  c.Create(false);
  const ydhost::MeshData& m = Mesh(c.GetCreatedMeshes()[0]);
  EXPECT_EQ(m.smoothing, 2);
  EXPECT_EQ(m.creaseAngle, 40);
}

TEST_F(MeshCreatorTest, MaterialIndices) {
  YDMeshCreator c;
  EXPECT_EQ(c.GetMaterialCount(), 4u);
  EXPECT_EQ(c.GetMaterialIndex(0), 3u);
  EXPECT_EQ(c.GetMaterialIndex(-5), 3u);
  EXPECT_EQ(c.GetMaterialIndex(17), 4u);
  EXPECT_EQ(c.GetMaterialIndex(23), 5u);
  EXPECT_EQ(c.GetMaterialIndex(17), 4u);
  EXPECT_EQ(c.AddMaterial(17), 6u);  // appended again
  EXPECT_EQ(c.GetMaterialIndex(17), 4u);
  EXPECT_EQ(c.GetMaterialCount(), 7u);
  EXPECT_EQ(c.GetMaterial(6), 17);
}

TEST_F(MeshCreatorTest, LocalNumberingPartsColoursAndEmptyFaces) {
  YDMeshCreator c;
  uint64_t v[5];
  for (int i = 0; i < 5; ++i) v[i] = c.AddVertex(P3(i, i * i, 0), UV(0, 0), P3(0, 0, 0));
  uint64_t wood = c.GetMaterialIndex(40);
  ObjectColor red{10, 11, 12, 13};
  // Face 1 uses the vertices in the order 3, 1, 4: they become 0, 1, 2.
  c.BeginFace();
  c.AddFaceVertex(v[3]);
  c.AddFaceVertex(v[1]);
  c.AddFaceVertex(v[4]);
  c.SetFaceColors(red);
  c.EndFace(wood);
  c.AddTriangle(v[1], v[0], v[3], 99);  // a material without a part
  c.BeginFace();
  c.EndFace();  // an empty face is handed over too
  c.Create(false);
  ASSERT_EQ(c.GetCreatedMeshes().size(), 1u);
  const ydhost::MeshData& m = Mesh(c.GetCreatedMeshes()[0]);
  ASSERT_EQ(m.faces.size(), 3u);
  EXPECT_EQ(std::vector<uint64_t>(m.indices.begin(), m.indices.begin() + 6), (std::vector<uint64_t>{0, 1, 2, 1, 3, 0}));
  EXPECT_EQ(m.vertices.size(), 4u);  // vertex 2 was never used
  EXPECT_EQ(m.vertices[0].x, 3);
  EXPECT_EQ(m.vertices[3].x, 0);
  EXPECT_EQ(m.faces[2].count, 0u);
  // Parts: one per material, the texture of material 4 is 40.
  ASSERT_EQ(m.parts.size(), 5u);
  EXPECT_EQ(m.parts[m.faces[0].part], 40);
  EXPECT_EQ(m.faces[1].part, 3u);
  EXPECT_EQ(m.faces[2].part, 3u);
  EXPECT_TRUE(m.faces[0].hasColors);
  EXPECT_EQ(m.faces[0].colors.penFore, 12);
  EXPECT_FALSE(m.faces[1].hasColors);
  // The creator's faces now hold the mesh's numbering.
  EXPECT_EQ(c.GetFaceVertex(0, 0), 0u);
  EXPECT_EQ(c.GetFaceVertex(1, 1), 3u);
}

TEST_F(MeshCreatorTest, UnfinishableMeshIsDeletedAndUndoRemovesMeshes) {
  {
    YDMeshCreator c;  // faces without any vertex: the host cannot finish the mesh
    c.BeginFace();
    c.EndFace();
    size_t before = doc().Size();
    c.Create(false);
    EXPECT_TRUE(c.GetCreatedMeshes().empty());
    EXPECT_LE(doc().Size(), before + 1);  // at most the face handle's object
  }
  JD_BeginUndoEvent(cb(), 21);
  YDMeshCreator c;
  Quad(c, UV(0, 0), P3(0, 0, 0));
  c.Create(true);
  ASSERT_EQ(c.GetCreatedMeshes().size(), 1u);
  KDObjectHandle mesh = c.GetCreatedMeshes()[0];
  EXPECT_TRUE(YDMeshObj::IsMeshObject(mesh));
  JD_EndUndoEvent(cb());
  ASSERT_TRUE(doc().Undo());
  EXPECT_FALSE(doc().IsValid(mesh));
}

TEST_F(MeshCreatorTest, MeshObjectDataInterfaces) {
  YDMeshObj made;
  ASSERT_NE(made.GetHandle(), nullptr);
  IMeshObjectData* data = nullptr;
  made.GetMeshData(data);
  ASSERT_NE(data, nullptr);
  data->SetVertex(0, P3(1, 2, 3));
  data->Release();
  YDMeshObj copy(made);
  IMeshObjectData* none = reinterpret_cast<IMeshObjectData*>(1);
  copy.GetMeshData(none);
  EXPECT_EQ(none, nullptr);  // a copy has no data interface
  YDMeshObj wrapped(made.GetHandle());
  IMeshObjectData* again = nullptr;
  wrapped.GetMeshData(again);
  ASSERT_NE(again, nullptr);
  again->Release();
  EXPECT_FALSE(YDMeshObj::IsMeshObject(JD_GetActiveLayer(cb())));
}

// A data interface asked for later starts from the mesh's content, also
// after an undo took back what another interface committed.
TEST_F(MeshCreatorTest, DataInterfaceStartsFromTheContentAfterUndo) {
  YDMeshCreator c;
  Quad(c, UV(0, 0), P3(0, 0, 0));
  c.Create(false);
  KDObjectHandle mesh = c.GetCreatedMeshes()[0];
  auto addFace = [&] {
    YDMeshObj m(mesh);
    IMeshObjectData* d = nullptr;
    m.GetMeshData(d);
    ASSERT_NE(d, nullptr);
    TXGenericArray<uint64_t> f(10);
    f.Append(0);
    f.Append(1);
    f.Append(2);
    gSDK->AddMeshFace(mesh, f);
    EXPECT_TRUE(d->Commit(true));
    d->Release();
  };
  JD_BeginUndoEvent(cb(), 21);
  addFace();
  JD_EndUndoEvent(cb());
  EXPECT_EQ(Mesh(mesh).faces.size(), 3u);
  ASSERT_TRUE(doc().Undo());
  EXPECT_EQ(Mesh(mesh).faces.size(), 2u);
  addFace();
  EXPECT_EQ(Mesh(mesh).faces.size(), 3u);  // not 4: the undone face is gone
}

// Pentagons: 209,515 of them hold exactly 1,047,575 vertices, which is not
// yet past the limit; the next face takes the mesh past it and closes it.
TEST_F(MeshCreatorTest, SplitsAboveTheVertexLimit) {
  YDMeshCreator c;
  const size_t faces = 210000, corners = 5;
  for (size_t i = 0; i < faces; ++i) {
    c.BeginFace();
    for (size_t k = 0; k < corners; ++k) c.AddFaceVertex(c.AddVertex(P3(double(i), double(k), 0), UV(0, 0), P3(0, 0, 0)));
    c.EndFace();
  }
  c.Create(false);
  ASSERT_EQ(c.GetCreatedMeshes().size(), 2u);
  const size_t first = YDMeshCreator::kSplitLocal / corners + 1;
  ASSERT_EQ(first, 209516u);
  const ydhost::MeshData& m1 = Mesh(c.GetCreatedMeshes()[0]);
  const ydhost::MeshData& m2 = Mesh(c.GetCreatedMeshes()[1]);
  EXPECT_EQ(m1.faces.size(), first);
  EXPECT_EQ(m1.vertices.size(), corners * first);
  EXPECT_EQ(m2.faces.size(), faces - first);
  EXPECT_EQ(m2.vertices.size(), corners * (faces - first));
  EXPECT_EQ(m2.indices[0], 0u);  // numbered anew
  EXPECT_EQ(m2.vertices[0].x, double(first));
  EXPECT_EQ(m2.faces[0].part, 3u);  // parts given again to the new mesh
  ASSERT_EQ(m2.parts.size(), 4u);
}

}  // namespace
