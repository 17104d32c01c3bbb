// Reading a saved leak report back into results: the blocks between a
// "Persistent Block" line and the dashed line after it, and the total.
#pragma once

#include "HostFiling.h"
#include "TXStringArray.h"
#include "ydfc/memory/YDMemoryLeakChecker.h"

namespace MemoryLeak {

// The lines of a report; numbers are read as unsigned 64-bit values that
// stop at the largest one rather than wrap.
void ParseLeakReport(const TXStringArray& lines, SLeakResults& out);
// false when the file cannot be opened (out is then left as it was).
bool ReadLeakReport(Yardlow::Filing::IFileIdentifier* file, SLeakResults& out);

}  // namespace MemoryLeak
