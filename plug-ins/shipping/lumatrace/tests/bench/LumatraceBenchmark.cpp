// The render bridge's hot paths: the Radiance HDR writer against
// stb_image_write's, on a 1024 x 1024 rendering (bytes per second and file
// size as counters), and a mesh of a million triangles built into a
// polygon object against a plain copy of its arrays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "device/RadianceHDR.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseObject.h"

namespace {

constexpr int kSide = 1024;

// A rendering-like picture: flat regions (runs) and a smooth gradient.
const std::vector<float>& Picture() {
  // Built on the first call and kept, so both writers encode the very same pixels.
  static std::vector<float> px = [] {
    std::vector<float> p(size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Cuts the picture into 8 x 8 tiles of 128 pixels. Tile (0, 0) has the sum 0 and gets the
        // gradient; its neighbour has the sum 1 and stays black, which gives the encoders long
        // runs.
        const bool object = (x / 128 + y / 128) % 3 == 0;
        for (int c = 0; c < 3; ++c)
          p[(size_t(y) * kSide + x) * 3 + c] = object ? 0.2f + 0.5f * std::sin(x * 0.01f + c) * std::sin(y * 0.013f) : 0;
      }
    return p;
  }();
  return px;
}

// The process id keeps two runs at the same time from writing to one file, and the name keeps the
// two writers apart.
std::string Target(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".hdr")).string();
}

// Call it after the timing loop: it needs the final iteration count and the file from the last
// write, whose size it reads before removing it.
void Report(benchmark::State& state, const std::string& path) {
  // Counts the uncompressed input, 3 floats of 4 bytes per pixel or 12,582,912 bytes a picture, so
  // the speeds compare even when the file sizes differ.
  const double bytes = double(kSide) * kSide * 12;
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
  state.counters["file KB"] = double(std::filesystem::file_size(path)) / 1024;
  std::filesystem::remove(path);
}

void WriteHdrOurs(benchmark::State& state) {
  const std::string path = Target("bench_ours");
  const Tessera::FilePath target(path.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(Lumatrace::WriteRadianceHDR(target, Picture().data(), kSide, kSide));
  Report(state, path);
}
BENCHMARK(WriteHdrOurs)->Unit(benchmark::kMillisecond);

void WriteHdrStb(benchmark::State& state) {
  const std::string path = Target("bench_stb");
  for (auto _ : state) benchmark::DoNotOptimize(stbi_write_hdr(path.c_str(), kSide, kSide, 3, Picture().data()));
  Report(state, path);
}
BENCHMARK(WriteHdrStb)->Unit(benchmark::kMillisecond);

// A grid of 500 x 1000 quadrangles split into a million triangles.
class GridMesh : public Zentrik::IZentrikMeshProvider {
 public:
  // Points, not cells: 501 x 1001 points enclose 500 x 1000 cells, and two triangles per cell make
  // 1,000,000.
  static constexpr int kW = 501, kH = 1001;
  int32_t GetPointCount() override { return kW * kH; }
  int32_t GetPolygonCount() override { return (kW - 1) * (kH - 1) * 2; }
  int32_t GetNormalCount() override { return 0; }
  int32_t GetPartCount() override { return 0; }
  int32_t GetUVCount() override { return 0; }
  void GetPoint(double out[3], int32_t i) override { out[0] = i % kW, out[1] = i / kW, out[2] = (i % 7) * 0.1; }
  int32_t GetCornerIndex(int32_t corner) override {
    // Each triangle has four corner slots, and slot 3 repeats slot 2. Corner 5 is slot 1 of
    // triangle 1, the second half of cell 0; there a = 0 and c = 502, so it returns 502. Both
    // halves share the diagonal from a to c.
    const int32_t t = corner / 4, k = corner % 4, cell = t / 2, x = cell % (kW - 1), y = cell / (kW - 1);
    const int32_t a = y * kW + x, b = a + 1, c = a + kW + 1, d = a + kW;
    if (t % 2 == 0) return k == 0 ? a : k == 1 ? b : c;
    return k == 0 ? a : k == 1 ? c : d;
  }
  void GetNormal(double out[3], int32_t) override { out[0] = out[1] = 0, out[2] = 1; }
  bool GetSmooth() override { return false; }
};

void BuildMillionTriangles(benchmark::State& state) {
  Lumatrace::CZentrikSceneBuilder builder(nullptr);
  GridMesh mesh;
  for (auto _ : state) {
    Tessera::BaseObject* object = builder.CreatePolygonObject(&mesh);
    benchmark::DoNotOptimize(object);
    // Freed on every pass so that memory does not grow; the measured time therefore covers
    // building and freeing.
    builder.FreeObject(object);
  }
  state.counters["triangles"] = mesh.GetPolygonCount();
}
BENCHMARK(BuildMillionTriangles)->Unit(benchmark::kMillisecond);

// The same points and corners copied into plain arrays through the provider.
void CopyMillionTriangles(benchmark::State& state) {
  GridMesh mesh;
  for (auto _ : state) {
    // Allocated inside the loop, so the baseline also pays for memory on every pass, as well as
    // for the same virtual calls to the provider.
    std::vector<double> points(size_t(mesh.GetPointCount()) * 3);
    for (int32_t i = 0; i < mesh.GetPointCount(); ++i) mesh.GetPoint(&points[size_t(i) * 3], i);
    std::vector<int32_t> corners(size_t(mesh.GetPolygonCount()) * 4);
    for (size_t c = 0; c < corners.size(); ++c) corners[c] = mesh.GetCornerIndex(int32_t(c));
    benchmark::DoNotOptimize(points.data());
    benchmark::DoNotOptimize(corners.data());
  }
}
BENCHMARK(CopyMillionTriangles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
