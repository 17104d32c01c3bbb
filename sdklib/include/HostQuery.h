// A counted interface the host hands out by identifier, held by a YCOMPtr
// that releases it; empty when the host has none.
#pragma once

#include "ModuleLink.h"
#include "YCOMPtr.h"

template <class T>
YCOMPtr<T> QueryHostInterface(const YDIID& id) {
  YCOMPtr<T> out;
  void* raw = nullptr;
  if (JD_YDQueryInterface(id, &raw) == 0 && raw) out.Attach(static_cast<T*>(raw));
  return out;
}
