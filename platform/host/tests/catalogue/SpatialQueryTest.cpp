// The host's spatial query answers as a walk of every object would, through
// moves, vertex edits, group members and symbol definitions changing, undo,
// deletion and a file opened again: every object whose bounds meet the
// rectangle is given, in document order, and nothing far from it.
#include <algorithm>
#include <filesystem>
#include <random>

#include "Fixture.h"
#include "ydhost/LibraryFiles.h"

namespace {

constexpr int16_t kLineType = 2, kGroupType = 11, kSymbolType = 15;


WorldRect Rect(double left, double bottom, double right, double top) {
  WorldRect r;
  r.left = left, r.bottom = bottom, r.right = right, r.top = top;
  return r;
}

bool Meet(const WorldRect& a, const WorldRect& b, double slack = 0) {
  return !(b.left > a.right + slack || a.left > b.right + slack || b.bottom > a.top + slack ||
           a.bottom > b.top + slack);
}

class SpatialQueryTest : public CatalogueTest {
 protected:
  std::mt19937 random{62};

  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }

  // The members of a layer the document's spatial query gives for a
  // rectangle, as handles.
  std::vector<KDObjectHandle> Near(KDObjectHandle layer, const WorldRect& rect) {
    std::vector<KDObjectHandle> out;
    for (ydhost::ObjectId id : doc().MembersNear(ydhost::Document::IdOf(layer), rect))
      if (doc().Find(id)) out.push_back(ydhost::Document::HandleOf(id));
    return out;
  }

  std::vector<KDObjectHandle> Members(KDObjectHandle layer) {
    std::vector<KDObjectHandle> out;
    for (KDObjectHandle m = JD_FirstMemberObject(cb, layer); m; m = JD_NextObject(cb, m)) out.push_back(m);
    return out;
  }

  // Every probe rectangle against the walk of the layer's members: the
  // query gives each member whose bounds meet it, in the layer's order, and
  // only members near it (symbols, which follow their definitions, and
  // lines, which the pick test meets along their infinite lines, and groups
  // of them may always come).
  void CheckAgainstWalk(const char* stage) {
    SCOPED_TRACE(stage);
    KDObjectHandle layer = JD_GetActiveLayer(cb);
    const std::vector<KDObjectHandle> members = Members(layer);
    std::vector<WorldRect> probes;
    for (int i = 0; i < 60; ++i) {
      const double x = Uniform(-50, 1050), y = Uniform(-50, 1050), size = i % 3 == 0 ? 0 : Uniform(1, i % 3 == 1 ? 20 : 300);
      probes.push_back(Rect(x, y, x + size, y + size));
    }
    probes.push_back(Rect(-1e9, -1e9, 1e9, 1e9));
    size_t met = 0;
    for (const WorldRect& probe : probes) {
      const std::vector<KDObjectHandle> near = Near(layer, probe);
      std::vector<KDObjectHandle> expected;
      for (KDObjectHandle m : members) {
        WorldRect b;
        if (JD_GetObjectBounds(cb, m, &b) && Meet(b, probe)) expected.push_back(m);
      }
      // In the layer's order.
      std::vector<size_t> at;
      for (KDObjectHandle h : near) {
        auto it = std::find(members.begin(), members.end(), h);
        ASSERT_NE(it, members.end()) << "not a member of the layer";
        at.push_back(size_t(it - members.begin()));
      }
      EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
      for (KDObjectHandle h : expected)
        EXPECT_NE(std::find(near.begin(), near.end(), h), near.end())
            << "member " << ydhost::Document::IdOf(h) << " missed by (" << probe.left << ", " << probe.bottom << ")";
      for (KDObjectHandle h : near) {
        WorldRect b;
        const int16_t type = obj(h)->type;
        if (type == kSymbolType || type == kLineType || type == kGroupType) continue;
        ASSERT_TRUE(JD_GetObjectBounds(cb, h, &b));
        EXPECT_TRUE(Meet(b, probe, 0.01)) << "member " << ydhost::Document::IdOf(h) << " far from the probe";
      }
      met += expected.size();
    }
    EXPECT_GT(met, probes.size());  // the probes meet objects, not only empty ground
  }
};

TEST_F(SpatialQueryTest, AnswersAsAWalkThroughChangesUndoAndReopening) {
  std::vector<KDObjectHandle> squares;
  for (int i = 0; i < 40; ++i) squares.push_back(Square(cb, Uniform(0, 1000), Uniform(0, 1000), Uniform(1, 30)));
  for (int i = 0; i < 10; ++i) JD_CreateLocus(cb, P(Uniform(0, 1000), Uniform(0, 1000)));
  for (int i = 0; i < 5; ++i) JD_CreateLine(cb, P(Uniform(0, 1000), Uniform(0, 1000)), P(Uniform(0, 1000), Uniform(0, 1000)));
  KDObjectHandle group = JD_CreateGroup(cb);
  std::vector<KDObjectHandle> inGroup;
  for (int i = 0; i < 3; ++i) {
    inGroup.push_back(Square(cb, 100 + 50 * i, 800, 10));
    JD_AddObjectToContainer(cb, inGroup.back(), group);
  }
  KDObjectHandle definition = JD_CreateSymbolDefinition(cb, TXString("Probe Symbol"));
  ASSERT_TRUE(definition);
  KDObjectHandle drawn = Square(cb, 0, 0, 5);
  JD_AddObjectToContainer(cb, drawn, definition);
  ASSERT_TRUE(JD_PlaceSymbolByName(cb, TXString("Probe Symbol"), P(500, 500), 0));
  ASSERT_TRUE(JD_PlaceSymbolByName(cb, TXString("Probe Symbol"), P(900, 100), 30));
  CheckAgainstWalk("made");

  // Moves, a vertex edit, a group member moved (the group's bounds follow).
  for (int i = 0; i < 15; ++i) JD_MoveObject(cb, squares[size_t(i)], Uniform(-300, 300), Uniform(-300, 300));
  JD_SetPolyVertex(cb, squares[20], 1, P(990, 990), 0, 0, true);
  JD_MoveObject(cb, inGroup[1], 400, -600);
  CheckAgainstWalk("moved");

  // The symbol's drawing moves: every instance with it.
  JD_MoveObject(cb, drawn, 40, 40);
  CheckAgainstWalk("definition changed");

  // Changes in an event, then undone.
  doc().BeginUndoEvent(0);
  for (int i = 15; i < 25; ++i) {
    doc().RecordChange(ydhost::Document::IdOf(squares[size_t(i)]));
    JD_MoveObject(cb, squares[size_t(i)], Uniform(-500, 500), Uniform(-500, 500));
  }
  KDObjectHandle made = Square(cb, 10, 10, 980);
  doc().RecordNew(ydhost::Document::IdOf(made));
  doc().EndUndoEvent();
  CheckAgainstWalk("changed in an event");
  ASSERT_TRUE(doc().Undo());
  CheckAgainstWalk("undone");

  // Deleted objects go; a new one comes.
  for (int i = 25; i < 30; ++i) JD_DeleteObject(cb, squares[size_t(i)], false);
  squares.erase(squares.begin() + 25, squares.begin() + 30);
  JD_DeleteObject(cb, inGroup[0], false);
  Square(cb, 600, 600, 50);
  CheckAgainstWalk("deleted");

  // The document written and opened again, then changed.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "spatial-query-test.ydlib";
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(file, doc(), error)) << error;
  auto reopened = std::make_unique<ydhost::Document>();
  ASSERT_TRUE(ydhost::LoadLibraryFile(file, *reopened, error)) << error;
  std::filesystem::remove(file);
  host.ReplaceDocument(std::move(reopened));
  CheckAgainstWalk("reopened");
  std::vector<KDObjectHandle> now = Members(JD_GetActiveLayer(cb));
  for (size_t i = 0; i < now.size(); i += 3) JD_MoveObject(cb, now[i], Uniform(-200, 200), Uniform(-200, 200));
  CheckAgainstWalk("moved after reopening");
}

}  // namespace
