#include "entry/DiagnosticsEntry.h"

#include <new>

#include "HostQuery.h"
#include "HostServices.h"
#include "IDebugMenuService.h"
#include "ModuleLink.h"
#include "automation/AutomatedCatalogBuilder.h"
#include "automation/AutomatedTester.h"
#include "automation/AutomatedTesterContext.h"
#include "catalogs/ResCatalogBuilder.h"
#include "memoryleak/MemoryLeakMenu.h"
#include "nodeinfo/NodeInfo.h"
#include "objectinspector/ListViewDlg.h"
#include "scriptreference/FunctionReference.h"
#include "sdkreference/SDKFunctionReference.h"
#include "showmodules/ModuleLists.h"
#include "showmodules/ShowModules.h"
#include "textures/CreateTextures.h"
#include "memoryleak/MemoryLeakTest.h"
#include "systemtestmanager/SystemTestManager.h"

namespace Diagnostics {

namespace {

constexpr int kResultMissing = 12;
constexpr int kResultStartUp = 32;

template <class T>
IYDUnknown* CreateWithBlock(CallBackBlock* block) {
  return new (std::nothrow) T(block);
}
template <class T>
IYDUnknown* CreatePlain(CallBackBlock*) {
  return new (std::nothrow) T();
}
template <class T>
bool Owns(IYDUnknown* object) {
  return object && dynamic_cast<T*>(object) != nullptr;
}
template <class T>
void Destroy(IYDUnknown* object) {
  delete dynamic_cast<T*>(object);
}

#define YD_ROW(number, id, kind, T, create) \
  {number, YDIID::FromString(id), kind, &create<T>, &Owns<T>, &Destroy<T>}

// The library's table keeps its 39 places; the rows of commands, tools and
// libraries that are not built yet join in their places.
const ClassRow kRows[] = {
    YD_ROW(1, "{99C9413D-CF83-4CD6-BC88-B5A14E25686A}", &IID_ExtensionKindMenu, YSFR::CYSFuntionReferenceApp,
           CreateWithBlock),
    YD_ROW(22, "{95FCE1E5-ECAA-4499-B671-240B9DDA7073}", &IID_ExtensionKindMenu, DebugListView::CExtMenuDebugListView,
           CreateWithBlock),
    YD_ROW(23, "{75EF91FF-A073-419A-B4B7-30B0D1DB7DCF}", &IID_ExtensionKindSystemTest,
           ResourcesCatalogBuilder::CResCatalogAutomationSystemTest, CreatePlain),
    YD_ROW(24, "{7BF1A17D-8BB9-4A78-B509-43A6F58DC6B9}", &IID_ExtensionKindMenu,
           ResourcesCatalogBuilder::CExtMenuResCatalogBuilder, CreateWithBlock),
    YD_ROW(27, "{DDF2A1CD-03A8-4AF1-9DC3-97375CA28820}", &IID_ExtensionKindMenu,
           SystemTestManager::CSystemTestMenuApp, CreateWithBlock),
    YD_ROW(28, "{00E15BBC-65F3-4E89-AB7F-5C4C384ED958}", &IID_ExtensionKindMenu, NodeInfo::CNodeInfoMenuApp,
           CreateWithBlock),
    YD_ROW(29, "{333B3564-633B-4705-A61A-CC03569BD3CD}", &IID_ExtensionKindSystemTest,
           Automation::CAutomatedTesterSystemTest, CreatePlain),
    YD_ROW(30, "{9ADE13A5-4BD4-47E5-9875-9590E2303972}", &IID_ExtensionKindSystemTest,
           Automation::CAutomatedCatalogBuilder, CreatePlain),
    YD_ROW(31, "{068924F4-3180-401C-831C-A82A357C73DA}", nullptr, Automation::CAutomatedTesterContextImpl,
           CreateWithBlock),
    YD_ROW(32, "{7588B94A-732A-4FFA-B929-23E3C937872F}", &IID_ExtensionKindMenu, SDKFR::CSDKFuntionReferenceApp,
           CreateWithBlock),
    YD_ROW(33, "{C63BAE8A-71EE-4FE3-B269-32BE86021732}", &IID_ExtensionKindMenu, ShowModules::CExtMenuShowModules,
           CreateWithBlock),
    YD_ROW(34, "{1FCC5877-B056-476A-88DD-CAF6C29FB72B}", &IID_ExtensionKindSystemTest,
           ShowModules::CExportModulesHelpIDs, CreatePlain),
    YD_ROW(35, "{7E4C56FE-393D-4475-AB37-4CD6A768340F}", &IID_ExtensionKindMenu,
           CreateTextures::CExtMenuCreateTextures, CreateWithBlock),
    YD_ROW(36, "{6E9C496B-A92A-4AB2-9B48-51E01898A0EB}", &IID_ExtensionKindMenu,
           CreateTextures::CExtMenuResetTextures, CreateWithBlock),
    YD_ROW(37, "{01E5A991-BEA2-4107-8F9B-F1AD560397C9}", &IID_ExtensionKindMenu,
           MemoryLeak::CMemoryLeakCheckerMenuApp, CreateWithBlock),
    YD_ROW(38, "{087B4192-DFDD-4B59-9264-1F96D349936D}", &IID_ExtensionKindSystemTest, SystemTests::MemoryLeakTest,
           CreatePlain),
};

#undef YD_ROW

// Rows 22, 1, 24, 27, 28, 32, 33 and 37 of the full table, then a command the
// library does not register itself; the rows not built yet are left out.
const YDIID kDebugMenu[] = {
    YDIID::FromString("{95FCE1E5-ECAA-4499-B671-240B9DDA7073}"),
    YDIID::FromString("{99C9413D-CF83-4CD6-BC88-B5A14E25686A}"),
    YDIID::FromString("{7BF1A17D-8BB9-4A78-B509-43A6F58DC6B9}"),
    YDIID::FromString("{DDF2A1CD-03A8-4AF1-9DC3-97375CA28820}"),
    YDIID::FromString("{00E15BBC-65F3-4E89-AB7F-5C4C384ED958}"),
    YDIID::FromString("{7588B94A-732A-4FFA-B929-23E3C937872F}"),
    YDIID::FromString("{C63BAE8A-71EE-4FE3-B269-32BE86021732}"),
    YDIID::FromString("{01E5A991-BEA2-4107-8F9B-F1AD560397C9}"),
    YDIID::FromString("{0AC51BF7-B213-4FB6-9650-617A3DFD8E6A}"),
};

}  // namespace

const ClassRow* ClassRows(size_t& count) {
  count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

const YDIID* DebugMenuList(size_t& count) {
  count = sizeof(kDebugMenu) / sizeof(kDebugMenu[0]);
  return kDebugMenu;
}

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister: {
      for (const ClassRow& row : kRows) {
        if (row.kind)
          RegisterExtension(row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(row.classID, moduleInfo, true);
      }
      YCOMPtr<Yardlow::Debug::IDebugMenuService> menu =
          QueryHostInterface<Yardlow::Debug::IDebugMenuService>(IID_IDebugMenuService);
      if (menu)
        for (const YDIID& id : kDebugMenu) menu->AddCommand(id);
      return 0;
    }
    case kYDActionCreate:
      for (const ClassRow& row : kRows) {
        if (!(row.classID == iid)) continue;
        inOut = row.create(block);
        return inOut ? 0 : kResultMissing;
      }
      return kResultMissing;
    case kYDActionDelete:
      for (const ClassRow& row : kRows) {
        if (!(row.classID == iid)) continue;
        if (!row.owns(inOut)) return kResultMissing;
        row.destroy(inOut);
        return 0;
      }
      return 0;
    case kYDActionStartUp:
      return kResultStartUp;
    default:
      return 0;
  }
}

}  // namespace Diagnostics
