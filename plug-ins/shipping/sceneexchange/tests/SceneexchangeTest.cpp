// The exchange's streams, writers, readers and archive, driven in this
// process: scenes go out through the archive driver and come back through
// the import, in each format version.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Brol.h"
#include "ExchangeOptions.h"
#include "ModuleLink.h"
#include "Readers.h"
#include "SceneFixture.h"
#include "StreamFormat.h"
#include "Textures.h"
#include "Writers.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Sceneexchange"; }

namespace {

namespace fs = std::filesystem;
using namespace Quorv;
using fixture::Mesh;

struct Entry {
  std::string name, comment;
  std::string data;
};

std::vector<Entry> Entries(const std::string& path) {
  std::vector<Entry> out;
  unzFile z = unzOpen64(path.c_str());
  if (!z) return out;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info64 info{};
    char name[512], comment[512];
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, comment, sizeof comment);
    Entry e{name, comment, {}};
    unzOpenCurrentFile(z);
    char buffer[4096];
    for (int n; (n = unzReadCurrentFile(z, buffer, sizeof buffer)) > 0;) e.data.append(buffer, size_t(n));
    unzCloseCurrentFile(z);
    out.push_back(e);
  }
  unzClose(z);
  return out;
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    Options() = ExchangeOptions{};
    folder = (fs::path(YD_BINARY_DIR) / "sceneexchange-tests" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name())
                 .string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    folder += "/";
  }
  std::string Archive() const { return folder + "scene.brol"; }
  std::string folder;
};

Mesh Solid(uint64_t material, std::array<float, 4> fill) {
  Mesh m;
  m.type = kMeshSolid;
  m.vertices = {{0, 0, 0}, {1.23456789, 2.5e-7, 1e-40}, {123456.789, -4.5, 3}, {0.1, 0.2, 0.3}};
  m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  m.indices = {0, 1, 2, 0, 2, 3};
  m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m.material = material;
  m.fill = fill;
  return m;
}

fixture::Object& AddMeshObject(fixture::Source& s, uint64_t id, std::vector<Mesh> meshes, int32_t kind = 0,
                               uint32_t indexBase = 0) {
  fixture::Object& o = s.Add();
  o.id = id;
  auto list = std::make_unique<fixture::MeshList>();
  list->meshes = std::move(meshes);
  list->planar = kind == 2;
  list->indexBase = indexBase;
  o.providers[kind] = std::move(list);
  return o;
}

// Five objects: a solid with three placements, two solids sharing a host
// material, a planar mesh under index 2 with line weight 0, a wire, a light.
void Scene(fixture::Source& s) {
  fixture::Object& a = AddMeshObject(s, 0xA1, {Solid(7, {1, 0, 0, 1})});
  static const double kMoved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
  ObjectInstance i1, i2, i3;
  i1.visID = 11, i1.vis = 2, i1.visOverride = 1;
  i2.visID = 12, i2.vis = 1, i2.transform = kMoved;
  i3.visID = 13, i3.layerID = 99, i3.vis = 0;
  a.instances = {i1, i2, i3};
  AddMeshObject(s, 0xB2, {Solid(7, {1, 0, 0, 1}), Solid(7, {0, 1, 0, 1})});
  Mesh planar = Solid(0, {0, 0, 0, 0});
  planar.type = kMeshPlanar;
  planar.lineWeight = 0;
  planar.flags = 129;
  planar.frame = {0.5f, 0.5f, 0.5f, 1};
  AddMeshObject(s, 0xC3, {planar}, 2, 2);
  Mesh wire;
  wire.type = kMeshWire;
  wire.vertices = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  wire.indices = {0, 1, 1, 2};
  wire.lineWeight = 0.25f;
  wire.hasFill = false;
  AddMeshObject(s, 0xD4, {wire});
  fixture::Object& light = s.Add();
  light.id = 0xE5;
  light.light = std::make_unique<fixture::Light>();
  s.cameras.emplace_back();
  s.custom.emplace_back("first", "xyz");
  s.custom.emplace_back("second", std::string("a\0b\0", 4));
}

void ExpectNear(double expected, double actual) {
  EXPECT_LE(std::fabs(expected - actual), 1e-5 * std::fabs(expected) + 1e-30) << expected << " vs " << actual;
}

class RoundTrip : public Exchange, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RoundTrip, SceneComesBackInItsVersion) {
  const int32_t version = GetParam();
  Options().versionIndex = version;
  Options().writeNormals = version == 1;  // the text layout's normals lines too
  fixture::Source source;
  Scene(source);
  ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
  EXPECT_EQ(source.order, "OCSBF");

  std::vector<Entry> entries = Entries(Archive());
  std::vector<std::string> names;
  for (const Entry& e : entries) {
    names.push_back(e.name);
    EXPECT_EQ(e.comment, version == 0 ? "version 0.1" : version == 1 ? "version 0.2" : "version 0.3");
    ASSERT_FALSE(e.data.empty());
    EXPECT_EQ(e.data.back(), '\0') << e.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{".ydcameras", ".ydcustom", ".ydmaterials", ".ydscene"}));
  // The packed stream files are gone from the archive folder.
  EXPECT_FALSE(fs::exists(folder + ".ydscene"));

  Options().versionIndex = 77;
  // Each object names the scene stream it was read from.
  struct StreamReceiver : fixture::Receiver {
    void AddObject(IObjectProvider* o) override {
      fixture::Receiver::AddObject(o);
      auto* brol = dynamic_cast<BrolObjectProvider*>(o);
      auto* text = brol ? dynamic_cast<std::istringstream*>(brol->Stream()) : nullptr;
      streams.push_back(text ? text->str() : std::string());
    }
    std::vector<std::string> streams;
  } r;
  ASSERT_EQ(Brol::ReadArchive(Archive(), &r, -1, -1), 0);
  EXPECT_EQ(Options().versionIndex, version);
  ASSERT_EQ(r.objects.size(), 5u);
  if (version == 2)
    for (const std::string& stream : r.streams) EXPECT_NE(stream.find("\"objectId\""), std::string::npos);

  const fixture::ObjectCopy& a = r.objects[0];
  EXPECT_EQ(a.id, 0xA1u);
  EXPECT_TRUE(a.occluder);
  ASSERT_EQ(a.meshes.size(), 1u);
  const Mesh sent = Solid(7, {1, 0, 0, 1});
  ASSERT_EQ(a.meshes[0].vertices.size(), sent.vertices.size());
  for (size_t i = 0; i < sent.vertices.size(); ++i)
    for (int k = 0; k < 3; ++k) ExpectNear(sent.vertices[i][k], a.meshes[0].vertices[i][k]);
  // 1e-40 is written as 0 in the text layout only.
  if (version < 2) EXPECT_EQ(a.meshes[0].vertices[1][2], 0.0);
  else EXPECT_GT(a.meshes[0].vertices[1][2], 0.0);
  EXPECT_EQ(a.meshes[0].indices, sent.indices);
  EXPECT_EQ(a.meshes[0].index, -1);
  ASSERT_EQ(a.instances.size(), 3u);
  EXPECT_EQ(a.instances[0].vis, version < 2 ? 3 : 2);  // the override shows as 3 in the text layout only
  EXPECT_EQ(a.transforms[1][12], 10);
  EXPECT_EQ(a.transforms[1][14], 30);
  EXPECT_EQ(a.transforms[0][12], 0);
  EXPECT_EQ(a.transforms[0][0], 1);
  EXPECT_EQ(a.instances[2].layerID, 99u);
  EXPECT_EQ(a.instances[2].flags, 128);
  EXPECT_NE(a.instances[0].transform, a.instances[1].transform);

  // Host material 7 in red is index 1 wherever it appears; in green index 2.
  EXPECT_EQ(a.meshes[0].material, 1u);
  ASSERT_EQ(r.objects[1].meshes.size(), 2u);
  EXPECT_EQ(r.objects[1].meshes[0].material, 1u);
  EXPECT_EQ(r.objects[1].meshes[1].material, 2u);

  const fixture::ObjectCopy& c = r.objects[2];
  ASSERT_EQ(c.meshes.size(), 1u);
  EXPECT_EQ(c.meshes[0].type, kMeshPlanar);
  EXPECT_EQ(c.meshes[0].index, 2);
  EXPECT_FLOAT_EQ(c.meshes[0].lineWeight, 0.001f);
  EXPECT_EQ(c.meshes[0].flags, 320);  // flag bit 0 made it 320 on delivery
  EXPECT_FLOAT_EQ(c.meshes[0].color[0], 0.5f);

  const fixture::ObjectCopy& d = r.objects[3];
  ASSERT_EQ(d.meshes.size(), 1u);
  EXPECT_EQ(d.meshes[0].type, kMeshWire);
  EXPECT_FLOAT_EQ(d.meshes[0].lineWeight, 0.25f);
  EXPECT_EQ(d.meshes[0].indices, (std::vector<uint32_t>{0, 1, 1, 2}));  // two indices a segment

  const fixture::ObjectCopy& e = r.objects[4];
  EXPECT_TRUE(e.light);
  EXPECT_TRUE(e.meshes.empty());
  EXPECT_EQ(e.lightType, 2);
  EXPECT_EQ(e.attenuation, 3);
  ExpectNear(300.125, e.lightPosition[2]);
  ExpectNear(-2.25, e.lightPosition[1]);
  EXPECT_FLOAT_EQ(e.lightColor[1], 0.8f);

  ASSERT_EQ(r.cameras.size(), 1u);
  EXPECT_EQ(r.cameras[0][0], 1);
  EXPECT_EQ(r.cameras[0][2], 3);
  EXPECT_EQ(r.cameras[0][3], 1);
  EXPECT_EQ(r.cameras[0][4], 12.5);
  ASSERT_EQ(r.custom.size(), 2u);
  EXPECT_EQ(r.custom[1].first, "second");
  EXPECT_EQ(r.custom[1].second, std::string("a\0b\0", 4));
}

INSTANTIATE_TEST_SUITE_P(Versions, RoundTrip, ::testing::Values(0, 1, 2));

// Materials of one export share their indices: the materials stream holds
// one record per (host material, colour).
TEST_F(Exchange, MaterialsStreamHoldsOneRecordPerColour) {
  for (int32_t version : {0, 2}) {
    Options().versionIndex = version;
    fixture::Source source;
    Scene(source);
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
    std::string materials;
    for (const Entry& e : Entries(Archive()))
      if (e.name == ".ydmaterials") materials = e.data.substr(0, e.data.size() - 1);
    fs::remove(Archive());
    MaterialMap map;
    if (version == 0) {
      std::istringstream stream(materials);
      int records = 0;
      while (ReadMaterialBinary(stream, map)) ++records;
      EXPECT_EQ(records, 2);
      EXPECT_EQ(materials.size(), 56u);  // two 28-byte headers, no textures
    } else {
      Json::Value root;
      ASSERT_TRUE(ParseJson(materials, root));
      ASSERT_EQ(root.size(), 2u);
      EXPECT_EQ(root[1]["materialID"].asInt(), 2);
      EXPECT_EQ(root[1]["originalMatID"].asInt(), 7);
      EXPECT_FLOAT_EQ(root[1]["color"]["g"].asFloat(), 1.0f);
      EXPECT_FALSE(root[1]["hasColorTex"].asBool());
    }
  }
  // The material's own colour is written only when the provider says it is used;
  // otherwise the record keeps the mesh's fill colour.
  for (bool usesColor : {false, true}) {
    Options() = ExchangeOptions{};
    Options().versionIndex = 2;
    fixture::Source source;
    fixture::Material m;  // colour (0.25, 0.5, 0.75)
    m.usesColor = usesColor;
    source.materials.list[8] = m;
    AddMeshObject(source, 1, {Solid(8, {1, 0, 0, 1})});
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
    std::string materials;
    for (const Entry& e : Entries(Archive()))
      if (e.name == ".ydmaterials") materials = e.data.substr(0, e.data.size() - 1);
    fs::remove(Archive());
    Json::Value root;
    ASSERT_TRUE(ParseJson(materials, root));
    ASSERT_EQ(root.size(), 1u) << usesColor;
    EXPECT_FLOAT_EQ(root[0]["color"]["r"].asFloat(), usesColor ? 0.25f : 1.0f) << usesColor;
    EXPECT_FLOAT_EQ(root[0]["color"]["g"].asFloat(), usesColor ? 0.5f : 0.0f) << usesColor;
    EXPECT_FLOAT_EQ(root[0]["color"]["b"].asFloat(), usesColor ? 0.75f : 0.0f) << usesColor;
  }
}

TEST(TexturePreparation, SidesRoundToPowersOfTwoAndAreLimited) {
  struct Case {
    int32_t w, h;
    bool limited;
    int32_t ew, eh;
  } cases[] = {{300, 100, true, 256, 128},   {1000, 1000, true, 256, 256}, {1000, 1000, false, 1024, 1024},
               {2000, 500, true, 256, 64},   {2000, 500, false, 2048, 512}, {48, 49, true, 32, 64},
               {1536, 1537, false, 1024, 2048}, {10, 400, true, 16, 256}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    PreparedSize(c.w, c.h, c.limited, w, h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST(TexturePreparation, SwapsChannelsFixesAlphaAndMergesMask) {
  // 2 by 1 RGBA with alpha 0 throughout: red and blue swap, alpha becomes 255.
  std::vector<uint8_t> px = {10, 20, 30, 0, 40, 50, 60, 0, 0, 0};  // rows padded to 10 bytes
  PixelView image{px.data(), 2, 1, 4, 10};
  RawImage out;
  ASSERT_TRUE(PrepareTexture(image, nullptr, true, out));
  ASSERT_EQ(out.width, 32);
  ASSERT_EQ(out.height, 32);
  EXPECT_EQ(out.pixels[0], 30);
  EXPECT_EQ(out.pixels[2], 10);
  EXPECT_EQ(out.pixels[3], 255);
  EXPECT_EQ(out.pixels[16 * 4 + 0], 60);  // the right half comes from the second pixel
  // An RGB image with a 1-byte mask becomes RGBA with the mask as alpha.
  std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> mask = {7, 9};
  PixelView rgbView{rgb.data(), 2, 1, 3, 6}, maskView{mask.data(), 2, 1, 1, 2};
  ASSERT_TRUE(PrepareTexture(rgbView, &maskView, true, out));
  EXPECT_EQ(out.bytesPerPixel, 4);
  EXPECT_EQ(out.pixels[3], 7);
  EXPECT_EQ(out.pixels[31 * 4 + 3], 9);
  EXPECT_EQ(out.pixels[0], 3);
}

// A colour picture of one byte per pixel, written as delivered, is an RGB
// image with that byte in every channel; a mask keeps its single grey byte.
TEST(TexturePreparation, AOneBytePictureAsDeliveredIsStoredAsRGB) {
  std::vector<uint8_t> px = {5, 9, 0, 0};  // rows padded to 4 bytes
  PixelView grey{px.data(), 2, 1, 1, 4};
  RawImage colour, mask;
  ASSERT_TRUE(CopyColourImage(grey, colour));
  EXPECT_EQ(colour.bytesPerPixel, 3);
  EXPECT_EQ(colour.pixels, (std::vector<uint8_t>{5, 5, 5, 9, 9, 9}));
  ASSERT_TRUE(CopyImage(grey, mask));
  EXPECT_EQ(mask.bytesPerPixel, 1);
  const std::string path = (fs::path(YD_BINARY_DIR) / "yd-sceneexchange-rgb.png").string();
  for (const auto& [image, pngType] : {std::pair<const RawImage*, int>{&colour, 2}, {&mask, 0}}) {
    ASSERT_TRUE(WritePng(*image, path));
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(int(bytes[25]), pngType);  // the header's colour type: 2 RGB, 0 grey
  }
  fs::remove(path);
}

// A textured material: the image entry, its size, and what the import decodes.
TEST_F(Exchange, TexturesAreStoredByTheirRules) {
  struct Case {
    int32_t version;
    int32_t width, height;
    bool prepare;
    int32_t storedWidth;  // 0: no image entry
  } cases[] = {{2, 300, 100, true, 256}, {2, 300, 100, false, 300}, {1, 2, 2, false, 0}, {2, 4, 1, false, 4}};
  for (const Case& c : cases) {
    Options() = ExchangeOptions{};
    Options().versionIndex = c.version;
    Options().prepareTextures = c.prepare;
    fixture::Source source;
    fixture::Material m;
    m.width = c.width;
    m.height = c.height;
    m.texture.assign(size_t(c.width) * c.height * 4, 128);
    m.hasTextures = true;
    source.materials.list[8] = m;
    AddMeshObject(source, 1, {Solid(8, {1, 1, 1, 1})});
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
    bool found = false;
    for (const Entry& e : Entries(Archive())) found = found || e.name == "T_1.png";
    EXPECT_EQ(found, c.storedWidth != 0) << c.width;
    fixture::Receiver r;
    EXPECT_EQ(Brol::ReadArchive(Archive(), &r, -1, -1), 5);  // no cameras: the empty stream does not parse
    ASSERT_EQ(r.objects.size(), 1u);
    EXPECT_EQ(r.objects[0].meshes[0].hasTexture, c.storedWidth != 0);
    EXPECT_EQ(r.objects[0].meshes[0].textureWidth, c.storedWidth);
    fs::remove(Archive());
  }
  // The binary layout embeds even a 2 by 2 texture.
  Options() = ExchangeOptions{};
  fixture::Source source;
  fixture::Material m;
  m.width = m.height = 2;
  m.texture.assign(16, 9);
  source.materials.list[8] = m;
  AddMeshObject(source, 1, {Solid(8, {1, 1, 1, 1})});
  ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
  for (const Entry& e : Entries(Archive()))
    if (e.name == ".ydmaterials") {
      ASSERT_EQ(e.data.size(), 28u + 16u + 16u + 1u);
      int32_t colorAt;
      std::memcpy(&colorAt, e.data.data() + 20, 4);
      EXPECT_EQ(colorAt, 28);
    }
}

// With the preparation option an import turns prepared textures back: red and
// blue change places, an alpha of 0 throughout becomes opaque, and the mask
// comes from the alpha channel.
TEST_F(Exchange, PreparedTexturesAreTurnedBackOnImport) {
  RawImage png;
  png.width = 4;
  png.height = 4;
  png.bytesPerPixel = 4;
  for (int p = 0; p < 16; ++p) png.pixels.insert(png.pixels.end(), {10, 20, 30, 0});
  ASSERT_TRUE(WritePng(png, folder + "T_1.png"));
  png.pixels.clear();
  for (int p = 0; p < 16; ++p) png.pixels.insert(png.pixels.end(), {10, 20, 30, uint8_t(p)});
  ASSERT_TRUE(WritePng(png, folder + "T_2.png"));
  Json::Value root;
  ASSERT_TRUE(ParseJson(R"([{"materialID":1,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":4,
                             "colorBytesPerRow":16},
                            {"materialID":2,"hasColorTex":true,"texName":"T_2.png","colorBytesPerPixel":4,
                             "colorBytesPerRow":16,"hasMaskTex":true},
                            {"materialID":3,"hasColorTex":true,"texName":"T_2.png","colorBytesPerPixel":4,
                             "colorBytesPerRow":64},
                            {"materialID":4,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":2,
                             "colorBytesPerRow":8},
                            {"materialID":5,"hasColorTex":true,"texName":"T_1.png","colorBytesPerPixel":3,
                             "colorBytesPerRow":12}])",
                        root));
  for (bool prepare : {false, true}) {
    Options().prepareTextures = prepare;
    MaterialMap map;
    for (const Json::Value& v : root) ReadMaterialJson(v, folder, map);
    SerializedMaterialProvider provider(std::move(map));
    TextureImage t;
    ASSERT_TRUE(provider.SetMaterial(1));
    ASSERT_TRUE(provider.GetColorTexture(t));
    const auto* px = static_cast<const uint8_t*>(t.pixels);
    EXPECT_EQ(px[0], prepare ? 30 : 10);
    EXPECT_EQ(px[2], prepare ? 10 : 30);
    EXPECT_EQ(px[15 * 4 + 3], prepare ? 255 : 0);
    EXPECT_EQ(t.bytesPerRow, 16);
    const void* mask = nullptr;
    int32_t w = 0, h = 0, bpp = 0, row = 0;
    bool transparent = true, opaque = false;
    EXPECT_FALSE(provider.GetMaskTexture(mask, w, h, bpp, row, transparent, opaque));
    EXPECT_EQ(mask, nullptr);
    ASSERT_TRUE(provider.SetMaterial(2));
    ASSERT_TRUE(provider.GetMaskTexture(mask, w, h, bpp, row, transparent, opaque));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(bpp, 1);
    EXPECT_EQ(static_cast<const uint8_t*>(mask)[5], 5);
    // Rows longer than the decoded pixels would let a consumer read past them.
    ASSERT_TRUE(provider.SetMaterial(3));
    EXPECT_FALSE(provider.GetColorTexture(t));
    // Red and blue change places only from 3 bytes per pixel on.
    for (uint64_t id : {4, 5}) {
      ASSERT_TRUE(provider.SetMaterial(id));
      ASSERT_TRUE(provider.GetColorTexture(t)) << id;
      px = static_cast<const uint8_t*>(t.pixels);
      EXPECT_EQ(px[0], prepare && id == 5 ? 30 : 10) << id;
      EXPECT_EQ(px[2], prepare && id == 5 ? 10 : 30) << id;
    }
  }
}

TEST_F(Exchange, ResultCodes) {
  // Not a zip archive.
  std::ofstream(Archive()) << "PK but not really";
  EXPECT_EQ(Brol::ReadArchive(Archive(), nullptr, -1, -1), 3);
  fs::remove(Archive());
  // A target in a folder that does not exist writes nothing and says so.
  fixture::Source source;
  Scene(source);
  EXPECT_EQ(Brol().Export(folder + "missing/scene.brol", &source), 7);
  EXPECT_FALSE(fs::exists(folder + "missing"));
  // A target whose folder part is a file is unusable: nothing happens.
  std::ofstream(folder + "file") << "x";
  EXPECT_EQ(Brol().Export(folder + "file/scene.brol", &source), 0);
  EXPECT_EQ(Brol().Import(folder + "file/scene.brol", nullptr), 0);
  EXPECT_EQ(Slurp(folder + "file"), "x");
  // An empty cameras stream is not JSON: 5, after the objects and with the custom streams.
  fixture::Source noCameras;
  Scene(noCameras);
  noCameras.cameras.clear();
  Options().versionIndex = 2;
  ASSERT_EQ(Brol().Export(Archive(), &noCameras), 0);
  fixture::Receiver r;
  EXPECT_EQ(Brol().Import(Archive(), &r), 5);
  EXPECT_EQ(r.objects.size(), 5u);
  EXPECT_EQ(r.custom.size(), 2u);
}

// The upload of a web export: an archive that cannot be opened sends
// nothing and never answers done; an archive is sent whatever its build
// answered, and kept when the upload fails.
TEST_F(Exchange, UploadCodes) {
  struct Case {
    bool archive;
    int32_t build;
    int32_t answer;
  } cases[] = {
      {false, kBrolDone, kBrolUploadFailed},
      {false, kBrolEntryNotAdded, kBrolEntryNotAdded},
      {true, kBrolDone, kBrolUploadFailed},
      {true, kBrolEntryNotAdded, kBrolUploadFailed},  // sent (and refused) all the same
  };
  fixture::Source source;
  Scene(source);
  ASSERT_EQ(Brol().Export(Archive(), &source), 0);
  for (const Case& c : cases) {
    bool kept = false;
    const std::string archive = c.archive ? Archive() : folder + "none.brol";
    // Nothing listens there: a transfer is made, its upload fails.
    EXPECT_EQ(Brol::Upload(archive, "http://127.0.0.1:1/scene.brol", c.build, kept), c.answer)
        << c.archive << " " << c.build;
    EXPECT_TRUE(kept);
    EXPECT_EQ(fs::exists(archive), c.archive);
  }
}

// A planar provider that hands over no mesh when first asked, then two
// levels of detail with their thresholds.
struct LateLevels : fixture::MeshList {
  int32_t ProvideMeshes(IMeshAccess* access) override {
    uint64_t mesh = 99;
    int32_t mode = 99;
    access->GetTargetMesh(mesh, mode);
    targets.push_back({int64_t(mesh), mode});
    if (targets.size() == 1) return access->AddMeshWithLOD({}, {});
    return access->AddMeshWithLOD({&levels[0], &levels[1]}, {4, 9});
  }
  Mesh levels[2];
  std::vector<std::pair<int64_t, int32_t>> targets;
};

TEST_F(Exchange, PlanarMeshesWriteTheirFirstLevelAndAnEmptyDeliveryIsAskedAgain) {
  for (int32_t version : {0, 2}) {
    Options().versionIndex = version;
    fixture::Source source;
    fixture::Object& o = source.Add();
    o.id = 0xF6;
    auto late = std::make_unique<LateLevels>();
    LateLevels* provider = late.get();
    for (int k = 0; k < 2; ++k) {
      provider->levels[k] = Solid(0, {0, 0, 0, 0});
      provider->levels[k].type = kMeshPlanar;
      provider->levels[k].vertices[0] = {k == 0 ? 1.5 : 7.25, 0, 0};
      // Just above the floor a weight stays as it is (0 becomes 0.001 elsewhere).
      provider->levels[k].lineWeight = k == 0 ? 0.0015f : 0.5f;
    }
    o.providers[2] = std::move(late);
    source.cameras.emplace_back();
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0) << version;
    ASSERT_EQ(provider->targets.size(), 2u) << version;
    EXPECT_EQ(provider->targets[1], (std::pair<int64_t, int32_t>{0, 0})) << version;
    fixture::Receiver r;
    ASSERT_EQ(Brol::ReadArchive(Archive(), &r, -1, -1), 0) << version;
    fs::remove(Archive());
    ASSERT_EQ(r.objects.size(), 1u) << version;
    ASSERT_EQ(r.objects[0].meshes.size(), 1u) << version;
    const fixture::MeshCopy& m = r.objects[0].meshes[0];
    EXPECT_EQ(m.type, kMeshPlanar) << version;
    EXPECT_EQ(m.index, 4) << version;
    ASSERT_FALSE(m.vertices.empty()) << version;
    ExpectNear(1.5, m.vertices[0][0]);
    EXPECT_FLOAT_EQ(m.lineWeight, 0.0015f) << version;
  }
}

// An object that notes every question the writer asks, in order.
struct AskedObject : fixture::Object {
  void* GetObjectId() override { return Note("id", Object::GetObjectId()); }
  bool IsOccluder() override { return Note("occluder", Object::IsOccluder()); }
  double GetAutoScaleSize() override { return Note("scale", Object::GetAutoScaleSize()); }
  bool IsDirty() override { return Note("dirty", Object::IsDirty()); }
  const std::vector<ObjectInstance>* GetInstances() override { return Note("instances", Object::GetInstances()); }
  IMeshDataProvider* GetMeshDataProvider(int32_t kind) override {
    return Note("mesh" + std::to_string(kind), Object::GetMeshDataProvider(kind));
  }
  IMaterialProvider* GetMaterialProvider() override { return Note("material", Object::GetMaterialProvider()); }
  ILightProvider* GetLightProvider() override { return Note("light", Object::GetLightProvider()); }
  template <typename T>
  T Note(const std::string& what, T answer) {
    asked += (asked.empty() ? "" : " ") + what;
    return answer;
  }
  std::string asked;
};

TEST_F(Exchange, ObjectQuestionsComeInTheProvidersOrder) {
  // With every object written as dirty the provider is still asked.
  for (auto [version, allDirty] : {std::pair{0, false}, std::pair{2, false}, std::pair{2, true}}) {
    Options().versionIndex = version;
    Options().allObjectsDirty = allDirty;
    fixture::Source source;
    auto object = std::make_unique<AskedObject>();
    AskedObject* asked = object.get();
    object->materials = &source.materials;
    auto list = std::make_unique<fixture::MeshList>();
    list->meshes = {Solid(7, {1, 0, 0, 1})};
    object->providers[1] = std::move(list);
    source.objects.push_back(std::move(object));
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0) << version;
    fs::remove(Archive());
    // The mesh kinds before the material provider: a provider may know its
    // meshes' material only once they were asked for.
    EXPECT_EQ(asked->asked, "id occluder dirty scale light mesh0 mesh1 mesh2 mesh5 material instances") << version;
  }
}

TEST_F(Exchange, SecondExportAppendsAndItsFilesWin) {
  Options().versionIndex = 2;
  fixture::Source one, two;
  AddMeshObject(one, 1, {Solid(0, {1, 1, 1, 1})});
  one.cameras.emplace_back();
  Scene(two);
  ASSERT_EQ(Brol().Export(Archive(), &one), 0);
  ASSERT_EQ(Brol().Export(Archive(), &two), 0);
  std::vector<Entry> entries = Entries(Archive());
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].name, entries[4].name);
  fixture::Receiver r;
  EXPECT_EQ(Brol().Import(Archive(), &r), 0);
  EXPECT_EQ(r.objects.size(), 5u);
}

// An archive made here, entry by entry, as a hostile writer would make it:
// each entry ends with its zero byte and carries the version comment.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              const char* comment = "version 0.3") {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, comment, Z_DEFLATED, 1, 0),
              ZIP_OK);
    std::string held = data + '\0';
    ASSERT_EQ(zipWriteInFileInZip(z, held.data(), unsigned(held.size())), ZIP_OK);
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
}

// HOME and the temporary folder of a test, put back afterwards.
struct FakeEnvironment {
  FakeEnvironment(const std::string& home, const std::string& tmp) {
    for (const char* name : {"HOME", "TMPDIR"})
      if (const char* v = std::getenv(name)) saved[name] = v;
    fs::create_directories(home);
    fs::create_directories(tmp);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  ~FakeEnvironment() {
    for (const char* name : {"HOME", "TMPDIR"}) {
      auto it = saved.find(name);
      if (it == saved.end()) unsetenv(name);
      else setenv(name, it->second.c_str(), 1);
    }
  }
  std::map<std::string, std::string> saved;
};

const char kOneObjectScene[] =
    R"([{"objectId":"1","light":{"isLightPresent":false},"meshes":{"0":{"4294967295":{"meshType":0,)"
    R"("vertices":"0,0,0,1,0,0,0,1,0,","faces":"0,1,2,","objFillColor":"1,0,0,1","materialID":1}}}}])";

// An import unpacks only the format's streams and the texture its materials
// name, into a private folder that is gone afterwards: the user's files
// beside the archive and in the home folder stay as they were, whatever
// names the archive holds.
TEST_F(Exchange, HostileEntriesLandNowhere) {
  FakeEnvironment environment(folder + "home", folder + "tmp");
  const std::string canary = "# the user's own\n";
  std::ofstream(folder + "home/.bashrc") << canary;
  fs::create_directories(folder + "work");
  std::ofstream(folder + "work/.bashrc") << canary;
  std::ofstream(folder + "work/.ydscene") << "the user's own scene";
  RawImage png;
  png.width = png.height = 2;
  png.bytesPerPixel = 4;
  png.pixels.assign(16, 200);
  ASSERT_TRUE(WritePng(png, folder + "tex.png"));
  const std::string texture = Slurp(folder + "tex.png");
  fs::remove(folder + "tex.png");
  const std::string archive = folder + "work/scene.brol";
  WriteZip(archive, {{".bashrc", "rm -rf ~"},
                     {".ydcameras", "[]"},
                     {".ydcustom", ""},
                     {".ydmaterials", R"([{"materialID":1,"hasColorTex":true,"texName":"T_1.png",)"
                                      R"("colorBytesPerPixel":4,"colorBytesPerRow":8}])"},
                     {".ydscene", kOneObjectScene},
                     {"T_1.png", texture},
                     {"extra.txt", "not named by any material"},
                     {"../escape.txt", "x"},
                     {"/tmp/absolute.txt", "x"}});
  fixture::Receiver r;
  EXPECT_EQ(Brol().Import(archive, &r), 0);
  ASSERT_EQ(r.objects.size(), 1u);
  ASSERT_EQ(r.objects[0].meshes.size(), 1u);
  EXPECT_EQ(r.objects[0].meshes[0].textureWidth, 2);  // the named texture was unpacked for it
  EXPECT_EQ(Listing(folder + "work"), (std::vector<std::string>{".bashrc", ".ydscene", "scene.brol"}));
  EXPECT_EQ(Slurp(folder + "work/.bashrc"), canary);
  EXPECT_EQ(Slurp(folder + "work/.ydscene"), "the user's own scene");
  EXPECT_EQ(Listing(folder + "home"), std::vector<std::string>{".bashrc"});
  EXPECT_EQ(Slurp(folder + "home/.bashrc"), canary);
  EXPECT_TRUE(Listing(folder + "tmp").empty());  // the private folder went with the import
  EXPECT_FALSE(fs::exists(folder + "escape.txt"));
}

// Caps per entry and for the whole archive, counted in bytes written: an
// archive beyond either is refused (8), delivers nothing and leaves nothing.
TEST_F(Exchange, CapsRefuseAnArchiveThatUnpacksTooFar) {
  FakeEnvironment environment(folder + "home", folder + "tmp");
  const std::string archive = folder + "bomb.brol";
  const std::string padding(600000, ' ');
  WriteZip(archive, {{".ydcameras", "[]" + padding}, {".ydcustom", ""}, {".ydmaterials", "[]" + padding},
                     {".ydscene", kOneObjectScene + padding}});
  ASSERT_LT(fs::file_size(archive), 20000u);
  const uint64_t largest = sizeof kOneObjectScene - 1 + padding.size();  // the scene stream
  const uint64_t all = largest + 2 * (padding.size() + 2);
  struct Case {
    uint64_t entry, total;
    int32_t code;
    size_t objects;
  } cases[] = {
      {1u << 20, 1u << 22, 0, 1},    // within both
      {600000, 1u << 22, 8, 0},      // each stream passes the entry cap
      {largest - 1, 1u << 22, 8, 0},  // the scene stream alone passes it by one byte
      {largest, 1u << 22, 0, 1},      // exactly the largest entry's bytes
      {1u << 20, 1200000, 8, 0},      // the second stream passes the total
      {1u << 20, all - 1, 8, 0},      // the last one by one byte
      {1u << 20, all, 0, 1},          // the total's exact bytes
  };
  for (const Case& c : cases) {
    fixture::Receiver r;
    EXPECT_EQ(Brol::ReadArchive(archive, &r, -1, -1, ArchiveCaps{c.entry, c.total}), c.code) << c.entry << " " << c.total;
    EXPECT_EQ(r.objects.size(), c.objects) << c.entry << " " << c.total;
    EXPECT_TRUE(Listing(folder + "tmp").empty());
  }
  // The stated caps hold without settings: a quarter of a gigabyte per entry.
  EXPECT_EQ(ReadArchiveCaps().entryBytes, uint64_t(256) << 20);
  EXPECT_EQ(ReadArchiveCaps().totalBytes, uint64_t(1) << 30);
}

TEST_F(Exchange, ImportLimits) {
  Options().versionIndex = 1;
  fixture::Source source;
  Scene(source);
  ASSERT_EQ(Brol().Export(Archive(), &source), 0);
  struct Case {
    int32_t objects, custom;
    size_t expectObjects, expectCameras, expectCustom;
  } cases[] = {{0, -1, 0, 0, 0}, {2, -1, 2, 0, 0}, {-1, -1, 5, 1, 2}, {0, 1, 0, 0, 1}};
  for (const Case& c : cases) {
    fixture::Receiver r;
    Brol b;
    int32_t code = c.custom > 0 ? b.ImportCustomStreams(Archive(), &r, c.custom) : b.Import(Archive(), &r, c.objects);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.objects.size(), c.expectObjects) << c.objects << " " << c.custom;
    EXPECT_EQ(r.cameras.size(), c.expectCameras);
    EXPECT_EQ(r.custom.size(), c.expectCustom);
    // The streams were unpacked elsewhere: nothing lands beside the archive.
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"scene.brol"});
  }
}

// Any index outside 0 to 2 writes the version 0.2 layout under "version 0.0",
// so the archive reads back.
TEST_F(Exchange, VersionOutsideTheThreeWritesTheSecondLayout) {
  for (int32_t version : {3, 9, -1}) {
    Options().versionIndex = version;
    fixture::Source source;
    Scene(source);
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
    std::vector<Entry> entries = Entries(Archive());
    EXPECT_EQ(entries[0].comment, "version 0.0");
    EXPECT_EQ(entries[3].data.rfind("ObjectBegin", 0), 0u);
    EXPECT_EQ(entries[2].data.rfind("[", 0), 0u);
    fixture::Receiver r;
    EXPECT_EQ(Brol::ReadArchive(Archive(), &r, -1, -1), 0);
    EXPECT_EQ(r.objects.size(), 5u);
    EXPECT_EQ(Options().versionIndex, 1);
    fs::remove(Archive());
  }
}

TEST_F(Exchange, CustomFilesAndBackgrounds) {
  struct Case {
    int16_t kind;
    int colors;
    std::vector<std::string> images;
    int32_t pictureWidth = -1;  // -1: no picture
    int32_t rowBytes = -1;      // -1: four bytes a pixel
  } cases[] = {{2, 1, {"bkrndImg.png"}},
               {3, 2, {"bkrndImg.png"}},
               {3, 1, {}},
               {4, 0, {}},
               {4, 0, {"bkrndImg.png"}, 2},
               {4, 0, {}, 0},  // a picture without width writes no image
               {4, 0, {}, 4},  // rows of 16 bytes: two need 32, the buffer holds 16
               {4, 0, {}, 2, 4},  // a row shorter than its two pixels
               {5, 0, {"ny.png", "px.png", "py.png", "nz.png", "pz.png"}},  // nx.png's buffer is too small
               {7, 2, {}}};
  for (const Case& c : cases) {
    std::ofstream(folder + "extra.txt") << "beside the archive";
    fixture::Source source;
    source.background.kind = c.kind;
    source.background.colors = c.colors;
    if (c.pictureWidth >= 0) {
      source.background.picture.assign(16, 128);
      source.background.pictureWidth = c.pictureWidth;
      source.background.pictureHeight = 2;
      source.background.pictureRowBytes = c.rowBytes;
    }
    source.files = {"extra.txt", "../escape.txt", "sub/x.txt", "missing.txt"};
    ASSERT_EQ(Brol::BuildArchive(Archive(), &source), 0);
    std::vector<std::string> names;
    for (const Entry& e : Entries(Archive()))
      if (e.name[0] != '.') names.push_back(e.name);
    std::vector<std::string> expected = c.images;
    expected.push_back("extra.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << c.kind;
    EXPECT_EQ(source.background.emptied, c.kind == 4 && c.pictureWidth < 0);
    // The custom file was packed and deleted.
    EXPECT_FALSE(fs::exists(folder + "extra.txt"));
    if (c.kind == 2) {
      // The archive holds it as it was; the import reads only the streams
      // and the textures its materials name, so neither the custom file nor
      // the background comes back beside the archive.
      std::map<std::string, std::string> held;
      for (const Entry& e : Entries(Archive())) held[e.name] = e.data.substr(0, e.data.size() - 1);
      EXPECT_EQ(held["extra.txt"], "beside the archive");
      EXPECT_EQ(Brol::ReadArchive(Archive(), nullptr, 0, -1), 0);
      EXPECT_EQ(Listing(folder), std::vector<std::string>{"scene.brol"});
      std::ofstream(folder + "background.png", std::ios::binary) << held["bkrndImg.png"];
      std::vector<uint8_t> pixels;
      int32_t w = 0, h = 0;
      ASSERT_TRUE(ReadPng(folder + "background.png", 4, pixels, w, h));
      fs::remove(folder + "background.png");
      EXPECT_EQ(w, 512);
      EXPECT_EQ(h, 512);
      EXPECT_EQ(pixels[0], 255);  // one red colour from top to bottom
      EXPECT_EQ(pixels[size_t(511) * 512 * 4 + 2], 0);
    }
    fs::remove(Archive());
  }
}

// A web export's custom files are the host's, in the home folder. Without a
// home folder there are none: a name is looked for nowhere else, not in
// the working folder nor in the shared temporary one, and so a file of that
// name there is neither sent nor deleted after the packing.
TEST_F(Exchange, WebExportTakesCustomFilesOnlyFromTheHomeFolder) {
  FakeEnvironment environment(folder + "home", folder + "tmp");
  fs::create_directories(folder + "cwd");
  const fs::path previous = fs::current_path();
  fs::current_path(folder + "cwd");
  struct Case {
    bool home;
    bool homeFileLeft;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    if (c.home) setenv("HOME", (folder + "home").c_str(), 1);
    else unsetenv("HOME");
    for (const char* where : {"home/", "cwd/", "tmp/"}) std::ofstream(folder + where + "notes.txt") << "the user's";
    fixture::Source source;
    source.files = {"notes.txt"};
    // Nothing listens there: the archive is built, its upload fails.
    EXPECT_EQ(Brol().Export("http://127.0.0.1:1/scene.brol", &source), kBrolUploadFailed);
    EXPECT_EQ(fs::exists(folder + "home/notes.txt"), c.homeFileLeft) << c.home;  // packed ones are deleted
    EXPECT_EQ(Slurp(folder + "cwd/notes.txt"), "the user's") << c.home;
    EXPECT_EQ(Slurp(folder + "tmp/notes.txt"), "the user's");
    // The failed upload's archive stays in its private folder, alone.
    const std::vector<std::string> left = Listing(folder + "tmp");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], "notes.txt");
    EXPECT_EQ(Listing(folder + "tmp/" + left[1]), std::vector<std::string>{"test.brol"});
    fs::remove_all(folder + "tmp/" + left[1]);
    fs::remove(folder + "tmp/notes.txt");
  }
  fs::current_path(previous);
}

TEST(Gradient, RunsFromTheFirstColourAtTheBottom) {
  float first[3] = {1, 0, 0}, second[3] = {0, 0, 1};
  RawImage g = Gradient(first, second);
  // Bottom row: t = 0, all first colour; top row: t = 511/512.
  EXPECT_EQ(g.pixels[size_t(511) * 512 * 4 + 0], 255);
  EXPECT_EQ(g.pixels[size_t(511) * 512 * 4 + 2], 0);
  EXPECT_EQ(g.pixels[0], int((1 - 511.0 / 512) * 255));
  EXPECT_EQ(g.pixels[2], int(511.0 / 512 * 255));
  EXPECT_EQ(g.pixels[3], 255);
}

TEST(Readers, JsonObjectMeshesByTheirNames) {
  const char* text = R"({"objectId":"00000000DEADBEEF","isOccluder":true,"autoScaleSize":2,
    "light":{"isLightPresent":false},
    "meshes":{"1":{"4294967295":{"meshType":0,"flags":128,"vertices":"0,0,0,1,0,0,1,1,0,","faces":"0,1,2,",
                                  "objFillColor":"0.5,0.5,0.5,1","materialID":3},
                   "0":{"meshType":2,"flags":576,"vertices":"0,0,0,2,0,0,","materialIDPlanar":4,
                        "materialType":7,"origin":"1,0","iAxisPt":"2,0","jAxisPt":"0,4"}},
              "0":{"7":{"meshType":2,"flags":129,"vertices":"0,0,0,","lineWeight":0.5},
                   "abc":{"meshType":2,"flags":1,"vertices":"3,3,3,"},
                   "5":{"meshType":1,"flags":2,"vertices":"0,0,0,1,1,1,","lineWeight":0}}},
    "instance":[{"visID":1},{"visID":2},{"visID":3,"transform":"2,0,0,0,0,2,0,0,0,0,2,0,5,6,7,1,"}]})";
  Json::Value root;
  ASSERT_TRUE(ParseJson(text, root));
  auto o = ReadObjectRecordJson(root, nullptr, nullptr);
  EXPECT_EQ(o->identity, 0xDEADBEEFu);
  EXPECT_EQ(o->GetMeshDataProvider(5), nullptr);  // kind 5 only after kind 0
  IMeshDataProvider* solid = o->GetMeshDataProvider(0);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(o->GetMeshDataProvider(5), solid);
  ASSERT_EQ(o->ordinary.size(), 1u);
  EXPECT_EQ(o->ordinary.begin()->first, 3);
  EXPECT_EQ(o->ordinary[3][0].flags, 128 | 0x400);  // a solid of an auto-scaled object
  // Indexed meshes: "7", "abc" (index 0), "0" in member-name order of groups "0" then "1".
  std::vector<int32_t> indices;
  for (auto& [material, list] : o->indexed)
    for (auto& [index, mesh] : list) indices.push_back(index);
  EXPECT_EQ(indices.size(), 4u);
  fixture::Receiver r;
  fixture::ObjectCopy copy;
  r.current = &copy;
  o->GetMeshDataProvider(2)->ProvideMeshes(&r);
  // Flags 576 are never delivered; flag bit 0 becomes 320 and stays.
  auto flags = [&copy] {
    std::map<int64_t, int32_t> byIndex;
    for (const fixture::MeshCopy& m : copy.meshes) byIndex[m.index] = m.flags;
    return byIndex;
  };
  ASSERT_EQ(copy.meshes.size(), 3u);
  EXPECT_EQ(flags(), (std::map<int64_t, int32_t>{{0, 320}, {5, 2}, {7, 320}}));
  copy.meshes.clear();
  o->GetMeshDataProvider(2)->ProvideMeshes(&r);
  EXPECT_EQ(flags(), (std::map<int64_t, int32_t>{{0, 320}, {5, 2}, {7, 320}}));
  // The planar mesh of material 4 (type 7) got its uvs from the axes.
  SerializedMeshDataBrol* planar = o->indexed[4][0].second;
  // A vertex is three values, and nothing is written beyond them.
  double v[4] = {9, 9, 9, 9};
  planar->GetVertex(1, v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[3], 9);
  planar->GetVertex(7, v);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[3], 9);
  // The first index past the end answers zeros, whatever the storage behind the
  // last element still holds.
  SerializedMeshDataBrol shrunk;
  shrunk.vertices = {{1, 2, 3}, {4, 5, 6}};
  shrunk.normals = {{1, 2, 3}, {4, 5, 6}};
  shrunk.uvs = {{1, 2}, {4, 5}};
  shrunk.vertices.pop_back();
  shrunk.normals.pop_back();
  shrunk.uvs.pop_back();
  double n[3] = {9, 9, 9}, uv[2] = {9, 9};
  EXPECT_EQ(shrunk.GetNormal(0, n)[2], 3);
  shrunk.GetNormal(1, n);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(n[2], 0);
  shrunk.GetVertex(1, n);
  EXPECT_EQ(n[1], 0);
  shrunk.GetUV(1, uv);
  EXPECT_EQ(uv[0], 0);
  EXPECT_EQ(uv[1], 0);
  ASSERT_EQ(planar->uvs.size(), 2u);
  EXPECT_FLOAT_EQ(planar->uvs[1][0], 0.5f);  // (2 - 1) * 2 / 4
  EXPECT_FLOAT_EQ(planar->uvs[1][1], 0.0f);
  ASSERT_EQ(o->instances.size(), 3u);
  EXPECT_EQ(o->instances[2].transform[12], 5);
  EXPECT_EQ(o->instances[0].transform[0], 1);
  EXPECT_NE(o->instances[0].transform, o->instances[1].transform);
}

TEST(Readers, WireframeProviderSkipsMeshesWithoutWeight) {
  auto o = std::make_unique<BrolObjectProvider>(nullptr, nullptr);
  SerializedMeshDataBrol thin, wide;
  thin.meshType = wide.meshType = kMeshWire;
  thin.vertices = wide.vertices = {{0, 0, 0}, {1, 1, 1}};
  wide.lineWeight = 0.5f;
  o->AddMesh(UINT32_MAX, thin);
  o->AddMesh(UINT32_MAX, wide);
  fixture::Receiver r;
  fixture::ObjectCopy all, wires;
  r.current = &all;
  o->GetMeshDataProvider(0)->ProvideMeshes(&r);
  r.current = &wires;
  o->GetMeshDataProvider(1)->ProvideMeshes(&r);
  EXPECT_EQ(all.meshes.size(), 2u);
  ASSERT_EQ(wires.meshes.size(), 1u);
  EXPECT_FLOAT_EQ(wires.meshes[0].lineWeight, 0.5f);
}

TEST(Readers, LightObjectHasNoMeshes) {
  Json::Value root;
  ASSERT_TRUE(ParseJson(R"({"light":{"isLightPresent":true,"type":1,"color":"1,0.5"},"meshes":{"0":{"0":{}}}})", root));
  auto o = ReadObjectRecordJson(root, nullptr, nullptr);
  ASSERT_NE(o->GetLightProvider(), nullptr);
  float c[4];
  o->GetLightProvider()->GetLightColor(c);
  EXPECT_EQ(c[1], 0.5f);
  EXPECT_EQ(c[2], 0.0f);  // a short colour string is padded with zeros
  for (int32_t kind : {0, 1, 2, 5}) EXPECT_EQ(o->GetMeshDataProvider(kind), nullptr);
}

TEST(Readers, TypeErrorsAndCamerasAndMaterials) {
  Json::Value root;
  ASSERT_TRUE(ParseJson(R"({"isOccluder":"yes"})", root));
  EXPECT_THROW(ReadObjectRecordJson(root, nullptr, nullptr), Json::Exception);
  ASSERT_TRUE(ParseJson(R"({"Projection":"perspective","eyeLoc":{"x":0,"y":0,"z":5},"UpVec":{"y":1},
                            "NearFar":{"x":1,"y":3},"LatBounds":{"x":-1,"y":1,"z":-2,"w":2},
                            "ViewportSize":{"z":640.7,"w":1e30}})", root));
  auto camera = ReadCameraJson(root);
  EXPECT_EQ(camera->GetProjectionKind(), 0);
  int32_t size[4];
  camera->GetViewportSize(size);
  EXPECT_EQ(size[2], 640);
  EXPECT_EQ(size[3], 0);  // outside the ints: no value
  double m[16];
  camera->GetViewMatrix(m);
  EXPECT_DOUBLE_EQ(m[0], 1);
  EXPECT_DOUBLE_EQ(m[5], 1);
  EXPECT_DOUBLE_EQ(m[10], 1);
  EXPECT_DOUBLE_EQ(m[14], -5);
  // Looking from (3, 4, 0) at the origin with z up.
  camera->eye[0] = 3, camera->eye[1] = 4, camera->eye[2] = 0;
  camera->up[0] = 0, camera->up[1] = 0, camera->up[2] = 7;
  camera->GetViewMatrix(m);
  const double view[16] = {-0.8, 0, 0.6, 0, 0.6, 0, 0.8, 0, 0, 1, 0, 0, 0, 0, -5, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], view[i], 1e-12) << i;
  camera->GetProjectionMatrix(m);
  EXPECT_DOUBLE_EQ(m[0], 1);
  EXPECT_DOUBLE_EQ(m[5], 0.5);
  EXPECT_DOUBLE_EQ(m[10], -2);
  EXPECT_DOUBLE_EQ(m[11], -1);
  EXPECT_DOUBLE_EQ(m[14], -3);
  // The third matrix of an ordinary camera is the identity.
  camera->GetCameraMatrix(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
  // Two records of one index: the later is kept; index 0 is not kept.
  MaterialMap map;
  ASSERT_TRUE(ParseJson(R"([{"materialID":4,"opacity":0.25},{"materialID":4,"opacity":0.75},{"materialID":0}])", root));
  for (const Json::Value& v : root) ReadMaterialJson(v, "", map);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_FLOAT_EQ(map[4]->opacity, 0.75f);
  SerializedMaterialProvider provider(std::move(map));
  EXPECT_TRUE(provider.SetMaterial(9));
  EXPECT_FLOAT_EQ(provider.GetOpacity(), 1.0f);
  float rgb[3] = {7, 7, 7};
  EXPECT_FALSE(provider.GetColor(rgb));
  EXPECT_EQ(rgb[0], 7) << "the caller's colour is left as it was";
  EXPECT_EQ(rgb[2], 7);
}

// The binary materials reader refuses sizes that do not fit what is there.
TEST(Readers, BinaryMaterialBlocksAreChecked) {
  auto record = [](int32_t width, int32_t height, int32_t size, int32_t bpp, size_t pixels, int32_t colorAt = 28,
                   int32_t maskAt = 0) {
    std::string r;
    auto put = [&r](int32_t v) { r.append(reinterpret_cast<const char*>(&v), 4); };
    put(5);
    for (int i = 0; i < 4; ++i) put(0);
    put(colorAt);
    put(maskAt);
    put(width);
    put(height);
    put(size);
    r += char(bpp);
    r.append(3, '\0');
    r.append(pixels, 'x');
    return r;
  };
  struct Case {
    std::string data;
    bool read, texture;
  } cases[] = {
      {record(2, 2, 16, 4, 16), true, true},
      {record(2, 2, 16, 4, 10), false, false},     // data cut short
      {record(2, 2, 1 << 30, 4, 16), false, false},  // size beyond the stream
      {record(4, 4, 16, 4, 16), true, false},       // rows too short for their pixels
      {record(0, 2, 16, 4, 16), true, false},       // zero width
      {record(2, 2, 16, 4, 16, 4), false, false},   // block inside the header
      {record(2, 2, 16, 4, 16, -100), false, false},
      {record(2, 2, 4, 1, 4, 0, 28), true, false},  // a mask block right after the header
      {record(2, 2, 4, 1, 4, 0, 27), false, false},
  };
  for (const Case& c : cases) {
    std::istringstream stream(c.data);
    MaterialMap map;
    EXPECT_EQ(ReadMaterialBinary(stream, map), c.read);
    EXPECT_EQ(map.count(5) && map[5]->hasColorTexture, c.texture);
  }
}

TEST(Readers, CustomStreamLengthsAreCheckedBeforeAllocating) {
  auto u64 = [](uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
  struct Case {
    std::string data;
    size_t records;
  } cases[] = {
      {u64(1) + "a" + u64(2) + "bc" + u64(0) + u64(0), 2},
      {u64(1) + "a" + u64(uint64_t(1) << 62), 0},
      {u64(~uint64_t(0)), 0},
      {u64(1) + "a" + u64(3) + "bc", 0},
      {u64(1) + "a" + u64(2) + "bc" + "xyz", 1},
  };
  for (const Case& c : cases) {
    std::istringstream stream(c.data);
    fixture::Receiver r;
    EXPECT_EQ(Brol::ReadCustomStreams(stream, &r, -1), 0);
    EXPECT_EQ(r.custom.size(), c.records);
  }
}

// A custom stream that answers a size but no data is written as a record of
// size 0, and the records after it are read as written.
TEST(Writers, ACustomStreamWithoutDataIsWrittenEmpty) {
  struct NoData : fixture::Custom {
    NoData() : Custom("lost", "") {}
    uint64_t GetSize() override { return 40; }
    const void* GetData() override { return nullptr; }
  } none;
  fixture::Custom after("kept", "xyz");
  const std::string file = (fs::temp_directory_path() / "sceneexchange_custom_without_data").string();
  {
    CustomStreamWriter writer(file);
    writer.WriteCustomStream(&none);
    writer.WriteCustomStream(&after);
  }
  std::ifstream stream(file, std::ios::binary);
  fixture::Receiver r;
  EXPECT_EQ(Brol::ReadCustomStreams(stream, &r, -1), 0);
  ASSERT_EQ(r.custom.size(), 2u);
  EXPECT_EQ(r.custom[0], (std::pair<std::string, std::string>("lost", "")));
  EXPECT_EQ(r.custom[1], (std::pair<std::string, std::string>("kept", "xyz")));
  fs::remove(file);
}

TEST(StreamFormat, NumbersAndPackedStrings) {
  EXPECT_EQ(Num(1.23456789), "1.23457");
  EXPECT_EQ(Num(123456.789), "123457");
  EXPECT_EQ(Num(1234567.0), "1.23457e+06");
  EXPECT_EQ(Num(0.0001), "0.0001");
  EXPECT_EQ(Num(0.00001), "1e-05");
  EXPECT_EQ(NumSmall(1e-40), "0");
  EXPECT_EQ(NumSmall(-2e-38), "-2e-38");
  EXPECT_EQ(PointerForm(reinterpret_cast<void*>(uintptr_t(0xABC))), "0000000000000ABC");
  const double m[2] = {1, 0.5};
  EXPECT_EQ(JoinNumbers(m, 2, false), "1,0.5");
  EXPECT_EQ(JoinNumbers(m, 2, true), "1,0.5,");
  EXPECT_EQ(SplitNumberList("1,2,"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(SplitNumberList("").empty());
  EXPECT_EQ(ParseNumberList("1,x,3"), (std::vector<double>{1, 0, 3}));
  EXPECT_TRUE(IsPlainEntryName(".ydscene"));
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/abs"}) EXPECT_FALSE(IsPlainEntryName(bad)) << bad;
}

}  // namespace
