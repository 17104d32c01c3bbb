/*
 * Builds the out-of-memory message and throws it as Quorv_MemoryException.
 */
#include "common/EngineExceptions.h"

#include <new>
#include <sstream>

namespace Quorv {

std::string MemoryExceptionText(int line, const char* file)
{
    std::ostringstream text;
    // A null file becomes an empty name, because streaming a null character pointer is undefined.
    text << line << " in " << (file ? file : "") << " issued an out of memory exception";
    return text.str();
}

void RaiseMemoryException(int line, const char* file)
{
    throw Quorv_MemoryException(MemoryExceptionText(line, file));
}

}  // namespace Quorv
