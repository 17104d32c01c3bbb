// Pipe crossings: every pipe pair through the host's geometry service,
// recorded in both pipes (hidden in the other), compared with CGAL's
// segment intersections on random layouts.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <random>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "network/Crossings.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Irrigation;
using namespace Irrigation::Extensions;
using YDFC::Math::YDPoint2D;

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;

class CrossingsTest : public SprinklerTest {
 protected:
  // A pipe along a straight path, placed as the path tool places it.
  KDObjectHandle StraightPipe(double x0, double y0, double x1, double y1) {
    return ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{x0, y0, 0}, {x1, y1, 0}});
  }
};

// Two crossing pipes: the crossing is shown in the pipe that searched (the
// one placed last, whose regeneration found it) and hidden in the other; a
// joint at an end is no crossing.
TEST_F(CrossingsTest, RecordedInBothPipes) {
  KDObjectHandle b = StraightPipe(0, 0, 100, 0);
  KDObjectHandle a = StraightPipe(50, -50, 50, 50);
  KDObjectHandle c = StraightPipe(100, 0, 200, 0);  // meets b at its end
  AsModule([&] {
    Data::CObjPipe pipe(a);
    std::vector<KDObjectHandle> touched;
    const auto shown = FindCrossings(pipe, &touched);
    EXPECT_EQ(touched, std::vector<KDObjectHandle>{b});
    EXPECT_EQ(shown.size(), 1u);
    if (shown.size() == 1) {
      EXPECT_NEAR(shown[0].point.x, 50, 1e-9);
      EXPECT_NEAR(shown[0].point.y, 0, 1e-9);
      EXPECT_NEAR(shown[0].distance, 50, 1e-9);
      EXPECT_EQ(shown[0].other, gSDK->GetObjectInternalIndex(b));
    }
    const auto theirs = ReadCrossings(b);
    EXPECT_EQ(theirs.size(), 1u);
    if (!theirs.empty()) {
      EXPECT_TRUE(theirs[0].hidden);
    }
    EXPECT_TRUE(ReadCrossings(c).empty());
    // A second search finds nothing new; frozen crossings are not searched.
    EXPECT_EQ(FindCrossings(pipe, nullptr).size(), 1u);
    EXPECT_EQ(ReadCrossings(a).size(), 1u);
    Data::CObjPipe other(b);
    other.SetCrossingsFrozen(true);
    EXPECT_TRUE(FindCrossings(other, nullptr).empty());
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
        FindCrossings(pipe, nullptr);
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

// The search asks the host only for the pipes near the searching one: a
// pipe moved across it, the move undone and the pipe deleted are found or
// not where they are now (the pipes met, whatever was recorded before).
TEST_F(CrossingsTest, FollowMovedUndoneAndDeletedPipes) {
  KDObjectHandle a = StraightPipe(0, 0, 100, 0);
  KDObjectHandle b = StraightPipe(50, 500, 50, 600);
  KDObjectHandle d = StraightPipe(0, 2000, 100, 2000);
  ydhost::Document& doc = host->Doc();
  auto met = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjPipe pipe(h);
      std::vector<KDObjectHandle> touched;
      FindCrossings(pipe, &touched);
      return touched;
    });
  };
  const std::vector<KDObjectHandle> none, justB{b};
  // The host gives the pipes near a's path, not those far from it.
  AsModule([&] {
    WorldRect rect;
    rect.left = -1, rect.right = 101, rect.bottom = -1, rect.top = 1;
    std::vector<KDObjectHandle> near;
    EXPECT_TRUE(JD_ForEachObjectNear(
        gHostCallBack, 6, rect, [](KDObjectHandle h, CallBackBlock*, void* env) {
          static_cast<std::vector<KDObjectHandle>*>(env)->push_back(h);
        }, &near));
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
        for (const SPipeCrossing& c : FindCrossings(pipe, nullptr)) found.push_back(c.point);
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

}  // namespace
