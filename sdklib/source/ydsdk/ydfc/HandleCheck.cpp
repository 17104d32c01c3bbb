/*
 * Asks the host about a handle and its kind, an answer of zero meaning accepted; the two checks
 * differ only in what they return while no host block is set.
 */
#include "HandleCheck.h"

#include "HostRoutines.h"
#include "TextLayoutRecord.h"

bool JD_CheckHandle(const void* handle, int64_t kind) {
  if (gHostCallBack == nullptr) return true;
  HandleCheckRecord in{handle, kind};
  // Starts as a refusal, so a host that leaves the answer unwritten does not pass the handle.
  int32_t answer = 1;
  if (!JD_HostRequest(gHostCallBack, kRequestHandleCheck, &in, &answer)) return false;
  return answer == 0;
}

bool JD_CheckObjectHandle(const void* handle, int64_t kind) {
  if (gHostCallBack == nullptr) return false;  // no host to confirm it
  return JD_CheckHandle(handle, kind);
}
