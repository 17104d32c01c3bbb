// The builder: what each kind of material becomes under the options,
// images that cannot be loaded, relative and outside indices, scale and
// user origin, objects and their names, and normals.
#include <cmath>

#include "CorestageTest.h"
#include "ydhost/Files.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "ydfc/tools/StringConv.h"

namespace corestagetest {
namespace {

using namespace ObjImport::ImportProcess;
using YDFC::Tools::CRGBColor;

class BuilderTest : public CorestageTest {
 protected:
  void SetUp() override {
    CorestageTest::SetUp();
    Copy(std::string(YD_TEST_DATA_DIR) + "/crate/textures/wood.png", "wood.png");
    Write("lib.mtl",
          "newmtl colour\nKd 0.2 0.6 0.2\n"
          "newmtl white\nKd 1 1 1\n"
          "newmtl glass\nKd 0.7 0.9 1\nd 0.5\n"
          "newmtl shiny\nKd 0.8 0.1 0.1\nKs 0.5 0.5 0.5\nNs 200\n"
          "newmtl image\nKd 0.3 0.3 0.3\nmap_Kd wood.png\n"
          "newmtl imageOnly\nmap_Kd wood.png\n"
          "newmtl broken\nKd 0.1 0.1 0.1\nmap_Kd broken.png\n"
          "newmtl bumpy\nKd 0.4 0.4 0.4\nbump -bm 2 wood.png\n"
          "newmtl masked\nmap_Kd wood.png\nmap_d mask.TGA\n"
          "newmtl nothing\nNs 10\n");
    Write("broken.png", "not an image");
    Write("mask.TGA", "x");
  }
  // One face per material.
  std::string Faces() {
    std::string obj = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (const char* m : {"colour", "white", "glass", "shiny", "image", "imageOnly", "broken", "bumpy", "masked",
                          "nothing"})
      obj += std::string("usemtl ") + m + "\nf 1 2 3\n";
    return obj;
  }
  void Build(CImporter& importer, bool createMaterials = true) {
    ASSERT_EQ(importer.ReadObjFile(TXString(Write("model.obj", Faces()))), kObjRead);
    if (createMaterials) importer.CreateMaterials();
    importer.CreateMeshes();
  }
  const SMaterialEntry* Entry(CImporter& importer, const char* name) {
    auto it = importer.GetTextureTable().find(TXString(name));
    return it == importer.GetTextureTable().end() ? nullptr : &it->second;
  }
  ObjImport::Data::COptions options;
};

TEST_F(BuilderTest, MaterialsBecomeTexturesOrFillColours) {
  struct Case {
    const char* material;
    bool textures, colorTextures;
    int kind;  // -1: no entry
  } cases[] = {
      {"colour", true, false, 0},    {"colour", true, true, 1},     {"colour", false, false, 0},
      {"glass", true, false, 1},     {"glass", true, true, 1},      {"glass", false, true, 0},
      {"shiny", true, false, 1},     {"shiny", false, false, 0},    {"image", true, false, 1},
      {"image", false, false, 0},    {"imageOnly", false, false, -1}, {"imageOnly", true, false, 1},
      {"broken", true, false, -1},   {"bumpy", true, false, 1},     {"bumpy", false, false, 0},
      {"nothing", true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + (c.textures ? " textures" : "") + (c.colorTextures ? " colour" : ""));
    options.SetTextures(c.textures);
    options.SetColorTextures(c.colorTextures);
    CImporter importer(options);
    Build(importer);
    UI().Alerts();
    const SMaterialEntry* e = Entry(importer, c.material);
    if (c.kind < 0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->texture != nullptr, c.kind == 1);
  }
}

TEST_F(BuilderTest, ShadersTakeTheMaterialValues) {
  CImporter importer(options);
  Build(importer);
  using namespace YDFC::YDObjects;
  YDTextureObj glass(Entry(importer, "glass")->texture);
  YDTextureShaderTransparencyPlain transparency;
  ASSERT_TRUE(YDTextureShaderTransparencyPlain::GetShader(glass, transparency));
  EXPECT_EQ(transparency.GetReal4(), 0.5);
  YDTextureShaderColorPlain colour;
  ASSERT_TRUE(YDTextureShaderColorPlain::GetShader(glass, colour));
  EXPECT_EQ(colour.GetColor4().GetGreen(), uint8_t(0.9 * 255 + 0.5));
  YDTextureObj shiny(Entry(importer, "shiny")->texture);
  YDTextureShaderReflectivityPlastic plastic;
  ASSERT_TRUE(YDTextureShaderReflectivityPlastic::GetShader(shiny, plastic));
  EXPECT_EQ(plastic.GetColor4().GetRed(), 128);
  EXPECT_NEAR(plastic.GetReal9(), 0.2, 1e-12);
  YDTextureObj bumpy(Entry(importer, "bumpy")->texture);
  YDTextureShaderBumpImage bump;
  ASSERT_TRUE(YDTextureShaderBumpImage::GetShader(bumpy, bump));
  EXPECT_EQ(bump.GetReal5(), 2.0);
  EXPECT_NE(bump.GetImage(), nullptr);
  YDTextureObj image(Entry(importer, "image")->texture);
  YDTextureShaderColorImage colorImage;
  ASSERT_TRUE(YDTextureShaderColorImage::GetShader(image, colorImage));
  EXPECT_NE(colorImage.GetImage(), nullptr);
  // A TGA dissolve map makes no mask and is not listed as failed.
  YDTextureObj masked(Entry(importer, "masked")->texture);
  YDTextureShaderTransparencyImageMask mask;
  EXPECT_FALSE(YDTextureShaderTransparencyImageMask::GetShader(masked, mask));
  // The image that cannot be read is listed, with its full path, in one alert.
  ASSERT_EQ(importer.GetFailedImages().GetSize(), 1u);
  EXPECT_EQ(importer.GetFailedImages().GetAt(0).GetStdString(), (folder / "broken.png").string() + "\n");
  ASSERT_FALSE(UI().Alerts().empty());
  bool listed = false;
  for (const auto& t : UI().Alerts().back().texts) listed = listed || ydhost::ToUtf8(t).find("broken.png") != std::string::npos;
  EXPECT_TRUE(listed);
}

// Without textures no image is read, none fails, and nothing is said.
TEST_F(BuilderTest, NoAlertWhenNoImageFailed) {
  options.SetTextures(false);
  CImporter importer(options);
  const size_t before = UI().Alerts().size();
  Build(importer);
  EXPECT_EQ(importer.GetFailedImages().GetSize(), 0u);
  EXPECT_EQ(UI().Alerts().size(), before);
}

TEST_F(BuilderTest, FacesCarryTexturesOrColours) {
  CImporter importer(options);
  Build(importer);
  auto meshes = All(ydhost::kMeshNode);
  ASSERT_EQ(meshes.size(), 1u);
  const ydhost::MeshData& m = Mesh(meshes[0]);
  ASSERT_EQ(m.faces.size(), 10u);
  // Face 1: colour fill; face 2: white fill with a black pen.
  int16_t green = CRGBColor(51, 153, 51).GetColorIndex(true);
  int16_t white = CRGBColor(255, 255, 255).GetColorIndex(true), black = CRGBColor(0, 0, 0).GetColorIndex(true);
  ASSERT_TRUE(m.faces[0].hasColors);
  EXPECT_EQ(m.faces[0].colors.fillFore, uint16_t(green));
  EXPECT_EQ(m.faces[0].colors.penFore, uint16_t(green));
  ASSERT_TRUE(m.faces[1].hasColors);
  EXPECT_EQ(m.faces[1].colors.fillFore, uint16_t(white));
  EXPECT_EQ(m.faces[1].colors.penBack, uint16_t(white));
  EXPECT_EQ(m.faces[1].colors.penFore, uint16_t(black));
  // Glass has a texture: its face's part names that texture.
  int32_t glass = gSDK->GetObjectInternalIndex(Entry(importer, "glass")->texture);
  EXPECT_EQ(m.parts[m.faces[2].part], glass);
  EXPECT_FALSE(m.faces[2].hasColors);
  // The broken image and the empty material: neither texture nor colour.
  EXPECT_FALSE(m.faces[6].hasColors);
  EXPECT_EQ(m.parts[m.faces[6].part], 0);
  EXPECT_EQ(m.parts[m.faces[9].part], 0);
}

TEST_F(BuilderTest, IndicesScaleOriginAndObjects) {
  WorldPt origin;
  origin.x = 100;
  origin.y = 50;
  Doc().ChangeState().userOrigin = origin;
  options.SetScale(25.4);
  CImporter importer(options);
  std::string obj =
      "v 1 1 1\nv 2 1 1\nv 2 2 1\n"
      "f 1 2 3\n"
      "o Second\n"
      "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
      "f -3 -2 -1\n"       // the three vertices just read
      "f 1 2 99 -7 0\n"    // outside the list: left out, the face made of the two left
      "o Empty\n"
      "o Third\n"
      "f 4 5 6\n";
  ASSERT_EQ(importer.ReadObjFile(TXString(Write("idx.obj", obj))), kObjNoMaterials);
  importer.CreateMeshes();
  auto meshes = All(ydhost::kMeshNode);
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_TRUE(meshes[0]->name.empty());  // the faces before the first o
  EXPECT_EQ(ydhost::ToUtf8(meshes[1]->name), "Second");
  EXPECT_EQ(ydhost::ToUtf8(meshes[2]->name), "Third");
  const ydhost::MeshData& first = Mesh(meshes[0]);
  ASSERT_EQ(first.vertices.size(), 3u);
  EXPECT_NEAR(first.vertices[0].x, 125.4, 1e-9);
  EXPECT_NEAR(first.vertices[0].y, 75.4, 1e-9);
  EXPECT_NEAR(first.vertices[0].z, 25.4, 1e-9);
  const ydhost::MeshData& second = Mesh(meshes[1]);
  ASSERT_EQ(second.faces.size(), 2u);
  EXPECT_EQ(second.faces[1].count, 2u);
  EXPECT_NEAR(second.vertices[0].x, 100, 1e-9);  // vertex 4
  EXPECT_EQ(ydhost::Notices(host).redraws, 1);
}

// The user origin, the meshes' names and their regeneration go through the
// wide interface: one name per named object's mesh, every mesh reset.
TEST_F(BuilderTest, MeshesAreNamedAndResetThroughTheWideInterface) {
  CImporter importer(options);
  std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no Named\nf 1 2 3\n";
  ASSERT_EQ(importer.ReadObjFile(TXString(Write("named.obj", obj))), kObjNoMaterials);
  host.Log().Clear();
  importer.CreateMeshes();
  ASSERT_EQ(All(ydhost::kMeshNode).size(), 2u);
  EXPECT_EQ(host.Log().Count("ISDK::GetUserOrigin"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectName"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::ResetObject"), 2u);
}

// Corners outside the vertex list (index 0, past the end, or counting back
// past the start) are left out; a face left with fewer than three is still
// begun and ended, with the corners that are left.
TEST_F(BuilderTest, CornersOutsideTheVertexListAreLeftOut) {
  struct Case {
    const char* what;
    const char* face;
    size_t built;     // corners of the face built
    double secondX;   // where the face's second corner lands
  } cases[] = {
      {"three valid", "f 1 2 3", 3, 2},
      {"one of four past the end", "f 1 9 2 3", 3, 2},
      {"index 0 among four", "f 0 3 1 2", 3, 1},
      {"index 0 with a vertex read after the face", "f 0 1 2 3\nv 9 0 0", 3, 2},
      {"two valid and index 0", "f 1 2 0", 2, 2},
      {"two valid and one past the end", "f 1 2 4", 2, 2},
      {"counting back past the start", "f -4 2 3", 2, 2},
      {"none valid", "f 7 8 9", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = All(ydhost::kMeshNode).size();
    CImporter importer(options);
    const std::string obj = std::string("v 1 0 0\nv 2 0 0\nv 2 1 0\nf 1 2 3\n") + c.face + "\n";
    ASSERT_EQ(importer.ReadObjFile(TXString(Write("valid.obj", obj))), kObjNoMaterials);
    ASSERT_EQ(importer.GetFaces().size(), 2u);  // the reader keeps both
    importer.CreateMeshes();
    auto meshes = All(ydhost::kMeshNode);
    ASSERT_EQ(meshes.size(), before + 1);
    const ydhost::MeshData& m = Mesh(meshes.back());
    ASSERT_EQ(m.faces.size(), 2u);
      EXPECT_EQ(m.faces[1].count, c.built);
    if (c.built > 1) {
      EXPECT_EQ(m.faces[1].count, c.built);
      EXPECT_NEAR(m.vertices[m.indices[m.faces[1].first + 1]].x, c.secondX, 1e-9);
    }
  }
}

// Relative indices count back from the vertices read before the face, as
// the OBJ format has it, not from the end of the file's lists.
TEST_F(BuilderTest, RelativeIndicesCountBackFromTheFace) {
  CImporter importer(options);
  std::string obj = "v 1 0 0\nv 2 0 0\nv 3 0 0\nf -3 -2 -1\nv 4 0 0\nv 5 0 0\nv 6 0 0\ng late\nf -1 -2 -3\n";
  ASSERT_EQ(importer.ReadObjFile(TXString(Write("rel.obj", obj))), kObjNoMaterials);
  importer.CreateMeshes();
  const ydhost::MeshData& m = Mesh(All(ydhost::kMeshNode)[0]);
  ASSERT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.vertices[0].x, 1);  // the first face: vertices 1, 2, 3
  EXPECT_EQ(m.vertices[2].x, 3);
  EXPECT_EQ(m.vertices[3].x, 6);  // the second: 6, 5, 4
  EXPECT_EQ(m.vertices[5].x, 4);
}

TEST_F(BuilderTest, UsableNormals) {
  struct Case {
    const char* normals;
    bool everyCorner;
    bool usable;
  } cases[] = {
      {"vn 0 0 1\n", true, true},
      {"vn 0 0 1.00005\n", true, true},
      {"vn 0 0 1.01\n", true, false},
      {"vn 0 0 1\n", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normals);
    CImporter importer(options);
    std::string obj = std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + c.normals +
                      (c.everyCorner ? "f 1//1 2//1 3//1\n" : "f 1//1 2//1 3//1\nf 1 2 3\n");
    importer.ReadObjFile(TXString(Write("n.obj", obj)));
    EXPECT_EQ(importer.HasUsableNormals(), c.usable);
    if (c.usable) {
      EXPECT_NEAR(importer.GetNormals()[0].z, 1.0, 1e-12);
    }
  }
}

TEST_F(BuilderTest, ImageForAllFaces) {
  CImporter importer(options);
  importer.ReadObjFile(TXString(Write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n")));
  Yardlow::Filing::IFileIdentifier* file = ydhost::NewFileIdentifier(folder / "wood.png");
  KDObjectHandle image = gSDK->ImportImageFile(file);
  file->Release();
  importer.ApplyImageToAllFaces(TXString("wood.png"), image);
  ASSERT_NE(Entry(importer, "wood.png"), nullptr);
  EXPECT_EQ(importer.GetFaces()[0].material.GetStdString(), "wood.png");
  importer.CreateMeshes();
  const ydhost::MeshData& m = Mesh(All(ydhost::kMeshNode)[0]);
  EXPECT_EQ(m.parts[m.faces[0].part], gSDK->GetObjectInternalIndex(Entry(importer, "wood.png")->texture));
  EXPECT_FALSE(m.uvs.empty());
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(2.0), 255);  // outside 0 to 1: held at the ends
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(-1), 0);
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(0.5), 128);
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(HUGE_VAL), 255);  // a value beyond the doubles, as C reads it
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(-HUGE_VAL), 0);
  EXPECT_EQ(ObjImport::ImportProcess::ColorComponent(NAN), 0);
}

}  // namespace
}  // namespace corestagetest
