// The OBJ and MTL reader over small inline files: statements, face forms,
// relative indices, libraries, texture names and the result codes.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <climits>

#include "CorestageTest.h"
#include "ydhost/Progress.h"

namespace corestagetest {
namespace {

using namespace ObjImport::ImportProcess;

class ReaderTest : public CorestageTest {
 protected:
  EObjReadResult Read(const std::string& obj, CImporter& importer, const std::string& name = "model.obj") {
    return importer.ReadObjFile(TXString(Write(name, obj)));
  }
  ObjImport::Data::COptions options;
};

constexpr const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST_F(ReaderTest, ResultCodes) {
  struct Case {
    const char* what;
    std::string obj;
    EObjReadResult result;
  } cases[] = {
      {"comments only", "# one\n# two\n", kObjNothingToImport},
      {"two corners", std::string(kTriangle) + "f 1 2\n", kObjNothingToImport},
      {"no materials, two vt", std::string(kTriangle) + "vt 0 0\nvt 1 0\nf 1 2 3\n", kObjNoMaterials},
      {"no materials, three vt", std::string(kTriangle) + "vt 0 0\nvt 1 0\nvt 1 1\nf 1 2 3\n", kObjAskForTexture},
      {"usemtl without table", std::string(kTriangle) + "vt 0 0\nvt 1 0\nvt 1 1\nusemtl x\nf 1 2 3\n",
       kObjNoMaterials},
      {"library missing", std::string(kTriangle) + "vt 0 0\nvt 1 0\nvt 1 1\nmtllib none.mtl\nf 1 2 3\n",
       kObjLibraryMissing},
      {"mtllib without .mtl", std::string(kTriangle) + "mtllib library\nf 1 2 3\n", kObjLibraryMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImporter importer(options);
    EXPECT_EQ(Read(c.obj, importer), c.result);
  }
  CImporter missing(options);
  EXPECT_EQ(missing.ReadObjFile(TXString((folder / "absent.obj").string())), kObjNothingToImport);
}

TEST_F(ReaderTest, FacesInEveryForm) {
  CImporter importer(options);
  std::string obj = std::string(kTriangle) + "v 1 1 0\n" +
                    "f 1 2 3 4\n"          // plain, four corners
                    "f 1/1 2 3/3\n"        // slash form: the middle corner is dropped
                    "f 1//4 2//5 3//6\n"   // vertex and normal
                    "f 1/7/8 2/9/10 3/11/12\n"
                    "f 1/x 2/2 3/3 4/4\n"  // a corner whose index is no number is dropped
                    "f 1x/1 2/2x 3/3/6x\n"  // each part is the integer it starts with
                    "f 1//4x 2//5 3//6\n"
                    "f\n";
  ASSERT_EQ(Read(obj, importer), kObjNoMaterials);
  const auto& faces = importer.GetFaces();
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces[0].corners, 4u);
  EXPECT_EQ(faces[0].vertexIndices, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(faces[1].vertexIndices, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(faces[1].normalIndices, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_TRUE(faces[1].texCoordIndices.empty());
  EXPECT_EQ(faces[2].texCoordIndices, (std::vector<int32_t>{7, 9, 11}));
  EXPECT_EQ(faces[2].normalIndices, (std::vector<int32_t>{8, 10, 12}));
  EXPECT_EQ(faces[3].vertexIndices, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(faces[4].vertexIndices, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(faces[4].texCoordIndices, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(faces[4].normalIndices, (std::vector<int32_t>{6}));
  EXPECT_EQ(faces[5].normalIndices, (std::vector<int32_t>{4, 5, 6}));
}

// Face statements with fewer than three corners store no face.
TEST_F(ReaderTest, FaceStatementsThatStoreNoFaceAreLeftOut) {
  struct Case {
    const char* what;
    const char* faces;
    size_t stored;
  } cases[] = {
      {"three corners", "f 1 2 3\n", 1},
      {"two corners", "f 1 2\n", 0},
      {"no corner at all", "f\n", 0},
      {"mixed forms, the plain corner dropped", "f 1/1 2 3/3\n", 0},
      {"mixed forms, only plain corners after the first", "f 1/1 2 3\n", 0},
      {"mixed forms keeping three", "f 1/1 2 3/3 1/1\n", 1},
      {"one of each", "f 1 2 3\nf 1 2\nf 1/1 2 3/3\nf\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImporter importer(options);
    Read(std::string(kTriangle) + "vt 0 0\n" + c.faces, importer);
    EXPECT_EQ(importer.GetFaces().size(), c.stored);
  }
}

TEST_F(ReaderTest, PointsAndContinuations) {
  CImporter importer(options);
  std::string obj = "v 1 2\nv 1 2 \\\n7.5\nv 1e999 -1e999 nan 9\nvt 0.25\nvn 0 0\nf 1 2 3\n";
  Read(obj, importer);
  const auto& v = importer.GetVertices();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].z, 0);
  EXPECT_EQ(v[1].z, 7.5);
  EXPECT_EQ(v[2].x, DBL_MAX);  // numbers beyond the doubles saturate
  EXPECT_EQ(v[2].y, -DBL_MAX);
  EXPECT_EQ(v[2].z, 0);
  ASSERT_EQ(importer.GetTexCoords().size(), 1u);
  EXPECT_EQ(importer.GetTexCoords()[0].x, 0.25);
  EXPECT_EQ(importer.GetTexCoords()[0].y, 0);
  ASSERT_EQ(importer.GetNormals().size(), 1u);
}

TEST_F(ReaderTest, IndicesSaturateAndLongLinesStayWhole) {
  CImporter importer(options);
  std::string longFace = "f 1 2 3";
  while (longFace.size() < 12000) longFace += " 1";
  std::string obj = std::string(kTriangle) + "f 99999999999 -99999999999 3\n" + longFace + "\n";
  Read(obj, importer);
  const auto& faces = importer.GetFaces();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].vertexIndices[0], INT32_MAX);
  EXPECT_EQ(faces[0].vertexIndices[1], INT32_MIN);
  EXPECT_EQ(faces[1].corners, (longFace.size() - 1) / 2);  // one face, not several
}

// Numbers read as the C library reads them, saturated: every form a file may
// hold, the fast common ones and the rare ones (sign, hexadecimal, out of
// range, more digits than 64 bits), each against strtod or strtoll.
TEST_F(ReaderTest, NumbersReadAsTheCLibraryReadsThem) {
  const char* reals[] = {"0.1",  "-2.5e3", "+1.5",  "0x1p3", "-0x1.8p1", "1e400", "-1e400", "1e-400", ".5",
                         "5.",   "1.5abc", "inf",   "-inf",  "nan",      "-0",    "1e",     "x1",     "3.0000000000000001",
                         "2.2250738585072014e-308", "4.9e-324"};
  for (const char* r : reals) {
    SCOPED_TRACE(r);
    CImporter importer(options);
    Read(std::string("v ") + r + " 0 0\n" + kTriangle + "f 2 3 4\n", importer);
    ASSERT_FALSE(importer.GetVertices().empty());
    double expected = std::strtod(r, nullptr);
    if (std::isnan(expected)) expected = 0;
    expected = std::clamp(expected, -DBL_MAX, DBL_MAX);
    double got = importer.GetVertices()[0].x;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::signbit(got), std::signbit(expected));
  }
  const char* ints[] = {"7",   "-3",  "+4",   "007", "-0", "2147483647", "2147483648", "-2147483649",
                        "999999999999999999", "9999999999999999999", "-99999999999999999999"};
  for (const char* n : ints) {
    SCOPED_TRACE(n);
    CImporter importer(options);
    Read(std::string(kTriangle) + "f " + n + " 2 3\nf " + n + "/1 2/1 3/1\n", importer);
    ASSERT_EQ(importer.GetFaces().size(), 2u);
    long long expected = std::clamp<long long>(std::strtoll(n, nullptr, 10), INT32_MIN, INT32_MAX);
    EXPECT_EQ(importer.GetFaces()[0].vertexIndices[0], expected);
    EXPECT_EQ(importer.GetFaces()[1].vertexIndices[0], expected);
    EXPECT_EQ(importer.GetFaces()[1].texCoordIndices[0], 1);
  }
}

TEST_F(ReaderTest, ObjectsGroupsAndMaterialNames) {
  Write("lib.mtl", "newmtl Wood\nKd 1 0 0\nnewmtl wood\nKd 0 1 0\nnewmtl Stone\nKd 0.5\n");
  CImporter importer(options);
  std::string obj = std::string("mtllib lib.mtl\n") + kTriangle +
                    "o\ng\no First\ng walls roof\nusemtl WOOD\nf 1 2 3\nusemtl nothing\nf 1 2 3\n"
                    "usemtl stone\ng\nf 1 2 3\n";
  ASSERT_EQ(Read(obj, importer), kObjRead);
  ASSERT_EQ(importer.GetObjectStarts().size(), 1u);
  EXPECT_EQ(importer.GetObjectStarts()[0].name.GetStdString(), "First");
  EXPECT_EQ(importer.GetGroups().size(), 1u);
  EXPECT_EQ(importer.GetGroups().begin()->first.GetStdString(), "walls");
  ASSERT_EQ(importer.GetMaterials().size(), 2u);  // Wood and wood are one name: the first stays
  EXPECT_EQ(importer.GetMaterials().at(TXString("wood")).diffuse[0], 1.0);
  EXPECT_EQ(importer.GetMaterials().at(TXString("stone")).diffuse[2], 0.5);
  const auto& faces = importer.GetFaces();
  EXPECT_EQ(faces[0].material.GetStdString(), "Wood");  // the key as stored
  EXPECT_TRUE(faces[1].material.IsEmpty());
  EXPECT_EQ(faces[2].material.GetStdString(), "Stone");
  EXPECT_EQ(faces[2].group.GetStdString(), "walls");  // g without a name changes nothing
}

TEST_F(ReaderTest, MaterialValues) {
  Write("my lib.MTL",
        "# values\nnewmtl a\nKd 0.5\nKs 0.1 0.2\nNs 40\nd 1\nTr 0.25\nd 0.5\n"
        "newmtl b\nTr 0.6\nd 1.5\nKa 1 1 1\nillum 2\n"
        "newmtl c\nd 0.3\nTr 0.9\n"
        "Kd 0.9 0.9 0.9\n"
        "newmtl nans\nd nan\nKd nan 0.5 0.5\nKs nan\nNs nan\nTr nan\n"
        "newmtl huge\nKd 1e999 -1e999 0.5\nNs 1e400\nd 1e999\nbump -bm 1e999 h.png\n"
        "newmtl\n");
  CImporter importer(options);
  ASSERT_EQ(Read(std::string("mtllib my lib.MTL\n") + kTriangle + "f 1 2 3\n", importer), kObjRead);
  const auto& m = importer.GetMaterials();
  ASSERT_EQ(m.size(), 5u);
  const SObjMaterial& a = m.at(TXString("a"));
  EXPECT_EQ(a.diffuse[1], 0.5);
  EXPECT_EQ(a.specular[0], 0.1);
  EXPECT_EQ(a.specular[2], 0.2);
  EXPECT_EQ(a.shininess, 40);
  EXPECT_EQ(a.dissolve, 0.5);  // d 1 absent, Tr 0.25 gave 0.75, d 0.5 replaced it
  EXPECT_NEAR(m.at(TXString("b")).dissolve, 0.4, 1e-12);
  EXPECT_EQ(m.at(TXString("c")).dissolve, 0.3);  // Tr only while absent
  EXPECT_EQ(m.at(TXString("c")).diffuse[0], 0.9);
  EXPECT_FALSE(m.at(TXString("b")).HasDiffuse());
  // A "nan" fails every range test, as C reads it: the values stay absent.
  const SObjMaterial& nans = m.at(TXString("nans"));
  EXPECT_EQ(nans.dissolve, -1);
  EXPECT_FALSE(nans.IsTransparent());
  EXPECT_FALSE(nans.HasDiffuse());
  EXPECT_FALSE(nans.HasSpecular());
  EXPECT_FALSE(nans.shininess > 0);
  // Values beyond the doubles read as C reads them, as infinities; a
  // dissolve of infinity is no dissolve.
  const SObjMaterial& huge = m.at(TXString("huge"));
  EXPECT_EQ(huge.diffuse[0], HUGE_VAL);
  EXPECT_EQ(huge.diffuse[1], -HUGE_VAL);
  EXPECT_EQ(huge.diffuse[2], 0.5);
  EXPECT_TRUE(huge.HasDiffuse());
  EXPECT_EQ(huge.shininess, HUGE_VAL);
  EXPECT_EQ(huge.dissolve, -1);
  EXPECT_EQ(huge.bumpMultiplier, HUGE_VAL);
}

TEST_F(ReaderTest, TextureNamesAndLookUp) {
  Write("my wood.png", "x");
  Write("tex/sub.png", "x");
  Write("b.png", "x");
  Write("lib.mtl",
        "newmtl opts\nmap_Kd -s 1 1 1 -o 0 0 0 my wood.png\n"
        "newmtl sub\nmap_Kd tex/sub.png\nmap_d tex\\sub.png\n"
        "newmtl bumpBefore\nbump -bm 0.3 b.png\n"
        "newmtl bumpAfter\nmap_bump b.png -bm 0.3\n"
        "newmtl spec\nmap_Ks -clamp on tex/spec.png\n"
        "newmtl optionsOnly\nmap_Kd -mm 0 1\n"
        "newmtl wide\nmap_Ks  -clamp on   wide.png\n"
        "newmtl gap\nmap_Ks   -s 1 1 1 1 a.png\n");
  CImporter importer(options);
  ASSERT_EQ(Read(std::string("mtllib lib.mtl\n") + kTriangle + "f 1 2 3\n", importer), kObjRead);
  const auto& m = importer.GetMaterials();
  EXPECT_EQ(m.at(TXString("opts")).diffuseMap.GetStdString(), "my wood.png");
  // A map in a subfolder is found by the candidate with backslashes, which
  // reaches the disk through the host's path mapping.
  EXPECT_EQ(m.at(TXString("sub")).diffuseMap.GetStdString(), "tex\\sub.png");
  EXPECT_EQ(m.at(TXString("sub")).dissolveMap.GetStdString(), "tex\\sub.png");
  EXPECT_EQ(m.at(TXString("bumpBefore")).bumpMap.GetStdString(), "b.png");
  EXPECT_NEAR(m.at(TXString("bumpBefore")).bumpMultiplier, 0.3, 1e-12);
  EXPECT_EQ(m.at(TXString("bumpAfter")).bumpMap.GetStdString(), "b.png");
  EXPECT_NEAR(m.at(TXString("bumpAfter")).bumpMultiplier, 0.3, 1e-12);
  EXPECT_EQ(m.at(TXString("spec")).specularMap.GetStdString(), "spec.png");  // bare name, not looked up
  EXPECT_TRUE(m.at(TXString("optionsOnly")).diffuseMap.IsEmpty());
  // The name is searched for from just after the keyword and the options,
  // one separator counted before each: with more blanks between them the
  // search can start inside the options and find the name's text there.
  EXPECT_EQ(m.at(TXString("wide")).specularMap.GetStdString(), "wide.png");
  EXPECT_EQ(m.at(TXString("gap")).specularMap.GetStdString(), "1 1 a.png");
  EXPECT_EQ(ClassifyTextureOption("-mm"), 2);
  EXPECT_EQ(ClassifyTextureOption("-t"), 3);
  EXPECT_EQ(ClassifyTextureOption("-blendu"), 1);
  EXPECT_EQ(ClassifyTextureOption("-bm"), 0);
  EXPECT_EQ(ClassifyTextureOption("-S"), 0);

  Write("missing.mtl", "newmtl gone\nmap_Kd nowhere.png\n");
  CImporter missing(options);
  EXPECT_EQ(Read(std::string("mtllib missing.mtl\n") + kTriangle + "f 1 2 3\n", missing, "m2.obj"),
            kObjTextureMissing);
}

TEST_F(ReaderTest, Utf16FileImportsNothing) {
  CImporter be(options), le(options);
  std::string obj = std::string(kTriangle) + "f 1 2 3\n";
  std::string utf16be = "\xFE\xFF", utf16le = "\xFF\xFE";
  for (char c : obj) {
    utf16be += '\0';
    utf16be += c;
    utf16le += c;
    utf16le += '\0';
  }
  EXPECT_EQ(Read(utf16be, be, "be.obj"), kObjNothingToImport);
  EXPECT_EQ(Read(utf16le, le, "le.obj"), kObjNothingToImport);
  EXPECT_TRUE(be.GetVertices().empty());
  EXPECT_TRUE(le.GetVertices().empty());
  // Each is read as any other file is, under the progress display.
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(dialogs[0]->ended);
  EXPECT_TRUE(dialogs[1]->ended);
}

TEST_F(ReaderTest, ProgressFollowsTheBytesRead) {
  std::string obj;
  for (int i = 0; i < 400; ++i) obj += "v " + std::to_string(i) + " 0 0\n";
  obj += "f 1 2 3\n";
  CImporter importer(options);
  Read(obj, importer);
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_FALSE(dialogs.empty());
  EXPECT_TRUE(dialogs.back()->ended);
  EXPECT_EQ(ydhost::ToUtf8(dialogs.back()->title), "Importing OBJ");
  EXPECT_EQ(ydhost::ToUtf8(dialogs.back()->lines[1]), (folder / "model.obj").string());
}

// A step is a hundredth of the file's size, and the bar advances only when
// the bytes counted since the last step exceed it: lines of exactly one step
// advance it every second line, so the whole file fills half the bar.
TEST_F(ReaderTest, ProgressStepsEveryTimeTheCountedBytesPassAHundredthOfTheFile) {
  std::string line = "v 1 2 3";
  line += std::string(100 - line.size() - 1, ' ') + "\n";  // 100 bytes with its line end
  std::string obj;
  for (int i = 0; i < 100; ++i) obj += line;
  obj += "f 1 2 3\n";  // 10,008 bytes in all: a step of 100
  CImporter importer(options);
  Read(obj, importer);
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back()->position, 50);
}

}  // namespace
}  // namespace corestagetest
