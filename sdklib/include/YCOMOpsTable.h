// The host's operations table, filled by the version handshake.
#pragma once

#include "IYDUnknown.h"
#include "YDTypes.h"

// A function object handed to slot 11: the slot gets the addresses of copies
// made with new, which it owns and deletes.
struct YDFunctionObject {
  void (*invoke)(void* context) = nullptr;
  void* context = nullptr;
};

struct YCOMOpsTable {
  int (*registerProvider)(void* moduleInfo, const YDIID& classID, bool flag);                      // 0
  int (*queryInterface)(const YDIID& id, void** out);                                                // 1
  void (*notifyReleased)(IYDUnknown* object);                                                        // 2
  int (*registerExtension)(void* moduleInfo, const YDIID& classID, const YDIID& kind, bool flag);   // 3
  int32_t (*getRegisteredClassCount)(const YDIID& kind);                                             // 4
  void (*getRegisteredClassAt)(const YDIID& kind, int32_t index, YDIID* out);                        // 5
  void* slot6;                                                                                       // 6
  void* slot7;                                                                                       // 7
  int (*slot8)(void* pointer, intptr_t value);                                                       // 8
  void (*slot9)(intptr_t value);                                                                     // 9
  size_t (*slot10)(const YDIID& classID, char* buffer, size_t size);                                 // 10
  int (*slot11)(void* pointer, YDFunctionObject* a, YDFunctionObject* b);                            // 11
};
static_assert(sizeof(YCOMOpsTable) == 12 * sizeof(void*), "operations table has twelve slots");
