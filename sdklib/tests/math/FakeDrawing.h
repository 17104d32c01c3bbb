// A small drawing of lines and arcs answered through the host's routine
// table, whose object intersections (routine 221) are those of the arc's
// whole circle with the line's infinite line. The host stand-in answers only
// where the objects themselves cross, so the arc editor's searches for
// crossings beyond an arc's ends are tested here; everything else runs
// against the stand-in (HostObjectsOnHostTest.cpp).
#pragma once

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PointChecks.h"

// Test fixture whose static callbacks stand in for the host's routines. SetUp puts them in the
// routine table and they find the running fixture through gCurrent, so one instance can be active
// at a time. Tests add objects, run the code under test through gSDK, then read the changed
// objects back with Get.
class FakeDrawing : public HostFixture {
 public:
  // Type 2 is a line and uses a and b; type 6 is an arc and uses the centre, radii and angles. The
  // fields of the other kind stay unused.
  struct Object {
    int16_t type = 0;
    WorldPt a, b;  // line ends
    WorldPt centre;
    double rx = 0, ry = 0, start = 0, sweep = 0;
  };

 protected:
  // The base goes first because Host() needs the host it creates, and gCurrent is set before any
  // callback can run.
  void SetUp() override {
    HostFixture::SetUp();
    gCurrent = this;
    fSDK = std::make_unique<ydhost::HostSDK>(Host(), nullptr);
    fSavedSDK = gSDK;
    gSDK = fSDK.get();
    using namespace YDFC::Routines::Info;
    auto& r = Host().Routines();
    r.Set<GetObjectBounds>(&Bounds);
    r.Set<GetArcInfo>(&ArcInfo);
    r.Set<SetArcAngles>(&SetAngles);
    r.Set<GetEndPoints>(&Ends);
    r.Set<GetObjectIntersections>(&Intersections);
    r.Set<GetHandleSize>(&HandleSize);
    r.Set<LockHandle>(&Lock);
    r.Set<DisposeHandle>(&Dispose);
    // An unknown handle gives type 0 quietly here, whereas the routines that go through Find
    // report a test failure.
    Host().SDK().On<YDFC::SDKOps::GetObjectType>([this](KDObjectHandle h) -> int16_t {
      auto it = fObjects.find(h);
      return it == fObjects.end() ? int16_t(0) : it->second->type;
    });
  }
  // The base comes last because it destroys the host; gSDK is put back before that.
  void TearDown() override {
    EXPECT_TRUE(fHandles.empty()) << "every intersection handle is given back";
    gSDK = fSavedSDK;
    gCurrent = nullptr;
    HostFixture::TearDown();
  }

  KDObjectHandle AddLine(double x1, double y1, double x2, double y2) {
    auto o = std::make_unique<Object>();
    o->type = 2;
    o->a = P(x1, y1);
    o->b = P(x2, y2);
    return Add(std::move(o));
  }
  KDObjectHandle AddArc(double cx, double cy, double r, double start, double sweep) {
    auto o = std::make_unique<Object>();
    o->type = 6;
    o->centre = P(cx, cy);
    o->rx = o->ry = r;
    o->start = start;
    o->sweep = sweep;
    return Add(std::move(o));
  }
  Object& Get(KDObjectHandle h) { return *fObjects.at(h); }

 private:
  // The object's own address serves as its handle. It is read before the move empties o, and stays
  // valid because the map takes over the pointer and not a copy of the object.
  KDObjectHandle Add(std::unique_ptr<Object> o) {
    auto h = reinterpret_cast<KDObjectHandle>(o.get());
    fObjects[h] = std::move(o);
    return h;
  }
  static Object* Find(KDObjectHandle h) {
    auto it = gCurrent->fObjects.find(h);
    if (it == gCurrent->fObjects.end()) {
      ADD_FAILURE() << "unknown object handle";
      return nullptr;
    }
    return it->second.get();
  }

  static bool Bounds(KDObjectHandle h, WorldRect* out) {
    Object* o = Find(h);
    if (!o) return false;
    // The bounds are those of the whole circle, whatever the sweep. Centre (0, 0) with radius 5
    // gives top 5, left -5, bottom -5, right 5.
    if (o->type == 6)
      *out = WorldRect{o->centre.y + o->ry, o->centre.x - o->rx, o->centre.y - o->ry, o->centre.x + o->rx};
    else
      *out = WorldRect{std::fmax(o->a.y, o->b.y), std::fmin(o->a.x, o->b.x), std::fmin(o->a.y, o->b.y),
                       std::fmax(o->a.x, o->b.x)};
    return true;
  }
  static void ArcInfo(KDObjectHandle h, double* start, double* sweep, WorldPt* c, double* rx, double* ry) {
    if (Object* o = Find(h)) {
      *start = o->start;
      *sweep = o->sweep;
      *c = o->centre;
      *rx = o->rx;
      *ry = o->ry;
    }
  }
  static void SetAngles(KDObjectHandle h, double start, double sweep) {
    if (Object* o = Find(h)) {
      o->start = start;
      o->sweep = sweep;
    }
  }
  static void Ends(KDObjectHandle h, WorldPt* s, WorldPt* e) {
    if (Object* o = Find(h)) {
      *s = o->a;
      *e = o->b;
    }
  }
  // The circle of an arc against the infinite line of a line object.
  static JDHandle Intersections(KDObjectHandle h1, KDObjectHandle h2, bool) {
    Object *o1 = Find(h1), *o2 = Find(h2);
    if (!o1 || !o2) return nullptr;
    // Puts the arc first whichever way round the caller passes the pair; two lines or two arcs
    // still fail the next check.
    if (o1->type == 2) std::swap(o1, o2);
    if (o1->type != 6 || o2->type != 2) return nullptr;
    // Puts a + t * d into the circle's equation and solves for t. For the line (-10, 0) to (10, 0)
    // and radius 5 about the origin, a = 400, b = -400, c = 75 and disc = 40000, so t is 0.25 and
    // 0.75, giving x = -5 and 5. t is not limited to 0..1, which is what lets hits lie beyond the
    // line's ends.
    const double dx = o2->b.x - o2->a.x, dy = o2->b.y - o2->a.y;
    const double fx = o2->a.x - o1->centre.x, fy = o2->a.y - o1->centre.y;
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - o1->rx * o1->rx;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return nullptr;
    std::vector<WorldPt> pts;
    for (double sign : {-1.0, 1.0}) {
      const double t = (-b + sign * std::sqrt(disc)) / (2 * a);
      pts.push_back(P(o2->a.x + t * dx, o2->a.y + t * dy));
      // A tangent has both roots equal, so the point is given once.
      if (disc == 0) break;
    }
    // A handle is a pointer to a pointer to the data, so it is the address of the block's master
    // field. The block lives on the heap, and that address survives the move into fHandles.
    auto block = std::make_unique<HandleBlock>();
    block->bytes.resize(pts.size() * sizeof(WorldPt));
    std::memcpy(block->bytes.data(), pts.data(), block->bytes.size());
    block->master = block->bytes.data();
    auto h = reinterpret_cast<JDHandle>(&block->master);
    gCurrent->fHandles[h] = std::move(block);
    return h;
  }
  // The byte count tells the caller how many points there are, one per sizeof(WorldPt).
  static void HandleSize(JDHandle h, size_t* bytes) { *bytes = gCurrent->fHandles.at(h)->bytes.size(); }
  static void Lock(JDHandle h, bool lock) { gCurrent->fHandles.at(h)->locked = lock; }
  static void Dispose(JDHandle h) {
    auto it = gCurrent->fHandles.find(h);
    // The assertion returns at once, so erase never gets an end iterator.
    ASSERT_TRUE(it != gCurrent->fHandles.end()) << "disposing an unknown handle";
    EXPECT_FALSE(it->second->locked) << "disposed while locked";
    gCurrent->fHandles.erase(it);
  }
  // master points into bytes, so bytes must not be resized once master is set.
  struct HandleBlock {
    std::vector<char> bytes;
    char* master = nullptr;
    bool locked = false;
  };

  static inline FakeDrawing* gCurrent = nullptr;
  std::unique_ptr<ydhost::HostSDK> fSDK;
  ISDK* fSavedSDK = nullptr;
  std::map<KDObjectHandle, std::unique_ptr<Object>> fObjects;
  std::map<JDHandle, std::unique_ptr<HandleBlock>> fHandles;
};
