// What the host's resource-list operations of the wide interface take: the
// import question call-back, the open-document record and the arrays the host
// fills (HostResourcePopups.h holds the records themselves).
#pragma once

#include <cstdint>

template <class T>
class TXGenericArray;
template <class T>
class YCOMPtr;

namespace Yardlow {
namespace Filing {
class IFileIdentifier;
}
struct SOpenFileInformation;

// Asked by the host while it imports a resource (for example on a name
// conflict): question is the host's, the answer goes back as it is.
using ImportResourceCallback = int32_t (*)(int32_t question, void* context);
}  // namespace Yardlow
