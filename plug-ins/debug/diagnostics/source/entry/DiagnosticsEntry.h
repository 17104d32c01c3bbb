// The diagnostics library's entry: the registration table and the work of
// plugin_module_main by action code.
#pragma once

#include <cstddef>

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Diagnostics {

struct ClassRow {
  int number;  // the row's place in the library's full table (1 to 39)
  YDIID classID;
  const YDIID* kind;  // null: a provider
  IYDUnknown* (*create)(CallBackBlock* block);
  bool (*owns)(IYDUnknown* object);
  void (*destroy)(IYDUnknown* object);
};

// The rows built so far, in registration order.
const ClassRow* ClassRows(size_t& count);
// The class identifiers handed to the host's debug menu, in order.
const YDIID* DebugMenuList(size_t& count);

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block);

}  // namespace Diagnostics
