// Tables of container defaults (internal): one row an entry, in the order
// the container keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tessera/BaseContainer.h"

namespace Tessera {

// One stored value: 'i' int, 'f' float, 'b' bool.
struct DefaultValue {
  int32_t id;
  char kind;
  double value;
};

inline void StoreDefaults(BaseContainer* c, const DefaultValue* rows, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    const DefaultValue& p = rows[k];
    if (p.kind == 'i')
      c->SetInt32(p.id, static_cast<int32_t>(p.value));
    else if (p.kind == 'b')
      c->SetBool(p.id, p.value != 0);
    else
      c->SetFloat(p.id, p.value);
  }
}

template <size_t N>
void StoreDefaults(BaseContainer* c, const DefaultValue (&rows)[N]) {
  StoreDefaults(c, rows, N);
}

}  // namespace Tessera
