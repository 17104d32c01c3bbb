// The host's polygon collection and polygon subtraction services over
// Clipper: the subtraction reads both outlines from their polygon
// definitions (arcs as their chords), subtracts at a fixed grid of 10^-4
// drawing units (shared edges made to meet exactly first) and hands each
// piece back as a new closed definition. The
// same service offsets a curve (services/CurveOffset.cpp).
#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "IPolygonOperations.h"
#include "services/CurveOffset.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

constexpr double kGrid = 1e4;
// The largest grid coordinate an outline may have: differences and squares
// of such coordinates stay within the integer and double ranges the
// operations compute in. An outline beyond it (a point left at an unset
// 1e100, say) is no outline the operations can take.
constexpr double kGridLimit = 1e15;

template <class Interface>
class Counted : public Interface {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    const int32_t now = --fCount;
    if (now > 0) return uint32_t(now);
    if (now < 0) {
      if (Host* host = Host::Current()) host->Violation("polygon service released below zero");
      fCount = 0;
      return 0;
    }
    delete this;
    return 0;
  }

 private:
  std::atomic<int32_t> fCount{1};
};

IPolygonDefinition* NewDefinition() {
  Host* host = Host::Current();
  void* out = nullptr;
  if (!host || host->Query(IID_IPolygonDefinition, &out) != 0) return nullptr;
  return static_cast<IPolygonDefinition*>(out);
}

class PolygonCollection final : public Counted<IPolygonCollection> {
 public:
  ~PolygonCollection() override { Clear(); }
  void Clear() override {
    for (IPolygonDefinition* p : fPolygons) p->Release();
    fPolygons.clear();
  }
  uint32_t GetCount() override { return uint32_t(fPolygons.size()); }
  IPolygonDefinition* GetPolygon(uint32_t index) override {
    if (index >= fPolygons.size()) return nullptr;
    fPolygons[index]->AddRef();
    return fPolygons[index];
  }
  void AddPolygon(IPolygonDefinition* polygon) override {
    if (!polygon) return;
    IPolygonDefinition* copy = NewDefinition();
    if (!copy) return;
    uint32_t n = 0;
    polygon->GetVertexCount(&n);
    for (uint32_t i = 0; i < n; ++i) {
      WorldPt3 p{};
      polygon->GetVertex3D(i, &p);
      copy->AddVertex3D(p);
    }
    bool closed = true;
    polygon->GetClosed(&closed);
    copy->SetClosed(closed);
    fPolygons.push_back(copy);
  }
  void Append(IPolygonDefinition* owned) { fPolygons.push_back(owned); }

 private:
  std::vector<IPolygonDefinition*> fPolygons;
};

ClipperLib::Path PathOf(IPolygonDefinition* polygon) {
  ClipperLib::Path path;
  uint32_t n = 0;
  polygon->GetVertexCount(&n);
  for (uint32_t i = 0; i < n; ++i) {
    WorldPt p{};
    polygon->GetVertex(i, &p);
    const double x = p.x * kGrid, y = p.y * kGrid;
    if (!(std::fabs(x) < kGridLimit) || !(std::fabs(y) < kGridLimit)) return {};
    path.emplace_back(ClipperLib::cInt(std::llround(x)), ClipperLib::cInt(std::llround(y)));
  }
  return path;
}

// Both outlines come to the grid each on its own, so an edge that the two
// share (two slices from one centre share their sides) lies in them a grid
// step or so apart, and the operation would keep a sliver along it: a
// spike back along the edge, or the clip as a hole that touches the subject
// at one point. So, before the operation, a vertex of either outline that
// lies within kSnap grid steps of a vertex of the other takes that vertex,
// and one that lies that near an edge of the other is put into that edge
// as a vertex of its own: the shared edges then meet exactly.
constexpr double kSnap = 2;

double DistanceSquared(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
  const double dx = double(a.X - b.X), dy = double(a.Y - b.Y);
  return dx * dx + dy * dy;
}

// The point's distance from the segment ab, and where along it it falls
// (0 at a, 1 at b).
double DistanceToSegment(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b,
                         double& along) {
  const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
  const double length = dx * dx + dy * dy;
  along = length > 0 ? (double(p.X - a.X) * dx + double(p.Y - a.Y) * dy) / length : 0;
  const double t = std::clamp(along, 0.0, 1.0);
  const double ex = double(a.X) + t * dx - double(p.X), ey = double(a.Y) + t * dy - double(p.Y);
  return std::sqrt(ex * ex + ey * ey);
}

// Moves the vertices of path near the other's vertices onto them, and puts
// those near the other's edges into these edges of other.
void SnapOnto(ClipperLib::Path& path, ClipperLib::Path& other) {
  for (ClipperLib::IntPoint& p : path)
    for (const ClipperLib::IntPoint& q : other)
      if (DistanceSquared(p, q) <= kSnap * kSnap) {
        p = q;
        break;
      }
  ClipperLib::Path joined;
  for (size_t i = 0; i < other.size(); ++i) {
    const ClipperLib::IntPoint& a = other[i];
    const ClipperLib::IntPoint& b = other[(i + 1) % other.size()];
    joined.push_back(a);
    std::vector<std::pair<double, ClipperLib::IntPoint>> inside;
    for (const ClipperLib::IntPoint& p : path) {
      double along = 0;
      if (p == a || p == b || DistanceToSegment(p, a, b, along) > kSnap || along <= 0 || along >= 1) continue;
      if (DistanceSquared(p, a) <= kSnap * kSnap || DistanceSquared(p, b) <= kSnap * kSnap) continue;
      inside.emplace_back(along, p);
    }
    std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [along, p] : inside)
      if (!(joined.back() == p)) joined.push_back(p);
  }
  other = std::move(joined);
}

class CurveResultList final : public Counted<ICurveResultList> {
 public:
  ~CurveResultList() override { Close(); }
  int32_t GetCount(uint32_t& count) override {
    count = uint32_t(fCurves.size());
    return fClosed ? 1 : 0;
  }
  IPolygonDefinition* GetCurve(uint32_t index) override {
    if (index >= fCurves.size()) return nullptr;
    fCurves[index]->AddRef();
    return fCurves[index];
  }
  void Close() override {
    for (IPolygonDefinition* c : fCurves) c->Release();
    fCurves.clear();
    fClosed = true;
  }
  void Append(IPolygonDefinition* owned) { fCurves.push_back(owned); }

 private:
  std::vector<IPolygonDefinition*> fCurves;
  bool fClosed = false;
};

class PolygonSubtraction final : public Counted<IPolygonSubtraction> {
 public:
  int32_t Unite(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) override {
    return Combine(ClipperLib::ctUnion, subject, clip, out);
  }
  int32_t Intersect(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) override {
    return Combine(ClipperLib::ctIntersection, subject, clip, out);
  }
  int32_t Subtract(IPolygonDefinition* subject, IPolygonDefinition* clip, IPolygonCollection* out) override {
    return Combine(ClipperLib::ctDifference, subject, clip, out);
  }

  int32_t Combine(ClipperLib::ClipType operation, IPolygonDefinition* subject, IPolygonDefinition* clip,
                  IPolygonCollection* out) {
    auto* collection = dynamic_cast<PolygonCollection*>(out);
    if (collection) collection->Clear();
    if (!subject || !clip || !collection) return 1;
    ClipperLib::Path a = PathOf(subject), b = PathOf(clip);
    if (a.size() < 3 || b.size() < 3) return 2;
    SnapOnto(b, a);
    SnapOnto(a, b);
    ClipperLib::Clipper clipper;
    ClipperLib::Paths pieces;
    try {
      clipper.AddPath(a, ClipperLib::ptSubject, true);
      clipper.AddPath(b, ClipperLib::ptClip, true);
      if (!clipper.Execute(operation, pieces, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return 3;
    } catch (const ClipperLib::clipperException&) {
      return 3;
    }
    for (const ClipperLib::Path& piece : pieces) {
      IPolygonDefinition* d = NewDefinition();
      if (!d) return 4;
      for (const ClipperLib::IntPoint& q : piece) {
        WorldPt p{};
        p.x = double(q.X) / kGrid;
        p.y = double(q.Y) / kGrid;
        d->AddVertex(p, 0);
      }
      d->SetClosed(true);
      collection->Append(d);
    }
    return 0;
  }

  int32_t Offset(IPolygonDefinition* curve, double distance, int32_t, ICurveResultList*& out) override {
    out = nullptr;
    if (!curve) return 1;
    uint32_t n = 0;
    curve->GetVertexCount(&n);
    std::vector<WorldPt> points(n);
    for (uint32_t i = 0; i < n; ++i) curve->GetVertex(i, &points[i]);
    bool closed = false;
    curve->GetClosed(&closed);
    std::vector<WorldPt> moved;
    if (!OffsetPolyline(points, closed, distance, moved)) return 2;
    IPolygonDefinition* d = NewDefinition();
    if (!d) return 4;
    for (const WorldPt& p : moved) d->AddVertex(p, 0);
    d->SetClosed(closed);
    auto* list = new CurveResultList;
    list->Append(d);
    out = list;
    return 0;
  }
};

void InstallPolygonOperations(Host& host) {
  host.AddFactory(IID_IPolygonCollection,
                  [] { return static_cast<IYDUnknown*>(static_cast<IPolygonCollection*>(new PolygonCollection)); });
  host.AddFactory(IID_IPolygonSubtraction,
                  [] { return static_cast<IYDUnknown*>(static_cast<IPolygonSubtraction*>(new PolygonSubtraction)); });
}

HostPart partPolygonOperations("polygon-operations", &InstallPolygonOperations);

}  // namespace
}  // namespace ydhost
