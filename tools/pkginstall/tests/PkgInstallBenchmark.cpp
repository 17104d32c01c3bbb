// A 100 MB package installed by installPackage against libarchive
// extracting the same inner tar.gz to disk; both report bytes per second of
// the inner archive.
#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "PackageWriter.h"
#include "TarDecompressor.h"

namespace fs = std::filesystem;
using namespace pkgtest;

namespace {

using InstallFn = int (*)(const char*, const char*, void*, ProgressCallback);

// Input shared by both benchmarks: the same gzip bytes are stored once plain for libarchive and
// once scrambled inside an outer tar for the installer. Compression thus costs both sides the
// same, while unwrapping and unscrambling count only against the installer.
struct Fixture {
  fs::path base;
  std::string innerSize;
  size_t innerBytes = 0;
  Fixture() {
    char pattern[] = "/tmp/pkginstall-bench-XXXXXX";
    base = mkdtemp(pattern);
    // 100 files of 1 MB, half text-like (compressible), half noise.
    std::vector<Entry> entries;
    // The fixed seed gives the same noise in each run, so results of different runs are measured
    // on equal data.
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) {
      std::string data(1 << 20, '\0');
      for (size_t k = 0; k < data.size(); ++k)
        data[k] = i % 2 ? char(rng()) : char('a' + (k * 7 + i) % 26);
      // The tree has no folder entries, so both extractors must make "tree/f0" and its siblings
      // themselves, ten files to each.
      entries.push_back(File("tree/f" + std::to_string(i / 10) + "/file" + std::to_string(i) + ".bin", data));
    }
    std::string inner = Tar(entries);
    innerBytes = inner.size();
    std::string gz = Gzip(inner, 6);
    WriteFile((base / "inner.tar.gz").string(), gz);
    WriteFile((base / "package.pkg").string(), Tar({File("pkgarchive", Scrambled(gz))}));
  }
  ~Fixture() { fs::remove_all(base); }
};

// Built on the first call and kept until the program exits, when the destructor removes the files.
// Both benchmarks call it before their timing loop, so making the archives is not measured.
Fixture& Data() {
  static Fixture f;
  return f;
}

// Run with the timer paused before each pass, so that each pass creates new files instead of
// replacing those of the one before.
void Fresh(const fs::path& root) {
  fs::remove_all(root);
  fs::create_directories(root);
}

void InstallOurs(benchmark::State& state) {
  static void* lib = dlopen(PKGINSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  auto install = reinterpret_cast<InstallFn>(dlsym(lib, "installPackage"));
  Fixture& f = Data();
  fs::path root = f.base / "ours";
  std::string pkg = (f.base / "package.pkg").string(), dest = root.string() + "/";
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(root);
    state.ResumeTiming();
    if (install(pkg.c_str(), dest.c_str(), nullptr, nullptr) != 0) state.SkipWithError("install failed");
  }
  // Counts the uncompressed inner tar, headers and padding included, in both benchmarks, which
  // makes the two rates comparable.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.innerBytes));
}

void ExtractLibarchive(benchmark::State& state) {
  Fixture& f = Data();
  fs::path root = f.base / "theirs";
  std::string gz = (f.base / "inner.tar.gz").string();
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(root);
    state.ResumeTiming();
    archive* in = archive_read_new();
    archive_read_support_filter_gzip(in);
    archive_read_support_format_tar(in);
    archive* out = archive_write_disk_new();
    archive_write_disk_set_options(out, ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    if (archive_read_open_filename(in, gz.c_str(), 1 << 16) != ARCHIVE_OK) state.SkipWithError("open failed");
    archive_entry* entry = nullptr;
    while (archive_read_next_header(in, &entry) == ARCHIVE_OK) {
      // The entry's own path is relative and would be extracted below the working directory, so it
      // is set to one below root before the header is written.
      std::string path = (root / archive_entry_pathname(entry)).string();
      archive_entry_set_pathname(entry, path.c_str());
      archive_write_header(out, entry);
      const void* buf;
      size_t size;
      la_int64_t offset;
      while (archive_read_data_block(in, &buf, &size, &offset) == ARCHIVE_OK) archive_write_data_block(out, buf, size, offset);
      archive_write_finish_entry(out);
    }
    // Freeing also closes the archives, so any work libarchive has put off until then falls inside
    // the measured time.
    archive_read_free(in);
    archive_write_free(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.innerBytes));
}

}  // namespace

BENCHMARK(InstallOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExtractLibarchive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
