// What every menu command of the library shares: its descriptor, universal
// name and event sink of one class.
#pragma once

#include <new>

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Diagnostics {

template <class Sink>
class CMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  template <class Definition>
  CMenuCommand(const Definition& definition, CallBackBlock* block, const char* universalName)
      : YDExtensionMenu(block, definition), fName(universalName) {}
  const TXString& GetUniversalName() override {
    fUniversalName = TXString(fName);
    return fUniversalName;
  }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) Sink(owner);
  }

 private:
  const char* fName;
  TXString fUniversalName;
};

}  // namespace Diagnostics
