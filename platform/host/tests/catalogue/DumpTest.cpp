// The document dumps: JSON compared with a small golden file, the SVG plan
// view and the session commands that write them.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "TXString.h"
#include "ydhost/DocDump.h"
#include "ydhost/Session.h"

namespace {

void BuildSmallDocument(CallBackBlock* cb) {
  JD_SetClassUseAttributes(cb, JD_GetClassByName(cb, TXString("Walls")), false);
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(40, 0), P(40, 30), P(0, 30)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  JD_SetObjectName(cb, p, TXString("Room"));
  JD_CreateArc(cb, WorldRect{10, 50, -10, 70}, 0, 180);
  KDObjectHandle g = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, JD_CreateLine(cb, P(0, 40), P(40, 40)), g);
  JD_CreateText(cb, TXString("Kitchen"), P(5, 15), false, 0);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Stool"));
  JD_AddObjectToContainer(cb, JD_CreateOval(cb, WorldRect{2, -2, -2, 2}), def);
  JD_PlaceSymbol(cb, TXString("Stool"), P(20, 20), 0);
  KDObjectHandle w = JD_CreateWall(cb, P(0, -5), P(40, -5), 2);
  JD_SetObjectClass(cb, w, JD_GetClassByName(cb, TXString("Walls")));
  JD_SetLineWeight(cb, w, 20);
  JD_CreateLayer(cb, TXString("Notes"), 1);
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(CatalogueTest, JsonDumpMatchesTheGoldenDocument) {
  BuildSmallDocument(cb);
  std::string json = ydhost::DumpJson(doc());
  std::filesystem::path golden = std::filesystem::path(YD_TEST_DATA_DIR) / "small_document.json";
  std::string expected = Read(golden);
  if (json != expected) {
    std::ofstream(std::filesystem::path(YD_BINARY_DIR) / "small_document.actual.json") << json;
    ADD_FAILURE() << "the dump differs from " << golden << " (actual output beside the build)";
  }
}

TEST_F(CatalogueTest, SvgPlanViewDrawsEveryVisibleShape) {
  BuildSmallDocument(cb);
  std::string svg = ydhost::DumpSvg(doc());
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  size_t paths = 0;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, 5u);  // room, arc, line, stool oval, wall
  EXPECT_NE(svg.find(">Kitchen</text>"), std::string::npos);
  EXPECT_NE(svg.find("translate(20 20)"), std::string::npos);
  EXPECT_NE(svg.find("data-name=\"Notes\""), std::string::npos);
}

TEST_F(CatalogueTest, SessionCommandsWriteTheDumpsAndUndo) {
  std::filesystem::path out = std::filesystem::path(YD_BINARY_DIR) / "catalogue-session";
  std::filesystem::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  JD_BeginUndoEvent(cb, 21);
  BuildSmallDocument(cb);
  JD_EndUndoEvent(cb);
  EXPECT_EQ(session.RunLine("dump-json doc.json"), 0);
  EXPECT_EQ(session.RunLine("dump-svg doc.svg"), 0);
  EXPECT_EQ(Read(out / "doc.json"), ydhost::DumpJson(doc()));
  EXPECT_EQ(session.RunLine("undo"), 0);
  EXPECT_EQ(ydhost::DumpJson(doc()).find("Kitchen"), std::string::npos);
  EXPECT_NE(session.RunLine("dump-json"), 0);
}

}  // namespace
