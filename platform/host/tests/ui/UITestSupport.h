// Helpers of the UI tests.
#pragma once

#include "ydhost/Host.h"

namespace uitest {

// Calls the host's routine of a catalogue row directly, as a stub would.
template <class Row, class... A>
auto Call(ydhost::Host& host, A... args) {
  auto fn = reinterpret_cast<typename Row::Fn>(host.Routines().Find(Row::selector));
  return fn(args...);
}

}  // namespace uitest
