// Pipe crossings: every pipe pair through the host's geometry service,
// recorded in both pipes (hidden in the other), compared with CGAL's
// segment intersections on random layouts.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "network/Crossings.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydfc/tools/TaggedData.h"

namespace {

using namespace Irrigation;
using namespace Irrigation::Extensions;
using YDFC::Math::YDPoint2D;

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;

// The search as a pipe's regeneration makes it: the pipe saved after.
std::vector<SPipeCrossing> Search(Data::CObjPipe& pipe, std::vector<KDObjectHandle>* touched) {
  std::vector<SPipeCrossing> shown = FindCrossings(pipe, touched);
  pipe.Save();
  return shown;
}

class CrossingsTest : public SprinklerTest {
 protected:
  // No calculation lands between the steps: results applied while the
  // last pipe is still being regenerated would leave its crossings kept
  // through its next regeneration, which then searches none.
  void SetUp() override {
    SprinklerTest::SetUp();
    HoldCalculations();
  }
  // A pipe along a straight path, placed as the path tool places it.
  KDObjectHandle StraightPipe(double x0, double y0, double x1, double y1) {
    return ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{x0, y0, 0}, {x1, y1, 0}});
  }
};

// A pipe whose crossed pipe no longer lists it (a record of an older
// search) lists that pipe once after its search, not twice.
TEST_F(CrossingsTest, APipeListsACrossedPipeOnceWhenTheOtherLostItsEntry) {
  KDObjectHandle b = StraightPipe(0, 0, 100, 0);
  KDObjectHandle a = StraightPipe(50, -50, 50, 50);
  AsModule([&] {
    const int32_t nb = gSDK->GetObjectInternalIndex(b);
    {
      Data::CObjPipe q(b);
      q.RemoveCrossings(a);
      q.Save();
    }
    Data::CObjPipe p(a);
    ASSERT_EQ(p.GetCrossedObjects(), std::vector<int32_t>{nb});
    std::vector<Data::SJumpCandidate> visible;
    std::vector<KDObjectHandle> touched;
    p.UpdateCrossings(visible, touched);
    EXPECT_EQ(p.GetCrossedObjects(), std::vector<int32_t>{nb});
    EXPECT_EQ(visible.size(), 1u);
    EXPECT_EQ(Data::CObjPipe(b).GetCrossedObjects(), std::vector<int32_t>{gSDK->GetObjectInternalIndex(a)});
  });
}

// Two crossing pipes: the crossing is shown in the pipe that searched (the
// one placed last, whose regeneration found it) and hidden in the other; a
// joint at an end is no crossing.
TEST_F(CrossingsTest, RecordedInBothPipes) {
  KDObjectHandle b = StraightPipe(0, 0, 100, 0);
  KDObjectHandle a = StraightPipe(50, -50, 50, 50);
  KDObjectHandle c = StraightPipe(100, 0, 200, 0);  // meets b at its end
  AsModule([&] {
    {
      Data::CObjPipe cleared(a);
      cleared.ClearCrossings();
      cleared.Save();
    }
    Data::CObjPipe pipe(a);
    std::vector<KDObjectHandle> touched;
    std::vector<Data::SJumpCandidate> shown;
    pipe.UpdateCrossings(shown, touched);
    EXPECT_EQ(touched, std::vector<KDObjectHandle>{b});
    EXPECT_EQ(shown.size(), 1u);
    if (shown.size() == 1) {
      // The record as the pipe holds it, in its own frame, with index 0.
      const YDPoint2D local = pipe.GetMatrix().InverseTransformPoint2D(YDPoint2D(50, 0));
      EXPECT_NEAR(shown[0].point.DistanceTo(local), 0, 1e-9);
      EXPECT_NEAR(shown[0].station, 50, 1e-9);
      EXPECT_EQ(shown[0].crossingIndex, 0);
      EXPECT_FALSE(shown[0].isHidden);
      EXPECT_EQ(pipe.GetCrossedObjects(), std::vector<int32_t>{gSDK->GetObjectInternalIndex(b)});
    }
    // The pipe itself is left to its caller to save.
    EXPECT_TRUE(ReadCrossings(a).empty());
    pipe.Save();
    const auto theirs = ReadCrossings(b);
    EXPECT_EQ(theirs.size(), 1u);
    if (!theirs.empty()) {
      EXPECT_TRUE(theirs[0].hidden);
    }
    EXPECT_TRUE(ReadCrossings(c).empty());
    // A second search finds nothing new; frozen crossings are not searched.
    EXPECT_EQ(Search(pipe, nullptr).size(), 1u);
    EXPECT_EQ(ReadCrossings(a).size(), 1u);
    Data::CObjPipe other(b);
    other.SetCrossingsFrozen(true);
    EXPECT_TRUE(Search(other, nullptr).empty());
    return 0;
  });
}

// A crossing within 0.01 of an end of either path is a joint, not a
// crossing.
TEST_F(CrossingsTest, CrossingsNearAnEndAreJoints) {
  KDObjectHandle b = StraightPipe(0, 0, 100, 0);
  KDObjectHandle a = StraightPipe(50, -50, 50, 50);
  KDObjectHandle nearEnd = StraightPipe(99.995, -50, 99.995, 50);
  KDObjectHandle nearItsEnd = StraightPipe(20, -0.005, 20, 50);
  AsModule([&] {
    for (KDObjectHandle h : {a, b, nearEnd, nearItsEnd}) WriteCrossings(h, {});
    Data::CObjPipe pipe(a);
    EXPECT_EQ(Search(pipe, nullptr).size(), 1u);
    EXPECT_EQ(ReadCrossings(b).size(), 1u);
    EXPECT_EQ(ReadCrossings(a).size(), 1u);
    for (KDObjectHandle h : {nearEnd, nearItsEnd}) {
      Data::CObjPipe joint(h);
      EXPECT_TRUE(Search(joint, nullptr).empty());
      EXPECT_TRUE(ReadCrossings(h).empty());
    }
    return 0;
  });
}

// A pipe's path is crossed with another path on a temporary polygon object
// of the document, which goes again: the world points where they cross,
// neither path's ends, and with excludeVertices none of the other's vertices.
TEST_F(CrossingsTest, APathIsCrossedOnATemporaryObjectThatGoesAgain) {
  KDObjectHandle q = StraightPipe(0, 0, 100, 0);
  auto& tool = ydhost::Extensions::Of(*host).Tool();
  KDObjectHandle bent = tool.PlaceOnPath(u"IrrigationPipe", {{20, -10, 0}, {20, 10, 0}, {80, 10, 0}});
  KDObjectHandle corner = tool.PlaceOnPath(u"IrrigationPipe", {{30, -10, 0}, {30, 5, 0}, {40, 15, 0}});
  KDObjectHandle touching = StraightPipe(100, 5, 150, 50);
  JD_MoveObject(gHostCallBack, q, 0, 5);
  ydhost::Document& doc = host->Doc();
  AsModule([&] {
    Data::CObjPipe pipe(q);
    std::vector<YDPoint2D> points;
    auto cross = [&](KDObjectHandle other, bool excludeVertices) {
      KDObjectHandle world = Data::CObjPipe(other).MakeWorldPathObject();
      const size_t slots = doc.SlotCount();
      const bool found = pipe.IntersectWithPath(YDFC::YDObjects::YDObject(world), points, excludeVertices);
      EXPECT_EQ(doc.SlotCount(), slots + 1);
      EXPECT_FALSE(doc.IsValid(ydhost::Document::HandleOf(ydhost::ObjectId(slots))));
      gSDK->DeleteObject(world, false);
      return found;
    };
    EXPECT_TRUE(cross(bent, false));
    EXPECT_EQ(points.size(), 1u);
    if (points.size() != 1) return 1;
    EXPECT_TRUE(points[0].IsNear(YDPoint2D(20, 5), 1e-9));
    EXPECT_TRUE(cross(corner, false));
    EXPECT_FALSE(cross(corner, true));
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(cross(touching, false));
    return 0;
  });
}

// A locked pipe is still a pipe that others cross: the search of the whole
// document and the search near one pipe both meet it, and its crossing is
// recorded in both pipes.
TEST_F(CrossingsTest, LockedPipesAreCrossedToo) {
  for (const bool whole : {true, false}) {
    KDObjectHandle b = StraightPipe(0, 1000 * whole, 100, 1000 * whole);
    KDObjectHandle a = StraightPipe(50, 1000 * whole - 50, 50, 1000 * whole + 50);
    host->Doc().Change(ydhost::Document::IdOf(b)).locked = true;
    AsModule([&] {
      EXPECT_TRUE(gSDK->IsObjectLocked(b));
      WriteCrossings(a, {});
      WriteCrossings(b, {});
      if (whole) {
        FindAllCrossings();
      } else {
        Data::CObjPipe pipe(a);
        Search(pipe, nullptr);
      }
      const auto mine = ReadCrossings(a), theirs = ReadCrossings(b);
      EXPECT_EQ(mine.size(), 1u) << whole;
      EXPECT_EQ(theirs.size(), 1u) << whole;
      if (mine.size() == 1) {
        EXPECT_NEAR(mine[0].point.x, 50, 1e-9) << whole;
        EXPECT_NEAR(mine[0].point.y, 1000 * whole, 1e-9) << whole;
        EXPECT_EQ(mine[0].other, gSDK->GetObjectInternalIndex(b)) << whole;
      }
      return 0;
    });
  }
}

// The search asks the host only for the pipes near the searching one, and
// looks at the pipes it has crossings with: a pipe moved across it, the
// move undone and the pipe deleted are found or not where they are now; a
// pipe moved away is met once more, when both lose the crossing.
TEST_F(CrossingsTest, FollowMovedUndoneAndDeletedPipes) {
  KDObjectHandle a = StraightPipe(0, 0, 100, 0);
  KDObjectHandle b = StraightPipe(50, 500, 50, 600);
  KDObjectHandle d = StraightPipe(0, 2000, 100, 2000);
  ydhost::Document& doc = host->Doc();
  auto met = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjPipe pipe(h);
      std::vector<KDObjectHandle> touched;
      Search(pipe, &touched);
      return touched;
    });
  };
  const std::vector<KDObjectHandle> none, justB{b};
  // The host's spatial query gives the pipes near a's path, not those far
  // from it.
  AsModule([&] {
    WorldRect rect;
    rect.left = -1, rect.right = 101, rect.bottom = -1, rect.top = 1;
    std::vector<KDObjectHandle> near;
    for (ydhost::ObjectId id : doc.MembersNear(ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack)), rect))
      near.push_back(ydhost::Document::HandleOf(id));
    EXPECT_NE(std::find(near.begin(), near.end(), a), near.end());
    EXPECT_EQ(std::find(near.begin(), near.end(), b), near.end());
    EXPECT_EQ(std::find(near.begin(), near.end(), d), near.end());
    return 0;
  });
  EXPECT_EQ(met(a), none);
  AsModule([&] {
    JD_MoveObject(gHostCallBack, b, 0, -550);  // across a at (50, 0)
    return 0;
  });
  EXPECT_EQ(met(a), justB);
  doc.BeginUndoEvent(0);
  AsModule([&] {
    gSDK->RecordObjectBeforeChange(b);
    JD_MoveObject(gHostCallBack, b, 0, 2000);  // across d instead
    return 0;
  });
  doc.EndUndoEvent();
  EXPECT_EQ(met(a), justB);
  AsModule([&] {
    EXPECT_TRUE(Data::CObjPipe(a).GetCrossedObjects().empty());
    EXPECT_TRUE(Data::CObjPipe(b).GetCrossedObjects().empty());
    return 0;
  });
  EXPECT_EQ(met(a), none);
  EXPECT_EQ(met(d), justB);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(met(d), none);
  EXPECT_EQ(met(a), justB);
  AsModule([&] {
    JD_DeleteObject(gHostCallBack, b, false);
    return 0;
  });
  EXPECT_EQ(met(a), none);
}

// The two crossing flags as a pipe's record stores them: a pipe whose
// neighbour or frozen flag is set does not search, in the search of one
// pipe or of the whole layout; the pipe searching after it still finds the
// crossing, so the crossing is shown there and hidden in the flagged one.
// The record keeps the update mark beside the flags.
TEST_F(CrossingsTest, StoredFlagsKeepAPipeFromSearching) {
  struct Case {
    bool neighbour, frozen;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    const double y = 1000 * (2 * c.neighbour + c.frozen);
    KDObjectHandle first = StraightPipe(0, y, 100, y);
    KDObjectHandle second = StraightPipe(50, y - 50, 50, y + 50);
    const std::string what = std::to_string(c.neighbour) + "/" + std::to_string(c.frozen);
    AsModule([&] {
      Data::CObjPipe pipe(first);
      pipe.SetNeighbourFlag(c.neighbour);
      pipe.SetCrossingsFrozen(c.frozen);
      pipe.SetUpdateMark(7);
      pipe.Save();
      const Data::CObjPipe again(first);
      EXPECT_EQ(again.GetNeighbourFlag(), c.neighbour) << what;
      EXPECT_EQ(again.GetCrossingsFrozen(), c.frozen) << what;
      EXPECT_EQ(again.GetUpdateMark(), 7) << what;
      bool neighbour = !c.neighbour, frozen = !c.frozen;
      Data::CObjPipe::ReadCrossingFlags(first, neighbour, frozen);
      EXPECT_EQ(neighbour, c.neighbour) << what;
      EXPECT_EQ(frozen, c.frozen) << what;
      const bool flagged = c.neighbour || c.frozen;
      for (const bool whole : {true, false}) {
        WriteCrossings(first, {});
        WriteCrossings(second, {});
        if (whole) {
          FindAllCrossings();
        } else {
          Data::CObjPipe searching(first);
          EXPECT_EQ(Search(searching, nullptr).size(), flagged ? 0u : 1u) << what;
          EXPECT_EQ(ReadCrossings(second).size(), flagged ? 0u : 1u) << what;
          Data::CObjPipe after(second);
          Search(after, nullptr);
        }
        const auto mine = ReadCrossings(first), theirs = ReadCrossings(second);
        EXPECT_EQ(mine.size(), 1u) << what << " " << whole;
        EXPECT_EQ(theirs.size(), 1u) << what << " " << whole;
        if (mine.size() == 1 && theirs.size() == 1) {
          EXPECT_EQ(mine[0].hidden, flagged) << what << " " << whole;
          EXPECT_EQ(theirs[0].hidden, !flagged) << what << " " << whole;
          EXPECT_NEAR(mine[0].point.x, 50, 1e-9) << what;
          EXPECT_NEAR(mine[0].point.y, y, 1e-9) << what;
        }
      }
      return 0;
    });
  }
  // A pipe whose record holds no flags reads them as clear.
  KDObjectHandle bare = StraightPipe(0, 9000, 100, 9000);
  AsModule([&] {
    for (int32_t item : {Data::kCrossingsLockedItem, Data::kCrossingsKeptItem})
      JD_Routine1246(gHostCallBack, bare, int32_t(Data::kNetworkDataTag), YDFC::Tools::kTaggedDataByte, item);
    bool neighbour = true, frozen = true;
    Data::CObjPipe::ReadCrossingFlags(bare, neighbour, frozen);
    EXPECT_FALSE(neighbour);
    EXPECT_FALSE(frozen);
    return 0;
  });
}

// Random layouts of straight pipes: every crossing point the module records
// (every pipe searched) matches one of CGAL's, within 1e-7, and the counts
// agree.
TEST_F(CrossingsTest, RandomLayoutsAgreeWithCgal) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<double> coordinate(0, 10000);
  for (int layout = 0; layout < 3; ++layout) {
    std::vector<Kernel::Segment_2> segments;
    std::vector<KDObjectHandle> pipes;
    for (int i = 0; i < 25; ++i) {
      const double x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
      segments.emplace_back(Kernel::Point_2(x0, y0), Kernel::Point_2(x1, y1));
      pipes.push_back(StraightPipe(x0, y0, x1, y1));
    }
    std::vector<Kernel::Point_2> expected;
    CGAL::compute_intersection_points(segments.begin(), segments.end(), std::back_inserter(expected));
    std::vector<YDPoint2D> found;
    AsModule([&] {
      for (KDObjectHandle h : pipes) {
        Data::CObjPipe pipe(h);
        for (const SPipeCrossing& c : Search(pipe, nullptr)) found.push_back(c.point);
      }
      return 0;
    });
    ASSERT_EQ(found.size(), expected.size()) << "layout " << layout;
    for (const Kernel::Point_2& p : expected) {
      const double x = CGAL::to_double(p.x()), y = CGAL::to_double(p.y());
      bool matched = false;
      for (const YDPoint2D& f : found) matched = matched || (std::abs(f.x - x) <= 1e-7 && std::abs(f.y - y) <= 1e-7);
      EXPECT_TRUE(matched) << x << "," << y;
    }
    AsModule([&] {
      for (KDObjectHandle h : pipes) JD_DeleteObject(gHostCallBack, h, false);
      return 0;
    });
  }
}

// A layout of a few hundred pipes with the awkward cases among them:
// vertical and horizontal ones on a grid, pipes lying along others
// (collinear, overlapping), pipes starting on another's end or middle, pipes
// of no length and bent ones. The search of the whole layout at once and the
// pipe-by-pipe search (in document order) leave exactly the lists that an
// all-pairs run of the same test gives: every pipe's path against every
// other's through the host's service, ends excluded, each new crossing shown
// in the searching pipe and hidden in the other.
TEST_F(CrossingsTest, WholeLayoutMatchesAllPairs) {
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> at(0, 2000), offset(-300, 300), unit(0, 1);
  std::uniform_int_distribution<int> grid(0, 80);
  std::vector<std::vector<WorldPt3>> paths;
  for (int i = 0; i < 300; ++i) {
    const double x = at(random), y = at(random);
    std::vector<WorldPt3> path;
    const size_t before = paths.size();
    const auto& earlier = before ? paths[size_t(random() % before)] : path;
    switch (i % 7) {
      case 0:  // vertical, on the grid
        path = {{25.0 * grid(random), 25.0 * grid(random), 0}};
        path.push_back({path[0].x, path[0].y + 25.0 * (grid(random) - 40), 0});
        break;
      case 1:  // horizontal, on the grid
        path = {{25.0 * grid(random), 25.0 * grid(random), 0}};
        path.push_back({path[0].x + 25.0 * (grid(random) - 40), path[0].y, 0});
        break;
      case 2:  // along an earlier pipe's first segment, overlapping it
        if (earlier.size() >= 2) {
          const double t0 = unit(random) - 0.5, t1 = t0 + 0.5 + unit(random);
          const auto& a = earlier[0];
          const auto& b = earlier[1];
          path = {{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y), 0}, {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y), 0}};
        }
        break;
      case 3:  // from an earlier pipe's end or the middle of its first segment
        if (earlier.size() >= 2) {
          const auto& a = earlier[0];
          const auto& b = earlier[1];
          path = {random() % 2 ? earlier.back() : WorldPt3{(a.x + b.x) / 2, (a.y + b.y) / 2, 0}};
          path.push_back({path[0].x + offset(random), path[0].y + offset(random), 0});
        }
        break;
      case 4:  // no length, on an earlier pipe's middle or anywhere
        if (earlier.size() >= 2 && random() % 2) {
          path = {{(earlier[0].x + earlier[1].x) / 2, (earlier[0].y + earlier[1].y) / 2, 0}};
        } else {
          path = {{x, y, 0}};
        }
        path.push_back(path[0]);
        break;
      case 5:  // bent: three vertices
        path = {{x, y, 0}, {x + offset(random), y + offset(random), 0}};
        path.push_back({path[1].x + offset(random), path[1].y + offset(random), 0});
        break;
      default:
        break;
    }
    if (path.empty()) path = {{x, y, 0}, {x + offset(random), y + offset(random), 0}};
    paths.push_back(path);
  }
  std::vector<KDObjectHandle> pipes;
  for (const auto& path : paths) {
    const KDObjectHandle h = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", path);
    if (h) pipes.push_back(h);
  }
  ASSERT_GT(pipes.size(), 280u);

  using Lists = std::vector<std::vector<SPipeCrossing>>;
  auto clear = [&] {
    AsModule([&] {
      for (KDObjectHandle h : pipes) WriteCrossings(h, {});
      return 0;
    });
  };
  auto stored = [&] {
    return AsModule([&] {
      Lists out;
      for (KDObjectHandle h : pipes) out.push_back(ReadCrossings(h));
      return out;
    });
  };

  // The all-pairs run, pipe by pipe in document order.
  clear();
  Lists expected(pipes.size());
  AsModule([&] {
    std::vector<YDFC::Math::YDPolygon2D> world(pipes.size());
    std::vector<int32_t> ids;
    for (size_t i = 0; i < pipes.size(); ++i) {
      Data::CObjConnected::PathOnly(pipes[i], world[i]);
      ids.push_back(gSDK->GetObjectInternalIndex(pipes[i]));
    }
    auto atAnEnd = [](const YDFC::Math::YDPolygon2D& p, const YDPoint2D& x) {
      return p.GetVertexAt(0).IsNear(x, 1e-7) || p.GetVertexAt(p.GetVertexCount() - 1).IsNear(x, 1e-7);
    };
    auto known = [](const std::vector<SPipeCrossing>& list, int32_t other, const YDPoint2D& x) {
      for (const SPipeCrossing& c : list)
        if (c.other == other && c.point.IsNear(x, 1e-7)) return true;
      return false;
    };
    // Along the path to the segment the point lies nearest to.
    auto along = [](const YDFC::Math::YDPolygon2D& p, const YDPoint2D& x) {
      double walked = 0, best = 0, gap = 1e300;
      for (size_t k = 0; k + 1 < p.GetVertexCount(); ++k) {
        const YDPoint2D &a = p.GetVertexAt(k), &b = p.GetVertexAt(k + 1);
        const double len = a.DistanceTo(b);
        const double t = len > 0 ? std::clamp(((x.x - a.x) * (b.x - a.x) + (x.y - a.y) * (b.y - a.y)) / (len * len), 0.0, 1.0) : 0;
        const YDPoint2D foot(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
        if (foot.DistanceTo(x) < gap) gap = foot.DistanceTo(x), best = walked + t * len;
        walked += len;
      }
      return best;
    };
    for (size_t i = 0; i < pipes.size(); ++i)
      for (size_t j = 0; j < pipes.size(); ++j) {
        if (i == j) continue;
        for (const YDPoint2D& x : CrossPaths(world[i], world[j])) {
          if (atAnEnd(world[i], x) || atAnEnd(world[j], x) || known(expected[i], ids[j], x)) continue;
          SPipeCrossing mine;
          mine.point = x, mine.other = ids[j], mine.distance = along(world[i], x);
          expected[i].push_back(mine);
          if (known(expected[j], ids[i], x)) continue;
          SPipeCrossing theirs;
          theirs.point = x, theirs.other = ids[i], theirs.hidden = true, theirs.distance = along(world[j], x);
          expected[j].push_back(theirs);
        }
      }
    return 0;
  });
  size_t records = 0;
  for (const auto& list : expected) records += list.size();
  EXPECT_GT(records, 200u);

  auto compare = [&](const Lists& found, const char* how) {
    ASSERT_EQ(found.size(), expected.size()) << how;
    for (size_t i = 0; i < found.size(); ++i) {
      ASSERT_EQ(found[i].size(), expected[i].size()) << how << " pipe " << i;
      for (size_t k = 0; k < found[i].size(); ++k) {
        const SPipeCrossing &f = found[i][k], &e = expected[i][k];
        EXPECT_EQ(f.other, e.other) << how << " pipe " << i << " record " << k;
        EXPECT_EQ(f.point.x, e.point.x) << how << " pipe " << i << " record " << k;
        EXPECT_EQ(f.point.y, e.point.y) << how << " pipe " << i << " record " << k;
        EXPECT_EQ(f.hidden, e.hidden) << how << " pipe " << i << " record " << k;
        EXPECT_NEAR(f.distance, e.distance, 1e-9) << how << " pipe " << i << " record " << k;
      }
    }
  };
  AsModule([&] {
    FindAllCrossings();
    return 0;
  });
  compare(stored(), "whole layout");
  // Searched again, nothing is new.
  AsModule([&] {
    FindAllCrossings();
    return 0;
  });
  compare(stored(), "whole layout again");

  clear();
  AsModule([&] {
    for (KDObjectHandle h : pipes) {
      Data::CObjPipe pipe(h);
      Search(pipe, nullptr);
    }
    return 0;
  });
  compare(stored(), "pipe by pipe");
}

// A pipe whose path has a point that is not finite has no box to sweep: the
// whole layout is then searched pair by pair, with the answers of the search
// pipe by pipe; the other pipes' crossings are found as ever.
TEST_F(CrossingsTest, APathThatIsNotFiniteIsSearchedAgainstEveryPipe) {
  KDObjectHandle a = StraightPipe(0, 0, 100, 0);
  KDObjectHandle b = StraightPipe(50, -50, 50, 50);
  KDObjectHandle c = StraightPipe(20, -30, 80, 30);
  KDObjectHandle odd = StraightPipe(500, 500, 600, 600);
  const std::vector<KDObjectHandle> pipes{a, b, c, odd};
  AsModule([&] {
    Data::CObjPipe pipe(odd);
    EXPECT_TRUE(pipe.SetPathVertex(1, YDPoint2D(std::numeric_limits<double>::infinity(), 600)));
    YDFC::Math::YDPolygon2D world;
    Data::CObjConnected::PathOnly(odd, world);
    EXPECT_FALSE(std::isfinite(world.GetVertexAt(1).x));
    return 0;
  });
  auto search = [&](bool whole) {
    return AsModule([&] {
      for (KDObjectHandle h : pipes) WriteCrossings(h, {});
      if (whole) {
        FindAllCrossings();
      } else {
        for (KDObjectHandle h : pipes) {
          Data::CObjPipe pipe(h);
          Search(pipe, nullptr);
        }
      }
      std::vector<std::vector<SPipeCrossing>> out;
      for (KDObjectHandle h : pipes) out.push_back(ReadCrossings(h));
      return out;
    });
  };
  const auto all = search(true), each = search(false);
  ASSERT_EQ(all.size(), each.size());
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].size(), each[i].size()) << i;
    for (size_t k = 0; k < all[i].size(); ++k) {
      EXPECT_EQ(all[i][k].other, each[i][k].other) << i;
      EXPECT_EQ(all[i][k].hidden, each[i][k].hidden) << i;
    }
  }
  // a crosses b at (50, 0) and c at (50, 0) too; b and c meet there as well.
  ASSERT_EQ(all[0].size(), 2u);
  for (const SPipeCrossing& x : all[0]) {
    EXPECT_NEAR(x.point.x, 50, 1e-9);
    EXPECT_NEAR(x.point.y, 0, 1e-9);
    EXPECT_FALSE(x.hidden);
  }
  EXPECT_EQ(all[1].size(), 2u);
  EXPECT_EQ(all[2].size(), 2u);
}

}  // namespace

namespace {

Data::CObjConnected::CrossingList RecordsFor(KDObjectHandle pipe, KDObjectHandle other) {
  Data::CObjConnected::CrossingList out;
  Data::CObjPipe(pipe).GetCrossings(Data::CObjConnected::GetObjectRefNumber(other), out);
  return out;
}

}  // namespace

// A crossing keeps what it was given: a new one is shown on the pipe that
// found it and hidden on the other; found at its old place it keeps its
// attributes; moved along both paths it takes over the old crossing's. A
// path crossing itself holds two records of its own number at one point,
// the first passage shown, the second hidden; a joint at an end is none.
TEST_F(CrossingsTest, CrossingsKeepTheirPlaceAndWhatTheUserChose) {
  KDObjectHandle q = StraightPipe(0, 0, 200, 0);
  KDObjectHandle p = StraightPipe(50, -100, 50, 100);
  KDObjectHandle touching = StraightPipe(200, 0, 300, 50);
  AsModule([&] {
    auto onP = RecordsFor(p, q), onQ = RecordsFor(q, p);
    EXPECT_EQ(onP.size(), 1u);
    EXPECT_EQ(onQ.size(), 1u);
    if (onP.size() != 1 || onQ.size() != 1) return 1;
    EXPECT_FALSE(onP[0].isHidden);
    EXPECT_TRUE(onQ[0].isHidden);
    EXPECT_TRUE(onP[0].regionEndAtVertex);
    EXPECT_TRUE(Data::CObjPipe(touching).GetCrossedObjects().empty());
    // The user hides the jump on p and gives it a shape.
    std::vector<SPipeCrossing> list = ReadCrossings(p);
    list[0].hidden = true;
    list[0].jumpRadius = 7;
    list[0].jumpDirection = YDPoint2D(0, 1);
    WriteCrossings(p, list);
    for (const bool moved : {false, true}) {
      if (moved) JD_MoveObject(gHostCallBack, p, 30, 20);
      Data::CObjPipe again(p);
      EXPECT_TRUE(Search(again, nullptr).empty()) << moved;
      onP = RecordsFor(p, q), onQ = RecordsFor(q, p);
      EXPECT_EQ(onP.size(), 1u) << moved;
      if (onP.size() != 1 || onQ.size() != 1) return 1;
      EXPECT_TRUE(onP[0].isHidden) << moved;
      EXPECT_EQ(onP[0].jumpRadius, 7) << moved;
      EXPECT_TRUE(onQ[0].isHidden) << moved;
      const YDPoint2D world = Data::CObjPipe(q).GetMatrix().TransformPoint2D(onQ[0].point);
      EXPECT_NEAR(world.x, moved ? 80 : 50, 1e-6) << moved;
    }
    return 0;
  });
  KDObjectHandle loop = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(
      u"IrrigationPipe", {{0, 5000, 0}, {100, 5000, 0}, {100, 5100, 0}, {50, 5100, 0}, {50, 4950, 0}});
  AsModule([&] {
    const auto own = RecordsFor(loop, loop);
    EXPECT_EQ(own.size(), 2u);
    if (own.size() != 2) return 1;
    EXPECT_TRUE(own[0].point.IsNear(own[1].point, 1e-9));
    EXPECT_FALSE(own[0].isSecondPass);
    EXPECT_FALSE(own[0].isHidden);
    EXPECT_TRUE(own[1].isSecondPass);
    EXPECT_TRUE(own[1].isHidden);
    const auto shown = ReadCrossings(loop);
    EXPECT_EQ(shown.size(), 2u);
    if (shown.size() == 2) {
      EXPECT_NEAR(shown[0].distance, 50, 1e-6);
      EXPECT_NEAR(shown[1].distance, 350, 1e-6);
    }
    return 0;
  });
}

// Each crossing owns the stretch of path up to halfway to the next: the
// midpoint on one segment, the vertex halfway between their segments on
// two, the end of the path for the last.
TEST_F(CrossingsTest, CrossingRegionsSplitThePath) {
  struct Case {
    std::vector<YDPoint2D> path;
    std::vector<YDPoint2D> points;
    std::vector<double> ends;
    std::vector<bool> atVertex;
  };
  const std::vector<Case> cases = {
      {{YDPoint2D(0, 0), YDPoint2D(100, 0)},
       {YDPoint2D(40, 0), YDPoint2D(10, 0), YDPoint2D(20, 0)},
       {100, 15, 30},
       {true, false, false}},
      {{YDPoint2D(0, 0), YDPoint2D(50, 0), YDPoint2D(50, 50), YDPoint2D(100, 50), YDPoint2D(100, 100)},
       {YDPoint2D(10, 0), YDPoint2D(100, 60)},
       {100, 200},
       {true, true}},
  };
  // A path through its own crossing: the two passages at one point, the
  // second one's station that of its own passage.
  {
    YDFC::Math::YDPolygon2D loop;
    for (const YDPoint2D& v : {YDPoint2D(0, 0), YDPoint2D(100, 0), YDPoint2D(100, 100), YDPoint2D(50, 100),
                               YDPoint2D(50, -50)})
      loop.AddVertex(v);
    std::vector<Data::SPipeCrossing> records(2);
    records[0].point = records[1].point = YDPoint2D(50, 0);
    records[1].isSecondPass = true;
    Data::CObjPipe::SetCrossingRegions(loop, records);
    EXPECT_NEAR(records[0].regionEnd, 200, 1e-9);  // halfway between segments 0 and 3: vertex 2
    EXPECT_TRUE(records[0].regionEndAtVertex);
    EXPECT_NEAR(records[1].regionEnd, 400, 1e-9);
  }
  for (const Case& c : cases) {
    YDFC::Math::YDPolygon2D path;
    for (const YDPoint2D& v : c.path) path.AddVertex(v);
    std::vector<Data::SPipeCrossing> records;
    for (const YDPoint2D& at : c.points) {
      Data::SPipeCrossing r;
      r.point = at;
      records.push_back(r);
    }
    Data::CObjPipe::SetCrossingRegions(path, records);
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_NEAR(records[i].regionEnd, c.ends[i], 1e-9) << i;
      EXPECT_EQ(records[i].regionEndAtVertex, c.atVertex[i]) << i;
    }
  }
}

// Hidden crossings that get a show-jump handle: none a jump covers (closer
// to its station than its radius), and of those left one per spacing.
TEST_F(CrossingsTest, HiddenCrossingsNearAJumpOrEachOtherGetNoHandle) {
  KDObjectHandle other = StraightPipe(0, 9000, 10, 9000);
  KDObjectHandle pipe = StraightPipe(0, 0, 200, 0);
  AsModule([&] {
    Data::CObjPipe record(pipe);
    const YDFC::Math::YDPolygon2D& path = record.GetPath();
    auto at = [&](double station) {
      YDPoint2D p;
      path.PointAtDistance(station, p);
      return p;
    };
    Data::CObjConnected::CrossingList list;
    for (double station : {100.0, 101.0, 102.0, 105.0, 106.0, 150.0, 152.5}) {
      Data::SPipeCrossing r;
      r.point = at(station);
      r.isHidden = station != 100;
      list.push_back(r);
    }
    record.ClearCrossings();
    record.AddCrossings(other, list);
    record.ClearJumps();
    record.GetJumps().push_back({at(100), at(100) + YDPoint2D(0, 2), 0, 100});
    record.Save();
    std::vector<double> stations;
    std::vector<Data::SJumpCandidate> hidden(1);  // what the list held before is dropped
    Data::CObjPipe(pipe).GetHiddenJumpCandidates(4, hidden);
    for (const Data::SJumpCandidate& h : hidden) stations.push_back(h.station);
    // Each candidate is its record, in the pipe's frame, with its index.
    if (hidden.size() == 3) {
      EXPECT_EQ(hidden[1].crossingIndex, 4);
      EXPECT_NEAR(hidden[1].point.DistanceTo(at(106)), 0, 1e-9);
    }
    EXPECT_EQ(stations.size(), 3u);
    if (stations.size() == 3) {
      EXPECT_NEAR(stations[0], 102, 1e-9);  // 2 from a jump of radius 2: not covered
      EXPECT_NEAR(stations[1], 106, 1e-9);  // 4 after: kept; 105 (3 after) dropped
      EXPECT_NEAR(stations[2], 150, 1e-9);  // 152.5 is 2.5 after: dropped
    }
    return 0;
  });
}
