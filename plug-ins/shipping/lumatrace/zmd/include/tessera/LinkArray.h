// A growable array of owned links.
#pragma once

#include "tessera/BaseLink.h"
#include "tessera/OwnedBlock.h"

namespace Tessera {

struct LinkSlot {
  BaseLink* link = nullptr;
  ~LinkSlot() { BaseLink::Free(link); }
  void TakeFrom(LinkSlot& o) {
    link = o.link;
    o.link = nullptr;
  }
};
using LinkArray = OwnedBlock<LinkSlot, BlockGrowth::kRecord>;

}  // namespace Tessera
