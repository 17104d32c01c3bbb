// Export of N objects and M textures: the archive driver (streams, PNGs and
// the level-9 archive) against `zip -9` and Python's zipfile packing the same
// files. The files are those of one export, extracted once beforehand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Brol.h"
#include "ExchangeOptions.h"
#include "ModuleLink.h"
#include "../SceneFixture.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Sceneexchange"; }

namespace {

namespace fs = std::filesystem;
using namespace Quorv;

constexpr int kObjects = 2000;
constexpr int kTextures = 8;

// Shared input for the three benchmarks: a synthetic scene held in memory for the archive driver,
// and the files of one export of it on disk for the two peers. The constructor does all of this
// once, so none of it falls inside a timed loop. The process id in the folder name keeps
// concurrent runs apart.
struct World {
  World() {
    folder = (fs::temp_directory_path() / ("sceneexchange-bench-" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(folder + "files");
    for (int t = 0; t < kTextures; ++t) {
      fixture::Material m;
      m.width = m.height = 256;
      m.texture.resize(256 * 256 * 4);
      // Deterministic bytes, so runs are comparable. The multiplier t + 3 makes the textures
      // differ, and i >> 9 changes the pattern every 512 bytes, which is half a row of 256
      // four-byte pixels.
      for (size_t i = 0; i < m.texture.size(); ++i) m.texture[i] = uint8_t((i * (t + 3)) ^ (i >> 9));
      m.hasTextures = true;
      source.materials.list[uint64_t(t + 1)] = m;
    }
    for (int o = 0; o < kObjects; ++o) {
      fixture::Object& object = source.Add();
      object.id = uint64_t(o + 1);
      auto list = std::make_unique<fixture::MeshList>();
      fixture::Mesh mesh;
      for (int v = 0; v < 24; ++v) mesh.vertices.push_back({o * 1.5 + v * 0.25, v * 0.125 - o, o * 0.01});
      // A triangle fan around vertex 0: i runs from 0 to 21, giving 22 triangles and 66 indices,
      // the last being 0, 22, 23.
      for (int i = 0; i + 2 < 24; ++i) mesh.indices.insert(mesh.indices.end(), {0u, uint32_t(i + 1), uint32_t(i + 2)});
      // Cycles through the material keys 1 to 8 set above: object 0 gets 1, object 7 gets 8,
      // object 8 gets 1 again.
      mesh.material = uint64_t(o % kTextures + 1);
      list->meshes.push_back(mesh);
      object.providers[0] = std::move(list);
    }
    Options().versionIndex = 2;
    Brol::BuildArchive(folder + "files/first.brol", &source);
    // The import unpacks into a private folder of its own: the peers' input
    // is the archive's files, extracted here beside it.
    const std::string extract = "/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" " +
                                folder + "files/first.brol " + folder + "files";
    extracted = std::system(extract.c_str()) == 0;
    // PythonZipfile packs whatever the folder lists, so the archive must not stay among its own
    // extracted files.
    fs::remove(folder + "files/first.brol");
  }
  ~World() { fs::remove_all(folder); }
  fixture::Source source;
  std::string folder;
  bool extracted = false;
};

// Built on the first call, by whichever benchmark runs first, and destroyed at exit, which deletes
// the folder.
World& TheWorld() {
  static World world;
  return world;
}

void ExportOurs(benchmark::State& state) {
  World& w = TheWorld();
  const std::string target = w.folder + "ours/scene.brol";
  fs::create_directories(w.folder + "ours");
  for (auto _ : state) {
    fs::remove(target);
    Brol::BuildArchive(target, &w.source);
  }
  state.counters["bytes"] = double(fs::file_size(target));
}

void Run(benchmark::State& state, const std::string& command, const std::string& archive) {
  if (!TheWorld().extracted) {
    state.SkipWithError("the export's files could not be extracted for the peer");
    return;
  }
  for (auto _ : state) {
    // zip updates an archive that already exists, so each pass has to start without one.
    fs::remove(archive);
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the peer failed");
      break;
    }
  }
  std::error_code error;
  // The error_code overload does not throw: after a failed peer the archive may be missing, and
  // then no size is reported.
  const auto bytes = fs::file_size(archive, error);
  if (!error) state.counters["bytes"] = double(bytes);
}

void ZipCli(benchmark::State& state) {
  World& w = TheWorld();
  // The cd keeps folder names out of the entries. The dot files are listed because a shell
  // wildcard skips them.
  Run(state, "cd " + w.folder + "files && zip -9 -q -X " + w.folder + "zip.zip .ydcameras .ydcustom .ydmaterials .ydscene *.png",
      w.folder + "zip.zip");
}

void PythonZipfile(benchmark::State& state) {
  World& w = TheWorld();
  Run(state,
      "/usr/bin/python3 -c \"import zipfile,os,sys; d=sys.argv[1]; z=zipfile.ZipFile(sys.argv[2],'w',zipfile.ZIP_DEFLATED,"
      "compresslevel=9); [z.write(os.path.join(d,n),n) for n in sorted(os.listdir(d))]; z.close()\" " +
          w.folder + "files " + w.folder + "python.zip",
      w.folder + "python.zip");
}

BENCHMARK(ExportOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipCli)->Unit(benchmark::kMillisecond);
BENCHMARK(PythonZipfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
