// Application hooks: memory, node-data and list factories, writer identity,
// identifiers and the clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "tessera/BaseTime.h"
#include "tessera/Memory.h"
#include "tessera/String.h"

namespace Tessera {
namespace {

// Routes memory requests, node-data creation, writer identity, identifiers and local time through
// one process-wide table of function pointers. The table starts with the defaults defined here;
// SetAppHooks replaces it, and the App functions call whatever it holds at that moment. The
// default allocators return null for a negative size and raise size 0 to one byte. A block has to
// be released by the free hook that matches its allocator, so hooks should be installed before
// anything is allocated.
void* DefaultAllocClear(int64_t size) {
  if (size < 0) return nullptr;
  return std::calloc(1, size == 0 ? 1 : static_cast<size_t>(size));
}
void DefaultFree(void*& block) {
  if (block) {
    std::free(block);
    block = nullptr;
  }
}
void* DefaultAlloc(int64_t size) {
  if (size < 0) return nullptr;
  return std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
}
// Size 0 is raised to 1 because realloc with 0 may release the block. On a null result the old
// block is still valid and still owned by the caller.
void* DefaultRealloc(void* block, int64_t size) {
  if (size < 0) return nullptr;
  return std::realloc(block, size == 0 ? 1 : static_cast<size_t>(size));
}
void DefaultWriterInfo(int32_t& id, String& name) {
  id = 0;
  name.Free();
}
bool DefaultNewGuid(uint8_t out[16]) {
  // A random (version 4) identifier from the system's entropy source.
  bool ok = false;
  if (FILE* f = std::fopen("/dev/urandom", "rb")) {
    ok = std::fread(out, 1, 16, f) == 16;
    std::fclose(f);
  }
  // A missing device or short read falls back to random_device, which overwrites all 16 bytes.
  if (!ok) {
    std::random_device rd;
    for (int i = 0; i < 16; i += 4) {
      uint32_t r = rd();
      std::memcpy(out + i, &r, 4);
    }
  }
  // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10, so 0xFF bytes become
  // 0x4F and 0xBF. This must follow the random fill.
  out[6] = static_cast<uint8_t>((out[6] & 0x0F) | 0x40);
  out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80);
  return true;
}
void DefaultLocalNow(DateTime& out) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The C library counts years from 1900 and months from 0.
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
}

AppHooks MakeDefaults() {
  AppHooks h;
  h.allocClear = DefaultAllocClear;
  h.free = DefaultFree;
  h.alloc = DefaultAlloc;
  h.realloc = DefaultRealloc;
  h.createObjectData = LibraryObjectNodeData;
  h.createTagData = LibraryTagNodeData;
  h.createShaderData = LibraryShaderNodeData;
  h.writerInfo = DefaultWriterInfo;
  h.newGuid = DefaultNewGuid;
  h.localNow = DefaultLocalNow;
  return h;
}

AppHooks& Current() {
  // Built on first use, so hooks already work while other static objects are being constructed.
  static AppHooks hooks = MakeDefaults();
  return hooks;
}

template <typename F>
void Keep(F& dst, F src, F fallback) {
  dst = src ? src : fallback;
}

}  // namespace

// A null entry selects the built-in default, not the hook installed earlier. Setting only alloc in
// a second call therefore drops a newGuid from the first.
void SetAppHooks(const AppHooks& hooks) {
  const AppHooks d = MakeDefaults();
  AppHooks h = hooks;
  Keep(h.allocClear, hooks.allocClear, d.allocClear);
  Keep(h.free, hooks.free, d.free);
  Keep(h.alloc, hooks.alloc, d.alloc);
  Keep(h.realloc, hooks.realloc, d.realloc);
  Keep(h.createObjectData, hooks.createObjectData, d.createObjectData);
  Keep(h.createTagData, hooks.createTagData, d.createTagData);
  Keep(h.createShaderData, hooks.createShaderData, d.createShaderData);
  Keep(h.writerInfo, hooks.writerInfo, d.writerInfo);
  Keep(h.newGuid, hooks.newGuid, d.newGuid);
  Keep(h.localNow, hooks.localNow, d.localNow);
  Current() = h;
}
const AppHooks& GetAppHooks() { return Current(); }
void ResetAppHooks() { Current() = MakeDefaults(); }

void* AppAllocClear(int64_t size) { return Current().allocClear(size); }
void AppFree(void*& block) {
  // Hooks never see a null block, and the caller's pointer is cleared even if the hook leaves it
  // set.
  if (block) Current().free(block);
  block = nullptr;
}
void* AppAlloc(int64_t size) { return Current().alloc(size); }
void* AppRealloc(void* block, int64_t size) { return Current().realloc(block, size); }
NodeData* AppCreateObjectData(int32_t type, bool& known, BaseList2D* node) {
  return Current().createObjectData(type, known, node);
}
NodeData* AppCreateTagData(int32_t type, bool& known, BaseList2D* node) {
  return Current().createTagData(type, known, node);
}
NodeData* AppCreateShaderData(int32_t type, bool& known, BaseList2D* node) {
  return Current().createShaderData(type, known, node);
}
void AppWriterInfo(int32_t& id, String& name) { Current().writerInfo(id, name); }
bool AppNewGuid(uint8_t out[16]) { return Current().newGuid(out); }
void AppLocalNow(DateTime& out) { Current().localNow(out); }

void* AllocMem(int64_t size) { return AppAlloc(size); }
void* AllocMemClear(int64_t size) { return AppAllocClear(size); }
void* ReallocMem(void* block, int64_t size) { return AppRealloc(block, size); }

}  // namespace Tessera
