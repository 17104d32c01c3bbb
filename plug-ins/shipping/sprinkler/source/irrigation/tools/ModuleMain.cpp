// The module entry of the irrigation library: the classes it registers with
// the host, their creation and deletion.
#include <iterator>
#include <new>

#include "HostServices.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "calc/UpdateSupport.h"
#include "tools/ModuleClasses.h"
#include "data/DocumentData.h"
#include "data/IrrigationUnits.h"
#include "pipe/ExtPipeObj.h"
#include "pipe/ExtPipeTool.h"
#include "poc/ExtPOCObj.h"
#include "poc/ExtPointTools.h"
#include "menu/IrrigationMenu.h"
#include "menu/SelectConnectedTool.h"
#include "outlet/ExtOutletObj.h"
#include "valve/ExtValveObj.h"
#include "controller/ExtControllerObj.h"
#include "drip/ExtOutletDripObj.h"
#include "drip/ExtOutletDripTool.h"
#include "data/TagLabelData.h"
#include "taglabel/ExtTagLabelObj.h"
#include "designzone/ExtZoneDesignObj.h"
#include "hydrozone/ExtZoneHydroObj.h"
#include "systemtest/SystemTestIrrigation.h"
#include "systemtest/YardscriptIrrigation.h"

namespace {

using Irrigation::Data::CDocumentIrrigationTranslate;
using Irrigation::Data::CIrrigationUnitsImpl;
using namespace Irrigation::Extensions;

struct ClassRow {
  const YDIID* classID;
  const YDIID* kind;  // null: the provider of a service
  IYDUnknown* (*create)(CallBackBlock*);
  bool (*destroy)(IYDUnknown*);
};

template <class T>
IYDUnknown* Create(CallBackBlock* block) {
  return Irrigation::Tools::NewOrNull<T>(block);
}

template <class T>
bool Destroy(IYDUnknown* object) {
  T* typed = dynamic_cast<T*>(object);
  if (!typed) return false;
  delete typed;
  return true;
}

constexpr YDIID kDocumentTranslateClass = YDIID::FromString("{545CD12B-A674-46D3-B0A5-DA631871135C}");

// In registration order: the units service first, as the provider of a
// service, then every extension with its kind.
const ClassRow kClasses[] = {
    {&IID_IIrrigationUnits, nullptr, &Create<CIrrigationUnitsImpl>, &Destroy<CIrrigationUnitsImpl>},
    {&kUpdateSupportClass, &IID_ExtensionKindObjectUpdate, &Create<CUpdateSupportIrrigation>,
     &Destroy<CUpdateSupportIrrigation>},
    {&kSystemTestIrrigationClass, &IID_ExtensionKindSystemTest, &Create<CSystemTestIrrigation>,
     &Destroy<CSystemTestIrrigation>},
    {&kYardscriptIrrigationClass, &IID_ExtensionKindScriptFunctions, &Create<CYardscriptIrrigation>,
     &Destroy<CYardscriptIrrigation>},
    {&kExtControllerObjClass, &IID_ExtensionKindParametric, &Create<CExtControllerObj>, &Destroy<CExtControllerObj>},
    {&kExtControllerToolClass, &IID_ExtensionKindTool, &Create<CExtControllerTool>, &Destroy<CExtControllerTool>},
    {&kExtOutletObjClass, &IID_ExtensionKindParametric, &Create<CExtOutletObj>, &Destroy<CExtOutletObj>},
    {&kExtOutletToolClass, &IID_ExtensionKindTool, &Create<CExtOutletTool>, &Destroy<CExtOutletTool>},
    {&kExtOutletDripObjClass, &IID_ExtensionKindParametric, &Create<CExtOutletDripObj>, &Destroy<CExtOutletDripObj>},
    {&kExtOutletDripToolClass, &IID_ExtensionKindTool, &Create<CExtOutletDripTool>, &Destroy<CExtOutletDripTool>},
    {&kExtPipeObjClass, &IID_ExtensionKindParametric, &Create<CExtPipeObj>, &Destroy<CExtPipeObj>},
    {&kExtPipeToolClass, &IID_ExtensionKindTool, &Create<CExtPipeTool>, &Destroy<CExtPipeTool>},
    {&kExtPOCObjClass, &IID_ExtensionKindParametric, &Create<CExtPOCObj>, &Destroy<CExtPOCObj>},
    {&kExtPOCToolClass, &IID_ExtensionKindTool, &Create<CExtPOCTool>, &Destroy<CExtPOCTool>},
    {&kExtSysCompsObjClass, &IID_ExtensionKindParametric, &Create<CExtSysCompsObj>, &Destroy<CExtSysCompsObj>},
    {&kExtSysCompsToolClass, &IID_ExtensionKindTool, &Create<CExtSysCompsTool>, &Destroy<CExtSysCompsTool>},
    {&kExtValveObjClass, &IID_ExtensionKindParametric, &Create<CExtValveObj>, &Destroy<CExtValveObj>},
    {&kExtValveToolClass, &IID_ExtensionKindTool, &Create<CExtValveTool>, &Destroy<CExtValveTool>},
    {&kExtZoneHydroObjClass, &IID_ExtensionKindParametric, &Create<CExtZoneHydroObj>, &Destroy<CExtZoneHydroObj>},
    {&kExtZoneHydroToolClass, &IID_ExtensionKindTool, &Create<CExtZoneHydroTool>, &Destroy<CExtZoneHydroTool>},
    {&kExtZoneDesignObjClass, &IID_ExtensionKindParametric, &Create<CExtZoneDesignObj>, &Destroy<CExtZoneDesignObj>},
    {&kExtZoneDesignToolClass, &IID_ExtensionKindTool, &Create<CExtZoneDesignTool>, &Destroy<CExtZoneDesignTool>},
    {&kExtTagLabelObjClass, &IID_ExtensionKindParametric, &Create<CExtTagLabelObj>, &Destroy<CExtTagLabelObj>},
    {&kExtTagLabelToolClass, &IID_ExtensionKindTool, &Create<CExtTagLabelTool>, &Destroy<CExtTagLabelTool>},
    {&kMenuIrrigationClass, &IID_ExtensionKindMenu, &Create<CMenuIrrigation>, &Destroy<CMenuIrrigation>},
    {&kSelectConnectedToolClass, &IID_ExtensionKindTool, &Create<CExtSelectConnectedTool>,
     &Destroy<CExtSelectConnectedTool>},
    {&kDocumentTranslateClass, &IID_ExtensionKindDataTranslate, &Create<CDocumentIrrigationTranslate>,
     &Destroy<CDocumentIrrigationTranslate>},
    {&Irrigation::Data::kDatamarkLabelTranslateClass, &IID_ExtensionKindDataTranslate,
     &Create<Irrigation::Data::CDatamarkLabelTranslate>, &Destroy<Irrigation::Data::CDatamarkLabelTranslate>},
};
static_assert(std::size(kClasses) == 28, "the module registers twenty-eight classes");

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "sprinkler"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  // A calculation still running on its worker is stopped and joined before
  // the module goes: left alone, the worker thread would go on running (and
  // crash) in a library the host unloads.
  if (action == kYDActionShutDown) Irrigation::Tools::CancelCalculation();
  // The services the SDK's module link caches (the data-tag and IFC
  // supports) are the link's: it has every module entry hand it the action
  // code and lets them go at shutdown. The module itself does nothing more
  // for that action.
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      for (const ClassRow& row : kClasses) {
        if (row.kind)
          RegisterExtension(*row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(*row.classID, moduleInfo, true);
      }
      return 0;
    case kYDActionCreate:
      for (const ClassRow& row : kClasses) {
        if (*row.classID != iid) continue;
        // A failed allocation or construction leaves null for the host.
        IYDUnknown* made = row.create(block);
        inOut = made;
        return made ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      for (const ClassRow& row : kClasses) {
        if (*row.classID != iid) continue;
        if (!row.destroy(inOut)) return kYDEntryFailed;
        return 0;
      }
      return 0;
    default:
      return 0;
  }
}
