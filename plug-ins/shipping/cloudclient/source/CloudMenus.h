// The cloud client's menu commands and its cloud menu list.
#pragma once

#include <new>
#include <vector>

#include "ICloudMenuSupport.h"
#include "ModuleLink.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace YCSClientModule {

// One command of the cloud menu: its universal name, class, string list and
// what it does when run.
struct CloudCommand {
  const char* universalName;
  YDIID classID;
  const char* stringList;
  const char* method;  // the notification it sends; null: none
  bool publish;        // runs the host's publish command instead
};

// The ten commands, in the order the module registers them.
extern const CloudCommand kCloudCommands[10];
// Their identifiers in the order the cloud menu shows them (12 entries).
std::vector<YDIID> CloudMenuOrder();

// Every command's extension class: one per row of kCloudCommands.
class CCloudMenuCommand : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  CCloudMenuCommand(const CloudCommand& command, CallBackBlock* block);
  ~CCloudMenuCommand() override;
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  const CloudCommand& Command() const { return fCommand; }

 private:
  const CloudCommand& fCommand;
  TXString fName;
};

class CCloudMenuEventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  CCloudMenuEventSink(IYDUnknown* owner, const CloudCommand& command)
      : YDMenu_EventSink(owner), fCommand(command) {}
  void DoInterface() override { OnRun(); }
  void OnRun();
  bool IsItemEnabled() override { return IsEnabled(); }
  bool IsEnabled();

 private:
  const CloudCommand& fCommand;
};

// Each command its own extension and sink class, so that the host's destroy
// request can be checked against the class it names.
#define YCS_CLOUD_COMMAND(Ext, Sink, row)                                                     \
  class Sink : public CCloudMenuEventSink {                                                   \
   public:                                                                                    \
    explicit Sink(IYDUnknown* owner) : CCloudMenuEventSink(owner, kCloudCommands[row]) {}     \
  };                                                                                          \
  class Ext : public CCloudMenuCommand {                                                      \
   public:                                                                                    \
    explicit Ext(CallBackBlock* block) : CCloudMenuCommand(kCloudCommands[row], block) {}     \
    Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {     \
      return new (std::nothrow) Sink(owner);                                                  \
    }                                                                                         \
  };
YCS_CLOUD_COMMAND(CExtMenuOpenYCSFolder, CMenuOpenYCSFolder_EventSink, 0)
YCS_CLOUD_COMMAND(CExtMenuLaunchYCSWebsite, CMenuLaunchYCSWebsite_EventSink, 1)
YCS_CLOUD_COMMAND(CExtMenuPublish, CMenuPublish_EventSink, 2)
YCS_CLOUD_COMMAND(CExtMenuStatus, CMenuStatus_EventSink, 3)
YCS_CLOUD_COMMAND(CExtMenuSettings, CMenuSettings_EventSink, 4)
YCS_CLOUD_COMMAND(CExtMenuDropboxIntegration, CMenuDropboxIntegration_EventSink, 5)
YCS_CLOUD_COMMAND(CExtMenuYCSHelp, CMenuYCSHelp_EventSink, 6)
YCS_CLOUD_COMMAND(CExtMenuAboutYCS, CMenuAboutYCS_EventSink, 7)
YCS_CLOUD_COMMAND(CExtMenuTour, CMenuTour_EventSink, 8)
YCS_CLOUD_COMMAND(CExtMenuSeparator, CMenuSeparator_EventSink, 9)
#undef YCS_CLOUD_COMMAND

}  // namespace YCSClientModule

namespace Yardlow::Cloud {

// The cloud menu list; reference down never deletes it.
class CCloudMenuSupport : public ICloudMenuSupport {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    if (fCount > 0) --fCount;
    return uint32_t(fCount);
  }
  int32_t AddItem(const YDIID& classId) override;
  int32_t GetCount(int32_t& count) override;
  int32_t GetItem(uint32_t index, YDIID& out) override;

 private:
  int32_t fCount = 0;
  std::vector<YDIID> fItems;
};

}  // namespace Yardlow::Cloud
