// Registration of the module's classes at -3, their creation at -4 and
// deletion at -5.
#include "ModuleEntry.h"

#include <new>

#include "ExtYSFuncs.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "mathutils/SystemTestYDFC.h"
#include "offset/Offset.h"

namespace Geomkit {

int ModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  // The SDK's per-call initialisation takes the call-back block alone: the
  // link it makes (handshake, partition, call-back, wide interface) needs
  // nothing of the other entry arguments.
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kExtYSFuncsClass, kExtensionKindYSFunctions, moduleInfo, true);
      RegisterProvider(kOffsetRoutineService, moduleInfo, true);
      RegisterExtension(kSystemTestClass, kExtensionKindSystemTest, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      if (iid == kExtYSFuncsClass) {
        inOut = new (std::nothrow) CExtYSFuncs(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      if (iid == kSystemTestClass) {
        inOut = new (std::nothrow) MathUtils::CSystemTestYDFC();
        return inOut ? 0 : kYDEntryFailed;
      }
      if (iid == kOffsetRoutineService) {
        inOut = new (std::nothrow) offset::COffsetPolyRoutine(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      if (iid == kExtYSFuncsClass) {
        auto* ext = dynamic_cast<CExtYSFuncs*>(inOut);
        if (!ext) return kYDEntryFailed;
        delete ext;
        inOut = nullptr;
        return 0;
      }
      if (iid == kSystemTestClass) {
        auto* test = dynamic_cast<MathUtils::CSystemTestYDFC*>(inOut);
        if (!test) return kYDEntryFailed;
        delete test;
        inOut = nullptr;
        return 0;
      }
      if (iid == kOffsetRoutineService) {
        auto* routine = dynamic_cast<offset::COffsetPolyRoutine*>(inOut);
        if (!routine) return kYDEntryFailed;
        delete routine;
        inOut = nullptr;
        return 0;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace Geomkit
