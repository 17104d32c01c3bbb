// The kit's model reader on arbitrary bytes: it answers a database or
// raises OdError, and a database read is drawn in plan and in 3D.
#include <cstddef>
#include <cstdint>
#include <string>

#include "OdBim.h"

namespace {
struct Sink : OdGiGeometrySimplifier {
  size_t points = 0;
  void polylineProc(int32_t n, const OdGePoint3d*) override { points += size_t(n); }
  void polygonProc(int32_t n, const OdGePoint3d*) override { points += size_t(n); }
  void shellProc(int32_t n, const OdGePoint3d* v, int32_t f, const int32_t* faces, const OdGePoint2d*) override {
    for (int32_t i = 0; i < f; ++i) (void)faces[i];
    points += size_t(n) + (n > 0 ? size_t(v[n - 1].x != 0) : 0);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OdBmLoaderHostAppServices services;
  try {
    OdBmDatabasePtr db = services.readText(std::string(reinterpret_cast<const char*>(data), size), "");
    if (!db) return 0;
    Sink sink;
    for (const OdBmElement* e : db->getElements()) {
      e->subWorldDraw(sink, false);
      e->subWorldDraw(sink, true);
    }
    services.writeText(*db);
  } catch (const OdError&) {
  }
  return 0;
}
