// What the host's resource-list operations of the wide interface take: the
// import question call-back and the open-document record.
#pragma once

#include <cstdint>

namespace Yardlow {
namespace Filing {
class IFileIdentifier;
}
struct SOpenFileInformation;

// Asked by the host while it imports a resource (for example on a name
// conflict): question is the host's, the answer goes back as it is.
using ImportResourceCallback = int32_t (*)(int32_t question, void* context);
}  // namespace Yardlow
