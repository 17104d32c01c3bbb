// The bytes of attached data records live in host memory handles while a
// document is open; a library file holds them in the data nodes.
#pragma once

namespace ydhost {

// Copies every record handle's bytes of the current host's document into
// its data node, so that what is copied out of the document (into a library
// file) carries the records' content.
void SyncAttachedDataNodes();

}  // namespace ydhost
