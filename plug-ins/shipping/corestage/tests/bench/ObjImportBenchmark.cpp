// The OBJ reader against tinyobjloader's LoadObj, on a synthesized file of
// a million triangles and on the assimp spider, and the whole import of the
// spider through the host (reading, textures and mesh creation).
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "objimport/importer/ObjImporter.h"
#include "../ImportWorld.h"

// Registers six benchmarks that share one lazily built world, which holds the host and a generated
// grid file. Four time reading alone, pairing the importer with tinyobjloader on the same two
// files and reporting a face count so that the two results can be compared. The other two also
// create materials and meshes in the host, discard them after each round and report time per face.
// Reader objects are built inside the timed loop, so their construction and destruction count
// towards the time.
extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace {

// The host, and a grid of 708 x 708 vertices: 1,000,000 triangles (and a few).
struct World : corestagetest::ImportWorld {
  World()
      : ImportWorld(YD_BENCH_RESOURCE_DIR, "obj-bench",
                    std::filesystem::temp_directory_path() / ("obj-bench-" + std::to_string(::getpid()))) {
    synthesized = (folder / "grid.obj").string();
    std::ofstream out(synthesized);
    const int n = 708;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) out << "v " << x << ' ' << y << ' ' << ((x * y) % 7) * 0.1 << '\n';
    for (int y = 0; y + 1 < n; ++y)
      for (int x = 0; x + 1 < n; ++x) {
        // OBJ indices start at 1, hence the + 1. The cell at x = 0, y = 0 gives a = 1, b = 2, c =
        // 709, d = 710, written as faces 1 2 710 and 1 710 709. All 707 x 707 cells make 999,698
        // faces.
        int a = y * n + x + 1, b = a + 1, c = a + n, d = c + 1;
        out << "f " << a << ' ' << b << ' ' << d << "\nf " << a << ' ' << d << ' ' << c << '\n';
      }
  }
  std::string synthesized;
};
World& TheWorld() {
  static World world;
  return world;
}
const std::string kSpider = "/usr/share/assimp/models/OBJ/spider.obj";

void ReadOurs(benchmark::State& state, const std::string& path) {
  // Builds the host before timing starts; with the spider's path nothing else has done so yet.
  TheWorld();
  size_t faces = 0;
  for (auto _ : state) {
    ObjImport::Data::COptions options;
    ObjImport::ImportProcess::CImporter importer(options);
    importer.ReadObjFile(TXString(path));
    faces = importer.GetFaces().size();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = double(faces);
}
void ReadTiny(benchmark::State& state, const std::string& path) {
  TheWorld();
  size_t faces = 0;
  std::string folder = std::filesystem::path(path).parent_path().string() + "/";
  for (auto _ : state) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // The last argument turns triangulation off, so a polygon counts as one face.
    tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(), folder.c_str(), false);
    // Reset each round, or the counter would add up the faces of all rounds.
    faces = 0;
    for (const auto& s : shapes) faces += s.mesh.num_face_vertices.size();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = double(faces);
}

void BM_ReadGrid_YD(benchmark::State& state) { ReadOurs(state, TheWorld().synthesized); }
void BM_ReadGrid_Tiny(benchmark::State& state) { ReadTiny(state, TheWorld().synthesized); }
void BM_ReadSpider_YD(benchmark::State& state) { ReadOurs(state, kSpider); }
void BM_ReadSpider_Tiny(benchmark::State& state) { ReadTiny(state, kSpider); }

// Reading, materials and meshes through the host, undone after each round.
void ImportThroughHost(benchmark::State& state, const std::string& path) {
  TheWorld();
  size_t faces = 0;
  for (auto _ : state) {
    ObjImport::Data::COptions options;
    ObjImport::ImportProcess::CImporter importer(options);
    importer.ReadObjFile(TXString(path));
    faces = importer.GetFaces().size();
    JD_BeginUndoEvent(gHostCallBack, 21);
    importer.CreateMaterials();
    importer.CreateMeshes();
    state.PauseTiming();
    // Discarded with the timer paused, so each round starts without the previous round's meshes
    // and the clean-up is not measured.
    JD_UndoAndDiscardEvent(gHostCallBack);
    state.ResumeTiming();
  }
  // Rate and invert together give time divided by total faces: 10 rounds of 1,000 faces in 2 s
  // show 200 microseconds.
  state.counters["time per face"] =
      benchmark::Counter(double(faces) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_ImportSpider_Host(benchmark::State& state) { ImportThroughHost(state, kSpider); }
void BM_ImportGrid_Host(benchmark::State& state) { ImportThroughHost(state, TheWorld().synthesized); }

BENCHMARK(BM_ReadGrid_YD)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadGrid_Tiny)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadSpider_YD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSpider_Tiny)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportSpider_Host)->Unit(benchmark::kMillisecond);
// One fixed round, instead of letting the library choose how often to repeat the import.
BENCHMARK(BM_ImportGrid_Host)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
