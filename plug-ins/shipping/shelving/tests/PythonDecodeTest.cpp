// The records as an independent reader sees them: Python's struct (">i",
// ">d") and mac_roman codec decode what the writers stored, and Python's
// uuid module parses the identity text.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Material.h"
#include "ObjectIdentity.h"
#include "ShelvingFixture.h"
#include "StoredObjects.h"

using namespace Shelving;

namespace {

// Writes one field of each kind with values that expose a wrong sign, width or byte order: the
// 64-bit pattern has its top bit set, and 0xC350 would read as negative if taken as signed 16-bit.
// The order of the writes is the record layout, so a change here needs the same change in the
// decoding script.
class Utf8Probe : public YDNamedDataObject {
 public:
  Utf8Probe() : YDNamedDataObject(TXString("Ma\xc3\xaftre"), FourCC("RJTS")) {}
  void WriteFields(YDDataObjectStreamer& s) override {
    s.WriteDouble(-1234.5678);
    s.WriteInt16(-2);
    s.WriteInt32(-70000);
    s.WriteInt64(0xFEDCBA9876543210ull);
    s.WriteString(TXString("\xe2\x82\xac \xe4\xb8\xad"), kStreamUTF8);
    s.WriteUInt16(0xC350);
  }
  // The probe is only written and never loaded back, since decoding is left to Python.
  void ReadFields(YDDataObjectReader&) override {}
  int GetVersion() const override { return 7; }
};

// Returns the command's standard output. If the pipe cannot be opened the result is empty, which
// the caller's JSON parse then rejects; the exit status is not passed on.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

}  // namespace

TEST_F(ShelvingTest, PythonDecodesTheRecordsAsWritten) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  fs::path dir = fs::temp_directory_path() / ("shelving-records-" + std::to_string(getpid()));
  fs::create_directories(dir);
  KDObjectHandle owner = NewOwner();

  ObjectWithID id;  // a new identity
  id.SetHandle(owner);
  id.SaveIdentity();
  Material m(18.5);
  m.Details().boardName = TXString("Ch\xc3\xaa" "ne");  // e-circumflex: Mac Roman 0x90
  m.Details().covering1Thickness = 0.75;
  m.Details().edges[1] = EdgeMaterial{TXString("ABS \xe2\x80\x93 2mm"), 2, 0.5};
  m.Details().note = TXString("\xc2\xb0 n\xc3\xb8te");
  m.Details().materialName = TXString("Oak");
  m.Textures().Slot(6) = TextureSlot{-1, TXString("-")};
  m.SaveToObject(owner);
  ConstructionParts parts;
  parts.SetName(TXString("Side L"), TXString("Left side"));
  parts.SetGroup(TXString("Back"), 4);
  parts.SaveToObject(owner);
  Utf8Probe probe;
  probe.SaveToObject(owner);

  // All four records hang on the same owner, and each object finds its own blob there, so they
  // must be saved before this runs. The temporary stream closes at the end of its statement, so
  // the file is complete when its path is returned.
  auto dump = [&](YDNamedDataObject& o, const char* kind) {
    std::vector<uint8_t> bytes = StreamOf(o.FindDataBlob(owner));
    std::ofstream(dir / (std::string(kind) + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / (std::string(kind) + ".bin")).string();
  };
  std::string files = dump(id, "identity") + " " + dump(m, "material") + " " + dump(parts, "parts") + " " +
                      dump(probe, "probe");
  std::string out = RunCommand(std::string(PYTHON3) + " " + SHELVING_TEST_SCRIPTS + "/decode_records.py " + files);
  // The command has finished reading by now, and removing the folder before the first assertion
  // leaves nothing behind when one fails.
  fs::remove_all(dir);
  // With exceptions turned off, bad output gives a discarded value, and the assertion can print
  // the raw text.
  nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;

  EXPECT_EQ(j["identity"]["version"], 2);
  EXPECT_EQ(j["identity"]["name"], "");
  EXPECT_EQ(j["identity"]["uuid"], id.GetUUID().GetStdString());
  EXPECT_EQ(j["identity"]["canonical"], id.GetUUID().GetStdString());
  EXPECT_EQ(j["identity"]["rest"], 0);

  EXPECT_EQ(j["material"]["version"], 4);
  EXPECT_EQ(j["material"]["layers"][0][0], 18.5);
  EXPECT_EQ(j["material"]["layers"][0][1], "Ch\xc3\xaa" "ne");
  EXPECT_EQ(j["material"]["layers"][1][0], 0.75);
  // Four edges are stored although only edge 1 was set.
  EXPECT_EQ(j["material"]["edges"].size(), 4u);
  EXPECT_EQ(j["material"]["edges"][1][0], "ABS \xe2\x80\x93 2mm");
  EXPECT_EQ(j["material"]["edges"][1][2], 0.5);
  EXPECT_EQ(j["material"]["finishings"][3], "\xc2\xb0 n\xc3\xb8te");
  EXPECT_EQ(j["material"]["materialName"], "Oak");
  EXPECT_EQ(j["material"]["textures"][6][0], "-");
  EXPECT_EQ(j["material"]["textures"][6][1], -1);
  EXPECT_EQ(j["material"]["rest"], 0);

  EXPECT_EQ(j["parts"]["version"], 1);
  // "Side L" was only named yet carries the number 1, and "Back" was only given a group yet is
  // stored, with an empty name.
  EXPECT_EQ(j["parts"]["entries"], nlohmann::json::parse(R"([["Back","",4],["Side L","Left side",1]])"));
  EXPECT_EQ(j["parts"]["rest"], 0);

  EXPECT_EQ(j["probe"]["version"], 7);
  EXPECT_EQ(j["probe"]["name"], "Ma\xc3\xaftre");
  EXPECT_EQ(j["probe"]["double"], -1234.5678);
  EXPECT_EQ(j["probe"]["int16"], -2);
  EXPECT_EQ(j["probe"]["int32"], -70000);
  // Compared as unsigned, because the value lies above the signed 64-bit maximum.
  EXPECT_EQ(j["probe"]["int64"], 0xFEDCBA9876543210ull);
  EXPECT_EQ(j["probe"]["utf8"], "\xe2\x82\xac \xe4\xb8\xad");
  EXPECT_EQ(j["probe"]["uint16"], 0xC350);
  EXPECT_EQ(j["probe"]["rest"], 0);
}
