// Materials from their appearance assets: a model made here with one
// material per rule, read by the kit; each material's texture and shaders
// as the asset's properties give them, the image looked for beside the
// model, a texture made once and found again by its name, and the texture
// on the mesh of an element imported through the host.
#include "RevitTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "revitimport/RevitHostRequests.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDTextureObj.h"
#include "ydfc/objects/YDTextureShaders.h"

namespace {

using namespace RevitImport;
using namespace revittest;
using namespace YDFC::YDObjects;
namespace fs = std::filesystem;

// Properties in the model's asset form.
std::string Color(const char* name, const char* rgb, const std::string& connected = "") {
  return std::string(R"({"name": ")") + name + R"(", "type": "color", "value": )" + rgb +
         (connected.empty() ? "" : R"(, "connected": [)" + connected + "]") + "}";
}
std::string Number(const char* name, double v, const std::string& connected = "") {
  return std::string(R"({"name": ")") + name + R"(", "type": "number", "value": )" + std::to_string(v) +
         (connected.empty() ? "" : R"(, "connected": [)" + connected + "]") + "}";
}
std::string Bitmap(const std::string& path) {
  return R"({"properties": [{"name": "unifiedbitmap_Bitmap", "type": "text", "value": ")" + path + R"("}]})";
}
std::string Material(int id, const char* name, const std::string& properties, const char* rgb = "[10, 20, 30]") {
  // Ids from 10 on: the model's level is 1.
  return "{\"id\": " + std::to_string(10 + id) + R"(, "name": ")" + name + R"(", "color": )" + rgb +
         R"(, "appearance": {"properties": [)" + properties + "]}}";
}

class RevitMaterialTest : public RevitImportTest {
 protected:
  void SetUp() override {
    RevitImportTest::SetUp();
    folder = fs::temp_directory_path() / ("revit-materials-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* image : {"brick.png", "bump.png", "stone.png"})
      fs::copy_file(Data("concrete.png"), folder / image, fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    RevitImportTest::TearDown();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Write(const std::string& materials, const std::string& elements = "") {
    const std::string path = (folder / "materials.rvt").string();
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "materials": [)" << materials
                        << R"(], "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
      "elements": [)" << elements
                        << "]}";
    return path;
  }
  // The model's materials made into textures by one import state.
  void ReadModel(const std::string& path) {
    db = services.readFile(OdString::fromUtf8(path));
    ASSERT_TRUE(db);
    state.fullPath = TXString(path.c_str());
    reader.SetImportState(&state);
  }
  KDObjectHandle Import(const char* name) {
    for (const OdBmMaterial* m : db->getMaterials())
      if (m->getName() == OdString(name)) return reader.ImportMaterial(*m);
    ADD_FAILURE() << "no material " << name;
    return nullptr;
  }
  bool ImportFileWithOptionsPath(const std::string& path, SRevitImportOptions options) {
    CRevitImporter importer;
    return ImportWith(importer, path, &options);
  }
  static std::string NameOf(KDObjectHandle h) {
    TXString name;
    gSDK->GetObjectName(h, name);
    return name.GetStdString();
  }

  fs::path folder;
  OdBmLoaderHostAppServices services;
  OdBmDatabasePtr db;
  CRevitFileImport state;
  CRevitElement_Reader reader;
};

TEST_F(RevitMaterialTest, ShadersFollowTheAssetsProperties) {
  const std::string missing = (folder / "elsewhere" / "brick.png").string();
  ReadModel(Write(
      Material(1, "Brick", Color("generic_diffuse", "[0.5, 0.25, 0, 1]", Bitmap(missing))) + "," +
      Material(2, "Tinted",
               Color("generic_diffuse", "[1, 0, 0, 1]") + "," + Color("common_Tint_color", "[0.5, 0, 0, 1]") + "," +
                   R"({"name": "common_Tint_toggle", "type": "switch", "value": true})") +
      "," +
      Material(3, "Glazed",
               Color("glazing_transmittance_map", "[0.2, 0.4, 0.6, 1]") + "," +
                   R"({"name": "glazing_no_levels", "type": "integer", "value": 3})") +
      "," + Material(4, "Clear", Color("generic_diffuse", "[1, 1, 1, 1]") + "," + Number("generic_transparency", 0.3)) +
      "," + Material(5, "Opaque", Color("generic_diffuse", "[1, 1, 1, 1]") + "," + Number("generic_transparency", 0)) +
      "," +
      Material(6, "Shiny", Color("generic_diffuse", "[1, 1, 1, 1]") + "," + Number("generic_reflectivity_at_0deg", 0.5)) +
      "," +
      Material(7, "Dull",
               Color("generic_diffuse", "[1, 1, 1, 1]") + "," + Number("generic_reflectivity_at_0deg", 0.0005)) +
      "," +
      Material(8, "Bumpy",
               Color("generic_diffuse", "[1, 1, 1, 1]", Bitmap("brick.png")) + "," +
                   Color("generic_bump_map", "[0, 0, 0, 1]", Bitmap("bump.png")) + "," +
                   Number("generic_bump_amount", 2)) +
      "," + Material(9, "Plain", Color("foo_color", "[1, 1, 1, 1]"), "[10, 20, 30]") + "," +
      Material(10, "Misclassed", Number("GENERIC_DIFFUSE", 0.5), "[40, 50, 60]") + "," +
      Material(11, "Stone", R"({"name": "stone_color", "type": "reference", "connected": [)" + Bitmap("stone.png") + "]}") +
      "," + Material(12, "Mirror", Color("mirror_tintcolor", "[0, 1, 0, 1]")) + "," +
      Material(13, "Last", Color("generic_diffuse", "[1, 0, 0, 1]") + "," + Color("generic_diffuse", "[0, 0, 1, 1]")) +
      "," + Material(14, "Loud", Color("GLAZING_TRANSMITTANCE_MAP", "[0.2, 0.4, 0.6, 1]"))));

  // A colour with a bitmap whose file is not at its path but beside the
  // model: an image colour shader, the texture's size and data block.
  KDObjectHandle brick = Import("Brick");
  ASSERT_TRUE(brick);
  EXPECT_EQ(NameOf(brick), "Brick");
  EXPECT_EQ(gSDK->GetObjectType(brick), 97);
  YDTextureShaderColorImage image;
  ASSERT_TRUE(YDTextureShaderColorImage::GetShader(brick, image));
  EXPECT_TRUE(image.GetImage());
  YDTextureShaderColorPlain noPlain;
  EXPECT_FALSE(YDTextureShaderColorPlain::GetShader(brick, noPlain));
  uint8_t block[128] = {};
  ASSERT_TRUE(gSDK->GetObjectDataBlock(brick, 3, block, int32_t(sizeof block)));
  double blockReal = 0;
  std::memcpy(&blockReal, block + 120, sizeof blockReal);
  EXPECT_EQ(blockReal, 10.0);
  TaggedValueRecord size;
  ASSERT_TRUE(gSDK->GetObjectProperty(brick, 510, &size));
  double sizeReal = 0;
  std::memcpy(&sizeReal, size.value, sizeof sizeReal);
  EXPECT_EQ(size.type, kTaggedReal);
  EXPECT_EQ(sizeReal, 10.0);

  struct PlainCase {
    const char* material;
    int red, green, blue;
  } plains[] = {
      {"Tinted", 127, 0, 0},     // 65535 + 32767 - 65535 = 32767 in 16 bits
      {"Glazed", 51, 102, 153},  // the glazing colour is the diffuse one
      {"Plain", 10, 20, 30},     // none of the listed properties: its own colour
      {"Misclassed", 40, 50, 60},
      {"Last", 0, 0, 255},  // the last of a name wins
      {"Loud", 51, 102, 153},  // names in any case, to the last letter
  };
  for (const PlainCase& c : plains) {
    KDObjectHandle h = Import(c.material);
    ASSERT_TRUE(h) << c.material;
    YDTextureShaderColorPlain plain;
    ASSERT_TRUE(YDTextureShaderColorPlain::GetShader(h, plain)) << c.material;
    const YDFC::Tools::CRGBColor color = plain.GetColor4();
    EXPECT_EQ(std::vector<int>({color.GetRed(), color.GetGreen(), color.GetBlue()}),
              std::vector<int>({c.red, c.green, c.blue}))
        << c.material;
  }
  YDTextureShaderTransparencyGlass glass;
  ASSERT_TRUE(YDTextureShaderTransparencyGlass::GetShader(Import("Glazed"), glass));
  EXPECT_NEAR(glass.GetReal4(), 0.6, 1e-12);
  EXPECT_EQ(glass.GetColor6().GetBlue(), 153);

  YDTextureShaderTransparencyPlain transparency;
  ASSERT_TRUE(YDTextureShaderTransparencyPlain::GetShader(Import("Clear"), transparency));
  EXPECT_NEAR(transparency.GetReal4(), 0.7, 1e-12);
  EXPECT_FALSE(YDTextureShaderTransparencyPlain::GetShader(Import("Opaque"), transparency));

  YDTextureShaderReflectivityMirror mirror;
  ASSERT_TRUE(YDTextureShaderReflectivityMirror::GetShader(Import("Shiny"), mirror));
  EXPECT_NEAR(mirror.GetReal7(), 0.5, 1e-12);
  EXPECT_FALSE(YDTextureShaderReflectivityMirror::GetShader(Import("Dull"), mirror));
  ASSERT_TRUE(YDTextureShaderReflectivityMirror::GetShader(Import("Mirror"), mirror));
  EXPECT_EQ(mirror.GetColor4().GetGreen(), 255);

  KDObjectHandle bumpy = Import("Bumpy");
  YDTextureShaderBumpImage bump;
  ASSERT_TRUE(YDTextureShaderBumpImage::GetShader(bumpy, bump));
  EXPECT_TRUE(bump.GetImage());
  EXPECT_NEAR(bump.GetReal5(), 60.0, 1e-12);  // (2 + 10) * 5

  // A bitmap-only colour without a diffuse one gives the image.
  ASSERT_TRUE(YDTextureShaderColorImage::GetShader(Import("Stone"), image));
  EXPECT_TRUE(image.GetImage());
}

// The texture name is the material's name, with "-1" when the host reports
// the name taken (request 5626: by anything the running import did not make,
// a texture, another object, a class); then a texture this import made under
// that name is found again, and a name another object holds goes to the
// first free name of the numbered series.
TEST_F(RevitMaterialTest, TexturesAreMadeOnceUnderAFreeName) {
  ReadModel(Write(Material(1, "Brick", Color("generic_diffuse", "[0.5, 0.25, 0, 1]")) + "," +
                  Material(2, "Taken", Color("generic_diffuse", "[0.5, 0.25, 0, 1]")) + "," +
                  Material(3, "Classy", Color("generic_diffuse", "[0.5, 0.25, 0, 1]"))));
  host.Log().Clear();
  SendImportBracket(20861);
  KDObjectHandle first = Import("Brick");
  ASSERT_TRUE(first);
  EXPECT_EQ(NameOf(first), "Brick");
  // The texture joins the document's texture list (not the catalogue's
  // image list).
  EXPECT_EQ(host.Log().Count("ISDK::AddToResourceList"), 1u);
  EXPECT_EQ(host.Log().Count("ISDK::AddResourceToList"), 0u);
  // Within the import the host leaves aside the name the import gave: the
  // same material finds its texture again, however often it is met.
  const size_t textures = All(97).size();
  EXPECT_EQ(Import("Brick"), first);
  EXPECT_EQ(Import("Brick"), first);
  EXPECT_EQ(All(97).size(), textures);
  SendImportBracket(20862);
  // Outside it, "Brick" is another's: the next import's name is "Brick-1".
  KDObjectHandle later = Import("Brick");
  ASSERT_TRUE(later);
  EXPECT_EQ(NameOf(later), "Brick-1");

  gSDK->SetObjectName(JD_CreateGroup(gHostCallBack), TXString("Taken"));
  gSDK->SetObjectName(JD_CreateGroup(gHostCallBack), TXString("Taken-1"));
  gSDK->SetObjectName(JD_CreateGroup(gHostCallBack), TXString("Taken-1 - 1"));
  KDObjectHandle taken = Import("Taken");
  ASSERT_TRUE(taken);
  EXPECT_EQ(NameOf(taken), "Taken-1 - 2");
  EXPECT_EQ(Import("Taken"), taken);

  Doc().NewClass(u"Classy");
  KDObjectHandle classy = Import("Classy");
  ASSERT_TRUE(classy);
  EXPECT_EQ(NameOf(classy), "Classy-1");

  gSDK->SetObjectName(JD_CreateGroup(gHostCallBack), TXString("Taken - 1"));
  TXString name("Taken");
  EXPECT_FALSE(CRevitElement_Reader::FindImportedTexture(name, state));
  EXPECT_EQ(name.GetStdString(), "Taken - 2");
  TXString fresh("Nothing");
  EXPECT_FALSE(CRevitElement_Reader::FindImportedTexture(fresh, state));
  EXPECT_EQ(fresh.GetStdString(), "Nothing");
}

// A bitmap connected to something that is not an asset: the kit's class
// error leaves the call.
TEST_F(RevitMaterialTest, AConnectedObjectThatIsNoAssetIsAClassError) {
  ReadModel(Write(Material(1, "Broken", Color("generic_diffuse", "[1, 0, 0, 1]", R"({"notAsset": true})"))));
  EXPECT_THROW(Import("Broken"), OdError_NotThatKindOfClass);
}

// Through the host: an element's material with its image beside the model
// becomes the texture of the element's mesh.
TEST_F(RevitMaterialTest, AnImportedElementsMeshCarriesItsMaterialsTexture) {
  const std::string path =
      Write(Material(7, "Brick", Color("generic_diffuse", "[0.5, 0.25, 0, 1]", Bitmap("C:\\\\Textures\\\\brick.png"))),
            R"({"id": 300, "class": "Generic", "level": 1, "material": 17,
                "shells": [{"points": [[0,0,0],[4,0,0],[4,4,0],[0,4,0]], "faces": [[0,1,2,3]]}]})");
  SRevitImportOptions options;
  ASSERT_TRUE(ImportFileWithOptionsPath(path, options));
  const ydhost::Object* texture = Named("Brick");
  ASSERT_TRUE(texture);
  YDTextureShaderColorImage image;
  ASSERT_TRUE(YDTextureShaderColorImage::GetShader(ydhost::Document::HandleOf(texture->id), image));
  EXPECT_TRUE(image.GetImage());
  ASSERT_EQ(Entities().size(), 1u);
  const auto members = Members(Entities()[0]);
  ASSERT_FALSE(members.empty());
  const ydhost::MeshData* mesh = ydhost::MeshOf(*members[0]);
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->parts.empty());
  // The view asks for the material's texture again before the element is
  // drawn: within the import "Brick" is its own, found again, not a second.
  EXPECT_EQ(mesh->parts.back(), int32_t(texture->id));
  EXPECT_FALSE(Named("Brick-1"));

  // Without meshes each triangle of a face is a 3D polygon wearing the
  // texture: the square face gives two.
  options.meshes = false;
  options.polygons3D = true;
  ASSERT_TRUE(ImportFileWithOptionsPath(path, options));
  ASSERT_EQ(Entities().size(), 2u);
  const auto faces = Members(Entities()[1]);
  ASSERT_EQ(faces.size(), 2u);
  for (const ydhost::Object* face : faces) {
    EXPECT_EQ(face->type, ydhost::kPoly3DNode);
  }
  // A second import makes its own texture: "Brick" is the first import's,
  // so the host reports it taken and the name gets "-1".
  const ydhost::Object* second = Named("Brick-1");
  ASSERT_TRUE(second);
  EXPECT_EQ(gSDK->GetObjectTexturePart(ydhost::Document::HandleOf(faces[0]->id), 3), int32_t(second->id));
  EXPECT_EQ(All(97).size(), 2u);
}

}  // namespace
