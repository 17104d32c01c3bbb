#include "migrationmanager/ExtMenuMigrationManager.h"

#include <new>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "migrationmanager/MigrationController.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace MigrationManager {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{0,
                                                         0,
                                                         "ExtMenuMigrationManager",
                                                         "menu_title",
                                                         "ExtMenuMigrationManager",
                                                         "menu_category",
                                                         "ExtMenuMigrationManager",
                                                         "menu_helptext",
                                                         21,
                                                         0,
                                                         0,
                                                         nullptr};
constexpr int32_t kWorkspacesFolder = 4;
}  // namespace

CExtMenuMigrationManager::CExtMenuMigrationManager(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuMigrationManager::GetUniversalName() {
  fUniversalName = TXString("MigrationManager");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuMigrationManager::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuMigrationManager_EventSink(owner);
}

// The menu sink base has no user-value slot. Two accounts disagree: the
// menu sink base's slot table, which defines the base, has none; this
// command's sink is given one. The base's table holds, so the host hands
// the value over as the user-value menu message (code 10), which lands here
// and is stored.
int32_t CMenuMigrationManager_EventSink::OnOtherEvent(Yardlow::Extension::MenuMessage* message) {
  if (auto* value = dynamic_cast<Yardlow::Extension::MenuUserValueMessage*>(message)) {
    SetUserValue(value->fValue);
    return 0;
  }
  return YDMenu_EventSink::OnOtherEvent(message);
}

void CMenuMigrationManager_EventSink::DoInterface() {
  CMigrationController controller;
  if (fUserValue == firstRunValue && !controller.data.AskFirstRunMigration()) return;
  if (controller.RunWizard() != 1) return;
  if (!controller.ShouldReloadWorkspace()) return;
  YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
      QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
  if (!folders || !gSDK) return;
  if (folders->NotifyNewFileInLocation(kWorkspacesFolder) != 0) return;
  TXString name;
  gSDK->GetCurrentWorkspaceName(name);
  gSDK->SetCurrentWorkspace(name);
}

}  // namespace MigrationManager
