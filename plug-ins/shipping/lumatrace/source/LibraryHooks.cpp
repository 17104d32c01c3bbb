#include "LibraryHooks.h"

#include <cstdlib>
#include <mutex>

#include "IZentrikRender.h"
#include "tessera/Memory.h"
#include "tessera/PolygonObject.h"
#include "tessera/String.h"

namespace Lumatrace {

namespace {

// Every block comes from the C run-time heap as asked: a size of 0 gets what
// the heap answers for 0 bytes. A negative size is one no heap can give and
// answers null, as the heap answers a size it cannot give; it is not handed
// on, since some heaps (a checking one among them) stop the program on a
// size past their limit instead of answering null.
void* AllocClear(int64_t size) { return size < 0 ? nullptr : std::calloc(1, size_t(size)); }
void* Alloc(int64_t size) { return size < 0 ? nullptr : std::malloc(size_t(size)); }
void* Realloc(void* block, int64_t size) { return size < 0 ? nullptr : std::realloc(block, size_t(size)); }

void FreeBlock(void*& block) {
  if (!block) return;
  std::free(block);
  block = nullptr;
}

// Object kinds whose node data is a bare container of parameters.
bool IsModuleContainerKind(int32_t type) {
  if ((type >= 5104 && type <= 5106) || (type >= 5121 && type <= 5123) || (type >= 5145 && type <= 5149) ||
      (type >= 5159 && type <= 5174))
    return true;
  switch (type) {
    case 5113: case 5116: case 5128: case 5129: case 5131: case 5133: case 5134: case 5140:
    case 1001003: case 1001253: case 1002603: case 1008796: case 1008982: case 1010865: case 1025766:
      return true;
    default:
      return false;
  }
}

// The node data of an object kind: polygon and point geometry, the bare
// containers, then the library's own kinds (cameras, lights, sky, takes and
// the rest). A known kind without storage answers null with known set.
Tessera::NodeData* ModuleObjectData(int32_t type, bool& known, Tessera::BaseList2D* node) {
  if (type == 5100 || type == 5108) {
    known = true;
    return Tessera::AllocPointObjectData(type);
  }
  if (IsModuleContainerKind(type)) {
    known = true;
    return new Tessera::NodeData();  // the library's heap: null when it refuses
  }
  return Tessera::LibraryObjectNodeData(type, known, node);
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
    hooks.allocClear = AllocClear;
    hooks.free = FreeBlock;
    hooks.alloc = Alloc;
    hooks.realloc = Realloc;
    hooks.writerInfo = WriterInfo;
    hooks.createObjectData = ModuleObjectData;
    Tessera::SetAppHooks(hooks);
    // Until the tables are made every code-page text of the library is
    // seven-bit, and each character above 126 of a path or name turns "_".
    Tessera::InitCodePageTables();
  });
}

}  // namespace Lumatrace
