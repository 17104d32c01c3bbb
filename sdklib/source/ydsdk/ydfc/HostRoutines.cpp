// The JD_ stubs, expanded from the routine table.
#include "HostRoutineStubs.h"

#include "AllRoutines.def"
