// Lists of a cabinet's slave objects (the dependent objects of its parts,
// each with the names of the parts it belongs to), in insertion order.
#pragma once

#include <ostream>
#include <vector>

#include "StoredObjects.h"

namespace Shelving {

using CabinetSlaveList = std::vector<CabinetSlaveObject>;

// Each object with the master names stored on it, in order.
CabinetSlaveList SlavesOf(const std::vector<KDObjectHandle>& handles);
std::vector<KDObjectHandle> Handles(const CabinetSlaveList& slaves);
// Every slave of that object gets the name unless it has it already (names
// compared without case).
void AddMasterNameTo(CabinetSlaveList& slaves, KDObjectHandle handle, const TXString& name);
// The fittings among the slaves that belong to exactly one part, leaving out
// the enclosing group of a drawer (fitting type 20).
CabinetSlaveList SingleMasterFittings(const CabinetSlaveList& slaves);
// Removes every slave whose object is one of those fittings.
void RemoveSingleMasterFittings(CabinetSlaveList& slaves);
// Removes every slave of the same object.
void RemoveSlave(CabinetSlaveList& slaves, const CabinetSlaveObject& slave);
// Same length, and each slave of the first has one of the same object in the
// second.
bool SameSlaves(const CabinetSlaveList& slaves, const CabinetSlaveList& other);
// One line per slave: the handle value, ": ", each name followed by ", ".
std::ostream& Print(const CabinetSlaveList& slaves, std::ostream& out);

}  // namespace Shelving
