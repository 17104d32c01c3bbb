/*
 * Asks the host for an object's integer reference with a one-record request; a null object,
 * missing gSDK or refused request gives 0.
 */
#include <memory>

#include "HostRequestBlock.h"
#include "ISDK.h"
#include "ModuleLink.h"

int32_t RequestObjectReference(KDObjectHandle object) {
  if (!object || !gSDK) return 0;
  auto block = std::make_unique<HostRequestBlock>();
  block->count = 1;
  block->records[0].SetHandle(object);
  HostRequestAnswer answer;
  if (!gSDK->HostRequest(kObjectReferenceRequest, block.get(), &answer)) return 0;
  return answer.integer;
}
