// The host's colour table of the active document, queried by
// IID_IHostColorTable: its entries as CMYK records with a name and a flag of
// the host's (set for the colours that the colour menu offers). Each
// operation answers 0 on success.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"

struct HostColorRecord {
  float c = 0;
  float m = 0;
  float y = 0;
  float k = 0;
  TXString name;
  uint8_t flag = 1;
};

class YD_EXPORT_TYPE IHostColorTable : public IYDUnknown {
 public:
  // The index of the entry closest to the record's colour.
  virtual int32_t FindColorIndex(const HostColorRecord& color, int16_t& index) = 0;
  virtual int32_t GetColorRecord(const int16_t& index, HostColorRecord& out) = 0;
  virtual int32_t GetColorCount(int32_t& count) = 0;
};
