// Memory and application hooks of the scene-file library.
//
// The library takes every heap block from its application (the render bridge
// of the lumatrace module) and asks it for the per-type node data, the root
// lists of a document and the writer's identity. The application installs
// its hooks once with SetAppHooks before it uses the library; a hook left
// null falls back to the library's default (the C heap, no node data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace Tessera {

class NodeData;
class BaseList2D;
class RootList2D;
class String;
struct DateTime;

struct AppHooks {
  // Memory. Plain allocation leaves the contents undefined.
  void* (*allocClear)(int64_t size) = nullptr;
  void (*free)(void*& block) = nullptr;
  void* (*alloc)(int64_t size) = nullptr;
  void* (*realloc)(void* block, int64_t size) = nullptr;

  // Node data by type id. Each sets known and answers the new data object;
  // null with known true means the type is known but storage ran out.
  NodeData* (*createObjectData)(int32_t type, bool& known, BaseList2D* node) = nullptr;
  NodeData* (*createTagData)(int32_t type, bool& known, BaseList2D* node) = nullptr;
  NodeData* (*createShaderData)(int32_t type, bool& known, BaseList2D* node) = nullptr;

  // Root lists of a document and the layer factory of the layer list.
  RootList2D* (*allocRootObject)() = nullptr;
  RootList2D* (*createMaterialList)() = nullptr;
  RootList2D* (*createLayerList)() = nullptr;
  RootList2D* (*createRenderDataList)() = nullptr;
  RootList2D* (*createViewPanelList)() = nullptr;
  BaseList2D* (*createLayer)() = nullptr;

  // Identity of the writing application.
  void (*writerInfo)(int32_t& id, String& name) = nullptr;

  // Sources of new element identifiers and of the local wall-clock time;
  // tests replace them so that written files do not change between runs.
  bool (*newGuid)(uint8_t out[16]) = nullptr;
  void (*localNow)(DateTime& out) = nullptr;
};

// The node data of the object kinds the library builds itself (cameras and
// the others of the application's table that it has classes for): the
// default object factory for applications that install none.
NodeData* LibraryObjectNodeData(int32_t type, bool& known, BaseList2D* node);
// The same for tags (hair light, subdivision weights).
NodeData* LibraryTagNodeData(int32_t type, bool& known, BaseList2D* node);
// The same for shaders (the variation shader).
NodeData* LibraryShaderNodeData(int32_t type, bool& known, BaseList2D* node);

// Installs the hooks (a copy is kept); null members use the defaults.
void SetAppHooks(const AppHooks& hooks);
const AppHooks& GetAppHooks();
void ResetAppHooks();

// The application's hooks as the library calls them.
void* AppAllocClear(int64_t size);
void AppFree(void*& block);
void* AppAlloc(int64_t size);
void* AppRealloc(void* block, int64_t size);
NodeData* AppCreateObjectData(int32_t type, bool& known, BaseList2D* node);
NodeData* AppCreateTagData(int32_t type, bool& known, BaseList2D* node);
NodeData* AppCreateShaderData(int32_t type, bool& known, BaseList2D* node);
void AppWriterInfo(int32_t& id, String& name);
// A new, empty object list (an object's child and cache lists, a document's
// object list, the object lists of values); null when it cannot be had.
RootList2D* AppAllocRootObject();
// The other root lists of a document (materials, layers, render settings,
// view panels) and the layer that the layer list makes when it reads or
// clones one; each null when it cannot be had.
RootList2D* AppCreateMaterialList();
RootList2D* AppCreateLayerList();
RootList2D* AppCreateRenderDataList();
RootList2D* AppCreateViewPanelList();
BaseList2D* AppCreateLayer();
bool AppNewGuid(uint8_t out[16]);
void AppLocalNow(DateTime& out);

// The library's own entry points; they forward to the hooks one to one.
void* AllocMem(int64_t size);
void* AllocMemClear(int64_t size);
void* ReallocMem(void* block, int64_t size);
template <typename T>
void FreeMem(T*& block) {
  void* p = const_cast<void*>(static_cast<const void*>(block));
  AppFree(p);
  block = nullptr;
}

// Base of the library's heap classes: objects are created on cleared memory
// from the hooks and a failed allocation makes `new` answer null instead of
// throwing, so every caller treats null as failure.
class LibraryObject {
 public:
  static void* operator new(std::size_t n) noexcept { return AllocMemClear(static_cast<int64_t>(n)); }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* p) noexcept {
    if (p) FreeMem(p);
  }
  static void operator delete(void*, void*) noexcept {}
};

// Plain values on cleared memory from the hooks (null when it runs out).
template <typename T, typename... A>
T* HeapNew(A&&... args) {
  void* p = AllocMemClear(static_cast<int64_t>(sizeof(T)));
  return p ? ::new (p) T(std::forward<A>(args)...) : nullptr;
}
template <typename T>
void HeapDelete(T*& object) {
  if (object) {
    object->~T();
    void* p = object;
    FreeMem(p);
    object = nullptr;
  }
}

// Destroys an object through its (virtual) destructor and clears the pointer.
template <typename T>
void DeleteObj(T*& object) {
  if (object) {
    T* o = object;
    object = nullptr;
    delete o;
  }
}

}  // namespace Tessera
