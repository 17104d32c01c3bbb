/*
 * Records which objects an operation works on, so that it can be carried out later on the same
 * set. Take copies the option bytes, the handle and the objects of the host's traversal; AppendTo
 * then adds either that list or the single handle, as the option bytes decide.
 */
#include "ObjectSetSnapshot.h"

#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

namespace {
void Collect(KDObjectHandle item, CallBackBlock*, void* env) {
  if (item && env) static_cast<std::vector<KDObjectHandle>*>(env)->push_back(item);
}
}  // namespace

std::vector<KDObjectHandle> CollectTraversal() {
  std::vector<KDObjectHandle> out;
  gSDK->ForEachObject(0, &Collect, &out);
  return out;
}

void ObjectSetSnapshot::Take(KDObjectHandle handle, const uint8_t* options) {
  // The caller must supply at least six bytes. Null means all zero, which makes AppendTo use the
  // single handle.
  if (options)
    std::memcpy(fOptions, options, sizeof fOptions);
  else
    ClearOptions();
  fHandle = handle;
  fList.clear();
  const std::vector<KDObjectHandle> visited = CollectTraversal();
  fList.insert(fList.end(), visited.begin(), visited.end());
}

void ObjectSetSnapshot::Reset() {
  fHandle = nullptr;
  fList.clear();
  ClearOptions();
}

void ObjectSetSnapshot::ClearOptions() { std::memset(fOptions, 0, sizeof fOptions); }

void ObjectSetSnapshot::AppendTo(std::vector<KDObjectHandle>& out) const {
  // Existing entries of out stay. Without list mode and without a handle nothing is added.
  if (UsesList())
    out.insert(out.end(), fList.begin(), fList.end());
  else if (fHandle)
    out.push_back(fHandle);
}

void ObjectSetSnapshot::AppendTo(std::vector<KDObjectHandle>& out, const SnapshotCallerRecord& record) const {
  if (record.second == record.third)
    out.push_back(reinterpret_cast<KDObjectHandle>(static_cast<uintptr_t>(record.third)));
  else
    AppendTo(out);
}

}  // namespace Shelving
