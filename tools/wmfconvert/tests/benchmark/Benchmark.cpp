// PICT reading against ImageMagick's reader (Magick++) and WMF reading
// against libwmf's scan of the same files, in one run. The pictures and
// metafiles are made here: a raster picture as ImageMagick writes one, and a
// metafile of many shapes.
#include <benchmark/benchmark.h>

#include <Magick++.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstring>
#include <vector>

#include "ConvStream.h"
#include "PictReader.h"
#include "Symbols.h"
#include "WmfReader.h"

using namespace wmfconv;

namespace {

// The picture is encoded once, on the first call, and kept in a function-local static, because the
// benchmark library may enter a benchmark body several times. Callers get a copy, made before
// their timed loop starts.
std::vector<uint8_t> RasterPict() {
  static std::vector<uint8_t> data = [] {
    Magick::Image img(Magick::Geometry(512, 512), Magick::Color("white"));
    img.read("gradient:red-blue");
    // The "!" forces exactly 512 by 512, whatever the aspect ratio of the gradient.
    img.resize(Magick::Geometry("512x512!"));
    img.magick("PICT");
    Magick::Blob blob;
    img.write(&blob);
    const uint8_t* p = static_cast<const uint8_t*>(blob.data());
    // The blob owns its bytes and dies with this lambda, so they are copied out.
    return std::vector<uint8_t>(p, p + blob.length());
  }();
  return data;
}

void Le16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// Built once like the picture. In 16-bit words: 9 of header, 21 of setup records, 10000 rectangles
// of 7, 10000 triangles of 10 and 3 for the end record, 170033 in all.
std::vector<uint8_t> ShapesWmf() {
  static std::vector<uint8_t> data = [] {
    std::vector<uint8_t> b;
    uint16_t head[9] = {1, 9, 0x0300, 0, 0, 1, 10, 0, 0};  // size patched below; largest record 10 words
    for (uint16_t v : head) Le16(b, v);
    auto rec = [&](uint16_t f, std::vector<uint16_t> p) {
      // A record's size includes its own three words of size and function, so four parameters give
      // 7.
      uint32_t w = uint32_t(3 + p.size());
      Le16(b, uint16_t(w));
      Le16(b, uint16_t(w >> 16));
      Le16(b, f);
      for (uint16_t v : p) Le16(b, v);
    };
    rec(0x020B, {0, 0});
    rec(0x020C, {1000, 1000});
    rec(0x02FC, {0, 0x00FF, 0, 0});
    rec(0x012D, {0});
    for (int i = 0; i < 20000; ++i) {
      // Both coordinates stay below 900 and shapes add at most 50, which keeps everything inside
      // the 1000 by 1000 window.
      uint16_t x = uint16_t(i % 900), y = uint16_t((i / 7) % 900);
      if (i % 2) rec(0x041B, {uint16_t(y + 50), uint16_t(x + 50), y, x});
      else rec(0x0324, {3, x, y, uint16_t(x + 40), y, x, uint16_t(y + 40)});
    }
    rec(0, {});
    uint32_t words = uint32_t(b.size() / 2);
    // The file size is a 32-bit count of words at byte 6, known only once the end record is in.
    std::memcpy(&b[6], &words, 4);
    return b;
  }();
  return data;
}

// Opens a stream on a fresh global copy of the data. The caller keeps ref and must free its block
// after releasing the stream.
ConvStream* Memory(const std::vector<uint8_t>& d, ConvFileRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  auto* m = reinterpret_cast<ConvMemoryRef*>(ref);
  m->form = 'm';
  m->size = uint32_t(d.size());
  m->block = GlobalAlloc(GHND, d.size());
  std::memcpy(GlobalLock(m->block), d.data(), d.size());
  GlobalUnlock(m->block);
  return StreamOpen(ref, "rbm");
}

void ReadPictOurs(benchmark::State& state) {
  const auto& d = RasterPict();
  ConvOptions o{};
  for (auto _ : state) {
    // Starts each pass from fresh state. It must precede the options assignment, which it would
    // otherwise overwrite.
    gConv = Conversion{};
    gConv.options = &o;  // with the preamble ImageMagick writes
    ConvFileRef ref;
    ConvStream* s = Memory(d, &ref);
    ConvSymbol* head = nullptr;
    benchmark::DoNotOptimize(ConvertPictToSymbols(s, &head));
    StreamRelease(s);
    GlobalFree(reinterpret_cast<ConvMemoryRef*>(&ref)->block);
    FreeSymbols(head);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void ReadPictMagick(benchmark::State& state) {
  const auto& d = RasterPict();
  for (auto _ : state) {
    Magick::Image img;
    // Naming the format spares the reader from detecting it.
    img.read(Magick::Blob(d.data(), d.size()), Magick::Geometry(), "PICT");
    benchmark::DoNotOptimize(img.columns());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void ReadWmfOurs(benchmark::State& state) {
  const auto& d = ShapesWmf();
  for (auto _ : state) {
    gConv = Conversion{};
    ConvFileRef ref;
    ConvStream* s = Memory(d, &ref);
    ConvSymbol* head = nullptr;
    benchmark::DoNotOptimize(ConvertWmfToSymbols(s, &head));
    StreamRelease(s);
    GlobalFree(reinterpret_cast<ConvMemoryRef*>(&ref)->block);
    FreeSymbols(head);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void ReadWmfLibwmf(benchmark::State& state) {
  const auto& d = ShapesWmf();
  for (auto _ : state) {
    wmfAPI* api = nullptr;
    wmfAPI_Options opts;
    std::memset(&opts, 0, sizeof opts);
    // An SVG device layer is chosen, but the loop only scans for the bounding box and never plays
    // the file.
    opts.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &opts) != wmf_E_None) {
      state.SkipWithError("libwmf");
      // SkipWithError does not leave the loop by itself, hence the break.
      break;
    }
    wmf_mem_open(api, const_cast<unsigned char*>(d.data()), long(d.size()));
    wmfD_Rect bbox;
    benchmark::DoNotOptimize(wmf_scan(api, 0, &bbox));
    wmf_mem_close(api);
    wmf_api_destroy(api);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

}  // namespace

BENCHMARK(ReadPictOurs);
BENCHMARK(ReadPictMagick);
BENCHMARK(ReadWmfOurs);
BENCHMARK(ReadWmfLibwmf);

int main(int argc, char** argv) {
  // Runs before any image is used, since the pictures are made lazily inside the benchmarks.
  Magick::InitializeMagick(argv[0]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
