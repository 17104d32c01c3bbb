#include "LibraryHooks.h"

#include <cstdlib>
#include <mutex>

#include "IZentrikRender.h"
#include "tessera/Memory.h"
#include "tessera/String.h"

namespace Lumatrace {

namespace {

void* AllocCleared(int64_t size) { return size < 0 ? nullptr : std::calloc(1, size_t(size == 0 ? 1 : size)); }

void FreeAndClear(void*& block) {
  if (!block) return;
  std::free(block);
  block = nullptr;
}

void WriterInfo(int32_t& id, Tessera::String& name) {
  id = Zentrik::kApplicationID;
  name = Tessera::String("Yardlow 2018");
}

}  // namespace

void InstallLibraryHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    Tessera::AppHooks hooks = Tessera::GetAppHooks();
    hooks.allocCleared = AllocCleared;
    hooks.freeAndClear = FreeAndClear;
    hooks.writerInfo = WriterInfo;
    Tessera::SetAppHooks(hooks);
  });
}

}  // namespace Lumatrace
