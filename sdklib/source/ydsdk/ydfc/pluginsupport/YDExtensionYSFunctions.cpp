/*
 * Answers the host's questions about a plug-in's script functions and carries each call to the
 * routines behind them. The first request for the functions event sink creates it, registers the
 * routines and caches the sink, and later requests get the same object. From then on the sink's
 * Execute passes every call along its linked list of routines.
 */
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace YDFC::ExtensionSupport {

using namespace Yardlow::Extension;

YDExtensionYSFunctions::YDExtensionYSFunctions(CallBackBlock* callBack, const SFunctionDef* table)
    : fCallBack(callBack), fTable(table) {}

// Frees the name cache only: the cached sink goes with the last reference
// to the extension (ReleaseOwner), and one the host still holds stays.
YDExtensionYSFunctions::~YDExtensionYSFunctions() = default;

size_t YDExtensionYSFunctions::GetFunctionCount() {
  size_t n = 0;
  if (fTable)
    while (fTable[n].name) ++n;
  return n;
}

size_t YDExtensionYSFunctions::GetParameterCount(size_t index) {
  // The slot limit is tested first, so a function that fills every parameter slot ends the count
  // without a nameless slot.
  size_t n = 0;
  while (n < size_t(kFunctionParamSlots) && fTable[index].params[n].name) ++n;
  return n;
}

const TXString& YDExtensionYSFunctions::Cached(const char* text) {
  auto it = fNames.find(text);
  if (it == fNames.end()) it = fNames.emplace(text, TXString(text)).first;
  return it->second;
}

IEventSink* YDExtensionYSFunctions::GetEventSink(const YDIID& iid) {
  if (iid != IID_IYSFunctionsEventSink) return nullptr;
  if (fSink) return fSink;
  fSink = CreateEventSink(this);
  if (!fSink) return nullptr;
  // fSink is already stored here, so a request for the sink made during registration gets this
  // object instead of a second one.
  RegisterRoutines();
  fSink->AddRef();
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(fSink)) sink->SetLibraryName(GetUniversalName());
  return fSink;
}

void YDExtensionYSFunctions::ReleaseOwner() {
  delete fSink;
  fSink = nullptr;
}

YDYSFunctions_EventSink::~YDYSFunctions_EventSink() {
  for (RoutineEntry* e = fRoutines; e;) {
    RoutineEntry* next = e->next;
    if (!e->callerOwns) delete e->routine;
    delete e;
    e = next;
  }
}

YDYSFunctions_EventSink::RoutineEntry* YDYSFunctions_EventSink::AddRoutines(YDPluginLibraryRoutine* routine,
                                                                            bool callerOwns) {
  // New entries go to the head of the list, so routines run in reverse order: register A, then B,
  // and B runs first.
  fRoutines = new RoutineEntry{routine, callerOwns, fRoutines};
  return fRoutines;
}

int32_t YDYSFunctions_EventSink::Execute(int32_t functionIndex, void* argBlock) {
  YDPluginLibraryArgTable table(argBlock);
  // The loop does not stop at the first routine that knows the index; they all share one argument
  // table.
  for (RoutineEntry* e = fRoutines; e; e = e->next)
    if (e->routine) e->routine->Execute(functionIndex, table);
  return 0;
}

}  // namespace YDFC::ExtensionSupport
