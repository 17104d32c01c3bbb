// The data cache {AB8E9000-CD39-438A-AABC-F04B42120F36}: blocks of bytes kept
// by a numeric id for the session. The cache copies a block when it is set
// and hands out its own copy with its size, so a reader checks the size
// before it copies the block into a record of its own.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"

class YD_EXPORT_TYPE IKXDataCache : public IYDUnknown {
 public:
  // True when a block is kept for the id; block and size then describe it
  // (the cache's own bytes, valid until the next SetData of the id).
  virtual bool GetData(int32_t id, const void** block, int32_t* size) = 0;
  // Keeps a copy of size bytes; a null block or a size of 0 or less drops
  // the id's block.
  virtual void SetData(int32_t id, const void* block, int32_t size) = 0;
};
