/*
 * Keeps the one set of slots that the whole module shares, built on the first call.
 */
#include "threadle/data/RunContexts.h"

namespace Threadle::Data {

RunSlots& Slots() {
  static RunSlots slots;
  return slots;
}

}  // namespace Threadle::Data
