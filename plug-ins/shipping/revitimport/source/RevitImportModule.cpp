// The Revit module's entry: its import, batch import and export commands,
// the "RevitEntity" object, its script
// functions and its service, registered,
// created and destroyed by class identifier. The kit goes with the script
// library: it is shut down when the host destroys that extension.
#include <new>

#include "HostServices.h"
#include "ModuleHandlerList.h"
#include "ModuleLink.h"
#include "revitimport/RevitEntity.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitScriptFunctions.h"
#include "revitimport/RevitService.h"

namespace {

// Answers the host's register, create and delete calls, telling the module's classes apart by six
// identifiers. The same identifiers key all three actions, so a class added to one switch branch
// needs its counterpart in the other two. Creation leaves the new object in inOut, deletion takes
// it from there, and both report trouble through result. Control then ends in
// ModuleHandlerList::Run, which gets that result together with the action and the object pointer.
const YDIID kImportMenu = YDIID::FromString("{D913953B-3032-4C7E-98CA-BE7762F48605}");
const YDIID kBatchImportMenu = YDIID::FromString("{846E46EB-5C54-4904-8111-ADB78F498D73}");
const YDIID kExportMenu = YDIID::FromString("{C904A6A5-E574-4527-8C6C-D4FEBD8D4821}");
const YDIID kScriptLibrary = YDIID::FromString("{2829A602-294C-45B2-B572-106524BE6471}");
const YDIID kService = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");

}  // namespace

// The same folder name heads the layout paths that the batch dialogs pass to
// CreateDialogLayoutFromYDR.
const char* GetPluginResourceFolder() { return "RevitImport"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  int result = 0;
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kImportMenu, IID_ExtensionKindMenu, moduleInfo, true);
      RegisterExtension(kBatchImportMenu, IID_ExtensionKindMenu, moduleInfo, true);
      RegisterExtension(RevitImport::kRevitEntityClass, IID_ExtensionKindParametric, moduleInfo, true);
      RegisterExtension(kExportMenu, IID_ExtensionKindMenu, moduleInfo, true);
      RegisterExtension(kScriptLibrary, IID_ExtensionKindScriptFunctions, moduleInfo, true);
      RegisterProvider(kService, moduleInfo, true);
      break;
    case kYDActionCreate:
      // The nothrow form of new gives null when memory cannot be had, so that failure becomes
      // kYDEntryFailed below instead of a std::bad_alloc. An identifier that matches no branch
      // leaves inOut as the host passed it.
      if (iid == kImportMenu) inOut = new (std::nothrow) RevitImport::CExtRevitImportMenu(block);
      else if (iid == kBatchImportMenu) inOut = new (std::nothrow) RevitImport::CExtRevitBatchImportMenu(block);
      else if (iid == RevitImport::kRevitEntityClass) inOut = new (std::nothrow) RevitImport::CExtObjRevitEntity(block);
      else if (iid == kExportMenu) inOut = new (std::nothrow) RevitImport::CExtRevitExportMenu(block);
      else if (iid == kScriptLibrary) inOut = new (std::nothrow) RevitImport::CExtRevitImpInit(block);
      else if (iid == kService) inOut = new (std::nothrow) RevitImport::CImportExportRevitImpl(block);
      if (!inOut) result = kYDEntryFailed;
      break;
    case kYDActionDelete:
      // The cast checks as well as converts: a null pointer or an object of another class gives
      // null, nothing is deleted and the answer is kYDEntryFailed. The identifier and the object's
      // real class must therefore agree.
      if (iid == kImportMenu) {
        if (auto* menu = dynamic_cast<RevitImport::CExtRevitImportMenu*>(inOut)) delete menu;
        else result = kYDEntryFailed;
      } else if (iid == kBatchImportMenu) {
        if (auto* menu = dynamic_cast<RevitImport::CExtRevitBatchImportMenu*>(inOut)) delete menu;
        else result = kYDEntryFailed;
      } else if (iid == RevitImport::kRevitEntityClass) {
        if (auto* entity = dynamic_cast<RevitImport::CExtObjRevitEntity*>(inOut)) delete entity;
        else result = kYDEntryFailed;
      } else if (iid == kExportMenu) {
        if (auto* menu = dynamic_cast<RevitImport::CExtRevitExportMenu*>(inOut)) delete menu;
        else result = kYDEntryFailed;
      } else if (iid == kScriptLibrary) {
        if (auto* library = dynamic_cast<RevitImport::CExtRevitImpInit*>(inOut)) delete library;
        else result = kYDEntryFailed;
      } else if (iid == kService) {
        if (auto* service = dynamic_cast<RevitImport::CImportExportRevitImpl*>(inOut)) delete service;
        else result = kYDEntryFailed;
      }
      break;
    default:
      break;
  }
  // Actions the switch does not handle arrive here too, with result still 0.
  return ModuleHandlerList::Run(action, moduleInfo, iid, inOut, block, result);
}
