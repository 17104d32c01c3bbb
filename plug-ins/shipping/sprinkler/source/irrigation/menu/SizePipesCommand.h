// The menu's size-pipes command: asks the choices, sizes the network on the
// host's thread, applies the sizes in one undo step and reports the result.
#pragma once

namespace Irrigation::Extensions {

void SizePipes();

}  // namespace Irrigation::Extensions
