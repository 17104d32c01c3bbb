// The irrigation menu: one command whose items act on the network of the
// active document as a whole (settings, sizing, recalculation, the
// designed/calculated switch, selections, warning icons).
#pragma once

#include <functional>

#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kMenuIrrigationClass = YDIID::FromString("{28FAF300-5B24-4543-B921-B90DB6325C27}");

enum EMenuItem : int32_t {
  kMenuSettings = 1,
  kMenuSizePipes = 2,
  kMenuRecalculate = 3,
  kMenuToggleDisplay = 4,
  kMenuSelectConnected = 5,
  kMenuSelectWarnings = 6,
  kMenuShowWarningIcons = 7,
  kMenuHideWarningIcons = 8,
};

// The command each item runs, by the item's 1-based index ("" for none),
// and the item of a command name (0 for none).
const char* MenuCommandName(int32_t item);
int32_t MenuItemOfCommand(const char* name);

class CMenuIrrigation : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CMenuIrrigation(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CMenuIrrigation_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CMenuIrrigation_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override;
  static void RunItem(int32_t item);
};

}  // namespace Irrigation::Extensions
