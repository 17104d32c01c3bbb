// The script routines over the offset driver and the medial axis.
#include <cstdlib>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "offset/OffsetRoutines.h"
#include "offset/Offset.h"

namespace Geomkit {

using namespace offset;

// Unpacks script arguments, runs the offset or medial-axis routine and writes the resulting handle
// back, null when nothing was made. Two entries answer nothing without an argument block. Undo is
// handled in different places: the first offset routine leaves it to the driver, the medial axis
// wraps it here and the second offset routine has none.
void OffsetPoly(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  if (!t.GetData()) return;  // no argument block: nothing to read or answer
  COffsetTimeStamp::Instance().Reset();
  COffsetPolyRoutine routine(gHostCallBack);
  const int16_t count = t.GetArgument(2).GetShort();
  KDObjectHandle made = routine.DoOffsetPoly(t.GetArgument(0).GetHandle(), t.GetArgument(1).GetReal(),
                                             std::abs(int32_t(count)), t.GetArgument(3).GetBool(),
                                             t.GetArgument(4).GetBool(), t.GetArgument(5).GetShort(),
                                             std::abs(t.GetArgument(6).GetReal()));
  t.GetResult().SetHandle(made);
}

void OffsetHandle(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  int16_t resolution[4] = {};
  JD_GetPreference(gHostCallBack, 55, resolution);
  double value = 0;
  // value stays 0 without an object. The tolerance follows it: 2000 gives 0.02.
  if (h) JD_Routine283(gHostCallBack, h, &value);
  COffsetPolyRoutine routine(gHostCallBack);
  KDObjectHandle made = routine.DoOffsetHandle(h, t.GetArgument(1).GetReal(), 1, t.GetArgument(2).GetBool(),
                                               t.GetArgument(3).GetBool(), resolution[0], 0.00001 * value);
  // The caller's own handle argument is overwritten as well, with null if nothing was made.
  t.GetArgument(0).SetHandle(made);
  t.GetResult().SetHandle(made);
}

void PolyMedialAxis(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  if (!t.GetData()) return;  // no argument block: no undo step, nothing made
  // Opened before the calculation and closed below even when no group came of it, so that begin
  // and end stay paired.
  JD_BeginUndoEvent(gHostCallBack, 21);
  CPolyMedialAxisRoutine routine;
  routine.Compute(t.GetArgument(0).GetHandle());
  KDObjectHandle group = routine.GetGroup();
  if (group) {
    JD_RecordNewObjectForUndo(gHostCallBack, group);
    // On around the reset, then back to what it was.
    const bool saved = JD_Routine175(gHostCallBack);
    JD_Routine174(gHostCallBack, true);
    JD_ResetObject(gHostCallBack, group);
    JD_Routine174(gHostCallBack, saved);
  }
  JD_EndUndoEvent(gHostCallBack);
  t.GetResult().SetHandle(group);
}

}  // namespace Geomkit
