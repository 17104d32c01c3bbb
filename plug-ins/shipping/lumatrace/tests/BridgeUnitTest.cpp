// The render bridge's own parts without a host: the Radiance HDR writer
// against its run-length examples and against stb_image, the host-to-ZMD
// axes, meshes, lights and tree operations of the scene builder, and the
// engine port choice.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <fstream>
#include <functional>
#include <typeinfo>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "InterfaceSlots.h"
#include "Win32Debug.h"
#include "LibraryHooks.h"
#include "ScratchFolder.h"
#include "device/NodeWalker.h"
#include "device/RadianceHDR.h"
#include "device/RenderDevice.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/Layer.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/GeometryTags.h"
#include "tessera/IESLight.h"
#include "tessera/Light.h"
#include "tessera/Material.h"
#include "tessera/RenderData.h"
#include "tessera/View.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"

namespace {

// The corner indices of the first N polygons, each against its row.
template <size_t N>
void ExpectCorners(const Tessera::CPolygon* q, const int32_t (&expected)[N][4]) {
  // N is deduced from the expected table, so q must hold at least that many polygons. The index
  // printed with a mismatch names the polygon.
  for (size_t j = 0; j < N; ++j) {
    EXPECT_EQ(q[j].a, expected[j][0]) << j;
    EXPECT_EQ(q[j].b, expected[j][1]) << j;
    EXPECT_EQ(q[j].c, expected[j][2]) << j;
    EXPECT_EQ(q[j].d, expected[j][3]) << j;
  }
}

using namespace Lumatrace;
using Tessera::Vector;
using Zentrik::ZentrikHostMatrix;

// The folder is made on the first call and shared by the whole program, so two tests that use the
// same name would overwrite each other's file.
std::string Scratch(const std::string& name) {
  static const ScratchFolder folder("lumatrace_unit_");
  return folder.File(name);
}

// A file that does not open gives an empty vector rather than an error, so callers compare the
// size before they look at the bytes.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A parameter as the library answers it: the element's node data first
// (a light's own record), then its container.
Tessera::GeData Param(Tessera::BaseObject* o, int32_t id, int32_t sub = 0) {
  // With sub left at 0 the whole parameter is asked for; another value goes one level deeper, as
  // for a single component of a colour.
  Tessera::GeData value;
  const bool answered = sub ? o->GetParameter(Tessera::ParamPath(Tessera::ParamLevel{id}, Tessera::ParamLevel{sub}), &value)
                            : o->GetParameter(Tessera::ParamPath(id), &value);
  // -1 marks a parameter nobody answered. Without it a missing value could pass for a stored 0,
  // which several checks expect.
  if (!answered) value.SetInt(-1);
  return value;
}
int32_t IntOf(Tessera::BaseObject* o, int32_t id) { return Param(o, id).GetIntValue(); }
double FloatOf(Tessera::BaseObject* o, int32_t id) { return Param(o, id).GetFloat(); }

constexpr double kPi = 3.14159265358979323846;

// Compared byte for byte, so the order of the lines matters as much as their text. The empty line
// closes the header; the line with the image size differs by file and is added by each check.
const char kHeader[] = "#?RADIANCE\nGAMMA=1\nEXPOSURE=1\nSOFTWARE=ZENMOTION\nFORMAT=32-bit_rle_rgbe\n\n";

// A count byte above 128 announces a run of count less 128 equal bytes; 128 or less announces that
// many literal bytes. So 133, 3 is five threes. A leading pair becomes a run when it fills the
// whole stretch before the next long run or the end, as in 5, 5, 7, 7, 7, 7; in 1, 1, 2, 3, 3 and
// so on it joins the literals.
TEST(RadianceHDR, PlanesCodeAsTheirRunLengthExamples) {
  struct Case {
    std::vector<uint8_t> plane, coded;
  } cases[] = {
      {{1, 1, 2, 3, 3, 3, 3, 3}, {3, 1, 1, 2, 133, 3}},
      {{5, 5, 7, 7, 7, 7}, {130, 5, 132, 7}},
      {{4, 4}, {130, 4}},
      {{1, 2, 3}, {3, 1, 2, 3}},
      {{1, 2, 2, 2, 2, 3}, {1, 1, 132, 2, 1, 3}},
      {{9, 9, 9, 9, 9, 9, 9, 9}, {136, 9}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EncodePlaneRLE(c.plane.data(), int32_t(c.plane.size()), out);
    EXPECT_EQ(out, c.coded) << "plane of " << c.plane.size();
  }
  // Runs stop at 127 and literals at 128 bytes.
  std::vector<uint8_t> same(300, 7), out;
  // 300 equal bytes split into 127 + 127 + 46. A full run has the count byte 128 + 127 = 255, the
  // largest a byte can hold, which is why a run stops there.
  EncodePlaneRLE(same.data(), 300, out);
  EXPECT_EQ(out, (std::vector<uint8_t>{255, 7, 255, 7, 128 + 46, 7}));
  std::vector<uint8_t> rising(130), coded;
  // Neighbouring bytes all differ, so no run can form and the whole plane must come out as
  // literals.
  for (int i = 0; i < 130; ++i) rising[i] = uint8_t(i);
  EncodePlaneRLE(rising.data(), 130, coded);
  // 130 literals take 1 + 128 + 1 + 2 = 132 bytes, so the second count byte sits at index 129. The
  // size is asserted first because the next lines index into the result.
  ASSERT_EQ(coded.size(), 132u);
  EXPECT_EQ(coded[0], 128);
  EXPECT_EQ(coded[129], 2);
}

// The largest component fixes one exponent for the whole pixel, stored with 128 added, and brings
// itself into 128 to 255. For 3, 1.5, 0.75 the largest is 0.75 x 2^2, so the exponent byte is 130
// and the scale is 64: 192, 96, 48.
TEST(RadianceHDR, PixelsBecomeSharedExponentBytes) {
  EXPECT_EQ(FloatToRGBE(1, 1, 1), (std::array<uint8_t, 4>{128, 128, 128, 129}));
  EXPECT_EQ(FloatToRGBE(0, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  // Without a positive component there is no exponent to take, and the pixel is plain black.
  EXPECT_EQ(FloatToRGBE(-1, -2, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(FloatToRGBE(0.5, 0.25, 0), (std::array<uint8_t, 4>{128, 64, 0, 128}));
  EXPECT_EQ(FloatToRGBE(3, 1.5, 0.75), (std::array<uint8_t, 4>{192, 96, 48, 130}));
  // The flat form keeps negative components: truncated toward zero, then
  // their low eight bits (-64 and -0.5 x 128 = -64, -0.3 x 128 = -38.4).
  EXPECT_EQ(FloatToRGBE(1, -0.5, -0.3), (std::array<uint8_t, 4>{128, 192, 218, 129}));
}

// The scanline form holds the width in two bytes whose top bit must stay clear, so it ends at
// 32767. Width 1 and width 32768 therefore both come out flat, with four bytes for each pixel, and
// width 8 comes out coded.
TEST(RadianceHDR, FilesAreFlatOrRunLengthCodedByWidth) {
  const float one[3] = {1, 1, 1};
  const std::string tiny = Scratch("tiny.hdr");
  ASSERT_EQ(WriteRadianceHDR(Tessera::FilePath(tiny.c_str()), one, 1, 1), 0);
  const std::string header1 = std::string(kHeader) + "-Y 1 +X 1\n";
  std::vector<uint8_t> bytes = ReadAll(tiny);
  // One flat pixel is exactly four bytes after the header, with no scanline marker in front.
  ASSERT_EQ(bytes.size(), header1.size() + 4);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(header1.size())), header1);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{128, 128, 128, 129}));

  // Eight equal pixels: the scanline start, then each plane as one run.
  std::vector<float> row(8 * 3, 1.0f);
  const std::string eight = Scratch("eight.hdr");
  ASSERT_EQ(WriteRadianceHDR(Tessera::FilePath(eight.c_str()), row.data(), 8, 1), 0);
  bytes = ReadAll(eight);
  const std::string header8 = std::string(kHeader) + "-Y 1 +X 8\n";
  // Four marker bytes, then four planes of two bytes each.
  ASSERT_EQ(bytes.size(), header8.size() + 4 + 8);
  // 2, 2 opens a coded scanline and 0, 8 is its width, high byte first. Red, green, blue and
  // exponent follow as separate planes, each a single run of eight: 128 + 8 = 136.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(header8.size()), bytes.end()),
            (std::vector<uint8_t>{2, 2, 0, 8, 136, 128, 136, 128, 136, 128, 136, 129}));

  // In the scanline form tiny positive values are black, not a tiny colour.
  std::vector<float> dim(8 * 3, 1e-11f);
  const std::string dark = Scratch("dim.hdr");
  ASSERT_EQ(WriteRadianceHDR(Tessera::FilePath(dark.c_str()), dim.data(), 8, 1), 0);
  bytes = ReadAll(dark);
  // The exponent plane is zero as well, so a reader sees true black.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(header8.size()), bytes.end()),
            (std::vector<uint8_t>{2, 2, 0, 8, 136, 0, 136, 0, 136, 0, 136, 0}));
  EXPECT_NE(FloatToRGBE(1e-11, 1e-11, 1e-11)[3], 0);  // the flat form keeps them

  // Wider than a scanline can say: flat again.
  std::vector<float> wide(32768 * 3, 0.5f);
  const std::string flat = Scratch("wide.hdr");
  ASSERT_EQ(WriteRadianceHDR(Tessera::FilePath(flat.c_str()), wide.data(), 32768, 1), 0);
  // Flat means no markers and no runs, although the pixels are equal: 32768 x 4 = 131072 bytes
  // after the header.
  EXPECT_EQ(ReadAll(flat).size(), std::string(kHeader).size() + std::string("-Y 1 +X 32768\n").size() + 32768 * 4);

  // A folder that does not exist does not open.
  EXPECT_EQ(WriteRadianceHDR(Tessera::FilePath("/nonexistent-folder/x.hdr"), one, 1, 1), -1);
}

TEST(RadianceHDR, StbImageReadsWhatWasWrittenWithinRGBEPrecision) {
  // A width of 37 takes the scanline form. The first ten columns of each row are equal and code as
  // runs, the rest rise and code mostly as literals, so both paths meet the outside reader.
  const int W = 37, H = 5;
  std::vector<float> px(size_t(W) * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) px[(size_t(y) * W + x) * 3 + c] = (x < 10 ? 0.25f : float(x * (c + 1)) / 7.0f) + y;
  px[0] = -3;  // negative: black in the scanline form
  const std::string path = Scratch("gradient.hdr");
  ASSERT_EQ(WriteRadianceHDR(Tessera::FilePath(path.c_str()), px.data(), W, H), 0);
  int w = 0, h = 0, n = 0;
  // Asking for three components gives floats in the same layout as px, so the two arrays compare
  // index by index.
  float* back = stbi_loadf(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(back, nullptr) << stbi_failure_reason();
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);
  // Starts at 1 because value 0 was made negative above and is checked on its own after the loop.
  for (size_t i = 1; i < px.size(); ++i) {
    // Rounds down to the pixel's first component: value 7 belongs to the pixel that starts at 6.
    const size_t p = i / 3 * 3;
    // The three components share one exponent, so a small one is as coarse as the largest. One
    // mantissa step is at most the largest divided by 128, which makes that the tolerance even for
    // a component near zero.
    const float largest = std::max({px[p], px[p + 1], px[p + 2]});
    EXPECT_NEAR(back[i], px[i], largest / 128 + 1e-6) << "value " << i;
  }
  EXPECT_EQ(back[0], 0.0f);
  // The buffer was allocated by the reader and goes back through its own release call.
  stbi_image_free(back);
}

// ---- the scene builder ----

class BoxMesh : public Zentrik::IZentrikMeshProvider {
 public:
  // A unit square at height 2 as two triangles, and its normals up.
  int32_t GetPointCount() override { return 4; }
  // Each polygon has four corners in the corner list, triangles too, so two polygons mean eight
  // corner indices.
  int32_t GetPolygonCount() override { return 2; }
  // Normals are counted by corner, not by point: 2 polygons x 4 corners = 8. A lower count stands
  // for a host without usable normals.
  int32_t GetNormalCount() override { return normals; }
  // No parts and no UVs, so this mesh asks nothing of the material and UV steps.
  int32_t GetPartCount() override { return 0; }
  int32_t GetUVCount() override { return 0; }
  void GetPoint(double out[3], int32_t i) override {
    static const double p[4][3] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}};
    for (int c = 0; c < 3; ++c) out[c] = p[i][c];
  }
  int32_t GetCornerIndex(int32_t corner) override {
    // Two triangles written as quads with the last corner repeated: (0, 1, 2, 2) and (0, 2, 3, 3).
    static const int32_t c[8] = {0, 1, 2, 2, 0, 2, 3, 3};
    // An index past the list answers 99, which is no point of this mesh, so reading too many
    // corners would show in the polygons.
    return corner < 8 ? c[corner] : 99;
  }
  // The same normal for each index, straight up in host axes.
  void GetNormal(double out[3], int32_t) override { out[0] = 0, out[1] = 0, out[2] = 1; }
  bool GetSmooth() override { return smooth; }
  // Open to the tests, which lower the count or set the flag below before they hand the mesh over.
  int32_t normals = 8;
  bool smooth = false;
};

bool Near(const Vector& a, const Vector& b) {
  // An absolute tolerance, fit for the small coordinates used here.
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// A scene's element: its operations in their slots after the destructor.
TEST(RenderDeviceScenes, SceneElementsKeepTheirSlotOrder) {
  using E = SceneMapElt;
  // The elements are called by position in their virtual table, so an operation put in the middle
  // would silently shift those after it. The destructor comes first, which is why this count
  // starts at 1.
  ExpectSlots({{SlotOf(&E::LoadAndRender), 1},
               {SlotOf(&E::SetDocument), 2},
               {SlotOf(&E::Cancel), 3},
               {SlotOf(&E::GetStatus), 4},
               {SlotOf(&E::IsLoadedAndIdle), 5},
               {SlotOf(&E::IsCompleteAndIdle), 6},
               {SlotOf(&E::SetComplete), 7},
               {SlotOf(&E::UpdateObjects), 8},
               {SlotOf(&E::FreeScene), 9},
               {SlotOf(&E::GetImage), 10},
               {SlotOf(&E::GetElapsedTime), 11}});
}

// The builder's operations sit in the slots the host calls them by.
TEST(SceneBuilder, TheInterfaceKeepsItsSlotOrder) {
  using B = Zentrik::IZentrikSceneBuilder;
  // The list runs without a gap from 3 to 80. An operation added, dropped or moved inside it
  // shifts its followers and fails here, before a host calls the wrong one.
  ExpectSlotOrder<B>({
      {SlotOf(&B::CreateDocument), 3},
      {SlotOf(&B::FreeDocument), 4},
      {SlotOf(&B::SetDocumentClipping), 5},
      {SlotOf(&B::SaveDocument), 6},
      {SlotOf(&B::LoadDocument), 7},
      {SlotOf(&B::GetFirstObject), 8},
      {SlotOf(&B::CreateNullObject), 9},
      {SlotOf(&B::CreateLayer), 10},
      {SlotOf(&B::CreateColoredLayer), 11},
      {SlotOf(&B::CreatePolygonObject), 12},
      {SlotOf(&B::SetNormalTagsEnabled), 13},
      {SlotOf(&B::CreateSketchPolygonObject), 14},
      {SlotOf(&B::CreateSplineObject), 15},
      {SlotOf(&B::CreateInstanceObject), 16},
      {SlotOf(&B::SetObjectName), 17},
      {SlotOf(&B::SetObjectLayer), 18},
      {SlotOf(&B::GetObjectLayer), 19},
      {SlotOf(&B::SetTransform), 20},
      {SlotOf(&B::GetTransform), 21},
      {SlotOf(&B::ApplyTransform), 22},
      {SlotOf(&B::SetTransformFlag), 23},
      {SlotOf(&B::SetCompositing), 24},
      {SlotOf(&B::SetTreeCompositingFlag), 25},
      {SlotOf(&B::SetSmoothing), 26},
      {SlotOf(&B::SetObjectVisibility), 27},
      {SlotOf(&B::InsertObject), 28},
      {SlotOf(&B::InsertObjectUnder), 29},
      {SlotOf(&B::InsertMaterial), 30},
      {SlotOf(&B::RemoveObject), 31},
      {SlotOf(&B::GetFirstChild), 32},
      {SlotOf(&B::GetChild), 33},
      {SlotOf(&B::CollapseSingleChild), 34},
      {SlotOf(&B::CloneObject), 35},
      {SlotOf(&B::FreeObject), 36},
      {SlotOf(&B::CreateCameraWithLens), 37},
      {SlotOf(&B::CreateCamera), 38},
      {SlotOf(&B::ApplyRenderSettings), 39},
      {SlotOf(&B::CreateSimpleLight), 40},
      {SlotOf(&B::CreateDistantLight), 41},
      {SlotOf(&B::CreatePointLight), 42},
      {SlotOf(&B::CreateConeLight), 43},
      {SlotOf(&B::CreateIESLight), 44},
      {SlotOf(&B::CreateObjectAreaLight), 45},
      {SlotOf(&B::CreateObjectAreaLightPlain), 46},
      {SlotOf(&B::ReadIESFile), 47},
      {SlotOf(&B::WriteHDRImage), 48},
      {SlotOf(&B::ApplyRenderOutput), 49},
      {SlotOf(&B::ShowExportDialog), 50},
      {SlotOf(&B::SetExportNodeA), 51},
      {SlotOf(&B::SetExportNodeB), 52},
      {SlotOf(&B::SetExportNodeC), 53},
      {SlotOf(&B::SetExportNodeD), 54},
      {SlotOf(&B::SetExportNodeE), 55},
      {SlotOf(&B::SetExportNodeF), 56},
      {SlotOf(&B::SetNameA), 57},
      {SlotOf(&B::GetNameA), 58},
      {SlotOf(&B::SetNameB), 59},
      {SlotOf(&B::GetNameB), 60},
      {SlotOf(&B::SetNameC), 61},
      {SlotOf(&B::GetNameC), 62},
      {SlotOf(&B::ClearNameMapA), 63},
      {SlotOf(&B::ClearNameMapB), 64},
      {SlotOf(&B::ClearNameMapC), 65},
      {SlotOf(&B::CollapseNullGroups), 66},
      {SlotOf(&B::SetTextureExportFlag), 67},
      {SlotOf(&B::LoadPresetLibrary), 68},
      {SlotOf(&B::GetPresetCount), 69},
      {SlotOf(&B::GetPresetName), 70},
      {SlotOf(&B::ApplyPresetToHostRecord), 71},
      {SlotOf(&B::CreateSketchMaterial), 72},
      {SlotOf(&B::ApplySketchStyle), 73},
      {SlotOf(&B::IsSceneBuilderReady), 74},
      {SlotOf(&B::GetSketchImage), 75},
      {SlotOf(&B::CreateAuxiliaryObject), 76},
      {SlotOf(&B::CreateTriangleMeshes), 77},
      {SlotOf(&B::SetObjectMatrix), 78},
      {SlotOf(&B::WriteNodeToFile), 79},
      {SlotOf(&B::SetTriangleUVs), 80},
  });
}

TEST(SceneBuilder, HostAxesBecomeLibraryAxes) {
  const double v[3] = {1, 2, 3};
  // The second and third components trade places and the first stays.
  EXPECT_TRUE(Near(HostToLibrary(v), Vector(1, 3, 2)));
  // The k axis is not set below; it keeps its default, (0, 0, 1).
  ZentrikHostMatrix m;
  m.i[0] = 0, m.i[1] = 1, m.i[2] = 0;   // i = +y
  m.j[0] = -1, m.j[1] = 0, m.j[2] = 0;  // j = -x
  m.offset[0] = 10, m.offset[1] = 20, m.offset[2] = 30;
  // A quarter turn is used because with the identity a mix-up of the j and k axes would not show.
  // The axis i = (0, 1, 0) must come out as (0, 0, 1) in v1, and j must land in v3.
  const Tessera::Matrix lib = ConvertHostMatrixToLibrary(m);
  EXPECT_TRUE(Near(lib.off, Vector(10, 30, 20)));
  EXPECT_TRUE(Near(lib.v1, Vector(0, 0, 1)));   // i
  EXPECT_TRUE(Near(lib.v2, Vector(0, 1, 0)));   // k = (0, 0, 1)
  EXPECT_TRUE(Near(lib.v3, Vector(-1, 0, 0)));  // j
  const ZentrikHostMatrix back = ConvertLibraryMatrixToHost(lib);
  for (int c = 0; c < 3; ++c) {
    // Exact equality is right here: the conversions move numbers about and never calculate with
    // them.
    EXPECT_EQ(back.i[c], m.i[c]);
    EXPECT_EQ(back.j[c], m.j[c]);
    EXPECT_EQ(back.k[c], m.k[c]);
    EXPECT_EQ(back.offset[c], m.offset[c]);
  }
}

TEST(SceneBuilder, TransformsRoundTripAndApplyTheHostMatrix) {
  // A null callback block is enough for what these tests ask of the builder.
  CZentrikSceneBuilder builder(nullptr);
  ZentrikHostMatrix scene, host, outScene, outHost;
  // Only the scene matrix is moved. The host matrix keeps its default, so the two cannot be
  // mistaken for each other in what comes back.
  scene.offset[0] = 10, scene.offset[1] = 20, scene.offset[2] = 30;
  ASSERT_EQ(builder.SetTransform(scene, host), 0);
  ASSERT_EQ(builder.GetTransform(outScene, outHost), 0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(outScene.offset[c], scene.offset[c]);
    EXPECT_EQ(outHost.offset[c], 0);
  }
  Tessera::BaseObject* node = builder.CreateNullObject();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(builder.ApplyTransform(node), 0);
  // The node gets the host matrix, which is the identity here. Had the scene matrix been applied,
  // the offset would read (10, 30, 20).
  EXPECT_TRUE(Near(node->GetLocalMatrix().off, Vector(0, 0, 0)));
  EXPECT_TRUE(Near(node->GetLocalMatrix().v2, Vector(0, 1, 0)));
  // 100 is the answer for a missing node.
  EXPECT_EQ(builder.ApplyTransform(nullptr), 100);
  // The node was never put into a document, so it is still the test's own to free.
  builder.FreeObject(node);
}

TEST(SceneBuilder, MeshesLandInLibraryAxesWithNegatedNormals) {
  CZentrikSceneBuilder builder(nullptr);
  ZentrikHostMatrix scene, host;
  host.offset[0] = 100, host.offset[1] = 200, host.offset[2] = 0;  // moves every point
  // The matrices must be set before the mesh is made, because the points are transformed while the
  // object is being built.
  builder.SetTransform(scene, host);
  BoxMesh mesh;
  Tessera::BaseObject* object = builder.CreatePolygonObject(&mesh);
  auto* poly = Tessera::PolygonObject::ToPolygonObject(object);
  ASSERT_NE(poly, nullptr);
  ASSERT_EQ(poly->GetPointCount(), 4);
  ASSERT_EQ(poly->GetPolygonCount(), 2);
  const Vector* p = poly->GetPoints();
  // host (1, 1, 2) + (100, 200, 0) = (101, 201, 2) -> (101, 2, 201)
  EXPECT_TRUE(Near(p[0], Vector(100, 2, 200)));
  // The exchange comes after the host offset: point 0 is (0, 0, 2) + (100, 200, 0) = (100, 200,
  // 2), which becomes (100, 2, 200). In the other order the offset would land on the wrong axes.
  EXPECT_TRUE(Near(p[2], Vector(101, 2, 201)));
  EXPECT_TRUE(Near(p[3], Vector(100, 2, 201)));
  const Tessera::CPolygon* q = poly->GetPolygons();
  // The host's corner order is kept, but exchanging two axes mirrors space, so the face now looks
  // the other way. The first triangle faced up in the host; in library axes its edges (1, 0, 0)
  // and (0, 0, 1) give the face normal (0, -1, 0). The negated normals agree with that.
  EXPECT_EQ(q[1].a, 0);
  EXPECT_EQ(q[1].b, 2);
  EXPECT_EQ(q[1].c, 3);
  EXPECT_EQ(q[1].d, 3);
  auto* tag = dynamic_cast<Tessera::NormalTag*>(poly->FindTag(Tessera::GeometryTagIds::kNormal));
  ASSERT_NE(tag, nullptr);
  // Eight corner normals make two entries of four, one for each polygon.
  ASSERT_EQ(tag->GetEntryCount(), 2);
  Tessera::NormalCorners corners;
  Tessera::NormalTag::GetEntry(tag->GetEntries(), 1, &corners);
  // Host up (0, 0, 1) is library (0, 1, 0), negated.
  EXPECT_NEAR(corners.a.y, -1, 1e-4);
  EXPECT_NEAR(corners.d.y, -1, 1e-4);
  EXPECT_NEAR(corners.a.x, 0, 1e-4);
  builder.FreeObject(object);

  // No normal tag when disabled or when fewer than four normals come.
  builder.SetNormalTagsEnabled(false);
  // The same mesh still has its normals; the builder's switch alone leaves the tag out.
  object = builder.CreatePolygonObject(&mesh);
  EXPECT_EQ(object->FindTag(Tessera::GeometryTagIds::kNormal), nullptr);
  builder.FreeObject(object);
  // The switch is turned back on so that the next case can fail for one reason only, the count of
  // three.
  builder.SetNormalTagsEnabled(true);
  mesh.normals = 3;
  object = builder.CreatePolygonObject(&mesh);
  EXPECT_EQ(object->FindTag(Tessera::GeometryTagIds::kNormal), nullptr);
  builder.FreeObject(object);
  // A missing provider gives no object at all.
  EXPECT_EQ(builder.CreatePolygonObject(nullptr), nullptr);
}

// A corner index the host gives outside the points, above or below, becomes
// corner 0 rather than a polygon the engine would read past the points with.
// The normal tag is as long as the normals the provider counts.
TEST(SceneBuilder, CornersOutsideThePointsBecomeTheFirstPoint) {
  CZentrikSceneBuilder builder(nullptr);
  struct Stray : BoxMesh {
    int32_t GetCornerIndex(int32_t corner) override {
      // Index 4 is one past the last point and -1 is just below the first, the two nearest wrong
      // values; 99 and -7 lie further out. Polygon 0 reads (0, 4, 2, -1) and becomes (0, 0, 2, 0).
      static const int32_t c[8] = {0, 4, 2, -1, 3, 1, 99, -7};
      return c[corner];
    }
  } mesh;
  // Twelve normals fill three entries although the mesh has two polygons, which separates the
  // tag's length from the polygon count.
  mesh.normals = 12;
  Tessera::BaseObject* object = builder.CreatePolygonObject(&mesh);
  auto* poly = Tessera::PolygonObject::ToPolygonObject(object);
  ASSERT_NE(poly, nullptr);
  const Tessera::CPolygon* q = poly->GetPolygons();
  const int32_t expected[2][4] = {{0, 0, 2, 0}, {3, 1, 0, 0}};
  ExpectCorners(q, expected);
  auto* tag = dynamic_cast<Tessera::NormalTag*>(poly->FindTag(Tessera::GeometryTagIds::kNormal));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->GetEntryCount(), 3);
  builder.FreeObject(object);
}

TEST(SceneBuilder, MeshesSmoothByTheirNormalsOrTheHostsWord) {
  CZentrikSceneBuilder builder(nullptr);
  struct Case {
    int32_t normals;
    bool smooth, phong;
  };
  // Full normals bring the smoothing tag by themselves. With three normals there is none, unless
  // the host's own smooth flag asks for it.
  for (Case c : {Case{8, false, true}, Case{3, false, false}, Case{3, true, true}}) {
    BoxMesh mesh;
    mesh.normals = c.normals;
    mesh.smooth = c.smooth;
    Tessera::BaseObject* object = builder.CreatePolygonObject(&mesh);
    ASSERT_NE(object, nullptr);
    Tessera::BaseTag* phong = object->FindTag(5612);
    EXPECT_EQ(phong != nullptr, c.phong) << c.normals << " " << c.smooth;
    // The angle is checked only where the host's flag asked for smoothing.
    if (phong && c.smooth) {
      EXPECT_EQ(phong->GetDataContainer()->GetInt32(1001, 0), 1);
      // 25 degrees in radians.
      EXPECT_EQ(phong->GetDataContainer()->GetFloat(1002, 0), 0.4363323129985824);
    }
    builder.FreeObject(object);
  }
  // The sketch variant: a sketch tag linking the sketch material.
  BoxMesh mesh;
  // A null object stands in for the material: the link accepts any list node, and only the pointer
  // is compared.
  Tessera::BaseObject* sketchMaterial = builder.CreateNullObject();
  Tessera::BaseObject* sketched = builder.CreateSketchPolygonObject(&mesh, sketchMaterial, true);
  ASSERT_NE(sketched, nullptr);
  Tessera::BaseTag* sketch = sketched->FindTag(1011012);
  ASSERT_NE(sketch, nullptr);
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(10008, 0), 1);
  EXPECT_EQ(sketch->GetDataContainer()->GetInt32(10081, 0), 1);
  EXPECT_EQ(sketch->GetDataContainer()->GetLinkTarget(10054), sketchMaterial);
  // The object holding the link is freed before the node it points to.
  builder.FreeObject(sketched);
  Tessera::BaseObject* plain = builder.CreateSketchPolygonObject(&mesh, nullptr, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->FindTag(1011012), nullptr);
  builder.FreeObject(plain);
  builder.FreeObject(sketchMaterial);
}

// Two open segments: a host L (three points) and a host segment up (two).
struct LSpline : Zentrik::IZentrikSplineProvider {
  int32_t GetSegmentCount() override { return 2; }
  int32_t GetPointCount() override { return points; }
  // The segment counts 3 + 2 add up to the five points below, which are stored one segment after
  // the other.
  int32_t GetSegmentPointCount(int32_t segment) override { return segment == 0 ? 3 : 2; }
  void GetPoint(double out[3], int32_t index) override {
    static const double p[5][3] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 0, 0}, {0, 0, 5}};
    for (int c = 0; c < 3; ++c) out[c] = p[index][c];
  }
  // Set to 0 by the test to make a spline without points.
  int32_t points = 5;
};

TEST(SceneBuilder, SplinesLandInLibraryAxesWithTheirSegments) {
  CZentrikSceneBuilder builder(nullptr);
  ZentrikHostMatrix scene, host;
  // Three different offsets, so that an exchanged axis cannot go unnoticed.
  host.offset[0] = 1, host.offset[1] = 2, host.offset[2] = 3;
  builder.SetTransform(scene, host);
  LSpline provider;
  Tessera::BaseObject* object = builder.CreateSplineObject(&provider);
  auto* spline = dynamic_cast<Tessera::SplineObject*>(object);
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->GetType(), 5101);
  ASSERT_EQ(spline->GetPointCount(), 5);
  const Vector* p = spline->GetPoints();
  // host (10, 20, 0) + (1, 2, 3) = (11, 22, 3) -> library (11, 3, 22)
  EXPECT_TRUE(Near(p[2], Vector(11, 3, 22)));
  // (0, 0, 5) + (1, 2, 3) = (1, 2, 8) in the host, which is (1, 8, 2) in the library.
  EXPECT_TRUE(Near(p[4], Vector(1, 8, 2)));  // up in the host is library y
  ASSERT_EQ(spline->GetSegmentCount(), 2);
  EXPECT_EQ(spline->GetSegments()[0].count, 3);
  EXPECT_EQ(spline->GetSegments()[1].count, 2);
  EXPECT_FALSE(spline->GetSegments()[0].closed);
  // The default of -1 tells a 0 that was written from one that is absent.
  EXPECT_EQ(spline->GetDataContainer()->GetInt32(1002, -1), 0);
  builder.FreeObject(object);
  // A provider that is there but has no points gives null, just like a missing one.
  provider.points = 0;
  EXPECT_EQ(builder.CreateSplineObject(&provider), nullptr);
  EXPECT_EQ(builder.CreateSplineObject(nullptr), nullptr);
}

TEST(SceneBuilder, InstancesTagsAndVisibility) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseObject* source = builder.CreateNullObject();
  Tessera::BaseObject* instance = builder.CreateInstanceObject(source, true);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetType(), 5126);
  // The instance points at its source through a link and holds no copy of it.
  EXPECT_EQ(instance->GetDataContainer()->GetLinkTarget(1001), source);
  EXPECT_EQ(instance->GetDataContainer()->GetInt32(1002, 0), 1);

  // Smoothing: an existing phong tag is reused; 30 degrees in radians.
  EXPECT_EQ(builder.SetSmoothing(source, true, 30.0f, false), 0);
  EXPECT_EQ(builder.SetSmoothing(source, true, 30.0f, true), 0);
  Tessera::BaseTag* phong = source->FindTag(5612);
  ASSERT_NE(phong, nullptr);
  // Asks for a second smoothing tag on the node, which must not exist.
  EXPECT_EQ(source->FindTag(5612, 1), nullptr);
  EXPECT_EQ(phong->GetDataContainer()->GetFloat(1002, 0), 0.5235987755982988);
  // The later call's flag has replaced the earlier one.
  EXPECT_EQ(phong->GetDataContainer()->GetInt32(1003, 0), 1);
  EXPECT_EQ(builder.SetSmoothing(nullptr, true, 30.0f, true), 100);

  EXPECT_EQ(builder.SetObjectVisibility(source, true, false), 0);
  // The arguments true, false come out as 0 under 901 and 1 under 902. The default -1 would show a
  // value that was never written.
  EXPECT_EQ(source->GetDataContainer()->GetInt32(901, -1), 0);
  EXPECT_EQ(source->GetDataContainer()->GetInt32(902, -1), 1);
  EXPECT_EQ(builder.SetObjectVisibility(nullptr, true, true), 100);

  // Compositing tags, then their flag over a tree: the child's tag too.
  EXPECT_EQ(builder.SetCompositing(source, true, false, true, false, true), 0);
  Tessera::BaseTag* comp = source->FindTag(5637);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1017, -1), 1);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1126, -1), 0);
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1142, -1), 1);
  Tessera::BaseObject* child = builder.CreateAuxiliaryObject(true);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetType(), 1010865);
  // The stored mode is 3 with compositing and 2 without, and only the first brings a compositing
  // tag.
  EXPECT_EQ(child->GetDataContainer()->GetInt32(1000, 0), 3);
  ASSERT_NE(child->FindTag(5637), nullptr);
  EXPECT_EQ(child->FindTag(5637)->GetDataContainer()->GetInt32(1017, 0), 1);
  // Hung below the source directly, so that the tree call has a second level to reach.
  Tessera::GeListNode::InsertAsLastChild(child, source);
  EXPECT_EQ(builder.SetTreeCompositingFlag(source, true), 0);
  // Read through the tag pointer taken earlier, so this also shows that the tree call changes the
  // existing tag.
  EXPECT_EQ(comp->GetDataContainer()->GetInt32(1002, 0), 1);
  EXPECT_EQ(child->FindTag(5637)->GetDataContainer()->GetInt32(1002, 0), 1);
  EXPECT_EQ(builder.SetCompositing(nullptr, true, true, true, true, true), 100);
  Tessera::BaseObject* plain = builder.CreateAuxiliaryObject(false);
  EXPECT_EQ(plain->GetDataContainer()->GetInt32(1000, 0), 2);
  EXPECT_EQ(plain->FindTag(5637), nullptr);
  builder.FreeObject(plain);
  // The instance goes before the source it links to. The source takes its child along, so the
  // child is not freed by itself.
  builder.FreeObject(instance);
  builder.FreeObject(source);
}

// Two triangles of a unit square in the library's x-z plane, normals up.
Zentrik::ZentrikTriangleMesh Square(size_t uvSets) {
  Zentrik::ZentrikTriangleMesh m;
  // Already in library axes, unlike the host meshes above, so the points must arrive unchanged.
  m.points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  m.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  // The two triangles share the diagonal from point 0 to point 2 and run the same way round.
  m.triangles = {{0, 1, 2}, {0, 2, 3}};
  // One UV for each point, and the same values in each set.
  for (size_t s = 0; s < uvSets; ++s) m.uvSets.push_back({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  return m;
}

TEST(SceneBuilder, TriangleMeshesFollowFlipBitZeroAndOrientTheirNormals) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseObject* parent = builder.CreateNullObject();
  struct Case {
    size_t uvSets;
    std::vector<bool> flips;
    bool flipped;
  };
  // A list without an entry counts as not flipped, and for a single mesh the first flag decides,
  // whatever follows it. The number of UV sets has no say in it.
  for (Case c : {Case{1, {true}, true}, Case{1, {false}, false}, Case{2, {false, true}, false}, Case{0, {true}, true},
                 Case{1, {}, false}}) {
    ASSERT_EQ(builder.CreateTriangleMeshes(parent, {Square(c.uvSets)}, c.flips), 0);
    // Each round adds its mesh to the same parent, so the newest one is the last sibling.
    Tessera::BaseObject* last = parent->GetDown();
    while (last->GetNext()) last = last->GetNext();
    auto* poly = Tessera::PolygonObject::ToPolygonObject(last);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->GetPolygonCount(), 2);
    // The second triangle, (0, 2, 3), is the one looked at, since its corner order reads clearly
    // both ways.
    const Tessera::CPolygon q = poly->GetPolygons()[1];
    if (c.flipped) {
      EXPECT_EQ(q.a, 0);
      EXPECT_EQ(q.b, 2);
      EXPECT_EQ(q.c, 3);
      EXPECT_EQ(q.d, 3);
    } else {
      // Without the flip the triangle is written backwards as 3, 2, 0, and the last corner is
      // repeated to fill the quad.
      EXPECT_EQ(q.a, 3);
      EXPECT_EQ(q.b, 2);
      EXPECT_EQ(q.c, 0);
      EXPECT_EQ(q.d, 0);
    }
    // Turning a face changes its corner order and leaves the points alone.
    EXPECT_TRUE(Near(poly->GetPoints()[2], Vector(1, 0, 1)));
    EXPECT_NE(poly->FindTag(5612), nullptr);
    // (0, 2, 3) as given faces down (-y): the negated
    // normal (0, -1, 0) agrees and is stored; turned the other way the face
    // points up and the normal is stored as it came.
    auto* tag = dynamic_cast<Tessera::NormalTag*>(poly->FindTag(Tessera::GeometryTagIds::kNormal));
    ASSERT_NE(tag, nullptr);
    Tessera::NormalCorners n;
    Tessera::NormalTag::GetEntry(tag->GetEntries(), 1, &n);
    EXPECT_NEAR(n.a.y, c.flipped ? -1.0 : 1.0, 1e-4) << c.uvSets;
  }
  // The switch for normal tags holds for triangle meshes as well as for host meshes.
  builder.SetNormalTagsEnabled(false);
  ASSERT_EQ(builder.CreateTriangleMeshes(parent, {Square(1)}, {true}), 0);
  Tessera::BaseObject* last = parent->GetDown();
  while (last->GetNext()) last = last->GetNext();
  EXPECT_EQ(last->FindTag(Tessera::GeometryTagIds::kNormal), nullptr);
  // Frees the meshes of all rounds together, as they are the parent's children.
  builder.FreeObject(parent);
  // Without a parent the mesh has no owner: it is made and freed again (the
  // address checker sees no leak), and the call answers as usual.
  EXPECT_EQ(builder.CreateTriangleMeshes(nullptr, {Square(1)}, {true}), 0);
}

// A triangle with an index outside the points is written as corner 0 four
// times; one whose indices lie outside the normals keeps empty normals. The
// triangles within both lists are written as usual.
TEST(SceneBuilder, TrianglesOutsideTheirListsAreNotReadPast) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseObject* parent = builder.CreateNullObject();
  Zentrik::ZentrikTriangleMesh mesh = Square(1);
  // Makes 4 a valid point index while the normals still end at 3, so the two lists can be
  // overstepped separately.
  mesh.points.push_back({5, 0, 5});  // point 4 has no normal
  // The first triangle is whole. The second has 7, beyond the five points; the third has a
  // negative index; the fourth is a good polygon, but its corner 4 has no normal.
  mesh.triangles = {{0, 1, 2}, {0, 7, 2}, {-1, 1, 2}, {0, 4, 2}};
  // Flipped, so that good triangles keep the order given and can be read straight off the expected
  // table.
  ASSERT_EQ(builder.CreateTriangleMeshes(parent, {mesh}, {true}), 0);
  auto* poly = Tessera::PolygonObject::ToPolygonObject(parent->GetDown());
  ASSERT_NE(poly, nullptr);
  // A bad triangle still takes its place in the list, so that polygons, normals and UVs keep the
  // same numbering.
  ASSERT_EQ(poly->GetPolygonCount(), 4);
  const Tessera::CPolygon* q = poly->GetPolygons();
  const int32_t expected[4][4] = {{0, 1, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 2, 2}};
  ExpectCorners(q, expected);
  auto* tag = dynamic_cast<Tessera::NormalTag*>(poly->FindTag(Tessera::GeometryTagIds::kNormal));
  ASSERT_NE(tag, nullptr);
  Tessera::NormalCorners n;
  Tessera::NormalTag::GetEntry(tag->GetEntries(), 0, &n);
  // The sign depends on which way the face looks; here it only matters that a normal was written.
  EXPECT_NEAR(std::fabs(n.a.y), 1.0, 1e-4);
  // Triangle 3 is among the empty ones although its polygon is good: one missing normal empties
  // the whole entry.
  for (int j : {1, 2, 3}) {
    Tessera::NormalTag::GetEntry(tag->GetEntries(), j, &n);
    EXPECT_NEAR(n.a.y, 0.0, 1e-4) << j;
    EXPECT_NEAR(n.c.y, 0.0, 1e-4) << j;
  }
  builder.FreeObject(parent);
}

TEST(SceneBuilder, TriangleUVsTurnLikeTheirPolygons) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseObject* parent = builder.CreateNullObject();
  Zentrik::ZentrikTriangleMesh mesh = Square(1);
  // With the points grown to ten below, index 9 is a valid corner for the polygon but lies outside
  // the four UVs.
  mesh.triangles.push_back({0, 1, 9});  // outside the UVs: left empty
  mesh.points.resize(10);
  ASSERT_EQ(builder.CreateTriangleMeshes(parent, {mesh}, {false}), 0);
  Tessera::BaseObject* poly = parent->GetDown();
  // The mesh has set 0 alone, so set 1 is refused, and the next line makes sure that no empty tag
  // was left behind.
  EXPECT_EQ(builder.SetTriangleUVs(poly, mesh, 1), 1);  // no such set
  EXPECT_EQ(poly->FindTag(Tessera::GeometryTagIds::kUVW), nullptr);
  mesh.uvSets[0].resize(4);
  ASSERT_EQ(builder.SetTriangleUVs(poly, mesh, 0), 0);
  auto* uvw = dynamic_cast<Tessera::UVWTag*>(poly->FindTag(Tessera::GeometryTagIds::kUVW));
  ASSERT_NE(uvw, nullptr);
  // One entry for each polygon, including the triangle that cannot be filled.
  ASSERT_EQ(uvw->GetEntryCount(), 3);
  Tessera::UVWCorners c;
  Tessera::UVWTag::GetEntry(uvw->GetEntries(), 1, &c);  // (0, 2, 3) as (3, 2, 0, 0)
  // Corner a is point 3 with UV (0, 1), b is point 2 with (1, 1) and c is point 0 with (0, 0). UVs
  // in the order the triangle came in would put the texture on turned round.
  EXPECT_NEAR(c.a.x, 0, 1e-6);
  EXPECT_NEAR(c.a.y, 1, 1e-6);
  EXPECT_NEAR(c.b.x, 1, 1e-6);
  EXPECT_NEAR(c.b.y, 1, 1e-6);
  EXPECT_NEAR(c.c.x, 0, 1e-6);
  EXPECT_NEAR(c.c.y, 0, 1e-6);
  Tessera::UVWTag::GetEntry(uvw->GetEntries(), 2, &c);
  // Corner b is point 1, whose own UV is (1, 0). Reading 0 shows that the triangle was left out as
  // a whole, not just its bad corner.
  EXPECT_NEAR(c.a.x, 0, 1e-6);
  EXPECT_NEAR(c.b.x, 0, 1e-6);
  builder.FreeObject(parent);
}

TEST(SceneBuilder, ChildrenAndCollapse) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  ASSERT_NE(doc, nullptr);
  Tessera::BaseObject* lone = builder.CreateNullObject();
  ASSERT_EQ(builder.InsertObject(doc, lone), 0);
  // A node without children answers itself for index 0, so a caller can treat a lone object like a
  // group of one.
  EXPECT_EQ(builder.GetChild(lone, 0), lone);
  EXPECT_EQ(builder.GetChild(lone, 1), nullptr);
  Tessera::BaseObject* group = builder.CreateNullObject();
  Tessera::BaseObject* a = builder.CreateNullObject();
  Tessera::BaseObject* b = builder.CreateNullObject();
  ASSERT_EQ(builder.InsertObject(doc, group), 0);
  builder.InsertObjectUnder(group, a);
  builder.InsertObjectUnder(group, b);
  // New children go behind the ones already there, so the index follows the order of insertion.
  EXPECT_EQ(builder.GetChild(group, 0), a);
  EXPECT_EQ(builder.GetChild(group, 1), b);
  EXPECT_EQ(builder.GetChild(group, 2), nullptr);
  EXPECT_EQ(builder.CollapseSingleChild(group), group);  // two children: unchanged
  // Freeing also takes b out of the group, which leaves exactly one child for the collapse below.
  builder.FreeObject(b);
  // One child: the child takes the group's place after lone.
  EXPECT_EQ(builder.CollapseSingleChild(group), a);
  EXPECT_EQ(builder.GetFirstObject(doc), lone);
  EXPECT_EQ(lone->GetNext(), a);
  EXPECT_EQ(a->GetNext(), nullptr);
  // The child has moved up to the document's top level and no longer has a parent.
  EXPECT_EQ(a->GetUp(), nullptr);
  EXPECT_EQ(builder.InsertObject(nullptr, a), 100);
  // An empty name is refused.
  EXPECT_EQ(builder.SetObjectName(a, TXString()), 1);
  EXPECT_EQ(builder.FreeDocument(doc), 0);
  EXPECT_EQ(builder.FreeDocument(nullptr), 1);
}

// A library call that throws inside a builder operation (here the
// application's plain memory hooks) gives the operation's
// failure value, and a layer already made is not left in the document. The
// operations that only walk or link what exists answer as usual meanwhile.
TEST(SceneBuilder, OperationsAnswerTheirFailureWhenTheLibraryThrows) {
  CZentrikSceneBuilder builder(nullptr);
  // Both are static because the hooks are plain function pointers: a lambda may use a static
  // without capturing it, and one with captures would not convert.
  static Tessera::AppHooks saved;
  static bool throwing = false;
  saved = Tessera::GetAppHooks();
  Tessera::AppHooks hooks = saved;
  hooks.alloc = [](int64_t size) -> void* {
    // Throws only while the flag is set; otherwise the request goes on to the saved hook, so the
    // same hooks serve both states.
    if (throwing) throw std::bad_alloc();
    return saved.alloc(size);
  };
  hooks.realloc = [](void* block, int64_t size) -> void* {
    if (throwing) throw std::bad_alloc();
    return saved.realloc(block, size);
  };
  // The document and its group are made before the hooks change, so that a failure can come only
  // from the operations under test.
  Tessera::BaseDocument* doc = builder.CreateDocument();
  ASSERT_NE(doc, nullptr);
  Tessera::BaseObject* group = builder.CreateNullObject();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(builder.InsertObject(doc, group), 0);
  const double green[3] = {0, 1, 0};
  ZentrikHostMatrix identity;
  Tessera::SetAppHooks(hooks);
  // From here until the flag is cleared, results are only collected. The checks further down call
  // the library themselves and need it working.
  throwing = true;
  Tessera::BaseList2D* layer = builder.CreateLayer(doc, TXString("Walls of the upper storey"));
  Tessera::BaseList2D* colored = builder.CreateColoredLayer(doc, TXString("Roof"), green);
  Tessera::BaseObject* first = builder.GetFirstObject(doc);
  Tessera::BaseObject* child = builder.GetFirstChild(group);
  const int32_t matrix = builder.SetObjectMatrix(group, identity);
  // A null node is refused before anything is allocated, so the answer is still 100.
  const int32_t inserted = builder.InsertObject(doc, nullptr);
  throwing = false;
  Tessera::SetAppHooks(saved);
  EXPECT_EQ(layer, nullptr);
  EXPECT_EQ(colored, nullptr);
  // Neither layer may remain, not even as a nameless one.
  EXPECT_EQ(doc->GetFirstLayer(), nullptr);
  EXPECT_EQ(first, group);
  EXPECT_EQ(child, nullptr);
  // Setting a matrix on an existing node needs no memory and succeeds even now.
  EXPECT_EQ(matrix, 0);
  EXPECT_EQ(inserted, 100);
  EXPECT_EQ(builder.SetObjectMatrix(nullptr, identity), 1);  // a missing node is no success
  // The same calls build once the library answers again.
  Tessera::BaseList2D* back = builder.CreateColoredLayer(doc, TXString("Roof"), green);
  ASSERT_NE(back, nullptr);
  // The new layer is the document's first, so the failed attempts left nothing in front of it.
  EXPECT_EQ(static_cast<Tessera::BaseList2D*>(doc->GetFirstLayer()), back);
  builder.FreeDocument(doc);
}

// A document made while the library could not give it an object or a
// material list refuses what is put into it: the builder answers 200 and the
// node stays the caller's; a whole document takes the same nodes.
TEST(SceneBuilder, InsertionsADocumentRefusesAnswer200) {
  CZentrikSceneBuilder builder(nullptr);
  const Tessera::AppHooks saved = Tessera::GetAppHooks();
  Tessera::AppHooks listless = saved;
  // A hook that answers null leaves a document made now without this list for good, even after the
  // hooks are restored.
  listless.allocRootObject = []() -> Tessera::RootList2D* { return nullptr; };
  listless.createMaterialList = []() -> Tessera::RootList2D* { return nullptr; };
  Tessera::SetAppHooks(listless);
  Tessera::BaseDocument* refusing = builder.CreateDocument();
  // Restored at once, so that only the first document lacks its lists.
  Tessera::SetAppHooks(saved);
  ASSERT_NE(refusing, nullptr);
  Tessera::BaseDocument* whole = builder.CreateDocument();
  ASSERT_NE(whole, nullptr);

  Tessera::BaseMaterial* material = Tessera::Material::AllocMaterial();
  Tessera::BaseObject* object = builder.CreateNullObject();
  ASSERT_NE(material, nullptr);
  ASSERT_NE(object, nullptr);
  const struct {
    const char* what;
    // Both insertions take a document and answer a code, so one loop can run the same steps for a
    // material and an object.
    std::function<int32_t(Tessera::BaseDocument*)> insert;
    Tessera::BaseList2D* node;
  } cases[] = {
      {"material", [&](Tessera::BaseDocument* d) { return builder.InsertMaterial(d, material); }, material},
      {"object", [&](Tessera::BaseDocument* d) { return builder.InsertObject(d, object); }, object},
  };
  for (const auto& c : cases) {
    // The refusals come first, because a successful insertion hands the node over to the document.
    EXPECT_EQ(c.insert(refusing), 200) << c.what;
    // After a refusal the node belongs to no list and no document. A half-made connection would
    // point into a document that is freed on its own below.
    EXPECT_EQ(c.node->GetList(), nullptr) << c.what;
    EXPECT_EQ(c.node->GetDocument(), nullptr) << c.what;
    EXPECT_EQ(c.insert(nullptr), 100) << c.what;
    // The same node is offered again and accepted, so the refusals have not spoiled it.
    EXPECT_EQ(c.insert(whole), 0) << c.what;
    EXPECT_EQ(c.node->GetDocument(), whole) << c.what;
  }
  EXPECT_EQ(whole->GetFirstMaterial(), material);
  EXPECT_EQ(whole->GetFirstObject(), object);
  EXPECT_EQ(builder.FreeDocument(refusing), 0);
  // Frees the material and the object too, which now belong to this document.
  EXPECT_EQ(builder.FreeDocument(whole), 0);
}

TEST(SceneBuilder, DocumentsHoldUnitAndClipping) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  ASSERT_EQ(builder.SetDocumentClipping(doc, 2.5, 9000), 0);
  const Tessera::BaseContainer* c = doc->GetDataContainer();
  // The clipping call writes this fixed 5 next to the two distances; it does not depend on the
  // arguments.
  EXPECT_EQ(c->GetInt32(2114, 0), 5);
  EXPECT_EQ(c->GetFloat(2115, 0), 2.5);
  EXPECT_EQ(c->GetFloat(2116, 0), 9000);
  EXPECT_EQ(builder.SetDocumentClipping(nullptr, 1, 2), 1);
  // The document is valid, so the 1 comes from mode 4, which this call does not accept.
  EXPECT_EQ(builder.SaveDocument(doc, TXString("x.zmd"), 4), 1);
  // Without the host's render device the render output is left alone.
  EXPECT_EQ(builder.ApplyRenderOutput(doc, nullptr), 1);
  builder.FreeDocument(doc);
}

TEST(SceneBuilder, LightPlacementPutsTheDirectionOnLibraryZ) {
  // Three different values, so that the exchange of axes shows in the offset as (1, 3, 2).
  const double origin[3] = {1, 2, 3};
  struct Case {
    double direction[3];
    Vector x, y, z;
  } cases[] = {
      // straight up: host Z = h = (0, -1, 0), X = n x h = (1, 0, 0)
      {{0, 0, 1}, Vector(1, 0, 0), Vector(0, 0, -1), Vector(0, 1, 0)},
      // straight down: h = (0, 1, 0), X = n x h = (1, 0, 0)
      {{0, 0, -5}, Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0)},
      // along +x: X = (0, -1, 0), Z = X x n = (0, 0, 1)
      {{2, 0, 0}, Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)},
      // no direction: the host axes
      {{0, 0, 0}, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
      // zero as the SDK counts it (every component within 1e-13): the host axes
      {{5e-14, -5e-14, 5e-14}, Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)},
      // a short direction beyond that tolerance still points the light: along +x
      {{5e-13, 0, 0}, Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)},
  };
  for (const Case& c : cases) {
    // The directions have lengths from 5e-13 to 5, yet the expected axes are unit ones: the length
    // does not scale the light.
    const Tessera::Matrix m = LightPlacement(origin, c.direction, 0);
    EXPECT_TRUE(Near(m.off, Vector(1, 3, 2)));
    // The direction is printed with a mismatch, as the cases have no names.
    EXPECT_TRUE(Near(m.v1, c.x)) << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
    EXPECT_TRUE(Near(m.v2, c.y)) << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
    EXPECT_TRUE(Near(m.v3, c.z)) << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
  }
  // A quarter turn about +x: X (0, -1, 0) turns by -90 degrees to (0, 0, 1)...
  const double along[3] = {1, 0, 0};
  // The angle turns the light about its own direction.
  const Tessera::Matrix turned = LightPlacement(origin, along, 90);
  // The axis of the turn stays where it was; only the two others move.
  EXPECT_TRUE(Near(turned.v3, Vector(1, 0, 0)));
  EXPECT_TRUE(Near(turned.v1, Vector(0, 1, 0)));  // host (0, 0, 1)
}

TEST(SceneBuilder, LightParametersByKind) {
  CZentrikSceneBuilder builder(nullptr);
  const double white[3] = {1, 1, 1}, down[3] = {0, 0, -1}, at[3] = {5, 6, 7};
  Tessera::BaseObject* distant =
      builder.CreateDistantLight(true, 0.8, true, 3, 1.0, white, false, 0, 2, 1, down, true, 5, false);
  ASSERT_NE(distant, nullptr);
  EXPECT_EQ(IntOf(distant, 90002), 3);
  EXPECT_EQ(IntOf(distant, 90037), 1);
  // Unit 3 is given per square foot and stored per square metre, so a value of 1 is multiplied by
  // 10.7639.
  EXPECT_NEAR(FloatOf(distant, 90043), 10.763910417, 1e-12);
  // The choice passed as 2 is stored as 3; the point light below passes 1 and gets 2.
  EXPECT_EQ(IntOf(distant, 90003), 3);
  EXPECT_EQ(FloatOf(distant, 100005), 8);  // quality 1
  EXPECT_EQ(IntOf(distant, 91002), 10);  // 5 clamped up
  builder.FreeObject(distant);

  // The sample count of 20000000 lies above the range, as the 5 above lay below it: it is kept
  // between 10 and 10000000.
  Tessera::BaseObject* point = builder.CreatePointLight(true, 1.5, true, 1, 40, white, true, 0.3, 1, 0, at, 2, true,
                                                        true, 8, true, true, 20000000, true);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(IntOf(point, 90002), 0);
  EXPECT_EQ(FloatOf(point, 90001), 1.5);
  EXPECT_EQ(IntOf(point, 90037), 1);
  // Unit 1 needs no conversion, so the value is stored as given.
  EXPECT_EQ(FloatOf(point, 90043), 40);
  EXPECT_EQ(IntOf(point, 90038), 1);
  EXPECT_EQ(FloatOf(point, 90039), 0.3);
  EXPECT_EQ(IntOf(point, 90003), 2);
  // Fall-off kind 2 is stored as 10; kind 1 would be 9 and kind 0 stays 0.
  EXPECT_EQ(IntOf(point, 90014), 10);
  EXPECT_EQ(IntOf(point, 90004), 2);
  EXPECT_EQ(FloatOf(point, 70019), 2);  // 8 x 0.25 for fall-off 2
  EXPECT_EQ(IntOf(point, 91002), 10000000);
  EXPECT_EQ(IntOf(point, 100018), 0);
  EXPECT_EQ(FloatOf(point, 100010), 75);
  // The host position (5, 6, 7) with its last two components exchanged.
  EXPECT_TRUE(Near(point->GetLocalMatrix().off, Vector(5, 7, 6)));
  builder.FreeObject(point);
}

TEST(SceneBuilder, LightsKeepWhatTheBuilderSetsInTheirRecordAndFile) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  const double red[3] = {1, 0.25, 0.2}, blue[3] = {0.2, 0.4, 1}, white[3] = {1, 1, 1};
  const double at[3] = {1, 2, 3}, down[3] = {0, 0, -1};
  struct Expect {
    const char* kind;
    Tessera::BaseObject* light;
    // What the file must give back as whole numbers: the kind of light, its on switch and the
    // stored fall-off.
    int32_t type, enabled, falloff;
    // Of the colour only the green part is kept, which differs between most of these lights. The
    // cone is in the units passed in: 0.6 is twice the 0.3 given, and pi / 6 is the default of
    // lights that set none.
    double brightness, green, size, cone;
  } lights[] = {
      {"simple", builder.CreateSimpleLight(true, 0.35, white), 0, 1, 0, 0.35, 1, 200, kPi / 6},
      {"point", builder.CreatePointLight(false, 0.4, false, 0, 0, red, false, 0, 0, 0, at, 1, false, false, 0, false,
                                         true, 64, false),
       0, 0, 9, 0.4, 0.25, 75, kPi / 6},
      {"cone", builder.CreateConeLight(true, 2.5, false, 0, 0, blue, false, 0, 1, 0, at, down, 2, 0.3, 0.4, false,
                                       false, 0, false, false, 0, false),
       1, 1, 10, 2.5, 0.4, 100, 0.6},
      {"distant", builder.CreateDistantLight(true, 0.8, false, 0, 0, red, false, 0, 0, 0, down, false, 0, false), 3,
       1, 0, 0.8, 0.25, 200, kPi / 6},
  };
  for (const Expect& e : lights) {
    ASSERT_NE(e.light, nullptr) << e.kind;
    // The record holds them; the container is left without them.
    EXPECT_EQ(e.light->GetDataContainer()->GetFloat(90001, -7), -7) << e.kind;
    EXPECT_EQ(e.light->GetDataContainer()->GetInt32(906, -7), -7) << e.kind;
    // The on switch must also reach the object's own mode; the point light is the one made
    // invisible.
    EXPECT_EQ(e.light->GetDeformMode(), e.enabled == 1) << e.kind;
    ASSERT_EQ(builder.InsertObject(doc, e.light), 0) << e.kind;
  }
  const std::string path = Scratch("lights.zmd");
  // Saved before the comparison, so that the built lights are checked in the state they have after
  // a save.
  ASSERT_EQ(builder.SaveDocument(doc, TXString(path.c_str()), 1), 0);
  Tessera::BaseDocument* loaded = builder.LoadDocument(TXString(path.c_str()));
  ASSERT_NE(loaded, nullptr);
  Tessera::BaseObject* o = loaded->GetFirstObject();
  // Lights come back in the order of insertion, so walking the file's objects and this table side
  // by side keeps each light with its own row.
  for (const Expect& e : lights) {
    while (o && o->GetType() != Tessera::LightIds::kType) o = o->GetNext();
    ASSERT_NE(o, nullptr) << e.kind;
    // The same checks run on the light as built and as read back, so a value lost on the way to
    // the file shows up in the second pass only.
    for (Tessera::BaseObject* l : {e.light, o}) {
      const char* which = l == o ? " (read back)" : " (built)";
      EXPECT_EQ(IntOf(l, 90002), e.type) << e.kind << which;
      EXPECT_EQ(IntOf(l, 906), e.enabled) << e.kind << which;
      EXPECT_DOUBLE_EQ(FloatOf(l, 90001), e.brightness) << e.kind << which;
      // The second level, 1001, picks the green component out of the colour.
      EXPECT_DOUBLE_EQ(Param(l, 90000, 1001).GetFloat(), e.green) << e.kind << which;
      EXPECT_DOUBLE_EQ(FloatOf(l, 100010), e.size) << e.kind << which;
      EXPECT_NEAR(FloatOf(l, 90011), e.cone, 1e-12) << e.kind << which;
      EXPECT_EQ(IntOf(l, 90014), e.falloff) << e.kind << which;
    }
    // Without this step the search above would stop at the same light again.
    o = o->GetNext();
  }
  // The point light's samples: switched on with 64.
  EXPECT_EQ(IntOf(lights[1].light, 91000), 1);
  EXPECT_EQ(IntOf(lights[1].light, 91002), 64);
  builder.FreeDocument(loaded);
  builder.FreeDocument(doc);
}

TEST(RenderJob, OnlyRunsInsideTheImageReachTheHost) {
  struct Case {
    int32_t x, y, count;
    bool inside;
  } cases[] = {
      {0, 0, 64, true},    {63, 47, 1, true},  {10, 5, 54, true},   {10, 5, 55, false},
      {64, 0, 1, false},   {0, 48, 1, false},  {-1, 0, 2, false},   {0, -1, 1, false},
      {0, 0, 0, false},    {0, 0, -3, false},  {1, 0, 2147483647, false},
  };
  // For an image of 64 x 48, a run of 54 from column 10 ends exactly at the edge and 55 is one too
  // many. A run that starts at -1 is refused whole, not clipped. With the count 2147483647 at
  // column 1, start plus count would overflow 32 bits, so the answer must not rest on that sum.
  for (const Case& c : cases)
    EXPECT_EQ(RunInsideImage(c.x, c.y, c.count, 64, 48), c.inside) << c.x << " " << c.y << " " << c.count;
}

TEST(NodeWalker, WalksDepthFirstFromTheStartAndItsLaterSiblings) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  // The name doubles as the letter the walk writes down, so the order of a visit reads as a word.
  auto named = [&](const char* name) {
    Tessera::BaseObject* o = builder.CreateNullObject();
    builder.SetObjectName(o, TXString(name));
    return o;
  };
  Tessera::BaseObject *a = named("A"), *b = named("B"), *c = named("C"), *d = named("D"), *e = named("E");
  builder.InsertObject(doc, a);
  builder.InsertObject(doc, e);
  // The tree is A with the children B and C, D below B, and E beside A.
  builder.InsertObjectUnder(a, b);
  builder.InsertObjectUnder(a, c);
  builder.InsertObjectUnder(b, d);
  auto walk = [](Tessera::BaseList4D* start) {
    std::string order;
    NodeTreeWalker* w = MakeNodeTreeWalker(start);
    // A walker made from nothing is already at its end and serves as the mark to compare with.
    NodeTreeWalker* end = MakeNodeTreeWalker(nullptr);
    for (; *w != *end; w->Advance()) order += ObjectNameOrDefault(w->Current(), "?");
    w->Advance();  // a finished walk stays finished
    EXPECT_EQ(w->Current(), nullptr);
    // Walkers are released through their own Destroy, which also accepts null.
    NodeTreeWalker::Destroy(w);
    NodeTreeWalker::Destroy(end);
    return order;
  };
  // B's child D comes before B's sibling C, and E comes last as A's sibling.
  EXPECT_EQ(walk(a), "ABDCE");
  EXPECT_EQ(walk(b), "BDC");  // never the parent
  EXPECT_EQ(walk(nullptr), "");
  NodeTreeWalker::Destroy(nullptr);  // ignored
  builder.FreeDocument(doc);
}

TEST(NodeWalker, DescriptionsNameTypeAndUniqueIds) {
  CZentrikSceneBuilder builder(nullptr);
  BoxMesh mesh;
  Tessera::BaseObject* wall = builder.CreatePolygonObject(&mesh);
  builder.SetObjectName(wall, TXString("Wall"));
  const int32_t words[2] = {3, -17};
  // The length is given in bytes: two 32-bit words are 8.
  ASSERT_TRUE(wall->AddUniqueID(310003000, words, 8));
  std::string seen;
  // The sink holds a reference to the local string, so it must be taken out again before the test
  // ends.
  YDWin32::SetDebugOutputSink([&seen](const char* text) { seen += text; });
  DescribeObjectForDebugger(wall);
  YDWin32::SetDebugOutputSink({});
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(seen.rfind("Wall (Opolygon):\n  - 200000219:", 0), 0u) << seen;
  // The id's bytes are shown as signed 32-bit numbers, hence the -17.
  EXPECT_NE(seen.find("\n  - 310003000: 3 -17\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.back(), '\n');
  Tessera::BaseObject* nameless = builder.CreateNullObject();
  // A node without a name still gets a line, with a fixed text in place of the name.
  EXPECT_EQ(DescribeObject(nameless).rfind("<no name> (Onull):", 0), 0u);
  builder.FreeObject(wall);
  builder.FreeObject(nameless);
}

std::vector<uint8_t> ModuleId(const Tessera::BaseList2D* node) {
  // Stays null when the node has no id of the module, in which case the answer is an empty vector.
  const uint8_t* data = nullptr;
  int64_t length = 0;
  if (!node->FindUniqueID(310003000, &data, &length)) return {};
  // Copied out, so the result can still be compared after the node has gone.
  return std::vector<uint8_t>(data, data + length);
}

TEST(SceneBuilderExport, SingleChildNullGroupsGiveWayToTheirChild) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  BoxMesh mesh;
  Tessera::BaseObject* group = builder.CreateNullObject();
  builder.SetObjectName(group, TXString("Group"));
  // The id, the name and the entries for A and C are put on the group alone, so whatever the
  // polygon shows later must have come from it.
  const uint8_t id[4] = {1, 2, 3, 4};
  group->AddUniqueID(310003000, id, 4);
  Tessera::BaseObject* poly = builder.CreatePolygonObject(&mesh);
  builder.InsertObject(doc, group);
  builder.InsertObjectUnder(group, poly);
  builder.SetNameA(group, TXString("a"));
  builder.SetNameC(group, TXString("c"));
  // Not folded: a null whose only child is a null, and a null with two children.
  Tessera::BaseObject* outer = builder.CreateNullObject();
  Tessera::BaseObject* inner = builder.CreateNullObject();
  builder.InsertObject(doc, outer);
  builder.InsertObjectUnder(outer, inner);
  Tessera::BaseObject* pair = builder.CreateNullObject();
  builder.InsertObject(doc, pair);
  // Two children: folding this one would leave no single node to take the group's place.
  builder.InsertObjectUnder(pair, builder.CreatePolygonObject(&mesh));
  builder.InsertObjectUnder(pair, builder.CreatePolygonObject(&mesh));
  builder.CollapseNullGroups(doc->GetFirstObject());
  // The polygon now stands where the group stood, at the head of the top-level list, and the
  // others still follow in their order.
  EXPECT_EQ(doc->GetFirstObject(), poly);
  EXPECT_EQ(poly->GetUp(), nullptr);
  EXPECT_EQ(ModuleId(poly), std::vector<uint8_t>(id, id + 4));
  EXPECT_TRUE(poly->GetName() == Tessera::String("Group"));
  TXString name;
  // The map entry moved from the group's address to the polygon's.
  builder.GetNameA(name, poly);
  EXPECT_EQ(name.GetStdString(), "a");
  builder.GetNameC(name, poly);
  EXPECT_EQ(name.GetStdString(), "c");
  // The group had no name in B, and the move must not invent one.
  builder.GetNameB(name, poly);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(poly->GetNext(), outer);
  EXPECT_EQ(outer->GetDown(), inner);
  EXPECT_EQ(outer->GetNext(), pair);
  EXPECT_NE(pair->GetDown(), nullptr);
  builder.FreeDocument(doc);
}

// Maps A, B and C are three maps: each keeps its own name for a key and is
// cleared on its own; a key without an entry reads empty and stays absent.
TEST(SceneBuilderExport, NameMapsAreKeptApartAndClearedOneByOne) {
  // One key is used in all three maps, which would overwrite each other if they shared their
  // storage.
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseObject* key = builder.CreateNullObject();
  Tessera::BaseObject* other = builder.CreateNullObject();
  builder.SetNameA(key, TXString("a"));
  builder.SetNameB(key, TXString("b"));
  builder.SetNameC(key, TXString("c"));
  builder.SetNameB(key, TXString("b2"));  // replaced, not added
  // Reads the three maps in the order A, B, C.
  auto names = [&](Tessera::BaseList2D* k) {
    TXString a, b, c;
    builder.GetNameA(a, k);
    builder.GetNameB(b, k);
    builder.GetNameC(c, k);
    return std::vector<std::string>{a.GetStdString(), b.GetStdString(), c.GetStdString()};
  };
  EXPECT_EQ(names(key), (std::vector<std::string>{"a", "b2", "c"}));
  // Asking for an unknown key gives empty names in all three maps.
  EXPECT_EQ(names(other), (std::vector<std::string>{"", "", ""}));
  // The middle map is cleared first, so clearing a neighbour by mistake shows at once.
  builder.ClearNameMapB();
  EXPECT_EQ(names(key), (std::vector<std::string>{"a", "", "c"}));
  builder.ClearNameMapA();
  EXPECT_EQ(names(key), (std::vector<std::string>{"", "", "c"}));
  builder.ClearNameMapC();
  EXPECT_EQ(names(key), (std::vector<std::string>{"", "", ""}));
  builder.FreeObject(key);
  builder.FreeObject(other);
}

// A save folds the single-child groups below export nodes A and E, and
// below no other export node.
TEST(SceneBuilderExport, ASaveFoldsTheGroupsBelowExportNodesAAndE) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  BoxMesh mesh;
  std::vector<Tessera::BaseObject*> roots, polys;
  // Six equal trees, a root with a group with one polygon, so the sole difference between them is
  // which export node the root becomes.
  for (int i = 0; i < 6; ++i) {
    Tessera::BaseObject* root = builder.CreateNullObject();
    Tessera::BaseObject* group = builder.CreateNullObject();
    Tessera::BaseObject* poly = builder.CreatePolygonObject(&mesh);
    builder.InsertObject(doc, root);
    builder.InsertObjectUnder(root, group);
    builder.InsertObjectUnder(group, poly);
    roots.push_back(root);
    polys.push_back(poly);
  }
  // Set before the save, which is when the nodes are used.
  builder.SetExportNodeA(roots[0]);
  builder.SetExportNodeB(roots[1]);
  builder.SetExportNodeC(roots[2]);
  builder.SetExportNodeD(roots[3]);
  builder.SetExportNodeE(roots[4]);
  builder.SetExportNodeF(roots[5]);
  const std::string path = Scratch("folded.zmd");
  ASSERT_EQ(builder.SaveDocument(doc, TXString(path.c_str()), 1), 0);
  for (int i = 0; i < 6; ++i) {
    // Positions 0 and 4 are A and E.
    const bool folded = i == 0 || i == 4;
    // Folded means that the polygon hangs directly below the root. The export node itself stays in
    // place; only what lies below it is folded.
    EXPECT_EQ(roots[size_t(i)]->GetDown() == polys[size_t(i)], folded) << "export node " << char('A' + i);
  }
  builder.FreeDocument(doc);
}

TEST(SceneBuilderExport, PolygonsWithoutIdsGetTheirGroupsIdAndACounter) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  BoxMesh mesh;
  Tessera::BaseObject* group = builder.CreateNullObject();
  const uint8_t id[4] = {9, 8, 7, 6};
  group->AddUniqueID(310003000, id, 4);
  builder.InsertObject(doc, group);
  Tessera::BaseObject *a = builder.CreatePolygonObject(&mesh), *own = builder.CreatePolygonObject(&mesh),
                      *b = builder.CreatePolygonObject(&mesh);
  // Two bytes only, so this id can be told from a derived one by its length too.
  const uint8_t kept[2] = {5, 5};
  own->AddUniqueID(310003000, kept, 2);
  builder.InsertObjectUnder(group, a);
  // Placed between the two polygons without ids, to show whether it uses up a number.
  builder.InsertObjectUnder(group, own);
  builder.InsertObjectUnder(group, b);
  AssignDerivedIds(doc->GetFirstObject());
  // The group's four bytes, then the counter as four more, lowest byte first.
  EXPECT_EQ(ModuleId(a), (std::vector<uint8_t>{9, 8, 7, 6, 0, 0, 0, 0}));
  EXPECT_EQ(ModuleId(own), (std::vector<uint8_t>{5, 5}));  // kept, no count
  // The count went from 0 to 1: the polygon with its own id was passed over.
  EXPECT_EQ(ModuleId(b), (std::vector<uint8_t>{9, 8, 7, 6, 1, 0, 0, 0}));
  // A file that does not open answers 201 and leaves the document as it was;
  // one that opens but cannot be written whole is no success either.
  EXPECT_EQ(builder.SaveDocument(doc, TXString("/nonexistent-folder/marks.zmd"), 1), 201);
  // The marks may appear only after a save that worked, so both still read as absent here.
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(1025177, 0), 0);
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(1025562, 0), 0);
  // On Linux this device opens like a file but refuses whatever is written to it as if the disk
  // were full. Systems without it skip the case.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(builder.SaveDocument(doc, TXString("/dev/full"), 1), 201);
  }
  // Saving writes the module's writer marks into the document.
  const std::string path = Scratch("marks.zmd");
  ASSERT_EQ(builder.SaveDocument(doc, TXString(path.c_str()), 1), 0);
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(1025177, 0), 310003000);
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(1025562, 0), 17913);
  builder.FreeDocument(doc);
}

// A group's id holds for the rest of its list and below it; a group nested
// inside changes it for the rest of the inner list only, never for the
// lists above.
TEST(SceneBuilderExport, NestedGroupsKeepTheirIdToTheirOwnList) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  BoxMesh mesh;
  Tessera::BaseObject *outer = builder.CreateNullObject(), *inner = builder.CreateNullObject(),
                      *plain = builder.CreateNullObject();
  // Two ids without a byte in common, so each derived id shows at once which group it came from.
  const uint8_t outerId[4] = {1, 2, 3, 4}, innerId[4] = {7, 7, 7, 7};
  outer->AddUniqueID(310003000, outerId, 4);
  inner->AddUniqueID(310003000, innerId, 4);
  builder.InsertObject(doc, outer);
  Tessera::BaseObject *deep = builder.CreatePolygonObject(&mesh), *after = builder.CreatePolygonObject(&mesh),
                      *unnamed = builder.CreatePolygonObject(&mesh), *top = builder.CreatePolygonObject(&mesh);
  builder.InsertObjectUnder(outer, inner);
  builder.InsertObjectUnder(inner, deep);
  builder.InsertObjectUnder(outer, after);
  // A group without an id changes nothing: what lies below it takes the id in force where it
  // stands.
  builder.InsertObjectUnder(outer, plain);  // a group without an id of its own
  builder.InsertObjectUnder(plain, unnamed);
  builder.InsertObject(doc, top);  // after the outer group: its id, not the inner one's
  // The counter runs on through the whole walk and does not restart in each list: 0, 1, 2, 3 in
  // the order the polygons are met.
  AssignDerivedIds(doc->GetFirstObject());
  EXPECT_EQ(ModuleId(deep), (std::vector<uint8_t>{7, 7, 7, 7, 0, 0, 0, 0}));
  // This one follows the inner group in the same list, so it takes that group's id and not the
  // outer one's.
  EXPECT_EQ(ModuleId(after), (std::vector<uint8_t>{7, 7, 7, 7, 1, 0, 0, 0}));
  EXPECT_EQ(ModuleId(unnamed), (std::vector<uint8_t>{7, 7, 7, 7, 2, 0, 0, 0}));
  // Back in the top-level list the inner id is no longer in force, but the count goes on at 3.
  EXPECT_EQ(ModuleId(top), (std::vector<uint8_t>{1, 2, 3, 4, 3, 0, 0, 0}));
  builder.FreeDocument(doc);
}

TEST(SceneBuilderExport, ClonesCarryIdsAndNames) {
  CZentrikSceneBuilder builder(nullptr);
  BoxMesh mesh;
  Tessera::BaseObject* group = builder.CreateNullObject();
  Tessera::BaseObject* child = builder.CreatePolygonObject(&mesh);
  builder.InsertObjectUnder(group, child);
  const uint8_t id[4] = {4, 0, 0, 0};
  // Put on the child, not on the cloned node itself, so the copy has to carry ids below its top
  // level.
  child->AddUniqueID(310003000, id, 4);
  builder.SetNameA(child, TXString("kid"));
  Tessera::BaseObject* copy = builder.CloneObject(group);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetDown(), nullptr);
  // The copy has a child of its own and does not share the original's.
  EXPECT_NE(copy->GetDown(), child);
  EXPECT_EQ(ModuleId(copy->GetDown()), std::vector<uint8_t>(id, id + 4));
  TXString name;
  // Names are kept by node address, so the new child can have one only if cloning added an entry
  // for it.
  builder.GetNameA(name, copy->GetDown());
  EXPECT_EQ(name.GetStdString(), "kid");
  // A single node written on its own reads back as a file of the library.
  const std::string path = Scratch("node.zmd");
  builder.WriteNodeToFile(child, TXString(path.c_str()));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  // The copy and the original are separate trees, each freed by itself.
  builder.FreeObject(copy);
  builder.FreeObject(group);
}

TEST(LibraryHooks, DocumentsNameTheModuleAsTheirWriter) {
  // Must run before the document is made, since the writer's marks are put in when it is created.
  InstallLibraryHooks();
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(2001, 0), 310003000);
  // The encoded copy belongs to the caller and goes back through the library's FreeMem.
  char* text = doc->GetDataContainer()->GetString(2000).EncodeCopy(Tessera::Utf8);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("Yardlow 2018"), std::string::npos) << text;
  Tessera::FreeMem(text);
  void* block = Tessera::AppAllocClear(64);
  ASSERT_NE(block, nullptr);
  // The last byte is looked at, so the whole block must have been cleared and not just its
  // beginning.
  EXPECT_EQ(static_cast<uint8_t*>(block)[63], 0);
  Tessera::AppFree(block);
  // Freeing also sets the caller's pointer to null.
  EXPECT_EQ(block, nullptr);
  builder.FreeDocument(doc);
}

// The root lists of a document and the layers of its layer list come from
// the hooks under their names, each of its own class; the plain heap blocks
// are the C run-time's as asked, so a reallocation to 0 bytes gives the
// block back, and a size the heap cannot give answers null.
TEST(LibraryHooks, RootListsLayersAndPlainBlocks) {
  InstallLibraryHooks();
  const struct {
    // Lambdas without captures convert to plain function pointers, and each brings its list down
    // to the common base so that one loop can handle them.
    Tessera::GeListNode* (*make)();
    const std::type_info& type;
  } lists[] = {
      {[]() -> Tessera::GeListNode* { return Tessera::AppAllocRootObject(); }, typeid(Tessera::RootObject)},
      {[]() -> Tessera::GeListNode* { return Tessera::AppCreateMaterialList(); }, typeid(Tessera::RootMaterial)},
      {[]() -> Tessera::GeListNode* { return Tessera::AppCreateLayerList(); }, typeid(Tessera::RootLayer)},
      {[]() -> Tessera::GeListNode* { return Tessera::AppCreateRenderDataList(); }, typeid(Tessera::RootRenderData)},
      {[]() -> Tessera::GeListNode* { return Tessera::AppCreateViewPanelList(); }, typeid(Tessera::RootViewPanel)},
      {[]() -> Tessera::GeListNode* { return Tessera::AppCreateLayer(); }, typeid(Tessera::LayerObject)},
  };
  for (const auto& l : lists) {
    Tessera::GeListNode* made = l.make();
    ASSERT_NE(made, nullptr) << l.type.name();
    // Compares the object's real class, so a hook that returned just the common base, or a
    // neighbour's list, would fail.
    EXPECT_EQ(typeid(*made), l.type);
    Tessera::DeleteObj(made);
  }
  void* block = Tessera::AppAlloc(32);
  ASSERT_NE(block, nullptr);
  // The block is already released by this call, so nothing is freed after it.
  EXPECT_EQ(Tessera::AppRealloc(block, 0), nullptr);
  // A negative size must give null rather than wrap into a request that might succeed.
  EXPECT_EQ(Tessera::AppAllocClear(-1), nullptr);
  EXPECT_EQ(Tessera::AppAlloc(-1), nullptr);
}

// The module's start-up makes the library's code pages: an umlaut written
// in the eight-bit code page is its own byte, not the seven-bit "_".
TEST(LibraryHooks, StartUpMakesTheCodePages) {
  InstallLibraryHooks();
  // One UTF-16 unit, the small a with two dots, and the closing zero.
  const char16_t units[] = {0x00E4, 0};
  char* text = Tessera::String(units).EncodeCopy(Tessera::EightBit);
  ASSERT_NE(text, nullptr);
  // The character has the same number in the eight-bit page, so one byte must come out.
  EXPECT_EQ(std::string(text), std::string("\xE4"));
  Tessera::FreeMem(text);
}

// The module answers the node data of the object kinds it renders; kinds it
// does not list answer nothing and are not known.
TEST(LibraryHooks, ObjectKindsGetTheirNodeData) {
  InstallLibraryHooks();
  // What each kind must answer: its own polygon data, data with points only, plain data, some
  // library class left open here, or nothing.
  enum Expect { kPolygon, kPoint, kContainer, kLibrary, kUnknown };
  const struct {
    int32_t type;
    Expect expect;
  } cases[] = {{5100, kPolygon},      {5108, kPoint},      {5140, kContainer},   {5104, kContainer},
               {5123, kContainer},    {5174, kContainer},  {1025766, kContainer}, {5103, kLibrary},
               {5102, kLibrary},      {5107, kUnknown},    {5175, kUnknown},     {5150, kUnknown},
               {123456, kUnknown}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so a hook that forgets to set the flag fails.
    bool known = c.expect == kUnknown;
    Tessera::NodeData* data = Tessera::AppCreateObjectData(c.type, known, nullptr);
    EXPECT_EQ(known, c.expect != kUnknown) << c.type;
    EXPECT_EQ(data != nullptr, c.expect != kUnknown) << c.type;
    if (!data) continue;
    auto* point = dynamic_cast<Tessera::PointObjectData*>(data);
    EXPECT_EQ(dynamic_cast<Tessera::PolygonObjectData*>(data) != nullptr, c.expect == kPolygon) << c.type;
    // Polygon data is point data as well, so this cast succeeds for both kinds.
    EXPECT_EQ(point != nullptr, c.expect == kPolygon || c.expect == kPoint) << c.type;
    // An exact comparison, because a cast to the base would accept any class derived from it.
    if (c.expect == kContainer) EXPECT_EQ(typeid(*data), typeid(Tessera::NodeData)) << c.type;
    if (c.expect == kPoint) {
      // Both selections are there and empty, usable at once.
      EXPECT_EQ(point->GetPointSelection()->GetCount(), 0);
      EXPECT_EQ(point->GetPointSelection2()->GetCount(), 0);
      // Selecting at once shows that the selection can grow from empty without being set up first.
      EXPECT_TRUE(point->GetPointSelection()->Select(3));
      EXPECT_TRUE(point->GetPointSelection()->IsSelected(3));
    }
    // The caller owns the node data it was given.
    delete data;
  }
}

// An IES light carries the host's tables widened to doubles, its luminaire
// size (0.2 each when the host gives -1), the file's path, and the host's
// photometric value unless the photometry is kept.
TEST(SceneBuilder, IesLightsCarryTheHostsPhotometry) {
  CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  const double white[3] = {1, 1, 1}, at[3] = {3, 4, 10}, down[3] = {0, 0, -1};
  // Two horizontal angles with three vertical values each: 100, 80, 10 and then 90, 70, 5.
  const float vertical[3] = {0, 45, 90}, horizontal[2] = {0, 180}, candela[6] = {100, 80, 10, 90, 70, 5};
  const struct {
    bool keep;
    // In the second case only the first size is -1, so the replacement must work component by
    // component.
    float size[3];
    double x;
  } cases[] = {{false, {0.5f, 0.25f, 0.1f}, 0.5}, {true, {-1, 0.25f, 0.1f}, 0.2}};
  for (const auto& k : cases) {
    Tessera::BaseObject* light = builder.CreateIESLight(doc, true, 1, true, 3, 2.0, white, false, 0, 0, 0, at, down,
                                                        0, 1, TXString("/tmp/lamp.ies"), 3, vertical, 2, horizontal,
                                                        candela, k.keep, false, false, 0, false, k.size, false, 0,
                                                        false);
    ASSERT_NE(light, nullptr);
    const Tessera::BaseContainer* c = light->GetDataContainer();
    Tessera::IESLight* ies = Tessera::GetLightIES(light);
    ASSERT_NE(ies, nullptr);
    ASSERT_EQ(ies->verticalCount, 3);
    ASSERT_EQ(ies->horizontalCount, 2);
    EXPECT_EQ(ies->verticalAngles[2], 90.0);
    EXPECT_EQ(ies->horizontalAngles[1], 180.0);
    // Index 4 is the second value of the second horizontal angle, 1 x 3 + 1.
    EXPECT_EQ(ies->candela[4], 70.0);
    EXPECT_EQ(ies->formatVersion, 2);
    EXPECT_EQ(ies->tiltMode, 1);
    // 0.2 and the host's sizes pass through floats, so they are compared with a small tolerance.
    EXPECT_NEAR(ies->openingSize.x, k.x, 1e-6);
    // The light's setter records only a photometric file that loads: this
    // one is not on the disk, the host's tables stand alone.
    EXPECT_LT(c->FindIndex(Tessera::LightIds::kIesFile), 0);
    EXPECT_EQ(IntOf(light, 90014), 9);  // fall-off kind 1 after the record
    // Kept: what the record gives (its peak); not kept: the host's value,
    // without the square-feet conversion of unit 3.
    EXPECT_EQ(c->GetFloat(90043, 0), k.keep ? 100.0 : 2.0);
    EXPECT_TRUE(Near(light->GetLocalMatrix().off, Vector(3, 10, 4)));
    // Straight down in the host is the negative y axis in the library, and the light shines along
    // its Z axis.
    EXPECT_TRUE(Near(light->GetLocalMatrix().v3, Vector(0, -1, 0)));
    builder.FreeObject(light);
  }
  // Tables beyond any file's size give a light without a record.
  Tessera::BaseObject* huge = builder.CreateIESLight(doc, true, 1, false, 0, 0, white, false, 0, 0, 0, at, down, 0, 0,
                                                     TXString("/tmp/lamp.ies"), 1 << 20, nullptr, 1 << 20, nullptr,
                                                     nullptr, true, false, false, 0, false, nullptr, false, 0, false);
  ASSERT_NE(huge, nullptr);
  // The light itself is still made; only its photometric record is missing.
  EXPECT_EQ(Tessera::GetLightIES(huge), nullptr);
  builder.FreeObject(huge);
  builder.FreeDocument(doc);
}

TEST(SceneBuilder, ConeAndAreaLights) {
  CZentrikSceneBuilder builder(nullptr);
  const double white[3] = {1, 1, 1}, at[3] = {0, 0, 10}, down[3] = {0, 0, -1};
  Tessera::BaseObject* cone = builder.CreateConeLight(true, 1, false, 0, 0, white, false, 0, 0, 0, at, down, 1, 20,
                                                      30, false, false, 0, false, false, 0, false);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(IntOf(cone, 90002), 1);
  // The angles are doubled and not otherwise converted, so what is stored has the unit of what was
  // passed in.
  EXPECT_EQ(FloatOf(cone, 90011), 40);  // twice half-angle A
  EXPECT_EQ(FloatOf(cone, 90010), 60);
  EXPECT_EQ(IntOf(cone, 90014), 9);  // fall-off kind 1
  EXPECT_EQ(FloatOf(cone, 100012), 100);
  EXPECT_TRUE(Near(cone->GetLocalMatrix().v3, Vector(0, -1, 0)));  // pointing down
  EXPECT_TRUE(Near(cone->GetLocalMatrix().off, Vector(0, 10, 0)));
  builder.FreeObject(cone);

  BoxMesh mesh;
  Tessera::BaseObject* shape = builder.CreatePolygonObject(&mesh);
  Tessera::BaseObject* area =
      builder.CreateObjectAreaLight(true, 2, 3, 1, white, false, 0, shape, 77, 2, 2, 0, false, false, 0, false);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(IntOf(area, 90002), 8);
  // Quality 2 stores 256 here, and the 5 passed to the plain light below stores 16.
  EXPECT_EQ(IntOf(area, 100016), 256);
  EXPECT_EQ(IntOf(area, 100021), 0);
  // The light links to the shape and does not take it over, so the same shape can serve both
  // lights.
  EXPECT_EQ(area->GetDataContainer()->GetLinkTarget(100014), shape);
  // These lights take no photometric argument; the switch is written for them regardless.
  EXPECT_EQ(IntOf(area, 90046), 1);  // photometric always
  EXPECT_NEAR(FloatOf(area, 90043), 10.763910417, 1e-12);
  Tessera::BaseObject* plain =
      builder.CreateObjectAreaLightPlain(true, 2, 0, 1, white, false, 0, shape, 0, 5, 0, false, false, 0, false);
  // A negative index means that the entry does not exist, which is more than its value being 0.
  EXPECT_LT(plain->GetDataContainer()->FindIndex(100021), 0);
  EXPECT_EQ(IntOf(plain, 100016), 16);
  // Without a shape: a light with nothing set.
  Tessera::BaseObject* bare =
      builder.CreateObjectAreaLight(true, 2, 0, 1, white, false, 0, nullptr, 77, 0, 1, 0, false, false, 0, false);
  ASSERT_NE(bare, nullptr);
  // Without a shape: the record's defaults, nothing in the container.
  EXPECT_EQ(IntOf(bare, 90002), 0);
  EXPECT_EQ(FloatOf(bare, 90001), 1);
  // The default size, which shows that no setting reached the record.
  EXPECT_EQ(FloatOf(bare, 100010), 200);
  EXPECT_LT(bare->GetDataContainer()->FindIndex(100015), 0);
  // The shape comes last in the list because two of the lights link to it.
  for (Tessera::BaseObject* o : {area, plain, bare, shape}) builder.FreeObject(o);
}

TEST(RenderDevicePorts, TheFirstPortThatBindsIsChosen) {
  // A range of its own: the engine ports may be held by connections that
  // are still closing (which is why the device looks at twenty of them).
  // Other programs on the machine may hold a port of this range too, so the
  // test takes the first pair of neighbouring ports that are both free now.
  const auto bindLoopback = [](int32_t port) {
    // Answers the open socket, which holds the port until it is closed, or -1 when the port is
    // taken.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address must be in network byte order.
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    // A socket that could not be bound is closed here, so trying many ports does not use up
    // descriptors.
    if (s >= 0) ::close(s);
    return -1;
  };
  int32_t base = 0;
  int s = -1;
  // Goes up in steps of two, so a pair that failed is not tried again in part. The loop ends as
  // soon as s holds a port whose neighbour was free.
  for (int32_t candidate = 47311; candidate < 47511 && s < 0; candidate += 2) {
    s = bindLoopback(candidate);
    if (s < 0) continue;
    // The neighbour is bound just to see that it is free and is let go again, since the search
    // below has to find it.
    const int next = bindLoopback(candidate + 1);
    if (next < 0) {
      ::close(s);
      // Reset, or the loop would end here with a socket already closed.
      s = -1;
      continue;
    }
    ::close(next);
    base = candidate;
  }
  ASSERT_GE(s, 0) << "no two free neighbouring ports from 47311";
  int32_t port = 0;
  // The first port is still held by s, so the search must pass over it and settle on the next.
  ASSERT_TRUE(FindFreePort(base, 20, port));
  EXPECT_EQ(port, base + 1);
  // A range of one port that is taken has nothing to offer.
  EXPECT_FALSE(FindFreePort(base, 1, port));
  ::close(s);
  // The socket was bound but never connected, so its port is free again as soon as it is closed.
  ASSERT_TRUE(FindFreePort(base, 1, port));
  EXPECT_EQ(port, base);
}

}  // namespace
