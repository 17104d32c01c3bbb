// Which host objects an operation works on: one handle, or the objects of
// the host's traversal when it was taken, with the caller's six option
// bytes saying which of the two counts (byte 0 the list, byte 1 the single
// object).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

namespace Shelving {

// The objects the host's traversal (option 0) visits, null ones left out.
std::vector<KDObjectHandle> CollectTraversal();

// A caller's record of three 8-byte fields handed to the second form of
// ObjectSetSnapshot::AppendTo; only the second and the third field are read.
struct SnapshotCallerRecord {
  uint64_t first = 0;
  uint64_t second = 0;
  uint64_t third = 0;
};
static_assert(sizeof(SnapshotCallerRecord) == 24, "three 8-byte fields");

class ObjectSetSnapshot {
 public:
  void Take(KDObjectHandle handle, const uint8_t* options);
  void Reset();
  void ClearOptions();
  bool UsesList() const { return fOptions[0] != 0 && fOptions[1] == 0; }
  bool IsSingleMode() const { return fOptions[1] != 0; }
  bool IsSingle() const { return fOptions[1] != 0 || fList.size() == 1; }
  bool HasObjects() const { return fHandle != nullptr || !fList.empty(); }
  KDObjectHandle GetHandle() const { return fHandle; }
  const std::vector<KDObjectHandle>& GetList() const { return fList; }
  void AppendTo(std::vector<KDObjectHandle>& out) const;
  // When the record's second and third fields are equal, appends the third
  // field's value as a handle; otherwise acts as AppendTo(out).
  void AppendTo(std::vector<KDObjectHandle>& out, const SnapshotCallerRecord& record) const;

 private:
  std::vector<KDObjectHandle> fList;
  KDObjectHandle fHandle = nullptr;
  uint8_t fOptions[6] = {};
};

}  // namespace Shelving
