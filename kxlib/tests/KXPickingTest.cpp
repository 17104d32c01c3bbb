// The object at a point: a symbol in a wall found only when walls are
// opened and only within the pixel limit (a candidate beyond it gives
// nothing), the wall itself by its edge otherwise; a group answered as a
// whole unless groups are opened; a symbol instance searched in its
// definition with the point moved by the difference of the two boxes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxpicking.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

class KXPickingTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  void Run(const std::string& line) {
    if (!session) session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    EXPECT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError;
  }
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(host).named.at(label); }
};

TEST_F(KXPickingTest, SymbolsInAWall) {
  Run("wall w 0 0 3000 0 thickness 200");
  Run("rect pane -40 -10 40 10");
  Run("scene-symbol Window pane");
  Run("scene-place-symbol win Window 0 0");
  Run("wall-symbol w win 500");
  treffer_anfrage q;
  EXPECT_TRUE(q.ist_standard());
  KDObjectHandle found = nullptr;
  objekt_an_punkt_suchen(Named("w"), found, kx_point(510, 100), q);
  EXPECT_EQ(found, Named("w")) << "a default request does not look into walls";
  EXPECT_FALSE(q.hit.in_wall);

  q.walls = true;
  EXPECT_FALSE(q.ist_standard());
  objekt_an_punkt_suchen(Named("w"), found, kx_point(510, 100), q);
  EXPECT_EQ(found, Named("win"));
  EXPECT_TRUE(q.hit.in_wall);
  EXPECT_EQ(q.hit.wall, Named("w"));
  EXPECT_EQ(q.hit.object, Named("win"));

  // Far from the symbol along the wall: the wall by its edge.
  objekt_an_punkt_suchen(Named("w"), found, kx_point(2500, 100), q);
  EXPECT_EQ(found, Named("w"));
  EXPECT_FALSE(q.hit.in_wall);
  // Beside the symbol but beyond the pixel limit: nothing.
  q.pixel_limit = 0;
  objekt_an_punkt_suchen(Named("w"), found, kx_point(530, 100), q);
  EXPECT_EQ(found, nullptr);
}

TEST_F(KXPickingTest, GroupsAndSymbolDefinitions) {
  Run("rect a 0 0 10 10");
  Run("rect b 100 0 110 10");
  Run("group g a b");
  treffer_anfrage q;
  KDObjectHandle found = nullptr;
  objekt_an_punkt_suchen(Named("g"), found, kx_point(105, 10.2), q);
  EXPECT_EQ(found, Named("g")) << "the group as a whole";
  q.groups = true;
  objekt_an_punkt_suchen(Named("g"), found, kx_point(105, 10.2), q);
  EXPECT_EQ(found, Named("b"));
  EXPECT_EQ(q.hit.object_type, 3);
  EXPECT_EQ(q.hit.index, 1);

  Run("rect pane -40 -10 40 10");
  Run("scene-symbol Window pane");
  Run("scene-place-symbol s Window 1000 1000");
  treffer_anfrage d;
  objekt_an_punkt_suchen(Named("s"), found, kx_point(1040.3, 1000), d);
  ASSERT_NE(found, nullptr) << "searched in the definition with the point moved";
  EXPECT_EQ(d.hit.object_type, 3);
  EXPECT_EQ(d.hit.index, 2) << "the definition's right side";
  objekt_an_punkt_suchen(Named("s"), found, kx_point(1000, 1000), d);
  EXPECT_EQ(found, nullptr) << "inside, away from the edges";
  d.symbols = false;
  objekt_an_punkt_suchen(Named("s"), found, kx_point(1040.3, 1000), d);
  EXPECT_EQ(found, nullptr) << "a symbol is not opened without the flag";
  EXPECT_EQ(eltern_vom_typ(Named("a"), 11), Named("g"));
  EXPECT_EQ(eltern_vom_typ(Named("a"), 86), nullptr);
}

}  // namespace
}  // namespace kxtest
