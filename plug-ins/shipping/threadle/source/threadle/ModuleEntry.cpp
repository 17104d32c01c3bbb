/*
 * Answers the host's entry calls from one table that pairs each class identifier with its kind, a
 * maker and an ownership test. Registering walks the whole table, while creating and deleting look
 * for the row whose identifier matches the request. The object travels through the in-out
 * reference: creation stores it there, and deletion takes it from there. A new extension class
 * therefore needs only a new row.
 */
#include "threadle/ModuleEntry.h"

#include <new>

#include "HostServices.h"
#include "ModuleLink.h"
#include "threadle/ContentUpdateTest.h"
#include "threadle/ExtObjThreadle.h"
#include "threadle/ExtObjThreadleNodeTool.h"
#include "threadle/ExtThreadleMenuDyn.h"
#include "threadle/UpdateSupport.h"
#include "threadle/YSFuncs.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ThreadleTranslate.h"

namespace Threadle {

namespace {

// The two function pointers let the table treat unrelated classes alike: one makes an object of
// the row's class, the other tells whether an object is of that class.
struct ClassRow {
  const YDIID* classID;
  const YDIID* kind;
  IYDUnknown* (*create)(CallBackBlock*);
  bool (*owns)(IYDUnknown*);
};

// A failed allocation or construction gives no object: nothing may be
// thrown back to the host.
template <class T>
IYDUnknown* Create(CallBackBlock* block) {
  try {
    return new (std::nothrow) T(block);
  } catch (...) {
    return nullptr;
  }
}
template <class T>
IYDUnknown* CreateBare(CallBackBlock*) {
  // For a class whose constructor takes no callback block; the parameter stays so that the
  // signature fits the table.
  try {
    return new (std::nothrow) T;
  } catch (...) {
    return nullptr;
  }
}

// A null object gives false, as does one of another class.
template <class T>
bool Owns(IYDUnknown* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// In registration order: the tool, the three node objects, the update
// support, the script functions, the translator, the menu, the system test.
const ClassRow kClasses[] = {
    {&kExtObjThreadleNodeToolClass, &IID_ExtensionKindTool,
     &Create<CExtObjThreadleNodeTool>, &Owns<CExtObjThreadleNodeTool>},
    {&kExtObjThreadleNodeClass, &IID_ExtensionKindParametric,
     &Create<CExtObjThreadleNode>, &Owns<CExtObjThreadleNode>},
    {&kExtObjThreadleObj2DClass, &IID_ExtensionKindParametric,
     &Create<CExtObjThreadleObj2D>, &Owns<CExtObjThreadleObj2D>},
    {&kExtObjThreadleObj3DClass, &IID_ExtensionKindParametric,
     &Create<CExtObjThreadleObj3D>, &Owns<CExtObjThreadleObj3D>},
    {&kUpdateSupportClass, &IID_ExtensionKindObjectUpdate,
     &Create<CUpdateSupport>, &Owns<CUpdateSupport>},
    {&kExtYSFuncsClass, &IID_ExtensionKindScriptFunctions,
     &Create<CExtYSFuncs>, &Owns<CExtYSFuncs>},
    {&Data::kThreadleTranslateClass, &IID_ExtensionKindDataTranslate,
     &Create<Data::CThreadleTranslate>, &Owns<Data::CThreadleTranslate>},
    {&kExtThreadleMenuDynClass, &IID_ExtensionKindMenu,
     &Create<CExtThreadleMenuDyn>, &Owns<CExtThreadleMenuDyn>},
    {&kThreadleContentUpdateClass, &IID_ExtensionKindSystemTest,
     &CreateBare<CThreadleContentUpdate>, &Owns<CThreadleContentUpdate>},
};

}  // namespace

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  // Runs ahead of the switch for every action, so constructors called below find the module
  // already set up with this block.
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      for (const ClassRow& row : kClasses) RegisterExtension(*row.classID, *row.kind, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      for (const ClassRow& row : kClasses) {
        if (*row.classID != iid) continue;
        inOut = row.create(block);
        // A maker that returned null is reported as a failure, so the host does not take an empty
        // reference for an object.
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      for (const ClassRow& row : kClasses) {
        if (*row.classID != iid) continue;
        // The identifier alone is not enough: an object of another class, or null, is refused and
        // left undeleted.
        if (!row.owns(inOut)) return kYDEntryFailed;
        delete inOut;
        return 0;
      }
      // An unknown identifier deletes nothing and still answers 0, whereas creation answers it
      // with a failure.
      return 0;
    case kYDActionStartUp:
      return 32;
    default:
      return 0;
  }
}

}  // namespace Threadle
