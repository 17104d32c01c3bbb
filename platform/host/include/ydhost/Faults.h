// Faults the stand-in can be told to make, so that a plug-in's handling of a
// failing host call can be tested: the next creations of attached data
// records of one tag fail (the host answers no record), as when the host
// runs out of memory for a record; the next size queries of open raw files
// fail (the size is left as the caller preset it), as on a file whose size
// the system cannot report; XML files of one name fail to read or to be
// written, as on a full or failing disk; the extension of files of one name
// cannot be read through their identifiers, nor can identifiers be pointed
// at them; the IFC entity of an object reads as empty.
#pragma once

#include <cstdint>
#include <string>

#include "ydhost/Host.h"

namespace ydhost {

// The next `count` creations of records of `tag` fail; 0 ends the fault.
YDHOST_API void FailAttachedDataCreations(Host& host, int32_t tag, int32_t count);
// How many creations of records of `tag` have failed so far.
YDHOST_API int32_t FailedAttachedDataCreations(Host& host, int32_t tag);
// The next `count` calls of `IRawOSFile::GetFileSize` on an open file answer
// an error without writing the size; 0 ends the fault.
YDHOST_API void FailRawFileSizes(Host& host, int32_t count);

// Reads (writes: false) or writes (true) through the XML file service of a
// file named `fileName` (its last path component): the next `skip` pass,
// the `count` after them fail with an I/O error; a count of 0 ends the fault.
YDHOST_API void FailXmlFileOperations(Host& host, bool writes, const std::string& fileName, int32_t skip,
                                      int32_t count);

// The next `count` calls of `IFileIdentifier::GetFileExtension` on an
// identifier of a file named `fileName` (its last path component) answer an
// I/O error and leave the output empty; 0 ends the fault.
YDHOST_API void FailFileExtensionReads(Host& host, const std::string& fileName, int32_t count);

// The next `count` calls of `IFileIdentifier::SetFullPath` (`Set`) or
// `IFolderIdentifier::SetBySpecifier` with a path whose last component is
// `fileName` answer an I/O error and leave the identifier as it was; 0 ends
// the fault.
YDHOST_API void FailFileIdentifierSets(Host& host, const std::string& fileName, int32_t count);

// While `on`, the IFC entity of `object` reads as empty: the IFC service
// answers success and no name, as for IFC data whose entity has no name.
YDHOST_API void ReadEmptyIfcEntity(Host& host, KDObjectHandle object, bool on);

}  // namespace ydhost
