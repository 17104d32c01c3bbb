// The base-edition library's entry: the table of the classes it offers, in
// the order the host registers them and tests their identifiers.
#include <new>
#include <typeinfo>

#include "HostServices.h"
#include "ModuleHandlerList.h"
#include "ModuleLink.h"
#include "alignleaderlines/AlignLeaderLinesCommands.h"
#include "migrationmanager/ExtMenuMigrationManager.h"
#include "migrationmanager/MigrationManagerSupport.h"
#include "migrationmanager/MigrationManagerTests.h"
#include "modifybyrecord/ModifyByRecordCommand.h"
#include "objimport/ObjImportService.h"
#include "recordformat/RecordFormatCommands.h"

namespace {

// One row ties an identifier to the function that builds its class and to the test that recognises
// its objects. Registering, creating and deleting all walk the same rows, so a class added to the
// table takes part in all three.
struct ClassRow {
  YDIID classID;
  const YDIID* kind;  // null: a service, registered as a provider
  IYDUnknown* (*create)(CallBackBlock* block);
  bool (*owns)(IYDUnknown* object);
};

template <class T>
IYDUnknown* Create(CallBackBlock* block) {
  // The nothrow form yields null when memory runs out; plugin_module_main turns that null into
  // kYDEntryFailed, so a failed allocation does not leave the module as an exception.
  return new (std::nothrow) T(block);
}
// For classes whose constructor takes no callback block. The unused parameter keeps the signature
// equal to Create, so both fit the create column of the table.
template <class T>
IYDUnknown* CreatePlain(CallBackBlock*) {
  return new (std::nothrow) T();
}
template <class T>
bool Owns(IYDUnknown* object) {
  // The dynamic_cast checks the real type of the object at run time. A null pointer counts as not
  // owned, so a delete request without an object is answered with a failure.
  return object && dynamic_cast<T*>(object) != nullptr;
}

// The module's ten classes, in the order the host registers them.
const ClassRow kClasses[] = {
    {YDIID::FromString("{792D2BB8-4B1F-4FF8-8C99-9AB47F32B225}"), &IID_ExtensionKindMenu,
     &Create<ModifyByRecord::CExtMenuModifyByRecord>, &Owns<ModifyByRecord::CExtMenuModifyByRecord>},
    {YDIID::FromString("{8272F39D-6074-4ACB-9647-6F97206091BC}"), &IID_ExtensionKindMenu,
     &Create<SplitRecordFormat::CExtMenuSplitRecordFormat>, &Owns<SplitRecordFormat::CExtMenuSplitRecordFormat>},
    {YDIID::FromString("{2A8F1FD3-8BDC-4C23-9C41-A09DCE05967F}"), &IID_ExtensionKindMenu,
     &Create<MergeRecordFormat::CExtMenuMergeRecordFormat>, &Owns<MergeRecordFormat::CExtMenuMergeRecordFormat>},
    {YDIID::FromString("{03040D80-FE73-4DB3-A55F-73D658B1498C}"), &IID_ExtensionKindMenu,
     &Create<AlignLeaderLines::CExtMenuAlignLeaderLines>, &Owns<AlignLeaderLines::CExtMenuAlignLeaderLines>},
    {YDIID::FromString("{A35E2912-60E4-4B73-B83C-ADCAC408643F}"), &IID_ExtensionKindTool,
     &Create<AlignLeaderLines::CExtToolAlignLeaderLines>, &Owns<AlignLeaderLines::CExtToolAlignLeaderLines>},
    {YDIID::FromString("{D3B7130C-D2D7-470B-9BAD-1F8FD16D599D}"), &IID_ExtensionKindMenu,
     &Create<ObjImport::CExtMenuObjImport>, &Owns<ObjImport::CExtMenuObjImport>},
    {YDIID::FromString("{58F756CA-903E-4D9E-9C92-3C844BEAEE7D}"), nullptr, &Create<ObjImport::CObjImportImpl>,
     &Owns<ObjImport::CObjImportImpl>},
    {YDIID::FromString("{91CEB495-DF5F-43A8-8871-02F34E6D8CCA}"), &IID_ExtensionKindMenu,
     &Create<MigrationManager::CExtMenuMigrationManager>, &Owns<MigrationManager::CExtMenuMigrationManager>},
    {YDIID::FromString("{9B9B6BFD-079C-476A-9380-CC54FAEB2DFC}"), nullptr,
     &CreatePlain<Yardlow::MigrationManager::CMigrationManagerSupport>,
     &Owns<Yardlow::MigrationManager::CMigrationManagerSupport>},
    {YDIID::FromString("{019D3D7C-09B1-4537-A7DB-1A9A2028894B}"), &IID_ExtensionKindSystemTest,
     &CreatePlain<SystemTests::CMigrationManagerTests>, &Owns<SystemTests::CMigrationManagerTests>},
};

bool SameID(const YDIID& a, const YDIID& b) { return a == b; }

}  // namespace

const char* GetPluginResourceFolder() { return "Corestage"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

// For the create action inOut is the output and receives the new object; for the delete action it
// is the input and names the object to destroy. The other actions leave it alone here.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // Runs on each call and before the switch, so the module is set up by the time a class
  // constructor runs.
  ModuleInit(block);
  int result = 0;
  switch (action) {
    case kYDActionRegister:
      for (const ClassRow& row : kClasses) {
        // A row with a kind is registered as an extension of that kind, while a null kind takes
        // the provider path and must not be dereferenced.
        if (row.kind)
          RegisterExtension(row.classID, *row.kind, moduleInfo, true);
        else
          RegisterProvider(row.classID, moduleInfo, true);
      }
      break;
    case kYDActionCreate:
      for (const ClassRow& row : kClasses) {
        // An identifier found in no row leaves result at 0 and inOut untouched, and the call still
        // goes on to the handler list.
        if (!SameID(row.classID, iid)) continue;
        inOut = row.create(block);
        // The loop does not stop at a match, but the identifiers in the table differ, so at most
        // one row creates an object per call.
        if (!inOut || result != 0) result = kYDEntryFailed;
      }
      break;
    case kYDActionDelete:
      for (const ClassRow& row : kClasses) {
        if (!SameID(row.classID, iid)) continue;
        // The identifier alone is not enough: the object must also be of the row's class before it
        // is deleted. A mismatch deletes nothing and reports kYDEntryFailed.
        if (row.owns(inOut)) {
          delete inOut;
          if (result != 0) result = kYDEntryFailed;
        } else {
          result = kYDEntryFailed;
        }
      }
      break;
    default:
      break;
  }
  // The handlers run after the table for each action, including ones the switch ignores. They
  // receive the result so far, and what they return is the answer to the host.
  return ModuleHandlerList::Run(action, moduleInfo, iid, inOut, block, result);
}
