/*
 * Holds the one dump depth counter, handed out by reference so callers change it in place.
 */
#include "common/DumpIndent.h"

namespace Quorv {

int& DumpDepth()
{
    static int depth = 0;
    return depth;
}

}  // namespace Quorv
