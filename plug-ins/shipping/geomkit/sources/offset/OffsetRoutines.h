// The offset and medial-axis script routines.
#pragma once

#include "GeomkitRoutines.h"

namespace Geomkit {

void OffsetPoly(CGeomkitRoutines&, YDPluginLibraryArgTable&);
void OffsetHandle(CGeomkitRoutines&, YDPluginLibraryArgTable&);
void PolyMedialAxis(CGeomkitRoutines&, YDPluginLibraryArgTable&);

}  // namespace Geomkit
