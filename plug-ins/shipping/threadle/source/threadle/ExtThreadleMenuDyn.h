// The menu of stored commands: one item per symbol definition of the
// command library; choosing one runs the network program stored with it on
// the current drawing.
#pragma once

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Threadle {

inline constexpr YDIID kExtThreadleMenuDynClass = YDIID::FromString("{4DAFD258-2564-4C9D-B6A7-EBEC6D7746E5}");

class CExtThreadleMenuDyn : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtThreadleMenuDyn(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 23; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

  void AddItem(const TXString& title);
  TXString GetItemTitle(size_t index) const;
  size_t GetItemCount() const;
  void ClearItems();

 private:
  TXString fName;
};

class CMenuDyn_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  CMenuDyn_EventSink(IYDUnknown* owner, CExtThreadleMenuDyn* menu)
      : YDMenu_EventSink(owner), fMenu(menu) {}
  int32_t Event(Yardlow::Extension::MenuMessage* message) override;

  // The items from the command library's definitions (code 4), and again
  // after a command was stored (code 5); the default item when none.
  void Rebuild();
  void Refresh();
  // The stored command of the item (1-based) run on the drawing.
  void RunItem(int32_t item);

 private:
  CExtThreadleMenuDyn* fMenu;
};

}  // namespace Threadle
