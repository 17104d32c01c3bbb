#include "nodeinfo/NodeInfo.h"

#include <new>

#include "ISDK.h"
#include "ModuleLink.h"

namespace NodeInfo {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{
    0, 0, "NodeInfo", "menu_title", "NodeInfo", "menu_category", "NodeInfo", "menu_helptext", 15, 0, 0, nullptr};
}

CNodeInfoMenuApp::CNodeInfoMenuApp(CallBackBlock* block) : CMenuCommand(kMenu, block, "Node Information") {}



void CNodeInfo_EventSink::DoInterface() {
  if (gSDK) gSDK->ShowNodeInformation();
}

}  // namespace NodeInfo
