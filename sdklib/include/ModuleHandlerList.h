// Handlers a module's entry calls after each action, in the order they were
// added, with what the action was given and what it answered. A handler may
// change the answer the host gets. The list is per plug-in library; a module
// that adds no handler runs an empty list.
#pragma once

#include <cstddef>
#include <vector>

#include "IYDUnknown.h"
#include "YDTypes.h"

class ModuleHandlerList {
 public:
  using Handler = void (*)(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                           int& result);

  static void Add(Handler handler) {
    if (handler) Handlers().push_back(handler);
  }
  static void Remove(Handler handler) {
    auto& list = Handlers();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == handler) {
        list.erase(it);
        return;
      }
  }
  static size_t Count() { return Handlers().size(); }

  // Runs every handler after the action; answers the result they leave.
  static int Run(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block,
                 int result) {
    // A handler that adds or removes one changes no run already under way.
    const std::vector<Handler> list = Handlers();
    for (Handler handler : list) handler(action, moduleInfo, iid, inOut, block, result);
    return result;
  }

 private:
  static std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
  }
};
