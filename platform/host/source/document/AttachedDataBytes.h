// The bytes of attached data records live in host memory handles while a
// document is open; a library file holds them in the data nodes.
#pragma once

#include "HostTypes.h"

namespace ydhost {

// Copies every record handle's bytes of the current host's document into
// its data node, so that what is copied out of the document (into a library
// file) carries the records' content.
void SyncAttachedDataNodes();

// The document object of an attached data record's handle, so that the
// record's own tagged data is reached through either; any other handle comes
// back unchanged.
KDObjectHandle AttachedDataNodeHandle(KDObjectHandle handle);

}  // namespace ydhost
