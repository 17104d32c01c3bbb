// The kit's model reading (parse, checks, database) of a model of 2,000
// generic elements with a 24-point shell each, against nlohmann's parse of
// the same text alone, and the drawing of every element in 3D.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "OdBim.h"

namespace {

std::string BigModel() {
  std::string text = R"({"format": "ydbim", "version": 2022, "levels": [{"id": 1, "name": "L1"}],
    "materials": [{"id": 2, "name": "M", "color": [9, 9, 9]}], "elements": [)";
  // Element ids run from 10 to 2009, which keeps them clear of level 1 and material 2.
  for (int e = 0; e < 2000; ++e) {
    if (e) text += ",";
    text += R"({"id": )" + std::to_string(10 + e) + R"(, "level": 1, "material": 2, "shells": [{"points": [)";
    for (int p = 0; p < 24; ++p) {
      if (p) text += ",";
      text += "[" + std::to_string(e + p * 0.5) + "," + std::to_string(p) + "," + std::to_string(p % 3) + "]";
    }
    text += R"(], "faces": [)";
    // The faces fan out from point 0. With 24 points that makes 22 triangles, and the last, at f =
    // 21, is 0, 22, 23, so a change to the point count must change this bound too.
    for (int f = 0; f < 22; ++f) {
      if (f) text += ",";
      text += "[0," + std::to_string(f + 1) + "," + std::to_string(f + 2) + "]";
    }
    text += "]}]}";
  }
  return text + "]}";
}

// The text is built on the first call and kept, so later calls inside the timed loops cost only a
// reference.
const std::string& Model() {
  static const std::string text = BigModel();
  return text;
}

// Summing the vertex counts gives each drawing pass a result that can be kept observable.
struct Count : OdGiGeometrySimplifier {
  size_t n = 0;
  void shellProc(int32_t v, const OdGePoint3d*, int32_t, const int32_t*, const OdGePoint2d*) override { n += size_t(v); }
};

void ReadModelOurs(benchmark::State& state) {
  OdBmLoaderHostAppServices services;
  for (auto _ : state) {
    auto db = services.readText(Model(), "");
    benchmark::DoNotOptimize(db.get());
  }
}
BENCHMARK(ReadModelOurs);

void ParseModelJson(benchmark::State& state) {
  for (auto _ : state) {
    // The parsed tree is destroyed within each pass, so its teardown is timed along with the
    // parse.
    auto j = nlohmann::json::parse(Model());
    benchmark::DoNotOptimize(j.size());
  }
}
BENCHMARK(ParseModelJson);

void DrawModel3D(benchmark::State& state) {
  OdBmLoaderHostAppServices services;
  // Reading before the loop keeps parsing out of the drawing time.
  auto db = services.readText(Model(), "");
  for (auto _ : state) {
    Count sink;
    for (const OdBmElement* e : db->getElements()) e->subWorldDraw(sink, true);
    benchmark::DoNotOptimize(sink.n);
  }
}
BENCHMARK(DrawModel3D);

}  // namespace

BENCHMARK_MAIN();
