// The host's list of open documents {4CC4B404-05E6-11DB-9592-00059A3C7800}.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"

class YD_EXPORT_TYPE IHostDocumentList : public IYDUnknown {
 public:
  // The number of documents open in the host.
  virtual int32_t GetDocumentCount() = 0;
};
