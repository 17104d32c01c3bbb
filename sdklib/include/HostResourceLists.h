// What the host's resource-list operations of the wide interface take: the
// import question call-back, the open-document record and the arrays the host
// fills (HostResourcePopups.h holds the records themselves).
#pragma once

#include <cstdint>

class TXString;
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

// Asked by the host when the document already holds a resource of the
// entry's name: the name comes in and may be changed; the answer says what
// the import does. Any answer not listed cancels the import (nothing is
// imported, the import answers null).
using ImportResourceNameCallback = int16_t (*)(TXString& name, void* context);
// The document's resource takes the entry's content and keeps its name.
inline constexpr int16_t kImportConflictReplace = 0;
// Nothing is imported; the import answers the document's resource.
inline constexpr int16_t kImportConflictKeep = 1;
// The entry comes in under the name the call-back left (numbered by the
// host while that name is taken).
inline constexpr int16_t kImportConflictRename = 2;
}  // namespace Yardlow

// The KX library's name-conflict rule record: the host only hands it back.
struct kx_resource_conflict_env;
namespace Yardlow {
// A name-conflict rule called as the name call-back is, with its record:
// its answer is taken as the name call-back's.
using ImportResourceRuleCallback = int32_t (*)(TXString& name, const ::kx_resource_conflict_env* rule);
}  // namespace Yardlow
