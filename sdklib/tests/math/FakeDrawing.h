// A small drawing of lines and arcs answered through the host's routine
// table, for the SDK routines that query and create host objects. The
// intersections are computed here from the objects' own geometry.
#pragma once

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"

inline WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

class FakeDrawing : public HostFixture {
 public:
  struct Object {
    int16_t type = 0;
    WorldPt a, b;  // line ends
    WorldPt centre;
    double rx = 0, ry = 0, start = 0, sweep = 0;
    int fill = -1;
    int draws = 0;
    // Attributes.
    int lineStyle = 0;
    short weight = 0;
    ColorRecord colors;
    int16_t fillOpacity = 100, penOpacity = 100;
    bool opacityFlags[2] = {false, false};
    bool hasMarkers = false;
    SMarkerStyle markers[2];
    bool markerVisible[2] = {false, false};
    int classIndex = 0;
    // Arrowheads, fill colour, fill pattern, line weight, pen colour and line
    // type following the class, in routine order.
    bool byClass[6] = {};
    std::map<short, TaggedValueRecord> variables;
  };

 protected:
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
    r.Set<CreateArc>(&NewArc);
    r.Set<CreateLine>(&NewLine);
    r.Set<DrawObject>(&Draw);
    r.Set<DrawLine>(&ScreenLine);
    r.Set<SetFillPattern>(&Fill);
    r.Set<GetEndPoints>(&Ends);
    r.Set<GetObjectIntersections>(&Intersections);
    r.Set<GetHandleSize>(&HandleSize);
    r.Set<LockHandle>(&Lock);
    r.Set<DisposeHandle>(&Dispose);
    r.Set<ForEachObject>(&EachObject);
    InstallAttributes();
    Host().SDK().On<YDFC::SDKOps::GetObjectType>([this](KDObjectHandle h) -> int16_t {
      auto it = fObjects.find(h);
      return it == fObjects.end() ? int16_t(0) : it->second->type;
    });
  }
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
  KDObjectHandle AddOfType(int16_t type) {
    auto o = std::make_unique<Object>();
    o->type = type;
    return Add(std::move(o));
  }
  Object& Get(KDObjectHandle h) { return *fObjects.at(h); }
  size_t ObjectCount() const { return fObjects.size(); }
  int ScreenLines() const { return fScreenLines; }
  const std::vector<KDObjectHandle>& Order() const { return fOrder; }

 private:
  void InstallAttributes() {
    using namespace YDFC::Routines::Info;
    auto& r = Host().Routines();
    r.Set<GetFillPattern>([](KDObjectHandle h) { return Find(h)->fill; });
    r.Set<GetLineWeight>([](KDObjectHandle h) { return Find(h)->weight; });
    r.Set<SetLineWeight>([](KDObjectHandle h, short w) { Find(h)->weight = w; });
    r.Set<GetColors>([](KDObjectHandle h, ColorRecord* c) {
      *c = Find(h)->colors;
      return true;
    });
    r.Set<SetColors>([](KDObjectHandle h, ColorRecord c) { Find(h)->colors = c; });
    r.Set<GetObjectClass>([](KDObjectHandle h) { return Find(h)->classIndex; });
    r.Set<SetObjectClass>([](KDObjectHandle h, int c) { Find(h)->classIndex = c; });
    r.Set<Routine898>([](KDObjectHandle h, int kind, void* out) {
      if (kind != 10) return false;
      *static_cast<bool*>(out) = Find(h)->hasMarkers;
      return true;
    });
    r.Set<GetObjBeginningMarker>([](KDObjectHandle h, SMarkerStyle* m, bool* v) {
      *m = Find(h)->markers[0];
      *v = Find(h)->markerVisible[0];
      return true;
    });
    r.Set<GetObjEndMarker>([](KDObjectHandle h, SMarkerStyle* m, bool* v) {
      *m = Find(h)->markers[1];
      *v = Find(h)->markerVisible[1];
      return true;
    });
    r.Set<SetObjBeginningMarker>([](KDObjectHandle h, SMarkerStyle m, bool v) {
      Find(h)->markers[0] = m;
      Find(h)->markerVisible[0] = v;
      return true;
    });
    r.Set<SetObjEndMarker>([](KDObjectHandle h, SMarkerStyle m, bool v) {
      Find(h)->markers[1] = m;
      Find(h)->markerVisible[1] = v;
      return true;
    });
    r.Set<GetArrowHeadsByClass>([](KDObjectHandle h) { return Find(h)->byClass[0]; });
    r.Set<GetFillColorByClass>([](KDObjectHandle h) { return Find(h)->byClass[1]; });
    r.Set<GetFillPatternByClass>([](KDObjectHandle h) { return Find(h)->byClass[2]; });
    r.Set<GetLineWeightByClass>([](KDObjectHandle h) { return Find(h)->byClass[3]; });
    r.Set<GetPenColorByClass>([](KDObjectHandle h) { return Find(h)->byClass[4]; });
    r.Set<GetLineTypeByClass>([](KDObjectHandle h) { return Find(h)->byClass[5]; });
    r.Set<SetArrowHeadsByClass>([](KDObjectHandle h) { Find(h)->byClass[0] = true; });
    r.Set<SetFillColorByClass>([](KDObjectHandle h) { Find(h)->byClass[1] = true; });
    r.Set<SetFillPatternByClass>([](KDObjectHandle h) { Find(h)->byClass[2] = true; });
    r.Set<SetLineWeightByClass>([](KDObjectHandle h) { Find(h)->byClass[3] = true; });
    r.Set<SetPenColorByClass>([](KDObjectHandle h) { Find(h)->byClass[4] = true; });
    r.Set<SetLineTypeByClass>([](KDObjectHandle h) { Find(h)->byClass[5] = true; });
    r.Set<GetObjectVariable>([](KDObjectHandle h, short v, void* out, bool) {
      auto& vars = Find(h)->variables;
      auto it = vars.find(v);
      if (it == vars.end()) return false;
      *static_cast<TaggedValueRecord*>(out) = it->second;
      return true;
    });
    r.Set<SetObjectVariable>([](KDObjectHandle h, short v, const void* in, bool) {
      Find(h)->variables[v] = *static_cast<const TaggedValueRecord*>(in);
      return true;
    });
    auto& sdk = Host().SDK();
    sdk.On<YDFC::SDKOps::GetLineStyle>([](KDObjectHandle h) { return Find(h)->lineStyle; });
    sdk.On<YDFC::SDKOps::SetLineStyle>([](KDObjectHandle h, int s) { Find(h)->lineStyle = s; });
    sdk.On<YDFC::SDKOps::GetObjectOpacity>([](KDObjectHandle h, int16_t& f, int16_t& p) {
      f = Find(h)->fillOpacity;
      p = Find(h)->penOpacity;
    });
    sdk.On<YDFC::SDKOps::SetObjectOpacity>([](KDObjectHandle h, int16_t f, int16_t p) {
      Find(h)->fillOpacity = f;
      Find(h)->penOpacity = p;
    });
    sdk.On<YDFC::SDKOps::GetOpacityFlags>([](KDObjectHandle h, bool& a, bool& b) {
      a = Find(h)->opacityFlags[0];
      b = Find(h)->opacityFlags[1];
    });
    sdk.On<YDFC::SDKOps::SetOpacityFlags>([](KDObjectHandle h, bool a, bool b) {
      Find(h)->opacityFlags[0] = a;
      Find(h)->opacityFlags[1] = b;
    });
  }

  KDObjectHandle Add(std::unique_ptr<Object> o) {
    auto h = reinterpret_cast<KDObjectHandle>(o.get());
    fObjects[h] = std::move(o);
    fOrder.push_back(h);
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
  static KDObjectHandle NewArc(const WorldRect& box, double start, double sweep) {
    return gCurrent->AddArc((box.left + box.right) / 2, (box.top + box.bottom) / 2, (box.right - box.left) / 2, start,
                            sweep);
  }
  static KDObjectHandle NewLine(const WorldPt& s, const WorldPt& e) { return gCurrent->AddLine(s.x, s.y, e.x, e.y); }
  static void Draw(KDObjectHandle h, bool) {
    if (Object* o = Find(h)) ++o->draws;
  }
  static void ScreenLine(const WorldPt&, const WorldPt&) { ++gCurrent->fScreenLines; }
  static void Fill(KDObjectHandle h, int pattern) {
    if (Object* o = Find(h)) o->fill = pattern;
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
    if (o1->type == 2) std::swap(o1, o2);
    if (o1->type != 6 || o2->type != 2) return nullptr;
    const double dx = o2->b.x - o2->a.x, dy = o2->b.y - o2->a.y;
    const double fx = o2->a.x - o1->centre.x, fy = o2->a.y - o1->centre.y;
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - o1->rx * o1->rx;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return nullptr;
    std::vector<WorldPt> pts;
    for (double sign : {-1.0, 1.0}) {
      const double t = (-b + sign * std::sqrt(disc)) / (2 * a);
      pts.push_back(P(o2->a.x + t * dx, o2->a.y + t * dy));
      if (disc == 0) break;
    }
    auto block = std::make_unique<HandleBlock>();
    block->bytes.resize(pts.size() * sizeof(WorldPt));
    std::memcpy(block->bytes.data(), pts.data(), block->bytes.size());
    block->master = block->bytes.data();
    auto h = reinterpret_cast<JDHandle>(&block->master);
    gCurrent->fHandles[h] = std::move(block);
    return h;
  }
  static void HandleSize(JDHandle h, size_t* bytes) { *bytes = gCurrent->fHandles.at(h)->bytes.size(); }
  static void Lock(JDHandle h, bool lock) { gCurrent->fHandles.at(h)->locked = lock; }
  static void Dispose(JDHandle h) {
    auto it = gCurrent->fHandles.find(h);
    ASSERT_TRUE(it != gCurrent->fHandles.end()) << "disposing an unknown handle";
    EXPECT_FALSE(it->second->locked) << "disposed while locked";
    gCurrent->fHandles.erase(it);
  }
  static void EachObject(short, ForEachObjectCallback fn, void* env, CallBackBlock* block) {
    const std::vector<KDObjectHandle> order = gCurrent->fOrder;
    for (KDObjectHandle h : order) fn(h, block, env);
  }

  struct HandleBlock {
    std::vector<char> bytes;
    char* master = nullptr;
    bool locked = false;
  };

  static inline FakeDrawing* gCurrent = nullptr;
  std::unique_ptr<ydhost::HostSDK> fSDK;
  ISDK* fSavedSDK = nullptr;
  std::map<KDObjectHandle, std::unique_ptr<Object>> fObjects;
  std::vector<KDObjectHandle> fOrder;
  std::map<JDHandle, std::unique_ptr<HandleBlock>> fHandles;
  int fScreenLines = 0;
};
