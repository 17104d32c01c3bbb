// The pairs of records the KX library hands to objects, as the host keeps
// them: by object, the last pair given.
#pragma once

#include <map>
#include <utility>

#include "ObjectPairRecord.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

using KxRecordPairs = std::map<ObjectId, std::pair<ObjectPairRecord, ObjectPairRecord>>;
YDHOST_API KxRecordPairs& KxRecordPairsOf(Host& host);

}  // namespace ydhost
