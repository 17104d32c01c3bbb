// The host's polygon collection and polygon subtraction services over
// Clipper: the subtraction reads both outlines from their polygon
// definitions (arcs as their chords), subtracts at a fixed grid of 10^-4
// drawing units and hands each piece back as a new closed definition. The
// same service offsets a curve (services/CurveOffset.cpp).
#include <atomic>
#include <cmath>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "IPolygonOperations.h"
#include "services/CurveOffset.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

constexpr double kGrid = 1e4;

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
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    path.emplace_back(ClipperLib::cInt(std::llround(p.x * kGrid)), ClipperLib::cInt(std::llround(p.y * kGrid)));
  }
  return path;
}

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
    const ClipperLib::Path a = PathOf(subject), b = PathOf(clip);
    if (a.size() < 3 || b.size() < 3) return 2;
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

  int32_t Offset(IPolygonDefinition* curve, double distance, int32_t, IPolygonCollection* out) override {
    auto* collection = dynamic_cast<PolygonCollection*>(out);
    if (collection) collection->Clear();
    if (!curve || !collection) return 1;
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
    collection->Append(d);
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
