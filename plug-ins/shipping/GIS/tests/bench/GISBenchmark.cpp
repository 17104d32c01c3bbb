// The transformer's polygons against GDAL's own Transform on the same
// arrays, and the vector import against a plain OGR read loop of the same
// file (scripts/bench rows).
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ImportExport/OGRDataExporter.h"
#include "ImportExport/OGRDataImporter.h"
#include "Data/GDALBase.h"
#include "Interface/GISSupport.h"
#include "ydhost/Host.h"
#include "ESRI/DownloaderThreads.h"
#include "ESRI/GeoDataBar.h"
#include "ydhost/MapService.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/WebContext.h"
#include <curl/curl.h>

// Times pairs of benchmarks: in each, the module's own path runs beside a baseline that does the
// same work through GDAL, libcurl, the standard library or a bare transformer. The benchmarks that
// need the host call TheWorld() first, which sets up the host, the module and GDAL once and keeps
// them until the process ends. The two downloads share a loopback server in the same way, and the
// pool pair needs neither. What stands before a state loop is set-up and not timed; what is
// rebuilt inside it counts towards the result.
extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "GIS"; }

namespace {

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

// The scope is built from the host, so it is declared after it: members are destroyed in reverse
// order, and the scope goes while the host still exists.
struct World {
  ydhost::Host host{YD_BENCH_RESOURCE_DIR};
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path points;
  World() {
    ydhost::Module* module = host.Attach("gisbench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // Has to run before any dataset is opened or a driver is looked up by name, because GDAL finds
    // no driver until they are registered.
    GDALAllRegister();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "gis-bench";
    std::filesystem::create_directories(folder);
    points = folder / "points.shp";
    // The shapefile is kept between runs and made only when absent, so a change to the generated
    // points takes effect only after the old file is deleted.
    if (!std::filesystem::exists(points)) {
      std::string csv = (folder / "points.csv").string();
      std::ofstream out(csv);
      out << "X,Y,N\n";
      // A grid of 1000 columns by 100 rows: i / 1000 is an integer division, so i = 1234 gives X
      // 0.234, Y 0.001 and N 1234.
      for (int i = 0; i < 100000; ++i) out << (i % 1000) * 0.001 << "," << (i / 1000) * 0.001 << "," << i << "\n";
      // Closed by hand so that all rows are on disk before ogr2ogr, a separate process, reads
      // them.
      out.close();
      // The two open options tell the CSV driver which columns hold the coordinates; -a_srs labels
      // the output with a system without converting any numbers.
      std::string command = "ogr2ogr -f 'ESRI Shapefile' -oo X_POSSIBLE_NAMES=X -oo Y_POSSIBLE_NAMES=Y -a_srs EPSG:4326 '" +
                            points.string() + "' '" + csv + "' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) points.clear();
    }
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// A record for one UTM zone. The defaults come first and the zone and origin are laid over them.
// The origin is the same for each zone, so UTM(30) and UTM(31) differ only in the projection.
Data::CGeoRefData UTM(int zone) {
  Data::CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  record.SetParam(TXString("Function"), TXString("Default_UTM"));
  record.SetParam(TXString("Zone"), TXString(std::to_string(zone)));
  record.SetOrgLat(48);
  record.SetOrgLon(6);
  return record;
}

// One million vertices in 10,000 polygons. Vertex i of polygon k is (10k + i, 3i), so k = 2, i = 5
// gives (25, 15). The vertices of a polygon lie on one straight line, so they serve as a
// coordinate load and not as areas.
std::vector<YDFC::Math::YDPolygon2D> Polygons() {
  std::vector<YDFC::Math::YDPolygon2D> out(10000);
  for (size_t k = 0; k < out.size(); ++k)
    for (int i = 0; i < 100; ++i) out[k].AddVertex(double(k) * 10 + i, double(i) * 3);
  return out;
}

void TransformPolygonsYD(benchmark::State& state) {
  TheWorld();
  Data::CYDSpatialReference a(UTM(30)), b(UTM(31));
  // Made once outside the loop, as the baseline does with its transformation, so neither result
  // includes the cost of setting up a conversion.
  Data::CYDObjectTransformer transformer(&a, &b);
  for (auto _ : state) {
    // Built anew in each pass so that every pass converts the same input. The building is timed,
    // and the GDAL baseline carries the same cost.
    std::vector<YDFC::Math::YDPolygon2D> polygons = Polygons();
    for (auto& p : polygons) benchmark::DoNotOptimize(transformer.TransformPolygon(p));
  }
}
BENCHMARK(TransformPolygonsYD)->Unit(benchmark::kMillisecond);

void TransformPolygonsGDAL(benchmark::State& state) {
  TheWorld();
  Data::CYDSpatialReference a(UTM(30)), b(UTM(31));
  // The caller owns the transformation OGR returns, hence the unique_ptr.
  std::unique_ptr<OGRCoordinateTransformation> ct(OGRCreateCoordinateTransformation(a.GetCRS(), b.GetCRS()));
  for (auto _ : state) {
    std::vector<YDFC::Math::YDPolygon2D> polygons = Polygons();
    std::vector<double> xs(100), ys(100);
    for (auto& p : polygons) {
      // Transform overwrites its arrays, so they are refilled for each polygon. The count of 100
      // must match the vertices that Polygons() adds. The results stay in the arrays and are not
      // written back to the polygon.
      for (int i = 0; i < 100; ++i) xs[i] = p.GetVertexAt(i).x, ys[i] = p.GetVertexAt(i).y;
      benchmark::DoNotOptimize(ct->Transform(100, xs.data(), ys.data()));
    }
  }
}
BENCHMARK(TransformPolygonsGDAL)->Unit(benchmark::kMillisecond);

void ImportFeaturesYD(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    // Everything the import creates falls inside this event, so discarding it gives the next pass
    // the same document to import into.
    JD_BeginUndoEvent(gHostCallBack, 21);
    ImportExport::Data::COGRDataImporter importer;
    importer.OpenPath(TXString(w.points.string()));
    importer.Import(1, 1);
    // Discarding the import is clean-up and is kept out of the time. The importer is still alive
    // here; its destructor runs after timing resumes and is counted.
    state.PauseTiming();
    JD_UndoAndDiscardEvent(gHostCallBack);
    state.ResumeTiming();
  }
}
BENCHMARK(ImportFeaturesYD)->Unit(benchmark::kMillisecond)->Iterations(2);

void ReadFeaturesOGR(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    // Opened and closed in each pass, since the module's import also opens the file every time.
    GDALDataset* data = static_cast<GDALDataset*>(GDALOpenEx(w.points.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
    for (OGRLayer* layer : data->GetLayers())
      for (auto& feature : *layer) benchmark::DoNotOptimize(feature->GetGeometryRef());
    // The layers belong to the dataset, so this one call releases them too.
    GDALClose(data);
  }
}
BENCHMARK(ReadFeaturesOGR)->Unit(benchmark::kMillisecond)->Iterations(2);

// 100,000 loci of a layer in UTM 30 written as a point shapefile, against
// a plain OGR write loop of the same points.
void ExportFeaturesYD(benchmark::State& state) {
  World& w = TheWorld();
  Data::CGeoRefData record = UTM(30);
  record.SetLayer(nullptr);
  record.Save();
  // One event spans all passes: the loci are created once, before timing, exported by each pass
  // and discarded after the last.
  JD_BeginUndoEvent(gHostCallBack, 21);
  // Locus i = 12345 gets the pair (120, 3450): 100 steps of 10 in the first coordinate, 1000 in
  // the second.
  for (int i = 0; i < 100000; ++i) JD_CreateLocus(gHostCallBack, WorldPt{double(i / 1000) * 10, double(i % 1000) * 10});
  std::filesystem::path out = w.points.parent_path() / "export";
  for (auto _ : state) {
    // Each pass starts from an empty folder, so no files of the previous pass are met. The
    // baseline does the same, and both time it.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    ImportExport::Data::ShapeExportOptions options;
    options.projectionMode = 1;
    ImportExport::Data::COGRDataExporter exporter(options);
    exporter.CreateDataSource(Data::FileOnPath(TXString((out / "bench.shp").string())).Get(), TXString("ESRI Shapefile"));
    exporter.Export();
  }
  JD_UndoAndDiscardEvent(gHostCallBack);
}
BENCHMARK(ExportFeaturesYD)->Unit(benchmark::kMillisecond)->Iterations(2);

void WriteFeaturesOGR(benchmark::State& state) {
  World& w = TheWorld();
  std::filesystem::path out = w.points.parent_path() / "plain";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
  for (auto _ : state) {
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    // The path is a folder, which the shapefile driver treats as a dataset with one set of files
    // per layer.
    GDALDataset* data = driver->Create(out.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayer* layer = data->CreateLayer("bench_points", nullptr, wkbUnknown, nullptr);
    for (int i = 0; i < 100000; ++i) {
      OGRFeature feature(layer->GetLayerDefn());
      // SetGeometryDirectly takes ownership of the point, so it is not deleted here. For i = 12345
      // the point is (500003.45, 5300000.12).
      feature.SetGeometryDirectly(new OGRPoint(500000 + double(i % 1000) * 0.01, 5300000 + double(i / 1000) * 0.01));
      layer->CreateFeature(&feature);
    }
    // Closing writes out what is still buffered, so it belongs inside the timed part.
    GDALClose(data);
  }
}
BENCHMARK(WriteFeaturesOGR)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace


// A picture of about 1 MB from the loopback map-service server: the map
// services' request against a plain libcurl transfer into memory.
struct MapServer {
  ydhost::MapServiceServer server;
  MapServer() {
    std::string why;
    ydhost::StartMapServiceServer((std::filesystem::temp_directory_path() / "gis-bench-server").string(), false, server,
                                  why);
  }
  ~MapServer() { ydhost::StopMapServiceServer(server); }
};
MapServer& TheServer() {
  static MapServer server;
  return server;
}

void DownloadURLYD(benchmark::State& state) {
  TheWorld();
  const TXString url(TheServer().server.base + "/big.png");
  for (auto _ : state) {
    // Context and request are made for each pass, as the baseline makes a new handle for each
    // transfer.
    ESRI::Data::CWebContext context;
    ESRI::Data::CCurlRequest request(&context);
    std::vector<char> bytes;
    if (!request.DownloadURL(url, bytes)) state.SkipWithError("download failed");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(DownloadURLYD)->Unit(benchmark::kMillisecond);

// libcurl calls this once per received chunk, so the bytes are appended. Returning any count other
// than size * count would make libcurl abort the transfer with a write error.
size_t AppendBytes(char* data, size_t size, size_t count, void* user) {
  auto* bytes = static_cast<std::vector<char>*>(user);
  bytes->insert(bytes->end(), data, data + size * count);
  return size * count;
}

void DownloadCurl(benchmark::State& state) {
  const std::string url = TheServer().server.base + "/big.png";
  for (auto _ : state) {
    // A new handle in each pass means no open connection is carried over from the pass before.
    CURL* handle = curl_easy_init();
    std::vector<char> bytes;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBytes);
    // This pointer reaches AppendBytes as its user argument, so its type must match the cast
    // there.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &bytes);
    if (curl_easy_perform(handle) != CURLE_OK) state.SkipWithError("download failed");
    curl_easy_cleanup(handle);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(DownloadCurl)->Unit(benchmark::kMillisecond);

// A graticule of 100 x 100 intersections in UTM 32: one conversion through
// the GIS support service per intersection, as the object draws them,
// against one array transformation of the same points.
void GraticulePointsYD(benchmark::State& state) {
  TheWorld();
  Interface::CGISSupport service(nullptr);
  service.SetProjectionByEPSG(25832);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) {
        // The position takes latitude first: i steps it from 51.4 to 51.499, and j steps the
        // longitude from 9.0 to 9.099.
        WorldPt out{0, 0};
        benchmark::DoNotOptimize(
            service.GeogCoordToYD(Yardlow::Extension::SGeoPosition{51.4 + i * 1e-3, 9.0 + j * 1e-3}, out, true));
      }
}
BENCHMARK(GraticulePointsYD)->Unit(benchmark::kMillisecond);

void GraticulePointsArray(benchmark::State& state) {
  TheWorld();
  Interface::CGISSupport service(nullptr);
  service.SetProjectionByEPSG(25832);
  Data::CYDSpatialReference reference(KDObjectHandle(nullptr));
  Data::CYDObjectTransformer toDrawing(&reference, 1, true, 0, 0);
  std::vector<double> xs(10000), ys(10000);
  for (auto _ : state) {
    // Here x is the longitude and y the latitude, the reverse of SGeoPosition. With i = 2 and j =
    // 5, slot 205 holds (9.005, 51.402). The arrays are converted in place and so refilled in each
    // pass.
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) xs[size_t(i * 100 + j)] = 9.0 + j * 1e-3, ys[size_t(i * 100 + j)] = 51.4 + i * 1e-3;
    benchmark::DoNotOptimize(toDrawing.TransformCoordinates(10000, xs.data(), ys.data()));
  }
}
BENCHMARK(GraticulePointsArray)->Unit(benchmark::kMillisecond);

// The map tools' data bar: 1,000 cursor positions shown as latitude and
// longitude (the bar's conversions made once per set-up), against one bare
// transformer kept for all of them.
void DataBarCursorYD(benchmark::State& state) {
  TheWorld();
  Interface::CGISSupport service(nullptr);
  service.SetProjectionByEPSG(25832);
  // Declared before the bar, which is built on it, so that it is destroyed after it.
  YDFC::ExtensionSupport::CParametricCustomBar custom;
  ESRI::CGeoDataBar bar(custom);
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) bar.ShowCursor(YDFC::Math::YDPoint2D(i * 10.0, i * 5.0));
}
BENCHMARK(DataBarCursorYD)->Unit(benchmark::kMillisecond);

void DataBarCursorKept(benchmark::State& state) {
  TheWorld();
  Interface::CGISSupport service(nullptr);
  service.SetProjectionByEPSG(25832);
  Data::CYDSpatialReference reference(KDObjectHandle(nullptr));
  Data::CYDObjectTransformer toGeographic(&reference, 1, false, 0, 0);
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) {
      // A fresh point for each step, because the conversion works on the caller's variable.
      YDFC::Math::YDPoint2D p(i * 10.0, i * 5.0);
      benchmark::DoNotOptimize(toGeographic.TransformPoint(p));
    }
}
BENCHMARK(DataBarCursorKept)->Unit(benchmark::kMillisecond);

// The base map's hand-over of work off the host's thread: 1,000 jobs of
// three kinds queued to the four-worker pool and their results collected
// (a newer job of a kind replacing a waiting one), against one
// std::async task per job.
namespace poolbench {
// Copies of this struct share one flag through the pointer. The benchmark passes a default value,
// so the pointer is null, and ProcessJob does not touch it.
struct SData {
  std::shared_ptr<std::atomic<bool>> cancelled;
};
struct SJob {
  int value = 0;
};
struct SResult {
  int kind = 0;
  SJob job;
  int answer = 0;
};
void ProcessJob(const SJob& job, int, SData&, SResult& result) { result.answer = job.value * 2; }
}  // namespace poolbench

void PoolJobsYD(benchmark::State& state) {
  for (auto _ : state) {
    // The pool is created and destroyed in each pass, so starting and ending its workers is part
    // of the time.
    YDFC::CDownloaderThreads<poolbench::SData, poolbench::SJob, poolbench::SResult> pool(
        4, poolbench::SData());
    int collected = 0;
    for (int i = 0; i < 1000; ++i) {
      // The kinds cycle through -1, -2, -3. A waiting job may be replaced by a newer one of its
      // kind, so fewer than 1000 results can come back.
      pool.AddJob(-1 - i % 3, poolbench::SJob{i});
      // Takes whatever is ready and goes on without waiting for the rest.
      for (poolbench::SResult r; pool.TakeResult(r);) collected += r.answer != 0;
    }
    while (pool.GetOutstandingCount() != 0) std::this_thread::yield();
    // Picks up results that arrived after the last take in the loop above.
    for (poolbench::SResult r; pool.TakeResult(r);) collected += r.answer != 0;
    benchmark::DoNotOptimize(collected);
  }
}
BENCHMARK(PoolJobsYD)->Unit(benchmark::kMillisecond);

void PoolJobsAsync(benchmark::State& state) {
  for (auto _ : state) {
    int collected = 0;
    // The get() directly after each launch waits for that task, so the jobs run one after another.
    // The sum is 999, as job 0 answers 0.
    for (int i = 0; i < 1000; ++i) collected += std::async(std::launch::async, [i] { return i * 2; }).get() != 0;
    benchmark::DoNotOptimize(collected);
  }
}
BENCHMARK(PoolJobsAsync)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
