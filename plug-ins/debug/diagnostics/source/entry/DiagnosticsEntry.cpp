/*
 * Serves as the module's entry point: one table describes the classes, and ModuleMain answers the
 * host's actions from it. Registration walks the whole table and then adds commands to the debug
 * menu. Creation and deletion look up a row by class ID and call the functions stored in it, so
 * the entry code needs no branch per class. A created object is handed to the caller through inOut
 * and comes back the same way to be destroyed.
 */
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
#include "dialogbuilder/DBUpdateSupport.h"
#include "dialogbuilder/ExtDBCommands.h"
#include "dialogbuilder/ExtObjDBControl.h"
#include "dialogbuilder/ExtToolsDB.h"
#include "dialogbuilder/controls/LayoutData.h"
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

// Returned when creation finds no row or gets no object, and when deletion is given an object that
// does not belong to the row's class.
constexpr int kResultMissing = 12;
constexpr int kResultStartUp = 32;

// The nothrow form turns a failed allocation into null, which ModuleMain reports as
// kResultMissing. An exception thrown by the constructor itself would still pass through.
template <class T>
IYDUnknown* CreateWithBlock(CallBackBlock* block) {
  return new (std::nothrow) T(block);
}
// Takes a block it does not use so that its signature equals that of CreateWithBlock and both fit
// the same table field. The five system test rows, 23, 29, 30, 34 and 38, use it because their
// classes are built without arguments.
template <class T>
IYDUnknown* CreatePlain(CallBackBlock*) {
  return new (std::nothrow) T();
}
// Null gives false. The cast checks the real type of the object, so a class ID paired with an
// object of an unrelated class is noticed before anything is deleted.
template <class T>
bool Owns(IYDUnknown* object) {
  return object && dynamic_cast<T*>(object) != nullptr;
}
// Deleting through T and not through the interface runs T's destructor whether or not the
// interface's own is virtual. On a type mismatch the cast gives null and the delete does nothing,
// which is why ModuleMain asks Owns first in order to report it.
template <class T>
void Destroy(IYDUnknown* object) {
  delete dynamic_cast<T*>(object);
}

// Builds one row, with the three functions instantiated for the same T, so a row cannot create one
// class and destroy another. The create argument is the bare name of a function template, and kind
// may be nullptr.
#define YD_ROW(number, id, kind, T, create) \
  {number, YDIID::FromString(id), kind, &create<T>, &Owns<T>, &Destroy<T>}

// The library's 39 classes, in the one order used to register, create and
// destroy them.
const ClassRow kRows[] = {
    YD_ROW(1, "{99C9413D-CF83-4CD6-BC88-B5A14E25686A}", &IID_ExtensionKindMenu, YSFR::CYSFuntionReferenceApp,
           CreateWithBlock),
    YD_ROW(2, "{6D55780D-8256-4D5B-8F42-126D6ECF662C}", &IID_ExtensionKindMenu, DialogBuilder::CExtMenuDBMenu,
           CreateWithBlock),
    YD_ROW(3, "{220B9D95-16BA-44D4-8570-B4DAF4831300}", &IID_ExtensionKindParametric, DialogBuilder::CExtObjDBControl,
           CreateWithBlock),
    YD_ROW(4, "{2935AB3E-30CD-422B-A08E-AF76F3205F84}", &IID_ExtensionKindParametric, DialogBuilder::CExtObjLink,
           CreateWithBlock),
    YD_ROW(5, "{47C9BF71-D46E-4568-94A2-D373BC4BE420}", &IID_ExtensionKindTool, DialogBuilder::CExtToolCheckBox,
           CreateWithBlock),
    YD_ROW(6, "{E6359C55-4506-478C-9120-69F6190589FA}", &IID_ExtensionKindTool, DialogBuilder::CExtToolDBRenumber,
           CreateWithBlock),
    YD_ROW(7, "{8C9F6045-E2D1-42C9-BF60-0051752C1E38}", &IID_ExtensionKindTool, DialogBuilder::CExtToolDBTools,
           CreateWithBlock),
    YD_ROW(8, "{162FF09F-4A6B-4803-BEDE-04E65CF4806C}", &IID_ExtensionKindTool, DialogBuilder::CExtToolEditBox,
           CreateWithBlock),
    YD_ROW(9, "{9E55DBD7-3101-49D2-AEC1-28E09851D7E1}", &IID_ExtensionKindTool, DialogBuilder::CExtToolGroupBox,
           CreateWithBlock),
    YD_ROW(10, "{1DF63E51-D28E-44FD-81B7-D9EE3CAFDCEA}", &IID_ExtensionKindTool, DialogBuilder::CExtToolImagePanel,
           CreateWithBlock),
    YD_ROW(11, "{977F8545-F5F1-4075-B11E-8DA8F8F73307}", &IID_ExtensionKindTool, DialogBuilder::CExtToolImagePopup,
           CreateWithBlock),
    YD_ROW(12, "{3AF0A4E6-1254-46A7-AA4F-9E153B992511}", &IID_ExtensionKindTool, DialogBuilder::CExtToolListBrowser,
           CreateWithBlock),
    YD_ROW(13, "{B688DE95-B5D7-43C5-ADF5-AA86D90A0BF8}", &IID_ExtensionKindTool, DialogBuilder::CExtToolPopup,
           CreateWithBlock),
    YD_ROW(14, "{4FCE2B70-7F4D-4E87-B1F8-C3598EC5144B}", &IID_ExtensionKindTool, DialogBuilder::CExtToolPushButton,
           CreateWithBlock),
    YD_ROW(15, "{17C3EA00-112C-4AF6-8CEF-DF002932AB67}", &IID_ExtensionKindTool, DialogBuilder::CExtToolRadioButton,
           CreateWithBlock),
    YD_ROW(16, "{D129A100-2799-4038-8BF8-DEAB5D3CD471}", &IID_ExtensionKindTool, DialogBuilder::CExtToolSlider,
           CreateWithBlock),
    YD_ROW(17, "{DDFBF8C6-7DD2-4235-8EF8-CB8225164AEA}", &IID_ExtensionKindTool, DialogBuilder::CExtToolStaticText,
           CreateWithBlock),
    YD_ROW(18, "{D3D84B1A-173B-44BA-A12A-2C74AAC87487}", &IID_ExtensionKindTool, DialogBuilder::CExtToolSwap,
           CreateWithBlock),
    YD_ROW(19, "{8FD1C62C-DF59-48FD-9D54-93873D172605}", &IID_ExtensionKindTool, DialogBuilder::CExtToolTab,
           CreateWithBlock),
    YD_ROW(20, "{78528ED9-5A7C-4FA2-84BE-249DFDAB5A27}", &IID_ExtensionKindTool, DialogBuilder::CExtToolTestRun,
           CreateWithBlock),
    YD_ROW(21, "{B0480954-47E6-451D-A17A-15148BC664A7}", &IID_ExtensionKindObjectUpdate,
           DialogBuilder::CDBUpdateSupport, CreateWithBlock),
    YD_ROW(22, "{95FCE1E5-ECAA-4499-B671-240B9DDA7073}", &IID_ExtensionKindMenu, DebugListView::CExtMenuDebugListView,
           CreateWithBlock),
    YD_ROW(23, "{75EF91FF-A073-419A-B4B7-30B0D1DB7DCF}", &IID_ExtensionKindSystemTest,
           ResourcesCatalogBuilder::CResCatalogAutomationSystemTest, CreatePlain),
    YD_ROW(24, "{7BF1A17D-8BB9-4A78-B509-43A6F58DC6B9}", &IID_ExtensionKindMenu,
           ResourcesCatalogBuilder::CExtMenuResCatalogBuilder, CreateWithBlock),
    YD_ROW(25, "{ABBB734E-D16B-4FAF-99A8-5FFCF0138ABD}", &IID_ExtensionKindScriptFunctions, DialogBuilder::CExtYSDebug,
           CreateWithBlock),
    YD_ROW(26, "{DCFFF62E-1820-4F88-950A-8F93D6564FEA}", &IID_ExtensionKindDataTranslate,
           DialogBuilder::Controls::CLayoutDataTranslate, CreateWithBlock),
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
    YD_ROW(39, "{E2DBEB34-B8BB-4B98-87BB-76779FFE1F1E}", &IID_ExtensionKindScriptFunctions, YSInternal::CExtYSInternal,
           CreateWithBlock),
};

#undef YD_ROW

// Rows 22, 1, 24, 27, 28, 32, 33 and 37 of the table, then a command the
// library does not register itself.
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

// Hands out the table itself and not a copy: the caller must not free it, and it stays valid as
// long as the module is loaded. The count follows from the array size, 39 rows at present, so
// adding a row needs no change here.
const ClassRow* ClassRows(size_t& count) {
  count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

// Gives the nine IDs in the order in which registration adds them. Eight of them repeat IDs from
// the class table as separate literals, so changing one there means changing it here too, or the
// menu entry would no longer refer to the registered class.
const YDIID* DebugMenuList(size_t& count) {
  count = sizeof(kDebugMenu) / sizeof(kDebugMenu[0]);
  return kDebugMenu;
}

// moduleInfo matters only for registration, iid only for creation and deletion, and block goes to
// ModuleInit and to the constructors that take it. inOut is an output when creating and an input
// when deleting.
int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  // The SDK's module link takes the call-back block alone: its own account
  // of the entry holds over the library's, which hands it all four values.
  ModuleInit(block);
  // Runs after ModuleInit, so the link is set up with this call's block before a registration,
  // constructor or destructor can start.
  switch (action) {
    case kYDActionRegister: {
      for (const ClassRow& row : kRows) {
        // A null kind marks a class that is registered as a provider and not as an extension. Row
        // 31 is the one such case; dereferencing its kind would read through a null pointer.
        if (row.kind)
          RegisterExtension(row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(row.classID, moduleInfo, true);
      }
      // Asked for after the loop, so the library's own classes are registered before their IDs are
      // added to the menu.
      YCOMPtr<Yardlow::Debug::IDebugMenuService> menu =
          QueryHostInterface<Yardlow::Debug::IDebugMenuService>(IID_IDebugMenuService);
      // Without the menu service the commands are left out and registration still returns 0, so
      // the classes stay available.
      if (menu)
        for (const YDIID& id : kDebugMenu) menu->AddCommand(id);
      return 0;
    }
    case kYDActionCreate:
      for (const ClassRow& row : kRows) {
        // The first match wins, so IDs have to be unique: a second row with the same ID would
        // still be registered but never created.
        if (!(row.classID == iid)) continue;
        // Written even when creation fails, so the caller then finds null in inOut. With an
        // unknown class ID this line is not reached and inOut keeps its former value.
        inOut = row.create(block);
        return inOut ? 0 : kResultMissing;
      }
      return kResultMissing;
    case kYDActionDelete:
      for (const ClassRow& row : kRows) {
        if (!(row.classID == iid)) continue;
        // Also catches a null object, since Owns is false for it: a known class ID with null
        // returns 12 and destroys nothing.
        if (!row.owns(inOut)) return kResultMissing;
        // The caller's pointer is not reset, so after a result of 0 from here inOut still holds
        // the old address and must not be used.
        row.destroy(inOut);
        return 0;
      }
      // An unknown class ID counts as success here, unlike in creation, where it gives
      // kResultMissing. Nothing is destroyed in that case.
      return 0;
    case kYDActionStartUp:
      // Start-up does no work beyond ModuleInit and answers with its own code, 32, where the other
      // successful actions return 0.
      return kResultStartUp;
    // Unrecognised actions report 0 as well, so a caller cannot tell them from handled ones by the
    // result.
    default:
      return 0;
  }
}

}  // namespace Diagnostics
