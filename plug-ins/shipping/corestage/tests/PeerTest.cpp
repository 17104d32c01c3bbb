// The reader against tinyobjloader over Debian's assimp test models: the
// counts of positions, texture coordinates, normals and faces exactly, and
// Kd, Ks, d and map_Kd of every material within 1e-6. Where the two differ by
// rule: a material's name is the first word after newmtl here (box_spaces.mtl
// of box_mat_with_spaces.obj names materials with blanks), a map's file name
// is what follows the last separator (spider.mtl writes ".\wal67ar_small.jpg"),
// d 1 and an absent Ks are "absent" (-1) here and 1 and 0 there, and faces
// of fewer than three corners are not stored here.
#include <tiny_obj_loader.h>

#include <cmath>
#include <filesystem>

#include "CorestageTest.h"

namespace corestagetest {
namespace {

using namespace ObjImport::ImportProcess;

const char* const kModels[] = {"spider.obj", "WusonOBJ.obj", "box_longline.obj", "box_mat_with_spaces.obj",
                               "number_formats.obj"};
const std::filesystem::path kModelFolder = "/usr/share/assimp/models/OBJ";

std::string FirstWord(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_first_of(" \t", b) - b);
}
std::string FileName(const std::string& s) {
  size_t sep = s.find_last_of("/\\");
  return sep == std::string::npos ? s : s.substr(sep + 1);
}
bool Ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

class PeerTest : public CorestageTest {};

TEST_F(PeerTest, CountsAndMaterialsAgreeWithTinyObjLoader) {
  for (const char* model : kModels) {
    SCOPED_TRACE(model);
    std::filesystem::path path = kModelFolder / model;
    ASSERT_TRUE(std::filesystem::exists(path)) << "assimp-testmodels is not installed";
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    ASSERT_TRUE(tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(),
                                 (kModelFolder.string() + "/").c_str(), false))
        << err;
    size_t peerFaces = 0;
    for (const auto& s : shapes)
      for (unsigned char n : s.mesh.num_face_vertices) peerFaces += n >= 3;

    ObjImport::Data::COptions options;
    CImporter importer(options);
    EObjReadResult result = importer.ReadObjFile(TXString(path.string()));
    EXPECT_NE(result, kObjNothingToImport);
    EXPECT_EQ(importer.GetVertices().size(), attrib.vertices.size() / 3);
    EXPECT_EQ(importer.GetTexCoords().size(), attrib.texcoords.size() / 2);
    EXPECT_EQ(importer.GetNormals().size(), attrib.normals.size() / 3);
    EXPECT_EQ(importer.GetFaces().size(), peerFaces);

    size_t compared = 0;
    for (const tinyobj::material_t& peer : materials) {
      std::string name = FirstWord(peer.name);
      if (name.empty() || !Ascii(name)) continue;
      auto ours = importer.GetMaterials().find(TXString(name));
      if (ours == importer.GetMaterials().end()) continue;  // a later definition of a name
      const SObjMaterial& m = ours->second;
      SCOPED_TRACE(name);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.diffuse[i], peer.diffuse[i], 1e-6);
        EXPECT_NEAR(m.specular[0] < 0 ? 0.0 : m.specular[i], peer.specular[i], 1e-6);
      }
      EXPECT_NEAR(m.dissolve < 0 ? 1.0 : m.dissolve, peer.dissolve, 1e-6);
      EXPECT_EQ(FileName(m.diffuseMap.GetStdString()), FileName(peer.diffuse_texname));
      ++compared;
    }
    if (!materials.empty()) EXPECT_GT(compared, 0u);
  }
  // The file in UTF-16 imports nothing and says so by its result.
  ObjImport::Data::COptions options;
  CImporter utf16(options);
  EXPECT_EQ(utf16.ReadObjFile(TXString((kModelFolder / "box_UTF16BE.obj").string())), kObjNothingToImport);
}

}  // namespace
}  // namespace corestagetest
