// The object builder end to end: ydhost loads the fixture plug-in, places
// its parametric object, and the document's JSON dump and SVG plan view
// must equal the golden files (the actual output is written beside the
// build when they differ).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(KXBuilderFixture, PlacedObjectMatchesTheGoldenDumps) {
  fs::path outDir = fs::path(YD_BINARY_DIR) / "kxbuilder-fixture";
  fs::create_directories(outDir);
  std::ostringstream out;
  {
    ydhost::Host host(YD_RESOURCE_DIR);
    host.SetStrict(true);
    std::vector<std::string> violations;
    host.SetViolationHandler([&](const std::string& what) { violations.push_back(what); });
    {
      ydhost::Session session(host, out, YD_PLUGIN_DIR, outDir.string());
      ASSERT_EQ(session.RunFile((fs::path(YD_TEST_DATA_DIR) / "builder.session").string()), 0) << out.str();
    }
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  EXPECT_NE(out.str().find("placed fixture with 4 members"), std::string::npos) << out.str();
  for (const char* name : {"kxbuilder.json", "kxbuilder.svg"}) {
    std::string actual = Read(outDir / name);
    std::string golden = Read(fs::path(YD_TEST_DATA_DIR) / "golden" / name);
    ASSERT_FALSE(actual.empty()) << name;
    EXPECT_TRUE(actual == golden) << name << " differs from the golden file; the actual output is in " << outDir;
  }
  // What the golden files hold, so a regenerated golden cannot hide a loss:
  // every primitive kind, both solid operations and the placeholder text.
  std::string json = Read(outDir / "kxbuilder.json");
  for (const char* kind : {"kLineNode", "kPolygonNode", "kArcNode", "kTextNode", "kLocusNode", "qPolyNode",
                           "kNurbsSurfaceNode", "kExtrudeNode", "kLocus3DNode", "kCSGTreeNode", "kBoxNode"})
    EXPECT_NE(json.find(kind), std::string::npos) << kind;
  EXPECT_NE(json.find("A line needs two different end points."), std::string::npos);
  size_t solids = 0;
  for (size_t at = json.find("kCSGTreeNode"); at != std::string::npos; at = json.find("kCSGTreeNode", at + 1)) ++solids;
  EXPECT_EQ(solids, 2u);
}

}  // namespace
