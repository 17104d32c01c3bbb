// The body of an element's plug-in chunk: node data that reads itself, or,
// for a plug-in type without a class here, bytes kept to be written back.
#pragma once

#include <cstdint>

namespace Tessera {

class BaseList2D;
class HyperFile;
class NodeData;

// Attaches `data` (which may be null) to the element and reads the rest of
// the chunk into it; values read into the element's container before the
// chunk survive the defaults of the node data's Init. `passLevel` is the
// level handed to the node data's reader.
bool ReadNodeDataChunkBody(HyperFile* hf, BaseList2D* element, NodeData* data, bool known, int32_t level,
                           int32_t passLevel);

}  // namespace Tessera
