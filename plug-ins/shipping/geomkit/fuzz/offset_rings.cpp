// libFuzzer target: random rings and polylines offset through the module's
// offset service, which feeds them to the Voronoi kit and collects, restores
// and consolidates the curves. Any input ends with an answer: no crash, no
// hang, the kit left free for the next call.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzResources.h"
#include "IOffsetRoutine.h"
#include "ydhost/Host.h"

namespace {

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Load(YdFuzzPluginDir() + "/geomkit.so");
  Yardlow::Geomkit::IOffsetRoutine* routine = nullptr;
  Session() {
    void* raw = nullptr;
    if (host->Query(Yardlow::Geomkit::kOffsetRoutineIID, &raw) == 0)
      routine = dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(static_cast<IYDUnknown*>(raw));
  }
};

Session& Get() {
  static Session session;
  return session;
}

// Bytes into a value: small grid coordinates (the usual case, where
// degenerate meetings are likely), or a raw double (NaN, infinities and
// huge values included).
double Coordinate(const uint8_t*& p, const uint8_t* end, bool raw) {
  if (raw && end - p >= 8) {
    double d;
    std::memcpy(&d, p, 8);
    p += 8;
    return d;
  }
  if (end - p < 2) return 0;
  const int16_t v = int16_t(p[0] | (p[1] << 8));
  p += 2;
  return v / 16.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session& s = Get();
  if (!s.routine || size < 3) return 0;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  const uint8_t flags = *p++;
  const bool closed = flags & 1, consolidate = flags & 2, restore = flags & 4, raw = flags & 8;
  const double distance = Coordinate(p, end, raw && (flags & 16));
  Yardlow::Geomkit::OffsetPointList points;
  while (end - p >= 4 && points.size() < 64) {
    WorldPt pt;
    pt.x = Coordinate(p, end, raw);
    pt.y = Coordinate(p, end, raw);
    points.push_back(pt);
  }
  Yardlow::Geomkit::OffsetPointList outer, inner;
  s.routine->OffsetPoints(points, closed, distance, 1, consolidate, restore, 16, (flags >> 5) * 0.01, outer, inner);
  for (const WorldPt& q : outer)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) __builtin_trap();
  return 0;
}
