// The menu command "MigrationManager": runs one migration through the
// wizard; started by the host at the first launch of a version with the
// user value 1, it first asks whether to migrate (once per version).
#pragma once

#include <cstdint>

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace MigrationManager {

inline constexpr intptr_t firstRunValue = 1;

class CMenuMigrationManager_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  ~CMenuMigrationManager_EventSink() override = default;
  void DoInterface() override;
  int32_t OnOtherEvent(Yardlow::Extension::MenuMessage* message) override;
  void SetUserValue(intptr_t value) { fUserValue = value; }
  intptr_t GetUserValue() const { return fUserValue; }

 private:
  intptr_t fUserValue = 0;
};

class CExtMenuMigrationManager : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuMigrationManager(CallBackBlock* block);
  ~CExtMenuMigrationManager() override = default;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

}  // namespace MigrationManager
