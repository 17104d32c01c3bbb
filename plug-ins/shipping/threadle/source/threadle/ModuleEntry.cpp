#include "threadle/ModuleEntry.h"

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

struct ClassRow {
  const YDIID* classID;
  const YDIID* kind;
  IYDUnknown* (*create)(CallBackBlock*);
  bool (*owns)(IYDUnknown*);
};

template <class T>
bool Owns(IYDUnknown* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// In registration order: the tool, the three node objects, the update
// support, the script functions, the translator, the menu, the system test.
const ClassRow kClasses[] = {
    {&kExtObjThreadleNodeToolClass, &IID_ExtensionKindTool,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtObjThreadleNodeTool(b); }, &Owns<CExtObjThreadleNodeTool>},
    {&kExtObjThreadleNodeClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtObjThreadleNode(b); }, &Owns<CExtObjThreadleNode>},
    {&kExtObjThreadleObj2DClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtObjThreadleObj2D(b); }, &Owns<CExtObjThreadleObj2D>},
    {&kExtObjThreadleObj3DClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtObjThreadleObj3D(b); }, &Owns<CExtObjThreadleObj3D>},
    {&kUpdateSupportClass, &IID_ExtensionKindObjectUpdate,
     [](CallBackBlock* b) -> IYDUnknown* { return new CUpdateSupport(b); }, &Owns<CUpdateSupport>},
    {&kExtYSFuncsClass, &IID_ExtensionKindScriptFunctions,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtYSFuncs(b); }, &Owns<CExtYSFuncs>},
    {&Data::kThreadleTranslateClass, &IID_ExtensionKindDataTranslate,
     [](CallBackBlock*) -> IYDUnknown* { return new Data::CThreadleTranslate; }, &Owns<Data::CThreadleTranslate>},
    {&kExtThreadleMenuDynClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* b) -> IYDUnknown* { return new CExtThreadleMenuDyn(b); }, &Owns<CExtThreadleMenuDyn>},
    {&kThreadleContentUpdateClass, &IID_ExtensionKindSystemTest,
     [](CallBackBlock*) -> IYDUnknown* { return new CThreadleContentUpdate; }, &Owns<CThreadleContentUpdate>},
};

}  // namespace

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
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
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      for (const ClassRow& row : kClasses) {
        if (*row.classID != iid) continue;
        if (!row.owns(inOut)) return kYDEntryFailed;
        delete inOut;
        inOut = nullptr;
        return 0;
      }
      return 0;
    case kYDActionStartUp:
      return 32;
    case kYDActionShutDown:
      // The engine cached for the runs goes back before the module unloads.
      Data::ReleaseCachedEngine();
      return 0;
    default:
      return 0;
  }
}

}  // namespace Threadle
