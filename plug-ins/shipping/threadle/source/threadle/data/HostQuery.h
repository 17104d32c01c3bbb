// One counted reference to a host service, queried by identifier.
#pragma once

#include "ModuleLink.h"
#include "YCOMPtr.h"

namespace Threadle {

template <class T>
YCOMPtr<T> QueryHost(const YDIID& iid) {
  YCOMPtr<T> out;
  T* raw = nullptr;
  if (JD_YDQueryInterface(iid, reinterpret_cast<void**>(&raw)) == 0 && raw) out.Attach(raw);
  return out;
}

}  // namespace Threadle
