// Meshes of the scene-file library against plain baselines: a one-million-
// polygon object written and read (memory and disk) against raw array I/O,
// corner normals against a plain double-precision loop, range selections
// against Boost.ICL, and pixel scaling against stb's resize.
#include <benchmark/benchmark.h>

#include <boost/icl/interval_set.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseSelect.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/PagedSelect.h"
#include "tessera/PolygonObject.h"
#include "tessera/String.h"

using namespace Tessera;

namespace {

// Sizes the one grid the mesh benchmarks share: 1,001 x 1,001 = 1,002,001 points of 24 bytes and
// 1,000,000 quadrangles of 16, so the raw baselines move 40,048,024 bytes a pass.
constexpr int32_t kSide = 1000;  // 1,000 x 1,000 quadrangles

PolygonObject* Grid() {
  // Built on the first call and kept for the whole run. Callers fetch it ahead of their timing
  // loops, so building it is not measured, and they must leave it unchanged because later
  // benchmarks use the same object.
  static PolygonObject* grid = [] {
    PolygonObject* o = AllocPolygonObject((kSide + 1) * (kSide + 1), kSide * kSide);
    Vector* p = o->GetPointsWritable();
    for (int32_t y = 0; y <= kSide; ++y)
      for (int32_t x = 0; x <= kSide; ++x) p[y * (kSide + 1) + x] = Vector(x, y, std::sin(x * 0.01) * std::cos(y * 0.02));
    CPolygon* q = o->GetPolygonsWritable();
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        const int32_t i = y * (kSide + 1) + x;
        // The corners go round the cell, since the next row starts kSide + 1 points later: cell
        // (0, 0) gets {0, 1, 1002, 1001}. Swapping the last two would make the outline cross
        // itself.
        q[y * kSide + x] = {i, i + 1, i + kSide + 2, i + kSide + 1};
      }
    o->CreateTag(GeometryTagIds::kPhong);
    return o;
  }();
  return grid;
}

// The process id keeps two runs at the same time from writing over each other's files.
std::string TempFile(const char* name) { return std::string("/tmp/tessera_bench_") + std::to_string(getpid()) + name; }

bool WriteObject(PolygonObject* o, const FilePath& path) {
  HyperFile hf;
  if (!hf.Open(0, path, kFileWrite)) return false;
  const bool ok = hf.WriteChunkStart(5100, 0) && o->Write(&hf) && hf.WriteChunkEnd();
  // Close stands first so that it runs even after a failed write, and a failure in either makes
  // the result false.
  return hf.Close() && ok;
}

bool ReadObject(PolygonObject* o, const FilePath& path) {
  HyperFile hf;
  if (!hf.Open(0, path, kFileRead)) return false;
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  // The chunk's start and its two ids must be taken off the stream before the object's own chunks
  // can follow; the first step that fails skips the rest.
  const bool ok = hf.ReadChunkStart(&tag) && hf.ReadChunkIds(&id, &level) && o->ReadChunks(&hf, true);
  hf.Close();
  return ok;
}

void WriteMeshMemory(benchmark::State& state) {
  PolygonObject* o = Grid();
  for (auto _ : state) {
    // A fresh memory file each pass, so every write starts from nothing and its allocations are
    // part of the time.
    MemoryFile memory;
    FilePath path;
    path.AttachWriteMemory(&memory);
    if (!WriteObject(o, path)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(memory.GetTotalSize());
  }
}
BENCHMARK(WriteMeshMemory)->Unit(benchmark::kMillisecond);

void RawCopyMemory(benchmark::State& state) {
  PolygonObject* o = Grid();
  for (auto _ : state) {
    std::vector<uint8_t> out;
    // The 24 and 16 must stay the sizes of Vector and CPolygon. The resize also zeroes the buffer
    // before the copies, and that fill is timed too.
    out.resize(size_t(o->GetPointCount()) * 24 + size_t(o->GetPolygonCount()) * 16);
    std::memcpy(out.data(), o->GetPoints(), size_t(o->GetPointCount()) * 24);
    std::memcpy(out.data() + size_t(o->GetPointCount()) * 24, o->GetPolygons(), size_t(o->GetPolygonCount()) * 16);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(RawCopyMemory)->Unit(benchmark::kMillisecond);

void WriteMeshDisk(benchmark::State& state) {
  PolygonObject* o = Grid();
  const std::string name = TempFile("mesh.zmd");
  for (auto _ : state)
    if (!WriteObject(o, FilePath(name.c_str()))) state.SkipWithError("write failed");
  std::remove(name.c_str());
}
BENCHMARK(WriteMeshDisk)->Unit(benchmark::kMillisecond);

void FwriteArrays(benchmark::State& state) {
  PolygonObject* o = Grid();
  const std::string name = TempFile("raw.bin");
  for (auto _ : state) {
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(o->GetPoints(), 24, size_t(o->GetPointCount()), f);
    std::fwrite(o->GetPolygons(), 16, size_t(o->GetPolygonCount()), f);
    // Closing flushes the stdio buffer inside the timed part, but does not wait for the system to
    // put the data on the disk.
    std::fclose(f);
  }
  std::remove(name.c_str());
}
BENCHMARK(FwriteArrays)->Unit(benchmark::kMillisecond);

void ReadMeshDisk(benchmark::State& state) {
  const std::string name = TempFile("read.zmd");
  // Written once before the loop, so only reading is timed.
  WriteObject(Grid(), FilePath(name.c_str()));
  for (auto _ : state) {
    PolygonObject back;
    // The count is compared as well, so a read that reports success but brings too few polygons
    // does not pass as a fast one.
    if (!ReadObject(&back, FilePath(name.c_str())) || back.GetPolygonCount() != kSide * kSide)
      state.SkipWithError("read failed");
  }
  std::remove(name.c_str());
}
BENCHMARK(ReadMeshDisk)->Unit(benchmark::kMillisecond);

void FreadArrays(benchmark::State& state) {
  PolygonObject* o = Grid();
  const std::string name = TempFile("rawread.bin");
  FILE* f = std::fopen(name.c_str(), "wb");
  std::fwrite(o->GetPoints(), 24, size_t(o->GetPointCount()), f);
  std::fwrite(o->GetPolygons(), 16, size_t(o->GetPolygonCount()), f);
  std::fclose(f);
  // Allocated once and filled again on each pass, whereas ReadMeshDisk builds and destroys a new
  // object every time.
  std::vector<Vector> points(size_t(o->GetPointCount()));
  std::vector<CPolygon> polygons(size_t(o->GetPolygonCount()));
  for (auto _ : state) {
    FILE* in = std::fopen(name.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(points.data(), 24, points.size(), in));
    benchmark::DoNotOptimize(std::fread(polygons.data(), 16, polygons.size(), in));
    std::fclose(in);
  }
  std::remove(name.c_str());
}
BENCHMARK(FreadArrays)->Unit(benchmark::kMillisecond);

void CornerNormals(benchmark::State& state) {
  PolygonObject* o = Grid();
  for (auto _ : state) {
    Vector32* n = o->CalcCornerNormals();
    benchmark::DoNotOptimize(n);
    // The caller owns the returned array; without this each pass would leak one, and the release
    // counts in the time.
    FreeMem(n);
  }
}
BENCHMARK(CornerNormals)->Unit(benchmark::kMillisecond);

// The plain reference: face normals in double, summed per point, normalised.
void CornerNormalsDouble(benchmark::State& state) {
  PolygonObject* o = Grid();
  const Vector* p = o->GetPoints();
  const CPolygon* q = o->GetPolygons();
  const int32_t np = o->GetPointCount(), nq = o->GetPolygonCount();
  for (auto _ : state) {
    std::vector<Vector> sums(static_cast<size_t>(np));
    auto unit = [](Vector v) {
      const double l = Length(v);
      // A zero vector, as from a collapsed triangle, comes back unchanged instead of being divided
      // by zero.
      return l > 0 ? v * (1 / l) : v;
    };
    for (int32_t i = 0; i < nq; ++i) {
      const Vector a = p[q[i].a], b = p[q[i].b], c = p[q[i].c], d = p[q[i].d];
      // The quadrangle is split along a-c and both halves are normalised before adding, so they
      // weigh the same whatever their areas. A flat unit cell gives (0, 0, 1) twice, the sum (0,
      // 0, 2) and the face normal (0, 0, 1).
      const Vector f = unit(unit(Cross(b - a, c - a)) + unit(Cross(c - a, d - a)));
      for (int32_t k : {q[i].a, q[i].b, q[i].c, q[i].d}) sums[size_t(k)] = sums[size_t(k)] + f;
    }
    std::vector<Vector32> out(static_cast<size_t>(nq) * 4);
    for (int32_t i = 0; i < nq; ++i) {
      const int32_t corners[4] = {q[i].a, q[i].b, q[i].c, q[i].d};
      for (int32_t k = 0; k < 4; ++k) {
        // The sum at an inner point holds four face normals and is normalised again for each
        // corner that uses it, giving 4,000,000 results.
        const Vector v = unit(sums[size_t(corners[k])]);
        out[size_t(i) * 4 + k] = {float(v.x), float(v.y), float(v.z)};
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(CornerNormalsDouble)->Unit(benchmark::kMillisecond);

std::vector<int32_t> Scattered(int64_t n) {
  // The fixed seed gives the three selection benchmarks the same indexes in the same order.
  std::mt19937 rng(7);
  std::vector<int32_t> v(static_cast<size_t>(n));
  // Values are spread over four times the count, with duplicates possible: 100,000 draws fall in 0
  // to 399,999.
  for (auto& x : v) x = int32_t(rng() % uint32_t(n * 4));
  return v;
}

void SelectOurs(benchmark::State& state) {
  const std::vector<int32_t> items = Scattered(state.range(0));
  for (auto _ : state) {
    BaseSelect s;
    for (int32_t i : items) s.Select(i);
    int64_t hits = 0;
    // Asking for the neighbour mixes hits and misses: with a quarter as many draws as values,
    // about 22 in 100 are found.
    for (int32_t i : items) hits += s.IsSelected(i + 1);
    benchmark::DoNotOptimize(hits);
  }
}
// The flat range array moves its tail on every insertion: 10^6 scattered
// indexes take tens of seconds, so it runs at 10^5 and the paged form at both.
BENCHMARK(SelectOurs)->Arg(100000)->Unit(benchmark::kMillisecond);

void SelectPaged(benchmark::State& state) {
  const std::vector<int32_t> items = Scattered(state.range(0));
  for (auto _ : state) {
    PagedSelect s;
    for (int32_t i : items) s.Select(i);
    int64_t hits = 0;
    for (int32_t i : items) hits += s.IsSelected(i + 1);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(SelectPaged)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void SelectIcl(benchmark::State& state) {
  const std::vector<int32_t> items = Scattered(state.range(0));
  for (auto _ : state) {
    boost::icl::interval_set<int32_t> s;
    // A closed interval from i to i holds just that index, and the set joins touching ones: 5 and
    // then 6 become a single interval.
    for (int32_t i : items) s.insert(boost::icl::discrete_interval<int32_t>::closed(i, i));
    int64_t hits = 0;
    for (int32_t i : items) hits += boost::icl::contains(s, i + 1);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(SelectIcl)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BaseBitmap* Picture() {
  static BaseBitmap* b = [] {
    auto* bm = BaseBitmap::Alloc();
    bm->Init(1024, 1024, 24, 2, 0);
    // Red repeats every 256 columns, green every 256 rows, and blue mixes both: pixel (300, 5) is
    // 44, 5, 41.
    for (int32_t y = 0; y < 1024; ++y)
      for (int32_t x = 0; x < 1024; ++x) bm->SetPixel(x, y, x & 255, y & 255, (x ^ y) & 255);
    return bm;
  }();
  return b;
}

void ScaleOurs(benchmark::State& state) {
  BaseBitmap out;
  out.Init(512, 512, 24, 2, 0);
  // A brightness of 256 leaves the values as they are, and the first true turns on filtering;
  // halving the size then averages eight samples a pixel.
  for (auto _ : state) Picture()->ScaleInto(&out, 256, true, false, false);
}
BENCHMARK(ScaleOurs)->Unit(benchmark::kMillisecond);

void ScaleStb(benchmark::State& state) {
  std::vector<uint8_t> in(size_t(1024) * 1024 * 3), out(size_t(512) * 512 * 3);
  // Unpacked before timing into rows of 3,072 bytes without padding, which is what the zero
  // strides given to stb mean.
  for (int32_t y = 0; y < 1024; ++y) Picture()->GetPixelRun(0, y, 1024, in.data() + size_t(y) * 1024 * 3, 3, 4, 0);
  for (auto _ : state) stbir_resize_uint8(in.data(), 1024, 1024, 0, out.data(), 512, 512, 0, 3);
}
BENCHMARK(ScaleStb)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  InitCodePageTables();
  // Takes the library's own flags out of the arguments, so it must come before the run for a
  // filter to have effect.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
