// The document freezer and its comparison against the host stand-in's
// document: the stream's tags and typed values (read back by a separate
// reader of the byte layout), the comparison's rules and reports, and the
// view-object wrapper.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ObjectsFixture.h"
#include "ydhost/Meshes.h"
#include "ydfc/objects/YDViewObj.h"
#include "ydfc/tools/documentfreezer/DocumentFreezer.h"

using namespace YDFC::Tools;
namespace fs = std::filesystem;

namespace YDFC::Tools::DocumentFreezer {
bool SameDouble(double stored, double live);
}

namespace {

struct Recorder : IDocumentFreezerAsserter {
  std::vector<std::string> failures;
  void ReportFailure(const TXString& message, const char*, int) override { failures.push_back(message.GetCharPtr()); }
  void ReportMessage(const TXString&, const char*, int) override {}
};

// A reader of the stream's byte layout of its own: little-endian values,
// texts as a 32-bit byte count and their UTF-8 bytes.
struct Bytes {
  std::string data;
  size_t pos = 0;
  template <class T>
  T Get() {
    T v{};
    EXPECT_LE(pos + sizeof(T), data.size());
    if (pos + sizeof(T) > data.size()) return v;
    std::memcpy(&v, data.data() + pos, sizeof(T));
    pos += sizeof(T);
    return v;
  }
  std::string Text() {
    uint32_t n = Get<uint32_t>();
    std::string s = data.substr(pos, n);
    pos += n;
    return s;
  }
};

class FreezerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    dir = fs::temp_directory_path() / ("freezer-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    layer = doc().State().activeLayer;
  }
  void TearDown() override {
    fs::remove_all(dir);
    ObjectsTest::TearDown();
  }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> File(const std::string& name) {
    auto id = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    TXString path;
    path = (dir / name).string().c_str();
    id->Set(path);
    return id;
  }
  void Freeze(const std::string& name = "doc.frz", int mode = 1) { CDocumentFreezer().Freeze(File(name).Get(), mode); }
  bool Compare(Recorder* r, const std::string& name = "doc.frz") {
    int level = -5;
    return CDocumentFreezer().Assert(File(name).Get(), level, r);
  }
  Bytes Read(const std::string& name = "doc.frz") {
    std::ifstream in(dir / name, std::ios::binary);
    return Bytes{std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
  }
  void Write(const Bytes& b, const std::string& name = "doc.frz") {
    std::ofstream(dir / name, std::ios::binary) << b.data;
  }
  ydhost::Object& Line(double x1, double y1, double x2, double y2, ydhost::ObjectId in = 0) {
    ydhost::Object& o = doc().NewObject(ydhost::kLineNode, in);
    o.verts = {{Pt(x1, y1)}, {Pt(x2, y2)}};
    return o;
  }
  ydhost::Object& Polyline(std::vector<WorldPt> pts, int16_t type = 0) {
    ydhost::Object& o = doc().NewObject(ydhost::kPolylineNode);
    for (const WorldPt& p : pts) o.verts.push_back({p, 0, type, true});
    return o;
  }
  fs::path dir;
  ydhost::ObjectId layer = 0;
};

TEST_F(FreezerTest, EmptyDocumentAndOtherModesHoldTheHeaderAlone) {
  // The new document has one layer: its record follows the header.
  Freeze();
  Bytes b = Read();
  EXPECT_EQ(b.Get<int32_t>(), 0);
  // The document's resource list is the header's attached data.
  for (const char* t : {"AUXD:B", "AUX:B", "AUX:E", "AUXD:E"}) EXPECT_EQ(b.Text(), t);
  EXPECT_EQ(b.Text(), "Ly:B");
  EXPECT_EQ(b.Text(), "AUX:B");
  EXPECT_EQ(b.Text(), "AUX:E");
  EXPECT_EQ(b.Text(), "Layer-1");
  EXPECT_EQ(b.Get<int16_t>(), 1);
  EXPECT_EQ(b.Text(), "Ly:E");
  EXPECT_EQ(b.pos, b.data.size());
  // Mode 2: only the mode as the header; its comparison fails as a version.
  Freeze("mode2.frz", 2);
  Bytes m = Read("mode2.frz");
  EXPECT_EQ(m.data.size(), 4u);
  EXPECT_EQ(m.Get<int32_t>(), 2);
  Recorder r;
  EXPECT_FALSE(Compare(&r, "mode2.frz"));
  EXPECT_EQ(r.failures, std::vector<std::string>{"Incorrect file version"});
}

TEST_F(FreezerTest, LineRecordCarriesBlocksAndPointsInOrder) {
  doc().NewObject(ydhost::kTextNode);  // unlisted kinds get no record
  Line(1.5, -2, 30, 40.25);
  Freeze();
  Bytes b = Read();
  b.Get<int32_t>();
  for (const char* t : {"AUXD:B", "AUX:B", "AUX:E", "AUXD:E", "Ly:B", "AUX:B", "AUX:E"}) EXPECT_EQ(b.Text(), t);
  b.Text();
  b.Get<int16_t>();
  for (const char* t : {"Ln2D:B", "AUX:B", "AUX:E", "Cls:B", "None", "Cls:E", "Att:B"}) EXPECT_EQ(b.Text(), t);
  // Pen back white, pen fore black (high bytes of the host's colours).
  for (int expected : {255, 255, 255, 0, 0, 0}) EXPECT_EQ(b.Get<uint8_t>(), expected);
  EXPECT_EQ(b.Get<uint8_t>(), 0);  // pen by class
  b.pos += 6;                      // fill colours
  EXPECT_EQ(b.Get<uint8_t>(), 0);
  EXPECT_EQ(b.Text(), "Att:E");
  for (double v : {1.5, -2.0, 30.0, 40.25}) EXPECT_EQ(b.Get<double>(), v);
  EXPECT_EQ(b.Text(), "Ln2D:E");
  EXPECT_EQ(b.Text(), "Ly:E");
  EXPECT_EQ(b.pos, b.data.size());
}

// A textured part's mapping is read from the host once per part.
TEST_F(FreezerTest, ATexturedPartsMappingIsAskedOfTheHost) {
  ydhost::Object& line = Line(0, 0, 10, 0);
  const int32_t oak = int32_t(doc().NewResource(97, u"Oak").id);
  gSDK->SetTextureRef(ydhost::Document::HandleOf(line.id), 3, oak);
  const size_t asked = host().Log().Count("ISDK::GetTextureMappingInfo");
  Freeze();
  EXPECT_EQ(host().Log().Count("ISDK::GetTextureMappingInfo"), asked + 1);
  EXPECT_EQ(host().Log().Count("ISDK::GetTextureMapping"), 0u);
}

TEST_F(FreezerTest, SameDocumentPassesSilentlyAndCaseOfTagsDoesNotMatter) {
  Line(0, 0, 10, 0);
  Polyline({Pt(0, 0), Pt(5, 5), Pt(9, 1)});
  ydhost::Object& box = doc().NewObject(ydhost::kBoxNode);
  box.verts = {{Pt(0, 0)}, {Pt(2, 0)}, {Pt(2, 2)}, {Pt(0, 2)}};
  Freeze();
  Recorder r;
  EXPECT_TRUE(Compare(&r));
  EXPECT_TRUE(r.failures.empty());
  // The stored tags and class name in another case still match.
  Bytes b = Read();
  std::string& d = b.data;
  for (const std::string from : {"Ln2D:B", "Cls:B", "None"}) {
    std::string to = from;
    for (char& c : to) c = char(std::islower(c) ? std::toupper(c) : std::tolower(c));
    for (size_t at = d.find(from); at != std::string::npos; at = d.find(from, at + 1)) d.replace(at, from.size(), to);
  }
  Write(b);
  EXPECT_TRUE(Compare(&r));
  EXPECT_TRUE(r.failures.empty());
}

TEST_F(FreezerTest, DoubleTolerance) {
  struct Case {
    double stored, live;
    bool equal;
  } cases[] = {{0.0, 1e-7, true},       {0.0, 2e-6, false}, {1000000.0, 1000000.5, true}, {1.0, 1.00001, false},
               {-3.0, -3.0, true},      {1e-6, 0.0, true},  {NAN, NAN, false},            {2.0, -2.0, false},
               {1e300, 1e300 * (1 + 5e-7), true}};
  for (const Case& c : cases)
    EXPECT_EQ(DocumentFreezer::SameDouble(c.stored, c.live), c.equal) << c.stored << " " << c.live;
}

TEST_F(FreezerTest, MovedLineReportsTheFirstDifferenceOnce) {
  ydhost::Object& l = Line(0, 0, 10, 0);
  Freeze();
  l.verts[0].pt.x = 3;
  l.verts[1].pt.x = 13;
  Recorder r;
  EXPECT_FALSE(Compare(&r));
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0], "Unexpected value 0.000000 when it should be 3.000000 for variable 'fPt1.x'");
  // A null asserter: the same answer, nothing reported.
  EXPECT_FALSE(Compare(nullptr));
}

TEST_F(FreezerTest, LineAddedAtTheEndOfALayerNamesTheTags) {
  Line(0, 0, 1, 1);
  Freeze();
  doc().NewObject(ydhost::kTextNode);  // unlisted: no change
  Recorder r;
  EXPECT_TRUE(Compare(&r));
  Line(2, 2, 3, 3);
  EXPECT_FALSE(Compare(&r));
  EXPECT_EQ(r.failures, std::vector<std::string>{"Unexpected tag found 'Ly:E' while looking for 'Ln2D:B'"});
}

TEST_F(FreezerTest, ALayerMoreFailsWithoutAReportAndALayerFewerWithOne) {
  Freeze();
  doc().NewLayer(u"Extra");
  Recorder more;
  EXPECT_FALSE(Compare(&more));
  // The tag of the extra layer cannot be read: nothing to report.
  EXPECT_TRUE(more.failures.empty()) << more.failures.front();
  // Frozen with two layers, compared with one: the stored layer left over.
  Freeze("two.frz");
  doc().Delete(doc().FindNamed(u"Extra"));
  Recorder fewer;
  EXPECT_FALSE(Compare(&fewer, "two.frz"));
  EXPECT_EQ(fewer.failures, std::vector<std::string>{"The frozen file holds more records than the document"});
}

TEST_F(FreezerTest, PolylineVertexTypeAndCountDifferences) {
  ydhost::Object& p = Polyline({Pt(0, 0), Pt(5, 5), Pt(9, 1)}, 0);
  Freeze();
  p.verts[1].type = 3;
  Recorder r;
  EXPECT_FALSE(Compare(&r));
  EXPECT_EQ(r.failures, std::vector<std::string>{"Unexpected value 0 when it should be 3 for variable 'vertexType'"});
  p.verts[1].type = 0;
  // Flags are compared as bytes: the report gives the stored and live numbers.
  p.closed = true;
  Recorder closed;
  EXPECT_FALSE(Compare(&closed));
  EXPECT_EQ(closed.failures,
            std::vector<std::string>{"Unexpected value 0 when it should be 1 for variable 'fPoly2D.IsClosed()'"});
  p.closed = false;
  p.verts.push_back({Pt(1, 1)});
  Recorder c;
  EXPECT_FALSE(Compare(&c));
  EXPECT_EQ(c.failures, std::vector<std::string>{"Poly line vertex count doesn't match"});
  // A polygon (type 5) of the same vertices writes no vertex types nor
  // visibility flags: 3 bytes fewer per vertex.
  Freeze("polyline.frz");
  const size_t polyline = Read("polyline.frz").data.size();
  p.type = ydhost::kPolygonNode;
  Freeze("polygon.frz");
  EXPECT_EQ(polyline - Read("polygon.frz").data.size(), 4u * (2 + 1));
}

TEST_F(FreezerTest, AMeshRecordCarriesItsVerticesFacesAndPartsAndComparesThem) {
  ydhost::Object& mesh = doc().NewObject(ydhost::kMeshNode);
  auto& data = ydhost::Own(mesh.mesh);
  data.vertices = {{0, 0, 1}, {4, 0, 2}, {0, 3, 3}};
  data.normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};  // no texture coordinates
  data.indices = {0, 1, 2};
  ydhost::MeshFace face;
  face.count = 3;
  face.part = 0;
  data.faces = {face};
  data.parts = {7};
  data.smoothing = 2;
  data.creaseAngle = 30;
  Freeze();
  Bytes b = Read();
  b.Get<int32_t>();
  for (const char* t : {"AUXD:B", "AUX:B", "AUX:E", "AUXD:E", "Ly:B", "AUX:B", "AUX:E"}) EXPECT_EQ(b.Text(), t);
  b.Text();
  b.Get<int16_t>();
  for (const char* t : {"Msh:B", "AUX:B", "AUX:E", "Cls:B", "None", "Cls:E", "Att:B"}) EXPECT_EQ(b.Text(), t);
  b.pos += 14;
  EXPECT_EQ(b.Text(), "Att:E");
  EXPECT_EQ(b.Get<uint8_t>(), 0);  // no texture coordinates
  EXPECT_EQ(b.Get<uint8_t>(), 1);  // normals
  ASSERT_EQ(b.Get<uint64_t>(), 3u);
  // Eight doubles per vertex whatever the flags: position, texture (zero), normal.
  const double vertices[3][8] = {{0, 0, 1, 0, 0, 0, 0, 1}, {4, 0, 2, 0, 0, 0, 1, 0}, {0, 3, 3, 0, 0, 1, 0, 0}};
  for (const auto& v : vertices)
    for (double expected : v) EXPECT_EQ(b.Get<double>(), expected);
  EXPECT_EQ(b.Get<int16_t>(), 2);
  EXPECT_EQ(b.Get<double>(), 30.0);
  EXPECT_EQ(b.Get<uint8_t>(), 1);  // the faces have parts
  EXPECT_EQ(b.Get<uint64_t>(), 1u);
  EXPECT_EQ(b.Get<uint64_t>(), 3u);
  for (uint64_t index : {0u, 1u, 2u}) EXPECT_EQ(b.Get<uint64_t>(), index);
  EXPECT_EQ(b.Get<uint64_t>(), 0u);  // the face's part
  EXPECT_EQ(b.Get<uint64_t>(), 1u);
  EXPECT_EQ(b.Get<int32_t>(), 7);
  EXPECT_EQ(b.Text(), "Msh:E");
  EXPECT_EQ(b.Text(), "Ly:E");
  EXPECT_EQ(b.pos, b.data.size());

  Recorder same;
  EXPECT_TRUE(Compare(&same));
  EXPECT_TRUE(same.failures.empty());
  // The counts are read in any case, where the stream stands: a failed step
  // of the mesh is followed by the face count's report and, the part count
  // then read from the vertex data, by the part count's; a face index that
  // differs is reported only by the part count after it.
  const struct {
    void (*apply)(ydhost::MeshData&);
    std::vector<std::string> failures;
  } changes[] = {
      {[](ydhost::MeshData& d) { d.vertices[2].z = 5; },
       {"Unexpected value 3.000000 when it should be 5.000000 for variable 'vertex.z'", "mesh faces count doesn't match", "mesh parts count doesn't match"}},
      {[](ydhost::MeshData& d) { d.normals[1].y = 4; },
       {"Unexpected value 1.000000 when it should be 4.000000 for variable 'normal.y'", "mesh faces count doesn't match", "mesh parts count doesn't match"}},
      {[](ydhost::MeshData& d) { d.smoothing = 3; },
       {"Unexpected value 2 when it should be 3 for variable 'meshSmoothing'", "mesh faces count doesn't match", "mesh parts count doesn't match"}},
      {[](ydhost::MeshData& d) { d.parts[0] = 8; }, {"Unexpected value 7 when it should be 8 for variable 'texture'"}},
      {[](ydhost::MeshData& d) { d.indices = {0, 2, 1}; }, {"mesh parts count doesn't match"}},
      {[](ydhost::MeshData& d) { d.parts.push_back(9); }, {"mesh parts count doesn't match"}},
      {[](ydhost::MeshData& d) {
         d.vertices.push_back({1, 1, 1});
         d.normals.push_back({0, 0, 1});
       },
       {"mesh vertex count doesn't match", "mesh faces count doesn't match", "mesh parts count doesn't match"}},
  };
  for (const auto& c : changes) {
    const ydhost::MeshData kept = data;
    c.apply(data);
    Recorder r;
    EXPECT_FALSE(Compare(&r)) << c.failures.front();
    EXPECT_EQ(r.failures, c.failures);
    data = kept;
  }
}

TEST_F(FreezerTest, FormatFieldsInCaseInsensitiveOrderFirstNameKept) {
  ydhost::Object& f = doc().NewResource(ydhost::kFormatNode, u"Tags");
  auto& format = ydhost::Own(f.format);
  auto field = [](const char16_t* name, const char16_t* text) {
    ydhost::FieldDef d;
    d.name = name;
    d.defaultValue.type = 4;
    d.defaultValue.text = text;
    return d;
  };
  format.fields = {field(u"beta", u"b"), field(u"Alpha", u"a"), field(u"BETA", u"second"), field(u"gamma", u"g")};
  // A layer holds the format so that the walk meets it.
  doc().Unlink(f.id);
  doc().LinkAtEnd(f.id, layer, ydhost::ListKind::Members);
  Freeze();
  Bytes b = Read();
  const std::string& d = b.data;
  size_t at = d.find("Form:B");
  ASSERT_NE(at, std::string::npos);
  b.pos = at + 6;
  EXPECT_EQ(b.Text(), "Tags");
  b.Get<uint8_t>();
  b.Get<uint8_t>();
  EXPECT_EQ(b.Get<uint64_t>(), 3u);
  std::vector<std::string> entries;
  for (int i = 0; i < 3; ++i) {
    const std::string name = b.Text();
    entries.push_back(name + "=" + b.Text());
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"Alpha=a", "beta=b", "gamma=g"}));
  Recorder r;
  EXPECT_TRUE(Compare(&r));
}

TEST_F(FreezerTest, BrokenFilesNeverPassAndNeverReadPastTheirEnd) {
  Line(0, 0, 10, 0);
  Freeze();
  const Bytes whole = Read();
  // Every cut of the file fails; a huge text count or list count in place
  // of a tag or a count fails too.
  for (size_t n = 0; n < whole.data.size(); n += 3) {
    Bytes cut{whole.data.substr(0, n)};
    Write(cut, "cut.frz");
    EXPECT_FALSE(Compare(nullptr, "cut.frz")) << n;
  }
  Bytes huge = whole;
  const uint32_t big = 0xFFFFFFF0u;
  std::memcpy(huge.data.data() + 4, &big, 4);
  Write(huge, "huge.frz");
  Recorder r;
  EXPECT_FALSE(Compare(&r, "huge.frz"));
  EXPECT_TRUE(r.failures.empty()) << r.failures.front();
  // The file cannot be opened: false, no report.
  Recorder none;
  EXPECT_FALSE(Compare(&none, "missing.frz"));
  EXPECT_TRUE(none.failures.empty());
}

// The standard file's typed values: what is written reads back with its
// width; a read past the end, or a text count beyond the file, fails and
// leaves the value (and the position) as they were.
TEST_F(FreezerTest, StandardFileTypedValuesRoundTripAndBoundedReads) {
  auto out = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  ASSERT_EQ(out->OpenWrite(File("values.bin").Get(), false, false), 0);
  const double d = -2.5e-3;
  EXPECT_EQ(out->WriteBool(200), 0);
  EXPECT_EQ(out->WriteShort(-2), 0);
  EXPECT_EQ(out->WriteInt(-70000), 0);
  EXPECT_EQ(out->WriteSize(0x0123456789ABCDEFull), 0);
  EXPECT_EQ(out->WriteBuffer(&d, sizeof d), 0);
  EXPECT_EQ(out->WriteString(TXString("Grün"), 1), 0);
  out->Close();
  EXPECT_EQ(Read("values.bin").data.size(), 1u + 2 + 4 + 8 + 8 + 4 + 5);
  auto in = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  ASSERT_EQ(in->OpenRead(File("values.bin").Get(), false), 0);
  uint8_t b = 0;
  int16_t sh = 0;
  int32_t i = 0;
  uint64_t n = 0;
  double back = 0;
  TXString text;
  EXPECT_EQ(in->ReadBool(b), 0);
  EXPECT_EQ(in->ReadShort(sh), 0);
  EXPECT_EQ(in->ReadInt(i), 0);
  EXPECT_EQ(in->ReadSize(n), 0);
  EXPECT_EQ(in->ReadBuffer(&back, sizeof back), 0);
  EXPECT_EQ(in->ReadString(text), 0);
  EXPECT_EQ(b, 200);
  EXPECT_EQ(sh, -2);
  EXPECT_EQ(i, -70000);
  EXPECT_EQ(n, 0x0123456789ABCDEFull);
  EXPECT_EQ(back, d);
  EXPECT_EQ(text.GetStdString(), "Grün");
  i = 77;
  EXPECT_NE(in->ReadInt(i), 0);
  EXPECT_EQ(i, 77);
  in->Close();
  // A count that claims more than the file holds.
  Bytes lying{std::string("\x10\x00\x00\x00" "abc" "\x05\x00\x00\x00", 11)};
  Write(lying, "lying.bin");
  ASSERT_EQ(in->OpenRead(File("lying.bin").Get(), false), 0);
  text = TXString("kept");
  EXPECT_NE(in->ReadString(text), 0);
  EXPECT_EQ(text.GetStdString(), "kept");
  EXPECT_EQ(in->ReadInt(i), 0);  // the position stayed at the count
  EXPECT_EQ(i, 16);
  in->Close();
}

// A reader of its own in Python (struct alone) finds what the writer wrote.
TEST_F(FreezerTest, APythonStructReaderFindsTheTagsAndValues) {
  ydhost::Object& l = Line(1.5, -2, 30, 40.25);
  Polyline({Pt(0, 0), Pt(10, 0), Pt(10, 10)}, 0).verts[1].type = 1;
  ydhost::Object& group = doc().NewObject(ydhost::kGroupNode);
  ydhost::Object& locus = doc().NewObject(ydhost::kLocusNode, group.id);
  locus.location = WorldPt3{7, -8, 0};
  Freeze();
  const std::string command = std::string("/usr/bin/python3 ") + YD_TEST_DATA_DIR + "/frozen_reader.py " + (dir / "doc.frz").string();
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << out;
  EXPECT_EQ(out,
            "header 0\n"
            "AUXD:B\n"
            "Ly:B Layer-1 1\n"
            // Pen back white, pen fore black; fill back black, fill fore white.
            "Ln2D:B None #ffffff #000000 0 #ffffff #ffffff 0 1.5 -2 30 40.25\n"
            // An open polyline's last vertex starts no drawn segment.
            "Pl2D:B None polyline=1 closed=0 0,0/0/1 10,0/1/1 10,10/0/0\n"
            "Gr:B\n"
            "Lc2D:B None 7 -8\n");
}

// ---- the view-object wrapper ----

using YDFC::YDObjects::YDViewObj;

class ViewObjTest : public FreezerTest {
 protected:
  ydhost::Object& View() {
    ydhost::Object& v = doc().NewResource(43, u"Front");
    auto& data = ydhost::Own(v.view);
    data.matrix.mat[3][0] = 100, data.matrix.mat[3][2] = -7;
    data.matrix.mat[0][0] = 0, data.matrix.mat[0][1] = 1, data.matrix.mat[1][0] = -1, data.matrix.mat[1][1] = 0;
    data.layers = {{int32_t(layer), 0}, {77, -1}};
    data.classes = {{1, 2}};
    return v;
  }
  size_t Live() { return doc().Size(); }
};

TEST_F(ViewObjTest, ReadsEntriesAndMatrixOfADuplicateAndLeavesTheDocumentObject) {
  ydhost::Object& v = View();
  const KDObjectHandle h = ydhost::Document::HandleOf(v.id);
  const size_t before = Live();
  {
    YDViewObj view(h);
    EXPECT_TRUE(YDViewObj::IsViewObject(h));
    EXPECT_FALSE(YDViewObj::IsViewObject(ydhost::Document::HandleOf(layer)));
    EXPECT_NE(view.GetHandle(), h);
    EXPECT_EQ(view.GetHandle(), view.GetViewRef());
    ASSERT_EQ(view.GetLayerCount(), 2u);
    int index = -9, vis = -9;
    view.GetLayerEntry(1, index, vis);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(vis, -1);
    view.GetLayerEntry(0, index, vis);
    EXPECT_EQ(index, int(layer));
    EXPECT_EQ(vis, 0);
    ASSERT_EQ(view.GetClassCount(), 1u);
    view.GetClassEntry(0, index, vis);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(vis, 2);
    // Entry past the end: nothing written, visibility reads visible.
    index = 5, vis = 9;
    view.GetClassEntry(3, index, vis);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(vis, 0);
    const TransformMatrix m = view.GetMatrix();
    EXPECT_EQ(m.mat[0][1], 1);
    EXPECT_EQ(m.mat[1][0], -1);
    EXPECT_EQ(m.mat[3][0], 100);
    EXPECT_EQ(m.mat[3][2], -7);
    EXPECT_EQ(Live(), before + 1);
  }
  // The duplicate is gone; the document's view is unchanged.
  EXPECT_EQ(Live(), before);
  ASSERT_NE(doc().Get(h), nullptr);
  EXPECT_EQ(doc().Get(h)->view->layers.size(), 2u);
}

TEST_F(ViewObjTest, FreeStandingCopiesAndSelfAssignment) {
  ydhost::Object& v = View();
  const size_t before = Live();
  {
    YDViewObj fresh;
    EXPECT_EQ(fresh.GetHandle(), nullptr);
    ASSERT_NE(fresh.GetViewRef(), nullptr);
    EXPECT_EQ(fresh.GetLayerCount(), 0u);
    const TransformMatrix id = fresh.GetMatrix();
    EXPECT_EQ(id.mat[0][0], 1);
    EXPECT_EQ(id.mat[3][0], 0);

    YDViewObj fromDoc(ydhost::Document::HandleOf(v.id));
    YDViewObj copy(fromDoc);
    EXPECT_EQ(copy.GetHandle(), nullptr);
    EXPECT_NE(copy.GetViewRef(), fromDoc.GetViewRef());
    EXPECT_EQ(copy.GetLayerCount(), 2u);
    fresh = copy;
    EXPECT_EQ(fresh.GetLayerCount(), 2u);
    EXPECT_NE(fresh.GetViewRef(), copy.GetViewRef());
    // Self-assignment keeps a valid record with the same entries.
    YDViewObj& same = copy;
    copy = same;
    ASSERT_NE(copy.GetViewRef(), nullptr);
    EXPECT_EQ(copy.GetLayerCount(), 2u);
    // A wrapper of a document view assigned to itself drops its wrapped
    // handle with the released duplicate instead of keeping it dangling.
    YDViewObj& self = fromDoc;
    fromDoc = self;
    EXPECT_EQ(fromDoc.GetHandle(), nullptr);
    EXPECT_EQ(fromDoc.GetLayerCount(), 2u);
    EXPECT_EQ(Live(), before + 3);  // fresh, the duplicate, copy
  }
  EXPECT_EQ(Live(), before);
  EXPECT_TRUE(violations.empty());
}

}  // namespace
