// The host's library catalogue builder offered twice: as a menu command
// (the host asks for the folder and type in its own dialog) and as a system
// test that takes both from the run's parameters.
#pragma once

#include "systemtests/SystemTestBase.h"
#include "entry/MenuCommand.h"

namespace ResourcesCatalogBuilder {

class CResCatalogAutomationSystemTest : public SystemTests::CSystemTestBase {
 public:
  CResCatalogAutomationSystemTest() : CSystemTestBase("Library Catalog Builder", Yardlow::Debug::kSystemTestDefault) {}

 protected:
  void BuildFunctions() override;

 private:
  void Run();
};

// The menu sink's run handler is DoInterface, the name the SDK's
// menu-command kind gives it (the diagnostics' summary of the SDK calls it
// Execute): the kind that defines the handler holds.
class CMenuResCatalogBuilder_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { Execute(); }
  void Execute();
};

class CExtMenuResCatalogBuilder : public Diagnostics::CMenuCommand<CMenuResCatalogBuilder_EventSink> {
 public:
  explicit CExtMenuResCatalogBuilder(CallBackBlock* block);
};

// The message key for an output of the request; null for none (0).
const char* MessageKeyOf(int32_t output);

}  // namespace ResourcesCatalogBuilder
