// A railing-sized settings table (seven attribute sets and 60 plain values)
// written through the cursor into a compact tag and read back, against a
// memcpy of the same bytes with the same byte swaps; the ratio of the two
// times is the table's own cost above moving its bytes. Also the look-up of
// a stamp unit from the document against the data cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "IKXDataCache.h"
#include "kx/kxcustomunits.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

extern "C" __attribute__((visibility("default"))) int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxbench"; }

namespace {

constexpr int32_t kTag = ('R' << 24) | ('a' << 16) | ('i' << 8) | 'l';
constexpr int kSets = 7;
constexpr int kValues = 60;

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

struct Session {
  Session() : host(YD_RESOURCE_DIR) {
    module = host.Attach("kxbench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    object = ydhost::Document::HandleOf(host.Doc().NewObject(ydhost::kGroupNode, host.Doc().State().activeLayer).id);
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  KDObjectHandle object = nullptr;
};

struct Settings {
  double reals[kValues / 2];
  int32_t longs[kValues / 2];
  attrkram10 sets[kSets];
  Settings() {
    for (int i = 0; i < kValues / 2; ++i) reals[i] = i * 0.25, longs[i] = i * 7;
    for (attrkram10& a : sets) a.init();
  }
  void walk(ft12& t, ft12_io& io, kxerror& e) {
    int16_t version = 1;
    io.transfer_version(version, t, e);
    for (int i = 0; i < kValues / 2; ++i) {
      io.transfer_f64(reals[i], t, TXString(), e);
      io.transfer_si32(longs[i], t, TXString(), e);
    }
    for (attrkram10& a : sets) io.transfer_attrkram10_fields(a, t, TXString(), e);
  }
};

void TableTag(benchmark::State& state) {
  Session s;
  Settings in, out;
  int64_t round = 0;
  for (auto _ : state) {
    // The host's call log would grow by every call of every round.
    if (++round % 256 == 0) {
      state.PauseTiming();
      s.host.Log().Clear();
      state.ResumeTiming();
    }
    {
      ft12 t(s.object);
      kxerror e;
      ft12_io io;
      in.walk(t, io, e);
      io.apply_counts(&t);
      e = t.write_tag(s.object, kTag);
      benchmark::DoNotOptimize(e.is_ok());
    }
    ft12 t(s.object);
    kxerror e = t.read_tag(s.object, kTag);
    ft12_io io;
    io.set_read_mode();
    out.walk(t, io, e);
    benchmark::DoNotOptimize(out.longs[3]);
  }
}

// The same bytes moved without the table: the values laid out as the tag
// holds them, swapped into big-endian order and back.
void MemcpySwap(benchmark::State& state) {
  Session s;
  Settings in, out;
  const size_t bytes = sizeof in.reals + sizeof in.longs + sizeof in.sets;
  std::vector<uint8_t> block(bytes), back(bytes);
  for (auto _ : state) {
    std::memcpy(block.data(), in.reals, sizeof in.reals);
    std::memcpy(block.data() + sizeof in.reals, in.longs, sizeof in.longs);
    std::memcpy(block.data() + sizeof in.reals + sizeof in.longs, in.sets, sizeof in.sets);
    for (size_t i = 0; i + 4 <= bytes; i += 4) std::reverse(block.begin() + long(i), block.begin() + long(i) + 4);
    back = block;
    for (size_t i = 0; i + 4 <= bytes; i += 4) std::reverse(back.begin() + long(i), back.begin() + long(i) + 4);
    std::memcpy(out.reals, back.data(), sizeof out.reals);
    std::memcpy(out.longs, back.data() + sizeof out.reals, sizeof out.longs);
    benchmark::DoNotOptimize(out.longs[3]);
  }
}

// One stamp unit looked up as every stamp text does: the custom-unit list
// read from the document's record format (without the session's data
// cache), against the same look-up served by the data cache's block.
void StampUnitLookup(benchmark::State& state, bool cached) {
  Session s;
  if (!cached) s.host.RemoveService(IID_IKXDataCache);
  kxse_array list;
  list.find(4)->m_code = 3;
  if (cached)
    list.save(gHostCallBack);
  else
    list.save_to_document(gHostCallBack);
  int64_t round = 0;
  for (auto _ : state) {
    if (++round % 256 == 0) {
      state.PauseTiming();
      s.host.Log().Clear();
      state.ResumeTiming();
    }
    kxse unit;
    kxerror e = unit.get(gHostCallBack, 4);
    benchmark::DoNotOptimize(unit.m_code);
    benchmark::DoNotOptimize(e.is_ok());
  }
}
void StampUnitFromDocument(benchmark::State& state) { StampUnitLookup(state, false); }
void StampUnitFromCache(benchmark::State& state) { StampUnitLookup(state, true); }

BENCHMARK(MemcpySwap);
BENCHMARK(TableTag);
BENCHMARK(StampUnitFromCache);
BENCHMARK(StampUnitFromDocument);

}  // namespace

BENCHMARK_MAIN();
