/*
 * Links the geometry routines to the host's script-function extension. The constructor hands the
 * base the routine table, CreateEventSink makes the sink, and AddRoutineSets adds a
 * CGeomkitRoutines to the cached sink; if that sink is missing, nothing is added.
 */
#include "ExtYSFuncs.h"

#include <new>

#include "GeomkitRoutines.h"
#include "RoutineTable.h"

namespace Geomkit {

using namespace YDFC::ExtensionSupport;

CExtYSFuncs::CExtYSFuncs(CallBackBlock* block) : YDExtensionYSFunctions(block, kRoutineTable) {}

const TXString& CExtYSFuncs::GetUniversalName() {
  fName = TXString("geomkit");
  return fName;
}

void CExtYSFuncs::RegisterRoutines() { AddRoutineSets(); }

void CExtYSFuncs::AddRoutineSets() {
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    if (auto* routines = new (std::nothrow) CGeomkitRoutines) sink->AddRoutines(routines, false);
}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSFuncs::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

}  // namespace Geomkit
