#include "CabinetSlaves.h"

#include <algorithm>

namespace Shelving {

namespace {

bool IsSingleMasterFitting(const CabinetSlaveObject& slave) {
  const KDObjectHandle h = slave.GetHandle();
  return IsFittingGroup(h) && slave.GetMasterNames().GetSize() == 1 && !IsFittingType20(h);
}

bool Contains(const CabinetSlaveList& slaves, KDObjectHandle h) {
  return std::any_of(slaves.begin(), slaves.end(), [h](const CabinetSlaveObject& s) { return s.GetHandle() == h; });
}

}  // namespace

CabinetSlaveList SlavesOf(const std::vector<KDObjectHandle>& handles) {
  CabinetSlaveList slaves;
  for (KDObjectHandle h : handles) slaves.push_back(CabinetSlaveObject::SlaveOf(h));
  return slaves;
}

std::vector<KDObjectHandle> Handles(const CabinetSlaveList& slaves) {
  std::vector<KDObjectHandle> out;
  for (const CabinetSlaveObject& s : slaves) out.push_back(s.GetHandle());
  return out;
}

void AddMasterNameTo(CabinetSlaveList& slaves, KDObjectHandle handle, const TXString& name) {
  for (CabinetSlaveObject& s : slaves) {
    if (s.GetHandle() != handle) continue;
    const TXStringArray names = s.GetMasterNames();
    bool present = false;
    for (size_t i = 0; i < names.GetSize() && !present; ++i) present = names[i].EqualNoCase(name);
    if (!present) s.AddMasterName(name);
  }
}

CabinetSlaveList SingleMasterFittings(const CabinetSlaveList& slaves) {
  CabinetSlaveList out;
  for (const CabinetSlaveObject& s : slaves)
    if (IsSingleMasterFitting(s)) out.push_back(s);
  return out;
}

void RemoveSingleMasterFittings(CabinetSlaveList& slaves) {
  const CabinetSlaveList selected = SingleMasterFittings(slaves);
  slaves.erase(std::remove_if(slaves.begin(), slaves.end(),
                              [&](const CabinetSlaveObject& s) {
                                return Contains(selected, s.GetHandle()) && !IsFittingType20(s.GetHandle());
                              }),
               slaves.end());
}

void RemoveSlave(CabinetSlaveList& slaves, const CabinetSlaveObject& slave) {
  slaves.erase(std::remove_if(slaves.begin(), slaves.end(),
                              [&](const CabinetSlaveObject& s) { return s.SameObject(slave); }),
               slaves.end());
}

bool SameSlaves(const CabinetSlaveList& slaves, const CabinetSlaveList& other) {
  if (slaves.size() != other.size()) return false;
  return std::all_of(slaves.begin(), slaves.end(),
                     [&](const CabinetSlaveObject& s) { return Contains(other, s.GetHandle()); });
}

std::ostream& Print(const CabinetSlaveList& slaves, std::ostream& out) {
  for (const CabinetSlaveObject& s : slaves) {
    out << reinterpret_cast<uintptr_t>(s.GetHandle()) << ": ";
    const TXStringArray names = s.GetMasterNames();
    for (size_t i = 0; i < names.GetSize(); ++i) out << names[i].GetStdString() << ", ";
    out << "\n";
  }
  if (!slaves.empty()) out << std::endl;
  return out;
}

}  // namespace Shelving
