// Routines of the set that live outside the geometry file.
#pragma once

#include <string>
#include <vector>

#include "GeomkitRoutines.h"
#include "Win32Rpc.h"

namespace Geomkit {

#define GEOMKIT_ROUTINE(name) void name(CGeomkitRoutines&, YDPluginLibraryArgTable&);
GEOMKIT_ROUTINE(SetToolByName)
GEOMKIT_ROUTINE(CallToolByName)
GEOMKIT_ROUTINE(SetToolByIndex)
GEOMKIT_ROUTINE(CallToolByIndex)
GEOMKIT_ROUTINE(DefineCustomObj)
GEOMKIT_ROUTINE(CreateUUID)
GEOMKIT_ROUTINE(GetNetAdapterInfo)
GEOMKIT_ROUTINE(StringUnchanged)
GEOMKIT_ROUTINE(FindObjAtPtCreate)
GEOMKIT_ROUTINE(FindObjAtPtCreate3D)
GEOMKIT_ROUTINE(FindObjAtPtGetCount)
GEOMKIT_ROUTINE(FindObjAtPtGetObj)
GEOMKIT_ROUTINE(FindObjAtPtDelete)
GEOMKIT_ROUTINE(InstallProgress)
GEOMKIT_ROUTINE(ProgressDlgOpen)
GEOMKIT_ROUTINE(ProgressDlgOpenDelay)
GEOMKIT_ROUTINE(ProgressDlgClose)
GEOMKIT_ROUTINE(ProgressDlgSetTopMsg)
GEOMKIT_ROUTINE(ProgressDlgSetBotMsg)
GEOMKIT_ROUTINE(ProgressDlgSetMeter)
GEOMKIT_ROUTINE(ProgressDlgHasCancel)
GEOMKIT_ROUTINE(ProgressDlgStart)
GEOMKIT_ROUTINE(ProgressDlgEnd)
GEOMKIT_ROUTINE(ProgressDlgYield)
GEOMKIT_ROUTINE(CalcPolySegLen)
GEOMKIT_ROUTINE(OffsetPolyN)
GEOMKIT_ROUTINE(GetObjectHiddenLine)
GEOMKIT_ROUTINE(ImportResToCurFileN)
GEOMKIT_ROUTINE(IsWallPeakTop)
GEOMKIT_ROUTINE(GetWallHeight)
GEOMKIT_ROUTINE(CutProfileHoles)
GEOMKIT_ROUTINE(GetZatXY)
#undef GEOMKIT_ROUTINE

// The name-conflict call-back of ImportResToCurFileN (context: the script's
// function), asking the script engines.
int16_t ImportNameConflict(TXString& name, void* context);

// The text forms of an identifier and of a hardware address.
std::string UuidText(const GUID& id);
std::string HardwareAddressText(const std::vector<uint8_t>& address);

}  // namespace Geomkit
